#pragma once

#include "Erinnerungsplan.h"

class QSettings;

// The reminder settings in the settings store, beside the program's other values (value
// names "Erinnerungen", "ErinnerungMinuten", "ErinnerungGanztag", "ErinnerungGanztagZeit"
// (minute of the day), "ErinnerungAnmeldung"; numbers, 0/1 for yes and no).

// Reads them; every value is checked (a missing one gives its default, a number of minutes
// outside its range is clamped). A value that is there but unusable keeps its value of
// ABisher (what the caller had; by default the defaults), and a store that cannot be read
// (damaged, unreadable) gives ABisher whole; AFehlerS tells either.
TErinnerungsWerte ErinnerungsWerteLesen(const QSettings &AIni, bool *AFehlerS = nullptr,
                                        const TErinnerungsWerte &ABisher = TErinnerungsWerte());
void ErinnerungsWerteSchreiben(QSettings &AIni, const TErinnerungsWerte &AWerte);

// The calendar file named in the settings ("KalFilename"); empty when none.
QString ErinnerungsKalender(const QSettings &AIni);
