#include "Mondphasen.h"

#include <QDate>
#include <cmath>

namespace {

constexpr double Grad = 3.14159265358979323846 / 180.0;
// Julian date of day 0 (30 December 1899, 0:00).
constexpr double JdTagNull = 2415018.5;
// Mean length of the synodic month in days.
constexpr double SynodischerMonat = 29.530588861;

double Sin(double AGrad) {
    return std::sin(AGrad * Grad);
}

// The decimal year of a date value (for Delta T and the first guess of a lunation).
double DezimalJahr(TDateTime ATag) {
    const QDate D = DatumAusTag(std::floor(ATag));
    if (!D.isValid())
        return 2000.0 + (ATag - 36526.0) / 365.2425;
    return D.year() + (D.month() - 0.5) / 12.0;
}

// The instant of lunation AK in dynamical time, as a Julian ephemeris day.
double LunationJde(double AK, bool AVollmondS) {
    const double T = AK / 1236.85;
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    double Jde = 2451550.09766 + SynodischerMonat * AK + 0.00015437 * T2 - 0.000000150 * T3 +
                 0.00000000073 * T4;
    const double E = 1.0 - 0.002516 * T - 0.0000074 * T2;
    const double M = 2.5534 + 29.10535670 * AK - 0.0000014 * T2 - 0.00000011 * T3;
    const double Ms =
        201.5643 + 385.81693528 * AK + 0.0107582 * T2 + 0.00001238 * T3 - 0.000000058 * T4;
    const double F =
        160.7108 + 390.67050284 * AK - 0.0016118 * T2 - 0.00000227 * T3 + 0.000000011 * T4;
    const double Om = 124.7746 - 1.56375588 * AK + 0.0020672 * T2 + 0.00000215 * T3;

    // The periodic terms: the first seven differ slightly between new and full moon.
    if (AVollmondS) {
        Jde += -0.40614 * Sin(Ms) + 0.17302 * E * Sin(M) + 0.01614 * Sin(2 * Ms) +
               0.01043 * Sin(2 * F) + 0.00734 * E * Sin(Ms - M) - 0.00515 * E * Sin(Ms + M) +
               0.00209 * E * E * Sin(2 * M);
    } else {
        Jde += -0.40720 * Sin(Ms) + 0.17241 * E * Sin(M) + 0.01608 * Sin(2 * Ms) +
               0.01039 * Sin(2 * F) + 0.00739 * E * Sin(Ms - M) - 0.00514 * E * Sin(Ms + M) +
               0.00208 * E * E * Sin(2 * M);
    }
    Jde += -0.00111 * Sin(Ms - 2 * F) - 0.00057 * Sin(Ms + 2 * F) + 0.00056 * E * Sin(2 * Ms + M) -
           0.00042 * Sin(3 * Ms) + 0.00042 * E * Sin(M + 2 * F) + 0.00038 * E * Sin(M - 2 * F) -
           0.00024 * E * Sin(2 * Ms - M) - 0.00017 * Sin(Om) - 0.00007 * Sin(Ms + 2 * M) +
           0.00004 * Sin(2 * Ms - 2 * F) + 0.00004 * Sin(3 * M) + 0.00003 * Sin(Ms + M - 2 * F) +
           0.00003 * Sin(2 * Ms + 2 * F) - 0.00003 * Sin(Ms + M + 2 * F) +
           0.00003 * Sin(Ms - M + 2 * F) - 0.00002 * Sin(Ms - M - 2 * F) -
           0.00002 * Sin(3 * Ms + M) + 0.00002 * Sin(4 * Ms);

    // The planetary arguments, the same for every phase.
    const double A[14] = {299.77 + 0.107408 * AK - 0.009173 * T2,
                          251.88 + 0.016321 * AK,
                          251.83 + 26.651886 * AK,
                          349.42 + 36.412478 * AK,
                          84.66 + 18.206239 * AK,
                          141.74 + 53.303771 * AK,
                          207.14 + 2.453732 * AK,
                          154.84 + 7.306860 * AK,
                          34.52 + 27.261239 * AK,
                          207.19 + 0.121824 * AK,
                          291.34 + 1.844379 * AK,
                          161.72 + 24.198154 * AK,
                          239.56 + 25.513099 * AK,
                          331.55 + 3.592518 * AK};
    constexpr double Faktor[14] = {0.000325, 0.000165, 0.000164, 0.000126, 0.000110,
                                   0.000062, 0.000060, 0.000056, 0.000047, 0.000042,
                                   0.000040, 0.000037, 0.000035, 0.000023};
    for (int I = 0; I < 14; ++I)
        Jde += Faktor[I] * Sin(A[I]);
    return Jde;
}

// The first lunation number of the phase whose instant may lie at or after ATag: a little
// before the mean one, so that stepping forward finds the first one.
double ErsteLunation(TDateTime ATag, bool AVollmondS) {
    const double Versatz = AVollmondS ? 0.5 : 0.0;
    const double K = std::floor((ATag - (2451550.09766 - JdTagNull)) / SynodischerMonat) - 1.0;
    return K + Versatz;
}

} // namespace

