// The date and time picker widgets driven with real key and mouse events.

#include "common/Bausteine.h"
#include "controls/TDatePicker.h"
#include "controls/TTimePicker.h"
#include "controls/TUpDown.h"
#include "data/Uhr.h"
#include "platform/Piep.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Counts beeps. SetUp installs a function that bumps it and sets it back to 0, so a test reads the
// beeps since its own start.
int GPiepe = 0;

// What a screen reader reads from the field: text, selected text and caret.
struct TZugang {
    QString Text;
    QString Auswahl;
    int Caret;
    // Lets one EXPECT_EQ compare text, selection and caret together; the stream operator below
    // makes a mismatch print all three.
    bool operator==(const TZugang &) const = default;
};

std::ostream &operator<<(std::ostream &AOut, const TZugang &AZ) {
    return AOut << '[' << AZ.Text.toStdString() << "] sel [" << AZ.Auswahl.toStdString()
                << "] caret " << AZ.Caret;
}

// Asks the accessibility interface instead of the widget's own getters, so a field that draws
// correctly but reports wrongly still fails. Without a text interface the result has caret -1 and
// a marker text, which makes the comparison fail instead of dereferencing null.
TZugang Zugang(QWidget *AFeld) {
    QAccessibleInterface *I = QAccessible::queryAccessibleInterface(AFeld);
    QAccessibleTextInterface *T = I ? I->textInterface() : nullptr;
    if (!T)
        return {QStringLiteral("<no text interface>"), QString(), -1};
    TZugang Z{T->text(0, T->characterCount()), QString(), T->cursorPosition()};
    // With nothing selected Auswahl stays empty; the tests expect that after a digit has been
    // typed into a part.
    if (T->selectionCount() == 1) {
        int Start = 0, Ende = 0;
        T->selection(0, &Start, &Ende);
        Z.Auswahl = Z.Text.mid(Start, Ende - Start);
    }
    return Z;
}

struct Picker : ::testing::Test {
    void SetUp() override {
        // The clock must stand before the pickers are built: tests rely on Monday 14.12.2020 and
        // 07:00 being shown without setting either value themselves.
        SetzeUhr(T(2020, 12, 14) + KodiereZeit(7, 0, 30));
        GPiepe = 0;
        // The previous beep function is kept so that TearDown can put it back for whatever runs
        // next in this process.
        FVorher = SetzePiepFunktion([] { ++GPiepe; });
        Fenster = new QDialog;
        Datum = new TDatePicker(Fenster);
        // The range is opened to the calendar's limits because several tests step or type up to
        // 01.01.1900 and the year 2100.
        Datum->SetMinDatum(KalMinDatum);
        Datum->SetMaxDatum(KalMaxDatum);
        // The arguments are top, left and width, in that order; the placement test reads them back
        // through Top(), Left() and Width().
        Datum->Bounds(10, 10, 200);
        Zeit = new TTimePicker(Fenster);
        Zeit->Bounds(50, 10, 100);
        Andere = new QPushButton(QStringLiteral("OK"), Fenster);
        Andere->move(10, 90);
        // Needed by the Return test: a Return that the picker lets through clicks this button, and
        // its click accepts the dialog.
        Andere->setDefault(true);
        QObject::connect(Andere, &QPushButton::clicked, Fenster, &QDialog::accept);
        Fenster->resize(300, 140);
        Fenster->show();
        Fenster->activateWindow();
        // Focus and key handling depend on an active window, so a test stops here if activation
        // fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Fenster));
        // Gaining the focus marks the day, which is why many tests type or step the day at once
        // without choosing a part first.
        Datum->setFocus();
        ASSERT_TRUE(Datum->hasFocus());
    }
    void TearDown() override {
        // The window owns the pickers and the OK button as its children, so this one delete frees
        // them too.
        delete Fenster;
        SetzePiepFunktion(FVorher);
        ZuruecksetzenUhr();
    }

