// The floor map of the office world: special places of each plan, conversions and path searches.
#include "core/app_log.h"
#include "world/office_world.h"
#include "world/world_fixture.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(QList<QPoint>)

namespace {
QList<QPoint> seat_cells(const QList<int>& columns) {
    QList<QPoint> out;
    for (int y : {4, 5, 8, 9}) {
        for (int x : columns)
            out.append(QPoint(x, y));
    }
    return out;
}

// Consecutive points one cell apart, none on a solid cell.
bool is_walk(const OfficeWorld& w, QPointF from, const QList<QPointF>& path) {
    QPointF prev = from;
    for (const QPointF p : path) {
        const QPointF d = p - prev;
        if (std::abs(d.x()) + std::abs(d.y()) != 32.0 || !w.is_walkable(OfficeWorld::cell_of(p)))
            return false;
        prev = p;
    }
    return true;
}
} // namespace

class TestOfficeWorld : public QObject {
    Q_OBJECT

    WorldFixture _f;

    OfficeWorld& world(int number = 0, int total = 1) { return _f.build(number, total); }

private slots:
    void init() {
        _f.init(QString()); // floor data of no home PC in particular
        AppLog::set_sink([](const QString&) {});
    }
    void cleanup() {
        _f.cleanup();
        AppLog::set_sink({});
    }

