// The stand-in home server's side of questions between floors: the relay of an ask without a receiver
// (`handoff.relay`, `.answer`, `.fail`) and its refusals, questions put to its employees (`ask.remote`,
// `ask.remote.get`, the `ask.remote` event), and the colleagues who now and then ask another floor.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The order and the names matter to the tests. The "remoteAsks" entries are taken in this order,
// first the one from "a", then the one from "b", and "from" has to name an employee of the list
// above it. "g" is in the list but fired, which a question has to treat like an unknown name.
const QByteArray DEMO = R"({
  "employees": [
    {"name": "a", "displayName": "가영", "state": "idle"},
    {"name": "b", "displayName": "나래", "role": "디자이너", "state": "idle"},
    {"name": "g", "displayName": "고은", "fired": true}],
  "remoteAsks": [
    {"from": "a", "toText": "2층 민준", "text": "로그인 화면 색은 뭐가 좋을까요?"},
    {"from": "b", "toText": "3층 서연님", "text": "아이콘 크기를 정했나요?"}]})";

// Only "lone" can be relayed: a pending ask with no receiver. Each of the others fails one of
// these conditions: "ask" has the receiver "b", "step" is not an ask, and "over" is already done.
// Rows of refusals_data() pick them by id, so changing a status, a kind or "to" here changes which
// refusal is tested.
const QByteArray CARDS = R"({"handoffs": [
  {"id": "lone", "kind": "ask", "status": "pending", "from": "a", "fromLabel": "가영", "to": null,
   "toText": "2층 민준", "text": "색은?"},
  {"id": "ask", "kind": "ask", "status": "pending", "from": "a", "fromLabel": "가영", "to": "b", "text": "색은?"},
  {"id": "step", "kind": "step", "status": "pending", "from": "a", "to": null, "text": "보고"},
  {"id": "over", "kind": "ask", "status": "done", "from": "a", "to": null, "text": "끝난 질문"}]})";

// start() registers this role under "exec-key", and the row "an executive" connects with that key
// to be refused.
const QJsonObject EXEC_ME{{u"role"_s, u"exec"_s}, {u"name"_s, u"박민수"_s}, {u"account"_s, u"acct-exec-1"_s}};

