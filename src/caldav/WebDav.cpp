/*
 * Carries out the requests of a synchronisation as WebDAV/CalDAV over https. Each operation builds
 * its headers and XML and goes through Anfrage, which waits in a local event loop until the reply
 * ends or a bound set by Begrenzen aborts it. Multi-status answers are read by MultistatusLesen
 * into entries with decoded paths, which the operations turn into listings. An HTTP error status
 * is passed on as it is; a Status of 0 comes with a German text in Fehler. The deadline is one
 * point in time shared by the requests that follow, not a time for each.
 */
#include "caldav/WebDav.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// Elements are told apart by namespace and local name, because the server is free to choose its
// prefixes.
const QLatin1String DavNs("DAV:");
const QLatin1String CalDavNs("urn:ietf:params:xml:ns:caldav");

// "HTTP/1.1 404 Not Found" -> 404.
int StatusAusZeile(const QString &AZeile) {
    // A line without a second word, or with one that is no number, gives 0, which no caller takes
    // for success.
    const QStringList Teile = AZeile.simplified().split(QLatin1Char(' '));
    return Teile.size() >= 2 ? Teile[1].toInt() : 0;
}

// For messages: QUrl::port() is -1 when the address names no port, and then the host stands alone.
QString Hostname(const QUrl &AUrl) {
    return AUrl.port() > 0 ? QStringLiteral("%1:%2").arg(AUrl.host()).arg(AUrl.port())
                           : AUrl.host();
}

} // namespace

// Makes "/kal/" and "/kal" compare equal, as servers name a collection either way. A lone "/"
// stays, so the root does not become an empty path.
QString PfadOhneSchraegstrich(const QString &APfad) {
    QString P = APfad;
    while (P.size() > 1 && P.endsWith(QLatin1Char('/')))
        P.chop(1);
    return P;
}

