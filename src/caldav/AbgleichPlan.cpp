/*
 * Works out what a synchronisation has to do by comparing three things: the state of the last run,
 * the calendar here and the server's listing. It touches neither network nor files; the result is
 * a plan of edits here, orders for the server and the next state. The planner reads the server's
 * answers first, then decides the known pairs, then pairs or takes over what is new there, and
 * last uploads what is new here. That order is needed because later steps skip the ids earlier
 * ones marked as paired or to be deleted. PlanAnwenden then edits the calendar, and HashesSetzen
 * must follow it.
 */
#include "caldav/AbgleichPlan.h"

#include "data/TDaten.h"
#include "ical/ICalendar.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>

#include <map>

const QString KonfliktVermerk = QStringLiteral("[Konflikt beim Abgleich: Fassung vom Server] ");

// Pure decision table: the server's side picks the branch, the side here the step within it.
// AGleichS counts only when the server's version changed and the series still exist here.
TPaarSchritt PaarSchritt(THierStand AHier, TDortStand ADort, bool AGleichS) {
    switch (ADort) {
    case TDortStand::Unlesbar:
        // A version this program cannot read is never taken over and never overwritten.
        return AHier == THierStand::Unveraendert ? TPaarSchritt::Behalten
               : AHier == THierStand::Geaendert  ? TPaarSchritt::EigeneRessource
                                                 : TPaarSchritt::PaarEndet;
    // A change here outweighs the deletion there, so the series goes up again and is not lost.
    case TDortStand::Geloescht:
        return AHier == THierStand::Unveraendert ? TPaarSchritt::HierLoeschen
               : AHier == THierStand::Geaendert  ? TPaarSchritt::NeuHochladen
                                                 : TPaarSchritt::PaarEndet;
    case TDortStand::Geaendert:
        // The server's change outweighs the deletion here. This stands before the test of AGleichS
        // because nothing is left here to compare or to keep.
        if (AHier == THierStand::Geloescht)
            return TPaarSchritt::Zurueckholen;
        // Both sides came to the same content, so nothing is transferred even if both changed;
        // PaareEntscheiden only notes the new ETag.
        if (AGleichS)
            return TPaarSchritt::Behalten;
        return AHier == THierStand::Unveraendert ? TPaarSchritt::Uebernehmen
                                                 : TPaarSchritt::Konflikt;
    case TDortStand::Unveraendert:
        break;
    }
    return AHier == THierStand::Unveraendert ? TPaarSchritt::Behalten
           : AHier == THierStand::Geaendert  ? TPaarSchritt::Ersetzen
                                             : TPaarSchritt::DortLoeschen;
}

