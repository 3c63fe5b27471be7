#pragma once

#include "TDatumClass.h"

#include <QSharedData>
#include <atomic>
#include <utility>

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

// The regular rest of a long date list, kept as a rule instead of as records: after the
// list's own records come Anzahl more, record n being record n % k of Muster with its three
// days moved on by (n / k) * Schritt days. The reader keeps the records past a series' end
// (stored up to the calendar's limit, never shown) this way.
struct TDatumMuster : QSharedData {
    TDatumListe Muster;   // k records; in date order, the last at most Schritt after the first
    qint32 Schritt = 0;   // days, > 0
    qsizetype Anzahl = 0; // records
    qint32 ErsterTag = 0; // the Datum of the first record and of the last one
    qint32 LetzterTag = 0;
    bool LoeschenS = false; // whether any record has LoeschenS

    // Fills in the days and the flag from Muster, Schritt and Anzahl.
    void Abschliessen();

    TDatumClass Satz(qsizetype N) const {
        const qsizetype K = Muster.size();
        return Verschoben(Muster[N % K], qint64(N / K) * Schritt);
    }

    // Calls AFunktion with every record in order.
    template <typename F> void FuerJeden(F &&AFunktion) const {
        const qsizetype K = Muster.size();
        qsizetype N = 0;
        for (qint64 Um = 0; N < Anzahl; Um += Schritt) {
            for (qsizetype j = 0; j < K && N < Anzahl; ++j, ++N)
                AFunktion(Verschoben(Muster[j], Um));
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

    // Reading.
    const TDatumListe &Liste() const {
        Ausbreiten();
        return FListe;
    }
    operator const TDatumListe &() const { return Liste(); }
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
