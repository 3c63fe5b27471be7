// The entry commands of the main window, driven by keys, with scripted answers; after each
// command the selected line is checked.

#include "HauptTest.h"

#include "controls/TDatePicker.h"
#include "controls/TTimePicker.h"
#include "controls/Vorlesen.h"
#include "data/EintragText.h"
#include "data/Eintragsbefehle.h"
#include "data/ResConst.h"
#include "data/Wiederholung.h"
#include "editor/TNeuForm.h"
#include "infos/TInfosForm.h"
#include "mainwindow/Programmstart.h"
#include "platform/Klang.h"
#include "platform/Shell.h"

#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace {

// File-level state, since the two hook functions below are free functions with no access to the
// fixture. SetUp resets it before each test, so a count starts at 0.
int GKlaenge = 0;
// Stands in for the real sound output: it counts the call and returns true. The jump tests read
// the counter to tell a jump with no target from one that succeeded.
bool KlangZaehlen(const QString &, bool) {
    ++GKlaenge;
    return true;
}
QList<QUrl> GGeoeffnet;
// Records the address and opens nothing. Returning true reports success to the caller; the mail
// test later installs a variant that returns false to reach the error path.
bool Oeffnen(const QUrl &AUrl) {
    GGeoeffnet.append(AUrl);
    return true;
}

// Today is Tuesday 5 March 2024. "Kurs & Spiel": weekly from Monday 4 March, 18:00, counter
// from 5, a long text of 1000 characters; "Messe": 5 to 7 March, once; "Zahnarzt": once on
// 8 March, 10:00.
TDaten Beispiel() {
    // Insertion order matters: the tests address a pasted series as Form->Daten[3], the slot after
    // these three. The numbers 1 to 3 passed to Serie leave 0 free, which is why series created
    // later are expected to have Id 0.
    TDaten D;
    TDatenClass Kurs =
        Serie(QStringLiteral("Kurs & Spiel"),
              {Rec(T(2024, 3, 4), T(2024, 3, 4), T(2024, 3, 4), KodiereZeit(18, 0))}, 1);
    Kurs.AnzeigenTyp = at1Woche;
    Kurs.CounterS = true;
    Kurs.CounterStart = 5;
    // Deliberately longer than the 400 characters that the mail test expects in the message, so
    // that the shortening is exercised.
    Kurs.Langtext = QString(1000, u'L');
    SerieErzeugen(Kurs);
    D.Add(Kurs);
    // Three records, one per day, share the same start and end date and so form a single span.
    // Commands on one of these days must therefore treat all three records together.
    D.Add(Serie(QStringLiteral("Messe"),
                {Rec(T(2024, 3, 5), T(2024, 3, 5), T(2024, 3, 7), 0, avAktiv, true),
                 Rec(T(2024, 3, 6), T(2024, 3, 5), T(2024, 3, 7), 0, avAktiv, true),
                 Rec(T(2024, 3, 7), T(2024, 3, 5), T(2024, 3, 7), 0, avAktiv, true)},
                2));
    D.Add(Serie(QStringLiteral("Zahnarzt"),
                {Rec(T(2024, 3, 8), T(2024, 3, 8), T(2024, 3, 8), KodiereZeit(10, 0))}, 3));
    return D;
}

class Eintrag : public HauptTest {
protected:
    // The hooks are replaced before the program is started, so that sounds or addresses opened
    // from then on reach the fakes. The sample goes through a calendar file instead of being
    // placed in the form, so the tests work on data that was written and loaded again.
    void SetUp() override {
        HauptTest::SetUp();
        GKlaenge = 0;
        GGeoeffnet.clear();
        VorherKlang = SetzeKlangFunktion(&KlangZaehlen);
        VorherOeffnen = SetzeOeffnenFunktion(&Oeffnen);
        Starten(KalenderSchreiben(QStringLiteral("Beispiel.kvk"), Beispiel()));
        FensterErzeugen(*Form);
    }
    // The hooks outlive the fixture object, so the functions saved in SetUp are put back before
    // the base class tears down the rest.
    void TearDown() override {
        SetzeKlangFunktion(VorherKlang);
        SetzeOeffnenFunktion(VorherOeffnen);
        HauptTest::TearDown();
    }

