// iCalendar import and export on libical.

#include "ICalendar.h"
#include "ICalLibical.h"
#include "ICalText.h"

#include "data/DatumZeit.h"
#include "data/TDaten.h"
#include "data/Uebernahme.h"
#include "data/Uhr.h"
#include "data/Wiederholung.h"
#include "platform/SicheresSpeichern.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

// ---- writing

icaltimetype IcalDatum(int ATag) {
    const QDate D = DatumAusTag(ATag);
    icaltimetype T = icaltime_null_date();
    T.year = D.year();
    T.month = D.month();
    T.day = D.day();
    T.is_date = 1;
    return T;
}

icaltimetype IcalZeit(int ATag, int AMinute) {
    icaltimetype T = IcalDatum(ATag);
    T.is_date = 0;
    T.hour = AMinute / 60;
    T.minute = AMinute % 60;
    T.second = 0;
    T.zone = nullptr;
    return T;
}

icaltimetype Beginn(const TDatumClass &R) {
    return R.GanzerTagS ? IcalDatum(R.VonDatum.Tag())
                        : IcalZeit(R.VonDatum.Tag(), R.VonZeit.Minute());
}

QByteArray Utf8(const QString &S) {
    return S.toUtf8();
}

void Eigenschaft(icalcomponent *K, icalproperty *P) {
    if (P)
        icalcomponent_add_property(K, P);
}

// Whether libical writes a text value that it can read again: one with more than blanks
// (libical leaves out carriage returns, backspaces and form feeds when it writes a value,
// drops the blanks around a value when it reads it, and refuses an empty one; the text
// ends at a NUL character).
bool HatText(const QByteArray &AUtf8) {
    for (const char C : AUtf8) {
        if (C == '\0')
            return false;
        if (C != ' ' && C != '\t' && C != '\r' && C != '\b' && C != '\f')
            return true;
    }
    return false;
}

// A VEVENT with the texts, kind and first span of a series; a text of blanks only is left
// out.
icalcomponent *Ereignis(const TDatenClass &S, const TDatumClass &R, const QString &AUid,
                        const icaltimetype &AStempel) {
    icalcomponent *Ev = icalcomponent_new_vevent();
    Eigenschaft(Ev, icalproperty_new_uid(Utf8(AUid).constData()));
    Eigenschaft(Ev, icalproperty_new_dtstamp(AStempel));
    Eigenschaft(Ev, icalproperty_new_dtstart(Beginn(R)));
    if (R.GanzerTagS)
        Eigenschaft(Ev, icalproperty_new_dtend(IcalDatum(R.BisDatum.Tag() + 1)));
    else if (R.BisDatum.Tag() > R.VonDatum.Tag())
        Eigenschaft(Ev, icalproperty_new_dtend(IcalZeit(R.BisDatum.Tag() + 1, 0)));
    const QByteArray Kurz = Utf8(S.Kurztext);
    if (HatText(Kurz))
        Eigenschaft(Ev, icalproperty_new_summary(Kurz.constData()));
    if (!S.Langtext.isEmpty()) {
        QString L = S.Langtext;
        L.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QByteArray Lang = Utf8(L);
        if (HatText(Lang))
            Eigenschaft(Ev, icalproperty_new_description(Lang.constData()));
    }
    if (S.TagTyp == ttFeiertag)
        Eigenschaft(Ev, icalproperty_new_categories("Feiertag"));
    else if (S.TagTyp == ttUrlaub)
        Eigenschaft(Ev, icalproperty_new_categories("Urlaubstag"));
    return Ev;
}

icalrecurrencetype Regel(TAnzeigenTyp A) {
    icalrecurrencetype R;
    icalrecurrencetype_clear(&R);
    switch (A) {
    case at1Tag:
        R.freq = ICAL_DAILY_RECURRENCE;
        R.interval = 1;
        break;
    case at1Woche:
    case at2Woche:
    case at3Woche:
    case at4Woche:
        R.freq = ICAL_WEEKLY_RECURRENCE;
        R.interval = short(A - at1Woche + 1);
        break;
    case at1Jahr:
        R.freq = ICAL_YEARLY_RECURRENCE;
        R.interval = 1;
        break;
    default:
        R.freq = ICAL_MONTHLY_RECURRENCE;
        R.interval = short(IntervallMonate(A));
        break;
    }
    return R;
}

