#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a dialog of size AFenster goes. Integer halves are taken toward zero.

// Centred on the screen ABildschirm, one pixel up and left of the exact middle; a position
// left of or above the screen's corner becomes that corner.
QPoint BildschirmMitte(QSize AFenster, const QRect &ABildschirm);

// Centred over the main window AHaupt; a position left of or above the desktop's top-left
// corner ADesktopEcke becomes that corner.
QPoint HauptfensterMitte(QSize AFenster, const QRect &AHaupt, QPoint ADesktopEcke);
