// The boss figure: walking and sliding, chairs, standing up, the places he uses and his saved spot.
#include "core/app_log.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "core/floor_data.h"
#include "core/states.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/frame_clock.h"
#include "world/office_world.h"
#include "world/world_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineF>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Sixty steps make one second, so at 128 px a second a step moves him about 2.13 px.
constexpr double FRAME = 1.0 / 60.0;

// The point where a figure in cell (x, y) stands: (32x + 16, 32y + 24). Cell (24, 5) gives (784,
// 184), the spawn point used throughout.
QPointF feet(int x, int y) { return OfficeWorld::feet(QPoint(x, y)); }

// Compares each axis by itself, so a diagonal miss may be slightly longer than the tolerance.
bool near(QPointF a, QPointF b, double tolerance = 0.01) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// Steps the boss in frames until `done` or `limit` seconds; the seconds it took.
double run(Boss& b, const std::function<bool()>& done, double limit = 10.0) {
    double t = 0;
    // The condition is tested before the first step, so 0 means it already held. Reaching the
    // limit is not reported as a failure; callers check the state they waited for.
    while (!done() && t < limit) {
        b.step(FRAME);
        t += FRAME;
    }
    return t;
}
void walk(Boss& b, QPointF dir, double seconds) {
    // The small allowance keeps a rounded sum of frames that lands just short of the duration from
    // adding a frame: 0.25 s is 15 steps. The direction is set anew before every step and is not
    // cleared at the end.
    for (double t = 0; t + 1e-9 < seconds; t += FRAME) {
        b.input_dir = dir;
        b.step(FRAME);
    }
}
} // namespace

// Each test builds a world through world() and then moves two separate times by hand: Boss::step
// moves the figure, while ticks of _frames drive the world's save timer. Neither helper advances
// the other, so a test can let the timer run out while he stands still. Walking, chairs and the
// saved spot are checked against pixel positions worked out from the 32 px cells.
class TestBoss : public QObject {
    Q_OBJECT

    FakeClock _time;
    // Rebuilt for every test function. Worlds get it as a plain pointer, so it has to outlive
    // them.
    std::unique_ptr<FrameClock> _frames;
    WorldFixture _f;
    QStringList _log;

