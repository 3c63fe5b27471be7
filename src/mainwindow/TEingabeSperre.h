#pragma once

#include "platform/Meldungen.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

// While it lives, no key, click or close request reaches any window: a run that waits in a
// local event loop (the synchronisation for the network, a long save for the disk) would
// otherwise see a command change the calendar under it. Escape is noted (the
// synchronisation cancels on it); a question of the run lifts the lock while it is open.
class TEingabeSperre : public QObject {
public:
    TEingabeSperre() { qApp->installEventFilter(this); }
    ~TEingabeSperre() override { qApp->removeEventFilter(this); }
    TEingabeSperre(const TEingabeSperre &) = delete;
    TEingabeSperre &operator=(const TEingabeSperre &) = delete;

    bool AbgebrochenS() const { return FAbgebrochenS; }
    // Asks with the lock lifted.
    bool Fragen(const QString &AFrage) {
        qApp->removeEventFilter(this);
        const bool JaS = Meldungen().Frage(AFrage) == TMeldungAntwort::Ja;
        qApp->installEventFilter(this);
        return JaS;
    }

protected:
    bool eventFilter(QObject *AObjekt, QEvent *AEvent) override {
        switch (AEvent->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Escape)
                FAbgebrochenS = true;
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
            return true;
        default:
            return QObject::eventFilter(AObjekt, AEvent);
        }
    }

private:
    bool FAbgebrochenS = false;
};
