// Writes the help text "Kurztasten.txt" from the menus of the main window, so that the list
// of shortcuts always names the shortcuts the program has.
//   kalvora-kurztasten FILE

#include "mainwindow/Kurztasten.h"
#include "mainwindow/TForm1.h"
#include "platform/TextDatei.h"

#include <QApplication>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: kalvora-kurztasten DATEI\n");
        return 2;
    }
    // The main window is made without a screen and without touching the user's folders.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir Privat;
    if (!Privat.isValid())
        return 1;
    for (const char *Name : {"KALVORA_PROGRAM_HOME", "KALVORA_DOCUMENTS_HOME", "KALVORA_TEMP_HOME",
                             "KALVORA_CONFIG_HOME", "XDG_CONFIG_HOME"})
        qputenv(Name, Privat.filePath(QString::fromLatin1(Name)).toUtf8());
    QApplication App(argc, argv);
    const QString Ziel = QString::fromLocal8Bit(argv[1]);
    QString Text;
    {
        TForm1 Form;
        Text = KurztastenText(Form.menuBar());
    }
    QString Fehler;
    if (!TextDateiSchreiben(Ziel, Text, kdUtf8, nullptr, &Fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(Fehler));
        return 1;
    }
    return 0;
}
