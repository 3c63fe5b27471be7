#include "caldav/Abgleich.h"

#include "data/TDaten.h"

QString TAbgleichErgebnis::Zusammenfassung() const {
    if (!Ok)
        return QStringLiteral("Abgleich fehlgeschlagen: %1").arg(Fehler);
    QString S = QStringLiteral("Abgleich beendet: %1 hochgeladen, %2 heruntergeladen, %3 %4")
                    .arg(Hochgeladen)
                    .arg(Heruntergeladen)
                    .arg(Konflikte)
                    .arg(Konflikte == 1 ? QStringLiteral("Konflikt") : QStringLiteral("Konflikte"));
    if (HierGeloescht > 0)
        S += QStringLiteral(", %1 hier gelöscht").arg(HierGeloescht);
    if (DortGeloescht > 0)
        S += QStringLiteral(", %1 auf dem Server gelöscht").arg(DortGeloescht);
    return S + QLatin1Char('.');
}

QString AbgleichStandDatei(const QString &AKalenderDatei) {
    return AKalenderDatei + QStringLiteral(".abgleich");
}

// Not built yet: every run fails and changes nothing.
TAbgleichErgebnis Abgleichen(TDaten &, const QString &, const TAbgleichZugang &,
                             const TAbgleichFortschritt &) {
    TAbgleichErgebnis E;
    E.Fehler = QStringLiteral("Der Kalenderabgleich ist noch nicht verfügbar.");
    return E;
}
