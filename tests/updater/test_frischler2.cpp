// Frischler2: its own helpers held against Kalvora's (temporary folder, instance lock), and
// the update played with real processes.

#include "Hilfen.h"

#include "platform/Ordner.h"
#include "platform/TInstanz.h"
#include "platform/Umgebung.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so the tests compare
// against content that is not empty.
QByteArray Lesen(const QString &APfad) {
    QFile Datei(APfad);
    return Datei.open(QIODevice::ReadOnly) ? Datei.readAll() : QByteArray();
}

// Truncates first, so a test can write shorter content to the same path again. A short write
// counts as failure.
bool Schreiben(const QString &APfad, const QByteArray &ADaten) {
    QFile Datei(APfad);
    return Datei.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           Datei.write(ADaten) == ADaten.size();
}

// AZiel is the text stored in the link, AName the link to create. symlink does not replace an
// existing name, so a second call with the same AName returns false.
bool Verweis(const QString &AZiel, const QString &AName) {
    return ::symlink(QFile::encodeName(AZiel).constData(), QFile::encodeName(AName).constData()) ==
           0;
}

// A private folder, as the temporary folder must be.
QString PrivatOrdner(const QTemporaryDir &AWurzel, const QString &AName) {
    const QString Pfad = AWurzel.filePath(AName);
    QDir().mkpath(Pfad);
    ::chmod(QFile::encodeName(Pfad).constData(), 0700);
    return Pfad;
}

} // namespace

// ---- the helpers

TEST(Frischler2Hilfen, TempOrdnerWieKalvora) {
    QTemporaryDir Wurzel;
    ASSERT_TRUE(Wurzel.isValid());
    // Named but not created here, unlike the runtime folders below.
    const QByteArray Test = Wurzel.filePath(QStringLiteral("test/temp")).toUtf8();
    const QByteArray Laufzeit = PrivatOrdner(Wurzel, QStringLiteral("run")).toUtf8();
    const QByteArray Offen = Wurzel.filePath(QStringLiteral("offen")).toUtf8();
    QDir().mkpath(QString::fromUtf8(Offen));
    ::chmod(Offen.constData(), 0755);
    // The system's temporary folder is a private one here too.
    TUmgebung System("TMPDIR", PrivatOrdner(Wurzel, QStringLiteral("tmp")).toUtf8());
    TUmgebung Cache("XDG_CACHE_HOME", Wurzel.filePath(QStringLiteral("cache")).toUtf8());

    const struct {
        const char *Wo;
        QByteArray TempHome, RuntimeDir;
    } Faelle[] = {
        {"KALVORA_TEMP_HOME", Test, Laufzeit},
        {"relative KALVORA_TEMP_HOME", "relativ/temp", Laufzeit},
        {"runtime folder", QByteArray(), Laufzeit},
        {"runtime folder open to others", QByteArray(), Offen},
        {"no runtime folder", QByteArray(), QByteArray()},
    };
    // No case states which folder is right: Kalvora's answer is the yardstick and Frischler2 has
    // to give the same one. A change to the choice of folder on one side therefore needs the same
    // change on the other.
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Wo);
        TUmgebung TempHome("KALVORA_TEMP_HOME", F.TempHome);
        TUmgebung Runtime("XDG_RUNTIME_DIR", F.RuntimeDir);
        const QString Kalvora = TempOrdner();
        EXPECT_FALSE(Kalvora.isEmpty());
        EXPECT_EQ(Frischler::TempOrdner(), Kalvora);
    }
}

