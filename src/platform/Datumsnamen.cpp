/*
 * Keeps one program-wide set of German weekday and month names and formats dates and times with
 * it. The names come from Qt's locale data, pass through DatumsnamenAnpassen and live in a static
 * object that ProgrammNamen creates on first use. DatumFormatieren reads them through Datumsnamen
 * and scans its format string once, run by run of equal letters.
 */
#include "Datumsnamen.h"

#include <QLocale>

namespace {

TDatumsnamen DeutscheNamen() {
    // Qt's own locale data, not the system's: the same names on every machine.
    const QLocale Deutsch(QLocale::German, QLocale::Austria);
    TDatumsnamen Namen;
    for (int I = 1; I <= 7; ++I) {
        Namen.KurzeWochentage << Deutsch.dayName(I, QLocale::ShortFormat);
        Namen.LangeWochentage << Deutsch.dayName(I, QLocale::LongFormat);
    }
    for (int I = 1; I <= 12; ++I) {
        Namen.KurzeMonate << Deutsch.standaloneMonthName(I, QLocale::ShortFormat);
        Namen.LangeMonate << Deutsch.monthName(I, QLocale::LongFormat);
    }
    return Namen;
}

TDatumsnamen &ProgrammNamen() {
    // Adjusted while it is initialised, so even the first reader gets the final names.
    static TDatumsnamen Namen = [] {
        TDatumsnamen N = DeutscheNamen();
        DatumsnamenAnpassen(N);
        return N;
    }();
    return Namen;
}

QString Zweistellig(int AWert) {
    // Pads to at least two digits and cuts nothing off: 7 gives "07", 123 stays "123".
    return QStringLiteral("%1").arg(AWert, 2, 10, QLatin1Char('0'));
}

// Name number ANr (1-based) of AListe, or empty when there is no such name.
QString Name(const QStringList &AListe, int ANr) {
    return ANr >= 1 && ANr <= AListe.size() ? AListe.at(ANr - 1) : QString();
}

} // namespace

void DatumsnamenAnpassen(TDatumsnamen &ANamen) {
    for (QString &Name : ANamen.KurzeWochentage)
        if (Name.endsWith(QLatin1Char('.')))
            Name.chop(1);
    // The whole name is compared, so "Jan" is replaced but "Jan." with its dot is not.
    for (QString &Name : ANamen.KurzeMonate) {
        if (Name.compare(QLatin1String("JAN"), Qt::CaseInsensitive) == 0)
            Name = QStringLiteral("Jän");
        else if (Name.compare(QLatin1String("MRZ"), Qt::CaseInsensitive) == 0)
            Name = QStringLiteral("Mär");
    }
    for (QString &Name : ANamen.LangeMonate) {
        if (Name.compare(QLatin1String("JANUAR"), Qt::CaseInsensitive) == 0) {
            Name = QStringLiteral("Jänner");
            break;
        }
    }
}

void DatumsnamenAnpassen() {
    TDatumsnamen Namen = DeutscheNamen();
    DatumsnamenAnpassen(Namen);
    // Assigns into the existing object, so references handed out by Datumsnamen stay valid and
    // show the new names.
    ProgrammNamen() = Namen;
}

const TDatumsnamen &Datumsnamen() {
    return ProgrammNamen();
}

