// The text-file reader with its encodings (byte order marks of UTF-8, UTF-16 and UTF-32,
// Windows-1252, rich text). What it read must write and read back as the same text in the
// encodings that can hold every character.
#include "FuzzUmgebung.h"

#include "platform/TextDatei.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    const QString Eingabe = FuzzDatei(QStringLiteral("eingabe.txt"), AData, ASize);
    int Kodierung = 0;
    QString Text;
    if (!TextDateiLesen(Eingabe, Kodierung, Text))
        FuzzBefund("a file that exists could not be read");
    if (Kodierung != DateiKodierung(Eingabe))
        FuzzBefund("reading reports another encoding than DateiKodierung");
    // Lines come back each ended by CR LF; written again in UTF-8 or UTF-16, they read the
    // same. (Rich text gives its text without a last line end, and may name characters
    // that are no valid UTF-16 on their own.)
    // A text that begins with U+0000 is left out too: in UTF-16 its byte order mark and
    // first character read as the UTF-32 byte order mark (FF FE 00 00), as everywhere.
    if (Kodierung == kdRtf || !Text.isValidUtf16() || Text.startsWith(QChar(0)))
        return 0;
    const QString Ausgabe = FuzzPfad(QStringLiteral("ausgabe.txt"));
    for (const int Ziel : {int(kdUtf8), int(kdUnicode)}) {
        if (!TextDateiSchreiben(Ausgabe, Text, Ziel))
            FuzzBefund("a text that was read could not be written");
        QString Wieder;
        int Gelesen = 0;
        if (!TextDateiLesen(Ausgabe, Gelesen, Wieder) || Gelesen != Ziel)
            FuzzBefund("a written text does not read back in its encoding");
        if (Wieder != Text) {
            std::fprintf(stderr, "encoding %d: read %s, again %s\n", Ziel,
                         Text.toUtf8().toHex(' ').constData(),
                         Wieder.toUtf8().toHex(' ').constData());
            FuzzBefund("a text read, written and read again changed");
        }
    }
    return 0;
}
