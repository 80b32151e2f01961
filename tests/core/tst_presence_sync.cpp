// Same-floor presence: two app sides (each a real bridge client with its own PresenceSync and a
// recording stand-in for the office world) on one floor of the stand-in home server.
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/presence_sync.h"
#include "home/home_stub.h"

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Real milliseconds for the event loop and the socket. The app's own time is the fake clock in
// Side and moves only through step, so a long wait here never triggers a keep-alive.
constexpr int WAIT_MS = 5000;

// The office world as presence sees it, recording every call.
struct World {
    QObject object; // stands for the world whose local signals get hooked
    // Counts requests to hook the world, so a second start in the same world shows up as 2.
    int hooked = 0;
    // The figures standing now, by id. An upsert for a known id replaces the whole object, while
    // the lists beside it keep the full history of calls.
    QHash<QString, QJsonObject> remotes;
    QList<QJsonObject> upserts;
    QStringList removed;
    int clears = 0;
    QList<QPair<QString, QString>> calls;
    QStringList releases;
    struct Speech {
        QString key;
        QString text;
        bool raw = false;
    };
    // In order of arrival, bubbles for the local boss included; the key tells whose head the text
    // goes over.
    QList<Speech> speech;
    // What the next tick will read. Tests write here and then call step; writing alone sends
    // nothing.
    PresenceBoss boss;

    // The lambdas hold `this`, so the World must stay at its address and outlive the PresenceSync
    // that got them.
    PresenceWorld hooks() {
        PresenceWorld w;
        w.has_world = [] { return true; };
        w.world_object = [this] { return &object; };
        w.hook_local_calls = [this](PresenceSync*) { ++hooked; };
        w.upsert_remote = [this](const QJsonObject& p) {
            upserts.append(p);
            remotes.insert(p.value(u"id"_s).toString(), p);
        };
        // The id is recorded even if no such figure stands, so a doubled or stray removal fails a
        // test that compares the list.
        w.remove_remote = [this](const QString& id) {
            removed.append(id);
            remotes.remove(id);
        };
        w.clear_remotes = [this] {
            ++clears;
            remotes.clear();
        };
        w.remote_count = [this] { return int(remotes.size()); };
        w.call_employee = [this](const QString& name, const QString& by) { calls.append({name, by}); };
        w.release_remote = [this](const QString& name) { releases.append(name); };
        // Hands out a copy taken at the moment of the call, so a change to `boss` is seen from the
        // next tick on.
        w.boss_state = [this] { return boss; };
        w.show_speech = [this](const QString& key, const QString& text, bool raw) {
            speech.append({key, text, raw});
        };
        return w;
    }
};

// One app on the floor.
struct Side {
    // Declaration order matters: clock, bridge, hud and world come before sync, which holds
    // pointers to them, so they are destroyed after it.
    FakeClock clock;
    BridgeClient bridge;
    QWidget hud;
    World world;
    PresenceSync sync;
    QString name;

    // The clock and the name are in place before setup, and setup before any start. Lambdas here
    // capture `this`, so a Side must not be moved; the tests keep it behind a unique_ptr.
    explicit Side(const QString& n) : name(n) {
        sync.set_clock(&clock);
        sync.my_name = [this] { return name; };
        hud.resize(800, 600);
        sync.setup(&bridge, world.hooks(), &hud);
        // As the shell does: presence is offered every event of the bridge.
        QObject::connect(&bridge, &BridgeClient::event_received, &sync, &PresenceSync::on_event);
        // The shell's HUD places the button and the panel; here they sit at fixed spots.
        QObject::connect(&sync, &PresenceSync::layout_changed, &hud, [this] {
            sync.chat_btn->adjustSize();
            sync.chat_btn->move(10, 540);
            sync.chat_box->resize(400, sync.chat_box->sizeHint().height());
            sync.chat_box->move(10, 300);
        });
        hud.show();
    }

