/*
 * Prints a plain text through Qt, or saves the same pages as a PDF when no printer is found.
 * TextDruckenMitDialog is the way in with user interaction: it first looks for a printer, then
 * either shows the print dialog or offers the PDF, and both ways end in TextDrucken. That one has
 * DruckDokument build the document, lays it out for the given device and paints it page by page.
 * Two replaceable functions, held for the whole process, can stand in for the printer search and
 * the dialog.
 */
#include "Drucken.h"

#include "dialogs/DateiDialoge.h"
#include "platform/Meldungen.h"
#include "platform/Ordner.h"

#include <QAbstractPrintDialog>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Null in either pointer means that Qt is asked; a function set here takes the place of the Qt
// call completely.
TDruckerFunktion GDrucker = nullptr;
TDruckDialogFunktion GDruckDialog = nullptr;

} // namespace

bool DruckerInstalliert() {
    if (GDrucker)
        return GDrucker();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// Hands back the function set before, so that a caller can put it back later; null restores the
// search through Qt.
TDruckerFunktion SetzeDruckerFunktion(TDruckerFunktion AFunktion) {
    TDruckerFunktion Vorher = GDrucker;
    GDrucker = AFunktion;
    return Vorher;
}

bool DruckDialogZeigen(QWidget *AEltern, QPrinter &ADrucker) {
    if (GDruckDialog)
        return GDruckDialog(AEltern, ADrucker);
    QPrintDialog Dialog(&ADrucker, AEltern);
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    Dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return Dialog.exec() == QDialog::Accepted;
}

TDruckDialogFunktion SetzeDruckDialogFunktion(TDruckDialogFunktion AFunktion) {
    TDruckDialogFunktion Vorher = GDruckDialog;
    GDruckDialog = AFunktion;
    return Vorher;
}

// CR LF has to be replaced before a lone CR, else each CR LF would become two line ends. One final
// line end is dropped, since it would add an empty paragraph and perhaps a page: "A\r\nB\r\n"
// becomes "A\nB", while a second line end stays as a blank line.
std::unique_ptr<QTextDocument> DruckDokument(const QString &AText, const QFont &AFont) {
    QString Text = AText;
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (Text.endsWith(QLatin1Char('\n')))
        Text.chop(1);
    auto Dokument = std::make_unique<QTextDocument>();
    Dokument->setDefaultFont(AFont);
    Dokument->setPlainText(Text);
    // Black on white, whatever colours the screen shows.
    QTextCursor Alles(Dokument.get());
    Alles.select(QTextCursor::Document);
    QTextCharFormat Format;
    Format.setFont(AFont);
    Format.setForeground(Qt::black);
    Format.setBackground(Qt::white);
    Alles.mergeCharFormat(Format);
    return Dokument;
}

bool TextDrucken(QPrinter &ADrucker, const QString &AText, const QFont &AFont,
                 const QString &ATitel) {
    ADrucker.setDocName(ATitel);
    ADrucker.setCreator(QStringLiteral("Kalvora"));
    // The whole text is printed, whatever range was chosen.
    ADrucker.setPrintRange(QPrinter::AllPages);
    ADrucker.setFromTo(0, 0);
    // A page without margins gets 2 cm all round.
    if (ADrucker.pageLayout().margins(QPageLayout::Millimeter).isNull())
        ADrucker.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);

    const auto Dokument = DruckDokument(AText, AFont);
    QPainter Maler;
    // Name and margins are set before this point because begin starts the job with its first page.
    // False here means that nothing was drawn.
    if (!Maler.begin(&ADrucker))
        return false;
    // Laid out for the printer's page, the text alone (no page numbers added).
    Dokument->documentLayout()->setPaintDevice(&ADrucker);
    // The page margins already lie outside the paint area, so the document's own default margin
    // would only narrow the text.
    Dokument->setDocumentMargin(0);
    const QSizeF Seite = ADrucker.pageLayout().paintRectPixels(ADrucker.resolution()).size();
    Dokument->setPageSize(Seite);
    const int Seiten = Dokument->pageCount();
    for (int I = 0; I < Seiten; ++I) {
        // begin has already opened the first page, so a new one is needed only from the second on.
        if (I > 0)
            ADrucker.newPage();
        Maler.save();
        // The document is one tall strip, moved up by a page height per page. With a height of
        // 1000, I = 2 moves it by -2000 and the clip shows 2000 to 3000. Without save and restore
        // the shifts would add up, to 3000 on that page.
        Maler.translate(0, -I * Seite.height());
        QAbstractTextDocumentLayout::PaintContext Zusammenhang;
        Zusammenhang.clip = QRectF(QPointF(0, I * Seite.height()), Seite);
        Zusammenhang.palette.setColor(QPalette::Text, Qt::black);
        Dokument->documentLayout()->draw(&Maler, Zusammenhang);
        Maler.restore();
    }
    return Maler.end();
}

namespace {

// Without a printer the same pages go into a PDF file the user chooses (Qt's PDF writer).
bool AlsPdfSpeichern(QWidget *AEltern, const QString &AText, const QFont &AFont,
                     const QString &ATitel) {
    TDateiDialog Dialog;
    Dialog.Titel = QStringLiteral("Als PDF-Datei speichern");
    Dialog.Ordner = SpezialOrdner(soDokumente);
    Dialog.Filter = QStringLiteral("PDF-Dateien (*.pdf)|*.pdf");
    Dialog.Erweiterung = QStringLiteral("pdf");
    Dialog.SpeichernS = true;
    // Named after what is printed ("Drucke Wochenansicht": "Wochenansicht.pdf").
    QString Name = ATitel;
    if (Name.startsWith(QLatin1String("Drucke ")))
        Name = Name.mid(7);
    // A slash would be taken for a folder separator: "Drucke Woche 1/2" gives "Woche 1-2.pdf".
    Name.replace(QLatin1Char('/'), QLatin1Char('-'));
    Dialog.Name = Name + QStringLiteral(".pdf");
    const QString Datei = DateiDialogZeigen(AEltern, Dialog);
    if (Datei.isEmpty())
        return false;
    QPrinter Drucker(QPrinter::HighResolution);
    Drucker.setOutputFormat(QPrinter::PdfFormat);
    Drucker.setOutputFileName(Datei);
    if (!TextDrucken(Drucker, AText, AFont, ATitel)) {
        Meldungen().Fehler(
            QStringLiteral("Die PDF-Datei \"%1\" konnte nicht gespeichert werden.").arg(Datei));
        return false;
    }
    Meldungen().Information(
        QStringLiteral("Die Seiten sind als PDF-Datei \"%1\" gespeichert.").arg(Datei));
    return true;
}

} // namespace

bool TextDruckenMitDialog(QWidget *AEltern, const QString &AText, const QFont &AFont,
                          const QString &ATitel) {
    if (!DruckerInstalliert()) {
        if (Meldungen().Frage(QStringLiteral("Es ist kein Drucker installiert!\r\nSollen die "
                                             "Seiten stattdessen als PDF-Datei gespeichert "
                                             "werden?")) != TMeldungAntwort::Ja)
            return false;
        return AlsPdfSpeichern(AEltern, AText, AFont, ATitel);
    }
    QPrinter Drucker(QPrinter::HighResolution);
    Drucker.setDocName(ATitel);
    if (!DruckDialogZeigen(AEltern, Drucker))
        return false;
    TextDrucken(Drucker, AText, AFont, ATitel);
    return true;
}
