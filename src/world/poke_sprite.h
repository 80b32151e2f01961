#pragma once

#include "world/animated_sprite.h"
#include "world/draw_list.h"
#include "world/sprite_frames.h"

#include <QPointF>
#include <QRectF>
#include <QString>

// The boss's poke or push: a short strip of four 24 × 16 frames (pictures pointing right) played once
// beside him toward his facing, mirrored for the left and turned for up and down. Hidden when idle;
// drawn above the figures, below the walk marker.
class PokeSprite : public Drawable {
public:
    static constexpr int LAYER = 1;
    static constexpr int FRAME_W = 24;
    static constexpr int FRAME_H = 16;
    static constexpr double FPS = 18.0;
    static constexpr const char* POKE_SHEET = ":/assets/ui/poke.png";
    static constexpr const char* PUSH_SHEET = ":/assets/ui/push.png";

    PokeSprite();

    // Plays "poke" or "push" from its first frame beside a figure standing at `origin` with `facing`.
    void play(const QString& kind, QPointF origin, const QString& facing);
    // Keeps it beside the figure; one frame of the animation; hides it when the animation is over.
    void step(double dt, QPointF origin);

    [[nodiscard]] bool showing() const { return _showing; }
    [[nodiscard]] QString kind() const { return _sprite.animation(); }
    [[nodiscard]] QString facing() const { return _facing; }
    [[nodiscard]] int frame() const { return _sprite.frame; }
    // The picture's centre relative to the figure for a facing: right (14, −13), left (−14, −13),
    // up (5, −30), down (−6, 5).
    [[nodiscard]] static QPointF offset_for(const QString& facing);
    // Degrees the picture is turned by: −90 up, 90 down, else 0.
    [[nodiscard]] static int turn_for(const QString& facing);
    [[nodiscard]] QPointF centre() const { return _origin + offset_for(_facing); }

    void draw(QPainter& painter, const Camera& camera) const override;
    [[nodiscard]] double sort_y() const override { return _origin.y(); }
    [[nodiscard]] QRectF bounds() const override;
    [[nodiscard]] bool is_visible() const override { return _showing; }
    [[nodiscard]] int layer() const override { return LAYER; }

private:
    SpriteFrames _poke;
    SpriteFrames _push;
    AnimatedSprite _sprite;
    QPointF _origin;
    QString _facing = QStringLiteral("right");
    bool _showing = false;
};
