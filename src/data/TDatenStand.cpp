#include "TDatenStand.h"

#include "TDaten.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The edited calendar's series of a collection in the order of their Ids; series of one Id
// keep the order of the collection (as TDaten::Ident pairs them). A collection in that order
// already (as a file is usually written) is taken as it is.
std::vector<const TDatenClass *> EigeneNachId(const TDaten &ADaten) {
    std::vector<const TDatenClass *> L;
    L.reserve(size_t(ADaten.Count()));
    for (int i = 0; i < ADaten.Count(); ++i) {
        if (ADaten[i]->IdDatei == 0)
            L.push_back(ADaten[i]);
    }
    const auto NachId = [](const TDatenClass *X, const TDatenClass *Y) { return X->Id < Y->Id; };
    if (!std::is_sorted(L.begin(), L.end(), NachId))
        std::stable_sort(L.begin(), L.end(), NachId);
    return L;
}

// How a series is written (all numbers as variable-length integers, seven bits a byte, the
// lowest first; signed ones zigzag-coded):
//   AnzeigenTyp, TagTyp          one byte each, as they are
//   Art                          one byte: bit 0 CounterS, bit 1 SounddateiS, bits 2-3 the
//                                list (0 empty, 1 one record, 2 a longer list), bit 4 the end
//                                date as its 8 bytes (otherwise a whole day as a number)
//   Id                           signed: the difference to the Id of the series before
//   CounterStart                 signed
//   EndeDatum                    signed whole day, or the 8 bytes of the double
//   Kurztext, Langtext, Sounddatei   places in FTexte
//   the list                     one record: its 16 bytes; a longer list: its place in FListen
enum : quint8 {
    bCounter = 1,
    bSound = 2,
    ListeLeer = 0,
    ListeEins = 1,
    ListeLang = 2,
    bEndeRoh = 16,
};

quint64 ZickZack(qint64 X) {
    return (quint64(X) << 1) ^ quint64(X >> 63);
}
qint64 ZackZick(quint64 X) {
    return qint64(X >> 1) ^ -qint64(X & 1);
}

// Writes into a vector, or only counts the bytes (ZielS false).
class TSchreiber {
public:
    explicit TSchreiber(std::vector<quint8> *AZiel) : FZiel(AZiel) {}
    size_t Anzahl() const { return FAnzahl; }
    void Byte(quint8 B) {
        if (FZiel)
            FZiel->push_back(B);
        ++FAnzahl;
    }
    void Zahl(quint64 X) {
        while (X >= 0x80) {
            Byte(quint8(X | 0x80));
            X >>= 7;
        }
        Byte(quint8(X));
    }
    void Bytes(const void *P, size_t N) {
        const auto *B = static_cast<const quint8 *>(P);
        for (size_t i = 0; i < N; ++i)
            Byte(B[i]);
    }

private:
    std::vector<quint8> *FZiel;
    size_t FAnzahl = 0;
};

class TLeser {
public:
    explicit TLeser(const quint8 *P) : FP(P) {}
    quint8 Byte() { return *FP++; }
    quint64 Zahl() {
        quint64 X = 0;
        for (int Schiebe = 0;; Schiebe += 7) {
            const quint8 B = *FP++;
            X |= quint64(B & 0x7F) << Schiebe;
            if (!(B & 0x80))
                return X;
        }
    }
    void Bytes(void *P, size_t N) {
        std::memcpy(P, FP, N);
        FP += N;
    }

private:
    const quint8 *FP;
};

// Whether the end date is a whole day that a number gives back exactly.
bool GanzerTagS(TDateTime AWert) {
    return AWert >= double(std::numeric_limits<qint32>::min()) &&
           AWert <= double(std::numeric_limits<qint32>::max()) && std::trunc(AWert) == AWert;
}

} // namespace

