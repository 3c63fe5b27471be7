// The entry editor driven by keys, with scripted answers to its questions.

#include "common/Bausteine.h"
#include "common/SkriptMeldungen.h"
#include "controls/TDatePicker.h"
#include "controls/TTimePicker.h"
#include "data/EintragText.h"
#include "data/ResConst.h"
#include "data/Uhr.h"
#include "data/Wiederholung.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/DialogTest.h"
#include "dialogs/TAnzeige.h"
#include "dialogs/TSpinEdit.h"
#include "editor/TNeuForm.h"

#include "dialogs/DateiDialoge.h"
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Plays the main window's part for the editor. A test fills Daten, calls one of the two
// Vorbereiten methods, queues answers in Boxen and then runs the dialog through Ausfuehren, whose
// lambda sends the keys while the dialog is open. The results are read from Form and Boxen after
// it has closed.
class NeuForm : public ::testing::Test {
protected:
    // The questions name days relative to the clock, so it is pinned to 5 March 2024, 09:05: an
    // entry on 6 March reads "morgen".
    void SetUp() override { SetzeUhr(T(2024, 3, 5) + KodiereZeit(9, 5)); }
    // The clock is shared by the whole program; left pinned, it would leak into later tests.
    void TearDown() override { ZuruecksetzenUhr(); }

    // What the main window does before a new entry.
    void NeuVorbereiten(TDateTime ATag) {
        Form.RefDaten = &Daten;
        Form.NeuS = true;
        Form.Standardwerte();
        Form.ListBox1->setEnabled(true);
        Form.DatePicker1->SetDatum(ATag);
        // Takes its value from DatePicker1, so the start date has to be set before this line.
        Form.DatePicker2->SetMinDatum(Form.DatePicker1->Datum());
    }

    // What the main window does before an edit of occurrence ANr of the series at 0.
    void BearbeitenVorbereiten(int ANr) {
        TDatenClass *O = Daten[0];
        // This local hides the date helper T(year, month, day) for the rest of the method.
        const TTagClass T(ANr, O);
        // VonNr and BisNr are the first and last record of the span that holds the occurrence; for
        // a one-day span both are the same.
        const TDatumVonBisNr Sp = O->FindeDatumVonBisNr(T);
        Form.RefDaten = &Daten;
        Form.NeuS = false;
        // Opened wide first, so that the new maximum cannot fall below a minimum set earlier; the
        // real minimum follows.
        Form.DatePicker1->SetMinDatum(KalMinDatum);
        // The start date may move up to the day before the next span and down to the day after the
        // previous one. Occurrence 2 of the weekly series, 18 March, has neighbours on 11 and 25
        // March and gets 12 to 24 March. Where there is no neighbour, the end of the calendar is
        // the limit.
        Form.DatePicker1->SetMaxDatum(
            Sp.BisNr >= O->Count() - 1 ? KalMaxDatum : GanzerTag((*O)[Sp.BisNr + 1].VonDatum) - 1);
        Form.DatePicker1->SetMinDatum(Sp.VonNr <= 0 ? KalMinDatum
                                                    : GanzerTag((*O)[Sp.VonNr - 1].BisDatum) + 1);
        Form.SetDatensatz(T);
        Form.DatePicker2->SetMinDatum(Form.DatePicker1->Datum());
        // The interval can be changed only if the span is the whole series; with further
        // occurrences before or after it the list is locked.
        Form.ListBox1->setEnabled(Sp.VonNr == 0 && Sp.BisNr == O->Count() - 1);
    }

    // A weekly series of one-day spans from Monday 4 March 2024, with counter and sound.
    void WoechentlicheSerie() {
        TDatenClass S =
            Serie(QStringLiteral("Kurs"),
                  {Rec(T(2024, 3, 4), T(2024, 3, 4), T(2024, 3, 4), KodiereZeit(18, 0))}, 2);
        // SerieErzeugen is given nothing but S, so the interval must be in it before the call.
        // From the one record of 4 March it makes the later weeks, which puts occurrence 2 on 18
        // March.
        S.AnzeigenTyp = at1Woche;
        S.Langtext = QStringLiteral("Turnsaal");
        SerieErzeugen(S);
        Daten.Add(S);
    }

