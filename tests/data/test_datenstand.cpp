/*
 * Checks a kept state of a calendar against the collection's own comparison, TDaten::Ident. The
 * tests build a calendar, take a TDatenStand from it, change the calendar and ask Gleich whether
 * it still holds what was kept. The first runs a table of changes with known answers, the second
 * random ones on edge values, the third looks at lists shared between state and calendar. State
 * and copy have to be taken before the change, since both stand for the saved calendar. Series
 * with a nonzero IdDatei belong to a loaded file and stay out of the comparison.
 */
#include "common/Bausteine.h"
#include "data/TDatenStand.h"

#include <QRandomGenerator>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A small edited calendar with a loaded file, with texts shared between series (as a load
// shares repeated texts).
TDaten Kalender() {
    // The cases of the first test reach series by position: 0 and 3 share Id 3, 1 alone has a long
    // text and a sound file, 2 is the loaded file's. A series inserted in between would shift the
    // later ones.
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
             // Writing through the list may part it from the one the state shares, so equality has
             // to come from the records' values (17 again), not from both holding the same list.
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
             // The Ids now run 1, 1, 3, 3 instead of 3, 1, 1, 3. The order between different Ids
             // does not count, and of the two series with Id 3 the first is still the first.
             TDaten Neu;
             for (int i : {1, 2, 0, 3})
                 Neu.Add(*D[i]);
             D = Neu;
         },
         true},
        {"two series of one id swapped",
         [](TDaten &D) {
             // Series 3 now stands before series 0, both with Id 3. Within one Id the order is
             // part of the calendar, so this is a change although no series was touched.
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
        // Four series less the one with IdDatei 1.
        EXPECT_EQ(Stand.Count(), 3);
        F.Aendern(D);
        // Ident has to confirm the table's answer before the state is held to it; if only this
        // line fails, the table or Ident is wrong and not the state.
        EXPECT_EQ(D.Ident(&Kopie, false), F.GleichS) << F.Name;
        EXPECT_EQ(Stand.Gleich(D), F.GleichS) << F.Name;
    }
}

// A calendar with every kind of value the state keeps: empty, one-record and long lists, end
// dates that are whole days and others (fractions, beyond 32 bits, NaN, infinity, -0), Ids
// and counter starts at the ends of their range and out of order, many different texts.
TDaten Randwerte(QRandomGenerator &Z) {
    TDaten D;
    const TDateTime Enden[] = {KalMaxDatum,
                               0.0,
                               -0.0,
                               -1.0,
                               36526.5,
                               1e12,
                               -3e9,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               2147483647.0,
                               -2147483648.0};
    // Given by place to the first 14 series. Place 11 is also a loaded file's (11 % 11 == 0), so
    // two of the three fives stay in the edited calendar as a pair with equal Ids.
    const qint32 Ids[] = {0,
                          1,
                          -1,
                          63,
                          64,
                          -64,
                          -65,
                          8191,
                          8192,
                          std::numeric_limits<qint32>::max(),
                          std::numeric_limits<qint32>::min(),
                          5,
                          5,
                          5};
    for (int i = 0; i < 400; ++i) {
        TDatenClass S;
        S.Id = i < int(std::size(Ids)) ? Ids[i] : int(Z.bounded(-1000, 1000));
        S.IdDatei = i % 11 == 0 ? 2 : 0;
        // A NaN end date never equals itself: such series belong to a loaded file here.
        if (std::isnan(Enden[size_t(i) % std::size(Enden)]))
            S.IdDatei = 2;
        S.AnzeigenTyp = TAnzeigenTyp(Z.bounded(AnzeigenTypAnzahl));
        S.TagTyp = TTagTyp(Z.bounded(TagTypAnzahl));
        S.CounterS = Z.bounded(2) == 1;
        // i stays below 400, so adding it to the minimum cannot overflow: i = 7 gives -2147483641.
        S.CounterStart =
            i % 7 == 0 ? std::numeric_limits<qint32>::min() + i : int(Z.bounded(-3000, 3000));
        S.EndeDatum = Enden[size_t(i) % std::size(Enden)];
        // 400 series draw from 300 texts, so some texts must repeat, each time built as a string
        // of its own and not shared.
        S.Kurztext = QStringLiteral("Text %1").arg(Z.bounded(300));
        if (i % 3 == 0)
            S.Langtext = QStringLiteral("Lang %1").arg(i);
        if (i % 5 == 0)
            S.Sounddatei = QStringLiteral("klang%1.wav").arg(i);
        S.SounddateiS = Z.bounded(2) == 1;
        // A quarter of the series have no record, a quarter have one, the rest 2 to 39 (the upper
        // bound is excluded).
        const int N = i % 4 == 0 ? 0 : i % 4 == 1 ? 1 : int(Z.bounded(2, 40));
        for (int k = 0; k < N; ++k)
            S.Add(Rec(40000 + int(Z.bounded(5000)), 40000, 45000,
                      KodiereZeit(int(Z.bounded(24)), 0), TAktivTyp(Z.bounded(2)),
                      Z.bounded(2) == 1, Z.bounded(2) == 1));
        D.Add(S);
    }
    return D;
}

