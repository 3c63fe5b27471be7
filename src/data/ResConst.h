#pragma once

#include <cstdint>

// Enumerations of the calendar. Their ordinals are stored in calendar files and index the
// text tables, so the values must never change.

enum TTagTyp : std::uint8_t { ttTermin = 0, ttUrlaub = 1, ttFeiertag = 2 };
constexpr int TagTypAnzahl = 3;

enum TAktivTyp : std::uint8_t { avAktiv = 0, avDeaktiv = 1 };
constexpr int AktivTypAnzahl = 2;

enum TAnzeigenTyp : std::uint8_t {
    atEinmalig = 0,
    at1Tag = 1,
    at1Woche = 2,
    at2Woche = 3,
    at3Woche = 4,
    at4Woche = 5,
    at1Monat = 6,
    at2Monat = 7,
    at3Monat = 8,
    at4Monat = 9,
    at6Monat = 10,
    at1Jahr = 11
};
constexpr int AnzeigenTypAnzahl = 12;

enum TTagesansicht : std::uint8_t { taJahr = 0, taMonat = 1, taWoche = 2 };

#include <QString>

// Constant texts, indexed by the enumerations above (or by a boolean as false, true).

// Interval marks of the entry line: "1E", "1T", ... "1J".
extern const QString IntervallKuerzel[AnzeigenTypAnzahl];
// "+" active, "-" deactivated.
extern const QString AktivZeichen[AktivTypAnzahl];
// Interval names: "Einmalig" ... "Jährlich".
extern const QString IntervallTexte[AnzeigenTypAnzahl];
// "Termin", "Urlaubstag", "Feiertag".
extern const QString TagTypTexte[TagTypAnzahl];
// By boolean: "deaktiviert", "aktiviert".
extern const QString AktivTexte[2];
// "Jahresansicht", "Monatsansicht", "Wochenansicht".
extern const QString AnsichtTexte[3];
// The entry editor's closing question, by the flag for a new entry.
extern const QString NeuFragen[2];
// The entry editor's three questions about a change, by the kind of change minus 1.
extern const QString AenderungFragen[3];
// Preview titles: "Vorschau der nächsten %d Tage", "Vorschau von heute".
extern const QString VorschauTitel[2];
// By distance from today: "Heute", "Morgen", "Übermorgen", then "Am %s".
extern const QString VorschauTagTexte[4];
// By "exactly one event": "stehen %d Ereignisse an:", "steht %d Ereignis an:".
extern const QString EreignisTexte[2];
// By boolean: "kein", "ein".
extern const QString KeinEinTexte[2];
// By "the number is one": "Tage", "Tag".
extern const QString TageTexte[2];
// "Neumond", "Zunehmend", "Vollmond", "Abnehmend".
extern const QString MondphasenTexte[4];

// A named range of days in the year 2000, the days written as texts day.month.2000.
struct TTabellenZeile {
    QString Name;
    QString ErsterTag;
    QString LetzterTag;
};
extern const TTabellenZeile JahreszeitenTabelle[4];
extern const TTabellenZeile SternzeichenTabelle[12];
