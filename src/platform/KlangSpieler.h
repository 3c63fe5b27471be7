#pragma once

#include <QString>

// The sound player below the system sounds (Klang.h) and the reminders' sounds of
// kalvora-erinnerung: Qt Multimedia without widgets, so that a program with no window plays
// the same way as the calendar.

// The sound file of an event sound of the freedesktop theme ("bell": ".../sounds/freedesktop/
// stereo/bell.oga") in the desktop's data folders (XDG_DATA_HOME, XDG_DATA_DIRS), or empty.
QString KlangDatei(const QString &AEreignis);

// Plays the sound file through the player seam, waiting for its end when AWartenS is set;
// returns whether it played (without waiting: whether it started).
bool KlangSpielen(const QString &ADatei, bool AWartenS);

// The player seam: plays the sound file, waiting for its end when AWartenS is set, and
// returns whether it played (without waiting: whether it started). The default plays through
// Qt Multimedia; tests record the files instead. Null restores it. Returns the previous one.
using TKlangSpieler = bool (*)(const QString &ADatei, bool AWartenS);
TKlangSpieler SetzeKlangSpieler(TKlangSpieler ASpieler);
