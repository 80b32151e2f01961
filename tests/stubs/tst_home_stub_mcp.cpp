// The stand-in home server's connection logins: the sign-in address and page of `employee.mcp.login`,
// its redirect, the check of `oauth.callback`, and the `mcp.login` and `mcp.alert` events.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Plays an app signing an employee in to a connection server, against a stub that runs in the same
// process. A login starts with a request that answers an address and a port; the allow link under
// that address redirects with a code, and the redirect target goes back to the stub as
// `oauth.callback`. Tests compare three views of the outcome: the answer, the events pushed to the
// peer and the stub's own accessors. Most share the stub and peer that `init` sets up, while those
// about the login deadline build their own with a short one.
const QString EXEC_KEY = u"exec-key"_s;

// Takes the first entry of that name; a server that is not listed gives an empty string, so a
// comparison with a real status fails instead of passing by accident.
QString status_of(const HomeStub& stub, const QString& name, const QString& server)
{
    for (const QJsonValue& v : stub.mcp_servers(name))
        if (v.toObject().value(u"name"_s).toString() == server)
            return v.toObject().value(u"status"_s).toString();
    return {};
}

} // namespace

// Qt Test calls the private slots by name: `init` and `cleanup` run around each test and each data
// row, and a slot ending in `_data` fills the rows for the test it is named after.
class TestHomeStubMcp : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;
    // Lives as long as the test object, so unlike the stub it is carried from one test to the
    // next.
    Peer _peer;

    // alice's notion login: the sign-in address and the port.
    QJsonObject start_login()
    {
        return _peer.result(u"employee.mcp.login"_s, {{u"name"_s, u"alice"_s}, {u"server"_s, u"notion"_s}});
    }

