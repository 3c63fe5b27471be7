// The plan of a synchronisation run without a server: the decision table as a table of
// cases (state x calendar here x what the server holds), and whole runs against a
// collection in memory.
#include "SpeicherGegenstelle.h"
#include "caldav/Abgleich.h"
#include "caldav/AbgleichPlan.h"
#include "caldav/AbgleichStand.h"
#include "common/Bausteine.h"
#include "data/DateiRegeln.h"
#include "data/DatumZeit.h"
#include "ical/ICalendar.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &S, std::ostream *O) {
    *O << '"' << S.toStdString() << '"';
}

namespace {

// The top-level domain "invalid" is reserved and never resolves. The path of this address is the
// same as Sammlung, below which the resources of the scenes lie.
const QString Adresse = QStringLiteral("https://speicher.invalid/anna/kalender/");
const QString Sammlung = QStringLiteral("/anna/kalender/");
// Two parts, the calendar and its last run. The cases below rely on this: another second part
// makes the state void, another first part makes the calendar a foreign one.
const QString Kennung = QStringLiteral("kalender-1 lauf-1");

// Only the file name goes into the expected lines, which keeps them short.
QString Datei(const QString &APfad) {
    return QFileInfo(APfad).fileName();
}

// AZeilen must end with a line break, because END:VEVENT follows it directly.
QByteArray Ereignis(const QByteArray &AUid, const QByteArray &AZeilen) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Telefon//DE\r\nBEGIN:VEVENT\r\nUID:" +
           AUid + "\r\nDTSTAMP:20260101T000000Z\r\n" + AZeilen + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The calendar here, the state of the last run and what the server holds now.
struct TSzene {
    // Lokal, Stand and Dort start in agreement in Ausgang; a case then changes one or more of
    // them, and the difference is what the plan has to settle.
    TDaten Lokal;
    TAbgleichStand Stand;
    QMap<QString, TDortRessource> Dort;
    QStringList Verweigert;

