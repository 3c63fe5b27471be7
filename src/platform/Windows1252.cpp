/*
 * Converts text one UTF-16 unit at a time; both directions use the same table, so decoded bytes
 * encode back to themselves.
 */
#include "Windows1252.h"

#include "Windows1252Tabelle.h"

unsigned char Windows1252Byte(QChar AZeichen) {
    return Windows1252ByteVon(AZeichen.unicode());
}

bool InWindows1252(QChar AZeichen) {
    // Byte 0 also means "no byte", so U+0000 needs its own test.
    return AZeichen.unicode() == 0 || Windows1252Byte(AZeichen) != 0;
}

QByteArray Windows1252Kodieren(QStringView AText) {
    QByteArray Ergebnis;
    Ergebnis.reserve(AText.size());
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const QChar C = AText.at(I);
        if (InWindows1252(C)) {
            Ergebnis.append(static_cast<char>(Windows1252Byte(C)));
        } else {
            Ergebnis.append('?');
            // A character outside the basic plane is one character, not two.
            if (C.isHighSurrogate() && I + 1 < AText.size() && AText.at(I + 1).isLowSurrogate())
                ++I;
        }
    }
    return Ergebnis;
}

QString Windows1252Dekodieren(QByteArrayView ABytes) {
    // May start uninitialised because the loop fills each place: one byte gives exactly one QChar.
    QString Ergebnis(ABytes.size(), Qt::Uninitialized);
    QChar *Ziel = Ergebnis.data();
    for (qsizetype I = 0; I < ABytes.size(); ++I) {
        const auto B = static_cast<unsigned char>(ABytes[I]);
        Ziel[I] = QChar(Windows1252Zeichen(B));
    }
    return Ergebnis;
}
