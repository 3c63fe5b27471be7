// Rules every dialog follows, checked on each of them.

#include "DialogTest.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/Fensterlage.h"
#include "dialogs/TGeheDatumForm.h"
#include "dialogs/TGeladenForm.h"
#include "dialogs/THintergrundForm.h"
#include "dialogs/TSpinEdit.h"
#include "dialogs/TVortageForm.h"
#include "search/TSuchKlassenForm.h"
#include "search/TSuchenForm.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <memory>

namespace {

// One of each dialog with a shared main window and display. Members are destroyed in reverse
// order, so Liste frees the dialogs before Haupt, their parent, goes. If Haupt went first, it
// would delete its children and the pointers would free them a second time.
struct Dialoge {
    QWidget Haupt;
    TAnzeige Anzeige;
    std::vector<std::unique_ptr<TDialogBasis>> Liste;

    Dialoge() {
        Haupt.setGeometry(40, 60, 500, 400);
        // Two tests cast Liste[0] to TVortageForm, so this dialog has to stay first.
        Liste.push_back(std::make_unique<TVortageForm>(&Anzeige, &Haupt));
        Liste.push_back(std::make_unique<TGeladenForm>(&Anzeige, &Haupt));
        Liste.push_back(std::make_unique<THintergrundForm>(&Haupt, 125, 10));
        Liste.push_back(std::make_unique<TGeheDatumForm>(&Anzeige, &Haupt));
        Liste.push_back(std::make_unique<TSuchenForm>(&Anzeige, &Haupt));
        Liste.push_back(std::make_unique<TSuchKlassenForm>(&Anzeige, &Haupt));
    }

    // Applies the display font of the given size the way each dialog takes it.
    void Zeige(TDialogBasis *ADialog, int APunkte) {
        // The display is changed before show(), since the dialogs take up its font on being shown.
        // THintergrundForm was built without Anzeige and so has font and background handed to it.
        TSchrift Schrift = TAnzeige::StandardSchrift();
        Schrift.Font.setPointSize(APunkte);
        Anzeige.SetzeSchrift(Schrift);
        if (auto *H = qobject_cast<THintergrundForm *>(ADialog))
            H->SchriftartZuweisen(Schrift, Anzeige.Hintergrund());
        ADialog->show();
    }
};

QRect Bildschirm() {
    return QGuiApplication::primaryScreen()->geometry();
}

TEST(DialogLayout, GroessereSchriftMachtSchalterHoeherAberNichtBreiter) {
    Dialoge D;
    for (auto &Dialog : D.Liste) {
        SCOPED_TRACE(Dialog->metaObject()->className());
        QList<QPushButton *> Schalter = Dialog->findChildren<QPushButton *>();
        // The list is indexed below, so a wrong count ends the test here, for the remaining
        // dialogs too.
        ASSERT_EQ(Schalter.size(), 2);
        QList<int> Hoehen;
        // A default QSize is -1 by -1, so the first height comparison holds. The point sizes run
        // upwards, which the later comparisons need.
        QSize Groesse;
        for (int Punkte : {8, 12, 24}) {
            D.Zeige(Dialog.get(), Punkte);
            for (QPushButton *S : Schalter) {
                EXPECT_EQ(S->width(), 125);
                EXPECT_EQ(S->height(), ControlHoehe(S->font(), S));
                EXPECT_EQ(S->font().pointSize(), Punkte);
                EXPECT_EQ(S->y(), Schalter[0]->y()) << "one row";
            }
            Hoehen << Schalter[0]->height();
            const QSize Neu = Dialog->size();
            EXPECT_GE(Neu.height(), Groesse.height());
            Groesse = Neu;
            EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize()) << "not resizable";
            Dialog->hide();
        }
        EXPECT_LT(Hoehen[0], Hoehen[1]);
        EXPECT_LT(Hoehen[1], Hoehen[2]);
    }
}

TEST(DialogLayout, DialogGroesserAlsDerBildschirmStehtBeiNull) {
    Dialoge D;
    D.Haupt.setGeometry(Bildschirm());
    for (auto &Dialog : D.Liste) {
        SCOPED_TRACE(Dialog->metaObject()->className());
        // The found-entries dialog takes the screen's height (at most 600) and a fixed width.
        if (qobject_cast<TSuchKlassenForm *>(Dialog.get()))
            continue;
        D.Zeige(Dialog.get(), 300);
        const QSize Groesse = Dialog->frameGeometry().size();
        // Without this the checks for 0 below might not run at all, as they apply only to a side
        // longer than the screen.
        ASSERT_TRUE(Groesse.width() > Bildschirm().width() ||
                    Groesse.height() > Bildschirm().height());
        Dialog->FensterEinrichten();
        // Plain centring would give a negative position for such a dialog: 1000 wide on a screen
        // of 800 gives -100. The expected value is 0 instead.
        const QPoint Erwartet = BildschirmMitte(Groesse, Bildschirm());
        EXPECT_EQ(Dialog->pos(), Erwartet);
        if (Groesse.width() > Bildschirm().width()) {
            EXPECT_EQ(Dialog->x(), 0);
        }
        if (Groesse.height() > Bildschirm().height()) {
            EXPECT_EQ(Dialog->y(), 0);
        }
        Dialog->hide();
    }
}

