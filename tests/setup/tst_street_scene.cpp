// The connect screen's street: stations, walking and running, the walk into the office and its one
// `entered`, the bubble's timing, the camera's place for wide, narrow and covered views, and that a
// hidden scene does no work.
#include "core/clock.h"
#include "setup/street_scene.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

class TestStreetScene : public QObject {
    Q_OBJECT

    // Steps until the boss stands still (at most `limit` seconds).
    static void settle(CommuteScene& s, double limit = 20) {
        for (double t = 0; t < limit; t += 0.05) {
            s.step(0.05);
            if (!s.is_walking() && std::abs(s.target_x() - s.boss_x()) <= 0.5)
                return;
        }
    }

private slots:
    void init() { qputenv("OFFICE_SKY", "day"); }
    void cleanup() { qunsetenv("OFFICE_SKY"); }

    void station_clamped_data() {
        QTest::addColumn<int>("station");
        QTest::addColumn<double>("x");
        QTest::newRow("below") << -5 << 62.0;
        QTest::newRow("home") << 0 << 62.0;
        QTest::newRow("gate") << 1 << 150.0;
        QTest::newRow("signpost") << 2 << 262.0;
        QTest::newRow("office") << 3 << 368.0;
        QTest::newRow("above") << 9 << 368.0;
    }
    void station_clamped() {
        QFETCH(int, station);
        QFETCH(double, x);
        CommuteScene s;
        s.go(station);
        QCOMPARE(s.target_x(), x);
    }

    void runs_far_walks_near() {
        CommuteScene s;
        s.resize(800, 400);
        s.go(3);  // 306 units away
        s.step(0.01);
        QCOMPARE(s.speed(), CommuteScene::RUN);
        QCOMPARE(s.facing(), 1);
        while (CommuteScene::STATIONS[3] - s.boss_x() > 120.5)
            s.step(0.01);
        s.step(0.01);
        QCOMPARE(s.speed(), CommuteScene::WALK);
        settle(s);
        QVERIFY(std::abs(s.boss_x() - 368) <= 0.5);
        s.go(2);
        s.step(0.01);
        QCOMPARE(s.speed(), CommuteScene::WALK);
        QCOMPARE(s.facing(), -1);
        // A step never overshoots the target.
        s.step(0.1);
        s.step(0.1);
        QVERIFY(s.boss_x() >= 262);
    }

    void enter_then_entered_once() {
        CommuteScene s;
        s.resize(800, 400);
        QSignalSpy spy(&s, &CommuteScene::entered);
        s.go(3);
        settle(s);
        s.enter();
        s.enter();
        s.go(0);  // ignored during the walk in
        QCOMPARE(s.target_x(), CommuteScene::DOOR_X);
        QVERIFY(s.gate_open);
        // Run to the door: 34 units at RUN.
        s.step(0.01);
        while (s.is_walking()) {
            QCOMPARE(s.speed(), CommuteScene::RUN);
            QCOMPARE(s.door(), 0.0);
            s.step(0.01);
        }
        QVERIFY(std::abs(s.boss_x() - CommuteScene::DOOR_X) <= 0.5);
        // The door takes 0.25 s (this first standing frame is its first step), then the fade 0.3 s.
        for (int i = 0; i < 23; ++i)
            s.step(0.01);
        QVERIFY(s.door() < 1.0);
        QCOMPARE(s.fade(), 1.0);
        for (int i = 0; i < 3; ++i)
            s.step(0.01);
        QCOMPARE(s.door(), 1.0);
        for (int i = 0; i < 20; ++i)
            s.step(0.01);
        QVERIFY(s.fade() > 0);
        QCOMPARE(spy.count(), 0);
        for (int i = 0; i < 20; ++i)
            s.step(0.01);
        QCOMPARE(s.fade(), 0.0);
        QVERIFY(s.is_entered());
        for (int i = 0; i < 50; ++i)
            s.step(0.05);
        s.enter();
        for (int i = 0; i < 50; ++i)
            s.step(0.05);
        QCOMPARE(spy.count(), 1);
        s.go(1);
        QCOMPARE(s.target_x(), CommuteScene::DOOR_X);

        s.reset();
        QCOMPARE(s.boss_x(), 62.0);
        QVERIFY(!s.is_entering());
        QVERIFY(!s.is_entered());
        QCOMPARE(s.door(), 0.0);
        QCOMPARE(s.fade(), 1.0);
        s.go(1);
        QCOMPARE(s.target_x(), 150.0);
    }

    void bubble_waits_for_standing() {
        CommuteScene s;
        s.resize(800, 400);
        s.go(1);
        s.step(0.05);
        s.bubble(QStringLiteral("?"));
        QVERIFY(s.shown_bubble().isEmpty());
        settle(s);
        QCOMPARE(s.shown_bubble(), QStringLiteral("?"));
        s.bubble(QString());
        QVERIFY(s.shown_bubble().isEmpty());
        s.bubble(QStringLiteral("dots"));
        s.enter();
        QVERIFY(s.bubble_kind().isEmpty());
        QVERIFY(s.shown_bubble().isEmpty());
    }

