// Frischler2: replaces a file that is still in use once the program holding it has ended,
// and starts that program again. Started by an update program with the name of its control
// file (in the user's temporary folder) and optionally "/M".

#include "Hilfen.h"
#include "TForm1.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

int main(int argc, char **argv) {
    // The conventions of every program; Frischler2's own arguments never begin with "--".
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("Frischler2 1.40\n", stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs("Aufruf: Frischler2 STEUERDATEI [/M]\n"
                   "Ersetzt nach einer Aktualisierung eine Programmdatei, sobald ihr Programm\n"
                   "beendet ist, und startet es wieder. STEUERDATEI liegt im eigenen\n"
                   "temporären Ordner; gestartet wird Frischler2 vom Aktualisierungsprogramm.\n"
                   "  -h, --help   zeigt diese Hilfe\n"
                   "  --version    zeigt Namen und Version\n",
                   stdout);
        return 0;
    }
    // The beep needs the desktop; without one the program still does its work.
    const bool DesktopS = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
                          qEnvironmentVariableIsSet("DISPLAY") ||
                          qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    std::unique_ptr<QCoreApplication> App;
    if (DesktopS)
        App = std::make_unique<QApplication>(argc, argv);
    else
        App = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Frischler2 V1.40"));
    Frischler::DatumsnamenAnpassen();

    const auto Piep = [DesktopS] {
        if (DesktopS)
            QApplication::beep();
        else if (::isatty(STDERR_FILENO))
            std::fputs("\a", stderr);
    };
    TForm1 Form1(QCoreApplication::arguments().mid(1), Piep);
    QObject::connect(&Form1, &TForm1::Fertig, App.get(), &QCoreApplication::quit);
    Form1.FormCreate();
    return App->exec();
}
