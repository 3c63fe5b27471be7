#pragma once

// The big calendar of the benchmarks: AEintraege entries with start dates spread over
// 2020-2029: 90 % one-time appointments with a time, 5 % one-time whole-day events, 4 %
// weekly appointments that last one year (their end date a year after the start, their
// records stored up to 31.12.2100 like every series) and 1 % yearly whole-day events. The
// content is fixed (a seeded generator); 100,000 entries give some 16 million records.

#include "data/TDaten.h"

#include <QString>

// Fills ADaten (cleared first) with the big calendar of AEintraege entries.
void ErzeugeGrossenKalender(TDaten &ADaten, int AEintraege);

// Generates the big calendar and saves it to AFilename. False when saving failed.
bool SchreibeGrossenKalender(const QString &AFilename, int AEintraege);
