/*
 * Feeds JSON objects to ServerEvents and records which listeners run. Both cases use a fresh
 * object, so no listener carries over. The listeners write to locals captured by reference, which
 * works because the dispatch results are checked right after the call.
 */
#include "core/server_events.h"

#include <QtTest>

class TestServerEvents : public QObject {
    Q_OBJECT

private slots:
    void dispatch_order_and_misses() {
        ServerEvents events;
        QStringList calls;
        auto one = [&](const QJsonObject& ev) { calls << QStringLiteral("one:") + ev.value(QStringLiteral("name")).toString(); };
        events.on(QStringLiteral("state"), one);
        events.on(QStringLiteral("state"), [&](const QJsonObject&) { calls << QStringLiteral("two"); });
        events.on(QStringLiteral("state"), one); // the same one twice is called twice
        events.dispatch({{QStringLiteral("event"), QStringLiteral("state")}, {QStringLiteral("name"), QStringLiteral("alice")}});
        QCOMPARE(calls, (QStringList{QStringLiteral("one:alice"), QStringLiteral("two"), QStringLiteral("one:alice")}));

        calls.clear();
        // None of these reaches a listener: "reply" has none, the second has no "event" key
        // although its name is "state", and the third's event is a number.
        events.dispatch({{QStringLiteral("event"), QStringLiteral("reply")}});
        events.dispatch({{QStringLiteral("name"), QStringLiteral("state")}});
        events.dispatch({{QStringLiteral("event"), 5}});
        QVERIFY(calls.isEmpty());
    }

    void listener_added_while_dispatching_waits_for_the_next_event() {
        ServerEvents events;
        int late = 0;
        events.on(QStringLiteral("x"), [&](const QJsonObject&) {
            events.on(QStringLiteral("x"), [&](const QJsonObject&) { ++late; });
        });
        events.dispatch({{QStringLiteral("event"), QStringLiteral("x")}});
        QCOMPARE(late, 0);
        // The listener added by the first dispatch now counts once; the one this dispatch adds
        // waits again, so late is 1, not 2.
        events.dispatch({{QStringLiteral("event"), QStringLiteral("x")}});
        QCOMPARE(late, 1);
    }
};

QTEST_GUILESS_MAIN(TestServerEvents)
#include "tst_server_events.moc"
