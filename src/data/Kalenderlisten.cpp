#include "Kalenderlisten.h"

#include "DatumHelfer.h"

namespace {

QString MonatsLabel(const QDate &D) {
    return QStringLiteral("%1/%2").arg(D.month()).arg(D.year());
}

void Schliessen(QList<TPeriode> &AListe, TDateTime ABis) {
    if (!AListe.isEmpty())
        AListe.last().VonBis.Bis = ABis;
}

} // namespace

void TKalenderlisten::KalenderlisteErstellen() {
    Jahresliste.clear();
    Monatsliste.clear();
    Wochenliste.clear();
    Jahresliste.reserve(201);
    Monatsliste.reserve(2412);
    Wochenliste.reserve(10488);
    int LetztesJahr = 0;
    for (int i = int(KalMinDatum); i <= int(KalMaxDatum); ++i) {
        const int p = i - 1;
        const QDate D = DatumAusTag(i);
        const QDate P = DatumAusTag(p);
        if (Jahresliste.isEmpty() || D.year() > LetztesJahr) {
            Schliessen(Jahresliste, p);
            Jahresliste.append({QString::number(D.year()), TVonBisClass(i, i)});
            LetztesJahr = D.year();
        }
        const QString Monat = MonatsLabel(D);
        if (Monatsliste.isEmpty() || Monatsliste.last().Label != Monat) {
            Schliessen(Monatsliste, p);
            Monatsliste.append({Monat, TVonBisClass(i, i)});
        }
        const int WocheI = WochenNr(i);
        const int WocheP = WochenNr(p);
        if (Wochenliste.isEmpty() || D.year() != P.year() || WocheP != WocheI) {
            if (!Wochenliste.isEmpty() && WocheP == WocheI) {
                Wochenliste.last().Label += QStringLiteral("-%1").arg(D.year());
            } else {
                Schliessen(Wochenliste, p);
                Wochenliste.append(
                    {QStringLiteral("W%1/%2").arg(WocheI).arg(D.year()), TVonBisClass(i, i)});
            }
        }
    }
    Schliessen(Jahresliste, KalMaxDatum);
    Schliessen(Monatsliste, KalMaxDatum);
    Schliessen(Wochenliste, KalMaxDatum);

    const QList<TPeriode> *Listen[3] = {&Jahresliste, &Monatsliste, &Wochenliste};
    for (int a = 0; a < 3; ++a) {
        FIndex[a].clear();
        FIndex[a].reserve(Listen[a]->size());
        for (int n = 0; n < Listen[a]->size(); ++n)
            FIndex[a].insert((*Listen[a])[n].Label.toLower(), n);
    }
}

const QList<TPeriode> &TKalenderlisten::Liste(TTagesansicht AAnsicht) const {
    switch (AAnsicht) {
    case taJahr:
        return Jahresliste;
    case taMonat:
        return Monatsliste;
    default:
        return Wochenliste;
    }
}

int TKalenderlisten::FindeLabel(TTagesansicht AAnsicht, const QString &ALabel) const {
    const int a = AAnsicht <= taWoche ? int(AAnsicht) : int(taWoche);
    return FIndex[a].value(ALabel.trimmed().toLower(), -1);
}

QString DatumInTagesansicht(TDateTime ADatum, TTagesansicht AAnsicht) {
    const int Tag = GanzerTag(ADatum);
    const QDate D = DatumAusTag(Tag);
    switch (AAnsicht) {
    case taJahr:
        return QString::number(D.year());
    case taMonat:
        return MonatsLabel(D);
    default:
        break;
    }
    const int Zurueck = (D.dayOfWeek() + 6) % 7; // Monday 0 .. Sunday 6
    const QDate M = DatumAusTag(Tag - Zurueck);
    const QDate E = DatumAusTag(std::min(Tag - Zurueck + 6, int(KalMaxDatum)));
    const int Woche = WochenNr(Tag);
    if (M.year() < D.year())
        return QStringLiteral("W%1/%2-%3").arg(Woche).arg(M.year()).arg(D.year());
    if (E.year() > D.year())
        return QStringLiteral("W%1/%2-%3").arg(Woche).arg(D.year()).arg(E.year());
    return QStringLiteral("W%1/%2").arg(Woche).arg(D.year());
}
