// The day list: one line per day and per shown occurrence of a period.

#include "DatumHelfer.h"
#include "EintragText.h"
#include "TDaten.h"
#include "TagesZeilen.h"
#include "Uhr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The working lists of a build, kept from one build to the next.
struct TBauListen {
    std::vector<TTagesZeilen::TKopf> Treffer;
    std::vector<TTagesZeilen::TKopf> NachTagen;
    std::vector<quint32> Nummern;
    std::vector<quint32> Anfang;
    std::vector<char> Weg;
};

TBauListen &BauListen() {
    thread_local TBauListen B;
    return B;
}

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
    const TSerienDatumListe &D = S.DatumListe;
    TSerienFakten &F = FFakten[ANr];
    // A NaN end date never equals itself: such a series is looked at every time.
    if (F.Serie == Zeiger && D.Teilt(F.Liste, F.Muster) && F.Ende == S.EndeDatum &&
        F.Typ == S.TagTyp)
        return F;
    const bool VorherS = F.Serie != nullptr;
    const qint32 VorherFrueh = F.Frueh;
    const qint32 VorherSpaet = F.Spaet;
    F.Serie = Zeiger;
    F.Ende = S.EndeDatum;
    F.Typ = S.TagTyp;
    F.Min = qint32(S.MinDatum());
    F.Max = qint32(S.MaxDatum());
    F.Sortiert = S.Sortiert();
    // The records and the rule after them, as they are.
    F.Liste = D.Vorn();
    F.Muster = D.MusterZeiger();
    const TDatumListe &L = D.Vorn();
    const TDatumMuster *M = D.Muster();
    if (D.isEmpty()) {
        F.Frueh = 1;
        F.Spaet = 0;
    } else if (F.Sortiert) {
        F.Frueh = D.first().Datum.Tag();
        F.Spaet = M ? M->LetzterTag : L.last().Datum.Tag();
    } else {
        qint32 Frueh = M ? M->ErsterTag : std::numeric_limits<qint32>::max();
        qint32 Spaet = M ? M->LetzterTag : std::numeric_limits<qint32>::min();
        if (!L.isEmpty()) {
            const auto [Von, Bis] = std::minmax_element(
                L.cbegin(), L.cend(), [](const TDatumClass &A, const TDatumClass &B) {
                    return A.Datum.Tag() < B.Datum.Tag();
                });
            Frueh = std::min(Frueh, Von->Datum.Tag());
            Spaet = std::max(Spaet, Bis->Datum.Tag());
        }
        F.Frueh = Frueh;
        F.Spaet = Spaet;
    }
    // The index files this series by the days it had: when they moved, it must be built again.
    if (VorherS && ANr < FIndex.Anzahl && (F.Frueh != VorherFrueh || F.Spaet != VorherSpaet))
        FIndexVerschobenS = true;
    return F;
}

size_t TDaten::IndexBauen() const {
    const quint64 Stand = TSerienAenderungen::Stand();
    FaktenAnpassen();
    FIndex.Gueltig = false;
    FIndex.Anzahl = 0;
    FIndex.Kurz.clear();
    FIndex.Lang.clear();
    const size_t Anzahl = Liste.size();
    constexpr size_t Voraus = 16;
    for (size_t i = 0; i < Anzahl; ++i) {
        if (i + Voraus < Anzahl) {
            const TDatenClass *P = Liste[i + Voraus].get();
            __builtin_prefetch(&P->TagTyp);
            __builtin_prefetch(reinterpret_cast<const char *>(&P->DatumListe + 1) - 1);
        }
        const TSerienFakten &F = Fakt(i);
        if (F.Frueh > F.Spaet)
            continue; // no records
        const TSerienTag E{F.Frueh, F.Spaet, quint32(i)};
        if (qint64(F.Spaet) - F.Frueh > KurzeSpanne)
            FIndex.Lang.push_back(E);
        else
            FIndex.Kurz.push_back(E);
    }
    std::stable_sort(FIndex.Kurz.begin(), FIndex.Kurz.end(),
                     [](const TSerienTag &A, const TSerienTag &B) { return A.Frueh < B.Frueh; });
    FIndex.Stand = Stand;
    FIndex.Anzahl = Anzahl;
    FIndex.Gueltig = true;
    FIndexVerschobenS = false;
    return Anzahl;
}

