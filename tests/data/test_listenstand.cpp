// A series keeps what it knows of its date list (sorted, first and last shown day); after
// any change of the list, through the series or straight through DatumListe, its answers
// must be those of looking at every record again.

#include "common/Bausteine.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace {

// The answers by their definition, from every record.
bool SortiertScan(const TDatenClass &S) {
    // Equal days in a row count as sorted, and so do an empty list and a single record, for which
    // the loop does not run.
    for (int i = 1; i < S.Count(); ++i)
        if (S[i].Datum < S[i - 1].Datum)
            return false;
    return true;
}

// Takes the first record in list order, which in an unsorted list need not be the earliest; 0 for
// an empty list.
TDateTime MinScan(const TDatenClass &S) {
    return S.Count() == 0 ? 0 : TDateTime(S[0].Datum);
}

TDateTime MaxScan(const TDatenClass &S) {
    if (S.Count() == 0 || S.EndeDatum < S[0].Datum)
        return 0;
    for (int i = S.Count() - 1; i >= 0; --i)
        if (S[i].Datum <= S.EndeDatum)
            return S[i].Datum;
    // Reached when a NaN takes part in the comparisons: otherwise an end not before record 0 makes
    // the loop return there at the latest.
    return 0;
}

// A weekly series of ANr records from 1.1.2024 (long enough for the series to keep its
// facts), ending on AEnde.
TDatenClass Woechentlich(int ANr, TDateTime AEnde) {
    TDatenClass S = Serie(QStringLiteral("Woche"), {});
    for (int i = 0; i < ANr; ++i)
        S.Add(Tag(T(2024, 1, 1) + 7 * i));
    S.EndeDatum = AEnde;
    return S;
}

void Pruefe(const TDatenClass &S, const std::string &AWas) {
    // Asked twice: the second answer comes from what the series kept.
    for (int Mal = 0; Mal < 2; ++Mal) {
        EXPECT_EQ(S.Sortiert(), SortiertScan(S)) << AWas;
        EXPECT_EQ(S.MinDatum(), MinScan(S)) << AWas;
        EXPECT_EQ(S.MaxDatum(), MaxScan(S)) << AWas;
    }
}

// One change with the name it gets in failure messages. Tun is run twice in a row on lists of 3,
// 17 and 200 records, so it must also work on a short list and on what its first run left.
struct TAenderung {
    const char *Name;
    std::function<void(TDatenClass &)> Tun;
};

const TDateTime Mitte = T(2024, 6, 30);

// Covers calls on the series, writes into DatumListe by index, pointer, iterator or whole-list
// assignment, and moves of EndeDatum, which can change the last shown day without touching the
// list. A further way of changing a series needs a row here to be checked.
const TAenderung Aenderungen[] = {
    {"Add in order", [](TDatenClass &S) { S.Add(Tag(T(2030, 1, 1))); }},
    {"Add out of order", [](TDatenClass &S) { S.Add(Tag(T(2020, 1, 1))); }},
    {"AddDatumListe",
     [](TDatenClass &S) {
         S.AddDatumListe({Tag(T(2019, 1, 1)), Tag(T(2031, 1, 1))});
     }},
    {"Assign list",
     [](TDatenClass &S) {
         S.Assign(TDatumListe{Tag(Mitte), Tag(Mitte - 1)});
     }},
    {"Assign series",
     [](TDatenClass &S) {
         TDatenClass A = Woechentlich(40, T(2024, 3, 1));
         S.Assign(A);
     }},
    {"Clear", [](TDatenClass &S) { S.Clear(); }},
    {"ClearDatumListe", [](TDatenClass &S) { S.ClearDatumListe(); }},
    {"Delete first", [](TDatenClass &S) { S.Delete(0); }},
    {"Delete last", [](TDatenClass &S) { S.Delete(S.Count() - 1); }},
    {"Delete range", [](TDatenClass &S) { S.Delete(5, 30); }},
    {"Delete to the end", [](TDatenClass &S) { S.Delete(2, 999); }},
    {"InsertDatumListe at index",
     [](TDatenClass &S) { S.InsertDatumListe({Tag(T(2040, 1, 1))}, 3); }},
    {"InsertDatumListe by date",
     [](TDatenClass &S) {
         S.InsertDatumListe({Tag(Mitte), Tag(Mitte + 1)});
     }},
    {"InsertDatumClass", [](TDatenClass &S) { S.InsertDatumClass(Tag(T(2024, 12, 31))); }},
    {"Sort after an unsorted add",
     [](TDatenClass &S) {
         S.Add(Tag(T(2020, 1, 1)));
         (void)S.Sortiert();
         // The answer that the list is unsorted was asked for just before and may have been kept;
         // it must not outlive the sorting.
         S.Sort();
     }},
    {"ClearDoppelte",
     [](TDatenClass &S) {
         TDatenClass A = Woechentlich(30, KalMaxDatum);
         S.ClearDoppelte(A);
     }},
    {"EndeDatum earlier", [](TDatenClass &S) { S.EndeDatum = T(2024, 2, 1); }},
    {"EndeDatum before the first day", [](TDatenClass &S) { S.EndeDatum = T(2000, 1, 1); }},
    {"EndeDatum later", [](TDatenClass &S) { S.EndeDatum = KalMaxDatum; }},
    {"a Datum moved in place",
     [](TDatenClass &S) { S.DatumListe[S.DatumListe.size() / 2].Datum = T(2030, 1, 1); }},
    {"a Datum moved through data()",
     [](TDatenClass &S) { S.DatumListe.data()[0].Datum = T(2099, 1, 1); }},
    {"last Datum moved behind EndeDatum",
     [](TDatenClass &S) { S.DatumListe.last().Datum = T(2099, 1, 1); }},
    {"first Datum moved through a range for",
     [](TDatenClass &S) {
         for (TDatumClass &R : S.DatumListe) {
             R.Datum = T(2023, 1, 1);
             break;
         }
     }},
    {"DatumListe.append", [](TDatenClass &S) { S.DatumListe.append(Tag(T(2020, 5, 5))); }},
    {"DatumListe.prepend", [](TDatenClass &S) { S.DatumListe.prepend(Tag(T(2025, 5, 5))); }},
    {"DatumListe.removeAt", [](TDatenClass &S) { S.DatumListe.removeAt(S.Count() - 1); }},
    {"DatumListe.removeIf",
     [](TDatenClass &S) {
         // Of 200 records the 26 up to 24.6.2024 stay; the shorter weekly lists end before Mitte
         // and lose none.
         S.DatumListe.removeIf([](const TDatumClass &R) { return R.Datum > Mitte; });
     }},
    {"DatumListe.resize", [](TDatenClass &S) { S.DatumListe.resize(S.Count() + 2); }},
    {"DatumListe.clear", [](TDatenClass &S) { S.DatumListe.clear(); }},
    {"DatumListe assigned",
     [](TDatenClass &S) { S.DatumListe = Woechentlich(50, KalMaxDatum).DatumListe; }},
    {"DatumListe swapped",
     [](TDatenClass &S) {
         TDatumListe L = Woechentlich(20, KalMaxDatum).DatumListe;
         // Puts an early day behind three later ones, so the list S receives is unsorted.
         L[3].Datum = T(2000, 1, 1);
         S.DatumListe.swap(L);
     }},
    {"DatumListe reversed",
     [](TDatenClass &S) { std::reverse(S.DatumListe.begin(), S.DatumListe.end()); }},
    {"series copied over it",
     [](TDatenClass &S) {
         // A is asked for its last shown day before the copy, so that it can have facts to hand
         // over: with the end on 1.5.2024 that day is 29.4.2024.
         TDatenClass A = Woechentlich(60, T(2024, 5, 1));
         (void)A.MaxDatum();
         S = A;
     }},
    {"series moved over it",
     [](TDatenClass &S) {
         TDatenClass A = Woechentlich(25, T(2024, 4, 1));
         (void)A.MaxDatum();
         // Changed after A was asked, so anything A kept then may be out of date at the moment it
         // is moved into S.
         A.DatumListe[1].Datum = T(2024, 1, 2);
         S = std::move(A);
     }},
};

