// The search in entries: which series match, which occurrence is the target, the order.

#include "common/Bausteine.h"
#include "search/Eintragssuche.h"

#include <gtest/gtest.h>

namespace {

// A weekly series of AAnzahl one-day occurrences from AErster on.
TDatenClass Woechentlich(const QString &AKurz, TDateTime AErster, int AAnzahl, int AId) {
    TDatenClass S = Serie(AKurz, {}, AId);
    for (int I = 0; I < AAnzahl; ++I)
        S.Add(Tag(AErster + 7 * I));
    return S;
}

QStringList Zeilen(const QList<TFundstelle> &AFunde) {
    QStringList L;
    for (const TFundstelle &F : AFunde)
        L << F.Zeile;
    return L;
}

} // namespace

TEST(Eintragssuche, MatchingIgnoresCaseInTermAndText) {
    TDatenClass Zahnarzt = Serie(QStringLiteral("Zahnarzt"), {Tag(T(2024, 3, 6))});
    TDatenClass Aerztin = Serie(QStringLiteral("Ärztin Dr. Öz"), {Tag(T(2024, 3, 6))});
    Aerztin.Langtext = QStringLiteral("Befund zur STRASSE mitnehmen");
    const struct {
        const char *Begriff; // as typed; the program searches it in lower case
        int SuchNr;
        bool Zahnarzt, Aerztin;
    } Faelle[] = {
        {"Arzt", sbKurztext, true, false},
        {"ARZT", sbBeide, true, false},
        {"ÄRZTIN", sbKurztext, false, true},
        {"dr. öz", sbKurztext, false, true},
        {"ÄRZTIN", sbLangtext, false, false}, // the short text is not looked at
        {"strasse", sbLangtext, false, true},
        {"strasse", sbKurztext, false, false},
        {"strasse", sbBeide, false, true},
        {" ", sbKurztext, false, true}, // a blank is a character like any other
        {"zahnärzt", sbBeide, false, false},
    };
    for (const auto &F : Faelle) {
        const QString Begriff = QString::fromUtf8(F.Begriff).toLower();
        SCOPED_TRACE(F.Begriff);
        SCOPED_TRACE(F.SuchNr);
        EXPECT_EQ(SeriePasst(Zahnarzt, Begriff, F.SuchNr), F.Zahnarzt);
        EXPECT_EQ(SeriePasst(Aerztin, Begriff, F.SuchNr), F.Aerztin);
    }
}

TEST(Eintragssuche, TargetIsTheFirstOccurrenceAfterTheStartDayWithinTheLimit) {
    // Weekly on Wednesdays, 6 March to 27 March 2024.
    TDatenClass S = Woechentlich(QStringLiteral("Kurs"), T(2024, 3, 6), 4, 1);
    const struct {
        TDateTime Start;
        TDateTime Ende;
        TDateTime Ziel;
    } Faelle[] = {
        {T(2024, 3, 5), KalMaxDatum, T(2024, 3, 6)},
        // The start day itself is passed over, so that searching again moves on.
        {T(2024, 3, 6), KalMaxDatum, T(2024, 3, 13)},
        {T(2024, 3, 7), KalMaxDatum, T(2024, 3, 13)},
        // Every occurrence on or before the start day: the first one.
        {T(2024, 3, 27), KalMaxDatum, T(2024, 3, 6)},
        {T(2030, 1, 1), KalMaxDatum, T(2024, 3, 6)},
        // Occurrences after the series' end date are passed over.
        {T(2024, 3, 13), T(2024, 3, 20), T(2024, 3, 20)},
        {T(2024, 3, 13), T(2024, 3, 19), T(2024, 3, 6)},
        {T(2024, 3, 1), T(2024, 3, 1), T(2024, 3, 6)}, // the limit before every occurrence
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(DatumText(F.Start).toStdString() + " bis " + DatumText(F.Ende).toStdString());
        S.EndeDatum = F.Ende;
        const int Nr = SuchZiel(S, F.Start);
        ASSERT_GE(Nr, 0);
        EXPECT_EQ(TDateTime(S[Nr].Datum), F.Ziel);

        // A list out of order gives the same day.
        TDatenClass Ungeordnet = S;
        TDatumListe L = S.DatumListe;
        std::reverse(L.begin(), L.end());
        Ungeordnet.Assign(L);
        ASSERT_FALSE(Ungeordnet.Sortiert());
        const int UNr = SuchZiel(Ungeordnet, F.Start);
        ASSERT_GE(UNr, 0);
        EXPECT_EQ(TDateTime(Ungeordnet[UNr].Datum), F.Ziel);
    }
    EXPECT_EQ(SuchZiel(Serie(QStringLiteral("Leer"), {}), T(2024, 3, 1)), -1);
}

