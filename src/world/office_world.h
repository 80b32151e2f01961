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
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class RemoteBoss;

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

    // --- The boss ----------------------------------------------------------------------------------
    // The user's figure: the chairs he may sit in, how far he is from the desk, the elevator and the
    // exit, and his spot on this floor, kept in the floor's boss.cfg. (Boss, Employee and FrameClock
    // are declared by their first use below.)
    static constexpr double BOSS_SAVE_SECONDS = 3.0;
    // The chair menu rides this far above the chair's centre.
    static constexpr double CHAIR_ANCHOR_RISE = 14.0;
    static constexpr const char* BOSS_FILE = "boss.cfg";

    // The boss figure, a child of the world; made by `make_boss`. Presence reads him every 0.1 s to
    // tell the other bosses on the floor where he is: `position`, `facing`, `velocity` (his speed),
    // `seated` and `pose`, with `is_walking_to` below for a pending tap-walk.
    class Boss* boss = nullptr;
    // The employee figures on this floor, from whoever owns them: their bodies stop the boss, and a
    // seat whose employee has a figure that is not "offline" is taken.
    std::function<QList<const class Employee*>()> figure_source;

    // After `build`: makes the boss at the spawn cell's feet point, facing down, with the spot not yet
    // live, and the save timer on `clock` (the app's frame clock when none). Later calls return the
    // same boss; null before `build`.
    Boss* make_boss(class FrameClock* clock = nullptr);
    // Whether the world shows on screen; the save timer runs, and the spot is saved, only then.
    void set_on_screen(bool on);
    [[nodiscard]] bool is_on_screen() const { return _on_screen; }

    // The chair he sits in, walks to or leaves, else the nearest free chair within 46 pixels of the
    // point 8 above his feet (the later one of two as near); -1 for none.
    [[nodiscard]] int boss_chair_near() const;
    // Sets him off to the nearest free chair along the shortest reachable approach; false when there
    // is none or he is seated or busy.
    bool boss_sit();
    // Stands him up back to where he came from.
    void boss_stand();
    // Stands a seated boss up into the cell beside his chair in the direction of `v` when it is free,
    // else back to where he came from.
    void boss_stand_toward(QPointF v);
    // Where the chair menu goes: 14 pixels above the chair that `boss_chair_near` gives, or his own
    // position when there is none.
    [[nodiscard]] QPointF boss_chair_anchor() const;
    // The chair he last sat in (or set off to), -1 for none.
    [[nodiscard]] int boss_chair() const { return _boss_chair; }
    // An employee seat held by an employee whose figure exists and is not "offline"; never a boss chair.
    [[nodiscard]] bool boss_chair_taken(int chair) const;
    [[nodiscard]] static QPointF chair_centre(const Chair& chair);
    // After the employees changed: a boss seated in a seat that is now taken hops back off it.
    void boss_check_chair();

    // From his position to the nearest point of a rectangle; 0 inside, infinite for an empty one or
    // without a boss.
    [[nodiscard]] double boss_distance(const QRectF& rect) const;
    [[nodiscard]] static double distance_to_rect(QPointF p, const QRectF& rect);
    [[nodiscard]] double boss_desk_distance() const { return boss_distance(boss_desk_rect()); }
    [[nodiscard]] double elevator_distance() const { return boss_distance(elevator_rect()); }
    [[nodiscard]] double exit_distance() const { return boss_distance(exit_rect()); }
    // Where he goes to use them: the desk's centre x at its top + 6, below the elevator's middle
    // (bottom + 16), on the mat row (exit top + 16); the spawn cell's feet point for a missing one.
    [[nodiscard]] QPointF boss_desk_anchor() const;
    [[nodiscard]] QPointF elevator_front() const;
    [[nodiscard]] QPointF exit_front() const;
    // How far in front of a back wall his body stays: his feet come no closer than 16 pixels, as at the
    // elevator's front, and his body reaches 7 pixels above his feet.
    static constexpr double WALL_FOOT = 9.0;

    // Places him at the spot saved for this floor when there is a usable one; the spot is live after.
    void restore_boss_spot();
    // Places him in front of the elevator (at the spawn cell without one), facing down; live after.
    void arrive_by_elevator();
    // After a change of floor layout: at `point` when it stands on a walkable cell of this map, else
    // in front of the elevator; the live flag taken from the old world.
    void carry_boss(QPointF point, const QString& facing, bool live);
    [[nodiscard]] bool spot_live() const { return _spot_live; }
    // Saves, then forgets what was written, so the first save on the next floor writes in any case.
    void leave_floor();
    // Writes boss.cfg when the spot is live, the boss exists, the world is on screen and his stand
    // spot or facing changed since the last write.
    void save_boss_spot();
    // The current floor's boss.cfg.
    [[nodiscard]] static QString boss_file();
    // "x,y,facing" of the last spot written or restored; empty when nothing since the last reset.
    [[nodiscard]] QString last_boss_spot() const { return _last_spot; }
    [[nodiscard]] static QString spot_text(QPointF spot, const QString& facing);

