// kalvora-erinnerung against a private session bus (dbus-daemon) with a notification service
// of the test's own that records what it is asked to show and invokes actions.

#include "common/Bausteine.h"
#include "erinnerung/ErinnerungsStand.h"
#include "erinnerung/Erinnerungsplan.h"
#include "platform/KlangSpieler.h"
#include "platform/TInstanz.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <csignal>
#include <gtest/gtest.h>

// What the notification service was asked to show.
struct TMitteilung {
    uint Id;
    QString Text;
    QStringList Aktionen;
    QVariantMap Hinweise;
};

class TAufnahme : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<TMitteilung> Liste;
    bool KlangS = true; // the service plays sounds itself

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &ASummary, const QString &,
                const QStringList &AActions, const QVariantMap &AHints, int) {
        const uint Id = uint(Liste.size()) + 1;
        Liste.append({Id, ASummary, AActions, AHints});
        return Id;
    }
    QStringList GetCapabilities() {
        QStringList F{QStringLiteral("body"), QStringLiteral("actions")};
        if (KlangS)
            F << QStringLiteral("sound");
        return F;
    }
    void CloseNotification(uint) {}
};

namespace {

const QTimeZone Wien("Europe/Vienna");

qint64 Ms(int ATag, int AStunde, int AMinute, int ASekunde = 0) {
    return OrtszeitMs(ATag, AStunde * 60 + AMinute, Wien) + ASekunde * 1000;
}

class Erinnerer : public ::testing::Test {
protected:
    void SetUp() override {
        FBus.setProgram(QStringLiteral("dbus-daemon"));
        FBus.setArguments(
            {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
             QStringLiteral("--address=unix:path=") + FOrdner.filePath(QStringLiteral("bus")),
             QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        FBus.start();
        ASSERT_TRUE(FBus.waitForReadyRead(10000));
        FAdresse = QString::fromUtf8(FBus.readLine()).trimmed();
        ASSERT_FALSE(FAdresse.isEmpty());
        FVerbindung = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(FAdresse, QStringLiteral("aufnahme")));
        ASSERT_TRUE(FVerbindung->isConnected());
        ASSERT_TRUE(FVerbindung->registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                                &FAufnahme, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(FVerbindung->registerService(QStringLiteral("org.freedesktop.Notifications")));
        FKalender = FOrdner.filePath(QStringLiteral("Termine.kvk"));
        FKlang = FOrdner.filePath(QStringLiteral("Gong.wav"));
        QFile Klang(FKlang);
        ASSERT_TRUE(Klang.open(QIODevice::WriteOnly));
    }
    void TearDown() override {
        for (QProcess *P : FProgramme) {
            P->kill();
            P->waitForFinished(5000);
            delete P;
        }
        // The settings some tests write, not to be read by the next one.
        QFile::remove(Einstellungen());
        FVerbindung.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("aufnahme"));
        FBus.kill();
        FBus.waitForFinished(5000);
    }

    static QString Einstellungen() {
        const QDir Ordner(qEnvironmentVariable("KALVORA_CONFIG_HOME"));
        Ordner.mkpath(QStringLiteral("."));
        return Ordner.filePath(QStringLiteral("Kalvora.ini"));
    }

    // Names AKalender in the settings, as Kalvora does for the calendar it opened.
    static void Nennen(const QString &AKalender) {
        QSettings S(Einstellungen(), QSettings::IniFormat);
        S.setValue(QStringLiteral("KalFilename"), AKalender);
    }

    // Starts kalvora-erinnerung with its clock at AJetzt.
    QProcess *Starten(qint64 AJetzt, const QStringList &AArgumente,
                      const QString &AKlangAufnahme = QString()) {
        auto *P = new QProcess;
        QProcessEnvironment U = QProcessEnvironment::systemEnvironment();
        if (!AKlangAufnahme.isEmpty())
            U.insert(QStringLiteral("KALVORA_KLANG_AUFNAHME"), AKlangAufnahme);
        U.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FAdresse);
        U.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Vienna"));
        U.insert(QStringLiteral("KALVORA_UHR_VERSATZ"),
                 QString::number(AJetzt - QDateTime::currentMSecsSinceEpoch()));
        P->setProcessEnvironment(U);
        P->start(QStringLiteral(KALVORA_PROGRAM_DIR "/kalvora-erinnerung"), AArgumente);
        EXPECT_TRUE(P->waitForStarted(5000));
        FProgramme.append(P);
        return P;
    }
    bool Warten(qsizetype AAnzahl, int AMs = 10000) {
        return QTest::qWaitFor([&] { return FAufnahme.Liste.size() >= AAnzahl; }, AMs);
    }
    void Aktion(uint AId, const char *AAktion) {
        QDBusMessage Signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        Signal << AId << QString::fromLatin1(AAktion);
        ASSERT_TRUE(FVerbindung->send(Signal));
    }
    QStringList Texte(qsizetype AAb = 0) const {
        QStringList T;
        for (qsizetype i = AAb; i < FAufnahme.Liste.size(); ++i)
            T.append(FAufnahme.Liste[i].Text);
        return T;
    }