TEST(DialogLayout, JedesZeigenMittigUeberDemHauptfenster) {
    Dialoge D;
    for (auto &Dialog : D.Liste) {
        SCOPED_TRACE(Dialog->metaObject()->className());
        // False for the background chooser, which follows the main window only on its first
        // showing.
        const bool ImmerS = !qobject_cast<THintergrundForm *>(Dialog.get());
        // The third rectangle ends at -700 + 600 = -100, so on a screen that starts at 0 the main
        // window lies wholly outside.
        for (const QRect &Haupt :
             {QRect(40, 60, 500, 400), QRect(300, 350, 480, 420), QRect(-700, -500, 600, 500)}) {
            D.Haupt.setGeometry(Haupt);
            // Only the first of the three rectangles has x 40, which marks the dialog's first
            // showing. Whoever changes that rectangle must change this line too.
            const bool ErstesS = Haupt.x() == 40;
            Ausfuehren(Dialog.get(), [&] {
                const QPoint Ueber =
                    HauptfensterMitte(Dialog->frameGeometry().size(), Haupt, QPoint(0, 0));
                if (ImmerS || ErstesS)
                    EXPECT_EQ(Dialog->pos(), Ueber);
                else // the chooser stays centred on the screen after its first showing
                    EXPECT_EQ(Dialog->pos(),
                              BildschirmMitte(Dialog->frameGeometry().size(), Bildschirm()));
                Taste(Qt::Key_Escape);
            });
        }
    }
}

TEST(DialogLayout, SchriftUndFarbeBeiJedemZeigen) {
    Dialoge D;
    TVortageForm &Form = static_cast<TVortageForm &>(*D.Liste[0]);
    // Two colours on one dialog, hidden in between, show that the display is read again on each
    // showing and not just on the first.
    for (const QColor &Farbe : {QColor(255, 255, 0), QColor(0, 0, 128)}) {
        D.Anzeige.SetzeHintergrund(Farbe);
        D.Anzeige.SetzeSchrift(TSchrift{QFont(QStringLiteral("DejaVu Serif"), 15), Qt::red});
        Form.show();
        EXPECT_EQ(Form.Label1->palette().color(QPalette::Window), Farbe);
        EXPECT_EQ(Form.SpinEdit1->palette().color(QPalette::Base), Farbe);
        EXPECT_EQ(Form.SpinEdit1->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(Form.Label1->font().family(), QStringLiteral("DejaVu Serif"));
        Form.hide();
    }
}

TEST(DialogLayout, FokusGedaechtnis) {
    Dialoge D;
    TVortageForm &Form = static_cast<TVortageForm &>(*D.Liste[0]);
    Ausfuehren(&Form, [&] {
        Form.MerkeActiveControl();
        EXPECT_EQ(Form.MerkActiveControl, Form.SpinEdit1);
        // The focus is moved away first; otherwise restoring it would prove nothing.
        Form.Button2->setFocus();
        Form.FokusWiederherstellen();
        EXPECT_TRUE(Form.SpinEdit1->hasFocus());
        Taste(Qt::Key_Escape);
    });
}

TEST(DialogLayout, JedesBedienelementHatEinenNamenFuerDenScreenreader) {
    Dialoge D;
    for (auto &Dialog : D.Liste) {
        SCOPED_TRACE(Dialog->metaObject()->className());
        Dialog->show();
        int Anzahl = 0;
        for (QWidget *W : Dialog->findChildren<QWidget *>()) {
            // Skips widgets that cannot take the focus or are not visible, and those with a focus
            // proxy, which hand the focus on to another widget.
            if (W->focusPolicy() == Qt::NoFocus || !W->isVisible() || W->focusProxy())
                continue;
            ++Anzahl;
            QAccessibleInterface *I = QAccessible::queryAccessibleInterface(W);
            ASSERT_NE(I, nullptr);
            EXPECT_FALSE(I->text(QAccessible::Name).trimmed().isEmpty())
                << W->metaObject()->className() << " " << W->objectName().toStdString();
        }
        // Guards against a loop that skipped nearly everything: each dialog has two buttons, so at
        // least one more control must have been counted.
        EXPECT_GE(Anzahl, 3);
        Dialog->hide();
    }
}

} // namespace
