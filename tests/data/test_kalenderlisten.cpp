#include "common/Bausteine.h"
#include "data/Kalenderlisten.h"

#include <gtest/gtest.h>

namespace {

class Kalenderlisten : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FL.KalenderlisteErstellen(); }
    static TKalenderlisten FL;
};
TKalenderlisten Kalenderlisten::FL;

TEST_F(Kalenderlisten, SizesEndsAndContinuity) {
    EXPECT_EQ(FL.Jahresliste.size(), 201);
    EXPECT_EQ(FL.Monatsliste.size(), 2412);
    EXPECT_EQ(FL.Wochenliste.size(), 10488);
    EXPECT_EQ(FL.Wochenliste.first().Label, QStringLiteral("W1/1900"));
    EXPECT_EQ(FL.Wochenliste.first().VonBis.Bis, T(1900, 1, 7));
    EXPECT_EQ(FL.Wochenliste.last().Label, QStringLiteral("W52/2100"));
    EXPECT_EQ(FL.Wochenliste.last().VonBis.Von, T(2100, 12, 27));
    EXPECT_EQ(FL.Wochenliste.last().VonBis.Bis, KalMaxDatum);
    for (TTagesansicht A : {taJahr, taMonat, taWoche}) {
        const QList<TPeriode> &L = FL.Liste(A);
        EXPECT_EQ(L.first().VonBis.Von, KalMinDatum);
        QSet<QString> Labels;
        for (int i = 0; i < L.size(); ++i) {
            if (i > 0) {
                EXPECT_EQ(L[i].VonBis.Von, L[i - 1].VonBis.Bis + 1) << L[i].Label.toStdString();
            }
            EXPECT_EQ(DatumInTagesansicht(L[i].VonBis.Von, A), L[i].Label);
            EXPECT_EQ(DatumInTagesansicht(L[i].VonBis.Bis, A), L[i].Label);
            Labels.insert(L[i].Label);
        }
        EXPECT_EQ(Labels.size(), L.size()) << "labels are unique";
    }
}

TEST_F(Kalenderlisten, WeeksOverNewYear) {
    EXPECT_EQ(DatumInTagesansicht(T(2024, 12, 31), taWoche), QStringLiteral("W1/2024-2025"));
    EXPECT_EQ(DatumInTagesansicht(T(2025, 1, 2), taWoche), QStringLiteral("W1/2024-2025"));
    EXPECT_EQ(DatumInTagesansicht(T(2021, 1, 1), taWoche), QStringLiteral("W53/2020-2021"));
    EXPECT_EQ(DatumInTagesansicht(T(2024, 3, 5), taWoche), QStringLiteral("W10/2024"));
    EXPECT_EQ(DatumInTagesansicht(T(2024, 3, 5), taMonat), QStringLiteral("3/2024"));
    EXPECT_EQ(DatumInTagesansicht(T(2024, 3, 5), taJahr), QStringLiteral("2024"));
    const int n = FL.FindeLabel(taWoche, QStringLiteral("w1/2024-2025"));
    ASSERT_GE(n, 0);
    EXPECT_EQ(FL.Wochenliste[n].VonBis.Von, T(2024, 12, 30));
    EXPECT_EQ(FL.Wochenliste[n].VonBis.Bis, T(2025, 1, 5));
    const int w10 = FL.FindeLabel(taWoche, QStringLiteral(" w10/2024 "));
    ASSERT_GE(w10, 0);
    EXPECT_EQ(FL.Wochenliste[w10].VonBis.Von, T(2024, 3, 4));
    EXPECT_EQ(FL.Wochenliste[w10].VonBis.Bis, T(2024, 3, 10));
    EXPECT_EQ(FL.FindeLabel(taWoche, QStringLiteral("W1/2025")), -1);
    EXPECT_EQ(FL.FindeLabel(taMonat, QStringLiteral("13/2024")), -1);
}

} // namespace
