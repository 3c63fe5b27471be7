#pragma once

#include "dialogs/TAnzeige.h"

class QWidget;

// The font dialog of the main window: shows Qt's font dialog on ASchrift over AEltern.
// On OK the chosen face, size and style go into ASchrift (its colour stays) and the result
// is true; on Cancel ASchrift is left as it was.
bool SchriftDialogZeigen(QWidget *AEltern, TSchrift &ASchrift);

// Replaces the dialog (tests answer it as a user would); null restores Qt's dialog.
// Returns the previous replacement.
using TSchriftDialogFunktion = bool (*)(QWidget *AEltern, TSchrift &ASchrift);
TSchriftDialogFunktion SetzeSchriftDialogFunktion(TSchriftDialogFunktion AFunktion);

// Names the lists of a font dialog after their labels and lets each say its selected line
// when it gets the focus (SchriftDialogZeigen does it for Qt's dialog; tests look at it).
void ListenBenennen(QWidget *ADialog);
