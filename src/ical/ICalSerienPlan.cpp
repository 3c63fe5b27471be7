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

// The last day of the month AMonat of AJahr.
qint32 MonatsLetzter(qint64 AJahr, unsigned AMonat) {
    return Kalendertage::MonateWeiter(AJahr, AMonat, 31, 0);
}

// How many of the spans a series of AMonate months expands to from the day AVon begin on or
// before ABis (a span begins on the day of the month of AVon, or on the last day of a shorter
// month); the first always counts.
qint64 MonatsSpannenBis(qint32 AVon, qint32 ABis, int AMonate) {
    qint64 JV = 0, JB = 0;
    unsigned MV = 0, TV = 0, MB = 0, TB = 0;
    Kalendertage::DatumAusTag(AVon, JV, MV, TV);
    Kalendertage::DatumAusTag(ABis, JB, MB, TB);
    const qint64 Monate = (JB * 12 + MB) - (JV * 12 + MV);
    if (Monate < 0)
        return 1;
    qint64 N = Monate / AMonate;
    if (N * AMonate == Monate && TV > TB && ABis < MonatsLetzter(JB, MB))
        --N;
    return std::max<qint64>(N, 0) + 1;
}

// The first record of span N of a rule of the interval AIntervall from the span whose first
// record is R0, as the expansion makes it.
TDatumClass NterBeginn(TAnzeigenTyp AIntervall, const TDatumClass &R0, qint64 N) {
    if (const int Tage = IntervallTage(AIntervall); Tage > 0)
        return TDatumMuster::Verschoben(R0, N * Tage);
    return TDatumMuster::MonateVerschoben(R0, N * IntervallMonate(AIntervall));
}

// A series' rule for its records from the rule's first on (TDatumMuster), as one run of its
// own interval: its first span (Vorlage, active), how many spans it has up to the calendar's
// end (Ideal) and up to the series' end date (Gezeigt), K records in each, and its spans shown
// deactivated as a whole (Abgesagt).
struct TRegelLauf {
    TDatumClass Vorlage;
    qint64 Ideal = 0, Gezeigt = 0;
    qsizetype K = 0;
    TICalMonatsende Ende;
    QList<TDatumClass> Abgesagt;
};

// Worked out from the rule without its records. False when the rule is not of that kind
// (anything else within the shown spans differs from it).
bool RegelLauf(const TDatenClass &S, const TDatumMuster &M, bool AKompaktS, TRegelLauf &ALauf) {
    const int Tage = IntervallTage(S.AnzeigenTyp);
    const int Monate = IntervallMonate(S.AnzeigenTyp);
    const qsizetype K = M.Muster.size();
    const TDatumClass &R0 = M.Muster.first();
    const qint32 Von = R0.VonDatum.Tag();
    const qint32 Ende = GanzerTag(S.EndeDatum);
    const qint32 Max = GanzerTag(KalMaxDatum);
    if (M.Anzahl == 0 || R0.Datum.Tag() != Von || Von > Ende || Von > Max)
        return false;
    // The records of one span, its days one after the other, all active; a new span every
    // Tage days, the spans not overlapping, or one record of one day every Monate months.
    for (qsizetype k = 0; k < K; ++k) {
        const TDatumClass &R = M.Muster[k];
        if (R.Datum.Tag() != Von + k || R.VonDatum.Tag() != Von ||
            R.BisDatum.Tag() != Von + K - 1 || R.VonZeit.Minute() != R0.VonZeit.Minute() ||
            R.GanzerTagS != R0.GanzerTagS || R.AktivTyp != avAktiv)
            return false;
    }
    qint64 Ideal = 0, Gezeigt = 0; // spans up to the calendar's end, and up to the series'
    TICalMonatsende Monatsende;
    if (Tage > 0) {
        if (M.Monate != 0 || M.Schritt != Tage || K > Tage)
            return false;
        Ideal = (Max - Von) / Tage + 1;
        Gezeigt = std::min<qint64>(Ideal, (qint64(Ende) - Von) / Tage + 1);
    } else if (Monate > 0) {
        if (M.Monate != Monate || K != 1 ||
            !RegelMoeglich(S.AnzeigenTyp, R0, AKompaktS, &Monatsende))
            return false;
        Ideal = MonatsSpannenBis(Von, Max, Monate);
        Gezeigt = std::min(Ideal, MonatsSpannenBis(Von, Ende, Monate));
    } else {
        return false;
    }
    if (M.Anzahl != Ideal * K)
        return false;
    // The records that differ from the rule: a span shown deactivated as a whole is a
    // cancelled instance; anything else within the shown spans leaves it to the records.
    // Beyond the series' end date nothing counts (a span there shows nothing).
    TDatumClass Vorlage = M.Satz(0);
    Vorlage.Datum = Vorlage.VonDatum;
    Vorlage.AktivTyp = avAktiv;
    QList<TDatumClass> Abgesagt;
    qint64 Spanne = -1; // the span of the deactivated records so far
    qsizetype Aus = 0;  // and how many of its records they are
    for (const TDatumMuster::TAusnahme &A : M.Ausnahmen) {
        const TDatumClass E = M.Regel(A.Nr);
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
            Abgesagt.append(NterBeginn(S.AnzeigenTyp, Vorlage, N));
        }
        ++Aus;
    }
    if (Spanne >= 0 && Aus != K)
        return false;
    ALauf.Vorlage = Vorlage;
    ALauf.Ideal = Ideal;
    ALauf.Gezeigt = Gezeigt;
    ALauf.K = K;
    ALauf.Ende = Monatsende;
    ALauf.Abgesagt = std::move(Abgesagt);
    return true;
}

