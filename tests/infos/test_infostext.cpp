// The day information: day part, moon text, entry part.

#include "common/Bausteine.h"
#include "data/Uhr.h"
#include "infos/InfosText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests read the text by line number: 0 date, 1 week, 2 day of the year, 3 season, 4 zodiac, 5
// clock change, 6 moon, 7 name day, 8 leap year. With an entry an empty line and the entry part
// follow. A line added to the day part moves all these numbers.
class InfosText : public ::testing::Test {
protected:
    void SetUp() override {
        // Biases in minutes, to be added to local time to get universal time: -60 in winter and a
        // further -60 in summer, so local time is one or two hours ahead.
        SetzeZeitzone(TZeitzone{-60, -60}); // Central Europe
        // Ends with a slash, because file names are appended directly.
        Ordner = FOrdner.path() + QLatin1Char('/');
    }
    // The zone applies beyond this fixture, so the setting is taken back after each test.
    void TearDown() override { SetzeZeitzone(std::nullopt); }

    // Checks that the text ends with exactly one line end before cutting it off. An extra empty
    // line at the end is thus reported here, for every text the tests read. As a side effect
    // Sounds holds the queue of the latest call.
    QStringList Zeilen(const TDatenClass *S, int Nr, TDateTime Tag) {
        const QString Text = InfosInText(S, Nr, Tag, Ordner, Sounds);
        EXPECT_TRUE(Text.endsWith(QStringLiteral("\r\n")));
        EXPECT_FALSE(Text.endsWith(QStringLiteral("\r\n\r\n")));
        return Text.chopped(2).split(QStringLiteral("\r\n"));
    }
    void Datei(const QString &AName, const QByteArray &AInhalt) {
        // Opening a file does not create its directory, which "Sounddateien/Wolf.wav" needs.
        QDir(Ordner).mkpath(QFileInfo(Ordner + AName).path());
        QFile F(Ordner + AName);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AInhalt);
    }

    // Owns the directory and removes it at the end; Ordner is only its path.
    QTemporaryDir FOrdner;
    QString Ordner;
    QStringList Sounds;
};

} // namespace

// The days lie on both sides of a change, such as 20 and 21 March or 21 and 22 December. Winter
// and Steinbock run over the turn of the year, so 20 January belongs to a range that began in
// December. On 21 June summer has begun while Zwilling still has its last day.
TEST_F(InfosText, SeasonsAndZodiacAtTheirEdges) {
    struct Fall {
        TDateTime Tag;
        const char16_t *Jahreszeit;
        const char16_t *Sternzeichen;
    } Faelle[] = {
        {T(2025, 3, 21), u"Jahreszeit: Frühling (von 21. März bis 20. Juni)",
         u"Sternzeichen: Widder (von 21. März bis 20. April)"},
        {T(2025, 3, 20), u"Jahreszeit: Winter (von 22. Dezember bis 20. März)",
         u"Sternzeichen: Fisch (von 20. Februar bis 20. März)"},
        {T(2024, 2, 29), u"Jahreszeit: Winter (von 22. Dezember bis 20. März)",
         u"Sternzeichen: Fisch (von 20. Februar bis 20. März)"},
        {T(2025, 12, 22), u"Jahreszeit: Winter (von 22. Dezember bis 20. März)",
         u"Sternzeichen: Steinbock (von 22. Dezember bis 20. Jänner)"},
        {T(2025, 12, 21), u"Jahreszeit: Herbst (von 23. September bis 21. Dezember)",
         u"Sternzeichen: Schütze (von 23. November bis 21. Dezember)"},
        {T(2025, 1, 20), u"Jahreszeit: Winter (von 22. Dezember bis 20. März)",
         u"Sternzeichen: Steinbock (von 22. Dezember bis 20. Jänner)"},
        {T(2025, 6, 21), u"Jahreszeit: Sommer (von 21. Juni bis 22. September)",
         u"Sternzeichen: Zwilling (von 21. Mai bis 21. Juni)"},
    };
    for (const Fall &F : Faelle) {
        // No entry and the number -1: only the day part is written.
        const QStringList Z = Zeilen(nullptr, -1, F.Tag);
        // Fatal, because the lines below are read by number.
        ASSERT_EQ(Z.size(), 9);
        // The date is added to the message, as one loop serves all the cases.
        EXPECT_EQ(Z[3], QString::fromUtf16(F.Jahreszeit)) << DatumText(F.Tag).toStdString();
        EXPECT_EQ(Z[4], QString::fromUtf16(F.Sternzeichen)) << DatumText(F.Tag).toStdString();
    }
}

