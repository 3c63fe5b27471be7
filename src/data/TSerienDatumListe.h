#pragma once

#include "TDatumClass.h"

#include <QSharedData>
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

// Counts the changes of date lists of series, of every series in the program. A collection
// that keeps an index of its series' days knows by an unchanged count that no list has
// changed since it built the index.
class TSerienAenderungen {
public:
    static quint64 Stand() { return Zaehler().load(std::memory_order_relaxed); }
    static void Zaehlen() { Zaehler().fetch_add(1, std::memory_order_relaxed); }

private:
    static std::atomic<quint64> &Zaehler() {
        static std::atomic<quint64> Z{0};
        return Z;
    }
};

// Whole day numbers (days since 30.12.1899) and the dates of the proleptic Gregorian calendar.
namespace Kalendertage {
inline qint32 TagAusDatum(qint64 AJahr, unsigned AMonat, unsigned ATag) {
    const qint64 J = AJahr - (AMonat <= 2 ? 1 : 0);
    const qint64 Aera = (J >= 0 ? J : J - 399) / 400;
    const qint64 JdA = J - Aera * 400;
    const qint64 TdJ = (153 * (AMonat > 2 ? AMonat - 3 : AMonat + 9) + 2) / 5 + ATag - 1;
    const qint64 TdA = JdA * 365 + JdA / 4 - JdA / 100 + TdJ;
    return qint32(Aera * 146097 + TdA - 719468 + 25569);
}
inline void DatumAusTag(qint32 ATag, qint64 &AJahr, unsigned &AMonat, unsigned &ATagImMonat) {
    const qint64 Z = qint64(ATag) - 25569 + 719468;
    const qint64 Aera = (Z >= 0 ? Z : Z - 146096) / 146097;
    const qint64 TdA = Z - Aera * 146097;
    const qint64 JdA = (TdA - TdA / 1460 + TdA / 36524 - TdA / 146096) / 365;
    const qint64 TdJ = TdA - (365 * JdA + JdA / 4 - JdA / 100);
    const qint64 Mp = (5 * TdJ + 2) / 153;
    ATagImMonat = unsigned(TdJ - (153 * Mp + 2) / 5 + 1);
    AMonat = unsigned(Mp < 10 ? Mp + 3 : Mp - 9);
    AJahr = JdA + Aera * 400 + (AMonat <= 2 ? 1 : 0);
}
// The day moved by AMonate months: the same day of the month, the last day of a shorter
// month (as the expansion of a monthly series moves its first occurrence).
inline qint32 MonateWeiter(qint64 J, unsigned M, unsigned T, qint64 AMonate) {
    const qint64 Gesamt = J * 12 + (M - 1) + AMonate;
    const qint64 ZielJahr = Gesamt >= 0 ? Gesamt / 12 : (Gesamt - 11) / 12;
    const unsigned ZielMonat = unsigned(Gesamt - ZielJahr * 12) + 1;
    static constexpr unsigned Laengen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    unsigned Letzter = Laengen[ZielMonat - 1];
    if (ZielMonat == 2 && ZielJahr % 4 == 0 && (ZielJahr % 100 != 0 || ZielJahr % 400 == 0))
        Letzter = 29;
    return TagAusDatum(ZielJahr, ZielMonat, std::min(T, Letzter));
}
inline qint32 MonateWeiter(qint32 ATag, qint64 AMonate) {
    qint64 J = 0;
    unsigned M = 0, T = 0;
    DatumAusTag(ATag, J, M, T);
    return MonateWeiter(J, M, T, AMonate);
}
} // namespace Kalendertage

// A regular run of a long date list, kept as a rule instead of as records: after the list's
// own records come Anzahl more. With a step of days, record n is record n % k of Muster with
// its three days moved on by (n / k) * Schritt days; with a step of months (Monate, one
// record in Muster), record n is that record with each of its three days moved on by
// n * Monate months (the day of the month kept, the last day of a shorter month). The few
// records that differ from the rule are kept beside it (Ausnahmen, by their place). The
// reader keeps a series' regular records this way.
struct TDatumMuster : QSharedData {
    TDatumListe Muster;   // k records; in date order, the last at most Schritt after the first
    qint32 Schritt = 0;   // days, > 0 (a step of days)
    qint32 Monate = 0;    // months, > 0 (a step of months; then Muster holds one record)
    qsizetype Anzahl = 0; // records
    // A record that differs from the rule, at its place N; in date order with the others.
    struct TAusnahme {
        qsizetype Nr;
        TDatumClass Satz;
    };
    std::vector<TAusnahme> Ausnahmen; // by Nr, ascending
    qint32 ErsterTag = 0;             // the Datum of the first record and of the last one
    qint32 LetzterTag = 0;
    qint32 FruehesterVon = 0; // the earliest VonDatum of all records
    bool LoeschenS = false;   // whether any record has LoeschenS

