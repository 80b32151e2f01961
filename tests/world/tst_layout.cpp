// The rooms of a floor: tile vocabulary, the plan of each floor and how the templates are joined.
#include "world/layout.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// A missing layer comes back as an empty list, because an undefined JSON value turns into an
// invalid QVariant. The row counts checked by the callers are what reveal it.
QStringList rows(const QJsonObject& map, const QString& layer) {
    return map.value(layer).toVariant().toStringList();
}

// The one-floor map, row for row ("·" for a blank object cell).
const QStringList ONE_FLOOR_GROUND = {
    u"############################"_s, u"#WWEeUOW#WOWWBWWWOWWW#WWOWW#"_s, u"#ccccccc#............#kkkkk#"_s,
    u"#ccccccc#............#kkkkk#"_s, u"#ccccccc#............#kkkkk#"_s, u"#ccccccc#............#kkkkk#"_s,
    u"#ccccccc.............kkkkkk#"_s, u"#ccccccc.............kkkkkk#"_s, u"#ccccccc#............#kkkkk#"_s,
    u"#ccccccc#............#kkkkk#"_s, u"#ccmmccc#............#kkkkk#"_s, u"############################"_s,
};
// There is one '@' here, at row 5, column 24. The lobby also has a spawn mark, at row 3, column 3,
// but that cell is blank because the boss room further right brings its own.
const QStringList ONE_FLOOR_OBJECTS = {
    u"····························"_s, u"····························"_s, u"·p·····p·p··········p·S···p·"_s,
    u"························b···"_s, u"·FG·······a[]z·a[]z·····KL··"_s, u"·······w··a[]z·a[]z·····@···"_s,
    u"····························"_s, u"····························"_s, u"······FG··a[]z·a[]z····FG···"_s,
    u"··········a[]z·a[]z·········"_s, u"·····!···p··········w·····p·"_s, u"····························"_s,
};
} // namespace