    // Moves the focus with the mnemonic of a label.
    static void Kuerzel(Qt::Key ATaste) {
        Taste(ATaste, Qt::AltModifier);
        QApplication::processEvents();
    }
    // A check box's mnemonic clicks it after a short animation.
    static void KlickKuerzel(Qt::Key ATaste, QCheckBox *AKasten) {
        const bool Vorher = AKasten->isChecked();
        Kuerzel(ATaste);
        // Waits for the state to flip instead of for a fixed value, so the helper works for
        // ticking and unticking.
        EXPECT_TRUE(QTest::qWaitFor([&] { return AKasten->isChecked() != Vorher; }, 5000));
        QApplication::processEvents();
    }
    // Needs an open modal dialog, so it belongs inside the lambda given to Ausfuehren.
    static void Tippen(const QString &AText) {
        QTest::keyClicks(Fokus(QApplication::activeModalWidget()), AText);
    }

    // Form takes this address. Members are built in the order of declaration and destroyed in
    // reverse, so Anzeige has to stand before Form to outlive it.
    TAnzeige Anzeige;
    TNeuForm Form{&Anzeige};
    TDaten Daten;
    // Hands out the queued answers in the order the questions come and records the boxes. Plain
    // information is recorded too but uses up no answer.
    TSkriptMeldungen Boxen;
};

TEST_F(NeuForm, TexteListenUndNamen) {
    EXPECT_EQ(Form.property("HelpContext").toInt(), 10);
    EXPECT_EQ(Form.Label1->text(), QStringLiteral("&Von:"));
    EXPECT_EQ(Form.Label8->text(), QStringLiteral("Kalender&grenze für diesen Eintrag:"));
    EXPECT_EQ(Form.CheckBox1->text(), QStringLiteral("Zähl&funktion"));
    EXPECT_EQ(Form.Button3->text(), QStringLiteral("&Durchsuchen..."));
    // An ASSERT, because item() gives null for a row that does not exist and the next lines
    // dereference it.
    ASSERT_EQ(Form.ListBox1->count(), 12);
    EXPECT_EQ(Form.ListBox1->item(0)->text(), QStringLiteral("Einmalig"));
    EXPECT_EQ(Form.ListBox1->item(11)->text(), QStringLiteral("Jährlich"));
    ASSERT_EQ(Form.ListBox2->count(), 3);
    EXPECT_EQ(Form.ListBox2->item(1)->text(), QStringLiteral("Urlaubstag"));
    EXPECT_EQ(Form.ListBox1->accessibleName(), QStringLiteral("Intervall:"));
    EXPECT_EQ(Form.ListBox2->accessibleName(), QStringLiteral("Eintragstyp:"));
    // The accessible name is the label's text without the mnemonic sign: "Kalender&grenze" becomes
    // "Kalendergrenze".
    EXPECT_EQ(Form.DatePicker2->accessibleName(),
              QStringLiteral("Kalendergrenze für diesen Eintrag:"));
    EXPECT_EQ(Form.SpinEdit2->accessibleName(), QStringLiteral("Zählfunktion-Startwert:"));
    EXPECT_EQ(Form.Edit1->maxLength(), 35);
    EXPECT_EQ(Form.SpinEdit2->maximum(), 9999);
}

