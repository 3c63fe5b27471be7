#pragma once

#include <QString>

// The user's own temporary folder, ending with "/": a folder that only the user can enter
// (mode 0700, owned by the user, not a symbolic link), created when missing. In this order:
// $KALVORA_TEMP_HOME (tests), $XDG_RUNTIME_DIR/kalvora, kalvora-<user id> in the system's
// temporary folder, and, when that name is taken by someone else, a folder in the user's
// cache folder. Empty when no such folder can be had.
QString TempOrdner();

// Numbers of the special folders.
enum TSpezialOrdner : int {
    soDesktop = 0x0000,
    soDokumente = 0x0005,
    soAutostart = 0x0007,
    soMusik = 0x000D,
    soVideos = 0x000E,
    soDesktopOrdner = 0x0010,
    soAnwendungsdaten = 0x001A,
    soBilder = 0x0027,
    soProfil = 0x0028,
};

// The folder with the given number, ending with "/", or empty for an unknown number.
// Documents: $KALVORA_DOCUMENTS_HOME when set (tests), else the user's documents folder.
// Autostart: "autostart" in $XDG_CONFIG_HOME, else in ~/.config. The folder need not exist.
QString SpezialOrdner(int ANummer);
