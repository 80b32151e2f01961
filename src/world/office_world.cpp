/*
 * Turns the letter map from Layout into a grid, seats and zones, answers position and path
 * questions about them, and decides which employee sits where. build comes first: it scans the
 * map, groups seats and desks into zones, then reads the saved tables, whose seat and zone numbers
 * depend on the scan order. _seat_table maps names to seats and _zone_table maps teams to zones;
 * set_employees and apply_shared_seats change and save them, and reload_seats reads them again.
 * The path searches put their marks on the shared _grid before searching it.
 */
#include "world/office_world.h"

#include "core/app_log.h"
#include "core/config_file.h"
#include "core/floor_data.h"
#include "world/layout.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
const QString TAG = u"world"_s;
const QString SEATS_FILE = u"seats.cfg"_s;
// This name and the next serve both as sections of the file and as keys of the shared JSON, so
// renaming one cuts off tables already saved.
const QString SEATS = u"seats"_s;
const QString ZONES = u"zones"_s;

// Rounds down instead of towards zero: a point just left of or above the map gives −1, where a
// bare cast would give 0 and land inside.
int floor_div(double v) { return int(std::floor(v / OfficeWorld::TILE)); }

QRect grow(const QRect& r, QPoint c) { return r.isEmpty() ? QRect(c, QSize(1, 1)) : r.united(QRect(c, QSize(1, 1))); }

// Entries of a seat or zone table whose index is a whole number from 0 to count − 1.
QMap<QString, int> in_range(const QJsonObject& table, int count) {
    QMap<QString, int> out;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const QJsonValue v = it.value();
        if (it.key().isEmpty() || !v.isDouble())
            continue;
        const double d = v.toDouble();
        // The range is checked before the cast, as casting a double beyond int's range is
        // undefined. With 16 seats, 15 passes while 16, −1 and 2.5 are dropped. Two names with the
        // same index both pass.
        if (d != std::floor(d) || d < 0 || d >= count)
            continue;
        out.insert(it.key(), int(d));
    }
    return out;
}

// Values arrive as text and names in encoded form. A bad entry is dropped on its own and the rest
// still load.
QMap<QString, int> read_section(const QString& file, const QString& section, int count) {
    QMap<QString, int> out;
    const QVariantMap values = ConfigFile::section(file, section);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        bool ok = false;
        const int v = it.value().toString().trimmed().toInt(&ok);
        const QString name = ConfigFile::decode_key(it.key());
        if (ok && v >= 0 && v < count && !name.isEmpty())
            out.insert(name, v);
    }
    return out;
}

QJsonObject to_json(const QMap<QString, int>& table) {
    QJsonObject out;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QVariantMap to_section(const QMap<QString, int>& table) {
    QVariantMap out;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        out.insert(ConfigFile::encode_key(it.key()), it.value());
    return out;
}
} // namespace

OfficeWorld::OfficeWorld(QObject* parent) : QObject(parent) {
    visitors = [this] { return remote_points(); };
}

// --- Building ------------------------------------------------------------------------------------

void OfficeWorld::build() {
    // A second run would append the same seats, chairs and zones again. Changes to floor_number or
    // floor_total after the first run do not reach the map.
    if (_built)
        return;
    // Has to be set before apply_shared_seats is called below, which would otherwise store the
    // tables as pending again.
    _built = true;
    _rooms = Layout::plan(floor_number, floor_total);
    _layout_key = _rooms.join(u',');
    const QJsonObject map = Layout::build(_rooms);
    _ground = map.value(u"ground"_s).toVariant().toStringList();
    _objects = map.value(u"objects"_s).toVariant().toStringList();
    _size = QSize(_ground.isEmpty() ? 0 : int(_ground.first().size()), int(_ground.size()));

#ifdef QUORVEL_DEBUG_BUILD
    // A ragged map is dropped whole, so the scans below find nothing instead of indexing past a
    // short row.
    for (int y = 0; y < _size.height(); ++y) {
        if (_ground[y].size() != _size.width() || _objects.value(y).size() != _size.width()) {
            AppLog::warn(TAG, u"맵 %1행 길이 오류"_s.arg(y));
            _ground.clear();
            _objects.clear();
            _size = QSize(0, 0);
            break;
        }
    }
#endif

    // Zones need the seats, and loading needs the counts of both to reject bad indices. Shared
    // tables come last so that they replace the saved ones.
    _scan();
    _find_zones();
    _load_seats();
    if (_pending_shared) {
        const auto [seats, zones] = *std::exchange(_pending_shared, std::nullopt);
        apply_shared_seats(seats, zones);
    }
}

