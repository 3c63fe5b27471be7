// The 16-byte occurrence record: what its fields give back, in memory and through a file.

#include "common/Bausteine.h"
#include "common/SkriptMeldungen.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The size is checked while compiling, so a field that makes the record larger stops the build
// before a test runs.
TEST(DatumClass, SixteenBytesWithTheDefaultsOfANewRecord) {
    static_assert(sizeof(TDatumClass) == 16);
    const TDatumClass R;
    EXPECT_EQ(R.Datum, 0.0);
    EXPECT_EQ(R.VonDatum, 0.0);
    EXPECT_EQ(R.BisDatum, 0.0);
    EXPECT_EQ(R.VonZeit, 0.0);
    EXPECT_EQ(R.AktivTyp, avAktiv);
    EXPECT_FALSE(R.GanzerTagS);
    EXPECT_FALSE(R.LoeschenS);
}

// Goes through all 1440 minutes of a day. The comparison of doubles is exact: the field must give
// back the very number KodiereZeit makes, not one close to it, or times read from a record would
// differ from freshly encoded ones.
TEST(DatumClass, EveryMinuteReadsBackAsKodiereZeit) {
    TDatumClass R;
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            R.VonZeit = KodiereZeit(h, m);
            const TDateTime Zurueck = R.VonZeit;
            ASSERT_EQ(Zurueck, KodiereZeit(h, m)) << h << ":" << m;
            ASSERT_EQ(ZeitText(R.VonZeit), ZeitText(KodiereZeit(h, m)));
            // Minutes count from midnight, so 9:30 is 9 * 60 + 30 = 570.
            ASSERT_EQ(R.VonZeit.Minute(), h * 60 + m);
        }
    }
}

