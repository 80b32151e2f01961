#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

class Grid;

// A moving box among fixed rectangles: it moves along x, then along y, stopping at the first obstacle
// on each axis, so that it slides along walls. An obstacle the box already overlaps does not hold it:
// it may move out of it or sideways within it, but never deeper into it.
class Collision {
public:
    // The motion actually made by `box` when it tries to move by `motion` among `obstacles` and, when
    // `tiles` is given, the full 32 × 32 squares of its solid cells.
    [[nodiscard]] static QPointF slide(const QRectF& box, QPointF motion, const QList<QRectF>& obstacles,
                                       const Grid* tiles = nullptr);
    // The squares of the solid cells of `tiles` that touch `area` (in world pixels); cells outside the
    // grid have none.
    [[nodiscard]] static QList<QRectF> solid_squares(const Grid& tiles, const QRectF& area);
    // Whether two boxes overlap with a positive area (touching edges do not).
    [[nodiscard]] static bool overlaps(const QRectF& a, const QRectF& b);
};
