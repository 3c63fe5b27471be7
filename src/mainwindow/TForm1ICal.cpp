// The main window's iCalendar commands in "&Datei": import an .ics file into the edited
// calendar, export the edited calendar as an .ics file.

#include "TForm1.h"

#include "data/DateiRegeln.h"
#include "data/DateiText.h"
#include "data/EintragText.h"
#include "dialogs/DateiDialoge.h"
#include "ical/ICalendar.h"
#include "platform/Meldungen.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace {

// Adds the iCalendar import and export to the file menu and carries both out on Daten, the
// calendar being edited. Both commands take their file name from the dialog described here and
// share ICalFilename, so the folder of the last file used is offered next time. An import reads
// the file completely, merges its series and jumps to the first new entry; an export refuses the
// calendar's own file and then writes. Either way the focus goes back to the control that had it,
// except where the import jumps to an entry.
TDateiDialog ICalDialog(const QString &AOrdner, bool ASpeichernS, const QString &AName) {
    TDateiDialog D;
    D.Titel = ASpeichernS ? QStringLiteral("iCalendar-Datei exportieren")
                          : QStringLiteral("iCalendar-Datei importieren");
    D.Ordner = AOrdner;
    D.Filter = QStringLiteral("iCalendar-Dateien (*.ics)|*.ics|Alle Dateien (*.*)|*.*");
    D.FilterIndex = 1;
    D.Erweiterung = QStringLiteral("ics");
    D.SpeichernS = ASpeichernS;
    D.Name = AName;
    return D;
}

} // namespace

// Runs from MenusErstellen after DateiMenusErstellen. The item "MenuDateiClose" has to exist by
// now; with null, both commands would be appended at the end of the menu.
void TForm1::ICalMenusErstellen() {
    // Behind "Importieren...", in front of "Schließen".
    QAction *Vor = Aktion(QStringLiteral("MenuDateiClose"));
    // Each item goes directly in front of the same neighbour, so import, made first, stands above
    // export.
    const auto Item = [this, Vor](const QString &AName, const QString &ACaption) {
        auto *A = new QAction(ACaption, MenuDatei);
        A->setObjectName(AName);
        MenuDatei->insertAction(Vor, A);
        return A;
    };
    connect(Item(QStringLiteral("MenuDateiICalImportieren"),
                 QStringLiteral("i&Calendar importieren...")),
            &QAction::triggered, this, &TForm1::MenuDateiICalImportierenClick);
    connect(Item(QStringLiteral("MenuDateiICalExportieren"),
                 QStringLiteral("iCalendar e&xportieren...")),
            &QAction::triggered, this, &TForm1::MenuDateiICalExportierenClick);
}

void TForm1::MenuDateiICalImportierenClick() {
    // A QPointer turns null if the control is deleted while a dialog is open, so no dangling
    // pointer reaches FokusZurueck.
    QPointer<QWidget> Merk = focusWidget();
    const QString Name =
        DateiDialogZeigen(this, ICalDialog(DialogOrdner(ICalFilename), false, QString()));
    FokusZurueck(Merk);
    if (Name.isEmpty())
        return;
    // Remembered before the question, so the folder is kept even if the user says no or the file
    // cannot be read.
    ICalFilename = Name;
    if (Meldungen().Frage(
            QStringLiteral("Sollen die Termine der iCalendar-Datei \"%1\" in den Kalender "
                           "importiert werden?")
                .arg(Name)) != TMeldungAntwort::Ja)
        return;
    // The whole file is read before anything of the calendar changes.
    const TICalLesen Gelesen = ICalLesen(Name);
    // Nothing has been merged yet, so the calendar is unchanged when this path is taken.
    if (!Gelesen.Fehler.isEmpty()) {
        Meldungen().Fehler(Gelesen.Fehler);
        FokusZurueck(Merk);
        return;
    }
    TTagClass Erste;
    // Returns the number of entries taken over, and Erste receives the first of them. With 0 the
    // message says that all appointments were there already, and the test of Erste.DatenClass at
    // the end keeps the chosen line as it is.
    const int Anzahl = ICalUebernehmen(Daten, Gelesen.Serien, &Erste);
    QString Hinweis;
    if (Anzahl == 0)
        Hinweis = QStringLiteral("Es wurden keine Einträge übernommen: alle Termine der Datei "
                                 "\"%1\" stehen schon im Kalender.")
                      .arg(Name);
    else if (Anzahl == 1)
        Hinweis = QStringLiteral("Es wurde 1 Eintrag aus der Datei \"%1\" übernommen.").arg(Name);
    else
        Hinweis = QStringLiteral("Es wurden %1 Einträge aus der Datei \"%2\" übernommen.")
                      .arg(QString::number(Anzahl), Name);
    // A file read as Windows-1252 says so.
    const QString Kodierung = ICalKodierungHinweis(Gelesen);
    if (!Kodierung.isEmpty())
        Hinweis += QLatin1Char(' ') + Kodierung;
    // Texts the calendar file cannot carry as they are: told in the same box.
    if (!Gelesen.Ersetzt.isEmpty())
        Hinweis += QStringLiteral("\r\n") + ErsetztHinweis(Gelesen.Ersetzt);
    Meldungen().Information(Hinweis);
    // The first entry taken over is the chosen line.
    if (Erste.DatenClass && Erste.DatumNr >= 0 && Erste.DatumNr < Erste.DatenClass->Count())
        SpringeZuDatum(EintragText(Erste.DatenClass, Erste.DatumNr),
                       (*Erste.DatenClass)[Erste.DatumNr].Datum);
    else
        FokusZurueck(Merk);
}

void TForm1::MenuDateiICalExportierenClick() {
    QPointer<QWidget> Merk = focusWidget();
    // Only the last extension is replaced: "Verein.2.kal" gives "Verein.2.ics". A calendar without
    // a file name gets no suggestion.
    const QString Vorschlag =
        HatDateiname() ? QFileInfo(KalFilename()).completeBaseName() + QStringLiteral(".ics")
                       : QString();
    // Before the first import or export the dialog starts from the folder of the calendar file.
    const QString Ordner = DialogOrdner(ICalFilename.isEmpty() ? KalFilename() : ICalFilename);
    const QString Name = DateiDialogZeigen(this, ICalDialog(Ordner, true, Vorschlag));
    FokusZurueck(Merk);
    if (Name.isEmpty())
        return;
    // Stops the export from replacing the calendar file itself, for instance when its name is
    // typed in the dialog. The check comes before ICalFilename is set, so a refused name is not
    // remembered.
    if (HatDateiname() && SelbstImport(KalFilename(), Name)) {
        Meldungen().Fehler(QStringLiteral("Die Kalenderdatei \"%1\" kann nicht mit einer "
                                          "iCalendar-Datei überschrieben werden.")
                               .arg(KalFilename()));
        FokusZurueck(Merk);
        return;
    }
    ICalFilename = Name;
    QString Fehler;
    if (!ICalSchreiben(Daten, Name, Fehler))
        Meldungen().Fehler(Fehler);
    else
        Meldungen().Information(
            QStringLiteral("Der Kalender wurde in die iCalendar-Datei \"%1\" exportiert.")
                .arg(Name));
    FokusZurueck(Merk);
}
