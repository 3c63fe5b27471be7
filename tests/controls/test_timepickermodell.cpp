/*
 * Checks the time entry logic without a window: keys, characters, caret positions and focus are
 * passed to the model as plain calls, and its text, marking and results are read back. A new model
 * takes its time from the clock, so the fixture fixes the clock before each test and resets it
 * afterwards. Most tests build a model with a given time and marked part, feed it input and
 * compare the text or the value. Typed digits may stand unfinished or out of range until the part
 * is left or CheckEingabe runs.
 */
#include "controls/TTimePickerModell.h"
#include "data/Uhr.h"

#include <gtest/gtest.h>
#include <qnamespace.h>

namespace {

struct Zeit : ::testing::Test {
    // The whole number is the day and the fraction the time of day; the model is expected to use
    // the fraction alone.
    void SetUp() override { SetzeUhr(44000 + KodiereZeit(7, 0, 30)); }
    void TearDown() override { ZuruecksetzenUhr(); }

    // Part 1 is the hours and part 2 the minutes.
    static TTimePickerModell Modell(int AStunde, int AMinute, int AMarkiereNr) {
        TTimePickerModell M;
        M.SetZeit(KodiereZeit(AStunde, AMinute));
        M.SetMarkiereNr(AMarkiereNr);
        return M;
    }
    static void Tippe(TTimePickerModell &M, const char *AZeichen) {
        // Results are dropped here, so a test that cares about the beep calls ZeichenGetippt
        // itself.
        for (const char *Z = AZeichen; *Z; ++Z)
            M.ZeichenGetippt(QChar::fromLatin1(*Z), false);
    }
};

TEST_F(Zeit, CreationShowsNowWithoutSecondsAndMarksTheHours) {
    TTimePickerModell M;
    EXPECT_EQ(M.Text(), QStringLiteral("07:00 "));
    EXPECT_EQ(M.MarkiereNr(), 1);
    EXPECT_EQ(M.SelText(), QStringLiteral("07"));
    EXPECT_EQ(M.Gemerkt, QStringLiteral("07"));
    EXPECT_EQ(M.MinZeit, 0);
    EXPECT_EQ(M.MaxZeit, KodiereZeit(23, 59, 59));
    // The shown text is read: the seconds are gone.
    EXPECT_EQ(M.Zeit(), KodiereZeit(7, 0));
}

TEST_F(Zeit, WritingKeepsTheTimeOfDayAndClampsToTheLimits) {
    TTimePickerModell M = Modell(7, 0, 2);
    // The day part 44000 is dropped, and the minutes stay marked across the write.
    M.SetZeit(44000 + KodiereZeit(13, 45));
    EXPECT_EQ(M.Text(), QStringLiteral("13:45 "));
    EXPECT_EQ(M.SelText(), QStringLiteral("45"));
    M.MinZeit = KodiereZeit(8, 0);
    M.MaxZeit = KodiereZeit(18, 30);
    M.SetZeit(KodiereZeit(6, 0));
    EXPECT_EQ(M.Text(), QStringLiteral("08:00 "));
    M.SetZeit(KodiereZeit(19, 0));
    EXPECT_EQ(M.Text(), QStringLiteral("18:30 "));
    // Reading is not clamped.
    M.SetMarkiereNr(1);
    Tippe(M, "20");
    // 20:30 lies above MaxZeit, yet it comes back as typed, because the limits apply when a time
    // is written.
    EXPECT_EQ(M.Zeit(), KodiereZeit(20, 30));
}

TEST_F(Zeit, StepsWrapWithinTheMarkedPart) {
    struct Fall {
        int H, M, Nr, Taste, NachH, NachM;
    } Faelle[] = {
        {22, 15, 1, Qt::Key_PageUp, 0, 15}, {3, 15, 1, Qt::Key_PageDown, 23, 15},
        {10, 59, 2, Qt::Key_Up, 10, 0},     {10, 0, 2, Qt::Key_Down, 10, 59},
        {21, 0, 1, Qt::Key_PageUp, 0, 0},   {2, 0, 1, Qt::Key_PageDown, 23, 0},
        {17, 0, 1, Qt::Key_PageUp, 23, 0},  {23, 30, 1, Qt::Key_Up, 0, 30},
        {0, 30, 1, Qt::Key_Down, 23, 30},   {8, 57, 2, Qt::Key_PageUp, 8, 0},
        {8, 5, 2, Qt::Key_PageDown, 8, 59}, {8, 54, 2, Qt::Key_PageUp, 8, 0},
        {8, 53, 2, Qt::Key_PageUp, 8, 59},
    };
    // The page rows fit a step of 6 that stops at the opposite end on overshoot: 17 gives 23, but
    // 21 gives 0, not 3. Likewise minute 53 gives 59 and 54 gives 0.
    for (const Fall &F : Faelle) {
        TTimePickerModell M = Modell(F.H, F.M, F.Nr);
        EXPECT_TRUE(M.TasteRunter(F.Taste, false).GenommenS);
        // Comparing the full time also shows that wrapping carries nothing over: 10:59 goes to
        // 10:00.
        EXPECT_EQ(M.Zeit(), KodiereZeit(F.NachH, F.NachM)) << F.H << ":" << F.M;
        EXPECT_EQ(M.MarkiereNr(), F.Nr);
    }
}

TEST_F(Zeit, TypingAndLeavingAPart) {
    struct Fall {
        int Nr;
        const char *Tippen;
        const char *Text;
    } Faelle[] = {
        {1, "9", "09:30 "},  {1, "00", "00:30 "}, {1, "0", "00:30 "},
        {1, "24", "23:30 "}, {1, "99", "23:30 "}, {2, "75", "14:59 "},
        {2, "60", "14:59 "}, {2, "7", "14:07 "},  {2, "", "14:30 "},
    };
    for (const Fall &F : Faelle) {
        TTimePickerModell M = Modell(14, 30, F.Nr);
        Tippe(M, F.Tippen);
        // Two hour digits have already moved the marking to the minutes, so the check must leave
        // the untouched 30 alone. Too large values end at 23 or 59, a single digit gets a leading
        // zero, and 0 is a valid hour.
        M.CheckEingabe();
        EXPECT_EQ(M.Text(), QLatin1String(F.Text)) << F.Nr << " " << F.Tippen;
    }
}

TEST_F(Zeit, DigitsFillHoursThenMinutesAndBeepWhenFull) {
    TTimePickerModell M = Modell(14, 30, 1);
    M.ZeichenGetippt(u'0', false);
    EXPECT_EQ(M.Text(), QStringLiteral("0_:30 "));
    // The caret stands behind the first digit, where the second one goes.
    EXPECT_EQ(M.SelStart(), 1);
    M.ZeichenGetippt(u'7', false);
    EXPECT_EQ(M.MarkiereNr(), 2);
    EXPECT_EQ(M.SelText(), QStringLiteral("30"));
    Tippe(M, "3");
    EXPECT_FALSE(M.ZeichenGetippt(u'0', false).PiepS);
    EXPECT_EQ(M.Text(), QStringLiteral("07:30 "));
    const TEingabeErgebnis E = M.ZeichenGetippt(u'5', false);
    EXPECT_TRUE(E.PiepS);
    EXPECT_EQ(M.Text(), QStringLiteral("07:30 "));
    EXPECT_EQ(M.Zeit(), KodiereZeit(7, 30));
}

TEST_F(Zeit, BackspaceMarkingMouseAndFocus) {
    TTimePickerModell M = Modell(14, 30, 2);
    // Backspace arrives as a character, not through TasteRunter.
    M.ZeichenGetippt(u'\b', false);
    EXPECT_EQ(M.Text(), QStringLiteral("14:__ "));
    EXPECT_EQ(M.SelText(), QStringLiteral("__"));
    // Leaving the emptied minutes restores the 30.
    M.TasteRunter(Qt::Key_Home, false);
    EXPECT_EQ(M.Text(), QStringLiteral("14:30 "));
    EXPECT_EQ(M.MarkiereNr(), 1);
    M.TasteRunter(Qt::Key_Left, false);
    EXPECT_EQ(M.MarkiereNr(), 1);
    M.TasteRunter(Qt::Key_End, false);
    M.TasteRunter(Qt::Key_Right, false);
    EXPECT_EQ(M.MarkiereNr(), 2);
    EXPECT_TRUE(M.TasteRunter(Qt::Key_Delete, true).GenommenS);
    EXPECT_FALSE(M.TasteRunter(Qt::Key_Delete, true).PiepS);
    EXPECT_EQ(M.Text(), QStringLiteral("14:30 "));
    // Runs through all caret positions of the six-character text. Position 2, before the colon,
    // still counts as hours; 3 and beyond are minutes.
    for (int Pos = 0; Pos <= 6; ++Pos) {
        M.SetzeAuswahl(Pos);
        M.MausHoch();
        EXPECT_EQ(M.MarkiereNr(), Pos <= 2 ? 1 : 2) << Pos;
    }
    // The loop ended on the minutes, so this shows that gaining the focus goes back to the hours.
    M.FokusErhalten();
    EXPECT_EQ(M.MarkiereNr(), 1);
    EXPECT_EQ(M.SelText(), QStringLiteral("14"));
    // Typing into the time picker knows no read-only state.
    EXPECT_FALSE(M.ZeichenGetippt(u'9', true).PiepS);
    EXPECT_EQ(M.Text(), QStringLiteral("9_:30 "));
    // Redisplaying discards the unfinished 9 and shows the stored time again.
    M.Neuanzeigen();
    EXPECT_EQ(M.Text(), QStringLiteral("14:30 "));
}

} // namespace
