#include "common/Bausteine.h"
#include "data/TGemerktClass.h"

#include <gtest/gtest.h>

namespace {

TDatenClass Drei() {
    return Serie(QStringLiteral("A"), {Tag(10), Tag(20), Tag(30)});
}

TEST(TDatenClass, NewObjectsAreEmptyAndCleared) {
    TDatenClass S;
    EXPECT_EQ(S.AnzeigenTyp, atEinmalig);
    EXPECT_EQ(S.TagTyp, ttTermin);
    EXPECT_EQ(S.EndeDatum, 0);
    EXPECT_EQ(S.Count(), 0);
    TTagClass Tc;
    EXPECT_EQ(Tc.DatumNr, -1);
    EXPECT_EQ(Tc.DatenClass, nullptr);
    TGemerktClass G;
    EXPECT_EQ(G.DatumNr, -1);
    EXPECT_EQ(G.Datums, nullptr);
    EXPECT_TRUE(G.KopierenS);
    EXPECT_EQ(sizeof(TDatumClass), 16u);
}

TEST(TDatenClass, DeleteIgnoresIndicesOutOfRange) {
    struct Fall {
        int Von, Bis;
        QList<int> Erwartet;
    } Faelle[] = {
        {5, 5, {10, 20, 30}}, // Delete(5) on three records
        {2, 1, {10, 20, 30}}, // reversed range
        {1, 9, {10}},         // range beyond the end
        {-3, 0, {20, 30}},    // range before the start
        {0, 2, {}},
    };
    for (const Fall &F : Faelle) {
        TDatenClass S = Drei();
        if (F.Von == F.Bis)
            S.Delete(F.Von);
        else
            S.Delete(F.Von, F.Bis);
        EXPECT_EQ(Tage(S), F.Erwartet) << F.Von << ".." << F.Bis;
    }
}

TEST(TDatenClass, InsertAtIndex) {
    TDatenClass S = Drei();
    S.InsertDatumListe({Tag(40)}, S.Count());
    EXPECT_EQ(Tage(S), (QList<int>{10, 20, 30, 40}));
    S.InsertDatumListe({Tag(1), Tag(2)}, 0);
    EXPECT_EQ(Tage(S), (QList<int>{1, 2, 10, 20, 30, 40}));
    S.InsertDatumListe({Tag(15)}, 3);
    EXPECT_EQ(Tage(S), (QList<int>{1, 2, 10, 15, 20, 30, 40}));
}

TEST(TDatenClass, DateOrderedInsert) {
    // Dated like the first record: in front of it; like the second: behind it.
    TDatenClass S = Serie(QStringLiteral("A"), {Tag(10), Tag(20), Tag(30)});
    TDatumClass Erst = Rec(10, 10, 10, KodiereZeit(8, 0));
    S.InsertDatumClass(Erst);
    EXPECT_EQ(S.FindeIdentDatumClassNr(Erst), 0);
    TDatumClass Zweit = Rec(20, 20, 20, KodiereZeit(8, 0));
    S.InsertDatumClass(Zweit);
    EXPECT_EQ(S.FindeIdentDatumClassNr(Zweit), 3);
    // A block keeps its order and goes behind all earlier records.
    S.InsertDatumListe({Tag(25), Tag(26)});
    EXPECT_EQ(Tage(S), (QList<int>{10, 10, 20, 20, 25, 26, 30}));
    TDatenClass Leer;
    Leer.InsertDatumClass(Tag(5));
    EXPECT_EQ(Tage(Leer), QList<int>{5});
}

TEST(TDatenClass, SortTakesLaterOfEqualRecordsFirst) {
    TDatenClass S = Serie(QStringLiteral("A"), {Tag(30), Rec(10, 10, 10, KodiereZeit(1, 0)),
                                                Tag(20), Rec(10, 10, 10, KodiereZeit(2, 0))});
    S.Sort();
    EXPECT_EQ(Tage(S), (QList<int>{10, 10, 20, 30}));
    EXPECT_EQ(S[0].VonZeit, KodiereZeit(2, 0));
    EXPECT_EQ(S[1].VonZeit, KodiereZeit(1, 0));
}

TEST(TDatenClass, SortWithCrossingSpansFollowsTheSelection) {
    // (Datum 12, Von 5) and (Datum 11, Von 11) are not comparable: neither has both values
    // not later. The selection starts with index 1 as candidate and scans from index 0.
    TDatenClass S = Serie(QStringLiteral("A"), {Rec(12, 5, 12), Rec(11, 11, 11), Rec(13, 13, 13)});
    S.Sort();
    // Round 1: candidate (11,11); (12,5) is not <= it; (13,13) not; taken (11,11).
    // Round 2: records (12,5),(13,13): candidate index 1 (13,13); (12,5) <= it: taken.
    EXPECT_EQ(Tage(S), (QList<int>{11, 12, 13}));

    TDatenClass U = Serie(QStringLiteral("B"), {Rec(11, 11, 11), Rec(12, 5, 12), Rec(10, 10, 10)});
    U.Sort();
    // Round 1: candidate (12,5); (11,11) no; (12,5) itself; (10,10): 10<=12 but 10>5: no.
    EXPECT_EQ(Tage(U), (QList<int>{12, 10, 11}));
}

TEST(TDatenClass, IdentityOfRecordsAndInfos) {
    TDatumClass A = Rec(10, 10, 10, KodiereZeit(9, 0));
    TDatumClass B = A;
    EXPECT_TRUE(TDatenClass::IdentDatumClassMitDatumClass(A, B));
    B.VonZeit = KodiereZeit(9, 5);
    EXPECT_FALSE(TDatenClass::IdentDatumClassMitDatumClass(A, B));

    TDatenClass X = Serie(QStringLiteral("Zahnarzt"), {Tag(10)}, 1);
    TDatenClass Y = X;
    Y.Id = 7;
    Y.EndeDatum = 100;
    Y.CounterS = true;
    Y.CounterStart = 4;
    Y.Sounddatei = QStringLiteral("wolf.wav");
    Y.SounddateiS = true;
    Y.IdDatei = 3;
    EXPECT_TRUE(X.IdentInfos(&Y, true));
    EXPECT_FALSE(X.IdentInfos(&Y, false));
    EXPECT_FALSE(Y.IdentInfos(&X, true)) << "the receiving series must belong to the calendar";
    Y = X;
    Y.Langtext = QStringLiteral("x");
    EXPECT_FALSE(X.IdentInfos(&Y, true));
    EXPECT_FALSE(X.IdentInfos(nullptr, true));

    Y = X;
    EXPECT_TRUE(X.Ident(&Y, false));
    Y.DatumListe[0].AktivTyp = avDeaktiv;
    EXPECT_FALSE(X.Ident(&Y, false));
}

TEST(TDatenClass, IdentOfOneOccurrence) {
    TDatenClass S = Serie(QStringLiteral("A"), {Tag(10), Tag(20)});
    TDatenClass Einzeln = Serie(QStringLiteral("A"), {Tag(20)});
    EXPECT_TRUE(Einzeln.Ident(TTagClass(1, &S), false));
    EXPECT_FALSE(Einzeln.Ident(TTagClass(0, &S), false));
    EXPECT_FALSE(Einzeln.Ident(TTagClass(), false));
}

TEST(TDatenClass, DatumCrash) {
    const TDatumClass Maerz3bis5 = Rec(T(2024, 3, 3), T(2024, 3, 3), T(2024, 3, 5));
    EXPECT_TRUE(Serie(QStringLiteral("A"), {Tag(T(2024, 3, 5))}).DatumCrash(Maerz3bis5));
    EXPECT_FALSE(Serie(QStringLiteral("A"), {Tag(T(2024, 3, 2)), Tag(T(2024, 3, 6))})
                     .DatumCrash(Maerz3bis5));
    // Unsorted lists are searched as well.
    EXPECT_TRUE(Serie(QStringLiteral("A"), {Tag(T(2024, 3, 9)), Tag(T(2024, 3, 4))})
                    .DatumCrash(Maerz3bis5));
    // A time part does not matter: whole days are compared.
    EXPECT_TRUE(Serie(QStringLiteral("A"), {Tag(T(2024, 3, 5) + 0.75)}).DatumCrash(Maerz3bis5));
    TDatenClass Andere = Serie(QStringLiteral("B"), {Tag(1), Maerz3bis5});
    EXPECT_TRUE(Serie(QStringLiteral("A"), {Tag(T(2024, 3, 4))}).DatumCrash(Andere));
}

TEST(TDatenClass, ClearDoppelteRemovesOneRecordPerRecordOfTheOther) {
    TDatenClass S = Serie(QStringLiteral("A"), {Tag(1), Tag(2), Tag(2), Tag(3)});
    S.ClearDoppelte(Serie(QStringLiteral("B"), {Tag(2), Tag(3), Tag(4)}));
    EXPECT_EQ(Tage(S), (QList<int>{1, 2}));
}

TEST(TDatenClass, ClearDoppelteAgainstALongListFindsTheSameRecords) {
    // A short series against a long one, sorted (searched day by day) and the same records
    // out of order (looked up record by record): the same records go. Day 5 holds a record
    // twice in both, day 7 once in the long list and three times in the short one, day 9 at
    // another time only.
    QList<TDatumClass> Lang;
    for (int d = 1; d <= 200; ++d) {
        Lang.append(Tag(d));
        Lang.append(Rec(d, d, d, KodiereZeit(8, 0)));
    }
    Lang.insert(9, Tag(5));
    TDatenClass Kurz = Serie(QStringLiteral("A"), {});
    for (const TDatumClass &R : {Tag(5), Rec(5, 5, 5, KodiereZeit(9, 0)), Tag(5), Tag(7), Tag(7),
                                 Tag(7), Rec(9, 9, 9, KodiereZeit(10, 0)), Tag(300)})
        Kurz.DatumListe.append(R);
    TDatenClass Sortiert = Serie(QStringLiteral("B"), {});
    Sortiert.DatumListe.append(Lang);
    ASSERT_TRUE(Sortiert.Sortiert());
    TDatenClass Ungeordnet = Serie(QStringLiteral("B"), {});
    for (qsizetype i = Lang.size() - 1; i >= 0; --i)
        Ungeordnet.DatumListe.append(Lang[i]);
    ASSERT_FALSE(Ungeordnet.Sortiert());
    TDatenClass A = Kurz, B = Kurz;
    A.ClearDoppelte(Sortiert);
    B.ClearDoppelte(Ungeordnet);
    EXPECT_EQ(Tage(A), (QList<int>{5, 7, 7, 9, 300}));
    EXPECT_TRUE(A.IdentDatumListe(&B));
    EXPECT_EQ(A.DatumListe[0].VonZeit.Minute(), 9 * 60);
}

TEST(TDatenClass, EndeDatumValidMinMax) {
    TDatenClass S = Serie(QStringLiteral("A"), {Tag(10), Tag(20), Tag(30)});
    S.EndeDatum = 25;
    EXPECT_TRUE(S.EndeDatumValid());
    EXPECT_EQ(S.MinDatum(), 10);
    EXPECT_EQ(S.MaxDatum(), 20);
    S.EndeDatum = 9;
    EXPECT_FALSE(S.EndeDatumValid());
    EXPECT_EQ(S.MaxDatum(), 0);
    // A span that starts by the end date counts even when its day lies after it.
    TDatenClass Spanne = Serie(QStringLiteral("B"), {Rec(11, 9, 11)});
    Spanne.EndeDatum = 9;
    EXPECT_TRUE(Spanne.EndeDatumValid());
    EXPECT_EQ(TDatenClass().MinDatum(), 0);
    EXPECT_EQ(TDatenClass().MaxDatum(), 0);
}

TEST(TDatenClass, FindeDatumVonBisNrOnAFiveDaySpan) {
    TDatenClass S;
    for (int i = 0; i < 10; ++i)
        S.Add(Tag(i));
    for (int d = 100; d <= 104; ++d)
        S.Add(Rec(d, 100, 104));
    const TDatumVonBisNr N = S.FindeDatumVonBisNr(TTagClass(12, &S));
    EXPECT_EQ(N.VonNr, 10);
    EXPECT_EQ(N.BisNr, 14);
}

TEST(TDatenClass, CopiesShareTheirRecordsUntilChanged) {
    TDatenClass S;
    for (int i = 0; i < 1000; ++i)
        S.Add(Tag(i));
    TDatenClass Kopie(S);
    EXPECT_EQ(Kopie.DatumListe.constData(), S.DatumListe.constData());
    EXPECT_TRUE(Kopie.IdentDatumListe(&S));
    S.Delete(0);
    EXPECT_EQ(Kopie.Count(), 1000);
    EXPECT_FALSE(Kopie.IdentDatumListe(&S));
}

} // namespace
