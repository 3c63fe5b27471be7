// The information window driven by keys: Enter on an event line, Escape with and without
// sounds, the sound queue played one file after another, the two-pane layout.

#include "common/Bausteine.h"
#include "data/Uhr.h"
#include "dialogs/DialogTest.h"
#include "dialogs/TAnzeige.h"
#include "infos/TInfosForm.h"
#include "infos/TMediaPlayer.h"
#include "platform/Klang.h"

#include <QAccessible>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// A player that records what it is asked to do; the test ends a file with Ende().
class TTestPlayer : public TMediaPlayer {
public:
    QStringList Gespielt;
    // Playing and having a file are kept apart: Stoppen and Ende end the playing but leave the
    // file open, and only Schliessen gives it up.
    bool FSpieltS = false;
    bool FDateiS = false;
    int Gestoppt = 0;

    // Returns at once and plays nothing; the file counts as playing until Stoppen or Ende.
    void Abspielen(const QString &ADatei) override {
        Gespielt << ADatei;
        FSpieltS = FDateiS = true;
    }
    void Stoppen() override {
        FSpieltS = false;
        ++Gestoppt;
    }
    bool Spielt() const override { return FSpieltS; }
    void Schliessen() override { FDateiS = false; }
    bool HatDatei() const override { return FDateiS; }
    // The flag is cleared before the signal, because the receiver may start the next file while
    // the signal is still being handled. Clearing it afterwards would mark that new file as
    // stopped.
    void Ende() {
        FSpieltS = false;
        emit Fertig();
    }
};

QStringList GKlaenge;
// Keeps only the name and reports success, so the tests can compare which sounds were asked for
// and in what order.
bool KlangMerken(const QString &AName, bool) {
    GKlaenge << AName;
    return true;
}

// Vorschau fills the window from a small calendar, Ausfuehren runs it with keys, and the tests
// then read the result, the chosen entry, the recorded sounds and the player.
class InfosForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed to the day of the events, so that the preview of today finds them on
        // whatever day the tests are run.
        SetzeUhr(T(2024, 3, 5) + KodiereZeit(9, 7));
        GKlaenge.clear();
        FVorherKlang = SetzeKlangFunktion(&KlangMerken);
        Form = std::make_unique<TInfosForm>(&Anzeige);
        // Handed to the window in the next line. The fixture keeps the pointer only to steer the
        // player and never deletes it.
        Player = new TTestPlayer;
        Form->SetzeMediaPlayer(Player);
    }
    void TearDown() override {
        // The window goes while the recording sound function is still set, so closing it cannot
        // reach the real one.
        Form.reset();
        SetzeKlangFunktion(FVorherKlang);
        ZuruecksetzenUhr();
    }

    // Today's preview of a calendar whose first event has a long text of two lines.
    void Vorschau(const QStringList &ASounds = {}) {
        TDaten D;
        TDatenClass A = Serie(QStringLiteral("Erstes"), {Tag(T(2024, 3, 5))});
        // The two lines make pane lines and entries count differently, which the Enter tests
        // depend on.
        A.Langtext = QStringLiteral("Zeile eins\r\nZeile zwei");
        D.Add(A);
        D.Add(Serie(QStringLiteral("Zweites"), {Tag(T(2024, 3, 5))}, 1));
        // The events with sounds come after the two others, so they do not move the lines that the
        // Enter tests count.
        for (int I = 0; I < ASounds.size(); ++I) {
            TDatenClass S = Serie(QStringLiteral("Klang %1").arg(I), {Tag(T(2024, 3, 5))}, 2 + I);
            S.SounddateiS = true;
            S.Sounddatei = ASounds[I];
            D.Add(S);
        }
        // Closing the window clears this mode, so Vorschau has to be called again before another
        // run as a preview.
        Form->VorschauS = true;
        Form->setWindowTitle(QStringLiteral("Vorschau von heute"));
        Form->Button2->setVisible(true);
        Form->VorschauUebernehmen(Form->VorschauInText(D, 0));
    }

    TAnzeige Anzeige;
    std::unique_ptr<TInfosForm> Form;
    TTestPlayer *Player = nullptr;
    TKlangFunktion FVorherKlang = nullptr;
};

} // namespace

