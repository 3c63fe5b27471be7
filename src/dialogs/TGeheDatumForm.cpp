/*
 * Lets the user pick a date between KalMinDatum and KalMaxDatum and ends with accept or reject,
 * leaving the date in DatePicker for the caller. Range, connections and texts are set once in the
 * constructor, while each showing lays the controls out anew through SchriftartZuweisen, which
 * calls SchalterEinrichten.
 */
#include "TGeheDatumForm.h"

#include "DialogRegeln.h"
#include "controls/TDatePicker.h"

#include <QLabel>
#include <QPushButton>

TGeheDatumForm::TGeheDatumForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), Label1(new QLabel(this)), DatePicker(new TDatePicker(this)),
      Button1(new QPushButton(this)), Button2(new QPushButton(this)) {
    Label1->setObjectName(QStringLiteral("Label1"));
    DatePicker->setObjectName(QStringLiteral("DatePicker"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    DatePicker->SetMinDatum(KalMinDatum);
    DatePicker->SetMaxDatum(KalMaxDatum);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
}

void TGeheDatumForm::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Gehe zu Datum"));
    Label1->setText(QStringLiteral("&Datum:"));
    Button1->setText(QStringLiteral("O&K"));
    Button2->setText(QStringLiteral("&Abbrechen"));
    DatePicker->setAccessibleName(OhneKuerzel(Label1->text()));
}

void TGeheDatumForm::SchalterEinrichten() {
    SchalterGroessen(this);
    Label1->move(Rand, Label1->y());
    // The picker is placed from the label and is three times as wide, so the label needs its size
    // and position first.
    DatePicker->Bounds(Rand, RechtsVonLabel(Label1), 3 * Label1->width());
    LabelZentrieren(Label1, DatePicker);
    // The width is given to SchalterReihe here instead of being taken from its result, so the
    // buttons are arranged within three button widths.
    const int Breite = 3 * SchalterBreite;
    SchalterReihe(Button1, Button2, DatePicker->y() + DatePicker->height() + Rand,
                  TSchalterAbstand::Gleichmaessig, Breite);
    ClientGroesse(Breite, ClientHoehe(Button1));
    FensterEinrichten();
}

void TGeheDatumForm::FormShow() {
    SchriftartZuweisen();
    Label1->setBuddy(DatePicker);
    DatePicker->setFocus(Qt::OtherFocusReason);
}
