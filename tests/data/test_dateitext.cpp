// Texts made fit for the calendar file, and the file carrying them.

#include "common/Bausteine.h"
#include "common/SkriptMeldungen.h"
#include "common/Zeichentabelle.h"
#include "data/DateiText.h"
#include "data/KalenderDatei.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Gemacht(QString AText, bool ALangtextS, bool *AErsetztS = nullptr) {
    const bool E = TextFuerDatei(AText, ALangtextS);
    if (AErsetztS)
        *AErsetztS = E;
    return AText;
}

TEST(DateiText, TheTableInShortAndLongTexts) {
    for (const TZeichenFall &F : Zeichenfaelle()) {
        SCOPED_TRACE(F.Gespeichert.toStdString());
        for (const bool Lang : {false, true}) {
            bool ErsetztS = false;
            const QString G = Gemacht(F.Ein, Lang, &ErsetztS);
            EXPECT_EQ(G, F.Gespeichert);
            EXPECT_EQ(ErsetztS, F.ErsetztS());
            // A text it made stays as it is.
            EXPECT_EQ(Gemacht(G, Lang, &ErsetztS), G);
            EXPECT_FALSE(ErsetztS);
        }
    }
}

TEST(DateiText, LineBreaksTabsAndMarks) {
    const struct {
        QString Ein;
        bool Lang;
        QString Aus;
    } Faelle[] = {
        {QStringLiteral("a\r\nb\nc\rd\te"), true, QStringLiteral("a\r\nb\nc\rd\te")},
        {QStringLiteral("a\r\nb\nc\rd\te"), false, QStringLiteral("a b c d e")},
        {QStringLiteral("x\u2028y"), true, QStringLiteral("x\r\ny")},
        {QStringLiteral("x\u2028y"), false, QStringLiteral("x y")},
        // Base letter and mark are one letter where the file has it, else the base letter.
        {QStringLiteral("e\u0301 z\u0301"), false, QStringLiteral("é z")},
        // Look-alikes and decompositions.
        {QStringLiteral("ł Đ ẞ ‐ − ﬁ Ａ ½ ⅓"), false, QStringLiteral("l D SS - - fi A ½ 1/3")},
        // A joined emoji with skin tone and variation selector is one stand-in per picture.
        {QStringLiteral("👍🏽 ❤️ 👨‍👩‍👧"), false, QStringLiteral("? ? ???")},
        // Half of a surrogate pair, C1 controls, DEL.
        {QString(QChar(0xD83D)) + QStringLiteral("a\u0080\u009F\u007Fb"), false,
         QStringLiteral("?ab")},
        // Greek and Cyrillic have no stand-in.
        {QStringLiteral("Ωμέγα Щ"), false, QStringLiteral("????? ?")},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Aus.toStdString());
        EXPECT_EQ(Gemacht(F.Ein, F.Lang), F.Aus);
    }
}

TEST(DateiText, TheNoticeNamesTheEntries) {
    EXPECT_TRUE(ErsetztHinweis({}).isEmpty());
    EXPECT_EQ(ErsetztHinweis({QStringLiteral("Party ?")}),
              QStringLiteral("Im folgenden Eintrag wurden Zeichen, die der Kalender nicht "
                             "speichern kann, ersetzt (durch einen ähnlichen Buchstaben oder "
                             "\"?\") oder entfernt:\r\n\"Party ?\""));
    QStringList Viele;
    for (int I = 1; I <= 12; ++I)
        Viele.append(QStringLiteral("T%1").arg(I));
    const QString H = ErsetztHinweis(Viele);
    EXPECT_TRUE(H.startsWith(QStringLiteral("In den folgenden 12 Einträgen wurden Zeichen")));
    EXPECT_TRUE(H.endsWith(QStringLiteral("\r\n\"T9\"\r\n\"T10\"\r\nund 2 weitere")));
    EXPECT_FALSE(H.contains(QStringLiteral("\"T11\"")));
}

// A text and a series of one record, as the file holds them.
QByteArray RohText(const QByteArray &S) {
    return QByteArray(1, char(S.size() >> 8)) + char(S.size() & 0xFF) + S;
}
QByteArray RohSerie(const QByteArray &AKurz, const QByteArray &ALang, char AId) {
    return QByteArray("\x00"
                      "0",
                      2) +
           QByteArray(4, 0) + QByteArray::fromHex("c700011e") + QByteArray(1, AId) +
           QByteArray(3, 0) + RohText(AKurz) + RohText(ALang) + RohText("") + "00" +
           QByteArray::fromHex("01000000") + QByteArray::fromHex("ec0000b0ec0000b0ec0000b0") +
           RohText("07:00") + "010";
}

