#pragma once
// A small WebDAV client for calendar collections (RFC 4918, RFC 4791, RFC 6578): requests over
// HTTPS with Basic authentication, one at a time in a local event loop, and the reader of the
// multi-status answers.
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
struct TDavAntwort {
    // The HTTP status; 0 when no answer came (then Fehler says why).
    int Status = 0;
    QByteArray Daten;
    QByteArray ETag;
    QByteArray Ort; // Location of a redirection
    QString Fehler;
    // The server's certificate (PEM) when it was not trusted.
    QByteArray ZertifikatPem;
    bool ErfolgS() const { return Status >= 200 && Status < 300; }
};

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

class TDavKlient {
public:
    // ABasis: the https address of the collection. AVertraute: certificates (PEM) trusted
    // besides the system's certificate authorities.
    TDavKlient(const QUrl &ABasis, const QString &ABenutzer, const QString &APasswort,
               const QList<QByteArray> &AVertraute);
    ~TDavKlient();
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
};
