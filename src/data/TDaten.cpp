#include "TDaten.h"
#include "Uebernahme.h"

#include "KalenderDatei.h"
#include "Uhr.h"

#include <QSet>
#include <algorithm>

void TDaten::AddEigentum(std::unique_ptr<TDatenClass> ADatenClass) {
    Liste.push_back(std::move(ADatenClass));
}

void TDaten::Add(const TDatenClass &ADatenClass) {
    AddEigentum(std::make_unique<TDatenClass>(ADatenClass));
}

void TDaten::Add(const TDaten *ADaten) {
    if (!ADaten || ADaten == this) {
        if (ADaten == this) {
            const TDaten Kopie(*this);
            Add(&Kopie);
        }
        return;
    }
    Liste.reserve(Liste.size() + ADaten->Liste.size());
    for (const auto &S : ADaten->Liste)
        Add(*S);
}

void TDaten::Assign(const TDaten &ADaten) {
    if (&ADaten == this)
        return;
    Clear();
    Add(&ADaten);
    FAbgleichkennung = ADaten.FAbgleichkennung;
    FDateiAbbild = ADaten.FDateiAbbild;
}

void TDaten::Clear() {
    FaktenVergessen();
    FAbgleichkennung.clear();
    FDateiAbbild = std::make_shared<TDateiAbbildHalter>();
    while (!Liste.empty())
        Liste.pop_back();
}

void TDaten::Delete(int ANr) {
    if (ANr >= 0 && ANr < Count()) {
        Liste.erase(Liste.begin() + ANr);
        FIndex.Gueltig = false;
        // The entries stay in step with the series (and the removed list is let go).
        if (size_t(ANr) < FFakten.size())
            FFakten.erase(FFakten.begin() + ANr);
    }
}

int TDaten::NewId() const {
    QSet<int> Belegt;
    for (const auto &S : Liste) {
        if (S->IdDatei == 0)
            Belegt.insert(S->Id);
    }
    int Id = 0;
    while (Belegt.contains(Id))
        ++Id;
    return Id;
}

int TDaten::FindeDatenClassNr(const TDatenClass *ADatenClass) const {
    if (!ADatenClass)
        return -1;
    for (int i = 0; i < Count(); ++i) {
        if (Liste[i]->Id == ADatenClass->Id && Liste[i]->IdDatei == ADatenClass->IdDatei)
            return i;
    }
    return -1;
}

TDatenClass *TDaten::FindeIdentInfosDatenClass(const TDatenClass *ADatenClass,
                                               bool AImportS) const {
    if (!ADatenClass)
        return nullptr;
    for (const auto &S : Liste) {
        if (S->IdentInfos(ADatenClass, AImportS))
            return S.get();
    }
    return nullptr;
}

bool TDaten::Ident(const TDaten *ADaten, bool AImportS) const {
    if (!ADaten)
        return false;
    auto Eigene = [](const TDaten &D) {
        std::vector<const TDatenClass *> L;
        L.reserve(D.Liste.size());
        for (const auto &S : D.Liste) {
            if (S->IdDatei == 0)
                L.push_back(S.get());
        }
        return L;
    };
    std::vector<const TDatenClass *> A = Eigene(*this);
    std::vector<const TDatenClass *> B = Eigene(*ADaten);
    if (A.size() != B.size())
        return false;
    // A series pairs with the first remaining series of the same Id on the other side, as a
    // scan from the front would: the k-th series of an Id with the k-th of that Id. Ordered
    // by Id, keeping the collection order within an Id, both sides line up pair by pair.
    const auto NachId = [](const TDatenClass *X, const TDatenClass *Y) { return X->Id < Y->Id; };
    std::stable_sort(A.begin(), A.end(), NachId);
    std::stable_sort(B.begin(), B.end(), NachId);
    for (size_t i = 0; i < A.size(); ++i) {
        if (A[i]->Id != B[i]->Id || !A[i]->Ident(B[i], AImportS))
            return false;
    }
    return true;
}

namespace {

// The import command's rule: the first series of the edited calendar with the same interval,
// texts and kind is the same entry. Its records already there change nothing; the others
// join it, unless one of them falls on a day it holds: then the whole series is new.
void ZusammenFuehren(TUebernahme &AUebernahme, const TDatenClass &ADatenClass) {
    const std::vector<TDatenClass *> &Gleiche = AUebernahme.Gleiche(ADatenClass);
    TDatenClass *T = Gleiche.empty() ? nullptr : Gleiche.front();
    if (T && T->IdentDatumListe(&ADatenClass))
        return;
    if (!T) {
        AUebernahme.NeueSerie(ADatenClass);
        return;
    }
    TDatenClass K(ADatenClass);
    K.ClearDoppelte(*T);
    if (T->DatumCrash(K)) {
        AUebernahme.NeueSerie(ADatenClass);
        return;
    }
    if (!K.DatumListe.isEmpty())
        TageEinfuegen(*T, K.DatumListe);
}

} // namespace

