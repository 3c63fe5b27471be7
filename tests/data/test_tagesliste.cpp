/*
 * Checks the lines that the Items method of TDaten gives for a period: which days get a line, what
 * it says and which record it refers to. Most tests fill a collection with small series, build the
 * lines through Bauen with a set of switches and compare texts or record numbers with values
 * written out or scanned here. The clock stands at noon on 5.3.2024 for them, because the wording
 * depends on today. The last test works on TTagesZeilen alone, without a collection or a set
 * clock.
 */
#include "common/Bausteine.h"
#include "data/EintragText.h"
#include "data/TagesZeilen.h"
#include "data/Uhr.h"

#include <gtest/gtest.h>

namespace {

QStringList Texte(const TTagesListe &L) {
    QStringList T;
    for (const TTagesZeile &Z : L)
        T.append(Z.Text);
    return T;
}

// The fields stand in the order in which Bauen hands them to Items, and a Schalter is also filled
// by position below. As they are all bool, a changed order would still compile.
struct Schalter {
    bool Unbelegt = true, Belegt = true, Feiertag = true, Urlaub = true, Kwoche = false,
         Frei = false;
};

TTagesListe Bauen(const TDaten &D, TDateTime Von, TDateTime Bis, Schalter S = {}) {
    return D.Items(TVonBisClass(Von, Bis), S.Unbelegt, S.Belegt, S.Feiertag, S.Urlaub, S.Kwoche,
                   S.Frei);
}

TDatenClass Einmal(const QString &AKurz, TDateTime ATag, TTagTyp ATyp = ttTermin,
                   TAktivTyp AAktiv = avAktiv) {
    TDatenClass S = Serie(AKurz, {Rec(ATag, ATag, ATag, 0, AAktiv, true)});
    S.TagTyp = ATyp;
    return S;
}

class Tagesliste : public ::testing::Test {
protected:
    void SetUp() override { SetzeUhr(T(2024, 3, 5) + 0.5); } // Tuesday
    // Puts the clock back, so the fixed day does not reach tests that run later.
    void TearDown() override { ZuruecksetzenUhr(); }
};

TEST_F(Tagesliste, EmptyWeekWithAndWithoutToday) {
    TDaten D;
    Schalter S;
    S.Unbelegt = false;
    EXPECT_EQ(Texte(Bauen(D, T(2024, 3, 4), T(2024, 3, 10), S)),
              QStringList{QStringLiteral("Di 05.03.2024: Heute")});
    // The week without 5.3. gives no line at all: with empty days switched off, today is the one
    // empty day still listed.
    EXPECT_TRUE(Bauen(D, T(2024, 3, 11), T(2024, 3, 17), S).isEmpty());
    const TTagesListe Alle = Bauen(D, T(2024, 3, 4), T(2024, 3, 10));
    ASSERT_EQ(Alle.size(), 7);
    EXPECT_EQ(Alle[0].Text, QStringLiteral("Mo 04.03.2024"));
    EXPECT_FALSE(Alle[0].Tag.has_value());
}

TEST_F(Tagesliste, OccurrencesReplaceTheirDayLine) {
    TDaten D;
    D.Add(Einmal(QStringLiteral("Zahnarzt"), T(2024, 3, 5)));
    TDatenClass Urlaub = Serie(QStringLiteral("Urlaub"), {});
    Urlaub.TagTyp = ttUrlaub;
    for (int d = 11; d <= 13; ++d)
        Urlaub.Add(Rec(T(2024, 3, d), T(2024, 3, 11), T(2024, 3, 13), 0, avAktiv, true));
    D.Add(Urlaub);
    const TTagesListe L = Bauen(D, T(2024, 3, 4), T(2024, 3, 17));
    const QStringList Z = Texte(L);
    // Fourteen days with four occurrences still give 14 lines, as each occurrence takes the place
    // of its day line.
    ASSERT_EQ(Z.size(), 14);
    EXPECT_EQ(Z[1], QStringLiteral("Di 05.03.2024: Zahnarzt | (T1E+) | Von heute bis heute"));
    ASSERT_TRUE(L[1].Tag.has_value());
    // The reference points to the series inside the collection, not to a copy, so a change made
    // through it reaches D.
    EXPECT_EQ(L[1].Tag->DatenClass, D[0]);
    EXPECT_EQ(L[1].Tag->DatumNr, 0);
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(ZeilenDatum(Z[7 + d]), T(2024, 3, 11 + d));
        EXPECT_TRUE(
            Z[7 + d].contains(QStringLiteral("Urlaub | (U1E+) | Von 11.03.2024 bis 13.03.2024")));
    }
}

