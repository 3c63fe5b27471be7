#pragma once

// What every import into the edited calendar shares: finding the series that are there
// already (by interval, kind and texts), adding a series with a new id, and putting many
// records into a series in date order. Each import keeps its own rule of what counts as the
// same entry (TDaten::Import merges by the import command's rule; the iCalendar import adds
// each event as a series of its own).

#include "TDatenClass.h"

#include <QSet>
#include <QString>
#include <map>
#include <tuple>
#include <vector>

class TDaten;

class TUebernahme {
public:
    // Indexes the series of the edited calendar (IdDatei 0) of ADaten, which must outlive
    // this object and gain series only through it.
    explicit TUebernahme(TDaten &ADaten);

    // The series of the edited calendar with the same interval, texts and kind as ASerie
    // (IdentInfos with ImportS true), in collection order.
    const std::vector<TDatenClass *> &Gleiche(const TInfosClass &ASerie) const;

    // Of those, the series that were there before this object added any, with the same
    // limit, number of records and first record's day as ASerie: the ones that may hold the
    // same records (found by one lookup, not a scan of all alike).
    std::vector<TDatenClass *> Vorhandene(const TDatenClass &ASerie) const;

    // Adds a copy of AQuelle as a new series of the edited calendar: Id the smallest unused
    // (as TDaten::NewId gives it), IdDatei 0. Returns the series in the collection.
    TDatenClass *NeueSerie(const TDatenClass &AQuelle);

private:
    using TSchluessel = std::tuple<int, int, QString, QString>;
    static TSchluessel Schluessel(const TInfosClass &S);

    using TFinger = std::tuple<TSchluessel, double, qsizetype, double>;
    static TFinger Finger(const TDatenClass &S);

    TDaten &FDaten;
    std::map<TSchluessel, std::vector<TDatenClass *>> FIndex;
    std::multimap<TFinger, TDatenClass *> FVorhanden;
    QSet<int> FIds;
    int FFreieId = 0;
};

// Puts the records into AZiel one after the other as TDatenClass::InsertDatumClass does
// (each behind the records of its day and of earlier days, at the front when not after the
// first record's day), with the same result but in one working list and by binary search
// while the list is sorted: thousands of records do not copy the whole list each.
void TageEinfuegen(TDatenClass &AZiel, const TDatumListe &ANeue);
