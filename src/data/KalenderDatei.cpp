#include "KalenderDatei.h"

#include "DateiText.h"
#include "TDaten.h"
#include "Wiederholung.h"

#include "platform/Einstellungen.h"
#include "platform/Meldungen.h"
#include "platform/SicheresSpeichern.h"
#include "platform/Speicherwachstum.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The edited calendar's synchronisation identity travels in the file as a series of its
// own with no records: every reader of the format drops such a series unseen (it has
// nothing to show up to its end date), so files with it stay readable everywhere, also by
// older versions, and a file without it is simply a calendar that was never synchronised.
// It is marked by its id and short text; its long text is the identity.
constexpr qint32 KennungsId = -1;
const QString KennungsText = QStringLiteral("Kalvora-Abgleich");

// A failure while reading or writing, with its German text.
struct TDateiFehler {
    QString Text;
};

QString Dateiname(const QString &AFilename) {
    return QDir::toNativeSeparators(AFilename);
}

// Messages are built in one pass (QString::arg with several arguments), so that a "%1" in a
// file name or in a quoted excerpt stays as it is.

// A short excerpt of bytes from a file for a message: printable ASCII as it is, every other
// byte (and the quote and backslash) as \xNN, at most MaxAuszug bytes, and the full length
// when it was cut.
constexpr int MaxAuszug = 16;
QString Auszug(const char *P, int ALaenge) {
    QString Text;
    const int N = std::min(ALaenge, MaxAuszug);
    for (int i = 0; i < N; ++i) {
        const auto B = quint8(P[i]);
        if (B >= 0x20 && B < 0x7F && B != '"' && B != '\\')
            Text += QLatin1Char(char(B));
        else
            Text += QStringLiteral("\\x%1").arg(B, 2, 16, QLatin1Char('0'));
    }
    Text = QLatin1Char('"') + Text + QLatin1Char('"');
    if (ALaenge > N)
        Text += QStringLiteral(" … (%1 Bytes)").arg(ALaenge);
    return Text;
}

} // namespace

bool TDateiKennung::Lesen(int ADeskriptor, TDateiKennung &AKennung) {
    struct stat Info {};
    if (ADeskriptor < 0 || ::fstat(ADeskriptor, &Info) != 0 || !S_ISREG(Info.st_mode))
        return false;
    AKennung.Geraet = quint64(Info.st_dev);
    AKennung.Knoten = quint64(Info.st_ino);
    AKennung.Groesse = qint64(Info.st_size);
    AKennung.Inhalt = qint64(Info.st_mtim.tv_sec) * 1000000000 + Info.st_mtim.tv_nsec;
    AKennung.Status = qint64(Info.st_ctim.tv_sec) * 1000000000 + Info.st_ctim.tv_nsec;
    return true;
}

namespace {

QString SchreibFehler(const QString &AFilename, const QString &AGrund) {
    return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
        .arg(Dateiname(AFilename), AGrund);
}

// ---------------------------------------------------------------- reading

// Whether the record at B is a record of one day (its three days the bytes AX) with the rest
// of its bytes AR8 and AR2: one test, no branch for each comparison.
inline bool EintagesSatzGleich(const quint8 *B, quint32 AX, quint64 AR8, quint16 AR2) {
    const auto T8 = qFromLittleEndian<quint64>(B);
    const auto T4 = qFromLittleEndian<quint32>(B + 8);
    quint64 A8;
    quint16 A2;
    std::memcpy(&A8, B + 12, 8);
    std::memcpy(&A2, B + 20, 2);
    return ((T8 ^ (quint64(AX) | (quint64(AX) << 32))) | (T4 ^ AX) | (A8 ^ AR8) | (A2 ^ AR2)) == 0;
}

// The texts of a file that repeat (the same short text in many series) share one string:
// every series holds the text it held before, only its characters are stored once. Short
// texts only, and at most MaxTexte different ones; every other text is a string of its own.
class TTextVorrat {
public:
    QString Text(const char *P, int ALaenge) {
        if (ALaenge == 0 || ALaenge > MaxLaenge)
            return QString::fromLatin1(P, ALaenge);
        if (FTabelle.empty())
            FTabelle.assign(Plaetze, TPlatz{});
        const quint64 H = Streuwert(P, ALaenge);
        const auto Kurz = quint32(H >> 32);
        size_t Platz = size_t(H) & (Plaetze - 1);
        for (; FTabelle[Platz].Nr >= 0; Platz = (Platz + 1) & (Plaetze - 1)) {
            const TPlatz &E = FTabelle[Platz];
            if (E.Streuwert == Kurz && E.Laenge == ALaenge &&
                std::memcmp(FZeichen.data() + E.Anfang, P, size_t(ALaenge)) == 0)
                return FTexte[size_t(E.Nr)];
        }
        QString Neu = QString::fromLatin1(P, ALaenge);
        if (FTexte.size() < MaxTexte) {
            FTabelle[Platz] = {Kurz, qint32(FTexte.size()), qint32(FZeichen.size()), ALaenge};
            FZeichen.insert(FZeichen.end(), P, P + ALaenge);
            FTexte.push_back(Neu);
        }
        return Neu;
    }

private:
    static constexpr int MaxLaenge = 128;
    static constexpr size_t Plaetze = size_t(1) << 15;
    // At most half of the places are taken, so a search ends soon at a free one.
    static constexpr size_t MaxTexte = Plaetze / 2;
    // A text's place: the upper half of its hash, its number and where its bytes are.
    struct TPlatz {
        quint32 Streuwert = 0;
        qint32 Nr = -1;
        qint32 Anfang = 0;
        qint32 Laenge = 0;
    };
    // A hash of a short text taken eight bytes at a time (the texts are the program's own:
    // no need to resist chosen collisions, a collision only costs a comparison).
    static quint64 Streuwert(const char *P, int ALaenge) {
        constexpr quint64 Faktor = 0x9E37'79B9'7F4A'7C15ULL;
        quint64 H = quint64(ALaenge) * Faktor;
        int i = 0;
        for (; i + 8 <= ALaenge; i += 8) {
            quint64 W;
            std::memcpy(&W, P + i, 8);
            H = (std::rotl(H, 23) ^ W) * Faktor;
        }
        if (i < ALaenge) {
            quint64 W = 0;
            std::memcpy(&W, P + i, size_t(ALaenge - i));
            H = (std::rotl(H, 23) ^ W) * Faktor;
        }
        return H ^ (H >> 29);
    }
    std::vector<TPlatz> FTabelle;
    std::vector<QString> FTexte;
    std::vector<char> FZeichen;
};

// Whether the bytes read as the characters of their numbers and need no change: no control
// character (CR, LF and tab allowed in a long text), no byte 7F to 9F.
bool Schlicht(const char *P, int ALaenge, bool ALangtextS) {
    for (int i = 0; i < ALaenge; ++i) {
        const auto B = quint8(P[i]);
        if (B >= 0x20 && B < 0x7F)
            continue;
        if (B >= 0xA0)
            continue;
        if (ALangtextS && (B == '\r' || B == '\n' || B == '\t'))
            continue;
        return false;
    }
    return true;
}

// A time field as the writer makes it: the length 5 in two bytes and "hh:mm" (7 bytes at P).
void ZeitFeldSchreiben(char *P, int AMinuteDesTages) {
    const int Stunde = AMinuteDesTages / 60;
    const int Minute = AMinuteDesTages % 60;
    P[0] = 0;
    P[1] = 5;
    P[2] = char('0' + Stunde / 10);
    P[3] = char('0' + Stunde % 10);
    P[4] = ':';
    P[5] = char('0' + Minute / 10);
    P[6] = char('0' + Minute % 10);
}

class TLeser {
public:
    explicit TLeser(QFile &ADatei)
        : FDatei(ADatei), FPuffer(TKalenderDatei::PufferGroesse, Qt::Uninitialized),
          FGroesse(ADatei.size()) {}

    // Whether unread bytes are left (in the buffer or in the file).
    bool HatMehr() { return Bereit(1); }

    quint8 Byte() {
        Brauche(1);
        return quint8(FPuffer[FPos++]);
    }

    qint32 Integer() {
        Brauche(4);
        const qint32 X = IntegerAus(reinterpret_cast<const quint8 *>(FPuffer.constData() + FPos));
        FPos += 4;
        return X;
    }

    // The file's order of an integer's bytes: the lowest byte first, then the others from the
    // highest down (B[0] | B[1] << 24 | B[2] << 16 | B[3] << 8): the big-endian reading of
    // the four bytes rotated left by one byte.
    static qint32 IntegerAus(const quint8 *B) {
        return qint32(std::rotl(__builtin_bswap32(qFromLittleEndian<quint32>(B)), 8));
    }
    // The four bytes of an integer in the file, read as one little-endian number
    // (qFromLittleEndian): the inverse of IntegerAus.
    static quint32 IntegerBytes(qint32 X) { return __builtin_bswap32(std::rotr(quint32(X), 8)); }

    // Length and position of a text's bytes in the buffer, valid until the next read.
    const char *TextBytes(int &ALaenge) {
        Brauche(2);
        ALaenge = (int(quint8(FPuffer[FPos])) << 8) | int(quint8(FPuffer[FPos + 1]));
        FPos += 2;
        Brauche(ALaenge);
        const char *P = FPuffer.data() + FPos;
        FPos += ALaenge;
        return P;
    }

    QString Text() {
        int L = 0;
        const char *P = TextBytes(L);
        return QString::fromLatin1(P, L);
    }

    // Room for a block of records put together before they go into a list (made once per
    // file, not for every series).
    static constexpr int Block = 256;
    TDatumClass *Satzpuffer() { return FSatzpuffer; }

    // The bytes of the whole records of ALaenge bytes each that the buffer holds from the
    // current place on, at most AAnzahl (their number in AGanz), for a caller that compares
    // them itself and then moves on past those it took (Ueberspringen).
    const quint8 *GanzeSaetze(qsizetype ALaenge, int AAnzahl, int &AGanz) const {
        AGanz = int(std::min<qsizetype>(AAnzahl, (FEnde - FPos) / ALaenge));
        return reinterpret_cast<const quint8 *>(FPuffer.constData() + FPos);
    }
    void Ueberspringen(qsizetype ABytes) { FPos += int(ABytes); }

