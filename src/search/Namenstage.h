#pragma once

#include "data/DatumZeit.h"

#include <QString>
#include <QStringList>

// The name-day file "Namenstage.dat" next to the program: pairs of lines, a name line (one or
// more spellings separated by "/") and a date line (day.month words without leading zeros,
// separated by blanks). The file is read anew at every use.

// The name of the file in the program folder AProgrammOrdner (ending with "/").
QString NamenstageDatei(const QString &AProgrammOrdner);

// Reads the file (byte order mark for UTF-8 or UTF-16, else Windows-1252), removes blanks and
// control characters at the start and end of the whole text and returns its lines. False
// when the file cannot be read, is empty after trimming or has an odd number of lines.
bool NamenstageLesen(const QString &ADatei, QStringList &AZeilen);

// The name lines of every name whose name day is the day and month of ADatum, joined by
// ", " in file order; "-" when there is none or the file is missing or faulty.
QString Namenstage(const QString &ADatei, TDateTime ADatum);

// The result of a search by name: the lines of the result pane, and whether the search
// ended with a notice (faulty file, name not found), which is signalled with the
// exclamation sound.
struct TNamenSuche {
    QStringList Zeilen;
    bool HinweisS = false;
};

// Searches the name lines for ASuchStr (already in lower case): anywhere in the line, or with
// AGenauS one spelling equal to it. Every name day of a matching name gives the line
// "day.month.: names of that day", each line once.
TNamenSuche NamenSuchen(const QString &ADatei, const QString &ASuchStr, bool AGenauS);
