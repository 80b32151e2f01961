/*
 * Drives a real BridgeClient over loopback web sockets, mostly against a HomeStub that can delay,
 * hold, drop or fail chosen request types. init gives each test a new listening stub and an empty
 * _log fed by the log sink; cleanup takes both away. A test usually connects through
 * connect_client, sends requests and then compares the callbacks' answers, the client's signals,
 * the frames the stub received and the log lines. The rules checked throughout are that a request
 * is answered once, that ids count only requests really sent, and that waiting requests are
 * answered before disconnected is emitted.
 */
#include "core/app_log.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "home/home_stub.h"
#include "common/free_port.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

namespace {
// A missing key or a value that is not a string gives an empty text, so a comparison with a real
// text fails on both.
QString str(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// Collects each answer in order, so a test can tell none, one and a repeated one apart. The
// callback keeps a pointer to this object, which must stay in place as long as an answer can come.
struct Answers {
    QList<QJsonObject> list;
    BridgeClient::Callback cb() {
        return [this](const QJsonObject& a) { list.append(a); };
    }
};
} // namespace

class TestBridgeClient : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;
    // Log lines of the running test only; init empties it.
    QStringList _log;

    // Returns once the client has reported connected. The spy is made before open so that the
    // signal cannot be missed, and the port is read from whichever stub is current, which lets a
    // test replace the stub first.
    void connect_client(BridgeClient& client, const QString& token = QStringLiteral("demo-key")) {
        QSignalSpy up(&client, &BridgeClient::connected);
        QCOMPARE(client.open(QStringLiteral("127.0.0.1"), _stub->port(), token), BridgeClient::OpenError::Ok);
        QVERIFY(up.wait(5000));
        QVERIFY(client.is_open());
    }

    // Sends a request and runs the event loop until its answer is in, for tests that need one
    // answer at a time. Without an answer in 5 seconds the test is marked failed and an empty
    // object comes back.
    QJsonObject call(BridgeClient& client, const QString& type, const QJsonObject& args = {}) {
        QJsonObject out;
        bool done = false;
        client.request(type, args, [&](const QJsonObject& a) {
            out = a;
            done = true;
        });
        // The macro leaves its function with a bare return, which does not compile in a function
        // that returns a value; the lambda gives it a void one.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 5000); }();
        return out;
    }

private slots:
    void init() {
        // A new stub per test also means that received() starts empty and that no drop, delay or
        // failure setting carries over.
        _stub = std::make_unique<HomeStub>(HomeStub::Options{});
        QVERIFY(_stub->listen());
        _log.clear();
        AppLog::set_sink([this](const QString& line) { _log << line; });
    }
    void cleanup() {
        // The sink points at this object's log, and is taken out before the stub goes so that its
        // shutdown adds no lines.
        AppLog::set_sink({});
        _stub.reset();
    }