// The UID of one span of a series written span by span.
QString SpannenUid(const TDatenClass &S, const TDatumClass &R) {
    QString Zeit;
    if (!R.GanzerTagS &&
        R.VonDatum.Tag() != (S.DatumListe.isEmpty() ? 0 : S.DatumListe.first().VonDatum.Tag()))
        Zeit = QStringLiteral("T%1").arg(R.VonZeit.Minute() / 60 * 100 + R.VonZeit.Minute() % 60, 4,
                                         10, QLatin1Char('0'));
    return QStringLiteral("kalvora-%1-%2%3@kalvora")
        .arg(S.Id)
        .arg(DatumAusTag(R.VonDatum.Tag()).toString(QStringLiteral("yyyyMMdd")), Zeit);
}

} // namespace

qint64 ICalStempelSekunden() {
    const TDateTime J = Jetzt();
    return QDateTime(DatumAusTag(GanzerTag(J)), QTime(0, 0).addSecs(MinuteDesTages(J) * 60))
        .toSecsSinceEpoch();
}

namespace {

// The rule of an interval, ending with the span starting at ABis (none: no end).
icalproperty *RegelEigenschaft(TAnzeigenTyp AIntervall, const TDatumClass *ABis,
                               const TICalMonatsende &AEnde) {
    icalrecurrencetype R = Regel(AIntervall);
    if (ABis)
        R.until = Beginn(*ABis);
    if (AEnde.FebruarS) {
        R.by_month_day[0] = 28;
        R.by_month_day[1] = 29;
        R.by_month_day[2] = ICAL_RECURRENCE_ARRAY_MAX;
        R.by_month[0] = 2;
        R.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
        R.by_set_pos[0] = -1;
        R.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
    } else if (AEnde.Tag == 31) {
        R.by_month_day[0] = -1;
        R.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    } else if (AEnde.Tag > 0) {
        int n = 0;
        for (int T = 28; T <= AEnde.Tag; ++T)
            R.by_month_day[n++] = short(T);
        R.by_month_day[n] = ICAL_RECURRENCE_ARRAY_MAX;
        R.by_set_pos[0] = -1;
        R.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    return icalproperty_new_rrule(R);
}

// The VEVENTs of one series into the calendar K, as the plan says.
void SerieSchreiben(icalcomponent *K, const TDatenClass &S, const icaltimetype &AStempel,
                    const TICalSerienPlan &Plan) {
    if (Plan.RegelS) {
        const QString Uid = ICalUid(S);
        icalcomponent *Ev = Ereignis(S, Plan.Vorlage, Uid, AStempel);
        Eigenschaft(Ev,
                    RegelEigenschaft(S.AnzeigenTyp, Plan.BisS ? &Plan.Bis : nullptr, Plan.Ende));
        for (const TDatumClass &F : Plan.Fehlend)
            Eigenschaft(Ev, icalproperty_new_exdate(Beginn(F)));
        icalcomponent_add_component(K, Ev);
        for (const TDatumClass &A : Plan.Abgesagt) {
            icalcomponent *Ab = Ereignis(S, A, Uid, AStempel);
            Eigenschaft(Ab, icalproperty_new_recurrenceid(Beginn(A)));
            Eigenschaft(Ab, icalproperty_new_status(ICAL_STATUS_CANCELLED));
            icalcomponent_add_component(K, Ab);
        }
        return;
    }
    for (const TICalSpanne &Sp : Plan.Spannen) {
        QString U = SpannenUid(S, Sp.Erste);
        if (Sp.Nr > 1)
            U.replace(QLatin1Char('@'), QStringLiteral("-%1@").arg(Sp.Nr));
        icalcomponent *Ev = Ereignis(S, Sp.Erste, U, AStempel);
        if (Sp.Anzahl > 1)
            Eigenschaft(Ev, RegelEigenschaft(S.AnzeigenTyp, &Sp.Bis, Sp.Ende));
        if (Sp.Erste.AktivTyp == avDeaktiv)
            Eigenschaft(Ev, icalproperty_new_status(ICAL_STATUS_CANCELLED));
        icalcomponent_add_component(K, Ev);
    }
}

// The length of a span as the writer gives it: whole days after the first for a whole-day
// span, else the minutes from its start to the end of its last day (0 for a one-day span).
int SpannenLaenge(const TDatumClass &R) {
    const int Tage = R.BisDatum.Tag() - R.VonDatum.Tag();
    if (R.GanzerTagS)
        return Tage;
    return Tage > 0 ? Tage * 1440 + 1440 - R.VonZeit.Minute() : 0;
}

// A series that does not follow an interval as one event with the UID AUid: its first span,
// the others as RDATE values, and each span of another length than the first or deactivated
// as an instance of its own (RECURRENCE-ID) with its own end and state. Spans that start at
// the same time as an earlier one cannot be told apart in iCalendar and are left out.
void SpannenAlsEinEreignis(icalcomponent *K, const TDatenClass &S, const QString &AUid,
                           const icaltimetype &AStempel) {
    const TDatumListe L = S.DatumListe.Alle();
    const QList<TSpannenNr> Spannen = SpannenBisZumEnde(S, L);
    if (Spannen.isEmpty())
        return;
    TDatumClass Erste = L[Spannen.first().VonNr];
    const bool GanzS = Erste.GanzerTagS;
    icalcomponent *Ev = Ereignis(S, Erste, AUid, AStempel);
    std::set<std::pair<int, int>> Beginne{
        {Erste.VonDatum.Tag(), GanzS ? 0 : Erste.VonZeit.Minute()}};
    QList<TDatumClass> Eigene;
    if (Erste.AktivTyp == avDeaktiv)
        Eigene.append(Erste);
    for (qsizetype i = 1; i < Spannen.size(); ++i) {
        TDatumClass R = L[Spannen[i].VonNr];
        R.GanzerTagS = GanzS;
        if (!Beginne.insert({R.VonDatum.Tag(), GanzS ? 0 : R.VonZeit.Minute()}).second)
            continue;
        icaldatetimeperiodtype D;
        D.time = Beginn(R);
        D.period = icalperiodtype_null_period();
        Eigenschaft(Ev, icalproperty_new_rdate(D));
        if (R.AktivTyp == avDeaktiv || SpannenLaenge(R) != SpannenLaenge(Erste))
            Eigene.append(R);
    }
    icalcomponent_add_component(K, Ev);
    for (const TDatumClass &R : Eigene) {
        icalcomponent *Eigen = Ereignis(S, R, AUid, AStempel);
        Eigenschaft(Eigen, icalproperty_new_recurrenceid(Beginn(R)));
        if (R.AktivTyp == avDeaktiv)
            Eigenschaft(Eigen, icalproperty_new_status(ICAL_STATUS_CANCELLED));
        icalcomponent_add_component(K, Eigen);
    }
}

} // namespace

int ICalUebernehmen(TDaten &ADaten, const std::vector<TDatenClass> &ASerien, TTagClass *AErste) {
    // Each event is a series of its own with its own limit: two events of the same texts
    // (a weekly course that ended, and the same course again) are not merged, and one's
    // end does not end the other. The same entry is a series with the same interval, texts,
    // kind and limit and the same records, as a second import of the file finds them.
    TUebernahme Uebernahme(ADaten);
    // Each series of the calendar stands for at most one event of the file, and what this
    // import adds is never the same as another event of it (two events may be alike).
    QSet<const TDatenClass *> Vergeben;
    int Anzahl = 0;
    if (AErste)
        AErste->Clear();
    for (const TDatenClass &S : ASerien) {
        const std::vector<TDatenClass *> Da = Uebernahme.Vorhandene(S);
        const auto Gleich = std::find_if(Da.cbegin(), Da.cend(), [&](const TDatenClass *T) {
            return !Vergeben.contains(T) && T->IdentDatumListe(&S);
        });
        if (Gleich != Da.cend()) {
            Vergeben.insert(*Gleich);
            continue;
        }
        TDatenClass *Ziel = Uebernahme.NeueSerie(S);
        if (AErste && !AErste->DatenClass && !Ziel->DatumListe.isEmpty())
            *AErste = TTagClass(0, Ziel);
        ++Anzahl;
    }
    return Anzahl;
}

QString ICalUid(const TDatenClass &ASerie) {
    const int Erster = ASerie.DatumListe.isEmpty() ? 0 : ASerie.DatumListe.first().VonDatum.Tag();
    return QStringLiteral("kalvora-%1-%2@kalvora")
        .arg(ASerie.Id)
        .arg(DatumAusTag(Erster).toString(QStringLiteral("yyyyMMdd")));
}

QByteArray ICalTextUeberLibical(const TDaten &ADaten) {
    LibicalVorbereiten();
    TKomponente K(icalcomponent_new_vcalendar());
    Eigenschaft(K.get(), icalproperty_new_prodid("-//Kalvora//Kalvora//DE"));
    Eigenschaft(K.get(), icalproperty_new_version("2.0"));
    const icaltimetype Stempel = icaltime_from_timet_with_zone(time_t(ICalStempelSekunden()), 0,
                                                               icaltimezone_get_utc_timezone());
    for (int i = 0; i < ADaten.Count(); ++i) {
        const TDatenClass *S = ADaten[i];
        if (S->IdDatei == 0)
            SerieSchreiben(K.get(), *S, Stempel, ICalSerienPlan(*S));
    }
    char *Text = icalcomponent_as_ical_string_r(K.get());
    QByteArray Ergebnis(Text);
    icalmemory_free_buffer(Text);
    return Ergebnis;
}

bool ICalSchreiben(const TDaten &ADaten, const QString &AFilename, QString &AFehler) {
    const QByteArray Text = ICalText(ADaten);
    QSaveFile Datei(AFilename);
    QString Grund;
    if (!SpeichernOeffnen(Datei, &Grund) || !SpeichernSchreiben(Datei, Text, &Grund) ||
        !SpeichernAbschliessen(Datei, &Grund)) {
        AFehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                      .arg(AFilename, Grund);
        return false;
    }
    AFehler.clear();
    return true;
}

QByteArray ICalSerieText(const TDatenClass &ASerie, const QString &AUid) {
    LibicalVorbereiten();
    const TDateTime J = Jetzt();
    const QDateTime Jetzt0(DatumAusTag(GanzerTag(J)), QTime(0, 0).addSecs(MinuteDesTages(J) * 60));
    const icaltimetype Stempel = icaltime_from_timet_with_zone(time_t(Jetzt0.toSecsSinceEpoch()), 0,
                                                               icaltimezone_get_utc_timezone());
    TKomponente K(icalcomponent_new_vcalendar());
    Eigenschaft(K.get(), icalproperty_new_prodid("-//Kalvora//Kalvora//DE"));
    Eigenschaft(K.get(), icalproperty_new_version("2.0"));
    // The export's form where it is one event with its rule (and cancelled instances of
    // it), else the spans as one event. The plan is the one this text has always followed
    // (a series uploaded before reads back as it did, so the sync sees no change).
    const TICalSerienPlan Plan = ICalSerienPlan(ASerie, false);
    if (!Plan.RegelS && Plan.Spannen.isEmpty())
        return {};
    if (Plan.RegelS) {
        TKomponente Probe(icalcomponent_new_vcalendar());
        SerieSchreiben(Probe.get(), ASerie, Stempel, Plan);
        while (icalcomponent *Ev =
                   icalcomponent_get_first_component(Probe.get(), ICAL_VEVENT_COMPONENT)) {
            icalcomponent_remove_component(Probe.get(), Ev);
            icalcomponent_set_uid(Ev, Utf8(AUid).constData());
            icalcomponent_add_component(K.get(), Ev);
        }
    } else {
        SpannenAlsEinEreignis(K.get(), ASerie, AUid, Stempel);
    }
    char *Text = icalcomponent_as_ical_string_r(K.get());
    QByteArray Ergebnis(Text);
    icalmemory_free_buffer(Text);
    return Ergebnis;
}
