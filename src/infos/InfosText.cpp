/*
 * Builds the plain text about a day and about one occurrence of an entry, as a list of lines
 * joined by CR LF. InfosInText drives it: the day part looks up season and star sign in tables,
 * gets the moon line from MondText and adds the time change and name days, while the entry part
 * reads the chosen occurrence. Moon times are turned into local time by WeltzeitZuOrtszeit, with
 * the offsets from Zeitzone. A replacement time zone holds for the whole process.
 */
#include "InfosText.h"

#include "astro/Mondphasen.h"
#include "data/DatumHelfer.h"
#include "data/ResConst.h"
#include "platform/Datumsnamen.h"
#include "platform/Zeichen.h"
#include "search/Namenstage.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <cmath>

namespace {

std::optional<TZeitzone> GZeitzone;

// The whole part of AWert gives the day, the fraction the time. Seconds are dropped, so a value
// that needs rounding has to be rounded before the call.
QString Format(const QString &AFormat, TDateTime AWert) {
    int Stunde = 0, Minute = 0;
    DekodiereZeit(AWert, Stunde, Minute);
    return DatumFormatieren(AFormat, DatumAusTag(std::floor(AWert)), QTime(Stunde, Minute));
}

// AText without blanks and line breaks (any character up to the blank) at both ends.
QString OhneRand(const QString &AText) {
    qsizetype Von = 0, Bis = AText.size();
    while (Von < Bis && AText[Von].unicode() <= 32)
        ++Von;
    while (Bis > Von && AText[Bis - 1].unicode() <= 32)
        --Bis;
    return AText.mid(Von, Bis - Von);
}

// The row of a table (days in the year 2000) that holds the day; ADefault when none does.
const TTabellenZeile &Zeile(const TTabellenZeile *ATabelle, int AAnzahl, TDateTime ATag,
                            int ADefault) {
    const QDate D = DatumAusTag(ATag);
    // The day moves to the year 2000 to be comparable with the table; 2000 is a leap year, so 29
    // February stays a valid day.
    const TDateTime Tag2000 = TagAusDatum(QDate(2000, D.month(), D.day()));
    for (int I = 0; I < AAnzahl; ++I) {
        TDateTime Erster = 0, Letzter = 0;
        DatumAusText(ATabelle[I].ErsterTag, Erster);
        DatumAusText(ATabelle[I].LetzterTag, Letzter);
        // Both ends belong to the row and the first match wins. A row whose first day lies after
        // its last, running over the turn of the year, can never match, so ADefault has to name
        // it.
        if (Erster <= Tag2000 && Letzter >= Tag2000)
            return ATabelle[I];
    }
    return ATabelle[ADefault];
}

QString Bereich(const QString &AFormat, const TTabellenZeile &AZeile) {
    TDateTime Erster = 0, Letzter = 0;
    DatumAusText(AZeile.ErsterTag, Erster);
    DatumAusText(AZeile.LetzterTag, Letzter);
    return QString(AFormat)
        .replace(QStringLiteral("%s1"), AZeile.Name)
        .replace(QStringLiteral("%s2"), Format(QStringLiteral("d. mmmm"), Erster))
        .replace(QStringLiteral("%s3"), Format(QStringLiteral("d. mmmm"), Letzter));
}

QString MondZeit(TDateTime AZeit) {
    // Rounds before Format, which drops the seconds; when rounding crosses midnight, the date
    // shown moves along.
    return Format(QStringLiteral("d.m.yyyy, h:mm"), AufMinuteGerundet(WeltzeitZuOrtszeit(AZeit))) +
           QLatin1Char('h');
}

} // namespace

TZeitzone Zeitzone() {
    if (GZeitzone)
        return *GZeitzone;
    const QTimeZone Zone = QTimeZone::systemTimeZone();
    const int Jahr = QDate::currentDate().year();
    const QDateTime Januar(QDate(Jahr, 1, 15), QTime(12, 0), Qt::UTC);
    const QDateTime Juli(QDate(Jahr, 7, 15), QTime(12, 0), Qt::UTC);
    const int Standard = Zone.standardTimeOffset(Januar);
    // The larger offset is taken because summer falls in January south of the equator. Central
    // Europe: 3600 s in January, 7200 s in July and a standard of 3600 s leave 3600 s, so the
    // result is {-60, -60}.
    int Sommer = std::max(Zone.offsetFromUtc(Januar), Zone.offsetFromUtc(Juli)) - Standard;
    if (!Zone.hasDaylightTime() || Sommer < 0)
        Sommer = 0;
    return {-Standard / 60, -Sommer / 60};
}

