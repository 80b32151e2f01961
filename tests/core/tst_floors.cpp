// The account-service client against the stand-in account service on loopback.
#include "account/account_stub.h"
#include "core/app_log.h"
#include "core/clock.h"
#include "core/failure.h"
#include "core/floors.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;
const QString TOKEN = u"floors-test-token"_s;

// One completion of call_api.
struct ApiResult {
    int calls = 0;
    bool ok = false;
    QJsonObject data;
    QString err;
    int code = -1;
};

// The nodes of a floor list, in order.
QStringList nodes_of(const QJsonArray& floors)
{
    QStringList out;
    for (const QJsonValue& f : floors)
        out.append(f.toObject().value(u"node"_s).toString());
    return out;
}

} // namespace

class TestFloors : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AccountStub> _stub;
    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<Floors> _floors;
    QString _token;

    void start_stub(const QString& fixtures_dir = QString())
    {
        _floors.reset();
        AccountStub::Options options;
        options.token = TOKEN;
        options.fixtures_dir = fixtures_dir;
        _stub = std::make_unique<AccountStub>(options);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
        qputenv("OFFICE_ACCOUNT_URL", _stub->url().toUtf8());
        // A clock that stands still: the client's own 1 s timer never finds a refresh due by itself.
        _clock = std::make_unique<FakeClock>(1);
        _floors = std::make_unique<Floors>();
        _floors->set_clock(_clock.get());
        _floors->token_fn = [this] { return _token; };
    }

    [[nodiscard]] int count(const QString& call) const { return int(_stub->received_calls().count(call)); }

    // Calls of the floor list and its changes only (memberships ride along with every refresh).
    [[nodiscard]] QStringList floor_calls() const
    {
        QStringList out;
        for (const QString& c : _stub->received_calls()) {
            if (c.contains(u" /floors"_s))
                out.append(c);
        }
        return out;
    }

    ApiResult call(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body = {})
    {
        auto r = std::make_shared<ApiResult>();
        _floors->call_api(method, path, body, [r](bool ok, const QJsonObject& data, const QString& err, int code) {
            ++r->calls;
            r->ok = ok;
            r->data = data;
            r->err = err;
            r->code = code;
        });
        (void)QTest::qWaitFor([&] { return r->calls > 0; }, WAIT_MS);
        return *r;
    }

    // Loads the floors document and the memberships once, the normal way, and waits for both answers.
    void load()
    {
        QSignalSpy changed(_floors.get(), &Floors::changed);
        _floors->refresh();
        QVERIFY(QTest::qWaitFor([&] { return _floors->is_loaded() && changed.count() >= 2; }, WAIT_MS));
    }

