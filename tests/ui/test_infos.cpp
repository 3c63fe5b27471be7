// The main window's day information, previews, preview days and name-day search, by keys.

#include "HauptTest.h"

#include "dialogs/DialogTest.h"
#include "dialogs/TSpinEdit.h"
#include "dialogs/TVortageForm.h"
#include "infos/TInfosForm.h"
#include "mainwindow/Programmstart.h"
#include "platform/Einstellungen.h"
#include "platform/Klang.h"
#include "search/TSucheNameForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace {

// Keeps the tests silent: it takes the place of the sound output, ignores its arguments and
// returns true.
bool KeinKlang(const QString &, bool) {
    return true;
}

// Today is Tuesday, 5 March 2024: a dentist tomorrow, a course next Monday with a counter,
// a whole-day vacation today.
TDaten Beispiel() {
    TDaten D;
    D.Add(Serie(QStringLiteral("Zahnarzt"),
                {Rec(T(2024, 3, 6), T(2024, 3, 6), T(2024, 3, 6), KodiereZeit(10, 0))}, 1));
    // Two occurrences, on 4 and 11 March, counted from 1. The one on 11 March is therefore number
    // 2, which the jump test looks for as "Kurs (2)".
    TDatenClass Kurs =
        Serie(QStringLiteral("Kurs"),
              {Rec(T(2024, 3, 4), T(2024, 3, 4), T(2024, 3, 4), KodiereZeit(18, 0)),
               Rec(T(2024, 3, 11), T(2024, 3, 11), T(2024, 3, 11), KodiereZeit(18, 0))},
              2);
    Kurs.CounterS = true;
    Kurs.CounterStart = 1;
    Kurs.Langtext = QStringLiteral("Raum 3\r\nMatten mitbringen");
    D.Add(Kurs);
    TDatenClass Urlaub =
        Serie(QStringLiteral("Urlaub"),
              {Rec(T(2024, 3, 5), T(2024, 3, 5), T(2024, 3, 5), 0, avAktiv, true)}, 3);
    Urlaub.TagTyp = ttUrlaub;
    D.Add(Urlaub);
    return D;
}

class Infos : public HauptTest {
protected:
    // Keeps the earlier sound function, which TearDown puts back after the base class has
    // finished.
    void SetUp() override {
        HauptTest::SetUp();
        FVorherKlang = SetzeKlangFunktion(&KeinKlang);
    }
    void TearDown() override {
        HauptTest::TearDown();
        SetzeKlangFunktion(FVorherKlang);
    }
    // Without an argument the calendar goes through a file and is opened from there. With one, the
    // program starts on its argument alone and the entries are put in afterwards, so this must
    // happen without any waiting in between.
    void Start(const TDaten &D, const QString &AArgument = {}) {
        if (AArgument.isEmpty()) {
            Starten(KalenderSchreiben(QStringLiteral("Beispiel.kvk"), D));
        } else {
            // After an autostart the calendar is the remembered one; here it is put in
            // before the preview's timer runs out.
            Starten(AArgument);
            Form->Daten = D;
            Form->Kalender.StandNehmen();
        }
        FensterErzeugen(*Form);
    }
    TInfosForm *F() const { return Form->InfosForm; }
    // Keeps the empty piece after a final line end, so a text of nine ended lines gives ten
    // pieces.
    static QStringList Zeilen(QTextEdit *APane) { return APane->toPlainText().split(u'\n'); }

    // Runs AKey in the main window and AHandlung in the information window it opens.
    void ImFenster(int AKey, Qt::KeyboardModifiers AMod, const std::function<void()> &AHandlung) {
        // The key press returns only when the information window is closed again, so the handler
        // is queued beforehand and runs inside the window's own event loop. GelaufenS tells
        // whether it ran at all.
        bool GelaufenS = false;
        QTimer::singleShot(0, Form.get(), [&] {
            GelaufenS = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(F()));
            // The pane takes the focus once the window is active.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return QApplication::focusWidget() == F()->RichEdit1; }, 2000));
            AHandlung();
            // A handler that forgets to close the window would leave the key press below waiting
            // for ever; the failure is noted and the window closed.
            if (F()->isVisible()) {
                ADD_FAILURE() << "still open";
                F()->reject();
            }
        });
        Taste(AKey, AMod);
        EXPECT_TRUE(GelaufenS);
    }

    TKlangFunktion FVorherKlang = nullptr;
};

} // namespace

