/*
 * Keeps a date as text with fixed positions and edits it one part at a time. FMarkiereNr names the
 * current part, the selection covers it or shrinks to a caret while digits are typed, and Gemerkt
 * holds the text to fall back on. Typed characters change the text directly, while steps go
 * through SetDatum, which clamps the new value and rebuilds the text. CheckEingabe completes or
 * restores the current part before the marking moves or Datum reads the date back from the text.
 */
#include "TDatePickerModell.h"

#include "data/DatumHelfer.h"
#include "data/Uhr.h"

#include <QDate>
#include <algorithm>
#include <qnamespace.h>

namespace {

// The day that stands in for a day the month does not have (February always 28).
int FesterMonatsletzter(int AMonat) {
    switch (AMonat) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return 28;
    default:
        return 30;
    }
}

// The weekday part: the two-letter name, a one-letter name with a blank before it.
QString WochentagTeil(TDateTime ATag) {
    return WochentagKurz(ATag).left(2).rightJustified(2, u' ');
}

} // namespace

TDatePickerModell::TDatePickerModell() {
    // SetDatum clamps to the limits, so they come first. The marking is set directly at the end,
    // which leaves the selection on the weekday.
    FMinDatum = Heute();
    FMaxDatum = Heute();
    SetDatum(Heute());
    FMarkiereNr = mnTag;
}

TDateTime TDatePickerModell::Begrenzt(TDateTime AWert) const {
    if (AWert < FMinDatum)
        AWert = FMinDatum;
    // Applied second, so the maximum wins while the minimum lies above it.
    if (AWert > FMaxDatum)
        AWert = FMaxDatum;
    return AWert;
}

void TDatePickerModell::SetDatum(TDateTime AWert) {
    FDatum = GanzerTag(Begrenzt(AWert));
    FText = WochentagTeil(FDatum) + u", " + DatumText(FDatum) + u' ';
    Markiere(true);
}

TDateTime TDatePickerModell::Datum() {
    CheckEingabe();
    const QString S = OhneLuecken(FText.mid(4));
    if (S.isEmpty())
        return FMinDatum;
    TDateTime Wert = 0;
    if (DatumAusText(S, Wert))
        return Begrenzt(Wert);
    // A day the month does not have (31.04., 30.02.): the month's fixed last day.
    bool MonatOkS = false, JahrOkS = false;
    // S starts with the day, so the month is at 3 and the year at 6: 31.04.2021 becomes
    // 30.04.2021. A month such as 13 gives an invalid QDate and so the minimum.
    const int Monat = S.mid(3, 2).toInt(&MonatOkS);
    const int Jahr = S.mid(6, 4).toInt(&JahrOkS);
    const QDate D(Jahr, Monat, FesterMonatsletzter(Monat));
    if (!MonatOkS || !JahrOkS || Jahr < 1 || !D.isValid())
        return FMinDatum;
    // Clamped like every other value, so that the field never reports a date outside its
    // limits.
    return Begrenzt(TagAusDatum(D));
}

void TDatePickerModell::SetMinDatum(TDateTime AWert) {
    // Read under the old limit, because Datum clamps: after the change a shown 10.12. would
    // already come back as the new minimum 14.12., the comparison would fail and the text would
    // keep the old day.
    const TDateTime Aktuell = Datum();
    FMinDatum = AWert;
    if (AWert > Aktuell)
        SetDatum(AWert);
}

void TDatePickerModell::SetMaxDatum(TDateTime AWert) {
    const TDateTime Aktuell = Datum();
    FMaxDatum = AWert;
    if (AWert < Aktuell)
        SetDatum(AWert);
}

void TDatePickerModell::SetMarkiereNr(int AWert) {
    AWert = std::clamp(AWert, int(mnWochentag), int(mnJahr));
    if (AWert == FMarkiereNr)
        return;
    // Checks the part that FMarkiereNr still names, so it has to run before the number changes.
    CheckEingabe();
    FMarkiereNr = AWert;
    Markiere(true);
}

