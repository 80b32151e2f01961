// The ask relay across floors: the search of the other floors for an ask's addressee (its reuse, the
// floor prefix, fired employees, display names), the relay of a question and its answer delivered once
// by event or poll, the give-up after 14 minutes, and the relays kept on disk across a restart or while
// the asking floor cannot be reached. Each floor is a stand-in home server on loopback behind Floors.
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/floors.h"
#include "home/home_stub.h"
#include "work/ask_relay.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;
const QString TOKEN = u"relay-token"_s;

// The asking floor: one employee with an ask that has nobody to go to on this floor.
const QByteArray HOME_DEMO = R"({"employees": [{"name": "a", "displayName": "가영"}]})";
const QByteArray HOME_CARDS = R"({"handoffs": [
  {"id": "ask1", "kind": "ask", "status": "pending", "from": "a", "fromLabel": "가영", "to": null,
   "toText": "민준님", "text": "로그인 화면 색은 뭐가 좋을까요?"}]})";
// Floor 2 and floor 3 both have a 민준; floor 2's 지우 has been fired. Floor 2 works in English.
const QByteArray F2_DEMO = R"({"workLang": "en", "employees": [
  {"name": "minjun", "displayName": "민준", "role": "디자이너"},
  {"name": "jiwoo", "displayName": "지우", "fired": true},
  {"name": "sub", "displayName": ""}]})";
const QByteArray F3_DEMO = R"({"employees": [
  {"name": "mj", "displayName": "민준"},
  {"name": "seo", "displayName": "서연"}]})";

QJsonObject floor_rec(const QString& node, const QString& name) {
    return {{u"node"_s, node}, {u"online"_s, true}, {u"name"_s, name}, {u"port"_s, 7780}};
}

} // namespace

