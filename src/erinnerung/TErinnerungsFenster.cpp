/*
 * Shows one reminder line at a time and reports the user's choice by signals. Erinnern stores the
 * occurrence in FSchluessel for the buttons and, when the window was hidden, the previously
 * focused control in FVorher; done uses that up to give the focus back. A reminder that arrives
 * while the window is visible replaces text and occurrence but leaves FVorher alone, so the focus
 * still returns to where it was before the first one.
 */
#include "TErinnerungsFenster.h"

#include "controls/Vorlesen.h"
#include "dialogs/DialogRegeln.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

TErinnerungsFenster::TErinnerungsFenster(TAnzeige *AAnzeige, QWidget *AParent)
    : TDialogBasis(AAnzeige, AParent), Edit1(new QLineEdit(this)), Button1(new QPushButton(this)),
      Button2(new QPushButton(this)), Button3(new QPushButton(this)) {
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Edit1->setReadOnly(true);
    GanzLesen(Edit1);
    setModal(false);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // Copied before the window closes, so the signal carries the occurrence that was clicked
        // even if a new reminder changes FSchluessel meanwhile.
        const std::optional<TErinnerungsSchluessel> S = FSchluessel;
        FVorher = nullptr; // the line is where the user goes
        accept();
        if (S)
            emit Oeffnen(*S);
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        const std::optional<TErinnerungsSchluessel> S = FSchluessel;
        accept();
        if (S)
            emit Spaeter(*S);
    });
    // reject ends in done as well, so closing this way also returns the focus.
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    SetzeHelpContext(HilfeNr);
    CaptionZuweisen();
}

void TErinnerungsFenster::CaptionZuweisen() {
    setWindowTitle(QStringLiteral("Erinnerung"));
    Button1->setText(QStringLiteral("&\u00d6ffnen"));
    Button2->setText(QStringLiteral("&Sp\u00e4ter erinnern"));
    Button3->setText(QStringLiteral("S&chlie\u00dfen"));
    Edit1->setAccessibleName(QStringLiteral("Erinnerung"));
}

QString TErinnerungsFenster::Text() const {
    return Edit1->text();
}

void TErinnerungsFenster::Erinnern(const QString &AText,
                                   std::optional<TErinnerungsSchluessel> ASchluessel) {
    FSchluessel = ASchluessel;
    // A text without an occurrence has nothing to open or postpone.
    Button1->setEnabled(ASchluessel.has_value());
    Button2->setEnabled(ASchluessel.has_value());
    if (isVisible()) {
        // Read at once where the focus is; otherwise when the line gets it.
        MeldungZeigen(Edit1, AText);
    } else {
        // Must be read before show, which moves the focus here; it is null when no widget of this
        // program has the focus.
        QWidget *Fokus = QApplication::focusWidget();
        FVorher = Fokus && Fokus->window() != this ? Fokus : nullptr;
        Edit1->setText(AText);
        show();
    }
    raise();
    activateWindow();
}

void TErinnerungsFenster::SchalterEinrichten() {
    SchalterGroessen(this);
    const int EditHoehe = ControlHoehe(Edit1->font(), Edit1);
    // At least five button widths: with 80 each, a text of 300 pixels gets 400 and one of 500 gets
    // 520.
    const int Breite = std::max(5 * SchalterBreite,
                                QFontMetrics(Edit1->font()).horizontalAdvance(Edit1->text()) + 20);
    Edit1->setGeometry(Rand, Rand, Breite, EditHoehe);
    const int Oben = Edit1->y() + EditHoehe + Rand;
    const int ClientBreite = Breite + 2 * Rand;
    const int Breite2 = std::max(
        SchalterBreite, QFontMetrics(Button2->font()).horizontalAdvance(Button2->text()) + 30);
    // Resized before the row is placed, since the buttons are positioned from right to left, each
    // by its neighbour's x and its own width.
    Button2->resize(Breite2, Button2->height());
    Button3->move(ClientBreite - Rand - Button3->width(), Oben);
    Button2->move(Button3->x() - Rand - Button2->width(), Oben);
    Button1->move(Button2->x() - Rand - Button1->width(), Oben);
    ClientGroesse(ClientBreite, ClientHoehe(Button1));
    FensterEinrichten();
}

void TErinnerungsFenster::done(int AErgebnis) {
    // Emptied first, so the next reminder starts without an old target; the QPointer turns null if
    // the control is deleted during the close.
    const QPointer<QWidget> Vorher = std::exchange(FVorher, nullptr);
    TDialogBasis::done(AErgebnis);
    if (!Vorher || !Vorher->isVisible() || !Vorher->isEnabled())
        return;
    // The main window is the one the desktop activates when the window closes; another
    // window of the program is asked for.
    QWidget *Fenster = Vorher->window();
    if (!parentWidget() || Fenster != parentWidget()->window()) {
        Fenster->raise();
        Fenster->activateWindow();
    }
    // If that window is not active yet, Qt remembers the control and focuses it once the window
    // becomes active.
    Vorher->setFocus(Qt::OtherFocusReason);
}

void TErinnerungsFenster::FormShow() {
    SchriftartZuweisen();
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}
