// Holds Kalvora's instance lock of the given name (with Kalvora's own code) until its
// standard input closes. Prints "gesperrt" once it holds the lock, else "belegt".
#include "platform/TInstanz.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    QCoreApplication App(argc, argv);
    TInstanz Instanz(App.arguments().value(1));
    const bool GesperrtS = Instanz.Sperren() == TInstanz::TSperre::Erhalten;
    std::printf(GesperrtS ? "gesperrt\n" : "belegt\n");
    std::fflush(stdout);
    std::string Zeile;
    while (std::getline(std::cin, Zeile)) {
    }
    return 0;
}
