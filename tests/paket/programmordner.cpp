// Prints the program folder as Kalvora finds it (the same function, linked from Kalvora's
// window layer), for the tests that place this program into an installed tree.
#include "platform/Programmordner.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication App(argc, argv);
    std::printf("%s\n", ProgrammOrdner().toUtf8().constData());
    return 0;
}
