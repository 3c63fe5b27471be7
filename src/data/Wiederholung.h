#pragma once

#include "TDatenClass.h"

// Step of an interval: days for the daily and weekly intervals, months for the others
// (0 for a one-time entry).
int IntervallTage(TAnzeigenTyp AIntervall);
int IntervallMonate(TAnzeigenTyp AIntervall);

// The day moved by AMonate months; a day of the month the target month does not have
// becomes its last day.
TDateTime MonateVerschieben(TDateTime ATag, int AMonate);

// Expands a series whose date list holds one template record into all its occurrences up
// to the end of the calendar range, one record per day of each occurrence. A series
// without a template is left as it is.
void SerieErzeugen(TDatenClass &ASerie);
