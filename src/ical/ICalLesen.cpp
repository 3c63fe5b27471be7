// Reading iCalendar text: one small reader per property of a VEVENT, then the series.

#include "ICalLibical.h"
#include "ICalSerienPlan.h"
#include "ICalZeilen.h"
#include "ICalendar.h"

#include "data/DateiText.h"
#include "data/DatumZeit.h"
#include "data/Wiederholung.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <set>

void LibicalVorbereiten() {
    static const bool Fertig = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)Fertig;
}

QString Auszug(QByteArrayView A) {
    QString T = QString::fromUtf8(A.first(std::min<qsizetype>(A.size(), 60)));
    QString R;
    for (QChar C : T)
        R += C.isPrint() ? QString(C)
                         : QStringLiteral("\\x%1").arg(C.unicode(), 2, 16, QLatin1Char('0'));
    if (A.size() > 60)
        R += QStringLiteral("...");
    return R;
}

namespace {

struct TIteratorFrei {
    void operator()(icalrecur_iterator *I) const { icalrecur_iterator_free(I); }
};

// ---- times

// A day of the calendar and a minute of that day.
struct TOrtszeit {
    int Tag = 0;
    int Minute = 0;
    bool operator<(const TOrtszeit &B) const {
        return Tag != B.Tag ? Tag < B.Tag : Minute < B.Minute;
    }
    bool operator==(const TOrtszeit &B) const { return Tag == B.Tag && Minute == B.Minute; }
};

int TagVon(int AJahr, int AMonat, int ATag) {
    // A day that does not exist (day 0 of a month) is before every day of the calendar.
    const QDate D(AJahr, AMonat, ATag);
    return D.isValid() ? GanzerTag(TagAusDatum(D)) : std::numeric_limits<int>::min();
}

// Seconds of a time: since 1970 in UTC for a time with a zone, and for a floating time (or
// a date) the same count as if its wall clock were UTC.
qint64 Sekunden(const icaltimetype &T) {
    if (T.is_date || !T.zone)
        return qint64(icaltime_as_timet(T));
    return qint64(icaltime_as_timet_with_zone(T, T.zone));
}

bool HatZone(const icaltimetype &T) {
    return !T.is_date && T.zone;
}

// The local day and minute of a time given as seconds (see Sekunden).
TOrtszeit Ortszeit(qint64 ASekunden, bool AZoneS) {
    const QDateTime D = AZoneS ? QDateTime::fromSecsSinceEpoch(ASekunden)
                               : QDateTime::fromSecsSinceEpoch(ASekunden, Qt::UTC);
    const QTime Z = D.time();
    return {GanzerTag(TagAusDatum(D.date())), Z.hour() * 60 + Z.minute()};
}

TOrtszeit Ortszeit(const icaltimetype &T) {
    if (T.is_date)
        return {TagVon(T.year, T.month, T.day), 0};
    return Ortszeit(Sekunden(T), HatZone(T));
}

bool JahrImBereich(const icaltimetype &T) {
    return T.year >= 1900 && T.year <= 2100;
}

QString ZeitText(const icaltimetype &T) {
    if (T.is_date)
        return QStringLiteral("%1.%2.%3")
            .arg(T.day, 2, 10, QLatin1Char('0'))
            .arg(T.month, 2, 10, QLatin1Char('0'))
            .arg(T.year, 4, 10, QLatin1Char('0'));
    return QStringLiteral("%1.%2.%3 %4:%5")
        .arg(T.day, 2, 10, QLatin1Char('0'))
        .arg(T.month, 2, 10, QLatin1Char('0'))
        .arg(T.year, 4, 10, QLatin1Char('0'))
        .arg(T.hour, 2, 10, QLatin1Char('0'))
        .arg(T.minute, 2, 10, QLatin1Char('0'));
}

// ---- one event

struct TSpanne {
    TOrtszeit Beginn;
    int Bis = 0; // last day
    bool AktivS = true;
};

// The texts of an event as the entry's texts. This is the one place where text from an
// iCalendar file becomes entry text.
struct TICalTexte {
    QString Kurztext, Langtext;
    QString Titel; // the whole title, for messages
};

TICalTexte ICalTexteUebernehmen(const QString &ASummary, const QString &ADescription) {
    // Backspace, form feed and a carriage return of its own are not kept: the export leaves
    // them out (as libical writes texts), so a text read back is the one kept.
    const auto OhneSteuerzeichen = [](QString AText) {
        AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        AText.removeIf([](QChar C) { return C == u'\b' || C == u'\f' || C == u'\r'; });
        return AText;
    };
    TICalTexte T;
    QString Titel = OhneSteuerzeichen(ASummary).simplified();
    QString Beschreibung = OhneSteuerzeichen(ADescription);
    // libical drops the blanks around a value it reads, but an escape it does not know
    // ("\g") becomes a blank after that: such a blank at either end would not be read back.
    while (Beschreibung.endsWith(u' ') || Beschreibung.endsWith(u'\t'))
        Beschreibung.chop(1);
    while (Beschreibung.startsWith(u' ') || Beschreibung.startsWith(u'\t'))
        Beschreibung.remove(0, 1);
    Beschreibung.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (Titel.isEmpty())
        Titel = QStringLiteral("(ohne Titel)");
    // A long title is cut at a word within the limit where it can be.
    qsizetype Schnitt = Titel.size();
    if (Titel.size() > ICalKurztextLaenge) {
        Schnitt = Titel.lastIndexOf(QLatin1Char(' '), ICalKurztextLaenge);
        if (Schnitt < ICalKurztextLaenge / 2)
            Schnitt = ICalKurztextLaenge;
    }
    T.Kurztext = Titel.left(Schnitt).trimmed();
    const QString Rest = Titel.mid(Schnitt).trimmed();
    T.Langtext = Rest.isEmpty()           ? Beschreibung
                 : Beschreibung.isEmpty() ? Rest
                                          : Rest + QStringLiteral("\r\n") + Beschreibung;
    T.Titel = Titel;
    return T;
}

// What the reading of one VEVENT gives.
struct TEreignis {
    QString Uid;
    QString Kurztext, Langtext;
    // Spans of the event after EXDATE, in date order.
    QList<TSpanne> Spannen;
    // The spans of its one rule alone, before EXDATE (for the interval test).
    QList<TSpanne> RegelSpannen;
    // EXDATE, and instances moved by an override; most events have none.
    struct TAusgenommen {
        std::set<TOrtszeit> Zeiten; // by their start
        std::set<int> Tage;         // every instance on that day (EXDATE as a date)
    };
    std::unique_ptr<TAusgenommen> Aus;
    int Zeile = 0;
    int Sequenz = 0; // SEQUENCE: the higher, the newer the version of the event
    TTagTyp TagTyp = ttTermin;
    TAnzeigenTyp Intervall = atEinmalig; // what the rule would be as an interval
    // Override of one instance (RECURRENCE-ID): the instance's local start, and its day as
    // written (what a whole-day series or a RECURRENCE-ID given as a date is matched by).
    TOrtszeit Instanz;
    int InstanzTag = 0;
    bool UeberschreibtS = false;
    bool InstanzDatumS = false;
    bool AbgesagtS = false;
    bool GanzerTagS = false;
    bool RegelS = false;    // exactly one RRULE and no RDATE
    bool OhneRegelS = true; // no RRULE (DTSTART and RDATE only)
    bool GrenzeS = false;   // the rule ends (COUNT or UNTIL)

