// Every shape of the big calendar (GrosserKalender.h), at a small size: a period read alone
// from the file shows the lines the whole calendar shows, and its iCalendar export reads back
// to the same records and expands (tests/ical/korpus_referenz.py) to the spans they show.

#include "GrosserKalender.h"
#include "ICalReferenz.h"

#include "data/DatumZeit.h"
#include "data/KalenderDatei.h"
#include "data/TagesZeilen.h"
#include "data/Uhr.h"
#include "ical/ICalendar.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList Zeilen(const TDaten &AD, int AVon, int ABis) {
    QStringList L;
    for (const TTagesZeile &Z :
         AD.Items(TVonBisClass(AVon, ABis), true, true, true, true, true, false))
        L.append(Z.Text);
    return L;
}

TEST(GrosseFormen, APeriodReadAloneShowsTheLinesOfTheWholeCalendar) {
    SetzeUhr(TagAusDatum(QDate(2026, 12, 16)) + 0.5);
    QTemporaryDir Ordner;
    for (int F = 0; F < GrosseFormAnzahl; ++F) {
        SCOPED_TRACE(GrosseFormName(TGrosseForm(F)));
        const QString Datei = Ordner.filePath(QStringLiteral("g%1.kvk").arg(F));
        ASSERT_TRUE(SchreibeGrossenKalender(Datei, 300, TGrosseForm(F)));
        TDaten Ganz;
        ASSERT_TRUE(Ganz.LoadFromFile(Datei, false, 0));
        int Weniger = 0;
        // Days spread over the entries' years and beyond, one day and a week each.
        for (int Von = int(TagAusDatum(QDate(2019, 12, 30)));
             Von < int(TagAusDatum(QDate(2032, 1, 1))); Von += 37) {
            for (const int Tage : {1, 7}) {
                TDaten Teil;
                ASSERT_TRUE(TKalenderDatei::LadenZeitraum(Teil, Datei, Von, Von + Tage - 1));
                EXPECT_EQ(Zeilen(Teil, Von, Von + Tage - 1), Zeilen(Ganz, Von, Von + Tage - 1))
                    << Von;
                Weniger += Teil.Count() < Ganz.Count() / 2;
            }
        }
        EXPECT_GT(Weniger, 100);
    }
    ZuruecksetzenUhr();
}

TEST(GrosseFormen, TheExportReadsBackAsItsRecordsAndExpandsToTheirSpans) {
    SetzeUhr(TagAusDatum(QDate(2026, 12, 16)) + 0.5);
    QTemporaryDir Ordner;
    QList<QByteArray> Texte;
    std::vector<QStringList> Soll;
    for (int F = 0; F < GrosseFormAnzahl; ++F) {
        SCOPED_TRACE(GrosseFormName(TGrosseForm(F)));
        const QString Datei = Ordner.filePath(QStringLiteral("g%1.kvk").arg(F));
        ASSERT_TRUE(SchreibeGrossenKalender(Datei, 200, TGrosseForm(F)));
        TDaten Ganz;
        ASSERT_TRUE(Ganz.LoadFromFile(Datei, false, 0));
        const QByteArray Text = ICalText(Ganz);
        // Compact: a series edited once is a rule for each of its runs.
        EXPECT_LE(Text.count("BEGIN:VEVENT"), 2 * Ganz.Count());
        const TICalLesen L = ICalAusText(Text, QStringLiteral("export.ics"));
        ASSERT_TRUE(L.Fehler.isEmpty()) << L.Fehler.toStdString();
        std::vector<QStringList> Saetze;
        for (int i = 0; i < Ganz.Count(); ++i)
            if (QStringList S = GezeigteSaetze(*Ganz[i]); !S.isEmpty())
                Saetze.push_back(S);
        ASSERT_EQ(L.Serien.size(), Saetze.size());
        for (size_t k = 0; k < Saetze.size(); ++k)
            EXPECT_EQ(GezeigteSaetze(L.Serien[k]), Saetze[k]) << k;
        Texte.append(Text);
        Soll.push_back(GezeigteSpannen(Ganz, 2019, 2032));
    }
    QString Fehler;
    const std::vector<QStringList> Ist = ReferenzSpannen(Texte, 2019, 2032, Fehler);
    ASSERT_EQ(Ist.size(), Soll.size()) << Fehler.toStdString();
    for (size_t F = 0; F < Ist.size(); ++F) {
        SCOPED_TRACE(GrosseFormName(TGrosseForm(F)));
        EXPECT_GT(Soll[F].size(), 200);
        EXPECT_EQ(Ist[F].join(u'\n').toStdString(), Soll[F].join(u'\n').toStdString());
    }
    ZuruecksetzenUhr();
}

} // namespace
