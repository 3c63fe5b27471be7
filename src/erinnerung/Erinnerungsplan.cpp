/*
 * Works out which occurrences are due now, which were missed and when the next one comes, and
 * updates the record of what was reported. AbTag walks a series from a given day, Beginnt picks
 * the records that start a span, and TRechner turns their local times into UTC milliseconds.
 * ErinnerungenPlanen compares these with the state but does not change it; ErinnerungenVermerken
 * then enters the plan, using the same AJetzt. The list Erinnert must stay sorted and free of
 * duplicates, because it is searched by bisection.
 */
#include "Erinnerungsplan.h"

#include "data/EintragText.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <limits>

namespace {

constexpr qint64 TagMs = 86400000;
constexpr qint64 MinuteMs = 60000;
// Day number of 1 January 1970.
constexpr qint64 Tag1970 = 25569;

// The offsets from UTC (seconds) a day before and a day after a local time: the same on
// almost every day, two different ones around a daylight-saving change. The last day asked
// for is kept, since a plan asks for the same few days again and again.
struct TVersatz {
    // No qint32 day equals this start value, so the first request always computes the offsets.
    qint64 Tag = std::numeric_limits<qint64>::min();
    int Vorher = 0;
    int Nachher = 0;
};

int VersatzBei(const QTimeZone &AZone, qint64 AMs) {
    return AZone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(AMs, Qt::UTC));
}

// Letzter is keyed by the day alone, so one calculator serves a single zone. Werte and Zone are
// references and must outlive it.
struct TRechner {
    const TErinnerungsWerte &Werte;
    const QTimeZone &Zone;
    TVersatz Letzter;

    qint64 Ortszeit(qint32 ATag, int AMinute) {
        // Day 25570 at minute 60 gives 86400000 + 3600000 = 90000000, still read as if local time
        // were UTC; the offset is taken off below.
        const qint64 L = (qint64(ATag) - Tag1970) * TagMs + qint64(AMinute) * MinuteMs;
        if (Letzter.Tag != ATag) {
            Letzter.Tag = ATag;
            Letzter.Vorher = VersatzBei(Zone, L - TagMs);
            Letzter.Nachher = VersatzBei(Zone, L + TagMs);
        }
        const qint64 A = L - qint64(Letzter.Vorher) * 1000;
        if (Letzter.Vorher == Letzter.Nachher)
            return A;
        const qint64 B = L - qint64(Letzter.Nachher) * 1000;
        // An offset holds only if the zone really uses it at the resulting moment. When clocks go
        // back from UTC+2 to UTC+1, 02:30 exists twice, both hold and the earlier wins. When they
        // go forward, 02:30 does not exist and neither holds: A takes off the old hour, giving
        // 01:30 UTC, which the clock shows as 03:30.
        const bool AGilt = VersatzBei(Zone, A) == Letzter.Vorher;
        const bool BGilt = VersatzBei(Zone, B) == Letzter.Nachher;
        if (AGilt && BGilt)
            return std::min(A, B);
        if (BGilt)
            return B;
        return A; // valid, or in the gap: the offset before the change moves it forward
    }

    // Beginning and due time of a record that begins a span; false when it never reminds.
    bool Zeiten(const TDatumClass &R, TErinnerungsSchluessel &ASchluessel, qint64 &ABeginn,
                qint64 &AFaellig) {
        // Id is left to the caller. It must be set before the key is compared with the state;
        // otherwise Erinnerung fills it in.
        ASchluessel.Tag = R.VonDatum.Tag();
        if (R.GanzerTagS) {
            if (!Werte.GanztagS)
                return false;
            ASchluessel.Minute = -1;
            // A whole-day entry has no lead time: it begins and falls due at the same set minute,
            // for example 540 for 09:00.
            ABeginn = AFaellig = Ortszeit(R.VonDatum.Tag(), Werte.GanztagMinute);
            return true;
        }
        ASchluessel.Minute = qint16(R.VonZeit.Minute());
        ABeginn = Ortszeit(R.VonDatum.Tag(), R.VonZeit.Minute());
        // The lead is taken off in UTC, so it stays a span of real minutes across a clock change.
        // A 10:00 start with a lead of 15 is due at 09:45.
        AFaellig = ABeginn - qint64(Werte.Vorlauf) * MinuteMs;
        return true;
    }
};

int Vorlauf(const TErinnerungsWerte &AWerte) {
    return std::clamp(AWerte.Vorlauf, 0, TErinnerungsWerte::VorlaufMax);
}

bool Erinnernd(const TDatenClass &S) {
    return S.IdDatei == 0 && S.TagTyp == ttTermin;
}

