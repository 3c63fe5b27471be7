#pragma once

#include <QString>
#include <functional>

class TForm1;
class TInstanz;
class TMeldungen;

// The windows that live from the start to the end, created after the main window in this
// order: the entry editor, the go-to-date dialog, the preview-days dialog, the loaded-files
// dialog. They belong to the main window, which frees them.
void FensterErzeugen(TForm1 &AForm1);

// Whether a window system can be reached: a platform named in QT_QPA_PLATFORM, or a display
// in DISPLAY or WAYLAND_DISPLAY.
bool AnzeigeVorhanden();

// A fixed today for runs that must not depend on the date (the screen-reader tests):
// KALVORA_HEUTE=TT.MM.JJJJ stops the clock at noon of that day. True when it was set.
bool HeuteAusUmgebung();

// Loads Qt's German translation (qtbase_de from Qt's translations folder), so that the
// standard dialogs and buttons speak German. False when it is not installed.
class QCoreApplication;
bool QtUebersetzungLaden(QCoreApplication &AApp);

// What a test program puts into the start: its own message boxes, and a look at the main
// window and the instance channel before the message loop runs.
struct TStartHaken {
    TMeldungen *Meldungen = nullptr;
    std::function<void(TForm1 &, TInstanz &)> FensterDa;
};

// The program: single instance, hand-off, splash, windows, message loop. AArgc and AArgv
// are the command line.
int KalvoraStarten(int &AArgc, char **AArgv, const TStartHaken *AHaken = nullptr);
