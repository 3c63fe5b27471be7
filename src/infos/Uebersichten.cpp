#include "Uebersichten.h"

#include "InfosText.h"
#include "astro/Mondphasen.h"
#include "data/DatumHelfer.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

const QString Zeilenende = QStringLiteral("\r\n");

int Jahr(TDateTime AWert) {
    return DatumAusTag(std::floor(AWert)).year();
}

// "dd.mm.yyyy hh:mm" of a local instant.
QString DatumZeit(TDateTime AWert) {
    return DatumText(std::floor(AWert)) + QLatin1Char(' ') + ZeitText(AWert);
}

// A text that may hold line breaks of any kind, with CR LF throughout, so that the
// overview's lines all end alike.
QString MitCrLf(const QString &AText) {
    QString T = AText;
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    T.replace(QLatin1Char('\n'), Zeilenende);
    return T;
}

QString Zeilen(const QStringList &AZeilen) {
    QString Text;
    for (const QString &Z : AZeilen)
        Text += Z + Zeilenende;
    return Text;
}

// One sequence of phases of one kind: its last instant in universal and in local time.
struct TFolge {
    TMondphase Phase;
    TDateTime Welt = 0;
    TDateTime Ort = 0;

    void Weiter(bool AErsteS, TDateTime AAb) {
        // The first phase at or after the start; later, the first one after the last.
        Welt = NaechsteMondphase(Phase, AErsteS ? AAb : Welt + 1.0 / 86400.0);
        // The minute shown is also the minute that decides the year.
        Ort = AufMinuteGerundet(WeltzeitZuOrtszeit(Welt));
    }
};

} // namespace

QString MondphasenInText(int AJahr) {
    const TDateTime Anfang = TagAusDatum(QDate(AJahr, 1, 1));
    TFolge Neu{TMondphase::Neumond, Anfang, Anfang};
    TFolge Voll{TMondphase::Vollmond, Anfang, Anfang};
    QStringList Liste;
    Liste << QStringLiteral("Neumond:          - Vollmond:");
    for (bool ErsteS = true;; ErsteS = false) {
        if (Jahr(Neu.Ort) > AJahr || Jahr(Voll.Ort) > AJahr)
            break;
        Neu.Weiter(ErsteS, Anfang);
        Voll.Weiter(ErsteS, Anfang);
        const bool NeuDanachS = Jahr(Neu.Ort) > AJahr;
        const bool VollDanachS = Jahr(Voll.Ort) > AJahr;
        if (NeuDanachS && VollDanachS)
            break;
        Liste << (NeuDanachS ? QStringLiteral("xx.xx.xxxx xx:xx") : DatumZeit(Neu.Ort)) +
                     QStringLiteral("h - ") +
                     (VollDanachS ? QStringLiteral("xx.xx.xxxx xx:xx") : DatumZeit(Voll.Ort)) +
                     QLatin1Char('h');
    }
    return Zeilen(Liste);
}

QString FeiertageInText(const TDaten &ADaten, int AJahr) {
    const TDateTime Von = TagAusDatum(QDate(AJahr, 1, 1));
    const TDateTime Bis = TagAusDatum(QDate(AJahr, 12, 31));
    QStringList Liste;
    for (int I = 0; I < ADaten.Count(); ++I) {
        const TDatenClass *S = ADaten[I];
        if (S->TagTyp != ttFeiertag)
            continue;
        const QString Rest = QStringLiteral(": %1 [%2]").arg(S->Kurztext, MitCrLf(S->Langtext));
        // Every record counts, in whatever order the list holds them (a rule read as it is).
        S->DatumListe.FuerJeden([&](const TDatumClass &R) {
            const TDateTime Tag = R.Datum;
            if (Tag < Von || Tag > Bis)
                return;
            const QDate D = DatumAusTag(Tag);
            Liste << D.toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char(' ') +
                         WochentagKurz(Tag) + QStringLiteral("., ") + DatumText(Tag) + Rest;
        });
    }
    // The locale's order, ignoring case: the leading key makes it the order of the days.
    QCollator Vergleich{QLocale()};
    Vergleich.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(Liste.begin(), Liste.end(), [&Vergleich](const QString &A, const QString &B) {
        return Vergleich.compare(A, B) < 0;
    });
    for (QString &Z : Liste)
        Z.remove(0, Z.indexOf(QLatin1Char(' ')) + 1);
    return Zeilen(Liste);
}

QString KalenderInText(const TTagesListe &ALb) {
    QString Text;
    for (const TTagesZeile &Z : ALb) {
        Text += Z.Text;
        if (Z.Tag && Z.Tag->DatenClass && !Z.Tag->DatenClass->Langtext.isEmpty())
            Text +=
                QStringLiteral(" | [") + MitCrLf(Z.Tag->DatenClass->Langtext) + QLatin1Char(']');
        Text += Zeilenende;
    }
    return Text;
}
