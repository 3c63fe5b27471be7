/*
 * Builds the preview of today or of the coming days as a list of lines. VorschauInText goes day by
 * day, asks EreignisAmTag for at most one occurrence of each series that is no holiday, and writes
 * the header once the count is known, then the event lines. These follow the order of the series
 * in ADaten, not the time of day.
 */
#include "Vorschau.h"

#include "data/ResConst.h"
#include "data/Uhr.h"
#include "platform/Datumsnamen.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

struct TEreignis {
    const TDatenClass *Serie;
    int DatumNr;
};

// The series' event on the day: its first active occurrence of that day that is not after
// MaxDatum. The date list is in date order, so the day's first record is found by halving.
int EreignisAmTag(const TDatenClass &S, int ATag) {
    const TDateTime Max = S.MaxDatum();
    if (Max == 0)
        return -1;
    // The records and the rule after them, as they are (a record after MaxDatum ends it).
    const TSerienDatumListe &L = S.DatumListe;
    // Several records may fall on one day: inactive ones are passed over until an active one turns
    // up, while a record of another day or past MaxDatum ends the search.
    for (qsizetype Es = L.ErsterAb(ATag); Es < L.size(); ++Es) {
        const TDatumClass R = L[Es];
        if (GanzerTag(R.Datum) != ATag || R.Datum > Max)
            return -1;
        if (R.AktivTyp == avAktiv)
            return int(Es);
    }
    return -1;
}

QString Format(const QString &AFormat, int ATag) {
    return DatumFormatieren(AFormat, DatumAusTag(ATag));
}

} // namespace

QString TVorschau::Text() const {
    QStringList Liste;
    Liste.reserve(Zeilen.size());
    for (const TVorschauZeile &Z : Zeilen)
        Liste << Z.Text;
    return Liste.join(QStringLiteral("\r\n"));
}

TVorschau VorschauInText(const TDaten &ADaten, int ATage) {
    TVorschau V;
    if (ADaten.Count() == 0) {
        V.LeerS = true;
        V.Zeilen.append({QStringLiteral("Es sind keine Daten zum Auswerten vorhanden!"), {}, -1});
        return V;
    }
    const int Heute = GanzerTag(::Heute());
    int Von = Heute, Bis = Heute, Wort = 0;
    V.NurHeuteS = ATage <= 0;
    if (!V.NurHeuteS) {
        // Today is left out here: ATage = 3 covers tomorrow up to the third day from now.
        Von = Heute + 1;
        Bis = Heute + ATage;
        Wort = 1;
    }
    const auto Zeile = [&V](const QString &AText) { V.Zeilen.append({AText, {}, -1}); };

    int Stunde = 0, Minute = 0;
    const TDateTime N = Jetzt();
    DekodiereZeit(N, Stunde, Minute);
    Zeile(DatumFormatieren(QStringLiteral("\"Heute ist\" dddd, \"der\" d. mmmm yyyy, h:mm \"Uhr\""),
                           DatumAusTag(GanzerTag(N)), QTime(Stunde, Minute)));
    Zeile(QString());

    for (int Tag = Von; Tag <= Bis; ++Tag) {
        QList<TEreignis> Ereignisse;
        for (int I = 0; I < ADaten.Count(); ++I) {
            const TDatenClass &S = *ADaten[I];
            if (S.TagTyp == ttFeiertag)
                continue;
            const int Nr = EreignisAmTag(S, Tag);
            if (Nr >= 0)
                Ereignisse.append({&S, Nr});
        }

        QString Kopf = VorschauTagTexte[Wort];
        if (Wort < 3)
            Kopf += Format(QStringLiteral(" (dddd)"), Tag);
        else
            Kopf.replace(QStringLiteral("%s"), Format(QStringLiteral("dddd, d. mmmm yyyy"), Tag));
        const qsizetype Anzahl = Ereignisse.size();
        // Entry 1 is the wording for exactly one event, entry 0 the one for none or several.
        Kopf += QLatin1Char(' ') + QString(EreignisTexte[Anzahl == 1 ? 1 : 0])
                                       .replace(QStringLiteral("%d"), QString::number(Anzahl));
        Zeile(Kopf);

        int Nummer = 0;
        for (const TEreignis &E : Ereignisse) {
            const TDatenClass &S = *E.Serie;
            const TDatumClass &R = S[E.DatumNr];
            QString Text =
                QString::number(++Nummer) + QStringLiteral(".: \"") + S.Kurztext + QLatin1Char('"');
            if (!R.GanzerTagS)
                Text += QStringLiteral(" | ") + ZeitText(R.VonZeit) + QStringLiteral(" Uhr");
            if (!S.Langtext.isEmpty())
                Text += QStringLiteral(" | [") + S.Langtext + QLatin1Char(']');
            // The line owns this copy, so it needs no pointer into ADaten once the preview is
            // handed out.
            auto Kopie = std::make_shared<TDatenClass>();
            Kopie->AssignInfos(S);
            Kopie->Add(R);
            V.Zeilen.append({Text, std::move(Kopie), E.DatumNr});
            // A missing file is left out here, so the playing order holds none; two events with
            // the same file queue it twice.
            if (V.NurHeuteS && S.SounddateiS && !S.Sounddatei.isEmpty() &&
                QFileInfo(S.Sounddatei).isFile())
                V.Sounddateien << S.Sounddatei;
        }
        Zeile(QStringLiteral("--------------------"));
        Zeile(QString());
        // Entry 3 serves every later day as well: a preview of five days uses the entries 1, 2, 3,
        // 3, 3.
        Wort = std::min(Wort + 1, 3);
    }
    if (V.Zeilen.size() > 1 && V.Zeilen.last().Text.isEmpty())
        V.Zeilen.removeLast();
    return V;
}
