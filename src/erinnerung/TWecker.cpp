#include "TWecker.h"

#include <QSocketNotifier>
#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

TWecker::TWecker(QObject *AParent) : QObject(AParent) {
    FFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (FFd >= 0) {
        FMelder = new QSocketNotifier(FFd, QSocketNotifier::Read, this);
        connect(FMelder, &QSocketNotifier::activated, this, &TWecker::Gelesen);
    }
}

TWecker::~TWecker() {
    if (FFd >= 0)
        ::close(FFd);
}

void TWecker::Stellen(qint64 AMs) {
    if (FFd < 0)
        return;
    itimerspec Zeit{};
    if (AMs >= 0) {
        // Zero would stop the timer: a time long past is the first moment after 1970.
        const qint64 Ms = std::max<qint64>(AMs, 1);
        Zeit.it_value.tv_sec = time_t(Ms / 1000);
        Zeit.it_value.tv_nsec = long(Ms % 1000) * 1000000L;
    }
    ::timerfd_settime(FFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &Zeit, nullptr);
}

void TWecker::Gelesen() {
    quint64 Anzahl = 0;
    const ssize_t N = ::read(FFd, &Anzahl, sizeof Anzahl);
    // ECANCELED: the clock was set; the timer must be set again (the owner does so).
    if (N == ssize_t(sizeof Anzahl) || (N < 0 && errno == ECANCELED))
        emit Wecken();
}