void SetzeZeitzone(std::optional<TZeitzone> AZeitzone) {
    GZeitzone = AZeitzone;
}

TDateTime LetzterSonntag(int AJahr, int AMonat) {
    QDate D(AJahr, AMonat, 1);
    // Counts back from the month's last day: 31 October 2025 is a Friday, and five steps lead to
    // Sunday the 26th. The limit of seven also ends the loop for an invalid date, which has no
    // weekday.
    D = D.addDays(D.daysInMonth() - 1);
    for (int I = 0; I < 7 && D.dayOfWeek() != Qt::Sunday; ++I)
        D = D.addDays(-1);
    return TagAusDatum(D);
}

TDateTime WeltzeitZuOrtszeit(TDateTime T) {
    const TZeitzone Z = Zeitzone();
    // A TDateTime counts days and the bias minutes, hence 1440. With both biases at -60, 22:30
    // universal time in July becomes 0:30 of the next day.
    TDateTime Ergebnis = T - Z.Bias / 1440.0;
    const int Jahr = DatumAusTag(std::floor(T)).year();
    const TDateTime Tag = std::floor(T);
    // The span is fixed here, whatever rule the system's zone follows; only the size of the shift
    // comes from Zeitzone.
    if (Tag >= LetzterSonntag(Jahr, 3) && Tag < LetzterSonntag(Jahr, 10))
        Ergebnis -= Z.DaylightBias / 1440.0;
    return Ergebnis;
}

QString LangesDatum(TDateTime ATag) {
    return DatumFormatieren(QStringLiteral("dddd, d. mmmm yyyy"), DatumAusTag(ATag));
}

QString MondText(TDateTime ATag, const QString &AWolfDatei, QStringList &ASounddateien) {
    const TDateTime D = std::floor(ATag);
    const TDateTime N = NaechsteMondphase(TMondphase::Neumond, D);
    const TDateTime F = NaechsteMondphase(TMondphase::Vollmond, D);
    QString Phase;
    // When neither phase falls on the day, the one that comes first decides: a new moon ahead
    // means a waning moon, otherwise it is waxing.
    if (std::floor(N) == D)
        Phase = MondphasenTexte[0];
    else if (std::floor(F) == D)
        Phase = MondphasenTexte[2];
    else if (std::floor(N) < std::floor(F))
        Phase = MondphasenTexte[3];
    else
        Phase = MondphasenTexte[1];
    if (Phase == MondphasenTexte[2] && QFileInfo(AWolfDatei).isFile())
        ASounddateien << AWolfDatei;
    // Searches again from the following day, so that on a new-moon or full-moon day the line names
    // the next one and not that day's.
    const TDateTime N2 = NaechsteMondphase(TMondphase::Neumond, D + 1);
    const TDateTime F2 = NaechsteMondphase(TMondphase::Vollmond, D + 1);
    return Phase + QStringLiteral(" (nächster Neumond: ") + MondZeit(N2) +
           QStringLiteral("; nächster Vollmond: ") + MondZeit(F2) + QLatin1Char(')');
}