TEST_F(Tagesliste, EndDateHolidaySwitchAndSecondSeriesOnOneDay) {
    TDaten D;
    TDatenClass Taeglich = Serie(QStringLiteral("Kurs"), {});
    for (int d = int(T(2024, 3, 1)); d <= int(KalMaxDatum); ++d)
        Taeglich.Add(Rec(d, d, d, KodiereZeit(8, 0)));
    // The records go on to KalMaxDatum, but none after 10.3. may be listed. For 8.3. to 12.3. that
    // leaves three lines of Kurs and the holiday on 8.3., four in all.
    Taeglich.EndeDatum = T(2024, 3, 10);
    D.Add(Taeglich);
    D.Add(Einmal(QStringLiteral("Feiertag"), T(2024, 3, 8), ttFeiertag));
    D[1]->IdDatei = 1;
    Schalter S;
    S.Unbelegt = false;
    QStringList Z = Texte(Bauen(D, T(2024, 3, 8), T(2024, 3, 12), S));
    ASSERT_EQ(Z.size(), 4);
    EXPECT_TRUE(Z[0].contains(QStringLiteral("Kurs")));
    // Second although Kurs has the time 8:00 and the holiday 0: on one day the series follow each
    // other in collection order.
    EXPECT_EQ(Z[1], QStringLiteral("Fr 08.03.2024: \"Feiertag\" | (1*)"));
    EXPECT_TRUE(Z[3].startsWith(QStringLiteral("So 10.03.2024 08:00h: Kurs")));
    // Holidays off: the day shows its day line when empty days are on.
    S.Unbelegt = true;
    S.Feiertag = false;
    // Takes Kurs away, so that the hidden holiday is the sole occurrence on 8.3. and the day
    // counts as empty.
    D.Delete(0);
    Z = Texte(Bauen(D, T(2024, 3, 8), T(2024, 3, 8), S));
    EXPECT_EQ(Z, QStringList{QStringLiteral("Fr 08.03.2024")});
}

TEST_F(Tagesliste, FreeDays) {
    // Week of 4 March: Tuesday an active appointment, Wednesday only a deactivated one,
    // Thursday a holiday.
    TDaten D;
    D.Add(Einmal(QStringLiteral("Termin"), T(2024, 3, 5)));
    D.Add(Einmal(QStringLiteral("Abgesagt"), T(2024, 3, 6), ttTermin, avDeaktiv));
    D.Add(Einmal(QStringLiteral("Feiertag"), T(2024, 3, 7), ttFeiertag));
    Schalter S{false, false, false, false, false, true};
    const QStringList Z = Texte(Bauen(D, T(2024, 3, 4), T(2024, 3, 10), S));
    // Tuesday is missing although it is today, since it is taken. Wednesday's deactivated record
    // leaves the day free, and Thursday's holiday is listed with its text although the Feiertag
    // switch is off.
    EXPECT_EQ(Z, (QStringList{QStringLiteral("Mo 04.03.2024"), QStringLiteral("Mi 06.03.2024"),
                              QStringLiteral("Do 07.03.2024: \"Feiertag\""),
                              QStringLiteral("Fr 08.03.2024"), QStringLiteral("Sa 09.03.2024"),
                              QStringLiteral("So 10.03.2024")}));
}

TEST_F(Tagesliste, WeekColumnOnAMonthStartingOnWednesday) {
    TDaten D;
    Schalter S;
    S.Kwoche = true;
    const QStringList Z =
        Texte(Bauen(D, T(2024, 5, 1), T(2024, 5, 31), S)); // 1 May 2024: Wednesday
    ASSERT_EQ(Z.size(), 31);
    // The column is four characters wide: the week number on the first line of the list and on
    // each Monday, blanks otherwise.
    EXPECT_EQ(Z[0], QStringLiteral("W18 Mi 01.05.2024"));
    EXPECT_EQ(Z[1], QStringLiteral("    Do 02.05.2024"));
    EXPECT_EQ(Z[5], QStringLiteral("W19 Mo 06.05.2024"));
    for (int i = 0; i < Z.size(); ++i) {
        const bool Montag = Z[i].mid(4, 2) == QStringLiteral("Mo");
        EXPECT_EQ(Z[i].startsWith(QLatin1Char('W')), i == 0 || Montag) << Z[i].toStdString();
        EXPECT_EQ(ZeilenDatum(Z[i]), T(2024, 5, 1 + i));
    }
    // A one-digit week is padded with a second blank, so the weekday still starts at the fifth
    // character.
    const QStringList Jan = Texte(Bauen(D, T(2024, 2, 1), T(2024, 2, 1), S));
    EXPECT_EQ(Jan, QStringList{QStringLiteral("W5  Do 01.02.2024")});
}

