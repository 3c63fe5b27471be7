// The screen-reader helpers, read the way the AT-SPI bridge reads them: through
// QAccessible's interfaces and the events handed to the update handler.

#include "controls/TDatePicker.h"
#include "controls/Vorlesen.h"
#include "dialogs/TSpinEdit.h"
#include "mainwindow/SchriftDialog.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class Vorlesen : public ::testing::Test {
protected:
    void SetUp() override { VorlesehilfenEinrichten(); }
};

TEST_F(Vorlesen, MenuItemsReportTheirShortcutAsTheAcceleratorOrcaSpeaks) {
    QMenuBar Leiste;
    QMenu *Menu = Leiste.addMenu(QStringLiteral("&Ansicht"));
    QAction *Jahr = Menu->addAction(QStringLiteral("&Jahresansicht"));
    Jahr->setShortcut(Qt::CTRL | Qt::Key_J);
    QAction *Ohne = Menu->addAction(QStringLiteral("Alle Tage && Nächte"));
    QMenu *Unter = Menu->addMenu(QStringLiteral("&Einstellungen"));
    QAction *Trenner = Menu->addSeparator();

    struct TFall {
        QAction *Action;
        QString Name;
        QStringList Tasten;
    };
    const QString Strg = QKeySequence(Qt::CTRL | Qt::Key_J).toString(QKeySequence::NativeText);
    const TFall Faelle[] = {
        {Jahr, QStringLiteral("Jahresansicht"), {QStringLiteral("j"), QString(), Strg}},
        {Ohne, QStringLiteral("Alle Tage & Nächte"), {QString(), QString(), QString()}},
        {Unter->menuAction(),
         QStringLiteral("Einstellungen"),
         {QStringLiteral("e"), QString(), QString()}},
        {Menu->menuAction(),
         QStringLiteral("Ansicht"),
         {QStringLiteral("a"), QString(), QString()}},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name.toStdString());
        QAccessibleInterface *I = QAccessible::queryAccessibleInterface(F.Action);
        ASSERT_NE(I, nullptr);
        EXPECT_EQ(I->role(), QAccessible::MenuItem);
        EXPECT_EQ(I->text(QAccessible::Name), F.Name);
        QAccessibleActionInterface *A = I->actionInterface();
        ASSERT_NE(A, nullptr);
        ASSERT_EQ(A->actionNames().size(), 1);
        // The bridge joins the parts with ';': Orca reads mnemonic;path;accelerator.
        EXPECT_EQ(A->keyBindingsForAction(A->actionNames().first()), F.Tasten);
    }
    // The parent is the menu that shows the item; the submenu is the item's child.
    QAccessibleInterface *U = QAccessible::queryAccessibleInterface(Unter->menuAction());
    EXPECT_EQ(U->parent()->object(), Menu);
    ASSERT_EQ(U->childCount(), 1);
    EXPECT_EQ(U->child(0)->object(), Unter);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Trenner)->role(), QAccessible::Separator);
    // Checked state as the menu shows it.
    Jahr->setCheckable(true);
    Jahr->setChecked(true);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Jahr)->state().checked);
}