    // Fills in the days and the flag from Muster, Schritt or Monate, Anzahl and Ausnahmen.
    void Abschliessen();

    // Record N as the rule makes it, without its exceptions.
    TDatumClass Regel(qsizetype N) const {
        if (Monate > 0) [[unlikely]]
            return MonateVerschoben(Muster[0], qint64(N) * Monate);
        const qsizetype K = Muster.size();
        return Verschoben(Muster[N % K], qint64(N / K) * Schritt);
    }

    TDatumClass Satz(qsizetype N) const {
        if (!Ausnahmen.empty()) [[unlikely]] {
            if (const TAusnahme *A = Ausnahme(N))
                return A->Satz;
        }
        return Regel(N);
    }

    // The exception at place N, or null.
    const TAusnahme *Ausnahme(qsizetype N) const {
        const auto Es = std::lower_bound(Ausnahmen.cbegin(), Ausnahmen.cend(), N,
                                         [](const TAusnahme &A, qsizetype B) { return A.Nr < B; });
        return Es != Ausnahmen.cend() && Es->Nr == N ? &*Es : nullptr;
    }

    // The first place whose record's Datum is ATag or later (Anzahl for none): the records
    // are in date order.
    qsizetype ErsterAb(qint64 ATag) const {
        qsizetype Von = 0, Bis = Anzahl;
        while (Von < Bis) {
            const qsizetype Mitte = Von + (Bis - Von) / 2;
            if (Satz(Mitte).Datum.Tag() < ATag)
                Von = Mitte + 1;
            else
                Bis = Mitte;
        }
        return Von;
    }

    // Calls AFunktion with every record in order.
    template <typename F> void FuerJeden(F &&AFunktion) const {
        auto A = Ausnahmen.cbegin();
        const auto AEnde = Ausnahmen.cend();
        if (Monate > 0) {
            for (qsizetype N = 0; N < Anzahl; ++N) {
                if (A != AEnde && A->Nr == N)
                    AFunktion((A++)->Satz);
                else
                    AFunktion(Regel(N));
            }
            return;
        }
        const qsizetype K = Muster.size();
        qsizetype N = 0;
        for (qint64 Um = 0; N < Anzahl; Um += Schritt) {
            for (qsizetype j = 0; j < K && N < Anzahl; ++j, ++N) {
                if (A != AEnde && A->Nr == N) [[unlikely]]
                    AFunktion((A++)->Satz);
                else
                    AFunktion(Verschoben(Muster[j], Um));
            }
        }
    }

    void Anhaengen(TDatumListe &AListe) const;

    // How often some list's rest was made records, in the whole program.
    static quint64 Ausgebreitet() { return AusbreitenZaehler().load(std::memory_order_relaxed); }
    static std::atomic<quint64> &AusbreitenZaehler() {
        static std::atomic<quint64> Z{0};
        return Z;
    }

    static TDatumClass Verschoben(TDatumClass R, qint64 AUm) {
        R.Datum.SetzeTag(qint32(R.Datum.Tag() + AUm));
        R.VonDatum.SetzeTag(qint32(R.VonDatum.Tag() + AUm));
        R.BisDatum.SetzeTag(qint32(R.BisDatum.Tag() + AUm));
        return R;
    }
    static TDatumClass MonateVerschoben(TDatumClass R, qint64 AMonate) {
        const qint32 Tag = R.Datum.Tag();
        const qint32 Neu = Kalendertage::MonateWeiter(Tag, AMonate);
        R.Datum.SetzeTag(Neu);
        R.VonDatum.SetzeTag(
            R.VonDatum.Tag() == Tag ? Neu : Kalendertage::MonateWeiter(R.VonDatum.Tag(), AMonate));
        R.BisDatum.SetzeTag(
            R.BisDatum.Tag() == Tag ? Neu : Kalendertage::MonateWeiter(R.BisDatum.Tag(), AMonate));
        return R;
    }
};
using TDatumMusterZeiger = QExplicitlySharedDataPointer<const TDatumMuster>;