// Visits the records of a series from the first whose day is ATag or later, in list order;
// AFunktion returns false to stop. A list out of date order is visited whole.
template <typename F> void AbTag(const TDatenClass &S, qint32 ATag, F &&AFunktion) {
    const TSerienDatumListe &L = S.DatumListe;
    const qsizetype N = L.size();
    const qint32 Max = GanzerTag(S.MaxDatum());
    if (N == 0 || Max == 0)
        return;
    const bool SortiertS = S.Sortiert();
    qsizetype I = 0;
    if (SortiertS) {
        qsizetype Bis = N;
        while (I < Bis) {
            const qsizetype M = I + (Bis - I) / 2;
            if (L[M].Datum.Tag() < ATag)
                I = M + 1;
            else
                Bis = M;
        }
    }
    for (; I < N; ++I) {
        const TDatumClass R = L[I];
        // Records beyond the series' last day do not count. In a sorted list nothing valid can
        // follow; in an unsorted one it can, so the walk goes on.
        if (R.Datum.Tag() > Max) {
            if (SortiertS)
                return;
            continue;
        }
        if (R.Datum.Tag() < ATag)
            continue;
        // The callback learns whether the list is sorted, because it may only stop early at a late
        // day when it is.
        if (!AFunktion(qsizetype(I), R, SortiertS))
            return;
    }
}

// Whether the record begins an active span (a span reminds once, on its first day).
bool Beginnt(const TDatumClass &R) {
    return R.Datum.Tag() == R.VonDatum.Tag() && R.AktivTyp == avAktiv;
}

TErinnerung Erinnerung(const TDatenClass &S, int ANr, const TErinnerungsSchluessel &ASchluessel,
                       qint64 ABeginn, qint64 AFaellig, qint32 AHeute) {
    TErinnerung E;
    E.Schluessel = ASchluessel;
    E.Schluessel.Id = S.Id;
    E.Beginn = ABeginn;
    E.Faellig = AFaellig;
    E.Text = EintragText(&S, ANr, TDateTime(AHeute));
    if (S.SounddateiS)
        E.Sounddatei = S.Sounddatei;
    return E;
}

// The sort is stable, so reminders due at the same moment keep the order in which they were found.
void NachZeit(QList<TErinnerung> &AListe) {
    std::stable_sort(AListe.begin(), AListe.end(), [](const TErinnerung &A, const TErinnerung &B) {
        return A.Faellig < B.Faellig;
    });
}

qint32 OrtsTag(qint64 AMs, const QTimeZone &AZone) {
    qint32 Tag = 0;
    int Minute = 0;
    MsOrtszeit(AMs, AZone, Tag, Minute);
    return Tag;
}

} // namespace

qint64 OrtszeitMs(qint32 ATag, int AMinute, const QTimeZone &AZone) {
    // Ortszeit does not read these values; they only satisfy the reference in TRechner.
    TErinnerungsWerte Werte;
    TRechner R{Werte, AZone, {}};
    return R.Ortszeit(ATag, AMinute);
}

void MsOrtszeit(qint64 AMs, const QTimeZone &AZone, qint32 &ATag, int &AMinute) {
    const qint64 L = AMs + qint64(VersatzBei(AZone, AMs)) * 1000;
    // Integer division rounds towards zero, so negative times are rounded down by hand. L = -1
    // gives day -1, that is 25568, and minute 1439.
    const qint64 Tag = L >= 0 ? L / TagMs : -((-L + TagMs - 1) / TagMs);
    ATag = qint32(Tag + Tag1970);
    AMinute = int((L - Tag * TagMs) / MinuteMs);
}

bool TErinnerungsStand::ErinnertS(const TErinnerungsSchluessel &A) const {
    return std::binary_search(Erinnert.begin(), Erinnert.end(), A);
}