    // The series with this short text (null when there is none).
    TDatenClass *Suche(const QString &AKurz) const {
        // The first match wins, whichever file the series came from. The result points into
        // Form->Daten, so a test must search again after a command that removes or recreates the
        // series; holding the pointer is fine where the series is changed in place.
        for (int I = 0; I < Form->Daten.Count(); ++I)
            if (Form->Daten[I]->Kurztext == AKurz)
                return Form->Daten[I];
        return nullptr;
    }
    // Chooses the line of a day whose text contains ATeil, as the arrow keys would.
    void Waehle(TDateTime ATag, const QString &ATeil = QString()) {
        // The jump comes first so that the wanted day is among the listed lines. The loop then
        // relies on Tage() and the rows of ListBox1 having the same indexes. An empty ATeil is
        // contained in every text, so it selects the first line of the day.
        Form->SpringeZuDatum(QString(), ATag);
        for (int I = 0; I < Form->Tage().size(); ++I) {
            // Both sides are reduced to the whole day, so a time of day in either value does not
            // prevent a match.
            if (GanzerTag(Form->Tage()[I].Datum) == GanzerTag(ATag) &&
                Form->Tage()[I].Text.contains(ATeil)) {
                Form->ListBox1->setCurrentRow(I);
                break;
            }
        }
        // Also catches the case where the loop found nothing and the selection stayed where the
        // jump left it. A fatal assertion in a helper ends the helper, not the calling test.
        ASSERT_TRUE(Zeile().contains(ATeil)) << Zeile().toStdString();
        Leeren();
    }
    // Runs AHandlung in the entry editor that the key opens, then activates the main window.
    void ImEditor(int ATaste, Qt::KeyboardModifiers AMod, const std::function<void()> &AHandlung) {
        // The editor runs its own event loop, so Taste does not return until it is closed. The
        // work is therefore queued before the key is sent and runs inside that loop. Capturing
        // locals by reference works because they are still alive while Taste is waiting.
        bool GelaufenS = false;
        QTimer::singleShot(0, Form.get(), [&] {
            GelaufenS = true;
            TNeuForm *N = Form->NeuForm;
            // The offscreen platform may leave the main window the active one.
            N->activateWindow();
            // Im sends its keys to the application's focus widget, which belongs to the active
            // window. Without this wait of at most two seconds the keys could land in the main
            // window.
            ASSERT_TRUE(QTest::qWaitFor([N] { return QApplication::activeWindow() == N; }, 2000));
            AHandlung();
            // An action that fails to close the editor would leave Taste waiting for good.
            // Rejecting it here turns that hang into an ordinary test failure.
            if (N->isVisible()) {
                ADD_FAILURE() << "editor still open";
                N->reject();
            }
        });
        Taste(ATaste, AMod);
        // If the key did not lead to the queued action, the checks inside it would be skipped
        // silently; this flag makes that visible.
        EXPECT_TRUE(GelaufenS);
        Aktivieren();
    }
    // Looks up the focus widget anew for each key, so an Alt shortcut can move the focus and the
    // next key goes to the field it reached. Events are processed after the key so that such a
    // change has taken effect before the next call.
    static void Im(int ATaste, Qt::KeyboardModifiers AMod = Qt::NoModifier) {
        QWidget *W = QApplication::focusWidget();
        ASSERT_NE(W, nullptr);
        QTest::keyClick(W, Qt::Key(ATaste), AMod);
        QApplication::processEvents();
    }
    // The line of occurrence ANr of a series as the day list shows it.
    static QString EndetMit(const TDatenClass *S, int ANr) { return EintragText(S, ANr); }

    // The hook functions found in SetUp, kept so that TearDown can restore them.
    TKlangFunktion VorherKlang = nullptr;
    TOeffnenFunktion VorherOeffnen = nullptr;
};

TEST_F(Eintrag, EnterAufEinemTagLegtEinenEintragAn) {
    Waehle(T(2024, 3, 9));
    // Confirms that the line is a bare day with no occurrence on it. Enter depends on this: here
    // it creates an entry, while on an occurrence it shows the information, as the second half of
    // the test checks.
    ASSERT_FALSE(Form->AktTagClass().has_value());
    // Answers are queued before the key, because the command, including its question, runs to the
    // end before ImEditor returns.
    Boxen.Antworte(TMeldungAntwort::Ja);
    ImEditor(Qt::Key_Return, Qt::NoModifier, [&] {
        TNeuForm *N = Form->NeuForm;
        EXPECT_EQ(N->windowTitle(), QStringLiteral("Neuen Eintrag erstellen"));
        EXPECT_EQ(N->DatePicker1->Datum(), T(2024, 3, 9));
        EXPECT_TRUE(N->ListBox1->isEnabled());
        Im(Qt::Key_T, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Geburtstag"));
        Im(Qt::Key_I, Qt::AltModifier);
        for (int I = 0; I < 11; ++I)
            Im(Qt::Key_Down); // "Jährlich"
        Im(Qt::Key_Return);
    });
    const TDatenClass *S = Suche(QStringLiteral("Geburtstag"));
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Id, 0);
    EXPECT_EQ(S->AnzeigenTyp, at1Jahr);
    // One occurrence a year from 2024 up to and including 2100: 2100 - 2024 + 1 = 77.
    EXPECT_EQ(S->Count(), 2100 - 2024 + 1);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 9));
    // mid(3) drops the weekday and its space, such as "Sa ", from the entry text, so the
    // comparison starts at the date.
    EXPECT_TRUE(Zeile().endsWith(EintragText(S, 0).mid(3))) << Zeile().toStdString();
    ZeileAngesagt("new entry");

    // Enter on an occurrence line shows its information instead of a new entry.
    const int Serien = Form->Daten.Count();
    bool InfosS = false;
    // The information window also blocks the key call, so its state is noted and it is closed from
    // a queued callback. The flag is checked afterwards, outside the callback.
    QTimer::singleShot(0, Form.get(), [&] {
        InfosS = Form->InfosForm && Form->InfosForm->isVisible();
        if (Form->InfosForm)
            Form->InfosForm->reject();
    });
    Taste(Qt::Key_Return);
    EXPECT_TRUE(InfosS);
    EXPECT_EQ(Form->Daten.Count(), Serien);
}

