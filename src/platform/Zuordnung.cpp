#include "Zuordnung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

namespace {

// A desktop entry or an association list is a few kilobytes; anything far larger is no
// such file and is not read.
constexpr qint64 GroessteDatei = 1 << 20;

// The folder of AVariable when it is an absolute path, else AStandard under the home
// folder.
QString Heimordner(const char *AVariable, const char *AStandard) {
    const QString Wert = qEnvironmentVariable(AVariable);
    if (QDir::isAbsolutePath(Wert))
        return QDir::cleanPath(Wert);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(AStandard);
}

// The absolute folders of a colon-separated list, else of AStandard.
QStringList Ordnerliste(const char *AVariable, const char *AStandard) {
    QStringList Ordner;
    for (const QString &O : qEnvironmentVariable(AVariable).split(QLatin1Char(':')))
        if (QDir::isAbsolutePath(O))
            Ordner << QDir::cleanPath(O);
    if (Ordner.isEmpty())
        for (const QString &O : QString::fromLatin1(AStandard).split(QLatin1Char(':')))
            Ordner << O;
    return Ordner;
}

// The groups of a key file (desktop entry, association list): group, key, value; the first
// value of a key counts. Comments and lines without "=" say nothing.
using TGruppen = QHash<QString, QHash<QString, QString>>;

TGruppen Lesen(const QString &ADatei) {
    TGruppen Gruppen;
    QFile F(ADatei);
    if (F.size() > GroessteDatei || !F.open(QIODevice::ReadOnly))
        return Gruppen;
    QString Gruppe;
    for (const QByteArray &Roh : F.readAll().split('\n')) {
        const QString Zeile = QString::fromUtf8(Roh).trimmed();
        if (Zeile.isEmpty() || Zeile.startsWith(QLatin1Char('#')))
            continue;
        if (Zeile.startsWith(QLatin1Char('[')) && Zeile.endsWith(QLatin1Char(']'))) {
            Gruppe = Zeile.mid(1, Zeile.size() - 2);
            continue;
        }
        const qsizetype Gleich = Zeile.indexOf(QLatin1Char('='));
        if (Gleich <= 0 || Gruppe.isEmpty())
            continue;
        QHash<QString, QString> &Werte = Gruppen[Gruppe];
        const QString Schluessel = Zeile.left(Gleich).trimmed();
        if (!Werte.contains(Schluessel))
            Werte.insert(Schluessel, Zeile.mid(Gleich + 1).trimmed());
    }
    return Gruppen;
}

QStringList Liste(const QString &AWert) {
    QStringList Teile;
    for (const QString &T : AWert.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!T.trimmed().isEmpty())
            Teile << T.trimmed();
    return Teile;
}

// Whether the program a desktop entry names is there: an absolute path of an executable
// file, or a name found in $PATH.
bool ProgrammDa(const QString &AProgramm) {
    if (AProgramm.isEmpty())
        return false;
    if (QDir::isAbsolutePath(AProgramm)) {
        const QFileInfo Info(AProgramm);
        return Info.isFile() && Info.isExecutable();
    }
    return !QStandardPaths::findExecutable(AProgramm).isEmpty();
}

// The program of an Exec line: its first word, which may stand in double quotes.
QString ExecProgramm(const QString &AExec) {
    const QString Exec = AExec.trimmed();
    if (!Exec.startsWith(QLatin1Char('"')))
        return Exec.section(QLatin1Char(' '), 0, 0);
    QString Programm;
    for (qsizetype I = 1; I < Exec.size(); ++I) {
        const QChar C = Exec.at(I);
        if (C == QLatin1Char('"'))
            return Programm;
        if (C == QLatin1Char('\\') && I + 1 < Exec.size())
            Programm += Exec.at(++I);
        else
            Programm += C;
    }
    return {}; // no closing quote: no valid line
}

bool EintragGueltig(const QString &ADatei) {
    const TGruppen Gruppen = Lesen(ADatei);
    const auto Gruppe = Gruppen.constFind(QStringLiteral("Desktop Entry"));
    if (Gruppe == Gruppen.constEnd())
        return false;
    const QHash<QString, QString> &W = *Gruppe;
    if (W.value(QStringLiteral("Type")) != QLatin1String("Application") ||
        W.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    const QString TryExec = W.value(QStringLiteral("TryExec"));
    if (!TryExec.isEmpty() && !ProgrammDa(TryExec))
        return false;
    if (W.value(QStringLiteral("DBusActivatable")) == QLatin1String("true"))
        return true;
    return ProgrammDa(ExecProgramm(W.value(QStringLiteral("Exec"))));
}

} // namespace

bool ProgrammFuerSchema(const QString &ASchema) {
    const QString Typ = QStringLiteral("x-scheme-handler/") + ASchema.toLower();

    QStringList Anwendungsordner{Heimordner("XDG_DATA_HOME", ".local/share")};
    Anwendungsordner << Ordnerliste("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    for (QString &O : Anwendungsordner)
        O += QStringLiteral("/applications");

    // Every desktop entry by its name ("sub/name.desktop" is "sub-name.desktop"); the first
    // folder that holds a name has the entry that counts.
    QHash<QString, QString> Eintraege;
    QStringList Eigene; // entries whose MimeType names the scheme, in order
    for (const QString &Ordner : Anwendungsordner) {
        QDirIterator It(Ordner, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (It.hasNext()) {
            const QString Pfad = It.next();
            QString Name = QDir(Ordner).relativeFilePath(Pfad);
            Name.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (Eintraege.contains(Name))
                continue;
            Eintraege.insert(Name, Pfad);
            const TGruppen G = Lesen(Pfad);
            if (Liste(G.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("MimeType")))
                    .contains(Typ))
                Eigene << Name;
        }
    }

    // The association lists, the most important first.
    QStringList Desktops;
    for (const QString &D :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        Desktops << D.toLower() + QStringLiteral("-mimeapps.list");
    Desktops << QStringLiteral("mimeapps.list");
    QStringList Listenordner{Heimordner("XDG_CONFIG_HOME", ".config")};
    Listenordner << Ordnerliste("XDG_CONFIG_DIRS", "/etc/xdg") << Anwendungsordner;

    QStringList Kandidaten;
    QSet<QString> Entfernt;
    for (const QString &Ordner : Listenordner) {
        for (const QString &Name : Desktops) {
            const TGruppen G = Lesen(Ordner + QLatin1Char('/') + Name);
            for (const QString &E :
                 Liste(G.value(QStringLiteral("Default Applications")).value(Typ)))
                if (!Entfernt.contains(E))
                    Kandidaten << E;
            for (const QString &E : Liste(G.value(QStringLiteral("Added Associations")).value(Typ)))
                if (!Entfernt.contains(E))
                    Kandidaten << E;
            for (const QString &E :
                 Liste(G.value(QStringLiteral("Removed Associations")).value(Typ)))
                Entfernt.insert(E);
        }
    }
    for (const QString &E : Eigene)
        if (!Entfernt.contains(E))
            Kandidaten << E;

    for (const QString &E : Kandidaten) {
        const auto Eintrag = Eintraege.constFind(E);
        if (Eintrag != Eintraege.constEnd() && EintragGueltig(*Eintrag))
            return true;
    }
    return false;
}
