#include "EintragText.h"

#include "DatumHelfer.h"
#include "ResConst.h"
#include "Uhr.h"

#include <atomic>

namespace {
std::atomic<bool> GKomprimiert{false};
}

void SetzeKomprimiert(bool AKomprimiertS) {
    GKomprimiert = AKomprimiertS;
}

bool Komprimiert() {
    return GKomprimiert;
}

QString TagWort(TDateTime ATag) {
    const bool K = Komprimiert();
    switch (GanzerTag(ATag - Heute())) {
    case 0:
        return QStringLiteral("heute");
    case 1:
        return QStringLiteral("morgen");
    case -1:
        return QStringLiteral("gestern");
    case 2:
        return K ? QStringLiteral("überm.") : QStringLiteral("übermorgen");
    case -2:
        return K ? QStringLiteral("vorg.") : QStringLiteral("vorgestern");
    default:
        return DatumText(ATag);
    }
}

QString EintragText(const TDatenClass *ADatenClass, int ADatumNr) {
    if (!ADatenClass)
        return WochentagKurz(ADatumNr) + QLatin1Char(' ') + DatumText(ADatumNr);
    if (ADatumNr < 0 || ADatumNr >= ADatenClass->Count())
        return QString();
    const TDatenClass &S = *ADatenClass;
    const TDatumClass &R = S[ADatumNr];
    const bool K = Komprimiert();
    const QString Kopf = WochentagKurz(R.Datum) + QLatin1Char(' ') + DatumText(R.Datum);

    if (S.TagTyp == ttFeiertag) {
        QString Datei;
        if (S.IdDatei != 0) {
            Datei = K ? QStringLiteral("|%1*").arg(S.IdDatei)
                      : QStringLiteral(" | (%1*)").arg(S.IdDatei);
        }
        return Kopf + QStringLiteral(": \"") + S.Kurztext + QLatin1Char('"') + Datei;
    }

    QString Zeit;
    if (!R.GanzerTagS) {
        int Stunde = 0, Minute = 0;
        DekodiereZeit(R.VonZeit, Stunde, Minute);
        Zeit = K ? QStringLiteral(" %1:%2").arg(Stunde).arg(Minute, 2, 10, QLatin1Char('0'))
                 : QString(QLatin1Char(' ') + ZeitText(R.VonZeit) + QLatin1Char('h'));
    }
    QString Zaehler;
    if (S.CounterS) {
        const QString Zahl = QStringLiteral("(%1)").arg(qint64(ADatumNr) + S.CounterStart);
        Zaehler = K ? QString(QLatin1Char(' ') + Zahl) : QString(Zahl + QLatin1Char(' '));
    }
    QString Marken;
    if (S.IdDatei != 0)
        Marken = QString::number(S.IdDatei) + QLatin1Char('*');
    Marken += S.TagTyp == ttUrlaub ? QLatin1Char('U') : QLatin1Char('T');
    Marken += IntervallKuerzel[S.AnzeigenTyp < AnzeigenTypAnzahl ? S.AnzeigenTyp : 0];
    Marken += AktivZeichen[R.AktivTyp == avDeaktiv ? 1 : 0];

    if (K) {
        return Kopf + Zeit + QStringLiteral(": ") + S.Kurztext + Zaehler + QLatin1Char('|') +
               Marken + QLatin1Char('|') + TagWort(R.VonDatum) + QLatin1Char('-') +
               TagWort(R.BisDatum);
    }
    return Kopf + Zeit + QStringLiteral(": ") + S.Kurztext + QLatin1Char(' ') + Zaehler +
           QStringLiteral("| (") + Marken + QStringLiteral(") | Von ") + TagWort(R.VonDatum) +
           QStringLiteral(" bis ") + TagWort(R.BisDatum);
}

TDateTime ZeilenDatum(QStringView S, bool *AOk) {
    QStringView Worte[3];
    int Anzahl = 0;
    qsizetype i = 0;
    const qsizetype N = S.size();
    while (Anzahl < 3 && i < N) {
        while (i < N && S[i] == u' ')
            ++i;
        const qsizetype Start = i;
        while (i < N && S[i] != u' ')
            ++i;
        if (i > Start)
            Worte[Anzahl++] = S.mid(Start, i - Start);
    }
    QStringView Wort = Anzahl >= 2 ? Worte[1] : QStringView();
    if (Wort.size() < 10)
        Wort = Anzahl >= 3 ? Worte[2] : QStringView();
    TDateTime Ergebnis = 0;
    const bool Ok = Wort.size() >= 10 && DatumAusText(Wort.left(10), Ergebnis);
    if (AOk)
        *AOk = Ok;
    return Ok ? Ergebnis : 0;
}