    // Keys in xdotool-like order, sent to the focused widget.
    static void Tasten(std::initializer_list<Qt::Key> ATasten) {
        // The focused widget is looked up anew for each key. In a list such as Tab, Up the second
        // key therefore goes to the widget that Tab led to.
        for (Qt::Key Taste : ATasten)
            QTest::keyClick(QApplication::focusWidget(), Taste);
    }
    static void Tippe(const char *AText) {
        for (const char *Z = AText; *Z; ++Z)
            QTest::keyClick(QApplication::focusWidget(), *Z);
    }
    // A mouse click on the character position APos of a field.
    static void Klick(QLineEdit *AFeld, int APos) {
        // Tries the pixels at half height from left to right until the field maps one to APos, so
        // the tests don't depend on font widths. If no pixel fits, the failure is recorded but the
        // test goes on without a click.
        for (int X = 0; X < AFeld->width(); ++X) {
            const QPoint P(X, AFeld->height() / 2);
            if (AFeld->cursorPositionAt(P) == APos) {
                QTest::mouseClick(AFeld, Qt::LeftButton, {}, P);
                return;
            }
        }
        ADD_FAILURE() << "no point for position " << APos;
    }
    void Zeige(TDateTime ADatum, int AMarkiereNr) {
        // Date first, then the part to mark: 0 is the weekday, 1 the day, 2 the month and 3 the
        // year.
        Datum->SetDatum(ADatum);
        Datum->SetMarkiereNr(AMarkiereNr);
    }

    QDialog *Fenster = nullptr;
    TDatePicker *Datum = nullptr;
    TTimePicker *Zeit = nullptr;
    QPushButton *Andere = nullptr;
    TPiepFunktion FVorher = nullptr;
};

TEST_F(Picker, PlacementCoversFieldAndButtonAndRedisplaysTheDate) {
    TUpDown *UD = Datum->UpDown();
    ASSERT_NE(UD, nullptr);
    EXPECT_EQ(UD->parentWidget(), Fenster);
    EXPECT_EQ(Datum->Top(), 10);
    EXPECT_EQ(Datum->Left(), 10);
    EXPECT_EQ(Datum->Width(), 200);
    // The width given to Bounds is shared: field and up-down button together fill the 200 pixels.
    EXPECT_EQ(Datum->width() + UD->width(), 200);
    // QRect::right() is the last pixel inside the rectangle, so + 1 means the button touches the
    // field without gap or overlap.
    EXPECT_EQ(UD->geometry().left(), Datum->geometry().right() + 1);
    EXPECT_EQ(UD->y(), Datum->y());
    EXPECT_EQ(UD->height(), Datum->height());
    // None of these may take the focus, or clicking an arrow would move it out of the field and
    // trigger the check done on leaving.
    for (QWidget *W : {static_cast<QWidget *>(UD), static_cast<QWidget *>(UD->KnopfAuf()),
                       static_cast<QWidget *>(UD->KnopfAb())})
        EXPECT_EQ(W->focusPolicy(), Qt::NoFocus);

    Datum->Bounds(30, 40, 250);
    EXPECT_EQ(Datum->Top(), 30);
    EXPECT_EQ(Datum->Left(), 40);
    EXPECT_EQ(Datum->Width(), 250);
    EXPECT_EQ(UD->geometry().left(), Datum->geometry().right() + 1);
    EXPECT_EQ(UD->y(), 30);

    // What was typed since the date was last written is dropped by a new placement.
    Tippe("3");
    // The first digit replaces the marked day and leaves a placeholder; the weekday is not
    // recomputed while a part is half typed.
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 3_.12.2020 "));
    Datum->SetLeft(12);
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.2020 "));
    EXPECT_EQ(Datum->selectedText(), QStringLiteral("14"));

    // Deleting the picker takes its button along.
    QPointer<TUpDown> Knopf = UD;
    // The button is a child of the window, not of the picker, so Qt's parent ownership alone would
    // not remove it here.
    delete Datum;
    Datum = nullptr;
    EXPECT_TRUE(Knopf.isNull());
}

