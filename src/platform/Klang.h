#pragma once

#include "KlangSpieler.h"

#include <QString>

// The system sounds: the event sounds of the desktop's freedesktop sound theme (the package
// depends on sound-theme-freedesktop), played through Qt Multimedia, so that they are heard
// on any desktop, also where the X bell is silent or missing (Wayland). Only when no sound
// file is found does the standard beep stand in.

// The sound "default" (the theme's "bell"); waits for its end when AWartenS is set. True
// if a sound was played (the beep counts as played).
bool StandardKlang(bool AWartenS);

// The sound "systemexclamation" (the theme's "dialog-warning"), without waiting. True if a
// sound was played.
bool HinweisKlang();

// The beep where a key cannot go further (Piep): the theme's "bell", not waited for; the
// standard beep when there is no sound file. True if a sound file was played.
bool PiepKlang();

// Replaces the player (tests record the sounds): it gets the system sound's name
// ("default", "systemexclamation") and whether to wait, and returns whether it played.
// Null restores the desktop's player. Returns the previous replacement.
using TKlangFunktion = bool (*)(const QString &AName, bool AWartenS);
TKlangFunktion SetzeKlangFunktion(TKlangFunktion AFunktion);

// The event sound of the freedesktop theme that stands for a system sound name (empty for
// an unknown name).
QString Ereignisklang(const QString &AName);
