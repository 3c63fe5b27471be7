#pragma once

#include "DatumZeit.h"

class TDatenClass;

// A reference to one occurrence: an index into the date list of a series (not owned).
class TTagClass {
public:
    int DatumNr = -1;
    TDatenClass *DatenClass = nullptr;

    TTagClass() = default;
    TTagClass(int ADatumNr, TDatenClass *ADatenClass)
        : DatumNr(ADatumNr), DatenClass(ADatenClass) {}
    TTagClass(const TTagClass &) = default;
    TTagClass &operator=(const TTagClass &) = default;

    void Clear() {
        DatumNr = -1;
        DatenClass = nullptr;
    }
};

// A range of days (the period a day list is built for).
class TVonBisClass {
public:
    TDateTime Von = 0;
    TDateTime Bis = 0;

    TVonBisClass() = default;
    TVonBisClass(TDateTime AVon, TDateTime ABis) : Von(AVon), Bis(ABis) {}
};
