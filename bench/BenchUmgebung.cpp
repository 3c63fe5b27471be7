#include "BenchUmgebung.h"

#include "SchwererKalender.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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
    return Felder[1].toLongLong() * qint64(sysconf(_SC_PAGESIZE));
}

qint64 BelegteHeapBytes() {
    const struct mallinfo2 M = mallinfo2();
    return qint64(M.uordblks) + qint64(M.hblkhd);
}

void FreienSpeicherZurueckgeben() {
    malloc_trim(0);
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
