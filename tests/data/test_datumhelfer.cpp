/*
 * Pins down the date helpers by fixed examples: week numbers, weekdays, days of the year, Easter
 * Sundays, and the texts for dates and times in both directions. The tests share no state and can
 * run in any order.
 */
#include "common/Bausteine.h"
#include "data/DatumHelfer.h"

#include <gtest/gtest.h>

namespace {

// The first days of January may belong to the old year's last week (1.1.2021 is in week 53) and
// the last of December to week 1 of the next (29.12.2025).
TEST(DatumHelfer, WeekNumbersAtYearEnds) {
    struct Fall {
        int J, M, T, Woche;
    } Faelle[] = {
        {2021, 1, 1, 53},   {2025, 12, 29, 1},  {2024, 1, 7, 1}, {2024, 12, 30, 1},
        {2020, 12, 31, 53}, {2024, 3, 4, 10},   {1900, 1, 1, 1}, {2100, 12, 31, 52},
        {2027, 1, 3, 53},   {2026, 12, 15, 51},
    };
    for (const Fall &F : Faelle)
        EXPECT_EQ(WochenNr(T(F.J, F.M, F.T)), F.Woche) << F.T << "." << F.M << "." << F.J;
}

TEST(DatumHelfer, WeekdayAndDayOfYear) {
    EXPECT_EQ(WochentagKurz(T(2024, 3, 5)), QStringLiteral("Di"));
    EXPECT_EQ(WochentagKurz(T(2024, 3, 10)), QStringLiteral("So"));
    EXPECT_EQ(WochentagKurz(T(1900, 1, 1)), QStringLiteral("Mo"));
    // Day 0 is 30.12.1899, two days before KalMinDatum.
    EXPECT_EQ(WochentagKurz(0), QStringLiteral("Sa"));
    EXPECT_EQ(TagImJahr(T(2024, 12, 31)), 366);
    EXPECT_EQ(TagImJahr(T(2023, 12, 31)), 365);
    EXPECT_EQ(TagImJahr(T(2023, 1, 1)), 1);
    EXPECT_EQ(TagImJahr(T(2024, 1, 1) + 0.5), 1);
}

TEST(DatumHelfer, DateAndTimeTexts) {
    EXPECT_EQ(DatumText(T(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(DatumText(KalMinDatum), QStringLiteral("01.01.1900"));
    EXPECT_EQ(DatumText(KalMaxDatum), QStringLiteral("31.12.2100"));
    EXPECT_EQ(ZeitText(KodiereZeit(9, 5)), QStringLiteral("09:05"));
    EXPECT_EQ(ZeitText(KodiereZeit(23, 59, 59, 999)), QStringLiteral("23:59"));
    // Starts at a value no time has, so the check below proves that the reader wrote it.
    TDateTime Z = -1;
    EXPECT_TRUE(ZeitAusText(u"9:05", Z));
    EXPECT_EQ(Z, KodiereZeit(9, 5));
    for (const char16_t *Falsch : {u"", u"24:00", u"12:60", u"ab:cd", u"12", u"1:2:3:4", u"-1:00"})
        EXPECT_FALSE(ZeitAusText(QStringView(Falsch), Z))
            << QString::fromUtf16(Falsch).toStdString();
    TDateTime D = 0;
    EXPECT_TRUE(DatumAusText(u"5.3.2024", D));
    EXPECT_EQ(D, T(2024, 3, 5));
    EXPECT_FALSE(DatumAusText(u"31.04.2024", D));
    EXPECT_FALSE(DatumAusText(u"05.03.", D));
}

} // namespace

// Includes 25 April, the latest date possible (1943, 2038). Comparing texts makes a failure show
// readable dates.
TEST(DatumHelfer, EasterSunday) {
    struct Fall {
        int J, M, T;
    } Faelle[] = {{1900, 4, 15}, {1943, 4, 25}, {1954, 4, 18}, {1961, 4, 2},
                  {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24}, {2024, 3, 31},
                  {2025, 4, 20}, {2038, 4, 25}, {2100, 3, 28}};
    for (const Fall &F : Faelle)
        EXPECT_EQ(DatumText(Ostersonntag(F.J)), DatumText(T(F.J, F.M, F.T))) << F.J;
}
