#pragma once

#include "DatumZeit.h"
#include "ResConst.h"

#include <QList>

// One dated occurrence record: the day it stands for, the first and last day of the span
// it belongs to, the start time and three flags. 40 bytes, copied by value.
struct TDatumClass {
    TDateTime Datum = 0;
    TDateTime VonDatum = 0;
    TDateTime BisDatum = 0;
    TDateTime VonZeit = 0;
    TAktivTyp AktivTyp = avAktiv;
    bool GanzerTagS = false;
    bool LoeschenS = false;
};

// The records of a series in ascending order of Datum. One contiguous, implicitly shared
// array: copying a series shares it until one side changes.
using TDatumListe = QList<TDatumClass>;

// First and last index of one span within a date list.
struct TDatumVonBisNr {
    int VonNr = 0;
    int BisNr = 0;
};
