/*
 * Shows questions and notices as message boxes whose button texts are set here. Each call builds
 * its own box, blocks in exec until it is closed and keeps nothing afterwards; Frage then maps the
 * clicked button to a TMeldungAntwort.
 */
#include "WidgetMeldungen.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
QString Titel() {
    const QString Name = QApplication::applicationDisplayName();
    return Name.isEmpty() ? QStringLiteral("Kalvora") : Name;
}
} // namespace

TMeldungAntwort TWidgetMeldungen::Frage(const QString &AText, TFrageSchalter ASchalter) {
    QMessageBox Box(QMessageBox::Question, Titel(), AText);
    QPushButton *Ja = Box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *Nein = Box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    QPushButton *Alle =
        ASchalter.AlleS ? Box.addButton(QStringLiteral("&Alle"), QMessageBox::YesRole) : nullptr;
    QPushButton *Abbrechen =
        ASchalter.AbbrechenS ? Box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole)
                             : nullptr;
    Box.setDefaultButton(Ja);
    // Escape gives Abbrechen where it is offered, else Nein, so dismissing the box does not count
    // as consent.
    Box.setEscapeButton(Abbrechen ? Abbrechen : Nein);
    Box.exec();
    QAbstractButton *Geklickt = Box.clickedButton();
    if (Geklickt == Ja)
        return TMeldungAntwort::Ja;
    // The pointer is tested first because a missing button and a null clickedButton would compare
    // equal and give Alle.
    if (Alle && Geklickt == Alle)
        return TMeldungAntwort::Alle;
    if (Abbrechen && Geklickt == Abbrechen)
        return TMeldungAntwort::Abbrechen;
    return TMeldungAntwort::Nein;
}

void TWidgetMeldungen::Information(const QString &AText) {
    QMessageBox Box(QMessageBox::Information, Titel(), AText);
    Box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    Box.exec();
}

void TWidgetMeldungen::Fehler(const QString &AText) {
    QMessageBox Box(QMessageBox::Critical, Titel(), AText);
    Box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    Box.exec();
}