TEST_F(NeuForm, NeuerTerminMitFragenInDerRichtigenReihenfolge) {
    // The same short text as the new entry gets, which is what brings up the duplicate question.
    Daten.Add(Serie(QStringLiteral("Zahnarzt"), {Tag(T(2024, 1, 1))}, 0));
    NeuVorbereiten(T(2024, 3, 6));
    Boxen.Antworte(TMeldungAntwort::Nein); // duplicate: stay
    Boxen.Antworte(TMeldungAntwort::Ja);   // duplicate: go on
    Boxen.Antworte(TMeldungAntwort::Abbrechen);
    Boxen.Antworte(TMeldungAntwort::Ja); // duplicate
    Boxen.Antworte(TMeldungAntwort::Ja);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        EXPECT_EQ(Fokus(&Form), Form.DatePicker1);
        Taste(Qt::Key_Return); // no short text
        EXPECT_TRUE(Form.isVisible());
        EXPECT_EQ(Fokus(&Form), Form.Edit1);
        Tippen(QStringLiteral("  "));
        Taste(Qt::Key_Return); // blanks only
        EXPECT_TRUE(Form.isVisible());
        Tippen(QStringLiteral("Zahnarzt"));
        Taste(Qt::Key_Return); // duplicate, No
        EXPECT_TRUE(Form.isVisible());
        // After No the whole text is selected, so typing would replace it.
        EXPECT_EQ(Form.Edit1->selectedText(), Form.Edit1->text());
        KlickKuerzel(Qt::Key_N,
                     Form.CheckBox2); // "Ga&nztägig" off: the time picker takes the focus
        EXPECT_FALSE(Form.CheckBox2->isChecked());
        EXPECT_TRUE(Form.TimePicker->isEnabled());
        EXPECT_EQ(Fokus(&Form), Form.TimePicker);
        Taste(Qt::Key_Return); // duplicate, Yes; creation, Cancel: stay
        EXPECT_TRUE(Form.isVisible());
        Taste(Qt::Key_Return); // duplicate, Yes (again); creation, Yes
    });
    ASSERT_EQ(Ergebnis, QDialog::Accepted);
    // Two notes about the missing text, then duplicate (No), duplicate (Yes), creation (Cancel),
    // duplicate (Yes), creation (Yes). Cancel at the creation question starts the checks afresh,
    // which is why the duplicate question comes a third time.
    ASSERT_EQ(Boxen.Boxen.size(), 7);
    EXPECT_EQ(Boxen.Boxen[0].Text, QStringLiteral("Es wurde noch kein Kurztext eingegeben!"));
    EXPECT_EQ(Boxen.Boxen[1].Text, QStringLiteral("Es wurde noch kein Kurztext eingegeben!"));
    EXPECT_EQ(Boxen.Boxen[2].Text,
              QStringLiteral("Der Kurztext \"Zahnarzt\" ist bereits vorhanden!\r\n"
                             "Soll trotzdem fortgesetzt werden?"));
    // The duplicate question knows only Yes and No; the creation question also offers Cancel, and
    // "Alle" is not offered for a new entry.
    EXPECT_FALSE(Boxen.Boxen[2].Schalter.AbbrechenS);
    EXPECT_EQ(Boxen.Boxen[4].Text,
              QStringLiteral("Soll der folgende Termin erstellt werden?\r\n\"Mi 06.03.2024 "
                             "07:00h: Zahnarzt | (T1E+) | Von morgen bis morgen\""));
    EXPECT_TRUE(Boxen.Boxen[4].Schalter.AbbrechenS);
    EXPECT_FALSE(Boxen.Boxen[4].Schalter.AlleS);

    // The form still holds the entry after it has closed; the caller owns the object it gets here.
    const std::unique_ptr<TDatenClass> S = Form.Datensatz();
    ASSERT_EQ(S->Count(), 1);
    EXPECT_EQ(S->Kurztext, QStringLiteral("Zahnarzt"));
    EXPECT_EQ((*S)[0].VonDatum, T(2024, 3, 6));
    EXPECT_EQ((*S)[0].BisDatum, T(2024, 3, 6));
    EXPECT_EQ((*S)[0].VonZeit, KodiereZeit(7, 0));
    EXPECT_FALSE((*S)[0].GanzerTagS);
    // The calendar limit was not touched, so it stays at the end of the calendar even for an entry
    // that occurs once.
    EXPECT_EQ(S->EndeDatum, KalMaxDatum);
    EXPECT_EQ(S->AnzeigenTyp, atEinmalig);
}

TEST_F(NeuForm, NeinSchliesstOhneErgebnis) {
    NeuVorbereiten(T(2024, 3, 6));
    Boxen.Antworte(TMeldungAntwort::Nein);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        Kuerzel(Qt::Key_T);
        Tippen(QStringLiteral("Urlaub"));
        Taste(Qt::Key_Return);
    });
    // No at the creation question closes the dialog with a result of its own, unlike Cancel, which
    // keeps it open. Daten is empty, so no duplicate question comes before it.
    EXPECT_EQ(Ergebnis, TNeuForm::mrNein);
    EXPECT_EQ(Boxen.Boxen.size(), 1);
}

