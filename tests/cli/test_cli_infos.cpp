// kalvora-cli's verbs of the information texts, run as a user runs them.

#include "common/Bausteine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Cli fills this by position, so the order of the members matters: Aus and Fehler are both
// QString, and swapping them would still compile while every check read the wrong stream.
struct TLauf {
    int Code = -1;
    QString Aus;
    QString Fehler;
};

// googletest builds a new fixture object for each test, so each one starts with fresh temporary
// folders. A test may therefore delete or overwrite files in them without disturbing the next.
class CliInfos : public ::testing::Test {
protected:
    void SetUp() override {
        // A program folder of our own with a small name-day file; Central European time.
        QFile F(FProgramm.filePath(QStringLiteral("Namenstage.dat")));
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // name-day file.
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // Names and day.month lines alternate. Two records share 26.7, so a lookup by day has to
        // join them, and Annamaria contains "anna" without being that name, which tells a partial
        // search from an exact one.
        F.write("Anna/Anne\r\n26.7\r\nJoachim\r\n26.7\r\nAnnamaria\r\n9.6\r\n");
    }
    // Runs the program to its end and hands back exit code and both streams. It only uses EXPECT
    // checks because googletest's ASSERT macros need a function returning void.
    TLauf Cli(const QStringList &AArgumente) {
        QProcess P;
        QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
        E.insert(QStringLiteral("KALVORA_PROGRAM_HOME"), FProgramm.path());
        // Moon times in moonyear are printed in local time, so the zone is fixed here; otherwise
        // the expected hours would depend on the machine running the test.
        E.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Vienna"));
        P.setProcessEnvironment(E);
        // The macro is joined to the literal by the preprocessor, so the build must define it as a
        // quoted string.
        P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"), AArgumente);
        EXPECT_TRUE(P.waitForFinished(60000));
        return {P.exitCode(), QString::fromUtf8(P.readAllStandardOutput()),
                QString::fromUtf8(P.readAllStandardError())};
    }
    // Writes a calendar with a single entry, on 26 July 2024 at 09:30, and returns its path. Each
    // call saves to the same k.kvk in the test's own folder.
    QString Kalender() {
        TDaten D;
        TDatenClass S =
            Serie(QStringLiteral("Zahnarzt"),
                  {Rec(T(2024, 7, 26), T(2024, 7, 26), T(2024, 7, 26), KodiereZeit(9, 30))});
        // The line break inside the text is deliberate: info, preview and shown must each carry it
        // through, and it splits one entry over two output lines.
        S.Langtext = QStringLiteral("Karte\r\nmitnehmen");
        D.Add(S);
        const QString Pfad = FDateien.filePath(QStringLiteral("k.kvk"));
        EXPECT_TRUE(D.SaveToFile(Pfad));
        return Pfad;
    }
    QTemporaryDir FProgramm, FDateien;
};

} // namespace

