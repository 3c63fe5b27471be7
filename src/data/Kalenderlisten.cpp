#include "Kalenderlisten.h"

#include "DatumHelfer.h"

#include <algorithm>

namespace {

// The decimal digits of a number from 0 up, written to P; returns their count.
int Ziffern(char *P, int AZahl) {
    char Umgekehrt[12];
    int N = 0;
    do {
        Umgekehrt[N++] = char('0' + AZahl % 10);
        AZahl /= 10;
    } while (AZahl > 0);
    for (int i = 0; i < N; ++i)
        P[i] = Umgekehrt[N - 1 - i];
    return N;
}

// "3/2024" or, with a letter in front, "W10/2024" (built in one piece: a start builds some
// 13,000 of them).
QString Label(char AVorn, int AZahl, int AJahr) {
    char Text[32];
    int N = 0;
    if (AVorn)
        Text[N++] = AVorn;
    N += Ziffern(Text + N, std::max(AZahl, 0));
    Text[N++] = '/';
    N += Ziffern(Text + N, std::max(AJahr, 0));
    return QString::fromLatin1(Text, N);
}

QString MonatsLabel(int AMonat, int AJahr) {
    return Label(0, AMonat, AJahr);
}

QString MonatsLabel(const QDate &D) {
    return MonatsLabel(D.month(), D.year());
}

QString WochenLabel(int AWoche, int AJahr) {
    return Label('W', AWoche, AJahr);
}

} // namespace

void TKalenderlisten::KalenderlisteErstellen() {
    for (int a = 0; a < 3; ++a)
        Erstellen(a);
}

void TKalenderlisten::Erstellen(int AArt) {
    const int Erster = int(KalMinDatum);
    const int Letzter = int(KalMaxDatum);
    const int ErstesJahr = DatumAusTag(Erster).year();
    const int LetztesJahr = DatumAusTag(Letzter).year();
    QList<TPeriode> *Listen[3] = {&Jahresliste, &Monatsliste, &Wochenliste};
    QList<TPeriode> &Liste = *Listen[AArt];
    Liste.clear();

    if (AArt == taJahr) {
        // Years: from their first day (or the start of the range) to their last day (or the
        // end of the range).
        Liste.reserve(LetztesJahr - ErstesJahr + 1);
        for (int Jahr = ErstesJahr; Jahr <= LetztesJahr; ++Jahr) {
            const int Anfang = std::max(int(TagAusDatum(QDate(Jahr, 1, 1))), Erster);
            const int Ende = std::min(int(TagAusDatum(QDate(Jahr, 12, 31))), Letzter);
            Liste.append({QString::number(Jahr), TVonBisClass(Anfang, Ende)});
        }
    } else if (AArt == taMonat) {
        // Months the same way.
        Liste.reserve((LetztesJahr - ErstesJahr + 1) * 12);
        for (int Jahr = ErstesJahr; Jahr <= LetztesJahr; ++Jahr) {
            for (int Monat = 1; Monat <= 12; ++Monat) {
                const QDate M(Jahr, Monat, 1);
                const int Von = std::max(int(TagAusDatum(M)), Erster);
                const int Bis = std::min(int(TagAusDatum(M.addMonths(1))) - 1, Letzter);
                if (Von <= Bis)
                    Liste.append({MonatsLabel(Monat, Jahr), TVonBisClass(Von, Bis)});
            }
        }
    } else {
        // Weeks run from Monday to Sunday; a new one begins on every Monday (the week number
        // always changes there). A week that runs over New Year stays one period whose label
        // names both years ("W1/2024-2025").
        Liste.reserve((Letzter - Erster) / 7 + 2);
        Liste.append({WochenLabel(WochenNr(Erster), ErstesJahr), TVonBisClass(Erster, Erster)});
        int Jahr = ErstesJahr;
        int Neujahr = int(TagAusDatum(QDate(Jahr + 1, 1, 1)));
        const int ErsterMontag = Erster + (7 - (Wochentag(Erster) + 5) % 7) % 7;
        for (int Montag = ErsterMontag == Erster ? Erster + 7 : ErsterMontag;; Montag += 7) {
            // New Year's Days before this Monday (and in the range) lie inside the last week.
            while (Neujahr < Montag && Neujahr <= Letzter) {
                ++Jahr;
                Liste.last().Label += QLatin1Char('-') + QString::number(Jahr);
                Neujahr = int(TagAusDatum(QDate(Jahr + 1, 1, 1)));
            }
            if (Montag > Letzter)
                break;
            if (Neujahr == Montag) {
                ++Jahr;
                Neujahr = int(TagAusDatum(QDate(Jahr + 1, 1, 1)));
            }
            Liste.last().VonBis.Bis = Montag - 1;
            // The week's number: that of its Thursday's place in the Thursday's year.
            const int Donnerstag = Montag + 3;
            const int Neujahr1 =
                Donnerstag < Neujahr ? int(TagAusDatum(QDate(Jahr, 1, 1))) : Neujahr;
            Liste.append(
                {WochenLabel((Donnerstag - Neujahr1) / 7 + 1, Jahr), TVonBisClass(Montag, Montag)});
        }
        Liste.last().VonBis.Bis = Letzter;
    }

    // The labels themselves are the keys: their only letter is a capital W (see FindeLabel).
    FIndex[AArt].clear();
    FIndex[AArt].reserve(Liste.size());
    for (int n = 0; n < Liste.size(); ++n)
        FIndex[AArt].insert(Liste[n].Label, n);
    FErstelltS[AArt] = true;
}

const QList<TPeriode> &TKalenderlisten::Liste(TTagesansicht AAnsicht) {
    const int a = AAnsicht == taJahr || AAnsicht == taMonat ? int(AAnsicht) : int(taWoche);
    if (!FErstelltS[a])
        Erstellen(a);
    switch (AAnsicht) {
    case taJahr:
        return Jahresliste;
    case taMonat:
        return Monatsliste;
    default:
        return Wochenliste;
    }
}

int TKalenderlisten::FindeLabel(TTagesansicht AAnsicht, const QString &ALabel) {
    const int a = AAnsicht <= taWoche ? int(AAnsicht) : int(taWoche);
    if (!FErstelltS[a])
        Erstellen(a);
    // Labels are made of digits, '/', '-' and a capital W; no other character turns into one
    // of them in capitals, so this finds what comparing both in small letters finds.
    return FIndex[a].value(ALabel.trimmed().toUpper(), -1);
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
        return WochenLabel(Woche, M.year()) + QLatin1Char('-') + QString::number(D.year());
    if (E.year() > D.year())
        return WochenLabel(Woche, D.year()) + QLatin1Char('-') + QString::number(E.year());
    return WochenLabel(Woche, D.year());
}
