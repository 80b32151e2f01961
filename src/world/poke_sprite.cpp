#include "world/poke_sprite.h"

#include "world/camera.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QList<int> SEQUENCE = {0, 1, 2, 2, 2, 3};

SpriteFrames strip(const char* path, const QString& name) {
    SpriteFrames frames(
        SpriteSheet::load(QString::fromLatin1(path), QSize(PokeSprite::FRAME_W, PokeSprite::FRAME_H)));
    frames.add(name, SEQUENCE, PokeSprite::FPS, false);
    return frames;
}
} // namespace

PokeSprite::PokeSprite() : _poke(strip(POKE_SHEET, u"poke"_s)), _push(strip(PUSH_SHEET, u"push"_s)) {}

QPointF PokeSprite::offset_for(const QString& facing) {
    if (facing == QLatin1String("left"))
        return {-14, -13};
    if (facing == QLatin1String("up"))
        return {5, -30};
    if (facing == QLatin1String("down"))
        return {-6, 5};
    return {14, -13};
}

int PokeSprite::turn_for(const QString& facing) {
    if (facing == QLatin1String("up"))
        return -90;
    if (facing == QLatin1String("down"))
        return 90;
    return 0;
}

void PokeSprite::play(const QString& kind, QPointF origin, const QString& facing) {
    const bool push = kind == QLatin1String("push");
    _sprite.set_frames(push ? _push : _poke);
    _sprite.play(push ? u"push"_s : u"poke"_s);
    _sprite.restart(); // a new poke starts over even while the last one plays
    _sprite.flip_h = facing == QLatin1String("left");
    _origin = origin;
    _facing = facing;
    _showing = true;
}

void PokeSprite::step(double dt, QPointF origin) {
    if (!_showing)
        return;
    _origin = origin;
    _sprite.advance(dt);
    if (_sprite.is_finished() || !_sprite.is_playing())
        _showing = false;
}

QRectF PokeSprite::bounds() const {
    // Wide enough for the picture turned either way.
    return QRectF(centre() - QPointF(FRAME_W / 2.0, FRAME_W / 2.0), QSizeF(FRAME_W, FRAME_W));
}

void PokeSprite::draw(QPainter& painter, const Camera& camera) const {
    if (!_showing)
        return;
    const int z = camera.zoom();
    // Scaled once for the zoom; only a turn up or down needs a transform, and it keeps whole pixels.
    const QImage image = _sprite.sheet.image(_sprite.frame, _sprite.flip_h, _sprite.tint, z);
    if (image.isNull())
        return;
    // The picture's centre on a whole viewport pixel; its half sizes are whole at any zoom.
    const QPoint at = camera.snap(centre());
    const QPoint corner(-FRAME_W / 2 * z, -FRAME_H / 2 * z);
    const int turn = turn_for(_facing);
    if (turn == 0) {
        painter.drawImage(at + corner, image);
        return;
    }
    painter.save();
    painter.translate(at);
    painter.rotate(turn);
    painter.drawImage(corner, image);
    painter.restore();
}
