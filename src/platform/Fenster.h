#pragma once

#include <QString>

class QWidget;

// Brings the window of AFenster to the front and gives it the keyboard: restores it when
// minimised, shows, raises and activates it. True if it is the active window afterwards
// (desktops that activate windows later report false at first).
bool FensterNachVorn(QWidget *AFenster);

// Brings the program to the front: its main window (the owner of AFenster's window, or of
// that window's owner, and so on) first, then every visible window it owns, and
// recursively every visible window those own, so that a dialog ends up in front of its
// owner.
void AnwendungNachVorn(QWidget *AFenster);

// The first of the program's own top-level windows whose title ends with AText and holds
// it nowhere before (TitelEndetMit), or null.
QWidget *FensterMitTitelende(const QString &AText);
