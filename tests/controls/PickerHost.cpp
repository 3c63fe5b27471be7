// A small window with a date and a time picker, for listening to them with a screen
// reader (see README in this folder). Prints the field texts after every change.
//   picker_host [dd.mm.yyyy [hh:mm]]

#include "controls/TDatePicker.h"
#include "controls/TTimePicker.h"
#include "data/DatumZeit.h"

#include <QApplication>
#include <QLabel>
#include <QTextStream>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication App(argc, argv);
    const QStringList Argumente = App.arguments();

    QWidget Fenster;
    Fenster.setWindowTitle(QStringLiteral("Picker"));
    auto *DatumLabel = new QLabel(QStringLiteral("&Datum:"), &Fenster);
    auto *DatePicker = new TDatePicker(&Fenster);
    auto *ZeitLabel = new QLabel(QStringLiteral("U&hrzeit:"), &Fenster);
    auto *TimePicker = new TTimePicker(&Fenster);
    // The buddies let Alt+D and Alt+H, from the "&" in the label texts, move the focus to the
    // pickers.
    DatumLabel->setBuddy(DatePicker);
    ZeitLabel->setBuddy(TimePicker);

    // The limits come first: a new date model allows only today, so a date from the command line
    // would be clamped to it.
    DatePicker->SetMinDatum(KalMinDatum);
    DatePicker->SetMaxDatum(KalMaxDatum);
    TDateTime Wert = 0;
    // An argument that cannot be parsed is skipped, and the picker keeps the value it started
    // with.
    if (Argumente.size() > 1 && DatumAusText(Argumente.at(1), Wert))
        DatePicker->SetDatum(Wert);
    if (Argumente.size() > 2 && ZeitAusText(Argumente.at(2), Wert))
        TimePicker->SetZeit(Wert);

    DatumLabel->move(10, 14);
    DatePicker->Bounds(10, 90, 200);
    ZeitLabel->move(10, 54);
    TimePicker->Bounds(50, 90, 100);
    Fenster.resize(320, 100);

    QTextStream Aus(stdout);
    auto Melden = [&Aus](const char *AName, QLineEdit *AFeld) {
        Aus << AName << " [" << AFeld->text() << "] " << AFeld->selectedText() << '\n';
        // Flushed after each line so that the output keeps pace with the screen reader even when
        // stdout is a pipe.
        Aus.flush();
    };
    // Connected after the start values are set, so setting them prints nothing.
    QObject::connect(DatePicker, &QLineEdit::selectionChanged, DatePicker,
                     [&] { Melden("DATUM", DatePicker); });
    QObject::connect(TimePicker, &QLineEdit::selectionChanged, TimePicker,
                     [&] { Melden("ZEIT", TimePicker); });

    Fenster.show();
    DatePicker->setFocus();
    return App.exec();
}
