#pragma once

#include "TDatenClass.h"

#include <QString>

// The one text that stands for an occurrence (or an empty day) everywhere: in the day list,
// the search results, the previews. Built with "dd.mm.yyyy" and "hh:mm".

// The compact display mode, shared by the whole process: while it is on, every entry text
// is built in its short form.
void SetzeKomprimiert(bool AKomprimiertS);
bool Komprimiert();

// The line of occurrence ADatumNr of the series; with no series, the line of the empty day
// whose day number is ADatumNr ("Di 05.03.2024").
QString EintragText(const TDatenClass *ADatenClass, int ADatumNr);
// The same with today given (AHeute, a whole day), for callers that build many lines at once.
QString EintragText(const TDatenClass *ADatenClass, int ADatumNr, TDateTime AHeute);
// The same appended to A (nothing for a record number out of range).
void EintragTextAnhaengen(QString &A, const TDatenClass *ADatenClass, int ADatumNr,
                          TDateTime AHeute);

// "heute", "morgen", "gestern", "übermorgen"/"überm.", "vorgestern"/"vorg.", else the date.
QString TagWort(TDateTime ATag);
// The same with today given (AHeute, a whole day).
QString TagWort(TDateTime ATag, TDateTime AHeute);

// The date a day-list line carries: the second word, or the third when the second is
// shorter than 10 characters (a line with the week column), read from its first 10
// characters. AOk tells whether a date could be read (the result is 0 otherwise).
TDateTime ZeilenDatum(QStringView S, bool *AOk = nullptr);