// Seats are numbered row by row from left to right, and the saved and shared tables refer to these
// numbers, so a changed template can give old entries another chair. Next to the lobby the office
// starts at x = 9; its first seats lie on row 4 at x = 10, 13, 15 and 18 and get the numbers 0 to
// 3.
void OfficeWorld::_scan() {
    _grid = Grid(_size);
    for (int y = 0; y < _size.height(); ++y) {
        const QString& g_row = _ground[y];
        const QString o_row = _objects.value(y);
        for (int x = 0; x < _size.width(); ++x) {
            const QPoint cell(x, y);
            const QChar g = x < g_row.size() ? g_row[x] : QChar(u'.');
            const QChar o = x < o_row.size() ? o_row[x] : QChar(Layout::BLANK);
            // Either layer can block a cell. Chairs and desks are solid, so seat cells fail
            // is_walkable.
            _grid.set_solid(cell, Layout::is_solid(Layout::ground_tile(g, x, y)) ||
                                      Layout::is_solid(Layout::object_tile(o)));

            if (Layout::ELEVATOR_KEYS.contains(g))
                _elevator = grow(_elevator, cell);
            else if (Layout::EXIT_KEYS.contains(g))
                _exit = grow(_exit, cell);

            const auto facing = Layout::SEAT_FACING.constFind(o);
            if (facing != Layout::SEAT_FACING.cend()) {
                const QPoint v = Layout::facing_vector(facing.value());
                // One step against the facing is the exit, one step along it the desk. The
                // right-facing seat at (10, 4) has its exit at (9, 4) and its desk at (11, 4).
                Seat seat{int(_seats.size()), cell, facing.value(), cell - v, cell + v};
                _seat_of_cell.insert(cell, seat.index);
                _chairs.append(Chair{cell, seat.facing, SEAT_PULL, true, seat.index});
                _seats.append(seat);
            } else if (o == QChar(Layout::BOSS_CHAIR_KEY)) {
                // The boss chair goes into _chairs but not into _seats, so _assign cannot give it
                // to an employee.
                _chairs.append(Chair{cell, Layout::BOSS_CHAIR_FACING, 0.0, false, -1});
            } else if (Layout::BOSS_DESK_KEYS.contains(o)) {
                _boss_desk = grow(_boss_desk, cell);
            } else if (o == QChar(Layout::SPAWN_KEY)) {
                _spawn = cell;
            } else if (o == QChar(Layout::ENTRANCE_KEY)) {
                _entrance = cell;
            }
        }
    }
    // The exit takes in the wall row below the mat.
    if (!_exit.isEmpty())
        _exit.setHeight(_exit.height() + 1);

    // In front of a back wall the boss keeps the distance he has at the elevator's front, so that he
    // stands on the floor before the wall instead of over its face.
    _wall_feet.clear();
    // Runs after the grid is filled because is_walkable reads it. A wall cell with furniture right
    // below it gets no strip.
    for (int y = 0; y + 1 < _size.height(); ++y) {
        const QString& g_row = _ground[y];
        for (int x = 0; x < _size.width() && x < g_row.size(); ++x) {
            if (Layout::BACK_WALL_KEYS.contains(g_row[x]) && is_walkable(QPoint(x, y + 1)))
                _wall_feet.append(QRectF(TILE * x, TILE * (y + 1), TILE, WALL_FOOT));
        }
    }
}

