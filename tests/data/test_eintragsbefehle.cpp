// The changes the entry commands make to the calendar.

#include "common/Bausteine.h"
#include "common/Zeichentabelle.h"
#include "data/Eintragsbefehle.h"
#include "data/Wiederholung.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A weekly series from Monday 4 March 2024, each span two days long, expanded to 2100.
TDatenClass Woechentlich() {
    TDatenClass S =
        Serie(QStringLiteral("Kurs"),
              {Rec(T(2024, 3, 4), T(2024, 3, 4), T(2024, 3, 5), KodiereZeit(18, 0))}, 3);
    S.AnzeigenTyp = at1Woche;
    SerieErzeugen(S);
    return S;
}

// The template of an edit: infos of ASerie, one record.
TDatenClass Edit(const TDatenClass &ASerie, TDateTime AVon, int ADauer, TDateTime AZeit,
                 TAktivTyp AAktiv = avAktiv) {
    TDatenClass E;
    E.AssignInfos(ASerie);
    E.Add(Rec(AVon, AVon, AVon + ADauer - 1, AZeit, AAktiv));
    return E;
}

TEST(Eintragsbefehle, FormatSLaesstWerteUnangetastet) {
    EXPECT_EQ(FormatS(QStringLiteral("A %s B %s C %s"),
                      {QStringLiteral("%s 100%"), QStringLiteral("%1")}),
              QStringLiteral("A %s 100% B %1 C %s"));
}

TEST(Eintragsbefehle, NeueSerieBekommtNeueIdUndWirdAktivErzeugt) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Alt"), {Tag(T(2024, 1, 1))}, 0));
    TDatenClass Vorlage =
        Serie(QStringLiteral("Neu"),
              {Rec(T(2024, 3, 5), T(2024, 3, 5), T(2024, 3, 5), 0, avDeaktiv)}, 0, 4);
    Vorlage.AnzeigenTyp = at1Jahr;
    const TDatenClass *Neu = NeueSerieHinzufuegen(D, TTagClass(0, &Vorlage));
    ASSERT_NE(Neu, nullptr);
    EXPECT_EQ(D.Count(), 2);
    EXPECT_EQ(Neu->Id, 1);
    EXPECT_EQ(Neu->IdDatei, 0);
    EXPECT_EQ(Neu->Count(), 2100 - 2024 + 1);
    EXPECT_EQ((*Neu)[0].AktivTyp, avAktiv);
    EXPECT_EQ(GanzerTag((*Neu)[Neu->Count() - 1].Datum), GanzerTag(T(2100, 3, 5)));
}

TEST(Eintragsbefehle, DritteSpanneVerschobenNurAktuelleOderAuchFolgende) {
    const TDatenClass Vorher = Woechentlich();
    // Span 3 is records 4 and 5 (18 and 19 March); span 4 is deactivated.
    TDatenClass Nur = Vorher;
    Nur.DatumListe[6].AktivTyp = Nur.DatumListe[7].AktivTyp = avDeaktiv;
    TDatenClass Folgende = Nur;
    const TDatumVonBisNr Sp{4, 5};

    const int NrNur =
        SerieBearbeiten(Nur, Sp, Edit(Nur, T(2024, 3, 19), 2, KodiereZeit(18, 0)), 3, true, false);
    EXPECT_EQ(NrNur, 4);
    EXPECT_EQ(Nur.Count(), Vorher.Count());
    EXPECT_EQ(Tage(Nur).mid(0, 8),
              (QList<int>{int(T(2024, 3, 4)), int(T(2024, 3, 5)), int(T(2024, 3, 11)),
                          int(T(2024, 3, 12)), int(T(2024, 3, 19)), int(T(2024, 3, 20)),
                          int(T(2024, 3, 25)), int(T(2024, 3, 26))}));
    EXPECT_EQ(Nur.AnzeigenTyp, at1Woche);
    EXPECT_EQ(Nur[6].AktivTyp, avDeaktiv);

    const int NrFolgende = SerieBearbeiten(
        Folgende, Sp, Edit(Folgende, T(2024, 3, 19), 2, KodiereZeit(18, 0), avDeaktiv), 3, false,
        false);
    EXPECT_EQ(NrFolgende, 4);
    EXPECT_EQ(Tage(Folgende).mid(0, 8),
              (QList<int>{int(T(2024, 3, 4)), int(T(2024, 3, 5)), int(T(2024, 3, 11)),
                          int(T(2024, 3, 12)), int(T(2024, 3, 19)), int(T(2024, 3, 20)),
                          int(T(2024, 3, 26)), int(T(2024, 3, 27))}));
    for (int I = 4; I < Folgende.Count(); ++I)
        ASSERT_EQ(Folgende[I].AktivTyp, avAktiv) << I;
    EXPECT_LE(GanzerTag(Folgende[Folgende.Count() - 1].Datum), KalMaxDatum);
}

