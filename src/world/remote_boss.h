#pragma once

#include "world/animated_sprite.h"
#include "world/draw_list.h"
#include "world/sprite_frames.h"

#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

// Another boss on the same floor (the owner, an executive, a guest), drawn with the boss look where his
// own app says he is. Records of his presence set a target; every frame the figure glides toward it,
// and sits when the record says he sits and the figure has arrived. It has no body: the own boss walks
// through it. The world keeps these figures by presence id. Main thread only.
class RemoteBoss : public QObject, public Drawable {
    Q_OBJECT

public:
    // A record farther than this from where the figure stands makes it jump there (a floor change).
    static constexpr double SNAP_DISTANCE = 160.0;
    // The least gliding speed in pixels a second; far behind it moves CATCH_UP × the distance a second.
    static constexpr double SPEED = 200.0;
    static constexpr double CATCH_UP = 8.0;
    // Closer than this the figure stands on its target.
    static constexpr double ARRIVE_NEAR = 0.5;
    // A seated record shows sitting only this close to the target; farther than WALK_FAR it walks.
    static constexpr double SIT_NEAR = 2.0;
    static constexpr double WALK_FAR = 3.0;
    static constexpr double STAND_OFFSET = -14.0;
    static constexpr double HEAD_RISE = 30.0;

    explicit RemoteBoss(QObject* parent = nullptr);

    // What the last records said.
    QString id;
    QString label; // cut to one line's worth
    QPointF target;
    QString facing = QStringLiteral("down");
    bool moving = false;
    bool seated = false;
    QString pose = QStringLiteral("down");
    // True until the first record placed the figure.
    bool fresh = true;
    // Where the figure stands (its sitting point once seated there).
    QPointF position;
    // Among the figures the world draws; the others are kept but not shown.
    bool drawn = true;

    // Applies a presence record: `id`, `label`, `x`, `y`, `dir` and `pose` keep their values when the
    // record lacks them (or holds something of the wrong kind); `moving` and `seated` hold only when the
    // record says true. The first record, or one farther than SNAP_DISTANCE, places the figure at once.
    void apply(const QJsonObject& record);
    // One frame of `d` seconds: the glide toward the target, then the pose and animation.
    void step(double d);

    // The position raised by HEAD_RISE.
    [[nodiscard]] QPointF head() const { return position - QPointF(0, HEAD_RISE); }
    // Drawn sitting: the record says seated and the figure is within SIT_NEAR of its target.
    [[nodiscard]] bool is_sitting() const { return _sitting; }
    [[nodiscard]] QString animation() const { return _sprite.animation(); }
    [[nodiscard]] bool mirrored() const { return _sprite.flip_h; }
    [[nodiscard]] double sprite_offset_y() const { return _sprite.offset.y(); }

    void draw(QPainter& painter, const Camera& camera) const override;
    [[nodiscard]] double sort_y() const override { return position.y(); }
    [[nodiscard]] QRectF bounds() const override { return _sprite.bounds(position); }
    [[nodiscard]] bool is_visible() const override { return drawn; }

private:
    // The pose and animation for a figure `dist` pixels from its target.
    void _show(double dist);

    AnimatedSprite _sprite;
    bool _sitting = false;
};