private slots:
    void init()
    {
        HomeStub::Options o;
        o.work_ms = 0;
        // Gives the second key the exec role; the "an executive" row of `what_logs_in` connects
        // with it.
        o.roles.insert(EXEC_KEY, QJsonObject{{u"role"_s, u"exec"_s}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
        // Events recorded in an earlier test would break the checks that no `mcp.login` came.
        _peer.frames.clear();
        QVERIFY(_peer.open_and_wait(*_stub));
    }
    void cleanup()
    {
        // The connection is closed while the server it belongs to still exists.
        _peer.ws.close();
        _stub.reset();
    }

    // The sign-in address names the loopback callback on a free port and a state of its own; its
    // "Allow" sends the browser there with a code.
    void the_sign_in_page_redirects_to_the_callback()
    {
        const QJsonObject login = start_login();
        const int port = login.value(u"port"_s).toInt();
        // The callback port must be an unprivileged one and not the port the stub itself listens
        // on.
        QVERIFY(port >= 1024 && port <= 65535 && port != _stub->port());
        const QUrl url(login.value(u"url"_s).toString(), QUrl::StrictMode);
        const QUrlQuery query(url);
        // Full decoding undoes the percent-encoding of the nested address, so it can be compared
        // with plain text.
        QCOMPARE(query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), u"http://127.0.0.1:%1/callback"_s.arg(port));
        const QString state = query.queryItemValue(u"state"_s);
        // Ties the address to the stub's accessor, which lets the later tests read the state from
        // there.
        QCOMPARE(state, _stub->mcp_login_state(u"alice"_s));
        QVERIFY(state.size() >= 16);

        QNetworkAccessManager net;
        // Resolving against the sign-in address keeps its scheme, host and port and swaps the path
        // and query.
        QNetworkRequest allow(url.resolved(QUrl(HomeStub::MCP_ALLOW_PATH + u"?state="_s + state)));
        // Qt 6 follows redirects by default; the request would then go on to the callback port,
        // and the 302 and its `Location` could not be read.
        allow.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Declared after `net`, so it is destroyed first; the manager is the parent of its replies
        // and would otherwise delete this one before the pointer does.
        std::unique_ptr<QNetworkReply> reply(net.get(allow));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, WAIT_MS));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        const QUrl back(QString::fromLatin1(reply->rawHeader("Location")));
        QCOMPARE(back.host(), u"127.0.0.1"_s);
        QCOMPARE(back.port(), port);
        QCOMPARE(back.path(), u"/callback"_s);
        QCOMPARE(QUrlQuery(back).queryItemValue(u"state"_s), state);
        // The code is needed below: the target sent back is this address without scheme and
        // authority, in the form `/callback?code=...&state=...`.
        QVERIFY(!QUrlQuery(back).queryItemValue(u"code"_s).isEmpty());

        // The caught target ends the login.
        const QJsonObject taken = _peer.result(u"oauth.callback"_s,
                                               {{u"name"_s, u"alice"_s}, {u"port"_s, port}, {u"path"_s, QString::fromLatin1(back.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority))}});
        QCOMPARE(taken.value(u"status"_s).toInt(), 200);
        const QJsonObject ev = _peer.event(u"mcp.login"_s);
        // The whole frame is compared, so an extra field fails as well as a missing one.
        QCOMPARE(ev, (QJsonObject{{u"event"_s, u"mcp.login"_s}, {u"name"_s, u"alice"_s}, {u"server"_s, u"notion"_s}, {u"ok"_s, true}}));
        QCOMPARE(status_of(*_stub, u"alice"_s, u"notion"_s), u"connected"_s);
        QVERIFY(_stub->mcp_login_state(u"alice"_s).isEmpty());
    }

    // A target that is not the login's own is refused with a status of 400 and ends nothing.
    void a_wrong_callback_is_refused_data()
    {
        QTest::addColumn<QString>("name");
        // Added to the login's port, which is known only at run time: with port 50000, an offset
        // of 1 sends 50001.
        QTest::addColumn<int>("port_offset");
        QTest::addColumn<QString>("path"); // STATE and CODE stand for the login's own
        QTest::newRow("other state") << u"alice"_s << 0 << u"/callback?code=CODE&state=nope"_s;
        QTest::newRow("no state") << u"alice"_s << 0 << u"/callback?code=CODE"_s;
        QTest::newRow("other path") << u"alice"_s << 0 << u"/back?code=CODE&state=STATE"_s;
        QTest::newRow("other code") << u"alice"_s << 0 << u"/callback?code=x&state=STATE"_s;
        QTest::newRow("other port") << u"alice"_s << 1 << u"/callback?code=CODE&state=STATE"_s;
        // Everything in the target is right, but it is handed in for dave while the login under
        // way is alice's.
        QTest::newRow("other employee") << u"dave"_s << 0 << u"/callback?code=CODE&state=STATE"_s;
        // Neither a path nor valid percent-encoding; it holds no placeholder, so it is sent as it
        // stands.
        QTest::newRow("not a target") << u"alice"_s << 0 << u"%zz"_s;
    }
    void a_wrong_callback_is_refused()
    {
        QFETCH(QString, name);
        QFETCH(int, port_offset);
        QFETCH(QString, path);
        const QJsonObject login = start_login();
        const QString state = _stub->mcp_login_state(u"alice"_s);
        // The code is what the allow link hands out.
        QNetworkAccessManager net;
        QNetworkRequest allow(QUrl(login.value(u"url"_s).toString()).resolved(QUrl(HomeStub::MCP_ALLOW_PATH + u"?state="_s + state)));
        allow.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(net.get(allow));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, WAIT_MS));
        const QString code = QUrlQuery(QUrl(QString::fromLatin1(reply->rawHeader("Location")))).queryItemValue(u"code"_s);
        // Matching is case-sensitive, so only the capital placeholders change: with state `abc`
        // and code `xyz`, `/callback?code=CODE&state=STATE` becomes
        // `/callback?code=xyz&state=abc`.
        path.replace(u"STATE"_s, state).replace(u"CODE"_s, code);
        const QJsonObject answer = _peer.result(
            u"oauth.callback"_s, {{u"name"_s, name}, {u"port"_s, login.value(u"port"_s).toInt() + port_offset}, {u"path"_s, path}});
        // The refusal is an ordinary result with a status and a body for the browser, not an error
        // answer with a code.
        QCOMPARE(answer.value(u"status"_s).toInt(), 400);
        QVERIFY(!answer.value(u"body"_s).toString().isEmpty());
        // An event sent by mistake could arrive after the answer, so it gets a moment before its
        // absence is checked.
        QTest::qWait(50);
        QVERIFY(_peer.events_named(u"mcp.login"_s).isEmpty());
        // The same state still stands, so the login is still waiting for its own callback.
        QCOMPARE(_stub->mcp_login_state(u"alice"_s), state);
    }

    // No callback is ever sent here, so the 100 ms deadline is what ends the login, with `ok`
    // false and the server still in need of a sign-in.
    void a_login_without_callback_ends_unsuccessfully()
    {
        HomeStub::Options o;
        o.mcp_login_ms = 100;
        HomeStub stub(o);
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        QVERIFY(!peer.result(u"employee.mcp.login"_s, {{u"name"_s, u"alice"_s}, {u"server"_s, u"notion"_s}}).isEmpty());
        const QJsonObject ev = peer.event(u"mcp.login"_s);
        QCOMPARE(ev.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(status_of(stub, u"alice"_s, u"notion"_s), u"needs_auth"_s);
        QVERIFY(stub.mcp_login_state(u"alice"_s).isEmpty());
    }

    // An employee deleted while its login is under way takes the login with it: it never ends later.
    void a_removed_employee_leaves_no_login()
    {
        HomeStub::Options o;
        o.mcp_login_ms = 100;
        o.work_ms = 0;
        HomeStub stub(o);
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        QVERIFY(!peer.result(u"employee.mcp.login"_s, {{u"name"_s, u"alice"_s}, {u"server"_s, u"notion"_s}}).isEmpty());
        // Shows that the login was open before the removal, so that the empty state below means
        // something.
        QVERIFY(!stub.mcp_login_state(u"alice"_s).isEmpty());
        peer.result(u"fire"_s, {{u"name"_s, u"alice"_s}});
        peer.result(u"employee.remove"_s, {{u"name"_s, u"alice"_s}, {u"folder"_s, false}});
        QVERIFY(stub.employee(u"alice"_s).isEmpty());
        QVERIFY(stub.mcp_login_state(u"alice"_s).isEmpty());
        QTest::qWait(300); // past the login's own deadline
        // The wait is three times the 100 ms deadline; a timer left behind by the login would have
        // sent its event by now.
        QVERIFY(peer.events_named(u"mcp.login"_s).isEmpty());
    }

    // Each row is a refusal. The last one names the same employee and server that `start_login`
    // uses with success, so only the key makes the difference.
    void what_logs_in_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("code");
        QTest::newRow("a stdio server") << u"demo-key"_s << u"alice"_s << u"playwright"_s << u"not_found"_s;
        QTest::newRow("an unknown server") << u"demo-key"_s << u"alice"_s << u"nope"_s << u"not_found"_s;
        QTest::newRow("an executive") << EXEC_KEY << u"alice"_s << u"notion"_s << u"forbidden"_s;
    }
    void what_logs_in()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, server);
        QFETCH(QString, code);
        // The key belongs to a connection, so each row opens one of its own beside the shared
        // peer.
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub, key));
        // `ask` gives the whole answer with `ok` and `code`, which a refusal is read from.
        const QJsonObject answer = peer.ask(u"employee.mcp.login"_s, {{u"name"_s, name}, {u"server"_s, server}});
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s).toString(), code);
    }

    // One lost login has to show in three places: the `mcp.alert` event, the server's status and
    // the employee's `mcpNeedsLogin` list.
    void a_lost_login_is_alerted()
    {
        QVERIFY(!_stub->lose_mcp_login(u"alice"_s, u"playwright"_s)); // stdio: never logs in
        QVERIFY(_stub->lose_mcp_login(u"alice"_s, u"figma"_s));
        const QJsonObject ev = _peer.event(u"mcp.alert"_s);
        QCOMPARE(ev.value(u"name"_s).toString(), u"alice"_s);
        QCOMPARE(ev.value(u"server"_s).toString(), u"figma"_s);
        QVERIFY(!ev.value(u"displayName"_s).toString().isEmpty());
        QCOMPARE(status_of(*_stub, u"alice"_s, u"figma"_s), u"needs_auth"_s);
        QVERIFY(_stub->employee(u"alice"_s).value(u"mcpNeedsLogin"_s).toArray().contains(u"figma"_s));
    }
};

// The class with `Q_OBJECT` is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestHomeStubMcp)
#include "tst_home_stub_mcp.moc"