TEST(Eintragsbefehle, ZeitAenderungNachReichweite) {
    struct Fall {
        bool Aktueller;
        bool Alle;
        int ErsterGeaendert;
        int LetzterGeaendert; // -1: the last record
    };
    const Fall Faelle[] = {{false, true, 0, -1}, {true, false, 4, 5}, {false, false, 4, -1}};
    for (const Fall &F : Faelle) {
        TDatenClass S = Woechentlich();
        S.EndeDatum = T(2024, 6, 30);
        const TDateTime Neu = KodiereZeit(9, 30);
        SerieBearbeiten(S, {4, 5}, Edit(S, T(2024, 3, 18), 2, Neu), 2, F.Aktueller, F.Alle);
        const int Letzter = F.LetzterGeaendert < 0 ? S.Count() - 1 : F.LetzterGeaendert;
        for (int I = 0; I < S.Count(); ++I) {
            const bool Geaendert = I >= F.ErsterGeaendert && I <= Letzter;
            ASSERT_EQ(S[I].VonZeit, Geaendert ? Neu : KodiereZeit(18, 0))
                << I << " Aktueller " << F.Aktueller << " Alle " << F.Alle;
        }
        // The calendar limit comes from the edit as well, the dates stay.
        EXPECT_EQ(S.Count(), Woechentlich().Count());
    }
}

TEST(Eintragsbefehle, LoeschenDerSpanne) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Einmal"), {Tag(T(2024, 3, 5))}, 0));
    TDatenClass Zwei = Serie(QStringLiteral("Zwei"), {Tag(T(2024, 3, 5)), Tag(T(2024, 4, 5))}, 1);
    Zwei.EndeDatum = T(2024, 3, 31);
    D.Add(Zwei);

    // The only span: the empty series stays.
    EXPECT_FALSE(SpanneLoeschen(D, D[0], {0, 0}));
    EXPECT_EQ(D.Count(), 2);
    EXPECT_EQ(D[0]->Count(), 0);
    // What is left lies beyond the calendar limit: the series goes.
    TDatenClass *S = D[1];
    EXPECT_TRUE(SpanneLoeschen(D, S, {0, 0}));
    EXPECT_EQ(D.Count(), 1);
    EXPECT_EQ(D[0]->Kurztext, QStringLiteral("Einmal"));
}

TEST(Eintragsbefehle, KopierenAmZweitenTagUndEinfuegenAmZehntenMaerz) {
    TDaten D;
    TDatenClass Drei = Serie(QStringLiteral("Messe"),
                             {Rec(T(2024, 3, 1), T(2024, 3, 1), T(2024, 3, 3), KodiereZeit(8, 0)),
                              Rec(T(2024, 3, 2), T(2024, 3, 1), T(2024, 3, 3), KodiereZeit(8, 0)),
                              Rec(T(2024, 3, 3), T(2024, 3, 1), T(2024, 3, 3), KodiereZeit(8, 0))},
                             0);
    Drei.EndeDatum = T(2024, 3, 10);
    D.Add(Drei);
    auto G = SpanneMerken(D[0], 1, true);
    ASSERT_TRUE(G);
    EXPECT_EQ(G->DatumNr, 1);
    EXPECT_EQ(G->Datums->Count(), 3);

    // 3 March would make the span 2 to 4 March: it touches the source.
    EXPECT_FALSE(EinfuegenPruefen(*G, T(2024, 3, 3)));
    // 4 to 6 March lies right after the source.
    EXPECT_TRUE(EinfuegenPruefen(*G, T(2024, 3, 5)));
    ASSERT_TRUE(EinfuegenPruefen(*G, T(2024, 3, 10)));
    EXPECT_EQ(Tage(*G->Datums),
              (QList<int>{int(T(2024, 3, 9)), int(T(2024, 3, 10)), int(T(2024, 3, 11))}));
    for (const TDatumClass &R : G->Datums->DatumListe) {
        EXPECT_EQ(R.VonDatum, T(2024, 3, 9));
        EXPECT_EQ(R.BisDatum, T(2024, 3, 11));
        EXPECT_EQ(R.VonZeit, KodiereZeit(8, 0));
    }

    // A one-time entry: a new series, its limit raised to the span's end.
    TDatenClass *Ziel = GemerktEinfuegen(D, *G);
    ASSERT_NE(Ziel, nullptr);
    EXPECT_EQ(D.Count(), 2);
    EXPECT_EQ(Ziel->Id, 1);
    EXPECT_EQ(G->DatenClass, Ziel);
    EXPECT_EQ(Ziel->EndeDatum, T(2024, 3, 11));
    EXPECT_EQ(D[0]->Count(), 3);
    // A second paste is checked against the first pasted copy.
    EXPECT_FALSE(EinfuegenPruefen(*G, T(2024, 3, 12)));
    EXPECT_TRUE(EinfuegenPruefen(*G, T(2024, 3, 14)));
    // Nor may it leave the calendar.
    EXPECT_FALSE(EinfuegenPruefen(*G, KalMinDatum));
    EXPECT_FALSE(EinfuegenPruefen(*G, KalMaxDatum));
}