TEST_F(Eintrag, EinzigeSpanneVonEinmaligAufWoechentlich) {
    Waehle(T(2024, 3, 8), QStringLiteral("Zahnarzt"));
    Boxen.Antworte(TMeldungAntwort::Ja);
    ImEditor(Qt::Key_B, Qt::ControlModifier, [&] {
        TNeuForm *N = Form->NeuForm;
        EXPECT_EQ(N->windowTitle(), QStringLiteral("Eintrag bearbeiten"));
        EXPECT_TRUE(N->ListBox1->isEnabled());
        Im(Qt::Key_I, Qt::AltModifier);
        // From once, the first row, two steps down reach weekly.
        Im(Qt::Key_Down);
        Im(Qt::Key_Down); // "Wöchentlich"
        Im(Qt::Key_Return);
    });
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_TRUE(Boxen.Boxen[0].Text.startsWith(QStringLiteral(
        "Soll der bearbeitete Termin neu erstellt werden?\r\n\"Fr 08.03.2024 10:00h: "
        "Zahnarzt | (T1W+)")))
        << Boxen.Boxen[0].Text.toStdString();
    // Looked up after the edit, because changing the type recreates the series: the count stays at
    // 3, but the Id goes from 3 to 0.
    const TDatenClass *S = Suche(QStringLiteral("Zahnarzt"));
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(Form->Daten.Count(), 3);
    EXPECT_EQ(S->Id, 0); // a new Id: the smallest free one
    EXPECT_EQ(S->AnzeigenTyp, at1Woche);
    ASSERT_GT(S->Count(), 1);
    EXPECT_EQ((*S)[1].Datum, T(2024, 3, 15));
    // 8 March 2024 is a Friday and so is 31 December 2100, so the weekly steps land exactly on the
    // last day. This shows that the limit itself is included.
    EXPECT_EQ(GanzerTag((*S)[S->Count() - 1].Datum), GanzerTag(T(2100, 12, 31)));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 8));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Zahnarzt | (T1W+)")));
    ZeileAngesagt("edited once to weekly");
}

TEST_F(Eintrag, DritteSpanneVerschiebenNeinUndJa) {
    // The pointer is kept through both edits, which works because moving a span changes this
    // series in place.
    TDatenClass *Kurs = Suche(QStringLiteral("Kurs & Spiel"));
    const int Anzahl = Kurs->Count();
    // No: only the third span moves to Tuesday 19 March.
    Waehle(T(2024, 3, 18), QStringLiteral("Kurs"));
    Boxen.Antworte(TMeldungAntwort::Nein);
    ImEditor(Qt::Key_B, Qt::ControlModifier, [&] {
        // For an occurrence in the middle of a series the type list is locked, in contrast to the
        // single appointment in the test before.
        EXPECT_FALSE(Form->NeuForm->ListBox1->isEnabled());
        Im(Qt::Key_Up); // the day of the start date
        Im(Qt::Key_Return);
    });
    EXPECT_EQ(Boxen.Boxen.last().Text, AenderungFragen[2]);
    EXPECT_EQ(Kurs->Count(), Anzahl);
    // Index 2 moves from 18 to 19 March, while index 3 stays on 25 March. A weekly shift of the
    // rest would have given 26 March.
    EXPECT_EQ(Tage(*Kurs).mid(0, 4), (QList<int>{int(T(2024, 3, 4)), int(T(2024, 3, 11)),
                                                 int(T(2024, 3, 19)), int(T(2024, 3, 25))}));
    EXPECT_EQ(Kurs->AnzeigenTyp, at1Woche);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 19));
    EXPECT_TRUE(Zeile().endsWith(EintragText(Kurs, 2).mid(3)));
    ZeileAngesagt("third span moved, No");

    // Yes: from the third span on everything follows weekly from Wednesday 20 March.
    Kurs->DatumListe[3].AktivTyp = avDeaktiv;
    Waehle(T(2024, 3, 19), QStringLiteral("Kurs"));
    Boxen.Antworte(TMeldungAntwort::Ja);
    ImEditor(Qt::Key_B, Qt::ControlModifier, [&] {
        // One more day up: from 19 to 20 March, so the next occurrence must fall on 27 March.
        Im(Qt::Key_Up);
        Im(Qt::Key_Return);
    });
    EXPECT_EQ(Tage(*Kurs).mid(0, 4), (QList<int>{int(T(2024, 3, 4)), int(T(2024, 3, 11)),
                                                 int(T(2024, 3, 20)), int(T(2024, 3, 27))}));
    // The fourth occurrence was deactivated by hand before the edit. Finding it active again shows
    // that the occurrences after the moved one were rebuilt and not just shifted.
    EXPECT_EQ((*Kurs)[3].AktivTyp, avAktiv);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 20));
    // The counter follows the position, not the date: index 2 still gives 5 + 2 = 7 after two
    // moves.
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Kurs & Spiel (7)")));
    ZeileAngesagt("third span moved, Yes");
}

