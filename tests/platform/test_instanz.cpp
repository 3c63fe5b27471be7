#include "platform/Ordner.h"
#include "platform/TInstanz.h"
#include "platform/TextDatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString Name = QStringLiteral("Kalvora Test");

int Modus(const QString &APfad) {
    struct stat Info;
    return ::lstat(QFile::encodeName(APfad).constData(), &Info) == 0 ? int(Info.st_mode & 07777)
                                                                     : -1;
}

QString HelferPfad() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kalvora_instanz_helfer");
}

bool Beendet(QProcess &AProzess) {
    return AProzess.state() == QProcess::NotRunning || AProzess.waitForFinished(5000);
}

// Records the messages of an instance in the order they arrive.
struct TEmpfaenger {
    explicit TEmpfaenger(TInstanz &AInstanz) {
        QObject::connect(&AInstanz, &TInstanz::Beenden, &AInstanz, [this] { Nachrichten << 1124; });
        QObject::connect(&AInstanz, &TInstanz::NachVorn, &AInstanz,
                         [this] { Nachrichten << 1224; });
        QObject::connect(&AInstanz, &TInstanz::Uebergabe, &AInstanz,
                         [this] { Nachrichten << 1424; });
    }
    // Waits until ACount messages have arrived (at most 5 s).
    bool Warte(qsizetype AAnzahl) {
        for (int I = 0; I < 500 && Nachrichten.size() < AAnzahl; ++I)
            QTest::qWait(10);
        return Nachrichten.size() >= AAnzahl;
    }
    QList<int> Nachrichten;
};

class Instanz : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Erste.Sperren(), TInstanz::TSperre::Erhalten);
        ASSERT_TRUE(Erste.KanalOeffnen());
        QFile::remove(Datei);
    }
    TInstanz Erste{Name};
    TEmpfaenger Empfaenger{Erste};
    const QString Datei = TInstanz::UebergabeDatei(QStringLiteral("/opt/KalvoraTest"));
};

TEST(InstanzSperre, HeldAndReleased) {
    EXPECT_FALSE(TInstanz::SperreVorhanden(Name));
    TInstanz A(Name), B(Name);
    EXPECT_EQ(A.SperrDatei(), TempOrdner() + QStringLiteral("Kalvora Test.lock"));
    EXPECT_EQ(TInstanz().SperrDatei(), TempOrdner() + QStringLiteral("Kalvora V1.02.lock"));
    ASSERT_EQ(A.Sperren(), TInstanz::TSperre::Erhalten);
    EXPECT_EQ(A.Sperren(), TInstanz::TSperre::Erhalten);
    EXPECT_EQ(Modus(A.SperrDatei()), 0600);
    EXPECT_TRUE(TInstanz::SperreVorhanden(Name));
    EXPECT_EQ(B.Sperren(), TInstanz::TSperre::Belegt);
    EXPECT_FALSE(B.GesperrtS());
    EXPECT_FALSE(B.KanalOeffnen());
    // The lock is the name's alone.
    EXPECT_FALSE(TInstanz::SperreVorhanden(QStringLiteral("Anderer")));
    A.Freigeben();
    EXPECT_FALSE(TInstanz::SperreVorhanden(Name));
    EXPECT_EQ(B.Sperren(), TInstanz::TSperre::Erhalten);
}