    bool Ausgenommen(const TOrtszeit &O) const {
        return Aus && (Aus->Zeiten.count(O) || Aus->Tage.count(O.Tag));
    }
    TAusgenommen &Ausnahmen() {
        if (!Aus)
            Aus = std::make_unique<TAusgenommen>();
        return *Aus;
    }
};

// The events of a file, in its order; the series are made from the first on, each event
// given up once its series is made.
using TEreignisse = std::deque<TEreignis>;

// The starts of one event while its properties are read (seconds, see Sekunden).
struct TBeginne {
    icaltimetype Start = icaltime_null_time();
    bool ZoneS = false;
    qint64 Dauer = 0; // seconds
    int Tage = 0;     // days after the first of a whole-day span
    std::vector<qint64> Alle;
    std::vector<qint64> Regel;
    // An RDATE given as a period has a length of its own, keyed by its start in Alle.
    std::map<qint64, qint64> EigeneDauer;
    QString Titel; // for the messages
};

// The properties of a VEVENT that the reader takes in: a fault in one of them refuses the
// file; one in any other property changes nothing that is read.
bool GelesenerName(QByteArrayView AName) {
    static const char *const Namen[] = {
        "DTSTART", "DTEND",       "DURATION",   "RRULE",  "RDATE", "EXDATE",  "RECURRENCE-ID",
        "SUMMARY", "DESCRIPTION", "CATEGORIES", "STATUS", "UID",   "SEQUENCE"};
    for (const char *N : Namen)
        if (AName == N)
            return true;
    return false;
}

std::vector<icalproperty *> Alle(icalcomponent *AEv, icalproperty_kind AArt) {
    std::vector<icalproperty *> L;
    for (icalproperty *P = icalcomponent_get_first_property(AEv, AArt); P;
         P = icalcomponent_get_next_property(AEv, AArt))
        L.push_back(P);
    return L;
}

TAnzeigenTyp IntervallDerRegel(const icalrecurrencetype &R) {
    const int I = R.interval < 1 ? 1 : R.interval;
    switch (R.freq) {
    case ICAL_DAILY_RECURRENCE:
        switch (I) {
        case 1:
            return at1Tag;
        case 7:
            return at1Woche;
        case 14:
            return at2Woche;
        case 21:
            return at3Woche;
        case 28:
            return at4Woche;
        default:
            return atEinmalig;
        }
    case ICAL_WEEKLY_RECURRENCE:
        return I <= 4 ? TAnzeigenTyp(at1Woche + I - 1) : atEinmalig;
    case ICAL_MONTHLY_RECURRENCE:
        switch (I) {
        case 1:
            return at1Monat;
        case 2:
            return at2Monat;
        case 3:
            return at3Monat;
        case 4:
            return at4Monat;
        case 6:
            return at6Monat;
        case 12:
            return at1Jahr;
        default:
            return atEinmalig;
        }
    case ICAL_YEARLY_RECURRENCE:
        return I == 1 ? at1Jahr : atEinmalig;
    default:
        return atEinmalig;
    }
}

// Whether a rule has no BYxxx part and no other calendar, starts from a floating DTSTART or a
// date and ends (if at all) with an UNTIL of the same kind: then its instances are DTSTART
// moved on by its step alone.
bool OhneTeile(const icalrecurrencetype &R, const icaltimetype &AStart) {
    if (R.interval < 1 || R.interval > 1000 || R.rscale || AStart.zone || icaltime_is_utc(AStart))
        return false;
    // A day or time that does not exist (day 0, hour 24), in DTSTART or UNTIL, is left to the
    // iterator.
    const auto Gibt = [](const icaltimetype &T) {
        return QDate(T.year, T.month, T.day).isValid() &&
               (T.is_date || QTime(T.hour, T.minute, T.second).isValid());
    };
    if (!Gibt(AStart) || (!icaltime_is_null_time(R.until) && !Gibt(R.until)))
        return false;
    if (!icaltime_is_null_time(R.until) &&
        (R.until.is_date != AStart.is_date || R.until.zone || icaltime_is_utc(R.until)))
        return false;
    if (R.count > 0 && !icaltime_is_null_time(R.until))
        return false;
    const short *Teile[] = {R.by_second,   R.by_minute,  R.by_hour,  R.by_day,    R.by_month_day,
                            R.by_year_day, R.by_week_no, R.by_month, R.by_set_pos};
    for (const short *T : Teile)
        if (T[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return false;
    return true;
}

// The step in days of a rule that is every so many days or weeks (see OhneTeile): its
// instances are DTSTART moved on by that step. 0 for any other rule.
int EinfacherSchritt(const icalrecurrencetype &R, const icaltimetype &AStart) {
    if (R.freq != ICAL_DAILY_RECURRENCE && R.freq != ICAL_WEEKLY_RECURRENCE)
        return 0;
    if (!OhneTeile(R, AStart))
        return 0;
    return R.interval * (R.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
}

// The step in months of a rule that is every so many months or years (see OhneTeile) from a
// day that every month has (the 1st to the 28th), or for a yearly rule from any day but the
// 29 February: its instances are the same day of the month that many months on. 0 for any
// other rule (a day some months lack is left out in them, as the iterator tells).
int EinfacheMonate(const icalrecurrencetype &R, const icaltimetype &AStart) {
    if (R.freq != ICAL_MONTHLY_RECURRENCE && R.freq != ICAL_YEARLY_RECURRENCE)
        return 0;
    if (!OhneTeile(R, AStart))
        return 0;
    if (R.freq == ICAL_MONTHLY_RECURRENCE ? AStart.day > 28 : AStart.month == 2 && AStart.day == 29)
        return 0;
    return R.interval * (R.freq == ICAL_YEARLY_RECURRENCE ? 12 : 1);
}

class TLeser {
public:
    TLeser(const QString &AName, bool AKurzwegeS = true) : FName(AName), FKurzwegeS(AKurzwegeS) {}

    bool Fehler(int AZeile, const QString &AText) {
        if (FFehler.isEmpty())
            FFehler = AZeile > 0 ? QStringLiteral("Die Datei \"%1\" kann nicht importiert werden: "
                                                  "Zeile %2: %3")
                                       .arg(FName, QString::number(AZeile), AText)
                                 : QStringLiteral("Die Datei \"%1\" kann nicht importiert "
                                                  "werden: %2")
                                       .arg(FName, AText);
        return false;
    }

    // AText is given up once its events are read (a copy shares the caller's bytes).
    TICalLesen Lesen(QByteArray AText);
    const QString &Fehlertext() const { return FFehler; }

private:
    bool GanzLesen(const TICalZeilen &P, TEreignisse &AEreignisse);
    bool EinzelnLesen(const TICalZeilen &P, TEreignisse &AEreignisse);
    // The VEVENT AEv (number ANr, line AZeile) of the VCALENDAR AKal.
    bool EinesLesen(icalcomponent *AKal, icalcomponent *AEv, qsizetype ANr, int AZeile,
                    TEreignisse &AEreignisse);
    bool EreignisLesen(TEreignis &AE);
    // One reader per property.
    bool LibicalFehlerPruefen();
    void TexteLesen(TEreignis &AE, TBeginne &AB);
    void KategorienLesen(TEreignis &AE);
    void StatusLesen(TEreignis &AE);
    void SequenzLesen(TEreignis &AE);
    bool BeginnLesen(TEreignis &AE, TBeginne &AB);
    bool DauerLesen(TBeginne &AB);
    bool RecurrenceIdLesen(TEreignis &AE, const TBeginne &AB);
    bool RegelnLesen(TEreignis &AE, TBeginne &AB);
    bool RDatesLesen(TEreignis &AE, TBeginne &AB);
    bool ExDatesLesen(TEreignis &AE, const TBeginne &AB);
    bool SpannenBilden(TEreignis &AE, TBeginne &AB);

    // The zone a TZID names, and a time with the zone of its property's TZID.
    icaltimezone *Zone(const char *ATzid) const;
    bool ZeitMitZone(icalproperty *AProp, icaltimetype &T);
    // The line a property of the current event stands on (the event's line if unknown).
    int ZeileVon(icalproperty *AProp) const;
    bool Fehler(icalproperty *AProp, const QString &AText) {
        return Fehler(ZeileVon(AProp), AText);
    }
    void SerienBilden(TEreignisse &AEreignisse, TICalLesen &AErgebnis);

    QString FName;
    bool FKurzwegeS = true;
    QString FFehler;
    qint64 FTagesEintraege = 0;
    // The lines of the file, and the current event: its number among them, its line, and
    // (found only when a message needs them) the lines of its properties.
    const TICalZeilen *FZeilen = nullptr;
    qsizetype FNr = -1;
    icalcomponent *FKal = nullptr;
    icalcomponent *FEv = nullptr;
    int FZeile = 0;
    const QList<TICalEigenschaftZeile> &Eigenschaften() const {
        if (FEigenschaftenNr != FNr) {
            FEigenschaften =
                FZeilen ? ICalEigenschaften(*FZeilen, FNr) : QList<TICalEigenschaftZeile>();
            FEigenschaftenNr = FNr;
        }
        return FEigenschaften;
    }
    mutable QList<TICalEigenschaftZeile> FEigenschaften;
    mutable qsizetype FEigenschaftenNr = -1;
};

int TLeser::ZeileVon(icalproperty *AProp) const {
    if (!AProp)
        return FZeile;
    const char *N = icalproperty_get_property_name(AProp);
    const QByteArray Name = QByteArray(N ? N : "").toUpper();
    int k = 0;
    for (icalproperty *P : Alle(FEv, icalproperty_isa(AProp))) {
        if (P == AProp)
            break;
        const char *M = icalproperty_get_property_name(P);
        if (Name == QByteArray(M ? M : "").toUpper())
            ++k;
    }
    for (const TICalEigenschaftZeile &E : Eigenschaften())
        if (E.Name == Name && k-- == 0)
            return E.Zeile;
    return FZeile;
}

// What libical could not read. It leaves an error note in place of the value; the line is
// found by reading the event's properties one by one. A fault in a property that is not read
// changes nothing.
bool TLeser::LibicalFehlerPruefen() {
    if (!icalcomponent_get_first_property(FEv, ICAL_XLICERROR_PROPERTY))
        return true;
    bool GefundenS = false;
    for (const TICalEigenschaftZeile &E : Eigenschaften()) {
        const QByteArray Probe =
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n" + E.Text + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        TKomponente K(icalparser_parse_string(Probe.constData()));
        icalcomponent *Ev =
            K ? icalcomponent_get_first_component(K.get(), ICAL_VEVENT_COMPONENT) : nullptr;
        if (Ev && !icalcomponent_get_first_property(Ev, ICAL_XLICERROR_PROPERTY))
            continue;
        GefundenS = true;
        if (GelesenerName(E.Name))
            return Fehler(E.Zeile,
                          QStringLiteral("Der Wert von %1 kann nicht gelesen werden: \"%2\".")
                              .arg(QString::fromLatin1(E.Name), Auszug(E.Text)));
    }
    if (GefundenS)
        return true;
    return Fehler(FZeile, QStringLiteral("Im Termin steht ein Wert, der nicht gelesen werden "
                                         "kann."));
}

icaltimezone *TLeser::Zone(const char *ATzid) const {
    if (!ATzid)
        return nullptr;
    if (icaltimezone *Z = FKal ? icalcomponent_get_timezone(FKal, ATzid) : nullptr)
        return Z;
    const auto Eingebaut = [](const QByteArray &N) -> icaltimezone * {
        return N.isEmpty() ? nullptr : icaltimezone_get_builtin_timezone(N.constData());
    };
    const QByteArray Name = QByteArray(ATzid).trimmed();
    if (icaltimezone *Z = Eingebaut(Name))
        return Z;
    // "/mozilla.org/20050126_1/Europe/Berlin", "/softwarestudio.org/Olson_20011030_5/...":
    // the zone database's name at the end.
    if (Name.startsWith('/')) {
        const QList<QByteArray> Teile = Name.split('/');
        for (qsizetype k = std::min<qsizetype>(3, Teile.size() - 1); k >= 1; --k)
            if (icaltimezone *Z = Eingebaut(Teile.mid(Teile.size() - k).join('/')))
                return Z;
    }
    // A Windows name ("W. Europe Standard Time").
    return Eingebaut(QTimeZone::windowsIdToDefaultIanaId(Name));
}

// libical resolves a TZID only through the file's VTIMEZONE; a zone named otherwise (the zone
// database, a Windows or Mozilla name) is resolved here. An unknown zone is refused.
bool TLeser::ZeitMitZone(icalproperty *AProp, icaltimetype &T) {
    if (T.is_date || icaltime_is_utc(T))
        return true;
    icalparameter *Par = icalproperty_get_first_parameter(AProp, ICAL_TZID_PARAMETER);
    const char *Tzid = Par ? icalparameter_get_tzid(Par) : nullptr;
    if (!Tzid)
        return true;
    T.zone = Zone(Tzid);
    if (!T.zone)
        return Fehler(
            AProp,
            QStringLiteral("Die Zeitzone \"%1\" ist unbekannt.").arg(Auszug(QByteArrayView(Tzid))));
    return true;
}

// SUMMARY and DESCRIPTION become the entry's short and long text.
void TLeser::TexteLesen(TEreignis &AE, TBeginne &AB) {
    const TICalTexte T = ICalTexteUebernehmen(AusUtf8(icalcomponent_get_summary(FEv)),
                                              AusUtf8(icalcomponent_get_description(FEv)));
    AE.Kurztext = T.Kurztext;
    AE.Langtext = T.Langtext;
    AB.Titel = T.Titel;
}

void TLeser::KategorienLesen(TEreignis &AE) {
    for (icalproperty *P : Alle(FEv, ICAL_CATEGORIES_PROPERTY)) {
        const QStringList Teile = AusUtf8(icalproperty_get_categories(P)).split(QLatin1Char(','));
        for (const QString &T0 : Teile) {
            const QString T = T0.trimmed().toLower();
            if (T == QLatin1String("feiertag") || T == QLatin1String("holiday") ||
                T == QLatin1String("holidays"))
                AE.TagTyp = ttFeiertag;
            else if ((T == QLatin1String("urlaubstag") || T == QLatin1String("urlaub") ||
                      T == QLatin1String("vacation")) &&
                     AE.TagTyp == ttTermin)
                AE.TagTyp = ttUrlaub;
        }
    }
}

void TLeser::StatusLesen(TEreignis &AE) {
    if (icalproperty *P = icalcomponent_get_first_property(FEv, ICAL_STATUS_PROPERTY))
        AE.AbgesagtS = icalproperty_get_status(P) == ICAL_STATUS_CANCELLED;
}

void TLeser::SequenzLesen(TEreignis &AE) {
    if (icalproperty *P = icalcomponent_get_first_property(FEv, ICAL_SEQUENCE_PROPERTY))
        AE.Sequenz = icalproperty_get_sequence(P);
}

bool TLeser::BeginnLesen(TEreignis &AE, TBeginne &AB) {
    icalproperty *P = icalcomponent_get_first_property(FEv, ICAL_DTSTART_PROPERTY);
    if (!P)
        return Fehler(
            FZeile, QStringLiteral("Der Termin \"%1\" hat keinen Beginn (DTSTART).").arg(AB.Titel));
    icaltimetype Start = icalproperty_get_dtstart(P);
    if (icaltime_is_null_time(Start) || !icaltime_is_valid_time(Start))
        return Fehler(P, QStringLiteral("Der Beginn des Termins \"%1\" kann nicht gelesen "
                                        "werden.")
                             .arg(AB.Titel));
    if (!ZeitMitZone(P, Start))
        return false;
    if (!JahrImBereich(Start))
        return Fehler(P, QStringLiteral("Der Termin \"%1\" beginnt am %2, außerhalb der "
                                        "Jahre 1900 bis 2100.")
                             .arg(AB.Titel, ZeitText(Start)));
    AE.GanzerTagS = Start.is_date;
    AB.Start = Start;
    AB.ZoneS = HatZone(Start);
    AB.Alle = {Sekunden(Start)};
    return true;
}

// The length from DTEND or DURATION: whole days for a date, seconds for a time.
bool TLeser::DauerLesen(TBeginne &AB) {
    const icaltimetype &Start = AB.Start;
    qint64 Dauer = 0;
    icalproperty *EndeProp = icalcomponent_get_first_property(FEv, ICAL_DTEND_PROPERTY);
    icalproperty *DauerProp = icalcomponent_get_first_property(FEv, ICAL_DURATION_PROPERTY);
    if (EndeProp) {
        icaltimetype Ende = icalproperty_get_dtend(EndeProp);
        if (!ZeitMitZone(EndeProp, Ende))
            return false;
        if (icaltime_is_null_time(Ende) || !icaltime_is_valid_time(Ende) || Ende.year < 1900 ||
            (Start.is_date != Ende.is_date))
            return Fehler(EndeProp, QStringLiteral("Das Ende (DTEND) des Termins \"%1\" kann "
                                                   "nicht gelesen werden oder liegt außerhalb der "
                                                   "Jahre 1900 bis 2100.")
                                        .arg(AB.Titel));
        Dauer = Sekunden(Ende) - Sekunden(Start);
    } else if (DauerProp) {
        const icaldurationtype D = icalproperty_get_duration(DauerProp);
        if (icaldurationtype_is_bad_duration(D) || D.is_neg)
            return Fehler(DauerProp, QStringLiteral("Die Dauer des Termins \"%1\" kann nicht "
                                                    "gelesen werden.")
                                         .arg(AB.Titel));
        Dauer = qint64(icaldurationtype_as_int(D));
    } else if (Start.is_date) {
        Dauer = 86400;
    }
    if (Dauer < 0)
        Dauer = 0;
    if (Dauer > qint64(86400) * ICalMaxSpannenTage)
        return Fehler(EndeProp ? EndeProp : DauerProp,
                      QStringLiteral("Der Termin \"%1\" dauert länger als %2 Tage.")
                          .arg(AB.Titel)
                          .arg(ICalMaxSpannenTage));
    AB.Dauer = Dauer;
    if (Start.is_date)
        AB.Tage = int(std::max<qint64>(Dauer / 86400 - 1, 0));
    return true;
}

bool TLeser::RecurrenceIdLesen(TEreignis &AE, const TBeginne &AB) {
    icalproperty *P = icalcomponent_get_first_property(FEv, ICAL_RECURRENCEID_PROPERTY);
    if (!P)
        return true;
    icaltimetype R = icalproperty_get_recurrenceid(P);
    if (!ZeitMitZone(P, R))
        return false;
    if (icaltime_is_null_time(R) || !icaltime_is_valid_time(R) || !JahrImBereich(R))
        return Fehler(P, QStringLiteral("Die RECURRENCE-ID des Termins \"%1\" kann "
                                        "nicht gelesen werden.")
                             .arg(AB.Titel));
    AE.UeberschreibtS = true;
    AE.Instanz = Ortszeit(R);
    AE.InstanzTag = TagVon(R.year, R.month, R.day);
    AE.InstanzDatumS = R.is_date;
    return true;
}

// The rule's instances (RRULE); an override of one instance has none of its own.
bool TLeser::RegelnLesen(TEreignis &AE, TBeginne &AB) {
    if (AE.UeberschreibtS)
        return true;
    const icaltimetype &Start = AB.Start;
    const qint64 Grenze = qint64(icaltime_as_timet(icaltime_from_day_of_year(1, 2101))) + 86400;
    int Regeln = 0;
    for (icalproperty *P : Alle(FEv, ICAL_RRULE_PROPERTY)) {
        ++Regeln;
        icalrecurrencetype R = icalproperty_get_rrule(P);
        const QString Unlesbar = QStringLiteral("Die Wiederholungsregel des Termins \"%1\" kann "
                                                "nicht gelesen werden.")
                                     .arg(AB.Titel);
        if (R.freq == ICAL_NO_RECURRENCE)
            return Fehler(P, Unlesbar);
        if (R.count > 0 || !icaltime_is_null_time(R.until))
            AE.GrenzeS = true;
        AE.Intervall = IntervallDerRegel(R);
        if (AB.Regel.empty())
            AB.Regel.push_back(Sekunden(Start));
        // One instance more, refused beyond the most a file may give.
        const auto Dazu = [&](qint64 S) {
            if (AB.Alle.size() > size_t(ICalMaxVorkommen))
                return Fehler(P, QStringLiteral("Die Wiederholungsregel des Termins \"%1\" "
                                                "ergibt mehr als %2 Termine.")
                                     .arg(AB.Titel)
                                     .arg(ICalMaxVorkommen));
            AB.Alle.push_back(S);
            AB.Regel.push_back(S);
            return true;
        };
        const int Schritt = FKurzwegeS ? EinfacherSchritt(R, Start) : 0;
        const int Monate = FKurzwegeS && Schritt == 0 ? EinfacheMonate(R, Start) : 0;
        if (Schritt > 0 || Monate > 0) {
            // Every Schritt days or every so many months from DTSTART on, without libical's
            // iterator (its instances are the same: a floating time or a date moves on by
            // whole days, and the day of the month is one every month has).
            const qint64 Bis = icaltime_is_null_time(R.until) ? std::numeric_limits<qint64>::max()
                                                              : Sekunden(R.until);
            const qint64 Anfang = Sekunden(Start);
            const qint32 Tag0 =
                Kalendertage::TagAusDatum(Start.year, unsigned(Start.month), unsigned(Start.day));
            for (qint64 k = 0; R.count <= 0 || k < R.count; ++k) {
                const qint64 Tage =
                    Schritt > 0
                        ? k * Schritt
                        : qint64(Kalendertage::MonateWeiter(Start.year, unsigned(Start.month),
                                                            unsigned(Start.day), k * Monate)) -
                              Tag0;
                const qint64 S = Anfang + Tage * 86400;
                if (S > Grenze || S > Bis)
                    break;
                if (!Dazu(S))
                    return false;
            }
            continue;
        }
        std::unique_ptr<icalrecur_iterator, TIteratorFrei> It(icalrecur_iterator_new(R, Start));
        if (!It)
            return Fehler(P, Unlesbar);
        for (icaltimetype T = icalrecur_iterator_next(It.get()); !icaltime_is_null_time(T);
             T = icalrecur_iterator_next(It.get())) {
            if (T.year > 2101)
                break;
            T.zone = Start.zone;
            T.is_date = Start.is_date;
            const qint64 S = Sekunden(T);
            if (S > Grenze)
                break;
            if (!Dazu(S))
                return false;
        }
    }
    AE.OhneRegelS = Regeln == 0;
    AE.RegelS = Regeln == 1;
    return true;
}

bool TLeser::RDatesLesen(TEreignis &AE, TBeginne &AB) {
    if (AE.UeberschreibtS)
        return true;
    const icaltimetype &Start = AB.Start;
    for (icalproperty *P : Alle(FEv, ICAL_RDATE_PROPERTY)) {
        AE.RegelS = false;
        const icaldatetimeperiodtype D = icalproperty_get_rdate(P);
        icaltimetype T = icaltime_is_null_time(D.time) ? D.period.start : D.time;
        if (!ZeitMitZone(P, T))
            return false;
        if (icaltime_is_null_time(T) || !icaltime_is_valid_time(T) || !JahrImBereich(T))
            return Fehler(P, QStringLiteral("Ein RDATE des Termins \"%1\" kann nicht "
                                            "gelesen werden oder liegt außerhalb der Jahre "
                                            "1900 bis 2100.")
                                 .arg(AB.Titel));
        // A period's length: from its start to its end (or its duration).
        qint64 Laenge = -1;
        if (icaltime_is_null_time(D.time)) {
            if (!icaltime_is_null_time(D.period.end)) {
                icaltimetype E = D.period.end;
                if (!ZeitMitZone(P, E))
                    return false;
                Laenge = Sekunden(E) - Sekunden(T);
            } else if (!icaldurationtype_is_bad_duration(D.period.duration) &&
                       !D.period.duration.is_neg) {
                Laenge = qint64(icaldurationtype_as_int(D.period.duration));
            }
            if (Laenge < 0 || Laenge > qint64(86400) * ICalMaxSpannenTage)
                return Fehler(P, QStringLiteral("Ein RDATE des Termins \"%1\" hat eine "
                                                "ungültige Dauer.")
                                     .arg(AB.Titel));
        }
        if (Start.is_date) {
            T.is_date = 1;
            AB.Alle.push_back(Sekunden(T));
        } else if (T.is_date) {
            T.is_date = 0;
            T.hour = Start.hour;
            T.minute = Start.minute;
            T.second = Start.second;
            T.zone = Start.zone;
            AB.Alle.push_back(Sekunden(T));
        } else if (AB.ZoneS || !HatZone(T)) {
            AB.Alle.push_back(Sekunden(T));
        } else {
            // A zone against a floating DTSTART: the local wall clock of that instant.
            const QDateTime Z = QDateTime::fromSecsSinceEpoch(Sekunden(T));
            AB.Alle.push_back(QDateTime(Z.date(), Z.time(), Qt::UTC).toSecsSinceEpoch());
        }
        if (Laenge >= 0)
            AB.EigeneDauer[AB.Alle.back()] = Laenge;
        if (AB.Alle.size() > size_t(ICalMaxVorkommen))
            return Fehler(P, QStringLiteral("Der Termin \"%1\" hat mehr als %2 Termine.")
                                 .arg(AB.Titel)
                                 .arg(ICalMaxVorkommen));
    }
    return true;
}

bool TLeser::ExDatesLesen(TEreignis &AE, const TBeginne &AB) {
    if (AE.UeberschreibtS)
        return true;
    for (icalproperty *P : Alle(FEv, ICAL_EXDATE_PROPERTY)) {
        icaltimetype T = icalproperty_get_exdate(P);
        if (!ZeitMitZone(P, T))
            return false;
        if (icaltime_is_null_time(T) || !icaltime_is_valid_time(T))
            return Fehler(P, QStringLiteral("Ein EXDATE des Termins \"%1\" kann nicht "
                                            "gelesen werden.")
                                 .arg(AB.Titel));
        if (!JahrImBereich(T))
            continue;
        if (AB.Start.is_date || T.is_date)
            AE.Ausnahmen().Tage.insert(Ortszeit(T).Tag); // every instance on that day
        else
            AE.Ausnahmen().Zeiten.insert(Ortszeit(Sekunden(T), HatZone(T)));
    }
    return true;
}

// The spans, in local time.
bool TLeser::SpannenBilden(TEreignis &AE, TBeginne &AB) {
    const icaltimetype &Start = AB.Start;
    auto Spanne = [&](qint64 S) {
        TSpanne Sp;
        Sp.Beginn = Ortszeit(S, AB.ZoneS);
        const auto Eigen = AB.EigeneDauer.find(S);
        const qint64 D = Eigen != AB.EigeneDauer.end() ? Eigen->second : AB.Dauer;
        if (Start.is_date) {
            Sp.Beginn.Minute = 0;
            Sp.Bis =
                Sp.Beginn.Tag +
                (Eigen != AB.EigeneDauer.end() ? int(std::max<qint64>(D / 86400 - 1, 0)) : AB.Tage);
        } else {
            Sp.Bis =
                D > 0 ? std::max(Sp.Beginn.Tag, Ortszeit(S + D - 1, AB.ZoneS).Tag) : Sp.Beginn.Tag;
        }
        Sp.AktivS = !AE.AbgesagtS;
        return Sp;
    };
    std::vector<qint64> &Beginne = AB.Alle;
    std::sort(Beginne.begin(), Beginne.end());
    Beginne.erase(std::unique(Beginne.begin(), Beginne.end()), Beginne.end());
    AE.Spannen.reserve(qsizetype(Beginne.size()));
    icalproperty *StartProp = icalcomponent_get_first_property(FEv, ICAL_DTSTART_PROPERTY);
    for (qint64 S : Beginne) {
        const TSpanne Sp = Spanne(S);
        if (Sp.Beginn.Tag < GanzerTag(KalMinDatum))
            return Fehler(StartProp,
                          QStringLiteral("Der Termin \"%1\" beginnt vor 1900.").arg(AB.Titel));
        if (Sp.Beginn.Tag > GanzerTag(KalMaxDatum)) {
            // Instances after the calendar's end are left out; an event that begins there in
            // local time (a start late on 31.12.2100 in another zone) is refused as one that
            // begins before 1900 is, not dropped without a word.
            if (S == Beginne.front())
                return Fehler(StartProp,
                              QStringLiteral("Der Termin \"%1\" beginnt nach 2100.").arg(AB.Titel));
            break;
        }
        if (AE.Ausgenommen(Sp.Beginn))
            continue;
        AE.Spannen.append(Sp);
        FTagesEintraege += qint64(std::min(Sp.Bis, GanzerTag(KalMaxDatum)) - Sp.Beginn.Tag) + 1;
    }
    std::vector<qint64> &RegelBeginne = AB.Regel;
    std::sort(RegelBeginne.begin(), RegelBeginne.end());
    RegelBeginne.erase(std::unique(RegelBeginne.begin(), RegelBeginne.end()), RegelBeginne.end());
    AE.RegelSpannen.reserve(qsizetype(RegelBeginne.size()));
    for (qint64 S : RegelBeginne) {
        const TSpanne Sp = Spanne(S);
        if (Sp.Beginn.Tag > GanzerTag(KalMaxDatum))
            break;
        AE.RegelSpannen.append(Sp);
    }
    if (FTagesEintraege > ICalMaxTagesEintraege)
        return Fehler(FZeile, QStringLiteral("Die Datei ergibt mehr als %1 Tageseinträge.")
                                  .arg(ICalMaxTagesEintraege));
    return true;
}

bool TLeser::EreignisLesen(TEreignis &AE) {
    AE.Zeile = FZeile;
    if (!LibicalFehlerPruefen())
        return false;
    AE.Uid = AusUtf8(icalcomponent_get_uid(FEv));
    TBeginne B;
    TexteLesen(AE, B);
    KategorienLesen(AE);
    StatusLesen(AE);
    SequenzLesen(AE);
    return BeginnLesen(AE, B) && DauerLesen(B) && RecurrenceIdLesen(AE, B) && RegelnLesen(AE, B) &&
           RDatesLesen(AE, B) && ExDatesLesen(AE, B) && SpannenBilden(AE, B);
}

TDatumClass Datensatz(const TSpanne &S, bool AGanzerTagS) {
    TDatumClass R;
    R.Datum.SetzeTag(S.Beginn.Tag);
    R.VonDatum.SetzeTag(S.Beginn.Tag);
    R.BisDatum.SetzeTag(std::min(S.Bis, GanzerTag(KalMaxDatum)));
    R.VonZeit =
        AGanzerTagS ? TDateTime(0) : KodiereZeit(S.Beginn.Minute / 60, S.Beginn.Minute % 60);
    R.GanzerTagS = AGanzerTagS;
    R.AktivTyp = S.AktivS ? avAktiv : avDeaktiv;
    return R;
}

void Ausgeben(TDatumListe &AListe, const TDatumClass &R) {
    TDatumClass T = R;
    for (int Tag = R.VonDatum.Tag(); Tag <= R.BisDatum.Tag(); ++Tag) {
        T.Datum.SetzeTag(Tag);
        AListe.append(T);
    }
}

// Versions of one event (the same UID): the one with the highest SEQUENCE is the event;
// older ones are left out (marked in AVerwendet). Versions of the same SEQUENCE are kept, each as
// it stands.
void AeltereVersionenWeglassen(const TEreignisse &AEreignisse, std::vector<bool> &AVerwendet) {
    QHash<QString, int> Neueste; // UID, and the instance of an override -> SEQUENCE
    const auto Schluessel = [](const TEreignis &E) {
        return E.UeberschreibtS ? E.Uid + u'\n' + QString::number(E.InstanzTag) + u':' +
                                      QString::number(E.Instanz.Minute)
                                : E.Uid;
    };
    for (const TEreignis &E : AEreignisse) {
        if (E.Uid.isEmpty())
            continue;
        auto It = Neueste.find(Schluessel(E));
        if (It == Neueste.end())
            Neueste.insert(Schluessel(E), E.Sequenz);
        else
            *It = std::max(*It, E.Sequenz);
    }
    for (size_t i = 0; i < AEreignisse.size(); ++i)
        if (!AEreignisse[i].Uid.isEmpty() &&
            AEreignisse[i].Sequenz < Neueste.value(Schluessel(AEreignisse[i])))
            AVerwendet[i] = true;
}

// Kalvora's own export writes a series that does not follow its interval as one VEVENT
// per span or per run of spans (a rule with an end), with the UIDs
// "kalvora-ID-DAY[Tzeit][-k]@kalvora": such events of one series (the same texts and kind) are
// that series again, its spans as they are (a one-time series, no end date). Returns the
// UIDs of the events joined into another, with the event they joined.
QHash<QString, size_t> EigeneSpannenVereinen(TEreignisse &AEreignisse,
                                             std::vector<bool> &AVerwendet) {
    QHash<QString, size_t> Vereinte;
    static const QRegularExpression EigeneUid(
        QStringLiteral("^kalvora-(\\d+)-\\d{8}(T\\d{4})?(-\\d+)?@kalvora$"));
    QHash<QString, size_t> Erste;
    std::set<size_t> Vereint;
    for (size_t i = 0; i < AEreignisse.size(); ++i) {
        TEreignis &E = AEreignisse[i];
        if (AVerwendet[i] || E.UeberschreibtS || !(E.OhneRegelS || (E.RegelS && E.GrenzeS)) ||
            !E.Uid.startsWith(QLatin1String("kalvora-")))
            continue;
        const QRegularExpressionMatch M = EigeneUid.match(E.Uid);
        if (!M.hasMatch())
            continue;
        const QString Id = M.captured(1);
        const auto It = Erste.constFind(Id);
        if (It == Erste.cend()) {
            Erste.insert(Id, i);
            continue;
        }
        TEreignis &Z = AEreignisse[*It];
        if (Z.Kurztext != E.Kurztext || Z.Langtext != E.Langtext || Z.TagTyp != E.TagTyp ||
            Z.GanzerTagS != E.GanzerTagS)
            continue;
        if (!Z.OhneRegelS) {
            // The first of them a run: its spans stand for themselves now.
            Z.RegelS = false;
            Z.OhneRegelS = true;
            Z.GrenzeS = false;
            Z.Intervall = atEinmalig;
            Z.RegelSpannen.clear();
        }
        Z.Spannen.append(E.Spannen);
        AVerwendet[i] = true;
        Vereint.insert(*It);
        if (!Vereinte.contains(E.Uid))
            Vereinte.insert(E.Uid, *It);
    }
    // In the order of their starts, as the spans of one event are read.
    for (const size_t i : Vereint)
        std::stable_sort(AEreignisse[i].Spannen.begin(), AEreignisse[i].Spannen.end(),
                         [](const TSpanne &A, const TSpanne &B) { return A.Beginn < B.Beginn; });
    return Vereinte;
}

// Overrides of single instances: a cancelled one deactivates the instance, a changed
// one takes its place as an event of its own. An override of an event joined into another
// (AVereinte: another program changed one occurrence of a run) applies to that one.
void InstanzenAnwenden(TEreignisse &AEreignisse, std::vector<bool> &AVerwendet,
                       const QHash<QString, size_t> &AVereinte) {
    QHash<QString, size_t> Haupt;
    for (size_t i = 0; i < AEreignisse.size(); ++i)
        if (!AVerwendet[i] && !AEreignisse[i].UeberschreibtS && !AEreignisse[i].Uid.isEmpty())
            if (!Haupt.contains(AEreignisse[i].Uid)) // the first is the event
                Haupt.insert(AEreignisse[i].Uid, i);
    for (auto It = AVereinte.cbegin(); It != AVereinte.cend(); ++It)
        if (!Haupt.contains(It.key()))
            Haupt.insert(It.key(), It.value());
    for (size_t i = 0; i < AEreignisse.size(); ++i) {
        TEreignis &U = AEreignisse[i];
        if (!U.UeberschreibtS || AVerwendet[i])
            continue;
        const auto H = Haupt.find(U.Uid);
        if (H == Haupt.end())
            continue; // stands alone
        TEreignis &E = AEreignisse[*H];
        // The instance is found by its day where the series is whole-day or the
        // RECURRENCE-ID a date (a date-time on a whole-day series names its day), else by its
        // start.
        const bool NurTagS = E.GanzerTagS || U.InstanzDatumS;
        const auto Trifft = [&U, NurTagS](const TSpanne &S) {
            return NurTagS ? S.Beginn.Tag == U.InstanzTag : S.Beginn == U.Instanz;
        };
        // An event of single dates (no rule) whose instance is changed only in its time,
        // length or state keeps it as a span of its own length (so a series of spans of
        // different lengths is one event with one UID).
        if (E.OhneRegelS && U.Kurztext == E.Kurztext && U.Langtext == E.Langtext &&
            U.TagTyp == E.TagTyp && U.GanzerTagS == E.GanzerTagS) {
            E.Spannen.removeIf(Trifft);
            E.Spannen.append(U.Spannen);
            std::sort(E.Spannen.begin(), E.Spannen.end(),
                      [](const TSpanne &A, const TSpanne &B) { return A.Beginn < B.Beginn; });
            AVerwendet[i] = true;
            continue;
        }
        if (U.AbgesagtS) {
            for (TSpanne &S : E.Spannen)
                if (Trifft(S))
                    S.AktivS = false;
            AVerwendet[i] = true;
        } else {
            E.Spannen.removeIf(Trifft);
            if (NurTagS)
                E.Ausnahmen().Tage.insert(U.InstanzTag);
            else
                E.Ausnahmen().Zeiten.insert(U.Instanz);
        }
    }
}

bool GleicherSatz(const TDatumClass &A, const TDatumClass &B) {
    return A.Datum.Tag() == B.Datum.Tag() && A.VonDatum.Tag() == B.VonDatum.Tag() &&
           A.BisDatum.Tag() == B.BisDatum.Tag() && A.VonZeit.Minute() == B.VonZeit.Minute() &&
           A.AktivTyp == B.AktivTyp && A.GanzerTagS == B.GanzerTagS && A.LoeschenS == B.LoeschenS;
}

// The records of a series of a step of ASchritt days, its regular end kept as a rule as the
// calendar file's reader keeps it: from the first record on which every record is the one
// K before it (those of one step) moved on by that step, the list reads from the rule. Its
// records read exactly as the whole list; a short regular end stays records.
//
// AListe holds the first records of the N of the list; every record after them is the one K
// before it moved on by ASchritt days. False when the rule cannot be told from those
// records alone (the whole list is needed then).
bool MitRegel(const TDatumListe &AListe, qsizetype N, qsizetype K, int ASchritt,
              TSerienDatumListe &AErgebnis) {
    constexpr qsizetype MinRest = 64;
    const bool GanzS = N == AListe.size();
    if (!GanzS && AListe.size() < 2 * K)
        return false;
    qsizetype T = AListe.size(); // the records from T on are each the one K before moved on
    while (T > K &&
           GleicherSatz(AListe[T - 1], TDatumMuster::Verschoben(AListe[T - 1 - K], ASchritt)))
        --T;
    const qsizetype Von = T - K; // the rule's first record
    // A rule's records are in date order, its period within one step (where spans overlap,
    // the records of an event are one span after the other, not in date order: they stay).
    const auto Frueher = [](const TDatumClass &A, const TDatumClass &B) {
        return A.Datum.Tag() < B.Datum.Tag();
    };
    if (N - Von < MinRest || N - Von < 2 * K ||
        !std::is_sorted(AListe.cbegin() + std::max<qsizetype>(Von - 1, 0), AListe.cbegin() + T,
                        Frueher) ||
        AListe[T - 1].Datum.Tag() - AListe[Von].Datum.Tag() > ASchritt) {
        if (!GanzS)
            return false;
        AErgebnis = TSerienDatumListe(AListe);
        return true;
    }
    auto *M = new TDatumMuster;
    M->Muster = AListe.mid(Von, K);
    M->Schritt = ASchritt;
    M->Anzahl = N - Von;
    M->Abschliessen();
    TSerienDatumListe L(AListe.first(Von));
    L.MusterSetzen(TDatumMusterZeiger(M));
    AErgebnis = std::move(L);
    return true;
}

// The same for the whole list: K is the number of records of its last ASchritt days.
TSerienDatumListe MitRegel(const TDatumListe &AListe, int ASchritt) {
    constexpr qsizetype MinRest = 64;
    const qsizetype N = AListe.size();
    if (ASchritt <= 0 || N < MinRest)
        return TSerienDatumListe(AListe);
    const qint32 Letzter = AListe.last().Datum.Tag();
    qsizetype K = 0;
    while (K < N && AListe[N - 1 - K].Datum.Tag() > Letzter - ASchritt)
        ++K;
    TSerienDatumListe L;
    MitRegel(AListe, N, K, ASchritt, L);
    return L;
}

// What SerieImSchritt could tell of an event's rule.
enum class TImSchritt {
    Offen,    // not a case for it: the expansion tells
    Ungleich, // the rule's instances are not what the interval gives
    Gebaut,   // the series' records are made
};

// A series of a step of days whose spans do not overlap, made without expanding it to the
// calendar's end: the interval test on the spans the step gives from the first, the records
// up to a little after the last span that differs from the step (one left out, deactivated,
// or after the rule's end before its last day), the rest as a rule. The same records and the
// same rule as the expansion in SerieDesEreignisses gives; the rule starts at the same record
// (see MitRegel: every record from the second regular span on is the one of one step before
// moved on, so the first records tell where the regular run starts).
TImSchritt SerieImSchritt(const TEreignis &E, int ARegelEnde, TDatenClass &ASerie) {
    const int Schritt = IntervallTage(E.Intervall);
    if (Schritt <= 0)
        return TImSchritt::Offen;
    const qint32 Max = GanzerTag(KalMaxDatum);
    const TDatumClass Erste = Datensatz(E.RegelSpannen.first(), E.GanzerTagS);
    const qint32 D0 = Erste.VonDatum.Tag();
    const qint32 Laenge = Erste.BisDatum.Tag() - D0 + 1; // days of a span
    if (D0 > Max || Erste.Datum.Tag() != D0 || Laenge < 1 || Laenge > Schritt)
        return TImSchritt::Offen;
    const qint64 Spannen = (qint64(Max) - D0) / Schritt + 1; // as many as the expansion makes
    const auto Spanne = [&](qint64 k) { return TDatumMuster::Verschoben(Erste, k * Schritt); };

    // The interval test, as in SerieDesEreignisses.
    const int LetzterBeginn = E.RegelSpannen.last().Beginn.Tag;
    qsizetype n = 0;
    for (qint64 k = 0; k < Spannen; ++k) {
        const TDatumClass R = Spanne(k);
        if (E.GrenzeS && R.VonDatum.Tag() > LetzterBeginn)
            break;
        if (n >= E.RegelSpannen.size())
            return TImSchritt::Ungleich;
        const TDatumClass Soll = Datensatz(E.RegelSpannen[n], E.GanzerTagS);
        if (Soll.VonDatum.Tag() != R.VonDatum.Tag() ||
            Soll.BisDatum.Tag() != std::min(R.BisDatum.Tag(), Max) ||
            Soll.VonZeit.Minute() != R.VonZeit.Minute())
            return TImSchritt::Ungleich;
        ++n;
    }
    if (n != E.RegelSpannen.size())
        return TImSchritt::Ungleich;

    // The spans that differ from the step: the last of them, J (an upper bound will do).
    const bool Vorgabe = !E.AbgesagtS;
    std::map<TOrtszeit, bool> Anders; // spans whose state is not the event's
    for (const TSpanne &S : E.Spannen) {
        if (S.AktivS != Vorgabe)
            Anders[S.Beginn] = S.AktivS;
        else
            Anders.erase(S.Beginn);
    }
    qint64 J = -1;
    const auto Bis = [&](qint64 ATag) {
        if (ATag >= D0)
            J = std::max(J, (ATag - D0) / Schritt);
    };
    if (E.Aus && !E.Aus->Zeiten.empty())
        Bis(E.Aus->Zeiten.rbegin()->Tag);
    if (E.Aus && !E.Aus->Tage.empty())
        Bis(*E.Aus->Tage.rbegin());
    if (!Anders.empty())
        Bis(Anders.rbegin()->first.Tag);
    if (E.GrenzeS)
        Bis(ARegelEnde);
    // Records up to span J + 2: from then on every record is the one a step before moved on.
    const qint64 Gebaut = std::min(Spannen, J + 3);

    TDatumListe Liste;
    Liste.reserve(qsizetype(Gebaut * Laenge));
    for (qint64 k = 0; k < Gebaut; ++k) {
        TDatumClass R = Spanne(k);
        const TOrtszeit O{R.VonDatum.Tag(), E.GanzerTagS ? 0 : R.VonZeit.Minute()};
        if (E.Ausgenommen(O))
            continue;
        if (E.GrenzeS && R.VonDatum.Tag() > LetzterBeginn && R.VonDatum.Tag() <= ARegelEnde)
            continue;
        const auto A = Anders.find(O);
        R.AktivTyp = (A != Anders.end() ? A->second : Vorgabe) ? avAktiv : avDeaktiv;
        Ausgeben(Liste, R);
    }
    ASerie.AnzeigenTyp = E.Intervall;
    ASerie.Assign(TDatumListe());
    const qint64 Rest = Spannen - Gebaut;
    TSerienDatumListe L;
    if (Rest < 64 ||
        !MitRegel(Liste, Liste.size() + qsizetype(Rest * Laenge), Laenge, Schritt, L)) {
        // The whole list, as the expansion makes it.
        TDatumClass R = Spanne(Gebaut);
        R.AktivTyp = Vorgabe ? avAktiv : avDeaktiv;
        Liste.reserve(Liste.size() + qsizetype(Rest * Laenge));
        for (qint64 k = Gebaut; k < Spannen; ++k, R = TDatumMuster::Verschoben(R, Schritt))
            Ausgeben(Liste, R);
        L = MitRegel(Liste, Schritt);
    }
    ASerie.DatumListe = std::move(L);
    if (E.GrenzeS)
        ASerie.EndeDatum = std::min(ARegelEnde, Max);
    return TImSchritt::Gebaut;
}

// The series of one event: its interval where the rule's instances are exactly what the
// interval gives, else its spans as a one-time series.
TDatenClass SerieDesEreignisses(const TEreignis &E, bool AKurzwegeS) {
    TDatenClass Serie;
    Serie.Kurztext = E.Kurztext;
    Serie.Langtext = E.Langtext;
    Serie.TagTyp = E.TagTyp;
    Serie.EndeDatum = KalMaxDatum;
    int RegelEnde = 0;
    for (const TSpanne &S : E.RegelSpannen)
        RegelEnde = std::max(RegelEnde, S.Bis);

    // The interval, when the rule's instances are exactly what the interval gives.
    bool IntervallS = false;
    const TImSchritt ImSchritt =
        AKurzwegeS && E.RegelS && E.Intervall != atEinmalig && !E.RegelSpannen.isEmpty()
            ? SerieImSchritt(E, RegelEnde, Serie)
            : TImSchritt::Offen;
    IntervallS = ImSchritt == TImSchritt::Gebaut;
    if (ImSchritt == TImSchritt::Offen && E.RegelS && E.Intervall != atEinmalig &&
        !E.RegelSpannen.isEmpty()) {
        TDatenClass Probe;
        Probe.AnzeigenTyp = E.Intervall;
        Probe.Add(Datensatz(E.RegelSpannen.first(), E.GanzerTagS));
        SerieErzeugen(Probe);
        const QList<TSpannenNr> Ideal = SpannenDerListe(Probe.DatumListe);
        const int LetzterBeginn = E.RegelSpannen.last().Beginn.Tag;
        int n = 0;
        bool GleichS = true;
        for (const TSpannenNr &Nr : Ideal) {
            const TDatumClass &R = Probe.DatumListe[Nr.VonNr];
            if (E.GrenzeS && R.VonDatum.Tag() > LetzterBeginn)
                break;
            if (n >= E.RegelSpannen.size()) {
                GleichS = false;
                break;
            }
            const TDatumClass Soll = Datensatz(E.RegelSpannen[n], E.GanzerTagS);
            if (Soll.VonDatum.Tag() != R.VonDatum.Tag() ||
                Soll.BisDatum.Tag() != std::min(R.BisDatum.Tag(), GanzerTag(KalMaxDatum)) ||
                Soll.VonZeit.Minute() != R.VonZeit.Minute()) {
                GleichS = false;
                break;
            }
            ++n;
        }
        if (GleichS && n == E.RegelSpannen.size()) {
            IntervallS = true;
            Serie.AnzeigenTyp = E.Intervall;
            // The series as the entry editor expands it, less what is excluded.
            std::map<TOrtszeit, bool> Aktiv;
            for (const TSpanne &S : E.Spannen)
                Aktiv[S.Beginn] = S.AktivS;
            TDatumListe Liste;
            Liste.reserve(Probe.DatumListe.size());
            for (const TSpannenNr &Nr : Ideal) {
                TDatumClass R = Probe.DatumListe[Nr.VonNr];
                const TOrtszeit O{R.VonDatum.Tag(), E.GanzerTagS ? 0 : R.VonZeit.Minute()};
                if (E.Ausgenommen(O))
                    continue;
                // The calendar shows a series up to its end date, the last day of the
                // rule's last span: where spans overlap, an instance after the rule's last
                // one would begin before that day. It is not part of the event.
                if (E.GrenzeS && R.VonDatum.Tag() > LetzterBeginn && R.VonDatum.Tag() <= RegelEnde)
                    continue;
                const auto A = Aktiv.find(O);
                R.AktivTyp = (A != Aktiv.end() ? A->second : !E.AbgesagtS) ? avAktiv : avDeaktiv;
                Ausgeben(Liste, R);
            }
            // A series of a step of days goes on to the calendar's end: its regular records
            // are kept as a rule, as the calendar file's reader keeps them.
            Serie.Assign(TDatumListe());
            Serie.DatumListe =
                AKurzwegeS ? MitRegel(Liste, IntervallTage(E.Intervall)) : TSerienDatumListe(Liste);
            if (E.GrenzeS)
                Serie.EndeDatum = std::min(RegelEnde, GanzerTag(KalMaxDatum));
        }
    }
    if (!IntervallS) {
        TDatumListe Liste;
        int Ende = 0;
        for (const TSpanne &S : E.Spannen) {
            Ausgeben(Liste, Datensatz(S, E.GanzerTagS));
            Ende = std::max(Ende, S.Bis);
        }
        // Date order as TDatenClass::Sort makes it (by day, then by first day of the span,
        // the later record first among equals), in n log n: overlapping spans interleave.
        std::reverse(Liste.begin(), Liste.end());
        std::stable_sort(
            Liste.begin(), Liste.end(), [](const TDatumClass &A, const TDatumClass &B) {
                return A.Datum.Tag() != B.Datum.Tag() ? A.Datum.Tag() < B.Datum.Tag()
                                                      : A.VonDatum.Tag() < B.VonDatum.Tag();
            });
        Serie.Assign(Liste);
        if (E.GrenzeS)
            Serie.EndeDatum = std::min(std::max(Ende, RegelEnde), GanzerTag(KalMaxDatum));
    }
    return Serie;
}

void TLeser::SerienBilden(TEreignisse &AEreignisse, TICalLesen &AErgebnis) {
    std::vector<bool> Verwendet(AEreignisse.size(), false);
    AeltereVersionenWeglassen(AEreignisse, Verwendet);
    const QHash<QString, size_t> Vereinte = EigeneSpannenVereinen(AEreignisse, Verwendet);
    InstanzenAnwenden(AEreignisse, Verwendet, Vereinte);
    size_t Anzahl = 0;
    for (size_t i = 0; i < AEreignisse.size(); ++i)
        Anzahl += !Verwendet[i] && !AEreignisse[i].Spannen.isEmpty();
    AErgebnis.Serien.reserve(Anzahl);
    // Each event is given up once its series is made (the first stands in front).
    for (size_t i = 0; !AEreignisse.empty(); ++i, AEreignisse.pop_front()) {
        const TEreignis &E = AEreignisse.front();
        if (Verwendet[i] || E.Spannen.isEmpty())
            continue;
        TDatenClass Serie = SerieDesEreignisses(E, FKurzwegeS);
        if (!Serie.DatumListe.isEmpty())
            AErgebnis.Serien.push_back(std::move(Serie));
    }
}

// The whole file as one tree of libical's, every VEVENT of every VCALENDAR read from it (the
// long way, for comparison).
bool TLeser::GanzLesen(const TICalZeilen &P, TEreignisse &AEreignisse) {
    TKomponente Wurzel(icalparser_parse_string(P.Text.constData()));
    if (!Wurzel)
        return Fehler(0, QStringLiteral("Die Datei ist keine iCalendar-Datei."));
    QList<icalcomponent *> Kalender;
    if (icalcomponent_isa(Wurzel.get()) == ICAL_VCALENDAR_COMPONENT)
        Kalender.append(Wurzel.get());
    else
        for (icalcomponent *K =
                 icalcomponent_get_first_component(Wurzel.get(), ICAL_VCALENDAR_COMPONENT);
             K; K = icalcomponent_get_next_component(Wurzel.get(), ICAL_VCALENDAR_COMPONENT))
            Kalender.append(K);
    int Nr = 0;
    for (icalcomponent *K : Kalender) {
        for (icalcomponent *Ev = icalcomponent_get_first_component(K, ICAL_VEVENT_COMPONENT); Ev;
             Ev = icalcomponent_get_next_component(K, ICAL_VEVENT_COMPONENT)) {
            const int Zeile = Nr < P.Ereignisse.size() ? P.Ereignisse[Nr].Zeile : 0;
            if (!EinesLesen(K, Ev, Nr++, Zeile, AEreignisse))
                return false;
        }
    }
    FKal = FEv = nullptr;
    return true;
}

bool TLeser::EinesLesen(icalcomponent *AKal, icalcomponent *AEv, qsizetype ANr, int AZeile,
                        TEreignisse &AEreignisse) {
    FKal = AKal;
    FEv = AEv;
    FNr = ANr;
    FZeile = AZeile;
    TEreignis E;
    if (!EreignisLesen(E))
        return false;
    AEreignisse.push_back(std::move(E));
    return true;
}

// One VEVENT at a time: each is given to libical alone and freed once it is read, so that
// libical never holds the tree of the whole file. Its zones are found in a VCALENDAR of the
// VTIMEZONEs of its own VCALENDAR (wherever in it they stand, as libical finds them in the
// whole tree). The events come in the order of the whole tree's.
bool TLeser::EinzelnLesen(const TICalZeilen &P, TEreignisse &AEreignisse) {
    std::vector<TKomponente> Zonen(size_t(P.Kalender.size())); // made when first needed
    for (qsizetype Nr = 0; Nr < P.Ereignisse.size(); ++Nr) {
        const TICalEreignisZeilen &Z = P.Ereignisse[Nr];
        const TICalKalenderZeilen &Kal = P.Kalender[Z.Kalender];
        TKomponente &K = Zonen[size_t(Z.Kalender)];
        if (!K && !Kal.Zonen.isEmpty()) {
            QByteArray T = "BEGIN:VCALENDAR\r\n";
            for (const TICalKalenderZeilen::TZone &Zone : Kal.Zonen)
                T += ICalKomponentenText(P, Zone.Pos, Zone.Zeile);
            T += "END:VCALENDAR\r\n";
            K.reset(icalparser_parse_string(T.constData()));
            if (!K)
                return Fehler(0, QStringLiteral("Die Datei ist keine iCalendar-Datei."));
        }
        // The properties nobody reads are not given to libical: a fault in one of them
        // changes nothing either way.
        const QByteArray Ereignis = ICalKomponentenText(P, Z.Pos, Z.Zeile, GelesenerName);
        TKomponente Ev(icalparser_parse_string(Ereignis.constData()));
        if (!Ev || icalcomponent_isa(Ev.get()) != ICAL_VEVENT_COMPONENT)
            continue;
        if (!EinesLesen(K.get(), Ev.get(), Nr, Z.Zeile, AEreignisse))
            return false;
    }
    FKal = FEv = nullptr;
    return true;
}

TICalLesen TLeser::Lesen(QByteArray AText) {
    LibicalVorbereiten();
    TICalLesen Ergebnis;
    // One VEVENT at a time takes its lines from the file's text; the whole tree needs them
    // all.
    TICalZeilen P = ICalZeilenPruefen(AText, !FKurzwegeS);
    if (!P.Fehler.isEmpty()) {
        Fehler(P.FehlerZeile, P.Fehler);
        Ergebnis.Fehler = FFehler;
        return Ergebnis;
    }
    Ergebnis.Windows1252S = P.Windows1252S;
    FZeilen = &P;
    TEreignisse Ereignisse;
    // The events hold all that is read: libical's components are freed before the series
    // are made.
    if (!(FKurzwegeS ? EinzelnLesen(P, Ereignisse) : GanzLesen(P, Ereignisse))) {
        Ergebnis.Fehler = FFehler;
        return Ergebnis;
    }
    if (Ereignisse.empty()) {
        Fehler(0, QStringLiteral("Die Datei enthält keinen Termin (VEVENT)."));
        Ergebnis.Fehler = FFehler;
        return Ergebnis;
    }
    FZeilen = nullptr;
    P = TICalZeilen();
    AText = QByteArray();
    SerienBilden(Ereignisse, Ergebnis);
    return Ergebnis;
}
} // namespace

TICalLesen ICalAusText(const QByteArray &AText, const QString &AName) {
    return ICalAusText(AText, AName, true);
}

namespace {

TICalLesen AusText(QByteArray AText, const QString &AName, bool AKurzwegeS) {
    TLeser Leser(AName, AKurzwegeS);
    if (AText.size() > ICalMaxDateiGroesse) {
        TICalLesen E;
        Leser.Fehler(0, QStringLiteral("Die Datei ist zu groß (höchstens %1 MB).")
                            .arg(ICalMaxDateiGroesse / (1024 * 1024)));
        E.Fehler = Leser.Fehlertext();
        return E;
    }
    TICalLesen E = Leser.Lesen(std::move(AText));
    E.Ersetzt = SerienFuerDatei(E.Serien);
    return E;
}

} // namespace

TICalLesen ICalAusText(const QByteArray &AText, const QString &AName, bool AKurzwegeS) {
    return AusText(AText, AName, AKurzwegeS);
}

TICalLesen ICalLesen(const QString &AFilename) {
    TICalLesen E;
    QFile Datei(AFilename);
    if (!Datei.open(QIODevice::ReadOnly)) {
        E.Fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).")
                       .arg(AFilename, Datei.errorString());
        return E;
    }
    if (Datei.size() > ICalMaxDateiGroesse) {
        E.Fehler = QStringLiteral("Die Datei \"%1\" kann nicht importiert werden: Die Datei ist "
                                  "zu groß (%2 MB, höchstens %3 MB).")
                       .arg(AFilename)
                       .arg(Datei.size() / (1024 * 1024))
                       .arg(ICalMaxDateiGroesse / (1024 * 1024));
        return E;
    }
    QByteArray Inhalt = Datei.readAll();
    if (Datei.error() != QFileDevice::NoError) {
        E.Fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).")
                       .arg(AFilename, Datei.errorString());
        return E;
    }
    Datei.close();
    // The bytes are given to the reader, which frees them once its events are read.
    return AusText(std::move(Inhalt), AFilename, true);
}

QString ICalKodierungHinweis(const TICalLesen &AGelesen) {
    return AGelesen.Windows1252S
               ? QStringLiteral("Die Datei ist nicht in UTF-8 geschrieben; sie wurde als "
                                "Windows-1252 gelesen.")
               : QString();
}