// Reads the answer as a stream. Stapel holds the open elements, Props gathers one propstat and
// Eintrag one response. A propstat's status may follow its properties, so they are merged into
// Eintrag only at its end tag. OkS is set on the last lines alone; the early returns for a wrong
// root or too much depth do not reach it.
TMultistatus MultistatusLesen(const QByteArray &AXml, const QUrl &ABasis, int AMaxTiefe) {
    TMultistatus M;
    QXmlStreamReader X(AXml);
    QStringList Stapel; // local names of the open elements
    TDavEintrag Eintrag;
    TDavEintrag Props; // the properties of the open propstat
    int PropStatus = 0;
    bool MultistatusS = false;
    // The element being read is already on the stack, so its parent is the last but one.
    auto Eltern = [&Stapel]() {
        return Stapel.size() >= 2 ? Stapel[Stapel.size() - 2] : QString();
    };
    auto Innerhalb = [&Stapel](const QString &AName) { return Stapel.contains(AName); };
    while (!X.atEnd()) {
        X.readNext();
        if (X.isStartElement()) {
            const QString Name = X.name().toString();
            const bool DavS = X.namespaceUri() == DavNs;
            // Every element looks at the ones it is in: a bound on their number keeps a
            // deeply nested answer from costing the square of its depth.
            if (Stapel.size() >= AMaxTiefe)
                return M;
            Stapel.append(Name);
            // The root decides: an HTML page sent with a success status, for instance, ends the
            // reading here.
            if (Stapel.size() == 1) {
                if (Name != QLatin1String("multistatus") || !DavS)
                    return M;
                MultistatusS = true;
                continue;
            }
            if (DavS && Name == QLatin1String("response")) {
                Eintrag = TDavEintrag();
            } else if (DavS && Name == QLatin1String("propstat")) {
                // A response may hold several propstats, say one with 200 for the ETag and one
                // with 404 for properties the server lacks. Starting afresh keeps their values and
                // status apart.
                Props = TDavEintrag();
                PropStatus = 0;
            } else if (DavS && Name == QLatin1String("href") &&
                       Eltern() == QLatin1String("response")) {
                // readElementText also consumes the end tag, so the branch for end elements never
                // sees this one and the name must come off the stack by hand. The other branches
                // that read text do the same.
                const QString Href = X.readElementText().trimmed();
                Stapel.removeLast();
                // Only paths on the collection's own server count.
                const QUrl Ziel = ABasis.resolved(QUrl(Href));
                // A relative href is resolved against the collection's address, and
                // "/kal/a%20b.ics" becomes "/kal/a b.ics". An href that fails the test below
                // leaves the path empty, and the entry is dropped at the end of its response.
                const QString Pfad = Ziel.path(QUrl::FullyDecoded);
                if (Ziel.isValid() && Ziel.scheme() == ABasis.scheme() &&
                    Ziel.host() == ABasis.host() && Ziel.port() == ABasis.port() &&
                    Pfad.startsWith(QLatin1Char('/')))
                    Eintrag.Pfad = Pfad;
            } else if (DavS && Name == QLatin1String("status")) {
                // Asked before the name is taken off the stack; afterwards Eltern() would name the
                // grandparent.
                const QString Eltern0 = Eltern();
                const int S = StatusAusZeile(X.readElementText());
                Stapel.removeLast();
                // Inside a propstat the status covers its properties only; directly in the
                // response it covers the whole resource, as with the 404 of a removed one.
                if (Eltern0 == QLatin1String("propstat"))
                    PropStatus = S;
                else if (Eltern0 == QLatin1String("response"))
                    Eintrag.Status = S;
            } else if (DavS && Name == QLatin1String("getetag") &&
                       Innerhalb(QStringLiteral("prop"))) {
                Props.ETag = X.readElementText().trimmed().toUtf8();
                Stapel.removeLast();
            } else if (X.namespaceUri() == CalDavNs && Name == QLatin1String("calendar-data") &&
                       Innerhalb(QStringLiteral("prop"))) {
                Props.Kalenderdaten = X.readElementText().toUtf8();
                // Kept beside the text so that an empty calendar-data differs from none at all.
                Props.KalenderdatenS = true;
                Stapel.removeLast();
            } else if (DavS && Name == QLatin1String("sync-token")) {
                const QString Eltern0 = Eltern();
                const QString T = X.readElementText().trimmed();
                Stapel.removeLast();
                // Directly under the root it is the token of the report; anywhere else it is taken
                // as a property of the collection.
                if (Eltern0 == QLatin1String("multistatus"))
                    M.SyncToken = T;
                else
                    Props.SyncToken = T;
            } else if (Innerhalb(QStringLiteral("resourcetype"))) {
                if (DavS && Name == QLatin1String("collection"))
                    Props.SammlungS = true;
                else if (X.namespaceUri() == CalDavNs && Name == QLatin1String("calendar"))
                    Props.KalenderS = true;
            } else if (DavS && Name == QLatin1String("sync-collection") &&
                       Innerhalb(QStringLiteral("supported-report-set"))) {
                // The name lies several levels below supported-report-set, so any open ancestor
                // counts and not just the parent.
                Props.SyncBerichtS = true;
            }
        } else if (X.isEndElement()) {
            const QString Name = X.name().toString();
            // Done before the namespace is looked at: elements of other namespaces were put on the
            // stack too and must leave it.
            if (!Stapel.isEmpty())
                Stapel.removeLast();
            if (X.namespaceUri() != DavNs)
                continue;
            // Properties under another status, or without one (0), are left out. The merge goes
            // field by field, so a second successful propstat adds to the first and an empty value
            // does not erase an earlier one.
            if (Name == QLatin1String("propstat") && PropStatus >= 200 && PropStatus < 300) {
                if (!Props.ETag.isEmpty())
                    Eintrag.ETag = Props.ETag;
                if (Props.KalenderdatenS) {
                    Eintrag.Kalenderdaten = Props.Kalenderdaten;
                    Eintrag.KalenderdatenS = true;
                }
                Eintrag.SammlungS |= Props.SammlungS;
                Eintrag.KalenderS |= Props.KalenderS;
                Eintrag.SyncBerichtS |= Props.SyncBerichtS;
                if (!Props.SyncToken.isEmpty())
                    Eintrag.SyncToken = Props.SyncToken;
            } else if (Name == QLatin1String("response")) {
                if (!Eintrag.Pfad.isEmpty())
                    M.Eintraege.append(Eintrag);
            }
        }
    }
    // The loop also ends on an XML error. Entries read up to a cut-off stay in M, but OkS is
    // false, so a partial listing can be told from a whole one.
    M.OkS = MultistatusS && !X.hasError();
    return M;
}