// Flood-fills neighbouring seat and desk cells into clusters and numbers these as zones, in
// reading order of their top-left cells. In the office the empty column between two a[]z groups
// parts them, which makes four zones; zone 0 holds seats 0, 1, 4 and 5.
void OfficeWorld::_find_zones() {
    QHash<QPoint, int> marked; // seat cells → seat index, desk cells → -1
    for (const Seat& s : std::as_const(_seats)) {
        if (!marked.contains(s.desk))
            marked.insert(s.desk, -1);
    }
    // Seats are entered after the desks so that a cell which is both keeps its seat index.
    for (const Seat& s : std::as_const(_seats))
        marked.insert(s.cell, s.index);

    struct Component {
        QPoint top_left;
        QList<int> seats;
    };
    QList<Component> found;
    QSet<QPoint> seen;
    static constexpr QPoint STEPS[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < _size.height(); ++y) {
        for (int x = 0; x < _size.width(); ++x) {
            const QPoint start(x, y);
            if (!marked.contains(start) || seen.contains(start))
                continue;
            Component comp{start, {}};
            QList<QPoint> todo{start};
            seen.insert(start);
            while (!todo.isEmpty()) {
                const QPoint c = todo.takeLast();
                if (c.y() < comp.top_left.y() || (c.y() == comp.top_left.y() && c.x() < comp.top_left.x()))
                    comp.top_left = c;
                const int seat = marked.value(c);
                if (seat >= 0)
                    comp.seats.append(seat);
                for (const QPoint step : STEPS) {
                    const QPoint n = c + step;
                    if (marked.contains(n) && !seen.contains(n)) {
                        seen.insert(n);
                        todo.append(n);
                    }
                }
            }
            if (comp.seats.isEmpty())
                continue;
            const bool sideways = std::all_of(comp.seats.cbegin(), comp.seats.cend(), [this](int i) {
                return _seats[i].facing == QLatin1String("left") || _seats[i].facing == QLatin1String("right");
            });
            // _assign hands out a zone's seats in this order: clusters that face sideways fill row
            // by row, others column by column.
            std::sort(comp.seats.begin(), comp.seats.end(), [this, sideways](int a, int b) {
                const QPoint ca = _seats[a].cell;
                const QPoint cb = _seats[b].cell;
                if (sideways)
                    return ca.y() != cb.y() ? ca.y() < cb.y() : ca.x() < cb.x();
                return ca.x() != cb.x() ? ca.x() < cb.x() : ca.y() < cb.y();
            });
            found.append(comp);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Component& a, const Component& b) {
        return a.top_left.y() != b.top_left.y() ? a.top_left.y() < b.top_left.y() : a.top_left.x() < b.top_left.x();
    });
    for (const Component& comp : std::as_const(found)) {
        for (int seat : comp.seats)
            _zone_of_seat.insert(seat, int(_zones.size()));
        _zones.append(comp.seats);
    }
}

// --- Map queries -----------------------------------------------------------------------------------

QRectF OfficeWorld::map_rect() const {
    return QRectF(0, 0, _size.width() * TILE, _size.height() * TILE);
}

bool OfficeWorld::in_map(QPoint c) const {
    return c.x() >= 0 && c.y() >= 0 && c.x() < _size.width() && c.y() < _size.height();
}

bool OfficeWorld::is_walkable(QPoint c) const { return in_map(c) && !_grid.is_solid(c); }

QString OfficeWorld::ground_tile(QPoint c) const {
    // The row length is tested as well, since the check in build exists in debug builds alone.
    if (!in_map(c) || c.x() >= _ground[c.y()].size())
        return {};
    return Layout::ground_tile(_ground[c.y()][c.x()], c.x(), c.y());
}

QString OfficeWorld::object_tile(QPoint c) const {
    if (!in_map(c) || c.x() >= _objects.value(c.y()).size())
        return {};
    return Layout::object_tile(_objects[c.y()][c.x()]);
}

QPointF OfficeWorld::seat_position(int index) const {
    if (index < 0 || index >= _seats.size())
        return {};
    return sitting_point(_seats[index].cell, _seats[index].facing, SEAT_PULL);
}

QPointF OfficeWorld::feet(QPoint c) { return QPointF(TILE * c.x() + 16, TILE * c.y() + 24); }

// The 4-pixel shift lets points slightly below a cell's lower edge still count as that cell.
// Someone sitting with facing down is placed 2 pixels past the chair's edge, and the shift brings
// that point back into the chair's cell.
QPoint OfficeWorld::cell_of(QPointF p) { return QPoint(floor_div(p.x()), floor_div(p.y() - 4)); }

QPoint OfficeWorld::tap_cell(QPointF p) { return QPoint(floor_div(p.x()), floor_div(p.y())); }

QRectF OfficeWorld::pixels(const QRect& cells) {
    if (cells.isEmpty())
        return {};
    return QRectF(cells.x() * TILE, cells.y() * TILE, cells.width() * TILE, cells.height() * TILE);
}

