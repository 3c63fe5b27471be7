#pragma once

#include "TDatumClass.h"
#include "TSerienDatumListe.h"

#include <QString>
#include <vector>

class TDaten;

// The edited calendar (the series with IdDatei 0) as it was when it was last loaded or
// saved, to tell whether it has changed since. It holds exactly what TDaten::Ident compares
// of each series, written compactly one series after the other (see TDatenStand.cpp): the
// texts are kept once each and shared with the collection, a list of one record is kept as
// that record, a longer list shares its array with the collection (copy-on-write). No record
// and no text is copied, and a series of one record takes some 30 bytes.
class TDatenStand {
public:
    TDatenStand() = default;
    explicit TDatenStand(const TDaten &ADaten);

    // Whether the edited calendar of ADaten is identical to the one kept: what
    // ADaten.Ident(copy of the collection then, false) says.
    bool Gleich(const TDaten &ADaten) const;

    // The number of series kept.
    int Count() const { return FAnzahl; }

private:
    // The series in the order TDaten::Ident pairs them (by Id, and within an Id in the order
    // of the collection), each as a short run of bytes.
    std::vector<quint8> FBytes;
    int FAnzahl = 0;
    // The lists of more than one record.
    std::vector<TSerienDatumListe> FListen;
    // The texts of the series, each shared text once (place 0: the empty text).
    std::vector<QString> FTexte;
};
