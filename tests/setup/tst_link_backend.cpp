/*
 * Checks how a link backend is picked, which methods it reports, and how ports and node names are
 * read. The table tests come in pairs: a _data slot fills the rows and the slot of the same name
 * runs once for each. Where time matters, a FakeClock is moved by hand, so limits are checked to
 * the millisecond without waiting. AndroidLikeLink plays the Android backend, both in the
 * capability table and as a link carried into choose(). Code that builds a FakeLink stands under
 * QUORVEL_DEBUG_BUILD, so without that macro its capability rows are absent and its timeline test
 * is skipped.
 */
#include "core/clock.h"
#include "setup/desktop_link.h"
#include "setup/fake_link.h"
#include "setup/link_backend.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// An Android plugin stand-in that claims more than the plugin's fixed list: the list must win.
class AndroidLikeLink : public LinkBackend {
public:
    Kind kind() const override { return Kind::Android; }
    void start(int) override {}
    void stop() override {}
    QString status() override { return STATUS_IDLE; }
    QString authUrl() override { return {}; }
    void openLogin(const QString&) override {}
    void bringToFront() override {}
    QString accessToken() override { return {}; }
    void setTarget(const QString&, int) override {}
    void reset() override {}
    QString lastError() override { return {}; }

protected:
    // The capability table contradicts this list in both directions: "busy" and "ensure" are
    // claimed here but expected as false, while "log" is not claimed and expected as true.
    QStringList optional_methods() const override { return {u"busy"_s, u"ensure"_s, u"setLang"_s}; }
};
} // namespace

// Lets a test column hold ChoiceInputs. The macro specialises a Qt template, so it stands outside
// any namespace and ahead of the first use of the type in addColumn and QFETCH.
Q_DECLARE_METATYPE(LinkBackend::ChoiceInputs)

