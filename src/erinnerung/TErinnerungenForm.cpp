/*
 * A caller's settings go into the controls with Setzen and come back out with Werte; between the
 * two, the controls themselves hold the state. Freigeben works out from them which controls can be
 * used and whether OK is offered, and runs whenever the reminder switch, the whole-day switch or
 * the minutes change. The constructor sets names, tab order and connections first and ends with
 * default values, so the dialog is consistent even before a caller fills it. SchalterEinrichten
 * computes the layout from fonts and caption widths.
 */
#include "TErinnerungenForm.h"

#include "controls/TTimePicker.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TSpinEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

TErinnerungenForm::TErinnerungenForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), CheckBox1(new QCheckBox(this)), Label1(new QLabel(this)),
      SpinEdit1(new TSpinEdit(this)), CheckBox2(new QCheckBox(this)), Label2(new QLabel(this)),
      TimePicker1(new TTimePicker(this)), CheckBox3(new QCheckBox(this)),
      Button1(new QPushButton(this)), Button2(new QPushButton(this)) {
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Label2->setObjectName(QStringLiteral("Label2"));
    TimePicker1->setObjectName(QStringLiteral("TimePicker1"));
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    SpinEdit1->setRange(0, TErinnerungsWerte::VorlaufMax);
    // The largest lead, 1440, needs four digits; 9999 has four as well, so the length alone does
    // not keep the range.
    SpinEdit1->SetzeMaxLength(4);
    SpinEdit1->SetzeOkSchalter(Button1);
    Label1->setBuddy(SpinEdit1);
    Label2->setBuddy(TimePicker1);
    Button1->setDefault(true);
    // Each call places its second control directly after its first, so the pairs must form one
    // unbroken chain.
    setTabOrder(CheckBox1, SpinEdit1);
    setTabOrder(SpinEdit1, CheckBox2);
    setTabOrder(CheckBox2, TimePicker1);
    setTabOrder(TimePicker1, CheckBox3);
    setTabOrder(CheckBox3, Button1);
    setTabOrder(Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::toggled, this, &TErinnerungenForm::Freigeben);
    connect(CheckBox2, &QCheckBox::toggled, this, &TErinnerungenForm::Freigeben);
    connect(SpinEdit1, &TSpinEdit::Change, this, &TErinnerungenForm::Freigeben);
    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
    Setzen(TErinnerungsWerte());
}

void TErinnerungenForm::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Erinnerungen"));
    // The mnemonics E, M, G, U, N, K and A all differ; Qt treats a letter used twice as ambiguous
    // and no longer triggers the control at once.
    CheckBox1->setText(QStringLiteral("&Erinnerungen ein"));
    Label1->setText(QStringLiteral("&Minuten vor einem Termin:"));
    CheckBox2->setText(QStringLiteral("An &ganzt\u00e4gige Eintr\u00e4ge erinnern"));
    Label2->setText(QStringLiteral("&Uhrzeit f\u00fcr ganzt\u00e4gige Eintr\u00e4ge:"));
    CheckBox3->setText(
        QStringLiteral("Auch nach der A&nmeldung erinnern, ohne Kalvora zu \u00f6ffnen"));
    Button1->setText(QStringLiteral("O&K"));
    Button2->setText(QStringLiteral("&Abbrechen"));
    // Taken from the labels, so these lines must follow the setText calls above.
    SpinEdit1->setAccessibleName(OhneKuerzel(Label1->text()));
    TimePicker1->setAccessibleName(OhneKuerzel(Label2->text()));
}

void TErinnerungenForm::Setzen(const TErinnerungsWerte &AWerte) {
    CheckBox1->setChecked(AWerte.AnS);
    SpinEdit1->setValue(std::clamp(AWerte.Vorlauf, 0, TErinnerungsWerte::VorlaufMax));
    CheckBox2->setChecked(AWerte.GanztagS);
    // 1439 is 23:59, the last minute of a day: 510 gives 8 and 30, thus 08:30, while 1500 is cut
    // to 23:59.
    const int Minute = std::clamp(AWerte.GanztagMinute, 0, 1439);
    TimePicker1->SetZeit(KodiereZeit(Minute / 60, Minute % 60));
    CheckBox3->setChecked(AWerte.NachAnmeldungS);
    // toggled is emitted only when a box really changes, so values equal to those shown would not
    // bring the enabled states up to date.
    Freigeben();
}