    QTemporaryDir FOrdner;
    QProcess FBus;
    QString FAdresse;
    std::unique_ptr<QDBusConnection> FVerbindung;
    TAufnahme FAufnahme;
    QList<QProcess *> FProgramme;
    QString FKalender, FKlang;
};

const int Tag = int(T(2024, 3, 5));

TDatenClass Termin(int AId, const char *AText, int AStunde, int AMinute) {
    return Serie(QString::fromUtf8(AText), {Rec(Tag, Tag, Tag, KodiereZeit(AStunde, AMinute))},
                 AId);
}

TEST_F(Erinnerer, RemindsAtTheTimeOnceAcrossAKillAndShowsMissedOnesTogether) {
    TDaten D;
    TDatenClass Zahnarzt = Termin(1, "Zahnarzt", 10, 0);
    Zahnarzt.Sounddatei = FKlang;
    Zahnarzt.SounddateiS = true;
    D.Add(Zahnarzt);
    D.Add(Termin(2, "Essen", 10, 30));
    ASSERT_TRUE(D.SaveToFile(FKalender));

    // One second before the dentist's reminder: it comes when its time has come.
    QProcess *Erster = Starten(Ms(Tag, 9, 44, 59), {FKalender});
    ASSERT_TRUE(Warten(1)) << Erster->readAllStandardError().constData();
    const TMitteilung M = FAufnahme.Liste[0];
    EXPECT_EQ(M.Text,
              QStringLiteral("Di 05.03.2024 10:00h: Zahnarzt | (T1E+) | Von heute bis heute"));
    EXPECT_EQ(M.Aktionen,
              (QStringList{QStringLiteral("oeffnen"), QStringLiteral("\u00d6ffnen"),
                           QStringLiteral("spaeter"), QStringLiteral("Sp\u00e4ter erinnern")}));
    EXPECT_EQ(M.Hinweise.value(QStringLiteral("sound-file")).toString(), FKlang);

    // "Öffnen" with Kalvora running: the hand-off on the instance channel names the line.
    {
        TInstanz Kalvora;
        ASSERT_EQ(Kalvora.Sperren(), TInstanz::TSperre::Erhalten);
        ASSERT_TRUE(Kalvora.KanalOeffnen());
        int Uebergaben = 0;
        QObject::connect(&Kalvora, &TInstanz::Uebergabe, [&] { ++Uebergaben; });
        Aktion(M.Id, "oeffnen");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Uebergaben == 1; }, 10000));
        EXPECT_EQ(TInstanz::UebergabeLesen(
                      TInstanz::UebergabeDatei(QStringLiteral(KALVORA_PROGRAM_DIR "/Kalvora"))),
                  QStringLiteral("/E:1,%1,600").arg(Tag));
    }

    // "Später erinnern" is kept in the state at once.
    Aktion(M.Id, "spaeter");
    const QString StandDatei = ErinnerungsStandDatei(FKalender);
    TErinnerungsStand Stand;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return ErinnerungsStandLesen(StandDatei, Stand, nullptr) && !Stand.Spaeter.isEmpty();
        },
        5000));

    // A second program for the same calendar does not remind.
    QProcess *Zweiter = Starten(Ms(Tag, 9, 45), {FKalender});
    ASSERT_TRUE(Zweiter->waitForFinished(10000));
    EXPECT_EQ(Zweiter->exitCode(), 3);
    EXPECT_TRUE(Zweiter->readAllStandardError().contains("erinnert schon ein anderes Programm"));

    // Killed hard; a call added shortly before its time. After the restart only the call
    // reminds, the dentist not again.
    ::kill(pid_t(Erster->processId()), SIGKILL);
    ASSERT_TRUE(Erster->waitForFinished(5000));
    D.Add(Termin(3, "Anruf", 9, 55));
    ASSERT_TRUE(D.SaveToFile(FKalender));
    Starten(Ms(Tag, 9, 46), {FKalender});
    ASSERT_TRUE(Warten(2));
    QTest::qWait(300);
    EXPECT_EQ(Texte(1), QStringList{QStringLiteral("Di 05.03.2024 09:55h: Anruf | (T1E+) | Von "
                                                   "heute bis heute")});
    EXPECT_EQ(FAufnahme.Liste[1].Hinweise.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("message-new-instant"));

    // The computer was off until 10:40: lunch has begun and is missed; the dentist's "later"
    // is due.
    ::kill(pid_t(FProgramme.last()->processId()), SIGKILL);
    ASSERT_TRUE(FProgramme.last()->waitForFinished(5000));
    Starten(Ms(Tag, 10, 40), {FKalender});
    ASSERT_TRUE(Warten(4));
    QTest::qWait(300);
    EXPECT_EQ(Texte(2),
              (QStringList{QStringLiteral("Verpasste Erinnerungen: Di 05.03.2024 10:30h: Essen | "
                                          "(T1E+) | Von heute bis heute"),
                           QStringLiteral("Di 05.03.2024 10:00h: Zahnarzt | (T1E+) | Von heute "
                                          "bis heute")}));
    EXPECT_TRUE(FAufnahme.Liste[2].Aktionen.isEmpty());

    // A saved change reminds at once of what is due now; a damaged calendar is said once and
    // the last good one stays.
    D.Add(Termin(4, "Bus", 10, 50));
    ASSERT_TRUE(D.SaveToFile(FKalender));
    ASSERT_TRUE(Warten(5));
    EXPECT_EQ(FAufnahme.Liste[4].Text,
              QStringLiteral("Di 05.03.2024 10:50h: Bus | (T1E+) | Von heute bis heute"));
    for (int i = 0; i < 2; ++i) {
        const QString Kaputt = FOrdner.filePath(QStringLiteral("kaputt"));
        QFile F(Kaputt);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("kein Kalender");
        F.close();
        ASSERT_EQ(::rename(QFile::encodeName(Kaputt).constData(),
                           QFile::encodeName(FKalender).constData()),
                  0);
        QTest::qWait(300);
    }
    ASSERT_TRUE(Warten(6));
    EXPECT_EQ(FAufnahme.Liste.size(), 6);
    EXPECT_TRUE(FAufnahme.Liste[5].Text.startsWith(
        QStringLiteral("Der Kalender \"%1\" kann nicht gelesen werden").arg(FKalender)))
        << FAufnahme.Liste[5].Text.toStdString();
    D.Add(Termin(5, "Zug", 10, 55));
    ASSERT_TRUE(D.SaveToFile(FKalender));
    ASSERT_TRUE(Warten(7));
    EXPECT_EQ(FAufnahme.Liste[6].Text,
              QStringLiteral("Di 05.03.2024 10:55h: Zug | (T1E+) | Von heute bis heute"));

    // The session ends (its bus goes): the program ends too.
    FBus.kill();
    ASSERT_TRUE(FBus.waitForFinished(5000));
    EXPECT_TRUE(FProgramme.last()->waitForFinished(5000));
}

