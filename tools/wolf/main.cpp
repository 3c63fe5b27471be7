// Writes "Wolf.wav", the howl the day information plays on a full-moon day: a synthesised
// howl (a rising and falling tone with vibrato and a few overtones), 16-bit mono PCM.

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Rate = 22050;
constexpr double Dauer = 2.6; // seconds
constexpr double Pi = 3.14159265358979323846;

void Wort32(QByteArray &A, quint32 W) {
    char B[4];
    qToLittleEndian(W, B);
    A.append(B, 4);
}
void Wort16(QByteArray &A, quint16 W) {
    char B[2];
    qToLittleEndian(W, B);
    A.append(B, 2);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("Aufruf: kalvora-wolf DATEI\n", stderr);
        return 2;
    }
    const int Anzahl = int(Rate * Dauer);
    QByteArray Daten;
    Daten.reserve(Anzahl * 2);
    double Phase = 0;
    for (int I = 0; I < Anzahl; ++I) {
        const double T = double(I) / Rate;
        const double X = T / Dauer;
        // The pitch rises from 380 Hz to 620 Hz, holds, and falls away at the end.
        const double Grund = 380 + 240 * std::sin(std::min(1.0, X * 1.6) * Pi / 2) -
                             260 * std::max(0.0, X - 0.7) / 0.3;
        const double Frequenz = Grund * (1 + 0.012 * std::sin(2 * Pi * 5.5 * T));
        Phase += 2 * Pi * Frequenz / Rate;
        // Soft start, long fade.
        const double Huelle = std::min(1.0, T / 0.25) * std::pow(std::max(0.0, 1 - X), 0.6);
        const double Wert = Huelle * (0.70 * std::sin(Phase) + 0.20 * std::sin(2 * Phase) +
                                      0.08 * std::sin(3 * Phase));
        Wort16(Daten, quint16(qint16(std::lround(Wert * 0.8 * 32767))));
    }
    QByteArray Datei;
    Datei.append("RIFF");
    Wort32(Datei, quint32(36 + Daten.size()));
    Datei.append("WAVEfmt ");
    Wort32(Datei, 16);
    Wort16(Datei, 1); // PCM
    Wort16(Datei, 1); // mono
    Wort32(Datei, Rate);
    Wort32(Datei, Rate * 2);
    Wort16(Datei, 2);
    Wort16(Datei, 16);
    Datei.append("data");
    Wort32(Datei, quint32(Daten.size()));
    Datei.append(Daten);
    QFile F(QString::fromLocal8Bit(argv[1]));
    if (!F.open(QIODevice::WriteOnly) || F.write(Datei) != Datei.size()) {
        std::fprintf(stderr, "%s kann nicht geschrieben werden.\n", argv[1]);
        return 1;
    }
    return 0;
}
