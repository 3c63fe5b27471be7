/*
 * Runs the sizing, styling, button placement and focus rules shared by the dialogs against real Qt
 * widgets, then reads back geometry, fonts, palettes and focus. Each test builds its own controls,
 * so nothing carries over from one test to the next. Text heights are measured at run time instead
 * of being written down, so those checks do not depend on the metrics of the installed font.
 * Margins, button widths and surcharges are fixed pixel numbers.
 */
#include "dialogs/DialogRegeln.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

QFont Schrift(int APunkte) {
    return QFont(QStringLiteral("DejaVu Sans Mono"), APunkte);
}

// Passing nullptr yields the bare text height H, and a control adds a fixed surcharge chosen by
// its type. With H = 19, for instance, a line edit gets 27, a push button 31 and a list 19.
TEST(ControlHoehe, ZuschlagNachArtDesControls) {
    const QFont F = Schrift(12);
    const int H = ControlHoehe(F, nullptr);
    QLabel M(QStringLiteral("M"));
    M.setFont(F);
    M.adjustSize();
    EXPECT_EQ(H, M.height()) << "height of an auto-sized label showing M";

    struct Fall {
        // The controls have no parent widget, so the table owns them and frees them when the test
        // ends.
        std::unique_ptr<QWidget> Control;
        int Zuschlag;
    };
    Fall Faelle[] = {
        {std::make_unique<QLineEdit>(), 8},    {std::make_unique<QSpinBox>(), 8},
        {std::make_unique<QPushButton>(), 12}, {std::make_unique<QStatusBar>(), 6},
        {std::make_unique<QCheckBox>(), 8},    {std::make_unique<QRadioButton>(), 8},
        {std::make_unique<QGroupBox>(), 8},    {std::make_unique<QLabel>(), 0},
        {std::make_unique<QListWidget>(), 0},  {std::make_unique<QTextEdit>(), 0},
    };
    for (const Fall &Fl : Faelle) {
        EXPECT_EQ(ControlHoehe(F, Fl.Control.get()), H + Fl.Zuschlag)
            << Fl.Control->metaObject()->className();
    }
    EXPECT_GT(ControlHoehe(Schrift(24), nullptr), H) << "a larger font gives a taller M";
}

TEST(SchriftartZuweisen, NachArtDesControls) {
    QWidget Fenster;
    auto *Label = new QLabel(QStringLiteral("&Tage:"), &Fenster);
    auto *Liste = new QListWidget(&Fenster);
    auto *Knopf = new QPushButton(QStringLiteral("O&K"), &Fenster);
    // The button starts bold and upright while Anzeige is italic and not bold. Copying the whole
    // font instead of just family and size would therefore fail one of the style checks below.
    QFont Fett = Knopf->font();
    Fett.setBold(true);
    Knopf->setFont(Fett);
    const QPalette KnopfPalette = Knopf->palette();
    auto *Rahmen = new QWidget(&Fenster); // a plain container: its controls are reached
    auto *Feld = new QLineEdit(Rahmen);
    auto *Menue = new QMenu(&Fenster);
    const QFont MenueFont = Menue->font();

    QFont Anzeige = Schrift(20);
    Anzeige.setItalic(true);
    const QColor Rot(255, 0, 0), Gelb(255, 255, 0);
    SchriftartZuweisen(&Fenster, TSchrift{Anzeige, Rot}, Gelb);

    for (QWidget *W : {static_cast<QWidget *>(Label), static_cast<QWidget *>(Liste),
                       static_cast<QWidget *>(Feld)}) {
        SCOPED_TRACE(W->metaObject()->className());
        EXPECT_EQ(W->font(), Anzeige);
        // Qt paints labels with Window and WindowText but edit fields and lists with Base and
        // Text, so both pairs have to carry the chosen colours.
        EXPECT_EQ(W->palette().color(QPalette::Base), Gelb);
        EXPECT_EQ(W->palette().color(QPalette::Window), Gelb);
        EXPECT_EQ(W->palette().color(QPalette::Text), Rot);
        EXPECT_EQ(W->palette().color(QPalette::WindowText), Rot);
    }
    EXPECT_EQ(Label->size(), Label->sizeHint()) << "labels fit their text";

    EXPECT_EQ(Knopf->font().family(), Anzeige.family());
    EXPECT_EQ(Knopf->font().pointSize(), 20);
    EXPECT_TRUE(Knopf->font().bold()) << "buttons keep their style";
    EXPECT_FALSE(Knopf->font().italic()) << "buttons take only face and size";
    EXPECT_EQ(Knopf->palette(), KnopfPalette);
    EXPECT_EQ(Menue->font(), MenueFont) << "menus are left alone";

    // Without a chosen colour the text takes the system's text colour.
    SchriftartZuweisen(&Fenster, TSchrift{Anzeige, QColor()}, Gelb);
    // The first call left red in this role, so this also shows that a later call replaces the
    // earlier colour.
    EXPECT_EQ(Label->palette().color(QPalette::WindowText),
              QApplication::palette(Label).color(QPalette::WindowText));
}