size_t TDaten::IndexPruefen() const {
    const quint64 Stand = TSerienAenderungen::Stand();
    FaktenAnpassen();
    const size_t Anzahl = Liste.size();
    if (!FIndex.Gueltig || FIndex.Anzahl > Anzahl || FIndexVerschobenS ||
        Anzahl - FIndex.Anzahl > FIndex.Anzahl / 8 + 256)
        return IndexBauen();
    if (FIndex.Stand == Stand)
        return 0;
    // Some list changed somewhere since: every filed series is looked at once (its facts are
    // worked out again only when it changed).
    constexpr size_t Voraus = 16;
    for (size_t i = 0; i < FIndex.Anzahl; ++i) {
        if (i + Voraus < FIndex.Anzahl) {
            const TDatenClass *P = Liste[i + Voraus].get();
            __builtin_prefetch(&P->TagTyp);
            __builtin_prefetch(reinterpret_cast<const char *>(&P->DatumListe + 1) - 1);
        }
        Fakt(i);
    }
    if (FIndexVerschobenS)
        return FIndex.Anzahl + IndexBauen();
    FIndex.Stand = Stand;
    return FIndex.Anzahl;
}

void TDaten::Kandidaten(int AVon, int ABis, std::vector<quint32> &AKandidaten) const {
    AKandidaten.clear();
    const size_t Geprueft = IndexPruefen();
    FGeprueft = Geprueft;
    if (ABis < AVon)
        return;
    // Filed by the earliest day: a series that reaches into the period starts at most
    // KurzeSpanne days before it.
    const qint64 Ab = qint64(AVon) - KurzeSpanne;
    auto Es =
        std::lower_bound(FIndex.Kurz.cbegin(), FIndex.Kurz.cend(), Ab,
                         [](const TSerienTag &E, qint64 ATag) { return qint64(E.Frueh) < ATag; });
    std::vector<quint32> &Kurz = FKandidatenKurz;
    Kurz.clear();
    for (; Es != FIndex.Kurz.cend() && Es->Frueh <= ABis; ++Es) {
        if (Es->Spaet >= AVon)
            Kurz.push_back(Es->Nr);
    }
    std::sort(Kurz.begin(), Kurz.end());
    // The long ones are in collection order already.
    auto K = Kurz.cbegin();
    for (const TSerienTag &E : FIndex.Lang) {
        if (E.Frueh > ABis || E.Spaet < AVon)
            continue;
        for (; K != Kurz.cend() && *K < E.Nr; ++K)
            AKandidaten.push_back(*K);
        AKandidaten.push_back(E.Nr);
    }
    AKandidaten.insert(AKandidaten.end(), K, Kurz.cend());
    // Series added since the index was built: each is looked at.
    for (size_t i = FIndex.Anzahl; i < Liste.size(); ++i)
        AKandidaten.push_back(quint32(i));
    FGeprueft = Geprueft + AKandidaten.size();
}

QString TDaten::Text(int AListeNr, int ADatumNr) const {
    if (AListeNr < 0 || AListeNr >= Count())
        return QString();
    return EintragText(Liste[size_t(AListeNr)].get(), ADatumNr);
}

TTagesListe TDaten::Items(const TVonBisClass &AVonBis, bool AUnbelegtS, bool ABelegtS,
                          bool AFeiertagS, bool AUrlaubS, bool AKwocheS, bool AFreiS) const {
    TTagesZeilen Zeilen;
    Items(AVonBis, AUnbelegtS, ABelegtS, AFeiertagS, AUrlaubS, AKwocheS, AFreiS, Zeilen);
    return Zeilen.Liste();
}

