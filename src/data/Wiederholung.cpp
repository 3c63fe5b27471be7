// Expansion of a series by its interval.

#include "Wiederholung.h"

#include "TDaten.h"

#include <cmath>

// An interval without a day step gives 0, which sends SerieErzeugen on to IntervallMonate; where
// both give 0, just the first occurrence is written.
int IntervallTage(TAnzeigenTyp AIntervall) {
    switch (AIntervall) {
    case at1Tag:
        return 1;
    case at1Woche:
        return 7;
    case at2Woche:
        return 14;
    case at3Woche:
        return 21;
    case at4Woche:
        return 28;
    default:
        return 0;
    }
}

int IntervallMonate(TAnzeigenTyp AIntervall) {
    switch (AIntervall) {
    case at1Monat:
        return 1;
    case at2Monat:
        return 2;
    case at3Monat:
        return 3;
    case at4Monat:
        return 4;
    case at6Monat:
        return 6;
    case at1Jahr:
        return 12;
    default:
        return 0;
    }
}

// A day that has no valid date comes back unchanged. The fraction of ATag is added again at the
// end because the calendar step works on whole days.
TDateTime MonateVerschieben(TDateTime ATag, int AMonate) {
    const QDate D = DatumAusTag(ATag);
    if (!D.isValid())
        return ATag;
    // QDate::addMonths keeps the day and takes the last day of a shorter month.
    return TagAusDatum(D.addMonths(AMonate)) + (ATag - std::trunc(ATag));
}

namespace {

// Writes one record per day of an occurrence. Only Datum moves on; VonDatum and BisDatum stay
// those of the whole occurrence. With BisDatum two days after VonDatum, N is 2 and three records
// follow; with BisDatum a day or more before VonDatum nothing is written.
void Ausgeben(TDatumListe &AListe, const TDatumClass &R) {
    const int N = GanzerTag(R.BisDatum - R.VonDatum);
    if (N < 0)
        return;
    TDatumClass Tag = R;
    for (int k = 0; k <= N; ++k) {
        Tag.Datum = R.Datum + k;
        AListe.append(Tag);
    }
}

} // namespace

void SerieErzeugen(TDatenClass &ASerie) {
    if (ASerie.DatumListe.isEmpty())
        return;
    TDatumClass R = ASerie.DatumListe.first();
    TDatumListe Liste;
    const int Tage = IntervallTage(ASerie.AnzeigenTyp);
    const int Monate = IntervallMonate(ASerie.AnzeigenTyp);
    const int Laenge = std::max(GanzerTag(R.BisDatum - R.VonDatum), 0) + 1;
    // Enough room for every occurrence up to the end of the range.
    if (Tage > 0 && R.Datum <= KalMaxDatum)
        Liste.reserve(qsizetype((KalMaxDatum - R.Datum) / Tage + 1) * Laenge);
    else if (Monate > 0 && R.Datum <= KalMaxDatum)
        Liste.reserve(qsizetype((KalMaxDatum - R.Datum) / (28.0 * Monate) + 1) * Laenge);

    Ausgeben(Liste, R);
    if (Tage > 0) {
        for (;;) {
            R.Datum += Tage;
            R.VonDatum += Tage;
            R.BisDatum += Tage;
            // The end is tested for the first day alone, so an occurrence that begins on or before
            // KalMaxDatum is written with all its days.
            if (R.Datum > KalMaxDatum)
                break;
            Ausgeben(Liste, R);
        }
    } else if (Monate > 0) {
        // Each step counts from the template, not from the occurrence before: monthly from 31
        // January gives the last day of February and then 31 March. Stepping from February's
        // result would keep the shorter day for good.
        const TDatumClass Vorlage = R;
        for (int k = 1;; ++k) {
            R.Datum = MonateVerschieben(Vorlage.Datum, k * Monate);
            R.VonDatum = MonateVerschieben(Vorlage.VonDatum, k * Monate);
            R.BisDatum = MonateVerschieben(Vorlage.BisDatum, k * Monate);
            if (R.Datum > KalMaxDatum)
                break;
            Ausgeben(Liste, R);
        }
    }
    ASerie.DatumListe = Liste;
}

// Works on a copy, so the series behind ATagClass keeps its records. The copy's first record
// serves as the template.
void TDaten::Add(const TTagClass &ATagClass) {
    if (!ATagClass.DatenClass)
        return;
    auto Neu = std::make_unique<TDatenClass>(*ATagClass.DatenClass);
    if (Neu->Count() > 1)
        Neu->DatumListe.resize(1);
    SerieErzeugen(*Neu);
    AddEigentum(std::move(Neu));
}
