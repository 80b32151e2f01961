// The path grid (A* over edge neighbours, marks for one search) and the sliding box collision.
#include "world/collision.h"
#include "world/grid.h"

#include <QtTest>

// Checks two users of solid squares: Grid::find_path, which goes round them, and Collision::slide,
// which cuts a box's motion short at wall rectangles and, when a grid is passed, at its solid
// squares too. Grid::Mark changes squares for as long as it lives and puts them back when its
// scope ends. Each test builds its own grid or walls, so the order of the tests does not matter.
class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void path_basics() {
        Grid g(QSize(5, 3));
        // A path from a square to itself holds that one square. An empty list is the answer for no
        // path.
        QCOMPARE(g.find_path(QPoint(0, 0), QPoint(0, 0)), QList<QPoint>{QPoint(0, 0)});
        const QList<QPoint> p = g.find_path(QPoint(0, 0), QPoint(4, 2));
        QCOMPARE(p.size(), 7); // Manhattan length 6, both ends included
        QCOMPARE(p.first(), QPoint(0, 0));
        QCOMPARE(p.last(), QPoint(4, 2));
        // Neighbouring entries differ by one square along one axis, which rules out diagonal
        // steps, jumps and repeats.
        for (qsizetype i = 1; i < p.size(); ++i)
            QCOMPARE((p[i] - p[i - 1]).manhattanLength(), 1);
        // The same grid gives the same path.
        QCOMPARE(g.find_path(QPoint(0, 0), QPoint(4, 2)), p);
    }

    void solid_ends_and_walls() {
        Grid g(QSize(5, 3));
        // Column 2 is solid in all three rows, so the grid falls into two halves with no way
        // between them.
        for (int y = 0; y < 3; ++y)
            g.set_solid(QPoint(2, y), true);
        QVERIFY(g.find_path(QPoint(0, 0), QPoint(4, 0)).isEmpty()); // walled off
        QVERIFY(g.find_path(QPoint(0, 0), QPoint(2, 1)).isEmpty()); // solid goal
        QVERIFY(g.find_path(QPoint(2, 1), QPoint(0, 0)).isEmpty()); // solid start
        QVERIFY(g.find_path(QPoint(0, 0), QPoint(5, 0)).isEmpty()); // outside
        // Squares outside the grid read as solid.
        QVERIFY(g.is_solid(QPoint(-1, 0)));
        g.set_solid(QPoint(2, 2), false);
        const QList<QPoint> p = g.find_path(QPoint(0, 0), QPoint(4, 0));
        // The only gap is at the bottom of the wall: 2 steps down, 4 across and 2 up make 8 steps,
        // so 9 squares.
        QCOMPARE(p.size(), 9);
        QVERIFY(p.contains(QPoint(2, 2)));
        g.set_solid(QPoint(9, 9), true); // outside: ignored
        QCOMPARE(g.size(), QSize(5, 3));
    }

    void marks_last_one_search() {
        Grid g(QSize(3, 3));
        g.set_solid(QPoint(1, 1), true);
        {
            // Before any mark (1, 1) is solid and (0, 1) is free. The outer mark swaps the two.
            Grid::Mark outer(g);
            outer.walkable(QPoint(1, 1));
            outer.solid(QPoint(0, 1));
            {
                // The inner mark swaps them again and ends first, so it must bring back the outer
                // mark's state and not the grid's first one. Marks therefore have to end in the
                // reverse order of their making, which nested scopes ensure.
                Grid::Mark inner(g);
                inner.solid(QPoint(1, 1));
                inner.walkable(QPoint(0, 1));
                QVERIFY(g.is_solid(QPoint(1, 1)));
                QVERIFY(!g.is_solid(QPoint(0, 1)));
            }
            QVERIFY(!g.is_solid(QPoint(1, 1)));
            QVERIFY(g.is_solid(QPoint(0, 1)));
            outer.solid(QPoint(0, 1)); // marked twice: still restored to the first state
            outer.solid(QPoint(7, 7)); // outside: nothing to restore
        }
        QVERIFY(g.is_solid(QPoint(1, 1)));
        QVERIFY(!g.is_solid(QPoint(0, 1)));
    }

    void empty_grid() {
        Grid g;
        // With no squares at all even (0, 0) lies outside, so the start-equals-goal case gives no
        // path here.
        QVERIFY(g.find_path(QPoint(0, 0), QPoint(0, 0)).isEmpty());
        Grid negative(QSize(-3, 2));
        // A negative side counts as 0 while the other side is kept.
        QCOMPARE(negative.size(), QSize(0, 2));
    }

    void slide_data() {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QPointF>("motion");
        QTest::addColumn<QPointF>("made");
        // A wall from x 100 to 132, y 0 to 200.
        QTest::newRow("free") << QRectF(10, 10, 16, 8) << QPointF(5, -3) << QPointF(5, -3);
        // The box's right edge is at 80 + 16 = 96, which leaves 4 of the 10 before the wall at
        // 100.
        QTest::newRow("stops at the wall") << QRectF(80, 50, 16, 8) << QPointF(10, 0) << QPointF(4, 0);
        // Only the blocked axis is cut: x stops after 4, y keeps its full 7.
        QTest::newRow("slides along it") << QRectF(80, 50, 16, 8) << QPointF(10, 7) << QPointF(4, 7);
        // The right edge is exactly on 100. Touching is not overlapping, so motion along the wall
        // stays free.
        QTest::newRow("touching, moving along") << QRectF(84, 50, 16, 8) << QPointF(0, -20) << QPointF(0, -20);
        QTest::newRow("touching, pushing") << QRectF(84, 50, 16, 8) << QPointF(3, 0) << QPointF(0, 0);
        // The full motion would end far beyond the wall, so testing the end position alone would
        // miss it. The gap is 100 - 56 = 44.
        QTest::newRow("no tunnelling") << QRectF(40, 50, 16, 8) << QPointF(500, 0) << QPointF(44, 0);
        QTest::newRow("from the right") << QRectF(140, 50, 16, 8) << QPointF(-20, 0) << QPointF(-8, 0);
        QTest::newRow("below it") << QRectF(110, 210, 16, 8) << QPointF(0, -15) << QPointF(0, -10);
        // The box spans x 95 to 111 and so overlaps the wall by 11. Moving out is allowed in full
        // even though 1 of overlap remains afterwards; a box caught inside can thus work its way
        // out, but not go deeper.
        QTest::newRow("starting inside, leaving") << QRectF(95, 50, 16, 8) << QPointF(-10, 0) << QPointF(-10, 0);
        QTest::newRow("starting inside, deeper") << QRectF(95, 50, 16, 8) << QPointF(6, 0) << QPointF(0, 0);
        QTest::newRow("starting inside, sideways") << QRectF(95, 50, 16, 8) << QPointF(0, 9) << QPointF(0, 9);
    }
    void slide() {
        QFETCH(QRectF, box);
        QFETCH(QPointF, motion);
        QFETCH(QPointF, made);
        const QList<QRectF> walls{QRectF(100, 0, 32, 200)};
        QCOMPARE(Collision::slide(box, motion, walls), made);
    }

    // Squares are 32 wide, so (2, 1) covers x 64 to 96 and (1, 2) covers y 64 to 96. The box ends
    // at x 56 and y 48, which leaves 8 to the right and 16 down. In the last mixed case the
    // rectangle at x 30 is nearer than any tile: 30 - 26 = 4.
    void slide_among_tiles() {
        Grid g(QSize(4, 4));
        g.set_solid(QPoint(2, 1), true);
        g.set_solid(QPoint(1, 2), true);
        // Moving right into tile (2, 1) at x 64.
        QCOMPARE(Collision::slide(QRectF(40, 40, 16, 8), QPointF(20, 0), {}, &g), QPointF(8, 0));
        // Moving down and right: stopped on x, slides down until tile (1, 2) at y 64.
        QCOMPARE(Collision::slide(QRectF(40, 40, 16, 8), QPointF(20, 30), {}, &g), QPointF(8, 16));
        // Tiles and rectangles together.
        QCOMPARE(Collision::slide(QRectF(10, 10, 16, 8), QPointF(30, 0), {QRectF(30, 0, 4, 40)}, &g),
                 QPointF(4, 0));
        // The area reaches far past the 4 × 4 grid, yet only the two squares set solid are
        // returned, although is_solid() calls everything outside solid.
        QCOMPARE(Collision::solid_squares(g, QRectF(-100, -100, 1000, 1000)).size(), 2);
        QCOMPARE(Collision::solid_squares(g, QRectF(0, 0, 10, 10)).size(), 0);
        // A motion that is not a number does not move.
        QCOMPARE(Collision::slide(QRectF(10, 10, 16, 8), QPointF(qQNaN(), 1), {}, &g), QPointF());
    }

    void overlap_needs_area() {
        QVERIFY(Collision::overlaps(QRectF(0, 0, 10, 10), QRectF(5, 5, 10, 10)));
        // A shared edge has no area. This is the same rule as in the touching rows of slide_data.
        QVERIFY(!Collision::overlaps(QRectF(0, 0, 10, 10), QRectF(10, 0, 10, 10)));
        QVERIFY(!Collision::overlaps(QRectF(0, 0, 10, 10), QRectF(0, 10, 10, 10)));
    }
};

QTEST_GUILESS_MAIN(TestGrid)
#include "tst_grid.moc"
