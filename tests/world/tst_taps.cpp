// Taps on figures and places, the tap-walk and its marker, the poke and the push, the figure queries,
// and employees that walk in from the entrance or drop out while walking.
#include "core/floor_data.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/laptop.h"
#include "world/office_world.h"
#include "world/poke_sprite.h"
#include "world/walk_marker.h"
#include "world/world_fixture.h"
#include "world/world_view.h"

#include <QLineF>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {
// Time is advanced by hand in steps of this length, so results do not depend on the speed of the
// machine.
constexpr double FRAME = 1.0 / 60.0;
// An open stretch of the lobby, away from the desks.
const QPoint BOSS_CELL(4, 7);

QPointF feet(int x, int y) {
    return OfficeWorld::feet(QPoint(x, y));
}

double dist(QPointF a, QPointF b) {
    return QLineF(a, b).length();
}

// The smallest employee record these tests pass on, with just a name and a state.
QJsonObject record(const QString& name, const QString& state) {
    return {{u"name"_s, name}, {u"state"_s, state}};
}
} // namespace

// Tests of how the office world reacts to taps, pokes, pushes and staff changes. Most use the
// fixture's world, log its signals as words in _log and move time on by hand; the last group
// builds its own WorldView, whose figures belong to the view.
class TestTaps : public QObject {
    Q_OBJECT

    WorldFixture _f;
    // Signals in the order they came. Comparing the whole list also catches reports that are
    // doubled or not expected.
    QStringList _log;

    OfficeWorld& w() { return *_f.world; }
    Boss& boss() { return *_f.world->boss; }
    // A standing figure whose hit rectangle is centred on `centre`.
    Employee& standing_centred(const QString& name, QPointF centre) {
        Employee& e = _f.standing(name, centre);
        // The hit rectangle moves along with the figure, so the figure is shifted by the error. If
        // the rectangle's centre came out 10 above the wanted point, she is put 10 lower.
        e.stand(centre + (centre - e.hit_rect().center()));
        return e;
    }
    // Frames as the view runs a tap-walk: his direction from the walk, then his step and the world's.
    double steer(double limit, bool move = true, const std::function<bool()>& done = {}) {
        // Returns the simulated time used. With move false the walk is still asked for its
        // direction but he takes no step, as if something held him.
        double t = 0;
        // The condition is checked before a frame, so the loop ends with the frame that fulfils
        // it. The 1e-9 keeps rounding in the summed time from adding a frame: 0.1 s is 6 frames,
        // not 7.
        while ((!done || !done()) && t + 1e-9 < limit) {
            // Without a walk the direction is zero, so he does not run on with the one from the
            // frame before.
            const QPointF d = w().is_walking_to() ? w().walk_dir(FRAME) : QPointF();
            boss().input_dir = d;
            if (move)
                boss().step(FRAME);
            // The world's step comes after his own, so it judges arrival and standstill by his new
            // position.
            w().step_taps(FRAME);
            t += FRAME;
        }
        return t;
    }
    // The tests allow for null here when no walk has started yet, so they check the pointer before
    // using it.
    WalkMarker* marker() { return static_cast<WalkMarker*>(w().walk_marker()); }
    PokeSprite* poke_sprite() { return static_cast<PokeSprite*>(w().poke_sprite()); }

private slots:
    void init() {
        // The fixture must be set up first: w() and boss() dereference its world.
        _f.init();
        _f.staffed(BOSS_CELL, {u"alice"_s, u"bob"_s});
        // Both need a seat, because many scenes below look up the desk or chair by name.
        QVERIFY(w().seat_of(u"alice"_s) >= 0 && w().seat_of(u"bob"_s) >= 0);
        _log.clear();
        // An empty name stands for a tap that hit nobody; it is logged as "floor" to tell it from
        // an employee.
        connect(&w(), &OfficeWorld::employee_tapped, this,
                [this](const QString& n) { _log.append(n.isEmpty() ? u"floor"_s : u"employee:"_s + n); });
        connect(&w(), &OfficeWorld::boss_desk_tapped, this, [this] { _log.append(u"desk"_s); });
        connect(&w(), &OfficeWorld::elevator_tapped, this, [this] { _log.append(u"elevator"_s); });
        connect(&w(), &OfficeWorld::exit_tapped, this, [this] { _log.append(u"exit"_s); });
    }
    void cleanup() { _f.cleanup(); }

    // --- Taps --------------------------------------------------------------------------------------------

