// The main window's "E&xtras" menu and the printing of the day list, by keys.

#include "HauptTest.h"

#include "infos/Drucken.h"
#include "infos/InfosText.h"
#include "infos/TInfosForm.h"
#include "mainwindow/Programmstart.h"
#include "platform/Klang.h"

#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <functional>

namespace {

// Replaces the sound output while a test runs, so that it stays silent. Both arguments are ignored
// and the caller gets true.
bool KeinKlang(const QString &, bool) {
    return true;
}

// The answer of DruckerDa. It lives at file level because the replacement functions are free
// functions that cannot reach the fixture; SetUp puts it back to true, so a test that sets false
// does not affect the next one.
bool GDruckerS = true;
bool DruckerDa() {
    return GDruckerS;
}
QString GPdf;
int GDruckDialoge = 0;
// Takes the place of the print dialog: it counts the call, turns the printer to PDF output into
// GPdf and returns true. The printed pages then end up in a file that the test can read back.
bool PdfDialog(QWidget *, QPrinter &ADrucker) {
    ++GDruckDialoge;
    ADrucker.setOutputFormat(QPrinter::PdfFormat);
    ADrucker.setOutputFileName(GPdf);
    return true;
}

// Runs AProgramm on the PDF and returns what it writes to standard output. pdftotext needs the
// final "-" to write there instead of into a text file, and "-layout" keeps each printed line
// together; another program gets the path alone.
QString PdfLesen(const QString &APdf, const QString &AProgramm) {
    QProcess P;
    P.start(QStandardPaths::findExecutable(AProgramm),
            AProgramm == QStringLiteral("pdftotext")
                ? QStringList{QStringLiteral("-layout"), QStringLiteral("-enc"),
                              QStringLiteral("UTF-8"), APdf, QStringLiteral("-")}
                : QStringList{APdf});
    // The output is complete only once the process has ended, so the wait must come before the
    // reading.
    EXPECT_TRUE(P.waitForFinished(30000));
    return QString::fromUtf8(P.readAllStandardOutput());
}

// Today is Tuesday, 5 March 2024: a course with a long text, a holiday in 2025 only.
TDaten Beispiel() {
    TDaten D;
    D.Add(Serie(QStringLiteral("Zahnarzt"),
                {Rec(T(2024, 3, 6), T(2024, 3, 6), T(2024, 3, 6), KodiereZeit(10, 0))}, 1));
    TDatenClass Kurs =
        Serie(QStringLiteral("Kurs"),
              {Rec(T(2024, 3, 7), T(2024, 3, 7), T(2024, 3, 7), KodiereZeit(18, 0))}, 2);
    // The only long text in the calendar: the F9 list must add it to one line, and the printout
    // must leave it out.
    Kurs.Langtext = QStringLiteral("Raum 3");
    D.Add(Kurs);
    // Lies in 2025 so that one calendar serves both cases of the holiday test: a shown year
    // without a holiday and one with it.
    TDatenClass Fest = Serie(QStringLiteral("Stadtfest"), {Tag(T(2025, 6, 20))}, 3);
    Fest.TagTyp = ttFeiertag;
    D.Add(Fest);
    return D;
}

class Extras : public HauptTest {
protected:
    // Each Setze...Funktion call hands back the function that was set before; it is kept for
    // TearDown. The time zone is fixed because the moon phases are compared with clock times,
    // which must not depend on the machine.
    void SetUp() override {
        HauptTest::SetUp();
        FVorherKlang = SetzeKlangFunktion(&KeinKlang);
        SetzeZeitzone(TZeitzone{-60, -60});
        GDruckerS = true;
        GDruckDialoge = 0;
        GPdf = Dateien.filePath(QStringLiteral("liste.pdf"));
        FVorherDrucker = SetzeDruckerFunktion(&DruckerDa);
        FVorherDialog = SetzeDruckDialogFunktion(&PdfDialog);
    }
    // The replacements stay in place until the base class has finished its own teardown; only then
    // do the earlier functions come back.
    void TearDown() override {
        HauptTest::TearDown();
        SetzeKlangFunktion(FVorherKlang);
        SetzeZeitzone(std::nullopt);
        SetzeDruckerFunktion(FVorherDrucker);
        SetzeDruckDialogFunktion(FVorherDialog);
    }
    void Start(const TDaten &D) {
        Starten(KalenderSchreiben(QStringLiteral("Beispiel.kvk"), D));
        FensterErzeugen(*Form);
    }
    // Asks the current Form each time. A pointer kept across Form.reset() and a second Start would
    // belong to the window that is gone.
    TInfosForm *F() const { return Form->InfosForm; }
    // A line end after the last line leaves one empty piece, which is dropped: "a\nb\n" splits
    // into three pieces and gives two lines. An empty pane gives an empty list.
    static QStringList Zeilen(QTextEdit *APane) {
        QStringList L = APane->toPlainText().split(u'\n');
        if (!L.isEmpty() && L.last().isEmpty())
            L.removeLast();
        return L;
    }
    // Runs AOeffnen in the main window and AHandlung in the information window it opens.
    void ImFenster(const std::function<void()> &AOeffnen, const std::function<void()> &AHandlung) {
        // AOeffnen returns only when the information window has closed again, so the handler must
        // be queued before it. The zero timer then fires in the event loop that runs while the
        // window is open. GelaufenS shows afterwards that this really happened.
        bool GelaufenS = false;
        QTimer::singleShot(0, Form.get(), [&] {
            GelaufenS = true;
            // Keys go to the widget with the focus, so the handler has to wait for the active
            // window and then for the focus in its upper pane.
            EXPECT_TRUE(QTest::qWaitForWindowActive(F()));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return QApplication::focusWidget() == F()->RichEdit1; }, 2000));
            AHandlung();
            // A window left open would keep AOeffnen from returning and hang the whole run. It is
            // reported as a failure and closed here.
            if (F()->isVisible()) {
                ADD_FAILURE() << "still open";
                F()->reject();
            }
        });
        AOeffnen();
        EXPECT_TRUE(GelaufenS);
        Aktivieren();
    }
    // A menu item without shortcut, chosen from its menu after the menu's state was made.
    void Waehlen(QMenu *AMenu, const char *AName) {
        // trigger() does not open the menu, so the signal that brings the items' enabled state up
        // to date is sent by hand. Without it the check below would see an old state.
        emit AMenu->aboutToShow();
        QAction *Item = A(AName);
        ASSERT_TRUE(Item->isEnabled()) << AName;
        Item->trigger();
        QApplication::processEvents();
    }

    // The functions found in SetUp, which TearDown puts back.
    TKlangFunktion FVorherKlang = nullptr;
    TDruckerFunktion FVorherDrucker = nullptr;
    TDruckDialogFunktion FVorherDialog = nullptr;
};

} // namespace