// Orca names a menu reached with Left or Right only from a container whose format has a
// name: a menu bar's menu reports itself so ("Suchen Menü"); other menus stay Qt's.
TEST_F(Vorlesen, AMenuBarsMenuIsNamedForTheScreenReaderAndOtherMenusStayQts) {
    QMenuBar Leiste;
    QMenu *Bearbeiten = Leiste.addMenu(QStringLiteral("&Bearbeiten"));
    QAction *Kopieren = Bearbeiten->addAction(QStringLiteral("&Kopieren"));
    QMenu *Unter = Bearbeiten->addMenu(QStringLiteral("&Mehr"));
    Unter->addAction(QStringLiteral("Etwas"));
    // Asked for before it is in the menu bar, as a menu built first and added later is.
    auto *Suchen = new QMenu(QStringLiteral("Suchen"), &Leiste);
    QAction *Text = Suchen->addAction(QStringLiteral("Text in Einträgen..."));
    ASSERT_NE(QAccessible::queryAccessibleInterface(Suchen), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Suchen)->role(), QAccessible::PopupMenu);
    Leiste.addMenu(Suchen);
    QMenu Kontext;
    Kontext.addAction(QStringLiteral("Neuer Eintrag..."));

    struct TFall {
        QMenu *Menu;
        QAction *Erster;
        QAccessible::Role Rolle;
        QString Name;
        int Kinder;
    };
    const TFall Faelle[] = {
        {Bearbeiten, Kopieren, QAccessible::Animation, QStringLiteral("Bearbeiten Menü"), 2},
        {Suchen, Text, QAccessible::Animation, QStringLiteral("Suchen Menü"), 1},
        {Unter, Unter->actions().value(0), QAccessible::PopupMenu, QString(), 1},
        {&Kontext, Kontext.actions().value(0), QAccessible::PopupMenu, QString(), 1},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Menu->title().toStdString());
        QAccessibleInterface *M = QAccessible::queryAccessibleInterface(F.Menu);
        ASSERT_NE(M, nullptr);
        EXPECT_EQ(M->role(), F.Rolle);
        EXPECT_EQ(M->text(QAccessible::Name), F.Name);
        // The tree is Qt's: the items are the menu's children and have it as their parent.
        ASSERT_EQ(M->childCount(), F.Kinder);
        EXPECT_EQ(M->child(0)->object(), F.Erster);
        QAccessibleInterface *Punkt = QAccessible::queryAccessibleInterface(F.Erster);
        EXPECT_EQ(Punkt->parent(), M);
        EXPECT_EQ(M->indexOfChild(Punkt), 0);
    }
    // Above a menu bar's menu stands its item in the menu bar.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Suchen)->parent()->object(),
              Suchen->menuAction());
    // A menu taken out of the menu bar is a plain popup menu again.
    Leiste.removeAction(Suchen->menuAction());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Suchen)->role(), QAccessible::PopupMenu);
}

TEST_F(Vorlesen, AnEditLineReportsItsWholeTextAsOneRunOfAttributes) {
    QLineEdit Edit;
    Edit.setText(QStringLiteral("W51/2026"));
    Edit.show();
    // Qt's own edit line: an empty run at every offset, which Orca joins into 0..7.
    QAccessibleInterface *Vorher = QAccessible::queryAccessibleInterface(&Edit);
    int Start = -1, Ende = -1;
    Vorher->textInterface()->attributes(3, &Start, &Ende);
    EXPECT_EQ(Ende - Start, 0);

    GanzLesen(&Edit);
    QAccessibleInterface *I = QAccessible::queryAccessibleInterface(&Edit);
    ASSERT_NE(I, nullptr);
    ASSERT_NE(I->textInterface(), nullptr);
    for (int Offset : {0, 3, 7}) {
        I->textInterface()->attributes(Offset, &Start, &Ende);
        EXPECT_EQ(Start, 0) << Offset;
        EXPECT_EQ(Ende, 8) << Offset;
    }
    // Everything else is Qt's edit line.
    EXPECT_EQ(I->role(), QAccessible::EditableText);
    EXPECT_EQ(I->textInterface()->text(0, 8), QStringLiteral("W51/2026"));
    EXPECT_NE(I->editableTextInterface(), nullptr);
    Edit.setSelection(0, 3);
    int SelStart = -1, SelEnde = -1;
    I->textInterface()->selection(0, &SelStart, &SelEnde);
    EXPECT_EQ(SelStart, 0);
    EXPECT_EQ(SelEnde, 3);
}

