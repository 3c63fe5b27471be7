/*
 * Derives the backup name of a calendar file, copies the file there, and tells whether an import
 * would read the very file it writes. SicherungAnlegen asks SicherungsName first and takes an
 * empty name as nothing to do. The copy goes through a QSaveFile, which collects the data in a
 * temporary file and puts it in place only at commit, so an early return leaves the old backup's
 * content as it was.
 */
#include "DateiRegeln.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString SicherungsName(const QString &AKalFilename) {
    const QFileInfo Info(AKalFilename);
    const QString Name = Info.fileName();
    // Only the file name is searched, so a dot in a folder does not count: "a.b/Plan" and
    // "a.b/Plan.kal" both give "a.b/Plan.KVO".
    const qsizetype Punkt = Name.lastIndexOf(QLatin1Char('.'));
    const QString Basis = Punkt >= 0 ? Name.left(Punkt) : Name;
    const QString Ordner = AKalFilename.left(AKalFilename.size() - Name.size());
    const QString Sicherung = Ordner + Basis + QStringLiteral(".KVO");
    if (Sicherung.compare(AKalFilename, Qt::CaseInsensitive) == 0)
        return QString();
    return Sicherung;
}

bool SicherungAnlegen(const QString &AKalFilename, QString *AFehler) {
    const auto Fehler = [AFehler](const QString &AText) {
        if (AFehler)
            *AFehler = AText;
        return false;
    };
    if (AFehler)
        AFehler->clear();
    const QString Sicherung = SicherungsName(AKalFilename);
    if (Sicherung.isEmpty() || !QFileInfo(AKalFilename).isFile())
        return true;

    QFile Quelle(AKalFilename);
    if (!Quelle.open(QIODevice::ReadOnly))
        return Fehler(Quelle.errorString());
    // A read-only backup is replaced like any other.
    if (QFileInfo::exists(Sicherung))
        QFile::setPermissions(Sicherung, QFileInfo(Sicherung).permissions() | QFile::WriteOwner);
    QSaveFile Ziel(Sicherung);
    if (!Ziel.open(QIODevice::WriteOnly))
        return Fehler(Ziel.errorString());
    constexpr qint64 Block = 1 << 20;
    while (!Quelle.atEnd()) {
        const QByteArray Daten = Quelle.read(Block);
        // An empty block alone does not prove a failure; error() tells a read error from the end
        // of the file.
        if (Daten.isEmpty() && Quelle.error() != QFileDevice::NoError)
            return Fehler(Quelle.errorString());
        if (Ziel.write(Daten) != Daten.size())
            return Fehler(Ziel.errorString());
    }
    if (!Ziel.commit())
        return Fehler(Ziel.errorString());
    // The copy of the calendar is as private as the calendar.
    QFile::setPermissions(Sicherung, QFileInfo(AKalFilename).permissions());
    return true;
}

bool SelbstImport(const QString &AZiel, const QString &AQuelle) {
    if (AZiel.isEmpty() || AQuelle.isEmpty())
        return false;
    if (AZiel.compare(AQuelle, Qt::CaseInsensitive) == 0)
        return true;
    const QFileInfo Ziel(AZiel);
    const QFileInfo Quelle(AQuelle);
    if (Ziel.absoluteFilePath().compare(Quelle.absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return true;
    // Resolves symbolic links. The path is empty for a file that does not exist; without the test
    // for that, two missing files would count as the same one.
    const QString ZielEcht = Ziel.canonicalFilePath();
    return !ZielEcht.isEmpty() && ZielEcht == Quelle.canonicalFilePath();
}

QString SelbstImportText(const QString &AKalFilename) {
    return QStringLiteral("Die Datei \"%1\" kann nicht in sich selbst importiert werden!")
        .arg(AKalFilename);
}
