// How the boss acts on the floor: taps on figures and places, the tap-walk with its marker, the poke
// toward whatever is in front of him and the push of a called employee; and the figure queries that
// the shell's menus and the overlays read.
#include "world/boss.h"
#include "world/draw_list.h"
#include "world/employee.h"
#include "world/laptop.h"
#include "world/layout.h"
#include "world/office_world.h"
#include "world/poke_sprite.h"
#include "world/walk_marker.h"

#include <QLineF>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// A seated boss has this long to stand up before his tap-walk is given up.
constexpr double STAND_WAIT = 0.45;
// Leading walk points this close to him count as reached.
constexpr double REACHED = 3.0;
// Less movement than this in a frame counts as stuck; stuck this long ends the walk.
constexpr double STUCK_MOVE = 0.5;
constexpr double STUCK_SECONDS = 1.5;
// The poke probe: from 6 pixels ahead, every 4 pixels.
constexpr double PROBE_FIRST = 6.0;
constexpr double PROBE_STEP = 4.0;
// A figure this close to the poke point counts whatever the direction.
constexpr double NEAR_ANY_WAY = 4.0;
constexpr double PUSH_CONE = 0.7;
// The poke point: his body, above his feet.
const QPointF BODY(0.0, -12.0);

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

double cosine(QPointF a, QPointF b) {
    const double la = length(a);
    const double lb = length(b);
    if (la <= 0.0 || lb <= 0.0)
        return 0.0;
    return (a.x() * b.x() + a.y() * b.y()) / (la * lb);
}

QString opposite(const QString& facing) {
    if (facing == QLatin1String("left"))
        return u"right"_s;
    if (facing == QLatin1String("right"))
        return u"left"_s;
    if (facing == QLatin1String("up"))
        return u"down"_s;
    return u"up"_s;
}

bool too_close(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < OfficeWorld::GAP_X && std::abs(a.y() - b.y()) < OfficeWorld::GAP_Y;
}
} // namespace

// --- Drawables -------------------------------------------------------------------------------------------

WalkMarker* OfficeWorld::_make_marker() {
    if (!_marker)
        _marker = std::make_shared<WalkMarker>();
    return _marker.get();
}

PokeSprite* OfficeWorld::_make_poke() {
    if (!_poke)
        _poke = std::make_shared<PokeSprite>();
    return _poke.get();
}

Drawable* OfficeWorld::walk_marker() const {
    return _marker.get();
}
Drawable* OfficeWorld::poke_sprite() const {
    return _poke.get();
}

void OfficeWorld::_play_poke(const QString& kind) {
    if (boss)
        _make_poke()->play(kind, boss->position, boss->facing);
}

bool OfficeWorld::is_poking() const {
    return _poke && _poke->showing();
}

void OfficeWorld::step_taps(double dt) {
    if (!std::isfinite(dt) || dt < 0.0)
        return;
    _tap_time += dt;
    if (_marker)
        _marker->step(dt);
    if (_poke)
        _poke->step(dt, boss ? boss->position : QPointF());
    if (_stand_goal && _tap_time + 1e-9 >= _stand_until) {
        const QPoint goal = *std::exchange(_stand_goal, std::nullopt);
        // Still in the chair, or still hopping out of it: the walk is given up.
        if (boss && !boss->seated && !boss->busy)
            _start_walk(goal);
    }
}

// --- Taps ------------------------------------------------------------------------------------------------

bool OfficeWorld::_tap_hits(const Employee& figure, QPointF p) const {
    if (figure.visible())
        return figure.hit_rect().contains(p);
    // An absent employee is tapped on its empty chair.
    const int seat = seat_of(figure.emp_name);
    if (seat < 0)
        return false;
    return pixels(QRect(_seats.at(seat).cell, QSize(1, 1))).contains(p);
}

