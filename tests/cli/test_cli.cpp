// The command-line program, run as a user or a script runs it.

#include "common/Bausteine.h"
#include "common/Zeichentabelle.h"
#include "data/DateiText.h"
#include "data/DatumHelfer.h"
#include "data/Wiederholung.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built programs as child processes and checks their exit code, both output streams and
// the files they leave behind. A test typically builds a calendar in memory with TDaten and the
// builders Serie, Rec and Tag, saves it into the fixture's temporary folder, passes the path to
// Cli and judges the TLauf it gets back, often reloading or byte-comparing the file. Saving has to
// come before the run, because the child sees just files, arguments and environment. Tests that
// need another program, environment or output target drive a QProcess themselves. Exit code 2
// stands for a wrong call, 1 for a call that fails on its values or files.
struct TLauf {
    int Code = -1;
    // Raw bytes, so that line ends and exact output can be compared; the error text is decoded
    // from UTF-8 because its messages contain umlauts and are searched as QString.
    QByteArray Aus;
    QString Fehler;
};

// No shell is involved: each list element reaches the program as one argument, so blanks, quotes
// and "&" in texts and paths need no quoting. A program that does not start or does not end within
// 60 seconds fails the EXPECT, but the caller still gets a result and goes on with its own checks.
TLauf Cli(const QStringList &AArgumente) {
    QProcess P;
    P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"), AArgumente);
    EXPECT_TRUE(P.waitForFinished(60000));
    return {P.exitCode(), P.readAllStandardOutput(), QString::fromUtf8(P.readAllStandardError())};
}

// Shared by several tests as an input. The directory comes from the build as a string macro that
// is joined to the literal at compile time.
const QString Feiertage =
    QStringLiteral(KALVORA_PROGRAM_DIR "/Kalenderdateien/Oesterreichische Feiertage.kvf");

// GoogleTest makes a new fixture object for each test, so each one starts with an empty folder and
// may reuse names such as "k.kvk". The folder is removed with the fixture.
class CliTest : public ::testing::Test {
protected:
    // Just composes the path and does not touch the disk, so it also serves for files that are
    // meant to be missing.
    QString Pfad(const QString &AName) const { return FOrdner.filePath(AName); }
    // Replaces an existing file. The QFile is closed when the helper returns, so the content is on
    // disk before a program is started. A failed ASSERT leaves this helper, not the calling test.
    void Schreibe(const QString &AName, const QByteArray &AInhalt) {
        QFile F(Pfad(AName));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AInhalt);
    }
    QTemporaryDir FOrdner;
};

// The way is calendar file, JSON, calendar file again. Whatever the JSON drops or changes makes
// the second file differ from the first in the byte comparison.
TEST_F(CliTest, DumpWriteDumpRoundTrip) {
    TDaten D;
    // The quotation marks and the umlaut have to survive JSON escaping and UTF-8 in both
    // directions. 45260 is 30.11.2023 in the expand test below, so 45292, 32 days later, is
    // 01.01.2024.
    TDatenClass S = Serie(QStringLiteral("Zahnarzt \"Dr. Müller\""),
                          {Rec(45292, 45292, 45292, KodiereZeit(9, 5))}, 4);
    // Line break, tab and backslash are characters that JSON has to escape.
    S.Langtext = QStringLiteral("Zeile 1\r\nZeile 2\t\\");
    S.CounterS = true;
    S.CounterStart = 2;
    S.AnzeigenTyp = at1Monat;
    S.TagTyp = ttUrlaub;
    S.Sounddatei = QStringLiteral("/x/Wolf.wav");
    S.SounddateiS = true;
    // Set on the first record so that the dumped line checked below shows a true value next to a
    // false one.
    S.DatumListe[0].LoeschenS = true;
    // Differs from the first record in its span of two days, its deactivated state and the
    // whole-day flag, so the round trip covers those values too.
    S.Add(Rec(45323, 45323, 45324, 0, avDeaktiv, true));
    D.Add(S);
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("a.kvk"))));

    const TLauf Dump = Cli({QStringLiteral("dump"), Pfad(QStringLiteral("a.kvk"))});
    ASSERT_EQ(Dump.Code, 0) << Dump.Fehler.toStdString();
    const QJsonObject O = QJsonDocument::fromJson(Dump.Aus).object();
    EXPECT_EQ(O.value(QStringLiteral("version")).toInt(), 3);
    const QJsonObject Serie0 = O.value(QStringLiteral("series")).toArray().at(0).toObject();
    // QJsonObject returns its keys sorted, capitals before small letters, which is why "records"
    // stands last here. The list is compared as a whole: a field added to the dump fails this
    // check until it is entered at its sorted place.
    EXPECT_EQ(Serie0.keys(),
              (QStringList{QStringLiteral("AnzeigenTyp"), QStringLiteral("CounterS"),
                           QStringLiteral("CounterStart"), QStringLiteral("EndeDatum"),
                           QStringLiteral("Id"), QStringLiteral("IdDatei"),
                           QStringLiteral("Kurztext"), QStringLiteral("Langtext"),
                           QStringLiteral("Sounddatei"), QStringLiteral("SounddateiS"),
                           QStringLiteral("TagTyp"), QStringLiteral("records")}));
    EXPECT_EQ(Serie0.value(QStringLiteral("Kurztext")).toString(), S.Kurztext);
    // The test does not set this end date; it is what the series carries from its construction.
    EXPECT_EQ(Serie0.value(QStringLiteral("EndeDatum")).toInt(), 73415);
    // Searched in the raw text and not in the parsed object, because this also fixes the order of
    // the fields, the spacing and the time as "hh:mm" text.
    EXPECT_TRUE(Dump.Aus.contains("{\"Datum\": 45292, \"VonDatum\": 45292, \"BisDatum\": 45292, "
                                  "\"VonZeit\": \"09:05\", \"AktivTyp\": 0, "
                                  "\"GanzerTagS\": false, \"LoeschenS\": true}"))
        << Dump.Aus.constData();

    // The dump's bytes go back unchanged, so "write" has to accept exactly what "dump" prints.
    Schreibe(QStringLiteral("a.json"), Dump.Aus);
    const TLauf Write = Cli(
        {QStringLiteral("write"), Pfad(QStringLiteral("a.json")), Pfad(QStringLiteral("b.kvk"))});
    ASSERT_EQ(Write.Code, 0) << Write.Fehler.toStdString();
    QFile A(Pfad(QStringLiteral("a.kvk"))), B(Pfad(QStringLiteral("b.kvk")));
    ASSERT_TRUE(A.open(QIODevice::ReadOnly) && B.open(QIODevice::ReadOnly));
    EXPECT_EQ(A.readAll(), B.readAll());

    const TLauf Stat = Cli({QStringLiteral("stat"), Pfad(QStringLiteral("b.kvk"))});
    EXPECT_EQ(Stat.Code, 0);
    // The comparison stops before the loading time, which differs from run to run.
    EXPECT_TRUE(Stat.Aus.startsWith("Serien: 1\nEinträge: 2\nLadezeit: ")) << Stat.Aus.constData();
}