// The plan of a series whose records are one rule of its own interval (as the reader keeps
// a series the editor made, TDatumMuster), worked out from the rule without its records:
// the plan its records give. False when the series is not of that kind; its records then
// decide.
bool PlanAusRegel(const TDatenClass &S, TICalSerienPlan &Plan, bool AKompaktS) {
    const TDatumMuster *M = S.DatumListe.Muster();
    if (!M || !S.DatumListe.Vorn().isEmpty() || S.AnzeigenTyp == atEinmalig)
        return false;
    TRegelLauf L;
    if (!RegelLauf(S, *M, AKompaktS, L))
        return false;
    Plan.RegelS = true;
    Plan.Vorlage = L.Vorlage;
    Plan.Ende = L.Ende;
    if (L.Gezeigt < L.Ideal) {
        Plan.BisS = true;
        Plan.Bis = S.DatumListe[qsizetype((L.Gezeigt - 1) * L.K)];
    }
    Plan.Abgesagt = std::move(L.Abgesagt);
    return true;
}

// Spans of a series one after the other, each given by its first record and its records (a
// span's days), Spannen of them from Erste on following the interval (more than one only for a
// series' rule), Letzte the first record of the last.
struct TStueck {
    TDatumClass Erste;
    qint64 Saetze = 1;
    qint64 Spannen = 1;
    TDatumClass Letzte;
};

// The VEVENTs of spans: each run of at least two active spans that follows the interval from
// its first span on (a whole span every time, not overlapping the next, where a rule gives it
// exactly) is one, each span outside such runs one.
QList<TICalSpanne> LaeufeBilden(TAnzeigenTyp AIntervall, const std::vector<TStueck> &P) {
    const int Tage = IntervallTage(AIntervall);
    const auto TagImMonat = [](qint32 ATag) {
        qint64 J = 0;
        unsigned M = 0, T = 0;
        Kalendertage::DatumAusTag(ATag, J, M, T);
        return T;
    };
    QList<TICalSpanne> Ergebnis;
    Ergebnis.reserve(qsizetype(P.size()));
    for (size_t i = 0; i < P.size();) {
        TICalSpanne Sp;
        const TDatumClass &R0 = P[i].Erste;
        Sp.Erste = R0;
        Sp.Anzahl = P[i].Spannen;
        Sp.Bis = P[i].Letzte;
        const qint64 Laenge = qint64(R0.BisDatum.Tag()) - R0.VonDatum.Tag() + 1;
        const bool LaufS =
            R0.AktivTyp == avAktiv && P[i].Saetze == Laenge &&
            (Tage > 0 ? Laenge <= Tage : RegelMoeglich(AIntervall, R0, true, &Sp.Ende));
        size_t j = i + 1;
        while (LaufS && j < P.size()) {
            const TStueck &Q = P[j];
            const TDatumClass Soll = NterBeginn(AIntervall, R0, Sp.Anzahl);
            if (!GleicheSpanne(Soll, Q.Erste) || Q.Erste.AktivTyp != avAktiv || Q.Saetze != Laenge)
                break;
            // A rule of months goes on from its own day of the month.
            if (Q.Spannen > 1 && Tage == 0 &&
                (TagImMonat(Q.Erste.VonDatum.Tag()) != TagImMonat(R0.VonDatum.Tag()) ||
                 TagImMonat(Q.Erste.BisDatum.Tag()) != TagImMonat(R0.BisDatum.Tag())))
                break;
            Sp.Anzahl += Q.Spannen;
            Sp.Bis = Q.Letzte;
            ++j;
        }
        if (Sp.Anzahl == 1)
            Sp.Ende = {};
        Ergebnis.append(Sp);
        i = j;
    }
    return Ergebnis;
}

