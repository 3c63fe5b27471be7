/*
 * Describes the calendar's file dialogs as plain data and shows them through one function.
 * SpeichernUnterDialog and OeffnenDialog fill a TDateiDialog with title, filter and default
 * extension; DateiDialogZeigen turns it into a QFileDialog and returns the chosen full path or an
 * empty string. A function set beforehand in GFunktion takes the place of the dialog and receives
 * the same data.
 */
#include "DateiDialoge.h"

#include "controls/Vorlesen.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

namespace {

TDateiDialogFunktion GFunktion = nullptr;

// "Name (*.KVK)|*.KVK|..." to Qt's name filters "Name (*.KVK *.kvk)".
QStringList QtFilter(const QString &AFilter) {
    // The parts alternate between label and patterns, so the loop takes them in pairs; a last part
    // without a partner is passed over.
    const QStringList Teile = AFilter.split(QLatin1Char('|'));
    QStringList Ergebnis;
    for (qsizetype I = 0; I + 1 < Teile.size(); I += 2) {
        QString Name = Teile[I];
        const qsizetype Klammer = Name.indexOf(QLatin1String(" ("));
        if (Klammer >= 0)
            Name.truncate(Klammer);
        QStringList Muster;
        for (const QString &M : Teile[I + 1].split(QLatin1Char(';'))) {
            Muster << M;
            // The lower-case form is added because Linux file names tell the two apart. "*.*" has
            // no other form and is entered once.
            if (M.toLower() != M)
                Muster << M.toLower();
        }
        Ergebnis << Name + QStringLiteral(" (") + Muster.join(QLatin1Char(' ')) + u')';
    }
    return Ergebnis;
}

} // namespace

QString LangerFilter() {
    return QStringLiteral("Kalenderdateien (*.KVK)|*.KVK|Importdateien (*.KVI)|*.KVI|"
                          "Feiertagsdateien (*.KVF)|*.KVF|"
                          "Alle Kalenderdateien (*.KVK, *.KVI, *.KVF)|*.KVK;*.KVI;*.KVF|"
                          "Alle Dateien (*.*)|*.*");
}

QString KurzerFilter() {
    return QStringLiteral("Kalenderdateien (*.KVK)|*.KVK|Importdateien (*.KVI)|*.KVI|"
                          "Feiertagsdateien (*.KVF)|*.KVF");
}

TDateiDialog SpeichernUnterDialog(const QString &AOrdner) {
    TDateiDialog D;
    D.Titel = QStringLiteral("Kalenderdatei speichern unter");
    D.Ordner = AOrdner;
    D.Filter = KurzerFilter();
    D.FilterIndex = 1;
    D.Erweiterung = QStringLiteral("KVK");
    D.SpeichernS = true;
    return D;
}

TDateiDialog OeffnenDialog(TOeffnenArt AArt, const QString &AOrdner, const QString &AName) {
    TDateiDialog D;
    D.Ordner = AOrdner;
    D.Name = AName;
    D.Filter = LangerFilter();
    // FilterIndex counts the entries of LangerFilter from 1: 1 is *.KVK, 3 is *.KVF and 4 is all
    // calendar files together. A change to the order of that filter has to be followed here.
    switch (AArt) {
    case TOeffnenArt::Oeffnen:
        D.Titel = QStringLiteral("Kalenderdatei öffnen");
        D.Erweiterung = QStringLiteral("KVK");
        D.FilterIndex = 1;
        break;
    case TOeffnenArt::Importieren:
        D.Titel = QStringLiteral("Kalenderdatei importieren");
        D.Erweiterung = QStringLiteral("KVI");
        D.FilterIndex = 4;
        break;
    case TOeffnenArt::Hinzuladen:
        D.Titel = QStringLiteral("Kalenderdatei hinzuladen");
        D.Erweiterung = QStringLiteral("KVK");
        D.FilterIndex = 4;
        break;
    case TOeffnenArt::Feiertagsdatei:
        D.Titel = QStringLiteral("Feiertagsdatei hinzuladen");
        D.Erweiterung = QStringLiteral("KVF");
        D.FilterIndex = 3;
        break;
    case TOeffnenArt::Sonderdatei:
        D.Titel = QStringLiteral("Sonderdatei hinzuladen");
        D.Erweiterung = QStringLiteral("KVK");
        D.FilterIndex = 4;
        break;
    }
    return D;
}

QString DateiDialogZeigen(QWidget *AEltern, const TDateiDialog &ADialog) {
    // The replacement answers before any widget is built, so no window appears.
    if (GFunktion)
        return GFunktion(AEltern, ADialog);
    QFileDialog Dialog(AEltern, ADialog.Titel, ADialog.Ordner);
    // Qt's own dialog: the same keyboard and screen-reader behaviour on every desktop.
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    Dialog.setAcceptMode(ADialog.SpeichernS ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(ADialog.SpeichernS ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    Dialog.setDefaultSuffix(ADialog.Erweiterung);
    const QStringList Filter = QtFilter(ADialog.Filter);
    Dialog.setNameFilters(Filter);
    // The index counts from 1 and the list from 0. An index out of range leaves the dialog's own
    // choice.
    if (ADialog.FilterIndex >= 1 && ADialog.FilterIndex <= Filter.size())
        Dialog.selectNameFilter(Filter[ADialog.FilterIndex - 1]);
    if (!ADialog.Name.isEmpty())
        Dialog.selectFile(ADialog.Name);
    // The proposed name is read whole ("Termine.ics", not "Termine.ic").
    GanzLesen(Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")));
    DateiDialogVorlesen(&Dialog);
    if (ADialog.SpeichernS) {
        // A name typed without extension gets that of the chosen filter.
        const auto Endung = [&ADialog](const QString &AFilter) {
            // Takes the first extension out of a filter in Qt's form: "Importdateien (*.KVI
            // *.kvi)" gives "KVI". "Alle Dateien (*.*)" gives "*)", which is no extension, so the
            // dialog's default one stays.
            const qsizetype Stern = AFilter.indexOf(QStringLiteral("*."));
            const QString E = Stern < 0 ? QString() : AFilter.mid(Stern + 2).section(u' ', 0, 0);
            return E.isEmpty() || E.contains(u'*') || E.contains(u')') ? ADialog.Erweiterung : E;
        };
        QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog,
                         [&Dialog, Endung](const QString &AFilter) {
                             Dialog.setDefaultSuffix(Endung(AFilter));
                         });
        // The signal reports later changes only, so the filter selected at the start is applied by
        // hand.
        Dialog.setDefaultSuffix(Endung(Dialog.selectedNameFilter()));
    }
    const int Ergebnis = Dialog.exec();
    // Done before the result is looked at, so the caller learns the filter after Cancel too. The
    // name is looked up in the list given to the dialog, and an unknown one leaves the caller's
    // value alone.
    if (ADialog.GewaehlterFilter) {
        const qsizetype Nr = Filter.indexOf(Dialog.selectedNameFilter());
        if (Nr >= 0)
            *ADialog.GewaehlterFilter = int(Nr) + 1;
    }
    if (Ergebnis != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return QString();
    return QFileInfo(Dialog.selectedFiles().constFirst()).absoluteFilePath();
}

// The previous function is returned so that a caller can put it back afterwards.
TDateiDialogFunktion SetzeDateiDialogFunktion(TDateiDialogFunktion AFunktion) {
    TDateiDialogFunktion Vorher = GFunktion;
    GFunktion = AFunktion;
    return Vorher;
}
