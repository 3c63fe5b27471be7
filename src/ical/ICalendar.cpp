// iCalendar import and export on libical.

#include "ICalendar.h"
#include "ICalText.h"

#include "data/DatumZeit.h"
#include "data/TDaten.h"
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

extern "C" {
#include <libical/ical.h>
}

namespace {

// ---- libical around the edges

void LibicalVorbereiten() {
    // libical's default stops the program on a malformed value; here every such value is
    // reported as an error of the file.
    static const bool Fertig = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)Fertig;
}

struct TKomponenteFrei {
    void operator()(icalcomponent *K) const { icalcomponent_free(K); }
};
using TKomponente = std::unique_ptr<icalcomponent, TKomponenteFrei>;

struct TIteratorFrei {
    void operator()(icalrecur_iterator *I) const { icalrecur_iterator_free(I); }
};

QString AusUtf8(const char *S) {
    return S ? QString::fromUtf8(S) : QString();
}

// A short, escaped excerpt of outside text for a message.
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

// ---- the lines of the file, checked before libical reads it

struct TZeilenPruefung {
    QString Fehler;        // German, without the file name
    int FehlerZeile = 0;   // 0: no line
    QList<int> Ereignisse; // the line of each VEVENT's BEGIN, in file order
};

bool NameZeichen(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-';
}

TZeilenPruefung ZeilenPruefen(QByteArrayView AText) {
    TZeilenPruefung P;
    auto Fehler = [&P](int AZeile, const QString &AText) {
        P.Fehler = AText;
        P.FehlerZeile = AZeile;
        return P;
    };
    QStringDecoder Utf8(QStringDecoder::Utf8);
    struct TOffen {
        QByteArray Name;
        int Zeile;
    };
    QList<TOffen> Stapel;
    bool AngefangenS = false;
    bool EndeS = false;
    int Nr = 0;
    qsizetype Pos = 0;
    if (AText.startsWith("\xEF\xBB\xBF"))
        Pos = 3;
    // One logical line: a line and the folded lines (starting with a blank) after it.
    QByteArray Logisch;
    int LogischZeile = 0;
    auto Pruefe = [&](const QByteArray &L, int Z) -> bool {
        if (L.isEmpty())
            return true;
        if (L.contains('\0'))
            return Fehler(Z, QStringLiteral("Die Zeile enthält ein Nullzeichen.")), false;
        const QString Geprueft = Utf8.decode(L);
        (void)Geprueft;
        if (Utf8.hasError())
            return Fehler(Z, QStringLiteral("Die Zeile ist nicht in UTF-8 geschrieben.")), false;
        if (!AngefangenS && !L.trimmed().toUpper().startsWith("BEGIN:VCALENDAR"))
            return Fehler(Z, QStringLiteral("Die Datei ist keine iCalendar-Datei (sie "
                                            "beginnt nicht mit BEGIN:VCALENDAR).")),
                   false;
        qsizetype i = 0;
        while (i < L.size() && NameZeichen(L[i]))
            ++i;
        if (i == 0 || i == L.size() || (L[i] != ':' && L[i] != ';') || !L.contains(':'))
            return Fehler(Z, QStringLiteral("Die Zeile ist keine gültige iCalendar-Zeile: "
                                            "\"%1\".")
                                 .arg(Auszug(L))),
                   false;
        const QByteArray Name = L.left(i).toUpper();
        const QByteArray Wert = L.mid(L.indexOf(':') + 1).trimmed().toUpper();
        if (!AngefangenS) {
            if (Name != "BEGIN" || Wert != "VCALENDAR")
                return Fehler(Z, QStringLiteral("Die Datei ist keine iCalendar-Datei (sie "
                                                "beginnt nicht mit BEGIN:VCALENDAR).")),
                       false;
            AngefangenS = true;
        }
        if (EndeS && Name == "BEGIN" && Wert == "VCALENDAR")
            EndeS = false;
        else if (EndeS)
            return Fehler(Z,
                          QStringLiteral("Nach END:VCALENDAR folgt noch \"%1\".").arg(Auszug(L))),
                   false;
        if (Name == "BEGIN") {
            if (Wert == "VEVENT" && Stapel.size() == 1 && Stapel.last().Name == "VCALENDAR")
                P.Ereignisse.append(Z);
            if (Stapel.size() >= 32)
                return Fehler(Z, QStringLiteral("Die Bausteine sind zu tief verschachtelt.")),
                       false;
            Stapel.append({Wert, Z});
        } else if (Name == "END") {
            if (Stapel.isEmpty() || Stapel.last().Name != Wert)
                return Fehler(Z, Stapel.isEmpty()
                                     ? QStringLiteral("END:%1 ohne BEGIN.").arg(Auszug(Wert))
                                     : QStringLiteral("END:%1 passt nicht zu BEGIN:%2 in Zeile %3.")
                                           .arg(Auszug(Wert), Auszug(Stapel.last().Name))
                                           .arg(Stapel.last().Zeile)),
                       false;
            Stapel.removeLast();
            if (Stapel.isEmpty())
                EndeS = true;
        }
        return true;
    };
    while (Pos <= AText.size()) {
        qsizetype Ende = AText.indexOf('\n', Pos);
        if (Ende < 0)
            Ende = AText.size();
        QByteArrayView Zeile = AText.sliced(Pos, Ende - Pos);
        if (Zeile.endsWith('\r'))
            Zeile.chop(1);
        ++Nr;
        if (!Zeile.isEmpty() && (Zeile[0] == ' ' || Zeile[0] == '\t')) {
            if (LogischZeile == 0)
                return Fehler(Nr, QStringLiteral("Die Datei ist keine iCalendar-Datei (sie "
                                                 "beginnt mit einer Fortsetzungszeile).")),
                       P;
            Logisch += Zeile.sliced(1);
        } else {
            if (!Pruefe(Logisch, LogischZeile))
                return P;
            Logisch = Zeile.toByteArray();
            LogischZeile = Nr;
        }
        Pos = Ende + 1;
    }
    if (!Pruefe(Logisch, LogischZeile))
        return P;
    if (!AngefangenS)
        return Fehler(0, QStringLiteral("Die Datei ist leer.")), P;
    if (!Stapel.isEmpty())
        return Fehler(Stapel.last().Zeile,
                      QStringLiteral("BEGIN:%1 wird nicht mehr beendet (die Datei ist "
                                     "unvollständig).")
                          .arg(Auszug(Stapel.last().Name))),
               P;
    return P;
}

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

