// The world's side of the employee figures' movement: calls, waits, following, holding, the walk back
// to the seat, the crowd check and the reroutes.
#include "world/boss.h"
#include "world/employee.h"
#include "world/office_world.h"

#include <QLineF>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// Walks employees to whoever called them and back to their seats, with one entry per moving
// employee in _moves. An entry goes from TO_BOSS to WAITING to RETURNING and is then erased; no
// entry counts as SEATED. call_employee opens it, the figure's arrived signal advances it, and
// step_employees checks it each frame for a caller who moved or left, a blocked way or a wait that
// ran out. An empty caller means the local boss, any other a visitor. _find_spot chooses where to
// stand, and crowd_blocks keeps walking figures from pushing into others.
const QString OFFLINE = u"offline"_s;
// Marks a figure as moved by a world (the world's address).
const char* const ATTACHED = "quorvel_moved_by";

// Both axes must be within their gap, so the zone is a box, not a circle; far enough apart on one
// axis is enough.
bool too_close(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < OfficeWorld::GAP_X && std::abs(a.y() - b.y()) < OfficeWorld::GAP_Y;
}

// The overlap as an area: when the axes fall short of their gaps by 4 and 3 pixels it is 12. It is
// 0 as soon as one axis is clear.
double closeness(QPointF a, QPointF b) {
    return std::max(0.0, OfficeWorld::GAP_X - std::abs(a.x() - b.x())) *
           std::max(0.0, OfficeWorld::GAP_Y - std::abs(a.y() - b.y()));
}

double distance(QPointF a, QPointF b) {
    return QLineF(a, b).length();
}
} // namespace

Employee* OfficeWorld::_figure(const QString& name) const {
    if (!figure_of || name.isEmpty())
        return nullptr;
    return figure_of(name);
}

// Can be called each frame: the stored address shows that this world has already hooked up the
// figure, so arrived is not connected twice, which would run _arrived twice per arrival.
void OfficeWorld::attach_figure(Employee* figure) {
    if (!figure)
        return;
    const auto me = quintptr(this);
    if (figure->property(ATTACHED).value<quintptr>() == me)
        return;
    figure->setProperty(ATTACHED, QVariant::fromValue(me));
    // The figure may outlive the world; the guard then turns null and the blocker answers "free"
    // instead of calling into a dead object.
    const QPointer<OfficeWorld> guard(this);
    figure->blocker = [guard](const Employee& who, QPointF to) {
        return guard && guard->crowd_blocks(who, to);
    };
    const QString name = figure->emp_name;
    connect(figure, &Employee::arrived, this, [this, name] { _arrived(name); });
}

int OfficeWorld::employee_mode(const QString& name) const {
    if (!_figure(name))
        return SEATED;
    const auto it = _moves.constFind(name);
    return it == _moves.cend() ? int(SEATED) : it->mode;
}

double OfficeWorld::distance_to_boss(const QString& name) const {
    const Employee* f = _figure(name);
    if (!f || !boss)
        return std::numeric_limits<double>::infinity();
    return distance(boss->position, f->position);
}

// No value means the caller is not here: no boss, or a visitor missing from the visitors table.
// Callers of this method take that as a refusal or a reason to go back.
std::optional<QPointF> OfficeWorld::_caller_point(const QString& caller) const {
    if (caller.isEmpty()) {
        if (!boss)
            return std::nullopt;
        return boss->position;
    }
    if (!visitors)
        return std::nullopt;
    const QHash<QString, QPointF> present = visitors();
    const auto it = present.constFind(caller);
    if (it == present.cend())
        return std::nullopt;
    return *it;
}

// Seated and hidden employees are left out, so they hold up nobody who walks past. The boss and
// the visitors count regardless.
QList<QPointF> OfficeWorld::_others(const Employee& who) const {
    QList<QPointF> out;
    if (boss)
        out.append(boss->position);
    if (visitors) {
        const QHash<QString, QPointF> present = visitors();
        for (const QPointF p : present)
            out.append(p);
    }
    if (figure_source) {
        for (const Employee* e : figure_source()) {
            if (e && e != &who && e->visible() && !e->seated)
                out.append(e->position);
        }
    }
    return out;
}

bool OfficeWorld::crowd_blocks(const Employee& who, QPointF to) const {
    // Moving away from a crowd, or sideways within it, is always allowed; deeper into it never.
    for (const QPointF o : _others(who)) {
        // Compares the overlap after the step with the overlap now: from 12 to 15 is blocked, from
        // 12 to 9 is allowed, so figures that already overlap can part. The 0.001 absorbs rounding
        // when the overlap stays equal.
        if (too_close(to, o) && closeness(to, o) > closeness(who.position, o) + 0.001)
            return true;
    }
    return false;
}