TEST(InstanzSperre, HeldByAnotherProcessUntilItEnds) {
    QProcess Helfer;
    Helfer.start(HelferPfad(), {QStringLiteral("halten")});
    ASSERT_TRUE(Helfer.waitForStarted());
    ASSERT_TRUE(Helfer.waitForReadyRead(5000));
    EXPECT_EQ(Helfer.readLine().trimmed(), QByteArray("gesperrt"));
    EXPECT_TRUE(TInstanz::SperreVorhanden(Name));
    TInstanz Zweite(Name);
    EXPECT_EQ(Zweite.Sperren(), TInstanz::TSperre::Belegt);
    // A process that is killed leaves no lock behind.
    ::kill(static_cast<pid_t>(Helfer.processId()), SIGKILL);
    ASSERT_TRUE(Beendet(Helfer));
    EXPECT_FALSE(TInstanz::SperreVorhanden(Name));
    EXPECT_EQ(Zweite.Sperren(), TInstanz::TSperre::Erhalten);

    QProcess Dritter;
    Dritter.start(HelferPfad(), {QStringLiteral("halten")});
    ASSERT_TRUE(Dritter.waitForReadyRead(5000));
    EXPECT_EQ(Dritter.readLine().trimmed(), QByteArray("belegt"));
    Dritter.closeWriteChannel();
    EXPECT_TRUE(Dritter.waitForFinished(5000));
}

TEST_F(Instanz, HandOffWithArgumentInOrder) {
    // The running instance reads the hand-off file when 1424 arrives.
    QString Gelesen;
    QObject::connect(&Erste, &TInstanz::Uebergabe, &Erste, [&] {
        TextDateiLesen(Datei, Gelesen);
        Gelesen = Gelesen.trimmed();
    });
    EXPECT_EQ(Modus(Erste.KanalName()) & 077, 0);
    TInstanz Zweite(Name);
    ASSERT_EQ(Zweite.Sperren(), TInstanz::TSperre::Belegt);
    EXPECT_TRUE(Zweite.LaufendeInstanzGefunden());
    const QString Argument = QString::fromUtf16(u"/i:/home/jö/Kalender Ä€.kvi");
    ASSERT_TRUE(Zweite.Uebergeben(Argument, Datei));
    ASSERT_TRUE(Empfaenger.Warte(2));
    EXPECT_EQ(Gelesen, Argument);
    ASSERT_TRUE(Zweite.NachrichtSenden(TInstanz::NachrichtBeenden));
    ASSERT_TRUE(Empfaenger.Warte(3));
    EXPECT_EQ(Empfaenger.Nachrichten, QList<int>({1224, 1424, 1124}));
}

TEST_F(Instanz, HandOffWithoutArgumentOnlyBringsToFront) {
    TInstanz Zweite(Name);
    ASSERT_TRUE(Zweite.Uebergeben(QString(), Datei));
    ASSERT_TRUE(Empfaenger.Warte(1));
    EXPECT_FALSE(QFile::exists(Datei));
    // Whatever came after would have arrived with it.
    ASSERT_TRUE(Zweite.NachrichtSenden(TInstanz::NachrichtNachVorn));
    ASSERT_TRUE(Empfaenger.Warte(2));
    EXPECT_EQ(Empfaenger.Nachrichten, QList<int>({1224, 1224}));
}

TEST_F(Instanz, GarbageAndForeignInputIgnored) {
    const auto Senden = [&](const QByteArray &ADaten) {
        QLocalSocket Socket;
        Socket.connectToServer(Erste.KanalName());
        ASSERT_TRUE(Socket.waitForConnected(2000));
        Socket.write(ADaten);
        ASSERT_TRUE(Socket.waitForBytesWritten(2000));
        Socket.disconnectFromServer();
    };
    // Lines that are not one of the three messages are passed over; the valid line after
    // them still counts.
    Senden(QByteArray("hallo\n1225\n01224\n 1224\n1224 \n1224\r\n-1\n\n\0\0\n1124", 46) +
           QByteArray("\n464\n0x4C8\n1424\n"));
    // A connection that sends more than a message without a line end is cut off: nothing
    // after it on the same connection counts.
    Senden(QByteArray(100, '1') + QByteArray("\n1124\n"));
    Senden(QByteArray(4096, '\xFF'));
    Senden(QByteArray("1224"));
    Senden(QByteArray("1224\n"));
    ASSERT_TRUE(Empfaenger.Warte(3));
    QTest::qWait(50);
    EXPECT_EQ(Empfaenger.Nachrichten, QList<int>({1124, 1424, 1224}));
}