// The lock is taken and tested within one process, so the test also needs a kind of lock that its
// own process can see. A POSIX record lock (fcntl with F_SETLK) would not conflict here.
TEST(Frischler2Hilfen, MutexVorhandenPrueftKalvorasSperre) {
    // A slash cannot stand in a Linux file name, so the second name shows that both programs map
    // such characters to the same lock.
    for (const QString &Name : {QStringLiteral("Kalvora V1.02"), QStringLiteral("a/b\\c")}) {
        SCOPED_TRACE(Name.toStdString());
        EXPECT_FALSE(Frischler::MutexVorhanden(Name));
        // Held by pointer so that reset() can end the instance, and its lock with it, in the
        // middle of the loop.
        auto Instanz = std::make_unique<TInstanz>(Name);
        ASSERT_EQ(Instanz->Sperren(), TInstanz::TSperre::Erhalten);
        EXPECT_TRUE(Frischler::MutexVorhanden(Name));
        // One letter more must not match: the whole name counts, not its beginning.
        EXPECT_FALSE(Frischler::MutexVorhanden(Name + QStringLiteral("x")));
        Instanz.reset();
        EXPECT_FALSE(Frischler::MutexVorhanden(Name));
    }
    EXPECT_FALSE(Frischler::MutexVorhanden(QString()));
}

TEST(Frischler2Hilfen, DateienGleich) {
    QTemporaryDir Wurzel;
    const auto P = [&](const char *AName) { return Wurzel.filePath(QString::fromLatin1(AName)); };
    QByteArray Gross(200000, 'x');
    // The cast keeps the low eight bits: index 1 gives 7, index 37 gives 259 and so 3.
    for (int I = 0; I < Gross.size(); ++I)
        Gross[I] = char(I * 7);
    QByteArray Ende = Gross, Mitte = Gross;
    // Both changed copies keep the length of 200000, so their sizes cannot tell them apart. The
    // last byte goes from 185 to 186, the one at 70000 from 16 to 17.
    Ende[Ende.size() - 1] = char(Ende.back() + 1);
    Mitte[70000] = char(Mitte[70000] + 1); // in the second block
    ASSERT_TRUE(Schreiben(P("a"), Gross));
    ASSERT_TRUE(Schreiben(P("gleich"), Gross));
    ASSERT_TRUE(Schreiben(P("ende"), Ende));
    ASSERT_TRUE(Schreiben(P("mitte"), Mitte));
    // An exact beginning of "a", equal as far as it goes; only the length tells them apart.
    ASSERT_TRUE(Schreiben(P("kurz"), Gross.left(65536)));
    ASSERT_TRUE(Schreiben(P("leer1"), {}));
    ASSERT_TRUE(Schreiben(P("leer2"), {}));
    QDir().mkpath(P("ordner"));

    // A missing target merely counts as different, without an error. A missing source or a folder
    // sets the error flag, and the result is then false as well.
    const struct {
        const char *Quelle, *Ziel;
        bool GleichS, FehlerS;
    } Faelle[] = {
        {"a", "gleich", true, false},     {"a", "ende", false, false},
        {"a", "mitte", false, false},     {"a", "kurz", false, false},
        {"leer1", "leer2", true, false},  {"a", "fehlt", false, false},
        {"fehlt", "fehlt2", false, true}, {"ordner", "ordner", false, true},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(std::string(F.Quelle) + " " + F.Ziel);
        bool FehlerS = false;
        EXPECT_EQ(Frischler::DateienGleich(P(F.Quelle), P(F.Ziel), FehlerS), F.GleichS);
        EXPECT_EQ(FehlerS, F.FehlerS);
    }
    EXPECT_EQ(Frischler::DateiGroesse(P("a")), 200000);
    // -1 keeps a missing file distinct from an empty one, whose size is 0.
    EXPECT_EQ(Frischler::DateiGroesse(P("fehlt")), -1);
}

