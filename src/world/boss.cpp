/*
 * Moves a figure either by direct input or along a timed list of legs, and keeps its sprite and
 * camera in line with it. sit_on() and stand_up() build the legs and give _run() a closure holding
 * the end state, which _advance_sequence() calls once the last leg is over. While seated or busy,
 * _walk() only zeroes the velocity, so input and legs never move him at the same moment.
 * place_at() cuts through all of this and sets the standing state directly.
 */
#include "world/boss.h"

#include "core/states.h"
#include "world/character_frames.h"
#include "world/collision.h"

#include <QLineF>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QString DOWN = u"down"_s;
const QString RIGHT = u"right"_s;

bool is_side(const QString& pose) { return pose == QLatin1String("left") || pose == RIGHT; }

// A NaN that got into position would stay there, since each later move adds to it, so points from
// outside are tested first.
bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
} // namespace

double Boss::sit_offset(const QString& pose) {
    if (pose == QLatin1String("up"))
        return -9.0;
    if (is_side(pose))
        return -12.0;
    return -7.0;
}

QString Boss::sit_animation(const QString& pose) {
    if (pose == QLatin1String("up"))
        return u"sitb_rest"_s;
    if (is_side(pose))
        return u"sits_rest"_s;
    return u"sit_rest"_s;
}

QString Boss::facing_of(QPointF v, const QString& fallback) {
    // A tie counts as vertical: (3, 3) is down and (3, -3) is up.
    if (std::abs(v.x()) > std::abs(v.y()))
        return v.x() < 0 ? u"left"_s : RIGHT;
    // Here |x| is at most |y|, so a zero y means the whole vector is zero.
    if (v.y() == 0.0)
        return fallback;
    return v.y() < 0 ? u"up"_s : DOWN;
}

bool Boss::is_facing(const QString& name) {
    return name == DOWN || name == QLatin1String("up") || is_side(name);
}

double Boss::walk_factor() {
    const double f = States::boss_walk;
    // sit_on() divides by the speed made from this factor, so zero must not get through.
    return std::isfinite(f) && f > 0.0 ? f : 1.0;
}

Boss::Boss(QObject* parent) : Boss(CharacterFrames::build(CharacterFrames::BOSS), parent) {}

Boss::Boss(const SpriteFrames& frames, QObject* parent) : QObject(parent) {
    _sprite.set_frames(frames);
    _play(u"idle_down"_s);
    _sync_sprite();
}

QPointF Boss::stand_spot() const { return seated || busy ? _approach : position; }

QRectF Boss::body_rect() const {
    if (!_collides)
        return {};
    // At position (100, 50) the box spans x 92 to 108 and y 43 to 51.
    return {position.x() - BODY_WIDTH / 2, position.y() + BODY_Y - BODY_HEIGHT / 2, BODY_WIDTH, BODY_HEIGHT};
}

QRectF Boss::bounds() const { return _sprite.bounds(position); }

void Boss::draw(QPainter& painter, const Camera& view) const { _sprite.draw(painter, view, position); }

// --- Sitting and standing ------------------------------------------------------------------------------

void Boss::sit_on(const QList<QPointF>& points, QPointF sitting_point, const QString& sit_pose) {
    if (seated || busy || !finite(sitting_point))
        return;
    _stop_sequence();
    busy = true;
    _collides = false;
    velocity = {};
    const QString new_pose = is_facing(sit_pose) ? sit_pose : DOWN;

    // The walk ignores obstacles: the world hands him a path over walkable cells.
    const double speed = SPEED * walk_factor();
    QList<Leg> legs;
    QPointF at = position;
    QString heading = facing;
    for (const QPointF p : points) {
        if (!finite(p))
            continue;
        // Measured from the last point kept, not the last one listed, so a run of tiny steps still
        // becomes a leg once it adds up to MIN_LEG. At factor 1, 64 pixels take 0.5 s.
        const double length = QLineF(at, p).length();
        if (length < MIN_LEG)
            continue;
        heading = facing_of(p - at, heading);
        legs.append(Leg{p, length / speed, heading, u"walk_"_s + heading});
        at = p;
    }
    // The end of the walk, or his present position when no point was kept; stand_up() without a
    // point brings him back here.
    _approach = at;
    heading = facing_of(sitting_point - at, heading);
    // This leg is always added, so the list is never empty, even without a walk. He hops facing
    // the chair and takes the seated pose only in the closure.
    legs.append(Leg{sitting_point, HOP_TIME, heading, u"idle_"_s + heading, true, STAND_OFFSET,
                    sit_offset(new_pose)});
    _run(legs, [this, sitting_point, new_pose] {
        busy = false;
        seated = true;
        pose = new_pose;
        facing = new_pose;
        position = sitting_point;
        _offset_y = sit_offset(new_pose);
        // Left and right share one seated animation, which is mirrored for right.
        _sprite.flip_h = new_pose == RIGHT;
        _play(sit_animation(new_pose));
        _sync_sprite();
        // Emitted last, so that slots already see him seated and in place.
        emit sat_down();
    });
}

