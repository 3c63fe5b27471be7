// The hand-off file a second start leaves for the running instance, read as the running
// instance reads it; and the argument of a second start made absolute.
#include "FuzzUmgebung.h"

#include "platform/TInstanz.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    FuzzVorbereiten(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *AData, size_t ASize) {
    const QString Datei = FuzzDatei(QStringLiteral("Kalvora.tmp"), AData, ASize);
    const QString Argument = TInstanz::UebergabeLesen(Datei);
    if (qint64(ASize) > TInstanz::MaxUebergabe && !Argument.isEmpty())
        FuzzBefund("an overlong hand-off file was taken");
    const QString Absolut = TInstanz::ArgumentAufloesen(Argument, QStringLiteral("/ordner"));
    if (Argument.isEmpty() != Absolut.isEmpty())
        FuzzBefund("an argument got lost or appeared");
    const QString Datei2 =
        Absolut.startsWith(QLatin1String("/I:"), Qt::CaseInsensitive) ? Absolut.mid(3) : Absolut;
    if (!Datei2.isEmpty() && !QDir::isAbsolutePath(Datei2))
        FuzzBefund("a resolved argument is not absolute");
    return 0;
}