TEST_F(Infos, DayLineShowsTheDayAboveAndNoEntryBelow) {
    Start(Beispiel());
    // Down twice leads from today's line on 5 March past the dentist on the 6th to the 7th, a day
    // without an entry.
    Taste(Qt::Key_Down);
    Taste(Qt::Key_Down);
    ASSERT_EQ(Zeile(), QStringLiteral("    Do 07.03.2024"));
    ImFenster(Qt::Key_I, Qt::ControlModifier, [&] {
        EXPECT_EQ(F()->windowTitle(), u"Informationen");
        EXPECT_EQ(F()->HelpContext(), 8);
        EXPECT_FALSE(F()->Button2->isVisible());
        const QStringList Oben = Zeilen(F()->RichEdit1);
        EXPECT_EQ(Oben.first(), u"Donnerstag, 7. März 2024");
        EXPECT_EQ(Oben.size(), 10); // nine lines and the end of the last
        EXPECT_EQ(Zeilen(F()->RichEdit2).first(), u"(Kein Eintrag)");
        EXPECT_TRUE(F()->RichEdit1->hasFocus());
        Taste(Qt::Key_Escape);
    });
    // The main window has to be active again before hasFocus can be true for one of its controls.
    Aktivieren();
    EXPECT_TRUE(Form->ListBox1->hasFocus());
}

TEST_F(Infos, EnterOnAnEntryLineShowsTheEntryBelow) {
    Start(Beispiel());
    // Today's line is the vacation.
    ASSERT_TRUE(Form->AktTagClass());
    // Enter on a line with an entry opens the same window as Ctrl+I, this time with the entry in
    // the lower pane.
    ImFenster(Qt::Key_Return, Qt::NoModifier, [&] {
        EXPECT_EQ(Zeilen(F()->RichEdit1).first(), u"Dienstag, 5. März 2024");
        const QStringList Unten = Zeilen(F()->RichEdit2);
        EXPECT_EQ(Unten.first(), u"Infos zum Urlaubstag \"Urlaub\":");
        EXPECT_EQ(Unten.at(1), u"Von Dienstag, 5. März 2024 bis Dienstag, 5. März 2024 "
                               u"(Gültig 1 Tag)");
        // The entry part begins on the pane's first line: no empty line is left over.
        Taste(Qt::Key_Escape);
    });
    // Ctrl+I needs the day list's focus: from the period field it does nothing.
    Aktivieren();
    Form->ComboBox1->Edit->setFocus();
    Taste(Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(F()->isVisible());
    EXPECT_FALSE(Form->Aktion(QStringLiteral("MenuAktInfos"))->isEnabled());
}

TEST_F(Infos, PreviewOfOneDayAndJumpToItsEvent) {
    Start(Beispiel());
    // One day reaches from today to 6 March, so the dentist is the only event listed.
    Form->SetVorschautage(1);
    ImFenster(Qt::Key_F8, Qt::NoModifier, [&] {
        EXPECT_EQ(F()->windowTitle(), u"Vorschau der nächsten 1 Tage");
        EXPECT_EQ(F()->HelpContext(), 9);
        EXPECT_TRUE(F()->Button2->isVisible());
        // mid(2) leaves out the first two lines and compares the rest to the very end, which also
        // shows that no further day follows.
        EXPECT_EQ(Zeilen(F()->RichEdit1).mid(2),
                  (QStringList{QStringLiteral("Morgen (Mittwoch) steht 1 Ereignis an:"),
                               QStringLiteral("1.: \"Zahnarzt\" | 10:00 Uhr"),
                               QStringLiteral("--------------------")}));
        Taste(Qt::Key_Down);
        Taste(Qt::Key_Down);
        Taste(Qt::Key_Down);
        Taste(Qt::Key_Return);
    });
    Aktivieren();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 6));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Zahnarzt")));
    EXPECT_TRUE(Form->ListBox1->hasFocus());
}