void Boss::stand_up(std::optional<QPointF> point) {
    if (!seated || busy)
        return;
    if (point && finite(*point)) {
        _approach = *point;
        facing = facing_of(*point - position, facing);
    }
    // busy takes over from seated in the same call, so _walk() stays off and stand_spot() keeps
    // giving the approach spot during the hop.
    seated = false;
    busy = true;
    // Mirroring belongs to the seated pose only; walking and idling have separate left and right
    // animations.
    _sprite.flip_h = false;
    _stop_sequence();
    _run({Leg{_approach, HOP_TIME, facing, u"idle_"_s + facing, true, sit_offset(pose), STAND_OFFSET}}, [this] {
        busy = false;
        position = _approach;
        _offset_y = STAND_OFFSET;
        _collides = true;
        _sync_sprite();
        emit stood_up();
    });
}

void Boss::place_at(QPointF point, const QString& new_facing) {
    // Drops the pending closure too, so a sit or stand cut short emits neither sat_down nor
    // stood_up.
    _stop_sequence();
    seated = false;
    busy = false;
    input_dir = {};
    velocity = {};
    if (finite(point))
        position = point;
    _approach = position;
    facing = is_facing(new_facing) ? new_facing : DOWN;
    _offset_y = STAND_OFFSET;
    _sprite.flip_h = false;
    _play(u"idle_"_s + facing);
    _collides = true;
    _sync_sprite();
    camera.jump(position);
}

// --- The sequence of legs ------------------------------------------------------------------------------

void Boss::_run(const QList<Leg>& legs, std::function<void()> done) {
    // `legs` must hold at least one leg, because _begin_leg() reads the first at once.
    _legs = legs;
    _leg = 0;
    _done = std::move(done);
    _begin_leg();
}

void Boss::_stop_sequence() {
    _legs.clear();
    _leg = 0;
    _leg_time = 0.0;
    _done = nullptr;
}

void Boss::_begin_leg() {
    _leg_time = 0.0;
    // Each leg starts from where he really is, and the interpolation runs from this point.
    _leg_from = position;
    const Leg& leg = _legs[_leg];
    facing = leg.facing;
    if (leg.hop)
        _offset_y = leg.off_from;
    _play(leg.anim);
    _sync_sprite();
}

void Boss::_advance_sequence(double dt) {
    // Time left over from one leg flows into the next: with 0.1 s of walk remaining and a dt of
    // 0.15, the hop begins 0.05 s in.
    while (_leg < _legs.size()) {
        const Leg& leg = _legs[_leg];
        const double left = leg.seconds - _leg_time;
        const bool ends = dt >= left;
        _leg_time = ends ? leg.seconds : _leg_time + dt;
        dt = ends ? dt - left : 0.0;
        // Exactly 1 at the end of a leg, so he lands on its target without rounding drift.
        const double t = ends || leg.seconds <= 0.0 ? 1.0 : _leg_time / leg.seconds;
        position = _leg_from + (leg.to - _leg_from) * t;
        // A straight blend of both offsets minus an arc that is zero at the ends and HOP_HEIGHT in
        // the middle; negative is up. Halfway into a chair facing down: -14 to -7 gives -10.5,
        // less 12 is -22.5.
        if (leg.hop)
            _offset_y = leg.off_from + (leg.off_to - leg.off_from) * t - 4.0 * HOP_HEIGHT * t * (1.0 - t);
        if (!ends)
            return;
        if (++_leg < _legs.size())
            _begin_leg();
    }
    // Cleared before the ending runs, so that it may start a new sequence.
    const std::function<void()> done = std::move(_done);
    _stop_sequence();
    if (done)
        done();
}

// --- Every frame ----------------------------------------------------------------------------------------

void Boss::_walk(double dt) {
    if (seated || busy) {
        velocity = {};
        return;
    }
    QPointF v = finite(input_dir) ? input_dir : QPointF();
    double length = std::hypot(v.x(), v.y());
    // Caps the speed without raising it: (1, 1) becomes about (0.71, 0.71), so diagonals are no
    // faster, while (0.5, 0) still walks at half speed.
    if (length > 1.0) {
        v /= length;
        length = 1.0;
    }
    const QPointF wanted = v * (SPEED * walk_factor());
    QPointF motion = wanted * dt;
    if (_collides && !motion.isNull())
        motion = Collision::slide(body_rect(), motion, bodies ? bodies() : QList<QRectF>(), tiles);
    position += motion;
    // Taken from the motion after sliding, so it drops to zero against a wall. With a dt of zero
    // there is nothing to divide by, and the wanted speed stands in.
    velocity = dt > 0.0 ? motion / dt : wanted;

    if (length > WALK_THRESHOLD) {
        // Turns by the input rather than the slid motion, so he faces the wall he pushes against.
        facing = facing_of(v, facing);
        _play(u"walk_"_s + facing);
    } else {
        _play(u"idle_"_s + facing);
    }
}

void Boss::step(double dt) {
    if (!std::isfinite(dt) || dt < 0.0)
        return;
    // The sequence and the walk come before the sprite and the camera, so both use this frame's
    // final position.
    if (!_legs.isEmpty())
        _advance_sequence(dt);
    _walk(dt);
    _sync_sprite();
    _sprite.advance(dt);
    camera.follow(position, dt);
}

void Boss::_play(const QString& name) {
    // Holds the name asked for, even when the frame set lacks it and the sprite keeps its former
    // animation.
    _anim = name;
    _sprite.play(name);
}

void Boss::_sync_sprite() { _sprite.offset = QPointF(0, _offset_y); }