void TDaten::Import(const TDatenClass &ADatenClass) {
    TUebernahme U(*this);
    ZusammenFuehren(U, ADatenClass);
}

void TDaten::Import(const TTagClass &ATagClass) {
    const TDatenClass *Quelle = ATagClass.DatenClass;
    if (!Quelle || ATagClass.DatumNr < 0 || ATagClass.DatumNr >= Quelle->Count())
        return;
    const TDatumVonBisNr Spanne = Quelle->FindeDatumVonBisNr(ATagClass);
    const int Von = std::max(Spanne.VonNr, 0);
    const int Bis = std::min(Spanne.BisNr, Quelle->Count() - 1);
    if (Bis < Von)
        return;
    const TDatumListe S = Quelle->DatumListe.mid(Von, Bis - Von + 1);
    TDatenClass *T = FindeIdentInfosDatenClass(Quelle, true);
    if (T && T->FindeIdentDatumClassNr(S.first()) >= 0)
        return;
    if (!T || T->DatumCrash(S.first())) {
        auto Neu = std::make_unique<TDatenClass>();
        Neu->AssignInfos(*Quelle);
        Neu->Id = NewId();
        Neu->IdDatei = 0;
        Neu->DatumListe = S;
        AddEigentum(std::move(Neu));
        return;
    }
    T->InsertDatumListe(S);
}

bool TDaten::Import(const QString &AFilename) {
    TDaten Temp;
    if (!Temp.LoadFromFile(AFilename, true, 1))
        return false;
    TUebernahme U(*this);
    for (const auto &S : Temp.Liste)
        ZusammenFuehren(U, *S);
    return true;
}

void TDaten::DeleteIdDatei(int AIdDatei) {
    if (AIdDatei < 0)
        return;
    FaktenVergessen();
    std::erase_if(Liste, [AIdDatei](const auto &S) { return S->IdDatei == AIdDatei; });
}

namespace {
bool Abgelaufen(const TDatumClass &R, int AHeute) {
    return R.LoeschenS && GanzerTag(R.BisDatum) < AHeute;
}

// How many records of the list are due for deletion, read through const references (a list
// shared with the snapshot is not copied); a rest kept as a rule only when any of its records
// can be deleted at all.
int Abgelaufene(const TSerienDatumListe &AListe, int AHeute) {
    int Anzahl = 0;
    for (const TDatumClass &R : AListe.Vorn())
        Anzahl += Abgelaufen(R, AHeute) ? 1 : 0;
    if (const TDatumMuster *M = AListe.Muster(); M && M->LoeschenS)
        M->FuerJeden([&](const TDatumClass &R) { Anzahl += Abgelaufen(R, AHeute) ? 1 : 0; });
    return Anzahl;
}
} // namespace

int TDaten::CountLoeschfunktion() const {
    const int HeuteTag = GanzerTag(Heute());
    int Anzahl = 0;
    for (const auto &S : Liste) {
        if (S->IdDatei != 0)
            continue;
        Anzahl += Abgelaufene(S->DatumListe, HeuteTag);
    }
    return Anzahl;
}

void TDaten::DeleteLoeschfunktion() {
    const int HeuteTag = GanzerTag(Heute());
    for (const auto &S : Liste) {
        if (S->IdDatei != 0)
            continue;
        if (Abgelaufene(S->DatumListe, HeuteTag) == 0)
            continue;
        S->DatumListe.removeIf(
            [HeuteTag](const TDatumClass &R) { return Abgelaufen(R, HeuteTag); });
    }
}

void TDaten::DeleteLeere() {
    FaktenVergessen();
    std::erase_if(Liste, [](const auto &S) { return S->Count() == 0; });
}

bool TDaten::FindeKurztext(const QString &S) const {
    for (const auto &D : Liste) {
        // A series whose every span was deleted (it stays, empty, until the file is saved)
        // or that shows nothing any more is no entry.
        if (D->Count() == 0 || !D->EndeDatumValid())
            continue;
        if (D->Kurztext.compare(S, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TDaten::LoadFromFile(const QString &AFilename, bool AFehlerMeldungS, int AIdDatei) {
    return TKalenderDatei::Laden(*this, AFilename, AFehlerMeldungS, AIdDatei);
}

bool TDaten::SaveToFile(const QString &AFilename) const {
    return TKalenderDatei::Speichern(*this, AFilename);
}
