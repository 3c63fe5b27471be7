// The messages of the instance channel: whatever a peer sends, in whatever pieces it
// arrives, gives the same messages, and only the three known ones.
#include "FuzzUmgebung.h"

#include "platform/TKanalLeser.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    if (ASize == 0)
        return 0;
    // The first byte chooses how the rest is cut into pieces.
    const int Stueck = AData[0] % 17 + 1;
    const QByteArrayView Daten(reinterpret_cast<const char *>(AData + 1), qsizetype(ASize - 1));
    TKanalLeser Ganz;
    const QList<int> Erwartet = Ganz.Hinzufuegen(Daten);
    TKanalLeser Teile;
    QList<int> Erhalten;
    for (qsizetype I = 0; I < Daten.size(); I += Stueck)
        Erhalten +=
            Teile.Hinzufuegen(Daten.sliced(I, std::min<qsizetype>(Stueck, Daten.size() - I)));
    if (Erhalten != Erwartet || Ganz.FremdS() != Teile.FremdS())
        FuzzBefund("the pieces gave other messages than the whole");
    for (const int N : Erwartet)
        if (N != 1124 && N != 1224 && N != 1424)
            FuzzBefund("an unknown message was passed on");
    if (Erwartet.size() > Daten.size() / 5)
        FuzzBefund("more messages than lines");
    return 0;
}
