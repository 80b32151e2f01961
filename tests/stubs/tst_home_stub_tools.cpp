// The stand-in home server's `employee.tools` and `employee.mcp.list`: the tools installed on the home PC
// as each employee has them switched on, and the employee's MCP servers; and what these requests and
// `history` refuse.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The tests start a HomeStub with its own fixture, connect a Peer to it, send requests and compare
// the answers with the fixture's employees or with what the stub's accessors return. Both keys are
// registered as roles before the stub listens, so a refusal row can connect as an executive of one
// team or as a guest, while an empty key connects without one. The last pair of tests works the
// other way round: it hands a stub damaged tools data and expects an error that names the file.
const QString EXEC_KEY = u"exec-key"_s;
const QString GUEST_KEY = u"guest-key"_s;

// Returns the first record whose `key` field is the text `value`; `key` may be another field than
// an id, as with the server names below. No match gives an empty object, whose fields read as
// undefined, so comparing one with `false` or with a text fails instead of passing by chance.
QJsonObject by_id(const QJsonArray& records, const QString& key, const QString& value)
{
    for (const QJsonValue& v : records) {
        // toString() gives an empty string for a field that is absent or not a text, so a wrongly
        // typed id is not found.
        if (v.toObject().value(key).toString() == value)
            return v.toObject();
    }
    return {};
}

} // namespace

// QtTest finds the private slots through the meta-object and runs init() and cleanup() around each
// data row, so every row has a new stub and no row sees what another did.
class TestHomeStubTools : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;

