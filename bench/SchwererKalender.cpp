/*
 * Builds the heavy calendar in four groups, daily, weekly, yearly and one-time, from a single
 * seeded generator, and saves it on request. A series gets its texts first, then its time and its
 * records, and goes into the collection with its occurrences already stored. All draws come from
 * one sequence, so an extra, missing or reordered draw changes what is generated after it. Ids run
 * on across the four groups.
 */
#include "SchwererKalender.h"

#include "Serienbau.h"
#include "Zufall.h"

#include <QDate>
#include <QStringList>
#include <iterator>

namespace {

const char16_t *const Taeglich[] = {
    u"Medikamente nehmen", u"Blutdruck messen", u"Spaziergang mit Bello", u"Tagesplanung",
    u"Zeitung hören",      u"Gymnastik",        u"Blumen gießen",         u"Augentropfen",
    u"Mittagessen",        u"Post durchsehen",  u"Nachrichten",           u"Übungen Physio",
};

const char16_t *const Woechentlich[] = {
    u"Chorprobe",
    u"Physiotherapie",
    u"Einkauf Wochenmarkt",
    u"Mülltonne hinausstellen",
    u"Schwimmen im Hallenbad",
    u"Stammtisch",
    u"Treffen Blinden- und Sehbehindertenverband",
    u"Computerkurs Screenreader",
    u"Besprechung Team",
    u"Kegeln",
    u"Hörbuchabend",
    u"Anruf bei Mama",
    u"Putzhilfe kommt",
    u"Orientierungs- und Mobilitätstraining",
    u"Yoga",
    u"Gitarrenstunde",
};

const char16_t *const Vornamen[] = {
    u"Anna",  u"Jürgen",    u"Sophie",  u"Maximilian", u"Günther", u"Elisabeth", u"Lukas",
    u"Marie", u"Sebastian", u"Jörg",    u"Katharina",  u"Felix",   u"Brigitte",  u"Ömer",
    u"Lea",   u"Franz",     u"Theresa", u"Wolfgang",   u"Renée",   u"Stefan",
};

const char16_t *const Nachnamen[] = {
    u"Müller",  u"Huber",  u"Gruber",  u"Wagner",  u"Pichler", u"Steiner",      u"Moser",
    u"Mayer",   u"Hofer",  u"Bauer",   u"Leitner", u"Berger",  u"Fuchs",        u"Eder",
    u"Fischer", u"Schmid", u"Winkler", u"Weber",   u"Schwarz", u"Maier-Köhler", u"Strauß",
};

// Position matters here: the first entry gets the year counter and the last one becomes
// ttFeiertag, so new texts belong in between.
const char16_t *const Jaehrlich[] = {
    u"Geburtstag", u"Hochzeitstag", u"Namenstag", u"Todestag", u"Jahrestag", u"Gedenktag",
};

const char16_t *const Einmalig[] = {
    u"Arzttermin bei Dr.", u"Reise nach",        u"Konzert mit",  u"Besuch von",
    u"Steuerberater",      u"Zahnarzt",          u"Führerschein", u"Theater",
    u"Flug nach",          u"Abholung Hörgerät", u"Vortrag über", u"Werkstatt",
};

const char16_t *const Orte[] = {
    u"Wien",       u"Graz",    u"Linz",    u"Salzburg", u"Innsbruck",
    u"Klagenfurt", u"Villach", u"Wels",    u"Bregenz",  u"St. Pölten",
    u"Dornbirn",   u"Zürich",  u"München", u"Triest",   u"Ljubljana",
};

const char16_t *const Woerter[] = {
    u"bitte",
    u"nicht",
    u"vergessen",
    u"Termin",
    u"Unterlagen",
    u"mitnehmen",
    u"Ausweis",
    u"Karte",
    u"Straße",
    u"Haltestelle",
    u"Stiege",
    u"Tür",
    u"Stock",
    u"läuten",
    u"anrufen",
    u"vorher",
    u"Rückfrage",
    u"Telefonnummer",
    u"Größe",
    u"Geschenk",
    u"Blumen",
    u"Kuchen",
    u"früh",
    u"spät",
    u"Bus",
    u"Straßenbahn",
    u"Taxi",
    u"Begleitung",
    u"Führhund",
    u"Brille",
    u"Befund",
    u"Überweisung",
    u"Rezept",
    u"Apotheke",
    u"Öffnungszeiten",
    u"Treffpunkt",
    u"Eingang",
    u"links",
    u"rechts",
    u"geradeaus",
    u"ungefähr",
    u"Minuten",
    u"der",
    u"die",
    u"das",
    u"und",
    u"mit",
    u"für",
    u"am",
    u"im",
    u"zum",
    u"beim",
    u"ab",
    u"bis",
};

// A long text of about ALaenge characters, words and now and then a line break.
QString Fliesstext(TZufall &Z, int ALaenge) {
    QString T;
    // The margin covers the overshoot: the loop stops at the first word that reaches ALaenge, and
    // with a separator of up to 3 and a word of up to 14 characters the text ends at most 16 over.
    T.reserve(ALaenge + 20);
    int Zeile = 0;
    while (T.size() < ALaenge) {
        if (!T.isEmpty()) {
            // The chance is drawn only past 60 characters; from there each further word has a 30 %
            // chance of starting a new line.
            if (Zeile > 60 && Z.Prozent(30)) {
                T += QLatin1String(".\r\n");
                Zeile = 0;
            } else {
                T += QLatin1Char(' ');
            }
        }
        const QString W = Z.Aus(Woerter);
        T += W;
        Zeile += int(W.size()) + 1;
    }
    return T;
}

// Empty for a third of the series, mostly a line or two, sometimes a long note.
QString Langtext(TZufall &Z) {
    // 0 to 34 gives no text, 35 to 74 about 15 to 150 characters, 75 to 94 up to 600 and 95 to 99
    // up to 2,500.
    const int Art = Z.Bis(100);
    if (Art < 35)
        return QString();
    if (Art < 75)
        return Fliesstext(Z, Z.Zwischen(15, 150));
    if (Art < 95)
        return Fliesstext(Z, Z.Zwischen(150, 600));
    return Fliesstext(Z, Z.Zwischen(600, 2500));
}

QString Person(TZufall &Z) {
    // Drawn in its own statement, because the operands of + may be evaluated in either order and
    // both names come from one sequence.
    const QString Vorname = Z.Aus(Vornamen);
    return Vorname + QLatin1Char(' ') + Z.Aus(Nachnamen);
}

// How the records of a series are timed.
struct TZeitArt {
    TDateTime VonZeit = 0;
    bool GanzerTagS = false;
};

// Most series have a time (quarter hours in the day), some the whole day, a few neither.
TZeitArt ZufallsZeit(TZufall &Z, int AProzentGanzerTag) {
    TZeitArt A;
    // With AProzentGanzerTag at 25, 0 to 24 means the whole day, 25 to 91 a time and 92 to 99
    // neither; at 80 only 80 to 91 are left for a time.
    const int Art = Z.Bis(100);
    if (Art < AProzentGanzerTag)
        A.GanzerTagS = true;
    else if (Art < 92) {
        // The hour is drawn before the call, since the order of arguments is unspecified. Minutes
        // run from 0 to 55 in steps of five, so the latest time is 21:55.
        const int Stunde = Z.Zwischen(6, 21);
        A.VonZeit = KodiereZeit(Stunde, 5 * Z.Bis(12));
    }
    return A;
}

TDatenClass NeueSerie(TZufall &Z, TAnzeigenTyp AAnzeigenTyp, int AId, const QString &AKurztext) {
    TDatenClass S = BenchSerie(AAnzeigenTyp, AId, AKurztext, Langtext(Z));
    if (Z.Prozent(5)) {
        S.Sounddatei = QStringLiteral("Sounddateien/Wolf.wav");
        S.SounddateiS = true;
    }
    return S;
}

TDatumClass Satz(int ATag, const TZeitArt &AZeit, bool ALoeschenS) {
    return EintagesSatz(ATag, AZeit.VonZeit, AZeit.GanzerTagS, ALoeschenS);
}

// Records every ASchritt days from AStart to the end of the calendar; with AAusnahmenS one
// occurrence in forty is deactivated.
void Serienreihe(TZufall &Z, TDatenClass &S, int AStart, int ASchritt, const TZeitArt &AZeit,
                 bool AAusnahmenS) {
    // Drawn once, so all records of the series agree; the exceptions below are drawn per record.
    const bool LoeschenS = Z.Prozent(20);
    const int Ende = int(KalMaxDatum);
    // Reserves the exact count: a span of 22 days at a step of 7 holds 22 / 7 + 1 = 4 records, on
    // days 0, 7, 14 and 21. ASchritt must be above zero.
    S.DatumListe.reserve((Ende - AStart) / ASchritt + 1);
    for (int T = AStart; T <= Ende; T += ASchritt) {
        TDatumClass R = Satz(T, AZeit, LoeschenS);
        if (AAusnahmenS && Z.Bis(40) == 0)
            R.AktivTyp = avDeaktiv;
        S.Add(R);
    }
}

} // namespace

