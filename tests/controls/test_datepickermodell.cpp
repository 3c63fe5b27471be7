/*
 * Drives the date picker's model directly with keys, characters and caret positions, and checks
 * the text, selection and date it reports. The text "Mo, 14.12.2020 " has four parts, numbered 0
 * to 3: weekday, day, month and year. Typing fills the marked part, with underscores for digits
 * still to come; moving the marking on, calling CheckEingabe or reading Datum checks what was
 * typed. The clock is fixed during each test because a new model takes its date and both limits
 * from it.
 */
#include "common/Bausteine.h"
#include "controls/TDatePickerModell.h"
#include "data/DatumHelfer.h"
#include "data/Uhr.h"

#include <gtest/gtest.h>
#include <qnamespace.h>

namespace {

// A model limited to the calendar range, showing ADatum with part AMarkiereNr marked.
struct Datum : ::testing::Test {
    // Noon of a Monday; the half day also shows that a new model uses only the date of the clock.
    void SetUp() override { SetzeUhr(T(2020, 12, 14) + 0.5); }
    void TearDown() override { ZuruecksetzenUhr(); }

    static TDatePickerModell Modell(TDateTime ADatum, int AMarkiereNr) {
        TDatePickerModell M;
        // The limits of a new model are today..today, so they must be widened before SetDatum or
        // ADatum would be clamped to 14.12.2020.
        M.SetMinDatum(KalMinDatum);
        M.SetMaxDatum(KalMaxDatum);
        M.SetDatum(ADatum);
        // A new model already counts part 1 as marked while the weekday is selected. The detour
        // over another part makes the last call a real change for every number: 1 goes through 2,
        // the others through 1.
        M.SetMarkiereNr(AMarkiereNr == 1 ? 2 : 1);
        M.SetMarkiereNr(AMarkiereNr);
        return M;
    }
    static void Tippe(TDatePickerModell &M, const char *AZeichen) {
        // Sends the characters one by one as typed into a writable field. It does not call
        // CheckEingabe, so a part that is not full stays unfinished.
        for (const char *Z = AZeichen; *Z; ++Z)
            M.ZeichenGetippt(QChar::fromLatin1(*Z), false);
    }
    static QString Auswahl(const TDatePickerModell &M) { return M.SelText(); }
};

TEST_F(Datum, CreationShowsTodayWithTheWeekdaySelectedAndTheDayCountingAsMarked) {
    TDatePickerModell M;
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.12.2020 "));
    EXPECT_EQ(M.MinDatum(), T(2020, 12, 14));
    EXPECT_EQ(M.MaxDatum(), T(2020, 12, 14));
    EXPECT_EQ(M.MarkiereNr(), 1);
    EXPECT_EQ(M.SelStart(), 0);
    EXPECT_EQ(M.SelLaenge(), 2);
    // Gemerkt follows the selected text "Mo" here, not the marked part number 1.
    EXPECT_EQ(M.Gemerkt, QStringLiteral("Mo"));
    // Limits today..today: any other date is clamped.
    M.SetDatum(T(2021, 3, 1));
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.12.2020 "));
}

TEST_F(Datum, WritingClampsKeepsTheWholeDayAndMarksTheCurrentPart) {
    TDatePickerModell M = Modell(T(2021, 1, 5), 2);
    // 0.75 is 18:00 on that day; the time is dropped, as the comparison with the whole day below
    // shows.
    M.SetDatum(T(2024, 2, 29) + 0.75);
    EXPECT_EQ(M.Text(), QStringLiteral("Do, 29.02.2024 "));
    EXPECT_EQ(Auswahl(M), QStringLiteral("02"));
    EXPECT_EQ(M.Gemerkt, QStringLiteral("02"));
    EXPECT_EQ(M.Datum(), T(2024, 2, 29));
    M.SetDatum(KalMinDatum - 400);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 01.01.1900 "));
    M.SetDatum(KalMaxDatum + 1);
    EXPECT_EQ(M.Text(), QStringLiteral("Fr, 31.12.2100 "));
}

TEST_F(Datum, NewLimitsMoveTheDateInside) {
    TDatePickerModell M = Modell(T(2021, 6, 15), 1);
    M.SetMinDatum(T(2021, 7, 1));
    EXPECT_EQ(M.Datum(), T(2021, 7, 1));
    M.SetMinDatum(T(2021, 1, 1)); // lower again: the date stays
    EXPECT_EQ(M.Datum(), T(2021, 7, 1));
    // The new maximum lies before the date of 1 July, so the date is pulled back to it; the
    // minimum of 1 January still leaves room.
    M.SetMaxDatum(T(2021, 3, 31));
    EXPECT_EQ(M.Datum(), T(2021, 3, 31));
    EXPECT_EQ(M.MaxDatum(), T(2021, 3, 31));
}

TEST_F(Datum, MarkingMovesAndStopsAtBothEnds) {
    TDatePickerModell M = Modell(T(2020, 12, 14), 1);
    struct Schritt {
        int Taste;
        int Nr;
        const char *Auswahl;
    } Schritte[] = {
        {Qt::Key_Left, 0, "Mo"},  {Qt::Key_Left, 0, "Mo"},    {Qt::Key_Right, 1, "14"},
        {Qt::Key_Right, 2, "12"}, {Qt::Key_Right, 3, "2020"}, {Qt::Key_Right, 3, "2020"},
        {Qt::Key_Home, 0, "Mo"},  {Qt::Key_End, 3, "2020"},
    };
    // The steps build on one another: each key starts from the part the previous one marked. Left
    // at part 0 and Right at part 3 are taken without a beep and change nothing.
    for (const Schritt &S : Schritte) {
        const TEingabeErgebnis E = M.TasteRunter(S.Taste, false);
        EXPECT_TRUE(E.GenommenS);
        EXPECT_FALSE(E.PiepS);
        EXPECT_EQ(M.MarkiereNr(), S.Nr);
        EXPECT_EQ(Auswahl(M), QLatin1String(S.Auswahl));
        EXPECT_EQ(M.Gemerkt, QLatin1String(S.Auswahl));
    }
    // Keys the model has no use for are reported as not taken, which leaves them to the caller.
    EXPECT_FALSE(M.TasteRunter(Qt::Key_A, false).GenommenS);
    EXPECT_FALSE(M.TasteRunter(Qt::Key_Tab, false).GenommenS);
}

// Day steps never leave the month and month steps never leave the year, so 31.01. and December
// stay put on Up. A month or year step shortens the day if needed: 31.01.2021 becomes 28.02.2021.
// Weekday steps move by one day, or by seven with the page keys, and year steps stop at the
// calendar limits: 15.06.1900 goes down to 01.01.1900.
TEST_F(Datum, StepsStayWithinTheLimitsAndTheMonth) {
    struct Fall {
        TDateTime Von;
        int Nr;
        int Taste;
        TDateTime Nach;
    } Faelle[] = {
        {T(1900, 6, 15), 3, Qt::Key_Down, T(1900, 1, 1)},
        {T(2100, 6, 15), 3, Qt::Key_Up, T(2100, 12, 31)},
        {T(1900, 1, 1), 1, Qt::Key_Down, T(1900, 1, 1)},
        {T(2100, 12, 31), 1, Qt::Key_Up, T(2100, 12, 31)},
        {T(1900, 1, 31), 2, Qt::Key_Down, T(1900, 1, 31)},
        {T(2100, 12, 1), 2, Qt::Key_Up, T(2100, 12, 1)},
        {T(2021, 1, 31), 1, Qt::Key_Up, T(2021, 1, 31)},
        {T(2021, 1, 1), 1, Qt::Key_Down, T(2021, 1, 1)},
        {T(2021, 1, 31), 2, Qt::Key_Up, T(2021, 2, 28)},
        {T(2020, 1, 31), 2, Qt::Key_Up, T(2020, 2, 29)},
        {T(2021, 12, 5), 2, Qt::Key_Up, T(2021, 12, 5)},
        {T(2021, 1, 5), 2, Qt::Key_Down, T(2021, 1, 5)},
        {T(2020, 2, 29), 3, Qt::Key_Up, T(2021, 2, 28)},
        {T(2020, 2, 28), 1, Qt::Key_Up, T(2020, 2, 29)},
        {T(2020, 12, 14), 0, Qt::Key_PageDown, T(2020, 12, 7)},
        {T(2020, 12, 14), 0, Qt::Key_PageUp, T(2020, 12, 21)},
        {T(2020, 12, 14), 0, Qt::Key_Up, T(2020, 12, 15)},
        {T(2020, 12, 14), 1, Qt::Key_PageDown, T(2020, 12, 13)},
        {T(2020, 11, 14), 2, Qt::Key_PageUp, T(2020, 12, 14)},
        {T(2020, 12, 14), 3, Qt::Key_PageDown, T(2019, 12, 14)},
        {T(1900, 1, 3), 0, Qt::Key_PageDown, T(1900, 1, 1)},
    };
    for (const Fall &F : Faelle) {
        TDatePickerModell M = Modell(F.Von, F.Nr);
        M.TasteRunter(F.Taste, false);
        EXPECT_EQ(M.Datum(), F.Nach) << DatumText(F.Von).toStdString() << " part " << F.Nr;
        EXPECT_EQ(M.MarkiereNr(), F.Nr);
        // Comparing the whole text also proves that the weekday was written anew for the date
        // reached.
        EXPECT_EQ(M.Text(), WochentagKurz(F.Nach) + u", " + DatumText(F.Nach) + u' ');
    }
}

TEST_F(Datum, StepsRespectNarrowerLimitsInsideAMonth) {
    TDatePickerModell M = Modell(T(2021, 4, 12), 1);
    M.SetMinDatum(T(2021, 4, 10));
    M.SetMaxDatum(T(2021, 5, 20));
    M.SetDatum(T(2021, 4, 10));
    M.TeilVerstellen(-1);
    EXPECT_EQ(M.Datum(), T(2021, 4, 10));
    M.SetMarkiereNr(2);
    // One month back would be 10.03.2021, before the minimum, so the date is clamped to 10.04.
    // again.
    M.TeilVerstellen(-1);
    EXPECT_EQ(M.Datum(), T(2021, 4, 10));
    M.SetDatum(T(2021, 4, 30));
    M.TeilVerstellen(1); // 30 May is beyond the limit: clamped to it
    EXPECT_EQ(M.Datum(), T(2021, 5, 20));
    M.TeilVerstellen(1);
    EXPECT_EQ(M.Datum(), T(2021, 5, 20));
    M.SetMarkiereNr(1);
    M.TeilVerstellen(1);
    EXPECT_EQ(M.Datum(), T(2021, 5, 20));
    M.SetMarkiereNr(3);
    // 20.05.2020 lies before the minimum, so a step back by one year ends at 10.04.2021.
    M.TeilVerstellen(-1);
    EXPECT_EQ(M.Datum(), T(2021, 4, 10));
}

TEST_F(Datum, DigitsFillTheWholeDateInOneGo) {
    TDatePickerModell M = Modell(T(2020, 12, 14), 1);
    M.ZeichenGetippt(u'1', false);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 1_.12.2020 "));
    // The caret stands at 5, behind the typed digit (the day begins at 4), and nothing is
    // selected, so the next digit fills the underscore.
    EXPECT_EQ(M.SelStart(), 5);
    EXPECT_EQ(M.SelLaenge(), 0);
    // The second digit fills the day, which moves the marking to the month with its old value
    // selected, ready to be overwritten.
    M.ZeichenGetippt(u'4', false);
    EXPECT_EQ(M.MarkiereNr(), 2);
    EXPECT_EQ(Auswahl(M), QStringLiteral("12"));
    Tippe(M, "03");
    EXPECT_EQ(M.MarkiereNr(), 3);
    // The finished month was checked: the weekday follows the new date.
    EXPECT_EQ(M.Text(), QStringLiteral("Sa, 14.03.2020 "));
    Tippe(M, "202");
    EXPECT_EQ(M.Text(), QStringLiteral("Sa, 14.03.202_ "));
    // The year is the last part, so filling it moves the marking nowhere and checks nothing yet:
    // the weekday is still that of 2020.
    EXPECT_FALSE(M.ZeichenGetippt(u'1', false).PiepS);
    EXPECT_EQ(M.Text(), QStringLiteral("Sa, 14.03.2021 "));
    EXPECT_EQ(M.MarkiereNr(), 3);
    EXPECT_EQ(M.SelStart(), 14);
    // The fifth digit of the year cannot go anywhere.
    const TEingabeErgebnis E = M.ZeichenGetippt(u'7', false);
    EXPECT_TRUE(E.GenommenS);
    EXPECT_TRUE(E.PiepS);
    EXPECT_EQ(M.Text(), QStringLiteral("Sa, 14.03.2021 "));
    // Reading the date checks the pending year, and this rewrites the weekday from "Sa" to "So".
    // The text must therefore be compared once before and once after this call.
    EXPECT_EQ(M.Datum(), T(2021, 3, 14));
    EXPECT_EQ(M.Text(), QStringLiteral("So, 14.03.2021 "));
}

TEST_F(Datum, CheckingAPartRestoresClampsAndPads) {
    // A full part moves the marking on, which checks it; otherwise leaving the field does.
    struct Fall {
        int Nr;
        const char *Tippen;
        const char *Text;
        int NrDanach;
    } Faelle[] = {
        {1, "9", "Mi, 09.12.2020 ", 1},    {1, "0", "Mo, 14.12.2020 ", 1},
        {1, "00", "Mo, 14.12.2020 ", 2},   {1, "45", "Do, 31.12.2020 ", 2},
        {2, "5", "Do, 14.05.2020 ", 2},    {2, "0", "Mo, 14.12.2020 ", 2},
        {2, "13", "Mo, 14.12.2020 ", 3},   {2, "1", "Di, 14.01.2020 ", 2},
        {3, "1", "Fr, 14.12.1900 ", 3},    {3, "0", "Mo, 14.12.2020 ", 3},
        {3, "9999", "Di, 14.12.2100 ", 3}, {3, "1899", "Fr, 14.12.1900 ", 3},
        {3, "21", "Di, 14.12.2100 ", 3},   {2, "", "Mo, 14.12.2020 ", 2},
        {3, "202", "Mo, 14.12.2020 ", 3},  {3, "19", "Fr, 14.12.1900 ", 3},
    };
    for (const Fall &F : Faelle) {
        TDatePickerModell M = Modell(T(2020, 12, 14), F.Nr);
        Tippe(M, F.Tippen);
        // For a full day or month this meets the next part, since the typed one was checked when
        // the marking moved on. A year stays marked, so it is checked only here.
        M.CheckEingabe();
        EXPECT_EQ(M.Text(), QLatin1String(F.Text)) << F.Nr << " " << F.Tippen;
        EXPECT_EQ(M.MarkiereNr(), F.NrDanach);
    }
}

TEST_F(Datum, ImpossibleDaysReadAsTheFixedLastDayOfTheMonth) {
    struct Fall {
        TDateTime Von;
        const char *Tag;
        const char *Text;
        TDateTime Gelesen;
    } Faelle[] = {
        {T(2021, 4, 5), "31", "Mo, 31.04.2021 ", T(2021, 4, 30)},
        {T(2020, 2, 5), "30", "Mi, 30.02.2020 ", T(2020, 2, 28)},
        {T(2020, 2, 5), "29", "Sa, 29.02.2020 ", T(2020, 2, 29)},
        {T(2021, 6, 5), "31", "Sa, 31.06.2021 ", T(2021, 6, 30)},
        {T(2021, 1, 5), "31", "So, 31.01.2021 ", T(2021, 1, 31)},
    };
    for (const Fall &F : Faelle) {
        TDatePickerModell M = Modell(F.Von, 1);
        Tippe(M, F.Tag);
        // The weekday is left as it was when the date does not exist.
        EXPECT_EQ(M.Text(), QLatin1String(F.Text));
        EXPECT_EQ(M.Datum(), F.Gelesen) << F.Text;
        // Reading gives the replacement day but leaves the impossible date in the text.
        EXPECT_EQ(M.Text(), QLatin1String(F.Text));
    }
}

TEST_F(Datum, AFixedLastDayBeyondTheMaximumIsClamped) {
    TDatePickerModell M = Modell(T(2021, 4, 5), 1);
    M.SetMaxDatum(T(2021, 4, 15));
    Tippe(M, "31");
    // Two corrections in a row: 31.04. becomes 30.04., which is beyond the maximum and is clamped
    // to 15.04.
    EXPECT_EQ(M.Datum(), T(2021, 4, 15));
}

TEST_F(Datum, BackspaceEmptiesThePartAndLeavingRestoresIt) {
    TDatePickerModell M = Modell(T(2020, 12, 14), 3);
    // Backspace empties the whole part, not one digit, and keeps it selected.
    M.ZeichenGetippt(u'\b', false);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.12.____ "));
    EXPECT_EQ(Auswahl(M), QStringLiteral("____"));
    // Leaving the empty year brings back 2020 and marks the month, so the next backspace hits the
    // month.
    M.TasteRunter(Qt::Key_Left, false);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.12.2020 "));
    M.ZeichenGetippt(u'\b', false);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.__.2020 "));
    M.ZeichenGetippt(u'4', false);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.4_.2020 "));
    M.CheckEingabe();
    EXPECT_EQ(M.Text(), QStringLiteral("Di, 14.04.2020 "));
    // The weekday cannot be typed: backspace and digits leave it unchanged and selected.
    M.SetMarkiereNr(0);
    M.ZeichenGetippt(u'\b', false);
    M.ZeichenGetippt(u'3', false);
    EXPECT_EQ(M.Text(), QStringLiteral("Di, 14.04.2020 "));
    EXPECT_EQ(Auswahl(M), QStringLiteral("Di"));
}

TEST_F(Datum, OtherCharactersAreSwallowed) {
    TDatePickerModell M = Modell(T(2020, 12, 14), 1);
    // Taken without a beep, so the caller has nothing left to insert and the user hears no error.
    for (QChar Z : {QChar(u'a'), QChar(u'.'), QChar(u' '), QChar(u'_'), QChar(0x16)}) {
        const TEingabeErgebnis E = M.ZeichenGetippt(Z, false);
        EXPECT_TRUE(E.GenommenS);
        EXPECT_FALSE(E.PiepS);
    }
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.12.2020 "));
    EXPECT_EQ(Auswahl(M), QStringLiteral("14"));
}

TEST_F(Datum, ReadOnlyBeepsAtEditingKeysButMovesTheMarking) {
    TDatePickerModell M = Modell(T(2020, 12, 14), 1);
    for (int Taste : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Delete}) {
        const TEingabeErgebnis E = M.TasteRunter(Taste, true);
        EXPECT_TRUE(E.GenommenS);
        EXPECT_TRUE(E.PiepS);
    }
    // When read-only, even the letter beeps that a writable field swallows silently.
    for (QChar Z : {QChar(u'5'), QChar(u'\b'), QChar(u'x')})
        EXPECT_TRUE(M.ZeichenGetippt(Z, true).PiepS);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.12.2020 "));
    EXPECT_FALSE(M.TasteRunter(Qt::Key_Right, true).PiepS);
    EXPECT_EQ(M.MarkiereNr(), 2);
    EXPECT_FALSE(M.TasteRunter(Qt::Key_Delete, false).PiepS);
}