bool OfficeWorld::tap(QPointF p) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return false;
    const QList<const Employee*> figures = figure_source ? figure_source() : QList<const Employee*>();
    // Standing figures win over seated ones where they overlap.
    for (const Employee* e : figures) {
        if (e && !e->seated && _tap_hits(*e, p)) {
            emit employee_tapped(e->emp_name);
            return true;
        }
    }
    for (const Employee* e : figures) {
        if (e && _tap_hits(*e, p)) {
            emit employee_tapped(e->emp_name);
            return true;
        }
    }
    if (boss_desk_rect().contains(p)) {
        emit boss_desk_tapped();
        return true;
    }
    if (elevator_rect().contains(p)) {
        emit elevator_tapped();
        return true;
    }
    if (exit_rect().contains(p) && exit_distance() <= EXIT_TAP_RANGE) {
        emit exit_tapped();
        return true;
    }
    emit employee_tapped(QString());
    if (exit_rect().contains(p)) {
        // From afar he walks onto the mat (its front when the wall row under it was pressed) and uses
        // the door when he gets there.
        _walk_to_exit = walk_boss_to(is_walkable(tap_cell(p)) ? p : exit_front());
        return false;
    }
    walk_boss_to(p);
    return false;
}

// --- Tap-walk --------------------------------------------------------------------------------------------

bool OfficeWorld::walk_boss_to(QPointF p) {
    if (!boss || !std::isfinite(p.x()) || !std::isfinite(p.y()))
        return false;
    _walk_to_exit = false;
    const QPoint goal = tap_cell(p);
    if (!is_walkable(goal) || boss->busy)
        return false;
    if (boss->seated) {
        // He stands up toward the goal first; the walk starts once he stands.
        cancel_walk();
        boss_stand_toward(feet(goal) - boss->position);
        _stand_goal = goal;
        _stand_until = _tap_time + STAND_WAIT;
        return true;
    }
    _stand_goal.reset();
    _start_walk(goal);
    return is_walking_to();
}

void OfficeWorld::_start_walk(QPoint goal) {
    if (!boss)
        return;
    const QPoint start = cell_of(boss->position);
    const QList<QPointF> path = boss_path(start, goal);
    if (path.isEmpty() && start != goal) {
        // Unreachable: he does not move.
        cancel_walk();
        return;
    }
    _walk = QList<QPointF>{feet(start)} + path;
    _stuck = 0.0;
    _walk_last = boss->position;
    _make_marker()->show_at(feet(goal));
}

QPointF OfficeWorld::walk_dir(double dt) {
    if (!boss || _walk.isEmpty())
        return {};
    const QPointF at = boss->position;
    while (!_walk.isEmpty() && length(_walk.first() - at) <= REACHED)
        _walk.removeFirst();
    if (_walk.isEmpty()) {
        const bool at_exit = _walk_to_exit;
        cancel_walk();
        if (at_exit)
            emit exit_tapped();
        return {};
    }
    if (length(at - _walk_last) < STUCK_MOVE) {
        if (std::isfinite(dt) && dt > 0.0)
            _stuck += dt;
        if (_stuck > STUCK_SECONDS) {
            cancel_walk();
            return {};
        }
    } else {
        _stuck = 0.0;
    }
    _walk_last = at;
    const QPointF v = _walk.first() - at;
    const double len = length(v);
    return len > 1.0 ? v / len : QPointF();
}

void OfficeWorld::cancel_walk() {
    _walk.clear();
    _walk_to_exit = false;
    _stuck = 0.0;
    _stand_goal.reset();
    if (_marker)
        _marker->hide();
}

bool OfficeWorld::is_walking_to() const {
    return !_walk.isEmpty();
}

// --- Poke and push ---------------------------------------------------------------------------------------

