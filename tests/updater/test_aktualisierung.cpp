// The update played with real processes: a control file in a private temporary folder, a
// program file to replace (a real program that logs its start), Kalvora's instance lock held
// by another process, and Frischler2 started as an update program starts it. The cases run
// side by side, each in folders of its own.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Lesen(const QString &APfad) {
    QFile Datei(APfad);
    return Datei.open(QIODevice::ReadOnly) ? Datei.readAll() : QByteArray();
}

bool Schreiben(const QString &APfad, const QByteArray &ADaten) {
    QFile Datei(APfad);
    return Datei.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           Datei.write(ADaten) == ADaten.size();
}

timespec Datum(const QString &APfad) {
    struct stat Info {};
    ::stat(QFile::encodeName(APfad).constData(), &Info);
    return Info.st_mtim;
}

bool Existiert(const QString &APfad) {
    struct stat Info;
    return ::lstat(QFile::encodeName(APfad).constData(), &Info) == 0;
}

const timespec QuellDatum{1622548800, 500000000}; // 1.6.2021, with a fraction of a second

enum class TArt {
    Verschieden,   // lock released while Frischler2 waits; "/m" in small letters
    Gleich,        // source and target identical; another second argument
    ZielFehlt,     // the target does not exist yet; a UTF-8 control file
    BeideFehlen,   // neither exists
    SperreBleibt,  // the lock is held all the time
    Verweis,       // the target's folder is reached through a symbolic link
    Paketdatei,    // the target belongs to an installed package
    Weiterleitung, // the control file itself is a symbolic link
    KeineDatei,    // argument 1 names no file
    AusDemOrdner,  // argument 1 leads out of the temporary folder
};

struct TFall {
    TArt Art;
    const char *Name;
    std::unique_ptr<QTemporaryDir> Wurzel;
    QString Temp, Ordner, Quelle, Ziel, Steuer, Protokoll, Argument1;
    QStringList Argumente;
    QByteArray Alt, Neu, SteuerVorher;
    QProcess Frischler, Sperre;
};

QString ProtokollZeile(const QString &AZiel, const QStringList &AArgumente) {
    return QStringList(QStringList{AZiel} + AArgumente).join(QLatin1Char('|')) + QLatin1Char('\n');
}

// The control file: 21 lines and one more; lines 12 to 14 as given.
QStringList SteuerZeilen(const QString &AMutex, const QString &AQuelle, const QString &AZiel) {
    QStringList Zeilen;
    for (int I = 1; I <= 22; ++I)
        Zeilen << QStringLiteral("Zeile %1 äöü").arg(I);
    Zeilen[11] = AMutex;
    Zeilen[12] = AQuelle;
    Zeilen[13] = AZiel;
    Zeilen[20] = QStringLiteral("vorher");
    return Zeilen;
}

QByteArray Ansi(const QStringList &AZeilen) {
    return AZeilen.join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n")).toLatin1();
}