TEST_F(Vorlesen, HiddenControlsAndUnfocusedSelectionsAreKeptQuiet) {
    QWidget Fenster;
    auto *Sichtbar = new QLineEdit(QStringLiteral("sichtbar"), &Fenster);
    auto *Anderes = new QLineEdit(QStringLiteral("anderes"), &Fenster);
    (new QVBoxLayout(&Fenster))->addWidget(Sichtbar);
    Fenster.layout()->addWidget(Anderes);
    // A date picker of a dialog that is not shown, as the go-to-date dialog's at start-up.
    TDatePicker Versteckt(nullptr);
    Fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fenster));
    Sichtbar->setFocus();
    QApplication::processEvents();
    // The screen reader is at the edit line once its focus event went out.
    const QAccessibleTextSelectionEvent ImFokus(Sichtbar, 0, 3);
    EXPECT_TRUE(Verschwiegen(&ImFokus)) << "before its focus event";
    // Nor its caret: Orca would take it for the focus and then not speak the focus.
    const QAccessibleTextCursorEvent Caret(Sichtbar, 0);
    EXPECT_TRUE(Verschwiegen(&Caret)) << "before its focus event";
    QAccessibleEvent Fokus(Sichtbar, QAccessible::Focus);
    Weiterreichen(&Fokus);
    EXPECT_FALSE(Verschwiegen(&Caret));

    const QAccessibleTextSelectionEvent OhneFokus(Anderes, 0, 0);
    const QAccessibleTextSelectionEvent Verborgen(&Versteckt, 0, 2);
    const QAccessibleEvent VerborgenFokus(&Versteckt, QAccessible::Focus);
    const QAccessibleEvent Name(Anderes, QAccessible::NameChanged);
    const QAccessibleEvent Weg(&Versteckt, QAccessible::ObjectHide);
    EXPECT_FALSE(Verschwiegen(&ImFokus));
    {
        // The program replaces the text: its selection changes are not news.
        TAuswahlStille Ruhe(Sichtbar);
        EXPECT_TRUE(Verschwiegen(&ImFokus));
    }
    EXPECT_FALSE(Verschwiegen(&ImFokus));
    EXPECT_TRUE(Verschwiegen(&OhneFokus));
    EXPECT_TRUE(Verschwiegen(&Verborgen));
    EXPECT_TRUE(Verschwiegen(&VerborgenFokus));
    EXPECT_FALSE(Verschwiegen(&Name));
    EXPECT_FALSE(Verschwiegen(&Weg));
}

// Digits typed over a spin edit's selected number: the caret's moves they make are not
// sent (the screen reader, which says each key, would take the first for news of the
// selection it remembers from the focus: "Text unselected"); a caret moved by an arrow key
// is. (The offscreen platform sends no accessibility events: the filter is asked about the
// caret while the text changes.)
TEST_F(Vorlesen, DigitsTypedIntoASpinEditMoveNoCaretForTheScreenReader) {
    QDialog Fenster;
    auto *Spin = new TSpinEdit(&Fenster);
    Spin->setRange(0, 1440);
    Spin->setValue(15);
    Fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));
    Spin->setFocus(Qt::TabFocusReason);
    Spin->selectAll(); // as Tab leaves it
    QApplication::processEvents();
    auto *Zeile = Spin->findChild<QLineEdit *>();
    ASSERT_EQ(Zeile->selectedText(), QStringLiteral("15"));
    QAccessibleEvent Fokus(Spin, QAccessible::Focus);
    Weiterreichen(&Fokus);
    QList<bool> Gesendet; // per change of the caret: whether its event would reach Orca
    QObject::connect(Zeile, &QLineEdit::cursorPositionChanged, [&](int, int ANeu) {
        const QAccessibleTextCursorEvent Caret(Spin, ANeu);
        Gesendet.append(!Verschwiegen(&Caret));
    });
    QTest::keyClicks(Spin, QStringLiteral("30"));
    EXPECT_EQ(Spin->text(), QStringLiteral("30"));
    ASSERT_FALSE(Gesendet.isEmpty());
    EXPECT_FALSE(Gesendet.contains(true));
    Gesendet.clear();
    QTest::keyClick(Spin, Qt::Key_Left);
    EXPECT_EQ(Gesendet, QList<bool>{true});
}