TEST_F(Erinnerer, FollowsTheCalendarAndTheLeadTimeOfTheSettings) {
    TDaten D;
    D.Add(Termin(1, "Zahnarzt", 10, 30));
    ASSERT_TRUE(D.SaveToFile(FKalender));
    const QString Ini = Einstellungen();
    {
        QSettings S(Ini, QSettings::IniFormat);
        S.setValue(QStringLiteral("KalFilename"), FKalender);
        S.setValue(QStringLiteral("ErinnerungMinuten"), 15);
    }
    QProcess *P = Starten(Ms(Tag, 9, 45), {});
    QTest::qWait(500);
    EXPECT_TRUE(FAufnahme.Liste.isEmpty()) << P->readAllStandardError().constData();
    {
        QSettings S(Ini, QSettings::IniFormat);
        S.setValue(QStringLiteral("ErinnerungMinuten"), 60);
    }
    ASSERT_TRUE(Warten(1)) << P->readAllStandardError().constData();
    EXPECT_EQ(Texte(), QStringList{QStringLiteral("Di 05.03.2024 10:30h: Zahnarzt | (T1E+) | Von "
                                                  "heute bis heute")});

    // Kalvora's calendar closed (the settings name its folder): no calendar, nothing said.
    // Another one opened: it is followed at once.
    Nennen(QString(FOrdner.path() + QLatin1Char('/')));
    QTest::qWait(500);
    EXPECT_EQ(FAufnahme.Liste.size(), 1) << Texte().join(QLatin1Char('|')).toStdString();
    const QString Anderer = FOrdner.filePath(QStringLiteral("Andere.kvk"));
    TDaten Andere;
    Andere.Add(Termin(2, "Friseur", 10, 40));
    ASSERT_TRUE(Andere.SaveToFile(Anderer));
    Nennen(Anderer);
    ASSERT_TRUE(Warten(2)) << P->readAllStandardError().constData();
    EXPECT_EQ(Texte(1), QStringList{QStringLiteral("Di 05.03.2024 10:40h: Friseur | (T1E+) | Von "
                                                   "heute bis heute")});
}

