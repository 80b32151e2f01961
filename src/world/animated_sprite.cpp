/*
 * Draws one frame of a sheet and steps that frame through a named animation. advance() collects
 * time in _time and moves _index by whole frame steps; _sync_frame() then turns _index into the
 * sheet's own frame number in `frame`, which image() and draw() read.
 */
#include "world/animated_sprite.h"

#include "world/camera.h"

#include <QPainter>
#include <algorithm>

QImage Sprite::image() const {
    return sheet.image(frame, flip_h, tint);
}

QRectF Sprite::bounds(QPointF origin) const {
    const QSizeF s = sheet.frame_size();
    return {origin + offset - QPointF(s.width() / 2.0, s.height() / 2.0), s};
}

void Sprite::draw(QPainter& painter, const Camera& camera, QPointF origin) const {
    if (!visible || opacity <= 0.0)
        return;
    // The frame comes scaled to the zoom: a plain blit.
    const QImage img = sheet.image(frame, flip_h, tint, camera.zoom());
    if (img.isNull())
        return;
    const QPoint at = camera.snap(bounds(origin).topLeft());
    const double was = painter.opacity();
    // Multiplies the painter's own opacity, so 0.5 inside a painter already at 0.5 draws at 0.25;
    // values above 1 count as 1.
    const double now = was * std::min(1.0, opacity);
    if (now != was)
        painter.setOpacity(now);
    painter.drawImage(at, img);
    if (now != was)
        painter.setOpacity(was);
}

void AnimatedSprite::set_frames(const SpriteFrames& frames) {
    _frames = frames;
    sheet = frames.sheet();
    const Animation* a = _frames.animation(_name);
    if (!a) {
        _name.clear();
        _index = 0;
        _time = 0.0;
        _playing = false;
        _finished = false;
        return;
    }
    // A shorter animation under the same name would leave _index past its end. _time and _playing
    // stay as they are.
    if (_index >= a->frames.size())
        _index = 0;
    _sync_frame();
}

bool AnimatedSprite::play(const QString& name) {
    const Animation* a = _frames.animation(name);
    if (!a)
        return false;
    // _playing matters here: the same name starts over once it has been stopped or has finished.
    if (name == _name && _playing)
        return true;
    _name = name;
    restart();
    return true;
}

void AnimatedSprite::restart() {
    _index = 0;
    _time = 0.0;
    _finished = false;
    _playing = _frames.has(_name);
    _sync_frame();
}

void AnimatedSprite::advance(double dt) {
    const Animation* a = _frames.animation(_name);
    if (!_playing || !a || a->frames.isEmpty() || dt <= 0.0)
        return;
    const double step = 1.0 / a->fps;
    _time += dt;
    // One long step may cross several frames: at 10 frames a second, 0.25 s moves on two and keeps
    // 0.05 s for the next call.
    while (_time >= step) {
        _time -= step;
        if (_index + 1 < a->frames.size()) {
            ++_index;
        } else if (a->loop) {
            _index = 0;
        } else {
            // _index is left alone, so the last frame stays on show.
            _time = 0.0;
            _playing = false;
            _finished = true;
            break;
        }
    }
    _sync_frame();
}

void AnimatedSprite::_sync_frame() {
    const Animation* a = _frames.animation(_name);
    if (a && _index < a->frames.size())
        frame = a->frames.at(_index);
}