TEST_F(InfosForm, EnterOnTheSecondEventAfterATwoLineLongText) {
    Vorschau();
    // No Escape is needed: Enter on an event closes the window and gives the result.
    const int Ergebnis = Ausfuehren(Form.get(), [&] {
        EXPECT_TRUE(Form->RichEdit1->hasFocus());
        // Pane lines: date, empty, header, first event (two lines), second event.
        for (int I = 0; I < 5; ++I)
            Taste(Qt::Key_Down);
        EXPECT_EQ(Form->RichEdit1->textCursor().block().text(), u"2.: \"Zweites\" | 00:00 Uhr");
        Taste(Qt::Key_Return);
    });
    EXPECT_EQ(Ergebnis, TInfosForm::mrAll);
    ASSERT_EQ(Form->AktZeile(), 4);
    ASSERT_TRUE(Form->ObjSl.at(4).Eintrag);
    EXPECT_EQ(Form->ObjSl.at(4).Eintrag->Kurztext, u"Zweites");
    // The close handler cleared the mode.
    EXPECT_FALSE(Form->VorschauS);
}

TEST_F(InfosForm, EnterOnTheSecondLineOfALongTextChoosesItsEvent) {
    Vorschau();
    EXPECT_EQ(Ausfuehren(Form.get(),
                         [&] {
                             for (int I = 0; I < 4; ++I)
                                 Taste(Qt::Key_Down);
                             // At the end of the line, to show that the column of the caret does
                             // not matter.
                             Taste(Qt::Key_End);
                             Taste(Qt::Key_Return);
                         }),
              TInfosForm::mrAll);
    EXPECT_EQ(Form->AktZeile(), 3);
}

TEST_F(InfosForm, EnterElsewhereOnlySoundsAndEscapeCloses) {
    Vorschau();
    const int Ergebnis = Ausfuehren(Form.get(), [&] {
        Taste(Qt::Key_Return); // the date line
        Taste(Qt::Key_Down);
        Taste(Qt::Key_Down);
        Taste(Qt::Key_Return); // the day's header
        EXPECT_TRUE(Form->isVisible());
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, TInfosForm::mrCancel);
    // One sound for each Enter without an event, and none for Escape.
    EXPECT_EQ(GKlaenge, (QStringList{QStringLiteral("default"), QStringLiteral("default")}));
}

TEST_F(InfosForm, EnterOutsideAPreviewOnlySounds) {
    TInfosForm::TextSetzen(Form->RichEdit1, QStringLiteral("Zeile\r\n"));
    // Without entries there is nothing that a line of the pane could stand for.
    Form->ObjSl.clear();
    EXPECT_EQ(Ausfuehren(Form.get(),
                         [&] {
                             // The Enter key of the number pad is a key of its own and has to act
                             // like Return.
                             Taste(Qt::Key_Enter, Qt::KeypadModifier);
                             EXPECT_TRUE(Form->isVisible());
                             QTest::mouseClick(Form->Button1, Qt::LeftButton);
                         }),
              TInfosForm::mrCancel);
    EXPECT_EQ(GKlaenge, QStringList{QStringLiteral("default")});
}

TEST_F(InfosForm, SoundsPlayOneAfterAnotherAndEscapeStopsThem) {
    QTemporaryDir Ordner;
    QStringList Dateien;
    for (const char *N : {"a.wav", "b.mp3", "c.wav"}) {
        Dateien << Ordner.filePath(QString::fromLatin1(N));
        // Empty files are enough, since the test player never reads them; the temporary QFile
        // closes at the end of the statement.
        QFile(Dateien.last()).open(QIODevice::WriteOnly);
    }
    Vorschau(Dateien);
    // Taking over the preview fills the queue, in the order of the events.
    EXPECT_EQ(Form->SounddateienSl, Dateien);
    const int Ergebnis = Ausfuehren(Form.get(), [&] {
        // 50 ms after showing the first file starts, the next only when it has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Player->Gespielt.size() == 1; }, 2000));
        // Longer than the delay before the first file, so a second file started by time alone
        // would show up.
        QTest::qWait(100);
        EXPECT_EQ(Player->Gespielt, Dateien.mid(0, 1));
        Player->Ende();
        // No waiting here: Ende emits the signal directly, and the window starts the next file
        // before the call returns.
        EXPECT_EQ(Player->Gespielt, Dateien.mid(0, 2));
        // Escape stops the playing file and the rest; the window stays.
        Taste(Qt::Key_Escape);
        EXPECT_TRUE(Form->isVisible());
        EXPECT_FALSE(Player->Spielt());
        EXPECT_TRUE(Form->StopS);
        // An end reported after the stop must not start the third file.
        Player->Ende();
        EXPECT_EQ(Player->Gespielt, Dateien.mid(0, 2));
        // Nothing plays any more, so this second Escape closes the window.
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, TInfosForm::mrCancel);
    // Closing empties the queue and makes the player give up its file.
    EXPECT_TRUE(Form->SounddateienSl.isEmpty());
    EXPECT_FALSE(Player->HatDatei());
}

TEST_F(InfosForm, AFileThatCannotPlayEndsThePlayback) {
    QTemporaryDir Ordner;
    const QStringList Dateien = {Ordner.filePath(QStringLiteral("a.wav")),
                                 Ordner.filePath(QStringLiteral("b.wav"))};
    for (const QString &D : Dateien)
        QFile(D).open(QIODevice::WriteOnly);
    Vorschau(Dateien);
    Ausfuehren(Form.get(), [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Player->Gespielt.size() == 1; }, 2000));
        // Puts the player into the state of one that has failed before the error is reported.
        Player->FSpieltS = false;
        emit Player->Fehler();
        // Even an end reported after the error must not go on to the second file.
        Player->Ende();
        EXPECT_EQ(Player->Gespielt.size(), 1);
        EXPECT_TRUE(Form->isVisible());
        QTest::mouseClick(Form->Button2, Qt::LeftButton);
    });
}