private:
    [[nodiscard]] QHash<QString, const Employee*> _figures_by_name() const;
    [[nodiscard]] QPointF _entry_point() const;
    // Whether a point stands on a walkable cell of this map.
    [[nodiscard]] bool _spot_usable(QPointF p) const;
    void _update_save_timer();
    void _save_tick(double dt);

    FrameClock* _boss_clock = nullptr;
    int _save_sub = 0;
    double _save_elapsed = 0.0;
    bool _on_screen = false;
    bool _spot_live = false;
    bool _save_failing = false;
    QString _last_spot;
    int _boss_chair = -1;
    // --- end of the boss ---------------------------------------------------------------------------

public:
    // --- Employee movement ---------------------------------------------------------------------------
    // Calling employees to a boss, their wait by him, following, holding and the walk back to the
    // seat; figures walk around each other through the crowd check. The figures themselves belong to
    // whoever draws them (`figure_source`, `figure_of`); the world decides where they go. Times are
    // the seconds that `step_employees` has counted.
    enum EmployeeMode { SEATED = 0, TO_BOSS = 1, WAITING = 2, RETURNING = 3 };
    static constexpr double WAIT_SECONDS = 30.0;
    // A coming employee picks a new spot when its caller has moved this many cells (along the axes).
    static constexpr int RETARGET_TILES = 2;
    // A waiting employee of the own boss goes back when he is farther than this.
    static constexpr double LEAVE_DISTANCE = 112.0;
    // A following employee, or one called by a visitor, walks up again beyond this.
    static constexpr double REAPPROACH_DISTANCE = 70.4;
    // Two points closer than this on both axes are too close.
    static constexpr double GAP_X = 20.0;
    static constexpr double GAP_Y = 17.0;
    // A figure held back longer than this looks for a way around, once per blocking.
    static constexpr double REROUTE_AFTER = 0.6;

    // The figure of an employee by name, null for none (set by the figures' owner).
    std::function<Employee*(const QString&)> figure_of;
    // The visiting bosses present on this floor: presence id -> position. The world answers with its
    // drawn visitors (`remote_points`); set to nothing, there are none.
    std::function<QHash<QString, QPointF>()> visitors;

    // Calls an employee to the own boss (`by` empty) or to the visiting boss `by`; false, with nothing
    // changed and no signal, for no figure, an "offline" one, an absent visitor or no free spot.
    bool call_employee(const QString& name, const QString& by = {});
    // Sends a coming or waiting employee back to its seat; nothing in other modes.
    void send_back(const QString& name);
    // Held: a waiting employee stays without time-out or leave distance; off restarts the wait.
    void set_hold(const QString& name, bool on);
    // Following: a waiting employee walks up again whenever the boss is farther than 70.4 pixels.
    void set_follow(const QString& name, bool on);
    // Sends back an employee that a visiting boss called, when it is coming or waiting.
    void release_remote(const QString& name);
    // The mode of an employee; SEATED for a name without a figure.
    [[nodiscard]] int employee_mode(const QString& name) const;
    // From the own boss to the figure in world pixels; infinite without a figure or a boss.
    [[nodiscard]] double distance_to_boss(const QString& name) const;
    // The crowd check: whether a step of `who` to `to` goes deeper into another figure's gap.
    [[nodiscard]] bool crowd_blocks(const Employee& who, QPointF to) const;
    // Makes a figure move by this world: its blocker becomes the crowd check and its arrival goes to
    // the world. Once per figure; `step_employees` does it for every figure it finds.
    void attach_figure(Employee* figure);
    // One frame: the waits, the re-approaches, the reroutes and the walks back. Called every frame
    // before the figures take their own steps.
    void step_employees(double dt);
    // The seconds counted by `step_employees`.
    [[nodiscard]] double move_time() const { return _move_time; }

