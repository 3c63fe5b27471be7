#pragma once

#include "Erinnerungsplan.h"
#include "dialogs/TDialogBasis.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TSpinEdit;
class TTimePicker;

// "Erinnerungen": reminders on or off, the minutes before an appointment (0 to 1440), whether
// and at what time whole-day entries remind, and whether kalvora-erinnerung starts at login.
// The caller puts the settings in with Setzen and, on OK, reads them with Werte.
class TErinnerungenForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 17;

    TErinnerungenForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    QCheckBox *CheckBox1; // reminders on
    QLabel *Label1;
    TSpinEdit *SpinEdit1; // minutes before
    QCheckBox *CheckBox2; // whole-day entries
    QLabel *Label2;
    TTimePicker *TimePicker1; // their time
    QCheckBox *CheckBox3;     // after login
    QPushButton *Button1;
    QPushButton *Button2;

    void Setzen(const TErinnerungsWerte &AWerte);
    TErinnerungsWerte Werte();

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

protected:
    void FormShow() override;

private:
    void Freigeben();
};
