// The overview texts: the moon phases of a year, the holidays of a year in the heavy
// calendar with every series a holiday (each of its 2.9 million records is looked at), and
// the shown days of a year view of the heavy calendar.

#include "BenchUmgebung.h"
#include "SchwererKalender.h"

#include "infos/Uebersichten.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

void BM_MondphasenInText(benchmark::State &AState) {
    for (auto _ : AState) {
        QString Text = MondphasenInText(2024);
        benchmark::DoNotOptimize(Text);
    }
}
BENCHMARK(BM_MondphasenInText)->Unit(benchmark::kMicrosecond);

const TDaten &AlleFeiertage() {
    static const TDaten Daten = [] {
        TDaten D;
        ErzeugeSchwerenKalender(D);
        TDaten Ergebnis;
        for (int I = 0; I < D.Count(); ++I) {
            TDatenClass S = *D[I];
            S.TagTyp = ttFeiertag;
            Ergebnis.Add(S);
        }
        return Ergebnis;
    }();
    return Daten;
}

void BM_FeiertageInTextSchwer(benchmark::State &AState) {
    const TDaten &D = AlleFeiertage();
    qsizetype Zeilen = 0;
    for (auto _ : AState) {
        QString Text = FeiertageInText(D, 2050);
        Zeilen = Text.count(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(Text);
    }
    AState.counters["Zeilen"] = double(Zeilen);
    AState.counters["Datensaetze"] = double(AnzahlDatensaetze(D));
}
BENCHMARK(BM_FeiertageInTextSchwer)->Unit(benchmark::kMillisecond);

void BM_KalenderInTextJahr(benchmark::State &AState) {
    TDaten D;
    ErzeugeSchwerenKalender(D);
    const TTagesListe Zeilen =
        D.Items(TVonBisClass(TagAusDatum(QDate(2050, 1, 1)), TagAusDatum(QDate(2050, 12, 31))),
                true, true, true, true, true, false);
    for (auto _ : AState) {
        QString Text = KalenderInText(Zeilen);
        benchmark::DoNotOptimize(Text);
    }
    AState.counters["Zeilen"] = double(Zeilen.size());
}
BENCHMARK(BM_KalenderInTextJahr)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return BenchMain(argc, argv);
}