TEST_F(CliInfos, MoonListsPhasesInTimeOrder) {
    const TLauf L = Cli({QStringLiteral("moon"), QStringLiteral("2000"), QStringLiteral("2000")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    const QStringList Z = L.Aus.split(QStringLiteral("\n"));
    EXPECT_EQ(Z.last(), QString()); // every line ends with CR LF
    // Splitting after the final line break leaves one empty piece, hence the minus one: 26 pieces
    // mean 25 phases.
    EXPECT_EQ(Z.size() - 1, 25);
    // USNO: new moon 6 January 2000 18:14 UT, full moon 21 January 04:40 UT (each within a
    // minute).
    EXPECT_TRUE(Z[0] == u"N 2000-01-06 18:14" || Z[0] == u"N 2000-01-06 18:13" ||
                Z[0] == u"N 2000-01-06 18:15")
        << Z[0].toStdString();
    EXPECT_TRUE(Z[1].startsWith(u"F 2000-01-21 04:")) << Z[1].toStdString();
    // A year below the accepted range, a reversed range and a word in place of a year must all be
    // refused.
    for (const auto &Falsch :
         {QStringList{QStringLiteral("moon"), QStringLiteral("1899"), QStringLiteral("1900")},
          QStringList{QStringLiteral("moon"), QStringLiteral("2001"), QStringLiteral("2000")},
          QStringList{QStringLiteral("moon"), QStringLiteral("x")}})
        EXPECT_NE(Cli(Falsch).Code, 0);
}

TEST_F(CliInfos, InfoOfADayAndAnEntry) {
    const TLauf L =
        Cli({QStringLiteral("info"), Kalender(), QStringLiteral("--date"),
             QStringLiteral("26.07.2024"), QStringLiteral("--entry"), QStringLiteral("1")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    EXPECT_TRUE(L.Aus.startsWith(u"Freitag, 26. Juli 2024\nIn der Kalenderwoche 30/2024\n"))
        << L.Aus.toStdString();
    // One string spans the name days, the leap year line and the entry heading, so their order and
    // the blank line are checked too.
    EXPECT_TRUE(L.Aus.contains(u"\nNamenstag haben: Anna/Anne, Joachim\n2024 ist ein "
                               u"Schaltjahr\n\nInfos zum Termin \"Zahnarzt\":\n"));
    EXPECT_TRUE(L.Aus.endsWith(u"Langtext:\n[Karte\nmitnehmen]\n"));
    // Without an entry line, and without a calendar.
    EXPECT_EQ(Cli({QStringLiteral("info"), Kalender(), QStringLiteral("--date"),
                   QStringLiteral("26.07.2024"), QStringLiteral("--entry"), QStringLiteral("2")})
                  .Code,
              1);
    const TLauf Tag =
        Cli({QStringLiteral("info"), QStringLiteral("--date"), QStringLiteral("1.1.2025")});
    EXPECT_EQ(Tag.Code, 0);
    EXPECT_TRUE(Tag.Aus.endsWith(u"2025 ist kein Schaltjahr\n"));
}

TEST_F(CliInfos, PreviewWithTodayAndNow) {
    // Fixing both day and time makes the whole output comparable. The heading drops the leading
    // zero, 08:05 becoming 8:05, while the entry keeps 09:30.
    const TLauf L =
        Cli({QStringLiteral("preview"), Kalender(), QStringLiteral("--days"), QStringLiteral("0"),
             QStringLiteral("--today"), QStringLiteral("26.07.2024"), QStringLiteral("--now"),
             QStringLiteral("08:05")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    EXPECT_EQ(L.Aus, u"Heute ist Freitag, der 26. Juli 2024, 8:05 Uhr\n\nHeute (Freitag) "
                     u"steht 1 Ereignis an:\n1.: \"Zahnarzt\" | 09:30 Uhr | [Karte\nmitnehmen]"
                     u"\n--------------------\n");
    const TLauf Leer =
        Cli({QStringLiteral("preview"), QStringLiteral("--days"), QStringLiteral("2")});
    EXPECT_EQ(Leer.Aus, u"Es sind keine Daten zum Auswerten vorhanden!\n");
    EXPECT_NE(Cli({QStringLiteral("preview"), QStringLiteral("--days"), QStringLiteral("10")}).Code,
              0);
}

TEST_F(CliInfos, NameDaysAndNames) {
    // The file holds no years, so the same day in 2023 finds both records of 26.7.
    EXPECT_EQ(Cli({QStringLiteral("nameday"), QStringLiteral("26.07.2023")}).Aus,
              u"Anna/Anne, Joachim\n");
    EXPECT_EQ(Cli({QStringLiteral("nameday"), QStringLiteral("27.07.2023")}).Aus, u"-\n");
    // The search ignores case and accepts parts of names. It prints all names of a matching day,
    // which is why Joachim appears, and 26.7 comes before 9.6 as in the file.
    EXPECT_EQ(Cli({QStringLiteral("names"), QStringLiteral("ANNA")}).Aus,
              u"Namenstage:\n26.7.: Anna/Anne, Joachim\n9.6.: Annamaria\n");
    // A name between slashes counts as a whole name: "anna" still finds Anna/Anne, but Annamaria
    // drops out.
    EXPECT_EQ(Cli({QStringLiteral("names"), QStringLiteral("anna"), QStringLiteral("--exact")}).Aus,
              u"Namenstage:\n26.7.: Anna/Anne, Joachim\n");
    // This has to stay last, since the checks above read the file.
    QFile::remove(FProgramm.filePath(QStringLiteral("Namenstage.dat")));
    const TLauf Fehlt = Cli({QStringLiteral("names"), QStringLiteral("anna")});
    EXPECT_EQ(Fehlt.Code, 1);
    EXPECT_TRUE(Fehlt.Fehler.contains(u"existiert nicht!"));
}

TEST_F(CliInfos, YearOverviewsAsTheProgramShowsThem) {
    // The moon phases in the system's local time (Vienna), CR LF after every line.
    TLauf L = Cli({QStringLiteral("moonyear"), QStringLiteral("2024")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    QStringList Z = L.Aus.split(QStringLiteral("\n"));
    // Heading, 13 rows and the empty piece after the last line break.
    ASSERT_EQ(Z.size(), 15);
    EXPECT_EQ(Z[0], u"Neumond:          - Vollmond:");
    EXPECT_EQ(Z[1], u"11.01.2024 12:57h - 25.01.2024 18:54h");
    // The thirteenth new moon of 2024 has no full moon after it within the year, so its partner is
    // filled with x.
    EXPECT_EQ(Z[13], u"30.12.2024 23:27h - xx.xx.xxxx xx:xxh");
    EXPECT_EQ(Z[14], QString());

    // The holidays of the calendar and of a file loaded for display, in the order of days.
    TDaten Feiertage;
    TDatenClass F = Serie(QStringLiteral("Nationalfeiertag"), {Tag(T(2024, 10, 26))}, 1);
    F.TagTyp = ttFeiertag;
    Feiertage.Add(F);
    const QString Datei = FDateien.filePath(QStringLiteral("f.kvf"));
    ASSERT_TRUE(Feiertage.SaveToFile(Datei));
    TDaten Eigene;
    TDatenClass G = Serie(QStringLiteral("Geburtstag"), {Tag(T(2024, 3, 1))}, 1);
    G.TagTyp = ttFeiertag;
    G.Langtext = QStringLiteral("Oma");
    Eigene.Add(G);
    const QString Kal = FDateien.filePath(QStringLiteral("e.kvk"));
    ASSERT_TRUE(Eigene.SaveToFile(Kal));
    L = Cli(
        {QStringLiteral("holidays"), Kal, Datei, QStringLiteral("--year"), QStringLiteral("2024")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    EXPECT_EQ(L.Aus, QStringLiteral("Fr., 01.03.2024: Geburtstag [Oma]\n"
                                    "Sa., 26.10.2024: Nationalfeiertag []\n"));
    // A year without holidays says so and prints nothing.
    L = Cli({QStringLiteral("holidays"), Kal, QStringLiteral("--year"), QStringLiteral("2023")});
    // Finding nothing is not an error here: the exit code stays 0 and the message goes to the
    // error stream, leaving standard output empty.
    EXPECT_EQ(L.Code, 0);
    EXPECT_EQ(L.Aus, QString());
    EXPECT_TRUE(L.Fehler.contains(QStringLiteral("Es sind keine Feiertage vorhanden!")));

    // The shown days: the day list with the long text on the entry's line only.
    L = Cli({QStringLiteral("shown"), Kalender(), QStringLiteral("--from"),
             QStringLiteral("25.07.2024"), QStringLiteral("--to"), QStringLiteral("26.07.2024"),
             QStringLiteral("--no-weeks")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    Z = L.Aus.split(QStringLiteral("\n"));
    // Both end days are included: one line for the empty 25th, two for the entry with its broken
    // long text, and the empty last piece.
    ASSERT_EQ(Z.size(), 4) << L.Aus.toStdString();
    EXPECT_EQ(Z[0], u"Do 25.07.2024");
    EXPECT_TRUE(Z[1].startsWith(QStringLiteral("Fr 26.07.2024 09:30h: Zahnarzt")));
    EXPECT_TRUE(Z[1].endsWith(QStringLiteral(" | [Karte"))) << Z[1].toStdString();
    EXPECT_EQ(Z[2], u"mitnehmen]");

    // Covers a year out of range, a missing year, a year that is no number, a calendar file that
    // was never written, and a range without its end. Standard output must stay empty in each
    // case.
    for (const auto &Falsch :
         {QStringList{QStringLiteral("moonyear"), QStringLiteral("1899")},
          QStringList{QStringLiteral("moonyear")}, QStringList{QStringLiteral("holidays"), Kal},
          QStringList{QStringLiteral("holidays"), Kal, QStringLiteral("--year"),
                      QStringLiteral("zwei")},
          QStringList{QStringLiteral("holidays"), FDateien.filePath(QStringLiteral("fehlt.kvk")),
                      QStringLiteral("--year"), QStringLiteral("2024")},
          QStringList{QStringLiteral("shown"), Kal, QStringLiteral("--from"),
                      QStringLiteral("01.01.2024")}}) {
        L = Cli(Falsch);
        EXPECT_NE(L.Code, 0) << Falsch.join(u' ').toStdString();
        EXPECT_EQ(L.Aus, QString()) << Falsch.join(u' ').toStdString();
    }
}

TEST_F(CliInfos, SearchListsFoundSeriesWithTheirJumpDay) {
    TDaten D;
    TDatenClass Kurs = Serie(QStringLiteral("Kurs"), {Tag(T(2024, 3, 4)), Tag(T(2024, 3, 11))});
    // The word stands only in the long text, so this series may turn up only when long texts are
    // searched as well.
    Kurs.Langtext = QStringLiteral("Beim ZAHNARZT nebenan");
    D.Add(Kurs);
    D.Add(Serie(QStringLiteral("Zahnarzt"), {Tag(T(2024, 3, 6))}, 1));
    D.Add(Serie(QStringLiteral("Ärztin"), {Tag(T(2024, 2, 1))}, 2));
    const QString Pfad = FDateien.filePath(QStringLiteral("s.kvk"));
    ASSERT_TRUE(D.SaveToFile(Pfad));
    const QString Von = QStringLiteral("--from");
    // Code 0 means found, 1 no match, 2 wrong arguments. The jump day is the first one after
    // --from: from 05.03. Kurs gives 11.03. From 11.03. itself no later day is left, so it falls
    // back to 04.03., just as Ärztin falls back to 01.02. Results keep the order of the calendar,
    // Kurs before Zahnarzt despite its later day. Case is ignored for umlauts too, yet "arzt" does
    // not match Ärztin.
    const struct {
        QStringList Argumente;
        int Code;
        QString Aus;
    } Faelle[] = {
        {{Pfad, QStringLiteral("ARZT"), Von, QStringLiteral("05.03.2024")},
         0,
         QStringLiteral("\"Zahnarzt\" 06.03.2024\n")},
        {{Pfad, QStringLiteral("arzt"), QStringLiteral("--in"), QStringLiteral("both"), Von,
          QStringLiteral("05.03.2024")},
         0,
         QStringLiteral("\"Kurs\" 11.03.2024\n\"Zahnarzt\" 06.03.2024\n")},
        {{Pfad, QStringLiteral("kurs"), QStringLiteral("--in"), QStringLiteral("long")}, 1, {}},
        {{Pfad, QStringLiteral("ÄRZTIN"), Von, QStringLiteral("05.03.2024")},
         0,
         QStringLiteral("\"Ärztin\" 01.02.2024\n")},
        {{Pfad, QStringLiteral("kurs"), Von, QStringLiteral("11.03.2024")},
         0,
         QStringLiteral("\"Kurs\" 04.03.2024\n")},
        {{Pfad}, 2, {}},
        {{Pfad, QStringLiteral("kurs"), QStringLiteral("--in"), QStringLiteral("titel")}, 2, {}},
        {{Pfad, QStringLiteral("kurs"), QStringLiteral("--bis")}, 2, {}},
    };
    for (const auto &F : Faelle) {
        // Adds the arguments to any failure message, as all rows share the same checks.
        SCOPED_TRACE(F.Argumente.join(u' ').toStdString());
        const TLauf L = Cli(QStringList{QStringLiteral("search")} + F.Argumente);
        EXPECT_EQ(L.Code, F.Code) << L.Fehler.toStdString();
        EXPECT_EQ(L.Aus, F.Aus);
        // The expected message names "kurs" literally, so a new row with code 1 must search for
        // that word or this check must change.
        if (F.Code == 1) {
            EXPECT_EQ(L.Fehler, QStringLiteral("Der Suchbegriff \"kurs\" wurde nicht gefunden!\n"));
        }
    }
}
