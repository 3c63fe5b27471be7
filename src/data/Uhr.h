#pragma once

#include "DatumZeit.h"

// The one clock of the program: every "today" and "now" comes from here, so that tests can
// set the time.

// Now as local date and time.
TDateTime Jetzt();

// Today as a whole day.
TDateTime Heute();

// Makes Jetzt() return AJetzt until ZuruecksetzenUhr() (for tests and the command line).
void SetzeUhr(TDateTime AJetzt);
void ZuruecksetzenUhr();
