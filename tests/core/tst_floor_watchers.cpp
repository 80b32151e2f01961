// The other floors' queue watchers of Floors: which floors get one, how they open and reopen through the
// link's ports, and how the floors' queues reach other_queues, other_count and queues_changed. The
// floors are stand-in home servers on loopback; the link is a table of node -> local port.
#include "account/account_stub.h"
#include "core/app_log.h"
#include "core/clock.h"
#include "core/floors.h"
#include "home/home_stub.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;
const QString TOKEN = u"watch-token"_s;

QJsonObject floor_rec(const QString& node, bool online = true, const QJsonValue& port = 7780) {
    QJsonObject f{{u"node"_s, node}, {u"online"_s, online}, {u"name"_s, node.toUpper()}};
    if (!port.isUndefined())
        f.insert(u"port"_s, port);
    return f;
}

QJsonObject item(const QString& name, const QString& kind, bool stale = false) {
    return {{u"name"_s, name}, {u"kind"_s, kind}, {u"text"_s, QString(kind + u" of "_s + name)},
            {u"since"_s, u"2026-01-01T00:00:00Z"_s}, {u"stale"_s, stale}, {u"staleWhy"_s, QString()}};
}

QJsonArray json_array(const char* text) { return QJsonDocument::fromJson(text).array(); }

} // namespace

class TestFloorWatchers : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<Floors> _floors;
    std::map<QString, std::unique_ptr<HomeStub>> _homes; // by lower-cased node
    std::map<QString, int> _ports;                        // what the link answers per node; missing: 0
    QStringList _asked;                                   // "node:port" per question to the link
    QString _token;

    // A stand-in home server for the node, reachable through the link from now on.
    HomeStub* home(const QString& node) {
        HomeStub::Options o;
        o.token = TOKEN;
        o.work_ms = 0;
        auto stub = std::make_unique<HomeStub>(o);
        if (!stub->listen())
            qFatal("home stub: %s", qPrintable(stub->errorString()));
        _ports[node] = stub->port();
        HomeStub* raw = stub.get();
        _homes[node] = std::move(stub);
        return raw;
    }

    // Three own floors a, b, c, all online, the shell on b.
    void three_floors() {
        _floors->list = QJsonArray{floor_rec(u"a"_s), floor_rec(u"b"_s), floor_rec(u"c"_s)};
        _floors->set_current(u"b"_s);
    }

    // Ticks until the watcher of `node` is open (and has had its queue.list answered).
    bool open_watcher(const QString& node) {
        _floors->tick();
        return _floors->watcher_client(node) && QTest::qWaitFor([&] { return _floors->watcher_client(node) && _floors->watcher_client(node)->is_open(); },
                                    WAIT_MS);
    }

    QJsonArray items_of(const QString& node) const {
        for (const QJsonValue& q : _floors->other_queues()) {
            if (q.toObject().value(u"floor"_s).toString() == node)
                return q.toObject().value(u"items"_s).toArray();
        }
        return {};
    }

