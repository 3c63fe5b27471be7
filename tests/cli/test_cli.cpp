// The command-line program, run as a user or a script runs it.

#include "common/Bausteine.h"
#include "data/DatumHelfer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TLauf {
    int Code = -1;
    QByteArray Aus;
    QString Fehler;
};

TLauf Cli(const QStringList &AArgumente) {
    QProcess P;
    P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-cli"), AArgumente);
    EXPECT_TRUE(P.waitForFinished(60000));
    return {P.exitCode(), P.readAllStandardOutput(), QString::fromUtf8(P.readAllStandardError())};
}

const QString Feiertage =
    QStringLiteral(KALVORA_PROGRAM_DIR "/Kalenderdateien/Oesterreichische Feiertage.kvf");

class CliTest : public ::testing::Test {
protected:
    QString Pfad(const QString &AName) const { return FOrdner.filePath(AName); }
    void Schreibe(const QString &AName, const QByteArray &AInhalt) {
        QFile F(Pfad(AName));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AInhalt);
    }
    QTemporaryDir FOrdner;
};

TEST_F(CliTest, DumpWriteDumpRoundTrip) {
    TDaten D;
    TDatenClass S = Serie(QStringLiteral("Zahnarzt \"Dr. Müller\""),
                          {Rec(45292, 45292, 45292, KodiereZeit(9, 5))}, 4);
    S.Langtext = QStringLiteral("Zeile 1\r\nZeile 2\t\\");
    S.CounterS = true;
    S.CounterStart = 2;
    S.AnzeigenTyp = at1Monat;
    S.TagTyp = ttUrlaub;
    S.Sounddatei = QStringLiteral("/x/Wolf.wav");
    S.SounddateiS = true;
    S.DatumListe[0].LoeschenS = true;
    S.Add(Rec(45323, 45323, 45324, 0, avDeaktiv, true));
    D.Add(S);
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("a.kvk"))));

    const TLauf Dump = Cli({QStringLiteral("dump"), Pfad(QStringLiteral("a.kvk"))});
    ASSERT_EQ(Dump.Code, 0) << Dump.Fehler.toStdString();
    const QJsonObject O = QJsonDocument::fromJson(Dump.Aus).object();
    EXPECT_EQ(O.value(QStringLiteral("version")).toInt(), 3);
    const QJsonObject Serie0 = O.value(QStringLiteral("series")).toArray().at(0).toObject();
    EXPECT_EQ(Serie0.keys(),
              (QStringList{QStringLiteral("AnzeigenTyp"), QStringLiteral("CounterS"),
                           QStringLiteral("CounterStart"), QStringLiteral("EndeDatum"),
                           QStringLiteral("Id"), QStringLiteral("IdDatei"),
                           QStringLiteral("Kurztext"), QStringLiteral("Langtext"),
                           QStringLiteral("Sounddatei"), QStringLiteral("SounddateiS"),
                           QStringLiteral("TagTyp"), QStringLiteral("records")}));
    EXPECT_EQ(Serie0.value(QStringLiteral("Kurztext")).toString(), S.Kurztext);
    EXPECT_EQ(Serie0.value(QStringLiteral("EndeDatum")).toInt(), 73415);
    EXPECT_TRUE(Dump.Aus.contains("{\"Datum\": 45292, \"VonDatum\": 45292, \"BisDatum\": 45292, "
                                  "\"VonZeit\": \"09:05\", \"AktivTyp\": 0, "
                                  "\"GanzerTagS\": false, \"LoeschenS\": true}"))
        << Dump.Aus.constData();

    Schreibe(QStringLiteral("a.json"), Dump.Aus);
    const TLauf Write = Cli(
        {QStringLiteral("write"), Pfad(QStringLiteral("a.json")), Pfad(QStringLiteral("b.kvk"))});
    ASSERT_EQ(Write.Code, 0) << Write.Fehler.toStdString();
    QFile A(Pfad(QStringLiteral("a.kvk"))), B(Pfad(QStringLiteral("b.kvk")));
    ASSERT_TRUE(A.open(QIODevice::ReadOnly) && B.open(QIODevice::ReadOnly));
    EXPECT_EQ(A.readAll(), B.readAll());

    const TLauf Stat = Cli({QStringLiteral("stat"), Pfad(QStringLiteral("b.kvk"))});
    EXPECT_EQ(Stat.Code, 0);
    EXPECT_TRUE(Stat.Aus.startsWith("Serien: 1\nEinträge: 2\nLadezeit: ")) << Stat.Aus.constData();
}

