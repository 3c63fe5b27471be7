// The regular runs of a series' records are read into a rule (TDatumMuster) wherever they lie:
// one period repeated by a step of days, or one record moved on by whole months, with a few
// records that differ kept beside the rule. Everything that reads them must see the records
// the file holds, the file must be written back byte for byte, and what a start does (views,
// the unsaved-changes record, saving) must not make them records.

#include "GrosserKalender.h"
#include "common/Bausteine.h"
#include "data/Eintragsbefehle.h"
#include "data/KalenderDatei.h"
#include "data/TDatenStand.h"
#include "data/TagesZeilen.h"
#include "data/Uhr.h"
#include "data/Wiederholung.h"
#include "ical/ICalText.h"
#include "search/Eintragssuche.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// ANr records, one every AAbstand days from AStart; each spans ASpanne days and has one
// record for every day of its span.
TDatenClass Regelmaessig(const char *AKurz, TDateTime AStart, int AAbstand, int ANr, int ASpanne,
                         TDateTime AEnde, TDateTime AZeit = KodiereZeit(9, 30)) {
    TDatenClass S = Serie(QString::fromLatin1(AKurz), {});
    for (int i = 0; i < ANr; ++i) {
        const TDateTime Von = AStart + double(i) * AAbstand;
        for (int d = 0; d < ASpanne; ++d)
            S.Add(Rec(Von + d, Von, Von + ASpanne - 1, AZeit));
    }
    S.EndeDatum = AEnde;
    return S;
}

