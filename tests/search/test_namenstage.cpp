// The name-day file: lookup by day and search by name.

#include "common/Bausteine.h"
#include "search/Namenstage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Namenstag : public ::testing::Test {
protected:
    // Takes bytes, not a QString, because encoding and line ends are part of what is tested. The
    // file name is the same on every call, so a second call within a test replaces the content
    // behind a path returned earlier.
    QString Datei(const QByteArray &AInhalt) {
        const QString Pfad = FOrdner.filePath(QStringLiteral("Namenstage.dat"));
        QFile F(Pfad);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(AInhalt);
        return Pfad;
    }
    QTemporaryDir FOrdner;
};

// Name lines and date lines alternate; a date line holds one or more day.month words. Anna/Anne
// and Joachim share 26.7, and the entry Falsch writes its date with leading zeros.
const QByteArray Beispiel = "Anna/Anne\r\n26.7 9.2\r\nJohann\r\n24.6  27.12\r\nAnnamaria\r\n9.6"
                            "\r\nNeujahr\r\n1.1\r\nFalsch\r\n01.01\r\nSchalttag\r\n29.2\r\n"
                            "Joachim\r\n26.7\r\n";

} // namespace

TEST_F(Namenstag, LookupByDay) {
    // Empty lines before the first name and after the last date are ignored; if they counted,
    // names and dates would be paired wrongly.
    const QString D = Datei("\r\n\r\n" + Beispiel + "\r\n\r\n\r\n");
    struct Fall {
        TDateTime Tag;
        const char16_t *Soll;
    } Faelle[] = {
        {T(2024, 7, 26), u"Anna/Anne, Joachim"}, // file order, year ignored
        {T(1999, 2, 9), u"Anna/Anne"},
        {T(2025, 12, 27), u"Johann"}, // two blanks between the words
        {T(2025, 1, 1), u"Neujahr"},  // 1.1, never 01.01
        {T(2024, 2, 29), u"Schalttag"},
        {T(2025, 3, 5), u"-"},
    };
    for (const Fall &F : Faelle)
        EXPECT_EQ(Namenstage(D, F.Tag), QString::fromUtf16(F.Soll))
            << DatumText(F.Tag).toStdString();
}

// One fault spoils the whole file: with the unpaired name at the end even 26.7, which has two
// names in Beispiel, gives the dash.
TEST_F(Namenstag, FaultyOrMissingFileGivesDash) {
    EXPECT_EQ(Namenstage(FOrdner.filePath(QStringLiteral("fehlt.dat")), T(2024, 7, 26)), u"-");
    // The last name lacks its date line.
    EXPECT_EQ(Namenstage(Datei(Beispiel + "Ohne"), T(2024, 7, 26)), u"-");
    EXPECT_EQ(Namenstage(Datei(" \r\n\t\r\n"), T(2024, 7, 26)), u"-");
    // An empty line in the middle shifts the pairs: "26.7" becomes a name line.
    EXPECT_EQ(Namenstage(Datei("Anna\r\n\r\n26.7\r\nX\r\n"), T(2024, 7, 26)), u"-");
    // A tab does not separate date words.
    EXPECT_EQ(Namenstage(Datei("Anna\r\n9.2\t26.7\r\n"), T(2024, 7, 26)), u"-");
}

TEST_F(Namenstag, EncodingsByByteOrderMark) {
    // With the byte order mark the file is read as UTF-8; without it, in the next check, the
    // single byte FC is the ü. The two also cover line ends of LF alone and CR alone.
    EXPECT_EQ(Namenstage(Datei("\xEF\xBB\xBFJ\xC3\xBCrgen\n23.4\n"), T(2024, 4, 23)), u"Jürgen");
    EXPECT_EQ(Namenstage(Datei("J\xFCrgen\r23.4\r"), T(2024, 4, 23)), u"Jürgen");
}

TEST_F(Namenstag, SearchByName) {
    const QString D = Datei(Beispiel);
    // Genau asks for a whole name between slashes: "anna" then finds Anna/Anne but not Annamaria,
    // while otherwise "ann" is found even inside Johann. Each date line lists all names of that
    // day. For "falsch" the date is shown as written, 01.01, but the names come from the lookup by
    // day, which knows only Neujahr. Hinweis marks a message in place of hits.
    struct Fall {
        const char16_t *Begriff;
        bool Genau;
        QStringList Soll;
        bool Hinweis;
    } Faelle[] = {
        {u"ann",
         false,
         {QStringLiteral("Namenstage:"), QStringLiteral("26.7.: Anna/Anne, Joachim"),
          QStringLiteral("9.2.: Anna/Anne"), QStringLiteral("24.6.: Johann"),
          QStringLiteral("27.12.: Johann"), QStringLiteral("9.6.: Annamaria")},
         false},
        {u"anna",
         true,
         {QStringLiteral("Namenstage:"), QStringLiteral("26.7.: Anna/Anne, Joachim"),
          QStringLiteral("9.2.: Anna/Anne")},
         false},
        {u"anna",
         false,
         {QStringLiteral("Namenstage:"), QStringLiteral("26.7.: Anna/Anne, Joachim"),
          QStringLiteral("9.2.: Anna/Anne"), QStringLiteral("9.6.: Annamaria")},
         false},
        // Two matching names with the same day: the day once.
        {u"jo",
         false,
         {QStringLiteral("Namenstage:"), QStringLiteral("24.6.: Johann"),
          QStringLiteral("27.12.: Johann"), QStringLiteral("26.7.: Anna/Anne, Joachim")},
         false},
        {u"schalttag",
         true,
         {QStringLiteral("Namenstage:"), QStringLiteral("29.2.: Schalttag")},
         false},
        {u"falsch",
         true,
         {QStringLiteral("Namenstage:"), QStringLiteral("01.01.: Neujahr")},
         false},
        {u"xaver",
         false,
         {QStringLiteral("Namenstage:"),
          QStringLiteral("Der Name \"xaver\" wurde nicht gefunden!")},
         true},
    };
    for (const Fall &F : Faelle) {
        const TNamenSuche S = NamenSuchen(D, QString::fromUtf16(F.Begriff), F.Genau);
        EXPECT_EQ(S.Zeilen, F.Soll) << QString::fromUtf16(F.Begriff).toStdString();
        EXPECT_EQ(S.HinweisS, F.Hinweis);
    }
    // Overwrites the file behind D, so it has to come after the loop. A faulty file gives the
    // error line alone, without the heading.
    const TNamenSuche Fehler = NamenSuchen(Datei(Beispiel + "Ohne"), QStringLiteral("anna"), false);
    EXPECT_EQ(Fehler.Zeilen, QStringList{QStringLiteral("Fehler in der Namenstags-Datei!")});
    EXPECT_TRUE(Fehler.HinweisS);
}