TEST(Frischler2Hilfen, PfadSicher) {
    QTemporaryDir Wurzel;
    // Links in the path of the temporary folder itself are resolved first; otherwise they could
    // make the good cases fail too.
    const QString W = QDir(Wurzel.path()).canonicalPath();
    QDir().mkpath(W + QStringLiteral("/echt"));
    ASSERT_TRUE(Schreiben(W + QStringLiteral("/echt/datei"), "x"));
    ASSERT_TRUE(Verweis(W + QStringLiteral("/echt"), W + QStringLiteral("/verweis")));
    ASSERT_TRUE(Verweis(W + QStringLiteral("/echt/datei"), W + QStringLiteral("/echt/link")));

    // A file that does not exist yet is accepted if its folder is real. Spellings with ".." or a
    // double slash are refused even though they lead to the real file.
    const struct {
        QString Pfad;
        bool SicherS;
    } Faelle[] = {
        {W + QStringLiteral("/echt/datei"), true},
        {W + QStringLiteral("/echt/neu"), true},
        {W + QStringLiteral("/verweis/datei"), false},
        {W + QStringLiteral("/verweis/neu"), false},
        {W + QStringLiteral("/echt/link"), false},
        {W + QStringLiteral("/echt"), false},
        {W + QStringLiteral("/fehlt/neu"), false},
        {W + QStringLiteral("/echt/../echt/datei"), false},
        {W + QStringLiteral("/echt//datei"), false},
        {W + QStringLiteral("/echt/da\ntei"), false},
        {QStringLiteral("echt/datei"), false},
        {QString(), false},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Pfad.toStdString());
        EXPECT_EQ(Frischler::PfadSicher(F.Pfad), F.SicherS);
    }
}

TEST(Frischler2Hilfen, SteuerdateiBehaeltKodierungUndZeilen) {
    QTemporaryDir Wurzel;
    const QString Pfad = Wurzel.filePath(QStringLiteral("steuer.cfg"));
    // Reading and writing back keeps the encoding and byte order mark, but ends each line, the
    // last one too, with CR LF. The UTF-16 samples contain zero bytes, so their lengths are given:
    // 6 bytes become 8 by the added CR.
    const struct {
        const char *Wo;
        QByteArray Vorher, Nachher;
    } Faelle[] = {
        // Windows-1252 with an undefined byte, LF and CR endings, no ending at the end.
        {"ansi", "\xC4\x80\x81\nb\rc", "\xC4\x80\x81\r\nb\r\nc\r\n"},
        {"utf-8", "\xEF\xBB\xBF\xC3\x84\r\n\r\nx\r\n", "\xEF\xBB\xBF\xC3\x84\r\n\r\nx\r\n"},
        {"utf-16", QByteArray("\xFF\xFE\xC4\x00\n\x00", 6),
         QByteArray("\xFF\xFE\xC4\x00\r\x00\n\x00", 8)},
        {"utf-16 big endian", QByteArray("\xFE\xFF\x20\xAC", 4),
         QByteArray("\xFE\xFF\x20\xAC\x00\r\x00\n", 8)},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Wo);
        ASSERT_TRUE(Schreiben(Pfad, F.Vorher));
        // Fresh for each case, so no encoding or lines carry over from the one before.
        Frischler::TSteuerdatei Steuer;
        ASSERT_TRUE(Frischler::SteuerdateiLesen(Pfad, Steuer));
        ASSERT_FALSE(Steuer.Zeilen.isEmpty());
        ASSERT_TRUE(Frischler::SteuerdateiSchreiben(Pfad, Steuer));
        EXPECT_EQ(Lesen(Pfad).toHex(' '), F.Nachher.toHex(' '));
    }
    Frischler::TSteuerdatei Steuer;
    // These two bytes would also be valid UTF-8 for a single letter. Without a byte order mark
    // they have to be read as Windows-1252, giving two characters.
    ASSERT_TRUE(Schreiben(Pfad, "\xC4\x80"));
    ASSERT_TRUE(Frischler::SteuerdateiLesen(Pfad, Steuer));
    EXPECT_EQ(Steuer.Zeilen, QStringList{QStringLiteral("Ä€")});

    // Never through a symbolic link.
    ASSERT_TRUE(Verweis(Pfad, Wurzel.filePath(QStringLiteral("link.cfg"))));
    EXPECT_FALSE(Frischler::SteuerdateiLesen(Wurzel.filePath(QStringLiteral("link.cfg")), Steuer));
}