// The day of the year shows the leap day: 3 March 2025 is 31 + 28 + 3 = 62, while 30 December 2024
// is already day 365. The years 1900 and 2100 can be divided by 100 but not by 400 and are no leap
// years; 2000 is one. The dates of the clock change follow the last Sundays of March and October
// in every year, 1900 included.
TEST_F(InfosText, DateWeekDayOfYearClockChangeLeapYear) {
    struct Fall {
        TDateTime Tag;
        const char16_t *Datum, *Woche, *TagNr, *Umstellung, *Schaltjahr;
    } Faelle[] = {
        {T(2025, 3, 3), u"Montag, 3. März 2025", u"In der Kalenderwoche 10/2025",
         u"62. Tag des Jahres 2025",
         u"Zeitumstellung: Sommerzeit +1h 30.3.2025; Normalzeit -1h 26.10.2025",
         u"2025 ist kein Schaltjahr"},
        // The week of the next year, the year of the date.
        {T(2024, 12, 30), u"Montag, 30. Dezember 2024", u"In der Kalenderwoche 1/2024",
         u"365. Tag des Jahres 2024",
         u"Zeitumstellung: Sommerzeit +1h 31.3.2024; Normalzeit -1h 27.10.2024",
         u"2024 ist ein Schaltjahr"},
        {T(2021, 1, 1), u"Freitag, 1. Jänner 2021", u"In der Kalenderwoche 53/2021",
         u"1. Tag des Jahres 2021",
         u"Zeitumstellung: Sommerzeit +1h 28.3.2021; Normalzeit -1h 31.10.2021",
         u"2021 ist kein Schaltjahr"},
        {T(2000, 12, 31), u"Sonntag, 31. Dezember 2000", u"In der Kalenderwoche 52/2000",
         u"366. Tag des Jahres 2000",
         u"Zeitumstellung: Sommerzeit +1h 26.3.2000; Normalzeit -1h 29.10.2000",
         u"2000 ist ein Schaltjahr"},
        {T(1900, 1, 1), u"Montag, 1. Jänner 1900", u"In der Kalenderwoche 1/1900",
         u"1. Tag des Jahres 1900",
         u"Zeitumstellung: Sommerzeit +1h 25.3.1900; Normalzeit -1h 28.10.1900",
         u"1900 ist kein Schaltjahr"},
        {T(2100, 12, 31), u"Freitag, 31. Dezember 2100", u"In der Kalenderwoche 52/2100",
         u"365. Tag des Jahres 2100",
         u"Zeitumstellung: Sommerzeit +1h 28.3.2100; Normalzeit -1h 31.10.2100",
         u"2100 ist kein Schaltjahr"},
    };
    for (const Fall &F : Faelle) {
        const QStringList Z = Zeilen(nullptr, -1, F.Tag);
        // The lines not compared here have tests of their own: season and zodiac above, moon and
        // name day below.
        ASSERT_EQ(Z.size(), 9);
        EXPECT_EQ(Z[0], QString::fromUtf16(F.Datum));
        EXPECT_EQ(Z[1], QString::fromUtf16(F.Woche));
        EXPECT_EQ(Z[2], QString::fromUtf16(F.TagNr));
        EXPECT_EQ(Z[5], QString::fromUtf16(F.Umstellung));
        EXPECT_EQ(Z[8], QString::fromUtf16(F.Schaltjahr));
    }
}