TEST(TDatenStand, AgreesWithTheCollectionsComparisonOnEveryKindOfValue) {
    // Random single changes of a calendar of edge values, each checked against
    // TDaten::Ident with a copy of the calendar, then undone (back to what was saved: no
    // change any more).
    QRandomGenerator Z(20261215);
    TDaten D = Randwerte(Z);
    const TDaten Kopie(D);
    const TDatenStand Stand(D);
    // Multiples of 11 from 0 to 396 are 37 series; the NaN end date, at place 8 of 11, falls on 8,
    // 19 and so on to 393, which are 36 others. That leaves 327.
    EXPECT_EQ(Stand.Count(), 400 - 37 - 36);
    ASSERT_TRUE(D.Ident(&Kopie, false));
    EXPECT_TRUE(Stand.Gleich(D));
    // Hands back Ident's answer, so that the caller can count real changes and insist that undoing
    // leaves none.
    const auto Pruefen = [&](const char *AName, int ANr) {
        const bool Soll = D.Ident(&Kopie, false);
        EXPECT_EQ(Stand.Gleich(D), Soll) << AName << " at series " << ANr;
        return Soll;
    };
    // Keeps the test from passing on rounds that change nothing that counts: 327 of 400 series are
    // the edited calendar's, so about four rounds in five should differ.
    int Verschieden = 0;
    for (int Runde = 0; Runde < 3000; ++Runde) {
        const int Nr = int(Z.bounded(D.Count()));
        TDatenClass &S = *D[Nr];
        const TDatenClass Vorher(S);
        const int Art = int(Z.bounded(13));
        switch (Art) {
        case 0:
            S.Id += Z.bounded(2) ? 1 : -1;
            break;
        case 1:
            S.AnzeigenTyp = TAnzeigenTyp((S.AnzeigenTyp + 1) % AnzeigenTypAnzahl);
            break;
        case 2:
            S.TagTyp = TTagTyp((S.TagTyp + 1) % TagTypAnzahl);
            break;
        case 3:
            S.CounterS = !S.CounterS;
            break;
        case 4:
            // Flipping one of the bits 0 to 30 gives another value every time and cannot overflow.
            S.CounterStart ^= 1 << Z.bounded(31);
            break;
        case 5:
            // The smallest step a double can make, which a rounding comparison would miss.
            // Infinity steps down to the largest finite number, and NaN stays NaN.
            S.EndeDatum = std::nextafter(S.EndeDatum, 1e300);
            break;
        case 6:
            S.Kurztext += QLatin1Char('x');
            break;
        case 7:
            S.Langtext = S.Langtext.isEmpty() ? QStringLiteral("neu") : QString();
            break;
        case 8:
            S.Sounddatei = S.Sounddatei + QLatin1Char('y');
            break;
        case 9:
            S.SounddateiS = !S.SounddateiS;
            break;
        case 10:
            if (S.Count() > 0)
                S.DatumListe[int(Z.bounded(S.Count()))].BisDatum += 1;
            else
                S.Add(Tag(40000));
            break;
        case 11:
            S.Count() > 0 ? S.Delete(S.Count() - 1) : S.Add(Tag(40001));
            break;
        case 12:
            // Counts as a change for whichever series is drawn: one leaves the edited calendar or
            // one joins it.
            S.IdDatei = S.IdDatei == 0 ? 3 : 0;
            break;
        }
        Verschieden += !Pruefen("changed", Nr);
        // IdDatei is put back on a line of its own, so undoing case 12 does not rest on Assign.
        S.Assign(Vorher);
        S.IdDatei = Vorher.IdDatei;
        EXPECT_TRUE(Pruefen("changed back", Nr));
    }
    // Most changes are ones of the edited calendar (the others change a loaded file's series).
    EXPECT_GT(Verschieden, 2000);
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
    // The state still holds three series while the calendar has none, so the number of series has
    // to count too.
    D.Clear();
    EXPECT_FALSE(Stand.Gleich(D));
    EXPECT_TRUE(TDatenStand(D).Gleich(D));
    EXPECT_TRUE(TDatenStand().Gleich(D)) << "nothing kept: an empty calendar";
}

} // namespace
