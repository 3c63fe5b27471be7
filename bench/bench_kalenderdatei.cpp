// Load and save of the heavy calendar file, against merely reading and writing the same
// bytes through the same file classes in blocks of the reader's buffer size.

#include "BenchUmgebung.h"

#include "data/KalenderDatei.h"
#include "data/TDaten.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Block = TKalenderDatei::PufferGroesse;

QString ZielPfad(const char *AName) {
    return SchwereDatei().Ordner + QLatin1Char('/') + QLatin1String(AName);
}

QByteArray Inhalt(const QString &APfad) {
    QFile F(APfad);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

void Zaehler(benchmark::State &state) {
    const TSchwereDatei &D = SchwereDatei();
    state.counters["MB/s"] =
        benchmark::Counter(double(D.Bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(D.Bytes) / 1e6;
    state.counters["Datensaetze"] = double(D.Datensaetze);
}

long Seitenfehler() {
    struct rusage R {};
    getrusage(RUSAGE_SELF, &R);
    return R.ru_minflt;
}

// Every load gets its memory newly from the system, as the first load after the program
// starts does: the records of the previous one are freed and given back untimed.
void BM_Laden(benchmark::State &state) {
    const TSchwereDatei &D = SchwereDatei();
    FreienSpeicherZurueckgeben();
    const long Fehler = Seitenfehler();
    for (auto _ : state) {
        auto Daten = std::make_unique<TDaten>();
        const bool Ok = Daten->LoadFromFile(D.Pfad, true, 0);
        state.PauseTiming();
        if (!Ok || Daten->Count() != D.Serien) {
            state.SkipWithError("Der schwere Kalender wurde nicht vollständig geladen.");
            break;
        }
        Daten.reset();
        FreienSpeicherZurueckgeben();
        state.ResumeTiming();
    }
    Zaehler(state);
    state.counters["Seitenfehler"] =
        benchmark::Counter(double(Seitenfehler() - Fehler), benchmark::Counter::kAvgIterations);
}

void BM_Speichern(benchmark::State &state) {
    const TSchwereDatei &D = SchwereDatei();
    TDaten Daten;
    if (!Daten.LoadFromFile(D.Pfad, true, 0)) {
        state.SkipWithError("Der schwere Kalender kann nicht geladen werden.");
        return;
    }
    const QString Ziel = ZielPfad("Gespeichert.KVK");
    for (auto _ : state) {
        if (!Daten.SaveToFile(Ziel)) {
            state.SkipWithError("Speichern fehlgeschlagen.");
            break;
        }
    }
    // Loading and saving again must give the very same bytes.
    if (!state.error_occurred() && Inhalt(Ziel) != Inhalt(D.Pfad))
        state.SkipWithError("Die gespeicherte Datei weicht von der geladenen ab.");
    QFile::remove(Ziel);
    Zaehler(state);
}

void BM_RohLesen(benchmark::State &state) {
    const TSchwereDatei &D = SchwereDatei();
    QByteArray Puffer(Block, Qt::Uninitialized);
    for (auto _ : state) {
        QFile F(D.Pfad);
        if (!F.open(QIODevice::ReadOnly)) {
            state.SkipWithError("Die Datei kann nicht geöffnet werden.");
            break;
        }
        qint64 Summe = 0;
        qint64 Gelesen = 0;
        while ((Gelesen = F.read(Puffer.data(), Block)) > 0) {
            benchmark::DoNotOptimize(Puffer.data());
            Summe += Gelesen;
        }
        if (Summe != D.Bytes) {
            state.SkipWithError("Die Datei wurde nicht ganz gelesen.");
            break;
        }
    }
    Zaehler(state);
}

// Writes ADaten in blocks of the buffer size.
template <typename TDatei> bool Bloecke(TDatei &F, const QByteArray &ADaten) {
    for (qsizetype Pos = 0; Pos < ADaten.size(); Pos += Block) {
        const qint64 N = std::min<qsizetype>(Block, ADaten.size() - Pos);
        if (F.write(ADaten.constData() + Pos, N) != N)
            return false;
    }
    return true;
}

void BM_RohSchreiben(benchmark::State &state) {
    const QByteArray Daten = Inhalt(SchwereDatei().Pfad);
    const QString Ziel = ZielPfad("Roh.KVK");
    for (auto _ : state) {
        QSaveFile F(Ziel);
        if (!F.open(QIODevice::WriteOnly) || !Bloecke(F, Daten) || !F.commit()) {
            state.SkipWithError("Schreiben fehlgeschlagen.");
            break;
        }
    }
    QFile::remove(Ziel);
    Zaehler(state);
}

// The same with a plain QFile: without the temporary file, the flush to disk and the rename
// of QSaveFile. Only for comparison; the calendar is always saved with QSaveFile.
void BM_RohSchreibenQFile(benchmark::State &state) {
    const QByteArray Daten = Inhalt(SchwereDatei().Pfad);
    const QString Ziel = ZielPfad("RohQFile.KVK");
    for (auto _ : state) {
        QFile F(Ziel);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || !Bloecke(F, Daten)) {
            state.SkipWithError("Schreiben fehlgeschlagen.");
            break;
        }
        F.close();
    }
    QFile::remove(Ziel);
    Zaehler(state);
}

BENCHMARK(BM_Laden)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RohLesen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Speichern)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RohSchreiben)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RohSchreibenQFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console table, followed by the ratios of load and save to the raw byte I/O (median
// real time per iteration of each benchmark over its repetitions).
class TVerhaeltnisAnzeige : public benchmark::ConsoleReporter {
public:
    TVerhaeltnisAnzeige() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &AReports) override {
        ConsoleReporter::ReportRuns(AReports);
        for (const Run &R : AReports) {
            if (R.error_occurred)
                continue;
            const double Sekunden =
                R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit);
            if (R.run_type == Run::RT_Iteration)
                FZeiten[R.run_name.function_name].push_back(Sekunden);
            else if (R.aggregate_name == "median")
                FMediane[R.run_name.function_name] = Sekunden;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Verhaeltnis("Laden / rohes Lesen", "BM_Laden", "BM_RohLesen");
        Verhaeltnis("Speichern / rohes Schreiben (QSaveFile)", "BM_Speichern", "BM_RohSchreiben");
    }

private:
    double Median(const std::string &AName) {
        if (FMediane.count(AName))
            return FMediane[AName];
        std::vector<double> &Z = FZeiten[AName];
        if (Z.empty())
            return 0;
        std::sort(Z.begin(), Z.end());
        return Z[Z.size() / 2];
    }

    void Verhaeltnis(const char *ATitel, const char *AZaehler, const char *ANenner) {
        const double Oben = Median(AZaehler);
        const double Unten = Median(ANenner);
        if (Oben <= 0 || Unten <= 0)
            return;
        char Zeile[120];
        std::snprintf(Zeile, sizeof Zeile, "%-42s %6.2fx  (Ziel: höchstens 8x)\n", ATitel,
                      Oben / Unten);
        GetOutputStream() << Zeile;
    }

    std::map<std::string, std::vector<double>> FZeiten;
    std::map<std::string, double> FMediane;
};

} // namespace

int main(int argc, char **argv) {
    TVerhaeltnisAnzeige Anzeige;
    return BenchMain(argc, argv, &Anzeige);
}
