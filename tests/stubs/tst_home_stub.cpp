// The stand-in home server, driven over loopback by plain WebSocket clients.
#include "home/home_stub.h"

#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QTest>
#include <QWebSocket>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;

// One app-side connection that keeps every frame it receives.
struct Peer {
    QWebSocket ws;
    QList<QJsonObject> frames; // frames that parsed as JSON objects
    QStringList raw;           // every text frame as received

    Peer()
    {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& text) {
            raw.append(text);
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            if (doc.isObject())
                frames.append(doc.object());
        });
    }

    // Opens the bridge URL; a null token leaves the key out of the query.
    void open(quint16 port, const QString& token)
    {
        QString url = u"ws://127.0.0.1:%1/?conn=3fa9c0&lang=ko"_s.arg(port);
        if (!token.isNull())
            url += u"&token="_s + QString::fromLatin1(QUrl::toPercentEncoding(token));
        ws.open(QUrl(url));
    }

    [[nodiscard]] bool open_and_wait(HomeStub& stub, const QString& token = u"demo-key"_s)
    {
        const int before = stub.client_count();
        open(stub.port(), token);
        return QTest::qWaitFor(
            [&] { return stub.client_count() > before && ws.state() == QAbstractSocket::ConnectedState; }, WAIT_MS);
    }

    void send(const QJsonObject& frame) { ws.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson())); }

    void request(const QJsonValue& id, const QString& type, QJsonObject args = {})
    {
        args.insert(u"id"_s, id);
        args.insert(u"type"_s, type);
        send(args);
    }

    // The answer with this id, waiting for it; empty when none came.
    QJsonObject answer(const QJsonValue& id)
    {
        QJsonObject found;
        (void)QTest::qWaitFor([&] { return !(found = find_answer(id)).isEmpty(); }, WAIT_MS);
        return found;
    }

    [[nodiscard]] QJsonObject find_answer(const QJsonValue& id) const
    {
        for (const QJsonObject& f : frames) {
            if (f.contains(u"ok"_s) && f.value(u"id"_s) == id)
                return f;
        }
        return {};
    }

    // The first event named `name` that `match` accepts, waiting for it; empty when none came.
    QJsonObject event(const QString& name, const std::function<bool(const QJsonObject&)>& match = {})
    {
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                for (const QJsonObject& f : std::as_const(frames)) {
                    if (f.value(u"event"_s) == name && (!match || match(f))) {
                        found = f;
                        return true;
                    }
                }
                return false;
            },
            WAIT_MS);
        return found;
    }
};

std::unique_ptr<HomeStub> started_stub(HomeStub::Options options = {})
{
    auto stub = std::make_unique<HomeStub>(options);
    if (!stub->listen())
        qWarning("stand-in did not listen: %s", qPrintable(stub->errorString()));
    return stub;
}

} // namespace

class TstHomeStub : public QObject {
    Q_OBJECT

private slots:
    void refuses_a_bad_token_data();
    void refuses_a_bad_token();
    void takes_a_percent_encoded_token();
    void answers_from_the_demo_company();
    void answers_every_request_with_its_id_data();
    void answers_every_request_with_its_id();
    void ignores_frames_that_are_not_requests();
    void follows_the_script();
    void pushes_to_every_client_and_closes_them();
    void shares_presence_between_clients();
    void fails_to_listen_on_a_broken_fixture_data();
    void fails_to_listen_on_a_broken_fixture();
};

void TstHomeStub::refuses_a_bad_token_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("wrong") << u"demo-kez"_s;
    QTest::newRow("longer") << u"demo-key2"_s;
    QTest::newRow("empty") << u""_s;
    QTest::newRow("missing") << QString();
}

void TstHomeStub::refuses_a_bad_token()
{
    QFETCH(QString, token);
    auto stub = started_stub();
    Peer peer;
    QSignalSpy gone(&peer.ws, &QWebSocket::disconnected);
    peer.open(stub->port(), token);
    QVERIFY(gone.wait(WAIT_MS));
    QCOMPARE(peer.ws.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    QCOMPARE(peer.ws.closeReason(), u"bad token"_s);
    QCOMPARE(stub->client_count(), 0);
    QCOMPARE(stub->connection_urls().size(), 1);
}

void TstHomeStub::takes_a_percent_encoded_token()
{
    HomeStub::Options options;
    options.token = u"k&y=1 +%é/#"_s;
    auto stub = started_stub(options);
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub, options.token));
    peer.request(1, u"info"_s);
    QCOMPARE(peer.answer(1).value(u"ok"_s), QJsonValue(true));
    const QUrlQuery query(stub->connection_urls().value(0));
    QCOMPARE(query.queryItemValue(u"conn"_s), u"3fa9c0"_s);
    QCOMPARE(query.queryItemValue(u"lang"_s), u"ko"_s);
}

