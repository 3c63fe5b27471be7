// The calendar view of the main window, driven by keys.

#include "HauptTest.h"

#include "controls/TDatePicker.h"
#include "data/DatumHelfer.h"
#include "data/EintragText.h"
#include "dialogs/TGeheDatumForm.h"
#include "mainwindow/Programmstart.h"

#include <QLabel>
#include <QTimer>

#include <QMenu>
#include <QMenuBar>

namespace {

// A calendar with an appointment on 6 March 2024 and vacation on 7 and 8 March 2024 (today
// is 5 March 2024).
TDaten Beispiel() {
    TDaten D;
    TDatenClass Zahnarzt =
        Serie(QStringLiteral("Zahnarzt"),
              {Rec(T(2024, 3, 6), T(2024, 3, 6), T(2024, 3, 6), KodiereZeit(10, 0))}, 1);
    D.Add(Zahnarzt);
    TDatenClass Urlaub =
        Serie(QStringLiteral("Urlaub"), {Tag(T(2024, 3, 7)), Tag(T(2024, 3, 8))}, 2);
    Urlaub.TagTyp = ttUrlaub;
    D.Add(Urlaub);
    return D;
}

class Ansicht : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        Starten(KalenderSchreiben(QStringLiteral("Beispiel.kvk"), Beispiel()));
    }

    QString Label() const { return Form->ComboBox1->Text(); }
    // The days that have a line, in order.
    QList<int> TageDerListe() const {
        QList<int> L;
        for (const TTagesZeile &Z : Form->Tage())
            if (L.isEmpty() || L.last() != GanzerTag(Z.Datum))
                L << GanzerTag(Z.Datum);
        return L;
    }
};

QList<int> Folge(TDateTime AVon, TDateTime ABis) {
    QList<int> L;
    for (int I = int(AVon); I <= int(ABis); ++I)
        L << I;
    return L;
}

} // namespace

TEST_F(Ansicht, StartShowsTodaysWeekWithTodayChosen) {
    EXPECT_EQ(Form->Tagesansicht(), taWoche);
    EXPECT_EQ(Label(), QStringLiteral("W10/2024"));
    EXPECT_EQ(Form->ComboBox1->Count(), 10488);
    EXPECT_EQ(Zeile(), QStringLiteral("    Di 05.03.2024: Heute"));
    EXPECT_TRUE(A("MenuAnsWoche")->isChecked());
    EXPECT_TRUE(A("PuCb1Woche")->isChecked());
    EXPECT_TRUE(A("MenuEinstAnsWoche")->isChecked());
    // Two jumps at start-up (to the week view and to today), one announcement.
    EXPECT_EQ(FAnsagenStart, 1);
    FAnsagenVorher = 0;
    ZeileAngesagt("start");
}

TEST_F(Ansicht, TypedPeriodAndEnter) {
    PeriodeEingeben(QStringLiteral("w10/2024"));
    EXPECT_EQ(Label(), QStringLiteral("W10/2024"));
    EXPECT_EQ(TageDerListe(), Folge(T(2024, 3, 4), T(2024, 3, 10)));
    EXPECT_EQ(Form->ListBox1->currentRow(), 0);
    EXPECT_EQ(Zeile(), QStringLiteral("W10 Mo 04.03.2024"));
    ZeileAngesagt("w10/2024");

    // The week over New Year exists once; both its days lead to it.
    PeriodeEingeben(QStringLiteral("W1/2024-2025"));
    EXPECT_EQ(TageDerListe(), Folge(T(2024, 12, 30), T(2025, 1, 5)));
    EXPECT_EQ(Form->ComboBox1->Edit->text(), QStringLiteral("W1/2024-2025"));
    int Anzahl = 0;
    for (int I = 0; I < Form->ComboBox1->Count(); ++I)
        Anzahl += Form->ComboBox1->Item(I).compare(QStringLiteral("w1/2024-2025"),
                                                   Qt::CaseInsensitive) == 0;
    EXPECT_EQ(Anzahl, 1);
    EXPECT_EQ(DatumInTagesansicht(T(2024, 12, 31), taWoche), QStringLiteral("W1/2024-2025"));
    EXPECT_EQ(DatumInTagesansicht(T(2025, 1, 2), taWoche), QStringLiteral("W1/2024-2025"));
    ZeileAngesagt("W1/2024-2025");

    // An unknown label beeps, leaves the list and selects the text to be typed again.
    const QList<int> Vorher = TageDerListe();
    PeriodeEingeben(QStringLiteral("W54/2024"));
    EXPECT_EQ(HauptTestHilfen::GPieps, 1);
    EXPECT_EQ(TageDerListe(), Vorher);
    EXPECT_EQ(Fokus(), Form->ComboBox1->Edit);
    EXPECT_EQ(Form->ComboBox1->Edit->selectedText(), QStringLiteral("W54/2024"));
}

