#pragma once

// Frischler2's own helpers. The program links nothing of Kalvora; where it has to agree
// with Kalvora (the temporary folder, the instance lock), these are its own copies of the
// same rules, and tests hold the two side by side.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ctime>

namespace Frischler {

// The user's own temporary folder, ending with "/", found as Kalvora finds it: a folder that
// only the user can enter (mode 0700, owned by the user, not a symbolic link), created when
// missing. In this order: $KALVORA_TEMP_HOME, $XDG_RUNTIME_DIR/kalvora, kalvora-<user id> in
// the system's temporary folder, a folder in the user's cache folder. Empty when no such
// folder can be had.
QString TempOrdner();

// True while some process holds the instance lock of that name: the lock file named after
// it in TempOrdner, held with flock. An empty name gives false.
bool MutexVorhanden(const QString &AName);

// The size of the file (not following a symbolic link), or -1 if there is none.
qint64 DateiGroesse(const QString &ADatei);

// Whether both files have the same bytes, compared in blocks of 65536 bytes. Different
// sizes give false. When a file cannot be opened or read, AFehlerS is set and the result is
// false.
bool DateienGleich(const QString &AQuelle, const QString &AZiel, bool &AFehlerS);

// The file's modification time with nanoseconds; false when there is no such file.
bool DateiDatum(const QString &ADatei, timespec &AZeit);

// Sets the file's modification time; a failed attempt is repeated after 25 ms, 201
// attempts in all. True if one succeeded.
bool DateiDatumSetzen(const QString &ADatei, const timespec &AZeit);

// Replaces AZiel by a copy of AQuelle (with the source's permissions) in one step: the copy
// is written beside the target and renamed over it, so the target is always either the old
// or the complete new file. False if anything failed; the target is then unchanged.
bool DateiKopieren(const QString &AQuelle, const QString &AZiel);

// The equivalent of clearing a file's attributes: a file of the user's own that the user
// may not write or read gets both permissions for the user. Nothing else is changed.
void AttributeLoeschen(const QString &ADatei);

// Whether a path from the control file may be used: absolute, clean (no "." or ".."
// components, no doubled or trailing "/"), no control characters, its folder an existing
// folder reached without any symbolic link, and the path itself either missing or a regular
// file (not a symbolic link).
bool PfadSicher(const QString &APfad);

// Whether a path from the control file names a program that may be started again: absolute,
// no control characters, an executable regular file (a symbolic link to one counts: the
// program is started, not written to).
bool Startbar(const QString &APfad);

// Whether the file belongs to an installed Debian package (listed in dpkg's database,
// $KALVORA_DPKG_ADMINDIR or /var/lib/dpkg): such a file is replaced only by the package
// manager, never by an update.
bool PaketDatei(const QString &APfad);

// Starts the program file directly (no shell) with the given arguments, in the program's
// folder; the program runs on when this one ends. True if it was started.
bool DateiAusfuehren(const QString &ADatei, const QStringList &AArgumente);

// The control file, read as a list of lines.
struct TSteuerdatei {
    enum TKodierung { Ansi, Utf8, Utf16Le, Utf16Be };
    QStringList Zeilen;
    TKodierung Kodierung = Ansi;
};

// Reads the control file: a regular file of the user's own, not through a symbolic link.
// The encoding comes from the byte order mark (UTF-8, UTF-16 little or big endian), else
// Windows-1252; lines are ended by CR LF, LF or CR.
bool SteuerdateiLesen(const QString &ADatei, TSteuerdatei &ASteuerdatei);

// Writes every line, each ended by CR LF, in the file's own encoding (with its byte order
// mark), replacing the file as a whole.
bool SteuerdateiSchreiben(const QString &ADatei, const TSteuerdatei &ASteuerdatei);

// Windows-1252, the five undefined bytes standing for the characters of the same number;
// a character the code page cannot hold becomes "?".
QString Windows1252Dekodieren(const QByteArray &ABytes);
QByteArray Windows1252Kodieren(const QString &AText);

// The weekday and month names for date texts, German (as in Austria) and adjusted once at
// start: short weekday names without a final ".", "Jän" and "Mär", "Jänner".
struct TDatumsnamen {
    QStringList KurzeWochentage, LangeWochentage, KurzeMonate, LangeMonate;
};
void DatumsnamenAnpassen();
const TDatumsnamen &Datumsnamen();

} // namespace Frischler