TEST(SchalterReihe, DreiAbstaende) {
    struct Fall {
        TSchalterAbstand Abstand;
        int Breite;
        int Links1, Links2, ClientBreite;
    };
    // For two 125-pixel buttons: even spacing gives (375 - 250) / 3 = 41 and 2 * 41 + 125 = 207.
    // Spacing by button width gives 125, 375 and 5 * 125 = 625. Spacing by margin gives 10, 10 +
    // 125 + 10 = 145 and 145 + 125 + 10 = 280. The last two derive the client width themselves, so
    // Breite is 0 there.
    const Fall Faelle[] = {
        {TSchalterAbstand::Gleichmaessig, 375, 41, 207, 375},
        {TSchalterAbstand::Schalterbreite, 0, 125, 375, 625},
        {TSchalterAbstand::Rand, 0, 10, 145, 280},
    };
    QWidget Fenster;
    auto *B1 = new QPushButton(&Fenster);
    auto *B2 = new QPushButton(&Fenster);
    SchalterGroessen(&Fenster);
    // The buttons need their size before they are placed, and the table's numbers hold only for
    // this width.
    ASSERT_EQ(B1->width(), SchalterBreite);
    for (const Fall &F : Faelle) {
        EXPECT_EQ(SchalterReihe(B1, B2, 50, F.Abstand, F.Breite), F.ClientBreite);
        EXPECT_EQ(B1->pos(), QPoint(F.Links1, 50));
        EXPECT_EQ(B2->pos(), QPoint(F.Links2, 50));
    }
    EXPECT_EQ(ClientHoehe(B1), 50 + B1->height() + 10);
}

TEST(LabelZentrieren, NebenDemControl) {
    QWidget Fenster;
    auto *Label = new QLabel(QStringLiteral("&Tage:"), &Fenster);
    auto *Feld = new QLineEdit(&Fenster);
    Label->setGeometry(10, 0, 40, 15);
    Feld->setGeometry(RechtsVonLabel(Label), 10, 30, 30);
    // The label's right edge is 10 + 40 = 50, and a gap of 5 puts the field at 55. Half the height
    // difference, (30 - 15) / 2 = 7 after rounding down, is added to the field's top.
    LabelZentrieren(Label, Feld);
    EXPECT_EQ(Feld->x(), 55);
    EXPECT_EQ(Label->y(), 10 + 7);
}

TEST(FokusWiederherstellen, ZurueckZumGemerktenControl) {
    QWidget Fenster;
    auto *Feld1 = new QLineEdit(&Fenster);
    auto *Feld2 = new QLineEdit(&Fenster);
    Feld1->move(0, 0);
    Feld2->move(0, 40);
    Fenster.show();
    Fenster.activateWindow();
    // hasFocus() is true only inside the active window, so the checks below mean nothing until
    // activation has arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));
    Feld2->setFocus();
    // A QPointer turns null when its widget is destroyed, which is what lets the last part pass a
    // remembered control that has been deleted.
    QPointer<QWidget> Merk = Fenster.focusWidget();
    Feld1->setFocus();
    FokusWiederherstellen(&Fenster, Merk);
    EXPECT_TRUE(Feld2->hasFocus());

    Feld1->setFocus();
    Feld2->hide();
    FokusWiederherstellen(&Fenster, Merk);
    EXPECT_FALSE(Feld1->hasFocus()) << "the focus is cleared even when it cannot go back";
    EXPECT_FALSE(Feld2->hasFocus());

    Feld2->show();
    delete Feld2;
    EXPECT_TRUE(Merk.isNull());
    FokusWiederherstellen(&Fenster, Merk);
    EXPECT_EQ(Fenster.focusWidget(), nullptr);
}

TEST(OhneKuerzel, Kaufmannsund) {
    EXPECT_EQ(OhneKuerzel(QStringLiteral("&Datum:")), QStringLiteral("Datum:"));
    EXPECT_EQ(OhneKuerzel(QStringLiteral("S&chließen")), QStringLiteral("Schließen"));
    // A doubled ampersand stands for one literal character, and a lone one at the end is dropped.
    EXPECT_EQ(OhneKuerzel(QStringLiteral("A&&B&")), QStringLiteral("A&B"));
}

} // namespace
