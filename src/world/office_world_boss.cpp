// The world's side of the boss: his chairs, his distances to the places he uses and his saved spot.
#include "world/office_world.h"

#include "core/app_log.h"
#include "core/config_file.h"
#include "core/floor_data.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/frame_clock.h"
#include "world/layout.h"

#include <QLineF>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// Creates the boss figure, seats and stands him, measures his distance to places and keeps his
// standing spot in a config section. make_boss comes first and needs a built map; without a boss
// the other methods do nothing or give a neutral answer. boss_chair_near picks the chair and
// boss_sit the way to it, and _boss_chair then remembers it for anchoring and standing up. Saving
// rides on a frame clock subscription and waits for _spot_live, which the restoring, arriving and
// carrying methods set.
const QString TAG = u"world"_s;
const QString SECTION = u"boss"_s;
const QString OFFLINE = u"offline"_s;
// Saved coordinates beyond this are nonsense, whatever the map.
constexpr double FAR_OUT = 1.0e6;

// A saved coordinate: −1 when it is missing or not a plain finite number of sensible size.
double coordinate(const QVariant& v) {
    // Going through text accepts a number and a numeric string alike: " 12.5 " gives 12.5, while
    // "abc" and 1e7 both give −1. That −1 passes the range test in _spot_usable, so there the
    // walkability of its cell decides.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(d) && std::abs(d) < FAR_OUT ? d : -1.0;
}
} // namespace

// A second call returns the existing boss and ignores its clock argument. Before the map is built
// there is no spawn cell or grid to give him, so the result is null.
Boss* OfficeWorld::make_boss(FrameClock* clock) {
    if (boss)
        return boss;
    if (!_built)
        return nullptr;
    boss = new Boss(this);
    boss->tiles = &_grid;
    // The list is put together anew at each call, so employees who come, go or move count without
    // registering him again. Figures with an empty body rectangle add no obstacle.
    boss->bodies = [this] {
        QList<QRectF> out = _wall_feet;
        if (!figure_source)
            return out;
        for (const Employee* e : figure_source()) {
            const QRectF body = e ? e->body_rect() : QRectF();
            if (!body.isEmpty())
                out.append(body);
        }
        return out;
    };
    boss->place_at(feet(_spawn), u"down"_s);
    // He may have set off to a chair just before its employee came back.
    connect(boss, &Boss::sat_down, this, &OfficeWorld::boss_check_chair);
    // Until a spot has been restored or chosen, saving stays off; otherwise the spawn cell set
    // above could overwrite the spot still in the file.
    _spot_live = false;
    _last_spot.clear();
    _boss_clock = clock ? clock : &FrameClock::shared();
    // The world may have been shown before he existed; now that boss and clock are both set, the
    // subscription can start.
    _update_save_timer();
    return boss;
}

void OfficeWorld::set_on_screen(bool on) {
    _on_screen = on;
    _update_save_timer();
}

void OfficeWorld::_update_save_timer() {
    // The timer rides the frame clock only while the world shows, so a hidden office costs nothing.
    const bool want = _on_screen && _boss_clock && boss;
    // Zero in _save_sub means no subscription, so repeated calls with the same wish neither
    // subscribe twice nor unsubscribe twice.
    if (want && _save_sub == 0) {
        _save_elapsed = 0.0;
        _save_sub = _boss_clock->subscribe(this, [this](double dt) { _save_tick(dt); });
    } else if (!want && _save_sub != 0) {
        _boss_clock->unsubscribe(_save_sub);
        _save_sub = 0;
    }
}

void OfficeWorld::_save_tick(double dt) {
    _save_elapsed += dt;
    // A hair of slack, so that thirty frames of 0.1 s make three seconds.
    if (_save_elapsed + 1e-9 < BOSS_SAVE_SECONDS)
        return;
    // The overrun is carried on: a total of 3.05 s leaves 0.05 s for the next round. When the
    // slack lets through a total just under the limit, max lifts the tiny negative rest to zero.
    _save_elapsed = std::max(0.0, _save_elapsed - BOSS_SAVE_SECONDS);
    save_boss_spot();
}

// --- Chairs ----------------------------------------------------------------------------------------------

QHash<QString, const Employee*> OfficeWorld::_figures_by_name() const {
    // Two figures with the same name leave the later one in the table. The pointers are borrowed
    // from figure_source, so use the table at once and don't keep it.
    QHash<QString, const Employee*> out;
    if (!figure_source)
        return out;
    for (const Employee* e : figure_source()) {
        if (e && !e->emp_name.isEmpty())
            out.insert(e->emp_name, e);
    }
    return out;
}

