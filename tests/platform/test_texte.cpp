/*
 * Checks the text side of the platform layer: character classes, German date names and formats,
 * Windows-1252, rich text, and text files in several encodings. Expected values are written out
 * literally, in tables of cases that a loop runs through and prints on failure. The rich text
 * tests feed the writer's output back to the reader and also give the reader foreign and broken
 * input. The file tests build on those conversions: they write bytes into a temporary folder, let
 * the encoding be detected from them and compare the decoded text. The date names are state shared
 * by the whole process, so tests that use them fill them first.
 */
#include "platform/Datumsnamen.h"
#include "platform/Rtf.h"
#include "platform/TextDatei.h"
#include "platform/Windows1252.h"
#include "platform/Zeichen.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Unlike QString::fromUtf16, keeps a leading U+FEFF.
QString Q(const char16_t *AText) {
    // Counts up to the terminating zero, so the text cannot contain U+0000. A character outside
    // the basic plane counts as two units.
    return QString(reinterpret_cast<const QChar *>(AText),
                   qsizetype(std::char_traits<char16_t>::length(AText)));
}

// With Druckbar false, letters and digits pass, ä and ß included, while hyphen and space do not.
// With it true, space, hyphen and ~ pass. The pair ~ (0x7E) and 0x7F marks the upper edge, and €
// lies beyond it.
TEST(Zeichen, LettersDigitsAndPrintables) {
    struct Fall {
        char16_t Zeichen;
        bool Druckbar, Erwartet;
    } Faelle[] = {
        {u'ä', false, true},  {u'7', false, true}, {u'-', false, false}, {u' ', false, false},
        {u'-', true, true},   {u' ', true, true},  {u'~', true, true},   {u'ß', false, true},
        {u'\t', true, false}, {0x7F, true, false}, {u'€', true, false},  {u'Z', false, true},
    };
    for (const Fall &F : Faelle)
        EXPECT_EQ(IstZeichen(QChar(F.Zeichen), F.Druckbar), F.Erwartet)
            << int(F.Zeichen) << " " << F.Druckbar;
}

TEST(Zeichen, AmpersandsAndTitleEnds) {
    EXPECT_EQ(OhneUndZeichen(QStringLiteral("&Datei")), QStringLiteral("Datei"));
    // Both characters of a double ampersand go, unlike in menu texts, where the pair stands for
    // one visible "&".
    EXPECT_EQ(OhneUndZeichen(QStringLiteral("A&&B&")), QStringLiteral("AB"));
    EXPECT_EQ(OhneUndZeichen(QString()), QString());

    const QString Ende = QStringLiteral("Kalvora V1.02");
    EXPECT_TRUE(TitelEndetMit(QStringLiteral("Kalender.KVK - Kalvora V1.02"), Ende));
    EXPECT_TRUE(TitelEndetMit(Ende, Ende));
    // This title does end as required but carries the same text earlier as well, and that is
    // enough to refuse it.
    EXPECT_FALSE(TitelEndetMit(QStringLiteral("Kalvora V1.02 - Kalvora V1.02"), Ende));
    EXPECT_FALSE(TitelEndetMit(QStringLiteral("Kalvora V1.02 - KeinName"), Ende));
    // A title shorter than the ending must give false, and an empty ending matches nothing, not
    // even an empty title.
    EXPECT_FALSE(TitelEndetMit(QStringLiteral("V1.02"), Ende));
    EXPECT_FALSE(TitelEndetMit(QString(), QString()));
}

TEST(Datumsnamen, AdjustmentOfSystemNames) {
    TDatumsnamen Namen;
    // Weekday names lose a trailing dot, so "." alone becomes an empty string. Month names keep
    // theirs: "Mrz." comes back unchanged.
    Namen.KurzeWochentage = {QStringLiteral("Mo."), QStringLiteral("Di"), QStringLiteral(".")};
    Namen.KurzeMonate = {QStringLiteral("Jan"), QStringLiteral("MRZ"), QStringLiteral("Mrz."),
                         QStringLiteral("Feb")};
    // The lower-case "januar" stands first and takes the change, so case is ignored in the search,
    // but the replacement is always written "Jänner".
    Namen.LangeMonate = {QStringLiteral("Februar"), QStringLiteral("januar"),
                         QStringLiteral("Januar")};
    DatumsnamenAnpassen(Namen);
    EXPECT_EQ(Namen.KurzeWochentage,
              QStringList({QStringLiteral("Mo"), QStringLiteral("Di"), QString()}));
    EXPECT_EQ(Namen.KurzeMonate,
              QStringList({Q(u"Jän"), Q(u"Mär"), QStringLiteral("Mrz."), QStringLiteral("Feb")}));
    // Only the first "Januar" is changed.
    EXPECT_EQ(Namen.LangeMonate,
              QStringList({QStringLiteral("Februar"), Q(u"Jänner"), QStringLiteral("Januar")}));
}

