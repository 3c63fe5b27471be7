// Moon phases: one year in process, all 201 years of the calendar in process, and the
// command-line program's "moon 1900 2100" as a user runs it.

#include "astro/Mondphasen.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

void BM_MondphasenEinJahr(benchmark::State &AState) {
    for (auto _ : AState) {
        auto Liste = MondphasenDerJahre(2024, 2024);
        benchmark::DoNotOptimize(Liste);
    }
    // One more call after the timed loop supplies the count, so it adds nothing to the measured
    // time.
    AState.counters["Phasen"] = double(MondphasenDerJahre(2024, 2024).size());
}
BENCHMARK(BM_MondphasenEinJahr)->Unit(benchmark::kMicrosecond);

void BM_MondphasenAlleJahre(benchmark::State &AState) {
    for (auto _ : AState) {
        auto Liste = MondphasenDerJahre(1900, 2100);
        benchmark::DoNotOptimize(Liste);
    }
    AState.counters["Phasen"] = double(MondphasenDerJahre(1900, 2100).size());
}
BENCHMARK(BM_MondphasenAlleJahre)->Unit(benchmark::kMillisecond);

// The start moves on by one day per iteration (45000, 45001, 45002, ...), so the mean covers
// different distances to the next full moon.
void BM_NaechsteMondphase(benchmark::State &AState) {
    TDateTime Tag = 45000;
    for (auto _ : AState) {
        benchmark::DoNotOptimize(NaechsteMondphase(TMondphase::Vollmond, Tag));
        Tag += 1;
    }
}
BENCHMARK(BM_NaechsteMondphase)->Unit(benchmark::kMicrosecond);

// Each iteration starts a new process, so its start, the calculation, the output through the pipe
// and its exit are all waited for. The program must lie in the directory of this executable.
void BM_CliMoon1900Bis2100(benchmark::State &AState) {
    const QString Cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvora-cli");
    for (auto _ : AState) {
        QProcess P;
        P.start(Cli, {QStringLiteral("moon"), QStringLiteral("1900"), QStringLiteral("2100")});
        // False also when the program cannot be started or runs longer than 60 seconds; the exit
        // code is read only after it has ended.
        if (!P.waitForFinished(60000) || P.exitCode() != 0) {
            AState.SkipWithError("kalvora-cli moon failed");
            return;
        }
        benchmark::DoNotOptimize(P.readAllStandardOutput());
    }
}
BENCHMARK(BM_CliMoon1900Bis2100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Must exist before the benchmarks run, since applicationDirPath needs the application object.
    QCoreApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
