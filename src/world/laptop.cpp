/*
 * Turns an employee state into a laptop picture made of two sprites, a body and a tinted light.
 * set_state() picks the frames, offsets and colour, and subscribes to the frame clock when the
 * light comes on. Each frame step() advances the light's time and recomputes its opacity, or drops
 * the subscription if the light has gone out. Destroying the laptop also ends the subscription,
 * because it is the context it subscribed with.
 */
#include "world/laptop.h"

#include "world/frame_clock.h"

#include <QLatin1String>
#include <cmath>

namespace {
// Both sprites centre on the desk cell, 4 pixels above the laptop's position.
const QPointF SPRITE_OFFSET(0, -4);
} // namespace

SpriteSheet Laptop::load_sheet() {
    return SpriteSheet::load(QString::fromLatin1(SHEET_PATH), QSize(FRAME, FRAME));
}

// Cell (2, 3) gives (80, 116), where the cell's middle is (80, 112).
QPointF Laptop::desk_position(QPoint desk_cell) {
    return {32.0 * desk_cell.x() + 16.0, 32.0 * desk_cell.y() + 20.0};
}

// This list also decides whether the laptop is open: a state given a colour here opens it.
std::optional<QVector3D> Laptop::light_color(const QString& state) {
    if (state == QLatin1String("idle"))
        return QVector3D(0.4f, 0.95f, 0.55f);
    if (state == QLatin1String("working"))
        return QVector3D(0.45f, 0.7f, 1.0f);
    if (state == QLatin1String("needs_approval"))
        return QVector3D(1.0f, 0.35f, 0.35f);
    if (state == QLatin1String("needs_trust"))
        return QVector3D(1.0f, 0.7f, 0.25f);
    if (state == QLatin1String("starting"))
        return QVector3D(0.7f, 0.72f, 0.8f);
    return std::nullopt;
}

// Working swings between 0.1 and 1.0 about once a second (2π / 6 ≈ 1.05 s). Approval switches
// every quarter second: at 0.1 s floor(0.4) = 0 is even and gives 1.0, at 0.3 s floor(1.2) = 1
// gives 0.25.
double Laptop::light_opacity(const QString& state, double clock) {
    if (state == QLatin1String("working"))
        return 0.55 + 0.45 * std::sin(6.0 * clock);
    if (state == QLatin1String("needs_approval"))
        return int(std::floor(4.0 * clock)) % 2 == 0 ? 1.0 : 0.25;
    return 1.0;
}

Laptop::Laptop(const SpriteSheet& sheet, QPointF position, const QString& facing, QObject* parent,
               FrameClock* clock)
    : QObject(parent), _clock_source(clock ? clock : &FrameClock::shared()), _position(position),
      _facing(facing) {
    for (Sprite* s : {&_body, &_light}) {
        s->sheet = sheet;
        s->offset = SPRITE_OFFSET;
        s->flip_h = facing == QLatin1String("left");
    }
    // The empty state has no colour, so this sets up the closed look without subscribing.
    set_state(QString());
}

QString Laptop::view() const {
    if (_facing == QLatin1String("up"))
        return QStringLiteral("front");
    if (_facing == QLatin1String("left") || _facing == QLatin1String("right"))
        return QStringLiteral("side");
    return QStringLiteral("back");
}

void Laptop::set_state(const QString& state) {
    const auto colour = light_color(state);
    const bool open = colour.has_value();
    // A state without a colour is stored as empty, which is what is_open() tests.
    _state = open ? state : QString();
    const QString v = view();
    const bool side = v == QLatin1String("side");
    const bool front = v == QLatin1String("front");

    _body.frame = !open ? CLOSED : front ? OPEN_FRONT : side ? OPEN_SIDE : OPEN_BACK;
    QPointF shift;
    // Facing right, the closed body ends at offset (-7, 5): the shift (-7, 9) plus the usual (0,
    // -4).
    if (side && !open)
        shift = _facing == QLatin1String("right") ? QPointF(-7, 9) : QPointF(7, 9);
    _body.offset = SPRITE_OFFSET + shift;

    _light.visible = open;
    _light.frame = front ? LIGHT_FRONT : side ? LIGHT_SIDE : LIGHT_BACK;
    _light.tint = colour.value_or(SpriteSheet::NO_TINT);
    // Sets the opacity at once rather than at the next frame. _clock is not reset, so a new state
    // continues from the time already counted.
    _update_light();
    // The clock runs only while the light shows; the frame step lets go of the frame clock once the
    // light is gone, so closing and reopening within one update keeps the pulse going smoothly.
    if (open && !_sub)
        _sub = _clock_source->subscribe(this, [this](double d) { step(d); });
}

void Laptop::step(double d) {
    if (!_light.visible) {
        if (_sub) {
            // Runs inside the frame clock's own call, which tick() allows for by calling a copy of
            // the function. The id returns to 0, which no subscription has, so set_state() can
            // subscribe again.
            _clock_source->unsubscribe(_sub);
            _sub = 0;
        }
        return;
    }
    _clock += d;
    _update_light();
}

void Laptop::_update_light() {
    _light.opacity = _light.visible ? light_opacity(_state, _clock) : 0.0;
}

QRectF Laptop::bounds() const {
    return _body.bounds(_position).united(_light.bounds(_position));
}

void Laptop::draw(QPainter& painter, const Camera& camera) const {
    // The body goes first so that the light lies on top of it.
    _body.draw(painter, camera, _position);
    _light.draw(painter, camera, _position);
}
