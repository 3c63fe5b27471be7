#pragma once

#include "data/TDatenClass.h"

#include <QString>
#include <QStringList>
#include <optional>

// The day information: what the program knows about a day and about one occurrence.

// The computer's time-zone information in the form the day information uses: the standard
// bias and the daylight bias in minutes, positive west of Greenwich (Central Europe: -60 and
// -60).
struct TZeitzone {
    int Bias = 0;
    int DaylightBias = 0;
};

// The system time zone's standard offset and its daylight-saving difference, read for the
// current year; a replacement set by SetzeZeitzone while there is one.
TZeitzone Zeitzone();
// Replaces the system's time zone (tests); nullopt restores it.
void SetzeZeitzone(std::optional<TZeitzone> AZeitzone);

// The last Sunday of a month (from the 31st back to the first Sunday; the 31st of a shorter
// month counts from the month's last day).
TDateTime LetzterSonntag(int AJahr, int AMonat);

// Universal time to the computer's local time: minus the bias, and minus the daylight bias
// too when the day lies on or after the last Sunday of March and before the last Sunday of
// October (only the day counts, not the hour).
TDateTime WeltzeitZuOrtszeit(TDateTime T);

// A day in the long form "dddd, d. mmmm yyyy" (Montag, 3. März 2025).
QString LangesDatum(TDateTime ATag);

// The moon line's text for a day: the phase of the day, the next new and the next full moon
// after it in local time. On a full-moon day AWolfDatei is appended to ASounddateien when that
// file exists.
QString MondText(TDateTime ATag, const QString &AWolfDatei, QStringList &ASounddateien);

// The captions of the entry editor that the entry part quotes (with their "&").
namespace InfosBeschriftung {
inline const QString Intervall = QStringLiteral("&Intervall:");
inline const QString Kalendergrenze = QStringLiteral("Kalender&grenze für diesen Eintrag:");
inline const QString Zaehlfunktion = QStringLiteral("Zähl&funktion");
inline const QString ZaehlStartwert = QStringLiteral("&Zählfunktion-Startwert:");
inline const QString Loeschfunktion = QStringLiteral("&Löschfunktion");
inline const QString Sounddatei = QStringLiteral("&Sounddatei");
} // namespace InfosBeschriftung

// The day information: with ADatum > 0 the day part, with ADatenClass the entry part of its
// occurrence ADatumNr, separated by one empty line; lines ended by CR LF, the whole trimmed
// and ended by one CR LF. AProgrammOrdner (ending with "/") holds "Namenstage.dat" and
// "Sounddateien/Wolf.wav". ASounddateien is emptied and gets the wolf's howl on a full-moon
// day.
QString InfosInText(const TDatenClass *ADatenClass, int ADatumNr, TDateTime ADatum,
                    const QString &AProgrammOrdner, QStringList &ASounddateien);