signals:
    // The own boss called an employee.
    void employee_called_local(const QString& name);
    // An employee that the own boss had called (coming or waiting) was sent back.
    void employee_released_local(const QString& name);

private:
    struct Move {
        int mode = SEATED;
        std::optional<QPoint> target;
        std::optional<QPoint> anchor;
        double deadline = 0.0;
        QString caller; // a visitor's presence id, empty for the own boss
        bool rerouted = false;
    };
    struct Spot {
        QPoint cell;
        QList<QPointF> path;
    };
    [[nodiscard]] Employee* _figure(const QString& name) const;
    [[nodiscard]] std::optional<QPointF> _caller_point(const QString& caller) const;
    // The positions the crowd check of `who` looks at.
    [[nodiscard]] QList<QPointF> _others(const Employee& who) const;
    // A free cell next to `point` with the shortest path from `from`; on a reroute (`around`) the paths
    // go around the figure's others.
    [[nodiscard]] std::optional<Spot> _find_spot(const QString& name, const Employee& figure, QPointF point,
                                                 QPoint from, bool around = false);
    void _approach(const QString& name, Employee* figure, bool around = false);
    void _go_back(const QString& name, Employee* figure);
    void _reroute(const QString& name, Employee* figure);
    void _arrived(const QString& name);

    QHash<QString, Move> _moves; // employees not in SEATED mode
    QSet<QString> _held;
    QSet<QString> _following;
    double _move_time = 0.0;
    // --- end of employee movement -----------------------------------------------------------------

public:
    // --- Visiting bosses ----------------------------------------------------------------------------
    // Other bosses on this floor by presence id, fed by presence from their records. Only the first
    // MAX_DRAWN_REMOTES by arrival are drawn, can call employees and stand in their way; the later ones
    // are kept (they are on the floor all the same) and take a drawn place when an earlier one leaves.
    // A new world starts with none.
    static constexpr int MAX_DRAWN_REMOTES = 32;

    // Makes the figure of a new id, then applies the record to it; ignored without a non-empty `id`.
    void upsert_remote(const QJsonObject& person);
    // Removes the figure of `id` (nothing for an unknown one); every employee it called walks back.
    void remove_remote(const QString& id);
    // Removes every figure in the same way.
    void clear_remotes();
    // Every visiting boss by presence id, drawn or not.
    [[nodiscard]] const QHash<QString, RemoteBoss*>& remotes() const { return _remotes; }
    // The drawn ones in order of arrival.
    [[nodiscard]] QList<RemoteBoss*> drawn_remotes() const;
    // Presence id -> position of every drawn one (the `visitors` hook's answer).
    [[nodiscard]] QHash<QString, QPointF> remote_points() const;
    // Presence id -> (head point, label) of every drawn one, for their name tags and bubbles.
    [[nodiscard]] QHash<QString, std::pair<QPointF, QString>> remote_heads() const;
    // One frame of every figure's glide. Called every frame before `step_employees`.
    void step_remotes(double dt);

private:
    // Marks the first MAX_DRAWN_REMOTES by arrival as drawn.
    void _pick_drawn();

    QHash<QString, RemoteBoss*> _remotes;
    QStringList _arrivals; // presence ids in order of arrival
    // --- end of the visiting bosses ---------------------------------------------------------------

