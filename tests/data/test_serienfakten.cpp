// The day list keeps what it needs of every series side by side and reads a series only when
// its facts may have changed. After any change, through the collection, through a series or
// straight through its date list, the lines must be those a collection built afresh gives
// and those a plain scan of every record gives.

#include "common/Bausteine.h"
#include "data/EintragText.h"
#include "data/TagesZeilen.h"
#include "data/Uhr.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// The occurrences of a period by their definition: day by day, series by series in
// collection order, the records in list order up to the first one after the day, for days
// between the series' first record and its last record not after EndeDatum.
struct TVorkommen {
    int Tag;
    const TDatenClass *Serie;
    int Nr;
    bool operator==(const TVorkommen &) const = default;
};

std::vector<TVorkommen> Gescannt(const TDaten &D, int AVon, int ABis) {
    std::vector<TVorkommen> V;
    for (int Tag = AVon; Tag <= ABis; ++Tag) {
        for (int s = 0; s < D.Count(); ++s) {
            const TDatenClass &S = *D[s];
            if (S.Count() == 0)
                continue;
            const int Min = GanzerTag(S[0].Datum);
            int Max = 0;
            if (!(S.EndeDatum < S[0].Datum)) {
                for (int i = S.Count() - 1; i >= 0; --i) {
                    if (S[i].Datum <= S.EndeDatum) {
                        Max = GanzerTag(S[i].Datum);
                        break;
                    }
                }
            }
            if (Tag < Min || Tag > Max)
                continue;
            for (int n = 0; n < S.Count() && GanzerTag(S[n].Datum) <= Tag; ++n) {
                if (GanzerTag(S[n].Datum) == Tag)
                    V.push_back({Tag, &S, n});
            }
        }
    }
    return V;
}

std::vector<TVorkommen> AusListe(const TTagesListe &L) {
    std::vector<TVorkommen> V;
    for (const TTagesZeile &Z : L) {
        if (Z.Tag)
            V.push_back({GanzerTag(Z.Datum), Z.Tag->DatenClass, Z.Tag->DatumNr});
    }
    return V;
}

QStringList Texte(const TTagesListe &L) {
    QStringList T;
    for (const TTagesZeile &Z : L)
        T.append(Z.Text);
    return T;
}

// Where the lines differ: empty when they are the same in text, occurrence and day.
std::string Unterschied(const TTagesZeilen &A, const TTagesListe &B) {
    if (A.size() != B.size())
        return "sizes " + std::to_string(A.size()) + " and " + std::to_string(B.size());
    for (qsizetype i = 0; i < A.size(); ++i) {
        const auto Tag = A.Tag(i);
        if (A.Text(i) != B[i].Text || A.Datum(i) != B[i].Datum ||
            Tag.has_value() != B[i].Tag.has_value() ||
            (Tag && (Tag->DatenClass != B[i].Tag->DatenClass || Tag->DatumNr != B[i].Tag->DatumNr)))
            return "line " + std::to_string(i) + ": " + A.Text(i).toStdString() + " / " +
                   B[i].Text.toStdString();
    }
    return {};
}

class SerienFakten : public ::testing::Test {
protected:
    void SetUp() override { SetzeUhr(T(2024, 3, 5) + 0.5); }
    void TearDown() override { ZuruecksetzenUhr(); }

    std::mt19937 Zufall{20261215};
    int Zahl(int AVon, int ABis) { return std::uniform_int_distribution<int>(AVon, ABis)(Zufall); }

    const int Anfang = int(T(2024, 1, 1));

    TDatumClass Satz(int ATag) {
        TDatumClass R = Rec(ATag, ATag, ATag, KodiereZeit(Zahl(0, 23), 5 * Zahl(0, 11)));
        R.AktivTyp = Zahl(0, 9) == 0 ? avDeaktiv : avAktiv;
        return R;
    }

