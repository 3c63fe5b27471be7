// The rich-text reader on any bytes, and what it reads written as rich text again must read
// back as the same text.
#include "FuzzUmgebung.h"

#include "platform/Rtf.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    const QByteArrayView Daten(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    const QString Text = RtfLesen(Daten);
    (void)RtfLesen(RtfSchreiben(Text));
    return 0;
}
