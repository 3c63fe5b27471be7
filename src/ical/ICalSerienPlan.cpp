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

namespace {

// What the plan compares of two records: their days, time, whole-day flag and state.
bool PlanGleich(const TDatumClass &A, const TDatumClass &B) {
    return A.Datum.Tag() == B.Datum.Tag() && A.VonDatum.Tag() == B.VonDatum.Tag() &&
           A.BisDatum.Tag() == B.BisDatum.Tag() && A.VonZeit.Minute() == B.VonZeit.Minute() &&
           A.GanzerTagS == B.GanzerTagS && A.AktivTyp == B.AktivTyp;
}

// How many of the spans a series of AMonate months expands to from the day AVon (a day of
// the month up to 28) begin on or before ABis; the first always counts.
qint64 MonatsSpannenBis(qint32 AVon, qint32 ABis, int AMonate) {
    qint64 JV = 0, JB = 0;
    unsigned MV = 0, TV = 0, MB = 0, TB = 0;
    Kalendertage::DatumAusTag(AVon, JV, MV, TV);
    Kalendertage::DatumAusTag(ABis, JB, MB, TB);
    const qint64 Monate = (JB * 12 + MB) - (JV * 12 + MV);
    if (Monate < 0)
        return 1;
    qint64 N = Monate / AMonate;
    if (N * AMonate == Monate && TV > TB)
        --N;
    return std::max<qint64>(N, 0) + 1;
}

// The plan of a series whose records are one rule of its own interval (as the reader keeps
// a series the editor made, TDatumMuster), worked out from the rule without its records:
// the plan its records give. False when the series is not of that kind; its records then
// decide.
bool PlanAusRegel(const TDatenClass &S, TICalSerienPlan &Plan) {
    const TDatumMuster *M = S.DatumListe.Muster();
    if (!M || !S.DatumListe.Vorn().isEmpty() || S.AnzeigenTyp == atEinmalig || M->Anzahl == 0)
        return false;
    const int Tage = IntervallTage(S.AnzeigenTyp);
    const int Monate = IntervallMonate(S.AnzeigenTyp);
    const qsizetype K = M->Muster.size();
    const TDatumClass &R0 = M->Muster.first();
    const qint32 Von = R0.VonDatum.Tag();
    const qint32 Ende = GanzerTag(S.EndeDatum);
    const qint32 Max = GanzerTag(KalMaxDatum);
    if (R0.Datum.Tag() != Von || Von > Ende || Von > Max)
        return false;
    // The records of one span, its days one after the other, all active; a new span every
    // Tage days, the spans not overlapping, or one record of one day every Monate months
    // (a day of the month up to 28).
    for (qsizetype k = 0; k < K; ++k) {
        const TDatumClass &R = M->Muster[k];
        if (R.Datum.Tag() != Von + k || R.VonDatum.Tag() != Von ||
            R.BisDatum.Tag() != Von + K - 1 || R.VonZeit.Minute() != R0.VonZeit.Minute() ||
            R.GanzerTagS != R0.GanzerTagS || R.AktivTyp != avAktiv)
            return false;
    }
    qint64 Ideal = 0, Gezeigt = 0; // spans up to the calendar's end, and up to the series'
    if (Tage > 0) {
        if (M->Monate != 0 || M->Schritt != Tage || K > Tage)
            return false;
        Ideal = (Max - Von) / Tage + 1;
        Gezeigt = std::min<qint64>(Ideal, (qint64(Ende) - Von) / Tage + 1);
    } else if (Monate > 0) {
        qint64 J = 0;
        unsigned Mo = 0, T = 0;
        Kalendertage::DatumAusTag(Von, J, Mo, T);
        if (M->Monate != Monate || K != 1 || T > 28)
            return false;
        Ideal = MonatsSpannenBis(Von, Max, Monate);
        Gezeigt = std::min(Ideal, MonatsSpannenBis(Von, Ende, Monate));
    } else {
        return false;
    }
    if (M->Anzahl != Ideal * K)
        return false;
    // The records that differ from the rule: a span shown deactivated as a whole is a
    // cancelled instance; anything else within the shown spans leaves it to the records.
    // Beyond the series' end date nothing counts (a span there shows nothing).
    TDatumClass Vorlage = S.DatumListe[0];
    Vorlage.Datum = Vorlage.VonDatum;
    Vorlage.AktivTyp = avAktiv;
    const auto IdealerBeginn = [&](qint64 N) {
        if (Tage > 0)
            return TDatumMuster::Verschoben(Vorlage, N * Tage);
        TDatumClass R = Vorlage;
        const qint32 Tag = Kalendertage::MonateWeiter(Vorlage.VonDatum.Tag(), N * Monate);
        R.Datum.SetzeTag(Tag);
        R.VonDatum.SetzeTag(Tag);
        R.BisDatum.SetzeTag(Tag);
        return R;
    };
    QList<TDatumClass> Abgesagt;
    qint64 Spanne = -1; // the span of the deactivated records so far
    qsizetype Aus = 0;  // and how many of its records they are
    for (const TDatumMuster::TAusnahme &A : M->Ausnahmen) {
        const TDatumClass E = M->Regel(A.Nr);
        if (PlanGleich(A.Satz, E))
            continue;
        if (A.Satz.VonDatum.Tag() > Ende && E.VonDatum.Tag() > Ende)
            continue;
        TDatumClass D = A.Satz;
        D.AktivTyp = avAktiv;
        if (A.Satz.AktivTyp != avDeaktiv || !PlanGleich(D, E))
            return false;
        const qint64 N = A.Nr / K;
        if (N != Spanne) {
            if (Spanne >= 0 && Aus != K)
                return false;
            Spanne = N;
            Aus = 0;
            Abgesagt.append(IdealerBeginn(N));
        }
        ++Aus;
    }
    if (Spanne >= 0 && Aus != K)
        return false;
    Plan.RegelS = true;
    Plan.Vorlage = Vorlage;
    if (Gezeigt < Ideal) {
        Plan.BisS = true;
        Plan.Bis = S.DatumListe[qsizetype((Gezeigt - 1) * K)];
    }
    Plan.Abgesagt = std::move(Abgesagt);
    return true;
}

} // namespace

TICalSerienPlan ICalSerienPlan(const TDatenClass &S) {
    TICalSerienPlan Plan;
    if (PlanAusRegel(S, Plan))
        return Plan;
    if (S.AnzeigenTyp == atEinmalig && S.DatumListe.size() == 1) {
        // One record (most entries): one VEVENT when it begins by the end date.
        const TDatumClass R = S.DatumListe[0];
        if (R.VonDatum.Tag() <= GanzerTag(S.EndeDatum))
            Plan.Spannen.append({R, false, 1});
        return Plan;
    }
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