TEST_F(NeuForm, IntervallBegrenztDieDauer) {
    NeuVorbereiten(T(2024, 3, 6));
    const int Ergebnis = Ausfuehren(&Form, [&] {
        Kuerzel(Qt::Key_U);
        EXPECT_EQ(Fokus(&Form), Form.SpinEdit1);
        Taste(Qt::Key_Backspace);
        Tippen(QStringLiteral("5"));
        Kuerzel(Qt::Key_I);
        EXPECT_EQ(Fokus(&Form), Form.ListBox1);
        Taste(Qt::Key_Down); // "Täglich"
        Kuerzel(Qt::Key_T);  // leaving the list
        // The 5 typed above is more than a daily entry may last, so leaving the list cuts it to 1.
        // A weekly one may fill the week, up to 7 days.
        EXPECT_EQ(Form.SpinEdit1->Value(), 1);
        EXPECT_EQ(Form.SpinEdit1->maximum(), 1);
        EXPECT_EQ(Form.SpinEdit1->minimum(), 0);
        Kuerzel(Qt::Key_I);
        Taste(Qt::Key_Down); // "Wöchentlich"
        Kuerzel(Qt::Key_U);
        EXPECT_EQ(Form.SpinEdit1->maximum(), 7);
        EXPECT_EQ(Form.SpinEdit1->minimum(), 1);
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, QDialog::Rejected);
}

TEST_F(NeuForm, StartdatumAmEndeDesKalendersBegrenztDieDauer) {
    NeuVorbereiten(T(2100, 12, 30));
    const int Ergebnis = Ausfuehren(&Form, [&] {
        // 30 and 31 December are the two days left before the calendar ends.
        EXPECT_EQ(Form.SpinEdit1->maximum(), 2);
        Kuerzel(Qt::Key_U);
        Taste(Qt::Key_Backspace);
        Tippen(QStringLiteral("9"));
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(Ergebnis, QDialog::Rejected);
    // The 9 typed is above the maximum and must end up as 2.
    EXPECT_EQ(Form.SpinEdit1->Value(), 2);
}

TEST_F(NeuForm, KalendergrenzeFolgtDemStartdatum) {
    NeuVorbereiten(T(2024, 3, 6));
    // Set to the start date itself, so that a start one day later already passes the limit.
    Form.DatePicker2->SetDatum(T(2024, 3, 6));
    Ausfuehren(&Form, [&] {
        // The start date a day later: the limit is raised with it.
        Taste(Qt::Key_Up);
        Kuerzel(Qt::Key_G);
        EXPECT_EQ(Fokus(&Form), Form.DatePicker2);
        EXPECT_EQ(Form.DatePicker1->Datum(), T(2024, 3, 7));
        EXPECT_EQ(Form.DatePicker2->MinDatum(), T(2024, 3, 7));
        EXPECT_EQ(Form.DatePicker2->Datum(), T(2024, 3, 7));
        Taste(Qt::Key_Escape);
    });
}

TEST_F(NeuForm, BearbeitenOhneAenderungUndNurLangtext) {
    WoechentlicheSerie();
    BearbeitenVorbereiten(2);
    Boxen.Antworte(TMeldungAntwort::Abbrechen);
    Boxen.Antworte(TMeldungAntwort::Nein);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        EXPECT_FALSE(Form.ListBox1->isEnabled());
        Taste(Qt::Key_Return);
        EXPECT_TRUE(Form.isVisible());
        EXPECT_EQ(Fokus(&Form), Form.DatePicker1);
        Kuerzel(Qt::Key_X);
        Tippen(QStringLiteral("Halle 2 "));
        // Return in the long text would start a new line, so the focus goes to the button first.
        Form.Button1->setFocus();
        Taste(Qt::Key_Return); // question 1, Cancel
        EXPECT_TRUE(Form.isVisible());
        Taste(Qt::Key_Return); // question 1, No
    });
    EXPECT_EQ(Ergebnis, TNeuForm::mrNein);
    ASSERT_EQ(Boxen.Boxen.size(), 3);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Information"));
    EXPECT_EQ(Boxen.Boxen[0].Text, QStringLiteral("Es wurde keine Änderung vorgenommen!"));
    EXPECT_EQ(Boxen.Boxen[1].Text, AenderungFragen[0]);
    EXPECT_FALSE(Boxen.Boxen[1].Schalter.AlleS);
    // The number and the question go together: 1 with AenderungFragen[0] here, 3 with
    // AenderungFragen[2] when the start date moves.
    EXPECT_EQ(Form.ModifyNr(), 1);
    // The text was typed in front of the old one, and the form keeps it although the answer was
    // No.
    EXPECT_EQ(Form.Datensatz()->Langtext, QStringLiteral("Halle 2 Turnsaal"));
}

TEST_F(NeuForm, ZeitAenderungBietetAlleAn) {
    WoechentlicheSerie();
    BearbeitenVorbereiten(2);
    Boxen.Antworte(TMeldungAntwort::Alle);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        Kuerzel(Qt::Key_H);
        EXPECT_EQ(Fokus(&Form), Form.TimePicker);
        // Raises the hour, from the series' 18:00 to 19:00.
        Taste(Qt::Key_Up);
        Taste(Qt::Key_Return);
    });
    EXPECT_EQ(Ergebnis, QDialog::Accepted);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, AenderungFragen[1]);
    EXPECT_TRUE(Boxen.Boxen[0].Schalter.AlleS);
    EXPECT_TRUE(Boxen.Boxen[0].Schalter.AbbrechenS);
    // Accepted is also the result when just one occurrence is to change, so the caller has to tell
    // the two apart by these flags.
    EXPECT_TRUE(Form.AlleS);
    EXPECT_FALSE(Form.AktuellerS);
    EXPECT_EQ((*Form.Datensatz())[0].VonZeit, KodiereZeit(19, 0));
}