TEST_F(Ansicht, ArrowKeysInThePeriodFieldPickLabels) {
    Form->ComboBox1->Edit->setFocus();
    Taste(Qt::Key_Down);
    EXPECT_EQ(Label(), QStringLiteral("W11/2024"));
    EXPECT_EQ(TageDerListe().first(), int(T(2024, 3, 11)));
    Taste(Qt::Key_Up);
    Taste(Qt::Key_Up);
    EXPECT_EQ(Label(), QStringLiteral("W9/2024"));
    EXPECT_EQ(TageDerListe().first(), int(T(2024, 2, 26)));
    EXPECT_EQ(Fokus(), Form->ComboBox1->Edit);
}

TEST_F(Ansicht, ViewModesKeepTheSelectedLine) {
    // The appointment line of 6 March.
    Taste(Qt::Key_Down);
    ASSERT_TRUE(Form->AktTagClass().has_value());
    const TTagClass Termin = *Form->AktTagClass();
    EXPECT_EQ(Termin.DatenClass->Kurztext, QStringLiteral("Zahnarzt"));
    Leeren();

    struct {
        Qt::Key Taste;
        TTagesansicht Ansicht;
        const char *Label;
        int Tage;
    } const Faelle[] = {
        {Qt::Key_M, taMonat, "3/2024", 31},
        {Qt::Key_J, taJahr, "2024", 366},
        {Qt::Key_W, taWoche, "W10/2024", 7},
    };
    for (const auto &F : Faelle) {
        Taste(F.Taste, Qt::ControlModifier);
        EXPECT_EQ(Form->Tagesansicht(), F.Ansicht);
        EXPECT_EQ(Label(), QString::fromLatin1(F.Label));
        EXPECT_EQ(TageDerListe().size(), F.Tage);
        ASSERT_TRUE(Form->AktTagClass().has_value()) << F.Label;
        EXPECT_EQ(Form->AktTagClass()->DatenClass, Termin.DatenClass);
        EXPECT_EQ(Form->AktTagClass()->DatumNr, Termin.DatumNr);
        for (int M = 0; M < 3; ++M)
            EXPECT_TRUE(Form->AnsichtItems[M][F.Ansicht]->isChecked());
        // Built into the memory of lines of another view: the lines of a fresh build.
        const TTagesZeilen &Z = Form->Tage();
        const TTagesListe Frisch = Form->Daten.Items(
            TVonBisClass(Z.Datum(0), Z.Datum(Z.size() - 1)), Form->UnbelegtS(), Form->BelegtS(),
            Form->FeiertagS(), Form->UrlaubS(), Form->KwocheS(), Form->FreiS());
        ASSERT_EQ(Form->ListBox1->count(), Frisch.size()) << F.Label;
        for (int I = 0; I < Frisch.size(); ++I) {
            EXPECT_EQ(Form->ListBox1->Zeile(I), Frisch[I].Text);
            EXPECT_EQ(Z.Tag(I).has_value(), Frisch[I].Tag.has_value()) << I;
        }
        ZeileAngesagt(F.Label);
    }
    // Choosing the mode that is shown changes nothing.
    const int Zeilen = Form->ListBox1->count();
    Taste(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Form->ListBox1->count(), Zeilen);
    EXPECT_EQ(Form->AktTagClass()->DatenClass, Termin.DatenClass);
}

