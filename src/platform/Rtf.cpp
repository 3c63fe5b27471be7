#include "Rtf.h"

#include "Windows1252.h"

#include <QSet>
#include <vector>

namespace {

// The order of the tests matters: backslash and braces are printable ASCII too, so they must be
// caught before the plain branch or they would be read back as markup.
void ZeichenSchreiben(QByteArray &AZiel, QChar AZeichen) {
    const char16_t C = AZeichen.unicode();
    if (C == u'\\' || C == u'{' || C == u'}') {
        AZiel.append('\\');
        AZiel.append(static_cast<char>(C));
    } else if (C == u'\t') {
        // The blank ends the control word and is not text; without it a following "x" would make
        // "\tabx".
        AZiel.append("\\tab ");
    } else if (C >= 0x20 && C < 0x7F) {
        AZiel.append(static_cast<char>(C));
    } else if (C < 0x20) {
        // Other control characters have no place in a text document.
    } else if (InWindows1252(AZeichen)) {
        static const char Hex[] = "0123456789abcdef";
        const unsigned char B = Windows1252Byte(AZeichen);
        // "é" is byte 0xE9: the high half 14 gives "e", the low half 9 gives "9", so "\'e9" is
        // written.
        AZiel.append("\\'");
        AZiel.append(Hex[B >> 4]);
        AZiel.append(Hex[B & 15]);
    } else {
        AZiel.append("\\u");
        AZiel.append(QByteArray::number(static_cast<qint16>(C)));
        AZiel.append('?');
    }
}

} // namespace

