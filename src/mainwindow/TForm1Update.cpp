// The update command of the help menu: the control file for the update program and its
// start.

#include "TForm1.h"

#include "platform/Programmordner.h"

#include "dialogs/TAnzeige.h"
#include "platform/Meldungen.h"
#include "platform/Ordner.h"
#include "platform/TextDatei.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

QString TForm1::UpdateProgramm() {
    return ProgrammOrdner() + QStringLiteral("Frischler");
}

QString TForm1::UpdateSteuertext() const {
    const QFont &Schrift = Anzeige->Schrift().Font;
    const int Punkte = Schrift.pointSize() > 0 ? Schrift.pointSize() : qRound(Schrift.pointSizeF());
    const QStringList Zeilen{
        QStringLiteral("Kalvora V1.02"),
        windowTitle(),
        QCoreApplication::applicationFilePath(),
        QStringLiteral("Kalvora"),
        QStringLiteral("%1 %2").arg(Punkte).arg(Schrift.family()),
    };
    return Zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TForm1::MenuHilfeUpdateClick() {
    const QString Ordner = TempOrdner();
    const QString Pfad = Ordner + QStringLiteral("Kalvora.cfg");
    // The file is written anew as a whole, so a read-only leftover does not stand in the way.
    if (Ordner.isEmpty() || !TextDateiSchreiben(Pfad, UpdateSteuertext(), kdAnsi)) {
        Meldungen().Fehler(QStringLiteral("Es ist ein Fehler beim Aktualisieren aufgetreten!\r\n"
                                          "Die Datei \"%1\" konnte nicht gespeichert werden.")
                               .arg(Pfad));
        return;
    }
    // Started directly with its one argument; whether it starts is not checked.
    QProcess::startDetached(UpdateProgramm(), {QStringLiteral("Kalvora.cfg")});
}
