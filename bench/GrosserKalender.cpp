#include "GrosserKalender.h"

#include "Serienbau.h"
#include "Zufall.h"

#include <QDate>

namespace {

const char16_t *const Termine[] = {
    u"Arzttermin bei Dr. Huber",
    u"Friseur",
    u"Steuerberater",
    u"Zahnarzt",
    u"Besuch von Anna",
    u"Konzert",
    u"Werkstatt",
    u"Physiotherapie",
    u"Abholung Hörgerät",
    u"Theater",
    u"Vortrag über Graz",
    u"Besprechung Team",
    u"Anruf bei Mama",
    u"Einkauf",
    u"Bank",
    u"Amtsweg Magistrat",
};

const char16_t *const Ganztaegig[] = {
    u"Ausflug nach Linz", u"Messe",     u"Familienfest",    u"Seminar", u"Umzug",
    u"Wandertag",         u"Flohmarkt", u"Betriebsausflug",
};

const char16_t *const Woechentlich[] = {
    u"Chorprobe", u"Schwimmen", u"Stammtisch",      u"Computerkurs Screenreader",
    u"Kegeln",    u"Yoga",      u"Putzhilfe kommt", u"Gitarrenstunde",
};

const char16_t *const Jaehrlich[] = {
    u"Geburtstag Jürgen",
    u"Hochzeitstag",
    u"Namenstag Sophie",
    u"Gedenktag",
};

const char16_t *const Notizen[] = {
    u"Unterlagen mitnehmen",
    u"Ausweis und Karte nicht vergessen",
    u"Treffpunkt beim Eingang links",
    u"vorher anrufen, Telefonnummer im Adressbuch",
};

} // namespace

void ErzeugeGrossenKalender(TDaten &ADaten, int AEintraege) {
    ADaten.Clear();
    TZufall Z(20261215);
    const int Anfang = int(TagAusDatum(QDate(2020, 1, 1)));
    const int Ende = int(TagAusDatum(QDate(2029, 12, 31)));
    for (int Id = 0; Id < AEintraege; ++Id) {
        const int Art = Z.Bis(100);
        const int Tag = Z.Zwischen(Anfang, Ende);
        const QString Lang = Z.Prozent(25) ? Z.Aus(Notizen) : QString();
        if (Art < 95) {
            // One-time: 90 % with a time, 5 % whole-day.
            QString Kurz;
            TDateTime Zeit = 0;
            if (Art < 90) {
                Kurz = Z.Aus(Termine);
                Zeit = KodiereZeit(Z.Zwischen(6, 21), 5 * Z.Bis(12));
            } else {
                Kurz = Z.Aus(Ganztaegig);
            }
            TDatenClass S = BenchSerie(atEinmalig, Id, Kurz, Lang);
            S.Add(EintagesSatz(Tag, Zeit, Art >= 90));
            ADaten.Add(S);
            continue;
        }
        // Series: one template record, expanded up to 31.12.2100 by the collection.
        if (Art < 99) {
            TDatenClass S = BenchSerie(at1Woche, Id, Z.Aus(Woechentlich), Lang);
            S.EndeDatum = TagAusDatum(DatumAusTag(Tag).addYears(1)) - 1;
            S.Add(EintagesSatz(Tag, KodiereZeit(Z.Zwischen(8, 20), 15 * Z.Bis(4)), false));
            ADaten.Add(TTagClass(0, &S));
        } else {
            TDatenClass S = BenchSerie(at1Jahr, Id, Z.Aus(Jaehrlich), Lang);
            S.Add(EintagesSatz(Tag, 0, true));
            ADaten.Add(TTagClass(0, &S));
        }
    }
}

bool SchreibeGrossenKalender(const QString &AFilename, int AEintraege) {
    TDaten Daten;
    ErzeugeGrossenKalender(Daten, AEintraege);
    return Daten.SaveToFile(AFilename);
}
