// The dialogs of the calendar synchronisation on their own: the settings dialog with its
// fields, keys, checks and status line, and the password prompt.

#include "DialogTest.h"
#include "common/SkriptMeldungen.h"
#include "controls/Vorlesen.h"
#include "dialogs/TAbgleichForm.h"
#include "dialogs/TAnzeige.h"
#include "dialogs/TPasswortForm.h"
#include "dialogs/TSpinEdit.h"

#include <QCheckBox>
#include <QSet>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test gets a fresh fixture. The dialogs are locals of the test bodies with Haupt as their
// parent, so they are destroyed first and take themselves off its child list; Haupt does not
// delete them. Anzeige likewise outlives the dialogs that are given its address.
class AbgleichFormen : public ::testing::Test {
protected:
    QWidget Haupt;
    TAnzeige Anzeige;
    // Collects the message boxes as entries with kind and text, so a test can check them without
    // having a box to close.
    TSkriptMeldungen Boxen;
};

const QString Adresse = QStringLiteral("https://dav.example/calendars/anna/privat/");

TEST_F(AbgleichFormen, FieldsAreLabelledAndReachedByTabAndAccelerators) {
    TAbgleichForm Form(&Anzeige, &Haupt);
    EXPECT_EQ(Form.windowTitle(), u"Kalenderabgleich");
    EXPECT_EQ(Form.HelpContext(), 15);
    // With true the status line stays empty, which the check on Edit4 below relies on; false would
    // put a note there.
    Form.SetzeGeheimnisspeicherS(true);
    const struct {
        QLabel *Label;
        QLineEdit *Edit;
        const char16_t *Name;
    } Felder[] = {
        {Form.Label1, Form.Edit1, u"Adresse der Kalendersammlung:"},
        {Form.Label2, Form.Edit2, u"Benutzername:"},
        {Form.Label3, Form.Edit3, u"Passwort:"},
        {Form.Label4, Form.Edit4, u"Status:"},
    };
    // The buddy is what leads Alt and the label's letter to the field. The accessible name is what
    // a screen reader says, so it has no "&".
    for (const auto &F : Felder) {
        EXPECT_EQ(F.Label->buddy(), F.Edit);
        EXPECT_EQ(F.Edit->accessibleName(), QString::fromUtf16(F.Name));
    }
    EXPECT_EQ(Form.Label5->buddy(), Form.SpinEdit1);
    EXPECT_EQ(Form.SpinEdit1->accessibleName(), u"Abgleich alle Minuten:");
    EXPECT_EQ(Form.CheckBox1->text(), u"A&utomatisch abgleichen");
    EXPECT_EQ(Form.Edit3->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Form.Edit4->isReadOnly());
    EXPECT_TRUE(Form.Edit4->text().isEmpty());

    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             // Empty fields: the address first.
                             EXPECT_EQ(Fokus(), Form.Edit1);
                             // The list ends with Edit1, so the last Tab also shows that the focus
                             // wraps round to the start. The status line is read-only but still in
                             // the order, so its text can be reached by keyboard.
                             QWidget *Reihe[] = {Form.Edit2,     Form.Edit3,   Form.CheckBox1,
                                                 Form.SpinEdit1, Form.Edit4,   Form.Button3,
                                                 Form.Button1,   Form.Button2, Form.Edit1};
                             for (QWidget *W : Reihe) {
                                 Taste(Qt::Key_Tab);
                                 EXPECT_EQ(Fokus(), W) << W->objectName().toStdString();
                             }
                             // Alt and the label's letter go to its field.
                             const std::pair<int, QWidget *> Kuerzel[] = {
                                 {Qt::Key_B, Form.Edit2},
                                 {Qt::Key_P, Form.Edit3},
                                 {Qt::Key_S, Form.Edit4},
                                 {Qt::Key_M, Form.SpinEdit1},
                                 {Qt::Key_D, Form.Edit1}};
                             // Edit1 comes last in the table because the typing after the loop
                             // goes to whatever has the focus. An accelerator may act only after
                             // the key call has returned, hence the wait of up to 1000 ms.
                             for (const auto &[K, W] : Kuerzel) {
                                 Taste(K, Qt::AltModifier);
                                 EXPECT_TRUE(QTest::qWaitFor([&] { return Fokus() == W; }, 1000))
                                     << W->objectName().toStdString();
                             }
                             QTest::keyClicks(Fokus(), QStringLiteral("https://x.example/"));
                             Taste(Qt::Key_Escape);
                         }),
              QDialog::Rejected);
    // Every control lies within the dialog, none over another.
    const QList<QWidget *> Alle = {Form.Label1,    Form.Edit1,  Form.Label2,    Form.Edit2,
                                   Form.Label3,    Form.Edit3,  Form.CheckBox1, Form.Label5,
                                   Form.SpinEdit1, Form.Label4, Form.Edit4,     Form.Button3,
                                   Form.Button1,   Form.Button2};
    // Every letter after "&" leads to one control only.
    QSet<QChar> Buchstaben;
    // Two controls with the same letter would make the Qt shortcut ambiguous: Alt and the letter
    // would then move between them instead of triggering one.
    for (const QString &T : {Form.Label1->text(), Form.Label2->text(), Form.Label3->text(),
                             Form.CheckBox1->text(), Form.Label5->text(), Form.Label4->text(),
                             Form.Button3->text(), Form.Button1->text(), Form.Button2->text()}) {
        const qsizetype I = T.indexOf(u'&');
        // indexOf gives -1 for a text without "&"; stopping here keeps at(I + 1) from taking the
        // text's first letter instead.
        ASSERT_GE(I, 0) << T.toStdString();
        // In "A&utomatisch abgleichen" the "&" is at 1, so the letter is "u" at 2. Lower case,
        // because the shortcut does not tell "U" from "u".
        const QChar B = T.at(I + 1).toLower();
        EXPECT_FALSE(Buchstaben.contains(B)) << T.toStdString();
        Buchstaben.insert(B);
    }
    for (QWidget *W : Alle) {
        // geometry() is relative to the parent widget, so this comparison and the one between the
        // controls need them to be direct children of the dialog.
        EXPECT_TRUE(Form.rect().contains(W->geometry())) << W->objectName().toStdString();
        for (QWidget *V : Alle) {
            if (V != W) {
                EXPECT_FALSE(W->geometry().intersects(V->geometry()))
                    << W->objectName().toStdString() << " " << V->objectName().toStdString();
            }
        }
    }
    EXPECT_GE(Form.Button3->width(),
              QFontMetrics(Form.Button3->font()).horizontalAdvance(Form.Button3->text()));
}