    // Gives the first series with this short text, or nullptr if there is none. The pointer leads
    // into Lokal, so a change through it is a change of the calendar here.
    TDatenClass *Serie(const QString &AKurz) {
        for (int i = 0; i < Lokal.Count(); ++i)
            if (Lokal[i]->Kurztext == AKurz)
                return Lokal[i];
        return nullptr;
    }
    // The short text must exist, since the pointer found by Serie is turned into the index to
    // delete.
    void Loeschen(const QString &AKurz) { Lokal.Delete(Lokal.FindeDatenClassNr(Serie(AKurz))); }
    // The series as the last run left them.
    std::vector<TDatenClass> Original;
    // The server's version of the pair ABuchstabe ('a' for a.ics): as the last run left it,
    // with another long text, under a new ETag.
    void DortAendern(char ABuchstabe, const QString &ALangtext, const QByteArray &AETag) {
        // Taken from Original and not from Lokal, so a change or deletion made here before does
        // not get into the server's version. Only 'a' to 'c' are valid: 'c' gives index 2.
        TDatenClass S = Original[size_t(ABuchstabe - 'a')];
        S.Langtext = ALangtext;
        // The UID stays that of the state's entry, so the resource is a new version of the same
        // event.
        Dort[Sammlung + QLatin1Char(ABuchstabe) + QStringLiteral(".ics")] = {
            AETag, ICalSerieText(S, QLatin1Char(ABuchstabe) + QStringLiteral("@test"))};
    }
};

// Three appointments, each paired with a resource a.ics, b.ics, c.ics (ETags a1, b1, c1) as
// the last run left them.
TSzene Ausgang() {
    TSzene S;
    const QString Namen[] = {QStringLiteral("Arzt"), QStringLiteral("Bank"),
                             QStringLiteral("Chor")};
    // For i = 0 this gives series 0 on 1 March 2027 at 9:00, paired with a.ics, UID a@test and
    // ETag a1; i = 2 gives series 2 on 3 March with c.ics.
    for (int i = 0; i < 3; ++i) {
        S.Lokal.Add(Serie(
            Namen[i],
            {Rec(T(2027, 3, 1 + i), T(2027, 3, 1 + i), T(2027, 3, 1 + i), KodiereZeit(9, 0))}, i));
        const QString B = QString(QLatin1Char(char('a' + i)));
        TStandEintrag E;
        E.Pfad = Sammlung + B + QStringLiteral(".ics");
        E.Uid = B + QStringLiteral("@test");
        E.ETag = (B + QStringLiteral("1")).toLatin1();
        E.Ids = {i};
        S.Stand.Eintraege.append(E);
        // The server's text is made from the series here, so both sides hold the same content at
        // the start.
        S.Dort[E.Pfad] = {E.ETag, ICalSerieText(*S.Lokal[i], E.Uid)};
        S.Original.push_back(*S.Lokal[i]);
    }
    // Must come after the loop, because the hashes are made from the finished entries and the
    // series they name. A series altered later then differs from its hash and counts as changed
    // here.
    HashesSetzen(S.Stand, S.Lokal);
    S.Stand.Adresse = Adresse;
    S.Stand.Kalender = Kennung;
    S.Stand.SyncToken = QStringLiteral("t1");
    // The calendar carries the same identity as the state; otherwise StandPruefen would not let
    // the state hold.
    S.Lokal.SetzeAbgleichkennung(Kennung);
    return S;
}

// The whole listing as the run reads it: what differs from the state by ETag, what of the
// state is gone.
TServerListe Auflisten(const TAbgleichStand &AStand, const TSzene &S) {
    // Stands in for the listing step of a run, working on the scene's map instead of requests. The
    // state passed in must be the one that is planned with afterwards.
    TServerListe L;
    QMap<QString, QByteArray> Bekannt;
    for (const TStandEintrag &E : AStand.Eintraege)
        Bekannt.insert(E.Pfad, E.ETag);
    // An unknown path yields an empty ETag from value(), so a new resource such as d.ics with d1
    // lands in Geaendert just like a.ics going from a1 to a2.
    for (auto R = S.Dort.constBegin(); R != S.Dort.constEnd(); ++R)
        if (Bekannt.value(R.key()) != R->ETag)
            L.Geaendert.insert(R.key(), *R);
    for (const TStandEintrag &E : AStand.Eintraege)
        if (!S.Dort.contains(E.Pfad))
            L.Entfernt.insert(E.Pfad);
    L.Verweigert = S.Verweigert;
    // A collection whose resources were all refused is not empty. Were it reported as such, the
    // plan would treat it as a new collection and upload everything again.
    L.LeerS = S.Dort.isEmpty() && S.Verweigert.isEmpty();
    return L;
}

const char *SchrittName(TPaarSchritt S) {
    // No default branch, so a compiler can warn when a step is added without a name here.
    switch (S) {
    case TPaarSchritt::Behalten:
        return "behalten";
    case TPaarSchritt::Uebernehmen:
        return "übernehmen";
    case TPaarSchritt::HierLoeschen:
        return "hier löschen";
    case TPaarSchritt::Zurueckholen:
        return "zurückholen";
    case TPaarSchritt::DortLoeschen:
        return "dort löschen";
    case TPaarSchritt::PaarEndet:
        return "Paar endet";
    case TPaarSchritt::EigeneRessource:
        return "eigene Ressource";
    case TPaarSchritt::Ersetzen:
        return "ersetzen";
    case TPaarSchritt::NeuHochladen:
        return "neu hochladen";
    case TPaarSchritt::Konflikt:
        return "Konflikt";
    }
    return "?";
}

// The plan in lines: the state's verdict (unless it holds), each pair's step, the changes
// here, the requests there, what was skipped, the counts, the new state's entries.
QStringList Beschreibung(TStandUrteil AUrteil, const TAbgleichPlan &P) {
    // The lines are compared as a whole list, so the order of steps and requests within the plan
    // is checked along with their content.
    QStringList L;
    if (AUrteil == TStandUrteil::Verworfen)
        L << QStringLiteral("Stand verworfen");
    else if (AUrteil == TStandUrteil::Fremd)
        L << QStringLiteral("fremder Kalender");
    else if (AUrteil == TStandUrteil::Erstlauf)
        L << QStringLiteral("erster Lauf");
    // Follows the verdict because it is a finding of the plan and not of the state check: the
    // emptied collection shows this line while its state still holds.
    if (P.NeueSammlungS)
        L << QStringLiteral("neue Sammlung");
    for (const TPlanPaar &S : P.Schritte)
        L << QStringLiteral("%1: %2").arg(Datei(S.Pfad), QString::fromUtf8(SchrittName(S.Schritt)));
    // The two texts go into one arg call, which replaces both markers at once; a percent sign with
    // a digit in the first text would otherwise be taken for a marker.
    for (const TPlanErsetzung &E : P.Ersetzen)
        L << QStringLiteral("hier ersetzt %1: %2/%3")
                 .arg(E.Id)
                 .arg(E.Serie.Kurztext, E.Serie.Langtext);
    for (const TDatenClass &S : P.Neu)
        L << QStringLiteral("hier neu %1: %2/%3").arg(S.Id).arg(S.Kurztext, S.Langtext);
    for (qint32 Id : P.Loeschen)
        L << QStringLiteral("hier gelöscht %1").arg(Id);
    // A conflict copy's name holds a hash of the server's text (with its time stamp).
    static const QRegularExpression Hash(QStringLiteral("konflikt-[0-9a-f]{12}"));
    // The twelve hex digits vary with the server's text, so they become "#" before the comparison;
    // the rest of the name, such as "-a-test.ics", is still checked.
    for (const TPlanAuftrag &A : P.Auftraege) {
        QString Name = Datei(A.Pfad);
        Name.replace(Hash, QStringLiteral("konflikt-#"));
        // The number in brackets is the series uploaded. A new resource shows no ETag, while a
        // replacement and a deletion show the one the server must still have.
        if (A.Art == TPlanAuftrag::Neu)
            L << QStringLiteral("PUT neu %1 (%2)").arg(Name).arg(A.Id);
        else if (A.Art == TPlanAuftrag::Ersetzen)
            L << QStringLiteral("PUT %1 If-Match %2 (%3)")
                     .arg(Name, QString::fromLatin1(A.ETag))
                     .arg(A.Id);
        else
            L << QStringLiteral("DELETE %1 If-Match %2").arg(Name, QString::fromLatin1(A.ETag));
    }
    for (const TPlanUebersprungen &U : P.Uebersprungen)
        L << QStringLiteral("übersprungen %1").arg(U.Name);
    // The last marker becomes ", fragen" when the plan wants a confirmation: two deletions among
    // three pairs bring it, one among three does not.
    L << QStringLiteral("%1 hoch, %2 runter, %3 Konflikte, %4 hier und %5 dort gelöscht von %6%7")
             .arg(P.Hochgeladen)
             .arg(P.Heruntergeladen)
             .arg(P.Konflikte)
             .arg(P.HierGeloescht)
             .arg(P.DortGeloescht)
             .arg(P.Paare)
             .arg(P.VieleLoeschungenS() ? QStringLiteral(", fragen") : QString());
    // Several series of one resource are joined with "+". A resource that is yet to be created has
    // no ETag, which leaves a space at the end: "a.ics=0 ". A planned replacement still shows the
    // ETag it is conditional on.
    QStringList Stand;
    for (const TStandEintrag &E : P.Stand.Eintraege) {
        QStringList Ids;
        for (qint32 Id : E.Ids)
            Ids << QString::number(Id);
        QString Name = Datei(E.Pfad);
        Name.replace(Hash, QStringLiteral("konflikt-#"));
        Stand << QStringLiteral("%1=%2 %3")
                     .arg(Name, Ids.join(QLatin1Char('+')), QString::fromLatin1(E.ETag));
    }
    L << QStringLiteral("Stand: ") + Stand.join(QStringLiteral(", "));
    return L;
}

// Checks the state (as a run does, answering a foreign calendar with "merge"), lists the
// server and plans. Each event skipped has the reader's or the server's reason.
QStringList Planen(const TSzene &S) {
    // From here on only the checked state P.Stand is used, for the listing as well as for the
    // plan. If the state was rejected, the listing must not be compared with the entries of
    // S.Stand, or unchanged resources would be missing from it.
    const TStandPruefung P = StandPruefen(S.Stand, S.Lokal.Abgleichkennung(), Adresse, Sammlung);
    TPlanVorgaben V;
    V.Sammlung = Sammlung;
    // Ids named by a rejected state stay reserved. That is why the foreign calendar, whose only
    // series has id 0, gets its downloads as 3, 4 and 5 and not as 1, 2 and 3.
    V.GesperrteIds = P.Ids;
    const TAbgleichPlan Plan = AbgleichPlanen(P.Stand, S.Lokal, Auflisten(P.Stand, S), V);
    for (const TPlanUebersprungen &U : Plan.Uebersprungen)
        EXPECT_FALSE(U.Grund.isEmpty()) << U.Pfad.toStdString();
    return Beschreibung(P.Urteil, Plan);
}

// Put before the long text of the server's version in a conflict. The space at the end belongs to
// it, so "dort" follows directly.
const QString Vermerk = QStringLiteral("[Konflikt beim Abgleich: Fassung vom Server] ");

// Aendern gets a fresh scene from Ausgang and alters it; Erwartet holds the complete output of
// Planen, so a case also fails on a line too many.
struct TFall {
    const char *Name;
    std::function<void(TSzene &)> Aendern;
    QStringList Erwartet;
};

class AbgleichPlan : public ::testing::Test {
protected:
    void SetUp() override {
        // Local times are read in this zone, so the results do not depend on the machine's
        // setting. tzset is needed for the C library to take over the changed variable.
        qputenv("TZ", "Europe/Vienna");
        tzset();
    }
};

// Every case of the decision table, without a server.
TEST_F(AbgleichPlan, TheDecisionTableCaseByCase) {
    // Expected lines as one text, "|" between them.
    const std::string Drei = "a.ics: behalten|b.ics: behalten|c.ics: behalten";
    // Many cases leave the three pairs untouched and only append to this list; a new ETag needs
    // the list written out.
    const std::string StandDrei = "a.ics=0 a1, b.ics=1 b1, c.ics=2 c1";
    const std::string KonfliktText = Vermerk.toStdString();
    // The bar is the separator, so no expected line may contain one. The texts are UTF-8, which
    // fromStdString expects.
    const auto Z = [](const std::string &A) {
        return QString::fromStdString(A).split(QLatin1Char('|'));
    };
    // Adds a series on the given day of March 2027 that the state does not know; its id must not
    // be one of the three already in use.
    const auto Neu = [](TSzene &S, const QString &AKurz, int AId, int ATag) {
        S.Lokal.Add(Serie(AKurz, {Rec(T(2027, 3, ATag), T(2027, 3, ATag), T(2027, 3, ATag))}, AId));
    };
    const std::vector<TFall> Faelle = {
        {"nothing changed", [](TSzene &) {},
         Z(Drei +
           "|0 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3|Stand: " + StandDrei)},
        {"new here", [&](TSzene &S) { Neu(S, QStringLiteral("Dienst"), 3, 4); },
         Z(Drei +
           "|PUT neu kalvora-3-20270304-kalvora.ics (3)"
           "|1 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3|Stand: " +
           StandDrei + ", kalvora-3-20270304-kalvora.ics=3 ")},
        {"new there",
         [](TSzene &S) {
             // Id 3 is the first one after 0 to 2. The count stays "von 3" because it names the
             // pairs known before this run.
             S.Dort[Sammlung + QStringLiteral("d.ics")] = {
                 "d1", Ereignis("d@test", "DTSTART;VALUE=DATE:20270304\r\nSUMMARY:Dienst\r\n")};
         },
         Z(Drei +
           "|hier neu 3: Dienst/"
           "|0 hoch, 1 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3|Stand: " +
           StandDrei + ", d.ics=3 d1")},
        {"new on both sides alike: paired",
         [&](TSzene &S) {
             // The series has to be added first, as the server's text is made from it in the next
             // statement. Equal content alone makes the pair: nothing is transferred, and the
             // state only gains d.ics with series 3.
             Neu(S, QStringLiteral("Dienst"), 3, 4);
             S.Dort[Sammlung + QStringLiteral("d.ics")] = {
                 "d1", ICalSerieText(*S.Serie(QStringLiteral("Dienst")), QStringLiteral("d@t"))};
         },
         Z(Drei + "|0 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3|Stand: " +
           StandDrei + ", d.ics=3 d1")},
        {"changed here",
         [](TSzene &S) { S.Serie(QStringLiteral("Arzt"))->Langtext = QStringLiteral("hier"); },
         Z("a.ics: ersetzen|b.ics: behalten|c.ics: behalten|PUT a.ics If-Match a1 (0)"
           "|1 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3|Stand: " +
           StandDrei)},
        {"changed there", [](TSzene &S) { S.DortAendern('a', QStringLiteral("dort"), "a2"); },
         Z("a.ics: übernehmen|b.ics: behalten|c.ics: behalten|hier ersetzt 0: Arzt/dort"
           "|0 hoch, 1 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3"
           "|Stand: a.ics=0 a2, b.ics=1 b1, c.ics=2 c1")},
        {"changed on both sides: a conflict",
         [](TSzene &S) {
             // Our version goes up with If-Match a2, the ETag just listed; with a1 the server
             // would refuse it. The server's version becomes series 3 and a resource of its own.
             // Both requests count as one conflict and not as uploads.
             S.Serie(QStringLiteral("Arzt"))->Langtext = QStringLiteral("hier");
             S.DortAendern('a', QStringLiteral("dort"), "a2");
         },
         Z("a.ics: Konflikt|b.ics: behalten|c.ics: behalten|hier neu 3: Arzt/" + KonfliktText +
           "dort|PUT neu konflikt-#-a-test.ics (3)|PUT a.ics If-Match a2 (0)"
           "|0 hoch, 0 runter, 1 Konflikte, 0 hier und 0 dort gelöscht von 3"
           "|Stand: konflikt-#-a-test.ics=3 , a.ics=0 a2, b.ics=1 b1, c.ics=2 c1")},
        {"changed on both sides alike",
         [](TSzene &S) {
             // Both sides reached the same content, so there is nothing to transfer and only the
             // ETag in the state moves from a1 to a2.
             S.Serie(QStringLiteral("Arzt"))->Langtext = QStringLiteral("gleich");
             S.DortAendern('a', QStringLiteral("gleich"), "a2");
         },
         Z(Drei + "|0 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3"
                  "|Stand: a.ics=0 a2, b.ics=1 b1, c.ics=2 c1")},
        {"deleted here", [](TSzene &S) { S.Loeschen(QStringLiteral("Arzt")); },
         Z("a.ics: dort löschen|b.ics: behalten|c.ics: behalten|DELETE a.ics If-Match a1"
           "|0 hoch, 0 runter, 0 Konflikte, 0 hier und 1 dort gelöscht von 3"
           "|Stand: b.ics=1 b1, c.ics=2 c1")},
        {"deleted there", [](TSzene &S) { S.Dort.remove(Sammlung + QStringLiteral("a.ics")); },
         Z("a.ics: hier löschen|b.ics: behalten|c.ics: behalten|hier gelöscht 0"
           "|0 hoch, 0 runter, 0 Konflikte, 1 hier und 0 dort gelöscht von 3"
           "|Stand: b.ics=1 b1, c.ics=2 c1")},
        {"deleted here, changed there: it comes back",
         [](TSzene &S) {
             // The change there outweighs the deletion here. The series comes back with the new id
             // 3 instead of its old 0, and the entry of a.ics is moved to it.
             S.DortAendern('a', QStringLiteral("dort"), "a2");
             S.Loeschen(QStringLiteral("Arzt"));
         },
         Z("a.ics: zurückholen|b.ics: behalten|c.ics: behalten|hier neu 3: Arzt/dort"
           "|0 hoch, 1 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3"
           "|Stand: a.ics=3 a2, b.ics=1 b1, c.ics=2 c1")},
        {"deleted there, changed here: it goes up anew",
         [](TSzene &S) {
             // The change here outweighs the deletion there. The path a.ics is kept, but the
             // request is one for a new resource, as there is no version left to match.
             S.Serie(QStringLiteral("Arzt"))->Langtext = QStringLiteral("hier");
             S.Dort.remove(Sammlung + QStringLiteral("a.ics"));
         },
         Z("a.ics: neu hochladen|b.ics: behalten|c.ics: behalten|PUT neu a.ics (0)"
           "|1 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3"
           "|Stand: a.ics=0 , b.ics=1 b1, c.ics=2 c1")},
        {"deleted on both sides",
         [](TSzene &S) {
             // The entry just leaves the state: no request, no change here, and none of the
             // deletion counts goes up.
             S.Loeschen(QStringLiteral("Arzt"));
             S.Dort.remove(Sammlung + QStringLiteral("a.ics"));
         },
         Z("a.ics: Paar endet|b.ics: behalten|c.ics: behalten"
           "|0 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3"
           "|Stand: b.ics=1 b1, c.ics=2 c1")},
        {"changed there into what this program cannot hold",
         [](TSzene &S) {
             // The series here is unchanged and stays. The state takes over a2 all the same, so
             // the next listing does not bring the same unreadable text again.
             S.Dort[Sammlung + QStringLiteral("a.ics")] = {
                 "a2", Ereignis("a@test", "DTSTART:20270301T090000\r\n"
                                          "RRULE:FREQ=HOURLY\r\n"
                                          "SUMMARY:Arzt stündlich\r\n")};
         },
         Z(Drei + "|übersprungen \"Arzt stündlich\""
                  "|0 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3"
                  "|Stand: a.ics=0 a2, b.ics=1 b1, c.ics=2 c1")},
        {"changed here, unreadable there: ours goes up on its own",
         [](TSzene &S) {
             // Overwriting a.ics would destroy an event that cannot be shown here, so ours gets a
             // new resource named after id 0 and the date 20270301. The entry of a.ics leaves the
             // state.
             S.Serie(QStringLiteral("Arzt"))->Langtext = QStringLiteral("hier");
             S.Dort[Sammlung + QStringLiteral("a.ics")] = {
                 "a2", Ereignis("a@test", "DTSTART:20270301T090000\r\n"
                                          "RRULE:FREQ=HOURLY\r\n"
                                          "SUMMARY:Arzt stündlich\r\n")};
         },
         Z("a.ics: eigene Ressource|b.ics: behalten|c.ics: behalten"
           "|PUT neu kalvora-0-20270301-kalvora.ics (0)|übersprungen \"Arzt stündlich\""
           "|1 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3"
           "|Stand: b.ics=1 b1, c.ics=2 c1, kalvora-0-20270301-kalvora.ics=0 ")},
        {"emptied collection: filled again, nothing deleted here",
         [](TSzene &S) { S.Dort.clear(); },
         Z("neue Sammlung|PUT neu kalvora-0-20270301-kalvora.ics (0)"
           "|PUT neu kalvora-1-20270302-kalvora.ics (1)|PUT neu kalvora-2-20270303-kalvora.ics (2)"
           "|3 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 0"
           "|Stand: kalvora-0-20270301-kalvora.ics=0 , kalvora-1-20270302-kalvora.ics=1 , "
           "kalvora-2-20270303-kalvora.ics=2 ")},
        {"mass deletion: two of three are asked about",
         [](TSzene &S) {
             // Two of three pairs would vanish, so the plan asks; the requests are listed
             // nonetheless, since the question is only put when a run carries the plan out.
             S.Loeschen(QStringLiteral("Arzt"));
             S.Loeschen(QStringLiteral("Bank"));
         },
         Z("a.ics: dort löschen|b.ics: dort löschen|c.ics: behalten|DELETE a.ics If-Match a1"
           "|DELETE b.ics If-Match b1"
           "|0 hoch, 0 runter, 0 Konflikte, 0 hier und 2 dort gelöscht von 3, fragen"
           "|Stand: c.ics=2 c1")},
        {"an id the state names is never handed out again",
         [](TSzene &S) {
             // d.ics was paired with series 3, deleted here; a conflict copy in the same run.
             TStandEintrag E;
             // The entry names series 3, which Lokal lacks, and the server still has d1, so the
             // plan deletes d.ics there. The conflict copy must then take 4: with 3 it would carry
             // the id of the series just deleted.
             E.Pfad = Sammlung + QStringLiteral("d.ics");
             E.Uid = QStringLiteral("d@test");
             E.ETag = "d1";
             E.Ids = {3};
             S.Stand.Eintraege.append(E);
             S.Dort[E.Pfad] = {"d1", Ereignis("d@test", "DTSTART;VALUE=DATE:20270304\r\n"
                                                        "SUMMARY:Dienst\r\n")};
             S.Serie(QStringLiteral("Arzt"))->Langtext = QStringLiteral("hier");
             S.DortAendern('a', QStringLiteral("dort"), "a2");
         },
         Z("a.ics: Konflikt|b.ics: behalten|c.ics: behalten|d.ics: dort löschen"
           "|hier neu 4: Arzt/" +
           KonfliktText +
           "dort|PUT neu konflikt-#-a-test.ics (4)|PUT a.ics If-Match a2 (0)"
           "|DELETE d.ics If-Match d1"
           "|0 hoch, 0 runter, 1 Konflikte, 0 hier und 1 dort gelöscht von 4"
           "|Stand: konflikt-#-a-test.ics=4 , a.ics=0 a2, b.ics=1 b1, c.ics=2 c1")},
        {"another calendar under the name: merged, nothing deleted, no id of the state reused",
         [](TSzene &S) {
             // Its one series has id 0, as Arzt has in the state, but is another event. Going by
             // the state would have read the missing Bank and Chor as deletions; instead the
             // server's three events are added and ours is uploaded.
             S.Lokal = TDaten();
             S.Lokal.Add(Serie(QStringLiteral("Eigen"), {Tag(T(2027, 5, 1))}, 0));
             S.Lokal.SetzeAbgleichkennung(QStringLiteral("kalender-2 lauf-9"));
         },
         Z("fremder Kalender|hier neu 3: Arzt/|hier neu 4: Bank/|hier neu 5: Chor/"
           "|PUT neu kalvora-0-20270501-kalvora.ics (0)"
           "|1 hoch, 3 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 0"
           "|Stand: a.ics=3 a1, b.ics=4 b1, c.ics=5 c1, kalvora-0-20270501-kalvora.ics=0 ")},
        {"a calendar without identity beside the state is another calendar",
         [](TSzene &S) {
             // Bank is missing here, yet it is not deleted on the server but fetched as series 3.
             // Arzt and Chor find their resources by content and keep ids 0 and 2.
             S.Lokal.SetzeAbgleichkennung(QString());
             S.Loeschen(QStringLiteral("Bank"));
         },
         Z("fremder Kalender|hier neu 3: Bank/"
           "|0 hoch, 1 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 0"
           "|Stand: a.ics=0 a1, b.ics=3 b1, c.ics=2 c1")},
        {"the same calendar from another run: repaired by content",
         [](TSzene &S) {
             // The calendar was written with a new run's identity, the state not (a crash).
             S.Lokal.SetzeAbgleichkennung(QStringLiteral("kalender-1 lauf-2"));
             // With the state void, the missing Bank cannot be told from an event never received,
             // so it is fetched again. The cost is a deletion undone, not an event lost.
             S.Loeschen(QStringLiteral("Bank"));
         },
         Z("Stand verworfen|hier neu 3: Bank/"
           "|0 hoch, 1 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 0"
           "|Stand: a.ics=0 a1, b.ics=3 b1, c.ics=2 c1")},
        {"one series in two entries: repaired by content",
         [](TSzene &S) {
             // The entry of b.ics now names series 0 as a.ics does. The flag is set by hand
             // because the scene builds its state directly. Comparing contents restores the pair
             // of b.ics with series 1 without any transfer.
             S.Stand.Eintraege[1].Ids = {0};
             S.Stand.WidersprichtS = true;
         },
         Z("Stand verworfen|0 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 0"
           "|Stand: a.ics=0 a1, b.ics=1 b1, c.ics=2 c1")},
        {"an entry outside the collection is never acted on",
         [](TSzene &S) {
             // One such path voids the whole state, so the deletion of Arzt leads to no request at
             // all, neither there nor for a.ics, which is fetched as series 3.
             S.Stand.Eintraege[0].Pfad = QStringLiteral("/anna/anderer/x.ics");
             S.Loeschen(QStringLiteral("Arzt"));
         },
         Z("Stand verworfen|hier neu 3: Arzt/"
           "|0 hoch, 1 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 0"
           "|Stand: a.ics=3 a1, b.ics=1 b1, c.ics=2 c1")},
        {"a state of another collection: a first run",
         [](TSzene &S) { S.Stand.Adresse = QStringLiteral("https://anderer.invalid/k/"); },
         Z("erster Lauf|0 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 0"
           "|Stand: a.ics=0 a1, b.ics=1 b1, c.ics=2 c1")},
        {"events this program cannot hold are named, a task is not",
         [](TSzene &S) {
             // The skipped events come in order of their paths: f, g, h, o. None of them enters
             // the state.
             S.Dort[Sammlung + QStringLiteral("h.ics")] = {
                 "h1", Ereignis("h@test", "DTSTART:20270601T100000\r\nRRULE:FREQ=HOURLY\r\n"
                                          "SUMMARY:Stündlich\r\n")};
             S.Dort[Sammlung + QStringLiteral("f.ics")] = {
                 "f1", Ereignis("f@test", "DTSTART:99990101T100000\r\nSUMMARY:Fern\r\n")};
             S.Dort[Sammlung + QStringLiteral("o.ics")] = {
                 "o1", Ereignis("o@test", "SUMMARY:Ohne Beginn\r\n")};
             // A task is no event, so it leaves no line in the plan, not even among those skipped.
             S.Dort[Sammlung + QStringLiteral("t.ics")] = {
                 "t1", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\nBEGIN:VTODO\r\n"
                       "UID:t@test\r\nSUMMARY:Einkaufen\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"};
             // For a resource the server refused there is no text to take a title from, so the
             // line shows the file name g.ics.
             S.Verweigert = {Sammlung + QStringLiteral("g.ics")};
         },
         Z(Drei +
           "|übersprungen \"Fern\"|übersprungen g.ics|übersprungen \"Stündlich\""
           "|übersprungen \"Ohne Beginn\""
           "|0 hoch, 0 runter, 0 Konflikte, 0 hier und 0 dort gelöscht von 3|Stand: " +
           StandDrei)},
    };
    // Each case starts from its own scene, so no case depends on the one before it.
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        TSzene S = Ausgang();
        F.Aendern(S);
        EXPECT_EQ(Planen(S), F.Erwartet);
    }
}

