#pragma once

#include <QPointer>
#include <QSpinBox>

#include <QAbstractButton>

// The numeric spin edit of the dialogs. In a dialog, Escape closes it with Cancel; Enter
// without a modifier closes it with OK while the OK button is enabled and is otherwise
// swallowed. Pasting is refused and there is no context menu. Typed numbers outside the
// range are put into it (clamped) rather than refused.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *AParent = nullptr);

    // The button whose enabled state allows Enter to accept the dialog.
    void SetzeOkSchalter(QAbstractButton *AOk) { FOk = AOk; }
    void SetzeMaxLength(int AMaxLength);

    // The value of the text as it stands, clamped to the range.
    int Value();

signals:
    // Every change of the text, also to a text that is not a number in the range (an empty
    // field included).
    void Change(const QString &AText);

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;
    QValidator::State validate(QString &AText, int &APos) const override;
    void fixup(QString &AText) const override;

private:
    QPointer<QAbstractButton> FOk;
};
