/*
 * Writes the line that shows one date of a series and reads the date back out of such a line. The
 * EintragText forms end in EintragTextAnhaengen, which appends weekday and date, then the time,
 * the text and the details, in a long or a compact form chosen by a program-wide switch.
 * ZeilenDatum relies on the date standing near the start, so a change to the beginning of the line
 * has to be matched there. Dates already written out are kept per thread.
 */
#include "EintragText.h"

#include "DatumHelfer.h"
#include "ResConst.h"
#include "Uhr.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {
// Atomic, so that threads writing lines can read the switch without a lock while another sets it.
std::atomic<bool> GKomprimiert{false};
}

void SetzeKomprimiert(bool AKomprimiertS) {
    GKomprimiert = AKomprimiertS;
}

bool Komprimiert() {
    return GKomprimiert;
}

QString TagWort(TDateTime ATag) {
    return TagWort(ATag, Heute());
}

namespace {

// The pieces of a line, appended to it in place (the same texts as WochentagKurz,
// DatumText, TagWort and ZeitText give).

// The ten characters "dd.mm.yyyy" of a day of the years 0 to 9999 (false for any other day).
// The lines of a view name the same days again and again: the days asked for are kept, one
// place for each of 512 days in a row, so that all days of a year's view stay while its lines
// are written series by series.
bool DatumZeichen(int ATag, QChar *AZeichen) {
    struct TEintrag {
        // Marks an unused place. If this very day is asked for, the place answers false, which is
        // right, since it lies far outside the years 0 to 9999.
        int Tag = std::numeric_limits<int>::min();
        bool Ok = false;
        QChar Zeichen[10];
    };
    // One table for each thread, so no lock is needed.
    thread_local TEintrag Zuletzt[512];
    // The cast keeps the index in range for negative days too: day -1 goes to place 511. Day 45356
    // goes to place 300 and is pushed out by day 45868, which shares it.
    TEintrag &E = Zuletzt[unsigned(ATag) % 512];
    if (E.Tag != ATag) {
        const QDate D = DatumAusTag(ATag);
        int Jahr = 0, Monat = 0, Tag = 0;
        if (D.isValid())
            D.getDate(&Jahr, &Monat, &Tag);
        // Stored for days without a ten-character form as well, so that the refusal is remembered
        // too.
        E.Tag = ATag;
        E.Ok = D.isValid() && Jahr >= 0 && Jahr <= 9999;
        if (E.Ok) {
            const QChar Z[10] = {QChar(u'0' + Tag / 10),
                                 QChar(u'0' + Tag % 10),
                                 QChar(u'.'),
                                 QChar(u'0' + Monat / 10),
                                 QChar(u'0' + Monat % 10),
                                 QChar(u'.'),
                                 QChar(u'0' + Jahr / 1000),
                                 QChar(u'0' + Jahr / 100 % 10),
                                 QChar(u'0' + Jahr / 10 % 10),
                                 QChar(u'0' + Jahr % 10)};
            std::copy(Z, Z + 10, E.Zeichen);
        }
    }
    if (E.Ok)
        std::copy(E.Zeichen, E.Zeichen + 10, AZeichen);
    return E.Ok;
}

void TagAnhaengen(QString &A, TDateTime ATag) {
    // Two letters, a blank and ten characters of date, such as "Di 05.03.2024"; DatumZeichen fills
    // in the date from the fourth place on.
    QChar Zeichen[13];
    if (!DatumZeichen(GanzerTag(ATag), Zeichen + 3)) {
        A += WochentagKurz(ATag) + QLatin1Char(' ') + DatumText(ATag);
        return;
    }
    static const char16_t Namen[7][3] = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
    const char16_t *Name = Namen[Wochentag(ATag) - 1];
    Zeichen[0] = QChar(Name[0]);
    Zeichen[1] = QChar(Name[1]);
    Zeichen[2] = QChar(u' ');
    A.append(Zeichen, 13);
}

void TagWortAnhaengen(QString &A, TDateTime ATag, TDateTime AHeute, bool AKomprimiertS) {
    // Both values should be whole days: the difference is cut toward zero, so half a day before
    // AHeute would still read "heute".
    switch (GanzerTag(ATag - AHeute)) {
    case 0:
        A += QLatin1String("heute");
        return;
    case 1:
        A += QLatin1String("morgen");
        return;
    case -1:
        A += QLatin1String("gestern");
        return;
    case 2:
        A += AKomprimiertS ? QStringView(u"überm.") : QStringView(u"übermorgen");
        return;
    case -2:
        A += AKomprimiertS ? QStringView(u"vorg.") : QStringView(u"vorgestern");
        return;
    default:
        QChar Zeichen[10];
        if (DatumZeichen(GanzerTag(ATag), Zeichen))
            A.append(Zeichen, 10);
        else
            A += DatumText(ATag);
    }
}

} // namespace

QString TagWort(TDateTime ATag, TDateTime AHeute) {
    QString A;
    TagWortAnhaengen(A, ATag, AHeute, Komprimiert());
    return A;
}

QString EintragText(const TDatenClass *ADatenClass, int ADatumNr) {
    // Without a series the number is the day itself and not an index into the dates of a series.
    if (!ADatenClass)
        return WochentagKurz(ADatumNr) + QLatin1Char(' ') + DatumText(ADatumNr);
    return EintragText(ADatenClass, ADatumNr, Heute());
}