// What the reading of one VEVENT gives.
struct TEreignis {
    int Zeile = 0;
    QString Uid;
    bool AbgesagtS = false;
    bool GanzerTagS = false;
    QString Kurztext, Langtext;
    TTagTyp TagTyp = ttTermin;
    // Spans of the event after EXDATE, in date order.
    QList<TSpanne> Spannen;
    // The spans of its one rule alone, before EXDATE (for the interval test).
    QList<TSpanne> RegelSpannen;
    bool RegelS = false;                 // exactly one RRULE and no RDATE
    bool OhneRegelS = true;              // no RRULE (DTSTART and RDATE only)
    bool GrenzeS = false;                // the rule ends (COUNT or UNTIL)
    TAnzeigenTyp Intervall = atEinmalig; // what the rule would be as an interval
    std::set<TOrtszeit> Ausgenommen;     // EXDATE, and instances moved by an override
    std::set<int> AusgenommeneTage;      // EXDATE as a date
    // Override of one instance (RECURRENCE-ID).
    bool UeberschreibtS = false;
    TOrtszeit Instanz;
};

class TLeser {
public:
    TLeser(const QString &AName) : FName(AName) {}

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

    TICalLesen Lesen(const QByteArray &AText);
    const QString &Fehlertext() const { return FFehler; }

private:
    bool EreignisLesen(icalcomponent *AKal, icalcomponent *AEv, int AZeile, TEreignis &AE);
    icaltimetype ZeitMitZone(icalcomponent *AKal, icalproperty *AProp, icaltimetype T);
    void SerienBilden(std::vector<TEreignis> &AEreignisse, TICalLesen &AErgebnis);

    QString FName;
    QString FFehler;
    qint64 FTagesEintraege = 0;
};

