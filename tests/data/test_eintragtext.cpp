/*
 * Pins the German wording EintragText builds for a series record, in the normal and the compressed
 * layout, and checks that ZeilenDatum finds the date in such lines. Words like "heute" depend on
 * the current day, so the fixture sets the clock before a test and resets clock and layout
 * afterwards, since both outlive the test object. The last test samples constant text tables and
 * needs no fixture.
 */
#include "common/Bausteine.h"
#include "data/EintragText.h"
#include "data/ResConst.h"
#include "data/Uhr.h"

#include <gtest/gtest.h>

namespace {

class EintragTextTest : public ::testing::Test {
protected:
    // 0.4 of a day is 09:36, so day words must compare whole days: midnight of 6 March is only 0.6
    // ahead, yet it is "morgen".
    void SetUp() override { SetzeUhr(T(2024, 3, 5) + 0.4); }
    void TearDown() override {
        ZuruecksetzenUhr();
        SetzeKomprimiert(false);
    }
};

TEST_F(EintragTextTest, ZahnarztInBothModes) {
    const TDateTime Tag5 = T(2024, 3, 5);
    TDatenClass S = Serie(QStringLiteral("Zahnarzt"), {Rec(Tag5, Tag5, Tag5, KodiereZeit(9, 5))});
    S.CounterS = true;
    S.CounterStart = 3;
    EXPECT_EQ(EintragText(&S, 0),
              QStringLiteral("Di 05.03.2024 09:05h: Zahnarzt (3) | (T1E+) | Von heute bis heute"));
    SetzeKomprimiert(true);
    EXPECT_EQ(EintragText(&S, 0),
              QStringLiteral("Di 05.03.2024 9:05: Zahnarzt (3)|T1E+|heute-heute"));
    SetzeKomprimiert(false);
    S.CounterS = false;
    // The record keeps its 09:05; the whole-day flag alone must hide it.
    S.DatumListe[0].GanzerTagS = true;
    EXPECT_EQ(EintragText(&S, 0),
              QStringLiteral("Di 05.03.2024: Zahnarzt | (T1E+) | Von heute bis heute"));
}

TEST_F(EintragTextTest, KurFromALoadedFile) {
    // The clock moves to the middle day, so the span from 5 to 7 March reads as yesterday to
    // tomorrow.
    SetzeUhr(T(2024, 3, 6));
    TDatenClass S;
    S.Kurztext = QStringLiteral("Kur");
    S.AnzeigenTyp = at1Jahr;
    S.TagTyp = ttUrlaub;
    S.IdDatei = 2;
    S.EndeDatum = KalMaxDatum;
    for (int d = 5; d <= 7; ++d)
        S.Add(Rec(T(2024, 3, d), T(2024, 3, 5), T(2024, 3, 7), 0, avDeaktiv, true));
    // The code joins file number 2 with its star, U for vacation, 1J for yearly and a minus for
    // deactivated; the own calendar, file 0, gets no number.
    EXPECT_EQ(EintragText(&S, 1),
              QStringLiteral("Mi 06.03.2024: Kur | (2*U1J-) | Von gestern bis morgen"));
    SetzeKomprimiert(true);
    EXPECT_EQ(EintragText(&S, 1), QStringLiteral("Mi 06.03.2024: Kur|2*U1J-|gestern-morgen"));
}

TEST_F(EintragTextTest, DayWords) {
    struct Fall {
        int Abstand;
        const char16_t *Normal;
        const char16_t *Kompakt;
    } Faelle[] = {
        {0, u"heute", u"heute"},
        {1, u"morgen", u"morgen"},
        {-1, u"gestern", u"gestern"},
        {2, u"übermorgen", u"überm."},
        {-2, u"vorgestern", u"vorg."},
        {3, u"08.03.2024", u"08.03.2024"},
        {-3, u"02.03.2024", u"02.03.2024"},
    };
    for (const Fall &F : Faelle) {
        const TDateTime D = T(2024, 3, 5) + F.Abstand;
        TDatenClass S = Serie(QStringLiteral("x"), {Rec(D, D, D, 0, avAktiv, true)});
        // The previous round left the compressed layout on.
        SetzeKomprimiert(false);
        EXPECT_TRUE(EintragText(&S, 0).endsWith(
            QStringLiteral("Von %1 bis %1").arg(QString::fromUtf16(F.Normal))))
            << EintragText(&S, 0).toStdString();
        SetzeKomprimiert(true);
        EXPECT_TRUE(EintragText(&S, 0).endsWith(
            QStringLiteral("|%1-%1").arg(QString::fromUtf16(F.Kompakt))))
            << EintragText(&S, 0).toStdString();
    }
}

TEST_F(EintragTextTest, HolidaysAndEmptyDays) {
    TDatenClass S = Serie(QStringLiteral("Neujahr"),
                          {Rec(T(2024, 1, 1), T(2024, 1, 1), T(2024, 1, 1), KodiereZeit(9, 0))});
    S.TagTyp = ttFeiertag;
    S.CounterS = true;
    // A holiday is quoted and loses its time, counter, code and span, although time and counter
    // are set here.
    EXPECT_EQ(EintragText(&S, 0), QStringLiteral("Mo 01.01.2024: \"Neujahr\""));
    S.IdDatei = 1;
    EXPECT_EQ(EintragText(&S, 0), QStringLiteral("Mo 01.01.2024: \"Neujahr\" | (1*)"));
    SetzeKomprimiert(true);
    EXPECT_EQ(EintragText(&S, 0), QStringLiteral("Mo 01.01.2024: \"Neujahr\"|1*"));
    // Without a series the second argument is the day itself, not a record index.
    EXPECT_EQ(EintragText(nullptr, int(T(2024, 3, 5))), QStringLiteral("Di 05.03.2024"));
    EXPECT_EQ(EintragText(&S, 5), QString());
    TDaten D;
    D.Add(S);
    EXPECT_EQ(D.Text(0, 0), EintragText(D[0], 0));
    EXPECT_EQ(D.Text(1, 0), QString());
}

TEST_F(EintragTextTest, ZeilenDatumReadsEveryKindOfLine) {
    const TDateTime Erwartet = T(2024, 3, 4);
    for (const char16_t *Zeile : {u"Mo 04.03.2024: Zahnarzt | (T1E+) | Von heute bis heute",
                                  u"W10 Mo 04.03.2024", u"    Mo 04.03.2024: \"Neujahr\"",
                                  u"W5  Mo 04.03.2024: Heute", u"Mo 04.03.2024 9:05: x"}) {
        // Starts as the opposite of the expected result, so a reader that never sets it fails.
        bool Ok = false;
        EXPECT_EQ(ZeilenDatum(QStringView(Zeile), &Ok), Erwartet)
            << QString::fromUtf16(Zeile).toStdString();
        EXPECT_TRUE(Ok);
    }
    bool Ok = true;
    EXPECT_EQ(ZeilenDatum(u"kein Datum hier", &Ok), 0);
    EXPECT_FALSE(Ok);
}

TEST(ResConst, Tables) {
    EXPECT_EQ(IntervallKuerzel[at3Monat], QStringLiteral("3M"));
    EXPECT_EQ(IntervallTexte[at3Monat], QStringLiteral("Vierteljährlich"));
    EXPECT_EQ(IntervallTexte[at1Jahr], QStringLiteral("Jährlich"));
    EXPECT_EQ(TagTypTexte[ttUrlaub], QStringLiteral("Urlaubstag"));
    // The index is "is active" as a bool, not a TAktivTyp, whose avDeaktiv is 1.
    EXPECT_EQ(AktivTexte[true], QStringLiteral("aktiviert"));
    EXPECT_EQ(SternzeichenTabelle[0].LetzterTag, QStringLiteral("20.01.2000"));
    EXPECT_EQ(JahreszeitenTabelle[3].Name, QStringLiteral("Winter"));
}

} // namespace
