#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>

// SplitMix64: small, fast and the same sequence on every platform and library, so that the
// generated calendars of the benchmarks are the same bytes on every run.
class TZufall {
public:
    explicit TZufall(quint64 ASaat) : FZustand(ASaat) {}

    quint64 Naechste() {
        quint64 Z = (FZustand += 0x9E3779B97F4A7C15ull);
        Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
        Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
        return Z ^ (Z >> 31);
    }
    // 0 .. AAnzahl-1
    int Bis(int AAnzahl) { return int(Naechste() % quint64(AAnzahl)); }
    // AVon .. ABis
    int Zwischen(int AVon, int ABis) { return AVon + Bis(ABis - AVon + 1); }
    bool Prozent(int AProzent) { return Bis(100) < AProzent; }

    template <typename T, size_t N> QString Aus(const T (&AListe)[N]) {
        return QString::fromUtf16(AListe[Bis(int(N))]);
    }

private:
    quint64 FZustand;
};
