/*
 * Asks for a search term and for one of three places to search in. An item's position in
 * RadioItems is the value that ItemIndex returns, so the order of the buttons and of their
 * captions must stay the same. Each change of the choice moves the tab stop of the group to the
 * chosen item. Edit1Change keeps the OK button in step with the field, and FormShow makes a first
 * choice if there is none.
 */
#include "TSuchenForm.h"

#include "controls/Vorlesen.h"
#include "dialogs/DialogRegeln.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TSuchenForm::TSuchenForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), Label1(new QLabel(this)), Edit1(new QLineEdit(this)),
      RadioGroup1(new QGroupBox(this)), RadioItems{}, Button1(new QPushButton(this)),
      Button2(new QPushButton(this)) {
    setObjectName(QStringLiteral("SuchenForm"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    for (int I = 0; I < 3; ++I) {
        RadioItems[I] = new QRadioButton(RadioGroup1);
        RadioItems[I]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(I));
    }
    Label1->setBuddy(Edit1);
    // No standard edit menu.
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    GanzLesen(Edit1);
    Button1->setDefault(true);
    setTabOrder(Edit1, RadioItems[0]);
    setTabOrder(RadioItems[0], Button1);
    setTabOrder(Button1, Button2);
    // Nothing is chosen at this point, so no item is reached by Tab. The first choice, made in
    // FormShow at the latest, sends toggled and sets up the tab stop.
    for (QRadioButton *R : RadioItems)
        R->setFocusPolicy(Qt::ClickFocus);

    // Tab stops at the chosen item only (the arrow keys choose within the group), so that
    // a screen reader names the choice in force.
    for (QRadioButton *R : RadioItems)
        connect(R, &QRadioButton::toggled, this, [this, R](bool AGewaehltS) {
            // A change of choice sends toggled twice, once from the item that loses the mark. Only
            // the item that gains it sets the tab stops.
            if (!AGewaehltS)
                return;
            for (QRadioButton *Andere : RadioItems)
                Andere->setFocusPolicy(Andere == R ? Qt::StrongFocus : Qt::ClickFocus);
            // Puts the new tab stop between the field and Button1, where the first item stood at
            // the start.
            setTabOrder(Edit1, R);
            setTabOrder(R, Button1);
        });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    KleinSchreiben(Edit1);
    connect(Edit1, &QLineEdit::textChanged, this, &TSuchenForm::Edit1Change);

    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
    // The field is still empty, so this disables the OK button from the start.
    Edit1Change();
}

void TSuchenForm::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Suche nach Einträgen"));
    Label1->setText(QStringLiteral("&Suchbegriff:"));
    RadioGroup1->setTitle(QStringLiteral("Suche &in"));
    const QStringList Items = QStringLiteral("Kurz&text\r\nLangte&xt\r\nKurz- &und Langtext")
                                  .split(QStringLiteral("\r\n"));
    // Relies on the text above having three parts; their order gives the positions 0, 1 and 2
    // their meaning.
    for (int I = 0; I < 3; ++I)
        RadioItems[I]->setText(Items.at(I));
    Button1->setText(QStringLiteral("O&K"));
    Button2->setText(QStringLiteral("&Abbrechen"));
    Edit1->setAccessibleName(OhneKuerzel(Label1->text()));
    RadioGroup1->setAccessibleName(OhneKuerzel(RadioGroup1->title()));
}

int TSuchenForm::ItemIndex() const {
    for (int I = 0; I < 3; ++I)
        if (RadioItems[I]->isChecked())
            return I;
    return -1;
}

// An index outside 0 to 2 is ignored and leaves the present choice as it is; -1 does not clear it.
// Checking one item releases the others, as radio buttons with a common parent exclude each other.
void TSuchenForm::SetItemIndex(int AIndex) {
    if (AIndex >= 0 && AIndex < 3)
        RadioItems[AIndex]->setChecked(true);
}

void TSuchenForm::SchalterEinrichten() {
    SchalterGroessen(this);
    Label1->move(Rand, Label1->y());
    const int EditHoehe = ControlHoehe(Edit1->font(), Edit1);
    // The field and the group are each twice as wide as the label, so the window grows with the
    // font.
    const int Breite = 2 * Label1->width();
    Edit1->setGeometry(RechtsVonLabel(Label1), Rand, Breite, EditHoehe);
    LabelZentrieren(Label1, Edit1);
    RadioGroup1->setGeometry(Edit1->x() + Edit1->width() + Rand, Edit1->y(), Breite, 5 * EditHoehe);
    // The three choices share the group's height below its title.
    const int Titel = QFontMetrics(RadioGroup1->font()).height();
    const int Zeile = (RadioGroup1->height() - Titel - 4) / 3;
    for (int I = 0; I < 3; ++I) {
        const int Hoehe = ControlHoehe(RadioItems[I]->font(), RadioItems[I]);
        // Centres each item in its share of the height. With a group 120 high, a title of 16 and
        // items of 21, a share is (120 - 16 - 4) / 3 = 33, and the items stand at 22, 55 and 88.
        RadioItems[I]->setGeometry(8, Titel + I * Zeile + (Zeile - Hoehe) / 2,
                                   std::max(0, Breite - 16), Hoehe);
    }
    const int ClientBreite = RadioGroup1->x() + RadioGroup1->width() + Rand;
    SchalterReihe(Button1, Button2, RadioGroup1->y() + RadioGroup1->height() + Rand,
                  TSchalterAbstand::Gleichmaessig, ClientBreite);
    ClientGroesse(ClientBreite, ClientHoehe(Button1));
    FensterEinrichten();
}

void TSuchenForm::FormShow() {
    SchriftartZuweisen();
    // Only the first showing finds no choice and takes the short text; later ones keep what was
    // chosen.
    if (ItemIndex() < 0)
        SetItemIndex(0);
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

void TSuchenForm::Edit1Change() {
    // Blanks count: a term of blanks can be searched.
    Button1->setEnabled(!Edit1->text().isEmpty());
}
