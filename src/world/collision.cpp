/*
 * Works out how much of a wanted motion an axis-aligned box can make among rectangles and solid
 * grid cells. slide first collects the solid squares in the area swept by the motion, then limits
 * x, shifts the box and limits y from there. Nothing is stored or moved here: the caller applies
 * the returned motion.
 */
#include "world/collision.h"

#include "world/grid.h"
#include "world/layout.h"

#include <algorithm>
#include <cmath>

namespace {
// Absorbs rounding, so that a box resting flush against a wall counts as touching it, not as
// overlapping.
constexpr double EPS = 1e-9;

// Positive is the shared length, 0 is touching, negative is the gap: 0..10 against 7..20 gives 3,
// against 14..20 gives -4.
double overlap_1d(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

// How far the box may move along one axis (x when `horizontal`) before it runs into an obstacle.
double move_axis(const QRectF& box, double d, const QList<QRectF>& obstacles, bool horizontal) {
    if (d == 0.0)
        return 0.0;
    for (const QRectF& r : obstacles) {
        const double lo = horizontal ? box.left() : box.top();
        const double hi = horizontal ? box.right() : box.bottom();
        const double r_lo = horizontal ? r.left() : r.top();
        const double r_hi = horizontal ? r.right() : r.bottom();
        const double across = horizontal ? overlap_1d(box.top(), box.bottom(), r.top(), r.bottom())
                                         : overlap_1d(box.left(), box.right(), r.left(), r.right());
        if (across <= EPS)
            continue; // beside it on the other axis: no contact along this one
        const double along = overlap_1d(lo, hi, r_lo, r_hi);
        // With the box at 0..10 and an obstacle at 8..40 the overlap is 2: moving +3 would make it
        // 5 and is stopped, moving -1 leaves 1 and is allowed.
        if (along > EPS) {
            // Started inside: any motion that does not deepen the overlap is free.
            if (overlap_1d(lo + d, hi + d, r_lo, r_hi) > along + EPS)
                d = 0.0;
            continue;
        }
        // A box ending at 10 that wants 20 with a wall at 22 gets 12. The inner max keeps a gap
        // that is negative by rounding from pushing the box backwards.
        if (d > 0.0 && r_lo >= hi - EPS)
            d = std::min(d, std::max(0.0, r_lo - hi));
        else if (d < 0.0 && r_hi <= lo + EPS)
            d = std::max(d, std::min(0.0, r_hi - lo));
    }
    return d;
}
} // namespace

bool Collision::overlaps(const QRectF& a, const QRectF& b) {
    return overlap_1d(a.left(), a.right(), b.left(), b.right()) > EPS &&
           overlap_1d(a.top(), a.bottom(), b.top(), b.bottom()) > EPS;
}

QList<QRectF> Collision::solid_squares(const Grid& tiles, const QRectF& area) {
    QList<QRectF> out;
    const int t = Layout::TILE;
    // The cell range is clipped to the grid, so an area wholly outside it gives an empty loop.
    const int x0 = std::max(0, int(std::floor(area.left() / t)));
    const int y0 = std::max(0, int(std::floor(area.top() / t)));
    const int x1 = std::min(tiles.size().width() - 1, int(std::floor(area.right() / t)));
    const int y1 = std::min(tiles.size().height() - 1, int(std::floor(area.bottom() / t)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (tiles.is_solid(QPoint(x, y)))
                out.append(QRectF(x * t, y * t, t, t));
        }
    }
    return out;
}

QPointF Collision::slide(const QRectF& box, QPointF motion, const QList<QRectF>& obstacles, const Grid* tiles) {
    // NaN or infinity cannot be turned into cell indexes, so such a motion becomes no motion.
    if (!std::isfinite(motion.x()) || !std::isfinite(motion.y()))
        return {};
    QList<QRectF> all = obstacles;
    // Covers start, end and everything between, so a long step cannot jump over a thin wall.
    if (tiles)
        all += solid_squares(*tiles, box.united(box.translated(motion)));
    const double dx = move_axis(box, motion.x(), all, true);
    // The y test starts from where x ended; tested from the old place, the box could enter a
    // corner diagonally.
    const QRectF moved = box.translated(dx, 0.0);
    const double dy = move_axis(moved, motion.y(), all, false);
    return {dx, dy};
}