// Kalvora started without a calendar names its folder in the settings: the program that
// follows them waits (one only: a second one ends at once) and reminds of the calendar named
// there later, the first one a new user saves.
TEST_F(Erinnerer, WithoutACalendarItWaitsForTheOneNamedLater) {
    Nennen(QString(FOrdner.path() + QLatin1Char('/')));
    QProcess *P = Starten(Ms(Tag, 9, 50), {});
    QTest::qWait(500);
    QProcess *Zweiter = Starten(Ms(Tag, 9, 50), {});
    ASSERT_TRUE(Zweiter->waitForFinished(10000));
    EXPECT_EQ(Zweiter->exitCode(), 3);
    EXPECT_TRUE(Zweiter->readAllStandardError().contains("erinnert schon ein anderes Programm"));
    EXPECT_EQ(P->state(), QProcess::Running) << P->readAllStandardError().constData();
    TDaten D;
    D.Add(Termin(1, "Zahnarzt", 10, 0));
    ASSERT_TRUE(D.SaveToFile(FKalender));
    Nennen(FKalender);
    ASSERT_TRUE(Warten(1)) << P->readAllStandardError().constData();
    EXPECT_EQ(Texte(), QStringList{QStringLiteral("Di 05.03.2024 10:00h: Zahnarzt | (T1E+) | Von "
                                                  "heute bis heute")});
}

