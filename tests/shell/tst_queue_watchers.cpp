// The queue bar over the real watchers of Floors: another floor's queue, learnt by its watcher from a
// stand-in home server, reaches the bar through the shell's hook and outranks this floor's boss stage.
#include "core/clock.h"
#include "core/floors.h"
#include "shell_fixture.h"

#include <QPushButton>
#include <QtTest>

namespace {
// The test runs a real Main whose Floors watches a second floor through a local HomeStub, and
// follows one queue item from that server to the shell's bar. The stub answers queue.list with a
// question from dana, while this floor's own queue is set directly to a boss item of bob. After
// one tick the question must take the bar, and once the stub pushes an empty queue bob must come
// back.
QJsonObject item(const QString& name, const QString& kind) {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("since"), QStringLiteral("2026-01-01T00:00:00Z")},
            {QStringLiteral("text"), QString(kind + QStringLiteral(" of ") + name)},
            {QStringLiteral("stale"), false}};
}
} // namespace

class TestQueueWatchers : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    FakeClock _clock{1};

private slots:
    void initTestCase() {
        AppPaths::set_user_dir(_dir.path());
        use_test_credentials();
        qputenv("OFFICE_SKIP_NAMES", "1");
        qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9"); // nobody there: refreshes change nothing
    }

    void another_floors_question_outranks_this_floors_boss_stage() {
        HomeStub::Options options;
        options.token = QStringLiteral("watch-token");
        options.work_ms = 0;
        HomeStub other(options);
        QVERIFY(other.listen());
        other.set_handler(QStringLiteral("queue.list"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("items"), QJsonArray{item(QStringLiteral("dana"), QStringLiteral("question"))}}};
        });

        auto m = std::make_unique<Main>();
        m->resize(1280, 720);
        Floors* floors = m->floors;
        floors->set_clock(&_clock);
        // Must equal the token in the stub's options above, since that is what the watcher
        // presents to it.
        floors->token_fn = [] { return QStringLiteral("watch-token"); };
        const int port = other.port();
        // Only home-a leads to the stub's port. home-b gets 0, so a queue that arrives can only be
        // home-a's.
        floors->open_floor_fn = [port](const QString& node, int) { return node == QLatin1String("home-a") ? port : 0; };
        floors->list = QJsonArray{
            QJsonObject{{QStringLiteral("node"), QStringLiteral("home-a")}, {QStringLiteral("name"), QStringLiteral("공장")},
                        {QStringLiteral("online"), true}},
            QJsonObject{{QStringLiteral("node"), QStringLiteral("home-b")}, {QStringLiteral("online"), true}}};
        // Makes home-b this floor, which leaves home-a as the other one to watch.
        floors->set_current(QStringLiteral("home-b"));
        m->_set_queue({item(QStringLiteral("bob"), QStringLiteral("boss"))});
        QCOMPARE(m->_queue_first, QStringLiteral("bob"));

        floors->tick();
        QVERIFY(QTest::qWaitFor([&] { return m->_queue_first == QStringLiteral("dana"); }, 5000));
        QCOMPARE(m->_queue_floor, QStringLiteral("home-a"));
        // The bracket holds the floor's name from the list, and item() built the text from kind
        // and name: "question" and "dana" give "question of dana".
        QCOMPARE(m->_queue_text, QStringLiteral("먼저 할 일  ·  [공장] dana · question of dana  ›"));
        QVERIFY(!m->queue_bar->isHidden());

        // That floor's queue empties: this floor's boss stage is the most urgent again.
        other.push_event({{QStringLiteral("event"), QStringLiteral("queue")}, {QStringLiteral("items"), QJsonArray()}});
        QVERIFY(QTest::qWaitFor([&] { return m->_queue_first == QStringLiteral("bob"); }, 5000));
        // An empty floor marks the first item as one of this floor.
        QVERIFY(m->_queue_floor.isEmpty());
    }
};

QTEST_MAIN(TestQueueWatchers)
#include "tst_queue_watchers.moc"
