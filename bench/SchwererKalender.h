#pragma once

// The heavy calendar of the benchmarks: 20 daily series from 1.1.2000, 500 weekly series
// starting on days spread over 2020, 300 yearly series and 1,000 one-time entries, every
// series expanded up to KalMaxDatum (31.12.2100). About 2.9 million records, some 63 MB as
// a calendar file. The content is fixed (a seeded generator), so every run measures the
// same bytes.

#include "data/TDaten.h"

#include <QString>

struct TSchwererKalenderUmfang {
    int Taeglich = 20;
    int Woechentlich = 500;
    int Jaehrlich = 300;
    int Einmalig = 1000;
};

// Fills ADaten (cleared first) with the series of the heavy calendar.
void ErzeugeSchwerenKalender(TDaten &ADaten, const TSchwererKalenderUmfang &AUmfang = {});

// Number of records over all series.
qint64 AnzahlDatensaetze(const TDaten &ADaten);

// Generates the heavy calendar and saves it to AFilename. False when saving failed.
bool SchreibeSchwerenKalender(const QString &AFilename,
                              const TSchwererKalenderUmfang &AUmfang = {});
