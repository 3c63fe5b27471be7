// The backup copy of a calendar file and the refusal to import a file into itself.

#include "data/DateiRegeln.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// WriteOnly truncates, so an existing file loses its old content. A short write counts as failure,
// and leaving the function closes F, which flushes the bytes before a later read.
bool Schreibe(const QString &APfad, const QByteArray &AInhalt) {
    QFile F(APfad);
    return F.open(QIODevice::WriteOnly) && F.write(AInhalt) == AInhalt.size();
}

// A file that cannot be opened yields a marker instead of an empty array, so it cannot pass for an
// empty file in a comparison.
QByteArray Lies(const QString &APfad) {
    QFile F(APfad);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<fehlt>");
}

} // namespace

TEST(DateiRegeln, BackupNames) {
    struct TFall {
        QString Kalender;
        QString Sicherung;
    };
    // Only the last suffix is exchanged, so ".2024" stays, and the dot in the folder "k.d" does
    // not count as one. A name that is already a backup, in either case, gives an empty result.
    const TFall Faelle[] = {
        {QStringLiteral("/k/Mein Kalender.kvk"), QStringLiteral("/k/Mein Kalender.KVO")},
        {QStringLiteral("/k/Termine.2024.KVK"), QStringLiteral("/k/Termine.2024.KVO")},
        {QStringLiteral("/k.d/ohne"), QStringLiteral("/k.d/ohne.KVO")},
        {QStringLiteral("/k/Sicherung.kvo"), QString()},
        {QStringLiteral("/k/Sicherung.KVO"), QString()},
    };
    for (const TFall &F : Faelle)
        EXPECT_EQ(SicherungsName(F.Kalender), F.Sicherung) << F.Kalender.toStdString();
}

TEST(DateiRegeln, BackupReplacesAReadOnlyCopyAndKeepsTheOldOneOnFailure) {
    QTemporaryDir Ordner;
    const QString Kalender = Ordner.filePath(QStringLiteral("K.kvk"));
    const QString Sicherung = Ordner.filePath(QStringLiteral("K.KVO"));
    // Larger than one block of the copy.
    QByteArray Inhalt(3 * 1024 * 1024 + 17, 'x');
    // A first byte unlike the rest exposes a copy that repeats or misplaces its first block, which
    // a uniform filling would hide.
    Inhalt[0] = 'K';
    ASSERT_TRUE(Schreibe(Kalender, Inhalt));
    QFile::setPermissions(Kalender, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(Schreibe(Sicherung, "alt"));
    QFile::setPermissions(Sicherung, QFile::ReadOwner);

    // Starts filled so that the check for an empty text proves that a successful call clears it.
    QString Fehler = QStringLiteral("vorher");
    EXPECT_TRUE(SicherungAnlegen(Kalender, &Fehler));
    EXPECT_TRUE(Fehler.isEmpty());
    EXPECT_EQ(Lies(Sicherung), Inhalt);
    // The mask covers the read, write and execute bits of owner, user, group and others. The old
    // copy was read-only, so equality shows that the calendar's rights were taken over.
    EXPECT_EQ(QFile::permissions(Sicherung) & 0x7777, QFile::permissions(Kalender) & 0x7777);
    EXPECT_EQ(Lies(Kalender), Inhalt);

    // Nothing to do: no such file, or the calendar is a backup itself.
    EXPECT_TRUE(SicherungAnlegen(Ordner.filePath(QStringLiteral("fehlt.kvk"))));
    EXPECT_FALSE(QFile::exists(Ordner.filePath(QStringLiteral("fehlt.KVO"))));
    EXPECT_TRUE(SicherungAnlegen(Sicherung));
    EXPECT_EQ(Lies(Sicherung), Inhalt);

    // The backup name taken by a folder: a failure with a reason, nothing else touched.
    const QString Anderer = Ordner.filePath(QStringLiteral("B.kvk"));
    ASSERT_TRUE(Schreibe(Anderer, "neu"));
    // The inner folder x keeps B.KVO from being empty, so even a plain folder removal could not
    // clear the way.
    ASSERT_TRUE(QDir().mkpath(Ordner.filePath(QStringLiteral("B.KVO/x"))));
    // Fehler is still empty from the first call, as the two calls between did not receive it; a
    // text found now comes from this failure.
    EXPECT_FALSE(SicherungAnlegen(Anderer, &Fehler));
    EXPECT_FALSE(Fehler.isEmpty());
    EXPECT_EQ(Lies(Anderer), QByteArray("neu"));
    EXPECT_TRUE(QFileInfo(Ordner.filePath(QStringLiteral("B.KVO/x"))).isDir());
}

TEST(DateiRegeln, ImportIntoItself) {
    QTemporaryDir Ordner;
    const QString Kalender = Ordner.filePath(QStringLiteral("K.kvk"));
    const QString Anderer = Ordner.filePath(QStringLiteral("A.kvi"));
    ASSERT_TRUE(Schreibe(Kalender, "k"));
    ASSERT_TRUE(Schreibe(Anderer, "a"));
    const QString Verweis = Ordner.filePath(QStringLiteral("Verweis.kvi"));
    ASSERT_TRUE(QFile::link(Kalender, Verweis));

    EXPECT_TRUE(SelbstImport(Kalender, Kalender));
    // The folder part is upper-cased too, so on a case-sensitive file system this path names no
    // file and the match has to come from comparing without regard to case.
    EXPECT_TRUE(SelbstImport(Kalender, Kalender.toUpper()));
    EXPECT_TRUE(SelbstImport(Kalender, Ordner.path() + QStringLiteral("/./K.kvk")));
    // The link shares no file name with the calendar, so it is recognised only by following it to
    // its target.
    EXPECT_TRUE(SelbstImport(Kalender, Verweis));
    EXPECT_FALSE(SelbstImport(Kalender, Anderer));
    EXPECT_FALSE(SelbstImport(QString(), Anderer));
    EXPECT_EQ(
        SelbstImportText(QStringLiteral("/k/K.kvk")),
        QStringLiteral("Die Datei \"/k/K.kvk\" kann nicht in sich selbst importiert werden!"));
}