TEST_F(Picker, TheUnfocusedPickerKeepsItsMarkedPartWhenTheWindowIsActivated) {
    QCoreApplication::processEvents();
    EXPECT_FALSE(Zeit->hasFocus());
    // Zeit has not had the focus yet, but its hours are already marked with the caret behind them.
    EXPECT_EQ(Zugang(Zeit), (TZugang{QStringLiteral("07:00 "), QStringLiteral("07"), 2}));
}

TEST_F(Picker, ContextMenuIsEmptyAndTabAndReturnReachTheWindow) {
    QContextMenuEvent Menue(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            Datum->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Datum, &Menue);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    Tasten({Qt::Key_Tab});
    EXPECT_TRUE(Zeit->hasFocus());
    Tasten({Qt::Key_Backtab});
    EXPECT_TRUE(Datum->hasFocus());
    // Return presses the dialog's default button.
    QTest::keyClick(Datum, Qt::Key_Return);
    // The result can still be read after accept() because the dialog is closed but not deleted.
    EXPECT_EQ(Fenster->result(), QDialog::Accepted);
}

TEST_F(Picker, StepsStopAtTheCalendarLimits) {
    struct Fall {
        TDateTime Von;
        int Nr;
        Qt::Key Taste;
        const char *Text;
    } Faelle[] = {
        {T(1900, 6, 15), 3, Qt::Key_Down, "Mo, 01.01.1900 "},
        {T(2100, 6, 15), 3, Qt::Key_Up, "Fr, 31.12.2100 "},
        {T(1900, 1, 1), 1, Qt::Key_Down, "Mo, 01.01.1900 "},
        {T(1900, 1, 1), 0, Qt::Key_PageDown, "Mo, 01.01.1900 "},
        {T(2100, 12, 31), 1, Qt::Key_Up, "Fr, 31.12.2100 "},
        {T(2021, 1, 31), 1, Qt::Key_Up, "So, 31.01.2021 "},
        {T(2021, 1, 31), 2, Qt::Key_Up, "So, 28.02.2021 "},
        {T(2020, 12, 14), 0, Qt::Key_PageDown, "Mo, 07.12.2020 "},
        {T(2020, 12, 14), 1, Qt::Key_PageDown, "So, 13.12.2020 "},
    };
    // Stepping the year down from 15.06.1900 would leave the range, so the whole date stops at
    // 01.01.1900, not just the year. The day stops at the end of its month (31.01. stays), while a
    // month step shortens the day: 31.01. becomes 28.02. Page keys move the weekday part by seven
    // days and the day part by one.
    for (const Fall &F : Faelle) {
        Zeige(F.Von, F.Nr);
        // Taken before the key for its length alone. Afterwards the expected part is cut from
        // F.Text at the current selection start: for the year that is four characters from
        // position 10.
        const QString Teil = Datum->selectedText();
        Tasten({F.Taste});
        EXPECT_EQ(Datum->text(), QLatin1String(F.Text)) << DatumText(F.Von).toStdString();
        EXPECT_EQ(Datum->MarkiereNr(), F.Nr);
        EXPECT_EQ(Zugang(Datum).Auswahl,
                  QLatin1String(F.Text).mid(Datum->selectionStart(), Teil.size()));
    }
    // Running into a limit is silent; the beep is kept for refused input.
    EXPECT_EQ(GPiepe, 0);
}

TEST_F(Picker, DaysTheMonthLacksReadAsItsFixedLastDay) {
    Zeige(T(2021, 4, 5), 1);
    Tippe("31");
    // The day is full after two digits, so the marking moves to the month, yet 31.04. stays on
    // display with its old weekday.
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 31.04.2021 "));
    EXPECT_EQ(Datum->MarkiereNr(), 2);
    Tasten({Qt::Key_Tab});
    // Leaving the field doesn't rewrite the text either. Compare the text before calling Datum(),
    // since reading the date can redisplay it.
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 31.04.2021 "));
    EXPECT_EQ(Datum->Datum(), T(2021, 4, 30));

    Datum->setFocus();
    Zeige(T(2020, 2, 5), 1);
    Tippe("30");
    // The expected day is the 28th although 2020 is a leap year: the replacement day is fixed per
    // month.
    EXPECT_EQ(Datum->Datum(), T(2020, 2, 28));
}

