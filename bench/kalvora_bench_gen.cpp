// kalvora-bench-gen [--gross EINTRAEGE] OUTFILE: writes the heavy calendar of the benchmarks,
// or with --gross the big calendar of that many entries, as a calendar file.

#include "GrosserKalender.h"
#include "SchwererKalender.h"

#include "platform/Aufruf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv) {
    TAufruf Aufruf;
    Aufruf.Hilfe = "Aufruf: kalvora-bench-gen [--gross EINTRAEGE] AUSGABEDATEI\n"
                   "Schreibt den schweren Kalender der Benchmarks (bis 31.12.2100) in AUSGABEDATEI,\n"
                   "mit --gross den großen Kalender mit so vielen Einträgen.\n"
                   "  -h, --help   zeigt diese Hilfe\n";
    Aufruf.MinArgumente = Aufruf.MaxArgumente = 1;
    Aufruf.Durchlassen = {{"gross", 1}};
    QStringList Argumente;
    if (const int Ende = AufrufPruefen(argc, argv, Aufruf, Argumente); Ende >= 0)
        return Ende;
    QCoreApplication App(argc, argv);
    // "--gross N" is let through by the check and read here.
    const QStringList Alle = App.arguments();
    int Eintraege = 0;
    const qsizetype Gross = Alle.indexOf(QStringLiteral("--gross"));
    if (Gross >= 0) {
        bool OkS = false;
        Eintraege = Gross + 1 < Alle.size() ? Alle[Gross + 1].toInt(&OkS) : 0;
        if (!OkS || Eintraege <= 0) {
            std::fprintf(stderr, "%s", Aufruf.Hilfe);
            return 2;
        }
    }
    const QString Ziel = Argumente[0];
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
