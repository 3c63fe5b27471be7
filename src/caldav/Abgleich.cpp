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
// The plan is AbgleichPlanen (caldav/AbgleichPlan.h), a plain function of the state, the
// calendar and the server's listing, whose decision table is tested case by case without a
// server; the run gets the listing from the remote side (TGegenstelle), asks what must be
// asked, carries the plan out on its copy of the calendar and sends its changes. A change
// there between the listing and a request (412) is fetched again and that pair goes through
// AbgleichPlanen once more.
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
#include "caldav/Gegenstelle.h"
#include "caldav/WebDav.h"
#include "data/TDaten.h"
#include "ical/ICalendar.h"
#include "platform/SicheresSpeichern.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include "data/DateiRegeln.h"

#include <algorithm>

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
QString NeueKennung(const QString &AAlt) {
    QString Kalender = AAlt.section(QLatin1Char(' '), 0, 0);
    if (Kalender.isEmpty())
        Kalender = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return Kalender + QLatin1Char(' ') + QUuid::createUuid().toString(QUuid::Id128);
}

class TLauf {
public:
    TLauf(TDaten &ADaten, const QString &AKalenderDatei, const TAbgleichZugang &AZugang,
          TGegenstelle *ADort, const TAbgleichFortschritt &AFortschritt)
        : FAlt(ADaten), FNeu(ADaten), FDatei(AKalenderDatei), FZugang(AZugang), FDort(ADort),
          FFortschritt(AFortschritt) {}

    TAbgleichErgebnis Ausfuehren();

private:
    void Melden(const QString &AText) {
        if (FFortschritt)
            FFortschritt(AText);
    }
    // Throws for an answer that is no success.
    void Pruefen(const TDortAntwort &A, const QString &APfad);
    void Verbinden();
    // Whether the state belongs to this calendar and this collection; else the run goes on
    // as a first one (after asking, for another calendar).
    void KalenderPruefen();
    void AenderungenDort();
    void Herunterladen();
    // One resource fetched (also when its path was not asked for: ignored).
    void Gelesen(const QString &APfad, const QByteArray &AETag, const QByteArray &AText);
    // The plan, asked about when it deletes many series, taken into the run.
    void Planen();
    void LoeschungenPruefen(const TAbgleichPlan &APlan);
    void Uebertragen();
    void Speichern();
    // Asks the caller; false (and the run stops) without an answer or on no.
    bool Fragen(TAbgleichFrage AArt, const QString &AFrage);
    bool AbgebrochenS() const { return FZugang.Abgebrochen && FZugang.Abgebrochen(); }
    QByteArray ETagHolen(const QString &APfad);

    // Takes a plan into the run: its changes here on the working copy, its entries, orders
    // and counts. APaar: the entry in FStandNeu of the pair a plan decided again, which
    // keeps its place (its replacement is the caller's); -1 for none.
    void Aufnehmen(const TAbgleichPlan &APlan, qsizetype APaar = -1);
    // The pair APaar decided again with what the server has now at APfad (AWegS: nothing).
    TAbgleichPlan NeuEntscheiden(const TStandEintrag &APaar, const QString &APfad,
                                 const QByteArray &ADaten, const QByteArray &AETag, bool AWegS);
    TDatenClass *Serie(qint32 AId) const { return FLokal.value(AId, nullptr); }

    TDaten &FAlt;
    TDaten FNeu;
    QString FDatei;
    TAbgleichZugang FZugang;
    // The remote side: the caller's, else the run's own WebDAV client.
    TGegenstelle *FDort = nullptr;
    std::unique_ptr<TDavKlient> FKlient;
    TAbgleichFortschritt FFortschritt;
    TAbgleichErgebnis FErgebnis;
    QString FServer;   // host, for messages
    QString FAdresse;  // normalised
    QString FSammlung; // path of the collection, ending in '/'
    TAbgleichStand FStand, FStandNeu;
    QString FNeuerToken;
    bool FSyncS = false;
    QMap<QString, QByteArray> FGeaendert; // changed or new on the server, with the listing's ETag
    QSet<QString> FEntfernt;              // deleted on the server
    QMap<QString, TDortRessource> FGeholt;
    TServerListe FListe;
    // Every id the state names, also of series deleted here, and every id the run used:
    // never handed out again.
    QSet<qint32> FGesperrt;
    // The state was set aside (another calendar, a calendar from another run, entries that
    // contradict each other, an emptied collection): the run pairs by content and deletes
    // nothing.
    bool FStandVerworfenS = false;
    QHash<qint32, TDatenClass *> FLokal;
    QList<TPlanAuftrag> FAuftraege;
    bool FLokalGeaendertS = false;
};

