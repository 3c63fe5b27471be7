#pragma once

// What the generators of the benchmark calendars put together alike. Neither draws random
// numbers, so the generators' sequences (and files) stay as they are.

#include "data/TDaten.h"

#include <QString>

// A series of the edited calendar that runs to the end of the calendar range.
inline TDatenClass BenchSerie(TAnzeigenTyp AAnzeigenTyp, int AId, const QString &AKurztext,
                              const QString &ALangtext) {
    TDatenClass S;
    S.AnzeigenTyp = AAnzeigenTyp;
    S.Id = AId;
    S.EndeDatum = KalMaxDatum;
    S.Kurztext = AKurztext;
    S.Langtext = ALangtext;
    return S;
}

// A record of one day.
inline TDatumClass EintagesSatz(int ATag, TDateTime AVonZeit, bool AGanzerTagS,
                                bool ALoeschenS = false) {
    TDatumClass R;
    R.Datum = R.VonDatum = R.BisDatum = ATag;
    R.VonZeit = AVonZeit;
    R.GanzerTagS = AGanzerTagS;
    R.LoeschenS = ALoeschenS;
    return R;
}