TEST_F(Vorlesen, AListSaysItsLineWheneverItGetsTheFocus) {
    QWidget Fenster;
    auto *Liste = new QListWidget(&Fenster);
    auto *Knopf = new QLineEdit(&Fenster);
    (new QVBoxLayout(&Fenster))->addWidget(Liste);
    Fenster.layout()->addWidget(Knopf);
    Liste->addItems({QStringLiteral("Weiß"), QStringLiteral("Gelb"), QStringLiteral("Blau")});
    Liste->setCurrentRow(2);
    ListeSagtZeile(Liste);
    ListeSagtZeile(Liste); // a second call changes nothing
    Fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));

    Knopf->setFocus();
    QApplication::processEvents();
    const int Vorher = ZeilenAnsagen(Liste);
    Liste->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ZeilenAnsagen(Liste), Vorher + 1);

    // After a question over the list has been answered.
    QTimer::singleShot(0, [] {
        if (QWidget *Box = QApplication::activeModalWidget())
            QTest::keyClick(Box, Qt::Key_Escape);
    });
    QMessageBox::question(&Fenster, QStringLiteral("Frage"), QStringLiteral("Wirklich?"));
    Fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Liste->hasFocus(); }, 2000));
    QApplication::processEvents();
    // (The offscreen platform may hand the focus back twice: activation and restore.)
    EXPECT_GE(ZeilenAnsagen(Liste), Vorher + 2);
}

TEST_F(Vorlesen, ShiftF10OpensTheContextMenuWithItsFirstUsableItemActive) {
    QWidget Fenster;
    auto *Edit = new QLineEdit(&Fenster);
    (new QVBoxLayout(&Fenster))->addWidget(Edit);
    QMenu Menu;
    QAction *Versteckt = Menu.addAction(QStringLiteral("Versteckt"));
    Versteckt->setVisible(false);
    QAction *Aus = Menu.addAction(QStringLiteral("Aus"));
    Aus->setEnabled(false);
    Menu.addSeparator();
    QAction *Erster = Menu.addAction(QStringLiteral("Erster"));
    Edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Edit, &QWidget::customContextMenuRequested, &Menu,
                     [&](const QPoint &P) { KontextMenuZeigen(&Menu, Edit->mapToGlobal(P)); });
    Fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));
    Edit->setFocus();

    QTest::keyClick(Edit, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu.isVisible(); }, 2000));
    EXPECT_EQ(Menu.activeAction(), Erster);
    Menu.close();

    // A menu with no usable item stays closed.
    Erster->setVisible(false);
    QMenu Leer;
    EXPECT_FALSE(KontextMenuZeigen(&Menu, QPoint(10, 10)));
    EXPECT_FALSE(Menu.isVisible());
    EXPECT_FALSE(KontextMenuZeigen(&Leer, QPoint(10, 10)));
}

TEST_F(Vorlesen, ANotificationSaysATextWithoutTakingTheFocus) {
    QWidget Fenster;
    auto *Feld = new QLineEdit(&Fenster);
    Fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));
    Feld->setFocus();
    Ansagen(&Fenster, QStringLiteral("Der Kalender wurde gespeichert."));
    Ansagen(Feld, QStringLiteral("Kalenderwochen: aus"));
    SchalterAnsagen(&Fenster, QStringLiteral("Kale&nderwochen ein"), true);
    EXPECT_EQ(Ansagen(&Fenster), (QStringList{QStringLiteral("Der Kalender wurde gespeichert."),
                                              QStringLiteral("Kalenderwochen: aus"),
                                              QStringLiteral("Kalenderwochen: ein")}));
    // One notification, shown with the last text, named by it; the focus stayed.
    const QList<QWidget *> Meldungen =
        Fenster.findChildren<QWidget *>(QStringLiteral("kalvoraAnsage"));
    ASSERT_EQ(Meldungen.size(), 1);
    EXPECT_TRUE(Meldungen[0]->isVisible());
    QAccessibleInterface *Zugang = QAccessible::queryAccessibleInterface(Meldungen[0]);
    ASSERT_NE(Zugang, nullptr);
    EXPECT_EQ(Zugang->role(), QAccessible::Notification);
    EXPECT_EQ(Zugang->text(QAccessible::Name), QStringLiteral("Kalenderwochen: ein"));
    EXPECT_TRUE(Feld->hasFocus());
}

