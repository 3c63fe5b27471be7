/*
 * Each request passes through Anfrage before it looks at the resources, so a change made by the
 * hook is already seen by the request it precedes. Writes and deletions, whether by a request or
 * by the test directly, end in Schreiben or Loeschen, which raise one counter and note its value
 * for the path. The sync token is that counter as text, and Aenderungen lists the paths whose
 * noted number is higher than the token's.
 */
#pragma once
// A calendar collection in memory as the remote side of a run: resources with ETags, a
// change log behind its sync tokens, and the conditions of a write or a deletion (412, 404).
// A test changes it between two requests through Vorher, as another client would.
#include "caldav/Gegenstelle.h"

#include <QMap>
#include <QSet>
#include <functional>

class TSpeicherGegenstelle : public TGegenstelle {
public:
    struct TRessource {
        QByteArray ETag;
        QByteArray Text;
    };
    QMap<QString, TRessource> Ressourcen;
    // The collection names its changes since a token (else only the whole listing).
    bool AenderungenS = true;
    // Called before each request with its kind ("PUT", "DELETE", "GET", ...) and path.
    std::function<void(const QString &AArt, const QString &APfad)> Vorher;
    // Every request, as "KIND path".
    QStringList Protokoll;

    // Another client writes or deletes a resource.
    void Schreiben(const QString &APfad, const QByteArray &AText) {
        // Even an unchanged text gets a new ETag, so writing the same bytes again counts as a
        // change.
        Ressourcen[APfad] = {NeuerETag(), AText};
        Geaendert(APfad);
    }
    void Loeschen(const QString &APfad) {
        // The path stays in FAenderung although its resource is gone; without that Aenderungen
        // could not report the deletion.
        Ressourcen.remove(APfad);
        Geaendert(APfad);
    }
    // Requests that changed something ("PUT", "DELETE") in the protocol.
    QStringList Schreibende() const {
        QStringList L;
        for (const QString &Z : Protokoll)
            if (Z.startsWith(QLatin1String("PUT ")) || Z.startsWith(QLatin1String("DELETE ")))
                L.append(Z);
        return L;
    }