public:
    // --- Taps, tap-walk, poke and push ------------------------------------------------------------------
    // A press at world point p acts on the first of: a standing figure, any figure, the boss desk, the
    // elevator, the exit mat (the boss within 48 pixels); else it deselects and walks the boss there. A
    // press on the exit mat from farther away walks him onto it and reports the exit once he arrives.
    static constexpr double PUSH_REACH = 44.8;
    static constexpr double POKE_REACH = 44.0;
    static constexpr double POKE_EMP_REACH = 72.0;
    static constexpr double POKE_CONE = 0.5;
    static constexpr double EXIT_TAP_RANGE = 48.0;

    // Acts on a press at p; true when something was hit (a tap on the floor returns false).
    bool tap(QPointF p);
    // Starts a tap-walk of the boss to the cell of p (standing up first when seated); the shell also walks
    // him to the elevator or exit. False when no walk started: no boss, busy, or no way to that cell.
    bool walk_boss_to(QPointF p);
    // The steering direction of a pending walk for a frame of dt seconds: a unit vector, or zero.
    [[nodiscard]] QPointF walk_dir(double dt);
    void cancel_walk();
    [[nodiscard]] bool is_walking_to() const;
    // Pokes whatever is in front of the boss; true when it found something.
    bool poke();
    [[nodiscard]] bool can_push(const QString& name) const;
    bool push_employee(const QString& name);
    // The poke or push animation is playing (the boss holds still meanwhile).
    [[nodiscard]] bool is_poking() const;
    // One frame of the tap-walk marker and the poke sprite.
    void step_taps(double dt);
    // What the view draws over the figures: the walk marker and the poke sprite (null before first use).
    [[nodiscard]] class Drawable* walk_marker() const;
    [[nodiscard]] class Drawable* poke_sprite() const;

    // --- Figure queries ---------------------------------------------------------------------------------
    // From the boss to the point 12 above the employee's laptop; infinite without a seat.
    [[nodiscard]] double laptop_distance(const QString& name) const;
    // 20 above the employee's laptop; the zero point without a seat.
    [[nodiscard]] QPointF laptop_anchor(const QString& name) const;
    [[nodiscard]] QPointF employee_head(const QString& name) const;
    [[nodiscard]] QPointF employee_feet(const QString& name) const;
    // The pose while seated and visible, else empty.
    [[nodiscard]] QString employee_pose(const QString& name) const;
    // Name -> head point of every figure; a hidden one gives its seat cell's top middle.
    [[nodiscard]] QHash<QString, QPointF> employee_heads() const;
    // Seated, and the cell above its seat is a seat too (its name tag goes below).
    [[nodiscard]] bool tag_below(const QString& name) const;

    // --- Figures coming and going ------------------------------------------------------------------------
    // False in a new world; true once the figures' owner has handled a first non-empty employee list.
    // From then on a newly made "starting" figure walks in from the entrance (`walk_in`).
    [[nodiscard]] bool entrance_ready() const { return _entrance_ready; }
    // Called by the figures' owner at the end of every employee update.
    void employees_listed(bool any);
    // A newly made figure stands at the entrance cell's feet point and walks to its seat (RETURNING),
    // hopping into the chair at the end.
    void walk_in(const QString& name);
    // An "offline" employee that is not SEATED is put in its chair at once, mode SEATED, target forgotten.
    void seat_at_once(const QString& name);
    // Another home PC whose floor has the same room plan: every walking or waiting figure is put back in
    // its chair, the movement tables, holds and follows are forgotten and the entrance is not ready again.
    void reset_movement();

private:
    class WalkMarker* _make_marker();
    class PokeSprite* _make_poke();
    void _play_poke(const QString& kind);
    // Steps 3 and 4 of a tap-walk: the path from his cell to `goal` and the marker.
    void _start_walk(QPoint goal);
    // Whether a figure's tap test contains p: its hit rectangle when visible, else its seat cell.
    [[nodiscard]] bool _tap_hits(const Employee& figure, QPointF p) const;

    // Shared pointers, so this header needs neither class whole.
    std::shared_ptr<WalkMarker> _marker;
    std::shared_ptr<PokeSprite> _poke;
    QList<QPointF> _walk;
    double _stuck = 0.0;
    QPointF _walk_last;
    // A tap-walk of a seated boss waits for him to stand up until `_stand_until`.
    std::optional<QPoint> _stand_goal;
    double _stand_until = 0.0;
    // The pending walk was started by a press on the exit mat: its arrival reports the exit.
    bool _walk_to_exit = false;
    double _tap_time = 0.0;
    bool _entrance_ready = false;

signals:
    void employee_tapped(const QString& name);
    void boss_desk_tapped();
    void elevator_tapped();
    void exit_tapped();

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
    // The strips of floor right in front of the back walls that the boss's body does not enter.
    QList<QRectF> _wall_feet;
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