void Vorbereiten(TFall &F) {
    F.Wurzel = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(F.Wurzel->isValid());
    const QString W = QDir(F.Wurzel->path()).canonicalPath();
    F.Temp = W + QStringLiteral("/temp");
    F.Ordner = W + QStringLiteral("/Programmü");
    ASSERT_TRUE(QDir().mkpath(F.Ordner));
    F.Protokoll = W + QStringLiteral("/protokoll.txt");
    F.Quelle = F.Ordner + QStringLiteral("/Kalvora.neu");
    F.Ziel = F.Ordner + QStringLiteral("/Kalvora");
    F.Argument1 = QStringLiteral("Steuer.cfg");
    F.Steuer = F.Temp + QStringLiteral("/Steuer.cfg");
    ASSERT_TRUE(QDir().mkpath(F.Temp));
    ::chmod(QFile::encodeName(F.Temp).constData(), 0700);

    // Old and new program: the real test program with different bytes appended.
    const QByteArray Programm = Lesen(QStringLiteral(FRISCHLER2_TESTZIEL));
    ASSERT_FALSE(Programm.isEmpty());
    F.Alt = Programm + "alte Fassung";
    F.Neu = Programm + "neue Fassung, etwas laenger";
    const auto Ablegen = [](const QString &APfad, const QByteArray &ADaten) {
        ASSERT_TRUE(Schreiben(APfad, ADaten));
        ::chmod(QFile::encodeName(APfad).constData(), 0755);
    };
    switch (F.Art) {
    case TArt::Gleich:
        Ablegen(F.Ziel, F.Neu);
        Ablegen(F.Quelle, F.Neu);
        break;
    case TArt::ZielFehlt:
        Ablegen(F.Quelle, F.Neu);
        break;
    case TArt::BeideFehlen:
        break;
    case TArt::Verweis: {
        Ablegen(F.Ziel, F.Alt);
        Ablegen(F.Quelle, F.Neu);
        const QString Link = W + QStringLiteral("/Verweis");
        ASSERT_EQ(
            ::symlink(QFile::encodeName(F.Ordner).constData(), QFile::encodeName(Link).constData()),
            0);
        F.Ziel = Link + QStringLiteral("/Kalvora");
        break;
    }
    default:
        Ablegen(F.Ziel, F.Alt);
        Ablegen(F.Quelle, F.Neu);
    }
    if (Existiert(F.Quelle)) {
        const timespec Zeiten[2] = {{0, UTIME_OMIT}, QuellDatum};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(F.Quelle).constData(), Zeiten, 0), 0);
    }

    const QStringList Zeilen = SteuerZeilen(QStringLiteral("Kalvora V1.02"), F.Quelle, F.Ziel);
    if (F.Art == TArt::ZielFehlt)
        F.SteuerVorher = "\xEF\xBB\xBF" + Zeilen.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    else
        F.SteuerVorher = Ansi(Zeilen);
    switch (F.Art) {
    case TArt::Weiterleitung: {
        const QString Echt = W + QStringLiteral("/anderswo.cfg");
        ASSERT_TRUE(Schreiben(Echt, F.SteuerVorher));
        ASSERT_EQ(
            ::symlink(QFile::encodeName(Echt).constData(), QFile::encodeName(F.Steuer).constData()),
            0);
        F.Steuer = Echt;
        break;
    }
    case TArt::KeineDatei:
        F.Argument1 = QStringLiteral("Fehlt.cfg");
        ASSERT_TRUE(Schreiben(F.Steuer, F.SteuerVorher));
        break;
    case TArt::AusDemOrdner:
        F.Argument1 = QStringLiteral("../Steuer.cfg");
        F.Steuer = W + QStringLiteral("/Steuer.cfg");
        ASSERT_TRUE(Schreiben(F.Steuer, F.SteuerVorher));
        break;
    default:
        ASSERT_TRUE(Schreiben(F.Steuer, F.SteuerVorher));
    }

    if (F.Art == TArt::Paketdatei) {
        // A dpkg database of the test's own that lists the target among a package's files.
        ASSERT_TRUE(QDir().mkpath(W + QStringLiteral("/dpkg/info")));
        ASSERT_TRUE(Schreiben(W + QStringLiteral("/dpkg/info/kalvora.list"),
                              QFile::encodeName(F.Ordner) + "\n" + QFile::encodeName(F.Ziel)));
    }

    F.Argumente = {F.Argument1};
    if (F.Art == TArt::Verschieden)
        F.Argumente << QStringLiteral("/m");
    else if (F.Art == TArt::Gleich)
        F.Argumente << QStringLiteral("/X");

    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    Umgebung.insert(QStringLiteral("KALVORA_TEMP_HOME"), F.Temp);
    Umgebung.insert(QStringLiteral("FRISCHLER2_PROTOKOLL"), F.Protokoll);
    Umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Umgebung.insert(QStringLiteral("KALVORA_DPKG_ADMINDIR"), W + QStringLiteral("/dpkg"));
    F.Frischler.setProcessEnvironment(Umgebung);
    F.Sperre.setProcessEnvironment(Umgebung);
    if (F.Art == TArt::Verschieden || F.Art == TArt::SperreBleibt) {
        F.Sperre.start(QStringLiteral(FRISCHLER2_SPERRE), {QStringLiteral("Kalvora V1.02")});
        ASSERT_TRUE(F.Sperre.waitForReadyRead(10000));
        ASSERT_EQ(F.Sperre.readLine(), "gesperrt\n");
    }
}

} // namespace

