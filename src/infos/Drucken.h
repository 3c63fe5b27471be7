#pragma once

#include <QString>
#include <memory>

class QFont;
class QPrinter;
class QTextDocument;
class QWidget;

// Printing a text of the program (an information text, the day list): whether a printer is
// installed, the print dialog, and the text laid out on the printer's pages.

// Whether the system knows at least one printer. Tests replace the question.
bool DruckerInstalliert();
using TDruckerFunktion = bool (*)();
// Replaces the question (null restores it); returns the previous replacement.
TDruckerFunktion SetzeDruckerFunktion(TDruckerFunktion AFunktion);

// Shows the print dialog for ADrucker over AEltern, with a page range offered; true when the
// user chose to print. Tests replace the dialog by a function that sets up the printer as a
// user would (a PDF file, for instance).
bool DruckDialogZeigen(QWidget *AEltern, QPrinter &ADrucker);
using TDruckDialogFunktion = bool (*)(QWidget *AEltern, QPrinter &ADrucker);
TDruckDialogFunktion SetzeDruckDialogFunktion(TDruckDialogFunktion AFunktion);

// The document printed for AText (lines ended by CR LF, CR or LF): the whole text in AFont,
// black on white.
std::unique_ptr<QTextDocument> DruckDokument(const QString &AText, const QFont &AFont);

// Prints the whole text, whatever page range the printer was given, as one job named ATitel.
void TextDrucken(QPrinter &ADrucker, const QString &AText, const QFont &AFont,
                 const QString &ATitel);

// The print command: without a printer the information "Es ist kein Drucker installiert!";
// else the print dialog and, unless it was cancelled, the whole text. True when printed.
bool TextDruckenMitDialog(QWidget *AEltern, const QString &AText, const QFont &AFont,
                          const QString &ATitel);
