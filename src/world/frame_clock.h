#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class Clock;

// The one frame clock of the world. Everything that moves or animates every frame subscribes here; the
// timer runs only while somebody is subscribed, so a still office costs nothing. Subscribers are called
// in the order they subscribed, with the frame time in seconds (never negative, at most MAX_DT, so a
// stall or a debugger stop does not make figures jump across the floor).
class FrameClock : public QObject {
    Q_OBJECT

public:
    static constexpr int INTERVAL_MS = 16;
    static constexpr double MAX_DT = 0.1;

    using Tick = std::function<void(double dt)>;

    explicit FrameClock(const Clock& time, QObject* parent = nullptr);
    explicit FrameClock(QObject* parent = nullptr);

    // The app's frame clock (lives as long as the application object).
    static FrameClock& shared();

    // Calls `fn` every frame until unsubscribed or until `context` is destroyed. Returns the
    // subscription id (never 0). A subscription made during a frame is first called on the next one.
    int subscribe(QObject* context, Tick fn);
    void unsubscribe(int id);
    [[nodiscard]] bool is_subscribed(int id) const;
    [[nodiscard]] int subscribers() const { return int(_subs.size()); }
    [[nodiscard]] bool is_running() const { return _timer.isActive(); }

    // One frame of `dt` seconds (clamped), for tests and for callers that step by hand.
    void tick(double dt);
    // One frame measured on the time source since the previous one (what the timer calls).
    void frame();

private:
    struct Sub {
        int id = 0;
        QPointer<QObject> context;
        Tick fn;
    };

    void _drop_context(QObject* context);
    void _update_timer();

    const Clock* _time;
    QTimer _timer;
    QList<Sub> _subs;
    qint64 _last_ms = 0;
    int _next_id = 1;
};
