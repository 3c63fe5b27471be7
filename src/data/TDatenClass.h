#pragma once

#include "TDatumClass.h"
#include "TSerienDatumListe.h"

#include <QString>
#include <memory>

class TDatenClass;
class TTagClass;

// The descriptive part of an entry series.
class TInfosClass {
public:
    TAnzeigenTyp AnzeigenTyp = atEinmalig;
    bool CounterS = false;
    qint32 CounterStart = 0;
    qint32 Id = 0;
    qint32 IdDatei = 0;
    QString Kurztext;
    QString Langtext;
    QString Sounddatei;
    bool SounddateiS = false;
    // Last, next to a series' date list: what a view build looks at of every series.
    TTagTyp TagTyp = ttTermin;
    TDateTime EndeDatum = 0;

    // Copies all eleven descriptive fields (Id and IdDatei included); the date list stays.
    void AssignInfos(const TInfosClass &AInfos);

    // Interval, texts and kind always; with AImportS false also every other field; with
    // AImportS true this series must belong to the edited calendar (IdDatei 0).
    bool IdentInfos(const TInfosClass *AInfos, bool AImportS) const;
};

// What a series knows about its date list without looking at every record again: whether
// it is in date order, its first day and its last shown day. Kept by TDatenClass for long
// lists only (see there).
struct TListenStand {
    // Shares the array the facts belong to. While it is shared, every change of the series'
    // list through the list itself (not only through the series' operations) first copies
    // the list into a new array, so a differing array tells that the facts are out of date.
    TDatumListe Liste;
    // And the rule for the rest of the list, held for the same reason.
    TDatumMusterZeiger Muster;
    bool Sortiert = true;
    bool MaxGueltig = false;
    TDateTime Ende = 0; // the EndeDatum the last shown day was found for
    TDateTime Max = 0;
};

// Holds the facts of a series' list. A copy of a series starts without them.
class TListenStandHalter {
public:
    TListenStandHalter() = default;
    TListenStandHalter(const TListenStandHalter &) {}
    TListenStandHalter &operator=(const TListenStandHalter &) {
        P.reset();
        return *this;
    }
    TListenStandHalter(TListenStandHalter &&) noexcept = default;
    TListenStandHalter &operator=(TListenStandHalter &&) noexcept = default;
    std::unique_ptr<TListenStand> P;
};

// One entry series: the descriptive part and all its dated occurrences.
class TDatenClass : public TInfosClass {
public:
    TSerienDatumListe DatumListe;

    TDatenClass() = default;
    TDatenClass(const TDatenClass &) = default;
    TDatenClass &operator=(const TDatenClass &) = default;

    int Count() const { return int(DatumListe.size()); }
    TDatumClass operator[](int ANr) const { return DatumListe[ANr]; }

    void Add(const TDatumClass &ADatumClass) {
        Vergessen();
        DatumListe.append(ADatumClass);
    }
    void AddDatumListe(const TDatumListe &ADatumListe) {
        Vergessen();
        DatumListe.append(ADatumListe);
    }

    // Replaces the date list; the descriptive fields stay.
    void Assign(const TDatumListe &ADatumListe) {
        Vergessen();
        DatumListe = ADatumListe;
    }
    // Copies the date list and all descriptive fields.
    void Assign(const TDatenClass &ADatenClass);

    void Clear() {
        Vergessen();
        DatumListe.clear();
    }
    void ClearDatumListe() { Clear(); }

    // Removes one record; an index out of range does nothing.
    void Delete(int ANr);
    // Removes the records ANrVon..ANrBis (indices out of range are skipped).
    void Delete(int ANrVon, int ANrBis);

    // Puts the list in at AIndex (appended when AIndex is beyond the last record).
    void InsertDatumListe(const TDatumListe &ADatumListe, int AIndex);
    // Date-ordered insert of a non-empty list as one block.
    void InsertDatumListe(const TDatumListe &ADatumListe);
    void InsertDatumClass(const TDatumClass &ADatumClass);

    // Puts the records in date order; among records equal in Datum and VonDatum the later
    // one in the list comes first.
    void Sort();

    // The index range of the span holding the referenced occurrence (of the series the
    // reference names).
    TDatumVonBisNr FindeDatumVonBisNr(const TTagClass &ATagClass) const;
    int FindeIdentDatumClassNr(const TDatumClass &ADatumClass) const;

    static bool IdentDatumClassMitDatumClass(const TDatumClass &A, const TDatumClass &B);
    bool IdentDatumListe(const TDatenClass *ADatenClass) const;
    // The same comparison of two lists; a rule for the rest is read, not made records.
    static bool IdentDatumListen(const TSerienDatumListe &A, const TSerienDatumListe &B);
    bool Ident(const TDatenClass *ADatenClass, bool AImportS) const;
    bool Ident(const TTagClass &ATagClass, bool AImportS) const;

    // Whether a record of this series falls on a day of the given record's span.
    bool DatumCrash(const TDatumClass &ADatumClass) const;
    // Whether that holds for any record of the other series.
    bool DatumCrash(const TDatenClass &ADatenClass) const;

    // Removes, for each record of the other series, the first identical record of this one.
    void ClearDoppelte(const TDatenClass &ADatenClass);

    // Whether some span starts on or before EndeDatum.
    bool EndeDatumValid() const;

    // Index 0: the first record's Datum; index 1: the Datum of the last record not after
    // EndeDatum, looked for from the end (0 when EndeDatum lies before the first record).
    // Both 0 for an empty list.
    TDateTime GetDatum(int AIndex) const;
    TDateTime MinDatum() const { return GetDatum(0); }
    TDateTime MaxDatum() const { return GetDatum(1); }

    // A list that holds every record up to EndeDatum at the indices of the whole list: the
    // records without the rule for the rest when all of the rest lies after EndeDatum, else
    // the whole list.
    const TDatumListe &ZuZeigen() const;

    // Whether the records are in ascending order of Datum (equal days in any order).
    bool Sortiert() const;
    // For a reader that has just put the list together and knows its order (what Sortiert
    // would find), so that it need not be looked for again.
    void SortierungBekannt(bool ASortiertS) const;

private:
    // Long lists keep what they know of themselves (TListenStand); short ones are looked
    // at whenever asked.
    static constexpr qsizetype KurzeListe = 16;

    // The facts of the current list, worked out again when the list has changed.
    TListenStand &Stand() const;
    // Drops the facts before the series changes its own list (so that the change need not
    // copy the list).
    void Vergessen() {
        TSerienAenderungen::Zaehlen();
        FStand.P.reset();
    }

    mutable TListenStandHalter FStand;
};