QByteArray Lesen(const QString &APfad) {
    QFile F(APfad);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A series of the interval expanded from its first record up to 31.12.2100, as the editor
// makes it.
TDatenClass Erzeugt(const char *AKurz, TAnzeigenTyp AIntervall, TDateTime AStart,
                    bool AGanzerTagS = true) {
    TDatenClass S = Serie(QString::fromLatin1(AKurz), {});
    S.AnzeigenTyp = AIntervall;
    TDatumClass R = Rec(AStart, AStart, AStart, AGanzerTagS ? 0 : KodiereZeit(17, 15));
    R.GanzerTagS = AGanzerTagS;
    S.Add(R);
    SerieErzeugen(S);
    return S;
}

struct TForm {
    const char *Name;
    std::function<TDatenClass()> Bauen;
    bool MusterS;                  // whether a run becomes a rule
    qsizetype VornHoechstens = -1; // and at most so many records stay records (-1: any)
};

const TDateTime Jahr = 365;
const TForm Formen[] = {
    {"weekly for a year, stored to 2100",
     [] { return Regelmaessig("Woche", T(2024, 1, 3), 7, 3960, 1, T(2024, 1, 3) + Jahr); }, true,
     0},
    {"three-day span every week",
     [] { return Regelmaessig("Kurs", T(2024, 1, 5), 7, 3900, 3, T(2024, 6, 30)); }, true, 0},
    {"daily", [] { return Regelmaessig("Tag", T(2030, 1, 1), 1, 2000, 1, T(2030, 2, 1)); }, true,
     0},
    {"end date before the first record, a run of another period after the first record",
     [] {
         TDatenClass S = Regelmaessig("Frueh", T(2024, 1, 1), 14, 300, 2, T(2023, 12, 31));
         // A span that starts on the end date keeps the series in the file.
         S.InsertDatumClass(Rec(T(2024, 1, 1), T(2023, 12, 31), T(2024, 1, 1)));
         return S;
     },
     true, 65},
    {"deletable records in the rest",
     [] {
         TDatenClass S = Regelmaessig("Weg", T(2020, 1, 1), 7, 400, 1, T(2020, 6, 1));
         for (TDatumClass &R : S.DatumListe)
             R.LoeschenS = true;
         return S;
     },
     true, 0},
    {"the 15th of every month in a series of single days",
     [] {
         TDatenClass S = Serie(QStringLiteral("Monat"), {});
         for (int i = 0; i < 900; ++i) {
             const TDateTime D = TagAusDatum(QDate(2026, 1, 15).addMonths(i));
             S.Add(Rec(D, D, D));
         }
         S.EndeDatum = T(2027, 1, 1);
         return S;
     },
     false},
    {"one record of the rest differs",
     [] {
         TDatenClass S = Regelmaessig("Anders", T(2024, 1, 3), 7, 3000, 1, T(2025, 1, 1));
         S.DatumListe[2500].VonZeit = KodiereZeit(10, 0);
         return S;
     },
     true, 0},
    {"one record of the rest missing",
     [] {
         TDatenClass S = Regelmaessig("Luecke", T(2024, 1, 3), 7, 3000, 1, T(2025, 1, 1));
         S.Delete(2999);
         S.Delete(1500);
         return S;
     },
     true, 1600},
    {"weekly without an end date",
     [] { return Regelmaessig("Offen", T(2024, 1, 3), 7, 500, 1, KalMaxDatum); }, true, 0},
    {"a run too short to bother",
     [] { return Regelmaessig("Kurz", T(2024, 1, 3), 7, 40, 1, T(2024, 10, 1)); }, false},
    {"out of date order",
     [] {
         TDatenClass S = Regelmaessig("Wirr", T(2024, 1, 3), 7, 500, 1, T(2024, 3, 1));
         S.Add(Tag(T(2023, 1, 1)));
         return S;
     },
     false},
    {"a one-off appointment",
     [] {
         return Serie(QStringLiteral("Einmal"), {Rec(T(2024, 2, 2), T(2024, 2, 2), T(2024, 2, 2))});
     },
     false},
    {"daily without an end date",
     [] { return Regelmaessig("Jeden Tag", T(2024, 2, 1), 1, 4000, 1, KalMaxDatum); }, true, 0},
    {"one occurrence deactivated in the tail",
     [] {
         TDatenClass S = Regelmaessig("Aus", T(2024, 1, 3), 7, 3000, 1, T(2025, 1, 1));
         S.DatumListe[2000].AktivTyp = avDeaktiv;
         return S;
     },
     true, 0},
    {"one occurrence moved two days on in the tail",
     [] {
         TDatenClass S = Regelmaessig("Verlegt", T(2024, 1, 3), 7, 3000, 1, KalMaxDatum);
         const TDatumClass R = S.DatumListe[2000];
         S.DatumListe[2000] = Rec(R.Datum + 2, R.VonDatum + 2, R.BisDatum + 2, R.VonZeit);
         return S;
     },
     true, 0},
    {"one three-day span deactivated",
     [] {
         TDatenClass S = Regelmaessig("Kurs aus", T(2024, 1, 5), 7, 900, 3, KalMaxDatum);
         for (int i = 1500; i < 1503; ++i)
             S.DatumListe[i].AktivTyp = avDeaktiv;
         return S;
     },
     true, 0},
    {"edited once: another time from the 30th occurrence on",
     [] {
         TDatenClass S = Regelmaessig("Bearbeitet", T(2024, 1, 3), 7, 3000, 1, KalMaxDatum);
         for (int i = 30; i < S.Count(); ++i)
             S.DatumListe[i].VonZeit = KodiereZeit(19, 0);
         return S;
     },
     true, 30 + 8},
    {"monthly from the 31st", [] { return Erzeugt("Monatsende", at1Monat, T(2021, 1, 31)); }, true,
     0},
    {"every two months from the 30th, with a time",
     [] { return Erzeugt("Zweimonatlich", at2Monat, T(2024, 12, 30), false); }, true, 0},
    {"quarterly from 30 November", [] { return Erzeugt("Quartal", at3Monat, T(2024, 11, 30)); },
     true, 0},
    {"yearly from 29 February", [] { return Erzeugt("Schalttag", at1Jahr, T(2024, 2, 29)); }, true,
     0},
    {"monthly, one occurrence deactivated",
     [] {
         TDatenClass S = Erzeugt("Monat aus", at1Monat, T(2025, 3, 31));
         S.DatumListe[100].AktivTyp = avDeaktiv;
         return S;
     },
     true, 0},
};

TEST(DatumMuster, TheFileReadsAndWritesBackTheSameRecordsAndBytes) {
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("k.kvk"));
    const QString Wieder = Ordner.filePath(QStringLiteral("w.kvk"));
    TDaten Original;
    for (const TForm &F : Formen)
        Original.Add(F.Bauen());
    ASSERT_TRUE(Original.SaveToFile(Datei));

    TDaten Geladen;
    ASSERT_TRUE(Geladen.LoadFromFile(Datei, false, 0));
    ASSERT_EQ(Geladen.Count(), Original.Count());
    for (int n = 0; n < Original.Count(); ++n) {
        const TDatenClass &O = *Original[n];
        const TDatenClass &G = *Geladen[n];
        SCOPED_TRACE(Formen[n].Name);
        EXPECT_EQ(G.DatumListe.Muster() != nullptr, Formen[n].MusterS);
        if (Formen[n].VornHoechstens >= 0) {
            EXPECT_LE(G.DatumListe.Vorn().size(), Formen[n].VornHoechstens);
        }
        ASSERT_EQ(G.Count(), O.Count());
        for (int i = 0; i < O.Count(); ++i) {
            if (!TDatenClass::IdentDatumClassMitDatumClass(G[i], O[i])) {
                ADD_FAILURE() << "record " << i << " differs";
                break;
            }
        }
        EXPECT_EQ(G.MinDatum(), O.MinDatum());
        EXPECT_EQ(G.MaxDatum(), O.MaxDatum());
        EXPECT_EQ(G.Sortiert(), O.Sortiert());
        EXPECT_EQ(G.EndeDatumValid(), O.EndeDatumValid());
        // Made records, a copy holds the same list; the loaded series keeps its rule.
        TDatenClass Kopie = G;
        EXPECT_TRUE(Kopie.IdentDatumListe(&O));
        EXPECT_TRUE(std::equal(Kopie.DatumListe.cbegin(), Kopie.DatumListe.cend(),
                               O.DatumListe.cbegin(), O.DatumListe.cend(),
                               TDatenClass::IdentDatumClassMitDatumClass));
        EXPECT_EQ(Kopie.DatumListe.Muster(), nullptr);
        EXPECT_EQ(G.DatumListe.Muster() != nullptr, Formen[n].MusterS);
    }
    ASSERT_TRUE(Geladen.SaveToFile(Wieder));
    EXPECT_EQ(Lesen(Wieder), Lesen(Datei));
}

class DatumMusterGeladen : public ::testing::Test {
protected:
    void SetUp() override {
        SetzeUhr(T(2024, 3, 5) + 0.5);
        Datei = Ordner.filePath(QStringLiteral("k.kvk"));
        for (const TForm &F : Formen)
            Ohne.Add(F.Bauen());
        ASSERT_TRUE(Ohne.SaveToFile(Datei));
        ASSERT_TRUE(Mit.LoadFromFile(Datei, false, 0));
        ASSERT_NE(Mit[0]->DatumListe.Muster(), nullptr);
    }
    void TearDown() override { ZuruecksetzenUhr(); }

