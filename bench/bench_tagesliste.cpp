// The day list of a whole year of the heavy calendar, and the expansion of a long series.

#include "BenchUmgebung.h"
#include "SchwererKalender.h"

#include "data/Uhr.h"
#include "data/Wiederholung.h"

#include <benchmark/benchmark.h>

namespace {

// Built on the first call and then shared by all runs, so callers fetch it before their timed loop
// to keep the building out of the measurement.
const TDaten &Kalender() {
    static const TDaten D = [] {
        TDaten Daten;
        ErzeugeSchwerenKalender(Daten);
        return Daten;
    }();
    return D;
}

// Args: year; switches as the main window starts (week column, empty days, every kind).
void BM_TageslisteJahr(benchmark::State &AState) {
    const int Jahr = int(AState.range(0));
    const TDaten &D = Kalender();
    // A fixed day keeps the result independent of the date of the run; the clock is set back at
    // the end, so that later benchmarks do not inherit it.
    SetzeUhr(TagAusDatum(QDate(2024, 6, 1)));
    const TVonBisClass Jahresansicht(TagAusDatum(QDate(Jahr, 1, 1)),
                                     TagAusDatum(QDate(Jahr, 12, 31)));
    qsizetype Zeilen = 0, Eintraege = 0;
    for (auto _ : AState) {
        const TTagesListe L = D.Items(Jahresansicht, true, true, true, true, true, false);
        Zeilen = L.size();
        // Reset per iteration, so that the counter tells the lines of one list and not the sum
        // over all iterations. The counting pass itself lies inside the measured time.
        Eintraege = 0;
        for (const TTagesZeile &Z : L)
            Eintraege += Z.Tag ? 1 : 0;
        benchmark::DoNotOptimize(L.constData());
    }
    AState.counters["Zeilen"] = double(Zeilen);
    AState.counters["Eintragszeilen"] = double(Eintraege);
    // Rate and inversion together give the time per line, as a value in seconds: 1,000 lines in 2
    // ms per iteration come out as 0.000002.
    AState.counters["ns_je_Zeile"] =
        benchmark::Counter(double(Zeilen), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    ZuruecksetzenUhr();
}
BENCHMARK(BM_TageslisteJahr)->Arg(1901)->Arg(2024)->Arg(2100)->Unit(benchmark::kMillisecond);

// A calendar whose series all start on 1.1.1900 (20 daily, 200 weekly, 300 yearly series,
// about 3.6 million records): every year holds the same entries, so the year views of 1901
// and 2100 build the same number of lines and differ only in where their records lie.
const TDaten &VollerKalender() {
    static const TDaten D = [] {
        TDaten Daten;
        // Adds one series from a template holding a single record, its first day; the end date
        // KalMaxDatum lets it run to the end of the calendar.
        auto Serie = [&Daten](TAnzeigenTyp AIntervall, int ANr, TDateTime AStart) {
            TDatenClass Vorlage;
            Vorlage.AnzeigenTyp = AIntervall;
            Vorlage.Kurztext = QStringLiteral("Serie %1").arg(ANr);
            Vorlage.EndeDatum = KalMaxDatum;
            Vorlage.Id = ANr;
            TDatumClass R;
            R.Datum = R.VonDatum = R.BisDatum = AStart;
            // Spreads the times over the day within valid bounds, hours 8 to 17 and minutes 0 to
            // 59: number 23 gives 8 + 3 = 11 and 161 % 60 = 41, so 11:41.
            R.VonZeit = KodiereZeit(8 + ANr % 10, (ANr * 7) % 60);
            Vorlage.Add(R);
            Daten.Add(TTagClass(0, &Vorlage));
        };
        // Runs on through all three loops, so the 520 series get the distinct numbers 0 to 519 as
        // Id and in their text.
        int Nr = 0;
        for (int i = 0; i < 20; ++i)
            Serie(at1Tag, Nr++, KalMinDatum);
        // The offsets 0 to 6 spread the weekly series over all weekdays, 28 or 29 on each, instead
        // of piling 200 entries on one.
        for (int i = 0; i < 200; ++i)
            Serie(at1Woche, Nr++, KalMinDatum + i % 7);
        // The first days are 300 successive days (offsets 0 to 299), so the yearly entries do not
        // all fall on the same date.
        for (int i = 0; i < 300; ++i)
            Serie(at1Jahr, Nr++, KalMinDatum + i);
        return Daten;
    }();
    return D;
}

void BM_TageslisteJahrVoll(benchmark::State &AState) {
    const int Jahr = int(AState.range(0));
    const TDaten &D = VollerKalender();
    SetzeUhr(TagAusDatum(QDate(2024, 6, 1)));
    const TVonBisClass Jahresansicht(TagAusDatum(QDate(Jahr, 1, 1)),
                                     TagAusDatum(QDate(Jahr, 12, 31)));
    qsizetype Zeilen = 0;
    for (auto _ : AState) {
        const TTagesListe L = D.Items(Jahresansicht, true, true, true, true, true, false);
        Zeilen = L.size();
        benchmark::DoNotOptimize(L.constData());
    }
    AState.counters["Zeilen"] = double(Zeilen);
    ZuruecksetzenUhr();
}
BENCHMARK(BM_TageslisteJahrVoll)->Arg(1901)->Arg(2024)->Arg(2100)->Unit(benchmark::kMillisecond);

// The template is made once, untimed; each iteration adds it to an empty collection, which expands
// it into its daily records, and also pays for freeing them when D goes out of scope.
void BM_TaeglicheSerieAb1900(benchmark::State &AState) {
    TDatenClass Vorlage;
    Vorlage.AnzeigenTyp = at1Tag;
    Vorlage.Kurztext = QStringLiteral("Täglich");
    Vorlage.EndeDatum = KalMaxDatum;
    TDatumClass R;
    R.Datum = R.VonDatum = R.BisDatum = KalMinDatum;
    R.VonZeit = KodiereZeit(8, 0);
    Vorlage.Add(R);
    qsizetype Anzahl = 0;
    for (auto _ : AState) {
        TDaten D;
        D.Add(TTagClass(0, &Vorlage));
        // Read from the stored series, not from the template, which holds just one record.
        Anzahl = D[0]->Count();
        benchmark::DoNotOptimize(D[0]->DatumListe.constData());
    }
    AState.counters["Datensaetze"] = double(Anzahl);
}
BENCHMARK(BM_TaeglicheSerieAb1900)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return BenchMain(argc, argv);
}
