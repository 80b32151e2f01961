/*
 * Runs one figure through sitting, standing, walking and hopping, and works out from that state
 * what is drawn. The calls that place or send it set fields such as seated, path and _hop; step
 * then advances them frame by frame, a hop before a path. _anim and _bubble are derived from these
 * fields, so code that changes a field refreshes them afterwards. arrived is emitted when the path
 * ends, and straight from walk when it gets no points; a finished hop emits nothing.
 */
#include "world/employee.h"

#include "core/states.h"

#include <QLineF>
#include <cmath>

namespace {
// Screen y grows downward, so a negative y difference means up: from (0, 0) to (5, -8) gives up,
// to (8, -5) right. Points that coincide give the fallback, so the figure keeps its facing.
QString facing_toward(QPointF from, QPointF to, const QString& fallback) {
    const QPointF v = to - from;
    if (std::abs(v.x()) < 1e-9 && std::abs(v.y()) < 1e-9)
        return fallback;
    // The dominant axis decides; a tie counts as vertical.
    if (std::abs(v.x()) > std::abs(v.y()))
        return v.x() < 0 ? QStringLiteral("left") : QStringLiteral("right");
    return v.y() < 0 ? QStringLiteral("up") : QStringLiteral("down");
}
bool is_side(const QString& pose) { return pose == QLatin1String("left") || pose == QLatin1String("right"); }
} // namespace

Employee::Employee(QObject* parent) : QObject(parent) {}

double Employee::sit_offset(const QString& pose) {
    if (pose == QLatin1String("up"))
        return -9.0;
    if (is_side(pose))
        return -12.0;
    return -7.0;
}

QString Employee::_side(const QString& down, const QString& up, const QString& side) const {
    if (pose == QLatin1String("up"))
        return up;
    return is_side(pose) ? side : down;
}

// seated starts true while _offset_y starts at the standing value; computing the offset here
// brings the two in line, -7 for the default pose.
void Employee::setup(const QString& name, const QString& look_code) {
    emp_name = name;
    look = look_code;
    _offset_y = seated ? sit_offset(pose) : STAND_OFFSET;
    _update_animation();
    _update_bubble();
}

void Employee::apply(const QString& new_state, bool is_selected) {
    state = new_state;
    selected = is_selected;
    _update_animation();
    _update_bubble();
}

void Employee::sit(QPointF point, const QString& new_pose) {
    path.clear();
    _hop.reset();
    blocked_time = 0.0;
    seated = true;
    position = point;
    pose = new_pose;
    _offset_y = sit_offset(pose);
    _update_animation();
    _update_bubble();
}

void Employee::stand(QPointF point) {
    _hop.reset();
    seated = false;
    position = point;
    _offset_y = STAND_OFFSET;
    _update_animation();
    _update_bubble();
}

// A running hop is not cancelled: step finishes it first, and a hop that ends seated clears these
// points through sit.
void Employee::walk(const QList<QPointF>& points) {
    seated = false;
    path = points;
    blocked_time = 0.0;
    _offset_y = STAND_OFFSET;
    _update_animation();
    if (path.isEmpty())
        emit arrived();
}

// pose keeps its old value until the landing; the new one travels in the hop and sit applies it.
void Employee::hop_sit(QPointF point, const QString& new_pose) {
    path.clear();
    blocked_time = 0.0;
    seated = false;
    facing = facing_toward(position, point, facing);
    _hop = Hop{position, point, STAND_OFFSET, sit_offset(new_pose), 0.0, true, new_pose};
    _update_animation();
}

void Employee::hop_from(QPointF chair, const QString& chair_pose) {
    if (seated)
        return;
    // The figure must already stand where it is to land: that place is saved here before position
    // jumps back to the chair.
    const QPointF standing = position;
    facing = facing_toward(chair, standing, facing);
    position = chair;
    _hop = Hop{chair, standing, sit_offset(chair_pose), STAND_OFFSET, 0.0, false, QString()};
    _update_animation();
}

void Employee::hop_back(QPointF point, const QString& new_facing) {
    path.clear();
    blocked_time = 0.0;
    facing = new_facing;
    _hop = Hop{position, point, STAND_OFFSET, STAND_OFFSET, 0.0, false, QString()};
    _update_animation();
}

void Employee::face(const QString& new_facing) {
    facing = new_facing;
    _update_animation();
}

void Employee::step(double d) {
    _clock += d;
    if (_hop) {
        _step_hop(d);
        _update_bubble();
        return;
    }
    if (!path.isEmpty()) {
        const double step = SPEED * States::emp_walk * d;
        const QPointF v = path.first() - position;
        const double len = std::hypot(v.x(), v.y());
        // After GIVE_UP seconds held back, one step goes without the check.
        const bool check = blocker && len > 0.01 && blocked_time < GIVE_UP;
        if (check && blocker(*this, position + v / len * std::min(step, len))) {
            // Someone standing on the last point would hold the walk up, so within 12 pixels of it
            // a refusal counts as arrival.
            if (path.size() == 1 && len <= ARRIVE_NEAR) {
                _end_walk();
                return;
            }
            const bool first = blocked_time == 0.0;
            blocked_time += d;
            if (first)
                _update_animation();
            _update_bubble();
            return;
        }
        // Clearing the wait after the unchecked step too makes the next frame ask again, so a
        // figure held back gets one free step and then waits anew.
        blocked_time = 0.0;
        _move(step);
        _update_animation();
        if (path.isEmpty())
            emit arrived();
    }
    _update_bubble();
}

