/*
 * Checks the in-memory collection of series and the registry of loaded files that fills it. A
 * series is known by its Id together with IdDatei, where 0 marks the edited calendar and a higher
 * number a loaded file; comparing, numbering and purging regard the edited calendar alone.
 * Importing merges series into that calendar or adds them under a fresh Id, whereas loading
 * through TGeladenClass keeps them apart under the file's number. The registry gets a pointer to
 * the TDaten and loads straight into it.
 */
#include "common/Bausteine.h"
#include "common/SkriptMeldungen.h"
#include "data/TGeladenClass.h"
#include "data/Uhr.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TDaten, AddCopiesAndDeleteIgnoresBadIndex) {
    TDaten D;
    TDatenClass S = Serie(QStringLiteral("A"), {Tag(1)});
    D.Add(S);
    S.Kurztext = QStringLiteral("geändert");
    EXPECT_EQ(D[0]->Kurztext, QStringLiteral("A"));
    D.Delete(5);
    D.Delete(-1);
    EXPECT_EQ(D.Count(), 1);
    // Adding a collection to itself must append only the series present at the start, one here,
    // and not chase its own growing end.
    D.Add(&D);
    EXPECT_EQ(D.Count(), 2);
    D.Add(static_cast<const TDaten *>(nullptr));
    EXPECT_EQ(D.Count(), 2);
    D.Delete(0);
    EXPECT_EQ(D.Count(), 1);
}

TEST(TDaten, NewIdAndFinde) {
    TDaten D;
    EXPECT_EQ(D.NewId(), 0);
    D.Add(Serie(QStringLiteral("a"), {Tag(1)}, 0));
    D.Add(Serie(QStringLiteral("b"), {Tag(1)}, 1));
    D.Add(Serie(QStringLiteral("c"), {Tag(1)}, 3));
    D.Add(Serie(QStringLiteral("Feiertag"), {Tag(1)}, 2, 1));
    // The edited calendar holds 0, 1 and 3, so the lowest gap is 2, although the holiday series of
    // file 1 uses that number.
    EXPECT_EQ(D.NewId(), 2) << "ids of loaded files do not count";
    // The search goes by Id and IdDatei alone: this key has neither text nor records and still
    // finds index 3.
    TDatenClass Such = Serie(QString(), {}, 2, 1);
    EXPECT_EQ(D.FindeDatenClassNr(&Such), 3);
    Such.IdDatei = 0;
    EXPECT_EQ(D.FindeDatenClassNr(&Such), -1);
    EXPECT_TRUE(D.FindeKurztext(QStringLiteral("FEIERTAG")));
    EXPECT_FALSE(D.FindeKurztext(QStringLiteral("Feier")));
}

TEST(TDaten, IdentComparesOnlyTheEditedCalendar) {
    TDaten D;
    D.Add(Serie(QStringLiteral("a"), {Tag(1), Tag(2)}, 0));
    D.Add(Serie(QStringLiteral("b"), {Tag(5)}, 1));
    TDaten Schnappschuss(D);
    EXPECT_TRUE(D.Ident(&Schnappschuss, false));
    // Order of the series does not matter, pairing is by id.
    TDaten Umgekehrt;
    Umgekehrt.Add(*D[1]);
    Umgekehrt.Add(*D[0]);
    EXPECT_TRUE(D.Ident(&Umgekehrt, false));
    // A loaded holiday file does not count.
    Schnappschuss.Add(Serie(QStringLiteral("Neujahr"), {Tag(1)}, 0, 1));
    EXPECT_TRUE(D.Ident(&Schnappschuss, false));
    // A deactivated record does.
    D[0]->DatumListe[1].AktivTyp = avDeaktiv;
    // The change went into D only. The snapshot had shared the record list until then and keeps
    // its active record, hence the difference.
    EXPECT_FALSE(D.Ident(&Schnappschuss, false));
    EXPECT_FALSE(D.Ident(nullptr, false));
    TDaten Weniger;
    Weniger.Add(*D[0]);
    EXPECT_FALSE(D.Ident(&Weniger, false));
}

TEST(TDaten, IdentPairsSeriesOfOneIdInCollectionOrder) {
    // Series may share an Id: the k-th series of an Id pairs with the k-th of that Id.
    TDaten D;
    D.Add(Serie(QStringLiteral("x"), {Tag(1)}, 3));
    D.Add(Serie(QStringLiteral("a"), {Tag(2)}, 1));
    D.Add(Serie(QStringLiteral("y"), {Tag(3)}, 3));
    const auto Aus = [&D](std::initializer_list<int> ANr) {
        TDaten E;
        for (int Nr : ANr)
            E.Add(*D[Nr]);
        return E;
    };
    // The order is now a, x, y. Within Id 3, x still precedes y, so the pairs match; in the next
    // case y comes first and is compared with x.
    const TDaten Gemischt = Aus({1, 0, 2});
    EXPECT_TRUE(D.Ident(&Gemischt, false));
    const TDaten Vertauscht = Aus({2, 1, 0});
    EXPECT_FALSE(D.Ident(&Vertauscht, false));
    TDaten AndereId = Aus({0, 1, 2});
    // Counts, texts and records stay equal, but the second series of Id 3 in D no longer has a
    // partner.
    AndereId[2]->Id = 4;
    EXPECT_FALSE(D.Ident(&AndereId, false));
}