TEST_F(InfosForm, TwoPanesAndOnePaneLayout) {
    Form->ZweiFensterS = true;
    Form->Button2->setVisible(false);
    Form->setWindowTitle(QStringLiteral("Informationen"));
    TInfosForm::TextSetzen(Form->RichEdit1, QStringLiteral("Oben\r\n"));
    TInfosForm::TextSetzen(Form->RichEdit2, QStringLiteral("(Kein Eintrag)\r\n"));
    Ausfuehren(Form.get(), [&] {
        EXPECT_TRUE(Form->RichEdit2->isVisible());
        EXPECT_FALSE(Form->Button2->isVisible());
        EXPECT_EQ(Form->RichEdit2->y(), Form->RichEdit1->y() + Form->RichEdit1->height() + 10);
        EXPECT_EQ(Form->RichEdit1->height(), Form->RichEdit2->height());
        EXPECT_EQ(Form->Button1->y(), Form->RichEdit2->y() + Form->RichEdit2->height() + 10);
        // Centred with whole numbers, so an odd remainder leaves the right side one pixel wider.
        EXPECT_EQ(Form->Button1->x(), (Form->width() - Form->Button1->width()) / 2);
        // Tab reaches the lower pane; both are read-only panes with a caret.
        Taste(Qt::Key_Tab);
        EXPECT_TRUE(Form->RichEdit2->hasFocus());
        // What a screen reader gets to see: a read-only text with a name of its own, which tells
        // the two panes apart.
        QAccessibleInterface *I = QAccessible::queryAccessibleInterface(Form->RichEdit2);
        ASSERT_NE(I, nullptr);
        EXPECT_TRUE(I->state().readOnly);
        ASSERT_NE(I->textInterface(), nullptr);
        EXPECT_EQ(I->text(QAccessible::Name), u"Eintrag");
        Taste(Qt::Key_Escape);
    });
    // Closing resets the flag, so the next run has one pane unless it is set again.
    EXPECT_FALSE(Form->ZweiFensterS);
    // A preview: one pane, two buttons spread evenly.
    Vorschau();
    Ausfuehren(Form.get(), [&] {
        EXPECT_FALSE(Form->RichEdit2->isVisible());
        EXPECT_TRUE(Form->Button2->isVisible());
        // The left margin is the gap, repeated between the buttons. With a gap of 40 and a button
        // 100 wide, the second button starts at 2 * 40 + 100 = 180.
        const int Luecke = Form->Button1->x();
        EXPECT_EQ(Form->Button2->x(), 2 * Luecke + Form->Button1->width());
        EXPECT_EQ(Form->Button1->y(), Form->RichEdit1->y() + Form->RichEdit1->height() + 10);
        QTest::mouseClick(Form->Button2, Qt::LeftButton);
    });
    EXPECT_EQ(Form->result(), TInfosForm::mrAbort);
}

TEST_F(InfosForm, EmptyCollectionSoundsTheExclamation) {
    const TVorschau V = Form->VorschauInText(TDaten(), 0);
    // An empty calendar still gives one line. The sound comes from building the text, as the
    // window is not shown here.
    EXPECT_EQ(V.Zeilen.size(), 1);
    EXPECT_EQ(GKlaenge, QStringList{QStringLiteral("systemexclamation")});
}