TEST_F(Picker, TypingIntoTheMonthAndTheYear) {
    struct Fall {
        int Nr;
        const char *Tippen;
        const char *Text;
    } Faelle[] = {
        {2, "5", "Do, 14.05.2020 "},    {2, "0", "Mo, 14.12.2020 "},
        {2, "13", "Mo, 14.12.2020 "},   {3, "1", "Fr, 14.12.1900 "},
        {1, "1403", "Sa, 14.03.2020 "}, {1, "14032021", "So, 14.03.2021 "},
    };
    // A lone 5 becomes 05, month 0 ends as 12, and year 1 is raised to 1900. Digits run on into
    // the next part, so 14032021 typed at the day fills day, month and year.
    for (const Fall &F : Faelle) {
        Zeige(T(2020, 12, 14), F.Nr);
        Tippe(F.Tippen);
        Tasten({Qt::Key_Tab}); // leaving the field checks the input
        EXPECT_TRUE(Zeit->hasFocus());
        EXPECT_EQ(Datum->text(), QLatin1String(F.Text)) << F.Tippen;
        // Tab has moved the focus to the time picker, so the next row needs it back here.
        Datum->setFocus();
    }
    // 13: the second digit fills the month, the marking moves on to the year.
    Zeige(T(2020, 11, 14), 2);
    // Starting in November shows that 13 is held at 12. In the table above, which starts in
    // December, a restored old month would look the same.
    Tippe("13");
    EXPECT_EQ(Datum->MarkiereNr(), 3);
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.2020 "));
    EXPECT_EQ(Datum->selectedText(), QStringLiteral("2020"));
    EXPECT_EQ(GPiepe, 0);
}

TEST_F(Picker, TheFifthYearDigitBeeps) {
    Tasten({Qt::Key_End});
    Tippe("2021");
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.2021 "));
    EXPECT_EQ(GPiepe, 0);
    Tippe("7");
    EXPECT_EQ(GPiepe, 1);
    // The refused digit leaves the text alone, and the weekday still belongs to 2020.
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.2021 "));
    // Reading the date also redisplays it: the next line finds Di where Mo stood before this call,
    // so the order of these checks matters.
    EXPECT_EQ(Datum->Datum(), T(2021, 12, 14));
    EXPECT_EQ(Datum->text(), QStringLiteral("Di, 14.12.2021 "));
}

TEST_F(Picker, MarkingWithArrowsHomeEndAndTheMouse) {
    struct Schritt {
        Qt::Key Taste;
        const char *Auswahl;
    } Schritte[] = {{Qt::Key_Home, "Mo"},  {Qt::Key_Left, "Mo"},    {Qt::Key_Right, "14"},
                    {Qt::Key_End, "2020"}, {Qt::Key_Right, "2020"}, {Qt::Key_Left, "12"}};
    // Left on the weekday and Right on the year stay put, so the marking does not wrap around.
    for (const Schritt &S : Schritte) {
        Tasten({S.Taste});
        EXPECT_EQ(Datum->selectedText(), QLatin1String(S.Auswahl));
        // The caret is expected behind the marked part, here and in what the screen reader gets.
        const int Ende = Datum->selectionStart() + int(Datum->selectedText().size());
        EXPECT_EQ(Zugang(Datum), (TZugang{Datum->text(), QLatin1String(S.Auswahl), Ende}));
    }
    // Shift or Control do not change what the arrows do.
    QTest::keyClick(Datum, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Datum->selectedText(), QStringLiteral("14"));
    QTest::keyClick(Datum, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Datum->selectedText(), QStringLiteral("2020"));

    struct Maus {
        int Pos;
        int Nr;
        const char *Auswahl;
    } Klicks[] = {{1, 0, "Mo"}, {8, 2, "12"}, {12, 3, "2020"}, {5, 1, "14"}, {3, 0, "Mo"}};
    // The rows are ordered so that each click lands in a part that isn't marked yet: 3 to 0, 2, 3,
    // 1 and 0 again. Only such a click selects the whole part.
    for (const Maus &M : Klicks) {
        Klick(Datum, M.Pos);
        EXPECT_EQ(Datum->MarkiereNr(), M.Nr) << M.Pos;
        EXPECT_EQ(Datum->selectedText(), QLatin1String(M.Auswahl)) << M.Pos;
    }
    // A click into the part already marked leaves only the caret there.
    Klick(Datum, 2);
    // The part number survives although nothing is selected; marking and text selection are
    // separate states.
    EXPECT_EQ(Datum->MarkiereNr(), 0);
    EXPECT_FALSE(Datum->hasSelectedText());
    EXPECT_EQ(Datum->cursorPosition(), 2);
    // The middle button does not paste.
    QTest::mouseClick(Datum, Qt::MiddleButton, {}, QPoint(5, Datum->height() / 2));
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.2020 "));
}

