#include "Hintergrundfarben.h"

namespace {
// "Dunkelgrau" has the same colour as "Grau", "Hellgrau" the same as "Silber", and "Braun"
// has blue as its largest part: the values are kept as users have always known them.
constexpr THintergrundfarbe Tabelle[HintergrundAnzahl] = {
    {u"Schwarz", 0, 0, 0},          {u"Weiß", 255, 255, 255},     {u"Gelb", 255, 255, 0},
    {u"Blau", 0, 0, 255},           {u"Marineblau", 0, 0, 128},   {u"Himmelblau", 166, 202, 240},
    {u"Blaugrün", 0, 128, 128},     {u"Grün", 0, 128, 0},         {u"Minzgrün", 192, 220, 192},
    {u"Gelbgrün", 0, 255, 0},       {u"Olivgrün", 128, 128, 0},   {u"Grau", 128, 128, 128},
    {u"Dunkelgrau", 128, 128, 128}, {u"Hellgrau", 192, 192, 192}, {u"Rot", 255, 0, 0},
    {u"Purpur", 128, 0, 128},       {u"Lila", 255, 0, 255},       {u"Silber", 192, 192, 192},
    {u"Braun", 43, 90, 139},
};
} // namespace

int HintergrundNrKorrigiert(int ANr) {
    return (ANr < 0 || ANr >= HintergrundAnzahl) ? 0 : ANr;
}

const THintergrundfarbe &Hintergrundfarbe(int ANr) {
    return Tabelle[HintergrundNrKorrigiert(ANr)];
}

QString HintergrundName(int ANr) {
    return QString::fromUtf16(Hintergrundfarbe(ANr).Name);
}
