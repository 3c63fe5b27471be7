// The main window with the heavy calendar: the start from process start to the week view
// with today selected, and rebuilding the year, month and week views (UpdateTage with the
// list box filled).

#include "BenchUmgebung.h"
#include "SchwererKalender.h"

#include "data/Uhr.h"
#include "mainwindow/TForm1.h"
#include "mainwindow/TPeriodenFeld.h"
#include "mainwindow/TTagesListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Holds the heavy calendar file and the folders that main passes on through the environment, so it
// has to exist before a benchmark asks for the calendar.
std::unique_ptr<QTemporaryDir> GOrdner;
// Stays null until BM_UpdateTage first runs. The window is then kept for the later benchmarks, so
// its start and the loading of the calendar are paid once.
std::unique_ptr<TForm1> GForm;

const QString &SchwererKalender() {
    // The initializer of the static runs on the first call only, so the file is written once and
    // later calls return the same path. The callers fetch it outside their measured loops.
    static const QString Pfad = [] {
        const QString P = GOrdner->filePath(QStringLiteral("Schwer.kvk"));
        if (!SchreibeSchwerenKalender(P)) {
            std::fputs("Der schwere Kalender kann nicht geschrieben werden.\n", stderr);
            std::abort();
        }
        return P;
    }();
    return Pfad;
}

// From starting the program to its line "GESTARTET"; the process is ended afterwards.
void BM_Start(benchmark::State &AState) {
    const QString Kalender = SchwererKalender();
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    Umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Umgebung.insert(QStringLiteral("KALVORA_PROGRAM_HOME"),
                    GOrdner->filePath(QStringLiteral("programm")));
    double Spitze = 0;
    double Cpu = 0;
    for (auto _ : AState) {
        const TStartMessung M =
            ProgrammStartMessen(QStringLiteral(KALVORA_BENCH_START), Kalender, Umgebung, 10000);
        if (!M.GestartetS) {
            AState.SkipWithError("the program did not start");
            break;
        }
        // With UseManualTime this value is the reported time, so whatever else the iteration does
        // around the start is not counted.
        AState.SetIterationTime(M.Sekunden);
        Spitze = M.SpitzeMiB;
        Cpu += M.CpuMs;
    }
    AState.counters["Peak_MiB"] = Spitze;
    // The peak is that of the last start, while the processor time is a mean: 5 starts using 400
    // ms together give 80. The check avoids dividing by zero.
    AState.counters["CPU_ms"] = AState.iterations() > 0 ? Cpu / double(AState.iterations()) : 0;
}
BENCHMARK(BM_Start)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Arg: view mode (0 year, 1 month, 2 week) of 2024 with the switches as at start-up.
void BM_UpdateTage(benchmark::State &AState) {
    if (!GForm) {
        GForm = std::make_unique<TForm1>(SchwererKalender());
        GForm->show();
        if (!QTest::qWaitFor([] { return GForm->Gestartet(); }, 60000)) {
            AState.SkipWithError("the main window did not start");
            return;
        }
    }
    TForm1 *Form = GForm.get();
    // A fixed day keeps the measured period the same whenever the benchmark runs. The clock is
    // reset after the loop, which the break for an unknown label reaches too.
    SetzeUhr(TagAusDatum(QDate(2024, 6, 3)));
    const auto Ansicht = TTagesansicht(AState.range(0));
    Form->SetTagesansicht(Ansicht);
    const QString Label = DatumInTagesansicht(TagAusDatum(QDate(2024, 6, 3)), Ansicht);
    for (auto _ : AState) {
        Form->ComboBox1->SetzeText(Label);
        if (!Form->UpdateTage()) {
            AState.SkipWithError("unknown label");
            break;
        }
    }
    AState.counters["Zeilen"] = double(Form->ListBox1->count());
    ZuruecksetzenUhr();
}
BENCHMARK(BM_UpdateTage)->Arg(taJahr)->Arg(taMonat)->Arg(taWoche)->Unit(benchmark::kMillisecond);

// Only the list box's part of the year view: putting the lines of 2024 into it.
void BM_ListeFuellenJahr(benchmark::State &AState) {
    // Benchmarks run in the order of their registration, so the window exists by now unless a
    // filter left BM_UpdateTage out.
    if (!GForm) {
        AState.SkipWithError("runs after BM_UpdateTage");
        return;
    }
    SetzeUhr(TagAusDatum(QDate(2024, 6, 3)));
    GForm->SetTagesansicht(taJahr);
    GForm->ComboBox1->SetzeText(QStringLiteral("2024"));
    // Builds the lines of the year before the loop. Their texts are copied out below, so the loop
    // times the filling alone.
    GForm->UpdateTage();
    QStringList Zeilen;
    for (const TTagesZeile &Z : GForm->Tage())
        Zeilen.append(Z.Text);
    for (auto _ : AState)
        GForm->ListBox1->Fuellen(Zeilen);
    AState.counters["Zeilen"] = double(Zeilen.size());
    ZuruecksetzenUhr();
}
BENCHMARK(BM_ListeFuellenJahr)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    GOrdner = std::make_unique<QTemporaryDir>();
    qputenv("KALVORA_CONFIG_HOME", GOrdner->filePath(QStringLiteral("config")).toUtf8());
    qputenv("KALVORA_TEMP_HOME", GOrdner->filePath(QStringLiteral("temp")).toUtf8());
    qputenv("KALVORA_DOCUMENTS_HOME", GOrdner->filePath(QStringLiteral("Dokumente")).toUtf8());
    qputenv("KALVORA_PROGRAM_HOME", GOrdner->filePath(QStringLiteral("programm")).toUtf8());
    // A platform chosen by the caller is kept. This has to happen before QApplication is
    // constructed, because it loads the platform plugin then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window is a widget and must be destroyed while App still exists; left to static
    // destruction, it would outlive it.
    GForm.reset();
    return 0;
}
