/*
 * Converts whole text files between bytes on disk and text in memory. Reading takes the encoding
 * from the bytes just read, cuts off the mark, decodes and brings the lines to CR LF; writing
 * normalises the lines first, encodes them and hands the bytes to a QSaveFile. Rich text bypasses
 * the line handling and goes through RtfLesen and RtfSchreiben. DateiKodierung applies the same
 * header test to four bytes alone, so both ways of asking agree on an unchanged file.
 */
#include "TextDatei.h"

#include "SicheresSpeichern.h"
#include "Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The lines of AText, each ended by CR LF (lines end at CR LF, CR or LF).
QString Zeilen(QStringView AText) {
    QString Ergebnis;
    // The extra sixteenth is room for line ends that grow from one character to two; if it is not
    // enough, the string just reallocates.
    Ergebnis.reserve(AText.size() + AText.size() / 16 + 2);
    const qsizetype N = AText.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = AText.at(I);
        if (C == u'\r' || C == u'\n') {
            // CR LF is taken as one line end; without the skip "a\r\nb" would gain an empty line.
            if (C == u'\r' && I + 1 < N && AText.at(I + 1) == u'\n')
                ++I;
            Ergebnis.append(QLatin1String("\r\n"));
        } else {
            Ergebnis.append(C);
        }
    }
    // Ends a last line that has no line end, while empty text stays empty: "a\n\nb" becomes
    // "a\r\n\r\nb\r\n".
    if (!Ergebnis.isEmpty() && !Ergebnis.endsWith(QLatin1String("\r\n")))
        Ergebnis.append(QLatin1String("\r\n"));
    return Ergebnis;
}

// The byte order mark is already cut off: a U+FEFF that follows it is part of the text and
// must stay (the decoder would otherwise drop it as a second mark).
QString Dekodieren(QStringDecoder::Encoding AKodierung, QByteArrayView ADaten) {
    // Stateless treats ADaten as the whole input, so a sequence cut off at its end is an error and
    // is not held back for a next call.
    QStringDecoder Dekodierer(AKodierung, QStringDecoder::Flag::Stateless |
                                              QStringDecoder::Flag::ConvertInitialBom);
    return Dekodierer.decode(ADaten);
}

QString Fehlertext(const QString &AVorlage, const QString &ADateiname, const QString &AGrund) {
    // The two-argument arg fills both places in one pass, so a file name that contains "%2" is not
    // altered by the reason.
    return AVorlage.arg(QFileInfo(ADateiname).fileName(), AGrund);
}

// The encoding by the first bytes of a file.
int KodierungVonKopf(QByteArrayView AKopf) {
    unsigned char B[4] = {0, 0, 0, 0};
    for (qsizetype I = 0; I < 4 && I < AKopf.size(); ++I)
        B[I] = static_cast<unsigned char>(AKopf[I]);
    if (B[0] == 0xEF && B[1] == 0xBB && B[2] == 0xBF)
        return kdUtf8;
    if (B[0] == 0xFF && B[1] == 0xFE && B[2] == 0 && B[3] == 0)
        return kdUnicode;
    if (B[0] == 0 && B[1] == 0 && B[2] == 0xFE && B[3] == 0xFF)
        return kdUnicode;
    if ((B[0] == 0xFF && B[1] == 0xFE) || (B[0] == 0xFE && B[1] == 0xFF))
        return kdUnicode;
    if (B[0] == '{' && B[1] == '\\' && B[2] == 'r')
        return kdRtf;
    return kdAnsi;
}

} // namespace

int DateiKodierung(const QString &ADateiname) {
    QFile Datei(ADateiname);
    if (QFileInfo(ADateiname).isDir() || !Datei.open(QIODevice::ReadOnly))
        return kdUnlesbar;
    char Kopf[4];
    const qint64 Gelesen = Datei.read(Kopf, 4);
    // Only a negative count is a failure. An empty file reads 0 bytes and comes out as kdAnsi.
    if (Gelesen < 0)
        return kdUnlesbar;
    return KodierungVonKopf(QByteArrayView(Kopf, Gelesen));
}

