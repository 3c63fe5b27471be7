// The two dialogs of the search in entries on their own: texts, layout, the term's rules.

#include "DialogTest.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TAnzeige.h"
#include "search/TSuchKlassenForm.h"
#include "search/TSuchenForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>

namespace {

// The forms are locals of the test bodies, so they are destroyed before the two members handed to
// them.
class SuchFormen : public ::testing::Test {
protected:
    QWidget Haupt;
    TAnzeige Anzeige;
};

TEST_F(SuchFormen, SuchenFormTexteUndLayout) {
    TSuchenForm Form(&Anzeige, &Haupt);
    EXPECT_EQ(Form.windowTitle(), u"Suche nach Einträgen");
    EXPECT_EQ(Form.HelpContext(), 12);
    EXPECT_EQ(Form.RadioGroup1->title(), u"Suche &in");
    EXPECT_EQ(Form.RadioItems[2]->text(), u"Kurz- &und Langtext");
    // No item is chosen until the form is first shown. Code that reads the index earlier has to
    // expect -1.
    EXPECT_EQ(Form.ItemIndex(), -1);
    Form.show();
    EXPECT_EQ(Form.ItemIndex(), 0); // the first item the first time
    const int L = Form.Label1->width();
    const int E = Form.Edit1->height();
    EXPECT_EQ(Form.Label1->x(), 10);
    // The layout scales with the label width L and the edit height E: the edit is 2 * L wide, the
    // group 2 * L wide and 5 * E tall.
    EXPECT_EQ(Form.Edit1->geometry(), QRect(10 + L + 5, 10, 2 * L, E));
    EXPECT_EQ(Form.RadioGroup1->geometry(),
              QRect(Form.Edit1->geometry().right() + 1 + 10, 10, 2 * L, 5 * E));
    // Adds up to 5 * L + 35. For L = 80 that is 435, so the gap is 185 / 3 = 61 and the second
    // button starts at 2 * 61 + 125 = 247.
    const int Breite = Form.RadioGroup1->geometry().right() + 1 + 10;
    const int Oben = 10 + 5 * E + 10;
    EXPECT_EQ(Form.Button1->y(), Oben);
    // Evenly spaced: the gap is a third of what the buttons leave.
    const int Luecke = (Breite - 2 * 125) / 3;
    EXPECT_EQ(Form.Button1->x(), Luecke);
    EXPECT_EQ(Form.Button2->x(), 2 * Luecke + 125);
    EXPECT_EQ(Form.size(), QSize(Breite, Oben + Form.Button1->height() + 10));
    // A child's geometry is relative to its parent, so it is compared with the group's rect(),
    // which starts at 0,0, and not with its geometry().
    for (QRadioButton *R : Form.RadioItems)
        EXPECT_TRUE(Form.RadioGroup1->rect().contains(R->geometry()));
    Form.hide();
}

TEST_F(SuchFormen, SuchenFormOkNurMitBegriffUndAuswahlBleibt) {
    TSuchenForm Form(&Anzeige, &Haupt);
    Form.Edit1->setText(QStringLiteral("alt"));
    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             // The old term is selected when the dialog opens, so a single
                             // Backspace empties the field.
                             EXPECT_EQ(Form.Edit1->selectedText(), u"alt");
                             Taste(Qt::Key_Backspace);
                             EXPECT_FALSE(Form.Button1->isEnabled());
                             Taste(Qt::Key_Return); // nothing to search
                             EXPECT_TRUE(Form.isVisible());
                             Taste(Qt::Key_Space); // blanks count
                             EXPECT_TRUE(Form.Button1->isEnabled());
                             Taste(Qt::Key_Backspace);
                             QTest::keyClicks(Fokus(), QStringLiteral("Groß"));
                             // The typed capital arrives in lower case, because the field converts
                             // the term during input.
                             EXPECT_EQ(Form.Edit1->text(), u"groß");
                             Form.RadioItems[2]->setChecked(true);
                             Taste(Qt::Key_Return);
                         }),
              QDialog::Accepted);
    // Running the same form again shows that the chosen item outlives the first run and is not
    // reset to item 0.
    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             EXPECT_EQ(Form.ItemIndex(), 2);
                             // Tab reaches the chosen item, the next Tab the OK button.
                             Taste(Qt::Key_Tab);
                             EXPECT_EQ(Fokus(), Form.RadioItems[2]);
                             Taste(Qt::Key_Tab);
                             // Tab skips disabled controls, so landing here also means the button
                             // is enabled, with the term from the first run still in place.
                             EXPECT_EQ(Fokus(), Form.Button1);
                             Taste(Qt::Key_Escape);
                         }),
              QDialog::Rejected);
}

TEST_F(SuchFormen, SuchKlassenFormTexteUndLayout) {
    TSuchKlassenForm Form(&Anzeige, &Haupt);
    EXPECT_EQ(Form.windowTitle(), u"Gefundene Einträge");
    EXPECT_EQ(Form.HelpContext(), 13);
    EXPECT_EQ(Form.Label1->buddy(), Form.ListBox1);
    EXPECT_EQ(Form.Label2->buddy(), Form.RichEdit1);
    Form.show();
    // The height is capped at 600 but shrinks on a lower screen, so the test works out its numbers
    // from the actual screen.
    const int Hoehe = std::min(QGuiApplication::primaryScreen()->geometry().height(), 600);
    const int H = Form.Button1->height();
    EXPECT_EQ(Form.Button1->geometry(), QRect(125, Hoehe - H - 10, 125, H));
    EXPECT_EQ(Form.Button2->geometry(), QRect(375, Hoehe - H - 10, 125, H));
    EXPECT_EQ(Form.size(), QSize(625, Hoehe));
    // Both fields start to the right of the wider label, which keeps their left edges aligned.
    const int W = std::max(Form.Label1->width(), Form.Label2->width());
    // A is where the lower field ends, 20 above the buttons. With a height of 600 and H = 30 the
    // buttons are at 560 and A is 540. The list then gets 530 / 3 = 176, and the text field runs
    // from 196 to 540, 344 tall.
    const int A = Form.Button1->y() - 20;
    EXPECT_EQ(Form.ListBox1->geometry(), QRect(W + 15, 10, 625 - W - 25, (A - 10) / 3));
    EXPECT_EQ(Form.RichEdit1->geometry(),
              QRect(W + 15, 10 + (A - 10) / 3 + 10, 625 - W - 25, A - (10 + (A - 10) / 3 + 10)));
    EXPECT_EQ(Form.Label2->pos(), QPoint(10, Form.RichEdit1->y()));
    EXPECT_TRUE(Form.RichEdit1->isReadOnly());
    Form.hide();
}

} // namespace