// One table of failing calls, each with a fragment of the message it has to give. The input files
// are damaged in different ways, so that different checks of the program are reached.
TEST_F(CliTest, ErrorsGoToStderrAndWriteNothing) {
    // The length has to be given because the data begins with a zero byte; without it QByteArray
    // would take the literal for an empty string.
    Schreibe(QStringLiteral("fremd.kvk"), QByteArray("\x00\x04KV_9", 6));
    // The same beginning with KV_3 is expected to be reported as damaged and not as an unknown
    // format, so the two messages are kept apart.
    Schreibe(QStringLiteral("kaputt.kvk"), QByteArray("\x00\x04KV_3\x0b", 7));
    // Breaks off inside the array, so it fails as JSON before any field is looked at.
    Schreibe(QStringLiteral("kaputt.json"), "{\"version\": 3, \"series\": [");
    // This one is well-formed JSON with all the fields; the value 12 for AnzeigenTyp is what has
    // to be refused, by "write" and "expand" alike, with the field named in the message.
    Schreibe(
        QStringLiteral("falsch.json"),
        "{\"version\": 3, \"series\": [{\"AnzeigenTyp\": 12, \"CounterS\": false, "
        "\"CounterStart\": 0, "
        "\"EndeDatum\": 73415, \"Id\": 0, \"IdDatei\": 0, \"Kurztext\": \"\", \"Langtext\": \"\", "
        "\"Sounddatei\": \"\", \"SounddateiS\": false, \"TagTyp\": 0, \"records\": []}]}");
    // A row holds the complete arguments and a part of the expected message, not its full wording.
    // The date 31.2.2024 has the right form but does not exist, since February 2024 ends on the
    // 29th.
    struct Fall {
        QStringList Argumente;
        const char16_t *Meldung;
    } Faelle[] = {
        {{QStringLiteral("dump"), Pfad(QStringLiteral("fehlt.kvk"))}, u"gibt es nicht"},
        {{QStringLiteral("dump"), Pfad(QStringLiteral("fremd.kvk"))},
         u"Das Dateiformat ist unbekannt!"},
        {{QStringLiteral("stat"), Pfad(QStringLiteral("kaputt.kvk"))}, u"beschädigt"},
        {{QStringLiteral("write"), Pfad(QStringLiteral("kaputt.json")),
          Pfad(QStringLiteral("x.kvk"))},
         u"JSON"},
        {{QStringLiteral("write"), Pfad(QStringLiteral("falsch.json")),
          Pfad(QStringLiteral("x.kvk"))},
         u"AnzeigenTyp"},
        {{QStringLiteral("expand"), Pfad(QStringLiteral("falsch.json"))}, u"AnzeigenTyp"},
        {{QStringLiteral("days"), Pfad(QStringLiteral("fremd.kvk")), QStringLiteral("--from"),
          QStringLiteral("1.1.2024"), QStringLiteral("--to"), QStringLiteral("2.1.2024")},
         u"unbekannt"},
        {{QStringLiteral("days"), Feiertage, QStringLiteral("--from"), QStringLiteral("31.2.2024"),
          QStringLiteral("--to"), QStringLiteral("2.3.2024")},
         u"kein Datum"},
        {{QStringLiteral("gibtsnicht")}, u"Aufruf"},
    };
    for (const Fall &F : Faelle) {
        const TLauf L = Cli(F.Argumente);
        // Any code but 0 will do here, because the table mixes wrong calls with calls that fail on
        // their files.
        EXPECT_NE(L.Code, 0) << F.Argumente.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(L.Aus.isEmpty());
        EXPECT_TRUE(L.Fehler.contains(QString::fromUtf16(F.Meldung))) << L.Fehler.toStdString();
    }
    // Both "write" rows name this file as their target, so it would exist if either had begun to
    // write before its input was checked.
    EXPECT_FALSE(QFile::exists(Pfad(QStringLiteral("x.kvk"))));
}

