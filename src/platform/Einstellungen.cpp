/*
 * Finds the INI file and reads single text values from it. Each read opens its own QSettings
 * object on the path worked out at that moment, so a changed KALVORA_CONFIG_HOME takes effect at
 * the next call and no settings object is kept between reads.
 */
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

namespace {

// A text value of the store; AStandard when it is missing, empty or not a text.
QString TextWert(const QString &AName, const QString &AStandard) {
    const QVariant Wert = OeffneEinstellungen()->value(AName);
    // QSettings turns an INI value with an unquoted comma into a string list, so such an entry
    // yields the default and not its first part.
    if (Wert.typeId() != QMetaType::QString)
        return AStandard;
    const QString Text = Wert.toString().trimmed();
    return Text.isEmpty() ? AStandard : Text;
}

} // namespace

QString Homepage() {
    return TextWert(QStringLiteral("Homepage"), QStringLiteral("https://www.kalvora.at"));
}

QString Spendenseite() {
    return TextWert(QStringLiteral("Spenden"), QStringLiteral("https://www.kalvora.at/spenden"));
}

QString MailAdresse() {
    return TextWert(QStringLiteral("Mail"), QStringLiteral("info@kalvora.at"));
}
