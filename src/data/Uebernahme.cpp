// What every import into the edited calendar shares.

#include "Uebernahme.h"

#include "TDaten.h"

#include <algorithm>

TUebernahme::TSchluessel TUebernahme::Schluessel(const TInfosClass &S) {
    return TSchluessel(int(S.AnzeigenTyp), int(S.TagTyp), S.Kurztext, S.Langtext);
}

// Count and first day stand in for the whole date list, so equal fingerprints do not prove equal
// dates. An empty list gives 0.0, as it has no first record to read.
TUebernahme::TFinger TUebernahme::Finger(const TDatenClass &S) {
    return TFinger(Schluessel(S), double(S.EndeDatum), S.DatumListe.size(),
                   S.DatumListe.isEmpty() ? 0.0 : double(S.DatumListe.first().Datum));
}

TUebernahme::TUebernahme(TDaten &ADaten) : FDaten(ADaten) {
    for (int i = 0; i < ADaten.Count(); ++i) {
        TDatenClass *D = ADaten[i];
        // Series with another IdDatei are never matched, and their ids do not count as taken in
        // NeueSerie.
        if (D->IdDatei != 0)
            continue;
        FIndex[Schluessel(*D)].push_back(D);
        FVorhanden.emplace(Finger(*D), D);
        FIds.insert(D->Id);
    }
}

std::vector<TDatenClass *> TUebernahme::Vorhandene(const TDatenClass &ASerie) const {
    std::vector<TDatenClass *> L;
    const auto [Von, Bis] = FVorhanden.equal_range(Finger(ASerie));
    for (auto It = Von; It != Bis; ++It)
        L.push_back(It->second);
    return L;
}

// The result is the live index entry: NeueSerie appends to it when the key is the same, so don't
// loop over it while adding.
const std::vector<TDatenClass *> &TUebernahme::Gleiche(const TInfosClass &ASerie) const {
    static const std::vector<TDatenClass *> Keine;
    const auto It = FIndex.find(Schluessel(ASerie));
    return It != FIndex.end() ? It->second : Keine;
}

// The new series goes into FIndex but not FVorhanden, so Vorhandene still finds only what the
// constructor saw.
TDatenClass *TUebernahme::NeueSerie(const TDatenClass &AQuelle) {
    // Ids are only added, so the smallest unused one never lies below the last one given.
    while (FIds.contains(FFreieId))
        ++FFreieId;
    TDatenClass Neu(AQuelle);
    Neu.Id = FFreieId;
    Neu.IdDatei = 0;
    FIds.insert(FFreieId);
    FDaten.Add(Neu);
    TDatenClass *D = FDaten[FDaten.Count() - 1];
    FIndex[Schluessel(*D)].push_back(D);
    return D;
}

void TageEinfuegen(TDatenClass &AZiel, const TDatumListe &ANeue) {
    // With 3 new records, 49 existing ones take this path (48 < 49), while 48 are rebuilt below.
    if (ANeue.size() * 16 < AZiel.DatumListe.size()) {
        // a few days into a long list: in place
        for (const TDatumClass &R : ANeue)
            AZiel.InsertDatumClass(R);
        return;
    }
    std::vector<TDatumClass> W(AZiel.DatumListe.cbegin(), AZiel.DatumListe.cend());
    W.reserve(W.size() + size_t(ANeue.size()));
    const auto Frueher = [](const TDatumClass &A, const TDatumClass &B) {
        return A.Datum < B.Datum;
    };
    // Checked once, since each insertion below keeps a sorted list sorted.
    const bool SortiertS = std::is_sorted(W.cbegin(), W.cend(), Frueher);
    for (const TDatumClass &R : ANeue) {
        auto Pos = W.begin();
        // In days 5, 7, 7, 9 a new 7 lands behind both others, but a new 5 goes before the old
        // one.
        if (!W.empty() && R.Datum > W.front().Datum) {
            if (SortiertS)
                Pos = std::upper_bound(W.begin(), W.end(), R, Frueher);
            else
                Pos = std::find_if(W.begin(), W.end(),
                                   [&R](const TDatumClass &A) { return A.Datum > R.Datum; });
        }
        W.insert(Pos, R);
    }
    AZiel.Assign(TDatumListe(W.cbegin(), W.cend()));
}
