/*
 * Checks the lists of years, months and weeks that TKalenderlisten lays over the span from
 * KalMinDatum to KalMaxDatum. Known sizes, labels and borders come first, then the full lists are
 * compared with TagFuerTag, which walks the span day by day, and finally lists built on demand are
 * compared with the full build. The tests share one static FL, filled before the first of them
 * runs, and read it without changing it. Days and labels must agree in both directions: a day
 * gives its label, a label gives its index.
 */
#include "common/Bausteine.h"
#include "data/Kalenderlisten.h"

#include "data/DatumHelfer.h"

#include <gtest/gtest.h>

namespace {

class Kalenderlisten : public ::testing::Test {
protected:
    // Needed before a test reads Jahresliste, Monatsliste or Wochenliste directly: the fields stay
    // empty until a build, and reading them does not start one.
    static void SetUpTestSuite() { FL.KalenderlisteErstellen(); }
    static TKalenderlisten FL;
};
TKalenderlisten Kalenderlisten::FL;

TEST_F(Kalenderlisten, SizesEndsAndContinuity) {
    EXPECT_EQ(FL.Jahresliste.size(), 201);
    EXPECT_EQ(FL.Monatsliste.size(), 2412);
    // From 1.1.1900 to 31.12.2100 there are 73414 days, 10487 full weeks and 5 days over, so the
    // last week is a short one from Monday 27.12. to Friday 31.12.2100.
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
                // Each period starts the day after the one before it ends, so no day is missing or
                // in two periods.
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
    // The first days of 2025 lie in W1/2024-2025 and the last in W1/2025-2026, so no label reads
    // W1/2025 alone. The search must compare whole labels, as a match on the beginning would find
    // the later of the two.
    EXPECT_EQ(FL.FindeLabel(taWoche, QStringLiteral("W1/2025")), -1);
    EXPECT_EQ(FL.FindeLabel(taMonat, QStringLiteral("13/2024")), -1);
}

// The lists as their definition builds them, day by day: a new year, month or week begins
// where the day's year, month or week number differs from the day before; a week whose
// year changes (same week number) gets the new year added to its label.
QList<TPeriode> TagFuerTag(TTagesansicht AAnsicht) {
    QList<TPeriode> L;
    for (int i = int(KalMinDatum); i <= int(KalMaxDatum); ++i) {
        const QDate D = DatumAusTag(i);
        const QDate P = DatumAusTag(i - 1);
        // True on the first day, which opens the first period whatever the day before KalMinDatum
        // was.
        bool Neu = L.isEmpty();
        QString Label;
        switch (AAnsicht) {
        case taJahr:
            Neu = Neu || D.year() != P.year();
            Label = QStringLiteral("%1").arg(D.year());
            break;
        case taMonat:
            Neu = Neu || D.month() != P.month() || D.year() != P.year();
            Label = QStringLiteral("%1/%2").arg(D.month()).arg(D.year());
            break;
        case taWoche:
            // 1.1.2025 has week number 1 like 31.12.2024, so W1/2024 becomes W1/2024-2025 and the
            // period runs on, as Neu stays false. From 31.12.2023 to 1.1.2024 the number goes from
            // 52 to 1, so a new week begins instead.
            if (!L.isEmpty() && D.year() != P.year() && WochenNr(i) == WochenNr(i - 1)) {
                L.last().Label += QStringLiteral("-%1").arg(D.year());
                break;
            }
            Neu = Neu || WochenNr(i) != WochenNr(i - 1) || D.year() != P.year();
            Label = QStringLiteral("W%1/%2").arg(WochenNr(i)).arg(D.year());
            break;
        }
        if (Neu) {
            if (!L.isEmpty())
                L.last().VonBis.Bis = i - 1;
            // Opened with a single day; Bis gets its true value when the next period begins, or
            // after the loop for the last one.
            L.append({Label, TVonBisClass(i, i)});
        }
    }
    L.last().VonBis.Bis = KalMaxDatum;
    return L;
}

TEST_F(Kalenderlisten, EqualTheDayByDayDefinition) {
    for (TTagesansicht A : {taJahr, taMonat, taWoche}) {
        const QList<TPeriode> Soll = TagFuerTag(A);
        const QList<TPeriode> &Ist = FL.Liste(A);
        // Stops here when the sizes differ, since the loop could otherwise read past the end of
        // Ist.
        ASSERT_EQ(Ist.size(), Soll.size()) << int(A);
        for (int i = 0; i < Soll.size(); ++i) {
            EXPECT_EQ(Ist[i].Label, Soll[i].Label) << int(A) << " " << i;
            EXPECT_EQ(Ist[i].VonBis.Von, Soll[i].VonBis.Von) << Soll[i].Label.toStdString();
            EXPECT_EQ(Ist[i].VonBis.Bis, Soll[i].VonBis.Bis) << Soll[i].Label.toStdString();
            EXPECT_EQ(FL.FindeLabel(A, Soll[i].Label), i);
        }
    }
}

// A list built at its first use (as the main window builds it) is the one built with the
// others, whichever mode comes first and whether a label or the list is asked for first;
// the other modes are not built before they are asked for.
TEST_F(Kalenderlisten, EachListIsBuiltAtItsFirstUseAndEqualsTheFullBuild) {
    for (TTagesansicht Zuerst : {taJahr, taMonat, taWoche}) {
        TKalenderlisten L;
        const QList<TPeriode> &Voll = FL.Liste(Zuerst);
        // The middle label, for years index 100 of 201. The list it is searched in has to be built
        // by this very call.
        EXPECT_EQ(L.FindeLabel(Zuerst, Voll[Voll.size() / 2].Label), Voll.size() / 2);
        for (TTagesansicht A : {taJahr, taMonat, taWoche}) {
            const QList<TPeriode> &Soll = FL.Liste(A);
            const QList<TPeriode> &Ist = L.Liste(A);
            ASSERT_EQ(Ist.size(), Soll.size()) << int(Zuerst) << " " << int(A);
            for (int i = 0; i < Soll.size(); ++i) {
                ASSERT_EQ(Ist[i].Label, Soll[i].Label) << int(A) << " " << i;
                ASSERT_EQ(Ist[i].VonBis.Von, Soll[i].VonBis.Von) << int(A) << " " << i;
                ASSERT_EQ(Ist[i].VonBis.Bis, Soll[i].VonBis.Bis) << int(A) << " " << i;
            }
        }
    }
    // Asking for one mode builds that mode only.
    TKalenderlisten Nur;
    EXPECT_EQ(Nur.FindeLabel(taWoche, QStringLiteral("W10/2024")),
              FL.FindeLabel(taWoche, QStringLiteral("W10/2024")));
    EXPECT_EQ(Nur.Wochenliste.size(), 10488);
    // The fields are read directly, since asking Liste for them would build them.
    EXPECT_TRUE(Nur.Jahresliste.isEmpty());
    EXPECT_TRUE(Nur.Monatsliste.isEmpty());
    EXPECT_EQ(Nur.FindeLabel(taMonat, QStringLiteral("3/2024")),
              FL.FindeLabel(taMonat, QStringLiteral("3/2024")));
    EXPECT_EQ(Nur.Monatsliste.size(), 2412);
    EXPECT_TRUE(Nur.Jahresliste.isEmpty());
}

} // namespace
