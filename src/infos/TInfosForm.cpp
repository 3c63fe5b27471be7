/*
 * Shows text in one or two read-only panes, plays the sound files that belong to it one after the
 * other, and offers to copy, save or print the pane that has the focus. Texts arrive through
 * TextSetzen or VorschauUebernehmen; FormShow then starts Timer1, and each finished file leads
 * through NaechsteDatei to the next until StopS is set or the list ends. The result code tells the
 * caller how the window was left. Because done resets VorschauS, ZweiFensterS and the sound list,
 * these have to be set anew before each showing.
 */
#include "TInfosForm.h"

#include "Drucken.h"
#include "InfosText.h"
#include "TMediaPlayer.h"
#include "controls/Vorlesen.h"
#include "dialogs/DateiDialoge.h"
#include "dialogs/DialogRegeln.h"
#include "dialogs/TAnzeige.h"
#include "platform/Klang.h"
#include "platform/Meldungen.h"
#include "platform/Ordner.h"
#include "platform/Programmordner.h"
#include "platform/TextDatei.h"
#include "search/Namenstage.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

namespace {

QTextEdit *NeuePane(QWidget *AParent, const QString &AName) {
    auto *Pane = new QTextEdit(AParent);
    Pane->setObjectName(AName);
    Pane->setAcceptRichText(false);
    // Has to come before the interaction flags, because setReadOnly sets flags of its own that
    // would replace them.
    Pane->setReadOnly(true);
    // Read-only, but with a caret that the arrow keys move, so that a screen reader reads the
    // text line by line.
    Pane->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Pane->setLineWrapMode(QTextEdit::WidgetWidth);
    Pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pane->setTabChangesFocus(true);
    Pane->setContextMenuPolicy(Qt::CustomContextMenu);
    return Pane;
}

void CaretAnDenAnfang(QTextEdit *APane) {
    QTextCursor C = APane->textCursor();
    C.movePosition(QTextCursor::Start);
    APane->setTextCursor(C);
}

} // namespace