    void camera_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("covered");
        QTest::addColumn<int>("station");
        QTest::addColumn<double>("camera");
        // Wider than the street: centred, whatever the station.
        QTest::newRow("wide, home") << 1800 << 3.0 << 0.0 << 0 << -(600.0 - 470) / 2;
        QTest::newRow("wide, office") << 1800 << 3.0 << 0.0 << 3 << -(600.0 - 470) / 2;
        // Narrow: the boss at 42 %, clamped to the street.
        QTest::newRow("narrow, home") << 600 << 3.0 << 0.0 << 0 << 0.0;
        QTest::newRow("narrow, signpost") << 600 << 3.0 << 0.0 << 2 << 262 - 0.42 * 200;
        QTest::newRow("narrow, office") << 600 << 3.0 << 0.0 << 3 << 270.0;
        // Covered right part on a wide view: follows the boss, between 470 - vw and 0.
        QTest::newRow("covered wide, home") << 1800 << 3.0 << 600.0 << 0 << -130.0;
        QTest::newRow("covered wide, office") << 1800 << 3.0 << 600.0 << 3 << 0.0;
        QTest::newRow("covered wide, gate") << 1800 << 3.0 << 600.0 << 1 << 150 - 200.0;
        // Covered on a narrow view: free width at least 60 units.
        QTest::newRow("covered narrow, office") << 600 << 3.0 << 500.0 << 3 << 270.0;
        QTest::newRow("covered narrow, gate") << 600 << 3.0 << 500.0 << 1 << 120.0;
    }
    void camera() {
        QFETCH(int, width);
        QFETCH(double, unit);
        QFETCH(double, covered);
        QFETCH(int, station);
        QFETCH(double, camera);
        CommuteScene s;
        s.resize(width, 400);
        s.unit = unit;
        s.covered_w = covered;
        s.go(station);
        settle(s);
        QVERIFY2(std::abs(s.wanted_camera() - camera) <= 0.5 + 1e-9, qPrintable(QString::number(s.wanted_camera())));
        // The camera eases in; after a few seconds standing it is there.
        for (int i = 0; i < 100; ++i)
            s.step(0.05);
        QVERIFY(std::abs(s.camera() - s.wanted_camera()) < 0.01);
    }

    void reset_jumps_the_camera() {
        CommuteScene s;
        s.resize(600, 400);
        s.go(3);
        settle(s);
        for (int i = 0; i < 100; ++i)
            s.step(0.05);
        QVERIFY(s.camera() > 200);
        s.reset();
        QCOMPARE(s.camera(), 0.0);
    }

    void hidden_scene_stands_still() {
        FakeClock clock;
        CommuteScene s(clock);
        s.resize(600, 400);
        s.go(3);
        QVERIFY(!s.isVisible());
        QVERIFY(!s.is_ticking());
        clock.advance(1000);
        QCoreApplication::processEvents();
        QCOMPARE(s.time(), 0.0);
        QCOMPARE(s.boss_x(), 62.0);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        clock.advance(50);
        QTRY_VERIFY(s.time() > 0);
        QVERIFY(s.time() <= 0.1 + 1e-9);  // one frame at most, the clamp
        QVERIFY(s.is_ticking());
        s.hide();
        QVERIFY(!s.is_ticking());
        const double t = s.time();
        clock.advance(500);
        QCoreApplication::processEvents();
        QCOMPARE(s.time(), t);
        // Shown again, the hidden time does not count.
        s.show();
        clock.advance(20);
        QTRY_VERIFY(s.time() > t);
        QVERIFY(s.time() <= t + 0.1 + 1e-9);
    }

    void paints_every_palette_data() {
        QTest::addColumn<QString>("sky");
        QTest::newRow("day") << "day";
        QTest::newRow("dawn") << "dawn";
        QTest::newRow("dusk") << "dusk";
        QTest::newRow("night") << "night";
    }
    void paints_every_palette() {
        QFETCH(QString, sky);
        qputenv("OFFICE_SKY", sky.toUtf8());
        FakeClock clock;
        CommuteScene s(clock);
        s.resize(900, 420);
        s.ground = 260;
        s.bubble(QStringLiteral("dots"));
        s.reset();
        s.step(0.5);
        const QImage img = s.grab().toImage();
        QCOMPARE(img.size(), QSize(900, 420));
        // The top band is the palette's first sky colour.
        QCOMPARE(QColor(img.pixel(450, 2)).rgb(), s.palette().sky.first().rgb());
        // Same state, same picture.
        QCOMPARE(s.grab().toImage(), img);
    }
};

QTEST_MAIN(TestStreetScene)
#include "tst_street_scene.moc"
