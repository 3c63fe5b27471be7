// kalvora-bench-gen OUTFILE: writes the heavy calendar of the benchmarks as a calendar file.

#include "SchwererKalender.h"

#include "platform/Aufruf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv) {
    TAufruf Aufruf;
    Aufruf.Hilfe = "Aufruf: kalvora-bench-gen AUSGABEDATEI\n"
                   "Schreibt den großen Kalender der Benchmarks (bis 31.12.2100) in AUSGABEDATEI.\n"
                   "  -h, --help   zeigt diese Hilfe\n";
    Aufruf.MinArgumente = Aufruf.MaxArgumente = 1;
    QStringList Argumente;
    if (const int Ende = AufrufPruefen(argc, argv, Aufruf, Argumente); Ende >= 0)
        return Ende;
    QCoreApplication App(argc, argv);
    const QString Ziel = Argumente[0];
    TDaten Daten;
    ErzeugeSchwerenKalender(Daten);
    if (!Daten.SaveToFile(Ziel))
        return 1; // the core has told why on stderr
    std::printf("%s: %d Serien, %lld Datensätze, %lld Bytes\n",
                QDir::toNativeSeparators(Ziel).toLocal8Bit().constData(), Daten.Count(),
                AnzahlDatensaetze(Daten), QFileInfo(Ziel).size());
    return 0;
}
