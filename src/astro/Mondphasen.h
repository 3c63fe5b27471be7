#pragma once

#include "data/DatumZeit.h"

#include <QList>

// Instants of new and full moon in universal time.
//
// The instants come from the lunar phase series of J. Meeus, "Astronomical Algorithms"
// (2nd ed., 1998, chapter 49: mean phase, periodic terms and the fourteen planetary
// arguments), which gives the instant in dynamical time to a few seconds. Universal time is
// dynamical time minus Delta T, taken from the polynomial expressions of F. Espenak and
// J. Meeus ("Five Millennium Canon of Solar Eclipses", NASA/TP-2006-214141, also published
// on NASA's eclipse web site as "Polynomial Expressions for Delta T").

enum class TMondphase { Neumond, Vollmond };

struct TMondphasenZeit {
    TMondphase Phase = TMondphase::Neumond;
    TDateTime Zeit = 0; // universal time
};

// Delta T (dynamical time minus universal time) in seconds for a decimal year.
double DeltaT(double AJahr);

// The instant of lunation AK (0 = the new moon of 6 January 2000; AK + 0.5 is the full moon
// after it), in universal time.
TDateTime MondphaseZuLunation(double AK);

// The first instant of the phase at or after AAb (both universal time).
TDateTime NaechsteMondphase(TMondphase APhase, TDateTime AAb);

// Every new and full moon whose universal date lies in the years AVonJahr..ABisJahr, in time
// order.
QList<TMondphasenZeit> MondphasenDerJahre(int AVonJahr, int ABisJahr);

// An instant rounded to the nearest minute (published tables give the minute that way).
TDateTime AufMinuteGerundet(TDateTime AZeit);