TEST_F(Eintrag, NurDieZeitFuerAlle) {
    TDatenClass *Kurs = Suche(QStringLiteral("Kurs & Spiel"));
    // Setting the field does not shorten DatumListe. The loop below runs over Count() and not up
    // to this date, so it also covers any records past 31 December.
    Kurs->EndeDatum = T(2024, 12, 31);
    Waehle(T(2024, 3, 11), QStringLiteral("Kurs"));
    Boxen.Antworte(TMeldungAntwort::Alle);
    ImEditor(Qt::Key_B, Qt::ControlModifier, [&] {
        Im(Qt::Key_H, Qt::AltModifier);
        Im(Qt::Key_Down); // 17:00
        Im(Qt::Key_Return);
    });
    // The question must have offered the "all" button; otherwise the scripted answer would not
    // correspond to a choice the user has.
    EXPECT_TRUE(Boxen.Boxen.last().Schalter.AlleS);
    for (int I = 0; I < Kurs->Count(); ++I)
        ASSERT_EQ((*Kurs)[I].VonZeit, KodiereZeit(17, 0)) << I;
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 11));
    // Second occurrence, index 1: 5 + 1 = 6. The date stays and just the time changes from 18:00
    // to 17:00.
    EXPECT_TRUE(Zeile().contains(QStringLiteral("17:00h: Kurs & Spiel (6)")));
    ZeileAngesagt("time for all");
}

TEST_F(Eintrag, NurDerLangtext) {
    TDatenClass *Kurs = Suche(QStringLiteral("Kurs & Spiel"));
    // A copy by value, taken before the edit. A pointer would compare the list of dates with
    // itself and the check further down could not fail.
    const TDatenClass Vorher = *Kurs;
    Waehle(T(2024, 3, 4), QStringLiteral("Kurs"));
    Boxen.Antworte(TMeldungAntwort::Ja);
    ImEditor(Qt::Key_B, Qt::ControlModifier, [&] {
        Im(Qt::Key_X, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Neu "));
        // Return would insert a line break in a multi-line text field, so the editor is confirmed
        // through its button here.
        Form->NeuForm->Button1->click();
    });
    EXPECT_EQ(Boxen.Boxen.last().Text, AenderungFragen[0]);
    // The typed text stands before the old one, so the shortcut must put the cursor at the start
    // without selecting the existing text.
    EXPECT_TRUE(Kurs->Langtext.startsWith(QStringLiteral("Neu LLL")));
    EXPECT_TRUE(Kurs->IdentDatumListe(&Vorher));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 4));
    ZeileAngesagt("long text");
}

TEST_F(Eintrag, LoeschenDerEinzigenSpanneUndJenseitsDerGrenze) {
    Waehle(T(2024, 3, 8), QStringLiteral("Zahnarzt"));
    // Built before the deletion, because afterwards the series has no record 0 to make a text
    // from.
    const QString Text = EintragText(Suche(QStringLiteral("Zahnarzt")), 0);
    Boxen.Antworte(TMeldungAntwort::Ja);
    Taste(Qt::Key_Delete);
    EXPECT_EQ(Boxen.Boxen.last().Text,
              QStringLiteral("Soll der folgende Eintrag gelöscht werden?\r\n") + Text);
    ASSERT_NE(Suche(QStringLiteral("Zahnarzt")), nullptr);
    // The series itself stays in the list with no occurrences left. The second half of this test
    // shows the other case, where the series is removed.
    EXPECT_EQ(Suche(QStringLiteral("Zahnarzt"))->Count(), 0);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 8));
    EXPECT_FALSE(Zeile().contains(QStringLiteral("Zahnarzt")));
    ZeileAngesagt("only span deleted");

    // The course ends with its second span: deleting the first leaves nothing to show.
    Suche(QStringLiteral("Kurs & Spiel"))->EndeDatum = T(2024, 3, 11);
    Waehle(T(2024, 3, 11), QStringLiteral("Kurs"));
    Boxen.Antworte(TMeldungAntwort::Ja);
    Taste(Qt::Key_Delete);
    // 11 March is gone, but 4 March still lies within the limit, so the series has something to
    // show and is kept.
    EXPECT_NE(Suche(QStringLiteral("Kurs & Spiel")), nullptr);
    Waehle(T(2024, 3, 4), QStringLiteral("Kurs"));
    Boxen.Antworte(TMeldungAntwort::Ja);
    Taste(Qt::Key_Delete);
    // After 4 March is deleted the next record is 18 March, past the limit of 11 March. Since no
    // remaining record could be shown, the whole series is removed.
    EXPECT_EQ(Suche(QStringLiteral("Kurs & Spiel")), nullptr);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 4));
    ZeileAngesagt("series beyond the limit removed");
}

