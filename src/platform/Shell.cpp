#include "Shell.h"

#include "Zuordnung.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

TOeffnenFunktion GOeffnen = nullptr;

// The address to open, or an invalid one when ADatei is not of a kind that may be opened.
QUrl Adresse(const QString &ADatei) {
    for (QChar C : ADatei)
        if (C.unicode() < 0x20 || C.unicode() == 0x7F)
            return {};
    const QString Text = ADatei.trimmed();
    if (Text.isEmpty())
        return {};
    if (QDir::isAbsolutePath(Text))
        return QFileInfo::exists(Text) ? QUrl::fromLocalFile(Text) : QUrl();

    // A file address may hold the blanks and letters of its path as they are.
    const bool DateiS = Text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
    const QUrl Url(Text, DateiS ? QUrl::TolerantMode : QUrl::StrictMode);
    if (!Url.isValid())
        return {};
    const QString Schema = Url.scheme().toLower();
    if (Schema == QLatin1String("http") || Schema == QLatin1String("https"))
        return Url.host().isEmpty() ? QUrl() : Url;
    if (Schema == QLatin1String("mailto"))
        return Url.path().isEmpty() && Url.query().isEmpty() ? QUrl() : Url;
    if (Schema == QLatin1String("file") && Url.isLocalFile())
        return QFileInfo::exists(Url.toLocalFile()) ? Url : QUrl();
    return {};
}

// The desktop takes a mail address even when no mail program is set up and fails later, out
// of the program's sight: it is asked only when there is one. In a sandbox the desktop's
// portal decides, with programs the sandbox cannot see.
bool DesktopOeffnen(const QUrl &AUrl) {
    const bool SandkastenS =
        QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
    if (AUrl.scheme() == QLatin1String("mailto") && !SandkastenS &&
        !ProgrammFuerSchema(QStringLiteral("mailto")))
        return false;
    return QDesktopServices::openUrl(AUrl);
}

} // namespace

bool DateiAusfuehren(const QString &ADatei) {
    const QUrl Url = Adresse(ADatei);
    if (!Url.isValid())
        return false;
    return GOeffnen ? GOeffnen(Url) : DesktopOeffnen(Url);
}

TOeffnenFunktion SetzeOeffnenFunktion(TOeffnenFunktion AFunktion) {
    TOeffnenFunktion Vorher = GOeffnen;
    GOeffnen = AFunktion;
    return Vorher;
}