std::optional<OfficeWorld::Spot> OfficeWorld::_find_spot(const QString& name, const Employee& figure,
                                                         QPointF point, QPoint from, bool around) {
    const QPoint bc = cell_of(point);
    const QList<QPointF> others = _others(figure);
    // Cells that other employees are heading for are reserved, so two called at once don't share
    // one. The employee's own old target is not, and may be chosen again.
    QSet<QPoint> taken;
    for (auto it = _moves.cbegin(); it != _moves.cend(); ++it) {
        if (it.key() != name && it->target)
            taken.insert(*it->target);
    }
    QList<QPoint> in_the_way;
    for (const QPointF o : others) {
        // A figure's cell can never be the goal; with around set it also bars the path, which may
        // otherwise lead through it.
        taken.insert(cell_of(o));
        if (around)
            in_the_way.append(cell_of(o));
    }

    std::optional<Spot> best;
    // First the 8 cells touching the caller's, then the ring of 16 beyond them, and the second
    // only when the first gave nothing.
    for (int r = 1; r <= 2 && !best; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                // Keeps the rim of the square: at r = 2 the offset (1, −1) is skipped and (2, 0)
                // stays.
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const QPoint c = bc + QPoint(dx, dy);
                if (!is_walkable(c) || taken.contains(c))
                    continue;
                const QPointF at = feet(c);
                // A figure standing off the middle of its cell can reach into the next one, so a
                // cell that is not taken may still be too tight.
                if (std::any_of(others.cbegin(), others.cend(), [at](QPointF o) { return too_close(at, o); }))
                    continue;
                const QList<QPointF> path =
                    c == from ? QList<QPointF>{at} : employee_path(from, c, in_the_way);
                if (path.isEmpty())
                    continue;
                // Chosen by path length, not by distance to the caller; on a tie the first cell
                // found, from the top left, stays.
                if (!best || path.size() < best->path.size())
                    best = Spot{c, path};
            }
        }
    }
    return best;
}

// False means refused, with the walk and the entry in _moves untouched. An employee already out
// can be called again, and the new caller then replaces the old one.
bool OfficeWorld::call_employee(const QString& name, const QString& by) {
    Employee* f = _figure(name);
    if (!f || f->state == OFFLINE)
        return false;
    attach_figure(f);
    const std::optional<QPointF> point = _caller_point(by);
    if (!point)
        return false;
    const int mode = employee_mode(name);
    const int seat = seat_of(name);
    // A seated figure (or one hopping into its chair) rises onto the cell behind its chair first.
    const bool rises = mode == SEATED && (f->seated || f->is_hopping()) && seat >= 0;
    QPoint from = cell_of(f->position);
    if (rises) {
        const Seat& s = _seats.at(seat);
        // The path must start where the figure will stand after rising: the cell behind the chair,
        // or the chair's own cell when that one can't be walked on.
        from = is_walkable(s.exit) ? s.exit : s.cell;
    }
    // No free spot next to the caller: the call is refused and the figure stays as it is.
    const std::optional<Spot> spot = _find_spot(name, *f, *point, from);
    if (!spot)
        return false;
    if (rises) {
        const Seat& s = _seats.at(seat);
        // A figure caught hopping into its chair has a position in mid-hop, so the seat's own
        // position and facing serve as the start of the hop out.
        const QPointF chair = f->seated ? f->position : seat_position(seat);
        const QString pose = f->seated ? f->pose : s.facing;
        f->stand(feet(from));
        f->hop_from(chair, pose);
    }
    Move& m = _moves[name];
    m.mode = TO_BOSS;
    m.caller = by;
    m.anchor = cell_of(*point);
    m.target = spot->cell;
    m.rerouted = false;
    f->walk(spot->path); // after the hop, when there is one
    if (by.isEmpty())
        emit employee_called_local(name);
    return true;
}

