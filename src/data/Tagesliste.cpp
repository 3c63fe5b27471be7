// The day list: one line per day and per shown occurrence of a period.

#include "DatumHelfer.h"
#include "EintragText.h"
#include "TDaten.h"
#include "Uhr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One occurrence line to be: the day, the series (its place among those taking part) and
// the record.
struct TTreffer {
    int Tag;
    int Serie;
    qsizetype Nr;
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

const TDaten::TSerienFakten &TDaten::Fakt(size_t ANr) const {
    TDatenClass *Zeiger = Liste[ANr].get();
    const TDatenClass &S = *Zeiger;
    TSerienFakten &F = FFakten[ANr];
    // A NaN end date never equals itself: such a series is looked at every time.
    if (F.Serie == Zeiger && F.Liste.constData() == S.DatumListe.constData() &&
        F.Liste.size() == S.DatumListe.size() && F.Ende == S.EndeDatum && F.Typ == S.TagTyp)
        return F;
    F.Serie = Zeiger;
    F.Liste = S.DatumListe;
    F.Ende = S.EndeDatum;
    F.Typ = S.TagTyp;
    F.Min = qint32(S.MinDatum());
    F.Max = qint32(S.MaxDatum());
    F.Sortiert = S.Sortiert();
    return F;
}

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
    // Today is read once for the whole list.
    const TDateTime HeuteWert = Heute();
    const int HeuteTag = GanzerTag(HeuteWert);
    TTagesListe Zeilen;

    // The occurrences of the period, series by series in collection order: a series shows
    // a record when its day lies in the period and between MinDatum and MaxDatum.
    std::vector<TDatenClass *> Serien;
    std::vector<TTreffer> Treffer;
    // The facts of every series side by side: of a series that has no records in the period
    // only the few fields that tell whether its facts still hold are read.
    FaktenAnpassen();
    const size_t SerienAnzahl = Liste.size();
    // The series objects lie spread over the heap: the ones some places ahead are fetched
    // while this one is looked at.
    constexpr size_t Voraus = 16;
    for (size_t i = 0; i < SerienAnzahl; ++i) {
        if (i + Voraus < SerienAnzahl) {
            const TDatenClass *P = Liste[i + Voraus].get();
            __builtin_prefetch(&P->TagTyp);
            __builtin_prefetch(reinterpret_cast<const char *>(&P->DatumListe + 1) - 1);
        }
        const TSerienFakten &F = Fakt(i);
        if (!ArtAn(F.Typ, ABelegtS, AFeiertagS, AUrlaubS) || F.Liste.isEmpty())
            continue;
        const TDatumListe &L = F.Liste; // the series' own list (the same array)
        const TDateTime Min = std::max(TDateTime(F.Min), TDateTime(Von));
        if (Min > Bis)
            continue;
        const TDateTime Max = std::min(TDateTime(F.Max), TDateTime(Bis));
        if (Max < Min)
            continue;
        const int Erster = int(std::ceil(Min));
        const int Letzter = int(std::floor(Max));
        if (Letzter < Erster)
            continue;
        const int Nr = int(Serien.size());
        bool Etwas = false;
        if (F.Sortiert) {
            // In date order: the records from the first one on the first day, found by
            // binary search, up to the last day.
            auto Es =
                std::lower_bound(L.cbegin(), L.cend(), Erster, [](const TDatumClass &R, int ATag) {
                    return R.Datum.Tag() < ATag;
                });
            for (; Es != L.cend() && Es->Datum.Tag() <= Letzter; ++Es) {
                Treffer.push_back({Es->Datum.Tag(), Nr, Es - L.cbegin()});
                Etwas = true;
            }
        } else {
            // Not in date order: for each day the records in list order up to the first one
            // after the day.
            for (int i = Erster; i <= Letzter; ++i) {
                for (qsizetype n = 0; n < L.size() && L[n].Datum.Tag() <= i; ++n) {
                    if (L[n].Datum.Tag() == i) {
                        Treffer.push_back({i, Nr, n});
                        Etwas = true;
                    }
                }
            }
        }
        if (Etwas)
            Serien.push_back(F.Serie);
    }
    // By day; within a day in collection order and record order (the order found).
    std::stable_sort(Treffer.begin(), Treffer.end(),
                     [](const TTreffer &A, const TTreffer &B) { return A.Tag < B.Tag; });

    Zeilen.reserve(qsizetype(Treffer.size()) +
                   (AUnbelegtS ? std::clamp<qint64>(qint64(Bis) - Von + 1, 0, 400) : 1));
    size_t t = 0;
    for (int i = Von; i <= Bis; ++i) {
        if (i == HeuteTag || AUnbelegtS) {
            QString Text = EintragText(nullptr, i);
            if (i == HeuteTag)
                Text += QStringLiteral(": Heute");
            Zeilen.append(TTagesZeile{Text, std::nullopt, double(i)});
        }
        for (; t < Treffer.size() && Treffer[t].Tag == i; ++t) {
            TDatenClass *S = Serien[size_t(Treffer[t].Serie)];
            const int Nr = int(Treffer[t].Nr);
            if (!AFreiS && !Zeilen.isEmpty() && !Zeilen.last().Tag && Zeilen.last().Datum == i)
                Zeilen.removeLast();
            Zeilen.append(TTagesZeile{EintragText(S, Nr, HeuteWert), TTagClass(Nr, S), double(i)});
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
        // The lines are in order of days: the week number is worked out once per day.
        TDateTime WochenTag = 0;
        int Woche = -1;
        for (qsizetype n = 0; n < Zeilen.size(); ++n) {
            if (n == 0 || Zeilen[n].Datum != WochenTag) {
                WochenTag = Zeilen[n].Datum;
                Woche = WochenNr(WochenTag);
            }
            QString &Text = Zeilen[n].Text;
            if (n == 0 || Woche != VorigeWoche)
                Text = QString(QLatin1Char('W') + QString::number(Woche)).leftJustified(3, u' ') +
                       QLatin1Char(' ') + Text;
            else
                Text = QLatin1String("    ") + Text;
            VorigeWoche = Woche;
        }
    }
    return Zeilen;
}
