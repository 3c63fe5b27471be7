/*
 * Turns system sound names into theme files and plays them. StandardKlang and HinweisKlang go
 * through Spielen, where a function in GKlang takes over; PiepKlang bypasses it and goes straight
 * to the file player.
 */
#include "Klang.h"

#include "Piep.h"

#include <QApplication>

namespace {

TKlangFunktion GKlang = nullptr;

bool DesktopKlang(const QString &AName, bool AWartenS) {
    const QString Datei = KlangDatei(Ereignisklang(AName));
    // Piep tries the bell file by default, so a theme without "dialog-warning" can still ring the
    // bell before the plain beep is used.
    if (Datei.isEmpty()) {
        Piep();
        return true;
    }
    return KlangSpielen(Datei, AWartenS);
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

bool PiepKlang() {
    const QString Datei = KlangDatei(Ereignisklang(QStringLiteral("default")));
    // A file that is found but fails to play also ends in the beep.
    if (!Datei.isEmpty() && KlangSpielen(Datei, false))
        return true;
    QApplication::beep();
    return false;
}

TKlangFunktion SetzeKlangFunktion(TKlangFunktion AFunktion) {
    const TKlangFunktion Vorher = GKlang;
    GKlang = AFunktion;
    return Vorher;
}