TErinnerungsPlan ErinnerungenPlanen(const TDaten &ADaten, const TErinnerungsWerte &AWerte,
                                    const TErinnerungsStand &AStand, qint64 AJetzt,
                                    const QTimeZone &AZone) {
    TErinnerungsPlan Plan;
    if (!AWerte.AnS)
        return Plan;
    TErinnerungsWerte Werte = AWerte;
    Werte.Vorlauf = Vorlauf(AWerte);
    Werte.GanztagMinute = std::clamp(AWerte.GanztagMinute, 0, 1439);
    TRechner Rechner{Werte, AZone, {}};

    // Without an earlier run, counting starts now, so old appointments are not reported as missed.
    const qint64 Bis = AStand.Bis < 0 ? AJetzt : AStand.Bis;
    const qint32 Heute = OrtsTag(AJetzt, AZone);
    // Whatever can be due begins after min(Bis, AJetzt); a day more for the time zone.
    const qint32 Ab = std::max(OrtsTag(std::min(Bis, AJetzt), AZone) - 1, Heute - VerpasstTage);

    qint64 Naechste = std::numeric_limits<qint64>::max();
    for (int s = 0; s < ADaten.Count(); ++s) {
        const TDatenClass &S = *ADaten[s];
        if (!Erinnernd(S))
            continue;
        // Two below the maximum, so that SpaeterTag + 2 cannot overflow before a later due time is
        // found.
        qint32 SpaeterTag = std::numeric_limits<qint32>::max() - 2;
        AbTag(S, Ab, [&](qsizetype ANr, const TDatumClass &R, bool ASortiertS) {
            // Later days cannot be due before a due time found already (a lead time is at
            // most a day).
            if (ASortiertS && R.Datum.Tag() > SpaeterTag + 2)
                return false;
            if (!Beginnt(R))
                return true;
            TErinnerungsSchluessel K;
            K.Id = S.Id;
            qint64 Beginn = 0, Faellig = 0;
            if (!Rechner.Zeiten(R, K, Beginn, Faellig))
                return true;
            // The due time must lie after the last check, or the appointment must still be ahead.
            // The second part catches a lead raised afterwards: checked until 10:00, now 10:10,
            // start 10:30, lead now 30 minutes. It was due at 10:00, not after Bis, yet is still
            // reported.
            if (!(Faellig > Bis || Beginn > AJetzt) || AStand.ErinnertS(K))
                return true;
            if (Faellig <= AJetzt) {
                TErinnerung E = Erinnerung(S, int(ANr), K, Beginn, Faellig, Heute);
                // Missed is judged by the beginning, not the due time: a late reminder still
                // counts as current until the tolerance after the start has passed.
                if (AJetzt > Beginn + ErinnerungsToleranz)
                    Plan.Verpasst.append(std::move(E));
                else
                    Plan.Jetzt.append(std::move(E));
            } else {
                Naechste = std::min(Naechste, Faellig);
                SpaeterTag = std::min(SpaeterTag, R.Datum.Tag());
            }
            return true;
        });
    }

    // "Später erinnern": the occurrence as it is now; one deleted or deactivated since is
    // dropped.
    if (!AStand.Spaeter.isEmpty()) {
        QHash<qint32, const TDatenClass *> NachId;
        for (int s = 0; s < ADaten.Count(); ++s)
            if (Erinnernd(*ADaten[s]))
                NachId.insert(ADaten[s]->Id, ADaten[s]);
        for (const TErinnerungsStand::TSpaeter &Sp : AStand.Spaeter) {
            // A postponement still running only moves the next wake-up; it stays in the state.
            if (Sp.Zeit > AJetzt) {
                Naechste = std::min(Naechste, Sp.Zeit);
                continue;
            }
            const TDatenClass *S = NachId.value(Sp.Schluessel.Id);
            if (!S)
                continue;
            AbTag(*S, Sp.Schluessel.Tag, [&](qsizetype ANr, const TDatumClass &R, bool ASortiertS) {
                if (ASortiertS && R.Datum.Tag() > Sp.Schluessel.Tag)
                    return false;
                if (R.VonDatum.Tag() != Sp.Schluessel.Tag || !Beginnt(R))
                    return true;
                TErinnerungsSchluessel K;
                K.Id = S->Id;
                qint64 Beginn = 0, Faellig = 0;
                // The key holds day and minute, so an appointment moved from 10:00 to 11:00 (600
                // to 660) no longer matches and its postponement lapses.
                if (!Rechner.Zeiten(R, K, Beginn, Faellig) || K != Sp.Schluessel)
                    return true;
                // The postponed time serves as the due time, and the entry goes to Jetzt however
                // long ago the appointment began.
                Plan.Jetzt.append(Erinnerung(*S, int(ANr), K, Beginn, Sp.Zeit, Heute));
                return false;
            });
        }
    }
    NachZeit(Plan.Jetzt);
    NachZeit(Plan.Verpasst);
    Plan.Naechste = Naechste == std::numeric_limits<qint64>::max() ? -1 : Naechste;
    return Plan;
}