// The automatic runs: Alt+U switches them and the minutes field with them; an emptied minutes
// field holds OK back, for Enter in it and for Enter elsewhere.
TEST_F(AbgleichFormen, TheCheckBoxSwitchesTheMinutesAndOkWaitsForANumber) {
    TAbgleichForm Form(&Anzeige, &Haupt);
    Form.SetzeGeheimnisspeicherS(true);
    // Set before the dialog opens, so the minutes field starts disabled and the first Alt+U
    // switches it on.
    Form.CheckBox1->setChecked(false);
    Form.SpinEdit1->setValue(15);
    EXPECT_EQ(
        Ausfuehren(&Form,
                   [&] {
                       EXPECT_FALSE(Form.SpinEdit1->isEnabled());
                       Taste(Qt::Key_U, Qt::AltModifier);
                       // The letter clicks the box a moment later, as a click shows.
                       EXPECT_TRUE(QTest::qWaitFor(
                           [&] { return Fokus() == Form.CheckBox1 && Form.CheckBox1->isChecked(); },
                           1000));
                       EXPECT_TRUE(Form.SpinEdit1->isEnabled());
                       Taste(Qt::Key_Tab);
                       // An ASSERT in the lambda leaves only the lambda. Ausfuehren then finds the
                       // dialog still open, records a failure and rejects it, so the test does not
                       // hang.
                       ASSERT_EQ(Fokus(), Form.SpinEdit1);
                       EXPECT_EQ(Form.SpinEdit1->text(), u"15");
                       Taste(Qt::Key_A, Qt::ControlModifier);
                       Taste(Qt::Key_Delete);
                       EXPECT_FALSE(Form.Button1->isEnabled());
                       // Enter has no enabled OK to press here, so the dialog must still be open
                       // for the typing that follows.
                       Taste(Qt::Key_Return);
                       EXPECT_TRUE(Form.isVisible());
                       // A number beyond a day is put to a day.
                       QTest::keyClicks(Fokus(), QStringLiteral("9999"));
                       // A number that is too large also brings OK back. It is corrected by the
                       // time the dialog has been accepted, from 9999 to 1440, and not refused.
                       EXPECT_TRUE(Form.Button1->isEnabled());
                       Taste(Qt::Key_Return);
                   }),
        QDialog::Accepted);
    EXPECT_TRUE(Form.CheckBox1->isChecked());
    EXPECT_EQ(Form.SpinEdit1->Value(), 24 * 60);
    // Switched off with the minutes field emptied: OK is there again, the field is not.
    EXPECT_EQ(Ausfuehren(
                  &Form,
                  [&] {
                      // The same dialog is shown again and keeps its state: the box is still
                      // checked from the first run, so the minutes field is enabled and can take
                      // the focus.
                      Taste(Qt::Key_M, Qt::AltModifier);
                      EXPECT_TRUE(QTest::qWaitFor([&] { return Fokus() == Form.SpinEdit1; }, 1000));
                      Taste(Qt::Key_A, Qt::ControlModifier);
                      Taste(Qt::Key_Delete);
                      EXPECT_FALSE(Form.Button1->isEnabled());
                      // Switching the automatic runs off drops the need for a number, so the empty
                      // field no longer blocks OK.
                      Taste(Qt::Key_U, Qt::AltModifier);
                      EXPECT_TRUE(QTest::qWaitFor(
                          [&] { return Fokus() == Form.CheckBox1 && !Form.CheckBox1->isChecked(); },
                          1000));
                      EXPECT_FALSE(Form.SpinEdit1->isEnabled());
                      EXPECT_TRUE(Form.Button1->isEnabled());
                      Taste(Qt::Key_Return);
                  }),
              QDialog::Accepted);
    EXPECT_FALSE(Form.CheckBox1->isChecked());
}

