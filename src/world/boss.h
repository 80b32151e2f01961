#pragma once

#include "world/animated_sprite.h"
#include "world/camera.h"
#include "world/draw_list.h"
#include "world/sprite_frames.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class Grid;

// The user's own figure in the office. He walks in the direction the view hands him every frame,
// sliding along solid tiles and the bodies of standing figures, walks to a chair and hops into it,
// hops out again, and carries the camera that follows him. Where to sit and where to stand is decided
// by the world; the figure only moves.
//
// Every frame is one `step`: the running sequence (the walk to a chair and the hops), then the walk,
// the animation and the camera. Main thread only.
class Boss : public QObject, public Drawable {
    Q_OBJECT

public:
    static constexpr double SPEED = 128.0;
    static constexpr double HOP_TIME = 0.32;
    static constexpr double HOP_HEIGHT = 12.0;
    // How close a chair must be to be offered (measured by the world).
    static constexpr double SIT_NEAR = 46.0;
    static constexpr double STAND_OFFSET = -14.0;
    // An input shorter than this still moves him, slowly, but neither turns him nor plays the walk.
    static constexpr double WALK_THRESHOLD = 0.15;
    // The moving body: a 16 × 8 box centred 3 pixels above his feet.
    static constexpr double BODY_WIDTH = 16.0;
    static constexpr double BODY_HEIGHT = 8.0;
    static constexpr double BODY_Y = -3.0;
    // Points of the walk to a chair closer than this to the previous one are skipped.
    static constexpr double MIN_LEG = 0.5;

    // The sprite's vertical offset while seated: −7 facing down, −9 up, −12 left or right.
    [[nodiscard]] static double sit_offset(const QString& pose);
    // The seated animation: sit_rest facing down, sitb_rest up, sits_rest left or right.
    [[nodiscard]] static QString sit_animation(const QString& pose);
    // The dominant axis of v ("right"/"left" when |x| > |y|, else "down"/"up"); `fallback` for zero.
    [[nodiscard]] static QString facing_of(QPointF v, const QString& fallback);
    // One of "down", "up", "left", "right".
    [[nodiscard]] static bool is_facing(const QString& name);
    // The boss's walking factor (States::boss_walk), 1.0 when it is not a positive number.
    [[nodiscard]] static double walk_factor();

    // Drawn from the boss look's frames.
    explicit Boss(QObject* parent = nullptr);
    Boss(const SpriteFrames& frames, QObject* parent = nullptr);

    // The wanted walking direction, set by the view every frame (zero for none).
    QPointF input_dir;
    QString facing = QStringLiteral("down");
    bool seated = false;
    // During the walk to a chair, the hop into it and the hop out of it.
    bool busy = false;
    QString pose = QStringLiteral("down");
    // Pixels a second actually moved by the last walking step.
    QPointF velocity;
    // His feet point while standing, his sitting point while seated.
    QPointF position;
    // Follows him (smoothing speed 10); the view sets its zoom, offset, viewport and limits.
    Camera camera;

    // What the moving body runs into: the solid cells of `tiles` (as 32 × 32 squares) and `bodies()`.
    const Grid* tiles = nullptr;
    std::function<QList<QRectF>()> bodies;

    // Walks through `points` in straight lines (ignoring obstacles) and hops to `sitting_point`,
    // ending seated with `sit_pose`. Ignored while seated or busy.
    void sit_on(const QList<QPointF>& points, QPointF sitting_point, const QString& sit_pose);
    // Hops off the chair to `point` (facing it), or without one back to the approach spot, keeping his
    // pose's facing. Ignored unless seated and not busy.
    void stand_up(std::optional<QPointF> point = std::nullopt);
    // Stands him at `point` at once (any sequence stopped), facing `new_facing` ("down" when it is not
    // one of the four names); the camera jumps to him.
    void place_at(QPointF point, const QString& new_facing);
    // Where he stands or will stand: the approach spot while seated or busy, else his position.
    [[nodiscard]] QPointF stand_spot() const;
    // Where he stood before the hop into a chair, and where a stand-up hop takes him.
    [[nodiscard]] QPointF approach_spot() const { return _approach; }

    // One frame of `dt` seconds.
    void step(double dt);

    // Whether the moving body collides (off from `sit_on` until he has stood up or is placed).
    [[nodiscard]] bool collides() const { return _collides; }
    // The moving body in world pixels; empty while it does not collide.
    [[nodiscard]] QRectF body_rect() const;
    [[nodiscard]] QString animation() const { return _anim; }
    [[nodiscard]] bool mirrored() const { return _sprite.flip_h; }
    [[nodiscard]] double sprite_offset_y() const { return _offset_y; }
    [[nodiscard]] const AnimatedSprite& sprite() const { return _sprite; }
    // The walk to a chair or a hop is running.
    [[nodiscard]] bool in_sequence() const { return !_legs.isEmpty(); }

    void draw(QPainter& painter, const Camera& camera) const override;
    [[nodiscard]] double sort_y() const override { return position.y(); }
    [[nodiscard]] QRectF bounds() const override;

signals:
    // The hop into a chair ended; he is seated.
    void sat_down();
    // The hop off a chair ended; he stands.
    void stood_up();

private:
    // One straight stretch of a sequence: the facing and animation it starts with, where it ends, how
    // long it takes and, for a hop, the sprite offsets at both ends (with the arc between them).
    struct Leg {
        QPointF to;
        double seconds = 0.0;
        QString facing;
        QString anim;
        bool hop = false;
        double off_from = 0.0;
        double off_to = 0.0;
    };

    void _run(const QList<Leg>& legs, std::function<void()> done);
    void _stop_sequence();
    void _begin_leg();
    void _advance_sequence(double dt);
    void _walk(double dt);
    void _play(const QString& name);
    void _sync_sprite();

    AnimatedSprite _sprite;
    QString _anim;
    double _offset_y = STAND_OFFSET;
    bool _collides = true;
    QPointF _approach;

    QList<Leg> _legs;
    int _leg = 0;
    double _leg_time = 0.0;
    QPointF _leg_from;
    std::function<void()> _done;
};
