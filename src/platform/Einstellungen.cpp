#include "Einstellungen.h"

#include <QDir>
#include <QStandardPaths>

QString EinstellungsDatei() {
    QString Ordner = qEnvironmentVariable("KALVORA_CONFIG_HOME");
    if (Ordner.isEmpty()) {
        Ordner = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/Kalvora");
    }
    return QDir(Ordner).filePath(QStringLiteral("Kalvora.ini"));
}

std::unique_ptr<QSettings> OeffneEinstellungen() {
    return std::make_unique<QSettings>(EinstellungsDatei(), QSettings::IniFormat);
}

QString Homepage() {
    const QString Standard = QStringLiteral("https://www.kalvora.at");
    const QString Wert =
        OeffneEinstellungen()->value(QStringLiteral("Homepage"), Standard).toString().trimmed();
    return Wert.isEmpty() ? Standard : Wert;
}