bool OfficeWorld::poke() {
    if (!boss)
        return false;
    _play_poke(u"poke"_s);
    const QPointF body = boss->position + BODY;
    const QPointF dir(Layout::facing_vector(boss->facing));

    const Employee* found = nullptr;
    double found_d = std::numeric_limits<double>::infinity();
    if (figure_source) {
        for (const Employee* e : figure_source()) {
            if (!e || !e->visible())
                continue;
            const QPointF to = e->hit_rect().center() - body;
            const double d = length(to);
            if (d > POKE_EMP_REACH || d >= found_d)
                continue;
            if (d < NEAR_ANY_WAY || cosine(dir, to) >= POKE_CONE) {
                found = e;
                found_d = d;
            }
        }
    }
    if (found) {
        emit employee_tapped(found->emp_name);
        return true;
    }

    const QRectF desk = boss_desk_rect();
    const QRectF lift = elevator_rect();
    const QRectF mat = exit_rect();
    for (double d = PROBE_FIRST; d <= POKE_REACH; d += PROBE_STEP) {
        const QPointF q = body + dir * d;
        if (desk.contains(q)) {
            emit boss_desk_tapped();
            return true;
        }
        if (lift.contains(q)) {
            emit elevator_tapped();
            return true;
        }
        if (mat.contains(q)) {
            emit exit_tapped();
            return true;
        }
    }
    return false;
}

bool OfficeWorld::can_push(const QString& name) const {
    const Employee* f = _figure(name);
    if (!f || !boss || !f->visible() || f->seated || f->is_hopping())
        return false;
    const int mode = employee_mode(name);
    if (mode != TO_BOSS && mode != WAITING)
        return false;
    const QPointF to = f->position - boss->position;
    const double d = length(to);
    if (d > PUSH_REACH)
        return false;
    return d < NEAR_ANY_WAY || cosine(QPointF(Layout::facing_vector(boss->facing)), to) >= PUSH_CONE;
}

bool OfficeWorld::push_employee(const QString& name) {
    if (!can_push(name))
        return false;
    Employee* f = _figure(name);
    const QPoint c = cell_of(f->position) + Layout::facing_vector(boss->facing);
    if (!is_walkable(c))
        return false;
    const QPointF to = feet(c);
    if (figure_source) {
        for (const Employee* e : figure_source()) {
            if (e && e != f && e->visible() && too_close(to, e->position))
                return false;
        }
    }
    _play_poke(u"push"_s);
    // Mode and target stay: a waiting employee waits where it lands.
    f->hop_back(to, opposite(boss->facing));
    return true;
}

// --- Figure queries --------------------------------------------------------------------------------------

double OfficeWorld::laptop_distance(const QString& name) const {
    const int seat = seat_of(name);
    if (seat < 0 || seat >= _seats.size() || !boss)
        return std::numeric_limits<double>::infinity();
    return length(Laptop::desk_position(_seats.at(seat).desk) - QPointF(0, 12) - boss->position);
}

QPointF OfficeWorld::laptop_anchor(const QString& name) const {
    const int seat = seat_of(name);
    if (seat < 0 || seat >= _seats.size())
        return {};
    return Laptop::desk_position(_seats.at(seat).desk) - QPointF(0, 20);
}

QPointF OfficeWorld::employee_head(const QString& name) const {
    const Employee* f = _figure(name);
    return f ? f->head_position() : QPointF();
}

QPointF OfficeWorld::employee_feet(const QString& name) const {
    const Employee* f = _figure(name);
    return f ? f->position + f->feet_offset() : QPointF();
}

QString OfficeWorld::employee_pose(const QString& name) const {
    const Employee* f = _figure(name);
    return f && f->seated && f->visible() ? f->pose : QString();
}

QHash<QString, QPointF> OfficeWorld::employee_heads() const {
    QHash<QString, QPointF> out;
    if (!figure_source)
        return out;
    for (const Employee* e : figure_source()) {
        if (!e || e->emp_name.isEmpty())
            continue;
        const int seat = seat_of(e->emp_name);
        if (!e->visible() && seat >= 0 && seat < _seats.size()) {
            // Its name tag stays over its empty chair.
            const QPoint c = _seats.at(seat).cell;
            out.insert(e->emp_name, QPointF(TILE * c.x() + 16, TILE * c.y() + 2));
        } else {
            out.insert(e->emp_name, e->head_position());
        }
    }
    return out;
}

bool OfficeWorld::tag_below(const QString& name) const {
    const int seat = seat_of(name);
    if (!_figure(name) || employee_mode(name) != SEATED || seat < 0 || seat >= _seats.size())
        return false;
    return seat_at(_seats.at(seat).cell - QPoint(0, 1)) >= 0;
}
