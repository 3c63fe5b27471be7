#pragma once
// The plan of a synchronisation run: from the state of the last run, the calendar here and
// what the server's listing found, what the run does on either side and the new state. Plain
// functions without network or files (this library links Qt Core and the calendar only), so
// the whole decision table is tested case by case; Abgleich.cpp carries a plan out.
//
// The decision for one pair of the last state: what became of its series here and of its
// resource on the server since then, and what the run does about it.
//
//   here \ server   unchanged       changed (readable)             deleted       unreadable
//   unchanged       keep            take over (keep if the same)   delete here   keep
//   changed         replace         conflict (keep if the same)    upload anew   own resource
//   deleted         delete there    comes back                     pair ends     pair ends

#include "caldav/AbgleichStand.h"
#include "data/TDatenClass.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class TDaten;

enum class THierStand { Unveraendert, Geaendert, Geloescht };
enum class TDortStand { Unveraendert, Geaendert, Geloescht, Unlesbar };

enum class TPaarSchritt {
    Behalten,        // the pair stays (with the server's new ETag when it changed there)
    Uebernehmen,     // the server's version replaces the series here
    HierLoeschen,    // deleted there: the series go here
    Zurueckholen,    // deleted here, changed there: the server's version comes back
    DortLoeschen,    // deleted here: the resource goes (If-Match)
    PaarEndet,       // nothing left to pair; nothing is done on either side
    EigeneRessource, // ours goes up as a resource of its own; the server's stays untouched
    Ersetzen,        // ours replaces the resource (If-Match)
    NeuHochladen,    // deleted there, changed here: ours goes up again under its name
    Konflikt,        // both changed: both versions on both sides
};

// AGleichS: the server's version reads the same as ours (only looked at when it changed
// there and is readable): a run broken off after uploading, or saved again without a change.
TPaarSchritt PaarSchritt(THierStand AHier, TDortStand ADort, bool AGleichS);

// ---- whether the state beside the calendar may be used

enum class TStandUrteil {
    Erstlauf,  // no state, or one of another collection: a first run
    Gilt,      // the state belongs to this calendar and this collection
    Verworfen, // the same calendar from another run (a copy restored, a crash between writing
               // calendar and state), an entry outside the collection, one series in two
               // entries: set aside, the run pairs by content and deletes nothing
    Fremd,     // another calendar (or one without identity) beside the state: asked about;
               // merged, it runs as Verworfen
};

struct TStandPruefung {
    TStandUrteil Urteil = TStandUrteil::Erstlauf;
    // The state the run works with (empty but for its address when set aside).
    TAbgleichStand Stand;
    // Every id the state named, also when it is set aside: never handed out by the run.
    QSet<qint32> Ids;
};

// AKennung: the calendar's identity (TDaten::Abgleichkennung); AAdresse: the collection's
// normalised address; ASammlung: its path, ending in '/'.
TStandPruefung StandPruefen(const TAbgleichStand &AStand, const QString &AKennung,
                            const QString &AAdresse, const QString &ASammlung);

// ---- what the server's listing found

// One resource, as fetched.
struct TDortRessource {
    QByteArray ETag;
    QByteArray Daten; // its iCalendar text
};

struct TServerListe {
    // Resources changed or new since the state (or all, without a state), by path.
    QMap<QString, TDortRessource> Geaendert;
    // Paths of the state's pairs that are gone from the server.
    QSet<QString> Entfernt;
    // Resources the server would not give (an error for that one alone).
    QStringList Verweigert;
    // The whole listing found no resource at all (a collection deleted and made anew, or
    // restored from an empty backup).
    bool LeerS = false;
};

struct TPlanVorgaben {
    // The collection's path, ending in '/': new resources are named in it.
    QString Sammlung;
    // Ids never handed out to a new series (those of TStandPruefung::Ids, and every id the
    // run has used).
    QSet<qint32> GesperrteIds;
    // Only the state's pairs are decided (a pair looked at again after a 412): nothing is
    // new on either side.
    bool NurPaareS = false;
};