// The plan of a series whose records are a few records and then one rule of its own interval
// (as the reader keeps a series edited once), from those records and the rule: no EXDATE, no
// cancelled instance in the rule. False when the series is not of that kind.
bool PlanAusVornUndRegel(const TDatenClass &S, TICalSerienPlan &Plan) {
    const TDatumMuster *M = S.DatumListe.Muster();
    const TDatumListe &V = S.DatumListe.Vorn();
    if (!M || V.isEmpty() || S.AnzeigenTyp == atEinmalig)
        return false;
    TRegelLauf L;
    if (!RegelLauf(S, *M, true, L) || !L.Abgesagt.isEmpty())
        return false;
    for (const TDatumClass &R : V)
        if (R.BisDatum.Tag() >= L.Vorlage.VonDatum.Tag())
            return false;
    const QList<TSpannenNr> Spannen = SpannenBisZumEnde(S, V);
    if (Spannen.isEmpty())
        return false;
    // Where every span lies where the rule from the first one puts it (some perhaps missing
    // or deactivated), the series may be one rule: its records decide.
    const TDatumClass &R0 = V[Spannen.first().VonNr];
    if (RegelMoeglich(S.AnzeigenTyp, R0, true)) {
        const int Tage = IntervallTage(S.AnzeigenTyp);
        const int Monate = IntervallMonate(S.AnzeigenTyp);
        const qint64 Laenge = qint64(R0.BisDatum.Tag()) - R0.VonDatum.Tag() + 1;
        const auto AufRegel = [&](const TDatumClass &R, qint64 ASaetze) {
            qint64 N = 0;
            if (Tage > 0) {
                const qint64 Um = qint64(R.VonDatum.Tag()) - R0.VonDatum.Tag();
                if (Um % Tage != 0)
                    return false;
                N = Um / Tage;
            } else {
                qint64 J0 = 0, J = 0;
                unsigned M0 = 0, T0 = 0, M = 0, T = 0;
                Kalendertage::DatumAusTag(R0.VonDatum.Tag(), J0, M0, T0);
                Kalendertage::DatumAusTag(R.VonDatum.Tag(), J, M, T);
                const qint64 Um = (J * 12 + M) - (J0 * 12 + M0);
                if (Um % Monate != 0)
                    return false;
                N = Um / Monate;
            }
            return ASaetze == Laenge && GleicheSpanne(NterBeginn(S.AnzeigenTyp, R0, N), R);
        };
        bool AlleS = AufRegel(L.Vorlage, L.K);
        for (qsizetype i = 0; AlleS && i < Spannen.size(); ++i)
            AlleS = AufRegel(V[Spannen[i].VonNr], Spannen[i].Anzahl);
        if (AlleS)
            return false;
    }
    std::vector<TStueck> Stuecke;
    for (const TSpannenNr &Nr : Spannen)
        Stuecke.push_back({V[Nr.VonNr], Nr.Anzahl, 1, V[Nr.VonNr]});
    if (L.Gezeigt > 0)
        Stuecke.push_back(
            {L.Vorlage, L.K, L.Gezeigt, NterBeginn(S.AnzeigenTyp, L.Vorlage, L.Gezeigt - 1)});
    Plan.Spannen = LaeufeBilden(S.AnzeigenTyp, Stuecke);
    return true;
}

