// The shell's ask relay hears both roads an answer can come by: the current floor's "ask.remote"
// events through the shell's event routing, and another floor's through that floor's watcher; either
// answer goes back to the current floor.
#include "core/clock.h"
#include "core/floors.h"
#include "shell_fixture.h"
#include "work/ask_relay.h"

#include <QtTest>

namespace {
// The `id` is what pairs this event with an earlier wait: "q1" and "q2" here are the same strings
// the test hands to `wait_for`.
QJsonObject answer(const QString& id, const QString& text) {
    return {{QStringLiteral("event"), QStringLiteral("ask.remote")},
            {QStringLiteral("id"), id},
            {QStringLiteral("ok"), true},
            {QStringLiteral("text"), text},
            {QStringLiteral("error"), QString()}};
}

// The `handoff` of every handoff.relay.answer the floor received, in order.
QStringList answered(const HomeStub& stub) {
    // The stub records other frames of the connection as well, so the list is filtered by type.
    // Arrival order is kept, which lets the test compare whole lists.
    QStringList out;
    for (const QJsonObject& f : stub.received()) {
        if (f.value(QStringLiteral("type")) == QLatin1String("handoff.relay.answer"))
            out.append(f.value(QStringLiteral("handoff")).toString());
    }
    return out;
}
} // namespace

class TestAskRelayShell : public QObject {
    Q_OBJECT

    HomeFixture _home;
    // Handed to the floors by pointer; as a member of the test object it outlives the shell built
    // inside the test function.
    FakeClock _clock{1};

private slots:
    void initTestCase() {
        use_test_credentials();
        qputenv("OFFICE_SKIP_NAMES", "1");
        qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9"); // nobody there: refreshes change nothing
    }
    void init() { _home.start(); }
    void cleanup() { _home.stop(); }

    void answers_reach_the_relay_by_both_roads() {
        HomeStub::Options options;
        options.token = QStringLiteral("demo-key");
        // Declared before the shell, so at the end of the function the shell is destroyed first,
        // while this second home still exists.
        HomeStub other(options);
        QVERIFY(other.listen());

        auto m = connected_main(*_home.stub);
        QVERIFY(m->ask_relay);
        Floors* floors = m->floors;
        floors->set_clock(&_clock);
        // The same key as in the stub's options.
        floors->token_fn = [] { return QStringLiteral("demo-key"); };
        const int port = other.port();
        floors->open_floor_fn = [port](const QString& node, int) {
            // "home-a" resolves to the second stub's port and any other node to 0, so only that
            // floor can be reached this way.
            return node == QLatin1String("home-a") ? port : 0;
        };
        floors->list = QJsonArray{
            QJsonObject{{QStringLiteral("node"), QStringLiteral("home-a")}, {QStringLiteral("online"), true}},
            QJsonObject{{QStringLiteral("node"), QStringLiteral("Home-B")},
                        {QStringLiteral("online"), true}}};
        // The current floor has to be chosen before the tick: "home-a" is then the other floor,
        // the one whose watcher the test waits for.
        floors->set_current(QStringLiteral("Home-B"));
        floors->tick();
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The watcher may not exist yet on the first polls, so the pointer is tested
                // before `is_open()`. An answer pushed before the connection is open would have no
                // listener on this road.
                return floors->watcher_client(QStringLiteral("home-a")) &&
                       floors->watcher_client(QStringLiteral("home-a"))->is_open();
            },
            5000));

        // The node is written "HOME-B" here and "Home-B" in the list, so the relay has to match
        // nodes without regard to case.
        m->ask_relay->wait_for(QStringLiteral("HOME-B"), QStringLiteral("q1"), QStringLiteral("h-here"));
        m->ask_relay->wait_for(QStringLiteral("home-a"), QStringLiteral("q2"), QStringLiteral("h-there"));
        _home.stub->push_event(answer(QStringLiteral("q1"), QStringLiteral("여기서 온 답")));
        // Waiting for the first answer before pushing the second fixes the order of the list
        // compared below.
        QTRY_COMPARE(answered(*_home.stub), QStringList{QStringLiteral("h-here")});
        other.push_event(answer(QStringLiteral("q2"), QStringLiteral("위층에서 온 답")));
        // "h-there" is expected at the current floor's stub although its answer came from `other`.
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        QTRY_COMPARE(answered(*_home.stub),
                     (QStringList{QStringLiteral("h-here"), QStringLiteral("h-there")}));
    }
};

QTEST_MAIN(TestAskRelayShell)
#include "tst_ask_relay_shell.moc"