    static QStringList Texte(const TDaten &D, TDateTime AVon, TDateTime ABis) {
        QStringList L;
        for (const TTagesZeile &Z :
             D.Items(TVonBisClass(AVon, ABis), true, true, true, true, false, false))
            L.append(Z.Text);
        return L;
    }

    QTemporaryDir Ordner;
    QString Datei;
    TDaten Ohne; // the records as built
    TDaten Mit;  // the same, read from the file
};

TEST_F(DatumMusterGeladen, AStartsWorkLeavesTheRestsAsRules) {
    std::vector<const TDatumClass *> Vorher;
    for (int n = 0; n < Mit.Count(); ++n)
        Vorher.push_back(Mit[n]->DatumListe.Vorn().constData());
    const quint64 Ausgebreitet = TDatumMuster::Ausgebreitet();

    const TDatenStand Stand(Mit);
    EXPECT_EQ(Texte(Mit, T(2024, 3, 4), T(2024, 3, 10)),
              Texte(Ohne, T(2024, 3, 4), T(2024, 3, 10)));
    EXPECT_EQ(Texte(Mit, T(2024, 1, 1), T(2024, 12, 31)),
              Texte(Ohne, T(2024, 1, 1), T(2024, 12, 31)));
    EXPECT_EQ(Texte(Mit, T(2060, 1, 1), T(2060, 12, 31)),
              Texte(Ohne, T(2060, 1, 1), T(2060, 12, 31)));
    // Where the exceptions lie (2062, 2052, 2038), the end of the range, and single days.
    for (const auto &[Von, Bis] :
         {std::pair{T(2029, 1, 1), T(2040, 12, 31)}, std::pair{T(2050, 1, 1), T(2063, 12, 31)},
          std::pair{T(2100, 12, 1), T(2100, 12, 31)}, std::pair{T(2062, 5, 10), T(2062, 5, 10)},
          std::pair{T(2033, 3, 31), T(2033, 3, 31)}}) {
        EXPECT_EQ(Texte(Mit, Von, Bis), Texte(Ohne, Von, Bis)) << Von << " " << Bis;
    }
    EXPECT_TRUE(Stand.Gleich(Mit));
    EXPECT_TRUE(Mit.SaveToFile(Ordner.filePath(QStringLiteral("w.kvk"))));
    EXPECT_EQ(Mit.CountLoeschfunktion(), Ohne.CountLoeschfunktion());
    EXPECT_GT(Mit.CountLoeschfunktion(), 0);
    // The search finds the same lines (each series' next occurrence after the start).
    const auto Suchen = [](const TDaten &D, const char *AWort) {
        QStringList L;
        for (const TFundstelle &F :
             EintraegeSuchen(D, QString::fromLatin1(AWort), sbKurztext, T(2024, 3, 5)))
            L.append(F.Zeile);
        return L;
    };
    for (const char *Wort : {"woche", "kurs", "tag", "weg", "offen", "verlegt", "aus", "bearbeitet",
                             "monat", "quartal", "schalttag"}) {
        const QStringList Gefunden = Suchen(Mit, Wort);
        EXPECT_EQ(Gefunden, Suchen(Ohne, Wort));
        EXPECT_FALSE(Gefunden.isEmpty()) << Wort;
    }

    // An iCalendar export writes the same text and leaves the rules as they are.
    EXPECT_EQ(ICalTextDirekt(Mit), ICalTextDirekt(Ohne));

    EXPECT_EQ(TDatumMuster::Ausgebreitet(), Ausgebreitet);
    for (int n = 0; n < Mit.Count(); ++n)
        EXPECT_EQ(Mit[n]->DatumListe.Vorn().constData(), Vorher[size_t(n)])
            << Formen[n].Name << ": the list was copied";
}

TEST_F(DatumMusterGeladen, APeriodReadAloneShowsTheLinesOfTheWholeCalendar) {
    // The lines of the period, with the week column, and the free days.
    const auto Zeilen = [](const TDaten &D, int AVon, int ABis) {
        QStringList L;
        for (const bool Frei : {false, true}) {
            for (const TTagesZeile &Z :
                 D.Items(TVonBisClass(AVon, ABis), true, true, true, true, true, Frei))
                L.append(Z.Text);
        }
        return L;
    };
    std::vector<std::pair<int, int>> Perioden;
    for (int Von = int(T(2019, 1, 1)); Von <= int(KalMaxDatum); Von += 149) {
        for (const int Tage : {1, 7, 32})
            Perioden.emplace_back(Von, Von + Tage - 1);
    }
    for (const TDateTime Tag :
         {T(2062, 5, 10), T(2033, 3, 31), T(2024, 2, 29), T(2052, 1, 1), KalMaxDatum, KalMinDatum})
        Perioden.emplace_back(int(Tag), int(Tag));
    // Every series' days, in order.
    std::vector<std::vector<qint32>> Tage(size_t(Mit.Count()));
    for (int n = 0; n < Mit.Count(); ++n) {
        Mit[n]->DatumListe.FuerJeden(
            [&](const TDatumClass &R) { Tage[size_t(n)].push_back(R.Datum.Tag()); });
        std::sort(Tage[size_t(n)].begin(), Tage[size_t(n)].end());
    }
    int MitZeilen = 0;
    for (const auto &[Von, Bis] : Perioden) {
        TDaten Teil;
        ASSERT_TRUE(TKalenderDatei::LadenZeitraum(Teil, Datei, Von, Bis));
        // Exactly the series with a record on one of the days.
        int Serien = 0;
        for (const std::vector<qint32> &T : Tage) {
            const auto Es = std::lower_bound(T.cbegin(), T.cend(), Von);
            Serien += Es != T.cend() && *Es <= Bis;
        }
        EXPECT_EQ(Teil.Count(), Serien) << Von << " " << Bis;
        EXPECT_EQ(Zeilen(Teil, Von, Bis), Zeilen(Mit, Von, Bis)) << Von << " " << Bis;
        MitZeilen += Serien > 0 && Serien < Mit.Count();
    }
    EXPECT_GT(MitZeilen, int(Perioden.size()) / 2);
}

