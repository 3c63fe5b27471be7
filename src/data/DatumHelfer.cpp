/*
 * Calculates weekday, calendar week, day of the year and Easter with whole day numbers. GanzerTag
 * cuts off the time of day first, and the week and the weekday's name both build on Wochentag.
 */
#include "DatumHelfer.h"

int Wochentag(TDateTime ADatum) {
    // Day 0 (30.12.1899) was a Saturday.
    const int T = GanzerTag(ADatum);
    // The + 7 lifts the negative remainder of days before day 0: day -1 gives 12 % 7 + 1 = 6, a
    // Friday.
    return ((T % 7) + 7 + 6) % 7 + 1;
}

int WochenNr(TDateTime ADatum) {
    const int D = GanzerTag(ADatum);
    const int W = Wochentag(D);
    // The Thursday of the same week decides the year: for Sunday, 1 January 2023, it is 29
    // December 2022, and 362 / 7 + 1 gives week 52.
    const int Donnerstag = D + 3 - ((W + 5) % 7);
    const int Neujahr = int(TagAusDatum(QDate(DatumAusTag(Donnerstag).year(), 1, 1)));
    return (Donnerstag - Neujahr) / 7 + 1;
}

QString WochentagKurz(TDateTime ADatum) {
    static const char16_t *const Namen[7] = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
    return QString::fromUtf16(Namen[Wochentag(ADatum) - 1]);
}

int TagImJahr(TDateTime ADatum) {
    const int D = GanzerTag(ADatum);
    return D - int(TagAusDatum(QDate(DatumAusTag(D).year(), 1, 1))) + 1;
}

TDateTime Ostersonntag(int AJahr) {
    // The Gregorian computus in the form of the anonymous algorithm (Meeus).
    const int a = AJahr % 19;
    const int b = AJahr / 100;
    const int c = AJahr % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024, h = 4, l = 5 and m = 0 make 123: month 3, day 30 + 1 = 31.
    const int Monat = (h + l - 7 * m + 114) / 31;
    const int Tag = (h + l - 7 * m + 114) % 31 + 1;
    return TagAusDatum(QDate(AJahr, Monat, Tag));
}
