#pragma once

// What an export says, checked against the records it was written from: the spans the
// records show, the spans an independent library (tests/ical/korpus_referenz.py, python3
// with recurring_ical_events) expands the text to, and the records of the shown spans, one
// line each, to compare as text. Needs KALVORA_SOURCE_DIR.

#include "data/DatumZeit.h"
#include "data/TDaten.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// "first/last minute[ abgesagt]" (minute -1 for a whole day) for each span of a series up to
// its end date that begins in the years AVonJahr to ABisJahr.
inline void GezeigteSpannen(const TDatenClass &S, int AVonJahr, int ABisJahr, QStringList &AZiel) {
    const int Von = GanzerTag(TagAusDatum(QDate(AVonJahr, 1, 1)));
    const int Bis = GanzerTag(TagAusDatum(QDate(ABisJahr, 12, 31)));
    S.DatumListe.FuerJeden([&](const TDatumClass &R) {
        if (R.Datum.Tag() != R.VonDatum.Tag() || R.VonDatum.Tag() > GanzerTag(S.EndeDatum) ||
            R.VonDatum.Tag() < Von || R.VonDatum.Tag() > Bis)
            return;
        AZiel.append(DatumAusTag(R.VonDatum.Tag()).toString(Qt::ISODate) + u'/' +
                     DatumAusTag(R.BisDatum.Tag()).toString(Qt::ISODate) + u' ' +
                     QString::number(R.GanzerTagS ? -1 : R.VonZeit.Minute()) +
                     (R.AktivTyp == avAktiv ? QString() : QStringLiteral(" abgesagt")));
    });
}

// The same for every series of the calendar's own file, sorted.
inline QStringList GezeigteSpannen(const TDaten &D, int AVonJahr, int ABisJahr) {
    QStringList L;
    for (int i = 0; i < D.Count(); ++i)
        if (D[i]->IdDatei == 0)
            GezeigteSpannen(*D[i], AVonJahr, ABisJahr, L);
    L.sort();
    return L;
}

// The spans the reference expands each of the texts to, in the same lines (sorted); AFehler
// says why there are none.
inline std::vector<QStringList> ReferenzSpannen(const QList<QByteArray> &ATexte, int AVonJahr,
                                                int ABisJahr, QString &AFehler) {
    std::vector<QStringList> Ergebnis;
    QTemporaryDir Ordner;
    QStringList Dateien;
    for (qsizetype i = 0; i < ATexte.size(); ++i) {
        const QString Pfad = Ordner.filePath(QStringLiteral("export%1.ics").arg(i));
        QFile F(Pfad);
        if (!F.open(QIODevice::WriteOnly) || F.write(ATexte[i]) != ATexte[i].size()) {
            AFehler = QStringLiteral("cannot write ") + Pfad;
            return {};
        }
        Dateien.append(Pfad);
    }
    QProcess Ref;
    Ref.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Ref.start(QStringLiteral("/usr/bin/python3"),
              QStringList{QStringLiteral(KALVORA_SOURCE_DIR "/tests/ical/korpus_referenz.py"),
                          QString::number(AVonJahr), QString::number(ABisJahr)} +
                  Dateien);
    if (!Ref.waitForFinished(120000) || Ref.exitCode() != 0) {
        AFehler = QStringLiteral("the reference failed");
        return {};
    }
    const QJsonObject J = QJsonDocument::fromJson(Ref.readAllStandardOutput()).object();
    for (const QString &D : Dateien) {
        const QJsonObject E = J.value(D).toObject();
        if (E.contains(QStringLiteral("fehler"))) {
            AFehler = E.value(QStringLiteral("fehler")).toString();
            return {};
        }
        QStringList L;
        for (const QJsonValue &V : E.value(QStringLiteral("vorkommen")).toArray()) {
            const QJsonArray F = V.toArray();
            L.append(F[0].toString() + u'/' + F[1].toString() + u' ' +
                     QString::number(F[2].toInt()) +
                     (F[3].toBool() ? QString() : QStringLiteral(" abgesagt")));
        }
        L.sort();
        Ergebnis.push_back(L);
    }
    return Ergebnis;
}

// The records of a series' spans up to its end date: "day first last minute|G state", in
// the list's order.
inline QStringList GezeigteSaetze(const TDatenClass &S) {
    QStringList L;
    S.DatumListe.FuerJeden([&](const TDatumClass &R) {
        if (R.VonDatum.Tag() > GanzerTag(S.EndeDatum))
            return;
        L.append(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(R.Datum.Tag())
                     .arg(R.VonDatum.Tag())
                     .arg(R.BisDatum.Tag())
                     .arg(R.GanzerTagS ? QStringLiteral("G") : QString::number(R.VonZeit.Minute()))
                     .arg(int(R.AktivTyp)));
    });
    return L;
}