QPointF OfficeWorld::chair_centre(const Chair& chair) {
    return {TILE * chair.cell.x() + TILE / 2.0, TILE * chair.cell.y() + TILE / 2.0};
}

// A chair without a seat number belongs to nobody and is never taken. An employee's chair is taken
// only while that employee has a figure that is not offline, so the boss may borrow it meanwhile.
bool OfficeWorld::boss_chair_taken(int chair) const {
    if (chair < 0 || chair >= _chairs.size() || _chairs[chair].seat < 0)
        return false;
    const QString name = employee_at(_chairs[chair].seat);
    if (name.isEmpty())
        return false;
    const Employee* e = _figures_by_name().value(name);
    return e && e->state != OFFLINE;
}

int OfficeWorld::boss_chair_near() const {
    if (!boss)
        return -1;
    // While he sits or hops the answer is the chair he holds, not the nearest one, so the anchor
    // does not jump to a neighbour.
    if (boss->seated || boss->busy)
        return _boss_chair;
    const QPointF from = boss->position - QPointF(0, 8);
    int best = -1;
    double best_d = std::numeric_limits<double>::infinity();
    for (int i = 0; i < _chairs.size(); ++i) {
        // The taken test stands last in the condition because it builds a table of all figures;
        // only a chair that would win pays for it.
        const double d = QLineF(from, chair_centre(_chairs[i])).length();
        // On an equal distance the later chair wins.
        if (d <= Boss::SIT_NEAR && d <= best_d && !boss_chair_taken(i)) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

bool OfficeWorld::boss_sit() {
    if (!boss || boss->seated || boss->busy)
        return false;
    const int i = boss_chair_near();
    if (i < 0)
        return false;
    const Chair& chair = _chairs[i];

    // A chair entered from behind has one approach, the cell opposite to its facing. Any other
    // chair may be entered from its four side neighbours.
    QList<QPoint> approaches;
    if (chair.from_behind) {
        approaches.append(chair.cell - Layout::facing_vector(chair.facing));
    } else {
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            approaches.append(chair.cell + d);
    }
    const QPoint own = cell_of(boss->position);
    QList<QPointF> best;
    for (const QPoint c : std::as_const(approaches)) {
        if (!is_walkable(c))
            continue;
        // On his own cell the path is one point, so an empty list can mean "no way" for every
        // approach. The fewest points win, and on a tie the earlier approach stays.
        const QList<QPointF> path = c == own ? QList<QPointF>{feet(c)} : boss_path(own, c);
        if (!path.isEmpty() && (best.isEmpty() || path.size() < best.size()))
            best = path;
    }
    if (best.isEmpty())
        return false;
    // Set before the sitting starts, because boss_chair_near and boss_check_chair read it as soon
    // as he is busy or seated.
    _boss_chair = i;
    boss->sit_on(best, sitting_point(chair.cell, chair.facing, chair.pull), chair.facing);
    return true;
}

void OfficeWorld::boss_stand() {
    if (boss)
        boss->stand_up();
}

// Only the stronger axis of v counts: (30, −12) gives the cell to the right of the chair. If that
// cell is blocked he still stands up, on the spot his figure chooses.
void OfficeWorld::boss_stand_toward(QPointF v) {
    if (!boss || !boss->seated || boss->busy || _boss_chair < 0 || _boss_chair >= _chairs.size())
        return;
    const auto sign = [](double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); };
    // A tie counts as horizontal.
    const QPoint dv = std::abs(v.x()) >= std::abs(v.y()) ? QPoint(sign(v.x()), 0) : QPoint(0, sign(v.y()));
    const QPoint n = _chairs[_boss_chair].cell + dv;
    bool free = is_walkable(n);
    if (free) {
        const QHash<QString, const Employee*> figures = _figures_by_name();
        for (const Employee* e : figures) {
            // Only visible, standing employees block the cell.
            if (e->visible() && !e->seated && cell_of(e->position) == n) {
                free = false;
                break;
            }
        }
    }
    if (free)
        boss->stand_up(feet(n));
    else
        boss->stand_up();
}

QPointF OfficeWorld::boss_chair_anchor() const {
    if (!boss)
        return {};
    const int i = boss_chair_near();
    if (i < 0 || i >= _chairs.size())
        return boss->position;
    return chair_centre(_chairs[i]) - QPointF(0, CHAIR_ANCHOR_RISE);
}

// Does nothing while he is still hopping; the sat_down signal brings the check back once he has
// settled.
void OfficeWorld::boss_check_chair() {
    if (boss && boss->seated && !boss->busy && boss_chair_taken(_boss_chair))
        boss->stand_up();
}

// --- Distances and fronts --------------------------------------------------------------------------------

double OfficeWorld::distance_to_rect(QPointF p, const QRectF& rect) {
    // An empty rectangle stands for a place the map lacks, and infinity makes each "near enough"
    // test on it fail.
    if (rect.isEmpty())
        return std::numeric_limits<double>::infinity();
    // Clamping each axis gives the nearest point of the rectangle, or p itself when inside. For a
    // rectangle from (0, 0) to (32, 32) and p = (40, 38) that is (32, 32), at distance 10.
    const QPointF nearest(std::clamp(p.x(), rect.left(), rect.right()), std::clamp(p.y(), rect.top(), rect.bottom()));
    return QLineF(p, nearest).length();
}

double OfficeWorld::boss_distance(const QRectF& rect) const {
    return boss ? distance_to_rect(boss->position, rect) : std::numeric_limits<double>::infinity();
}

QPointF OfficeWorld::boss_desk_anchor() const {
    const QRectF r = boss_desk_rect();
    return r.isEmpty() ? feet(_spawn) : QPointF(r.center().x(), r.top() + 6);
}

QPointF OfficeWorld::elevator_front() const {
    const QRectF r = elevator_rect();
    return r.isEmpty() ? feet(_spawn) : QPointF(r.center().x(), r.bottom() + 16);
}

QPointF OfficeWorld::exit_front() const {
    const QRectF r = exit_rect();
    return r.isEmpty() ? feet(_spawn) : QPointF(r.center().x(), r.top() + 16);
}

// --- The saved spot --------------------------------------------------------------------------------------

QString OfficeWorld::boss_file() { return FloorData::path(QString::fromLatin1(BOSS_FILE)); }

// Rounds as the saved values do, so a shift below a pixel causes no write: (100.4, 57.6) facing
// down becomes "100,58,down".
QString OfficeWorld::spot_text(QPointF spot, const QString& facing) {
    return u"%1,%2,%3"_s.arg(qRound(spot.x())).arg(qRound(spot.y())).arg(facing);
}

bool OfficeWorld::_spot_usable(QPointF p) const {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) >= FAR_OUT || std::abs(p.y()) >= FAR_OUT)
        return false;
    return is_walkable(cell_of(p));
}

