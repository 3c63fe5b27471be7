#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Splits what a peer sends on the instance channel into messages. A message is its number
// in decimal digits ended by a line feed: "1124", "1224" or "1424". Other lines are passed
// over. A peer that sends more than MaxZeile bytes without a line feed is not one of ours:
// from then on nothing it sends counts (FremdS). A line not ended when the peer goes away
// does not count either.
class TKanalLeser {
public:
    static constexpr qsizetype MaxZeile = 16;

    // Takes the next bytes and returns the messages they complete, in order.
    QList<int> Hinzufuegen(QByteArrayView ADaten);
    bool FremdS() const { return FFremdS; }

private:
    QByteArray FZeile;
    bool FFremdS = false;
};
