#include "TDatenClass.h"

#include "TTagClass.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

namespace {

struct TDatumSchluessel {
    TDatumClass D;
    bool operator==(const TDatumSchluessel &B) const {
        return TDatenClass::IdentDatumClassMitDatumClass(D, B.D);
    }
};

size_t qHash(const TDatumSchluessel &S, size_t ASeed = 0) {
    return qHashMulti(ASeed, S.D.Datum.Tag(), S.D.VonDatum.Tag(), S.D.BisDatum.Tag(),
                      S.D.VonZeit.Minute(), int(S.D.AktivTyp), bool(S.D.GanzerTagS),
                      bool(S.D.LoeschenS));
}

bool IstSortiert(const TDatumListe &L) {
    return std::is_sorted(L.cbegin(), L.cend(), [](const TDatumClass &A, const TDatumClass &B) {
        return A.Datum.Tag() < B.Datum.Tag();
    });
}

// The last shown day of a list as the scan from the end finds it: the Datum of the last
// record not after AEnde; 0 when AEnde lies before the first record or none is found. In a
// sorted list that record is found by binary search.
TDateTime LetzterTag(const TDatumListe &L, TDateTime AEnde, bool ASortiertS) {
    if (L.isEmpty() || AEnde < L.first().Datum || !(AEnde == AEnde))
        return 0;
    if (ASortiertS) {
        const auto Es =
            std::upper_bound(L.cbegin(), L.cend(), AEnde, [](TDateTime E, const TDatumClass &R) {
                return E < TDateTime(R.Datum);
            });
        return Es == L.cbegin() ? 0 : TDateTime((Es - 1)->Datum);
    }
    for (qsizetype i = L.size() - 1; i >= 0; --i) {
        if (L[i].Datum <= AEnde)
            return L[i].Datum;
    }
    return 0;
}

// The same for a list in date order with a rule: the record before the first one after AEnde.
TDateTime LetzterTagSortiert(const TSerienDatumListe &L, TDateTime AEnde) {
    if (L.isEmpty() || AEnde < L.first().Datum || !(AEnde == AEnde))
        return 0;
    // Whole days: a record is after AEnde when its day is after AEnde's whole part.
    const double Ganz = std::floor(AEnde);
    const qsizetype Nach = Ganz >= double(std::numeric_limits<qint32>::max())
                               ? L.size()
                               : L.ErsterAb(qint64(Ganz) + 1);
    return Nach == 0 ? 0 : TDateTime(L[Nach - 1].Datum);
}

} // namespace

void TInfosClass::AssignInfos(const TInfosClass &AInfos) {
    AnzeigenTyp = AInfos.AnzeigenTyp;
    CounterS = AInfos.CounterS;
    CounterStart = AInfos.CounterStart;
    EndeDatum = AInfos.EndeDatum;
    Id = AInfos.Id;
    IdDatei = AInfos.IdDatei;
    Kurztext = AInfos.Kurztext;
    Langtext = AInfos.Langtext;
    Sounddatei = AInfos.Sounddatei;
    SounddateiS = AInfos.SounddateiS;
    TagTyp = AInfos.TagTyp;
}

bool TInfosClass::IdentInfos(const TInfosClass *AInfos, bool AImportS) const {
    if (!AInfos)
        return false;
    if (AnzeigenTyp != AInfos->AnzeigenTyp || Kurztext != AInfos->Kurztext ||
        Langtext != AInfos->Langtext || TagTyp != AInfos->TagTyp)
        return false;
    if (AImportS)
        return IdDatei == 0;
    return CounterS == AInfos->CounterS && CounterStart == AInfos->CounterStart &&
           EndeDatum == AInfos->EndeDatum && Id == AInfos->Id && IdDatei == AInfos->IdDatei &&
           Sounddatei == AInfos->Sounddatei && SounddateiS == AInfos->SounddateiS;
}

void TDatenClass::Assign(const TDatenClass &ADatenClass) {
    Vergessen();
    DatumListe = ADatenClass.DatumListe;
    AssignInfos(ADatenClass);
}

void TDatenClass::Delete(int ANr) {
    if (ANr >= 0 && ANr < Count()) {
        Vergessen();
        DatumListe.removeAt(ANr);
    }
}