TEST(Eintragsbefehle, AusschneidenUndEinfuegenInDerSerie) {
    TDaten D;
    D.Add(Woechentlich());
    TDatenClass *S = D[0];
    const int Vorher = S->Count();
    auto G = SpanneMerken(S, 4, false);
    S->Delete(4, 5);
    // Span 3 moved to Wednesday and Thursday of the week before.
    ASSERT_TRUE(EinfuegenPruefen(*G, T(2024, 3, 13)));
    EXPECT_EQ(GemerktEinfuegen(D, *G), S);
    EXPECT_EQ(D.Count(), 1);
    EXPECT_EQ(S->Count(), Vorher);
    EXPECT_EQ(Tage(*S).mid(2, 6),
              (QList<int>{int(T(2024, 3, 11)), int(T(2024, 3, 12)), int(T(2024, 3, 13)),
                          int(T(2024, 3, 14)), int(T(2024, 3, 25)), int(T(2024, 3, 26))}));
}

TEST(Eintragsbefehle, SprungZiele) {
    TDatenClass S = Woechentlich();
    S.EndeDatum = T(2024, 3, 18); // the last shown record is 18 March (index 4)
    EXPECT_EQ(SerienSprungZiel(S, 3, 1, false), 0);
    EXPECT_EQ(SerienSprungZiel(S, 0, 1, false), -1);
    EXPECT_EQ(SerienSprungZiel(S, 3, 2, false), 4);
    EXPECT_EQ(SerienSprungZiel(S, 4, 2, false), -1);
    EXPECT_EQ(SerienSprungZiel(S, 4, 2, true), -1); // 19 March lies beyond the limit
    EXPECT_EQ(SerienSprungZiel(S, 3, 2, true), 4);
    EXPECT_EQ(SerienSprungZiel(S, 0, 1, true), -1);
    EXPECT_EQ(SerienSprungZiel(S, 1, 1, true), 0);
}

TEST(Eintragsbefehle, MailMitZaehlerUndUndzeichen) {
    TDatenClass S = Serie(QStringLiteral("Müller & Söhne"),
                          {Tag(T(2024, 3, 1)), Tag(T(2024, 3, 2)), Tag(T(2024, 3, 3))});
    S.CounterS = true;
    S.CounterStart = 5;
    S.Langtext = QStringLiteral("Zeile 1\nZeile=2?#%") + QString(1000, u'x');
    const QString A = MailAdresse(S, 2);
    EXPECT_TRUE(A.startsWith(QStringLiteral("mailto:?subject=KV:%20M%C3%BCller%20%26%20S%C3%B6hne%"
                                            "20(7)&body=Zeile%201%0D%0AZeile%3D2%3F%23%25xx")))
        << A.toStdString();
    const QUrl Url(A, QUrl::StrictMode);
    ASSERT_TRUE(Url.isValid());
    const QString Query = Url.query(QUrl::FullyEncoded);
    const QString Betreff = Query.section(QLatin1Char('&'), 0, 0).mid(8);
    const QString Text = Query.section(QLatin1Char('&'), 1).mid(5);
    EXPECT_EQ(QUrl::fromPercentEncoding(Betreff.toLatin1()),
              QStringLiteral("KV: Müller & Söhne (7)"));
    const QString Koerper = QUrl::fromPercentEncoding(Text.toLatin1());
    // 400 characters of the long text, its line break written as CR LF.
    EXPECT_EQ(Koerper.size(), 401);
    EXPECT_TRUE(Koerper.startsWith(QStringLiteral("Zeile 1\r\nZeile=2?#%x")));
}

} // namespace

namespace {

// Paste: a memo whose texts the file cannot carry (a series that reached the collection
// without a door, as a program may build one) becomes a series with the texts the file
// keeps, for every row of the character table; the caller is told exactly when that changed
// them, and a second paste of the same memo has nothing left to change.
TEST(Eintragsbefehle, EinfuegenMachtDieTexteDateitauglich) {
    for (const TZeichenFall &F : Zeichenfaelle()) {
        SCOPED_TRACE(F.Gespeichert.toStdString());
        TDaten D;
        TDatenClass Quelle = Serie(F.Ein, {Tag(T(2024, 3, 1))}, 0);
        Quelle.Langtext = F.Ein + QStringLiteral("\r\n") + F.Ein;
        D.Add(Quelle);
        auto G = SpanneMerken(D[0], 0, true);
        ASSERT_TRUE(EinfuegenPruefen(*G, T(2024, 3, 8)));
        bool ErsetztS = !F.ErsetztS();
        TDatenClass *Ziel = GemerktEinfuegen(D, *G, &ErsetztS);
        ASSERT_NE(Ziel, nullptr);
        EXPECT_EQ(ErsetztS, F.ErsetztS());
        EXPECT_EQ(Ziel->Kurztext, F.Gespeichert);
        EXPECT_EQ(Ziel->Langtext, F.Gespeichert + QStringLiteral("\r\n") + F.Gespeichert);
        ASSERT_TRUE(EinfuegenPruefen(*G, T(2024, 3, 15)));
        ASSERT_NE(GemerktEinfuegen(D, *G, &ErsetztS), nullptr);
        EXPECT_FALSE(ErsetztS);
    }
}

} // namespace
