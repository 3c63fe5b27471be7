#pragma once

// The standard beep, given where a key cannot do anything: the desktop's "bell" sound
// (PiepKlang in Klang.h), heard on every desktop.
void Piep();

// Replaces what Piep() does (tests count the beeps); null restores the standard beep.
// Returns the previous replacement.
using TPiepFunktion = void (*)();
TPiepFunktion SetzePiepFunktion(TPiepFunktion AFunktion);