TEST_F(Infos, JumpToAnEventInAnotherWeekWithItsCounter) {
    Start(Beispiel());
    // The course is six days ahead, on 11 March; the largest number of days, 9, includes it.
    Form->SetVorschautage(9);
    ImFenster(Qt::Key_F8, Qt::NoModifier, [&] {
        EXPECT_EQ(F()->windowTitle(), u"Vorschau der nächsten 9 Tage");
        // Find the course on Monday 11 March and press Enter there.
        for (int I = 0; I < 60; ++I) {
            // Looks for the line by its beginning instead of counting steps, so more text above it
            // does no harm. The limit of 60 steps ends the loop if the line is missing, and the
            // checks after the jump then fail.
            if (F()->RichEdit1->textCursor().block().text().startsWith(u"1.: \"Kurs\""))
                break;
            Taste(Qt::Key_Down);
        }
        Taste(Qt::Key_Return);
    });
    Aktivieren();
    // The shown period has moved from the week of 5 March to the one that holds the event.
    EXPECT_EQ(Form->ComboBox1->Text(), u"W11/2024");
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 11));
    // The second occurrence of a series counted from 1.
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Kurs (2)"))) << Zeile().toStdString();
}

TEST_F(Infos, TodaysPreviewCloseAndEnd) {
    Start(Beispiel());
    ImFenster(Qt::Key_F4, Qt::NoModifier, [&] {
        EXPECT_EQ(F()->windowTitle(), u"Vorschau von heute");
        EXPECT_EQ(Zeilen(F()->RichEdit1).at(2), u"Heute (Dienstag) steht 1 Ereignis an:");
        // The first button closes only the preview, and the main window stays. The second button,
        // pressed in the next preview, ends the program.
        QTest::keyClick(F()->Button1, Qt::Key_Space); // "S&chließen"
    });
    Aktivieren();
    EXPECT_TRUE(Form->isVisible());
    ImFenster(Qt::Key_F4, Qt::NoModifier,
              [&] { QTest::keyClick(F()->Button2, Qt::Key_Space); }); // "&Beenden"
    // The main window may close only after the key press has returned, hence the waiting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->isVisible(); }, 2000));
}

TEST_F(Infos, StartUpPreviewEndsTheProgramOnADayWithoutEvents) {
    TDaten D;
    // The only event is fifteen days away, so there is nothing to show for today and the program
    // has to end by itself.
    D.Add(Serie(QStringLiteral("Später"), {Tag(T(2024, 3, 20))}));
    Start(D, QStringLiteral("/systemstartup"));
    // The start-up preview hangs on a timer, so its outcome can only be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->isVisible(); }, 3000));
    EXPECT_FALSE(F()->isVisible());
}

TEST_F(Infos, StartUpPreviewShowsTodaysEvents) {
    Start(Beispiel(), QStringLiteral("/systemstartup"));
    // The preview opens by itself; a timer looks for it while it is shown modally.
    QString Titel, Ereignis;
    // No key of the test opens this window, so ImFenster does not fit. A repeating timer looks for
    // it instead and goes on firing while the window is shown.
    QTimer Suche;
    QObject::connect(&Suche, &QTimer::timeout, [&] {
        // Until the window is visible and its pane has the focus, this round does nothing and the
        // next one tries again.
        if (!F()->isVisible() || QApplication::focusWidget() != F()->RichEdit1)
            return;
        // Stopped before the window is closed, so that no later round reads it or sends Escape a
        // second time.
        Suche.stop();
        Titel = F()->windowTitle();
        // value(3) gives an empty string if there are fewer lines; the comparison after the wait
        // then fails without reading past the end.
        Ereignis = Zeilen(F()->RichEdit1).value(3);
        QTest::keyClick(F()->RichEdit1, Qt::Key_Escape);
    });
    Suche.start(20);
    // A filled title shows that the window was there. Its being hidden alone would also be true
    // before it has opened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Titel.isEmpty() && !F()->isVisible(); }, 5000));
    EXPECT_EQ(Titel, u"Vorschau von heute");
    EXPECT_EQ(Ereignis, u"1.: \"Urlaub\"");
    // "S&chließen" (here Escape) leaves the main window open.
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(Infos, NumberOfPreviewDays) {
    Start(Beispiel());
    EXPECT_EQ(Form->Vorschautage(), 3);
    // Values outside 1 to 9 are moved to the nearer limit: 0 and -4 become 1, 12 becomes 9, and 5
    // stays as it is.
    for (auto [Wert, Soll] : {std::pair{0, 1}, {-4, 1}, {12, 9}, {5, 5}}) {
        Form->SetVorschautage(Wert);
        EXPECT_EQ(Form->Vorschautage(), Soll);
    }
    Form->SetVorschautage(4);
    // The dialog holds up trigger() until it is closed, so the keys for it are queued first. Up
    // turns 4 into 5 and Enter accepts it.
    QTimer::singleShot(0, Form.get(), [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form->VortageForm));
        EXPECT_EQ(Form->VortageForm->SpinEdit1->value(), 4);
        QTest::keyClick(Form->VortageForm->SpinEdit1, Qt::Key_Up);
        QTest::keyClick(Form->VortageForm->SpinEdit1, Qt::Key_Return);
    });
    Form->Aktion(QStringLiteral("MenuEinstVorschautage"))->trigger();
    EXPECT_EQ(Form->Vorschautage(), 5);
    // The accepted number is also in the stored settings and not only in the window.
    EXPECT_EQ(OeffneEinstellungen()->value(QStringLiteral("Vorschautage")).toInt(), 5);
    // Cancel keeps the number.
    QTimer::singleShot(0, Form.get(), [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form->VortageForm));
        // Up would make it 6, but Escape drops the change and the number stays 5.
        QTest::keyClick(Form->VortageForm->SpinEdit1, Qt::Key_Up);
        QTest::keyClick(Form->VortageForm->SpinEdit1, Qt::Key_Escape);
    });
    Form->Aktion(QStringLiteral("MenuEinstVorschautage"))->trigger();
    EXPECT_EQ(Form->Vorschautage(), 5);
    // Takes the stored number away again, so that later tests start from the default of 3.
    OeffneEinstellungen()->remove(QStringLiteral("Vorschautage"));
}