TEST_F(Ansicht, PagingAndItsEnds) {
    Taste(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Label(), QStringLiteral("W11/2024"));
    EXPECT_EQ(Form->ListBox1->currentRow(), 0);
    ZeileAngesagt("forward");
    Taste(Qt::Key_Up, Qt::ControlModifier);
    Taste(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Label(), QStringLiteral("W9/2024"));
    EXPECT_EQ(HauptTestHilfen::GPieps, 0);
    Leeren();

    // The calendar's end: forward only beeps.
    Taste(Qt::Key_End, Qt::AltModifier);
    EXPECT_EQ(Label(), QStringLiteral("W52/2100"));
    EXPECT_EQ(ZeilenTag(), KalMaxDatum);
    ZeileAngesagt("end");
    Taste(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(HauptTestHilfen::GPieps, 1);
    EXPECT_EQ(Label(), QStringLiteral("W52/2100"));
    EXPECT_EQ(ZeilenTag(), KalMaxDatum);

    // The start, in the year view: back only beeps.
    Taste(Qt::Key_J, Qt::ControlModifier);
    Taste(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(Label(), QStringLiteral("1900"));
    EXPECT_EQ(ZeilenTag(), KalMinDatum);
    Taste(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(HauptTestHilfen::GPieps, 2);
    EXPECT_EQ(Label(), QStringLiteral("1900"));
    Taste(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Label(), QStringLiteral("1901"));
    EXPECT_EQ(HauptTestHilfen::GPieps, 2);
}

TEST_F(Ansicht, DisplaySwitchesAndFreeDays) {
    // The four kinds off, one after the other: free-days mode comes on by itself.
    const struct {
        Qt::Key Taste;
        int Index;
    } Vier[] = {{Qt::Key_1, TForm1::scBelegt},
                {Qt::Key_2, TForm1::scUnbelegt},
                {Qt::Key_3, TForm1::scFeiertag},
                {Qt::Key_4, TForm1::scUrlaub}};
    for (const auto &S : Vier) {
        EXPECT_FALSE(Form->FreiS());
        Taste(S.Taste, Qt::ControlModifier);
        EXPECT_FALSE(Form->Schalter(S.Index));
        for (int M = 0; M < 3; ++M)
            EXPECT_FALSE(Form->SchalterItems[M][S.Index]->isChecked());
    }
    EXPECT_TRUE(Form->FreiS());
    for (int M = 0; M < 3; ++M)
        EXPECT_TRUE(Form->SchalterItems[M][TForm1::scFrei]->isChecked()) << M;
    // Free days: no day with an active appointment or vacation day, and no such line.
    QList<int> Frei = Folge(T(2024, 3, 4), T(2024, 3, 10));
    Frei.removeAll(int(T(2024, 3, 6)));
    Frei.removeAll(int(T(2024, 3, 7)));
    Frei.removeAll(int(T(2024, 3, 8)));
    EXPECT_EQ(TageDerListe(), Frei);
    for (const TTagesZeile &Z : Form->Tage())
        EXPECT_FALSE(Z.Tag.has_value());

    // A jump to today leaves free-days mode and shows all days again.
    Leeren();
    Taste(Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(Form->FreiS());
    for (int I : {TForm1::scBelegt, TForm1::scUnbelegt, TForm1::scFeiertag, TForm1::scUrlaub})
        EXPECT_TRUE(Form->Schalter(I));
    EXPECT_EQ(TageDerListe(), Folge(T(2024, 3, 4), T(2024, 3, 10)));
    EXPECT_EQ(Form->Tage().size(), 7);
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 5));
    EXPECT_TRUE(Zeile().endsWith(QStringLiteral(": Heute")));
    ZeileAngesagt("today");

    // "Freie Tage anzeigen" itself, then "Leeren Kalender anzeigen" and "Alle Tage anzeigen".
    Taste(Qt::Key_6, Qt::ControlModifier);
    EXPECT_TRUE(Form->FreiS());
    EXPECT_FALSE(Form->BelegtS() || Form->UnbelegtS() || Form->UrlaubS() || Form->FeiertagS());
    Taste(Qt::Key_7, Qt::ControlModifier);
    EXPECT_TRUE(Form->UnbelegtS());
    EXPECT_FALSE(Form->FreiS() || Form->BelegtS() || Form->UrlaubS() || Form->FeiertagS());
    EXPECT_EQ(Form->Tage().size(), 7);
    Taste(Qt::Key_5, Qt::ControlModifier);
    EXPECT_TRUE(Form->UnbelegtS() && Form->BelegtS() && Form->UrlaubS() && Form->FeiertagS());
    EXPECT_FALSE(Form->FreiS());
    EXPECT_EQ(Form->Tage().size(), 7);
    EXPECT_EQ(Form->Tage()[2].Tag->DatenClass->Kurztext, QStringLiteral("Zahnarzt"));

    // Calendar weeks off: no week column.
    Taste(Qt::Key_0, Qt::ControlModifier);
    EXPECT_FALSE(Form->KwocheS());
    EXPECT_TRUE(Form->Tage().first().Text.startsWith(QStringLiteral("Mo 04.03.2024")));
    EXPECT_FALSE(A("MenuEinstAnsKwoche")->isChecked());
}

TEST_F(Ansicht, CompactModeKeepsTheLineIndex) {
    Taste(Qt::Key_Down);
    const int Row = Form->ListBox1->currentRow();
    const QString Lang = Zeile();
    Leeren();
    Taste(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(Form->KomprimiertS());
    EXPECT_TRUE(Komprimiert());
    EXPECT_TRUE(A("MenuAnsKomp")->isChecked());
    EXPECT_TRUE(A("MenuEinstAnsKomp")->isChecked());
    EXPECT_EQ(Form->ListBox1->currentRow(), Row);
    EXPECT_NE(Zeile(), Lang);
    ZeileAngesagt("compact");
    // Ctrl+K reaches the window also from the period field, whose edit line knows the key.
    Form->ComboBox1->Edit->setFocus();
    Taste(Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(Form->KomprimiertS());
    EXPECT_EQ(Form->ListBox1->currentRow(), Row);
    EXPECT_EQ(Zeile(), Lang);
}

TEST_F(Ansicht, JumpsSwitchEmptyDaysOn) {
    Taste(Qt::Key_2, Qt::ControlModifier);
    EXPECT_FALSE(Form->UnbelegtS());
    Taste(Qt::Key_Home, Qt::AltModifier);
    EXPECT_TRUE(Form->UnbelegtS());
    EXPECT_FALSE(Form->FreiS());
    EXPECT_EQ(ZeilenTag(), KalMinDatum);
    EXPECT_EQ(Label(), QStringLiteral("W1/1900"));
}

TEST_F(Ansicht, MenuStateIsWorkedOutWhenAMenuOpensAndBeforeAShortcut) {
    // A check mark that has gone wrong is put right when its menu opens ...
    A("MenuAnsKwoche")->setChecked(false);
    A("PuLb1Kwoche")->setChecked(false);
    emit Form->MenuAnsicht->aboutToShow();
    EXPECT_TRUE(A("MenuAnsKwoche")->isChecked());
    EXPECT_TRUE(A("PuLb1Kwoche")->isChecked());
    // ... and before the command of any shortcut.
    A("MenuEinstAnsKwoche")->setChecked(false);
    A("MenuAnsMonat")->setChecked(true);
    Taste(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(A("MenuEinstAnsKwoche")->isChecked());
    EXPECT_TRUE(A("MenuAnsWoche")->isChecked());
    EXPECT_FALSE(A("MenuAnsMonat")->isChecked());
}

TEST_F(Ansicht, StatusBarClock) {
    EXPECT_EQ(Form->StatusPanel->text(), QStringLiteral("Dienstag, 5. März 2024, 9:05 Uhr"));
    SetzeUhr(T(2025, 1, 2) + KodiereZeit(13, 45));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return Form->StatusPanel->text() ==
                   QStringLiteral("Donnerstag, 2. Jänner 2025, 13:45 Uhr");
        },
        2000))
        << Form->StatusPanel->text().toStdString();
}

TEST_F(Ansicht, AnEmptyListKeepsItsPeriod) {
    PeriodeEingeben(QStringLiteral("W12/2024"));
    Taste(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(Form->ListBox1->count(), 0);
    EXPECT_EQ(Label(), QStringLiteral("W12/2024"));
    EXPECT_TRUE(Form->ListBox1->hasFocus());
    // The next switch finds no line to return to, and stays in the week all the same.
    Taste(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(Label(), QStringLiteral("W12/2024"));
    Leeren();
    Taste(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(Label(), QStringLiteral("W12/2024"));
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 18));
    ZeileAngesagt("all days again");
}

TEST_F(Ansicht, GoToDate) {
    FensterErzeugen(*Form);
    Taste(Qt::Key_2, Qt::ControlModifier); // empty days off
    Taste(Qt::Key_Down);
    ASSERT_EQ(ZeilenTag(), T(2024, 3, 6));
    Leeren();
    bool GelaufenS = false;
    // The dialog starts at the selected line's day; Up steps the day, Enter is OK.
    QTimer::singleShot(0, Form.get(), [&] {
        GelaufenS = true;
        TGeheDatumForm *G = Form->GeheDatumForm;
        ASSERT_TRUE(QTest::qWaitForWindowActive(G));
        EXPECT_EQ(G->DatePicker->Datum(), T(2024, 3, 6));
        QTest::keyClick(G->DatePicker, Qt::Key_Up);
        QTest::keyClick(G->DatePicker, Qt::Key_Return);
    });
    Taste(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(GelaufenS);
    EXPECT_FALSE(Form->GeheDatumForm->isVisible());
    Aktivieren();
    EXPECT_TRUE(Form->UnbelegtS());
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 7));
    ZeileAngesagt("go to 7 March");

    // Escape: nothing changes, the focus is back in the list.
    QTimer::singleShot(0, Form.get(), [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form->GeheDatumForm));
        QTest::keyClick(Form->GeheDatumForm->DatePicker, Qt::Key_Escape);
    });
    Taste(Qt::Key_G, Qt::ControlModifier);
    Aktivieren();
    EXPECT_EQ(ZeilenTag(), T(2024, 3, 7));
    EXPECT_TRUE(Form->ListBox1->hasFocus());
}

