#pragma once

#include "data/TDaten.h"

#include <QString>

// The year overviews of the information window and the overview of the shown days. Every
// text is a string of lines, each ended by CR LF.

// The new and full moons of a year in the computer's local time, side by side: line k pairs
// the k-th new moon of the year with its k-th full moon. Below the heading
// "Neumond:          - Vollmond:" come 12 or 13 lines; when one kind of phase occurs
// thirteen times and the other twelve, the last line carries "xx.xx.xxxx xx:xxh" on the
// side of the twelve.
QString MondphasenInText(int AJahr);

// Every holiday occurrence of the year from every series of kind ttFeiertag in ADaten (the
// calendar and the files loaded for display), deactivated ones and those after the series'
// end included: "Mi., 01.01.2025: Neujahr [long text]", in the order of the days and, on
// one day, of the short texts. Empty when the year has none.
QString FeiertageInText(const TDaten &ADaten, int AJahr);

// The given lines of the day list as shown; a line of an occurrence whose series has a long
// text gets " | [long text]" appended.
QString KalenderInText(const TTagesListe &ALb);