TEST(Datumsnamen, GermanWhateverTheLocale) {
    // A default-constructed QLocale is a copy of the current default, which makes it possible to
    // put that back later.
    const QLocale Vorher;
    // The default locale belongs to the whole process. American English would give names such as
    // "Tuesday" if the call below relied on it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DatumsnamenAnpassen();
    // Put back ahead of the checks, so that later tests do not inherit the American locale.
    QLocale::setDefault(Vorher);
    const TDatumsnamen &N = Datumsnamen();
    EXPECT_EQ(N.KurzeWochentage,
              QStringList({QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                           QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                           QStringLiteral("So")}));
    // The lists start with Monday and January at index 0, so index 1 is Tuesday and index 2 is
    // March.
    EXPECT_EQ(N.LangeWochentage.at(1), QStringLiteral("Dienstag"));
    EXPECT_EQ(N.LangeMonate.at(0), Q(u"Jänner"));
    EXPECT_EQ(N.LangeMonate.at(2), Q(u"März"));
    EXPECT_EQ(N.LangeMonate.at(11), QStringLiteral("Dezember"));
    EXPECT_EQ(N.KurzeMonate.at(0), Q(u"Jän"));
    EXPECT_EQ(N.KurzeMonate.at(2), Q(u"Mär"));
    EXPECT_EQ(N.KurzeMonate.size(), 12);
}

TEST(Datumsnamen, Formats) {
    // Fills the shared names, so the test does not depend on another one having run before it.
    DatumsnamenAnpassen();
    // Day, month, hour and minute are all single digits, which makes d and dd or h and hh give
    // different text. Month 3 and minute 5 differ, so a mix-up of the two shows.
    const QDate D(2024, 3, 5);
    const QTime Z(9, 5, 7);
    // The code mm means minutes when it follows an hour and the month otherwise: "hh:mm mm" gives
    // "09:05 03", the second mm no longer following an hour. nn gives the minutes in "hh:nn:ss".
    // Text in double or single quotes is copied without the quotes, and a quote left open runs to
    // the end of the format.
    struct Fall {
        const char16_t *Format, *Erwartet;
    } Faelle[] = {
        {u"dddd, d. mmmm yyyy, h:mm \"Uhr\"", u"Dienstag, 5. März 2024, 9:05 Uhr"},
        {u"\"Heute ist\" dddd, \"der\" d. mmmm yyyy", u"Heute ist Dienstag, der 5. März 2024"},
        {u"dd.mm.yyyy", u"05.03.2024"},
        {u"hh:nn:ss", u"09:05:07"},
        {u"hh:mm mm", u"09:05 03"},
        {u"ddd d. mmm yy", u"Di 5. Mär 24"},
        {u"d. mmmm", u"5. März"},
        {u" (dddd)", u" (Dienstag)"},
        {u"'h' h", u"h 9"},
        {u"\"offen", u"offen"},
    };
    for (const Fall &F : Faelle)
        EXPECT_EQ(DatumFormatieren(Q(F.Format), D, Z), Q(F.Erwartet)) << Q(F.Format).toStdString();
    // The time can be left out when the format has no use for it.
    EXPECT_EQ(DatumFormatieren(QStringLiteral("d. mmmm yyyy"), QDate(2025, 1, 1)),
              Q(u"1. Jänner 2025"));
}