    void a_tap_reports_the_first_match_data() {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("reported");
        // "handled" is what tap() returns, "walks" is whether a tap-walk is under way afterwards.
        // A tap on open floor is not handled and yet starts a walk.
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("walks");
        QTest::newRow("standing over seated") << u"overlap"_s << u"employee:bob"_s << true << false;
        QTest::newRow("seated") << u"seated"_s << u"employee:alice"_s << true << false;
        QTest::newRow("hidden employee's chair") << u"hidden"_s << u"employee:alice"_s << true << false;
        QTest::newRow("boss desk") << u"desk"_s << u"desk"_s << true << false;
        QTest::newRow("elevator") << u"elevator"_s << u"elevator"_s << true << false;
        QTest::newRow("exit mat, boss near") << u"exit near"_s << u"exit"_s << true << false;
        // The same spot on the mat counts as plain floor when he is too far from the exit, so he
        // walks towards it first.
        QTest::newRow("exit mat, boss beyond 48") << u"exit far"_s << u"floor"_s << false << true;
        QTest::newRow("empty floor") << u"floor"_s << u"floor"_s << false << true;
        // Still reported as a floor tap, but with nowhere to walk to.
        QTest::newRow("a wall") << u"wall"_s << u"floor"_s << false << false;
    }
    void a_tap_reports_the_first_match() {
        QFETCH(QString, scene);
        QFETCH(QString, reported);
        QFETCH(bool, handled);
        QFETCH(bool, walks);
        QPointF p;
        if (scene == u"overlap") {
            Employee& alice = _f.seated(u"alice"_s);
            // Bob stands 12 below Alice's position, so both figures cover the tapped point. The
            // check below makes sure of that; otherwise the row would say nothing about who comes
            // first.
            _f.standing(u"bob"_s, alice.position + QPointF(0, 12));
            p = alice.hit_rect().center();
            QVERIFY(_f.find(u"bob"_s)->hit_rect().contains(p));
        } else if (scene == u"seated") {
            p = _f.seated(u"alice"_s).hit_rect().center();
        } else if (scene == u"hidden") {
            Employee& alice = _f.seated(u"alice"_s, u"offline"_s);
            QVERIFY(!alice.visible());
            const QPoint c = w().seats().at(w().seat_of(u"alice"_s)).cell;
            // A point near the lower left corner of the chair's cell, 3 in and 29 down. With the
            // figure hidden, the chair's cell is what answers for Alice.
            p = QPointF(32 * c.x() + 3, 32 * c.y() + 29);
        } else if (scene == u"desk") {
            p = w().boss_desk_rect().center();
        } else if (scene == u"elevator") {
            p = w().elevator_rect().center();
        } else if (scene == u"exit near" || scene == u"exit far") {
            // In the far scene he stays on his starting cell, out of range of the exit.
            if (scene == u"exit near")
                boss().place_at(w().exit_front(), u"down"_s);
            // Cells are 32 × 32, so 16 below the top edge is the middle of the rectangle's first
            // row.
            p = QPointF(w().exit_rect().center().x(), w().exit_rect().top() + 16); // on the mat row
            // Confirms the scene itself: the boss really is within the range, or really outside
            // it.
            QCOMPARE(w().exit_distance() <= OfficeWorld::EXIT_TAP_RANGE, scene == u"exit near");
        } else if (scene == u"floor") {
            p = feet(6, 5);
        } else {
            // This point is in cell (0, 0), which is solid.
            p = QPointF(8, 8);
        }
        QCOMPARE(w().tap(p), handled);
        QCOMPARE(_log, QStringList{reported});
        QCOMPARE(w().is_walking_to(), walks);
        if (walks) {
            QVERIFY(marker() && marker()->shown());
            // The marker stands on the feet point of the tapped cell, not on the exact point that
            // was tapped.
            QCOMPARE(marker()->goal(), OfficeWorld::feet(OfficeWorld::tap_cell(p)));
        }
    }

    void a_visible_seated_figure_is_not_hit_on_the_rest_of_its_cell() {
        Employee& alice = _f.seated(u"alice"_s);
        const QPoint c = w().seats().at(w().seat_of(u"alice"_s)).cell;
        // A corner of the chair cell outside the seated hit rectangle reaches the floor behind it.
        QPointF corner;
        // Where the hit rectangle leaves room depends on the pose, so the four corners are tried,
        // each 1 inside the cell, and the first one outside the rectangle is taken.
        bool found = false;
        for (const QPointF q :
             {QPointF(32 * c.x() + 1, 32 * c.y() + 31), QPointF(32 * c.x() + 31, 32 * c.y() + 31),
              QPointF(32 * c.x() + 1, 32 * c.y() + 1), QPointF(32 * c.x() + 31, 32 * c.y() + 1)}) {
            if (!alice.hit_rect().contains(q)) {
                corner = q;
                found = true;
                break;
            }
        }
        // If the rectangle covered all four corners there would be nothing to test, so that counts
        // as a failure too.
        QVERIFY(found);
        w().tap(corner);
        QCOMPARE(_log, QStringList{u"floor"_s});
        // Offline hides the figure, and from then on the same corner belongs to Alice's chair.
        alice.apply(u"offline"_s, false);
        _log.clear();
        QVERIFY(w().tap(corner));
        QCOMPARE(_log, QStringList{u"employee:alice"_s});
    }

    // --- Tap-walk ----------------------------------------------------------------------------------------

    void a_new_tap_walk_replaces_the_old_one() {
        w().walk_boss_to(feet(6, 7));
        QVERIFY(w().is_walking_to());
        QCOMPARE(marker()->goal(), feet(6, 7));
        // Long enough to be under way but not to arrive, so the second walk really replaces a
        // running one.
        steer(0.2);
        QVERIFY(w().is_walking_to());
        w().walk_boss_to(feet(2, 5) + QPointF(9, -17)); // anywhere in the cell
        QCOMPARE(marker()->goal(), feet(2, 5));
        // The marker's animation starts over for the new goal.
        QCOMPARE(marker()->clock(), 0.0);
        steer(10.0, true, [&] { return !w().is_walking_to(); });
        QVERIFY(!w().is_walking_to());
        QVERIFY(!marker()->shown());
        // Arrival is close to the goal, not exact: a walk may end up to 3 away from it.
        QVERIFY(dist(boss().position, feet(2, 5)) <= 3.0);
        // steer() stops as soon as the walk is over, so no later pass clears the direction. One
        // left behind would carry him past the goal.
        QVERIFY(boss().input_dir.isNull());
    }