    // The bytes of an occurrence record of the version.
    static qsizetype SatzLaenge(int AVersion) {
        return 12 + 2 + 5 + (AVersion >= 3 ? 3 : AVersion == 2 ? 2 : 1);
    }

    // A text of a series (repeated texts share their characters). Bytes 80 to 9F are the
    // characters of Windows-1252; a control character (a line break outside the long text,
    // an undefined byte) is taken out as TextFuerDatei does, and ErsetztS set.
    QString SerienText(bool ALangtextS) {
        int L = 0;
        const char *P = TextBytes(L);
        if (Schlicht(P, L, ALangtextS))
            return FVorrat.Text(P, L);
        AndersS = true;
        QString T = Windows1252Dekodieren(QByteArrayView(P, L));
        ErsetztS |= TextFuerDatei(T, ALangtextS);
        return T;
    }
    bool ErsetztS = false;
    // Set when a byte read is not the one the writer makes of the value read from it (a
    // flag other than "0" or "1", a time not "hh:mm", a text the reader changed): the series
    // is then written anew, never copied as it was read.
    bool AndersS = false;

    bool Flag() {
        const quint8 B = Byte();
        AndersS |= (B & 0xFE) != '0';
        return B == '1';
    }

    int Ziffer(const char *AFeld, int AMax) {
        const quint8 B = Byte();
        if (unsigned(B - '0') > unsigned(AMax))
            ZifferFehler(B, AFeld);
        return B - '0';
    }
    [[noreturn, gnu::noinline]] void ZifferFehler(quint8 B, const char *AFeld) {
        if (B < '0' || B > '9')
            Beschaedigt(QStringLiteral("ungültiges Zeichen im Feld %1").arg(QLatin1String(AFeld)));
        Beschaedigt(QStringLiteral("ungültiger Wert %1 im Feld %2")
                        .arg(QString::number(B - '0'), QLatin1String(AFeld)));
    }

    TDateTime Zeit() {
        int L = 0;
        const char *P = TextBytes(L);
        if (L == 5 && L == FLetzteZeitLaenge && std::memcmp(P, FLetzteZeit, 5) == 0)
            return FLetzterWert;
        TDateTime Wert = 0;
        if (!ZeitAusText(QString::fromLatin1(P, L), Wert))
            Beschaedigt(QStringLiteral("unlesbare Uhrzeit %1").arg(Auszug(P, L)));
        // Only a time as the writer makes it is kept for the next records (the direct path
        // takes a record with the same bytes without looking at them again).
        const auto Z = [P](int I) { return unsigned(quint8(P[I])) - '0'; };
        const bool WieGeschriebenS = L == 5 && Z(0) <= 9 && Z(1) <= 9 && P[2] == ':' && Z(3) <= 9 &&
                                     Z(4) <= 9 && Z(0) * 10 + Z(1) <= 23 && Z(3) * 10 + Z(4) <= 59;
        AndersS |= !WieGeschriebenS;
        if (WieGeschriebenS) {
            std::memcpy(FLetzteZeit, P, 5);
            FLetzteZeitLaenge = 5;
            FLetzterWert = Wert;
            FLetzteZeitFeld = Wert;
        }
        return Wert;
    }

    // Reads as many of the next AAnzahl occurrence records as take the common form straight
    // from the buffer into P: the whole record is buffered, its time is "hh:mm" in digits and
    // its digit is valid. Gives the same records as reading them field by field, and returns
    // how many it read; the record after them (if any of the AAnzahl are left) must then be
    // read field by field.
    int SaetzeDirekt(TDatumClass *P, int AAnzahl, int AVersion, bool AGanzerTagSerie) {
        const qsizetype Laenge = SatzLaenge(AVersion);
        const char *Anfang = FPuffer.constData();
        const auto *B = reinterpret_cast<const quint8 *>(Anfang + FPos);
        // As many records as are whole in the buffer, at most AAnzahl.
        const int Anzahl = int(std::min<qsizetype>(AAnzahl, (FEnde - FPos) / Laenge));
        // The last time read, kept in locals while the run lasts: its field as one number.
        quint64 ZeitText = 0;
        bool ZeitS = FLetzteZeitLaenge == 5;
        if (ZeitS)
            ZeitText = ZeitSchluessel(FLetzteZeit);
        TZeitFeld ZeitFeld = FLetzteZeitFeld;
        // The flags of a version's records: from the bytes after the digit, or the series'.
        const bool Version2 = AVersion >= 2;
        const bool Version3 = AVersion >= 3;
        unsigned Anders = 0;
        int k = 0;
        for (; k < Anzahl; ++k, B += Laenge) {
            // Bytes 12 to 18, read with the digit at 19.
            const quint64 Zeit = ZeitSchluessel(B + 12);
            if (!ZeitS || Zeit != ZeitText) {
                // A new time: length 5 and "hh:mm" in digits only here (anything else field
                // by field).
                if (B[12] != 0 || B[13] != 5)
                    break;
                const unsigned H1 = B[14] - '0', H2 = B[15] - '0', M1 = B[17] - '0',
                               M2 = B[18] - '0';
                if (H1 > 9 || H2 > 9 || B[16] != ':' || M1 > 9 || M2 > 9)
                    break;
                const int Stunde = int(H1 * 10 + H2);
                const int Minute = int(M1 * 10 + M2);
                if (Stunde > 23 || Minute > 59)
                    break;
                ZeitText = Zeit;
                ZeitS = true;
                ZeitFeld = TZeitFeld::AusMinute(Stunde * 60 + Minute);
            }
            const unsigned Aktiv = B[19] - '0';
            if (Aktiv >= unsigned(AktivTypAnzahl))
                break;
            TDatumClass R;
            R.Datum.SetzeTag(IntegerAus(B));
            R.VonDatum.SetzeTag(IntegerAus(B + 4));
            R.BisDatum.SetzeTag(IntegerAus(B + 8));
            R.VonZeit = ZeitFeld;
            R.AktivTyp = TAktivTyp(Aktiv);
            R.GanzerTagS = Version2 ? B[20] == '1' : AGanzerTagSerie;
            R.LoeschenS = Version3 && B[21] == '1';
            if (Version3)
                Anders |= unsigned((B[20] & 0xFE) ^ '0') | unsigned((B[21] & 0xFE) ^ '0');
            P[k] = R;
        }
        AndersS |= Anders != 0;
        FPos = int(reinterpret_cast<const char *>(B) - Anfang);
        if (ZeitS) {
            // The five characters back from the number (a time of digits and ':' only).
            for (int i = 0; i < 5; ++i)
                FLetzteZeit[i] = char((ZeitText >> (8 * (i + 2))) & 0xFF);
            FLetzteZeitLaenge = 5;
            FLetzterWert = ZeitFeld;
            FLetzteZeitFeld = ZeitFeld;
        }
        return k;
    }

    // A time field (the length bytes 0 and 5 and "hh:mm") as one number: the seven bytes
    // from P (read as eight, P[7] must be readable), or the length bytes and the five
    // characters AText.
    static quint64 ZeitSchluessel(const quint8 *P) {
        return qFromLittleEndian<quint64>(P) & 0x00FF'FFFF'FFFF'FFFFULL;
    }
    static quint64 ZeitSchluessel(const char *AText) {
        quint64 X = quint64(5) << 8;
        for (int i = 0; i < 5; ++i)
            X |= quint64(quint8(AText[i])) << (8 * (i + 2));
        return X;
    }

    // Bytes left in the file and the buffer together (by the size the file had when it was
    // opened: no system call for each series).
    qint64 Rest() const { return (FEnde - FPos) + std::max<qint64>(FGroesse - FDatei.pos(), 0); }

    qint64 Position() const { return FDatei.pos() - (FEnde - FPos); }

    // Goes on reading at byte APosition of the file (within the buffer when it holds it).
    void Springen(qint64 APosition) {
        const qint64 Anfang = FDatei.pos() - FEnde;
        if (APosition >= Anfang && APosition <= Anfang + FEnde) {
            FPos = int(APosition - Anfang);
            return;
        }
        if (!FDatei.seek(APosition)) {
            throw TDateiFehler{QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).")
                                   .arg(Dateiname(FDatei.fileName()), FDatei.errorString())};
        }
        FPos = FEnde = 0;
        FDateiEnde = false;
    }

    [[noreturn]] void Beschaedigt(const QString &AGrund) {
        throw TDateiFehler{
            QStringLiteral("Die Kalenderdatei \"%1\" ist beschädigt (%2, bei Byte "
                           "%3) und wurde nicht geladen.")
                .arg(Dateiname(FDatei.fileName()), AGrund, QString::number(Position()))};
    }

private:
    // Whether AAnzahl bytes are in the buffer: checked inline, the buffer topped up apart.
    bool Bereit(int AAnzahl) { return FEnde - FPos >= AAnzahl || Nachfuellen(AAnzahl); }

    [[gnu::noinline]] bool Nachfuellen(int AAnzahl) {
        if (FDateiEnde)
            return false;
        const int Uebrig = FEnde - FPos;
        if (Uebrig > 0 && FPos > 0)
            std::memmove(FPuffer.data(), FPuffer.data() + FPos, size_t(Uebrig));
        FPos = 0;
        FEnde = Uebrig;
        while (FEnde < TKalenderDatei::PufferGroesse) {
            const qint64 Gelesen =
                FDatei.read(FPuffer.data() + FEnde, TKalenderDatei::PufferGroesse - FEnde);
            if (Gelesen < 0) {
                throw TDateiFehler{
                    QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).")
                        .arg(Dateiname(FDatei.fileName()), FDatei.errorString())};
            }
            if (Gelesen == 0) {
                FDateiEnde = true;
                break;
            }
            FEnde += int(Gelesen);
        }
        return FEnde - FPos >= AAnzahl;
    }

    void Brauche(int AAnzahl) {
        if (!Bereit(AAnzahl))
            Beschaedigt(QStringLiteral("die Datei endet mitten in einem Eintrag"));
    }

    QFile &FDatei;
    QByteArray FPuffer;
    qint64 FGroesse;
    int FPos = 0;
    int FEnde = 0;
    bool FDateiEnde = false;
    char FLetzteZeit[5] = {};
    int FLetzteZeitLaenge = 0;
    TDateTime FLetzterWert = 0;
    TZeitFeld FLetzteZeitFeld;
    TTextVorrat FVorrat;
    TDatumClass FSatzpuffer[Block];
};

