#include "SchriftDialog.h"

#include "controls/Vorlesen.h"

#include <QAbstractItemView>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

TSchriftDialogFunktion GSchriftDialog = nullptr;

// A label's text as it is spoken: without the mnemonic's ampersand and the colon.
QString OhneKuerzel(QString AText) {
    AText.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    AText.replace(QLatin1String("&&"), QLatin1String("&"));
    AText.remove(QRegularExpression(QStringLiteral(":$")));
    return AText;
}

} // namespace

void ListenBenennen(QWidget *ADialog) {
    // Qt's font dialog names its lists by labels whose buddies they are (or the edit lines
    // in front of them); a list itself has no name, and only its size would be heard.
    for (QLabel *Label : ADialog->findChildren<QLabel *>()) {
        QWidget *Ziel = Label->buddy();
        if (Ziel && !qobject_cast<QAbstractItemView *>(Ziel) && Ziel->focusProxy())
            Ziel = Ziel->focusProxy();
        auto *Liste = qobject_cast<QAbstractItemView *>(Ziel);
        if (!Liste)
            continue;
        Liste->setAccessibleName(OhneKuerzel(Label->text()));
        ListeSagtZeile(Liste);
    }
    // The size list stands under the size field, the label's buddy: it takes the name left
    // over.
    for (QLabel *Label : ADialog->findChildren<QLabel *>()) {
        auto *Feld = qobject_cast<QLineEdit *>(Label->buddy());
        if (!Feld || Feld->focusProxy())
            continue;
        for (QAbstractItemView *Liste : ADialog->findChildren<QAbstractItemView *>()) {
            if (!Liste->accessibleName().isEmpty() || !Liste->isVisibleTo(ADialog))
                continue;
            Liste->setAccessibleName(OhneKuerzel(Label->text()));
            ListeSagtZeile(Liste);
            break;
        }
    }
}

bool SchriftDialogZeigen(QWidget *AEltern, TSchrift &ASchrift) {
    if (GSchriftDialog)
        return GSchriftDialog(AEltern, ASchrift);
    QFontDialog Dialog(ASchrift.Font, AEltern);
    Dialog.setWindowTitle(QStringLiteral("Schriftart"));
    ListenBenennen(&Dialog);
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
