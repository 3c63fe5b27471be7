/*
 * Lets the user enter the access data and the rhythm of the calendar synchronisation and start a
 * run at once. The constructor builds and connects the controls, SchalterEinrichten lays them out
 * from the label widths, and FormShow prepares the state and the focus. CheckBox1 and SpinEdit1
 * together decide through MinutenFreigeben whether OK is available. OK and the button for an
 * immediate run share the check in EingabeOk, and the run itself is the function held in
 * JetztAbgleichen. The read-only Edit4 serves as status line.
 */
#include "TAbgleichForm.h"

#include "DialogRegeln.h"
#include "TSpinEdit.h"
#include "controls/Vorlesen.h"
#include "platform/Meldungen.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

// FormShow also compares the status line with this text to recognise its own notice.
const QString KeinSpeicherText =
    QStringLiteral("Kein Schlüsselbund verfügbar: Das Passwort wird bei jedem Abgleich erfragt "
                   "und nicht gespeichert.");

} // namespace

TAbgleichForm::TAbgleichForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), Label1(new QLabel(this)), Edit1(new QLineEdit(this)),
      Label2(new QLabel(this)), Edit2(new QLineEdit(this)), Label3(new QLabel(this)),
      Edit3(new QLineEdit(this)), CheckBox1(new QCheckBox(this)), Label5(new QLabel(this)),
      SpinEdit1(new TSpinEdit(this)), Label4(new QLabel(this)), Edit4(new QLineEdit(this)),
      Button3(new QPushButton(this)), Button1(new QPushButton(this)),
      Button2(new QPushButton(this)) {
    setObjectName(QStringLiteral("AbgleichForm"));
    const std::pair<QWidget *, const char *> Namen[] = {
        {Label1, "Label1"},       {Edit1, "Edit1"},     {Label2, "Label2"},
        {Edit2, "Edit2"},         {Label3, "Label3"},   {Edit3, "Edit3"},
        {CheckBox1, "CheckBox1"}, {Label5, "Label5"},   {SpinEdit1, "SpinEdit1"},
        {Label4, "Label4"},       {Edit4, "Edit4"},     {Button3, "Button3"},
        {Button1, "Button1"},     {Button2, "Button2"},
    };
    for (const auto &[W, Name] : Namen)
        W->setObjectName(QString::fromLatin1(Name));
    // The buddy receives the focus when the label's Alt key is pressed; a label cannot take it
    // itself.
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Label3->setBuddy(Edit3);
    Label4->setBuddy(Edit4);
    Label5->setBuddy(SpinEdit1);
    // The same range as the setting: up to a day; 0 leaves only the runs at the start,
    // after a save and before the end.
    SpinEdit1->setRange(0, 24 * 60);
    SpinEdit1->SetzeMaxLength(4);
    SpinEdit1->setValue(15);
    SpinEdit1->SetzeOkSchalter(Button1);
    CheckBox1->setChecked(true);
    Edit3->setEchoMode(QLineEdit::Password);
    Edit4->setReadOnly(true);
    for (QLineEdit *E : {Edit1, Edit2, Edit3, Edit4})
        E->setContextMenuPolicy(Qt::NoContextMenu);
    // The address, the user name and the status are read whole.
    GanzLesen(Edit1);
    GanzLesen(Edit2);
    GanzLesen(Edit4);
    Button1->setDefault(true);
    // With autoDefault on, this button would become the default while it has the focus, and Enter
    // would start a run instead of confirming the dialog.
    Button3->setAutoDefault(false);
    // Each call puts its second widget behind its first, so the chain has to run from front to
    // back.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, CheckBox1);
    setTabOrder(CheckBox1, SpinEdit1);
    setTabOrder(SpinEdit1, Edit4);
    setTabOrder(Edit4, Button3);
    setTabOrder(Button3, Button1);
    setTabOrder(Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TAbgleichForm::Button3Click);
    // Both controls report to the same method, because the OK button depends on the check box and
    // on the minutes text together.
    connect(CheckBox1, &QCheckBox::toggled, this, &TAbgleichForm::MinutenFreigeben);
    connect(SpinEdit1, &TSpinEdit::Change, this, &TAbgleichForm::MinutenFreigeben);
    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
}

