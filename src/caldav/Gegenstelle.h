#pragma once
// The remote side of a synchronisation: one calendar collection, whatever carries the
// requests. The run asks it for the collection's listing, fetches resources, writes them
// under a condition and deletes them; each answer has an HTTP-like status (2xx success, 404
// or 410 gone, 412 a condition not met, 0 no answer with the reason in Fehler), so the run's
// rules do not depend on the protocol. TDavKlient (caldav/WebDav.h) is the WebDAV/CalDAV side;
// tests put in one of their own in memory.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The answer to one request.
struct TDortAntwort {
    // The status; 0 when no answer came (then Fehler says why).
    int Status = 0;
    QByteArray Daten;
    QByteArray ETag;
    QByteArray Ort; // Location of a redirection
    QString Fehler;
    // The server's certificate (PEM) when it was not trusted.
    QByteArray ZertifikatPem;
    bool ErfolgS() const { return Status >= 200 && Status < 300; }
};

// What the collection is.
struct TSammlungsArt {
    // It is a calendar collection (false also when the answer could not be read).
    bool KalenderS = false;
    // It names its changes since a token (Aenderungen).
    bool AenderungenS = false;
    // Its current sync token (may be empty).
    QString SyncToken;
};

// One member of a listing, or one resource fetched.
struct TDortEintrag {
    QString Pfad; // decoded path on the server
    QByteArray ETag;
    // Named as removed (a sync report's 404, a resource asked for that is gone).
    bool EntferntS = false;
    // The resource's text, when the answer held it.
    QByteArray Daten;
    bool DatenS = false;
};

struct TDortListe {
    // The answer could be read as a whole.
    bool LesbarS = false;
    QList<TDortEintrag> Eintraege;
    // The token of the listing (Aenderungen), empty when it gave none.
    QString SyncToken;
};

class TGegenstelle {
public:
    virtual ~TGegenstelle() = default;

    // What the collection is (AArt); the answer says whether the request itself succeeded.
    virtual TDortAntwort SammlungLesen(TSammlungsArt &AArt) = 0;
    // The members changed (with their ETag, which may be missing) or removed since the
    // token. Status 400, 403 or 409: the token is not known (any more).
    virtual TDortAntwort Aenderungen(const QString &AToken, TDortListe &AListe) = 0;
    // Every member of the collection with an ETag.
    virtual TDortAntwort Liste(TDortListe &AListe) = 0;
    // Several resources at once: their text and ETag, or EntferntS. A list that is not
    // LesbarS is fetched one by one.
    virtual TDortAntwort Mehrere(const QStringList &APfade, TDortListe &AListe) = 0;
    // One resource: its text (Daten) and ETag.
    virtual TDortAntwort Holen(const QString &APfad) = 0;
    // Writes a resource: ANeuS only where there is none (else 412); otherwise only while its
    // ETag is AETag (else 412), without a condition when AETag is empty. The new ETag when
    // the server gives it at once.
    virtual TDortAntwort Ablegen(const QString &APfad, const QByteArray &AText, bool ANeuS,
                                 const QByteArray &AETag) = 0;
    // Deletes a resource while its ETag is AETag (else 412; no condition when empty).
    virtual TDortAntwort Entfernen(const QString &APfad, const QByteArray &AETag) = 0;
    // The resource's current ETag (in ETag; empty when the server names none).
    virtual TDortAntwort ETagLesen(const QString &APfad) = 0;
};