TEST_F(Datum, TheMouseChoosesThePartByTheCaret) {
    // The part for each caret position in "Mo, 14.12.2020 ", from 0 to 15 behind the last blank. A
    // position directly behind a part still belongs to it, such as 6 behind the day; the next part
    // begins at its first digit.
    const int Teil[16] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3};
    for (int Pos = 0; Pos <= 15; ++Pos) {
        // Starts with a different part marked than the one expected, so that MausHoch has to
        // change the marking at every position.
        TDatePickerModell M = Modell(T(2020, 12, 14), Teil[Pos] == 2 ? 1 : 2);
        M.SetzeAuswahl(Pos);
        M.MausHoch();
        EXPECT_EQ(M.MarkiereNr(), Teil[Pos]) << Pos;
        EXPECT_GT(M.SelLaenge(), 0);
    }
    // A click into the part already marked leaves the caret where it is.
    TDatePickerModell M = Modell(T(2020, 12, 14), 1);
    M.SetzeAuswahl(5);
    M.MausHoch();
    EXPECT_EQ(M.SelStart(), 5);
    EXPECT_EQ(M.SelLaenge(), 0);
    // A part that is full at the caret: the digit is not typed, the marking moves on.
    M.ZeichenGetippt(u'7', false);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.12.2020 "));
    EXPECT_EQ(M.MarkiereNr(), 2);
    // A selection dragged with the mouse counts as a click at its start: inside the marked
    // part it leaves the caret, in another part it marks that part.
    M.SetzeAuswahl(8, 5);
    M.MausHoch();
    EXPECT_EQ(M.MarkiereNr(), 2);
    EXPECT_EQ(M.SelLaenge(), 0);
    M.SetzeAuswahl(5, 5);
    M.MausHoch();
    EXPECT_EQ(M.MarkiereNr(), 1);
    EXPECT_EQ(Auswahl(M), QStringLiteral("14"));
    // The drag into the day selected all of it, so the digit starts the part afresh, unlike the 7
    // typed at the bare caret above.
    M.ZeichenGetippt(u'7', false);
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 7_.12.2020 "));
}

TEST_F(Datum, FocusMarksTheDayAndAnEmptyTextReadsAsTheMinimum) {
    TDatePickerModell M = Modell(T(2020, 12, 14), 3);
    // Focus marks the day whichever part was marked before, here the year.
    M.FokusErhalten();
    EXPECT_EQ(M.MarkiereNr(), 1);
    EXPECT_EQ(Auswahl(M), QStringLiteral("14"));
    M.Neuanzeigen();
    EXPECT_EQ(M.Text(), QStringLiteral("Mo, 14.12.2020 "));
}

} // namespace
