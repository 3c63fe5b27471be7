// The export plan of a series, and the spans of a date list.

#include "ICalSerienPlan.h"

#include "data/DatumZeit.h"
#include "data/Wiederholung.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <vector>

QList<TSpannenNr> SpannenDerListe(const TDatumListe &L) {
    QList<TSpannenNr> Ergebnis;
    // Spans that may still go on: their last record's day lies before their last day. In a
    // list sorted by day only a few are open at once (as many as spans overlap).
    std::vector<int> Offen;
    const auto Setzt = [&L](const TSpannenNr &Sp, const TDatumClass &R) {
        const TDatumClass &V = L[Sp.BisNr];
        return V.VonDatum.Tag() == R.VonDatum.Tag() && V.BisDatum.Tag() == R.BisDatum.Tag() &&
               V.VonZeit.Minute() == R.VonZeit.Minute() && V.GanzerTagS == R.GanzerTagS &&
               V.AktivTyp == R.AktivTyp && R.Datum.Tag() == V.Datum.Tag() + 1 &&
               R.Datum.Tag() <= R.BisDatum.Tag();
    };
    for (int i = 0; i < L.size(); ++i) {
        const TDatumClass &R = L[i];
        int Nr = -1;
        if (!Ergebnis.isEmpty() && Setzt(Ergebnis.last(), R)) {
            Nr = int(Ergebnis.size() - 1);
        } else {
            for (size_t k = 0; k < Offen.size();) {
                const int Tag = L[Ergebnis[Offen[k]].BisNr].Datum.Tag();
                if (Tag + 1 < R.Datum.Tag()) {
                    // passed over: a sorted list brings no more records of it
                    Offen.erase(Offen.begin() + qsizetype(k));
                    continue;
                }
                if (Setzt(Ergebnis[Offen[k]], R)) {
                    Nr = Offen[k];
                    break;
                }
                ++k;
            }
        }
        if (Nr < 0) {
            Ergebnis.append({i, i, 1});
            if (R.Datum.Tag() < R.BisDatum.Tag())
                Offen.push_back(int(Ergebnis.size() - 1));
            continue;
        }
        TSpannenNr &Sp = Ergebnis[Nr];
        Sp.BisNr = i;
        ++Sp.Anzahl;
        if (R.Datum.Tag() >= R.BisDatum.Tag())
            std::erase(Offen, Nr);
    }
    return Ergebnis;
}

// The spans of a series that begin on or before its end date (what the calendar shows).
QList<TSpannenNr> SpannenBisZumEnde(const TDatenClass &S, const TDatumListe &L) {
    QList<TSpannenNr> Ergebnis;
    for (const TSpannenNr &Nr : SpannenDerListe(L))
        if (L[Nr.VonNr].VonDatum.Tag() <= GanzerTag(S.EndeDatum))
            Ergebnis.append(Nr);
    return Ergebnis;
}

bool GleicheSpanne(const TDatumClass &A, const TDatumClass &B) {
    return A.VonDatum.Tag() == B.VonDatum.Tag() && A.BisDatum.Tag() == B.BisDatum.Tag() &&
           A.GanzerTagS == B.GanzerTagS &&
           (A.GanzerTagS || A.VonZeit.Minute() == B.VonZeit.Minute());
}

TICalSerienPlan ICalSerienPlan(const TDatenClass &S) {
    TICalSerienPlan Plan;
    // The records of a rule for this export only: the series keeps its rule.
    const TDatumListe L = S.DatumListe.Alle();
    const QList<TSpannenNr> Spannen = SpannenBisZumEnde(S, L);
    if (Spannen.isEmpty())
        return Plan;

    // A series whose spans follow its interval: one VEVENT with its rule.
    const TDatumClass &Erste = L[Spannen.first().VonNr];
    const QDate E1 = DatumAusTag(Erste.VonDatum.Tag()), E2 = DatumAusTag(Erste.BisDatum.Tag());
    const bool MonateS = IntervallMonate(S.AnzeigenTyp) > 0;
    if (S.AnzeigenTyp != atEinmalig && (!MonateS || (E1.day() <= 28 && E2.day() <= 28))) {
        TDatenClass Probe;
        Probe.AnzeigenTyp = S.AnzeigenTyp;
        TDatumClass Vorlage = Erste;
        Vorlage.Datum = Vorlage.VonDatum;
        Vorlage.AktivTyp = avAktiv;
        Probe.Add(Vorlage);
        SerieErzeugen(Probe);
        const TDatumListe &P = Probe.DatumListe;
        const QList<TSpannenNr> Ideal = SpannenDerListe(P);
        int Gezeigt = 0; // ideal spans up to the series' limit
        while (Gezeigt < Ideal.size() &&
               P[Ideal[Gezeigt].VonNr].VonDatum.Tag() <= GanzerTag(S.EndeDatum))
            ++Gezeigt;
        // Each span of the series is an ideal one, in the same order.
        QList<TDatumClass> Fehlend, Abgesagt;
        int k = 0;
        bool PasstS = true;
        for (const TSpannenNr &Nr : Spannen) {
            const TDatumClass &R = L[Nr.VonNr];
            while (k < Gezeigt && P[Ideal[k].VonNr].VonDatum.Tag() < R.VonDatum.Tag())
                Fehlend.append(P[Ideal[k++].VonNr]);
            if (k >= Gezeigt || !GleicheSpanne(P[Ideal[k].VonNr], R) ||
                Nr.Anzahl != Ideal[k].Anzahl) {
                PasstS = false;
                break;
            }
            if (R.AktivTyp == avDeaktiv)
                Abgesagt.append(P[Ideal[k].VonNr]);
            ++k;
        }
        // A series with an end ends with its last span (the missing ones after it need no
        // EXDATE, and the rule's end read back is the end of that span); one without an end
        // goes on to the calendar's end, so the missing ones there are left out one by one.
        const bool EndeS = Gezeigt < Ideal.size();
        while (PasstS && !EndeS && k < Gezeigt)
            Fehlend.append(P[Ideal[k++].VonNr]);
        if (PasstS) {
            Plan.RegelS = true;
            Plan.Vorlage = Vorlage;
            if (EndeS) {
                Plan.BisS = true;
                Plan.Bis = L[Spannen.last().VonNr];
            }
            Plan.Fehlend = std::move(Fehlend);
            Plan.Abgesagt = std::move(Abgesagt);
            return Plan;
        }
    }
    // Else one VEVENT per span. Two spans with the same UID (the same first day, and the
    // same time where the UID names it) are told apart by a number.
    const int ErsterTag = L.first().VonDatum.Tag();
    QHash<qint64, int> Gleiche;
    Plan.Spannen.reserve(Spannen.size());
    for (const TSpannenNr &Nr : Spannen) {
        TICalSpanne Sp;
        Sp.Erste = L[Nr.VonNr];
        Sp.ZeitS = !Sp.Erste.GanzerTagS && Sp.Erste.VonDatum.Tag() != ErsterTag;
        if (Spannen.size() > 1) {
            const qint64 Schluessel = qint64(Sp.Erste.VonDatum.Tag()) * 2000 +
                                      (Sp.ZeitS ? Sp.Erste.VonZeit.Minute() : 1999);
            Sp.Nr = ++Gleiche[Schluessel];
        }
        Plan.Spannen.append(Sp);
    }
    return Plan;
}
