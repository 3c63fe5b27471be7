/*
 * Raises windows in owner order and finds them by title. AnwendungNachVorn climbs from a widget to
 * the outermost owner, handles that window, then lets EigeneFensterNachVorn walk down the owned
 * ones, so an owner comes before its dialogs.
 */
#include "Fenster.h"

#include "Zeichen.h"

#include <QApplication>
#include <QWidget>

bool FensterNachVorn(QWidget *AFenster) {
    if (!AFenster)
        return false;
    QWidget *Fenster = AFenster->window();
    // Only the minimised bit is cleared, so a window that was maximised before comes back
    // maximised.
    if (Fenster->windowState() & Qt::WindowMinimized)
        Fenster->setWindowState(Fenster->windowState() & ~Qt::WindowMinimized);
    if (!Fenster->isVisible())
        Fenster->show();
    if (Fenster->isActiveWindow())
        return true;
    Fenster->raise();
    Fenster->activateWindow();
    return Fenster->isActiveWindow();
}

namespace {

void EigeneFensterNachVorn(QWidget *AEigentuemer, int ATiefe) {
    if (ATiefe > 32)
        return;
    for (QWidget *Fenster : QApplication::topLevelWidgets()) {
        // The parent may be a widget inside the owner, so the parent's window is compared and not
        // the parent itself.
        if (Fenster == AEigentuemer || !Fenster->isVisible() || !Fenster->parentWidget() ||
            Fenster->parentWidget()->window() != AEigentuemer)
            continue;
        FensterNachVorn(Fenster);
        EigeneFensterNachVorn(Fenster, ATiefe + 1);
    }
}

} // namespace

void AnwendungNachVorn(QWidget *AFenster) {
    if (!AFenster)
        return;
    // The program's main window owns every other window.
    QWidget *Haupt = AFenster->window();
    for (int I = 0; I < 32 && Haupt->parentWidget(); ++I)
        Haupt = Haupt->parentWidget()->window();
    FensterNachVorn(Haupt);
    EigeneFensterNachVorn(Haupt, 0);
}

QWidget *FensterMitTitelende(const QString &AText) {
    for (QWidget *Fenster : QApplication::topLevelWidgets())
        if (TitelEndetMit(Fenster->windowTitle(), AText))
            return Fenster;
    return nullptr;
}
