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

#include <sys/stat.h>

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

void TForm1::UpdateErgebnisMelden() {
    const QString Name = UpdateSteuername;
    UpdateSteuername.clear();
    const QString Ordner = TempOrdner();
    const QString Pfad = Ordner + Name;
    // Only a file of the temporary folder itself, never one reached through a link.
    struct stat Info;
    QString Text;
    const bool DateiS = !Ordner.isEmpty() && !Name.contains(QLatin1Char('/')) &&
                        Name != QLatin1String("..") &&
                        ::lstat(QFile::encodeName(Pfad).constData(), &Info) == 0 &&
                        S_ISREG(Info.st_mode) && TextDateiLesen(Pfad, Text);
    // Line 21 holds the outcome: "1" replaced, "-1" failed; left as it was when the new
    // file was the old one.
    const QString Ergebnis =
        DateiS ? Text.split(QStringLiteral("\r\n")).value(20).trimmed() : QString();
    if (!DateiS)
        Meldungen().Fehler(
            QStringLiteral("Ob die Programm-Aktualisierung gelungen ist, ist nicht bekannt:\r\n"
                           "Die Datei \"%1\" kann nicht gelesen werden.")
                .arg(Pfad));
    else if (Ergebnis == QLatin1String("1"))
        Meldungen().Information(QStringLiteral("Die Programm-Aktualisierung ist gelungen."));
    else if (Ergebnis == QLatin1String("-1"))
        Meldungen().Fehler(QStringLiteral("Die Programm-Aktualisierung ist fehlgeschlagen!\r\n"
                                          "Das Programm ist nicht ersetzt worden."));
    else
        Meldungen().Information(QStringLiteral("Die Programm-Aktualisierung hat nichts ersetzt: "
                                               "Das Programm war schon auf dem neuesten Stand."));
}
