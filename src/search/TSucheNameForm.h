#pragma once

#include "dialogs/TDialogBasis.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;

// Finds the name days of a name in "Namenstage.dat". The term is kept in lower case from one
// showing to the next, and the result of the last search stays in the pane.
class TSucheNameForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 11;

    TSucheNameForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    // The current search term in lower case.
    QString SuchStr;

    QLabel *Label1;
    QLineEdit *Edit1;
    QCheckBox *CheckBox1;
    QPushButton *Button1;
    QPushButton *Button2;
    QTextEdit *RichEdit1;
    QMenu *PuRe1;

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

    // "&Suchen".
    void Button1Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override;

private:
    void Edit1Change();
};