// Compares the complete output of "days", first in the long form with the holiday file loaded
// beside the calendar, then in the compact form with the calendar alone.
TEST_F(CliTest, DaysWithLoadedHolidayFile) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Zahnarzt"),
                {Rec(T(2024, 4, 2), T(2024, 4, 2), T(2024, 4, 2), KodiereZeit(9, 5))}));
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("k.kvk"))));
    // The fixed "--today" decides the relative words: with 01.04.2024 as today, the appointment on
    // the 2nd is "morgen". Without it the expected text would depend on the day the test runs.
    const TLauf L = Cli({QStringLiteral("days"), Pfad(QStringLiteral("k.kvk")), Feiertage,
                         QStringLiteral("--from"), QStringLiteral("31.03.2024"),
                         QStringLiteral("--to"), QStringLiteral("03.04.2024"),
                         QStringLiteral("--today"), QStringLiteral("01.04.2024")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    // The week number stands on the first line and on Mondays; other lines are indented by its
    // width. 31.03.2024 is the Sunday that ends W13, so W14 follows at once. The 3rd has no entry
    // and still gets its line.
    EXPECT_EQ(QString::fromUtf8(L.Aus),
              QStringLiteral("W13 So 31.03.2024: \"Ostersonntag\" | (1*)\n"
                             "W14 Mo 01.04.2024: \"Ostermontag\" | (1*)\n"
                             "    Di 02.04.2024 09:05h: Zahnarzt | (T1E+) | Von morgen bis morgen\n"
                             "    Mi 03.04.2024\n"));
    // Seven days are asked for and two lines come out: "--no-empty" drops the 3rd to the 7th,
    // while today keeps its line as "Heute" although it has no entry. The compact time loses its
    // leading zero, 9:05 instead of 09:05.
    const TLauf K =
        Cli({QStringLiteral("days"), Pfad(QStringLiteral("k.kvk")), QStringLiteral("--from"),
             QStringLiteral("01.04.2024"), QStringLiteral("--to"), QStringLiteral("07.04.2024"),
             QStringLiteral("--today"), QStringLiteral("01.04.2024"), QStringLiteral("--compact"),
             QStringLiteral("--no-weeks"), QStringLiteral("--no-empty")});
    EXPECT_EQ(
        QString::fromUtf8(K.Aus),
        QStringLiteral("Mo 01.04.2024: Heute\nDi 02.04.2024 9:05: Zahnarzt|T1E+|morgen-morgen\n"));
}

// A file that cannot be opened gives the same empty array as an empty one. Comparisons with the
// content of a filled calendar therefore also fail if the file has vanished.
QByteArray Inhalt(const QString &APfad) {
    QFile F(APfad);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Adds two series with separate runs and reads the file back through the library, so what was
// stored is checked independently of what "add" prints.
TEST_F(CliTest, AddCreatesExpandsAndSaves) {
    const QString K = Pfad(QStringLiteral("neu.kvk"));
    // The file does not exist yet; the first "add" has to create it. The entry lasts two days,
    // Monday and Tuesday, and repeats weekly.
    const TLauf Add =
        Cli({QStringLiteral("add"), K, QStringLiteral("--date"), QStringLiteral("04.03.2024"),
             QStringLiteral("--to"), QStringLiteral("05.03.2024"), QStringLiteral("--time"),
             QStringLiteral("18:30"), QStringLiteral("--text"), QStringLiteral("Kurs & Co"),
             QStringLiteral("--interval"), QStringLiteral("woechentlich")});
    ASSERT_EQ(Add.Code, 0) << Add.Fehler.toStdString();
    // Just the beginning is compared: what follows "Von" is worded relative to the current day,
    // and this call sets no "--today".
    EXPECT_TRUE(Add.Aus.startsWith("Mo 04.03.2024 18:30h: Kurs & Co | (T1W+) | Von "))
        << Add.Aus.constData();
    // A second series in the same file: the next Id, whole day, a holiday.
    const TLauf Zwei =
        Cli({QStringLiteral("add"), K, QStringLiteral("--date"), QStringLiteral("11.03.2024"),
             QStringLiteral("--whole-day"), QStringLiteral("--text"), QStringLiteral("Fest"),
             QStringLiteral("--type"), QStringLiteral("feiertag"), QStringLiteral("--long"),
             QStringLiteral("Ganz lang")});
    ASSERT_EQ(Zwei.Code, 0) << Zwei.Fehler.toStdString();

    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(K, false, 0));
    ASSERT_EQ(D.Count(), 2);
    const TDatenClass &Kurs = *D[0];
    EXPECT_EQ(Kurs.Id, 0);
    EXPECT_EQ(Kurs.AnzeigenTyp, at1Woche);
    // No end was given, so the series runs to the last day the calendar knows.
    EXPECT_EQ(Kurs.EndeDatum, KalMaxDatum);
    // Each day of the two-day entry has a record of its own. The list thus runs 04.03., 05.03.,
    // 11.03., 12.03., and index 2 is the first day of the second week.
    EXPECT_EQ(Kurs[1].Datum, T(2024, 3, 5));
    EXPECT_EQ(Kurs[2].Datum, T(2024, 3, 11));
    EXPECT_EQ(Kurs[0].VonZeit, KodiereZeit(18, 30));
    EXPECT_FALSE(Kurs[0].GanzerTagS);
    // A lower bound in place of the exact day: the last Monday of 2100 is 27.12., so the generated
    // records have to reach beyond the 24th.
    EXPECT_GE(GanzerTag(Kurs[Kurs.Count() - 1].Datum), GanzerTag(T(2100, 12, 24)));
    // The first series got Id 0, so the second run must have looked at the existing file to hand
    // out 1.
    EXPECT_EQ(D[1]->Id, 1);
    EXPECT_EQ(D[1]->TagTyp, ttFeiertag);
    EXPECT_EQ(D[1]->Langtext, QStringLiteral("Ganz lang"));
    EXPECT_TRUE((*D[1])[0].GanzerTagS);

    const TLauf Tage =
        Cli({QStringLiteral("days"), K, QStringLiteral("--from"), QStringLiteral("11.03.2024"),
             QStringLiteral("--to"), QStringLiteral("11.03.2024"), QStringLiteral("--no-weeks")});
    ASSERT_EQ(Tage.Code, 0);
    // The 11th is both the second Monday of the course and the day of the holiday, which makes one
    // line for each.
    EXPECT_EQ(Tage.Aus.count('\n'), 2) << Tage.Aus.constData();
}

// Starts from a calendar that already has a series, so that "nothing written" can be shown by
// comparing bytes.
TEST_F(CliTest, AddErrorsWriteNothing) {
    const QString K = Pfad(QStringLiteral("k.kvk"));
    TDaten D;
    D.Add(Serie(QStringLiteral("Alt"), {Tag(T(2024, 1, 1))}));
    ASSERT_TRUE(D.SaveToFile(K));
    const QByteArray Vorher = Inhalt(K);
    // Valid as far as it goes. The rows append the rest with one thing wrong in each, so the
    // message comes from the check that is meant; that is why rows about other options still give
    // the text "X".
    const QStringList Basis = {QStringLiteral("add"), K, QStringLiteral("--date"),
                               QStringLiteral("04.03.2024")};
    // Several rows sit right at a limit: 36 characters where 35 are allowed, two days where a
    // daily entry may last one, an end one day before the start. A text of blanks counts as no
    // text, and an option at the very end lacks its value.
    const struct {
        QStringList Mehr;
        QString Meldung;
    } Faelle[] = {
        {{QStringLiteral("--text"), QStringLiteral("X"), QStringLiteral("--interval"),
          QStringLiteral("stuendlich")},
         QStringLiteral("ist kein Intervall. Möglich sind: einmalig, taeglich,")},
        {{QStringLiteral("--text"), QStringLiteral("X"), QStringLiteral("--interval"),
          QStringLiteral("taeglich"), QStringLiteral("--to"), QStringLiteral("05.03.2024")},
         QStringLiteral("Ein Eintrag mit dem Intervall \"Täglich\" dauert höchstens 1 Tag.")},
        {{QStringLiteral("--text"), QStringLiteral("   ")},
         QStringLiteral("Es wurde noch kein Kurztext eingegeben!")},
        {{QStringLiteral("--text"), QString(36, u'x')},
         QStringLiteral("Der Kurztext ist länger als 35 Zeichen.")},
        {{QStringLiteral("--text"), QStringLiteral("X"), QStringLiteral("--time"),
          QStringLiteral("8:00"), QStringLiteral("--whole-day")},
         QStringLiteral("--time und --whole-day schließen einander aus.")},
        {{QStringLiteral("--text"), QStringLiteral("X"), QStringLiteral("--time"),
          QStringLiteral("25:00")},
         QStringLiteral("\"25:00\" ist keine Uhrzeit (hh:mm).")},
        {{QStringLiteral("--text"), QStringLiteral("X"), QStringLiteral("--to"),
          QStringLiteral("03.03.2024")},
         QStringLiteral("Das Ende des Eintrags liegt vor seinem Anfang.")},
        {{QStringLiteral("--text"), QStringLiteral("X"), QStringLiteral("--type"),
          QStringLiteral("party")},
         QStringLiteral("ist kein Eintragstyp")},
        {{QStringLiteral("--interval")}, QStringLiteral("Nach --interval fehlt der Wert.")},
    };
    for (const auto &F : Faelle) {
        const TLauf L = Cli(Basis + F.Mehr);
        EXPECT_NE(L.Code, 0) << F.Mehr.join(u' ').toStdString();
        EXPECT_TRUE(L.Fehler.contains(F.Meldung)) << L.Fehler.toStdString();
        EXPECT_TRUE(L.Aus.isEmpty());
        // Checked after each row and not once at the end, so the failure shows which call changed
        // the file.
        EXPECT_EQ(Inhalt(K), Vorher);
    }
}

// The steps build on each other: a refused deletion, then one occurrence, then a series, all on
// the same file.
TEST_F(CliTest, DeleteAnEntryLineOrItsSeries) {
    const QString K = Pfad(QStringLiteral("k.kvk"));
    TDaten D;
    // The course has two dates and shares the first, 04.03., with the doctor's appointment. This
    // day has two lines to choose from, and the course has a date left after one is deleted.
    TDatenClass Kurs =
        Serie(QStringLiteral("Kurs"),
              {Rec(T(2024, 3, 4), T(2024, 3, 4), T(2024, 3, 4), KodiereZeit(18, 0)),
               Rec(T(2024, 3, 11), T(2024, 3, 11), T(2024, 3, 11), KodiereZeit(18, 0))},
              0);
    D.Add(Kurs);
    D.Add(Serie(QStringLiteral("Arzt"),
                {Rec(T(2024, 3, 4), T(2024, 3, 4), T(2024, 3, 4), KodiereZeit(8, 0))}, 1));
    ASSERT_TRUE(D.SaveToFile(K));
    const QByteArray Vorher = Inhalt(K);

    // Entries are counted from 1, so with two lines on that day 3 is the first number that does
    // not exist.
    const TLauf Zuviel =
        Cli({QStringLiteral("delete"), K, QStringLiteral("--date"), QStringLiteral("04.03.2024"),
             QStringLiteral("--entry"), QStringLiteral("3")});
    EXPECT_NE(Zuviel.Code, 0);
    EXPECT_TRUE(Zuviel.Fehler.contains(
        QStringLiteral("Am 04.03.2024 gibt es keinen Eintrag 3 (Einträge: 2).")))
        << Zuviel.Fehler.toStdString();
    EXPECT_EQ(Inhalt(K), Vorher);

    // The day's lines come in the order of the series: the course first.
    const TLauf Eins =
        Cli({QStringLiteral("delete"), K, QStringLiteral("--date"), QStringLiteral("04.03.2024"),
             QStringLiteral("--entry"), QStringLiteral("1")});
    ASSERT_EQ(Eins.Code, 0) << Eins.Fehler.toStdString();
    EXPECT_TRUE(Eins.Aus.contains("Kurs")) << Eins.Aus.constData();
    TDaten Nach;
    ASSERT_TRUE(Nach.LoadFromFile(K, false, 0));
    ASSERT_EQ(Nach.Count(), 2);
    // The series itself stays with its remaining date; without "--series" just the one occurrence
    // is taken out.
    EXPECT_EQ(Tage(*Nach[0]), (QList<int>{int(T(2024, 3, 11))}));

    // Now the course alone has an entry on the 11th, so its line is number 1. The variable hides
    // the builder function Serie for the rest of this test.
    const TLauf Serie =
        Cli({QStringLiteral("delete"), K, QStringLiteral("--date"), QStringLiteral("11.03.2024"),
             QStringLiteral("--entry"), QStringLiteral("1"), QStringLiteral("--series")});
    ASSERT_EQ(Serie.Code, 0) << Serie.Fehler.toStdString();
    // Loads into the object that still holds the earlier state. The count of 1 below relies on
    // loading replacing the content and not adding to it.
    ASSERT_TRUE(Nach.LoadFromFile(K, false, 0));
    ASSERT_EQ(Nach.Count(), 1);
    EXPECT_EQ(Nach[0]->Kurztext, QStringLiteral("Arzt"));
}

// Two commands that calculate without a stored calendar: "periods" lists the calendar's periods,
// "expand" generates the dates of a series from a JSON template.
TEST_F(CliTest, PeriodsAndExpand) {
    const TLauf W = Cli({QStringLiteral("periods"), QStringLiteral("week")});
    // Trimmed first, as the final line end would otherwise add an empty item to the count.
    const QList<QByteArray> Zeilen = W.Aus.trimmed().split('\n');
    // 201 years ending with 2100 begin on Monday, 01.01.1900. They have 73414 days, that is 10487
    // full weeks and 5 days, so the count includes one shortened week at the end.
    EXPECT_EQ(Zeilen.size(), 10488);
    // A week across the turn of the year appears once, with both years in its name.
    EXPECT_TRUE(Zeilen.contains("W1/2024-2025 30.12.2024 05.01.2025"));
    // Cut off at the end of the calendar: five days, Monday to Friday.
    EXPECT_EQ(Zeilen.last(), "W52/2100 27.12.2100 31.12.2100");
    EXPECT_EQ(Cli({QStringLiteral("periods"), QStringLiteral("year")}).Aus.count('\n'), 201);

    // The template has a single record on 30.11.2023, a day that February lacks, so the quarterly
    // steps have to deal with a month that is too short.
    Schreibe(QStringLiteral("vorlage.json"),
             "{\"version\": 3, \"series\": [{\"AnzeigenTyp\": 8, \"CounterS\": false, "
             "\"CounterStart\": 0, "
             "\"EndeDatum\": 73415, \"Id\": 0, \"IdDatei\": 0, \"Kurztext\": \"Quartal\", "
             "\"Langtext\": \"\", "
             "\"Sounddatei\": \"\", \"SounddateiS\": false, \"TagTyp\": 0, \"records\": "
             "[{\"Datum\": 45260, "
             "\"VonDatum\": 45260, \"BisDatum\": 45260, \"VonZeit\": \"10:00\", \"AktivTyp\": 0, "
             "\"GanzerTagS\": false, \"LoeschenS\": false}]}]}");
    const TLauf E = Cli({QStringLiteral("expand"), Pfad(QStringLiteral("vorlage.json"))});
    ASSERT_EQ(E.Code, 0) << E.Fehler.toStdString();
    const QJsonArray Records = QJsonDocument::fromJson(E.Aus)
                                   .object()
                                   .value(QStringLiteral("series"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QStringLiteral("records"))
                                   .toArray();
    // Has to stop the test if it fails, because the loop reads the indexes 0 to 3 and the last
    // record is meant to be a later one.
    ASSERT_GT(Records.size(), 4);
    // 30 November 2023, then 29 February, 30 May, 30 August 2024.
    const int Erwartet[] = {int(T(2023, 11, 30)), int(T(2024, 2, 29)), int(T(2024, 5, 30)),
                            int(T(2024, 8, 30))};
    // February gives way to the 29th, but May is back at the 30th: the day is taken from the first
    // date and not from the preceding one, otherwise the series would stay at 29.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Records.at(i).toObject().value(QStringLiteral("Datum")).toInt(), Erwartet[i]);
    // The next quarter would fall in February 2101, after the end date 73415, which is 31.12.2100.
    EXPECT_EQ(Records.last().toObject().value(QStringLiteral("Datum")).toInt(),
              int(T(2100, 11, 30)));
}

// The program's result is compared with that of TDaten::Import on the same data, then the cases
// are tried in which the target has to keep its bytes.
TEST_F(CliTest, ImportMergesOnceAndNeverIntoItself) {
    TDaten Ziel;
    Ziel.Add(Serie(QStringLiteral("Zahnarzt"), {Tag(T(2024, 3, 6))}, 0));
    ASSERT_TRUE(Ziel.SaveToFile(Pfad(QStringLiteral("ziel.kvk"))));
    TDaten Quelle;
    // The same series with one more day is merged into it; a new one is added.
    Quelle.Add(Serie(QStringLiteral("Zahnarzt"), {Tag(T(2024, 3, 6)), Tag(T(2024, 4, 6))}, 7));
    // The numbers 7 and 8 differ from the 0 in the target. The first series is still expected to
    // merge, so matching does not depend on them.
    Quelle.Add(Serie(QStringLiteral("Urlaub"), {Tag(T(2024, 8, 1))}, 8));
    ASSERT_TRUE(Quelle.SaveToFile(Pfad(QStringLiteral("quelle.kvi"))));

    const TLauf Erster = Cli({QStringLiteral("import"), Pfad(QStringLiteral("ziel.kvk")),
                              Pfad(QStringLiteral("quelle.kvi"))});
    ASSERT_EQ(Erster.Code, 0) << Erster.Fehler.toStdString();
    // Ziel still has the state from before the run, since the program changed just the file.
    // Importing into a copy of it gives the result to expect.
    TDaten Erwartet(Ziel);
    Erwartet.Import(Pfad(QStringLiteral("quelle.kvi")));
    TDaten Gelesen;
    ASSERT_TRUE(Gelesen.LoadFromFile(Pfad(QStringLiteral("ziel.kvk")), false, 0));
    EXPECT_TRUE(Gelesen.Ident(&Erwartet, false));
    ASSERT_EQ(Gelesen.Count(), 2);
    // 06.03. is in both files and is kept once; 06.04. is the added day.
    EXPECT_EQ(Gelesen[0]->Count(), 2);
    // Two days of the merged series and one of the new one make the three entries.
    EXPECT_EQ(Erster.Aus, QByteArray("Serien: 2 (vorher 1)\nEinträge: 3 (vorher 1)\n"));

    // The second time there is nothing left to merge: the file stays as it is.
    QFile Datei(Pfad(QStringLiteral("ziel.kvk")));
    ASSERT_TRUE(Datei.open(QIODevice::ReadOnly));
    const QByteArray Vorher = Datei.readAll();
    // Closed before the program runs again, so that the next open reads the file from its
    // beginning with whatever is then in it.
    Datei.close();
    const TLauf Zweiter = Cli({QStringLiteral("import"), Pfad(QStringLiteral("ziel.kvk")),
                               Pfad(QStringLiteral("quelle.kvi"))});
    // Nothing to import is a success and not an error.
    EXPECT_EQ(Zweiter.Code, 0);
    EXPECT_TRUE(Zweiter.Aus.startsWith("Nichts importiert"));
    ASSERT_TRUE(Datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(Datei.readAll(), Vorher);
    Datei.close();

    // Into itself, also spelt otherwise: refused with the program's message.
    for (const QString &Selbst :
         {Pfad(QStringLiteral("ziel.kvk")), Pfad(QStringLiteral("ZIEL.KVK")),
          QString(FOrdner.path() + QStringLiteral("/./ziel.kvk"))}) {
        // The spelling in capitals may name a different, absent file on a case-sensitive file
        // system and is refused all the same. "/./" needs the path to be normalised before
        // comparing. The message shows the target's path, however the source was spelt.
        const TLauf L = Cli({QStringLiteral("import"), Pfad(QStringLiteral("ziel.kvk")), Selbst});
        EXPECT_EQ(L.Code, 1);
        EXPECT_EQ(L.Fehler.trimmed(),
                  QStringLiteral("Die Datei \"%1\" kann nicht in sich selbst importiert werden!")
                      .arg(Pfad(QStringLiteral("ziel.kvk"))));
    }
    // A missing source or target, a damaged source: an error and nothing written.
    Schreibe(QStringLiteral("kaputt.kvi"), QByteArray("KV_3\x01\x02"));
    // The last list lacks the source altogether and so is a wrong call, which is why the loop asks
    // for any code but 0.
    for (const QStringList &Args :
         {QStringList{Pfad(QStringLiteral("ziel.kvk")), Pfad(QStringLiteral("fehlt.kvi"))},
          QStringList{Pfad(QStringLiteral("fehlt.kvk")), Pfad(QStringLiteral("quelle.kvi"))},
          QStringList{Pfad(QStringLiteral("ziel.kvk")), Pfad(QStringLiteral("kaputt.kvi"))},
          QStringList{Pfad(QStringLiteral("ziel.kvk"))}}) {
        const TLauf L = Cli(QStringList{QStringLiteral("import")} + Args);
        EXPECT_NE(L.Code, 0) << Args.join(u' ').toStdString();
        EXPECT_FALSE(L.Fehler.isEmpty());
    }
    // Unlike "add" and "ics-import", "import" does not create a missing target.
    EXPECT_FALSE(QFileInfo::exists(Pfad(QStringLiteral("fehlt.kvk"))));
    ASSERT_TRUE(Datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(Datei.readAll(), Vorher);
}

// A series goes out to iCalendar and comes back into an empty calendar, where it has to equal the
// original.
TEST_F(CliTest, IcsExportAndImport) {
    TDaten D;
    TDatenClass S = Serie(QStringLiteral("Turnen"), {}, 3);
    S.AnzeigenTyp = at1Woche;
    S.Add(Rec(T(2024, 1, 8), T(2024, 1, 8), T(2024, 1, 8), KodiereZeit(17, 0)));
    // The type and the first record have to be set before this call, since the weekly dates are
    // generated from them.
    SerieErzeugen(S);
    D.Add(S);
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("a.kvk"))));
    const TLauf Aus = Cli({QStringLiteral("ics-export"), Pfad(QStringLiteral("a.kvk")),
                           Pfad(QStringLiteral("a.ics"))});
    ASSERT_EQ(Aus.Code, 0) << Aus.Fehler.toStdString();
    QFile Ics(Pfad(QStringLiteral("a.ics")));
    ASSERT_TRUE(Ics.open(QIODevice::ReadOnly));
    // The line end directly after WEEKLY matters: the series runs to the end of the calendar, so
    // the rule must carry neither UNTIL nor COUNT.
    EXPECT_TRUE(Ics.readAll().contains("RRULE:FREQ=WEEKLY\r\n"));
    // Into a new calendar file: the same series; the second time nothing is written.
    const TLauf Ein = Cli({QStringLiteral("ics-import"), Pfad(QStringLiteral("b.kvk")),
                           Pfad(QStringLiteral("a.ics"))});
    ASSERT_EQ(Ein.Code, 0) << Ein.Fehler.toStdString();
    // Counts the series and not its dates, though weekly repetition gives it a great many.
    EXPECT_EQ(Ein.Aus, QByteArray("Übernommene Einträge: 1\n"));
    // Read before the second import and the broken one, so the comparison at the end covers both
    // runs.
    TDaten B;
    ASSERT_TRUE(B.LoadFromFile(Pfad(QStringLiteral("b.kvk")), false, 0));
    ASSERT_EQ(B.Count(), 1);
    EXPECT_TRUE(B[0]->Ident(D[0], true));
    const TLauf Noch = Cli({QStringLiteral("ics-import"), Pfad(QStringLiteral("b.kvk")),
                            Pfad(QStringLiteral("a.ics"))});
    EXPECT_EQ(Noch.Code, 0);
    EXPECT_TRUE(Noch.Aus.startsWith("Nichts importiert"));
    // A broken file: the message names it and its line, the calendar stays as it was.
    Schreibe(QStringLiteral("kaputt.ics"),
             "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const TLauf Kaputt = Cli({QStringLiteral("ics-import"), Pfad(QStringLiteral("b.kvk")),
                              Pfad(QStringLiteral("kaputt.ics"))});
    EXPECT_EQ(Kaputt.Code, 1);
    EXPECT_EQ(Kaputt.Fehler.trimmed(),
              QStringLiteral("Die Datei \"%1\" kann nicht importiert werden: Zeile 2: Der Termin "
                             "\"x\" hat keinen Beginn (DTSTART).")
                  .arg(Pfad(QStringLiteral("kaputt.ics"))));
    TDaten Nachher;
    ASSERT_TRUE(Nachher.LoadFromFile(Pfad(QStringLiteral("b.kvk")), false, 0));
    EXPECT_TRUE(Nachher.Ident(&B, false));
    // The calendar file is never overwritten by its export.
    const TLauf Selbst = Cli({QStringLiteral("ics-export"), Pfad(QStringLiteral("a.kvk")),
                              Pfad(QStringLiteral("a.kvk"))});
    EXPECT_EQ(Selbst.Code, 1);
    TDaten A;
    // Loading it again shows that it is still a calendar and was not replaced by iCalendar text.
    EXPECT_TRUE(A.LoadFromFile(Pfad(QStringLiteral("a.kvk")), false, 0));
    EXPECT_EQ(A.Count(), 1);
}

