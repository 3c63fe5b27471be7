// Synchronisation with a real CalDAV server: Radicale, started for each test on a free local
// port over TLS with a certificate made for the test, Basic authentication from an htpasswd
// file, and a temporary storage folder.
#include "caldav/Abgleich.h"
#include "caldav/AbgleichPlan.h"
#include "caldav/AbgleichStand.h"
#include "caldav/WebDav.h"
#include "common/Bausteine.h"
#include "common/Zeichentabelle.h"
#include "data/DateiRegeln.h"
#include "data/DateiText.h"
#include "data/Wiederholung.h"
#include "ical/ICalendar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString Benutzer = QStringLiteral("anna");
const QString Passwort = QStringLiteral("geheim 42");

QByteArray DateiInhalt(const QString &ADatei) {
    QFile F(ADatei);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

bool Schreiben(const QString &ADatei, const QByteArray &AInhalt) {
    QFile F(ADatei);
    return F.open(QIODevice::WriteOnly | QIODevice::Truncate) && F.write(AInhalt) == AInhalt.size();
}

// One Radicale server with one calendar collection /anna/kalender/.
class TRadicale {
public:
    QTemporaryDir Ordner;
    QProcess Prozess;
    int Port = 0;
    QByteArray ZertifikatPem;

    QString Pfad(const QString &AName) const { return Ordner.filePath(AName); }
    QString Adresse() const {
        return QStringLiteral("https://127.0.0.1:%1/%2/kalender/").arg(Port).arg(Benutzer);
    }
    QString Sammlung() const { return QStringLiteral("/%1/kalender/").arg(Benutzer); }

    // Certificate, users, configuration and the empty collection.
    bool Vorbereiten(QString &AFehler) {
        QProcess O;
        O.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                 QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), Pfad(QStringLiteral("schluessel.pem")),
                 QStringLiteral("-out"), Pfad(QStringLiteral("zertifikat.pem")),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
        if (!O.waitForFinished(120000) || O.exitCode() != 0) {
            AFehler = QStringLiteral("openssl: ") + QString::fromUtf8(O.readAllStandardError());
            return false;
        }
        ZertifikatPem = DateiInhalt(Pfad(QStringLiteral("zertifikat.pem")));
        Schreiben(Pfad(QStringLiteral("benutzer")),
                  (Benutzer + QLatin1Char(':') + Passwort).toUtf8() + '\n');
        const QString Kal = Pfad(QStringLiteral("speicher/collection-root/anna/kalender"));
        QDir().mkpath(Kal);
        Schreiben(Kal + QStringLiteral("/.Radicale.props"), "{\"tag\": \"VCALENDAR\"}");
        QTcpServer Frei;
        if (!Frei.listen(QHostAddress::LocalHost, 0)) {
            AFehler = QStringLiteral("kein freier Port");
            return false;
        }
        Port = Frei.serverPort();
        Frei.close();
        const QString Konfiguration =
            QStringLiteral(
                "[server]\nhosts = 127.0.0.1:%1\nssl = True\ncertificate = %2\nkey = %3\n"
                "[auth]\ntype = htpasswd\nhtpasswd_filename = %4\n"
                "htpasswd_encryption = plain\n"
                "[storage]\nfilesystem_folder = %5\n"
                "[web]\ntype = none\n[logging]\nlevel = warning\n")
                .arg(Port)
                .arg(Pfad(QStringLiteral("zertifikat.pem")), Pfad(QStringLiteral("schluessel.pem")),
                     Pfad(QStringLiteral("benutzer")), Pfad(QStringLiteral("speicher")));
        Schreiben(Pfad(QStringLiteral("radicale.conf")), Konfiguration.toUtf8());
        return true;
    }

    // Starts the server and waits (generously) until it takes connections.
    bool Starten(QString &AFehler) {
        Prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Prozess.start(QStringLiteral("radicale"),
                      {QStringLiteral("--config"), Pfad(QStringLiteral("radicale.conf"))});
        if (!Prozess.waitForStarted(60000)) {
            AFehler = QStringLiteral("radicale startet nicht: ") + Prozess.errorString();
            return false;
        }
        QElapsedTimer Uhr;
        Uhr.start();
        while (Uhr.elapsed() < 60000) {
            if (Prozess.state() != QProcess::Running) {
                AFehler = QStringLiteral("radicale hat sich beendet");
                return false;
            }
            // A whole request (a bare connection would make the server log a failed
            // handshake).
            TDavKlient K(QUrl(Adresse()), Benutzer, Passwort, {ZertifikatPem});
            if (K.Anfrage("OPTIONS", Sammlung()).Status != 0)
                return true;
            QThread::msleep(200);
        }
        AFehler = QStringLiteral("radicale nimmt keine Verbindung an");
        return false;
    }

    void Stoppen() {
        if (Prozess.state() != QProcess::NotRunning) {
            Prozess.kill();
            Prozess.waitForFinished(60000);
        }
    }

    ~TRadicale() { Stoppen(); }
};

// A resource on the server.
struct TRessource {
    QByteArray ETag;
    QByteArray Text;
};

class CalDav : public ::testing::Test {
protected:
    TRadicale Server;
    QTemporaryDir Ordner;
    QString Datei;

    void SetUp() override {
        qputenv("TZ", "Europe/Vienna");
        tzset();
        QString Fehler;
        ASSERT_TRUE(Server.Vorbereiten(Fehler)) << Fehler.toStdString();
        ASSERT_TRUE(Server.Starten(Fehler)) << Fehler.toStdString();
        Datei = Ordner.filePath(QStringLiteral("Kalender.kvf"));
    }

    TAbgleichZugang Zugang(bool AVertrautS = true) const {
        TAbgleichZugang Z;
        Z.Adresse = Server.Adresse();
        Z.Benutzer = Benutzer;
        Z.Passwort = Passwort;
        if (AVertrautS)
            Z.VertrautePem = {Server.ZertifikatPem};
        return Z;
    }

    TAbgleichErgebnis Abgleich(TDaten &D, const TAbgleichFortschritt &F = {}) {
        return Abgleichen(D, Datei, Zugang(), F);
    }

    // Requests of another client.
    TDavAntwort Anfrage(const QByteArray &AMethode, const QString &APfad,
                        const QByteArray &AKoerper = {},
                        const QList<QPair<QByteArray, QByteArray>> &AKopf = {},
                        const QByteArray &ATiefe = {}) {
        TDavKlient K(QUrl(Server.Adresse()), Benutzer, Passwort, {Server.ZertifikatPem});
        return K.Anfrage(AMethode, APfad, ATiefe, AKoerper, AKopf);
    }

    // Every resource of the collection with its ETag and text.
    QMap<QString, TRessource> Ressourcen() {
        QMap<QString, TRessource> R;
        const TDavAntwort A =
            Anfrage("PROPFIND", Server.Sammlung(),
                    "<?xml version=\"1.0\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/>"
                    "</d:prop></d:propfind>",
                    {}, "1");
        EXPECT_EQ(A.Status, 207) << A.Fehler.toStdString();
        for (const TDavEintrag &E : MultistatusLesen(A.Daten, QUrl(Server.Adresse())).Eintraege) {
            if (E.ETag.isEmpty() || E.Pfad.endsWith(QLatin1Char('/')))
                continue;
            const TDavAntwort G = Anfrage("GET", E.Pfad);
            EXPECT_EQ(G.Status, 200);
            R.insert(E.Pfad, {E.ETag, G.Daten});
        }
        return R;
    }

    QString SyncToken() {
        const TDavAntwort A =
            Anfrage("PROPFIND", Server.Sammlung(),
                    "<?xml version=\"1.0\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:sync-token/>"
                    "</d:prop></d:propfind>",
                    {}, "0");
        const TMultistatus M = MultistatusLesen(A.Daten, QUrl(Server.Adresse()));
        return M.Eintraege.isEmpty() ? QString() : M.Eintraege.first().SyncToken;
    }

    // The resource whose text contains ATeil (its path; empty when none or several).
    QString RessourceMit(const QByteArray &ATeil) {
        QString Gefunden;
        const QMap<QString, TRessource> R = Ressourcen();
        for (auto I = R.begin(); I != R.end(); ++I)
            if (I->Text.contains(ATeil)) {
                if (!Gefunden.isEmpty())
                    return QString();
                Gefunden = I.key();
            }
        return Gefunden;
    }

    // The edited calendar's series with the short text.
    static QList<TDatenClass *> Serien(const TDaten &D, const QString &AKurz) {
        QList<TDatenClass *> L;
        for (int i = 0; i < D.Count(); ++i)
            if (D[i]->IdDatei == 0 && D[i]->Kurztext == AKurz)
                L.append(D[i]);
        return L;
    }

    // A second device: a calendar file of its own, synchronised with the same collection;
    // the short texts it holds afterwards, sorted.
    // AJaS: its questions are answered with yes (deletions the user confirmed elsewhere).
    QStringList ZweiterKlient(bool AJaS = false) {
        QDir().mkpath(Ordner.filePath(QStringLiteral("zweiter")));
        const QString D2 = Ordner.filePath(QStringLiteral("zweiter/Kalender.kvk"));
        TDaten Z;
        EXPECT_TRUE(Z.LoadFromFile(D2, false, 0));
        TAbgleichZugang Zu = Zugang();
        if (AJaS)
            Zu.Rueckfrage = [](TAbgleichFrage, const QString &) { return true; };
        const TAbgleichErgebnis E = Abgleichen(Z, D2, Zu);
        EXPECT_TRUE(E.Ok) << E.Fehler.toStdString();
        return Kurztexte(Z);
    }

