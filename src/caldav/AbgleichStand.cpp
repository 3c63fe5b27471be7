/*
 * Turns the state of the last run into JSON text and back. StandLesen checks the file's presence
 * and size, then leaves its bytes to StandAusJson, which builds the entries one by one;
 * StandSchreiben writes the keys StandAusJson looks up. A failed read clears the caller's state
 * again, so false comes with an empty state and not with half of one. Entries that contradict each
 * other are no failure: they are kept and WidersprichtS is set.
 */
#include "caldav/AbgleichStand.h"

#include "platform/SicheresSpeichern.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

namespace {
// Must match exactly on reading: a missing or non-numeric Version reads as 0 and is refused as
// well.
constexpr int StandVersion = 1;
constexpr qint64 MaxStandGroesse = 64LL * 1024 * 1024;
} // namespace

bool StandAusJson(const QByteArray &AJson, TAbgleichStand &AStand, QString &AGrund) {
    AStand = TAbgleichStand();
    const auto Fehler = [&](const QString &AText) {
        AGrund = AText;
        AStand = TAbgleichStand();
        return false;
    };
    QJsonParseError Lesefehler;
    const QJsonDocument Dok = QJsonDocument::fromJson(AJson, &Lesefehler);
    if (Lesefehler.error != QJsonParseError::NoError || !Dok.isObject())
        return Fehler(QStringLiteral("kein gültiger Inhalt"));
    const QJsonObject O = Dok.object();
    if (O.value(QStringLiteral("Version")).toInt() != StandVersion)
        return Fehler(QStringLiteral("unbekannte Version"));
    // A missing key, or one of another type, gives an empty text or false here without an error.
    AStand.Adresse = O.value(QStringLiteral("Adresse")).toString();
    AStand.Kalender = O.value(QStringLiteral("Kalender")).toString();
    AStand.SyncToken = O.value(QStringLiteral("SyncToken")).toString();
    AStand.EigeneSeitTokenS = O.value(QStringLiteral("EigeneSeitToken")).toBool();
    QSet<qint32> Ids;
    QSet<QString> Pfade;
    for (const QJsonValue &V : O.value(QStringLiteral("Eintraege")).toArray()) {
        const QJsonObject E = V.toObject();
        TStandEintrag S;
        S.Pfad = E.value(QStringLiteral("Pfad")).toString();
        S.Uid = E.value(QStringLiteral("Uid")).toString();
        S.ETag = E.value(QStringLiteral("ETag")).toString().toUtf8();
        S.Hash = QByteArray::fromHex(E.value(QStringLiteral("Hash")).toString().toLatin1());
        for (const QJsonValue &I : E.value(QStringLiteral("Ids")).toArray()) {
            const double D = I.toDouble(-1);
            // A value that is no number became -1 and fails. The range is tested before the cast,
            // since casting a double outside qint32 is undefined; 7.5 passes the range but fails
            // the comparison with 7.
            if (D < 0 || D > 2147483647.0 || D != double(qint32(D)))
                return Fehler(QStringLiteral("eine ungültige Nummer"));
            // One series in two entries (a state written after ids were handed out twice):
            // readable, but not to be trusted.
            if (Ids.contains(qint32(D)))
                AStand.WidersprichtS = true;
            Ids.insert(qint32(D));
            S.Ids.append(qint32(D));
        }
        // fromHex skips characters that are no hex digits, so a garbled hash comes out shorter
        // than the 32 bytes of a SHA-256. An empty Uid or ETag is accepted.
        if (S.Pfad.isEmpty() || S.Ids.isEmpty() || S.Hash.size() != 32)
            return Fehler(QStringLiteral("ein unvollständiger Eintrag"));
        if (Pfade.contains(S.Pfad))
            AStand.WidersprichtS = true;
        Pfade.insert(S.Pfad);
        AStand.Eintraege.append(S);
    }
    return true;
}

bool StandLesen(const QString &ADatei, TAbgleichStand &AStand, QString &AFehler) {
    AStand = TAbgleichStand();
    QFile Datei(ADatei);
    if (!Datei.exists())
        return true;
    const auto Beschaedigt = [&](const QString &AGrund) {
        // Both values go into one arg call, so a "%2" inside the file name is not taken for the
        // place of the reason.
        AFehler = QStringLiteral("Der Stand des letzten Abgleichs in \"%1\" kann nicht gelesen "
                                 "werden (%2). Wird die Datei gelöscht, beginnt der nächste "
                                 "Abgleich wie der erste.")
                      .arg(ADatei, AGrund);
        AStand = TAbgleichStand();
        return false;
    };
    if (!Datei.open(QIODevice::ReadOnly))
        return Beschaedigt(Datei.errorString());
    // Looked at before readAll, which takes the whole file into memory.
    if (Datei.size() > MaxStandGroesse)
        return Beschaedigt(QStringLiteral("die Datei ist zu groß"));
    QString Grund;
    if (!StandAusJson(Datei.readAll(), AStand, Grund))
        return Beschaedigt(Grund);
    return true;
}

bool StandSchreiben(const QString &ADatei, const TAbgleichStand &AStand, QString &AFehler) {
    QJsonArray Eintraege;
    // WidersprichtS is not stored; the reader works it out anew from the entries.
    for (const TStandEintrag &S : AStand.Eintraege) {
        QJsonArray Ids;
        for (qint32 I : S.Ids)
            Ids.append(I);
        Eintraege.append(
            QJsonObject{{QStringLiteral("Pfad"), S.Pfad},
                        {QStringLiteral("Uid"), S.Uid},
                        {QStringLiteral("ETag"), QString::fromUtf8(S.ETag)},
                        {QStringLiteral("Ids"), Ids},
                        {QStringLiteral("Hash"), QString::fromLatin1(S.Hash.toHex())}});
    }
    const QJsonObject O{{QStringLiteral("Version"), StandVersion},
                        {QStringLiteral("Adresse"), AStand.Adresse},
                        {QStringLiteral("Kalender"), AStand.Kalender},
                        {QStringLiteral("SyncToken"), AStand.SyncToken},
                        {QStringLiteral("EigeneSeitToken"), AStand.EigeneSeitTokenS},
                        {QStringLiteral("Eintraege"), Eintraege}};
    QSaveFile Datei(ADatei);
    QString Grund;
    // The first step that fails ends the chain, so a later one cannot overwrite Grund. QSaveFile
    // replaces the target only on commit, so giving up before that leaves the old state in place.
    if (!SpeichernOeffnen(Datei, &Grund) ||
        !SpeichernSchreiben(Datei, QJsonDocument(O).toJson(QJsonDocument::Indented), &Grund) ||
        !SpeichernAbschliessen(Datei, &Grund)) {
        AFehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                      .arg(ADatei, Grund);
        return false;
    }
    return true;
}
