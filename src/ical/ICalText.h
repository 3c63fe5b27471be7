#pragma once

// How a series is written as VEVENTs, and the two writers of that plan: the iCalendar text
// written directly (what ICalText gives) and the same calendar built as libical components
// and serialised by libical (kept as the reference the direct text is checked against).

#include "data/TDatenClass.h"

#include <QByteArray>
#include <QList>

class TDaten;

// One VEVENT per span of a series written span by span.
struct TICalSpanne {
    TDatumClass Erste;  // the span's first record (its days, time and state)
    bool ZeitS = false; // its UID names its start time as well as its day
    int Nr = 1;         // k for the k-th span with the same UID so far: "-k" before the "@"
};

// The VEVENTs of one series.
struct TICalSerienPlan {
    // The spans follow the series' interval: one VEVENT with the rule from Vorlage's span,
    bool RegelS = false;
    TDatumClass Vorlage;
    // ending (UNTIL) with the span starting at Bis when BisS,
    bool BisS = false;
    TDatumClass Bis;
    // an EXDATE for the start of every missing span, and a cancelled instance
    // (RECURRENCE-ID with STATUS:CANCELLED) for every deactivated one.
    QList<TDatumClass> Fehlend;
    QList<TDatumClass> Abgesagt;
    // Else one VEVENT per span (none when the series shows nothing up to its limit).
    QList<TICalSpanne> Spannen;
};

TICalSerienPlan ICalSerienPlan(const TDatenClass &ASerie);

// DTSTAMP of an export: the clock's now, in seconds since 1970 UTC.
qint64 ICalStempelSekunden();

// The edited calendar as iCalendar text (UTF-8, CR LF, lines folded at 75 octets), written
// directly. ICalText gives this.
QByteArray ICalTextDirekt(const TDaten &ADaten);
// The same calendar as libical components serialised by libical.
QByteArray ICalTextUeberLibical(const TDaten &ADaten);
