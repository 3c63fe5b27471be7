// The information window's context menu by keys: its states, select all and copy, saving
// as rich text, ANSI and Unicode text, and printing (into a PDF file).

#include "common/SkriptMeldungen.h"
#include "dialogs/DateiDialoge.h"
#include "dialogs/DialogTest.h"
#include "dialogs/TAnzeige.h"
#include "infos/Drucken.h"
#include "infos/TInfosForm.h"
#include "platform/Rtf.h"
#include "platform/Windows1252.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// The save dialog as a user fills it in: the file and the filter chosen.
struct TSpeichernWahl {
    QString Name; // empty: Cancel
    // One-based, in the order of the filter string checked in SavedFilesByTheChosenFilter: 1 rich
    // text, 2 ANSI, 3 Unicode.
    int Filter = 1;
    QList<TDateiDialog> Gesehen; // the dialogs shown
} GWahl;

// Opens no window: it records the request in Gesehen and answers from GWahl. A test therefore sets
// GWahl before it presses the key, and reads afterwards what the window had asked for.
QString Speichern(QWidget *, const TDateiDialog &ADialog) {
    GWahl.Gesehen << ADialog;
    // The pointer can be null, so the choice is written back only where the caller wants it. This
    // happens before the name is returned, so a cancelled dialog reports a filter too.
    if (ADialog.GewaehlterFilter)
        *ADialog.GewaehlterFilter = GWahl.Filter;
    return GWahl.Name;
}

// The printer: installed or not; the print dialog prints into a PDF file or is cancelled.
bool GDruckerS = true;
bool DruckerDa() {
    return GDruckerS;
}
QString GPdf; // empty: the dialog is cancelled
int GDruckDialoge = 0;
// Counts the call before it decides, so that a cancelled dialog is counted as well;
// ACancelledPrintDialogPrintsNothing relies on that.
bool PdfDialog(QWidget *, QPrinter &ADrucker) {
    ++GDruckDialoge;
    if (GPdf.isEmpty())
        return false;
    // With the PDF format and a file name the output goes into a file, and no installed printer is
    // needed.
    ADrucker.setOutputFormat(QPrinter::PdfFormat);
    ADrucker.setOutputFileName(GPdf);
    // A page range chosen by the user does not shorten the print.
    ADrucker.setPrintRange(QPrinter::PageRange);
    // Page 2 to 2 of a text that fits on one page: if the range were obeyed, the pane's text would
    // be missing from the PDF.
    ADrucker.setFromTo(2, 2);
    return true;
}

// A file that cannot be opened gives an empty array, just like an empty file. Where the difference
// matters the tests ask QFile::exists.
QByteArray Lesen(const QString &APfad) {
    QFile F(APfad);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The pane's text: umlauts, a character outside Windows-1252, and a blank line.
const QString Text = QStringLiteral("Mondphasen des Jahres 2025\r\nNeumond: 29.01.2025 13:36h\r\n"
                                    "\r\nGrüße aus Österreich – Maß ½ €\r\n");

// Each test runs the real window inside Ausfuehren, with a lambda that presses the keys. The
// window's save, printer and print dialog calls end in the three functions above, which take their
// answers from the globals; files go to Ordner and messages to Boxen, where they are checked after
// the window has closed.
class InfosExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Ordner.isValid());
        // The globals outlive a fixture object, so they are reset for every test. Otherwise
        // dialogs counted by an earlier test would show up in this one.
        GWahl = TSpeichernWahl();
        GDruckerS = true;
        GPdf.clear();
        GDruckDialoge = 0;
        // Each setter hands back the function that was in force, which TearDown needs to restore
        // it for the tests that follow.
        FVorherDialog = SetzeDateiDialogFunktion(&Speichern);
        FVorherDrucker = SetzeDruckerFunktion(&DruckerDa);
        FVorherDruckDialog = SetzeDruckDialogFunktion(&PdfDialog);
        // Made after the functions are replaced, so the window never runs with the real dialogs.
        Form = std::make_unique<TInfosForm>(&Anzeige);
        // The title is checked later: it becomes the proposed name of the PDF file and, after
        // "Drucke ", the title of the print job.
        Form->setWindowTitle(QStringLiteral("Mondphasen des Jahres 2025 im Überblick"));
        TInfosForm::TextSetzen(Form->RichEdit1, Text);
    }
    void TearDown() override {
        // The window goes first, while the replaced functions are still in force and Anzeige,
        // whose address it was given, still exists.
        Form.reset();
        SetzeDateiDialogFunktion(FVorherDialog);
        SetzeDruckerFunktion(FVorherDrucker);
        SetzeDruckDialogFunktion(FVorherDruckDialog);
    }
    // Saves the pane with Ctrl+U, choosing AFilter.
    QByteArray SpeichernAls(int AFilter, const QString &AName) {
        // The name stays in GWahl after the call, so a caller can still find the file; the
        // LibreOffice test passes it on.
        GWahl.Name = Ordner.filePath(AName);
        GWahl.Filter = AFilter;
        Ausfuehren(Form.get(), [&] {
            Taste(Qt::Key_U, Qt::ControlModifier);
            // Once the dialog is done the focus has to be back in the pane, or the next key of a
            // keyboard user would go astray.
            EXPECT_EQ(Fokus(), Form->RichEdit1);
            Taste(Qt::Key_Escape);
        });
        // Read only after the window has closed. If nothing was written the result is empty and
        // the caller's comparison fails.
        return Lesen(GWahl.Name);
    }

    QTemporaryDir Ordner;
    // Declared before Form and so destroyed after it, because Form is constructed with its
    // address.
    TAnzeige Anzeige;
    // Collects the message boxes instead of showing them, and gives the answers queued with
    // Antworte.
    TSkriptMeldungen Boxen;
    std::unique_ptr<TInfosForm> Form;
    TDateiDialogFunktion FVorherDialog = nullptr;
    TDruckerFunktion FVorherDrucker = nullptr;
    TDruckDialogFunktion FVorherDruckDialog = nullptr;
};

} // namespace

