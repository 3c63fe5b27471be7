#pragma once

#include "TDialogBasis.h"

#include <QColor>

class QListWidget;
class QPushButton;
struct TSchrift;

// Chooses the background colour of the text windows from 19 named colours. The one instance
// also holds the current choice between showings: HintergrundNr is its selected line.
// Unlike the other dialogs it is given its button width and margin, and the caller hands it
// the font and colour (SchriftartZuweisen(AFont, AColor)) before each showing. Cancel puts
// the selection back as it was when the dialog was shown.
class THintergrundForm : public TDialogBasis {
    Q_OBJECT
public:
    static constexpr int HilfeNr = 7;

    THintergrundForm(QWidget *AParent, int ABtnWidth, int ARand);

    QListWidget *ListBox1;
    QPushButton *Button1;
    QPushButton *Button2;

    int BtnWidth() const { return FBtnWidth; }
    void SetzeBtnWidth(int ABtnWidth);
    int Rand() const { return FRand; }
    void SetzeRand(int ARand);

    // The selected line; writing a number outside 0..18 selects 0.
    int HintergrundNr() const;
    void SetzeHintergrundNr(int ANr);
    // The colour of the selected line.
    QColor HintergrundFarbe() const;

    // Window title and button captions; fills the list anew with the colour names.
    void CaptionZuweisen(const QString &ACaption, const QString &ABtn1Caption,
                         const QString &ABtn2Caption);
    void CaptionZuweisen() override;
    using TDialogBasis::SchriftartZuweisen;
    void SchriftartZuweisen(const TSchrift &AFont, const QColor &AColor);
    void SchalterEinrichten() override;

    void done(int AResult) override;

protected:
    void FormShow() override;
    // The placement over the main window is used for the first showing only; later showings
    // stay centred on the screen.
    void FormActivate() override {}

private:
    int FBtnWidth;
    int FRand;
    int MerkItemIndex = -1;
};
