// The stand-in home server's floor presence: calls, releases and chat lines reach the other joined
// connections only, a bad line is refused, and the simulated executive walks, calls and chats.
#include "stub_peer.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Checks who hears what on a shared floor by connecting several peers to one stub and comparing
// their recorded events. Each test starts a stub here, opens its peers and joins them through
// `joined`, whose id then identifies the sender in events. Since a missing event proves nothing
// until earlier traffic has arrived, the tests make an `info` round trip on a connection before
// counting its events. The last test sends no calls or lines itself and watches the simulated
// visitor instead.
std::unique_ptr<HomeStub> started_stub(HomeStub::Options options = {})
{
    auto stub = std::make_unique<HomeStub>(options);
    // Only a warning, because `QVERIFY` returns without a value and cannot stand in a function
    // that returns one; the caller's `open_and_wait` check is where the test then fails.
    if (!stub->listen())
        qWarning("stand-in did not listen: %s", qPrintable(stub->errorString()));
    return stub;
}

// Returns the id the stub gave this connection, or an empty string if the answer has none, so
// callers check it. Without a name the field is left out rather than sent empty.
QString joined(Peer& peer, const QString& name = {})
{
    const QJsonObject args = name.isEmpty() ? QJsonObject() : QJsonObject{{u"name"_s, name}};
    return peer.result(u"presence.join"_s, args).value(u"me"_s).toString();
}

} // namespace

class TstHomeStubPresence : public QObject {
    Q_OBJECT

private slots:
    void events_reach_the_other_joined_connections_only()
    {
        // Declared before the peers, so it is destroyed after them.
        auto stub = started_stub();
        Peer a;
        Peer b;
        Peer outside; // connected, never joined
        QVERIFY(a.open_and_wait(*stub));
        QVERIFY(b.open_and_wait(*stub));
        QVERIFY(outside.open_and_wait(*stub));
        // The order matters: a hears b join, but b must hear no `presence` event for a, which is
        // counted below.
        const QString id_a = joined(a, u"사장"_s);
        const QString id_b = joined(b, u"이과장"_s);
        QVERIFY(!id_a.isEmpty() && !id_b.isEmpty());

        QCOMPARE(a.ask(u"presence.call"_s, {{u"name"_s, u"alice"_s}}).value(u"ok"_s), QJsonValue(true));
        const QJsonObject call = b.event(u"employee.call"_s);
        QCOMPARE(call.value(u"name"_s).toString(), u"alice"_s);
        QCOMPARE(call.value(u"by"_s).toString(), id_a);

        const QJsonObject said = a.ask(u"chat.say"_s, {{u"text"_s, u"  <b>안녕</b> \n"_s}});
        // Blanks and the newline around the text are trimmed, while the markup inside stays as
        // typed; the label is the name given on joining.
        const QJsonObject line{{u"id"_s, id_a}, {u"label"_s, u"사장"_s}, {u"text"_s, u"<b>안녕</b>"_s}};
        QCOMPARE(said.value(u"result"_s).toObject(), line);
        QJsonObject heard = b.event(u"chat"_s);
        // The pushed frame is the answered line plus its event name; without that field the two
        // must be equal.
        heard.remove(u"event"_s);
        QCOMPARE(heard, line);

        // Only the caller's release counts.
        QCOMPARE(b.ask(u"presence.release"_s, {{u"name"_s, u"alice"_s}}).value(u"ok"_s), QJsonValue(true));
        QCOMPARE(a.ask(u"presence.release"_s, {{u"name"_s, u"alice"_s}}).value(u"ok"_s), QJsonValue(true));
        QCOMPARE(b.event(u"employee.release"_s).value(u"name"_s).toString(), u"alice"_s);
        QVERIFY(b.ask(u"info"_s).value(u"ok"_s).toBool()); // everything before it has been delivered
        QVERIFY(a.ask(u"info"_s).value(u"ok"_s).toBool());
        QVERIFY(outside.ask(u"info"_s).value(u"ok"_s).toBool());
        QCOMPARE(b.events_named(u"employee.release"_s).size(), 1);
        QCOMPARE(b.events_named(u"presence"_s).size(), 0); // A joined before B
        // The senders hear none of their own events. For a this also proves that b's release,
        // though answered ok, had no effect: it would have reached a as `employee.release`.
        for (const QString& name : {u"employee.call"_s, u"employee.release"_s, u"chat"_s}) {
            QVERIFY2(a.events_named(name).isEmpty(), qPrintable(name));
            QVERIFY2(outside.events_named(name).isEmpty(), qPrintable(name));
        }
        QVERIFY(outside.events_named(u"presence"_s).isEmpty());

        // A later joiner gets the recent lines, each marked whether it is its own, and who called whom.
        QCOMPARE(a.ask(u"presence.call"_s, {{u"name"_s, u"bob"_s}}).value(u"ok"_s), QJsonValue(true));
        // Joining again keeps the id, and the line said before the second join still counts as its
        // own.
        const QJsonObject again = a.result(u"presence.join"_s);
        QCOMPARE(again.value(u"me"_s).toString(), id_a);
        QCOMPARE(again.value(u"chat"_s).toArray().at(0).toObject().value(u"mine"_s), QJsonValue(true));
        const QJsonObject third = outside.result(u"presence.join"_s);
        QCOMPARE(third.value(u"chat"_s).toArray().at(0).toObject().value(u"mine"_s), QJsonValue(false));
        // Only bob is left: alice was called too, but a released her above.
        QCOMPARE(third.value(u"called"_s).toObject(), (QJsonObject{{u"bob"_s, id_a}}));
        // Three connections have joined by now; the list holds a and b, so the one asking is left
        // out and a's second join added nobody.
        QCOMPARE(third.value(u"people"_s).toArray().size(), 2);

        // The caller goes: its calls are forgotten.
        a.ws.close();
        // Waiting for this event makes sure the stub has noticed the closed connection; a peer
        // joining sooner could still be told of bob's call.
        QCOMPARE(b.event(u"presence.leave"_s).value(u"id"_s).toString(), id_a);
        Peer late;
        QVERIFY(late.open_and_wait(*stub));
        QVERIFY(late.result(u"presence.join"_s).value(u"called"_s).toObject().isEmpty());
    }

