// The camera: whole-number zoom, world and screen conversions on whole pixels, limits and following.
#include "world/camera.h"

#include <QtTest>

// Checks the arithmetic of Camera without drawing anything. Each test builds its own camera, so no
// state carries over between tests. The two slots ending in _data fill tables, and Qt Test runs
// the slot of the same name once per row, with QFETCH reading the columns by name. The expected
// values are worked out by hand from viewport, zoom and centre.
class TestCamera : public QObject {
    Q_OBJECT

private slots:
    // Zero and negative values end up at 1; a zoom of 0 would leave the size of the view, viewport
    // divided by zoom, undefined.
    void zoom_is_a_whole_number_of_at_least_one() {
        Camera c;
        c.set_zoom(0);
        QCOMPARE(c.zoom(), 1);
        c.set_zoom(-3);
        QCOMPARE(c.zoom(), 1);
        c.set_zoom(12);
        QCOMPARE(c.zoom(), 12);
    }

    // The translation is the viewport's middle minus zoom × centre, rounded to whole pixels; a
    // world point then lands at translation + zoom × world.
    void conversions_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("world");
        QTest::addColumn<QPointF>("screen");
        QTest::addColumn<QPoint>("translation");
        // Viewport 300 × 200: the centre sits at (150, 100).
        QTest::newRow("zoom 1") << 1 << QPointF(150, 100) << QPointF(10, 20) << QPointF(10, 20)
                                << QPoint(0, 0);
        QTest::newRow("zoom 3") << 3 << QPointF(64, 48) << QPointF(64, 48) << QPointF(150, 100)
                                << QPoint(150 - 192, 100 - 144);
        // The world origin lands on the translation itself, here off screen to the left and above.
        QTest::newRow("zoom 3, a corner")
            << 3 << QPointF(64, 48) << QPointF(0, 0) << QPointF(-42, -44) << QPoint(-42, -44);
        // A centre between pixels still gives whole-pixel steps: 150 − 3 × 10.4 = 118.8 → 119.
        QTest::newRow("zoom 3, fractional centre")
            << 3 << QPointF(10.4, 0) << QPointF(1, 0) << QPointF(122, 100) << QPoint(119, 100);
    }
    void conversions() {
        QFETCH(int, zoom);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, world);
        QFETCH(QPointF, screen);
        QFETCH(QPoint, translation);
        Camera c;
        c.set_viewport(QSize(300, 200));
        c.set_zoom(zoom);
        c.jump(centre);
        QCOMPARE(c.translation(), translation);
        QCOMPARE(c.world_to_screen(world), screen);
        // The way back must use the rounded translation too: in the fractional row (122 − 119) / 3
        // gives exactly 1.
        QCOMPARE(c.screen_to_world(screen), world);
        QCOMPARE(c.transform().map(world), screen);
        QCOMPARE(c.snap(world), screen.toPoint());
        // 300.0 keeps the division in floating point; at zoom 3 the integer 200 / 3 would drop to
        // 66.
        QCOMPARE(c.view_rect().size(), QSizeF(300.0 / zoom, 200.0 / zoom));
        QCOMPARE(c.view_rect().topLeft(), c.screen_to_world(QPointF(0, 0)));
    }

    void snap_rounds_to_the_nearest_pixel() {
        Camera c;
        c.set_viewport(QSize(100, 100));
        c.set_zoom(2);
        c.jump(QPointF(25, 25)); // translation 0
        // At zoom 2 the point scales to (20.4, 20.6), so one axis rounds down and the other up.
        QCOMPARE(c.snap(QPointF(10.2, 10.3)), QPoint(20, 21));
        QCOMPARE(c.snap(QPointF(-0.25, 0.25)), QPoint(0, 1)); // halves go up on both sides of zero
    }

    // The centre stays half a view away from each edge: x runs from 0 + 80 to 896 − 80 = 816, y
    // from 60 to 384 − 60 = 324.
    void limits_data() {
        QTest::addColumn<QRectF>("limits");
        QTest::addColumn<QPointF>("target");
        QTest::addColumn<QPointF>("centre");
        // Viewport 320 × 240 at zoom 2: the view is 160 × 120 world pixels.
        QTest::newRow("no limits") << QRectF() << QPointF(-500, 900) << QPointF(-500, 900);
        QTest::newRow("inside") << QRectF(0, 0, 896, 384) << QPointF(400, 200) << QPointF(400, 200);
        QTest::newRow("stops at the left and top")
            << QRectF(0, 0, 896, 384) << QPointF(10, 5) << QPointF(80, 60);
        QTest::newRow("stops at the right and bottom")
            << QRectF(0, 0, 896, 384) << QPointF(890, 380) << QPointF(816, 324);
        QTest::newRow("narrower than the view: centred")
            << QRectF(0, 0, 100, 384) << QPointF(90, 200) << QPointF(50, 200);
        // Both bounds meet in one place: −20 + 80 = 60 and 140 − 80 = 60.
        QTest::newRow("exactly as wide as the view")
            << QRectF(-20, 0, 160, 384) << QPointF(0, 200) << QPointF(60, 200);
    }
    void limits() {
        QFETCH(QRectF, limits);
        QFETCH(QPointF, target);
        QFETCH(QPointF, centre);
        Camera c;
        c.set_viewport(QSize(320, 240));
        c.set_zoom(2);
        c.set_limits(limits);
        c.jump(target);
        QCOMPARE(c.centre(), centre);
        // A null rectangle means no limits, and limits narrower than the 160-pixel view cannot
        // contain it.
        if (!limits.isNull() && limits.width() >= 160)
            QVERIFY(limits.contains(c.view_rect()));
    }

    void offset_shifts_the_view() {
        Camera c;
        c.set_viewport(QSize(320, 240));
        c.set_zoom(2);
        // The offset counts in world pixels: 12 moves the centre by 12, whatever the zoom.
        c.set_offset(QPointF(0, 12)); // the boss in the middle of a band lower on the screen
        c.jump(QPointF(400, 200));
        QCOMPARE(c.centre(), QPointF(400, 212));
    }

    void follow_eases_toward_the_target() {
        Camera c;
        c.set_viewport(QSize(320, 240));
        c.set_zoom(2);
        c.set_limits(QRectF(0, 0, 896, 384));
        c.jump(QPointF(100, 100));
        c.follow(QPointF(200, 100), 0.1);
        // One step covers the share 1 − e^(−10 × 0.1), about 0.632, so x goes from 100 to about
        // 163.2.
        const double k = 1.0 - std::exp(-1.0); // speed 10 over 0.1 s
        QCOMPARE(c.centre(), QPointF(100 + 100 * k, 100));
        // Two seconds at 60 steps each, long enough for the remaining distance to shrink far below
        // the tolerance.
        for (int i = 0; i < 120; ++i)
            c.follow(QPointF(2000, 100), 1.0 / 60);
        QVERIFY(std::abs(c.centre().x() - 816) < 0.01); // and settles inside the limits
        // The target is far from 816, so any movement at zero time would show.
        c.follow(QPointF(100, 100), 0.0);
        QVERIFY(std::abs(c.centre().x() - 816) < 0.01); // no time, no move
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCamera)
#include "tst_camera.moc"