class TestLinkBackend : public QObject {
    Q_OBJECT

private slots:
    void floor_table_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("port");
        QTest::newRow("second line") << u"quorvel-home-a:17801\nquorvel-home-b:17802\n"_s << u"quorvel-home-b"_s << 17802;
        QTest::newRow("mixed-case node") << u"quorvel-home-a:17801"_s << u"Quorvel-Home-A"_s << 17801;
        QTest::newRow("upper-case line") << u"QUORVEL-HOME-A:17801"_s << u"quorvel-home-a"_s << 17801;
        // Cutting at the last colon gives the node "odd:name" and the port 17803. Cutting at the
        // first would leave "name:17803", which is no number.
        QTest::newRow("split at last colon") << u"odd:name:17803"_s << u"odd:name"_s << 17803;
        QTest::newRow("empty lines skipped") << u"\n\n  \nquorvel-home-a:17801\n\n"_s << u"quorvel-home-a"_s << 17801;
        QTest::newRow("crlf") << u"quorvel-home-a:17801\r\nquorvel-home-b:17802\r\n"_s << u"quorvel-home-b"_s << 17802;
        // From here on 0 stands for "no port". An absent node, a malformed line and a number
        // outside 1 to 65535 give the same answer, so a caller cannot tell them apart.
        QTest::newRow("absent") << u"quorvel-home-a:17801"_s << u"quorvel-home-c"_s << 0;
        QTest::newRow("empty table") << QString() << u"quorvel-home-a"_s << 0;
        QTest::newRow("not a number") << u"quorvel-home-a:abc"_s << u"quorvel-home-a"_s << 0;
        QTest::newRow("port 0") << u"quorvel-home-a:0"_s << u"quorvel-home-a"_s << 0;
        QTest::newRow("port too big") << u"quorvel-home-a:70000"_s << u"quorvel-home-a"_s << 0;
        QTest::newRow("no colon") << u"quorvel-home-a"_s << u"quorvel-home-a"_s << 0;
        // A line without a node is never a match, not even when the node asked for is empty.
        QTest::newRow("no node") << u":17801"_s << QString() << 0;
    }
    void floor_table() {
        QFETCH(QString, table);
        QFETCH(QString, node);
        QFETCH(int, port);
        QCOMPARE(FloorPorts::lookup(table, node), port);
    }

    void open_floor_asks_at_most_every_1500_ms() {
        FakeClock clock;
        FloorPorts floors(&clock);
        QStringList asks;
        // Records each request as "node port", so the checks below see how many were made and also
        // in what form the node was passed on.
        auto ask = [&](const QString& node, int port) { asks << node + u' ' + QString::number(port); };

        // The table is empty, so 0 comes back and a request goes out with the node in lower case.
        // The second call differs only in case and counts as the same node, so it adds no request.
        QCOMPARE(floors.open(u"Quorvel-Home-A"_s, 7780, {}, ask), 0);
        QCOMPARE(floors.open(u"quorvel-home-a"_s, 7780, {}, ask), 0);
        QCOMPARE(asks, QStringList{u"quorvel-home-a 7780"_s});
        clock.advance(FloorPorts::ASK_INTERVAL_MS);
        QCOMPARE(floors.open(u"quorvel-home-a"_s, 7780, {}, ask), 0);
        QCOMPARE(asks.size(), 1); // exactly 1500 ms is not "more than"
        // Another node has its own pace.
        QCOMPARE(floors.open(u"quorvel-home-b"_s, 7781, {}, ask), 0);
        QCOMPARE(asks.size(), 2);
        // Now 1501 ms have passed since the first request for this node. The refused call one
        // millisecond earlier must not have restarted the wait, and neither must the request for
        // the other node, or this call would be refused as well.
        clock.advance(1);
        QCOMPARE(floors.open(u"quorvel-home-a"_s, 7780, {}, ask), 0);
        QCOMPARE(asks.size(), 3);
        QCOMPARE(asks.last(), u"quorvel-home-a 7780"_s);
        // Once the table holds the floor, its port comes back and nobody is asked.
        clock.advance(5000);
        // After 5000 ms the pace alone would let a request through. That the count stays at 3
        // shows that the table is looked at first.
        QCOMPARE(floors.open(u"QUORVEL-HOME-A"_s, 7780, u"quorvel-home-a:17805\n"_s, ask), 17805);
        QCOMPARE(asks.size(), 3);
    }

    void fake_link_timeline_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("settled"); // status from 1.5 s after start, before any openLogin
        QTest::newRow("up") << u"up"_s << u"up"_s;
        QTest::newRow("error") << u"error"_s << u"error"_s;
        QTest::newRow("login") << u"login"_s << u"login"_s;
        QTest::newRow("unknown plays as up") << u"sideways"_s << u"up"_s;
        QTest::newRow("empty plays as up") << QString() << u"up"_s;
    }
    void fake_link_timeline() {
#ifndef QUORVEL_DEBUG_BUILD
        // The rows are built in either kind of build, as the _data slot has no such condition.
        // Here each of them is skipped.
        QSKIP("FakeLink exists only in debug builds");
#else
        QFETCH(QString, scenario);
        QFETCH(QString, settled);
        FakeClock clock;
        FakeLink link(scenario, &clock);
        QCOMPARE(link.status(), u"idle"_s);
        link.start(LinkBackend::LOCAL_PORT);
        QCOMPARE(link.status(), u"connecting"_s);
        // 1499 ms is the last moment of "connecting", and at 1500 ms the scenario's own status
        // holds.
        clock.advance(1499);
        QCOMPARE(link.status(), u"connecting"_s);
        clock.advance(1);
        QCOMPARE(link.status(), settled);
        if (settled == u"login"_s) {
            clock.advance(10000);
            QCOMPARE(link.status(), u"login"_s); // waits for openLogin however long it takes
            // The 3000 ms to "up" run from this call and not from the start: the 10000 ms already
            // waited do not count, and 2999 ms more still read as "login".
            link.openLogin(link.authUrl());
            clock.advance(2999);
            QCOMPARE(link.status(), u"login"_s);
            clock.advance(1);
            QCOMPARE(link.status(), u"up"_s);
        }
        // Placeholders stay the same on every call; stop does nothing; reset goes back to the start.
        const QString url = link.authUrl();
        const QString token = link.accessToken();
        // Without this check the two comparisons below would also pass for a link that returns
        // empty strings each time.
        QVERIFY(!url.isEmpty() && !token.isEmpty());
        QCOMPARE(link.authUrl(), url);
        QCOMPARE(link.accessToken(), token);
        QCOMPARE(link.lastError(), QString::fromUtf8(FakeLink::LAST_ERROR));
        link.stop();
        // The login scenario has moved on to "up" by now, so its settled status no longer applies
        // here.
        QCOMPARE(link.status(), settled == u"login"_s ? u"up"_s : settled);
        link.setTarget(u"quorvel-home-x"_s, 7780);
        QCOMPARE(link.target(), u"quorvel-home-x"_s);
        link.reset();
        QCOMPARE(link.status(), u"idle"_s);
        link.start(LinkBackend::LOCAL_PORT);
        clock.advance(1500);
        QCOMPARE(link.status(), settled); // the login is forgotten too
#endif
    }

    void capabilities_data() {
        QTest::addColumn<QString>("impl");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("has");
        // The flags in the table below line up with this list by index: the fifth flag belongs to
        // "busy", which is true for desktop alone. A method added here needs a flag at the same
        // place in every row, or the loop reads past the end of the shorter list.
        const QStringList optional = {u"setLang"_s, u"log"_s, u"refreshToken"_s, u"openFloor"_s, u"busy"_s, u"ensure"_s};
        const QHash<QString, QList<bool>> table = {
            {u"android"_s, {true, true, true, true, false, false}},
            {u"desktop"_s, {true, true, true, true, true, false}},
#ifdef QUORVEL_DEBUG_BUILD
            {u"fake"_s, {true, false, false, false, false, false}},
#endif
        };
        // A QHash has no fixed order, so the rows may come in a different order from run to run.
        // Each tag names backend and method, so a failure can still be told apart.
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            for (int i = 0; i < optional.size(); ++i)
                QTest::addRow("%s %s", qPrintable(it.key()), qPrintable(optional[i])) << it.key() << optional[i] << it.value()[i];
            for (const QString& required : LinkBackend::REQUIRED_METHODS)
                QTest::addRow("%s %s", qPrintable(it.key()), qPrintable(required)) << it.key() << required << true;
            QTest::addRow("%s nonsense", qPrintable(it.key())) << it.key() << u"launchRockets"_s << false;
        }
        QTest::newRow("android peers") << u"android"_s << u"peers"_s << true;
        QTest::newRow("desktop peers") << u"desktop"_s << u"peers"_s << false;
    }
    void capabilities() {
        QFETCH(QString, impl);
        QFETCH(QString, method);
        QFETCH(bool, has);
        std::unique_ptr<LinkBackend> link;
        if (impl == u"android"_s)
            link = std::make_unique<AndroidLikeLink>();
        else if (impl == u"desktop"_s)
            link = std::make_unique<DesktopLink>();
#ifdef QUORVEL_DEBUG_BUILD
        else
            link = std::make_unique<FakeLink>(u"up"_s);
#endif
        // The pointer stays null when no branch built a link, which can happen only without the
        // debug macro. The check ends the row before has() is called through it.
        QVERIFY(link);
        QCOMPARE(link->has(method), has);
    }

    void android_list_is_fixed() {
        // Together these checks pin the length, both ends and one inner position, so an entry
        // added, removed or moved across index 13 shows up. The set drops duplicates, so its size
        // of 26 proves that no name occurs twice.
        QCOMPARE(LinkBackend::ANDROID_LINK_METHODS.size(), 26);
        QCOMPARE(LinkBackend::ANDROID_LINK_METHODS.first(), u"start"_s);
        QCOMPARE(LinkBackend::ANDROID_LINK_METHODS.indexOf(u"bringToFront"_s), 13);
        QCOMPARE(LinkBackend::ANDROID_LINK_METHODS.last(), u"lastErrorCode"_s);
        QCOMPARE(QSet<QString>(LinkBackend::ANDROID_LINK_METHODS.cbegin(), LinkBackend::ANDROID_LINK_METHODS.cend()).size(), 26);
    }

    void local_port_data() {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<int>("port");
        // 17780 is the answer for every value that cannot be used. The accepted range ends at
        // 65535, one below the rejected 65536. Blanks around the number are ignored, but a letter
        // after it spoils the whole value.
        QTest::newRow("unset") << QByteArray() << 17780;
        QTest::newRow("given") << QByteArray("17790") << 17790;
        QTest::newRow("blanks around") << QByteArray(" 18000 ") << 18000;
        QTest::newRow("highest") << QByteArray("65535") << 65535;
        QTest::newRow("not a number") << QByteArray("abc") << 17780;
        QTest::newRow("zero") << QByteArray("0") << 17780;
        QTest::newRow("negative") << QByteArray("-5") << 17780;
        QTest::newRow("too big") << QByteArray("65536") << 17780;
        QTest::newRow("trailing junk") << QByteArray("17790x") << 17780;
    }
    void local_port() {
        QFETCH(QByteArray, env);
        QFETCH(int, port);
        QCOMPARE(LinkBackend::local_port_from(env), port);
    }
    void local_port_follows_the_environment() {
        // Holds whether or not the variable is set: when it is unset, qgetenv gives an empty
        // array, which reads as the default port.
        QCOMPARE(LinkBackend::LOCAL_PORT, LinkBackend::local_port_from(qgetenv("OFFICE_LOCAL_PORT")));
    }

    void choice_data() {
        using C = LinkBackend::Choice;
        QTest::addColumn<LinkBackend::ChoiceInputs>("in");
        QTest::addColumn<int>("choice");
        // The choice is stored as an int, so the column and the comparison need no support for the
        // enum type.
        auto row = [](const char* name, LinkBackend::ChoiceInputs in, C c) { QTest::newRow(name) << in << int(c); };
        // The inputs are filled by position, so a field added or moved in ChoiceInputs shifts the
        // meaning of every row. This row sets all flags at once to show that the carried link
        // comes first, and the rows below then drop the earlier candidates one after another.
        row("carried beats everything", {true, true, true, u"up"_s, true, true, true}, C::Carried);
        row("android plugin", {false, true, true, u"up"_s, true, true, false}, C::Android);
        row("fake in debug", {false, false, true, u"login"_s, true, true, false}, C::Fake);
        // Differs from the row above in the third value alone, and that turns the result from Fake
        // to Desktop. The fake link's name by itself is not enough.
        row("no fake in release", {false, false, false, u"login"_s, true, true, false}, C::Desktop);
        row("empty fake value", {false, false, true, QString(), true, true, false}, C::Desktop);
        row("program found", {false, false, false, {}, true, true, false}, C::Desktop);
        row("program on another system", {false, false, false, {}, true, false, true}, C::Ios);
        row("nothing", {false, false, false, {}, false, true, false}, C::None);
    }
    void choice() {
        QFETCH(LinkBackend::ChoiceInputs, in);
        QFETCH(int, choice);
        QCOMPARE(int(LinkBackend::pick(in)), choice);
    }

    void choose_hands_back_the_carried_link() {
        auto first = std::make_unique<AndroidLikeLink>();
        // The move leaves the unique_ptr empty, so the address is kept beforehand. It is only
        // compared, as the object now belongs to the returned pointer.
        LinkBackend* raw = first.get();
        auto chosen = LinkBackend::choose(std::move(first));
        QCOMPARE(chosen.get(), raw);
    }

    void choose_takes_the_fake_link_in_debug_builds() {
        qputenv("OFFICE_FAKE_LINK", "login");
        auto link = LinkBackend::choose();
        // Cleared before any check, because a failing QVERIFY returns from the function at once
        // and the variable would then stay set for the tests that follow.
        qunsetenv("OFFICE_FAKE_LINK");
#ifdef QUORVEL_DEBUG_BUILD
        QVERIFY(link);
        QCOMPARE(link->kind(), LinkBackend::Kind::Fake);
        // The cast is valid only because the comparison above has already ended the test for any
        // other kind.
        QCOMPARE(static_cast<FakeLink*>(link.get())->scenario(), u"login"_s);
#else
        QVERIFY(!link || link->kind() != LinkBackend::Kind::Fake);
#endif
    }

    void display_name_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("shown");
        QTest::newRow("prefixed") << u"quorvel-home-office"_s << u"office"_s;
        // Case is ignored when looking for the prefix, while the rest keeps its own: "Office"
        // stays capitalised. A prefix further inside the name is left alone, as the last row
        // shows.
        QTest::newRow("any case") << u"Quorvel-Home-Office"_s << u"Office"_s;
        QTest::newRow("no prefix") << u"laptop"_s << u"laptop"_s;
        QTest::newRow("prefix inside") << u"my-quorvel-home-x"_s << u"my-quorvel-home-x"_s;
    }
    void display_name() {
        QFETCH(QString, node);
        QFETCH(QString, shown);
        QCOMPARE(LinkBackend::display_name(node), shown);
    }
};

// This main creates a QCoreApplication, so the tests run without a display. A test that creates
// widgets would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestLinkBackend)
#include "tst_link_backend.moc"
