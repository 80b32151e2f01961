/*
 * Moves and poses a figure from the presence records it is given. apply() stores a record and may
 * place the figure at once, step() closes the remaining distance frame by frame, and both end in
 * _show(), which picks offset, mirroring and animation from a distance to the target. draw() only
 * paints what they left.
 */
#include "world/remote_boss.h"

#include "core/peer_text.h"
#include "world/boss.h"
#include "world/character_frames.h"

#include <QJsonValue>
#include <QLineF>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The record's text under `key`, or `keep` when it has none.
QString text_or(const QJsonObject& record, QLatin1StringView key, const QString& keep) {
    const QJsonValue v = record.value(key);
    return v.isString() ? v.toString() : keep;
}

// A number that isn't finite counts as missing: once in the target it would spread into the
// position and every later distance.
double number_or(const QJsonObject& record, QLatin1StringView key, double keep) {
    const QJsonValue v = record.value(key);
    return v.isDouble() && std::isfinite(v.toDouble()) ? v.toDouble() : keep;
}
} // namespace

RemoteBoss::RemoteBoss(QObject* parent) : QObject(parent) {
    _sprite.set_frames(CharacterFrames::build(CharacterFrames::BOSS));
    _show(0.0);
}

void RemoteBoss::apply(const QJsonObject& record) {
    const QString new_id = text_or(record, "id"_L1, id);
    if (!new_id.isEmpty())
        id = new_id;
    if (const QJsonValue v = record.value("label"_L1); v.isString())
        label = PeerText::cut(v.toString());
    facing = text_or(record, "dir"_L1, facing);
    pose = text_or(record, "pose"_L1, pose);
    moving = record.value("moving"_L1).toBool(false);
    seated = record.value("seated"_L1).toBool(false);
    target = QPointF(number_or(record, "x"_L1, target.x()), number_or(record, "y"_L1, target.y()));
    const double dist = QLineF(position, target).length();
    if (fresh || dist > SNAP_DISTANCE) {
        position = target;
        fresh = false;
    }
    _show(QLineF(position, target).length());
}

void RemoteBoss::step(double d) {
    if (!std::isfinite(d) || d < 0.0)
        d = 0.0;
    const double dist = QLineF(position, target).length();
    if (dist > ARRIVE_NEAR) {
        // The faster rule wins: 100 pixels away with d = 0.016, max(3.2, 12.8) moves 12.8 pixels,
        // and below 25 pixels the steady SPEED takes over. A move that would reach or pass the
        // target lands exactly on it.
        const double move = std::max(SPEED * d, CATCH_UP * dist * d);
        position = move >= dist ? target : position + (target - position) * (move / dist);
    }
    // `dist` was measured before the move, so a figure that lands from 5 pixels away still walks
    // this frame and can sit only on the next.
    _show(dist);
    _sprite.advance(d);
}

void RemoteBoss::_show(double dist) {
    _sitting = seated && dist < SIT_NEAR;
    if (_sitting) {
        _sprite.offset = QPointF(0, Boss::sit_offset(pose));
        _sprite.flip_h = pose == "right"_L1;
        _sprite.play(Boss::sit_animation(pose)); // a missing animation keeps the current one
        return;
    }
    _sprite.offset = QPointF(0, STAND_OFFSET);
    _sprite.flip_h = false;
    _sprite.play((moving || dist > WALK_FAR ? u"walk_"_s : u"idle_"_s) + facing);
}

void RemoteBoss::draw(QPainter& painter, const Camera& camera) const { _sprite.draw(painter, camera, position); }