// Finds, while a series' records are read, the regular runs of them: a weekly appointment has
// one record every 7 days, a weekly three-day course three every 7 days, a monthly series one
// a month (each computed from the first by whole months). A run is kept as a rule
// (TDatumMuster) instead of as records, wherever it lies, with the few records that differ
// from it (a deactivated or moved occurrence) kept beside it. Records before the run, every
// record of a list out of order and every run that does not follow one rule stay records.
class TMusterFinder {
public:
    // Records in one period at most, and the fewest a run must have to be kept as a rule.
    static constexpr qsizetype MaxPeriode = 64;
    static constexpr qsizetype MinRest = 64;

    // AMonate: the months of the series' interval (0 for a step of days); AAnzahl: the
    // series' records (a list too short for a rule stays records at once).
    TMusterFinder(int AMonate, qint64 AAnzahl)
        : FMonate(AMonate), FZustand(AAnzahl < MinRest ? Aus : Vorn) {}

    // The next records of the series, in file order; what stays records is appended to AListe.
    void Nehmen(const TDatumClass *P, qsizetype N, TDatumListe &AListe) {
        qsizetype i = 0;
        while (i < N) {
            switch (FZustand) {
            case Aus:
                Anhaengen(AListe, P + i, P + N);
                return;
            case Vorn: {
                // The next record starts a run, unless the list is out of order.
                if (P[i].Datum.Tag() < FVorher) {
                    FZustand = Aus;
                    break;
                }
                FMuster.clear();
                FAusnahmen.clear();
                FMuster.append(P[i]);
                FVorher = P[i++].Datum.Tag();
                FZustand = Suchen;
                break;
            }
            case Suchen: {
                const TDatumClass &R = P[i];
                const TDatumClass &Erster = FMuster.first();
                if (R.Datum.Tag() < FMuster.last().Datum.Tag()) {
                    Aufgeben(AListe);
                    break;
                }
                ++i;
                FVorher = R.Datum.Tag();
                if (FMonate > 0 && FMuster.size() == 1 &&
                    Gleich(R, TDatumMuster::MonateVerschoben(Erster, FMonate))) {
                    // A step of months: each record computed from the first.
                    FSchritt = 0;
                    FAnzahl = 2;
                    Kalendertage::DatumAusTag(Erster.Datum.Tag(), FJahr, FMonat, FTagImMonat);
                    FEinTagS = Erster.VonDatum.Tag() == Erster.Datum.Tag() &&
                               Erster.BisDatum.Tag() == Erster.Datum.Tag();
                    // The month of the next record (the third) and its first day.
                    const qint64 Ziel = FJahr * 12 + (FMonat - 1) + 2 * qint64(FMonate);
                    FZielJahr = Ziel >= 0 ? Ziel / 12 : (Ziel - 11) / 12;
                    FZielMonat = unsigned(Ziel - FZielJahr * 12) + 1;
                    FZielErster = Kalendertage::TagAusDatum(FZielJahr, FZielMonat, 1);
                    FZustand = Folgen;
                    break;
                }
                const qint64 Schritt = qint64(R.Datum.Tag()) - Erster.Datum.Tag();
                if (Schritt > 0 && Schritt <= std::numeric_limits<qint32>::max() &&
                    Gleich(R, TDatumMuster::Verschoben(Erster, Schritt))) {
                    // One period found: what follows must repeat it.
                    FSchritt = qint32(Schritt);
                    FAnzahl = FMuster.size() + 1;
                    FJ = FAnzahl % FMuster.size();
                    FUm = qint64(FAnzahl / FMuster.size()) * FSchritt;
                    FZustand = Folgen;
                    break;
                }
                FMuster.append(R);
                if (FMuster.size() > MaxPeriode) {
                    // No period: these records stay records, a run may start after them.
                    Neuanfang(AListe);
                }
                break;
            }
            case Folgen: {
                if (FSchritt == 0) {
                    // A step of months.
                    for (; i < N; ++i) {
                        if (Gleich(P[i], Erwartet()))
                            FFolge = 0;
                        else if (!Abweichung(P[i], AListe))
                            break; // the run ended: the record starts the next one
                        Weiter();
                        FVorher = P[i].Datum.Tag();
                    }
                    break;
                }
                // In locals: this loop sees most of a big calendar's records.
                const TDatumClass *M = FMuster.constData();
                const qsizetype K = FMuster.size();
                qsizetype J = FJ;
                qint64 Um = FUm;
                const qsizetype Von = i;
                for (; i < N; ++i) {
                    const TDatumClass &R = P[i];
                    const TDatumClass &E = M[J];
                    if (R.Datum.Tag() != E.Datum.Tag() + Um ||
                        R.VonDatum.Tag() != E.VonDatum.Tag() + Um ||
                        R.BisDatum.Tag() != E.BisDatum.Tag() + Um || !GleicherRest(R, E))
                        break;
                    if (++J == K) {
                        J = 0;
                        Um += FSchritt;
                    }
                }
                FAnzahl += i - Von;
                FJ = J;
                FUm = Um;
                if (i > Von) {
                    FVorher = P[i - 1].Datum.Tag();
                    FFolge = 0;
                }
                if (i < N) {
                    if (!Abweichung(P[i], AListe))
                        break; // the run ended: the record starts the next one
                    Weiter();
                    FVorher = P[i++].Datum.Tag();
                }
                break;
            }
            }
        }
    }

    // Whether the run so far follows a rule (Roh can take the next records).
    bool FolgtRegel() const { return FZustand == Folgen; }

    // For a run that follows its rule: how many of the next records, given as the file's
    // bytes (AAnzahl records of ALaenge bytes, version AVersion), are its next ones. A record
    // is taken when its three days are the rule's and the rest of its bytes are those the
    // writer makes of the rule's record, so reading it would give that very record; any other
    // is left to be read (and compared) as a record.
    int Roh(const quint8 *B, int AAnzahl, qsizetype ALaenge, int AVersion) {
        if (FRohVersion != AVersion) {
            FRoh.resize(size_t(FMuster.size()) * RohBreite);
            for (qsizetype j = 0; j < FMuster.size(); ++j)
                RohSchreiben(FMuster[j], AVersion, FRoh.data() + j * RohBreite);
            FRohVersion = AVersion;
        }
        const size_t Rest = size_t(ALaenge - 12);
        int k = 0;
        if (FSchritt == 0 && FEinTagS && Rest == RohBreite) {
            // A record of one day moved on by months, version 3: the day of each record
            // worked out in locals (as Erwartet and Weiter do), its three days compared as
            // the bytes the writer makes of it.
            quint64 R8;
            quint16 R2;
            std::memcpy(&R8, FRoh.data(), 8);
            std::memcpy(&R2, FRoh.data() + 8, 2);
            qint64 Erster = FZielErster, Jahr = FZielJahr;
            unsigned Monat = FZielMonat;
            for (; k < AAnzahl; ++k, B += ALaenge) {
                const auto Tag =
                    qint32(Erster + qint64(std::min(FTagImMonat, MonatsLaenge(Jahr, Monat))) - 1);
                if (!EintagesSatzGleich(B, TLeser::IntegerBytes(Tag), R8, R2))
                    break;
                MonateWeiter(Erster, Jahr, Monat, FMonate);
            }
            FZielErster = Erster;
            FZielJahr = Jahr;
            FZielMonat = Monat;
            FAnzahl += k;
            if (k > 0)
                FFolge = 0;
            return k;
        }
        if (FSchritt == 0) {
            for (; k < AAnzahl; ++k, B += ALaenge) {
                const TDatumClass E = Erwartet();
                if (TLeser::IntegerAus(B) != E.Datum.Tag() ||
                    TLeser::IntegerAus(B + 4) != E.VonDatum.Tag() ||
                    TLeser::IntegerAus(B + 8) != E.BisDatum.Tag() ||
                    !GleicheBytes(B + 12, FRoh.data(), Rest))
                    break;
                Weiter();
            }
            if (k > 0)
                FFolge = 0;
            return k;
        }
        const TDatumClass *M = FMuster.constData();
        const qsizetype K = FMuster.size();
        qsizetype J = FJ;
        qint64 Um = FUm;
        if (K == 1 && Rest == RohBreite) {
            // One record a period (a weekly or daily series) of version 3: the record's values
            // in registers, each record's comparisons joined into one test.
            const qint64 D = M[0].Datum.Tag(), V = M[0].VonDatum.Tag(), Z = M[0].BisDatum.Tag();
            quint64 R8;
            quint16 R2;
            std::memcpy(&R8, FRoh.data(), 8);
            std::memcpy(&R2, FRoh.data() + 8, 2);
            const qint64 Schritt = FSchritt;
            if (D == V && V == Z) {
                // A record of one day: its three days are the same bytes, made once. No
                // record matches a day beyond 32 bits: the run stops before it.
                constexpr qint64 Groesster = std::numeric_limits<qint32>::max();
                const qint64 Erster = D + Um;
                const int Bis =
                    Erster > Groesster || Erster < std::numeric_limits<qint32>::min()
                        ? 0
                        : int(std::min<qint64>(AAnzahl, (Groesster - Erster) / Schritt + 1));
                for (; k < Bis; ++k, B += ALaenge) {
                    if (!EintagesSatzGleich(B, TLeser::IntegerBytes(qint32(D + Um)), R8, R2))
                        break;
                    Um += Schritt;
                }
                FAnzahl += k;
                FUm = Um;
                if (k > 0)
                    FFolge = 0;
                return k;
            }
            for (; k < AAnzahl; ++k, B += ALaenge) {
                quint64 A8;
                quint16 A2;
                std::memcpy(&A8, B + 12, 8);
                std::memcpy(&A2, B + 20, 2);
                const quint64 Unterschied = quint64((qint64(TLeser::IntegerAus(B)) - Um) ^ D) |
                                            quint64((qint64(TLeser::IntegerAus(B + 4)) - Um) ^ V) |
                                            quint64((qint64(TLeser::IntegerAus(B + 8)) - Um) ^ Z) |
                                            (A8 ^ R8) | (A2 ^ R2);
                if (Unterschied != 0)
                    break;
                Um += Schritt;
            }
            FAnzahl += k;
            FUm = Um;
            if (k > 0)
                FFolge = 0;
            return k;
        }
        for (; k < AAnzahl; ++k, B += ALaenge) {
            const TDatumClass &E = M[J];
            if (TLeser::IntegerAus(B) != E.Datum.Tag() + Um ||
                TLeser::IntegerAus(B + 4) != E.VonDatum.Tag() + Um ||
                TLeser::IntegerAus(B + 8) != E.BisDatum.Tag() + Um ||
                !GleicheBytes(B + 12, FRoh.data() + J * RohBreite, Rest))
                break;
            if (++J == K) {
                J = 0;
                Um += FSchritt;
            }
        }
        FAnzahl += k;
        FJ = J;
        FUm = Um;
        if (k > 0)
            FFolge = 0;
        return k;
    }