// A positive pull moves sideways sitters in the direction they face; up and down ignore it. An
// unknown facing is treated as down.
QPointF OfficeWorld::sitting_point(QPoint chair, const QString& facing, double pull) {
    const double x = TILE * chair.x() + 16;
    if (facing == QLatin1String("up"))
        return {x, TILE * chair.y() + 12.0};
    if (facing == QLatin1String("left") || facing == QLatin1String("right"))
        return {x + pull * Layout::facing_vector(facing).x(), TILE * chair.y() + 20.0};
    return {x, TILE * (chair.y() + 1) + 2.0};
}

// --- Path searches -------------------------------------------------------------------------------

QList<QPointF> OfficeWorld::boss_path(QPoint a, QPoint b) {
    if (!in_map(a) || !in_map(b))
        return {};
    Grid::Mark mark(_grid);
    // The start is opened because it may be a solid cell such as a chair. The goal keeps its
    // state, unlike in employee_path.
    mark.walkable(a);
    const QList<QPoint> cells = _grid.find_path(a, b);
    QList<QPointF> out;
    for (qsizetype i = 1; i < cells.size(); ++i)
        out.append(feet(cells[i]));
    return out;
}

// Routes to or from a chair go through its exit cell and stop at the goal's exit, not on the
// chair. From seat 1 at (13, 4) to seat 2 at (15, 4) both exits are (14, 4), so the path is that
// single point.
QList<QPointF> OfficeWorld::employee_path(QPoint a, QPoint b, const QList<QPoint>& blocked) {
    if (!in_map(a) || !in_map(b))
        return {};
    Grid::Mark mark(_grid);
    for (const QPoint c : blocked) {
        if (c != a && c != b)
            mark.solid(c);
    }

    const int seat_a = seat_at(a);
    const int seat_b = seat_at(b);
    if (a != b && (seat_a >= 0 || seat_b >= 0)) {
        const QPoint ea = seat_a >= 0 ? _seats[seat_a].exit : a;
        const QPoint eb = seat_b >= 0 ? _seats[seat_b].exit : b;
        // Tested with the blocked cells already marked, so a blocked exit fails here and the
        // direct search below takes over.
        if (is_walkable(ea) && is_walkable(eb)) {
            // The blocked list is not passed on, because its cells are already solid on the shared
            // _grid. Both ends are walkable and chairs are solid, so the inner call meets no seat
            // and goes no deeper.
            const QList<QPointF> middle = ea == eb ? QList<QPointF>() : employee_path(ea, eb);
            if (ea == eb || !middle.isEmpty()) {
                QList<QPointF> out;
                if (seat_a >= 0)
                    out.append(feet(ea));
                out += middle;
                return out;
            }
        }
    }

    // Serves plain floor cells, and chairs whose exits gave no route; opening both ends lets the
    // search step straight off or onto a chair.
    mark.walkable(a);
    mark.walkable(b);
    const QList<QPoint> cells = _grid.find_path(a, b);
    QList<QPointF> out;
    for (qsizetype i = 1; i < cells.size(); ++i)
        out.append(feet(cells[i]));
    return out;
}

// --- Zones and seats -----------------------------------------------------------------------------

QRect OfficeWorld::zone_cells(int zone) const {
    QRect r;
    for (int seat : _zones.value(zone)) {
        r = grow(r, _seats[seat].cell);
        r = grow(r, _seats[seat].desk);
    }
    return r;
}

QString OfficeWorld::employee_at(int seat) const {
    for (auto it = _seat_table.cbegin(); it != _seat_table.cend(); ++it) {
        if (it.value() == seat)
            return it.key();
    }
    return {};
}

QJsonObject OfficeWorld::seat_map() const { return {{SEATS, to_json(_seat_table)}, {ZONES, to_json(_zone_table)}}; }

// A sign sits at the mean x of its zone's chair centres, 20 pixels above the topmost seat row.
// With 32-pixel tiles and the lobby to the left, zone 0 has centres at 336 and 432, so its sign is
// at (384, 108).
QMap<QString, QPointF> OfficeWorld::zone_signs() const {
    QMap<QString, QPointF> out;
    for (auto it = _zone_table.cbegin(); it != _zone_table.cend(); ++it) {
        const QList<int> seats = _zones.value(it.value());
        if (seats.isEmpty() || !_team_names.contains(it.key()))
            continue;
        double sum = 0;
        int top = std::numeric_limits<int>::max();
        for (int s : seats) {
            sum += TILE * _seats[s].cell.x() + 16;
            top = std::min(top, _seats[s].cell.y());
        }
        out.insert(it.key(), QPointF(sum / double(seats.size()), TILE * top - 20.0));
    }
    return out;
}