// The date list of a series. It reads like the list itself; every way of changing it (a
// writing member, assignment, a non-const element, iterator or reference) counts one change
// in TSerienAenderungen before it is made. A non-const reference or iterator counts when it
// is handed out: write through it right away, not after the next view was built.
//
// Its end may be kept as a TDatumMuster. Sizes and single records (returned by value) are
// read from the rule; whatever hands out the records themselves (the list, an iterator, a
// pointer, a part of the list) or changes them first makes them records ("Ausbreiten"), which
// changes no content and counts no change. Vorn() and Muster() read the two parts as they
// are.
class TSerienDatumListe {
public:
    using value_type = TDatumClass;
    using size_type = qsizetype;
    using iterator = TDatumListe::iterator;
    using const_iterator = TDatumListe::const_iterator;
    using reference = TDatumClass &;
    using const_reference = const TDatumClass &;

    TSerienDatumListe() = default;
    // A new list belongs to no collection yet: nothing to count.
    TSerienDatumListe(const TSerienDatumListe &) = default;
    TSerienDatumListe(TSerienDatumListe &&) noexcept = default;
    explicit TSerienDatumListe(const TDatumListe &AListe) : FListe(AListe) {}

    TSerienDatumListe &operator=(const TSerienDatumListe &AListe) {
        TSerienAenderungen::Zaehlen();
        FListe = AListe.FListe;
        FMuster = AListe.FMuster;
        return *this;
    }
    TSerienDatumListe &operator=(TSerienDatumListe &&AListe) noexcept {
        TSerienAenderungen::Zaehlen();
        FListe = std::move(AListe.FListe);
        FMuster = std::move(AListe.FMuster);
        return *this;
    }
    TSerienDatumListe &operator=(const TDatumListe &AListe) {
        TSerienAenderungen::Zaehlen();
        FListe = AListe;
        FMuster.reset();
        return *this;
    }
    TSerienDatumListe &operator=(TDatumListe &&AListe) noexcept {
        TSerienAenderungen::Zaehlen();
        FListe = std::move(AListe);
        FMuster.reset();
        return *this;
    }

    // The two parts as they are: the records and the rule for the rest (null without one).
    const TDatumListe &Vorn() const { return FListe; }
    const TDatumMuster *Muster() const { return FMuster.data(); }
    const TDatumMusterZeiger &MusterZeiger() const { return FMuster; }
    // Whether the list is exactly the array AVorn (shared) and the rule AMuster: then it still
    // holds what it held when they were taken from it.
    bool Teilt(const TDatumListe &AVorn, const TDatumMusterZeiger &AMuster) const {
        return FListe.constData() == AVorn.constData() && FListe.size() == AVorn.size() &&
               FMuster == AMuster;
    }
    bool Teilt(const TSerienDatumListe &AListe) const {
        return Teilt(AListe.FListe, AListe.FMuster);
    }
    // For a reader: the rest of the list as a rule (a null one for none). Counts no change.
    void MusterSetzen(TDatumMusterZeiger AMuster) { FMuster = std::move(AMuster); }
    // Makes the rest records; the content stays what it was.
    void Ausbreiten() const {
        if (FMuster) [[unlikely]]
            AusbreitenJetzt();
    }
    // Calls AFunktion with every record in order, the rest included, without making it
    // records.
    template <typename F> void FuerJeden(F &&AFunktion) const {
        for (const TDatumClass &R : std::as_const(FListe))
            AFunktion(R);
        if (FMuster)
            FMuster->FuerJeden(AFunktion);
    }

    // For a list in date order: the first place whose record's Datum is ATag or later
    // (size() for none), found by halving in both parts.
    qsizetype ErsterAb(qint64 ATag) const {
        const auto Es =
            std::lower_bound(FListe.cbegin(), FListe.cend(), ATag,
                             [](const TDatumClass &R, qint64 T) { return R.Datum.Tag() < T; });
        if (Es != FListe.cend() || !FMuster)
            return Es - FListe.cbegin();
        return FListe.size() + FMuster->ErsterAb(ATag);
    }

