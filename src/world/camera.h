#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

// The world's camera: which world pixels the viewport shows and how big. The zoom is a whole number
// (one world pixel is zoom × zoom viewport pixels); the screen offset is snapped to whole viewport
// pixels, so every whole world point lands on a whole viewport pixel and the picture stays crisp.
//
// The camera looks at its target plus `offset`, kept inside `limits` (world pixels): where the limits
// are narrower than the view along an axis, the view is centred on them. `follow` eases toward that
// point (and so toward changed limits too), `jump` goes there at once.
class Camera {
public:
    static constexpr double SMOOTHING_SPEED = 10.0;

    [[nodiscard]] int zoom() const { return _zoom; }
    void set_zoom(int zoom); // at least 1
    // Viewport size in viewport (physical) pixels.
    [[nodiscard]] QSize viewport() const { return _viewport; }
    void set_viewport(QSize size);

    [[nodiscard]] QPointF offset() const { return _offset; }
    void set_offset(QPointF offset) { _offset = offset; }
    // A null rectangle means no limits.
    [[nodiscard]] QRectF limits() const { return _limits; }
    void set_limits(const QRectF& limits) { _limits = limits; }

    double smoothing_speed = SMOOTHING_SPEED;

    // Moves toward the limited point for `target`, by 1 − e^(−speed × dt) of the way.
    void follow(QPointF target, double dt);
    void jump(QPointF target);
    // Where the view would settle for `target`: target + offset, kept inside the limits.
    [[nodiscard]] QPointF settled(QPointF target) const;

    // World point at the middle of the viewport.
    [[nodiscard]] QPointF centre() const { return _centre; }
    // The world rectangle the viewport shows.
    [[nodiscard]] QRectF view_rect() const;
    // Whole viewport pixels added after scaling: screen = world × zoom + translation.
    [[nodiscard]] QPoint translation() const;
    [[nodiscard]] QTransform transform() const;
    [[nodiscard]] QPointF world_to_screen(QPointF world) const;
    [[nodiscard]] QPointF screen_to_world(QPointF screen) const;
    // A world point on its viewport pixel (rounded).
    [[nodiscard]] QPoint snap(QPointF world) const;

private:
    int _zoom = 1;
    QSize _viewport;
    QPointF _offset;
    QRectF _limits;
    QPointF _centre;
};