    static QStringList Kurztexte(const TDaten &D) {
        QStringList L;
        for (int i = 0; i < D.Count(); ++i)
            if (D[i]->IdDatei == 0)
                L.append(D[i]->Kurztext);
        L.sort();
        return L;
    }

    QJsonObject StandJson() {
        return QJsonDocument::fromJson(DateiInhalt(AbgleichStandDatei(Datei))).object();
    }

    // The calendar file as it is on disk equals the collection.
    void DateiGleich(const TDaten &D) {
        TDaten Geladen;
        ASSERT_TRUE(Geladen.LoadFromFile(Datei, false, 0));
        EXPECT_TRUE(Geladen.Ident(&D, false));
    }
};

QByteArray Ereignis(const QByteArray &AUid, const QByteArray &AZeilen) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Telefon//DE\r\nBEGIN:VEVENT\r\nUID:" +
           AUid + "\r\nDTSTAMP:20260101T000000Z\r\n" + AZeilen + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// N appointments "Termin 1" .. "Termin N" on days of their own.
TDaten Termine(int N, const QString &ATitel = QStringLiteral("Termin")) {
    TDaten D;
    for (int i = 0; i < N; ++i)
        D.Add(Serie(
            QStringLiteral("%1 %2").arg(ATitel).arg(i + 1),
            {Rec(T(2027, 3, 1) + i, T(2027, 3, 1) + i, T(2027, 3, 1) + i, KodiereZeit(9, 0))}, i));
    return D;
}

TDaten Beispielkalender() {
    TDaten D;
    TDatenClass Chor =
        Serie(QStringLiteral("Chor"),
              {Rec(T(2027, 1, 4), T(2027, 1, 4), T(2027, 1, 4), KodiereZeit(19, 30))}, 0);
    Chor.AnzeigenTyp = at1Woche;
    SerieErzeugen(Chor);
    Chor.Langtext = QStringLiteral("Pfarrsaal");
    D.Add(Chor);
    // Once, two spans of different lengths.
    TDatenClass Reise = Serie(QStringLiteral("Reise"), {}, 1);
    Reise.Add(Rec(T(2027, 4, 1), T(2027, 4, 1), T(2027, 4, 2), KodiereZeit(6, 15)));
    Reise.Add(Rec(T(2027, 4, 2), T(2027, 4, 1), T(2027, 4, 2), KodiereZeit(6, 15)));
    Reise.Add(Rec(T(2027, 5, 3), T(2027, 5, 3), T(2027, 5, 3), KodiereZeit(9, 0)));
    D.Add(Reise);
    TDatenClass Urlaub = Serie(QStringLiteral("Urlaub"), {}, 2);
    for (int d = 0; d < 3; ++d)
        Urlaub.Add(Rec(T(2027, 7, 12) + d, T(2027, 7, 12), T(2027, 7, 14), 0, avAktiv, true));
    Urlaub.TagTyp = ttUrlaub;
    D.Add(Urlaub);
    return D;
}

// The spans of a series as "dd.mm.yyyy hh:mm-dd.mm.yyyy".
QStringList Spannen(const TDatenClass &S) {
    QStringList L;
    for (const TDatumClass &R : S.DatumListe)
        if (R.Datum.Tag() == R.VonDatum.Tag())
            L.append(DatumAusTag(R.VonDatum.Tag()).toString(QStringLiteral("dd.MM.yyyy")) +
                     (R.GanzerTagS ? QString() : QLatin1Char(' ') + ZeitText(R.VonZeit)) +
                     QLatin1Char('-') +
                     DatumAusTag(R.BisDatum.Tag()).toString(QStringLiteral("dd.MM.yyyy")));
    return L;
}

} // namespace

namespace {

// The multi-status reader: relative and absolute references, encoded names, statuses of a
// response and of its properties, and references to other servers left out.
TEST(Multistatus, ReadsPathsStatusesAndProperties) {
    const QByteArray Xml = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">
 <d:response><d:href>/anna/kalender/</d:href>
  <d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/></d:resourcetype>
   <d:sync-token>t-1</d:sync-token></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  <d:propstat><d:prop><d:getetag/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
 </d:response>
 <d:response><d:href>a%20b.ics</d:href>
  <d:propstat><d:prop><d:getetag>"e1"</d:getetag><c:calendar-data>BEGIN:VCALENDAR</c:calendar-data>
  </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>https://server.example/anna/kalender/weg.ics</d:href>
  <d:status>HTTP/1.1 404 Not Found</d:status></d:response>
 <d:response><d:href>https://anderer.example/anna/kalender/x.ics</d:href>
  <d:status>HTTP/1.1 404 Not Found</d:status></d:response>
 <d:sync-token>t-2</d:sync-token>
</d:multistatus>)";
    const TMultistatus M =
        MultistatusLesen(Xml, QUrl(QStringLiteral("https://server.example/anna/kalender/")));
    ASSERT_TRUE(M.OkS);
    EXPECT_EQ(M.SyncToken, QStringLiteral("t-2"));
    ASSERT_EQ(M.Eintraege.size(), 3);
    EXPECT_EQ(M.Eintraege[0].Pfad, QStringLiteral("/anna/kalender/"));
    EXPECT_TRUE(M.Eintraege[0].SammlungS);
    EXPECT_TRUE(M.Eintraege[0].KalenderS);
    EXPECT_EQ(M.Eintraege[0].SyncToken, QStringLiteral("t-1"));
    EXPECT_TRUE(M.Eintraege[0].ETag.isEmpty());
    EXPECT_EQ(M.Eintraege[1].Pfad, QStringLiteral("/anna/kalender/a b.ics"));
    EXPECT_EQ(M.Eintraege[1].ETag, QByteArray("\"e1\""));
    EXPECT_TRUE(M.Eintraege[1].KalenderdatenS);
    EXPECT_EQ(M.Eintraege[1].Kalenderdaten, QByteArray("BEGIN:VCALENDAR"));
    EXPECT_EQ(M.Eintraege[2].Pfad, QStringLiteral("/anna/kalender/weg.ics"));
    EXPECT_EQ(M.Eintraege[2].Status, 404);
    EXPECT_FALSE(MultistatusLesen("<html>kein WebDAV</html>", QUrl()).OkS);
    EXPECT_FALSE(MultistatusLesen("<d:multistatus xmlns:d=\"DAV:\"><d:response>", QUrl()).OkS);
}

// The decision table of a run, case by case, without a server.
TEST(AbgleichPlan, EveryCaseOfTheTable) {
    using H = THierStand;
    using D = TDortStand;
    using P = TPaarSchritt;
    struct TFall {
        H Hier;
        D Dort;
        bool Gleich;
        P Schritt;
    };
    const TFall Faelle[] = {
        {H::Unveraendert, D::Unveraendert, false, P::Behalten},
        {H::Unveraendert, D::Geaendert, false, P::Uebernehmen},
        {H::Unveraendert, D::Geaendert, true, P::Behalten},
        {H::Unveraendert, D::Geloescht, false, P::HierLoeschen},
        {H::Unveraendert, D::Unlesbar, false, P::Behalten},
        {H::Geaendert, D::Unveraendert, false, P::Ersetzen},
        {H::Geaendert, D::Geaendert, false, P::Konflikt},
        {H::Geaendert, D::Geaendert, true, P::Behalten},
        {H::Geaendert, D::Geloescht, false, P::NeuHochladen},
        {H::Geaendert, D::Unlesbar, false, P::EigeneRessource},
        {H::Geloescht, D::Unveraendert, false, P::DortLoeschen},
        {H::Geloescht, D::Geaendert, false, P::Zurueckholen},
        {H::Geloescht, D::Geaendert, true, P::Zurueckholen},
        {H::Geloescht, D::Geloescht, false, P::PaarEndet},
        {H::Geloescht, D::Unlesbar, false, P::PaarEndet},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(testing::Message() << "hier " << int(F.Hier) << ", dort " << int(F.Dort)
                                        << ", gleich " << F.Gleich);
        EXPECT_EQ(PaarSchritt(F.Hier, F.Dort, F.Gleich), F.Schritt);
    }
    // Only a change there makes the comparison count.
    for (H Hier : {H::Unveraendert, H::Geaendert, H::Geloescht})
        for (D Dort : {D::Unveraendert, D::Geloescht, D::Unlesbar})
            EXPECT_EQ(PaarSchritt(Hier, Dort, true), PaarSchritt(Hier, Dort, false));
}