void TstHomeStub::answers_from_the_demo_company()
{
    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    peer.request(1, u"info"_s);
    peer.request(2, u"list"_s);
    peer.request(3, u"queue.list"_s);
    peer.request(4, u"claude.models"_s);
    peer.request(5, u"update.status"_s);

    const QJsonObject info = peer.answer(1).value(u"result"_s).toObject();
    QCOMPARE(info.value(u"api"_s).toInt(), 3);
    QCOMPARE(info.value(u"minApp"_s).toInt(), 1);
    QCOMPARE(info.value(u"version"_s).toString(), u"1.4.0"_s);
    QCOMPARE(info.value(u"host"_s).toString(), u"homepc"_s);
    QCOMPARE(info.value(u"workLang"_s).toString(), u"ko"_s);
    QVERIFY(info.value(u"me"_s).isObject());
    QVERIFY(info.value(u"me"_s).toObject().isEmpty());

    const QJsonObject list = peer.answer(2).value(u"result"_s).toObject();
    const QJsonArray employees = list.value(u"employees"_s).toArray();
    QCOMPARE(employees, stub->employees());
    QVERIFY(employees.size() >= 5);
    QSet<QString> engines;
    QSet<QString> states;
    const QStringList keys{u"name"_s,       u"displayName"_s,     u"role"_s,       u"state"_s,
                           u"detail"_s,     u"detailCode"_s,      u"question"_s,   u"instructor"_s,
                           u"instructorLabel"_s, u"waitingFor"_s, u"waitingLabel"_s, u"fired"_s,
                           u"engine"_s,     u"dir"_s,             u"look"_s,       u"team"_s,
                           u"mcpNeedsLogin"_s, u"guest"_s};
    for (const QJsonValue& v : employees) {
        const QJsonObject e = v.toObject();
        for (const QString& key : keys)
            QVERIFY2(e.contains(key), qPrintable(e.value(u"name"_s).toString() + u" lacks "_s + key));
        engines.insert(e.value(u"engine"_s).toString());
        states.insert(e.value(u"state"_s).toString());
    }
    QCOMPARE(engines, (QSet<QString>{u"claude"_s, u"agy"_s, u"codex"_s}));
    QVERIFY(states.contains(u"offline"_s));
    const QJsonArray teams = list.value(u"teams"_s).toArray();
    QCOMPARE(teams.size(), 2);
    for (const QJsonValue& t : teams) {
        QVERIFY(t.toObject().value(u"members"_s).isArray());
        QVERIFY(t.toObject().value(u"pipeline"_s).isArray());
    }
    QCOMPARE(list.value(u"seats"_s).toObject(),
             (QJsonObject{{u"seats"_s, QJsonObject()}, {u"zones"_s, QJsonObject()}}));

    // One queue item per employee that waits for the boss: bob's approval, dave's question.
    const QJsonArray items = peer.answer(3).value(u"result"_s).toObject().value(u"items"_s).toArray();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).toObject().value(u"name"_s).toString(), u"bob"_s);
    QCOMPARE(items.at(0).toObject().value(u"kind"_s).toString(), u"approval"_s);
    QCOMPARE(items.at(1).toObject().value(u"name"_s).toString(), u"dave"_s);
    QCOMPARE(items.at(1).toObject().value(u"kind"_s).toString(), u"question"_s);
    QVERIFY(!items.at(1).toObject().value(u"text"_s).toString().isEmpty());
    QCOMPARE(items.at(1).toObject().value(u"stale"_s), QJsonValue(false));

    const QJsonArray models = peer.answer(4).value(u"result"_s).toObject().value(u"models"_s).toArray();
    QVERIFY(!models.isEmpty());
    QCOMPARE(models.at(0).toObject().value(u"id"_s).toString(), u"default"_s);

    const QJsonObject update = peer.answer(5).value(u"result"_s).toObject();
    QCOMPARE(update.value(u"latest"_s).toString(), u"0.1.0"_s);
    QCOMPARE(update.value(u"app"_s).toObject().value(u"version"_s).toString(), u"0.1.0"_s);

    QCOMPARE(stub->received_types(),
             (QStringList{u"info"_s, u"list"_s, u"queue.list"_s, u"claude.models"_s, u"update.status"_s}));
}

void TstHomeStub::answers_every_request_with_its_id_data()
{
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("ok");
    QTest::newRow("number, unknown type") << QJsonValue(7) << u"nope.nope"_s << false;
    QTest::newRow("text id") << QJsonValue(u"abc"_s) << u"info"_s << true;
    QTest::newRow("null id") << QJsonValue(QJsonValue::Null) << u"info"_s << true;
    QTest::newRow("record id, unknown type")
        << QJsonValue(QJsonObject{{u"a"_s, QJsonArray{1, 2}}}) << u"x"_s << false;
}

