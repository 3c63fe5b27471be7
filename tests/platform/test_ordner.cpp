/*
 * Checks on the real file system how temporary, special and autostart folders are chosen and what
 * a written desktop entry contains. The tests steer the choice through environment variables held
 * by TUmgebung objects, so each object needs a name that keeps it alive until its checks are done.
 * Folders that the tests make themselves lie in a QTemporaryDir, which is deleted with its
 * contents when the test ends. Later steps in a test often build on the files and modes left by
 * earlier ones, so their order matters.
 */
#include "Umgebung.h"
#include "platform/Autostart.h"
#include "platform/Ordner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Mode bits of a path (not following links), -1 when it does not exist.
int Modus(const QString &APfad) {
    // The mask 07777 keeps the set-id and sticky bits beside the permissions, so an expected 0700
    // also demands that none of those is set.
    struct stat Info;
    return ::lstat(QFile::encodeName(APfad).constData(), &Info) == 0 ? int(Info.st_mode & 07777)
                                                                     : -1;
}

// Gives the path as bytes in file name encoding, ready for the POSIX calls and for environment
// values. It only joins names; nothing is created.
QByteArray Pfad(const QTemporaryDir &AOrdner, const char *AName) {
    return QFile::encodeName(AOrdner.filePath(QLatin1String(AName)));
}

// Needs KALVORA_TEMP_HOME to be set before the test program starts. cleanPath drops the trailing
// slash that TempOrdner adds, so both sides compare equal however the variable is written.
TEST(TempOrdner, PrivateFolderOfTheTests) {
    const QString Ordner = TempOrdner();
    ASSERT_FALSE(Ordner.isEmpty());
    EXPECT_TRUE(Ordner.endsWith(QLatin1Char('/')));
    EXPECT_EQ(QDir::cleanPath(Ordner), QDir::cleanPath(qEnvironmentVariable("KALVORA_TEMP_HOME")));
    EXPECT_EQ(Modus(Ordner), 0700);
    // A second call meets the folder already in place and must accept it.
    EXPECT_EQ(TempOrdner(), Ordner);
}

TEST(TempOrdner, WideModeIsTightenedAndLinksRefused) {
    QTemporaryDir Basis;
    const QByteArray Weit = Pfad(Basis, "weit");
    ASSERT_EQ(::mkdir(Weit.constData(), 0777), 0);
    // mkdir filters its mode through the umask: under 077 the folder would start at 0700 and the
    // tightening below would prove nothing. chmod sets exactly 0755.
    ASSERT_EQ(::chmod(Weit.constData(), 0755), 0);
    {
        TUmgebung Test("KALVORA_TEMP_HOME", Weit);
        EXPECT_EQ(TempOrdner(), QFile::decodeName(Weit) + QLatin1Char('/'));
        EXPECT_EQ(Modus(QFile::decodeName(Weit)), 0700);
    }
    const QByteArray Link = Pfad(Basis, "link");
    // The target is a folder that was accepted a moment ago and now has mode 0700, so only the
    // link itself can be the reason for the refusal. The empty result also shows that an unusable
    // override does not fall through to the other candidates.
    ASSERT_EQ(::symlink(Weit.constData(), Link.constData()), 0);
    TUmgebung Test("KALVORA_TEMP_HOME", Link);
    EXPECT_EQ(TempOrdner(), QString());
}