    void url_carries_token_safely_data() {
        QTest::addColumn<QString>("token");
        QTest::newRow("plain") << QStringLiteral("demo-key");
        // Each of these characters would change the URL if left unencoded: & would start a second
        // lang, # would cut off the rest as a fragment, + may be read as a space, and %41 would
        // turn into A.
        QTest::newRow("delimiters") << QStringLiteral("a+b&lang=xx#frag=?/ %41");
        QTest::newRow("unicode") << QStringLiteral("키-🙂");
    }
    void url_carries_token_safely() {
        QFETCH(QString, token);
        const QUrl url = BridgeClient::bridge_url(QStringLiteral("127.0.0.1"), 7780, token, QStringLiteral("00a1f3"),
                                                  QStringLiteral("en"));
        QUrlQuery q(url);
        QCOMPARE(q.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), token);
        QCOMPARE(q.queryItemValue(QStringLiteral("conn")), QStringLiteral("00a1f3"));
        QCOMPARE(q.queryItemValue(QStringLiteral("lang")), QStringLiteral("en"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(url.path(), QStringLiteral("/"));
        QVERIFY(!url.hasFragment());

        // An IPv6 host needs square brackets, otherwise its colons run into the one before the
        // port.
        const QUrl v6 = BridgeClient::bridge_url(QStringLiteral("::1"), 7780, token, QStringLiteral("c"), QStringLiteral("ko"));
        QVERIFY(v6.toString(QUrl::FullyEncoded).startsWith(QStringLiteral("ws://[::1]:7780/?token=")));
    }

    void odd_hosts_are_refused() {
        BridgeClient client;
        // The second host brings a path and a query of its own, which would move the token to
        // another place in the URL. All three are turned down by open itself, with no connection
        // tried.
        for (const QString& host : {QString(), QStringLiteral("evil.com/x?token="), QStringLiteral("a b")}) {
            QCOMPARE(client.open(host, 7780, QStringLiteral("k")), BridgeClient::OpenError::BadAddress);
            QVERIFY(!client.is_open());
        }
        QCOMPARE(client.open(QStringLiteral("127.0.0.1"), 0, QStringLiteral("k")), BridgeClient::OpenError::BadAddress);
    }

    void stub_accepts_the_encoded_token() {
        // Replaces the stub from init with one that expects this token; it has to listen before
        // connect_client asks for its port.
        _stub = std::make_unique<HomeStub>(HomeStub::Options{.token = QStringLiteral("a+b&c=d %e")});
        QVERIFY(_stub->listen());
        BridgeClient client;
        connect_client(client, QStringLiteral("a+b&c=d %e"));
        QVERIFY(call(client, QStringLiteral("info")).value(QStringLiteral("ok")).toBool());
        // Neither the start of the token nor the word itself may appear in a log line, so the
        // connection's URL cannot be logged as it is.
        for (const QString& line : std::as_const(_log))
            QVERIFY2(!line.contains(QStringLiteral("a+b")) && !line.contains(QStringLiteral("token")), qPrintable(line));
    }

    void not_open_fails_at_once_and_burns_no_id() {
        BridgeClient client;
        Answers early;
        client.request(QStringLiteral("info"), {}, early.cb());
        QCOMPARE(early.list.size(), 1); // synchronously, before request returned
        QCOMPARE(str(early.list[0], "error"), QStringLiteral("집 PC에 연결되어 있지 않아요"));
        // The default of true makes a missing ok fail here too: the answer must carry ok and it
        // must be false.
        QCOMPARE(early.list[0].value(QStringLiteral("ok")).toBool(true), false);
        client.request(QStringLiteral("info")); // no callback: silently not sent

        connect_client(client);
        call(client, QStringLiteral("info"));
        // The two requests above were never sent, so the first one that reaches the stub has id 1.
        QCOMPARE(_stub->received().last().value(QStringLiteral("id")).toInt(), 1);
    }

    // Ids belong to the client and not to the connection: four info requests take 1 to 4, the
    // unanswered list takes 5, and the first request after reopening is 6.
    void ids_continue_across_close_and_reopen() {
        BridgeClient client;
        connect_client(client);
        const QString first_conn = client.conn();
        for (int i = 0; i < 4; ++i)
            call(client, QStringLiteral("info"));
        _stub->set_drop(QStringLiteral("list"));
        Answers waiting;
        client.request(QStringLiteral("list"), {}, waiting.cb()); // id 5, never answered
        // Makes sure that id 5 really went out before the connection is replaced.
        QTRY_COMPARE(_stub->received().size(), 5);

        QSignalSpy down(&client, &BridgeClient::disconnected);
        QSignalSpy up(&client, &BridgeClient::connected);
        QCOMPARE(client.open(QStringLiteral("127.0.0.1"), _stub->port(), QStringLiteral("demo-key")),
                 BridgeClient::OpenError::Ok);
        // The waiting callback was answered by the implicit close, before the new socket existed.
        QCOMPARE(waiting.list.size(), 1);
        QCOMPARE(str(waiting.list[0], "error"), QStringLiteral("연결을 종료했습니다"));
        QVERIFY(up.wait(5000));
        QCOMPARE(down.size(), 0); // close emits nothing
        // The trace id is new for each connection while the request ids run on, so a pair of both
        // still names one request.
        QVERIFY(client.conn() != first_conn);

        call(client, QStringLiteral("info"));
        QCOMPARE(_stub->received().last().value(QStringLiteral("id")).toInt(), 6);
        QVERIFY(_stub->connection_urls().last().toString().contains(QStringLiteral("conn=") + client.conn()));
    }

    // A callback answered by the close inside open() opens the client again: the outer open replaces
    // that connection too, and the server is left with exactly one live socket, the client's own.
    void opening_while_closing_leaves_one_socket() {
        // live and conns are declared before the server and so outlive it, since the lambdas on
        // its sockets still refer to them when they disconnect.
        QList<QWebSocket*> live;
        QStringList conns; // the trace id of every connection the server accepted
        QWebSocketServer server(QStringLiteral("peer"), QWebSocketServer::NonSecureMode);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QWebSocketServer::newConnection, this, [&] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QWebSocket* ws = server.nextPendingConnection()) {
                ws->setParent(&server);
                live << ws;
                conns << QUrlQuery(ws->requestUrl()).queryItemValue(QStringLiteral("conn"));
                connect(ws, &QWebSocket::disconnected, ws, [&live, ws] {
                    live.removeAll(ws);
                    ws->deleteLater();
                });
                // Greets each accepted socket, so a second connection still tied to the client
                // would show up as a second event.
                ws->sendTextMessage(QStringLiteral(R"({"event":"hello"})"));
            }
        });
        const int port = server.serverPort();

        BridgeClient client;
        {
            // Kept in a block of its own so that the spy declared further down counts only what
            // follows the first connection.
            QSignalSpy up(&client, &BridgeClient::connected);
            QCOMPARE(client.open(QStringLiteral("127.0.0.1"), port, QStringLiteral("k")), BridgeClient::OpenError::Ok);
            QVERIFY(up.wait(5000));
        }
        QTRY_COMPARE(live.size(), 1);
        QStringList answers;
        client.request(QStringLiteral("info"), {}, [&](const QJsonObject& a) { // never answered by this peer
            answers << str(a, "error");
            // Runs inside the outer open below, while that one is closing the old connection. The
            // call succeeds, yet its connection is then replaced by the outer one.
            QCOMPARE(client.open(QStringLiteral("127.0.0.1"), port, QStringLiteral("k")), BridgeClient::OpenError::Ok);
        });

        QSignalSpy up(&client, &BridgeClient::connected);
        QSignalSpy events(&client, &BridgeClient::event_received);
        QCOMPARE(client.open(QStringLiteral("127.0.0.1"), port, QStringLiteral("k")), BridgeClient::OpenError::Ok);
        // Already answered when open returns, and just once, although two opens were involved.
        QCOMPARE(answers, QStringList{QStringLiteral("연결을 종료했습니다")});
        QVERIFY(up.wait(5000));
        QTRY_COMPARE(live.size(), 1);
        QTRY_COMPARE(events.size(), 1);
        QTest::qWait(300); // time enough for a second socket over loopback to connect and greet
        QCOMPARE(live.size(), 1);
        QCOMPARE(QUrlQuery(live.first()->requestUrl()).queryItemValue(QStringLiteral("conn")), client.conn());
        QCOMPARE(events.size(), 1);
        // The connection begun by the inner open never reports connected.
        QCOMPARE(up.size(), 1);
        QVERIFY(client.is_open());
        // The surviving trace id reached the server once; an inner connection that got through
        // would be listed under an id of its own.
        QCOMPARE(conns.count(client.conn()), 1);
    }

    void deadline_fires_once_and_late_answer_is_dropped() {
        FakeClock clock;
        BridgeClient client;
        client.set_clock(&clock);
        connect_client(client);
        // These 300 ms are real time, while the deadline follows the fake clock. The test can
        // therefore pass 8 seconds before the answer arrives.
        _stub->set_delay(QStringLiteral("info"), 300);
        QSignalSpy events(&client, &BridgeClient::event_received);
        Answers a;
        // The timeout is in seconds and the clock in milliseconds: at 7999 nothing happens, at
        // 8000 the next step answers the request.
        client.request(QStringLiteral("info"), {}, a.cb(), 8);
        Answers untimed;
        client.request(QStringLiteral("list"), {}, untimed.cb(), 0); // no deadline without timeout

        clock.advance(7999);
        client.step();
        QCOMPARE(a.list.size(), 0);
        clock.advance(1);
        client.step();
        QCOMPARE(a.list.size(), 1);
        QCOMPARE(str(a.list[0], "error"), QStringLiteral("응답이 없습니다 (네트워크를 확인하세요)"));
        QVERIFY(a.list[0].value(QStringLiteral("timeout")).toBool());
        // The log has its own short wording, different from the text the callback gets.
        QVERIFY(std::any_of(_log.cbegin(), _log.cend(), [](const QString& l) {
            return l.contains(QStringLiteral("op=info code=timeout err=\"응답 없음\" msg=\"요청 실패\""));
        }));

        // The real answer comes 300 ms later: no second call, and it is no event.
        QTest::qWait(600);
        // Goes far past the old deadline, to show that an answered request does not expire again
        // and that timeout 0 sets no limit.
        clock.advance(100000);
        client.step();
        QCOMPARE(a.list.size(), 1);
        // The late answer has an id nobody waits for any more; it must be dropped and not passed
        // on as an event.
        QCOMPARE(events.size(), 0);
        // The request without a deadline got its real answer and nothing else.
        QCOMPARE(untimed.list.size(), 1);
        QVERIFY(untimed.list[0].value(QStringLiteral("ok")).toBool());
    }

    void frame_with_id_but_no_ok_is_an_event() {
        BridgeClient client;
        connect_client(client);
        QSignalSpy events(&client, &BridgeClient::event_received);
        _stub->push_event({{QStringLiteral("id"), 4}, {QStringLiteral("event"), QStringLiteral("state")}});
        QVERIFY(events.wait(5000));
        QCOMPARE(str(events[0][0].toJsonObject(), "event"), QStringLiteral("state"));
        // An answer to an id never sent goes nowhere.
        _stub->send_raw(QStringLiteral(R"({"id": 999, "ok": true, "result": {}})"));
        // Acts as a marker: frames of one connection arrive in order, so once this event is in,
        // the answer to 999 has been handled. Two events in total mean that it produced none.
        _stub->push_event({{QStringLiteral("event"), QStringLiteral("after")}});
        QVERIFY(events.wait(5000));
        QCOMPARE(events.size(), 2);
        QCOMPARE(str(events[1][0].toJsonObject(), "event"), QStringLiteral("after"));
    }

    // An event that carries an id and ok of its own is no answer, even to a request with that id.
    void named_event_with_id_and_ok_is_an_event() {
        BridgeClient client;
        connect_client(client);
        // Keeps request 1 waiting while an event with the same id arrives.
        _stub->set_hold(QStringLiteral("info"));
        QSignalSpy events(&client, &BridgeClient::event_received);
        Answers a;
        client.request(QStringLiteral("info"), {}, a.cb());
        QTRY_VERIFY(_stub->received_types().contains(QStringLiteral("info")));
        // The id matches the first request of this client and ok is there too; only the event name
        // tells this frame from an answer.
        _stub->push_event({{QStringLiteral("event"), QStringLiteral("ask.remote")}, {QStringLiteral("id"), 1},
                           {QStringLiteral("ok"), true}, {QStringLiteral("text"), QStringLiteral("답")}});
        QVERIFY(events.wait(5000));
        QCOMPARE(str(events[0][0].toJsonObject(), "text"), QStringLiteral("답"));
        QCOMPARE(a.list.size(), 0);
        // The held answer still reaches its callback, so the event did not use up the waiting
        // entry.
        QCOMPARE(_stub->release_held(QStringLiteral("info")), 1);
        QTRY_COMPARE(a.list.size(), 1);
        QVERIFY(a.list[0].value(QStringLiteral("ok")).toBool());
    }

    void old_server_rewrite() {
        BridgeClient client;
        connect_client(client);
        // Here the wording of the error marks an old server, for the code is just bad. The client
        // swaps the text and adds old_server, keeps the code, and logs the server's own words.
        _stub->set_failure(QStringLiteral("seats.set"), QStringLiteral("unknown type seats.set"), QStringLiteral("bad"));
        const QJsonObject a = call(client, QStringLiteral("seats.set"));
        QCOMPARE(str(a, "error"), Failure::tr(Failure::OLD_SERVER));
        QVERIFY(a.value(QStringLiteral("old_server")).toBool());
        QCOMPARE(str(a, "code"), QStringLiteral("bad"));
        QVERIFY(std::any_of(_log.cbegin(), _log.cend(), [](const QString& l) {
            return l.contains(QStringLiteral("op=seats.set code=bad err=\"unknown type seats.set\""));
        }));

        // An unknown type of the stand-in itself carries code "unsupported".
        const QJsonObject b = call(client, QStringLiteral("no.such.thing"));
        QVERIFY(b.value(QStringLiteral("old_server")).toBool());
        QCOMPARE(str(b, "code"), QStringLiteral("unsupported"));

        // A plain failure stays as the server sent it.
        _stub->set_failure(QStringLiteral("list"), QStringLiteral("안 돼요"), QStringLiteral("denied"));
        const QJsonObject c = call(client, QStringLiteral("list"));
        QCOMPARE(str(c, "error"), QStringLiteral("안 돼요"));
        QVERIFY(!c.contains(QStringLiteral("old_server")));
    }

    void drop_from_a_callback_answers_the_rest() {
        BridgeClient client;
        connect_client(client);
        QSignalSpy down(&client, &BridgeClient::disconnected);
        // Records nesting as well as order: drop answers requests 2 and 3 before it returns, so
        // their entries stand between 1:ok and dropped.
        QStringList order;
        client.request(QStringLiteral("info"), {}, [&](const QJsonObject& a) {
            order << QStringLiteral("1:") + (a.value(QStringLiteral("ok")).toBool() ? QStringLiteral("ok") : str(a, "error"));
            client.drop(QStringLiteral("집 PC가 응답하지 않아요"));
            order << QStringLiteral("dropped");
        });
        client.request(QStringLiteral("info"), {}, [&](const QJsonObject& a) { order << QStringLiteral("2:") + str(a, "error"); });
        client.request(QStringLiteral("info"), {}, [&](const QJsonObject& a) { order << QStringLiteral("3:") + str(a, "error"); });
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 5000);
        QCOMPARE(order, (QStringList{QStringLiteral("1:ok"), QStringLiteral("2:집 PC가 응답하지 않아요"),
                                     QStringLiteral("3:집 PC가 응답하지 않아요"), QStringLiteral("dropped")}));
        QCOMPARE(down.size(), 1);
        QCOMPARE(down[0][0].toString(), QStringLiteral("집 PC가 응답하지 않아요"));
        QVERIFY(!client.is_open());
        // Answers to requests 2 and 3 may already be on their way; this leaves them time to arrive
        // and be ignored.
        QTest::qWait(200);
        QCOMPARE(order.size(), 4); // nothing more arrives from the dropped socket
    }

    void waiting_callbacks_are_answered_before_disconnected_data() {
        QTest::addColumn<bool>("by_drop");
        QTest::newRow("drop") << true;
        QTest::newRow("the server closes") << false;
    }
    // Whoever handles disconnected finds every waiting request already answered.
    void waiting_callbacks_are_answered_before_disconnected() {
        QFETCH(bool, by_drop);
        BridgeClient client;
        connect_client(client);
        _stub->set_drop(QStringLiteral("list"));
        QStringList order;
        connect(&client, &BridgeClient::disconnected, this, [&](const QString& why) { order << QStringLiteral("down:") + why; });
        client.request(QStringLiteral("list"), {}, [&](const QJsonObject& a) { order << QStringLiteral("1:") + str(a, "error"); });
        client.request(QStringLiteral("list"), {}, [&](const QJsonObject& a) { order << QStringLiteral("2:") + str(a, "error"); });
        // Both requests must have reached the stub, which never answers list, so that they are
        // still waiting when the connection ends.
        QTRY_COMPARE(_stub->received().size(), 2);
        // drop passes on the caller's reason, while a close by the server gives the client's fixed
        // text. Either one reaches the callbacks and the signal alike.
        const QString why = by_drop ? QStringLiteral("집 PC가 응답하지 않아요") : QStringLiteral("연결 끊김");
        if (by_drop)
            client.drop(why);
        else
            _stub->close_clients(QWebSocketProtocol::CloseCodeGoingAway);
        QTRY_COMPARE(order.size(), 3);
        // Requests are answered in the order they were sent, and the signal comes last.
        QCOMPARE(order, (QStringList{QStringLiteral("1:") + why, QStringLiteral("2:") + why, QStringLiteral("down:") + why}));
    }

    void close_and_drop_on_a_closed_client_emit_nothing() {
        BridgeClient client;
        QSignalSpy down(&client, &BridgeClient::disconnected);
        client.drop(QStringLiteral("x"));
        client.close();
        QCOMPARE(down.size(), 0);
    }

    void losses_answer_waiting_requests_data() {
        QTest::addColumn<bool>("before_open");
        QTest::newRow("server closes an open connection") << false;
        QTest::newRow("nothing listens") << true;
    }
    void losses_answer_waiting_requests() {
        QFETCH(bool, before_open);
        BridgeClient client;
        QSignalSpy down(&client, &BridgeClient::disconnected);
        if (before_open) {
            // A port that was free a moment ago, so that the connection is refused.
            const int port = StubCommon::free_port();
            QVERIFY(port > 0);
            // Ok means only that the address was accepted and the attempt begun; the refusal comes
            // later, through disconnected.
            QCOMPARE(client.open(QStringLiteral("127.0.0.1"), port, QStringLiteral("k")), BridgeClient::OpenError::Ok);
            QVERIFY(down.wait(5000));
            QCOMPARE(down[0][0].toString(), QStringLiteral("연결 실패"));
            return;
        }
        connect_client(client);
        _stub->set_drop(QStringLiteral("list"));
        Answers a;
        client.request(QStringLiteral("list"), {}, a.cb());
        QTRY_COMPARE(_stub->received().size(), 1);
        _stub->close_clients(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("bye"));
        QVERIFY(down.wait(5000));
        QCOMPARE(down[0][0].toString(), QStringLiteral("연결 끊김"));
        QCOMPARE(a.list.size(), 1);
        QCOMPARE(str(a.list[0], "error"), QStringLiteral("연결 끊김"));
        // The timeout field is kept for missed deadlines, which lets a caller tell a lost
        // connection from a slow answer.
        QVERIFY(!a.list[0].contains(QStringLiteral("timeout")));
        // 1001 is the number of the going-away close code; the server's reason goes to the log,
        // not into the text for the callbacks.
        QVERIFY(std::any_of(_log.cbegin(), _log.cend(), [](const QString& l) {
            return l.contains(QStringLiteral("code=1001 reason=bye msg=\"연결 닫힘\""));
        }));
        QVERIFY(std::any_of(_log.cbegin(), _log.cend(), [](const QString& l) {
            return l.contains(QStringLiteral("count=1 err=\"연결 끊김\" msg=\"기다리던 요청을 실패로 돌림\""));
        }));
    }

    void oversized_request_fails_at_once() {
        BridgeClient client;
        connect_client(client);
        Answers a;
        // Two MiB of text is more than the client agrees to send. It answers the callback before
        // request returns, and the connection stays usable for the call below.
        client.request(QStringLiteral("upload"), {{QStringLiteral("data"), QString(2 * 1024 * 1024, u'x')}}, a.cb());
        QCOMPARE(a.list.size(), 1);
        QCOMPARE(a.list[0].value(QStringLiteral("ok")).toBool(true), false);
        call(client, QStringLiteral("info"));
        QCOMPARE(_stub->received().last().value(QStringLiteral("id")).toInt(), 1); // no id burned
    }

    void oversized_inbound_frame_is_refused_without_a_crash() {
        BridgeClient client;
        connect_client(client);
        QSignalSpy down(&client, &BridgeClient::disconnected);
        _stub->set_drop(QStringLiteral("list"));
        Answers a;
        client.request(QStringLiteral("list"), {}, a.cb());
        QTRY_COMPARE(_stub->received().size(), 1);
        // Over 9 MiB in a single frame, which costs the client its connection. The request left
        // waiting must be answered by then.
        _stub->send_raw(QStringLiteral("{\"event\":\"big\",\"x\":\"") + QString(9 * 1024 * 1024, u'y') + QStringLiteral("\"}"));
        QVERIFY(down.wait(10000));
        QCOMPARE(a.list.size(), 1); // the waiting request was answered, not lost
        QVERIFY(!client.is_open());
    }

    void malformed_frames_do_not_disturb() {
        BridgeClient client;
        connect_client(client);
        QSignalSpy events(&client, &BridgeClient::event_received);
        auto* rng = QRandomGenerator::global();
        // Valid JSON that is no object, broken JSON, ids and ok of the wrong type or range,
        // nesting thousands of levels deep, and one long but proper event.
        const QStringList shapes = {
            QStringLiteral("[1,2,3]"), QStringLiteral("42"), QStringLiteral("\"text\""), QStringLiteral("null"),
            QStringLiteral("{"), QStringLiteral("{\"id\":\"x\",\"ok\":true}"), QStringLiteral("{\"id\":null,\"ok\":false}"),
            QStringLiteral("{\"id\":{},\"ok\":\"yes\"}"), QStringLiteral("{\"id\":1e300,\"ok\":true}"),
            QStringLiteral("{\"id\":-1,\"ok\":[]}"), QStringLiteral("{\"event\":7}"),
            QString(2000, u'[') + QString(2000, u']'),
            QStringLiteral("{\"a\":") + QString(5000, u'[') + QString(5000, u']') + u'}',
            QStringLiteral("{\"event\":\"s\",\"v\":\"") + QString(200000, u'z') + QStringLiteral("\"}"),
        };
        int sent_objects = 0;
        for (int i = 0; i < 3000; ++i) {
            QString frame;
            if (i % 3 == 0) {
                // Every third frame, 1000 of the 3000, is 1 to 63 random bytes. fromUtf8 puts a
                // replacement character for invalid sequences, so what is sent is still a proper
                // text frame.
                QByteArray bytes(int(rng->bounded(1, 64)), '\0');
                for (char& c : bytes)
                    c = char(rng->bounded(256));
                frame = QString::fromUtf8(bytes);
            } else {
                frame = shapes[int(rng->bounded(shapes.size()))];
            }
            // Counts just the two shapes that are certain to be events, including the one whose
            // name is a number. Other objects may add to the total, hence the lower bound at the
            // end.
            if (frame.startsWith(QStringLiteral("{\"event\":\"s\"")) || frame.startsWith(QStringLiteral("{\"event\":7")))
                ++sent_objects;
            _stub->send_raw(frame);
        }
        // The answer follows all the frames above on the same connection, so it shows both that
        // they have been worked through and that none of them was taken for the answer to this
        // request.
        const QJsonObject a = call(client, QStringLiteral("info"));
        QVERIFY(a.value(QStringLiteral("ok")).toBool());
        QCOMPARE(a.value(QStringLiteral("result")).toObject().value(QStringLiteral("api")).toInt(), 3);
        QVERIFY(client.is_open());
        QVERIFY(events.size() >= sent_objects); // objects without id and ok are events, random bytes never
    }
};

QTEST_GUILESS_MAIN(TestBridgeClient)
#include "tst_bridge_client.moc"