class TestAskRelay : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _user;
    std::map<QString, std::unique_ptr<QTemporaryDir>> _fixtures;
    std::map<QString, std::unique_ptr<HomeStub>> _homes; // by lower-cased node
    FakeClock _floor_clock{1};
    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<Floors> _floors;
    std::unique_ptr<BridgeClient> _bridge; // the current floor's
    std::unique_ptr<AskRelay> _relay;

    HomeStub* home(const QString& node, const QByteArray& demo, const QByteArray& cards = {}) {
        auto dir = std::make_unique<QTemporaryDir>();
        QFile d(dir->filePath(u"demo.json"_s));
        if (!d.open(QIODevice::WriteOnly) || d.write(demo) != demo.size())
            qFatal("fixture");
        d.close();
        if (!cards.isEmpty()) {
            QFile c(dir->filePath(u"handoffs.json"_s));
            if (!c.open(QIODevice::WriteOnly) || c.write(cards) != cards.size())
                qFatal("fixture");
        }
        HomeStub::Options o;
        o.token = TOKEN;
        o.work_ms = 0; // questions settle through finish_remote_ask
        o.fixtures_dir = dir->path();
        auto stub = std::make_unique<HomeStub>(o);
        if (!stub->listen())
            qFatal("home stub: %s", qPrintable(stub->errorString()));
        HomeStub* raw = stub.get();
        _fixtures[node] = std::move(dir);
        _homes[node] = std::move(stub);
        return raw;
    }
    HomeStub& at(const QString& node) { return *_homes.at(node); }

    // The company's floors (the shell on "home") with their watchers open.
    void company(const QJsonArray& floors) {
        _floors->list = floors;
        _floors->set_current(u"Home"_s);
        _floors->tick();
        for (const QString& node : _floors->watched())
            QVERIFY(QTest::qWaitFor(
                [&] { return _floors->watcher_client(node) && _floors->watcher_client(node)->is_open(); },
                WAIT_MS));
    }
    void three_floors() {
        company({floor_rec(u"Home"_s, u"본사"_s), floor_rec(u"F2"_s, u"둘"_s), floor_rec(u"f3"_s, u"셋"_s)});
    }

    void new_relay() {
        _relay = std::make_unique<AskRelay>();
        _relay->set_clock(_clock.get());
        _relay->bridge = _bridge.get();
        _relay->set_floors(_floors.get());
    }

    // The matches once the search has finished.
    QJsonArray found(const QString& text) {
        QSignalSpy spy(_relay.get(), &AskRelay::found_changed);
        std::optional<QJsonArray> m = _relay->matches(text);
        if (!m) {
            (void)spy.wait(WAIT_MS);
            m = _relay->matches(text);
        }
        return m.value_or(QJsonArray{u"still searching"_s});
    }

    // What matches gives now; a marker list while the search runs.
    QJsonArray now_found(const QString& text) {
        return _relay->matches(text).value_or(QJsonArray{u"searching"_s});
    }

    static QJsonObject match_of(const QString& node, const QString& name) {
        return {{u"node"_s, node}, {u"name"_s, name}, {u"label"_s, u"민준"_s}};
    }

    // Relays ask1 to floor 2's 민준; the id of the question put there.
    QString relay_ask() {
        int calls = 0;
        QString failure = u"(not called)"_s;
        QJsonObject updated;
        _relay->start(at(u"home"_s).handoffs().at(0).toObject(), match_of(u"F2"_s, u"minjun"_s),
                      [&](const QJsonObject& record, const QString& why) {
                          ++calls;
                          updated = record;
                          failure = why;
                      });
        if (!QTest::qWaitFor([&] { return _relay->is_waiting(u"f2"_s, u"ra-1"_s); }, WAIT_MS))
            return {};
        if (calls != 1 || !failure.isEmpty() || updated.value(u"status"_s) != u"delivered"_s)
            return {};
        return u"ra-1"_s;
    }

    // The requests of `type` the floor received, in order.
    QList<QJsonObject> sent_to(const QString& node, const QString& type) {
        QList<QJsonObject> out;
        for (const QJsonObject& f : at(node).received()) {
            if (f.value(u"type"_s) == type)
                out.append(f);
        }
        return out;
    }

    // Waits until every request sent to the asking floor before this one has been answered.
    void sync_home() {
        bool done = false;
        _bridge->request(u"sync.probe"_s, {}, [&done](const QJsonObject&) { done = true; });
        QTRY_VERIFY(done);
    }

    QString record_status() {
        return at(u"home"_s).handoffs().at(0).toObject().value(u"status"_s).toString();
    }

