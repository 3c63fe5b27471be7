/*
 * Shows questions and notices as modal message boxes and turns the clicked button into a
 * TMeldungAntwort. Each call builds its own TMeldungsBox on the stack, blocks in exec until it
 * closes and reads the result before the box and its buttons are destroyed.
 */
#include "WidgetMeldungen.h"

#include "dialogs/DialogRegeln.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace {

QString Titel() {
    const QString Name = QApplication::applicationDisplayName();
    return Name.isEmpty() ? QStringLiteral("Kalvora") : Name;
}

// A message box centred on the screen, whatever window is active.
class TMeldungsBox : public QMessageBox {
public:
    TMeldungsBox(Icon AIcon, const QString &AText) : QMessageBox(AIcon, Titel(), AText) {
        // Plain text is forced because Qt would otherwise detect markup by itself and show such a
        // text formatted instead of as written.
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent *AEvent) override {
        QMessageBox::showEvent(AEvent);
        // Spontaneous show events come from the window system, for example on restoring a
        // minimised window; skipping them leaves a box where the user moved it.
        if (!AEvent->spontaneous())
            FensterEinrichten(this);
    }
};

void ZeigeMitOk(QMessageBox::Icon AIcon, const QString &AText) {
    TMeldungsBox Box(AIcon, AText);
    QPushButton *Ok = Box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    Box.setDefaultButton(Ok);
    Box.setEscapeButton(Ok);
    Box.exec();
}

} // namespace

TMeldungAntwort TWidgetMeldungen::Frage(const QString &AText, TFrageSchalter ASchalter) {
    TMeldungsBox Box(QMessageBox::Question, AText);
    QPushButton *Ja = Box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *Nein = Box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    QPushButton *Abbrechen =
        ASchalter.AbbrechenS ? Box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole)
                             : nullptr;
    QPushButton *Alle =
        ASchalter.AlleS ? Box.addButton(QStringLiteral("&Alle"), QMessageBox::YesRole) : nullptr;
    Box.setDefaultButton(Ja);
    // Escape and the window's close button never say yes: they cancel where that is offered,
    // else they answer no.
    Box.setEscapeButton(Abbrechen ? Abbrechen : Nein);
    Box.exec();
    const QAbstractButton *Geklickt = Box.clickedButton();
    if (Geklickt == Ja)
        return TMeldungAntwort::Ja;
    // Alle is null when the button was not offered; without the first test a null Geklickt would
    // match it and answer for everything.
    if (Alle && Geklickt == Alle)
        return TMeldungAntwort::Alle;
    if (Geklickt == Nein)
        return TMeldungAntwort::Nein;
    return Abbrechen ? TMeldungAntwort::Abbrechen : TMeldungAntwort::Nein;
}

void TWidgetMeldungen::Information(const QString &AText) {
    ZeigeMitOk(QMessageBox::Information, AText);
}

void TWidgetMeldungen::Fehler(const QString &AText) {
    ZeigeMitOk(QMessageBox::Critical, AText);
}
