#include "core/clock.h"

#include <QElapsedTimer>

qint64 Clock::mono_ms() const {
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Offset so that a fresh process never reads 0, which callers may use as "never".
    return started.elapsed() + 1;
}

QDateTime Clock::now() const { return QDateTime::currentDateTime(); }

Clock& Clock::system() {
    static Clock clock;
    return clock;
}