TEST(Frischler2Hilfen, KopierenErsetztInEinemSchritt) {
    QTemporaryDir Wurzel;
    const QString Quelle = Wurzel.filePath(QStringLiteral("neu"));
    const QString Ziel = Wurzel.filePath(QStringLiteral("ziel"));
    // Longer than one block of 65536 bytes, and much longer than the old target.
    ASSERT_TRUE(Schreiben(Quelle, QByteArray(150000, 'n')));
    ASSERT_TRUE(Schreiben(Ziel, "alt"));
    ::chmod(QFile::encodeName(Quelle).constData(), 0750);
    ::chmod(QFile::encodeName(Ziel).constData(), 0600);

    // A missing source leaves the target as it was and nothing beside it.
    EXPECT_FALSE(Frischler::DateiKopieren(Wurzel.filePath(QStringLiteral("fehlt")), Ziel));
    EXPECT_EQ(Lesen(Ziel), "alt");
    // The two files are "neu" and "ziel". Hidden files are counted too, so a leftover temporary
    // file with a leading dot would be noticed.
    EXPECT_EQ(QDir(Wurzel.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    ASSERT_TRUE(Frischler::DateiKopieren(Quelle, Ziel));
    EXPECT_EQ(Lesen(Ziel), QByteArray(150000, 'n'));
    struct stat Info;
    ASSERT_EQ(::stat(QFile::encodeName(Ziel).constData(), &Info), 0);
    // The mask drops the file type bits. The target had 0600 before, so 0750 shows that the mode
    // comes from the source.
    EXPECT_EQ(Info.st_mode & 07777, 0750u);
    EXPECT_EQ(QDir(Wurzel.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // The nanoseconds are not zero, so a date cut to whole seconds or microseconds would fail.
    const timespec Zeit{1600000000, 123456789};
    ASSERT_TRUE(Frischler::DateiDatumSetzen(Ziel, Zeit));
    timespec Gelesen{};
    ASSERT_TRUE(Frischler::DateiDatum(Ziel, Gelesen));
    EXPECT_EQ(Gelesen.tv_sec, Zeit.tv_sec);
    EXPECT_EQ(Gelesen.tv_nsec, Zeit.tv_nsec);
}

TEST(Frischler2Hilfen, Datumsnamen) {
    Frischler::DatumsnamenAnpassen();
    const Frischler::TDatumsnamen &N = Frischler::Datumsnamen();
    // Sizes are asserted first because the indexes below are valid only if they hold.
    ASSERT_EQ(N.KurzeWochentage.size(), 7);
    ASSERT_EQ(N.KurzeMonate.size(), 12);
    // Weekdays count from Monday at 0 to Sunday at 6, unlike tm_wday in C, where Sunday is 0.
    // Months run from 0 to 11, with the Austrian names for January.
    EXPECT_EQ(N.KurzeWochentage[0], QStringLiteral("Mo"));
    EXPECT_EQ(N.LangeWochentage[6], QStringLiteral("Sonntag"));
    EXPECT_EQ(N.KurzeMonate[0], QStringLiteral("Jän"));
    EXPECT_EQ(N.KurzeMonate[2], QStringLiteral("Mär"));
    EXPECT_EQ(N.LangeMonate[0], QStringLiteral("Jänner"));
    EXPECT_EQ(N.LangeMonate[11], QStringLiteral("Dezember"));
}

// Frischler2 is a program of its own: nothing of Kalvora is linked into it.
TEST(Frischler2Programm, EnthaeltNichtsVonKalvora) {
    QProcess Nm;
    Nm.start(QStringLiteral("nm"),
             {QStringLiteral("-C"), QStringLiteral("--defined-only"), QStringLiteral(FRISCHLER2)});
    ASSERT_TRUE(Nm.waitForFinished(30000));
    ASSERT_EQ(Nm.exitCode(), 0);
    const QString Symbole = QString::fromUtf8(Nm.readAllStandardOutput());
    // Shows that nm lists function names at all; with a stripped program the checks for absent
    // names below would pass without proving anything.
    EXPECT_TRUE(Symbole.contains(QStringLiteral("Frischler::MutexVorhanden")));
    // The space before TempOrdner() matters: nm prints one before a global function's name, while
    // Frischler2's own appears as Frischler::TempOrdner() and must not match.
    for (const char *Fremd : {"TInstanz", "TDaten", "Meldungen", " TempOrdner()", "TextDatei"})
        EXPECT_FALSE(Symbole.contains(QString::fromLatin1(Fremd))) << Fremd;
}
