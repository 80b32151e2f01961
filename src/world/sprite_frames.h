#pragma once

#include "world/sprite_sheet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One named animation: frame numbers of a sheet shown in turn at `fps` frames a second.
struct Animation {
    QString name;
    QList<int> frames;
    double fps = 1.0;
    bool loop = true;
};

// A set of named animations over one sprite sheet (a look's walk, idle and sitting cycles, the poke
// strip). Copies share the sheet and its image cache.
class SpriteFrames {
public:
    SpriteFrames() = default;
    explicit SpriteFrames(const SpriteSheet& sheet) : _sheet(sheet) {}

    // Adds or replaces an animation. Frames outside the sheet are kept out of it.
    void add(const QString& name, const QList<int>& frames, double fps, bool loop = true);

    [[nodiscard]] const SpriteSheet& sheet() const { return _sheet; }
    [[nodiscard]] bool has(const QString& name) const { return _anims.contains(name); }
    // The animation of that name; nullptr when there is none.
    [[nodiscard]] const Animation* animation(const QString& name) const;
    [[nodiscard]] QStringList names() const { return _order; }

private:
    SpriteSheet _sheet;
    QHash<QString, Animation> _anims;
    QStringList _order;
};