    // Two steps can fail: open may refuse at once, or the connection may not be ready within
    // WAIT_MS. Success means requests can go out, not that the side is on the floor.
    bool open(HomeStub& stub) {
        if (bridge.open(stub.host(), stub.port(), stub.token()) != BridgeClient::OpenError::Ok)
            return false;
        return QTest::qWaitFor([this] { return bridge.is_open(); }, WAIT_MS);
    }

    // start only sends the request; active turns true once the answer has been handled, which
    // needs the event loop to run.
    bool join() {
        sync.start();
        return QTest::qWaitFor([this] { return sync.active(); }, WAIT_MS);
    }

    // Time passes by `ms` and the send tick looks at the boss.
    void step(qint64 ms) {
        // The clock moves first, so the tick sees the new time. However large `ms` is, there is
        // one tick: step(1000) is one look at the boss, not ten.
        clock.advance(ms);
        sync.tick();
    }

    // Waits until everything sent before has reached the stand-in (frames keep their order).
    bool flush() {
        bool done = false;
        bridge.request(u"info"_s, {}, [&done](const QJsonObject&) { done = true; });
        return QTest::qWaitFor([&done] { return done; }, WAIT_MS);
    }

    // The button toggles the panel, so this needs a closed panel; calling it twice on one side
    // would close the panel the second time.
    void say_by_enter(const QString& text) {
        QTest::mouseClick(sync.chat_btn, Qt::LeftButton); // the panel opens with the cursor in the input
        sync.input->insert(text);
        QTest::keyClick(sync.input, Qt::Key_Return);
    }
};

} // namespace

// The slots run one by one against a home server of their own. Two or three sides share one
// process and one event loop, so what one side sends reaches another only while a wait is
// spinning.
class TestPresenceSync : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;

    // Null when connecting or joining failed. QVERIFY can't be used here, as it returns from a
    // void function, so the caller checks the pointer.
    std::unique_ptr<Side> joined_side(const QString& name) {
        auto side = std::make_unique<Side>(name);
        if (!side->open(*_stub) || !side->join())
            return nullptr;
        return side;
    }

    // A side that has asked to join; the stand-in keeps the answer until release_held.
    std::unique_ptr<Side> side_with_join_held() {
        auto side = std::make_unique<Side>(u"사장"_s);
        if (!side->open(*_stub))
            return nullptr;
        // The hold is set before start, or the answer could already be on its way. Waiting for the
        // count below makes sure the request has arrived, so release_held has something to let go.
        _stub->set_hold(u"presence.join"_s);
        side->sync.start();
        if (!QTest::qWaitFor([this] { return sent(u"presence.join"_s) == 1; }, WAIT_MS))
            return nullptr;
        return side;
    }

    int sent(const QString& type) const {
        return int(_stub->received_types().count(type));
    }

