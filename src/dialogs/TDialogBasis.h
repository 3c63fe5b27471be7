#pragma once

#include <QDialog>
#include <QPointer>

class TAnzeige;

// What every dialog of the program shares: a fixed-size dialog created once and reused;
// at every showing it applies the display font and colour (SchriftartZuweisen), lays itself
// out from the sizes the font gives (SchalterEinrichten), centres itself on the screen
// (FensterEinrichten) and is then centred over the main window (its parent's window).
//
// A dialog sets its texts once in CaptionZuweisen, called from its constructor; its show
// handler FormShow runs when it is shown and normally begins with SchriftartZuweisen.
class TDialogBasis : public QDialog {
    Q_OBJECT
    // Number of the dialog's help text.
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetzeHelpContext)

public:
    // AAnzeige (not owned) is the display font and colour; AParent the main window.
    TDialogBasis(TAnzeige *AAnzeige, QWidget *AParent);

    int HelpContext() const { return FHelpContext; }
    void SetzeHelpContext(int AHelpContext) { FHelpContext = AHelpContext; }

    // Focus memory around a standard dialog opened over this one: MerkeActiveControl before,
    // FokusWiederherstellen after.
    QPointer<QWidget> MerkActiveControl;
    void MerkeActiveControl();
    void FokusWiederherstellen();

    TAnzeige *Anzeige() const { return FAnzeige; }

    virtual void CaptionZuweisen() = 0;
    // Applies the display font and colour, then SchalterEinrichten.
    virtual void SchriftartZuweisen();
    // Sizes and places every control and sets the client size, then FensterEinrichten.
    virtual void SchalterEinrichten() = 0;
    void FensterEinrichten();

protected:
    // The dialog's show handler.
    virtual void FormShow() = 0;
    // Runs whenever the dialog becomes the active window; arms the placement over the main
    // window for the next showing.
    virtual void FormActivate();

    // Sets the client size and keeps the dialog from being resized.
    void ClientGroesse(int ABreite, int AHoehe);

    void showEvent(QShowEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

    // Whether the next showing is centred over the main window.
    bool FUeberHauptfensterS = true;

private:
    TAnzeige *FAnzeige;
    int FHelpContext = 0;
};