class DateiTextDatei : public ::testing::Test {
protected:
    QString Pfad(const QString &AName) const { return FOrdner.filePath(AName); }
    QTemporaryDir FOrdner;
    TSkriptMeldungen FMeldungen;
};

// The characters of Windows-1252 are written as its bytes and read back as themselves.
TEST_F(DateiTextDatei, TypographicCharactersAreTheirWindows1252Bytes) {
    TDaten D;
    TDatenClass S = Serie(QStringLiteral("€–—„“”‚‘’…•™ŠšŽžŒœŸ"), {Tag(45292)}, 1);
    S.Langtext = QStringLiteral("ä\r\nß\t€");
    D.Add(S);
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("a.kvk"))));
    QFile F(Pfad(QStringLiteral("a.kvk")));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray B = F.readAll();
    EXPECT_TRUE(B.contains(QByteArray::fromHex("0013"
                                               "8096978493948291928595998a9a8e9e8c9c9f")))
        << B.toHex().constData();
    EXPECT_TRUE(B.contains(QByteArray::fromHex("0006"
                                               "e40d0adf0980")));
    TDaten Zurueck;
    ASSERT_TRUE(Zurueck.LoadFromFile(F.fileName(), true, 0));
    ASSERT_EQ(Zurueck.Count(), 1);
    EXPECT_TRUE(Zurueck[0]->Ident(&S, false));
    EXPECT_TRUE(FMeldungen.Boxen.isEmpty());
}

// Every row of the table as stored survives a write and a read unchanged.
TEST_F(DateiTextDatei, StoredTextsReadBackUnchanged) {
    TDaten D;
    int Id = 0;
    for (const TZeichenFall &F : Zeichenfaelle()) {
        TDatenClass S = Serie(F.Gespeichert, {Tag(45292 + Id)}, Id);
        S.Langtext = F.Gespeichert + QStringLiteral("\r\n") + F.Gespeichert;
        D.Add(S);
        ++Id;
    }
    ASSERT_TRUE(D.SaveToFile(Pfad(QStringLiteral("b.kvk"))));
    TDaten Zurueck;
    ASSERT_TRUE(Zurueck.LoadFromFile(Pfad(QStringLiteral("b.kvk")), true, 0));
    EXPECT_TRUE(Zurueck.Ident(&D, false));
    EXPECT_TRUE(FMeldungen.Boxen.isEmpty());
}

// A file of another program with control characters and the undefined bytes: they are
// taken out on reading, and the user is told once which entries changed.
TEST_F(DateiTextDatei, ControlCharactersInAFileAreRemovedAndTold) {
    const QByteArray Datei = RohText("KV_3") +
                             RohSerie("5\x80 \x13 Caf\xe9",
                                      QByteArray("a\r\nb\x00"
                                                 "c",
                                                 6),
                                      1) +
                             RohSerie("Gut \x96 \x84ja\x93", "Zeile\r\nzwei\ttab", 2) +
                             RohSerie("x\x81y\x8d\x8f\x90\x9d", "", 3);
    QFile F(Pfad(QStringLiteral("c.kvk")));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Datei);
    F.close();
    TDaten D;
    ASSERT_TRUE(D.LoadFromFile(F.fileName(), true, 0));
    ASSERT_EQ(D.Count(), 3);
    EXPECT_EQ(D[0]->Kurztext, QStringLiteral("5€  Café"));
    EXPECT_EQ(D[0]->Langtext, QStringLiteral("a\r\nbc"));
    EXPECT_EQ(D[1]->Kurztext, QStringLiteral("Gut – „ja“"));
    EXPECT_EQ(D[1]->Langtext, QStringLiteral("Zeile\r\nzwei\ttab"));
    EXPECT_EQ(D[2]->Kurztext, QStringLiteral("xy"));
    ASSERT_EQ(FMeldungen.Boxen.size(), 1);
    EXPECT_EQ(FMeldungen.Boxen[0].Art, QStringLiteral("Information"));
    EXPECT_EQ(FMeldungen.Boxen[0].Text,
              ErsetztHinweis({QStringLiteral("5€  Café"), QStringLiteral("xy")}));
}

} // namespace