private slots:
    void init() {
        qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9");
        _user = std::make_unique<QTemporaryDir>();
        AppPaths::set_user_dir(_user->path());
        _clock = std::make_unique<FakeClock>();
        home(u"home"_s, HOME_DEMO, HOME_CARDS);
        home(u"f2"_s, F2_DEMO);
        home(u"f3"_s, F3_DEMO);
        _floors = std::make_unique<Floors>();
        _floors->set_clock(&_floor_clock);
        _floors->token_fn = [] { return TOKEN; };
        _floors->open_floor_fn = [this](const QString& node, int) {
            const auto it = _homes.find(node.toLower());
            return it == _homes.end() ? 0 : int(it->second->port());
        };
        _bridge = std::make_unique<BridgeClient>();
        QSignalSpy up(_bridge.get(), &BridgeClient::connected);
        QCOMPARE(_bridge->open(u"127.0.0.1"_s, at(u"home"_s).port(), TOKEN), BridgeClient::OpenError::Ok);
        QVERIFY(up.wait(WAIT_MS));
        new_relay();
    }

    void cleanup() {
        _relay.reset();
        _bridge.reset();
        _floors.reset();
        _homes.clear();
        _fixtures.clear();
        _user.reset();
        AppLog::set_sink({});
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    // --- the search -------------------------------------------------------------------------------------

    void one_floor_finishes_inside_the_call() {
        company({floor_rec(u"Home"_s, u"본사"_s)});
        QSignalSpy spy(_relay.get(), &AskRelay::found_changed);
        QCOMPARE(now_found(u"민준"_s), QJsonArray());
        QCOMPARE(spy.count(), 1);
        _clock->advance(AskRelay::FIND_TTL_MS - 1);
        QCOMPARE(now_found(u"민준"_s), QJsonArray());
        QCOMPARE(spy.count(), 1);
        _clock->advance(2);
        QCOMPARE(now_found(u"민준"_s), QJsonArray());
        QCOMPARE(spy.count(), 2);
    }

    void matches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found"); // node:name, in floor order

        QTest::newRow("a name on two floors") << u"민준님"_s << QStringList{u"F2:minjun"_s, u"f3:mj"_s};
        QTest::newRow("a floor prefix keeps that floor") << u"2층 민준"_s << QStringList{u"F2:minjun"_s};
        QTest::newRow("a prefix for a floor with no match keeps all")
            << u"1층 민준"_s << QStringList{u"F2:minjun"_s, u"f3:mj"_s};
        QTest::newRow("a fired employee never") << u"지우"_s << QStringList();
        QTest::newRow("the id, without regard to case") << u"MinJun"_s << QStringList{u"F2:minjun"_s};
        QTest::newRow("a display name inside the wanted text")
            << u"디자인 담당 서연 씨"_s << QStringList{u"f3:seo"_s};
        QTest::newRow("an empty display name matches only by id") << u"sub"_s << QStringList{u"F2:sub"_s};
    }

    void matches() {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        three_floors();
        QVERIFY(!_relay->matches(text).has_value());
        const QJsonArray m = this->found(text);
        QStringList got;
        for (const QJsonValue& v : m)
            got.append(v[u"node"_s].toString() + u':' + v[u"name"_s].toString());
        QCOMPARE(got, found);
        // Reused within the minute: no floor is asked again.
        const qsizetype lists = sent_to(u"f2"_s, u"list"_s).size();
        QCOMPARE(now_found(text), m);
        QCOMPARE(sent_to(u"f2"_s, u"list"_s).size(), lists);
    }

    void a_match_names_its_floor() {
        three_floors();
        const QJsonArray m = found(u"2층 민준"_s);
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).toObject(), (QJsonObject{{u"node"_s, u"F2"_s},
                                                  {u"number"_s, 2},
                                                  {u"floor"_s, u"2층 둘"_s},
                                                  {u"name"_s, u"minjun"_s},
                                                  {u"label"_s, u"민준"_s}}));
    }

    // --- the relay ----------------------------------------------------------------------------------------

    void the_question_goes_across_with_both_labels() {
        three_floors();
        QCOMPARE(relay_ask(), u"ra-1"_s);
        QCOMPARE(sent_to(u"home"_s, u"handoff.relay"_s).at(0).value(u"to"_s), u"민준 (2층 둘)"_s);
        const QJsonObject asked = sent_to(u"f2"_s, u"ask.remote"_s).at(0);
        QCOMPARE(asked.value(u"name"_s), u"minjun"_s);
        QCOMPARE(asked.value(u"from"_s), u"가영 (Floor 1 본사)"_s); // in floor 2's work language
        QCOMPARE(asked.value(u"question"_s), u"로그인 화면 색은 뭐가 좋을까요?"_s);
    }

    void a_refused_relay_reports_to_the_card() {
        three_floors();
        at(u"home"_s).set_failure(u"handoff.relay"_s, QString());
        QString failure;
        int calls = 0;
        _relay->start(at(u"home"_s).handoffs().at(0).toObject(), match_of(u"F2"_s, u"minjun"_s),
                      [&](const QJsonObject&, const QString& why) {
                          ++calls;
                          failure = why;
                      });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(failure, u"보내지 못했어요"_s);
        sync_home();
        QVERIFY(sent_to(u"f2"_s, u"ask.remote"_s).isEmpty());
    }

    // However the answer arrives, the asking floor hears it once; an event from another floor with the
    // same id is not the answer.
    void delivered_once_data() {
        QTest::addColumn<bool>("poll_first");
        QTest::newRow("event, then poll") << false;
        QTest::newRow("poll, then event") << true;
    }

    void delivered_once() {
        QFETCH(bool, poll_first);
        three_floors();
        const QString id = relay_ask();
        QVERIFY(!id.isEmpty());
        at(u"f3"_s).push_event({{u"event"_s, u"ask.remote"_s},
                                {u"id"_s, id},
                                {u"ok"_s, true},
                                {u"text"_s, u"가짜"_s},
                                {u"error"_s, QString()}});
        _relay->poll(); // still open on floor 2
        QTRY_COMPARE(sent_to(u"f2"_s, u"ask.remote.get"_s).size(), 1);
        QVERIFY(_relay->is_waiting(u"F2"_s, id));
        if (poll_first) {
            at(u"f2"_s).set_handler(
                u"ask.remote.get"_s, [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
                    return QJsonObject{{u"status"_s, u"done"_s}, {u"text"_s, u"파란색이요"_s}};
                });
            // A poll while the last one is still out asks nothing: polled until the answer is in.
            QTRY_VERIFY((_relay->poll(), !_relay->is_waiting(u"f2"_s, id)));
        }
        QSignalSpy events(_floors.get(), &Floors::floor_event);
        QVERIFY(at(u"f2"_s).finish_remote_ask(id));
        QTRY_COMPARE(record_status(), u"done"_s);
        // The settled event has reached the relay, and anything it sent has been answered.
        QTRY_VERIFY(std::any_of(events.cbegin(), events.cend(), [](const QList<QVariant>& e) {
            return e.at(0).toString() == u"f2"_s &&
                   e.at(1).toJsonObject().value(u"event"_s) == u"ask.remote"_s;
        }));
        _relay->poll();
        sync_home();
        const QList<QJsonObject> answers = sent_to(u"home"_s, u"handoff.relay.answer"_s);
        QCOMPARE(answers.size(), 1);
        QVERIFY(answers.at(0).value(u"text"_s).toString() != u"가짜"_s);
        QVERIFY(sent_to(u"home"_s, u"handoff.relay.fail"_s).isEmpty());
    }

    void an_unusable_answer_is_a_failure_data() {
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<QString>("error");
        QTest::newRow("only blanks") << QJsonObject{{u"ok"_s, true},
                                                    {u"text"_s, u" \n "_s},
                                                    {u"error"_s, u"무시"_s}}
                                     << QString();
        QTest::newRow("a failed question")
            << QJsonObject{{u"ok"_s, false}, {u"text"_s, QString()}, {u"error"_s, u"엔진 오류"_s}}
            << u"엔진 오류"_s;
    }

    void an_unusable_answer_is_a_failure() {
        QFETCH(QJsonObject, event);
        QFETCH(QString, error);
        three_floors();
        const QString id = relay_ask();
        QVERIFY(!id.isEmpty());
        event.insert(u"event"_s, u"ask.remote"_s);
        event.insert(u"id"_s, id);
        at(u"f2"_s).push_event(event);
        QTRY_COMPARE(record_status(), u"rejected"_s);
        const QJsonObject fail = sent_to(u"home"_s, u"handoff.relay.fail"_s).at(0);
        QCOMPARE(fail.value(u"code"_s), u"no_answer"_s);
        QCOMPARE(fail.value(u"error"_s), error);
    }

    void a_question_unreachable_when_put_is_reported() {
        three_floors();
        at(u"f2"_s).set_failure(u"ask.remote"_s, u"그런 직원 없음"_s, u"not_found"_s);
        QVERIFY(relay_ask().isEmpty());
        QTRY_COMPARE(record_status(), u"rejected"_s);
        const QJsonObject fail = sent_to(u"home"_s, u"handoff.relay.fail"_s).at(0);
        QCOMPARE(fail.value(u"code"_s), u"ask_failed"_s);
        QCOMPARE(fail.value(u"error"_s), u"그런 직원 없음"_s);
    }

    // Whether a floor was out of reach or answered with a refusal decides what the asking floor is told,
    // whatever code the refusal carries: out of reach is "floor_offline", when the question is put and
    // when it is polled (the question cannot be answered now and does not wait on); a refusal of the put
    // is "ask_failed" unless its own code says floor_offline, a refusal of a poll ends it as "no_answer".
    void a_floor_offline_refusal_is_told_from_every_other_data() {
        QTest::addColumn<QString>("when");    // "put" or "poll"
        QTest::addColumn<QString>("refusal"); // the refusal's code; empty: the floor is out of reach
        QTest::addColumn<QString>("code");    // of handoff.relay.fail
        QTest::addColumn<QString>("error");
        QTest::newRow("put, out of reach") << u"put"_s << QString() << u"floor_offline"_s << QString();
        QTest::newRow("put, refused as floor_offline") << u"put"_s << u"floor_offline"_s << u"floor_offline"_s << u"거절"_s;
        QTest::newRow("put, refused otherwise") << u"put"_s << u"busy"_s << u"ask_failed"_s << u"거절"_s;
        QTest::newRow("poll, out of reach") << u"poll"_s << QString() << u"floor_offline"_s << QString();
        QTest::newRow("poll, refused as floor_offline") << u"poll"_s << u"floor_offline"_s << u"no_answer"_s << u"거절"_s;
        QTest::newRow("poll, refused otherwise") << u"poll"_s << u"not_found"_s << u"no_answer"_s << u"거절"_s;
    }

    void a_floor_offline_refusal_is_told_from_every_other() {
        QFETCH(QString, when);
        QFETCH(QString, refusal);
        QFETCH(QString, code);
        QFETCH(QString, error);
        three_floors();
        const auto refuse_or_go = [&](const QString& type) {
            if (!refusal.isEmpty()) {
                at(u"f2"_s).set_failure(type, u"거절"_s, refusal);
                return;
            }
            at(u"f2"_s).close_clients();
            QTRY_VERIFY(!_floors->watcher_client(u"f2"_s)->is_open());
        };
        if (when == u"put"_s) {
            refuse_or_go(u"ask.remote"_s);
            QString failure = u"(not called)"_s;
            _relay->start(at(u"home"_s).handoffs().at(0).toObject(), match_of(u"F2"_s, u"minjun"_s),
                          [&](const QJsonObject&, const QString& why) { failure = why; });
            QTRY_COMPARE(failure, QString()); // the asking floor took the relay
        } else {
            const QString id = relay_ask();
            QVERIFY(!id.isEmpty());
            refuse_or_go(u"ask.remote.get"_s);
            _relay->poll();
            QTRY_VERIFY(!_relay->is_waiting(u"f2"_s, id));
        }
        QTRY_COMPARE(record_status(), u"rejected"_s);
        const QList<QJsonObject> fails = sent_to(u"home"_s, u"handoff.relay.fail"_s);
        QCOMPARE(fails.size(), 1);
        QCOMPARE(fails.at(0).value(u"code"_s).toString(), code);
        QCOMPARE(fails.at(0).value(u"error"_s).toString(), error);
        QVERIFY(sent_to(u"home"_s, u"handoff.relay.answer"_s).isEmpty());
    }

    void given_up_after_fourteen_minutes() {
        three_floors();
        const QString id = relay_ask();
        QVERIFY(!id.isEmpty());
        _clock->advance(AskRelay::GIVE_UP_MS);
        _relay->poll();
        QTRY_COMPARE(sent_to(u"f2"_s, u"ask.remote.get"_s).size(), 1);
        QVERIFY(_relay->is_waiting(u"f2"_s, id));
        _clock->advance(1);
        _relay->poll();
        QVERIFY(!_relay->is_waiting(u"f2"_s, id));
        QTRY_COMPARE(record_status(), u"rejected"_s);
        const QJsonObject fail = sent_to(u"home"_s, u"handoff.relay.fail"_s).at(0);
        QCOMPARE(fail.value(u"code"_s), u"no_answer"_s);
        QCOMPARE(fail.value(u"error"_s), QString());
        QCOMPARE(sent_to(u"f2"_s, u"ask.remote.get"_s).size(), 1);
    }

    // --- kept on disk -------------------------------------------------------------------------------------

    // A relay pending at quit is read back by the next start, with the time it was put.
    void picked_up_after_a_restart_data() {
        QTest::addColumn<bool>("answered");
        QTest::newRow("answered later") << true;
        QTest::newRow("given up later") << false;
    }

    void picked_up_after_a_restart() {
        QFETCH(bool, answered);
        three_floors();
        const QString id = relay_ask();
        QVERIFY(!id.isEmpty());
        _relay.reset();
        _clock->advance(AskRelay::GIVE_UP_MS - 1000);
        new_relay();
        QVERIFY(_relay->is_waiting(u"f2"_s, id));
        if (answered) {
            QVERIFY(at(u"f2"_s).finish_remote_ask(id));
            QTRY_COMPARE(record_status(), u"done"_s);
        } else {
            _clock->advance(2000);
            _relay->poll();
            QTRY_COMPARE(record_status(), u"rejected"_s);
        }
        // Nothing is left to pick up.
        QTRY_VERIFY(QDir(AskRelay::store_dir()).entryList(QDir::Files).isEmpty());
    }

    void an_answer_the_asking_floor_cannot_take_yet_is_sent_later() {
        three_floors();
        const QString id = relay_ask();
        QVERIFY(!id.isEmpty());
        _bridge->close();
        QVERIFY(at(u"f2"_s).finish_remote_ask(id));
        QTRY_VERIFY(!_relay->is_waiting(u"f2"_s, id));
        // Kept through a restart too, and sent by the first poll once the floor is back.
        _relay.reset();
        QSignalSpy up(_bridge.get(), &BridgeClient::connected);
        QCOMPARE(_bridge->open(u"127.0.0.1"_s, at(u"home"_s).port(), TOKEN), BridgeClient::OpenError::Ok);
        QVERIFY(up.wait(WAIT_MS));
        new_relay();
        QCOMPARE(record_status(), u"delivered"_s);
        _relay->poll();
        QTRY_COMPARE(record_status(), u"done"_s);
        _relay->poll();
        sync_home();
        QCOMPARE(sent_to(u"home"_s, u"handoff.relay.answer"_s).size(), 1);
        QVERIFY(QDir(AskRelay::store_dir()).entryList(QDir::Files).isEmpty());
    }

    void a_broken_file_is_set_aside() {
        QStringList warned;
        AppLog::set_sink([&](const QString& line) {
            if (line.contains(u"level=WARN"_s))
                warned.append(line);
        });
        _relay.reset();
        QVERIFY(QDir().mkpath(AskRelay::store_dir()));
        QFile broken(QDir(AskRelay::store_dir()).filePath(u"floor-home.json"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{\"floor\": \"home\", \"waiting\": [");
        broken.close();
        new_relay();
        QCOMPARE(warned.size(), 1);
        const QStringList left = QDir(AskRelay::store_dir()).entryList(QDir::Files);
        QCOMPARE(left.size(), 1);
        QVERIFY(left.at(0).startsWith(u"floor-home.json.broken-"_s));
        // A new relay of that floor is kept beside it.
        three_floors();
        QVERIFY(!relay_ask().isEmpty());
        QCOMPARE(QDir(AskRelay::store_dir()).entryList(QDir::Files).size(), 2);
    }
};

QTEST_MAIN(TestAskRelay)
#include "tst_ask_relay.moc"