QByteArray RtfSchreiben(const QString &AText, const TRtfSchrift &ASchrift) {
    QString Name = ASchrift.Name;
    // A semicolon ends an entry of the font table, so one inside the name would cut it short.
    Name.remove(QLatin1Char(';'));
    Name = Name.trimmed();
    if (Name.isEmpty())
        Name = TRtfSchrift().Name;
    double Groesse = ASchrift.Groesse;
    // Written as a negated range so that NaN, which fails both comparisons, also falls back to the
    // default size.
    if (!(Groesse >= 1 && Groesse <= 1638))
        Groesse = TRtfSchrift().Groesse;

    QByteArray Rtf;
    Rtf.reserve(AText.size() + 256);
    Rtf.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3079{\\fonttbl{\\f0\\fnil\\fcharset0 ");
    for (QChar C : Name)
        ZeichenSchreiben(Rtf, C);
    Rtf.append(";}}\r\n");
    // Decides the colour table and \cf1 together: \cf1 would point to nothing without the table.
    const bool FarbeS = ASchrift.Farbe >= 0 && ASchrift.Farbe <= 0xFFFFFF;
    if (FarbeS) {
        // Colour 0 is the reader's own, colour 1 the font's.
        Rtf.append("{\\colortbl ;\\red");
        // 0xFF8000 is split into red 255, green 128 and blue 0.
        Rtf.append(QByteArray::number((ASchrift.Farbe >> 16) & 0xFF));
        Rtf.append("\\green");
        Rtf.append(QByteArray::number((ASchrift.Farbe >> 8) & 0xFF));
        Rtf.append("\\blue");
        Rtf.append(QByteArray::number(ASchrift.Farbe & 0xFF));
        Rtf.append(";}\r\n");
    }
    Rtf.append("\\viewkind4\\uc1\\pard\\f0");
    if (FarbeS)
        Rtf.append("\\cf1");
    Rtf.append("\\fs");
    // \fs counts half points: 12 becomes 24 and 10.5 becomes 21.
    Rtf.append(QByteArray::number(qRound(Groesse * 2)));
    if (ASchrift.FettS)
        Rtf.append("\\b");
    if (ASchrift.KursivS)
        Rtf.append("\\i");
    if (ASchrift.UnterstrichenS)
        Rtf.append("\\ul");
    if (ASchrift.DurchgestrichenS)
        Rtf.append("\\strike");
    // Ends the last control word. Without it, text starting with "5" after "\fs24" would read as
    // size 245, and a letter would lengthen the word.
    Rtf.append(' ');

    const qsizetype N = AText.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = AText.at(I);
        if (C == u'\r' || C == u'\n') {
            // The LF of a CR LF pair is stepped over, so the pair gives one paragraph and not two.
            if (C == u'\r' && I + 1 < N && AText.at(I + 1) == u'\n')
                ++I;
            Rtf.append("\\par\r\n");
        } else {
            ZeichenSchreiben(Rtf, C);
        }
    }
    // Every paragraph ends with a paragraph mark, the last one too.
    Rtf.append("\\par\r\n}\r\n");
    return Rtf;
}

namespace {

// Destinations whose content is not document text. Steuerung looks here last, so a word that one
// of its earlier branches handles would have no effect in this set. The comparison is
// case-sensitive.
const QSet<QByteArray> &UebersprungeneZiele() {
    static const QSet<QByteArray> Ziele = {
        "fonttbl",   "colortbl",     "stylesheet", "info",       "pict",      "object",
        "header",    "headerl",      "headerr",    "headerf",    "footer",    "footerl",
        "footerr",   "footerf",      "footnote",   "fldinst",    "listtable", "listoverridetable",
        "revtbl",    "rsidtbl",      "xmlnstbl",   "filetbl",    "themedata", "colorschememapping",
        "datastore", "generator",    "pgdsctbl",   "nonshppict", "xe",        "tc",
        "txe",       "private",      "author",     "title",      "subject",   "keywords",
        "comment",   "doccomm",      "operator",   "creatim",    "revtim",    "printim",
        "buptim",    "latentstyles", "mmathPr",    "shpinst",    "bkmkstart", "bkmkend",
    };
    return Ziele;
}

// The state that belongs to a group. It is saved at "{" and restored at "}", so an inner group
// starts with the outer values and its own changes end with it.
struct TGruppe {
    bool UeberspringenS = false;
    int Uc = 1; // characters that stand in for one \u character
};

class TRtfLeser {
public:
    explicit TRtfLeser(QByteArrayView ADaten) : FDaten(ADaten) {}

    QString Lesen() {
        std::vector<TGruppe> Stapel;
        TGruppe Gruppe;
        bool BegonnenS = false;
        while (FPos < FDaten.size()) {
            const char C = FDaten[FPos++];
            if (C == '{') {
                Stapel.push_back(Gruppe);
                BegonnenS = true;
                // Fallback characters do not reach across a group boundary; a count left over here
                // would swallow real text.
                FAusstehend = 0;
            } else if (C == '}') {
                FAusstehend = 0;
                // A "}" with no open group ends the reading; the text gathered so far is still
                // returned.
                if (Stapel.empty())
                    break;
                Gruppe = Stapel.back();
                Stapel.pop_back();
                if (BegonnenS && Stapel.empty())
                    break; // the document's own group is closed
            } else if (C == '\\') {
                Steuerung(Gruppe);
            } else if (C == '\r' || C == '\n') {
                // Line breaks of the file are not text.
            } else {
                Text(Gruppe, QChar(Windows1252Dekodieren(QByteArrayView(&C, 1)).at(0)));
            }
        }
        // Two characters, because Umbruch appends CR LF. "a\par" has gathered "a" and a break and
        // returns "a"; "a\par\par" keeps one break.
        if (FZuletztUmbruchS)
            FText.chop(2);
        return FText;
    }

private:
    // Pending fallback characters are used up before the skip state is looked at, so they are
    // counted in skipped groups too.
    void Text(const TGruppe &AGruppe, QChar AZeichen) {
        if (FAusstehend > 0) {
            --FAusstehend;
            return;
        }
        if (AGruppe.UeberspringenS)
            return;
        FText.append(AZeichen);
        FZuletztUmbruchS = false;
    }

    void Umbruch(const TGruppe &AGruppe) {
        if (AGruppe.UeberspringenS)
            return;
        FText.append(QLatin1String("\r\n"));
        FZuletztUmbruchS = true;
    }

    static bool IstBuchstabe(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
    // -1 lets the caller tell a damaged escape from the digit 0.
    static int HexWert(char C) {
        if (C >= '0' && C <= '9')
            return C - '0';
        if (C >= 'a' && C <= 'f')
            return C - 'a' + 10;
        if (C >= 'A' && C <= 'F')
            return C - 'A' + 10;
        return -1;
    }

    void Steuerung(TGruppe &AGruppe) {
        if (FPos >= FDaten.size())
            return;
        const char C = FDaten[FPos];
        if (!IstBuchstabe(C)) {
            ++FPos;
            switch (C) {
            case '\\':
            case '{':
            case '}':
                Text(AGruppe, QLatin1Char(C));
                break;
            case '\'': {
                // Each digit has its own bounds check. If either is missing or not hexadecimal,
                // only the "\'" is consumed and reading goes on behind it.
                const int Hoch = FPos < FDaten.size() ? HexWert(FDaten[FPos]) : -1;
                const int Tief = FPos + 1 < FDaten.size() ? HexWert(FDaten[FPos + 1]) : -1;
                if (Hoch < 0 || Tief < 0)
                    break;
                FPos += 2;
                const char Byte = static_cast<char>(Hoch * 16 + Tief);
                Text(AGruppe, Windows1252Dekodieren(QByteArrayView(&Byte, 1)).at(0));
                break;
            }
            case '*':
                // An optional destination: nothing in it is text we know.
                AGruppe.UeberspringenS = true;
                break;
            case '~':
                Text(AGruppe, QChar(0x00A0));
                break;
            case '_':
                Text(AGruppe, QLatin1Char('-'));
                break;
            case '\r':
            case '\n':
                Umbruch(AGruppe);
                break;
            default: // "\-" (optional hyphen), "\|", "\:" and unknown symbols
                break;
            }
            return;
        }

        const qsizetype WortAnfang = FPos;
        while (FPos < FDaten.size() && IstBuchstabe(FDaten[FPos]))
            ++FPos;
        // No control word is longer than 32 letters: a longer one is unknown.
        const QByteArray Wort =
            FDaten.sliced(WortAnfang, qMin<qsizetype>(FPos - WortAnfang, 33)).toByteArray();
        bool ZahlS = false;
        bool NegativS = false;
        qint64 Zahl = 0;
        if (FPos < FDaten.size() && FDaten[FPos] == '-') {
            NegativS = true;
            ++FPos;
        }
        int Ziffern = 0;
        while (FPos < FDaten.size() && FDaten[FPos] >= '0' && FDaten[FPos] <= '9') {
            // Ten digits make at most 9999999999, which fits a qint64. Further digits are consumed
            // but not added, so they neither overflow nor land in the text.
            if (Ziffern < 10)
                Zahl = Zahl * 10 + (FDaten[FPos] - '0');
            ++Ziffern;
            ++FPos;
        }
        ZahlS = Ziffern > 0;
        if (NegativS)
            Zahl = -Zahl;
        // Just one blank belongs to the control word: in "\b  x" the second one is text.
        if (FPos < FDaten.size() && FDaten[FPos] == ' ')
            ++FPos;

        // Handled before the other words because the raw bytes may hold braces or backslashes. The
        // length is cut to what is left, so FPos cannot pass the end.
        if (Wort == "bin") {
            // Binary data: the given number of bytes follow.
            const qint64 Rest = FDaten.size() - FPos;
            FPos += ZahlS && Zahl > 0 ? qMin(Zahl, Rest) : 0;
            return;
        }
        if (Wort == "u" && ZahlS) {
            // Undoes the signed notation: -3 becomes 65533, which is U+FFFD.
            if (Zahl < 0)
                Zahl += 65536;
            if (FAusstehend > 0)
                --FAusstehend;
            else if (Zahl >= 0 && Zahl <= 0xFFFF && !AGruppe.UeberspringenS) {
                FText.append(QChar(static_cast<char16_t>(Zahl)));
                FZuletztUmbruchS = false;
            }
            FAusstehend = AGruppe.Uc;
            return;
        }
        if (FAusstehend > 0) {
            // A control word counts as one of the characters that follow a \u character.
            --FAusstehend;
            return;
        }
        if (Wort == "uc") {
            AGruppe.Uc = ZahlS ? static_cast<int>(qBound(qint64(0), Zahl, qint64(16))) : 1;
        } else if (Wort == "par" || Wort == "line" || Wort == "sect" || Wort == "page" ||
                   Wort == "row") {
            Umbruch(AGruppe);
        } else if (Wort == "tab" || Wort == "cell") {
            Text(AGruppe, QLatin1Char('\t'));
        } else if (Wort == "emdash") {
            Text(AGruppe, QChar(0x2014));
        } else if (Wort == "endash") {
            Text(AGruppe, QChar(0x2013));
        } else if (Wort == "bullet") {
            Text(AGruppe, QChar(0x2022));
        } else if (Wort == "lquote") {
            Text(AGruppe, QChar(0x2018));
        } else if (Wort == "rquote") {
            Text(AGruppe, QChar(0x2019));
        } else if (Wort == "ldblquote") {
            Text(AGruppe, QChar(0x201C));
        } else if (Wort == "rdblquote") {
            Text(AGruppe, QChar(0x201D));
        } else if (Wort == "emspace" || Wort == "enspace" || Wort == "qmspace") {
            Text(AGruppe, QLatin1Char(' '));
        } else if (UebersprungeneZiele().contains(Wort)) {
            // Holds until the group's "}" brings back the outer state. Words that match no branch,
            // such as \b or \fs24, change nothing.
            AGruppe.UeberspringenS = true;
        }
    }

    // A view, not a copy: the bytes must outlive the reader.
    QByteArrayView FDaten;
    qsizetype FPos = 0;
    QString FText;
    int FAusstehend = 0;
    bool FZuletztUmbruchS = false;
};

} // namespace

QString RtfLesen(QByteArrayView ADaten) {
    if (!ADaten.startsWith("{\\rtf"))
        return Windows1252Dekodieren(ADaten);
    return TRtfLeser(ADaten).Lesen();
}
