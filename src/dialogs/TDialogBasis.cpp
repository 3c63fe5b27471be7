/*
 * Turns Qt's show and activation events into the FormShow and FormActivate hooks of the dialogs. A
 * showing runs FormShow first, which normally sizes the dialog, and centres it over the parent's
 * window only afterwards, since centring depends on the final size.
 */
#include "TDialogBasis.h"

#include "DialogRegeln.h"
#include "TAnzeige.h"

#include <QEvent>
#include <QShowEvent>

TDialogBasis::TDialogBasis(TAnzeige *AAnzeige, QWidget *AParent)
    : QDialog(AParent), FAnzeige(AAnzeige) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
}

void TDialogBasis::MerkeActiveControl() {
    MerkActiveControl = focusWidget();
}

void TDialogBasis::FokusWiederherstellen() {
    ::FokusWiederherstellen(this, MerkActiveControl);
}

void TDialogBasis::SchriftartZuweisen() {
    if (FAnzeige)
        ::SchriftartZuweisen(this, FAnzeige->Schrift(), FAnzeige->Hintergrund());
    // Runs without a TAnzeige too, so the controls are still laid out.
    SchalterEinrichten();
}

void TDialogBasis::FensterEinrichten() {
    ::FensterEinrichten(this);
}

void TDialogBasis::FormActivate() {
    FUeberHauptfensterS = true;
}

void TDialogBasis::ClientGroesse(int ABreite, int AHoehe) {
    setFixedSize(ABreite, AHoehe);
}

void TDialogBasis::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window; they must not reset the dialog's contents.
    if (AEvent->spontaneous())
        return;
    FormShow();
    if (FUeberHauptfensterS && parentWidget()) {
        UeberHauptfensterZentrieren(this, parentWidget()->window());
        FUeberHauptfensterS = false;
    }
}

void TDialogBasis::changeEvent(QEvent *AEvent) {
    QDialog::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}
