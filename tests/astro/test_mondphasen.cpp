// New and full moon instants against the published table of the U.S. Naval Observatory
// (tests/fixtures/mondphasen_usno.txt names the source).

#include "astro/Mondphasen.h"

#include <QDate>
#include <QFile>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct TReferenz {
    TMondphase Phase;
    TDateTime Zeit;
    QString Text;
};

QList<TReferenz> Referenzen() {
    QList<TReferenz> Liste;
    QFile F(QStringLiteral(KALVORA_FIXTURES "/mondphasen_usno.txt"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream S(&F);
    while (!S.atEnd()) {
        const QString Zeile = S.readLine();
        if (Zeile.isEmpty() || Zeile.startsWith(QLatin1Char('#')))
            continue;
        // "N 1900-01-01 13:52"
        const QDate D = QDate::fromString(Zeile.mid(2, 10), QStringLiteral("yyyy-MM-dd"));
        const int Stunde = Zeile.mid(13, 2).toInt();
        const int Minute = Zeile.mid(16, 2).toInt();
        EXPECT_TRUE(D.isValid()) << Zeile.toStdString();
        Liste.append(
            {Zeile.startsWith(QLatin1Char('F')) ? TMondphase::Vollmond : TMondphase::Neumond,
             TagAusDatum(D) + KodiereZeit(Stunde, Minute), Zeile});
    }
    return Liste;
}

double Sekunden(TDateTime A, TDateTime B) {
    return (A - B) * 86400.0;
}

// The allowed difference. The published minutes are rounded (up to 30 s) and the series is
// good to about 20 s. Up to 2060 one minute holds. After that the difference grows with the
// prediction of Delta T: our Espenak-Meeus extrapolation gives 158 s for 2080 and 204 s for
// 2100, the observatory's service about 40 s and 90 s less; the instants in dynamical time
// still agree as well as in the past.
double Grenze(TDateTime AZeit) {
    const int Jahr = DatumAusTag(AZeit).year();
    return Jahr <= 2060 ? 60.0 : Jahr <= 2080 ? 90.0 : 120.0;
}

} // namespace

TEST(Mondphasen, EveryPublishedInstantWithinTheLimit) {
    const QList<TReferenz> Liste = Referenzen();
    ASSERT_EQ(Liste.size(), 273);
    double Groesste = 0;
    for (const TReferenz &R : Liste) {
        // The next phase from a day before and from just before the allowed difference.
        const TDateTime Vorher = NaechsteMondphase(R.Phase, R.Zeit - 1.0);
        const TDateTime Knapp =
            NaechsteMondphase(R.Phase, R.Zeit - (Grenze(R.Zeit) + 1.0) / 86400.0);
        EXPECT_LE(std::fabs(Sekunden(Vorher, R.Zeit)), Grenze(R.Zeit)) << R.Text.toStdString();
        EXPECT_EQ(Vorher, Knapp) << R.Text.toStdString();
        if (DatumAusTag(R.Zeit).year() <= 2060)
            Groesste = std::max(Groesste, std::fabs(Sekunden(Vorher, R.Zeit)));
    }
    RecordProperty("largest_difference_seconds_to_2060", int(std::lround(Groesste)));
    EXPECT_LE(Groesste, 60.0);
}

TEST(Mondphasen, YearsListEveryPhaseInTimeOrder) {
    const QList<TReferenz> Liste = Referenzen();
    for (int Jahr = 1900; Jahr <= 2100; Jahr += 20) {
        SCOPED_TRACE(Jahr);
        QList<TReferenz> Soll;
        for (const TReferenz &R : Liste)
            if (DatumAusTag(R.Zeit).year() == Jahr)
                Soll.append(R);
        const QList<TMondphasenZeit> Ist = MondphasenDerJahre(Jahr, Jahr);
        ASSERT_EQ(Ist.size(), Soll.size());
        for (qsizetype I = 0; I < Ist.size(); ++I) {
            EXPECT_EQ(Ist[I].Phase, Soll[I].Phase) << Soll[I].Text.toStdString();
            EXPECT_LE(std::fabs(Sekunden(Ist[I].Zeit, Soll[I].Zeit)), Grenze(Soll[I].Zeit))
                << Soll[I].Text.toStdString();
        }
    }
    // Two years at once are the two years one after the other.
    EXPECT_EQ(MondphasenDerJahre(2024, 2025).size(),
              MondphasenDerJahre(2024, 2024).size() + MondphasenDerJahre(2025, 2025).size());
    EXPECT_TRUE(MondphasenDerJahre(2025, 2024).isEmpty());
}

TEST(Mondphasen, NextPhaseAtOrAfterTheInstant) {
    // The full moon of 21 January 2000, 04:40 UT (USNO): asked at that instant's exact value
    // the same phase comes back; a minute later the next one, a synodic month on.
    const TDateTime Voll = NaechsteMondphase(TMondphase::Vollmond, TagAusDatum(QDate(2000, 1, 20)));
    EXPECT_EQ(NaechsteMondphase(TMondphase::Vollmond, Voll), Voll);
    const TDateTime Naechster = NaechsteMondphase(TMondphase::Vollmond, Voll + 1.0 / 1440);
    EXPECT_NEAR(Naechster - Voll, 29.53, 0.8);
}

TEST(Mondphasen, DeltaTFollowsThePolynomials) {
    // Values of the Espenak-Meeus expressions at the start of their ranges.
    EXPECT_NEAR(DeltaT(1900), -2.79, 0.01);
    EXPECT_NEAR(DeltaT(1950), 29.07, 0.01);
    EXPECT_NEAR(DeltaT(2000), 63.86, 0.01);
    EXPECT_NEAR(DeltaT(2010), 62.92 + 3.2217 + 0.5589, 0.01);
    EXPECT_NEAR(DeltaT(2100), -20 + 32 * 2.8 * 2.8 - 0.5628 * 50, 0.01);
}
