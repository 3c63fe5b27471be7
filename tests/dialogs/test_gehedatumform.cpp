/*
 * Drives the go-to-date dialog through simulated keys and checks its texts, date range, result
 * codes and layout. The caller sets a date on the picker, runs the dialog, and reads the date back
 * from the picker when the result is Accepted. The key presses happen in a lambda handed to
 * Ausfuehren, while the dialog is open.
 */
#include "DialogTest.h"
#include "common/Bausteine.h"
#include "controls/TDatePicker.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TAnzeige.h"
#include "dialogs/TGeheDatumForm.h"

#include <QLabel>
#include <QPushButton>

namespace {

struct GeheDatumForm : ::testing::Test {
    // Has to be declared before Form, because members are constructed in declaration order and
    // Form receives its address.
    TAnzeige Anzeige;
    TGeheDatumForm Form{&Anzeige};
};

TEST_F(GeheDatumForm, TexteBereichUndHilfe) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Gehe zu Datum"));
    EXPECT_EQ(Form.Label1->text(), QStringLiteral("&Datum:"));
    EXPECT_EQ(Form.Button1->text(), QStringLiteral("O&K"));
    EXPECT_EQ(Form.Button2->text(), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(Form.DatePicker->accessibleName(), QStringLiteral("Datum:"));
    EXPECT_EQ(Form.property("HelpContext").toInt(), 5);
    EXPECT_EQ(Form.DatePicker->MinDatum(), KalMinDatum);
    EXPECT_EQ(Form.DatePicker->MaxDatum(), KalMaxDatum);
}

TEST_F(GeheDatumForm, OkGibtDasGewaehlteDatum) {
    Form.DatePicker->SetDatum(T(2020, 12, 14));
    const int Ergebnis = Ausfuehren(&Form, [&] {
        EXPECT_TRUE(Form.DatePicker->hasFocus());
        EXPECT_EQ(Form.Label1->buddy(), Form.DatePicker);
        // Up acts on the marked part of the date, so with the day marked the 14th becomes the
        // 15th.
        Taste(Qt::Key_Up); // the day is marked
        Taste(Qt::Key_Return);
    });
    EXPECT_EQ(Ergebnis, QDialog::Accepted);
    EXPECT_EQ(Form.DatePicker->Datum(), T(2020, 12, 15));
}

TEST_F(GeheDatumForm, EscapeGibtNichts) {
    Form.DatePicker->SetDatum(T(2020, 12, 14));
    const int Ergebnis = Ausfuehren(&Form, [&] {
        Taste(Qt::Key_Up);
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, QDialog::Rejected);
}

TEST_F(GeheDatumForm, Layout) {
    Form.show();
    EXPECT_EQ(Form.Label1->x(), 10);
    EXPECT_EQ(Form.DatePicker->Top(), 10);
    EXPECT_EQ(Form.DatePicker->Left(), 10 + Form.Label1->width() + 5);
    EXPECT_EQ(Form.DatePicker->Width(), 3 * Form.Label1->width());
    // The label is centred vertically on the picker, whose top edge is at 10.
    EXPECT_EQ(Form.Label1->y(), 10 + (Form.DatePicker->height() - Form.Label1->height()) / 2);
    const int Oben = 10 + Form.DatePicker->height() + 10;
    const int H = ControlHoehe(Form.Button1->font(), Form.Button1);
    // The evenly spaced row in a width of 375: the gap is (375 - 2 * 125) / 3 = 41, and the second
    // button starts at 2 * 41 + 125 = 207.
    EXPECT_EQ(Form.Button1->geometry(), QRect(41, Oben, 125, H));
    EXPECT_EQ(Form.Button2->geometry(), QRect(207, Oben, 125, H));
    EXPECT_EQ(Form.size(), QSize(375, Oben + H + 10));
    Form.reject();
}

} // namespace
