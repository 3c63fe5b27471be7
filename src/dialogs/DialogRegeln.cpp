/*
 * Gives windows a common look and behaviour by working on finished widgets from outside. The kind
 * of a control, found by qobject_cast, decides its height, its font and its colours. The steps
 * build on each other: fonts come first, since label widths and button heights follow from them,
 * then SchalterGroessen, then the placing of labels and buttons, and centring last, when the
 * window has its final size. The remaining functions attach small behaviours such as the Delete
 * key or lower-case typing, or bring back the focus.
 */
#include "DialogRegeln.h"

#include "Fensterlage.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>

namespace {

bool IstEingabefeld(const QWidget *W) {
    return qobject_cast<const QLineEdit *>(W) || qobject_cast<const QAbstractSpinBox *>(W);
}

bool IstAuswahlfeld(const QWidget *W) {
    return qobject_cast<const QCheckBox *>(W) || qobject_cast<const QRadioButton *>(W) ||
           qobject_cast<const QGroupBox *>(W);
}

// The controls that take background and whole font.
bool NimmtAlles(const QWidget *W) {
    return qobject_cast<const QLabel *>(W) || IstEingabefeld(W) || IstAuswahlfeld(W) ||
           qobject_cast<const QAbstractItemView *>(W) || qobject_cast<const QComboBox *>(W) ||
           qobject_cast<const QStatusBar *>(W) || qobject_cast<const QTextEdit *>(W) ||
           qobject_cast<const QPlainTextEdit *>(W);
}

// The background is set for all colour groups, the text colour only for the active and inactive
// ones, so a disabled control keeps its own text colour. Without a valid font colour the
// application's colour is written explicitly, which also replaces a colour left by an earlier
// call.
void FarbenSetzen(QWidget *W, const TSchrift &ASchrift, const QColor &AHintergrund) {
    QPalette P = W->palette();
    const QPalette System = QApplication::palette(W);
    for (QPalette::ColorRole Rolle : {QPalette::Window, QPalette::Base}) {
        P.setColor(Rolle, AHintergrund);
    }
    for (QPalette::ColorRole Rolle : {QPalette::WindowText, QPalette::Text}) {
        for (QPalette::ColorGroup Gruppe : {QPalette::Active, QPalette::Inactive}) {
            P.setColor(Gruppe, Rolle,
                       ASchrift.Farbe.isValid() ? ASchrift.Farbe : System.color(Gruppe, Rolle));
        }
    }
    W->setPalette(P);
    W->setAutoFillBackground(true);
}

// Starts from the button's own font, so its weight and slant stay as they are.
void SchriftFuerSchalter(QWidget *W, const QFont &AFont) {
    QFont F = W->font();
    F.setFamilies(AFont.families());
    F.setFamily(AFont.family());
    // The hint picks the same face where the named one is missing.
    F.setStyleHint(AFont.styleHint(), AFont.styleStrategy());
    // A QFont whose size was set in pixels reports a point size of -1, so the pixel size is copied
    // in that case.
    if (AFont.pointSizeF() > 0)
        F.setPointSizeF(AFont.pointSizeF());
    else
        F.setPixelSize(AFont.pixelSize());
    W->setFont(F);
}

// Walks the window's widgets in the order they were created; a control that takes the font
// passes it on to its own parts, so the walk does not enter it.
void Zuweisen(QWidget *AEltern, const TSchrift &ASchrift, const QColor &AHintergrund) {
    for (QObject *O : AEltern->children()) {
        auto *W = qobject_cast<QWidget *>(O);
        // Child windows are left out, as they are windows of their own with their own assignment.
        if (!W || W->isWindow())
            continue;
        if (qobject_cast<QPushButton *>(W)) {
            SchriftFuerSchalter(W, ASchrift.Font);
        } else if (NimmtAlles(W)) {
            W->setFont(ASchrift.Font);
            FarbenSetzen(W, ASchrift, AHintergrund);
            if (auto *L = qobject_cast<QLabel *>(W))
                L->adjustSize();
        } else {
            // A container such as a plain panel keeps its look, but the controls inside it are
            // still reached.
            Zuweisen(W, ASchrift, AHintergrund);
        }
    }
}

// The list is the filter's parent and deletes it. The button may go earlier, which QPointer turns
// into null.
class TEntfFilter : public QObject {
public:
    TEntfFilter(QObject *AListe, QAbstractButton *ASchalter)
        : QObject(AListe), FSchalter(ASchalter) {}

    bool eventFilter(QObject *, QEvent *AEvent) override {
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        auto *E = static_cast<QKeyEvent *>(AEvent);
        // The keypad's Delete key carries KeypadModifier and must count as well; Shift or Ctrl
        // with Delete goes on to the list.
        if (E->key() != Qt::Key_Delete ||
            (E->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)))
            return false;
        if (FSchalter && FSchalter->isEnabled())
            FSchalter->click();
        // The key is used up even while the button is disabled, so the list does not act on it by
        // itself.
        return true;
    }

private:
    QPointer<QAbstractButton> FSchalter;
};

QRect Bildschirm(const QWidget *W) {
    const QScreen *S = W->screen() ? W->screen() : QGuiApplication::primaryScreen();
    return S ? S->geometry() : QRect();
}

} // namespace