TEST_F(Eintrag, AusblendenAufDerErstenUndVierten) {
    Waehle(T(2024, 3, 4), QStringLiteral("Kurs"));
    // The enabled states are brought up to date by this call, so it comes after each new selection
    // and before the actions are read or triggered.
    Form->MenuUpdate();
    // Hiding takes the chosen occurrence and all later ones; from the first one on, nothing of the
    // series would remain visible.
    EXPECT_FALSE(A("MenuAktAusblenden")->isEnabled());
    EXPECT_FALSE(A("PuLb1Ausblenden")->isEnabled());
    Waehle(T(2024, 3, 25), QStringLiteral("Kurs"));
    Form->MenuUpdate();
    ASSERT_TRUE(A("MenuAktAusblenden")->isEnabled());
    Boxen.Antworte(TMeldungAntwort::Ja);
    A("MenuAktAusblenden")->trigger();
    EXPECT_TRUE(Boxen.Boxen.last().Text.startsWith(
        QStringLiteral("Soll der folgende und alle folgenden Einträge ausgeblendet werden?\r\nMit "
                       "\"Eintrag &bearbeiten...\" kann die Kalendergrenze wieder geändert "
                       "werden.\r\n")));
    // The occurrences are hidden by moving the limit to the day before the chosen one: 25 March
    // gives 24 March.
    EXPECT_EQ(Suche(QStringLiteral("Kurs & Spiel"))->EndeDatum, T(2024, 3, 24));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 25));
    EXPECT_FALSE(Zeile().contains(QStringLiteral("Kurs")));
    ZeileAngesagt("hidden");
}

TEST_F(Eintrag, KopierenAmZweitenTagEinfuegenAmZehntenMaerz) {
    Waehle(T(2024, 3, 6), QStringLiteral("Messe"));
    Boxen.StrengS = true;
    // Announcements accumulate, so the test remembers how many there were and looks at those added
    // since.
    const qsizetype Vorher = Ansagen(Form.get()).size();
    Taste(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Form->Gemerkt);
    // The screen does not change: the user hears what was copied, and the line stays.
    EXPECT_EQ(Ansagen(Form.get()).mid(Vorher),
              QStringList{QStringLiteral("Der Eintrag \"Messe\" wurde kopiert.")});
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 6));
    // 8 March would make the span 7 to 9 March: it touches the source.
    Waehle(T(2024, 3, 8));
    Form->MenuUpdate();
    EXPECT_FALSE(A("MenuBearbEinfuegen")->isEnabled());
    // The key must respect the disabled command as well: no fourth series and no further
    // announcement.
    Taste(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Form->Daten.Count(), 3);
    EXPECT_EQ(Ansagen(Form.get()).size(), Vorher + 1);

    Waehle(T(2024, 3, 10));
    Taste(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Form->Daten.Count(), 4);
    EXPECT_EQ(Ansagen(Form.get()).mid(Vorher + 1),
              QStringList{QStringLiteral("Der Eintrag \"Messe\" wurde eingefügt.")});
    const TDatenClass *Neu = Form->Daten[3];
    EXPECT_EQ(Neu->Kurztext, QStringLiteral("Messe"));
    // The copy was made on the second day of the span, and pasting puts that same day on the
    // selected date. 10 March as the middle day gives 9 to 11 March.
    EXPECT_EQ(Tage(*Neu),
              (QList<int>{int(T(2024, 3, 9)), int(T(2024, 3, 10)), int(T(2024, 3, 11))}));
    // The selection goes to the first day of the pasted span, not to the day on which it was
    // pasted.
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 9));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Messe")));
    ZeileAngesagt("pasted on 10 March");
    // A copy stays in the memo.
    EXPECT_TRUE(Form->Gemerkt);
}

TEST_F(Eintrag, AusschneidenUndEinfuegenInDerSerieEinmal) {
    TDatenClass *Kurs = Suche(QStringLiteral("Kurs & Spiel"));
    const int Anzahl = Kurs->Count();
    Waehle(T(2024, 3, 11), QStringLiteral("Kurs"));
    Boxen.StrengS = true;
    const qsizetype Vorher = Ansagen(Form.get()).size();
    Taste(Qt::Key_X, Qt::ControlModifier);
    // Cutting removes the occurrence at once, not at the time of pasting.
    EXPECT_EQ(Kurs->Count(), Anzahl - 1);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 11));
    ZeileAngesagt("cut");
    Waehle(T(2024, 3, 13));
    Taste(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Ansagen(Form.get()).mid(Vorher),
              (QStringList{QStringLiteral("Der Eintrag \"Kurs & Spiel\" wurde ausgeschnitten."),
                           QStringLiteral("Der Eintrag \"Kurs & Spiel\" wurde eingefügt.")}));
    // The source series still exists, so the occurrence returns to it and no fourth series
    // appears.
    EXPECT_EQ(Form->Daten.Count(), 3);
    EXPECT_EQ(Kurs->Count(), Anzahl);
    // Inserted in date order between 4 and 18 March, at index 1; the counter therefore shows 5 + 1
    // = 6 again.
    EXPECT_EQ((*Kurs)[1].Datum, T(2024, 3, 13));
    // A cut entry can be pasted once and then leaves the memo, unlike a copy. This is also why the
    // paste command is disabled at the end.
    EXPECT_FALSE(Form->Gemerkt);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 13));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Kurs & Spiel (6)")));
    ZeileAngesagt("pasted into its series");
    Waehle(T(2024, 3, 14));
    Form->MenuUpdate();
    EXPECT_FALSE(A("MenuBearbEinfuegen")->isEnabled());
}

