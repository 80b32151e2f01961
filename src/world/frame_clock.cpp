/*
 * Drives every per-frame callback from one timer. A timeout enters frame(), which turns the
 * elapsed milliseconds into seconds and hands them to tick(), which limits the step and calls the
 * subscribers in list order. Each change to the subscription list ends in _update_timer(), so the
 * timer runs exactly while the list has entries.
 */
#include "world/frame_clock.h"

#include "core/clock.h"

#include <QCoreApplication>
#include <algorithm>

FrameClock::FrameClock(const Clock& time, QObject* parent) : QObject(parent), _time(&time) {
    _timer.setInterval(INTERVAL_MS);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &FrameClock::frame);
}

FrameClock::FrameClock(QObject* parent) : FrameClock(Clock::system(), parent) {}

FrameClock& FrameClock::shared() {
    static QPointer<FrameClock> clock;
    // The QPointer turns null when the application object deletes its child clock, so a later call
    // builds a new one instead of returning a dangling reference.
    if (!clock)
        clock = new FrameClock(Clock::system(), QCoreApplication::instance());
    return *clock;
}

int FrameClock::subscribe(QObject* context, Tick fn) {
    if (!context || !fn)
        return 0;
    const int id = _next_id++;
    // A context gets one destroyed connection however many subscriptions it holds; unsubscribe()
    // removes it with the last of them.
    const bool known =
        std::any_of(_subs.cbegin(), _subs.cend(), [&](const Sub& s) { return s.context == context; });
    if (!known)
        connect(context, &QObject::destroyed, this, &FrameClock::_drop_context);
    _subs.append(Sub{id, context, std::move(fn)});
    _update_timer();
    return id;
}

void FrameClock::unsubscribe(int id) {
    const auto it = std::find_if(_subs.begin(), _subs.end(), [&](const Sub& s) { return s.id == id; });
    if (it == _subs.end())
        return;
    // Read before the erase, which invalidates the iterator.
    QObject* context = it->context.data();
    _subs.erase(it);
    const bool still =
        std::any_of(_subs.cbegin(), _subs.cend(), [&](const Sub& s) { return s.context == context; });
    if (context && !still)
        disconnect(context, &QObject::destroyed, this, &FrameClock::_drop_context);
    _update_timer();
}

bool FrameClock::is_subscribed(int id) const {
    return std::any_of(_subs.cbegin(), _subs.cend(), [&](const Sub& s) { return s.id == id; });
}

void FrameClock::_drop_context(QObject* context) {
    // QPointers to an object are already null when it emits destroyed, so the null test is what
    // finds its entries.
    _subs.removeIf([&](const Sub& s) { return s.context.isNull() || s.context == context; });
    _update_timer();
}

void FrameClock::_update_timer() {
    if (_subs.isEmpty()) {
        _timer.stop();
    } else if (!_timer.isActive()) {
        // Taking the baseline at the start keeps idle time out of the first frame. A timer already
        // running keeps its baseline.
        _last_ms = _time->mono_ms();
        _timer.start();
    }
}

void FrameClock::frame() {
    const qint64 now = _time->mono_ms();
    const double dt = double(now - _last_ms) / 1000.0;
    _last_ms = now;
    tick(dt);
}

void FrameClock::tick(double dt) {
    // A gap of 250 ms arrives as 0.25 and becomes 0.1; a negative step becomes 0.
    dt = std::clamp(dt, 0.0, MAX_DT);
    // Walk the subscriptions present when the frame began; one that is dropped meanwhile is skipped.
    QList<int> ids;
    ids.reserve(_subs.size());
    for (const Sub& s : std::as_const(_subs))
        ids.append(s.id);
    // A callback may delete this clock, so the guard is checked before _subs is touched again.
    const QPointer<FrameClock> self(this);
    for (int id : std::as_const(ids)) {
        if (!self)
            return;
        // Looked up afresh by id, because callbacks can add or remove entries and so invalidate
        // iterators.
        const auto it = std::find_if(_subs.cbegin(), _subs.cend(), [&](const Sub& s) { return s.id == id; });
        if (it == _subs.cend() || it->context.isNull())
            continue;
        const Tick fn = it->fn; // the call may unsubscribe itself
        fn(dt);
    }
}
