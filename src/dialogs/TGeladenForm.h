#pragma once

#include "TDialogBasis.h"

class QListWidget;
class QPushButton;
class TDaten;
class TGeladenClass;

// Lists the calendar files loaded for display and removes a chosen one together with its
// entries. The caller sets GeladenRef and DatenRef before every showing (not owned).
class TGeladenForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 6;

    TGeladenForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    TGeladenClass *GeladenRef = nullptr;
    TDaten *DatenRef = nullptr;

    QListWidget *ListBox1;
    QPushButton *Button1;
    QPushButton *Button2;

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;
    // Fills the list from GeladenRef and selects the first line.
    void ListeZuweisen();

protected:
    void FormShow() override;

private:
    void Button1Click();
};
