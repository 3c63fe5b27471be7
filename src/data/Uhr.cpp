/*
 * Hands out one time for the whole program: a time held in GGesetzt wins over the system clock and
 * stands still until it is reset.
 */
#include "Uhr.h"

#include <QDateTime>
#include <cmath>
#include <optional>

namespace {
std::optional<TDateTime> GGesetzt;
}

TDateTime Jetzt() {
    if (GGesetzt)
        return *GGesetzt;
    const QDateTime N = QDateTime::currentDateTime();
    const QTime Z = N.time();
    return TagAusDatum(N.date()) + KodiereZeit(Z.hour(), Z.minute(), Z.second(), Z.msec());
}

TDateTime Heute() {
    return std::floor(Jetzt());
}

void SetzeUhr(TDateTime AJetzt) {
    GGesetzt = AJetzt;
}

void ZuruecksetzenUhr() {
    GGesetzt.reset();
}
