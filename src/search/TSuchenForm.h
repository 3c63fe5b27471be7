#pragma once

#include "dialogs/TDialogBasis.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks for the term of an entry search and where to look for it. The caller puts the last
// term into Edit1 before showing it and reads the term and ItemIndex() afterwards; the choice
// of where to search stays from one showing to the next.
class TSuchenForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 12;

    TSuchenForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    // "Suche &in" with its three choices: short text, long text, both.
    QGroupBox *RadioGroup1;
    QRadioButton *RadioItems[3];
    QPushButton *Button1;
    QPushButton *Button2;

    // The chosen item of RadioGroup1 (0..2), -1 when none is chosen.
    int ItemIndex() const;
    void SetItemIndex(int AIndex);

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

protected:
    void FormShow() override;

private:
    void Edit1Change();
};
