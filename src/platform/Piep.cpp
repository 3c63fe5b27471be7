#include "Piep.h"

#include <QApplication>

namespace {
TPiepFunktion GPiep = nullptr;
}

void Piep() {
    if (GPiep)
        GPiep();
    else
        QApplication::beep();
}

TPiepFunktion SetzePiepFunktion(TPiepFunktion AFunktion) {
    const TPiepFunktion Vorher = GPiep;
    GPiep = AFunktion;
    return Vorher;
}
