// The shared frame clock: it runs only while somebody is subscribed, measures and clamps frame times,
// and keeps its subscribers' order and lifetimes.
#include "core/clock.h"
#include "world/frame_clock.h"

#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

// Drives a FrameClock built over a FakeClock and records what its subscribers are handed. Time
// reaches them in two ways: frame() measures it from the time source, whether called directly or
// by the clock's own timer under the event loop, while tick() takes it as an argument. Each test
// makes its own pair of clocks, so nothing carries over between them.
class TestFrameClock : public QObject {
    Q_OBJECT

private slots:
    void runs_only_with_subscribers() {
        FakeClock time;
        FrameClock clock(time);
        QVERIFY(!clock.is_running());
        QObject a;
        auto b = std::make_unique<QObject>();
        const int ia = clock.subscribe(&a, [](double) {});
        const int ib = clock.subscribe(b.get(), [](double) {});
        // Zero is kept for a refused subscription, as the null context and the empty callback
        // below show, so a real id must differ from it.
        QVERIFY(ia != 0 && ib != 0 && ia != ib);
        QVERIFY(clock.is_running());
        clock.unsubscribe(ia);
        QVERIFY(clock.is_running());
        b.reset(); // a destroyed context takes its subscriptions along
        QCOMPARE(clock.subscribers(), 0);
        QVERIFY(!clock.is_running());
        QCOMPARE(clock.subscribe(nullptr, [](double) {}), 0);
        QCOMPARE(clock.subscribe(&a, {}), 0);
        QVERIFY(!clock.is_running());
    }

    void frame_time_measured_and_clamped_data() {
        QTest::addColumn<qint64>("advance_ms");
        QTest::addColumn<double>("dt");
        QTest::newRow("one frame") << qint64(16) << 0.016;
        QTest::newRow("slow frame") << qint64(40) << 0.04;
        // The 40 ms row passes unclamped, so MAX_DT is at least 0.04, and 2.5 s comes out as
        // MAX_DT.
        QTest::newRow("stall clamped") << qint64(2500) << FrameClock::MAX_DT;
        QTest::newRow("no time") << qint64(0) << 0.0;
    }
    void frame_time_measured_and_clamped() {
        QFETCH(qint64, advance_ms);
        QFETCH(double, dt);
        FakeClock time;
        FrameClock clock(time);
        QObject ctx;
        QList<double> got;
        clock.subscribe(&ctx, [&](double d) { got.append(d); });
        time.advance(advance_ms);
        // No event loop turns in this test, so the timer cannot add a frame of its own and exactly
        // one value is recorded.
        clock.frame();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first(), dt);
        // tick() clamps at both ends: -1.0 arrives as 0.0 and 7.0 as MAX_DT. The mid(1) below
        // skips the value measured by frame().
        clock.tick(-1.0);
        clock.tick(7.0);
        QCOMPARE(got.mid(1), (QList<double>{0.0, FrameClock::MAX_DT}));
    }

    void timer_drives_frames_from_time_source() {
        FakeClock time;
        FrameClock clock(time);
        QObject ctx;
        double total = 0;
        int frames = 0;
        clock.subscribe(&ctx, [&](double d) {
            total += d;
            ++frames;
        });
        // Time moves once, by less than the clamp, so one frame carries 0.03 and the later ones
        // add 0.
        time.advance(30);
        // The timer's frames add up to the time source's time, however many of them there were.
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 3, 2000);
        QCOMPARE(total, 0.03);
    }

    void order_and_changes_during_a_frame() {
        FakeClock time;
        FrameClock clock(time);
        QObject ctx;
        QStringList calls;
        int second = 0;
        clock.subscribe(&ctx, [&](double) {
            calls << QStringLiteral("first");
            // The id is read by reference because it is assigned only after this callback is
            // subscribed. In the later ticks it is already gone, and dropping it again must do
            // nothing.
            clock.unsubscribe(second); // dropped before its turn: not called
            clock.subscribe(&ctx, [&](double) { calls << QStringLiteral("late"); });
        });
        second = clock.subscribe(&ctx, [&](double) { calls << QStringLiteral("second"); });
        clock.subscribe(&ctx, [&](double) { calls << QStringLiteral("third"); });
        clock.tick(0.016);
        QCOMPARE(calls, (QStringList{u"first"_s, u"third"_s}));
        calls.clear();
        // The callback needs its own id, which exists only once subscribe() has returned. The
        // shared int is filled in afterwards, whereas an int captured by value would stay 0.
        auto self_removing = std::make_shared<int>(0);
        *self_removing = clock.subscribe(&ctx, [&, self_removing](double) {
            calls << QStringLiteral("once");
            clock.unsubscribe(*self_removing);
        });
        clock.tick(0.016);
        clock.tick(0.016);
        QCOMPARE(calls.count(QStringLiteral("once")), 1);
        // The first late callback runs in the second and third ticks, the one added in the second
        // tick runs in the third: 1 + 2 = 3.
        QCOMPARE(calls.count(QStringLiteral("late")), 3); // made in both frames, called from the next
    }
};

QTEST_GUILESS_MAIN(TestFrameClock)
#include "tst_frame_clock.moc"
