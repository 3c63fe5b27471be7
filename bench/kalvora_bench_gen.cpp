// kalvora-bench-gen OUTFILE: writes the heavy calendar of the benchmarks as a calendar file.

#include "SchwererKalender.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication App(argc, argv);
    const QStringList Argumente = App.arguments();
    if (Argumente.size() != 2) {
        std::fprintf(stderr, "Aufruf: kalvora-bench-gen AUSGABEDATEI\n");
        return 2;
    }
    const QString Ziel = Argumente[1];
    TDaten Daten;
    ErzeugeSchwerenKalender(Daten);
    if (!Daten.SaveToFile(Ziel))
        return 1; // the core has told why on stderr
    std::printf("%s: %d Serien, %lld Datensätze, %lld Bytes\n",
                QDir::toNativeSeparators(Ziel).toLocal8Bit().constData(), Daten.Count(),
                AnzahlDatensaetze(Daten), QFileInfo(Ziel).size());
    return 0;
}