TEST_F(DatumMusterGeladen, ALaterEndDateShowsTheRest) {
    // The views have looked at the series with the rest hidden behind the end date; the end
    // date is then moved on without any list changing.
    EXPECT_EQ(Texte(Mit, T(2024, 1, 1), T(2024, 12, 31)),
              Texte(Ohne, T(2024, 1, 1), T(2024, 12, 31)));
    for (TDaten *D : {&Ohne, &Mit}) {
        for (int n = 0; n < D->Count(); ++n)
            (*D)[n]->EndeDatum = KalMaxDatum;
    }
    const QStringList Spaet = Texte(Mit, T(2060, 3, 1), T(2060, 3, 31));
    EXPECT_EQ(Spaet, Texte(Ohne, T(2060, 3, 1), T(2060, 3, 31)));
    EXPECT_TRUE(Spaet.filter(QStringLiteral("Woche")).size() >= 4)
        << Spaet.join(QLatin1Char('\n')).toStdString();
    for (int n = 0; n < Mit.Count(); ++n)
        EXPECT_EQ(Mit[n]->MaxDatum(), Ohne[n]->MaxDatum()) << Formen[n].Name;
}

TEST_F(DatumMusterGeladen, ChangesInTheRestAreChangesOfTheSeries) {
    const TDatenStand Stand(Mit);
    TDatenClass &S = *Mit[0];
    const int Letzter = S.Count() - 1;
    const TDatumClass Vorher = S[Letzter];

    // Made records without a change: still the calendar that was kept.
    (void)S.DatumListe.Liste();
    EXPECT_EQ(S.DatumListe.Muster(), nullptr);
    EXPECT_TRUE(Stand.Gleich(Mit));

    S.DatumListe[Letzter].VonZeit = KodiereZeit(11, 0);
    EXPECT_FALSE(Stand.Gleich(Mit));
    S.DatumListe[Letzter].VonZeit = Vorher.VonZeit;
    EXPECT_TRUE(Stand.Gleich(Mit));

    // A change through the series on another loaded one, still a rule.
    TDatenClass &K = *Mit[1];
    ASSERT_NE(K.DatumListe.Muster(), nullptr);
    const int Anzahl = K.Count();
    K.Delete(Anzahl - 1);
    EXPECT_EQ(K.Count(), Anzahl - 1);
    EXPECT_TRUE(TDatenClass::IdentDatumClassMitDatumClass(K[Anzahl - 2], (*Ohne[1])[Anzahl - 2]));
    EXPECT_FALSE(Stand.Gleich(Mit));
}

TEST(DatumMuster, ASeriesWithARuleAnswersLikeItsRecords) {
    // Every way of changing a list, on a series whose rest is a rule and on the same series
    // of records: the same answers and records afterwards.
    const std::function<void(TDatenClass &)> Aenderungen[] = {
        [](TDatenClass &S) { S.Add(Tag(T(2090, 1, 1))); },
        [](TDatenClass &S) { S.Add(Tag(T(2020, 1, 1))); },
        [](TDatenClass &S) { S.Delete(S.Count() - 1); },
        [](TDatenClass &S) { S.Delete(2, 200); },
        [](TDatenClass &S) { S.InsertDatumClass(Tag(T(2070, 5, 5))); },
        [](TDatenClass &S) { S.DatumListe.last().Datum = T(2024, 1, 1); },
        [](TDatenClass &S) { S.DatumListe.removeLast(); },
        [](TDatenClass &S) { S.DatumListe.append(Tag(T(2101, 1, 1))); },
        [](TDatenClass &S) { S.DatumListe.clear(); },
        [](TDatenClass &S) { S.Sort(); },
        [](TDatenClass &S) { S.EndeDatum = KalMaxDatum; },
        [](TDatenClass &S) { S.EndeDatum = T(2023, 1, 1); },
    };
    QTemporaryDir Ordner;
    TDaten D;
    D.Add(Regelmaessig("Woche", T(2024, 1, 3), 7, 1000, 1, T(2025, 1, 1)));
    ASSERT_TRUE(D.SaveToFile(Ordner.filePath(QStringLiteral("k.kvk"))));
    TDaten G;
    ASSERT_TRUE(G.LoadFromFile(Ordner.filePath(QStringLiteral("k.kvk")), false, 0));
    for (size_t a = 0; a < std::size(Aenderungen); ++a) {
        SCOPED_TRACE(a);
        TDatenClass Mit = *G[0];
        TDatenClass Ohne = *D[0];
        ASSERT_NE(Mit.DatumListe.Muster(), nullptr);
        // Asked first, so that the facts of the rule are kept while it changes.
        EXPECT_EQ(Mit.MaxDatum(), Ohne.MaxDatum());
        Aenderungen[a](Mit);
        Aenderungen[a](Ohne);
        EXPECT_EQ(Mit.Count(), Ohne.Count());
        EXPECT_TRUE(Mit.IdentDatumListe(&Ohne));
        EXPECT_EQ(Mit.MinDatum(), Ohne.MinDatum());
        EXPECT_EQ(Mit.MaxDatum(), Ohne.MaxDatum());
        EXPECT_EQ(Mit.Sortiert(), Ohne.Sortiert());
        EXPECT_EQ(Mit.EndeDatumValid(), Ohne.EndeDatumValid());
    }
}