TEST(Windows1252, EveryByteRoundTrips) {
    QByteArray Alle;
    // The counter is an int because a char could not hold 256 and the loop would never end.
    for (int B = 0; B < 256; ++B)
        Alle.append(static_cast<char>(B));
    const QString Text = Windows1252Dekodieren(Alle);
    // Stops the test on a wrong length, since the at() calls below need valid positions.
    ASSERT_EQ(Text.size(), 256);
    EXPECT_EQ(Text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(Text.at(0xE4), Q(u"ä").at(0));
    // The code page assigns no character to 0x81. It is passed through as U+0081, since otherwise
    // the way back could not restore the byte.
    EXPECT_EQ(Text.at(0x81), QChar(0x81));
    EXPECT_EQ(Windows1252Kodieren(Text), Alle);
    // Characters the code page lacks become one "?" each, also outside the basic plane.
    EXPECT_EQ(Windows1252Kodieren(Q(u"aŁ😀b")), QByteArray("a??b"));
}

TEST(Rtf, RoundTripOfGermanText) {
    // Braces and backslashes are syntax in rich text and have to be escaped; letters such as Ł are
    // missing from the code page and need the Unicode form. The writer closes the last line with
    // \par too and the reader drops that final one, so a text that itself ends in CR LF must keep
    // its own line end.
    const QString Texte[] = {
        Q(u"Grüße aus Österreich: Maß, Öl, Übel, äöü ÄÖÜ ß € 100\r\nZweite Zeile\r\n\r\nEnde"),
        Q(u"Klammern {} und \\ Backslash\tTab"),
        Q(u"Ohne Code-Seite: Łódź, Ελλάδα, 😀, “Anführung” – Strich"),
        Q(u"Endet mit Umbruch\r\n"),
        QString(),
        Q(u"\r\n"),
    };
    for (const QString &Text : Texte)
        EXPECT_EQ(RtfLesen(RtfSchreiben(Text)), Text) << Text.toStdString();
    // Other line ends are written as paragraphs and come back as CR LF.
    EXPECT_EQ(RtfLesen(RtfSchreiben(QStringLiteral("a\nb\rc"))), QStringLiteral("a\r\nb\r\nc"));
}

TEST(Rtf, WriterUsesFontAndCodePage) {
    TRtfSchrift Schrift;
    // A semicolon ends an entry of the font table, so it is removed from the name: "Arial;Black"
    // becomes "ArialBlack".
    Schrift.Name = QStringLiteral("Arial;Black");
    // Rich text counts sizes in half points: 10.5 becomes \fs21, and the default \fs24 below
    // stands for 12 points.
    Schrift.Groesse = 10.5;
    Schrift.FettS = true;
    const QByteArray Rtf = RtfSchreiben(Q(u"Öl €"), Schrift);
    EXPECT_TRUE(Rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << Rtf.constData();
    EXPECT_TRUE(Rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 ArialBlack;}}")) << Rtf.constData();
    EXPECT_TRUE(Rtf.contains("\\fs21\\b ")) << Rtf.constData();
    // Characters above ASCII are written as their Windows-1252 byte in hex: Ö is d6, € is 80.
    EXPECT_TRUE(Rtf.contains("\\'d6l \\'80\\par")) << Rtf.constData();
    EXPECT_TRUE(Rtf.trimmed().endsWith('}'));
    EXPECT_TRUE(RtfSchreiben(QString()).contains("Courier New;}}"));
    EXPECT_TRUE(RtfSchreiben(QString()).contains("\\fs24 "));
}

TEST(Rtf, WriterKeepsColourAndStyleOfTheFont) {
    TRtfSchrift Schrift;
    // Read as red, green, blue from the high byte down: 0x1E is 30, 0x90 is 144, 0xFF is 255.
    Schrift.Farbe = 0x1E90FF;
    Schrift.KursivS = true;
    Schrift.UnterstrichenS = true;
    Schrift.DurchgestrichenS = true;
    const QByteArray Rtf = RtfSchreiben(Q(u"Grün"), Schrift);
    // The lone semicolon at the start leaves entry 0 to the reader's automatic colour, so the
    // font's own colour is entry 1 and is chosen with \cf1.
    EXPECT_TRUE(Rtf.contains("}}\r\n{\\colortbl ;\\red30\\green144\\blue255;}")) << Rtf.constData();
    EXPECT_TRUE(Rtf.contains("\\pard\\f0\\cf1\\fs24\\i\\ul\\strike ")) << Rtf.constData();
    EXPECT_EQ(RtfLesen(Rtf), Q(u"Grün"));
    // Without a colour the reader's own is kept: no colour table.
    EXPECT_FALSE(RtfSchreiben(Q(u"x")).contains("colortbl"));
    EXPECT_FALSE(RtfSchreiben(Q(u"x")).contains("\\cf"));
}

// Font, colour and style tables, document information, field instructions and unknown groups
// marked \* must add nothing to the text, while the result of a field stays. Raw line breaks in
// the source do not count, only \par and \line do. Whatever follows the brace that closes the
// document is ignored.
TEST(Rtf, ReadsWhatWordProcessorsWrite) {
    // As a word processor saves it: tables, generator, Unicode with fallbacks, fields,
    // hex characters, line breaks, nested groups, a picture with binary data.
    const QByteArray Rtf =
        "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 "
        "Times New Roman;}{\\f1\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "{\\stylesheet{\\s0 Normal;}}{\\*\\generator Writer;}{\\info{\\title Titel}"
        "{\\author Jemand}}\\pard\\plain \\f1\\fs24 Gr\\'fc\\'dfe\\par\r\n"
        "\\pard{\\b fett} und {\\i kursiv}\\line zweite\\tab Zeile\\par "
        "\\uc2\\u8364\\'80\\'80 Euro \\uc1\\u-10179?\\u-8704?{\\u321 ?}\\par "
        "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Verweis}}\\par "
        "{\\pict\\bin4 \x01}{}}Bild\\par\r\n"
        "{\\*\\unbekannt geheim}\\emdash\\~\\{\\}\\\\\\par}"
        "Nachspann nach dem Dokument";
    EXPECT_EQ(RtfLesen(Rtf), Q(u"Grüße\r\nfett und kursiv\r\nzweite\tZeile\r\n"
                               u"€ Euro 😀Ł\r\nVerweis\r\nBild\r\n—\u00A0{}\\"));
}

TEST(Rtf, DamagedInputGivesWhatCanBeRead) {
    const QByteArray Faelle[] = {
        "{\\rtf1 offen",
        "{\\rtf1 x}}}}",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u99999999999999 a}",
        "{\\rtf1 \\uc999999 \\u65 xy}",
        "{\\rtf1 \\bin999999999",
        "{\\rtf1 \\",
        "{\\rtf1 {{{{{{{{",
        "{\\rtf1 \\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1 z}",
    };
    // Belongs to the inputs by position. The loop takes its bound from the inputs alone, so both
    // arrays have to keep the same length.
    const QString Erwartet[] = {
        QStringLiteral("offen"),
        QStringLiteral("x"),
        QString(),
        QStringLiteral("4"),
        QString(),
        QString(),
        QStringLiteral("A"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("z"),
    };
    for (size_t I = 0; I < std::size(Faelle); ++I)
        EXPECT_EQ(RtfLesen(Faelle[I]), Erwartet[I]) << Faelle[I].constData();
    // Not rich text after all: plain Windows-1252.
    EXPECT_EQ(RtfLesen("{\\rich \xe4"), Q(u"{\\rich ä"));
}

// The framework builds a new object for each test, so every test starts with an empty folder of
// its own.
class TextDatei : public ::testing::Test {
protected:
    QString Pfad(const char *AName) const { return FOrdner.filePath(QLatin1String(AName)); }
    // The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
    // array.
    static QByteArray Inhalt(const QString &APfad) {
        QFile F(APfad);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<fehlt>");
    }
    // ASSERT_TRUE needs a function returning void and leaves only this helper; the calling test
    // goes on. The file is flushed and closed when F goes out of scope, before the caller reads
    // it.
    static void Schreibe(const QString &APfad, const QByteArray &AInhalt) {
        QFile F(APfad);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AInhalt);
    }
    QTemporaryDir FOrdner;
};

TEST_F(TextDatei, EncodingByFirstBytes) {
    // Contents with zero bytes need an explicit length, as the array would otherwise end at the
    // first zero. The literal before "abc" is split because a, b and c would extend the hex
    // escape. Three bytes are enough for rich text, but case counts: "{\r" is, "{\R" is not. An
    // incomplete UTF-8 mark or an empty file counts as Windows-1252.
    struct Fall {
        QByteArray Inhalt;
        int Kodierung;
    } Faelle[] = {
        {QByteArray(), kdAnsi},
        {QByteArray("\xEF\xBB\xBF"), kdUtf8},
        {QByteArray("\xEF\xBB\xBF"
                    "abc"),
         kdUtf8},
        {QByteArray("\xFF\xFE\0\0x\0\0\0", 8), kdUnicode},
        {QByteArray("\0\0\xFE\xFF\0\0\0x", 8), kdUnicode},
        {QByteArray("\xFF\xFE"), kdUnicode},
        {QByteArray("\xFE\xFF\0x", 4), kdUnicode},
        {QByteArray("{\\r"), kdRtf},
        {QByteArray("{\\rtf1 x}"), kdRtf},
        {QByteArray("{\\R"), kdAnsi},
        {QByteArray("\xEF\xBB"), kdAnsi},
        {QByteArray("Hallo"), kdAnsi},
        {QByteArray("\0\0", 2), kdAnsi},
    };
    int I = 0;
    for (const Fall &F : Faelle) {
        const QString P = Pfad("k") + QString::number(I++);
        Schreibe(P, F.Inhalt);
        EXPECT_EQ(DateiKodierung(P), F.Kodierung) << F.Inhalt.toHex().constData();
    }
    EXPECT_EQ(DateiKodierung(Pfad("fehlt")), kdUnlesbar);
    // A folder exists but cannot be read as a file, so it is treated like a missing one.
    EXPECT_EQ(DateiKodierung(FOrdner.path()), kdUnlesbar);
    // Starts with old values to show that a failed read replaces both: the text is emptied and the
    // encoding set to kdUnlesbar.
    QString Text = QStringLiteral("alt");
    int Kodierung = -1;
    QString Fehler;
    EXPECT_FALSE(TextDateiLesen(Pfad("fehlt"), Kodierung, Text, &Fehler));
    EXPECT_EQ(Kodierung, kdUnlesbar);
    EXPECT_TRUE(Text.isEmpty());
    EXPECT_TRUE(Fehler.contains(QStringLiteral("fehlt"))) << Fehler.toStdString();
}

TEST_F(TextDatei, EachEncodingWrittenAndReadBack) {
    const QString Text = Q(u"Grüße, Maß & Öl für 5 €\r\nzweite Zeile\tmit Tab\r\n\r\nEnde");
    const QString Erwartet = Text + QStringLiteral("\r\n"); // every line ends with CR LF
    struct Fall {
        // The encoding asked for and the one detected afterwards. They differ in two rows:
        // kdUnlesbar is written as Windows-1252, and the unknown number 7 as UTF-16 with a mark.
        int Schreiben, Gelesen;
        QByteArray Anfang;
        const char16_t *Erwartet; // null: the text itself (with the final CR LF)
    } Faelle[] = {
        {kdAnsi, kdAnsi,
         QByteArray("Gr\xFC\xDF"
                    "e, Ma\xDF"),
         nullptr},
        {kdUnlesbar, kdAnsi,
         QByteArray("Gr\xFC\xDF"
                    "e"),
         nullptr},
        {kdUnicode, kdUnicode, QByteArray("\xFF\xFEG\0r\0\xFC\0", 8), nullptr},
        {kdUtf8, kdUtf8,
         QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                    "e"),
         nullptr},
        {7, kdUnicode, QByteArray("\xFF\xFE", 2), nullptr},
        {kdRtf, kdRtf, QByteArray("{\\rtf1"), u""},
    };
    for (const Fall &F : Faelle) {
        // The number asked for becomes part of the name. The checks after the loop rely on this
        // when they open the Windows-1252 file as "t1".
        const QString P = Pfad("t") + QString::number(F.Schreiben);
        ASSERT_TRUE(TextDateiSchreiben(P, Text, F.Schreiben));
        EXPECT_TRUE(Inhalt(P).startsWith(F.Anfang)) << F.Schreiben;
        EXPECT_EQ(DateiKodierung(P), F.Gelesen) << F.Schreiben;
        QString Gelesen;
        int Kodierung = -1;
        ASSERT_TRUE(TextDateiLesen(P, Kodierung, Gelesen));
        EXPECT_EQ(Kodierung, F.Gelesen);
        // Rich text gives its plain text without a final line end.
        EXPECT_EQ(Gelesen, F.Erwartet ? Text : Erwartet) << F.Schreiben;
    }
    // The Windows-1252 file holds CR LF line ends and nothing beyond the text.
    EXPECT_EQ(Inhalt(Pfad("t1")), Windows1252Kodieren(Erwartet));
    // A replacement that overwrites a longer file leaves nothing of it behind.
    ASSERT_TRUE(TextDateiSchreiben(Pfad("t1"), QStringLiteral("kurz"), kdAnsi));
    // The four letters and CR LF make six bytes, although the old file was much longer.
    EXPECT_EQ(Inhalt(Pfad("t1")), QByteArray("kurz\r\n"));
}

