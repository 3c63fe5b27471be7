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
    QString SyncToken;
    QList<TStandEintrag> Eintraege;
};

// Reads the state. A missing file gives an empty state and true; a damaged one false with the
// German reason.
bool StandLesen(const QString &ADatei, TAbgleichStand &AStand, QString &AFehler);
// Writes it so that the file is wholly the old or the new one. False with the German reason.
bool StandSchreiben(const QString &ADatei, const TAbgleichStand &AStand, QString &AFehler);