TEST_F(Extras, TheMenuSitsBeforeSettingsAndPrintBeforeClose) {
    Start(Beispiel());
    const QList<QAction *> Leiste = Form->menuBar()->actions();
    const qsizetype X = Leiste.indexOf(Form->MenuExtras->menuAction());
    // indexOf gives -1 for a menu that is not in the bar; at least 1 is needed for the look at the
    // left neighbour.
    ASSERT_GE(X, 1);
    EXPECT_EQ(Leiste[X - 1], Form->MenuAnsicht->menuAction());
    EXPECT_EQ(Leiste[X + 1], Form->MenuEinstellungen->menuAction());
    EXPECT_EQ(Form->MenuExtras->title(), QStringLiteral("E&xtras"));
    QStringList Texte;
    // Text and shortcut are joined with "|", so one comparison covers order, wording, keys and the
    // absence of further items. An item without a shortcut ends in "|".
    for (const QAction *Item : Form->MenuExtras->actions())
        Texte << Item->text() + u'|' + Item->shortcut().toString();
    EXPECT_EQ(Texte, (QStringList{QStringLiteral("Mondphasen im Überblick...|"),
                                  QStringLiteral("Feiertage im Überblick...|"),
                                  QStringLiteral("Angezeigte &Kalendertage im Überblick...|F9")}));
    const QList<QAction *> Datei = Form->MenuDatei->actions();
    const qsizetype D = Datei.indexOf(A("MenuDateiDrucken"));
    ASSERT_GE(D, 0);
    // value() gives a null pointer if printing is the last item, so the comparison fails instead
    // of reading past the end.
    EXPECT_EQ(Datei.value(D + 1), A("MenuDateiClose"));
    EXPECT_EQ(A("MenuDateiDrucken")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

TEST_F(Extras, MoonPhasesOfTheShownYear) {
    Start(Beispiel());
    // The window takes its year from the shown period, so the start in 2024 is a precondition for
    // the title and the lines below.
    ASSERT_TRUE(Form->ComboBox1->Text().endsWith(QStringLiteral("2024")));
    ImFenster([&] { Waehlen(Form->MenuExtras, "MenuExtrasMondphasen"); },
              [&] {
                  EXPECT_EQ(F()->windowTitle(), u"Mondphasen des Jahres 2024 im Überblick");
                  EXPECT_EQ(F()->HelpContext(), 15);
                  EXPECT_FALSE(F()->Button2->isVisible());
                  EXPECT_FALSE(F()->RichEdit2->isVisible());
                  const QStringList L = Zeilen(F()->RichEdit1);
                  // One heading and thirteen pairs. The thirteenth new moon of 2024 falls on 30
                  // December and its full moon only in 2025, which is why the last line has
                  // placeholders in its second half.
                  ASSERT_EQ(L.size(), 14);
                  EXPECT_EQ(L[0], u"Neumond:          - Vollmond:");
                  EXPECT_EQ(L[13], u"30.12.2024 23:27h - xx.xx.xxxx xx:xxh");
                  // Read line by line: the caret starts on the heading.
                  EXPECT_EQ(F()->RichEdit1->textCursor().blockNumber(), 0);
                  Taste(Qt::Key_Down);
                  EXPECT_EQ(F()->RichEdit1->textCursor().blockNumber(), 1);
                  Taste(Qt::Key_Escape);
              });
    EXPECT_TRUE(Form->ListBox1->hasFocus());
}

TEST_F(Extras, HolidaysOfTheShownYearOrTheInformation) {
    // With an empty calendar the holiday item is disabled, while the other two items work without
    // any entry.
    Start(TDaten());
    emit Form->MenuExtras->aboutToShow();
    EXPECT_FALSE(A("MenuExtrasFeiertage")->isEnabled());
    EXPECT_TRUE(A("MenuExtrasMondphasen")->isEnabled());
    EXPECT_TRUE(A("MenuExtrasKalendertage")->isEnabled());
    Form.reset();

    Start(Beispiel());
    // 2024 has no holiday: the information instead of an empty window.
    Waehlen(Form->MenuExtras, "MenuExtrasFeiertage");
    // Waehlen has just found the item enabled although 2024 is shown: the holiday in 2025 is
    // enough for that. The missing holiday of the shown year is told only after the choice.
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Information"));
    EXPECT_EQ(Boxen.Boxen[0].Text,
              QStringLiteral("Es sind keine Feiertage vorhanden!\r\nBitte laden Sie eine "
                             "Feiertagsdatei."));
    EXPECT_FALSE(F()->isVisible());

    // Moves the shown period into 2025, the year of the only holiday.
    PeriodeEingeben(QStringLiteral("W25/2025"));
    ASSERT_TRUE(Form->ComboBox1->Text().endsWith(QStringLiteral("2025")));
    ImFenster([&] { Waehlen(Form->MenuExtras, "MenuExtrasFeiertage"); },
              [&] {
                  EXPECT_EQ(F()->windowTitle(), u"Feiertage des Jahres 2025 im Überblick");
                  EXPECT_EQ(F()->HelpContext(), 16);
                  EXPECT_EQ(Zeilen(F()->RichEdit1),
                            QStringList{QStringLiteral("Fr., 20.06.2025: Stadtfest []")});
                  Taste(Qt::Key_Escape);
              });
    // Still the one notice from 2024: the year with a holiday opened its window without a message.
    EXPECT_EQ(Boxen.Boxen.size(), 1);
}

TEST_F(Extras, F9ListsTheShownDaysWithTheirLongTexts) {
    Start(Beispiel());
    // The lines are taken from the day list before F9, so the window is measured against what was
    // shown and not against fixed texts.
    QStringList Liste;
    for (int I = 0; I < Form->ListBox1->count(); ++I)
        Liste << Form->ListBox1->Zeile(I);
    ImFenster([&] { Taste(Qt::Key_F9); },
              [&] {
                  EXPECT_EQ(F()->windowTitle(), u"Angezeigte Kalendertage im Überblick");
                  EXPECT_EQ(F()->HelpContext(), 17);
                  const QStringList L = Zeilen(F()->RichEdit1);
                  ASSERT_EQ(L.size(), Liste.size());
                  int Langtexte = 0;
                  for (qsizetype I = 0; I < L.size(); ++I) {
                      if (Liste[I].contains(QStringLiteral("Kurs"))) {
                          EXPECT_EQ(L[I], Liste[I] + QStringLiteral(" | [Raum 3]"));
                          ++Langtexte;
                      } else {
                          EXPECT_EQ(L[I], Liste[I]);
                      }
                  }
                  // Makes sure the branch with the long text was really taken; without a course
                  // line the loop would pass and prove nothing.
                  EXPECT_EQ(Langtexte, 1);
                  Taste(Qt::Key_Escape);
              });
}

TEST_F(Extras, PrintingTheDayList) {
    Start(Beispiel());
    const int Row = Form->ListBox1->currentRow();
    GDruckerS = false;
    // The answer must be waiting before the key is pressed, because the question comes up while
    // the key is being handled. After "Nein" no print dialog may follow.
    Boxen.Antworte(TMeldungAntwort::Nein);
    Taste(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Text, QStringLiteral("Es ist kein Drucker installiert!\r\nSollen die "
                                                  "Seiten stattdessen als PDF-Datei gespeichert "
                                                  "werden?"));
    EXPECT_EQ(GDruckDialoge, 0);

    GDruckerS = true;
    Taste(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(GDruckDialoge, 1);
    // The count is still that of the first attempt: with a printer present there is no question.
    EXPECT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_TRUE(Form->ListBox1->hasFocus());
    EXPECT_EQ(Form->ListBox1->currentRow(), Row);
    ASSERT_TRUE(QFile::exists(GPdf));
    // Stands after the checks that need no outside program, so these count even where the PDF's
    // text cannot be read.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not read";
    // pdftotext ends each page with a form feed, which would otherwise stick to a line. Runs of
    // spaces from the layout are collapsed and empty lines dropped, on both sides alike, so that
    // only the wording and the order are compared.
    QStringList Gedruckt = PdfLesen(GPdf, QStringLiteral("pdftotext")).remove(u'\f').split(u'\n');
    for (QString &Z : Gedruckt)
        Z = Z.simplified();
    Gedruckt.removeAll(QString());
    QStringList Liste;
    for (int I = 0; I < Form->ListBox1->count(); ++I)
        Liste << Form->ListBox1->Zeile(I).simplified();
    Liste.removeAll(QString());
    // As shown: no long text added.
    EXPECT_EQ(Gedruckt, Liste);
    // The run of spaces is the column padding of pdfinfo and belongs to the text looked for.
    EXPECT_TRUE(PdfLesen(GPdf, QStringLiteral("pdfinfo"))
                    .contains(QStringLiteral("Title:           Drucke Wochenansicht")));
}
