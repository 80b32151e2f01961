// Employee movement: calls to the boss, the wait by him, the walk back to the seat, the crowd check
// and the reroute of a figure that is held back.
#include "world/boss.h"
#include "world/employee.h"
#include "world/office_world.h"
#include "world/world_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// One frame in seconds. Running the world for this long tests what must happen at the very next
// update.
constexpr double FRAME = 1.0 / 60.0;
// An open stretch of the floor, away from the desks.
const QPoint BOSS_CELL(4, 7);

// Counts diagonal neighbours as near as straight ones: 0 is the same cell, 1 the eight cells
// around it, 2 the sixteen beyond those.
int ring(QPoint a, QPoint b) {
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}
} // namespace

// A called employee goes from SEATED to TO_BOSS, WAITING, RETURNING and back to SEATED, and the
// tests follow that circle or break into it. They share the fixture _f, which init() sets up anew
// with the boss at BOSS_CELL and two seated employees. Time passes through _f.run(), which stops
// early once its condition holds.
class TestMovement : public QObject {
    Q_OBJECT

    WorldFixture _f;

    // Usable only while the fixture has a world, so between init() and cleanup(). It is not const,
    // which is why sits_at_seat() reaches for _f.world itself.
    OfficeWorld& w() { return *_f.world; }
    Employee& called_and_waiting(const QString& name) {
        Employee& f = _f.seated(name);
        // On failure QVERIFY runs a plain return, which would not compile in a function that
        // returns a reference. The lambda returns void and takes that return, so a failure is
        // recorded while the helper carries on.
        [&] { QVERIFY(w().call_employee(name)); }();
        _f.run(20.0, [&] { return w().employee_mode(name) == OfficeWorld::WAITING; });
        return f;
    }
    // The flag alone is not enough: the hop onto the chair must be over, and the figure must be at
    // the sitting point of its own seat, not just any seat.
    bool sits_at_seat(const Employee& f) const {
        const int seat = _f.world->seat_of(f.emp_name);
        return f.seated && !f.is_hopping() && f.position == _f.world->seat_position(seat);
    }

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so a row never
    // inherits modes or positions from the one before it.
    void init() {
        _f.init();
        _f.staffed(BOSS_CELL, {u"alice"_s, u"bob"_s});
        // Both employees need a seat, as the tests compare against its position. If this fails, Qt
        // Test does not go on to the test itself.
        QVERIFY(w().seat_of(u"alice"_s) >= 0 && w().seat_of(u"bob"_s) >= 0);
    }
    void cleanup() { _f.cleanup(); }

    void modes_of_unknown_names() {
        // An unknown name reads as SEATED, so that mode alone does not prove that the employee
        // exists. The cast is there because QCOMPARE wants the same type on both sides.
        QCOMPARE(w().employee_mode(u"nobody"_s), int(OfficeWorld::SEATED));
        QVERIFY(!w().call_employee(u"nobody"_s));
        // Infinity makes any "closer than" test fail for a name nobody has.
        QVERIFY(std::isinf(w().distance_to_boss(u"nobody"_s)));
        Employee& f = _f.seated(u"alice"_s);
        f.apply(u"offline"_s, false);
        QVERIFY(!w().call_employee(u"alice"_s));
        // Back to a state in which a call is possible, so that the next refusal can only come from
        // the unknown visitor.
        f.apply(u"idle"_s, false);
        QVERIFY(!w().call_employee(u"alice"_s, u"visitor-1"_s)); // no such visitor
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
    }