private slots:
    void init() {
        // A value from the developer's shell would make sides speak by themselves and upset the
        // expected lines.
        qunsetenv("OFFICE_CHAT");
        _stub = std::make_unique<HomeStub>(HomeStub::Options{});
        QVERIFY(_stub->listen());
    }
    // Runs after a failed test too, so the variable set by one test can't leak into the next.
    // Sides are locals of the test and are gone before the server is.
    void cleanup() {
        qunsetenv("OFFICE_CHAT");
        _stub.reset();
    }

    void sees_the_other_join_and_move() {
        auto a = joined_side(u"사장"_s);
        QVERIFY(a);
        QCOMPARE(a->world.hooked, 1);
        auto b = joined_side(u"이과장"_s);
        QVERIFY(b);
        // B finds A in the join answer; A hears of B by an event.
        QCOMPARE(b->world.remotes.value(a->sync.me()).value(u"label"_s).toString(), u"사장"_s);
        QTRY_VERIFY_WITH_TIMEOUT(a->world.remotes.contains(b->sync.me()), WAIT_MS);

        // Sent positions are rounded to halves: 10.2 doubles to 20.4, rounds to 20 and gives 10.0;
        // 20.7 doubles to 41.4, rounds to 41 and gives 20.5. The speed of 80 is what makes
        // `moving` true.
        a->world.boss = {10.2, 20.7, u"left"_s, 80.0, false, u"down"_s, false};
        a->step(100);
        QTRY_COMPARE_WITH_TIMEOUT(b->world.remotes.value(a->sync.me()).value(u"x"_s).toDouble(), 10.0, WAIT_MS);
        const QJsonObject seen = b->world.remotes.value(a->sync.me());
        QCOMPARE(seen.value(u"y"_s).toDouble(), 20.5);
        QCOMPARE(seen.value(u"dir"_s).toString(), u"left"_s);
        QCOMPARE(seen.value(u"moving"_s), QJsonValue(true));
        // The envelope key of the event is taken off before the world gets the figure.
        QVERIFY(!seen.contains(u"event"_s));
        // Starting again in the same world does not hook its signals twice.
        a->sync.start();
        QCOMPARE(a->world.hooked, 1);
    }

    // Texts that a rich text label would alter: tags would vanish and `&amp;` would turn into `&`.
    // They must arrive letter for letter.
    void chat_stays_plain_text_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup") << u"<b>x</b>"_s;
        QTest::newRow("entity") << u"a &amp; b"_s;
        QTest::newRow("korean") << u"안녕하세요 <i>여러분</i>"_s;
    }
    void chat_stays_plain_text() {
        QFETCH(QString, text);
        auto a = joined_side(u"사장"_s);
        auto b = joined_side(u"이과장"_s);
        QVERIFY(a && b);
        // B's join is answered without waiting for A to hear of it, so A's button may still be
        // hidden here, and it has to be clicked next.
        QTRY_VERIFY_WITH_TIMEOUT(!a->sync.chat_btn->isHidden(), WAIT_MS);

        // The blanks around the text are trimmed before it is sent; the expected line has none of
        // them.
        a->say_by_enter(u"  "_s + text + u" "_s);
        QVERIFY(a->sync.input->text().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(b->sync.lines(), QStringList{u"사장: "_s + text}, WAIT_MS);
        auto* log = b->sync.chat_box->findChild<QLabel*>(u"chat_log"_s);
        QVERIFY(log);
        // The default of QLabel guesses the format from the text and would render the `<b>` row as
        // bold.
        QCOMPARE(log->textFormat(), Qt::PlainText);
        QCOMPARE(log->text(), u"사장: "_s + text);
        QCOMPARE(b->world.speech.size(), 1);
        // A visitor's bubble is keyed by "@" and his id, not by his label, which two people could
        // share.
        QCOMPARE(b->world.speech.first().key, u"@"_s + a->sync.me());
        QCOMPARE(b->world.speech.first().text, text);
        QVERIFY(b->world.speech.first().raw);
        // The sayer sees the answer's line as his own, over his own head.
        QTRY_COMPARE_WITH_TIMEOUT(a->sync.lines(), QStringList{u"나: "_s + text}, WAIT_MS);
        QCOMPARE(a->world.speech.first().key, u"@me"_s);

        // The same by the send button.
        QTest::mouseClick(b->sync.chat_btn, Qt::LeftButton);
        b->sync.input->insert(u"네"_s);
        QTest::mouseClick(b->sync.send_btn, Qt::LeftButton);
        // A's own line is the first of the two, B's reply the second.
        QTRY_COMPARE_WITH_TIMEOUT(a->sync.lines().size(), 2, WAIT_MS);
        QCOMPARE(a->sync.lines().last(), u"이과장: 네"_s);
    }

    void joiner_gets_the_history_and_the_calls() {
        auto a = joined_side(u"사장"_s);
        auto b = joined_side(u"이과장"_s);
        QVERIFY(a && b);
        a->say_by_enter(u"첫 줄"_s);
        QTRY_COMPARE_WITH_TIMEOUT(b->sync.lines().size(), 1, WAIT_MS);
        a->sync.local_call(u"alice"_s);
        QTRY_COMPARE_WITH_TIMEOUT(b->world.calls.size(), 1, WAIT_MS);
        QCOMPARE(b->world.calls.first(), qMakePair(u"alice"_s, a->sync.me()));

        // A later joiner gets the history, without bubbles, and who called whom.
        auto c = joined_side(u"손님"_s);
        QVERIFY(c);
        QCOMPARE(c->sync.lines(), QStringList{u"사장: 첫 줄"_s});
        QVERIFY(c->world.speech.isEmpty());
        // Calls still standing come with the join answer, so they can be checked without a wait.
        QCOMPARE(c->world.calls, (QList<QPair<QString, QString>>{{u"alice"_s, a->sync.me()}}));

        // Letting go reaches the others; a release by somebody who did not call is nothing.
        b->sync.local_release(u"alice"_s);
        a->sync.local_release(u"alice"_s);
        QTRY_COMPARE_WITH_TIMEOUT(c->world.releases, QStringList{u"alice"_s}, WAIT_MS);
        // A and B use separate connections, so A's release arriving says nothing about B's. The
        // flush proves that B's was handled as well before the list is compared again.
        QVERIFY(b->flush());
        QCOMPARE(c->world.releases, QStringList{u"alice"_s});
    }

    void leaving_removes_the_figure_data() {
        QTest::addColumn<bool>("tell"); // false: the connection is lost
        QTest::newRow("leaves the floor") << true;
        QTest::newRow("connection lost") << false;
    }
    void leaving_removes_the_figure() {
        QFETCH(bool, tell);
        auto a = joined_side(u"사장"_s);
        auto b = joined_side(u"이과장"_s);
        QVERIFY(a && b);
        // A has called an employee: when A goes, B's world takes A's figure away, which sends it back,
        // and nobody who joins later hears of the call.
        a->sync.local_call(u"bob"_s);
        QTRY_COMPARE_WITH_TIMEOUT(b->world.calls.size(), 1, WAIT_MS);
        const QString id = a->sync.me();
        if (tell) {
            a->sync.stop(true);
        } else {
            // Closing first leaves no way to say goodbye: the server has to notice the lost
            // connection, and stop(false) only tidies up this side.
            a->bridge.close();
            a->sync.stop(false);
        }
        QVERIFY(!a->sync.active());
        QVERIFY(a->sync.me().isEmpty());
        // The one who leaves also empties his own world, once, whichever way he went.
        QCOMPARE(a->world.clears, 1);
        QTRY_COMPARE_WITH_TIMEOUT(b->world.removed, QStringList{id}, WAIT_MS);
        QVERIFY(b->world.remotes.isEmpty());
        auto c = joined_side(u"손님"_s);
        QVERIFY(c);
        QVERIFY(c->world.calls.isEmpty());
    }

    void sends_on_change_and_keeps_alive() {
        auto a = joined_side(u"사장"_s);
        QVERIFY(a);
        a->world.boss = {100, 200, u"down"_s, 0, false, u"down"_s, false};
        a->step(50);
        QVERIFY(a->flush());
        // 50 ms since the join; the next step completes the 100 ms.
        QCOMPARE(sent(u"presence.move"_s), 0); // not looked at before 0.1 s
        a->step(50);
        QVERIFY(a->flush());
        QCOMPARE(sent(u"presence.move"_s), 1);
        // Standing still: nothing more until 4 s have passed since.
        for (int i = 0; i < 39; ++i)
            a->step(100);
        QVERIFY(a->flush());
        QCOMPARE(sent(u"presence.move"_s), 1);
        a->step(100);
        QVERIFY(a->flush());
        QCOMPARE(sent(u"presence.move"_s), 2);
        // Walking: every look sends.
        for (int i = 1; i <= 5; ++i) {
            a->world.boss.x = 100 + 10 * i;
            a->world.boss.speed = 100;
            a->step(100);
        }
        QVERIFY(a->flush());
        // Two sends so far and five walking steps, each with a new x.
        QCOMPARE(sent(u"presence.move"_s), 7);
        // A pending tap-walk counts as moving even before the boss gains speed.
        a->world.boss.speed = 0;
        // x stays at 150, so the change of `moving` alone causes this send, and its change back
        // causes the next: 7 + 2 = 9.
        a->step(100);
        a->world.boss.walking_to = true;
        a->step(100);
        QVERIFY(a->flush());
        QCOMPARE(sent(u"presence.move"_s), 9);
        // The flush itself puts an `info` frame at the end, so the moves have to be picked out by
        // type.
        const QJsonObject last = _stub->received().last();
        QCOMPARE(last.value(u"type"_s).toString(), u"info"_s);
        QList<QJsonObject> moves;
        for (const QJsonObject& f : _stub->received()) {
            if (f.value(u"type"_s) == u"presence.move"_s)
                moves.append(f);
        }
        QCOMPARE(moves.last().value(u"moving"_s), QJsonValue(true));
        QCOMPARE(moves.at(moves.size() - 2).value(u"moving"_s), QJsonValue(false));
    }

    void snaps_to_half_pixels_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<bool>("sends_again");
        QTest::newRow("10.1 and 10.2") << 10.1 << 10.2 << false;
        // Tells rounding from truncation: 9.9 doubles to 19.8 and rounds to 20, so both give 10.0.
        // Truncated, it would be 9.5 and a second send.
        QTest::newRow("9.9 and 10.2") << 9.9 << 10.2 << false;
        // Only 0.1 apart but on two sides of a step: 10.2 gives 10.0, 10.3 gives 10.5.
        QTest::newRow("10.2 and 10.3") << 10.2 << 10.3 << true;
        // Both round to zero. Rounding down would give -0.5 and 0, and a negative zero must not
        // count as a change.
        QTest::newRow("-0.2 and 0.2") << -0.2 << 0.2 << false;
    }
    void snaps_to_half_pixels() {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, sends_again);
        auto a = joined_side(u"사장"_s);
        QVERIFY(a);
        a->world.boss.x = first;
        a->world.boss.y = first;
        a->step(100);
        a->world.boss.x = second;
        a->world.boss.y = second;
        a->step(100);
        QVERIFY(a->flush());
        // The first look sends in any case; the second only if the snapped position differs, as
        // 0.2 s is far from the keep-alive.
        QCOMPARE(sent(u"presence.move"_s), sends_again ? 2 : 1);
    }

    void keeps_the_last_six_lines() {
        auto a = joined_side(u"사장"_s);
        QVERIFY(a);
        for (int i = 1; i <= 7; ++i) {
            _stub->push_event({{u"event"_s, u"chat"_s}, {u"id"_s, u"px"_s}, {u"label"_s, u"손님"_s},
                               {u"text"_s, QString::number(i)}});
        }
        // Waits on the bubbles, because the number of lines stops at six and can't show that the
        // seventh arrived.
        QTRY_COMPARE_WITH_TIMEOUT(a->world.speech.size(), 7, WAIT_MS);
        QStringList expected;
        for (int i = 2; i <= 7; ++i)
            expected << u"손님: "_s + QString::number(i);
        QCOMPARE(a->sync.lines(), expected);
        QCOMPARE(a->sync.log_text(), expected.join(u'\n'));
    }

    void hostile_lines_are_cut_to_one_line() {
        auto a = joined_side(u"사장"_s);
        QVERIFY(a);
        const QString huge = QString(100000, u'가');
        _stub->push_event({{u"event"_s, u"chat"_s}, {u"id"_s, u"px"_s}, {u"label"_s, huge},
                           {u"text"_s, QString(u"첫째\n둘째\r\n"_s + huge)}});
        // Nothing to show: no line, no bubble.
        _stub->push_event({{u"event"_s, u"chat"_s}, {u"id"_s, u"px"_s}, {u"label"_s, u"손님"_s}, {u"text"_s, QJsonValue(42)}});
        // An ordinary line as a marker: events arrive in order, so once it shows, the one with a
        // number as text has been dealt with.
        _stub->push_event({{u"event"_s, u"chat"_s}, {u"id"_s, u"px"_s}, {u"label"_s, u"손님"_s}, {u"text"_s, u"끝"_s}});
        QTRY_COMPARE_WITH_TIMEOUT(a->sync.lines().size(), 2, WAIT_MS);
        const QString line = a->sync.lines().first();
        QVERIFY(!line.contains(u'\n'));
        // Label and text are both oversized. The label has to be cut by itself, or it would push
        // the text out of the line checked next.
        QVERIFY(line.size() < 1000);
        QVERIFY(line.contains(u"첫째 둘째"_s));
        QCOMPARE(a->world.speech.size(), 2);
        QVERIFY(a->world.speech.first().text.size() < 1000);
    }

    void a_failed_line_shows_why_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with a reason") << u"너무 길어요"_s << u"너무 길어요"_s;
        // An empty reason falls back to a fixed sentence, so the sayer is never left with a blank
        // log.
        QTest::newRow("without one") << QString() << u"보내지 못했어요"_s;
    }
    void a_failed_line_shows_why() {
        QFETCH(QString, error);
        QFETCH(QString, shown);
        auto a = joined_side(u"사장"_s);
        auto b = joined_side(u"이과장"_s);
        QVERIFY(a && b);
        QTRY_VERIFY_WITH_TIMEOUT(!a->sync.chat_btn->isHidden(), WAIT_MS);
        _stub->set_failure(u"chat.say"_s, error, u"bad_request"_s);
        a->say_by_enter(u"안녕"_s);
        // The reason appears in the log but is not kept as a chat line, so the list stays empty
        // and no bubble is shown.
        QTRY_COMPARE_WITH_TIMEOUT(a->sync.log_text(), shown, WAIT_MS);
        QVERIFY(a->sync.lines().isEmpty());
        QVERIFY(a->world.speech.isEmpty());
    }

    void a_join_error_rejoins_once_a_second() {
        auto a = joined_side(u"사장"_s);
        QVERIFY(a);
        QCOMPARE(sent(u"presence.join"_s), 1);
        _stub->set_failure(u"presence.move"_s, u"not joined"_s, u"not_joined"_s);
        a->step(100);
        QTRY_COMPARE_WITH_TIMEOUT(sent(u"presence.join"_s), 2, WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(a->sync.active(), WAIT_MS);
        // Rejoining clears the remote figures once; the new join answer brings the floor afresh.
        QCOMPARE(a->world.clears, 1);
        // The second failure within the second starts nothing.
        a->world.boss.x = 50;
        a->step(100);
        QTRY_COMPARE_WITH_TIMEOUT(sent(u"presence.move"_s), 2, WAIT_MS);
        QVERIFY(a->flush());
        QCOMPARE(sent(u"presence.join"_s), 2);
        QVERIFY(a->sync.active());
        // A failure without "join" in it is only waited out.
        _stub->set_failure(u"presence.move"_s, u"busy"_s);
        a->world.boss.x = 60;
        // The clock is now at 1.2 s, 1.1 s after the rejoin, so the pause is over. Only the
        // wording of the failure keeps the count of joins at 2.
        a->step(1000);
        QTRY_COMPARE_WITH_TIMEOUT(sent(u"presence.move"_s), 3, WAIT_MS);
        QVERIFY(a->flush());
        QCOMPARE(sent(u"presence.join"_s), 2);
        // Once the second is over, the next "join" failure rejoins again.
        _stub->set_failure(u"presence.move"_s, u"not joined"_s, u"not_joined"_s);
        // The boss has not moved, so it is the 4 s keep-alive that sends the move which fails.
        a->step(4000);
        QTRY_COMPARE_WITH_TIMEOUT(sent(u"presence.join"_s), 3, WAIT_MS);
    }

    void ignores_events_before_the_join_answer() {
        auto a = side_with_join_held();
        QVERIFY(a);
        const QList<QJsonObject> events = {
            {{u"event"_s, u"presence"_s}, {u"id"_s, u"px"_s}, {u"label"_s, u"손님"_s}},
            {{u"event"_s, u"employee.call"_s}, {u"name"_s, u"alice"_s}, {u"by"_s, u"px"_s}},
            {{u"event"_s, u"employee.release"_s}, {u"name"_s, u"alice"_s}},
            {{u"event"_s, u"chat"_s}, {u"id"_s, u"px"_s}, {u"label"_s, u"손님"_s}, {u"text"_s, u"안녕"_s}},
            {{u"event"_s, u"presence.leave"_s}, {u"id"_s, u"px"_s}},
        };
        // Handed straight to on_event, past the server, so the checks below need no wait.
        for (const QJsonObject& ev : events)
            a->sync.on_event(ev);
        QVERIFY(a->world.upserts.isEmpty() && a->world.removed.isEmpty() && a->world.calls.isEmpty() &&
                a->world.releases.isEmpty() && a->world.speech.isEmpty() && a->sync.lines().isEmpty());
        QVERIFY(!a->sync.active());
        QCOMPARE(_stub->release_held(u"presence.join"_s), 1);
        QTRY_VERIFY_WITH_TIMEOUT(a->sync.active(), WAIT_MS);
        // The same event as before now counts, so it was the missing join answer that held it
        // back, not its content.
        a->sync.on_event(events.first());
        QCOMPARE(a->world.upserts.size(), 1);
    }

    void a_stop_before_the_answer_keeps_presence_off() {
        auto a = side_with_join_held();
        QVERIFY(a);
        a->sync.stop(true);
        QCOMPARE(_stub->release_held(u"presence.join"_s), 1);
        // The answer to `info` comes after the released join answer, so by now the late answer has
        // been handled and could have switched presence on.
        QVERIFY(a->flush());
        QVERIFY(!a->sync.active());
    }

    void the_chat_button_follows_the_visitors() {
        auto a = joined_side(u"사장"_s);
        QVERIFY(a);
        QVERIFY(a->sync.chat_btn->isHidden()); // alone on the floor
        QCOMPARE(a->sync.chat_btn->text(), u"💬 대화"_s);
        auto b = joined_side(u"이과장"_s);
        QVERIFY(b);
        QTRY_VERIFY_WITH_TIMEOUT(!a->sync.chat_btn->isHidden(), WAIT_MS);
        QVERIFY(!b->sync.chat_btn->isHidden());

        QVERIFY(a->sync.chat_box->isHidden());
        // A widget has keyboard focus only in an active window, so without this the check of
        // hasFocus below would fail.
        a->hud.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&a->hud));
        QTest::mouseClick(a->sync.chat_btn, Qt::LeftButton);
        QVERIFY(!a->sync.chat_box->isHidden());
        QCOMPARE(a->sync.log_text(), u"같은 층에 있는 사람들에게 말해요. 머리 위 말풍선으로 보여요."_s);
        QCOMPARE(a->sync.input->placeholderText(), u"말하기"_s);
        QCOMPARE(a->sync.input->maxLength(), 300);
        QTRY_VERIFY_WITH_TIMEOUT(a->sync.input->hasFocus(), WAIT_MS);
        QTest::mouseClick(a->sync.chat_btn, Qt::LeftButton);
        QVERIFY(a->sync.chat_box->isHidden());
        // Opened again on purpose, so that the visitor's leaving has an open panel to close.
        QTest::mouseClick(a->sync.chat_btn, Qt::LeftButton);

        // The last visitor leaves: the button hides and takes the open panel with it.
        b->sync.stop(true);
        QTRY_VERIFY_WITH_TIMEOUT(a->sync.chat_btn->isHidden(), WAIT_MS);
        QVERIFY(a->sync.chat_box->isHidden());
        QVERIFY(b->sync.chat_btn->isHidden());
    }

    void says_the_office_chat_aid() {
        // Seconds, a colon, then the text to say. Set before the side is made, so it is there
        // whenever presence reads it.
        qputenv("OFFICE_CHAT", "2.5:hello");
        auto a = joined_side(u"사장"_s);
        QVERIFY(a);
        // 2.4 s is just short of the 2.5 s asked for; the next 100 ms reach it exactly, and the
        // line is said with nobody else on the floor.
        a->step(2400);
        QVERIFY(a->flush());
        QCOMPARE(sent(u"chat.say"_s), 0);
        a->step(100);
        QTRY_COMPARE_WITH_TIMEOUT(a->sync.lines(), QStringList{u"나: hello"_s}, WAIT_MS);
    }
};

QTEST_MAIN(TestPresenceSync)
#include "tst_presence_sync.moc"
