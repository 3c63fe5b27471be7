/*
 * Sets up and measures for the benchmark programs. BenchMain creates the temporary folder, points
 * the settings into it and runs the benchmarks; the first one that needs the heavy calendar has it
 * generated there, and later calls get the same description. The memory functions read counters of
 * the calling process, while ProgrammStartMessen measures a child process from outside. The folder
 * is shared state: it must exist before SchwereDatei is called.
 */
#include "BenchUmgebung.h"

#include "SchwererKalender.h"
#include "platform/Einstellungen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {
std::unique_ptr<QTemporaryDir> GTempOrdner;
} // namespace

const TSchwereDatei &SchwereDatei() {
    static const TSchwereDatei Datei = [] {
        TSchwereDatei D;
        D.Ordner = GTempOrdner->path();
        D.Pfad = GTempOrdner->filePath(QStringLiteral("Schwer.KVK"));
        {
            // The collection lives only in this block: it has to be destroyed before the heap is
            // trimmed below, or its memory would count in later measurements.
            TDaten Daten;
            ErzeugeSchwerenKalender(Daten);
            D.Serien = Daten.Count();
            D.Datensaetze = AnzahlDatensaetze(Daten);
            if (!Daten.SaveToFile(D.Pfad)) {
                std::fprintf(stderr, "Der schwere Kalender kann nicht geschrieben werden.\n");
                std::exit(1);
            }
        }
        D.Bytes = QFileInfo(D.Pfad).size();
        FreienSpeicherZurueckgeben();
        return D;
    }();
    return Datei;
}

qint64 ResidenteBytes() {
    QFile Statm(QStringLiteral("/proc/self/statm"));
    if (!Statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> Felder = Statm.readAll().simplified().split(' ');
    if (Felder.size() < 2)
        return -1;
    // The second field counts resident pages, so 25,600 pages of 4,096 bytes give 104,857,600
    // bytes.
    return Felder[1].toLongLong() * qint64(sysconf(_SC_PAGESIZE));
}

qint64 BelegteHeapBytes() {
    const struct mallinfo2 M = mallinfo2();
    // Blocks that malloc maps separately are missing from uordblks and are added from hblkhd.
    return qint64(M.uordblks) + qint64(M.hblkhd);
}

void FreienSpeicherZurueckgeben() {
    malloc_trim(0);
}

TStartMessung ProgrammStartMessen(const QString &AProgramm, const QString &AKalender,
                                  const QProcessEnvironment &AUmgebung, int AWarteMs) {
    TStartMessung M;
    // The measured start leaves no reminder program behind: the program is killed after its
    // start, and a kalvora-erinnerung it started would outlive the benchmark's folders.
    OeffneEinstellungen()->setValue(QStringLiteral("Erinnerungen"), 0);
    QProcess P;
    P.setProcessEnvironment(AUmgebung);
    QElapsedTimer Uhr;
    Uhr.start();
    P.start(AProgramm, {AKalender});
    // A wait fails on timeout or when the process ends or never started, which leaves GestartetS
    // false.
    while (!M.GestartetS && P.waitForReadyRead(AWarteMs))
        while (P.canReadLine())
            M.GestartetS |= P.readLine().trimmed() == "GESTARTET";
    // Taken before /proc is read, so that reading it does not count.
    M.Sekunden = double(Uhr.nsecsElapsed()) / 1e9;
    if (M.GestartetS) {
        QFile Stat(QStringLiteral("/proc/%1/stat").arg(P.processId()));
        if (Stat.open(QIODevice::ReadOnly)) {
            // The fields after the command name (in parentheses): utime and stime are the
            // 12th and 13th of them, in clock ticks.
            const QByteArray Zeile = Stat.readAll();
            // The name may itself contain spaces or parentheses, so splitting starts behind the
            // last one. 150 ticks at 100 per second give 1,500 ms.
            const QList<QByteArray> Felder = Zeile.mid(Zeile.lastIndexOf(')') + 2).split(' ');
            if (Felder.size() > 12)
                M.CpuMs = (Felder[11].toDouble() + Felder[12].toDouble()) * 1000.0 /
                          double(sysconf(_SC_CLK_TCK));
        }
        QFile Status(QStringLiteral("/proc/%1/status").arg(P.processId()));
        if (Status.open(QIODevice::ReadOnly)) {
            // The kernel gives the value in kB: 204800 becomes 200 MiB.
            for (const QByteArray &Zeile : Status.readAll().split('\n'))
                if (Zeile.startsWith("VmHWM:"))
                    M.SpitzeMiB = Zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    // Killed only now, because its /proc entries vanish with it.
    P.kill();
    P.waitForFinished(10000);
    return M;
}

int BenchMain(int argc, char **argv, benchmark::BenchmarkReporter *AAnzeige) {
    GTempOrdner = std::make_unique<QTemporaryDir>();
    if (!GTempOrdner->isValid()) {
        std::fprintf(stderr, "Kein temporärer Ordner: %s\n",
                     GTempOrdner->errorString().toLocal8Bit().constData());
        return 1;
    }
    qputenv("KALVORA_CONFIG_HOME", GTempOrdner->filePath(QStringLiteral("config")).toUtf8());
    qputenv("KALVORA_TEMP_HOME", GTempOrdner->filePath(QStringLiteral("temp")).toUtf8());
    QCoreApplication App(argc, argv);

    // Another output format on the console replaces the given reporter.
    for (int i = 1; i < argc; ++i) {
        // For "--benchmark_format=json" the rest after 19 characters is not "console", so the
        // library picks its own reporter. This is read before Initialize, which removes the flags
        // it knows from argv.
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 &&
            std::strcmp(argv[i] + 19, "console") != 0)
            AAnzeige = nullptr;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(AAnzeige);
    benchmark::Shutdown();
    GTempOrdner.reset();
    return 0;
}