TEST(TDaten, SnapshotSharesRecords) {
    TDaten D;
    TDatenClass S;
    for (int i = 0; i < 5000; ++i)
        S.Add(Tag(i));
    D.Add(S);
    TDaten Schnappschuss(D);
    // constData is used on both sides because a non-const access could detach the list and make
    // the pointers differ by itself.
    EXPECT_EQ(Schnappschuss[0]->DatumListe.constData(), D[0]->DatumListe.constData());
}

TEST(TDaten, ImportSeries) {
    TDaten D;
    TDatenClass Vorhanden = Serie(QStringLiteral("Kurs"), {Tag(10), Tag(17)}, 4);
    D.Add(Vorhanden);

    // Same records: nothing happens.
    TDatenClass Gleich = Vorhanden;
    // Foreign numbers show that the match rests on texts and records, not on Id or IdDatei.
    Gleich.Id = 99;
    Gleich.IdDatei = 1;
    D.Import(Gleich);
    ASSERT_EQ(D.Count(), 1);

    // New free days join the existing series in date order.
    TDatenClass Frei = Serie(QStringLiteral("Kurs"), {Tag(10), Tag(24), Tag(3)}, 99, 1);
    D.Import(Frei);
    ASSERT_EQ(D.Count(), 1);
    // Day 10 was already there and is skipped; 24 and 3 are new and are sorted in.
    EXPECT_EQ(Tage(*D[0]), (QList<int>{3, 10, 17, 24}));

    // A record on a day the series occupies: the whole import becomes a new series.
    TDatenClass Kollision =
        Serie(QStringLiteral("Kurs"), {Rec(17, 17, 17, KodiereZeit(8, 0)), Tag(40)}, 99, 1);
    // The record at 8:00 differs from the one stored for day 17 but claims the same day. Day 40
    // would be free, yet it goes along into the new series, so an import is not split.
    D.Import(Kollision);
    ASSERT_EQ(D.Count(), 2);
    EXPECT_EQ(Tage(*D[1]), (QList<int>{17, 40}));
    // The imported 99 is dropped for the lowest free Id. Only 4 is taken, so this is 0, and the
    // next new series gets 1.
    EXPECT_EQ(D[1]->Id, 0);
    EXPECT_EQ(D[1]->IdDatei, 0);

    // Different texts: a new series.
    D.Import(Serie(QStringLiteral("Anderes"), {Tag(1)}, 0, 1));
    EXPECT_EQ(D.Count(), 3);
    EXPECT_EQ(D[2]->Id, 1);
}

TEST(TDaten, ImportOccurrence) {
    TDatenClass Quelle = Serie(QStringLiteral("Reise"),
                               {Rec(20, 20, 22), Rec(21, 20, 22), Rec(22, 20, 22), Tag(30)}, 5, 2);
    TDaten D;
    // Index 1 is the middle day of the span 20 to 22; naming one day brings in all three records.
    D.Import(TTagClass(1, &Quelle));
    ASSERT_EQ(D.Count(), 1);
    EXPECT_EQ(Tage(*D[0]), (QList<int>{20, 21, 22}));
    EXPECT_EQ(D[0]->IdDatei, 0);
    D.Import(TTagClass(2, &Quelle));
    EXPECT_EQ(D.Count(), 1) << "the same span again changes nothing";
    D.Import(TTagClass(3, &Quelle));
    ASSERT_EQ(D.Count(), 1);
    EXPECT_EQ(Tage(*D[0]), (QList<int>{20, 21, 22, 30}));
}

TEST(TDaten, ImportFileTwiceChangesNothingTheSecondTime) {
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("import.kvi"));
    TDaten Quelle;
    Quelle.Add(Serie(QStringLiteral("Kurs"), {Tag(T(2024, 1, 8)), Tag(T(2024, 1, 15))}, 3));
    ASSERT_TRUE(Quelle.SaveToFile(Datei));
    TDaten D;
    ASSERT_TRUE(D.Import(Datei));
    const TDaten Nach1(D);
    ASSERT_TRUE(D.Import(Datei));
    EXPECT_TRUE(D.Ident(&Nach1, false));
    EXPECT_EQ(D.Count(), 1);
}

