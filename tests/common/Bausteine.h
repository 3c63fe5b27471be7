#pragma once

// Small builders for calendar data in tests.

#include "data/TDaten.h"

#include <QDate>

inline TDateTime T(int AJahr, int AMonat, int ATag) {
    return TagAusDatum(QDate(AJahr, AMonat, ATag));
}

inline TDatumClass Rec(TDateTime ADatum, TDateTime AVon, TDateTime ABis, TDateTime AZeit = 0,
                       TAktivTyp AAktiv = avAktiv, bool AGanz = false, bool ALoeschen = false) {
    TDatumClass R;
    R.Datum = ADatum;
    R.VonDatum = AVon;
    R.BisDatum = ABis;
    R.VonZeit = AZeit;
    R.AktivTyp = AAktiv;
    R.GanzerTagS = AGanz;
    R.LoeschenS = ALoeschen;
    return R;
}

// A one-day record.
inline TDatumClass Tag(TDateTime ADatum) {
    return Rec(ADatum, ADatum, ADatum);
}

// A series with the given records; EndeDatum 31.12.2100.
inline TDatenClass Serie(const QString &AKurz, std::initializer_list<TDatumClass> ARecs,
                         int AId = 0, int AIdDatei = 0) {
    TDatenClass S;
    S.Kurztext = AKurz;
    S.Id = AId;
    S.IdDatei = AIdDatei;
    S.EndeDatum = KalMaxDatum;
    for (const TDatumClass &R : ARecs)
        S.Add(R);
    return S;
}

// The Datum values of a series, for compact comparisons.
inline QList<int> Tage(const TDatenClass &S) {
    QList<int> L;
    for (const TDatumClass &R : S.DatumListe)
        L.append(GanzerTag(R.Datum));
    return L;
}
