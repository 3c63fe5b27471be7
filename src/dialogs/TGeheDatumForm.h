#pragma once

#include "TDialogBasis.h"

class QLabel;
class QPushButton;
class TDatePicker;

// Asks for a date to go to. The caller sets DatePicker's date before showing and, on OK,
// reads DatePicker->Datum().
class TGeheDatumForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 5;

    TGeheDatumForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    QLabel *Label1;
    TDatePicker *DatePicker;
    QPushButton *Button1;
    QPushButton *Button2;

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

protected:
    void FormShow() override;
};
