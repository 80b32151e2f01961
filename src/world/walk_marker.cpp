/*
 * Draws a bobbing arrow over a goal point in world coordinates. show_at() resets the clock, step()
 * advances it while the marker is shown, and draw() derives the arrow's height and the shadow's
 * size from that clock.
 */
#include "world/walk_marker.h"

#include "world/camera.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

void WalkMarker::show_at(QPointF goal) {
    _goal = goal;
    _t = 0.0;
    _shown = true;
}

void WalkMarker::step(double dt) {
    // A NaN added once would stay in the clock until the next show_at().
    if (_shown && std::isfinite(dt) && dt > 0.0)
        _t += dt;
}

double WalkMarker::bob() const {
    // Negative is up: at π/12 seconds the sine is 1 and the arrow stands at −5.
    return -std::abs(std::sin(BOB_SPEED * _t)) * BOB_HEIGHT;
}

QRectF WalkMarker::bounds() const {
    // Shadow to the arrow's outline at its highest: x −7.5..7.5, y −27..4.
    return QRectF(_goal + QPointF(-8, -28), QSizeF(16, 33));
}

void WalkMarker::draw(QPainter& painter, const Camera& camera) const {
    if (!_shown)
        return;
    const double bob_now = bob();
    const QPointF base(0.0, -6.0 + bob_now);
    const QRectF stem(base + QPointF(-2.5, -15.0), QSizeF(5.0, 8.0));
    const QPolygonF head{base + QPointF(-6, -8), base + QPointF(6, -8), base};
    const QPolygonF head_outline{base + QPointF(-7.5, -9), base + QPointF(7.5, -9), base + QPointF(0, 2)};
    // The shadow shrinks as the arrow rises, from radius 4 at rest to 2.5 at −5.
    const double shadow = 4.0 + 0.3 * bob_now;

    painter.save();
    painter.setTransform(camera.transform(), true);
    // Applied on top of the camera's transform, so the shapes are given in world units around the
    // goal.
    painter.translate(_goal);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.25f));
    painter.drawEllipse(QPointF(0, 0), shadow, shadow);
    painter.setBrush(QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.7f));
    // One path, so that where the two outlines overlap they are not darker.
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.addRect(stem.adjusted(-1, -1, 1, 1));
    outline.addPolygon(head_outline);
    outline.closeSubpath();
    painter.drawPath(outline);
    painter.setBrush(QColor::fromRgbF(1.0f, 0.82f, 0.25f));
    painter.drawRect(stem);
    painter.drawPolygon(head);
    painter.restore();
}
