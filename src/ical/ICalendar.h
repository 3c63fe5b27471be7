#pragma once

// iCalendar files (RFC 5545) in and out of the calendar, on libical.
//
// Reading: every VEVENT becomes one entry series of the edited calendar. A recurrence rule
// that one of the twelve intervals expresses becomes that interval (the series is expanded
// as the entry editor expands it); any other rule, and any RDATE, is expanded by libical
// into the spans of a one-time series. An RDATE period has its own length. An instance of
// an event without a rule that is given again with the same texts (RECURRENCE-ID) keeps its
// own time, length and state within the series; any other changed instance becomes an event
// of its own. Of several versions of one event (the same UID) the one with the highest
// SEQUENCE is read. Times are converted from the event's time zone (the file's VTIMEZONE, the
// zone database, or a Windows or Mozilla zone name) to the system's; a whole-day event's
// DTEND is the day after its last day. A property with an empty value says nothing; a file
// that is not UTF-8 is read as Windows-1252. Reading either succeeds for the whole file or
// changes nothing and names the file and, where it can, the line of the property at fault.
//
// Writing: one VEVENT per series whose spans follow its interval (RRULE, EXDATE for a
// missing span, a cancelled RECURRENCE-ID instance for a deactivated one), else one VEVENT
// per span; whole-day spans as DATE values, times as local (floating) times.

#include "data/TDatenClass.h"
#include "data/TTagClass.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TDaten;

// The short text's limit (as the entry editor keeps it).
constexpr int ICalKurztextLaenge = 35;
// Files larger than this are refused before they are read.
constexpr qint64 ICalMaxDateiGroesse = 256LL * 1024 * 1024;
// Occurrences of one event's rule, and day records of the whole file, beyond which a file
// is refused (a rule every minute until 2100 would otherwise fill the memory).
constexpr int ICalMaxVorkommen = 100000;
constexpr qint64 ICalMaxTagesEintraege = 5000000;
// Days of one span (a longer event is refused).
constexpr int ICalMaxSpannenTage = 366;

struct TICalLesen {
    // The series read, in the order of their VEVENTs (Id and IdDatei 0).
    std::vector<TDatenClass> Serien;
    // The German error text; empty after success.
    QString Fehler;
    // The short texts of the series whose texts were made fit for the calendar file
    // (TextFuerDatei; ErsetztHinweis tells the user).
    QStringList Ersetzt;
    // The file was not valid UTF-8 and was read as Windows-1252.
    bool Windows1252S = false;
};

// The sentence an import notice adds for such a file (empty for a UTF-8 file).
QString ICalKodierungHinweis(const TICalLesen &AGelesen);

// Reads iCalendar text; AName is the file name the error texts quote.
TICalLesen ICalAusText(const QByteArray &AText, const QString &AName);
// The same; with AKurzwegeS false read the long way, for comparison: the whole file parsed
// by libical as one tree (not one VEVENT at a time), every rule expanded by libical's
// iterator, every series holding all its records as records (no rule for a regular end).
// Both ways read the same series, or refuse the file with the same text.
TICalLesen ICalAusText(const QByteArray &AText, const QString &AName, bool AKurzwegeS);
// Reads an iCalendar file.
TICalLesen ICalLesen(const QString &AFilename);

// Adds the series to the edited calendar, each event as a series of its own with its own
// limit. A series that the calendar holds already (the same interval, texts and kind, the
// same limit and the same records) is not added again, so a second import of a file adds
// nothing. Returns how many were added; AErste receives the first occurrence of the first of
// them as it now stands in the collection (cleared when none).
int ICalUebernehmen(TDaten &ADaten, const std::vector<TDatenClass> &ASerien,
                    TTagClass *AErste = nullptr);

// The edited calendar as iCalendar text (UTF-8, CR LF, folded lines).
QByteArray ICalText(const TDaten &ADaten);
// Writes it to a file, replacing it only when the new file was written completely. False
// with the German reason in AFehler.
bool ICalSchreiben(const TDaten &ADaten, const QString &AFilename, QString &AFehler);

// The UID a series is written with: the same for the series in every export.
QString ICalUid(const TDatenClass &ASerie);

// One series as an iCalendar object of its own, every component carrying the UID AUid (a
// calendar resource of a CalDAV server, where all components of one object share one UID).
// A series that follows its interval is written as the export writes it; any other becomes
// one event whose further spans are RDATE values, and whose spans of another length and
// deactivated spans are instances of their own (RECURRENCE-ID, the same texts), so that
// ICalAusText reads it back as one series. Empty when the series shows no span.
QByteArray ICalSerieText(const TDatenClass &ASerie, const QString &AUid);
