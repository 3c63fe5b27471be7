// The day list: one line per day and per shown occurrence of a period.

#include "DatumHelfer.h"
#include "EintragText.h"
#include "TDaten.h"
#include "Uhr.h"

#include <algorithm>

namespace {

// What the build needs of one series, worked out once per build.
struct TSerienStand {
    TDatenClass *S = nullptr;
    TDateTime Min = 0;
    TDateTime Max = 0;
    bool Sortiert = true;
    // In a sorted list: the first record not yet passed.
    qsizetype Zeiger = 0;
};

bool ArtAn(TTagTyp ATyp, bool ABelegtS, bool AFeiertagS, bool AUrlaubS) {
    switch (ATyp) {
    case ttTermin:
        return ABelegtS;
    case ttFeiertag:
        return AFeiertagS;
    case ttUrlaub:
        return AUrlaubS;
    }
    return false;
}

} // namespace

QString TDaten::Text(int AListeNr, int ADatumNr) const {
    if (AListeNr < 0 || AListeNr >= Count())
        return QString();
    return EintragText(Liste[size_t(AListeNr)].get(), ADatumNr);
}

TTagesListe TDaten::Items(const TVonBisClass &AVonBis, bool AUnbelegtS, bool ABelegtS,
                          bool AFeiertagS, bool AUrlaubS, bool AKwocheS, bool AFreiS) const {
    if (AFreiS)
        AUnbelegtS = ABelegtS = AFeiertagS = AUrlaubS = true;
    const int Von = GanzerTag(AVonBis.Von);
    const int Bis = GanzerTag(AVonBis.Bis);
    const int HeuteTag = GanzerTag(Heute());
    TTagesListe Zeilen;

    // Only the series that can show something in the period take part, in collection order.
    std::vector<TSerienStand> Serien;
    for (const auto &S : Liste) {
        if (!ArtAn(S->TagTyp, ABelegtS, AFeiertagS, AUrlaubS) || S->Count() == 0)
            continue;
        TSerienStand St;
        St.S = S.get();
        St.Min = S->MinDatum();
        St.Max = S->MaxDatum();
        if (St.Max < Von || St.Min > Bis || St.Min > St.Max)
            continue;
        const TDatumListe &L = S->DatumListe;
        St.Sortiert =
            std::is_sorted(L.cbegin(), L.cend(), [](const TDatumClass &A, const TDatumClass &B) {
                return A.Datum < B.Datum;
            });
        if (St.Sortiert) {
            // The first record of the period's first day, found by binary search.
            St.Zeiger =
                std::lower_bound(L.cbegin(), L.cend(), double(Von),
                                 [](const TDatumClass &R, double T) { return R.Datum < T; }) -
                L.cbegin();
        }
        Serien.push_back(St);
    }

    auto Anhaengen = [&Zeilen, AFreiS](TDatenClass *S, qsizetype Nr, int Tag) {
        if (!AFreiS && !Zeilen.isEmpty() && !Zeilen.last().Tag && Zeilen.last().Datum == Tag)
            Zeilen.removeLast();
        Zeilen.append(TTagesZeile{EintragText(S, int(Nr)), TTagClass(int(Nr), S), double(Tag)});
    };

    for (int i = Von; i <= Bis; ++i) {
        if (i == HeuteTag || AUnbelegtS) {
            QString Text = EintragText(nullptr, i);
            if (i == HeuteTag)
                Text += QStringLiteral(": Heute");
            Zeilen.append(TTagesZeile{Text, std::nullopt, double(i)});
        }
        for (TSerienStand &St : Serien) {
            if (St.Min > i || i > St.Max)
                continue;
            const TDatumListe &L = St.S->DatumListe;
            if (St.Sortiert) {
                while (St.Zeiger < L.size() && L[St.Zeiger].Datum < i)
                    ++St.Zeiger;
                while (St.Zeiger < L.size() && L[St.Zeiger].Datum == i) {
                    Anhaengen(St.S, St.Zeiger, i);
                    ++St.Zeiger;
                }
            } else {
                // Records in list order up to the first one after the day.
                for (qsizetype n = 0; n < L.size() && !(L[n].Datum > i); ++n) {
                    if (L[n].Datum == i)
                        Anhaengen(St.S, n, i);
                }
            }
        }
    }

    if (AFreiS) {
        // Free days: a day keeps its line only without an active occurrence; holiday lines
        // stay, appointment and vacation lines go.
        qsizetype TagZeile = -1;
        TDateTime TagDatum = 0;
        for (qsizetype n = 0; n < Zeilen.size();) {
            const TTagesZeile &Z = Zeilen[n];
            if (!Z.Tag) {
                TagDatum = Z.Datum;
                TagZeile = n;
                ++n;
                continue;
            }
            const TDatenClass *S = Z.Tag->DatenClass;
            const TDatumClass &R = (*S)[Z.Tag->DatumNr];
            if (R.Datum == TagDatum && R.AktivTyp == avAktiv && TagZeile >= 0) {
                Zeilen.removeAt(TagZeile);
                TagZeile = -1;
                --n;
            }
            if (S->TagTyp == ttTermin || S->TagTyp == ttUrlaub)
                Zeilen.removeAt(n);
            else
                ++n;
        }
    }

    if (AKwocheS) {
        int VorigeWoche = -1;
        for (qsizetype n = 0; n < Zeilen.size(); ++n) {
            const int Woche = WochenNr(Zeilen[n].Datum);
            QString Spalte;
            if (n == 0 || Woche != VorigeWoche)
                Spalte = QString(QLatin1Char('W') + QString::number(Woche)).leftJustified(3, u' ') +
                         QLatin1Char(' ');
            else
                Spalte = QStringLiteral("    ");
            Zeilen[n].Text.prepend(Spalte);
            VorigeWoche = Woche;
        }
    }
    return Zeilen;
}
