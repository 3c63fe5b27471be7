/*
 * Tests the dialog that takes loaded files off the list, together with the data behind it.
 * Confirming a removal drops the list row, the entry in Geladen and the records in Daten that
 * carry the file's number. The questions asked on the way go to Meldungen, which gives scripted
 * answers and records the texts. The form works on the fixture's own objects through two pointers,
 * so the tests can inspect the data after the dialog has closed.
 */
#include "DialogTest.h"
#include "common/Bausteine.h"
#include "common/SkriptMeldungen.h"
#include "data/TGeladenClass.h"
#include "dialogs/TAnzeige.h"
#include "dialogs/TGeladenForm.h"

#include <QListWidget>
#include <QPushButton>

namespace {

QStringList Zeilen(const QListWidget *AListe) {
    QStringList L;
    for (int i = 0; i < AListe->count(); ++i)
        L << AListe->item(i)->text();
    return L;
}

// Returns the file number of each record in order, so a test can see at once which records
// survived a removal.
QList<int> Dateien(const TDaten &ADaten) {
    QList<int> L;
    for (int i = 0; i < ADaten.Count(); ++i)
        L << ADaten[i]->IdDatei;
    return L;
}

struct GeladenForm : ::testing::Test {
    TAnzeige Anzeige;
    TGeladenForm Form{&Anzeige};
    TDaten Daten;
    // Works on Daten, so Daten has to be declared first.
    TGeladenClass Geladen{&Daten};
    TSkriptMeldungen Meldungen;

    void SetUp() override {
        // The list shows the name without its directory, followed by the number given here:
        // "Sonder (alt).kvk" with 3 reads "Sonder (alt).kvk (3*)". That name has brackets of its
        // own, which must stay untouched.
        Geladen.Add(QStringLiteral("/home/a/Kalenderdateien/Oesterreichische Feiertage.kvf"), 1);
        Geladen.Add(QStringLiteral("/home/a/Sonder (alt).kvk"), 3);
        Daten.Add(Serie(QStringLiteral("eigen"), {Tag(100)}, 0, 0));
        Daten.Add(Serie(QStringLiteral("Neujahr"), {Tag(100)}, 0, 1));
        Daten.Add(Serie(QStringLiteral("Sonder"), {Tag(100)}, 0, 3));
        Daten.Add(Serie(QStringLiteral("Ostern"), {Tag(100)}, 1, 1));
        // Both pointers are set after the form was constructed, so the rows can only be filled in
        // later, by the time the dialog is shown.
        Form.GeladenRef = &Geladen;
        Form.DatenRef = &Daten;
    }
};

TEST_F(GeladenForm, TexteUndListe) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Geladene Dateien aus Liste entfernen"));
    EXPECT_EQ(Form.Button1->text(), QStringLiteral("&Entfernen"));
    EXPECT_EQ(Form.Button2->text(), QStringLiteral("S&chließen"));
    EXPECT_FALSE(Form.ListBox1->accessibleName().isEmpty());
    EXPECT_EQ(Form.property("HelpContext").toInt(), 6);
    Meldungen.StrengS = true;
    const int Ergebnis = Ausfuehren(&Form, [&] {
        EXPECT_EQ(Zeilen(Form.ListBox1),
                  (QStringList{QStringLiteral("Oesterreichische Feiertage.kvf (1*)"),
                               QStringLiteral("Sonder (alt).kvk (3*)")}));
        EXPECT_EQ(Form.ListBox1->currentRow(), 0);
        EXPECT_TRUE(Form.ListBox1->hasFocus());
        EXPECT_TRUE(Form.Button1->isEnabled());
        Taste(Qt::Key_Return); // the default button closes
    });
    // Closing reports Rejected even through the default button, so a caller cannot tell from the
    // result whether files were removed.
    EXPECT_EQ(Ergebnis, QDialog::Rejected);
    EXPECT_EQ(Geladen.Count(), 2);
}

TEST_F(GeladenForm, EntfernenBisZurLeerenListe) {
    // The answers are used up in this order: no for the first Delete, yes for the second, yes for
    // the button.
    Meldungen.Antworte(TMeldungAntwort::Nein);
    Meldungen.Antworte(TMeldungAntwort::Ja);
    Meldungen.Antworte(TMeldungAntwort::Ja);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        Taste(Qt::Key_Delete, Qt::ShiftModifier);
        Taste(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(Meldungen.Boxen.isEmpty()) << "Delete with Shift or Ctrl does nothing";

        // Moves from the first row to the second, the file with number 3.
        Taste(Qt::Key_Down);
        Taste(Qt::Key_Delete); // answered no
        // A failing ASSERT returns from the lambda only, not from the test body.
        ASSERT_EQ(Meldungen.Boxen.size(), 1);
        EXPECT_EQ(Meldungen.Boxen[0].Text,
                  QStringLiteral("Soll die Datei \"Sonder (alt).kvk (3*)\" aus der Liste "
                                 "entfernt werden?"));
        EXPECT_EQ(Form.ListBox1->count(), 2);

        Taste(Qt::Key_Delete); // yes
        EXPECT_EQ(Zeilen(Form.ListBox1),
                  QStringList{QStringLiteral("Oesterreichische Feiertage.kvf (1*)")});
        // The numbers were {0, 1, 3, 1}. Only the record of file 3 is gone, and the others keep
        // their order.
        EXPECT_EQ(Dateien(Daten), (QList<int>{0, 1, 1}));
        EXPECT_TRUE(Form.ListBox1->hasFocus());
        EXPECT_TRUE(Form.Button1->isEnabled());

        Taste(Qt::Key_E, Qt::AltModifier); // the button, yes
        QTest::qWait(200);                 // a mnemonic clicks after a short animation
        ASSERT_EQ(Meldungen.Boxen.size(), 3);
        EXPECT_EQ(Meldungen.Boxen[2].Text,
                  QStringLiteral("Soll die Datei \"Oesterreichische Feiertage.kvf (1*)\" aus der "
                                 "Liste entfernt werden?"));
        EXPECT_EQ(Form.ListBox1->count(), 0);
        EXPECT_FALSE(Form.Button1->isEnabled());
        // Puts the focus on the list explicitly, so that Delete really reaches the empty list and
        // not some other control.
        Form.ListBox1->setFocus();
        Taste(Qt::Key_Delete);
        EXPECT_EQ(Meldungen.Boxen.size(), 3) << "nothing left to remove";
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, QDialog::Rejected);
    EXPECT_EQ(Geladen.Count(), 0);
    EXPECT_EQ(Dateien(Daten), QList<int>{0}) << "only the edited calendar is left";
}

TEST_F(GeladenForm, Layout) {
    Form.show();
    const int H = Form.Button1->height();
    // The list fills the width between two margins of 10 and is five button heights tall.
    EXPECT_EQ(Form.ListBox1->geometry(), QRect(10, 10, 625 - 20, 5 * H));
    const int Oben = 10 + 5 * H + 10;
    // Margins and gap are one button width each: 125, then 125 + 125 + 125 = 375, and 5 * 125 =
    // 625 in total.
    EXPECT_EQ(Form.Button1->geometry(), QRect(125, Oben, 125, H));
    EXPECT_EQ(Form.Button2->geometry(), QRect(375, Oben, 125, H));
    EXPECT_EQ(Form.size(), QSize(625, Oben + H + 10));
    Form.reject();
}

} // namespace