// When each reminder of a period would come, in the system's local time (here Vienna's, where
// the clocks go forward on 31.03.2024): holidays and deactivated occurrences never remind.
TEST_F(CliTest, RemindersOfAPeriod) {
    // The choir meets on Tuesdays at 02:40 from 26.03.; the birthday is a whole-day entry on
    // 31.03.; the third series is a holiday on 01.04.
    TDaten D;
    TDatenClass Chor =
        Serie(QStringLiteral("Chor"),
              {Rec(T(2024, 3, 26), T(2024, 3, 26), T(2024, 3, 26), KodiereZeit(2, 40))}, 1);
    Chor.AnzeigenTyp = at1Woche;
    SerieErzeugen(Chor);
    // Has to follow the generation of the dates, because index 2 does not exist before it: 26.03.,
    // 02.04., 09.04.
    Chor.DatumListe[2].AktivTyp = avDeaktiv; // 09.04.
    D.Add(Chor);
    D.Add(Serie(QStringLiteral("Geburtstag"),
                {Rec(T(2024, 3, 31), T(2024, 3, 31), T(2024, 3, 31), 0, avAktiv, true)}, 2));
    TDatenClass Ostern =
        Serie(QStringLiteral("Ostern"),
              {Rec(T(2024, 4, 1), T(2024, 4, 1), T(2024, 4, 1), 0, avAktiv, true)}, 3);
    Ostern.TagTyp = ttFeiertag;
    D.Add(Ostern);
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("r.kvk"))));

    // Cli offers no way to set the environment, so this test keeps a process of its own and starts
    // it several times.
    QProcess P;
    // Extends the inherited environment, so the program still finds whatever else it needs there.
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    Umgebung.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Vienna"));
    P.setProcessEnvironment(Umgebung);
    // Captures the process by reference, so an environment set on it later applies to the calls
    // that follow. Waiting for the end is needed before the same object can be started again.
    auto Lauf = [&](const QStringList &A) {
        P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"),
                QStringList{QStringLiteral("reminders"), Pfad(QStringLiteral("r.kvk"))} + A);
        EXPECT_TRUE(P.waitForFinished(60000));
        return TLauf{P.exitCode(), P.readAllStandardOutput(),
                     QString::fromUtf8(P.readAllStandardError())};
    };
    // With 60 minutes of lead the first reminder is due at 02:40 minus 60, that is 01:40, exactly
    // the start of the period, which therefore counts as inside.
    TLauf L = Lauf({QStringLiteral("--from"), QStringLiteral("26.03.2024"), QStringLiteral("01:40"),
                    QStringLiteral("--to"), QStringLiteral("16.04.2024"), QStringLiteral("--lead"),
                    QStringLiteral("60")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    // The whole-day birthday reminds at 08:00, unaffected by the lead. 01.04. and 09.04. are
    // missing as holiday and deactivated date. After the clocks have changed the choir's reminder
    // stays at 01:40 local time, and "heute" refers to the day of the reminder.
    EXPECT_EQ(QString::fromUtf8(L.Aus),
              QStringLiteral(
                  "26.03.2024 01:40 Di 26.03.2024 02:40h: Chor | (T1W+) | Von heute bis heute\n"
                  "31.03.2024 08:00 So 31.03.2024: Geburtstag | (T1E+) | Von heute bis heute\n"
                  "02.04.2024 01:40 Di 02.04.2024 02:40h: Chor | (T1W+) | Von heute bis heute\n"
                  "16.04.2024 01:40 Di 16.04.2024 02:40h: Chor | (T1W+) | Von heute bis heute\n"));
    // The end of the period is a minute; the lead time from the settings is 15 minutes.
    L = Lauf({QStringLiteral("--from"), QStringLiteral("26.03.2024"), QStringLiteral("02:24"),
              QStringLiteral("--to"), QStringLiteral("26.03.2024"), QStringLiteral("02:25")});
    // 02:40 minus 15 minutes is 02:25, the last minute of the period, so the end counts as inside
    // too. The 17 characters are date, blank, time and blank.
    EXPECT_EQ(L.Aus.left(17), QByteArray("26.03.2024 02:25 "));
    // Starts one minute after the reminder. The end has no time and means the whole day; as
    // midnight it would lie before the start and be an error.
    L = Lauf({QStringLiteral("--from"), QStringLiteral("26.03.2024"), QStringLiteral("02:26"),
              QStringLiteral("--to"), QStringLiteral("26.03.2024")});
    EXPECT_EQ(L.Code, 0);
    EXPECT_TRUE(L.Aus.isEmpty());

    // Here the exit codes are exact: a missing "--to" is a wrong call with code 2, a complete call
    // with an unusable value gives 1. 1441 is the first lead time beyond the limit.
    struct {
        QStringList Argumente;
        int Code;
        const char *Fehler;
    } const Falsch[] = {
        {{QStringLiteral("--from"), QStringLiteral("26.03.2024")}, 2, "Aufruf:"},
        {{QStringLiteral("--from"), QStringLiteral("26.03.2024"), QStringLiteral("25:00"),
          QStringLiteral("--to"), QStringLiteral("27.03.2024")},
         1,
         "\"25:00\" ist keine Uhrzeit (hh:mm)."},
        {{QStringLiteral("--from"), QStringLiteral("26.03.2024"), QStringLiteral("--to"),
          QStringLiteral("27.03.2024"), QStringLiteral("--lead"), QStringLiteral("1441")},
         1,
         "--lead braucht Minuten von 0 bis 1440."},
        {{QStringLiteral("--from"), QStringLiteral("27.03.2024"), QStringLiteral("--to"),
          QStringLiteral("26.03.2024")},
         1,
         "Das Ende des Zeitraums liegt vor seinem Anfang."},
    };
    for (const auto &F : Falsch) {
        L = Lauf(F.Argumente);
        EXPECT_EQ(L.Code, F.Code) << F.Fehler;
        // Compares the beginning, since "Aufruf:" is followed by the rest of the usage.
        EXPECT_TRUE(L.Fehler.startsWith(QString::fromUtf8(F.Fehler))) << L.Fehler.toStdString();
        EXPECT_TRUE(L.Aus.isEmpty());
    }

    // Damaged settings are said, and their lead time of 60 minutes is not taken: the
    // default's 15 are.
    QTemporaryDir Einstellungen;
    const QString Ini = Einstellungen.filePath(QStringLiteral("Kalvora.ini"));
    QFile F(Ini);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    // The section without its closing bracket damages the file, while the lead time stands in the
    // intact part before it. If that were used, the reminder would come at 01:40.
    F.write("[General]\nErinnerungMinuten=60\n[kaputt\n");
    // Writes the buffered text to disk before the program reads it.
    F.close();
    Umgebung.insert(QStringLiteral("KALVORA_CONFIG_HOME"), Einstellungen.path());
    // QProcess holds its own copy of the environment, so the changed one has to be handed over
    // again.
    P.setProcessEnvironment(Umgebung);
    L = Lauf({QStringLiteral("--from"), QStringLiteral("26.03.2024"), QStringLiteral("--to"),
              QStringLiteral("26.03.2024")});
    // Unreadable settings are a notice on stderr and do not make the call fail.
    EXPECT_EQ(L.Code, 0);
    EXPECT_EQ(L.Aus.left(17), QByteArray("26.03.2024 02:25 "));
    EXPECT_EQ(L.Fehler,
              QStringLiteral("Die Einstellungen \"%1\" k\u00f6nnen nicht gelesen werden; es gelten "
                             "die Standardwerte.\n")
                  .arg(Ini));
}

// Checks the supplied holiday file itself through the library, without the command-line program
// and so without the fixture.
TEST(Feiertagsdatei, LoadsWithTheExpectedHolidays) {
    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(Feiertage, true, 1));
    QStringList Namen;
    for (int i = 0; i < D.Count(); ++i) {
        Namen.append(D[i]->Kurztext);
        EXPECT_EQ(D[i]->TagTyp, ttFeiertag);
        // The 1 given when loading comes back as the file number of each series.
        EXPECT_EQ(D[i]->IdDatei, 1);
    }
    // Asks that these 13 are present; the file may hold others besides them.
    for (const char16_t *Name :
         {u"Neujahr", u"Heilige Drei Könige", u"Ostermontag", u"Staatsfeiertag",
          u"Christi Himmelfahrt", u"Pfingstmontag", u"Fronleichnam", u"Mariä Himmelfahrt",
          u"Nationalfeiertag", u"Allerheiligen", u"Mariä Empfängnis", u"Christtag", u"Stefanitag"})
        EXPECT_TRUE(Namen.contains(QString::fromUtf16(Name)))
            << QString::fromUtf16(Name).toStdString();
    // Some days by date.
    const TTagesListe L = D.Items(TVonBisClass(T(2025, 1, 1), T(2025, 12, 31)), false, false, true,
                                  false, false, false);
    QStringList Texte;
    for (const TTagesZeile &Z : L)
        Texte.append(Z.Text);
    // Movable feasts next to fixed ones. Easter Sunday 2025 is 20.04., so Ascension is 39 days
    // later on 29.05. and Corpus Christi 60 days later on 19.06.
    for (const char16_t *Zeile :
         {u"Mo 21.04.2025: \"Ostermontag\" | (1*)",
          u"Do 29.05.2025: \"Christi Himmelfahrt\" | (1*)",
          u"Do 19.06.2025: \"Fronleichnam\" | (1*)", u"So 26.10.2025: \"Nationalfeiertag\" | (1*)",
          u"Fr 26.12.2025: \"Stefanitag\" | (1*)"})
        EXPECT_TRUE(Texte.contains(QString::fromUtf16(Zeile)))
            << QString::fromUtf16(Zeile).toStdString();
    // More than the 13 names above, because further days such as "Ostersonntag" are in the file as
    // well. Days without a holiday give no line with these settings.
    EXPECT_EQ(Texte.size(), 15);
}

} // namespace

