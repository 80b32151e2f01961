// Tweens: values at a time, easing, chains and parallel tracks, exactly-once completion, and their
// hold on the frame clock.
#include "core/clock.h"
#include "world/frame_clock.h"
#include "world/tween.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>
#include <numbers>

using namespace Qt::StringLiterals;

class TestTween : public QObject {
    Q_OBJECT

    FakeClock _time;
    std::unique_ptr<FrameClock> _clock;
    QObject _owner;

private slots:
    void init() { _clock = std::make_unique<FrameClock>(_time); }

    void value_at_time_data() {
        QTest::addColumn<int>("curve");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("value");
        QTest::newRow("linear start") << int(QEasingCurve::Linear) << 0.0 << 0.0;
        QTest::newRow("linear quarter") << int(QEasingCurve::Linear) << 0.5 << 2.5;
        QTest::newRow("linear end") << int(QEasingCurve::Linear) << 2.0 << 10.0;
        QTest::newRow("past the end") << int(QEasingCurve::Linear) << 3.0 << 10.0;
        QTest::newRow("sine in-out quarter")
            << int(QEasingCurve::InOutSine) << 0.5 << 10.0 * (1.0 - std::cos(std::numbers::pi * 0.25)) / 2.0;
        QTest::newRow("quad in-out quarter") << int(QEasingCurve::InOutQuad) << 0.5 << 10.0 * 2 * 0.25 * 0.25;
        QTest::newRow("quad in-out middle") << int(QEasingCurve::InOutQuad) << 1.0 << 5.0;
    }
    void value_at_time() {
        QFETCH(int, curve);
        QFETCH(double, at);
        QFETCH(double, value);
        double v = -1;
        Tween t(&_owner, _clock.get());
        t.then(
            2.0, 0.0, 10.0, [&](double x) { v = x; }, QEasingCurve(QEasingCurve::Type(curve)));
        t.start();
        QCOMPARE(v, 0.0); // the first value at once
        for (double left = at; left > 1e-9; left -= 0.1)
            _clock->tick(std::min(0.1, left));
        QVERIFY2(std::abs(v - value) < 1e-6, qPrintable(QString::number(v)));
    }

    void chain_carries_time_and_runs_parallel_tracks() {
        // A hop: position in a straight line, the sprite offset in an arc, both 0.32 s; then a fade.
        QPointF pos;
        double off = 0, fade = 0;
        QStringList calls;
        Tween t(&_owner, _clock.get());
        t.call([&] { calls << QStringLiteral("begin"); })
            .then(0.32, QPointF(0, 0), QPointF(32, 0), [&](QPointF p) { pos = p; })
            .with(0.32, [&](double p) { off = -14 + (-7 + 14) * p - 4 * 12 * p * (1 - p); })
            .call([&] { calls << QStringLiteral("landed"); })
            .then(0.5, 1.0, 0.0, [&](double a) { fade = a; });
        QCOMPARE(t.duration(), 0.82);
        t.start();
        QCOMPARE(calls, QStringList{u"begin"_s});
        _clock->tick(0.08);
        _clock->tick(0.08);
        QCOMPARE(pos, QPointF(16, 0));
        QCOMPARE(off, -10.5 - 12.0); // halfway: the straight line 12 px lower by the arc
        _clock->tick(0.1);
        _clock->tick(0.1); // 0.36 s: the hop ended 0.04 s ago, the fade took those 0.04 s
        QCOMPARE(pos, QPointF(32, 0));
        QCOMPARE(off, -7.0);
        QCOMPARE(calls, (QStringList{u"begin"_s, u"landed"_s}));
        QVERIFY(std::abs(fade - (1.0 - 0.04 / 0.5)) < 1e-9);
    }

    void finishes_exactly_once() {
        Tween t(&_owner, _clock.get());
        QSignalSpy done(&t, &Tween::finished);
        QObject ctx;
        int called = 0;
        t.then(0.2, [](double) {}).on_finished(&ctx, [&] { ++called; });
        t.start();
        QCOMPARE(_clock->subscribers(), 1);
        for (int i = 0; i < 10; ++i)
            _clock->tick(0.05);
        QCOMPARE(done.count(), 1);
        QCOMPARE(called, 1);
        QVERIFY(!t.is_running());
        QCOMPARE(_clock->subscribers(), 0); // the frame clock is let go
        t.start();                          // a second run: `finished` again, the one-shot callback not
        _clock->tick(0.1);
        _clock->tick(0.1);
        QCOMPARE(done.count(), 2);
        QCOMPARE(called, 1);
    }

    void stop_clear_and_gone_context() {
        Tween t(&_owner, _clock.get());
        QSignalSpy done(&t, &Tween::finished);
        int called = 0;
        auto ctx = std::make_unique<QObject>();
        t.then(0.2, [](double) {}).on_finished(ctx.get(), [&] { ++called; });
        t.start();
        _clock->tick(0.1);
        t.stop(); // stopped: no completion
        _clock->tick(0.2);
        QCOMPARE(done.count(), 0);
        t.start();
        ctx.reset(); // the callback's context is gone before the end
        _clock->tick(0.1);
        _clock->tick(0.1);
        QCOMPARE(done.count(), 1);
        QCOMPARE(called, 0);
        t.clear();
        QCOMPARE(t.steps(), 0);
        t.start(); // nothing to run: done at once
        QCOMPARE(done.count(), 2);
    }

    void stopping_from_inside_and_dying_with_owner() {
        auto owner = std::make_unique<QObject>();
        auto* t = new Tween(owner.get(), _clock.get());
        int after = 0;
        t->then(0.1, [](double) {}).call([t] { t->stop(); }).then(0.1, [&](double) { ++after; });
        QSignalSpy done(t, &Tween::finished);
        t->start();
        _clock->tick(0.15);
        QCOMPARE(after, 0);
        QCOMPARE(done.count(), 0);
        QVERIFY(!t->is_running());
        t->start();
        QCOMPARE(_clock->subscribers(), 1);
        owner.reset(); // the tween goes with its owner, and so does its frame subscription
        QCOMPARE(_clock->subscribers(), 0);
        _clock->tick(0.1);
    }
};

QTEST_GUILESS_MAIN(TestTween)
#include "tst_tween.moc"
