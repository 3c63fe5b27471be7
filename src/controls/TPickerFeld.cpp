#include "TPickerFeld.h"

#include "TUpDown.h"
#include "Vorlesen.h"
#include "platform/Piep.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <optional>

TPickerFeld::TPickerFeld(QWidget *AOwner) : QLineEdit(AOwner) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    FUpDown = new TUpDown(AOwner);
    connect(FUpDown, &TUpDown::Verstellt, this, &TPickerFeld::UpDownVerstellt);
    resize(width(), sizeHint().height());
    Anhaengen();
}

TPickerFeld::~TPickerFeld() {
    delete FUpDown;
}

int TPickerFeld::GetByIndex(int AIndex) const {
    switch (AIndex) {
    case piTop:
        return y();
    case piLeft:
        return x();
    default:
        return width() + (FUpDown ? FUpDown->Breite() : 0);
    }
}

void TPickerFeld::SetByIndex(int AIndex, int AWert) {
    QRect R = geometry();
    R.setHeight(sizeHint().height());
    switch (AIndex) {
    case piTop:
        R.moveTop(AWert);
        break;
    case piLeft:
        R.moveLeft(AWert);
        break;
    default:
        R.setWidth(std::max(0, AWert - (FUpDown ? FUpDown->Breite() : 0)));
        break;
    }
    setGeometry(R);
    Anhaengen();
    Modell().Neuanzeigen();
    Anzeigen();
}

void TPickerFeld::Anhaengen() {
    if (FUpDown)
        FUpDown->setGeometry(x() + width(), y(), FUpDown->Breite(), height());
}

void TPickerFeld::CheckEingabe() {
    Modell().CheckEingabe();
    Anzeigen();
}

void TPickerFeld::FeldVerlassen() {
    CheckEingabe();
}

void TPickerFeld::Anzeigen() {
    TPickerModell &M = Modell();
    const QString &Neu = M.Text();
    // Whether the screen reader is at the field: then the marked part is spoken from its
    // insertion alone, and the selection changes around it stay quiet ("07 unselected").
    // (The window's focus, also while the desktop has not told the program of its window's
    // activation yet.)
    const bool HoertS = isVisible() && window()->focusWidget() == this;
    bool AndereTeileS = false; // a part other than the marked one changed (the weekday)
    std::optional<TAuswahlStille> Ruhe;
    if (HoertS)
        Ruhe.emplace(this);
    if (text() == Neu && HoertS && M.SelLaenge() > 0 &&
        (selectionStart() != M.SelStart() || selectedText().size() != M.SelLaenge())) {
        // The marked part moved: it is inserted anew where the selection ends up.
        const QString Teil = Neu.mid(M.SelStart(), M.SelLaenge());
        setCursorPosition(M.SelStart());
        insert(Teil);
        for (qsizetype I = 0; I < Teil.size(); ++I)
            del();
    }
    const bool Geaendert = text() != Neu;
    if (text() != Neu) {
        // A field that is not on the screen (a dialog being prepared) takes its value
        // quietly; it is spoken when the field is focused.
        if (text().size() == Neu.size() && isVisible()) {
            // Part by part, the marked part last and always (even when it stayed the same):
            // its text is then inserted where the selection ends up, which a screen reader
            // takes as the new value to speak. The new text of a part goes in before the
            // old one is removed, so that the removal is not taken for a deletion of the
            // selected text.
            QList<TTeil> Teile = M.Teile();
            const auto Markiert =
                std::stable_partition(Teile.begin(), Teile.end(), [&M](const TTeil &T) {
                    return M.SelStart() < T.Start || M.SelStart() > T.Start + T.Laenge;
                });
            for (auto It = Teile.begin(); It != Teile.end(); ++It) {
                const QString Teil = Neu.mid(It->Start, It->Laenge);
                const QString Alt = text().mid(It->Start, It->Laenge);
                if (Alt == Teil && (It != Markiert || M.SelLaenge() == 0))
                    continue;
                AndereTeileS = AndereTeileS || (It < Markiert && Alt != Teil);
                setCursorPosition(It->Start);
                insert(Teil);
                // One character at a time: a screen reader takes the removal of a text
                // equal to the selection for the deletion of the selection.
                for (qsizetype I = 0; I < Alt.size(); ++I)
                    del();
            }
        }
        if (text() != Neu)
            setText(Neu);
    }
    // The marking follows when the field is shown and focused.
    if (!isVisible())
        return;
    if (M.SelLaenge() > 0) {
        setSelection(M.SelStart(), M.SelLaenge());
    } else {
        deselect();
        setCursorPosition(M.SelStart());
    }
    // A step that changed more than the marked part (the weekday with the day, the month
    // at the end of one) says the whole new value after the marked part.
    // So does a typed digit, which leaves no part marked. The notification goes to the
    // window behind a dialog: one of the dialog's own would be read with the dialog's title.
    if (HoertS && (AndereTeileS || (Geaendert && M.SelLaenge() == 0))) {
        QWidget *Fenster = window();
        if (Fenster->parentWidget())
            Fenster = Fenster->parentWidget()->window();
        Ansagen(Fenster, Neu);
    }
}

