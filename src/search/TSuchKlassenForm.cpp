/*
 * Shows the results of an entry search as a list, with the day information of the selected result
 * in a read-only pane. SucheKlassenOk fills FFunde and the list in the same order, so the row
 * number is the index that GetTagClass uses. Each change of the current row runs InfosAnzeigen,
 * which asks GetTagClass for the occurrence and rewrites the pane. The term, the place to search
 * and the collection must be set before SucheKlassenOk is called, because it reads them only then.
 */
#include "TSuchKlassenForm.h"

#include "controls/Vorlesen.h"
#include "dialogs/DialogRegeln.h"
#include "infos/InfosText.h"
#include "platform/Programmordner.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

TSuchKlassenForm::TSuchKlassenForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), Label1(new QLabel(this)), Label2(new QLabel(this)),
      ListBox1(new QListWidget(this)), RichEdit1(new QTextEdit(this)),
      Button1(new QPushButton(this)), Button2(new QPushButton(this)), PuRe1(new QMenu(this)) {
    setObjectName(QStringLiteral("SuchKlassenForm"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    PuRe1->setObjectName(QStringLiteral("PuRe1"));
    Label1->setBuddy(ListBox1);
    Label2->setBuddy(RichEdit1);

    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListeSagtZeile(ListBox1);
    // Read-only, with a caret the arrow keys move, so that a screen reader reads the
    // information line by line.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setReadOnly(true);
    // Must follow setReadOnly, which sets interaction flags of its own and would drop the keyboard
    // selection again.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of staying in the text.
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    RichEdit1->installEventFilter(this);
    Button1->setDefault(true);
    setTabOrder(ListBox1, RichEdit1);
    setTabOrder(RichEdit1, Button1);
    setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TSuchKlassenForm::InfosAnzeigen);

    QAction *Alles = PuRe1->addAction(QStringLiteral("Alles markieren"));
    Alles->setObjectName(QStringLiteral("PuRe1Alles"));
    Alles->setShortcut(Qt::CTRL | Qt::Key_A);
    connect(Alles, &QAction::triggered, RichEdit1, &QTextEdit::selectAll);
    FKopieren = PuRe1->addAction(QStringLiteral("Kopieren"));
    FKopieren->setObjectName(QStringLiteral("PuRe1Kopieren"));
    FKopieren->setShortcut(Qt::CTRL | Qt::Key_C);
    connect(FKopieren, &QAction::triggered, RichEdit1, &QTextEdit::copy);
    connect(RichEdit1, &QTextEdit::textChanged, this, &TSuchKlassenForm::KopierenUpdate);
    connect(RichEdit1, &QTextEdit::selectionChanged, this, &TSuchKlassenForm::KopierenUpdate);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        KontextMenuZeigen(PuRe1, RichEdit1->viewport()->mapToGlobal(P));
    });
    // No signal has come yet, so the first state of the copy action is set by hand: disabled, as
    // nothing is selected.
    KopierenUpdate();

    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
}

void TSuchKlassenForm::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Gefundene Einträge"));
    Label1->setText(QStringLiteral("&Einträge:"));
    Label2->setText(QStringLiteral("Eintrag&infos:"));
    Button1->setText(QStringLiteral("O&K"));
    Button2->setText(QStringLiteral("&Abbrechen"));
    // The spoken names come from the labels, so the label texts must be set first.
    ListBox1->setAccessibleName(OhneKuerzel(Label1->text()));
    RichEdit1->setAccessibleName(OhneKuerzel(Label2->text()));
}

bool TSuchKlassenForm::SucheKlassenOk(TDateTime ADatum) {
    ListBox1->clear();
    FFunde.clear();
    // Without a collection the result stays empty and the method returns false.
    if (DatenRef)
        FFunde = EintraegeSuchen(*DatenRef, Suchbegriff, SuchNr, ADatum);
    QStringList Zeilen;
    Zeilen.reserve(FFunde.size());
    for (const TFundstelle &F : FFunde)
        Zeilen.append(F.Zeile);
    ListBox1->addItems(Zeilen);
    // Selecting the row triggers InfosAnzeigen through the signal, so FFunde has to be complete by
    // now.
    if (!FFunde.isEmpty())
        ListBox1->setCurrentRow(0);
    return !FFunde.isEmpty();
}

