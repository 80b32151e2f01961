// The stand-in home server's engines: status, install, sign-in, code and cancel, and the events that
// report the end of an install or a sign-in, driven over loopback by a plain WebSocket client.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Each test starts its own stub, opens one Peer to it and checks two views of the same state: the
// answers and events that reach the peer, and what engine_status() reports directly. With the
// options built here an install or sign-in stays open until the test calls finish_engine(), whose
// bool tells whether there was something it could finish. The order is listen, open_and_wait,
// request, finish, then a QTRY_ wait, because events arrive through the event loop. Only the timed
// test lets the stub end things by its own clock.
HomeStub::Options manual(QStringList missing = {}, QStringList signed_out = {})
{
    HomeStub::Options o;
    o.engine_ms = 0;
    o.engines_missing = std::move(missing);
    o.engines_signed_out = std::move(signed_out);
    return o;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared; a slot ending in _data supplies the rows for its namesake.
class TstHomeStubEngines : public QObject {
    Q_OBJECT

private slots:
    void engines_are_ready_unless_asked_otherwise()
    {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        // QStringList equality includes order, so this pins the sequence of the names as well as
        // the set.
        QCOMPARE(HomeStub::engine_names(), (QStringList{u"claude"_s, u"agy"_s, u"codex"_s}));
        for (const QString& engine : HomeStub::engine_names()) {
            const QJsonObject status = peer.result(engine + u".status"_s);
            QCOMPARE(status.value(u"installed"_s), QJsonValue(true));
            QCOMPARE(status.value(u"installing"_s), QJsonValue(false));
            QCOMPARE(status.value(u"loggedIn"_s), QJsonValue(true));
            // Installing an engine that is present answers `already` and starts nothing, which is
            // why finish_engine() finds nothing to end below.
            QCOMPARE(peer.result(engine + u".install"_s).value(u"already"_s), QJsonValue(true));
        }
        // An unknown engine gives an empty object, not a status whose flags are all false.
        QVERIFY(stub.engine_status(u"gemini"_s).isEmpty());
        QVERIFY(!stub.finish_engine(u"claude"_s));
    }

    void installs_then_signs_in_with_a_device_code()
    {
        // Only the missing list is filled, yet loggedIn is expected to be false too: an engine
        // that is not installed does not count as signed in.
        HomeStub stub(manual({u"codex"_s}));
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        QJsonObject status = peer.result(u"codex.status"_s, {{u"fresh"_s, true}});
        QCOMPARE(status.value(u"installed"_s), QJsonValue(false));
        QCOMPARE(status.value(u"loggedIn"_s), QJsonValue(false));
        // No sign-in before the program is there.
        const QJsonObject refused = peer.ask(u"codex.login"_s);
        QCOMPARE(refused.value(u"ok"_s), QJsonValue(false));
        // In a refusal `code` names the reason; in the result of a successful login the same key
        // holds the code for the user.
        QCOMPARE(refused.value(u"code"_s), QJsonValue(u"not_installed"_s));

        QCOMPARE(peer.result(u"codex.install"_s).value(u"already"_s), QJsonValue(false));
        QCOMPARE(peer.result(u"codex.install"_s).value(u"already"_s), QJsonValue(false)); // the same install
        QCOMPARE(peer.result(u"codex.status"_s).value(u"installing"_s), QJsonValue(true));
        QVERIFY(stub.finish_engine(u"codex"_s));
        // finish_engine() has returned, but the event still has to cross the socket, so the check
        // polls while events are processed. Two install requests must yield one event.
        QTRY_COMPARE(peer.events_named(u"codex.install"_s).size(), 1);
        const QJsonObject installed = peer.events_named(u"codex.install"_s).first();
        QCOMPARE(installed.value(u"ok"_s), QJsonValue(true));
        // The key must be present and hold an empty string: a missing key reads as Undefined,
        // which does not equal an empty string.
        QCOMPARE(installed.value(u"manual"_s), QJsonValue(QString()));
        status = peer.result(u"codex.status"_s);
        QCOMPARE(status.value(u"installed"_s), QJsonValue(true));
        QCOMPARE(status.value(u"loggedIn"_s), QJsonValue(false));

        const QJsonObject login = peer.result(u"codex.login"_s);
        const QUrl url(login.value(u"url"_s).toString());
        QCOMPARE(url.scheme(), u"https"_s);
        QVERIFY(!url.host().isEmpty());
        QVERIFY(!login.value(u"code"_s).toString().isEmpty());
        // While the sign-in is open, the status carries the same code that the login answered
        // with.
        QCOMPARE(stub.engine_status(u"codex"_s).value(u"code"_s), login.value(u"code"_s));
        QVERIFY(stub.finish_engine(u"codex"_s)); // the code was entered in the browser
        QTRY_COMPARE(peer.events_named(u"codex.login"_s).size(), 1);
        QCOMPARE(peer.events_named(u"codex.login"_s).first().value(u"ok"_s), QJsonValue(true));
        QCOMPARE(peer.result(u"codex.status"_s).value(u"loggedIn"_s), QJsonValue(true));
        QVERIFY(!stub.finish_engine(u"codex"_s));
    }

    void paste_back_sign_in_ends_after_the_code()
    {
        HomeStub stub(manual({}, {u"claude"_s}));
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        const QJsonObject login = peer.result(u"claude.login"_s);
        // An empty code marks the paste-back kind of sign-in: claude expects a code from the user,
        // while codex above hands one out.
        QCOMPARE(login.value(u"code"_s), QJsonValue(QString()));
        QVERIFY(!stub.finish_engine(u"claude"_s)); // the browser part waits for the pasted code
        // Spaces around the code are accepted, while the "ab cd" row further down shows that a
        // space inside it is refused.
        QCOMPARE(peer.ask(u"claude.code"_s, {{u"code"_s, u" abc-123 "_s}}).value(u"ok"_s), QJsonValue(true));
        QVERIFY(stub.finish_engine(u"claude"_s));
        QTRY_COMPARE(peer.events_named(u"claude.login"_s).size(), 1);
        QCOMPARE(peer.result(u"claude.status"_s).value(u"loggedIn"_s), QJsonValue(true));
    }

    void timed_installs_and_sign_ins_end_by_themselves()
    {
        // The options are filled by hand because manual() sets engine_ms to 0, and here the stub's
        // own timers must end the work.
        HomeStub::Options o;
        o.engine_ms = 20;
        // No code is ever pasted for claude, so its sign-in cannot succeed after 20 ms and runs
        // into this limit at 40 ms.
        o.sign_in_expiry_ms = 40;
        o.engines_missing = {u"agy"_s};
        o.engines_signed_out = {u"claude"_s};
        // agy is in both lists: missing, so that an install really starts, and failing, so that it
        // ends badly.
        o.engines_failing_install = {u"agy"_s};
        HomeStub stub(o);
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        // A failing install reports its reason and the command to run by hand.
        peer.ask(u"agy.install"_s);
        QTRY_COMPARE(peer.events_named(u"agy.install"_s).size(), 1);
        const QJsonObject failed = peer.events_named(u"agy.install"_s).first();
        QCOMPARE(failed.value(u"ok"_s), QJsonValue(false));
        QVERIFY(!failed.value(u"error"_s).toString().isEmpty());
        QCOMPARE(failed.value(u"manual"_s), QJsonValue(u"npm install -g agy"_s));
        QCOMPARE(peer.result(u"agy.status"_s).value(u"installed"_s), QJsonValue(false));
        // A sign-in nobody finishes ends without success.
        peer.ask(u"claude.login"_s);
        QTRY_COMPARE(peer.events_named(u"claude.login"_s).size(), 1);
        QCOMPARE(peer.events_named(u"claude.login"_s).first().value(u"ok"_s), QJsonValue(false));
        QCOMPARE(peer.result(u"claude.status"_s).value(u"loggedIn"_s), QJsonValue(false));
    }

    void cancel_ends_the_sign_in_quietly()
    {
        HomeStub stub(manual({}, {u"agy"_s}));
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        peer.ask(u"agy.login"_s);
        QVERIFY(stub.engine_status(u"agy"_s).value(u"signingIn"_s).toBool());
        QCOMPARE(peer.ask(u"agy.cancel"_s).value(u"ok"_s), QJsonValue(true));
        // No wait is needed: the cancel has been answered by now, so the stub has already changed
        // its state.
        QVERIFY(!stub.engine_status(u"agy"_s).value(u"signingIn"_s).toBool());
        // "abc" is a well-formed code, so the refusal can only come from the absent sign-in and
        // differs from bad_request.
        const QJsonObject late = peer.ask(u"agy.code"_s, {{u"code"_s, u"abc"_s}});
        QCOMPARE(late.value(u"code"_s), QJsonValue(u"no_sign_in"_s));
        QVERIFY(!stub.finish_engine(u"agy"_s));
        QVERIFY(!stub.expire_sign_in(u"agy"_s));
        // Messages on one WebSocket keep their order, so an event sent on cancel would have
        // arrived before the answer to the late code.
        QVERIFY(peer.events_named(u"agy.login"_s).isEmpty());
        QCOMPARE(peer.ask(u"agy.cancel"_s).value(u"ok"_s), QJsonValue(true)); // nothing to cancel: still fine
    }

    void refuses_malformed_requests_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        // `fresh` may be left out, as other tests do, but when present it must be a real boolean:
        // text, 1 and null are all refused.
        QTest::newRow("fresh as text") << u"claude.status"_s << QJsonObject{{u"fresh"_s, u"yes"_s}};
        QTest::newRow("fresh as number") << u"codex.status"_s << QJsonObject{{u"fresh"_s, 1}};
        QTest::newRow("fresh null") << u"agy.status"_s << QJsonObject{{u"fresh"_s, QJsonValue::Null}};
        QTest::newRow("code missing") << u"claude.code"_s << QJsonObject{};
        QTest::newRow("code a number") << u"claude.code"_s << QJsonObject{{u"code"_s, 1234}};
        QTest::newRow("code a list") << u"claude.code"_s << QJsonObject{{u"code"_s, QJsonArray{u"a"_s}}};
        QTest::newRow("code blank") << u"claude.code"_s << QJsonObject{{u"code"_s, u"   "_s}};
        QTest::newRow("code two words") << u"claude.code"_s << QJsonObject{{u"code"_s, u"ab cd"_s}};
        // The characters are acceptable in themselves; only the length of 100000 is wrong.
        QTest::newRow("code huge") << u"claude.code"_s << QJsonObject{{u"code"_s, QString(100000, u'x')}};
    }
    void refuses_malformed_requests()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        HomeStub stub(manual({}, {u"claude"_s}));
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        peer.ask(u"claude.login"_s); // a sign-in under way, so only the code's shape is at fault
        const QJsonObject answer = peer.ask(type, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s), QJsonValue(u"bad_request"_s));
        QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
        // A refused request must leave the open sign-in as it was, so the user can still paste a
        // proper code.
        QVERIFY(stub.engine_status(u"claude"_s).value(u"signingIn"_s).toBool());
        QVERIFY(!stub.finish_engine(u"claude"_s)); // no code was taken
    }
};

// The macro supplies main() with the application object that sockets and QTRY_ waits rely on. The
// .moc include must follow because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstHomeStubEngines)
#include "tst_home_stub_engines.moc"
