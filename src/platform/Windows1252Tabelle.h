#pragma once

// The characters of the bytes 80 to 9F of Windows-1252, the one table of the code page. The
// five bytes the code page leaves undefined (81 8D 8F 90 9D) hold the character of the same
// number. A header of constants only, so that Frischler2, which links nothing of Kalvora,
// reads the same table.
inline constexpr char16_t Windows1252Bereich80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character of byte AByte.
constexpr char16_t Windows1252Zeichen(unsigned char AByte) {
    return AByte >= 0x80 && AByte < 0xA0 ? Windows1252Bereich80[AByte - 0x80] : char16_t(AByte);
}

// The byte of character AZeichen, or 0 when the code page has none (AZeichen 0 has byte 0).
constexpr unsigned char Windows1252ByteVon(char16_t AZeichen) {
    if (AZeichen < 0x80 || (AZeichen >= 0xA0 && AZeichen <= 0xFF))
        return static_cast<unsigned char>(AZeichen);
    for (int I = 0; I < 32; ++I)
        if (Windows1252Bereich80[I] == AZeichen)
            return static_cast<unsigned char>(0x80 + I);
    return 0;
}