TEST_F(AbgleichFormen, OkChecksTheAddressAndTheUserName) {
    TAbgleichForm Form(&Anzeige, &Haupt);
    Form.SetzeGeheimnisspeicherS(true);
    // Both empty: no synchronisation set up, accepted as it is.
    EXPECT_EQ(Ausfuehren(&Form, [&] { Taste(Qt::Key_Return); }), QDialog::Accepted);
    EXPECT_TRUE(Boxen.Boxen.isEmpty());

    // One bad input with the box and the focus it must lead to. The field is a pointer to member,
    // so the table names it apart from a particular dialog, and Form.*F.Feld picks the real
    // control.
    struct TFall {
        const char *Adresse;
        const char *Benutzer;
        QLineEdit *TAbgleichForm::*Feld; // where the focus goes after the box
        const char16_t *Anfang;
    };
    // In order: plain HTTP, no scheme, no host, and a user name of blanks, which counts as empty.
    // The last case needs a valid address, or the complaint about the address would come instead.
    const TFall Faelle[] = {
        // Never a password over plain HTTP.
        {"http://dav.example/cal/", "anna", &TAbgleichForm::Edit1, u"Bitte geben Sie die Adresse"},
        {"dav.example/cal/", "anna", &TAbgleichForm::Edit1, u"Bitte geben Sie die Adresse"},
        {"https:///cal/", "anna", &TAbgleichForm::Edit1, u"Bitte geben Sie die Adresse"},
        {"https://dav.example/cal/", "  ", &TAbgleichForm::Edit2, u"Bitte geben Sie den Benutzer"},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Adresse);
        // Boxes pile up in the list across showings. It is emptied so that the count of exactly
        // one belongs to this case.
        Boxen.Boxen.clear();
        Form.Edit1->setText(QString::fromLatin1(F.Adresse));
        Form.Edit2->setText(QString::fromLatin1(F.Benutzer));
        EXPECT_EQ(
            Ausfuehren(&Form,
                       [&] {
                           Taste(Qt::Key_Return);
                           // A failed check leaves the dialog open after its box. That is why
                           // Escape has to end the run and the result is Rejected.
                           EXPECT_TRUE(Form.isVisible());
                           ASSERT_EQ(Boxen.Boxen.size(), 1);
                           EXPECT_EQ(Boxen.Boxen[0].Art, u"Fehler");
                           EXPECT_TRUE(Boxen.Boxen[0].Text.startsWith(QString::fromUtf16(F.Anfang)))
                               << Boxen.Boxen[0].Text.toStdString();
                           EXPECT_EQ(Fokus(), Form.*F.Feld);
                           Taste(Qt::Key_Escape);
                       }),
            QDialog::Rejected);
    }
    Boxen.Boxen.clear();
    Form.Edit1->setText(Adresse);
    Form.Edit2->setText(QStringLiteral("anna"));
    EXPECT_EQ(Ausfuehren(&Form, [&] { Taste(Qt::Key_Return); }), QDialog::Accepted);
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(AbgleichFormen, JetztAbgleichenSpeaksProgressFromTheStatusLine) {
    TAbgleichForm Form(&Anzeige, &Haupt);
    Form.SetzeGeheimnisspeicherS(true);
    int Laeufe = 0;
    QWidget *FokusImLauf = nullptr;
    // The callback runs while the dialog is open. It notes the focus before the first Melden, so
    // the test can tell that the dialog had moved the focus to the status line beforehand and not
    // because of a message.
    Form.JetztAbgleichen = [&] {
        ++Laeufe;
        FokusImLauf = Fokus();
        Form.Melden(QStringLiteral("Verbinde mit dav.example ..."));
        Form.Melden(QStringLiteral("Abgleich beendet: 1 hochgeladen, 0 heruntergeladen, "
                                   "0 Konflikte."));
    };
    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             // Not without an address.
                             Taste(Qt::Key_J, Qt::AltModifier);
                             EXPECT_TRUE(
                                 QTest::qWaitFor([&] { return !Boxen.Boxen.isEmpty(); }, 1000));
                             EXPECT_EQ(Laeufe, 0);
                             EXPECT_EQ(Fokus(), Form.Edit1);
                             QTest::keyClicks(Fokus(), Adresse);
                             Taste(Qt::Key_Tab);
                             QTest::keyClicks(Fokus(), QStringLiteral("anna"));
                             // Taken before the run, because the counter may already hold earlier
                             // announcements; the difference covers the two Melden calls.
                             const int Vorher = MeldungAnsagen(Form.Edit4);
                             Taste(Qt::Key_J, Qt::AltModifier);
                             // The wait tests its condition between rounds of event handling, so
                             // once the count is seen the callback has returned and both messages
                             // are in place.
                             EXPECT_TRUE(QTest::qWaitFor([&] { return Laeufe == 1; }, 1000));
                             EXPECT_EQ(FokusImLauf, Form.Edit4);
                             // Each text was put in where the screen reader is, and the
                             // last one stands selected.
                             EXPECT_EQ(MeldungAnsagen(Form.Edit4) - Vorher, 2);
                             EXPECT_EQ(Form.Edit4->text(),
                                       u"Abgleich beendet: 1 hochgeladen, 0 heruntergeladen, "
                                       u"0 Konflikte.");
                             EXPECT_EQ(Form.Edit4->selectedText(), Form.Edit4->text());
                             EXPECT_TRUE(Form.isVisible());
                             // Enter in the status line is OK.
                             Taste(Qt::Key_Return);
                         }),
              QDialog::Accepted);
    EXPECT_EQ(Form.Edit1->text(), Adresse);
    EXPECT_EQ(Form.Edit2->text(), u"anna");
}

