#pragma once

#include <QWidget>

class QToolButton;

// The small up-down button beside a picker field: two arrow buttons, never a tab stop,
// that step the field's marked part. It has no value of its own.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget *AParent);

    // The width it takes beside the field.
    int Breite() const;

    QToolButton *KnopfAuf() const { return FAuf; }
    QToolButton *KnopfAb() const { return FAb; }

signals:
    // A click (or an auto-repeat step) on the upper (AAufS) or lower button.
    void Verstellt(bool AAufS);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    QToolButton *FAuf;
    QToolButton *FAb;
};