// A damaged settings file stops nothing: it is said once, not at every change; the reminders
// go on with what the program had (at the start: the default values, and the calendar the
// file still names), and a good file is followed again at once.
TEST_F(Erinnerer, DamagedSettingsAreSaidOnceAndTheRemindersGoOn) {
    const QString Ini = Einstellungen();
    // Replaced as every save of the settings replaces it.
    const auto Schreiben = [&](const QString &AText) {
        QFile F(Ini + QStringLiteral(".neu"));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AText.toUtf8());
        F.close();
        ASSERT_EQ(::rename(QFile::encodeName(F.fileName()).constData(),
                           QFile::encodeName(Ini).constData()),
                  0);
    };
    const QString Kal = QStringLiteral("KalFilename=") + FKalender + QLatin1Char('\n');
    const auto Gut = [&](int ALead) {
        Schreiben(QStringLiteral("[General]\n") + Kal +
                  QStringLiteral("ErinnerungMinuten=%1\n").arg(ALead));
    };
    const auto Zeile = [](const char *AText, int AStunde, int AMinute) {
        return QStringLiteral("Di 05.03.2024 %1:%2h: %3 | (T1E+) | Von heute bis heute")
            .arg(AStunde, 2, 10, QLatin1Char('0'))
            .arg(AMinute, 2, 10, QLatin1Char('0'))
            .arg(QString::fromUtf8(AText));
    };
    const auto Warnungen = [&] {
        return Texte().filter(QStringLiteral("Einstellungen \"") + Ini + QLatin1Char('"'));
    };
    TDaten D;
    D.Add(Termin(1, "Anruf", 10, 12));
    D.Add(Termin(2, "Zahnarzt", 10, 30));
    ASSERT_TRUE(D.SaveToFile(FKalender));

    // At the start a section without its end: its lead time of 60 minutes is not taken (the
    // dentist would be due at once), the default of 15 is, with the calendar it names.
    Schreiben(QStringLiteral("[General]\n") + Kal +
              QStringLiteral("ErinnerungMinuten=60\n[kaputt\n"));
    QProcess *P = Starten(Ms(Tag, 10, 10), {});
    ASSERT_TRUE(Warten(2)) << P->readAllStandardError().constData();
    QTest::qWait(500);
    EXPECT_EQ(Texte(), (QStringList{QStringLiteral("Die Einstellungen \"%1\" k\u00f6nnen nicht "
                                                   "gelesen werden; mit den Standardwerten wird "
                                                   "an den Kalender \"%2\" erinnert.")
                                        .arg(Ini, FKalender),
                                    Zeile("Anruf", 10, 12)}));
    // Good again: its 60 minutes remind of the dentist at once, and nothing is said.
    Gut(60);
    ASSERT_TRUE(Warten(3));
    EXPECT_EQ(Texte(2), QStringList{Zeile("Zahnarzt", 10, 30)});

    // Damaged while it runs, twice: said once; an appointment added meanwhile reminds by the
    // lead time the program had (due at 10:05, and not by the damaged file's), and one that
    // only the next good file's lead time makes due reminds when that file comes.
    const struct {
        const char *Wie;
        QString Text; // the damaged file
        QString Warnung;
        int Vorher, Nachher; // lead time before the damage and of the good file after it
    } Faelle[] = {
        {"a section without its end, another calendar",
         QStringLiteral("[General]\nKalFilename=%1\nErinnerungMinuten=15\n[kaputt%2\n")
             .arg(FOrdner.filePath(QStringLiteral("Andere.kvk"))),
         QStringLiteral("Die Einstellungen \"%1\" k\u00f6nnen nicht gelesen werden; die "
                        "Erinnerungen gehen mit den bisherigen Werten weiter.")
             .arg(Ini),
         60, 75},
        {"an unusable number",
         QStringLiteral("[General]\n") + Kal + QStringLiteral("ErinnerungMinuten=viele%2\n"),
         QStringLiteral("In den Einstellungen \"%1\" ist ein Wert der Erinnerungen "
                        "unbrauchbar; f\u00fcr ihn gilt weiter der bisherige Wert.")
             .arg(Ini),
         75, 90},
    };
    int Id = 10;
    for (const auto &F : Faelle) {
        const qsizetype Gesagt = Warnungen().size();
        for (int i = 0; i < 2; ++i) {
            Schreiben(QString(F.Text).replace(QStringLiteral("%2"), QString::number(i)));
            // The first damage is said before anything else happens (a loaded machine may take
            // longer than a fixed pause); the second one must add nothing.
            if (i == 0) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return Warnungen().size() > Gesagt; }, 10000))
                    << F.Wie;
            }
            QTest::qWait(300);
        }
        const int Erst = 10 * 60 + 10 + F.Vorher - 5, Dann = 10 * 60 + 10 + F.Nachher - 5;
        D.Add(Termin(++Id, "Bus", Erst / 60, Erst % 60));
        D.Add(Termin(++Id, "Zug", Dann / 60, Dann % 60));
        const qsizetype Vorher = FAufnahme.Liste.size();
        ASSERT_TRUE(D.SaveToFile(FKalender));
        ASSERT_TRUE(Warten(Vorher + 1)) << F.Wie;
        QTest::qWait(300);
        EXPECT_EQ(Texte(Vorher), QStringList{Zeile("Bus", Erst / 60, Erst % 60)}) << F.Wie;
        EXPECT_EQ(Warnungen().mid(Gesagt), QStringList{F.Warnung}) << F.Wie;
        Gut(F.Nachher);
        ASSERT_TRUE(Warten(Vorher + 2)) << F.Wie;
        QTest::qWait(300);
        EXPECT_EQ(Texte(Vorher + 1), QStringList{Zeile("Zug", Dann / 60, Dann % 60)}) << F.Wie;
    }
}

