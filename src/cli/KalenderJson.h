#pragma once

#include "data/TDaten.h"

#include <QByteArray>
#include <QString>

// The calendar as JSON for scripts and tests:
// {"version": N, "series": [{"AnzeigenTyp": 0, ..., "records": [{"Datum": 45292, ...}]}]}
// Dates are whole day numbers, times "hh:mm"; keys and order are fixed.

// Writes every series of the collection (in collection order) with all its records.
QByteArray KalenderAlsJson(const TDaten &ADaten, int AVersion);
QByteArray SerieAlsJson(const TDatenClass &ASerie);

// Reads the JSON back into ADaten. False with a German text in AFehler for anything that is
// not such a document (missing keys, wrong types, values out of range).
bool KalenderAusJson(const QByteArray &AJson, TDaten &ADaten, QString &AFehler);
