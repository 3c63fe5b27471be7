/*
 * Tests the dialog for the number of preview days, mostly through the keyboard. What the field
 * shows and what it finally yields may differ: text outside 2 to 9 can be typed and is brought
 * into range by the time the dialog has been accepted. An empty or blank field disables OK, and
 * Enter then does nothing. Callers set a value, run the dialog and read Value() after Accepted.
 */
#include "DialogTest.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TSpinEdit.h"
#include "dialogs/TVortageForm.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct VortageForm : ::testing::Test {
    TAnzeige Anzeige;
    TVortageForm Form{&Anzeige};
};

TEST_F(VortageForm, TexteUndHilfe) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Anzahl der Vorschautage"));
    EXPECT_EQ(Form.Label1->text(), QStringLiteral("&Tage:"));
    EXPECT_EQ(Form.Button1->text(), QStringLiteral("O&K"));
    EXPECT_EQ(Form.Button2->text(), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(Form.Label1->buddy(), Form.SpinEdit1);
    EXPECT_EQ(Form.SpinEdit1->accessibleName(), QStringLiteral("Tage:"));
    EXPECT_EQ(Form.property("HelpContext").toInt(), 14);
    EXPECT_EQ(Form.SpinEdit1->minimum(), 2);
    EXPECT_EQ(Form.SpinEdit1->maximum(), 9);
}

TEST_F(VortageForm, ZifferErsetztDenMarkiertenWertUndEnterNimmtIhn) {
    Form.SpinEdit1->setValue(5);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        EXPECT_TRUE(Form.SpinEdit1->hasFocus());
        // The whole value is selected on opening, so the next digit replaces it. Without the
        // selection, 7 would be added to the 5.
        EXPECT_EQ(Form.SpinEdit1->findChild<QLineEdit *>()->selectedText(), QStringLiteral("5"));
        Taste(Qt::Key_7);
        Taste(Qt::Key_Return);
    });
    EXPECT_EQ(Ergebnis, QDialog::Accepted);
    EXPECT_EQ(Form.SpinEdit1->Value(), 7);
}

TEST_F(VortageForm, LeeresFeldSperrtOkUndEnterEscapeBricktAb) {
    Form.SpinEdit1->setValue(4);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        ASSERT_TRUE(Form.Button1->isEnabled());
        Taste(Qt::Key_Backspace);
        EXPECT_TRUE(Form.SpinEdit1->text().isEmpty());
        EXPECT_FALSE(Form.Button1->isEnabled());
        Taste(Qt::Key_Return);
        // The keypad's Enter is a separate key code in Qt, so it is checked alongside Return.
        Taste(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(Form.isVisible()) << "Enter does nothing while OK is disabled";
        Taste(Qt::Key_Space);
        EXPECT_FALSE(Form.Button1->isEnabled()) << "blanks do not count";
        // A digit enables OK again, so the lock follows the text as it is typed and does not wait
        // for the field to be left.
        Taste(Qt::Key_5);
        EXPECT_TRUE(Form.Button1->isEnabled());
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, QDialog::Rejected);
}

TEST_F(VortageForm, EscapeUndEnterMitModifier) {
    Form.SpinEdit1->setValue(3);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        Taste(Qt::Key_8);
        Taste(Qt::Key_Return, Qt::ShiftModifier);
        Taste(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(Form.isVisible()) << "only Enter without a modifier accepts";
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, QDialog::Rejected);
}

TEST_F(VortageForm, EinfuegenWirdVerweigertUndZahlenWerdenBegrenzt) {
    // 8 lies within the range and differs from the 3 in the field, so a paste that got through
    // would show up in the text.
    QApplication::clipboard()->setText(QStringLiteral("8"));
    Form.SpinEdit1->setValue(3);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        // Both common paste shortcuts are tried, since blocking one would leave the other open.
        Taste(Qt::Key_V, Qt::ControlModifier);
        Taste(Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(Form.SpinEdit1->text(), QStringLiteral("3")) << "nothing is pasted";
        Taste(Qt::Key_Up);
        EXPECT_EQ(Form.SpinEdit1->text(), QStringLiteral("4"));
        // The value has a single digit, so this empties the field before the 1 is typed.
        Taste(Qt::Key_Backspace);
        Taste(Qt::Key_1); // below the range: taken, and clamped to 2
        EXPECT_EQ(Form.SpinEdit1->text(), QStringLiteral("1"));
        Taste(Qt::Key_Return);
    });
    EXPECT_EQ(Ergebnis, QDialog::Accepted);
    // The field still showed "1" before Return, and accepting raised it to the minimum.
    EXPECT_EQ(Form.SpinEdit1->Value(), 2);
}

TEST_F(VortageForm, AltKBestaetigtAuchOhneFeldVerlassen) {
    Form.SpinEdit1->setValue(3);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        Taste(Qt::Key_0); // below the range as well
        // The mnemonic presses OK while the field keeps the focus, so the typed 0 has to be
        // corrected to 2 without the help of a focus change.
        Taste(Qt::Key_K, Qt::AltModifier);
        // The click triggered by a mnemonic comes with a delay, so the test waits up to two
        // seconds for the dialog to close.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Form.isVisible(); }, 2000));
    });
    EXPECT_EQ(Ergebnis, QDialog::Accepted);
    EXPECT_EQ(Form.SpinEdit1->Value(), 2);
}

TEST_F(VortageForm, Layout) {
    Form.show();
    const int LabelRechts = Form.Label1->x() + Form.Label1->width();
    EXPECT_EQ(Form.Label1->x(), 10);
    EXPECT_EQ(Form.SpinEdit1->pos(), QPoint(LabelRechts + 5, 10));
    // The field's width depends on the label's height, not its width, so it grows with the font
    // and not with the length of the text.
    EXPECT_EQ(Form.SpinEdit1->width(), 2 * Form.Label1->height());
    EXPECT_EQ(Form.SpinEdit1->height(), ControlHoehe(Form.SpinEdit1->font(), Form.SpinEdit1));
    EXPECT_EQ(Form.Label1->y(), 10 + (Form.SpinEdit1->height() - Form.Label1->height()) / 2);
    const int Oben = Form.SpinEdit1->y() + Form.SpinEdit1->height() + 10;
    // The row spaced by margins: 10, then 10 + 125 + 10 = 145, and 145 + 125 + 10 = 280 as the
    // total width.
    EXPECT_EQ(Form.Button1->geometry(), QRect(10, Oben, 125, Form.Button1->height()));
    EXPECT_EQ(Form.Button2->geometry(), QRect(145, Oben, 125, Form.Button1->height()));
    EXPECT_EQ(Form.size(), QSize(280, Oben + Form.Button1->height() + 10));
    Form.reject();
}

} // namespace
