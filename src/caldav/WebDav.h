#pragma once
// A small WebDAV client for calendar collections (RFC 4918, RFC 4791, RFC 6578): requests over
// HTTPS with Basic authentication, one at a time in a local event loop, and the reader of the
// multi-status answers.
#include "caldav/Gegenstelle.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;

// The answer to one request.
using TDavAntwort = TDortAntwort;

// One <response> of a multi-status answer.
struct TDavEintrag {
    // The resource's path, decoded.
    QString Pfad;
    // The status of the response itself (a removed member in a sync report: 404); 0 when it
    // has none, only statuses of its properties.
    int Status = 0;
    // Properties found (status 2xx):
    QByteArray ETag;
    QByteArray Kalenderdaten;
    bool KalenderdatenS = false;
    bool SammlungS = false;    // resourcetype collection
    bool KalenderS = false;    // resourcetype calendar
    bool SyncBerichtS = false; // supported-report-set holds sync-collection
    QString SyncToken;
};

struct TMultistatus {
    bool OkS = false;
    QList<TDavEintrag> Eintraege;
    // The sync-token of a sync report.
    QString SyncToken;
};

// Reads a multi-status answer; paths are resolved against ABasis, and responses naming
// another server (or no absolute path) are left out. An answer nested deeper than
// AMaxTiefe elements is not read (OkS false).
TMultistatus MultistatusLesen(const QByteArray &AXml, const QUrl &ABasis, int AMaxTiefe = 64);

// A path as a decoded path for comparisons: without a trailing slash.
QString PfadOhneSchraegstrich(const QString &APfad);

// The client of one collection; as the remote side of a run (TGegenstelle) it speaks
// PROPFIND, the sync-collection and calendar-multiget reports, GET, PUT and DELETE.
class TDavKlient : public TGegenstelle {
public:
    // ABasis: the https address of the collection. AVertraute: certificates (PEM) trusted
    // besides the system's certificate authorities.
    TDavKlient(const QUrl &ABasis, const QString &ABenutzer, const QString &APasswort,
               const QList<QByteArray> &AVertraute);
    ~TDavKlient() override;
    TDavKlient(const TDavKlient &) = delete;
    TDavKlient &operator=(const TDavKlient &) = delete;

    // One request to the path APfad (decoded) on the collection's server. ATiefe is the
    // Depth header (none when empty); AKopf further headers. Waits in a local event loop; a
    // transfer that stalls for ATimeoutMs ends with an error.
    TDavAntwort Anfrage(const QByteArray &AMethode, const QString &APfad,
                        const QByteArray &ATiefe = {}, const QByteArray &AKoerper = {},
                        const QList<QPair<QByteArray, QByteArray>> &AKopf = {});

    // Bounds for every request from now on: an answer of more than AMaxBytes ends with an
    // error, so does a request still running at AFrist, and one during which AAbgebrochen
    // says true (asked ten times a second).
    void Begrenzen(qint64 AMaxBytes, const QDeadlineTimer &AFrist,
                   const std::function<bool()> &AAbgebrochen);

    // Multi-status answers nested deeper than this are not read (default 64).
    void SetzeMaxTiefe(int AMaxTiefe) { FMaxTiefe = AMaxTiefe; }

    // The remote side of a run, on the collection ABasis.
    TDortAntwort SammlungLesen(TSammlungsArt &AArt) override;
    TDortAntwort Aenderungen(const QString &AToken, TDortListe &AListe) override;
    TDortAntwort Liste(TDortListe &AListe) override;
    TDortAntwort Mehrere(const QStringList &APfade, TDortListe &AListe) override;
    TDortAntwort Holen(const QString &APfad) override;
    TDortAntwort Ablegen(const QString &APfad, const QByteArray &AText, bool ANeuS,
                         const QByteArray &AETag) override;
    TDortAntwort Entfernen(const QString &APfad, const QByteArray &AETag) override;
    TDortAntwort ETagLesen(const QString &APfad) override;

    QUrl Url(const QString &APfad) const;
    const QUrl &Basis() const { return FBasis; }
    // Requests sent so far.
    int Anfragen() const { return FAnfragen; }

    static constexpr int TimeoutMs = 60000;
    // The German reason of a request ended because the user cancelled it.
    static QString AbbruchText();

private:
    QUrl FBasis;
    QByteArray FAnmeldung;
    QList<QByteArray> FVertraute;
    std::unique_ptr<QNetworkAccessManager> FNetz;
    int FAnfragen = 0;
    qint64 FMaxBytes = 64LL * 1024 * 1024;
    QDeadlineTimer FFrist = QDeadlineTimer::Forever;
    std::function<bool()> FAbgebrochen;
    int FMaxTiefe = 64;
};