// A status line's new text: the old one goes out in at most two removals (one per character
// kept Orca busy for seconds with a long text), none of them the old or the new text, which
// stood selected (Orca would say "Auswahl gelöscht"); the new text stands selected. (The
// offscreen platform sends no accessibility events: every change of the line's text is one,
// and a removal is what a change took away.)
TEST_F(Vorlesen, AStatusLineRemovesItsOldTextInTwoPiecesThatAreNeitherText) {
    QWidget Fenster;
    auto *Zeile = new QLineEdit(&Fenster);
    Zeile->setReadOnly(true);
    Fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));
    Zeile->setFocus();
    const struct {
        QString Alt, Neu;
    } Faelle[] = {
        {QStringLiteral("Kein Schl\u00fcsselbund verf\u00fcgbar: Das Passwort wird bei jedem "
                        "Abgleich erfragt und nicht gespeichert."),
         QStringLiteral("Verbinde mit dav.example ...")},
        {QStringLiteral("Lade 2 Termine herunter ..."), QStringLiteral("Abgleich beendet.")},
        // The middle would leave the new text as the first piece.
        {QStringLiteral("abcabc"), QStringLiteral("abc")},
        {QString(), QStringLiteral("Verbinde ...")},
    };
    QStringList Entfernt;
    QString Bisher;
    QObject::connect(Zeile, &QLineEdit::textChanged, [&](const QString &ANeu) {
        if (ANeu.size() < Bisher.size()) {
            qsizetype Gleich = 0;
            while (Gleich < ANeu.size() && ANeu[Gleich] == Bisher[Gleich])
                ++Gleich;
            Entfernt << Bisher.mid(Gleich, Bisher.size() - ANeu.size());
        }
        Bisher = ANeu;
    });
    for (const auto &F : Faelle) {
        Zeile->setText(F.Alt);
        Zeile->selectAll();
        Entfernt.clear();
        MeldungZeigen(Zeile, F.Neu);
        EXPECT_EQ(Zeile->text(), F.Neu) << F.Alt.toStdString();
        EXPECT_EQ(Zeile->selectedText(), F.Neu) << F.Alt.toStdString();
        EXPECT_LE(Entfernt.size(), 2) << F.Alt.toStdString();
        EXPECT_EQ(Entfernt.join(QString()), F.Alt) << F.Alt.toStdString();
        for (const QString &Stueck : Entfernt) {
            EXPECT_NE(Stueck.trimmed(), F.Alt.trimmed()) << F.Alt.toStdString();
            EXPECT_NE(Stueck.trimmed(), F.Neu.trimmed()) << F.Alt.toStdString();
        }
    }
}

