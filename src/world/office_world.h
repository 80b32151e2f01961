#pragma once

#include "world/grid.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// One floor of the office: the map built from the floor's rooms, its special places (seats, boss
// chairs, boss desk, elevator, exit mat, spawn and entrance), the path grid with the boss's and the
// employees' path searches, and the team zones with the seat map that puts every employee in a chair.
//
// It draws nothing; figures, laptops and the view read what they need from it. The view sets
// `floor_number` and `floor_total` and then calls `build` once. Main thread only.
class OfficeWorld : public QObject {
    Q_OBJECT

public:
    static constexpr int TILE = 32;
    // A seated employee sits this far toward its desk.
    static constexpr double SEAT_PULL = 8.0;

    struct Seat {
        int index = -1;
        QPoint cell;
        QString facing;
        QPoint exit; // the cell behind the chair
        QPoint desk; // the cell in front of it
    };
    // A chair the boss may sit in: every employee seat (reached only from behind it) and every boss chair.
    struct Chair {
        QPoint cell;
        QString facing;
        double pull = 0.0;
        bool from_behind = false;
        int seat = -1; // the seat index, -1 for a boss chair
    };

    explicit OfficeWorld(QObject* parent = nullptr);

    // Set by the view before `build`.
    int floor_number = 0;
    int floor_total = 1;
    // Set by the shell before it hands over a server seat map: this client may seed and change the
    // shared assignment (the floor's owner, neither an executive nor a guest).
    bool seat_authority = false;

    // Builds the map from the floor's plan, finds its places, the zones and the grid, and loads the
    // floor's seats.cfg. Once per world; later calls do nothing.
    void build();
    [[nodiscard]] bool is_built() const { return _built; }

    // --- Map ---------------------------------------------------------------------------------------
    [[nodiscard]] QString layout_key() const { return _layout_key; }
    [[nodiscard]] QStringList rooms() const { return _rooms; }
    [[nodiscard]] const QStringList& ground() const { return _ground; }
    [[nodiscard]] const QStringList& objects() const { return _objects; }
    // Width and height in cells.
    [[nodiscard]] QSize map_size() const { return _size; }
    // The whole map in world pixels.
    [[nodiscard]] QRectF map_rect() const;
    [[nodiscard]] bool in_map(QPoint c) const;
    // Inside the map and neither its ground nor its object tile is solid (temporary marks included).
    [[nodiscard]] bool is_walkable(QPoint c) const;
    // Tile names of a cell ("" outside the map, or for an object cell that draws nothing).
    [[nodiscard]] QString ground_tile(QPoint c) const;
    [[nodiscard]] QString object_tile(QPoint c) const;

    [[nodiscard]] QPoint spawn_cell() const { return _spawn; }
    [[nodiscard]] QPoint entrance_cell() const { return _entrance; }
    // Rectangles in cells (empty when the map has none of them) and in world pixels.
    [[nodiscard]] QRect boss_desk_cells() const { return _boss_desk; }
    [[nodiscard]] QRect elevator_cells() const { return _elevator; }
    [[nodiscard]] QRect exit_cells() const { return _exit; }
    [[nodiscard]] QRectF boss_desk_rect() const { return pixels(_boss_desk); }
    [[nodiscard]] QRectF elevator_rect() const { return pixels(_elevator); }
    [[nodiscard]] QRectF exit_rect() const { return pixels(_exit); }

    [[nodiscard]] const QList<Seat>& seats() const { return _seats; }
    [[nodiscard]] int seat_count() const { return int(_seats.size()); }
    // The seat in a cell, -1 when the cell holds none.
    [[nodiscard]] int seat_at(QPoint c) const { return _seat_of_cell.value(c, -1); }
    // Where a figure sits in seat `index`, 8 pixels toward its desk; the zero point for no such seat.
    [[nodiscard]] QPointF seat_position(int index) const;
    [[nodiscard]] const QList<Chair>& boss_chairs() const { return _chairs; }

    // The path grid; a search may mark cells on it for its own length (Grid::Mark).
    [[nodiscard]] Grid& grid() { return _grid; }
    [[nodiscard]] const Grid& grid() const { return _grid; }

    // --- Conversions -------------------------------------------------------------------------------
    // Where a standing figure's feet rest in cell c: (32x + 16, 32y + 24).
    [[nodiscard]] static QPointF feet(QPoint c);
    // The cell of a figure's point (floor division, 4 pixels up); negative left of or above the map.
    [[nodiscard]] static QPoint cell_of(QPointF p);
    // The cell of a tapped point (floor division).
    [[nodiscard]] static QPoint tap_cell(QPointF p);
    // A cell rectangle in world pixels; an empty one stays empty.
    [[nodiscard]] static QRectF pixels(const QRect& cells);
    // Where a figure sits on a chair cell with a facing, pulled sideways toward its desk.
    [[nodiscard]] static QPointF sitting_point(QPoint chair, const QString& facing, double pull);