// libical leaves the zone of RDATE, EXDATE and RECURRENCE-ID values unresolved; they get the
// zone their TZID names (the file's VTIMEZONE, else the system's zone database).
icaltimetype TLeser::ZeitMitZone(icalcomponent *AKal, icalproperty *AProp, icaltimetype T) {
    if (T.is_date || icaltime_is_utc(T))
        return T;
    icalparameter *Par = icalproperty_get_first_parameter(AProp, ICAL_TZID_PARAMETER);
    const char *Tzid = Par ? icalparameter_get_tzid(Par) : nullptr;
    if (!Tzid)
        return T;
    icaltimezone *Zone = AKal ? icalcomponent_get_timezone(AKal, Tzid) : nullptr;
    if (!Zone)
        Zone = icaltimezone_get_builtin_timezone(Tzid);
    T.zone = Zone;
    return T;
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

bool TLeser::EreignisLesen(icalcomponent *AKal, icalcomponent *AEv, int AZeile, TEreignis &AE) {
    AE.Zeile = AZeile;
    // What libical could not read.
    for (icalproperty *P = icalcomponent_get_first_property(AEv, ICAL_XLICERROR_PROPERTY); P;
         P = icalcomponent_get_next_property(AEv, ICAL_XLICERROR_PROPERTY))
        return Fehler(AZeile, QStringLiteral("Im Termin steht ein Wert, der nicht gelesen werden "
                                             "kann (%1).")
                                  .arg(Auszug(QByteArrayView(icalproperty_get_xlicerror(P)))));

    AE.Uid = AusUtf8(icalcomponent_get_uid(AEv));
    // Backspace, form feed and a carriage return of its own are not kept: the export leaves
    // them out (as libical writes texts), so a text read back is the one kept.
    const auto OhneSteuerzeichen = [](QString AText) {
        AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        AText.removeIf([](QChar C) { return C == u'\b' || C == u'\f' || C == u'\r'; });
        return AText;
    };
    QString Titel = OhneSteuerzeichen(AusUtf8(icalcomponent_get_summary(AEv))).simplified();
    QString Beschreibung = OhneSteuerzeichen(AusUtf8(icalcomponent_get_description(AEv)));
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
    AE.Kurztext = Titel.left(Schnitt).trimmed();
    const QString Rest = Titel.mid(Schnitt).trimmed();
    AE.Langtext = Rest.isEmpty()           ? Beschreibung
                  : Beschreibung.isEmpty() ? Rest
                                           : Rest + QStringLiteral("\r\n") + Beschreibung;

    for (icalproperty *P = icalcomponent_get_first_property(AEv, ICAL_CATEGORIES_PROPERTY); P;
         P = icalcomponent_get_next_property(AEv, ICAL_CATEGORIES_PROPERTY)) {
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
    if (icalproperty *P = icalcomponent_get_first_property(AEv, ICAL_STATUS_PROPERTY))
        AE.AbgesagtS = icalproperty_get_status(P) == ICAL_STATUS_CANCELLED;

    icalproperty *StartProp = icalcomponent_get_first_property(AEv, ICAL_DTSTART_PROPERTY);
    if (!StartProp)
        return Fehler(AZeile,
                      QStringLiteral("Der Termin \"%1\" hat keinen Beginn (DTSTART).").arg(Titel));
    const icaltimetype Start = icalcomponent_get_dtstart(AEv);
    if (icaltime_is_null_time(Start) || !icaltime_is_valid_time(Start))
        return Fehler(AZeile, QStringLiteral("Der Beginn des Termins \"%1\" kann nicht gelesen "
                                             "werden.")
                                  .arg(Titel));
    if (!JahrImBereich(Start))
        return Fehler(AZeile, QStringLiteral("Der Termin \"%1\" beginnt am %2, außerhalb der "
                                             "Jahre 1900 bis 2100.")
                                  .arg(Titel, ZeitText(Start)));
    if (!Start.is_date && !Start.zone &&
        icalproperty_get_first_parameter(StartProp, ICAL_TZID_PARAMETER))
        return Fehler(
            AZeile, QStringLiteral("Die Zeitzone \"%1\" des Termins \"%2\" ist "
                                   "unbekannt.")
                        .arg(AusUtf8(icalparameter_get_tzid(
                                 icalproperty_get_first_parameter(StartProp, ICAL_TZID_PARAMETER))),
                             Titel));
    AE.GanzerTagS = Start.is_date;

    // The length: whole days for a date, seconds for a time.
    qint64 Dauer = 0;
    int Tage = 0;
    icalproperty *EndeProp = icalcomponent_get_first_property(AEv, ICAL_DTEND_PROPERTY);
    icalproperty *DauerProp = icalcomponent_get_first_property(AEv, ICAL_DURATION_PROPERTY);
    if (EndeProp) {
        const icaltimetype Ende = icalcomponent_get_dtend(AEv);
        if (icaltime_is_null_time(Ende) || !icaltime_is_valid_time(Ende) || Ende.year < 1900 ||
            (Start.is_date != Ende.is_date))
            return Fehler(AZeile, QStringLiteral("Das Ende (DTEND) des Termins \"%1\" kann "
                                                 "nicht gelesen werden oder liegt außerhalb der "
                                                 "Jahre 1900 bis 2100.")
                                      .arg(Titel));
        Dauer = Sekunden(Ende) - Sekunden(Start);
    } else if (DauerProp) {
        const icaldurationtype D = icalproperty_get_duration(DauerProp);
        if (icaldurationtype_is_bad_duration(D) || D.is_neg)
            return Fehler(AZeile, QStringLiteral("Die Dauer des Termins \"%1\" kann nicht "
                                                 "gelesen werden.")
                                      .arg(Titel));
        Dauer = qint64(icaldurationtype_as_int(D));
    } else if (Start.is_date) {
        Dauer = 86400;
    }
    if (Dauer < 0)
        Dauer = 0;
    if (Dauer > qint64(86400) * ICalMaxSpannenTage)
        return Fehler(AZeile, QStringLiteral("Der Termin \"%1\" dauert länger als %2 Tage.")
                                  .arg(Titel)
                                  .arg(ICalMaxSpannenTage));
    if (Start.is_date)
        Tage = int(std::max<qint64>(Dauer / 86400 - 1, 0));

    if (icalproperty *P = icalcomponent_get_first_property(AEv, ICAL_RECURRENCEID_PROPERTY)) {
        const icaltimetype R = ZeitMitZone(AKal, P, icalproperty_get_recurrenceid(P));
        if (icaltime_is_null_time(R) || !icaltime_is_valid_time(R) || !JahrImBereich(R))
            return Fehler(AZeile, QStringLiteral("Die RECURRENCE-ID des Termins \"%1\" kann "
                                                 "nicht gelesen werden.")
                                      .arg(Titel));
        AE.UeberschreibtS = true;
        AE.Instanz = Ortszeit(R);
    }

    // The starts: DTSTART, the rule's instances, RDATE.
    const bool ZoneS = HatZone(Start);
    std::vector<qint64> Beginne{Sekunden(Start)};
    std::vector<qint64> RegelBeginne;
    int Regeln = 0;
    const qint64 Grenze = qint64(icaltime_as_timet(icaltime_from_day_of_year(1, 2101))) + 86400;
    for (icalproperty *P = icalcomponent_get_first_property(AEv, ICAL_RRULE_PROPERTY);
         P && !AE.UeberschreibtS; P = icalcomponent_get_next_property(AEv, ICAL_RRULE_PROPERTY)) {
        ++Regeln;
        icalrecurrencetype R = icalproperty_get_rrule(P);
        if (R.freq == ICAL_NO_RECURRENCE)
            return Fehler(AZeile, QStringLiteral("Die Wiederholungsregel des Termins \"%1\" kann "
                                                 "nicht gelesen werden.")
                                      .arg(Titel));
        if (R.count > 0 || !icaltime_is_null_time(R.until))
            AE.GrenzeS = true;
        AE.Intervall = IntervallDerRegel(R);
        std::unique_ptr<icalrecur_iterator, TIteratorFrei> It(icalrecur_iterator_new(R, Start));
        if (!It)
            return Fehler(AZeile, QStringLiteral("Die Wiederholungsregel des Termins \"%1\" kann "
                                                 "nicht gelesen werden.")
                                      .arg(Titel));
        if (RegelBeginne.empty())
            RegelBeginne.push_back(Sekunden(Start));
        for (icaltimetype T = icalrecur_iterator_next(It.get()); !icaltime_is_null_time(T);
             T = icalrecur_iterator_next(It.get())) {
            if (T.year > 2101)
                break;
            T.zone = Start.zone;
            T.is_date = Start.is_date;
            const qint64 S = Sekunden(T);
            if (S > Grenze)
                break;
            if (Beginne.size() > size_t(ICalMaxVorkommen))
                return Fehler(AZeile, QStringLiteral("Die Wiederholungsregel des Termins \"%1\" "
                                                     "ergibt mehr als %2 Termine.")
                                          .arg(Titel)
                                          .arg(ICalMaxVorkommen));
            Beginne.push_back(S);
            RegelBeginne.push_back(S);
        }
    }
    int RDates = 0;
    // An RDATE given as a period has a length of its own (seconds; the days of a whole-day
    // event), keyed by its start as it stands in Beginne.
    std::map<qint64, qint64> EigeneDauer;
    for (icalproperty *P = icalcomponent_get_first_property(AEv, ICAL_RDATE_PROPERTY);
         P && !AE.UeberschreibtS; P = icalcomponent_get_next_property(AEv, ICAL_RDATE_PROPERTY)) {
        ++RDates;
        const icaldatetimeperiodtype D = icalproperty_get_rdate(P);
        icaltimetype T = icaltime_is_null_time(D.time) ? D.period.start : D.time;
        T = ZeitMitZone(AKal, P, T);
        if (icaltime_is_null_time(T) || !icaltime_is_valid_time(T) || !JahrImBereich(T))
            return Fehler(AZeile, QStringLiteral("Ein RDATE des Termins \"%1\" kann nicht "
                                                 "gelesen werden oder liegt außerhalb der Jahre "
                                                 "1900 bis 2100.")
                                      .arg(Titel));
        // A period's length: from its start to its end (or its duration).
        qint64 Laenge = -1;
        if (icaltime_is_null_time(D.time)) {
            if (!icaltime_is_null_time(D.period.end))
                Laenge = Sekunden(ZeitMitZone(AKal, P, D.period.end)) - Sekunden(T);
            else if (!icaldurationtype_is_bad_duration(D.period.duration) &&
                     !D.period.duration.is_neg)
                Laenge = qint64(icaldurationtype_as_int(D.period.duration));
            if (Laenge < 0 || Laenge > qint64(86400) * ICalMaxSpannenTage)
                return Fehler(AZeile, QStringLiteral("Ein RDATE des Termins \"%1\" hat eine "
                                                     "ungültige Dauer.")
                                          .arg(Titel));
        }
        if (Start.is_date) {
            T.is_date = 1;
            Beginne.push_back(Sekunden(T));
        } else if (T.is_date) {
            T.is_date = 0;
            T.hour = Start.hour;
            T.minute = Start.minute;
            T.second = Start.second;
            T.zone = Start.zone;
            Beginne.push_back(Sekunden(T));
        } else if (ZoneS || !HatZone(T)) {
            Beginne.push_back(Sekunden(T));
        } else {
            // A zone against a floating DTSTART: the local wall clock of that instant.
            const QDateTime D = QDateTime::fromSecsSinceEpoch(Sekunden(T));
            Beginne.push_back(QDateTime(D.date(), D.time(), Qt::UTC).toSecsSinceEpoch());
        }
        if (Laenge >= 0)
            EigeneDauer[Beginne.back()] = Laenge;
        if (Beginne.size() > size_t(ICalMaxVorkommen))
            return Fehler(AZeile, QStringLiteral("Der Termin \"%1\" hat mehr als %2 Termine.")
                                      .arg(Titel)
                                      .arg(ICalMaxVorkommen));
    }
    AE.RegelS = Regeln == 1 && RDates == 0;
    AE.OhneRegelS = Regeln == 0;

    for (icalproperty *P = icalcomponent_get_first_property(AEv, ICAL_EXDATE_PROPERTY);
         P && !AE.UeberschreibtS; P = icalcomponent_get_next_property(AEv, ICAL_EXDATE_PROPERTY)) {
        icaltimetype T = ZeitMitZone(AKal, P, icalproperty_get_exdate(P));
        if (icaltime_is_null_time(T) || !icaltime_is_valid_time(T))
            return Fehler(AZeile, QStringLiteral("Ein EXDATE des Termins \"%1\" kann nicht "
                                                 "gelesen werden.")
                                      .arg(Titel));
        if (!JahrImBereich(T))
            continue;
        if (Start.is_date || T.is_date)
            AE.AusgenommeneTage.insert(Ortszeit(T).Tag); // every instance on that day
        else
            AE.Ausgenommen.insert(Ortszeit(Sekunden(T), HatZone(T)));
    }

    // The spans, in local time.
    auto Spanne = [&](qint64 S) {
        TSpanne Sp;
        Sp.Beginn = Ortszeit(S, ZoneS);
        const auto Eigen = EigeneDauer.find(S);
        const qint64 D = Eigen != EigeneDauer.end() ? Eigen->second : Dauer;
        if (Start.is_date) {
            Sp.Beginn.Minute = 0;
            Sp.Bis = Sp.Beginn.Tag +
                     (Eigen != EigeneDauer.end() ? int(std::max<qint64>(D / 86400 - 1, 0)) : Tage);
        } else {
            Sp.Bis =
                D > 0 ? std::max(Sp.Beginn.Tag, Ortszeit(S + D - 1, ZoneS).Tag) : Sp.Beginn.Tag;
        }
        Sp.AktivS = !AE.AbgesagtS;
        return Sp;
    };
    std::sort(Beginne.begin(), Beginne.end());
    Beginne.erase(std::unique(Beginne.begin(), Beginne.end()), Beginne.end());
    for (qint64 S : Beginne) {
        const TSpanne Sp = Spanne(S);
        if (Sp.Beginn.Tag < GanzerTag(KalMinDatum))
            return Fehler(AZeile, QStringLiteral("Der Termin \"%1\" beginnt vor 1900.").arg(Titel));
        if (Sp.Beginn.Tag > GanzerTag(KalMaxDatum)) {
            // Instances after the calendar's end are left out; an event that begins there in
            // local time (a start late on 31.12.2100 in another zone) is refused as one that
            // begins before 1900 is, not dropped without a word.
            if (S == Beginne.front())
                return Fehler(AZeile,
                              QStringLiteral("Der Termin \"%1\" beginnt nach 2100.").arg(Titel));
            break;
        }
        if (AE.Ausgenommen.count(Sp.Beginn) || AE.AusgenommeneTage.count(Sp.Beginn.Tag))
            continue;
        AE.Spannen.append(Sp);
        FTagesEintraege += qint64(std::min(Sp.Bis, GanzerTag(KalMaxDatum)) - Sp.Beginn.Tag) + 1;
    }
    std::sort(RegelBeginne.begin(), RegelBeginne.end());
    RegelBeginne.erase(std::unique(RegelBeginne.begin(), RegelBeginne.end()), RegelBeginne.end());
    for (qint64 S : RegelBeginne) {
        const TSpanne Sp = Spanne(S);
        if (Sp.Beginn.Tag > GanzerTag(KalMaxDatum))
            break;
        AE.RegelSpannen.append(Sp);
    }
    if (FTagesEintraege > ICalMaxTagesEintraege)
        return Fehler(AZeile, QStringLiteral("Die Datei ergibt mehr als %1 Tageseinträge.")
                                  .arg(ICalMaxTagesEintraege));
    return true;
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

// The spans of a date list: for each span its first record (VonNr), its last (BisNr) and
// how many records it has. The records of a span are its days one after the other; where
// spans overlap, their records interleave in the list (sorted by day), so a record continues
// any span still open that has the same first and last day, time and state and ends on the
// day before. Spans are given in the order of their first records.
struct TSpannenNr {
    int VonNr = 0;
    int BisNr = 0;
    int Anzahl = 1;
};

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

void TLeser::SerienBilden(std::vector<TEreignis> &AEreignisse, TICalLesen &AErgebnis) {
    // Overrides of single instances: a cancelled one deactivates the instance, a changed
    // one takes its place as an event of its own.
    std::map<QString, size_t> Haupt;
    for (size_t i = 0; i < AEreignisse.size(); ++i)
        if (!AEreignisse[i].UeberschreibtS && !AEreignisse[i].Uid.isEmpty())
            Haupt.emplace(AEreignisse[i].Uid, i);
    std::vector<bool> Verwendet(AEreignisse.size(), false);
    for (size_t i = 0; i < AEreignisse.size(); ++i) {
        TEreignis &U = AEreignisse[i];
        if (!U.UeberschreibtS)
            continue;
        const auto H = Haupt.find(U.Uid);
        if (H == Haupt.end())
            continue; // stands alone
        TEreignis &E = AEreignisse[H->second];
        // An event of single dates (no rule) whose instance is changed only in its time,
        // length or state keeps it as a span of its own length (so a series of spans of
        // different lengths is one event with one UID).
        if (E.OhneRegelS && U.Kurztext == E.Kurztext && U.Langtext == E.Langtext &&
            U.TagTyp == E.TagTyp && U.GanzerTagS == E.GanzerTagS) {
            E.Spannen.removeIf([&U](const TSpanne &S) { return S.Beginn == U.Instanz; });
            E.Spannen.append(U.Spannen);
            Verwendet[i] = true;
            continue;
        }
        if (U.AbgesagtS) {
            for (TSpanne &S : E.Spannen)
                if (S.Beginn == U.Instanz)
                    S.AktivS = false;
            Verwendet[i] = true;
        } else {
            E.Spannen.removeIf([&U](const TSpanne &S) { return S.Beginn == U.Instanz; });
            E.Ausgenommen.insert(U.Instanz);
        }
    }

    for (size_t i = 0; i < AEreignisse.size(); ++i) {
        const TEreignis &E = AEreignisse[i];
        if (Verwendet[i] || E.Spannen.isEmpty())
            continue;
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
        if (E.RegelS && E.Intervall != atEinmalig && !E.RegelSpannen.isEmpty()) {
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
                    if (E.Ausgenommen.count(O) || E.AusgenommeneTage.count(O.Tag))
                        continue;
                    // The calendar shows a series up to its end date, the last day of the
                    // rule's last span: where spans overlap, an instance after the rule's last
                    // one would begin before that day. It is not part of the event.
                    if (E.GrenzeS && R.VonDatum.Tag() > LetzterBeginn &&
                        R.VonDatum.Tag() <= RegelEnde)
                        continue;
                    const auto A = Aktiv.find(O);
                    R.AktivTyp =
                        (A != Aktiv.end() ? A->second : !E.AbgesagtS) ? avAktiv : avDeaktiv;
                    Ausgeben(Liste, R);
                }
                Serie.Assign(Liste);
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
        if (!Serie.DatumListe.isEmpty())
            AErgebnis.Serien.push_back(std::move(Serie));
    }
}

TICalLesen TLeser::Lesen(const QByteArray &AText) {
    LibicalVorbereiten();
    TICalLesen Ergebnis;
    const TZeilenPruefung P = ZeilenPruefen(AText);
    if (!P.Fehler.isEmpty()) {
        Fehler(P.FehlerZeile, P.Fehler);
        Ergebnis.Fehler = FFehler;
        return Ergebnis;
    }
    QByteArray Text = AText;
    if (Text.startsWith("\xEF\xBB\xBF"))
        Text.remove(0, 3);
    TKomponente Wurzel(icalparser_parse_string(Text.constData()));
    if (!Wurzel) {
        Fehler(0, QStringLiteral("Die Datei ist keine iCalendar-Datei."));
        Ergebnis.Fehler = FFehler;
        return Ergebnis;
    }
    QList<icalcomponent *> Kalender;
    if (icalcomponent_isa(Wurzel.get()) == ICAL_VCALENDAR_COMPONENT)
        Kalender.append(Wurzel.get());
    else
        for (icalcomponent *K =
                 icalcomponent_get_first_component(Wurzel.get(), ICAL_VCALENDAR_COMPONENT);
             K; K = icalcomponent_get_next_component(Wurzel.get(), ICAL_VCALENDAR_COMPONENT))
            Kalender.append(K);
    std::vector<TEreignis> Ereignisse;
    int Nr = 0;
    for (icalcomponent *K : Kalender) {
        for (icalcomponent *Ev = icalcomponent_get_first_component(K, ICAL_VEVENT_COMPONENT); Ev;
             Ev = icalcomponent_get_next_component(K, ICAL_VEVENT_COMPONENT)) {
            const int Zeile = Nr < P.Ereignisse.size() ? P.Ereignisse[Nr] : 0;
            ++Nr;
            TEreignis E;
            if (!EreignisLesen(K, Ev, Zeile, E)) {
                Ergebnis.Fehler = FFehler;
                return Ergebnis;
            }
            Ereignisse.push_back(std::move(E));
        }
    }
    if (Ereignisse.empty()) {
        Fehler(0, QStringLiteral("Die Datei enthält keinen Termin (VEVENT)."));
        Ergebnis.Fehler = FFehler;
        return Ergebnis;
    }
    SerienBilden(Ereignisse, Ergebnis);
    return Ergebnis;
}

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

bool GleicheSpanne(const TDatumClass &A, const TDatumClass &B) {
    return A.VonDatum.Tag() == B.VonDatum.Tag() && A.BisDatum.Tag() == B.BisDatum.Tag() &&
           A.GanzerTagS == B.GanzerTagS &&
           (A.GanzerTagS || A.VonZeit.Minute() == B.VonZeit.Minute());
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

qint64 ICalStempelSekunden() {
    const TDateTime J = Jetzt();
    return QDateTime(DatumAusTag(GanzerTag(J)), QTime(0, 0).addSecs(MinuteDesTages(J) * 60))
        .toSecsSinceEpoch();
}

namespace {

// The VEVENTs of one series into the calendar K.
void SerieSchreiben(icalcomponent *K, const TDatenClass &S, const icaltimetype &AStempel) {
    const TICalSerienPlan Plan = ICalSerienPlan(S);
    if (Plan.RegelS) {
        const QString Uid = ICalUid(S);
        icalcomponent *Ev = Ereignis(S, Plan.Vorlage, Uid, AStempel);
        icalrecurrencetype R = Regel(S.AnzeigenTyp);
        if (Plan.BisS)
            R.until = Beginn(Plan.Bis);
        Eigenschaft(Ev, icalproperty_new_rrule(R));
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

TICalLesen ICalAusText(const QByteArray &AText, const QString &AName) {
    TLeser Leser(AName);
    if (AText.size() > ICalMaxDateiGroesse) {
        TICalLesen E;
        Leser.Fehler(0, QStringLiteral("Die Datei ist zu groß (höchstens %1 MB).")
                            .arg(ICalMaxDateiGroesse / (1024 * 1024)));
        E.Fehler = Leser.Fehlertext();
        return E;
    }
    return Leser.Lesen(AText);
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
    const QByteArray Inhalt = Datei.readAll();
    if (Datei.error() != QFileDevice::NoError) {
        E.Fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).")
                       .arg(AFilename, Datei.errorString());
        return E;
    }
    return ICalAusText(Inhalt, AFilename);
}

namespace {

// Inserts the records one after the other as TDatenClass::InsertDatumClass does (each before
// the first record of a later day, at the front when not after the first record's day), in
// one working list and with a binary search when it is sorted (it stays so): a series of thousands
// of records otherwise copies its whole list for each one.
void EinzelnEinfuegen(TDatenClass &AZiel, const TDatumListe &ANeue) {
    if (ANeue.size() * 16 < AZiel.DatumListe.size()) {
        // a few days into a long list: in place
        for (const TDatumClass &R : ANeue)
            AZiel.InsertDatumClass(R);
        return;
    }
    std::vector<TDatumClass> W(AZiel.DatumListe.cbegin(), AZiel.DatumListe.cend());
    W.reserve(W.size() + size_t(ANeue.size()));
    const auto Frueher = [](const TDatumClass &A, const TDatumClass &B) {
        return A.Datum < B.Datum;
    };
    const bool SortiertS = std::is_sorted(W.cbegin(), W.cend(), Frueher);
    for (const TDatumClass &R : ANeue) {
        auto Pos = W.begin();
        if (!W.empty() && R.Datum > W.front().Datum) {
            if (SortiertS)
                Pos = std::upper_bound(W.begin(), W.end(), R, Frueher);
            else
                Pos = std::find_if(W.begin(), W.end(),
                                   [&R](const TDatumClass &A) { return A.Datum > R.Datum; });
        }
        W.insert(Pos, R);
    }
    AZiel.Assign(TDatumListe(W.cbegin(), W.cend()));
}

} // namespace

int ICalUebernehmen(TDaten &ADaten, const std::vector<TDatenClass> &ASerien, TTagClass *AErste) {
    // TDaten::Import's rules, with the series of the edited calendar found through an index
    // by their texts, interval and kind instead of a scan of the collection per series, and
    // new ids counted up instead of searched anew: a file of many thousand events merges in
    // linear time.
    //   - the first series (in collection order) of the edited calendar with the same
    //     interval, texts and kind is the match;
    //   - no match: the series is added with a new id;
    //   - a match with the same date list: nothing happens;
    //   - else the records the match does not hold yet join it, unless one of them falls on
    //     a day of the match: then the whole series is added as a new one.
    using TSchluessel = std::tuple<int, int, QString, QString>;
    const auto Schluessel = [](const TInfosClass &S) {
        return TSchluessel(int(S.AnzeigenTyp), int(S.TagTyp), S.Kurztext, S.Langtext);
    };
    std::map<TSchluessel, TDatenClass *> Index;
    QSet<int> Ids;
    for (int i = 0; i < ADaten.Count(); ++i) {
        TDatenClass *D = ADaten[i];
        if (D->IdDatei != 0)
            continue;
        Index.emplace(Schluessel(*D), D); // the first of a key stays
        Ids.insert(D->Id);
    }
    int FreieId = 0;
    const auto NeueSerie = [&](const TDatenClass &AQuelle) {
        while (Ids.contains(FreieId))
            ++FreieId;
        TDatenClass Neu(AQuelle);
        Neu.Id = FreieId;
        Neu.IdDatei = 0;
        Ids.insert(FreieId);
        ADaten.Add(Neu);
        TDatenClass *D = ADaten[ADaten.Count() - 1];
        Index.emplace(Schluessel(*D), D);
        return D;
    };

    int Anzahl = 0;
    if (AErste)
        AErste->Clear();
    for (const TDatenClass &S : ASerien) {
        TDatenClass *Ziel = nullptr;
        const auto Gefunden = Index.find(Schluessel(S));
        TDatenClass *T = Gefunden != Index.end() ? Gefunden->second : nullptr;
        if (!T) {
            Ziel = NeueSerie(S);
        } else if (T->IdentDatumListe(&S)) {
            continue;
        } else {
            TDatenClass K(S);
            K.ClearDoppelte(*T);
            if (T->DatumCrash(K)) {
                Ziel = NeueSerie(S);
            } else {
                if (K.DatumListe.isEmpty())
                    continue;
                EinzelnEinfuegen(*T, K.DatumListe);
                Ziel = T;
            }
        }
        if (AErste && !AErste->DatenClass && !S.DatumListe.isEmpty()) {
            const int Nr = Ziel->FindeIdentDatumClassNr(S.DatumListe.first());
            if (Nr >= 0)
                *AErste = TTagClass(Nr, Ziel);
        }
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
            SerieSchreiben(K.get(), *S, Stempel);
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
    // it), else the spans as one event.
    TKomponente Probe(icalcomponent_new_vcalendar());
    SerieSchreiben(Probe.get(), ASerie, Stempel);
    icalcomponent *Erstes = icalcomponent_get_first_component(Probe.get(), ICAL_VEVENT_COMPONENT);
    if (!Erstes)
        return {};
    if (icalcomponent_get_first_property(Erstes, ICAL_RRULE_PROPERTY)) {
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