TEST_F(DatumMusterGeladen, EntryCommandsOnEveryShapeActAsOnItsRecords) {
    // Each command on a span in the middle of each series (in its rule, where it has one),
    // on the series read from the file and on the same series of records.
    const std::function<void(TDaten &, TDatenClass &, int)> Befehle[] = {
        [](TDaten &, TDatenClass &S, int Nr) {
            SpanneAktivSetzen(S, S.FindeDatumVonBisNr(TTagClass(Nr, &S)), avDeaktiv);
        },
        [](TDaten &, TDatenClass &S, int Nr) {
            const TDatumVonBisNr Sp = S.FindeDatumVonBisNr(TTagClass(Nr, &S));
            TDatenClass Edit;
            Edit.AssignInfos(S);
            TDatumClass R = S[Sp.VonNr];
            R.VonZeit = KodiereZeit(7, 45);
            Edit.Add(R);
            SerieBearbeiten(S, Sp, Edit, 2, true, false);
        },
        [](TDaten &D, TDatenClass &S, int Nr) {
            SpanneLoeschen(D, &S, S.FindeDatumVonBisNr(TTagClass(Nr, &S)));
        },
        [](TDaten &, TDatenClass &S, int Nr) { SerieAusblenden(S, Nr); },
        [](TDaten &D, TDatenClass &S, int Nr) {
            auto G = SpanneMerken(&S, Nr, true);
            if (EinfuegenPruefen(*G, S[Nr].Datum + 3))
                GemerktEinfuegen(D, *G);
        },
    };
    for (size_t b = 0; b < std::size(Befehle); ++b) {
        TDaten A(Mit), B(Ohne);
        for (int n = 0; n < A.Count() && n < B.Count(); ++n) {
            SCOPED_TRACE(testing::Message() << "command " << b << ", " << Formen[n].Name);
            TDatenClass &SA = *A[n];
            TDatenClass &SB = *B[n];
            const int Nr = SA.Count() / 2;
            EXPECT_EQ(SerienSprungZiel(SA, Nr, 2, true), SerienSprungZiel(SB, Nr, 2, true));
            EXPECT_EQ(SerienSprungZiel(SA, Nr, 1, true), SerienSprungZiel(SB, Nr, 1, true));
            const TDateTime Tag = SA[Nr].Datum;
            const int Anzahl = A.Count();
            Befehle[b](A, SA, Nr);
            Befehle[b](B, SB, Nr);
            ASSERT_EQ(A.Count(), B.Count());
            if (A.Count() != Anzahl)
                break; // a series was removed: the places of the others moved
            EXPECT_TRUE(SA.Ident(&SB, false));
            EXPECT_EQ(SA.MaxDatum(), SB.MaxDatum());
            EXPECT_EQ(Texte(A, Tag - 40, Tag + 40), Texte(B, Tag - 40, Tag + 40));
        }
        EXPECT_TRUE(A.Ident(&B, false)) << "command " << b;
    }
}

// A save copies the bytes of a series that did not change from the file it was read from (or
// last written to); the file it writes is byte for byte the one that encoding every series
// gives, whatever changed in the calendar, and also when the file changed behind the
// program's back (then nothing is copied).
struct TAenderung {
    const char *Name;
    std::function<void(TDaten &)> Kalender;
    std::function<void(const QString &)> Datei; // the file changed behind the program's back
    bool KopiertS;                              // whether series are still copied
};

void BytesAendern(const QString &APfad, qint64 AStelle) {
    QFile F(APfad);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    ASSERT_TRUE(F.seek(AStelle));
    char B = 0;
    ASSERT_TRUE(F.getChar(&B));
    ASSERT_TRUE(F.seek(AStelle));
    ASSERT_TRUE(F.putChar(char(B ^ 0x01)));
}

const TAenderung Aenderungen[] = {
    {"nothing", [](TDaten &) {}, nullptr, true},
    {"a new series", [](TDaten &D) { D.Add(Serie(QStringLiteral("Neu"), {Tag(T(2026, 12, 20))})); },
     nullptr, true},
    {"the short text of the first series",
     [](TDaten &D) { D[0]->Kurztext += QStringLiteral(" (verlegt)"); }, nullptr, true},
    {"the id and the end date of the last series",
     [](TDaten &D) {
         D[D.Count() - 1]->Id += 1000;
         D[D.Count() - 1]->EndeDatum = KalMaxDatum;
     },
     nullptr, true},
    {"one record of every second series",
     [](TDaten &D) {
         for (int n = 0; n < D.Count(); n += 2) {
             TDatumClass &R = D[n]->DatumListe[D[n]->Count() - 1];
             R.AktivTyp = R.AktivTyp == avAktiv ? avDeaktiv : avAktiv;
         }
     },
     nullptr, true},
    {"the first series deleted", [](TDaten &D) { D.Delete(0); }, nullptr, true},
    {"a synchronisation identity",
     [](TDaten &D) { D.SetzeAbgleichkennung(QStringLiteral("0f3e9c1a-kennung")); }, nullptr, true},
    {"a byte in the middle of the file, in place", [](TDaten &) {},
     [](const QString &P) { BytesAendern(P, QFileInfo(P).size() / 2); }, false},
    {"a byte near the start, in place, its time of change put back", [](TDaten &) {},
     [](const QString &P) {
         struct stat Vorher {};
         ASSERT_EQ(::stat(QFile::encodeName(P).constData(), &Vorher), 0);
         BytesAendern(P, 12);
         const struct timespec Zeiten[2] = {Vorher.st_atim, Vorher.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(P).constData(), Zeiten, 0), 0);
     },
     false},
    {"the file replaced by another of the same size", [](TDaten &) {},
     [](const QString &P) {
         QByteArray B;
         {
             QFile F(P);
             ASSERT_TRUE(F.open(QIODevice::ReadOnly));
             B = F.readAll();
         }
         B[B.size() - 3] = char(B[B.size() - 3] ^ 0x01);
         QSaveFile F(P);
         ASSERT_TRUE(F.open(QIODevice::WriteOnly));
         ASSERT_EQ(F.write(B), B.size());
         ASSERT_TRUE(F.commit());
     },
     false},
    {"the file cut short", [](TDaten &) {},
     [](const QString &P) { ASSERT_TRUE(QFile::resize(P, QFileInfo(P).size() / 3)); }, false},
    {"the file removed", [](TDaten &) {}, [](const QString &P) { ASSERT_TRUE(QFile::remove(P)); },
     false},
};

