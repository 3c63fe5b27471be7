#pragma once

#include "Erinnerungsplan.h"

#include <QString>

// kalvora-erinnerung as Kalvora sees it: the program beside Kalvora's own file, started in
// the background, and its autostart entry for the login.

// The program file (beside the running program).
QString ErinnerungsProgramm();

// Starts it in the background (no shell, no arguments: it follows the settings). True if it
// was started. A program already reminding of the same calendar makes the new one end at once.
bool ErinnerungsProgrammStarten();

// Replaces the starter (tests count the starts); null restores the real one. Returns the
// previous replacement.
using TErinnerungsStartFunktion = bool (*)();
TErinnerungsStartFunktion SetzeErinnerungsStartFunktion(TErinnerungsStartFunktion AFunktion);

// The autostart entry "kalvora-erinnerung.desktop" in the autostart folder: whether it is
// there, and writing or removing it. True if the entry is as asked afterwards.
QString ErinnerungsAutostartDatei();
bool ErinnerungsAutostartS();
bool ErinnerungsAutostartSetzen(bool AAnS);

// The hand-off argument that brings Kalvora to an occurrence's line ("Öffnen"): "/E:" and
// the series' Id, the first day of the span and its minute (-1 for the whole day).
QString ErinnerungOeffnenArgument(const TErinnerungsSchluessel &ASchluessel);
