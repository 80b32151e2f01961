#pragma once

#include <QChar>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

// The rooms of an office floor and how they are joined into one map.
//
// A map is two lists of equal-length strings, "ground" and "objects", one letter per 32 × 32 cell. The
// ground letters name the floor and wall tiles, the object letters the furniture and the special cells
// (seats, boss chair and desk, spawn and entrance). Static data and two static functions; no state.
class Layout {
public:
    static constexpr int TILE = 32;
    static constexpr int ATLAS_COLS = 8;
    static constexpr int ROOM_ROWS = 10;

    // The tiles of the office sheet in atlas order: tile i sits at column i % 8, row i / 8.
    static const QStringList TILES;
    // Tiles a figure can stand on; every other tile is solid.
    static const QSet<QString> FLOOR_TILES;

    static const QHash<QChar, QString> GROUND_KEYS;
    static const QHash<QChar, QString> OBJECT_KEYS;
    // Seat letters and the way a figure sitting there faces: a right, z left, h down, H up.
    static const QHash<QChar, QString> SEAT_FACING;

    static constexpr char16_t SPAWN_KEY = u'@';
    static constexpr char16_t ENTRANCE_KEY = u'!';
    static constexpr char16_t BOSS_CHAIR_KEY = u'b';
    static constexpr char16_t BLANK = u' ';
    static const QString BOSS_CHAIR_FACING;
    static const QString BOSS_DESK_KEYS;
    static const QString ELEVATOR_KEYS;
    // Ground letters of a room's back wall, whose faces stand upright behind the floor.
    static const QString BACK_WALL_KEYS;
    static const QString EXIT_KEYS;
    // Template rows in which rooms side by side are joined by an opening.
    static const QList<int> DOOR_ROWS;

    struct Room {
        QString name;
        QStringList ground;  // ROOM_ROWS rows of the room's width, no blanks
        QStringList objects; // ROOM_ROWS rows of the room's width, blank = nothing
        [[nodiscard]] int width() const { return ground.isEmpty() ? 0 : int(ground.first().size()); }
    };
    // "lobby", "hall", "office" and "boss".
    static const QHash<QString, Room> ROOMS;

    // The rooms of floor `number` in a building of `total` floors, left to right.
    [[nodiscard]] static QStringList plan(int number, int total);
    // The rooms joined into one map: {"ground": [...], "objects": [...]}, both lists of strings.
    // Unknown room names are left out.
    [[nodiscard]] static QJsonObject build(const QStringList& rooms);

    // Index of a tile name in TILES, -1 for an unknown one.
    [[nodiscard]] static int tile_index(const QString& tile);
    // Column and row of a tile on the sheet.
    [[nodiscard]] static QPoint atlas_cell(int index) { return {index % ATLAS_COLS, index / ATLAS_COLS}; }
    [[nodiscard]] static bool is_solid(const QString& tile);
    // The ground tile of a letter at map cell (x, y): plain floor is chequered by (7x + 3y) % 5.
    [[nodiscard]] static QString ground_tile(QChar letter, int x, int y);
    // The object tile of a letter, empty when the letter draws nothing.
    [[nodiscard]] static QString object_tile(QChar letter);
    // The vector of a facing name ("down", "up", "left", "right"); zero for anything else.
    [[nodiscard]] static QPoint facing_vector(const QString& facing);
};