    // The Datum of the last record of the run so far (after Roh took records).
    qint32 LetzterTag() {
        FVorher = RegelSatz(FAnzahl - 1).Datum.Tag();
        return FVorher;
    }

    // Whether every further record stays a record (the list is out of order).
    bool NurSaetze() const { return FZustand == Aus; }

    // After the last record: a long enough run becomes the list's rule; else its records go
    // to the list.
    void Abschliessen(TSerienDatumListe &AListe) {
        if (FZustand == Folgen && FAnzahl >= MinRest) {
            auto *M = new TDatumMuster;
            Regel(*M);
            M->Abschliessen();
            // The room reserved for all records is given back.
            if (AListe.Vorn().size() < AListe.Vorn().capacity())
                AListe.squeeze();
            AListe.MusterSetzen(TDatumMusterZeiger(M));
            return;
        }
        if (FZustand == Suchen || FZustand == Folgen)
            Aufgeben(AListe);
    }

private:
    enum TZustand { Vorn, Suchen, Folgen, Aus };

    // The bytes after the days of a record as the writer makes them: time, digit, flags.
    static constexpr qsizetype RohBreite = 10;
    static void RohSchreiben(const TDatumClass &R, int AVersion, quint8 *P) {
        ZeitFeldSchreiben(reinterpret_cast<char *>(P), R.VonZeit.Minute());
        P[7] = quint8('0' + int(R.AktivTyp));
        P[8] = AVersion >= 2 ? quint8(R.GanzerTagS ? '1' : '0') : 0;
        P[9] = AVersion >= 3 ? quint8(R.LoeschenS ? '1' : '0') : 0;
    }
    // The bytes after a record's days: those of version 3 (10 bytes) in two loads, not a
    // call of memcmp for each record.
    static bool GleicheBytes(const quint8 *A, const quint8 *B, size_t ALaenge) {
        if (ALaenge == RohBreite) {
            quint64 A8, B8;
            quint16 A2, B2;
            std::memcpy(&A8, A, 8);
            std::memcpy(&B8, B, 8);
            std::memcpy(&A2, A + 8, 2);
            std::memcpy(&B2, B + 8, 2);
            return A8 == B8 && A2 == B2;
        }
        return std::memcmp(A, B, ALaenge) == 0;
    }
    // Everything but the days.
    static bool GleicherRest(const TDatumClass &A, const TDatumClass &B) {
        return A.VonZeit.Minute() == B.VonZeit.Minute() && A.AktivTyp == B.AktivTyp &&
               A.GanzerTagS == B.GanzerTagS && A.LoeschenS == B.LoeschenS;
    }
    static bool Gleich(const TDatumClass &A, const TDatumClass &B) {
        return A.Datum.Tag() == B.Datum.Tag() && A.VonDatum.Tag() == B.VonDatum.Tag() &&
               A.BisDatum.Tag() == B.BisDatum.Tag() && GleicherRest(A, B);
    }

    // The rule's record at place N of the run, without exceptions.
    TDatumClass RegelSatz(qsizetype N) const {
        if (FSchritt == 0)
            return TDatumMuster::MonateVerschoben(FMuster.first(), qint64(N) * FMonate);
        const qsizetype K = FMuster.size();
        return TDatumMuster::Verschoben(FMuster[N % K], qint64(N / K) * FSchritt);
    }
    // The rule's next record (a step of months); a record of one day from the date of the
    // first one, worked out once.
    TDatumClass Erwartet() const {
        if (!FEinTagS)
            return RegelSatz(FAnzahl);
        TDatumClass R = FMuster.first();
        // Far outside the calendar the day is cut to 32 bits as Regel() cuts it.
        const auto Tag = qint32(
            FZielErster + qint64(std::min(FTagImMonat, MonatsLaenge(FZielJahr, FZielMonat))) - 1);
        R.Datum.SetzeTag(Tag);
        R.VonDatum.SetzeTag(Tag);
        R.BisDatum.SetzeTag(Tag);
        return R;
    }
    static unsigned MonatsLaenge(qint64 AJahr, unsigned AMonat) {
        static constexpr unsigned Laengen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (AMonat == 2 && AJahr % 4 == 0 && (AJahr % 100 != 0 || AJahr % 400 == 0))
            return 29;
        return Laengen[AMonat - 1];
    }
    // AMonate months on from the month AMonat of AJahr whose first day is AErster.
    static void MonateWeiter(qint64 &AErster, qint64 &AJahr, unsigned &AMonat, int AMonate) {
        if (AMonate == 1) {
            AErster += MonatsLaenge(AJahr, AMonat);
            if (++AMonat > 12) {
                AMonat = 1;
                ++AJahr;
            }
        } else {
            AMonat += unsigned(AMonate);
            AJahr += (AMonat - 1) / 12;
            AMonat = (AMonat - 1) % 12 + 1;
            AErster = Kalendertage::TagAusDatum(AJahr, AMonat, 1);
        }
    }
    // Moves the place of the next record on by one.
    void Weiter() {
        if (FSchritt == 0) {
            // The month of the next record, FMonate on, and its first day.
            MonateWeiter(FZielErster, FZielJahr, FZielMonat, FMonate);
        }
        ++FAnzahl;
        if (FSchritt > 0 && ++FJ == FMuster.size()) {
            FJ = 0;
            FUm += FSchritt;
        }
    }

    // A record R that differs from the run's next one: kept as an exception when the run has
    // few of them, R is a few in a row at most, and R stays in date order between the record
    // before and the rule's next one. Otherwise the run ends here: its records stay records,
    // and R starts a new one (false).
    bool Abweichung(const TDatumClass &R, TDatumListe &AListe) {
        const qsizetype K = FMuster.size();
        const qsizetype Hoechstens = std::max<qsizetype>(16, FAnzahl / 16);
        if (qsizetype(FAusnahmen.size()) < Hoechstens && FFolge < 2 * K + 4 &&
            R.Datum.Tag() >= FVorher && R.Datum.Tag() <= RegelSatz(FAnzahl + 1).Datum.Tag()) {
            FAusnahmen.push_back({FAnzahl, R});
            ++FFolge;
            return true;
        }
        Neuanfang(AListe);
        return false;
    }

    static void Anhaengen(TDatumListe &AListe, const TDatumClass *AVon, const TDatumClass *ABis) {
        if (ABis > AVon)
            AListe.append(TDatumListe::const_iterator(AVon), TDatumListe::const_iterator(ABis));
    }

    // The run so far as a rule.
    void Regel(TDatumMuster &M) {
        M.Muster = FMuster;
        M.Schritt = FSchritt;
        M.Monate = FSchritt == 0 ? FMonate : 0;
        M.Anzahl = FAnzahl;
        M.Ausnahmen = FAusnahmen;
    }

    // The run read so far goes to the list as records.
    void Ausschreiben(TDatumListe &AListe) {
        if (FZustand == Folgen) {
            TDatumMuster M;
            Regel(M);
            M.Anhaengen(AListe);
        } else {
            AListe.append(FMuster);
        }
        FMuster.clear();
        FAusnahmen.clear();
        FFolge = 0;
        FRohVersion = 0;
    }
    // So does everything after it (a list out of order).
    void Aufgeben(TDatumListe &AListe) {
        Ausschreiben(AListe);
        FZustand = Aus;
    }
    void Aufgeben(TSerienDatumListe &AListe) {
        TDatumListe &L = AListe.Aendern();
        Aufgeben(L);
    }
    // The next record may start a new run.
    void Neuanfang(TDatumListe &AListe) {
        Ausschreiben(AListe);
        FZustand = Vorn;
    }

    int FMonate;
    TZustand FZustand;
    qint32 FVorher = std::numeric_limits<qint32>::min(); // the Datum of the record before
    TDatumListe FMuster;
    std::vector<TDatumMuster::TAusnahme> FAusnahmen;
    qsizetype FFolge = 0; // exceptions in a row just before
    qint64 FJahr = 0;     // a step of months: the date of the first record
    unsigned FMonat = 0, FTagImMonat = 0;
    qint64 FZielJahr = 0; // and the month of the next one, with its first day
    unsigned FZielMonat = 1;
    qint64 FZielErster = 0;
    bool FEinTagS = false;    // and whether it is a record of one day
    qint32 FSchritt = 0;      // days; 0 for a step of months
    qsizetype FAnzahl = 0;    // records of the run so far
    qsizetype FJ = 0;         // the place in the period of the next record
    qint64 FUm = 0;           // and how far it is moved
    std::vector<quint8> FRoh; // RohSchreiben of each record of the period, for version FRohVersion
    int FRohVersion = 0;
};