namespace {

// The calendar's identity is "CALENDAR RUN" (see Abgleich.cpp).
QString KalenderTeil(const QString &AKennung) {
    // The part before the first space; a text without a space comes back whole.
    return AKennung.section(QLatin1Char(' '), 0, 0);
}

// ---- content of series

void Zahl(QByteArray &B, qint64 AWert) {
    // Eight raw bytes in the machine's byte order, whatever integer type is passed in. The fixed
    // width keeps neighbouring numbers apart in the hash.
    B.append(reinterpret_cast<const char *>(&AWert), sizeof AWert);
}
// The length in UTF-8 bytes goes first, so that "ab" followed by "c" does not hash like "a"
// followed by "bc".
void Text(QByteArray &B, const QString &S) {
    const QByteArray U = S.toUtf8();
    Zahl(B, U.size());
    B += U;
}

// SHA-256 of series. AVollS: every field, for telling a change here; else only what goes
// into iCalendar, for comparing versions read from iCalendar.
QByteArray SerienHash(const QList<const TDatenClass *> &ASerien, bool AVollS) {
    // One hash runs over the whole list, so the order of the series counts as well as that of
    // their dates. A change to the fields or their order makes every hash kept in a state look
    // like a change here.
    QCryptographicHash H(QCryptographicHash::Sha256);
    for (const TDatenClass *S : ASerien) {
        QByteArray B;
        Text(B, S->Kurztext);
        Text(B, S->Langtext);
        Zahl(B, S->AnzeigenTyp);
        Zahl(B, S->TagTyp);
        Zahl(B, GanzerTag(S->EndeDatum));
        // Sound and counter do not come back from iCalendar; PlanAnwenden keeps the local ones for
        // the same reason. Comparing them with a server version would show differences that are
        // none.
        if (AVollS) {
            Text(B, S->Sounddatei);
            Zahl(B, S->SounddateiS);
            Zahl(B, S->CounterS);
            Zahl(B, S->CounterStart);
        }
        Zahl(B, S->Count());
        S->DatumListe.FuerJeden([&B, AVollS](const TDatumClass &R) {
            // Seven 32-bit values, 28 bytes without padding, so no undefined bytes reach the hash.
            // Without AVollS the last one is a constant 0, and LoeschenS makes no difference.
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

// Fingerprint for comparing contents across the two sides: it leaves out the UID and the fields
// iCalendar does not carry.
QByteArray Fassung(const std::vector<TDatenClass> &ASerien) {
    QList<const TDatenClass *> L;
    for (const TDatenClass &S : ASerien)
        L.append(&S);
    return SerienHash(L, false);
}

// The series as the server would give it back.
std::vector<TDatenClass> RundReise(const TDatenClass &S, const QString &AUid) {
    // Writing and reading again loses here what the format cannot hold, so that the comparison
    // with a server version is fair. A series that gives no text yields an empty list.
    const QByteArray T = ICalSerieText(S, AUid);
    if (T.isEmpty())
        return {};
    return ICalAusText(T, QStringLiteral("abgleich")).Serien;
}

// iCalendar text with its folded lines joined.
QList<QByteArray> Zeilen(const QByteArray &AText) {
    QByteArray T = AText;
    // Line ends are unified first, for otherwise unfolding would leave a stray "\r" inside the
    // value: "SUMMARY:Zahn\r\n arzt" becomes "SUMMARY:Zahnarzt". Joining happens on bytes, before
    // any decoding, so a UTF-8 character split by a fold is whole again.
    T.replace("\r\n", "\n");
    T.replace("\n ", "");
    T.replace("\n\t", "");
    return T.split('\n');
}

// The UID of the first event of iCalendar text.
QString ErsteUid(const QByteArray &AText) {
    // A UID ahead of the first VEVENT, such as that of a task, is passed over. With parameters
    // ("UID;X=1:abc") the value starts after the first colon.
    bool EreignisS = false;
    for (const QByteArray &Z0 : Zeilen(AText)) {
        const QByteArray Z = Z0.trimmed();
        const QByteArray G = Z.toUpper();
        if (G == "BEGIN:VEVENT")
            EreignisS = true;
        else if (EreignisS && (G.startsWith("UID:") || G.startsWith("UID;")) && Z.contains(':'))
            return QString::fromUtf8(Z.mid(Z.indexOf(':') + 1)).trimmed();
    }
    // With an empty result PaareEntscheiden stays with the UID from the state.
    return {};
}

// The text of the first SUMMARY of iCalendar text (its escapes undone), for naming an event.
QString ErsterTitel(const QByteArray &AText) {
    for (const QByteArray &Z0 : Zeilen(AText)) {
        const QByteArray Z = Z0.trimmed();
        const QByteArray G = Z.left(8).toUpper();
        if ((G == "SUMMARY:" || G == "SUMMARY;") && Z.contains(':')) {
            QString W = QString::fromUtf8(Z.mid(Z.indexOf(':') + 1)).trimmed();
            W.replace(QStringLiteral("\\,"), QStringLiteral(","));
            W.replace(QStringLiteral("\\;"), QStringLiteral(";"));
            // Line breaks turn into spaces and the result is cut to 80 characters, because the
            // title only has to name the event within a line.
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
    // Only ASCII letters, digits, "-", "_" and "." stay, so no slash can lead out of the
    // collection: "a/b@c" gives "a-b-c.ics". The suffix also keeps a UID of ".." from becoming a
    // path step.
    QString N;
    for (QChar C : AUid)
        N += (C.isLetterOrNumber() && C.unicode() < 128) || C == QLatin1Char('-') ||
                     C == QLatin1Char('_') || C == QLatin1Char('.')
                 ? C
                 : QLatin1Char('-');
    return N.left(120) + QStringLiteral(".ics");
}

// The series of the calendar by id, as a run sees them (IdDatei 0; of two with one id the
// later).
template <typename TZeiger, typename TKalender>
QHash<qint32, TZeiger> SerienNachId(TKalender &ADaten) {
    // A template so that the planner can look up read-only pointers and PlanAnwenden writable ones
    // by the same rule.
    QHash<qint32, TZeiger> L;
    for (int i = 0; i < ADaten.Count(); ++i)
        if (ADaten[i]->IdDatei == 0)
            L.insert(ADaten[i]->Id, ADaten[i]);
    return L;
}

// What the server has of one resource, read.
struct TDort {
    QByteArray ETag;
    QByteArray Daten;
    QString Uid;
    // True only if reading gave no error and at least one series; the planner takes over nothing
    // from a resource where it is false.
    bool LesbarS = false;
    std::vector<TDatenClass> Serien;
    QStringList Ersetzt; // of Serien, made fit for the file
};

// Makes one plan from four inputs it holds by reference, so they must outlive it. The calendar is
// only read: new ids and series exist in the plan alone until PlanAnwenden runs.
class TPlaner {
public:
    TPlaner(const TAbgleichStand &AStand, const TDaten &ALokal, const TServerListe &AServer,
            const TPlanVorgaben &AVorgaben)
        : FStand(AStand), FLokal(ALokal), FServer(AServer), FVorgaben(AVorgaben) {}

    TAbgleichPlan Planen();

private:
    void Lesen();
    // Null when the series is gone here or belongs to another IdDatei.
    const TDatenClass *Serie(qint32 AId) const { return FSerien.value(AId, nullptr); }
    qint32 NeueId();
    qint32 SerieAnlegen(const TDatenClass &AQuelle);
    // Puts the server's series in place of the paired ones; returns their ids. AErsetzt:
    // those of them whose texts were made fit for the calendar file, to be told.
    QList<qint32> Uebernehmen(const std::vector<TDatenClass> &ASerien,
                              const QList<const TDatenClass *> &AHier, const QStringList &AErsetzt);
    // The list is for PlanAnwenden, the set for NeueDort and NeueHier: the series is still in
    // FLokal while planning and would otherwise be paired or uploaded again.
    void Loeschen(qint32 AId) {
        FZuLoeschen.insert(AId);
        FPlan.Loeschen.append(AId);
    }
    // A series here goes to the server as a resource of its own.
    void Hochladen(qint32 AId, const QString &AUid);
    void PaareEntscheiden();
    void NeueDort();
    void NeueHier();

    const TAbgleichStand &FStand;
    const TDaten &FLokal;
    const TServerListe &FServer;
    const TPlanVorgaben &FVorgaben;
    TAbgleichPlan FPlan;
    // The state's pairs as the plan looks at them (empty for a new collection).
    QList<TStandEintrag> FPaare;
    // By path and sorted, so the plan does not depend on the order of fetching. Filled by Lesen
    // alone; PaareEntscheiden and NeueDort hold iterators into it.
    QMap<QString, TDort> FGeaendert;
    QSet<QString> FEntfernt;
    QHash<qint32, const TDatenClass *> FSerien;
    // Ids of all series in the calendar, whatever their IdDatei, and those handed out by NeueId.
    QSet<qint32> FIds;
    qint32 FFreieId = 0;
    QSet<qint32> FZuLoeschen;
    QSet<qint32> FGepaart; // ids in FPlan.Stand
};

void TPlaner::Lesen() {
    QMap<QString, TPlanUebersprungen> Uebersprungen;
    for (auto R = FServer.Geaendert.constBegin(); R != FServer.Geaendert.constEnd(); ++R) {
        TDort &D = FGeaendert[R.key()];
        D.ETag = R->ETag;
        D.Daten = R->Daten;
        D.Uid = ErsteUid(R->Daten);
        TICalLesen L = ICalAusText(R->Daten, R.key());
        D.LesbarS = L.Fehler.isEmpty() && !L.Serien.empty();
        // Moved out only after the test for emptiness above; L.Fehler is untouched and still read
        // below.
        D.Serien = std::move(L.Serien);
        D.Ersetzt = L.Ersetzt;
        // An event this program cannot hold is named; other things (tasks, notes) are not
        // ours.
        if (!D.LesbarS && R->Daten.toUpper().contains("BEGIN:VEVENT")) {
            const QString Titel = ErsterTitel(R->Daten);
            Uebersprungen.insert(R.key(), {R.key(),
                                           Titel.isEmpty() ? QFileInfo(R.key()).fileName()
                                                           : QStringLiteral("\"%1\"").arg(Titel),
                                           L.Fehler});
        }
    }
    // A refused path gets no entry in FGeaendert here, so a pair on it counts as unchanged there
    // unless it is listed as removed.
    for (const QString &P : FServer.Verweigert)
        Uebersprungen.insert(P, {P, QFileInfo(P).fileName(),
                                 QStringLiteral("Der Server gibt den Termin nicht heraus.")});
    // In the order of their paths, however they were fetched.
    FPlan.Uebersprungen = Uebersprungen.values();
}

// Gives the lowest id that is neither used nor blocked. With 0, 1 and 3 in use and 4 blocked, the
// first call returns 2 and the next 5. Ids of series to be deleted stay in FIds and are not given
// out again in this run.
qint32 TPlaner::NeueId() {
    while (FIds.contains(FFreieId) || FVorgaben.GesperrteIds.contains(FFreieId))
        ++FFreieId;
    FIds.insert(FFreieId);
    return FFreieId;
}

// The id is fixed now so that state entries and upload orders can name the series before it is in
// the calendar.
qint32 TPlaner::SerieAnlegen(const TDatenClass &AQuelle) {
    TDatenClass S(AQuelle);
    S.Id = NeueId();
    S.IdDatei = 0;
    FPlan.Neu.push_back(S);
    return S.Id;
}

// Pairs by position. Three series from the server against two here: two are replaced under their
// old ids and the third is created. One against three: the first is replaced, the other two are
// deleted. With an empty AHier everything is created.
QList<qint32> TPlaner::Uebernehmen(const std::vector<TDatenClass> &ASerien,
                                   const QList<const TDatenClass *> &AHier,
                                   const QStringList &AErsetzt) {
    FPlan.Ersetzt += AErsetzt;
    QList<qint32> Ids;
    for (size_t i = 0; i < ASerien.size(); ++i) {
        if (qsizetype(i) < AHier.size()) {
            FPlan.Ersetzen.append({AHier[qsizetype(i)]->Id, ASerien[i]});
            Ids.append(AHier[qsizetype(i)]->Id);
        } else {
            Ids.append(SerieAnlegen(ASerien[i]));
        }
    }
    for (qsizetype i = qsizetype(ASerien.size()); i < AHier.size(); ++i)
        Loeschen(AHier[i]->Id);
    return Ids;
}

// The entry has no ETag yet and its hash comes from HashesSetzen. The order points at the entry by
// index, so the entry is appended first. FPlan.Hochgeladen is left to the caller, since conflict
// copies and split-off series are not counted there.
void TPlaner::Hochladen(qint32 AId, const QString &AUid) {
    TStandEintrag E;
    E.Uid = AUid;
    E.Pfad = NeuerRessourcenPfad(FVorgaben.Sammlung, AUid);
    E.Ids = {AId};
    FPlan.Stand.Eintraege.append(E);
    FGepaart.insert(AId);
    FPlan.Auftraege.append(
        {TPlanAuftrag::Neu, FPlan.Stand.Eintraege.size() - 1, E.Pfad, QByteArray(), AId});
}

void TPlaner::PaareEntscheiden() {
    for (qsizetype n = 0; n < FPaare.size(); ++n) {
        const TStandEintrag &Alt = FPaare[n];
        // Holds those series of the pair that still exist, in the order of Alt.Ids, which the hash
        // depends on.
        QList<const TDatenClass *> Hier;
        for (qint32 Id : Alt.Ids)
            if (const TDatenClass *S = Serie(Id))
                Hier.append(S);
        const bool HierWegS = Hier.isEmpty();
        // A pair counts as deleted only when none of its series is left. If 4 is gone from the ids
        // 4 and 5, the pair is changed, not deleted.
        const bool HierGeaendertS =
            !HierWegS && (Hier.size() != Alt.Ids.size() || SerienHash(Hier, true) != Alt.Hash);
        const auto G = FGeaendert.constFind(Alt.Pfad);
        const bool DortGeaendertS = G != FGeaendert.constEnd();
        // A path listed both as changed and as removed counts as changed, because its content is
        // at hand.
        const bool DortWegS = !DortGeaendertS && FEntfernt.contains(Alt.Pfad);
        TStandEintrag E = Alt;
        // Writes the pair into the new state. It copies E as it is at that moment, so ETag, UID
        // and ids must be set before the call; a step that does not call it lets the pair end.
        const auto Behalten = [&] {
            FPlan.Stand.Eintraege.append(E);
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
        // The order of the conditions matters: G may only be followed when the path is in
        // FGeaendert, which the first one ensures.
        const bool GleichS = DortStand == TDortStand::Geaendert && !HierWegS &&
                             GleicheFassung(Hier, VergleichsUid, G->Serien);
        // Changed here: the first series goes into the resource, further ones (of an event
        // that read as several) become resources of their own.
        const auto Aufteilen = [&] {
            // Needs a non-empty Hier and must run before Behalten, which stores the shortened ids.
            // With 4, 5 and 6 here, 4 keeps the resource while 5 and 6 get new ones.
            for (qsizetype i = 1; i < Hier.size(); ++i)
                Hochladen(Hier[i]->Id, ICalUid(*Hier[i]));
            E.Ids = {Hier.first()->Id};
        };
        const TPaarSchritt Schritt = PaarSchritt(HierStand, DortStand, GleichS);
        FPlan.Schritte.append({Alt.Pfad, Schritt});
        switch (Schritt) {
        case TPaarSchritt::Behalten:
            // Reached with a change there when both versions read the same or the server's is
            // unreadable. The new ETag is noted either way, for the old one belongs to a version
            // the server no longer has.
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
            FPlan.Heruntergeladen++;
            Behalten();
            break;
        case TPaarSchritt::HierLoeschen:
            for (const TDatenClass *S : Hier)
                Loeschen(S->Id);
            FPlan.HierGeloescht++;
            break;
        case TPaarSchritt::Zurueckholen:
            E.ETag = G->ETag;
            E.Uid = G->Uid.isEmpty() ? E.Uid : G->Uid;
            // Nothing is left here to replace, so the series come back under new ids.
            E.Ids = Uebernehmen(G->Serien, {}, G->Ersetzt);
            Behalten();
            FPlan.Heruntergeladen++;
            break;
        case TPaarSchritt::DortLoeschen:
            // The index n points into FPaare, unlike that of the other orders, which points into
            // FPlan.Stand.Eintraege: a deleted resource has no entry in the new state.
            FPlan.Auftraege.append({TPlanAuftrag::Entfernen, n, Alt.Pfad, Alt.ETag, 0});
            FPlan.DortGeloescht++;
            break;
        case TPaarSchritt::PaarEndet:
        case TPaarSchritt::EigeneRessource:
            // Series left unpaired go up as new ones (NeueHier).
            break;
        case TPaarSchritt::NeuHochladen:
            Aufteilen();
            // The old ETag went with the deleted resource. The path stays, so the order is a new
            // upload to the same place.
            E.ETag.clear();
            Behalten();
            FPlan.Auftraege.append({TPlanAuftrag::Neu, FPlan.Stand.Eintraege.size() - 1, E.Pfad,
                                    QByteArray(), Hier.first()->Id});
            FPlan.Hochgeladen++;
            break;
        case TPaarSchritt::Konflikt: {
            Aufteilen();
            // Ours replaces exactly the version that was just read and is kept as the copy, so its
            // ETag is the one to name.
            E.ETag = G->ETag;
            // The server's version becomes a series of its own here, marked, and a resource
            // of its own there; ours replaces the resource.
            const QString Kennung = QString::fromLatin1(
                QCryptographicHash::hash(G->Daten, QCryptographicHash::Sha256).toHex().left(12));
            FPlan.Ersetzt += G->Ersetzt;
            // The UID is made from the first 12 hex digits of the hash of the server's data, so
            // the same version gives the same name again. The first series gets
            // "konflikt-HASH-UID", the second "konflikt-HASH-2-UID". The three texts are filled in
            // by one arg call, so a "%1" inside a UID is not replaced.
            for (size_t i = 0; i < G->Serien.size(); ++i) {
                TDatenClass Kopie(G->Serien[i]);
                Kopie.Langtext = KonfliktVermerk + Kopie.Langtext;
                Hochladen(SerieAnlegen(Kopie),
                          QStringLiteral("konflikt-%1%2-%3")
                              .arg(Kennung, i == 0 ? QString() : QStringLiteral("-%1").arg(i + 1),
                                   E.Uid));
            }
            FPlan.Konflikte++;
            // Comes after the uploads of the copies, because the order below finds our entry as
            // the last one in the list.
            Behalten();
            FPlan.Auftraege.append({TPlanAuftrag::Ersetzen, FPlan.Stand.Eintraege.size() - 1,
                                    E.Pfad, E.ETag, Hier.first()->Id});
            break;
        }
        // The server's version is unchanged, so E still carries the ETag of the last run and the
        // order names that one.
        case TPaarSchritt::Ersetzen:
            Aufteilen();
            FPlan.Hochgeladen++;
            Behalten();
            FPlan.Auftraege.append({TPlanAuftrag::Ersetzen, FPlan.Stand.Eintraege.size() - 1,
                                    E.Pfad, E.ETag, Hier.first()->Id});
            break;
        }
    }
}

void TPlaner::NeueDort() {
    // New on the server: paired with an unpaired series that reads the same, else taken
    // over.
    QSet<QString> Bekannt;
    // Takes the old pairs, not the new state: a resource whose pair has just ended must not come
    // in again as a new one.
    for (const TStandEintrag &E : FPaare)
        Bekannt.insert(E.Pfad);
    std::multimap<QByteArray, const TDatenClass *> Ungepaart;
    bool UngepaartS = false;
    for (auto G = FGeaendert.constBegin(); G != FGeaendert.constEnd(); ++G) {
        if (Bekannt.contains(G.key()) || !G->LesbarS)
            continue;
        // The table is built at the first readable new resource and only once, since it writes and
        // reads every unpaired series.
        if (!UngepaartS) {
            UngepaartS = true;
            for (int i = 0; i < FLokal.Count(); ++i) {
                const TDatenClass *S = FLokal[i];
                if (S->IdDatei == 0 && !FGepaart.contains(S->Id) && !FZuLoeschen.contains(S->Id)) {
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
        // A match only pairs and transfers nothing. The table is not rebuilt while FGepaart grows,
        // hence the second test, which matters when two series share an id.
        if (Gleich != Ungepaart.end() && !FGepaart.contains(Gleich->second->Id)) {
            E.Ids = {Gleich->second->Id};
            // Each series is paired once: with two equal resources there and one series here, the
            // first is paired and the second taken over. The iterator is invalid from here on, so
            // the id is read before.
            Ungepaart.erase(Gleich);
        } else {
            E.Ids = Uebernehmen(G->Serien, {}, G->Ersetzt);
            FPlan.Heruntergeladen++;
        }
        FPlan.Stand.Eintraege.append(E);
        for (qint32 Id : E.Ids)
            FGepaart.insert(Id);
    }
}

void TPlaner::NeueHier() {
    // Must come last: whatever is neither paired nor to be deleted by now is unknown to the
    // server.
    for (int i = 0; i < FLokal.Count(); ++i) {
        const TDatenClass *S = FLokal[i];
        if (S->IdDatei != 0 || FGepaart.contains(S->Id) || FZuLoeschen.contains(S->Id))
            continue;
        if (ICalSerieText(*S, ICalUid(*S)).isEmpty())
            continue; // shows nothing
        Hochladen(S->Id, ICalUid(*S));
        FPlan.Hochgeladen++;
    }
}

TAbgleichPlan TPlaner::Planen() {
    // A copy, so that clearing it for a new collection leaves the caller's state as it was.
    FPaare = FStand.Eintraege;
    FEntfernt = FServer.Entfernt;
    // An empty collection where the state knew resources was deleted and made anew, or
    // restored from an empty backup: it is a new collection, and nothing here goes.
    if (FServer.LeerS && !FPaare.isEmpty()) {
        FPaare.clear();
        FEntfernt.clear();
        FPlan.NeueSammlungS = true;
    }
    // Counted after the clearing above; VieleLoeschungenS measures the deletions against it.
    FPlan.Paare = FPaare.size();
    Lesen();
    // Must be complete before PaareEntscheiden, which already hands out new ids.
    for (int i = 0; i < FLokal.Count(); ++i)
        FIds.insert(FLokal[i]->Id);
    FSerien = SerienNachId<const TDatenClass *>(FLokal);
    PaareEntscheiden();
    // With NurPaareS, series and resources outside the known pairs are left alone.
    if (!FVorgaben.NurPaareS) {
        NeueDort();
        NeueHier();
    }
    // Moves the plan out, so Planen can be called once per object.
    return std::move(FPlan);
}

} // namespace

bool TAbgleichPlan::VieleLoeschungenS() const {
    // More than 5, or at least 2 and more than half of the pairs: 2 of 3 is many, 2 of 4 is not, 3
    // of 4 is. A single deletion does not count as many, even of the only pair. Each side is
    // judged by itself.
    const auto Viele = [this](int N) { return N > 5 || (N >= 2 && 2 * N > Paare); };
    return Viele(HierGeloescht) || Viele(DortGeloescht);
}

TAbgleichPlan AbgleichPlanen(const TAbgleichStand &AStand, const TDaten &ALokal,
                             const TServerListe &AServer, const TPlanVorgaben &AVorgaben) {
    return TPlaner(AStand, ALokal, AServer, AVorgaben).Planen();
}

void PlanAnwenden(const TAbgleichPlan &APlan, TDaten &ADaten) {
    const QHash<qint32, TDatenClass *> Serien = SerienNachId<TDatenClass *>(ADaten);
    for (const TPlanErsetzung &E : APlan.Ersetzen) {
        TDatenClass *Z = Serien.value(E.Id, nullptr);
        if (!Z)
            continue;
        // The assignment below overwrites every field, so the old series is copied first. Its id
        // must stay because the state names it; sound and counter are not in the server's version.
        const TDatenClass Alt(*Z);
        *Z = E.Serie;
        Z->Id = Alt.Id;
        Z->IdDatei = 0;
        Z->Sounddatei = Alt.Sounddatei;
        Z->SounddateiS = Alt.SounddateiS;
        Z->CounterS = Alt.CounterS;
        Z->CounterStart = Alt.CounterStart;
    }
    for (const TDatenClass &S : APlan.Neu)
        ADaten.Add(S);
    if (APlan.Loeschen.isEmpty())
        return;
    // Collected as pointers, not ids: a series of another IdDatei may have the same id and must
    // stay.
    QSet<const TDatenClass *> Weg;
    for (qint32 Id : APlan.Loeschen)
        if (const TDatenClass *S = Serien.value(Id, nullptr))
            Weg.insert(S);
    // Backwards, so that a deletion does not shift the indexes still to be visited.
    for (int i = ADaten.Count() - 1; i >= 0; --i)
        if (Weg.contains(ADaten[i]))
            ADaten.Delete(i);
}

// Run it after PlanAnwenden, since series from the plan's Neu are found only then. It uses the
// full hash, the one PaareEntscheiden compares with in the next run.
void HashesSetzen(TAbgleichStand &AStand, const TDaten &ADaten) {
    const QHash<qint32, const TDatenClass *> Serien = SerienNachId<const TDatenClass *>(ADaten);
    for (TStandEintrag &E : AStand.Eintraege) {
        QList<const TDatenClass *> L;
        for (qint32 Id : E.Ids)
            if (const TDatenClass *S = Serien.value(Id, nullptr))
                L.append(S);
        E.Hash = SerienHash(L, true);
    }
}

TStandPruefung StandPruefen(const TAbgleichStand &AStand, const QString &AKennung,
                            const QString &AAdresse, const QString &ASammlung) {
    TStandPruefung P;
    // Gathered before the first return, so the caller gets the ids even of a state that is turned
    // down.
    for (const TStandEintrag &E : AStand.Eintraege)
        for (qint32 Id : E.Ids)
            P.Ids.insert(Id);
    // A state of another collection does not count: the run starts as the first one.
    if (AStand.Adresse != AAdresse)
        return P;
    P.Stand.Adresse = AAdresse;
    // Without entries and sync token the state claims nothing about any series, so it holds for
    // whatever calendar is open.
    if (AStand.Eintraege.isEmpty() && AStand.SyncToken.isEmpty()) {
        P.Urteil = TStandUrteil::Gilt;
        P.Stand = AStand;
        return P;
    }
    // With the state made for "K1 7", a calendar "K1 8" discards it, while "K2 7" or an empty
    // identity counts as foreign. Either way P.Stand keeps only the address.
    if (AKennung != AStand.Kalender) {
        // The same calendar from another run: what the state says about it is not what it
        // holds. Another calendar is asked about.
        P.Urteil = !AKennung.isEmpty() && KalenderTeil(AKennung) == KalenderTeil(AStand.Kalender)
                       ? TStandUrteil::Verworfen
                       : TStandUrteil::Fremd;
        return P;
    }
    // Entries must name resources of the collection itself, and no series twice.
    bool DraussenS = false;
    for (const TStandEintrag &E : AStand.Eintraege) {
        // For the collection "/cal/", "/cal/a.ics" passes, while "/cal/x/a.ics", "/cal/" and
        // "/other/a.ics" do not. One such entry discards the whole state, since its paths end up
        // in orders to replace or delete.
        const QString Name = E.Pfad.mid(ASammlung.size());
        DraussenS = DraussenS || !E.Pfad.startsWith(ASammlung) || Name.isEmpty() ||
                    Name.contains(QLatin1Char('/')) || Name == QLatin1String(".") ||
                    Name == QLatin1String("..");
    }
    if (DraussenS || AStand.WidersprichtS) {
        P.Urteil = TStandUrteil::Verworfen;
        return P;
    }
    P.Urteil = TStandUrteil::Gilt;
    P.Stand = AStand;
    return P;
}

QString NeuerRessourcenPfad(const QString &ASammlung, const QString &AUid) {
    // Joined without a separator, so ASammlung has to end with a slash: "/cal/" and "a@b" give
    // "/cal/a-b.ics".
    return ASammlung + NameAusUid(AUid);
}

// Takes our series through iCalendar and back, since ADort was read from it too. The order of the
// series counts, and two empty lists are equal.
bool GleicheFassung(const QList<const TDatenClass *> &AHier, const QString &AUid,
                    const std::vector<TDatenClass> &ADort) {
    std::vector<TDatenClass> Rund;
    for (const TDatenClass *S : AHier)
        for (TDatenClass &R : RundReise(*S, AUid))
            Rund.push_back(std::move(R));
    return Fassung(Rund) == Fassung(ADort);
}
