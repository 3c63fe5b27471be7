/*
 * Defines the German texts and the two day-range tables that other code looks up by position.
 * Nothing is computed here: an enumeration value, a boolean or a small number picks the element,
 * so the order of the elements is part of their meaning. The header has to be included, because
 * its extern declarations give these const arrays external linkage. The array sizes catch a
 * surplus text at compile time, but a missing one silently leaves an empty string at the end.
 */
#include "ResConst.h"

// The position is the ordinal of TAnzeigenTyp, not a number of months: at6Monat is 10 and gives
// "6M".
const QString IntervallKuerzel[AnzeigenTypAnzahl] = {
    QStringLiteral("1E"), QStringLiteral("1T"), QStringLiteral("1W"), QStringLiteral("2W"),
    QStringLiteral("3W"), QStringLiteral("4W"), QStringLiteral("1M"), QStringLiteral("2M"),
    QStringLiteral("3M"), QStringLiteral("4M"), QStringLiteral("6M"), QStringLiteral("1J")};

// Indexed by TAktivTyp, where active is 0. AktivTexte runs the other way round (1 is "aktiviert"),
// so the same index must not be used for both.
const QString AktivZeichen[AktivTypAnzahl] = {QStringLiteral("+"), QStringLiteral("-")};

// Must stay in step with IntervallKuerzel: index 8 is "3M" there and "Vierteljährlich" here.
const QString IntervallTexte[AnzeigenTypAnzahl] = {
    QStringLiteral("Einmalig"),        QStringLiteral("Täglich"),
    QStringLiteral("Wöchentlich"),     QStringLiteral("2-wöchentlich"),
    QStringLiteral("3-wöchentlich"),   QStringLiteral("4-wöchentlich"),
    QStringLiteral("Monatlich"),       QStringLiteral("2-monatlich"),
    QStringLiteral("Vierteljährlich"), QStringLiteral("4-monatlich"),
    QStringLiteral("Halbjährlich"),    QStringLiteral("Jährlich")};

const QString TagTypTexte[TagTypAnzahl] = {QStringLiteral("Termin"), QStringLiteral("Urlaubstag"),
                                           QStringLiteral("Feiertag")};

const QString AktivTexte[2] = {QStringLiteral("deaktiviert"), QStringLiteral("aktiviert")};

const QString AnsichtTexte[3] = {QStringLiteral("Jahresansicht"), QStringLiteral("Monatsansicht"),
                                 QStringLiteral("Wochenansicht")};

// Both texts take two strings, the second shown in quotes on its own line. The wording around the
// first fits a masculine noun, as all of TagTypTexte are.
const QString NeuFragen[2] = {
    QStringLiteral("Soll der bearbeitete %s neu erstellt werden?\r\n\"%s\""),
    QStringLiteral("Soll der folgende %s erstellt werden?\r\n\"%s\"")};

// The second text explains three answers, the third only two, so the buttons offered have to match
// the text chosen.
const QString AenderungFragen[3] = {
    QStringLiteral("Sollen die vorgenommenen Änderungen übernommen werden?"),
    QStringLiteral("Sollen sich die Änderungen auch auf dazugehörige Einträge auswirken?\r\n"
                   "Ja=Auch folgende; Nein=Nur aktuellen; Alle=Alle berücksichtigen"),
    QStringLiteral("Sollen sich die Änderungen auch auf folgende dazugehörige Einträge "
                   "auswirken?\r\nMit \"Ja\" werden alle nachfolgenden Eintrege gelöscht und neu "
                   "erzeugt.\r\nJa=Auch folgende; Nein=Nur aktuellen")};

// Only the first text has a placeholder, for the number of days.
const QString VorschauTitel[2] = {QStringLiteral("Vorschau der nächsten %d Tage"),
                                  QStringLiteral("Vorschau von heute")};

// Only the last text takes a value; the first three are complete as they stand.
const QString VorschauTagTexte[4] = {QStringLiteral("Heute"), QStringLiteral("Morgen"),
                                     QStringLiteral("Übermorgen"), QStringLiteral("Am %s")};

// Index 0 is the plural and also serves zero. The verb comes first, so the text can follow a day:
// "Morgen steht 1 Ereignis an:".
const QString EreignisTexte[2] = {QStringLiteral("stehen %d Ereignisse an:"),
                                  QStringLiteral("steht %d Ereignis an:")};

const QString KeinEinTexte[2] = {QStringLiteral("kein"), QStringLiteral("ein")};

const QString TageTexte[2] = {QStringLiteral("Tage"), QStringLiteral("Tag")};

const QString MondphasenTexte[4] = {QStringLiteral("Neumond"), QStringLiteral("Zunehmend"),
                                    QStringLiteral("Vollmond"), QStringLiteral("Abnehmend")};

// The ranges include both end days and join without a gap. Winter runs over New Year, so its first
// day is later in 2000 than its last; a plain first <= day <= last test would match nothing there.
const TTabellenZeile JahreszeitenTabelle[4] = {
    {QStringLiteral("Frühling"), QStringLiteral("21.3.2000"), QStringLiteral("20.6.2000")},
    {QStringLiteral("Sommer"), QStringLiteral("21.6.2000"), QStringLiteral("22.9.2000")},
    {QStringLiteral("Herbst"), QStringLiteral("23.9.2000"), QStringLiteral("21.12.2000")},
    {QStringLiteral("Winter"), QStringLiteral("22.12.2000"), QStringLiteral("20.3.2000")}};

// Steinbock wraps over New Year like winter above. As 2000 is a leap year, 29 February exists and
// falls in Fisch.
const TTabellenZeile SternzeichenTabelle[12] = {
    {QStringLiteral("Steinbock"), QStringLiteral("22.12.2000"), QStringLiteral("20.01.2000")},
    {QStringLiteral("Wassermann"), QStringLiteral("21.01.2000"), QStringLiteral("19.02.2000")},
    {QStringLiteral("Fisch"), QStringLiteral("20.02.2000"), QStringLiteral("20.03.2000")},
    {QStringLiteral("Widder"), QStringLiteral("21.03.2000"), QStringLiteral("20.04.2000")},
    {QStringLiteral("Stier"), QStringLiteral("21.04.2000"), QStringLiteral("20.05.2000")},
    {QStringLiteral("Zwilling"), QStringLiteral("21.05.2000"), QStringLiteral("21.06.2000")},
    {QStringLiteral("Krebs"), QStringLiteral("22.06.2000"), QStringLiteral("22.07.2000")},
    {QStringLiteral("Löwe"), QStringLiteral("23.07.2000"), QStringLiteral("23.08.2000")},
    {QStringLiteral("Jungfrau"), QStringLiteral("24.08.2000"), QStringLiteral("23.09.2000")},
    {QStringLiteral("Waage"), QStringLiteral("24.09.2000"), QStringLiteral("23.10.2000")},
    {QStringLiteral("Skorpion"), QStringLiteral("24.10.2000"), QStringLiteral("22.11.2000")},
    {QStringLiteral("Schütze"), QStringLiteral("23.11.2000"), QStringLiteral("21.12.2000")}};
