#include "GrosserKalender.h"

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
        TDatenClass S;
        S.Id = Id;
        S.EndeDatum = KalMaxDatum;
        if (Z.Prozent(25))
            S.Langtext = Z.Aus(Notizen);
        TDatumClass R;
        R.Datum = R.VonDatum = R.BisDatum = Tag;
        if (Art < 95) {
            // One-time: 90 % with a time, 5 % whole-day.
            S.AnzeigenTyp = atEinmalig;
            if (Art < 90) {
                S.Kurztext = Z.Aus(Termine);
                R.VonZeit = KodiereZeit(Z.Zwischen(6, 21), 5 * Z.Bis(12));
            } else {
                S.Kurztext = Z.Aus(Ganztaegig);
                R.GanzerTagS = true;
            }
            S.Add(R);
            ADaten.Add(S);
            continue;
        }
        // Series: one template record, expanded up to 31.12.2100 by the collection.
        if (Art < 99) {
            S.AnzeigenTyp = at1Woche;
            S.Kurztext = Z.Aus(Woechentlich);
            S.EndeDatum = TagAusDatum(DatumAusTag(Tag).addYears(1)) - 1;
            R.VonZeit = KodiereZeit(Z.Zwischen(8, 20), 15 * Z.Bis(4));
        } else {
            S.AnzeigenTyp = at1Jahr;
            S.Kurztext = Z.Aus(Jaehrlich);
            R.GanzerTagS = true;
        }
        S.Add(R);
        ADaten.Add(TTagClass(0, &S));
    }
}

bool SchreibeGrossenKalender(const QString &AFilename, int AEintraege) {
    TDaten Daten;
    ErzeugeGrossenKalender(Daten, AEintraege);
    return Daten.SaveToFile(AFilename);
}
