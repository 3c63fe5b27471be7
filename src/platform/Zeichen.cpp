/*
 * Answers small questions about characters and titles without keeping any state.
 */
#include "Zeichen.h"

bool IstZeichen(QChar AZeichen, bool ADruckbarS) {
    if (AZeichen.isLetterOrNumber())
        return true;
    return ADruckbarS && AZeichen.unicode() >= 32 && AZeichen.unicode() <= 126;
}

QString OhneUndZeichen(const QString &AText) {
    QString Ergebnis = AText;
    Ergebnis.remove(QLatin1Char('&'));
    return Ergebnis;
}

bool TitelEndetMit(const QString &ATitel, const QString &AText) {
    if (ATitel.isEmpty())
        return false;
    const qsizetype Pos = ATitel.indexOf(AText);
    // For "abab" and "ab" Pos is 0, not 2, which gives false; so does an empty AText.
    return Pos >= 0 && Pos == ATitel.size() - AText.size();
}
