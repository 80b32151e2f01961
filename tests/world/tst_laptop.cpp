// Desk laptops: the frame, offset, mirroring and light of every facing and state, the pulse and the
// blink, and a clock that runs only while the light shows.
#include "core/clock.h"
#include "world/camera.h"
#include "world/draw_list.h"
#include "world/frame_clock.h"
#include "world/laptop.h"
#include "world/world_renderer.h"

#include <QPainter>
#include <QtTest>
#include <cmath>
#include <memory>
#include <numbers>

namespace {
// Puts a Laptop through its facings and states over a sheet painted here, and checks what it
// reports and, at the end, the pixels it draws. The state goes in through set_state(); time goes
// in through run(), which ticks the FrameClock that the laptop was given. init() makes that clock
// anew before each test row, and the laptops are locals, so each is gone before its clock is
// replaced.
const QRgb CLOSED_GREY = qRgb(70, 70, 70);

// 7 frames of 32 × 32: bodies filled with grey 10·(i + 1) (the closed one CLOSED_GREY), lights a
// white 4 × 4 square at (14, 10) on a clear frame.
SpriteSheet sheet() {
    QImage img(224, 32, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, and the area around the bodies and
    // lights has to be clear.
    img.fill(Qt::transparent);
    QPainter p(&img);
    for (int i = 0; i < Laptop::FRAMES; ++i) {
        // Lights have frames of their own, apart from the bodies, so a light can be tinted and
        // faded without touching the body beneath. Each body's grey tells its frame: frame 3 is
        // 10·4 = 40.
        const bool light = i == Laptop::LIGHT_BACK || i == Laptop::LIGHT_FRONT || i == Laptop::LIGHT_SIDE;
        if (light)
            p.fillRect(i * 32 + 14, 10, 4, 4, Qt::white);
        else
            p.fillRect(i * 32 + 4, 4, 24, 24,
                       i == Laptop::CLOSED ? QColor::fromRgb(CLOSED_GREY)
                                           : QColor(10 * (i + 1), 10 * (i + 1), 10 * (i + 1)));
    }
    return SpriteSheet(img, QSize(32, 32));
}
} // namespace

class TestLaptop : public QObject {
    Q_OBJECT

    FakeClock _time;
    // Holds a reference to _time, which is declared first and so outlives it. _time is not
    // advanced in these tests, since tick() is given its time directly.
    std::unique_ptr<FrameClock> _clock;

    // Passes time in slices of at most 0.05 s, because tick() clamps a long frame and the rest
    // would be lost. For example, 0.12 becomes 0.05, 0.05 and 0.02. The 1e-9 bound keeps a
    // rounding remainder from causing one more tick, and 0 seconds makes none.
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.05)
            _clock->tick(std::min(0.05, left));
    }