private slots:
    void init()
    {
        _token = TOKEN;
        start_stub();
    }

    void cleanup()
    {
        _floors.reset();
        _stub.reset();
        AppLog::set_sink({});
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    // --- the transport ------------------------------------------------------------------------------

    void call_api_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("script"); // "", "failure", "raw", "drop", "down"
        QTest::addColumn<int>("script_status");
        QTest::addColumn<QByteArray>("script_body");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("code");
        QTest::addColumn<QJsonObject>("data");

        const QJsonObject none;
        QTest::newRow("no token") << QString() << QString() << 0 << QByteArray() << QByteArray("GET")
                                  << u"/floors"_s << QByteArray() << false << u"not_logged_in"_s << 0 << none;
        QTest::newRow("200") << TOKEN << QString() << 0 << QByteArray() << QByteArray("PATCH") << u"/me"_s
                             << QByteArray(R"({"boss_name":"최고사장"})") << true << QString() << 200
                             << QJsonObject{{u"boss_name"_s, u"최고사장"_s}};
        QTest::newRow("400 with an error code")
            << TOKEN << QString() << 0 << QByteArray() << QByteArray("PATCH") << u"/company"_s
            << QByteArray(R"({"name":"x"})") << false << u"bad_name"_s << 400
            << QJsonObject{{u"error"_s, u"bad_name"_s}};
        QTest::newRow("409 scripted code") << TOKEN << u"failure"_s << 409 << QByteArray("host_busy")
                                           << QByteArray("POST") << u"/visits"_s
                                           << QByteArray(R"({"address":"river-stone-maple"})") << false
                                           << u"host_busy"_s << 409 << QJsonObject{{u"error"_s, u"host_busy"_s}};
        QTest::newRow("500 with an empty body") << TOKEN << u"raw"_s << 500 << QByteArray() << QByteArray("GET")
                                                << u"/floors"_s << QByteArray() << false << u"500"_s << 500 << none;
        QTest::newRow("403 whose error is no text")
            << TOKEN << u"raw"_s << 403 << QByteArray(R"({"error":7})") << QByteArray("GET") << u"/floors"_s
            << QByteArray() << false << u"403"_s << 403 << QJsonObject{{u"error"_s, 7}};
        QTest::newRow("200 whose body is no object") << TOKEN << u"raw"_s << 200 << QByteArray("[1,2]")
                                                     << QByteArray("GET") << u"/floors"_s << QByteArray() << true
                                                     << QString() << 200 << none;
        QTest::newRow("token refused") << u"someone-else"_s << QString() << 0 << QByteArray() << QByteArray("GET")
                                       << u"/floors"_s << QByteArray() << false << u"not_logged_in"_s << 401
                                       << QJsonObject{{u"error"_s, u"not_logged_in"_s}};
        QTest::newRow("no answer in time") << TOKEN << u"drop"_s << 0 << QByteArray() << QByteArray("GET")
                                           << u"/floors"_s << QByteArray() << false << u"network"_s << 0 << none;
        QTest::newRow("service down") << TOKEN << u"down"_s << 0 << QByteArray() << QByteArray("GET")
                                      << u"/floors"_s << QByteArray() << false << u"network"_s << 0 << none;
    }

    void call_api()
    {
        QFETCH(QString, token);
        QFETCH(QString, script);
        QFETCH(int, script_status);
        QFETCH(QByteArray, script_body);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, err);
        QFETCH(int, code);
        QFETCH(QJsonObject, data);

        _token = token;
        // Short only where the time-out is what is tested: a busy machine may take longer to answer.
        const int limit_ms = script == u"drop"_s ? 300 : 5000;
        _floors->set_timeouts_ms(limit_ms, limit_ms);
        if (script == u"failure"_s)
            _stub->set_failure(method, path, QString::fromUtf8(script_body), script_status);
        else if (script == u"raw"_s)
            _stub->set_raw(method, path, script_status, script_body);
        else if (script == u"drop"_s)
            _stub->set_drop(method, path);
        else if (script == u"down"_s)
            _stub.reset(); // nobody listens on that port any more

        std::optional<QJsonObject> record;
        if (!body.isEmpty())
            record = QJsonDocument::fromJson(body).object();
        const ApiResult r = call(method, path, record);
        QCOMPARE(r.calls, 1);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.err, err);
        QCOMPARE(r.code, code);
        QCOMPARE(r.data, data);
        // Exactly once, also after a time-out.
        QTest::qWait(50);
        QCOMPARE(r.calls, 1);
        if (_stub && token.isEmpty())
            QVERIFY(_stub->received().isEmpty()); // nothing goes out without a token
    }

    void call_api_without_token_answers_at_once()
    {
        _token.clear();
        int calls = 0;
        _floors->call_api("GET", u"/floors"_s, std::nullopt, [&](bool, const QJsonObject&, const QString& err, int) {
            ++calls;
            QCOMPARE(err, u"not_logged_in"_s);
        });
        QCOMPARE(calls, 1);
    }

    void headers_and_body()
    {
        qputenv("OFFICE_ACCOUNT_URL", (_stub->url() + u"/"_s).toUtf8()); // one trailing slash is dropped
        QCOMPARE(call("DELETE", u"/me"_s, QJsonObject{{u"confirm"_s, true}}).ok, true);
        _token = u"next-token"_s; // a token refused now, yet sent as given
        (void)call("GET", u"/floors"_s);

        const QList<AccountStub::Request> got = _stub->received();
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(0).path, u"/me"_s);
        QCOMPARE(got.at(0).header("Authorization"), "Bearer " + TOKEN.toUtf8());
        QCOMPARE(got.at(0).header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(got.at(0).json(), (QJsonObject{{u"confirm"_s, true}}));
        QCOMPARE(got.at(1).path, u"/floors"_s);
        QCOMPARE(got.at(1).header("Authorization"), QByteArray("Bearer next-token"));
        QVERIFY(got.at(1).body.isEmpty());
    }

    void ids_are_encoded()
    {
        QSignalSpy failed(_floors.get(), &Floors::failed);
        _floors->rename_floor(u"fl lab/1?x"_s, u"실험실"_s);
        QVERIFY(failed.wait(WAIT_MS));
        QCOMPARE(_stub->received_calls(), QStringList{u"PATCH /floors/fl%20lab%2F1%3Fx"_s});
        QCOMPARE(_stub->received().first().query, QString());
        QCOMPARE(failed.first().first().toString(),
                 u"없는 층이 들어 있습니다. 엘리베이터에서 층 목록을 새로 고쳐 주세요."_s);
    }

    void account_url_data()
    {
        QTest::addColumn<QByteArray>("value"); // null: unset
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warns");
        const QString builtin = QString::fromLatin1(Floors::DEFAULT_ACCOUNT_URL);
        QTest::newRow("unset") << QByteArray() << builtin << false;
        QTest::newRow("empty") << QByteArray("") << builtin << false;
        QTest::newRow("https") << QByteArray("https://acct.example.com/account") << u"https://acct.example.com/account"_s
                               << false;
        QTest::newRow("https, trailing slash") << QByteArray("https://acct.example.com/account/")
                                               << u"https://acct.example.com/account"_s << false;
        QTest::newRow("http on 127.0.0.1") << QByteArray("http://127.0.0.1:8123/") << u"http://127.0.0.1:8123"_s
                                           << false;
        QTest::newRow("http on 127.1.2.3") << QByteArray("http://127.1.2.3:8123") << u"http://127.1.2.3:8123"_s
                                           << false;
        QTest::newRow("http on localhost") << QByteArray("http://localhost:8123") << u"http://localhost:8123"_s
                                           << false;
        QTest::newRow("http on ::1") << QByteArray("http://[::1]:8123") << u"http://[::1]:8123"_s << false;
        QTest::newRow("http remote") << QByteArray("http://acct.example.com/account") << builtin << true;
        QTest::newRow("http on the LAN") << QByteArray("http://192.168.1.20:8123") << builtin << true;
        QTest::newRow("http, loopback-looking name") << QByteArray("http://127.0.0.1.example.com") << builtin << true;
        QTest::newRow("http, localhost-looking name") << QByteArray("http://localhost.example.com") << builtin << true;
        QTest::newRow("http with a password") << QByteArray("http://boss:secret@acct.example.com") << builtin << true;
        QTest::newRow("other scheme") << QByteArray("ftp://127.0.0.1/") << builtin << true;
        QTest::newRow("no host") << QByteArray("https://") << builtin << true;
        QTest::newRow("garbage") << QByteArray("not an address") << builtin << true;
        QTest::newRow("broken") << QByteArray("https://exa mple.com:99999") << builtin << true;
    }

    void account_url()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        QFETCH(bool, warns);
        QStringList lines;
        AppLog::set_sink([&lines](const QString& line) { lines.append(line); });
        if (value.isNull())
            qunsetenv("OFFICE_ACCOUNT_URL");
        else
            qputenv("OFFICE_ACCOUNT_URL", value);
        QCOMPARE(Floors::account_url(), expected);
        QCOMPARE(Floors::account_url(), expected);
        QCOMPARE(lines.size(), warns ? 1 : 0); // one line per refused value, not per call
        for (const QString& line : std::as_const(lines))
            QVERIFY2(!line.contains(u"secret"_s), qPrintable(line));
    }

    // --- memberships --------------------------------------------------------------------------------

    void memberships_data()
    {
        QTest::addColumn<int>("status");   // 0: the stand-in's own answer
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids"); // the memberships afterwards
        QTest::addColumn<bool>("changed");
        QTest::newRow("200") << 0 << QByteArray() << QStringList{u"m-co-river"_s} << true;
        QTest::newRow("200 without a list") << 200 << QByteArray(R"({"memberships":{"id":"x"}})") << QStringList()
                                            << true;
        QTest::newRow("404: no memberships here") << 404 << QByteArray() << QStringList() << true;
        QTest::newRow("405: no memberships here") << 405 << QByteArray(R"({"error":"method_not_allowed"})")
                                                  << QStringList() << true;
        QTest::newRow("500 keeps the old list") << 500 << QByteArray() << QStringList{u"old"_s} << false;
        QTest::newRow("403 keeps the old list") << 403 << QByteArray(R"({"error":"forbidden"})")
                                                << QStringList{u"old"_s} << false;
    }

    void memberships()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(bool, changed);
        if (status)
            _stub->set_raw("GET", u"/memberships"_s, status, body);
        _floors->memberships = QJsonArray{QJsonObject{{u"id"_s, u"old"_s}}};
        QSignalSpy spy(_floors.get(), &Floors::changed);

        _floors->refresh_memberships();
        _floors->refresh_memberships(); // one at a time: this one sends nothing
        // Once the first has been answered a new one goes out: then the answer has been dealt with.
        QVERIFY(QTest::qWaitFor(
            [&] {
                _floors->refresh_memberships();
                return count(u"GET /memberships"_s) == 2;
            },
            WAIT_MS));
        QCOMPARE(spy.count(), changed ? 1 : 0);
        QStringList now;
        for (const QJsonValue& m : std::as_const(_floors->memberships))
            now.append(m.toObject().value(u"id"_s).toString());
        QCOMPARE(now, ids);
    }

    // --- the floors document and the single-flight channel ------------------------------------------

    void document_fields_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<bool>("names_supported");
        QTest::addColumn<QString>("boss_name");
        QTest::addColumn<int>("max_floors");
        QTest::addColumn<bool>("named");
        QTest::newRow("bare") << QByteArray(R"({"company":{"name":"A"},"floors":[]})") << false << QString() << 10
                              << true;
        QTest::newRow("empty boss name") << QByteArray(R"({"company":{"named":false},"boss_name":"","max_floors":3})")
                                         << true << QString() << 3 << false;
        QTest::newRow("wrong types") << QByteArray(R"({"company":"x","boss_name":5,"max_floors":"7","floors":{}})")
                                     << true << QString() << 10 << true;
    }

    void document_fields()
    {
        QFETCH(QByteArray, doc);
        QFETCH(bool, names_supported);
        QFETCH(QString, boss_name);
        QFETCH(int, max_floors);
        QFETCH(bool, named);
        _stub->set_raw("GET", u"/floors"_s, 200, doc);
        load();
        QCOMPARE(_floors->names_supported, names_supported);
        QCOMPARE(_floors->boss_name, boss_name);
        QCOMPARE(_floors->max_floors, max_floors);
        QCOMPARE(_floors->company_named, named);
        QVERIFY(_floors->list.isEmpty());

        // The stand-in's own document fills everything in.
        _stub->clear_script();
        load();
        QCOMPARE(_floors->company, u"데모 상사"_s);
        QCOMPARE(_floors->company_id, u"co-demo"_s);
        QCOMPARE(_floors->company_address, u"apple-banana-orange"_s);
        QCOMPARE(_floors->boss_name, u"김사장"_s);
        QVERIFY(_floors->names_supported);
        QCOMPARE(nodes_of(_floors->list), (QStringList{u"quorvel-home-homepc"_s, u"quorvel-home-labpc"_s}));
        QCOMPARE(_floors->number_of(u"QUORVEL-HOME-LABPC"_s), 2);
        QCOMPARE(_floors->name_of(u"quorvel-home-homepc"_s), u"본사"_s);
    }

    void refresh_failures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500 empty") << u"raw"_s << 500 << QByteArray() << u"층 목록을 받지 못했습니다 (500)"_s;
        QTest::newRow("error code") << u"raw"_s << 429 << QByteArray(R"({"error":"too_many_requests"})")
                                    << u"층 목록을 받지 못했습니다 (too_many_requests)"_s;
        QTest::newRow("200 but no object") << u"raw"_s << 200 << QByteArray("null")
                                           << u"층 목록을 받지 못했습니다 (200)"_s;
        QTest::newRow("no answer") << u"drop"_s << 0 << QByteArray() << u"층 목록을 받지 못했습니다 (0)"_s;
    }

    void refresh_failures()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // The memberships are dropped in every row and end in this time-out; the floors' raw answer has
        // to come before it, also on a busy machine.
        _floors->set_timeouts_ms(1000, 1000);
        if (script == u"raw"_s)
            _stub->set_raw("GET", u"/floors"_s, status, body);
        else
            _stub->set_drop("GET", u"/floors"_s);
        _stub->set_drop("GET", u"/memberships"_s);
        QSignalSpy failed(_floors.get(), &Floors::failed);
        QSignalSpy changed(_floors.get(), &Floors::changed);
        _floors->refresh();
        QVERIFY(failed.wait(WAIT_MS));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), text);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!_floors->is_loaded());
    }

    void refresh_while_busy_is_dropped()
    {
        _stub->set_delay("GET", u"/floors"_s, 200);
        QSignalSpy changed(_floors.get(), &Floors::changed);
        _floors->refresh();
        _floors->refresh();
        QVERIFY(QTest::qWaitFor([&] { return _floors->is_loaded(); }, WAIT_MS));
        QTest::qWait(100);
        QCOMPARE(count(u"GET /floors"_s), 1);
        QCOMPARE(count(u"GET /memberships"_s), 1);
    }

    void queued_floor_swap()
    {
        // Three floors: swapping the first and the last takes two moves.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile in(QStringLiteral(QUORVEL_FIXTURES_DIR "/account/demo.json"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QJsonObject fixture = QJsonDocument::fromJson(in.readAll()).object();
        QJsonArray floors = fixture.value(u"floors"_s).toArray();
        floors.append(QJsonObject{{u"id"_s, u"fl-far"_s}, {u"node"_s, u"quorvel-home-farpc"_s}, {u"port"_s, 7780},
                                  {u"online"_s, true}, {u"name"_s, u"지점"_s}});
        fixture.insert(u"floors"_s, floors);
        QFile out(dir.filePath(u"demo.json"_s));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(fixture).toJson());
        out.close();
        start_stub(dir.path());

        const QStringList after_first{u"quorvel-home-labpc"_s, u"quorvel-home-farpc"_s, u"quorvel-home-homepc"_s};
        const QStringList after_both{u"quorvel-home-farpc"_s, u"quorvel-home-labpc"_s, u"quorvel-home-homepc"_s};
        // The second move goes out only after the first was answered and applied.
        QStringList seen_at_second;
        connect(_stub.get(), &AccountStub::request_received, this, [&](const QByteArray& method, const QString& path) {
            if (method == "PATCH" && path == u"/floors/fl-far"_s)
                seen_at_second = nodes_of(_floors->list);
        });

        _stub->set_delay("GET", u"/floors"_s, 150);
        _stub->set_delay("PATCH", u"/floors/fl-home"_s, 150);
        QSignalSpy failed(_floors.get(), &Floors::failed);
        _floors->refresh();
        _floors->move_floor(u"fl-home"_s, 3); // waits for the refresh
        _floors->move_floor(u"fl-far"_s, 1);  // waits for the first move
        _floors->refresh();                   // dropped: the channel is busy
        QVERIFY(QTest::qWaitFor([&] { return nodes_of(_floors->list) == after_both; }, WAIT_MS));
        QTest::qWait(100);

        QCOMPARE(floor_calls(), (QStringList{u"GET /floors"_s, u"PATCH /floors/fl-home"_s, u"PATCH /floors/fl-far"_s}));
        const QList<AccountStub::Request> got = _stub->received();
        QJsonArray bodies;
        for (const AccountStub::Request& r : got) {
            if (r.method == "PATCH")
                bodies.append(r.json());
        }
        QCOMPARE(bodies, (QJsonArray{QJsonObject{{u"order"_s, 3}}, QJsonObject{{u"order"_s, 1}}}));
        QCOMPARE(seen_at_second, after_first);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(nodes_of(_stub->floors_document().value(u"floors"_s).toArray()), after_both);
    }

    void change_asked_while_handing_over_keeps_its_place()
    {
        load();
        _stub->set_delay("PATCH", u"/floors/fl-home"_s, 150);
        bool asked = false;
        connect(_floors.get(), &Floors::changed, this, [&] {
            // The answer of the first move is applied while the second still waits: ask a third change now.
            if (!asked && count(u"PATCH /floors/fl-home"_s) == 1) {
                asked = true;
                _floors->rename_floor(u"fl-lab"_s, u"실험실"_s);
            }
        });
        _floors->move_floor(u"fl-home"_s, 2);
        QVERIFY(QTest::qWaitFor([&] { return count(u"PATCH /floors/fl-home"_s) == 1; }, WAIT_MS));
        _floors->move_floor(u"fl-lab"_s, 2); // queued behind the first move
        QVERIFY(QTest::qWaitFor([&] { return count(u"PATCH /floors/fl-lab"_s) == 2; }, WAIT_MS));
        QVERIFY(asked);
        QCOMPARE(floor_calls(), (QStringList{u"GET /floors"_s, u"PATCH /floors/fl-home"_s, u"PATCH /floors/fl-lab"_s,
                                             u"PATCH /floors/fl-lab"_s}));
        QCOMPARE(_stub->received().last().json(), (QJsonObject{{u"name"_s, u"실험실"_s}}));
    }

    // --- failure texts ------------------------------------------------------------------------------

    void failure_texts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("with_done");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("script"); // "", "failure", "raw", "drop", "logout"
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");

        QTest::newRow("rename floor: bad name")
            << u"rename_floor"_s << false << u"x"_s << QString() << QByteArray() << QString() << QString() << 0
            << u"이름은 2~20자(회사는 30자)로, 기호 < > @ [ ] 없이 적어 주세요."_s;
        QTest::newRow("remove floor: no such floor")
            << u"remove_floor"_s << false << u"fl-none"_s << QString() << QByteArray() << QString() << QString() << 0
            << u"없는 층이 들어 있습니다. 엘리베이터에서 층 목록을 새로 고쳐 주세요."_s;
        QTest::newRow("move floor: 500 empty") << u"move_floor"_s << false << u"fl-lab"_s << u"raw"_s
                                               << QByteArray("PATCH") << u"/floors/fl-lab"_s << QString() << 500
                                               << u"바꾸지 못했어요 (500)"_s;
        QTest::newRow("move floor: no answer")
            << u"move_floor"_s << false << u"fl-lab"_s << u"drop"_s << QByteArray("PATCH") << u"/floors/fl-lab"_s
            << QString() << 0 << u"계정 서비스에 연결하지 못했습니다. 잠시 뒤 다시 해 주세요."_s;
        QTest::newRow("rename floor: logged out")
            << u"rename_floor"_s << false << u"실험실"_s << u"logout"_s << QByteArray() << QString() << QString() << 0
            << u"quorvel 계정(구글·애플)으로 로그인해야 쓸 수 있습니다."_s;
        QTest::newRow("company name taken, done")
            << u"rename_company"_s << true << u"강변 상회"_s << QString() << QByteArray() << QString() << QString() << 0
            << u"이미 다른 사장님이 쓰고 있는 이름이에요. 다른 이름을 골라 주세요."_s;
        QTest::newRow("company too often, no done")
            << u"rename_company"_s << false << u"새 회사"_s << u"failure"_s << QByteArray("PATCH") << u"/company"_s
            << u"too_many_requests"_s << 429 << u"너무 자주 요청했어요. 잠시 뒤 다시 해 주세요."_s;
        QTest::newRow("boss name reserved, done")
            << u"set_boss_name"_s << true << u"admin"_s << QString() << QByteArray() << QString() << QString() << 0
            << u"쓸 수 없는 이름이에요. 다른 이름을 골라 주세요."_s;
        QTest::newRow("boss name, unknown code") << u"set_boss_name"_s << false << u"새사장"_s << u"failure"_s
                                                 << QByteArray("PATCH") << u"/me"_s << u"weird_code"_s << 418
                                                 << u"바꾸지 못했어요 (weird_code)"_s;
        QTest::newRow("boss name, logged out, done")
            << u"set_boss_name"_s << true << u"새사장"_s << u"logout"_s << QByteArray() << QString() << QString() << 0
            << u"quorvel 계정(구글·애플)으로 로그인해야 쓸 수 있습니다."_s;
    }

    void failure_texts()
    {
        QFETCH(QString, action);
        QFETCH(bool, with_done);
        QFETCH(QString, arg);
        QFETCH(QString, script);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QString, text);

        const int limit_ms = script == u"drop"_s ? 300 : 5000;
        _floors->set_timeouts_ms(limit_ms, limit_ms);
        if (script == u"failure"_s)
            _stub->set_failure(method, path, code, status);
        else if (script == u"raw"_s)
            _stub->set_raw(method, path, status, QByteArray());
        else if (script == u"drop"_s)
            _stub->set_drop(method, path);
        else if (script == u"logout"_s)
            _token.clear();

        QSignalSpy failed(_floors.get(), &Floors::failed);
        QSignalSpy changed(_floors.get(), &Floors::changed);
        int done_calls = 0;
        QString done_text;
        Floors::DoneCallback done;
        if (with_done) {
            done = [&](bool ok, const QString& message) {
                ++done_calls;
                QVERIFY(!ok);
                done_text = message;
            };
        }
        if (action == u"rename_floor"_s)
            _floors->rename_floor(u"fl-lab"_s, arg);
        else if (action == u"move_floor"_s)
            _floors->move_floor(arg, 1);
        else if (action == u"remove_floor"_s)
            _floors->remove_floor(arg);
        else if (action == u"rename_company"_s)
            _floors->rename_company(arg, done);
        else
            _floors->set_boss_name(arg, done);

        if (with_done) {
            QVERIFY(QTest::qWaitFor([&] { return done_calls > 0; }, WAIT_MS));
            QCOMPARE(done_text, text);
            QTest::qWait(50);
            QCOMPARE(done_calls, 1);
            QCOMPARE(failed.count(), 0);
        } else {
            QVERIFY(failed.count() > 0 || failed.wait(WAIT_MS));
            QCOMPARE(failed.count(), 1);
            QCOMPARE(failed.first().first().toString(), text);
        }
        QCOMPARE(changed.count(), 0);
        // The texts are the account table's, through Failure.
        if (!code.isEmpty())
            QCOMPARE(text, Failure::account(code, u"바꾸지 못했어요"_s));
    }

    void renames_apply_answers()
    {
        QStringList order;
        connect(_floors.get(), &Floors::changed, this, [&] { order.append(u"changed"_s); });
        bool done_ok = false;
        _floors->company_named = false;
        _floors->rename_company(u"  새 이름 상사 "_s, [&](bool ok, const QString& message) {
            order.append(u"done"_s);
            done_ok = ok && message.isEmpty();
        });
        QVERIFY(QTest::qWaitFor([&] { return order.size() == 2; }, WAIT_MS));
        QCOMPARE(order, (QStringList{u"changed"_s, u"done"_s}));
        QVERIFY(done_ok);
        QCOMPARE(_floors->company, u"새 이름 상사"_s); // the service's answer, trimmed there
        QVERIFY(_floors->company_named);
        QCOMPARE(_floors->company_address, u"apple-banana-orange"_s);

        // An answer without the name keeps the asked one; without done, success is silent but for changed.
        _stub->set_raw("PATCH", u"/me"_s, 200, "{}");
        QSignalSpy changed(_floors.get(), &Floors::changed);
        QSignalSpy failed(_floors.get(), &Floors::failed);
        _floors->set_boss_name(u"최사장"_s);
        QVERIFY(changed.wait(WAIT_MS));
        QCOMPARE(_floors->boss_name, u"최사장"_s);
        QCOMPARE(failed.count(), 0);
    }

    // --- the 30 s refresh ---------------------------------------------------------------------------

    void tick_refreshes_every_30_s()
    {
        // Every refresh brings two answers (the document and the memberships), each with `changed`.
        QSignalSpy changed(_floors.get(), &Floors::changed);
        const auto wait_gets = [&](int n) {
            return QTest::qWaitFor(
                [&] { return count(u"GET /floors"_s) == n && changed.count() == 2 * n && _floors->is_loaded(); },
                WAIT_MS);
        };
        _floors->tick();
        QTest::qWait(50);
        QCOMPARE(count(u"GET /floors"_s), 0); // 1 ms after the start is not 30 s

        _clock->advance(30000);
        _floors->tick();
        QVERIFY(wait_gets(1));
        QCOMPARE(count(u"GET /memberships"_s), 1);
        QCOMPARE(_clock->mono_ms(), 30001);
        _floors->tick();

        _clock->advance(30000); // exactly 30 s: not more
        _floors->tick();
        QTest::qWait(50);
        QCOMPARE(count(u"GET /floors"_s), 1);

        _clock->advance(1);
        _floors->tick();
        QVERIFY(wait_gets(2));

        _floors->paused = true;
        _clock->advance(60000);
        _floors->tick();
        QTest::qWait(50);
        QCOMPARE(count(u"GET /floors"_s), 2);
        _floors->refresh(); // an explicit refresh still runs while paused
        QVERIFY(wait_gets(3));

        _floors->paused = false;
        _clock->advance(60000);
        _token.clear();
        _floors->tick();
        QTest::qWait(50);
        QCOMPARE(count(u"GET /floors"_s), 3);
        QVERIFY(_floors->is_loaded()); // the timer forgets nothing; only refresh does

        _token = TOKEN;
        _floors->tick();
        QVERIFY(wait_gets(4));
    }

    void refresh_without_token_forgets()
    {
        load();
        QVERIFY(QTest::qWaitFor([&] { return !_floors->memberships.isEmpty(); }, WAIT_MS));
        const int sent = int(_stub->received().size());
        _token.clear();
        QSignalSpy changed(_floors.get(), &Floors::changed);
        _floors->refresh();
        _floors->refresh();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!_floors->is_loaded());
        QVERIFY(_floors->list.isEmpty());
        QVERIFY(_floors->memberships.isEmpty());
        QVERIFY(!_floors->enabled());
        QTest::qWait(50);
        QCOMPARE(int(_stub->received().size()), sent);
    }
};

QTEST_GUILESS_MAIN(TestFloors)
#include "tst_floors.moc"
