// The search in entries from the main window: Ctrl+F, F3, the two dialogs, the jump, by keys.

#include "HauptTest.h"

#include "controls/Vorlesen.h"
#include "mainwindow/Programmstart.h"
#include "search/TSuchKlassenForm.h"
#include "search/TSuchenForm.h"

#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <vector>

namespace {

// Today is Tuesday, 5 March 2024: a dentist every Wednesday from 6 to 20 March, a doctor
// long ago, a course whose long text names the dentist, vacation on Friday.
TDaten Beispiel() {
    // The texts are chosen to tell searches apart. In short texts "arzt" fits only "Zahnarzt",
    // since "Ärztin" has an umlaut there, and "u" fits "Kurs" and "Urlaub". Changing a word here
    // changes the lists the tests expect.
    TDaten D;
    D.Add(Serie(QStringLiteral("Zahnarzt"),
                {Rec(T(2024, 3, 6), T(2024, 3, 6), T(2024, 3, 6), KodiereZeit(10, 0)),
                 Rec(T(2024, 3, 13), T(2024, 3, 13), T(2024, 3, 13), KodiereZeit(10, 0)),
                 Rec(T(2024, 3, 20), T(2024, 3, 20), T(2024, 3, 20), KodiereZeit(10, 0))},
                1));
    D.Add(Serie(QStringLiteral("Ärztin"), {Tag(T(2024, 2, 1))}, 2));
    TDatenClass Kurs = Serie(QStringLiteral("Kurs"), {Tag(T(2024, 3, 11))}, 3);
    // The dentist's name stands in the long text only, so this entry must stay out of a short text
    // search and be the sole hit of a long text search.
    Kurs.Langtext = QStringLiteral("Gleich nach dem Zahnarzt");
    D.Add(Kurs);
    TDatenClass Urlaub =
        Serie(QStringLiteral("Urlaub"),
              {Rec(T(2024, 3, 8), T(2024, 3, 8), T(2024, 3, 8), 0, avAktiv, true)}, 4);
    // The type makes the information pane speak of an "Urlaubstag" and lets the view's vacation
    // switch hide the entry, which a later test relies on.
    Urlaub.TagTyp = ttUrlaub;
    D.Add(Urlaub);
    return D;
}

// Keeps the list's order, so comparing the result with a QStringList checks the number and order
// of the rows as well as their texts.
QStringList Zeilen(const QListWidget *AListe) {
    QStringList L;
    for (int I = 0; I < AListe->count(); ++I)
        L << AListe->item(I)->text();
    return L;
}

// Drives the search by keys only. A key press that opens a dialog does not return until that
// dialog has closed, so what happens inside must be prepared beforehand as steps, which a timer
// then plays while the dialogs' event loops run.
class Suchen : public HauptTest {
protected:
    // Fenster is compared by address with the active modal window. The pointer is taken when the
    // step list is built, before the key press, so the dialogs must exist by then.
    struct TSchritt {
        QWidget *Fenster;
        std::function<void()> Handlung;
    };

    // Has to run before the first Ablauf, because the steps take their windows from S() and K().
    // The entries go through a real calendar file, so loading is part of each test.
    void Start(const TDaten &D) {
        Starten(KalenderSchreiben(QStringLiteral("Beispiel.kvk"), D));
        FensterErzeugen(*Form);
    }
    TSuchenForm *S() const { return Form->SuchenForm; }
    TSuchKlassenForm *K() const { return Form->SuchKlassenForm; }

