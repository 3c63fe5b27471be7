/*
 * Tests the dialog for choosing the background colour behind text, where a row in the list, a
 * number and a colour stand for the same choice. The owner sets a number, runs the dialog and
 * reads number and colour back. Cancelling in any tested way restores the number from before the
 * run, and OK keeps the new one. The form also lays itself out again whenever its font, button
 * width or margin changes, without being shown.
 */
#include "DialogTest.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/THintergrundForm.h"

#include <QListWidget>
#include <QPushButton>

namespace {

struct HintergrundForm : ::testing::Test {
    // The last two arguments are the starting button width and margin, which the layout test later
    // replaces with 100 and 20.
    THintergrundForm Form{nullptr, 125, 10};
};

TEST_F(HintergrundForm, FarbtabelleUndNummern) {
    struct Farbe {
        const char16_t *Name;
        QRgb Wert;
    };
    // The index in this table is the background number, so the order matters as much as the
    // values. Grau and Dunkelgrau share one colour, as do Hellgrau and Silber, which is why the
    // names are compared as well.
    const Farbe Tabelle[] = {
        {u"Schwarz", qRgb(0, 0, 0)},
        {u"Weiß", qRgb(255, 255, 255)},
        {u"Gelb", qRgb(255, 255, 0)},
        {u"Blau", qRgb(0, 0, 255)},
        {u"Marineblau", qRgb(0, 0, 128)},
        {u"Himmelblau", qRgb(166, 202, 240)},
        {u"Blaugrün", qRgb(0, 128, 128)},
        {u"Grün", qRgb(0, 128, 0)},
        {u"Minzgrün", qRgb(192, 220, 192)},
        {u"Gelbgrün", qRgb(0, 255, 0)},
        {u"Olivgrün", qRgb(128, 128, 0)},
        {u"Grau", qRgb(128, 128, 128)},
        {u"Dunkelgrau", qRgb(128, 128, 128)},
        {u"Hellgrau", qRgb(192, 192, 192)},
        {u"Rot", qRgb(255, 0, 0)},
        {u"Purpur", qRgb(128, 0, 128)},
        {u"Lila", qRgb(255, 0, 255)},
        {u"Silber", qRgb(192, 192, 192)},
        {u"Braun", qRgb(43, 90, 139)},
    };
    ASSERT_EQ(Form.ListBox1->count(), 19);
    for (int Nr = 0; Nr < 19; ++Nr) {
        Form.SetzeHintergrundNr(Nr);
        EXPECT_EQ(Form.HintergrundNr(), Nr);
        EXPECT_EQ(Form.ListBox1->currentItem()->text(), QString::fromUtf16(Tabelle[Nr].Name));
        EXPECT_EQ(Form.HintergrundFarbe().rgb(), Tabelle[Nr].Wert) << Nr;
    }
    // These lie just outside 0 to 18 on either side, and both fall back to number 0.
    for (int Nr : {19, -1}) {
        Form.SetzeHintergrundNr(Nr);
        EXPECT_EQ(Form.HintergrundNr(), 0) << Nr;
        EXPECT_EQ(Form.ListBox1->currentItem()->text(), QStringLiteral("Schwarz"));
    }
}

TEST_F(HintergrundForm, TexteUndStartwert) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Schrifthintergrund wählen"));
    EXPECT_EQ(Form.Button1->text(), QStringLiteral("O&K"));
    EXPECT_EQ(Form.Button2->text(), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(Form.property("HelpContext").toInt(), 7);
    EXPECT_FALSE(Form.ListBox1->accessibleName().isEmpty());
    EXPECT_EQ(Form.HintergrundNr(), 1) << "white until the owner sets a number";
}

TEST_F(HintergrundForm, AbbrechenBehaeltDieVorigeFarbe) {
    Form.SetzeHintergrundNr(1);
    const TSchrift Schrift = TAnzeige::StandardSchrift();
    Form.SchriftartZuweisen(Schrift, Form.HintergrundFarbe());
    const int Ergebnis = Ausfuehren(&Form, [&] {
        EXPECT_TRUE(Form.ListBox1->hasFocus());
        // Thirteen steps down from row 1 end on row 14.
        for (int i = 0; i < 13; ++i)
            Taste(Qt::Key_Down);
        EXPECT_EQ(Form.ListBox1->currentItem()->text(), QStringLiteral("Rot"));
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, QDialog::Rejected);
    EXPECT_EQ(Form.HintergrundNr(), 1);
    EXPECT_EQ(Form.HintergrundFarbe(), QColor(Qt::white));

    // The window's close button cancels as well; OK keeps the choice.
    Ausfuehren(&Form, [&] {
        // Selects the last row first, so that closing the window has a changed choice to undo.
        Taste(Qt::Key_End);
        Form.close();
    });
    EXPECT_EQ(Form.HintergrundNr(), 1);
    // The same form runs a third time, starting again from number 1 because both earlier runs were
    // cancelled.
    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             Taste(Qt::Key_Home);
                             Taste(Qt::Key_Return);
                         }),
              QDialog::Accepted);
    EXPECT_EQ(Form.HintergrundNr(), 0);
    EXPECT_EQ(Form.HintergrundFarbe(), QColor(Qt::black));
}

TEST_F(HintergrundForm, LayoutNachSchriftUndEigenenMassen) {
    // Going from 12 to 30 points on one form shows that the layout follows the font each time and
    // keeps nothing from the previous pass.
    for (int Punkte : {12, 30}) {
        SCOPED_TRACE(Punkte);
        TSchrift Schrift = TAnzeige::StandardSchrift();
        Schrift.Font.setPointSize(Punkte);
        Form.SchriftartZuweisen(Schrift, QColor(255, 255, 0));
        EXPECT_EQ(Form.ListBox1->palette().color(QPalette::Base), QColor(255, 255, 0));
        const int H = ControlHoehe(Form.Button1->font(), Form.Button1);
        // The width is two buttons and the gap between them, 125 + 10 + 125 = 260. The height is
        // one text line more than the 19 rows.
        EXPECT_EQ(Form.ListBox1->geometry(),
                  QRect(10, 10, 260, 20 * ControlHoehe(Schrift.Font, nullptr)));
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the first
        // row below it before the margin of 10.
        const int Oben = Form.ListBox1->geometry().bottom() + 1 + 10;
        EXPECT_EQ(Form.Button1->geometry(), QRect(10, Oben, 125, H));
        EXPECT_EQ(Form.Button2->geometry(), QRect(145, Oben, 125, H));
        EXPECT_EQ(Form.size(), QSize(280, Oben + H + 10));
    }
    Form.SetzeBtnWidth(100);
    Form.SetzeRand(20);
    // Gives 260, with the second button at 20 + 100 + 20 = 140. Both setters take effect at once.
    EXPECT_EQ(Form.width(), 3 * 20 + 2 * 100);
    EXPECT_EQ(Form.Button2->geometry().left(), 140);
    EXPECT_EQ(Form.ListBox1->geometry().topLeft(), QPoint(20, 20));
}

} // namespace