// What encoding every series of AD gives (a collection of copies of its series knows no file).
QByteArray GanzKodiert(const TDaten &AD, const QString &APfad) {
    TDaten Voll;
    Voll.Add(&AD);
    Voll.SetzeAbgleichkennung(AD.Abgleichkennung());
    EXPECT_TRUE(Voll.SaveToFile(APfad));
    EXPECT_EQ(TKalenderDatei::ZuletztKopiert(), 0);
    return Lesen(APfad);
}

// AMitDateiS: also the changes of the file behind the program's back.
void KopiertesSpeichernPruefen(const TDaten &AOriginal, bool AMitDateiS) {
    QTemporaryDir Ordner;
    const QString Quelle = Ordner.filePath(QStringLiteral("quelle.kvk"));
    const QString Datei = Ordner.filePath(QStringLiteral("k.kvk"));
    const QString Voll = Ordner.filePath(QStringLiteral("voll.kvk"));
    ASSERT_TRUE(AOriginal.SaveToFile(Quelle));
    for (const TAenderung &A : Aenderungen) {
        if (A.Datei && !AMitDateiS)
            continue;
        SCOPED_TRACE(A.Name);
        QFile::remove(Datei);
        ASSERT_TRUE(QFile::copy(Quelle, Datei));
        TDaten D;
        ASSERT_TRUE(D.LoadFromFile(Datei, false, 0));
        A.Kalender(D);
        if (A.Datei)
            A.Datei(Datei);
        ASSERT_TRUE(D.SaveToFile(Datei));
        const int Kopiert = TKalenderDatei::ZuletztKopiert();
        if (A.KopiertS)
            EXPECT_GT(Kopiert, D.Count() / 3);
        else
            EXPECT_EQ(Kopiert, 0);
        EXPECT_EQ(Lesen(Datei), GanzKodiert(D, Voll));
        // A second save copies from the file the first one wrote; the window's save writes a
        // copy of the calendar, whose save tells the original where its series now lie.
        D.Add(Serie(QStringLiteral("Danach"), {Tag(T(2027, 1, 4))}));
        D[D.Count() / 2]->Langtext = QStringLiteral("geändert");
        const TDaten Kopie(D);
        ASSERT_TRUE(Kopie.SaveToFile(Datei));
        EXPECT_EQ(Lesen(Datei), GanzKodiert(D, Voll));
        D[0]->Kurztext = QStringLiteral("zuletzt");
        ASSERT_TRUE(D.SaveToFile(Datei));
        EXPECT_GT(TKalenderDatei::ZuletztKopiert(), D.Count() / 3);
        EXPECT_EQ(Lesen(Datei), GanzKodiert(D, Voll));
    }
}

TEST(KopiertesSpeichern, EveryShapeSavesTheBytesOfEncodingEverySeries) {
    TDaten D;
    for (const TForm &F : Formen)
        D.Add(F.Bauen());
    KopiertesSpeichernPruefen(D, true);
}

TEST(KopiertesSpeichern, EveryShapeOfTheBigCalendarToo) {
    for (int F = gfJahr; F < GrosseFormAnzahl; ++F) {
        SCOPED_TRACE(GrosseFormName(TGrosseForm(F)));
        TDaten D;
        ErzeugeGrossenKalender(D, 200, TGrosseForm(F));
        KopiertesSpeichernPruefen(D, F == gfJahr);
    }
}