TEST_F(Vorlesen, F10OpensTheFirstMenuAndEscapeOnAToolButtonClosesItsDialog) {
    QMainWindow Fenster;
    QMenu *Datei = Fenster.menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction *Aus = Datei->addAction(QStringLiteral("Aus"));
    Aus->setEnabled(false);
    QAction *Oeffnen = Datei->addAction(QStringLiteral("Ö&ffnen..."));
    Fenster.menuBar()
        ->addMenu(QStringLiteral("&Bearbeiten"))
        ->addAction(QStringLiteral("Kopieren"));
    auto *Feld = new QLineEdit(&Fenster);
    Fenster.setCentralWidget(Feld);
    Fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));
    Feld->setFocus();
    QTest::keyClick(Feld, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Datei->isVisible(); }, 2000));
    EXPECT_EQ(Datei->activeAction(), Oeffnen);
    Datei->close();
    QApplication::processEvents();
    // The control that had the focus is known while the menu bar has it.
    Fenster.menuBar()->setFocus();
    EXPECT_EQ(FokusVorMenuleiste(&Fenster), Feld);
    Feld->setFocus();
    EXPECT_EQ(FokusVorMenuleiste(&Fenster), nullptr);

    QDialog Dialog(&Fenster);
    auto *Knopf = new QToolButton(&Dialog);
    Knopf->setFocusPolicy(Qt::StrongFocus);
    DateiDialogVorlesen(&Dialog);
    QTimer::singleShot(0, [&] {
        Knopf->setFocus();
        QTest::keyClick(Knopf, Qt::Key_Escape);
    });
    EXPECT_EQ(Dialog.exec(), QDialog::Rejected);
}

// With a screen reader the accessibility bridge hands a key back to the program after the
// screen reader saw it, as an event that is not spontaneous, and Qt sends such a press a
// shortcut override of its own. A slow screen reader lets the Alt release overtake the press:
// a lone Alt still leads into the menu bar and stays there.
TEST_F(Vorlesen, ALoneAltStaysInTheMenuBarWhenItsPressIsHandedBackLate) {
    QMainWindow Fenster;
    QMenu *Datei = Fenster.menuBar()->addMenu(QStringLiteral("&Datei"));
    Datei->addAction(QStringLiteral("Öffnen..."));
    auto *Liste = new QListWidget(&Fenster);
    Liste->addItem(QStringLiteral("Zeile"));
    Fenster.setCentralWidget(Liste);
    Fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));
    Liste->setFocus();
    QWindow *Fensterhandle = Fenster.windowHandle();
    ASSERT_NE(Fensterhandle, nullptr);

    // Alt pressed and let go on the platform: into the menu bar (the release overtook the
    // press on its way through the screen reader, which hands the press back only now).
    QTest::keyPress(Fensterhandle, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(Fensterhandle, Qt::Key_Alt);
    ASSERT_TRUE(Fenster.menuBar()->hasFocus());
    EXPECT_EQ(Fenster.menuBar()->activeAction(), Datei->menuAction());
    // The press and the release as the bridge hands them back.
    QKeyEvent Druck(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(Fensterhandle, &Druck);
    QKeyEvent Los2(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(Fensterhandle, &Los2);
    QApplication::processEvents();
    EXPECT_TRUE(Fenster.menuBar()->hasFocus());
    EXPECT_EQ(Fenster.menuBar()->activeAction(), Datei->menuAction());

    // A lone Alt pressed again leaves the menu bar, as on every desktop.
    QTest::keyClick(Fensterhandle, Qt::Key_Alt, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(Liste->hasFocus());
}

TEST_F(Vorlesen, TheFontDialogsListsAreNamedAfterTheirLabels) {
    QFontDialog Dialog(QFont(QStringLiteral("Sans Serif"), 12));
    Dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    ListenBenennen(&Dialog);
    QStringList Namen;
    for (QAbstractItemView *Liste : Dialog.findChildren<QAbstractItemView *>())
        if (Liste->isVisibleTo(&Dialog))
            Namen << Liste->accessibleName();
    // Font, style and size, each by its label (without the mnemonic and the colon).
    ASSERT_EQ(Namen.size(), 3);
    QStringList Labels;
    for (QLabel *L : Dialog.findChildren<QLabel *>())
        if (L->buddy())
            Labels << L->text().remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    for (const QString &N : Namen) {
        EXPECT_FALSE(N.isEmpty());
        EXPECT_TRUE(Labels.contains(N)) << N.toStdString();
    }
    EXPECT_EQ(QSet<QString>(Namen.begin(), Namen.end()).size(), 3);
}

} // namespace
