/*
 * Passes the date operations on to FModell, which holds the date text, the limits and the marking,
 * and then calls Anzeigen so that the field shows the result. Leaving the field runs OnExit,
 * preset to the input check.
 */
#include "TDatePicker.h"

TDatePicker::TDatePicker(QWidget *AOwner) : TPickerFeld(AOwner) {
    OnExit = [this] { CheckEingabe(); };
    Anzeigen();
}

TDateTime TDatePicker::Datum() {
    // Reading the date checks the input and may rewrite text and selection, so the field is shown
    // again afterwards.
    const TDateTime Wert = FModell.Datum();
    Anzeigen();
    return Wert;
}

void TDatePicker::SetDatum(TDateTime AWert) {
    FModell.SetDatum(AWert);
    Anzeigen();
}

void TDatePicker::SetMinDatum(TDateTime AWert) {
    FModell.SetMinDatum(AWert);
    Anzeigen();
}

void TDatePicker::SetMaxDatum(TDateTime AWert) {
    FModell.SetMaxDatum(AWert);
    Anzeigen();
}

void TDatePicker::SetMarkiereNr(int AWert) {
    FModell.SetMarkiereNr(AWert);
    Anzeigen();
}

void TDatePicker::Bounds(int ATop, int ALeft, int AWidth) {
    SetTop(ATop);
    SetLeft(ALeft);
    SetWidth(AWidth);
    SetMarkiereNr(TDatePickerModell::mnTag);
}

void TDatePicker::Markiere(bool AMerkeS) {
    FModell.Markiere(AMerkeS);
    Anzeigen();
}

void TDatePicker::Verstellen(bool AAufS, int AWeite) {
    FModell.Verstellen(AAufS, AWeite);
    Anzeigen();
}

void TDatePicker::TeilVerstellen(int AD) {
    FModell.TeilVerstellen(AD);
    Anzeigen();
}

void TDatePicker::FeldVerlassen() {
    if (OnExit)
        OnExit();
}