TEST_F(Tagesliste, UnsortedListsAreScannedFromTheStart) {
    // The scan of a day stops at the first record after it, so a record behind a later
    // one is not listed; the day list must do exactly that.
    TDaten D;
    D.Add(Serie(QStringLiteral("wirr"),
                {Tag(T(2024, 3, 4)), Tag(T(2024, 3, 7)), Tag(T(2024, 3, 5)), Tag(T(2024, 3, 8))}));
    Schalter S;
    S.Unbelegt = false;
    const TTagesListe L = Bauen(D, T(2024, 3, 4), T(2024, 3, 8), S);
    QList<int> Nummern;
    for (const TTagesZeile &Z : L)
        Nummern.append(Z.Tag ? Z.Tag->DatumNr : -1);
    // For 5.3. the scan meets 7.3. at record 1 and stops, so record 2 is missed and the day gets
    // its today line, the -1. For 7.3. it finds record 1, passes record 2 and stops at 8.3.
    EXPECT_EQ(Nummern, (QList<int>{0, -1, 1, 3})) << Texte(L).join(QLatin1Char('\n')).toStdString();
}

TEST_F(Tagesliste, BinarySearchMatchesTheFullScan) {
    // A sorted series with several records per day against a scan written out here.
    TDatenClass S = Serie(QStringLiteral("dicht"), {});
    // Steps of one to three days leave gaps, and odd day numbers get two records, so the search
    // has to cope with days without a record and find the first of several on one day.
    for (int d = int(T(2024, 1, 1)); d < int(T(2024, 3, 1)); d += (d % 3) + 1) {
        S.Add(Rec(d, d, d, KodiereZeit(8, 0)));
        if (d % 2)
            S.Add(Rec(d, d, d, KodiereZeit(9, 0)));
    }
    TDaten D;
    D.Add(S);
    Schalter Sch;
    Sch.Unbelegt = false;
    const TDateTime Von = T(2024, 1, 20), Bis = T(2024, 2, 10);
    const TTagesListe L = Bauen(D, Von, Bis, Sch);
    QList<int> Erwartet;
    for (int i = int(Von); i <= int(Bis); ++i) {
        for (int n = 0; n < S.Count() && !(S[n].Datum > i); ++n) {
            if (S[n].Datum == i)
                Erwartet.append(n);
        }
    }
    QList<int> Bekommen;
    for (const TTagesZeile &Z : L) {
        if (Z.Tag)
            Bekommen.append(Z.Tag->DatumNr);
    }
    // Without this, two empty lists would pass as equal.
    EXPECT_FALSE(Erwartet.isEmpty());
    EXPECT_EQ(Bekommen, Erwartet);
}

TEST(TagesZeilen, ChangedAndDroppedLinesLeaveTheOthersAsTheyWere) {
    // The texts lie side by side in one buffer: a line whose head changes its length moves to
    // the end of it, dropped lines leave the others' texts where they are.
    TTagesZeilen Z;
    Z.Setzen({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    Z.Ersetzen(1, 1, u"W10 ");
    // Two characters replace two here, while the line before swapped one for four, so a head of
    // equal length and one of changed length are both tried.
    Z.Ersetzen(0, 2, u"EI");
    auto Alle = [&Z] {
        QStringList T;
        for (qsizetype i = 0; i < Z.size(); ++i)
            T.append(Z.Text(i));
        return T;
    };
    EXPECT_EQ(Alle(), (QStringList{QStringLiteral("EIns"), QStringLiteral("W10 wei"),
                                   QStringLiteral("drei")}));
    Z.Behalten([](qsizetype i) { return i != 0; });
    EXPECT_EQ(Alle(), (QStringList{QStringLiteral("W10 wei"), QStringLiteral("drei")}));
    Z.LetzteEntfernen();
    EXPECT_EQ(Alle(), QStringList{QStringLiteral("W10 wei")});
    EXPECT_FALSE(Z.Tag(0).has_value());

    // Filled again with more lines than its memory holds, and then with fewer.
    QStringList Viele;
    for (int i = 0; i < 3000; ++i)
        Viele.append(QStringLiteral("Zeile %1 ").arg(i).repeated(1 + i % 7));
    Z.Setzen(Viele);
    EXPECT_EQ(Alle(), Viele);
    // Three lines after 3000: nothing of the longer filling may show through in size or text.
    Z.Setzen(Viele.mid(10, 3));
    EXPECT_EQ(Alle(), Viele.mid(10, 3));
}

} // namespace
