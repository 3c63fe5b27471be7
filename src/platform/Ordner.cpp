/*
 * Chooses the folders the program works with. TempOrdner passes its candidates to PrivaterOrdner,
 * which creates and checks a folder and returns an empty string on failure; outside the test
 * setting, that moves the search to the next candidate. SpezialOrdner only builds paths and
 * creates nothing.
 */
#include "Ordner.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty stays empty, so a folder that could not be found does not turn into the root "/".
QString MitTrenner(const QString &AOrdner) {
    if (AOrdner.isEmpty() || AOrdner.endsWith(QLatin1Char('/')))
        return AOrdner;
    return AOrdner + QLatin1Char('/');
}

// An absolute path from an environment variable, or empty.
QString AbsoluterPfad(const char *AName) {
    // A relative value such as "tmp/x" counts as not set, so the result does not depend on the
    // working directory.
    const QString Wert = qEnvironmentVariable(AName);
    return QDir::isAbsolutePath(Wert) ? QDir::cleanPath(Wert) : QString();
}

// Makes APfad a folder of the user's own that nobody else can enter and returns it with a
// trailing "/"; empty when that is not possible (a file or link of that name, a folder of
// someone else).
QString PrivaterOrdner(const QString &APfad) {
    if (APfad.isEmpty())
        return {};
    const QByteArray Pfad = QFile::encodeName(APfad);
    // EEXIST is normal from the second call on. It does not tell what holds the name, so the lstat
    // below decides.
    if (::mkdir(Pfad.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat Info;
    // lstat examines a link itself, so a symbolic link is refused even when it points to a folder
    // of the user.
    if (::lstat(Pfad.constData(), &Info) != 0 || !S_ISDIR(Info.st_mode) ||
        Info.st_uid != ::geteuid())
        return {};
    // The mask includes the setgid and sticky bits, so 0755 and 02700 are both reset to 0700.
    if ((Info.st_mode & 07777) != 0700 && ::chmod(Pfad.constData(), 0700) != 0)
        return {};
    return MitTrenner(APfad);
}

} // namespace

QString TempOrdner() {
    const QString Test = AbsoluterPfad("KALVORA_TEMP_HOME");
    if (!Test.isEmpty()) {
        // Only the parents are made here; PrivaterOrdner makes the last folder, with mode 0700.
        // Its result is final: on failure no other candidate is tried.
        QDir().mkpath(QFileInfo(Test).absolutePath());
        return PrivaterOrdner(Test);
    }

    // The runtime folder is the user's own by definition; it is used only when it is.
    const QString Laufzeit = AbsoluterPfad("XDG_RUNTIME_DIR");
    if (!Laufzeit.isEmpty()) {
        struct stat Info;
        // The runtime folder is only checked, never changed: with mode 0750 it is skipped.
        if (::lstat(QFile::encodeName(Laufzeit).constData(), &Info) == 0 && S_ISDIR(Info.st_mode) &&
            Info.st_uid == ::geteuid() && (Info.st_mode & 077) == 0) {
            const QString Ordner = PrivaterOrdner(Laufzeit + QStringLiteral("/kalvora"));
            if (!Ordner.isEmpty())
                return Ordner;
        }
    }

    // The user id keeps users apart in a shared folder: user 1000 gets "kalvora-1000".
    const QString System = PrivaterOrdner(QDir::tempPath() + QStringLiteral("/kalvora-") +
                                          QString::number(::geteuid()));
    if (!System.isEmpty())
        return System;

    QString Cache = AbsoluterPfad("XDG_CACHE_HOME");
    if (Cache.isEmpty())
        Cache = QDir::homePath() + QStringLiteral("/.cache");
    QDir().mkpath(Cache);
    return PrivaterOrdner(Cache + QStringLiteral("/kalvora-temp"));
}

QString SpezialOrdner(int ANummer) {
    const auto Standard = [](QStandardPaths::StandardLocation AOrt) {
        return MitTrenner(QStandardPaths::writableLocation(AOrt));
    };
    switch (ANummer) {
    case soDokumente: {
        const QString Test = AbsoluterPfad("KALVORA_DOCUMENTS_HOME");
        return Test.isEmpty() ? Standard(QStandardPaths::DocumentsLocation) : MitTrenner(Test);
    }
    case soAutostart: {
        QString Konfiguration = AbsoluterPfad("XDG_CONFIG_HOME");
        if (Konfiguration.isEmpty())
            Konfiguration = QDir::homePath() + QStringLiteral("/.config");
        return MitTrenner(Konfiguration + QStringLiteral("/autostart"));
    }
    case soDesktop:
    case soDesktopOrdner:
        return Standard(QStandardPaths::DesktopLocation);
    case soMusik:
        return Standard(QStandardPaths::MusicLocation);
    case soVideos:
        return Standard(QStandardPaths::MoviesLocation);
    case soAnwendungsdaten:
        return Standard(QStandardPaths::GenericConfigLocation);
    case soBilder:
        return Standard(QStandardPaths::PicturesLocation);
    case soProfil:
        return MitTrenner(QDir::homePath());
    default:
        return {};
    }
}