std::unique_ptr<TDatenClass> LiesSerie(TLeser &L, int AVersion, TSpeicherwachstum &AWachstum) {
    auto S = std::make_unique<TDatenClass>();
    L.AndersS = false;
    const quint8 Intervall = L.Byte();
    if (Intervall >= AnzeigenTypAnzahl)
        L.Beschaedigt(QStringLiteral("ungültiges Intervall %1").arg(Intervall));
    S->AnzeigenTyp = TAnzeigenTyp(Intervall);
    S->CounterS = L.Flag();
    S->CounterStart = L.Integer();
    S->EndeDatum = L.Integer();
    bool GanzerTagSerie = false;
    if (AVersion == 1)
        GanzerTagSerie = L.Flag();
    S->Id = L.Integer();
    L.ErsetztS = false;
    S->Kurztext = L.SerienText(false);
    S->Langtext = L.SerienText(true);
    S->Sounddatei = L.SerienText(false);
    S->SounddateiS = AVersion >= 3 ? L.Flag() : !S->Sounddatei.isEmpty();
    S->TagTyp = TTagTyp(L.Ziffer("TagTyp", TagTypAnzahl - 1));
    const qint32 N = L.Integer();
    if (N < 0)
        L.Beschaedigt(QStringLiteral("negative Anzahl von Terminen"));
    // Never trust the count for the allocation: a record takes at least 17 bytes. Room for
    // all records is taken once the list has shown that none of them will be kept as a rule
    // (it is out of order); until then room for one block.
    const qsizetype Hoechstens = qsizetype(std::min<qint64>(N, L.Rest() / 17 + 1));
    TDatumListe &Liste = S->DatumListe;
    Liste.reserve(std::min<qsizetype>(Hoechstens, TLeser::Block));
    bool ReserviertS = Hoechstens <= TLeser::Block;
    AWachstum.Pruefen();
    // The records are put together a small block at a time in a buffer that stays in the
    // cache and then copied to the end of the list whole, so the list's fresh memory is
    // written once.
    constexpr qint32 Block = TLeser::Block;
    TDatumClass *Satz = L.Satzpuffer();
    TMusterFinder Finder(IntervallMonate(S->AnzeigenTyp), N);
    bool SortiertS = true;
    qint32 Vorher = std::numeric_limits<qint32>::min();
    const qsizetype Laenge = TLeser::SatzLaenge(AVersion);
    qint32 Stueck = 8;
    for (qint32 i = 0; i < N;) {
        bool RegelS = Finder.FolgtRegel();
        if (RegelS) {
            // A rest that follows its rule: its records are compared in the buffer, not read.
            int Ganz = 0;
            const quint8 *Roh = L.GanzeSaetze(Laenge, N - i, Ganz);
            const int Genommen = Finder.Roh(Roh, Ganz, Laenge, AVersion);
            if (Genommen > 0) {
                L.Ueberspringen(Genommen * Laenge);
                i += Genommen;
                Vorher = Finder.LetzterTag();
                if (i == N)
                    break;
            }
        }
        // After such a run one record is read as a record: it refills the buffer or ends the
        // rule. Otherwise a block, small at first (a short series' rule shows after a few
        // records, and from then on its records are compared in the buffer, not decoded).
        const qint32 Anzahl = RegelS ? 1 : std::min({N - i, Stueck, Block});
        Stueck = std::min(2 * Stueck, Block);
        for (qint32 k = 0; k < Anzahl;) {
            k += L.SaetzeDirekt(Satz + k, Anzahl - k, AVersion, GanzerTagSerie);
            if (k == Anzahl)
                break;
            TDatumClass R;
            R.Datum.SetzeTag(L.Integer());
            R.VonDatum.SetzeTag(L.Integer());
            R.BisDatum.SetzeTag(L.Integer());
            R.VonZeit = L.Zeit();
            R.AktivTyp = TAktivTyp(L.Ziffer("AktivTyp", AktivTypAnzahl - 1));
            R.GanzerTagS = AVersion >= 2 ? L.Flag() : GanzerTagSerie;
            R.LoeschenS = AVersion >= 3 ? L.Flag() : false;
            Satz[k++] = R;
        }
        // Whether the records are in date order, while the block is in the cache.
        for (qint32 k = 0; k < Anzahl; ++k) {
            const qint32 Tag = Satz[k].Datum.Tag();
            SortiertS &= Tag >= Vorher;
            Vorher = Tag;
        }
        if (!ReserviertS && Finder.NurSaetze()) {
            Liste.reserve(Hoechstens);
            AWachstum.Pruefen();
            ReserviertS = true;
        }
        Finder.Nehmen(Satz, Anzahl, Liste);
        i += Anzahl;
    }
    Finder.Abschliessen(S->DatumListe);
    S->SortierungBekannt(SortiertS);
    return S;
}

// Whether the AAnzahl records of version 3 at P are each of the form SaetzeDirekt takes (a time
// "hh:mm", a valid digit), and in ATrefferS whether one of them lies on a day AVon to AVon +
// ASpanne; nothing is decoded.
bool SaetzeSchlicht(const quint8 *P, qint64 AAnzahl, qint32 AVon, quint32 ASpanne,
                    bool &ATrefferS) {
    constexpr qint64 Laenge = 22; // TLeser::SatzLaenge(3)
    const quint8 *const Ende = P + AAnzahl * Laenge;
    // Bytes 12 to 19 of the record checked last: time and digit (most records repeat them).
    quint64 Geprueft = 0;
    bool GeprueftS = false;
    bool TrefferS = false;
    for (; P < Ende; P += Laenge) {
        __builtin_prefetch(P + 16 * Laenge);
        quint64 Rest;
        std::memcpy(&Rest, P + 12, 8);
        if (!GeprueftS || Rest != Geprueft) {
            if (P[12] != 0 || P[13] != 5)
                return false;
            const unsigned H1 = P[14] - '0', H2 = P[15] - '0', M1 = P[17] - '0', M2 = P[18] - '0';
            if (H1 > 9 || H2 > 9 || P[16] != ':' || M1 > 9 || M2 > 9 || H1 * 10 + H2 > 23 ||
                M1 * 10 + M2 > 59 || unsigned(P[19] - '0') >= unsigned(AktivTypAnzahl))
                return false;
            Geprueft = Rest;
            GeprueftS = true;
        }
        TrefferS |= quint32(TLeser::IntegerAus(P)) - quint32(AVon) <= ASpanne;
    }
    ATrefferS = TrefferS;
    return true;
}

// Walks the bytes of a whole file of version 3 series by series and notes where each series
// begins that has a record on one of the days AVon to ABis. Every field is checked as LiesSerie
// checks it, the records as SaetzeDirekt takes them, without decoding them; false for anything
// else (another version, another form of record, a text that is not plain, a damaged or short
// file): such a file is for the whole reader to read. The series' headers are walked first;
// the records of a large file are then checked by a few threads, each a part of the series.
bool SerienImZeitraum(const quint8 *ADaten, qint64 AGroesse, qint32 AVon, qint32 ABis,
                      std::vector<qint64> &AAnfaenge) {
    static constexpr quint8 Magie[] = {0, 4, 'K', 'V', '_', '3'};
    if (AGroesse < qint64(sizeof Magie) || std::memcmp(ADaten, Magie, sizeof Magie) != 0)
        return false;
    constexpr qint64 Laenge = 22; // TLeser::SatzLaenge(3)
    const quint32 Spanne = quint32(qint64(ABis) - AVon);
    const quint8 *P = ADaten + sizeof Magie;
    const quint8 *const Ende = ADaten + AGroesse;
    const auto Text = [&](bool ALangtextS) {
        if (Ende - P < 2)
            return false;
        const int L = (int(P[0]) << 8) | int(P[1]);
        if (Ende - P - 2 < L || !Schlicht(reinterpret_cast<const char *>(P + 2), L, ALangtextS))
            return false;
        P += 2 + L;
        return true;
    };
    struct TSerie {
        qint64 Anfang; // of the series
        qint64 Saetze; // of its records
        qint32 Anzahl; // of records
    };
    std::vector<TSerie> Serien;
    while (P < Ende) {
        const quint8 *const Anfang = P;
        // Interval, counter flag, counter start, end date and id.
        if (Ende - P < 14 || P[0] >= AnzeigenTypAnzahl)
            return false;
        P += 14;
        if (!Text(false) || !Text(true) || !Text(false))
            return false;
        // Sound flag, kind, count.
        if (Ende - P < 6 || P[1] < '0' || P[1] > '0' + TagTypAnzahl - 1)
            return false;
        const qint32 N = TLeser::IntegerAus(P + 2);
        P += 6;
        if (N < 0 || (Ende - P) / Laenge < N)
            return false;
        Serien.push_back({Anfang - ADaten, P - ADaten, N});
        P += qint64(N) * Laenge;
    }
    // The records, in parts of about equal bytes.
    std::vector<char> Treffer(Serien.size(), 0);
    const auto Pruefen = [&](size_t AVonNr, size_t ABisNr) {
        for (size_t i = AVonNr; i < ABisNr; ++i) {
            bool TrefferS = false;
            if (!SaetzeSchlicht(ADaten + Serien[i].Saetze, Serien[i].Anzahl, AVon, Spanne,
                                TrefferS))
                return false;
            Treffer[i] = TrefferS;
        }
        return true;
    };
    constexpr qint64 ProFaden = qint64(32) << 20;
    const unsigned Faeden = unsigned(std::clamp<qint64>(
        std::min<qint64>(AGroesse / ProFaden, std::thread::hardware_concurrency()), 1, 4));
    bool GutS = true;
    if (Faeden <= 1) {
        GutS = Pruefen(0, Serien.size());
    } else {
        std::vector<size_t> Grenzen{0};
        for (size_t i = 0; i < Serien.size() && Grenzen.size() < Faeden; ++i) {
            if (Serien[i].Anfang >= AGroesse / Faeden * qint64(Grenzen.size()))
                Grenzen.push_back(i);
        }
        Grenzen.push_back(Serien.size());
        std::vector<char> Gut(Grenzen.size() - 1, 0);
        std::vector<std::thread> Laeufe;
        for (size_t t = 1; t + 1 < Grenzen.size(); ++t)
            Laeufe.emplace_back([&, t] { Gut[t] = Pruefen(Grenzen[t], Grenzen[t + 1]); });
        Gut[0] = Pruefen(Grenzen[0], Grenzen[1]);
        for (std::thread &T : Laeufe)
            T.join();
        GutS = std::all_of(Gut.cbegin(), Gut.cend(), [](char G) { return G != 0; });
    }
    if (!GutS)
        return false;
    for (size_t i = 0; i < Serien.size(); ++i) {
        if (Treffer[i])
            AAnfaenge.push_back(Serien[i].Anfang);
    }
    return true;
}

