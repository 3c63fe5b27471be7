#include "SchriftDialog.h"

#include <QFontDialog>

namespace {

TSchriftDialogFunktion GSchriftDialog = nullptr;

} // namespace

bool SchriftDialogZeigen(QWidget *AEltern, TSchrift &ASchrift) {
    if (GSchriftDialog)
        return GSchriftDialog(AEltern, ASchrift);
    QFontDialog Dialog(ASchrift.Font, AEltern);
    Dialog.setWindowTitle(QStringLiteral("Schriftart"));
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    ASchrift.Font = Dialog.selectedFont();
    return true;
}

TSchriftDialogFunktion SetzeSchriftDialogFunktion(TSchriftDialogFunktion AFunktion) {
    TSchriftDialogFunktion Vorher = GSchriftDialog;
    GSchriftDialog = AFunktion;
    return Vorher;
}