    // Holding and following each switch off the time limit on waiting, so only the plain call ends
    // by itself.
    void a_call_walks_next_to_the_boss_waits_and_returns_data() {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<bool>("times_out");
        QTest::newRow("plain call") << false << false << true;
        QTest::newRow("held") << true << false << false;
        QTest::newRow("following") << false << true << false;
    }
    void a_call_walks_next_to_the_boss_waits_and_returns() {
        QFETCH(bool, hold);
        QFETCH(bool, follow);
        QFETCH(bool, times_out);
        QSignalSpy called(&w(), &OfficeWorld::employee_called_local);
        QSignalSpy released(&w(), &OfficeWorld::employee_released_local);
        Employee& f = _f.seated(u"alice"_s);
        w().set_hold(u"alice"_s, hold);
        w().set_follow(u"alice"_s, follow);
        QVERIFY(w().call_employee(u"alice"_s));
        QCOMPARE(called.count(), 1);
        QCOMPARE(called.at(0).at(0).toString(), u"alice"_s);
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::TO_BOSS));
        QVERIFY(f.is_hopping() && !f.seated); // off the chair first

        // Stops in the frame in which the figure begins to wait, so the times below count from the
        // start of the wait.
        _f.run(20.0, [&] { return w().employee_mode(u"alice"_s) == OfficeWorld::WAITING; });
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::WAITING));
        QCOMPARE(ring(OfficeWorld::cell_of(f.position), BOSS_CELL), 1);
        // Two cells of 32 pixels. A diagonal neighbour is about 45 pixels away and still passes.
        QVERIFY(w().distance_to_boss(u"alice"_s) < 64.0);

        // Half a second short of the 30 s limit. The next run brings the wait to 30.5 s and so
        // past it.
        _f.run(29.5);
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::WAITING));
        _f.run(1.0);
        if (!times_out) {
            // Now 60.5 s in all, twice the limit, and still no release.
            _f.run(30.0);
            QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::WAITING));
            QCOMPARE(released.count(), 0);
            return;
        }
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::RETURNING));
        // The release is signalled when the walk back starts. The counts at the end of the test
        // show that arriving at the seat adds no second signal.
        QCOMPARE(released.count(), 1);
        _f.run(20.0, [&] { return sits_at_seat(f); });
        QVERIFY(sits_at_seat(f));
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
        QCOMPARE(called.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    void no_free_spot_refuses_the_call() {
        QSignalSpy called(&w(), &OfficeWorld::employee_called_local);
        QSignalSpy released(&w(), &OfficeWorld::employee_released_local);
        Employee& f = _f.seated(u"alice"_s);
        const QPointF chair = f.position;
        {
            // The marks last as long as this object. The block ends its life before the second
            // call, which needs the cells free again.
            Grid::Mark walls(w().grid());
            // Closes the 24 cells within two steps of the boss and leaves his own alone. Cells
            // three steps away stay open, yet the call is refused, so the search for a spot ends
            // at two.
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (dx != 0 || dy != 0)
                        walls.solid(BOSS_CELL + QPoint(dx, dy));
                }
            }
            QVERIFY(!w().call_employee(u"alice"_s));
        }
        QCOMPARE(called.count(), 0);
        QCOMPARE(released.count(), 0);
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
        // A refused call must leave no trace: the employee has not even begun to get off the
        // chair.
        QVERIFY(f.seated && !f.is_hopping() && f.position == chair);
        // With the cells free again the same call goes through.
        QVERIFY(w().call_employee(u"alice"_s));
        QCOMPARE(called.count(), 1);
    }

    void the_spot_is_the_nearest_free_cell_by_the_boss_data() {
        QTest::addColumn<QList<QPoint>>("closed"); // cells around the boss made solid, relative to him
        QTest::addColumn<QPoint>("spot");          // where the figure three cells above him goes
        QList<QPoint> ring_one;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0)
                    ring_one << QPoint(dx, dy);
            }
        }
        // The figure starts at (0, -3), so (0, -2) would be nearer to it. The cell next to the
        // boss still wins, because cells two steps from him count only when the eight around him
        // are taken, as in the last row.
        QTest::newRow("straight above him") << QList<QPoint>{} << QPoint(0, -1);
        // Left and right above him lie as far: the first in reading order wins.
        QTest::newRow("a tie goes to the first cell") << QList<QPoint>{QPoint(0, -1)} << QPoint(-1, -1);
        QTest::newRow("the eight around him taken: two cells out") << ring_one << QPoint(0, -2);
    }
    void the_spot_is_the_nearest_free_cell_by_the_boss() {
        QFETCH(QList<QPoint>, closed);
        QFETCH(QPoint, spot);
        const QPoint from = BOSS_CELL + QPoint(0, -3);
        // Checks what the expected spots rest on. A desk or wall in this stretch would change
        // which cell is nearest, and the rows would fail for the wrong reason.
        for (int dy = -3; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                QVERIFY2((dx == 0 && dy == 0) || w().is_walkable(BOSS_CELL + QPoint(dx, dy)), "an open stretch of floor");
        }
        // Standing at a known cell, not in her chair, so that the distances to the free cells are
        // those the rows assume.
        Employee& f = _f.standing(u"alice"_s, OfficeWorld::feet(from));
        {
            Grid::Mark walls(w().grid());
            for (const QPoint d : closed)
                walls.solid(BOSS_CELL + d);
            // The call is made while the marks still stand, since the spot is chosen during the
            // call itself.
            QVERIFY(w().call_employee(u"alice"_s));
        }
        QVERIFY(!f.path.isEmpty());
        QCOMPARE(OfficeWorld::cell_of(f.path.last()), BOSS_CELL + spot);
    }

    void a_release_sends_it_back_to_its_seat_data() {
        QTest::addColumn<bool>("waiting");
        QTest::newRow("while coming") << false;
        QTest::newRow("while waiting") << true;
    }
    void a_release_sends_it_back_to_its_seat() {
        QFETCH(bool, waiting);
        QSignalSpy released(&w(), &OfficeWorld::employee_released_local);
        Employee& f = _f.seated(u"alice"_s);
        QVERIFY(w().call_employee(u"alice"_s));
        // Half a second is too short to reach the boss, so the first row is released on the way.
        // The second row runs until the wait begins.
        _f.run(waiting ? 20.0 : 0.5, [&] { return w().employee_mode(u"alice"_s) == OfficeWorld::WAITING; });
        QCOMPARE(w().employee_mode(u"alice"_s), int(waiting ? OfficeWorld::WAITING : OfficeWorld::TO_BOSS));
        w().send_back(u"alice"_s);
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::RETURNING));
        QCOMPARE(released.count(), 1);
        w().send_back(u"alice"_s); // nothing in other modes
        QCOMPARE(released.count(), 1);
        _f.run(20.0, [&] { return sits_at_seat(f); });
        QVERIFY(sits_at_seat(f));
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
        QCOMPARE(released.count(), 1);
    }

    // A step is refused only if it ends inside the gap and closer to the other figure than it
    // began. At the same height, 15 pixels apart is inside and 20 is not; straight below, 16 is
    // inside and 17 is not.
    void the_crowd_check_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("refused");
        // The other figure stands at (200, 232).
        QTest::newRow("into the gap") << QPointF(175, 232) << QPointF(185, 232) << true;
        QTest::newRow("deeper inside") << QPointF(185, 232) << QPointF(186, 232) << true;
        // Still inside the gap, but moving out. If this were refused, two figures that already
        // overlap could never part.
        QTest::newRow("away from it") << QPointF(185, 232) << QPointF(184, 232) << false;
        QTest::newRow("sideways, no deeper") << QPointF(185, 232) << QPointF(185, 235) << false;
        QTest::newRow("just outside the gap") << QPointF(175, 232) << QPointF(180, 232) << false;
        QTest::newRow("below the gap") << QPointF(200, 260) << QPointF(200, 249) << false;
        QTest::newRow("into it from below") << QPointF(200, 260) << QPointF(200, 248) << true;
    }
    void the_crowd_check() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, refused);
        // The boss stands at feet(4, 7) = (144, 248), at least 36 pixels to the side of the target
        // points, so only this figure can cause a refusal.
        Employee& other = _f.standing(u"bob"_s, QPointF(200, 232));
        Employee& me = _f.standing(u"alice"_s, from);
        QCOMPARE(w().crowd_blocks(me, to), refused);
        // A seated or hidden figure is no obstacle.
        other.sit(other.position, u"down"_s);
        // The other figure has not moved, so its sitting down is all that changes the answer.
        QVERIFY(!w().crowd_blocks(me, to));
    }

    void the_boss_counts_in_the_crowd_and_blocks_the_step() {
        const QPointF boss = OfficeWorld::feet(BOSS_CELL);
        Employee& me = _f.standing(u"alice"_s, boss + QPointF(-40, 0));
        QVERIFY(w().crowd_blocks(me, boss + QPointF(-10, 0)));
        me.blocker = [this](const Employee& who, QPointF to) { return w().crowd_blocks(who, to); };
        // The path leads to the very point where the boss stands, so only the blocker can stop the
        // figure short of him.
        me.walk({boss});
        for (int i = 0; i < 60; ++i)
            me.step(FRAME);
        QVERIFY(me.is_blocked());
        // Both are at the same height, so the horizontal distance alone decides whether the gap is
        // kept.
        QVERIFY(std::abs(me.position.x() - boss.x()) >= OfficeWorld::GAP_X);
    }

    void a_blocked_walk_back_is_rerouted_after_0_6_s() {
        Employee& f = called_and_waiting(u"alice"_s);
        w().send_back(u"alice"_s);
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::RETURNING));
        const QList<QPointF> old_path = f.path;
        // With three points or more, the second one lies in the middle of the way. Blocking the
        // last would close the goal itself, not a point that can be walked around.
        QVERIFY(old_path.size() >= 3);
        // Somebody stands on the way, in the open, right after the first point.
        const QPointF in_the_way = old_path.at(1);
        _f.standing(u"bob"_s, in_the_way);
        _f.run(5.0, [&] { return f.is_blocked(); });
        QVERIFY(f.is_blocked());
        _f.run(0.5);
        QVERIFY(f.is_blocked());
        // Points already reached drop off the front of the path, so the old path is still in force
        // whether it is whole or lacks its first point.
        QCOMPARE(f.path, old_path.mid(f.path.size() == old_path.size() ? 0 : 1));
        // Blocked for about 0.7 s now, past the 0.6 s after which a new path is searched.
        _f.run(0.2);
        QVERIFY(f.path != old_path && f.path != old_path.mid(1));
        QVERIFY(!f.path.contains(in_the_way));
        _f.run(20.0, [&] { return sits_at_seat(f); });
        QVERIFY(sits_at_seat(f));
    }

    void a_blocked_coming_figure_picks_a_new_spot() {
        Employee& f = _f.seated(u"alice"_s);
        QVERIFY(w().call_employee(u"alice"_s));
        _f.run(0.5); // off the chair and on the way
        QVERIFY(!f.path.isEmpty());
        // The last point of the path is the spot picked when the call was made.
        const QPointF goal = f.path.last();
        // Somebody takes the chosen spot.
        _f.standing(u"bob"_s, goal);
        _f.run(20.0, [&] { return w().employee_mode(u"alice"_s) == OfficeWorld::WAITING; });
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::WAITING));
        QVERIFY(OfficeWorld::cell_of(f.position) != OfficeWorld::cell_of(goal));
        // The second choice obeys the same limit as the first: no more than two cells from the
        // boss.
        QVERIFY(ring(OfficeWorld::cell_of(f.position), BOSS_CELL) <= 2);
    }
    void going_offline_on_the_way_puts_it_back_in_its_chair() {
        Employee& f = _f.seated(u"alice"_s);
        QVERIFY(w().call_employee(u"alice"_s));
        _f.run(1.0);
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::TO_BOSS));
        f.apply(u"offline"_s, false);
        // A single frame is enough, so the figure is put straight into its chair and does not walk
        // back. It is hidden by then.
        _f.run(FRAME);
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
        QVERIFY(sits_at_seat(f) && !f.visible());
    }

    void a_visitor_call_signals_nothing_and_ends_with_the_visit() {
        QHash<QString, QPointF> present{{u"v1"_s, OfficeWorld::feet(QPoint(4, 3))}};
        // The callback refers to the local hash, so clearing that hash later is how the visitor
        // disappears for the world.
        w().visitors = [&present] { return present; };
        QSignalSpy called(&w(), &OfficeWorld::employee_called_local);
        QSignalSpy released(&w(), &OfficeWorld::employee_released_local);
        _f.seated(u"alice"_s);
        _f.seated(u"bob"_s);
        QVERIFY(w().call_employee(u"alice"_s, u"v1"_s));
        QVERIFY(w().call_employee(u"bob"_s, u"v1"_s));
        _f.run(20.0, [&] { return w().employee_mode(u"alice"_s) == OfficeWorld::WAITING; });
        // Longer than the 30 s after which a plain call by the boss would have ended.
        _f.run(40.0); // no time-out for a visitor's call
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::WAITING));
        w().release_remote(u"alice"_s);
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::RETURNING));
        present.clear(); // the visitor leaves
        _f.run(FRAME);
        // Bob was not released by name. One frame without his visitor in the hash is enough to
        // send him back.
        QCOMPARE(w().employee_mode(u"bob"_s), int(OfficeWorld::RETURNING));
        QCOMPARE(called.count(), 0);
        QCOMPARE(released.count(), 0);
        // Taken off here because the callback must not outlive the local hash it refers to.
        w().visitors = {};
    }
};

QTEST_MAIN(TestMovement)
#include "tst_movement.moc"