bool TextDateiSchreiben(const QString &ADateiname, const QString &AText, int AKodierung,
                        const TRtfSchrift *ASchrift, QString *AFehler) {
    QByteArray Daten;
    if (AKodierung == kdRtf) {
        Daten = ASchrift ? RtfSchreiben(AText, *ASchrift) : RtfSchreiben(AText);
    } else if (AKodierung == kdUnlesbar || AKodierung == kdAnsi) {
        Daten = Windows1252Kodieren(Zeilen(AText));
    } else if (AKodierung == kdUtf8) {
        Daten = QByteArray("\xEF\xBB\xBF") + Zeilen(AText).toUtf8();
    } else {
        const QString Text = Zeilen(AText);
        Daten.reserve(2 + Text.size() * 2);
        Daten.append("\xFF\xFE", 2);
        for (QChar C : Text) {
            // Low byte first, whatever the byte order of the machine: U+20AC is written as AC 20.
            // Surrogate pairs need no special care, since their two units are already UTF-16.
            Daten.append(static_cast<char>(C.unicode() & 0xFF));
            Daten.append(static_cast<char>(C.unicode() >> 8));
        }
    }

    // A new file is the owner's alone; the old file stays whole until the new one is.
    QSaveFile Datei(ADateiname);
    QString Grund;
    // The steps must run in this order, and the chain stops at the first failure, so no later step
    // can overwrite its Grund.
    if (!SpeichernOeffnen(Datei, &Grund) || !SpeichernSchreiben(Datei, Daten, &Grund) ||
        !SpeichernAbschliessen(Datei, &Grund)) {
        Datei.cancelWriting();
        if (AFehler)
            *AFehler = Fehlertext(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben "
                                                 "werden: %2"),
                                  ADateiname, Grund);
        return false;
    }
    return true;
}

bool TextDateiLesen(const QString &ADateiname, int &AKodierung, QString &AText, QString *AFehler) {
    AText.clear();
    QFile Datei(ADateiname);
    QByteArray Daten;
    bool GelesenS = !QFileInfo(ADateiname).isDir() && Datei.open(QIODevice::ReadOnly);
    if (GelesenS) {
        Daten = Datei.readAll();
        // readAll has no failure value of its own, so the device error must be asked to tell a
        // broken read from a short file.
        GelesenS = Datei.error() == QFileDevice::NoError;
    }
    if (!GelesenS) {
        AKodierung = kdUnlesbar;
        if (AFehler)
            *AFehler = Fehlertext(QStringLiteral("Die Datei \"%1\" kann nicht gelesen "
                                                 "werden: %2"),
                                  ADateiname, Datei.errorString());
        return false;
    }

    // The encoding is taken from the bytes read, so that a file changed meanwhile can never
    // be decoded by another file's header.
    AKodierung = KodierungVonKopf(Daten);
    // Checks the length too, which the zero-filled header in KodierungVonKopf does not: a file of
    // just FF FE must fall through to the two-byte case, because sliced(4) needs four bytes.
    const auto Beginnt = [&](const char *AKopf, qsizetype ALaenge) {
        return Daten.size() >= ALaenge && memcmp(Daten.constData(), AKopf, ALaenge) == 0;
    };
    const QByteArrayView Alle(Daten);
    switch (AKodierung) {
    case kdRtf:
        AText = RtfLesen(Alle);
        return true;
    case kdUtf8:
        // The mark has no zero byte, so the match proves that three bytes are there to cut off.
        AText = Zeilen(Dekodieren(QStringDecoder::Utf8, Alle.sliced(3)));
        return true;
    case kdUnicode:
        // The four-byte marks are tested first, since FF FE 00 00 also begins with FF FE and would
        // otherwise be decoded as UTF-16.
        if (Beginnt("\xFF\xFE\0\0", 4))
            AText = Zeilen(Dekodieren(QStringDecoder::Utf32LE, Alle.sliced(4)));
        else if (Beginnt("\0\0\xFE\xFF", 4))
            AText = Zeilen(Dekodieren(QStringDecoder::Utf32BE, Alle.sliced(4)));
        else if (Beginnt("\xFF\xFE", 2))
            AText = Zeilen(Dekodieren(QStringDecoder::Utf16LE, Alle.sliced(2)));
        else if (Beginnt("\xFE\xFF", 2))
            AText = Zeilen(Dekodieren(QStringDecoder::Utf16BE, Alle.sliced(2)));
        return true;
    default:
        AText = Zeilen(Windows1252Dekodieren(Alle));
        return true;
    }
}

bool TextDateiLesen(const QString &ADateiname, QString &AText, QString *AFehler) {
    int Kodierung = kdUnlesbar;
    return TextDateiLesen(ADateiname, Kodierung, AText, AFehler);
}