private slots:
    void init() {
        _token = TOKEN;
        _ports.clear();
        _asked.clear();
        // Refreshes never go anywhere: the clock stands still unless a test moves it, and the service
        // address has nobody listening.
        qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9");
        _clock = std::make_unique<FakeClock>(1);
        _floors = std::make_unique<Floors>();
        _floors->set_clock(_clock.get());
        _floors->token_fn = [this] { return _token; };
        _floors->open_floor_fn = [this](const QString& node, int port) {
            _asked.append(node + u':' + QString::number(port));
            const auto it = _ports.find(node.toLower());
            return it == _ports.end() ? 0 : it->second;
        };
    }

    void cleanup() {
        _floors.reset();
        _homes.clear();
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    // --- which floors are watched ---------------------------------------------------------------------

    void watched_floors_data() {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QByteArray>("visit");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QStringList>("watched");

        const QByteArray abc = R"([{"node":"A","online":true},{"node":"b","online":true},{"node":"c","online":true}])";
        QTest::newRow("every other online floor, in lower case")
            << abc << QByteArray("[]") << QByteArray("{}") << u"B"_s << false << TOKEN << QStringList{u"a"_s, u"c"_s};
        QTest::newRow("offline, node-less and repeated floors are skipped")
            << QByteArray(R"([{"node":"a","online":false},{"node":"","online":true},{"online":true},
                              {"node":"c","online":"yes"},{"node":"d","online":true},{"node":"D","online":true}])")
            << QByteArray("[]") << QByteArray("{}") << u"x"_s << false << TOKEN << QStringList{u"d"_s};
        QTest::newRow("a membership's floors are watched after the own ones")
            << QByteArray(R"([{"node":"a","online":true}])")
            << QByteArray(R"([{"id":"m1","floors":[{"node":"m","online":true},{"node":"a","online":true}]}])")
            << QByteArray("{}") << u"x"_s << false << TOKEN << QStringList{u"a"_s, u"m"_s};
        QTest::newRow("the floors of a visit never")
            << QByteArray(R"([{"node":"a","online":true}])")
            << QByteArray(R"([{"id":"m1","floors":[{"node":"v2","online":true}]}])")
            << QByteArray(R"({"id":"v","floor":{"node":"v1","online":true},
                              "floors":[{"node":"v1","online":true},{"node":"v2","online":true}]})")
            << u"a"_s << false << TOKEN << QStringList();
        QTest::newRow("none while paused") << abc << QByteArray("[]") << QByteArray("{}") << u"b"_s << true << TOKEN
                                           << QStringList();
        QTest::newRow("none without a token") << abc << QByteArray("[]") << QByteArray("{}") << u"b"_s << false
                                              << QString() << QStringList();
    }

    void watched_floors() {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, members);
        QFETCH(QByteArray, visit);
        QFETCH(QString, current);
        QFETCH(bool, paused);
        QFETCH(QString, token);
        QFETCH(QStringList, watched);

        _token = token;
        _floors->list = QJsonDocument::fromJson(own).array();
        _floors->memberships = QJsonDocument::fromJson(members).array();
        _floors->visit = QJsonDocument::fromJson(visit).object();
        _floors->set_current(current);
        QSignalSpy changed(_floors.get(), &Floors::queues_changed);
        _floors->set_paused(paused);
        QCOMPARE(_floors->watched(), watched);
        QCOMPARE(changed.count(), 1); // a re-sync always tells, once
        QCOMPARE(_floors->current, current.toLower());
        QStringList floors;
        for (const QJsonValue& q : _floors->other_queues()) {
            floors.append(q.toObject().value(u"floor"_s).toString());
            QCOMPARE(q.toObject().value(u"items"_s).toArray(), QJsonArray());
        }
        QCOMPARE(floors, watched);
    }

    void switching_floors_moves_the_watchers() {
        home(u"a"_s);
        home(u"b"_s);
        HomeStub* c = home(u"c"_s);
        three_floors();
        QCOMPARE(_floors->watched(), (QStringList{u"a"_s, u"c"_s}));
        QVERIFY(open_watcher(u"a"_s));
        QVERIFY(open_watcher(u"c"_s));
        QVERIFY(QTest::qWaitFor([&] { return c->client_count() == 1; }, WAIT_MS));
        QCOMPARE(c->connection_urls().constLast().query().contains(u"token="_s + TOKEN), true);
        QVERIFY(QTest::qWaitFor([&] { return items_of(u"a"_s).size() == 2 && items_of(u"c"_s).size() == 2; }, WAIT_MS));
        const QPointer<BridgeClient> c_client = _floors->watcher_client(u"c"_s);

        QSignalSpy changed(_floors.get(), &Floors::queues_changed);
        _floors->set_current(u"C"_s);
        QCOMPARE(_floors->watched(), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!c_client || !c_client->is_open());
        QVERIFY(QTest::qWaitFor([&] { return c_client.isNull() && c->client_count() == 0; }, WAIT_MS));
        QVERIFY(open_watcher(u"b"_s));
        // The same floor again in another case changes nothing.
        _floors->set_current(u"c"_s);
        QCOMPARE(changed.count(), 1);
    }

    void direct_writes_are_caught_by_the_tick() {
        three_floors();
        _floors->current = u"a"_s; // written without set_current
        QSignalSpy changed(_floors.get(), &Floors::queues_changed);
        _floors->tick();
        // In creation order: c kept its watcher, b got a new one.
        QCOMPARE(_floors->watched(), (QStringList{u"c"_s, u"b"_s}));
        QCOMPARE(changed.count(), 1);
        _floors->paused = true;
        _floors->tick();
        QVERIFY(_floors->watched().isEmpty());
        _floors->tick(); // nothing changed since
        QCOMPARE(changed.count(), 2);
    }

    void pausing_closes_and_resuming_reopens() {
        HomeStub* a = home(u"a"_s);
        three_floors();
        QVERIFY(open_watcher(u"a"_s));
        _floors->set_paused(true);
        QVERIFY(_floors->watched().isEmpty());
        QVERIFY(_floors->other_queues().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return a->client_count() == 0; }, WAIT_MS));
        _floors->set_paused(false);
        QCOMPARE(_floors->watched(), (QStringList{u"a"_s, u"c"_s}));
        QVERIFY(open_watcher(u"a"_s));
        QVERIFY(QTest::qWaitFor([&] { return a->client_count() == 1; }, WAIT_MS));
    }

    void a_floor_gone_offline_in_the_next_document_loses_its_watcher() {
        AccountStub::Options options;
        options.token = TOKEN;
        AccountStub account(options);
        QVERIFY(account.listen());
        qputenv("OFFICE_ACCOUNT_URL", account.url().toUtf8());
        const auto document = [](bool c_online) {
            return QJsonDocument(QJsonObject{{u"company"_s, QJsonObject{{u"name"_s, u"co"_s}}},
                                             {u"floors"_s, QJsonArray{floor_rec(u"a"_s), floor_rec(u"b"_s),
                                                                      floor_rec(u"c"_s, c_online)}}})
                .toJson();
        };
        account.set_raw("GET", u"/floors"_s, 200, document(true));
        account.set_raw("GET", u"/memberships"_s, 200, R"({"memberships":[]})");
        home(u"c"_s);
        _floors->set_current(u"b"_s);
        QSignalSpy floors_changed(_floors.get(), &Floors::changed);
        _floors->refresh();
        QVERIFY(QTest::qWaitFor([&] { return floors_changed.count() >= 2; }, WAIT_MS));
        QCOMPARE(_floors->watched(), (QStringList{u"a"_s, u"c"_s}));
        QVERIFY(open_watcher(u"c"_s));
        QVERIFY(QTest::qWaitFor([&] { return items_of(u"c"_s).size() == 2; }, WAIT_MS));

        account.set_raw("GET", u"/floors"_s, 200, document(false));
        QSignalSpy queues(_floors.get(), &Floors::queues_changed);
        floors_changed.clear();
        _floors->refresh();
        QVERIFY(QTest::qWaitFor([&] { return floors_changed.count() >= 2; }, WAIT_MS));
        QCOMPARE(_floors->watched(), QStringList{u"a"_s});
        QCOMPARE(_floors->other_count(u"c"_s), 0);
        QVERIFY(queues.count() >= 1);
    }

    void logging_out_closes_every_watcher() {
        three_floors();
        QCOMPARE(_floors->watched().size(), 2);
        _token.clear();
        QSignalSpy queues(_floors.get(), &Floors::queues_changed);
        _floors->refresh(); // finds no token: the floors are forgotten and the watchers follow
        QVERIFY(_floors->watched().isEmpty());
        QCOMPARE(queues.count(), 1);
    }

    // --- opening and retrying ---------------------------------------------------------------------------

    void without_a_port_the_link_is_asked_every_second() {
        _floors->list = QJsonArray{floor_rec(u"a"_s, true, 7781), floor_rec(u"b"_s),
                                   floor_rec(u"c"_s, true, QJsonValue::Undefined)};
        _floors->set_current(u"b"_s);
        _floors->tick();
        QCOMPARE(_asked, (QStringList{u"a:7781"_s, u"c:7780"_s}));
        _floors->tick(); // within the second: not again
        _clock->advance(999);
        _floors->tick();
        QCOMPARE(_asked.size(), 2);
        _clock->advance(1);
        _floors->tick();
        QCOMPARE(_asked.size(), 4);
        QCOMPARE(_floors->watcher_client(u"a"_s)->state(), BridgeClient::SocketState::Closed);
        _floors->open_floor_fn = nullptr; // a link without the call: no port either
        _clock->advance(1000);
        _floors->tick();
        QCOMPARE(_asked.size(), 4);
        QCOMPARE(_floors->watcher_client(u"c"_s)->state(), BridgeClient::SocketState::Closed);
    }

    void a_dead_floor_is_retried_without_end() {
        HomeStub* a = home(u"a"_s);
        three_floors();
        QVERIFY(open_watcher(u"a"_s));
        QVERIFY(QTest::qWaitFor([&] { return _floors->other_count(u"a"_s) == 2; }, WAIT_MS));

        // The floor's server goes away: its waiting employees vanish at once.
        QSignalSpy queues(_floors.get(), &Floors::queues_changed);
        a->close_clients();
        _homes.erase(u"a"_s);
        QVERIFY(QTest::qWaitFor([&] { return queues.count() == 1; }, WAIT_MS));
        QVERIFY(items_of(u"a"_s).isEmpty());
        QCOMPARE(_floors->watched(), (QStringList{u"a"_s, u"c"_s}));

        // Every try fails, and every 10 s there is another; none is given up.
        for (int round = 0; round < 3; ++round) {
            const qsizetype asked = _asked.count(u"a:7780"_s);
            _clock->advance(Floors::WATCH_OPEN_RETRY_MS - 1);
            _floors->tick();
            QCOMPARE(_asked.count(u"a:7780"_s), asked);
            _clock->advance(1);
            _floors->tick();
            QCOMPARE(_asked.count(u"a:7780"_s), asked + 1);
            QVERIFY(QTest::qWaitFor(
                [&] { return _floors->watcher_client(u"a"_s)->state() == BridgeClient::SocketState::Closed; },
                WAIT_MS));
        }
        QCOMPARE(queues.count(), 1); // failed tries with no items tell nothing

        // The floor comes back (on another local port): the next try finds it and learns its queue.
        home(u"a"_s);
        _clock->advance(Floors::WATCH_OPEN_RETRY_MS);
        QVERIFY(open_watcher(u"a"_s));
        QVERIFY(QTest::qWaitFor([&] { return _floors->other_count(u"a"_s) == 2; }, WAIT_MS));
    }

    // --- the queues ---------------------------------------------------------------------------------

    void queue_list_and_queue_events_fill_the_queue() {
        HomeStub* a = home(u"a"_s);
        const QJsonArray listed{item(u"dave"_s, u"question"_s), item(u"bob"_s, u"approval"_s, true)};
        a->set_handler(u"queue.list"_s, [listed](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"items"_s, listed}};
        });
        three_floors();
        QSignalSpy queues(_floors.get(), &Floors::queues_changed);
        QVERIFY(open_watcher(u"a"_s));
        QVERIFY(QTest::qWaitFor([&] { return queues.count() == 1; }, WAIT_MS));
        QCOMPARE(items_of(u"a"_s), listed);
        QCOMPARE(_floors->other_count(u"a"_s), 1); // the stale one does not count
        QCOMPARE(_floors->other_count(u"A"_s), 0); // only the exact, lower-case key
        QCOMPARE(_floors->other_count(u"c"_s), 0);
        QCOMPARE(_floors->other_count(u"b"_s), 0);

        // A queue event: floor_event first, then the new items and queues_changed.
        QStringList order;
        connect(_floors.get(), &Floors::floor_event, this, [&](const QString& node, const QJsonObject& ev) {
            order.append(u"event "_s + node + u' ' + ev.value(u"event"_s).toString());
        });
        connect(_floors.get(), &Floors::queues_changed, this,
                [&] { order.append(u"queues "_s + QString::number(_floors->other_count(u"a"_s))); });
        const QJsonArray pushed{item(u"erin"_s, u"boss"_s), item(u"dave"_s, u"question"_s), 7};
        a->push_event({{u"event"_s, u"queue"_s}, {u"items"_s, pushed}});
        QVERIFY(QTest::qWaitFor([&] { return order.size() == 2; }, WAIT_MS));
        QCOMPARE(order, (QStringList{u"event a queue"_s, u"queues 2"_s}));
        QCOMPARE(items_of(u"a"_s), (QJsonArray{pushed.at(0), pushed.at(1)})); // no record, no item

        // Other events are passed on and leave the queue alone; a queue event without items empties it.
        order.clear();
        a->push_event({{u"event"_s, u"reply"_s}, {u"name"_s, u"erin"_s}});
        a->push_event({{u"event"_s, u"queue"_s}});
        QVERIFY(QTest::qWaitFor([&] { return order.size() == 3; }, WAIT_MS));
        QCOMPARE(order, (QStringList{u"event a reply"_s, u"event a queue"_s, u"queues 0"_s}));
        QVERIFY(items_of(u"a"_s).isEmpty());
    }

    void a_failed_queue_list_changes_nothing() {
        HomeStub* a = home(u"a"_s);
        a->set_failure(u"queue.list"_s, u"busy"_s);
        three_floors();
        QSignalSpy queues(_floors.get(), &Floors::queues_changed);
        QVERIFY(open_watcher(u"a"_s));
        QVERIFY(QTest::qWaitFor([&] { return a->received_types().contains(u"queue.list"_s); }, WAIT_MS));
        QTest::qWait(50); // the failure's answer
        QCOMPARE(queues.count(), 0);
        QVERIFY(items_of(u"a"_s).isEmpty());
    }

    void take_queue_reaches_only_watched_floors() {
        three_floors();
        QSignalSpy queues(_floors.get(), &Floors::queues_changed);
        _floors->_take_queue(u"c"_s, json_array(R"([{"name":"x","stale":false},{"name":"y","stale":true},{"name":"z"}])"));
        QCOMPARE(_floors->other_count(u"c"_s), 2);
        _floors->_take_queue(u"b"_s, json_array(R"([{"name":"x"}])")); // the current floor has no watcher
        _floors->_take_queue(u"c"_s, QJsonValue(u"not a list"_s));
        QCOMPARE(queues.count(), 2);
        QCOMPARE(_floors->other_count(u"b"_s), 0);
        QCOMPARE(_floors->other_count(u"c"_s), 0);
    }

    // --- requests to other floors -------------------------------------------------------------------

    void request_on_goes_through_the_watcher() {
        HomeStub* a = home(u"a"_s);
        three_floors();
        int calls = 0;
        const auto count = [&](const QJsonObject&) { ++calls; };
        QVERIFY(!_floors->request_on(u"b"_s, u"list"_s, {}, count)); // the current floor: no watcher
        QVERIFY(!_floors->request_on(u"a"_s, u"list"_s, {}, count)); // not open yet
        QVERIFY(open_watcher(u"a"_s));

        QJsonObject answer;
        QVERIFY(_floors->request_on(u"A"_s, u"list"_s, {}, [&](const QJsonObject& res) { answer = res; }));
        QVERIFY(QTest::qWaitFor([&] { return !answer.isEmpty(); }, WAIT_MS));
        QVERIFY(answer.value(u"ok"_s).toBool());
        QVERIFY(!answer.value(u"result"_s).toObject().value(u"employees"_s).toArray().isEmpty());

        // A waiting request is answered with the close text when its floor stops being watched.
        a->set_drop(u"info"_s);
        QJsonObject closed;
        QVERIFY(_floors->request_on(u"a"_s, u"info"_s, {}, [&](const QJsonObject& res) { closed = res; }));
        QVERIFY(QTest::qWaitFor([&] { return a->received_types().contains(u"info"_s); }, WAIT_MS));
        _floors->set_current(u"a"_s);
        QCOMPARE(closed.value(u"ok"_s).toBool(true), false);
        QCOMPARE(closed.value(u"error"_s).toString(), u"연결을 종료했습니다"_s);
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TestFloorWatchers)
#include "tst_floor_watchers.moc"