private slots:
    void init() { _clock = std::make_unique<FrameClock>(_time); }

    // Facing up shows the front, down the back, and left and right share the side frames, with
    // left mirrored. An empty, offline or unknown state shows the closed body, frame 1, with no
    // light.
    void state_table_data() {
        QTest::addColumn<QString>("facing");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("body");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("light"); // −1: no light
        QTest::addColumn<QVector3D>("tint");
        QTest::addColumn<bool>("mirrored");
        const QPointF centre(0, -4);
        const QVector3D none = SpriteSheet::NO_TINT;
        QTest::newRow("up idle: front")
            << "up"
            << "idle" << 3 << centre << 4 << QVector3D(0.4f, 0.95f, 0.55f) << false;
        QTest::newRow("down working: back")
            << "down"
            << "working" << 0 << centre << 2 << QVector3D(0.45f, 0.7f, 1.0f) << false;
        QTest::newRow("right approval: side")
            << "right"
            << "needs_approval" << 5 << centre << 6 << QVector3D(1.0f, 0.35f, 0.35f) << false;
        QTest::newRow("left trust: side mirrored")
            << "left"
            << "needs_trust" << 5 << centre << 6 << QVector3D(1.0f, 0.7f, 0.25f) << true;
        QTest::newRow("right starting")
            << "right"
            << "starting" << 5 << centre << 6 << QVector3D(0.7f, 0.72f, 0.8f) << false;
        QTest::newRow("free seat") << "up"
                                   << "" << 1 << centre << -1 << none << false;
        QTest::newRow("offline") << "down"
                                 << "offline" << 1 << centre << -1 << none << false;
        QTest::newRow("unknown state") << "up"
                                       << "thinking" << 1 << centre << -1 << none << false;
        // Only a closed laptop seen from the side leaves the centre offset. Its x shift changes
        // sign with the facing, -7 for right and 7 for left, and the left one stays mirrored
        // although it is closed.
        QTest::newRow("right closed: toward the chair, lower")
            << "right"
            << "offline" << 1 << QPointF(-7, 5) << -1 << none << false;
        QTest::newRow("left closed") << "left"
                                     << "" << 1 << QPointF(7, 5) << -1 << none << true;
    }
    void state_table() {
        QFETCH(QString, facing);
        QFETCH(QString, state);
        QFETCH(int, body);
        QFETCH(QPointF, offset);
        QFETCH(int, light);
        QFETCH(QVector3D, tint);
        QFETCH(bool, mirrored);
        Laptop l(sheet(), Laptop::desk_position(QPoint(11, 4)), facing, nullptr, _clock.get());
        l.set_state(QStringLiteral("working")); // whatever it showed before
        l.set_state(state);
        QCOMPARE(l.body_frame(), body);
        QCOMPARE(l.body_offset(), offset);
        QCOMPARE(l.light_visible(), light >= 0);
        QCOMPARE(l.is_open(), light >= 0);
        // A state without a light is not kept: state() then reads empty, even after "offline" or
        // "thinking".
        QCOMPARE(l.state(), light >= 0 ? state : QString());
        if (light >= 0) {
            QCOMPARE(l.light_frame(), light);
            QCOMPARE(l.light_tint(), tint);
            QCOMPARE(Laptop::light_color(state).value(), tint);
        } else {
            QVERIFY(!Laptop::light_color(state).has_value());
        }
        QCOMPARE(l.mirrored(), mirrored);
    }

    void pulse_and_blink_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("opacity");
        const double pi = std::numbers::pi;
        // The three working rows fit 0.55 + 0.45·sin(6t): the sine is 0 at 0, 1 at π/12 and -1 at
        // π/4, which gives 0.55, 1.0 and 0.1.
        QTest::newRow("working at 0") << "working" << 0.0 << 0.55;
        QTest::newRow("working at the top") << "working" << pi / 12 << 1.0;
        QTest::newRow("working at the bottom") << "working" << pi / 4 << 0.1;
        // The blink is bright for 0.25 s and dark for 0.25 s, so 0.1 and 0.6 are bright while 0.3
        // and 0.8 are dark.
        QTest::newRow("approval, first quarter") << "needs_approval" << 0.1 << 1.0;
        QTest::newRow("approval, second quarter") << "needs_approval" << 0.3 << 0.25;
        QTest::newRow("approval, third quarter") << "needs_approval" << 0.6 << 1.0;
        QTest::newRow("approval, fourth quarter") << "needs_approval" << 0.8 << 0.25;
        // The steady states are sampled at 0.3 and 0.8, where a blink would be dark, so one that
        // blinked by mistake would show.
        QTest::newRow("idle steady") << "idle" << 0.3 << 1.0;
        QTest::newRow("trust steady") << "needs_trust" << 0.3 << 1.0;
        QTest::newRow("starting steady") << "starting" << 0.8 << 1.0;
    }
    void pulse_and_blink() {
        QFETCH(QString, state);
        QFETCH(double, seconds);
        QFETCH(double, opacity);
        Laptop l(sheet(), QPointF(100, 100), QStringLiteral("right"), nullptr, _clock.get());
        l.set_state(state);
        run(seconds);
        // The laptop's clock is a sum of many slices, so it is compared with a tolerance and not
        // exactly.
        QVERIFY(std::abs(l.clock() - seconds) < 1e-9);
        QVERIFY2(std::abs(l.light_opacity() - opacity) < 1e-9,
                 qPrintable(QString::number(l.light_opacity())));
    }

    void clock_runs_only_while_the_light_shows() {
        Laptop l(sheet(), QPointF(100, 100), QStringLiteral("up"), nullptr, _clock.get());
        QVERIFY(!l.is_ticking());
        QVERIFY(!_clock->is_running()); // a closed laptop costs no frames
        l.set_state(QStringLiteral("needs_approval"));
        QVERIFY(_clock->is_running());
        run(0.3);
        QCOMPARE(l.light_opacity(), 0.25);
        // An employee update closes every laptop and then opens this one again: the blink goes on.
        l.set_state(QString());
        // No tick falls between closing and reopening, so the clock still stands at 0.3, in the
        // dark quarter. A restart at 0 would give full light here.
        l.set_state(QStringLiteral("needs_approval"));
        QCOMPARE(l.light_opacity(), 0.25);
        run(0.1);
        // 0.3 + 0.1: the time from before the reopening still counts.
        QVERIFY(std::abs(l.clock() - 0.4) < 1e-9);
        // Closed: the clock stops and the frame clock is let go at the next frame.
        l.set_state(QStringLiteral("offline"));
        // Closing does not release the frame clock by itself; a tick has to come first. The
        // laptop's clock must not move during these ticks, so it stays at 0.4.
        run(0.2);
        QVERIFY(std::abs(l.clock() - 0.4) < 1e-9);
        QVERIFY(!l.is_ticking());
        QVERIFY(!_clock->is_running());
        // Switching to a steady state shows full light at once.
        l.set_state(QStringLiteral("idle"));
        // The clock still stands at 0.4, which is dark for the blink, so full light here comes
        // from the state and not from the time.
        QCOMPARE(l.light_opacity(), 1.0);
        QVERIFY(l.is_ticking());
    }

    void places_and_draws() {
        const QPoint desk(1, 1);
        Laptop l(sheet(), Laptop::desk_position(desk), QStringLiteral("up"), nullptr, _clock.get());
        // The desk cell (1, 1) covers 32 to 64 on both axes. The position is its middle in x and
        // 20 below its top in y.
        QCOMPARE(l.position(), QPointF(48, 52));
        QCOMPARE(l.reach_point(), QPointF(48, 40));
        QCOMPARE(l.anchor_point(), QPointF(48, 32));
        QCOMPARE(l.sort_y(), 52.0);
        // The frame's centre is the position plus the centre offset: (48, 52) + (0, -4) = (48,
        // 48), the middle of the cell.
        QCOMPARE(l.bounds(), QRectF(32, 32, 32, 32)); // centred on the desk cell
        QCOMPARE(l.view(), QStringLiteral("front"));

        WorldRenderer r;
        DrawList list;
        list.add(&l);
        Camera c;
        c.set_viewport(QSize(96, 96));
        // A 96 × 96 view centred on (48, 48) makes screen and world coordinates equal, so the
        // pixels below can be read as world points.
        c.jump(QPointF(48, 48)); // zoom 1, translation 0
        // Each call paints a new black image, so no earlier light shines through. The list is not
        // rebuilt: it refers to the laptop, and a new state shows in the next drawing. The
        // conversion at the end gives plain ARGB values to compare.
        const auto draw = [&] {
            QImage out(96, 96, QImage::Format_ARGB32_Premultiplied);
            out.fill(Qt::black);
            QPainter p(&out);
            r.render(p, c, list);
            p.end();
            return out.convertToFormat(QImage::Format_ARGB32);
        };
        // Pixel (47, 43) is (15, 11) within the frame, inside both the body and the 4 × 4 light
        // square, so it shows the light whenever there is one.
        QCOMPARE(draw().pixel(47, 43), CLOSED_GREY);
        l.set_state(QStringLiteral("idle"));
        QImage img = draw();
        // White times the idle tint: 255·0.4 = 102, 255·0.95 ≈ 242, 255·0.55 ≈ 140.
        QCOMPARE(img.pixel(47, 43), qRgb(102, 242, 140)); // the white light tinted green, on the body
        // This is (8, 8) within the frame, on the body but outside the light.
        QCOMPARE(img.pixel(40, 40), qRgb(40, 40, 40));    // the open front body, frame 3
        l.set_state(QStringLiteral("needs_approval"));
        // No tick has come while the laptop was open until now, so its clock stands at exactly
        // this 0.3 afterwards.
        run(0.3); // the blink's dark quarter: a quarter of the red light over the body
        img = draw();
        // A quarter of the light over the grey of 40: red is about 93.75 and green, from 255·0.35
        // ≈ 89, about 52.25. The margin of 2 allows for rounding in the blending.
        QVERIFY(std::abs(qRed(img.pixel(47, 43)) - (0.25 * 255 + 0.75 * 40)) <= 2);
        QVERIFY(std::abs(qGreen(img.pixel(47, 43)) - (0.25 * 89 + 0.75 * 40)) <= 2);
    }

    void sheet_from_resources_has_seven_frames() {
        const SpriteSheet real = Laptop::load_sheet();
        if (real.is_null())
            QSKIP("the laptop sheet is not among this build's resources");
        // The sheet painted above has FRAMES frames by construction, so only the real one can
        // reveal that picture and constant disagree.
        QCOMPARE(real.count(), Laptop::FRAMES);
    }
};

QTEST_GUILESS_MAIN(TestLaptop)
#include "tst_laptop.moc"
