#pragma once

#include "world/sprite_frames.h"
#include "world/sprite_sheet.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector3D>

class Camera;
class QPainter;

// One frame of a sheet drawn centred on its owner's position plus `offset`, optionally mirrored
// left-right, tinted and faded.
class Sprite {
public:
    SpriteSheet sheet;
    int frame = 0;
    QPointF offset;
    bool flip_h = false;
    QVector3D tint = SpriteSheet::NO_TINT;
    double opacity = 1.0;
    bool visible = true;

    // The image drawn now (mirrored and tinted); null when there is none.
    [[nodiscard]] QImage image() const;
    // The world rectangle covered when drawn at `origin`.
    [[nodiscard]] QRectF bounds(QPointF origin) const;
    void draw(QPainter& painter, const Camera& camera, QPointF origin) const;
};

// A sprite whose frame follows a named animation of a frame set, stepped by the frame time.
class AnimatedSprite : public Sprite {
public:
    AnimatedSprite() = default;
    explicit AnimatedSprite(const SpriteFrames& frames) { set_frames(frames); }

    // New frames (a changed look) with the same animation going on where it was.
    void set_frames(const SpriteFrames& frames);
    [[nodiscard]] const SpriteFrames& frames() const { return _frames; }

    // Plays the named animation from its first frame, unless it is already the one playing. False (and
    // the current animation kept) when the frame set has no such animation.
    bool play(const QString& name);
    // Plays the current animation again from its first frame.
    void restart();
    void stop() { _playing = false; }
    void advance(double dt);

    [[nodiscard]] QString animation() const { return _name; }
    // Place within the animation (0 = its first frame).
    [[nodiscard]] int position() const { return _index; }
    [[nodiscard]] bool is_playing() const { return _playing; }
    // A non-looping animation that has shown its last frame for its full time.
    [[nodiscard]] bool is_finished() const { return _finished; }

private:
    void _sync_frame();

    SpriteFrames _frames;
    QString _name;
    int _index = 0;
    double _time = 0.0;
    bool _playing = false;
    bool _finished = false;
};
