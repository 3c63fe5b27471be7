#include "common/Bausteine.h"
#include "data/TDatenStand.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A small edited calendar with a loaded file, with texts shared between series (as a load
// shares repeated texts).
TDaten Kalender() {
    TDaten D;
    const QString Kurs = QStringLiteral("Kurs");
    D.Add(Serie(Kurs, {Tag(10), Tag(17), Tag(24)}, 3));
    D.Add(Serie(Kurs, {Rec(12, 12, 14, KodiereZeit(9, 30))}, 1));
    D.Add(Serie(QStringLiteral("Neujahr"), {Tag(1)}, 1, 1));
    D.Add(Serie(QStringLiteral("Zweiter"), {Tag(5)}, 3));
    D[1]->Langtext = QStringLiteral("Unterlagen mitnehmen");
    D[1]->Sounddatei = QStringLiteral("klang.wav");
    D[1]->SounddateiS = true;
    return D;
}

TEST(TDatenStand, TellsEveryChangeAsTheCollectionsComparisonDoes) {
    struct TFall {
        const char *Name;
        std::function<void(TDaten &)> Aendern;
        bool GleichS;
    };
    const TFall Faelle[] = {
        {"nothing", [](TDaten &) {}, true},
        {"short text", [](TDaten &D) { D[0]->Kurztext = QStringLiteral("Kurs!"); }, false},
        {"short text, equal but not shared",
         [](TDaten &D) { D[0]->Kurztext = QString::fromLatin1("Ku") + QLatin1String("rs"); }, true},
        {"long text", [](TDaten &D) { D[1]->Langtext.clear(); }, false},
        {"null long text made empty",
         [](TDaten &D) { D[0]->Langtext = QString::fromLatin1("", 0); }, true},
        {"long text set where it was empty",
         [](TDaten &D) { D[0]->Langtext = QStringLiteral("x"); }, false},
        {"sound file", [](TDaten &D) { D[1]->Sounddatei = QStringLiteral("b.wav"); }, false},
        {"sound switch", [](TDaten &D) { D[1]->SounddateiS = false; }, false},
        {"counter", [](TDaten &D) { D[0]->CounterS = true; }, false},
        {"counter start", [](TDaten &D) { D[0]->CounterStart = 1990; }, false},
        {"end date", [](TDaten &D) { D[0]->EndeDatum = 100; }, false},
        {"interval", [](TDaten &D) { D[0]->AnzeigenTyp = at1Woche; }, false},
        {"kind of day", [](TDaten &D) { D[0]->TagTyp = ttUrlaub; }, false},
        {"id", [](TDaten &D) { D[1]->Id = 7; }, false},
        {"a record's time", [](TDaten &D) { D[1]->DatumListe[0].VonZeit = KodiereZeit(9, 35); },
         false},
        {"a record deactivated", [](TDaten &D) { D[0]->DatumListe[2].AktivTyp = avDeaktiv; },
         false},
        {"a record changed and changed back",
         [](TDaten &D) {
             D[0]->DatumListe[1].Datum = 18;
             D[0]->DatumListe[1].Datum = 17;
         },
         true},
        {"a record removed", [](TDaten &D) { D[0]->Delete(2); }, false},
        {"a record added", [](TDaten &D) { D[3]->Add(Tag(6)); }, false},
        {"a series added", [](TDaten &D) { D.Add(Serie(QStringLiteral("Neu"), {Tag(2)}, 9)); },
         false},
        {"a loaded file's series added",
         [](TDaten &D) { D.Add(Serie(QStringLiteral("Ostern"), {Tag(2)}, 9, 2)); }, true},
        {"a loaded file's series removed", [](TDaten &D) { D.Delete(2); }, true},
        {"a series removed", [](TDaten &D) { D.Delete(3); }, false},
        {"the series in another order",
         [](TDaten &D) {
             TDaten Neu;
             for (int i : {1, 2, 0, 3})
                 Neu.Add(*D[i]);
             D = Neu;
         },
         true},
        {"two series of one id swapped",
         [](TDaten &D) {
             TDaten Neu;
             for (int i : {3, 1, 2, 0})
                 Neu.Add(*D[i]);
             D = Neu;
         },
         false},
        {"a series made a loaded file's", [](TDaten &D) { D[3]->IdDatei = 1; }, false},
    };
    for (const TFall &F : Faelle) {
        TDaten D = Kalender();
        const TDaten Kopie(D);
        const TDatenStand Stand(D);
        EXPECT_EQ(Stand.Count(), 3);
        F.Aendern(D);
        EXPECT_EQ(D.Ident(&Kopie, false), F.GleichS) << F.Name;
        EXPECT_EQ(Stand.Gleich(D), F.GleichS) << F.Name;
    }
}

TEST(TDatenStand, KeepsTheStateWhileTheCollectionChangesItsLists) {
    // The kept lists are shared: a change of the collection's list copies it first, so the
    // state keeps the old records even when the collection changes a list in place.
    TDaten D = Kalender();
    const TDatenStand Stand(D);
    TDatenClass &S = *D[0];
    S.DatumListe[0].LoeschenS = true;
    EXPECT_FALSE(Stand.Gleich(D));
    S.DatumListe[0].LoeschenS = false;
    EXPECT_TRUE(Stand.Gleich(D));
    D.Clear();
    EXPECT_FALSE(Stand.Gleich(D));
    EXPECT_TRUE(TDatenStand(D).Gleich(D));
    EXPECT_TRUE(TDatenStand().Gleich(D)) << "nothing kept: an empty calendar";
}

} // namespace
