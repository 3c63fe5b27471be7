// iCalendar import and export.
#include "ICalUhr.h"
#include "common/Bausteine.h"
#include "data/Uebernahme.h"
#include "data/Uhr.h"
#include "data/Wiederholung.h"
#include "ical/ICalZeilen.h"
#include "ical/ICalendar.h"

#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <random>

namespace {

using ICal = ICalUhr;

QByteArray Kal(const QByteArray &AEreignisse) {
    QByteArray T = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//DE\r\n" + AEreignisse +
                   "END:VCALENDAR\r\n";
    return T;
}

QByteArray Ev(const QByteArray &AZeilen) {
    return "BEGIN:VEVENT\r\nUID:x@test\r\nDTSTAMP:20240101T000000Z\r\n" + AZeilen +
           "END:VEVENT\r\n";
}

// Reads text that must be valid and returns its series.
std::vector<TDatenClass> Lies(const QByteArray &AText) {
    TICalLesen L = ICalAusText(AText, QStringLiteral("t.ics"));
    EXPECT_TRUE(L.Fehler.isEmpty()) << L.Fehler.toStdString();
    return L.Serien;
}

// The spans of a series as "dd.mm.yyyy[ hh:mm][-dd.mm.yyyy][ -]" (one per span, "-" when
// deactivated), the first N.
QStringList Spannen(const TDatenClass &S, int N = 1000) {
    QStringList L;
    for (const TDatumClass &R : S.DatumListe) {
        if (R.Datum.Tag() != R.VonDatum.Tag())
            continue;
        QString Z = DatumText(R.VonDatum);
        if (!R.GanzerTagS)
            Z += QLatin1Char(' ') + ZeitText(R.VonZeit);
        if (R.BisDatum.Tag() != R.VonDatum.Tag())
            Z += QLatin1Char('-') + DatumText(R.BisDatum);
        if (R.AktivTyp == avDeaktiv)
            Z += QStringLiteral(" -");
        L.append(Z);
        if (L.size() == N)
            break;
    }
    return L;
}

TDatenClass Erweitert(const QString &AKurz, TAnzeigenTyp A, TDatumClass AVorlage, int AId) {
    TDatenClass S = Serie(AKurz, {AVorlage}, AId);
    S.AnzeigenTyp = A;
    SerieErzeugen(S);
    return S;
}

TEST_F(ICal, RoundTripGivesTheSameSeries) {
    TDaten D;
    // Weekly, timed; one occurrence deleted, one deactivated.
    TDatenClass W =
        Erweitert(QStringLiteral("Chor"), at1Woche,
                  Rec(T(2025, 1, 6), T(2025, 1, 6), T(2025, 1, 6), KodiereZeit(19, 30)), 0);
    W.Delete(2);
    W.DatumListe[4].AktivTyp = avDeaktiv;
    W.Langtext = QStringLiteral("Probe im Pfarrsaal\r\nNoten mitnehmen: Fauré, Brahms");
    D.Add(W);
    // Every 3 months, three whole days.
    TDatenClass M =
        Erweitert(QStringLiteral("Messe"), at3Monat,
                  Rec(T(2025, 2, 10), T(2025, 2, 10), T(2025, 2, 12), 0, avAktiv, true), 1);
    D.Add(M);
    // Yearly holiday; a vacation span once.
    TDatenClass F =
        Erweitert(QStringLiteral("Staatsfeiertag"), at1Jahr,
                  Rec(T(2000, 5, 1), T(2000, 5, 1), T(2000, 5, 1), 0, avAktiv, true), 2);
    F.TagTyp = ttFeiertag;
    D.Add(F);
    TDatenClass U = Serie(QStringLiteral("Urlaub Kärnten"), {}, 3);
    for (int d = 0; d < 5; ++d)
        U.Add(Rec(T(2025, 7, 14) + d, T(2025, 7, 14), T(2025, 7, 18), 0, avAktiv, true));
    U.TagTyp = ttUrlaub;
    D.Add(U);
    // Daily with a calendar limit; once with two spans, one of them timed over two days.
    TDatenClass T1 =
        Erweitert(QStringLiteral("Tabletten"), at1Tag,
                  Rec(T(2025, 3, 1), T(2025, 3, 1), T(2025, 3, 1), KodiereZeit(8, 0)), 4);
    T1.EndeDatum = T(2025, 3, 20);
    D.Add(T1);
    TDatenClass E = Serie(QStringLiteral("Reise"), {}, 5);
    E.Add(Rec(T(2025, 4, 1), T(2025, 4, 1), T(2025, 4, 2), KodiereZeit(6, 15)));
    E.Add(Rec(T(2025, 4, 2), T(2025, 4, 1), T(2025, 4, 2), KodiereZeit(6, 15)));
    E.Add(Rec(T(2025, 9, 3), T(2025, 9, 3), T(2025, 9, 3), KodiereZeit(12, 0), avDeaktiv));
    D.Add(E);

    const QByteArray Text = ICalText(D);
    TDaten Neu;
    // Seven events (the two spans of "Reise" are two, with UIDs of the same series) make the
    // six series again.
    EXPECT_EQ(ICalUebernehmen(Neu, Lies(Text)), 6);
    ASSERT_EQ(Neu.Count(), D.Count());
    for (int i = 0; i < D.Count(); ++i) {
        const TDatenClass *Alt = D[i];
        const TDatenClass *Wieder = Neu.FindeIdentInfosDatenClass(Alt, true);
        ASSERT_TRUE(Wieder) << Alt->Kurztext.toStdString();
        EXPECT_EQ(Spannen(*Wieder), Spannen(*Alt)) << Alt->Kurztext.toStdString();
        if (Alt->EndeDatum < KalMaxDatum) {
            EXPECT_EQ(Wieder->MaxDatum(), Alt->MaxDatum());
        } else {
            EXPECT_TRUE(Wieder->IdentDatumListe(Alt)) << Alt->Kurztext.toStdString();
        }
    }
    // Exported again: the same text (stable UIDs).
    EXPECT_EQ(ICalText(D), Text);
    TDaten Z;
    ICalUebernehmen(Z, Lies(ICalText(Neu)));
    EXPECT_TRUE(Z.Ident(&Neu, true));
}

// One series as one calendar object: one UID throughout, read back as the same series.
TEST_F(ICal, SeriesAsOneObjectKeepsOneUidAndReadsBackTheSame) {
    std::vector<TDatenClass> Faelle;
    // Weekly with a deleted and a deactivated occurrence: the export's rule form.
    TDatenClass W =
        Erweitert(QStringLiteral("Chor"), at1Woche,
                  Rec(T(2025, 1, 6), T(2025, 1, 6), T(2025, 1, 6), KodiereZeit(19, 30)), 0);
    W.Delete(2);
    W.DatumListe[4].AktivTyp = avDeaktiv;
    Faelle.push_back(W);
    // Once, timed spans of different lengths, the last one deactivated.
    TDatenClass E = Serie(QStringLiteral("Reise"), {}, 5);
    E.Add(Rec(T(2025, 4, 1), T(2025, 4, 1), T(2025, 4, 2), KodiereZeit(6, 15)));
    E.Add(Rec(T(2025, 4, 2), T(2025, 4, 1), T(2025, 4, 2), KodiereZeit(6, 15)));
    E.Add(Rec(T(2025, 6, 3), T(2025, 6, 3), T(2025, 6, 3), KodiereZeit(9, 0)));
    E.Add(Rec(T(2025, 9, 3), T(2025, 9, 3), T(2025, 9, 3), KodiereZeit(12, 0), avDeaktiv));
    Faelle.push_back(E);
    // Once, whole days: a one-day span, a three-day span, a one-day span; the first
    // deactivated.
    TDatenClass U = Serie(QStringLiteral("Urlaub"), {}, 6);
    U.Add(Rec(T(2025, 7, 1), T(2025, 7, 1), T(2025, 7, 1), 0, avDeaktiv, true));
    for (int d = 0; d < 3; ++d)
        U.Add(Rec(T(2025, 7, 14) + d, T(2025, 7, 14), T(2025, 7, 16), 0, avAktiv, true));
    U.Add(Rec(T(2025, 8, 1), T(2025, 8, 1), T(2025, 8, 1), 0, avAktiv, true));
    U.TagTyp = ttUrlaub;
    Faelle.push_back(U);
    // A monthly series on the 31st (not expressible as a rule): its spans as one event.
    Faelle.push_back(Erweitert(QStringLiteral("Monatsende"), at1Monat,
                               Rec(T(2025, 1, 31), T(2025, 1, 31), T(2025, 1, 31)), 7));

    for (const TDatenClass &S : Faelle) {
        SCOPED_TRACE(S.Kurztext.toStdString());
        const QByteArray Text = ICalSerieText(S, QStringLiteral("abc-123@beispiel"));
        // Every component has the one UID.
        QStringList Uids;
        for (const QByteArray &Z : Text.split('\n'))
            if (Z.startsWith("UID"))
                Uids.append(QString::fromUtf8(Z.trimmed()));
        ASSERT_FALSE(Uids.isEmpty());
        EXPECT_EQ(Uids.count(QStringLiteral("UID:abc-123@beispiel")), Uids.size()) << Text.data();
        const std::vector<TDatenClass> Wieder = Lies(Text);
        ASSERT_EQ(Wieder.size(), 1u) << Text.data();
        EXPECT_EQ(Spannen(Wieder[0]), Spannen(S));
        EXPECT_EQ(Wieder[0].Kurztext, S.Kurztext);
        EXPECT_EQ(Wieder[0].TagTyp, S.TagTyp);
        if (S.AnzeigenTyp == at1Woche) {
            EXPECT_EQ(Wieder[0].AnzeigenTyp, at1Woche);
        }
    }
    // Another program's RDATE periods keep their own lengths.
    const std::vector<TDatenClass> P = Lies(
        Kal(Ev("SUMMARY:Kurs\r\nDTSTART:20250303T090000\r\nDTEND:20250303T100000\r\n"
               "RDATE;VALUE=PERIOD:20250310T090000/20250311T120000,20250317T090000/PT1H\r\n")));
    ASSERT_EQ(P.size(), 1u);
    EXPECT_EQ(Spannen(P[0]), (QStringList{QStringLiteral("03.03.2025 09:00"),
                                          QStringLiteral("10.03.2025 09:00-11.03.2025"),
                                          QStringLiteral("17.03.2025 09:00")}));
    // A series that shows nothing gives no object.
    EXPECT_TRUE(ICalSerieText(Serie(QStringLiteral("leer"), {}), QStringLiteral("u")).isEmpty());
}

TEST_F(ICal, ExportFormat) {
    TDaten D;
    TDatenClass S = Serie(QStringLiteral("Geburtstag Oma Müller"), {}, 7);
    S.Langtext = QString(200, QChar(0x00FC)); // 400 bytes of umlauts: folded lines
    S.Add(Rec(T(2025, 5, 3), T(2025, 5, 3), T(2025, 5, 3), 0, avAktiv, true));
    D.Add(S);
    TDatenClass M =
        Erweitert(QStringLiteral("Miete"), at1Monat,
                  Rec(T(2025, 1, 31), T(2025, 1, 31), T(2025, 1, 31), 0, avAktiv, true), 8);
    D.Add(M);
    D.Add(Serie(QStringLiteral("fremd"), {Tag(T(2025, 1, 1))}, 9, 1)); // a loaded file
    const QByteArray Text = ICalText(D);
    EXPECT_TRUE(Text.startsWith("BEGIN:VCALENDAR\r\n"));
    const QList<QByteArray> Zeilen = Text.split('\n');
    for (const QByteArray &Z : Zeilen) {
        if (Z.isEmpty())
            continue;
        EXPECT_TRUE(Z.endsWith('\r')) << Z.toStdString();
        EXPECT_LE(Z.size() - 1, 75) << Z.toStdString();
    }
    EXPECT_TRUE(Text.contains("DTSTART;VALUE=DATE:20250503\r\n"));
    EXPECT_TRUE(Text.contains("DTEND;VALUE=DATE:20250504\r\n"));
    EXPECT_TRUE(Text.contains("UID:kalvora-7-20250503@kalvora\r\n"));
    EXPECT_FALSE(Text.contains("fremd"));
    // Monthly from the 31st: the interval keeps the month's last day, and so does the rule.
    EXPECT_TRUE(Text.contains("DTSTART;VALUE=DATE:20250131\r\n"));
    EXPECT_TRUE(Text.contains("RRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\n"));
    EXPECT_FALSE(Text.contains("DTSTART;VALUE=DATE:20250228\r\n"));
    const std::vector<TDatenClass> L = Lies(Text);
    ASSERT_EQ(L.size(), 2u);
    EXPECT_EQ(L[0].Langtext, S.Langtext);
    EXPECT_EQ(L[0].Kurztext, S.Kurztext);
    EXPECT_EQ(L[1].AnzeigenTyp, at1Monat);
    EXPECT_TRUE(L[1].IdentDatumListe(&M));
}

struct TRegelFall {
    const char *Zeilen;
    TAnzeigenTyp Intervall;
    QStringList Erste;
};

TEST_F(ICal, RulesAndTheirIntervals) {
    const TRegelFall Faelle[] = {
        {"DTSTART;VALUE=DATE:20240105\r\nRRULE:FREQ=DAILY\r\n",
         at1Tag,
         {QStringLiteral("05.01.2024"), QStringLiteral("06.01.2024")}},
        {"DTSTART:20240105T100000\r\nRRULE:FREQ=WEEKLY\r\n",
         at1Woche,
         {QStringLiteral("05.01.2024 10:00"), QStringLiteral("12.01.2024 10:00")}},
        {"DTSTART:20240105T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=FR\r\n",
         at2Woche,
         {QStringLiteral("05.01.2024 10:00"), QStringLiteral("19.01.2024 10:00")}},
        {"DTSTART:20240105T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=3\r\n",
         at3Woche,
         {QStringLiteral("05.01.2024 10:00"), QStringLiteral("26.01.2024 10:00")}},
        {"DTSTART:20240105T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=4\r\n",
         at4Woche,
         {QStringLiteral("05.01.2024 10:00"), QStringLiteral("02.02.2024 10:00")}},
        {"DTSTART;VALUE=DATE:20240105\r\nRRULE:FREQ=MONTHLY\r\n",
         at1Monat,
         {QStringLiteral("05.01.2024"), QStringLiteral("05.02.2024")}},
        {"DTSTART;VALUE=DATE:20240105\r\nRRULE:FREQ=MONTHLY;INTERVAL=2\r\n",
         at2Monat,
         {QStringLiteral("05.01.2024"), QStringLiteral("05.03.2024")}},
        {"DTSTART;VALUE=DATE:20240105\r\nRRULE:FREQ=MONTHLY;INTERVAL=3\r\n",
         at3Monat,
         {QStringLiteral("05.01.2024"), QStringLiteral("05.04.2024")}},
        {"DTSTART;VALUE=DATE:20240105\r\nRRULE:FREQ=MONTHLY;INTERVAL=4\r\n",
         at4Monat,
         {QStringLiteral("05.01.2024"), QStringLiteral("05.05.2024")}},
        {"DTSTART;VALUE=DATE:20240105\r\nRRULE:FREQ=MONTHLY;INTERVAL=6\r\n",
         at6Monat,
         {QStringLiteral("05.01.2024"), QStringLiteral("05.07.2024")}},
        {"DTSTART;VALUE=DATE:20240105\r\nRRULE:FREQ=YEARLY\r\n",
         at1Jahr,
         {QStringLiteral("05.01.2024"), QStringLiteral("05.01.2025")}},
        // Rules no interval expresses: expanded into a one-time series.
        {"DTSTART:20240105T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,FR\r\n",
         atEinmalig,
         {QStringLiteral("05.01.2024 10:00"), QStringLiteral("08.01.2024 10:00"),
          QStringLiteral("12.01.2024 10:00")}},
        {"DTSTART;VALUE=DATE:20240126\r\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n",
         atEinmalig,
         {QStringLiteral("26.01.2024"), QStringLiteral("23.02.2024"),
          QStringLiteral("29.03.2024")}},
        {"DTSTART;VALUE=DATE:20240131\r\nRRULE:FREQ=MONTHLY\r\n",
         atEinmalig,
         {QStringLiteral("31.01.2024"), QStringLiteral("31.03.2024")}},
        {"DTSTART;VALUE=DATE:20240105\r\nRRULE:FREQ=MONTHLY;INTERVAL=5\r\n",
         atEinmalig,
         {QStringLiteral("05.01.2024"), QStringLiteral("05.06.2024")}},
        {"DTSTART:20240105T100000\r\nRRULE:FREQ=DAILY;INTERVAL=2;COUNT=3\r\n",
         atEinmalig,
         {QStringLiteral("05.01.2024 10:00"), QStringLiteral("07.01.2024 10:00"),
          QStringLiteral("09.01.2024 10:00")}},
        {"DTSTART:20240105T100000\r\nRRULE:FREQ=WEEKLY\r\nRDATE:20240110T100000\r\n",
         atEinmalig,
         {QStringLiteral("05.01.2024 10:00"), QStringLiteral("10.01.2024 10:00"),
          QStringLiteral("12.01.2024 10:00")}},
    };
    for (const TRegelFall &F : Faelle) {
        SCOPED_TRACE(F.Zeilen);
        const std::vector<TDatenClass> L = Lies(Kal(Ev(QByteArray("SUMMARY:R\r\n") + F.Zeilen)));
        ASSERT_EQ(L.size(), 1u);
        EXPECT_EQ(L[0].AnzeigenTyp, F.Intervall);
        EXPECT_EQ(Spannen(L[0], int(F.Erste.size())), F.Erste);
        if (F.Intervall != atEinmalig) {
            // Exactly what the entry editor's expansion gives.
            TDatenClass Soll = L[0];
            Soll.DatumListe.resize(1);
            SerieErzeugen(Soll);
            EXPECT_TRUE(Soll.IdentDatumListe(&L[0]));
        }
    }
    // An endless rule that no interval expresses runs until the end of 2100.
    const std::vector<TDatenClass> L = Lies(
        Kal(Ev("SUMMARY:R\r\nDTSTART;VALUE=DATE:20240126\r\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n")));
    EXPECT_EQ(Spannen(L[0]).last(), QStringLiteral("31.12.2100"));
    EXPECT_EQ(L[0].EndeDatum, KalMaxDatum);
}

TEST_F(ICal, CountUntilAndExdateSetTheLimitAndGaps) {
    // COUNT on an interval rule: the interval with the calendar limit on the last time.
    std::vector<TDatenClass> L = Lies(Kal(Ev("SUMMARY:Kurs\r\nDTSTART:20240108T180000\r\n"
                                             "RRULE:FREQ=WEEKLY;COUNT=4\r\n")));
    ASSERT_EQ(L.size(), 1u);
    EXPECT_EQ(L[0].AnzeigenTyp, at1Woche);
    EXPECT_EQ(L[0].EndeDatum, T(2024, 1, 29));
    EXPECT_EQ(L[0].MaxDatum(), T(2024, 1, 29));
    // UNTIL, and an EXDATE: the missing time is missing from the series.
    L = Lies(Kal(Ev("SUMMARY:Kurs\r\nDTSTART;VALUE=DATE:20240108\r\n"
                    "RRULE:FREQ=WEEKLY;UNTIL=20240205\r\nEXDATE;VALUE=DATE:20240122\r\n")));
    ASSERT_EQ(L.size(), 1u);
    EXPECT_EQ(L[0].AnzeigenTyp, at1Woche);
    EXPECT_EQ(L[0].EndeDatum, T(2024, 2, 5));
    EXPECT_EQ(Spannen(L[0], 5),
              (QStringList{QStringLiteral("08.01.2024"), QStringLiteral("15.01.2024"),
                           QStringLiteral("29.01.2024"), QStringLiteral("05.02.2024"),
                           QStringLiteral("12.02.2024")}));
    // A rule expanded: COUNT gives the limit as well.
    L = Lies(Kal(Ev("SUMMARY:Kurs\r\nDTSTART:20240108T180000\r\n"
                    "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=3\r\n")));
    EXPECT_EQ(L[0].AnzeigenTyp, atEinmalig);
    EXPECT_EQ(Spannen(L[0]),
              (QStringList{QStringLiteral("08.01.2024 18:00"), QStringLiteral("11.01.2024 18:00"),
                           QStringLiteral("15.01.2024 18:00")}));
    EXPECT_EQ(L[0].EndeDatum, T(2024, 1, 15));
}

// Spans longer than the interval overlap: their records interleave in the date list.
TEST_F(ICal, OverlappingSpansStayOneEventWithItsRule) {
    const auto ZahlDerEreignisse = [](const QByteArray &AText) {
        return AText.count("BEGIN:VEVENT");
    };
    // Two weeks every week, without an end: the last instances reach past 31.12.2100.
    std::vector<TDatenClass> L =
        Lies(Kal(Ev("SUMMARY:Urlaub\r\nDTSTART;VALUE=DATE:20240701\r\n"
                    "DTEND;VALUE=DATE:20240715\r\nRRULE:FREQ=WEEKLY\r\n")));
    ASSERT_EQ(L.size(), 1u);
    EXPECT_EQ(L[0].AnzeigenTyp, at1Woche);
    TDaten D;
    ICalUebernehmen(D, L);
    const QByteArray Text = ICalText(D);
    EXPECT_EQ(ZahlDerEreignisse(Text), 1);
    EXPECT_TRUE(Text.contains("RRULE:FREQ=WEEKLY\r\n")) << Text.left(600).constData();
    TDaten Wieder;
    ICalUebernehmen(Wieder, Lies(Text));
    ASSERT_EQ(Wieder.Count(), 1);
    EXPECT_TRUE(Wieder[0]->IdentDatumListe(D[0]));

    // Nine days every week, three times: the fourth instance would begin on 22.07., before
    // the third one ends; it is not shown, and export and import keep it so.
    L = Lies(Kal(Ev("SUMMARY:Kur\r\nDTSTART;VALUE=DATE:20240701\r\n"
                    "DTEND;VALUE=DATE:20240710\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n")));
    ASSERT_EQ(L.size(), 1u);
    EXPECT_EQ(L[0].EndeDatum, T(2024, 7, 23));
    QStringList Gezeigt;
    for (const TDatumClass &R : L[0].DatumListe)
        if (R.Datum <= L[0].EndeDatum && R.Datum.Tag() == R.VonDatum.Tag())
            Gezeigt.append(DatumText(R.VonDatum));
    EXPECT_EQ(Gezeigt, (QStringList{QStringLiteral("01.07.2024"), QStringLiteral("08.07.2024"),
                                    QStringLiteral("15.07.2024")}));
    EXPECT_EQ(L[0].MaxDatum(), T(2024, 7, 23));
    TDaten K;
    ICalUebernehmen(K, L);
    const QByteArray KText = ICalText(K);
    EXPECT_EQ(ZahlDerEreignisse(KText), 1);
    EXPECT_TRUE(KText.contains("RRULE:FREQ=WEEKLY;UNTIL=20240715\r\n"))
        << KText.left(600).constData();
    EXPECT_FALSE(KText.contains("EXDATE"));
    TDaten K2;
    ICalUebernehmen(K2, Lies(KText));
    ASSERT_EQ(K2.Count(), 1);
    EXPECT_EQ(K2[0]->EndeDatum, K[0]->EndeDatum);
    EXPECT_TRUE(K2[0]->IdentDatumListe(K[0]));
}

TEST_F(ICal, CancelledAndMovedInstances) {
    const QByteArray Text =
        Kal(Ev("SUMMARY:Team\r\nDTSTART:20240108T090000\r\nRRULE:FREQ=WEEKLY\r\n") +
            "BEGIN:VEVENT\r\nUID:x@test\r\nDTSTAMP:20240101T000000Z\r\nRECURRENCE-ID:"
            "20240115T090000\r\n"
            "DTSTART:20240115T090000\r\nSUMMARY:Team\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:x@test\r\nDTSTAMP:20240101T000000Z\r\nRECURRENCE-ID:"
            "20240122T090000\r\n"
            "DTSTART:20240123T140000\r\nSUMMARY:Team\r\nEND:VEVENT\r\n" +
            Ev("SUMMARY:Abgesagt\r\nDTSTART;VALUE=DATE:20240301\r\nSTATUS:CANCELLED\r\n"));
    const std::vector<TDatenClass> L = Lies(Text);
    ASSERT_EQ(L.size(), 3u);
    EXPECT_EQ(L[0].AnzeigenTyp, at1Woche);
    EXPECT_EQ(
        Spannen(L[0], 4),
        (QStringList{QStringLiteral("08.01.2024 09:00"), QStringLiteral("15.01.2024 09:00 -"),
                     QStringLiteral("29.01.2024 09:00"), QStringLiteral("05.02.2024 09:00")}));
    EXPECT_EQ(Spannen(L[1]), QStringList{QStringLiteral("23.01.2024 14:00")});
    EXPECT_EQ(Spannen(L[2]), QStringList{QStringLiteral("01.03.2024 -")});
}

TEST_F(ICal, TimeZonesBecomeLocalTime) {
    const QByteArray Text =
        Kal(Ev("SUMMARY:New York Winter\r\nDTSTART;TZID=America/New_York:20240115T090000\r\n") +
            Ev("SUMMARY:New York Maerz\r\nDTSTART;TZID=America/New_York:20240315T090000\r\n") +
            Ev("SUMMARY:UTC\r\nDTSTART:20240701T225000Z\r\nDTEND:20240701T235000Z\r\n") +
            Ev("SUMMARY:Tokio weekly\r\nDTSTART;TZID=Asia/Tokyo:20240325T100000\r\n"
               "RRULE:FREQ=WEEKLY;COUNT=2\r\n"));
    const std::vector<TDatenClass> L = Lies(Text);
    ASSERT_EQ(L.size(), 4u);
    EXPECT_EQ(Spannen(L[0]), QStringList{QStringLiteral("15.01.2024 15:00")});
    // New York is on summer time already, Vienna not yet.
    EXPECT_EQ(Spannen(L[1]), QStringList{QStringLiteral("15.03.2024 14:00")});
    // 22:50 UTC is 00:50 the next day in Vienna in summer.
    EXPECT_EQ(Spannen(L[2]), QStringList{QStringLiteral("02.07.2024 00:50")});
    // Vienna changes to summer time between the two, Tokyo does not: two times of day, so
    // no interval.
    EXPECT_EQ(L[3].AnzeigenTyp, atEinmalig);
    EXPECT_EQ(Spannen(L[3]), (QStringList{QStringLiteral("25.03.2024 02:00"),
                                          QStringLiteral("01.04.2024 03:00")}));
}

TEST_F(ICal, WholeDayEndIsExclusiveAndTimedSpansCountDays) {
    const std::vector<TDatenClass> L = Lies(
        Kal(Ev("SUMMARY:Urlaub\r\nCATEGORIES:URLAUB\r\nDTSTART;VALUE=DATE:20240301\r\n"
               "DTEND;VALUE=DATE:20240304\r\n") +
            Ev("SUMMARY:Ein Tag\r\nDTSTART;VALUE=DATE:20240310\r\nDTEND;VALUE=DATE:20240311\r\n") +
            Ev("SUMMARY:Nacht\r\nDTSTART:20240310T220000\r\nDTEND:20240311T060000\r\n") +
            Ev("SUMMARY:Bis Mitternacht\r\nDTSTART:20240310T200000\r\nDTEND:20240311T000000\r\n") +
            Ev("SUMMARY:Dauer\r\nDTSTART;VALUE=DATE:20240320\r\nDURATION:P2D\r\n")));
    ASSERT_EQ(L.size(), 5u);
    EXPECT_EQ(Spannen(L[0]), QStringList{QStringLiteral("01.03.2024-03.03.2024")});
    EXPECT_EQ(L[0].Count(), 3);
    EXPECT_EQ(L[0].TagTyp, ttUrlaub);
    EXPECT_TRUE(L[0][0].GanzerTagS);
    EXPECT_EQ(Spannen(L[1]), QStringList{QStringLiteral("10.03.2024")});
    EXPECT_EQ(Spannen(L[2]), QStringList{QStringLiteral("10.03.2024 22:00-11.03.2024")});
    EXPECT_EQ(Spannen(L[3]), QStringList{QStringLiteral("10.03.2024 20:00")});
    EXPECT_EQ(Spannen(L[4]), QStringList{QStringLiteral("20.03.2024-21.03.2024")});
}

TEST_F(ICal, TextsFoldedLinesAndUmlauts) {
    const std::vector<TDatenClass> L =
        Lies(Kal(Ev("SUMMARY:Jahresversammlung des Vereins der Freunde des Wiener \r\n"
                    " Männergesangs\r\n"
                    "DESCRIPTION:Erste Zeile\\nZweite Zeile mit Ümläuten\\, Komma\r\n"
                    "CATEGORIES:Feiertag,Privat\r\nDTSTART;VALUE=DATE:20240501\r\n")));
    ASSERT_EQ(L.size(), 1u);
    EXPECT_EQ(L[0].Kurztext, QStringLiteral("Jahresversammlung des Vereins der"));
    EXPECT_EQ(L[0].Langtext, QStringLiteral("Freunde des Wiener Männergesangs\r\nErste Zeile\r\n"
                                            "Zweite Zeile mit Ümläuten, Komma"));
    EXPECT_EQ(L[0].TagTyp, ttFeiertag);

    // Control characters the export leaves out are not kept on reading either: the texts read
    // back from an export are the ones read first.
    const std::vector<TDatenClass> S =
        Lies(Kal(Ev("SUMMARY:Feier\x0b\x0b\x08\x0b am See\r\n"
                    "DESCRIPTION:Eins\x0c\\nZwei\rDrei\r\nDTSTART;VALUE=DATE:20240501\r\n")));
    ASSERT_EQ(S.size(), 1u);
    EXPECT_EQ(S[0].Kurztext, QStringLiteral("Feier am See"));
    EXPECT_EQ(S[0].Langtext, QStringLiteral("Eins\r\nZweiDrei"));
    TDaten D;
    ICalUebernehmen(D, S);
    const std::vector<TDatenClass> Wieder = Lies(ICalText(D));
    ASSERT_EQ(Wieder.size(), 1u);
    EXPECT_EQ(Wieder[0].Kurztext, S[0].Kurztext);
    EXPECT_EQ(Wieder[0].Langtext, S[0].Langtext);
}

TEST_F(ICal, SecondImportAddsNoDuplicates) {
    const QByteArray Text =
        Kal(Ev("SUMMARY:Zahnarzt\r\nDTSTART:20240108T090000\r\n") +
            Ev("SUMMARY:Turnen\r\nDTSTART:20240108T170000\r\nRRULE:FREQ=WEEKLY\r\n") +
            Ev("SUMMARY:Ferien\r\nDTSTART;VALUE=DATE:20240701\r\nDTEND;VALUE=DATE:20240708\r\n"));
    TDaten D;
    D.Add(Serie(QStringLiteral("schon da"), {Tag(T(2024, 1, 1))}, 0));
    TTagClass Erste;
    EXPECT_EQ(ICalUebernehmen(D, Lies(Text), &Erste), 3);
    ASSERT_TRUE(Erste.DatenClass);
    EXPECT_EQ(Erste.DatenClass->Kurztext, QStringLiteral("Zahnarzt"));
    EXPECT_EQ((*Erste.DatenClass)[Erste.DatumNr].Datum, T(2024, 1, 8));
    EXPECT_EQ(D.Count(), 4);
    const TDaten Vorher(D);
    EXPECT_EQ(ICalUebernehmen(D, Lies(Text), &Erste), 0);
    EXPECT_FALSE(Erste.DatenClass);
    EXPECT_TRUE(D.Ident(&Vorher, false));
    // Another event of the same texts is an entry of its own.
    EXPECT_EQ(ICalUebernehmen(D, Lies(Kal(Ev("SUMMARY:Zahnarzt\r\nDTSTART:20240301T090000\r\n")))),
              1);
    EXPECT_EQ(D.Count(), 5);
}

TEST_F(ICal, EachEventKeepsItsOwnSeriesAndLimit) {
    // Two weekly "Sport" events of the same texts, one open-ended and one ending 04.03.2024,
    // in both orders: two series, each with its own end. Two events alike in everything are
    // two entries; a series of a loaded file is never the same entry.
    const QByteArray Offen = "BEGIN:VEVENT\r\nUID:a@test\r\nSUMMARY:Sport\r\n"
                             "DTSTART:20240101T180000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n";
    const QByteArray Bis = "BEGIN:VEVENT\r\nUID:b@test\r\nSUMMARY:Sport\r\n"
                           "DTSTART:20240101T180000\r\nRRULE:FREQ=WEEKLY;UNTIL=20240304T235959\r\n"
                           "END:VEVENT\r\n";
    for (const QByteArray &Text : {Kal(Offen + Bis), Kal(Bis + Offen)}) {
        TDaten D;
        D.Add(Serie(QStringLiteral("Sport"), {Tag(T(2024, 1, 3))}, 0, 1));
        EXPECT_EQ(ICalUebernehmen(D, Lies(Text)), 2);
        ASSERT_EQ(D.Count(), 3);
        std::vector<std::pair<QDate, QDate>> Grenzen;
        for (int i = 1; i < 3; ++i)
            Grenzen.emplace_back(DatumAusTag(GanzerTag(D[i]->MinDatum())),
                                 DatumAusTag(GanzerTag(D[i]->MaxDatum())));
        std::sort(Grenzen.begin(), Grenzen.end());
        EXPECT_EQ(Grenzen[0], std::pair(QDate(2024, 1, 1), QDate(2024, 3, 4)));
        EXPECT_EQ(Grenzen[1], std::pair(QDate(2024, 1, 1), QDate(2100, 12, 27)));
        EXPECT_EQ(ICalUebernehmen(D, Lies(Text)), 0);
    }
    const QByteArray Gleich = Ev("SUMMARY:Kino\r\nDTSTART:20240301T200000\r\n");
    TDaten D;
    EXPECT_EQ(ICalUebernehmen(D, Lies(Kal(Gleich + Gleich))), 2);
    EXPECT_EQ(ICalUebernehmen(D, Lies(Kal(Gleich + Gleich))), 0);
    EXPECT_EQ(ICalUebernehmen(D, Lies(Kal(Gleich + Gleich + Gleich))), 1);
    EXPECT_EQ(D.Count(), 3);
}

TEST_F(ICal, ManyDaysJoinASeriesInTheOrderOfSingleInserts) {
    // Thousands of days join a series at once (TageEinfuegen, which the import command uses),
    // into a sorted list and into one out of order (records of one day at other times, days
    // before the first and after the last): the list that single inserts give.
    std::mt19937 Zufall(7);
    for (const bool SortiertS : {true, false}) {
        TDatenClass Alt = Serie(QStringLiteral("Kurs"), {}, 0);
        for (int i = 0; i < 1500; ++i)
            Alt.DatumListe.append(Tag(T(2030, 1, 1) + 2 * i));
        if (!SortiertS)
            std::shuffle(Alt.DatumListe.begin(), Alt.DatumListe.end(), Zufall);
        TDatumListe Neu;
        for (int i = 0; i < 2000; ++i) {
            // odd days only: they never fall on a day of the series
            const int Tag0 = int(Zufall() % 4500) - 500;
            const TDateTime D = T(2030, 1, 2) + 2 * Tag0;
            Neu.append(Rec(D, D, D, KodiereZeit(i % 24, 0)));
        }
        TDatenClass Einzeln(Alt);
        for (const TDatumClass &R : Neu)
            Einzeln.InsertDatumClass(R);
        TDatenClass Gesamt(Alt);
        TageEinfuegen(Gesamt, Neu);
        EXPECT_EQ(Gesamt.Count(), 3500);
        EXPECT_TRUE(Gesamt.IdentDatumListe(&Einzeln)) << SortiertS;
        // A few days into a long list take the other way, with the same result.
        TDatenClass Wenige(Alt), WenigeEinzeln(Alt);
        TageEinfuegen(Wenige, Neu.mid(0, 20));
        for (const TDatumClass &R : Neu.mid(0, 20))
            WenigeEinzeln.InsertDatumClass(R);
        EXPECT_TRUE(Wenige.IdentDatumListe(&WenigeEinzeln)) << SortiertS;
    }
}

struct TFehlerFall {
    QByteArray Text;
    const char *Teil;
};

TEST_F(ICal, BrokenInputIsRefusedWithItsLine) {
    const TFehlerFall Faelle[] = {
        {"Hallo Welt\r\n", "keine iCalendar-Datei"},
        {"", "leer"},
        {Kal(Ev("SUMMARY:ohne Beginn\r\n")),
         "Zeile 4: Der Termin \"ohne Beginn\" hat keinen Beginn"},
        {Kal(Ev("SUMMARY:a\r\nDTSTART:18990101T100000\r\n")),
         "Zeile 8: Der Termin \"a\" beginnt am 01.01.1899"},
        {Kal(Ev("SUMMARY:a\r\nDTSTART;VALUE=DATE:21050101\r\n")),
         "außerhalb der Jahre 1900 bis 2100"},
        // 31.12.2100 23:30 UTC is 01.01.2101 in Vienna.
        {Kal(Ev("SUMMARY:a\r\nDTSTART:21001231T233000Z\r\n")),
         "Zeile 8: Der Termin \"a\" beginnt nach 2100."},
        {Kal(Ev("SUMMARY:a\r\nDTSTART:20240101T100000\r\nDIESE ZEILE IST KAPUTT\r\n")),
         "Zeile 9: Die Zeile ist keine gültige iCalendar-Zeile"},
        {Kal(Ev("SUMMARY:a\r\nDTSTART:2024x\r\n")),
         "Zeile 8: Der Wert von DTSTART kann nicht gelesen werden: \"DTSTART:2024x\"."},
        {Kal(Ev("SUMMARY:a\r\nDTSTART:20240101T100000\r\nRRULE:FREQ=SOMETIMES\r\n")),
         "Zeile 9: Der Wert von RRULE kann nicht gelesen werden"},
        {Kal(Ev("SUMMARY:a\r\nDTSTART:20240101T100000\r\nDTEND:\r\n")),
         "Zeile 9: Die Eigenschaft DTEND hat keinen Wert."},
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240101T100000\r\n",
         "Zeile 2: BEGIN:VEVENT wird nicht mehr beendet"},
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VTODO\r\n",
         "Zeile 3: END:VTODO passt nicht zu BEGIN:VEVENT in Zeile 2"},
        {Kal(Ev("SUMMARY:a\r\nDTSTART;TZID=Mars/Olympus:20240101T100000\r\n")),
         "Zeile 8: Die Zeitzone \"Mars/Olympus\" ist unbekannt."},
        {Kal(Ev("SUMMARY:a\r\nDTSTART:20240101T100000\r\nRRULE:FREQ=MINUTELY\r\n")),
         "Zeile 9: Die Wiederholungsregel des Termins \"a\" ergibt mehr als 100000 Termine"},
        {Kal(""), "keinen Termin"},
        {Kal(Ev("SUMMARY:a\r\nDTSTART;VALUE=DATE:20240101\r\nDTEND;VALUE=DATE:20260101\r\n")),
         "Zeile 9: Der Termin \"a\" dauert länger als 366 Tage"},
    };
    for (const TFehlerFall &F : Faelle) {
        SCOPED_TRACE(F.Text.toStdString());
        const TICalLesen L = ICalAusText(F.Text, QStringLiteral("/tmp/x.ics"));
        EXPECT_TRUE(L.Serien.empty());
        EXPECT_TRUE(L.Fehler.startsWith(QStringLiteral("Die Datei \"/tmp/x.ics\"")))
            << L.Fehler.toStdString();
        EXPECT_TRUE(L.Fehler.contains(QString::fromUtf8(F.Teil))) << L.Fehler.toStdString();
    }
}