// ---------------------------------------------------------------- writing

class TSchreiber {
public:
    explicit TSchreiber(QSaveFile &ADatei)
        : FDatei(&ADatei), FPuffer(TKalenderDatei::PufferGroesse, Qt::Uninitialized) {}
    // Into memory only (the buffer grows): for the bytes of a series' fields alone.
    TSchreiber() : FPuffer(256, Qt::Uninitialized) {}

    void Byte(quint8 AWert) { *Platz(1) = char(AWert); }

    void Integer(qint32 AWert) { IntegerIn(Platz(4), AWert); }

    // The file's order of an integer's bytes (see TLeser::IntegerAus).
    static void IntegerIn(char *P, qint32 AWert) {
        const quint32 X = quint32(AWert);
        P[0] = char(X & 0xFF);
        P[1] = char((X >> 24) & 0xFF);
        P[2] = char((X >> 16) & 0xFF);
        P[3] = char((X >> 8) & 0xFF);
    }

    // An occurrence record of version 3, its items written into one place of the buffer
    // (the bytes of Integer, Zeit, Ziffer and Flag one after the other).
    void Satz(const TDatumClass &R) {
        char *P = Platz(22);
        IntegerIn(P, R.Datum.Tag());
        IntegerIn(P + 4, R.VonDatum.Tag());
        IntegerIn(P + 8, R.BisDatum.Tag());
        const int Minute = R.VonZeit.Minute();
        if (Minute != FLetzteMinute) {
            ZeitFeldSchreiben(FLetzteZeit, Minute);
            FLetzteMinute = Minute;
        }
        std::memcpy(P + 12, FLetzteZeit, 7);
        P[19] = char('0' + int(R.AktivTyp));
        P[20] = R.GanzerTagS ? '1' : '0';
        P[21] = R.LoeschenS ? '1' : '0';
    }

    void Datum(TDateTime AWert) { Integer(DatumWert(AWert)); }

    // One byte per character: ISO 8859-1 as it is, the characters of Windows-1252 beyond it
    // as their bytes 80 to 9F, anything else (never in a text made by TextFuerDatei) as "?".
    void Text(const QString &AText) {
        const QChar *Q = AText.constData();
        for (qsizetype i = 0; i < AText.size(); ++i) {
            const char16_t C = Q[i].unicode();
            if (C > 0xFF || (C >= 0x80 && C < 0xA0)) {
                Bytes(Windows1252Kodieren(AText));
                return;
            }
        }
        const int L = int(std::min<qsizetype>(AText.size(), TKalenderDatei::MaxTextLaenge));
        char *P = Platz(2);
        P[0] = char((L >> 8) & 0xFF);
        P[1] = char(L & 0xFF);
        P = Platz(L);
        for (int i = 0; i < L; ++i)
            P[i] = char(Q[i].unicode());
    }

    void Bytes(const QByteArray &AText) {
        const int L = int(std::min<qsizetype>(AText.size(), TKalenderDatei::MaxTextLaenge));
        char *P = Platz(2);
        P[0] = char((L >> 8) & 0xFF);
        P[1] = char(L & 0xFF);
        std::memcpy(Platz(L), AText.constData(), size_t(L));
    }

    void Flag(bool AWert) { Byte(FlagByte(AWert)); }
    void Ziffer(int AWert) { Byte(ZifferByte(AWert)); }
    static quint8 FlagByte(bool AWert) { return AWert ? '1' : '0'; }
    static quint8 ZifferByte(int AWert) { return quint8('0' + AWert); }
    static qint32 DatumWert(TDateTime AWert) { return GanzerTag(AWert); }

    void Leeren() {
        if (FFuell > 0)
            Direkt(FPuffer.constData(), FFuell);
        FFuell = 0;
    }

    // Bytes straight to the file, after what the buffer held was written (Leeren).
    void Direkt(const char *P, qint64 ALaenge) {
        QString Grund;
        if (!SpeichernSchreiben(*FDatei, QByteArrayView(P, ALaenge), &Grund))
            throw TDateiFehler{SchreibFehler(FDatei->fileName(), Grund)};
        FGeschrieben += ALaenge;
        // The disk starts on what is written while the rest is put together, instead of all
        // of it waiting for the sync at the end (a hint only: the sync still decides).
        if (FGeschrieben - FAngestossen >= Vorausschreiben) {
            if (const int D = FDatei->handle(); D >= 0)
                ::sync_file_range(D, FAngestossen, FGeschrieben - FAngestossen,
                                  SYNC_FILE_RANGE_WRITE);
            FAngestossen = FGeschrieben;
        }
    }

    // The bytes written so far, the buffer's included.
    qint64 Position() const { return FGeschrieben + FFuell; }

    // A writer into memory: what it holds, and emptied for the next bytes.
    QByteArrayView Inhalt() const { return QByteArrayView(FPuffer.constData(), FFuell); }
    void Zuruecksetzen() { FFuell = 0; }

private:
    char *Platz(int AAnzahl) {
        if (FFuell + AAnzahl > FPuffer.size()) {
            if (FDatei)
                Leeren();
            else
                FPuffer.resize(std::max<qsizetype>(2 * FPuffer.size(), FFuell + AAnzahl));
        }
        char *P = FPuffer.data() + FFuell;
        FFuell += AAnzahl;
        return P;
    }

    static constexpr qint64 Vorausschreiben = qint64(4) << 20;

    QSaveFile *FDatei = nullptr;
    QByteArray FPuffer;
    int FFuell = 0;
    qint64 FGeschrieben = 0;
    qint64 FAngestossen = 0; // the bytes up to here were handed to the disk
    int FLetzteMinute = -1;  // the time field of the record written last
    char FLetzteZeit[7] = {};
};

// A series' fields up to the number of its records, given to a writer (TSchreiber) or to a
// comparison with the bytes the file holds (TKopfVergleich).
template <typename TZiel> void SchreibeKopf(TZiel &W, const TDatenClass &S) {
    W.Byte(quint8(S.AnzeigenTyp));
    W.Flag(S.CounterS);
    W.Integer(S.CounterStart);
    W.Datum(S.EndeDatum);
    W.Integer(S.Id);
    W.Text(S.Kurztext);
    W.Text(S.Langtext);
    W.Text(S.Sounddatei);
    W.Flag(S.SounddateiS);
    W.Ziffer(S.TagTyp);
    W.Integer(S.Count());
}

void SchreibeSerie(TSchreiber &W, const TDatenClass &S) {
    SchreibeKopf(W, S);
    // A rest kept as a rule is written from it, record by record, as it stands.
    S.DatumListe.FuerJeden([&W](const TDatumClass &R) { W.Satz(R); });
}

// The bytes of an occurrence record as the writer makes them (version 3).
constexpr qint64 SatzBytes = 22;

// Compares the fields of a series, item by item as SchreibeKopf gives them, with the bytes at
// P, as the writer would write each item (its bytes made by TSchreiber's own functions, a
// text not taken by the fast path encoded by TSchreiber and compared); nothing is put
// together first. Gleich: every item was the bytes there.
class TKopfVergleich {
public:
    TKopfVergleich(const char *P, qint64 ALaenge, TSchreiber &AEinzeln)
        : FAnfang(P), FP(P), FEnde(P + ALaenge), FEinzeln(AEinzeln) {}

    void Byte(quint8 AWert) {
        if (const char *P = Nehmen(1))
            FGleichS &= quint8(*P) == AWert;
    }
    void Integer(qint32 AWert) {
        if (const char *P = Nehmen(4)) {
            char B[4];
            TSchreiber::IntegerIn(B, AWert);
            FGleichS &= std::memcmp(P, B, 4) == 0;
        }
    }
    void Flag(bool AWert) { Byte(TSchreiber::FlagByte(AWert)); }
    void Ziffer(int AWert) { Byte(TSchreiber::ZifferByte(AWert)); }
    void Datum(TDateTime AWert) { Integer(TSchreiber::DatumWert(AWert)); }

    void Text(const QString &AText) {
        if (!FGleichS)
            return;
        // The fast path: the bytes are the length and the characters as ISO 8859-1, none of
        // them 80 to 9F. A text equal to them holds only characters below 100 outside 80 to
        // 9F, which the writer writes as exactly these bytes.
        const qsizetype N = AText.size();
        if (N <= TKalenderDatei::MaxTextLaenge && FEnde - FP >= 2 + N &&
            ((int(quint8(FP[0])) << 8) | int(quint8(FP[1]))) == N) {
            const char *P = FP + 2;
            if (OhneC1(P, N) &&
                QtPrivate::equalStrings(QStringView(AText), QLatin1StringView(P, N))) {
                FP = P + N;
                return;
            }
        }
        FEinzeln.Zuruecksetzen();
        FEinzeln.Text(AText);
        const QByteArrayView B = FEinzeln.Inhalt();
        if (const char *P = Nehmen(B.size()))
            FGleichS &= std::memcmp(P, B.data(), size_t(B.size())) == 0;
    }