    TDortAntwort SammlungLesen(TSammlungsArt &AArt) override {
        Anfrage(QStringLiteral("PROPFIND"), {});
        AArt.KalenderS = true;
        AArt.AenderungenS = AenderungenS;
        AArt.SyncToken = AenderungenS ? Token() : QString();
        return Status(207);
    }
    TDortAntwort Aenderungen(const QString &AToken, TDortListe &AListe) override {
        Anfrage(QStringLiteral("REPORT-SYNC"), {});
        AListe = TDortListe();
        bool OkS = false;
        // The prefix has nine characters, so "speicher-12" gives 12. A token of another form
        // leaves OkS false, and one ahead of FStand is refused as well.
        const qint64 Seit =
            AToken.startsWith(QLatin1String("speicher-")) ? AToken.mid(9).toLongLong(&OkS) : -1;
        if (!OkS || Seit < 0 || Seit > FStand)
            return Status(409);
        AListe.LesbarS = true;
        // A path has one number, its latest, so it is listed once in its present condition:
        // changed at 2 and 5, asked since 3, it appears with its current ETag.
        for (auto A = FAenderung.constBegin(); A != FAenderung.constEnd(); ++A)
            if (A.value() > Seit) {
                const auto R = Ressourcen.constFind(A.key());
                AListe.Eintraege.append({A.key(),
                                         R == Ressourcen.constEnd() ? QByteArray() : R->ETag,
                                         R == Ressourcen.constEnd(),
                                         {},
                                         false});
            }
        AListe.SyncToken = Token();
        return Status(207);
    }
    TDortAntwort Liste(TDortListe &AListe) override {
        Anfrage(QStringLiteral("PROPFIND-1"), {});
        AListe = TDortListe();
        AListe.LesbarS = true;
        // The listing carries no texts, hence the false at the end; Mehrere sets that field to
        // true where it delivers one.
        for (auto R = Ressourcen.constBegin(); R != Ressourcen.constEnd(); ++R)
            AListe.Eintraege.append({R.key(), R->ETag, false, {}, false});
        return Status(207);
    }
    TDortAntwort Mehrere(const QStringList &APfade, TDortListe &AListe) override {
        Anfrage(QStringLiteral("REPORT-MULTIGET"), {});
        AListe = TDortListe();
        AListe.LesbarS = true;
        // A path without a resource becomes an entry marked as gone and does not fail the whole
        // request.
        for (const QString &P : APfade) {
            const auto R = Ressourcen.constFind(P);
            if (R == Ressourcen.constEnd())
                AListe.Eintraege.append({P, {}, true, {}, false});
            else
                AListe.Eintraege.append({P, R->ETag, false, R->Text, true});
        }
        return Status(207);
    }
    TDortAntwort Holen(const QString &APfad) override {
        Anfrage(QStringLiteral("GET"), APfad);
        const auto R = Ressourcen.constFind(APfad);
        if (R == Ressourcen.constEnd())
            return Status(404);
        TDortAntwort A = Status(200);
        A.Daten = R->Text;
        A.ETag = R->ETag;
        return A;
    }
    TDortAntwort Ablegen(const QString &APfad, const QByteArray &AText, bool ANeuS,
                         const QByteArray &AETag) override {
        Anfrage(QStringLiteral("PUT"), APfad);
        const auto R = Ressourcen.constFind(APfad);
        const bool DaS = R != Ressourcen.constEnd();
        // A new resource needs a free path; an ETag needs an existing resource that still has it.
        // With neither condition the text is written unconditionally.
        if ((ANeuS && DaS) || (!ANeuS && !AETag.isEmpty() && (!DaS || R->ETag != AETag)))
            return Status(412);
        Schreiben(APfad, AText);
        TDortAntwort A = Status(DaS ? 204 : 201);
        // Looked up again because R was taken before the write and may be the end iterator.
        A.ETag = Ressourcen[APfad].ETag;
        return A;
    }
    TDortAntwort Entfernen(const QString &APfad, const QByteArray &AETag) override {
        Anfrage(QStringLiteral("DELETE"), APfad);
        const auto R = Ressourcen.constFind(APfad);
        if (R == Ressourcen.constEnd())
            return Status(404);
        // An empty ETag deletes whatever version is there.
        if (!AETag.isEmpty() && R->ETag != AETag)
            return Status(412);
        Loeschen(APfad);
        return Status(204);
    }
    TDortAntwort ETagLesen(const QString &APfad) override {
        Anfrage(QStringLiteral("PROPFIND-ETAG"), APfad);
        const auto R = Ressourcen.constFind(APfad);
        if (R == Ressourcen.constEnd())
            return Status(404);
        TDortAntwort A = Status(207);
        A.ETag = R->ETag;
        return A;
    }

private:
    qint64 FStand = 0;
    // Counted apart from FStand, which deletions raise too; a path deleted and written again never
    // gets an earlier ETag back.
    int FETag = 0;
    QMap<QString, qint64> FAenderung; // path -> number of its last change

    QString Token() const { return QStringLiteral("speicher-%1").arg(FStand); }
    QByteArray NeuerETag() { return "\"e" + QByteArray::number(++FETag) + '"'; }
    void Geaendert(const QString &APfad) { FAenderung[APfad] = ++FStand; }
    void Anfrage(const QString &AArt, const QString &APfad) {
        // The hook runs before the protocol entry, and its own direct calls of Schreiben or
        // Loeschen are not logged.
        if (Vorher)
            Vorher(AArt, APfad);
        Protokoll.append(APfad.isEmpty() ? AArt : AArt + QLatin1Char(' ') + APfad);
    }
    static TDortAntwort Status(int AStatus) {
        TDortAntwort A;
        A.Status = AStatus;
        return A;
    }
};
