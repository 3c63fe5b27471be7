/*
 * Builds the path of the reminder program next to the running executable, starts it detached and
 * creates or deletes its login entry. Start and autostart both take the path from the same
 * function, so they refer to one file. A function pointer, null by default, replaces the real
 * start while it is set.
 */
#include "ErinnerungsProgramm.h"

#include "platform/Autostart.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
TErinnerungsStartFunktion GStarter = nullptr;
}

QString ErinnerungsProgramm() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kalvora-erinnerung");
}

bool ErinnerungsProgrammStarten() {
    if (GStarter)
        return GStarter();
    const QString Programm = ErinnerungsProgramm();
    if (!QFileInfo(Programm).isExecutable())
        return false;
    return QProcess::startDetached(Programm, {}, QFileInfo(Programm).absolutePath());
}

TErinnerungsStartFunktion SetzeErinnerungsStartFunktion(TErinnerungsStartFunktion AFunktion) {
    const TErinnerungsStartFunktion Vorher = GStarter;
    GStarter = AFunktion;
    return Vorher;
}

QString ErinnerungsAutostartDatei() {
    return AutostartVerknuepfung(ErinnerungsProgramm());
}

bool ErinnerungsAutostartS() {
    return QFileInfo::exists(ErinnerungsAutostartDatei());
}

bool ErinnerungsAutostartSetzen(bool AAnS) {
    const QString Datei = ErinnerungsAutostartDatei();
    if (AAnS) {
        const QString Programm = ErinnerungsProgramm();
        return VerknuepfungErstellen(Datei, Programm, QString(), 1, 0,
                                     QFileInfo(Programm).absolutePath(),
                                     QStringLiteral("Erinnert an die Termine von Kalvora"));
    }
    // A missing entry counts as removed, so switching off twice gives true both times; only a
    // failed deletion gives false.
    return !QFileInfo::exists(Datei) || QFile::remove(Datei);
}

// Id 7, day 45000 and minute 540 give "/E:7,45000,540".
QString ErinnerungOeffnenArgument(const TErinnerungsSchluessel &ASchluessel) {
    return QStringLiteral("/E:%1,%2,%3")
        .arg(ASchluessel.Id)
        .arg(ASchluessel.Tag)
        .arg(ASchluessel.Minute);
}