TEST_F(NeuForm, StartdatumZwischenDenNachbarnUndNurAktuellen) {
    WoechentlicheSerie();
    BearbeitenVorbereiten(2); // 18 March; neighbours 11 and 25 March
    EXPECT_EQ(Form.DatePicker1->MinDatum(), T(2024, 3, 12));
    EXPECT_EQ(Form.DatePicker1->MaxDatum(), T(2024, 3, 24));
    Boxen.Antworte(TMeldungAntwort::Nein);
    const int Ergebnis = Ausfuehren(&Form, [&] {
        // The duration cannot reach the next occurrence.
        EXPECT_EQ(Form.SpinEdit1->maximum(), 7);
        // Six days up from 18 March is 24 March, the latest start allowed. From there the duration
        // shrinks to the one day left before 25 March.
        for (int I = 0; I < 6; ++I)
            Taste(Qt::Key_Up);
        EXPECT_EQ(Form.DatePicker1->Datum(), T(2024, 3, 24));
        Kuerzel(Qt::Key_U);
        EXPECT_EQ(Form.SpinEdit1->maximum(), 1);
        Taste(Qt::Key_Return);
    });
    // No means "this occurrence only" for this question, so the dialog is accepted with AktuellerS
    // set; for a changed long text No gives mrNein.
    EXPECT_EQ(Ergebnis, QDialog::Accepted);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, AenderungFragen[2]);
    EXPECT_FALSE(Boxen.Boxen[0].Schalter.AlleS);
    EXPECT_TRUE(Form.AktuellerS);
    EXPECT_EQ(Form.ModifyNr(), 3);
}