// First run, a run that changes nothing, a change and a deletion on each side, and the
// whole listing when the server no longer knows the sync-token.
TEST_F(CalDav, ExchangesWhatChangedOnEitherSide) {
    // An event of another client, put on the server directly.
    const TDavAntwort Put =
        Anfrage("PUT", Server.Sammlung() + QStringLiteral("telefon-1.ics"),
                Ereignis("telefon-1@example.org", "DTSTART:20270310T140000\r\n"
                                                  "DTEND:20270310T150000\r\nSUMMARY:Zahnarzt\r\n"),
                {{"If-None-Match", "*"}});
    ASSERT_EQ(Put.Status, 201) << Put.Fehler.toStdString();

    TDaten D = Beispielkalender();
    ASSERT_TRUE(D.SaveToFile(Datei));
    QStringList Meldungen;
    TAbgleichErgebnis E = Abgleich(D, [&](const QString &M) { Meldungen.append(M); });
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Hochgeladen, 3);
    EXPECT_EQ(E.Heruntergeladen, 1);
    EXPECT_EQ(E.Konflikte, 0);
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 3 hochgeladen, 1 heruntergeladen, 0 Konflikte."));
    EXPECT_TRUE(Meldungen.first().startsWith(QStringLiteral("Verbinde mit 127.0.0.1")));
    ASSERT_EQ(Serien(D, QStringLiteral("Zahnarzt")).size(), 1);
    EXPECT_EQ(Spannen(*Serien(D, QStringLiteral("Zahnarzt")).first()),
              QStringList{QStringLiteral("10.03.2027 14:00-10.03.2027")});
    DateiGleich(D);
    EXPECT_TRUE(QFileInfo::exists(AbgleichStandDatei(Datei)));

    // On the server: four resources, each one object with one UID, each read back as the
    // series it came from.
    QMap<QString, TRessource> R = Ressourcen();
    ASSERT_EQ(R.size(), 4);
    for (const QString &Kurz :
         {QStringLiteral("Chor"), QStringLiteral("Reise"), QStringLiteral("Urlaub")}) {
        SCOPED_TRACE(Kurz.toStdString());
        const QString P = RessourceMit("SUMMARY:" + Kurz.toUtf8());
        ASSERT_FALSE(P.isEmpty());
        const TICalLesen L = ICalAusText(R[P].Text, P);
        ASSERT_TRUE(L.Fehler.isEmpty()) << L.Fehler.toStdString();
        ASSERT_EQ(L.Serien.size(), 1u);
        EXPECT_EQ(Spannen(L.Serien[0]), Spannen(*Serien(D, Kurz).first()));
        QSet<QByteArray> Uids;
        for (const QByteArray &Z : R[P].Text.split('\n'))
            if (Z.startsWith("UID:"))
                Uids.insert(Z.trimmed());
        EXPECT_EQ(Uids.size(), 1);
    }

    // A second run changes nothing on either side.
    const QString Token = SyncToken();
    const QByteArray Kalender = DateiInhalt(Datei);
    const QByteArray Stand = DateiInhalt(AbgleichStandDatei(Datei));
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
    EXPECT_EQ(SyncToken(), Token);
    EXPECT_EQ(Ressourcen().size(), 4);
    EXPECT_EQ(DateiInhalt(Datei), Kalender);
    // The pairs stay (the sync-token moves on past the first run's uploads).
    const auto Paare = [](const QByteArray &AJson) {
        return QJsonDocument::fromJson(AJson).object().value(QStringLiteral("Eintraege"));
    };
    EXPECT_EQ(Paare(DateiInhalt(AbgleichStandDatei(Datei))), Paare(Stand));
    EXPECT_FALSE(Paare(Stand).toArray().isEmpty());

    // A change on each side.
    Serien(D, QStringLiteral("Chor")).first()->Langtext = QStringLiteral("Pfarrsaal, Noten mit");
    const QString Zahnarzt = RessourceMit("SUMMARY:Zahnarzt");
    ASSERT_FALSE(Zahnarzt.isEmpty());
    const TDavAntwort Neu =
        Anfrage("PUT", Zahnarzt,
                Ereignis("telefon-1@example.org", "DTSTART:20270311T080000\r\n"
                                                  "DTEND:20270311T090000\r\nSUMMARY:Zahnarzt\r\n"),
                {{"If-Match", Ressourcen()[Zahnarzt].ETag}});
    ASSERT_EQ(Neu.Status / 100, 2);
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Hochgeladen, 1);
    EXPECT_EQ(E.Heruntergeladen, 1);
    EXPECT_EQ(E.Konflikte, 0);
    EXPECT_TRUE(Ressourcen()[RessourceMit("SUMMARY:Chor")].Text.contains("Noten mit"));
    ASSERT_EQ(Serien(D, QStringLiteral("Zahnarzt")).size(), 1);
    EXPECT_EQ(Spannen(*Serien(D, QStringLiteral("Zahnarzt")).first()),
              QStringList{QStringLiteral("11.03.2027 08:00-11.03.2027")});
    // The downloaded event keeps its UID when it goes up again.
    Serien(D, QStringLiteral("Zahnarzt")).first()->Langtext = QStringLiteral("Kontrolle");
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Hochgeladen, 1);
    EXPECT_TRUE(Ressourcen()[Zahnarzt].Text.contains("UID:telefon-1@example.org"));
    EXPECT_TRUE(Ressourcen()[Zahnarzt].Text.contains("DESCRIPTION:Kontrolle"));
    DateiGleich(D);

    // A deletion on each side.
    D.Delete(D.FindeDatenClassNr(Serien(D, QStringLiteral("Reise")).first()));
    const TDavAntwort Weg = Anfrage("DELETE", Zahnarzt);
    ASSERT_EQ(Weg.Status / 100, 2);
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.DortGeloescht, 1);
    EXPECT_EQ(E.HierGeloescht, 1);
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte, 1 "
                             "hier gelöscht, 1 auf dem Server gelöscht."));
    EXPECT_TRUE(Serien(D, QStringLiteral("Zahnarzt")).isEmpty());
    EXPECT_TRUE(RessourceMit("SUMMARY:Reise").isEmpty());
    EXPECT_EQ(Ressourcen().size(), 2);
    DateiGleich(D);

    // A sync-token the server does not know: the whole listing finds the change.
    QJsonObject O = QJsonDocument::fromJson(DateiInhalt(AbgleichStandDatei(Datei))).object();
    O[QStringLiteral("SyncToken")] = QStringLiteral("http://radicale.org/ns/sync/0000");
    ASSERT_TRUE(Schreiben(AbgleichStandDatei(Datei), QJsonDocument(O).toJson()));
    const TDavAntwort Dort = Anfrage(
        "PUT", Server.Sammlung() + QStringLiteral("telefon-2.ics"),
        Ereignis("telefon-2@example.org", "DTSTART;VALUE=DATE:20270601\r\nSUMMARY:Geburtstag\r\n"
                                          "RRULE:FREQ=YEARLY\r\n"),
        {{"If-None-Match", "*"}});
    ASSERT_EQ(Dort.Status, 201);
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Heruntergeladen, 1);
    EXPECT_EQ(E.Hochgeladen, 0);
    ASSERT_EQ(Serien(D, QStringLiteral("Geburtstag")).size(), 1);
    EXPECT_EQ(Serien(D, QStringLiteral("Geburtstag")).first()->AnzeigenTyp, at1Jahr);
    EXPECT_EQ(Ressourcen().size(), 3);
}

