/*
 * Asks for one password and lets the user accept it only while the field holds some text. The user
 * name affects nothing but the window title, so SetzeBenutzer runs CaptionZuweisen again to renew
 * it. The password stays in Edit1 after closing, until the caller or the next showing clears it.
 */
#include "TPasswortForm.h"

#include "DialogRegeln.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TPasswortForm::TPasswortForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), Label1(new QLabel(this)), Edit1(new QLineEdit(this)),
      Button1(new QPushButton(this)), Button2(new QPushButton(this)) {
    setObjectName(QStringLiteral("PasswortForm"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // The buddy makes the label's shortcut, Alt+P from "&Passwort:", move the focus to Edit1.
    Label1->setBuddy(Edit1);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // An empty password is no answer.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString &AText) { Button1->setEnabled(!AText.isEmpty()); });
    // The field starts empty and textChanged comes only with a change, so the first state has to
    // be set by hand.
    Button1->setEnabled(false);
    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
}

void TPasswortForm::SetzeBenutzer(const QString &ABenutzer) {
    FBenutzer = ABenutzer;
    CaptionZuweisen();
}

void TPasswortForm::CaptionZuweisen() {
    // The password asked for here is used for the run and never kept (it is kept only
    // through the settings dialog, in the secret store); the title says so, as it is what a
    // screen reader speaks first.
    setWindowTitle(
        FBenutzer.isEmpty()
            ? QStringLiteral("Passwort für den Kalenderabgleich (wird nicht gespeichert)")
            : QStringLiteral("Passwort für den Kalenderabgleich von %1 (wird nicht "
                             "gespeichert)")
                  .arg(FBenutzer));
    Label1->setText(QStringLiteral("&Passwort:"));
    Button1->setText(QStringLiteral("O&K"));
    Button2->setText(QStringLiteral("&Abbrechen"));
    Edit1->setAccessibleName(OhneKuerzel(Label1->text()));
}

void TPasswortForm::SchalterEinrichten() {
    SchalterGroessen(this);
    Label1->move(Rand, Label1->y());
    Edit1->setGeometry(RechtsVonLabel(Label1), Rand, 2 * SchalterBreite,
                       ControlHoehe(Edit1->font(), Edit1));
    LabelZentrieren(Label1, Edit1);
    // The dialog's width follows from the right edge of the field plus a margin, and the button
    // row is then arranged within that width.
    const int Breite = Edit1->x() + Edit1->width() + Rand;
    SchalterReihe(Button1, Button2, Edit1->y() + Edit1->height() + Rand,
                  TSchalterAbstand::Gleichmaessig, Breite);
    ClientGroesse(Breite, ClientHoehe(Button1));
    FensterEinrichten();
}

void TPasswortForm::FormShow() {
    SchriftartZuweisen();
    // Clearing a filled field emits textChanged, which disables Button1 again; if the field is
    // already empty, no signal comes, but Button1 is disabled from before.
    Edit1->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
}