    // A built world (one floor unless told) with its boss; the save timer on the test's frame clock. The
    // world gets the figures as a list only.
    OfficeWorld& world(int number = 0, int total = 1) {
        OfficeWorld& w = _f.build(number, total);
        _f.give_figures(false);
        w.make_boss(_frames.get());
        return w;
    }
    // Looks the boss up through the fixture's present world, so after a second world() it means
    // the new world's boss.
    Boss& boss() { return *_f.world->boss; }
    // An employee figure standing (or seated) at a point in a state.
    Employee& figure(const QString& name, QPointF at, const QString& state, bool seated = false) {
        if (seated)
            return _f.add(name, [at](Employee& e) { e.sit(at, u"right"_s); }, state);
        return _f.standing(name, at, state);
    }
    // Index in the world's chair list of the boss chair, the entry whose seat number is negative;
    // employee chairs carry a seat number from 0 up. Gives -1 when the floor has no boss chair.
    int boss_chair_index() const {
        const auto& chairs = _f.world->boss_chairs();
        for (int i = 0; i < chairs.size(); ++i) {
            if (chairs[i].seat < 0)
                return i;
        }
        return -1;
    }
    // Translates a seat number into an index in the chair list, which is what boss_chair_near()
    // and boss_chair_taken() work with. The two numbers need not be equal.
    int chair_of_seat(int seat) const {
        const auto& chairs = _f.world->boss_chairs();
        for (int i = 0; i < chairs.size(); ++i) {
            if (chairs[i].seat == seat)
                return i;
        }
        return -1;
    }
    // Sits him down in the boss chair from a cell next to it and waits until he is seated.
    void seat_in_boss_chair(QPoint from) {
        boss().place_at(OfficeWorld::feet(from), u"down"_s);
        // The cell must be within reach of the chair. A failing check here ends this helper only;
        // the calling test carries on, although it is marked as failed.
        QVERIFY(_f.world->boss_sit());
        run(boss(), [this] { return boss().seated; });
        QVERIFY(boss().seated);
    }
    void tick(double seconds) {
        // Ten steps of 0.1 add up to slightly less than 1, so without the allowance a whole
        // duration could get one tick too many and reach the timer early.
        for (double t = 0; t + 1e-9 < seconds; t += 0.1)
            _frames->tick(0.1);
    }
    bool saved() const { return QFile::exists(OfficeWorld::boss_file()); }
    // Reads the file itself and not the world's memory of it, so the tests see what was really
    // written.
    QVariantMap saved_spot() const { return ConfigFile::section(OfficeWorld::boss_file(), u"boss"_s); }
    void write_file(const QByteArray& bytes) {
        // The bytes go in raw, past the config writer, so that broken contents can be set up too.
        QFile f(OfficeWorld::boss_file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void init() {
        _f.init();
        _frames = std::make_unique<FrameClock>(_time);
        // The walking factor is global and walking_speed changes it, so it is set back both before
        // and after every test.
        States::boss_walk = 1.0;
        _log.clear();
        AppLog::set_sink([this](const QString& line) { _log << line; });
    }
    void cleanup() {
        // The fixture is cleaned up before the frame clock goes, because the world was handed a
        // pointer to that clock.
        _f.cleanup();
        _frames.reset();
        States::boss_walk = 1.0;
        // The sink holds a pointer to this object and writes to its log, so it is taken out again
        // after every test.
        AppLog::set_sink({});
    }

    void a_new_world_makes_him_at_the_spawn_cell() {
        OfficeWorld& w = world();
        QVERIFY(w.boss);
        // Making the boss twice gives the same figure back, even when the second call passes no
        // clock.
        QCOMPARE(w.make_boss(), w.boss);
        QCOMPARE(boss().position, QPointF(784, 184));
        QCOMPARE(boss().facing, u"down"_s);
        QCOMPARE(boss().animation(), u"idle_down"_s);
        QCOMPARE(boss().sprite().animation(), u"idle_down"_s); // the boss sheet's frames are there
        QVERIFY(boss().sprite().frames().has(u"sits_rest"_s));
        QCOMPARE(boss().sprite_offset_y(), Boss::STAND_OFFSET);
        QVERIFY(!boss().seated && !boss().busy && boss().collides());
        // Measured from the feet at (784, 184): 8 px to either side, 7 up and 1 down. The wall
        // tests build on these numbers.
        QCOMPARE(boss().body_rect(), QRectF(776, 177, 16, 8));
        // A new world's boss is at a default place. His spot counts as live, and may be saved,
        // only after a restore, an arrival or a carry.
        QVERIFY(!w.spot_live());
        // Without a built floor there is no place to put him, so the result is null.
        OfficeWorld unbuilt;
        QVERIFY(!unbuilt.make_boss(_frames.get()));
    }

    void walking_speed_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QPointF>("dir");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QPointF>("moved");
        QTest::addColumn<QString>("facing");
        QTest::addColumn<QString>("anim");
        // Distance is 128 px a second times the factor, the input's length and the time. The
        // durations used here are whole numbers of frames, so 2.5 for 0.5 s gives exactly 2.5 *
        // 128 * 0.5 = 160 px.
        QTest::newRow("factor 1") << 1.0 << QPointF(1, 0) << 1.0 << QPointF(128, 0) << "right" << "walk_right";
        QTest::newRow("factor 2.5") << 2.5 << QPointF(1, 0) << 0.5 << QPointF(160, 0) << "right" << "walk_right";
        QTest::newRow("factor 5 left") << 5.0 << QPointF(-1, 0) << 0.2 << QPointF(-128, 0) << "left" << "walk_left";
        // Input longer than 1 is cut to length 1: 3 moves him as 1 does, 128 * 0.5 = 64 px.
        // Shorter input keeps its length, as the next row shows.
        QTest::newRow("long input shortened") << 1.0 << QPointF(3, 0) << 0.5 << QPointF(64, 0) << "right" << "walk_right";
        QTest::newRow("half joystick") << 1.0 << QPointF(0.5, 0) << 1.0 << QPointF(64, 0) << "right" << "walk_right";
        // (0.6, 0.8) has length 1, so 0.25 s covers 32 px, split into 19.2 and 25.6. The larger
        // part decides where he faces.
        QTest::newRow("diagonal, vertical wins") << 1.0 << QPointF(0.6, 0.8) << 0.25 << QPointF(19.2, 25.6) << "down" << "walk_down";
        QTest::newRow("below 0.15 creeps, stays turned")
            << 1.0 << QPointF(-0.1, 0) << 1.0 << QPointF(-12.8, 0) << "down" << "idle_down";
        QTest::newRow("no input") << 1.0 << QPointF(0, 0) << 1.0 << QPointF(0, 0) << "down" << "idle_down";
    }
    void walking_speed() {
        QFETCH(double, factor);
        QFETCH(QPointF, dir);
        QFETCH(double, seconds);
        QFETCH(QPointF, moved);
        QFETCH(QString, facing);
        QFETCH(QString, anim);
        world();
        // Set after the world and its boss exist, so the factor has to take effect on a figure
        // already made.
        States::boss_walk = factor;
        const QPointF start = feet(5, 6); // the open row through the doors
        boss().place_at(start, u"down"_s);
        walk(boss(), dir, seconds);
        QVERIFY2(near(boss().position - start, moved), qPrintable(u"%1,%2"_s.arg(boss().position.x()).arg(boss().position.y())));
        QCOMPARE(boss().facing, facing);
        QCOMPARE(boss().animation(), anim);
        // The speed is constant on the open row, so the last frame's velocity equals the average
        // over the whole walk.
        QVERIFY(near(boss().velocity, moved / seconds));
    }

    void walls_stop_and_slide_data() {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("dir");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QPointF>("end");
        // From the spawn cell (24, 5) in the boss room: wall at x 864, partition at 704, desk above
        // (bottom 160), sofa below (top 256); the body reaches 8 px sideways, 7 up and 1 down.
        QTest::newRow("outer wall") << QPointF(784, 184) << QPointF(1, 0) << 2.0 << QPointF(856, 184);
        // The partition at 704 plus his 8 px half width gives 712. Two seconds would carry him 256
        // px, so he is certain to reach it.
        QTest::newRow("partition") << QPointF(784, 184) << QPointF(-1, 0) << 2.0 << QPointF(712, 184);
        // His body reaches 7 px above the feet, so he stops at 160 + 7.
        QTest::newRow("desk") << QPointF(784, 184) << QPointF(0, -1) << 1.0 << QPointF(784, 167);
        // Only 1 px of the body lies below the feet, hence 256 - 1.
        QTest::newRow("sofa") << QPointF(784, 184) << QPointF(0, 1) << 2.0 << QPointF(784, 255);
        // The input is shortened to length 1, so each axis gets 128 * sqrt(0.5) px a second. In
        // half a second the wall stops x after 6 px, while y goes the full 45.25 px.
        QTest::newRow("slides down the wall")
            << QPointF(850, 184) << QPointF(1, 1) << 0.5 << QPointF(856, 184 + 64 * std::sqrt(0.5));
    }
    void walls_stop_and_slide() {
        QFETCH(QPointF, start);
        QFETCH(QPointF, dir);
        QFETCH(double, seconds);
        QFETCH(QPointF, end);
        world();
        boss().place_at(start, u"down"_s);
        walk(boss(), dir, seconds);
        QVERIFY2(near(boss().position, end, 0.05), qPrintable(u"%1,%2"_s.arg(boss().position.x()).arg(boss().position.y())));
        // Pressing on: the blocked axis stands still.
        walk(boss(), dir, 0.1);
        // Only sideways rows are checked; the desk and sofa rows have no horizontal input to be
        // blocked.
        if (dir.x() != 0)
            QCOMPARE(boss().velocity.x(), 0.0);
    }

    void employee_bodies_stop_him_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("seated");
        QTest::addColumn<double>("end_x");
        // A standing figure at x 840 has its body from x 830: he stops with his right edge there.
        QTest::newRow("standing") << "idle" << false << 822.0;
        QTest::newRow("standing offline") << "offline" << false << 822.0;
        // With no body in the way he goes on to the outer wall, 864 - 8 = 856.
        QTest::newRow("seated: no body") << "idle" << true << 856.0;
    }
    void employee_bodies_stop_him() {
        QFETCH(QString, state);
        QFETCH(bool, seated);
        QFETCH(double, end_x);
        // Placed before the world is made, since world() hands the fixture's figures over once the
        // floor is built.
        figure(u"alice"_s, QPointF(840, 184), state, seated);
        world();
        walk(boss(), QPointF(1, 0), 1.5);
        QCOMPARE(boss().position.y(), 184.0);
        QVERIFY2(std::abs(boss().position.x() - end_x) < 0.05, qPrintable(QString::number(boss().position.x())));
    }

