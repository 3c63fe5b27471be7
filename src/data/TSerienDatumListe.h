#pragma once

#include "TDatumClass.h"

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

// The date list of a series. It reads like the list itself; every way of changing it (a
// writing member, assignment, a non-const element, iterator or reference) counts one change
// in TSerienAenderungen before it is made. A non-const reference or iterator counts when it
// is handed out: write through it right away, not after the next view was built.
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
        return *this;
    }
    TSerienDatumListe &operator=(TSerienDatumListe &&AListe) noexcept {
        TSerienAenderungen::Zaehlen();
        FListe = std::move(AListe.FListe);
        return *this;
    }
    TSerienDatumListe &operator=(const TDatumListe &AListe) {
        TSerienAenderungen::Zaehlen();
        FListe = AListe;
        return *this;
    }
    TSerienDatumListe &operator=(TDatumListe &&AListe) noexcept {
        TSerienAenderungen::Zaehlen();
        FListe = std::move(AListe);
        return *this;
    }

    // Reading.
    const TDatumListe &Liste() const { return FListe; }
    operator const TDatumListe &() const { return FListe; }
    qsizetype size() const { return FListe.size(); }
    qsizetype count() const { return FListe.count(); }
    qsizetype length() const { return FListe.length(); }
    bool isEmpty() const { return FListe.isEmpty(); }
    bool empty() const { return FListe.empty(); }
    qsizetype capacity() const { return FListe.capacity(); }
    const TDatumClass *constData() const { return FListe.constData(); }
    const TDatumClass *data() const { return FListe.data(); }
    const_iterator begin() const { return FListe.begin(); }
    const_iterator end() const { return FListe.end(); }
    const_iterator cbegin() const { return FListe.cbegin(); }
    const_iterator cend() const { return FListe.cend(); }
    const_iterator constBegin() const { return FListe.constBegin(); }
    const_iterator constEnd() const { return FListe.constEnd(); }
    const TDatumClass &operator[](qsizetype I) const { return FListe[I]; }
    const TDatumClass &at(qsizetype I) const { return FListe.at(I); }
    const TDatumClass &first() const { return FListe.first(); }
    const TDatumClass &last() const { return FListe.last(); }
    const TDatumClass &front() const { return FListe.front(); }
    const TDatumClass &back() const { return FListe.back(); }
    const TDatumClass &constFirst() const { return FListe.constFirst(); }
    const TDatumClass &constLast() const { return FListe.constLast(); }
    TDatumListe first(qsizetype N) const { return FListe.first(N); }
    TDatumListe last(qsizetype N) const { return FListe.last(N); }
    TDatumListe mid(qsizetype P, qsizetype N = -1) const { return FListe.mid(P, N); }
    TDatumListe sliced(qsizetype P) const { return FListe.sliced(P); }
    TDatumListe sliced(qsizetype P, qsizetype N) const { return FListe.sliced(P, N); }
    bool isSharedWith(const TDatumListe &AListe) const { return FListe.isSharedWith(AListe); }

    // Changing: each counts one change first.
    TDatumListe &Aendern() {
        TSerienAenderungen::Zaehlen();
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
    void clear() { Aendern().clear(); }
    void resize(qsizetype N) { Aendern().resize(N); }
    void reserve(qsizetype N) { Aendern().reserve(N); }
    void squeeze() { Aendern().squeeze(); }
    void swap(TDatumListe &AListe) noexcept {
        TSerienAenderungen::Zaehlen();
        FListe.swap(AListe);
    }
    void swap(TSerienDatumListe &AListe) noexcept {
        TSerienAenderungen::Zaehlen();
        FListe.swap(AListe.FListe);
    }

private:
    TDatumListe FListe;
};

inline void swap(TSerienDatumListe &A, TSerienDatumListe &B) noexcept {
    A.swap(B);
}
