#pragma once

#include "world/animated_sprite.h"
#include "world/draw_list.h"
#include "world/sprite_sheet.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVector3D>
#include <optional>

class FrameClock;

// The laptop on an employee's desk: open with a coloured status light while its seat's employee is
// there and not offline, closed otherwise. The light pulses while the employee works and blinks while
// it needs approval. The light's frames are white; the state colour tints them.
class Laptop : public QObject, public Drawable {
    Q_OBJECT

public:
    static constexpr int FRAME = 32;
    static constexpr int FRAMES = 7;
    // Frames of the laptop sheet, in one row.
    enum Frame {
        OPEN_BACK = 0,
        CLOSED = 1,
        LIGHT_BACK = 2,
        OPEN_FRONT = 3,
        LIGHT_FRONT = 4,
        OPEN_SIDE = 5,
        LIGHT_SIDE = 6
    };
    static constexpr const char* SHEET_PATH = ":/assets/tiles/laptop.png";

    // The sheet from the app's resources (a null sheet when it is missing).
    static SpriteSheet load_sheet();
    // Where the laptop of a desk cell stands: 4 pixels below the cell's middle.
    static QPointF desk_position(QPoint desk_cell);
    // The light colour of an employee state; none for "offline" and every state without one.
    static std::optional<QVector3D> light_color(const QString& state);
    // Light opacity of a state after `clock` seconds of light.
    static double light_opacity(const QString& state, double clock);

    // With no clock given, the app's shared frame clock. Starts closed.
    Laptop(const SpriteSheet& sheet, QPointF position, const QString& facing, QObject* parent = nullptr,
           FrameClock* clock = nullptr);

    // Shows a state; one without a light colour closes the laptop.
    void set_state(const QString& state);
    // One frame of `d` seconds while the light shows.
    void step(double d);

    [[nodiscard]] QString state() const { return _state; }
    [[nodiscard]] bool is_open() const { return !_state.isEmpty(); }
    [[nodiscard]] QPointF position() const { return _position; }
    [[nodiscard]] QString facing() const { return _facing; }
    // "front" (facing up), "side" (left, right) or "back" (down).
    [[nodiscard]] QString view() const;
    [[nodiscard]] bool mirrored() const { return _body.flip_h; }
    [[nodiscard]] int body_frame() const { return _body.frame; }
    // The body's offset from the position (the closed side view shifts toward the chair).
    [[nodiscard]] QPointF body_offset() const { return _body.offset; }
    [[nodiscard]] bool light_visible() const { return _light.visible; }
    [[nodiscard]] int light_frame() const { return _light.frame; }
    [[nodiscard]] QVector3D light_tint() const { return _light.tint; }
    [[nodiscard]] double light_opacity() const { return _light.opacity; }
    [[nodiscard]] double clock() const { return _clock; }
    [[nodiscard]] bool is_ticking() const { return _sub != 0; }
    // The point the boss's reach is measured to (12 pixels above) and the menu's anchor (20 above).
    [[nodiscard]] QPointF reach_point() const { return _position - QPointF(0, 12); }
    [[nodiscard]] QPointF anchor_point() const { return _position - QPointF(0, 20); }

    void draw(QPainter& painter, const Camera& camera) const override;
    [[nodiscard]] double sort_y() const override { return _position.y(); }
    [[nodiscard]] QRectF bounds() const override;

private:
    void _update_light();

    FrameClock* _clock_source;
    QPointF _position;
    QString _facing;
    QString _state;
    Sprite _body;
    Sprite _light;
    double _clock = 0.0;
    int _sub = 0;
};
