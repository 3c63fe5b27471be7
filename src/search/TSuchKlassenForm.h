#pragma once

#include "Eintragssuche.h"
#include "dialogs/TDialogBasis.h"

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;
class TDaten;

// "Gefundene Einträge": the series an entry search found, one line each, with the entry part
// of the day information of the selected line's occurrence beside the list. The caller sets
// Suchbegriff, SuchNr and DatenRef, fills the list with SucheKlassenOk and shows the dialog;
// after OK, GetTagClass names the chosen occurrence.
class TSuchKlassenForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 13;

    TSuchKlassenForm(TAnzeige *AAnzeige, QWidget *AParent = nullptr);

    // The term in lower case.
    QString Suchbegriff;
    // Where to search, as bits: 1 short text, 2 long text, 3 both (TSuchBereich).
    int SuchNr = sbKurztext;
    // The collection to search; not owned.
    TDaten *DatenRef = nullptr;

    QLabel *Label1;
    QLabel *Label2;
    QListWidget *ListBox1;
    QTextEdit *RichEdit1;
    QPushButton *Button1;
    QPushButton *Button2;
    QMenu *PuRe1;

    // Fills the found list for a search that starts on the day ADatum and selects its first
    // line; false when nothing matches.
    bool SucheKlassenOk(TDateTime ADatum);
    // The occurrence of the selected line (empty without a selection).
    TTagClass GetTagClass() const;
    // Shows the entry part of the selected line's occurrence in RichEdit1.
    void InfosAnzeigen();

    void CaptionZuweisen() override;
    void SchalterEinrichten() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override;

private:
    void KopierenUpdate();

    // The occurrences of the lines, one per line of ListBox1.
    QList<TFundstelle> FFunde;
    QAction *FKopieren = nullptr;
};
