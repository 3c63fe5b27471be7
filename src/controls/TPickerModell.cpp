/*
 * Cuts selections to the text and replaces them, the steps on which the derived models build their
 * typing and checking.
 */
#include "TPickerModell.h"

#include <algorithm>

void TPickerModell::SetzeAuswahl(int AStart, int ALaenge) {
    const int Laenge = int(FText.size());
    FSelStart = std::clamp(AStart, 0, Laenge);
    // Cut against the clamped start: 5 and 2 in "07:00 " give length 1.
    FSelLaenge = std::clamp(ALaenge, 0, Laenge - FSelStart);
}

void TPickerModell::ErsetzeAuswahl(const QString &AText) {
    FText.replace(FSelStart, FSelLaenge, AText);
    FSelStart += int(AText.size());
    FSelLaenge = 0;
}

QChar TPickerModell::ZeichenAmCaret() const {
    return FSelStart < FText.size() ? FText.at(FSelStart) : QChar();
}

QString OhneLuecken(const QString &AText) {
    QString S = AText;
    S.remove(u'_');
    S.remove(u' ');
    return S;
}