namespace {

// Two appointments on 6 March 2024, so that the day has two lines.
class AnsichtZweiTermine : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        TDaten D;
        D.Add(Serie(QStringLiteral("Arzt"),
                    {Rec(T(2024, 3, 6), T(2024, 3, 6), T(2024, 3, 6), KodiereZeit(8, 0))}, 1));
        D.Add(Serie(QStringLiteral("Zahnarzt"),
                    {Rec(T(2024, 3, 6), T(2024, 3, 6), T(2024, 3, 6), KodiereZeit(10, 0))}, 2));
        Starten(KalenderSchreiben(QStringLiteral("Zwei.kvk"), D));
    }
};

} // namespace

// The commands that show or hide kinds of days rebuild the list twice; the line the user
// stood on must survive both rebuilds, not only the first.
TEST_F(AnsichtZweiTermine, ShowingAllDaysKeepsTheUsersLine) {
    // Ctrl+5 after another switch has changed the list: empty days off, week column off.
    for (const Qt::Key Vorher : {Qt::Key_2, Qt::Key_0}) {
        SCOPED_TRACE(int(Vorher));
        Taste(Vorher, Qt::ControlModifier);
        // Down to the second line of 6 March.
        Taste(Qt::Key_Home);
        while (!Zeile().contains(QStringLiteral("Zahnarzt")) &&
               Form->ListBox1->currentRow() < Form->ListBox1->count() - 1)
            Taste(Qt::Key_Down);
        ASSERT_TRUE(Zeile().contains(QStringLiteral("Zahnarzt")));
        Leeren();
        Taste(Qt::Key_5, Qt::ControlModifier);
        EXPECT_EQ(ZeilenTag(), T(2024, 3, 6));
        EXPECT_TRUE(Zeile().contains(QStringLiteral("Zahnarzt"))) << Zeile().toStdString();
        ZeileAngesagt("line kept");
    }
}