TEST_F(Instanz, StaleChannelIsReplaced) {
    Erste.Freigeben();
    EXPECT_FALSE(Erste.LaufendeInstanzGefunden());
    QFile Alt(Erste.KanalName());
    ASSERT_TRUE(Alt.open(QIODevice::WriteOnly));
    Alt.close();
    ASSERT_EQ(Erste.Sperren(), TInstanz::TSperre::Erhalten);
    ASSERT_TRUE(Erste.KanalOeffnen());
    TInstanz Zweite(Name);
    EXPECT_TRUE(Zweite.NachrichtSenden(TInstanz::NachrichtBeenden));
    ASSERT_TRUE(Empfaenger.Warte(1));
    EXPECT_EQ(Empfaenger.Nachrichten, QList<int>({1124}));
}

TEST(InstanzUebergabe, NoRunningInstanceStillWritesTheFile) {
    TInstanz Zweite(Name);
    EXPECT_FALSE(Zweite.LaufendeInstanzGefunden());
    EXPECT_FALSE(Zweite.NachrichtSenden(TInstanz::NachrichtNachVorn));
    const QString Datei = TInstanz::UebergabeDatei(QStringLiteral("/opt/KalvoraTest"));
    EXPECT_EQ(Datei, TempOrdner() + QStringLiteral("KalvoraTest.tmp"));
    // A leftover read-only file is replaced.
    ASSERT_TRUE(TextDateiSchreiben(Datei, QStringLiteral("alt"), kdAnsi));
    ASSERT_TRUE(QFile::setPermissions(Datei, QFile::ReadOwner));
    EXPECT_FALSE(Zweite.Uebergeben(QStringLiteral("/home/x/neu.kvk"), Datei));
    QString Text;
    ASSERT_TRUE(TextDateiLesen(Datei, Text));
    EXPECT_EQ(Text, QStringLiteral("/home/x/neu.kvk\r\n"));
    QFile::remove(Datei);
}

TEST_F(Instanz, SecondProcessHandsOff) {
    QString Gelesen;
    QObject::connect(&Erste, &TInstanz::Uebergabe, &Erste, [&] { TextDateiLesen(Datei, Gelesen); });
    QProcess Helfer;
    Helfer.start(HelferPfad(), {QStringLiteral("uebergeben"), QStringLiteral("/tmp/Neu.kvk")});
    // The helper waits for nothing from us, but the messages arrive through our event loop.
    ASSERT_TRUE(Empfaenger.Warte(2));
    ASSERT_TRUE(Beendet(Helfer));
    EXPECT_EQ(Helfer.exitCode(), 0);
    EXPECT_EQ(Gelesen.trimmed(), QStringLiteral("/tmp/Neu.kvk"));

    Helfer.start(HelferPfad(), {QStringLiteral("senden"), QStringLiteral("1124")});
    ASSERT_TRUE(Empfaenger.Warte(3));
    ASSERT_TRUE(Beendet(Helfer));
    EXPECT_EQ(Helfer.exitCode(), 0);
    EXPECT_EQ(Empfaenger.Nachrichten, QList<int>({1224, 1424, 1124}));

    // Without a running instance the helper is the first one.
    Erste.Freigeben();
    Helfer.start(HelferPfad(), {QStringLiteral("uebergeben")});
    ASSERT_TRUE(Beendet(Helfer));
    EXPECT_EQ(Helfer.exitCode(), 2);
}

