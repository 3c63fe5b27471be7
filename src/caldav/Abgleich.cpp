// One synchronisation run.
//
// The run works on a copy of the collection and changes the caller's calendar, the calendar
// file and the state file only at its very end, after every request to the server has
// succeeded: first the calendar file, then the state (both replaced atomically); when the
// state cannot be written, the calendar file gets its old bytes back.
//
// Pairing: each resource of the collection that a run exchanged is paired in the state with
// the series it stands for (usually one; an event of another program whose instances were
// changed one by one reads as several), its ETag and a hash of the series' content as they
// stood after that run. A series changed here is one whose hash differs; a resource changed
// on the server is one the sync report names (or, without a sync-token, whose ETag in the
// listing differs).
//
//   here \ server   unchanged           changed                         deleted
//   unchanged       -                   taken over                      deleted here
//   changed         uploaded (If-Match)  conflict (see below)           uploaded anew
//   deleted         deleted there        server's version comes back    -
//   (If-Match)
//
// The decision for each pair is PaarSchritt (caldav/AbgleichPlan.h), a plain function whose
// table is tested case by case; the run carries it out.
//
// Conflict: our series stays as it is and replaces the resource on the server; the server's
// version becomes a new series here, its long text starting with KonfliktVermerk, and is
// uploaded as a resource of its own. So both sides end with both versions, and the user
// deletes the one not wanted.
//
// A series without a pair is new here and uploaded under a UID made from its id and first day
// (ICalUid), with If-None-Match; a resource without a pair is new there and downloaded, unless
// a series without a pair reads the same (then the two are paired: a first run against a
// collection that already holds the calendar, or a run after one that was broken off after
// uploading, adds no duplicates). An upload whose name is taken is compared with what is
// there: the same content is paired, other content gets the next name. A server version that
// equals ours is never a conflict. So a run broken off at any point (server stopped, network
// lost) leaves the server with some changes made and this side unchanged, and the next run
// finds those changes and pairs them instead of doubling them.
//
// Nothing is deleted on one side because it is missing on the other: only a pair of the
// state whose other half was deleted since the last run is deleted.

#include "caldav/Abgleich.h"

#include "caldav/AbgleichPlan.h"
#include "caldav/AbgleichStand.h"
#include "caldav/WebDav.h"
#include "data/TDaten.h"
#include "ical/ICalendar.h"
#include "platform/SicheresSpeichern.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QSslCertificate>
#include <QUrl>
#include <QUuid>

#include "data/TKalenderDokument.h"

#include <algorithm>
#include <map>
#include <set>

QString TAbgleichErgebnis::Zusammenfassung() const {
    if (!Ok)
        return QStringLiteral("Abgleich fehlgeschlagen: %1").arg(Fehler);
    QString S = QStringLiteral("Abgleich beendet: %1 hochgeladen, %2 heruntergeladen, %3 %4")
                    .arg(Hochgeladen)
                    .arg(Heruntergeladen)
                    .arg(Konflikte)
                    .arg(Konflikte == 1 ? QStringLiteral("Konflikt") : QStringLiteral("Konflikte"));
    if (HierGeloescht > 0)
        S += QStringLiteral(", %1 hier gelöscht").arg(HierGeloescht);
    if (DortGeloescht > 0)
        S += QStringLiteral(", %1 auf dem Server gelöscht").arg(DortGeloescht);
    S += QLatin1Char('.');
    if (!Uebersprungen.isEmpty())
        S += (Uebersprungen.size() == 1
                  ? QStringLiteral(" 1 Termin vom Server konnte nicht übernommen werden: %2.")
                  : QStringLiteral(" %1 Termine vom Server konnten nicht übernommen werden: %2."))
                 .arg(Uebersprungen.size())
                 .arg(Uebersprungen.join(QStringLiteral(", ")));
    if (!SicherungFehler.isEmpty())
        S += QStringLiteral(" Die Sicherungskopie konnte nicht angelegt werden (%1).")
                 .arg(SicherungFehler);
    return S;
}

QString AbgleichStandDatei(const QString &AKalenderDatei) {
    return AKalenderDatei + QStringLiteral(".abgleich");
}

QString AdresseOhneAnmeldung(const QString &AAdresse) {
    // What stands between "//" and the first "@" before the path is a user name and maybe a
    // password; it goes also from an address that is no valid URL.
    QString A = AAdresse.trimmed();
    const qsizetype Anfang = A.indexOf(QStringLiteral("//"));
    if (Anfang < 0)
        return A;
    qsizetype Ende = A.indexOf(QLatin1Char('/'), Anfang + 2);
    if (Ende < 0)
        Ende = A.size();
    const qsizetype At = A.lastIndexOf(QLatin1Char('@'), Ende - 1);
    if (At > Anfang)
        A.remove(Anfang + 2, At - Anfang - 1);
    return A;
}

QString AbgleichAdresseFehler(const QString &AAdresse) {
    const QUrl U(AAdresse.trimmed(), QUrl::StrictMode);
    if (U.scheme() == QLatin1String("http"))
        return QStringLiteral("Der Abgleich geht nur über eine verschlüsselte Verbindung "
                              "(https://): über \"%1\" gingen Benutzername und Passwort lesbar "
                              "durch das Netz.")
            .arg(AdresseOhneAnmeldung(AAdresse));
    if (!U.isValid() || U.scheme() != QLatin1String("https") || U.host().isEmpty())
        return QStringLiteral("\"%1\" ist keine gültige Adresse eines Kalenders "
                              "(https://server/pfad/).")
            .arg(AdresseOhneAnmeldung(AAdresse));
    return {};
}

const QString KonfliktVermerk = QStringLiteral("[Konflikt beim Abgleich: Fassung vom Server] ");

