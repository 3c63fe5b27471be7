#pragma once

#include <QString>
#include <QStringList>

class TDaten;

// What reading a calendar file gave, without a message box.
struct TLadeErgebnis {
    bool OkS = false;
    // The file has no magic text of a known version (the one failure a caller may leave
    // unspoken); Fehler then holds TKalenderDatei::UnbekanntesFormatText().
    bool UnbekanntesFormatS = false;
    // The German text of a failure; empty after success.
    QString Fehler;
    // The short texts of the entries whose texts were made fit for the file (ErsetztHinweis
    // tells the user).
    QStringList Ersetzt;
};

// The binary calendar file in its versions "KV_1", "KV_2" and "KV_3" (only "KV_3" is
// written). All reading and writing goes through one buffer of PufferGroesse bytes.
class TKalenderDatei {
public:
    static constexpr int PufferGroesse = 65537;
    static constexpr int MaxTextLaenge = 65535;

    static bool Laden(TDaten &ADaten, const QString &AFilename, bool AFehlerMeldungS, int AIdDatei);
    // The same without a message box: what went wrong, and which texts were replaced, is in
    // the result. True also for an empty name or a missing file (nothing read); on failure
    // ADaten is left exactly as it was.
    static TLadeErgebnis Laden(TDaten &ADaten, const QString &AFilename, int AIdDatei);
    // Of the edited calendar's file only the series with a record on one of the days AVon to
    // ABis (whole day numbers), each read as Laden reads it, in file order: the day list of
    // those days is the one of the whole calendar. For reading only, never to be saved. The
    // file is walked without decoding the other series' records, but each of them is checked
    // as Laden checks it; a file the walk does not take as it is (an older version, a time
    // of another form, a damaged or changed-while-read part, a text Laden would change) is
    // read whole by Laden, with its message.
    static bool LadenZeitraum(TDaten &ADaten, const QString &AFilename, int AVon, int ABis);
    static bool Speichern(const TDaten &ADaten, const QString &AFilename);
    // The same without a message box: a failure's text goes to AFehler. Touches nothing
    // but ADaten (read only) and the file, so it may run in a thread of its own.
    static bool Speichern(const TDaten &ADaten, const QString &AFilename, QString *AFehler);

    // How many series the last save (in this process) copied as the file read held them,
    // instead of encoding them.
    static int ZuletztKopiert();
    // On how many threads the last save decided which series to copy (1: as it wrote).
    static int ZuletztFaeden();

    // The message shown for a file of unknown format.
    static QString UnbekanntesFormatText();
};