TEST_F(ICal, FilesTooLargeOrMissing) {
    QTemporaryDir Dir;
    const QString Gross = Dir.filePath(QStringLiteral("gross.ics"));
    QFile F(Gross);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_TRUE(F.resize(ICalMaxDateiGroesse + 1));
    F.close();
    EXPECT_TRUE(ICalLesen(Gross).Fehler.contains(QStringLiteral("zu groß")));
    EXPECT_TRUE(ICalLesen(Dir.filePath(QStringLiteral("fehlt.ics")))
                    .Fehler.contains(QStringLiteral("kann nicht gelesen werden")));
    // Writing and reading a file.
    TDaten D;
    D.Add(Serie(QStringLiteral("Termin"), {Tag(T(2024, 1, 1))}));
    QString Fehler;
    const QString Name = Dir.filePath(QStringLiteral("k.ics"));
    ASSERT_TRUE(ICalSchreiben(D, Name, Fehler)) << Fehler.toStdString();
    EXPECT_EQ(ICalLesen(Name).Serien.size(), 1u);
    EXPECT_FALSE(ICalSchreiben(D, Dir.filePath(QStringLiteral("nicht/da.ics")), Fehler));
    EXPECT_TRUE(Fehler.contains(QStringLiteral("kann nicht geschrieben werden")));
}

} // namespace

