/*
 * Offers the background colours as list lines whose row number is the colour number, so the
 * selected row is the whole choice and HintergrundFarbe looks the colour up from it. The base
 * class gets no TAnzeige; font and colour arrive through the two-argument SchriftartZuweisen.
 * FormShow remembers the row and done puts it back on a rejection.
 */
#include "THintergrundForm.h"

#include "DialogRegeln.h"
#include "Hintergrundfarben.h"
#include "controls/Vorlesen.h"

#include <QListWidget>
#include <QPushButton>

THintergrundForm::THintergrundForm(QWidget *AParent, int ABtnWidth, int ARand)
    : TDialogBasis(nullptr, AParent), ListBox1(new QListWidget(this)),
      Button1(new QPushButton(this)), Button2(new QPushButton(this)), FBtnWidth(ABtnWidth),
      FRand(ARand) {
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListeSagtZeile(ListBox1);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    SetzeHelpContext(HilfeNr);
    // This fills the list, so it has to run before a row can be selected below.
    CaptionZuweisen();
    // Until the owner sets a number, the usual background is chosen (never no line).
    SetzeHintergrundNr(HintergrundStandard);
}

void THintergrundForm::SetzeBtnWidth(int ABtnWidth) {
    FBtnWidth = ABtnWidth;
    SchalterEinrichten();
}

void THintergrundForm::SetzeRand(int ARand) {
    FRand = ARand;
    SchalterEinrichten();
}

int THintergrundForm::HintergrundNr() const {
    return ListBox1->currentRow();
}

void THintergrundForm::SetzeHintergrundNr(int ANr) {
    ListBox1->setCurrentRow(HintergrundNrKorrigiert(ANr));
}

QColor THintergrundForm::HintergrundFarbe() const {
    const THintergrundfarbe &F = Hintergrundfarbe(HintergrundNr());
    return QColor(F.Rot, F.Gruen, F.Blau);
}

void THintergrundForm::CaptionZuweisen(const QString &ACaption, const QString &ABtn1Caption,
                                       const QString &ABtn2Caption) {
    setWindowTitle(ACaption);
    Button1->setText(ABtn1Caption);
    Button2->setText(ABtn2Caption);
    ListBox1->setAccessibleName(OhneKuerzel(ACaption));
    // Clearing also drops the selected row, so after a later call a number has to be chosen again
    // with SetzeHintergrundNr, as the constructor does.
    ListBox1->clear();
    for (int Nr = 0; Nr < HintergrundAnzahl; ++Nr)
        ListBox1->addItem(HintergrundName(Nr));
}

void THintergrundForm::CaptionZuweisen() {
    CaptionZuweisen(QStringLiteral("Schrifthintergrund wählen"), QStringLiteral("O&K"),
                    QStringLiteral("&Abbrechen"));
}

void THintergrundForm::SchriftartZuweisen(const TSchrift &AFont, const QColor &AColor) {
    ::SchriftartZuweisen(this, AFont, AColor);
    SchalterEinrichten();
}

void THintergrundForm::SchalterEinrichten() {
    SchalterGroessen(this, FBtnWidth);
    // The row is laid out at height 0 just to learn the dialog's width, which the list needs; the
    // buttons move down once the list's height is known.
    const int Breite = SchalterReihe(Button1, Button2, 0, TSchalterAbstand::Rand, 0, FRand);
    ListBox1->setGeometry(FRand, FRand, Breite - 2 * FRand,
                          20 * ControlHoehe(ListBox1->font(), nullptr));
    const int Oben = ListBox1->y() + ListBox1->height() + FRand;
    Button1->move(Button1->x(), Oben);
    Button2->move(Button2->x(), Oben);
    ClientGroesse(Breite, ClientHoehe(Button1, FRand));
    FensterEinrichten();
}

void THintergrundForm::FormShow() {
    SchalterEinrichten();
    MerkItemIndex = ListBox1->currentRow();
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void THintergrundForm::done(int AResult) {
    // Escape and the close box come through here as well as Button2. If row 4 was selected at
    // showing and row 9 since, a rejection selects 4 again, while OK keeps 9. MerkItemIndex is -1
    // before the first showing, and then nothing is restored.
    if (AResult == QDialog::Rejected && MerkItemIndex >= 0)
        ListBox1->setCurrentRow(MerkItemIndex);
    TDialogBasis::done(AResult);
}
