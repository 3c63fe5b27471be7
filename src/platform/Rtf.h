#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The font a rich-text file is written in.
struct TRtfSchrift {
    QString Name = QStringLiteral("Courier New");
    double Groesse = 12; // points
    bool FettS = false;
    bool KursivS = false;
    bool UnterstrichenS = false;
    bool DurchgestrichenS = false;
    qint32 Farbe = -1; // 0xRRGGBB; -1: the reader's own text colour
};

// Plain text as a rich-text document (RTF 1, code page 1252) in the given font. Every line
// of AText (lines end at CR LF, CR or LF) becomes one paragraph. Characters outside the code
// page are written as Unicode with "?" for readers that know no Unicode.
QByteArray RtfSchreiben(const QString &AText, const TRtfSchrift &ASchrift = {});

// The plain text of a rich-text document: paragraphs and line breaks become CR LF (the
// final paragraph mark of the document gives none), tabs stay tabs, everything that is not
// text (font and colour tables, pictures, document information, fields' instructions) is
// left out. Input that does not begin with "{\rtf" is taken as plain Windows-1252 text.
// Damaged input never fails: what can be read is returned.
QString RtfLesen(QByteArrayView ADaten);
