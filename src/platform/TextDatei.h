#pragma once

#include "Rtf.h"

#include <QString>

// Encodings of text files.
enum TKodierung : int {
    kdUnlesbar = 0, // the file cannot be read
    kdAnsi = 1,     // Windows-1252 without byte order mark
    kdUnicode = 2,  // UTF-16 little endian with byte order mark (also the UTF-16 and UTF-32
                    // byte order marks when reading)
    kdRtf = 3,      // rich text in the display font
    kdUtf8 = 4,     // UTF-8 with byte order mark
};

// The encoding of a file by its first four bytes (missing bytes count as 0): EF BB BF gives
// 4; FF FE 00 00, 00 00 FE FF, FF FE or FE FF give 2; "{\r" gives 3; anything else 1 (an
// empty file too). 0 when the file cannot be opened or read.
int DateiKodierung(const QString &ADateiname);

// Writes AText to the file, replacing it as a whole. Encoding 3 writes rich text in ASchrift
// (in the default font when none is given). Otherwise the lines of AText (ended by CR LF,
// CR or LF) are written each ended by CR LF: 0 and 1 as Windows-1252, 4 as UTF-8 with byte
// order mark, 2 and any other value as UTF-16 little endian with byte order mark.
// False with a German text in AFehler when the file cannot be written.
bool TextDateiSchreiben(const QString &ADateiname, const QString &AText, int AKodierung,
                        const TRtfSchrift *ASchrift = nullptr, QString *AFehler = nullptr);

// Reads a text file: AKodierung := DateiKodierung(ADateiname). Rich text gives its plain
// text; any other file is decoded by its byte order mark (else as Windows-1252) and its
// lines are returned each ended by CR LF. False (AKodierung 0, AText empty, a German text in
// AFehler) when the file cannot be read.
bool TextDateiLesen(const QString &ADateiname, int &AKodierung, QString &AText,
                    QString *AFehler = nullptr);
bool TextDateiLesen(const QString &ADateiname, QString &AText, QString *AFehler = nullptr);