void TstHomeStub::answers_every_request_with_its_id()
{
    QFETCH(QJsonValue, id);
    QFETCH(QString, type);
    QFETCH(bool, ok);
    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    peer.request(id, type);
    const QJsonObject answer = peer.answer(id);
    QCOMPARE(answer.value(u"ok"_s), QJsonValue(ok));
    if (!ok) {
        QCOMPARE(answer.value(u"error"_s).toString(), u"unknown type: "_s + type);
        QCOMPARE(answer.value(u"code"_s).toString(), u"unsupported"_s);
    }
}

void TstHomeStub::ignores_frames_that_are_not_requests()
{
    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    const QStringList frames{u"[1,2]"_s, u"42"_s, u"{broken"_s, u"\"text\""_s, u""_s,
                                 u"{\"id\":3}"_s, u"{\"id\":4,\"type\":5}"_s,
                                 QString(20000, u'[') + QString(20000, u']'),
                             QString(u"{\"a\":"_s.repeated(5000) + u"1"_s + QString(5000, u'}'))};
    for (const QString& frame : frames)
        peer.ws.sendTextMessage(frame);
    // A large but sane request still gets its answer.
    peer.request(9, u"info"_s, {{u"pad"_s, QString(2 * 1024 * 1024, u'x')}});
    QCOMPARE(peer.answer(9).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(peer.raw.size(), 1);
    // Objects are recorded even when they are not requests.
    QCOMPARE(stub->received().size(), 3);
    QCOMPARE(stub->received().at(0), (QJsonObject{{u"id"_s, 3}}));
    QCOMPARE(stub->received_types(), QStringList{u"info"_s});
}

void TstHomeStub::follows_the_script()
{
    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));

    stub->set_failure(u"list"_s, u"망가졌어요"_s, u"broken"_s);
    stub->set_drop(u"queue.list"_s);
    stub->set_delay(u"info"_s, 150);
    peer.request(1, u"list"_s);
    peer.request(2, u"queue.list"_s);
    peer.request(3, u"info"_s);
    peer.request(4, u"claude.models"_s);

    const QJsonObject failed = peer.answer(1);
    QCOMPARE(failed.value(u"ok"_s), QJsonValue(false));
    QCOMPARE(failed.value(u"error"_s).toString(), u"망가졌어요"_s);
    QCOMPARE(failed.value(u"code"_s).toString(), u"broken"_s);
    // The delayed answer comes after the one sent behind it; the dropped one never comes.
    QVERIFY(!peer.answer(3).isEmpty());
    QVERIFY(!peer.find_answer(4).isEmpty());
    QCOMPARE(peer.frames.last().value(u"id"_s), QJsonValue(3));
    QVERIFY(peer.find_answer(2).isEmpty());
    QCOMPARE(stub->received_types().mid(0, 2), (QStringList{u"list"_s, u"queue.list"_s}));

    stub->clear_script();
    stub->set_handler(u"echo"_s, [](const QJsonObject& req, HomeStub::Session& session, QString*, QString*) {
        return QJsonObject{{u"text"_s, req.value(u"text"_s)}, {u"conn"_s, session.conn}};
    });
    stub->set_handler(u"info"_s, [](const QJsonObject&, HomeStub::Session&, QString* error, QString* code) {
        *error = u"no"_s;
        *code = u"denied"_s;
        return QJsonObject();
    });
    peer.request(5, u"list"_s);
    peer.request(6, u"queue.list"_s);
    peer.request(7, u"echo"_s, {{u"text"_s, u"안녕"_s}});
    peer.request(8, u"info"_s);
    QCOMPARE(peer.answer(5).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(peer.answer(6).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(peer.answer(7).value(u"result"_s).toObject(),
             (QJsonObject{{u"text"_s, u"안녕"_s}, {u"conn"_s, u"3fa9c0"_s}}));
    const QJsonObject denied = peer.answer(8);
    QCOMPARE(denied.value(u"ok"_s), QJsonValue(false));
    QCOMPARE(denied.value(u"code"_s).toString(), u"denied"_s);
}

void TstHomeStub::pushes_to_every_client_and_closes_them()
{
    auto stub = started_stub();
    Peer a;
    Peer b;
    QVERIFY(a.open_and_wait(*stub));
    QVERIFY(b.open_and_wait(*stub));
    QCOMPARE(stub->client_count(), 2);

    stub->push_event({{u"event"_s, u"state"_s}, {u"name"_s, u"alice"_s}, {u"state"_s, u"idle"_s}});
    stub->send_raw(u"not json"_s);
    for (Peer* p : {&a, &b}) {
        QCOMPARE(p->event(u"state"_s).value(u"name"_s).toString(), u"alice"_s);
        QTRY_COMPARE_WITH_TIMEOUT(p->raw.size(), 2, WAIT_MS);
        QCOMPARE(p->raw.last(), u"not json"_s);
    }

    QSignalSpy left(stub.get(), &HomeStub::client_disconnected);
    QSignalSpy a_gone(&a.ws, &QWebSocket::disconnected);
    stub->close_clients(QWebSocketProtocol::CloseCodeGoingAway, u"bye"_s);
    QVERIFY(a_gone.wait(WAIT_MS));
    QCOMPARE(a.ws.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    QCOMPARE(a.ws.closeReason(), u"bye"_s);
    QTRY_COMPARE_WITH_TIMEOUT(left.size(), 2, WAIT_MS);
    QCOMPARE(stub->client_count(), 0);
}

void TstHomeStub::shares_presence_between_clients()
{
    auto stub = started_stub();
    Peer a;
    Peer b;
    Peer c;
    QVERIFY(a.open_and_wait(*stub));
    QVERIFY(b.open_and_wait(*stub));
    QVERIFY(c.open_and_wait(*stub));

    a.request(1, u"presence.join"_s, {{u"name"_s, u"사장"_s}});
    const QJsonObject joined_a = a.answer(1).value(u"result"_s).toObject();
    const QString id_a = joined_a.value(u"me"_s).toString();
    QVERIFY(!id_a.isEmpty());
    QCOMPARE(joined_a.value(u"people"_s).toArray().size(), 0);
    b.request(1, u"presence.join"_s);
    const QJsonObject joined_b = b.answer(1).value(u"result"_s).toObject();
    const QString id_b = joined_b.value(u"me"_s).toString();
    QVERIFY(id_b != id_a);
    const QJsonArray people = joined_b.value(u"people"_s).toArray();
    QCOMPARE(people.size(), 1);
    QCOMPARE(people.at(0).toObject().value(u"label"_s).toString(), u"사장"_s);
    QCOMPARE(a.event(u"presence"_s).value(u"id"_s).toString(), id_b);

    // A move reaches the others as the mover's whole person record; a bad field keeps its value.
    a.request(2, u"presence.move"_s,
              {{u"x"_s, 10.5}, {u"y"_s, 20.0}, {u"dir"_s, u"left"_s}, {u"moving"_s, true},
               {u"seated"_s, u"yes"_s}, {u"pose"_s, u"up"_s}});
    QVERIFY(!a.answer(2).isEmpty());
    const QJsonObject moved = b.event(u"presence"_s, [](const QJsonObject& ev) { return ev.contains(u"x"_s) && ev.value(u"x"_s).toDouble() == 10.5; });
    QCOMPARE(moved.value(u"id"_s).toString(), id_a);
    QCOMPARE(moved.value(u"dir"_s).toString(), u"left"_s);
    QCOMPARE(moved.value(u"moving"_s), QJsonValue(true));
    QCOMPARE(moved.value(u"seated"_s), QJsonValue(false));
    QCOMPARE(moved.value(u"role"_s).toString(), u"owner"_s);

    // Moving without having joined fails with "join" in the error, which makes the app rejoin.
    c.request(1, u"presence.move"_s, {{u"x"_s, 1.0}, {u"y"_s, 1.0}});
    const QJsonObject refused = c.answer(1);
    QCOMPARE(refused.value(u"ok"_s), QJsonValue(false));
    QVERIFY(refused.value(u"error"_s).toString().contains(u"join"_s));

    a.request(3, u"presence.leave"_s);
    QCOMPARE(b.event(u"presence.leave"_s).value(u"id"_s).toString(), id_a);
    // A joined client that goes away leaves too.
    b.ws.close();
    QCOMPARE(a.event(u"presence.leave"_s).value(u"id"_s).toString(), id_b);
}

void TstHomeStub::fails_to_listen_on_a_broken_fixture_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no demo.json at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("broken json") << QByteArray("{\"employees\": [");
    QTest::newRow("not an object") << QByteArray("[]");
    QTest::newRow("employees not a list") << QByteArray("{\"employees\": {}}");
    QTest::newRow("team not a record") << QByteArray("{\"teams\": [1]}");
}

void TstHomeStub::fails_to_listen_on_a_broken_fixture()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!content.isEmpty()) {
        QFile file(dir.filePath(u"demo.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    HomeStub::Options options;
    options.fixtures_dir = dir.path();
    HomeStub stub(options);
    QVERIFY(!stub.listen());
    QVERIFY(stub.errorString().contains(u"demo.json"_s));
}

QTEST_GUILESS_MAIN(TstHomeStub)
#include "tst_home_stub.moc"