TEST(DatumClass, ValuesKeepWhatTheFileKeepsOfThem) {
    struct TFall {
        TDateTime Zeit;
        int Minute; // what "hh:mm" in a file says
    };
    // Zeit is what gets assigned, Minute what must remain. 23:59:59.999 stays 1439, since 1440
    // would be a time no day has; 45000 plus 7:30 gives 450, and NaN falls back to midnight.
    const TFall Faelle[] = {
        {0, 0},
        {KodiereZeit(23, 59), 23 * 60 + 59},
        {KodiereZeit(23, 59, 30), 23 * 60 + 59},      // seconds are dropped, as in the file
        {KodiereZeit(23, 59, 59, 999), 23 * 60 + 59}, // never rounded up to the next day
        {KodiereZeit(9, 5, 0, 1), 9 * 60 + 5},
        {45000 + KodiereZeit(7, 30), 7 * 60 + 30}, // a date part is not a time
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const TFall &F : Faelle) {
        TDatumClass R;
        R.VonZeit = F.Zeit;
        // Starting at -1 shows an output that was not written: both left alone would give -61,
        // which no case expects.
        int Stunde = -1, Minute = -1;
        DekodiereZeit(F.Zeit, Stunde, Minute);
        EXPECT_EQ(R.VonZeit.Minute(), F.Minute) << F.Zeit;
        // The field and DekodiereZeit must cut a time in the same way, so both are held to the
        // same minute.
        EXPECT_EQ(Stunde * 60 + Minute, F.Minute) << F.Zeit;
    }

    struct TTagFall {
        TDateTime Wert;
        qint32 Tag;
    };
    // Day numbers are kept as 32-bit integers. Values beyond that range stop at its ends instead
    // of wrapping round, and NaN becomes day 0.
    const TTagFall Tage[] = {
        {KalMinDatum, 2},
        {KalMaxDatum, 73415},
        {45000.75, 45000}, // the whole day, as written to the file
        {-3.5, -3},        // truncated toward zero
        {1e300, std::numeric_limits<qint32>::max()},
        {-1e300, std::numeric_limits<qint32>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const TTagFall &F : Tage) {
        TDatumClass R;
        R.Datum = F.Wert;
        EXPECT_EQ(R.Datum.Tag(), F.Tag) << F.Wert;
        // Reading back gives the whole day as a number: 45000.75 returns as 45000. GanzerTag has
        // to follow the same rule outside a record.
        EXPECT_EQ(R.Datum, TDateTime(F.Tag)) << F.Wert;
        EXPECT_EQ(GanzerTag(F.Wert), F.Tag) << F.Wert;
    }
}

TEST(DatumClass, FieldsWorkLikeNumbers) {
    TDatumClass R = Tag(T(2024, 3, 5));
    // All three dates start on 5 March. Moving Datum to the 8th and BisDatum to the 4th must leave
    // VonDatum alone, which the difference of 3 shows.
    R.Datum += 3;
    R.BisDatum -= 1;
    EXPECT_EQ(R.Datum, T(2024, 3, 8));
    EXPECT_EQ(R.BisDatum, T(2024, 3, 4));
    EXPECT_EQ(R.Datum - R.VonDatum, 3.0);
    EXPECT_TRUE(R.VonDatum < R.Datum);
    // Assignments run from right to left, so a field has to take its value from another field as
    // well as from a number.
    R.Datum = R.VonDatum = R.BisDatum = T(2100, 12, 31);
    EXPECT_EQ(DatumText(R.Datum), QStringLiteral("31.12.2100"));
    // The readers of texts write straight into a field of the record, without a variable in
    // between.
    EXPECT_TRUE(DatumAusText(u"01.01.1900", R.VonDatum));
    EXPECT_EQ(R.VonDatum, KalMinDatum);
    EXPECT_TRUE(ZeitAusText(u"23:59", R.VonZeit));
    EXPECT_EQ(R.VonZeit, KodiereZeit(23, 59));
    EXPECT_FALSE(ZeitAusText(u"24:00", R.VonZeit));
    EXPECT_EQ(R.VonZeit, KodiereZeit(23, 59)) << "a failed read changes nothing";
    R.AktivTyp = avDeaktiv;
    R.GanzerTagS = true;
    R.LoeschenS = true;
    EXPECT_EQ(R.AktivTyp, avDeaktiv);
    EXPECT_TRUE(R.GanzerTagS && R.LoeschenS);
    R.GanzerTagS = false;
    EXPECT_FALSE(R.GanzerTagS);
    EXPECT_TRUE(R.LoeschenS) << "the flags are independent";
}

// Records at the edges of every field go through a file and come back unchanged, and the
// file holds exactly their bytes.
TEST(DatumClass, EdgeRecordsRoundTripThroughAFile) {
    TSkriptMeldungen Meldungen;
    QTemporaryDir Ordner;
    const QString Pfad = Ordner.filePath(QStringLiteral("Rand.kvk"));
    constexpr qint32 IntMin = std::numeric_limits<qint32>::min();
    constexpr qint32 IntMax = std::numeric_limits<qint32>::max();

    // The five records cover the first and last calendar day, the first and last minute, both
    // states of each flag and the ends of the 32-bit range. Their order matters, because the
    // expected bytes and the indexes below follow it.
    TDatenClass S = Serie(QStringLiteral("Rand"), {});
    S.Add(Rec(KalMinDatum, KalMinDatum, KalMaxDatum, 0, avAktiv, false, false));
    S.Add(Rec(KalMinDatum, KalMinDatum, KalMinDatum, KodiereZeit(23, 59), avDeaktiv, false, true));
    S.Add(Rec(KalMaxDatum, KalMinDatum, KalMaxDatum, 0, avAktiv, true, false));
    S.Add(Rec(KalMaxDatum, KalMaxDatum, KalMaxDatum, KodiereZeit(12, 34), avDeaktiv, true, true));
    S.Add(Rec(IntMax, IntMin, IntMax, KodiereZeit(0, 1)));
    TDaten D;
    D.Add(S);
    ASSERT_TRUE(D.SaveToFile(Pfad));

    // The records' bytes: three day numbers, the time text, the three flag characters.
    QFile F(Pfad);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Alles = F.readAll();
    // A record takes 3 * 4 bytes for the days, 2 + 5 for the time text and 3 for the flags: 22
    // bytes, 110 for the five. Whoever changes a record above has to change its part here.
    const QByteArray Saetze = QByteArray::fromHex("02000000"
                                                  "02000000"
                                                  "C700011E"
                                                  "0005"
                                                  "30303A3030"
                                                  "303030"
                                                  "02000000"
                                                  "02000000"
                                                  "02000000"
                                                  "0005"
                                                  "32333A3539"
                                                  "313031"
                                                  "C700011E"
                                                  "02000000"
                                                  "C700011E"
                                                  "0005"
                                                  "30303A3030"
                                                  "303130"
                                                  "C700011E"
                                                  "C700011E"
                                                  "C700011E"
                                                  "0005"
                                                  "31323A3334"
                                                  "313131"
                                                  "FF7FFFFF"
                                                  "00800000"
                                                  "FF7FFFFF"
                                                  "0005"
                                                  "30303A3031"
                                                  "303030");
    // The records come last in the file, so comparing the end is enough and the fields before them
    // may change without touching this test.
    EXPECT_TRUE(Alles.endsWith(Saetze)) << Alles.right(Saetze.size()).toHex().toStdString();

    TDaten Zurueck;
    ASSERT_TRUE(Zurueck.LoadFromFile(Pfad, true, 0));
    ASSERT_EQ(Zurueck.Count(), 1);
    const TDatenClass &Z = *Zurueck[0];
    ASSERT_EQ(Z.Count(), S.Count());
    for (int i = 0; i < S.Count(); ++i) {
        // The record comparison comes first, then each field by itself, so a failure names the
        // field and a difference the comparison overlooks still shows.
        EXPECT_TRUE(TDatenClass::IdentDatumClassMitDatumClass(Z[i], S[i])) << i;
        EXPECT_EQ(Z[i].Datum, S[i].Datum) << i;
        EXPECT_EQ(Z[i].VonDatum, S[i].VonDatum) << i;
        EXPECT_EQ(Z[i].BisDatum, S[i].BisDatum) << i;
        EXPECT_EQ(Z[i].VonZeit, S[i].VonZeit) << i;
        EXPECT_EQ(Z[i].AktivTyp, S[i].AktivTyp) << i;
        EXPECT_EQ(Z[i].GanzerTagS, S[i].GanzerTagS) << i;
        EXPECT_EQ(Z[i].LoeschenS, S[i].LoeschenS) << i;
    }
    // Measured against fixed values, because the loop would also pass if S itself had lost them
    // when it was filled.
    EXPECT_EQ(Z[4].VonDatum, TDateTime(IntMin));
    EXPECT_EQ(Z[1].VonZeit, KodiereZeit(23, 59));

    // Saved again, the file is the same bytes.
    const QString Pfad2 = Ordner.filePath(QStringLiteral("Rand2.kvk"));
    // Written from the loaded calendar to a second path and compared as a whole, so here the
    // fields before the records count too.
    ASSERT_TRUE(Zurueck.SaveToFile(Pfad2));
    QFile F2(Pfad2);
    ASSERT_TRUE(F2.open(QIODevice::ReadOnly));
    EXPECT_EQ(F2.readAll(), Alles);
}

} // namespace