double DeltaT(double Y) {
    // Espenak and Meeus: polynomial pieces by range of years (seconds).
    if (Y < 1860) {
        const double U = (Y - 1820) / 100;
        return -20 + 32 * U * U;
    }
    if (Y < 1900) {
        const double t = Y - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t -
               0.0004473624 * std::pow(t, 4) + std::pow(t, 5) / 233174;
    }
    if (Y < 1920) {
        const double t = Y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
               0.000197 * std::pow(t, 4);
    }
    if (Y < 1941) {
        const double t = Y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (Y < 1961) {
        const double t = Y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (Y < 1986) {
        const double t = Y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (Y < 2005) {
        const double t = Y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
               0.000651814 * std::pow(t, 4) + 0.00002373599 * std::pow(t, 5);
    }
    if (Y < 2050) {
        const double t = Y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    if (Y < 2150) {
        const double U = (Y - 1820) / 100;
        return -20 + 32 * U * U - 0.5628 * (2150 - Y);
    }
    const double U = (Y - 1820) / 100;
    return -20 + 32 * U * U;
}

TDateTime MondphaseZuLunation(double AK) {
    const bool VollmondS = std::fabs(AK - std::floor(AK) - 0.5) < 0.25;
    const TDateTime Td = LunationJde(AK, VollmondS) - JdTagNull;
    return Td - DeltaT(DezimalJahr(Td)) / 86400.0;
}

TDateTime NaechsteMondphase(TMondphase APhase, TDateTime AAb) {
    const bool VollmondS = APhase == TMondphase::Vollmond;
    double K = ErsteLunation(AAb, VollmondS);
    TDateTime Zeit = MondphaseZuLunation(K);
    // The guess lies one or two lunations early; the instants grow with K.
    for (int I = 0; I < 8 && Zeit < AAb; ++I) {
        K += 1.0;
        Zeit = MondphaseZuLunation(K);
    }
    return Zeit;
}

QList<TMondphasenZeit> MondphasenDerJahre(int AVonJahr, int ABisJahr) {
    QList<TMondphasenZeit> Liste;
    if (ABisJahr < AVonJahr)
        return Liste;
    const TDateTime Von = TagAusDatum(QDate(AVonJahr, 1, 1));
    const TDateTime Bis = TagAusDatum(QDate(ABisJahr, 12, 31)) + 1.0;
    Liste.reserve(int((Bis - Von) / SynodischerMonat * 2) + 4);
    // New moon K, full moon K + 0.5, new moon K + 1, ... in time order.
    for (double K = ErsteLunation(Von, false);; K += 0.5) {
        const TDateTime Zeit = MondphaseZuLunation(K);
        if (Zeit >= Bis)
            break;
        if (Zeit < Von)
            continue;
        const bool VollmondS = K != std::floor(K);
        Liste.append({VollmondS ? TMondphase::Vollmond : TMondphase::Neumond, Zeit});
    }
    return Liste;
}

TDateTime AufMinuteGerundet(TDateTime AZeit) {
    return std::floor(AZeit * 1440.0 + 0.5) / 1440.0;
}