void ErzeugeSchwerenKalender(TDaten &ADaten, const TSchwererKalenderUmfang &AUmfang) {
    ADaten.Clear();
    TZufall Z(20240101);
    int Id = 0;

    const int Jahr2000 = int(TagAusDatum(QDate(2000, 1, 1)));
    for (int i = 0; i < AUmfang.Taeglich; ++i) {
        TDatenClass S = NeueSerie(Z, at1Tag, Id++, Z.Aus(Taeglich));
        const TZeitArt Zeit = ZufallsZeit(Z, 25);
        // Every third series has exceptions, 7 of the default 20.
        Serienreihe(Z, S, Jahr2000, 1, Zeit, i % 3 == 0);
        ADaten.Add(S);
    }

    const int Jahr2020 = int(TagAusDatum(QDate(2020, 1, 1)));
    for (int i = 0; i < AUmfang.Woechentlich; ++i) {
        QString Kurz = Z.Aus(Woechentlich);
        if (Z.Prozent(40))
            Kurz += QLatin1Char(' ') + Z.Aus(Orte);
        TDatenClass S = NeueSerie(Z, at1Woche, Id++, Kurz);
        // Spreads the starts over the 366 days of 2020: of 500 series, number 250 starts on day
        // 183 and number 499 on day 365, counted from 0. The 64-bit product keeps a large count
        // from overflowing.
        const int Start = Jahr2020 + int(qint64(i) * 366 / AUmfang.Woechentlich);
        const TZeitArt Zeit = ZufallsZeit(Z, 15);
        Serienreihe(Z, S, Start, 7, Zeit, Z.Prozent(50));
        ADaten.Add(S);
    }

    for (int i = 0; i < AUmfang.Jaehrlich; ++i) {
        const int Art = Z.Bis(int(std::size(Jaehrlich)));
        const QString Kurz = QString::fromUtf16(Jaehrlich[Art]) + QLatin1Char(' ') + Person(Z);
        TDatenClass S = NeueSerie(Z, at1Jahr, Id++, Kurz);
        const int Jahr = Z.Zwischen(1990, 2020);
        const int Monat = Z.Zwischen(1, 12);
        // Days stop at 28, so the date exists in each month and addYears never has to move a 29
        // February.
        const QDate Beginn(Jahr, Monat, Z.Zwischen(1, 28));
        if (Art == 0) { // birthdays count the years
            S.CounterS = true;
            // Lies 1 to 80 years before the first occurrence: a series from 2005 with a draw of 40
            // counts from 1965.
            S.CounterStart = Jahr - Z.Zwischen(1, 80);
        }
        if (Art == int(std::size(Jaehrlich)) - 1)
            S.TagTyp = ttFeiertag;
        const TZeitArt Zeit = ZufallsZeit(Z, 80);
        const bool LoeschenS = Z.Prozent(10);
        // The end of the calendar ends the loop: a start in 2020 gives k = 0 to 80, so 81 records.
        for (int k = 0;; ++k) {
            const int T = int(TagAusDatum(Beginn.addYears(k)));
            if (T > int(KalMaxDatum))
                break;
            S.Add(Satz(T, Zeit, LoeschenS));
        }
        ADaten.Add(S);
    }

    const int Jahr2015 = int(TagAusDatum(QDate(2015, 1, 1)));
    const int Jahr2035 = int(TagAusDatum(QDate(2035, 12, 31)));
    for (int i = 0; i < AUmfang.Einmalig; ++i) {
        const bool UrlaubS = Z.Prozent(8);
        QString Kurz;
        if (UrlaubS) {
            Kurz = QStringLiteral("Urlaub ") + Z.Aus(Orte);
        } else {
            Kurz = Z.Aus(Einmalig) + QLatin1Char(' ');
            Kurz += Z.Prozent(50) ? Z.Aus(Nachnamen) : Z.Aus(Orte);
        }
        TDatenClass S = NeueSerie(Z, atEinmalig, Id++, Kurz);
        if (UrlaubS)
            S.TagTyp = ttUrlaub;
        // Urlaub entries take the whole day without drawing a time from Z.
        const TZeitArt Zeit = UrlaubS ? TZeitArt{0, true} : ZufallsZeit(Z, 10);
        const int Tag = Z.Zwischen(Jahr2015, Jahr2035);
        S.Add(Satz(Tag, Zeit, Z.Prozent(30)));
        ADaten.Add(S);
    }
}

qint64 AnzahlDatensaetze(const TDaten &ADaten) {
    // Deactivated occurrences count too, since they stay in the lists.
    qint64 N = 0;
    for (int i = 0; i < ADaten.Count(); ++i)
        N += ADaten[i]->Count();
    return N;
}

bool SchreibeSchwerenKalender(const QString &AFilename, const TSchwererKalenderUmfang &AUmfang) {
    TDaten Daten;
    ErzeugeSchwerenKalender(Daten, AUmfang);
    return Daten.SaveToFile(AFilename);
}
