/*
 * Converts between day values, QDate, times of day and their texts. Whatever needs the day goes
 * through GanzerTag, and whatever needs the time goes through MinuteDesTages, so odd values are
 * caught in these two places. The two readers of text share LiesZahl and write their result only
 * when the whole text was accepted, so a caller's value survives a failure.
 */
#include "DatumZeit.h"

#include <cmath>
#include <limits>

namespace {
constexpr double MSekProTag = 86400000.0;

// Accepts one to four digits and nothing else, neither a sign nor a blank; the length limit also
// keeps the sum far from overflowing.
bool LiesZahl(QStringView AText, int &AWert) {
    if (AText.isEmpty() || AText.size() > 4)
        return false;
    int Wert = 0;
    for (QChar C : AText) {
        if (C < u'0' || C > u'9')
            return false;
        Wert = Wert * 10 + (C.unicode() - u'0');
    }
    AWert = Wert;
    return true;
}
} // namespace

int GanzerTag(TDateTime AWert) {
    // Only NaN differs from itself. It would slip through both limits below, and converting it to
    // int is undefined, as it is for values beyond the int range.
    if (!(AWert == AWert))
        return 0;
    const double T = std::trunc(AWert);
    if (T >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (T <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(T);
}

TDateTime TagAusDatum(const QDate &ADatum) {
    return TDateTime(ADatum.toJulianDay() - JulianischerTagNull);
}

QDate DatumAusTag(TDateTime ATag) {
    // Widened before the addition, because a day clamped to the largest int would overflow when
    // the offset is added.
    return QDate::fromJulianDay(qint64(GanzerTag(ATag)) + JulianischerTagNull);
}

TDateTime KodiereZeit(int AStunde, int AMinute, int ASekunde, int AMillisekunde) {
    // The sum consists of whole milliseconds, which a double holds exactly, and is divided once;
    // adding separate fractions could give slightly different values for the same time.
    return (double(AStunde) * 3600000.0 + double(AMinute) * 60000.0 + double(ASekunde) * 1000.0 +
            double(AMillisekunde)) /
           MSekProTag;
}

int MinuteDesTages(TDateTime AWert) {
    // The sign is dropped, so -1.25 reads as 06:00. For an infinite value the difference is NaN,
    // which the next test turns into midnight.
    double Bruch = std::fabs(AWert - std::trunc(AWert));
    if (!(Bruch == Bruch))
        Bruch = 0;
    // Rounding to milliseconds makes up for the fraction's inexactness, so that 09:05 does not
    // become 09:04. A fraction just below 1 may round up to a full day, which would be minute
    // 1440; it is held at 1439.
    long long MSek = std::llround(Bruch * MSekProTag);
    if (MSek >= 86400000)
        MSek = 86400000 - 1;
    return int(MSek / 60000);
}

void DekodiereZeit(TDateTime AWert, int &AStunde, int &AMinute) {
    const int Minute = MinuteDesTages(AWert);
    AStunde = Minute / 60;
    AMinute = Minute % 60;
}

QString ZeitText(TDateTime AWert) {
    int Stunde = 0, Minute = 0;
    DekodiereZeit(AWert, Stunde, Minute);
    const QChar Zeichen[5] = {QChar(u'0' + Stunde / 10), QChar(u'0' + Stunde % 10), QChar(u':'),
                              QChar(u'0' + Minute / 10), QChar(u'0' + Minute % 10)};
    return QString(Zeichen, 5);
}

bool ZeitAusText(QStringView AText, TDateTime &AZeit) {
    const QStringView Text = AText.trimmed();
    const qsizetype P1 = Text.indexOf(u':');
    if (P1 <= 0)
        return false;
    qsizetype P2 = Text.indexOf(u':', P1 + 1);
    int Stunde = 0, Minute = 0, Sekunde = 0;
    if (!LiesZahl(Text.left(P1), Stunde))
        return false;
    // Without a second colon the seconds stay 0. A third colon would end up in the seconds part,
    // where LiesZahl refuses it.
    if (P2 < 0) {
        if (!LiesZahl(Text.mid(P1 + 1), Minute))
            return false;
    } else if (!LiesZahl(Text.mid(P1 + 1, P2 - P1 - 1), Minute) ||
               !LiesZahl(Text.mid(P2 + 1), Sekunde)) {
        return false;
    }
    if (Stunde > 23 || Minute > 59 || Sekunde > 59)
        return false;
    AZeit = KodiereZeit(Stunde, Minute, Sekunde);
    return true;
}

QString DatumText(TDateTime ATag) {
    int Jahr = 0, Monat = 0, Tag = 0;
    const QDate D = DatumAusTag(ATag);
    if (!D.isValid())
        return QString();
    D.getDate(&Jahr, &Monat, &Tag);
    // The array below has room for exactly four digits of the year; other years are written at
    // their own length.
    if (Jahr < 0 || Jahr > 9999)
        return QStringLiteral("%1.%2.%3")
            .arg(Tag, 2, 10, QLatin1Char('0'))
            .arg(Monat, 2, 10, QLatin1Char('0'))
            .arg(Jahr);
    const QChar Zeichen[10] = {
        QChar(u'0' + Tag / 10),    QChar(u'0' + Tag % 10),        QChar(u'.'),
        QChar(u'0' + Monat / 10),  QChar(u'0' + Monat % 10),      QChar(u'.'),
        QChar(u'0' + Jahr / 1000), QChar(u'0' + Jahr / 100 % 10), QChar(u'0' + Jahr / 10 % 10),
        QChar(u'0' + Jahr % 10)};
    return QString(Zeichen, 10);
}

bool DatumAusText(QStringView AText, TDateTime &ATag) {
    const QStringView Text = AText.trimmed();
    const qsizetype P1 = Text.indexOf(u'.');
    const qsizetype P2 = P1 < 0 ? -1 : Text.indexOf(u'.', P1 + 1);
    if (P1 <= 0 || P2 < 0)
        return false;
    int Tag = 0, Monat = 0, Jahr = 0;
    // The year is taken literally: "24" means the year 24, with no century added.
    if (!LiesZahl(Text.left(P1), Tag) || !LiesZahl(Text.mid(P1 + 1, P2 - P1 - 1), Monat) ||
        !LiesZahl(Text.mid(P2 + 1), Jahr))
        return false;
    const QDate D(Jahr, Monat, Tag);
    if (!D.isValid())
        return false;
    ATag = TagAusDatum(D);
    return true;
}