namespace {

// One file and what it must give: the spans of each series (Spannen), in the order read.
struct TFall {
    const char *Name;
    QByteArray Text;
    std::vector<std::vector<const char *>> Serien;
};

QStringList Liste(const std::vector<const char *> &A) {
    QStringList L;
    for (const char *S : A)
        L.append(QString::fromUtf8(S));
    return L;
}

TEST_F(ICal, FaultsOfOtherProgramsFilesAreMended) {
    const QByteArray Wien = "BEGIN:VTIMEZONE\r\nTZID:Europe/Vienna\r\nBEGIN:STANDARD\r\n"
                            "DTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                            "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                            "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\n"
                            "TZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                            "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    // A whole-day weekly series of three, its second instance moved to the 17th with a new
    // text, the RECURRENCE-ID written as RFC 5545 allows it.
    const auto Verschoben = [](const QByteArray &ARid) {
        return Kal("BEGIN:VEVENT\r\nUID:r@test\r\nSUMMARY:Markt\r\nDTSTART;VALUE=DATE:20200409\r\n"
                   "RRULE:FREQ=WEEKLY;COUNT=3\r\nEND:VEVENT\r\n"
                   "BEGIN:VEVENT\r\nUID:r@test\r\nSUMMARY:Markt (verlegt)\r\n" +
                   ARid + "\r\nDTSTART;VALUE=DATE:20200417\r\nEND:VEVENT\r\n");
    };
    const std::vector<std::vector<const char *>> MarktVerlegt = {{"09.04.2020", "23.04.2020"},
                                                                 {"17.04.2020"}};
    const TFall Faelle[] = {
        // 2: empty values are valid and say nothing; an empty rule adds no date.
        {"leere Werte",
         Kal(Ev("SUMMARY:Zahnarzt\r\nDESCRIPTION:\r\nLOCATION:\r\nCLASS:\r\nCATEGORIES:\r\n"
                "DTSTART:20240105T100000\r\nRRULE:\r\nRDATE:\r\nEXDATE:\r\n")),
         {{"05.01.2024 10:00"}}},
        {"leere Regel neben einer vollen",
         Kal(Ev("SUMMARY:Kurs\r\nDTSTART;VALUE=DATE:20240105\r\nRDATE;VALUE=DATE:\r\n"
                "RDATE;VALUE=DATE:20240112\r\nEXDATE:\r\n")),
         {{"05.01.2024", "12.01.2024"}}},
        // 4: RECURRENCE-ID in every form.
        {"RECURRENCE-ID als Datum", Verschoben("RECURRENCE-ID;VALUE=DATE:20200416"), MarktVerlegt},
        {"RECURRENCE-ID mit Zeitzone",
         Verschoben("RECURRENCE-ID;TZID=Europe/Vienna:20200416T000000"), MarktVerlegt},
        {"RECURRENCE-ID in UTC", Verschoben("RECURRENCE-ID:20200416T000000Z"), MarktVerlegt},
        {"RECURRENCE-ID mit Zeit und Zone einer Zeitreihe",
         Kal(Wien +
             "BEGIN:VEVENT\r\nUID:z@test\r\nSUMMARY:Chor\r\n"
             "DTSTART;TZID=Europe/Vienna:20240304T190000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
             "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:z@test\r\nSUMMARY:Chor\r\n"
             "RECURRENCE-ID:20240311T180000Z\r\nDTSTART;TZID=Europe/Vienna:20240312T190000\r\n"
             "END:VEVENT\r\n"),
         {{"04.03.2024 19:00", "18.03.2024 19:00"}, {"12.03.2024 19:00"}}},
        // 5: zone names of Windows and of Mozilla, without a VTIMEZONE.
        {"Windows-Zone",
         Kal(Ev("SUMMARY:a\r\nDTSTART;TZID=W. Europe Standard Time:20240105T100000\r\n") +
             Ev("SUMMARY:b\r\nDTSTART;TZID=Pacific Standard Time:20240105T090000\r\n")),
         {{"05.01.2024 10:00"}, {"05.01.2024 18:00"}}},
        {"Mozilla-Zone",
         Kal(Ev("SUMMARY:a\r\nDTSTART;TZID=/mozilla.org/20070129_1/Europe/"
                "Berlin:20240105T100000\r\n"
                "DTEND;TZID=/mozilla.org/20070129_1/Europe/Berlin:20240105T110000\r\n") +
             Ev("SUMMARY:b\r\nDTSTART;TZID=\"/softwarestudio.org/Tzfile/America/New_York\":"
                "20240105T090000\r\n")),
         {{"05.01.2024 10:00"}, {"05.01.2024 15:00"}}},
        // 6: the same UID with a higher SEQUENCE is the newer version, in either order.
        {"SEQUENCE, neuere zuletzt",
         Kal("BEGIN:VEVENT\r\nUID:s@test\r\nSEQUENCE:0\r\nSUMMARY:Termin\r\n"
             "DTSTART:20240105T100000\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:s@test\r\nSEQUENCE:2\r\n"
             "SUMMARY:Termin\r\nDTSTART:20240105T110000\r\nEND:VEVENT\r\n"),
         {{"05.01.2024 11:00"}}},
        {"SEQUENCE, neuere zuerst",
         Kal("BEGIN:VEVENT\r\nUID:s@test\r\nSEQUENCE:3\r\nSUMMARY:Termin\r\n"
             "DTSTART:20240106T110000\r\nRRULE:FREQ=DAILY;COUNT=2\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:s@test\r\nSUMMARY:Termin\r\nDTSTART:20240105T100000\r\n"
             "RRULE:FREQ=DAILY;COUNT=2\r\nEND:VEVENT\r\n"),
         {{"06.01.2024 11:00", "07.01.2024 11:00"}}},
        // A fault in a property that is not read changes nothing that is read.
        {"unlesbare Eigenschaft, die nicht gelesen wird",
         Kal(Ev("SUMMARY:a\r\nGEO:nirgends\r\nDTSTART:20240105T100000\r\n")),
         {{"05.01.2024 10:00"}}},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        const std::vector<TDatenClass> L = Lies(F.Text);
        ASSERT_EQ(L.size(), F.Serien.size());
        for (size_t i = 0; i < L.size(); ++i) {
            // What the calendar shows: the records up to the series' limit.
            TDatenClass Gezeigt(L[i]);
            Gezeigt.DatumListe.removeIf(
                [&](const TDatumClass &R) { return R.Datum > Gezeigt.EndeDatum; });
            EXPECT_EQ(Spannen(Gezeigt).join(u'|').toStdString(),
                      Liste(F.Serien[i]).join(u'|').toStdString())
                << i;
        }
    }
}

TEST_F(ICal, Windows1252FileIsReadAsSuchAndSaysSo) {
    // "Café – 5 €" in Windows-1252: not valid UTF-8.
    const QByteArray Text = Kal(Ev("SUMMARY:Caf\xe9 \x96 5 \x80\r\nDTSTART:20240105T100000\r\n"));
    const TICalLesen L = ICalAusText(Text, QStringLiteral("alt.ics"));
    ASSERT_TRUE(L.Fehler.isEmpty()) << L.Fehler.toStdString();
    ASSERT_EQ(L.Serien.size(), 1u);
    EXPECT_EQ(L.Serien[0].Kurztext, QStringLiteral("Café – 5 €"));
    EXPECT_TRUE(L.Windows1252S);
    EXPECT_EQ(ICalKodierungHinweis(L), QStringLiteral("Die Datei ist nicht in UTF-8 geschrieben; "
                                                      "sie wurde als Windows-1252 gelesen."));
    const TICalLesen U = ICalAusText(Kal(Ev("SUMMARY:Café\r\nDTSTART:20240105T100000\r\n")),
                                     QStringLiteral("neu.ics"));
    EXPECT_FALSE(U.Windows1252S);
    EXPECT_TRUE(ICalKodierungHinweis(U).isEmpty());
}

TEST_F(ICal, OverlongPropertyIsRefusedBeforeLibicalReadsIt) {
    // A 2 MB value, folded as writers fold it and unfolded: refused with its line.
    QByteArray Lang(2 * 1024 * 1024, 'x');
    QByteArray Gefaltet;
    for (qsizetype i = 0; i < Lang.size(); i += 74)
        Gefaltet += (i ? "\r\n " : "") + Lang.mid(i, 74);
    for (const QByteArray &Wert : {Lang, Gefaltet}) {
        const TICalLesen L = ICalAusText(
            Kal(Ev("SUMMARY:a\r\nDTSTART:20240105T100000\r\nDESCRIPTION:" + Wert + "\r\n")),
            QStringLiteral("lang.ics"));
        EXPECT_TRUE(L.Serien.empty());
        EXPECT_EQ(L.Fehler, QStringLiteral("Die Datei \"lang.ics\" kann nicht importiert werden: "
                                           "Zeile 9: Die Eigenschaft DESCRIPTION ist länger als "
                                           "1 MB; so lange Werte werden nicht gelesen."));
    }
    // Just under the limit it is read.
    const QByteArray Knapp(ICalMaxEigenschaft - 20, 'y');
    const std::vector<TDatenClass> S =
        Lies(Kal(Ev("SUMMARY:a\r\nDTSTART:20240105T100000\r\nDESCRIPTION:" + Knapp + "\r\n")));
    ASSERT_EQ(S.size(), 1u);
    EXPECT_EQ(S[0].Langtext.size(), Knapp.size());
}

} // namespace

