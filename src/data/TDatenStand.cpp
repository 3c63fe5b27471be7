#include "TDatenStand.h"

#include "TDaten.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The edited calendar's series of a collection in the order of their Ids; series of one Id
// keep the order of the collection (as TDaten::Ident pairs them).
std::vector<const TDatenClass *> EigeneNachId(const TDaten &ADaten) {
    std::vector<const TDatenClass *> L;
    L.reserve(size_t(ADaten.Count()));
    for (int i = 0; i < ADaten.Count(); ++i) {
        if (ADaten[i]->IdDatei == 0)
            L.push_back(ADaten[i]);
    }
    std::stable_sort(L.begin(), L.end(),
                     [](const TDatenClass *X, const TDatenClass *Y) { return X->Id < Y->Id; });
    return L;
}

} // namespace

TDatenStand::TDatenStand(const TDaten &ADaten) {
    const std::vector<const TDatenClass *> Serien = EigeneNachId(ADaten);
    FSerien.reserve(Serien.size());
    FTexte.emplace_back();
    // A text shared by many series (the same characters in memory) is kept once: the last
    // place given to a text is remembered by the address of its characters. Texts that are
    // equal but not shared simply take a place each.
    struct TZuletzt {
        const QChar *Daten = nullptr;
        qsizetype Laenge = 0;
        quint32 Platz = 0;
    };
    std::array<TZuletzt, 1024> Zuletzt{};
    const auto Platz = [this, &Zuletzt](const QString &AText) -> quint32 {
        if (AText.isEmpty())
            return 0;
        const QChar *Daten = AText.constData();
        TZuletzt &Z = Zuletzt[(std::uintptr_t(Daten) >> 4) % Zuletzt.size()];
        // The remembered characters are held by FTexte, so equal addresses mean the same text.
        if (Z.Daten == Daten && Z.Laenge == AText.size())
            return Z.Platz;
        FTexte.push_back(AText);
        Z = {Daten, AText.size(), quint32(FTexte.size() - 1)};
        return Z.Platz;
    };
    for (const TDatenClass *S : Serien) {
        TSerie E;
        E.Liste = S->DatumListe;
        E.EndeDatum = S->EndeDatum;
        E.Id = S->Id;
        E.CounterStart = S->CounterStart;
        E.Kurztext = Platz(S->Kurztext);
        E.Langtext = Platz(S->Langtext);
        E.Sounddatei = Platz(S->Sounddatei);
        E.AnzeigenTyp = S->AnzeigenTyp;
        E.TagTyp = S->TagTyp;
        E.CounterS = S->CounterS;
        E.SounddateiS = S->SounddateiS;
        FSerien.push_back(std::move(E));
    }
}

bool TDatenStand::Gleich(const TDaten &ADaten) const {
    const std::vector<const TDatenClass *> Serien = EigeneNachId(ADaten);
    if (Serien.size() != FSerien.size())
        return false;
    for (size_t i = 0; i < Serien.size(); ++i) {
        const TDatenClass &S = *Serien[i];
        const TSerie &E = FSerien[i];
        // The fields TInfosClass::IdentInfos compares (IdDatei is 0 on both sides).
        if (S.Id != E.Id || S.AnzeigenTyp != E.AnzeigenTyp || S.TagTyp != E.TagTyp ||
            S.CounterS != E.CounterS || S.CounterStart != E.CounterStart ||
            S.EndeDatum != E.EndeDatum || S.SounddateiS != E.SounddateiS ||
            S.Kurztext != FTexte[E.Kurztext] || S.Langtext != FTexte[E.Langtext] ||
            S.Sounddatei != FTexte[E.Sounddatei])
            return false;
        // And the records, as TDatenClass::IdentDatumListe compares them.
        if (S.DatumListe.size() != E.Liste.size())
            return false;
        if (S.DatumListe.constData() != E.Liste.constData() &&
            !std::equal(S.DatumListe.cbegin(), S.DatumListe.cend(), E.Liste.cbegin(),
                        TDatenClass::IdentDatumClassMitDatumClass))
            return false;
    }
    return true;
}