QString DatumFormatieren(const QString &AFormat, const QDate &ADatum, const QTime &AZeit) {
    const TDatumsnamen &Namen = Datumsnamen();
    // An invalid date or time counts as 0 in each part: "dd" then gives "00", "yyyy" gives "0000",
    // and the names are empty because Name finds no entry 0.
    const int Jahr = ADatum.isValid() ? ADatum.year() : 0;
    const int Monat = ADatum.isValid() ? ADatum.month() : 0;
    const int Tag = ADatum.isValid() ? ADatum.day() : 0;
    const int Wochentag = ADatum.isValid() ? ADatum.dayOfWeek() : 0;
    const int Stunde = AZeit.isValid() ? AZeit.hour() : 0;
    const int Minute = AZeit.isValid() ? AZeit.minute() : 0;
    const int Sekunde = AZeit.isValid() ? AZeit.second() : 0;

    QString Ergebnis;
    QChar Vorher; // the last format letter, for "m" after "h"
    qsizetype I = 0;
    const qsizetype N = AFormat.size();
    while (I < N) {
        const QChar Z = AFormat.at(I);
        if (Z == QLatin1Char('"') || Z == QLatin1Char('\'')) {
            const qsizetype Ende = AFormat.indexOf(Z, I + 1);
            // Without a closing quote the rest of the format is taken as literal text. The other
            // kind of quote is copied like any character inside, and Vorher stays unchanged.
            const qsizetype Bis = Ende < 0 ? N : Ende;
            Ergebnis += QStringView(AFormat).mid(I + 1, Bis - I - 1);
            I = Ende < 0 ? N : Ende + 1;
            continue;
        }
        const QChar Buchstabe = Z.toLower();
        qsizetype Anzahl = 1;
        while (I + Anzahl < N && AFormat.at(I + Anzahl).toLower() == Buchstabe)
            ++Anzahl;
        QChar Art = Buchstabe;
        if (Art == QLatin1Char('m') && Vorher == QLatin1Char('h'))
            Art = QLatin1Char('n');
        if (Art == QLatin1Char('d')) {
            // A run is used up four letters at a time: "ddddd" gives the long weekday and then, in
            // the next round, the day number.
            const qsizetype Teil = qMin<qsizetype>(Anzahl, 4);
            if (Teil == 1)
                Ergebnis += QString::number(Tag);
            else if (Teil == 2)
                Ergebnis += Zweistellig(Tag);
            else if (Teil == 3)
                Ergebnis += Name(Namen.KurzeWochentage, Wochentag);
            else
                Ergebnis += Name(Namen.LangeWochentage, Wochentag);
            Anzahl = Teil;
        } else if (Art == QLatin1Char('m')) {
            const qsizetype Teil = qMin<qsizetype>(Anzahl, 4);
            if (Teil == 1)
                Ergebnis += QString::number(Monat);
            else if (Teil == 2)
                Ergebnis += Zweistellig(Monat);
            else if (Teil == 3)
                Ergebnis += Name(Namen.KurzeMonate, Monat);
            else
                Ergebnis += Name(Namen.LangeMonate, Monat);
            Anzahl = Teil;
        } else if (Art == QLatin1Char('y')) {
            // A run of y is used up whole: for 2026, "y" and "yy" give "26", three or more letters
            // "2026".
            if (Anzahl <= 2)
                Ergebnis += Zweistellig(Jahr % 100);
            else
                Ergebnis += QStringLiteral("%1").arg(Jahr, 4, 10, QLatin1Char('0'));
        } else if (Art == QLatin1Char('h') || Art == QLatin1Char('n') || Art == QLatin1Char('s')) {
            const int Wert = Art == QLatin1Char('h')   ? Stunde
                             : Art == QLatin1Char('n') ? Minute
                                                       : Sekunde;
            // At most two letters at a time, so "sss" at 7 seconds gives "07" and then "7".
            Anzahl = qMin<qsizetype>(Anzahl, 2);
            Ergebnis += Anzahl == 1 ? QString::number(Wert) : Zweistellig(Wert);
        } else {
            // Vorher is left alone here, so the colon in "h:mm" does not hide the h from the m.
            Ergebnis += Z;
            ++I;
            continue;
        }
        // Minutes written as m are remembered as n, so the next m means the month again: "h:mm m"
        // at 9:05 in March gives "9:05 3".
        Vorher =
            Buchstabe == QLatin1Char('m') && Art == QLatin1Char('n') ? QLatin1Char('n') : Buchstabe;
        I += Anzahl;
    }
    return Ergebnis;
}
