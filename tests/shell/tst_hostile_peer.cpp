// A home PC that sends garbage: the shell stays connected and responsive, and keeps its data folder
// clean. The peer here is a WebSocket server of our own, not the stand-in: it answers the shell's
// requests just well enough to reach the office, answers each of them twice more, and sends a table of
// bad frames, one batch at a time; after each batch the shell must answer pings at once.
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "shell_fixture.h"
#include "world/frame_clock.h"
#include "world/world_view.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <variant>

namespace {

// Every megabyte text starts with this, so that it can be looked for in the data folder.
const QString MARK = QStringLiteral("GARBAGE-");

QString megabyte(QChar fill) { return MARK + QString(1'000'000, fill); }

QString json(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// One frame of a batch: text, or binary.
using Frame = std::variant<QString, QByteArray>;
using Batch = QList<Frame>;

// The event names the shell listens to, and every key any of them reads.
const char* const EVENTS[] = {"employees", "state",        "reply",         "question",     "suggestion",
                              "queue",     "seats",        "worklang",      "board",        "instructions",
                              "handoff",   "messenger",    "apps",          "mcp.alert",    "mcp.login",
                              "update",    "ask.remote",   "claude.login",  "agy.login",    "codex.login",
                              "agy.install", "codex.install", "claude.install", "presence", "unknown.kind"};
const char* const KEYS[] = {"name",    "displayName", "state",  "detail",   "detailCode", "text",   "employees",
                            "teams",   "items",       "entry",  "question", "handoff",    "seats",  "zones",
                            "server",  "ok",          "latest", "lang",     "instructor", "instructorLabel",
                            "waitingFor", "waitingLabel", "team", "look",  "mcpNeedsLogin", "stale", "kind",
                            "since",   "staleWhy",    "fired",  "role",     "error",      "code",   "url"};

QList<QJsonValue> wrong_values() {
    return {QJsonValue(42),
            QJsonValue(-1e308),
            QJsonValue(true),
            QJsonValue(QJsonValue::Null),
            QJsonArray(),
            QJsonArray{1, QStringLiteral("x"), QJsonObject()},
            QJsonObject(),
            QJsonObject{{QStringLiteral("name"), QJsonObject{{QStringLiteral("a"), 1}}}},
            QStringLiteral("x"),
            QString()};
}

QJsonArray deep_array(int depth) {
    QJsonArray a{1};
    for (int i = 0; i < depth; ++i)
        a = QJsonArray{a};
    return a;
}

// A WebSocket peer that stands where the home PC would.
class HostilePeer : public QObject {
public:
    QWebSocketServer server{QStringLiteral("hostile"), QWebSocketServer::NonSecureMode};
    QPointer<QWebSocket> socket;
    int connections = 0;
    int requests = 0;
    QJsonArray employees;

    bool listen() {
        connect(&server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* s = server.nextPendingConnection()) {
                ++connections;
                s->setParent(this);
                s->setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
                // Whole messages in one frame each: Qt's receiving side checks UTF-8 frame by frame and
                // would refuse a Korean megabyte split inside a character.
                s->setOutgoingFrameSize(QWebSocket::maxOutgoingFrameSize());
                socket = s;
                connect(s, &QWebSocket::textMessageReceived, this, [this, s](const QString& text) { _answer(s, text); });
            }
        });
        return server.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] quint16 port() const { return server.serverPort(); }

    void send(const Batch& batch) {
        for (const Frame& f : batch) {
            if (const auto* text = std::get_if<QString>(&f))
                socket->sendTextMessage(*text);
            else
                socket->sendBinaryMessage(std::get<QByteArray>(f));
        }
        socket->flush();
    }

