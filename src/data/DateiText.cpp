/*
 * Turns texts into ones the calendar file can carry and words the notice about it. TextFuerDatei
 * first lets Tauglich look for an unfit character; only then is the text composed and rebuilt
 * character by character, with ImBereich deciding what stays, Unsichtbar what vanishes and Ersatz
 * what stands in for the rest. SerienFuerDatei applies this to the texts of each series in place
 * and collects the short texts that ErsetztHinweis lists.
 */
#include "DateiText.h"

#include "TDatenClass.h"

#include "platform/Windows1252Tabelle.h"

#include <QChar>

namespace {

// The upper limit must be tested before the cast to 16 bits: U+120AC would otherwise be cut to
// U+20AC and pass as the euro sign.
bool ImBereich(char32_t C) {
    return (C >= 0x20 && C < 0x7F) || (C >= 0xA0 && C <= 0xFF) ||
           (C > 0xFF && C <= 0xFFFF && Windows1252ByteVon(char16_t(C)) >= 0x80);
}

bool Unsichtbar(char32_t C) {
    switch (QChar::category(C)) {
    case QChar::Other_Format:    // U+FEFF, U+200B..U+200F, U+2060, tags
    case QChar::Mark_NonSpacing: // combining marks, variation selectors
    case QChar::Mark_Enclosing:  // U+20E3 of a keycap
    case QChar::Mark_SpacingCombining:
        return true;
    default:
        // The skin-tone modifiers of an emoji.
        return C >= 0x1F3FB && C <= 0x1F3FF;
    }
}

// Look-alikes for characters that decomposition does not reduce.
struct TAehnlich {
    // The replacement goes into the text without another check, so a new row may only use
    // characters that ImBereich accepts.
    char32_t Zeichen;
    const char *Ersatz; // UTF-8
};
// clang-format off
constexpr TAehnlich AehnlichTabelle[] = {
    {0x0110, "D"},  {0x0111, "d"},  {0x0126, "H"},  {0x0127, "h"}, // Đ đ Ħ ħ
    {0x0131, "i"},  {0x0138, "k"},  {0x0141, "L"},  {0x0142, "l"}, // ı ĸ Ł ł
    {0x014A, "N"},  {0x014B, "n"},  {0x0166, "T"},  {0x0167, "t"}, // Ŋ ŋ Ŧ ŧ
    {0x0180, "b"},  {0x0197, "I"},  {0x01B5, "Z"},  {0x01B6, "z"}, // ƀ Ɨ Ƶ ƶ
    {0x0237, "j"},  {0x1E9E, "SS"},                                // ȷ ẞ
    {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},  {0x2043, "-"}, // hyphens and dashes
    {0x2212, "-"},  {0xFE63, "-"},  {0xFF0D, "-"},  {0x2015, "\u2014"},
    {0x201B, "'"},  {0x2032, "'"},  {0x2035, "'"},                 // quotes and primes
    {0x201F, "\""}, {0x2033, "\""}, {0x2036, "\""},
    {0x2044, "/"},  {0x2215, "/"},  {0x2219, "\u00B7"}, {0x22C5, "\u00B7"},
};
// clang-format on

const char *Aehnlich(char32_t C) {
    for (const TAehnlich &A : AehnlichTabelle)
        if (A.Zeichen == C)
            return A.Ersatz;
    return nullptr;
}

// Code points above U+FFFF take two QChar units, a high and a low surrogate in this order.
void Anhaengen(QString &AZiel, char32_t C) {
    if (QChar::requiresSurrogates(C)) {
        AZiel += QChar(QChar::highSurrogate(C));
        AZiel += QChar(QChar::lowSurrogate(C));
    } else {
        AZiel += QChar(char16_t(C));
    }
}

// The stand-in for a character the file cannot carry (never empty).
QString Ersatz(char32_t C) {
    if (C >= 0xD800 && C <= 0xDFFF) // half of a pair
        return QStringLiteral("?");
    // The table comes before the decomposition because it can give a better result: U+2033 becomes
    // one double quote here, while its decomposition is two single primes.
    if (const char *A = Aehnlich(C))
        return QString::fromUtf8(A);
    QString Eins;
    Anhaengen(Eins, C);
    // The compatibility form also splits ligatures and fractions: U+FB01 gives "fi", and U+2153
    // gives 1, U+2044, 3, which the table turns into "1/3".
    const QString Zerlegt = Eins.normalized(QString::NormalizationForm_KD);
    if (Zerlegt != Eins) {
        QString Ergebnis;
        // Becomes true once a visible part was kept. A decomposition of marks alone thus ends as
        // "?" and not as an empty text.
        bool GrundS = false;
        for (const char32_t Z : Zerlegt.toUcs4()) {
            if (ImBereich(Z)) {
                Anhaengen(Ergebnis, Z);
                GrundS = true;
            } else if (const char *A = Aehnlich(Z)) {
                Ergebnis += QString::fromUtf8(A);
                GrundS = true;
            } else if (!Unsichtbar(Z)) {
                // One part without a replacement spoils the whole character: a Hangul syllable
                // falls into letters the file lacks and becomes a single "?" instead of a
                // fragment.
                GrundS = false;
                break;
            }
        }
        if (GrundS)
            return Ergebnis;
    }
    return QStringLiteral("?");
}

// Whether the text has only characters the file can carry.
bool Tauglich(const QString &AText, bool ALangtextS) {
    for (const QChar Z : AText) {
        const char16_t C = Z.unicode();
        if (C >= 0x20 && C < 0x7F)
            continue;
        if (C < 0x20) {
            if (ALangtextS && (C == u'\r' || C == u'\n' || C == u'\t'))
                continue;
            return false;
        }
        if (!ImBereich(C))
            return false;
    }
    return true;
}

} // namespace

