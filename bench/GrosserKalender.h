#pragma once

// The big calendar of the benchmarks: AEintraege entries with start dates spread over
// 2020-2029: 90 % one-time appointments with a time, 5 % one-time whole-day events, 4 %
// weekly appointments that last one year (their end date a year after the start, their
// records stored up to 31.12.2100 like every series) and 1 % yearly whole-day events. The
// content is fixed (a seeded generator); 100,000 entries give some 16 million records.

#include "data/TDaten.h"

#include <QString>

// The shapes of the big calendar: the same entries on the same days, their series made in
// other ways (the one-time entries are the same in all of them).
enum TGrosseForm {
    gfJahr,             // weekly series end a year after their start (the first benchmark)
    gfOhneEnde,         // weekly series without an end date (as the editor makes them)
    gfDeaktiviert,      // as gfJahr, one occurrence in each series' tail deactivated
    gfVerschoben,       // as gfJahr, one occurrence in each series' tail a day later
    gfMonatlich,        // monthly series without an end date instead of the weekly ones
    gfVierteljaehrlich, // quarterly series instead of the weekly ones
    gfJaehrlich,        // yearly series instead of the weekly ones
    gfTaeglich,         // weekly series without an end date, every tenth of them daily
    gfBearbeitet,       // weekly and yearly series without an end date, each edited once: from
                        // an occurrence in its first year on another time (or whole-day flag)
    GrosseFormAnzahl
};

// A short name of the shape, for file names and benchmark labels.
const char *GrosseFormName(TGrosseForm AForm);

// Fills ADaten (cleared first) with the big calendar of AEintraege entries.
void ErzeugeGrossenKalender(TDaten &ADaten, int AEintraege, TGrosseForm AForm = gfJahr);

// Generates the big calendar and saves it to AFilename. False when saving failed.
bool SchreibeGrossenKalender(const QString &AFilename, int AEintraege, TGrosseForm AForm = gfJahr);

// The same entries as a reminder file of the text calendar remind (REM lines: a one-time entry
// on its day, a series by its step in days or on its day of the month or of the year, up to
// its end date; deactivated or moved occurrences are not written), for a side-by-side
// comparison. False when the file cannot be written.
bool SchreibeRemindDatei(const TDaten &ADaten, const QString &AFilename);
