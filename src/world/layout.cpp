/*
 * Holds the letter tables and room templates of an office floor and joins chosen templates side by
 * side into one walled map. plan turns a floor number into room names from left to right, and
 * build looks those names up in ROOMS and glues their rows together. A letter reaches its picture
 * in two steps: GROUND_KEYS or OBJECT_KEYS give a tile name, and the name's position in TILES
 * gives its place on the sheet.
 */
#include "world/layout.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// Inserting or reordering names moves the picture of each later tile. desk_n is entry 8, which
// atlas_cell turns into column 0, row 1.
const QStringList Layout::TILES = {
    u"floor_a"_s,     u"floor_b"_s,     u"carpet"_s,      u"wall_top"_s,       u"wall_face"_s,   u"wall_window"_s,
    u"wall_board"_s,  u"mat"_s,         u"desk_n"_s,      u"desk_s"_s,         u"chair"_s,       u"plant"_s,
    u"cooler"_s,      u"shelf"_s,       u"table_tl"_s,    u"table_tm"_s,       u"table_tr"_s,    u"table_bl"_s,
    u"table_bm"_s,    u"table_br"_s,    u"boss_desk_l"_s, u"boss_desk_r"_s,    u"sofa_l"_s,      u"sofa_r"_s,
    u"chair_back"_s,  u"chair_right"_s, u"chair_left"_s,  u"cub_chair"_s,      u"cub_chair_back"_s,
    u"door_open"_s,   u"floor_dark"_s,  u"boss_chair"_s,  u"desk_e"_s,         u"desk_w"_s,      u"cub_chair_e"_s,
    u"cub_chair_w"_s, u"elevator_l"_s,  u"elevator_r"_s,  u"elevator_call"_s,
};

// Chairs are not listed, so a seat cell is solid and a path search has to open it or go around.
const QSet<QString> Layout::FLOOR_TILES = {u"floor_a"_s, u"floor_b"_s, u"carpet"_s, u"mat"_s, u"floor_dark"_s};

const QHash<QChar, QString> Layout::GROUND_KEYS = {
    {u'#', u"wall_top"_s},   {u'W', u"wall_face"_s},  {u'O', u"wall_window"_s},   {u'B', u"wall_board"_s},
    {u'E', u"elevator_l"_s}, {u'e', u"elevator_r"_s}, {u'U', u"elevator_call"_s}, {u'c', u"carpet"_s},
    {u'k', u"floor_dark"_s}, {u'm', u"mat"_s},
};

// '@', '!' and the blank have no entry, so they draw nothing and do not make their cell solid.
const QHash<QChar, QString> Layout::OBJECT_KEYS = {
    {u'a', u"cub_chair_e"_s}, {u'z', u"cub_chair_w"_s}, {u'h', u"cub_chair"_s},   {u'H', u"cub_chair_back"_s},
    {u'[', u"desk_e"_s},      {u']', u"desk_w"_s},      {u'd', u"desk_n"_s},      {u'D', u"desk_s"_s},
    {u'K', u"boss_desk_l"_s}, {u'L', u"boss_desk_r"_s}, {u'b', u"boss_chair"_s},  {u'o', u"door_open"_s},
    {u'p', u"plant"_s},       {u'w', u"cooler"_s},      {u'S', u"shelf"_s},       {u'F', u"sofa_l"_s},
    {u'G', u"sofa_r"_s},
};

const QHash<QChar, QString> Layout::SEAT_FACING = {
    {u'a', u"right"_s}, {u'z', u"left"_s}, {u'h', u"down"_s}, {u'H', u"up"_s}};

const QString Layout::BOSS_CHAIR_FACING = u"down"_s;
const QString Layout::BOSS_DESK_KEYS = u"KL"_s;
const QString Layout::ELEVATOR_KEYS = u"Ee"_s;
const QString Layout::BACK_WALL_KEYS = u"WOBEeU"_s;
const QString Layout::EXIT_KEYS = u"m"_s;
// Counted without the top border: build puts a wall row above, so these become map rows 6 and 7.
const QList<int> Layout::DOOR_ROWS = {5, 6};

// Row 0 is the room's back wall, rows 1-9 its floor; a blank object cell holds nothing.
const QHash<QString, Layout::Room> Layout::ROOMS = {
    {u"lobby"_s,
     {u"lobby"_s,
      {u"WWEeUOW"_s, u"ccccccc"_s, u"ccccccc"_s, u"ccccccc"_s, u"ccccccc"_s, u"ccccccc"_s, u"ccccccc"_s,
       u"ccccccc"_s, u"ccccccc"_s, u"ccmmccc"_s},
      {u"       "_s, u"p     p"_s, u"  @    "_s, u"FG     "_s, u"      w"_s, u"       "_s, u"       "_s,
       u"     FG"_s, u"       "_s, u"    !  "_s}}},
    {u"hall"_s,
     {u"hall"_s,
      {u"WEeU"_s, u"...."_s, u"...."_s, u"...."_s, u"...."_s, u"...."_s, u"...."_s, u"...."_s, u"...."_s,
       u"...."_s},
      {u"    "_s, u"    "_s, u" @! "_s, u"    "_s, u"    "_s, u"    "_s, u"    "_s, u"    "_s, u"    "_s,
       u"p  p"_s}}},
    {u"office"_s,
     {u"office"_s,
      {u"WOWWBWWWOWWW"_s, u"............"_s, u"............"_s, u"............"_s, u"............"_s,
       u"............"_s, u"............"_s, u"............"_s, u"............"_s, u"............"_s},
      {u"            "_s, u"p          p"_s, u"            "_s, u" a[]z a[]z  "_s, u" a[]z a[]z  "_s,
       u"            "_s, u"            "_s, u" a[]z a[]z  "_s, u" a[]z a[]z  "_s, u"p          w"_s}}},
    {u"boss"_s,
     {u"boss"_s,
      {u"WWOWW"_s, u"kkkkk"_s, u"kkkkk"_s, u"kkkkk"_s, u"kkkkk"_s, u"kkkkk"_s, u"kkkkk"_s, u"kkkkk"_s,
       u"kkkkk"_s, u"kkkkk"_s},
      {u"     "_s, u"S   p"_s, u"  b  "_s, u"  KL "_s, u"  @  "_s, u"     "_s, u"     "_s, u" FG  "_s,
       u"     "_s, u"    p"_s}}},
};

