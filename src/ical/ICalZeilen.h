#pragma once

// The content lines of an iCalendar file, checked before libical reads them: the encoding
// (UTF-8, else Windows-1252), the nesting of BEGIN and END, the length of a property, and
// where each VEVENT and, when a message needs it, each of its properties stands.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// A property longer than this (unfolded, name and value) is refused: libical's cost grows
// with the square of a line's length.
constexpr qsizetype ICalMaxEigenschaft = 1024 * 1024;

// One property of a VEVENT (not of a component inside it), as libical is given it.
struct TICalEigenschaftZeile {
    QByteArray Name; // in capitals
    int Zeile = 0;   // the line it begins on
    QByteArray Text; // unfolded
};

// A VEVENT directly inside a VCALENDAR: the line of its BEGIN and where that line starts in
// TICalZeilen::Quelle, and the number of its VCALENDAR among those of the file.
struct TICalEreignisZeilen {
    int Zeile = 0;
    int Kalender = 0;
    qsizetype Pos = 0;
};

// A VCALENDAR of the file: its VTIMEZONEs in their order, each as the line of its BEGIN and
// where that line starts in TICalZeilen::Quelle.
struct TICalKalenderZeilen {
    struct TZone {
        int Zeile = 0;
        qsizetype Pos = 0;
    };
    QList<TZone> Zonen;
};

struct TICalZeilen {
    QString Fehler;      // German, without the file name; empty when the lines are sound
    int FehlerZeile = 0; // 0: no line
    // What libical reads: UTF-8 without byte order mark, one unfolded line per property,
    // properties with an empty value left out (an empty text, list or rule says nothing).
    QByteArray Text;
    // The lines as read (UTF-8, without byte order mark): the file's own text, or what its
    // Windows-1252 became.
    QByteArray Quelle;
    // The file was not valid UTF-8 and was read as Windows-1252.
    bool Windows1252S = false;
    QList<TICalEreignisZeilen> Ereignisse;
    QList<TICalKalenderZeilen> Kalender;
};

// With ATextS false, Text is left empty: ICalKomponentenText gives the lines of one
// component instead.
TICalZeilen ICalZeilenPruefen(const QByteArray &AText, bool ATextS = true);

// The lines of the component whose BEGIN line (line AZeile) starts at APos of AZeilen.Quelle,
// up to its END line, as ICalZeilenPruefen puts them into Text. With AEigenschaft, only the
// component's own properties whose name (in capitals) it takes; the components inside it are
// left out then.
QByteArray ICalKomponentenText(const TICalZeilen &AZeilen, qsizetype APos, int AZeile,
                               bool (*AEigenschaft)(QByteArrayView) = nullptr);

// The properties of the VEVENT ANr of AZeilen, in the order libical holds them.
QList<TICalEigenschaftZeile> ICalEigenschaften(const TICalZeilen &AZeilen, qsizetype ANr);

// The position of the colon that ends a property's name and parameters (quoted parameter
// values may hold colons), or -1.
qsizetype ICalWertBeginn(QByteArrayView AZeile);