TEST_F(NeuForm, BearbeitenDesAnderenTagsEinerSpanneOhneAenderung) {
    // Two records, one for each day, that share the span from 1 to 2 March.
    Daten.Add(Serie(QStringLiteral("Messe"), {Rec(T(2024, 3, 1), T(2024, 3, 1), T(2024, 3, 2)),
                                              Rec(T(2024, 3, 2), T(2024, 3, 1), T(2024, 3, 2))}));
    BearbeitenVorbereiten(1);
    Ausfuehren(&Form, [&] {
        // Opened on 2 March, the editor shows the start and length of the whole span. That shift
        // from the chosen day must not count as a change, or Return would ask a question.
        EXPECT_EQ(Form.DatePicker1->Datum(), T(2024, 3, 1));
        EXPECT_EQ(Form.SpinEdit1->Value(), 2);
        Taste(Qt::Key_Return);
        EXPECT_TRUE(Form.isVisible());
        Taste(Qt::Key_Escape);
    });
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, QStringLiteral("Es wurde keine Änderung vorgenommen!"));
}

TEST_F(NeuForm, KontrollkaestchenUndTabReihenfolge) {
    NeuVorbereiten(T(2024, 3, 6));
    Ausfuehren(&Form, [&] {
        EXPECT_FALSE(Form.TimePicker->isEnabled());
        EXPECT_FALSE(Form.SpinEdit2->isEnabled());
        EXPECT_TRUE(Form.Edit2->isReadOnly());
        KlickKuerzel(Qt::Key_F, Form.CheckBox1);
        EXPECT_TRUE(Form.SpinEdit2->isEnabled());
        // Ticking a box moves the focus into the field it opens.
        EXPECT_EQ(Fokus(&Form), Form.SpinEdit2);
        KlickKuerzel(Qt::Key_S, Form.CheckBox4);
        EXPECT_EQ(Fokus(&Form), Form.Edit2);
        EXPECT_FALSE(Form.Edit2->isReadOnly());
        Form.DatePicker1->setFocus();
        // Tab skips disabled fields. SpinEdit2 is in the list because CheckBox1 was ticked above;
        // TimePicker is missing because it is still disabled.
        const QWidget *Folge[] = {Form.CheckBox2, Form.ListBox1,  Form.SpinEdit1, Form.DatePicker2,
                                  Form.Edit1,     Form.RichEdit1, Form.ListBox2,  Form.CheckBox1,
                                  Form.SpinEdit2, Form.CheckBox3, Form.CheckBox4, Form.Edit2,
                                  Form.Button3,   Form.Button1,   Form.Button2};
        for (const QWidget *W : Folge) {
            Taste(Qt::Key_Tab);
            EXPECT_EQ(Fokus(&Form), W) << W->objectName().toStdString();
        }
        Taste(Qt::Key_Escape);
    });
}

TEST_F(NeuForm, LangtextHoechstens1024ZeichenUndEnterNeueZeile) {
    NeuVorbereiten(T(2024, 3, 6));
    Ausfuehren(&Form, [&] {
        Kuerzel(Qt::Key_X);
        Tippen(QStringLiteral("ab"));
        Taste(Qt::Key_Return);
        Tippen(QStringLiteral("c"));
        EXPECT_TRUE(Form.isVisible());
        EXPECT_EQ(Form.RichEdit1->toPlainText(), QStringLiteral("ab\nc"));
        Form.RichEdit1->setPlainText(QString(1023, u'x'));
        // setPlainText leaves the cursor at the start. From the end, "y" fills the last free place
        // and "z" is refused.
        Form.RichEdit1->moveCursor(QTextCursor::End);
        Tippen(QStringLiteral("yz"));
        EXPECT_EQ(Form.RichEdit1->toPlainText().size(), 1024);
        Taste(Qt::Key_Escape);
    });
}

