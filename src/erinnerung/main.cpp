// kalvora-erinnerung: reminds of the calendar's appointments by desktop notifications, also
// while Kalvora's window is closed.

#include "TErinnerer.h"
#include "platform/Aufruf.h"
#include "platform/KlangSpieler.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr char Hilfe[] =
    "Aufruf: kalvora-erinnerung [DATEI] [--lead MIN]\n"
    "Erinnert als Mitteilung des Desktops an die Termine eines Kalenders, auch wenn Kalvora "
    "nicht offen ist.\n"
    "  DATEI        der Kalender (sonst der aus den Einstellungen)\n"
    "  --lead MIN   Minuten vor einem Termin, 0 bis 1440 (sonst aus den Einstellungen)\n"
    "  --help       diese Hilfe\n"
    "  --version    die Version\n";

} // namespace

// Exit codes: 0 after the version, 2 for a bad lead, 3 when Starten refuses, otherwise what
// AufrufPruefen or the event loop returns.
int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kalvora-erinnerung %s\n", KALVORA_VERSION);
            return 0;
        }
    TAufruf Aufruf;
    Aufruf.Hilfe = Hilfe;
    Aufruf.MaxArgumente = 1;
    Aufruf.Durchlassen = {{"lead", 1}};
    QStringList Argumente;
    // A negative code means go on; zero or more ends the program with it.
    const int Code = AufrufPruefen(argc, argv, Aufruf, Argumente);
    if (Code >= 0)
        return Code;
    std::optional<int> Vorlauf;
    // Reads the lead from both spellings, "--lead 15" and "--lead=15"; the last one given wins,
    // and nothing after "--" counts.
    for (int i = 1; i < argc; ++i) {
        const char *A = argv[i];
        const char *Wert = nullptr;
        if (std::strcmp(A, "--") == 0)
            break;
        // As the last argument this yields argv[argc], a null pointer by the language's rules,
        // which the check below skips.
        if (std::strcmp(A, "--lead") == 0)
            Wert = argv[++i];
        else if (std::strncmp(A, "--lead=", 7) == 0)
            Wert = A + 7;
        if (!Wert)
            continue;
        bool OkS = false;
        const int Minuten = QString::fromLocal8Bit(Wert).toInt(&OkS);
        // Text such as "15m" and the empty value of "--lead=" fail in toInt and are refused
        // instead of counting as 0.
        if (!OkS || Minuten < 0 || Minuten > TErinnerungsWerte::VorlaufMax) {
            std::fprintf(stderr, "--lead braucht Minuten von 0 bis 1440.\n%s", Hilfe);
            return 2;
        }
        Vorlauf = Minuten;
    }

    // Must exist before TErinnerer, whose timers and notifiers depend on the application's event
    // loop.
    QCoreApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvora-erinnerung"));
    // Tests hear through a file: each sound file asked for is a line of it, nothing plays.
    if (!qEnvironmentVariableIsEmpty("KALVORA_KLANG_AUFNAHME"))
        SetzeKlangSpieler([](const QString &ADatei, bool) {
            // Opened for appending on each call and closed on return, so earlier lines stay and
            // each new one is on file at once.
            QFile Aufnahme(qEnvironmentVariable("KALVORA_KLANG_AUFNAHME"));
            return Aufnahme.open(QIODevice::Append) &&
                   Aufnahme.write(QFile::encodeName(ADatei) + '\n') > 0;
        });
    // Without a file argument value(0) is an empty string, and an unset Vorlauf leaves the lead to
    // the settings.
    TErinnerer Erinnerer(Argumente.value(0), Vorlauf);
    QString Fehler;
    if (!Erinnerer.Starten(&Fehler)) {
        std::fprintf(stderr, "%s\n", Fehler.toUtf8().constData());
        return 3;
    }
    return App.exec();
}