void TDatePickerModell::Markiere(bool AMerkeS) {
    const TTeil T = Teile().at(FMarkiereNr);
    SetzeAuswahl(T.Start, T.Laenge);
    if (AMerkeS)
        Gemerkt = SelText();
}

void TDatePickerModell::CheckEingabe() {
    if (FMarkiereNr == mnWochentag)
        return;
    // After typing or a click there is just a caret. The whole part is selected again, but Gemerkt
    // must keep the text from before the typing.
    if (FSelLaenge == 0)
        Markiere(false);
    QString S = OhneLuecken(SelText());
    // A short year is filled up on the right before the limits apply, so that 202 means
    // 2020 and 1 means 1000, which the minimum year then replaces.
    if (FMarkiereNr == mnJahr && !S.isEmpty() && S.size() < 4)
        S = S.leftJustified(4, u'0');
    bool ZahlS = false;
    int Wert = S.toInt(&ZahlS);
    // Zero, or a part without a number, brings back Gemerkt; a day of 45 becomes 31.
    if (ZahlS && Wert > 0) {
        int Grenze = 31;
        if (FMarkiereNr == mnMonat) {
            Grenze = 12;
        } else if (FMarkiereNr == mnJahr) {
            Wert = std::max(Wert, DatumAusTag(FMinDatum).year());
            Grenze = DatumAusTag(FMaxDatum).year();
        }
        S = QString::number(std::min(Wert, Grenze));
    } else {
        S = Gemerkt;
    }
    // The fixed width keeps the later parts at their positions: 5 becomes 05.
    if (FMarkiereNr == mnJahr)
        S = S.leftJustified(4, u'0');
    else if (S.size() == 1)
        S.prepend(u'0');
    const int Start = FSelStart;
    ErsetzeAuswahl(S);
    SetzeAuswahl(Start, int(S.size()));

    TDateTime Tag = 0;
    // An impossible day such as 31.04. does not parse, so the old weekday name stays.
    if (DatumAusText(QStringView(FText).mid(4), Tag)) {
        const QString Name = WochentagTeil(Tag);
        if (FText.left(2) != Name)
            FText.replace(0, 2, Name);
    }
}

void TDatePickerModell::Verstellen(bool AAufS, int AWeite) {
    CheckEingabe();
    // AWeite counts for the weekday alone; SetDatum stops such a step at the limit.
    if (FMarkiereNr == mnWochentag)
        SetDatum(GanzerTag(Datum()) + (AAufS ? AWeite : -AWeite));
    else
        TeilVerstellen(AAufS ? 1 : -1);
}

void TDatePickerModell::TeilVerstellen(int AD) {
    const TDateTime Wert = Datum();
    const QDate D = DatumAusTag(Wert);
    const QDate Min = DatumAusTag(FMinDatum);
    const QDate Max = DatumAusTag(FMaxDatum);
    const bool MinJahrS = D.year() <= Min.year();
    const bool MaxJahrS = D.year() >= Max.year();
    switch (FMarkiereNr) {
    case mnTag: {
        // A day step stays within the month, so up does nothing on 31.12.; in the month of a limit
        // it ends at the limit's day.
        const int Tiefster = MinJahrS && D.month() == Min.month() ? Min.day() : 1;
        const int Hoechster = MaxJahrS && D.month() == Max.month() ? Max.day() : D.daysInMonth();
        if ((AD < 0 && D.day() <= Tiefster) || (AD > 0 && D.day() >= Hoechster))
            return;
        SetDatum(Wert + AD);
        break;
    }
    case mnMonat: {
        const int Tiefster = MinJahrS ? Min.month() : 1;
        const int Hoechster = MaxJahrS ? Max.month() : 12;
        if ((AD < 0 && D.month() <= Tiefster) || (AD > 0 && D.month() >= Hoechster))
            return;
        // addMonths shortens the day where needed (31.01.2021 to 28.02.2021), and SetDatum then
        // clamps: with a minimum of 15.03., one month down from 10.04. gives 15.03.
        SetDatum(TagAusDatum(D.addMonths(AD)));
        break;
    }
    // In the year of a limit the step goes to the limit itself: with a minimum of 10.03.2020, down
    // from 14.12.2020 gives 10.03.2020.
    case mnJahr:
        if (AD < 0 && MinJahrS)
            SetDatum(FMinDatum);
        else if (AD > 0 && MaxJahrS)
            SetDatum(FMaxDatum);
        else
            SetDatum(TagAusDatum(D.addMonths(12 * AD)));
        break;
    default:
        break;
    }
}