// Reads the server's own records without going through the connection, so a test can compare what
// is stored with what was answered. An unknown id gives an empty object, whose fields read as
// undefined, so a comparison with a text fails.
QJsonObject record_of(const HomeStub& stub, const QString& id)
{
    for (const QJsonValue& v : stub.handoffs()) {
        if (v.toObject().value(u"id"_s).toString() == id)
            return v.toObject();
    }
    return {};
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of one with
// data, so a row starts with a new server and "lone" pending again. Requests go out through _peer,
// and the outcome is read from the answer, from a pushed event, or straight from _stub.
class TestHomeStubRelay : public QObject {
    Q_OBJECT

    FixtureDir _dir;
    std::unique_ptr<HomeStub> _stub;
    // Declared after _stub, so it is destroyed before the server it is connected to, the same
    // order that cleanup() keeps.
    std::unique_ptr<Peer> _peer;

    // Builds the server from the shared fixture folder and connects one peer to it. The default of
    // 0 keeps the server from making remote asks on its own, so colleagues_ask_other_floors() can
    // count the ones it makes itself. The interval is an option of the server, so a test that
    // wants another one has to build a new server.
    void start(int remote_ask_ms = 0)
    {
        HomeStub::Options o = _dir.options();
        // With 0 an employee stays at work until finish_work() is called. The tests rely on it:
        // one sees "a" still "working" after a failed relay, another ends the work itself before
        // it reads the history.
        o.work_ms = 0;
        o.remote_ask_ms = remote_ask_ms;
        o.roles = {{u"exec-key"_s, EXEC_ME}};
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
        _peer = std::make_unique<Peer>();
        QVERIFY(_peer->open_and_wait(*_stub));
    }

    // Returns the whole answer, so a caller can look at "ok", "code" or "result". The addressee is
    // fixed because a_relayed_ask_is_answered() and the feedback texts in
    // a_failed_relay_closes_the_ask_data() repeat it word for word.
    QJsonObject relay(const QString& id = u"lone"_s)
    {
        return _peer->ask(u"handoff.relay"_s, {{u"handoff"_s, id}, {u"to"_s, u"민준 (2층 디자인)"_s}});
    }

private slots:
    // The fixtures are written once and read by each server that start() builds. What a test does
    // to a record stays in its own server, so the files need no restoring between tests.
    void initTestCase()
    {
        QVERIFY(_dir.write(u"demo.json"_s, DEMO));
        QVERIFY(_dir.write(u"handoffs.json"_s, CARDS));
    }
    void init() { start(); }
    void cleanup()
    {
        // The connection goes before the server it belongs to.
        _peer.reset();
        _stub.reset();
    }

    // Relayed, then answered: the asker goes on with the answer in its conversation.
    void a_relayed_ask_is_answered()
    {
        const QJsonObject res = relay();
        QCOMPARE(res.value(u"ok"_s), QJsonValue(true));
        const QJsonObject h = res.value(u"result"_s).toObject().value(u"handoff"_s).toObject();
        QCOMPARE(h.value(u"status"_s), u"delivered"_s);
        QCOMPARE(h.value(u"remote"_s), u"민준 (2층 디자인)"_s);
        // event() yields the matching push as an object, and an empty one has size 0, so the check
        // fails if no "handoff" event with the status "delivered" came.
        QVERIFY(_peer->event(u"handoff"_s, [](const QJsonObject& ev) {
                         return ev[u"handoff"_s][u"status"_s] == u"delivered"_s;
                     }).size() > 0);
        // The first relay moved the record from "pending" to "delivered", so the same request a
        // second time is refused instead of being sent twice.
        QCOMPARE(relay().value(u"code"_s), u"not_pending"_s);

        // The blanks around the answer are there on purpose: the stored result below has to be the
        // trimmed text.
        QCOMPARE(_peer->ask(u"handoff.relay.answer"_s, {{u"handoff"_s, u"lone"_s}, {u"text"_s, u" 파랑이요 "_s}})
                     .value(u"ok"_s),
                 QJsonValue(true));
        QCOMPARE(record_of(*_stub, u"lone"_s).value(u"status"_s), u"done"_s);
        QCOMPARE(record_of(*_stub, u"lone"_s).value(u"result"_s), u"파랑이요"_s);
        // The answer has put "a" back to work. Ending that work adds one more entry to the
        // history, which is why the entry with the answer is looked up as the second last one.
        QVERIFY(_stub->finish_work(u"a"_s));
        const QJsonArray history = _stub->history(u"a"_s);
        QVERIFY(history.at(history.size() - 2).toObject().value(u"text"_s).toString().contains(u"파랑이요"_s));
    }

    // Each failure code has its own sentence, built around the addressee that relay() sent. Only
    // "ask_failed" brings an error text here, and that text ends up in brackets: "없는 직원" gives
    // "... 전하지 못했어요 (없는 직원)". The other two rows send an empty error and expect no brackets.
    void a_failed_relay_closes_the_ask_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("feedback");
        QTest::newRow("floor offline") << u"floor_offline"_s << QString() << u"민준 (2층 디자인)님이 있는 층에 연결되지 않아 물어보지 못했어요"_s;
        QTest::newRow("ask failed") << u"ask_failed"_s << u"없는 직원"_s << u"민준 (2층 디자인)님에게 질문을 전하지 못했어요 (없는 직원)"_s;
        QTest::newRow("no answer") << u"no_answer"_s << QString() << u"민준 (2층 디자인)님에게서 답을 받지 못했어요"_s;
    }

    void a_failed_relay_closes_the_ask()
    {
        QFETCH(QString, code);
        QFETCH(QString, error);
        QFETCH(QString, feedback);
        // The relay has to come first: it makes the ask "delivered" and leaves the addressee that
        // the feedback sentence names.
        QCOMPARE(relay().value(u"ok"_s), QJsonValue(true));
        const QJsonObject res = _peer->ask(u"handoff.relay.fail"_s, {{u"handoff"_s, u"lone"_s}, {u"error"_s, error}, {u"code"_s, code}});
        QCOMPARE(res.value(u"ok"_s), QJsonValue(true));
        const QJsonObject h = record_of(*_stub, u"lone"_s);
        // A failed relay ends as "rejected" with a feedback text, while an answered one ends as
        // "done" with a result.
        QCOMPARE(h.value(u"status"_s), u"rejected"_s);
        QCOMPARE(h.value(u"feedback"_s), feedback);
        // The asker goes on without the answer.
        QCOMPARE(_stub->employee(u"a"_s).value(u"state"_s), u"working"_s);
    }

    // The rows name the key, the request and the expected code. The three rows with relayed_first
    // set would otherwise meet a record that is still pending; relaying first leaves the arguments
    // as the reason for "bad_request".
    void refusals_data()
    {
        QTest::addColumn<bool>("relayed_first"); // "lone" was relayed before the request
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("code");

        // Has an addressee but no "handoff", for the row "no id".
        const QJsonObject to{{u"to"_s, u"누군가"_s}};
        QTest::newRow("unknown record") << false << u"demo-key"_s << u"handoff.relay"_s
                                        << QJsonObject{{u"handoff"_s, u"nope"_s}, {u"to"_s, u"x"_s}} << u"not_found"_s;
        QTest::newRow("no id") << false << u"demo-key"_s << u"handoff.relay"_s << to << u"bad_request"_s;
        QTest::newRow("an ask with a receiver") << false << u"demo-key"_s << u"handoff.relay"_s
                                                << QJsonObject{{u"handoff"_s, u"ask"_s}, {u"to"_s, u"x"_s}} << u"bad_request"_s;
        QTest::newRow("a step") << false << u"demo-key"_s << u"handoff.relay"_s
                                << QJsonObject{{u"handoff"_s, u"step"_s}, {u"to"_s, u"x"_s}} << u"bad_request"_s;
        // A finished ask is refused for its state, "not_pending", while a wrong kind or an
        // existing receiver makes the request itself bad.
        QTest::newRow("a finished ask") << false << u"demo-key"_s << u"handoff.relay"_s
                                        << QJsonObject{{u"handoff"_s, u"over"_s}, {u"to"_s, u"x"_s}} << u"not_pending"_s;
        QTest::newRow("blank addressee") << false << u"demo-key"_s << u"handoff.relay"_s
                                         << QJsonObject{{u"handoff"_s, u"lone"_s}, {u"to"_s, u"  "_s}} << u"bad_request"_s;
        QTest::newRow("an executive") << false << u"exec-key"_s << u"handoff.relay"_s
                                      << QJsonObject{{u"handoff"_s, u"lone"_s}, {u"to"_s, u"x"_s}} << u"forbidden"_s;
        // The text is valid, so the refusal comes from the state alone: "lone" is pending but was
        // not relayed yet.
        QTest::newRow("answer before the relay") << false << u"demo-key"_s << u"handoff.relay.answer"_s
                                                 << QJsonObject{{u"handoff"_s, u"lone"_s}, {u"text"_s, u"답"_s}} << u"not_pending"_s;
        QTest::newRow("a blank answer") << true << u"demo-key"_s << u"handoff.relay.answer"_s
                                        << QJsonObject{{u"handoff"_s, u"lone"_s}, {u"text"_s, u" "_s}} << u"bad_request"_s;
        QTest::newRow("an unknown failure code") << true << u"demo-key"_s << u"handoff.relay.fail"_s
                                                 << QJsonObject{{u"handoff"_s, u"lone"_s}, {u"code"_s, u"oops"_s}} << u"bad_request"_s;
        // The code "no_answer" is a valid one, so the number 3 as the error is the only thing
        // wrong.
        QTest::newRow("a failure that is not a text") << true << u"demo-key"_s << u"handoff.relay.fail"_s
                                                      << QJsonObject{{u"handoff"_s, u"lone"_s}, {u"error"_s, 3}, {u"code"_s, u"no_answer"_s}}
                                                      << u"bad_request"_s;
    }

    void refusals()
    {
        QFETCH(bool, relayed_first);
        QFETCH(QString, key);
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(QString, code);
        if (relayed_first)
            QCOMPARE(relay().value(u"ok"_s), QJsonValue(true));
        // Taken after the optional relay, so that the change made by the relay itself is not
        // mistaken for an effect of the refused request.
        const QJsonArray before = _stub->handoffs();
        // A connection of its own, because the key is chosen when connecting and _peer is already
        // connected as the owner.
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub, key));
        const QJsonObject res = peer.ask(type, args);
        QCOMPARE(res.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(res.value(u"code"_s), code);
        // Compares the complete list, so a refused request may not touch any record, not just the
        // one it names.
        QCOMPARE(_stub->handoffs(), before);
    }

    // A question put to an employee here: open until its time has passed, then answered by event and
    // by `ask.remote.get` alike.
    void a_question_from_another_floor()
    {
        const QJsonObject res = _peer->result(u"ask.remote"_s, {{u"name"_s, u"b"_s}, {u"question"_s, u"색은?"_s}, {u"from"_s, u"가영 (1층 본사)"_s}});
        const QString id = res.value(u"id"_s).toString();
        QVERIFY(!id.isEmpty());
        // The complete object is compared: an open question reports its status and no text yet.
        QCOMPARE(_peer->result(u"ask.remote.get"_s, {{u"ask"_s, id}}), (QJsonObject{{u"status"_s, u"open"_s}}));
        QVERIFY(_stub->finish_remote_ask(id));
        // A question ends once. The second call returns false, so it cannot be answered twice.
        QVERIFY(!_stub->finish_remote_ask(id));
        const QJsonObject ev = _peer->event(u"ask.remote"_s);
        QCOMPARE(ev.value(u"id"_s), id);
        QCOMPARE(ev.value(u"ok"_s), QJsonValue(true));
        // The field is there and empty. A missing field would be undefined and would not equal an
        // empty text.
        QCOMPARE(ev.value(u"error"_s), QString());
        const QString text = ev.value(u"text"_s).toString();
        // The answer names the employee who was asked, "나래" for "b", and repeats the question.
        QVERIFY(text.contains(u"나래"_s) && text.contains(u"색은?"_s));
        QCOMPARE(_peer->result(u"ask.remote.get"_s, {{u"ask"_s, id}}),
                 (QJsonObject{{u"status"_s, u"done"_s}, {u"text"_s, text}}));
    }

    // A fired employee gets the same "not_found" as a name that does not exist. For the id, the
    // type decides: the text "ra-99" is well formed but unknown, so "not_found", while the number
    // 1 is a "bad_request".
    void a_question_refused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("code");
        const QString q = u"색은?"_s;
        QTest::newRow("unknown employee") << u"ask.remote"_s << QJsonObject{{u"name"_s, u"zed"_s}, {u"question"_s, q}, {u"from"_s, u"x"_s}} << u"not_found"_s;
        QTest::newRow("fired employee") << u"ask.remote"_s << QJsonObject{{u"name"_s, u"g"_s}, {u"question"_s, q}, {u"from"_s, u"x"_s}} << u"not_found"_s;
        QTest::newRow("blank question") << u"ask.remote"_s << QJsonObject{{u"name"_s, u"b"_s}, {u"question"_s, u" "_s}, {u"from"_s, u"x"_s}} << u"bad_request"_s;
        QTest::newRow("unknown question") << u"ask.remote.get"_s << QJsonObject{{u"ask"_s, u"ra-99"_s}} << u"not_found"_s;
        QTest::newRow("no question id") << u"ask.remote.get"_s << QJsonObject{{u"ask"_s, 1}} << u"bad_request"_s;
    }

    void a_question_refused()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(QString, code);
        QCOMPARE(_peer->ask(type, args).value(u"code"_s), code);
    }

    // The fixture's asks come in turn, each only while no record made from it is still open.
    void colleagues_ask_other_floors()
    {
        const QJsonObject first = _stub->make_remote_ask();
        QCOMPARE(first.value(u"toText"_s), u"2층 민준"_s);
        // "to" is present and null, not left out, which marks an ask without a receiver.
        QCOMPARE(first.value(u"to"_s), QJsonValue(QJsonValue::Null));
        QCOMPARE(first.value(u"status"_s), u"pending"_s);
        QCOMPARE(first.value(u"fromLabel"_s), u"가영"_s);
        // Picks the event by the id of the new record, then requires the pushed record to equal
        // the returned one in full.
        QCOMPARE(_peer->event(u"handoff"_s, [&](const QJsonObject& ev) { return ev[u"handoff"_s][u"id"_s] == first[u"id"_s]; })
                     .value(u"handoff"_s)
                     .toObject(),
                 first);
        QCOMPARE(_stub->make_remote_ask().value(u"toText"_s), u"3층 서연님"_s);
        // Both entries now have an open record, so there is nothing to make and the result is an
        // empty object. Asking twice shows that the refusal does not move the turn along to an
        // entry that is still open.
        QVERIFY(_stub->make_remote_ask().isEmpty());
        QVERIFY(_stub->make_remote_ask().isEmpty());
        // Rejecting the first record closes it, which frees its entry for another turn.
        QCOMPARE(_peer->ask(u"handoff.reject"_s, {{u"handoff"_s, first[u"id"_s]}}).value(u"ok"_s), QJsonValue(true));
        const QJsonObject again = _stub->make_remote_ask();
        // The same entry comes again, so the text is equal, but as a new record with its own id.
        QCOMPARE(again.value(u"text"_s), first.value(u"text"_s));
        QVERIFY(again.value(u"id"_s) != first.value(u"id"_s));
        QVERIFY(_stub->make_remote_ask().isEmpty()); // the second one is still open
    }

    void the_timer_makes_them()
    {
        // init() has already started a server without the timer. It is taken down in the usual
        // order and replaced by one with an interval of 20 ms.
        cleanup();
        start(20);
        // Both entries in turn (the first may have come before the peer connected), then no more while
        // they are open.
        const auto made = [this] {
            QStringList to;
            for (const QJsonValue& v : _stub->handoffs()) {
                // "lone" has to be left out by its id: it is also a pending ask without a
                // receiver, and its toText "2층 민준" equals that of the first entry, so it would add
                // a third name to the list.
                if (v[u"kind"_s] == u"ask"_s && v[u"to"_s].isNull() && v[u"status"_s] == u"pending"_s && v[u"id"_s] != u"lone"_s)
                    to.append(v[u"toText"_s].toString());
            }
            return to;
        };
        // Calls made() again and again until the list matches or the time is up, since the asks
        // arrive through the event loop.
        QTRY_COMPARE(made(), (QStringList{u"2층 민준"_s, u"3층 서연님"_s}));
    }

    void a_fixture_without_them_makes_none()
    {
        FixtureDir plain;
        HomeStub stub(plain.options());
        QVERIFY(stub.make_remote_ask().isEmpty());
        FixtureDir bad;
        // "zed" is not among the employees, so the server refuses to start and its error names the
        // list at fault.
        QVERIFY(bad.write(u"demo.json"_s, R"({"employees": [{"name": "a"}], "remoteAsks": [{"from": "zed", "toText": "x", "text": "y"}]})"));
        QVERIFY(bad.listen_error().contains(u"remoteAsks"_s));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the generated moc code has to be included after
// it.
QTEST_MAIN(TestHomeStubRelay)
#include "tst_home_stub_relay.moc"
