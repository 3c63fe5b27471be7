#include "Eintragssuche.h"

#include <QCollator>
#include <algorithm>

bool SeriePasst(const TDatenClass &ASerie, const QString &ASuchbegriff, int ASuchNr) {
    if ((ASuchNr & sbKurztext) && ASerie.Kurztext.toLower().contains(ASuchbegriff))
        return true;
    return (ASuchNr & sbLangtext) && ASerie.Langtext.toLower().contains(ASuchbegriff);
}

int SuchZiel(const TDatenClass &ASerie, TDateTime AStart) {
    if (ASerie.DatumListe.isEmpty())
        return -1;
    const qint32 Start = TTagFeld(AStart).Tag();
    // In a sorted list "not after MaxDatum" (the last record within the calendar limit) is
    // "not after EndeDatum"; the limit itself also serves a list out of order.
    const TDateTime Max = ASerie.EndeDatum;
    if (ASerie.Sortiert()) {
        // The first record after the start day (in the records or the rule after them);
        // equal days keep their list order.
        const TSerienDatumListe &L = ASerie.DatumListe;
        const qsizetype Es = L.ErsterAb(qint64(Start) + 1);
        if (Es < L.size() && TDateTime(L[Es].Datum) <= Max)
            return int(Es);
        return 0;
    }
    // A list out of order: the earliest such record, else the earliest of all.
    const TDatumListe &L = ASerie.DatumListe;
    int Ziel = -1, Erster = 0;
    for (int I = 0; I < L.size(); ++I) {
        const qint32 Tag = L[I].Datum.Tag();
        if (Tag < L[Erster].Datum.Tag())
            Erster = I;
        if (Tag > Start && TDateTime(L[I].Datum) <= Max && (Ziel < 0 || Tag < L[Ziel].Datum.Tag()))
            Ziel = I;
    }
    return Ziel >= 0 ? Ziel : Erster;
}

QList<TFundstelle> EintraegeSuchen(const TDaten &ADaten, const QString &ASuchbegriff, int ASuchNr,
                                   TDateTime AStart) {
    QList<TFundstelle> Funde;
    for (int I = 0; I < ADaten.Count(); ++I) {
        TDatenClass *Serie = ADaten[I];
        if (Serie->Count() == 0 || !SeriePasst(*Serie, ASuchbegriff, ASuchNr))
            continue;
        Funde.append({QStringLiteral("\"%1\"").arg(Serie->Kurztext),
                      TTagClass(SuchZiel(*Serie, AStart), Serie)});
    }
    QCollator Ordnung;
    Ordnung.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(Funde.begin(), Funde.end(),
                     [&Ordnung](const TFundstelle &A, const TFundstelle &B) {
                         return Ordnung.compare(A.Zeile, B.Zeile) < 0;
                     });
    return Funde;
}
