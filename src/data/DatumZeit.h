#pragma once

#include <QDate>
#include <QString>

// A date-time value: days since 30 December 1899; the whole part is the day, the fraction
// the time of day. Calendar days are whole values, times of day have whole part 0.
using TDateTime = double;

// The calendar range: 1 January 1900 to 31 December 2100.
constexpr TDateTime KalMinDatum = 2;
constexpr TDateTime KalMaxDatum = 73415;

// Julian day number of day 0 (30 December 1899).
constexpr qint64 JulianischerTagNull = 2415019;

// The whole day of a value, truncated toward zero, clamped to the 32-bit range so that
// values read from outside can never overflow.
int GanzerTag(TDateTime AWert);

TDateTime TagAusDatum(const QDate &ADatum);
QDate DatumAusTag(TDateTime ATag);

// Time of day from hours and minutes (exact in the way every time value of the program is
// built, so that equal times compare equal).
TDateTime KodiereZeit(int AStunde, int AMinute, int ASekunde = 0, int AMillisekunde = 0);

// Hours and minutes of the time part of a value (seconds are dropped, not rounded).
void DekodiereZeit(TDateTime AWert, int &AStunde, int &AMinute);

// The minute of the day (0 to 1439) of the time part of a value, as DekodiereZeit reads it.
int MinuteDesTages(TDateTime AWert);

// "hh:mm" (09:05).
QString ZeitText(TDateTime AWert);

// Reads "h:mm" or "hh:mm" (optionally with ":ss"). False for anything else.
bool ZeitAusText(QStringView AText, TDateTime &AZeit);

// "dd.mm.yyyy" (05.03.2024).
QString DatumText(TDateTime ATag);

// Reads "d.m.yyyy" or "dd.mm.yyyy". False for anything else or a day that does not exist.
bool DatumAusText(QStringView AText, TDateTime &ATag);