// The table of verbs is one source: "--markdown" prints it, README.md shows it unchanged, the
// usage ("--help" on stdout, a wrong call on stderr) names every verb in it, and the manual
// page lists each one.
TEST(CliVerben, HilfeReadmeAufrufUndHandbuch) {
    const TLauf Hilfe = Cli({QStringLiteral("--markdown")});
    ASSERT_EQ(Hilfe.Code, 0);
    const QString Tabelle = QString::fromUtf8(Hilfe.Aus);
    QStringList Zeilen = Tabelle.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Heading, separator and at least one verb. Without this check the loop below could pass with
    // nothing to look at.
    ASSERT_GE(Zeilen.size(), 3);
    EXPECT_EQ(Zeilen[0], QStringLiteral("| Befehl | was er tut |"));

    QFile Readme(QStringLiteral(KALVORA_README));
    ASSERT_TRUE(Readme.open(QIODevice::ReadOnly));
    // The whole table is searched as one piece, so order, wording and line ends must agree with
    // the program's output.
    EXPECT_TRUE(QString::fromUtf8(Readme.readAll()).contains(Tabelle))
        << "README.md's table of verbs differs from kalvora-cli --help; paste this:\n"
        << Tabelle.toStdString();

    const TLauf Aufruf = Cli({});
    EXPECT_EQ(Aufruf.Code, 2);
    EXPECT_TRUE(Aufruf.Aus.isEmpty());
    const TLauf Synopsis = Cli({QStringLiteral("--help")});
    EXPECT_EQ(Synopsis.Code, 0);
    // The same text on both ways; the stream and the exit code are the difference between asking
    // for help and calling wrongly.
    EXPECT_EQ(QString::fromUtf8(Synopsis.Aus), Aufruf.Fehler);
    EXPECT_TRUE(Synopsis.Aus.startsWith("Aufruf:\n  kalvora-cli dump DATEI\n"));
    EXPECT_FALSE(Synopsis.Aus.contains("| was er tut"));
    QFile Handbuch(QStringLiteral(KALVORA_MAN_DIR "/kalvora-cli.1"));
    ASSERT_TRUE(Handbuch.open(QIODevice::ReadOnly));
    const QString Seite = QString::fromUtf8(Handbuch.readAll());
    // The page on disk has to equal the generated one byte for byte, so a change to the verbs
    // requires a new page.
    EXPECT_EQ(Seite.toUtf8(), Cli({QStringLiteral("--manpage")}).Aus);
    // Skips the heading and the separator. Split at blanks, a row has "|" as part 0, the program's
    // name as part 1 and the verb as part 2; a verb without arguments still carries the closing
    // backtick, which is removed.
    for (const QString &Zeile : Zeilen.mid(2)) {
        // "| `kalvora-cli VERB ...` | ... |"
        const QString Verb = Zeile.section(QLatin1Char(' '), 2, 2).remove(QLatin1Char('`'));
        ASSERT_FALSE(Verb.isEmpty()) << Zeile.toStdString();
        SCOPED_TRACE(Verb.toStdString());
        EXPECT_TRUE(Aufruf.Fehler.contains(QStringLiteral("kalvora-cli ") + Verb));
        // The manual page escapes a verb's hyphens as roff wants them ("ics\-import").
        EXPECT_TRUE(Seite.contains(QStringLiteral(".B kalvora\\-cli ") +
                                   QString(Verb).replace(QLatin1Char('-'), QStringLiteral("\\-"))));
    }
}

