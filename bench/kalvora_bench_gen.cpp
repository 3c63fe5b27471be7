// kalvora-bench-gen [--gross EINTRAEGE] OUTFILE: writes the heavy calendar of the benchmarks,
// or with --gross the big calendar of that many entries, as a calendar file.

#include "GrosserKalender.h"
#include "SchwererKalender.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication App(argc, argv);
    const QStringList Argumente = App.arguments();
    int Eintraege = 0;
    bool OkS = true;
    if (Argumente.size() == 4 && Argumente[1] == QStringLiteral("--gross"))
        Eintraege = Argumente[2].toInt(&OkS);
    if ((Argumente.size() != 2 && Eintraege <= 0) || !OkS) {
        std::fprintf(stderr, "Aufruf: kalvora-bench-gen [--gross EINTRAEGE] AUSGABEDATEI\n");
        return 2;
    }
    const QString Ziel = Argumente.last();
    TDaten Daten;
    if (Eintraege > 0)
        ErzeugeGrossenKalender(Daten, Eintraege);
    else
        ErzeugeSchwerenKalender(Daten);
    if (!Daten.SaveToFile(Ziel))
        return 1; // the core has told why on stderr
    std::printf("%s: %d Serien, %lld Datensätze, %lld Bytes\n",
                QDir::toNativeSeparators(Ziel).toLocal8Bit().constData(), Daten.Count(),
                AnzahlDatensaetze(Daten), QFileInfo(Ziel).size());
    return 0;
}