void TAbgleichForm::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Kalenderabgleich"));
    Label1->setText(QStringLiteral("A&dresse der Kalendersammlung:"));
    Label2->setText(QStringLiteral("&Benutzername:"));
    Label3->setText(QStringLiteral("&Passwort:"));
    CheckBox1->setText(QStringLiteral("A&utomatisch abgleichen"));
    Label5->setText(QStringLiteral("Abgleich alle &Minuten:"));
    SpinEdit1->setAccessibleDescription(
        QStringLiteral("0: nur beim Start, nach dem Speichern und vor dem Beenden"));
    Label4->setText(QStringLiteral("&Status:"));
    Button3->setText(QStringLiteral("&Jetzt abgleichen"));
    Button1->setText(QStringLiteral("O&K"));
    Button2->setText(QStringLiteral("&Abbrechen"));
    // Screen readers get the label texts without the "&" markers. The names are derived from the
    // labels, so they have to be set after them.
    for (const auto &[L, E] : {std::pair{Label1, Edit1}, std::pair{Label2, Edit2},
                               std::pair{Label3, Edit3}, std::pair{Label4, Edit4}})
        E->setAccessibleName(OhneKuerzel(L->text()));
    SpinEdit1->setAccessibleName(OhneKuerzel(Label5->text()));
}

// Expects fonts and captions to be in place, since label widths and text widths are measured here.
// The buttons are sized first because their width and height enter into the last row.
void TAbgleichForm::SchalterEinrichten() {
    SchalterGroessen(this);
    const int EditHoehe = ControlHoehe(Edit1->font(), Edit1);
    int Links = 0;
    // All fields share one left edge, set by the label that reaches furthest right. Each label is
    // moved to the margin before it is measured, as its position counts too.
    for (QLabel *L : {Label1, Label2, Label3, Label5, Label4}) {
        L->move(Rand, L->y());
        Links = std::max(Links, RechtsVonLabel(L));
    }
    const int Breite = 4 * SchalterBreite;
    int Oben = Rand;
    // Places one row and moves Oben on to the next, so the order of the calls is the order on the
    // screen. The field comes before its label, which is centred on it.
    const auto Zeile = [&](QLabel *L, QWidget *E, int ABreite) {
        E->setGeometry(Links, Oben, ABreite, EditHoehe);
        LabelZentrieren(L, E);
        Oben += EditHoehe + Rand;
    };
    for (const auto &[L, E] :
         {std::pair{Label1, Edit1}, std::pair{Label2, Edit2}, std::pair{Label3, Edit3}})
        Zeile(L, E, Breite);
    // The check box below the password field, as wide as the fields; the minutes wide
    // enough for four digits.
    const int CheckHoehe = ControlHoehe(CheckBox1->font(), CheckBox1);
    CheckBox1->setGeometry(Links, Oben, Breite, CheckHoehe);
    Oben += CheckHoehe + Rand;
    Zeile(Label5, SpinEdit1,
          QFontMetrics(SpinEdit1->font()).horizontalAdvance(QStringLiteral("00000")) + 40);
    Zeile(Label4, Edit4, Breite);
    const int ClientBreite = Links + Breite + Rand;
    // "Jetzt abgleichen" on the left, as wide as its caption needs; OK and Cancel on the
    // right.
    const int Breite3 = std::max(
        SchalterBreite, QFontMetrics(Button3->font()).horizontalAdvance(Button3->text()) + 30);
    Button3->setGeometry(Rand, Oben, Breite3, Button3->height());
    // Built from the right edge inwards: Button1 is placed by the position of Button2, so Button2
    // must be moved first. With buttons 125 wide they start 135 and 270 to the left of the client
    // edge.
    Button2->move(ClientBreite - Rand - Button2->width(), Oben);
    Button1->move(Button2->x() - Rand - Button1->width(), Oben);
    // The height is read from Button1 and is right only after that button has been moved.
    ClientGroesse(ClientBreite, ClientHoehe(Button1));
    FensterEinrichten();
}

