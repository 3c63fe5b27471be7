#pragma once

#include <QString>

// Rules of the file commands shared by the main window and the command-line program: the
// backup copy made before a calendar file is overwritten, and the refusal to import a
// calendar into itself.

// The backup name of a calendar file: its extension replaced by ".KVO". Empty when the
// file is a backup itself (its own name, compared without regard to case).
QString SicherungsName(const QString &AKalFilename);

// Copies AKalFilename byte for byte onto its backup name, replacing a backup there, also a
// read-only one. The old backup stays whole until the new copy is complete. Nothing is done
// (true) when the file does not exist or is a backup itself. False when the copy failed;
// AFehler then holds the reason.
bool SicherungAnlegen(const QString &AKalFilename, QString *AFehler = nullptr);

// Whether importing AQuelle into the calendar file AZiel would import a file into itself:
// the same name without regard to case, or the same file on disk.
bool SelbstImport(const QString &AZiel, const QString &AQuelle);

// "Die Datei "<name>" kann nicht in sich selbst importiert werden!"
QString SelbstImportText(const QString &AKalFilename);
