// Memory of the loaded heavy calendar, the cost of the unsaved-changes snapshot (a copy of
// the collection) and of comparing the collection with it.

#include "BenchUmgebung.h"
#include "SchwererKalender.h"

#include "data/TDaten.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The heavy calendar as loaded by the first benchmark, and its snapshot.
std::unique_ptr<TDaten> GDaten;
std::unique_ptr<TDaten> GKopie;

TDaten *Geladen(benchmark::State &state) {
    if (!GDaten) {
        auto Daten = std::make_unique<TDaten>();
        if (!Daten->LoadFromFile(SchwereDatei().Pfad, true, 0)) {
            state.SkipWithError("Der schwere Kalender kann nicht geladen werden.");
            return nullptr;
        }
        GDaten = std::move(Daten);
    }
    return GDaten.get();
}

// Resident and heap bytes grown since the marks were set.
struct TSpeicherMarke {
    qint64 Rss = ResidenteBytes();
    qint64 Heap = BelegteHeapBytes();
    qint64 RssZuwachs() const { return ResidenteBytes() - Rss; }
    qint64 HeapZuwachs() const { return BelegteHeapBytes() - Heap; }
};

// Loads the heavy calendar once into an empty process heap and divides the growth of the
// resident memory by the number of records.
void BM_SpeicherProDatensatz(benchmark::State &state) {
    const TSchwereDatei &D = SchwereDatei();
    GKopie.reset();
    GDaten.reset();
    FreienSpeicherZurueckgeben();
    const TSpeicherMarke Marke;
    auto Daten = std::make_unique<TDaten>();
    for (auto _ : state) {
        if (!Daten->LoadFromFile(D.Pfad, true, 0)) {
            state.SkipWithError("Der schwere Kalender kann nicht geladen werden.");
            return;
        }
    }
    const double N = double(AnzahlDatensaetze(*Daten));
    state.counters["Datensaetze"] = N;
    state.counters["RSS_MB"] = double(Marke.RssZuwachs()) / 1e6;
    state.counters["Bytes/Datensatz"] = double(Marke.RssZuwachs()) / N;
    state.counters["Heap-Bytes/Datensatz"] = double(Marke.HeapZuwachs()) / N;
    GDaten = std::move(Daten);
}

// The snapshot: a copy of the whole collection. It must share every date list with the
// original, so that no record is copied.
void BM_Schnappschuss(benchmark::State &state) {
    const TDaten *Daten = Geladen(state);
    if (!Daten)
        return;
    GKopie.reset();
    FreienSpeicherZurueckgeben();
    const TSpeicherMarke Marke;
    auto Kopie = std::make_unique<TDaten>(*Daten);
    const qint64 RssZuwachs = Marke.RssZuwachs();
    const qint64 HeapZuwachs = Marke.HeapZuwachs();

    int Geteilt = 0;
    qint64 Kopiert = 0;
    for (int i = 0; i < Daten->Count(); ++i) {
        const TDatumListe &A = (*Daten)[i]->DatumListe;
        const TDatumListe &B = (*Kopie)[i]->DatumListe;
        if (A.constData() == B.constData())
            ++Geteilt;
        else
            Kopiert += B.size();
    }
    if (Geteilt != Daten->Count()) {
        state.SkipWithError("Der Schnappschuss teilt nicht alle Terminlisten.");
        return;
    }

    for (auto _ : state) {
        TDaten K(*Daten);
        benchmark::DoNotOptimize(K);
    }
    state.counters["Serien"] = Daten->Count();
    state.counters["geteilte_Listen"] = Geteilt;
    state.counters["kopierte_Datensaetze"] = double(Kopiert);
    state.counters["RSS_Zuwachs_KB"] = double(RssZuwachs) / 1e3;
    state.counters["Heap_Zuwachs_KB"] = double(HeapZuwachs) / 1e3;
    GKopie = std::move(Kopie);
}

bool Vergleiche(benchmark::State &state, const TDaten &A, const TDaten &B, bool AErwartet) {
    bool Gleich = !AErwartet;
    for (auto _ : state) {
        Gleich = A.Ident(&B, false);
        benchmark::DoNotOptimize(Gleich);
    }
    if (Gleich != AErwartet) {
        state.SkipWithError("Ident liefert ein falsches Ergebnis.");
        return false;
    }
    state.counters["Serien"] = A.Count();
    return true;
}

// The collection against its unchanged snapshot.
void BM_Ident(benchmark::State &state) {
    const TDaten *Daten = Geladen(state);
    if (!Daten)
        return;
    if (!GKopie)
        GKopie = std::make_unique<TDaten>(*Daten);
    Vergleiche(state, *Daten, *GKopie, true);
}

// One date list of the snapshot changed and changed back: equal, but no longer shared, so
// that series is compared record by record (the longest, a daily one).
void BM_IdentEineListeGetrennt(benchmark::State &state) {
    const TDaten *Daten = Geladen(state);
    if (!Daten)
        return;
    TDaten Kopie(*Daten);
    TDatumListe &L = Kopie[0]->DatumListe;
    L.last().AktivTyp = L.last().AktivTyp == avAktiv ? avDeaktiv : avAktiv;
    L.last().AktivTyp = (*Daten)[0]->DatumListe.last().AktivTyp;
    if (L.constData() == (*Daten)[0]->DatumListe.constData()) {
        state.SkipWithError("Die Liste wurde nicht getrennt.");
        return;
    }
    if (Vergleiche(state, *Daten, Kopie, true))
        state.counters["verglichene_Datensaetze"] = double(L.size());
}

// The worst case: the same file loaded twice, nothing shared, every record compared.
void BM_IdentOhneTeilen(benchmark::State &state) {
    const TDaten *Daten = Geladen(state);
    if (!Daten)
        return;
    TDaten Zweite;
    if (!Zweite.LoadFromFile(SchwereDatei().Pfad, true, 0)) {
        state.SkipWithError("Der schwere Kalender kann nicht geladen werden.");
        return;
    }
    if (Vergleiche(state, *Daten, Zweite, true))
        state.counters["verglichene_Datensaetze"] = double(AnzahlDatensaetze(Zweite));
}

BENCHMARK(BM_SpeicherProDatensatz)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Schnappschuss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ident)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdentEineListeGetrennt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdentOhneTeilen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return BenchMain(argc, argv);
}