TEST_F(Instanz, OtherUsersCannotSend) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // Let "nobody" pass the folders above ours, so that our own protections are tested:
    // the folder's mode, then the socket's mode, then the peer's user id.
    const QString Ordner = QDir::cleanPath(TempOrdner());
    // Taken once: each use of the temporary folder would make it private again.
    const QString Kanal = Erste.KanalName();
    for (QString Ober = QFileInfo(Ordner).absolutePath(); Ober != QLatin1String("/");
         Ober = QFileInfo(Ober).absolutePath())
        if ((Modus(Ober) & 01) == 0)
            ::chmod(QFile::encodeName(Ober).constData(), Modus(Ober) | 0111);
    const auto Fremd = [&] {
        QProcess Helfer;
        Helfer.start(HelferPfad(), {QStringLiteral("fremd"), Kanal});
        return Helfer.waitForFinished(5000) ? Helfer.exitCode() : -1;
    };
    EXPECT_EQ(Fremd(), 0); // the folder is 0700
    ASSERT_EQ(::chmod(QFile::encodeName(Ordner).constData(), 0711), 0);
    EXPECT_EQ(Fremd(), 0); // the socket is the user's alone
    ASSERT_EQ(::chmod(QFile::encodeName(Kanal).constData(), 0777), 0);
    EXPECT_EQ(Fremd(), 10); // connected, but the peer is not the user
    TInstanz Zweite(Name);
    ASSERT_TRUE(Zweite.NachrichtSenden(TInstanz::NachrichtNachVorn));
    ASSERT_TRUE(Empfaenger.Warte(1));
    QTest::qWait(50);
    EXPECT_EQ(Empfaenger.Nachrichten, QList<int>({1224}));
    // The next use of the folder makes it private again.
    EXPECT_FALSE(TempOrdner().isEmpty());
    EXPECT_EQ(Modus(Ordner), 0700);
}

TEST_F(Instanz, IdleConnectionsAreCappedAndTheChannelSurvivesRunningOutOfDescriptors) {
    // Idle connections beyond the cap are closed at once.
    std::vector<std::unique_ptr<QLocalSocket>> Verbindungen;
    for (int i = 0; i < TInstanz::MaxVerbindungen + 4; ++i) {
        Verbindungen.push_back(std::make_unique<QLocalSocket>());
        Verbindungen.back()->connectToServer(Erste.KanalName());
        ASSERT_TRUE(Verbindungen.back()->waitForConnected(2000));
        QTest::qWait(20);
    }
    QTest::qWait(200);
    int Offen = 0;
    for (const auto &V : Verbindungen)
        Offen += V->state() == QLocalSocket::ConnectedState;
    EXPECT_EQ(Offen, TInstanz::MaxVerbindungen);
    Verbindungen.clear();

    // This process runs out of descriptors: with the last one a peer connects, the server
    // cannot accept it and stops listening (Qt closes it and removes its socket).
    struct rlimit Vorher {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &Vorher), 0);
    struct rlimit Klein = Vorher;
    Klein.rlim_cur = std::min<rlim_t>(Vorher.rlim_cur, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &Klein), 0);
    std::vector<int> Belegt;
    for (int D = ::dup(2); D >= 0; D = ::dup(2))
        Belegt.push_back(D);
    ASSERT_FALSE(Belegt.empty());
    ::close(Belegt.back());
    Belegt.pop_back();
    QLocalSocket Letzte;
    Letzte.connectToServer(Erste.KanalName());
    ASSERT_TRUE(Letzte.waitForConnected(2000));
    QTest::qWait(600);
    Letzte.abort();
    for (const int D : Belegt)
        ::close(D);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &Vorher), 0);

    // A second start afterwards still reaches the instance.
    QProcess Helfer;
    Helfer.start(HelferPfad(), {QStringLiteral("senden"), QStringLiteral("1224")});
    ASSERT_TRUE(Empfaenger.Warte(1));
    ASSERT_TRUE(Beendet(Helfer));
    EXPECT_EQ(Helfer.exitCode(), 0);
    EXPECT_EQ(Empfaenger.Nachrichten, QList<int>({1224}));
}

