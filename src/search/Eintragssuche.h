#pragma once

#include "data/TDaten.h"
#include "data/TTagClass.h"

#include <QList>
#include <QString>

// The search for entries by a piece of their short or long text.

// Where to search, as bits: 1 the short text, 2 the long text, 3 both.
enum TSuchBereich : int { sbKurztext = 1, sbLangtext = 2, sbBeide = 3 };

// One found series: its line in the found list ("\"Kurztext\"") and the occurrence to jump to.
struct TFundstelle {
    QString Zeile;
    TTagClass Tag;
};

// Whether the series matches ASuchbegriff (already in lower case): for bit 1 of ASuchNr its
// short text, for bit 2 its long text, each taken in lower case, contains the term.
bool SeriePasst(const TDatenClass &ASerie, const QString &ASuchbegriff, int ASuchNr);

// The occurrence of a series (not empty) a search that starts on the day AStart jumps to:
// the first occurrence in date order whose day is later than the start day and not later
// than the series' MaxDatum (its last day within the calendar limit EndeDatum); when there is
// none, its first occurrence. Occurrences on the
// start day itself are passed over, so that searching again from a found day moves on.
// A sorted list is searched by halving, so the cost does not grow with its length.
int SuchZiel(const TDatenClass &ASerie, TDateTime AStart);

// Every matching series of ADaten (only series with occurrences), each with its target
// occurrence, sorted by the line text in the locale's order without regard to case (equal
// texts stay in collection order). The references name the collection's own series.
QList<TFundstelle> EintraegeSuchen(const TDaten &ADaten, const QString &ASuchbegriff, int ASuchNr,
                                   TDateTime AStart);