TEST_F(Picker, BackspaceAndOtherEditingKeys) {
    Tasten({Qt::Key_Backspace});
    // Backspace empties the whole part, not one character, and leaves the two placeholders
    // selected.
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, __.12.2020 "));
    EXPECT_EQ(Zugang(Datum), (TZugang{Datum->text(), QStringLiteral("__"), 6}));
    Tippe("7");
    EXPECT_EQ(Zugang(Datum), (TZugang{QStringLiteral("Mo, 7_.12.2020 "), QString(), 5}));
    // Moving off an emptied part brings back the 14 it held before, so no placeholder remains.
    Tasten({Qt::Key_Backspace, Qt::Key_Right});
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.2020 "));
    EXPECT_EQ(Datum->selectedText(), QStringLiteral("12"));
    // Delete, paste, undo and letters change nothing.
    QTest::keyClick(Datum, Qt::Key_Delete);
    QTest::keyClick(Datum, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Datum, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Datum, Qt::Key_Insert, Qt::ShiftModifier);
    Tippe("a.-");
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.2020 "));
    EXPECT_EQ(Datum->selectedText(), QStringLiteral("12"));
    EXPECT_EQ(GPiepe, 0);
}

TEST_F(Picker, TheUpDownButtonStepsAndAReadOnlyFieldBeeps) {
    QTest::mouseClick(Datum->UpDown()->KnopfAuf(), Qt::LeftButton);
    EXPECT_EQ(Datum->text(), QStringLiteral("Di, 15.12.2020 "));
    QTest::mouseClick(Datum->UpDown()->KnopfAb(), Qt::LeftButton);
    QTest::mouseClick(Datum->UpDown()->KnopfAb(), Qt::LeftButton);
    EXPECT_EQ(Datum->text(), QStringLiteral("So, 13.12.2020 "));
    EXPECT_EQ(Datum->selectedText(), QStringLiteral("13"));
    // The clicks on the arrows have not taken the focus from the field.
    EXPECT_TRUE(Datum->hasFocus());

    Datum->setReadOnly(true);
    Tasten({Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Delete,
            Qt::Key_Backspace});
    Tippe("5x");
    QTest::mouseClick(Datum->UpDown()->KnopfAuf(), Qt::LeftButton);
    // Six keys, two typed characters and one button click make nine. Delete and the letter beep
    // here, though an editable field ignores them silently.
    EXPECT_EQ(GPiepe, 9);
    EXPECT_EQ(Datum->text(), QStringLiteral("So, 13.12.2020 "));
    // Moving the marking changes no value, so it still works in a read-only field and does not
    // beep.
    Tasten({Qt::Key_Right});
    EXPECT_EQ(Datum->selectedText(), QStringLiteral("12"));
    EXPECT_EQ(GPiepe, 9);
}