// Two VEVENTs with the same UID (the same first day, and the same time where the UID names
// it) are told apart by a number.
void UidsVergeben(QList<TICalSpanne> &ASpannen, int AErsterTag) {
    QHash<qint64, int> Gleiche;
    for (TICalSpanne &Sp : ASpannen) {
        Sp.ZeitS = !Sp.Erste.GanzerTagS && Sp.Erste.VonDatum.Tag() != AErsterTag;
        if (ASpannen.size() > 1) {
            const qint64 Schluessel = qint64(Sp.Erste.VonDatum.Tag()) * 2000 +
                                      (Sp.ZeitS ? Sp.Erste.VonZeit.Minute() : 1999);
            Sp.Nr = ++Gleiche[Schluessel];
        }
    }
}

} // namespace

bool RegelMoeglich(TAnzeigenTyp AIntervall, const TDatumClass &R, bool AMonatsendeS,
                   TICalMonatsende *AEnde) {
    if (AEnde)
        *AEnde = {};
    if (AIntervall == atEinmalig)
        return false;
    if (IntervallTage(AIntervall) > 0)
        return true;
    const int Monate = IntervallMonate(AIntervall);
    if (Monate <= 0)
        return false;
    qint64 J = 0;
    unsigned M = 0, T = 0, M2 = 0, T2 = 0;
    Kalendertage::DatumAusTag(R.VonDatum.Tag(), J, M, T);
    Kalendertage::DatumAusTag(R.BisDatum.Tag(), J, M2, T2);
    if (T <= 28 && T2 <= 28)
        return true;
    if (!AMonatsendeS || R.VonDatum.Tag() != R.BisDatum.Tag())
        return false;
    TICalMonatsende E;
    if (Monate % 12 == 0) {
        // Yearly: only 29 February falls on another day (28 February).
        if (M == 2 && T == 29)
            E = {29, true};
    } else {
        E.Tag = int(T);
    }
    if (AEnde)
        *AEnde = E;
    return true;
}

TICalSerienPlan ICalSerienPlan(const TDatenClass &S, bool AKompaktS) {
    TICalSerienPlan Plan;
    if (PlanAusRegel(S, Plan, AKompaktS))
        return Plan;
    if (AKompaktS && PlanAusVornUndRegel(S, Plan)) {
        UidsVergeben(Plan.Spannen, S.DatumListe.first().VonDatum.Tag());
        return Plan;
    }
    if (S.AnzeigenTyp == atEinmalig && S.DatumListe.size() == 1) {
        // One record (most entries): one VEVENT when it begins by the end date.
        const TDatumClass R = S.DatumListe[0];
        if (R.VonDatum.Tag() <= GanzerTag(S.EndeDatum))
            Plan.Spannen.append({R, false, 1, 1, {}, {}});
        return Plan;
    }
    // The records of a rule for this export only: the series keeps its rule.
    const TDatumListe L = S.DatumListe.Alle();
    const QList<TSpannenNr> Spannen = SpannenBisZumEnde(S, L);
    if (Spannen.isEmpty())
        return Plan;

    // A series whose spans follow its interval: one VEVENT with its rule.
    const TDatumClass &Erste = L[Spannen.first().VonNr];
    TICalMonatsende Monatsende;
    if (RegelMoeglich(S.AnzeigenTyp, Erste, AKompaktS, &Monatsende)) {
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
            Plan.Ende = Monatsende;
            if (EndeS) {
                Plan.BisS = true;
                Plan.Bis = L[Spannen.last().VonNr];
            }
            Plan.Fehlend = std::move(Fehlend);
            Plan.Abgesagt = std::move(Abgesagt);
            return Plan;
        }
    }
    // Else one VEVENT per run of spans that follows the interval and per span outside such
    // runs (per span for the sync's text).
    if (AKompaktS && S.AnzeigenTyp != atEinmalig) {
        std::vector<TStueck> Stuecke;
        Stuecke.reserve(size_t(Spannen.size()));
        for (const TSpannenNr &Nr : Spannen)
            Stuecke.push_back({L[Nr.VonNr], Nr.Anzahl, 1, L[Nr.VonNr]});
        Plan.Spannen = LaeufeBilden(S.AnzeigenTyp, Stuecke);
    } else {
        Plan.Spannen.reserve(Spannen.size());
        for (const TSpannenNr &Nr : Spannen) {
            TICalSpanne Sp;
            Sp.Erste = L[Nr.VonNr];
            Plan.Spannen.append(Sp);
        }
    }
    UidsVergeben(Plan.Spannen, L.first().VonDatum.Tag());
    return Plan;
}
