#include "DatumHelfer.h"

int Wochentag(TDateTime ADatum) {
    // Day 0 (30.12.1899) was a Saturday.
    const int T = GanzerTag(ADatum);
    return ((T % 7) + 7 + 6) % 7 + 1;
}

int WochenNr(TDateTime ADatum) {
    const int D = GanzerTag(ADatum);
    const int W = Wochentag(D);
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