TEST(ListenStand, EveryChangeGivesTheAnswersOfAFreshScan) {
    for (int Anzahl : {3, 17, 200}) {
        // With 200 records the earlier end makes 12.8.2024 the last shown day; the series of 3 and
        // 17 records stop before it anyway.
        for (TDateTime Ende : {KalMaxDatum, T(2024, 8, 15)}) {
            for (const TAenderung &A : Aenderungen) {
                TDatenClass S = Woechentlich(Anzahl, Ende);
                const std::string Was = std::string(A.Name) + " on " + std::to_string(Anzahl) +
                                        " records, end " + DatumText(Ende).toStdString();
                // Gives the series the chance to keep its answers before the change. Without this
                // there would be nothing stale for the change to leave behind.
                Pruefe(S, Was + " (before)");
                A.Tun(S);
                Pruefe(S, Was);
                // And once more, from the state the first change left.
                A.Tun(S);
                Pruefe(S, Was + " (twice)");
            }
        }
    }
}

TEST(ListenStand, CopiesAnswerForTheirOwnList) {
    TDatenClass S = Woechentlich(100, T(2024, 9, 1));
    Pruefe(S, "original");
    TDatenClass Kopie(S);
    EXPECT_EQ(Kopie.DatumListe.constData(), S.DatumListe.constData()) << "still shared";
    Pruefe(Kopie, "copy");
    // This write has to separate the shared lists. In the copy 1.1.2000 becomes the last shown
    // day, as the records behind it are all after 1.3.2024; the original still answers 26.8.2024.
    Kopie.DatumListe[50].Datum = T(2000, 1, 1);
    Kopie.EndeDatum = T(2024, 3, 1);
    Pruefe(Kopie, "changed copy");
    Pruefe(S, "original after the copy changed");
    EXPECT_TRUE(S.Sortiert());
    EXPECT_FALSE(Kopie.Sortiert());
}

TEST(ListenStand, ANanEndDateShowsNothing) {
    TDatenClass S = Woechentlich(100, KalMaxDatum);
    EXPECT_EQ(S.MaxDatum(), S.DatumListe.last().Datum);
    // NaN compares false with every date, so the end is neither before the first record nor on or
    // after any record, and the result is 0.
    S.EndeDatum = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(S.MaxDatum(), 0.0);
    EXPECT_EQ(MaxScan(S), 0.0);
}

TEST(ListenStand, UnsortedListsFindTheirLastShownDayFromTheEnd) {
    // Out of order, the last shown day is the last record (from the end) not after the end
    // date, not the latest such day.
    TDatenClass S = Woechentlich(40, T(2024, 6, 1));
    S.DatumListe.append(Tag(T(2024, 2, 1)));
    // Seen from the end, 1.9. is after the end date and 1.2. is not, so 1.2.2024 is the answer,
    // although the weekly records reach 27.5.2024 within the end date.
    S.DatumListe.append(Tag(T(2024, 9, 1)));
    EXPECT_FALSE(S.Sortiert());
    EXPECT_EQ(S.MaxDatum(), T(2024, 2, 1));
    EXPECT_EQ(S.MinDatum(), T(2024, 1, 1));
}

} // namespace