// Planning changes nothing here: the calendar changes only when the plan is carried out,
// and then holds what the plan says.
TEST_F(AbgleichPlan, OnlyCarryingItOutChangesTheCalendar) {
    TSzene S = Ausgang();
    // Set before the hashes are renewed, so Arzt counts as unchanged here whatever the hash
    // covers. The two changes to Chor come after and make it differ.
    S.Serie(QStringLiteral("Arzt"))->Sounddatei = QStringLiteral("wolf.wav");
    HashesSetzen(S.Stand, S.Lokal);
    S.Serie(QStringLiteral("Chor"))->Langtext = QStringLiteral("hier");
    S.Serie(QStringLiteral("Chor"))->Sounddatei = QStringLiteral("glocke.wav");
    // Together with the lines around it this gives three situations in one plan: Chor changed on
    // both sides, Bank deleted there, Arzt changed only there.
    S.DortAendern('c', QStringLiteral("dort"), "c2");
    S.Dort.remove(Sammlung + QStringLiteral("b.ics"));
    S.DortAendern('a', QStringLiteral("neu"), "a2");
    // A copy from before the planning, to compare with afterwards.
    const TDaten Vorher(S.Lokal);
    TPlanVorgaben V;
    V.Sammlung = Sammlung;
    // StandPruefen is left out, as the state and the calendar of this scene belong together.
    const TAbgleichPlan P = AbgleichPlanen(S.Stand, S.Lokal, Auflisten(S.Stand, S), V);
    EXPECT_TRUE(S.Lokal.Ident(&Vorher, false));
    ASSERT_TRUE(P.KalenderGeaendertS());
    // The plan is carried out on a copy, which leaves S.Lokal as it was planned from.
    TDaten Danach(S.Lokal);
    PlanAnwenden(P, Danach);
    QStringList L;
    // The sound file is listed too, because the server's texts here were made from series without
    // one: a replacement has to keep wolf.wav, while the conflict copy has none and its line ends
    // in a space.
    for (int i = 0; i < Danach.Count(); ++i)
        L << QStringLiteral("%1 %2/%3 %4")
                 .arg(Danach[i]->Id)
                 .arg(Danach[i]->Kurztext, Danach[i]->Langtext, Danach[i]->Sounddatei);
    // Arzt taken over with its own sound file, Bank gone, Chor ours and the server's copy.
    EXPECT_EQ(L, QStringList({QStringLiteral("0 Arzt/neu wolf.wav"),
                              QStringLiteral("2 Chor/hier glocke.wav"),
                              QStringLiteral("3 Chor/") + Vermerk + QStringLiteral("dort ")}));
    // The new state's hashes follow the calendar as carried out: with the server unchanged
    // since (the state's ETags), every pair stays as it is and nothing is left to do.
    TAbgleichStand Neu = P.Stand;
    // Has to follow PlanAnwenden, since the replaced and added series exist only in Danach. Hashes
    // of the earlier calendar would make these pairs look changed here.
    HashesSetzen(Neu, Danach);
    TSzene Z;
    Z.Lokal = Danach;
    // Resources still to be uploaded have an empty ETag in the state and no text in S.Dort. Both
    // sides then agree on the empty ETag, so Auflisten does not report them and their missing text
    // is not read.
    for (const TStandEintrag &E : Neu.Eintraege)
        Z.Dort[E.Pfad] = {E.ETag, S.Dort.value(E.Pfad).Daten};
    const TAbgleichPlan Wieder = AbgleichPlanen(Neu, Danach, Auflisten(Neu, Z), V);
    EXPECT_FALSE(Wieder.KalenderGeaendertS());
    EXPECT_TRUE(Wieder.Auftraege.isEmpty());
    // The three pairs are Arzt, Chor and the conflict copy; that of Bank has ended.
    ASSERT_EQ(Wieder.Schritte.size(), 3);
    for (const TPlanPaar &Paar : Wieder.Schritte)
        EXPECT_EQ(Paar.Schritt, TPaarSchritt::Behalten) << Paar.Pfad.toStdString();
}

