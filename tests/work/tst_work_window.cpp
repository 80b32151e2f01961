// The work window's service operations against the stand-in home server.
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "home/home_stub.h"
#include "work/ask_relay.h"
#include "work/laptop_viewer.h"
#include "work/work_window.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestWorkWindow : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<BridgeClient> _bridge;
    QJsonObject _alice{{QStringLiteral("name"), QStringLiteral("alice")},
                       {QStringLiteral("state"), QStringLiteral("idle")},
                       {QStringLiteral("engine"), QStringLiteral("claude")}};

private slots:
    void init() {
        AppPaths::set_user_dir(_dir.path());
        _stub = std::make_unique<HomeStub>(HomeStub::Options{});
        QVERIFY(_stub->listen());
        _bridge = std::make_unique<BridgeClient>();
        QSignalSpy up(_bridge.get(), &BridgeClient::connected);
        QCOMPARE(_bridge->open(QStringLiteral("127.0.0.1"), _stub->port(), QStringLiteral("demo-key")),
                 BridgeClient::OpenError::Ok);
        QVERIFY(up.wait(5000));
    }
    void cleanup() {
        _bridge.reset();
        _stub.reset();
    }

    void history_shows_only_the_latest_answer() {
        int calls = 0;
        _stub->set_handler(QStringLiteral("history"), [&calls](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            ++calls;
            return QJsonObject{{QStringLiteral("messages"),
                                QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                                       {QStringLiteral("text"), QStringLiteral("answer %1").arg(calls)},
                                                       {QStringLiteral("limit"), req.value(QStringLiteral("limit"))}}}}};
        });
        WorkWindow w;
        w.bridge = _bridge.get();
        w.open(_alice);
        w._load_history(); // a newer request: only its answer is shown
        QTRY_VERIFY(w.conversation_text().contains(QStringLiteral("answer 2")));
        QVERIFY(!w.conversation_text().contains(QStringLiteral("answer 1")));
        const QJsonObject req = _stub->received().at(_stub->received_types().indexOf(QStringLiteral("history")));
        QCOMPARE(req.value(QStringLiteral("limit")).toInt(), WorkWindow::HISTORY_LIMIT);
    }

    void failed_history_says_why_while_nothing_shows() {
        _stub->set_failure(QStringLiteral("history"), QStringLiteral("꺼져 있어요"));
        WorkWindow w;
        w.bridge = _bridge.get();
        w.open(_alice);
        QTRY_COMPARE(w.conversation_text(), QStringLiteral("기록을 불러올 수 없습니다: 꺼져 있어요"));
    }

    void window_operations() {
        WorkWindow w;
        QSignalSpy closed(&w, &WorkWindow::closed);
        QSignalSpy mode(&w, &WorkWindow::mode_changed);
        w.close();
        QCOMPARE(closed.size(), 0); // hidden: nothing
        w.open(_alice);
        QCOMPARE(w.emp_name, QStringLiteral("alice"));
        w.set_expanded(true);
        w.set_expanded(true);
        QCOMPARE(mode.size(), 2); // every time, also unchanged

        QJsonObject bob = _alice;
        bob.insert(QStringLiteral("name"), QStringLiteral("bob"));
        bob.insert(QStringLiteral("state"), QStringLiteral("working"));
        w.update_employee(bob); // another employee: ignored
        QVERIFY(!w.working_clock_runs());
        QJsonObject working = _alice;
        working.insert(QStringLiteral("state"), QStringLiteral("working"));
        w.update_employee(working);
        QVERIFY(w.working_clock_runs());

        w.on_instructions(QStringLiteral("alice"), QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("next")}}});
        QCOMPARE(w.queue().size(), 1);
        w.on_instructions(QStringLiteral("bob"), {});
        QCOMPARE(w.queue().size(), 1);

        w.on_handoff({{QStringLiteral("id"), QStringLiteral("c1")}, {QStringLiteral("from"), QStringLiteral("bob")}});
        QVERIFY(w.handoffs().isEmpty());
        w.on_handoff({{QStringLiteral("id"), QStringLiteral("c1")}, {QStringLiteral("from"), QStringLiteral("alice")}});
        QCOMPARE(w.handoffs().size(), 1);

        w.set_suggestion(QStringLiteral("  테스트 돌려 줘 "));
        QCOMPARE(w.suggestion(), QStringLiteral("테스트 돌려 줘"));
        w.back();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!w.visible());
    }

    void chips_only_for_claude_and_the_owner() {
        _stub->set_handler(QStringLiteral("employee.tools"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("tools"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("browser")}}}}};
        });
        _stub->set_handler(QStringLiteral("employee.mcp.list"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("servers"), QJsonArray()}};
        });
        WorkWindow w;
        w.bridge = _bridge.get();
        w.open(_alice);
        QTRY_COMPARE(w.chips(), QStringList{QStringLiteral("browser")});
        w.set_role({{QStringLiteral("role"), QStringLiteral("exec")}}, 3);
        w.reload_mcp();
        QVERIFY(w.chips().isEmpty());
        QJsonObject codex = _alice;
        codex.insert(QStringLiteral("engine"), QStringLiteral("codex"));
        w.set_role({}, 3);
        w.open(codex);
        QTest::qWait(50);
        QVERIFY(w.chips().isEmpty());
    }

    void sending_waits_for_the_gate_and_a_failure_returns_the_text() {
        _stub->set_failure(QStringLiteral("send"), QStringLiteral("바빠요"));
        WorkWindow w;
        w.bridge = _bridge.get();
        std::function<void()> held;
        w.login_gate = [&held](std::function<void()> then) { held = std::move(then); };
        w.open(_alice);
        auto* input = w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"));
        input->setPlainText(QStringLiteral("빌드해 줘"));
        w._send();
        QVERIFY(held);
        QVERIFY(!_stub->received_types().contains(QStringLiteral("send")));
        held();
        QTRY_VERIFY(_stub->received_types().contains(QStringLiteral("send")));
        QTRY_COMPARE(input->toPlainText(), QStringLiteral("빌드해 줘"));
        QVERIFY(w.conversation_text().contains(QStringLiteral("바빠요")));
    }

    void viewer_titles_and_steps_back() {
        _stub->set_handler(QStringLiteral("files.dir"), [](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("path"), req.value(QStringLiteral("path"))}, {QStringLiteral("entries"), QJsonArray()}};
        });
        LaptopViewer v;
        v.bridge = _bridge.get();
        QSignalSpy closed(&v, &LaptopViewer::closed);
        v.open(QStringLiteral("alice"), QStringLiteral("앨리스"));
        QCOMPARE(v.title(), QStringLiteral("앨리스의 랩탑"));
        v.open(QStringLiteral("alice"));
        QCOMPARE(v.title(), QStringLiteral("alice의 랩탑"));
        v._list(QStringLiteral("src/app"));
        QTRY_COMPARE(v.cwd(), QStringLiteral("src/app"));
        v.back();
        QCOMPARE(v.cwd(), QStringLiteral("src"));
        v.back();
        v.back();
        QCOMPARE(closed.size(), 1);

        v.open_path(QStringLiteral("alice"), QString(), QStringLiteral("docs/plan.md"));
        QTRY_COMPARE(v.current(), QStringLiteral("docs/plan.md"));
        v.back(); // opened by a link: back closes
        QCOMPARE(closed.size(), 2);
    }

    void relay_delivers_only_awaited_answers() {
        AskRelay relay;
        relay.bridge = _bridge.get();
        relay.wait_for(QStringLiteral("Floor2"), QStringLiteral("q1"), QStringLiteral("h1"));
        relay._on_floor_event(QStringLiteral("floor3"), {{QStringLiteral("event"), QStringLiteral("ask.remote")},
                                                         {QStringLiteral("id"), QStringLiteral("q1")}});
        relay._on_floor_event(QStringLiteral("FLOOR2"), {{QStringLiteral("event"), QStringLiteral("ask.remote")},
                                                         {QStringLiteral("id"), QStringLiteral("q1")},
                                                         {QStringLiteral("ok"), true},
                                                         {QStringLiteral("text"), QStringLiteral("네")}});
        relay._on_floor_event(QStringLiteral("floor2"), {{QStringLiteral("event"), QStringLiteral("ask.remote")},
                                                         {QStringLiteral("id"), QStringLiteral("q1")}});
        QTRY_COMPARE(_stub->received_types().count(QStringLiteral("handoff.relay.answer")), 1);
        QTest::qWait(30);
        QCOMPARE(_stub->received_types().count(QStringLiteral("handoff.relay.fail")), 0);
        const QJsonObject sent = _stub->received().last();
        QCOMPARE(sent.value(QStringLiteral("handoff")).toString(), QStringLiteral("h1"));
        QCOMPARE(sent.value(QStringLiteral("text")).toString(), QStringLiteral("네"));
    }
};

QTEST_MAIN(TestWorkWindow)
#include "tst_work_window.moc"
