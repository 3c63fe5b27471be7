// A window that opens one of the small dialogs the main window has no command for yet, so
// that orca_flows.py can listen to them. The dialog opens at the start; Enter on the
// window's button opens it again. Prints "ZU <result>" when the dialog closes.
//   dialog_host hintergrund
//   dialog_host geladen DATEI...
//   dialog_host abgleich       (the synchronisation dialog; "Jetzt abgleichen" reports
//                               progress and a result as a run does, waiting in between)

#include "controls/Vorlesen.h"
#include "data/TDaten.h"
#include "data/TGeladenClass.h"
#include "dialogs/TAbgleichForm.h"
#include "dialogs/TAnzeige.h"
#include "dialogs/TGeladenForm.h"
#include "dialogs/THintergrundForm.h"
#include "dialogs/WidgetMeldungen.h"
#include "mainwindow/Programmstart.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication App(argc, argv);
    QtUebersetzungLaden(App);
    VorlesehilfenEinrichten();
    TWidgetMeldungen Boxen;
    SetzeMeldungen(&Boxen);
    const QStringList Argumente = App.arguments();
    const QString Art = Argumente.value(1);

    QWidget Fenster;
    Fenster.setWindowTitle(QStringLiteral("Dialoge"));
    auto *Knopf = new QPushButton(QStringLiteral("Öffnen"), &Fenster);
    (new QVBoxLayout(&Fenster))->addWidget(Knopf);
    Fenster.resize(300, 100);

    TAnzeige Anzeige;
    TDaten Daten;
    TGeladenClass Geladen(&Daten);
    for (qsizetype I = 2; I < Argumente.size(); ++I)
        Geladen.LadeFilename(Argumente.at(I));
    QDialog *Dialog = nullptr;
    if (Art == QLatin1String("hintergrund")) {
        Dialog = new THintergrundForm(&Fenster, 125, 10);
    } else if (Art == QLatin1String("geladen")) {
        auto *Form = new TGeladenForm(&Anzeige, &Fenster);
        Form->GeladenRef = &Geladen;
        Form->DatenRef = &Daten;
        Dialog = Form;
    } else if (Art == QLatin1String("abgleich")) {
        auto *Form = new TAbgleichForm(&Anzeige, &Fenster);
        Form->SetzeGeheimnisspeicherS(false);
        Form->JetztAbgleichen = [Form] {
            // As the run does: each text, then a wait for the network in a local event loop.
            for (const char *Text :
                 {"Verbinde mit dav.example ...", "Lade 2 Termine herunter ..."}) {
                Form->Melden(QString::fromUtf8(Text));
                QEventLoop Warten;
                QTimer::singleShot(1500, &Warten, &QEventLoop::quit);
                Warten.exec();
            }
            Form->Melden(
                QStringLiteral("Abgleich beendet: 1 hochgeladen, 2 heruntergeladen, 0 Konflikte."));
        };
        Dialog = Form;
    } else {
        QTextStream(stderr) << "dialog_host hintergrund | geladen DATEI... | abgleich\n";
        return 2;
    }

    const auto Oeffnen = [&] {
        const int Ergebnis = Dialog->exec();
        QTextStream(stdout) << "ZU " << Ergebnis << Qt::endl;
    };
    QObject::connect(Knopf, &QPushButton::clicked, &Fenster, Oeffnen);
    Fenster.show();
    QTimer::singleShot(0, &Fenster, Oeffnen);
    const int Ergebnis = App.exec();
    SetzeMeldungen(nullptr);
    return Ergebnis;
}
