#pragma once

#include "TPickerFeld.h"
#include "TTimePickerModell.h"

// The time input field: "07:00 " with the hours or the minutes marked (see
// TTimePickerModell), an up-down button beside it.
class TTimePicker : public TPickerFeld {
    Q_OBJECT
public:
    // Creates the field and its up-down button as children of AOwner; the time is now.
    explicit TTimePicker(QWidget *AOwner);

    TDateTime Zeit();
    void SetZeit(TDateTime AWert);
    int MarkiereNr() const { return FModell.MarkiereNr(); }
    void SetMarkiereNr(int AWert);

    // Top, Left and Width in this order, then the hours are marked.
    void Bounds(int ATop, int ALeft, int AWidth);
    void Markiere(bool AMerkeS);
    void Verstellen(bool AAufS, int AWeite);

    QString &Gemerkt() { return FModell.Gemerkt; }
    // Limits, applied when Zeit is written.
    TDateTime &MinZeit() { return FModell.MinZeit; }
    TDateTime &MaxZeit() { return FModell.MaxZeit; }
    const TTimePickerModell &ZeitModell() const { return FModell; }

protected:
    TPickerModell &Modell() override { return FModell; }

private:
    TTimePickerModell FModell;
};