int ControlHoehe(const QFont &AFont, const QWidget *AControl) {
    // Measured with a real label instead of font metrics, so the result includes whatever the
    // style adds to a label.
    QLabel M;
    M.setFont(AFont);
    M.setText(QStringLiteral("M"));
    M.adjustSize();
    const int H = M.height();
    if (!AControl)
        return H;
    if (IstEingabefeld(AControl))
        return H + 8;
    if (qobject_cast<const QPushButton *>(AControl))
        return H + 12;
    if (qobject_cast<const QStatusBar *>(AControl))
        return H + 6;
    if (IstAuswahlfeld(AControl))
        return H + 8;
    return H;
}

void SchriftartZuweisen(QWidget *AFenster, const TSchrift &ASchrift, const QColor &AHintergrund) {
    Zuweisen(AFenster, ASchrift, AHintergrund);
}

void SchalterGroessen(QWidget *AFenster, int ABreite) {
    for (QPushButton *B : AFenster->findChildren<QPushButton *>()) {
        // findChildren also finds the buttons of child windows, which this test leaves out.
        if (B->window() == AFenster)
            B->resize(ABreite, ControlHoehe(B->font(), B));
    }
}

int RechtsVonLabel(const QLabel *ALabel) {
    return ALabel->x() + ALabel->width() + LabelAbstand;
}

void LabelZentrieren(QLabel *ALabel, const QWidget *AControl) {
    ALabel->move(ALabel->x(), AControl->y() + (AControl->height() - ALabel->height()) / 2);
}

// Both buttons are taken to be as wide as the first. Width 125 in a client width of 400 gives gaps
// of (400 - 250) / 3 = 50, so the buttons stand at 50 and 225. With Rand and a margin of 10 they
// stand at 10 and 145, and the client width returned is 145 + 125 + 10 = 280.
int SchalterReihe(QPushButton *AButton1, QPushButton *AButton2, int ATop, TSchalterAbstand AAbstand,
                  int AClientBreite, int ARand) {
    const int Breite = AButton1->width();
    int Links = 0;
    switch (AAbstand) {
    case TSchalterAbstand::Gleichmaessig:
        Links = (AClientBreite - 2 * Breite) / 3;
        break;
    case TSchalterAbstand::Schalterbreite:
        Links = Breite;
        break;
    case TSchalterAbstand::Rand:
        Links = ARand;
        break;
    }
    AButton1->move(Links, ATop);
    AButton2->move(2 * Links + Breite, ATop);
    if (AAbstand == TSchalterAbstand::Gleichmaessig)
        return AClientBreite;
    return AButton2->x() + AButton2->width() + (AAbstand == TSchalterAbstand::Rand ? ARand : Links);
}

int ClientHoehe(const QPushButton *AButton1, int ARand) {
    return AButton1->y() + AButton1->height() + ARand;
}

void FensterEinrichten(QWidget *AFenster) {
    AFenster->move(BildschirmMitte(AFenster->frameGeometry().size(), Bildschirm(AFenster)));
}

void UeberHauptfensterZentrieren(QWidget *AFenster, const QWidget *AHaupt) {
    const QScreen *S = AFenster->screen() ? AFenster->screen() : QGuiApplication::primaryScreen();
    // The corner of the whole desktop, not of one screen: a dialog over a main window on a
    // left-hand monitor may need negative coordinates.
    const QPoint Ecke = S ? S->virtualGeometry().topLeft() : QPoint();
    AFenster->move(
        HauptfensterMitte(AFenster->frameGeometry().size(), AHaupt->frameGeometry(), Ecke));
}

void FokusWiederherstellen(QWidget *AFenster, QWidget *AMerkActiveControl) {
    // Cleared first, because setFocus does nothing for a control that already has the focus; this
    // way it gets a new focus event.
    if (QWidget *Fokus = AFenster->focusWidget())
        Fokus->clearFocus();
    if (AMerkActiveControl && AMerkActiveControl->isVisible() && AMerkActiveControl->isEnabled() &&
        AMerkActiveControl->focusPolicy() != Qt::NoFocus) {
        AMerkActiveControl->setFocus(Qt::OtherFocusReason);
    }
}

void EntfKlicktSchalter(QWidget *AListe, QAbstractButton *ASchalter) {
    AListe->installEventFilter(new TEntfFilter(AListe, ASchalter));
}

QString OhneKuerzel(const QString &ACaption) {
    QString S;
    S.reserve(ACaption.size());
    for (qsizetype i = 0; i < ACaption.size(); ++i) {
        // "&x" shows x underlined, "&&" shows one "&".
        if (ACaption[i] == u'&' && ++i == ACaption.size())
            break;
        S += ACaption[i];
    }
    return S;
}

void KleinSchreiben(QLineEdit *AEdit) {
    // textEdited comes from the user's typing and not from setText, so the change made here does
    // not call the handler again. setText moves the cursor to the end, hence the saved position.
    QObject::connect(AEdit, &QLineEdit::textEdited, AEdit, [AEdit](const QString &AText) {
        const QString Klein = AText.toLower();
        if (Klein != AText) {
            const int Stelle = AEdit->cursorPosition();
            AEdit->setText(Klein);
            AEdit->setCursorPosition(Stelle);
        }
    });
}