    // A series of 1 to 40 records (sometimes out of order, sometimes several on a day) in
    // 2024, of any kind, with an end date that may cut it short.
    TDatenClass NeueSerie() {
        TDatenClass S = Serie(QStringLiteral("S%1").arg(Zahl(0, 9999)), {}, Zahl(0, 500));
        S.TagTyp = TTagTyp(Zahl(0, 2));
        int Tag = Anfang + Zahl(0, 300);
        const int Anzahl = Zahl(0, 3) == 0 ? Zahl(17, 40) : Zahl(1, 16);
        const int Schritt = Zahl(0, 7);
        for (int i = 0; i < Anzahl; ++i) {
            S.Add(Satz(Zahl(0, 15) == 0 ? Anfang + Zahl(0, 365) : Tag));
            Tag += Schritt;
        }
        if (Zahl(0, 2) == 0)
            S.EndeDatum = Anfang + Zahl(0, 365);
        return S;
    }

    TDatenClass &Irgendeine(TDaten &D) { return *D[Zahl(0, D.Count() - 1)]; }

    // Lines that keep the memory of every build before, as the main window's do.
    TTagesZeilen Wieder;

    using TAenderung = std::function<void(TDaten &)>;
    std::vector<std::pair<const char *, TAenderung>> Aenderungen() {
        return {
            {"series added", [this](TDaten &D) { D.Add(NeueSerie()); }},
            {"series deleted", [this](TDaten &D) { D.Delete(Zahl(0, D.Count() - 1)); }},
            {"Datum moved in place",
             [this](TDaten &D) {
                 TDatenClass &S = Irgendeine(D);
                 if (S.Count() > 0)
                     S.DatumListe[Zahl(0, S.Count() - 1)].Datum = Anfang + Zahl(0, 365);
             }},
            {"first Datum moved through data()",
             [this](TDaten &D) {
                 TDatenClass &S = Irgendeine(D);
                 if (S.Count() > 0)
                     S.DatumListe.data()[0].Datum = Anfang + Zahl(0, 365);
             }},
            {"record appended to the list",
             [this](TDaten &D) { Irgendeine(D).DatumListe.append(Satz(Anfang + Zahl(0, 365))); }},
            {"record added", [this](TDaten &D) { Irgendeine(D).Add(Satz(Anfang + Zahl(0, 365))); }},
            {"record inserted by date",
             [this](TDaten &D) { Irgendeine(D).InsertDatumClass(Satz(Anfang + Zahl(0, 365))); }},
            {"last record removed",
             [this](TDaten &D) {
                 TDatenClass &S = Irgendeine(D);
                 if (S.Count() > 0)
                     S.DatumListe.removeLast();
             }},
            {"records deleted",
             [this](TDaten &D) { Irgendeine(D).Delete(Zahl(0, 5), Zahl(3, 12)); }},
            {"list cleared", [this](TDaten &D) { Irgendeine(D).DatumListe.clear(); }},
            {"list sorted", [this](TDaten &D) { Irgendeine(D).Sort(); }},
            {"EndeDatum changed",
             [this](TDaten &D) { Irgendeine(D).EndeDatum = Anfang + Zahl(-10, 400); }},
            {"TagTyp changed", [this](TDaten &D) { Irgendeine(D).TagTyp = TTagTyp(Zahl(0, 2)); }},
            {"lists of two series swapped",
             [this](TDaten &D) { std::swap(Irgendeine(D).DatumListe, Irgendeine(D).DatumListe); }},
            {"series assigned from another",
             [this](TDaten &D) {
                 const TDatenClass Andere = Irgendeine(D);
                 Irgendeine(D).Assign(Andere);
             }},
            {"record changed through a reference to the list",
             [this](TDaten &D) {
                 TDatenClass &S = Irgendeine(D);
                 TDatumListe &L = S.DatumListe;
                 if (!L.isEmpty())
                     L[Zahl(0, int(L.size()) - 1)].Datum = Anfang + Zahl(-200, 600);
             }},
            {"records moved by whole years through the iterators",
             [this](TDaten &D) {
                 const int Jahre = 365 * Zahl(-2, 3);
                 for (TDatumClass &R : Irgendeine(D).DatumListe)
                     R.Datum = GanzerTag(R.Datum) + Jahre;
             }},
            {"list replaced",
             [this](TDaten &D) { Irgendeine(D).DatumListe = NeueSerie().DatumListe; }},
            {"series object assigned",
             [this](TDaten &D) {
                 const TDatenClass Neu = NeueSerie();
                 Irgendeine(D) = Neu;
             }},
            {"record far away appended",
             [this](TDaten &D) { Irgendeine(D).Add(Satz(Anfang + 365 * Zahl(-3, 70))); }},
            {"empty series removed", [](TDaten &D) { D.DeleteLeere(); }},
            {"collection moved",
             [](TDaten &D) {
                 TDaten Weg(std::move(D));
                 D = std::move(Weg);
             }},
            {"collection assigned from a copy",
             [](TDaten &D) {
                 const TDaten Kopie(D);
                 D = Kopie;
             }},
        };
    }

