#pragma once

#include "TDatePickerModell.h"
#include "TPickerFeld.h"

#include <functional>

// The date input field: "Mo, 14.12.2020 " with one part marked at a time (see
// TDatePickerModell), an up-down button beside it. A read-only field beeps at every
// editing key; the marking can still be moved.
class TDatePicker : public TPickerFeld {
    Q_OBJECT
public:
    // Creates the field and its up-down button as children of AOwner. Limits and date
    // are today; an owner sets MinDatum and MaxDatum and places the picker with Bounds.
    explicit TDatePicker(QWidget *AOwner);

    TDateTime Datum();
    void SetDatum(TDateTime AWert);
    TDateTime MinDatum() const { return FModell.MinDatum(); }
    TDateTime MaxDatum() const { return FModell.MaxDatum(); }
    void SetMinDatum(TDateTime AWert);
    void SetMaxDatum(TDateTime AWert);
    int MarkiereNr() const { return FModell.MarkiereNr(); }
    void SetMarkiereNr(int AWert);

    // Top, Left and Width in this order, then the day is marked.
    void Bounds(int ATop, int ALeft, int AWidth);
    void Markiere(bool AMerkeS);
    void Verstellen(bool AAufS, int AWeite);
    void TeilVerstellen(int AD);

    QString &Gemerkt() { return FModell.Gemerkt; }
    const TDatePickerModell &DatumModell() const { return FModell; }

    // Run when the focus leaves the field for another control; by default it checks the
    // input. An owner may put its own handler here (it then checks the input itself).
    std::function<void()> OnExit;

protected:
    TPickerModell &Modell() override { return FModell; }
    void FeldVerlassen() override;

private:
    TDatePickerModell FModell;
};