TDatenStand::TDatenStand(const TDaten &ADaten) {
    const std::vector<const TDatenClass *> Serien = EigeneNachId(ADaten);
    FAnzahl = int(Serien.size());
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
    // Counted first and then written, so that the bytes take exactly their room.
    const auto Schreiben = [&](TSchreiber &W) {
        qint64 IdVorher = 0;
        for (const TDatenClass *S : Serien) {
            const qsizetype N = S->DatumListe.size();
            const quint8 Liste = N == 0 ? ListeLeer : N == 1 ? ListeEins : ListeLang;
            const bool EndeRohS = !GanzerTagS(S->EndeDatum);
            W.Byte(quint8(S->AnzeigenTyp));
            W.Byte(quint8(S->TagTyp));
            W.Byte(quint8((S->CounterS ? bCounter : 0) | (S->SounddateiS ? bSound : 0) |
                          (Liste << 2) | (EndeRohS ? bEndeRoh : 0)));
            W.Zahl(ZickZack(qint64(S->Id) - IdVorher));
            IdVorher = S->Id;
            W.Zahl(ZickZack(S->CounterStart));
            if (EndeRohS)
                W.Bytes(&S->EndeDatum, sizeof(TDateTime));
            else
                W.Zahl(ZickZack(qint64(S->EndeDatum)));
            W.Zahl(Platz(S->Kurztext));
            W.Zahl(Platz(S->Langtext));
            W.Zahl(Platz(S->Sounddatei));
            if (Liste == ListeEins) {
                const TDatumClass R = S->DatumListe.first();
                W.Bytes(&R, sizeof(TDatumClass));
            } else if (Liste == ListeLang) {
                W.Zahl(FListen.size());
                FListen.push_back(S->DatumListe);
            }
        }
    };
    TSchreiber Zaehler(nullptr);
    Schreiben(Zaehler);
    // The texts and lists again, in the same order.
    FTexte.resize(1);
    Zuletzt.fill({});
    const size_t Listen = FListen.size();
    FListen.clear();
    FListen.reserve(Listen);
    FBytes.reserve(Zaehler.Anzahl());
    TSchreiber W(&FBytes);
    Schreiben(W);
    FTexte.shrink_to_fit();
}

bool TDatenStand::Gleich(const TDaten &ADaten) const {
    const std::vector<const TDatenClass *> Serien = EigeneNachId(ADaten);
    if (Serien.size() != size_t(FAnzahl))
        return false;
    TLeser L(FBytes.data());
    qint64 Id = 0;
    for (const TDatenClass *P : Serien) {
        const TDatenClass &S = *P;
        // The fields TInfosClass::IdentInfos compares (IdDatei is 0 on both sides).
        const quint8 AnzeigenTyp = L.Byte();
        const quint8 TagTyp = L.Byte();
        const quint8 Art = L.Byte();
        Id += ZackZick(L.Zahl());
        const qint64 CounterStart = ZackZick(L.Zahl());
        TDateTime EndeDatum = 0;
        if (Art & bEndeRoh)
            L.Bytes(&EndeDatum, sizeof(TDateTime));
        else
            EndeDatum = TDateTime(ZackZick(L.Zahl()));
        const QString &Kurztext = FTexte[size_t(L.Zahl())];
        const QString &Langtext = FTexte[size_t(L.Zahl())];
        const QString &Sounddatei = FTexte[size_t(L.Zahl())];
        if (S.Id != Id || quint8(S.AnzeigenTyp) != AnzeigenTyp || quint8(S.TagTyp) != TagTyp ||
            S.CounterS != bool(Art & bCounter) || S.CounterStart != CounterStart ||
            S.EndeDatum != EndeDatum || S.SounddateiS != bool(Art & bSound) ||
            S.Kurztext != Kurztext || S.Langtext != Langtext || S.Sounddatei != Sounddatei)
            return false;
        // And the records, as TDatenClass::IdentDatumListe compares them.
        const quint8 Liste = (Art >> 2) & 3;
        if (Liste == ListeLeer) {
            if (!S.DatumListe.isEmpty())
                return false;
        } else if (Liste == ListeEins) {
            TDatumClass R;
            L.Bytes(&R, sizeof(TDatumClass));
            if (S.DatumListe.size() != 1 ||
                !TDatenClass::IdentDatumClassMitDatumClass(S.DatumListe.first(), R))
                return false;
        } else {
            // Shared with the series as it was (the records and the rule for the rest).
            if (!TDatenClass::IdentDatumListen(S.DatumListe, FListen[size_t(L.Zahl())]))
                return false;
        }
    }
    return true;
}
