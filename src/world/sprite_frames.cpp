/*
 * Holds named animations over one sheet, drops frame numbers the sheet lacks when an animation is
 * added, and keeps the names in first-added order even when one is replaced.
 */
#include "world/sprite_frames.h"

void SpriteFrames::add(const QString& name, const QList<int>& frames, double fps, bool loop) {
    Animation a{name, {}, fps > 0 ? fps : 1.0, loop};
    for (int f : frames) {
        if (f >= 0 && f < _sheet.count())
            a.frames.append(f);
    }
    if (!_anims.contains(name))
        _order.append(name);
    _anims.insert(name, a);
}

const Animation* SpriteFrames::animation(const QString& name) const {
    const auto it = _anims.constFind(name);
    return it == _anims.cend() ? nullptr : &*it;
}
