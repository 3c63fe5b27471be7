// A second start in another process: the real program hands over to a running instance.

#include "common/Bausteine.h"
#include "platform/Einstellungen.h"
#include "platform/Ordner.h"
#include "platform/TInstanz.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Mutex = QStringLiteral("Kalvora V1.02");

class ZweiterStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Programm.isValid() && Dateien.isValid());
        ASSERT_FALSE(TInstanz::SperreVorhanden(Mutex));
        Umgebung = QProcessEnvironment::systemEnvironment();
        Umgebung.insert(QStringLiteral("KALVORA_PROGRAM_HOME"), Programm.path());
        Umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The real program would start kalvora-erinnerung, which outlives the test's private
        // folders (there is no session bus whose end it could follow).
        OeffneEinstellungen()->setValue(QStringLiteral("Erinnerungen"), 0);
    }
    void TearDown() override {
        for (QProcess *P : {&Erste}) {
            if (P->state() != QProcess::NotRunning) {
                P->kill();
                P->waitForFinished(5000);
            }
        }
    }

    QString Kalender(const QString &AName, const QString &AText) {
        TDaten D;
        D.Add(Serie(AText, {Tag(T(2024, 3, 6))}, 1));
        const QString Pfad = Dateien.filePath(AName);
        EXPECT_TRUE(D.SaveToFile(Pfad));
        return Pfad;
    }

    void ErsteStarten(const QString &AProgramm, const QStringList &AArgumente) {
        Erste.setProcessEnvironment(Umgebung);
        Erste.start(AProgramm, AArgumente);
        ASSERT_TRUE(Erste.waitForStarted(5000));
    }

    // Runs the real program as a second start (in the folder AOrdner when one is given); it
    // has to end by itself, successfully.
    void Zweite(const QStringList &AArgumente, const QString &AOrdner = QString()) {
        QProcess P;
        P.setProcessEnvironment(Umgebung);
        if (!AOrdner.isEmpty())
            P.setWorkingDirectory(AOrdner);
        P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/Kalvora"), AArgumente);
        ASSERT_TRUE(P.waitForFinished(10000)) << "second start did not end";
        EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(P.exitCode(), 0);
    }

    // Reads the first instance's output until a line equals AZeile.
    bool Warte(const QString &AZeile, int AMs = 10000) {
        QElapsedTimer Uhr;
        Uhr.start();
        while (Uhr.elapsed() < AMs) {
            while (Erste.canReadLine()) {
                const QString Z = QString::fromUtf8(Erste.readLine()).trimmed();
                Zeilen << Z;
                if (Z == AZeile)
                    return true;
            }
            if (Erste.state() == QProcess::NotRunning && !Erste.canReadLine())
                return false;
            Erste.waitForReadyRead(100);
        }
        return false;
    }

    // Waits until the running instance listens on its channel.
    bool Laeuft() {
        TInstanz Fremd(Mutex);
        return QTest::qWaitFor([&] { return Fremd.LaufendeInstanzGefunden(); }, 10000);
    }

    QTemporaryDir Programm;
    QTemporaryDir Dateien;
    QProcessEnvironment Umgebung;
    QProcess Erste;
    QStringList Zeilen;
};

} // namespace

TEST_F(ZweiterStart, HandsOverFileImportAndFront) {
    const QString A = Kalender(QStringLiteral("A.kvk"), QStringLiteral("Erster"));
    const QString B = Kalender(QStringLiteral("B.kvk"), QStringLiteral("Zweiter"));
    const QString C = Kalender(QStringLiteral("C.kvi"), QStringLiteral("Import"));
    ErsteStarten(QStringLiteral(KALVORA_ERSTE_INSTANZ), {A});
    ASSERT_TRUE(Warte(QStringLiteral("GESTARTET"))) << Zeilen.join(u'\n').toStdString();
    EXPECT_TRUE(Zeilen.contains(QStringLiteral("TITEL A.kvk - Kalvora V1.02")));

    // A calendar file: the running instance comes to the front and opens it; the hand-off
    // file is gone afterwards.
    Zeilen.clear();
    Zweite({B});
    ASSERT_TRUE(Warte(QStringLiteral("TITEL B.kvk - Kalvora V1.02")))
        << Zeilen.join(u'\n').toStdString();
    const qsizetype Vorn = Zeilen.indexOf(QStringLiteral("NACHRICHT 1224"));
    const qsizetype Uebergabe = Zeilen.indexOf(QStringLiteral("NACHRICHT 1424"));
    EXPECT_GE(Vorn, 0);
    EXPECT_GT(Uebergabe, Vorn);
    EXPECT_FALSE(QFileInfo::exists(TempOrdner() + QStringLiteral("Kalvora.tmp")));

    // "/i:" in lower case and a file: the running instance asks to import it.
    Zweite({QStringLiteral("/i:") + C});
    ASSERT_TRUE(Warte(QStringLiteral("NACHRICHT 1424")));
    ASSERT_TRUE(Warte(QStringLiteral("FRAGE Soll die Datei \"%1\" importiert werden?").arg(C)))
        << Zeilen.join(u'\n').toStdString();

    // No argument: only to the front.
    Zeilen.clear();
    Zweite({});
    ASSERT_TRUE(Warte(QStringLiteral("NACHRICHT 1224")));
    EXPECT_FALSE(Zeilen.contains(QStringLiteral("NACHRICHT 1424")));

    // 1124 ends it as "&Beenden" does: the import is an unsaved change, saved on "Ja".
    TInstanz Fremd(Mutex);
    ASSERT_TRUE(Fremd.NachrichtSenden(TInstanz::NachrichtBeenden));
    ASSERT_TRUE(
        Warte(QStringLiteral("FRAGE Sollen die vorgenommenen Änderungen gespeichert werden?")));
    ASSERT_TRUE(Erste.waitForFinished(10000));
    EXPECT_EQ(Erste.exitCode(), 0);
    TDaten Gespeichert;
    ASSERT_TRUE(Gespeichert.LoadFromFile(B, false, 0));
    EXPECT_EQ(Gespeichert.Count(), 2);
    EXPECT_FALSE(TInstanz::SperreVorhanden(Mutex));
}