    void Vergleiche(const TDaten &D, const std::string &AWas) {
        // Views of a day, a week, a month and a random stretch, with different switches.
        const int Von = Anfang + Zahl(-5, 360);
        const int Laenge = std::array<int, 4>{1, 7, 31, Zahl(1, 120)}[size_t(Zahl(0, 3))];
        const int Bis = Von + Laenge - 1;
        const bool Belegt = Zahl(0, 3) != 0, Feiertag = Zahl(0, 3) != 0, Urlaub = Zahl(0, 3) != 0,
                   Unbelegt = Zahl(0, 1) == 0, Kwoche = Zahl(0, 1) == 0;
        const TVonBisClass P(Von, Bis);
        const TTagesListe L = D.Items(P, Unbelegt, Belegt, Feiertag, Urlaub, Kwoche, false);
        // A second build from the same facts gives the same lines.
        const TTagesListe Nochmal = D.Items(P, Unbelegt, Belegt, Feiertag, Urlaub, Kwoche, false);
        ASSERT_EQ(Texte(L), Texte(Nochmal)) << AWas;

        // A copy looks at every series afresh.
        const TDaten Frisch(D);
        const TTagesListe F = Frisch.Items(P, Unbelegt, Belegt, Feiertag, Urlaub, Kwoche, false);
        ASSERT_EQ(Texte(L), Texte(F)) << AWas;

        // Built into the lines of the builds before: the same lines.
        D.Items(P, Unbelegt, Belegt, Feiertag, Urlaub, Kwoche, false, Wieder);
        ASSERT_EQ(Unterschied(Wieder, L), "") << AWas;
        // Each occurrence line is the entry text of its record (after the week column).
        for (qsizetype i = 0; i < Wieder.size(); ++i) {
            if (const auto Tag = Wieder.Tag(i)) {
                ASSERT_EQ(Wieder.Sicht(i).mid(Kwoche ? 4 : 0),
                          EintragText(Tag->DatenClass, Tag->DatumNr))
                    << AWas;
            }
        }
        // Free days too, once fresh and once into the reused lines.
        const TTagesListe Frei = D.Items(P, false, false, false, false, Kwoche, true);
        D.Items(P, false, false, false, false, Kwoche, true, Wieder);
        ASSERT_EQ(Unterschied(Wieder, Frei), "") << AWas;

        std::vector<TVorkommen> Erwartet;
        if (Belegt && Feiertag && Urlaub)
            Erwartet = Gescannt(D, Von, Bis);
        else {
            for (const TVorkommen &V : Gescannt(D, Von, Bis)) {
                const TTagTyp Typ = V.Serie->TagTyp;
                if ((Typ == ttTermin && Belegt) || (Typ == ttFeiertag && Feiertag) ||
                    (Typ == ttUrlaub && Urlaub))
                    Erwartet.push_back(V);
            }
        }
        ASSERT_EQ(AusListe(L), Erwartet) << AWas;
    }
};

TEST_F(SerienFakten, EveryChangeGivesTheLinesOfAPlainScan) {
    for (int Runde = 0; Runde < 20; ++Runde) {
        TDaten D;
        for (int i = 0; i < 60; ++i)
            D.Add(NeueSerie());
        // The snapshot the main window keeps shares the lists.
        const TDaten Schnappschuss(D);
        const auto Liste = Aenderungen();
        Vergleiche(D, "before any change");
        for (int Schritt = 0; Schritt < 60; ++Schritt) {
            const auto &[Name, Tun] = Liste[size_t(Zahl(0, int(Liste.size()) - 1))];
            if (D.Count() == 0)
                D.Add(NeueSerie());
            Tun(D);
            if (D.Count() == 0)
                continue;
            Vergleiche(D, "round " + std::to_string(Runde) + ", step " + std::to_string(Schritt) +
                              ": " + Name);
            if (HasFatalFailure())
                return;
        }
        // The snapshot saw none of it.
        EXPECT_TRUE(Schnappschuss.Ident(&Schnappschuss, false));
    }
}