namespace {

// Ends a run: the German reason and, for a certificate not trusted, the certificate.
struct TAbbruch {
    explicit TAbbruch(const QString &AFehler, const QByteArray &APem = {},
                      bool AAbgebrochenS = false)
        : Fehler(AFehler), ZertifikatPem(APem), AbgebrochenS(AAbgebrochenS) {}
    QString Fehler;
    QByteArray ZertifikatPem;
    bool AbgebrochenS = false;
};

// The calendar's identity is "CALENDAR RUN": CALENDAR stays with the calendar for good,
// RUN is new each time a run writes the calendar file, and the state holds both. So a file
// that is another calendar (or none) has another CALENDAR, and the same calendar from
// another time (a copy restored, a crash between writing the calendar and the state)
// another RUN.
QString KalenderTeil(const QString &AKennung) {
    return AKennung.section(QLatin1Char(' '), 0, 0);
}
QString NeueKennung(const QString &AAlt) {
    QString Kalender = KalenderTeil(AAlt);
    if (Kalender.isEmpty())
        Kalender = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return Kalender + QLatin1Char(' ') + QUuid::createUuid().toString(QUuid::Id128);
}

// ---- content of series

void Zahl(QByteArray &B, qint64 AWert) {
    B.append(reinterpret_cast<const char *>(&AWert), sizeof AWert);
}
void Text(QByteArray &B, const QString &S) {
    const QByteArray U = S.toUtf8();
    Zahl(B, U.size());
    B += U;
}

// SHA-256 of series. AVollS: every field, for telling a change here; else only what goes
// into iCalendar, for comparing versions read from iCalendar.
QByteArray SerienHash(const QList<const TDatenClass *> &ASerien, bool AVollS) {
    QCryptographicHash H(QCryptographicHash::Sha256);
    for (const TDatenClass *S : ASerien) {
        QByteArray B;
        Text(B, S->Kurztext);
        Text(B, S->Langtext);
        Zahl(B, S->AnzeigenTyp);
        Zahl(B, S->TagTyp);
        Zahl(B, GanzerTag(S->EndeDatum));
        if (AVollS) {
            Text(B, S->Sounddatei);
            Zahl(B, S->SounddateiS);
            Zahl(B, S->CounterS);
            Zahl(B, S->CounterStart);
        }
        Zahl(B, S->Count());
        S->DatumListe.FuerJeden([&B, AVollS](const TDatumClass &R) {
            const qint32 W[7] = {R.Datum.Tag(),
                                 R.VonDatum.Tag(),
                                 R.BisDatum.Tag(),
                                 R.VonZeit.Minute(),
                                 qint32(R.AktivTyp),
                                 R.GanzerTagS,
                                 AVollS ? qint32(R.LoeschenS) : 0};
            B.append(reinterpret_cast<const char *>(W), sizeof W);
        });
        H.addData(B);
    }
    return H.result();
}

QByteArray Fassung(const std::vector<TDatenClass> &ASerien) {
    QList<const TDatenClass *> L;
    for (const TDatenClass &S : ASerien)
        L.append(&S);
    return SerienHash(L, false);
}

// The series as the server would give it back.
std::vector<TDatenClass> RundReise(const TDatenClass &S, const QString &AUid) {
    const QByteArray T = ICalSerieText(S, AUid);
    if (T.isEmpty())
        return {};
    return ICalAusText(T, QStringLiteral("abgleich")).Serien;
}

// Whether the server's series read the same as ours would after a way there and back.
bool GleicheFassung(const QList<TDatenClass *> &AHier, const QString &AUid,
                    const std::vector<TDatenClass> &ADort) {
    std::vector<TDatenClass> Rund;
    for (const TDatenClass *S : AHier)
        for (TDatenClass &R : RundReise(*S, AUid))
            Rund.push_back(std::move(R));
    return Fassung(Rund) == Fassung(ADort);
}

// The UID of the first event of iCalendar text.
QString ErsteUid(const QByteArray &AText) {
    QByteArray T = AText;
    T.replace("\r\n", "\n");
    T.replace("\n ", "");
    T.replace("\n\t", "");
    bool EreignisS = false;
    for (const QByteArray &Z0 : T.split('\n')) {
        const QByteArray Z = Z0.trimmed();
        const QByteArray G = Z.toUpper();
        if (G == "BEGIN:VEVENT")
            EreignisS = true;
        else if (EreignisS && (G.startsWith("UID:") || G.startsWith("UID;")) && Z.contains(':'))
            return QString::fromUtf8(Z.mid(Z.indexOf(':') + 1)).trimmed();
    }
    return {};
}

// The text of the first SUMMARY of iCalendar text (its escapes undone), for naming an event.
QString ErsterTitel(const QByteArray &AText) {
    QByteArray T = AText;
    T.replace("\r\n", "\n");
    T.replace("\n ", "");
    T.replace("\n\t", "");
    for (const QByteArray &Z0 : T.split('\n')) {
        const QByteArray Z = Z0.trimmed();
        const QByteArray G = Z.left(8).toUpper();
        if ((G == "SUMMARY:" || G == "SUMMARY;") && Z.contains(':')) {
            QString W = QString::fromUtf8(Z.mid(Z.indexOf(':') + 1)).trimmed();
            W.replace(QStringLiteral("\\,"), QStringLiteral(","));
            W.replace(QStringLiteral("\\;"), QStringLiteral(";"));
            W.replace(QStringLiteral("\\n"), QStringLiteral(" "));
            W.replace(QStringLiteral("\\N"), QStringLiteral(" "));
            W.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            return W.left(80);
        }
    }
    return {};
}

// A resource name made of a UID.
QString NameAusUid(const QString &AUid) {
    QString N;
    for (QChar C : AUid)
        N += (C.isLetterOrNumber() && C.unicode() < 128) || C == QLatin1Char('-') ||
                     C == QLatin1Char('_') || C == QLatin1Char('.')
                 ? C
                 : QLatin1Char('-');
    return N.left(120) + QStringLiteral(".ics");
}

QByteArray XmlText(const QString &S) {
    return S.toHtmlEscaped().toUtf8();
}

// What the server has of one resource after the listing.
struct TDort {
    QByteArray ETag;
    QByteArray Daten;
    QString Uid;
    bool LesbarS = false;
    std::vector<TDatenClass> Serien;
    QStringList Ersetzt; // of Serien, made fit for the file
};

class TLauf {
public:
    TLauf(TDaten &ADaten, const QString &AKalenderDatei, const TAbgleichZugang &AZugang,
          const TAbgleichFortschritt &AFortschritt)
        : FAlt(ADaten), FNeu(ADaten), FDatei(AKalenderDatei), FZugang(AZugang),
          FFortschritt(AFortschritt) {}

    TAbgleichErgebnis Ausfuehren();

private:
    void Melden(const QString &AText) {
        if (FFortschritt)
            FFortschritt(AText);
    }
    // Throws for an answer that is no success.
    void Pruefen(const TDavAntwort &A, const QString &APfad);
    void Verbinden();
    // Whether the state belongs to this calendar and this collection; else the run goes on
    // as a first one (after asking, for another calendar).
    void KalenderPruefen();
    void AenderungenDort();
    void Herunterladen();
    // One resource read from its text (also when its path was not asked for: ignored).
    void Gelesen(const QString &APfad, const QByteArray &AETag, const QByteArray &AText);
    void Planen();
    // Asks before a run that would delete many series on either side.
    void LoeschungenPruefen();
    void Uebertragen();
    void Speichern();
    // Asks the caller; false (and the run stops) without an answer or on no.
    bool Fragen(TAbgleichFrage AArt, const QString &AFrage);
    TMultistatus Lesen(const QByteArray &AXml) const {
        return MultistatusLesen(AXml, FKlient->Basis(), FZugang.MaxTiefe);
    }
    bool AbgebrochenS() const { return FZugang.Abgebrochen && FZugang.Abgebrochen(); }
    // A new series here goes to the server as a resource of its own.
    void Hochladen(TDatenClass *S, const QString &AUid);
    QByteArray ETagHolen(const QString &APfad);

