// kalvora-bench-gen [--gross EINTRAEGE [--form FORM] [--remind]] OUTFILE: writes the heavy
// calendar of the benchmarks, or with --gross the big calendar of that many entries (in the
// shape FORM), as a calendar file, with --remind as a reminder file of remind.

#include "GrosserKalender.h"
#include "SchwererKalender.h"

#include "platform/Aufruf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv) {
    TAufruf Aufruf;
    Aufruf.Hilfe =
        "Aufruf: kalvora-bench-gen [--gross EINTRAEGE [--form FORM] [--remind]] AUSGABEDATEI\n"
        "Schreibt den schweren Kalender der Benchmarks (bis 31.12.2100) in AUSGABEDATEI,\n"
        "mit --gross den großen Kalender mit so vielen Einträgen, mit --form in einer\n"
        "seiner Formen: Jahr (die Vorgabe), OhneEnde, Deaktiviert, Verschoben,\n"
        "Monatlich, Vierteljaehrlich, Jaehrlich, Taeglich, Bearbeitet.\n"
        "  -h, --help   zeigt diese Hilfe\n";
    Aufruf.MinArgumente = Aufruf.MaxArgumente = 1;
    Aufruf.Durchlassen = {{"gross", 1}, {"form", 1}, {"remind", 0}};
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
    TGrosseForm Form = gfJahr;
    const qsizetype FormNr = Alle.indexOf(QStringLiteral("--form"));
    if (FormNr >= 0) {
        const QString Name = FormNr + 1 < Alle.size() ? Alle[FormNr + 1] : QString();
        int Gefunden = -1;
        for (int F = 0; F < GrosseFormAnzahl; ++F) {
            if (Name == QLatin1String(GrosseFormName(TGrosseForm(F))))
                Gefunden = F;
        }
        if (Gefunden < 0 || Eintraege == 0) {
            std::fprintf(stderr, "%s", Aufruf.Hilfe);
            return 2;
        }
        Form = TGrosseForm(Gefunden);
    }
    const QString Ziel = Argumente[0];
    TDaten Daten;
    if (Eintraege > 0)
        ErzeugeGrossenKalender(Daten, Eintraege, Form);
    else
        ErzeugeSchwerenKalender(Daten);
    if (Alle.contains(QStringLiteral("--remind"))) {
        if (Eintraege == 0 || !SchreibeRemindDatei(Daten, Ziel)) {
            std::fprintf(stderr, "%s", Aufruf.Hilfe);
            return 1;
        }
        return 0;
    }
    if (!Daten.SaveToFile(Ziel))
        return 1; // the core has told why on stderr
    std::printf("%s: %d Serien, %lld Datensätze, %lld Bytes\n",
                QDir::toNativeSeparators(Ziel).toLocal8Bit().constData(), Daten.Count(),
                AnzahlDatensaetze(Daten), QFileInfo(Ziel).size());
    return 0;
}
