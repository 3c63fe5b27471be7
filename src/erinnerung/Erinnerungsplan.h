#pragma once

#include "data/TDaten.h"

#include <QList>
#include <QString>
#include <QTimeZone>
#include <compare>

// When the appointments of a calendar remind. Times are milliseconds since 1970 (UTC), so
// that a lead time is the same span also across a daylight-saving change; the days and times
// of the calendar are local times of AZone.

// The reminder settings (kept in the settings store, Erinnerungswerte.h).
struct TErinnerungsWerte {
    bool AnS = true;             // reminders on
    int Vorlauf = 15;            // minutes before an appointment with a time, 0 to 1440
    bool GanztagS = true;        // whole-day entries remind on their first day ...
    int GanztagMinute = 8 * 60;  // ... at this minute of the day (08:00)
    bool NachAnmeldungS = false; // kalvora-erinnerung is started at login

    static constexpr int VorlaufMax = 1440;
    bool operator==(const TErinnerungsWerte &) const = default;
};

// One occurrence as the reminders know it: the series' Id, the first day of the span and
// its start minute (-1 for a whole-day occurrence). A moved occurrence has a new key, a
// changed text keeps it.
struct TErinnerungsSchluessel {
    qint32 Id = 0;
    qint32 Tag = 0;
    qint16 Minute = -1;
    auto operator<=>(const TErinnerungsSchluessel &) const = default;
};

// One reminder.
struct TErinnerung {
    TErinnerungsSchluessel Schluessel;
    qint64 Faellig = 0; // when it is due
    qint64 Beginn = 0;  // when the occurrence begins (a whole-day one: = Faellig)
    QString Text;       // the occurrence's line as the day list shows it when it is due
    QString Sounddatei; // the series' sound file, when "Sounddatei" is on for it
};

// What has been reminded of one calendar (kept beside the settings, ErinnerungsStand.h).
struct TErinnerungsStand {
    // Reminders due up to this time have been dealt with; -1 before the first run.
    qint64 Bis = -1;
    // The occurrences reminded of, sorted, without doubles.
    QList<TErinnerungsSchluessel> Erinnert;
    // "Später erinnern": an occurrence and when it reminds again.
    struct TSpaeter {
        TErinnerungsSchluessel Schluessel;
        qint64 Zeit = 0;
        bool operator==(const TSpaeter &) const = default;
    };
    QList<TSpaeter> Spaeter;

    bool ErinnertS(const TErinnerungsSchluessel &A) const;
    bool operator==(const TErinnerungsStand &) const = default;
};

struct TErinnerungsPlan {
    // Due now and not reminded yet, one notice each (in order of due time).
    QList<TErinnerung> Jetzt;
    // Due while nobody reminded (the computer off, the program not running, the clock put
    // forward): their occurrence has already begun. Shown once, together.
    QList<TErinnerung> Verpasst;
    // The next time something falls due (also a "later" reminder); -1 when nothing will.
    qint64 Naechste = -1;
};

// How late a reminder may be shown and still count as on time: until its occurrence has
// begun this long ago.
constexpr qint64 ErinnerungsToleranz = 60 * 1000;
// How far back missed reminders are looked for.
constexpr int VerpasstTage = 31;
// "Später erinnern" reminds again after this time.
constexpr qint64 SpaeterAbstand = 5 * 60 * 1000;

// The plan at AJetzt. Only the edited calendar's appointments (IdDatei 0, ttTermin) remind,
// only their active occurrences up to the series' end date, once per span (on its first
// day). An occurrence is due when its due time has come and it was not reminded of, and
// either it fell due after AStand.Bis or it has not begun yet (an appointment added or
// moved shortly before its time reminds at once).
TErinnerungsPlan ErinnerungenPlanen(const TDaten &ADaten, const TErinnerungsWerte &AWerte,
                                    const TErinnerungsStand &AStand, qint64 AJetzt,
                                    const QTimeZone &AZone = QTimeZone::systemTimeZone());

// Records that the plan's reminders were shown at AJetzt: their occurrences count as
// reminded, "later" reminders that were due are done, Bis moves to AJetzt, and what can
// never be due again is forgotten.
void ErinnerungenVermerken(TErinnerungsStand &AStand, const TErinnerungsPlan &APlan, qint64 AJetzt,
                           const QTimeZone &AZone = QTimeZone::systemTimeZone());

// "Später erinnern" for one occurrence: it reminds again at AJetzt + SpaeterAbstand.
void ErinnerungVerschieben(TErinnerungsStand &AStand, const TErinnerungsSchluessel &ASchluessel,
                           qint64 AJetzt);

// Every reminder that falls due from AVon to ABis (both included), in order of due time, as
// if nothing had been reminded (kalvora-cli reminders).
QList<TErinnerung> ErinnerungenZwischen(const TDaten &ADaten, const TErinnerungsWerte &AWerte,
                                        qint64 AVon, qint64 ABis,
                                        const QTimeZone &AZone = QTimeZone::systemTimeZone());

// The local time of a day and a minute of it in AZone as milliseconds since 1970. A time
// that the clock skips (spring forward) is taken with the offset before the change (02:30
// becomes 03:30); a time that it passes twice (fall back) is the first of the two.
qint64 OrtszeitMs(qint32 ATag, int AMinute, const QTimeZone &AZone);
// The local day and minute of a time in AZone.
void MsOrtszeit(qint64 AMs, const QTimeZone &AZone, qint32 &ATag, int &AMinute);

// The text of the missed reminders: "Verpasste Erinnerungen: " and their lines, "; " between.
QString VerpasstText(const QList<TErinnerung> &AVerpasst);
