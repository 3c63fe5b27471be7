#include "Programmordner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgrammOrdner() {
    QString Ordner = qEnvironmentVariable("KALVORA_PROGRAM_HOME");
    if (!QDir::isAbsolutePath(Ordner)) {
        Ordner = QCoreApplication::applicationDirPath();
        // Installed, the programs are in bin/ and the files they ship with in share/kalvora/;
        // in the build folder the files lie next to the program.
        const QString Installiert = Ordner + QStringLiteral("/" KALVORA_DATEN_RELATIV);
        if (QFileInfo(Installiert).isDir())
            Ordner = Installiert;
    }
    Ordner = QDir::cleanPath(Ordner);
    if (!Ordner.endsWith(QLatin1Char('/')))
        Ordner += QLatin1Char('/');
    return Ordner;
}

QString ProgrammDatei() {
    QString Name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (Name.isEmpty())
        Name = QStringLiteral("Kalvora");
    return ProgrammOrdner() + Name;
}

QString ProgrammDateiMit(const QString &AErweiterung) {
    const QFileInfo Datei(ProgrammDatei());
    return ProgrammOrdner() + Datei.completeBaseName() + AErweiterung;
}