void TAbgleichForm::FormShow() {
    SchriftartZuweisen();
    MinutenFreigeben();
    // The notice goes only into an empty status line, so that an earlier result is not
    // overwritten. Once a password store is available, it is removed again, but any other text
    // stays.
    if (!FGeheimnisspeicherS && Edit4->text().isEmpty())
        Edit4->setText(KeinSpeicherText);
    else if (FGeheimnisspeicherS && Edit4->text() == KeinSpeicherText)
        Edit4->clear();
    // The first field still empty, else the address.
    QLineEdit *Erstes = Edit1;
    // With an address but no user name the focus goes to Edit2; with both filled in it returns to
    // the address. An empty password plays no part, as it may be left out.
    if (!Edit1->text().isEmpty())
        Erstes = Edit2->text().isEmpty() ? Edit2 : Edit1;
    Erstes->setFocus(Qt::OtherFocusReason);
    Erstes->selectAll();
}

// The label is disabled along with the field. With the check box off, OK is available even if the
// minutes are empty.
void TAbgleichForm::MinutenFreigeben() {
    Label5->setEnabled(CheckBox1->isChecked());
    SpinEdit1->setEnabled(CheckBox1->isChecked());
    // An emptied minutes field has no number to keep: OK waits for one (as Enter in it does).
    Button1->setEnabled(!CheckBox1->isChecked() || !SpinEdit1->text().trimmed().isEmpty());
}

void TAbgleichForm::Melden(const QString &AText) {
    MeldungZeigen(Edit4, AText);
}

bool TAbgleichForm::EingabeOk() {
    // Shows the message, then puts the cursor into the field concerned with its text selected,
    // ready to be typed over. It returns false so that each check can end with it directly.
    const auto Fehlt = [this](QLineEdit *AEdit, const QString &AText) {
        MerkeActiveControl();
        Meldungen().Fehler(AText);
        AEdit->setFocus(Qt::OtherFocusReason);
        AEdit->selectAll();
        return false;
    };
    const QUrl Adresse(Edit1->text().trimmed(), QUrl::StrictMode);
    if (!Adresse.isValid() || Adresse.scheme() != QLatin1String("https") ||
        Adresse.host().isEmpty())
        return Fehlt(Edit1, QStringLiteral("Bitte geben Sie die Adresse der Kalendersammlung "
                                           "an, beginnend mit \"https://\" (zum Beispiel "
                                           "\"https://server.example/dav/calendars/anna/"
                                           "privat/\")."));
    if (Edit2->text().trimmed().isEmpty())
        return Fehlt(Edit2, QStringLiteral("Bitte geben Sie den Benutzernamen an."));
    return true;
}

// Both accept and reject end up here. Cancel closes without a check, and so does OK while address
// and user name are both empty. If either is filled in, both must pass, and a failed check returns
// without closing the dialog.
void TAbgleichForm::done(int AResult) {
    if (AResult == QDialog::Accepted &&
        !(Edit1->text().trimmed().isEmpty() && Edit2->text().trimmed().isEmpty()) && !EingabeOk())
        return;
    TDialogBasis::done(AResult);
}

void TAbgleichForm::Button3Click() {
    // Unlike OK, this also refuses two empty fields, since a run needs an address and a user.
    // Without a function to call, nothing more happens after the check.
    if (!EingabeOk() || !JetztAbgleichen)
        return;
    // Progress and result are spoken from the status line.
    Edit4->setFocus(Qt::OtherFocusReason);
    // Called after the focus change, so that messages arriving during the run find the status line
    // focused.
    JetztAbgleichen();
}