TEST_F(InfosText, MoonLineWithPublishedInstantsInLocalTime) {
    // USNO: new moon 8 April 2024 18:21 UT (summer time: 20:21), full moon 25 March 2024
    // 07:00 UT (winter time: 8:00).
    EXPECT_EQ(Zeilen(nullptr, -1, T(2024, 3, 21))[6],
              u"Mondphase: Zunehmend (nächster Neumond: 8.4.2024, 20:21h; nächster Vollmond: "
              u"25.3.2024, 8:00h)");
    // On the full-moon day itself: the next full moon is a month later (USNO: 23 April 2024
    // 23:49 UT, 24 April 1:49 local), the moon waning after it.
    EXPECT_EQ(Zeilen(nullptr, -1, T(2024, 3, 25))[6],
              u"Mondphase: Vollmond (nächster Neumond: 8.4.2024, 20:21h; nächster Vollmond: "
              u"24.4.2024, 1:49h)");
    // One day after the full moon the phase is already waning; the name Vollmond is for the day
    // itself only.
    EXPECT_TRUE(Zeilen(nullptr, -1, T(2024, 3, 26))[6].startsWith(u"Mondphase: Abnehmend ("));
    // A new moon late in the universal day (USNO: 30 December 2100, 23:58 UT) makes that day
    // the new-moon day, though its local time is on the next day.
    EXPECT_TRUE(Zeilen(nullptr, -1, T(2100, 12, 30))[6].startsWith(u"Mondphase: Neumond ("));
    // 23:58 plus one hour is 0:58 on the 31st in local time, yet the 31st already counts as
    // waxing, because the universal day decides.
    EXPECT_TRUE(Zeilen(nullptr, -1, T(2100, 12, 31))[6].startsWith(u"Mondphase: Zunehmend ("));
}

// Same day twice, first without and then with the file, so that only the file makes the
// difference.
TEST_F(InfosText, WolfHowlsOnFullMoonWhenTheFileExists) {
    Zeilen(nullptr, -1, T(2024, 3, 25));
    EXPECT_TRUE(Sounds.isEmpty());
    // The content is no playable sound; for the queue it is enough that the file exists.
    Datei(QStringLiteral("Sounddateien/Wolf.wav"), "RIFF");
    Zeilen(nullptr, -1, T(2024, 3, 25));
    EXPECT_EQ(Sounds, QStringList{Ordner + QStringLiteral("Sounddateien/Wolf.wav")});
    // Every call starts with an empty queue.
    Zeilen(nullptr, -1, T(2024, 3, 24));
    EXPECT_TRUE(Sounds.isEmpty());
}

TEST_F(InfosText, NameDayLine) {
    // Without the file the line is still there, with a dash for the names, so the line numbers
    // stay the same.
    EXPECT_EQ(Zeilen(nullptr, -1, T(2024, 7, 26))[7], u"Namenstag haben: -");
    // Pairs of lines, the name and then day and month without a leading zero. Names with the same
    // day are joined by a comma in the order of the file.
    Datei(QStringLiteral("Namenstage.dat"), "Anna/Anne\r\n26.7\r\nJoachim\r\n26.7\r\n");
    EXPECT_EQ(Zeilen(nullptr, -1, T(2024, 7, 26))[7], u"Namenstag haben: Anna/Anne, Joachim");
}

TEST_F(InfosText, WorldTimeToLocalTime) {
    // Central Europe: one hour in winter, two from the last Sunday of March to the day before
    // the last Sunday of October; only the day counts.
    struct Fall {
        // The first case goes over midnight: 23:00 on 30 March plus one hour is 0:00 on the 31st.
        // One and a half hours later, at 0:30 universal time, two hours are added.
        TDateTime Welt, Ort;
    } Faelle[] = {
        {T(2024, 3, 30) + KodiereZeit(23, 0), T(2024, 3, 31) + KodiereZeit(0, 0)},
        {T(2024, 3, 31) + KodiereZeit(0, 30), T(2024, 3, 31) + KodiereZeit(2, 30)},
        {T(2024, 10, 26) + KodiereZeit(12, 0), T(2024, 10, 26) + KodiereZeit(14, 0)},
        {T(2024, 10, 27) + KodiereZeit(0, 0), T(2024, 10, 27) + KodiereZeit(1, 0)},
    };
    // Times are fractions of a day, so they are compared with a tolerance; 1e-9 of a day is less
    // than a tenth of a millisecond.
    for (const Fall &F : Faelle)
        EXPECT_NEAR(WeltzeitZuOrtszeit(F.Welt), F.Ort, 1e-9);
    // A positive bias lies behind universal time: in January 300 minutes are taken off, and 12:00
    // becomes 7:00.
    SetzeZeitzone(TZeitzone{300, -60}); // New York's biases
    EXPECT_NEAR(WeltzeitZuOrtszeit(T(2024, 1, 10) + KodiereZeit(12, 0)),
                T(2024, 1, 10) + KodiereZeit(7, 0), 1e-9);
}