void TDaten::Items(const TVonBisClass &AVonBis, bool AUnbelegtS, bool ABelegtS, bool AFeiertagS,
                   bool AUrlaubS, bool AKwocheS, bool AFreiS, TTagesZeilen &AZeilen) const {
    AZeilen.Leeren();
    if (AFreiS)
        AUnbelegtS = ABelegtS = AFeiertagS = AUrlaubS = true;
    const int Von = GanzerTag(AVonBis.Von);
    const int Bis = GanzerTag(AVonBis.Bis);
    // Today is read once for the whole list.
    const TDateTime HeuteWert = Heute();
    const int HeuteTag = GanzerTag(HeuteWert);
    // The working lists of the last build of this thread keep their memory.
    TBauListen &B = BauListen();
    // Four blanks: the week column of a line that does not start a week.
    const QLatin1String Spalte("    ");
    const qsizetype SpalteBreite = AKwocheS ? Spalte.size() : 0;
    QString &Puffer = AZeilen.Puffer();

    // The occurrences of the period, series by series in collection order: a series shows
    // a record when its day lies in the period and between MinDatum and MaxDatum. The text
    // of each line is written right away, while its series is at hand; the lines are put in
    // order of days afterwards, their texts stay where they were written.
    std::vector<TTagesZeilen::TKopf> &Treffer = B.Treffer;
    Treffer.clear();
    const auto Treffen = [&](TDatenClass *S, int ATag, qsizetype ANr) {
        // The room asked for is more than the line's text reserves for itself, so that it
        // never reallocates the buffer to the exact size.
        AZeilen.Platz(SpalteBreite + 96 + S->Kurztext.size());
        const qsizetype Anfang = Puffer.size();
        if (AKwocheS)
            Puffer += Spalte;
        EintragTextAnhaengen(Puffer, S, int(ANr), HeuteWert);
        Treffer.push_back({Anfang, S, qint32(Puffer.size() - Anfang), qint32(ANr), ATag});
    };
    // Only the series that have records in the period, in collection order; of those only
    // the few fields that tell whether their facts still hold are read.
    std::vector<quint32> &Nummern = B.Nummern;
    Kandidaten(Von, Bis, Nummern);
    const size_t SerienAnzahl = Nummern.size();
    // The series objects lie spread over the heap: the ones some places ahead are fetched
    // while this one is looked at.
    constexpr size_t Voraus = 16;
    for (size_t k = 0; k < SerienAnzahl; ++k) {
        if (k + Voraus < SerienAnzahl) {
            const TDatenClass *P = Liste[Nummern[k + Voraus]].get();
            __builtin_prefetch(&P->TagTyp);
            __builtin_prefetch(reinterpret_cast<const char *>(&P->DatumListe + 1) - 1);
            // The front of the object too: a line's text needs the short text and the
            // interval.
            __builtin_prefetch(&P->Kurztext);
        }
        if (k + Voraus / 2 < SerienAnzahl) {
            // By now the object has come: the characters of its short text and its records.
            const TDatenClass *P = Liste[Nummern[k + Voraus / 2]].get();
            __builtin_prefetch(P->Kurztext.constData());
            __builtin_prefetch(P->DatumListe.Vorn().constData());
        }
        const TSerienFakten &F = Fakt(Nummern[k]);
        if (!ArtAn(F.Typ, ABelegtS, AFeiertagS, AUrlaubS) || (F.Liste.isEmpty() && !F.Muster))
            continue;
        const TDatumListe &L = F.Liste;          // the series' own records (the same array)
        const TDatumMuster *M = F.Muster.data(); // and the rule after them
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
        if (F.Sortiert) {
            // In date order: the records from the first one on the first day, found by
            // binary search, up to the last day.
            auto Es =
                std::lower_bound(L.cbegin(), L.cend(), Erster, [](const TDatumClass &R, int ATag) {
                    return R.Datum.Tag() < ATag;
                });
            for (; Es != L.cend() && Es->Datum.Tag() <= Letzter; ++Es)
                Treffen(F.Serie, Es->Datum.Tag(), Es - L.cbegin());
            // The rule's records of the days, at their places behind the records.
            if (M && Es == L.cend()) {
                for (qsizetype n = M->ErsterAb(Erster); n < M->Anzahl; ++n) {
                    const qint32 Tag = M->Satz(n).Datum.Tag();
                    if (Tag > Letzter)
                        break;
                    Treffen(F.Serie, Tag, L.size() + n);
                }
            }
        } else if (M) {
            // Not in date order with a rule (the reader keeps rules only for lists in order):
            // record by record.
            const qsizetype Alle = L.size() + M->Anzahl;
            const auto TagVon = [&](qsizetype n) {
                return n < L.size() ? L[n].Datum.Tag() : M->Satz(n - L.size()).Datum.Tag();
            };
            for (int i = Erster; i <= Letzter; ++i) {
                for (qsizetype n = 0; n < Alle && TagVon(n) <= i; ++n) {
                    if (TagVon(n) == i)
                        Treffen(F.Serie, i, n);
                }
            }
        } else {
            // Not in date order: for each day the records in list order up to the first one
            // after the day.
            for (int i = Erster; i <= Letzter; ++i) {
                for (qsizetype n = 0; n < L.size() && L[n].Datum.Tag() <= i; ++n) {
                    if (L[n].Datum.Tag() == i)
                        Treffen(F.Serie, i, n);
                }
            }
        }
    }
    // By day; within a day in collection order and record order (the order found). The days
    // of the period are known, so the lines are distributed among them in one pass.
    const qint64 Tage = qint64(Bis) - Von + 1;
    if (!Treffer.empty() && Tage <= qint64(4 * Treffer.size()) + 1024) {
        std::vector<quint32> &Anfang = B.Anfang;
        Anfang.assign(size_t(Tage) + 1, 0);
        for (const TTagesZeilen::TKopf &E : Treffer)
            ++Anfang[size_t(E.Tag - Von) + 1];
        for (size_t d = 1; d < Anfang.size(); ++d)
            Anfang[d] += Anfang[d - 1];
        std::vector<TTagesZeilen::TKopf> &NachTagen = B.NachTagen;
        NachTagen.resize(Treffer.size());
        for (const TTagesZeilen::TKopf &E : Treffer)
            NachTagen[Anfang[size_t(E.Tag - Von)]++] = E;
        Treffer.swap(NachTagen);
    } else {
        std::stable_sort(Treffer.begin(), Treffer.end(),
                         [](const TTagesZeilen::TKopf &A, const TTagesZeilen::TKopf &B) {
                             return A.Tag < B.Tag;
                         });
    }

    AZeilen.Reservieren(qsizetype(Treffer.size()) +
                        (AUnbelegtS ? std::clamp<qint64>(Tage, 0, 400) : 1));
    size_t t = 0;
    for (int i = Von; i <= Bis; ++i) {
        if (i == HeuteTag || AUnbelegtS) {
            AZeilen.Anfangen(i, nullptr, -1, SpalteBreite + 64);
            if (AKwocheS)
                Puffer += Spalte;
            Puffer += EintragText(nullptr, i);
            if (i == HeuteTag)
                Puffer += QLatin1String(": Heute");
            AZeilen.Beenden();
        }
        for (; t < Treffer.size() && Treffer[t].Tag == i; ++t) {
            if (!AFreiS && !AZeilen.isEmpty() && !AZeilen.Serie(AZeilen.size() - 1) &&
                AZeilen.TagNr(AZeilen.size() - 1) == i)
                AZeilen.LetzteEntfernen();
            AZeilen.Anhaengen(Treffer[t]);
        }
    }

    if (AFreiS) {
        // Free days: a day keeps its line only without an active occurrence; holiday lines
        // stay, appointment and vacation lines go.
        std::vector<char> &Weg = B.Weg;
        Weg.assign(size_t(AZeilen.size()), 0);
        qsizetype TagZeile = -1;
        TDateTime TagDatum = 0;
        for (qsizetype n = 0; n < AZeilen.size(); ++n) {
            const TDatenClass *S = AZeilen.Serie(n);
            if (!S) {
                TagDatum = AZeilen.Datum(n);
                TagZeile = n;
                continue;
            }
            const TDatumClass &R = (*S)[AZeilen.DatumNr(n)];
            if (R.Datum == TagDatum && R.AktivTyp == avAktiv && TagZeile >= 0) {
                Weg[size_t(TagZeile)] = 1;
                TagZeile = -1;
            }
            if (S->TagTyp == ttTermin || S->TagTyp == ttUrlaub)
                Weg[size_t(n)] = 1;
        }
        AZeilen.Behalten([&Weg](qsizetype n) { return !Weg[size_t(n)]; });
    }

    if (AKwocheS) {
        int VorigeWoche = -1;
        // The lines are in order of days: the week number is worked out once per day.
        int WochenTag = 0;
        int Woche = -1;
        for (qsizetype n = 0; n < AZeilen.size(); ++n) {
            if (n == 0 || AZeilen.TagNr(n) != WochenTag) {
                WochenTag = AZeilen.TagNr(n);
                Woche = WochenNr(TDateTime(WochenTag));
            }
            // The first line of a week gets "W" and its number in the blanks in front.
            if (n == 0 || Woche != VorigeWoche) {
                const QString Kopf =
                    QString(QLatin1Char('W') + QString::number(Woche)).leftJustified(3, u' ') +
                    QLatin1Char(' ');
                AZeilen.Ersetzen(n, Spalte.size(), Kopf);
            }
            VorigeWoche = Woche;
        }
    }
}
