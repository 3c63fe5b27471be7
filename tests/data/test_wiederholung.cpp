/*
 * Expands templates that hold one record into series and compares the resulting dates with
 * worked-out ones. A template goes into a TDaten collection, and the expanded series is read back
 * from there. The tests vary interval, start and length, with weight on short months, leap years
 * and the end of the calendar range. The last test builds its own template because it needs an end
 * date well before the end of that range.
 */
#include "common/Bausteine.h"
#include "data/Wiederholung.h"

#include <gtest/gtest.h>

namespace {

// Expands a template through the collection, as the entry commands do.
TDatenClass Erzeuge(TAnzeigenTyp AIntervall, TDateTime AStart, int ADauer = 1, TDateTime AZeit = 0,
                    bool AGanz = false, bool ALoeschen = false) {
    TDatenClass Vorlage;
    Vorlage.AnzeigenTyp = AIntervall;
    Vorlage.Kurztext = QStringLiteral("x");
    Vorlage.EndeDatum = KalMaxDatum;
    // The last day counts: a start on 10 May with 3 days gives 10 + 3 - 1, so 12 May.
    Vorlage.Add(Rec(AStart, AStart, AStart + ADauer - 1, AZeit, avAktiv, AGanz, ALoeschen));
    TDaten D;
    D.Add(TTagClass(0, &Vorlage));
    EXPECT_EQ(Vorlage.Count(), 1) << "the caller's series stays as it is";
    EXPECT_EQ(Vorlage[0].Datum, AStart);
    // Returned by value, as the collection ends with this function.
    return *D[0];
}

QStringList Daten(const TDatenClass &S, int AAnzahl) {
    QStringList L;
    for (int i = 0; i < AAnzahl && i < S.Count(); ++i)
        L.append(DatumText(S[i].Datum));
    return L;
}

TEST(Wiederholung, OneTimeSpanGivesOneRecordPerDay) {
    const TDatenClass S = Erzeuge(atEinmalig, T(2024, 5, 10), 3, KodiereZeit(7, 30), false, true);
    ASSERT_EQ(S.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(S[i].Datum, T(2024, 5, 10 + i));
        EXPECT_EQ(S[i].VonDatum, T(2024, 5, 10));
        EXPECT_EQ(S[i].BisDatum, T(2024, 5, 12));
        EXPECT_EQ(S[i].VonZeit, KodiereZeit(7, 30));
        EXPECT_TRUE(S[i].LoeschenS);
        EXPECT_FALSE(S[i].GanzerTagS);
    }
}

// The range includes its last day: a weekly start 7 days before it gives 2 records. 4 December
// 2100 plus 28 days is 1 January 2101, past the range, so only the start remains.
TEST(Wiederholung, DayStepsRunToTheEndOfTheRange) {
    struct Fall {
        TAnzeigenTyp Intervall;
        TDateTime Start;
        int Anzahl;
    } Faelle[] = {
        {at1Tag, KalMinDatum, 73414},   {at1Woche, KalMaxDatum, 1},
        {at1Woche, KalMaxDatum - 7, 2}, {at2Woche, T(2100, 12, 1), 3}, // 1, 15, 29 December
        {at4Woche, T(2100, 12, 4), 1},
    };
    for (const Fall &F : Faelle) {
        const TDatenClass S = Erzeuge(F.Intervall, F.Start);
        EXPECT_EQ(S.Count(), F.Anzahl)
            << int(F.Intervall) << " from " << DatumText(F.Start).toStdString();
        EXPECT_LE(S.DatumListe.last().Datum, KalMaxDatum);
    }
}

// Each step counts from the template's day, not from the previous result: 31 January gives 28
// February and then 31 March, where stepping on from the 28th would lose the 31st for good.
TEST(Wiederholung, MonthStepsKeepTheTemplateDay) {
    EXPECT_EQ(Daten(Erzeuge(at1Monat, T(2021, 1, 31)), 6),
              (QStringList{QStringLiteral("31.01.2021"), QStringLiteral("28.02.2021"),
                           QStringLiteral("31.03.2021"), QStringLiteral("30.04.2021"),
                           QStringLiteral("31.05.2021"), QStringLiteral("30.06.2021")}));
    EXPECT_EQ(Daten(Erzeuge(at3Monat, T(2023, 11, 30)), 5),
              (QStringList{QStringLiteral("30.11.2023"), QStringLiteral("29.02.2024"),
                           QStringLiteral("30.05.2024"), QStringLiteral("30.08.2024"),
                           QStringLiteral("30.11.2024")}));
    EXPECT_EQ(Daten(Erzeuge(at1Jahr, T(2024, 2, 29)), 5),
              (QStringList{QStringLiteral("29.02.2024"), QStringLiteral("28.02.2025"),
                           QStringLiteral("28.02.2026"), QStringLiteral("28.02.2027"),
                           QStringLiteral("29.02.2028")}));
    const TDatenClass Halb = Erzeuge(at6Monat, T(2000, 8, 31));
    EXPECT_EQ(DatumText(Halb.DatumListe.last().Datum), QStringLiteral("31.08.2100"));
}

TEST(Wiederholung, MultiDayOccurrences) {
    // 30 January to 2 February (4 days), then 28 February to 2 March (3 days) in 2021.
    const TDatenClass S = Erzeuge(at1Monat, T(2021, 1, 30), 4);
    EXPECT_EQ(Daten(S, 7), (QStringList{QStringLiteral("30.01.2021"), QStringLiteral("31.01.2021"),
                                        QStringLiteral("01.02.2021"), QStringLiteral("02.02.2021"),
                                        QStringLiteral("28.02.2021"), QStringLiteral("01.03.2021"),
                                        QStringLiteral("02.03.2021")}));
    // The last day moves by its own month step: 2 February becomes 2 March, while the start is cut
    // from the 30th to 28 February. That is why this occurrence has 3 days and not 4.
    EXPECT_EQ(S[4].BisDatum, T(2021, 3, 2));
    // Days of the last occurrence reach beyond the range.
    const TDatenClass Ende = Erzeuge(at1Jahr, T(2099, 12, 30), 5);
    // Two starts, 30 December 2099 and 2100, times 5 days. Only the start has to lie within the
    // range.
    ASSERT_EQ(Ende.Count(), 10);
    EXPECT_EQ(Ende.DatumListe.last().Datum, T(2101, 1, 3));
    for (int i = 1; i < Ende.Count(); ++i)
        EXPECT_LT(Ende[i - 1].Datum, Ende[i].Datum);
}

TEST(Wiederholung, EndDateDoesNotStopTheGeneration) {
    TDatenClass Vorlage;
    Vorlage.AnzeigenTyp = at1Woche;
    Vorlage.EndeDatum = T(2024, 1, 3);
    Vorlage.Add(Tag(T(2024, 1, 1)));
    TDaten D;
    D.Add(TTagClass(0, &Vorlage));
    EXPECT_EQ(DatumText(D[0]->DatumListe.last().Datum), QStringLiteral("27.12.2100"));
    // MaxDatum() does respect the end date of 3 January: the next weekly date, 8 January, is
    // already past it.
    EXPECT_EQ(D[0]->MaxDatum(), T(2024, 1, 1));
}

} // namespace