// Chooses the spot anew for a caller who moved or a way that is blocked. A caller who is gone, or
// no free spot at all, turns the walk into a return.
void OfficeWorld::_approach(const QString& name, Employee* f, bool around) {
    const auto it = _moves.find(name);
    if (it == _moves.end())
        return;
    const std::optional<QPointF> point =
        _caller_point(it->mode == TO_BOSS || it->mode == WAITING ? it->caller : QString());
    if (!point) {
        _go_back(name, f);
        return;
    }
    std::optional<Spot> spot = _find_spot(name, *f, *point, cell_of(f->position), around);
    // With no way around the others (a narrow corridor), the plain choice still beats going back.
    if (!spot && around)
        spot = _find_spot(name, *f, *point, cell_of(f->position));
    // Records where the caller was for this choice; step_employees measures the next retarget from
    // here.
    it->anchor = cell_of(*point);
    if (!spot) {
        _go_back(name, f);
        return;
    }
    it->target = spot->cell;
    f->walk(spot->path);
}

void OfficeWorld::send_back(const QString& name) {
    Employee* f = _figure(name);
    const int mode = employee_mode(name);
    if (f && (mode == TO_BOSS || mode == WAITING))
        _go_back(name, f);
}

// Only an employee called by a visitor is sent back; one called by the local boss stays with him.
void OfficeWorld::release_remote(const QString& name) {
    const auto it = _moves.constFind(name);
    if (it != _moves.cend() && !it->caller.isEmpty())
        send_back(name);
}

void OfficeWorld::_go_back(const QString& name, Employee* f) {
    Move& m = _moves[name];
    // Read before the caller and mode are overwritten below, since the release is reported only
    // for a call by the local boss.
    const bool own = m.caller.isEmpty() && (m.mode == TO_BOSS || m.mode == WAITING);
    m.caller.clear();
    m.mode = RETURNING;
    m.target.reset();
    m.rerouted = false;
    const int seat = seat_of(name);
    // An empty path (already there, or none found) ends the walk at once and the figure hops in.
    f->walk(seat >= 0 ? employee_path(cell_of(f->position), _seats.at(seat).cell) : QList<QPointF>());
    if (own)
        emit employee_released_local(name);
}

// Arriving counts only for a walk out or a walk back; an arrival while WAITING changes nothing.
void OfficeWorld::_arrived(const QString& name) {
    const auto it = _moves.find(name);
    if (it == _moves.end())
        return;
    Employee* f = _figure(name);
    if (!f)
        return;
    if (it->mode == TO_BOSS) {
        it->mode = WAITING;
        it->deadline = _move_time + WAIT_SECONDS;
    } else if (it->mode == RETURNING) {
        // Erased before the hop, so the employee counts as SEATED while still in the air;
        // call_employee asks is_hopping for that reason.
        _moves.erase(it);
        const int seat = seat_of(name);
        if (seat >= 0)
            f->hop_sit(seat_position(seat), _seats.at(seat).facing);
    }
}

void OfficeWorld::set_hold(const QString& name, bool on) {
    if (on) {
        _held.insert(name);
        return;
    }
    // The deadline may have passed during the hold. Starting it afresh gives a full wait instead
    // of sending the employee off in the next frame.
    _held.remove(name);
    const auto it = _moves.find(name);
    if (it != _moves.end())
        it->deadline = _move_time + WAIT_SECONDS;
}

void OfficeWorld::set_follow(const QString& name, bool on) {
    if (on) {
        _following.insert(name);
        return;
    }
    // As with the hold, the wait starts again, because the deadline was not looked at while
    // following.
    _following.remove(name);
    const auto it = _moves.find(name);
    if (it != _moves.end())
        it->deadline = _move_time + WAIT_SECONDS;
}

void OfficeWorld::_reroute(const QString& name, Employee* f) {
    // Kept across the new walk and put back after it, so the time already spent blocked is not
    // lost.
    const double held_back = f->blocked_time;
    const auto it = _moves.constFind(name);
    if (it != _moves.cend() && it->mode == TO_BOSS) {
        // The blocking figure's cell counts as taken in the new choice, and the new way goes around it.
        _approach(name, f, true);
        f->blocked_time = held_back;
        return;
    }
    if (f->path.isEmpty())
        return;
    const QPoint goal = cell_of(f->path.last());
    const QPoint from = cell_of(f->position);
    QList<QPoint> blocked;
    for (const QPointF o : _others(*f)) {
        const QPoint c = cell_of(o);
        // The start and goal cells stay open even with someone on them; barring them would leave
        // no path to find.
        if (c != goal && c != from)
            blocked.append(c);
    }
    const QList<QPointF> path = employee_path(from, goal, blocked);
    if (path.isEmpty())
        return; // the old path stays
    f->walk(path);
    f->blocked_time = held_back;
}