// ---- whole runs against the collection in memory

class AbgleichSpeicher : public ::testing::Test {
protected:
    // A directory for each test, removed with the fixture; the calendar, its state file and the
    // backup copy are kept apart from other tests.
    QTemporaryDir Ordner;
    QString Kalender;
    // Keeps its resources, counters and protocol from one run to the next within a test, as a
    // server would.
    TSpeicherGegenstelle Dort;

    void SetUp() override {
        qputenv("TZ", "Europe/Vienna");
        tzset();
        // This is only the name; a test writes the file with SaveToFile before its first run.
        Kalender = Ordner.filePath(QStringLiteral("Kalender.kvk"));
    }
    // Rueckfrage stays unset, so a run that would have to ask about many deletions ends as
    // aborted. A test that wants an answer sets it on its copy.
    TAbgleichZugang Zugang() const {
        TAbgleichZugang Z;
        Z.Adresse = Adresse;
        return Z;
    }
    // Works on D in place and on the files beside Kalender, with Dort taking the place of the
    // network connection.
    TAbgleichErgebnis Lauf(TDaten &D) { return AbgleichenMit(Dort, D, Kalender, Zugang()); }
    static QByteArray Inhalt(const QString &ADatei) {
        QFile F(ADatei);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    // Sorted, so the comparison depends neither on the ids given out nor on the order in the
    // calendar. A series without a long text ends in the slash, as in "Arzt/".
    static QStringList Kurztexte(const TDaten &D) {
        QStringList L;
        for (int i = 0; i < D.Count(); ++i)
            L << D[i]->Kurztext + QLatin1Char('/') + D[i]->Langtext;
        L.sort();
        return L;
    }
    // The pairs of the state file (its token moves on past a run's own uploads).
    QStringList StandPaare() const {
        TAbgleichStand S;
        QString Fehler;
        EXPECT_TRUE(StandLesen(AbgleichStandDatei(Kalender), S, Fehler)) << Fehler.toStdString();
        QStringList L;
        for (const TStandEintrag &E : S.Eintraege) {
            QStringList Ids;
            for (qint32 Id : E.Ids)
                Ids << QString::number(Id);
            // The hash is part of the line, in hex as it is binary; a state rewritten with other
            // hashes is thus noticed even if paths, ids and ETags agree.
            L << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(E.Pfad, E.Uid, QString::fromLatin1(E.ETag), Ids.join(QLatin1Char('+')),
                          QString::fromLatin1(E.Hash.toHex()));
        }
        return L;
    }
    // A run that must find nothing to do: nothing written there, the calendar file and the
    // pairs as they were.
    void NichtsZuTun(TDaten &D) {
        // File, pairs and calendar are recorded before the run and compared after it, so the
        // helper may be called only after a first successful run.
        const QByteArray Datei = Inhalt(Kalender);
        const QStringList Paare = StandPaare();
        const TDaten Vorher(D);
        // Emptied so that Schreibende sees the requests of this run alone and not the uploads
        // before it.
        Dort.Protokoll.clear();
        const TAbgleichErgebnis E = Lauf(D);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
        EXPECT_EQ(E.Zusammenfassung(), QStringLiteral("Abgleich beendet: 0 hochgeladen, 0 "
                                                      "heruntergeladen, 0 Konflikte."));
        EXPECT_EQ(Dort.Schreibende(), QStringList());
        EXPECT_EQ(Inhalt(Kalender), Datei);
        EXPECT_EQ(StandPaare(), Paare);
        // Two empty lists would be equal as well, so the comparison above counts only if there are
        // pairs.
        EXPECT_FALSE(Paare.isEmpty());
        EXPECT_TRUE(D.Ident(&Vorher, false));
    }
};

// Two runs in a row (by the sync token and by the whole listing): the first exchanges what
// is new, the second does nothing; then a change, a deletion and a new event on each side.
TEST_F(AbgleichSpeicher, TwoRunsInARowTheSecondDoesNothing) {
    for (const bool Token : {true, false}) {
        SCOPED_TRACE(Token ? "sync token" : "whole listing");
        // Both files must go before the second pass: its collection starts anew with ETags and
        // tokens counted from the beginning, which a state left by the first pass would misread.
        QFile::remove(Kalender);
        QFile::remove(AbgleichStandDatei(Kalender));
        Dort = TSpeicherGegenstelle();
        // Has to follow the assignment above, which sets the flag back to true. With false,
        // SammlungLesen names no token and the run needs the whole listing.
        Dort.AenderungenS = Token;
        // Written directly, as by another client, so it appears in the change log but not in the
        // protocol.
        Dort.Schreiben(Sammlung + QStringLiteral("telefon.ics"),
                       Ereignis("telefon@test", "DTSTART:20270310T140000\r\n"
                                                "DTEND:20270310T150000\r\nSUMMARY:Zahnarzt\r\n"));
        TDaten D;
        D.Add(Serie(QStringLiteral("Arzt"), {Rec(T(2027, 3, 1), T(2027, 3, 1), T(2027, 3, 1))}, 0));
        D.Add(Serie(QStringLiteral("Bank"), {Rec(T(2027, 3, 2), T(2027, 3, 2), T(2027, 3, 2))}, 1));
        D.Add(Serie(QStringLiteral("Chor"), {Rec(T(2027, 3, 3), T(2027, 3, 3), T(2027, 3, 3))}, 2));
        ASSERT_TRUE(D.SaveToFile(Kalender));
        TAbgleichErgebnis E = Lauf(D);
        ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
        // Arzt, Bank and Chor go up and Zahnarzt comes down, which makes four resources there and
        // four series here.
        EXPECT_EQ(E.Zusammenfassung(), QStringLiteral("Abgleich beendet: 3 hochgeladen, 1 "
                                                      "heruntergeladen, 0 Konflikte."));
        EXPECT_EQ(Dort.Ressourcen.size(), 4);
        EXPECT_EQ(Kurztexte(D),
                  QStringList({QStringLiteral("Arzt/"), QStringLiteral("Bank/"),
                               QStringLiteral("Chor/"), QStringLiteral("Zahnarzt/")}));
        NichtsZuTun(D);

        // Each side: one changed, one deleted, one new.
        for (int i = 0; i < D.Count(); ++i)
            if (D[i]->Kurztext == QLatin1String("Arzt"))
                D[i]->Langtext = QStringLiteral("hier");
        // Counts down, so a deletion does not shift the indices still to be visited.
        for (int i = D.Count() - 1; i >= 0; --i)
            if (D[i]->Kurztext == QLatin1String("Bank"))
                D.Delete(i);
        // The id 7 leaves a gap after those in use; ids need not be consecutive.
        D.Add(Serie(QStringLiteral("Dienst"), {Tag(T(2027, 3, 4))}, 7));
        QString Chor, Zahnarzt;
        // The run chose the name of Chor's resource itself, so the paths are found by their texts.
        // They are kept as strings because the map changes afterwards.
        for (auto R = Dort.Ressourcen.constBegin(); R != Dort.Ressourcen.constEnd(); ++R) {
            if (R->Text.contains("SUMMARY:Chor"))
                Chor = R.key();
            if (R->Text.contains("SUMMARY:Zahnarzt"))
                Zahnarzt = R.key();
        }
        ASSERT_FALSE(Chor.isEmpty());
        // The uploaded text is altered and not written anew, so the UID and all other lines stay
        // as the run left them.
        QByteArray Text = Dort.Ressourcen[Chor].Text;
        Text.replace("SUMMARY:Chor", "SUMMARY:Chor\r\nDESCRIPTION:dort");
        Dort.Schreiben(Chor, Text);
        Dort.Loeschen(Zahnarzt);
        Dort.Schreiben(Sammlung + QStringLiteral("neu.ics"),
                       Ereignis("neu@test", "DTSTART;VALUE=DATE:20270305\r\nSUMMARY:Essen\r\n"));
        E = Lauf(D);
        ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
        // Up go Arzt and Dienst, down come Chor and Essen; Zahnarzt is deleted here and Bank
        // there. Two deletions among four pairs pass without a question, which would have ended
        // this run.
        EXPECT_EQ(E.Zusammenfassung(),
                  QStringLiteral("Abgleich beendet: 2 hochgeladen, 2 heruntergeladen, 0 "
                                 "Konflikte, 1 hier gelöscht, 1 auf dem Server gelöscht."));
        EXPECT_EQ(Kurztexte(D),
                  QStringList({QStringLiteral("Arzt/hier"), QStringLiteral("Chor/dort"),
                               QStringLiteral("Dienst/"), QStringLiteral("Essen/")}));
        // Four resources less Bank and Zahnarzt, plus Dienst and neu.ics.
        EXPECT_EQ(Dort.Ressourcen.size(), 4);
        // Read back from the file to show that the run has saved what it left in memory.
        TDaten Geladen;
        ASSERT_TRUE(Geladen.LoadFromFile(Kalender, false, 0));
        EXPECT_TRUE(Geladen.Ident(&D, false));
        NichtsZuTun(D);
    }
}

// The server changes between the listing and the requests (another client): a replacement
// meets a change there (a conflict: both versions kept), a deletion meets a change there (it
// comes back), a replacement meets a deletion there (it goes up anew); the next run has
// nothing to do. A change there the program cannot read stops the run, nothing changed.
TEST_F(AbgleichSpeicher, AChangeThereDuringTheTransferIsDecidedAgain) {
    TDaten D;
    for (int i = 0; i < 4; ++i)
        D.Add(Serie(
            QStringLiteral("Termin %1").arg(i + 1),
            {Rec(T(2027, 3, 1 + i), T(2027, 3, 1 + i), T(2027, 3, 1 + i), KodiereZeit(9, 0))}, i));
    ASSERT_TRUE(D.SaveToFile(Kalender));
    ASSERT_TRUE(Lauf(D).Ok);
    // The line break after the title makes the match exact, so "Termin 1" would not find "Termin
    // 10". Without a match the result is an empty path.
    const auto Pfad = [this](const QByteArray &AKurz) {
        for (auto R = Dort.Ressourcen.constBegin(); R != Dort.Ressourcen.constEnd(); ++R)
            if (R->Text.contains(QByteArray("SUMMARY:" + AKurz + "\r\n")))
                return R.key();
        return QString();
    };
    // Fetched while all four resources exist with the texts of the first run; the hook needs the
    // paths later.
    const QString P1 = Pfad("Termin 1"), P2 = Pfad("Termin 2"), P3 = Pfad("Termin 3");
    ASSERT_FALSE(P1.isEmpty());
    // Termin 1 and 3 changed here, Termin 2 deleted here.
    for (int i = D.Count() - 1; i >= 0; --i) {
        // Termin 4 is left alone on both sides and has to come through this run unchanged.
        if (D[i]->Kurztext == QLatin1String("Termin 2"))
            D.Delete(i);
        else if (D[i]->Kurztext != QLatin1String("Termin 4"))
            D[i]->Langtext = QStringLiteral("hier");
    }
    // Lets the hook act once, before the first writing request, when the listing has been read and
    // nothing is written yet. Without it each repeated request would meet another change and its
    // ETag would be outdated again.
    bool GeaendertS = false;
    Dort.Vorher = [&](const QString &AArt, const QString &) {
        if (GeaendertS || (AArt != QLatin1String("PUT") && AArt != QLatin1String("DELETE")))
            return;
        GeaendertS = true;
        for (const QString &P : {P1, P2}) {
            QByteArray Text = Dort.Ressourcen[P].Text;
            // Moves the start from 9:00 to 16:00, so the time marks the server's version and the
            // long text "hier" marks ours.
            Text.replace("T090000", "T160000");
            Dort.Schreiben(P, Text);
        }
        Dort.Loeschen(P3);
    };
    TAbgleichErgebnis E = Lauf(D);
    // Taken out so that the following run goes without it.
    Dort.Vorher = {};
    ASSERT_TRUE(GeaendertS);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    // Termin 3 goes up anew, Termin 2 comes back down and Termin 1 is the conflict. Requests
    // refused on the way are not counted.
    EXPECT_EQ(E.Zusammenfassung(), QStringLiteral("Abgleich beendet: 1 hochgeladen, 1 "
                                                  "heruntergeladen, 1 Konflikt."));
    QStringList Hier;
    for (int i = 0; i < D.Count(); ++i)
        Hier << QStringLiteral("%1 %2 %3")
                    .arg(D[i]->Kurztext, D[i]->Langtext)
                    .arg(ZeitText(D[i]->DatumListe.first().VonZeit));
    // The conflict copy and the returned series get new ids, so their position in the calendar is
    // not part of the expectation.
    Hier.sort();
    EXPECT_EQ(
        Hier,
        QStringList({QStringLiteral("Termin 1 ") + Vermerk + QStringLiteral(" 16:00"),
                     QStringLiteral("Termin 1 hier 09:00"), QStringLiteral("Termin 2  16:00"),
                     QStringLiteral("Termin 3 hier 09:00"), QStringLiteral("Termin 4  09:00")}));
    // The four paths of the start plus the conflict copy of Termin 1.
    EXPECT_EQ(Dort.Ressourcen.size(), 5);
    EXPECT_TRUE(Dort.Ressourcen.contains(P3));
    // Our version keeps the original path, while the server's version from 16:00 lives on in the
    // copy.
    EXPECT_TRUE(Dort.Ressourcen[P1].Text.contains("DESCRIPTION:hier"));
    NichtsZuTun(D);

    // Changed there into what this program cannot read while ours goes up: the run stops.
    for (int i = 0; i < D.Count(); ++i)
        if (D[i]->Kurztext == QLatin1String("Termin 4"))
            D[i]->Langtext = QStringLiteral("hier");
    const QString P4 = Pfad("Termin 4");
    // Anfrage calls this before the PUT's condition is checked, so the request fails with 412. The
    // test for HOURLY keeps a repeated request from writing the text once more under yet another
    // ETag.
    Dort.Vorher = [&](const QString &AArt, const QString &APfad) {
        if (AArt == QLatin1String("PUT") && APfad == P4 &&
            !Dort.Ressourcen[P4].Text.contains("HOURLY"))
            Dort.Schreiben(P4, Ereignis("x@test", "DTSTART:20270304T090000\r\n"
                                                  "RRULE:FREQ=HOURLY\r\nSUMMARY:Termin 4\r\n"));
    };
    // Recorded after the change to Termin 4, which the failed run must keep in memory; the file
    // still has the state before that change.
    const TDaten Vorher(D);
    const QByteArray Datei = Inhalt(Kalender);
    E = Lauf(D);
    EXPECT_FALSE(E.Ok);
    EXPECT_EQ(E.Fehler, QStringLiteral("Der Termin \"Termin 4\" wurde während des Abgleichs auf "
                                       "dem Server so geändert, dass er hier nicht gelesen "
                                       "werden kann; es wurde nichts geändert."));
    EXPECT_TRUE(D.Ident(&Vorher, false));
    EXPECT_EQ(Inhalt(Kalender), Datei);
}

// Many deletions are asked about; without an answer nothing is written anywhere. With yes the
// backup copy is made before the calendar file is written.
TEST_F(AbgleichSpeicher, MassDeletionIsAskedAboutFirst) {
    TDaten D;
    for (int i = 0; i < 8; ++i)
        D.Add(Serie(QStringLiteral("T%1").arg(i), {Tag(T(2027, 4, 1 + i))}, i));
    ASSERT_TRUE(D.SaveToFile(Kalender));
    ASSERT_TRUE(Lauf(D).Ok);
    // keys() returns a list of its own, so the map may change during the loop. Only T0 remains,
    // which leaves seven of eight pairs deleted there.
    for (auto R = Dort.Ressourcen.keys(); const QString &P : R)
        if (!Dort.Ressourcen[P].Text.contains("SUMMARY:T0\r\n"))
            Dort.Loeschen(P);
    const QByteArray Datei = Inhalt(Kalender);
    // Removes the eight uploads of the first run, so that any writing request found below comes
    // from the aborted one.
    Dort.Protokoll.clear();
    TAbgleichErgebnis E = Lauf(D);
    EXPECT_FALSE(E.Ok);
    // Tells a run stopped for want of an answer from one that failed.
    EXPECT_TRUE(E.AbgebrochenS);
    EXPECT_EQ(Dort.Schreibende(), QStringList());
    EXPECT_EQ(Inhalt(Kalender), Datei);
    EXPECT_EQ(D.Count(), 8);
    // The aborted run left calendar and state as they were, so this run finds the same seven
    // deletions and gets as far as the question.
    TAbgleichZugang Z = Zugang();
    QStringList Fragen;
    Z.Rueckfrage = [&Fragen](TAbgleichFrage, const QString &AFrage) {
        Fragen << AFrage;
        return true;
    };
    E = AbgleichenMit(Dort, D, Kalender, Z);
    ASSERT_TRUE(E.Ok) << E.Fehler.toStdString();
    // One question for the whole run, with the number of deletions, the pairs they are measured
    // against and the side they affect.
    EXPECT_EQ(Fragen, QStringList{QStringLiteral(
                          "Der Abgleich würde 7 Termine von 8 löschen: 7 in diesem Kalender (auf "
                          "dem Server gelöscht). Sollen sie gelöscht werden?")});
    EXPECT_EQ(D.Count(), 1);
    // The aborted run did not touch the file, so Datei is still what it held before the deletions,
    // and that is what the backup has to contain.
    EXPECT_EQ(Inhalt(SicherungsName(Kalender)), Datei);
}

} // namespace
