/*
 * Runs a chain of timed steps off a frame clock. The builder calls append steps or add tracks to
 * the last one; start() subscribes to the clock, and advance() then moves through the chain,
 * feeding eased progress to the setters until _finish() unsubscribes and emits finished. Setters
 * and calls may stop, restart, rebuild or delete the tween, so advance() checks the run number
 * after each of them.
 */
#include "world/tween.h"

#include "world/frame_clock.h"

#include <QPointer>
#include <algorithm>

Tween::Tween(QObject* owner, FrameClock* clock)
    : QObject(owner), _clock(clock ? clock : &FrameClock::shared()) {}

void Tween::_add(double seconds, Setter set, const QEasingCurve& curve, bool parallel) {
    seconds = std::max(0.0, seconds);
    // A call step holds no tracks, so a parallel track after one opens a new step. After a wait it
    // joins the pause and runs during it.
    if (!parallel || _steps.isEmpty() || _steps.constLast().fn)
        _steps.append(Step{});
    Step& s = _steps.last();
    if (set)
        s.tracks.append(Track{seconds, std::move(set), curve});
    // The longest track sets the step's length; shorter ones stay at progress 1 until it ends.
    s.seconds = std::max(s.seconds, seconds);
}

namespace {
Tween::Setter between(double from, double to, std::function<void(double)> set) {
    return [from, to, set = std::move(set)](double p) { set(from + (to - from) * p); };
}
Tween::Setter between(QPointF from, QPointF to, std::function<void(QPointF)> set) {
    return [from, to, set = std::move(set)](double p) { set(from + (to - from) * p); };
}
} // namespace

Tween& Tween::then(double seconds, Setter set, const QEasingCurve& curve) {
    _add(seconds, std::move(set), curve, false);
    return *this;
}
Tween& Tween::then(double seconds, double from, double to, std::function<void(double)> set,
                   const QEasingCurve& curve) {
    return then(seconds, between(from, to, std::move(set)), curve);
}
Tween& Tween::then(double seconds, QPointF from, QPointF to, std::function<void(QPointF)> set,
                   const QEasingCurve& curve) {
    return then(seconds, between(from, to, std::move(set)), curve);
}
Tween& Tween::with(double seconds, Setter set, const QEasingCurve& curve) {
    _add(seconds, std::move(set), curve, true);
    return *this;
}
Tween& Tween::with(double seconds, double from, double to, std::function<void(double)> set,
                   const QEasingCurve& curve) {
    return with(seconds, between(from, to, std::move(set)), curve);
}
Tween& Tween::with(double seconds, QPointF from, QPointF to, std::function<void(QPointF)> set,
                   const QEasingCurve& curve) {
    return with(seconds, between(from, to, std::move(set)), curve);
}

Tween& Tween::wait(double seconds) {
    _add(seconds, {}, QEasingCurve::Linear, false);
    return *this;
}

Tween& Tween::call(std::function<void()> fn) {
    if (fn)
        _steps.append(Step{{}, 0.0, std::move(fn)});
    return *this;
}

Tween& Tween::on_finished(QObject* context, std::function<void()> fn) {
    if (context && fn)
        _once.append(connect(this, &Tween::finished, context, std::move(fn), Qt::SingleShotConnection));
    return *this;
}

double Tween::duration() const {
    double sum = 0.0;
    for (const Step& s : _steps)
        sum += s.seconds;
    return sum;
}

void Tween::start() {
    stop();
    ++_run;
    _step = 0;
    _t = 0.0;
    _running = true;
    _sub = _clock->subscribe(this, [this](double dt) { advance(dt); });
    advance(0.0);
}

void Tween::stop() {
    ++_run;
    _running = false;
    if (_sub) {
        _clock->unsubscribe(_sub);
        _sub = 0;
    }
}

void Tween::clear() {
    stop();
    _steps.clear();
    for (const auto& c : std::as_const(_once))
        disconnect(c);
    _once.clear();
}

void Tween::advance(double dt) {
    if (!_running)
        return;
    const QPointer<Tween> self(this);
    // stop() also raises the run number, so a restart from inside a setter counts as an
    // interruption even though the tween is running again.
    const int run = _run;
    const auto interrupted = [&] { return !self || _run != run; };
    double left = std::max(0.0, dt);
    while (_step < _steps.size()) {
        const Step& s = _steps.at(_step);
        if (s.fn) {
            // Copied, and the position moved on first, because the call may clear the chain that
            // holds it.
            const auto fn = s.fn;
            ++_step;
            _t = 0.0;
            fn();
            if (interrupted())
                return;
            continue;
        }
        const double remaining = s.seconds - _t;
        // With steps of 0.2 and 0.3 seconds, a first frame of 0.25 completes the first and puts
        // the second at 0.05. A step of no length completes even with no time left.
        if (left >= remaining) {
            _t = s.seconds;
            left -= remaining;
        } else {
            _t += left;
            left = 0.0;
        }
        const QList<Track> tracks = s.tracks; // a setter may rebuild the chain
        const double t = _t;
        const bool done = t >= s.seconds;
        for (const Track& track : tracks) {
            const double p = track.seconds <= 0.0 ? 1.0 : std::min(1.0, t / track.seconds);
            track.set(track.curve.valueForProgress(p));
            if (interrupted())
                return;
        }
        if (!done)
            return;
        ++_step;
        _t = 0.0;
    }
    _finish();
}

void Tween::_finish() {
    // Stopped before the signal, so that a slot may start the tween again without this run undoing
    // it.
    stop();
    _once.clear(); // single-shot: they go with this emission
    emit finished();
}