TEST_F(NeuForm, Layout) {
    NeuVorbereiten(T(2024, 3, 6));
    Form.show();
    const int B = Form.width();
    // The whole dialog, frame included, is as wide as the screen.
    EXPECT_EQ(Form.frameGeometry().width(), Form.screen()->geometry().width());
    for (const QPushButton *K : {Form.Button1, Form.Button2, Form.Button3})
        EXPECT_EQ(K->width(), 166);
    // The two buttons leave three equal gaps. With a width of 1000 that is 668 / 3 = 222, so
    // Button1 starts at 222 and Button2 at 612; the remainder of the division falls into the
    // middle gap.
    const int Links = (B - 2 * 166) / 3;
    EXPECT_EQ(Form.Button1->x(), Links);
    EXPECT_EQ(Form.Button2->x(), B - 166 - Links);
    EXPECT_EQ(Form.Button3->x() + 166, B - 10);
    // The height of a one-line field is the unit for the larger controls, with 10 pixels between
    // the rows.
    const int E = Form.Edit1->height();
    EXPECT_EQ(Form.DatePicker1->Width(), 7 * E);
    EXPECT_EQ(Form.RichEdit1->height(), 6 * E);
    EXPECT_EQ(Form.ListBox1->y(), Form.RichEdit1->y());
    EXPECT_EQ(Form.ListBox2->height(), 3 * E);
    EXPECT_EQ(Form.ListBox2->y(), Form.RichEdit1->y() + 6 * E + 10);
    EXPECT_EQ(Form.Button1->y(), Form.ListBox2->y() + Form.ListBox2->height() + 10);
    EXPECT_EQ(Form.height(), Form.Button1->y() + Form.Button1->height() + 10);
    EXPECT_EQ(Form.Edit2->x() + Form.Edit2->width(), Form.Button3->x() - 10);
    Form.hide();
}

// Globals, because DialogAntwort is a plain function and cannot reach the locals of the test.
TDateiDialog GDialog;
QString GGewaehlt;
// Takes the place of the file dialog: it keeps the request for the checks and returns the file
// chosen beforehand, so nothing opens on the screen.
QString DialogAntwort(QWidget *, const TDateiDialog &ADialog) {
    GDialog = ADialog;
    return GGewaehlt;
}

TEST_F(NeuForm, SounddateiDurchsuchenUndPlay) {
    QTemporaryDir Ordner;
    const QString Wav = Ordner.filePath(QStringLiteral("Glocke.wav"));
    QFile F(Wav);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("RIFF");
    F.close();
    NeuVorbereiten(T(2024, 3, 6));
    GGewaehlt = Wav;
    // The function is set for the whole program, so the old one is kept and put back at the end.
    const TDateiDialogFunktion Vorher = SetzeDateiDialogFunktion(&DialogAntwort);
    Ausfuehren(&Form, [&] {
        // Ctrl+D in the field browses; the field takes the file, the focus comes back.
        Form.Edit2->setFocus();
        Taste(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(GDialog.Titel, QStringLiteral("Audiodatei öffnen"));
        EXPECT_EQ(GDialog.Erweiterung, QStringLiteral("WAV"));
        EXPECT_TRUE(GDialog.Ordner.endsWith(QStringLiteral("Sounddateien")))
            << GDialog.Ordner.toStdString();
        EXPECT_EQ(Form.Edit2->text(), Wav);
        EXPECT_EQ(Fokus(&Form), Form.Edit2);
        // The next browse starts in the file's folder with its name proposed.
        Taste(Qt::Key_D, Qt::ControlModifier);
        // Ordner carries the full path of the file here, not just its folder.
        EXPECT_EQ(GDialog.Ordner, Wav);
        // Play is offered only for an existing file, Stop only while playing.
        Form.Edit2->setContextMenuPolicy(Qt::CustomContextMenu);
        // Emitting the signal asks for the menu without a mouse; its actions are brought up to
        // date before it shows.
        emit Form.Edit2->customContextMenuRequested(QPoint(1, 1));
        EXPECT_TRUE(Form.PuEdit2Play->isEnabled());
        EXPECT_FALSE(Form.PuEdit2Stop->isEnabled());
        Form.PuEdit2->hide();
        // This file was not created, so Play must go off while browsing stays possible.
        Form.Edit2->setText(Ordner.filePath(QStringLiteral("fehlt.wav")));
        emit Form.Edit2->customContextMenuRequested(QPoint(1, 1));
        EXPECT_FALSE(Form.PuEdit2Play->isEnabled());
        EXPECT_TRUE(Form.PuEdit2Durchsuchen->isEnabled());
        Form.PuEdit2->hide();
        Taste(Qt::Key_Escape);
    });
    SetzeDateiDialogFunktion(Vorher);
}

} // namespace
