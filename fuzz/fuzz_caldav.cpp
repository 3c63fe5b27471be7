// The reader of a CalDAV server's multi-status answers: it never crashes on deep, broken or
// hostile XML, and every response it keeps names an absolute path on the collection's server.
#include "FuzzUmgebung.h"

#include "caldav/WebDav.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    const QByteArray Eingabe(reinterpret_cast<const char *>(AData), qsizetype(ASize));
    const TMultistatus M =
        MultistatusLesen(Eingabe, QUrl(QStringLiteral("https://server.example/anna/kalender/")));
    for (const TDavEintrag &E : M.Eintraege) {
        if (!E.Pfad.startsWith(QLatin1Char('/')))
            FuzzBefund("a response without an absolute path was kept");
        (void)PfadOhneSchraegstrich(E.Pfad);
    }
    return 0;
}
