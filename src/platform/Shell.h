#pragma once

#include <QString>

class QUrl;

// Opens a file, folder or address with the desktop's program for it: an absolute path or
// "file:" address of an existing file or folder, an "http:" or "https:" address with a host,
// or a "mailto:" address. Anything else (other schemes, relative paths, missing files,
// control characters) is refused. True if the desktop accepted the request; a mail address
// is not handed over when no mail program is set up (ProgrammFuerSchema), and gives false.
bool DateiAusfuehren(const QString &ADatei);

// Replaces what hands an accepted address to the desktop (tests record it); null restores
// the desktop. Returns the previous replacement.
using TOeffnenFunktion = bool (*)(const QUrl &AUrl);
TOeffnenFunktion SetzeOeffnenFunktion(TOeffnenFunktion AFunktion);
