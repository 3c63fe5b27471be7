#pragma once

#include "TDialogBasis.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;

// The settings of the calendar synchronisation: the address of the calendar collection, the
// user name and the password, whether the calendar is synchronised automatically and every
// how many minutes, and a status line that says what a synchronisation started
// here with "Jetzt abgleichen" is doing and how it ended. The caller puts the values into
// Edit1..Edit3, CheckBox1 and SpinEdit1 before showing it and reads them back after OK;
// JetztAbgleichen runs one synchronisation with what the fields hold while the dialog stays open.
class TAbgleichForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 15;

    TAbgleichForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1; // address of the calendar collection
    QLabel *Label2;
    QLineEdit *Edit2; // user name
    QLabel *Label3;
    QLineEdit *Edit3;     // password (not echoed)
    QCheckBox *CheckBox1; // "A&utomatisch abgleichen"
    QLabel *Label5;
    TSpinEdit *SpinEdit1; // minutes between two automatic runs (0: only at the start, after
                          // a save and before the end); enabled while CheckBox1 is checked
    QLabel *Label4;
    QLineEdit *Edit4;     // status line (read-only)
    QPushButton *Button3; // "&Jetzt abgleichen"
    QPushButton *Button1; // OK
    QPushButton *Button2; // Cancel

    // Runs one synchronisation (set by the main window). Called by "Jetzt abgleichen" once
    // the fields hold what a run needs, with the focus on the status line.
    std::function<void()> JetztAbgleichen;

    // Whether a secret store keeps the password; without one the status line says that the
    // password is asked for at each synchronisation (set before showing).
    void SetzeGeheimnisspeicherS(bool AVorhandenS) { FGeheimnisspeicherS = AVorhandenS; }
    bool GeheimnisspeicherS() const { return FGeheimnisspeicherS; }

    // Shows a progress text or a result in the status line; a screen reader at the line
    // speaks it.
    void Melden(const QString &AText);

    // Whether the fields hold an https address with a server and a user name; otherwise an
    // error box says what is missing and the focus goes to that field.
    bool EingabeOk();

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

    // OK keeps the dialog open while a given address or user name is not usable; both empty
    // is accepted (no synchronisation set up).
    void done(int AResult) override;

protected:
    void FormShow() override;

private:
    void Button3Click();
    void MinutenFreigeben();
    bool FGeheimnisspeicherS = false;
};