TEST_F(InfosText, EntryPart) {
    // One single day and then a span from 5 to 7 March, of which two days are present as records.
    // Each record carries the whole span, so the text can name it from any one of them.
    TDatenClass S = Serie(QStringLiteral("Kur"), {Tag(T(2024, 1, 2)),
                                                  Rec(T(2024, 3, 5), T(2024, 3, 5), T(2024, 3, 7),
                                                      KodiereZeit(9, 5), avDeaktiv, false, true),
                                                  Rec(T(2024, 3, 6), T(2024, 3, 5), T(2024, 3, 7),
                                                      KodiereZeit(9, 5), avDeaktiv, false, true)});
    S.TagTyp = ttUrlaub;
    S.AnzeigenTyp = at1Monat;
    S.CounterS = true;
    // The count for a day is the start value plus its number in the list: 10 + 2 = 12 for the
    // record used below.
    S.CounterStart = 10;
    S.EndeDatum = T(2030, 6, 30);
    S.SounddateiS = true;
    S.Sounddatei = QStringLiteral("/musik/gong.wav");
    S.Langtext = QStringLiteral("Zeile eins\r\nZeile zwei");
    // Number 2, counted from 0, is the record of 6 March and has to fit the day passed with it.
    const QStringList Voll = Zeilen(&S, 2, T(2024, 3, 6));
    // Nine lines for the day, an empty one, and thirteen for the entry, where the long text takes
    // two lines besides its heading.
    ASSERT_EQ(Voll.size(), 9 + 1 + 13);
    EXPECT_EQ(Voll[9], QString());
    // The span of 5 to 7 March counts both ends, hence 3 days. The bracket opens before the first
    // line of the long text and closes after its last, so it encloses the text as a whole.
    EXPECT_EQ(Voll.mid(10), (QStringList{
                                QStringLiteral("Infos zum Urlaubstag \"Kur\":"),
                                QStringLiteral("Von Dienstag, 5. März 2024 09:05 Uhr bis "
                                               "Donnerstag, 7. März 2024 (Gültig 3 Tage)"),
                                QStringLiteral("Urlaubstag ist deaktiviert"),
                                QStringLiteral("Eintragszähler: 12"),
                                QStringLiteral("Intervall: Monatlich"),
                                QStringLiteral("Kalendergrenze für diesen Eintrag: Sonntag, 30. "
                                               "Juni 2030"),
                                QStringLiteral("Zählfunktion ist aktiviert"),
                                QStringLiteral("Zählfunktion-Startwert: 10"),
                                QStringLiteral("Löschfunktion ist aktiviert"),
                                QStringLiteral("Sounddatei: /musik/gong.wav"),
                                QStringLiteral("Langtext:"),
                                QStringLiteral("[Zeile eins"),
                                QStringLiteral("Zeile zwei]"),
                            }));

    // Without a day the text begins with the entry part; a one-day whole-day appointment
    // without counter, sound or long text.
    TDatenClass E = Serie(QStringLiteral("Geburtstag"),
                          {Rec(T(2024, 1, 2), T(2024, 1, 2), T(2024, 1, 2), 0, avAktiv, true)});
    E.SounddateiS = true; // but no file name
    // The day 0 stands for no day, so neither the day part nor the empty line is written. Lines
    // for a counter and its start value are absent, and the flag for a sound without a file name
    // reads as switched off.
    EXPECT_EQ(Zeilen(&E, 0, 0),
              (QStringList{
                  QStringLiteral("Infos zum Termin \"Geburtstag\":"),
                  QStringLiteral("Von Dienstag, 2. Jänner 2024 bis Dienstag, 2. Jänner "
                                 "2024 (Gültig 1 Tag)"),
                  QStringLiteral("Termin ist aktiviert"), QStringLiteral("Intervall: Einmalig"),
                  QStringLiteral("Kalendergrenze für diesen Eintrag: Freitag, 31. "
                                 "Dezember 2100"),
                  QStringLiteral("Zählfunktion ist deaktiviert"),
                  QStringLiteral("Löschfunktion ist deaktiviert"),
                  QStringLiteral("Sounddatei ist deaktiviert"), QStringLiteral("Kein Langtext")}));
    // Neither day nor entry.
    EXPECT_EQ(InfosInText(nullptr, -1, 0, Ordner, Sounds), u"\r\n");
}