void ErinnerungenVermerken(TErinnerungsStand &AStand, const TErinnerungsPlan &APlan, qint64 AJetzt,
                           const QTimeZone &AZone) {
    Q_UNUSED(AZone);
    for (const QList<TErinnerung> *Liste : {&APlan.Jetzt, &APlan.Verpasst})
        for (const TErinnerung &E : *Liste) {
            const auto Stelle =
                std::lower_bound(AStand.Erinnert.begin(), AStand.Erinnert.end(), E.Schluessel);
            // Inserting at the lower bound keeps the list sorted, and an equal key already there
            // is not doubled.
            if (Stelle == AStand.Erinnert.end() || *Stelle != E.Schluessel)
                AStand.Erinnert.insert(Stelle, E.Schluessel);
        }
    // AJetzt must be the one the plan was made with. With a later one, a postponement that ran out
    // in between would be deleted without having been reported.
    AStand.Spaeter.removeIf(
        [AJetzt](const TErinnerungsStand::TSpaeter &Sp) { return Sp.Zeit <= AJetzt; });
    AStand.Bis = std::max(AStand.Bis, AJetzt);
    // An occurrence that began before Bis is never due again (it needs a due time after Bis
    // or a beginning still to come); two days more cover any time zone and a clock put back.
    const qint64 Grenze = AStand.Bis - 2 * TagMs;
    AStand.Erinnert.removeIf([Grenze](const TErinnerungsSchluessel &K) {
        // The end of the day in UTC plus 14 hours, later than that day ends in any time zone. For
        // day 25569 this is 86400000 + 50400000 = 136800000.
        const qint64 Spaetestens = (qint64(K.Tag) - Tag1970 + 1) * TagMs + 14 * 3600 * 1000LL;
        return Spaetestens < Grenze;
    });
}

void ErinnerungVerschieben(TErinnerungsStand &AStand, const TErinnerungsSchluessel &ASchluessel,
                           qint64 AJetzt) {
    // Dropping the former postponement first keeps one per occurrence, so the latest request
    // decides the time.
    AStand.Spaeter.removeIf(
        [&](const TErinnerungsStand::TSpaeter &Sp) { return Sp.Schluessel == ASchluessel; });
    AStand.Spaeter.append({ASchluessel, AJetzt + SpaeterAbstand});
    const auto Stelle =
        std::lower_bound(AStand.Erinnert.begin(), AStand.Erinnert.end(), ASchluessel);
    // The occurrence also counts as reminded; otherwise the regular rule could report it in
    // addition to the postponement.
    if (Stelle == AStand.Erinnert.end() || *Stelle != ASchluessel)
        AStand.Erinnert.insert(Stelle, ASchluessel);
}

QList<TErinnerung> ErinnerungenZwischen(const TDaten &ADaten, const TErinnerungsWerte &AWerte,
                                        qint64 AVon, qint64 ABis, const QTimeZone &AZone) {
    QList<TErinnerung> Liste;
    if (!AWerte.AnS || ABis < AVon)
        return Liste;
    TErinnerungsWerte Werte = AWerte;
    Werte.Vorlauf = Vorlauf(AWerte);
    Werte.GanztagMinute = std::clamp(AWerte.GanztagMinute, 0, 1439);
    TRechner Rechner{Werte, AZone, {}};
    // The start is a day early to allow for the time zone. The end reaches two days further
    // because of the lead: a 00:05 start with ten minutes' lead is due at 23:55 the day before.
    const qint32 Ab = OrtsTag(AVon, AZone) - 1;
    const qint32 BisTag = OrtsTag(ABis, AZone) + 2;
    for (int s = 0; s < ADaten.Count(); ++s) {
        const TDatenClass &S = *ADaten[s];
        if (!Erinnernd(S))
            continue;
        AbTag(S, Ab, [&](qsizetype ANr, const TDatumClass &R, bool ASortiertS) {
            // Past the last day a sorted list ends the walk, while an unsorted one is searched
            // further.
            if (R.Datum.Tag() > BisTag)
                return !ASortiertS;
            if (!Beginnt(R))
                return true;
            TErinnerungsSchluessel K;
            qint64 Beginn = 0, Faellig = 0;
            // Both ends of the range are included, and the state plays no part, so occurrences
            // already reported are listed too.
            if (Rechner.Zeiten(R, K, Beginn, Faellig) && Faellig >= AVon && Faellig <= ABis)
                Liste.append(Erinnerung(S, int(ANr), K, Beginn, Faellig, OrtsTag(Faellig, AZone)));
            return true;
        });
    }
    NachZeit(Liste);
    return Liste;
}

// Texts "A" and "B" give "Verpasste Erinnerungen: A; B"; an empty list leaves just the heading.
QString VerpasstText(const QList<TErinnerung> &AVerpasst) {
    QStringList Zeilen;
    for (const TErinnerung &E : AVerpasst)
        Zeilen.append(E.Text);
    return QStringLiteral("Verpasste Erinnerungen: ") + Zeilen.join(QStringLiteral("; "));
}
