#pragma once

// Which VEVENTs a series becomes when it is written: one with its rule (and EXDATEs and
// cancelled instances) when its spans follow its interval, else one per run of spans that
// follows the interval (a rule ending with the run's last span) and one per span outside such
// runs. Both writers (ICalText.h) follow this plan; the reader uses the spans of a date list
// as well.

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

// What a monthly or yearly rule says beside its interval so that it falls where the series'
// expansion puts a day of the month after the 28th: the day itself where the month has it,
// else the month's last day (BYMONTHDAY=28,...,DAY;BYSETPOS=-1, or BYMONTHDAY=-1 for the
// 31st; a yearly one on 29 February: BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1). Tag 0: the
// interval alone.
struct TICalMonatsende {
    int Tag = 0;           // 29, 30 or 31
    bool FebruarS = false; // yearly on 29 February
};

// Whether a rule of the interval AIntervall from the one-day or longer span whose first record
// is R gives exactly the spans the expansion gives (as far as their starts go): always for a
// step of days; for a step of months a span within the 28 days every month has, or a span of
// one day (then AEnde says what the rule adds). AMonatsendeS false: only the first kind (the
// form the calendar sync has always uploaded).
bool RegelMoeglich(TAnzeigenTyp AIntervall, const TDatumClass &R, bool AMonatsendeS,
                   TICalMonatsende *AEnde = nullptr);

// One VEVENT per span of a series written span by span, or per run of its spans.
struct TICalSpanne {
    TDatumClass Erste;  // the span's first record (its days, time and state)
    bool ZeitS = false; // its UID names its start time as well as its day
    int Nr = 1;         // k for the k-th span with the same UID so far: "-k" before the "@"
    // A run of Anzahl > 1 active spans that follow the series' interval from Erste on: a
    // rule (with Ende) ending (UNTIL) with the span starting at Bis.
    qint64 Anzahl = 1;
    TDatumClass Bis;
    TICalMonatsende Ende;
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
    // (RECURRENCE-ID with STATUS:CANCELLED) for every deactivated one. Ende: what the rule
    // says of a day after the 28th.
    TICalMonatsende Ende;
    QList<TDatumClass> Fehlend;
    QList<TDatumClass> Abgesagt;
    // Else one VEVENT per span (none when the series shows nothing up to its limit).
    QList<TICalSpanne> Spannen;
};

// AKompaktS false: the plan the calendar sync's text has always followed (no runs, and no
// rule for a monthly or yearly series on a day after the 28th), so that the text of a series
// that was uploaded before reads back as it did.
TICalSerienPlan ICalSerienPlan(const TDatenClass &ASerie, bool AKompaktS = true);