QString InfosInText(const TDatenClass *ADatenClass, int ADatumNr, TDateTime ADatum,
                    const QString &AProgrammOrdner, QStringList &ASounddateien) {
    // MondText only appends, so the list is emptied here, even when no day part follows.
    ASounddateien.clear();
    QStringList Zeilen;
    if (ADatum > 0) {
        const TDateTime Tag = std::floor(ADatum);
        const int Jahr = DatumAusTag(Tag).year();
        Zeilen << LangesDatum(Tag);
        Zeilen << QStringLiteral("In der Kalenderwoche %1/%2").arg(WochenNr(Tag)).arg(Jahr);
        Zeilen << QStringLiteral("%1. Tag des Jahres %2").arg(TagImJahr(Tag)).arg(Jahr);
        Zeilen << Bereich(QStringLiteral("Jahreszeit: %s1 (von %s2 bis %s3)"),
                          Zeile(JahreszeitenTabelle, 4, Tag, 3));
        Zeilen << Bereich(QStringLiteral("Sternzeichen: %s1 (von %s2 bis %s3)"),
                          Zeile(SternzeichenTabelle, 12, Tag, 0));
        Zeilen << QStringLiteral("Zeitumstellung: Sommerzeit +1h ") +
                      Format(QStringLiteral("d.m.yyyy"), LetzterSonntag(Jahr, 3)) +
                      QStringLiteral("; Normalzeit -1h ") +
                      Format(QStringLiteral("d.m.yyyy"), LetzterSonntag(Jahr, 10));
        Zeilen << QStringLiteral("Mondphase: ") +
                      MondText(Tag, AProgrammOrdner + QStringLiteral("Sounddateien/Wolf.wav"),
                               ASounddateien);
        Zeilen << QStringLiteral("Namenstag haben: ") +
                      Namenstage(NamenstageDatei(AProgrammOrdner), Tag);
        Zeilen << QStringLiteral("%1 ist %2 Schaltjahr")
                      .arg(Jahr)
                      .arg(KeinEinTexte[QDate::isLeapYear(Jahr) ? 1 : 0]);
    }
    if (ADatenClass && ADatumNr >= 0 && ADatumNr < ADatenClass->Count()) {
        const TDatenClass &S = *ADatenClass;
        const TDatumClass &R = S[ADatumNr];
        const QString Art = TagTypTexte[S.TagTyp < TagTypAnzahl ? S.TagTyp : 0];
        const QString Intervall =
            IntervallTexte[S.AnzeigenTyp < AnzeigenTypAnzahl ? S.AnzeigenTyp : 0];
        // First and last day both count: 3 to 5 March gives 3, and a single day gives 1, which
        // picks TageTexte[1].
        const int Tage = GanzerTag(R.BisDatum) - GanzerTag(R.VonDatum) + 1;
        Zeilen << QString();
        Zeilen << QStringLiteral("Infos zum ") + Art + QStringLiteral(" \"") + S.Kurztext +
                      QStringLiteral("\":");
        Zeilen << QStringLiteral("Von ") + LangesDatum(R.VonDatum) + QLatin1Char(' ') +
                      (R.GanzerTagS ? QString() : ZeitText(R.VonZeit) + QStringLiteral(" Uhr ")) +
                      QStringLiteral("bis ") + LangesDatum(R.BisDatum) +
                      QStringLiteral(" (Gültig %1 %2)").arg(Tage).arg(TageTexte[Tage == 1 ? 1 : 0]);
        Zeilen << Art + QStringLiteral(" ist ") + AktivTexte[R.AktivTyp == avAktiv ? 1 : 0];
        // ADatumNr counts from 0, so the first occurrence shows CounterStart itself; with a start
        // of 10, index 4 shows 14.
        if (S.CounterS)
            Zeilen << QStringLiteral("Eintragszähler: %1").arg(qint64(ADatumNr) + S.CounterStart);
        Zeilen << OhneUndZeichen(InfosBeschriftung::Intervall) + QLatin1Char(' ') + Intervall;
        Zeilen << OhneUndZeichen(InfosBeschriftung::Kalendergrenze) + QLatin1Char(' ') +
                      LangesDatum(S.EndeDatum);
        Zeilen << OhneUndZeichen(InfosBeschriftung::Zaehlfunktion) + QStringLiteral(" ist ") +
                      AktivTexte[S.CounterS ? 1 : 0];
        if (S.CounterS)
            Zeilen << OhneUndZeichen(InfosBeschriftung::ZaehlStartwert) +
                          QStringLiteral(" %1").arg(S.CounterStart);
        Zeilen << OhneUndZeichen(InfosBeschriftung::Loeschfunktion) + QStringLiteral(" ist ") +
                      AktivTexte[R.LoeschenS ? 1 : 0];
        if (S.SounddateiS && !S.Sounddatei.isEmpty())
            Zeilen << OhneUndZeichen(InfosBeschriftung::Sounddatei) + QStringLiteral(": ") +
                          S.Sounddatei;
        else
            Zeilen << QStringLiteral("Sounddatei ist deaktiviert");
        if (!S.Langtext.isEmpty())
            Zeilen << QStringLiteral("Langtext:\r\n[") + S.Langtext + QLatin1Char(']');
        else
            Zeilen << QStringLiteral("Kein Langtext");
    }
    // Trimming also removes the empty line in front of the entry part when there is no day part.
    // With neither part the result is a lone CR LF.
    return OhneRand(Zeilen.join(QStringLiteral("\r\n"))) + QStringLiteral("\r\n");
}
