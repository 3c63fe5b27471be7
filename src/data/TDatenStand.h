#pragma once

#include "TDatumClass.h"

#include <QString>
#include <vector>

class TDaten;

// The edited calendar (the series with IdDatei 0) as it was when it was last loaded or
// saved, to tell whether it has changed since. It holds what TDaten::Ident compares of each
// series and shares the texts and date lists with the collection (copy-on-write), so that it
// copies no record and no text and takes some 56 bytes per series.
class TDatenStand {
public:
    TDatenStand() = default;
    explicit TDatenStand(const TDaten &ADaten);

    // Whether the edited calendar of ADaten is identical to the one kept: what
    // ADaten.Ident(copy of the collection then, false) says.
    bool Gleich(const TDaten &ADaten) const;

    // The number of series kept.
    int Count() const { return int(FSerien.size()); }

private:
    struct TSerie {
        TDatumListe Liste;
        TDateTime EndeDatum = 0;
        qint32 Id = 0;
        qint32 CounterStart = 0;
        // Places in FTexte.
        quint32 Kurztext = 0;
        quint32 Langtext = 0;
        quint32 Sounddatei = 0;
        TAnzeigenTyp AnzeigenTyp = atEinmalig;
        TTagTyp TagTyp = ttTermin;
        bool CounterS = false;
        bool SounddateiS = false;
    };

    // The series in the order TDaten::Ident pairs them: by Id, and within an Id in the order
    // of the collection.
    std::vector<TSerie> FSerien;
    // The texts of the series, each shared text once (place 0: the empty text).
    std::vector<QString> FTexte;
};
