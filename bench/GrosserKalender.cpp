/*
 * Builds the big calendar from two seeded generators and writes it as a calendar file or as remind
 * lines. One generator draws the entries independently of the shape; the other decides only what a
 * shape changes. ErzeugeGrossenKalender adds a repeating series as one template record, lets the
 * collection expand it and then passes the stored result to Nacharbeiten for the shape's edits.
 * SchreibeRemindDatei works from a finished collection and describes a series by its first record.
 */
#include "GrosserKalender.h"

#include "Serienbau.h"
#include "Zufall.h"

#include "data/Wiederholung.h"

#include <QDate>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <iterator>

namespace {

// A draw takes its index modulo the list's length, so adding, removing or reordering texts changes
// the generated calendar.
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

// The changes a shape makes to a series after its expansion (drawn from its own sequence,
// so that the entries and their days are those of every other shape).
void Nacharbeiten(TDatenClass &S, TGrosseForm AForm, TZufall &AZ) {
    // With fewer than two stored records there is no later occurrence to change.
    const qsizetype N = S.Count();
    if (N < 2)
        return;
    switch (AForm) {
    case gfDeaktiviert:
    case gfVerschoben: {
        // An occurrence past the end date (the records after the first year).
        const qsizetype Von = std::min<qsizetype>(N - 1, 60);
        // The index lies between Von and N - 1: with 4,000 records it is 60 to 3,999, with 10 it
        // can only be 9.
        const qsizetype k = Von + AZ.Bis(int(N - Von));
        TDatumClass R = S.DatumListe[k];
        if (AForm == gfDeaktiviert) {
            R.AktivTyp = avDeaktiv;
        } else if (k + 1 == N || S.DatumListe[k + 1].Datum.Tag() > R.Datum.Tag() + 1) {
            // The three dates of a one-day record move together, and only when the following
            // record does not already hold the next day, so the order stays intact.
            R.Datum.SetzeTag(R.Datum.Tag() + 1);
            R.VonDatum.SetzeTag(R.VonDatum.Tag() + 1);
            R.BisDatum.SetzeTag(R.BisDatum.Tag() + 1);
        }
        S.DatumListe[k] = R;
        break;
    }
    case gfBearbeitet: {
        // From an occurrence of the first year on, as "this and the following" makes it.
        const qsizetype k = 1 + AZ.Bis(int(std::min<qsizetype>(N - 1, 52)));
        TDatumListe &L = S.DatumListe;
        for (qsizetype i = k; i < N; ++i) {
            // Whole-day records have no time to move and get LoeschenS instead. For the others
            // Minute() counts from midnight: 14:45 is 885, 885 / 60 is 14, and the new time is
            // 15:00.
            TDatumClass &R = L[i];
            if (R.GanzerTagS)
                R.LoeschenS = true;
            else
                R.VonZeit = KodiereZeit((R.VonZeit.Minute() / 60 + 1) % 24, 0);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

const char *GrosseFormName(TGrosseForm AForm) {
    static const char *const Namen[] = {"Jahr",       "OhneEnde",  "Deaktiviert",
                                        "Verschoben", "Monatlich", "Vierteljaehrlich",
                                        "Jaehrlich",  "Taeglich",  "Bearbeitet"};
    // Breaks the build when a shape is added without a name; the lookup by enum value would
    // otherwise read past the table.
    static_assert(std::size(Namen) == GrosseFormAnzahl);
    return Namen[AForm];
}

void ErzeugeGrossenKalender(TDaten &ADaten, int AEintraege, TGrosseForm AForm) {
    ADaten.Clear();
    TZufall Z(20261215);
    // Shape decisions draw from Form alone; a shape-dependent draw from Z would change the entries
    // after it.
    TZufall Form(20261219);
    const int Anfang = int(TagAusDatum(QDate(2020, 1, 1)));
    const int Ende = int(TagAusDatum(QDate(2029, 12, 31)));
    for (int Id = 0; Id < AEintraege; ++Id) {
        // Values 0 to 89 give a timed entry, 90 to 94 a whole-day one, 95 to 98 a series at the
        // shape's interval and 99 a yearly one.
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
            TAnzeigenTyp Intervall = at1Woche;
            if (AForm == gfMonatlich)
                Intervall = at1Monat;
            else if (AForm == gfVierteljaehrlich)
                Intervall = at3Monat;
            else if (AForm == gfJaehrlich)
                Intervall = at1Jahr;
            else if (AForm == gfTaeglich && Form.Prozent(10))
                Intervall = at1Tag;
            TDatenClass S = BenchSerie(Intervall, Id, Z.Aus(Woechentlich), Lang);
            // A series starting on 1.3.2021 ends on 28.2.2022; the other shapes keep KalMaxDatum
            // from BenchSerie.
            const TDateTime EinJahr = TagAusDatum(DatumAusTag(Tag).addYears(1)) - 1;
            if (AForm == gfJahr || AForm == gfDeaktiviert || AForm == gfVerschoben)
                S.EndeDatum = EinJahr;
            S.Add(EintagesSatz(Tag, KodiereZeit(Z.Zwischen(8, 20), 15 * Z.Bis(4)), false));
            ADaten.Add(TTagClass(0, &S));
        } else {
            TDatenClass S = BenchSerie(at1Jahr, Id, Z.Aus(Jaehrlich), Lang);
            S.Add(EintagesSatz(Tag, 0, true));
            ADaten.Add(TTagClass(0, &S));
        }
        // Runs after Add, because the expanded records exist only in the collection; one-time
        // entries have already left the loop body.
        if (AForm != gfJahr)
            Nacharbeiten(*ADaten[ADaten.Count() - 1], AForm, Form);
    }
}

bool SchreibeGrossenKalender(const QString &AFilename, int AEintraege, TGrosseForm AForm) {
    TDaten Daten;
    ErzeugeGrossenKalender(Daten, AEintraege, AForm);
    return Daten.SaveToFile(AFilename);
}

bool SchreibeRemindDatei(const TDaten &ADaten, const QString &AFilename) {
    QFile Datei(AFilename);
    if (!Datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream Aus(&Datei);
    static const char *const Monate[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto Tag = [](const QDate &D) {
        return QStringLiteral("%1 %2 %3")
            .arg(D.day())
            .arg(QLatin1String(Monate[D.month() - 1]))
            .arg(D.year());
    };
    for (int n = 0; n < ADaten.Count(); ++n) {
        const TDatenClass &S = *ADaten[n];
        if (S.Count() == 0)
            continue;
        const TDatumClass R = S[0];
        const QDate Start = DatumAusTag(R.Datum);
        const QDate Ende = DatumAusTag(std::min(S.EndeDatum, KalMaxDatum));
        QString Zeile = QStringLiteral("REM ");
        const int Tage = IntervallTage(S.AnzeigenTyp);
        const int Monatsschritt = IntervallMonate(S.AnzeigenTyp);
        if (S.AnzeigenTyp == atEinmalig) {
            Zeile += Tag(Start);
        } else if (Tage > 0) {
            // A step of 7 from 6.1.2021 gives "6 Jan 2021 *7 UNTIL 31 Dec 2100".
            Zeile += QStringLiteral("%1 *%2 UNTIL %3").arg(Tag(Start)).arg(Tage).arg(Tag(Ende));
        } else if (Monatsschritt == 12) {
            // The date pattern leaves out the year so that it recurs, and FROM supplies the start,
            // as in "12 May FROM 12 May 2021".
            Zeile += QStringLiteral("%1 %2 FROM %3 UNTIL %4")
                         .arg(Start.day())
                         .arg(QLatin1String(Monate[Start.month() - 1]), Tag(Start), Tag(Ende));
        } else {
            Zeile +=
                QStringLiteral("%1 FROM %2 UNTIL %3").arg(Start.day()).arg(Tag(Start), Tag(Ende));
        }
        // Both parts are padded to two digits: minute 545 of the day gives 09:05.
        if (!R.GanzerTagS)
            Zeile += QStringLiteral(" AT %1:%2")
                         .arg(R.VonZeit.Minute() / 60, 2, 10, QLatin1Char('0'))
                         .arg(R.VonZeit.Minute() % 60, 2, 10, QLatin1Char('0'));
        Aus << Zeile << " MSG " << S.Kurztext << '\n';
    }
    // The stream buffers its output, so a write error such as a full disk may show only after the
    // flush.
    Aus.flush();
    return Aus.status() == QTextStream::Ok && Datei.error() == QFile::NoError;
}
