#pragma once
// The state of the last synchronisation, kept beside the calendar file: for each resource of
// the collection that is paired with series of the calendar its path, UID and ETag, the ids of
// its series and a hash of their content as they stood after that run; and the sync-token of
// the collection.
#include <QByteArray>
#include <QList>
#include <QString>

struct TStandEintrag {
    QString Pfad; // decoded path on the server
    QString Uid;
    QByteArray ETag;
    QList<qint32> Ids; // the series (Id, IdDatei 0); usually one
    QByteArray Hash;   // SHA-256 of their content after the last run
};

struct TAbgleichStand {
    // The collection the state belongs to.
    QString Adresse;
    // The identity of the calendar the state was made with (TDaten::Abgleichkennung); empty
    // in a state of an older version.
    QString Kalender;
    QString SyncToken;
    // The last run changed resources after SyncToken was taken, so a report since it must
    // name them.
    bool EigeneSeitTokenS = false;
    QList<TStandEintrag> Eintraege;
    // Set by the reader when entries contradict each other (one series in two of them): the
    // state cannot be trusted and the run pairs by content instead.
    bool WidersprichtS = false;
};

// Reads the state from the file's bytes; false with the German reason (without the file
// name) when they are no state.
bool StandAusJson(const QByteArray &AJson, TAbgleichStand &AStand, QString &AGrund);

// Reads the state. A missing file gives an empty state and true; a damaged one false with the
// German reason.
bool StandLesen(const QString &ADatei, TAbgleichStand &AStand, QString &AFehler);
// Writes it so that the file is wholly the old or the new one. False with the German reason.
bool StandSchreiben(const QString &ADatei, const TAbgleichStand &AStand, QString &AFehler);
