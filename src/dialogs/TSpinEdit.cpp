#include "TSpinEdit.h"

#include "controls/Vorlesen.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

TSpinEdit::TSpinEdit(QWidget *AParent) : QSpinBox(AParent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::Change);
}

void TSpinEdit::SetzeMaxLength(int AMaxLength) {
    lineEdit()->setMaxLength(AMaxLength);
}

int TSpinEdit::Value() {
    if (!text().trimmed().isEmpty())
        interpretText();
    return value();
}

void TSpinEdit::keyPressEvent(QKeyEvent *AEvent) {
    auto *Dialog = qobject_cast<QDialog *>(window());
    const bool OhneModifier = !(AEvent->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
    if (Dialog && AEvent->key() == Qt::Key_Escape) {
        AEvent->accept();
        Dialog->reject();
        return;
    }
    if (Dialog && OhneModifier &&
        (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)) {
        AEvent->accept();
        if (FOk && FOk->isEnabled()) {
            Value();
            Dialog->accept();
        }
        return;
    }
    if (AEvent->matches(QKeySequence::Paste)) {
        AEvent->accept();
        return;
    }
    if (!AEvent->text().isEmpty() && AEvent->text().at(0).isPrint()) {
        // A typed character moves the caret, and the screen reader, which has said the
        // key, would take the move for news of the selection it remembers from the focus:
        // "Text unselected" while a number is typed over the selected one. The caret's
        // moves by typing are not sent.
        TAuswahlStille Stille(this), StilleZeile(lineEdit());
        QSpinBox::keyPressEvent(AEvent);
        return;
    }
    QSpinBox::keyPressEvent(AEvent);
}

void TSpinEdit::contextMenuEvent(QContextMenuEvent *AEvent) {
    AEvent->accept();
}

QValidator::State TSpinEdit::validate(QString &AText, int &APos) const {
    const QValidator::State Zustand = QSpinBox::validate(AText, APos);
    if (Zustand != QValidator::Invalid)
        return Zustand;
    // Digits that only lie outside the range are taken and clamped later.
    const QString Zahl = AText.trimmed();
    bool Ok = false;
    Zahl.toInt(&Ok);
    return Ok ? QValidator::Intermediate : QValidator::Invalid;
}

void TSpinEdit::fixup(QString &AText) const {
    bool Ok = false;
    const int Zahl = AText.trimmed().toInt(&Ok);
    if (Ok)
        AText = QString::number(qBound(minimum(), Zahl, maximum()));
    else
        QSpinBox::fixup(AText);
}
