// The search in entries over the heavy calendar: a term found in one series, searched in the
// short texts and in both texts, with the list facts known and right after a copy (the first
// search after loading, when every long list is checked for its order once).

#include "BenchUmgebung.h"
#include "SchwererKalender.h"

#include "data/TDaten.h"
#include "search/Eintragssuche.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const TDaten &Kalender() {
    static const TDaten D = [] {
        TDaten Daten;
        ErzeugeSchwerenKalender(Daten);
        return Daten;
    }();
    return D;
}

// A term found in exactly one series (in its short text, and in no long text): the short
// text of the first series whose text no other series holds.
const QString &EinzigerBegriff() {
    static const QString Begriff = [] {
        const TDaten &D = Kalender();
        for (int I = 0; I < D.Count(); ++I) {
            const QString B = D[I]->Kurztext.toLower();
            if (B.size() >= 8 && EintraegeSuchen(D, B, sbBeide, 0).size() == 1)
                return B;
        }
        return QString();
    }();
    return Begriff;
}

// Arg: where to search (1 short text, 3 both).
void BM_SucheEinTreffer(benchmark::State &AState) {
    const TDaten &D = Kalender();
    const QString &Begriff = EinzigerBegriff();
    if (Begriff.isEmpty()) {
        AState.SkipWithError("Kein Begriff, der genau eine Serie findet.");
        return;
    }
    const TDateTime Start = TagAusDatum(QDate(2024, 6, 1));
    qsizetype Funde = 0;
    for (auto _ : AState) {
        const QList<TFundstelle> F = EintraegeSuchen(D, Begriff, int(AState.range(0)), Start);
        Funde = F.size();
        benchmark::DoNotOptimize(F.constData());
    }
    AState.counters["Funde"] = double(Funde);
    AState.counters["Serien"] = double(D.Count());
}
BENCHMARK(BM_SucheEinTreffer)->Arg(sbKurztext)->Arg(sbBeide)->Unit(benchmark::kMillisecond);

// The same right after a copy of the collection: the series know nothing of their lists yet.
void BM_SucheErsteNachKopie(benchmark::State &AState) {
    const QString &Begriff = EinzigerBegriff();
    const TDateTime Start = TagAusDatum(QDate(2024, 6, 1));
    for (auto _ : AState) {
        AState.PauseTiming();
        auto Kopie = std::make_unique<TDaten>(Kalender());
        AState.ResumeTiming();
        benchmark::DoNotOptimize(EintraegeSuchen(*Kopie, Begriff, sbBeide, Start).constData());
        AState.PauseTiming();
        Kopie.reset();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_SucheErsteNachKopie)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return BenchMain(argc, argv);
}