// Both sides changed the same series: both versions end up on both sides.
TEST_F(CalDav, ConflictKeepsBothVersionsOnBothSides) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Sitzung"),
                {Rec(T(2027, 2, 1), T(2027, 2, 1), T(2027, 2, 1), KodiereZeit(10, 0))}));
    ASSERT_TRUE(D.SaveToFile(Datei));
    ASSERT_TRUE(Abgleich(D).Ok);
    const QString P = RessourceMit("SUMMARY:Sitzung");
    ASSERT_FALSE(P.isEmpty());
    QByteArray Uid;
    for (const QByteArray &Z : Ressourcen()[P].Text.split('\n'))
        if (Z.startsWith("UID:"))
            Uid = Z.trimmed();
    ASSERT_FALSE(Uid.isEmpty());

    // Here the long text, there the time.
    D[0]->Langtext = QStringLiteral("Raum 3");
    QByteArray Dort = Ressourcen()[P].Text;
    Dort.replace("DTSTART:20270201T100000", "DTSTART:20270201T110000");
    ASSERT_EQ(Anfrage("PUT", P, Dort, {{"If-Match", Ressourcen()[P].ETag}}).Status / 100, 2);

    const TAbgleichErgebnis E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Konflikte, 1);
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 1 Konflikt."));
    const QList<TDatenClass *> L = Serien(D, QStringLiteral("Sitzung"));
    ASSERT_EQ(L.size(), 2);
    // Ours unchanged; the server's marked.
    EXPECT_EQ(L[0]->Langtext, QStringLiteral("Raum 3"));
    EXPECT_EQ(Spannen(*L[0]), QStringList{QStringLiteral("01.02.2027 10:00-01.02.2027")});
    EXPECT_EQ(L[1]->Langtext, QStringLiteral("[Konflikt beim Abgleich: Fassung vom Server] "));
    EXPECT_EQ(Spannen(*L[1]), QStringList{QStringLiteral("01.02.2027 11:00-01.02.2027")});
    DateiGleich(D);
    // The server: ours in the resource (same UID), the server's version as a new one.
    const QMap<QString, TRessource> R = Ressourcen();
    ASSERT_EQ(R.size(), 2);
    EXPECT_TRUE(R[P].Text.contains("DTSTART:20270201T100000"));
    EXPECT_TRUE(R[P].Text.contains("Raum 3"));
    EXPECT_TRUE(R[P].Text.contains(Uid.trimmed()));
    const QString K = RessourceMit("Konflikt beim Abgleich");
    ASSERT_FALSE(K.isEmpty());
    EXPECT_TRUE(R[K].Text.contains("DTSTART:20270201T110000"));

    // Settled: the next run has nothing to do.
    const TAbgleichErgebnis Z = Abgleich(D);
    ASSERT_TRUE(Z.Ok);
    EXPECT_EQ(Z.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
    EXPECT_EQ(Serien(D, QStringLiteral("Sitzung")).size(), 2);
    EXPECT_EQ(Ressourcen().size(), 2);

    // Saved again there with nothing changed but its time stamp: nothing comes down.
    QByteArray Gleich = Ressourcen()[P].Text;
    const qsizetype Stempel = Gleich.indexOf("DTSTAMP:");
    ASSERT_GE(Stempel, 0);
    Gleich.replace(Stempel, 24, "DTSTAMP:20300101T000000Z");
    ASSERT_EQ(Anfrage("PUT", P, Gleich, {{"If-Match", Ressourcen()[P].ETag}}).Status / 100, 2);
    const TDaten Vorher(D);
    const TAbgleichErgebnis G = Abgleich(D);
    ASSERT_TRUE(G.Ok) << G.Fehler.toStdString();
    EXPECT_EQ(G.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
    EXPECT_TRUE(D.Ident(&Vorher, false));
}

// A deletion on one side never wins over a change on the other, and nothing is deleted
// because it is missing: without a state the run pairs what is the same.
TEST_F(CalDav, DeletionNeverBeatsAChangeAndMissingIsNotDeleted) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Arzt"),
                {Rec(T(2027, 3, 1), T(2027, 3, 1), T(2027, 3, 1), KodiereZeit(8, 0))}, 0));
    D.Add(Serie(QStringLiteral("Kino"),
                {Rec(T(2027, 3, 5), T(2027, 3, 5), T(2027, 3, 5), KodiereZeit(20, 0))}, 1));
    ASSERT_TRUE(D.SaveToFile(Datei));
    ASSERT_TRUE(Abgleich(D).Ok);
    const QString Arzt = RessourceMit("SUMMARY:Arzt");
    const QString Kino = RessourceMit("SUMMARY:Kino");
    ASSERT_FALSE(Arzt.isEmpty());
    ASSERT_FALSE(Kino.isEmpty());

    // Arzt: deleted here, changed there. Kino: changed here, deleted there.
    D.Delete(D.FindeDatenClassNr(Serien(D, QStringLiteral("Arzt")).first()));
    QByteArray Text = Ressourcen()[Arzt].Text;
    Text.replace("DTSTART:20270301T080000", "DTSTART:20270302T080000");
    ASSERT_EQ(Anfrage("PUT", Arzt, Text, {{"If-Match", Ressourcen()[Arzt].ETag}}).Status / 100, 2);
    Serien(D, QStringLiteral("Kino")).first()->Langtext = QStringLiteral("Reihe 7");
    ASSERT_EQ(Anfrage("DELETE", Kino).Status / 100, 2);

    TAbgleichErgebnis E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Heruntergeladen, 1);
    EXPECT_EQ(E.Hochgeladen, 1);
    EXPECT_EQ(E.HierGeloescht, 0);
    EXPECT_EQ(E.DortGeloescht, 0);
    ASSERT_EQ(Serien(D, QStringLiteral("Arzt")).size(), 1);
    EXPECT_EQ(Spannen(*Serien(D, QStringLiteral("Arzt")).first()),
              QStringList{QStringLiteral("02.03.2027 08:00-02.03.2027")});
    EXPECT_EQ(Ressourcen().size(), 2);
    EXPECT_TRUE(Ressourcen()[Kino].Text.contains("Reihe 7"));

    // The state lost: nothing is deleted, nothing doubled.
    ASSERT_TRUE(QFile::remove(AbgleichStandDatei(Datei)));
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
    EXPECT_EQ(D.Count(), 2);
    EXPECT_EQ(Ressourcen().size(), 2);
    // ... and the pairs work again: a change here goes to the right resource.
    Serien(D, QStringLiteral("Arzt")).first()->Langtext = QStringLiteral("Befund mitnehmen");
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Hochgeladen, 1);
    EXPECT_TRUE(Ressourcen()[Arzt].Text.contains("Befund mitnehmen"));
    EXPECT_EQ(Ressourcen().size(), 2);
}

// An event of another program that reads as several series (a weekly event with one
// instance moved) comes down as one pair; changed here, its first series goes back into
// the resource and the others become resources of their own.
TEST_F(CalDav, EventReadAsSeveralSeriesStaysPairedAndSplitsWhenChanged) {
    const QString Pfad = Server.Sammlung() + QStringLiteral("team.ics");
    const QByteArray Text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Telefon//DE\r\n"
        "BEGIN:VEVENT\r\nUID:team@example.org\r\nDTSTAMP:20260101T000000Z\r\n"
        "DTSTART:20270104T090000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Team\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:team@example.org\r\nDTSTAMP:20260101T000000Z\r\n"
        "RECURRENCE-ID:20270111T090000\r\nDTSTART:20270112T140000\r\nSUMMARY:Team\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    ASSERT_EQ(Anfrage("PUT", Pfad, Text, {{"If-None-Match", "*"}}).Status, 201);
    TDaten D;
    ASSERT_TRUE(D.SaveToFile(Datei));
    TAbgleichErgebnis E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Heruntergeladen, 1);
    ASSERT_EQ(Serien(D, QStringLiteral("Team")).size(), 2);
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));

    // The moved instance gets a long text here.
    TDatenClass *Verschoben = Serien(D, QStringLiteral("Team"))[1];
    ASSERT_EQ(Spannen(*Verschoben), QStringList{QStringLiteral("12.01.2027 14:00-12.01.2027")});
    Verschoben->Langtext = QStringLiteral("verschoben");
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Hochgeladen, 1);
    const QMap<QString, TRessource> R = Ressourcen();
    ASSERT_EQ(R.size(), 2);
    EXPECT_TRUE(R[Pfad].Text.contains("UID:team@example.org"));
    EXPECT_FALSE(R[Pfad].Text.contains("verschoben"));
    const QString Neu = RessourceMit("DESCRIPTION:verschoben");
    ASSERT_FALSE(Neu.isEmpty());
    EXPECT_NE(Neu, Pfad);
    // Read together, the server gives the calendar here.
    std::vector<TDatenClass> Dort;
    for (const TRessource &X : R)
        for (const TDatenClass &S : ICalAusText(X.Text, QStringLiteral("x")).Serien)
            Dort.push_back(S);
    ASSERT_EQ(Dort.size(), 2u);
    // The state stays readable and the next run has nothing to do.
    TAbgleichStand Stand;
    QString Fehler;
    EXPECT_TRUE(StandLesen(AbgleichStandDatei(Datei), Stand, Fehler)) << Fehler.toStdString();
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
    EXPECT_EQ(D.Count(), 2);
}

// The server stops in the middle of a run: nothing changes here; the next run finds what
// reached the server and neither doubles nor loses anything.
TEST_F(CalDav, ServerStoppedMidwayChangesNothingHereAndNextRunRecovers) {
    TDaten D = Beispielkalender();
    ASSERT_TRUE(D.SaveToFile(Datei));
    const TDaten Vorher(D);
    const QByteArray Kalender = DateiInhalt(Datei);
    const auto Anhalten = [this](const QString &AMeldung) {
        if (AMeldung.startsWith(QStringLiteral("Übertrage Änderung 2 ")))
            Server.Stoppen();
    };
    TAbgleichErgebnis E = Abgleich(D, Anhalten);
    ASSERT_FALSE(E.Ok);
    EXPECT_FALSE(E.Fehler.isEmpty());
    EXPECT_TRUE(E.Zusammenfassung().startsWith(QStringLiteral("Abgleich fehlgeschlagen: ")));
    EXPECT_TRUE(D.Ident(&Vorher, false));
    EXPECT_EQ(DateiInhalt(Datei), Kalender);
    EXPECT_FALSE(QFileInfo::exists(AbgleichStandDatei(Datei)));

    QString Fehler;
    ASSERT_TRUE(Server.Starten(Fehler)) << Fehler.toStdString();
    EXPECT_EQ(Ressourcen().size(), 1); // the first upload got through
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Hochgeladen, 2);
    EXPECT_EQ(E.Heruntergeladen, 0);
    EXPECT_EQ(D.Count(), 3);
    EXPECT_EQ(Ressourcen().size(), 3);

    // Again in a later run: two changes, the server stops after the first.
    Serien(D, QStringLiteral("Chor")).first()->Langtext = QStringLiteral("neu 1");
    Serien(D, QStringLiteral("Urlaub")).first()->Langtext = QStringLiteral("neu 2");
    const TDaten Geaendert(D);
    const QByteArray Kalender2 = DateiInhalt(Datei);
    const QByteArray Stand2 = DateiInhalt(AbgleichStandDatei(Datei));
    E = Abgleich(D, Anhalten);
    ASSERT_FALSE(E.Ok);
    EXPECT_TRUE(D.Ident(&Geaendert, false));
    EXPECT_EQ(DateiInhalt(Datei), Kalender2);
    EXPECT_EQ(DateiInhalt(AbgleichStandDatei(Datei)), Stand2);
    ASSERT_TRUE(Server.Starten(Fehler)) << Fehler.toStdString();
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Konflikte, 0);
    EXPECT_EQ(D.Count(), 3);
    const QMap<QString, TRessource> R = Ressourcen();
    EXPECT_EQ(R.size(), 3);
    EXPECT_FALSE(RessourceMit("neu 1").isEmpty());
    EXPECT_FALSE(RessourceMit("neu 2").isEmpty());
    DateiGleich(D);
}