// "Später erinnern" of Kalvora's own reminder window is put down beside the state: the
// running program takes it into the state at once, one started later at its start, and it
// reminds again after 5 minutes whether Kalvora still runs or not.
TEST_F(Erinnerer, LaterFromKalvorasOwnWindowGoesIntoTheState) {
    TDaten D;
    D.Add(Termin(1, "Zahnarzt", 10, 0));
    ASSERT_TRUE(D.SaveToFile(FKalender));
    const QString StandDatei = ErinnerungsStandDatei(FKalender);
    const TErinnerungsSchluessel K{1, Tag, 600};
    const auto SpaeterUm = [&] {
        TErinnerungsStand Stand;
        if (!ErinnerungsStandLesen(StandDatei, Stand, nullptr) || Stand.Spaeter.size() != 1 ||
            Stand.Spaeter[0].Schluessel != K)
            return qint64(-1);
        return Stand.Spaeter[0].Zeit;
    };
    const auto Vormerken = [&] {
        QString Fehler;
        EXPECT_TRUE(ErinnerungSpaeterVormerken(StandDatei, K, &Fehler)) << Fehler.toStdString();
    };
    const auto Beenden = [&] {
        ::kill(pid_t(FProgramme.last()->processId()), SIGKILL);
        ASSERT_TRUE(FProgramme.last()->waitForFinished(5000));
    };
    // Each "later" starts 5 minutes from the program's clock when it was taken.
    const struct {
        qint64 Start;
        bool WaehrendS; // put down while the program runs (else before its start)
    } Faelle[] = {{Ms(Tag, 9, 45), true}, {Ms(Tag, 9, 51), false}};
    for (const auto &F : Faelle) {
        if (!F.WaehrendS)
            Vormerken();
        Starten(F.Start, {FKalender});
        if (F.WaehrendS) {
            ASSERT_TRUE(Warten(1));
            Vormerken();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return SpaeterUm() >= 0; }, 5000));
        EXPECT_GE(SpaeterUm(), F.Start + SpaeterAbstand);
        EXPECT_LT(SpaeterUm(), F.Start + SpaeterAbstand + 5000);
        EXPECT_FALSE(QFileInfo::exists(StandDatei.chopped(5) + QStringLiteral(".spaeter")));
        const qint64 Faellig = SpaeterUm();
        Beenden();
        // Started again (Kalvora closed long since) after its time: reminded once more.
        const qsizetype Vorher = FAufnahme.Liste.size();
        Starten(Faellig + 1000, {FKalender});
        ASSERT_TRUE(Warten(Vorher + 1));
        EXPECT_EQ(Texte(Vorher),
                  QStringList{QStringLiteral("Di 05.03.2024 10:00h: Zahnarzt | (T1E+) | Von "
                                             "heute bis heute")});
        Beenden();
    }
}