// Goes through three situations: a pane with text, the focus on a button, and a pane of blanks.
// PuRe1Popup is called directly, which sets the states of the entries without opening the menu.
TEST_F(InfosExport, MenuStatesFollowTheFocusedPane) {
    Ausfuehren(Form.get(), [&] {
        Form->PuRe1Popup();
        EXPECT_TRUE(Form->PuRe1AllesMarkieren->isEnabled());
        // Nothing is selected yet, so there is nothing to copy.
        EXPECT_FALSE(Form->PuRe1Kopieren->isEnabled());
        EXPECT_TRUE(Form->PuRe1Speichern->isEnabled());
        EXPECT_TRUE(Form->PuRe1Drucken->isEnabled());

        Taste(Qt::Key_A, Qt::ControlModifier);
        // Only the lengths are compared, because selectedText() separates paragraphs with U+2029
        // and toPlainText() with a line feed. Both are one character, so equal lengths mean that
        // everything is selected.
        EXPECT_EQ(Form->RichEdit1->textCursor().selectedText().size(),
                  Form->RichEdit1->toPlainText().size());
        // The selection has changed since the last call, so the states are worked out again.
        Form->PuRe1Popup();
        EXPECT_TRUE(Form->PuRe1Kopieren->isEnabled());
        // Emptied first, so that text left over from elsewhere cannot pass for the copy.
        QApplication::clipboard()->clear();
        Taste(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), Form->RichEdit1->toPlainText());

        // On a button nothing is enabled, and no shortcut acts.
        Taste(Qt::Key_Tab);
        ASSERT_EQ(Fokus(), Form->Button1);
        Form->PuRe1Popup();
        for (QAction *A : Form->PuRe1->actions())
            EXPECT_FALSE(A->isEnabled()) << A->objectName().toStdString();
        // Once the menu has closed the shortcuts are usable again; they check for themselves.
        emit Form->PuRe1->aboutToHide();
        Taste(Qt::Key_U, Qt::ControlModifier);
        Taste(Qt::Key_P, Qt::ControlModifier);
        // The recorded calls show that neither shortcut got as far as a dialog, although the
        // actions were enabled again.
        EXPECT_TRUE(GWahl.Gesehen.isEmpty());
        EXPECT_EQ(GDruckDialoge, 0);
        // A right click on the button opens no context menu.
        QContextMenuEvent Klick(QContextMenuEvent::Mouse, QPoint(2, 2),
                                Form->Button1->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(Form->Button1, &Klick);
        // sendEvent delivers at once; this also runs whatever was queued by it, so a menu opened
        // with a delay would be noticed.
        QApplication::processEvents();
        EXPECT_FALSE(Form->PuRe1->isVisible());
        Taste(Qt::Key_Escape);
    });
    // A pane of blanks only offers nothing.
    TInfosForm::TextSetzen(Form->RichEdit1, QStringLiteral("  \r\n \r\n"));
    // The same window is run a second time, now with a text that is not empty but holds only
    // blanks and line ends.
    Ausfuehren(Form.get(), [&] {
        Form->PuRe1Popup();
        for (QAction *A : Form->PuRe1->actions())
            EXPECT_FALSE(A->isEnabled()) << A->objectName().toStdString();
        // The context menu is not shown; the shortcuts stay usable and do nothing here.
        QContextMenuEvent Menu(QContextMenuEvent::Keyboard, QPoint(5, 5),
                               Form->RichEdit1->viewport()->mapToGlobal(QPoint(5, 5)));
        // Sent to the viewport, the child widget through which a text edit receives its context
        // menu events.
        QApplication::sendEvent(Form->RichEdit1->viewport(), &Menu);
        QApplication::processEvents();
        EXPECT_FALSE(Form->PuRe1->isVisible());
        // The loop above found this entry disabled. That it is enabled now shows that the refused
        // menu does not leave its states behind, which would block the shortcuts.
        EXPECT_TRUE(Form->PuRe1Speichern->isEnabled());
        Taste(Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(GWahl.Gesehen.isEmpty());
        Taste(Qt::Key_Escape);
    });
    // The refusals are silent: in both runs no message box appeared.
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(InfosExport, TheContextMenuOpensOnThePaneWithItsFirstItemActive) {
    Ausfuehren(Form.get(), [&] {
        QContextMenuEvent Taste(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                Form->RichEdit1->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Form->RichEdit1->viewport(), &Taste);
        // The menu may appear a little later than the event, so up to two seconds are allowed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->PuRe1->isVisible(); }, 2000));
        // With an active entry the arrow keys and Enter work from the start, without a first key
        // press to get into the menu.
        EXPECT_EQ(Form->PuRe1->activeAction(), Form->PuRe1AllesMarkieren);
        EXPECT_FALSE(Form->PuRe1Kopieren->isEnabled());
        // Closed before the window, since an open popup takes the input for itself.
        Form->PuRe1->close();
        QApplication::processEvents();
        // The local event is called Taste and hides the key function inside this lambda, so the
        // window is closed by reject() and not by Escape.
        Form->reject();
    });
}

// The saves share one window and their order matters: every dialog has to offer the filter chosen
// in the one before. The offers are 1 at the start, 1 after rich text, 2 after ANSI and 3 after
// Unicode.
TEST_F(InfosExport, SavedFilesByTheChosenFilter) {
    // Rich text in the display font; it reads back with its umlauts.
    const QByteArray Rtf = SpeichernAls(1, QStringLiteral("m.rtf"));
    ASSERT_TRUE(Rtf.startsWith("{\\rtf1")) << Rtf.left(40).toStdString();
    // The blank before the name and the semicolon after it pin down the whole name in the font
    // table; a longer font name would not match.
    EXPECT_TRUE(Rtf.contains(" Courier New;")) << Rtf.left(200).toStdString();
    // RTF counts font sizes in half points, so 24 means 12 points.
    EXPECT_TRUE(Rtf.contains("\\fs24"));
    // Reading back gives no line end after the last line, so the final CR LF of Text is cut off
    // for the comparison.
    EXPECT_EQ(RtfLesen(Rtf).toStdString(), Text.chopped(2).toStdString());
    EXPECT_EQ(GWahl.Gesehen.last().FilterIndex, 1);
    EXPECT_EQ(GWahl.Gesehen.last().Erweiterung, QStringLiteral("RTF"));

    // ANSI: Windows-1252, CR LF, no byte order mark ("–", "€" and "½" are in the code page).
    const QByteArray Ansi = SpeichernAls(2, QStringLiteral("m.txt"));
    EXPECT_EQ(Ansi, Windows1252Kodieren(Text));
    // Spelled out in bytes, as a check that does not depend on the encoder used in the line above.
    // The literal is broken after \xDF because the "e" that follows is a hexadecimal digit and
    // would be read as part of the escape.
    EXPECT_TRUE(Ansi.contains("Gr\xFC\xDF"
                              "e aus \xD6sterreich \x96 Ma\xDF \xBD \x80\r\n"));
    // Still 1: the offer was made before this dialog's own choice of 2.
    EXPECT_EQ(GWahl.Gesehen.last().FilterIndex, 1);

    // Unicode: FF FE, then UTF-16 LE with CR LF; the dialog offered the last choice.
    const QByteArray Unicode = SpeichernAls(3, QStringLiteral("u.txt"));
    ASSERT_TRUE(Unicode.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and counts in units of two bytes: a text of 10 units makes a
    // file of 22 bytes, and (22 - 2) / 2 is 10 again.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(Unicode.constData() + 2),
                                 (Unicode.size() - 2) / 2),
              Text);
    EXPECT_EQ(GWahl.Gesehen.last().FilterIndex, 2);
    // The window keeps the choice here, and the next dialog takes its offer from it.
    EXPECT_EQ(Form->SaveDialog1FilterIndex, 3);

    // Cancel writes nothing; the choice stays.
    GWahl.Name.clear();
    // Only the name was cleared. GWahl.Filter is still 3, so the cancelled dialog reports the same
    // filter as the one before.
    Ausfuehren(Form.get(), [&] {
        Taste(Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(Fokus(), Form->RichEdit1);
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(GWahl.Gesehen.last().FilterIndex, 3);
    // Pairs of label and pattern, counted from 1. Two of them share *.TXT, so only the index tells
    // ANSI from Unicode; changing the order changes the meaning of every index in these tests.
    EXPECT_EQ(GWahl.Gesehen.last().Filter,
              QStringLiteral("Rich Text Format (*.RTF)|*.RTF|Textdokument (*.TXT)|*.TXT|"
                             "Unicode-Textdokument (*.TXT)|*.TXT|"));
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

TEST_F(InfosExport, TheLowerPaneIsSavedWhenItHasTheFocus) {
    // Set before the window is run, since the layout with the lower pane depends on it.
    Form->ZweiFensterS = true;
    TInfosForm::TextSetzen(Form->RichEdit2, QStringLiteral("Eintrag: Zahnarzt\r\n"));
    GWahl.Name = Ordner.filePath(QStringLiteral("e.txt"));
    GWahl.Filter = 2;
    Ausfuehren(Form.get(), [&] {
        Taste(Qt::Key_Tab);
        // With two panes the first Tab leads to the lower pane; with one it leads to Button1, as
        // the first test shows.
        ASSERT_EQ(Fokus(), Form->RichEdit2);
        Taste(Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(Fokus(), Form->RichEdit2);
        Taste(Qt::Key_Escape);
    });
    // The upper pane still holds Text from SetUp, so saving the wrong pane would give other bytes.
    EXPECT_EQ(Lesen(GWahl.Name), QByteArray("Eintrag: Zahnarzt\r\n"));
}

TEST_F(InfosExport, AFileThatCannotBeWrittenIsReported) {
    // The directory "fehlt" is never created, so opening the file for writing fails.
    GWahl.Name = Ordner.filePath(QStringLiteral("fehlt/m.txt"));
    GWahl.Filter = 2;
    Ausfuehren(Form.get(), [&] {
        Taste(Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(Fokus(), Form->RichEdit1);
        Taste(Qt::Key_Escape);
    });
    // Fatal, because the next line reads the first box.
    ASSERT_EQ(Boxen.Boxen.size(), 1);
    EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Fehler"));
    EXPECT_FALSE(QFile::exists(GWahl.Name));
    // A failed save leaves the pane as it was. The pane gives its lines with LF, hence the
    // replacement in Text.
    EXPECT_EQ(Form->RichEdit1->toPlainText().toStdString(),
              QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString());
}

// Without a printer the message stays, and asks whether the pages are to be saved as a PDF
// file instead: No changes nothing, Yes offers the save dialog (Cancel there writes nothing),
// and a file chosen there gets the pages that the printer would have got.
TEST_F(InfosExport, WithoutAPrinterThePagesCanBeSavedAsPdf) {
    GDruckerS = false;
    const QString Frage = QStringLiteral("Es ist kein Drucker installiert!\r\nSollen die Seiten "
                                         "stattdessen als PDF-Datei gespeichert werden?");
    const QString Pdf = Ordner.filePath(QStringLiteral("ohne Drucker.pdf"));
    // The order counts: the first two cases must leave no file behind, and only the last creates
    // it. With the last one earlier, the check that no file exists would fail for the others.
    const struct {
        const char *Fall;
        TMeldungAntwort Antwort;
        QString Datei; // chosen in the save dialog; empty: Cancel
    } Faelle[] = {
        {"No", TMeldungAntwort::Nein, Pdf},
        {"Yes, then Cancel", TMeldungAntwort::Ja, QString()},
        {"Yes, then a file", TMeldungAntwort::Ja, Pdf},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Fall);
        // Boxes and dialogs of the previous case would otherwise be counted again.
        Boxen.Boxen.clear();
        GWahl = TSpeichernWahl();
        GWahl.Name = F.Datei;
        // Queued before the key is pressed, because the question is asked while that key is being
        // handled.
        Boxen.Antworte(F.Antwort);
        Ausfuehren(Form.get(), [&] {
            Taste(Qt::Key_P, Qt::ControlModifier);
            EXPECT_EQ(Fokus(), Form->RichEdit1);
            Taste(Qt::Key_Escape);
        });
        // At least the question must be there before it is read; the exact number, one or two, is
        // checked at the end of each branch.
        ASSERT_GE(Boxen.Boxen.size(), 1);
        EXPECT_EQ(Boxen.Boxen[0].Art, QStringLiteral("Frage"));
        EXPECT_EQ(Boxen.Boxen[0].Text, Frage);
        // Without a printer the print dialog is not reached at all.
        EXPECT_EQ(GDruckDialoge, 0);
        const bool GespeichertS = F.Antwort == TMeldungAntwort::Ja && !F.Datei.isEmpty();
        // No gives 0 dialogs, Yes gives 1, even when that dialog is then cancelled.
        EXPECT_EQ(GWahl.Gesehen.size(), F.Antwort == TMeldungAntwort::Ja ? 1 : 0);
        if (!GWahl.Gesehen.isEmpty()) {
            const TDateiDialog &D = GWahl.Gesehen[0];
            EXPECT_EQ(D.Titel, QStringLiteral("Als PDF-Datei speichern"));
            EXPECT_EQ(D.Filter, QStringLiteral("PDF-Dateien (*.pdf)|*.pdf"));
            EXPECT_EQ(D.Erweiterung, QStringLiteral("pdf"));
            EXPECT_TRUE(D.SpeichernS);
            // The proposal is the window's title with the extension added.
            EXPECT_EQ(D.Name, QStringLiteral("Mondphasen des Jahres 2025 im Überblick.pdf"));
        }
        EXPECT_EQ(QFile::exists(Pdf), GespeichertS);
        if (GespeichertS) {
            EXPECT_TRUE(Lesen(Pdf).startsWith("%PDF"));
            // The question comes first and the confirmation second.
            ASSERT_EQ(Boxen.Boxen.size(), 2);
            EXPECT_EQ(Boxen.Boxen[1].Art, QStringLiteral("Information"));
            EXPECT_EQ(Boxen.Boxen[1].Text,
                      QStringLiteral("Die Seiten sind als PDF-Datei \"%1\" gespeichert.").arg(Pdf));
            // The same pages as printed: the pane's text, read back from the PDF.
            const QString PdfText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
            ASSERT_FALSE(PdfText.isEmpty()) << "pdftotext (poppler-utils) is not installed";
            QProcess P;
            // The last argument "-" makes pdftotext write to its standard output instead of a
            // file.
            P.start(PdfText,
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Pdf, QStringLiteral("-")});
            ASSERT_TRUE(P.waitForFinished(30000));
            const QString Gelesen = QString::fromUtf8(P.readAllStandardOutput());
            EXPECT_TRUE(Gelesen.contains(QStringLiteral("Neumond: 29.01.2025 13:36h")))
                << Gelesen.toStdString();
            EXPECT_TRUE(Gelesen.contains(QStringLiteral("Grüße aus Österreich")))
                << Gelesen.toStdString();
        } else {
            EXPECT_EQ(Boxen.Boxen.size(), 1);
        }
    }
}

TEST_F(InfosExport, PrintedIntoAPdfTheTextIsThePanes) {
    // A name that is not empty also makes PdfDialog accept the print.
    GPdf = Ordner.filePath(QStringLiteral("druck.pdf"));
    Ausfuehren(Form.get(), [&] {
        Taste(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(Fokus(), Form->RichEdit1);
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(GDruckDialoge, 1);
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
    const QByteArray Pdf = Lesen(GPdf);
    ASSERT_TRUE(Pdf.startsWith("%PDF")) << GPdf.toStdString();

    // What is printed: the pane's text in the display font, black.
    const auto Dokument = DruckDokument(Text, Anzeige.Schrift().Font);
    // The document has no line end after its last line while Text has one, so one is added before
    // comparing.
    EXPECT_EQ(QString(Dokument->toPlainText() + u'\n'),
              QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(Dokument->defaultFont().family(), Anzeige.Schrift().Font.family());
    // The first piece of text in the first paragraph serves as the sample for the colour.
    const QTextCharFormat Format = Dokument->begin().begin().fragment().charFormat();
    EXPECT_EQ(Format.foreground().color(), QColor(Qt::black));

    const QString PdfText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The skip ends the test here, so the checks that need no outside program stand above it.
    if (PdfText.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not read";
    QProcess P;
    P.start(PdfText, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                      GPdf, QStringLiteral("-")});
    ASSERT_TRUE(P.waitForFinished(30000));
    QString Gelesen = QString::fromUtf8(P.readAllStandardOutput());
    // pdftotext puts a form feed after each page; it is no part of the text.
    Gelesen.remove(u'\f');
    QStringList Zeilen = Gelesen.split(u'\n');
    // -layout keeps positions by padding with blanks, which are removed here.
    for (QString &Z : Zeilen)
        Z = Z.trimmed();
    // Only empty lines at the end are dropped. The one inside the text stays and must match: Text
    // splits into four lines, the third of them empty.
    while (!Zeilen.isEmpty() && Zeilen.last().isEmpty())
        Zeilen.removeLast();
    // The whole text on one page, whatever range the dialog was given.
    EXPECT_EQ(Zeilen, Text.chopped(2).split(QStringLiteral("\r\n")));
    QProcess Info;
    Info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {GPdf});
    ASSERT_TRUE(Info.waitForFinished(30000));
    const QString Angaben = QString::fromUtf8(Info.readAllStandardOutput());
    // pdfinfo pads its labels to a fixed width, hence the run of blanks.
    EXPECT_TRUE(Angaben.contains(
        QStringLiteral("Title:           Drucke Mondphasen des Jahres 2025 im Überblick")))
        << Angaben.toStdString();
    // The line end after the 1 keeps 10 or 12 pages from matching.
    EXPECT_TRUE(Angaben.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << Angaben.toStdString();
}

TEST_F(InfosExport, ACancelledPrintDialogPrintsNothing) {
    // SetUp has emptied GPdf, so PdfDialog counts the call and returns false.
    Ausfuehren(Form.get(), [&] {
        Taste(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(Fokus(), Form->RichEdit1);
        Taste(Qt::Key_Escape);
    });
    EXPECT_EQ(GDruckDialoge, 1);
    EXPECT_TRUE(Boxen.Boxen.isEmpty());
}

// Checks the saved file with a reader independent of this program; a mistake shared by the writer
// and RtfLesen would not be seen when they only read each other.
TEST_F(InfosExport, TheRtfFileOpensInLibreOfficeWithItsText) {
    const QString Soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (Soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the RTF file is not opened there";
    SpeichernAls(1, QStringLiteral("lo.rtf"));
    QProcess P;
    P.setWorkingDirectory(Ordner.path());
    QStringList Umgebung = QProcess::systemEnvironment();
    // LibreOffice keeps its profile below HOME. Pointed at the temporary directory, it leaves the
    // user's own profile alone and disappears with the directory.
    Umgebung << QStringLiteral("HOME=") + Ordner.path();
    P.setEnvironment(Umgebung);
    P.start(Soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                      Ordner.filePath(QStringLiteral("lo")), GWahl.Name});
    // Starting with a new profile takes time, so up to three minutes are allowed.
    ASSERT_TRUE(P.waitForFinished(180000));
    // If the conversion made no file, Lesen gives an empty text and the comparison at the end
    // fails.
    QString Gelesen = QString::fromUtf8(Lesen(Ordner.filePath(QStringLiteral("lo/lo.txt"))));
    // A leading byte order mark is accepted but does not belong to the text.
    if (Gelesen.startsWith(QChar(0xFEFF)))
        Gelesen.remove(0, 1);
    Gelesen.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(Gelesen, QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
