#pragma once

#include "TDatumClass.h"

#include <QString>

class TDatenClass;
class TTagClass;

// The descriptive part of an entry series.
class TInfosClass {
public:
    TAnzeigenTyp AnzeigenTyp = atEinmalig;
    bool CounterS = false;
    qint32 CounterStart = 0;
    TDateTime EndeDatum = 0;
    qint32 Id = 0;
    qint32 IdDatei = 0;
    QString Kurztext;
    QString Langtext;
    QString Sounddatei;
    bool SounddateiS = false;
    TTagTyp TagTyp = ttTermin;

    // Copies all eleven descriptive fields (Id and IdDatei included); the date list stays.
    void AssignInfos(const TInfosClass &AInfos);

    // Interval, texts and kind always; with AImportS false also every other field; with
    // AImportS true this series must belong to the edited calendar (IdDatei 0).
    bool IdentInfos(const TInfosClass *AInfos, bool AImportS) const;
};

// One entry series: the descriptive part and all its dated occurrences.
class TDatenClass : public TInfosClass {
public:
    TDatumListe DatumListe;

    TDatenClass() = default;
    TDatenClass(const TDatenClass &) = default;
    TDatenClass &operator=(const TDatenClass &) = default;

    int Count() const { return int(DatumListe.size()); }
    const TDatumClass &operator[](int ANr) const { return DatumListe[ANr]; }

    void Add(const TDatumClass &ADatumClass) { DatumListe.append(ADatumClass); }
    void AddDatumListe(const TDatumListe &ADatumListe) { DatumListe.append(ADatumListe); }

    // Replaces the date list; the descriptive fields stay.
    void Assign(const TDatumListe &ADatumListe) { DatumListe = ADatumListe; }
    // Copies the date list and all descriptive fields.
    void Assign(const TDatenClass &ADatenClass);

    void Clear() { DatumListe.clear(); }
    void ClearDatumListe() { DatumListe.clear(); }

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

    TDateTime GetDatum(int AIndex) const;
    TDateTime MinDatum() const { return GetDatum(0); }
    TDateTime MaxDatum() const { return GetDatum(1); }
};
