/*
 * Works out window corners from sizes and rectangles alone, leaving the move to the caller.
 */
#include "Fensterlage.h"

#include <algorithm>

QPoint BildschirmMitte(QSize AFenster, const QRect &ABildschirm) {
    // A dialog 500 wide on a screen 1920 wide gets 1420 / 2 - 1 = 709.
    const int Links = (ABildschirm.width() - AFenster.width()) / 2 - 1;
    const int Oben = (ABildschirm.height() - AFenster.height()) / 2 - 1;
    return {ABildschirm.x() + std::max(Links, 0), ABildschirm.y() + std::max(Oben, 0)};
}

QPoint HauptfensterMitte(QSize AFenster, const QRect &AHaupt, QPoint ADesktopEcke) {
    const int Links = AHaupt.x() + (AHaupt.width() - AFenster.width()) / 2;
    const int Oben = AHaupt.y() + (AHaupt.height() - AFenster.height()) / 2;
    return {std::max(Links, ADesktopEcke.x()), std::max(Oben, ADesktopEcke.y())};
}