    // Presses a key in the main window; each dialog it opens must be the window of the next
    // step, which runs once that dialog is active and has to close it. A dialog no step
    // expects fails the test and is closed.
    void Ablauf(int ATaste, Qt::KeyboardModifiers AMod, std::vector<TSchritt> ASchritte) {
        // Nr is the index of the next expected step. Wartet and Runden belong together: the
        // unexpected dialog last seen and the ticks it has stayed since. They are declared before
        // Uhr, so they outlive the timer whose handler refers to them.
        size_t Nr = 0;
        bool ImSchrittS = false;
        QWidget *Wartet = nullptr;
        int Runden = 0;
        QTimer Uhr;
        Uhr.setInterval(10);
        QObject::connect(&Uhr, &QTimer::timeout, [&] {
            QWidget *Modal = QApplication::activeModalWidget();
            // A step may spin the event loop itself, as the context menu test does while waiting
            // for the popup. A tick arriving then must not start another step.
            if (ImSchrittS || !Modal)
                return;
            // The size check comes first, because after the last step Nr equals the size and must
            // not be used as an index. A dialog that opens twice needs two steps.
            if (Nr < ASchritte.size() && Modal == ASchritte[Nr].Fenster) {
                // Tippen and DTaste send to the focus widget, so a step started before the dialog
                // has one would have no receiver for its keys.
                if (QApplication::activeWindow() != Modal || !Modal->focusWidget())
                    return; // not active yet
                ImSchrittS = true;
                // Nr moves on before the step runs. A step that leaves its dialog open therefore
                // meets it again as an unexpected one, unless the next step names the same window.
                ASchritte[Nr++].Handlung();
                ImSchrittS = false;
                Wartet = nullptr;
                return;
            }
            // An unexpected dialog gets a moment to become the expected one, then fails.
            if (Wartet != Modal) {
                Wartet = Modal;
                Runden = 0;
            } else if (++Runden > 200) {
                // With a tick every 10 ms, the first sighting sets Runden to 0 and the 201st tick
                // after it gets here, so the grace time is about two seconds.
                ADD_FAILURE() << "unexpected dialog: " << Modal->windowTitle().toStdString();
                // Without closing the dialog the key press would never return, and the test would
                // hang instead of failing.
                static_cast<QDialog *>(Modal)->reject();
            }
        });
        Uhr.start();
        Taste(ATaste, AMod);
        Uhr.stop();
        // Catches the opposite case, a dialog that never came. With an empty step list the call
        // checks that the key opens nothing.
        EXPECT_EQ(Nr, ASchritte.size()) << "steps run";
        // The last dialog closed: the main window is active again.
        if (!ASchritte.empty())
            Aktivieren();
    }

    // Types a text where the focus is.
    static void Tippen(const QString &AText) {
        QTest::keyClicks(QApplication::focusWidget(), AText);
    }
    // The focus is looked up anew at each call, so after a Tab the next key goes to the newly
    // focused control.
    static void DTaste(int ATaste, Qt::KeyboardModifiers AMod = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(ATaste), AMod);
    }
};

} // namespace

