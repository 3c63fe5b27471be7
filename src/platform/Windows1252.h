#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The ANSI code page of text files: Windows-1252. The five bytes the code page leaves
// undefined (81 8D 8F 90 9D) stand for the characters of the same number, as on Windows.

// A character that the code page cannot hold becomes "?".
QByteArray Windows1252Kodieren(QStringView AText);

// True if the code page has a byte for AZeichen.
bool InWindows1252(QChar AZeichen);

// The byte of AZeichen, or 0 when the code page has none (AZeichen 0 has byte 0).
unsigned char Windows1252Byte(QChar AZeichen);

QString Windows1252Dekodieren(QByteArrayView ABytes);