    bool Gleich() const { return FGleichS; }
    // The bytes compared.
    qint64 Laenge() const { return FP - FAnfang; }

private:
    // Whether none of the N bytes at P is 80 to 9F (their top three bits 100), eight at a
    // time: a byte of X ^ 80 is zero for those.
    static bool OhneC1(const char *P, qsizetype N) {
        constexpr quint64 Eins = 0x0101'0101'0101'0101ULL, Hoch = 0x8080'8080'8080'8080ULL;
        const auto Treffer = [](quint64 W) {
            const quint64 X = (W & 0xE0E0'E0E0'E0E0'E0E0ULL) ^ Hoch;
            return ((X - Eins) & ~X & Hoch) != 0;
        };
        qsizetype i = 0;
        for (; i + 8 <= N; i += 8) {
            quint64 W;
            std::memcpy(&W, P + i, 8);
            if (Treffer(W))
                return false;
        }
        if (i < N) {
            // The missing bytes as 00, which is never 80 to 9F.
            quint64 W = 0;
            std::memcpy(&W, P + i, size_t(N - i));
            return !Treffer(W);
        }
        return true;
    }

    const char *Nehmen(qsizetype ALaenge) {
        if (!FGleichS || FEnde - FP < ALaenge) {
            FGleichS = false;
            return nullptr;
        }
        const char *P = FP;
        FP += ALaenge;
        return P;
    }

    const char *FAnfang;
    const char *FP;
    const char *FEnde;
    TSchreiber &FEinzeln;
    bool FGleichS = true;
};

std::atomic<int> GKopiert{0};

// Thrown when the file read before is not what it was any more while its bytes are copied:
// the save then starts again and encodes every series.
struct TQuelleGeaendert {};

// The file the collection was read from (or last written to), while a save copies from it
// the bytes of the series that did not change. A series is copied when its list is the one
// read from its place (TDateiStelle) and its fields encode to the bytes there: then its
// bytes there are exactly what encoding it would give. Runs of such series that lie one
// after the other in the file are copied as one range, through a window of the file that
// moves forward as the save goes.
class TQuelle {
public:
    explicit TQuelle(std::shared_ptr<const TDateiAbbild> AAbbild) {
        if (!AAbbild || AAbbild->Stellen.empty())
            return;
        const QByteArray Pfad = QFile::encodeName(AAbbild->Pfad);
        FDeskriptor = ::open(Pfad.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        TDateiKennung Jetzt;
        if (FDeskriptor < 0 || !TDateiKennung::Lesen(FDeskriptor, Jetzt) ||
            !(Jetzt == AAbbild->Kennung))
            return;
        FAbbild = std::move(AAbbild);
    }
    ~TQuelle() {
        if (FDeskriptor >= 0)
            ::close(FDeskriptor);
    }
    TQuelle(const TQuelle &) = delete;
    TQuelle &operator=(const TQuelle &) = delete;

    // Whether S is copied: its bytes are then written to W as the next ones, now or with
    // the run of copied series they continue (Ausgeben).
    bool Kopieren(TSchreiber &W, const TDatenClass &S) {
        if (!FAbbild)
            return false;
        const TDateiStelle *St = Finden(S.DatumListe);
        if (!St)
            return false;
        // The fields take at most these bytes (a text one byte a character, its length two);
        // the comparison ends false where the file ends.
        const qint64 Hoechstens = std::min<qint64>(KopfBytes + qint64(S.Kurztext.size()) +
                                                       S.Langtext.size() + S.Sounddatei.size(),
                                                   FAbbild->Kennung.Groesse - St->Von);
        const char *P = Hoechstens > 0 ? Holen(W, St->Von, Hoechstens) : nullptr;
        if (!P)
            return false;
        TKopfVergleich Kopf(P, Hoechstens, FKopf);
        SchreibeKopf(Kopf, S);
        if (!Kopf.Gleich())
            return false;
        const qint64 Laenge = Kopf.Laenge() + SatzBytes * S.Count();
        if (FOffenBis == St->Von && FOffenVon < FOffenBis) {
            FOffenBis += Laenge;
        } else {
            Ausgeben(W);
            W.Leeren();
            FOffenVon = St->Von;
            FOffenBis = St->Von + Laenge;
        }
        return true;
    }

    // The bytes of the copied series not written yet.
    qint64 Offen() const { return FOffenBis - FOffenVon; }

    // Writes the run of copied series so far; before anything else goes to W.
    void Ausgeben(TSchreiber &W) {
        while (FOffenVon < FOffenBis) {
            if (FOffenVon < FAnfang || FOffenVon >= FEnde) {
                Fuellen(FOffenVon, Fenster);
                if (FOffenVon >= FEnde)
                    throw TQuelleGeaendert{}; // the file ends before
            }
            const qint64 N = std::min(FOffenBis, FEnde) - FOffenVon;
            W.Direkt(FFenster.constData() + (FOffenVon - FAnfang), N);
            FOffenVon += N;
        }
        FOffenVon = FOffenBis = 0;
    }

    // After the last series: whether the file is still the one whose bytes were copied.
    bool Unveraendert() const {
        if (!FAbbild)
            return true;
        TDateiKennung Jetzt;
        return TDateiKennung::Lesen(FDeskriptor, Jetzt) && Jetzt == FAbbild->Kennung;
    }

private:
    static constexpr qint64 Fenster = qint64(1) << 18;
    // The bytes of a series' fields besides the characters of its three texts.
    static constexpr qint64 KopfBytes = 1 + 1 + 4 + 4 + 4 + 3 * 2 + 1 + 1 + 4;

    // The place read for a list that is still the one read there, or null. Series are
    // usually saved in the order they were read: the place after the last one found is
    // tried first.
    const TDateiStelle *Finden(const TSerienDatumListe &AListe) {
        const std::vector<TDateiStelle> &St = FAbbild->Stellen;
        if (FNaechste < St.size() && AListe.Teilt(St[FNaechste].Vorn, St[FNaechste].Muster))
            return &St[FNaechste++];
        const quintptr K = Schluessel(AListe.Vorn(), AListe.Muster());
        if (K == 0)
            return nullptr;
        if (FPlaetze.empty()) {
            // Open addressing, at most half of the places taken: each place holds the number
            // of a TDateiStelle plus one (0 for a free place).
            size_t Anzahl = 16;
            while (Anzahl < 2 * St.size())
                Anzahl *= 2;
            FPlaetze.assign(Anzahl, 0);
            for (size_t i = 0; i < St.size(); ++i) {
                if (const quintptr Ks = Schluessel(St[i].Vorn, St[i].Muster.data())) {
                    size_t Platz = Streuen(Ks);
                    while (FPlaetze[Platz] != 0)
                        Platz = (Platz + 1) & (FPlaetze.size() - 1);
                    FPlaetze[Platz] = quint32(i + 1);
                }
            }
        }
        for (size_t Platz = Streuen(K); FPlaetze[Platz] != 0;
             Platz = (Platz + 1) & (FPlaetze.size() - 1)) {
            const size_t i = FPlaetze[Platz] - 1;
            if (AListe.Teilt(St[i].Vorn, St[i].Muster)) {
                FNaechste = i + 1;
                return &St[i];
            }
        }
        return nullptr;
    }
    size_t Streuen(quintptr K) const {
        return size_t((quint64(K) * 0x9E37'79B9'7F4A'7C15ULL) >> 32) & (FPlaetze.size() - 1);
    }
    static quintptr Schluessel(const TDatumListe &AVorn, const TDatumMuster *AMuster) {
        if (!AVorn.isEmpty())
            return quintptr(AVorn.constData());
        return quintptr(AMuster);
    }

    // The file's bytes from AVon on, ALaenge of them (null when the file ends before). A
    // window that has to move first writes the run of copied series it holds.
    const char *Holen(TSchreiber &W, qint64 AVon, qint64 ALaenge) {
        if (AVon < FAnfang || AVon + ALaenge > FEnde) {
            Ausgeben(W);
            Fuellen(AVon, std::max(ALaenge, Fenster));
            if (AVon + ALaenge > FEnde)
                return nullptr;
        }
        return FFenster.constData() + (AVon - FAnfang);
    }

    void Fuellen(qint64 AVon, qint64 ALaenge) {
        if (FFenster.size() < ALaenge)
            FFenster.resize(ALaenge);
        qint64 Gelesen = 0;
        while (Gelesen < ALaenge) {
            const ssize_t N = ::pread(FDeskriptor, FFenster.data() + Gelesen,
                                      size_t(ALaenge - Gelesen), off_t(AVon + Gelesen));
            if (N < 0 && errno == EINTR)
                continue;
            if (N < 0)
                throw TQuelleGeaendert{};
            if (N == 0)
                break;
            Gelesen += N;
        }
        FAnfang = AVon;
        FEnde = AVon + Gelesen;
    }

    std::shared_ptr<const TDateiAbbild> FAbbild;
    int FDeskriptor = -1;
    size_t FNaechste = 0;
    std::vector<quint32> FPlaetze; // the places by the key of their list, made when first needed
    TSchreiber FKopf;
    QByteArray FFenster;
    qint64 FAnfang = 0, FEnde = 0;       // what the window holds
    qint64 FOffenVon = 0, FOffenBis = 0; // the run of copied series not written yet
};

} // namespace

int TKalenderDatei::ZuletztKopiert() {
    return GKopiert;
}

QString TKalenderDatei::UnbekanntesFormatText() {
    return QStringLiteral("Das Dateiformat ist unbekannt!\r\nBitte installieren Sie die neueste "
                          "Version von ") +
           Homepage() + QLatin1Char('.');
}

bool TKalenderDatei::Laden(TDaten &ADaten, const QString &AFilename, bool AFehlerMeldungS,
                           int AIdDatei) {
    const TLadeErgebnis E = Laden(ADaten, AFilename, AIdDatei);
    if (!E.Ersetzt.isEmpty())
        Meldungen().Information(ErsetztHinweis(E.Ersetzt));
    if (!E.OkS && (AFehlerMeldungS || !E.UnbekanntesFormatS))
        Meldungen().Fehler(E.Fehler);
    return E.OkS;
}

TLadeErgebnis TKalenderDatei::Laden(TDaten &ADaten, const QString &AFilename, int AIdDatei) {
    TLadeErgebnis E;
    ADaten.FFehlerText.clear();
    if (AFilename.isEmpty() || !QFileInfo(AFilename).isFile()) {
        E.OkS = true;
        return E;
    }
    if (AIdDatei == 0)
        SpeicherresteEntfernen(AFilename);
    QFile Datei(AFilename);
    try {
        if (!Datei.open(QIODevice::ReadOnly)) {
            throw TDateiFehler{QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden (%2).")
                                   .arg(Dateiname(AFilename), Datei.errorString())};
        }
        TLeser L(Datei);
        int Version = 0;
        if (L.HatMehr()) {
            // A file too short for its magic text has an unknown format, not a damaged one.
            try {
                const QString Magie = L.Text();
                for (int V = 3; V >= 1; --V) {
                    if (Magie == QStringLiteral("KV_%1").arg(V))
                        Version = V;
                }
            } catch (const TDateiFehler &) {
                Version = 0;
            }
        }
        if (Version == 0) {
            ADaten.FFehlerText = E.Fehler = UnbekanntesFormatText();
            E.UnbekanntesFormatS = true;
            return E;
        }
        std::vector<std::unique_ptr<TDatenClass>> Gelesen;
        // The records take about three quarters of the file's bytes in memory.
        TSpeicherwachstum Wachstum(size_t(std::max<qint64>(Datei.size(), 0)));
        QStringList Ersetzt;
        QString Kennung;
        // Where the series of the edited calendar lie in the file, for the next save (the
        // identity taken before the first byte is read: a change while reading gives the file
        // another one).
        std::shared_ptr<TDateiAbbild> Abbild;
        if (AIdDatei == 0 && Version == 3) {
            Abbild = std::make_shared<TDateiAbbild>();
            if (!TDateiKennung::Lesen(Datei.handle(), Abbild->Kennung))
                Abbild.reset();
            else
                Abbild->Pfad = QFileInfo(AFilename).absoluteFilePath();
        }
        while (L.HatMehr()) {
            const qint64 Von = L.Position();
            auto S = LiesSerie(L, Version, Wachstum);
            if (S->EndeDatumValid()) {
                if (L.ErsetztS)
                    Ersetzt.append(S->Kurztext);
                if (Abbild && !L.AndersS)
                    Abbild->Stellen.push_back(
                        {Von, S->DatumListe.Vorn(), S->DatumListe.MusterZeiger()});
                Gelesen.push_back(std::move(S));
            } else if (S->Count() == 0 && S->Id == KennungsId && S->Kurztext == KennungsText) {
                Kennung = S->Langtext;
            }
        }
        if (AIdDatei > 0) {
            for (auto &S : Gelesen)
                S->IdDatei = AIdDatei;
        }
        ADaten.FaktenVergessen();
        ADaten.Liste = std::move(Gelesen);
        ADaten.FVersion = Version;
        ADaten.FDateiAbbild = std::make_shared<TDateiAbbildHalter>();
        if (Abbild)
            ADaten.FDateiAbbild->Setzen(std::move(Abbild));
        if (AIdDatei == 0)
            ADaten.FAbgleichkennung = Kennung;
        // The first view build's facts of every series take their room while the heap grows
        // in large steps (one page fault per huge page, not per 4 KiB of some 8 MB).
        ADaten.FaktenReservieren();
        Wachstum.Pruefen();
        ADaten.FaktenAnpassen();
        E.Ersetzt = std::move(Ersetzt);
        E.OkS = true;
        return E;
    } catch (const TDateiFehler &F) {
        ADaten.FFehlerText = E.Fehler = F.Text;
        return E;
    } catch (const std::bad_alloc &) {
        ADaten.FFehlerText = E.Fehler =
            QStringLiteral("Für die Kalenderdatei \"%1\" reicht der Speicher nicht.")
                .arg(Dateiname(AFilename));
        return E;
    }
}

bool TKalenderDatei::LadenZeitraum(TDaten &ADaten, const QString &AFilename, int AVon, int ABis) {
    const auto Ganz = [&] { return Laden(ADaten, AFilename, true, 0); };
    if (AFilename.isEmpty() || !QFileInfo(AFilename).isFile() || ABis < AVon)
        return Ganz();
    QFile Datei(AFilename);
    if (!Datei.open(QIODevice::ReadOnly))
        return Ganz();
    const qint64 Groesse = Datei.size();
    uchar *Karte = Groesse > 0 ? Datei.map(0, Groesse) : nullptr;
    if (!Karte)
        return Ganz();
    std::vector<qint64> Anfaenge;
    const bool GenommenS = SerienImZeitraum(Karte, Groesse, AVon, ABis, Anfaenge);
    Datei.unmap(Karte);
    if (!GenommenS)
        return Ganz();
    ADaten.FFehlerText.clear();
    SpeicherresteEntfernen(AFilename);
    try {
        TLeser L(Datei);
        std::vector<std::unique_ptr<TDatenClass>> Gelesen;
        TSpeicherwachstum Wachstum(0);
        for (const qint64 Anfang : Anfaenge) {
            L.Springen(Anfang);
            auto S = LiesSerie(L, 3, Wachstum);
            if (S->EndeDatumValid())
                Gelesen.push_back(std::move(S));
        }
        ADaten.FaktenVergessen();
        ADaten.Liste = std::move(Gelesen);
        ADaten.FVersion = 3;
        ADaten.FAbgleichkennung.clear();
        // Part of a file: nothing of it is for a save to copy.
        ADaten.FDateiAbbild = std::make_shared<TDateiAbbildHalter>();
        ADaten.FaktenAnpassen();
        return true;
    } catch (const TDateiFehler &) {
        // The file changed since it was walked: it is read whole.
        return Ganz();
    } catch (const std::bad_alloc &) {
        return Ganz();
    }
}

bool TKalenderDatei::Speichern(const TDaten &ADaten, const QString &AFilename) {
    QString Fehler;
    if (Speichern(ADaten, AFilename, &Fehler))
        return true;
    Meldungen().Fehler(Fehler);
    return false;
}

bool TKalenderDatei::Speichern(const TDaten &ADaten, const QString &AFilename, QString *AFehler) {
    ADaten.FFehlerText.clear();
    if (AFilename.isEmpty())
        return true;
    SpeicherresteEntfernen(AFilename);
    const std::shared_ptr<TDateiAbbildHalter> Halter = ADaten.FDateiAbbild;
    std::shared_ptr<const TDateiAbbild> Vorher = Halter ? Halter->Holen() : nullptr;
    // A second pass, encoding every series, when the file copied from changed meanwhile.
    for (;;) {
        QSaveFile Datei(AFilename);
        try {
            QString Grund;
            if (!SpeichernOeffnen(Datei, &Grund)) {
                throw TDateiFehler{
                    QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden (%2).")
                        .arg(Dateiname(AFilename), Grund)};
            }
            TQuelle Quelle(std::move(Vorher));
            auto Neu = std::make_shared<TDateiAbbild>();
            TSchreiber W(Datei);
            W.Text(QStringLiteral("KV_3"));
            if (!ADaten.FAbgleichkennung.isEmpty()) {
                TDatenClass K;
                K.Id = KennungsId;
                K.Kurztext = KennungsText;
                K.Langtext = ADaten.FAbgleichkennung.left(MaxTextLaenge);
                SchreibeSerie(W, K);
            }
            Neu->Stellen.reserve(ADaten.Liste.size());
            int Kopiert = 0;
            for (const auto &S : ADaten.Liste) {
                if (S->Count() == 0 || S->IdDatei != 0 || !S->EndeDatumValid())
                    continue;
                const qint64 Von = W.Position() + Quelle.Offen();
                if (Quelle.Kopieren(W, *S)) {
                    ++Kopiert;
                } else {
                    Quelle.Ausgeben(W);
                    SchreibeSerie(W, *S);
                }
                Neu->Stellen.push_back({Von, S->DatumListe.Vorn(), S->DatumListe.MusterZeiger()});
            }
            Quelle.Ausgeben(W);
            W.Leeren();
            if (!Quelle.Unveraendert())
                throw TQuelleGeaendert{};
            // The new file's identity: the one written (its inode, size and time of its
            // content) once it stands under its name.
            TDateiKennung Geschrieben;
            const bool KennungS = TDateiKennung::Lesen(Datei.handle(), Geschrieben);
            if (!SpeichernAbschliessen(Datei, &Grund))
                throw TDateiFehler{SchreibFehler(AFilename, Grund)};
            if (Halter) {
                std::shared_ptr<const TDateiAbbild> Bild;
                TDateiKennung Jetzt;
                const int D = ::open(QFile::encodeName(AFilename).constData(),
                                     O_RDONLY | O_CLOEXEC | O_NOCTTY);
                if (KennungS && D >= 0 && TDateiKennung::Lesen(D, Jetzt) &&
                    Jetzt.Geraet == Geschrieben.Geraet && Jetzt.Knoten == Geschrieben.Knoten &&
                    Jetzt.Groesse == Geschrieben.Groesse && Jetzt.Inhalt == Geschrieben.Inhalt &&
                    Jetzt.Groesse == W.Position()) {
                    Neu->Kennung = Jetzt;
                    Neu->Pfad = QFileInfo(AFilename).absoluteFilePath();
                    Bild = std::move(Neu);
                }
                if (D >= 0)
                    ::close(D);
                Halter->Setzen(std::move(Bild));
            }
            GKopiert = Kopiert;
            return true;
        } catch (const TQuelleGeaendert &) {
            Datei.cancelWriting();
            Vorher.reset();
        } catch (const TDateiFehler &F) {
            Datei.cancelWriting();
            ADaten.FFehlerText = F.Text;
            if (AFehler)
                *AFehler = F.Text;
            return false;
        }
    }
}