QPointF OfficeWorld::_entry_point() const { return elevator_rect().isEmpty() ? feet(_spawn) : elevator_front(); }

void OfficeWorld::restore_boss_spot() {
    // Set before the early returns, so saving works from now on even when the file had nothing
    // usable.
    _spot_live = true;
    _last_spot.clear();
    if (!boss)
        return;
    // A missing, unreadable or nonsensical file leaves him where he is.
    const QVariantMap saved = ConfigFile::section(boss_file(), SECTION);
    const QPointF p(coordinate(saved.value(u"x"_s)), coordinate(saved.value(u"y"_s)));
    if (!_spot_usable(p))
        return;
    boss->place_at(p, saved.value(u"facing"_s, u"down"_s).toString());
    // Taken from the placed figure in the form save_boss_spot compares, so an unmoved boss is not
    // written straight back.
    _last_spot = spot_text(boss->stand_spot(), boss->facing);
}

void OfficeWorld::arrive_by_elevator() {
    _spot_live = true;
    _last_spot.clear();
    if (boss)
        boss->place_at(_entry_point(), u"down"_s);
}

// With live false he is placed but his spot is not saved. An unusable point puts him at the entry,
// facing down, and the given facing is dropped.
void OfficeWorld::carry_boss(QPointF point, const QString& facing, bool live) {
    _spot_live = live;
    _last_spot.clear();
    if (!boss)
        return;
    if (_spot_usable(point))
        boss->place_at(point, facing);
    else
        boss->place_at(_entry_point(), u"down"_s);
}

void OfficeWorld::save_boss_spot() {
    if (!_spot_live || !boss || !_on_screen)
        return;
    const QPointF spot = boss->stand_spot();
    const QString text = spot_text(spot, boss->facing);
    if (text == _last_spot)
        return;
    const QString file = boss_file();
    const QVariantMap values{{u"x"_s, qRound(spot.x())}, {u"y"_s, qRound(spot.y())}, {u"facing"_s, boss->facing}};
    if (!ConfigFile::replace_section(file, SECTION, values)) {
        // The last text stays, so the next tick tries again; said once until a write works.
        if (!_save_failing)
            AppLog::warn(TAG, u"사장 위치를 저장하지 못함"_s, {{u"path"_s, file}});
        _save_failing = true;
        return;
    }
    _save_failing = false;
    _last_spot = text;
}

// Call it while the world is still on screen, since save_boss_spot refuses to write otherwise. The
// text is cleared after the save; cleared before, it would force a write of an unchanged spot.
void OfficeWorld::leave_floor() {
    save_boss_spot();
    _last_spot.clear();
}