// The single-floor test comes first, so a building of one floor gets both the lobby and the boss
// room. With three floors, 2 gives hall and office, and 3 or more gives hall, office and boss.
QStringList Layout::plan(int number, int total) {
    if (total <= 1 || number <= 0)
        return {u"lobby"_s, u"office"_s, u"boss"_s};
    if (number == 1)
        return {u"lobby"_s, u"office"_s};
    if (number >= total)
        return {u"hall"_s, u"office"_s, u"boss"_s};
    return {u"hall"_s, u"office"_s};
}

QJsonObject Layout::build(const QStringList& rooms) {
    QList<Room> parts;
    for (const QString& name : rooms) {
        const auto it = ROOMS.constFind(name);
        if (it != ROOMS.cend())
            parts.append(it.value());
    }

    // Only the last room with a spawn cell keeps it.
    int spawn_room = -1;
    // Later hits overwrite earlier ones: for lobby, office, boss the index ends at 2 and the
    // lobby's '@' is blanked below.
    for (int i = 0; i < parts.size(); ++i) {
        for (const QString& row : std::as_const(parts[i].objects)) {
            if (row.contains(QChar(SPAWN_KEY)))
                spawn_room = i;
        }
    }
    for (int i = 0; i < parts.size(); ++i) {
        if (i == spawn_room)
            continue;
        for (QString& row : parts[i].objects)
            row.replace(QChar(SPAWN_KEY), QChar(BLANK));
    }

    QStringList ground;
    QStringList objects;
    // Ground and object rows must gain the same number of letters at each step. Lobby, office and
    // boss are 7, 12 and 5 wide; with two joints and two border walls the map is 28 wide, and the
    // rows added after the loop make it 12 high.
    for (int y = 0; y < ROOM_ROWS; ++y) {
        QString g = u"#"_s;
        QString o = QString(QChar(BLANK));
        for (int i = 0; i < parts.size(); ++i) {
            const Room& room = parts[i];
            if (i > 0) {
                // The opening between two rooms is floored like the room on its right.
                const bool door = DOOR_ROWS.contains(y) && room.ground.size() > 1 && !room.ground[1].isEmpty();
                g += door ? room.ground[1].front() : QChar(u'#');
                o += QChar(BLANK);
            }
            g += room.ground.value(y);
            o += room.objects.value(y);
        }
        g += u'#';
        o += QChar(BLANK);
        ground.append(g);
        objects.append(o);
    }
    // The loop has added ROOM_ROWS rows even when there are no rooms, so first() is valid; the map
    // is then plain wall, two cells wide.
    const qsizetype width = ground.first().size();
    ground.prepend(QString(width, u'#'));
    ground.append(QString(width, u'#'));
    objects.prepend(QString(width, QChar(BLANK)));
    objects.append(QString(width, QChar(BLANK)));

    return {{u"ground"_s, QJsonArray::fromStringList(ground)}, {u"objects"_s, QJsonArray::fromStringList(objects)}};
}

int Layout::tile_index(const QString& tile) { return int(TILES.indexOf(tile)); }

// An empty name means no tile and blocks nothing, while an unknown name counts as solid.
bool Layout::is_solid(const QString& tile) { return !tile.isEmpty() && !FLOOR_TILES.contains(tile); }

QString Layout::ground_tile(QChar letter, int x, int y) {
    const auto it = GROUND_KEYS.constFind(letter);
    if (it != GROUND_KEYS.cend())
        return it.value();
    // Letters without an entry, such as '.', end here. The pattern shifts one column per row: (0,
    // 0) and (1, 1) give 0 and 10 and become floor_b, while (1, 0) gives 7 and becomes floor_a.
    return (7 * x + 3 * y) % 5 == 0 ? u"floor_b"_s : u"floor_a"_s;
}

QString Layout::object_tile(QChar letter) { return OBJECT_KEYS.value(letter); }

// Map rows grow downwards, so down is +1 in y.
QPoint Layout::facing_vector(const QString& facing) {
    if (facing == QLatin1String("down"))
        return {0, 1};
    if (facing == QLatin1String("up"))
        return {0, -1};
    if (facing == QLatin1String("left"))
        return {-1, 0};
    if (facing == QLatin1String("right"))
        return {1, 0};
    return {0, 0};
}