// Refusals: a wrong password, a certificate nobody accepted, an address without TLS. Nothing
// changes.
TEST_F(CalDav, RefusalsChangeNothing) {
    TDaten D = Beispielkalender();
    ASSERT_TRUE(D.SaveToFile(Datei));
    const TDaten Vorher(D);
    const QByteArray Kalender = DateiInhalt(Datei);

    TAbgleichZugang Z = Zugang();
    Z.Passwort = QStringLiteral("falsch");
    TAbgleichErgebnis E = Abgleichen(D, Datei, Z);
    EXPECT_FALSE(E.Ok);
    EXPECT_TRUE(E.Fehler.contains(QStringLiteral("Benutzername oder Passwort ist falsch")))
        << E.Fehler.toStdString();

    E = Abgleichen(D, Datei, Zugang(false));
    EXPECT_FALSE(E.Ok);
    EXPECT_TRUE(E.Fehler.contains(QStringLiteral("Zertifikat"))) << E.Fehler.toStdString();
    ASSERT_FALSE(E.UnbekanntesZertifikatPem.isEmpty());
    EXPECT_EQ(QSslCertificate(E.UnbekanntesZertifikatPem, QSsl::Pem),
              QSslCertificate(Server.ZertifikatPem, QSsl::Pem));

    Z = Zugang();
    Z.Adresse.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    E = Abgleichen(D, Datei, Z);
    EXPECT_FALSE(E.Ok);
    EXPECT_TRUE(E.Fehler.contains(QStringLiteral("https://"))) << E.Fehler.toStdString();

    Z = Zugang();
    Z.Adresse = Server.Adresse() + QStringLiteral("../fehlt/");
    E = Abgleichen(D, Datei, Z);
    EXPECT_FALSE(E.Ok);

    // A damaged state is not guessed at.
    ASSERT_TRUE(Schreiben(AbgleichStandDatei(Datei), "{\"Version\": 1, \"Eintraege\": [{}]}"));
    E = Abgleichen(D, Datei, Zugang());
    EXPECT_FALSE(E.Ok);
    EXPECT_TRUE(E.Fehler.contains(QStringLiteral("Stand des letzten Abgleichs")))
        << E.Fehler.toStdString();
    ASSERT_TRUE(QFile::remove(AbgleichStandDatei(Datei)));

    EXPECT_TRUE(D.Ident(&Vorher, false));
    EXPECT_EQ(DateiInhalt(Datei), Kalender);
    EXPECT_FALSE(QFileInfo::exists(AbgleichStandDatei(Datei)));
    EXPECT_TRUE(Ressourcen().isEmpty());
}

// kalvora-cli sync from end to end.
TEST_F(CalDav, CliVerbSynchronisesAndReportsFailures) {
    TDaten D = Beispielkalender();
    ASSERT_TRUE(D.SaveToFile(Datei));
    Schreiben(Ordner.filePath(QStringLiteral("ca.pem")), Server.ZertifikatPem);
    const auto Aufruf = [&](const QString &APasswort, QByteArray &AAus, QByteArray &AFehler) {
        QProcess P;
        QProcessEnvironment U = QProcessEnvironment::systemEnvironment();
        U.insert(QStringLiteral("KALVORA_CALDAV_PASSWORD"), APasswort);
        P.setProcessEnvironment(U);
        P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"),
                {QStringLiteral("sync"), Datei, Server.Adresse(), QStringLiteral("--user"),
                 Benutzer, QStringLiteral("--ca-file"), Ordner.filePath(QStringLiteral("ca.pem"))});
        P.closeWriteChannel();
        EXPECT_TRUE(P.waitForFinished(300000));
        AAus = P.readAllStandardOutput();
        AFehler = P.readAllStandardError();
        return P.exitCode();
    };
    // A task of another program (no event): left alone.
    ASSERT_EQ(Anfrage("PUT", Server.Sammlung() + QStringLiteral("aufgabe.ics"),
                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Telefon//DE\r\n"
                      "BEGIN:VTODO\r\nUID:aufgabe@example.org\r\nDTSTAMP:20260101T000000Z\r\n"
                      "SUMMARY:Einkaufen\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
                      {{"If-None-Match", "*"}})
                  .Status,
              201);
    QByteArray Aus, Fehler;
    EXPECT_EQ(Aufruf(QStringLiteral("falsch"), Aus, Fehler), 1);
    EXPECT_TRUE(Aus.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(Fehler).contains(QStringLiteral("Passwort ist falsch")))
        << Fehler.toStdString();
    EXPECT_FALSE(QFileInfo::exists(AbgleichStandDatei(Datei)));

    EXPECT_EQ(Aufruf(Passwort, Aus, Fehler), 0) << Fehler.toStdString();
    EXPECT_EQ(QString::fromUtf8(Aus),
              QStringLiteral("Abgleich beendet: 3 hochgeladen, 0 heruntergeladen, 0 Konflikte.\n"));
    EXPECT_EQ(Ressourcen().size(), 4);
    EXPECT_TRUE(QFileInfo::exists(AbgleichStandDatei(Datei)));
    // The file read again pairs up with the state: nothing to do.
    const QByteArray Kalender = DateiInhalt(Datei);
    EXPECT_EQ(Aufruf(Passwort, Aus, Fehler), 0) << Fehler.toStdString();
    EXPECT_EQ(QString::fromUtf8(Aus),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte.\n"));
    EXPECT_EQ(DateiInhalt(Datei), Kalender);

    // Without --ca-file the certificate is refused, with its fingerprint.
    QProcess P;
    QProcessEnvironment U = QProcessEnvironment::systemEnvironment();
    U.insert(QStringLiteral("KALVORA_CALDAV_PASSWORD"), Passwort);
    P.setProcessEnvironment(U);
    P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"),
            {QStringLiteral("sync"), Datei, Server.Adresse(), QStringLiteral("--user"), Benutzer});
    ASSERT_TRUE(P.waitForFinished(300000));
    EXPECT_EQ(P.exitCode(), 1);
    const QString Meldung = QString::fromUtf8(P.readAllStandardError());
    EXPECT_TRUE(Meldung.contains(QStringLiteral("SHA-256-Fingerabdruck"))) << Meldung.toStdString();
    EXPECT_EQ(DateiInhalt(Datei), Kalender);

    // An http address is refused before a password is asked for.
    QString Http = Server.Adresse();
    Http.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    U.remove(QStringLiteral("KALVORA_CALDAV_PASSWORD"));
    QProcess H;
    H.setProcessEnvironment(U);
    H.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"),
            {QStringLiteral("sync"), Datei, Http, QStringLiteral("--user"), Benutzer});
    H.closeWriteChannel();
    ASSERT_TRUE(H.waitForFinished(300000));
    EXPECT_EQ(H.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(H.readAllStandardError())
                    .startsWith(QStringLiteral("Der Abgleich geht nur über eine verschlüsselte "
                                               "Verbindung (https://)")));
    EXPECT_EQ(DateiInhalt(Datei), Kalender);
}

// Another calendar, or an empty one, saved under the synchronised name beside its state: the
// run does not take it for the calendar of the state. Without an answer it stops; merged, it
// deletes nothing on either side, and a second device keeps every event.
TEST_F(CalDav, AnotherCalendarUnderTheSyncedNameDeletesNothing) {
    TDaten D = Termine(10);
    ASSERT_TRUE(D.SaveToFile(Datei));
    ASSERT_TRUE(Abgleich(D).Ok);
    // The identity is in the file, where every reader passes it by unseen, and in the state.
    TDaten Geladen;
    ASSERT_TRUE(Geladen.LoadFromFile(Datei, false, 0));
    EXPECT_EQ(Geladen.Count(), 10);
    EXPECT_FALSE(Geladen.Abgleichkennung().isEmpty());
    EXPECT_EQ(StandJson().value(QStringLiteral("Kalender")).toString(), Geladen.Abgleichkennung());
    QStringList Alle = Kurztexte(D);
    ASSERT_EQ(ZweiterKlient(), Alle);

    struct TFall {
        const char *Name;
        TDaten Kalender;
    };
    std::vector<TFall> Faelle;
    Faelle.push_back({"empty calendar", TDaten()});
    Faelle.push_back({"another calendar", Termine(3, QStringLiteral("Anderer"))});
    for (TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        ASSERT_TRUE(F.Kalender.SaveToFile(Datei));
        const QByteArray Kalender = DateiInhalt(Datei);
        const QByteArray Stand = DateiInhalt(AbgleichStandDatei(Datei));
        const int Vorher = int(Ressourcen().size());
        // No answer: nothing changes anywhere.
        TDaten K(F.Kalender);
        TAbgleichErgebnis E = Abgleich(K);
        ASSERT_FALSE(E.Ok);
        EXPECT_TRUE(E.AbgebrochenS);
        EXPECT_EQ(DateiInhalt(Datei), Kalender);
        EXPECT_EQ(DateiInhalt(AbgleichStandDatei(Datei)), Stand);
        EXPECT_EQ(Ressourcen().size(), Vorher);
        // Merged: everything on both sides.
        TAbgleichZugang Z = Zugang();
        QList<TAbgleichFrage> Fragen;
        Z.Rueckfrage = [&Fragen](TAbgleichFrage AArt, const QString &) {
            Fragen.append(AArt);
            return true;
        };
        E = Abgleichen(K, Datei, Z);
        ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
        EXPECT_EQ(Fragen, QList<TAbgleichFrage>{TAbgleichFrage::FremderKalender});
        EXPECT_EQ(E.HierGeloescht, 0);
        EXPECT_EQ(E.DortGeloescht, 0);
        Alle = QStringList(Alle) << Kurztexte(F.Kalender);
        Alle.removeDuplicates();
        Alle.sort();
        EXPECT_EQ(Kurztexte(K), Alle);
        EXPECT_EQ(Ressourcen().size(), Alle.size());
        DateiGleich(K);
        EXPECT_EQ(ZweiterKlient(), Alle);
        // And the pairs hold again.
        E = Abgleich(K);
        ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
        EXPECT_EQ(E.Zusammenfassung(), QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 "
                                                      "heruntergeladen, 0 Konflikte."));
    }
}