TEST_F(Infos, NameDaySearch) {
    Start(Beispiel());
    // Without the file: a notice, no dialog.
    Form->Aktion(QStringLiteral("MenuSuchenNamenstag"))->trigger();
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, QStringLiteral("Die Namenstags-Datei \"%1\" existiert nicht!")
                                       .arg(Programm.filePath(QStringLiteral("Namenstage.dat"))));
    {
        // The inner block closes the file, and so writes it out, before the search reads it.
        QFile Datei(Programm.filePath(QStringLiteral("Namenstage.dat")));
        ASSERT_TRUE(Datei.open(QIODevice::WriteOnly));
        // A line with names is followed by a line with their day; names for the same entry are
        // parted by "/". Anna and Joachim share 26 July, and Annamaria is there as a name that
        // merely begins with the term.
        Datei.write("Anna/Anne\r\n26.7\r\nAnnamaria\r\n9.6\r\nJoachim\r\n26.7\r\n");
    }
    TSucheNameForm *S = Form->SucheNameForm;
    QTimer::singleShot(0, Form.get(), [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(S));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == S->Edit1; }, 2000));
        EXPECT_EQ(S->windowTitle(), u"Suche Namenstag");
        EXPECT_TRUE(S->Edit1->hasFocus());
        // Without a term there is nothing to search for, so the button is disabled at first.
        EXPECT_FALSE(S->Button1->isEnabled());
        EXPECT_EQ(S->RichEdit1->toPlainText(), u"Namenstage:");
        // Typed in capitals on purpose: the field turns them into small letters.
        QTest::keyClicks(S->Edit1, QStringLiteral("ANNA"));
        EXPECT_EQ(S->Edit1->text(), u"anna");
        QTest::keyClick(S->CheckBox1, Qt::Key_Space); // exact match
        S->Edit1->setFocus();
        QTest::keyClick(S->Edit1, Qt::Key_Return);
        // The exact search finds Anna in "Anna/Anne" but not Annamaria. The result line gives all
        // names of the day found, which is why Joachim appears although nobody looked for him.
        EXPECT_EQ(S->RichEdit1->toPlainText(), u"Namenstage:\n26.7.: Anna/Anne, Joachim");
        EXPECT_TRUE(S->RichEdit1->hasFocus());
        // The caret is on the first result and not on the heading, so a screen reader starts with
        // the answer.
        EXPECT_EQ(S->RichEdit1->textCursor().blockNumber(), 1);
        // Typing in the results starts a new term.
        QTest::keyClick(S->RichEdit1, Qt::Key_X);
        EXPECT_TRUE(S->Edit1->hasFocus());
        EXPECT_EQ(S->Edit1->text(), u"x");
        S->RichEdit1->setFocus();
        QTest::keyClick(S->RichEdit1, Qt::Key_Escape);
    });
    Form->Aktion(QStringLiteral("MenuSuchenNamenstag"))->trigger();
    EXPECT_FALSE(S->isVisible());
    // The term kept is the one that was searched for. The "x" typed afterwards was never searched
    // and is not taken over when Escape closes the dialog.
    EXPECT_EQ(S->SuchStr, u"anna");
}