TTagClass TSuchKlassenForm::GetTagClass() const {
    const int Row = ListBox1->currentRow();
    // The current row is -1 without a selection. The upper bound covers the time in which the list
    // and FFunde are being refilled and may differ in length.
    if (Row < 0 || Row >= FFunde.size())
        return TTagClass();
    return FFunde.at(Row).Tag;
}

void TSuchKlassenForm::InfosAnzeigen() {
    const TTagClass T = GetTagClass();
    QString Text;
    if (T.DatenClass) {
        QStringList Sounddateien;
        Text = InfosInText(T.DatenClass, T.DatumNr, 0, ProgrammOrdner(), Sounddateien);
        Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // Also runs with an empty text, so the pane does not keep the information of an earlier
    // selection.
    RichEdit1->setPlainText(Text);
    QTextCursor C = RichEdit1->textCursor();
    C.movePosition(QTextCursor::Start);
    // textCursor returns a copy, so the moved caret takes effect only when it is set again.
    RichEdit1->setTextCursor(C);
}

void TSuchKlassenForm::KopierenUpdate() {
    // Connected to textChanged as well, since a new text drops the old selection.
    FKopieren->setEnabled(RichEdit1->textCursor().hasSelection());
}

// SchalterGroessen has to come first, because the positions below are computed from the sizes of
// the buttons and labels. The buttons set the width of the window: with buttons 100 wide, Button1
// stands at 100, Button2 at 300, and the window is 500 wide. The height is that of the screen, but
// at most 600.
void TSuchKlassenForm::SchalterEinrichten() {
    SchalterGroessen(this);
    const QScreen *Bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    const int Hoehe = std::min(Bildschirm ? Bildschirm->geometry().height() : 600, 600);
    const int SchalterBreite = Button1->width();
    Button1->move(SchalterBreite, Hoehe - Button1->height() - Rand);
    Button2->move(2 * Button1->x() + SchalterBreite, Button1->y());
    const int Breite = Button2->x() + Button2->width() + Button1->x();
    const int W = std::max(Label1->width(), Label2->width());
    Label1->move(Rand, Rand);
    const int ListeLinks = W + 15;
    // The list starts at W + 15 and is W + 25 narrower than the window, which leaves 10 pixels at
    // the right edge.
    const int ListeBreite = std::max(0, Breite - W - 25);
    const int Unten = Button1->y() - 20;
    // The list gets about a third of the height and the pane the rest: with Unten at 550 the list
    // is 180 high.
    ListBox1->setGeometry(ListeLinks, Rand, ListeBreite, std::max(0, (Unten - 10) / 3));
    const int PaneTop = ListBox1->y() + ListBox1->height() + Rand;
    RichEdit1->setGeometry(ListeLinks, PaneTop, ListeBreite, std::max(0, Unten - PaneTop));
    Label2->move(Rand, PaneTop);
    ClientGroesse(Breite, Hoehe);
    FensterEinrichten();
}

void TSuchKlassenForm::FormShow() {
    SchriftartZuweisen();
    ListBox1->setFocus(Qt::OtherFocusReason);
    InfosAnzeigen();
}

bool TSuchKlassenForm::eventFilter(QObject *AObjekt, QEvent *AEvent) {
    if (AObjekt == RichEdit1 && AEvent->type() == QEvent::KeyPress) {
        auto *Taste = static_cast<QKeyEvent *>(AEvent);
        const int K = Taste->key();
        // The Enter key of the number pad carries KeypadModifier, so that flag is masked out. With
        // Shift, Ctrl or Alt held, the key goes on to the base class.
        if ((Taste->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (K == Qt::Key_Escape) {
                reject();
                return true;
            }
            if (K == Qt::Key_Return || K == Qt::Key_Enter) {
                // Enter reaches the default button.
                if (Button1->isEnabled())
                    Button1->click();
                // Consumed even when Button1 is disabled, so Enter goes no further.
                return true;
            }
        }
    }
    return TDialogBasis::eventFilter(AObjekt, AEvent);
}