    // A press on the exit from afar: on the mat he walks there, on the wall row under it to the mat's front;
    // the exit is reported once, on arrival, and not when the walk is replaced or called off.
    void a_far_press_on_the_exit_reports_it_on_arrival_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("then");
        // "floor" is in all four logs because the press itself comes from too far away; "exit"
        // follows only when that same walk arrives.
        QTest::addColumn<QStringList>("log");
        QTest::newRow("the mat") << u"mat"_s << QString() << QStringList{u"floor"_s, u"exit"_s};
        QTest::newRow("the wall under it") << u"wall"_s << QString() << QStringList{u"floor"_s, u"exit"_s};
        QTest::newRow("walk replaced") << u"mat"_s << u"walk"_s << QStringList{u"floor"_s};
        QTest::newRow("walk called off") << u"mat"_s << u"cancel"_s << QStringList{u"floor"_s};
    }
    void a_far_press_on_the_exit_reports_it_on_arrival() {
        QFETCH(QString, where);
        QFETCH(QString, then);
        QFETCH(QStringList, log);
        const QRectF exit = w().exit_rect();
        // From within the range the press would report the exit at once and start no walk.
        QVERIFY(w().exit_distance() > OfficeWorld::EXIT_TAP_RANGE);
        // Two heights in the exit's rectangle: the middle of its top row, which is the mat, or 8
        // above its lower edge, which is the wall.
        QVERIFY(!w().tap(QPointF(exit.center().x(), where == u"mat" ? exit.top() + 16 : exit.bottom() - 8)));
        QVERIFY(w().is_walking_to());
        // The walk is broken off on the way, after it has been noted as one to the exit.
        steer(0.3);
        if (then == u"walk")
            w().walk_boss_to(feet(6, 5));
        else if (then == u"cancel")
            w().cancel_walk();
        steer(30.0, true, [&] { return !w().is_walking_to(); });
        QCOMPARE(_log, log);
        // The other two rows end elsewhere, so the distance is checked just for the undisturbed
        // walk.
        if (then.isEmpty())
            QVERIFY(w().exit_distance() <= OfficeWorld::EXIT_TAP_RANGE);
    }

    // A press on the exit that starts no walk (he is busy) leaves a walk already under way as it was:
    // its arrival is no exit.
    void a_press_on_the_exit_that_starts_no_walk_marks_no_other_walk() {
        const QRectF exit = w().exit_rect();
        w().walk_boss_to(feet(6, 5));
        QVERIFY(w().is_walking_to());
        // While he is busy no new walk can start, so the press must leave both the old walk and
        // its meaning alone.
        boss().busy = true;
        QVERIFY(!w().tap(QPointF(exit.center().x(), exit.top() + 16)));
        // Freed again before steering, so that the first walk can finish.
        boss().busy = false;
        steer(30.0, true, [&] { return !w().is_walking_to(); });
        // The press still logs "floor", so the check is for the exit alone and not for an empty
        // log.
        QVERIFY(!_log.contains(u"exit"_s));
    }

    void a_tap_on_his_own_cell_walks_him_to_its_feet_point() {
        // (7, 3) off is about 7.6 away, more than the 3 that count as arrived. He is in the right
        // cell already and still has to walk.
        boss().place_at(feet(4, 7) + QPointF(7, 3), u"down"_s);
        w().walk_boss_to(feet(4, 7));
        QVERIFY(w().is_walking_to());
        steer(3.0, true, [&] { return !w().is_walking_to(); });
        QVERIFY(dist(boss().position, feet(4, 7)) <= 3.0);
    }

    void taps_that_cannot_walk_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("outside the map") << u"outside"_s;
        QTest::newRow("solid cell") << u"solid"_s;
        QTest::newRow("walled in") << u"unreachable"_s;
    }
    void taps_that_cannot_walk() {
        QFETCH(QString, kind);
        Grid::Mark walls(w().grid());
        // In the walled-in row this cell stays open and just its four direct neighbours turn
        // solid. Its diagonal neighbours are left as they are, so the row also shows that no path
        // slips between two corners.
        QPointF p = feet(6, 7);
        if (kind == u"outside")
            p = QPointF(-40, 100);
        else if (kind == u"solid")
            p = QPointF(8, 8);
        else
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                walls.solid(QPoint(6, 7) + d);
        const QPointF before = boss().position;
        QVERIFY(!w().tap(p));
        // The tap is reported even though no walk comes of it.
        QCOMPARE(_log, QStringList{u"floor"_s});
        QVERIFY(!w().is_walking_to());
        QVERIFY(!marker() || !marker()->shown());
        // Half a second of frames shows that no walk was merely delayed.
        steer(0.5);
        QCOMPARE(boss().position, before);
    }

    void a_held_back_walk_ends_after_1_5_s() {
        w().walk_boss_to(feet(6, 7));
        QVERIFY(w().is_walking_to());
        // He does not get anywhere (something holds him).
        steer(1.45, false);
        // 1.45 s is 87 frames, just short of the limit; the 6 frames that follow bring it to 1.55
        // s.
        QVERIFY(w().is_walking_to());
        QVERIFY(marker()->shown());
        steer(0.1, false);
        QVERIFY(!w().is_walking_to());
        QVERIFY(!marker()->shown());
        // With the walk given up there is no direction left, so he stays put even when he could
        // move again.
        QCOMPARE(w().walk_dir(FRAME), QPointF());
    }

    void a_moving_boss_is_not_stuck() {
        w().walk_boss_to(feet(1, 7));
        // Held for 1.0 s twice, 2.0 s in all and more than the 1.5 s limit, but with steps in
        // between. The walk survives because moving resets the count.
        steer(1.0, false); // held back for a second
        QVERIFY(w().is_walking_to());
        steer(0.3, true); // then walking again: the stuck time starts over
        QVERIFY(w().is_walking_to());
        steer(1.0, false);
        QVERIFY(w().is_walking_to());
    }

    void a_seated_boss_stands_up_first_data() {
        QTest::addColumn<bool>("moves");
        QTest::newRow("stands up in time") << true;
        // Here he is never stepped, so his hop off the chair does not end and he stays busy.
        QTest::newRow("still busy after 0.45 s") << false;
    }
    void a_seated_boss_stands_up_first() {
        QFETCH(bool, moves);
        // The boss chair of the boss room, sat in from beside it.
        boss().place_at(feet(23, 3), u"right"_s);
        QVERIFY(w().boss_sit());
        // Sitting down is a hop that needs his own steps; 300 frames, 5 s, is the upper limit for
        // it.
        for (int i = 0; i < 300 && !boss().seated; ++i)
            boss().step(FRAME);
        // Both are needed: seated, and done with the hop. Otherwise the walk would meet him in the
        // middle of sitting down.
        QVERIFY(boss().seated && !boss().busy);
        const QPoint goal(22, 6);
        // From the chair this call first makes him get up; the walk itself has to wait until he
        // stands.
        w().walk_boss_to(feet(goal.x(), goal.y()));
        QVERIFY(!w().is_walking_to());
        QVERIFY(boss().busy); // hopping off his chair
        // This runs 26 frames, 0.433 s, just before the 0.45 s check.
        steer(0.43, moves);
        QVERIFY(!w().is_walking_to());
        // Two more frames make 0.467 s. The walk begins now if he is free by then, and is dropped
        // for good if he is not.
        steer(0.03, moves);
        QCOMPARE(w().is_walking_to(), moves);
        QCOMPARE(bool(marker() && marker()->shown()), moves);
        if (!moves) {
            steer(1.0, true); // standing now; the walk stays given up
            QVERIFY(!w().is_walking_to());
            return;
        }
        // A walk that began late must still reach its goal like any other.
        steer(10.0, true, [&] { return !w().is_walking_to(); });
        QVERIFY(dist(boss().position, feet(goal.x(), goal.y())) <= 3.0);
    }

    void the_marker_bobs() {
        w().walk_boss_to(feet(6, 7));
        WalkMarker* m = marker();
        QVERIFY(m);
        // The clock starts at 0 with the marker at rest.
        QCOMPARE(m->bob(), 0.0);
        m->step(M_PI / 12.0); // the top of a bob
        // Negative is up, as y grows downwards. The marker is 5 higher after π/12 s, about 0.26 s,
        // and back at 0 after twice that.
        QVERIFY(std::abs(m->bob() + 5.0) < 1e-9);
        m->step(M_PI / 12.0);
        QVERIFY(std::abs(m->bob()) < 1e-9);
        // A higher layer than the poke sprite's, so the marker is not covered when the two meet.
        QVERIFY(m->layer() > 0 && m->layer() > poke_sprite_layer());
        QVERIFY(m->bounds().contains(feet(6, 7)));
    }

    // --- Poke --------------------------------------------------------------------------------------------

    void a_poke_reports_what_is_in_front_data() {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("reported");
        // Bob is nearer, 30 against 60, but off to the side of where the boss looks, so Alice is
        // the one reported.
        QTest::newRow("60 right in the cone, 30 up outside it") << u"cone"_s << u"employee:alice"_s;
        QTest::newRow("only one straight above") << u"above"_s << QString();
        // At 3 from his body a figure is found even behind him: so close, the direction does not
        // matter.
        QTest::newRow("closer than 4, behind him") << u"touching"_s << u"employee:bob"_s;
        QTest::newRow("beyond 72") << u"far"_s << QString();
        QTest::newRow("boss desk 30 ahead") << u"desk 30"_s << u"desk"_s;
        // The desk answers at 30 ahead but no longer at 46.
        QTest::newRow("boss desk 46 ahead") << u"desk 46"_s << QString();
        QTest::newRow("elevator above") << u"elevator"_s << u"elevator"_s;
        QTest::newRow("exit mat below") << u"mat"_s << u"exit"_s;
        QTest::newRow("a hidden figure in front") << u"hidden"_s << QString();
    }
    void a_poke_reports_what_is_in_front() {
        QFETCH(QString, scene);
        QFETCH(QString, reported);
        const QPointF at = feet(BOSS_CELL.x(), BOSS_CELL.y());
        // The point that distances and directions are measured from, 12 above his feet.
        const QPointF body = at + QPointF(0, -12);
        boss().place_at(at, u"right"_s);
        if (scene == u"cone") {
            standing_centred(u"alice"_s, body + QPointF(60, 0));
            standing_centred(u"bob"_s, body + QPointF(0, -30));
        } else if (scene == u"above") {
            standing_centred(u"bob"_s, body + QPointF(0, -30));
        } else if (scene == u"touching") {
            standing_centred(u"bob"_s, body + QPointF(-3, 0));
        } else if (scene == u"far") {
            // One beyond the reach of 72, and otherwise straight ahead.
            standing_centred(u"alice"_s, body + QPointF(73, 0));
        } else if (scene == u"desk 30" || scene == u"desk 46") {
            const QRectF desk = w().boss_desk_rect();
            const double ahead = scene == u"desk 30" ? 30 : 46;
            // Standing 12 below the middle of the desk puts his body level with it, so the desk is
            // straight ahead.
            boss().place_at(QPointF(desk.left() - ahead, desk.center().y() + 12), u"right"_s);
        } else if (scene == u"elevator") {
            const QRectF lift = w().elevator_rect();
            // His feet are 26 below the elevator, so his body is 26 - 12 = 14 from its lower edge.
            boss().place_at(QPointF(lift.center().x(), lift.bottom() + 26), u"up"_s);
        } else if (scene == u"mat") {
            const QRectF mat = w().exit_rect();
            // Here the 12 add up instead: his feet are 30 above the mat and his body is 42 above
            // it.
            boss().place_at(QPointF(mat.center().x(), mat.top() - 30), u"down"_s);
        } else if (scene == u"hidden") {
            // Well within reach and straight ahead, so the one thing that keeps Alice from being
            // reported is that the figure does not show.
            Employee& alice = standing_centred(u"alice"_s, body + QPointF(30, 0));
            alice.sit(alice.position, u"down"_s);
            alice.apply(u"offline"_s, false);
        }
        // poke() returns whether it found something; the log tells what.
        QCOMPARE(w().poke(), !reported.isEmpty());
        QCOMPARE(_log, reported.isEmpty() ? QStringList() : QStringList{reported});
        // It plays whether it found something or not.
        QVERIFY(w().is_poking());
        QCOMPARE(poke_sprite()->kind(), u"poke"_s);
    }

    void the_poke_plays_once_in_a_third_of_a_second() {
        boss().place_at(feet(4, 7), u"up"_s);
        w().poke();
        PokeSprite* s = poke_sprite();
        // The sprite sits at his feet point plus the offset for the way he faces, here up.
        QCOMPARE(s->centre(), feet(4, 7) + QPointF(5, -30));
        QCOMPARE(PokeSprite::turn_for(u"up"_s), -90);
        // The first frame is noted before any step, so the list also covers the start.
        QList<int> frames{s->frame()};
        double t = 0;
        // The 2 s stop an animation that would not end from hanging the test.
        while (w().is_poking() && t < 2.0) {
            w().step_taps(FRAME);
            t += FRAME;
            // Read only while the poke is running, so the state after its end does not get into
            // the list.
            if (w().is_poking())
                frames.append(s->frame());
        }
        // 6 / 18 s is a third of a second; two frames of slack cover the 1/60 s steps.
        QVERIFY(std::abs(t - 6.0 / 18.0) < 2 * FRAME);
        // std::unique drops repeats that are next to each other, so a jump back to an earlier
        // picture would still show up in the list.
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
        QCOMPARE(frames, (QList<int>{0, 1, 2, 3}));
        // A second poke starts over from the first frame.
        w().poke();
        // 0.2 s is past the middle of the 0.33 s, so the second poke interrupts the first.
        w().step_taps(0.2);
        w().poke();
        QCOMPARE(s->frame(), 0);
        QVERIFY(w().is_poking());
    }

    void the_sprite_sits_by_his_facing_data() {
        QTest::addColumn<QString>("facing");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("turn");
        QTest::newRow("right") << u"right"_s << QPointF(14, -13) << 0;
        // Left and right are mirror images with no turn; up and down turn by 90 degrees either way
        // and have offsets of their own.
        QTest::newRow("left") << u"left"_s << QPointF(-14, -13) << 0;
        QTest::newRow("up") << u"up"_s << QPointF(5, -30) << -90;
        QTest::newRow("down") << u"down"_s << QPointF(-6, 5) << 90;
    }
    void the_sprite_sits_by_his_facing() {
        QFETCH(QString, facing);
        QFETCH(QPointF, offset);
        QFETCH(int, turn);
        QCOMPARE(PokeSprite::offset_for(facing), offset);
        QCOMPARE(PokeSprite::turn_for(facing), turn);
    }

    // --- Push --------------------------------------------------------------------------------------------

    void a_push_moves_a_called_employee_one_cell_data() {
        QTest::addColumn<QString>("scene");
        // "can" asks whether the employee may be pushed from where he stands; "pushed" also needs
        // room on the cell behind, which can_push() does not look at.
        QTest::addColumn<bool>("can");
        QTest::addColumn<bool>("pushed");
        QTest::newRow("in front, room behind") << u"ok"_s << true << true;
        QTest::newRow("into a wall") << u"wall"_s << true << false;
        // Bob stands (12, 10) off the landing point, about 15.6 away, which is too close. In the
        // next row he is 20 away and no longer in the way.
        QTest::newRow("next to another figure") << u"crowd"_s << true << false;
        QTest::newRow("a figure 20 beside the landing") << u"far figure"_s << true << true;
        QTest::newRow("not in front of him") << u"facing up"_s << false << false;
        QTest::newRow("beyond reach") << u"far"_s << false << false;
    }
    void a_push_moves_a_called_employee_one_cell() {
        QFETCH(QString, scene);
        QFETCH(bool, can);
        QFETCH(bool, pushed);
        Employee& alice = _f.seated(u"alice"_s);
        // Only somebody who was called and now waits by the boss can be pushed, so Alice is
        // brought there the regular way first.
        QVERIFY(w().call_employee(u"alice"_s));
        _f.run(20.0, [&] { return w().employee_mode(u"alice"_s) == OfficeWorld::WAITING; });
        // run() may also end because its 20 s are over, so the mode is checked afterwards.
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::WAITING));
        // She stands at (4, 6), he one cell to her left, facing her; she would land on (5, 6).
        alice.stand(feet(4, 6));
        boss().place_at(feet(3, 6), u"right"_s);
        const QPoint landing(5, 6);
        // The cell must be free to begin with, or the rows with an obstacle would prove nothing.
        QVERIFY(w().is_walkable(landing));
        Grid::Mark walls(w().grid());
        if (scene == u"wall")
            walls.solid(landing);
        else if (scene == u"crowd")
            _f.standing(u"bob"_s, feet(landing.x(), landing.y()) + QPointF(12, 10));
        else if (scene == u"far figure")
            _f.standing(u"bob"_s, feet(landing.x(), landing.y()) + QPointF(20, 0));
        else if (scene == u"facing up")
            boss().facing = u"up"_s;
        else if (scene == u"far")
            boss().place_at(feet(2, 6), u"right"_s);
        QCOMPARE(w().can_push(u"alice"_s), can);
        // The push answers for itself: into the wall or the crowd it returns false although
        // can_push() was true.
        QCOMPARE(w().push_employee(u"alice"_s), pushed);
        QCOMPARE(w().is_poking(), pushed); // a refused push plays nothing
        if (!pushed) {
            // A refused push leaves her exactly where she stood.
            QCOMPARE(alice.position, feet(4, 6));
            return;
        }
        QCOMPARE(poke_sprite()->kind(), u"push"_s);
        QVERIFY(alice.is_hopping());
        QVERIFY(!w().can_push(u"alice"_s)); // not while hopping
        // Half a second of her own steps, enough for the hop to land.
        for (int i = 0; i < 30; ++i)
            alice.step(FRAME);
        QCOMPARE(alice.position, feet(landing.x(), landing.y()));
        // Pushed to the right and yet facing left: she still looks at him.
        QCOMPARE(alice.facing, u"left"_s);
        // The push does not end the call; she goes on waiting on the new cell.
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::WAITING));
    }

    void seated_or_uncalled_figures_cannot_be_pushed() {
        Employee& alice = _f.seated(u"alice"_s);
        // Near her and facing her, so being seated is what rules the push out.
        boss().place_at(alice.position - QPointF(20, 0), u"right"_s);
        QVERIFY(!w().can_push(u"alice"_s));
        QVERIFY(!w().push_employee(u"alice"_s));
        // Standing but never called.
        _f.standing(u"bob"_s, feet(5, 7));
        // One cell apart and facing him, just as in the push that works. What is missing is the
        // call.
        boss().place_at(feet(4, 7), u"right"_s);
        QVERIFY(!w().can_push(u"bob"_s));
        // An unknown name is simply refused.
        QVERIFY(!w().can_push(u"nobody"_s));
        QVERIFY(!w().is_poking());
    }

    // --- Figure queries ----------------------------------------------------------------------------------

    void figure_queries() {
        Employee& alice = _f.seated(u"alice"_s);
        const OfficeWorld::Seat& s = w().seats().at(w().seat_of(u"alice"_s));
        const QPointF lap = Laptop::desk_position(s.desk);
        // The anchor is 20 above the laptop's place on the desk, while the distance runs from the
        // boss to a point 12 above it.
        QCOMPARE(w().laptop_anchor(u"alice"_s), lap - QPointF(0, 20));
        QCOMPARE(w().laptop_distance(u"alice"_s), dist(boss().position, lap - QPointF(0, 12)));
        // Infinity for an unknown name, so comparing it with any reach comes out as too far.
        QVERIFY(std::isinf(w().laptop_distance(u"nobody"_s)));
        QCOMPARE(w().laptop_anchor(u"nobody"_s), QPointF());
        QCOMPARE(w().employee_head(u"alice"_s), alice.head_position());
        QCOMPARE(w().employee_feet(u"alice"_s), alice.position + alice.feet_offset());
        // A seated figure's pose is the way its seat faces; standing or hidden figures have none,
        // and the answer is empty.
        QCOMPARE(w().employee_pose(u"alice"_s), s.facing);
        QCOMPARE(w().employee_head(u"nobody"_s), QPointF());
        QCOMPARE(w().employee_pose(u"nobody"_s), QString());

        _f.standing(u"bob"_s, feet(5, 7));
        QCOMPARE(w().employee_pose(u"bob"_s), QString());
        alice.apply(u"offline"_s, false);
        QCOMPARE(w().employee_pose(u"alice"_s), QString());
        const QHash<QString, QPointF> heads = w().employee_heads();
        // Alice is offline and not drawn, but still has a place in the list of heads.
        QCOMPARE(heads.size(), 2);
        // With no visible head the point comes from the chair's cell: halfway across, 2 below its
        // top.
        QCOMPARE(heads.value(u"alice"_s), QPointF(32 * s.cell.x() + 16, 32 * s.cell.y() + 2));
        QCOMPARE(heads.value(u"bob"_s), _f.find(u"bob"_s)->head_position());
    }

    void name_tags_go_below_under_another_seat() {
        QJsonArray all;
        for (int i = 0; i < 16; ++i)
            all.append(record(u"e%1"_s.arg(i), u"idle"_s));
        // This hands out the seats but makes no figures, so tag_below() has to cope with a name
        // that has a seat and no figure.
        w().set_employees(all);
        int below = 0;
        for (int i = 0; i < 16; ++i) {
            const QString name = u"e%1"_s.arg(i);
            QVERIFY(w().seat_of(name) >= 0);
            QVERIFY(!w().tag_below(name)); // no figure yet
            _f.seated(name);
            const QPoint c = w().seats().at(w().seat_of(name)).cell;
            // The expected side comes from the seats themselves: a tag goes below when the cell
            // directly above holds another seat.
            const bool expected = w().seat_at(c - QPoint(0, 1)) >= 0;
            QCOMPARE(w().tag_below(name), expected);
            below += expected;
        }
        QCOMPARE(below, 8); // the lower seat of every pair of rows
        // A called employee's tag stays above.
        for (int i = 0; i < 16; ++i) {
            const QString name = u"e%1"_s.arg(i);
            // One such employee is enough, so the loop ends after the first. The tag changes with
            // the call itself, before any step.
            if (w().tag_below(name)) {
                QVERIFY(w().call_employee(name));
                QVERIFY(!w().tag_below(name));
                break;
            }
        }
    }

    // --- Coming and going (through the view, which owns the figures)
    // -----------------------------------------

    void the_entrance_is_ready_after_the_first_list() {
        WorldView view;
        QVERIFY(!view.office().entrance_ready());
        // An empty list does not count as the first one; the entrance stays closed until somebody
        // is on it.
        view.set_data({}, QString(), {});
        QVERIFY(!view.office().entrance_ready());
        view.set_data({record(u"alice"_s, u"starting"_s)}, QString(), {});
        QVERIFY(view.office().entrance_ready());
        // The first list's starting employee sits down at once.
        Employee* alice = view.figure(u"alice"_s);
        // No walk through the entrance here: whoever is on the first list counts as already in the
        // office.
        QVERIFY(alice && alice->seated);
        QCOMPARE(alice->position, view.office().seat_position(view.office().seat_of(u"alice"_s)));
        QCOMPARE(view.office().employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
    }

    void a_later_starting_employee_walks_in() {
        WorldView view;
        // This first list opens the entrance, so that Bob, new on the second one, comes in through
        // it.
        view.set_data({record(u"alice"_s, u"idle"_s)}, QString(), {});
        view.set_data({record(u"alice"_s, u"idle"_s), record(u"bob"_s, u"starting"_s)}, QString(), {});
        OfficeWorld& world = view.office();
        Employee* bob = view.figure(u"bob"_s);
        QVERIFY(bob);
        QVERIFY(!bob->seated);
        QCOMPARE(bob->position, OfficeWorld::feet(world.entrance_cell()));
        // Walking in uses the same mode as going back to one's seat after a call.
        QCOMPARE(world.employee_mode(u"bob"_s), int(OfficeWorld::RETURNING));
        QVERIFY(bob->is_walking());
        const QPointF seat = world.seat_position(world.seat_of(u"bob"_s));
        // The hop onto the chair must be seen on the way; its absence would mean he was simply put
        // on his seat.
        bool hopped = false;
        // He may be seated while the hop is still running, so both are waited for, 40 s at most.
        for (double t = 0; t < 40.0 && !(bob->seated && !bob->is_hopping()); t += FRAME) {
            // The world decides where he goes and his own step carries it out, so both are needed
            // in each frame.
            world.step_employees(FRAME);
            bob->step(FRAME);
            hopped = hopped || bob->is_hopping();
        }
        QVERIFY(hopped);
        QVERIFY(bob->seated);
        QCOMPARE(bob->position, seat);
        QCOMPARE(world.employee_mode(u"bob"_s), int(OfficeWorld::SEATED));
        // The next list leaves him where he is.
        view.set_data({record(u"alice"_s, u"idle"_s), record(u"bob"_s, u"starting"_s)}, QString(), {});
        QVERIFY(bob->seated);
    }

    void going_offline_while_walking_seats_at_the_update() {
        WorldView view;
        view.set_data({record(u"alice"_s, u"idle"_s)}, QString(), {});
        OfficeWorld& world = view.office();
        Employee* alice = view.figure(u"alice"_s);
        QVERIFY(world.call_employee(u"alice"_s));
        // One second of walking, enough to leave the chair but not to reach the boss.
        for (int i = 0; i < 60; ++i) {
            world.step_employees(FRAME);
            alice->step(FRAME);
        }
        QVERIFY(!alice->seated);
        // Still on the way, which is the state the update below has to break off.
        QCOMPARE(world.employee_mode(u"alice"_s), int(OfficeWorld::TO_BOSS));
        view.set_data({record(u"alice"_s, u"offline"_s)}, QString(), {});
        // At once, before any frame.
        QCOMPARE(world.employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
        // Nothing is left of the walk: seated, standing still and hidden, all from the one update.
        QVERIFY(alice->seated && !alice->is_walking() && !alice->visible());
        QCOMPARE(alice->position, world.seat_position(world.seat_of(u"alice"_s)));
    }

    void a_figure_that_leaves_the_list_forgets_its_call() {
        WorldView view;
        view.set_data({record(u"alice"_s, u"idle"_s)}, QString(), {});
        OfficeWorld& world = view.office();
        QVERIFY(world.call_employee(u"alice"_s));
        // The call is under way before the list changes, so there is something to forget.
        QCOMPARE(world.employee_mode(u"alice"_s), int(OfficeWorld::TO_BOSS));
        // Gone from the list and back again before the next frame: a new figure in its chair, not coming.
        view.set_data({}, QString(), {});
        view.set_data({record(u"alice"_s, u"idle"_s)}, QString(), {});
        // Looked up again, because the view made a new figure for her after the empty list.
        const Employee* alice = view.figure(u"alice"_s);
        QVERIFY(alice && alice->seated && !alice->is_walking());
        QCOMPARE(world.employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
        // One more step: a call left over under her name would send the new figure off now.
        world.step_employees(FRAME);
        QCOMPARE(world.employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
        QVERIFY(alice->seated && !alice->is_walking());
    }

    void the_same_plan_elsewhere_starts_over() {
        WorldView view;
        view.set_data({record(u"alice"_s, u"idle"_s)}, QString(), {});
        OfficeWorld& world = view.office();
        Employee* alice = view.figure(u"alice"_s);
        QVERIFY(world.call_employee(u"alice"_s));
        // The call and the hold give the world some state that a fresh start has to clear.
        world.set_hold(u"alice"_s, true);
        QVERIFY(world.entrance_ready());
        // The same floor again (a reconnection): nothing changes.
        QVERIFY(!view.set_floor(0, 1));
        QVERIFY(world.entrance_ready());
        QCOMPARE(world.employee_mode(u"alice"_s), int(OfficeWorld::TO_BOSS));
        // Another home PC whose floor has the same room plan: the world stays, its movement starts over.
        FloorData::set_key(u"other-pc"_s);
        // The arguments are the same as before; what differs is the key set just above. The result
        // is false because the room plan, and with it the world, stays.
        QVERIFY(!view.set_floor(0, 1));
        // The same object, so the references taken earlier still hold.
        QCOMPARE(&view.office(), &world);
        // The entrance closes again, so the next list counts as a first one.
        QVERIFY(!world.entrance_ready());
        QCOMPARE(world.employee_mode(u"alice"_s), int(OfficeWorld::SEATED));
        QVERIFY(alice->seated && !alice->is_hopping());
        // The new floor's first list sits everyone down, starting or not.
        view.set_data({record(u"carol"_s, u"starting"_s)}, QString(), {});
        // Carol is "starting" and still sits down at once, without walking in.
        QVERIFY(view.figure(u"carol"_s)->seated);
        QVERIFY(world.entrance_ready());
    }

    void a_click_on_the_view_becomes_a_tap() {
        WorldView view;
        // Size and pixel ratio are fixed so that the zoom comes out as 2 whatever the screen.
        view.resize(2560, 1440);
        view.set_pixel_ratio(1.0);
        view.set_data({record(u"alice"_s, u"idle"_s)}, QString(), {});
        QVERIFY(!view.render_image(QSize(2560, 1440)).isNull());
        QCOMPARE(view.zoom(), 2);
        QSignalSpy desk(&view, &WorldView::boss_desk_clicked);
        QSignalSpy clicked(&view, &WorldView::employee_clicked);
        // Takes a point in the world and turns it into the widget's coordinates, rounded to a
        // whole pixel, so the test goes through the real mouse handling.
        const auto click = [&](QPointF world) {
            QTest::mousePress(&view, Qt::LeftButton, {}, view.world_to_local(world).toPoint());
            QTest::mouseRelease(&view, Qt::LeftButton, {}, view.world_to_local(world).toPoint());
        };
        click(view.office().boss_desk_rect().center());
        QCOMPARE(desk.count(), 1);
        const Employee* alice = view.figure(u"alice"_s);
        click(alice->hit_rect().center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), u"alice"_s);
        click(feet(6, 5));
        // A click on the floor uses the same signal as one on an employee, with an empty name.
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(1).at(0).toString(), QString());
        QVERIFY(view.office().is_walking_to());
        // A right click does nothing.
        QTest::mousePress(&view, Qt::RightButton, {}, view.world_to_local(feet(8, 5)).toPoint());
        // Still 2: a left press on that same open floor would have added one.
        QCOMPARE(clicked.count(), 2);
        // The marker is drawn over the floor.
        const QImage shot = view.render_image(QSize(2560, 1440));
        // 13 above the feet point, inside the marker's arrow; its full red shows that it is drawn
        // on top.
        const QPointF arrow = view.world_to_local(feet(6, 5) + QPointF(0, -13));
        QCOMPARE(QColor(shot.pixel(arrow.toPoint())).red(), 255);
        // Pictures for a person to look at are written only when this variable is set; an ordinary
        // run saves nothing.
        const QString file = qEnvironmentVariable("QUORVEL_SHOT");
        if (!file.isEmpty()) {
            view.office().poke();
            const QPointF boss = view.office().boss->position;
            const QPointF tl = view.world_to_local(boss + QPointF(-40, -60));
            // At zoom 2 the cut of 160 × 160 pixels shows 80 × 80 of the world around the boss,
            // enlarged four times.
            view.render_image(QSize(2560, 1440)).copy(QRect(tl.toPoint(), QSize(160, 160))).scaled(640, 640).save(file);
            const QPointF m = view.world_to_local(feet(6, 5) + QPointF(-20, -40));
            // Taken from the earlier picture, from before the poke: 40 × 50 of the world around
            // the marker, also enlarged four times.
            shot.copy(QRect(m.toPoint(), QSize(80, 100))).scaled(320, 400).save(file + u".marker.png"_s);
        }
    }

private:
    static int poke_sprite_layer() { return PokeSprite::LAYER; }
};

// Unlike the sprite tests these need a full application, because WorldView is a widget that gets
// mouse events.
QTEST_MAIN(TestTaps)
#include "tst_taps.moc"
