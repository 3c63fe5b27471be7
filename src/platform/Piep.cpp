/*
 * Sends a beep to the function in GPiep, or to PiepKlang while that is null.
 */
#include "Piep.h"

#include "Klang.h"

namespace {
TPiepFunktion GPiep = nullptr;
}

void Piep() {
    if (GPiep)
        GPiep();
    else
        PiepKlang();
}

TPiepFunktion SetzePiepFunktion(TPiepFunktion AFunktion) {
    const TPiepFunktion Vorher = GPiep;
    GPiep = AFunktion;
    return Vorher;
}
