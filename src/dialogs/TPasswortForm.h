#pragma once

#include "TDialogBasis.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the password of one synchronisation where no secret store keeps it. The text is
// not echoed; the caller reads Edit1 after OK and clears it (the password is not kept).
class TPasswortForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 16;

    TPasswortForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1;
    QPushButton *Button2;

    // The user the password is asked for (in the window title).
    void SetzeBenutzer(const QString &ABenutzer);

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

protected:
    void FormShow() override;

private:
    QString FBenutzer;
};