TEST_F(TextDatei, RichTextInTheGivenFont) {
    TRtfSchrift Schrift;
    Schrift.Name = QStringLiteral("Arial");
    Schrift.Groesse = 14;
    ASSERT_TRUE(TextDateiSchreiben(Pfad("s.rtf"), Q(u"Jänner"), kdRtf, &Schrift));
    const QByteArray Rtf = Inhalt(Pfad("s.rtf"));
    EXPECT_TRUE(Rtf.contains("\\fcharset0 Arial;")) << Rtf.constData();
    // 14 points become \fs28, and ä is the byte e4. The font passed by pointer thus reaches the
    // rich text writer.
    EXPECT_TRUE(Rtf.contains("\\fs28 J\\'e4nner\\par")) << Rtf.constData();
}

TEST_F(TextDatei, ReadingDecodesMarksAndLineEnds) {
    // LF, CR and CR LF all become CR LF, and a missing last one is added, except for empty content
    // and rich text. Invalid UTF-8 and an odd last byte in UTF-16 give U+FFFD. The mark FF FE 00
    // 00 has to be tested before FF FE: the bytes 00 F6 01 00 after it are then U+1F600, not
    // separate 16-bit characters.
    struct Fall {
        QByteArray Inhalt;
        int Kodierung;
        const char16_t *Text;
    } Faelle[] = {
        {QByteArray("a\nb\rc\r\nd"), kdAnsi, u"a\r\nb\r\nc\r\nd\r\n"},
        {QByteArray("a\r\n"), kdAnsi, u"a\r\n"},
        {QByteArray("\r\n"), kdAnsi, u"\r\n"},
        {QByteArray(), kdAnsi, u""},
        {QByteArray("\x80 \xE4"), kdAnsi, u"€ ä\r\n"},
        {QByteArray("\xEF\xBB\xBF"), kdUtf8, u""},
        {QByteArray("\xEF\xBB\xBF\xE2\x82\xAC\xFF"), kdUtf8, u"€\uFFFD\r\n"},
        {QByteArray("\xFE\xFF\0\xE4\0\n", 6), kdUnicode, u"ä\r\n"},
        {QByteArray("\xFF\xFE\xE4\0\xAC", 5), kdUnicode, u"ä\uFFFD\r\n"},
        {QByteArray("\xFF\xFE\0\0\x00\xF6\x01\0", 8), kdUnicode, u"😀\r\n"},
        {QByteArray("\0\0\xFE\xFF\0\0\0\xE4", 8), kdUnicode, u"ä\r\n"},
        {QByteArray("{\\rtf1 a\\par b\\par }"), kdRtf, u"a\r\nb"},
        // After the mark, a second U+FEFF is a character of the text and stays.
        {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx"), kdUtf8, u"\uFEFFx\r\n"},
        {QByteArray("\xFF\xFE\xFF\xFEx\0", 6), kdUnicode, u"\uFEFFx\r\n"},
        {QByteArray("\xFE\xFF\xFE\xFF\0x", 6), kdUnicode, u"\uFEFFx\r\n"},
    };
    int I = 0;
    for (const Fall &F : Faelle) {
        const QString P = Pfad("l") + QString::number(I++);
        Schreibe(P, F.Inhalt);
        QString Text;
        // No encoding has this value, so the check below shows that the call has set it.
        int Kodierung = -1;
        ASSERT_TRUE(TextDateiLesen(P, Kodierung, Text));
        EXPECT_EQ(Kodierung, F.Kodierung) << F.Inhalt.toHex().constData();
        EXPECT_EQ(Text, Q(F.Text)) << F.Inhalt.toHex().constData();
    }
}

TEST_F(TextDatei, WriteFailureIsReported) {
    QString Fehler;
    // The folder "fehlt" does not exist and is not created for the caller. The message has to name
    // the file concerned.
    EXPECT_FALSE(
        TextDateiSchreiben(Pfad("fehlt/x.txt"), QStringLiteral("x"), kdAnsi, nullptr, &Fehler));
    EXPECT_TRUE(Fehler.contains(QStringLiteral("x.txt"))) << Fehler.toStdString();
}

} // namespace