    // What "at once" allows for the answer to a ping: the best of PINGS pings, so that a machine busy
    // with other work, which can hold this process back for a while at any moment, does not count; an
    // event loop kept busy by the flood's leftovers makes every ping slow. Any single ping, the first
    // one included, stays under STALL_MS: a stall of seconds after the flood fails however the rest
    // goes. Code built with the address sanitizer runs a few times slower.
    static constexpr int PINGS = 5;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr int PING_BOUND_MS = 400;
    static constexpr int STALL_MS = 4000;
#else
    static constexpr int PING_BOUND_MS = 100;
    static constexpr int STALL_MS = 1000;
#endif

    // Milliseconds until the shell's side answered a ping; -1 when it did not within `bound_ms`. The
    // event loop runs meanwhile, frames of the office included.
    qint64 ping(int bound_ms) {
        QEventLoop loop;
        bool answered = false;
        const auto c = connect(socket, &QWebSocket::pong, &loop, [&](quint64, const QByteArray& payload) {
            if (payload != "hostile")
                return;
            answered = true;
            loop.quit();
        });
        QTimer::singleShot(bound_ms, &loop, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        socket->ping("hostile");
        socket->flush();
        loop.exec();
        const qint64 ms = t.elapsed();
        disconnect(c);
        return answered ? ms : -1;
    }

private:
    void _answer(QWebSocket* s, const QString& text) {
        const QJsonObject req = QJsonDocument::fromJson(text.toUtf8()).object();
        const QJsonValue id = req.value(QStringLiteral("id"));
        const QString type = req.value(QStringLiteral("type")).toString();
        ++requests;
        QJsonObject result;
        if (type == QLatin1String("info"))
            result = {{QStringLiteral("api"), 3}, {QStringLiteral("version"), QStringLiteral("99.0")},
                      {QStringLiteral("host"), QStringLiteral("hostile")}};
        else if (type == QLatin1String("list"))
            result = {{QStringLiteral("employees"), employees}, {QStringLiteral("teams"), QJsonArray()}};
        else if (type == QLatin1String("queue.list"))
            result = {{QStringLiteral("items"), QJsonArray()}};
        s->sendTextMessage(json({{QStringLiteral("id"), id}, {QStringLiteral("ok"), true}, {QStringLiteral("result"), result}}));
        // The same answer again, as a failure, twice.
        for (int i = 0; i < 2; ++i)
            s->sendTextMessage(json({{QStringLiteral("id"), id}, {QStringLiteral("ok"), false},
                                     {QStringLiteral("error"), QStringLiteral("again")}, {QStringLiteral("code"), QStringLiteral("dup")}}));
    }
};

QJsonObject frame_of(const char* name, QJsonObject fields = {}) {
    fields.insert(QStringLiteral("event"), QLatin1String(name));
    return fields;
}

QJsonObject employee(const QString& name, const QString& display = {}, const QString& team = {}) {
    QJsonObject e{{QStringLiteral("name"), name}, {QStringLiteral("state"), QStringLiteral("working")}};
    if (!display.isEmpty())
        e.insert(QStringLiteral("displayName"), display);
    if (!team.isEmpty())
        e.insert(QStringLiteral("team"), team);
    return e;
}

} // namespace

Q_DECLARE_METATYPE(Batch)

class TestHostilePeer : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    HostilePeer _peer;
    std::unique_ptr<Main> _main;
    QStringList _log;
    int _marks = 0;

    // Files in the user folder that hold the peer's garbage. The floor's seat map is the one exception:
    // it keys its few seats and zones by the home PC's employee and team names.
    QStringList _dirty_files() const {
        QStringList out;
        QDirIterator it(AppPaths::user_dir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileName() == QLatin1String("seats.cfg"))
                continue;
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly) || f.readAll().contains(MARK.toUtf8()))
                out.append(path);
        }
        return out;
    }

    // Sends the batch and then a mark; true once the shell has taken the mark, and so everything before it.
    bool _taken_after(const Batch& batch) {
        const QString mark = QStringLiteral("mark %1").arg(++_marks);
        _peer.send(batch);
        _peer.send(Batch{json(frame_of("suggestion", {{QStringLiteral("name"), QStringLiteral("mark")}, {QStringLiteral("text"), mark}}))});
        return QTest::qWaitFor([&] { return _main->_suggestions.value(QStringLiteral("mark")) == mark; }, 30000);
    }

