#pragma once

#include <QByteArrayView>
#include <QString>

class QSaveFile;

// Saving a file so that it is either wholly the old or wholly the new file, even when the
// disk is full, the process is killed or the power fails; built on QSaveFile, which writes
// a temporary file "NAME.XXXXXX" beside the file and renames it over the file at the end.
//
//   QSaveFile Datei(Name);
//   if (!SpeichernOeffnen(Datei, &Grund)) ...
//   SpeichernSchreiben(Datei, Daten, &Grund) ...   (as often as needed)
//   if (!SpeichernAbschliessen(Datei, &Grund)) ...
//
// AGrund receives the reason in German (for example "der Datenträger ist voll"), meant for
// a message "Die Datei ... kann nicht geschrieben werden (Grund)."

// Opens the temporary file. A file that does not exist yet is created for the owner alone
// (mode 0600); an existing file keeps its mode. The temporary file is locked while it is
// written, so that SpeicherresteEntfernen leaves it alone.
bool SpeichernOeffnen(QSaveFile &ADatei, QString *AGrund);

// Writes all bytes or reports why not.
bool SpeichernSchreiben(QSaveFile &ADatei, QByteArrayView ADaten, QString *AGrund);

// Brings the data to the disk and checks that it got there, only then replaces the file,
// and brings the folder's new entry to the disk too. On failure the old file stays as it
// was and the temporary file is removed.
bool SpeichernAbschliessen(QSaveFile &ADatei, QString *AGrund);

// Removes what saves of AFilename left when they were killed between writing and renaming:
// files "NAME.XXXXXX" (six letters or digits) beside it that no save has open.
void SpeicherresteEntfernen(const QString &AFilename);

// The German reason for a system error number (errno).
QString SystemFehlerGrund(int AFehler);