void TDatenClass::Delete(int ANrVon, int ANrBis) {
    // Deleting one by one from ANrBis down, skipping indices out of range, removes exactly
    // the valid part of the range.
    const int Von = std::max(ANrVon, 0);
    const int Bis = std::min(ANrBis, Count() - 1);
    if (Bis >= Von) {
        Vergessen();
        DatumListe.remove(Von, Bis - Von + 1);
    }
}

void TDatenClass::InsertDatumListe(const TDatumListe &ADatumListe, int AIndex) {
    Vergessen();
    if (AIndex < 0)
        AIndex = 0;
    if (AIndex > Count() - 1)
        DatumListe.append(ADatumListe);
    else {
        // In place: the list grows as it does when appending, and is not copied whole for
        // each insert (a series joined by thousands of single days one after the other).
        // The records are held by a copy that shares them, so a list inserted into itself
        // is read before it changes.
        const TDatumListe Neue = ADatumListe;
        TDatumListe &L = DatumListe.Aendern();
        L.insert(AIndex, Neue.size(), TDatumClass());
        std::copy(Neue.cbegin(), Neue.cend(), L.begin() + AIndex);
    }
}

void TDatenClass::InsertDatumListe(const TDatumListe &ADatumListe) {
    if (ADatumListe.isEmpty())
        return;
    const TDateTime D = ADatumListe.first().Datum;
    int Pos = 0;
    if (!DatumListe.isEmpty() && D > DatumListe.first().Datum) {
        const auto Es = std::find_if(DatumListe.cbegin(), DatumListe.cend(),
                                     [D](const TDatumClass &R) { return R.Datum > D; });
        Pos = int(Es - DatumListe.cbegin());
    }
    InsertDatumListe(ADatumListe, Pos);
}

void TDatenClass::InsertDatumClass(const TDatumClass &ADatumClass) {
    InsertDatumListe(TDatumListe{ADatumClass});
}

void TDatenClass::Sort() {
    const int N = Count();
    if (N < 2)
        return;
    Vergessen();
    // Selection with the rule "a record is taken before the candidate when its Datum and its
    // VonDatum are both not later". When every two records are comparable that way, the
    // selection equals a sort by (Datum, VonDatum) with equal records in reverse list order;
    // that is done directly. Otherwise the selection runs as it is.
    std::vector<int> Index(N);
    std::iota(Index.begin(), Index.end(), 0);
    const TDatumListe &L = DatumListe;
    std::stable_sort(Index.begin(), Index.end(), [&L](int A, int B) {
        if (L[A].Datum != L[B].Datum)
            return L[A].Datum < L[B].Datum;
        if (L[A].VonDatum != L[B].VonDatum)
            return L[A].VonDatum < L[B].VonDatum;
        return A > B;
    });
    bool Vergleichbar = true;
    for (int i = 1; i < N && Vergleichbar; ++i)
        Vergleichbar = L[Index[i - 1]].VonDatum <= L[Index[i]].VonDatum;

    TDatumListe Neu;
    Neu.reserve(N);
    if (Vergleichbar) {
        for (int i : Index)
            Neu.append(L[i]);
    } else {
        TDatumListe Rest = DatumListe;
        while (Rest.size() > 1) {
            qsizetype Kandidat = 1;
            for (qsizetype i = 0; i < Rest.size(); ++i) {
                if (Rest[i].Datum <= Rest[Kandidat].Datum &&
                    Rest[i].VonDatum <= Rest[Kandidat].VonDatum)
                    Kandidat = i;
            }
            Neu.append(Rest[Kandidat]);
            Rest.removeAt(Kandidat);
        }
        Neu.append(Rest.first());
    }
    DatumListe = Neu;
}

TDatumVonBisNr TDatenClass::FindeDatumVonBisNr(const TTagClass &ATagClass) const {
    TDatumVonBisNr Ergebnis;
    const TDatenClass *S = ATagClass.DatenClass;
    if (!S || ATagClass.DatumNr < 0 || ATagClass.DatumNr >= S->Count()) {
        Ergebnis.VonNr = Ergebnis.BisNr = ATagClass.DatumNr;
        return Ergebnis;
    }
    const TDatumClass &R = S->DatumListe[ATagClass.DatumNr];
    Ergebnis.VonNr = ATagClass.DatumNr - GanzerTag(R.Datum - R.VonDatum);
    Ergebnis.BisNr = Ergebnis.VonNr + GanzerTag(R.BisDatum - R.VonDatum);
    return Ergebnis;
}