// The collection deleted and made anew: the run finds it empty and fills it again instead
// of deleting the calendar. A change there between the listing and the upload (412) is
// fetched again: a replacement becomes a conflict, a deletion gives way to the change.
TEST_F(CalDav, EmptiedCollectionAndChangesDuringTheRunLoseNothing) {
    TDaten D = Termine(4);
    ASSERT_TRUE(D.SaveToFile(Datei));
    ASSERT_TRUE(Abgleich(D).Ok);
    const QStringList Alle = Kurztexte(D);
    ASSERT_EQ(ZweiterKlient(), Alle);

    ASSERT_EQ(Anfrage("DELETE", Server.Sammlung()).Status / 100, 2);
    ASSERT_EQ(Anfrage("MKCALENDAR", Server.Sammlung()).Status, 201);
    TAbgleichErgebnis E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.HierGeloescht, 0);
    EXPECT_EQ(E.Hochgeladen, 4);
    EXPECT_EQ(Kurztexte(D), Alle);
    DateiGleich(D);
    EXPECT_EQ(Ressourcen().size(), 4);
    EXPECT_EQ(ZweiterKlient(), Alle);

    // Termin 1 changed here, Termin 2 deleted here; both changed there while the run works.
    const QString P1 = RessourceMit("SUMMARY:Termin 1\r\n");
    const QString P2 = RessourceMit("SUMMARY:Termin 2\r\n");
    ASSERT_FALSE(P1.isEmpty());
    ASSERT_FALSE(P2.isEmpty());
    Serien(D, QStringLiteral("Termin 1")).first()->Langtext = QStringLiteral("hier");
    D.Delete(D.FindeDatenClassNr(Serien(D, QStringLiteral("Termin 2")).first()));
    bool GeaendertS = false;
    const auto Dazwischen = [&](const QString &AMeldung) {
        if (GeaendertS || !AMeldung.startsWith(QStringLiteral("Übertrage Änderung 1 ")))
            return;
        GeaendertS = true;
        for (const QString &P : {P1, P2}) {
            const QMap<QString, TRessource> R = Ressourcen();
            QByteArray Text = R[P].Text;
            Text.replace("T090000", "T160000");
            EXPECT_EQ(Anfrage("PUT", P, Text, {{"If-Match", R[P].ETag}}).Status / 100, 2);
        }
    };
    E = Abgleich(D, Dazwischen);
    ASSERT_TRUE(GeaendertS);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Konflikte, 1);
    EXPECT_EQ(E.DortGeloescht, 0);
    EXPECT_EQ(E.Heruntergeladen, 1);
    EXPECT_EQ(Serien(D, QStringLiteral("Termin 1")).size(), 2);
    ASSERT_EQ(Serien(D, QStringLiteral("Termin 2")).size(), 1);
    EXPECT_EQ(Spannen(*Serien(D, QStringLiteral("Termin 2")).first()),
              QStringList{QStringLiteral("02.03.2027 16:00-02.03.2027")});
    EXPECT_EQ(Ressourcen().size(), 5);
    DateiGleich(D);
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
}

// Many deletions at once are asked about: without an answer, or with no, nothing changes;
// with yes they are made, after the backup copy of the calendar file. kalvora-cli refuses
// them unless --allow-deletions is given.
TEST_F(CalDav, MassDeletionIsAskedAboutAndTheBackupIsMade) {
    TDaten D = Termine(8);
    ASSERT_TRUE(D.SaveToFile(Datei));
    ASSERT_TRUE(Abgleich(D).Ok);
    const QStringList Alle = Kurztexte(D);
    ASSERT_EQ(ZweiterKlient(), Alle);
    while (D.Count() > 1)
        D.Delete(1);
    const QByteArray Kalender = DateiInhalt(Datei);

    TAbgleichErgebnis E = Abgleich(D);
    ASSERT_FALSE(E.Ok);
    EXPECT_TRUE(E.AbgebrochenS);
    EXPECT_EQ(E.Fehler, QStringLiteral("Abgleich abgebrochen: 7 Termine wären gelöscht worden; es "
                                       "wurde nichts geändert."));
    EXPECT_EQ(DateiInhalt(Datei), Kalender);
    EXPECT_EQ(Ressourcen().size(), 8);
    EXPECT_EQ(ZweiterKlient(), Alle);

    TAbgleichZugang Z = Zugang();
    QString Frage;
    Z.Rueckfrage = [&Frage](TAbgleichFrage AArt, const QString &AFrage) {
        EXPECT_EQ(AArt, TAbgleichFrage::VieleLoeschungen);
        Frage = AFrage;
        return true;
    };
    const QString Kopie = SicherungsName(Datei);
    E = Abgleichen(D, Datei, Z);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(Frage, QStringLiteral("Der Abgleich würde 7 Termine von 8 löschen: 7 auf dem Server "
                                    "(hier gelöscht). Sollen sie gelöscht werden?"));
    EXPECT_EQ(E.DortGeloescht, 7);
    EXPECT_EQ(DateiInhalt(Kopie), Kalender);
    EXPECT_EQ(Ressourcen().size(), 1);
    EXPECT_EQ(ZweiterKlient(true), QStringList{QStringLiteral("Termin 1")});

    // kalvora-cli: the same on the server's side, refused and then allowed.
    const TDaten Acht = Termine(8);
    for (int i = 1; i < 8; ++i)
        D.Add(*Acht[i]);
    ASSERT_TRUE(Abgleich(D).Ok);
    ASSERT_EQ(Ressourcen().size(), 8);
    for (auto R = Ressourcen(); const QString &P : R.keys())
        if (!R[P].Text.contains("SUMMARY:Termin 1\r\n")) {
            ASSERT_EQ(Anfrage("DELETE", P).Status / 100, 2);
        }
    Schreiben(Ordner.filePath(QStringLiteral("ca.pem")), Server.ZertifikatPem);
    const auto Cli = [&](const QStringList &AMehr, QByteArray &AFehler) {
        QProcess P;
        QProcessEnvironment U = QProcessEnvironment::systemEnvironment();
        U.insert(QStringLiteral("KALVORA_CALDAV_PASSWORD"), Passwort);
        P.setProcessEnvironment(U);
        P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"),
                QStringList{QStringLiteral("sync"), Datei, Server.Adresse(),
                            QStringLiteral("--user"), Benutzer, QStringLiteral("--ca-file"),
                            Ordner.filePath(QStringLiteral("ca.pem"))}
                    << AMehr);
        P.closeWriteChannel();
        EXPECT_TRUE(P.waitForFinished(300000));
        AFehler = P.readAllStandardError();
        return P.exitCode();
    };
    const QByteArray Vorher = DateiInhalt(Datei);
    QByteArray Fehler;
    EXPECT_EQ(Cli({}, Fehler), 1);
    EXPECT_EQ(QString::fromUtf8(Fehler),
              QStringLiteral("Der Abgleich würde 7 Termine von 8 löschen: 7 in diesem Kalender "
                             "(auf dem Server gelöscht). Das geschieht nur mit --allow-deletions; "
                             "es wurde nichts geändert.\n"))
        << Fehler.toStdString();
    EXPECT_EQ(DateiInhalt(Datei), Vorher);
    EXPECT_EQ(Cli({QStringLiteral("--allow-deletions")}, Fehler), 0) << Fehler.toStdString();
    TDaten Nachher;
    ASSERT_TRUE(Nachher.LoadFromFile(Datei, false, 0));
    EXPECT_EQ(Kurztexte(Nachher), QStringList{QStringLiteral("Termin 1")});
    EXPECT_EQ(DateiInhalt(Kopie), Vorher);
}