// Distance left over at a point carries on to the next: with step 10 and points 4 and then 20
// away, it reaches the first and goes 6 toward the second.
void Employee::_move(double step) {
    while (step > 0 && !path.isEmpty()) {
        const QPointF v = path.first() - position;
        const double len = std::hypot(v.x(), v.y());
        if (len <= step) {
            if (len > 1e-9)
                facing = facing_toward(position, path.first(), facing);
            position = path.takeFirst();
            step -= len;
            continue;
        }
        facing = facing_toward(position, path.first(), facing);
        position += v / len * step;
        step = 0;
    }
}

// position stays short of the last point. The signal goes last, so a listener that starts a new
// walk does not have its path cleared here.
void Employee::_end_walk() {
    path.clear();
    blocked_time = 0.0;
    _update_animation();
    _update_bubble();
    emit arrived();
}

void Employee::_step_hop(double d) {
    Hop& h = *_hop;
    h.t = std::min(1.0, h.t + d / HOP_TIME);
    position = h.from + (h.to - h.from) * h.t;
    // The last term is an arc, 0 at both ends and 12 at t = 0.5. Halfway from standing to a down
    // seat: -10.5 - 12 = -22.5.
    _offset_y = h.off_from + (h.off_to - h.off_from) * h.t - 4.0 * HOP_HEIGHT * h.t * (1.0 - h.t);
    if (h.t < 1.0)
        return;
    // h refers into _hop, so the values are copied before reset destroys them.
    const Hop done = h;
    _hop.reset();
    if (done.sits) {
        sit(done.to, done.pose);
        apply(state, selected);
    } else {
        seated = false;
        _offset_y = STAND_OFFSET;
        _update_animation();
    }
}

void Employee::_update_animation() {
    QString name;
    if (seated && !_hop) {
        const QString set = _side(QStringLiteral("sit_"), QStringLiteral("sitb_"), QStringLiteral("sits_"));
        const QString kind = state == QLatin1String("working")          ? QStringLiteral("type")
                             : state == QLatin1String("needs_approval") ? QStringLiteral("raise")
                                                                        : QStringLiteral("rest");
        name = set + kind;
    } else if (!path.isEmpty() && !is_blocked() && !_hop) {
        name = QStringLiteral("walk_") + facing;
    } else {
        name = QStringLiteral("idle_") + facing;
    }
    // The serial rises only with a new name, so repeated calls for the same state do not restart
    // the animation.
    if (name != _anim) {
        _anim = name;
        ++_anim_serial;
    }
}

// Both side poses share the sits_ pictures, and the right one is drawn flipped. Walking and idle
// names carry their own direction.
bool Employee::mirrored() const { return seated && !_hop && pose == QLatin1String("right"); }

void Employee::_update_bubble() {
    const double t = _clock;
    if (state == QLatin1String("working"))
        _bubble = DOTS1 + int(std::floor(3.0 * t)) % 3;
    else if (state == QLatin1String("needs_approval"))
        _bubble = int(std::floor(4.0 * t)) % 2 == 0 ? EXCL : NONE;
    else if (state == QLatin1String("needs_trust"))
        _bubble = QUEST;
    else if (state == QLatin1String("starting"))
        _bubble = ZZ;
    else
        _bubble = NONE;
}

QPointF Employee::bubble_offset() const {
    QPointF p(10, -36);
    if (seated && !_hop)
        p = QPointF(10, pose == QLatin1String("up") ? -26 : is_side(pose) ? -29 : -24);
    if (state == QLatin1String("starting") && int(std::floor(1.5 * _clock)) % 2 == 0)
        p.ry() -= 1;
    return p;
}

// Each height lies 8 pixels above the matching one in bubble_offset, for example -44 against -36
// when standing.
QPointF Employee::head_position() const {
    if (!seated || _hop)
        return position + QPointF(0, -44);
    return position + QPointF(0, pose == QLatin1String("up") ? -34 : is_side(pose) ? -37 : -32);
}

QRectF Employee::hit_rect() const {
    QRectF r(-11, -31, 22, 33);
    if (seated && !_hop) {
        if (pose == QLatin1String("up"))
            r = QRectF(-12, -24, 24, 34);
        else if (is_side(pose))
            r = QRectF(-11, -27, 22, 31);
        else
            r = QRectF(-12, -22, 24, 25);
    }
    return r.translated(position);
}

QPointF Employee::feet_offset() const {
    if (!seated || _hop)
        return {0, 4};
    if (pose == QLatin1String("up"))
        return {0, 22};
    return is_side(pose) ? QPointF(0, 14) : QPointF(0, 30);
}

// An offline figure that is still walking or hopping stays visible until it sits.
bool Employee::visible() const { return !(seated && !_hop && state == QLatin1String("offline")); }

QRectF Employee::body_rect() const {
    if (seated || !visible())
        return {};
    return QRectF(position.x() - 10, position.y() - 4 - 12, 20, 24);
}

std::optional<QVector3D> Employee::tint() const {
    if (!selected)
        return std::nullopt;
    return QVector3D(1.25f, 1.2f, 0.9f);
}