TEST_F(Picker, FocusMarksTheDayLeavingChecksAndAnOwnerMayTakeOverLeaving) {
    Tasten({Qt::Key_End});
    Tippe("1");
    Andere->setFocus(Qt::TabFocusReason);
    // Leaving the field checks the half-typed year: 1___ lies below the range and becomes 1900,
    // with the weekday recomputed.
    EXPECT_EQ(Datum->text(), QStringLiteral("Fr, 14.12.1900 "));
    Datum->setFocus(Qt::TabFocusReason);
    // The year was marked when the focus left; coming back marks the day again.
    EXPECT_EQ(Datum->MarkiereNr(), 1);
    EXPECT_EQ(Zugang(Datum), (TZugang{QStringLiteral("Fr, 14.12.1900 "), QStringLiteral("14"), 6}));

    int Verlassen = 0;
    Datum->OnExit = [&Verlassen] { ++Verlassen; };
    Tippe("3");
    Andere->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Verlassen, 1);
    // The owner's handler replaces the check.
    EXPECT_EQ(Datum->text(), QStringLiteral("Fr, 3_.12.1900 "));
    // The check can be run by hand after the handler has replaced it: 3_ becomes 03 and the
    // weekday follows.
    Datum->CheckEingabe();
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 03.12.1900 "));
}

TEST_F(Picker, SwitchingToAnotherWindowNeitherChecksNorMarksAgain) {
    Tasten({Qt::Key_End});
    Tippe("3");
    QWidget Anderes;
    Anderes.show();
    Anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Anderes));
    EXPECT_FALSE(Datum->hasFocus());
    // Losing the focus to another window is not leaving the field, so the half-typed year stays as
    // it is.
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.3___ "));
    Fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Fenster));
    ASSERT_TRUE(Datum->hasFocus());
    EXPECT_EQ(Datum->MarkiereNr(), 3);
    // These digits continue after the 3. Had the return marked the year afresh, the 0 would have
    // started a new number.
    Tippe("021");
    EXPECT_EQ(Datum->text(), QStringLiteral("Mo, 14.12.3021 "));
    Tasten({Qt::Key_Tab});
    // Only the typed year is pulled back, 3021 to 2100, while day and month stay. A step past the
    // limit, by contrast, stops at the limit's whole date.
    EXPECT_EQ(Datum->text(), QStringLiteral("Di, 14.12.2100 "));
}

TEST_F(Picker, ScreenReaderSeesEveryStepAndDigit) {
    // After every key the accessible text, selection and caret are the field's.
    struct Schritt {
        Qt::Key Taste;
        const char *Text;
        const char *Auswahl;
        int Caret;
    } Schritte[] = {
        {Qt::Key_Up, "Di, 15.12.2020 ", "15", 6},
        {Qt::Key_PageUp, "Mi, 16.12.2020 ", "16", 6},
        {Qt::Key_Right, "Mi, 16.12.2020 ", "12", 9},
        {Qt::Key_Down, "Mo, 16.11.2020 ", "11", 9},
        {Qt::Key_Home, "Mo, 16.11.2020 ", "Mo", 2},
        {Qt::Key_PageUp, "Mo, 23.11.2020 ", "Mo", 2},
        {Qt::Key_End, "Mo, 23.11.2020 ", "2020", 14},
        {Qt::Key_PageDown, "Sa, 23.11.2019 ", "2019", 14},
        {Qt::Key_2, "Sa, 23.11.2___ ", "", 11},
        {Qt::Key_0, "Sa, 23.11.20__ ", "", 12},
        {Qt::Key_Left, "Do, 23.11.2000 ", "11", 9},
        {Qt::Key_1, "Do, 23.1_.2000 ", "", 8},
        {Qt::Key_0, "Mo, 23.10.2000 ", "2000", 14},
    };
    // The rows build on one another, so a wrong row can make later ones fail too. Left turns the
    // unfinished 20__ into 2000, and the 0 completing month 10 moves the marking to the year.
    for (const Schritt &S : Schritte) {
        Tasten({S.Taste});
        EXPECT_EQ(Zugang(Datum),
                  (TZugang{QLatin1String(S.Text), QLatin1String(S.Auswahl), S.Caret}))
            << "after key " << QTest::toString(S.Taste);
    }

    Tasten({Qt::Key_Tab});
    ASSERT_TRUE(Zeit->hasFocus());
    EXPECT_EQ(Zugang(Zeit), (TZugang{QStringLiteral("07:00 "), QStringLiteral("07"), 2}));
    Tasten({Qt::Key_Up, Qt::Key_Right, Qt::Key_Down});
    // Minutes wrap from 00 to 59 without borrowing from the hour, which stays at 08.
    EXPECT_EQ(Zugang(Zeit), (TZugang{QStringLiteral("08:59 "), QStringLiteral("59"), 5}));
    Tippe("3");
    EXPECT_EQ(Zugang(Zeit), (TZugang{QStringLiteral("08:3_ "), QString(), 4}));
}