TEST_F(CliTest, ErrorsGoToStderrAndWriteNothing) {
    Schreibe(QStringLiteral("fremd.kvk"), QByteArray("\x00\x04KV_9", 6));
    Schreibe(QStringLiteral("kaputt.kvk"), QByteArray("\x00\x04KV_3\x0b", 7));
    Schreibe(QStringLiteral("kaputt.json"), "{\"version\": 3, \"series\": [");
    Schreibe(
        QStringLiteral("falsch.json"),
        "{\"version\": 3, \"series\": [{\"AnzeigenTyp\": 12, \"CounterS\": false, "
        "\"CounterStart\": 0, "
        "\"EndeDatum\": 73415, \"Id\": 0, \"IdDatei\": 0, \"Kurztext\": \"\", \"Langtext\": \"\", "
        "\"Sounddatei\": \"\", \"SounddateiS\": false, \"TagTyp\": 0, \"records\": []}]}");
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
        EXPECT_NE(L.Code, 0) << F.Argumente.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(L.Aus.isEmpty());
        EXPECT_TRUE(L.Fehler.contains(QString::fromUtf16(F.Meldung))) << L.Fehler.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Pfad(QStringLiteral("x.kvk"))));
}

TEST_F(CliTest, DaysWithLoadedHolidayFile) {
    TDaten D;
    D.Add(Serie(QStringLiteral("Zahnarzt"),
                {Rec(T(2024, 4, 2), T(2024, 4, 2), T(2024, 4, 2), KodiereZeit(9, 5))}));
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("k.kvk"))));
    const TLauf L = Cli({QStringLiteral("days"), Pfad(QStringLiteral("k.kvk")), Feiertage,
                         QStringLiteral("--from"), QStringLiteral("31.03.2024"),
                         QStringLiteral("--to"), QStringLiteral("03.04.2024"),
                         QStringLiteral("--today"), QStringLiteral("01.04.2024")});
    ASSERT_EQ(L.Code, 0) << L.Fehler.toStdString();
    EXPECT_EQ(QString::fromUtf8(L.Aus),
              QStringLiteral("W13 So 31.03.2024: \"Ostersonntag\" | (1*)\n"
                             "W14 Mo 01.04.2024: \"Ostermontag\" | (1*)\n"
                             "    Di 02.04.2024 09:05h: Zahnarzt | (T1E+) | Von morgen bis morgen\n"
                             "    Mi 03.04.2024\n"));
    const TLauf K =
        Cli({QStringLiteral("days"), Pfad(QStringLiteral("k.kvk")), QStringLiteral("--from"),
             QStringLiteral("01.04.2024"), QStringLiteral("--to"), QStringLiteral("07.04.2024"),
             QStringLiteral("--today"), QStringLiteral("01.04.2024"), QStringLiteral("--compact"),
             QStringLiteral("--no-weeks"), QStringLiteral("--no-empty")});
    EXPECT_EQ(
        QString::fromUtf8(K.Aus),
        QStringLiteral("Mo 01.04.2024: Heute\nDi 02.04.2024 9:05: Zahnarzt|T1E+|morgen-morgen\n"));
}

