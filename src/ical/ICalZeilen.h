#pragma once

// The content lines of an iCalendar file, checked before libical reads them: the encoding
// (UTF-8, else Windows-1252), the nesting of BEGIN and END, the length of a property, and
// where each property of each VEVENT stands, so that a message can name its line.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// A property longer than this (unfolded, name and value) is refused: libical's cost grows
// with the square of a line's length.
constexpr qsizetype ICalMaxEigenschaft = 1024 * 1024;

// One property of a VEVENT (not of a component inside it): its name in capitals, the line
// it begins on, and where its unfolded text stands in TICalZeilen::Text.
struct TICalEigenschaftZeile {
    QByteArray Name;
    int Zeile = 0;
    qsizetype Pos = 0;
    qsizetype Laenge = 0;
};

struct TICalEreignisZeilen {
    int Zeile = 0; // the line of BEGIN:VEVENT
    QList<TICalEigenschaftZeile> Eigenschaften;
};

struct TICalZeilen {
    QString Fehler;      // German, without the file name; empty when the lines are sound
    int FehlerZeile = 0; // 0: no line
    // What libical reads: UTF-8 without byte order mark, one unfolded line per property,
    // properties with an empty value left out (an empty text, list or rule says nothing).
    QByteArray Text;
    // The file was not valid UTF-8 and was read as Windows-1252.
    bool Windows1252S = false;
    // The VEVENTs directly inside a VCALENDAR, in file order.
    QList<TICalEreignisZeilen> Ereignisse;
};

TICalZeilen ICalZeilenPruefen(QByteArrayView AText);

// The position of the colon that ends a property's name and parameters (quoted parameter
// values may hold colons), or -1.
qsizetype ICalWertBeginn(QByteArrayView AZeile);