namespace {

// What kalvora-cli writes on stderr for a notice: one line.
QString Zeile(const QString &AText) {
    QString T = AText;
    // Line breaks inside the notice become blanks: "A\r\nB" turns into "A B" with a single LF at
    // the end.
    T.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return T + QLatin1Char('\n');
}

// The character table through "add" and "ics-import": what is stored, and a line on stderr
// exactly for the entries that changed. (U+0000 cannot stand on a command line or in an
// iCalendar text.)
TEST_F(CliTest, TheCharacterTableThroughAddAndIcsImport) {
    // Each usable case of the table goes into one calendar by its own "add" and into a second one
    // by a single import. Both files are then held against the same table.
    const QString K = Pfad(QStringLiteral("zeichen.kvk"));
    QByteArray Ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//DE\r\n";
    QStringList Ersetzt;
    // Numbers the cases that are used, not the rows of the table. It also supplies the dates, and
    // as the import counts from 11 May, at most 21 cases fit into the month.
    int Nr = 0;
    for (const TZeichenFall &F : Zeichenfaelle()) {
        if (F.NulS())
            continue;
        SCOPED_TRACE(F.Gespeichert.toStdString());
        ++Nr;
        const TLauf Add = Cli({QStringLiteral("add"), K, QStringLiteral("--date"),
                               QStringLiteral("%1.04.2024").arg(Nr, 2, 10, QLatin1Char('0')),
                               QStringLiteral("--text"), F.Ein, QStringLiteral("--long"), F.Ein});
        ASSERT_EQ(Add.Code, 0) << Add.Fehler.toStdString();
        // Both texts of the entry are changed, yet one notice is expected; an entry that stays as
        // it is must leave stderr empty.
        EXPECT_EQ(Add.Fehler, F.ErsetztS() ? Zeile(ErsetztHinweis({F.Gespeichert})) : QString());
        // The text goes in raw, without iCalendar escaping or folding of long lines, so the
        // importer meets the characters themselves.
        Ics += "BEGIN:VEVENT\r\nUID:z" + QByteArray::number(Nr) +
               "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART;VALUE=DATE:202405" +
               QByteArray::number(10 + Nr) + "\r\nSUMMARY:" + F.Ein.toUtf8() +
               "\r\nDESCRIPTION:" + F.Ein.toUtf8() + "\r\nEND:VEVENT\r\n";
        if (F.ErsetztS())
            Ersetzt.append(F.Gespeichert);
    }
    Ics += "END:VCALENDAR\r\n";
    Schreibe(QStringLiteral("z.ics"), Ics);
    const QString K2 = Pfad(QStringLiteral("import.kvk"));
    const TLauf Import = Cli({QStringLiteral("ics-import"), K2, Pfad(QStringLiteral("z.ics"))});
    ASSERT_EQ(Import.Code, 0) << Import.Fehler.toStdString();
    // The import reports all changed entries in one notice, in the order of the file, where "add"
    // gave one for each call.
    EXPECT_EQ(Import.Fehler, Zeile(ErsetztHinweis(Ersetzt)));

    for (const QString &Datei : {K, K2}) {
        TDaten D;
        ASSERT_TRUE(D.LoadFromFile(Datei, false, 0));
        ASSERT_EQ(D.Count(), Nr);
        // Counts the stored series apart from the table's rows. The loop has to skip the same
        // cases as the one above, otherwise the two would be compared out of step.
        int I = 0;
        for (const TZeichenFall &F : Zeichenfaelle()) {
            if (F.NulS())
                continue;
            EXPECT_EQ(D[I]->Kurztext, F.Gespeichert);
            EXPECT_EQ(D[I]->Langtext, F.Gespeichert);
            ++I;
        }
    }
}

} // namespace
// The conventions of a command-line program: --version of all three programs, LF line ends
// unless --crlf asks for CR LF, a write error on stdout as an error, a folder named as such.
TEST(CliVerben, VersionBeiAllenProgrammen) {
    // The version is asked of the other two programs as well, so they too have to print it and end
    // by themselves within the time limit.
    for (const char *Programm : {"Kalvora", "kalvora-cli", "Frischler2"}) {
        SCOPED_TRACE(Programm);
        QProcess P;
        P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/") + QLatin1String(Programm),
                {QStringLiteral("--version")});
        ASSERT_TRUE(P.waitForFinished(10000));
        EXPECT_EQ(P.exitCode(), 0);
        const QByteArray Aus = P.readAllStandardOutput();
        // The output is compared whole: name, blank, version and one line end. Frischler2 has a
        // version number of its own.
        EXPECT_EQ(Aus, QByteArray(Programm) +
                           (QByteArray(Programm) == "Frischler2" ? " 1.40\n" : " 1.02\n"));
    }
}