// Disabled controls are read too: switching reminders off keeps the lead and the time of day for
// when they are switched on again.
TErinnerungsWerte TErinnerungenForm::Werte() {
    TErinnerungsWerte W;
    W.AnS = CheckBox1->isChecked();
    W.Vorlauf = std::clamp(SpinEdit1->Value(), 0, TErinnerungsWerte::VorlaufMax);
    W.GanztagS = CheckBox2->isChecked();
    W.GanztagMinute = MinuteDesTages(TimePicker1->Zeit());
    W.NachAnmeldungS = CheckBox3->isChecked();
    return W;
}

void TErinnerungenForm::Freigeben() {
    const bool AnS = CheckBox1->isChecked();
    Label1->setEnabled(AnS);
    SpinEdit1->setEnabled(AnS);
    CheckBox2->setEnabled(AnS);
    Label2->setEnabled(AnS && CheckBox2->isChecked());
    TimePicker1->setEnabled(AnS && CheckBox2->isChecked());
    CheckBox3->setEnabled(AnS);
    // A blank minutes field blocks OK only while reminders are on; with them off the lead does not
    // matter.
    Button1->setEnabled(!AnS || !SpinEdit1->text().trimmed().isEmpty());
}

void TErinnerungenForm::SchalterEinrichten() {
    SchalterGroessen(this);
    const int CheckHoehe = ControlHoehe(CheckBox1->font(), CheckBox1);
    const int SpinHoehe = ControlHoehe(SpinEdit1->font(), SpinEdit1);
    // Four box heights are added for the indicator and its spacing: a text of 200 pixels in a box
    // 20 high gives 280. The height is the one before setGeometry, whose arguments are evaluated
    // first.
    const auto Breite = [](QCheckBox *C) {
        return QFontMetrics(C->font()).horizontalAdvance(C->text()) + 4 * C->height();
    };
    int Oben = Rand;
    CheckBox1->setGeometry(Rand, Oben, Breite(CheckBox1), CheckHoehe);
    Oben += CheckHoehe + Rand;
    // Both fields start at the same x, beyond the longer of the two labels.
    const int Links = std::max(RechtsVonLabel(Label1), RechtsVonLabel(Label2));
    Label1->move(Rand, Label1->y());
    SpinEdit1->setGeometry(Links, Oben, 3 * Label1->height(), SpinHoehe);
    LabelZentrieren(Label1, SpinEdit1);
    Oben += SpinHoehe + Rand;
    CheckBox2->setGeometry(Rand, Oben, Breite(CheckBox2), CheckHoehe);
    Oben += CheckHoehe + Rand;
    Label2->move(Rand, Label2->y());
    TimePicker1->Bounds(Oben, Links, 3 * SpinHoehe);
    LabelZentrieren(Label2, TimePicker1);
    // The next row follows from the picker's actual lower edge, not from the height of the other
    // rows.
    Oben = TimePicker1->y() + TimePicker1->height() + Rand;
    CheckBox3->setGeometry(Rand, Oben, Breite(CheckBox3), CheckHoehe);
    Oben += CheckHoehe + Rand;
    int ClientBreite = SchalterReihe(Button1, Button2, Oben, TSchalterAbstand::Rand);
    for (QWidget *W : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2),
                       static_cast<QWidget *>(CheckBox3), static_cast<QWidget *>(TimePicker1)})
        ClientBreite = std::max(ClientBreite, W->x() + W->width() + Rand);
    // The buttons stay at the right edge.
    Button2->move(ClientBreite - Rand - Button2->width(), Oben);
    // Depends on Button2 having been moved: with a width of 400, a margin of 10 and buttons of 80,
    // Button2 stands at 310 and Button1 at 220.
    Button1->move(Button2->x() - Rand - Button1->width(), Oben);
    ClientGroesse(ClientBreite, ClientHoehe(Button1));
    FensterEinrichten();
}

void TErinnerungenForm::FormShow() {
    SchriftartZuweisen();
    CheckBox1->setFocus(Qt::OtherFocusReason);
}