// Bytes the reader takes but the writer would write otherwise: such a series is encoded, the
// others are copied.
TEST(KopiertesSpeichern, BytesTheWriterMakesOtherwiseAreNeverCopied) {
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("k.kvk"));
    const QString Voll = Ordner.filePath(QStringLiteral("voll.kvk"));
    TDaten Original;
    for (int i = 0; i < 4; ++i) {
        TDatenClass S = Regelmaessig("Woche", T(2024, 1, 3 + i), 7, 100, 1, KalMaxDatum);
        S.Id = i;
        Original.Add(S);
    }
    ASSERT_TRUE(Original.SaveToFile(Datei));
    const QByteArray Gut = Lesen(Datei);
    // Where each series begins: after the magic, one after the other.
    QList<qint64> Anfang;
    for (int i = 0; i <= Original.Count(); ++i) {
        TDaten Teil;
        for (int k = 0; k < i; ++k)
            Teil.Add(*Original[k]);
        ASSERT_TRUE(Teil.SaveToFile(Voll));
        Anfang.append(QFileInfo(Voll).size());
    }
    // The fields before the records: interval, flag, counter start, end date, id, three
    // texts ("Woche", two empty), flag, digit, count.
    const qint64 Kopf = 1 + 1 + 4 + 4 + 4 + (2 + 5) + 2 + 2 + 1 + 1 + 4;
    struct TFall {
        const char *Name;
        int Serie;
        qint64 Stelle; // from the series' start
        QByteArray Bytes;
    };
    const TFall Faelle[] = {
        {"a flag byte other than 0 and 1", 0, 1, "x"},
        {"a record's whole-day flag 2", 1, Kopf + 22 * 50 + 20, "2"},
        {"a record's deletion flag 2 in the rule", 2, Kopf + 22 * 90 + 21, "2"},
        {"a time \" 9:30\"", 3, Kopf + 22 * 70 + 14, " 9"},
        {"a control character in the short text", 0, 1 + 1 + 4 + 4 + 4 + 2 + 1, "\x01"},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        QByteArray B = Gut;
        B.replace(Anfang[F.Serie] + F.Stelle, F.Bytes.size(), F.Bytes);
        {
            QFile Q(Datei);
            ASSERT_TRUE(Q.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(Q.write(B), B.size());
        }
        TDaten D;
        ASSERT_TRUE(D.LoadFromFile(Datei, false, 0));
        ASSERT_EQ(D.Count(), Original.Count());
        ASSERT_TRUE(D.SaveToFile(Datei));
        EXPECT_EQ(TKalenderDatei::ZuletztKopiert(), D.Count() - 1);
        const QByteArray Geschrieben = Lesen(Datei);
        EXPECT_NE(Geschrieben, B);
        EXPECT_EQ(Geschrieben, GanzKodiert(D, Voll));
    }
    // A file of version 2 is always written anew.
    {
        QFile Q(Datei);
        ASSERT_TRUE(Q.open(QIODevice::WriteOnly | QIODevice::Truncate));
        TDaten Eine;
        Eine.Add(Serie(QStringLiteral("Alt"), {Tag(T(2024, 5, 5))}));
        ASSERT_TRUE(Eine.SaveToFile(Voll));
        QByteArray V = Lesen(Voll);
        V[5] = '2';
        // Version 2 has no flag for the sound file and no deletion flag in a record.
        V.remove(V.size() - 1, 1);
        V.remove(6 + 1 + 1 + 4 + 4 + 4 + (2 + 3) + 2 + 2, 1);
        ASSERT_EQ(Q.write(V), V.size());
    }
    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(Datei, false, 0));
    ASSERT_EQ(D.Count(), 1);
    ASSERT_TRUE(D.SaveToFile(Datei));
    EXPECT_EQ(TKalenderDatei::ZuletztKopiert(), 0);
    EXPECT_EQ(Lesen(Datei), GanzKodiert(D, Voll));
}

// A series is copied only when each of its fields is the bytes the writer would make of it
// there: every field changed in place, also to a text of the same length whose characters
// look the same as ISO 8859-1 bytes (a character 80 to 9F where the file holds the byte of
// the Windows-1252 character, a character beyond FF where it holds "?", a text too long),
// gives the series' new encoding, and only that series is encoded.
TEST(KopiertesSpeichern, EveryFieldChangedInPlaceIsEncoded) {
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("k.kvk"));
    const QString Voll = Ordner.filePath(QStringLiteral("voll.kvk"));
    struct TFall {
        const char *Name;
        std::function<void(TDatenClass &)> Aendern;
    };
    const TFall Faelle[] = {
        {"interval", [](TDatenClass &S) { S.AnzeigenTyp = at1Tag; }},
        {"counter flag", [](TDatenClass &S) { S.CounterS = !S.CounterS; }},
        {"counter start", [](TDatenClass &S) { S.CounterStart += 1; }},
        {"end date", [](TDatenClass &S) { S.EndeDatum += 1; }},
        {"end date within its day", [](TDatenClass &S) { S.EndeDatum += 0.5; }},
        {"id", [](TDatenClass &S) { S.Id += 1; }},
        {"short text, one character", [](TDatenClass &S) { S.Kurztext[1] = QLatin1Char('x'); }},
        {"short text, U+0080 for the euro sign",
         [](TDatenClass &S) { S.Kurztext = S.Kurztext.replace(QChar(0x20AC), QChar(0x0080)); }},
        {"short text, the euro sign for U+0080",
         [](TDatenClass &S) { S.Kurztext = S.Kurztext.replace(QChar(0x0080), QChar(0x20AC)); }},
        {"long text, a character the code page has not for \"?\"",
         [](TDatenClass &S) { S.Langtext = S.Langtext.replace(QLatin1Char('?'), QChar(0x0142)); }},
        {"long text, \"?\" for that character",
         [](TDatenClass &S) { S.Langtext = S.Langtext.replace(QChar(0x0142), QLatin1Char('?')); }},
        {"long text, longer than a text can be",
         [](TDatenClass &S) {
             S.Langtext = QString(TKalenderDatei::MaxTextLaenge + 5, QLatin1Char('L'));
         }},
        {"long text emptied", [](TDatenClass &S) { S.Langtext.clear(); }},
        {"sound file", [](TDatenClass &S) { S.Sounddatei = QStringLiteral("b.wav"); }},
        {"sound flag", [](TDatenClass &S) { S.SounddateiS = !S.SounddateiS; }},
        {"kind", [](TDatenClass &S) { S.TagTyp = ttFeiertag; }},
    };
    // Each series has a text with a euro sign, one with U+0080, one with "?", one with a
    // character beyond FF: after the first save the picture holds them all.
    TDaten Original;
    for (int i = 0; i < 6; ++i) {
        TDatenClass S = Regelmaessig("Woche", T(2024, 1, 3 + i), 7, 100, 1, KalMaxDatum);
        S.Id = i;
        S.Kurztext = i % 2 ? QStringLiteral("a€b")
                           : QString(QStringLiteral("a")) + QChar(0x80) + QStringLiteral("b");
        S.Langtext = i % 2 ? QStringLiteral("Zeile?\r\nmehr")
                           : QStringLiteral("Zeile") + QChar(0x0142) + QStringLiteral("\r\nmehr");
        S.Sounddatei = QStringLiteral("a.wav");
        S.SounddateiS = true;
        Original.Add(S);
    }
    for (const TFall &F : Faelle) {
        for (int Nr = 0; Nr < 2; ++Nr) {
            SCOPED_TRACE(std::string(F.Name) + (Nr ? " (odd)" : " (even)"));
            TDaten D(Original);
            ASSERT_TRUE(D.SaveToFile(Datei));
            ASSERT_TRUE(D.SaveToFile(Datei));
            // Every series is copied as it stands.
            ASSERT_EQ(TKalenderDatei::ZuletztKopiert(), D.Count());
            const QByteArray Vorher = Lesen(Datei);
            F.Aendern(*D[2 + Nr]);
            ASSERT_TRUE(D.SaveToFile(Datei));
            const int Kopiert = TKalenderDatei::ZuletztKopiert();
            const QByteArray Nachher = Lesen(Datei);
            EXPECT_EQ(Nachher, GanzKodiert(D, Voll));
            // A change that gives other bytes encodes that one series; one that gives the
            // same bytes (a text the code page writes as it was) may be copied.
            if (Nachher != Vorher)
                EXPECT_EQ(Kopiert, D.Count() - 1);
            else
                EXPECT_GE(Kopiert, D.Count() - 1);
        }
    }
}

