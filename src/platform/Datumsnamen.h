#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

// The weekday and month names used by every date text of the program. They are German
// (as in Austria) whatever the system locale is.
struct TDatumsnamen {
    QStringList KurzeWochentage; // 7 names, Monday first
    QStringList LangeWochentage; // 7 names, Monday first
    QStringList KurzeMonate;     // 12 names
    QStringList LangeMonate;     // 12 names
};

// The adjustment made once at program start: short weekday names lose a final ".", the
// short month names "JAN" and "MRZ" (any case) become "Jän" and "Mär", and the first long
// month name "JANUAR" (any case) becomes "Jänner".
void DatumsnamenAnpassen(TDatumsnamen &ANamen);

// Sets the program-wide names: the German (Austrian) names, adjusted as above.
void DatumsnamenAnpassen();

// The program-wide names (the adjusted German ones even before DatumsnamenAnpassen ran).
const TDatumsnamen &Datumsnamen();

// Formats a date and time with the program-wide names. Format letters (any case):
// d dd ddd dddd (day, two digits, short and long weekday), m mm mmm mmmm (month, two
// digits, short and long name; minutes when the letter before was an h), yy yyyy, h hh,
// n nn (minutes), s ss. Text in double or single quotes and every other character are
// copied as they are. Example: "dddd, d. mmmm yyyy, h:mm \"Uhr\"".
QString DatumFormatieren(const QString &AFormat, const QDate &ADatum, const QTime &AZeit = {});
