#pragma once

#include "DatumZeit.h"

#include <QString>

// Calendar week (ISO 8601: weeks from Monday, week 1 holds the year's first Thursday).
// Only the number; not the year the week belongs to.
int WochenNr(TDateTime ADatum);

// Two-letter weekday: "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So".
QString WochentagKurz(TDateTime ADatum);

// Day of the year, 1 for 1 January.
int TagImJahr(TDateTime ADatum);

// Weekday with Sunday 1 to Saturday 7.
int Wochentag(TDateTime ADatum);

// Easter Sunday of a year (Gregorian calendar).
TDateTime Ostersonntag(int AJahr);
