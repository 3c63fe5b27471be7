// The export of series on a day after the 28th (the last day of a shorter month, 29
// February) and of series edited from an occurrence on: the text is compact (one VEVENT per
// rule or run), reads back to the same records, and an independent library
// (tests/ical/korpus_referenz.py) expands it to the spans the records show. The sync's text
// of such a series keeps the form it has always had.
#include "ICalReferenz.h"
#include "ICalUhr.h"
#include "data/Wiederholung.h"
#include "ical/ICalText.h"
#include "ical/ICalendar.h"

#include <gtest/gtest.h>

namespace {

using ICalExport = ICalUhr;

struct TExportFall {
    const char *Name;
    TAnzeigenTyp Intervall;
    QDate Start;
    int Minute;     // -1: whole-day
    QDate Ende;     // the series' end date (none: the calendar's end)
    int Abgesagt;   // the occurrence deactivated (-1: none)
    int Ab;         // from this occurrence on an hour later (-1: none)
    int Ereignisse; // VEVENTs written
    const char *Regel;
};

const TExportFall Faelle[] = {
    {"monthly, 31st",
     at1Monat,
     {2024, 1, 31},
     600,
     {},
     -1,
     -1,
     1,
     "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\n"},
    {"monthly, 30th, whole-day",
     at1Monat,
     {2024, 1, 30},
     -1,
     {},
     -1,
     -1,
     1,
     "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1\r\n"},
    {"monthly, 29th",
     at1Monat,
     {2023, 1, 29},
     480,
     {},
     -1,
     -1,
     1,
     "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1\r\n"},
    {"two-monthly, 31 December",
     at2Monat,
     {2023, 12, 31},
     1200,
     {},
     -1,
     -1,
     1,
     "RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=-1\r\n"},
    {"quarterly, 30 November",
     at3Monat,
     {2023, 11, 30},
     540,
     {},
     -1,
     -1,
     1,
     "RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=28,29,30;BYSETPOS=-1\r\n"},
    {"half-yearly, 31 August",
     at6Monat,
     {2023, 8, 31},
     -1,
     {},
     -1,
     -1,
     1,
     "RRULE:FREQ=MONTHLY;INTERVAL=6;BYMONTHDAY=-1\r\n"},
    {"yearly, 29 February",
     at1Jahr,
     {2024, 2, 29},
     -1,
     {},
     -1,
     -1,
     1,
     "RRULE:FREQ=YEARLY;BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1\r\n"},
    {"yearly, 31 January", at1Jahr, {2024, 1, 31}, 720, {}, -1, -1, 1, "RRULE:FREQ=YEARLY\r\n"},
    {"monthly, 31st, with an end date",
     at1Monat,
     {2024, 1, 31},
     600,
     {2026, 6, 15},
     -1,
     -1,
     1,
     "RRULE:FREQ=MONTHLY;UNTIL=20260531T100000;BYMONTHDAY=-1\r\n"},
    {"monthly, 31st, 29 February deactivated",
     at1Monat,
     {2024, 1, 31},
     600,
     {},
     1,
     -1,
     2,
     "RECURRENCE-ID:20240229T100000\r\n"},
    {"weekly, edited from the sixth on",
     at1Woche,
     {2024, 3, 4},
     1110,
     {},
     -1,
     5,
     2,
     "DTSTART:20240408T193000\r\nSUMMARY:Fall 10\r\nRRULE:FREQ=WEEKLY;UNTIL=21001227T193000\r\n"},
    {"weekly, a year long, edited from the eleventh on",
     at1Woche,
     {2024, 3, 4},
     1110,
     {2025, 3, 3},
     -1,
     10,
     2,
     "RRULE:FREQ=WEEKLY;UNTIL=20250303T193000\r\n"},
    // The edited run from 30 April on: that span alone, then a rule from the 31st of May.
    {"monthly, 31st, edited from the fourth on",
     at1Monat,
     {2024, 1, 31},
     600,
     {},
     -1,
     3,
     3,
     "DTSTART:20240531T110000\r\nSUMMARY:Fall 12\r\n"
     "RRULE:FREQ=MONTHLY;UNTIL=21001231T110000;BYMONTHDAY=-1\r\n"},
    {"daily, edited from the third on",
     at1Tag,
     {2024, 3, 4},
     420,
     {},
     -1,
     2,
     2,
     "RRULE:FREQ=DAILY;UNTIL=20240305T070000\r\n"},
};

TDatenClass FallSerie(const TExportFall &F, int AId) {
    TDatenClass S;
    S.Id = AId;
    S.Kurztext = QStringLiteral("Fall %1").arg(AId);
    S.AnzeigenTyp = F.Intervall;
    S.EndeDatum = F.Ende.isValid() ? TagAusDatum(F.Ende) : KalMaxDatum;
    const TDateTime Tag = TagAusDatum(F.Start);
    S.Add(Rec(Tag, Tag, Tag, F.Minute < 0 ? 0 : KodiereZeit(F.Minute / 60, F.Minute % 60), avAktiv,
              F.Minute < 0));
    SerieErzeugen(S);
    TDatumListe &L = S.DatumListe;
    if (F.Abgesagt >= 0)
        L[F.Abgesagt].AktivTyp = avDeaktiv;
    if (F.Ab >= 0)
        for (qsizetype i = F.Ab; i < L.size(); ++i)
            L[i].VonZeit = KodiereZeit(F.Minute / 60 + 1, F.Minute % 60);
    return S;
}

TEST_F(ICalExport, MonthEndsLeapDaysAndEditedSeriesReadBackAndExpandAsTheirRecords) {
    QList<QByteArray> Texte;
    std::vector<QStringList> Soll;
    for (size_t i = 0; i < std::size(Faelle); ++i) {
        const TExportFall &F = Faelle[i];
        SCOPED_TRACE(F.Name);
        TDaten D;
        D.Add(FallSerie(F, int(i)));
        const TDatenClass &S = *D[0];
        const QByteArray Text = ICalText(D);
        EXPECT_EQ(Text.count("BEGIN:VEVENT"), F.Ereignisse);
        EXPECT_TRUE(Text.contains(F.Regel)) << Text.left(1500).toStdString();
        // Both writers, read back: the same records.
        for (const QByteArray &T : {Text, ICalTextUeberLibical(D)}) {
            const TICalLesen L = ICalAusText(T, QStringLiteral("export.ics"));
            ASSERT_TRUE(L.Fehler.isEmpty()) << L.Fehler.toStdString();
            ASSERT_EQ(L.Serien.size(), 1u);
            EXPECT_EQ(L.Serien[0].Kurztext, S.Kurztext);
            EXPECT_EQ(GezeigteSaetze(L.Serien[0]), GezeigteSaetze(S));
            // A series that is one rule stays one of its interval.
            if (F.Ereignisse == 1 || F.Abgesagt >= 0) {
                EXPECT_EQ(L.Serien[0].AnzeigenTyp, S.AnzeigenTyp);
            }
        }
        // The sync's text: the form it has always had (no new rule parts), the same records.
        const QByteArray Abgleich = ICalSerieText(S, QStringLiteral("abgleich@test"));
        EXPECT_FALSE(Abgleich.contains("BYMONTHDAY"));
        const TICalLesen A = ICalAusText(Abgleich, QStringLiteral("abgleich.ics"));
        ASSERT_EQ(A.Serien.size(), 1u);
        EXPECT_EQ(GezeigteSaetze(A.Serien[0]), GezeigteSaetze(S));
        Texte.append(Text);
        Soll.push_back(GezeigteSpannen(D, 2023, 2034));
    }
    QString Fehler;
    const std::vector<QStringList> Ist = ReferenzSpannen(Texte, 2023, 2034, Fehler);
    ASSERT_EQ(Ist.size(), Soll.size()) << Fehler.toStdString();
    for (size_t i = 0; i < Ist.size(); ++i) {
        SCOPED_TRACE(Faelle[i].Name);
        EXPECT_GT(Soll[i].size(), 10);
        EXPECT_EQ(Ist[i].join(u'\n').toStdString(), Soll[i].join(u'\n').toStdString());
    }
}

// Another program changes single occurrences of a run (RECURRENCE-ID with the run's UID):
// they change those records of the one series, and the reference sees the same.
TEST_F(ICalExport, AnOccurrenceOfARunChangedElsewhereChangesThatRecord) {
    const TExportFall &F = Faelle[10]; // weekly, edited from the sixth on
    TDaten D;
    D.Add(FallSerie(F, 10));
    QByteArray Text = ICalText(D);
    ASSERT_TRUE(Text.contains("UID:kalvora-10-20240408T1930@kalvora\r\n"));
    const QByteArray Aenderungen =
        "BEGIN:VEVENT\r\nUID:kalvora-10-20240408T1930@kalvora\r\nDTSTAMP:20261215T093000Z\r\n"
        "RECURRENCE-ID:20240415T193000\r\nDTSTART:20240415T193000\r\nSUMMARY:Fall 10\r\n"
        "STATUS:CANCELLED\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:kalvora-10-20240408T1930@kalvora\r\nDTSTAMP:20261215T093000Z\r\n"
        "RECURRENCE-ID:20240422T193000\r\nDTSTART:20240422T201500\r\nSUMMARY:Fall 10\r\n"
        "END:VEVENT\r\n";
    Text.replace("END:VCALENDAR\r\n", QByteArray(Aenderungen + "END:VCALENDAR\r\n"));
    // The records as the other program left them.
    TDatenClass &S = *D[0];
    TDatumListe &L = S.DatumListe;
    L[6].AktivTyp = avDeaktiv;
    L[7].VonZeit = KodiereZeit(20, 15);
    const TICalLesen Gelesen = ICalAusText(Text, QStringLiteral("geaendert.ics"));
    ASSERT_TRUE(Gelesen.Fehler.isEmpty()) << Gelesen.Fehler.toStdString();
    ASSERT_EQ(Gelesen.Serien.size(), 1u);
    EXPECT_EQ(GezeigteSaetze(Gelesen.Serien[0]), GezeigteSaetze(S));
    QString Fehler;
    const std::vector<QStringList> Ist = ReferenzSpannen({Text}, 2024, 2026, Fehler);
    ASSERT_EQ(Ist.size(), 1u) << Fehler.toStdString();
    EXPECT_EQ(Ist[0].join(u'\n').toStdString(),
              GezeigteSpannen(D, 2024, 2026).join(u'\n').toStdString());
}

} // namespace
