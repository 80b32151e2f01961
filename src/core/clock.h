#pragma once

#include <QDateTime>

// The time sources of the app. Everything that waits, expires or stamps goes through a Clock so that
// tests can drive a 20 s heartbeat or a 14 min expiry without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds; only differences are meaningful.
    [[nodiscard]] virtual qint64 mono_ms() const;
    // Wall-clock time, local zone.
    [[nodiscard]] virtual QDateTime now() const;

    // The process-wide real clock.
    static Clock& system();
};

// A clock that moves only when told to.
class FakeClock : public Clock {
public:
    explicit FakeClock(qint64 start_ms = 1000000, QDateTime wall = QDateTime::currentDateTime())
        : _mono(start_ms), _wall(std::move(wall)) {}
    qint64 mono_ms() const override { return _mono; }
    QDateTime now() const override { return _wall; }
    void advance(qint64 ms) {
        _mono += ms;
        _wall = _wall.addMSecs(ms);
    }
    void set_now(const QDateTime& wall) { _wall = wall; }

private:
    qint64 _mono;
    QDateTime _wall;
};
