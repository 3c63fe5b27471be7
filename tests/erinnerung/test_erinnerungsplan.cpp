/*
 * Tests the planning of reminders on fixed calendars and fixed points in time, so no test waits
 * for a clock. Short series descriptions are built into a calendar, the planner gets it with the
 * settings, the state of earlier reminders and a "now", and the plan is folded into one line of
 * text to compare with the expected one. One table covers single planning calls. The tests after
 * it carry a state through several calls, where a plan must be noted in the state before the next
 * "now" is planned, or the same occurrence would come up again.
 */
#include "common/Bausteine.h"
#include "data/Wiederholung.h"
#include "erinnerung/Erinnerungsplan.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

// Texts in failure messages as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &S, std::ostream *O) {
    *O << '"' << S.toStdString() << '"';
}
// The next overload stands outside Qt's namespace because gtest finds PrintTo by
// argument-dependent lookup, that is, in the namespace of the type being printed.
QT_END_NAMESPACE
void PrintTo(const TErinnerungsSchluessel &K, std::ostream *O) {
    *O << '{' << K.Id << ',' << K.Tag << ',' << K.Minute << '}';
}

namespace {

// Handed to the conversions and the planner alike, so input and expected texts mean the same local
// time. Its changes on 31.03.2024 and 27.10.2024 are what the daylight saving cases rely on.
const QTimeZone Wien("Europe/Vienna");

// "05.03.2024 10:00" in Vienna as milliseconds.
qint64 Ms(const char *AText) {
    // The layout is fixed: ten characters of date, one separator, then the time. "05.03.2024
    // 10:00" splits into "05.03.2024" and "10:00".
    const QString S = QString::fromLatin1(AText);
    TDateTime Tag = 0, Zeit = 0;
    // EXPECT and not ASSERT, since ASSERT leaves with a plain return and does not compile in a
    // function with a result. A mistyped text therefore marks the test as failed but the function
    // still returns a value.
    EXPECT_TRUE(DatumAusText(S.left(10), Tag) && ZeitAusText(S.mid(11), Zeit)) << AText;
    return OrtszeitMs(GanzerTag(Tag), MinuteDesTages(Zeit), Wien);
}

// A time as the table writes it: local time in Vienna and its offset ("31.03.2024 01:45+01").
QString Zeit(qint64 AMs) {
    // The offset is needed because 02:00 to 02:59 occurs twice on 27.10.2024: "02:15+02" and
    // "02:15+01" are an hour apart. It is written in whole hours with a fixed plus sign, which
    // suits Vienna: 7200 s / 3600 gives "+02".
    const QDateTime D = QDateTime::fromMSecsSinceEpoch(AMs, Wien);
    return D.toString(QStringLiteral("dd.MM.yyyy hh:mm")) +
           QStringLiteral("+%1").arg(D.offsetFromUtc() / 3600, 2, 10, QLatin1Char('0'));
}

// A series: first day, time ("" for the whole day), days per occurrence, interval, kind.
struct TSerienAngabe {
    // The table fills these fields by position, so their order matters and a new field belongs at
    // the end with a default. Aendern changes the finished series; left empty, the series stays as
    // generated.
    int Id;
    const char *Text;
    const char *Tag;
    const char *Zeit = "";
    int Tage = 1;
    TAnzeigenTyp Intervall = atEinmalig;
    TTagTyp Typ = ttTermin;
    std::function<void(TDatenClass &)> Aendern = {};
};

// Turns a description into a full series with its occurrences. The order counts: interval and kind
// are set before the occurrences are generated, and Aendern runs last.
TDatenClass Bauen(const TSerienAngabe &A) {
    TDateTime Von = 0, Uhrzeit = 0;
    EXPECT_TRUE(DatumAusText(QString::fromLatin1(A.Tag), Von));
    // An empty time makes a whole-day entry, and Uhrzeit then stays 0.
    const bool GanzS = !*A.Zeit;
    if (!GanzS) {
        EXPECT_TRUE(ZeitAusText(QString::fromLatin1(A.Zeit), Uhrzeit));
    }
    // The last day is inclusive, hence the -1: three days from 05.03. end on 07.03., and one day
    // ends on the day it began.
    TDatenClass S = Serie(QString::fromLatin1(A.Text),
                          {Rec(Von, Von, Von + A.Tage - 1, Uhrzeit, avAktiv, GanzS)}, A.Id);
    S.AnzeigenTyp = A.Intervall;
    S.TagTyp = A.Typ;
    // The list above holds the first occurrence only. Later ones, such as 12.03. of a weekly
    // series from 05.03., have to exist before Aendern can look for them.
    SerieErzeugen(S);
    if (A.Aendern)
        A.Aendern(S);
    return S;
}

// Adds the series in the order given; an empty list gives an empty calendar.
TDaten Kalender(const QList<TSerienAngabe> &ASerien) {
    TDaten D;
    for (const TSerienAngabe &A : ASerien)
        D.Add(Bauen(A));
    return D;
}

// The plan in one line: "jetzt: TEXT@DUE, ...; verpasst: ...; next: DUE".
QString Kurz(const TErinnerungsPlan &P) {
    // Cuts the bare name out of the line of a reminder. "Di 05.03.2024 19:00h: Chor | (T1W+) |
    // ..." loses everything from the first " | " on, then everything up to the first ": ". The
    // colon in "19:00h" does no harm because no space follows it. The order of the list is kept,
    // so comparing the text also checks the sorting.
    auto Liste = [](const QList<TErinnerung> &L) {
        QStringList T;
        for (const TErinnerung &E : L)
            T.append(E.Text.section(QStringLiteral(" | "), 0, 0).section(QStringLiteral(": "), 1) +
                     QLatin1Char('@') + Zeit(E.Faellig));
        return T.join(QStringLiteral(", "));
    };
    // A negative Naechste means that nothing more is due and is written as "-".
    return QStringLiteral("jetzt: ") + Liste(P.Jetzt) + QStringLiteral("; verpasst: ") +
           Liste(P.Verpasst) + QStringLiteral("; next: ") +
           (P.Naechste < 0 ? QStringLiteral("-") : Zeit(P.Naechste));
}

// Moves the occurrence on day ATag of a series to another time.
std::function<void(TDatenClass &)> Verschieben(const char *ATag, const char *AZeit) {
    // Captures the two pointers, not the texts, so the arguments must outlive the returned
    // function; string literals do. Only the start time changes, the day stays, and a day that
    // matches no occurrence leaves the series as it was.
    return [=](TDatenClass &S) {
        TDateTime Tag = 0, Uhr = 0;
        DatumAusText(QString::fromLatin1(ATag), Tag);
        ZeitAusText(QString::fromLatin1(AZeit), Uhr);
        for (qsizetype i = 0; i < S.DatumListe.size(); ++i)
            if (S.DatumListe[i].Datum == Tag)
                S.DatumListe[i].VonZeit = Uhr;
    };
}
std::function<void(TDatenClass &)> Deaktivieren(const char *ATag) {
    return [=](TDatenClass &S) {
        TDateTime Tag = 0;
        DatumAusText(QString::fromLatin1(ATag), Tag);
        for (qsizetype i = 0; i < S.DatumListe.size(); ++i)
            if (S.DatumListe[i].Datum == Tag)
                S.DatumListe[i].AktivTyp = avDeaktiv;
    };
}
std::function<void(TDatenClass &)> Ende(const char *ATag) {
    return [=](TDatenClass &S) { DatumAusText(QString::fromLatin1(ATag), S.EndeDatum); };
}

// One planning call: calendar, state, settings and "now" go in, and Erwartet is the plan in the
// form Kurz writes. The optional fields are given by position too, so a case that needs Erinnert
// but default settings writes {} for Werte.
struct TFall {
    const char *Name;
    QList<TSerienAngabe> Serien;
    const char *Jetzt;
    const char *Erwartet;
    const char *Bis = nullptr; // reminded up to (none: the first run)
    TErinnerungsWerte Werte = {};
    QList<TErinnerungsSchluessel> Erinnert = {};
};

// This and the next two change one field and leave the rest at the defaults. The table shows the
// default lead to be 15 minutes (10:00 is due at 09:45) and whole days to be due at 08:00.
TErinnerungsWerte Vorlauf(int AMinuten) {
    TErinnerungsWerte W;
    W.Vorlauf = AMinuten;
    return W;
}
TErinnerungsWerte OhneGanztag() {
    TErinnerungsWerte W;
    W.GanztagS = false;
    return W;
}
TErinnerungsWerte Aus() {
    TErinnerungsWerte W;
    W.AnS = false;
    return W;
}

// Day number as the key of a reminder holds it. The key's minute is the start of the occurrence,
// not the due time: 19:00 gives 19 * 60 = 1140, although the reminder comes at 18:45.
qint32 TagNr(const char *ATag) {
    TDateTime Tag = 0;
    DatumAusText(QString::fromLatin1(ATag), Tag);
    return GanzerTag(Tag);
}

// Each case starts from a fresh state, so cases don't affect each other and can be added or moved
// freely.
TEST(Erinnerungsplan, Table) {
    // Two rules explain many results. A due occurrence that has not begun goes to "jetzt" unless
    // its key was reminded, even if its due time lies before Bis: 10:05 is due at 09:50 and still
    // comes with Bis 09:58. One that has begun is missed only if it fell due after Bis. The lead
    // is subtracted in real time: on 31.03.2024, 03:30+02 less 60 minutes is 01:30+01, and the
    // skipped 02:30 counts as 03:30+02, so it is due at 03:15+02.
    const QList<TFall> Faelle = {
        {"before the lead time: sleeps until it",
         {{1, "Zahnarzt", "05.03.2024", "10:00"}},
         "05.03.2024 09:44",
         "jetzt: ; verpasst: ; next: 05.03.2024 09:45+01",
         "05.03.2024 09:00"},
        {"at the lead time",
         {{1, "Zahnarzt", "05.03.2024", "10:00"}},
         "05.03.2024 09:45",
         "jetzt: Zahnarzt@05.03.2024 09:45+01; verpasst: ; next: -",
         "05.03.2024 09:40"},
        {"lead 0",
         {{1, "Zahnarzt", "05.03.2024", "10:00"}},
         "05.03.2024 09:00",
         "jetzt: ; verpasst: ; next: 05.03.2024 10:00+01",
         "05.03.2024 09:00",
         Vorlauf(0)},
        {"lead 1440: a day before",
         {{1, "Zahnarzt", "05.03.2024", "10:00"}},
         "01.03.2024 09:00",
         "jetzt: ; verpasst: ; next: 04.03.2024 10:00+01",
         "01.03.2024 09:00",
         Vorlauf(1440)},
        {"lead beyond 1440 is 1440",
         {{1, "Zahnarzt", "05.03.2024", "10:00"}},
         "01.03.2024 09:00",
         "jetzt: ; verpasst: ; next: 04.03.2024 10:00+01",
         "01.03.2024 09:00",
         Vorlauf(99999)},
        {"reminders off",
         {{1, "Zahnarzt", "05.03.2024", "10:00"}},
         "05.03.2024 09:50",
         "jetzt: ; verpasst: ; next: -",
         "05.03.2024 09:00",
         Aus()},
        {"whole day at 08:00",
         {{1, "Geburtstag", "05.03.2024"}},
         "04.03.2024 20:00",
         "jetzt: ; verpasst: ; next: 05.03.2024 08:00+01",
         "04.03.2024 20:00"},
        {"whole day switched off",
         {{1, "Geburtstag", "05.03.2024"}},
         "04.03.2024 20:00",
         "jetzt: ; verpasst: ; next: -",
         "04.03.2024 20:00",
         OhneGanztag()},
        {"holidays and vacation days never remind",
         {{1, "Ostern", "05.03.2024", "", 1, atEinmalig, ttFeiertag},
          {2, "Urlaub", "05.03.2024", "", 3, atEinmalig, ttUrlaub},
          {3, "Kurs", "06.03.2024", "09:00", 1, atEinmalig, ttUrlaub}},
         "05.03.2024 07:00",
         "jetzt: ; verpasst: ; next: -",
         "05.03.2024 07:00"},
        {"a span reminds on its first day only",
         {{1, "Reise", "05.03.2024", "", 3, at1Woche}},
         "05.03.2024 08:00",
         "jetzt: Reise@05.03.2024 08:00+01; verpasst: ; next: 12.03.2024 08:00+01",
         "05.03.2024 07:00",
         {},
         {}},
        {"after the first day of a span: the next span",
         {{1, "Reise", "05.03.2024", "", 3, at1Woche}},
         "06.03.2024 07:00",
         "jetzt: ; verpasst: ; next: 12.03.2024 08:00+01",
         "06.03.2024 07:00"},
        {"a deactivated occurrence is skipped",
         {{1, "Chor", "05.03.2024", "19:00", 1, at1Woche, ttTermin, Deaktivieren("12.03.2024")}},
         "06.03.2024 07:00",
         "jetzt: ; verpasst: ; next: 19.03.2024 18:45+01",
         "06.03.2024 07:00"},
        {"a moved occurrence reminds at its new time, also when the old one was reminded",
         {{1, "Chor", "05.03.2024", "19:00", 1, at1Woche, ttTermin,
           Verschieben("12.03.2024", "20:30")}},
         "12.03.2024 18:50",
         "jetzt: ; verpasst: ; next: 12.03.2024 20:15+01",
         "12.03.2024 18:50",
         {},
         {{1, TagNr("12.03.2024"), 19 * 60}}},
        {"nothing after the end date",
         {{1, "Kur", "05.03.2024", "09:00", 1, at1Tag, ttTermin, Ende("06.03.2024")}},
         "06.03.2024 10:00",
         "jetzt: ; verpasst: ; next: -",
         "06.03.2024 10:00"},
        {"files loaded for display never remind",
         {},
         "05.03.2024 09:00",
         "jetzt: ; verpasst: ; next: -",
         "05.03.2024 09:00"},
        {"the clock jumps forward over due times: begun ones are missed, one still to begin is "
         "due",
         {{1, "Zahnarzt", "05.03.2024", "10:00"},
          {2, "Essen", "05.03.2024", "12:00"},
          {3, "Kino", "05.03.2024", "18:10"},
          {4, "Geburtstag", "05.03.2024"},
          {5, "Morgen", "06.03.2024", "09:00"}},
         "05.03.2024 18:00",
         "jetzt: Kino@05.03.2024 17:55+01; verpasst: Geburtstag@05.03.2024 08:00+01, "
         "Zahnarzt@05.03.2024 09:45+01, Essen@05.03.2024 11:45+01; next: 06.03.2024 08:45+01",
         "05.03.2024 07:00"},
        {"already reminded: not again",
         {{1, "Zahnarzt", "05.03.2024", "10:00"}},
         "05.03.2024 09:50",
         "jetzt: ; verpasst: ; next: -",
         "05.03.2024 09:45",
         {},
         {{1, TagNr("05.03.2024"), 10 * 60}}},
        {"the first run misses nothing of the past",
         {{1, "Zahnarzt", "05.03.2024", "10:00"},
          {2, "Geburtstag", "05.03.2024"},
          {3, "Kino", "05.03.2024", "18:10"}},
         "05.03.2024 18:00",
         "jetzt: Kino@05.03.2024 17:55+01; verpasst: ; next: -"},
        {"an appointment added within its lead time reminds at once",
         {{1, "Anruf", "05.03.2024", "10:05"}},
         "05.03.2024 10:00",
         "jetzt: Anruf@05.03.2024 09:50+01; verpasst: ; next: -",
         "05.03.2024 09:58"},
        {"missed ones are looked for a month back only",
         {{1, "Alt", "01.01.2024", "10:00"}, {2, "Neu", "10.02.2024", "10:00"}},
         "05.03.2024 09:00",
         "jetzt: ; verpasst: Neu@10.02.2024 09:45+01; next: -",
         "01.12.2023 09:00"},
        {"spring forward: the lead time is real time",
         {{1, "Früh", "31.03.2024", "03:00"},
          {2, "Lücke", "31.03.2024", "02:30"},
          {3, "Stunde", "31.03.2024", "03:30"}},
         "31.03.2024 00:00",
         "jetzt: ; verpasst: ; next: 31.03.2024 01:45+01",
         "31.03.2024 00:00"},
        {"spring forward: a time the clock skips is the hour after",
         {{2, "Lücke", "31.03.2024", "02:30"}},
         "31.03.2024 01:46",
         "jetzt: ; verpasst: ; next: 31.03.2024 03:15+02",
         "31.03.2024 01:46"},
        {"spring forward: an hour's lead over the change",
         {{3, "Stunde", "31.03.2024", "03:30"}},
         "31.03.2024 01:00",
         "jetzt: ; verpasst: ; next: 31.03.2024 01:30+01",
         "31.03.2024 01:00",
         Vorlauf(60)},
        {"fall back: a time the clock passes twice is the first",
         {{1, "Doppelt", "27.10.2024", "02:30"}},
         "27.10.2024 00:00",
         "jetzt: ; verpasst: ; next: 27.10.2024 02:15+02",
         "27.10.2024 00:00"},
        {"fall back: an hour's lead over the change",
         {{1, "Nachher", "27.10.2024", "03:00"}},
         "27.10.2024 00:00",
         "jetzt: ; verpasst: ; next: 27.10.2024 02:00+01",
         "27.10.2024 00:00",
         Vorlauf(60)},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        TDaten D = Kalender(F.Serien);
        // The start of the case name selects this branch, so keep it when renaming the case. The
        // table can't describe such a series, and without the branch the calendar would stay
        // empty.
        if (QByteArray(F.Name).startsWith("files loaded")) {
            TDatenClass S = Bauen({1, "Fremd", "05.03.2024", "10:00"});
            // This mark alone keeps the series out of the plan; otherwise the next due time would
            // be 05.03.2024 09:45+01.
            S.IdDatei = 3;
            D.Add(S);
        }
        TErinnerungsStand Stand;
        // Without Bis the state keeps its initial value, which the planner takes as a first run.
        if (F.Bis)
            Stand.Bis = Ms(F.Bis);
        Stand.Erinnert = F.Erinnert;
        EXPECT_EQ(Kurz(ErinnerungenPlanen(D, F.Werte, Stand, Ms(F.Jetzt), Wien)),
                  QString::fromUtf8(F.Erwartet));
    }
}

// Wakes at each due time as the background program does, the calendar changing in between.
TEST(Erinnerungsplan, CalendarChangesBetweenTwoDueTimes) {
    TDaten D =
        Kalender({{1, "Zahnarzt", "05.03.2024", "10:00"}, {2, "Essen", "05.03.2024", "12:00"}});
    TErinnerungsStand Stand;
    const TErinnerungsWerte W;
    TErinnerungsPlan P = ErinnerungenPlanen(D, W, Stand, Ms("05.03.2024 08:00"), Wien);
    ErinnerungenVermerken(Stand, P, Ms("05.03.2024 08:00"), Wien);
    // ASSERT, because the next step uses P.Naechste as its "now" and would make no sense with a
    // wrong one.
    ASSERT_EQ(Zeit(P.Naechste), QStringLiteral("05.03.2024 09:45+01"));

    P = ErinnerungenPlanen(D, W, Stand, P.Naechste, Wien);
    EXPECT_EQ(Kurz(P), QStringLiteral("jetzt: Zahnarzt@05.03.2024 09:45+01; verpasst: ; next: "
                                      "05.03.2024 11:45+01"));
    ErinnerungenVermerken(Stand, P, Ms("05.03.2024 09:45"), Wien);
    // The same time again (a second wake, a restart): nothing twice.
    EXPECT_EQ(Kurz(ErinnerungenPlanen(D, W, Stand, Ms("05.03.2024 09:45"), Wien)),
              QStringLiteral("jetzt: ; verpasst: ; next: 05.03.2024 11:45+01"));

    // Saved changes: lunch deleted, a call added at 11:00, the dentist moved to 10:30.
    D = Kalender({{1, "Zahnarzt", "05.03.2024", "10:30"}, {3, "Anruf", "05.03.2024", "11:00"}});
    // The dentist was already reminded for 10:00, but the start time is part of the key, so 10:30
    // counts as a new occurrence, due at 10:15. The deleted lunch leaves no trace.
    P = ErinnerungenPlanen(D, W, Stand, Ms("05.03.2024 09:50"), Wien);
    EXPECT_EQ(Kurz(P), QStringLiteral("jetzt: ; verpasst: ; next: 05.03.2024 10:15+01"));
    P = ErinnerungenPlanen(D, W, Stand, P.Naechste, Wien);
    EXPECT_EQ(Kurz(P), QStringLiteral("jetzt: Zahnarzt@05.03.2024 10:15+01; verpasst: ; next: "
                                      "05.03.2024 10:45+01"));
    // Once noted, the dentist comes up neither as due nor as missed at 10:45, though the
    // appointment began at 10:30.
    ErinnerungenVermerken(Stand, P, Ms("05.03.2024 10:15"), Wien);
    P = ErinnerungenPlanen(D, W, Stand, Ms("05.03.2024 10:45"), Wien);
    EXPECT_EQ(Kurz(P), QStringLiteral("jetzt: Anruf@05.03.2024 10:45+01; verpasst: ; next: -"));
}

TEST(Erinnerungsplan, LaterRemindsOnceAfterFiveMinutesAndNotForADeletedOccurrence) {
    const TDaten D = Kalender({{1, "Zahnarzt", "05.03.2024", "10:00"}});
    const TErinnerungsWerte W;
    TErinnerungsStand Stand;
    Stand.Bis = Ms("05.03.2024 09:00");
    TErinnerungsPlan P = ErinnerungenPlanen(D, W, Stand, Ms("05.03.2024 09:45"), Wien);
    // ASSERT, because P.Jetzt[0] is read below.
    ASSERT_EQ(P.Jetzt.size(), 1);
    ErinnerungenVermerken(Stand, P, Ms("05.03.2024 09:45"), Wien);
    // The five minutes count from the moment of postponing, not from the due time: 09:46 gives
    // 09:51.
    ErinnerungVerschieben(Stand, P.Jetzt[0].Schluessel, Ms("05.03.2024 09:46"));
    EXPECT_EQ(Kurz(ErinnerungenPlanen(D, W, Stand, Ms("05.03.2024 09:49"), Wien)),
              QStringLiteral("jetzt: ; verpasst: ; next: 05.03.2024 09:51+01"));
    // The postponed reminder carries its new time, 09:51, as its due time instead of the original
    // 09:45.
    P = ErinnerungenPlanen(D, W, Stand, Ms("05.03.2024 09:51"), Wien);
    EXPECT_EQ(Kurz(P), QStringLiteral("jetzt: Zahnarzt@05.03.2024 09:51+01; verpasst: ; next: -"));
    ErinnerungenVermerken(Stand, P, Ms("05.03.2024 09:51"), Wien);
    // Noting the plan uses up the postponement; a leftover entry would bring the reminder back at
    // 09:52.
    EXPECT_TRUE(Stand.Spaeter.isEmpty());
    EXPECT_EQ(Kurz(ErinnerungenPlanen(D, W, Stand, Ms("05.03.2024 09:52"), Wien)),
              QStringLiteral("jetzt: ; verpasst: ; next: -"));

    // Later again, then the occurrence is deleted: nothing comes.
    ErinnerungVerschieben(Stand, P.Jetzt[0].Schluessel, Ms("05.03.2024 09:52"));
    // Postponed at 09:52, it would be due exactly now. The empty calendar stands for the deletion
    // and shows that a postponed key counts only while its occurrence exists.
    EXPECT_EQ(Kurz(ErinnerungenPlanen(TDaten(), W, Stand, Ms("05.03.2024 09:57"), Wien)),
              QStringLiteral("jetzt: ; verpasst: ; next: -"));
}

TEST(Erinnerungsplan, ForgetsOnlyWhatCanNeverBeDueAgain) {
    const TDaten D = Kalender({{1, "Chor", "05.03.2024", "19:00", 1, at1Woche}});
    TErinnerungsStand Stand;
    // Goes through three weekly due times, noting each, so that old keys have a chance to be
    // dropped.
    for (const char *Jetzt : {"05.03.2024 18:45", "12.03.2024 18:45", "19.03.2024 18:45"}) {
        const TErinnerungsPlan P = ErinnerungenPlanen(D, {}, Stand, Ms(Jetzt), Wien);
        ASSERT_EQ(P.Jetzt.size(), 1) << Jetzt;
        ErinnerungenVermerken(Stand, P, Ms(Jetzt), Wien);
    }
    // The weeks before began more than two days before the last reminder.
    EXPECT_EQ(Stand.Erinnert, (QList<TErinnerungsSchluessel>{{1, TagNr("19.03.2024"), 19 * 60}}));
    // The last key has to stay: at 18:50 the 19:00 occurrence has not begun and would be due a
    // second time without it.
    EXPECT_EQ(Kurz(ErinnerungenPlanen(D, {}, Stand, Ms("19.03.2024 18:50"), Wien)),
              QStringLiteral("jetzt: ; verpasst: ; next: 26.03.2024 18:45+01"));
}

TEST(Erinnerungsplan, BetweenListsEveryDueTimeWithTheLineOfThatDay) {
    const TDaten D = Kalender({{1, "Chor", "05.03.2024", "19:00", 1, at1Woche},
                               {2, "Geburtstag", "07.03.2024"},
                               {3, "Ostern", "08.03.2024", "", 1, atEinmalig, ttFeiertag}});
    // The range starts exactly on a due time, which is included, and ends one minute before the
    // next "Chor" at 12.03. 18:45. The holiday is left out here as well.
    const QList<TErinnerung> L =
        ErinnerungenZwischen(D, {}, Ms("05.03.2024 18:45"), Ms("12.03.2024 18:44"), Wien);
    QStringList T;
    for (const TErinnerung &E : L)
        T.append(Zeit(E.Faellig) + QLatin1Char(' ') + E.Text);
    // Compares the full lines that Kurz shortens. "Von heute bis heute" shows that each line is
    // written as seen from the day of its occurrence, not from one common day.
    EXPECT_EQ(
        T, (QStringList{QStringLiteral("05.03.2024 18:45+01 Di 05.03.2024 19:00h: Chor | (T1W+) | "
                                       "Von heute bis heute"),
                        QStringLiteral("07.03.2024 08:00+01 Do 07.03.2024: Geburtstag | (T1E+) | "
                                       "Von heute bis heute")}));
}

TEST(Erinnerungsplan, MissedText) {
    // Only the texts are filled in, as the message is made from them: one heading, then the
    // entries in list order, separated by "; ".
    QList<TErinnerung> L(2);
    L[0].Text = QStringLiteral("Di 05.03.2024 10:00 Zahnarzt");
    L[1].Text = QStringLiteral("Di 05.03.2024 12:00 Essen");
    EXPECT_EQ(VerpasstText(L), QStringLiteral("Verpasste Erinnerungen: Di 05.03.2024 10:00 "
                                              "Zahnarzt; Di 05.03.2024 12:00 Essen"));
}

} // namespace