TEST_F(Eintrag, EingefuegteSpanneHebtDieGrenze) {
    TDatenClass *Messe = Suche(QStringLiteral("Messe"));
    // The limit is the last day of the fair itself, so a span pasted later would lie beyond it
    // unless the limit moves along.
    Messe->EndeDatum = T(2024, 3, 7);
    Waehle(T(2024, 3, 5), QStringLiteral("Messe"));
    Taste(Qt::Key_X, Qt::ControlModifier);
    Waehle(T(2024, 3, 20));
    Taste(Qt::Key_V, Qt::ControlModifier);
    // The cut left the one-time series empty: the span becomes a new series.
    const TDatenClass *Neu = Form->Daten[Form->Daten.Count() - 1];
    EXPECT_EQ(Neu->Kurztext, QStringLiteral("Messe"));
    // Cut on its first day, the three-day span runs from 20 to 22 March, and the limit rises to
    // its last day.
    EXPECT_EQ(Neu->EndeDatum, T(2024, 3, 22));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 20));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Messe")));
    ZeileAngesagt("limit raised");
}

TEST_F(Eintrag, SpruengeInDerSerieMitKlang) {
    TDatenClass *Kurs = Suche(QStringLiteral("Kurs & Spiel"));
    // With this limit the fourth occurrence is the last one reachable, so Ctrl+End must stop there
    // and not go to the last record of the list.
    Kurs->EndeDatum = T(2024, 3, 25);
    Waehle(T(2024, 3, 11), QStringLiteral("Kurs"));
    Taste(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 18));
    ZeileAngesagt("next");
    Taste(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 25));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Kurs & Spiel (8)")));
    ZeileAngesagt("last");
    // The two successful jumps were silent. From here on each jump without a target adds one sound
    // and leaves the selection where it is.
    EXPECT_EQ(GKlaenge, 0);
    Taste(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(GKlaenge, 1);
    Taste(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(GKlaenge, 2);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 25));
    Taste(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 4));
    ZeileAngesagt("first");
    Taste(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(GKlaenge, 3);
}

TEST_F(Eintrag, MailMitZaehlerUndUndzeichen) {
    Waehle(T(2024, 3, 18), QStringLiteral("Kurs"));
    Form->MenuUpdate();
    ASSERT_TRUE(A("MenuAktMail")->isEnabled());
    A("MenuAktMail")->trigger();
    ASSERT_EQ(GGeoeffnet.size(), 1);
    const QUrl &U = GGeoeffnet[0];
    EXPECT_EQ(U.scheme(), QStringLiteral("mailto"));
    // The encoded form is needed for the split: the "&" in the title is "%26" here, so the first
    // plain "&" is the separator between subject and text.
    const QString Query = U.query(QUrl::FullyEncoded);
    const QString Betreff = Query.section(QLatin1Char('&'), 0, 0);
    const QString Text = Query.section(QLatin1Char('&'), 1);
    EXPECT_EQ(Betreff, QStringLiteral("subject=KV:%20Kurs%20%26%20Spiel%20(7)"));
    // mid(5) skips "body=". Of the 1000 characters of the long text 400 arrive in the message.
    EXPECT_EQ(QUrl::fromPercentEncoding(Text.mid(5).toLatin1()), QString(400, u'L'));
    EXPECT_TRUE(Boxen.Boxen.isEmpty());

    // Refused by the desktop (no mail program): the user hears why nothing opens.
    SetzeOeffnenFunktion([](const QUrl &AUrl) {
        // This replaces the fake from SetUp but not the saved original, so TearDown still restores
        // the right function.
        GGeoeffnet << AUrl;
        return false;
    });
    A("MenuAktMail")->trigger();
    ASSERT_EQ(GGeoeffnet.size(), 2);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Information"));
    EXPECT_EQ(Boxen.Boxen[0].Text, QStringLiteral("Es ist kein Mail-Programm eingerichtet, das "
                                                  "den Eintrag als Nachricht öffnen kann."));
}