private slots:
    // When a check fails in here, QtTest does not run the test function, so the tests use `_stub`
    // without testing the pointer.
    void init()
    {
        HomeStub::Options o;
        o.work_ms = 0;
        // This executive leads team `data` only and holds two permissions. The rows of
        // refuses_data() show that neither the team nor the permissions open an employee's tools
        // or MCP servers.
        o.roles.insert(EXEC_KEY, QJsonObject{{u"role"_s, u"exec"_s},
                                             {u"teams"_s, QJsonArray{u"data"_s}},
                                             {u"perms"_s, QJsonArray{u"hire"_s, u"terminal"_s}}});
        // The guest has a role and nothing else: no teams and no permissions.
        o.roles.insert(GUEST_KEY, QJsonObject{{u"role"_s, u"guest"_s}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
    }
    // Each test's Peer is a local variable, so it is gone before the stub is destroyed here.
    void cleanup() { _stub.reset(); }

    // A claude employee lists every installed tool, each as a whole tool record, switched on as the
    // fixture says; the work window's chips take the factory tools that are on.
    void lists_the_installed_tools_per_employee()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const QJsonObject alice = peer.result(u"employee.tools"_s, {{u"name"_s, u"alice"_s}});
        // Compared as a QJsonValue, so a missing field or the text "true" fails too.
        QCOMPARE(alice.value(u"supported"_s), QJsonValue(true));
        const QJsonArray tools = alice.value(u"tools"_s).toArray();
        // Three ids are looked up further down: notion, frontend-design and xlsx.
        QVERIFY(tools.size() >= 3);
        QStringList on_factory;
        for (const QJsonValue& v : tools) {
            const QJsonObject t = v.toObject();
            // QJsonObject::keys() comes sorted, so the expected names stand in alphabetical order.
            // A field added to the tool record fails here just as a missing one does.
            QCOMPARE(QStringList(t.keys()),
                     (QStringList{u"enabled"_s, u"hasHint"_s, u"hint"_s, u"id"_s, u"kind"_s, u"name"_s}));
            QVERIFY(!t.value(u"id"_s).toString().isEmpty() && !t.value(u"name"_s).toString().isEmpty());
            QVERIFY(t.value(u"kind"_s) == u"factory"_s || t.value(u"kind"_s) == u"market"_s);
            // The types are checked first because toBool() would quietly read a text or a number
            // as false.
            QVERIFY(t.value(u"enabled"_s).isBool() && t.value(u"hasHint"_s).isBool() && t.value(u"hint"_s).isBool());
            if (t.value(u"kind"_s) == u"factory"_s && t.value(u"enabled"_s).toBool())
                on_factory.append(t.value(u"name"_s).toString());
        }
        // The whole list is compared: a second factory tool switched on for alice in the fixture
        // would fail this line.
        QCOMPARE(on_factory, QStringList{u"Frontend Design"_s});
        QCOMPARE(by_id(tools, u"id"_s, u"notion"_s).value(u"hint"_s), QJsonValue(false));
        QCOMPARE(by_id(tools, u"id"_s, u"frontend-design"_s).value(u"hint"_s), QJsonValue(true));
        // Installed but not switched on for her.
        QCOMPARE(by_id(tools, u"id"_s, u"xlsx"_s).value(u"enabled"_s), QJsonValue(false));

        // The same tools for another employee, switched on as his.
        const QJsonArray dave = peer.result(u"employee.tools"_s, {{u"name"_s, u"dave"_s}}).value(u"tools"_s).toArray();
        // Only the switches differ between employees, not the number of tools listed.
        QCOMPARE(dave.size(), tools.size());
        QCOMPARE(by_id(dave, u"id"_s, u"xlsx"_s).value(u"enabled"_s), QJsonValue(true));
        QCOMPARE(by_id(dave, u"id"_s, u"xlsx"_s).value(u"hint"_s), QJsonValue(true)); // none given: told first
        QCOMPARE(by_id(dave, u"id"_s, u"frontend-design"_s).value(u"enabled"_s), QJsonValue(false));
        // The answer must match the stub's own list record for record, order included.
        QCOMPARE(dave, _stub->tools(u"dave"_s));
    }

    // Agents of other engines use no tools and have no MCP servers.
    void other_engines_have_neither_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("codex") << u"bob"_s;
        QTest::newRow("agy") << u"carol"_s;
        QTest::newRow("codex offline") << u"frank"_s;
    }
    // Each row asks both requests about one employee. The answer is a success with an empty list,
    // so a caller need not treat these engines as an error.
    void other_engines_have_neither()
    {
        QFETCH(QString, name);
        // Guards the fixture: if this employee were moved to claude, the comparisons below would
        // fail for a misleading reason.
        QVERIFY(_stub->employee(name).value(u"engine"_s) != u"claude"_s);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        // The whole result is compared, so `tools` must be present and empty, not left out.
        QCOMPARE(peer.result(u"employee.tools"_s, {{u"name"_s, name}}),
                 (QJsonObject{{u"supported"_s, false}, {u"tools"_s, QJsonArray()}}));
        QCOMPARE(peer.result(u"employee.mcp.list"_s, {{u"name"_s, name}}), (QJsonObject{{u"servers"_s, QJsonArray()}}));
    }

    // Compares alice's servers with the stub's own list, then checks the shape of each record, and
    // last the states that the fixture must offer.
    void lists_the_mcp_servers()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const QJsonArray alice = peer.result(u"employee.mcp.list"_s, {{u"name"_s, u"alice"_s}}).value(u"servers"_s).toArray();
        QCOMPARE(alice, _stub->mcp_servers(u"alice"_s));
        QStringList statuses;
        for (const QJsonValue& v : alice) {
            const QJsonObject s = v.toObject();
            // Sorted keys again: exactly these three fields, so anything else the fixture held
            // about a server would show up here.
            QCOMPARE(QStringList(s.keys()), (QStringList{u"name"_s, u"status"_s, u"type"_s}));
            statuses.append(s.value(u"status"_s).toString());
        }
        // One waits for a login the app can start (reached over http), the others are up.
        QVERIFY(statuses.contains(u"needs_auth"_s) && statuses.contains(u"connected"_s));
        QCOMPARE(by_id(alice, u"name"_s, u"notion"_s).value(u"type"_s).toString(), u"http"_s);
        const QJsonArray dave = peer.result(u"employee.mcp.list"_s, {{u"name"_s, u"dave"_s}}).value(u"servers"_s).toArray();
        // A server that failed is reported as a status inside a successful answer.
        QCOMPARE(by_id(dave, u"name"_s, u"google-sheets"_s).value(u"status"_s).toString(), u"failed"_s);
        // A claude employee without servers has an empty list, not a failure.
        QCOMPARE(peer.ask(u"employee.mcp.list"_s, {{u"name"_s, u"erin"_s}}).value(u"ok"_s), QJsonValue(true));
    }

    // Tool names of the fixture read in the connection's language; ids and server names never change.
    void speaks_the_connection_language()
    {
        Peer korean;
        Peer english;
        // The language is set before the connection opens, and the requests below carry none
        // themselves. Both peers stay connected to one stub, which proves that the language
        // belongs to the connection and not to the whole server.
        english.lang = u"en"_s;
        QVERIFY(korean.open_and_wait(*_stub));
        QVERIFY(english.open_and_wait(*_stub));
        const QJsonArray ko = korean.result(u"employee.tools"_s, {{u"name"_s, u"dave"_s}}).value(u"tools"_s).toArray();
        const QJsonArray en = english.result(u"employee.tools"_s, {{u"name"_s, u"dave"_s}}).value(u"tools"_s).toArray();
        QCOMPARE(by_id(ko, u"id"_s, u"pdf"_s).value(u"name"_s).toString(), u"PDF 읽기·쓰기"_s);
        QCOMPARE(by_id(en, u"id"_s, u"pdf"_s).value(u"name"_s).toString(), u"PDF reading and writing"_s);
        QCOMPARE(by_id(en, u"id"_s, u"xlsx"_s).value(u"name"_s).toString(), u"Excel sheets"_s);
        // Equal results mean that neither the names nor the statuses and types are translated.
        QCOMPARE(english.result(u"employee.mcp.list"_s, {{u"name"_s, u"alice"_s}}),
                 korean.result(u"employee.mcp.list"_s, {{u"name"_s, u"alice"_s}}));
    }

    // Five cases apply to each of the three request types and two more to the tools and MCP
    // requests, which makes 5 + 7 + 7 = 19 rows. An empty key means connecting without one.
    void refuses_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QString>("code");
        for (const QString& type : {u"history"_s, u"employee.tools"_s, u"employee.mcp.list"_s}) {
            // addRow() formats with `%s`, which needs a char pointer, so the bytes are held in a
            // variable.
            const QByteArray t = type.toUtf8();
            QTest::addRow("%s of nobody", t.constData()) << type << QString() << QJsonValue(u"zed"_s) << u"not_found"_s;
            QTest::addRow("%s of another case", t.constData()) << type << QString() << QJsonValue(u"Alice"_s)
                                                               << u"not_found"_s;
            // A null value tells refuses() to leave `name` out of the request.
            QTest::addRow("%s without a name", t.constData()) << type << QString() << QJsonValue() << u"bad_request"_s;
            QTest::addRow("%s of a number", t.constData()) << type << QString() << QJsonValue(3) << u"bad_request"_s;
            // alice is outside team `data`, and the answer says so with `forbidden`, not with
            // `not_found`.
            QTest::addRow("%s by an executive of another team", t.constData())
                << type << EXEC_KEY << QJsonValue(u"alice"_s) << u"forbidden"_s;
            if (type == u"history"_s)
                continue; // a conversation is open to whoever may instruct the employee
            QTest::addRow("%s by an executive of the team", t.constData()) << type << EXEC_KEY << QJsonValue(u"dave"_s) << u"forbidden"_s;
            QTest::addRow("%s by a guest", t.constData()) << type << GUEST_KEY << QJsonValue(u"alice"_s) << u"forbidden"_s;
        }
    }

    // Every request names a real employee the caller may reach; tools and connections are the owner's
    // settings of an employee besides.
    void refuses()
    {
        QFETCH(QString, type);
        QFETCH(QString, key);
        QFETCH(QJsonValue, name);
        QFETCH(QString, code);
        Peer peer;
        // Without a key the overload's own default applies; an empty key is not passed on.
        QVERIFY(key.isEmpty() ? peer.open_and_wait(*_stub) : peer.open_and_wait(*_stub, key));
        QJsonObject args;
        if (!name.isUndefined() && !name.isNull())
            args.insert(u"name"_s, name);
        // ask() returns the whole answer with `ok`, `code` and `error`, whereas result() is used
        // where only the result matters.
        const QJsonObject answer = peer.ask(type, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
        // A refusal must not carry data next to its error.
        QVERIFY(!answer.contains(u"result"_s));
    }

    // Employee `a` exists in the FixtureDir fixtures and `zed` does not. Each content is wrong in
    // one point and leaves out the sections that do not matter to it.
    void fails_to_listen_on_broken_tools_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken json") << QByteArray("{\"installed\": [");
        QTest::newRow("installed not a list") << QByteArray("{\"installed\": {}}");
        QTest::newRow("a tool without id") << QByteArray("{\"installed\": [{\"kind\": \"factory\"}]}");
        QTest::newRow("a tool of another kind") << QByteArray("{\"installed\": [{\"id\": \"x\", \"kind\": \"magic\"}]}");
        // The kinds differ, so this shows that the id alone has to be unique.
        QTest::newRow("one id twice")
            << QByteArray("{\"installed\": [{\"id\": \"x\", \"kind\": \"factory\"}, {\"id\": \"x\", \"kind\": \"market\"}]}");
        QTest::newRow("switched on for nobody") << QByteArray("{\"enabled\": {\"zed\": []}}");
        // There is no `installed` list at all, so `x` cannot be switched on.
        QTest::newRow("switching on what is not installed") << QByteArray("{\"enabled\": {\"a\": [{\"id\": \"x\"}]}}");
        // `x` is properly installed here, which leaves the text in `hint` as the one thing wrong.
        QTest::newRow("a hint that is a text")
            << QByteArray("{\"installed\": [{\"id\": \"x\", \"kind\": \"factory\"}], "
                          "\"enabled\": {\"a\": [{\"id\": \"x\", \"hint\": \"yes\"}]}}");
        QTest::newRow("servers of nobody") << QByteArray("{\"servers\": {\"zed\": []}}");
        QTest::newRow("servers not a list") << QByteArray("{\"servers\": {\"a\": {}}}");
        QTest::newRow("a server without status") << QByteArray("{\"servers\": {\"a\": [{\"name\": \"x\", \"type\": \"http\"}]}}");
    }

    void fails_to_listen_on_broken_tools()
    {
        QFETCH(QByteArray, content);
        FixtureDir fixtures;
        QVERIFY(fixtures.write(u"tools.json"_s, content));
        const QString error = fixtures.listen_error();
        // An empty error fails as well. Only the file name is asked for, so a new row should break
        // one rule at a time.
        QVERIFY2(error.contains(u"tools.json"_s), qPrintable(error));
    }
};

// The tests need an event loop for their sockets but no GUI. The moc include has to follow,
// because the class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestHomeStubTools)
#include "tst_home_stub_tools.moc"