bool TextFuerDatei(QString &AText, bool ALangtextS) {
    // A text that already fits is not even normalized, so it keeps its exact characters.
    if (Tauglich(AText, ALangtextS))
        return false;
    // Letters given as base and mark become the one letter where there is one (e + ́ → é).
    const QString Quelle = AText.normalized(QString::NormalizationForm_C);
    QString Neu;
    Neu.reserve(Quelle.size());
    const qsizetype N = Quelle.size();
    for (qsizetype I = 0; I < N; ++I) {
        char32_t C = Quelle.at(I).unicode();
        // A valid pair is joined and its second half skipped, so an emoji yields one "?" and not
        // two. A half without its partner stays as it is and gets its "?" from Ersatz.
        if (QChar::isHighSurrogate(C) && I + 1 < N && Quelle.at(I + 1).isLowSurrogate()) {
            C = QChar::surrogateToUcs4(char16_t(C), Quelle.at(I + 1).unicode());
            ++I;
        }
        if (C == u'\r' || C == u'\n' || C == 0x2028 || C == 0x2029) {
            if (ALangtextS) {
                if (C == 0x2028 || C == 0x2029)
                    Neu += QStringLiteral("\r\n");
                else
                    Neu += QChar(char16_t(C));
            } else if (!(C == u'\n' && I > 0 && Quelle.at(I - 1) == u'\r')) {
                // CR LF is one blank.
                Neu += QLatin1Char(' ');
            }
        } else if (C == u'\t') {
            // Tabs and line breaks have to be handled before the branch that drops control
            // characters, and that branch before Ersatz, which would put "?" for them.
            Neu += ALangtextS ? QLatin1Char('\t') : QLatin1Char(' ');
        } else if (C < 0x20 || (C >= 0x7F && C < 0xA0)) {
            // other control characters are removed
        } else if (ImBereich(C)) {
            Anhaengen(Neu, C);
        } else if (!Unsichtbar(C)) {
            // A mark that found no composed letter is dropped here while its base stays: x
            // followed by U+0301 becomes "x".
            Neu += Ersatz(C);
        }
    }
    const bool GeaendertS = Neu != AText;
    AText = Neu;
    return GeaendertS;
}

bool SerieFuerDatei(TInfosClass &ASerie) {
    bool GeaendertS = TextFuerDatei(ASerie.Kurztext, false);
    // The |= calls the function whatever the result so far; with || a changed short text would
    // leave the following texts unconverted.
    GeaendertS |= TextFuerDatei(ASerie.Langtext, true);
    GeaendertS |= TextFuerDatei(ASerie.Sounddatei, false);
    return GeaendertS;
}

QStringList SerienFuerDatei(std::vector<TDatenClass> &ASerien) {
    QStringList Kurz;
    for (TDatenClass &S : ASerien)
        if (SerieFuerDatei(S))
            Kurz.append(S.Kurztext);
    return Kurz;
}

QString ErsetztHinweis(const QStringList &AKurztexte) {
    if (AKurztexte.isEmpty())
        return {};
    constexpr qsizetype Hoechstens = 10;
    QString Text =
        AKurztexte.size() == 1
            ? QStringLiteral("Im folgenden Eintrag wurden Zeichen, die der Kalender nicht "
                             "speichern kann, ersetzt (durch einen ähnlichen Buchstaben oder "
                             "\"?\") oder entfernt:")
            : QStringLiteral("In den folgenden %1 Einträgen wurden Zeichen, die der Kalender "
                             "nicht speichern kann, ersetzt (durch einen ähnlichen Buchstaben "
                             "oder \"?\") oder entfernt:")
                  .arg(AKurztexte.size());
    // The texts are appended after arg() has filled in the count, so a "%1" inside a short text
    // stays as typed. With 12 entries ten are listed, followed by "und 2 weitere".
    for (qsizetype I = 0; I < std::min(AKurztexte.size(), Hoechstens); ++I)
        Text += QStringLiteral("\r\n\"") + AKurztexte[I] + QLatin1Char('"');
    if (AKurztexte.size() > Hoechstens)
        Text += QStringLiteral("\r\nund %1 weitere").arg(AKurztexte.size() - Hoechstens);
    return Text;
}