    TDatenClass *Serie(qint32 AId) const { return FLokal.value(AId, nullptr); }
    qint32 NeueId();
    TDatenClass *SerieAnlegen(const TDatenClass &AQuelle);
    // Puts the server's series in place of the paired ones (fields only this side knows
    // stay); returns their ids. AErsetzt: those of them whose texts were made fit for the
    // calendar file, to be told.
    QList<qint32> Uebernehmen(const std::vector<TDatenClass> &ASerien,
                              const QList<TDatenClass *> &AHier, const QStringList &AErsetzt);
    void Loeschen(TDatenClass *S) { FZuLoeschen.insert(S); }
    QString NeuerPfad(const QString &AUid) const { return FSammlung + NameAusUid(AUid); }

    // A planned change on the server.
    struct TAuftrag {
        enum TArt { Neu, Ersetzen, Entfernen } Art;
        qsizetype Eintrag = -1; // in FStandNeu (Neu, Ersetzen)
        QString Pfad;
        QByteArray ETag; // If-Match
        qint32 Id = 0;   // the series uploaded
    };

    TDaten &FAlt;
    TDaten FNeu;
    QString FDatei;
    TAbgleichZugang FZugang;
    TAbgleichFortschritt FFortschritt;
    TAbgleichErgebnis FErgebnis;
    std::unique_ptr<TDavKlient> FKlient;
    QString FAdresse;  // normalised
    QString FSammlung; // path of the collection, ending in '/'
    TAbgleichStand FStand, FStandNeu;
    QString FNeuerToken;
    bool FSyncS = false;
    QMap<QString, TDort> FGeaendert; // changed or new on the server
    QSet<QString> FEntfernt;         // deleted on the server
    QHash<qint32, TDatenClass *> FLokal;
    QSet<qint32> FIds;
    // Every id the state names, also of series deleted here: never handed out again.
    QSet<qint32> FStandIds;
    qint32 FFreieId = 0;
    // The state was set aside (another calendar, a calendar from another run, entries that
    // contradict each other): the run pairs by content and deletes nothing.
    bool FStandVerworfenS = false;
    QSet<TDatenClass *> FZuLoeschen;
    QSet<qint32> FGepaart; // ids in FStandNeu
    QList<TAuftrag> FAuftraege;
    bool FLokalGeaendertS = false;
};

void TLauf::Pruefen(const TDavAntwort &A, const QString &APfad) {
    if (A.ErfolgS())
        return;
    const QString Server = FKlient->Basis().host();
    if (A.Status == 0)
        throw TAbbruch{A.Fehler, A.ZertifikatPem, AbgebrochenS()};
    if (A.Status == 401)
        throw TAbbruch{QStringLiteral("Der Server %1 hat die Anmeldung abgelehnt: Benutzername "
                                      "oder Passwort ist falsch.")
                           .arg(Server)};
    if (A.Status == 403)
        throw TAbbruch{
            QStringLiteral("Der Server %1 verweigert den Zugriff auf \"%2\".").arg(Server, APfad)};
    if (A.Status == 404)
        throw TAbbruch{QStringLiteral("Den Kalender \"%1\" gibt es auf dem Server %2 nicht.")
                           .arg(APfad, Server)};
    if (A.Status >= 300 && A.Status < 400)
        throw TAbbruch{QStringLiteral("Der Server %1 leitet \"%2\" nach \"%3\" weiter; bitte "
                                      "diese Adresse eintragen.")
                           .arg(Server, APfad, QString::fromUtf8(A.Ort))};
    if (A.Status == 412)
        throw TAbbruch{QStringLiteral("Ein Termin wurde während des Abgleichs auf dem Server "
                                      "geändert. Bitte noch einmal abgleichen.")};
    throw TAbbruch{QStringLiteral("Der Server %1 hat die Anfrage für \"%2\" abgelehnt (HTTP %3).")
                       .arg(Server, APfad)
                       .arg(A.Status)};
}

bool TLauf::Fragen(TAbgleichFrage AArt, const QString &AFrage) {
    return FZugang.Rueckfrage && FZugang.Rueckfrage(AArt, AFrage);
}

qint32 TLauf::NeueId() {
    while (FIds.contains(FFreieId) || FStandIds.contains(FFreieId))
        ++FFreieId;
    FIds.insert(FFreieId);
    return FFreieId;
}

TDatenClass *TLauf::SerieAnlegen(const TDatenClass &AQuelle) {
    TDatenClass S(AQuelle);
    S.Id = NeueId();
    S.IdDatei = 0;
    FNeu.Add(S);
    TDatenClass *D = FNeu[FNeu.Count() - 1];
    FLokal.insert(D->Id, D);
    FLokalGeaendertS = true;
    return D;
}

QList<qint32> TLauf::Uebernehmen(const std::vector<TDatenClass> &ASerien,
                                 const QList<TDatenClass *> &AHier, const QStringList &AErsetzt) {
    FErgebnis.Ersetzt += AErsetzt;
    QList<qint32> Ids;
    for (size_t i = 0; i < ASerien.size(); ++i) {
        if (qsizetype(i) < AHier.size()) {
            TDatenClass *Z = AHier[qsizetype(i)];
            const TDatenClass Alt(*Z);
            *Z = ASerien[i];
            Z->Id = Alt.Id;
            Z->IdDatei = 0;
            Z->Sounddatei = Alt.Sounddatei;
            Z->SounddateiS = Alt.SounddateiS;
            Z->CounterS = Alt.CounterS;
            Z->CounterStart = Alt.CounterStart;
            Ids.append(Z->Id);
        } else {
            Ids.append(SerieAnlegen(ASerien[i])->Id);
        }
    }
    for (qsizetype i = qsizetype(ASerien.size()); i < AHier.size(); ++i)
        Loeschen(AHier[i]);
    FLokalGeaendertS = true;
    return Ids;
}

void TLauf::Verbinden() {
    const QString AdressFehler = AbgleichAdresseFehler(FZugang.Adresse);
    if (!AdressFehler.isEmpty())
        throw TAbbruch(AdressFehler);
    const QUrl U(FZugang.Adresse.trimmed(), QUrl::StrictMode);
    if (FZugang.Benutzer.isEmpty())
        throw TAbbruch{QStringLiteral("Bitte einen Benutzernamen angeben.")};
    QUrl Basis = U;
    QString Pfad = U.path(QUrl::FullyDecoded);
    if (!Pfad.endsWith(QLatin1Char('/')))
        Pfad += QLatin1Char('/');
    Basis.setPath(Pfad, QUrl::DecodedMode);
    Basis.setQuery(QString());
    Basis.setFragment(QString());
    Basis.setUserInfo(QString());
    FSammlung = Pfad;
    FAdresse = Basis.toString(QUrl::FullyEncoded);
    FKlient = std::make_unique<TDavKlient>(Basis, FZugang.Benutzer, FZugang.Passwort,
                                           FZugang.VertrautePem);
    FKlient->Begrenzen(FZugang.MaxAntwortBytes, QDeadlineTimer(FZugang.GesamtFristMs),
                       FZugang.Abgebrochen);

    Melden(QStringLiteral("Verbinde mit %1 ...").arg(Basis.host()));
    const QByteArray Frage =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:prop><d:resourcetype/><d:sync-token/><d:supported-report-set/>"
        "</d:prop></d:propfind>";
    const TDavAntwort A = FKlient->Anfrage("PROPFIND", FSammlung, "0", Frage);
    Pruefen(A, FSammlung);
    const TMultistatus M = MultistatusLesen(A.Daten, Basis, FZugang.MaxTiefe);
    const TDavEintrag *Sammlung = nullptr;
    for (const TDavEintrag &E : M.Eintraege)
        if (PfadOhneSchraegstrich(E.Pfad) == PfadOhneSchraegstrich(FSammlung))
            Sammlung = &E;
    if (!M.OkS || !Sammlung || !Sammlung->KalenderS)
        throw TAbbruch{QStringLiteral("Unter \"%1\" ist kein Kalender (CalDAV-Kalendersammlung).")
                           .arg(FAdresse)};
    FSyncS = Sammlung->SyncBerichtS || !Sammlung->SyncToken.isEmpty();
    FNeuerToken = Sammlung->SyncToken;
}

void TLauf::KalenderPruefen() {
    for (const TStandEintrag &E : FStand.Eintraege)
        for (qint32 Id : E.Ids)
            FStandIds.insert(Id);
    // A state of another collection does not count: the run starts as the first one.
    if (FStand.Adresse != FAdresse) {
        FStand = TAbgleichStand();
        return;
    }
    const auto Verwerfen = [this] {
        FStand = TAbgleichStand();
        FStand.Adresse = FAdresse;
        FStandVerworfenS = true;
    };
    if (FStand.Eintraege.isEmpty() && FStand.SyncToken.isEmpty())
        return;
    const QString Hier = FNeu.Abgleichkennung();
    if (Hier != FStand.Kalender) {
        if (!Hier.isEmpty() && KalenderTeil(Hier) == KalenderTeil(FStand.Kalender)) {
            // The same calendar from another run: what the state says about it is not what
            // it holds.
            Verwerfen();
            return;
        }
        if (!Fragen(TAbgleichFrage::FremderKalender,
                    QStringLiteral("Die Kalenderdatei \"%1\" ist nicht der Kalender, der "
                                   "zuletzt unter diesem Namen mit \"%2\" abgeglichen wurde. "
                                   "Sollen die Termine beider Seiten zusammengeführt werden? "
                                   "Dabei wird nichts gelöscht.")
                        .arg(QFileInfo(FDatei).fileName(), FAdresse)))
            throw TAbbruch{QStringLiteral("Die Kalenderdatei ist nicht der Kalender, der "
                                          "zuletzt mit diesem Server abgeglichen wurde; es "
                                          "wurde nichts geändert."),
                           {},
                           true};
        Verwerfen();
        return;
    }
    // Entries must name resources of the collection itself, and no series twice.
    bool DraussenS = false;
    for (const TStandEintrag &E : FStand.Eintraege) {
        const QString Name = E.Pfad.mid(FSammlung.size());
        DraussenS = DraussenS || !E.Pfad.startsWith(FSammlung) || Name.isEmpty() ||
                    Name.contains(QLatin1Char('/')) || Name == QLatin1String(".") ||
                    Name == QLatin1String("..");
    }
    if (DraussenS || FStand.WidersprichtS)
        Verwerfen();
}

void TLauf::AenderungenDort() {
    Melden(QStringLiteral("Frage die Änderungen auf dem Server ab ..."));
    QHash<QString, QByteArray> Bekannt;
    for (const TStandEintrag &E : FStand.Eintraege)
        Bekannt.insert(E.Pfad, E.ETag);
    const auto Sammlung = [this](const TDavEintrag &E) {
        return E.SammlungS || PfadOhneSchraegstrich(E.Pfad) == PfadOhneSchraegstrich(FSammlung);
    };
    bool VollS = true;
    if (FSyncS && !FStand.SyncToken.isEmpty()) {
        const QByteArray Frage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                 "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                                 XmlText(FStand.SyncToken) +
                                 "</d:sync-token><d:sync-level>1</d:sync-level>"
                                 "<d:prop><d:getetag/></d:prop></d:sync-collection>";
        const TDavAntwort A = FKlient->Anfrage("REPORT", FSammlung, "0", Frage);
        // A token the server no longer knows: the whole listing instead.
        if (A.Status != 400 && A.Status != 403 && A.Status != 409) {
            Pruefen(A, FSammlung);
            const TMultistatus M = Lesen(A.Daten);
            if (!M.OkS)
                throw TAbbruch{QStringLiteral("Die Antwort des Servers auf die Frage nach den "
                                              "Änderungen kann nicht gelesen werden.")};
            qsizetype Genannt = 0;
            for (const TDavEintrag &E : M.Eintraege) {
                if (Sammlung(E))
                    continue;
                ++Genannt;
                if (E.Status == 404)
                    FEntfernt.insert(E.Pfad);
                else if (E.ETag.isEmpty() || Bekannt.value(E.Pfad) != E.ETag)
                    FGeaendert[E.Pfad].ETag = E.ETag; // without an ETag: fetched to compare
            }
            if (!M.SyncToken.isEmpty())
                FNeuerToken = M.SyncToken;
            VollS = false;
            // Everything gone, or nothing named although this side's uploads of the last run
            // came after the token, or the collection moved on (a collection made anew whose
            // token is the old one again): the whole listing tells an emptied collection.
            const bool StummS =
                Genannt == 0 && (FStand.EigeneSeitTokenS ||
                                 (!M.SyncToken.isEmpty() && M.SyncToken != FStand.SyncToken));
            if (!FStand.Eintraege.isEmpty() &&
                (FEntfernt.size() >= FStand.Eintraege.size() || StummS)) {
                FEntfernt.clear();
                FGeaendert.clear();
                VollS = true;
            }
        }
    }
    if (VollS) {
        const QByteArray Frage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                 "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/>"
                                 "<d:resourcetype/></d:prop></d:propfind>";
        const TDavAntwort A = FKlient->Anfrage("PROPFIND", FSammlung, "1", Frage);
        Pruefen(A, FSammlung);
        const TMultistatus M = Lesen(A.Daten);
        if (!M.OkS)
            throw TAbbruch{
                QStringLiteral("Die Liste der Termine auf dem Server kann nicht gelesen werden.")};
        QSet<QString> Da;
        for (const TDavEintrag &E : M.Eintraege) {
            if (Sammlung(E) || E.ETag.isEmpty())
                continue;
            Da.insert(E.Pfad);
            if (Bekannt.value(E.Pfad) != E.ETag)
                FGeaendert[E.Pfad].ETag = E.ETag;
        }
        for (const TStandEintrag &E : FStand.Eintraege)
            if (!Da.contains(E.Pfad))
                FEntfernt.insert(E.Pfad);
        // An empty collection where the state knew resources was deleted and made anew, or
        // restored from an empty backup: it is a new collection, and nothing here goes.
        if (Da.isEmpty() && !FStand.Eintraege.isEmpty()) {
            FEntfernt.clear();
            FStand.Eintraege.clear();
            FStand.SyncToken.clear();
            FStandVerworfenS = true;
        }
    }
}

void TLauf::Herunterladen() {
    const QStringList Pfade = FGeaendert.keys();
    constexpr int Portion = 100;
    for (qsizetype i = 0; i < Pfade.size(); i += Portion) {
        const qsizetype n = std::min<qsizetype>(Portion, Pfade.size() - i);
        Melden(Pfade.size() == 1 ? QStringLiteral("Lade 1 Termin vom Server ...")
                                 : QStringLiteral("Lade Termine %1 bis %2 von %3 vom Server ...")
                                       .arg(i + 1)
                                       .arg(i + n)
                                       .arg(Pfade.size()));
        QByteArray Frage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<c:calendar-multiget xmlns:d=\"DAV:\" "
                           "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                           "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
        for (qsizetype k = i; k < i + n; ++k)
            Frage +=
                "<d:href>" + XmlText(FKlient->Url(Pfade[k]).path(QUrl::FullyEncoded)) + "</d:href>";
        Frage += "</c:calendar-multiget>";
        const TDavAntwort A = FKlient->Anfrage("REPORT", FSammlung, "1", Frage);
        Pruefen(A, FSammlung);
        const TMultistatus M = Lesen(A.Daten);
        if (!M.OkS) {
            // An answer that cannot be read as a whole (a byte XML does not allow in one
            // resource, say): each resource on its own, so that one bad one fails alone.
            for (qsizetype k = i; k < i + n; ++k) {
                const TDavAntwort G = FKlient->Anfrage("GET", Pfade[k]);
                if (G.Status == 404 || G.Status == 410) {
                    FEntfernt.insert(Pfade[k]);
                    FGeaendert.remove(Pfade[k]);
                } else if (G.ErfolgS()) {
                    Gelesen(Pfade[k], G.ETag, G.Daten);
                } else if (G.Status == 0) {
                    Pruefen(G, Pfade[k]);
                } else {
                    FErgebnis.Uebersprungen.append(QFileInfo(Pfade[k]).fileName());
                }
            }
            continue;
        }
        // Read in the order of the paths, as the resources one by one above: the names of
        // what was skipped or changed come in the same order whichever way they were read.
        QMap<QString, const TDavEintrag *> Reihe;
        for (const TDavEintrag &E : M.Eintraege) {
            if (E.Status == 404 && FGeaendert.contains(E.Pfad)) {
                FEntfernt.insert(E.Pfad);
                FGeaendert.remove(E.Pfad);
            } else if (E.KalenderdatenS) {
                Reihe.insert(E.Pfad, &E);
            }
        }
        for (const TDavEintrag *E : std::as_const(Reihe))
            Gelesen(E->Pfad, E->ETag, E->Kalenderdaten);
    }
    // What the server did not give (without saying it is gone) is left alone this time.
    for (auto D = FGeaendert.begin(); D != FGeaendert.end();)
        D = D->Daten.isEmpty() && !D->LesbarS ? FGeaendert.erase(D) : std::next(D);
}

void TLauf::Gelesen(const QString &APfad, const QByteArray &AETag, const QByteArray &AText) {
    auto D = FGeaendert.find(APfad);
    if (D == FGeaendert.end())
        return;
    if (!AETag.isEmpty())
        D->ETag = AETag;
    D->Daten = AText;
    D->Uid = ErsteUid(AText);
    TICalLesen L = ICalAusText(AText, APfad);
    D->LesbarS = L.Fehler.isEmpty() && !L.Serien.empty();
    D->Serien = std::move(L.Serien);
    D->Ersetzt = L.Ersetzt;
    // An event this program cannot hold is named; other things (tasks, notes) are not ours.
    if (!D->LesbarS && AText.toUpper().contains("BEGIN:VEVENT")) {
        const QString Titel = ErsterTitel(AText);
        FErgebnis.Uebersprungen.append(Titel.isEmpty() ? QFileInfo(APfad).fileName()
                                                       : QStringLiteral("\"%1\"").arg(Titel));
    }
}

void TLauf::Hochladen(TDatenClass *S, const QString &AUid) {
    TStandEintrag E;
    E.Uid = AUid;
    E.Pfad = NeuerPfad(AUid);
    E.Ids = {S->Id};
    FStandNeu.Eintraege.append(E);
    FGepaart.insert(S->Id);
    FAuftraege.append({TAuftrag::Neu, FStandNeu.Eintraege.size() - 1, E.Pfad, QByteArray(), S->Id});
}

void TLauf::LoeschungenPruefen() {
    // Here: the series of pairs deleted there; there: the resources of pairs deleted here.
    const int Hier = FErgebnis.HierGeloescht;
    const int Dort = FErgebnis.DortGeloescht;
    const qsizetype Paare = FStand.Eintraege.size();
    const auto Viele = [Paare](int N) { return N > 5 || (N >= 2 && 2 * N > Paare); };
    if (!Viele(Hier) && !Viele(Dort))
        return;
    QStringList Teile;
    if (Hier > 0)
        Teile.append(QStringLiteral("%1 in diesem Kalender (auf dem Server gelöscht)").arg(Hier));
    if (Dort > 0)
        Teile.append(QStringLiteral("%1 auf dem Server (hier gelöscht)").arg(Dort));
    const int Summe = Hier + Dort;
    const QString Frage =
        QStringLiteral("Der Abgleich würde %1 %2 von %3 löschen: %4. Sollen sie gelöscht werden?")
            .arg(Summe)
            .arg(Summe == 1 ? QStringLiteral("Termin") : QStringLiteral("Termine"))
            .arg(Paare)
            .arg(Teile.join(QStringLiteral(", ")));
    if (!Fragen(TAbgleichFrage::VieleLoeschungen, Frage))
        throw TAbbruch{QStringLiteral("Abgleich abgebrochen: %1 %2 wären gelöscht worden; es "
                                      "wurde nichts geändert.")
                           .arg(Summe)
                           .arg(Summe == 1 ? QStringLiteral("Termin") : QStringLiteral("Termine")),
                       {},
                       true};
}

void TLauf::Planen() {
    for (int i = 0; i < FNeu.Count(); ++i) {
        TDatenClass *S = FNeu[i];
        FIds.insert(S->Id);
        if (S->IdDatei == 0)
            FLokal.insert(S->Id, S);
    }
    // The pairs of the last run.
    for (const TStandEintrag &Alt : FStand.Eintraege) {
        QList<TDatenClass *> Hier;
        QList<const TDatenClass *> HierC;
        for (qint32 Id : Alt.Ids)
            if (TDatenClass *S = Serie(Id)) {
                Hier.append(S);
                HierC.append(S);
            }
        const bool HierWegS = Hier.isEmpty();
        const bool HierGeaendertS =
            !HierWegS && (Hier.size() != Alt.Ids.size() || SerienHash(HierC, true) != Alt.Hash);
        const auto G = FGeaendert.constFind(Alt.Pfad);
        const bool DortGeaendertS = G != FGeaendert.constEnd();
        const bool DortWegS = !DortGeaendertS && FEntfernt.contains(Alt.Pfad);
        TStandEintrag E = Alt;
        const auto Behalten = [&] {
            FStandNeu.Eintraege.append(E);
            for (qint32 Id : E.Ids)
                FGepaart.insert(Id);
        };
        const THierStand HierStand = HierWegS         ? THierStand::Geloescht
                                     : HierGeaendertS ? THierStand::Geaendert
                                                      : THierStand::Unveraendert;
        const TDortStand DortStand =
            DortGeaendertS ? (G->LesbarS ? TDortStand::Geaendert : TDortStand::Unlesbar)
            : DortWegS     ? TDortStand::Geloescht
                           : TDortStand::Unveraendert;
        // Unchanged here, the comparison uses the server's UID; changed here, ours.
        const QString VergleichsUid =
            HierGeaendertS || G == FGeaendert.constEnd() || G->Uid.isEmpty() ? E.Uid : G->Uid;
        const bool GleichS = DortStand == TDortStand::Geaendert && !HierWegS &&
                             GleicheFassung(Hier, VergleichsUid, G->Serien);
        // Changed here: the first series goes into the resource, further ones (of an event
        // that read as several) become resources of their own.
        const auto Aufteilen = [&] {
            for (qsizetype i = 1; i < Hier.size(); ++i)
                Hochladen(Hier[i], ICalUid(*Hier[i]));
            E.Ids = {Hier.first()->Id};
        };
        switch (PaarSchritt(HierStand, DortStand, GleichS)) {
        case TPaarSchritt::Behalten:
            if (DortGeaendertS) {
                E.ETag = G->ETag;
                if (!HierGeaendertS && G->LesbarS)
                    E.Uid = VergleichsUid;
            }
            Behalten();
            break;
        case TPaarSchritt::Uebernehmen:
            E.ETag = G->ETag;
            E.Uid = VergleichsUid;
            E.Ids = Uebernehmen(G->Serien, Hier, G->Ersetzt);
            FErgebnis.Heruntergeladen++;
            Behalten();
            break;
        case TPaarSchritt::HierLoeschen:
            for (TDatenClass *S : Hier)
                Loeschen(S);
            FErgebnis.HierGeloescht++;
            break;
        case TPaarSchritt::Zurueckholen:
            E.ETag = G->ETag;
            E.Uid = G->Uid.isEmpty() ? E.Uid : G->Uid;
            E.Ids = Uebernehmen(G->Serien, {}, G->Ersetzt);
            Behalten();
            FErgebnis.Heruntergeladen++;
            break;
        case TPaarSchritt::DortLoeschen:
            FAuftraege.append({TAuftrag::Entfernen, -1, Alt.Pfad, Alt.ETag, 0});
            FErgebnis.DortGeloescht++;
            break;
        case TPaarSchritt::PaarEndet:
        case TPaarSchritt::EigeneRessource:
            // Series left unpaired go up as new ones below.
            break;
        case TPaarSchritt::NeuHochladen:
            Aufteilen();
            E.ETag.clear();
            Behalten();
            FAuftraege.append({TAuftrag::Neu, FStandNeu.Eintraege.size() - 1, E.Pfad, QByteArray(),
                               Hier.first()->Id});
            FErgebnis.Hochgeladen++;
            break;
        case TPaarSchritt::Konflikt: {
            Aufteilen();
            E.ETag = G->ETag;
            // The server's version becomes a series of its own here, marked, and a resource
            // of its own there; ours replaces the resource.
            const QString Kennung = QString::fromLatin1(
                QCryptographicHash::hash(G->Daten, QCryptographicHash::Sha256).toHex().left(12));
            FErgebnis.Ersetzt += G->Ersetzt;
            for (size_t i = 0; i < G->Serien.size(); ++i) {
                TDatenClass Kopie(G->Serien[i]);
                Kopie.Langtext = KonfliktVermerk + Kopie.Langtext;
                TDatenClass *K = SerieAnlegen(Kopie);
                Hochladen(K,
                          QStringLiteral("konflikt-%1%2-%3")
                              .arg(Kennung, i == 0 ? QString() : QStringLiteral("-%1").arg(i + 1),
                                   E.Uid));
            }
            FErgebnis.Konflikte++;
            Behalten();
            FAuftraege.append({TAuftrag::Ersetzen, FStandNeu.Eintraege.size() - 1, E.Pfad, E.ETag,
                               Hier.first()->Id});
            break;
        }
        case TPaarSchritt::Ersetzen:
            Aufteilen();
            FErgebnis.Hochgeladen++;
            Behalten();
            FAuftraege.append({TAuftrag::Ersetzen, FStandNeu.Eintraege.size() - 1, E.Pfad, E.ETag,
                               Hier.first()->Id});
            break;
        }
    }

    // New on the server: paired with an unpaired series that reads the same, else downloaded.
    QSet<QString> Bekannt;
    for (const TStandEintrag &E : FStand.Eintraege)
        Bekannt.insert(E.Pfad);
    std::multimap<QByteArray, TDatenClass *> Ungepaart;
    bool UngepaartS = false;
    for (auto G = FGeaendert.constBegin(); G != FGeaendert.constEnd(); ++G) {
        if (Bekannt.contains(G.key()) || !G->LesbarS)
            continue;
        if (!UngepaartS) {
            UngepaartS = true;
            for (int i = 0; i < FNeu.Count(); ++i) {
                TDatenClass *S = FNeu[i];
                if (S->IdDatei == 0 && !FGepaart.contains(S->Id) && !FZuLoeschen.contains(S)) {
                    const std::vector<TDatenClass> R = RundReise(*S, ICalUid(*S));
                    if (!R.empty())
                        Ungepaart.emplace(Fassung(R), S);
                }
            }
        }
        TStandEintrag E;
        E.Pfad = G.key();
        E.Uid = G->Uid;
        E.ETag = G->ETag;
        const auto Gleich = Ungepaart.find(Fassung(G->Serien));
        if (Gleich != Ungepaart.end() && !FGepaart.contains(Gleich->second->Id)) {
            E.Ids = {Gleich->second->Id};
            Ungepaart.erase(Gleich);
        } else {
            E.Ids = Uebernehmen(G->Serien, {}, G->Ersetzt);
            FErgebnis.Heruntergeladen++;
        }
        FStandNeu.Eintraege.append(E);
        for (qint32 Id : E.Ids)
            FGepaart.insert(Id);
    }

    // New here.
    for (int i = 0; i < FNeu.Count(); ++i) {
        TDatenClass *S = FNeu[i];
        if (S->IdDatei != 0 || FGepaart.contains(S->Id) || FZuLoeschen.contains(S))
            continue;
        if (ICalSerieText(*S, ICalUid(*S)).isEmpty())
            continue; // shows nothing
        Hochladen(S, ICalUid(*S));
        FErgebnis.Hochgeladen++;
    }
}

QByteArray TLauf::ETagHolen(const QString &APfad) {
    const QByteArray Frage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/></d:prop>"
                             "</d:propfind>";
    const TDavAntwort A = FKlient->Anfrage("PROPFIND", APfad, "0", Frage);
    Pruefen(A, APfad);
    const TMultistatus M = Lesen(A.Daten);
    return M.Eintraege.isEmpty() ? QByteArray() : M.Eintraege.first().ETag;
}

void TLauf::Uebertragen() {
    // New resources first (among them the server's versions of conflicts), then the
    // replacements, then the deletions. A change there in the meantime (412) is fetched and
    // looked at again; conflicts found so add uploads at the end.
    std::stable_sort(FAuftraege.begin(), FAuftraege.end(),
                     [](const TAuftrag &A, const TAuftrag &B) { return A.Art < B.Art; });
    for (qsizetype n = 0; n < FAuftraege.size(); ++n) {
        const TAuftrag T = FAuftraege[n];
        Melden(QStringLiteral("Übertrage Änderung %1 von %2 zum Server ...")
                   .arg(n + 1)
                   .arg(FAuftraege.size()));
        if (T.Art == TAuftrag::Entfernen) {
            QList<QPair<QByteArray, QByteArray>> Kopf;
            if (!T.ETag.isEmpty())
                Kopf.append({"If-Match", T.ETag});
            const TDavAntwort A = FKlient->Anfrage("DELETE", T.Pfad, {}, {}, Kopf);
            if (A.Status == 404 || A.Status == 410)
                continue;
            if (A.Status == 412) {
                // Changed there since the listing: not deleted; the server's version comes
                // back here, as a change there wins over a deletion here.
                const TDavAntwort Da = FKlient->Anfrage("GET", T.Pfad);
                if (Da.Status == 404 || Da.Status == 410)
                    continue;
                Pruefen(Da, T.Pfad);
                FErgebnis.DortGeloescht--;
                const TICalLesen L = ICalAusText(Da.Daten, T.Pfad);
                if (!L.Fehler.isEmpty() || L.Serien.empty())
                    continue; // left there as it is
                TStandEintrag E;
                E.Pfad = T.Pfad;
                E.Uid = ErsteUid(Da.Daten);
                E.ETag = Da.ETag.isEmpty() ? ETagHolen(T.Pfad) : Da.ETag;
                E.Ids = Uebernehmen(L.Serien, {}, L.Ersetzt);
                FStandNeu.Eintraege.append(E);
                FErgebnis.Heruntergeladen++;
                continue;
            }
            Pruefen(A, T.Pfad);
            continue;
        }
        const TDatenClass *S = Serie(T.Id);
        if (T.Art == TAuftrag::Ersetzen) {
            QList<QPair<QByteArray, QByteArray>> Kopf;
            if (!T.ETag.isEmpty())
                Kopf.append({"If-Match", T.ETag});
            for (int Versuch = 0;; ++Versuch) {
                const QString Uid = FStandNeu.Eintraege[T.Eintrag].Uid;
                const TDavAntwort A =
                    FKlient->Anfrage("PUT", T.Pfad, {}, ICalSerieText(*S, Uid), Kopf);
                if (A.ErfolgS()) {
                    const QByteArray ETag = A.ETag.isEmpty() ? ETagHolen(T.Pfad) : A.ETag;
                    FStandNeu.Eintraege[T.Eintrag].ETag = ETag;
                    break;
                }
                if (A.Status != 412 || Versuch >= 3)
                    Pruefen(A, T.Pfad);
                // The resource changed or went since the listing: fetched again.
                const TDavAntwort Da = FKlient->Anfrage("GET", T.Pfad);
                if (Da.Status == 404 || Da.Status == 410) {
                    Kopf = {{"If-None-Match", "*"}};
                    continue;
                }
                Pruefen(Da, T.Pfad);
                const QByteArray ETag = Da.ETag.isEmpty() ? ETagHolen(T.Pfad) : Da.ETag;
                const TICalLesen L = ICalAusText(Da.Daten, T.Pfad);
                if (!L.Fehler.isEmpty() || L.Serien.empty())
                    throw TAbbruch{QStringLiteral("Der Termin \"%1\" wurde während des Abgleichs "
                                                  "auf dem Server so geändert, dass er hier "
                                                  "nicht gelesen werden kann; es wurde nichts "
                                                  "geändert.")
                                       .arg(S->Kurztext)};
                QList<TDatenClass *> Hier{Serie(T.Id)};
                if (!GleicheFassung(Hier, Uid, L.Serien)) {
                    // Changed on both sides after all: the server's version is kept as a
                    // series and a resource of its own, ours replaces the resource.
                    const QString Kennung = QString::fromLatin1(
                        QCryptographicHash::hash(Da.Daten, QCryptographicHash::Sha256)
                            .toHex()
                            .left(12));
                    FErgebnis.Ersetzt += L.Ersetzt;
                    for (size_t i = 0; i < L.Serien.size(); ++i) {
                        TDatenClass Kopie(L.Serien[i]);
                        Kopie.Langtext = KonfliktVermerk + Kopie.Langtext;
                        TDatenClass *K = SerieAnlegen(Kopie);
                        Hochladen(K, QStringLiteral("konflikt-%1%2-%3")
                                         .arg(Kennung,
                                              i == 0 ? QString() : QStringLiteral("-%1").arg(i + 1),
                                              Uid));
                    }
                    FErgebnis.Konflikte++;
                    FErgebnis.Hochgeladen--;
                } else {
                    FStandNeu.Eintraege[T.Eintrag].ETag = ETag;
                    break;
                }
                Kopf = {{"If-Match", ETag}};
                S = Serie(T.Id);
            }
            continue;
        }
        // A new resource: a name that is taken is looked at; the same content is paired,
        // other content gets the next name.
        const QString Uid0 = FStandNeu.Eintraege[T.Eintrag].Uid;
        const QString Pfad0 = FStandNeu.Eintraege[T.Eintrag].Pfad;
        bool FertigS = false;
        for (int Versuch = 0; Versuch < 10 && !FertigS; ++Versuch) {
            const QString Uid =
                Versuch == 0 ? Uid0 : QStringLiteral("%1-%2").arg(Uid0).arg(Versuch + 1);
            const QString Pfad = Versuch == 0 ? Pfad0 : NeuerPfad(Uid);
            const QByteArray Text = ICalSerieText(*S, Uid);
            const TDavAntwort A = FKlient->Anfrage("PUT", Pfad, {}, Text, {{"If-None-Match", "*"}});
            QByteArray ETag;
            if (A.ErfolgS()) {
                ETag = A.ETag.isEmpty() ? ETagHolen(Pfad) : A.ETag;
                FertigS = true;
            } else if (A.Status == 412) {
                const TDavAntwort Da = FKlient->Anfrage("GET", Pfad);
                Pruefen(Da, Pfad);
                const TICalLesen L = ICalAusText(Da.Daten, Pfad);
                if (L.Fehler.isEmpty() && Fassung(L.Serien) == Fassung(RundReise(*S, Uid))) {
                    ETag = Da.ETag.isEmpty() ? ETagHolen(Pfad) : Da.ETag;
                    FertigS = true;
                }
            } else if (A.Status != 409) { // 409: the UID is in use by another resource
                Pruefen(A, Pfad);
            }
            if (FertigS) {
                TStandEintrag &E = FStandNeu.Eintraege[T.Eintrag];
                E.Uid = Uid;
                E.Pfad = Pfad;
                E.ETag = ETag;
            }
        }
        if (!FertigS)
            throw TAbbruch{QStringLiteral("Der Termin \"%1\" kann nicht auf den Server geladen "
                                          "werden: die Namen sind belegt.")
                               .arg(S->Kurztext)};
    }
}

void TLauf::Speichern() {
    // The series deleted here leave the copy.
    if (!FZuLoeschen.isEmpty()) {
        for (int i = FNeu.Count() - 1; i >= 0; --i)
            if (FZuLoeschen.contains(FNeu[i]))
                FNeu.Delete(i);
        FLokalGeaendertS = true;
        FLokal.clear();
        for (int i = 0; i < FNeu.Count(); ++i)
            if (FNeu[i]->IdDatei == 0)
                FLokal.insert(FNeu[i]->Id, FNeu[i]);
    }
    // Each pair with the content its series have now.
    bool PaareGleichS = FStandNeu.Eintraege.size() == FStand.Eintraege.size();
    for (qsizetype i = 0; i < FStandNeu.Eintraege.size(); ++i) {
        TStandEintrag &E = FStandNeu.Eintraege[i];
        QList<const TDatenClass *> L;
        for (qint32 Id : E.Ids)
            if (const TDatenClass *S = Serie(Id))
                L.append(S);
        E.Hash = SerienHash(L, true);
        if (PaareGleichS) {
            const TStandEintrag &A = FStand.Eintraege[i];
            PaareGleichS = A.Pfad == E.Pfad && A.Uid == E.Uid && A.ETag == E.ETag &&
                           A.Ids == E.Ids && A.Hash == E.Hash;
        }
    }
    FStandNeu.Adresse = FAdresse;
    FStandNeu.SyncToken = FNeuerToken;
    // The token is taken before this run's changes there: the next report names them.
    FStandNeu.EigeneSeitTokenS = !FAuftraege.isEmpty();
    // The calendar file is written when it changed, when the pairs changed, and when it has
    // no identity of this run's kind yet; each time with a new one, which the state gets too.
    const bool KalenderS = FLokalGeaendertS || !PaareGleichS || FStandVerworfenS ||
                           FNeu.Abgleichkennung().isEmpty() ||
                           FNeu.Abgleichkennung() != FStand.Kalender;
    if (KalenderS)
        FNeu.SetzeAbgleichkennung(NeueKennung(FNeu.Abgleichkennung()));
    FStandNeu.Kalender = FNeu.Abgleichkennung();
    const bool StandS = KalenderS || FStandNeu.SyncToken != FStand.SyncToken ||
                        FStandNeu.EigeneSeitTokenS != FStand.EigeneSeitTokenS ||
                        FStand.Adresse != FAdresse || FStand.Kalender != FStandNeu.Kalender;
    if (AbgebrochenS())
        throw TAbbruch{TDavKlient::AbbruchText(), {}, true};
    const QString StandDatei = AbgleichStandDatei(FDatei);
    if (KalenderS) {
        Melden(QStringLiteral("Speichere den Kalender ..."));
        QFile Alt(FDatei);
        const bool AltDaS = Alt.exists();
        QByteArray AltInhalt;
        if (AltDaS) {
            if (!Alt.open(QIODevice::ReadOnly))
                throw TAbbruch{QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).")
                                   .arg(FDatei, Alt.errorString())};
            AltInhalt = Alt.readAll();
            Alt.close();
        }
        // Saved as the save command saves, backup copy included; when the backup fails the
        // run goes on and says so.
        TKalenderDokument Kalender(&FNeu);
        Kalender.SetzeDateiname(FDatei);
        Kalender.SicherungS = FZugang.SicherungS;
        const TSpeicherErgebnis Gespeichert = Kalender.Speichern();
        FErgebnis.SicherungFehler = Gespeichert.SicherungFehler;
        if (!Gespeichert.OkS)
            throw TAbbruch{Gespeichert.Fehler};
        QString Fehler;
        if (!StandSchreiben(StandDatei, FStandNeu, Fehler)) {
            // The calendar file gets its old content back.
            if (AltDaS) {
                QSaveFile Zurueck(FDatei);
                QString Grund;
                if (SpeichernOeffnen(Zurueck, &Grund))
                    if (SpeichernSchreiben(Zurueck, AltInhalt, &Grund))
                        SpeichernAbschliessen(Zurueck, &Grund);
            } else {
                QFile::remove(FDatei);
            }
            throw TAbbruch{Fehler};
        }
    } else if (StandS) {
        QString Fehler;
        if (!StandSchreiben(StandDatei, FStandNeu, Fehler))
            throw TAbbruch{Fehler};
    }
}