TDavKlient::TDavKlient(const QUrl &ABasis, const QString &ABenutzer, const QString &APasswort,
                       const QList<QByteArray> &AVertraute)
    : FBasis(ABasis), FVertraute(AVertraute), FNetz(std::make_unique<QNetworkAccessManager>()) {
    // Made once and sent with the first attempt of each request, without waiting for the server to
    // ask for it.
    FAnmeldung = "Basic " + (ABenutzer + QLatin1Char(':') + APasswort).toUtf8().toBase64();
    // A redirection is not followed but returned with its 3xx status and its target in Ort, so the
    // credentials do not travel on to another address.
    FNetz->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

TDavKlient::~TDavKlient() {
    // The connections (and their TLS state) go now, not at some later turn of an event loop
    // a program like kalvora-cli never reaches again.
    FNetz->clearConnectionCache();
}

// Applies to the requests made afterwards. Without a function in AAbgebrochen nothing can cancel,
// and user input is held back while a request waits.
void TDavKlient::Begrenzen(qint64 AMaxBytes, const QDeadlineTimer &AFrist,
                           const std::function<bool()> &AAbgebrochen) {
    FMaxBytes = AMaxBytes;
    FFrist = AFrist;
    FAbgebrochen = AAbgebrochen;
}

QString TDavKlient::AbbruchText() {
    return QStringLiteral("Der Abgleich wurde abgebrochen; es wurde nichts geändert.");
}

// APfad is a decoded path: DecodedMode takes a percent sign literally and encodes it, so
// "/kal/100%.ics" is sent as "/kal/100%25.ics". Query and fragment of the base address are
// dropped.
QUrl TDavKlient::Url(const QString &APfad) const {
    QUrl U = FBasis;
    U.setPath(APfad, QUrl::DecodedMode);
    U.setQuery(QString());
    U.setFragment(QString());
    return U;
}

// Blocks until the reply is finished. The caller must look at Status: a 404 or 412 is a normal
// return with Fehler empty, while 0 means that no usable answer came.
TDavAntwort TDavKlient::Anfrage(const QByteArray &AMethode, const QString &APfad,
                                const QByteArray &ATiefe, const QByteArray &AKoerper,
                                const QList<QPair<QByteArray, QByteArray>> &AKopf) {
    ++FAnfragen;
    TDavAntwort A;
    const QUrl Ziel = Url(APfad);
    // Basic authentication goes only over TLS.
    if (Ziel.scheme() != QLatin1String("https")) {
        A.Fehler = QStringLiteral("Die Adresse \"%1\" ist keine https-Adresse.")
                       .arg(Ziel.toDisplayString());
        return A;
    }
    QNetworkRequest R(Ziel);
    R.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    R.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    R.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    const QString Server0 = Hostname(Ziel);
    // Checked before anything is sent, so a run of many small requests stops at the first one
    // after the deadline.
    if (FFrist.hasExpired()) {
        A.Fehler = QStringLiteral("Der Abgleich mit dem Server %1 dauert zu lange und wurde "
                                  "beendet.")
                       .arg(Server0);
        return A;
    }
    // The transfer timeout is cut to the time left, with 1 ms as the least because 0 would switch
    // it off. A deadline without end needs its own case: its remainingTime is -1, which the clamp
    // would turn into 1 ms.
    R.setTransferTimeout(FFrist.isForever()
                             ? TimeoutMs
                             : int(std::clamp<qint64>(FFrist.remainingTime(), 1, TimeoutMs)));
    // A copy for this request; the accepted certificates do not enter the default configuration of
    // the program.
    QSslConfiguration Ssl = QSslConfiguration::defaultConfiguration();
    for (const QByteArray &Pem : FVertraute)
        Ssl.addCaCertificates(QSslCertificate::fromData(Pem, QSsl::Pem));
    R.setSslConfiguration(Ssl);
    R.setRawHeader("Authorization", FAnmeldung);
    R.setRawHeader("User-Agent", "Kalvora");
    if (!ATiefe.isEmpty())
        R.setRawHeader("Depth", ATiefe);
    if (!AKoerper.isEmpty())
        R.setHeader(QNetworkRequest::ContentTypeHeader,
                    AMethode == "PUT" ? QByteArray("text/calendar; charset=utf-8")
                                      : QByteArray("application/xml; charset=utf-8"));
    for (const auto &K : AKopf)
        R.setRawHeader(K.first, K.second);

    QNetworkReply *Antwort = FNetz->sendCustomRequest(R, AMethode, AKoerper);
    QByteArray Unbekannt;
    QString SslGrund;
    // The handlers below hold references to locals of this function. That holds because they run
    // while the loop waits here, and the reply is deleted before the function returns.
    QObject::connect(
        Antwort, &QNetworkReply::sslErrors, Antwort, [&, Antwort](const QList<QSslError> &AFehler) {
            const QSslCertificate Zertifikat = Antwort->sslConfiguration().peerCertificate();
            // A certificate the user accepted is trusted as it is (also when it
            // names another host or is its own authority).
            for (const QByteArray &Pem : FVertraute)
                for (const QSslCertificate &V : QSslCertificate::fromData(Pem, QSsl::Pem))
                    if (!Zertifikat.isNull() && V == Zertifikat) {
                        Antwort->ignoreSslErrors(AFehler);
                        return;
                    }
            // Without ignoreSslErrors Qt breaks the connection off. The certificate is kept so
            // that the caller gets it along with the reasons.
            Unbekannt = Zertifikat.toPem();
            QStringList Gruende;
            for (const QSslError &F : AFehler)
                Gruende.append(F.errorString());
            SslGrund = Gruende.join(QStringLiteral("; "));
        });
    // Bounds: the answer's size, the whole run's time, the user's cancel.
    enum class TEnde { Keins, ZuGross, Frist, Abbruch } Ende = TEnde::Keins;
    const auto Beenden = [&Ende, Antwort](TEnde AGrund) {
        // The first reason wins. Ende is set before abort(), which can emit finished at once and
        // end the loop.
        if (Ende == TEnde::Keins && !Antwort->isFinished()) {
            Ende = AGrund;
            Antwort->abort();
        }
    };
    QObject::connect(Antwort, &QNetworkReply::downloadProgress, Antwort,
                     [&, Beenden](qint64 AEmpfangen, qint64) {
                         if (AEmpfangen > FMaxBytes)
                             Beenden(TEnde::ZuGross);
                     });
    QTimer Wache;
    // The transfer timeout starts over whenever data moves, so a slow but steady answer would
    // outlast the deadline; this timer checks it, and the cancel, ten times a second.
    Wache.setInterval(100);
    QObject::connect(&Wache, &QTimer::timeout, Antwort, [&, Beenden] {
        if (FAbgebrochen && FAbgebrochen())
            Beenden(TEnde::Abbruch);
        else if (FFrist.hasExpired())
            Beenden(TEnde::Frist);
    });
    QEventLoop Schleife;
    QObject::connect(Antwort, &QNetworkReply::finished, &Schleife, &QEventLoop::quit);
    // A reply that has already finished sent its signal before the loop ran, and waiting for it
    // would never end.
    if (!Antwort->isFinished()) {
        Wache.start();
        // With a cancel to watch the caller keeps the input away itself and lets a key
        // through that cancels; without one no input is taken during a request.
        Schleife.exec(FAbgebrochen ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        Wache.stop();
    }

    // An aborted reply may already carry a status such as 200. It is set to 0 and the part
    // received is dropped, so half an answer cannot pass for a success.
    A.Status = Ende == TEnde::Keins
                   ? Antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
                   : 0;
    A.Daten = Ende == TEnde::Keins ? Antwort->readAll() : QByteArray();
    A.ETag = Antwort->rawHeader("ETag");
    A.Ort = Antwort->rawHeader("Location");
    const QNetworkReply::NetworkError Fehler = Antwort->error();
    const QString Grund = Antwort->errorString();
    // Finished and outside its signals: it can go at once.
    delete Antwort;
    const QString Server = Hostname(Ziel);
    // Comes before the general errors, since the refused connection would otherwise be reported as
    // a failed handshake without the certificate.
    if (!Unbekannt.isEmpty()) {
        A.Status = 0;
        A.ZertifikatPem = Unbekannt;
        A.Fehler = QStringLiteral("Das Zertifikat des Servers %1 ist nicht vertrauenswürdig "
                                  "(%2). Die Verbindung wurde abgelehnt; nur ein Zertifikat, dem "
                                  "ausdrücklich vertraut wird, wird angenommen.")
                       .arg(Server, SslGrund);
        return A;
    }
    if (Ende == TEnde::ZuGross) {
        A.Fehler = QStringLiteral("Die Antwort des Servers %1 ist zu groß (mehr als %2 MiB).")
                       .arg(Server)
                       .arg(FMaxBytes / (1024 * 1024));
        return A;
    }
    if (Ende == TEnde::Frist) {
        A.Fehler = QStringLiteral("Der Abgleich mit dem Server %1 dauert zu lange und wurde "
                                  "beendet.")
                       .arg(Server);
        return A;
    }
    if (Ende == TEnde::Abbruch) {
        A.Fehler = AbbruchText();
        return A;
    }
    // Qt reports an error for a 404 as well, but then Status is not 0 and Fehler stays empty;
    // texts are made only where no HTTP answer came.
    if (A.Status == 0) {
        switch (Fehler) {
        case QNetworkReply::ConnectionRefusedError:
            A.Fehler = QStringLiteral("Der Server %1 nimmt keine Verbindung an.").arg(Server);
            break;
        case QNetworkReply::HostNotFoundError:
            A.Fehler = QStringLiteral("Der Server %1 wurde nicht gefunden.").arg(Server);
            break;
        // Qt ends a transfer timeout as a cancelled operation. The aborts made here have returned
        // above, so what is left of that error is read as a timeout.
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            A.Fehler =
                QStringLiteral("Der Server %1 antwortet nicht (Zeitüberschreitung).").arg(Server);
            break;
        case QNetworkReply::RemoteHostClosedError:
            A.Fehler =
                QStringLiteral("Der Server %1 hat die Verbindung unerwartet beendet.").arg(Server);
            break;
        case QNetworkReply::SslHandshakeFailedError:
            A.Fehler = QStringLiteral("Die verschlüsselte Verbindung zum Server %1 ist "
                                      "fehlgeschlagen (%2).")
                           .arg(Server, Grund);
            break;
        default:
            A.Fehler = QStringLiteral("Die Verbindung zum Server %1 ist fehlgeschlagen (%2).")
                           .arg(Server, Grund);
            break;
        }
    }
    return A;
}

// ---- the remote side of a run

namespace {

// Tokens and paths may contain an ampersand or angle brackets, which would break the XML of the
// request.
QByteArray XmlText(const QString &S) {
    return S.toHtmlEscaped().toUtf8();
}

} // namespace

TDortAntwort TDavKlient::SammlungLesen(TSammlungsArt &AArt) {
    // Reset first: a success status with an unreadable body, or without an entry for the
    // collection, returns with KalenderS false.
    AArt = TSammlungsArt();
    const QString Sammlung = FBasis.path(QUrl::FullyDecoded);
    const QByteArray Frage =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:prop><d:resourcetype/><d:sync-token/><d:supported-report-set/>"
        "</d:prop></d:propfind>";
    const TDortAntwort A = Anfrage("PROPFIND", Sammlung, "0", Frage);
    if (!A.ErfolgS())
        return A;
    const TMultistatus M = MultistatusLesen(A.Daten, FBasis, FMaxTiefe);
    // Points into M and so is valid only within this function. If the collection is named twice,
    // the last entry is used.
    const TDavEintrag *Eintrag = nullptr;
    for (const TDavEintrag &E : M.Eintraege)
        if (PfadOhneSchraegstrich(E.Pfad) == PfadOhneSchraegstrich(Sammlung))
            Eintrag = &E;
    if (!M.OkS || !Eintrag)
        return A;
    AArt.KalenderS = Eintrag->KalenderS;
    // Either sign is enough: the report is listed, or the collection has a token.
    AArt.AenderungenS = Eintrag->SyncBerichtS || !Eintrag->SyncToken.isEmpty();
    AArt.SyncToken = Eintrag->SyncToken;
    return A;
}

namespace {

// The members of a multi-status answer, without the collection itself and collections in
// it.
TDortListe Mitglieder(const TMultistatus &M, const QString &ASammlung, bool AOhneETagS) {
    TDortListe L;
    L.LesbarS = M.OkS;
    L.SyncToken = M.SyncToken;
    for (const TDavEintrag &E : M.Eintraege) {
        // The path is compared too because Aenderungen asks for no resourcetype, so SammlungS may
        // be missing from its answer.
        if (E.SammlungS || PfadOhneSchraegstrich(E.Pfad) == PfadOhneSchraegstrich(ASammlung))
            continue;
        // A removed member has no ETag, so a sync report must let such entries through; in a full
        // listing they are left out.
        if (!AOhneETagS && E.ETag.isEmpty())
            continue;
        L.Eintraege.append({E.Pfad, E.ETag, E.Status == 404, {}, false});
    }
    return L;
}

} // namespace

TDortAntwort TDavKlient::Aenderungen(const QString &AToken, TDortListe &AListe) {
    AListe = TDortListe();
    const QString Sammlung = FBasis.path(QUrl::FullyDecoded);
    const QByteArray Frage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                             XmlText(AToken) +
                             "</d:sync-token><d:sync-level>1</d:sync-level>"
                             "<d:prop><d:getetag/></d:prop></d:sync-collection>";
    const TDortAntwort A = Anfrage("REPORT", Sammlung, "0", Frage);
    // On a failure the list stays empty with LesbarS false, and the status tells the caller
    // whether the token was refused.
    if (A.ErfolgS())
        AListe = Mitglieder(MultistatusLesen(A.Daten, FBasis, FMaxTiefe), Sammlung, true);
    return A;
}

TDortAntwort TDavKlient::Liste(TDortListe &AListe) {
    AListe = TDortListe();
    const QString Sammlung = FBasis.path(QUrl::FullyDecoded);
    const QByteArray Frage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/>"
                             "<d:resourcetype/></d:prop></d:propfind>";
    // Depth 1 asks for the collection and its direct members; resourcetype is requested so that
    // Mitglieder can drop collections among them.
    const TDortAntwort A = Anfrage("PROPFIND", Sammlung, "1", Frage);
    if (A.ErfolgS())
        AListe = Mitglieder(MultistatusLesen(A.Daten, FBasis, FMaxTiefe), Sammlung, false);
    return A;
}

TDortAntwort TDavKlient::Mehrere(const QStringList &APfade, TDortListe &AListe) {
    AListe = TDortListe();
    QByteArray Frage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<c:calendar-multiget xmlns:d=\"DAV:\" "
                       "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                       "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
    for (const QString &P : APfade)
        Frage += "<d:href>" + XmlText(Url(P).path(QUrl::FullyEncoded)) + "</d:href>";
    Frage += "</c:calendar-multiget>";
    const TDortAntwort A = Anfrage("REPORT", FBasis.path(QUrl::FullyDecoded), "1", Frage);
    if (!A.ErfolgS())
        return A;
    const TMultistatus M = MultistatusLesen(A.Daten, FBasis, FMaxTiefe);
    AListe.LesbarS = M.OkS;
    // Taken over as the server sends them: the order may differ from APfade, and a path it does
    // not mention is missing here.
    for (const TDavEintrag &E : M.Eintraege)
        AListe.Eintraege.append(
            {E.Pfad, E.ETag, E.Status == 404, E.Kalenderdaten, E.KalenderdatenS});
    return A;
}

TDortAntwort TDavKlient::Holen(const QString &APfad) {
    return Anfrage("GET", APfad);
}

TDortAntwort TDavKlient::Ablegen(const QString &APfad, const QByteArray &AText, bool ANeuS,
                                 const QByteArray &AETag) {
    // The condition guards against overwriting a change made meanwhile. ANeuS takes precedence
    // over AETag: "If-None-Match: *" lets the PUT through only where nothing exists yet.
    QList<QPair<QByteArray, QByteArray>> Kopf;
    if (ANeuS)
        Kopf.append({QByteArray("If-None-Match"), QByteArray("*")});
    else if (!AETag.isEmpty())
        Kopf.append({QByteArray("If-Match"), AETag});
    return Anfrage("PUT", APfad, {}, AText, Kopf);
}

TDortAntwort TDavKlient::Entfernen(const QString &APfad, const QByteArray &AETag) {
    QList<QPair<QByteArray, QByteArray>> Kopf;
    // With an ETag, a resource changed since then answers 412 and stays; without one it is deleted
    // whatever its version.
    if (!AETag.isEmpty())
        Kopf.append({QByteArray("If-Match"), AETag});
    return Anfrage("DELETE", APfad, {}, {}, Kopf);
}

TDortAntwort TDavKlient::ETagLesen(const QString &APfad) {
    const QByteArray Frage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/></d:prop>"
                             "</d:propfind>";
    TDortAntwort A = Anfrage("PROPFIND", APfad, "0", Frage);
    if (!A.ErfolgS())
        return A;
    const TMultistatus M = MultistatusLesen(A.Daten, FBasis, FMaxTiefe);
    // Replaces what Anfrage took from the ETag header, which belongs to the PROPFIND answer and
    // not to the resource. Depth 0 asks about this one resource, so the first entry is used; no
    // entry gives an empty ETag.
    A.ETag = M.Eintraege.isEmpty() ? QByteArray() : M.Eintraege.first().ETag;
    return A;
}
