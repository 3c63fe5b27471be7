/*
 * Shows one line for each entry of GeladenRef->GeladenListe and removes entries one at a time,
 * after a question. A line's row number serves as the entry's index in that list, so the lines are
 * built anew after each removal to keep both in step. The dialog stays open for further removals.
 */
#include "TGeladenForm.h"

#include "DialogRegeln.h"
#include "controls/Vorlesen.h"
#include "data/TDaten.h"
#include "data/TGeladenClass.h"
#include "platform/Meldungen.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

TGeladenForm::TGeladenForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), ListBox1(new QListWidget(this)),
      Button1(new QPushButton(this)), Button2(new QPushButton(this)) {
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListeSagtZeile(ListBox1);
    // With autoDefault on, Button1 would become the default button while it has the focus, and
    // Enter would then start a removal instead of closing the dialog.
    Button1->setAutoDefault(false);
    Button2->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TGeladenForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    EntfKlicktSchalter(ListBox1, Button1);
    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
}

void TGeladenForm::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Geladene Dateien aus Liste entfernen"));
    Button1->setText(QStringLiteral("&Entfernen"));
    Button2->setText(QStringLiteral("S&chließen"));
    ListBox1->setAccessibleName(QStringLiteral("Geladene Dateien"));
}

void TGeladenForm::SchalterEinrichten() {
    SchalterGroessen(this);
    ListBox1->move(Rand, Rand);
    // Only the height counts here; the width is set below, once the button row has given the
    // dialog's width.
    ListBox1->resize(ListBox1->width(), 5 * Button1->height());
    const int Breite = SchalterReihe(Button1, Button2, ListBox1->y() + ListBox1->height() + Rand,
                                     TSchalterAbstand::Schalterbreite);
    ClientGroesse(Breite, ClientHoehe(Button1));
    ListBox1->resize(Breite - 2 * Rand, ListBox1->height());
    FensterEinrichten();
}

void TGeladenForm::ListeZuweisen() {
    ListBox1->clear();
    if (GeladenRef) {
        for (const TGeladenRec &R : GeladenRef->GeladenListe) {
            // A file "/tmp/Ferien.ics" with IdDatei 3 gives "Ferien.ics (3*)". Both values go into
            // one arg call, so a "%2" within a file name is not taken for a placeholder.
            ListBox1->addItem(
                QStringLiteral("%1 (%2*)")
                    .arg(QFileInfo(R.Filename).fileName(), QString::number(R.IdDatei)));
        }
    }
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void TGeladenForm::FormShow() {
    SchriftartZuweisen();
    ListeZuweisen();
    ListBox1->setFocus(Qt::OtherFocusReason);
    Button1->setEnabled(ListBox1->count() > 0);
}

void TGeladenForm::Button1Click() {
    const int Nr = ListBox1->currentRow();
    // currentRow is -1 when no line is selected, as in an empty list.
    if (!GeladenRef || Nr < 0 || Nr >= GeladenRef->Count())
        return;
    const QString Zeile = ListBox1->item(Nr)->text();
    if (Meldungen().Frage(
            QStringLiteral("Soll die Datei \"%1\" aus der Liste entfernt werden?").arg(Zeile)) !=
        TMeldungAntwort::Ja)
        return;
    // The id is read through Nr, so this has to come before DeleteNr, after which Nr no longer
    // denotes this entry.
    if (DatenRef)
        DatenRef->DeleteIdDatei(GeladenRef->GeladenListe[Nr].IdDatei);
    GeladenRef->DeleteNr(Nr);
    ListeZuweisen();
    ListBox1->setFocus(Qt::OtherFocusReason);
    Button1->setEnabled(ListBox1->count() > 0);
}