void OfficeWorld::set_employees(const QJsonArray& employees, const QString& selected, const QStringList& teams) {
    Q_UNUSED(selected)
    _team_names = teams;
    // Before build just the team names are kept; the employees have to be passed again afterwards.
    if (!_built)
        return;
    if (_assign(employees, teams)) {
        _save_seats();
        // Announced once apply_shared_seats has been called, so that a local assignment does not
        // go out ahead of the shared tables.
        if (seat_authority && _server_known)
            emit seats_assigned(seat_map());
    }
}

// Keeps present seats where they still fit and returns whether either table changed. The order of
// the steps matters: zones decide which seats fit, and misfits are cleared before free seats are
// handed out.
bool OfficeWorld::_assign(const QJsonArray& employees, const QStringList& team_list) {
    const QMap<QString, int> old_seats = _seat_table;
    const QMap<QString, int> old_zones = _zone_table;

    QStringList names;
    QHash<QString, QString> team_of;
    for (const QJsonValue& v : employees) {
        const QJsonObject rec = v.toObject();
        const QString name = rec.value(u"name"_s).toString();
        if (name.isEmpty() || team_of.contains(name))
            continue;
        names.append(name);
        team_of.insert(name, rec.value(u"team"_s).toString());
    }
    QStringList teams;
    for (const QString& t : team_list) {
        if (!t.isEmpty() && !teams.contains(t))
            teams.append(t);
    }
    // An empty employee list leaves the seat table alone, and the zone table too if there are no
    // teams, so a call without data does not wipe saved places.
    const QSet<QString> name_set(names.cbegin(), names.cend());
    const QSet<QString> team_set(teams.cbegin(), teams.cend());

    // 1. Zones for teams.
    if (!names.isEmpty() || !teams.isEmpty())
        _zone_table.removeIf([&](const auto& it) { return !team_set.contains(it.key()); });
    for (const QString& team : std::as_const(teams)) {
        if (_zone_table.contains(team))
            continue;
        // Read anew for each team, so a zone just given out counts as taken. When the zones run
        // out, the remaining teams have none and their members are seated like employees without a
        // team.
        const QList<int> held = _zone_table.values();
        for (int z = 0; z < _zones.size(); ++z) {
            if (!held.contains(z)) {
                _zone_table.insert(team, z);
                break;
            }
        }
    }

    // 2. Seats of employees who left.
    if (!names.isEmpty())
        _seat_table.removeIf([&](const auto& it) { return !name_set.contains(it.key()); });

    // 3. Owned zones and the zone each employee wants.
    QSet<int> owned;
    for (const QString& team : std::as_const(teams)) {
        if (_zone_table.contains(team))
            owned.insert(_zone_table.value(team));
    }
    const auto wanted = [&](const QString& name) {
        const QString team = team_of.value(name);
        return team.isEmpty() || !team_set.contains(team) ? -1 : _zone_table.value(team, -1);
    };
    const auto unowned = [&](int seat) {
        const int z = zone_of_seat(seat);
        return z >= 0 && !owned.contains(z);
    };
    const auto fits = [&](int seat, int zone) { return zone >= 0 ? zone_of_seat(seat) == zone : unowned(seat); };

    // Who holds which seat; of two employees holding the same seat, the earlier in the list keeps it.
    QHash<int, QString> holder;
    for (const QString& name : std::as_const(names)) {
        const int seat = _seat_table.value(name, -1);
        if (seat < 0)
            continue;
        if (seat >= _seats.size() || holder.contains(seat))
            _seat_table.remove(name);
        else
            holder.insert(seat, name);
    }
    const auto free_unowned_seat = [&]() {
        for (int s = 0; s < _seats.size(); ++s) {
            if (unowned(s) && !holder.contains(s))
                return true;
        }
        return false;
    };

    // 5. Seats that no longer fit.
    for (const QString& name : std::as_const(names)) {
        const int seat = _seat_table.value(name, -1);
        const int zone = wanted(name);
        if (seat < 0 || fits(seat, zone))
            continue;
        // Team members give up a misfit seat even if their zone is full. Those without a zone
        // leave a team's zone when an unowned seat is free and otherwise stay.
        if (zone >= 0 || free_unowned_seat()) {
            _seat_table.remove(name);
            holder.remove(seat);
        }
    }

    // 6. Seats for those without one.
    for (const QString& name : std::as_const(names)) {
        if (_seat_table.contains(name))
            continue;
        const int zone = wanted(name);
        int pick = -1;
        // Own zone first, then unowned seats, then any free one. Say two teams own zones 0 and 1
        // and the first has five members: on an empty floor four take 0, 1, 4 and 5, and the fifth
        // goes to 8, the first seat of zone 2.
        if (zone >= 0) {
            for (int s : _zones.value(zone)) {
                if (!holder.contains(s)) {
                    pick = s;
                    break;
                }
            }
        }
        for (int s = 0; pick < 0 && s < _seats.size(); ++s) {
            if (unowned(s) && !holder.contains(s))
                pick = s;
        }
        for (int s = 0; pick < 0 && s < _seats.size(); ++s) {
            if (!holder.contains(s))
                pick = s;
        }
        if (pick >= 0) {
            _seat_table.insert(name, pick);
            holder.insert(pick, name);
        }
    }

    // Employees left without a chair are not drawn on this floor; say so once for each.
    _seatless_noted.removeIf([&](const QString& n) { return !name_set.contains(n) || _seat_table.contains(n); });
    for (const QString& name : std::as_const(names)) {
        if (!_seat_table.contains(name) && !_seatless_noted.contains(name)) {
            _seatless_noted.insert(name);
            AppLog::info(TAG, u"자리가 모자라 그리지 않음"_s, {{u"name"_s, name}, {u"seats"_s, int(_seats.size())}});
        }
    }

    // Compared with the copies from the start, so a seat given up and picked again is no change.
    return _seat_table != old_seats || _zone_table != old_zones;
}