TEST_F(AbgleichFormen, WithoutASecretStoreTheStatusLineSaysSo) {
    TAbgleichForm Form(&Anzeige, &Haupt);
    Form.SetzeGeheimnisspeicherS(false);
    Form.Edit1->setText(Adresse);
    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             // The address is there: the user name is next.
                             EXPECT_EQ(Fokus(), Form.Edit2);
                             EXPECT_TRUE(Form.Edit4->text().startsWith(
                                 QStringLiteral("Kein Schlüsselbund verfügbar")));
                             Taste(Qt::Key_Escape);
                         }),
              QDialog::Rejected);
    // A store that is there again: the note goes.
    Form.SetzeGeheimnisspeicherS(true);
    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             EXPECT_TRUE(Form.Edit4->text().isEmpty());
                             Taste(Qt::Key_Escape);
                         }),
              QDialog::Rejected);
}

TEST_F(AbgleichFormen, PasswordPromptEchoesNothingAndNeedsAText) {
    TPasswortForm Form(&Anzeige, &Haupt);
    Form.SetzeBenutzer(QStringLiteral("anna"));
    EXPECT_EQ(Form.windowTitle(),
              u"Passwort für den Kalenderabgleich von anna (wird nicht gespeichert)");
    EXPECT_EQ(Form.HelpContext(), 16);
    EXPECT_EQ(Form.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Form.Edit1->accessibleName(), u"Passwort:");
    // The dialog can be shown more than once, so a password left from an earlier showing must be
    // gone when it opens.
    Form.Edit1->setText(QStringLiteral("vom letzten Mal"));
    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             // Always empty at the start.
                             EXPECT_EQ(Fokus(), Form.Edit1);
                             EXPECT_TRUE(Form.Edit1->text().isEmpty());
                             EXPECT_FALSE(Form.Button1->isEnabled());
                             // Enter finds OK disabled while the field is empty, so an empty
                             // password cannot come back as accepted.
                             Taste(Qt::Key_Return);
                             EXPECT_TRUE(Form.isVisible());
                             QTest::keyClicks(Fokus(), QStringLiteral("geheim"));
                             EXPECT_TRUE(Form.Button1->isEnabled());
                             Taste(Qt::Key_Return);
                         }),
              QDialog::Accepted);
    // The field is cleared on showing and not on closing, so the caller can read the password
    // after exec() has returned.
    EXPECT_EQ(Form.Edit1->text(), u"geheim");
    EXPECT_EQ(Ausfuehren(&Form,
                         [&] {
                             QTest::keyClicks(Fokus(), QStringLiteral("x"));
                             Taste(Qt::Key_Escape);
                         }),
              QDialog::Rejected);
}

} // namespace
