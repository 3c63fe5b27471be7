// The preview text.

#include "common/Bausteine.h"
#include "data/Uhr.h"
#include "infos/Vorschau.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pins the wording and layout of the preview with the clock held at Tuesday, 5 March 2024, 9:07,
// so that day words and dates are predictable. VorschauInText gets a collection and a number of
// days: 0 asks for today, 1 for tomorrow, 9 for the nine days after today. Texte reduces the
// result to its line texts for comparing whole lists, while entries, positions and sound files are
// checked on the TVorschau itself. The clock is set before each test and reset after it.
class Vorschau : public ::testing::Test {
protected:
    void SetUp() override { SetzeUhr(T(2024, 3, 5) + KodiereZeit(9, 7)); }
    void TearDown() override { ZuruecksetzenUhr(); }

    static QStringList Texte(const TVorschau &V) {
        QStringList L;
        for (const TVorschauZeile &Z : V.Zeilen)
            L << Z.Text;
        return L;
    }
};

} // namespace

TEST_F(Vorschau, EmptyCollection) {
    const TVorschau V = VorschauInText(TDaten(), 3);
    EXPECT_TRUE(V.LeerS);
    // With no data the message stands alone, without heading or day blocks, although three days
    // are asked for.
    EXPECT_EQ(Texte(V),
              QStringList{QStringLiteral("Es sind keine Daten zum Auswerten vorhanden!")});
}

TEST_F(Vorschau, TodayWithEventsAndSounds) {
    QTemporaryDir Ordner;
    const QString Gong = Ordner.filePath(QStringLiteral("gong.wav"));
    // Opening for writing creates an empty file, which the temporary QFile closes at the end of
    // the statement. The path has to exist, since a missing sound file is not queued.
    QFile(Gong).open(QIODevice::WriteOnly);
    TDaten D;
    TDatenClass A = Serie(QStringLiteral("Zahnarzt"),
                          {Rec(T(2024, 3, 5), T(2024, 3, 5), T(2024, 3, 5), KodiereZeit(14, 30))});
    A.SounddateiS = true;
    A.Sounddatei = Gong;
    A.Langtext = QStringLiteral("Karte mitnehmen\r\nZweite Zeile");
    D.Add(A);
    TDatenClass B = Serie(QStringLiteral("Urlaub"),
                          {Rec(T(2024, 3, 5), T(2024, 3, 4), T(2024, 3, 6), 0, avAktiv, true)}, 1);
    B.TagTyp = ttUrlaub;
    B.SounddateiS = true;
    B.Sounddatei = Ordner.filePath(QStringLiteral("fehlt.wav")); // not queued
    D.Add(B);
    TDatenClass C = Serie(QStringLiteral("Gong zwei"), {Tag(T(2024, 3, 5))}, 2);
    C.SounddateiS = true;
    C.Sounddatei = Gong; // the same file twice
    D.Add(C);
    TDatenClass F = Serie(QStringLiteral("Feiertag"), {Tag(T(2024, 3, 5))}, 3);
    // Four series fall on this day but three are counted, as a holiday is not an event of the
    // preview.
    F.TagTyp = ttFeiertag;
    D.Add(F);

    const TVorschau V = VorschauInText(D, 0);
    EXPECT_TRUE(V.NurHeuteS);
    // Urlaub shows no time, while Gong zwei, an ordinary appointment at midnight, shows 00:00 Uhr.
    EXPECT_EQ(Texte(V),
              (QStringList{QStringLiteral("Heute ist Dienstag, der 5. März 2024, 9:07 Uhr"),
                           QString(), QStringLiteral("Heute (Dienstag) stehen 3 Ereignisse an:"),
                           QStringLiteral("1.: \"Zahnarzt\" | 14:30 Uhr | [Karte mitnehmen\r\n"
                                          "Zweite Zeile]"),
                           QStringLiteral("2.: \"Urlaub\""),
                           QStringLiteral("3.: \"Gong zwei\" | 00:00 Uhr"),
                           QStringLiteral("--------------------")}));
    // One path each from Zahnarzt and Gong zwei, so duplicates stay. Urlaub is still listed as an
    // event without its sound.
    EXPECT_EQ(V.Sounddateien, (QStringList{Gong, Gong}));
    // The event lines carry a copy with the one occurrence and its position.
    ASSERT_TRUE(V.Zeilen[3].Eintrag);
    EXPECT_EQ(V.Zeilen[3].Eintrag->Kurztext, u"Zahnarzt");
    EXPECT_EQ(V.Zeilen[3].Eintrag->Count(), 1);
    EXPECT_EQ(V.Zeilen[3].DatumNr, 0);
    // Index 2 is the line with the day's count and index 6 the dashes; neither belongs to an
    // event.
    EXPECT_FALSE(V.Zeilen[2].Eintrag);
    EXPECT_FALSE(V.Zeilen[6].Eintrag);
}