void TPickerFeld::UpDownVerstellt(bool AAufS) {
    const TEingabeErgebnis E =
        Modell().TasteRunter(AAufS ? Qt::Key_Up : Qt::Key_Down, isReadOnly());
    Anzeigen();
    if (E.PiepS)
        Piep();
}

bool TPickerFeld::event(QEvent *AEvent) {
    // A plain edit field drops its selection when its window becomes active and it has no
    // focus; here the marked part stays selected (a screen reader would otherwise hear
    // the selection go and come back).
    if (AEvent->type() == QEvent::WindowActivate)
        return QWidget::event(AEvent);
    if (AEvent->type() == QEvent::Show) {
        const bool Ergebnis = QLineEdit::event(AEvent);
        Anzeigen();
        return Ergebnis;
    }
    return QLineEdit::event(AEvent);
}

void TPickerFeld::keyPressEvent(QKeyEvent *AEvent) {
    const bool ReadOnlyS = isReadOnly();
    TEingabeErgebnis E = Modell().TasteRunter(AEvent->key(), ReadOnlyS);
    if (!E.GenommenS) {
        switch (AEvent->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Left to the window (focus change, default and cancel buttons).
            break;
        default: {
            // Every character is used up here, so nothing ever reaches the text by itself.
            const QString Zeichen =
                AEvent->key() == Qt::Key_Backspace ? QStringLiteral("\b") : AEvent->text();
            for (QChar Z : Zeichen) {
                const TEingabeErgebnis R = Modell().ZeichenGetippt(Z, ReadOnlyS);
                E.GenommenS = true;
                E.PiepS = E.PiepS || R.PiepS;
            }
            break;
        }
        }
    }
    if (!E.GenommenS) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
    Anzeigen();
    if (E.PiepS)
        Piep();
}

void TPickerFeld::mouseReleaseEvent(QMouseEvent *AEvent) {
    // No paste of the X11 selection with the middle button.
    if (AEvent->button() != Qt::MiddleButton)
        QLineEdit::mouseReleaseEvent(AEvent);
    else
        AEvent->accept();
    const int Start = hasSelectedText() ? selectionStart() : cursorPosition();
    Modell().SetzeAuswahl(Start, int(selectedText().size()));
    Modell().MausHoch();
    Anzeigen();
}

namespace {
// The focus went to or came back from another window or a menu.
bool Fensterwechsel(const QFocusEvent *AEvent) {
    return AEvent->reason() == Qt::ActiveWindowFocusReason ||
           AEvent->reason() == Qt::PopupFocusReason;
}
} // namespace

void TPickerFeld::focusInEvent(QFocusEvent *AEvent) {
    QLineEdit::focusInEvent(AEvent);
    // Coming back from another window or a menu is no entering of the field (a window
    // shown for the first time is).
    if (!(FWegS && Fensterwechsel(AEvent)))
        Modell().FokusErhalten();
    FWegS = false;
    Anzeigen();
}

void TPickerFeld::focusOutEvent(QFocusEvent *AEvent) {
    FWegS = Fensterwechsel(AEvent);
    if (!FWegS)
        FeldVerlassen();
    QLineEdit::focusOutEvent(AEvent);
    // The edit field drops its selection here; the marked part stays selected, so that a
    // screen reader does not announce a removed selection while the focus moves on.
    Anzeigen();
}

void TPickerFeld::contextMenuEvent(QContextMenuEvent *AEvent) {
    // The field's context menu has no entries: no cut, copy or paste.
    AEvent->accept();
}

void TPickerFeld::changeEvent(QEvent *AEvent) {
    QLineEdit::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange) {
        resize(width(), sizeHint().height());
        Anhaengen();
    }
}