TEingabeErgebnis TDatePickerModell::TasteRunter(int ATaste, bool AReadOnlyS) {
    TEingabeErgebnis E{true, false};
    switch (ATaste) {
    case Qt::Key_Left:
        SetMarkiereNr(FMarkiereNr - 1);
        break;
    case Qt::Key_Right:
        SetMarkiereNr(FMarkiereNr + 1);
        break;
    case Qt::Key_Home:
        SetMarkiereNr(mnWochentag);
        break;
    case Qt::Key_End:
        SetMarkiereNr(mnJahr);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (AReadOnlyS) {
            E.PiepS = true;
        } else {
            const bool AufS = ATaste == Qt::Key_PageUp || ATaste == Qt::Key_Up;
            const bool SeiteS = ATaste == Qt::Key_PageUp || ATaste == Qt::Key_PageDown;
            Verstellen(AufS, SeiteS ? 7 : 1);
        }
        break;
    case Qt::Key_Delete:
        E.PiepS = AReadOnlyS;
        break;
    default:
        E.GenommenS = false;
        break;
    }
    return E;
}

TEingabeErgebnis TDatePickerModell::ZeichenGetippt(QChar AZeichen, bool AReadOnlyS) {
    TEingabeErgebnis E{true, false};
    if (AReadOnlyS) {
        E.PiepS = true;
        return E;
    }
    if (FMarkiereNr == mnWochentag)
        return E;
    const bool JahrS = FMarkiereNr == mnJahr;
    if (AZeichen == u'\b') {
        // Backspace blanks the whole part and keeps it selected. Gemerkt is untouched, so leaving
        // the part without typing restores the old number.
        Markiere(false);
        const QString Leer = JahrS ? QStringLiteral("____") : QStringLiteral("__");
        const int Start = FSelStart;
        ErsetzeAuswahl(Leer);
        SetzeAuswahl(Start, int(Leer.size()));
        return E;
    }
    if (AZeichen < u'0' || AZeichen > u'9')
        return E;
    // The first digit replaces the whole part: 2 typed over 14 gives 2_ with the caret on the gap,
    // which the next digit fills.
    if (FSelLaenge > 0) {
        const int Start = FSelStart;
        ErsetzeAuswahl(AZeichen + (JahrS ? QStringLiteral("___") : QStringLiteral("_")));
        SetzeAuswahl(Start + 1);
        return E;
    }
    bool GetipptS = false;
    if (ZeichenAmCaret() == u'_') {
        FText[FSelStart] = AZeichen;
        SetzeAuswahl(FSelStart + 1);
        GetipptS = true;
    }
    // With no gap left at the caret, day and month hand over to the next part, whose marking first
    // checks this one. The year has no successor: its fourth digit is accepted quietly, a fifth
    // beeps.
    if (ZeichenAmCaret() != u'_') {
        if (!JahrS)
            SetMarkiereNr(FMarkiereNr + 1);
        else if (!GetipptS)
            E.PiepS = true;
    }
    return E;
}

void TDatePickerModell::MausHoch() {
    // A selection dragged with the mouse counts as a click at its start, so that a digit
    // never overwrites more or less than one whole part.
    SetzeAuswahl(FSelStart);
    const int Pos = FSelStart;
    if (Pos <= 3)
        SetMarkiereNr(mnWochentag);
    else if (Pos <= 6)
        SetMarkiereNr(mnTag);
    else if (Pos <= 9)
        SetMarkiereNr(mnMonat);
    else
        SetMarkiereNr(mnJahr);
}