int TDatenClass::FindeIdentDatumClassNr(const TDatumClass &ADatumClass) const {
    for (int i = 0; i < Count(); ++i) {
        if (IdentDatumClassMitDatumClass(DatumListe[i], ADatumClass))
            return i;
    }
    return -1;
}

bool TDatenClass::IdentDatumClassMitDatumClass(const TDatumClass &A, const TDatumClass &B) {
    return A.Datum.Tag() == B.Datum.Tag() && A.VonDatum.Tag() == B.VonDatum.Tag() &&
           A.BisDatum.Tag() == B.BisDatum.Tag() && A.VonZeit.Minute() == B.VonZeit.Minute() &&
           A.AktivTyp == B.AktivTyp && A.GanzerTagS == B.GanzerTagS && A.LoeschenS == B.LoeschenS;
}

bool TDatenClass::IdentDatumListe(const TDatenClass *ADatenClass) const {
    return ADatenClass && IdentDatumListen(DatumListe, ADatenClass->DatumListe);
}

bool TDatenClass::IdentDatumListen(const TSerienDatumListe &A, const TSerienDatumListe &B) {
    if (A.size() != B.size())
        return false;
    // A list shared with the other one (an unchanged copy) is identical at once.
    if (A.Teilt(B))
        return true;
    if (!A.Muster() && !B.Muster())
        return std::equal(A.Vorn().cbegin(), A.Vorn().cend(), B.Vorn().cbegin(),
                          IdentDatumClassMitDatumClass);
    // Record by record, a rule's records read from it.
    for (qsizetype i = 0; i < A.size(); ++i) {
        if (!IdentDatumClassMitDatumClass(A[i], B[i]))
            return false;
    }
    return true;
}

bool TDatenClass::Ident(const TDatenClass *ADatenClass, bool AImportS) const {
    return IdentInfos(ADatenClass, AImportS) && IdentDatumListe(ADatenClass);
}

bool TDatenClass::Ident(const TTagClass &ATagClass, bool AImportS) const {
    const TDatenClass *S = ATagClass.DatenClass;
    if (!S || ATagClass.DatumNr < 0 || ATagClass.DatumNr >= S->Count())
        return false;
    TDatenClass Einzeln;
    Einzeln.AssignInfos(*S);
    Einzeln.Add(S->DatumListe[ATagClass.DatumNr]);
    return Ident(&Einzeln, AImportS);
}

bool TDatenClass::DatumCrash(const TDatumClass &ADatumClass) const {
    const int Von = GanzerTag(ADatumClass.VonDatum);
    const int Bis = GanzerTag(ADatumClass.BisDatum);
    if (Bis < Von)
        return false;
    if (Sortiert()) {
        // Whole days grow with Datum: the first record not before Von decides.
        const auto Es = std::lower_bound(
            DatumListe.cbegin(), DatumListe.cend(), Von,
            [](const TDatumClass &R, int ATag) { return GanzerTag(R.Datum) < ATag; });
        return Es != DatumListe.cend() && GanzerTag(Es->Datum) <= Bis;
    }
    return std::any_of(DatumListe.cbegin(), DatumListe.cend(), [Von, Bis](const TDatumClass &R) {
        const int T = GanzerTag(R.Datum);
        return T >= Von && T <= Bis;
    });
}

bool TDatenClass::DatumCrash(const TDatenClass &ADatenClass) const {
    return std::any_of(ADatenClass.DatumListe.cbegin(), ADatenClass.DatumListe.cend(),
                       [this](const TDatumClass &R) { return DatumCrash(R); });
}