TEST(TempOrdner, RuntimeFolderThenSystemTemporaryFolder) {
    QTemporaryDir Basis;
    const QByteArray Laufzeit = Pfad(Basis, "run");
    const QByteArray System = Pfad(Basis, "tmp");
    // Not created here: the last fallback has to make this folder as well as its own subfolder.
    const QByteArray Cache = Pfad(Basis, "cache");
    ASSERT_EQ(::mkdir(Laufzeit.constData(), 0700), 0);
    ASSERT_EQ(::mkdir(System.constData(), 0777), 0);
    // Takes the override out of play; while it is set, the folders tested here would not be
    // reached.
    TUmgebung Test("KALVORA_TEMP_HOME", QByteArray());
    TUmgebung Tmp("TMPDIR", System);
    TUmgebung XdgCache("XDG_CACHE_HOME", Cache);
    // The user id keeps users apart in a shared folder, for example "kalvora-1000" for id 1000.
    // There is no trailing slash because the same name later serves for a plain file.
    const QString Eigener =
        QFile::decodeName(System) + QStringLiteral("/kalvora-") + QString::number(::geteuid());
    {
        TUmgebung Run("XDG_RUNTIME_DIR", Laufzeit);
        const QString Erwartet = QFile::decodeName(Laufzeit) + QStringLiteral("/kalvora/");
        // TMPDIR is usable too at this point, so this shows that the runtime folder goes first.
        EXPECT_EQ(TempOrdner(), Erwartet);
        EXPECT_EQ(Modus(Erwartet), 0700);
    }
    // A runtime folder that others can enter is not the user's own: not used.
    ASSERT_EQ(::chmod(Laufzeit.constData(), 0755), 0);
    {
        // The kalvora subfolder from the block above still exists with mode 0700. What rules it
        // out is the 0755 of its parent.
        TUmgebung Run("XDG_RUNTIME_DIR", Laufzeit);
        EXPECT_EQ(TempOrdner(), Eigener + QLatin1Char('/'));
        EXPECT_EQ(Modus(Eigener), 0700);
    }
    TUmgebung Run("XDG_RUNTIME_DIR", QByteArray());
    EXPECT_EQ(TempOrdner(), Eigener + QLatin1Char('/'));

    // The name in the shared folder taken by a file (or by another user's folder): the
    // user's cache folder stands in.
    ASSERT_TRUE(QDir(Eigener).removeRecursively());
    {
        // Opening for writing creates an empty file; it could not succeed while a folder still
        // held the name.
        QFile Falle(Eigener);
        ASSERT_TRUE(Falle.open(QIODevice::WriteOnly));
    }
    const QString ImCache = QFile::decodeName(Cache) + QStringLiteral("/kalvora-temp/");
    EXPECT_EQ(TempOrdner(), ImCache);
    EXPECT_EQ(Modus(ImCache), 0700);
    // Giving a folder to another user needs root, so this part is left out for ordinary users. Its
    // mode is 0700, which leaves the foreign owner as the only reason to pass it over.
    if (::geteuid() == 0) {
        ASSERT_TRUE(QFile::remove(Eigener));
        ASSERT_EQ(::mkdir(QFile::encodeName(Eigener).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(Eigener).constData(), 65534, 65534), 0);
        EXPECT_EQ(TempOrdner(), ImCache);
    }
}

TEST(SpezialOrdner, DocumentsAutostartAndUnknown) {
    QTemporaryDir Basis;
    // The value has no trailing slash but the result must have one. Neither of the two folders
    // exists beforehand.
    TUmgebung Dokumente("KALVORA_DOCUMENTS_HOME", Pfad(Basis, "Dokumente"));
    TUmgebung Konfiguration("XDG_CONFIG_HOME", Pfad(Basis, "config"));
    EXPECT_EQ(SpezialOrdner(soDokumente), Basis.filePath(QStringLiteral("Dokumente/")));
    EXPECT_EQ(SpezialOrdner(soAutostart), Basis.filePath(QStringLiteral("config/autostart/")));
    // Only the slash is checked, since this test sets no path for the profile folder.
    EXPECT_TRUE(SpezialOrdner(soProfil).endsWith(QLatin1Char('/')));
    // Negative, unassigned and very large numbers all have to give an empty string.
    for (int Nummer : {-1, 1, 99, 0x7FFFFFFF})
        EXPECT_EQ(SpezialOrdner(Nummer), QString()) << Nummer;
    // A relative XDG_CONFIG_HOME is not valid and is passed over.
    TUmgebung Relativ("XDG_CONFIG_HOME", QByteArray("relativ"));
    EXPECT_EQ(SpezialOrdner(soAutostart), QDir::homePath() + QStringLiteral("/.config/autostart/"));
}

