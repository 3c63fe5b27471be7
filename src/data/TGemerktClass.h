#pragma once

#include "TDatenClass.h"

#include <memory>

// The memo of a copied or cut span.
class TGemerktClass {
public:
    // Position of the current day within the copied span; -1 when new.
    int DatumNr = -1;
    // The source series' descriptive fields and the copied span's records; null when new.
    std::unique_ptr<TDatenClass> Datums;
    // The series the span came from or was last pasted into (not owned); null when new.
    TDatenClass *DatenClass = nullptr;
    // True when copied, false when cut.
    bool KopierenS = true;
};
