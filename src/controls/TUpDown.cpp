/*
 * Turns clicks on two stacked arrow buttons into one signal that carries only the direction; the
 * picker field applies the step to its model.
 */
#include "TUpDown.h"

#include <QStyle>
#include <QToolButton>

TUpDown::TUpDown(QWidget *AParent) : QWidget(AParent) {
    setFocusPolicy(Qt::NoFocus);
    FAuf = new QToolButton(this);
    FAb = new QToolButton(this);
    FAuf->setArrowType(Qt::UpArrow);
    FAb->setArrowType(Qt::DownArrow);
    FAuf->setAccessibleName(QStringLiteral("Höher"));
    FAb->setAccessibleName(QStringLiteral("Tiefer"));
    for (QToolButton *Knopf : {FAuf, FAb}) {
        // A click must not take the focus from the field, which would count as leaving it.
        Knopf->setFocusPolicy(Qt::NoFocus);
        Knopf->setAutoRepeat(true);
    }
    connect(FAuf, &QToolButton::clicked, this, [this] { emit Verstellt(true); });
    connect(FAb, &QToolButton::clicked, this, [this] { emit Verstellt(false); });
}

int TUpDown::Breite() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2;
}

void TUpDown::resizeEvent(QResizeEvent *) {
    const int Oben = height() / 2;
    FAuf->setGeometry(0, 0, width(), Oben);
    // Takes the odd pixel: a height of 25 gives 12 and 13.
    FAb->setGeometry(0, Oben, width(), height() - Oben);
}