TEST(CliVerben, ZeilenendenLfOderCrLf) {
    // Calls whose output is the same each time, because they are compared across two runs;
    // "preview" gets a fixed "--today" for this reason.
    const QStringList Aufrufe[] = {
        {QStringLiteral("nameday"), QStringLiteral("06.12.2026")},
        {QStringLiteral("names"), QStringLiteral("nikolaus")},
        {QStringLiteral("info"), Feiertage, QStringLiteral("--date"), QStringLiteral("25.12.2030"),
         QStringLiteral("--entry"), QStringLiteral("1")},
        {QStringLiteral("preview"), Feiertage, QStringLiteral("--days"), QStringLiteral("3"),
         QStringLiteral("--today"), QStringLiteral("24.12.2030")},
        {QStringLiteral("moon"), QStringLiteral("2030"), QStringLiteral("2030")},
        {QStringLiteral("moonyear"), QStringLiteral("2030")},
        {QStringLiteral("holidays"), Feiertage, QStringLiteral("--year"), QStringLiteral("2030")},
        {QStringLiteral("shown"), Feiertage, QStringLiteral("--from"), QStringLiteral("24.12.2030"),
         QStringLiteral("--to"), QStringLiteral("26.12.2030")},
        {QStringLiteral("days"), Feiertage, QStringLiteral("--from"), QStringLiteral("24.12.2030"),
         QStringLiteral("--to"), QStringLiteral("26.12.2030")},
        {QStringLiteral("periods"), QStringLiteral("month")},
    };
    for (const QStringList &A : Aufrufe) {
        SCOPED_TRACE(A.join(QLatin1Char(' ')).toStdString());
        const TLauf Lf = Cli(A);
        ASSERT_EQ(Lf.Code, 0) << Lf.Fehler.toStdString();
        // Without at least one line the comparisons below would hold for empty output too.
        ASSERT_TRUE(Lf.Aus.count('\n') >= 1);
        EXPECT_FALSE(Lf.Aus.contains('\r'));
        // The switch stands before the verb, as it applies to the output of any of them.
        const TLauf CrLf = Cli(QStringList{QStringLiteral("--crlf")} + A);
        ASSERT_EQ(CrLf.Code, 0) << CrLf.Fehler.toStdString();
        // Together with the next check: each LF has a CR before it, and the number of lines is
        // unchanged.
        EXPECT_EQ(CrLf.Aus.count("\r\n"), Lf.Aus.count('\n'));
        EXPECT_EQ(CrLf.Aus.count('\n'), Lf.Aus.count('\n'));
        // Works on a copy because replace changes the array in place. A doubled CR would leave one
        // behind here and show up as a difference.
        EXPECT_EQ(QByteArray(CrLf.Aus).replace("\r\n", "\n"), Lf.Aus);
    }
}

