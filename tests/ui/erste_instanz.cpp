// The program's start with the main window as it runs, for the tests of a second start in
// another process. It is built as "Kalvora" in a folder of its own, so that it shares the
// hand-off file with the real program. It answers every question with "Ja" and prints on
// stdout what a test looks for:
//   GESTARTET            the start-up work has run
//   TITEL <title>        the window title changed
//   FRAGE <text>         a question was asked
//   NACHRICHT <n>        a message of a second start arrived (printed before the main
//                        window acts on it)
#include "mainwindow/Programmstart.h"
#include "mainwindow/TForm1.h"
#include "platform/Meldungen.h"
#include "platform/TInstanz.h"

#include <cstdio>

namespace {

void Zeile(const QString &AText) {
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

class TJaMeldungen : public TMeldungen {
public:
    TMeldungAntwort Frage(const QString &AText, TFrageSchalter) override {
        Zeile(QStringLiteral("FRAGE ") + AText);
        return TMeldungAntwort::Ja;
    }
    void Information(const QString &AText) override { Zeile(QStringLiteral("INFO ") + AText); }
    void Fehler(const QString &AText) override { Zeile(QStringLiteral("FEHLER ") + AText); }
};

} // namespace

int main(int argc, char **argv) {
    TJaMeldungen Boxen;
    TStartHaken Haken;
    Haken.Meldungen = &Boxen;
    Haken.FensterDa = [](TForm1 &AForm1, TInstanz &AInstanz) {
        QObject::connect(&AForm1, &TForm1::StartFertig, [] { Zeile(QStringLiteral("GESTARTET")); });
        QObject::connect(&AForm1, &QWidget::windowTitleChanged,
                         [](const QString &ATitel) { Zeile(QStringLiteral("TITEL ") + ATitel); });
        QObject::connect(&AInstanz, &TInstanz::NachVorn,
                         [] { Zeile(QStringLiteral("NACHRICHT 1224")); });
        QObject::connect(&AInstanz, &TInstanz::Uebergabe,
                         [] { Zeile(QStringLiteral("NACHRICHT 1424")); });
        QObject::connect(&AInstanz, &TInstanz::Beenden,
                         [] { Zeile(QStringLiteral("NACHRICHT 1124")); });
    };
    return KalvoraStarten(argc, argv, &Haken);
}