TEST_F(Vorschau, OneDayIsTomorrowOnly) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Heute"), {Tag(T(2024, 3, 5))}));
    D.Add(Serie(QStringLiteral("Morgen"), {Tag(T(2024, 3, 6))}, 1));
    const TVorschau V = VorschauInText(D, 1);
    EXPECT_FALSE(V.NurHeuteS);
    // mid(2) drops the heading and the empty line after it. A count of one takes the singular,
    // "steht 1 Ereignis".
    EXPECT_EQ(Texte(V).mid(2),
              (QStringList{QStringLiteral("Morgen (Mittwoch) steht 1 Ereignis an:"),
                           QStringLiteral("1.: \"Morgen\" | 00:00 Uhr"),
                           QStringLiteral("--------------------")}));
    EXPECT_TRUE(V.Sounddateien.isEmpty());
}

TEST_F(Vorschau, NineDaysWithDayWordsAndLeftOutOccurrences) {
    TDaten D;
    // Deactivated on the 6th, active on the 7th.
    D.Add(Serie(
        QStringLiteral("Kurs"),
        {Rec(T(2024, 3, 6), T(2024, 3, 6), T(2024, 3, 6), 0, avDeaktiv), Tag(T(2024, 3, 7))}));
    // Two occurrences on the 8th: the first deactivated, the second active and shown once.
    D.Add(Serie(QStringLiteral("Doppelt"),
                {Rec(T(2024, 3, 8), T(2024, 3, 8), T(2024, 3, 8), KodiereZeit(8, 0), avDeaktiv),
                 Rec(T(2024, 3, 8), T(2024, 3, 8), T(2024, 3, 8), KodiereZeit(18, 0))},
                1));
    // After the series' end date.
    TDatenClass Ende = Serie(QStringLiteral("Vorbei"), {Tag(T(2024, 3, 1)), Tag(T(2024, 3, 9))}, 2);
    // The end date is one day before the second occurrence, so the 9th must show 0 events.
    Ende.EndeDatum = T(2024, 3, 8);
    D.Add(Ende);
    TDatenClass Feiertag = Serie(QStringLiteral("Feiertag"), {Tag(T(2024, 3, 10))}, 3);
    Feiertag.TagTyp = ttFeiertag;
    D.Add(Feiertag);
    // Beyond the nine days.
    D.Add(Serie(QStringLiteral("Später"), {Tag(T(2024, 3, 15))}, 4));

    // Nine days after the 5th are the 6th to the 14th, which leaves out the entry on the 15th.
    const QStringList Z = Texte(VorschauInText(D, 9));
    // A day without events still gets its empty line, count line and dashes: 1 heading, 9 x 3
    // lines and 2 events make 30. Numbering restarts at 1 for each day, and from the third day on
    // the weekday with its date replaces Morgen and Übermorgen.
    const QStringList Soll = {
        QStringLiteral("Heute ist Dienstag, der 5. März 2024, 9:07 Uhr"),
        QString(),
        QStringLiteral("Morgen (Mittwoch) stehen 0 Ereignisse an:"),
        QStringLiteral("--------------------"),
        QString(),
        QStringLiteral("Übermorgen (Donnerstag) steht 1 Ereignis an:"),
        QStringLiteral("1.: \"Kurs\" | 00:00 Uhr"),
        QStringLiteral("--------------------"),
        QString(),
        QStringLiteral("Am Freitag, 8. März 2024 steht 1 Ereignis an:"),
        QStringLiteral("1.: \"Doppelt\" | 18:00 Uhr"),
        QStringLiteral("--------------------"),
        QString(),
        QStringLiteral("Am Samstag, 9. März 2024 stehen 0 Ereignisse an:"),
        QStringLiteral("--------------------"),
        QString(),
        QStringLiteral("Am Sonntag, 10. März 2024 stehen 0 Ereignisse an:"),
        QStringLiteral("--------------------"),
        QString(),
        QStringLiteral("Am Montag, 11. März 2024 stehen 0 Ereignisse an:"),
        QStringLiteral("--------------------"),
        QString(),
        QStringLiteral("Am Dienstag, 12. März 2024 stehen 0 Ereignisse an:"),
        QStringLiteral("--------------------"),
        QString(),
        QStringLiteral("Am Mittwoch, 13. März 2024 stehen 0 Ereignisse an:"),
        QStringLiteral("--------------------"),
        QString(),
        QStringLiteral("Am Donnerstag, 14. März 2024 stehen 0 Ereignisse an:"),
        QStringLiteral("--------------------"),
    };
    EXPECT_EQ(Z, Soll);
}

TEST_F(Vorschau, CounterPositionKeptInTheCopy) {
    TDaten D;
    TDatenClass S = Serie(QStringLiteral("Zähler"),
                          {Tag(T(2024, 3, 4)), Tag(T(2024, 3, 5)), Tag(T(2024, 3, 6))});
    S.CounterS = true;
    S.CounterStart = 5;
    D.Add(S);
    const TVorschau V = VorschauInText(D, 1);
    ASSERT_TRUE(V.Zeilen[3].Eintrag);
    // The position counts from the start of the original series, past occurrences included: the
    // 4th, 5th and 6th have 0, 1 and 2. The copy holds the 6th at index 0, so DatumNr is what
    // still tells its place in the series.
    EXPECT_EQ(V.Zeilen[3].DatumNr, 2);
    EXPECT_EQ(V.Zeilen[3].Eintrag->DatumListe[0].Datum, T(2024, 3, 6));
}
