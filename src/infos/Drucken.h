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
// False when the printer (or the PDF file) could not be written.
bool TextDrucken(QPrinter &ADrucker, const QString &AText, const QFont &AFont,
                 const QString &ATitel);

// The print command: without a printer the question "Es ist kein Drucker installiert!" and
// whether the pages are to be saved as a PDF file instead (Yes: the save dialog, the PDF,
// and a line that says where it is); else the print dialog and, unless it was cancelled,
// the whole text. True when printed or saved.
bool TextDruckenMitDialog(QWidget *AEltern, const QString &AText, const QFont &AFont,
                          const QString &ATitel);
