// Prints the program folder as Kalvora finds it (the same function Kalvora and kalvora-cli
// use), for the tests that place this program into an installed tree; with "--mime FILE" the
// MIME type of the file as a Qt program on the desktop sees it.
#include "platform/Programmordner.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication App(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--mime") {
        std::printf("%s\n", QMimeDatabase()
                                .mimeTypeForFile(QFile::decodeName(argv[2]))
                                .name()
                                .toUtf8()
                                .constData());
        return 0;
    }
    std::printf("%s\n", ProgrammOrdner().toUtf8().constData());
    return 0;
}