// An id the state names is not given to a new series (a conflict copy in the run that
// deletes the series of that id), and a state that disagrees with its calendar (a crash
// between writing the calendar and the state, an id in two entries) is repaired by content.
TEST_F(CalDav, IdsOfTheStateStayTheirsAndADisagreeingStateIsRepaired) {
    TDaten D = Termine(2);
    ASSERT_TRUE(D.SaveToFile(Datei));
    ASSERT_TRUE(Abgleich(D).Ok);
    ASSERT_EQ(Serien(D, QStringLiteral("Termin 1")).first()->Id, 0);
    const QString P2 = RessourceMit("SUMMARY:Termin 2\r\n");
    D.Delete(D.FindeDatenClassNr(Serien(D, QStringLiteral("Termin 1")).first()));
    Serien(D, QStringLiteral("Termin 2")).first()->Langtext = QStringLiteral("hier");
    QByteArray Text = Ressourcen()[P2].Text;
    Text.replace("T090000", "T160000");
    ASSERT_EQ(Anfrage("PUT", P2, Text, {{"If-Match", Ressourcen()[P2].ETag}}).Status / 100, 2);
    TAbgleichErgebnis E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Konflikte, 1);
    EXPECT_EQ(E.DortGeloescht, 1);
    for (const TDatenClass *S : Serien(D, QStringLiteral("Termin 2")))
        EXPECT_NE(S->Id, 0);
    EXPECT_TRUE(RessourceMit("SUMMARY:Termin 1\r\n").isEmpty());
    EXPECT_EQ(Ressourcen().size(), 2);
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));

    // A crash after the calendar was written and before the state: the old state beside the
    // new calendar. Nothing is doubled.
    ASSERT_EQ(Anfrage("PUT", Server.Sammlung() + QStringLiteral("neu.ics"),
                      Ereignis("neu@example.org", "DTSTART:20270401T100000\r\n"
                                                  "DTEND:20270401T110000\r\nSUMMARY:Neu\r\n"),
                      {{"If-None-Match", "*"}})
                  .Status,
              201);
    const QByteArray AlterStand = DateiInhalt(AbgleichStandDatei(Datei));
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Heruntergeladen, 1);
    ASSERT_TRUE(Schreiben(AbgleichStandDatei(Datei), AlterStand));
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.HierGeloescht + E.DortGeloescht, 0);
    EXPECT_EQ(Serien(D, QStringLiteral("Neu")).size(), 1);
    EXPECT_EQ(Ressourcen().size(), 3);
    const QStringList Alle = Kurztexte(D);

    // One series in two entries: read, set aside, paired by content again.
    QJsonObject O = StandJson();
    QJsonArray Eintraege = O.value(QStringLiteral("Eintraege")).toArray();
    ASSERT_GE(Eintraege.size(), 2);
    QJsonObject Zweiter = Eintraege[1].toObject();
    Zweiter[QStringLiteral("Ids")] = Eintraege[0].toObject().value(QStringLiteral("Ids"));
    Eintraege[1] = Zweiter;
    O[QStringLiteral("Eintraege")] = Eintraege;
    ASSERT_TRUE(Schreiben(AbgleichStandDatei(Datei), QJsonDocument(O).toJson()));
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(Kurztexte(D), Alle);
    EXPECT_EQ(Ressourcen().size(), 3);
    EXPECT_EQ(ZweiterKlient(), Alle);
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
}

// A state entry naming a resource of another collection is never acted on; events the
// program cannot hold are named; one resource with a byte XML does not allow fails alone; a
// password in the address is never repeated; a file size limit is an error, not the end.
TEST_F(CalDav, SmallerFaults) {
    const QString Anderer = QStringLiteral("/%1/anderer/").arg(Benutzer);
    ASSERT_EQ(Anfrage("MKCALENDAR", Anderer).Status, 201);
    ASSERT_EQ(Anfrage("PUT", Anderer + QStringLiteral("x.ics"),
                      Ereignis("x@example.org", "DTSTART:20270501T100000\r\nSUMMARY:Fremd\r\n"),
                      {{"If-None-Match", "*"}})
                  .Status,
              201);
    TDaten D = Termine(3);
    ASSERT_TRUE(D.SaveToFile(Datei));
    ASSERT_TRUE(Abgleich(D).Ok);
    QJsonObject O = StandJson();
    QJsonArray Eintraege = O.value(QStringLiteral("Eintraege")).toArray();
    QJsonObject Erster = Eintraege[0].toObject();
    Erster[QStringLiteral("Pfad")] = QString(Anderer + QStringLiteral("x.ics"));
    Eintraege[0] = Erster;
    O[QStringLiteral("Eintraege")] = Eintraege;
    ASSERT_TRUE(Schreiben(AbgleichStandDatei(Datei), QJsonDocument(O).toJson()));
    for (const QJsonValue &I : Erster.value(QStringLiteral("Ids")).toArray())
        for (int i = D.Count() - 1; i >= 0; --i)
            if (D[i]->Id == I.toInt())
                D.Delete(i);
    TAbgleichErgebnis E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.DortGeloescht, 0);
    EXPECT_EQ(Anfrage("GET", Anderer + QStringLiteral("x.ics")).Status, 200);

    // Two events beyond this program and one with a control character, beside a good one.
    const auto Hin = [this](const char *AName, const QByteArray &AText) {
        return Anfrage("PUT", Server.Sammlung() + QString::fromLatin1(AName), AText,
                       {{"If-None-Match", "*"}})
            .Status;
    };
    ASSERT_EQ(Hin("stuendlich.ics",
                  Ereignis("h@example.org", "DTSTART:20270601T100000\r\nRRULE:FREQ=HOURLY\r\n"
                                            "SUMMARY:Stündlich\r\n")),
              201);
    ASSERT_EQ(
        Hin("fern.ics", Ereignis("f@example.org", "DTSTART:99990101T100000\r\nSUMMARY:Fern\r\n")),
        201);
    ASSERT_EQ(Hin("gut.ics", Ereignis("g@example.org", "DTSTART:20270602T100000\r\n"
                                                       "DTEND:20270602T110000\r\nSUMMARY:Gut\r\n")),
              201);
    const int Steuer =
        Hin("steuer.ics", Ereignis("s@example.org", "DTSTART:20270603T100000\r\n"
                                                    "DTEND:20270603T110000\r\n"
                                                    "SUMMARY:Steuer\x01zeichen\r\n"));
    E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(Serien(D, QStringLiteral("Gut")).size(), 1);
    EXPECT_TRUE(E.Zusammenfassung().contains(
        QStringLiteral("2 Termine vom Server konnten nicht übernommen werden: \"Fern\", "
                       "\"Stündlich\".")))
        << E.Zusammenfassung().toStdString() << " (control character: HTTP " << Steuer << ")";

    // The password in the address.
    for (const QString &Adresse :
         {QStringLiteral("http://anna:geheim42@127.0.0.1/anna/kalender/"),
          QStringLiteral("https://anna:geheim42@127.0.0.1:%1/anna/fehlt/").arg(Server.Port)}) {
        TAbgleichZugang Z = Zugang();
        Z.Adresse = Adresse;
        TDaten K(D);
        const TAbgleichErgebnis F = Abgleichen(K, Datei, Z);
        EXPECT_FALSE(F.Ok);
        EXPECT_FALSE(F.Fehler.contains(QStringLiteral("geheim42"))) << F.Fehler.toStdString();
        EXPECT_FALSE(F.Fehler.isEmpty());
    }

    // kalvora-cli under a file size limit smaller than the calendar: an error with its
    // reason, the file as it was.
    Serien(D, QStringLiteral("Gut")).first()->Langtext = QString(4000, QLatin1Char('x'));
    ASSERT_TRUE(D.SaveToFile(Datei));
    const QByteArray Vorher = DateiInhalt(Datei);
    ASSERT_GT(Vorher.size(), 4096);
    Schreiben(Ordner.filePath(QStringLiteral("ca.pem")), Server.ZertifikatPem);
    QProcess P;
    QProcessEnvironment U = QProcessEnvironment::systemEnvironment();
    U.insert(QStringLiteral("KALVORA_CALDAV_PASSWORD"), Passwort);
    P.setProcessEnvironment(U);
    P.start(QStringLiteral("bash"),
            {QStringLiteral("-c"), QStringLiteral("ulimit -f 4; exec \"$0\" \"$@\""),
             QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"), QStringLiteral("sync"), Datei,
             Server.Adresse(), QStringLiteral("--user"), Benutzer, QStringLiteral("--ca-file"),
             Ordner.filePath(QStringLiteral("ca.pem"))});
    P.closeWriteChannel();
    ASSERT_TRUE(P.waitForFinished(300000));
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(P.exitCode(), 1);
    EXPECT_FALSE(P.readAllStandardError().isEmpty());
    EXPECT_EQ(DateiInhalt(Datei), Vorher);
}

// A server that misbehaves, on 127.0.0.1 over TLS in this process: each connection gets
// AAntwort's bytes, then what ANachschub adds whenever the socket has written all.
class TFalscherServer {
public:
    QSslServer Server;
    QByteArray Anfang;
    std::function<QByteArray()> Nachschub; // empty: the connection ends after Anfang
    int Takt = 0;                          // ms between two Nachschub calls (0: at once)

    bool Starten(const TRadicale &ADateien) {
        QSslConfiguration K = QSslConfiguration::defaultConfiguration();
        K.setLocalCertificate(QSslCertificate(ADateien.ZertifikatPem, QSsl::Pem));
        K.setPrivateKey(
            QSslKey(DateiInhalt(ADateien.Pfad(QStringLiteral("schluessel.pem"))), QSsl::Ec));
        K.setPeerVerifyMode(QSslSocket::VerifyNone);
        Server.setSslConfiguration(K);
        QObject::connect(&Server, &QTcpServer::pendingConnectionAvailable, &Server, [this] {
            auto *S = qobject_cast<QSslSocket *>(Server.nextPendingConnection());
            if (!S)
                return;
            auto Gelesen = std::make_shared<QByteArray>();
            QObject::connect(S, &QIODevice::readyRead, S, [this, S, Gelesen] {
                const bool KopfS = Gelesen->contains("\r\n\r\n");
                *Gelesen += S->readAll();
                if (KopfS || !Gelesen->contains("\r\n\r\n"))
                    return;
                S->write(Anfang);
                if (!Nachschub) {
                    S->disconnectFromHost();
                    return;
                }
                auto *Uhr = new QTimer(S);
                Uhr->setInterval(Takt);
                QObject::connect(Uhr, &QTimer::timeout, S, [this, S] {
                    if (S->bytesToWrite() + S->encryptedBytesToWrite() < 1024 * 1024)
                        S->write(Nachschub());
                });
                Uhr->start();
            });
        });
        return Server.listen(QHostAddress::LocalHost, 0);
    }
    QString Adresse() const {
        return QStringLiteral("https://127.0.0.1:%1/anna/kalender/").arg(Server.serverPort());
    }
};