QString EintragText(const TDatenClass *ADatenClass, int ADatumNr, TDateTime AHeute) {
    // Leads to the form without AHeute, which answers a null series directly and does not come
    // back here.
    if (!ADatenClass)
        return EintragText(nullptr, ADatumNr);
    QString A;
    EintragTextAnhaengen(A, ADatenClass, ADatumNr, AHeute);
    return A;
}

// Piece by piece: Qt 6.4's += of a QStringBuilder grows the text whenever the text is longer
// than its free space, even with room to spare.
void EintragTextAnhaengen(QString &A, const TDatenClass *ADatenClass, int ADatumNr,
                          TDateTime AHeute) {
    if (!ADatenClass) {
        A += EintragText(nullptr, ADatumNr);
        return;
    }
    // An index outside the series appends nothing, so EintragText returns an empty text for it.
    if (ADatumNr < 0 || ADatumNr >= ADatenClass->Count())
        return;
    const TDatenClass &S = *ADatenClass;
    const TDatumClass &R = S[ADatumNr];
    // Read once for the whole line; a switch set meanwhile by another thread cannot mix the two
    // forms.
    const bool K = Komprimiert();
    A.reserve(A.size() + 64 + S.Kurztext.size());
    TagAnhaengen(A, R.Datum);

    // A holiday's line ends early, without time, counter or period: its quoted name is followed
    // only by the file number, as in " | (7*)" or, compact, "|7*", and by nothing when that number
    // is 0.
    if (S.TagTyp == ttFeiertag) {
        A += QLatin1String(": \"");
        A += S.Kurztext;
        A += QLatin1Char('"');
        if (S.IdDatei != 0) {
            A += K ? QLatin1String("|") : QLatin1String(" | (");
            A += QString::number(S.IdDatei);
            A += K ? QLatin1String("*") : QLatin1String("*)");
        }
        return;
    }

    if (!R.GanzerTagS) {
        const int Minute = R.VonZeit.Minute();
        const int Stunde = Minute / 60;
        const int M = Minute % 60;
        // Five past nine is " 9:05" in the compact form and " 09:05h" in the long one.
        if (K) {
            A += QLatin1Char(' ');
            A += QString::number(Stunde);
            const QChar Zeichen[3] = {QChar(u':'), QChar(u'0' + M / 10), QChar(u'0' + M % 10)};
            A.append(Zeichen, 3);
        } else {
            const QChar Zeichen[7] = {
                QChar(u' '), QChar(u'0' + Stunde / 10), QChar(u'0' + Stunde % 10),
                QChar(u':'), QChar(u'0' + M / 10),      QChar(u'0' + M % 10),
                QChar(u'h')};
            A.append(Zeichen, 7);
        }
    }
    A += QLatin1String(": ");
    A += S.Kurztext;
    // The blanks of this part and the next belong together: a counter of 5 gives "Text (5) | (" in
    // the long form and "Text (5)|" in the compact one.
    if (!K)
        A += QLatin1Char(' ');
    if (S.CounterS) {
        // The first date shows CounterStart itself; with a start of 1980, index 3 shows 1983. The
        // sum is made in 64 bits so that a large start does not overflow.
        const QString Zahl = QString::number(qint64(ADatumNr) + S.CounterStart);
        A += K ? QLatin1String(" (") : QLatin1String("(");
        A += Zahl;
        A += K ? QLatin1String(")") : QLatin1String(") ");
    }
    A += K ? QLatin1String("|") : QLatin1String("| (");
    if (S.IdDatei != 0) {
        A += QString::number(S.IdDatei);
        A += QLatin1Char('*');
    }
    A += S.TagTyp == ttUrlaub ? QLatin1Char('U') : QLatin1Char('T');
    // A type beyond the table falls back to its first entry instead of reading past the end.
    A += IntervallKuerzel[S.AnzeigenTyp < AnzeigenTypAnzahl ? S.AnzeigenTyp : 0];
    A += AktivZeichen[R.AktivTyp == avDeaktiv ? 1 : 0];
    A += K ? QLatin1String("|") : QLatin1String(") | Von ");
    TagWortAnhaengen(A, R.VonDatum, AHeute, K);
    A += K ? QLatin1String("-") : QLatin1String(" bis ");
    TagWortAnhaengen(A, R.BisDatum, AHeute, K);
}

TDateTime ZeilenDatum(QStringView S, bool *AOk) {
    QStringView Worte[3];
    int Anzahl = 0;
    qsizetype i = 0;
    const qsizetype N = S.size();
    // Splits off at most three words. Several blanks in a row count as one gap, and the words are
    // views into the caller's text.
    while (Anzahl < 3 && i < N) {
        while (i < N && S[i] == u' ')
            ++i;
        const qsizetype Start = i;
        while (i < N && S[i] != u' ')
            ++i;
        if (i > Start)
            Worte[Anzahl++] = S.mid(Start, i - Start);
    }
    // The date is normally the second word, after the weekday. Only when that word is shorter than
    // ten characters is the third one tried.
    QStringView Wort = Anzahl >= 2 ? Worte[1] : QStringView();
    if (Wort.size() < 10)
        Wort = Anzahl >= 3 ? Worte[2] : QStringView();
    TDateTime Ergebnis = 0;
    // Ten characters are enough and cut off what sticks to the date: "05.03.2024:" of an all-day
    // entry is read as "05.03.2024".
    const bool Ok = Wort.size() >= 10 && DatumAusText(Wort.left(10), Ergebnis);
    if (AOk)
        *AOk = Ok;
    // 0 is also a real day, 30 December 1899, so only AOk tells a failure for certain.
    return Ok ? Ergebnis : 0;
}
