#pragma once

#include <QString>

class QWidget;

// The main window's file dialogs. Tests replace the dialog by a function that gives the
// name a user would have chosen.

struct TDateiDialog {
    QString Titel;
    QString Ordner;      // the folder the dialog starts in
    QString Filter;      // "Name (*.EXT)|*.EXT|..." as the calendar files use it
    int FilterIndex = 1; // counted from 1
    QString Erweiterung; // default extension without the dot
    bool SpeichernS = false;
    QString Name; // the file name preselected (empty: the field is empty)
    // When set, receives the filter the user left chosen (counted from 1).
    int *GewaehlterFilter = nullptr;
};

// "Kalenderdateien (*.KVK)|*.KVK|...": the long filter (with "Alle Dateien") and the
// short one.
QString LangerFilter();
QString KurzerFilter();

// The save-as dialog of the calendar.
TDateiDialog SpeichernUnterDialog(const QString &AOrdner);

// The open dialogs of the main window.
enum class TOeffnenArt { Oeffnen, Importieren, Hinzuladen, Feiertagsdatei, Sonderdatei };
TDateiDialog OeffnenDialog(TOeffnenArt AArt, const QString &AOrdner,
                           const QString &AName = QString());

// Shows the dialog modally over AEltern; the chosen full name, or empty after Cancel.
QString DateiDialogZeigen(QWidget *AEltern, const TDateiDialog &ADialog);

// Replaces the dialog (tests); null restores it. Returns the previous replacement.
using TDateiDialogFunktion = QString (*)(QWidget *AEltern, const TDateiDialog &ADialog);
TDateiDialogFunktion SetzeDateiDialogFunktion(TDateiDialogFunktion AFunktion);
