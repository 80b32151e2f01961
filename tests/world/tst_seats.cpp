// Seats and team zones: the zones of the floor, the local assignment, seats.cfg and the shared seat map.
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/floor_data.h"
#include "world/office_world.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
QJsonObject rec(const QString& name, const QString& team = {}) {
    return {{u"name"_s, name}, {u"team"_s, team}, {u"state"_s, u"idle"_s}};
}

QJsonArray staff(int count, const QString& team = {}, const QString& prefix = u"e"_s) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(rec(prefix + QString::number(i), team));
    return out;
}

QJsonArray operator+(QJsonArray a, const QJsonArray& b) {
    for (const QJsonValue& v : b)
        a.append(v);
    return a;
}

QMap<QString, int> table(std::initializer_list<std::pair<QString, int>> items) {
    QMap<QString, int> out;
    for (const auto& [k, v] : items)
        out.insert(k, v);
    return out;
}
} // namespace

class TestSeats : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<OfficeWorld> _world;
    QStringList _log;

    OfficeWorld& world(bool authority = false) {
        _world = std::make_unique<OfficeWorld>();
        _world->seat_authority = authority;
        _world->build();
        return *_world;
    }
    QString seats_file() const { return FloorData::path(u"seats.cfg"_s); }

private slots:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        AppPaths::set_user_dir(_dir->path());
        FloorData::reset();
        _log.clear();
        AppLog::set_sink([this](const QString& line) { _log << line; });
    }
    void cleanup() {
        _world.reset();
        AppLog::set_sink({});
    }

    void four_pods_make_four_zones() {
        OfficeWorld& w = world();
        QCOMPARE(w.zones(), (QList<QList<int>>{{0, 1, 4, 5}, {2, 3, 6, 7}, {8, 9, 12, 13}, {10, 11, 14, 15}}));
        QCOMPARE(w.zone_of_seat(6), 1);
        QCOMPARE(w.zone_of_seat(16), -1);
        QCOMPARE(w.zone_cells(0), QRect(10, 4, 4, 2));
        QCOMPARE(w.zone_rect(3), QRectF(15 * 32, 8 * 32, 4 * 32, 2 * 32));
        QCOMPARE(w.zone_cells(4), QRect());
    }

    void seventeen_without_teams() {
        OfficeWorld& w = world();
        const QJsonArray list = staff(17);
        w.set_employees(list);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(w.seat_of(u"e"_s + QString::number(i)), i);
        QCOMPARE(w.seat_of(u"e16"_s), -1);
        QCOMPARE(w.employee_at(3), u"e3"_s);
        QCOMPARE(w.employee_at(16), QString());
        // Said once, not at every update.
        QCOMPARE(_log.filter(u"e16"_s).size(), 1);
        w.set_employees(list);
        QCOMPARE(_log.filter(u"e16"_s).size(), 1);

        // One of the sixteen leaves: the seventeenth takes the freed seat.
        QJsonArray fewer = list;
        fewer.removeAt(5);
        w.set_employees(fewer);
        QCOMPARE(w.seat_of(u"e16"_s), 5);
        QCOMPARE(w.seat_of(u"e5"_s), -1);
        QCOMPARE(w.seat_table().size(), 16);
    }

    void two_teams_five_members() {
        OfficeWorld& w = world(true);
        w.apply_shared_seats({}, {}); // the server has nothing yet
        QSignalSpy spy(&w, &OfficeWorld::seats_assigned);
        const QJsonArray list = staff(5, u"A"_s);
        w.set_employees(list, {}, {u"A"_s, u"B"_s});
        QCOMPARE(w.zone_table(), table({{u"A"_s, 0}, {u"B"_s, 1}}));
        QCOMPARE(w.seat_table(), table({{u"e0"_s, 0}, {u"e1"_s, 1}, {u"e2"_s, 4}, {u"e3"_s, 5}, {u"e4"_s, 8}}));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toJsonObject(), w.seat_map());
        QCOMPARE(w.seat_map().value(u"zones"_s).toObject(), (QJsonObject{{u"A"_s, 0}, {u"B"_s, 1}}));

        // Later updates change nothing: the fifth member stays, nothing is written or sent.
        QVERIFY(QFile::remove(seats_file()));
        w.set_employees(list, {}, {u"A"_s, u"B"_s});
        w.set_employees(list, {}, {u"A"_s, u"B"_s});
        QCOMPARE(w.seat_of(u"e4"_s), 8);
        QVERIFY(!QFile::exists(seats_file()));
        QCOMPARE(spy.size(), 1);
    }

    void fifth_team_gets_no_zone() {
        OfficeWorld& w = world();
        const QStringList teams{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
        QJsonArray list;
        for (const QString& t : teams)
            list.append(rec(t.toLower(), t));
        w.set_employees(list, {}, teams);
        QCOMPARE(w.zone_table(), table({{u"A"_s, 0}, {u"B"_s, 1}, {u"C"_s, 2}, {u"D"_s, 3}}));
        QCOMPARE(w.zone_of_team(u"E"_s), -1);
        QCOMPARE(w.seat_of(u"a"_s), 0);
        QCOMPARE(w.seat_of(u"b"_s), 2);
        QCOMPARE(w.seat_of(u"c"_s), 8);
        QCOMPARE(w.seat_of(u"d"_s), 10);
        // No unowned zone is left: like a teamless employee, the first free seat.
        QCOMPARE(w.seat_of(u"e"_s), 1);
        QVERIFY(!w.zone_signs().contains(u"E"_s));
    }

    void team_change_moves_the_employee() {
        OfficeWorld& w = world();
        const QStringList teams{u"A"_s, u"B"_s};
        QJsonArray list{rec(u"x"_s, u"A"_s), rec(u"y"_s, u"A"_s)};
        w.set_employees(list, {}, teams);
        QCOMPARE(w.seat_of(u"x"_s), 0);
        list[0] = rec(u"x"_s, u"B"_s);
        w.set_employees(list, {}, teams);
        QCOMPARE(w.seat_of(u"x"_s), 2); // first seat of zone 1
        QCOMPARE(w.seat_of(u"y"_s), 1);

        // Into a full zone: the first free seat of an unowned zone.
        QJsonArray full = staff(4, u"B"_s, u"b"_s) + QJsonArray{rec(u"y"_s, u"A"_s)};
        w.set_employees(full, {}, teams);
        QCOMPARE(w.seat_of(u"b0"_s), 2);
        full[4] = rec(u"y"_s, u"B"_s);
        w.set_employees(full, {}, teams);
        QCOMPARE(w.seat_of(u"y"_s), 8);

        // Teamless now: its seat in an unowned zone fits, so it stays.
        full[4] = rec(u"y"_s);
        w.set_employees(full, {}, teams);
        QCOMPARE(w.seat_of(u"y"_s), 8);
    }

    void teamless_keep_seats_in_a_new_zone_until_one_is_free() {
        OfficeWorld& w = world();
        QJsonArray list = staff(16);
        w.set_employees(list);
        // Team T takes zone 0 (seats 0, 1, 4, 5); every other seat is held, so its sitters stay.
        w.set_employees(list, {}, {u"T"_s});
        QCOMPARE(w.zone_of_team(u"T"_s), 0);
        QCOMPARE(w.seat_of(u"e0"_s), 0);
        QCOMPARE(w.seat_of(u"e5"_s), 5);
        // e15 leaves seat 15 in zone 3: e0, first in the list, moves there; the other sitters of zone 0
        // are seated again among its seats.
        list.removeAt(15);
        w.set_employees(list, {}, {u"T"_s});
        QCOMPARE(w.seat_of(u"e0"_s), 15);
        QList<int> rest{w.seat_of(u"e1"_s), w.seat_of(u"e4"_s), w.seat_of(u"e5"_s)};
        std::sort(rest.begin(), rest.end());
        QCOMPARE(rest, (QList<int>{0, 1, 4}));
        QCOMPARE(w.seat_of(u"e2"_s), 2);
        // A member of T takes the free seat of its zone.
        list.append(rec(u"t"_s, u"T"_s));
        w.set_employees(list, {}, {u"T"_s});
        QCOMPARE(w.seat_of(u"t"_s), 5);
    }

    void team_zone_signs() {
        OfficeWorld& w = world();
        w.set_employees(staff(2, u"A"_s), {}, {u"A"_s, u"B"_s});
        const QMap<QString, QPointF> signs = w.zone_signs();
        QCOMPARE(signs.value(u"A"_s), QPointF(384, 108));
        QCOMPARE(signs.value(u"B"_s), QPointF(544, 108));
        QCOMPARE(signs.size(), 2);
        // A team that is not among the current names has no sign, even with a zone still held.
        w.set_employees({}, {}, {});
        QCOMPARE(w.zone_table().size(), 2);
        QVERIFY(w.zone_signs().isEmpty());
    }

    void empty_lists_prune_nothing() {
        OfficeWorld& w = world();
        w.set_employees(staff(3, u"A"_s), {}, {u"A"_s});
        const auto seats = w.seat_table();
        w.set_employees({}, {}, {});
        QCOMPARE(w.seat_table(), seats);
        QCOMPARE(w.zone_of_team(u"A"_s), 0);
        // Teams without employees prune only zones.
        w.set_employees({}, {}, {u"B"_s});
        QCOMPARE(w.seat_table(), seats);
        QCOMPARE(w.zone_table(), table({{u"B"_s, 0}}));
    }

    void unchanged_assignment_writes_nothing() {
        OfficeWorld& w = world(true);
        w.apply_shared_seats({}, {});
        QSignalSpy spy(&w, &OfficeWorld::seats_assigned);
        const QJsonArray list = staff(3) + staff(2, u"A"_s, u"a"_s);
        w.set_employees(list, {}, {u"A"_s});
        QCOMPARE(spy.size(), 1);
        QVERIFY(QFile::remove(seats_file()));
        for (int i = 0; i < 3; ++i)
            w.set_employees(list, u"e1"_s, {u"A"_s});
        // Records in another order with the same seats change nothing either.
        QJsonArray shuffled;
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            shuffled.append(list[i]);
        w.set_employees(shuffled, {}, {u"A"_s});
        QCOMPARE(spy.size(), 1);
        QVERIFY(!QFile::exists(seats_file()));
    }

    void seats_file_round_trip() {
        OfficeWorld& w = world();
        const QString odd_team = u"R&D / 팀=1 [x]"_s;
        const QString odd_name = u"김 %20 ; \"q\" = #"_s;
        w.set_employees({rec(odd_name, odd_team), rec(u"plain"_s)}, {}, {odd_team});
        QCOMPARE(w.seat_of(odd_name), 0);
        QCOMPARE(w.seats_file(), seats_file());

        // A new world on the same floor reads them back.
        OfficeWorld& again = world();
        QCOMPARE(again.seat_table(), table({{odd_name, 0}, {u"plain"_s, 2}}));
        QCOMPARE(again.zone_table(), table({{odd_team, 0}}));

        // An empty table leaves its section out.
        again.set_employees({rec(u"plain"_s)}, {}, {u"Z"_s});
        again.set_employees({rec(u"plain"_s)}, {}, {});
        QCOMPARE(ConfigFile::sections(seats_file()), QStringList{u"seats"_s});
    }

    void bad_file_entries_are_dropped() {
        QFile f(seats_file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[seats]\nok=3\nhigh=16\nlow=-1\ntext=abc\nhalf=2.5\n[zones]\nA=3\nB=4\n[noise\n");
        f.close();
        OfficeWorld& w = world();
        QCOMPARE(w.seat_table(), table({{u"ok"_s, 3}}));
        QCOMPARE(w.zone_table(), table({{u"A"_s, 3}}));
    }

    void out_of_range_server_indices_are_dropped() {
        OfficeWorld& w = world(true);
        QSignalSpy spy(&w, &OfficeWorld::seats_assigned);
        const QJsonObject seats{{u"alice"_s, 16}, {u"bob"_s, -1},   {u"carol"_s, 3},
                                {u"dave"_s, 2.5}, {u"eve"_s, u"4"_s}, {u"fay"_s, QJsonValue::Null}};
        w.apply_shared_seats(seats, {{u"A"_s, 4}, {u"B"_s, 1}});
        QCOMPARE(w.seat_table(), table({{u"carol"_s, 3}}));
        QCOMPARE(w.zone_table(), table({{u"B"_s, 1}}));
        QCOMPARE(spy.size(), 0);
        // Saved all the same.
        QCOMPARE(ConfigFile::read(seats_file(), u"seats"_s, u"carol"_s).toInt(), 3);
        // The dropped ones are seated by the local rules.
        w.set_employees({rec(u"alice"_s), rec(u"carol"_s)});
        QCOMPARE(w.seat_of(u"alice"_s), 0);
        QCOMPARE(w.seat_of(u"carol"_s), 3);
    }

    void two_on_one_seat() {
        OfficeWorld& w = world();
        w.apply_shared_seats({{u"p"_s, 4}, {u"q"_s, 4}}, {});
        w.set_employees({rec(u"q"_s), rec(u"p"_s)});
        // The earlier one in the list keeps it, the other gets a chair of its own.
        QCOMPARE(w.seat_of(u"q"_s), 4);
        QCOMPARE(w.seat_of(u"p"_s), 0);
    }

    void empty_server_map_is_seeded_once() {
        OfficeWorld& w = world(true);
        QSignalSpy spy(&w, &OfficeWorld::seats_assigned);
        w.set_employees(staff(2));
        QCOMPARE(spy.size(), 0); // the server's map has not been seen: only saved
        w.apply_shared_seats({}, {});
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toJsonObject().value(u"seats"_s).toObject(), (QJsonObject{{u"e0"_s, 0}, {u"e1"_s, 1}}));
        w.set_employees(staff(2));
        QCOMPARE(spy.size(), 1);
        // From now on every local change is sent.
        w.set_employees(staff(3));
        QCOMPARE(spy.size(), 2);
    }

    void empty_server_map_and_no_local_one() {
        OfficeWorld& w = world(true);
        QSignalSpy spy(&w, &OfficeWorld::seats_assigned);
        w.apply_shared_seats({}, {});
        QCOMPARE(spy.size(), 0);
        w.set_employees(staff(1));
        QCOMPARE(spy.size(), 1);
    }

    void server_map_replaces_local_tables() {
        OfficeWorld& w = world(true);
        w.set_employees(staff(2));
        QSignalSpy spy(&w, &OfficeWorld::seats_assigned);
        w.apply_shared_seats({{u"e0"_s, 9}, {u"e1"_s, 1}}, {});
        QCOMPARE(w.seat_of(u"e0"_s), 9);
        QCOMPARE(spy.size(), 0);
        w.set_employees(staff(2));
        QCOMPARE(w.seat_of(u"e0"_s), 9);
        QCOMPARE(spy.size(), 0);
    }

    void non_owner_never_emits() {
        OfficeWorld& w = world(false);
        QSignalSpy spy(&w, &OfficeWorld::seats_assigned);
        w.set_employees(staff(2));
        w.apply_shared_seats({}, {});
        w.apply_shared_seats({{u"e0"_s, 7}}, {{u"A"_s, 2}});
        w.set_employees(staff(4, u"A"_s), {}, {u"A"_s});
        QCOMPARE(w.seat_of(u"e0"_s), 8);
        QCOMPARE(spy.size(), 0);
        // The server's map is kept in this client's own file all the same.
        OfficeWorld& again = world(false);
        QCOMPARE(again.seat_of(u"e0"_s), 8);
        QCOMPARE(again.zone_of_team(u"A"_s), 2);
    }

    void reload_forgets_the_server() {
        OfficeWorld& w = world(true);
        w.apply_shared_seats({}, {});
        QVERIFY(w.server_known());
        w.set_employees(staff(1));
        QSignalSpy spy(&w, &OfficeWorld::seats_assigned);
        // Another floor: its own (empty) file, and nothing is sent until its server map is seen.
        FloorData::set_key(u"other-pc"_s);
        w.reload_seats();
        QVERIFY(!w.server_known());
        QVERIFY(w.seat_table().isEmpty());
        w.set_employees(staff(2));
        QCOMPARE(spy.size(), 0);
        QCOMPARE(w.seats_file(), FloorData::path(u"seats.cfg"_s));
        QCOMPARE(ConfigFile::section(w.seats_file(), u"seats"_s).size(), 2);
    }

    void server_map_before_the_map_is_built() {
        auto w = std::make_unique<OfficeWorld>();
        w->apply_shared_seats({{u"z"_s, 12}}, {});
        QVERIFY(w->seat_table().isEmpty());
        w->set_employees(staff(1)); // not built: nothing assigned, nothing written
        QVERIFY(!QFile::exists(seats_file()));
        w->build();
        QCOMPARE(w->seat_of(u"z"_s), 12);
        QVERIFY(w->server_known());
    }
};

QTEST_GUILESS_MAIN(TestSeats)
#include "tst_seats.moc"