TEST_F(SerienFakten, ABuildLooksOnlyAtTheSeriesThatReachIntoItsPeriod) {
    // One series per day of 2024 with three records over a week, and one weekly series over
    // the whole year.
    TDaten D;
    for (int i = 0; i < 366; ++i) {
        TDatenClass S = Serie(QStringLiteral("Tag %1").arg(i), {});
        for (int k = 0; k < 3; ++k)
            S.Add(Satz(Anfang + i + 3 * k));
        D.Add(S);
    }
    TDatenClass Woche = Serie(QStringLiteral("Woche"), {});
    for (int i = 0; i < 53; ++i)
        Woche.Add(Satz(Anfang + 7 * i));
    D.Add(Woche);

    const TVonBisClass EinTag(Anfang + 100, Anfang + 100);
    std::vector<TVorkommen> Erwartet = Gescannt(D, Anfang + 100, Anfang + 100);
    ASSERT_EQ(Erwartet.size(), 3u);
    // The first build files every series.
    EXPECT_EQ(AusListe(D.Items(EinTag, false, true, true, true, false, false)), Erwartet);
    EXPECT_EQ(D.GepruefteSerien(), 367u + 8u);
    // Then only days 94 to 100 start series whose records reach day 100, and the weekly
    // series does.
    EXPECT_EQ(AusListe(D.Items(EinTag, false, true, true, true, false, false)), Erwartet);
    EXPECT_EQ(D.GepruefteSerien(), 8u);

    // A series added and one moved into the day: both are seen.
    D.Add(Serie(QStringLiteral("neu"), {Tag(Anfang + 100)}));
    D[5]->DatumListe[2].Datum = Anfang + 100;
    Erwartet = Gescannt(D, Anfang + 100, Anfang + 100);
    ASSERT_EQ(Erwartet.size(), 5u);
    EXPECT_EQ(AusListe(D.Items(EinTag, false, true, true, true, false, false)), Erwartet);

    // Unchanged, the next build again looks only at the series of the day (D[5] now reaches
    // from day 5 to day 100, and the new one).
    EXPECT_EQ(AusListe(D.Items(EinTag, false, true, true, true, false, false)), Erwartet);
    EXPECT_EQ(D.GepruefteSerien(), 10u);
    // A view of another day: another few series.
    EXPECT_EQ(AusListe(D.Items(TVonBisClass(Anfang + 300, Anfang + 301), false, true, true, true,
                               false, false)),
              Gescannt(D, Anfang + 300, Anfang + 301));
    EXPECT_LE(D.GepruefteSerien(), 12u);
}

TEST_F(SerienFakten, ASeriesChangedThroughAnEntryReferenceIsSeen) {
    // The main window changes a series through the reference of the line it stands on.
    TDaten D;
    D.Add(Serie(QStringLiteral("eins"), {Tag(T(2024, 3, 4))}));
    D.Add(Serie(QStringLiteral("zwei"), {Tag(T(2024, 3, 6))}));
    const TVonBisClass Woche(T(2024, 3, 4), T(2024, 3, 10));
    TTagesListe L = D.Items(Woche, false, true, true, true, false, false);
    ASSERT_EQ(AusListe(L).size(), 2u);
    ASSERT_TRUE(L[0].Tag);
    TDatenClass *S = L[0].Tag->DatenClass;
    S->DatumListe[0].Datum = T(2024, 3, 20);
    S->DatumListe[0].VonDatum = T(2024, 3, 20);
    S->DatumListe[0].BisDatum = T(2024, 3, 20);
    L = D.Items(Woche, false, true, true, true, false, false);
    ASSERT_EQ(AusListe(L).size(), 1u);
    EXPECT_EQ(AusListe(L)[0].Serie->Kurztext, QStringLiteral("zwei"));
    S->EndeDatum = T(2024, 1, 1);
    D[1]->EndeDatum = T(2024, 3, 5);
    EXPECT_TRUE(AusListe(D.Items(Woche, false, true, true, true, false, false)).empty());
}

} // namespace