TEST(Frischler2Aktualisierung, ErsetztWartetUndStartetNeu) {
    std::vector<std::unique_ptr<TFall>> Faelle;
    const std::pair<TArt, const char *> Arten[] = {
        {TArt::Verschieden, "different files, lock released"},
        {TArt::Gleich, "identical files"},
        {TArt::ZielFehlt, "missing target"},
        {TArt::BeideFehlen, "both missing"},
        {TArt::SperreBleibt, "lock never released"},
        {TArt::Verweis, "target through a symbolic link"},
        {TArt::Paketdatei, "target owned by a package"},
        {TArt::Weiterleitung, "control file is a symbolic link"},
        {TArt::KeineDatei, "no control file"},
        {TArt::AusDemOrdner, "control file outside the temporary folder"},
    };
    for (const auto &[Art, Name] : Arten) {
        auto F = std::make_unique<TFall>();
        F->Art = Art;
        F->Name = Name;
        SCOPED_TRACE(Name);
        Vorbereiten(*F);
        if (HasFatalFailure())
            return;
        Faelle.push_back(std::move(F));
    }

    // Watches the opening of the lock file of the first case.
    const int Waechter = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(Waechter, 0);
    ASSERT_GE(
        ::inotify_add_watch(
            Waechter,
            QFile::encodeName(Faelle[0]->Temp + QStringLiteral("/Kalvora V1.02.lock")).constData(),
            IN_OPEN),
        0);
    for (auto &F : Faelle)
        F->Frischler.start(QStringLiteral(FRISCHLER2), F->Argumente);
    for (auto &F : Faelle)
        ASSERT_TRUE(F->Frischler.waitForStarted(10000)) << F->Name;

    // While the lock is held Frischler2 keeps testing it (it opens the lock file every 10 ms)
    // and replaces nothing; then the lock is released.
    TFall &Freigabe = *Faelle[0];
    int Oeffnungen = 0;
    for (int I = 0; I < 2000 && Oeffnungen < 30; ++I) {
        alignas(inotify_event) char Puffer[4096];
        ssize_t N;
        while ((N = ::read(Waechter, Puffer, sizeof(Puffer))) > 0)
            for (char *P = Puffer; P < Puffer + N;
                 P += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(P)->len)
                if (reinterpret_cast<inotify_event *>(P)->mask & IN_OPEN)
                    ++Oeffnungen;
        QTest::qWait(10);
    }
    ::close(Waechter);
    EXPECT_GE(Oeffnungen, 30) << "Frischler2 did not wait for the lock";
    EXPECT_EQ(Lesen(Freigabe.Ziel), Freigabe.Alt) << "replaced while the lock was held";
    Freigabe.Sperre.closeWriteChannel();
    ASSERT_TRUE(Freigabe.Sperre.state() == QProcess::NotRunning ||
                Freigabe.Sperre.waitForFinished(5000));

    for (auto &F : Faelle) {
        ASSERT_TRUE(F->Frischler.state() == QProcess::NotRunning ||
                    F->Frischler.waitForFinished(30000))
            << F->Name;
        EXPECT_EQ(F->Frischler.exitStatus(), QProcess::NormalExit) << F->Name;
        EXPECT_EQ(F->Frischler.exitCode(), 0) << F->Name;
    }
    // The lock that never went away is still held when Frischler2 has finished.
    TFall &Bleibt = *Faelle[4];
    EXPECT_EQ(Bleibt.Sperre.state(), QProcess::Running);
    Bleibt.Sperre.closeWriteChannel();
    Bleibt.Sperre.waitForFinished(5000);
    // A started program logs at once; give it a moment.
    QTest::qWait(500);

    for (auto &FZeiger : Faelle) {
        TFall &F = *FZeiger;
        SCOPED_TRACE(F.Name);
        const QByteArray Steuer = Lesen(F.Steuer);
        QStringList Zeilen = QString::fromLatin1(Steuer).split(QStringLiteral("\r\n"));
        if (F.Art == TArt::ZielFehlt)
            Zeilen = QString::fromUtf8(Steuer.mid(3)).split(QStringLiteral("\r\n"));
        const QString Protokoll = QString::fromUtf8(Lesen(F.Protokoll));
        // The control file as expected with line 21 replaced (22 lines, each ended).
        const auto MitErgebnis = [&](const QString &AErgebnis) {
            QStringList Erwartet = SteuerZeilen(QStringLiteral("Kalvora V1.02"), F.Quelle, F.Ziel);
            Erwartet[20] = AErgebnis;
            return Erwartet << QString();
        };
        // The started program logs its own path, the link resolved.
        const QString Neustart = ProtokollZeile(
            F.Ordner + QStringLiteral("/Kalvora"),
            QStringList{F.Argument1, QStringLiteral("/U")} +
                (F.Art == TArt::Verschieden ? QStringList{QStringLiteral("/M")} : QStringList{}));
        switch (F.Art) {
        case TArt::Verschieden:
        case TArt::SperreBleibt:
        case TArt::ZielFehlt: {
            EXPECT_EQ(Lesen(F.Ziel), F.Neu);
            EXPECT_EQ(Zeilen, MitErgebnis(QStringLiteral("1")));
            const timespec D = Datum(F.Ziel);
            EXPECT_EQ(D.tv_sec, QuellDatum.tv_sec);
            EXPECT_EQ(D.tv_nsec, QuellDatum.tv_nsec);
            EXPECT_FALSE(Existiert(F.Quelle));
            EXPECT_EQ(Protokoll, Neustart);
            break;
        }
        case TArt::Gleich: {
            EXPECT_EQ(Lesen(F.Ziel), F.Neu);
            EXPECT_EQ(Steuer, F.SteuerVorher) << "line 21 stays as it was";
            const timespec D = Datum(F.Ziel);
            EXPECT_EQ(D.tv_sec, QuellDatum.tv_sec);
            EXPECT_EQ(D.tv_nsec, QuellDatum.tv_nsec);
            EXPECT_FALSE(Existiert(F.Quelle));
            EXPECT_EQ(Protokoll, Neustart);
            break;
        }
        case TArt::BeideFehlen:
            EXPECT_EQ(Zeilen, MitErgebnis(QStringLiteral("-1")));
            EXPECT_FALSE(Existiert(F.Ziel));
            EXPECT_EQ(Protokoll, QString());
            break;
        case TArt::Verweis:
        case TArt::Paketdatei:
            EXPECT_EQ(Zeilen, MitErgebnis(QStringLiteral("-1")));
            EXPECT_EQ(Lesen(F.Ordner + QStringLiteral("/Kalvora")), F.Alt);
            EXPECT_EQ(Lesen(F.Quelle), F.Neu) << "nothing is touched";
            EXPECT_EQ(Protokoll, Neustart) << "the program is started again all the same";
            break;
        case TArt::Weiterleitung:
        case TArt::KeineDatei:
        case TArt::AusDemOrdner:
            EXPECT_EQ(Steuer, F.SteuerVorher);
            EXPECT_EQ(Lesen(F.Ziel), F.Alt);
            EXPECT_EQ(Lesen(F.Quelle), F.Neu);
            EXPECT_EQ(Protokoll, QString());
            break;
        }
    }
}