TEST_F(Eintrag, AktivierenDeaktivierenUndZustaende) {
    Waehle(T(2024, 3, 6), QStringLiteral("Messe"));
    Form->MenuUpdate();
    EXPECT_TRUE(A("MenuAktAkt")->isChecked());
    EXPECT_FALSE(A("MenuAktDeakt")->isChecked());
    EXPECT_TRUE(A("PuLb1Akt")->isChecked());
    Boxen.StrengS = true;
    // Strict mode is switched on just around this call, where no question may appear, and off
    // again before the one that is answered.
    A("MenuAktAkt")->trigger(); // already checked: nothing
    Boxen.StrengS = false;
    Boxen.Antworte(TMeldungAntwort::Ja);
    A("PuLb1Deakt")->trigger();
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_TRUE(Boxen.Boxen[0].Text.startsWith(
        QStringLiteral("Soll der folgende Eintrag deaktiviert werden?\r\nMi 06.03.2024: Messe")));
    // The command was given on 6 March, but all three days belong to one span and change together.
    for (const TDatumClass &R : Suche(QStringLiteral("Messe"))->DatumListe)
        EXPECT_EQ(R.AktivTyp, avDeaktiv);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 6));
    // The sign at the end of the mark shows the state: "+" for active, "-" for deactivated.
    EXPECT_TRUE(Zeile().contains(QStringLiteral("(T1E-)")));
    ZeileAngesagt("deactivated");
    Form->MenuUpdate();
    EXPECT_TRUE(A("MenuAktDeakt")->isChecked());

    // With the focus in the period field every command on a line is off.
    Form->ComboBox1->Edit->setFocus();
    Form->MenuUpdate();
    for (const char *N : {"MenuAktBearbeiten", "MenuAktLoeschen", "MenuBearbKopieren",
                          "MenuSprungNaechster", "MenuAktMail", "PuLb1Loeschen"})
        EXPECT_FALSE(A(N)->isEnabled()) << N;
    EXPECT_TRUE(A("MenuAktNeu")->isEnabled());

    // The context menu holds the commands in their order.
    QStringList Sichtbar;
    // Hidden items and separators are left out, so the list holds what a user could choose, in
    // display order.
    for (QAction *Item : Form->PuLb1->actions())
        if (Item->isVisible() && !Item->isSeparator())
            Sichtbar << Item->text();
    EXPECT_EQ(
        Sichtbar.mid(0, 12),
        (QStringList{
            QStringLiteral("&Neuer Eintrag..."), QStringLiteral("Eintrag &bearbeiten..."),
            QStringLiteral("&Infos..."), QStringLiteral("Kopieren"), QStringLiteral("Ausschneiden"),
            QStringLiteral("Einfügen"), QStringLiteral("Eintrag &aktivieren"),
            QStringLiteral("Eintrag &deaktivieren"), QStringLiteral("Eintrag importieren"),
            QStringLiteral("Eintrag per Mail versenden..."), QStringLiteral("Eintrag &löschen"),
            QStringLiteral("Eintrag und alle nachfolgenden Einträge ausblenden")}));

    // "A&ktionen": the information and the previews right after edit, then the commands on
    // one entry, then the paging.
    QStringList Aktionen;
    // Separators are kept as "-" here, because the grouping of this menu is part of what is
    // checked.
    for (QAction *Item : Form->MenuAktionen->actions())
        Aktionen << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
    EXPECT_EQ(
        Aktionen.mid(0, 7),
        (QStringList{QStringLiteral("&Neuer Eintrag..."), QStringLiteral("Eintrag &bearbeiten..."),
                     QStringLiteral("&Infos..."), QStringLiteral("V&orschau von heute"),
                     QStringLiteral("Vo&rschau der nächsten Tage"), QStringLiteral("-"),
                     QStringLiteral("Eintrag &aktivieren")}));
    // Starting one position before the item includes its separator. The list runs to the end, so
    // the paging commands must also be the last ones in the menu.
    EXPECT_EQ(
        Aktionen.mid(Aktionen.indexOf(QStringLiteral("&Vorblättern")) - 1),
        (QStringList{QStringLiteral("-"), QStringLiteral("&Vorblättern"),
                     QStringLiteral("&Zurückblättern"), QStringLiteral("&Gehe zu Datum...")}));
    EXPECT_EQ(Aktionen.count(QStringLiteral("-")), 2);
}

TEST_F(Eintrag, SerieLoeschenUndGeloeschteQuelleImMerker) {
    Waehle(T(2024, 3, 8), QStringLiteral("Zahnarzt"));
    Taste(Qt::Key_C, Qt::ControlModifier);
    Boxen.Antworte(TMeldungAntwort::Ja);
    Taste(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(Boxen.Boxen.last().Text.startsWith(
        QStringLiteral("Soll der folgende und alle dazugehörigen Einträge gelöscht werden?\r\n")));
    EXPECT_EQ(Suche(QStringLiteral("Zahnarzt")), nullptr);
    ASSERT_TRUE(Form->Gemerkt);
    // The memo refers to its source series by pointer. It must be cleared when that series is
    // deleted, or it would point to a destroyed object; the memo itself keeps what is needed for
    // pasting.
    EXPECT_EQ(Form->Gemerkt->DatenClass, nullptr);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 8));
    ZeileAngesagt("series deleted");
    // The memo can still be pasted, on the same day too.
    Taste(Qt::Key_V, Qt::ControlModifier);
    // With the source gone there is nothing left for the span to touch, so pasting on its own day
    // is allowed, which the copy test shows to be refused near a living source.
    EXPECT_NE(Suche(QStringLiteral("Zahnarzt")), nullptr);
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Zahnarzt")));
    ZeileAngesagt("pasted after delete");
}