    // An empty `code` marks a request that is accepted; the other rows name the refusal they
    // expect.
    void refuses_bad_requests_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<bool>("join_first");
        QTest::addColumn<QString>("code");
        QTest::newRow("no text") << u"chat.say"_s << QJsonObject() << true << u"bad_request"_s;
        QTest::newRow("text a number") << u"chat.say"_s << QJsonObject{{u"text"_s, 5}} << true << u"bad_request"_s;
        QTest::newRow("only blanks") << u"chat.say"_s << QJsonObject{{u"text"_s, u" \n\t "_s}} << true
                                     << u"bad_request"_s;
        QTest::newRow("301 characters") << u"chat.say"_s << QJsonObject{{u"text"_s, QString(301, u'가')}} << true
                                        << u"bad_request"_s;
        // The text is 302 characters long with its blanks and 300 once trimmed, so the limit of
        // 300 applies after trimming.
        QTest::newRow("300 characters") << u"chat.say"_s
                                        << QJsonObject{{u"text"_s, QString(u" "_s + QString(300, u'가') + u" "_s)}}
                                        << true << QString();
        QTest::newRow("not joined") << u"chat.say"_s << QJsonObject{{u"text"_s, u"hi"_s}} << false
                                    << u"not_joined"_s;
        // The peer has joined, so the unknown employee is the reason for the refusal.
        QTest::newRow("call nobody") << u"presence.call"_s << QJsonObject{{u"name"_s, u"zed"_s}} << true
                                     << u"bad_request"_s;
        QTest::newRow("call not joined") << u"presence.call"_s << QJsonObject{{u"name"_s, u"alice"_s}} << false
                                         << u"not_joined"_s;
        QTest::newRow("release no name") << u"presence.release"_s << QJsonObject() << true << u"bad_request"_s;
    }
    void refuses_bad_requests()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(bool, join_first);
        QFETCH(QString, code);
        auto stub = started_stub();
        Peer a;
        Peer b;
        QVERIFY(a.open_and_wait(*stub));
        QVERIFY(b.open_and_wait(*stub));
        // The listener joins in every row; otherwise hearing nothing would not show that the
        // request was refused.
        QVERIFY(!joined(b).isEmpty());
        if (join_first)
            QVERIFY(!joined(a).isEmpty());
        const QJsonObject answer = a.ask(type, args);
        QCOMPARE(answer.value(u"ok"_s).toBool(), code.isEmpty());
        // An accepted answer has no code, which reads as an empty string, so one comparison serves
        // both cases.
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        // The answer comes behind whatever was already sent to b, so the counts below are final.
        QVERIFY(b.ask(u"info"_s).value(u"ok"_s).toBool());
        // The one accepted row is a chat line, which b hears exactly once; a refused line must not
        // reach it.
        QCOMPARE(b.events_named(u"chat"_s).size(), code.isEmpty() ? 1 : 0);
        QVERIFY(b.events_named(u"employee.call"_s).isEmpty());
    }

    void the_visitor_walks_calls_and_chats()
    {
        HomeStub::Options options;
        // Sets the visitor going at a short interval; with the default options used above, no
        // visitor turns up among the people on the floor.
        options.visitor_ms = 10;
        auto stub = started_stub(options);
        Peer a;
        QVERIFY(a.open_and_wait(*stub));
        QVERIFY(!joined(a, u"사장"_s).isEmpty());

        // The visitor's id is fixed, which tells its events from those of real connections.
        const auto from_visitor = [](const QJsonObject& ev) { return ev.value(u"id"_s) == u"v1"_s; };
        const QJsonObject first = a.event(u"presence"_s, from_visitor);
        QCOMPARE(first.value(u"label"_s).toString(), u"임원 이과장"_s);
        QCOMPARE(first.value(u"role"_s).toString(), u"executive"_s);
        // Asks for a changed `x` besides the `moving` flag, so a visitor that claims to walk but
        // stays put does not pass.
        const QJsonObject walking = a.event(u"presence"_s, [&](const QJsonObject& ev) {
            return from_visitor(ev) && ev.value(u"moving"_s).toBool() && ev.value(u"x"_s) != first.value(u"x"_s);
        });
        QVERIFY(!walking.isEmpty());
        const QJsonObject line = a.event(u"chat"_s, from_visitor);
        QVERIFY(!line.value(u"text"_s).toString().isEmpty());
        QCOMPARE(line.value(u"label"_s).toString(), u"임원 이과장"_s);
        // Needs no filter, as a calls nobody in this test; `by` then confirms the caller.
        const QJsonObject call = a.event(u"employee.call"_s);
        QCOMPARE(call.value(u"by"_s).toString(), u"v1"_s);
        // The test does not fix whom the visitor calls, only that it is an employee the stub
        // knows.
        QVERIFY(!stub->employee(call.value(u"name"_s).toString()).isEmpty());
        // The release has to name the employee just called.
        QCOMPARE(a.event(u"employee.release"_s).value(u"name"_s), call.value(u"name"_s));

        // Whoever joins later finds the visitor on the floor and its lines in the history.
        Peer b;
        QVERIFY(b.open_and_wait(*stub));
        const QJsonObject answer = b.result(u"presence.join"_s);
        // The visitor comes first in the list, although a has joined as well.
        QCOMPARE(answer.value(u"people"_s).toArray().at(0).toObject().value(u"id"_s).toString(), u"v1"_s);
        QVERIFY(!answer.value(u"chat"_s).toArray().isEmpty());
    }
};

QTEST_MAIN(TstHomeStubPresence)
#include "tst_home_stub_presence.moc"
