#pragma once

#include <QEasingCurve>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <functional>

class FrameClock;

// Values changed over time, stepped by the frame clock: a chain of steps run one after another, each
// step one or more tracks run side by side (a hop moves the position and lifts the sprite at once), a
// pause, or a call. A track hands its setter the eased progress 0..1 (or a value between `from` and
// `to`); the easing is a QEasingCurve (linear, InOutSine, InOutQuad, OutBack ...). Time left over when a
// step ends goes on into the next, so a chain takes exactly the sum of its steps.
//
// The tween is a child of its owner and dies with it, taking its setters and calls along; `finished`
// (and `on_finished`) comes once per run that completes, never after `stop`.
class Tween : public QObject {
    Q_OBJECT

public:
    using Setter = std::function<void(double progress)>;

    // With no clock given, the app's shared frame clock.
    explicit Tween(QObject* owner, FrameClock* clock = nullptr);

    // A new step after the previous ones.
    Tween& then(double seconds, Setter set, const QEasingCurve& curve = QEasingCurve::Linear);
    Tween& then(double seconds, double from, double to, std::function<void(double)> set,
                const QEasingCurve& curve = QEasingCurve::Linear);
    Tween& then(double seconds, QPointF from, QPointF to, std::function<void(QPointF)> set,
                const QEasingCurve& curve = QEasingCurve::Linear);
    // A track alongside the last step (a step of its own when there is none).
    Tween& with(double seconds, Setter set, const QEasingCurve& curve = QEasingCurve::Linear);
    Tween& with(double seconds, double from, double to, std::function<void(double)> set,
                const QEasingCurve& curve = QEasingCurve::Linear);
    Tween& with(double seconds, QPointF from, QPointF to, std::function<void(QPointF)> set,
                const QEasingCurve& curve = QEasingCurve::Linear);
    Tween& wait(double seconds);
    Tween& call(std::function<void()> fn);
    // `fn` once, when the current (or next) run completes, unless `context` is gone by then.
    Tween& on_finished(QObject* context, std::function<void()> fn);

    // Runs the steps from the first. Leading calls and the first values are applied at once; a chain
    // without any duration completes inside this call.
    void start();
    // Stops where it is, without finishing.
    void stop();
    // Stops and forgets every step and pending `on_finished`.
    void clear();
    // One frame of `dt` seconds (what the frame clock calls while running).
    void advance(double dt);

    [[nodiscard]] bool is_running() const { return _running; }
    [[nodiscard]] int steps() const { return int(_steps.size()); }
    // Seconds the whole chain takes.
    [[nodiscard]] double duration() const;

signals:
    void finished();

private:
    struct Track {
        double seconds = 0.0;
        Setter set;
        QEasingCurve curve;
    };
    struct Step {
        QList<Track> tracks;
        double seconds = 0.0;
        std::function<void()> fn;
    };

    void _add(double seconds, Setter set, const QEasingCurve& curve, bool parallel);
    void _finish();

    FrameClock* _clock;
    QList<Step> _steps;
    QList<QMetaObject::Connection> _once;
    int _step = 0;
    double _t = 0.0;
    bool _running = false;
    int _sub = 0;
    int _run = 0; // changes on every start, stop and clear, so a setter or call that stops ends the frame
};
