// The program's start for the start-up benchmark: prints "GESTARTET" once the start-up
// work has run (the week view shown with today selected), then runs on until it is ended.
#include "mainwindow/Programmstart.h"
#include "mainwindow/TForm1.h"

#include <cstdio>

int main(int argc, char **argv) {
    TStartHaken Haken;
    Haken.FensterDa = [](TForm1 &AForm1, TInstanz &) {
        QObject::connect(&AForm1, &TForm1::StartFertig, [] {
            std::puts("GESTARTET");
            std::fflush(stdout);
        });
    };
    return KalvoraStarten(argc, argv, &Haken);
}
