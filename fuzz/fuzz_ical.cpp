// The iCalendar reader. Whatever it accepts must merge into a calendar, be written again,
// and the written text must be read again without an error, giving the same calendar.
#include "FuzzUmgebung.h"

#include "data/DatumZeit.h"
#include "data/TDaten.h"
#include "data/Uhr.h"
#include "ical/ICalendar.h"

#include <algorithm>
#include <ctime>
#include <tuple>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    // A fixed zone, so that a finding can be reproduced anywhere.
    qputenv("TZ", "Europe/Vienna");
    tzset();
    // A fixed clock: the written stamps (DTSTAMP) must not change between two exports.
    SetzeUhr(TagAusDatum(QDate(2026, 12, 15)) + KodiereZeit(10, 30));
    return 0;
}

namespace {

// Every record a calendar shows (up to its series' end date) with its series' texts and kind,
// sorted.
std::vector<std::tuple<QString, QString, int, int, int, int, int, bool, int>>
Eintraege(const TDaten &ADaten) {
    std::vector<std::tuple<QString, QString, int, int, int, int, int, bool, int>> E;
    for (int i = 0; i < ADaten.Count(); ++i) {
        const TDatenClass &S = *ADaten[i];
        for (const TDatumClass &R : S.DatumListe)
            if (R.Datum <= S.EndeDatum)
                E.emplace_back(S.Kurztext, S.Langtext, int(S.TagTyp), R.Datum.Tag(),
                               R.VonDatum.Tag(), R.BisDatum.Tag(),
                               R.GanzerTagS ? 0 : R.VonZeit.Minute(), R.GanzerTagS,
                               int(R.AktivTyp));
    }
    std::sort(E.begin(), E.end());
    return E;
}

bool GleicheSaetze(const TDatumListe &A, const TDatumListe &B) {
    if (A.size() != B.size())
        return false;
    for (qsizetype k = 0; k < A.size(); ++k) {
        const TDatumClass &X = A[k], &Y = B[k];
        if (X.Datum.Tag() != Y.Datum.Tag() || X.VonDatum.Tag() != Y.VonDatum.Tag() ||
            X.BisDatum.Tag() != Y.BisDatum.Tag() || X.VonZeit.Minute() != Y.VonZeit.Minute() ||
            X.AktivTyp != Y.AktivTyp || X.GanzerTagS != Y.GanzerTagS || X.LoeschenS != Y.LoeschenS)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    const QByteArray Eingabe(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    const TICalLesen Gelesen = ICalAusText(Eingabe, QStringLiteral("eingabe.ics"));
    // The long way (the whole file as libical's tree, every rule by libical's iterator, every
    // record a record) reads the same.
    const TICalLesen Lang = ICalAusText(Eingabe, QStringLiteral("eingabe.ics"), false);
    if (Lang.Fehler != Gelesen.Fehler)
        FuzzBefund("the long way gave another error");
    if (Lang.Serien.size() != Gelesen.Serien.size())
        FuzzBefund("the long way gave another number of series");
    for (size_t i = 0; i < Gelesen.Serien.size(); ++i) {
        const TDatenClass &A = Gelesen.Serien[i], &B = Lang.Serien[i];
        if (A.Kurztext != B.Kurztext || A.Langtext != B.Langtext || A.TagTyp != B.TagTyp ||
            A.AnzeigenTyp != B.AnzeigenTyp || A.EndeDatum != B.EndeDatum ||
            !GleicheSaetze(A.DatumListe.Alle(), B.DatumListe.Alle()))
            FuzzBefund("the long way gave another series");
    }
    if (!Gelesen.Fehler.isEmpty()) {
        if (!Gelesen.Serien.empty())
            FuzzBefund("a refused file still gave series");
        return 0;
    }
    TDaten Daten;
    ICalUebernehmen(Daten, Gelesen.Serien);
    // The merge rules compare day by day; a calendar of very many days is read, merged and
    // written once, not read back (that alone would take the fuzzer's time).
    qint64 Tage = 0;
    for (int i = 0; i < Daten.Count(); ++i)
        Tage += Daten[i]->Count();
    if (Tage > 200000) {
        (void)ICalText(Daten);
        return 0;
    }
    // A file of events without a single instance (all excluded) gives an empty calendar,
    // whose text holds no event and is refused on reading, rightly.
    if (Daten.Count() == 0)
        return 0;
    const QByteArray Text = ICalText(Daten);
    // Thousands of events of one series read back merge day by day into it; the speed of
    // large files is measured by bench_ical, not here.
    if (Text.size() > 256 * 1024)
        return 0;
    const TICalLesen Wieder = ICalAusText(Text, QStringLiteral("wieder.ics"));
    if (!Wieder.Fehler.isEmpty()) {
        std::fprintf(stderr, "%s\n", Wieder.Fehler.toUtf8().constData());
        FuzzBefund("an exported calendar does not read again");
    }
    TDaten Zweite;
    ICalUebernehmen(Zweite, Wieder.Serien);
    // The calendar read back shows the same entries. Spans of one series that overlap are
    // written as events of their own and, merged again, become series of their own (a day
    // of a series never takes a second span of the same texts): then the grouping differs,
    // else the text written again is the same.
    if (Eintraege(Zweite) != Eintraege(Daten))
        FuzzBefund("export and import gave other entries");
    if (Zweite.Count() == Daten.Count() && ICalText(Zweite) != Text)
        FuzzBefund("export, import and export again gave other text");
    return 0;
}
