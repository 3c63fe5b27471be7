#pragma once

#include "TAnzeige.h"

#include <QColor>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The rules every window of the program follows: control heights from the display font,
// font and colour by kind of control, the layout steps and spacings, and centring.

// Width of every push button, the margin to the client edge and between rows, and the gap
// between a label and the control it names.
constexpr int SchalterBreite = 125;
constexpr int Rand = 10;
constexpr int LabelAbstand = 5;

// Height of the letter "M" in AFont (as an auto-sized label shows it), plus 8 for a
// single-line edit field (date and time pickers and spin edits included), 12 for a push
// button, 6 for a status bar, 8 for a radio group or a check box; nothing for anything else
// (AControl may be null for a plain label).
int ControlHoehe(const QFont &AFont, const QWidget *AControl);

// Applies a font and a background colour to every control of AFenster: labels, edit fields,
// spin edits, list boxes, check boxes, combo boxes, radio groups, status bars and text fields
// take the background and the whole font with its colour; push buttons take only the face
// and the size; anything else is left alone. Labels then fit their text.
void SchriftartZuweisen(QWidget *AFenster, const TSchrift &ASchrift, const QColor &AHintergrund);

// Every push button of AFenster gets the height ControlHoehe gives for it and width ABreite.
void SchalterGroessen(QWidget *AFenster, int ABreite = SchalterBreite);

// Left edge for the control that ALabel names (label right edge + 5).
int RechtsVonLabel(const QLabel *ALabel);
// Centres ALabel vertically on AControl (halves toward zero).
void LabelZentrieren(QLabel *ALabel, const QWidget *AControl);

enum class TSchalterAbstand {
    Gleichmaessig,  // three equal gaps in a given client width
    Schalterbreite, // a margin of one button width left and right
    Rand            // a margin of ARand left and right
};

// Places the two buttons of a dialog side by side at ATop and returns the client width (for
// Gleichmaessig the given AClientBreite).
int SchalterReihe(QPushButton *AButton1, QPushButton *AButton2, int ATop, TSchalterAbstand AAbstand,
                  int AClientBreite = 0, int ARand = Rand);

// Client height below the button row: AButton1 bottom + ARand.
int ClientHoehe(const QPushButton *AButton1, int ARand = Rand);

// Centres AFenster on its screen; a position left of or above the screen becomes its corner.
void FensterEinrichten(QWidget *AFenster);

// Centres AFenster over AHaupt; a position left of or above the desktop becomes its corner.
void UeberHauptfensterZentrieren(QWidget *AFenster, const QWidget *AHaupt);

// Gives the focus back to the control a window had before a standard dialog opened over it:
// clears the window's focus, then focuses AMerkActiveControl if it still exists, is visible
// and can take the focus.
void FokusWiederherstellen(QWidget *AFenster, QWidget *AMerkActiveControl);

// The Delete key without a modifier in AListe clicks ASchalter while it is enabled.
void EntfKlicktSchalter(QWidget *AListe, QAbstractButton *ASchalter);

// A caption without its "&" markers (for accessible names).
QString OhneKuerzel(const QString &ACaption);

// Every character typed into AEdit is written in lower case (search terms).
void KleinSchreiben(QLineEdit *AEdit);
