/*
 * Builds a top-level window with a read-only text pane above a close button and lays both out by
 * hand. TextSetzen fills it; Zeigen then places it, on the first call only, applies font and
 * colour and puts the focus into the text. Font changes and resizes both end in
 * SchalterEinrichten, so the geometry is computed in one place.
 */
#include "TTextFenster.h"

#include "dialogs/DialogRegeln.h"
#include "platform/Fenster.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

TTextFenster::TTextFenster(TAnzeige *AAnzeige, QWidget *AParent)
    : QWidget(AParent, Qt::Window), FAnzeige(AAnzeige) {
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    // A caret the arrow keys move, so that a screen reader reads line by line.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setTabChangesFocus(true);
    Button1 = new QPushButton(QStringLiteral("S&chließen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    if (FAnzeige)
        connect(FAnzeige, &TAnzeige::Geaendert, this, &TTextFenster::SchriftartZuweisen);
    // Last, because the layout it runs needs both the text pane and the button.
    SchriftartZuweisen();
}

void TTextFenster::TextSetzen(const QString &ATitel, const QString &AText) {
    setWindowTitle(ATitel);
    RichEdit1->setAccessibleName(ATitel);
    QString Text = AText;
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    RichEdit1->setPlainText(Text);
    // textCursor gives a copy, so the move takes effect only when the cursor is set again.
    QTextCursor Anfang = RichEdit1->textCursor();
    Anfang.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(Anfang);
}

void TTextFenster::Zeigen() {
    // Later calls keep the place and size the user has given the window.
    if (!FPlatziertS) {
        FPlatziertS = true;
        // Two thirds of the work area, centred.
        const QScreen *Bildschirm = QGuiApplication::primaryScreen();
        if (parentWidget() && parentWidget()->screen())
            Bildschirm = parentWidget()->screen();
        if (Bildschirm) {
            const QRect Arbeit = Bildschirm->availableGeometry();
            // Resized before it is moved, as centring uses the new size: a work area of 1920 by
            // 1080 at 0,0 gives 1280 by 720 at 320,180.
            resize(Arbeit.width() * 2 / 3, Arbeit.height() * 2 / 3);
            move(Arbeit.left() + (Arbeit.width() - width()) / 2,
                 Arbeit.top() + (Arbeit.height() - height()) / 2);
        }
    }
    SchriftartZuweisen();
    FensterNachVorn(this);
    RichEdit1->setFocus(Qt::ActiveWindowFocusReason);
}

void TTextFenster::SchriftartZuweisen() {
    // Without a TAnzeige the font stays as it is, but the layout still runs.
    if (FAnzeige)
        ::SchriftartZuweisen(this, FAnzeige->Schrift(), FAnzeige->Hintergrund());
    SchalterEinrichten();
}

void TTextFenster::SchalterEinrichten() {
    SchalterGroessen(this);
    const int Hoehe = Button1->height();
    // If Rand were 8, a height of 400 and a button of 30 would put the button at 362 and give the
    // pane 346, which leaves a gap of Rand between them. The lower limits keep a very small window
    // from producing negative sizes.
    const int ButtonTop = std::max(Rand, height() - Rand - Hoehe);
    Button1->move((width() - Button1->width()) / 2, ButtonTop);
    RichEdit1->setGeometry(Rand, Rand, std::max(0, width() - 2 * Rand),
                           std::max(0, ButtonTop - 2 * Rand));
}

void TTextFenster::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TTextFenster::resizeEvent(QResizeEvent *AEvent) {
    QWidget::resizeEvent(AEvent);
    SchalterEinrichten();
}