// A notification service that plays no sounds: each reminder asks the player for its sound,
// the entry's sound file or the desktop's message sound; one that plays them is left to it.
TEST_F(Erinnerer, SoundsThroughThePlayerWhenTheServicePlaysNone) {
    TDaten D;
    TDatenClass Zahnarzt = Termin(1, "Zahnarzt", 10, 0);
    Zahnarzt.Sounddatei = FKlang;
    Zahnarzt.SounddateiS = true;
    D.Add(Zahnarzt);
    D.Add(Termin(2, "Essen", 10, 1));
    ASSERT_TRUE(D.SaveToFile(FKalender));
    const QString Nachricht = KlangDatei(QStringLiteral("message-new-instant"));
    ASSERT_FALSE(Nachricht.isEmpty()) << "sound-theme-freedesktop is missing";
    const struct {
        bool DienstKlangS;
        QStringList Erwartet;
    } Faelle[] = {{false, {FKlang, Nachricht}}, {true, {}}};
    for (const auto &F : Faelle) {
        FAufnahme.KlangS = F.DienstKlangS;
        FAufnahme.Liste.clear();
        QFile::remove(ErinnerungsStandDatei(FKalender));
        const QString Aufnahme = FOrdner.filePath(QStringLiteral("klang-%1").arg(F.DienstKlangS));
        // 09:46: both are due, the dentist first.
        Starten(Ms(Tag, 9, 46), {FKalender}, Aufnahme);
        ASSERT_TRUE(Warten(2));
        QTest::qWait(300);
        QStringList Gehoert;
        QFile Datei(Aufnahme);
        if (Datei.open(QIODevice::ReadOnly))
            Gehoert =
                QString::fromUtf8(Datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(Gehoert, F.Erwartet) << F.DienstKlangS;
        ::kill(pid_t(FProgramme.last()->processId()), SIGKILL);
        ASSERT_TRUE(FProgramme.last()->waitForFinished(5000));
    }
}

// Without a notification service Kalvora's own reminder window takes the notice: the
// running Kalvora gets it on the instance channel.
TEST_F(Erinnerer, WithoutANotificationServiceKalvoraShowsIt) {
    ASSERT_TRUE(FVerbindung->unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    TDaten D;
    D.Add(Termin(1, "Zahnarzt", 10, 0));
    ASSERT_TRUE(D.SaveToFile(FKalender));
    TInstanz Kalvora;
    ASSERT_EQ(Kalvora.Sperren(), TInstanz::TSperre::Erhalten);
    ASSERT_TRUE(Kalvora.KanalOeffnen());
    int Uebergaben = 0;
    QObject::connect(&Kalvora, &TInstanz::Uebergabe, [&] { ++Uebergaben; });
    Starten(Ms(Tag, 9, 45), {FKalender});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Uebergaben == 1; }, 10000));
    EXPECT_EQ(TInstanz::UebergabeLesen(
                  TInstanz::UebergabeDatei(QStringLiteral(KALVORA_PROGRAM_DIR "/Kalvora"))),
              QStringLiteral("/R:1,%1,600|Di 05.03.2024 10:00h: Zahnarzt | (T1E+) | Von heute "
                             "bis heute")
                  .arg(Tag));
    EXPECT_TRUE(FAufnahme.Liste.isEmpty());

    // So does a fault: a damaged calendar is said there too.
    QFile F(FKalender);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("kein Kalender");
    F.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Uebergaben == 2; }, 10000));
    EXPECT_TRUE(TInstanz::UebergabeLesen(
                    TInstanz::UebergabeDatei(QStringLiteral(KALVORA_PROGRAM_DIR "/Kalvora")))
                    .startsWith(QStringLiteral("/R:|Der Kalender \"%1\" kann nicht gelesen "
                                               "werden")
                                    .arg(FKalender)));
}

} // namespace

#include "test_erinnerer.moc"
