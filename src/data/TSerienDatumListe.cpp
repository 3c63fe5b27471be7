#include "TSerienDatumListe.h"

#include <algorithm>
#include <limits>

void TDatumMuster::Abschliessen() {
    ErsterTag = Anzahl > 0 ? Satz(0).Datum.Tag() : 0;
    LetzterTag = Anzahl > 0 ? Satz(Anzahl - 1).Datum.Tag() : ErsterTag;
    const auto Loeschen = [](const TDatumClass &R) { return R.LoeschenS; };
    LoeschenS = std::any_of(Muster.cbegin(), Muster.cend(), Loeschen) ||
                std::any_of(Ausnahmen.cbegin(), Ausnahmen.cend(),
                            [](const TAusnahme &A) { return A.Satz.LoeschenS; });
    // The rule's later records are its first ones moved on, so they start later: of each
    // place of the first period the first record that is the rule's, and every exception.
    qint64 Frueh = std::numeric_limits<qint64>::max();
    const qsizetype K = Monate > 0 ? 1 : Muster.size();
    for (qsizetype j = 0; j < K; ++j) {
        qsizetype N = j;
        while (N < Anzahl && Ausnahme(N))
            N += K;
        if (N < Anzahl)
            Frueh = std::min<qint64>(Frueh, Regel(N).VonDatum.Tag());
    }
    for (const TAusnahme &A : Ausnahmen)
        Frueh = std::min<qint64>(Frueh, A.Satz.VonDatum.Tag());
    FruehesterVon = Frueh == std::numeric_limits<qint64>::max() ? 0 : qint32(Frueh);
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
