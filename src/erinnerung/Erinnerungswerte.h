#pragma once

#include "Erinnerungsplan.h"

class QSettings;

// The reminder settings in the settings store, beside the program's other values (value
// names "Erinnerungen", "ErinnerungMinuten", "ErinnerungGanztag", "ErinnerungGanztagZeit"
// (minute of the day), "ErinnerungAnmeldung"; numbers, 0/1 for yes and no).

// Reads them; every value is checked (a missing or wrong one gives its default, a number of
// minutes outside its range is clamped). AFehlerS tells that a value was there but unusable.
TErinnerungsWerte ErinnerungsWerteLesen(const QSettings &AIni, bool *AFehlerS = nullptr);
void ErinnerungsWerteSchreiben(QSettings &AIni, const TErinnerungsWerte &AWerte);

// The calendar file named in the settings ("KalFilename"); empty when none.
QString ErinnerungsKalender(const QSettings &AIni);