// Alt held for a jump: letting it go must not open the menu bar, also when the Alt press
// comes in again after the command (as the accessibility bridge hands it back, late, while
// a screen reader runs) and Alt comes up first. A lone Alt still opens the menu bar.
TEST_F(Ansicht, AltJumpLeavesTheMenuBarClosed) {
    for (const int Ziel : {int(Qt::Key_End), int(Qt::Key_Home), int(Qt::Key_End)}) {
        QWidget *W = QApplication::focusWidget();
        ASSERT_EQ(W, Form->ListBox1);
        QTest::keyPress(W, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyPress(W, Qt::Key(Ziel), Qt::AltModifier);
        QTest::keyPress(W, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(W, Qt::Key_Alt);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key(Ziel));
        QApplication::processEvents();
        EXPECT_EQ(Form->menuBar()->activeAction(), nullptr) << Ziel;
        EXPECT_EQ(QApplication::focusWidget(), Form->ListBox1) << Ziel;
        EXPECT_EQ(ZeilenTag(), Ziel == Qt::Key_End ? KalMaxDatum : KalMinDatum);
    }
    QTest::keyPress(Form->ListBox1, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(Form->ListBox1, Qt::Key_Alt);
    QApplication::processEvents();
    EXPECT_NE(Form->menuBar()->activeAction(), nullptr);
}

namespace {

// One appointment on every day of 2024 (each its own series), and a weekly one all year.
class AnsichtVieleSerien : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        TDaten D;
        for (int I = 0; I < 366; ++I) {
            const TDateTime Tag = T(2024, 1, 1) + I;
            D.Add(Serie(QStringLiteral("Termin %1").arg(I),
                        {Rec(Tag, Tag, Tag, KodiereZeit(8 + I % 10, 0))}, I + 1));
        }
        TDatenClass Woche = Serie(QStringLiteral("Chor"), {}, 400);
        for (int I = 0; I < 53; ++I)
            Woche.Add(Tag(T(2024, 1, 1) + 7 * I));
        D.Add(Woche);
        Starten(KalenderSchreiben(QStringLiteral("Viele.kvk"), D));
    }
};

} // namespace