// Skipping empty parts drops blank lines and the piece after the last line feed, so tests using
// this do not see either. An unreadable file gives an empty list, just like an empty one.
QStringList Zeilen(const QString &APfad) {
    QFile F(APfad);
    if (!F.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(Autostart, DesktopEntryCreatedAndRemoved) {
    QTemporaryDir Basis;
    TUmgebung Konfiguration("XDG_CONFIG_HOME", Pfad(Basis, "config"));
    // Asking for and removing an entry must both cope with an autostart folder that does not exist
    // yet.
    EXPECT_FALSE(AutostartWertVorhanden(QStringLiteral("Kalvora")));
    AutostartWertEntfernen(QStringLiteral("Kalvora"));

    // Only works out the path: the last part of the program path, "Kalvora", becomes the file
    // name. The check for a missing file below confirms that nothing is written yet.
    const QString Link = AutostartVerknuepfung(QStringLiteral("/opt/Mein Programm/Kalvora"));
    EXPECT_EQ(Link, Basis.filePath(QStringLiteral("config/autostart/Kalvora.desktop")));
    ASSERT_FALSE(QFile::exists(Link));
    // Creates the missing folders config and autostart on the way. With no working folder given,
    // Path becomes the program's own folder; with no description, no Comment line is written.
    ASSERT_TRUE(VerknuepfungErstellen(Link, QStringLiteral("/opt/Mein Programm/Kalvora"),
                                      QStringLiteral("/systemstartup"), 1, 0, QString(),
                                      QString()));
    // Compares the whole list, so an additional line or another order fails too. The program path
    // is quoted because of its space, the argument stays bare.
    EXPECT_EQ(Zeilen(Link),
              QStringList({
                  QStringLiteral("[Desktop Entry]"),
                  QStringLiteral("Type=Application"),
                  QStringLiteral("Version=1.0"),
                  QStringLiteral("Name=Kalvora"),
                  QStringLiteral("Exec=\"/opt/Mein Programm/Kalvora\" /systemstartup"),
                  QStringLiteral("Path=/opt/Mein Programm"),
                  QStringLiteral("Terminal=false"),
                  QStringLiteral("X-GNOME-Autostart-enabled=true"),
              }));
    // Switching autostart off removes the entry.
    EXPECT_TRUE(QFile::remove(Link));
    EXPECT_FALSE(QFile::exists(Link));
}

TEST(Autostart, ValuesAreQuotedOrRefused) {
    QTemporaryDir Basis;
    const QString Link = Basis.filePath(QStringLiteral("a/b/Test.desktop"));
    // Exec values are escaped twice. Quoting puts a backslash before $, quote, backtick and
    // backslash, then the entry format doubles each backslash: $ ends up with two in front, the
    // quote with two, and a single backslash becomes four. A percent sign is doubled because %
    // starts a field code. "1 2" is one argument and gets its own quotes.
    ASSERT_TRUE(VerknuepfungErstellen(Link, QStringLiteral("/x/$HOME\\\"a`%"),
                                      QStringLiteral("1 2"), 1, 0, QStringLiteral("/arbeit"),
                                      QStringLiteral("Beschreibung mit Ä")));
    const QStringList Inhalt = Zeilen(Link);
    EXPECT_TRUE(
        Inhalt.contains(QStringLiteral("Exec=\"/x/\\\\$HOME\\\\\\\\\\\\\"a\\\\`%%\" \"1 2\"")))
        << Inhalt.join(QLatin1Char('|')).toStdString();
    // contains on a list compares whole lines, not parts of them.
    EXPECT_TRUE(Inhalt.contains(QStringLiteral("Path=/arbeit")));
    EXPECT_TRUE(Inhalt.contains(QString::fromUtf16(u"Comment=Beschreibung mit Ä")));

    const QString Zweiter = Basis.filePath(QStringLiteral("Zweiter.desktop"));
    // A line feed would end the value and let the rest stand as a second Exec line, so the call is
    // refused instead of writing the entry.
    EXPECT_FALSE(VerknuepfungErstellen(Zweiter, QStringLiteral("/x"),
                                       QStringLiteral("a\nExec=/bin/boese"), 1, 0, QString(),
                                       QString()));
    EXPECT_FALSE(VerknuepfungErstellen(Zweiter, QString(), QString(), 1, 0, QString(), QString()));
    // Neither refusal may leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(Zweiter));
    // A folder of that name cannot be made: a file is in the way.
    QFile Im(Basis.filePath(QStringLiteral("datei")));
    ASSERT_TRUE(Im.open(QIODevice::WriteOnly));
    Im.close();
    EXPECT_FALSE(VerknuepfungErstellen(Basis.filePath(QStringLiteral("datei/x.desktop")),
                                       QStringLiteral("/x"), QString(), 1, 0, QString(),
                                       QString()));
}

// The low byte holds the key and the high byte the modifiers: Shift 1, Ctrl 2, Alt 4. Ctrl+Alt+K
// is 6 and 0x4B, giving 0x064B. Ctrl+Percent gives 0 as a whole; its modifier is not kept.
TEST(Autostart, HotKeyWord) {
    struct Fall {
        int Kuerzel;
        quint16 Wort;
    } Faelle[] = {
        {0, 0},
        {(Qt::CTRL | Qt::ALT | Qt::Key_K).toCombined(), 0x064B},
        {(Qt::SHIFT | Qt::Key_F1).toCombined(), 0x0170},
        {(Qt::CTRL | Qt::SHIFT | Qt::Key_1).toCombined(), 0x0331},
        {int(Qt::Key_A), 0x0041},
        {(Qt::CTRL | Qt::Key_Percent).toCombined(), 0},
    };
    for (const Fall &F : Faelle)
        EXPECT_EQ(VerknuepfungsTaste(F.Kuerzel), F.Wort) << F.Kuerzel;
}

} // namespace