    // Reading.
    const TDatumListe &Liste() const {
        Ausbreiten();
        return FListe;
    }
    operator const TDatumListe &() const { return Liste(); }
    // All records as a list of their own, the list itself left as it is (a rest kept as a
    // rule stays one): for a reader that needs them all once, such as an export.
    TDatumListe Alle() const {
        if (!FMuster)
            return FListe;
        TDatumListe Ganz;
        Ganz.reserve(size());
        Ganz.append(FListe);
        FMuster->Anhaengen(Ganz);
        return Ganz;
    }
    qsizetype size() const { return FListe.size() + (FMuster ? FMuster->Anzahl : 0); }
    qsizetype count() const { return size(); }
    qsizetype length() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return size() == 0; }
    qsizetype capacity() const { return Liste().capacity(); }
    const TDatumClass *constData() const { return Liste().constData(); }
    const TDatumClass *data() const { return Liste().data(); }
    const_iterator begin() const { return Liste().begin(); }
    const_iterator end() const { return Liste().end(); }
    const_iterator cbegin() const { return Liste().cbegin(); }
    const_iterator cend() const { return Liste().cend(); }
    const_iterator constBegin() const { return Liste().constBegin(); }
    const_iterator constEnd() const { return Liste().constEnd(); }
    // Single records by value: read from the rule when they lie in the rest.
    TDatumClass operator[](qsizetype I) const { return Satz(I); }
    TDatumClass at(qsizetype I) const { return Satz(I); }
    TDatumClass first() const { return Satz(0); }
    TDatumClass last() const { return Satz(size() - 1); }
    TDatumClass front() const { return first(); }
    TDatumClass back() const { return last(); }
    TDatumClass constFirst() const { return first(); }
    TDatumClass constLast() const { return last(); }
    TDatumListe first(qsizetype N) const { return Liste().first(N); }
    TDatumListe last(qsizetype N) const { return Liste().last(N); }
    TDatumListe mid(qsizetype P, qsizetype N = -1) const { return Liste().mid(P, N); }
    TDatumListe sliced(qsizetype P) const { return Liste().sliced(P); }
    TDatumListe sliced(qsizetype P, qsizetype N) const { return Liste().sliced(P, N); }
    bool isSharedWith(const TDatumListe &AListe) const { return Liste().isSharedWith(AListe); }

    // Changing: each counts one change first.
    TDatumListe &Aendern() {
        TSerienAenderungen::Zaehlen();
        Ausbreiten();
        return FListe;
    }
    operator TDatumListe &() { return Aendern(); }
    TDatumClass *data() { return Aendern().data(); }
    iterator begin() { return Aendern().begin(); }
    iterator end() { return Aendern().end(); }
    TDatumClass &operator[](qsizetype I) { return Aendern()[I]; }
    TDatumClass &first() { return Aendern().first(); }
    TDatumClass &last() { return Aendern().last(); }
    TDatumClass &front() { return Aendern().front(); }
    TDatumClass &back() { return Aendern().back(); }
    void append(const TDatumClass &R) { Aendern().append(R); }
    void append(const TDatumListe &L) { Aendern().append(L); }
    void push_back(const TDatumClass &R) { Aendern().push_back(R); }
    void prepend(const TDatumClass &R) { Aendern().prepend(R); }
    iterator insert(qsizetype I, const TDatumClass &R) { return Aendern().insert(I, R); }
    void remove(qsizetype I, qsizetype N = 1) { Aendern().remove(I, N); }
    void removeAt(qsizetype I) { Aendern().removeAt(I); }
    void removeFirst() { Aendern().removeFirst(); }
    void removeLast() { Aendern().removeLast(); }
    template <typename P> qsizetype removeIf(P APraedikat) {
        return Aendern().removeIf(std::move(APraedikat));
    }
    iterator erase(const_iterator AVon, const_iterator ABis) { return Aendern().erase(AVon, ABis); }
    void clear() {
        TSerienAenderungen::Zaehlen();
        FMuster.reset();
        FListe.clear();
    }
    void resize(qsizetype N) { Aendern().resize(N); }
    void reserve(qsizetype N) { Aendern().reserve(N); }
    void squeeze() { Aendern().squeeze(); }
    void swap(TDatumListe &AListe) noexcept {
        TSerienAenderungen::Zaehlen();
        Ausbreiten();
        FListe.swap(AListe);
    }
    void swap(TSerienDatumListe &AListe) noexcept {
        TSerienAenderungen::Zaehlen();
        FListe.swap(AListe.FListe);
        FMuster.swap(AListe.FMuster);
    }

private:
    TDatumClass Satz(qsizetype I) const {
        const qsizetype N = FListe.size();
        if (I < N) [[likely]]
            return std::as_const(FListe)[I];
        Q_ASSERT(FMuster && I - N < FMuster->Anzahl);
        return FMuster->Satz(I - N);
    }
    void AusbreitenJetzt() const;

    // Mutable for Ausbreiten only: every other const member reads them through const
    // references (a non-const access to a shared QList would copy it).
    mutable TDatumListe FListe;
    mutable TDatumMusterZeiger FMuster;
};

inline void swap(TSerienDatumListe &A, TSerienDatumListe &B) noexcept {
    A.swap(B);
}
