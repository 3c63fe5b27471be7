// Writes the calendar file of the Austrian public holidays, 1900 to 2100:
//   kalvora-feiertage DATEI
// Holidays on a fixed date are yearly series; those that depend on Easter are series that
// hold their dated occurrences.

#include "data/DatumHelfer.h"
#include "data/TDaten.h"
#include "data/Wiederholung.h"

#include "platform/Aufruf.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

const QString Langtext = QStringLiteral("Gesetzlicher Feiertag in Österreich");

TDatenClass Feiertag(int AId, const QString &AName) {
    TDatenClass S;
    S.AnzeigenTyp = at1Jahr;
    S.EndeDatum = KalMaxDatum;
    S.Id = AId;
    S.Kurztext = AName;
    S.Langtext = Langtext;
    S.TagTyp = ttFeiertag;
    return S;
}

TDatumClass Ganztag(TDateTime ATag) {
    TDatumClass R;
    R.Datum = R.VonDatum = R.BisDatum = ATag;
    R.GanzerTagS = true;
    return R;
}

} // namespace

int main(int argc, char *argv[]) {
    TAufruf Aufruf;
    Aufruf.Hilfe = "Aufruf: kalvora-feiertage DATEI\n"
                   "Schreibt die österreichischen Feiertage 1900 bis 2100 als Kalenderdatei.\n"
                   "  -h, --help   zeigt diese Hilfe\n";
    Aufruf.MinArgumente = Aufruf.MaxArgumente = 1;
    QStringList Argumente;
    if (const int Ende = AufrufPruefen(argc, argv, Aufruf, Argumente); Ende >= 0)
        return Ende;
    QCoreApplication App(argc, argv);

    struct TFest {
        const char16_t *Name;
        int Monat, Tag, AbJahr;
    };
    // The 1st of May since 1919, the national holiday since 1965.
    const TFest Feste[] = {
        {u"Neujahr", 1, 1, 1900},
        {u"Heilige Drei Könige", 1, 6, 1900},
        {u"Staatsfeiertag", 5, 1, 1919},
        {u"Mariä Himmelfahrt", 8, 15, 1900},
        {u"Nationalfeiertag", 10, 26, 1965},
        {u"Allerheiligen", 11, 1, 1900},
        {u"Mariä Empfängnis", 12, 8, 1900},
        {u"Christtag", 12, 25, 1900},
        {u"Stefanitag", 12, 26, 1900},
    };
    struct TOsterFest {
        const char16_t *Name;
        int Abstand;
    };
    const TOsterFest OsterFeste[] = {
        {u"Ostersonntag", 0},    {u"Ostermontag", 1},    {u"Christi Himmelfahrt", 39},
        {u"Pfingstsonntag", 49}, {u"Pfingstmontag", 50}, {u"Fronleichnam", 60},
    };

    TDaten Daten;
    int Id = 0;
    for (const TFest &F : Feste) {
        TDatenClass S = Feiertag(Id++, QString::fromUtf16(F.Name));
        S.Add(Ganztag(TagAusDatum(QDate(F.AbJahr, F.Monat, F.Tag))));
        Daten.Add(TTagClass(0, &S));
    }
    for (const TOsterFest &F : OsterFeste) {
        TDatenClass S = Feiertag(Id++, QString::fromUtf16(F.Name));
        for (int Jahr = 1900; Jahr <= 2100; ++Jahr)
            S.Add(Ganztag(Ostersonntag(Jahr) + F.Abstand));
        Daten.Add(S);
    }
    // Saving makes a new calendar the owner's alone; a delivered file is for everyone.
    if (!Daten.SaveToFile(Argumente[0]))
        return 1;
    QFile::setPermissions(Argumente[0], QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther);
    return 0;
}