void TDatenClass::ClearDoppelte(const TDatenClass &ADatenClass) {
    if (DatumListe.isEmpty() || ADatenClass.DatumListe.isEmpty())
        return;
    // For every record of the other series the first still remaining identical record of
    // this one goes: the indices of identical records are queued in list order.
    QHash<TDatumSchluessel, std::vector<int>> Plaetze;
    Plaetze.reserve(Count());
    for (int i = Count() - 1; i >= 0; --i)
        Plaetze[TDatumSchluessel{DatumListe[i]}].push_back(i);
    std::vector<bool> Weg(Count(), false);
    bool Etwas = false;
    const TDatumListe &A = ADatenClass.DatumListe.Liste();
    if (qsizetype(Count()) * 16 < A.size() && ADatenClass.Sortiert()) {
        // A few records against a long sorted list: each key counts its identical records
        // among those of its day, found by binary search, instead of a look-up per record of
        // the long list. The same records go: per key the first ones in list order, as many
        // as the other series has.
        for (auto Es = Plaetze.begin(); Es != Plaetze.end(); ++Es) {
            const TDatumClass &D = Es.key().D;
            const auto [Von, Bis] = std::equal_range(
                A.cbegin(), A.cend(), D, [](const TDatumClass &X, const TDatumClass &Y) {
                    return X.Datum.Tag() < Y.Datum.Tag();
                });
            for (auto R = Von; R != Bis && !Es->empty(); ++R) {
                if (!IdentDatumClassMitDatumClass(D, *R))
                    continue;
                Weg[Es->back()] = true;
                Es->pop_back();
                Etwas = true;
            }
        }
    } else {
        for (const TDatumClass &R : A) {
            auto Es = Plaetze.find(TDatumSchluessel{R});
            if (Es == Plaetze.end() || Es->empty())
                continue;
            Weg[Es->back()] = true;
            Es->pop_back();
            Etwas = true;
        }
    }
    if (!Etwas)
        return;
    Vergessen();
    TDatumListe Rest;
    Rest.reserve(Count());
    for (int i = 0; i < Count(); ++i) {
        if (!Weg[i])
            Rest.append(DatumListe[i]);
    }
    DatumListe = Rest;
}

bool TDatenClass::EndeDatumValid() const {
    const int Ende = GanzerTag(EndeDatum);
    const auto Passt = [Ende](const TDatumClass &R) { return GanzerTag(R.VonDatum) <= Ende; };
    const TDatumListe &V = DatumListe.Vorn();
    if (std::any_of(V.cbegin(), V.cend(), Passt))
        return true;
    const TDatumMuster *M = DatumListe.Muster();
    return M && M->Anzahl > 0 && M->FruehesterVon <= Ende;
}

namespace {
// Whether the records and the rule after them are in date order together (the rule's own
// records are).
bool IstSortiert(const TSerienDatumListe &L) {
    const TDatumListe &V = L.Vorn();
    if (!IstSortiert(V))
        return false;
    const TDatumMuster *M = L.Muster();
    return !M || V.isEmpty() || V.last().Datum.Tag() <= M->ErsterTag;
}
} // namespace

TListenStand &TDatenClass::Stand() const {
    TListenStand *S = FStand.P.get();
    if (S && DatumListe.Teilt(S->Liste, S->Muster))
        return *S;
    if (!S) {
        FStand.P = std::make_unique<TListenStand>();
        S = FStand.P.get();
    }
    // Sharing the list's array keeps it as it is now: a later change copies it first.
    S->Liste = DatumListe.Vorn();
    S->Muster = DatumListe.MusterZeiger();
    S->Sortiert = IstSortiert(DatumListe);
    S->MaxGueltig = false;
    return *S;
}

void TDatenClass::SortierungBekannt(bool ASortiertS) const {
    if (DatumListe.size() <= KurzeListe)
        return;
    if (!FStand.P)
        FStand.P = std::make_unique<TListenStand>();
    TListenStand &S = *FStand.P;
    S.Liste = DatumListe.Vorn();
    S.Muster = DatumListe.MusterZeiger();
    S.Sortiert = ASortiertS;
    S.MaxGueltig = false;
}

bool TDatenClass::Sortiert() const {
    if (DatumListe.size() <= KurzeListe)
        return IstSortiert(DatumListe);
    return Stand().Sortiert;
}

TDateTime TDatenClass::GetDatum(int AIndex) const {
    if (DatumListe.isEmpty())
        return 0;
    if (AIndex == 0)
        return DatumListe.first().Datum;
    if (DatumListe.size() <= KurzeListe)
        return LetzterTag(DatumListe, EndeDatum, false);
    TListenStand &S = Stand();
    // A NaN end date never equals itself: it is looked at again (and gives 0).
    if (!S.MaxGueltig || !(S.Ende == EndeDatum)) {
        S.Max = S.Sortiert && DatumListe.Muster() ? LetzterTagSortiert(DatumListe, EndeDatum)
                                                  : LetzterTag(ZuZeigen(), EndeDatum, S.Sortiert);
        S.Ende = EndeDatum;
        S.MaxGueltig = true;
    }
    return S.Max;
}

const TDatumListe &TDatenClass::ZuZeigen() const {
    const TDatumMuster *M = DatumListe.Muster();
    if (M && TDateTime(M->ErsterTag) > EndeDatum)
        return DatumListe.Vorn();
    return DatumListe.Liste();
}
