#pragma once

#include <QString>

// The background colours the user can choose for the text windows, by number.

struct THintergrundfarbe {
    const char16_t *Name;
    int Rot;
    int Gruen;
    int Blau;
};

constexpr int HintergrundAnzahl = 19;
// "Weiß": the background when nothing else is chosen.
constexpr int HintergrundStandard = 1;

// A number outside 0..18 becomes 0.
int HintergrundNrKorrigiert(int ANr);

// The colour with that number (corrected as above).
const THintergrundfarbe &Hintergrundfarbe(int ANr);
QString HintergrundName(int ANr);
