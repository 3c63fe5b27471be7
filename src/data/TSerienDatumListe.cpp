#include "TSerienDatumListe.h"

#include <algorithm>

void TDatumMuster::Abschliessen() {
    ErsterTag = Muster.isEmpty() ? 0 : Muster.first().Datum.Tag();
    LetzterTag = Anzahl > 0 ? Satz(Anzahl - 1).Datum.Tag() : ErsterTag;
    LoeschenS = std::any_of(Muster.cbegin(), Muster.cend(),
                            [](const TDatumClass &R) { return R.LoeschenS; });
}

void TDatumMuster::Anhaengen(TDatumListe &AListe) const {
    AListe.reserve(AListe.size() + Anzahl);
    FuerJeden([&AListe](const TDatumClass &R) { AListe.append(R); });
}

void TSerienDatumListe::AusbreitenJetzt() const {
    TDatumListe Ganz;
    Ganz.reserve(size());
    Ganz.append(FListe);
    FMuster->Anhaengen(Ganz);
    FListe = std::move(Ganz);
    FMuster.reset();
    TDatumMuster::AusbreitenZaehler().fetch_add(1, std::memory_order_relaxed);
}
