/*
 * Passes calls on to the time model and then mirrors the model's text and selection into the
 * field.
 */
#include "TTimePicker.h"

TTimePicker::TTimePicker(QWidget *AOwner) : TPickerFeld(AOwner) {
    // The base constructor cannot do this: Modell() is still pure virtual there.
    Anzeigen();
}

TDateTime TTimePicker::Zeit() {
    const TDateTime Wert = FModell.Zeit();
    // Reading normalises the text ("7_" becomes "07"), so the field needs refreshing.
    Anzeigen();
    return Wert;
}

void TTimePicker::SetZeit(TDateTime AWert) {
    FModell.SetZeit(AWert);
    Anzeigen();
}

void TTimePicker::SetMarkiereNr(int AWert) {
    FModell.SetMarkiereNr(AWert);
    Anzeigen();
}

void TTimePicker::Bounds(int ATop, int ALeft, int AWidth) {
    SetTop(ATop);
    SetLeft(ALeft);
    SetWidth(AWidth);
    SetMarkiereNr(TTimePickerModell::mnStunden);
}

void TTimePicker::Markiere(bool AMerkeS) {
    FModell.Markiere(AMerkeS);
    Anzeigen();
}

void TTimePicker::Verstellen(bool AAufS, int AWeite) {
    FModell.Verstellen(AAufS, AWeite);
    Anzeigen();
}