// Layout::plan() picks room names, Layout::build() joins their templates into a JSON map, and
// rows() unpacks a layer of it for comparison. Qt Test runs the private slots and feeds a slot
// such as plan() from the rows of plan_data(). The tests share no state, so their order does not
// matter.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    // The expected column and row are places on a sheet 8 tiles wide. Counted row by row,
    // elevator_call at (6, 4) is 4 * 8 + 6 = 38, the last index that 39 tiles allow.
    void tiles_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("solid");
        QTest::newRow("floor_a") << u"floor_a"_s << 0 << 0 << false;
        QTest::newRow("mat") << u"mat"_s << 7 << 0 << false;
        QTest::newRow("wall_top") << u"wall_top"_s << 3 << 0 << true;
        QTest::newRow("desk_n") << u"desk_n"_s << 0 << 1 << true;
        QTest::newRow("table_tm") << u"table_tm"_s << 7 << 1 << true;
        QTest::newRow("table_tr") << u"table_tr"_s << 0 << 2 << true;
        QTest::newRow("sofa_r") << u"sofa_r"_s << 7 << 2 << true;
        QTest::newRow("floor_dark") << u"floor_dark"_s << 6 << 3 << false;
        QTest::newRow("boss_chair") << u"boss_chair"_s << 7 << 3 << true;
        QTest::newRow("desk_e") << u"desk_e"_s << 0 << 4 << true;
        QTest::newRow("elevator_l") << u"elevator_l"_s << 4 << 4 << true;
        QTest::newRow("elevator_call") << u"elevator_call"_s << 6 << 4 << true;
        QTest::newRow("carpet") << u"carpet"_s << 2 << 0 << false;
    }
    void tiles() {
        QFETCH(QString, tile);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(bool, solid);
        const int i = Layout::tile_index(tile);
        // An unknown name gives -1. QVERIFY leaves the test there, so atlas_cell() is not asked
        // about a negative index.
        QVERIFY(i >= 0);
        QCOMPARE(Layout::atlas_cell(i), QPoint(col, row));
        QCOMPARE(Layout::is_solid(tile), solid);
    }

    void vocabulary() {
        QCOMPARE(Layout::TILES.size(), 39);
        // A set drops duplicates, so an equal count proves that no name is listed twice. With a
        // repeated name, a lookup by name could not tell the two places apart.
        QCOMPARE(QSet<QString>(Layout::TILES.cbegin(), Layout::TILES.cend()).size(), 39);
        QCOMPARE(Layout::ATLAS_COLS, 8);
        QCOMPARE(Layout::tile_index(u"nothing"_s), -1);
        // The total guards the tiles that tiles_data() does not name. With 34 of 39 solid, five
        // are not, and four of those are floor_a, mat, floor_dark and carpet.
        int solid = 0;
        for (const QString& t : Layout::TILES)
            solid += Layout::is_solid(t) ? 1 : 0;
        QCOMPARE(solid, 34);
        // Every letter names a tile of the sheet.
        for (const QString& t : Layout::GROUND_KEYS)
            QVERIFY2(Layout::tile_index(t) >= 0, qPrintable(t));
        for (const QString& t : Layout::OBJECT_KEYS)
            QVERIFY2(Layout::tile_index(t) >= 0, qPrintable(t));
        // The spawn mark and the blank stand for no tile, so both give an empty name and leave the
        // ground showing.
        QCOMPARE(Layout::object_tile(u'@'), QString());
        QCOMPARE(Layout::object_tile(u' '), QString());
        // In the map, 'a' stands left of a desk, as in "a[]z", so whoever sits there looks right.
        QCOMPARE(Layout::SEAT_FACING.value(u'a'), u"right"_s);
        QCOMPARE(Layout::SEAT_FACING.value(u'H'), u"up"_s);
    }

    void plain_floor_is_chequered() {
        // The sum in the next line's note weighs the two coordinates by 7 and 3. The totals 0, 10
        // and 20 in these checks give floor_b, and 7 gives floor_a.
        QCOMPARE(Layout::ground_tile(u'.', 0, 0), u"floor_b"_s);
        QCOMPARE(Layout::ground_tile(u'.', 1, 1), u"floor_b"_s); // 7 + 3 = 10
        QCOMPARE(Layout::ground_tile(u'.', 1, 0), u"floor_a"_s);
        QCOMPARE(Layout::ground_tile(u'x', 2, 2), u"floor_b"_s); // any unknown letter is plain floor
        // A letter with a tile of its own ignores the pattern: plain floor at (0, 0) would be
        // floor_b.
        QCOMPARE(Layout::ground_tile(u'k', 0, 0), u"floor_dark"_s);
    }

    void templates_are_rectangular() {
        for (const Layout::Room& room : Layout::ROOMS) {
            // The row counts come first, so that indexing by y below stays inside both lists.
            QCOMPARE(room.ground.size(), Layout::ROOM_ROWS);
            QCOMPARE(room.objects.size(), Layout::ROOM_ROWS);
            for (int y = 0; y < Layout::ROOM_ROWS; ++y) {
                // Rooms are joined side by side, so a row that is too short or too long would
                // shift the rooms to its right.
                QCOMPARE(room.ground[y].size(), room.width());
                QCOMPARE(room.objects[y].size(), room.width());
                // ground_tile() takes an unknown letter for plain floor, so a stray blank would
                // pass unnoticed without this check. In the object layer a blank is a normal empty
                // cell.
                QVERIFY(!room.ground[y].contains(u' '));
            }
        }
        QCOMPARE(Layout::ROOMS.value(u"lobby"_s).width(), 7);
        QCOMPARE(Layout::ROOMS.value(u"hall"_s).width(), 4);
        QCOMPARE(Layout::ROOMS.value(u"office"_s).width(), 12);
        QCOMPARE(Layout::ROOMS.value(u"boss"_s).width(), 5);
    }

    // A missing or negative number, or a total of 0 or 1, gives the one-floor plan with both lobby
    // and boss room. Otherwise floor 1 has the lobby, the top floor the boss room, and floors
    // between them neither. A number past the top counts as the top, but a total of 1 wins over
    // that: 5 of 1 is still the one-floor plan.
    void plan_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("rooms");
        const QStringList one = {u"lobby"_s, u"office"_s, u"boss"_s};
        QTest::newRow("no number, one floor") << 0 << 1 << one;
        QTest::newRow("number above a one-floor total") << 5 << 1 << one;
        QTest::newRow("no number, four floors") << 0 << 4 << one;
        QTest::newRow("negative number") << -2 << 4 << one;
        QTest::newRow("no total") << 3 << 0 << one;
        QTest::newRow("ground floor") << 1 << 4 << QStringList{u"lobby"_s, u"office"_s};
        QTest::newRow("top floor") << 4 << 4 << QStringList{u"hall"_s, u"office"_s, u"boss"_s};
        QTest::newRow("above the top") << 7 << 4 << QStringList{u"hall"_s, u"office"_s, u"boss"_s};
        QTest::newRow("second floor") << 2 << 4 << QStringList{u"hall"_s, u"office"_s};
        QTest::newRow("third floor") << 3 << 4 << QStringList{u"hall"_s, u"office"_s};
    }
    void plan() {
        QFETCH(int, number);
        QFETCH(int, total);
        QFETCH(QStringList, rooms);
        QCOMPARE(Layout::plan(number, total), rooms);
    }

    void one_floor_map_as_printed() {
        const QJsonObject map = Layout::build(Layout::plan(0, 1));
        QStringList objects = ONE_FLOOR_OBJECTS;
        // One character replaces one character, so the columns stay in line. The loop changes the
        // local copy and leaves the constant alone.
        for (QString& row : objects)
            row.replace(u'·', u' ');
        const QStringList ground = rows(map, u"ground"_s);
        const QStringList got = rows(map, u"objects"_s);
        QCOMPARE(ground.size(), 12);
        for (int y = 0; y < 12; ++y) {
            QCOMPARE(ground[y], ONE_FLOOR_GROUND[y]);
            QCOMPARE(got[y], objects[y]);
        }
        // Openings between rooms are floored like the room on their right.
        QCOMPARE(ground[6][8], u'.');
        QCOMPARE(ground[7][8], u'.');
        // Column 21 is 1 + 7 + 1 + 12: left border, lobby, wall and office come before it. The
        // opening covers rows 6 and 7, so row 5 still has wall in this column.
        QCOMPARE(ground[6][21], u'k');
        QCOMPARE(ground[5][21], u'#');
    }

    // The width is the sum of the room widths plus one wall column per room and one more to close
    // the map: 7 + 12 + 5 + 4 = 28.
    void sizes_data() {
        QTest::addColumn<QStringList>("rooms");
        QTest::addColumn<int>("width");
        QTest::newRow("lobby, office, boss") << QStringList{u"lobby"_s, u"office"_s, u"boss"_s} << 28;
        QTest::newRow("lobby, office") << QStringList{u"lobby"_s, u"office"_s} << 22;
        QTest::newRow("hall, office, boss") << QStringList{u"hall"_s, u"office"_s, u"boss"_s} << 25;
        QTest::newRow("hall, office") << QStringList{u"hall"_s, u"office"_s} << 19;
        QTest::newRow("one room") << QStringList{u"boss"_s} << 7;
        // An unknown room adds neither columns nor a wall: 4 for the hall plus two borders is 6.
        QTest::newRow("unknown rooms left out") << QStringList{u"attic"_s, u"hall"_s} << 6;
    }
    void sizes() {
        QFETCH(QStringList, rooms);
        QFETCH(int, width);
        const QJsonObject map = Layout::build(rooms);
        const QStringList ground = rows(map, u"ground"_s);
        const QStringList objects = rows(map, u"objects"_s);
        QCOMPARE(ground.size(), 12);
        QCOMPARE(objects.size(), 12);
        for (int y = 0; y < 12; ++y) {
            QCOMPARE(ground[y].size(), width);
            QCOMPARE(objects[y].size(), width);
        }
        // Exactly one spawn cell survives.
        QCOMPARE(objects.join(QString()).count(u'@'), 1);
    }

    void spawn_of_the_last_room_that_has_one() {
        const QStringList objects = rows(Layout::build({u"lobby"_s, u"office"_s}), u"objects"_s);
        QCOMPARE(objects[3].indexOf(u'@'), 3); // the lobby's
        const QStringList boss = rows(Layout::build({u"hall"_s, u"office"_s, u"boss"_s}), u"objects"_s);
        // The boss room starts at column 1 + 4 + 1 + 12 + 1 = 19, and its mark is two columns
        // further in.
        QCOMPARE(boss[5].indexOf(u'@'), 21);
        // Row 3 is where the hall has its own spawn mark, which must be blanked once a later room
        // brings one.
        QVERIFY(!boss[3].contains(u'@'));
        QCOMPARE(boss[3].indexOf(u'!'), 3); // the hall's entrance stays
    }

    // An empty plan still gives twelve rows. The first is two wall cells, not the single one that
    // the sum in sizes_data() would give.
    void nothing_to_build() {
        const QStringList ground = rows(Layout::build({}), u"ground"_s);
        QCOMPARE(ground.size(), 12);
        QCOMPARE(ground.first(), u"##"_s);
    }
};

// The tests handle only strings, points and JSON, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
