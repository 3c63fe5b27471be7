#pragma once

#include <QString>
#include <QtGlobal>

// The machine-wide run list of older versions does not exist here: there is never a value
// to migrate.
bool AutostartWertVorhanden(const QString &AName);
void AutostartWertEntfernen(const QString &AName);

// The start-up link of a program: an autostart entry "<name>.desktop" in the autostart
// folder (SpezialOrdner(soAutostart)), named like the program file without its extension.
QString AutostartVerknuepfung(const QString &AProgrammDatei);

// Saves a link to the program AZiel as a desktop entry under ALinkDatei, creating its folder
// when missing: AParameter is passed to the program as one argument (none when empty),
// AArbeitsordner is its working folder (the folder of AZiel when empty), ABeschreibung its
// comment. The entry's name is the link file's name without extension. Desktop entries have
// no show command and no hot key: AAnzeige and ATastenkuerzel are accepted and not stored.
// True if the file was saved; false when a value cannot be written into a desktop entry
// (line breaks and other control characters) or the file cannot be saved.
bool VerknuepfungErstellen(const QString &ALinkDatei, const QString &AZiel,
                           const QString &AParameter, int AAnzeige, int ATastenkuerzel,
                           const QString &AArbeitsordner, const QString &ABeschreibung);

// The hot key word of a link from a keyboard shortcut (a Qt key combination): 0 stays 0;
// otherwise the low byte is the virtual key code and the high byte the modifiers: 1 Shift,
// 2 Ctrl, 4 Alt, added together. 0 for a key that has no virtual key code.
quint16 VerknuepfungsTaste(int ATastenkuerzel);
