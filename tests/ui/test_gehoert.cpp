// What the main window gives a screen reader beyond its lines: the empty period's name, the
// period field read whole, the context menus opened from the keyboard with an item active.

#include "HauptTest.h"

#include "controls/Vorlesen.h"

#include <QAccessibleTextInterface>
#include <QMenu>

namespace {

class Gehoert : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        VorlesehilfenEinrichten();
    }
    QString Name() const { return Form->ListBox1->accessibleName(); }
};

TEST_F(Gehoert, AnEmptyPeriodIsNamedAfterItselfEveryTime) {
    Starten();
    PeriodeEingeben(QStringLiteral("W12/2024"));
    EXPECT_EQ(Name(), QStringLiteral("Tage"));
    Taste(Qt::Key_2, Qt::ControlModifier); // empty days off: nothing is left
    ASSERT_EQ(Form->ListBox1->count(), 0);
    EXPECT_EQ(Name(), QStringLiteral("W12/2024, keine Einträge"));
    // With lines again the list is the day list.
    Taste(Qt::Key_5, Qt::ControlModifier);
    ASSERT_GT(Form->ListBox1->count(), 0);
    EXPECT_EQ(Name(), QStringLiteral("Tage"));
    // Empty again: the name is there again (paging from one empty period to the next is
    // heard in tests/a11y, flow "leer").
    Taste(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(Form->ListBox1->count(), 0);
    EXPECT_EQ(Name(), QStringLiteral("W12/2024, keine Einträge"));
}

TEST_F(Gehoert, ThePeriodFieldIsReadWhole) {
    Starten();
    QLineEdit *Edit = Form->ComboBox1->Edit;
    QAccessibleInterface *I = QAccessible::queryAccessibleInterface(Edit);
    ASSERT_NE(I, nullptr);
    ASSERT_NE(I->textInterface(), nullptr);
    const int N = I->textInterface()->characterCount();
    ASSERT_EQ(N, Edit->text().size());
    int Start = -1, Ende = -1;
    I->textInterface()->attributes(N - 1, &Start, &Ende);
    EXPECT_EQ(Start, 0);
    EXPECT_EQ(Ende, N);
    EXPECT_EQ(I->text(QAccessible::Name), QStringLiteral("Zeitraum"));
}

TEST_F(Gehoert, ShiftF10OpensTheControlsContextMenuWithAnItemActive) {
    Starten();
    // The period field: its view items.
    Form->ComboBox1->Edit->setFocus();
    QApplication::processEvents();
    Taste(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->PuCb1->isVisible(); }, 2000));
    EXPECT_EQ(Form->PuCb1->activeAction(), Form->AnsichtItems[2][0]);
    Form->PuCb1->close();

    // The day list: its menu opens with its first usable command active.
    Form->ListBox1->setFocus();
    QApplication::processEvents();
    Taste(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->PuLb1->isVisible(); }, 2000));
    QAction *Erstes = nullptr;
    for (QAction *Item : Form->PuLb1->actions())
        if (Item->isVisible() && Item->isEnabled() && !Item->isSeparator()) {
            Erstes = Item;
            break;
        }
    ASSERT_NE(Erstes, nullptr);
    EXPECT_EQ(Form->PuLb1->activeAction(), Erstes);
    Form->PuLb1->close();
}

} // namespace
