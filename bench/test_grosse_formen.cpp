// Every shape of the big calendar (GrosserKalender.h), at a small size: a period read alone
// from the file shows the lines the whole calendar shows.

#include "GrosserKalender.h"

#include "data/DatumZeit.h"
#include "data/KalenderDatei.h"
#include "data/TagesZeilen.h"
#include "data/Uhr.h"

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

} // namespace