TEST_F(Suchen, FindJumpAndSearchAgainWithF3) {
    Start(Beispiel());
    ASSERT_TRUE(A("MenuSuchenSuchen")->isEnabled());
    EXPECT_EQ(A("MenuSuchenSuchen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(A("MenuSuchenWeiter")->shortcut(), QKeySequence(Qt::Key_F3));
    Form->MenuUpdate();
    EXPECT_FALSE(A("MenuSuchenWeiter")->isEnabled()); // no term yet

    // Starts at 0, so the check after Ablauf also fails if the step for the found list never ran.
    int Ansagen = 0;
    Ablauf(Qt::Key_F, Qt::ControlModifier,
           {{S(),
             [&] {
                 EXPECT_EQ(S()->windowTitle(), u"Suche nach Einträgen");
                 EXPECT_EQ(Fokus(), S()->Edit1);
                 EXPECT_TRUE(S()->Edit1->text().isEmpty());
                 EXPECT_FALSE(S()->Button1->isEnabled());
                 EXPECT_TRUE(S()->RadioItems[0]->isChecked());
                 Tippen(QStringLiteral("ARZT"));
                 // The field itself turns the input into lower case, and this form is what
                 // Suchbegriff holds afterwards.
                 EXPECT_EQ(S()->Edit1->text(), u"arzt");
                 EXPECT_TRUE(S()->Button1->isEnabled());
                 DTaste(Qt::Key_Return);
             }},
            {K(), [&] {
                 EXPECT_EQ(K()->windowTitle(), u"Gefundene Einträge");
                 EXPECT_EQ(Fokus(), K()->ListBox1);
                 // One row per entry, not per occurrence: the dentist has three days but appears
                 // once. The course is missing because the first radio button leaves long texts
                 // out.
                 EXPECT_EQ(Zeilen(K()->ListBox1), QStringList{QStringLiteral("\"Zahnarzt\"")});
                 EXPECT_EQ(K()->ListBox1->currentRow(), 0);
                 Ansagen = ZeilenAnsagen(K()->ListBox1);
                 const QString Info = K()->RichEdit1->toPlainText();
                 EXPECT_TRUE(Info.startsWith(u"Infos zum Termin \"Zahnarzt\":"))
                     << Info.toStdString();
                 EXPECT_TRUE(Info.contains(u"Mittwoch, 6. März 2024")) << Info.toStdString();
                 // Tab reaches the information; Enter there chooses the line.
                 DTaste(Qt::Key_Tab);
                 EXPECT_EQ(Fokus(), K()->RichEdit1);
                 DTaste(Qt::Key_Return);
             }}});
    EXPECT_GE(Ansagen, 1); // the found line was reported when the list got the focus
    EXPECT_EQ(Form->Suchbegriff, u"arzt");
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 6));
    EXPECT_TRUE(Zeile().contains(u"Zahnarzt")) << Zeile().toStdString();
    ZeileAngesagt("after the jump");

    // F3 moves on from the day now selected, then starts over at the first occurrence.
    const TDateTime Folge[] = {T(2024, 3, 13), T(2024, 3, 20), T(2024, 3, 6)};
    // Each pass starts from the day the previous one selected, so the order matters: 6 to 13, 13
    // to 20, and from 20, with no later day left, back to 6 March.
    for (TDateTime Tag : Folge) {
        SCOPED_TRACE(DatumText(Tag).toStdString());
        // Only the found list is expected. With a term already set, F3 goes past the search
        // dialog.
        Ablauf(Qt::Key_F3, Qt::NoModifier, {{K(), [&] {
                                                 EXPECT_EQ(Fokus(), K()->ListBox1);
                                                 DTaste(Qt::Key_Return);
                                             }}});
        EXPECT_EQ(ZeilenTag(), Tag);
        EXPECT_TRUE(Zeile().contains(u"Zahnarzt")) << Zeile().toStdString();
        ZeileAngesagt("after F3");
    }
    // Starting over at the first occurrence happens without any message.
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(Suchen, UpperCaseAndUmlautsAndASeriesWhollyBeforeTheStartDay) {
    Start(Beispiel());
    Ablauf(Qt::Key_F, Qt::ControlModifier,
           {{S(),
             [&] {
                 Tippen(QStringLiteral("ÄRZTIN"));
                 // Lower case has to work for umlauts too, otherwise the capital "Ä" typed here
                 // would not find the entry.
                 EXPECT_EQ(S()->Edit1->text(), u"ärztin");
                 DTaste(Qt::Key_Return);
             }},
            {K(), [&] {
                 EXPECT_EQ(Zeilen(K()->ListBox1), QStringList{QStringLiteral("\"Ärztin\"")});
                 DTaste(Qt::Key_Return);
             }}});
    // Its only occurrence lies before today: the jump goes back to it.
    EXPECT_EQ(Form->ComboBox1->Text(), QStringLiteral("W5/2024"))
        << Form->ComboBox1->Text().toStdString();
    // 1 February 2024 is the Thursday of week 5, which runs from 29 January to 4 February, so the
    // period and the selected day have to change together.
    EXPECT_EQ(ZeilenTag(), T(2024, 2, 1));
    EXPECT_TRUE(Zeile().contains(u"Ärztin")) << Zeile().toStdString();
    ZeileAngesagt("after the jump back");
}

TEST_F(Suchen, LongTextOnlyAndTheChoiceStays) {
    Start(Beispiel());
    Ablauf(Qt::Key_F, Qt::ControlModifier,
           {{S(),
             [&] {
                 Tippen(QStringLiteral("zahnarzt"));
                 DTaste(Qt::Key_Tab);
                 // Tab lands on the checked button of the group, and the arrow key then moves both
                 // focus and check to the next one.
                 EXPECT_EQ(Fokus(), S()->RadioItems[0]);
                 DTaste(Qt::Key_Down);
                 EXPECT_TRUE(S()->RadioItems[1]->isChecked());
                 DTaste(Qt::Key_Return);
             }},
            {K(), [&] {
                 // Not the dentist himself: his short text is not searched.
                 EXPECT_EQ(Zeilen(K()->ListBox1), QStringList{QStringLiteral("\"Kurs\"")});
                 DTaste(Qt::Key_Return);
             }}});
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 11));
    EXPECT_TRUE(Zeile().contains(u"Kurs"));
    Ablauf(Qt::Key_F, Qt::ControlModifier, {{S(), [&] {
                                                 EXPECT_TRUE(S()->RadioItems[1]->isChecked());
                                                 EXPECT_EQ(S()->Edit1->text(), u"zahnarzt");
                                                 // The old term is selected so that typing replaces
                                                 // it instead of adding to it.
                                                 EXPECT_EQ(S()->Edit1->selectedText(), u"zahnarzt");
                                                 DTaste(Qt::Key_Escape);
                                             }}});
}

