#pragma once

// Which VEVENTs a series becomes when it is written: one with its rule (and EXDATEs and
// cancelled instances) when its spans follow its interval, else one per span. Both writers
// (ICalText.h) follow this plan; the reader uses the spans of a date list as well.

#include "data/TDatenClass.h"

#include <QList>

// The spans of a date list: for each span its first record (VonNr), its last (BisNr) and
// how many records it has. The records of a span are its days one after the other; where
// spans overlap, their records interleave in the list (sorted by day), so a record continues
// any span still open that has the same first and last day, time and state and ends on the
// day before. Spans are given in the order of their first records.
struct TSpannenNr {
    int VonNr = 0;
    int BisNr = 0;
    int Anzahl = 1;
};

QList<TSpannenNr> SpannenDerListe(const TDatumListe &L);
// The spans of a series that begin on or before its end date (what the calendar shows).
QList<TSpannenNr> SpannenBisZumEnde(const TDatenClass &S, const TDatumListe &L);
// The same days, and the same time unless whole-day.
bool GleicheSpanne(const TDatumClass &A, const TDatumClass &B);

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