void OfficeWorld::apply_shared_seats(const QJsonObject& seats, const QJsonObject& zones) {
    _server_known = true;
    if (!_built) {
        // Nothing to check the indices against yet: adopted once the map and the saved tables are there.
        _pending_shared = {seats, zones};
        return;
    }
    // Two empty tables count as nothing shared yet: the authority offers its own seats, others
    // keep theirs.
    if (seats.isEmpty() && zones.isEmpty()) {
        if (seat_authority && !_seat_table.isEmpty())
            emit seats_assigned(seat_map());
        return;
    }
    const QMap<QString, int> new_seats = in_range(seats, int(_seats.size()));
    const QMap<QString, int> new_zones = in_range(zones, int(_zones.size()));
    if (new_seats == _seat_table && new_zones == _zone_table)
        return;
    // Replaced as a whole, not merged, and without a signal, so adopted tables are not sent back.
    _seat_table = new_seats;
    _zone_table = new_zones;
    _save_seats();
}

// The map and its zones stay. Clearing _server_known holds back seats_assigned from set_employees
// until shared tables arrive anew.
void OfficeWorld::reload_seats() {
    _seat_table.clear();
    _zone_table.clear();
    _server_known = false;
    _pending_shared.reset();
    _seatless_noted.clear();
    if (_built)
        _load_seats();
}

void OfficeWorld::_load_seats() {
    // The tables belong to the floor they were read from; later writes go to the same file.
    _seats_file = FloorData::path(SEATS_FILE);
    _seat_table = read_section(_seats_file, SEATS, int(_seats.size()));
    _zone_table = read_section(_seats_file, ZONES, int(_zones.size()));
}

void OfficeWorld::_save_seats() const {
    // The path stays empty until _load_seats has run.
    if (_seats_file.isEmpty())
        return;
    // A failed write leaves the tables as they are in memory; the next change writes again.
    const bool ok = ConfigFile::replace_section(_seats_file, SEATS, to_section(_seat_table)) &&
                    ConfigFile::replace_section(_seats_file, ZONES, to_section(_zone_table));
    if (!ok)
        AppLog::warn(TAG, u"자리표를 저장하지 못함"_s, {{u"path"_s, _seats_file}});
}
