// A second program for the single-instance tests. It uses the temporary folder of the test
// that starts it (KALVORA_TEMP_HOME is inherited).
//   halten            takes the lock, prints "gesperrt" or "belegt", waits for stdin to close
//   uebergeben [ARG]  the hand-off of a second instance; exit 0 when it reached the running
//                     instance, 1 when not, 2 when this would be the first instance
//   senden N          sends message N; exit 0 when sent
//   fremd KANAL       connects to KANAL as the user "nobody" and sends 1124; exit 0 when
//                     that was refused, 10 when the connection was made (root only)
#include "platform/TInstanz.h"

#include <QCoreApplication>
#include <QLocalSocket>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv) {
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments();
    const QString Modus = Args.value(1);
    TInstanz Instanz(QStringLiteral("Kalvora Test"));

    if (Modus == QLatin1String("halten")) {
        const bool GesperrtS = Instanz.Sperren() == TInstanz::TSperre::Erhalten;
        std::printf(GesperrtS ? "gesperrt\n" : "belegt\n");
        std::fflush(stdout);
        std::string Zeile;
        while (std::getline(std::cin, Zeile)) {
        }
        return 0;
    }
    if (Modus == QLatin1String("uebergeben")) {
        const TInstanz::TSperre Sperre = Instanz.Sperren();
        if (Sperre != TInstanz::TSperre::Belegt)
            return 2;
        const QString Datei = TInstanz::UebergabeDatei(QStringLiteral("/opt/KalvoraTest"));
        return Instanz.Uebergeben(Args.value(2), Datei) ? 0 : 1;
    }
    if (Modus == QLatin1String("senden"))
        return Instanz.NachrichtSenden(Args.value(2).toInt()) ? 0 : 1;
    if (Modus == QLatin1String("fremd")) {
        // The channel's path is given: finding it here would make the folder private again.
        const QString Kanal = Args.value(2);
        if (::geteuid() != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 3;
        QLocalSocket Socket;
        Socket.connectToServer(Kanal);
        if (!Socket.waitForConnected(2000))
            return 0;
        Socket.write("1124\n");
        Socket.waitForBytesWritten(2000);
        Socket.disconnectFromServer();
        return 10;
    }
    return 4;
}
