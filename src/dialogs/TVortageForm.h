#pragma once

#include "TDialogBasis.h"

class QLabel;
class QPushButton;
class TSpinEdit;

// Asks for the number of preview days (2 to 9). The caller puts its number into SpinEdit1
// and, on OK, reads SpinEdit1->Value().
class TVortageForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 14;

    TVortageForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    QLabel *Label1;
    TSpinEdit *SpinEdit1;
    QPushButton *Button1;
    QPushButton *Button2;

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

protected:
    void FormShow() override;

private:
    void SpinEdit1Change();
};
