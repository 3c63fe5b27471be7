/*
 * Edits a time of day directly in its text, where "_" stands for a digit still to be typed. Keys,
 * characters and clicks act on the marked part; CheckEingabe turns it back into two digits before
 * another part is marked, the time is read or a step is taken. FZeit keeps the value last set or
 * stepped, so typed digits live only in the text and Neuanzeigen can drop them.
 */
#include "TTimePickerModell.h"

#include "data/Uhr.h"

#include <algorithm>
#include <cmath>
#include <qnamespace.h>

TTimePickerModell::TTimePickerModell() {
    MinZeit = KodiereZeit(0, 0, 0);
    MaxZeit = KodiereZeit(23, 59, 59);
    // Needs both limits first: with their initial 0 every time would be clamped to 0.
    SetZeit(Jetzt());
    FMarkiereNr = mnStunden;
}

void TTimePickerModell::SetZeit(TDateTime AWert) {
    // Drops the days and the sign: 2.75 gives 0.75, -1.25 gives 0.25.
    TDateTime Wert = std::fabs(AWert - std::trunc(AWert));
    // True only for NaN, which the two limit comparisons below would let through.
    if (!(Wert == Wert))
        Wert = 0;
    if (Wert < MinZeit)
        Wert = MinZeit;
    if (Wert > MaxZeit)
        Wert = MaxZeit;
    FZeit = Wert;
    FText = ZeitText(FZeit) + u' ';
    Markiere(true);
}

TDateTime TTimePickerModell::Zeit() {
    CheckEingabe();
    const QString S = OhneLuecken(FText);
    TDateTime Wert = 0;
    if (S.isEmpty() || !ZeitAusText(S, Wert))
        return MinZeit;
    return Wert;
}

void TTimePickerModell::SetMarkiereNr(int AWert) {
    AWert = std::clamp(AWert, int(mnStunden), int(mnMinuten));
    if (AWert == FMarkiereNr)
        return;
    // Must run while FMarkiereNr still names the old part, whose limit applies.
    CheckEingabe();
    FMarkiereNr = AWert;
    Markiere(true);
}

void TTimePickerModell::Markiere(bool AMerkeS) {
    SetzeAuswahl(FMarkiereNr == mnMinuten ? 3 : 0, 2);
    if (AMerkeS)
        Gemerkt = SelText();
}

void TTimePickerModell::CheckEingabe() {
    // After a typed digit nothing is selected; the part is selected again without overwriting
    // Gemerkt, the fallback for an empty part.
    if (FSelLaenge == 0)
        Markiere(false);
    QString S = OhneLuecken(SelText());
    bool ZahlS = false;
    const int Wert = S.toInt(&ZahlS);
    if (!ZahlS || Wert < 0)
        S = Gemerkt;
    else if (FMarkiereNr == mnMinuten && Wert > 59)
        S = QStringLiteral("59");
    else if (FMarkiereNr != mnMinuten && Wert > 23)
        S = QStringLiteral("23");
    if (S.size() == 1)
        S.prepend(u'0');
    const int Start = FSelStart;
    ErsetzeAuswahl(S);
    SetzeAuswahl(Start, int(S.size()));
}

void TTimePickerModell::Verstellen(bool AAufS, int AWeite) {
    CheckEingabe();
    const int D = AAufS ? AWeite : -AWeite;
    int Stunde = 0, Minute = 0;
    DekodiereZeit(Zeit(), Stunde, Minute);
    int &Teil = FMarkiereNr == mnMinuten ? Minute : Stunde;
    const int Hoechster = FMarkiereNr == mnMinuten ? 59 : 23;
    Teil += D;
    // No remainder is carried: 22 hours plus 6 gives 0, 3 minus 6 gives 23, and minutes leave the
    // hour alone.
    if (Teil < 0)
        Teil = Hoechster;
    else if (Teil > Hoechster)
        Teil = 0;
    SetZeit(KodiereZeit(Stunde, Minute, 0));
}

TEingabeErgebnis TTimePickerModell::TasteRunter(int ATaste, bool) {
    TEingabeErgebnis E{true, false};
    switch (ATaste) {
    case Qt::Key_Left:
        SetMarkiereNr(FMarkiereNr - 1);
        break;
    case Qt::Key_Right:
        SetMarkiereNr(FMarkiereNr + 1);
        break;
    case Qt::Key_Home:
        SetMarkiereNr(mnStunden);
        break;
    case Qt::Key_End:
        SetMarkiereNr(mnMinuten);
        break;
    case Qt::Key_PageUp:
        Verstellen(true, 6);
        break;
    case Qt::Key_PageDown:
        Verstellen(false, 6);
        break;
    case Qt::Key_Up:
        Verstellen(true, 1);
        break;
    case Qt::Key_Down:
        Verstellen(false, 1);
        break;
    case Qt::Key_Delete:
        break;
    default:
        E.GenommenS = false;
        break;
    }
    return E;
}

TEingabeErgebnis TTimePickerModell::ZeichenGetippt(QChar AZeichen, bool) {
    TEingabeErgebnis E{true, false};
    if (AZeichen == u'\b') {
        Markiere(false);
        const int Start = FSelStart;
        ErsetzeAuswahl(QStringLiteral("__"));
        SetzeAuswahl(Start, 2);
        return E;
    }
    if (AZeichen < u'0' || AZeichen > u'9')
        return E;
    // Typing 1 then 9 over "07" gives "1_" with the caret on the "_", then "19", and the minutes
    // are marked.
    if (FSelLaenge > 0) {
        const int Start = FSelStart;
        ErsetzeAuswahl(AZeichen + QStringLiteral("_"));
        SetzeAuswahl(Start + 1);
        return E;
    }
    bool GetipptS = false;
    if (ZeichenAmCaret() == u'_') {
        FText[FSelStart] = AZeichen;
        SetzeAuswahl(FSelStart + 1);
        GetipptS = true;
    }
    if (ZeichenAmCaret() != u'_') {
        // A third digit in the minutes finds no "_" left and beeps; the clamped number keeps the
        // minutes chosen.
        if (FMarkiereNr == mnMinuten && !GetipptS)
            E.PiepS = true;
        SetMarkiereNr(FMarkiereNr + 1);
    }
    return E;
}

void TTimePickerModell::MausHoch() {
    // A selection dragged with the mouse counts as a click at its start.
    SetzeAuswahl(FSelStart);
    // Position 2, just before the colon, still counts as the hours.
    SetMarkiereNr(FSelStart <= 2 ? mnStunden : mnMinuten);
}