// The export plans a series read as one rule of its interval from the rule; the text is the
// one its records give, for every shape of the big calendar and for spans cancelled, cut by
// the end date or moved.
TEST(DatumMuster, TheExportOfARuleIsTheExportOfItsRecords) {
    // Both exports carry the same DTSTAMP only on a clock that does not pass a minute between
    // them (a slow build may take longer than that).
    SetzeUhr(T(2026, 12, 16) + 0.5);
    struct TUhrZurueck {
        ~TUhrZurueck() { ZuruecksetzenUhr(); }
    } UhrZurueck;
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("k.kvk"));
    const auto Pruefen = [&](const TDaten &AOhne) {
        ASSERT_TRUE(AOhne.SaveToFile(Datei));
        TDaten Mit;
        ASSERT_TRUE(Mit.LoadFromFile(Datei, false, 0));
        const quint64 Vorher = TDatumMuster::Ausgebreitet();
        EXPECT_EQ(ICalTextDirekt(Mit), ICalTextDirekt(AOhne));
        EXPECT_EQ(TDatumMuster::Ausgebreitet(), Vorher);
    };
    for (int F = gfJahr; F < GrosseFormAnzahl; ++F) {
        SCOPED_TRACE(GrosseFormName(TGrosseForm(F)));
        TDaten D;
        ErzeugeGrossenKalender(D, 300, TGrosseForm(F));
        Pruefen(D);
    }
    // Each change on a weekly three-day course and on a monthly series, with the end date
    // before, on and after the changed span.
    struct TFall {
        const char *Name;
        std::function<void(TDatenClass &, int)> Aendern; // at the record ANr
    };
    const TFall Faelle[] = {
        {"unchanged", [](TDatenClass &, int) {}},
        {"a span deactivated",
         [](TDatenClass &S, int Nr) {
             for (int i = 0; i < S.Count(); ++i) {
                 if (S[i].VonDatum == S[Nr].VonDatum)
                     S.DatumListe[i].AktivTyp = avDeaktiv;
             }
         }},
        {"one record of a span deactivated",
         [](TDatenClass &S, int Nr) { S.DatumListe[Nr].AktivTyp = avDeaktiv; }},
        {"a span moved a day on",
         [](TDatenClass &S, int Nr) {
             for (int i = 0; i < S.Count(); ++i) {
                 const TDatumClass R = S[i];
                 if (R.VonDatum == S[Nr].VonDatum)
                     S.DatumListe[i] = Rec(R.Datum + 1, R.VonDatum + 1, R.BisDatum + 1, R.VonZeit);
             }
         }},
        {"another time in one record",
         [](TDatenClass &S, int Nr) { S.DatumListe[Nr].VonZeit = KodiereZeit(6, 5); }},
        {"the deletion flag in one record",
         [](TDatenClass &S, int Nr) { S.DatumListe[Nr].LoeschenS = true; }},
    };
    const std::function<TDatenClass()> Serien[] = {
        [] { return Regelmaessig("Kurs", T(2024, 1, 5), 7, 3900, 3, KalMaxDatum); },
        [] { return Erzeugt("Monat", at1Monat, T(2024, 1, 28), false); },
        [] { return Erzeugt("Monat 29", at1Monat, T(2024, 1, 29), false); },
        [] { return Erzeugt("Jahr", at1Jahr, T(2024, 3, 1)); },
    };
    for (const TFall &F : Faelle) {
        for (const auto &Bauen : Serien) {
            for (const int Ende : {-1, 0, 1, 1000000}) {
                TDatenClass S = Bauen();
                const int Nr = S.Count() / 3;
                F.Aendern(S, Nr);
                SCOPED_TRACE(testing::Message()
                             << F.Name << ", " << S.Kurztext.toStdString() << ", end " << Ende);
                S.EndeDatum = Ende == 1000000 ? KalMaxDatum : S[Nr].VonDatum + Ende;
                TDaten D;
                D.Add(S);
                Pruefen(D);
            }
        }
    }
}

} // namespace