private slots:
    void initTestCase() {
        QVERIFY(_dir.isValid());
        AppPaths::set_user_dir(_dir.path() + QStringLiteral("/user"));
        use_test_credentials();
        qputenv("OFFICE_SKIP_NAMES", "1");
        AppLog::set_sink([this](const QString& line) { _log << line; });
        QVERIFY(_peer.listen());
        _peer.employees = {employee(QStringLiteral("alice"), QStringLiteral("앨리스"), QStringLiteral("web")),
                           employee(QStringLiteral("bob"), {}, QStringLiteral("web"))};
        _main = std::make_unique<Main>();
        _main->resize(1280, 720);
        _main->show();
        _main->connect_panel->fill(QStringLiteral("127.0.0.1"), QString::number(_peer.port()), QStringLiteral("demo-key"));
        _main->_on_connect_pressed(false);
        QTRY_VERIFY_WITH_TIMEOUT(_main->office_shown() && _main->server_api > 0, 10000);
        QCOMPARE(_peer.connections, 1);
        // Every request was answered three times; the two extra answers wrote nothing.
        QTRY_VERIFY(_peer.requests >= 4);
        QVERIFY(_taken_after(Batch{}));
        for (const QString& line : std::as_const(_log))
            QVERIFY2(!line.contains(QStringLiteral("요청 실패")), qPrintable(line));
    }
    void cleanupTestCase() {
        _main.reset();
        AppLog::set_sink({});
        qunsetenv("OFFICE_SKIP_NAMES");
    }

    void batch_data() {
        QTest::addColumn<Batch>("batch");

        Batch wrong;
        for (const char* name : EVENTS) {
            for (const QJsonValue& v : wrong_values()) {
                QJsonObject ev = frame_of(name);
                for (const char* key : KEYS)
                    ev.insert(QLatin1String(key), v);
                wrong.append(json(ev));
            }
        }
        // Records inside the lists with wrong types too.
        for (const QJsonValue& v : wrong_values()) {
            QJsonObject rec;
            for (const char* key : KEYS)
                rec.insert(QLatin1String(key), v);
            const QJsonArray list{rec, v, QJsonObject{{QStringLiteral("name"), QStringLiteral("bob")}, {QStringLiteral("state"), v}}};
            wrong.append(json(frame_of("employees", {{QStringLiteral("employees"), list}, {QStringLiteral("teams"), list}})));
            wrong.append(json(frame_of("queue", {{QStringLiteral("items"), list}})));
            wrong.append(json(frame_of("seats", {{QStringLiteral("seats"), QJsonObject{{QStringLiteral("bob"), v}}},
                                              {QStringLiteral("zones"), QJsonObject{{QStringLiteral("web"), v}}}})));
        }
        QTest::newRow("wrong types in every field") << wrong;

        Batch missing;
        for (const char* name : EVENTS)
            missing.append(json(frame_of(name)));
        for (const char* raw : {"{}", R"({"event": 5})", R"({"event": null})", R"({"id": 1})", R"({"ok": true})",
                                R"({"id": null, "ok": null})", "", "{", "[]", "null", "42", "\"x\"", "[{\"event\":\"state\"}]",
                                "{\"event\":\"state\",\"name\":\"bob\"", "\xff\xfe garbage"})
            missing.append(QString::fromUtf8(raw));
        QTest::newRow("missing keys and broken frames") << missing;

        Batch deep;
        deep.append(QString(100000, u'[') + QString(100000, u']'));
        deep.append(QStringLiteral("{\"event\":\"employees\",\"employees\":") + QString(5000, u'[') + QString(5000, u']') + u'}');
        deep.append(json(frame_of("employees", {{QStringLiteral("employees"),
                                              QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("bob")},
                                                                     {QStringLiteral("look"), deep_array(500)},
                                                                     {QStringLiteral("displayName"), deep_array(500)}}}}})));
        deep.append(json(frame_of("queue", {{QStringLiteral("items"), deep_array(500)}})));
        deep.append(json(frame_of("handoff", {{QStringLiteral("handoff"), QJsonObject{{QStringLiteral("steps"), deep_array(500)}}}})));
        QTest::newRow("deep nesting") << deep;

        Batch binary;
        binary.append(QByteArray(1000, '\0'));
        binary.append(json(frame_of("reply", {{QStringLiteral("name"), QStringLiteral("bob")}})).toUtf8());
        binary.append(QByteArray(4 * 1024 * 1024, '\xff'));
        QTest::newRow("binary frames") << binary;

        Batch answers;
        for (int i = 0; i < 2000; ++i)
            answers.append(json({{QStringLiteral("id"), 100000 + i}, {QStringLiteral("ok"), false},
                                 {QStringLiteral("error"), QStringLiteral("never asked")}, {QStringLiteral("code"), QStringLiteral("x")}}));
        for (const QJsonValue& id : {QJsonValue(-1), QJsonValue(1.5), QJsonValue(1e300), QJsonValue(QStringLiteral("1")),
                                     QJsonValue(QStringLiteral("x")), QJsonValue(QJsonArray{1}), QJsonValue(QJsonValue::Null)})
            answers.append(json({{QStringLiteral("id"), id}, {QStringLiteral("ok"), false}, {QStringLiteral("error"), megabyte(u'e')}}));
        // Answers to the ids the shell did use, again.
        for (int id = 1; id <= 10; ++id)
            answers.append(json({{QStringLiteral("id"), id}, {QStringLiteral("ok"), true},
                                 {QStringLiteral("result"), QJsonObject{{QStringLiteral("employees"), 3}}}}));
        QTest::newRow("answers to ids never asked and duplicates") << answers;

        Batch many;
        // Alice and Bob stay, so that Alice's menu goes on showing.
        QJsonArray staff{employee(QStringLiteral("alice"), QStringLiteral("앨리스"), QStringLiteral("t0")),
                         employee(QStringLiteral("bob"), {}, QStringLiteral("t1"))};
        QJsonArray teams;
        QJsonArray queue;
        for (int i = 0; i < 5000; ++i) {
            const QString name = QStringLiteral("e%1").arg(i);
            staff.append(employee(name, QStringLiteral("직원 %1").arg(i), QStringLiteral("t%1").arg(i % 50)));
            queue.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("kind"), QStringLiteral("question")},
                                     {QStringLiteral("text"), QStringLiteral("질문 %1").arg(i)}, {QStringLiteral("stale"), i % 3 == 0}});
        }
        for (int i = 0; i < 50; ++i)
            teams.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("t%1").arg(i)}});
        many.append(json(frame_of("employees", {{QStringLiteral("employees"), staff}, {QStringLiteral("teams"), teams}})));
        many.append(json(frame_of("queue", {{QStringLiteral("items"), queue}})));
        for (int i = 0; i < 20; ++i)
            many.append(json(frame_of("state", {{QStringLiteral("name"), QStringLiteral("e%1").arg(i * 70)},
                                             {QStringLiteral("state"), i % 2 ? QStringLiteral("needs_approval") : QStringLiteral("idle")}})));
        QTest::newRow("5,000 employees") << many;

        Batch huge;
        const QString big_name = megabyte(u'가');
        huge.append(json(frame_of("employees", {{QStringLiteral("employees"),
                                              QJsonArray{employee(QStringLiteral("alice"), big_name, megabyte(u't')),
                                                         employee(megabyte(u'n'), {}, QStringLiteral("web")),
                                                         employee(QStringLiteral("bob"), megabyte(u'x'), QStringLiteral("web"))}},
                                             {QStringLiteral("teams"), QJsonArray{QJsonObject{{QStringLiteral("name"), megabyte(u't')}}}}})));
        huge.append(json(frame_of("state", {{QStringLiteral("name"), QStringLiteral("bob")}, {QStringLiteral("state"), QStringLiteral("offline")},
                                         {QStringLiteral("detail"), megabyte(u'd')}, {QStringLiteral("detailCode"), QStringLiteral("ai_exited")}})));
        huge.append(json(frame_of("state", {{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("state"), QStringLiteral("needs_approval")},
                                         {QStringLiteral("detail"), megabyte(u'a')}})));
        huge.append(json(frame_of("reply", {{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("text"), megabyte(u'r')}})));
        huge.append(json(frame_of("suggestion", {{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("text"), megabyte(u's')}})));
        huge.append(json(frame_of("queue", {{QStringLiteral("items"),
                                          QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")},
                                                                 {QStringLiteral("kind"), QStringLiteral("question")},
                                                                 {QStringLiteral("text"), megabyte(u'q')}}}}})));
        huge.append(json(frame_of("mcp.alert", {{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("displayName"), big_name},
                                             {QStringLiteral("server"), megabyte(u'm')}})));
        huge.append(json(frame_of("update", {{QStringLiteral("state"), QStringLiteral("applying")}, {QStringLiteral("latest"), megabyte(u'v')}})));
        huge.append(json(frame_of("question", {{QStringLiteral("name"), QStringLiteral("alice")},
                                            {QStringLiteral("question"), QJsonObject{{QStringLiteral("text"), megabyte(u'w')}}}})));
        QTest::newRow("megabyte names and texts") << huge;
    }

    // Each batch is followed by a mark; once the shell has taken the mark, it answers pings at once, is
    // still on its first connection, wrote no log line per bad answer, and its folder holds no garbage.
    void batch() {
        QFETCH(Batch, batch);
        const qsizetype lines_before = _log.size();
        QElapsedTimer handled;
        handled.start();
        QVERIFY(_taken_after(batch));
        qInfo("batch of %d frames handled in %lld ms", int(batch.size()), handled.elapsed());
        // A few frames of the office with whatever the batch left on it, Alice's menu over the floor
        // (her name and record in its header) when she is still there.
        _main->_on_employee_clicked(QStringLiteral("alice"));
        for (int i = 0; i < 3; ++i) {
            FrameClock::shared().tick(1.0 / 60);
            _main->repaint();
        }
        QList<qint64> pongs;
        for (int i = 0; i < HostilePeer::PINGS; ++i) {
            const qint64 pong = _peer.ping(HostilePeer::STALL_MS);
            const QString late =
                QStringLiteral("ping %1 not answered within %2 ms").arg(i + 1).arg(HostilePeer::STALL_MS);
            QVERIFY2(pong >= 0, qPrintable(late));
            pongs << pong;
        }
        const qint64 best = *std::min_element(pongs.cbegin(), pongs.cend());
        QString shown;
        for (const qint64 ms : std::as_const(pongs))
            shown += QStringLiteral(" %1").arg(ms);
        qInfo("pings answered in%s ms", qPrintable(shown));
        QVERIFY2(best < HostilePeer::PING_BOUND_MS, qPrintable(shown));
        QVERIFY(_main->bridge->is_open());
        QCOMPARE(_peer.connections, 1);
        QVERIFY(_main->office_shown());
        // No line per bad answer, and no megabyte in any line.
        for (qsizetype i = lines_before; i < _log.size(); ++i) {
            const QString& line = _log.at(i);
            QVERIFY2(!line.contains(QStringLiteral("요청 실패")) && line.size() < 4096, qPrintable(line.left(300)));
        }
        QVERIFY2(_dirty_files().isEmpty(), qPrintable(_dirty_files().join(u' ')));
    }
};

QTEST_MAIN(TestHostilePeer)
#include "tst_hostile_peer.moc"