    // The boss chair stands in cell (24, 3) with the desk below it, which leaves the cells to the
    // right, to the left and above as ways in. The nearest is taken, and on equal distance right
    // and left come before above: from (25, 2), both (25, 3) and (24, 2) are one cell away and the
    // right one wins.
    void boss_chair_approach_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("approach");
        QTest::newRow("own cell right") << QPoint(25, 3) << QPoint(25, 3);
        QTest::newRow("own cell left") << QPoint(23, 3) << QPoint(23, 3);
        QTest::newRow("own cell above") << QPoint(24, 2) << QPoint(24, 2);
        QTest::newRow("right before above") << QPoint(25, 2) << QPoint(25, 3);
        QTest::newRow("left before above") << QPoint(23, 2) << QPoint(23, 3);
        QTest::newRow("round the desk corner") << QPoint(23, 4) << QPoint(23, 3);
    }
    void boss_chair_approach() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, approach);
        OfficeWorld& w = world();
        boss().place_at(OfficeWorld::feet(from), u"up"_s);
        QCOMPARE(w.boss_chair_near(), boss_chair_index());
        // The anchor lies 14 px above the centre of the chair's cell; row 3 has its centre at 3 *
        // 32 + 16 = 112.
        QCOMPARE(w.boss_chair_anchor(), QPointF(784, 112 - 14));
        QSignalSpy sat(&boss(), &Boss::sat_down);
        QVERIFY(w.boss_sit());
        // His body is off from the moment he sets out, not just once he sits.
        QVERIFY(boss().busy && !boss().collides());
        QCOMPARE(boss().stand_spot(), OfficeWorld::feet(approach));
        // Busy: calls are ignored and the chair he is on his way to stays the one offered.
        QVERIFY(!w.boss_sit());
        QCOMPARE(w.boss_chair_near(), boss_chair_index());

        const double path = from == approach ? 0.0 : QLineF(OfficeWorld::feet(from), OfficeWorld::feet(approach)).length();
        // One cell of walking takes 32 / 128 = 0.25 s and the hop 0.32 s, 0.57 s together. Time is
        // counted in whole frames, so the comparison leaves two frames of room.
        const double took = run(boss(), [this] { return boss().seated; });
        if (from == approach || from.x() == approach.x() || from.y() == approach.y())
            QVERIFY(std::abs(took - (path / Boss::SPEED + Boss::HOP_TIME)) < 2 * FRAME);
        QCOMPARE(sat.count(), 1);
        QVERIFY(!boss().busy);
        QCOMPARE(boss().position, QPointF(784, 130));
        QCOMPARE(boss().pose, u"down"_s);
        QCOMPARE(boss().facing, u"down"_s);
        QCOMPARE(boss().animation(), u"sit_rest"_s);
        QCOMPARE(boss().sprite_offset_y(), -7.0);
        QVERIFY(!boss().mirrored());
        // The approach cell is kept while he sits: it is where he goes back to and what is saved
        // if he leaves the floor seated.
        QCOMPARE(boss().stand_spot(), OfficeWorld::feet(approach));
        QCOMPARE(boss().approach_spot(), OfficeWorld::feet(approach));
    }

    void hops_in_and_out_with_an_arc() {
        OfficeWorld& w = world();
        boss().place_at(feet(25, 3), u"up"_s);
        QVERIFY(w.boss_sit());
        // Already on the approach cell: only the hop, 12 px above its straight line at mid-hop.
        QCOMPARE(boss().animation(), u"idle_left"_s);
        // One step of half the hop time lands exactly at the top of the arc, so the heights can be
        // compared without frame rounding.
        boss().step(Boss::HOP_TIME / 2);
        // Half way from the standing offset of -14 to the seated -7 is -10.5; the arc lifts him 12
        // px more, to -22.5. Hopping off passes the same height.
        QCOMPARE(boss().sprite_offset_y(), -14 + 7 * 0.5 - 12);
        QVERIFY(near(boss().position, (feet(25, 3) + QPointF(784, 130)) / 2));
        boss().step(Boss::HOP_TIME / 2);
        QVERIFY(boss().seated);

        QSignalSpy stood(&boss(), &Boss::stood_up);
        boss().input_dir = QPointF(1, 0); // ignored while seated
        boss().step(0.5);
        QCOMPARE(boss().position, QPointF(784, 130));
        boss().input_dir = {};
        w.boss_stand();
        QVERIFY(boss().busy && !boss().seated && !boss().collides());
        boss().step(Boss::HOP_TIME / 2);
        QCOMPARE(boss().sprite_offset_y(), -7 - 7 * 0.5 - 12);
        boss().step(Boss::HOP_TIME / 2);
        QCOMPARE(stood.count(), 1);
        QVERIFY(!boss().busy && !boss().seated && boss().collides());
        QCOMPARE(boss().position, feet(25, 3));
        QCOMPARE(boss().sprite_offset_y(), Boss::STAND_OFFSET);
        QCOMPARE(boss().facing, u"down"_s); // back where he came from, still facing his pose
        QCOMPARE(boss().animation(), u"idle_down"_s);
        // Not seated: standing up again does nothing.
        w.boss_stand();
        QVERIFY(!boss().busy);
    }

    void no_chair_near_moves_nothing() {
        OfficeWorld& w = world();
        // At the spawn cell the chair lies 64 px from the point above his feet, beyond 46.
        QCOMPARE(w.boss_chair_near(), -1);
        // With no chair in reach the anchor falls back to his own position.
        QCOMPARE(w.boss_chair_anchor(), QPointF(784, 184));
        QVERIFY(!w.boss_sit());
        QVERIFY(!boss().busy);
        QCOMPARE(boss().position, QPointF(784, 184));
    }

    // The three ways a seat can be free for him: nobody owns it, its owner is offline, or its
    // owner has no figure on the floor.
    void free_employee_seat_data() {
        QTest::addColumn<bool>("assigned");
        QTest::addColumn<bool>("has_figure");
        QTest::newRow("unassigned") << false << false;
        QTest::newRow("employee offline") << true << true;
        QTest::newRow("employee without a figure") << true << false;
    }
    void free_employee_seat() {
        QFETCH(bool, assigned);
        QFETCH(bool, has_figure);
        OfficeWorld& w = world();
        if (assigned)
            w.set_employees(QJsonArray{QJsonObject{{u"name"_s, u"alice"_s}, {u"state"_s, u"offline"_s}}});
        QCOMPARE(w.seat_of(u"alice"_s), assigned ? 0 : -1);
        Employee* alice = has_figure ? &figure(u"alice"_s, w.seat_position(0), u"offline"_s, true) : nullptr;

        // Seat 0 at (10, 4) faces right; it is reached only from the cell behind it, (9, 4).
        boss().place_at(feet(9, 4), u"down"_s);
        QCOMPARE(w.boss_chair_near(), chair_of_seat(0));
        QVERIFY(w.boss_sit());
        run(boss(), [this] { return boss().seated; });
        // The seated point is (344, 148), 8 px right of the cell's middle.
        QCOMPARE(boss().position, QPointF(32 * 10 + 16 + 8, 32 * 4 + 20));
        QCOMPARE(boss().pose, u"right"_s);
        QCOMPARE(boss().animation(), u"sits_rest"_s);
        // Sitting sideways has one set of frames; facing right is the same picture flipped.
        QVERIFY(boss().mirrored());
        QCOMPARE(boss().sprite_offset_y(), -12.0);

        // The employee comes back online: he hops back to the cell behind the chair.
        if (!alice)
            return;
        alice->apply(u"idle"_s, false);
        // The test asks for the check itself after changing the state. As the chair is now taken,
        // the same hop off as in boss_stand() begins.
        w.boss_check_chair();
        QVERIFY(boss().busy);
        run(boss(), [this] { return !boss().busy; });
        QVERIFY(!boss().seated);
        QCOMPARE(boss().position, feet(9, 4));
    }

    void seat_reached_only_from_behind() {
        OfficeWorld& w = world();
        // Right of seat 0 is its desk; from the aisle above the pod the seat is near but its exit
        // cell is the only way in.
        boss().place_at(feet(10, 3), u"down"_s);
        QCOMPARE(w.boss_chair_near(), chair_of_seat(0));
        QVERIFY(w.boss_sit());
        // Left to (9, 3), down to (9, 4), then the hop: 64 px at 128 px a second and 0.32 s.
        QCOMPARE(boss().animation(), u"walk_left"_s);
        // The first 32 px take 0.25 s, and the remaining 0.05 s already count towards the way
        // down. If a step dropped the time left over at a corner, the total below would be 0.05 s
        // too long, more than the two frames allowed.
        boss().step(0.3);
        QCOMPARE(boss().animation(), u"walk_down"_s);
        const double took = 0.3 + run(boss(), [this] { return boss().seated; });
        QVERIFY(std::abs(took - (64.0 / Boss::SPEED + Boss::HOP_TIME)) < 2 * FRAME);
        QCOMPARE(boss().stand_spot(), feet(9, 4));
    }

    void taken_seat_is_not_offered() {
        OfficeWorld& w = world();
        w.set_employees(QJsonArray{QJsonObject{{u"name"_s, u"alice"_s}, {u"state"_s, u"idle"_s}}});
        figure(u"alice"_s, w.seat_position(0), u"idle"_s, true);
        // An online employee with a figure makes the seat taken, unlike the cases in
        // free_employee_seat. The boss chair is unaffected.
        QVERIFY(w.boss_chair_taken(chair_of_seat(0)));
        QVERIFY(!w.boss_chair_taken(boss_chair_index()));
        boss().place_at(feet(9, 4), u"down"_s);
        // Seat 4 below it lies 45.3 px away, still within reach.
        QCOMPARE(w.boss_chair_near(), chair_of_seat(4));
    }

    void employee_back_while_he_walks_to_the_seat() {
        OfficeWorld& w = world();
        w.set_employees(QJsonArray{QJsonObject{{u"name"_s, u"alice"_s}, {u"state"_s, u"offline"_s}}});
        Employee& alice = figure(u"alice"_s, w.seat_position(0), u"offline"_s, true);
        boss().place_at(feet(9, 4), u"down"_s);
        QVERIFY(w.boss_sit());
        alice.apply(u"idle"_s, false);
        w.boss_check_chair(); // busy: nothing yet
        // He is already on the approach cell, so sitting down takes 0.32 s and the limit of 1 s is
        // ample. If any frame ended with him seated, the loop would stop there and the check below
        // would fail, so he has to find the chair taken within the very step that sits him down.
        run(boss(), [this] { return boss().seated; }, 1.0);
        // As soon as he sits he finds the chair taken and hops off again.
        QVERIFY(!boss().seated);
        run(boss(), [this] { return !boss().busy; });
        QCOMPARE(boss().position, feet(9, 4));
    }

    void equal_distances_offer_the_later_chair() {
        OfficeWorld& w = world();
        // Between seat 1 at (13, 4) and seat 2 at (15, 4), 32 px from both.
        boss().place_at(feet(14, 4), u"down"_s);
        QCOMPARE(w.boss_chair_near(), chair_of_seat(2));
        QCOMPARE(w.boss_chair_anchor(), QPointF(15 * 32 + 16, 4 * 32 + 16 - 14));
    }

    // The larger part of the direction picks the neighbouring cell, and a tie goes to the
    // horizontal. If that cell is free he hops there and faces that way; otherwise he returns to
    // the cell he came from, still facing down as in the chair.
    void stand_toward_data() {
        QTest::addColumn<QPointF>("v");
        QTest::addColumn<bool>("someone_right");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("facing");
        // Seated in the boss chair (24, 3), having come from (23, 3).
        QTest::newRow("right, free") << QPointF(1, 0) << false << QPoint(25, 3) << "right";
        QTest::newRow("tie counts as horizontal") << QPointF(1, -1) << false << QPoint(25, 3) << "right";
        QTest::newRow("up") << QPointF(0.2, -1) << false << QPoint(24, 2) << "up";
        QTest::newRow("left") << QPointF(-1, 0.5) << false << QPoint(23, 3) << "left";
        QTest::newRow("down into the desk: back") << QPointF(0, 1) << false << QPoint(23, 3) << "down";
        QTest::newRow("zero: back") << QPointF(0, 0) << false << QPoint(23, 3) << "down";
        QTest::newRow("right, an employee stands there: back") << QPointF(1, 0) << true << QPoint(23, 3) << "down";
    }
    void stand_toward() {
        QFETCH(QPointF, v);
        QFETCH(bool, someone_right);
        QFETCH(QPoint, cell);
        QFETCH(QString, facing);
        // The employee stands opposite the side the boss comes from, so sitting down is not
        // disturbed.
        if (someone_right)
            figure(u"bob"_s, feet(25, 3), u"idle"_s);
        OfficeWorld& w = world();
        seat_in_boss_chair(QPoint(23, 3));
        w.boss_stand_toward(v);
        QVERIFY(boss().busy);
        w.boss_stand_toward(v); // busy: ignored
        run(boss(), [this] { return !boss().busy; });
        QCOMPARE(boss().position, OfficeWorld::feet(cell));
        QCOMPARE(boss().facing, facing);
        QVERIFY(boss().collides());
    }

    void stand_toward_needs_a_remembered_chair() {
        OfficeWorld& w = world();
        // Seated by hand, not through the world: no chair is remembered.
        boss().place_at(feet(25, 3), u"down"_s);
        boss().sit_on({}, QPointF(784, 130), u"down"_s);
        run(boss(), [this] { return boss().seated; });
        w.boss_stand_toward(QPointF(1, 0));
        QVERIFY(boss().seated && !boss().busy);
    }

    void place_at_interrupts_anything() {
        OfficeWorld& w = world();
        boss().place_at(feet(23, 4), u"down"_s);
        QVERIFY(w.boss_sit());
        // He is still walking: 0.1 s covers 12.8 of the 32 px to the approach cell.
        boss().step(0.1);
        boss().camera.set_viewport(QSize(320, 240));
        // An unknown facing is taken as down.
        boss().place_at(feet(5, 6), u"sideways"_s);
        QVERIFY(!boss().busy && !boss().seated && boss().collides());
        QCOMPARE(boss().facing, u"down"_s);
        QCOMPARE(boss().sprite_offset_y(), Boss::STAND_OFFSET);
        // Placing him moves the camera at once, without the gliding that follows a walk.
        QCOMPARE(boss().camera.centre(), feet(5, 6));
        // The stopped walk never finishes.
        boss().step(2.0);
        QCOMPARE(boss().position, feet(5, 6));
        QVERIFY(!boss().seated);
    }

    void camera_follows_smoothly() {
        world();
        boss().camera.set_viewport(QSize(64, 64));
        boss().place_at(feet(5, 6), u"down"_s);
        walk(boss(), QPointF(1, 0), 0.5);
        // The camera trails him while he walks, but by less than the 64 px he covered.
        const double lag = boss().position.x() - boss().camera.centre().x();
        QVERIFY(lag > 1 && lag < 64);
        boss().input_dir = {};
        // The condition never holds, so this simply lets two seconds pass for the camera to catch
        // up.
        run(boss(), [] { return false; }, 2.0);
        QVERIFY(near(boss().camera.centre(), boss().position, 0.1));
    }

    void distances_and_fronts() {
        OfficeWorld& w = world();
        QCOMPARE(w.elevator_front(), QPointF(128, 80));
        QCOMPARE(w.exit_front(), QPointF(128, 336));
        QCOMPARE(w.boss_desk_anchor(), QPointF(800, 134));
        QCOMPARE(w.boss_desk_distance(), 24.0); // spawn (784, 184) to the desk's bottom edge at 160
        boss().place_at(QPointF(900 - 100, 150), u"down"_s);
        // A point inside the rectangle is at distance 0.
        QCOMPARE(w.boss_desk_distance(), 0.0);
        boss().place_at(QPointF(200, 80), u"down"_s);
        // The elevator's right edge is at 160 and its bottom at 64, so the nearest point is its
        // corner: 40 px across and 16 down.
        QCOMPARE(w.elevator_distance(), std::hypot(200.0 - 160.0, 80.0 - 64.0));
        // An empty rectangle is infinitely far away, so something the floor lacks can never count
        // as near.
        QCOMPARE(OfficeWorld::distance_to_rect(QPointF(5, 5), QRectF()), qInf());

        OfficeWorld& upper = world(2, 4); // hall, office: no desk, no mat
        QCOMPARE(upper.boss_desk_distance(), qInf());
        QCOMPARE(upper.exit_distance(), qInf());
        QCOMPARE(upper.elevator_front(), QPointF(96, 80));
        QCOMPARE(upper.boss_desk_anchor(), OfficeWorld::feet(upper.spawn_cell()));
    }

    void arriving_by_elevator() {
        OfficeWorld& w = world(4, 4); // hall, office, boss
        w.arrive_by_elevator();
        QVERIFY(w.spot_live());
        QCOMPARE(boss().position, QPointF(96, 80));
        QCOMPARE(boss().facing, u"down"_s);
    }

    void spot_round_trip() {
        OfficeWorld& w = world();
        // Saving writes nothing while the office is off screen, so this comes first.
        w.set_on_screen(true);
        w.restore_boss_spot(); // nothing saved yet: he stays at the spawn cell, live all the same
        QVERIFY(w.spot_live());
        QCOMPARE(boss().position, QPointF(784, 184));
        // Saved coordinates are rounded to whole pixels: 500.6 becomes 501 and 215.4 becomes 215.
        boss().place_at(QPointF(500.6, 215.4), u"left"_s);
        w.save_boss_spot();
        const QVariantMap spot = saved_spot();
        QCOMPARE(spot.value(u"x"_s).toInt(), 501);
        QCOMPARE(spot.value(u"y"_s).toInt(), 215);
        QCOMPARE(spot.value(u"facing"_s).toString(), u"left"_s);
        QCOMPARE(w.last_boss_spot(), u"501,215,left"_s);

        OfficeWorld& next = world();
        QVERIFY(!next.spot_live());
        next.restore_boss_spot();
        QCOMPARE(boss().position, QPointF(501, 215));
        QCOMPARE(boss().facing, u"left"_s);
        // Reading the file also sets the remembered spot, which later saves compare with before
        // they write.
        QCOMPARE(next.last_boss_spot(), u"501,215,left"_s);
        // Nothing changed since it was read: no write.
        QFile::remove(OfficeWorld::boss_file());
        next.set_on_screen(true);
        next.save_boss_spot();
        QVERIFY(!saved());
    }

    void broken_file_is_no_spot_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        // The length is given because the first byte is zero; as a plain C string this would be
        // empty.
        QTest::newRow("garbage") << QByteArray("\x00\xff[[[=\n\x01x=\xfe", 11);
        QTest::newRow("half written") << QByteArray("[boss]\nx=500\ny=");
        QTest::newRow("other section") << QByteArray("[spot]\nx=500\ny=215\n");
        QTest::newRow("not numbers") << QByteArray("[boss]\nx=abc\ny=215\n");
        // A valid number, but far outside the map, so parsing alone is not enough to accept a
        // spot.
        QTest::newRow("huge") << QByteArray("[boss]\nx=1e308\ny=1e308\n");
        QTest::newRow("not finite") << QByteArray("[boss]\nx=nan\ny=inf\n");
        QTest::newRow("list") << QByteArray("[boss]\nx=500, 501\ny=215\n");
        QTest::newRow("outside the map") << QByteArray("[boss]\nx=-50\ny=100\n");
        QTest::newRow("beyond the right edge") << QByteArray("[boss]\nx=1000\ny=100\n");
        QTest::newRow("on the desk") << QByteArray("[boss]\nx=784\ny=152\n");
        QTest::newRow("in a wall") << QByteArray("[boss]\nx=16\ny=56\n");
    }
    void broken_file_is_no_spot() {
        QFETCH(QByteArray, bytes);
        // The missing and the empty row hold equal byte arrays, so only the row's name tells
        // whether a file is to be created.
        if (QByteArray(QTest::currentDataTag()) != "missing")
            write_file(bytes);
        OfficeWorld& w = world();
        w.set_on_screen(true);
        w.restore_boss_spot();
        QVERIFY(w.spot_live());
        QCOMPARE(boss().position, QPointF(784, 184));
        // A rejected spot is not remembered, so the save that follows sees a change and writes.
        QVERIFY(w.last_boss_spot().isEmpty());
        // The next save replaces it with a good one.
        w.save_boss_spot();
        QCOMPARE(w.last_boss_spot(), u"784,184,down"_s);
        world().restore_boss_spot();
        QCOMPARE(boss().position, QPointF(784, 184));
        QCOMPARE(_f.world->last_boss_spot(), u"784,184,down"_s);
    }

    void restored_facing_defaults_to_down_data() {
        QTest::addColumn<QByteArray>("facing_line");
        QTest::addColumn<QString>("facing");
        QTest::newRow("given") << QByteArray("facing=up\n") << "up";
        QTest::newRow("missing") << QByteArray() << "down";
        QTest::newRow("unknown") << QByteArray("facing=sideways\n") << "down";
    }
    void restored_facing_defaults_to_down() {
        QFETCH(QByteArray, facing_line);
        QFETCH(QString, facing);
        // The spot itself is good, feet(5, 6), so a bad facing costs only the facing and not the
        // place.
        write_file("[boss]\nx=176\ny=216\n" + facing_line);
        OfficeWorld& w = world();
        w.restore_boss_spot();
        QCOMPARE(boss().position, QPointF(176, 216));
        QCOMPARE(boss().facing, facing);
    }

    void saves_only_when_live_and_on_screen_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("on_screen");
        QTest::addColumn<bool>("writes");
        QTest::newRow("live, on screen") << true << true << true;
        QTest::newRow("not live yet") << false << true << false;
        QTest::newRow("office hidden") << true << false << false;
    }
    void saves_only_when_live_and_on_screen() {
        QFETCH(bool, live);
        QFETCH(bool, on_screen);
        QFETCH(bool, writes);
        OfficeWorld& w = world();
        w.set_on_screen(on_screen);
        if (live)
            w.arrive_by_elevator();
        // Goes through all three ways to write, the timer, an explicit save and leaving the floor,
        // so that one check afterwards covers them all.
        tick(6.0);
        w.save_boss_spot();
        w.leave_floor();
        QCOMPARE(saved(), writes);
        // The timer runs whenever the office is on screen, live or not; being live is checked at
        // the moment of saving.
        QCOMPARE(_frames->subscribers(), on_screen ? 1 : 0);
    }

    void timer_writes_changes_at_most_every_three_seconds() {
        OfficeWorld& w = world();
        w.set_on_screen(true);
        w.arrive_by_elevator();
        // That is 29 ticks; the next one completes the 3 s interval.
        tick(2.9);
        QVERIFY(!saved());
        tick(0.1);
        QVERIFY(saved());
        // Standing still: written once.
        QVERIFY(QFile::remove(OfficeWorld::boss_file()));
        tick(9.0);
        QVERIFY(!saved());

        // Walking along the open row: once a timer tick, whatever the frames.
        boss().place_at(feet(1, 6), u"right"_s);
        int writes = 0;
        // After 3 s he is 30 frames to the right; after 6 s, 45 right and 15 back put him on the
        // same spot, facing left. The second write therefore hangs on the facing counting as a
        // change. After 9 s he is back at the start.
        for (int frame = 0; frame < 90; ++frame) { // 9 s of 0.1 s frames
            boss().input_dir = QPointF(frame < 45 ? 1 : -1, 0);
            boss().step(0.1);
            _frames->tick(0.1);
            // Removing the file after each find makes it a counter: if it is there again, it was
            // written again.
            if (saved()) {
                ++writes;
                QFile::remove(OfficeWorld::boss_file());
            }
        }
        QCOMPARE(writes, 3);

        // Hidden: the timer stops.
        w.set_on_screen(false);
        QCOMPARE(_frames->subscribers(), 0);
        boss().place_at(feet(5, 6), u"up"_s);
        tick(6.0);
        QVERIFY(!saved());
    }

    void failed_write_is_tried_again() {
        OfficeWorld& w = world();
        w.set_on_screen(true);
        w.arrive_by_elevator();
        // A folder where the file should be: the write fails.
        QVERIFY(QDir().mkpath(OfficeWorld::boss_file()));
        w.save_boss_spot();
        // A failed write is not remembered as saved, so the unchanged spot still counts as new on
        // the next try.
        QVERIFY(w.last_boss_spot().isEmpty());
        w.save_boss_spot();
        QCOMPARE(_log.filter(u"boss.cfg"_s).size(), 1); // said once
        QVERIFY(QDir(OfficeWorld::boss_file()).removeRecursively());
        // No explicit save this time: the timer alone has to make the new attempt.
        tick(3.0);
        QCOMPARE(w.last_boss_spot(), u"128,80,down"_s);
        QCOMPARE(saved_spot().value(u"x"_s).toInt(), 128);
    }

    void leaving_while_seated_saves_the_approach_spot() {
        OfficeWorld& w = world();
        w.set_on_screen(true);
        w.arrive_by_elevator();
        // Fills the remembered spot first, so that the check for an empty one after leaving means
        // something.
        w.save_boss_spot();
        seat_in_boss_chair(QPoint(25, 3));
        w.leave_floor();
        // These are the feet of cell (25, 3), not the seated point (784, 130), so a later restore
        // puts him on free floor beside the chair.
        QCOMPARE(saved_spot().value(u"x"_s).toInt(), 816);
        QCOMPARE(saved_spot().value(u"y"_s).toInt(), 120);
        QCOMPARE(saved_spot().value(u"facing"_s).toString(), u"down"_s);
        QVERIFY(w.last_boss_spot().isEmpty());
        // Forgotten: the first save afterwards writes even though nothing moved.
        QVERIFY(QFile::remove(OfficeWorld::boss_file()));
        w.save_boss_spot();
        QVERIFY(saved());

        // The next floor: he comes out of the elevator.
        FloorData::set_key(u"other-pc"_s);
        OfficeWorld& other = world(3, 4);
        other.arrive_by_elevator();
        QCOMPARE(boss().position, other.elevator_front());
        QCOMPARE(boss().facing, u"down"_s);
    }

    void carried_into_a_new_layout_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QString>("facing");
        // Now lobby and office only, 22 cells wide: the boss room is gone.
        QTest::newRow("spot in the old boss room") << QPointF(784, 184) << QPointF(128, 80) << "down";
        // Still free floor in the new layout, so both the point and the facing are kept. In the
        // other rows he goes to the elevator front and faces down.
        QTest::newRow("spot in the office") << QPointF(400, 216) << QPointF(400, 216) << "left";
        QTest::newRow("spot on a desk") << QPointF(368, 152) << QPointF(128, 80) << "down";
    }
    void carried_into_a_new_layout() {
        QFETCH(QPointF, point);
        QFETCH(QPointF, end);
        QFETCH(QString, facing);
        OfficeWorld& w = world(1, 2);
        // 22 cells are 704 px, so the old point at x 784 lies outside the map.
        QCOMPARE(w.map_size(), QSize(22, 12));
        w.carry_boss(point, u"left"_s, true);
        QVERIFY(w.spot_live());
        QCOMPARE(boss().position, end);
        QCOMPARE(boss().facing, facing);
        // The last argument alone decides whether the spot is live afterwards; false takes it back
        // even though the call before had set it.
        w.carry_boss(point, u"left"_s, false);
        QVERIFY(!w.spot_live());
    }
};

QTEST_MAIN(TestBoss)
#include "tst_boss.moc"