TEST(CliVerben, SchreibfehlerUndOrdner) {
    QProcess P;
    // Has to be set before the start. This Linux device can be opened like a file but fails each
    // write as if the disk were full, so the program must notice the error and not end with 0.
    P.setStandardOutputFile(QStringLiteral("/dev/full"));
    P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"),
            {QStringLiteral("dump"), Feiertage});
    ASSERT_TRUE(P.waitForFinished(10000));
    EXPECT_EQ(P.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(P.readAllStandardError()),
              QStringLiteral("Die Ausgabe konnte nicht geschrieben werden: Auf dem Ziel ist kein "
                             "Platz mehr.\n"));

    QTemporaryDir Ordner;
    const QString O = Ordner.path();
    // The folder stands in for the calendar, for a further calendar after a valid one, and for the
    // source of an import. The third row must not print the days of the valid file first, and the
    // last must be refused before its target is written.
    const QStringList Aufrufe[] = {
        {QStringLiteral("dump"), O},
        {QStringLiteral("days"), O, QStringLiteral("--from"), QStringLiteral("01.01.2030"),
         QStringLiteral("--to"), QStringLiteral("02.01.2030")},
        {QStringLiteral("days"), Feiertage, O, QStringLiteral("--from"),
         QStringLiteral("01.01.2030"), QStringLiteral("--to"), QStringLiteral("02.01.2030")},
        {QStringLiteral("info"), O, QStringLiteral("--date"), QStringLiteral("01.01.2030")},
        {QStringLiteral("import"), Feiertage, O},
    };
    for (const QStringList &A : Aufrufe) {
        SCOPED_TRACE(A.join(QLatin1Char(' ')).toStdString());
        const TLauf L = Cli(A);
        EXPECT_EQ(L.Code, 1);
        EXPECT_TRUE(L.Aus.isEmpty());
        // The message names the folder as it was given and is the same for all the verbs.
        EXPECT_EQ(L.Fehler, QStringLiteral("\"%1\" ist ein Ordner, keine Kalenderdatei.\n").arg(O));
    }
}