void OfficeWorld::step_employees(double dt) {
    if (std::isfinite(dt) && dt > 0.0)
        _move_time += dt;
    if (figure_source && figure_of) {
        for (const Employee* e : figure_source()) {
            if (e)
                attach_figure(_figure(e->emp_name)); // figures made since the last frame
        }
    }
    // A copy of the names, because the loop removes entries from _moves.
    const QStringList names = _moves.keys();
    for (const QString& name : names) {
        Employee* f = _figure(name);
        if (!f) {
            _moves.remove(name);
            continue;
        }
        // The names were copied before the loop, so an entry may be gone by its turn; the lookups
        // below with [] would create it again.
        if (!_moves.contains(name))
            continue;
        // An employee that went offline on the way is put back in its chair at once.
        if (f->state == OFFLINE) {
            _moves.remove(name);
            const int seat = seat_of(name);
            if (seat >= 0)
                f->sit(seat_position(seat), _seats.at(seat).facing);
            continue;
        }
        // A copy as well: changes go through _moves[name], and m is read again after a reroute,
        // which may have changed the mode.
        Move m = _moves.value(name);
        const bool called = m.mode == TO_BOSS || m.mode == WAITING;
        const std::optional<QPointF> point = _caller_point(called ? m.caller : QString());
        if (!point) {
            if (called)
                _go_back(name, f);
            continue;
        }
        const QPoint bc = cell_of(*point);

        if (f->is_blocked()) {
            // One reroute per blockage: the flag stays set while the figure is blocked and is
            // cleared once it moves freely.
            if (f->blocked_time > REROUTE_AFTER && !m.rerouted) {
                _moves[name].rerouted = true;
                _reroute(name, f);
                if (!_moves.contains(name))
                    continue;
                m = _moves.value(name);
            }
        } else {
            _moves[name].rerouted = false;
        }

        if (m.mode == TO_BOSS) {
            const QPoint anchor = m.anchor.value_or(bc);
            // Counts steps along both axes: an anchor of (5, 5) and a caller now at (6, 6) make 2.
            // Smaller shifts keep the old target, so the path is not searched anew at each step of
            // the caller.
            if (std::abs(anchor.x() - bc.x()) + std::abs(anchor.y() - bc.y()) >= RETARGET_TILES)
                _approach(name, f);
        } else if (m.mode == WAITING) {
            const QString facing = Boss::facing_of(*point - f->position, u"up"_s);
            if (facing != f->facing)
                f->face(facing);
            const auto reapproach = [&] {
                // Back to TO_BOSS first, so that the next arrival turns it into WAITING again with
                // a fresh deadline.
                _moves[name].mode = TO_BOSS;
                _approach(name, f);
            };
            // The order sets the priority: an employee called by a visitor comes after its caller
            // and has no deadline here; for the boss's own, hold beats follow, and only one with
            // neither leaves on time or distance.
            if (!m.caller.isEmpty()) {
                if (distance(f->position, *point) > REAPPROACH_DISTANCE)
                    reapproach();
            } else if (_held.contains(name)) {
                // stays by the boss
            } else if (_following.contains(name)) {
                if (distance(f->position, *point) > REAPPROACH_DISTANCE)
                    reapproach();
            } else if (_move_time > m.deadline || distance(f->position, *point) > LEAVE_DISTANCE) {
                _go_back(name, f);
            }
        }
    }
}

// --- Figures coming and going ----------------------------------------------------------------------------

void OfficeWorld::employees_listed(bool any) {
    // The first list's employees sit down at once; later "starting" ones walk in.
    if (any)
        _entrance_ready = true;
}

// Needs a seat to walk to; without one the figure stays as it was.
void OfficeWorld::walk_in(const QString& name) {
    Employee* f = _figure(name);
    if (!f || seat_of(name) < 0)
        return;
    attach_figure(f);
    f->stand(feet(_entrance));
    _moves.remove(name);
    _moves[name]; // SEATED, no caller: the walk back to the seat reports no release
    _go_back(name, f);
}

// Acts only on an employee with an entry in _moves, so one already in its chair is not seated
// again.
void OfficeWorld::seat_at_once(const QString& name) {
    const auto it = _moves.find(name);
    if (it == _moves.end())
        return;
    _moves.erase(it);
    Employee* f = _figure(name);
    const int seat = seat_of(name);
    if (f && seat >= 0)
        f->sit(seat_position(seat), _seats.at(seat).facing);
}

void OfficeWorld::reset_movement() {
    // seat_at_once erases from _moves, so the loop runs over a copy of the names.
    const QStringList names = _moves.keys();
    for (const QString& name : names)
        seat_at_once(name);
    _moves.clear();
    _held.clear();
    _following.clear();
    _entrance_ready = false;
}
