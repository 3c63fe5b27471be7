#pragma once

#include "Erinnerungsplan.h"

#include <QByteArray>
#include <QString>

// What has been reminded of a calendar, kept in a file of its own per calendar beside the
// settings ("Erinnerungen/NAME.json" in the settings folder, NAME a hash of the calendar's
// full path), written like the calendar (platform/SicheresSpeichern.h): a kill at any time
// leaves the old or the new state, never a broken one.

// The state file of a calendar file.
QString ErinnerungsStandDatei(const QString &AKalender);

// The state as JSON text, and back. The reader checks every value; false for anything that
// is not such a state (AStand is then empty).
QByteArray ErinnerungsStandText(const TErinnerungsStand &AStand, const QString &AKalender);
bool ErinnerungsStandAusText(const QByteArray &AText, TErinnerungsStand &AStand);

// Reads the state file: a missing file is the empty state (true); a file that cannot be
// read or is no state gives false, AFehler a German sentence, and the empty state.
bool ErinnerungsStandLesen(const QString &ADatei, TErinnerungsStand &AStand, QString *AFehler);

// Writes the state file (the folder is made when missing); false and the German reason in
// AFehler when it cannot be written.
bool ErinnerungsStandSchreiben(const QString &ADatei, const TErinnerungsStand &AStand,
                               const QString &AKalender, QString *AFehler);

// "Später erinnern" from Kalvora's own reminder window: the occurrence is put down beside the
// state file ("NAME.spaeter", a line "Id,Tag,Minute" each, appended under flock) for the
// reminder owner, which takes it into the state at once (it watches the folder) or at its
// next start. False and the German reason in AFehler when it cannot be written.
bool ErinnerungSpaeterVormerken(const QString &AStandDatei,
                                const TErinnerungsSchluessel &ASchluessel, QString *AFehler);

// For the holder of the calendar's lock: takes what was put down into AStand ("Später
// erinnern" at AJetzt, ErinnerungVerschieben) and removes it. True when anything was taken.
bool ErinnerungSpaeterUebernehmen(const QString &AStandDatei, TErinnerungsStand &AStand,
                                  qint64 AJetzt);

// The one reminder owner of a calendar: a lock on "NAME.sperre" beside the state file, held
// with flock until the object goes (the system releases it when the process ends in any way).
class TErinnerungsSperre {
public:
    TErinnerungsSperre() = default;
    ~TErinnerungsSperre() { Freigeben(); }
    TErinnerungsSperre(const TErinnerungsSperre &) = delete;
    TErinnerungsSperre &operator=(const TErinnerungsSperre &) = delete;

    // Takes the lock for the state file; false when another process holds it or no lock
    // file can be made. A lock held already for another file is released first.
    bool Sperren(const QString &AStandDatei);
    void Freigeben();
    bool GesperrtS() const { return FSperre >= 0; }

private:
    int FSperre = -1;
    QString FDatei;
};