    // --- Path searches (lists of feet points, the start cell left out) --------------------------------
    // From a to b; a may be solid. Empty when a or b lies outside the map, b is solid or unreachable,
    // or a = b.
    [[nodiscard]] QList<QPointF> boss_path(QPoint a, QPoint b);
    // From a to b, leaving and entering seats through the cell behind the chair: a path to a seat ends
    // on that cell. The cells of `blocked` (other than a and b) count as solid for this search only.
    [[nodiscard]] QList<QPointF> employee_path(QPoint a, QPoint b, const QList<QPoint>& blocked = {});

    // --- Zones and seats ---------------------------------------------------------------------------
    // Groups of seats whose seat and desk cells touch, ordered by their top-most, then left-most cell;
    // each zone's seat indices in row order (seats facing left or right) or column order.
    [[nodiscard]] const QList<QList<int>>& zones() const { return _zones; }
    // The zone of a seat, -1 for none.
    [[nodiscard]] int zone_of_seat(int seat) const { return _zone_of_seat.value(seat, -1); }
    // The seat and desk cells of a zone, bounding rectangle in cells and in world pixels.
    [[nodiscard]] QRect zone_cells(int zone) const;
    [[nodiscard]] QRectF zone_rect(int zone) const { return pixels(zone_cells(zone)); }

    // The employee update: brings the seat assignment up to date for `employees` (records read for
    // `name` and `team`, in list order) and the floor's `teams` (names, in the team list's order).
    void set_employees(const QJsonArray& employees, const QString& selected = {}, const QStringList& teams = {});
    // Adopts the server's seat map (name → seat index, team → zone index).
    void apply_shared_seats(const QJsonObject& seats, const QJsonObject& zones);
    // Forgets both tables and whether the server's map was seen, and reads seats.cfg again.
    void reload_seats();

    // The seat of an employee, -1 when it has none; and who sits in a seat ("" for nobody).
    [[nodiscard]] int seat_of(const QString& name) const { return _seat_table.value(name, -1); }
    [[nodiscard]] QString employee_at(int seat) const;
    [[nodiscard]] int zone_of_team(const QString& team) const { return _zone_table.value(team, -1); }
    [[nodiscard]] const QMap<QString, int>& seat_table() const { return _seat_table; }
    [[nodiscard]] const QMap<QString, int>& zone_table() const { return _zone_table; }
    // {"seats": {name: index}, "zones": {team: index}}, copies of both tables.
    [[nodiscard]] QJsonObject seat_map() const;
    // The team names of the last employee update.
    [[nodiscard]] QStringList team_names() const { return _team_names; }
    // Where the view draws each current team's sign: the mean horizontal centre of the zone's seats,
    // 20 pixels above the top edge of its highest seat.
    [[nodiscard]] QMap<QString, QPointF> zone_signs() const;
    [[nodiscard]] bool server_known() const { return _server_known; }
    // The file the seat map is kept in (the floor's seats.cfg when the tables were loaded).
    [[nodiscard]] QString seats_file() const { return _seats_file; }

signals:
    // The local seat map changed and should become the shared one, or seeds an empty server map.
    void seats_assigned(const QJsonObject& map);

private:
    void _scan();
    void _find_zones();
    void _load_seats();
    void _save_seats() const;
    // Steps 1-7 of the assignment; true when either table changed.
    bool _assign(const QJsonArray& employees, const QStringList& teams);

    bool _built = false;
    QStringList _rooms;
    QString _layout_key;
    QStringList _ground;
    QStringList _objects;
    QSize _size{0, 0};
    QPoint _spawn{1, 1};
    QPoint _entrance{1, 1};
    QRect _boss_desk;
    QRect _elevator;
    QRect _exit;
    QList<Seat> _seats;
    QHash<QPoint, int> _seat_of_cell;
    QList<Chair> _chairs;
    Grid _grid;

    QList<QList<int>> _zones;
    QHash<int, int> _zone_of_seat;

    QMap<QString, int> _seat_table;
    QMap<QString, int> _zone_table;
    QStringList _team_names;
    bool _server_known = false;
    QString _seats_file;
    // A server map that came before the map was built.
    std::optional<std::pair<QJsonObject, QJsonObject>> _pending_shared;
    // Employees already reported as having no seat, so each is reported once while it has none.
    QSet<QString> _seatless_noted;
};