TEST(TDaten, Loeschfunktion) {
    // Fixes the clock at noon on 5 March 2024, so the outcome does not depend on the day the test
    // runs.
    SetzeUhr(T(2024, 3, 5) + 0.5);
    TDaten D;
    TDatenClass S = Serie(QStringLiteral("a"), {});
    S.Add(Rec(T(2024, 3, 3), T(2024, 3, 3), T(2024, 3, 4), 0, avAktiv, false, true));
    S.Add(Rec(T(2024, 3, 4), T(2024, 3, 3), T(2024, 3, 4), 0, avAktiv, false, true));
    S.Add(Rec(T(2024, 3, 5), T(2024, 3, 5), T(2024, 3, 5), 0, avAktiv, false, true));
    S.Add(Rec(T(2024, 3, 1), T(2024, 3, 1), T(2024, 3, 1), 0, avAktiv, false, false));
    D.Add(S);
    TDatenClass Geladen = S;
    Geladen.IdDatei = 2;
    D.Add(Geladen);
    // Days 3 and 4 have passed and carry the deletion flag. Day 5 is the current day and stays,
    // day 1 lacks the flag, and the loaded copy is not counted.
    EXPECT_EQ(D.CountLoeschfunktion(), 2);
    D.DeleteLoeschfunktion();
    EXPECT_EQ(Tage(*D[0]), (QList<int>{int(T(2024, 3, 5)), int(T(2024, 3, 1))}));
    EXPECT_EQ(D[1]->Count(), 4) << "loaded files are never purged";
    EXPECT_EQ(D.CountLoeschfunktion(), 0);
    // The set time would otherwise carry over into later tests of the same process.
    ZuruecksetzenUhr();
}

TEST(TDaten, DeleteIdDateiAndLeere) {
    TDaten D;
    D.Add(Serie(QStringLiteral("a"), {Tag(1)}, 0, 0));
    D.Add(Serie(QStringLiteral("b"), {Tag(1)}, 0, 2));
    D.Add(Serie(QStringLiteral("c"), {}, 1, 0));
    D.Add(Serie(QStringLiteral("d"), {Tag(1)}, 1, 2));
    D.DeleteIdDatei(-2);
    EXPECT_EQ(D.Count(), 4);
    D.DeleteIdDatei(2);
    ASSERT_EQ(D.Count(), 2);
    D.DeleteLeere();
    ASSERT_EQ(D.Count(), 1);
    EXPECT_EQ(D[0]->Kurztext, QStringLiteral("a"));
}

TEST(TGeladenClass, Registry) {
    TDaten D;
    TGeladenClass G(&D, QStringLiteral("/x/erste.kvf"));
    EXPECT_EQ(G.Count(), 1);
    G.Add(QStringLiteral("/x/dritte.kvk"), 3);
    // Numbers 1 and 3 are in use, so the gap 2 is handed out before 4.
    EXPECT_EQ(G.NewIdDatei(), 2);
    EXPECT_EQ(G.Exists(QStringLiteral("/X/ERSTE.KVF")), 1);
    EXPECT_EQ(G.Exists(QStringLiteral("/x/keine.kvk")), -1);
    G.Delete(-1);
    G.DeleteNr(-1);
    G.DeleteNr(7);
    EXPECT_EQ(G.Count(), 2);
    // Delete takes the file number, DeleteNr the position. This removes "erste.kvf" and frees
    // number 1; "dritte.kvk" moves to position 0.
    G.Delete(1);
    EXPECT_EQ(G.NewIdDatei(), 1);
    G.DeleteNr(0);
    EXPECT_EQ(G.Count(), 0);
    EXPECT_EQ(TGeladenClass(&D).Count(), 0);
}

TEST(TGeladenClass, LoadingTwiceKeepsOneCopy) {
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("Feiertage.kvf"));
    TDaten Feiertage;
    TDatenClass Neujahr = Serie(QStringLiteral("Neujahr"), {Tag(T(2024, 1, 1))}, 0);
    // Has to be set before Add, which stores a copy.
    Neujahr.TagTyp = ttFeiertag;
    Feiertage.Add(Neujahr);
    ASSERT_TRUE(Feiertage.SaveToFile(Datei));

    TDaten D;
    D.Add(Serie(QStringLiteral("Eigener"), {Tag(5)}, 0));
    TGeladenClass G(&D);
    ASSERT_TRUE(G.LadeFilename(Datei));
    // The second load replaces the series of the first under the same number; otherwise D would
    // hold three series instead of two.
    ASSERT_TRUE(G.LadeFilename(Datei));
    EXPECT_EQ(G.Count(), 1);
    ASSERT_EQ(D.Count(), 2);
    EXPECT_EQ(D[1]->IdDatei, 1);
    EXPECT_EQ(D[1]->Kurztext, QStringLiteral("Neujahr"));

    // A missing file stays registered and adds nothing.
    ASSERT_TRUE(G.LadeFilename(Ordner.filePath(QStringLiteral("fehlt.kvk"))));
    EXPECT_EQ(G.Count(), 2);
    EXPECT_EQ(D.Count(), 2);
}

} // namespace