// ---- the plan

// A change on the server.
struct TPlanAuftrag {
    enum TArt { Neu, Ersetzen, Entfernen } Art = Neu;
    // Neu, Ersetzen: the entry in TAbgleichPlan::Stand it fills. Entfernen: the pair in the
    // state the plan was made from.
    qsizetype Eintrag = -1;
    QString Pfad;
    QByteArray ETag; // If-Match (Ersetzen, Entfernen; none when empty)
    qint32 Id = 0;   // the series uploaded (Neu, Ersetzen)
};

// The server's version in place of the series Id here (what only this side knows stays:
// sound file, counter).
struct TPlanErsetzung {
    qint32 Id = 0;
    TDatenClass Serie;
};

// The step taken for one pair of the state.
struct TPlanPaar {
    QString Pfad;
    TPaarSchritt Schritt = TPaarSchritt::Behalten;
};

// An event on the server this program cannot hold, or one the server would not give.
struct TPlanUebersprungen {
    QString Pfad;
    QString Name;  // "\"SUMMARY\"" or the resource's file name
    QString Grund; // German; the reader's reason, or the server's refusal
};

struct TAbgleichPlan {
    // Here, in this order: the series replaced, the series added (taken over from the
    // server, conflict copies; each with its id), the series deleted.
    QList<TPlanErsetzung> Ersetzen;
    std::vector<TDatenClass> Neu;
    QList<qint32> Loeschen;
    // There: new resources, replacements, deletions.
    QList<TPlanAuftrag> Auftraege;
    // The new state: its entries (their Hash is made once the plan is carried out, see
    // HashesSetzen); address, identity and token are the run's.
    TAbgleichStand Stand;
    QList<TPlanPaar> Schritte;
    QList<TPlanUebersprungen> Uebersprungen;
    // Short texts of the series taken over whose texts were made fit for the calendar file.
    QStringList Ersetzt;
    int Hochgeladen = 0;
    int Heruntergeladen = 0;
    int Konflikte = 0;
    int HierGeloescht = 0; // pairs deleted here because they were deleted there
    int DortGeloescht = 0; // pairs deleted there because they were deleted here
    // The pairs the deletions are counted against.
    qsizetype Paare = 0;
    // The collection was found empty although the state knew resources: a new collection,
    // the state set aside.
    bool NeueSammlungS = false;

    bool KalenderGeaendertS() const {
        return !Ersetzen.isEmpty() || !Neu.empty() || !Loeschen.isEmpty();
    }
    // More than 5 deletions on one side, or more than half of the pairs (at least two):
    // asked about before anything is done.
    bool VieleLoeschungenS() const;
};

// The plan of a run. AStand: the state to work with (TStandPruefung::Stand); ALokal: the
// calendar (its series with IdDatei 0 take part); AServer: what the listing found.
TAbgleichPlan AbgleichPlanen(const TAbgleichStand &AStand, const TDaten &ALokal,
                             const TServerListe &AServer, const TPlanVorgaben &AVorgaben);

// Carries out the plan's changes here (Ersetzen, Neu, Loeschen) on ADaten.
void PlanAnwenden(const TAbgleichPlan &APlan, TDaten &ADaten);

// Gives each entry the hash of its series as they stand in ADaten.
void HashesSetzen(TAbgleichStand &AStand, const TDaten &ADaten);

// ---- helpers the transfer shares with the plan

// The long text of the server's version of a conflict starts with it.
extern const QString KonfliktVermerk;

// The path of a new resource of the collection for a UID.
QString NeuerRessourcenPfad(const QString &ASammlung, const QString &AUid);

// Whether the server's series read the same as ours would after a way there and back.
bool GleicheFassung(const QList<const TDatenClass *> &AHier, const QString &AUid,
                    const std::vector<TDatenClass> &ADort);