// A deeply nested, a trickling and an endless answer each end the run with a German error
// (bounded by depth, by the run's whole time, by the answer's size); nothing changes here.
TEST(BoeserServer, NestedTricklingAndEndlessAnswersAreBounded) {
    TRadicale Dateien;
    QString Fehler;
    ASSERT_TRUE(Dateien.Vorbereiten(Fehler)) << Fehler.toStdString();
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("Kalender.kvk"));
    TDaten D = Termine(2);
    ASSERT_TRUE(D.SaveToFile(Datei));
    const QByteArray Kalender = DateiInhalt(Datei);
    const QByteArray Kopf = "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n";
    QByteArray Tief = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\">";
    for (int i = 0; i < 200000; ++i)
        Tief += "<d:a>";
    QByteArray Stueck = "10000\r\n";
    Stueck.append(QByteArray(0x10000, ' '));
    Stueck.append("\r\n");
    struct TFall {
        const char *Name;
        QByteArray Anfang;
        std::function<QByteArray()> Nachschub;
        int Takt;
        QString Meldung;
    };
    const std::vector<TFall> Faelle = {
        {"nested",
         Kopf + "Content-Length: " + QByteArray::number(Tief.size()) + "\r\n\r\n" + Tief,
         {},
         0,
         QStringLiteral("ist kein Kalender")},
        {"trickling", Kopf + "Content-Length: 100000\r\n\r\n<", [] { return QByteArray(" "); }, 200,
         QStringLiteral("dauert zu lange")},
        {"endless", Kopf + "Transfer-Encoding: chunked\r\n\r\n", [Stueck] { return Stueck; }, 0,
         QStringLiteral("zu groß")},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        TFalscherServer S;
        S.Anfang = F.Anfang;
        S.Nachschub = F.Nachschub;
        S.Takt = F.Takt;
        ASSERT_TRUE(S.Starten(Dateien));
        TAbgleichZugang Z;
        Z.Adresse = S.Adresse();
        Z.Benutzer = Benutzer;
        Z.Passwort = Passwort;
        Z.VertrautePem = {Dateien.ZertifikatPem};
        Z.GesamtFristMs = 1500;
        Z.MaxAntwortBytes = 2 * 1024 * 1024;
        TDaten K(D);
        const TAbgleichErgebnis E = Abgleichen(K, Datei, Z);
        EXPECT_FALSE(E.Ok);
        EXPECT_TRUE(E.Fehler.contains(F.Meldung)) << E.Fehler.toStdString();
        EXPECT_TRUE(K.Ident(&D, false));
        EXPECT_EQ(DateiInhalt(Datei), Kalender);
        EXPECT_FALSE(QFileInfo::exists(AbgleichStandDatei(Datei)));
    }
    // The reader alone: an answer nested beyond the bound is not read, one within it is.
    EXPECT_FALSE(MultistatusLesen(Tief, QUrl(QStringLiteral("https://x/")), 64).OkS);
    EXPECT_TRUE(MultistatusLesen("<d:multistatus xmlns:d=\"DAV:\"><d:a><d:a/></d:a>"
                                 "</d:multistatus>",
                                 QUrl(QStringLiteral("https://x/")), 64)
                    .OkS);
}

} // namespace

namespace {

// Another client (python3-caldav) writes an event with "€", "–" and an emoji. Kalvora
// downloads it, keeping the first two and putting "?" for the emoji, tells which entry
// changed, and two runs later (the second from the calendar file read anew) the server's
// copy is still byte for byte the one the other client wrote.
TEST_F(CalDav, AnotherClientsTextStaysOnTheServer) {
    const QByteArray Ics =
        Ereignis("fremd-1@example.org", "DTSTART:20270310T140000\r\nDTEND:20270310T150000\r\n"
                                        "SUMMARY:Eintritt 5€ – Café 😀\r\n"
                                        "DESCRIPTION:Kasse – bar 😀 zahlen\r\n");
    QProcess P;
    P.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(KALVORA_ANDERER_CLIENT), Server.Adresse(), Benutzer, Passwort,
             Server.Pfad(QStringLiteral("zertifikat.pem"))});
    ASSERT_TRUE(P.waitForStarted(60000));
    P.write(Ics);
    P.closeWriteChannel();
    ASSERT_TRUE(P.waitForFinished(60000));
    ASSERT_EQ(P.exitCode(), 0) << P.readAllStandardError().constData();
    const QMap<QString, TRessource> Geschrieben = Ressourcen();
    ASSERT_EQ(Geschrieben.size(), 1);
    ASSERT_TRUE(Geschrieben.first().Text.contains("SUMMARY:Eintritt 5€ – Café 😀"))
        << Geschrieben.first().Text.constData();

    TDaten D;
    ASSERT_TRUE(D.SaveToFile(Datei));
    TAbgleichErgebnis E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Heruntergeladen, 1);
    const QString Kurz = QStringLiteral("Eintritt 5€ – Café ?");
    EXPECT_EQ(E.Ersetzt, QStringList{Kurz});
    ASSERT_EQ(Serien(D, Kurz).size(), 1);
    EXPECT_EQ(Serien(D, Kurz)[0]->Langtext, QStringLiteral("Kasse – bar ? zahlen"));
    DateiGleich(D);

    for (int Lauf = 0; Lauf < 2; ++Lauf) {
        SCOPED_TRACE(Lauf);
        TDaten Neu;
        ASSERT_TRUE(Neu.LoadFromFile(Datei, true, 0));
        E = Abgleich(Neu);
        ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
        EXPECT_EQ(
            E.Zusammenfassung(),
            QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
        EXPECT_TRUE(E.Ersetzt.isEmpty());
    }
    const QMap<QString, TRessource> Danach = Ressourcen();
    ASSERT_EQ(Danach.keys(), Geschrieben.keys());
    EXPECT_EQ(Danach.first().ETag, Geschrieben.first().ETag);
    EXPECT_EQ(Danach.first().Text, Geschrieben.first().Text);
}

// The character table through the download: what is stored and told, and a second run
// uploads nothing. (U+0000 cannot stand in an iCalendar text. The server's answer with a
// control character is no valid XML; the run fetches such a resource on its own.)
TEST_F(CalDav, TheCharacterTableThroughTheDownload) {
    int Nr = 0;
    QStringList Erwartet;
    for (const TZeichenFall &F : Zeichenfaelle()) {
        if (F.NulS())
            continue;
        ++Nr;
        const QByteArray Uid = "zeichen-" + QByteArray::number(Nr);
        const QByteArray Text =
            Ereignis(Uid, "DTSTART;VALUE=DATE:202703" + QByteArray::number(10 + Nr) +
                              "\r\nSUMMARY:" + F.Ein.toUtf8() +
                              "\r\nDESCRIPTION:" + F.Ein.toUtf8() + "\r\n");
        const TDavAntwort A =
            Anfrage("PUT", Server.Sammlung() + QString::fromLatin1(Uid) + QStringLiteral(".ics"),
                    Text, {{"If-None-Match", "*"}});
        ASSERT_EQ(A.Status, 201) << F.Gespeichert.toStdString();
    }
    const QMap<QString, TRessource> Vorher = Ressourcen();
    for (const TZeichenFall &F : Zeichenfaelle())
        if (!F.NulS() && F.ErsetztS())
            Erwartet.append(F.Gespeichert);
    TDaten D;
    ASSERT_TRUE(D.SaveToFile(Datei));
    TAbgleichErgebnis E = Abgleich(D);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Heruntergeladen, Nr);
    QStringList Gemeldet = E.Ersetzt;
    Gemeldet.sort();
    Erwartet.sort();
    EXPECT_EQ(Gemeldet, Erwartet);
    for (const TZeichenFall &F : Zeichenfaelle()) {
        if (F.NulS())
            continue;
        const QList<TDatenClass *> L = Serien(D, F.Gespeichert);
        ASSERT_EQ(L.size(), 1) << F.Gespeichert.toStdString();
        EXPECT_EQ(L[0]->Langtext, F.Gespeichert);
    }
    TDaten Neu;
    ASSERT_TRUE(Neu.LoadFromFile(Datei, true, 0));
    EXPECT_TRUE(Neu.Ident(&D, false));
    E = Abgleich(Neu);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    EXPECT_EQ(E.Zusammenfassung(),
              QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 heruntergeladen, 0 Konflikte."));
    const QMap<QString, TRessource> Nachher = Ressourcen();
    ASSERT_EQ(Nachher.keys(), Vorher.keys());
    for (auto I = Vorher.begin(); I != Vorher.end(); ++I)
        EXPECT_EQ(Nachher[I.key()].Text, I->Text);
}

} // namespace