    void plans_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("spawn");
        QTest::addColumn<QPoint>("entrance");
        QTest::addColumn<QRect>("elevator");
        QTest::addColumn<QRect>("exit");
        QTest::addColumn<QRect>("desk");
        QTest::addColumn<QList<QPoint>>("boss_chairs");
        QTest::addColumn<QList<QPoint>>("seats");
        const QList<QPoint> lobby_seats = seat_cells({10, 13, 15, 18});
        const QList<QPoint> hall_seats = seat_cells({7, 10, 12, 15});
        QTest::newRow("lobby, office, boss")
            << 0 << 1 << u"lobby,office,boss"_s << QSize(28, 12) << QPoint(24, 5) << QPoint(5, 10)
            << QRect(3, 1, 2, 1) << QRect(3, 10, 2, 2) << QRect(24, 4, 2, 1) << QList<QPoint>{{24, 3}}
            << lobby_seats;
        QTest::newRow("lobby, office") << 1 << 4 << u"lobby,office"_s << QSize(22, 12) << QPoint(3, 3)
                                       << QPoint(5, 10) << QRect(3, 1, 2, 1) << QRect(3, 10, 2, 2) << QRect()
                                       << QList<QPoint>{} << lobby_seats;
        QTest::newRow("hall, office, boss")
            << 4 << 4 << u"hall,office,boss"_s << QSize(25, 12) << QPoint(21, 5) << QPoint(3, 3)
            << QRect(2, 1, 2, 1) << QRect() << QRect(21, 4, 2, 1) << QList<QPoint>{{21, 3}} << hall_seats;
        QTest::newRow("hall, office") << 2 << 4 << u"hall,office"_s << QSize(19, 12) << QPoint(2, 3)
                                      << QPoint(3, 3) << QRect(2, 1, 2, 1) << QRect() << QRect()
                                      << QList<QPoint>{} << hall_seats;
    }
    void plans() {
        QFETCH(int, number);
        QFETCH(int, total);
        QFETCH(QString, key);
        QFETCH(QSize, size);
        QFETCH(QPoint, spawn);
        QFETCH(QPoint, entrance);
        QFETCH(QRect, elevator);
        QFETCH(QRect, exit);
        QFETCH(QRect, desk);
        QFETCH(QList<QPoint>, boss_chairs);
        QFETCH(QList<QPoint>, seats);
        OfficeWorld& w = world(number, total);
        QCOMPARE(w.layout_key(), key);
        QCOMPARE(w.map_size(), size);
        QCOMPARE(w.map_rect(), QRectF(0, 0, size.width() * 32, size.height() * 32));
        QCOMPARE(w.spawn_cell(), spawn);
        QCOMPARE(w.entrance_cell(), entrance);
        QCOMPARE(w.elevator_cells(), elevator);
        QCOMPARE(w.exit_cells(), exit);
        QCOMPARE(w.boss_desk_cells(), desk);
        QCOMPARE(w.elevator_rect(), OfficeWorld::pixels(elevator));
        QCOMPARE(w.exit_rect().isEmpty(), exit.isEmpty());
        QCOMPARE(w.boss_desk_rect().isEmpty(), desk.isEmpty());

        QList<QPoint> got;
        for (const OfficeWorld::Seat& s : w.seats()) {
            QCOMPARE(s.index, int(got.size()));
            got.append(s.cell);
        }
        QCOMPARE(got, seats);

        // Boss chairs: every seat and every boss chair, in map order.
        QList<QPoint> chairs;
        int seat_chairs = 0;
        for (const OfficeWorld::Chair& c : w.boss_chairs()) {
            if (c.seat >= 0) {
                QCOMPARE(c.cell, seats[c.seat]);
                QVERIFY(c.from_behind);
                QCOMPARE(c.pull, 8.0);
                ++seat_chairs;
            } else {
                QCOMPARE(c.facing, u"down"_s);
                QCOMPARE(c.pull, 0.0);
                QVERIFY(!c.from_behind);
                chairs.append(c.cell);
            }
        }
        QCOMPARE(seat_chairs, 16);
        QCOMPARE(chairs, boss_chairs);
    }

    void seats_face_their_desks() {
        OfficeWorld& w = world();
        const OfficeWorld::Seat right = w.seats()[0];
        QCOMPARE(right.facing, u"right"_s);
        QCOMPARE(right.exit, QPoint(9, 4));
        QCOMPARE(right.desk, QPoint(11, 4));
        const OfficeWorld::Seat left = w.seats()[1];
        QCOMPARE(left.cell, QPoint(13, 4));
        QCOMPARE(left.facing, u"left"_s);
        QCOMPARE(left.exit, QPoint(14, 4));
        QCOMPARE(left.desk, QPoint(12, 4));
        QCOMPARE(w.seat_at(QPoint(13, 4)), 1);
        QCOMPARE(w.seat_at(QPoint(12, 4)), -1);
        // Sitting points: 8 pixels toward the desk for a seat; the boss chair faces down.
        QCOMPARE(w.seat_position(0), QPointF(344, 148));
        QCOMPARE(w.seat_position(1), QPointF(424, 148));
        QCOMPARE(w.seat_position(16), QPointF());
        QCOMPARE(OfficeWorld::sitting_point(QPoint(24, 3), u"down"_s, 0), QPointF(784, 130));
        QCOMPARE(OfficeWorld::sitting_point(QPoint(2, 2), u"up"_s, 8), QPointF(80, 76));
    }

    void special_cells() {
        OfficeWorld& w = world();
        // The mats are walkable; the exit takes in the wall below them.
        QVERIFY(w.is_walkable(QPoint(3, 10)));
        QVERIFY(w.is_walkable(QPoint(4, 10)));
        QVERIFY(!w.is_walkable(QPoint(3, 11)));
        QCOMPARE(w.exit_rect(), QRectF(96, 320, 64, 64));
        QVERIFY(w.exit_rect().contains(OfficeWorld::feet(QPoint(4, 11))));
        // The call button is solid but not part of the elevator.
        QCOMPARE(w.ground_tile(QPoint(5, 1)), u"elevator_call"_s);
        QVERIFY(!w.is_walkable(QPoint(5, 1)));
        QVERIFY(!w.elevator_rect().contains(OfficeWorld::feet(QPoint(5, 1))));
        QVERIFY(w.elevator_rect().contains(QPointF(100, 40)));
        // The boss spawns in front of his desk.
        QCOMPARE(OfficeWorld::feet(w.spawn_cell()), QPointF(784, 184));
        QCOMPARE(w.object_tile(QPoint(24, 3)), u"boss_chair"_s);
        QCOMPARE(w.object_tile(QPoint(24, 5)), QString());
        QCOMPARE(w.ground_tile(QPoint(-1, 0)), QString());
        // An empty rectangle holds no point.
        OfficeWorld& upper = world(2, 4);
        QVERIFY(!upper.exit_rect().contains(QPointF(0, 0)));
        QVERIFY(!upper.boss_desk_rect().contains(QPointF(0, 0)));
    }

    void building_twice_changes_nothing() {
        OfficeWorld& w = world();
        w.floor_number = 2;
        w.floor_total = 4;
        w.build();
        QCOMPARE(w.layout_key(), u"lobby,office,boss"_s);
        QCOMPARE(w.seat_count(), 16);
        QCOMPARE(w.boss_chairs().size(), 17);
    }

    void conversions_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPoint>("figure");
        QTest::addColumn<QPoint>("tap");
        QTest::newRow("feet point") << QPointF(784, 184) << QPoint(24, 5) << QPoint(24, 5);
        QTest::newRow("top of a cell") << QPointF(40, 34) << QPoint(1, 0) << QPoint(1, 1);
        QTest::newRow("four below the edge") << QPointF(40, 36) << QPoint(1, 1) << QPoint(1, 1);
        QTest::newRow("left of the map") << QPointF(-1, 100) << QPoint(-1, 3) << QPoint(-1, 3);
        QTest::newRow("above the map") << QPointF(5, 2) << QPoint(0, -1) << QPoint(0, 0);
        QTest::newRow("far left and up") << QPointF(-33, -40) << QPoint(-2, -2) << QPoint(-2, -2);
    }
    void conversions() {
        QFETCH(QPointF, point);
        QFETCH(QPoint, figure);
        QFETCH(QPoint, tap);
        QCOMPARE(OfficeWorld::cell_of(point), figure);
        QCOMPARE(OfficeWorld::tap_cell(point), tap);
    }

    void feet_of_a_cell() {
        QCOMPARE(OfficeWorld::feet(QPoint(0, 0)), QPointF(16, 24));
        QCOMPARE(OfficeWorld::feet(QPoint(3, 10)), QPointF(112, 344));
        QCOMPARE(OfficeWorld::cell_of(OfficeWorld::feet(QPoint(7, 9))), QPoint(7, 9));
        QCOMPARE(OfficeWorld::pixels(QRect()), QRectF());
        QVERIFY(!OfficeWorld::pixels(QRect()).contains(QPointF(0, 0)));
    }

    void employee_search_to_the_same_seat_is_empty() {
        OfficeWorld& w = world();
        QVERIFY(w.employee_path(QPoint(10, 4), QPoint(10, 4)).isEmpty());
        QVERIFY(w.employee_path(QPoint(7, 7), QPoint(7, 7)).isEmpty());
    }

    void employee_search_between_seats() {
        OfficeWorld& w = world();
        const QList<QPointF> path = w.employee_path(QPoint(10, 4), QPoint(13, 4));
        QVERIFY(!path.isEmpty());
        QCOMPARE(path.first(), OfficeWorld::feet(QPoint(9, 4)));
        QCOMPARE(path.last(), OfficeWorld::feet(QPoint(14, 4)));
        // Round the pod through row 3: off the chair, one up, five across, one down.
        QCOMPARE(path.size(), 8);
        QVERIFY(is_walk(w, path.first(), path.mid(1)));
        // The grid is as it was.
        QVERIFY(!w.is_walkable(QPoint(10, 4)));
        QVERIFY(!w.is_walkable(QPoint(13, 4)));
    }

    void employee_search_to_and_from_a_seat() {
        OfficeWorld& w = world();
        // Walking to a seat ends behind the chair.
        const QList<QPointF> in = w.employee_path(QPoint(5, 7), QPoint(10, 4));
        QCOMPARE(in.last(), OfficeWorld::feet(QPoint(9, 4)));
        QVERIFY(is_walk(w, OfficeWorld::feet(QPoint(5, 7)), in));
        // Leaving a seat starts behind the chair.
        const QList<QPointF> out = w.employee_path(QPoint(13, 4), QPoint(14, 7));
        QCOMPARE(out.first(), OfficeWorld::feet(QPoint(14, 4)));
        QCOMPARE(out.last(), OfficeWorld::feet(QPoint(14, 7)));
        QCOMPARE(out.size(), 4);
        // From a seat to its own exit cell: just that cell.
        QCOMPARE(w.employee_path(QPoint(10, 4), QPoint(9, 4)), QList<QPointF>{OfficeWorld::feet(QPoint(9, 4))});
        // Outside the map: nothing.
        QVERIFY(w.employee_path(QPoint(-1, 4), QPoint(9, 4)).isEmpty());
        QVERIFY(w.employee_path(QPoint(9, 4), QPoint(28, 4)).isEmpty());
    }

    void employee_search_around_blocked_cells() {
        OfficeWorld& w = world();
        // A straight walk along row 6, then the same with a cell of it blocked for this search only.
        const QList<QPointF> straight = w.employee_path(QPoint(10, 6), QPoint(14, 6));
        QCOMPARE(straight.size(), 4);
        const QList<QPoint> blocked{QPoint(12, 6), QPoint(14, 6), QPoint(10, 6)};
        const QList<QPointF> around = w.employee_path(QPoint(10, 6), QPoint(14, 6), blocked);
        QCOMPARE(around.size(), 6);
        QVERIFY(!around.contains(OfficeWorld::feet(QPoint(12, 6))));
        QCOMPARE(around.last(), OfficeWorld::feet(QPoint(14, 6))); // the goal itself is never blocked
        QVERIFY(w.is_walkable(QPoint(12, 6)));
        QCOMPARE(w.employee_path(QPoint(10, 6), QPoint(14, 6)), straight);
    }

    void employee_search_onto_solid_cells() {
        OfficeWorld& w = world();
        // Neither end is a seat: both ends count as walkable, so a figure on a desk can walk off it.
        const QList<QPointF> off = w.employee_path(QPoint(11, 5), QPoint(11, 6));
        QCOMPARE(off, QList<QPointF>{OfficeWorld::feet(QPoint(11, 6))});
        QVERIFY(!w.is_walkable(QPoint(11, 5)));
    }

    void boss_search() {
        OfficeWorld& w = world();
        QVERIFY(w.boss_path(QPoint(24, 5), QPoint(24, 5)).isEmpty());
        // To a solid cell: nothing.
        QVERIFY(w.boss_path(QPoint(24, 5), QPoint(24, 4)).isEmpty());
        QVERIFY(w.boss_path(QPoint(24, 5), QPoint(0, 0)).isEmpty());
        QVERIFY(w.boss_path(QPoint(24, 5), QPoint(-3, 5)).isEmpty());
        // From the spawn cell to the cell right of his chair: around the desk.
        const QList<QPointF> to_chair = w.boss_path(QPoint(24, 5), QPoint(25, 3));
        QCOMPARE(to_chair.size(), 5);
        QCOMPARE(to_chair.last(), OfficeWorld::feet(QPoint(25, 3)));
        QVERIFY(is_walk(w, OfficeWorld::feet(QPoint(24, 5)), to_chair));
        // From a solid cell (sitting in his chair) he can still find his way.
        const QList<QPointF> from_chair = w.boss_path(QPoint(24, 3), QPoint(25, 3));
        QCOMPARE(from_chair, QList<QPointF>{OfficeWorld::feet(QPoint(25, 3))});
        QVERIFY(!w.is_walkable(QPoint(24, 3)));
        // Across the floor from the lobby to the boss room, through both openings.
        const QList<QPointF> across = w.boss_path(QPoint(3, 3), QPoint(25, 8));
        QVERIFY(is_walk(w, OfficeWorld::feet(QPoint(3, 3)), across));
        QCOMPARE(across.size(), 22 + 5);
    }
};

QTEST_GUILESS_MAIN(TestOfficeWorld)
#include "tst_office_world.moc"