namespace {

TEST_F(ICal, UnknownEscapeAtTheEndOfATextReadsBackTheSame) {
    // libical makes an escape it does not know ("\g") a blank after dropping the blanks
    // around the value: the text read is the one its export reads back (a finding of
    // fuzz_ical).
    const std::vector<TDatenClass> L = Lies(Kal(Ev(
        "DTSTART;VALUE=DATE:20240701\r\nDESCRIPTION:\\gSch\xc3\xb6ne Tage\\nzweite Zeile\\g\r\n")));
    ASSERT_EQ(L.size(), 1u);
    EXPECT_EQ(L[0].Langtext, QStringLiteral("Schöne Tage\r\nzweite Zeile"));
    TDaten D;
    ICalUebernehmen(D, L);
    const std::vector<TDatenClass> Wieder = Lies(ICalText(D));
    ASSERT_EQ(Wieder.size(), 1u);
    EXPECT_EQ(Wieder[0].Langtext, L[0].Langtext);
}

} // namespace

namespace {

TEST_F(ICal, SeveralSpansOfOneDayReadBackInTheirOrder) {
    // A rule every few hours is a series of spans, several on one day, written span by span;
    // read back and written again, the text is the same (a finding of fuzz_ical).
    const std::vector<TDatenClass> L =
        Lies(Kal(Ev("SUMMARY:Tabletten\r\nDTSTART:20240108T080000\r\nRRULE:FREQ=HOURLY;INTERVAL=6;"
                    "COUNT=6\r\n")));
    TDaten D;
    ICalUebernehmen(D, L);
    const QByteArray Text = ICalText(D);
    TDaten Wieder;
    EXPECT_EQ(ICalUebernehmen(Wieder, Lies(Text)), 1);
    EXPECT_EQ(ICalText(Wieder), Text);
    ASSERT_EQ(Wieder.Count(), 1);
    EXPECT_TRUE(Wieder[0]->IdentDatumListe(D[0]));
}

bool SatzGleich(const TDatumClass &X, const TDatumClass &Y) {
    return X.Datum.Tag() == Y.Datum.Tag() && X.VonDatum.Tag() == Y.VonDatum.Tag() &&
           X.BisDatum.Tag() == Y.BisDatum.Tag() && X.VonZeit.Minute() == Y.VonZeit.Minute() &&
           X.AktivTyp == Y.AktivTyp && X.GanzerTagS == Y.GanzerTagS && X.LoeschenS == Y.LoeschenS;
}

// Two reads of one text: the same error text, or the same series record for record.
::testing::AssertionResult GleichGelesen(const TICalLesen &N, const TICalLesen &A) {
    if (N.Fehler != A.Fehler)
        return ::testing::AssertionFailure()
               << "\"" << N.Fehler.toStdString() << "\" / \"" << A.Fehler.toStdString() << "\"";
    if (N.Serien.size() != A.Serien.size())
        return ::testing::AssertionFailure() << N.Serien.size() << " / " << A.Serien.size();
    for (size_t i = 0; i < N.Serien.size(); ++i) {
        const TDatenClass &X = N.Serien[i], &Y = A.Serien[i];
        const TDatumListe LX = X.DatumListe.Alle(), LY = Y.DatumListe.Alle();
        bool GleichS = X.Kurztext == Y.Kurztext && X.Langtext == Y.Langtext &&
                       X.TagTyp == Y.TagTyp && X.AnzeigenTyp == Y.AnzeigenTyp &&
                       X.EndeDatum == Y.EndeDatum && LX.size() == LY.size();
        for (qsizetype k = 0; GleichS && k < LX.size(); ++k)
            GleichS = SatzGleich(LX[k], LY[k]);
        if (!GleichS)
            return ::testing::AssertionFailure()
                   << "series " << i << " " << X.Kurztext.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// The import gives libical one VEVENT at a time (its unread properties and components left
// out), with the VTIMEZONEs of its VCALENDAR: it reads every file as the whole tree does.
TEST_F(ICal, OneEventAtATimeReadsAsTheWholeTree) {
    const auto Zone = [](const char *AVersatz) -> QByteArray {
        return QByteArray("BEGIN:VTIMEZONE\r\nTZID:Eigene Zone\r\nBEGIN:STANDARD\r\n"
                          "DTSTART:19700101T000000\r\nTZOFFSETFROM:") +
               AVersatz + "\r\nTZOFFSETTO:" + AVersatz + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    };
    const QByteArray Eigene = "SUMMARY:Eigene Zone\r\nDTSTART;TZID=Eigene Zone:20240105T100000\r\n";
    const struct {
        const char *Name;
        QByteArray Text;
        bool FehlerS;
    } Faelle[] = {
        // A zone of the file defined after the event, and two calendars each with its own
        // zone of the same name; an override in the second calendar of an event in the first.
        {"Zonen", Kal(Ev(Eigene) + Zone("+0500")) + Kal(Zone("+0300") + Ev(Eigene)), false},
        {"Ueberschreiben in einem anderen Kalender",
         Kal("BEGIN:VEVENT\r\nUID:k@test\r\nSUMMARY:Kurs\r\nDTSTART:20240105T100000\r\n"
             "RRULE:FREQ=WEEKLY;COUNT=4\r\nEND:VEVENT\r\n") +
             Kal("BEGIN:VEVENT\r\nUID:k@test\r\nSUMMARY:Kurs\r\nSTATUS:CANCELLED\r\n"
                 "RECURRENCE-ID:20240112T100000\r\nDTSTART:20240112T100000\r\nEND:VEVENT\r\n"),
         false},
        // What nobody reads: an alarm, a faulty stamp and location, names in small letters,
        // folded lines, a component of another kind with events inside.
        {"Ungelesenes",
         Kal(Ev("dtstamp:kaputt\r\nLOCATION;X=\"a:b\":Saal\r\nsummary:Lange \r\n Probe\r\n"
                "DESCRIPTION:erste\\nzwei\r\n\tte Zeile\r\ndtstart:20240105T100000\r\n"
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:kaputt\r\nEND:VALARM\r\n"
                "X-EIGEN:1\r\n") +
             "BEGIN:VTODO\r\nSUMMARY:Aufgabe\r\n" +
             Ev("SUMMARY:innen\r\nDTSTART:20240106T100000\r\n") + "END:VTODO\r\n"),
         false},
        // A fault in a property that is read: the same message with its line.
        {"Fehler",
         Kal(Ev("SUMMARY:a\r\nDTSTART:20240105T100000\r\n") +
             Ev("SUMMARY:b\r\nDTSTAMP:kaputt\r\nDTSTART:2024xx05T100000\r\n")),
         true},
        {"unbekannte Zone", Kal(Ev(Eigene)), true},
        // A day that does not exist under a rule (a finding of fuzz_ical).
        {"Tag 0",
         Kal(Ev("SUMMARY:a\r\nDTSTART;VALUE=DATE:20240700\r\nRRULE:FREQ=YEARLY\r\n") +
             Ev("SUMMARY:b\r\nDTSTART:20240700T100000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n")),
         true},
        {"Ende um 08:99",
         Kal(Ev("SUMMARY:a\r\nDTSTART:20240108T090000\r\n"
                "RRULE:FREQ=WEEKLY;UNTIL=20240401T089999\r\n")),
         false},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Name);
        const TICalLesen Neu = ICalAusText(F.Text, QStringLiteral("t.ics"));
        EXPECT_EQ(!Neu.Fehler.isEmpty(), F.FehlerS) << Neu.Fehler.toStdString();
        EXPECT_TRUE(F.FehlerS || !Neu.Serien.empty());
        EXPECT_TRUE(GleichGelesen(Neu, ICalAusText(F.Text, QStringLiteral("t.ics"), false)));
    }
}

// A series that goes on with its step to the calendar's end keeps its regular records as a
// rule; it reads record for record as the same import with every record a record, and a
// calendar of both exports and saves the same.
TEST_F(ICal, RegularEndKeptAsARuleReadsAsItsRecords) {
    const TDatumClass Abend = Rec(T(2025, 1, 6), T(2025, 1, 6), T(2025, 1, 6), KodiereZeit(19, 30));
    const TDatumClass DreiTage = Rec(T(2025, 3, 3), T(2025, 3, 3), T(2025, 3, 5), 0, avAktiv, true);
    const TDatumClass Nacht = Rec(T(2025, 5, 1), T(2025, 5, 1), T(2025, 5, 2), KodiereZeit(22, 0));
    TDaten D;
    int Id = 0;
    const auto Dazu = [&](TDatenClass S) { D.Add(S); };
    Dazu(Erweitert(QStringLiteral("Woche"), at1Woche, Abend, Id++));
    Dazu(Erweitert(QStringLiteral("Tag"), at1Tag, Abend, Id++));
    Dazu(Erweitert(QStringLiteral("Zwei Wochen, drei Tage"), at2Woche, DreiTage, Id++));
    Dazu(Erweitert(QStringLiteral("Vier Wochen, über Nacht"), at4Woche, Nacht, Id++));
    TDatenClass Jahr = Erweitert(QStringLiteral("Ein Jahr lang"), at1Woche, Abend, Id++);
    Jahr.EndeDatum = T(2026, 1, 5);
    Dazu(Jahr);
    TDatenClass Aus = Erweitert(QStringLiteral("Eine abgesagt"), at1Woche, Abend, Id++);
    Aus.DatumListe[3000].AktivTyp = avDeaktiv;
    Dazu(Aus);
    TDatenClass Weg = Erweitert(QStringLiteral("Eine fehlt"), at3Woche, DreiTage, Id++);
    Weg.Delete(1500);
    Dazu(Weg);
    TDatenClass Verschoben = Erweitert(QStringLiteral("Eine verschoben"), at1Woche, Abend, Id++);
    TDatumClass &V = Verschoben.DatumListe[2000];
    V.Datum.SetzeTag(V.Datum.Tag() + 1);
    V.VonDatum.SetzeTag(V.VonDatum.Tag() + 1);
    V.BisDatum.SetzeTag(V.BisDatum.Tag() + 1);
    Dazu(Verschoben);
    Dazu(Erweitert(QStringLiteral("Monat"), at1Monat, Abend, Id++));
    QByteArray Text = ICalText(D);
    // Written by another program: every day for three days, overlapping, and an EXDATE late.
    const QByteArray Fremde =
        Ev("SUMMARY:Ueberlappend\r\nDTSTART;VALUE=DATE:20240701\r\n"
           "DTEND;VALUE=DATE:20240704\r\nRRULE:FREQ=DAILY\r\n") +
        Ev("SUMMARY:Spaet ausgenommen\r\nDTSTART:20240701T080000\r\n"
           "RRULE:FREQ=WEEKLY;INTERVAL=2\r\nEXDATE:20890829T080000\r\n") +
        // Rules with an end, expanded without and with libical's iterator: an UNTIL on an
        // instance, a date, one in UTC, a zone, a COUNT, a part BYDAY.
        Ev("SUMMARY:Bis\r\nDTSTART:20240701T080000\r\n"
           "RRULE:FREQ=DAILY;INTERVAL=10;UNTIL=20240731T080000\r\n") +
        Ev("SUMMARY:Bis Datum\r\nDTSTART;VALUE=DATE:20240701\r\n"
           "RRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20250301\r\n") +
        Ev("SUMMARY:Bis UTC\r\nDTSTART:20240701T080000\r\n"
           "RRULE:FREQ=WEEKLY;UNTIL=20260101T000000Z\r\n") +
        Ev("SUMMARY:Zone\r\nDTSTART;TZID=Europe/Berlin:20240701T080000\r\n"
           "RRULE:FREQ=WEEKLY;INTERVAL=3\r\n") +
        Ev("SUMMARY:Anzahl\r\nDTSTART:20240701T233000\r\nDURATION:PT2H\r\n"
           "RRULE:FREQ=WEEKLY;INTERVAL=4;COUNT=5\r\n") +
        Ev("SUMMARY:Einmal\r\nDTSTART:20240701T080000\r\nRRULE:FREQ=DAILY;COUNT=1\r\n") +
        Ev("SUMMARY:Wochentage\r\nDTSTART:20240701T080000\r\n"
           "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=20\r\n") +
        // Every so many months or years, without and with libical's iterator (a day some
        // months lack, the 29 February).
        Ev("SUMMARY:Jaehrlich\r\nDTSTART:20240315T100000\r\nRRULE:FREQ=YEARLY\r\n") +
        Ev("SUMMARY:Schaltjahr\r\nDTSTART;VALUE=DATE:20240229\r\nRRULE:FREQ=YEARLY\r\n") +
        Ev("SUMMARY:Jahre\r\nDTSTART;VALUE=DATE:20240701\r\n"
           "RRULE:FREQ=YEARLY;INTERVAL=2;UNTIL=20400101\r\n") +
        Ev("SUMMARY:Monate\r\nDTSTART:20240115T090000\r\nRRULE:FREQ=MONTHLY;INTERVAL=3;COUNT="
           "7\r\n") +
        Ev("SUMMARY:Monatsende\r\nDTSTART:20240131T090000\r\nRRULE:FREQ=MONTHLY\r\n") +
        Ev("SUMMARY:Monat bis\r\nDTSTART:20240128T090000\r\n"
           "RRULE:FREQ=MONTHLY;UNTIL=20250301T000000\r\n") +
        // Two and seven days every week, with an end and without.
        Ev("SUMMARY:Zwei Tage\r\nDTSTART;VALUE=DATE:20240701\r\nDTEND;VALUE=DATE:20240703\r\n"
           "RRULE:FREQ=WEEKLY;UNTIL=20250101\r\n") +
        Ev("SUMMARY:Ganze Woche\r\nDTSTART;VALUE=DATE:20240701\r\nDTEND;VALUE=DATE:20240708\r\n"
           "RRULE:FREQ=WEEKLY\r\n") +
        // Late instances cancelled and changed (the changed one an event of its own), given
        // before and after their event.
        "BEGIN:VEVENT\r\nUID:spaet@test\r\nRECURRENCE-ID:20700107T180000\r\n"
        "DTSTART:20700107T180000\r\nSUMMARY:Spaet\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:spaet@test\r\nDTSTART:20240702T180000\r\nSUMMARY:Spaet\r\n"
        "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:spaet@test\r\nRECURRENCE-ID:20850605T180000\r\n"
        "DTSTART:20850605T200000\r\nSUMMARY:Spaet, verlegt\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    Text.replace("END:VCALENDAR\r\n", Fremde);

    const TICalLesen Neu = ICalAusText(Text, QStringLiteral("t.ics"));
    const TICalLesen Alt = ICalAusText(Text, QStringLiteral("t.ics"), false);
    ASSERT_TRUE(Neu.Fehler.isEmpty()) << Neu.Fehler.toStdString();
    ASSERT_EQ(Neu.Serien.size(), Alt.Serien.size());
    int MitRegel = 0;
    for (size_t i = 0; i < Neu.Serien.size(); ++i) {
        const TDatenClass &N = Neu.Serien[i], &A = Alt.Serien[i];
        SCOPED_TRACE(N.Kurztext.toStdString());
        EXPECT_EQ(A.DatumListe.Muster(), nullptr);
        MitRegel += N.DatumListe.Muster() != nullptr;
        EXPECT_EQ(N.AnzeigenTyp, A.AnzeigenTyp);
        EXPECT_EQ(N.EndeDatum, A.EndeDatum);
        const TDatumListe LN = N.DatumListe.Alle(), LA = A.DatumListe.Alle();
        ASSERT_EQ(N.DatumListe.size(), A.DatumListe.size());
        ASSERT_EQ(LN.size(), LA.size());
        for (qsizetype k = 0; k < LN.size(); ++k) {
            const TDatumClass &X = LN[k], &Y = LA[k];
            ASSERT_TRUE(SatzGleich(X, Y)) << "record " << k;
            // Single records read from the rule as well.
            EXPECT_EQ(N.DatumListe[k].Datum.Tag(), Y.Datum.Tag());
        }
        // The rule starts where the regular run of the whole list starts: one record earlier,
        // the last of the rule's first period is not the one of a step before moved on.
        if (const TDatumMuster *M = N.DatumListe.Muster(); M && N.DatumListe.Vorn().size() > 0) {
            const qsizetype Letzter = N.DatumListe.Vorn().size() + M->Muster.size() - 1;
            const TDatumClass V = TDatumMuster::Verschoben(LA[Letzter - M->Muster.size()],
                                                           IntervallTage(N.AnzeigenTyp));
            EXPECT_FALSE(V.Datum.Tag() == LA[Letzter].Datum.Tag() &&
                         V.VonDatum.Tag() == LA[Letzter].VonDatum.Tag() &&
                         V.BisDatum.Tag() == LA[Letzter].BisDatum.Tag() &&
                         V.VonZeit.Minute() == LA[Letzter].VonZeit.Minute() &&
                         V.AktivTyp == LA[Letzter].AktivTyp);
        }
    }
    // The series of a step of days to the calendar's end (not the monthly one, not those
    // whose spans no longer follow the step, not the overlapping one written span after span).
    EXPECT_GE(MitRegel, 10);
    TDaten DN, DA;
    ICalUebernehmen(DN, Neu.Serien);
    ICalUebernehmen(DA, Alt.Serien);
    int Behalten = 0; // the merge keeps the rules
    for (int i = 0; i < DN.Count(); ++i)
        Behalten += DN[i]->DatumListe.Muster() != nullptr;
    EXPECT_EQ(Behalten, MitRegel);
    EXPECT_EQ(ICalText(DN), ICalText(DA));
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    const QString PN = Ordner.filePath(QStringLiteral("n.kal")),
                  PA = Ordner.filePath(QStringLiteral("a.kal"));
    ASSERT_TRUE(DN.SaveToFile(PN));
    ASSERT_TRUE(DA.SaveToFile(PA));
    QFile FN(PN), FA(PA);
    ASSERT_TRUE(FN.open(QIODevice::ReadOnly) && FA.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FN.readAll() == FA.readAll());
}

} // namespace
