// The settings store: any content of the settings file, read as the program reads its
// values. Each value read from the store gets its check here.
#include "FuzzUmgebung.h"

#include "platform/Einstellungen.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    QDir().mkpath(FuzzPfad(QStringLiteral("config")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    const QString Datei = EinstellungsDatei();
    QFile F(Datei);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
        FuzzBefund("cannot write the settings file");
    F.write(reinterpret_cast<const char *>(AData), qint64(ASize));
    F.close();
    if (Homepage().isEmpty())
        FuzzBefund("the homepage address is empty");
    return 0;
}