TEST(InstanzUebergabe, AChannelOpenedLateStillGetsTheHandOff) {
    // The lock is taken before the channel listens; a second start in between keeps trying.
    for (const int Verzug : {100, 200, 300}) {
        TInstanz Erste(Name);
        ASSERT_EQ(Erste.Sperren(), TInstanz::TSperre::Erhalten);
        TEmpfaenger Empfaenger(Erste);
        QString Gelesen;
        const QString Datei = TInstanz::UebergabeDatei(QStringLiteral("/opt/KalvoraTest"));
        QObject::connect(&Erste, &TInstanz::Uebergabe, &Erste,
                         [&] { Gelesen = TInstanz::UebergabeLesen(Datei); });
        QProcess Dritter;
        Dritter.start(HelferPfad(),
                      {QStringLiteral("uebergeben"), QStringLiteral("/tmp/Spät.kvk")});
        ASSERT_TRUE(Dritter.waitForStarted(5000));
        QTest::qWait(Verzug);
        ASSERT_TRUE(Erste.KanalOeffnen());
        ASSERT_TRUE(Empfaenger.Warte(2)) << "after " << Verzug << " ms";
        ASSERT_TRUE(Beendet(Dritter));
        EXPECT_EQ(Dritter.exitCode(), 0);
        EXPECT_EQ(Empfaenger.Nachrichten, QList<int>({1224, 1424}));
        EXPECT_EQ(Gelesen, QStringLiteral("/tmp/Spät.kvk"));
    }
    // A lock whose channel never opens: the second start gives up and says so.
    TInstanz Erste(Name);
    ASSERT_EQ(Erste.Sperren(), TInstanz::TSperre::Erhalten);
    QProcess Dritter;
    Dritter.start(HelferPfad(), {QStringLiteral("uebergeben"), QStringLiteral("/tmp/x.kvk")});
    ASSERT_TRUE(Beendet(Dritter));
    EXPECT_EQ(Dritter.exitCode(), 1);
}

TEST(InstanzUebergabe, ArgumentsBecomeAbsoluteBeforeTheHandOff) {
    struct Fall {
        const char16_t *Argument;
        const char16_t *Erwartet;
    };
    const Fall Faelle[] = {
        {u"", u""},
        {u"rel.kvk", u"/ordner/rel.kvk"},
        {u"unter/Kalender Ä.kvk", u"/ordner/unter/Kalender Ä.kvk"},
        {u"/abs/k.kvk", u"/abs/k.kvk"},
        {u"/I:rel.kvi", u"/I:/ordner/rel.kvi"},
        {u"/i:unter/x.kvi", u"/i:/ordner/unter/x.kvi"},
        {u"/I:/abs/x.kvi", u"/I:/abs/x.kvi"},
        {u"/I:", u"/I:"},
    };
    for (const Fall &F : Faelle)
        EXPECT_EQ(
            TInstanz::ArgumentAufloesen(QString::fromUtf16(F.Argument), QStringLiteral("/ordner")),
            QString::fromUtf16(F.Erwartet));
}

TEST(InstanzUebergabe, TheHandOffFileIsReadOnlyWhenItIsSmall) {
    QTemporaryDir Ordner;
    const QString Datei = Ordner.filePath(QStringLiteral("Kalvora.tmp"));
    ASSERT_TRUE(TextDateiSchreiben(Datei, QStringLiteral("  /home/x/k.kvk \r\n"), kdUtf8));
    EXPECT_EQ(TInstanz::UebergabeLesen(Datei), QStringLiteral("/home/x/k.kvk"));
    ASSERT_TRUE(TextDateiSchreiben(Datei, QString(TInstanz::MaxUebergabe, u'a'), kdAnsi));
    EXPECT_TRUE(TInstanz::UebergabeLesen(Datei).isEmpty());
    EXPECT_TRUE(TInstanz::UebergabeLesen(Ordner.filePath(QStringLiteral("fehlt"))).isEmpty());
}

} // namespace
