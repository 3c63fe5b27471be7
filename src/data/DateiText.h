#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TInfosClass;
class TDatenClass;

// The characters a text of the calendar file can carry: U+0020 to U+007E, U+00A0 to U+00FF
// and the typographic characters of Windows-1252 (the file's bytes 80 to 9F: € – — „ “ ” ‚ ‘
// ’ … • ™ Š š Ž ž Œ œ Ÿ and the rest), and in a long text the line breaks CR and LF and the
// tab.
//
// TextFuerDatei makes any text into such a text: a character the file can carry stays; a
// letter with a mark the file has no letter for becomes its base letter (ź → z, ő → o, by
// Unicode decomposition), a few others a look-alike (Ł → L, đ → d, ‐ → -, ẞ → SS); a tab or
// a line break (CR LF counted as one) outside the long text becomes a blank; every other
// control character, and the invisible marks that only shape their neighbours (U+FEFF,
// joiners, variation selectors), are removed; anything else becomes "?" (one for a character
// outside the basic plane, such as an emoji). True when the text changed. A text it made is
// left as it is.
bool TextFuerDatei(QString &AText, bool ALangtextS);

// Short text, long text and sound file of a series; true when any of them changed.
bool SerieFuerDatei(TInfosClass &ASerie);

// Every series of the list; returns the short texts (as they now read) of those changed.
QStringList SerienFuerDatei(std::vector<TDatenClass> &ASerien);

// The notice that names the entries changed (their short texts, at most ten, the rest
// counted); empty for an empty list.
QString ErsetztHinweis(const QStringList &AKurztexte);
