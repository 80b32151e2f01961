/*
 * Maps between world and screen around _centre, the world point shown in the middle of the
 * viewport. follow() and jump() move _centre towards what settled() allows, and translation()
 * turns it into one whole-pixel shift that the conversions share. A new zoom or viewport meets the
 * limits only at the next follow() or jump().
 */
#include "world/camera.h"

#include <algorithm>
#include <cmath>

namespace {
// Halves go up, the same on both sides of zero, so a point never flickers between two pixels.
int round_pixel(double v) {
    // 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
    return int(std::floor(v + 0.5));
}

double keep_inside(double want, double half, double lo, double hi) {
    // A view wider than the limits is centred on them, which also keeps the clamp's bounds in
    // order. With half 200, limits 0 to 1000 turn 50 into 200; limits 0 to 300 give 150.
    if (hi - lo <= 2.0 * half)
        return (lo + hi) / 2.0;
    return std::clamp(want, lo + half, hi - half);
}
} // namespace

void Camera::set_zoom(int zoom) {
    // The zoom is a divisor below, so it must not reach zero.
    _zoom = std::max(1, zoom);
}

void Camera::set_viewport(QSize size) {
    _viewport = size.expandedTo(QSize(0, 0));
}

QPointF Camera::settled(QPointF target) const {
    QPointF want = target + _offset;
    if (_limits.isNull())
        return want;
    const double half_w = _viewport.width() / (2.0 * _zoom);
    const double half_h = _viewport.height() / (2.0 * _zoom);
    return {keep_inside(want.x(), half_w, _limits.left(), _limits.right()),
            keep_inside(want.y(), half_h, _limits.top(), _limits.bottom())};
}

void Camera::follow(QPointF target, double dt) {
    const QPointF goal = settled(target);
    // The share of the way covered depends on elapsed time, not on the number of frames: for a
    // fixed goal, two steps of 0.1 s end where one of 0.2 s does. At speed 10, 0.1 s covers about
    // 63%.
    const double k = 1.0 - std::exp(-smoothing_speed * std::max(0.0, dt));
    _centre += (goal - _centre) * k;
}

void Camera::jump(QPointF target) {
    _centre = settled(target);
}

QPoint Camera::translation() const {
    return {round_pixel(_viewport.width() / 2.0 - _centre.x() * _zoom),
            round_pixel(_viewport.height() / 2.0 - _centre.y() * _zoom)};
}

QTransform Camera::transform() const {
    const QPoint t = translation();
    return QTransform(_zoom, 0, 0, _zoom, t.x(), t.y());
}

QPointF Camera::world_to_screen(QPointF world) const {
    return world * _zoom + QPointF(translation());
}

QPointF Camera::screen_to_world(QPointF screen) const {
    // Undoes world_to_screen() with the same rounded shift, so a point on screen maps to what is
    // drawn there.
    return (screen - QPointF(translation())) / _zoom;
}

QPoint Camera::snap(QPointF world) const {
    const QPointF s = world_to_screen(world);
    return {round_pixel(s.x()), round_pixel(s.y())};
}

QRectF Camera::view_rect() const {
    return {screen_to_world(QPointF(0, 0)), QSizeF(_viewport) / _zoom};
}