TEST_F(Suchen, CancellingTheFoundListAsksAgainOnlyWithCtrlF) {
    Start(Beispiel());
    const QString Vorher = Zeile();
    Ablauf(Qt::Key_F, Qt::ControlModifier,
           {{S(),
             [&] {
                 Tippen(QStringLiteral("u"));
                 DTaste(Qt::Key_Return);
             }},
            {K(),
             [&] {
                 // Case is ignored, so "u" also finds the capital in "Urlaub". The order is not by
                 // date: the course on 11 March comes before the vacation on 8 March.
                 EXPECT_EQ(Zeilen(K()->ListBox1),
                           (QStringList{QStringLiteral("\"Kurs\""), QStringLiteral("\"Urlaub\"")}));
                 // The pane follows the selected line; Escape in the pane cancels.
                 DTaste(Qt::Key_Down);
                 EXPECT_TRUE(
                     K()->RichEdit1->toPlainText().startsWith(u"Infos zum Urlaubstag \"Urlaub\":"));
                 DTaste(Qt::Key_Tab);
                 // A failing ASSERT leaves only this lambda, with the dialog still open. The timer
                 // then treats it as unexpected and closes it.
                 ASSERT_EQ(Fokus(), K()->RichEdit1);
                 DTaste(Qt::Key_Escape);
             }},
            {S(), [&] {
                 // The same term again, selected.
                 EXPECT_EQ(S()->Edit1->text(), u"u");
                 EXPECT_EQ(S()->Edit1->selectedText(), u"u");
                 DTaste(Qt::Key_Escape);
             }}});
    EXPECT_EQ(Zeile(), Vorher);
    // With F3 a cancelled found list ends the command.
    Ablauf(Qt::Key_F3, Qt::NoModifier, {{K(), [&] { DTaste(Qt::Key_Escape); }}});
    // The step list would also fail if the search dialog came up again here, as it does after
    // Ctrl+F.
    EXPECT_EQ(Zeile(), Vorher);
}

TEST_F(Suchen, NothingFoundSaysSoAndAsksAgain) {
    Start(Beispiel());
    Ablauf(Qt::Key_F, Qt::ControlModifier,
           {{S(),
             [&] {
                 Tippen(QStringLiteral("Xyz"));
                 DTaste(Qt::Key_Return);
             }},
            {S(), [&] {
                 EXPECT_EQ(S()->Edit1->text(), u"xyz");
                 DTaste(Qt::Key_Escape);
             }}});
    // The message is recorded in Boxen and takes no step of its own. The size is asserted first
    // because the next lines read element 0.
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, u"Information");
    EXPECT_EQ(Boxen.Boxen[0].Text, u"Der Suchbegriff \"xyz\" wurde nicht gefunden!");
    // F3 with that term: the same message, then the search dialog.
    Ablauf(Qt::Key_F3, Qt::NoModifier,
           {{S(),
             [&] {
                 Tippen(QStringLiteral("kurs"));
                 DTaste(Qt::Key_Return);
             }},
            {K(), [&] { DTaste(Qt::Key_Return); }}});
    // One more than before: F3 with "xyz" adds a message, the successful search for "kurs" adds
    // none.
    EXPECT_EQ(Boxen.Boxen.size(), 2);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 11));
}