TInfosForm::TInfosForm(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), RichEdit1(NeuePane(this, QStringLiteral("RichEdit1"))),
      RichEdit2(NeuePane(this, QStringLiteral("RichEdit2"))), Button1(new QPushButton(this)),
      Button2(new QPushButton(this)), Timer1(new QTimer(this)), PuRe1(new QMenu(this)),
      MediaPlayer1(new TQtMediaPlayer(this)) {
    setObjectName(QStringLiteral("InfosForm"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    PuRe1->setObjectName(QStringLiteral("PuRe1"));
    Button1->setDefault(true);
    // Without autoDefault a button that gets the focus does not take over the default role, which
    // stays with Button1.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    setTabOrder(RichEdit1, RichEdit2);
    setTabOrder(RichEdit2, Button1);
    setTabOrder(Button1, Button2);
    connect(Button1, &QPushButton::clicked, this, [this] {
        StopS = true;
        done(mrCancel);
    });
    // mrAbort sets this button apart from Button1, Escape and reject, which end with mrCancel.
    connect(Button2, &QPushButton::clicked, this, [this] {
        StopS = true;
        done(mrAbort);
    });
    // Playback starts from the event loop, 50 ms after FormShow; closing the window before that
    // stops the timer.
    Timer1->setInterval(50);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TInfosForm::Timer1Timer);
    SetzeMediaPlayer(MediaPlayer1);

    for (QTextEdit *Pane : {RichEdit1, RichEdit2}) {
        Pane->installEventFilter(this);
        connect(Pane, &QWidget::customContextMenuRequested, this, [this, Pane](const QPoint &P) {
            // PuRe1Popup looks at the pane that has the focus, so the clicked pane needs it first.
            Pane->setFocus(Qt::PopupFocusReason);
            PuRe1Popup();
            if (!KontextMenuZeigen(PuRe1, Pane->viewport()->mapToGlobal(P)))
                emit PuRe1->aboutToHide(); // not shown: the shortcuts stay usable
        });
    }
    // The buttons have no context menu, not even the window's.
    for (QPushButton *B : {Button1, Button2})
        B->setContextMenuPolicy(Qt::PreventContextMenu);
    const auto Item = [this](const QString &AName, const QString &ACaption, QKeySequence AKurz,
                             void (TInfosForm::*AClick)()) {
        QAction *A = PuRe1->addAction(ACaption);
        A->setObjectName(AName);
        A->setShortcut(AKurz);
        A->setShortcutContext(Qt::WindowShortcut);
        // In the window too, so that the shortcut works wherever the focus is.
        addAction(A);
        connect(A, &QAction::triggered, this, AClick);
        return A;
    };
    PuRe1AllesMarkieren =
        Item(QStringLiteral("PuRe1AllesMarkieren"), QStringLiteral("Alles markieren"),
             QKeySequence(Qt::CTRL | Qt::Key_A), &TInfosForm::PuRe1AllesMarkierenClick);
    PuRe1Kopieren = Item(QStringLiteral("PuRe1Kopieren"), QStringLiteral("Kopieren"),
                         QKeySequence(Qt::CTRL | Qt::Key_C), &TInfosForm::PuRe1KopierenClick);
    PuRe1Speichern = Item(QStringLiteral("PuRe1Speichern"), QStringLiteral("Speichern &unter..."),
                          QKeySequence(Qt::CTRL | Qt::Key_U), &TInfosForm::PuRe1SpeichernClick);
    PuRe1Drucken = Item(QStringLiteral("PuRe1Drucken"), QStringLiteral("Drucken..."),
                        QKeySequence(Qt::CTRL | Qt::Key_P), &TInfosForm::PuRe1DruckenClick);
    // The states hold while the menu is open; a shortcut checks them itself.
    connect(PuRe1, &QMenu::aboutToHide, this, [this] {
        // The shortcut of a disabled action does not fire, so a state left over from the menu
        // would block it even after text had been selected.
        for (QAction *A : PuRe1->actions())
            A->setEnabled(true);
    });
    CaptionZuweisen();
}

TInfosForm::~TInfosForm() {
    StopS = true;
}

// Takes ownership of APlayer, which must not be null, and deletes the player held before. The
// constructor passes the player already held, which then is only connected. Call it once for each
// player: every call connects again, and a doubled Fertig would skip files.
void TInfosForm::SetzeMediaPlayer(TMediaPlayer *APlayer) {
    if (APlayer != MediaPlayer1) {
        delete MediaPlayer1;
        MediaPlayer1 = APlayer;
    }
    APlayer->setParent(this);
    connect(APlayer, &TMediaPlayer::Fertig, this, &TInfosForm::NaechsteDatei);
    // A file that cannot be played ends the playback at that file.
    connect(APlayer, &TMediaPlayer::Fehler, this, [this] { StopS = true; });
}

void TInfosForm::CaptionZuweisen() {
    Button1->setText(QStringLiteral("S&chließen"));
    Button2->setText(QStringLiteral("&Beenden"));
}

QString TInfosForm::InfosInText(const std::optional<TTagClass> &ATagClass, TDateTime ADatum) {
    // The leading :: reaches the free function, since the member of the same name hides it.
    // Without an entry, null and -1 leave out the entry part. SounddateienSl is emptied and
    // refilled by the call.
    return ::InfosInText(ATagClass ? ATagClass->DatenClass : nullptr,
                         ATagClass ? ATagClass->DatumNr : -1, ADatum, ProgrammOrdner(),
                         SounddateienSl);
}

QString TInfosForm::Namenstage(TDateTime ADatum) const {
    return ::Namenstage(NamenstageDatei(ProgrammOrdner()), ADatum);
}

TVorschau TInfosForm::VorschauInText(const TDaten &ADaten, int ATage) {
    TVorschau V = ::VorschauInText(ADaten, ATage);
    // An empty preview leaves NurHeuteS as it was; the list of sound files is taken over either
    // way.
    if (V.LeerS)
        HinweisKlang();
    else
        NurHeuteS = V.NurHeuteS;
    SounddateienSl = V.Sounddateien;
    return V;
}

void TInfosForm::TextSetzen(QTextEdit *APane, const QString &AText) {
    QString Text = AText;
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    APane->setPlainText(Text);
    CaretAnDenAnfang(APane);
}

// Joins the preview lines and records in FZeilenAnfang where each one starts, because one entry
// may span several lines of the pane. Breaks are shortened to one character before counting, as
// the caret position counts them so. The texts "ab", "c CR LF d" and "e" give the starts 0, 3 and
// 7.
void TInfosForm::VorschauUebernehmen(const TVorschau &AVorschau) {
    ObjSl = AVorschau.Zeilen;
    FZeilenAnfang.clear();
    QString Text;
    for (const TVorschauZeile &Z : ObjSl) {
        // Asks the list of starts and not Text, which is still empty after an empty first line and
        // would lose that line's break.
        if (!FZeilenAnfang.isEmpty())
            Text += QLatin1Char('\n');
        FZeilenAnfang.append(int(Text.size()));
        QString Zeile = Z.Text;
        Zeile.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Zeile.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        Text += Zeile;
    }
    RichEdit1->setPlainText(Text);
    CaretAnDenAnfang(RichEdit1);
}

int TInfosForm::AktZeile() const {
    if (FZeilenAnfang.isEmpty())
        return RichEdit1->textCursor().blockNumber();
    const int Stelle = RichEdit1->textCursor().position();
    // The last line start not after the caret.
    const auto Es = std::upper_bound(FZeilenAnfang.cbegin(), FZeilenAnfang.cend(), Stelle);
    return int(Es - FZeilenAnfang.cbegin()) - 1;
}

void TInfosForm::FormShow() {
    StopS = true;
    RichEdit1->setAccessibleName(ZweiFensterS ? QStringLiteral("Tag") : windowTitle());
    RichEdit2->setAccessibleName(QStringLiteral("Eintrag"));
    RichEdit2->setVisible(ZweiFensterS);
    SchriftartZuweisen();
    CaretAnDenAnfang(RichEdit1);
    CaretAnDenAnfang(RichEdit2);
    RichEdit1->setFocus(Qt::OtherFocusReason);
    if (!SounddateienSl.isEmpty())
        Timer1->start();
}

void TInfosForm::SchalterEinrichten() {
    SchalterGroessen(this);
    // The window takes the size of the screen's work area, its frame included.
    const QScreen *Bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    QSize Client(800, 600);
    if (Bildschirm) {
        const QSize Rahmen = isVisible() ? frameGeometry().size() - geometry().size() : QSize();
        Client = Bildschirm->availableGeometry().size() - Rahmen;
    }
    const int Breite = Client.width(), Hoehe = Client.height();
    const int SchalterHoehe = Button1->height();
    const int PaneBreite = std::max(0, Breite - 2 * Rand);
    if (ZweiFensterS) {
        // The 40 pixels are what remains for the gaps: with a height of 1000 and buttons of 30,
        // each pane gets (1000 - 30 - 40) / 2 = 465. A very small client area gives 0 instead of a
        // negative height.
        const int PaneHoehe = std::max(0, (Hoehe - SchalterHoehe - 40) / 2);
        RichEdit1->setGeometry(Rand, Rand, PaneBreite, PaneHoehe);
        RichEdit2->setGeometry(Rand, RichEdit1->y() + PaneHoehe + Rand, PaneBreite, PaneHoehe);
    } else {
        RichEdit1->setGeometry(Rand, Rand, PaneBreite, std::max(0, Hoehe - SchalterHoehe - 30));
    }
    const QTextEdit *Unten = ZweiFensterS ? RichEdit2 : RichEdit1;
    const int Top = Unten->y() + Unten->height() + Rand;
    // isVisibleTo also answers before the window itself is shown, when isVisible would be false
    // for every child.
    if (Button2->isVisibleTo(this))
        SchalterReihe(Button1, Button2, Top, TSchalterAbstand::Gleichmaessig, Breite);
    else
        Button1->move((Breite - Button1->width()) / 2, Top);
    ClientGroesse(Breite, Hoehe);
    FensterEinrichten();
}

void TInfosForm::Timer1Timer() {
    Timer1->stop();
    if (SounddateienSl.isEmpty())
        return;
    StopS = false;
    FDateiNr = 0;
    NaechsteDatei();
}

void TInfosForm::NaechsteDatei() {
    // Strictly one after the other: the next file starts when the last one has ended.
    if (StopS || FDateiNr >= SounddateienSl.size()) {
        StopS = true;
        return;
    }
    // The index moves on before the player starts, so a Fertig sent from within Abspielen would
    // already take the following file.
    MediaPlayer1->Abspielen(SounddateienSl.at(FDateiNr++));
}

void TInfosForm::WiedergabeStoppen() {
    // Set before the player is stopped: should stopping raise Fertig, NaechsteDatei then starts
    // nothing more.
    StopS = true;
    Timer1->stop();
    if (MediaPlayer1->Spielt())
        MediaPlayer1->Stoppen();
}

bool TInfosForm::eventFilter(QObject *AObjekt, QEvent *AEvent) {
    if ((AObjekt == RichEdit1 || AObjekt == RichEdit2) && AEvent->type() == QEvent::KeyPress) {
        auto *Taste = static_cast<QKeyEvent *>(AEvent);
        const int K = Taste->key();
        // Enter on the number pad carries KeypadModifier, which is masked out; with Ctrl, Shift or
        // Alt the key goes its normal way. Returning true consumes the key, so Enter in a pane
        // does not press the default button.
        if ((K == Qt::Key_Return || K == Qt::Key_Enter || K == Qt::Key_Escape) &&
            (Taste->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            PaneTaste(Taste);
            return true;
        }
    }
    return TDialogBasis::eventFilter(AObjekt, AEvent);
}

void TInfosForm::PaneTaste(QKeyEvent *ATaste) {
    if (ATaste->key() == Qt::Key_Escape) {
        if (MediaPlayer1->Spielt()) {
            // The first Escape only silences the sounds.
            StopS = true;
            MediaPlayer1->Stoppen();
            return;
        }
        done(mrCancel);
        return;
    }
    const int Zeile = AktZeile();
    // Enter chooses a preview line only if an entry stands behind it. The upper bound matters
    // because AktZeile falls back to the pane's own line number, which ObjSl need not cover.
    // VorschauS has to be read before done, which clears it.
    if (VorschauS && Zeile >= 0 && Zeile < ObjSl.size() && ObjSl.at(Zeile).Eintrag) {
        done(mrAll);
        return;
    }
    StandardKlang(false);
}

// Closing a QDialog by its frame leads here too, so that way out also passes through done with
// mrCancel.
void TInfosForm::reject() {
    done(mrCancel);
}

void TInfosForm::done(int AErgebnis) {
    // Whatever closes the window.
    VorschauS = false;
    ZweiFensterS = false;
    // Playback stops before the list is emptied and the file is closed, and the base class ends
    // the dialog last, when the state is already reset. ObjSl and FZeilenAnfang are kept, so the
    // chosen line can still be found after mrAll.
    WiedergabeStoppen();
    SounddateienSl.clear();
    if (MediaPlayer1->HatDatei())
        MediaPlayer1->Schliessen();
    TDialogBasis::done(AErgebnis);
}

QTextEdit *TInfosForm::FokusPane() const {
    // The window remembers its focus widget even while it is not active. With the focus on a
    // button the result is null, and the menu commands then do nothing.
    QWidget *W = focusWidget();
    if (W == RichEdit1 || W == RichEdit2)
        return static_cast<QTextEdit *>(W);
    return nullptr;
}

namespace {

bool HatText(const QTextEdit *APane) {
    return APane && !APane->toPlainText().trimmed().isEmpty();
}

bool HatAuswahl(const QTextEdit *APane) {
    return APane && APane->textCursor().hasSelection();
}

} // namespace

void TInfosForm::PuRe1Popup() {
    const QTextEdit *Pane = FokusPane();
    PuRe1AllesMarkieren->setEnabled(HatText(Pane));
    PuRe1Kopieren->setEnabled(HatAuswahl(Pane));
    PuRe1Speichern->setEnabled(HatText(Pane));
    PuRe1Drucken->setEnabled(HatText(Pane));
}

void TInfosForm::PuRe1AllesMarkierenClick() {
    QTextEdit *Pane = FokusPane();
    if (HatText(Pane))
        Pane->selectAll();
}

void TInfosForm::PuRe1KopierenClick() {
    QTextEdit *Pane = FokusPane();
    if (HatAuswahl(Pane))
        Pane->copy();
}

void TInfosForm::PuRe1SpeichernClick() {
    QTextEdit *Pane = FokusPane();
    if (!HatText(Pane))
        return;
    // Paired with FokusWiederherstellen at the end, which is reached after a cancelled dialog and
    // a failed write as well.
    MerkeActiveControl();
    TDateiDialog D;
    D.Titel = QStringLiteral("Speichern unter");
    D.Ordner = SaveDialog1Ordner.isEmpty() ? SpezialOrdner(soDokumente) : SaveDialog1Ordner;
    D.Filter = QStringLiteral("Rich Text Format (*.RTF)|*.RTF|Textdokument (*.TXT)|*.TXT|"
                              "Unicode-Textdokument (*.TXT)|*.TXT|");
    D.FilterIndex = SaveDialog1FilterIndex;
    D.Erweiterung = QStringLiteral("RTF");
    D.SpeichernS = true;
    // Starts with the last filter, so a dialog that reports none keeps it. A valid choice is
    // remembered even when no file name comes back.
    int Filter = SaveDialog1FilterIndex;
    D.GewaehlterFilter = &Filter;
    const QString Name = DateiDialogZeigen(this, D);
    if (Filter >= 1 && Filter <= 3)
        SaveDialog1FilterIndex = Filter;
    if (!Name.isEmpty()) {
        SaveDialog1Ordner = QFileInfo(Name).absolutePath();
        const TSchrift &S = Anzeige()->Schrift();
        TRtfSchrift Rtf;
        Rtf.Name = S.Font.family();
        // A font sized in pixels reports -1 here; the default size of TRtfSchrift then stays.
        if (S.Font.pointSizeF() > 0)
            Rtf.Groesse = S.Font.pointSizeF();
        Rtf.FettS = S.Font.bold();
        Rtf.KursivS = S.Font.italic();
        Rtf.UnterstrichenS = S.Font.underline();
        Rtf.DurchgestrichenS = S.Font.strikeOut();
        // rgb() carries the opacity in its top byte, which the mask removes: opaque red 0xFFFF0000
        // becomes 0xFF0000.
        if (S.Farbe.isValid())
            Rtf.Farbe = qint32(S.Farbe.rgb() & 0xFFFFFF);
        // The numbers follow the order of the entries in D.Filter, counted from 1, so both have to
        // change together. The filter decides the encoding, not the extension of the chosen name.
        const int Kodierung = SaveDialog1FilterIndex == 1   ? kdRtf
                              : SaveDialog1FilterIndex == 2 ? kdAnsi
                                                            : kdUnicode;
        // The pane's last line break ends its last line; it starts no line of its own.
        QString Text = Pane->toPlainText();
        // Removes one break only: a text that ends with two keeps its empty last line.
        if (Text.endsWith(QLatin1Char('\n')))
            Text.chop(1);
        QString Fehler;
        if (!TextDateiSchreiben(Name, Text, Kodierung, &Rtf, &Fehler))
            Meldungen().Fehler(Fehler);
    }
    FokusWiederherstellen();
}

void TInfosForm::PuRe1DruckenClick() {
    QTextEdit *Pane = FokusPane();
    if (!HatText(Pane))
        return;
    MerkeActiveControl();
    // The whole pane is printed, whatever is selected in it.
    TextDruckenMitDialog(this, Pane->toPlainText(), Pane->font(),
                         QStringLiteral("Drucke %1").arg(windowTitle()));
    FokusWiederherstellen();
}
