#include "Drucken.h"

#include "platform/Meldungen.h"

#include <QAbstractPrintDialog>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace {

TDruckerFunktion GDrucker = nullptr;
TDruckDialogFunktion GDruckDialog = nullptr;

} // namespace

bool DruckerInstalliert() {
    if (GDrucker)
        return GDrucker();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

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

void TextDrucken(QPrinter &ADrucker, const QString &AText, const QFont &AFont,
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
    if (!Maler.begin(&ADrucker))
        return;
    // Laid out for the printer's page, the text alone (no page numbers added).
    Dokument->documentLayout()->setPaintDevice(&ADrucker);
    Dokument->setDocumentMargin(0);
    const QSizeF Seite = ADrucker.pageLayout().paintRectPixels(ADrucker.resolution()).size();
    Dokument->setPageSize(Seite);
    const int Seiten = Dokument->pageCount();
    for (int I = 0; I < Seiten; ++I) {
        if (I > 0)
            ADrucker.newPage();
        Maler.save();
        Maler.translate(0, -I * Seite.height());
        QAbstractTextDocumentLayout::PaintContext Zusammenhang;
        Zusammenhang.clip = QRectF(QPointF(0, I * Seite.height()), Seite);
        Zusammenhang.palette.setColor(QPalette::Text, Qt::black);
        Dokument->documentLayout()->draw(&Maler, Zusammenhang);
        Maler.restore();
    }
    Maler.end();
}

bool TextDruckenMitDialog(QWidget *AEltern, const QString &AText, const QFont &AFont,
                          const QString &ATitel) {
    if (!DruckerInstalliert()) {
        Meldungen().Information(QStringLiteral("Es ist kein Drucker installiert!"));
        return false;
    }
    QPrinter Drucker(QPrinter::HighResolution);
    Drucker.setDocName(ATitel);
    if (!DruckDialogZeigen(AEltern, Drucker))
        return false;
    TextDrucken(Drucker, AText, AFont, ATitel);
    return true;
}
