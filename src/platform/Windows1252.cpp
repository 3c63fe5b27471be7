#include "Windows1252.h"

namespace {

// Characters of the bytes 80 to 9F.
constexpr char16_t Bereich80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

unsigned char Windows1252Byte(QChar AZeichen) {
    const char16_t C = AZeichen.unicode();
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
        return static_cast<unsigned char>(C);
    for (int I = 0; I < 32; ++I)
        if (Bereich80[I] == C)
            return static_cast<unsigned char>(0x80 + I);
    return 0;
}

bool InWindows1252(QChar AZeichen) {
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
    QString Ergebnis(ABytes.size(), Qt::Uninitialized);
    QChar *Ziel = Ergebnis.data();
    for (qsizetype I = 0; I < ABytes.size(); ++I) {
        const auto B = static_cast<unsigned char>(ABytes[I]);
        Ziel[I] = B >= 0x80 && B < 0xA0 ? QChar(Bereich80[B - 0x80]) : QChar(char16_t(B));
    }
    return Ergebnis;
}
