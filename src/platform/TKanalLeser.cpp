/*
 * Gathers bytes in FZeile across calls, so a number split over two reads still counts once its
 * line feed arrives.
 */
#include "TKanalLeser.h"

namespace {

int Nachricht(QByteArrayView AZeile) {
    if (AZeile == "1224")
        return 1224;
    if (AZeile == "1424")
        return 1424;
    if (AZeile == "1124")
        return 1124;
    return 0;
}

} // namespace

QList<int> TKanalLeser::Hinzufuegen(QByteArrayView ADaten) {
    QList<int> Ergebnis;
    for (const char C : ADaten) {
        if (FFremdS)
            break;
        if (C == '\n') {
            if (const int N = Nachricht(FZeile))
                Ergebnis << N;
            FZeile.clear();
        } else if (FZeile.size() + 1 >= MaxZeile) {
            // Messages completed earlier in the same call are still returned; the flag is never
            // cleared.
            FFremdS = true;
            FZeile.clear();
        } else {
            FZeile += C;
        }
    }
    return Ergebnis;
}
