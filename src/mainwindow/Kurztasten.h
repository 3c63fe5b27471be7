#pragma once

#include <QString>

class QKeySequence;
class QMenuBar;

// A key combination in the German names of the keys ("Strg+Umschalt+Entf").
QString TastenText(const QKeySequence &ATasten);

// The list of shortcuts of a main menu, as the help text "Kurztasten.txt" holds it: every
// visible menu with its Alt key, and below it every visible item that has a shortcut, as
// "Item: Taste" (lines ended by CR LF). Made from the menus at build time, so that it always
// names the shortcuts the program has.
QString KurztastenText(const QMenuBar *AMenus);
