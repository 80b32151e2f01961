#pragma once

#include "world/draw_list.h"

#include <QPointF>
#include <QRectF>

// The bobbing arrow over the goal of a tap-walk: a yellow downward arrow with a dark outline over a
// small shadow on the floor. Its clock runs from the moment it is shown; it bobs up to 5 pixels, once
// every π/6 seconds. Drawn above the figures and the poke sprite.
class WalkMarker : public Drawable {
public:
    static constexpr int LAYER = 2;
    static constexpr double BOB_SPEED = 6.0;
    static constexpr double BOB_HEIGHT = 5.0;

    // Shows the marker at a feet point, its clock back at 0.
    void show_at(QPointF goal);
    void hide() { _shown = false; }
    void step(double dt);

    [[nodiscard]] bool shown() const { return _shown; }
    [[nodiscard]] QPointF goal() const { return _goal; }
    [[nodiscard]] double clock() const { return _t; }
    // How far the arrow stands above its rest: 0 down to −5.
    [[nodiscard]] double bob() const;

    void draw(QPainter& painter, const Camera& camera) const override;
    [[nodiscard]] double sort_y() const override { return _goal.y(); }
    [[nodiscard]] QRectF bounds() const override;
    [[nodiscard]] bool is_visible() const override { return _shown; }
    [[nodiscard]] int layer() const override { return LAYER; }

private:
    QPointF _goal;
    double _t = 0.0;
    bool _shown = false;
};
