#pragma once

#include <QObject>

class QSocketNotifier;

// Wakes the program at a time of the wall clock (milliseconds since 1970), without looking at
// the clock in between: a timer of the system clock (timerfd, CLOCK_REALTIME, absolute). It
// also fires at once when the clock is set (TFD_TIMER_CANCEL_ON_SET), so that a clock put
// forward or a resumed computer is noticed at once; the time it was set for may then not have
// come yet, and the owner simply looks again.
class TWecker : public QObject {
    Q_OBJECT
public:
    explicit TWecker(QObject *AParent = nullptr);
    ~TWecker() override;

    // Wakes at AMs (at once when that has passed); a negative time stops the timer.
    void Stellen(qint64 AMs);
    bool GueltigS() const { return FFd >= 0; }

signals:
    void Wecken();

private:
    void Gelesen();

    int FFd = -1;
    QSocketNotifier *FMelder = nullptr;
};
