/*
 * Wraps one spin box and two buttons in a dialog that closes with accept or reject. The
 * constructor creates the widgets as children of the dialog, wires them and sets the captions.
 * SchalterEinrichten works out the geometry from the size of the labels, so the captions have to
 * be set before it, and FormShow puts the focus on the number.
 */
#include "TVortageForm.h"

#include "DialogRegeln.h"
#include "TSpinEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TVortageForm::TVortageForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), Label1(new QLabel(this)), SpinEdit1(new TSpinEdit(this)),
      Button1(new QPushButton(this)), Button2(new QPushButton(this)) {
    Label1->setObjectName(QStringLiteral("Label1"));
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    SpinEdit1->setRange(2, 9);
    // One character is enough because the largest value has one digit; a wider range needs a
    // larger length here too.
    SpinEdit1->SetzeMaxLength(1);
    SpinEdit1->setValue(3);
    SpinEdit1->SetzeOkSchalter(Button1);
    Label1->setBuddy(SpinEdit1);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpinEdit1, &TSpinEdit::Change, this, &TVortageForm::SpinEdit1Change);
    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
}

void TVortageForm::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Anzahl der Vorschautage"));
    Label1->setText(QStringLiteral("&Tage:"));
    Button1->setText(QStringLiteral("O&K"));
    Button2->setText(QStringLiteral("&Abbrechen"));
    SpinEdit1->setAccessibleName(OhneKuerzel(Label1->text()));
}

void TVortageForm::SchalterEinrichten() {
    SchalterGroessen(this);
    Label1->move(Rand, Label1->y());
    SpinEdit1->setGeometry(RechtsVonLabel(Label1), Rand, 2 * Label1->height(),
                           ControlHoehe(SpinEdit1->font(), SpinEdit1));
    // Label1 is centred only now because its position depends on the final top and height of
    // SpinEdit1.
    LabelZentrieren(Label1, SpinEdit1);
    const int Breite = SchalterReihe(Button1, Button2, SpinEdit1->y() + SpinEdit1->height() + Rand,
                                     TSchalterAbstand::Rand);
    ClientGroesse(Breite, ClientHoehe(Button1));
    FensterEinrichten();
}

void TVortageForm::FormShow() {
    SchriftartZuweisen();
    SpinEdit1->setFocus(Qt::OtherFocusReason);
    SpinEdit1->selectAll();
}

// A field holding only blanks counts as empty and disables OK.
void TVortageForm::SpinEdit1Change() {
    Button1->setEnabled(!SpinEdit1->text().trimmed().isEmpty());
}