// Paging looks only at the series that can show something in the new period; nothing the
// window does between two keys counts as a change of a date list.
TEST_F(AnsichtVieleSerien, PagingLooksOnlyAtTheSeriesOfThePeriod) {
    ASSERT_EQ(Form->ComboBox1->Text(), QStringLiteral("W10/2024"));
    Form->ListBox1->setFocus();
    for (int I = 0; I < 4; ++I) {
        Taste(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(Form->ComboBox1->Text(), QStringLiteral("W%1/2024").arg(11 + I));
        // Seven days and the weekly series: eight occurrence lines.
        int Termine = 0;
        for (const TTagesZeile &Z : Form->Tage())
            Termine += Z.Tag ? 1 : 0;
        EXPECT_EQ(Termine, 8);
        EXPECT_LE(Form->Daten.GepruefteSerien(), 8u) << I;
        EXPECT_TRUE(Form->ListBox1->Gewaehlt(Form->ListBox1->currentRow()));
    }
    // The year view shows them all.
    Taste(Qt::Key_J, Qt::ControlModifier);
    int Termine = 0;
    for (const TTagesZeile &Z : Form->Tage())
        Termine += Z.Tag ? 1 : 0;
    EXPECT_EQ(Termine, 366 + 53);
    EXPECT_EQ(Form->ListBox1->count(), Form->Tage().size());
}
