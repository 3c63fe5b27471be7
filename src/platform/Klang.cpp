#include "Klang.h"

#include "Piep.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

TKlangFunktion GKlang = nullptr;

// How long a waiting caller waits at most for the sound to end.
constexpr int MaxWartezeit = 5000; // ms

bool DesktopKlang(const QString &AName, bool AWartenS) {
    const QString Ereignis = Ereignisklang(AName);
    const QString Spieler = QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
    if (Ereignis.isEmpty() || Spieler.isEmpty()) {
        Piep();
        return true;
    }
    const QStringList Argumente = {QStringLiteral("-i"), Ereignis, QStringLiteral("-d"),
                                   QStringLiteral("Kalvora")};
    if (!AWartenS)
        return QProcess::startDetached(Spieler, Argumente);
    QProcess Prozess;
    Prozess.start(Spieler, Argumente);
    if (!Prozess.waitForFinished(MaxWartezeit)) {
        Prozess.kill();
        Prozess.waitForFinished(1000);
        return false;
    }
    return Prozess.exitStatus() == QProcess::NormalExit && Prozess.exitCode() == 0;
}

bool Spielen(const QString &AName, bool AWartenS) {
    return GKlang ? GKlang(AName, AWartenS) : DesktopKlang(AName, AWartenS);
}

} // namespace

QString Ereignisklang(const QString &AName) {
    if (AName == QLatin1String("default"))
        return QStringLiteral("bell");
    if (AName == QLatin1String("systemexclamation"))
        return QStringLiteral("dialog-warning");
    return {};
}

bool StandardKlang(bool AWartenS) {
    return Spielen(QStringLiteral("default"), AWartenS);
}

bool HinweisKlang() {
    return Spielen(QStringLiteral("systemexclamation"), false);
}

TKlangFunktion SetzeKlangFunktion(TKlangFunktion AFunktion) {
    const TKlangFunktion Vorher = GKlang;
    GKlang = AFunktion;
    return Vorher;
}