TEST_F(Eintrag, SchliessenLoestDenMerkerVonSeinerSerie) {
    Waehle(T(2024, 3, 8), QStringLiteral("Zahnarzt"));
    Taste(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Form->Gemerkt);
    ASSERT_NE(Form->Gemerkt->DatenClass, nullptr);
    // Nothing changed: closing asks nothing.
    Boxen.StrengS = true;
    Taste(Qt::Key_F4, Qt::ControlModifier);
    // Closing destroys all series at once, so the memo's pointer has to be cleared on this path
    // just as after deleting a single series.
    EXPECT_EQ(Form->Daten.Count(), 0);
    ASSERT_TRUE(Form->Gemerkt);
    EXPECT_EQ(Form->Gemerkt->DatenClass, nullptr);
    // The memo can still be pasted into the empty calendar.
    Waehle(T(2024, 3, 12));
    Taste(Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(Suche(QStringLiteral("Zahnarzt")), nullptr);
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Zahnarzt")));
}

TEST_F(Eintrag, EintragAusGeladenerDateiImportieren) {
    TDaten Fremd;
    TDatenClass Konzert =
        Serie(QStringLiteral("Konzert"),
              {Rec(T(2024, 3, 7), T(2024, 3, 7), T(2024, 3, 7), KodiereZeit(20, 0))}, 0);
    Konzert.AnzeigenTyp = at1Woche;
    SerieErzeugen(Konzert);
    Fremd.Add(Konzert);
    // The foreign calendar is loaded beside the open one, and its entries appear in the same day
    // list.
    ASSERT_TRUE(Form->Geladen.LadeFilename(KalenderSchreiben(QStringLiteral("Fremd.kvk"), Fremd)));
    Waehle(T(2024, 3, 7), QStringLiteral("Konzert"));
    // The "1*" before the type marks a line from a loaded file. The imported entry is later
    // recognised by its absence.
    ASSERT_TRUE(Zeile().contains(QStringLiteral("(1*T1W+)"))) << Zeile().toStdString();
    Form->MenuUpdate();
    // Commands that leave the loaded series alone, such as jumping and importing, are available;
    // editing and copying are not.
    EXPECT_TRUE(A("MenuAktImport")->isEnabled());
    EXPECT_TRUE(A("MenuSprungNaechster")->isEnabled());
    EXPECT_FALSE(A("MenuAktBearbeiten")->isEnabled());
    EXPECT_FALSE(A("MenuBearbKopieren")->isEnabled());

    // Yes: this occurrence only.
    Boxen.Antworte(TMeldungAntwort::Ja);
    A("PuLb1Import")->trigger();
    // The first box is the question, the second the confirmation.
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    EXPECT_TRUE(Boxen.Boxen[0].Schalter.AlleS);
    EXPECT_TRUE(Boxen.Boxen[0].Text.endsWith(
        QStringLiteral("\r\nJa=Nur aktueller; Alle=Aktueller und alle dazugehörigen")));
    EXPECT_EQ(Boxen.Boxen[1].Text, QStringLiteral("Der Eintrag wurde erfolgreich importiert!"));
    // Suche would stop at the first "Konzert", whichever calendar it belongs to. IdDatei 0 picks
    // the series of the user's own calendar.
    const TDatenClass *Eigen = nullptr;
    for (int I = 0; I < Form->Daten.Count(); ++I)
        if (Form->Daten[I]->Kurztext == QStringLiteral("Konzert") && Form->Daten[I]->IdDatei == 0)
            Eigen = Form->Daten[I];
    ASSERT_NE(Eigen, nullptr);
    // One date was imported, yet the line keeps the weekly mark: the type comes along even when
    // the series has a single occurrence.
    EXPECT_EQ(Tage(*Eigen), (QList<int>{int(T(2024, 3, 7))}));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 7));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Konzert | (T1W+)"))) << Zeile().toStdString();
    ZeileAngesagt("imported one");

    // All: the whole series joins the imported one.
    Waehle(T(2024, 3, 14), QStringLiteral("Konzert"));
    Boxen.Antworte(TMeldungAntwort::Alle);
    Form->MenuUpdate();
    A("MenuAktImport")->trigger();
    EXPECT_EQ(Boxen.Boxen.last().Text,
              QStringLiteral("Die Einträge wurden erfolgreich importiert!"));
    // 7 March was already imported. Equal counts show that it was not added twice and that the
    // rest joined the same series.
    EXPECT_EQ(Eigen->Count(), Konzert.Count());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 14));
    EXPECT_TRUE(Zeile().contains(QStringLiteral("Konzert | (T1W+)")));
}

TEST_F(Eintrag, AbgelaufeneMitLoeschfunktionLoeschen) {
    TDatenClass *Kurs = Suche(QStringLiteral("Kurs & Spiel"));
    Form->MenuUpdate();
    // No occurrence carries the mark yet, so there is nothing to purge and the command is off.
    EXPECT_FALSE(A("MenuAktLoeschfunktion")->isEnabled());
    Kurs->DatumListe[0].LoeschenS = true; // 4 March, before today
    Kurs->DatumListe[1].LoeschenS = true; // 11 March
    Waehle(T(2024, 3, 8), QStringLiteral("Zahnarzt"));
    Boxen.Antworte(TMeldungAntwort::Ja);
    Taste(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Boxen.Boxen.last().Text,
              QStringLiteral("Alle mit \"Löschfunktion\" gekennzeichneten abgelaufenen Einträge "
                             "löschen?"));
    // Both marked dates were candidates, but just 4 March lies before today, 5 March. 11 March
    // keeps its mark and moves up to index 0.
    EXPECT_EQ((*Kurs)[0].Datum, T(2024, 3, 11));
    // After purging, the selection goes to today, although 8 March was chosen before.
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    ZeileAngesagt("purged, today");
}

} // namespace