TEST_F(CliTest, PeriodsAndExpand) {
    const TLauf W = Cli({QStringLiteral("periods"), QStringLiteral("week")});
    const QList<QByteArray> Zeilen = W.Aus.trimmed().split('\n');
    EXPECT_EQ(Zeilen.size(), 10488);
    EXPECT_TRUE(Zeilen.contains("W1/2024-2025 30.12.2024 05.01.2025"));
    EXPECT_EQ(Zeilen.last(), "W52/2100 27.12.2100 31.12.2100");
    EXPECT_EQ(Cli({QStringLiteral("periods"), QStringLiteral("year")}).Aus.count('\n'), 201);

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
    ASSERT_GT(Records.size(), 4);
    // 30 November 2023, then 29 February, 30 May, 30 August 2024.
    const int Erwartet[] = {int(T(2023, 11, 30)), int(T(2024, 2, 29)), int(T(2024, 5, 30)),
                            int(T(2024, 8, 30))};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Records.at(i).toObject().value(QStringLiteral("Datum")).toInt(), Erwartet[i]);
    EXPECT_EQ(Records.last().toObject().value(QStringLiteral("Datum")).toInt(),
              int(T(2100, 11, 30)));
}

TEST(Feiertagsdatei, LoadsWithTheExpectedHolidays) {
    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(Feiertage, true, 1));
    QStringList Namen;
    for (int i = 0; i < D.Count(); ++i) {
        Namen.append(D[i]->Kurztext);
        EXPECT_EQ(D[i]->TagTyp, ttFeiertag);
        EXPECT_EQ(D[i]->IdDatei, 1);
    }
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
    for (const char16_t *Zeile :
         {u"Mo 21.04.2025: \"Ostermontag\" | (1*)",
          u"Do 29.05.2025: \"Christi Himmelfahrt\" | (1*)",
          u"Do 19.06.2025: \"Fronleichnam\" | (1*)", u"So 26.10.2025: \"Nationalfeiertag\" | (1*)",
          u"Fr 26.12.2025: \"Stefanitag\" | (1*)"})
        EXPECT_TRUE(Texte.contains(QString::fromUtf16(Zeile)))
            << QString::fromUtf16(Zeile).toStdString();
    EXPECT_EQ(Texte.size(), 15);
}

} // namespace

// The table of verbs is one source: "--help" prints it, README.md shows it unchanged, the usage
// names every verb in it, and the manual page lists each one.
TEST(CliVerben, HilfeReadmeAufrufUndHandbuch) {
    const TLauf Hilfe = Cli({QStringLiteral("--help")});
    ASSERT_EQ(Hilfe.Code, 0);
    const QString Tabelle = QString::fromUtf8(Hilfe.Aus);
    QStringList Zeilen = Tabelle.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(Zeilen.size(), 3);
    EXPECT_EQ(Zeilen[0], QStringLiteral("| Befehl | was er tut |"));

    QFile Readme(QStringLiteral(KALVORA_README));
    ASSERT_TRUE(Readme.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(Readme.readAll()).contains(Tabelle))
        << "README.md's table of verbs differs from kalvora-cli --help; paste this:\n"
        << Tabelle.toStdString();

    const TLauf Aufruf = Cli({});
    EXPECT_EQ(Aufruf.Code, 2);
    EXPECT_TRUE(Aufruf.Aus.isEmpty());
    QFile Handbuch(QStringLiteral(KALVORA_MAN_DIR "/kalvora-cli.1"));
    ASSERT_TRUE(Handbuch.open(QIODevice::ReadOnly));
    const QString Seite = QString::fromUtf8(Handbuch.readAll());
    EXPECT_EQ(Seite.toUtf8(), Cli({QStringLiteral("--manpage")}).Aus);
    for (const QString &Zeile : Zeilen.mid(2)) {
        // "| `kalvora-cli VERB ...` | ... |"
        const QString Verb = Zeile.section(QLatin1Char(' '), 2, 2).remove(QLatin1Char('`'));
        ASSERT_FALSE(Verb.isEmpty()) << Zeile.toStdString();
        SCOPED_TRACE(Verb.toStdString());
        EXPECT_TRUE(Aufruf.Fehler.contains(QStringLiteral("kalvora-cli ") + Verb));
        EXPECT_TRUE(Seite.contains(QStringLiteral(".B kalvora\\-cli ") + Verb));
    }
}