TEST(Eintragssuche, LongSeriesFindTheirTargetWithoutScanning) {
    // A daily series from 1900 to 2100 (over 73,000 records): the target of a start day in
    // the middle, at the end and before the start.
    TDatenClass S = Serie(QStringLiteral("Täglich"), {}, 1);
    for (TDateTime D = KalMinDatum; D <= KalMaxDatum; D += 1)
        S.Add(Tag(D));
    EXPECT_EQ(TDateTime(S[SuchZiel(S, T(2024, 3, 5))].Datum), T(2024, 3, 6));
    EXPECT_EQ(SuchZiel(S, KalMaxDatum), 0);
    EXPECT_EQ(SuchZiel(S, KalMinDatum - 5), 0);
    S.EndeDatum = T(2000, 1, 1);
    EXPECT_EQ(TDateTime(S[SuchZiel(S, T(1999, 12, 31))].Datum), T(2000, 1, 1));
    EXPECT_EQ(SuchZiel(S, T(2000, 1, 1)), 0);
}

TEST(Eintragssuche, FoundListIsSortedAndNamesTheCollectionsSeries) {
    TDaten D;
    D.Add(Serie(QStringLiteral("zahnarzt Kontrolle"), {Tag(T(2024, 3, 20))}, 1));
    D.Add(Serie(QStringLiteral("Arzt"), {Tag(T(2024, 1, 10)), Tag(T(2024, 4, 10))}, 2));
    D.Add(Serie(QStringLiteral("Augenarzt"), {}, 3)); // no occurrence: not looked at
    D.Add(Serie(QStringLiteral("Bäcker"), {Tag(T(2024, 3, 6))}, 4));
    D.Add(Serie(QStringLiteral("ARZT"), {Tag(T(2024, 5, 1))}, 5, 7)); // a file loaded for display
    const QList<TFundstelle> Funde =
        EintraegeSuchen(D, QStringLiteral("arzt"), sbKurztext, T(2024, 3, 5));
    // Sorted without regard to case; equal texts keep the collection's order.
    EXPECT_EQ(Zeilen(Funde), (QStringList{QStringLiteral("\"Arzt\""), QStringLiteral("\"ARZT\""),
                                          QStringLiteral("\"zahnarzt Kontrolle\"")}));
    ASSERT_EQ(Funde.size(), 3);
    EXPECT_EQ(Funde[0].Tag.DatenClass, D[1]);
    EXPECT_EQ(TDateTime((*D[1])[Funde[0].Tag.DatumNr].Datum), T(2024, 4, 10));
    EXPECT_EQ(Funde[1].Tag.DatenClass, D[4]);
    EXPECT_EQ(Funde[2].Tag.DatenClass, D[0]);
    EXPECT_EQ(Funde[2].Tag.DatumNr, 0);

    EXPECT_TRUE(EintraegeSuchen(D, QStringLiteral("augen"), sbBeide, T(2024, 3, 5)).isEmpty());
    EXPECT_TRUE(EintraegeSuchen(TDaten(), QStringLiteral("a"), sbBeide, 0).isEmpty());
}