TEST_F(Picker, TimeStepsWrapAndDigitsFillTheParts) {
    Zeit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Zeit->text(), QStringLiteral("07:00 "));
    EXPECT_EQ(Zeit->selectedText(), QStringLiteral("07"));
    // The clock stands at 07:00:30, but the value read back has no seconds.
    EXPECT_EQ(Zeit->Zeit(), KodiereZeit(7, 0));

    struct Fall {
        int H, M, Nr;
        Qt::Key Taste;
        const char *Text;
    } Faelle[] = {
        {22, 15, 1, Qt::Key_PageUp, "00:15 "}, {3, 15, 1, Qt::Key_PageDown, "23:15 "},
        {10, 59, 2, Qt::Key_Up, "10:00 "},     {10, 0, 2, Qt::Key_Down, "10:59 "},
        {10, 30, 2, Qt::Key_Home, "10:30 "},   {10, 30, 1, Qt::Key_End, "10:30 "},
    };
    // A page step past the end lands on the opposite end instead of counting on: 22 goes to 00 and
    // 3 to 23. The other part never changes.
    for (const Fall &F : Faelle) {
        Zeit->SetZeit(KodiereZeit(F.H, F.M));
        Zeit->SetMarkiereNr(F.Nr);
        Tasten({F.Taste});
        EXPECT_EQ(Zeit->text(), QLatin1String(F.Text)) << F.H << ":" << F.M;
    }
    EXPECT_EQ(Zeit->selectedText(), QStringLiteral("30"));

    Zeit->SetZeit(KodiereZeit(14, 30));
    Tasten({Qt::Key_Home});
    Tippe("0730");
    EXPECT_EQ(Zeit->text(), QStringLiteral("07:30 "));
    EXPECT_EQ(GPiepe, 0);
    // Both minute digits are filled, so this one is refused with a beep.
    Tippe("5");
    EXPECT_EQ(GPiepe, 1);

    // End alone would not mark the minutes again: they are still the marked part.
    Tasten({Qt::Key_Home, Qt::Key_End});
    Tippe("75");
    // 75 stays visible until the field is left; the check then lowers it to 59.
    EXPECT_EQ(Zeit->text(), QStringLiteral("07:75 "));
    Tasten({Qt::Key_Tab});
    EXPECT_EQ(Zeit->text(), QStringLiteral("07:59 "));
    Zeit->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(Zeit->selectedText(), QStringLiteral("07"));

    Klick(Zeit, 4);
    EXPECT_EQ(Zeit->MarkiereNr(), 2);
    EXPECT_EQ(Zeit->selectedText(), QStringLiteral("59"));
    Klick(Zeit, 1);
    EXPECT_EQ(Zeit->MarkiereNr(), 1);
    Tasten({Qt::Key_Backspace});
    EXPECT_EQ(Zeit->text(), QStringLiteral("__:59 "));
    Tasten({Qt::Key_Right});
    EXPECT_EQ(Zeit->text(), QStringLiteral("07:59 "));

    // Seconds are kept in the value but not shown.
    Zeit->SetZeit(KodiereZeit(7, 0, 30));
    EXPECT_EQ(Zeit->text(), QStringLiteral("07:00 "));
    EXPECT_EQ(Zeit->Zeit(), KodiereZeit(7, 0));
    // The up-down button steps the marked part.
    QTest::mouseClick(Zeit->UpDown()->KnopfAuf(), Qt::LeftButton);
    // Right has left the minutes marked and SetZeit keeps that marking, so the click adds a
    // minute, not an hour.
    EXPECT_EQ(Zeit->text(), QStringLiteral("07:01 "));
}

} // namespace
