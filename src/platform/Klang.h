#pragma once

#include <QString>

// The system sounds: the desktop's event sounds of the freedesktop sound theme, played by
// canberra-gtk-play when that is installed, else the standard beep (Piep).

// The sound "default" (the theme's "bell"); waits for its end when AWartenS is set. True
// if a sound was played (the beep counts as played).
bool StandardKlang(bool AWartenS);

// The sound "systemexclamation" (the theme's "dialog-warning"), without waiting. True if a
// sound was played.
bool HinweisKlang();

// Replaces the player (tests record the sounds): it gets the system sound's name
// ("default", "systemexclamation") and whether to wait, and returns whether it played.
// Null restores the desktop's player. Returns the previous replacement.
using TKlangFunktion = bool (*)(const QString &AName, bool AWartenS);
TKlangFunktion SetzeKlangFunktion(TKlangFunktion AFunktion);

// The event sound of the freedesktop theme that stands for a system sound name (empty for
// an unknown name).
QString Ereignisklang(const QString &AName);
