#pragma once

#include "TSerienDatumListe.h"

#include <QString>
#include <memory>
#include <mutex>
#include <vector>

// What a save needs to know of the calendar file a collection was read from (or last written
// to) to copy the bytes of a series that did not change instead of encoding them again.

// A file's identity: device, inode, size and the times of its last change of content and of
// its status, in nanoseconds. A file written to or replaced since has another one.
struct TDateiKennung {
    quint64 Geraet = 0;
    quint64 Knoten = 0;
    qint64 Groesse = -1;
    qint64 Inhalt = 0; // mtime
    qint64 Status = 0; // ctime
    bool operator==(const TDateiKennung &) const = default;

    // The identity of the open file ADeskriptor (false when it cannot be found out).
    static bool Lesen(int ADeskriptor, TDateiKennung &AKennung);
};

// A series whose bytes in the file are exactly those the writer makes of it: where they
// begin, and the date list read from there, shared. Holding the list makes every later change
// of it give the series a new array, so a series whose list is still this one (Teilt) and
// whose other fields encode to the bytes at Von is what the file holds there.
struct TDateiStelle {
    qint64 Von = 0;
    TDatumListe Vorn;
    TDatumMusterZeiger Muster;
};

struct TDateiAbbild {
    QString Pfad; // absolute
    TDateiKennung Kennung;
    std::vector<TDateiStelle> Stellen; // in file order
};

// The picture of the file, shared by a collection and its copies: a save of a copy (the
// window's save runs on one in a thread) gives the picture of the file it wrote back to the
// original this way. Whatever the picture says is checked against the series at the save,
// so a picture that belongs to a series' other copy is never wrong, at most of no use.
class TDateiAbbildHalter {
public:
    std::shared_ptr<const TDateiAbbild> Holen() const {
        std::lock_guard<std::mutex> Sperre(FSperre);
        return FAbbild;
    }
    void Setzen(std::shared_ptr<const TDateiAbbild> AAbbild) {
        std::lock_guard<std::mutex> Sperre(FSperre);
        FAbbild = std::move(AAbbild);
    }

private:
    mutable std::mutex FSperre;
    std::shared_ptr<const TDateiAbbild> FAbbild;
};