TAbgleichErgebnis TLauf::Ausfuehren() {
    try {
        QString Fehler;
        if (!StandLesen(AbgleichStandDatei(FDatei), FStand, Fehler))
            throw TAbbruch{Fehler};
        Verbinden();
        KalenderPruefen();
        AenderungenDort();
        Herunterladen();
        Planen();
        LoeschungenPruefen();
        Uebertragen();
        Speichern();
    } catch (const TAbbruch &A) {
        TAbgleichErgebnis E;
        E.Fehler = A.Fehler;
        E.UnbekanntesZertifikatPem = A.ZertifikatPem;
        E.AbgebrochenS = A.AbgebrochenS;
        return E;
    } catch (const std::bad_alloc &) {
        TAbgleichErgebnis E;
        E.Fehler = QStringLiteral("Für den Abgleich reicht der Speicher nicht; es wurde nichts "
                                  "geändert.");
        return E;
    }
    FAlt = std::move(FNeu);
    FErgebnis.Ok = true;
    Melden(FErgebnis.Zusammenfassung());
    return FErgebnis;
}

} // namespace

TAbgleichErgebnis Abgleichen(TDaten &ADaten, const QString &AKalenderDatei,
                             const TAbgleichZugang &AZugang,
                             const TAbgleichFortschritt &AFortschritt) {
    TLauf Lauf(ADaten, AKalenderDatei, AZugang, AFortschritt);
    return Lauf.Ausfuehren();
}
