/*
 * Lets the user type a name and lists its name days in a read-only pane below. Button1Click stores
 * the term in lower case in SuchStr, passes it to NamenSuchen and puts the caret on the first
 * result line. The focus then stays in the pane, where the event filter sends the next typed
 * character back to the input field as the start of a new term. FormShow restores the term from
 * SuchStr and leaves the pane's text alone unless it is empty.
 */
#include "TSucheNameForm.h"

#include "Namenstage.h"
#include "dialogs/DialogRegeln.h"
#include "platform/Klang.h"
#include "platform/Programmordner.h"
#include "platform/Zeichen.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

TSucheNameForm::TSucheNameForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), Label1(new QLabel(this)), Edit1(new QLineEdit(this)),
      CheckBox1(new QCheckBox(this)), Button1(new QPushButton(this)),
      Button2(new QPushButton(this)), RichEdit1(new QTextEdit(this)), PuRe1(new QMenu(this)) {
    setObjectName(QStringLiteral("SucheNameForm"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    PuRe1->setObjectName(QStringLiteral("PuRe1"));
    Label1->setBuddy(Edit1);
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setReadOnly(true);
    // Must follow setReadOnly, which sets flags of its own and would take away the keyboard
    // selection.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    RichEdit1->installEventFilter(this);
    Button1->setDefault(true);
    // In a dialog a focused push button normally becomes the default button; with this off,
    // Button2 does not take that role from Button1.
    Button2->setAutoDefault(false);
    setTabOrder(Edit1, CheckBox1);
    setTabOrder(CheckBox1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, RichEdit1);

    connect(Button1, &QPushButton::clicked, this, &TSucheNameForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    KleinSchreiben(Edit1);
    connect(Edit1, &QLineEdit::textChanged, this, &TSucheNameForm::Edit1Change);

    QAction *Alles = PuRe1->addAction(QStringLiteral("Alles markieren"));
    Alles->setObjectName(QStringLiteral("PuRe1AllesMarkieren"));
    Alles->setShortcut(Qt::CTRL | Qt::Key_A);
    connect(Alles, &QAction::triggered, RichEdit1, &QTextEdit::selectAll);
    QAction *Kopieren = PuRe1->addAction(QStringLiteral("Kopieren"));
    Kopieren->setObjectName(QStringLiteral("PuRe1Kopieren"));
    Kopieren->setShortcut(Qt::CTRL | Qt::Key_C);
    // copyAvailable reports changes only, so the state before the first selection is set here.
    Kopieren->setEnabled(false);
    connect(Kopieren, &QAction::triggered, RichEdit1, &QTextEdit::copy);
    connect(RichEdit1, &QTextEdit::copyAvailable, Kopieren, &QAction::setEnabled);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PuRe1->popup(RichEdit1->viewport()->mapToGlobal(P)); });

    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
}

void TSucheNameForm::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Suche Namenstag"));
    Label1->setText(QStringLiteral("&Name:"));
    CheckBox1->setText(QStringLiteral("&Genaue Übereinstimmung"));
    Button1->setText(QStringLiteral("&Suchen"));
    Button2->setText(QStringLiteral("S&chließen"));
    Edit1->setAccessibleName(OhneKuerzel(Label1->text()));
    RichEdit1->setAccessibleName(QStringLiteral("Namenstage"));
}

void TSucheNameForm::SchalterEinrichten() {
    SchalterGroessen(this);
    Label1->move(Rand, Label1->y());
    const int EditHoehe = ControlHoehe(Edit1->font(), Edit1);
    Edit1->setGeometry(RechtsVonLabel(Label1), Rand, Edit1->width(), EditHoehe);
    LabelZentrieren(Label1, Edit1);
    CheckBox1->setGeometry(Rand, Edit1->y() + EditHoehe + Rand, CheckBox1->width(),
                           ControlHoehe(CheckBox1->font(), CheckBox1));
    RichEdit1->setGeometry(Rand, CheckBox1->y() + CheckBox1->height() + Rand, RichEdit1->width(),
                           10 * EditHoehe);
    // The width of the window results from the row of buttons, so it is known only now. The rows
    // above were placed with their old widths and are stretched to it afterwards.
    const int Breite = SchalterReihe(Button1, Button2, RichEdit1->y() + RichEdit1->height() + Rand,
                                     TSchalterAbstand::Schalterbreite);
    ClientGroesse(Breite, ClientHoehe(Button1));
    for (QWidget *W : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(RichEdit1),
                       static_cast<QWidget *>(CheckBox1)})
        W->resize(std::max(0, Breite - W->x() - Rand), W->height());
    FensterEinrichten();
}

void TSucheNameForm::FormShow() {
    SchriftartZuweisen();
    Edit1->setText(SuchStr);
    // setText sends textChanged only when the text differs, so the state of the button is brought
    // up to date explicitly.
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
    // Empty before the first search only, as each search leaves at least one line.
    if (RichEdit1->document()->isEmpty())
        RichEdit1->setPlainText(QStringLiteral("Namenstage:"));
    QTextCursor C = RichEdit1->textCursor();
    C.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(C);
}

void TSucheNameForm::Edit1Change() {
    // Only this check trims. The term itself is searched with its blanks, so a blank at the end of
    // a name counts.
    Button1->setEnabled(!Edit1->text().trimmed().isEmpty());
}

void TSucheNameForm::Button1Click() {
    // NamenSuchen compares with name lines in lower case, so a term with capitals would never
    // match.
    SuchStr = Edit1->text().toLower();
    Edit1->setText(SuchStr);
    RichEdit1->clear();
    // Moves the focus to the pane, so the arrow keys read the results and the event filter sees
    // the next keys.
    RichEdit1->setFocus(Qt::OtherFocusReason);
    const TNamenSuche Suche =
        NamenSuchen(NamenstageDatei(ProgrammOrdner()), SuchStr, CheckBox1->isChecked());
    if (Suche.HinweisS)
        HinweisKlang();
    RichEdit1->setPlainText(Suche.Zeilen.join(QLatin1Char('\n')));
    // The caret on the first result (or the notice).
    QTextCursor C = RichEdit1->textCursor();
    C.movePosition(QTextCursor::Start);
    // The first line is the heading, so the caret moves to the second. A faulty file gives one
    // line only, the notice, and the caret stays there.
    if (Suche.Zeilen.size() > 1)
        C.movePosition(QTextCursor::NextBlock);
    RichEdit1->setTextCursor(C);
}

bool TSucheNameForm::eventFilter(QObject *AObjekt, QEvent *AEvent) {
    if (AObjekt == RichEdit1 && AEvent->type() == QEvent::KeyPress) {
        auto *Taste = static_cast<QKeyEvent *>(AEvent);
        if (Taste->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        const QString Text = Taste->text();
        // Ctrl and Alt are left out so that shortcuts such as Ctrl+C still reach the pane.
        if (Text.size() == 1 && !(Taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            IstZeichen(Text[0], true)) {
            // Typing in the results starts a new term.
            Edit1->setFocus(Qt::OtherFocusReason);
            Edit1->setText(Text.toLower());
            // The field now holds just the typed character, B as b for example, and the caret goes
            // behind it so that the following keys continue the term.
            Edit1->setCursorPosition(1);
            return true;
        }
    }
    return TDialogBasis::eventFilter(AObjekt, AEvent);
}