void TLauf::Pruefen(const TDortAntwort &A, const QString &APfad) {
    if (A.ErfolgS())
        return;
    const QString &Server = FServer;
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

void TLauf::Verbinden() {
    const QString AdressFehler = AbgleichAdresseFehler(FZugang.Adresse);
    if (!AdressFehler.isEmpty())
        throw TAbbruch(AdressFehler);
    const QUrl U(FZugang.Adresse.trimmed(), QUrl::StrictMode);
    if (!FDort && FZugang.Benutzer.isEmpty())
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
    FServer = Basis.host();
    if (!FDort) {
        FKlient = std::make_unique<TDavKlient>(Basis, FZugang.Benutzer, FZugang.Passwort,
                                               FZugang.VertrautePem);
        FKlient->Begrenzen(FZugang.MaxAntwortBytes, QDeadlineTimer(FZugang.GesamtFristMs),
                           FZugang.Abgebrochen);
        FKlient->SetzeMaxTiefe(FZugang.MaxTiefe);
        FDort = FKlient.get();
    }

    Melden(QStringLiteral("Verbinde mit %1 ...").arg(Basis.host()));
    TSammlungsArt Art;
    const TDortAntwort A = FDort->SammlungLesen(Art);
    Pruefen(A, FSammlung);
    if (!Art.KalenderS)
        throw TAbbruch{QStringLiteral("Unter \"%1\" ist kein Kalender (CalDAV-Kalendersammlung).")
                           .arg(FAdresse)};
    FSyncS = Art.AenderungenS;
    FNeuerToken = Art.SyncToken;
}

void TLauf::KalenderPruefen() {
    const TStandPruefung P = StandPruefen(FStand, FNeu.Abgleichkennung(), FAdresse, FSammlung);
    FGesperrt = P.Ids;
    for (int i = 0; i < FNeu.Count(); ++i)
        FGesperrt.insert(FNeu[i]->Id);
    if (P.Urteil == TStandUrteil::Fremd &&
        !Fragen(TAbgleichFrage::FremderKalender,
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
    FStand = P.Stand;
    FStandVerworfenS = P.Urteil == TStandUrteil::Fremd || P.Urteil == TStandUrteil::Verworfen;
}

void TLauf::AenderungenDort() {
    Melden(QStringLiteral("Frage die Änderungen auf dem Server ab ..."));
    QHash<QString, QByteArray> Bekannt;
    for (const TStandEintrag &E : FStand.Eintraege)
        Bekannt.insert(E.Pfad, E.ETag);
    bool VollS = true;
    if (FSyncS && !FStand.SyncToken.isEmpty()) {
        TDortListe L;
        const TDortAntwort A = FDort->Aenderungen(FStand.SyncToken, L);
        // A token the server no longer knows: the whole listing instead.
        if (A.Status != 400 && A.Status != 403 && A.Status != 409) {
            Pruefen(A, FSammlung);
            if (!L.LesbarS)
                throw TAbbruch{QStringLiteral("Die Antwort des Servers auf die Frage nach den "
                                              "Änderungen kann nicht gelesen werden.")};
            for (const TDortEintrag &E : L.Eintraege) {
                if (E.EntferntS)
                    FEntfernt.insert(E.Pfad);
                else if (E.ETag.isEmpty() || Bekannt.value(E.Pfad) != E.ETag)
                    FGeaendert[E.Pfad] = E.ETag; // without an ETag: fetched to compare
            }
            if (!L.SyncToken.isEmpty())
                FNeuerToken = L.SyncToken;
            VollS = false;
            // Everything gone, or nothing named although this side's uploads of the last run
            // came after the token, or the collection moved on (a collection made anew whose
            // token is the old one again): the whole listing tells an emptied collection.
            const bool StummS = L.Eintraege.isEmpty() &&
                                (FStand.EigeneSeitTokenS ||
                                 (!L.SyncToken.isEmpty() && L.SyncToken != FStand.SyncToken));
            if (!FStand.Eintraege.isEmpty() &&
                (FEntfernt.size() >= FStand.Eintraege.size() || StummS)) {
                FEntfernt.clear();
                FGeaendert.clear();
                VollS = true;
            }
        }
    }
    if (VollS) {
        TDortListe L;
        const TDortAntwort A = FDort->Liste(L);
        Pruefen(A, FSammlung);
        if (!L.LesbarS)
            throw TAbbruch{
                QStringLiteral("Die Liste der Termine auf dem Server kann nicht gelesen werden.")};
        QSet<QString> Da;
        for (const TDortEintrag &E : L.Eintraege) {
            Da.insert(E.Pfad);
            if (Bekannt.value(E.Pfad) != E.ETag)
                FGeaendert[E.Pfad] = E.ETag;
        }
        for (const TStandEintrag &E : FStand.Eintraege)
            if (!Da.contains(E.Pfad))
                FEntfernt.insert(E.Pfad);
        FListe.LeerS = Da.isEmpty();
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
        TDortListe L;
        const TDortAntwort A = FDort->Mehrere(Pfade.mid(i, n), L);
        Pruefen(A, FSammlung);
        if (!L.LesbarS) {
            // An answer that cannot be read as a whole (a byte XML does not allow in one
            // resource, say): each resource on its own, so that one bad one fails alone.
            for (qsizetype k = i; k < i + n; ++k) {
                const TDortAntwort G = FDort->Holen(Pfade[k]);
                if (G.Status == 404 || G.Status == 410) {
                    FEntfernt.insert(Pfade[k]);
                    FGeaendert.remove(Pfade[k]);
                } else if (G.ErfolgS()) {
                    Gelesen(Pfade[k], G.ETag, G.Daten);
                } else if (G.Status == 0) {
                    Pruefen(G, Pfade[k]);
                } else {
                    FListe.Verweigert.append(Pfade[k]);
                }
            }
            continue;
        }
        for (const TDortEintrag &E : L.Eintraege) {
            if (E.EntferntS && FGeaendert.contains(E.Pfad)) {
                FEntfernt.insert(E.Pfad);
                FGeaendert.remove(E.Pfad);
            } else if (E.DatenS) {
                Gelesen(E.Pfad, E.ETag, E.Daten);
            }
        }
    }
    // What the server did not give (without saying it is gone) is left alone this time.
    for (auto G = FGeaendert.constBegin(); G != FGeaendert.constEnd(); ++G) {
        const auto R = FGeholt.constFind(G.key());
        if (R == FGeholt.constEnd() || R->Daten.isEmpty())
            continue;
        FListe.Geaendert.insert(G.key(), {R->ETag.isEmpty() ? G.value() : R->ETag, R->Daten});
    }
    FListe.Entfernt = FEntfernt;
}

void TLauf::Gelesen(const QString &APfad, const QByteArray &AETag, const QByteArray &AText) {
    if (!FGeaendert.contains(APfad))
        return;
    TDortRessource &R = FGeholt[APfad];
    if (!AETag.isEmpty())
        R.ETag = AETag;
    R.Daten = AText;
}

void TLauf::LoeschungenPruefen(const TAbgleichPlan &APlan) {
    // Here: the series of pairs deleted there; there: the resources of pairs deleted here.
    if (!APlan.VieleLoeschungenS())
        return;
    const int Hier = APlan.HierGeloescht;
    const int Dort = APlan.DortGeloescht;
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
            .arg(APlan.Paare)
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
    TPlanVorgaben V;
    V.Sammlung = FSammlung;
    V.GesperrteIds = FGesperrt;
    const TAbgleichPlan P = AbgleichPlanen(FStand, FNeu, FListe, V);
    LoeschungenPruefen(P);
    FStandVerworfenS = FStandVerworfenS || P.NeueSammlungS;
    Aufnehmen(P);
}

void TLauf::Aufnehmen(const TAbgleichPlan &APlan, qsizetype APaar) {
    PlanAnwenden(APlan, FNeu);
    FLokalGeaendertS = FLokalGeaendertS || APlan.KalenderGeaendertS();
    FLokal.clear();
    for (int i = 0; i < FNeu.Count(); ++i)
        if (FNeu[i]->IdDatei == 0)
            FLokal.insert(FNeu[i]->Id, FNeu[i]);
    for (const TDatenClass &S : APlan.Neu)
        FGesperrt.insert(S.Id);
    // The pair decided again keeps its entry; the others are added.
    qsizetype PaarImPlan = -1;
    if (APaar >= 0)
        for (const TPlanAuftrag &T : APlan.Auftraege)
            if (T.Art == TPlanAuftrag::Ersetzen)
                PaarImPlan = T.Eintrag;
    QList<qsizetype> Index;
    for (qsizetype i = 0; i < APlan.Stand.Eintraege.size(); ++i) {
        if (i == PaarImPlan) {
            Index.append(APaar);
        } else {
            FStandNeu.Eintraege.append(APlan.Stand.Eintraege[i]);
            Index.append(FStandNeu.Eintraege.size() - 1);
        }
    }
    for (const TPlanAuftrag &T : APlan.Auftraege) {
        if (APaar >= 0 && T.Art == TPlanAuftrag::Ersetzen)
            continue;
        TPlanAuftrag U = T;
        if (U.Art != TPlanAuftrag::Entfernen)
            U.Eintrag = Index[T.Eintrag];
        FAuftraege.append(U);
    }
    FErgebnis.Hochgeladen += APlan.Hochgeladen;
    FErgebnis.Heruntergeladen += APlan.Heruntergeladen;
    FErgebnis.Konflikte += APlan.Konflikte;
    FErgebnis.HierGeloescht += APlan.HierGeloescht;
    FErgebnis.DortGeloescht += APlan.DortGeloescht;
    FErgebnis.Ersetzt += APlan.Ersetzt;
    for (const TPlanUebersprungen &U : APlan.Uebersprungen)
        FErgebnis.Uebersprungen.append(U.Name);
}

TAbgleichPlan TLauf::NeuEntscheiden(const TStandEintrag &APaar, const QString &APfad,
                                    const QByteArray &ADaten, const QByteArray &AETag, bool AWegS) {
    TAbgleichStand Stand;
    Stand.Eintraege = {APaar};
    TServerListe L;
    if (AWegS)
        L.Entfernt.insert(APfad);
    else
        L.Geaendert.insert(APfad, {AETag, ADaten});
    TPlanVorgaben V;
    V.Sammlung = FSammlung;
    V.GesperrteIds = FGesperrt;
    V.NurPaareS = true;
    return AbgleichPlanen(Stand, FNeu, L, V);
}

QByteArray TLauf::ETagHolen(const QString &APfad) {
    const TDortAntwort A = FDort->ETagLesen(APfad);
    Pruefen(A, APfad);
    return A.ETag;
}

void TLauf::Uebertragen() {
    // New resources first (among them the server's versions of conflicts), then the
    // replacements, then the deletions. A change there in the meantime (412) is fetched and
    // its pair decided again; conflicts found so add uploads at the end.
    std::stable_sort(FAuftraege.begin(), FAuftraege.end(),
                     [](const TPlanAuftrag &A, const TPlanAuftrag &B) { return A.Art < B.Art; });
    for (qsizetype n = 0; n < FAuftraege.size(); ++n) {
        const TPlanAuftrag T = FAuftraege[n];
        Melden(QStringLiteral("Übertrage Änderung %1 von %2 zum Server ...")
                   .arg(n + 1)
                   .arg(FAuftraege.size()));
        if (T.Art == TPlanAuftrag::Entfernen) {
            const TDortAntwort A = FDort->Entfernen(T.Pfad, T.ETag);
            if (A.Status == 404 || A.Status == 410)
                continue;
            if (A.Status == 412) {
                // Changed there since the listing: not deleted; the pair is decided again,
                // and a change there wins over a deletion here (its version comes back).
                const TDortAntwort Da = FDort->Holen(T.Pfad);
                if (Da.Status == 404 || Da.Status == 410)
                    continue;
                Pruefen(Da, T.Pfad);
                FErgebnis.DortGeloescht--;
                TAbgleichPlan P =
                    NeuEntscheiden(FStand.Eintraege[T.Eintrag], T.Pfad, Da.Daten, Da.ETag, false);
                for (TStandEintrag &E : P.Stand.Eintraege)
                    if (E.ETag.isEmpty())
                        E.ETag = ETagHolen(T.Pfad);
                Aufnehmen(P);
                continue;
            }
            Pruefen(A, T.Pfad);
            continue;
        }
        const TDatenClass *S = Serie(T.Id);
        if (T.Art == TPlanAuftrag::Ersetzen) {
            bool NeuS = false;
            QByteArray ETag = T.ETag;
            for (int Versuch = 0;; ++Versuch) {
                const QString Uid = FStandNeu.Eintraege[T.Eintrag].Uid;
                const TDortAntwort A = FDort->Ablegen(T.Pfad, ICalSerieText(*S, Uid), NeuS, ETag);
                if (A.ErfolgS()) {
                    FStandNeu.Eintraege[T.Eintrag].ETag =
                        A.ETag.isEmpty() ? ETagHolen(T.Pfad) : A.ETag;
                    break;
                }
                if (A.Status != 412 || Versuch >= 3)
                    Pruefen(A, T.Pfad);
                // The resource changed or went since the listing: fetched again, and the
                // pair (ours changed here) decided again.
                const TDortAntwort Da = FDort->Holen(T.Pfad);
                const bool WegS = Da.Status == 404 || Da.Status == 410;
                QByteArray DaETag;
                if (!WegS) {
                    Pruefen(Da, T.Pfad);
                    DaETag = Da.ETag.isEmpty() ? ETagHolen(T.Pfad) : Da.ETag;
                }
                TStandEintrag Paar = FStandNeu.Eintraege[T.Eintrag];
                Paar.Ids = {T.Id};
                Paar.Hash.clear(); // no content has it: changed here
                const TAbgleichPlan P = NeuEntscheiden(Paar, T.Pfad, Da.Daten, DaETag, WegS);
                const TPaarSchritt Schritt =
                    P.Schritte.isEmpty() ? TPaarSchritt::Ersetzen : P.Schritte.first().Schritt;
                if (Schritt == TPaarSchritt::NeuHochladen) {
                    NeuS = true;
                    continue;
                }
                if (Schritt == TPaarSchritt::Behalten) {
                    // The server's version reads as ours.
                    FStandNeu.Eintraege[T.Eintrag].ETag = DaETag;
                    break;
                }
                if (Schritt != TPaarSchritt::Konflikt)
                    throw TAbbruch{QStringLiteral("Der Termin \"%1\" wurde während des Abgleichs "
                                                  "auf dem Server so geändert, dass er hier "
                                                  "nicht gelesen werden kann; es wurde nichts "
                                                  "geändert.")
                                       .arg(S->Kurztext)};
                // Changed on both sides after all: the server's version is kept as a series
                // and a resource of its own, ours replaces the resource.
                Aufnehmen(P, T.Eintrag);
                FErgebnis.Hochgeladen--;
                NeuS = false;
                ETag = DaETag;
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
            const QString Pfad = Versuch == 0 ? Pfad0 : NeuerRessourcenPfad(FSammlung, Uid);
            const QByteArray Text = ICalSerieText(*S, Uid);
            const TDortAntwort A = FDort->Ablegen(Pfad, Text, true, {});
            QByteArray ETag;
            if (A.ErfolgS()) {
                ETag = A.ETag.isEmpty() ? ETagHolen(Pfad) : A.ETag;
                FertigS = true;
            } else if (A.Status == 412) {
                const TDortAntwort Da = FDort->Holen(Pfad);
                Pruefen(Da, Pfad);
                const TICalLesen L = ICalAusText(Da.Daten, Pfad);
                if (L.Fehler.isEmpty() && GleicheFassung({S}, Uid, L.Serien)) {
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
    // Each pair with the content its series have now.
    HashesSetzen(FStandNeu, FNeu);
    bool PaareGleichS = FStandNeu.Eintraege.size() == FStand.Eintraege.size();
    for (qsizetype i = 0; PaareGleichS && i < FStandNeu.Eintraege.size(); ++i) {
        const TStandEintrag &E = FStandNeu.Eintraege[i];
        const TStandEintrag &A = FStand.Eintraege[i];
        PaareGleichS = A.Pfad == E.Pfad && A.Uid == E.Uid && A.ETag == E.ETag && A.Ids == E.Ids &&
                       A.Hash == E.Hash;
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
        // The backup copy, as the save command makes it; when it fails the run goes on and
        // says so.
        if (AltDaS && FZugang.SicherungS) {
            QString Grund;
            if (!SicherungAnlegen(FDatei, &Grund))
                FErgebnis.SicherungFehler = Grund;
        }
        if (!FNeu.SaveToFile(FDatei))
            throw TAbbruch{FNeu.FehlerText()};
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
    TLauf Lauf(ADaten, AKalenderDatei, AZugang, nullptr, AFortschritt);
    return Lauf.Ausfuehren();
}

TAbgleichErgebnis AbgleichenMit(TGegenstelle &ADort, TDaten &ADaten, const QString &AKalenderDatei,
                                const TAbgleichZugang &AZugang,
                                const TAbgleichFortschritt &AFortschritt) {
    TLauf Lauf(ADaten, AKalenderDatei, AZugang, &ADort, AFortschritt);
    return Lauf.Ausfuehren();
}