TEST_F(Suchen, AHiddenVacationIsShownAndFreeDaysModeLeft) {
    Start(Beispiel());
    Taste(Qt::Key_4, Qt::ControlModifier); // vacation days off
    ASSERT_FALSE(Form->UrlaubS());
    Taste(Qt::Key_6, Qt::ControlModifier); // free days
    ASSERT_TRUE(Form->FreiS());
    for (const TTagesZeile &Z : Form->Tage())
        ASSERT_FALSE(Z.Text.contains(u"Urlaub"));
    Leeren();
    Ablauf(Qt::Key_F, Qt::ControlModifier,
           {{S(),
             [&] {
                 Tippen(QStringLiteral("urlaub"));
                 DTaste(Qt::Key_Return);
             }},
            {K(), [&] { DTaste(Qt::Key_Return); }}});
    // The search finds the entry although the view hides it. The jump must switch vacation days on
    // and free days off, or there would be no line to select.
    EXPECT_TRUE(Form->UrlaubS());
    EXPECT_FALSE(Form->FreiS());
    EXPECT_TRUE(A("MenuAnsUrlaub")->isChecked());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 8));
    EXPECT_TRUE(Zeile().contains(u"Urlaub")) << Zeile().toStdString();
    ZeileAngesagt("on the vacation");
}

TEST_F(Suchen, CommandsNeedEntries) {
    Start(TDaten());
    Form->MenuUpdate();
    EXPECT_FALSE(A("MenuSuchenSuchen")->isEnabled());
    // Setting the term directly leaves the empty calendar as the only reason for F3 to be
    // disabled.
    Form->Suchbegriff = QStringLiteral("x");
    Form->MenuUpdate();
    EXPECT_FALSE(A("MenuSuchenWeiter")->isEnabled());
    // The keys do nothing (a dialog would fail the step check).
    Ablauf(Qt::Key_F, Qt::ControlModifier, {});
    Ablauf(Qt::Key_F3, Qt::NoModifier, {});
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(Suchen, TheInformationPanesContextMenu) {
    Start(Beispiel());
    Ablauf(Qt::Key_F, Qt::ControlModifier,
           {{S(),
             [&] {
                 Tippen(QStringLiteral("kurs"));
                 DTaste(Qt::Key_Return);
             }},
            {K(),
             [&] {
                 QAction *Kopieren = K()->findChild<QAction *>(QStringLiteral("PuRe1Kopieren"));
                 ASSERT_NE(Kopieren, nullptr);
                 EXPECT_FALSE(Kopieren->isEnabled());
                 DTaste(Qt::Key_Tab);
                 DTaste(Qt::Key_Down, Qt::ShiftModifier);
                 EXPECT_TRUE(Kopieren->isEnabled());
                 // Going back up returns the cursor to where the selection began. The selection is
                 // empty again, and copying is disabled with it.
                 DTaste(Qt::Key_Up, Qt::ShiftModifier);
                 EXPECT_FALSE(Kopieren->isEnabled());
                 // Shift+F10 opens the menu with its first item active.
                 DTaste(Qt::Key_F10, Qt::ShiftModifier);
                 EXPECT_TRUE(QTest::qWaitFor([&] { return K()->PuRe1->isVisible(); }, 2000));
                 EXPECT_EQ(K()->PuRe1->activeAction()->text(), u"Alles markieren");
                 // The key goes straight to the menu, because an open popup does not become the
                 // application's focus widget.
                 QTest::keyClick(K()->PuRe1, Qt::Key_Return);
                 EXPECT_TRUE(QTest::qWaitFor([&] { return !K()->PuRe1->isVisible(); }, 2000));
                 // Lengths are compared, not texts, because selectedText() gives paragraph
                 // separators where toPlainText() gives line feeds.
                 EXPECT_EQ(K()->RichEdit1->textCursor().selectedText().size(),
                           K()->RichEdit1->toPlainText().size());
                 EXPECT_TRUE(Kopieren->isEnabled());
                 // DTaste needs a focus widget, so the focus is put back explicitly after the menu
                 // has closed.
                 K()->RichEdit1->setFocus();
                 DTaste(Qt::Key_Escape);
             }},
            {S(), [&] { DTaste(Qt::Key_Escape); }}});
}
