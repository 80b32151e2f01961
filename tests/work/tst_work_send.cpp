// Sending from the work window, the activity line, the typing bubble and the stop, against the stand-in
// home server, with the window's and the connection's time on a FakeClock.
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/drafts.h"
#include "core/floor_data.h"
#include "home/home_stub.h"
#include "work/chat/chat_view.h"
#include "work/work_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Obj = QJsonObject;

// Each test builds its own window on the stack around the server, client and clock that init()
// makes afresh. Two kinds of time meet here: timeouts, polls and the beat move only when tick()
// advances the fake clock, while frames between client and server travel in real time through the
// event loop. So a check on an answer waits with QTRY_ and a check on a deadline ticks first.
class TestWorkSend : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // The client gets a raw pointer to this clock, and members are destroyed in reverse order, so
    // the clock has to stay declared above the client to outlive it.
    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<BridgeClient> _bridge;
    // The history handler reads this list at each request, so a change shows in the next history
    // answer and not before.
    QJsonArray _said; // what the stand-in's history holds

    // The extra fields go in last and so replace a base field of the same key. Only alice has a
    // display name; the texts that expect 민지님 depend on it.
    static Obj rec(const QString& name, const QString& state, const Obj& extra = {}) {
        Obj r{{QStringLiteral("name"), name},
              {QStringLiteral("displayName"), name == QLatin1String("alice") ? QStringLiteral("민지") : QString()},
              {QStringLiteral("state"), state},
              {QStringLiteral("engine"), QStringLiteral("claude")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }
    static Obj alice(const QString& state, const Obj& extra = {}) { return rec(QStringLiteral("alice"), state, extra); }

    // A barrier: the probe follows the earlier frames on the same connection, so once it is
    // answered they have reached the server. Without it a check that nothing was sent could pass
    // merely because the frame was still on its way.
    void _sync() {
        bool done = false;
        _bridge->request(QStringLiteral("sync.probe"), {}, [&done](const QJsonObject&) { done = true; });
        QTRY_VERIFY(done);
    }
    // Time passes: the connection's deadlines, then one frame of the window.
    void tick(WorkWindow& w, qint64 ms) {
        // The clock jumps by the whole amount at once, then the client and the window each get a
        // single turn. The client goes first, so the frame already sees what an expired deadline
        // led to.
        _clock->advance(ms);
        _bridge->step();
        w.frame();
    }
    // Each test calls this before open(), which already needs the connection to ask for the
    // history.
    void setup(WorkWindow& w) {
        w.clock = _clock.get();
        w.bridge = _bridge.get();
    }
    // Opens the window and waits for the first history.
    void open(WorkWindow& w, const Obj& r) {
        w.open(r);
        // The loading text goes when the history has arrived, so tests type and compare from a
        // settled conversation. This waits in real time and leaves the fake clock where it was.
        QTRY_VERIFY(!w.conversation_text().contains(QStringLiteral("불러오는 중")));
    }
    // These helpers find widgets by object name, so the names here have to match those the window
    // gives them.
    static QPlainTextEdit* input(const WorkWindow& w) { return w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input")); }
    static QPushButton* send_button(const WorkWindow& w) { return w.findChild<QPushButton*>(QStringLiteral("send_button")); }
    static QLabel* activity(const WorkWindow& w) { return w.findChild<QLabel*>(QStringLiteral("_activity")); }
    static QPushButton* stop(const WorkWindow& w) { return w.findChild<QPushButton*>(QStringLiteral("_stop_btn")); }
    // Most tests never show the window, and then isVisible() is false for every child. isHidden()
    // tells only whether the widget itself was hidden, which is what the window decides.
    static bool typing(const WorkWindow& w) { return !w.findChild<QWidget*>(QStringLiteral("_typing_row"))->isHidden(); }
    static QString typing_text(const WorkWindow& w) { return w.findChild<QLabel*>(QStringLiteral("_typing"))->text(); }
    // A hidden label counts as no line even if it still holds an old text, so an empty result
    // covers both ways of showing nothing.
    static QString line(const WorkWindow& w) { return activity(w)->isHidden() ? QString() : activity(w)->text(); }
    // The whole text has to match, so an entry that merely contains it does not count.
    static bool shows_pending(const WorkWindow& w, const QString& text) {
        for (const QJsonValue& v : w.chat_view()->items()) {
            if (v.toObject().value(QStringLiteral("plain")).toString() == text)
                return true;
        }
        return false;
    }
    static QPushButton* button(const QWidget& w, const QString& text) {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Matches part of a text, and skips labels that are hidden themselves.
    static bool any_label(const QWidget& w, const QString& text) {
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (!l->isHidden() && l->text().contains(text))
                return true;
        return false;
    }
    // Typed key by key (keyClicks takes Latin-1 only).
    static void type(const WorkWindow& w, const QString& text) {
        // Real key events pass through the input's own key handling, so a read-only input refuses
        // them; setting the text directly would get past that. One event goes out per UTF-16 unit,
        // which is enough for Hangul syllables.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, input(w), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void ctrl_enter(const WorkWindow& w, Qt::Key key = Qt::Key_Return) {
        // Qt reports the keypad's Enter as Key_Enter with the keypad modifier, so a shortcut that
        // compares modifiers exactly would miss it. The helper sends the same combination a real
        // keypad does.
        const Qt::KeyboardModifiers mods =
            key == Qt::Key_Enter ? Qt::ControlModifier | Qt::KeypadModifier : Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::keyClick(input(w), key, mods);
    }
    // Lists the sends in the order they reached the server. One that the server drops is listed
    // too, which lets tests count sends that never get an answer.
    [[nodiscard]] QStringList sent_texts() const {
        QStringList out;
        for (const QJsonObject& f : _stub->received())
            if (f.value(QStringLiteral("type")).toString() == QLatin1String("send"))
                out.append(f.value(QStringLiteral("text")).toString());
        return out;
    }
    // Nothing is pushed to the window: it learns of the message when it next asks for the history.
    void say_user(const QString& text) {
        _said.append(Obj{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("text"), text}});
    }

private slots:
    void init() {
        AppPaths::set_user_dir(_dir.path());
        FloorData::reset();
        // The directory and the draft store outlast a single test, so a draft left by one test
        // would otherwise turn up in the next one's input when the same employee is opened.
        for (const char* who : {"alice", "bob"})
            Drafts::set_value(QStringLiteral("input:") + QLatin1String(who), QJsonValue());
        // The old clock is destroyed here. By then cleanup() has removed the client that pointed
        // to it, and the last test's window has gone out of scope.
        _clock = std::make_unique<FakeClock>();
        _said = QJsonArray{Obj{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("text"), QStringLiteral("안녕하세요")}}};
        _stub = std::make_unique<HomeStub>(HomeStub::Options{});
        _stub->set_handler(QStringLiteral("history"), [this](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return Obj{{QStringLiteral("messages"), _said}};
        });
        // The server has to listen before the client opens, because the port passed on below comes
        // from it.
        QVERIFY(_stub->listen());
        _bridge = std::make_unique<BridgeClient>();
        _bridge->set_clock(_clock.get());
        // The spy is in place before open(), so the signal cannot slip by between the call and the
        // wait.
        QSignalSpy up(_bridge.get(), &BridgeClient::connected);
        QCOMPARE(_bridge->open(QStringLiteral("127.0.0.1"), _stub->port(), QStringLiteral("demo-key")),
                 BridgeClient::OpenError::Ok);
        QVERIFY(up.wait(5000));
    }
    void cleanup() {
        // The client goes before its server, so it never sees the server's end as a lost
        // connection.
        _bridge.reset();
        _stub.reset();
    }

    // After the connection closes, the checks follow the click with no tick and no wait: the text
    // has to be back in the input, with the notice in the conversation, before the click returns.
    void a_send_without_connection_comes_back_at_once() {
        WorkWindow w;
        setup(w);
        open(w, alice(QStringLiteral("idle")));
        _bridge->close();
        type(w, QStringLiteral("빌드해 줘"));
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        QCOMPARE(input(w)->toPlainText(), QStringLiteral("빌드해 줘"));
        QVERIFY(w.conversation_text().contains(QStringLiteral("보내지 못했습니다: 집 PC에 연결되어 있지 않아요\n쓰신 글은 입력칸에 다시 넣어 두었습니다.")));
        QVERIFY(!shows_pending(w, QStringLiteral("빌드해 줘")));
        QVERIFY(line(w).isEmpty());
        QVERIFY(send_button(w)->isEnabled());
    }

    void an_unconfirmed_send_is_given_up_unless_the_history_shows_it_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("no sign of it") << false;
        QTest::newRow("the history shows it") << true;
    }
    // Timeline of a send without an answer: at 8 s the warning shows and the button is free again,
    // at 20 s the send is given up. In between, a history that holds the text settles it as sent.
    void an_unconfirmed_send_is_given_up_unless_the_history_shows_it() {
        QFETCH(bool, confirmed);
        _stub->set_drop(QStringLiteral("send"));
        WorkWindow w;
        setup(w);
        open(w, alice(QStringLiteral("idle")));
        type(w, QStringLiteral("빌드해 줘"));
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        QVERIFY(line(w).startsWith(QStringLiteral("↑ 보내는 중")));
        QVERIFY(!send_button(w)->isEnabled());
        QVERIFY(input(w)->toPlainText().isEmpty());

        // The same text again while it is still on its way: nothing goes, the input keeps it.
        type(w, QStringLiteral("빌드해 줘"));
        // The shortcut is used because the button is disabled while the send is pending. The text
        // equals the one on its way, so it is held back; a different text would go, as
        // ctrl_enter_sends_and_enter_breaks_the_line shows.
        ctrl_enter(w);
        _sync();
        QCOMPARE(sent_texts(), QStringList{QStringLiteral("빌드해 줘")});
        QCOMPARE(input(w)->toPlainText(), QStringLiteral("빌드해 줘"));
        // Selecting everything makes the next typing replace the leftover text. The Return after
        // it leaves the new draft ending in one line break, which matters when the failed text is
        // put back below it.
        input(w)->selectAll();
        type(w, QStringLiteral("다음 일"));
        QTest::keyClick(input(w), Qt::Key_Return);

        tick(w, 8000);
        QVERIFY(line(w).startsWith(QStringLiteral("⚠ 전송이 확인되지 않았습니다. 네트워크를 확인하는 중")));
        QVERIFY(send_button(w)->isEnabled());
        if (confirmed) {
            say_user(QStringLiteral("빌드해 줘"));
            tick(w, 4000); // the history poll while a send is pending
            QTRY_VERIFY(line(w).isEmpty());
            // 8000 + 4000 + 8100 = 20100 ms, just past the give-up at 20 s: a send the history
            // confirmed must not be put back then.
            tick(w, 8100);
            QCOMPARE(input(w)->toPlainText(), QStringLiteral("다음 일\n"));
            QVERIFY(!w.conversation_text().contains(QStringLiteral("보내지 못했습니다")));
            return;
        }
        // 8000 + 11900 = 19900 ms is still inside the wait, so the draft is untouched; the 200 ms
        // that follow bring it to 20100 and the send is given up.
        tick(w, 11900);
        QVERIFY(line(w).startsWith(QStringLiteral("⚠")));
        QCOMPARE(input(w)->toPlainText(), QStringLiteral("다음 일\n"));
        tick(w, 200);
        // The failed text goes below the newer draft with one blank line between. The draft
        // already ended in a line break, so only one more was added; a draft without one, such as
        // 메모 in a_failed_send_of_an_earlier_opening_is_kept, gets two.
        QCOMPARE(input(w)->toPlainText(), QStringLiteral("다음 일\n\n빌드해 줘"));
        QVERIFY(w.conversation_text().contains(QStringLiteral("보내지 못했습니다: 응답이 없습니다 (네트워크를 확인하세요)")));
        QVERIFY(!shows_pending(w, QStringLiteral("빌드해 줘")));
        QVERIFY(line(w).isEmpty());
    }

    // The sign-in check before a send may wait long on a home PC that stopped answering: the activity
    // line says so from the first moment, warns once the send's own time-out has passed, and goes when
    // the check lets the send through or drops it.
    void the_sign_in_check_before_a_send_is_shown_data() {
        QTest::addColumn<bool>("passes"); // the check lets the send through; else it is cancelled
        QTest::addColumn<bool>("reopened"); // the window opened for another employee meanwhile
        QTest::newRow("let through") << true << false;
        QTest::newRow("cancelled") << false << false;
        QTest::newRow("let through after another opened") << true << true;
    }
    // The gate receives the rest of the send as a function and the test keeps it. Calling it lets
    // the send go on, and destroying it uncalled cancels the send, so the window has to notice
    // both.
    void the_sign_in_check_before_a_send_is_shown() {
        QFETCH(bool, passes);
        QFETCH(bool, reopened);
        _stub->set_hold(QStringLiteral("send"));
        WorkWindow w;
        setup(w);
        std::function<void()> held;
        w.login_gate = [&held](std::function<void()> then) { held = std::move(then); };
        open(w, alice(QStringLiteral("idle")));
        type(w, QStringLiteral("빌드해 줘"));
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        QVERIFY(held);
        QVERIFY(line(w).startsWith(QStringLiteral("↑ 보내기 전에 로그인 상태를 확인하는 중")));
        QVERIFY(!send_button(w)->isEnabled());
        // 7900 ms is short of the 8 s limit and 7900 + 600 = 8500 is past it, with enough room for
        // the half-second recompute to fall after the limit.
        tick(w, 7900);
        QVERIFY(line(w).startsWith(QStringLiteral("↑ 보내기 전에")));
        tick(w, 600); // the line is recomputed each half second
        QVERIFY(line(w).startsWith(QStringLiteral("⚠ 집 PC가 답하지 않습니다. 네트워크를 확인하는 중")));
        if (reopened) {
            open(w, rec(QStringLiteral("bob"), QStringLiteral("idle")));
            type(w, QStringLiteral("bob에게"));
            // The function belongs to alice's opening. Called while bob is shown, it must send
            // nothing to either of them and leave bob's draft as it is.
            held();
            _sync();
            QVERIFY(sent_texts().isEmpty());
            QCOMPARE(input(w)->toPlainText(), QStringLiteral("bob에게"));
            QVERIFY(line(w).isEmpty());
        } else if (passes) {
            held();
            QVERIFY(line(w).startsWith(QStringLiteral("↑ 보내는 중")));
            QVERIFY(input(w)->toPlainText().isEmpty());
            _sync();
            QCOMPARE(sent_texts(), QStringList{QStringLiteral("빌드해 줘")});
        } else {
            // Nothing was called, so the release itself has to clear the line and free the button.
            // The text never left the input.
            held = nullptr; // the gate drops the send with its dialog
            QVERIFY(line(w).isEmpty());
            QVERIFY(send_button(w)->isEnabled());
            QCOMPARE(input(w)->toPlainText(), QStringLiteral("빌드해 줘"));
        }
        // Releasing a function that has already run must not bring the check's warning back. In
        // the cancelled row it is already empty and this does nothing.
        held = nullptr;
        QVERIFY(!line(w).startsWith(QStringLiteral("⚠ 집 PC")));
    }

    // The answer to a send is lost while the home PC did queue it: at the give-up the queue tells, and a
    // send it holds (a copy more than when it was sent) counts as sent and is never put back to go twice.
    void an_unconfirmed_send_the_queue_holds_counts_as_sent_data() {
        QTest::addColumn<bool>("earlier");   // the queue held a copy of the text before the send
        QTest::addColumn<bool>("queued");    // the home PC queued the send
        QTest::addColumn<QString>("note");   // empty: given up
        QTest::newRow("queued") << false << true << QStringLiteral("앞에 일이 있어 줄을 섰습니다 (1번째)");
        QTest::newRow("not queued") << false << false << QString();
        QTest::newRow("only an earlier copy queued") << true << false << QString();
        QTest::newRow("an earlier copy and this one queued") << true << true << QStringLiteral("앞에 일이 있어 줄을 섰습니다 (2번째)");
    }
    // What decides is the number of copies of the text in the queue, compared between the send and
    // the give-up. With an earlier copy the count starts at 1: going to 2 means the send arrived,
    // staying at 1 means it did not. Merely finding the text in the queue would wrongly pass the
    // third row.
    void an_unconfirmed_send_the_queue_holds_counts_as_sent() {
        QFETCH(bool, earlier);
        QFETCH(bool, queued);
        QFETCH(QString, note);
        const QString text = QStringLiteral("테스트 돌려 줘");
        QJsonArray items;
        if (earlier)
            items.append(Obj{{QStringLiteral("id"), QStringLiteral("q0")}, {QStringLiteral("text"), text}});
        // Both handlers share the list by reference, so a send the server queues appears in the
        // next listing.
        _stub->set_handler(QStringLiteral("instructions.list"), [&items](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return Obj{{QStringLiteral("items"), items}};
        });
        // The answer claims the send was queued even in the rows where it was not. The hold keeps
        // it from the window, so the outcome can rest only on the listing.
        _stub->set_handler(QStringLiteral("send"), [&items, queued](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            const Obj item{{QStringLiteral("id"), QStringLiteral("q1")}, {QStringLiteral("text"), req.value(QStringLiteral("text"))}};
            if (queued)
                items.append(item);
            return Obj{{QStringLiteral("queued"), true}, {QStringLiteral("item"), item}};
        });
        // With a hold the handler still runs and can queue the item, but its answer stays back.
        _stub->set_hold(QStringLiteral("send")); // the answer is lost on the way
        WorkWindow w;
        setup(w);
        w.set_role({}, 3);
        open(w, alice(QStringLiteral("working")));
        // The queue has to be loaded before the send, since the copies it holds at that moment are
        // what the later count is compared with.
        QTRY_COMPARE(w.queue().size(), earlier ? 1 : 0);
        type(w, text);
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        _sync();
        tick(w, 8000);
        QVERIFY(line(w).startsWith(QStringLiteral("⚠")));
        // 8000 + 12000 reaches the 20 s give-up. The queue's answer then comes over the
        // connection, so the outcome below is waited for in real time.
        tick(w, 12000);
        if (note.isEmpty()) {
            QTRY_COMPARE(input(w)->toPlainText(), text);
            QVERIFY(w.conversation_text().contains(QStringLiteral("보내지 못했습니다: 응답이 없습니다 (네트워크를 확인하세요)")));
            QCOMPARE(w.queue().size(), earlier ? 1 : 0);
        } else {
            QTRY_VERIFY(any_label(w, note));
            QVERIFY(input(w)->toPlainText().isEmpty());
            QVERIFY(!w.conversation_text().contains(QStringLiteral("보내지 못했습니다")));
            QCOMPARE(w.queue().size(), earlier ? 2 : 1);
        }
        QVERIFY(!shows_pending(w, text));
        QVERIFY(line(w).isEmpty() || !line(w).startsWith(QStringLiteral("⚠")));
        // One send in all: the window neither repeats it by itself nor sends it again after the
        // give-up.
        QCOMPARE(sent_texts(), QStringList{text});
    }

    void a_queued_send_leaves_a_note_instead_of_a_bubble_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QJsonArray>("before");   // the queue before the send
        QTest::addColumn<QJsonValue>("position"); // in the answer; undefined for none
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("queued");
        const QJsonArray none;
        const QJsonArray one{Obj{{QStringLiteral("id"), QStringLiteral("q0")}, {QStringLiteral("text"), QStringLiteral("먼저 할 일")}}};
        const QJsonArray same{Obj{{QStringLiteral("id"), QStringLiteral("q1")}, {QStringLiteral("text"), QStringLiteral("테스트 돌려 줘")}}};
        QTest::newRow("folder trust") << QStringLiteral("needs_trust") << none << QJsonValue(1)
                                      << QStringLiteral("민지님이 폴더 신뢰를 기다리고 있어요. 신뢰를 허락하면 보낼게요") << 1;
        QTest::newRow("starting") << QStringLiteral("starting") << none << QJsonValue(1)
                                  << QStringLiteral("민지님이 준비되면 보낼게요") << 1;
        QTest::newRow("busy, with its place") << QStringLiteral("working") << one << QJsonValue(2)
                                              << QStringLiteral("앞에 일이 있어 줄을 섰습니다 (2번째)") << 2;
        // Without a position in the answer, the place is the queue's length once the new item is
        // in: one item before it, so 2번째.
        QTest::newRow("busy, no place: the queue's length") << QStringLiteral("working") << one << QJsonValue(QJsonValue::Undefined)
                                                            << QStringLiteral("앞에 일이 있어 줄을 섰습니다 (2번째)") << 2;
        // The queue already lists q1 when the answer naming q1 arrives. The item must not be added
        // twice, so the length stays 1 and the note says 1번째.
        QTest::newRow("its item already listed") << QStringLiteral("working") << same << QJsonValue(QJsonValue::Undefined)
                                                 << QStringLiteral("앞에 일이 있어 줄을 섰습니다 (1번째)") << 1;
    }
    // The server answers that the send was queued and names the item. The window then has to drop
    // the pending bubble, add the item to its queue if it is not there yet, and word the note by
    // the employee's state.
    void a_queued_send_leaves_a_note_instead_of_a_bubble() {
        QFETCH(QString, state);
        QFETCH(QJsonArray, before);
        QFETCH(QJsonValue, position);
        QFETCH(QString, note);
        QFETCH(int, queued);
        _stub->set_handler(QStringLiteral("send"), [position](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            Obj result{{QStringLiteral("queued"), true},
                       {QStringLiteral("item"), Obj{{QStringLiteral("id"), QStringLiteral("q1")}, {QStringLiteral("text"), req.value(QStringLiteral("text"))}}}};
            if (!position.isUndefined())
                result.insert(QStringLiteral("position"), position);
            return result;
        });
        WorkWindow w;
        setup(w);
        open(w, alice(state));
        // The queue is handed to the window directly after opening, so it is in place before the
        // send without waiting for a listing.
        w.on_instructions(QStringLiteral("alice"), before);
        type(w, QStringLiteral("테스트 돌려 줘"));
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        QTRY_VERIFY(any_label(w, note));
        QCOMPARE(w.queue().size(), queued);
        QVERIFY(!shows_pending(w, QStringLiteral("테스트 돌려 줘")));
        QVERIFY(!line(w).startsWith(QStringLiteral("↑")));
        QVERIFY(send_button(w)->isEnabled());
    }

    void the_activity_row_follows_sends_state_and_connection_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<Obj>("extra");
        // Here "hold" stands for a dropped send, set up with set_drop and not set_hold.
        QTest::addColumn<QString>("send"); // "", "hold" (no answer) or "ok"
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QString>("line"); // how the line begins; empty for no line
        QTest::addColumn<bool>("revive");
        QTest::addColumn<bool>("bubble");
        QTest::addColumn<bool>("can_send");
        const Obj plain;
        const QString lost_work = QStringLiteral("연결이 끊겼습니다. 다시 연결되면 민지님이 아직 일하는 중인지 확인합니다.");
        QTest::newRow("sending while it works") << "working" << plain << "hold" << false << "↑ 보내는 중" << false << true << false;
        QTest::newRow("sent while idle") << "idle" << plain << "ok" << false << "✓ 전달됨 · 민지님이 받는 중" << false << false << true;
        QTest::newRow("sent while it works") << "working" << plain << "ok" << false << "" << false << true << true;
        QTest::newRow("working") << "working" << plain << "" << false << "" << false << true << true;
        QTest::newRow("stale while it works")
            << "working" << plain << "" << true << "연결이 끊겨 마지막으로 받은 대화를 보여 줍니다. 다시 연결되면 새로 고칩니다."
            << false << false << true;
        // Two conditions meet here, a pending send and a lost history. The line is about the work
        // whose state is no longer known, and the button stays disabled because the send is still
        // out.
        QTest::newRow("stale while sending") << "working" << plain << "hold" << true << lost_work << false << false << false;
        QTest::newRow("offline with a reason")
            << "offline" << Obj{{QStringLiteral("detail"), QStringLiteral("gone")}, {QStringLiteral("detailCode"), QStringLiteral("no_session")}}
            << "" << false << "민지님이 퇴근 상태예요 (작업 창이 닫힘). [다시 출근]을 누르면 하던 대화를 이어받아요." << true << false << false;
        QTest::newRow("offline") << "offline" << plain << "" << false
                                 << "민지님이 퇴근 상태예요. [다시 출근]을 누르면 하던 대화를 이어받아요." << true << false << false;
        // A dismissed employee is offline too, but gets neither the line nor the button that calls
        // an employee back.
        QTest::newRow("fired") << "offline" << Obj{{QStringLiteral("fired"), true}} << "" << false << "" << false << false << false;
    }
    // Each row combines a state, a send and a failed history poll, then checks the line, the
    // bubble, the send button and the way back to work together, since they have to agree. The
    // local variable line hides the helper of that name, hence this->line.
    void the_activity_row_follows_sends_state_and_connection() {
        QFETCH(QString, state);
        QFETCH(Obj, extra);
        QFETCH(QString, send);
        QFETCH(bool, stale);
        QFETCH(QString, line);
        QFETCH(bool, revive);
        QFETCH(bool, bubble);
        QFETCH(bool, can_send);
        if (send == QLatin1String("hold"))
            _stub->set_drop(QStringLiteral("send"));
        else
            _stub->set_handler(QStringLiteral("send"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) { return Obj(); });
        WorkWindow w;
        setup(w);
        QSignalSpy revived(&w, &WorkWindow::revive_requested);
        open(w, alice(state, extra));
        if (!send.isEmpty()) {
            type(w, QStringLiteral("문서 고쳐 줘"));
            QTest::mouseClick(send_button(w), Qt::LeftButton);
            _sync();
        }
        if (stale) {
            _stub->set_failure(QStringLiteral("history"), QStringLiteral("끊김"));
            // 4 s brings the next history poll, which now fails, but stays under the send's 8 s
            // limit. In the row with a pending send the line is therefore not yet the time-out
            // warning.
            tick(w, 4000);
            _sync();
            QTRY_VERIFY(!this->line(w).isEmpty());
        }
        if (line.isEmpty())
            QTRY_VERIFY2(this->line(w).isEmpty(), qPrintable(this->line(w)));
        else
            QTRY_VERIFY2(this->line(w).startsWith(line), qPrintable(this->line(w)));
        QCOMPARE(typing(w), bubble);
        QCOMPARE(send_button(w)->isEnabled(), can_send);
        // The search also finds hidden buttons, so the button is there in each row and only its
        // hidden flag differs.
        QPushButton* again = button(w, QStringLiteral("다시 출근"));
        QCOMPARE(!again->isHidden(), revive);
        if (revive) {
            QTest::mouseClick(again, Qt::LeftButton);
            QCOMPARE(revived.size(), 1);
            // The signal carries the employee's internal name, not the display name on the screen.
            QCOMPARE(revived.at(0).at(0).toString(), QStringLiteral("alice"));
        }
    }

    // Seconds are cut, not rounded: at 2600 ms there is no count yet, and at 2600 + 500 = 3100 ms
    // it reads 3초.
    void the_typing_bubble_counts_seconds_after_three() {
        WorkWindow w;
        setup(w);
        open(w, alice(QStringLiteral("working")));
        QVERIFY(typing(w));
        QVERIFY(typing_text(w).endsWith(QStringLiteral("  생각하며 일하는 중")));
        const QString first = typing_text(w);
        tick(w, 2600);
        QVERIFY(!typing_text(w).contains(QStringLiteral("초")));
        QVERIFY(typing_text(w) != first); // the beat moved on
        tick(w, 500);
        QVERIFY2(typing_text(w).endsWith(QStringLiteral("생각하며 일하는 중  ·  3초")), qPrintable(typing_text(w)));
        w.update_employee(alice(QStringLiteral("idle")));
        QVERIFY(!typing(w));
    }

    // The bubble's text grows with its beat and its seconds; the stop beside it stays where it is.
    void the_stop_stays_put_as_the_bubble_counts_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("800 px") << 800;
        QTest::newRow("compact, 380 px") << 380;
    }
    // The stop's place is measured once and compared after each change of the text. The steps take
    // the count through one, two, three and four digits, since a longer number is what could push
    // the button aside.
    void the_stop_stays_put_as_the_bubble_counts() {
        QFETCH(int, width);
        WorkWindow w;
        setup(w);
        w.resize(width, 600);
        w.show();
        open(w, alice(QStringLiteral("working")));
        QVERIFY(typing(w) && stop(w)->isVisible());
        const auto stop_x = [&w] {
            // A changed text only posts a layout request. Delivering it here applies the new
            // layout before measuring; otherwise the old position would be read and the test would
            // pass without proving anything.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return stop(w)->mapTo(&w, QPoint(0, 0)).x();
        };
        tick(w, 16);
        const int x = stop_x();
        QSet<QString> seen;
        // After the first 16 ms these add up to 1001016 ms, so the last text reads 1001초. On the
        // way come four steps without a count, then 4초, 11초 and 101초.
        for (const int ms : {500, 500, 500, 500, 2000, 7000, 90000, 900000}) {
            tick(w, ms);
            seen.insert(typing_text(w));
            QVERIFY2(stop_x() == x, qPrintable(QStringLiteral("%1 -> %2 at %3").arg(x).arg(stop_x()).arg(typing_text(w))));
        }
        QVERIFY2(typing_text(w).endsWith(QStringLiteral("1001초")), qPrintable(typing_text(w)));
        // Four of the eight texts differ by their seconds, so at least two more have to come from
        // the beat. This shows the text really changed while the button stood still.
        QVERIFY(seen.size() >= 6);
        QVERIFY(stop(w)->mapTo(&w, QPoint(stop(w)->width(), 0)).x() <= w.width()); // whole in view
    }

    void the_stop_takes_two_presses_data() {
        QTest::addColumn<QString>("error"); // of the stop's answer; null for success
        QTest::addColumn<QString>("line");
        // A null error means the stop succeeds, while an empty but non-null one is a refusal
        // without a reason. The test tells them apart with isNull(), so the two must not be
        // exchanged.
        QTest::newRow("stopped") << QString() << QString();
        QTest::newRow("refused") << QStringLiteral("못 멈춰요") << QStringLiteral("못 멈춰요");
        QTest::newRow("refused without a reason") << QStringLiteral("") << QStringLiteral("멈추지 못했어요");
    }
    // An unanswered send is pending throughout, to see what the stop does to it: a stop that
    // worked clears its bubble and the line, a refused one keeps the bubble and shows the refusal.
    // The clock moves 5 s in all, under the 8 s after which the send's own warning would take the
    // line.
    void the_stop_takes_two_presses() {
        QFETCH(QString, error);
        QFETCH(QString, line);
        _stub->set_drop(QStringLiteral("send"));
        if (error.isNull())
            _stub->set_handler(QStringLiteral("stop"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
                return Obj{{QStringLiteral("stopped"), true}};
            });
        else
            _stub->set_failure(QStringLiteral("stop"), error);
        WorkWindow w;
        setup(w);
        open(w, alice(QStringLiteral("working")));
        type(w, QStringLiteral("그만하고 이거 해"));
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        QPushButton* s = stop(w);
        QVERIFY(!s->isHidden());
        QCOMPARE(s->text(), QStringLiteral("멈추기"));

        // A first press only arms it, and 4 s later it disarms by itself.
        QTest::mouseClick(s, Qt::LeftButton);
        QCOMPARE(s->text(), QStringLiteral("한 번 더 누르면 멈춰요"));
        QCOMPARE(s->toolTip(), QStringLiteral("민지님이 하던 일을 멈춥니다. 이미 고친 파일은 그대로 남아요."));
        tick(w, 3900);
        QCOMPARE(s->text(), QStringLiteral("한 번 더 누르면 멈춰요"));
        // 3900 + 100 is exactly 4 s, so the button disarms on reaching the limit and not only
        // after it.
        tick(w, 100);
        QCOMPARE(s->text(), QStringLiteral("멈추기"));
        _sync();
        QVERIFY(!_stub->received_types().contains(QStringLiteral("stop")));

        QTest::mouseClick(s, Qt::LeftButton);
        // One second after the new first press it is still armed, so the next press really asks to
        // stop.
        tick(w, 1000);
        QTest::mouseClick(s, Qt::LeftButton);
        QCOMPARE(s->text(), QStringLiteral("멈추기"));
        // No event loop runs between the press and this check, so the answer cannot have come yet.
        // The button stays disabled until it does, which keeps a further press from asking twice.
        QVERIFY(!s->isEnabled());
        QTRY_VERIFY(s->isEnabled());
        QCOMPARE(_stub->received_types().count(QStringLiteral("stop")), 1);
        // Both lists follow the order of arrival, so the index found in the types picks out the
        // matching request.
        const QJsonObject req = _stub->received().at(_stub->received_types().indexOf(QStringLiteral("stop")));
        QCOMPARE(req.value(QStringLiteral("name")).toString(), QStringLiteral("alice"));
        if (line.isEmpty()) {
            QVERIFY(!shows_pending(w, QStringLiteral("그만하고 이거 해")));
            QVERIFY(this->line(w).isEmpty());
        } else {
            QVERIFY(shows_pending(w, QStringLiteral("그만하고 이거 해")));
            QCOMPARE(this->line(w), line);
        }
    }

    void the_stop_is_for_whoever_gave_the_work_data() {
        QTest::addColumn<Obj>("me");         // the app's user; empty for the owner
        QTest::addColumn<Obj>("instructor"); // who gave the running work
        QTest::addColumn<bool>("shown");
        const auto exec = [](const char* account, const char* name) {
            return Obj{{QStringLiteral("role"), QStringLiteral("exec")},
                       {QStringLiteral("account"), QString::fromUtf8(account)},
                       {QStringLiteral("name"), QString::fromUtf8(name)}};
        };
        const Obj owner{{QStringLiteral("role"), QStringLiteral("owner")}, {QStringLiteral("account"), QString()}, {QStringLiteral("name"), QString()}};
        QTest::newRow("the owner, an executive's work") << Obj() << exec("a2", "이서") << true;
        QTest::newRow("an executive, his own work") << exec("a1", "김현") << exec("a1", "김현") << true;
        QTest::newRow("an executive, another's work") << exec("a1", "김현") << exec("a2", "김현") << false;
        QTest::newRow("an executive, the owner's work") << exec("a1", "김현") << owner << false;
        QTest::newRow("an executive, work without an account: a name proves nothing") << exec("a1", "김현") << exec("", "김현") << false;
        QTest::newRow("an executive, placeholder names only") << exec("", "임원") << exec("", "임원") << false;
    }
    // Ownership goes by account. Equal names with different accounts do not match, and an empty
    // account matches nobody, not even another empty one. The owner may stop work whoever gave it.
    void the_stop_is_for_whoever_gave_the_work() {
        QFETCH(Obj, me);
        QFETCH(Obj, instructor);
        QFETCH(bool, shown);
        WorkWindow w;
        setup(w);
        w.set_role(me, 3);
        open(w, alice(QStringLiteral("working"), Obj{{QStringLiteral("instructor"), instructor}}));
        // The bubble shows in each row, so only the stop beside it depends on who gave the work.
        QVERIFY(typing(w));
        QCOMPARE(!stop(w)->isHidden(), shown);
    }

    void a_failed_send_of_an_earlier_opening_is_kept_data() {
        QTest::addColumn<bool>("timeout");
        QTest::addColumn<bool>("same");    // reopened on the same employee, not another
        QTest::addColumn<bool>("arrived"); // the history shows it after all
        QTest::newRow("refused, another employee shown") << false << false << false;
        QTest::newRow("no answer, another employee shown") << true << false << false;
        QTest::newRow("refused, opened again") << false << true << false;
        QTest::newRow("no answer, opened again") << true << true << false;
        QTest::newRow("no answer, opened again, it arrived") << true << true << true;
    }
    // The window is opened again while a send is still out, so the failure arrives in a different
    // opening. For the same employee the text returns to the input with a notice in the
    // conversation; with another one shown it goes into the first one's stored draft and a toast
    // tells of it.
    void a_failed_send_of_an_earlier_opening_is_kept() {
        QFETCH(bool, timeout);
        QFETCH(bool, same);
        QFETCH(bool, arrived);
        if (timeout) {
            _stub->set_drop(QStringLiteral("send"));
        } else {
            // The delay leaves time to write the new draft and open the window again before the
            // refusal arrives.
            _stub->set_delay(QStringLiteral("send"), 300);
            _stub->set_failure(QStringLiteral("send"), QStringLiteral("바빠요"));
        }
        WorkWindow w;
        setup(w);
        QSignalSpy toasts(&w, &WorkWindow::toast_requested);
        open(w, alice(QStringLiteral("idle")));
        type(w, QStringLiteral("로그 정리해 줘"));
        QTest::mouseClick(send_button(w), Qt::LeftButton);
        type(w, QStringLiteral("메모")); // a new draft for her, written while the send is on its way
        // Added before the reopening, so the first history of the new opening already holds the
        // message.
        if (arrived)
            say_user(QStringLiteral("로그 정리해 줘"));
        open(w, same ? alice(QStringLiteral("idle")) : rec(QStringLiteral("bob"), QStringLiteral("idle")));
        if (timeout)
            tick(w, 8000);
        const QString kept = QStringLiteral("메모\n\n로그 정리해 줘");
        if (same && timeout) {
            // Not known at once: the history of the new opening has the give-up's wait to show it.
            QCOMPARE(input(w)->toPlainText(), QStringLiteral("메모"));
            // 8000 + 12000 reaches the 20 s give-up. With another employee shown there is no such
            // wait: the time-out at 8 s is enough for the toast.
            tick(w, 12000);
        }
        if (arrived) {
            QCOMPARE(input(w)->toPlainText(), QStringLiteral("메모"));
            QVERIFY(!w.conversation_text().contains(QStringLiteral("보내지 못했습니다")));
            return;
        }
        if (same) {
            QTRY_COMPARE(input(w)->toPlainText(), kept);
            QVERIFY(w.conversation_text().contains(QStringLiteral("보내지 못했습니다")));
            QVERIFY(toasts.isEmpty());
            return;
        }
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("민지님에게 보내지 못한 글을 입력칸에 다시 넣어 두었어요"));
        // alice's stored draft holds what was typed before the switch, with the failed text below
        // it, so neither is lost.
        QCOMPARE(Drafts::get_value(QStringLiteral("input:alice")).toString(), kept);
        // bob's input and conversation stay untouched by a failure that is not his.
        QVERIFY(input(w)->toPlainText().isEmpty());
        QVERIFY(!w.conversation_text().contains(QStringLiteral("보내지 못했습니다")));
    }

    void ctrl_enter_sends_and_enter_breaks_the_line() {
        _stub->set_drop(QStringLiteral("send"));
        WorkWindow w;
        setup(w);
        open(w, alice(QStringLiteral("idle")));
        type(w, QStringLiteral("줄 하나"));
        // Both Enter keys break the line, so the two presses leave one blank line between the
        // texts.
        QTest::keyClick(input(w), Qt::Key_Return);
        QTest::keyClick(input(w), Qt::Key_Enter, Qt::KeypadModifier);
        type(w, QStringLiteral("줄 둘"));
        QCOMPARE(input(w)->toPlainText(), QStringLiteral("줄 하나\n\n줄 둘"));
        ctrl_enter(w);
        QVERIFY(input(w)->toPlainText().isEmpty());
        QVERIFY(!send_button(w)->isEnabled());
        // While the button waits for that send, the keypad's Enter with Ctrl still sends.
        type(w, QStringLiteral("둘째"));
        // The disabled button stops clicks only. This text differs from the one on its way, so the
        // shortcut sends it and both arrive in order.
        ctrl_enter(w, Qt::Key_Enter);
        QVERIFY(input(w)->toPlainText().isEmpty());
        _sync();
        QCOMPARE(sent_texts(), (QStringList{QStringLiteral("줄 하나\n\n줄 둘"), QStringLiteral("둘째")}));

        // To an employee who is off, the input takes nothing and nothing goes.
        w.update_employee(alice(QStringLiteral("offline")));
        QVERIFY(input(w)->isReadOnly());
        type(w, QStringLiteral("퇴근했나"));
        ctrl_enter(w);
        QVERIFY(input(w)->toPlainText().isEmpty());
        _sync();
        // Still the two sends from before; the probe has made sure that a third would have arrived
        // by now.
        QCOMPARE(sent_texts().size(), 2);
    }
};

// Supplies main() with an application object and runs the private slots as tests, each between
// init() and cleanup(). The class has Q_OBJECT in a source file, so the generated moc code has to
// be included below it.
QTEST_MAIN(TestWorkSend)
#include "tst_work_send.moc"
