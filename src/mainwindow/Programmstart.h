#pragma once

#include <QString>

class TForm1;

// The windows that live from the start to the end, created after the main window in this
// order: the go-to-date dialog, the preview-days dialog, the loaded-files dialog. They
// belong to the main window, which frees them.
void FensterErzeugen(TForm1 &AForm1);

// Whether a window system can be reached: a platform named in QT_QPA_PLATFORM, or a display
// in DISPLAY or WAYLAND_DISPLAY.
bool AnzeigeVorhanden();

// The program: single instance, hand-off, splash, windows, message loop. AArgumente are the
// command-line arguments without the program name.
int KalvoraStarten(int &AArgc, char **AArgv);