TEST_F(ZweiterStart, TheRealProgramTwice) {
    const QString A = Kalender(QStringLiteral("A.kvk"), QStringLiteral("Erster"));
    ErsteStarten(QStringLiteral(KALVORA_PROGRAM_DIR "/Kalvora"), {A});
    ASSERT_TRUE(Laeuft());
    EXPECT_TRUE(TInstanz::SperreVorhanden(Mutex));
    // The second start without an argument ends at once; the first runs on.
    QElapsedTimer Uhr;
    Uhr.start();
    Zweite({});
    EXPECT_LT(Uhr.elapsed(), 5000);
    EXPECT_EQ(Erste.state(), QProcess::Running);
    // 1124 closes it; nothing was changed, so nothing is asked.
    TInstanz Fremd(Mutex);
    ASSERT_TRUE(Fremd.NachrichtSenden(TInstanz::NachrichtBeenden));
    ASSERT_TRUE(Erste.waitForFinished(10000));
    EXPECT_EQ(Erste.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Erste.exitCode(), 0);
    EXPECT_FALSE(TInstanz::SperreVorhanden(Mutex));
    // Its empty folders are gone with it.
    EXPECT_FALSE(QFileInfo::exists(Programm.filePath(QStringLiteral("Sounddateien"))));
}

TEST_F(ZweiterStart, RelativeNamesAreTheSecondStartsOwn) {
    // The running instance works in the program's folder; the second start in a folder
    // of its own names files relative to that folder.
    ASSERT_TRUE(QDir(Dateien.path()).mkdir(QStringLiteral("hier")));
    const QString Hier = Dateien.filePath(QStringLiteral("hier"));
    const QString A = Kalender(QStringLiteral("A.kvk"), QStringLiteral("Erster"));
    const QString Rel = Kalender(QStringLiteral("hier/rel.kvk"), QStringLiteral("Relativ"));
    const QString Imp = Kalender(QStringLiteral("hier/imp.kvi"), QStringLiteral("Import"));
    // The same names in the running instance's folder must not be taken.
    Kalender(QStringLiteral("rel.kvk"), QStringLiteral("Falsch"));
    Erste.setWorkingDirectory(Dateien.path());
    ErsteStarten(QStringLiteral(KALVORA_ERSTE_INSTANZ), {A});
    ASSERT_TRUE(Warte(QStringLiteral("GESTARTET"))) << Zeilen.join(u'\n').toStdString();

    Zweite({QStringLiteral("rel.kvk")}, Hier);
    ASSERT_TRUE(Warte(QStringLiteral("TITEL rel.kvk - Kalvora V1.02")))
        << Zeilen.join(u'\n').toStdString();
    Zweite({QStringLiteral("/I:imp.kvi")}, Hier);
    ASSERT_TRUE(Warte(QStringLiteral("FRAGE Soll die Datei \"%1\" importiert werden?").arg(Imp)))
        << Zeilen.join(u'\n').toStdString();
    // Answered "Ja": the opened file is the one in the second start's folder.
    TInstanz Fremd(Mutex);
    ASSERT_TRUE(Fremd.NachrichtSenden(TInstanz::NachrichtBeenden));
    ASSERT_TRUE(Erste.waitForFinished(10000));
    TDaten Gespeichert;
    ASSERT_TRUE(Gespeichert.LoadFromFile(Rel, false, 0));
    ASSERT_EQ(Gespeichert.Count(), 2);
    EXPECT_EQ(Gespeichert[0]->Kurztext, QStringLiteral("Relativ"));
    EXPECT_EQ(Gespeichert[1]->Kurztext, QStringLiteral("Import"));
}

TEST_F(ZweiterStart, AnInstanceThatNeverAnswersIsReported) {
    // The lock is held, but no channel ever listens: the second start tries for a while,
    // then says so in German and fails.
    TInstanz Haelt(Mutex);
    ASSERT_EQ(Haelt.Sperren(), TInstanz::TSperre::Erhalten);
    QProcess P;
    P.setProcessEnvironment(Umgebung);
    P.start(QStringLiteral(KALVORA_PROGRAM_DIR "/Kalvora"), {QStringLiteral("x.kvk")});
    ASSERT_TRUE(P.waitForFinished(10000));
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(P.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(P.readAllStandardError())
                    .startsWith(QStringLiteral("Kalvora läuft bereits, antwortet aber nicht")));
}
