#pragma once

#include <QString>

// Opens a file, folder or address with the desktop's program for it: an absolute path or
// "file:" address of an existing file or folder, an "http:" or "https:" address with a host,
// or a "mailto:" address. Anything else (other schemes, relative paths, missing files,
// control characters) is refused. True if the desktop accepted the request.
bool DateiAusfuehren(const QString &ADatei);
