// The work window's service operations against the stand-in home server.
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "core/floor_data.h"
#include "core/peer_text.h"
#include "home/home_stub.h"
#include "work_fixture.h"
#include "work/ask_relay.h"
#include "work/chat/chat_view.h"
#include "work/chat/picture_overlay.h"
#include "work/laptop_viewer.h"
#include "work/work_window.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QBuffer>
#include <QImage>
#include <QtTest>

// Drives a WorkWindow, and in the last test an AskRelay, against a home server stub and checks
// what shows, what signals come out and which requests reach the stub. Qt Test calls init before a
// test function or data row and cleanup after it, so stub and bridge start fresh; ui.cfg is a
// file, so the tests that depend on it remove it first. A test usually sets the stub's answers,
// assigns clock and bridge, calls open and then waits with QTRY checks or _sync. Time-dependent
// tests move a FakeClock and call frame themselves. Request checks clear the stub's record first,
// so earlier traffic does not count.
class TestWorkWindow : public QObject {
    Q_OBJECT

    WorkFixture _fx;
    // Borrowed from the fixture's smart pointers and set again by init, so neither this nor the
    // bridge pointer may be deleted here or kept from one test to the next.
    HomeStub* _stub = nullptr;
    BridgeClient* _bridge = nullptr;
    // The base record: idle, so nothing is polled on account of the state, and with the engine
    // that gets chips. Tests that need another state, name or engine change a copy and leave this
    // one as it is.
    QJsonObject _alice{{QStringLiteral("name"), QStringLiteral("alice")},
                       {QStringLiteral("state"), QStringLiteral("idle")},
                       {QStringLiteral("engine"), QStringLiteral("claude")}};

    // Waits for a round trip to the stub, so that requests sent before it are recorded and their
    // answers are in. It leaves a "sync.probe" entry in the stub's record, which matters to a test
    // that compares the whole list.
    void _sync() { _fx.sync(); }
    static QPushButton* button(const QWidget& w, const QString& text) {
        // Searches all descendants and takes the first button whose text matches exactly. Callers
        // use the result without a null check, so a changed button label ends in a crash here
        // rather than in a failed comparison.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

private slots:
    // Qt Test runs this before every test function and every data row, so handlers, failures and
    // holds set on one stub do not carry over to the next test.
    void init() {
        _fx.start();
        _stub = _fx.stub.get();
        _bridge = _fx.bridge.get();
    }
    // Qt Test also calls this after a failed check, so a test that returns early still has its
    // fixture stopped.
    void cleanup() { _fx.stop(); }

    // Two requests go out, one from open and one from the direct call. The handler numbers its
    // answers, so "answer 2" must show and "answer 1" must not, even though both were answered.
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
        w.bridge = _bridge;
        w.open(_alice);
        w._load_history(); // a newer request: only its answer is shown
        QTRY_VERIFY(w.conversation_text().contains(QStringLiteral("answer 2")));
        QVERIFY(!w.conversation_text().contains(QStringLiteral("answer 1")));
        // received and received_types run in parallel, so the index of the first "history" type
        // also finds that request's body. The limit checked is therefore the one open sent.
        const QJsonObject req = _stub->received().at(_stub->received_types().indexOf(QStringLiteral("history")));
        QCOMPARE(req.value(QStringLiteral("limit")).toInt(), WorkWindow::HISTORY_LIMIT);
    }

    // The stub's reason is appended to the window's own sentence. The comparison covers the whole
    // conversation text, so a leftover loading line would fail it too.
    void failed_history_says_why_while_nothing_shows() {
        _stub->set_failure(QStringLiteral("history"), QStringLiteral("꺼져 있어요"));
        WorkWindow w;
        w.bridge = _bridge;
        w.open(_alice);
        QTRY_COMPARE(w.conversation_text(), QStringLiteral("기록을 불러올 수 없습니다: 꺼져 있어요"));
    }

    void window_operations() {
        WorkWindow w;
        QSignalSpy closed(&w, &WorkWindow::closed);
        QSignalSpy mode(&w, &WorkWindow::mode_changed);
        // The window has not been opened yet. Closing it must not emit closed, because a listener
        // would otherwise react to a window that never showed.
        w.close();
        QCOMPARE(closed.size(), 0); // hidden: nothing
        w.open(_alice);
        QCOMPARE(w.emp_name, QStringLiteral("alice"));
        w.set_expanded(true);
        // Repeats the same value on purpose: the signal is expected for both calls, so a shortcut
        // that skips unchanged values would break this count.
        w.set_expanded(true);
        QCOMPARE(mode.size(), 2); // every time, also unchanged

        QJsonObject bob = _alice;
        bob.insert(QStringLiteral("name"), QStringLiteral("bob"));
        bob.insert(QStringLiteral("state"), QStringLiteral("working"));
        // Updates are matched by name. Bob's "working" must not start the clock in Alice's window,
        // while the same state in Alice's own record does so a few lines below.
        w.update_employee(bob); // another employee: ignored
        QVERIFY(!w.working_clock_runs());
        QJsonObject working = _alice;
        working.insert(QStringLiteral("state"), QStringLiteral("working"));
        w.update_employee(working);
        QVERIFY(w.working_clock_runs());

        w.on_instructions(QStringLiteral("alice"), QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("next")}}});
        QCOMPARE(w.queue().size(), 1);
        // Bob's list is empty, so if the name were not checked the queue would drop from 1 to 0.
        // The unchanged size shows that the call was ignored.
        w.on_instructions(QStringLiteral("bob"), {});
        QCOMPARE(w.queue().size(), 1);

        // A handoff is kept when its "from" is the employee shown. Bob's is dropped, then the same
        // id coming from Alice is taken, so the dropped one must not have marked the id as seen.
        w.on_handoff({{QStringLiteral("id"), QStringLiteral("c1")}, {QStringLiteral("from"), QStringLiteral("bob")}});
        QVERIFY(w.handoffs().isEmpty());
        w.on_handoff({{QStringLiteral("id"), QStringLiteral("c1")},
                      {QStringLiteral("from"), QStringLiteral("alice")},
                      {QStringLiteral("status"), QStringLiteral("pending")}});
        QCOMPARE(w.handoffs().size(), 1);

        // The surrounding spaces are trimmed, while the spaces between the words stay.
        w.set_suggestion(QStringLiteral("  테스트 돌려 줘 "));
        QCOMPARE(w.suggestion(), QStringLiteral("테스트 돌려 줘"));
        // Nothing has the input focus here, so a single back closes the window and emits closed.
        // back_drops_the_focus_first covers the case where the input has it.
        w.back();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!w.visible());
    }

    void chips_only_for_claude_and_the_owner() {
        // Three tools, of which one should become a chip: "pdf" is switched off and "market thing"
        // is not of the kind "factory". That leaves "browser use".
        _stub->set_handler(QStringLiteral("employee.tools"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            const auto tool = [](const char* name, const char* kind, bool on) {
                return QJsonObject{{QStringLiteral("name"), QString::fromLatin1(name)},
                                   {QStringLiteral("kind"), QString::fromLatin1(kind)},
                                   {QStringLiteral("enabled"), on}};
            };
            return QJsonObject{{QStringLiteral("tools"), QJsonArray{tool("browser use", "factory", true),
                                                                    tool("pdf", "factory", false),
                                                                    tool("market thing", "market", true)}}};
        });
        // A server that still needs authorisation gets a chip as well. The plain string in the
        // array stands for a malformed entry, which has to be skipped without losing the valid one
        // beside it.
        _stub->set_handler(QStringLiteral("employee.mcp.list"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("servers"),
                                QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("github")},
                                                       {QStringLiteral("status"), QStringLiteral("needs_auth")}},
                                           QStringLiteral("not a record")}}};
        });
        FakeClock clock;
        WorkWindow w;
        w.clock = &clock;
        w.bridge = _bridge;
        QSignalSpy tools(&w, &WorkWindow::tools_requested);
        QSignalSpy mcp(&w, &WorkWindow::mcp_requested);
        w.open(_alice);
        // Tools come before servers whichever answer arrives first. The two requests are answered
        // separately, hence the retrying comparison.
        const QStringList both{QStringLiteral("browser use"), QStringLiteral("github")};
        QTRY_COMPARE(w.chips(), both);
        QVERIFY(w.findChild<QScrollArea*>(QStringLiteral("_chip_strip"))->isVisible());
        // The cache file is waited for because the steps below depend on it: the first reopening
        // reads it, and the broken-file case overwrites it.
        QTRY_VERIFY(QFile::exists(WorkWindow::chip_cache_path(QStringLiteral("alice"))));

        // A press opens the tools or the connections; a swipe that began less than 350 ms ago opens nothing.
        QList<QPushButton*> chips = w.findChildren<QPushButton*>(QStringLiteral("chip"));
        QCOMPARE(chips.size(), 2);
        // The button shows a display label, while chips() returns the raw name: "browser use" is
        // drawn as "Browser".
        QCOMPARE(chips.at(0)->text(), QStringLiteral("Browser"));
        QTest::mouseClick(chips.at(0), Qt::LeftButton);
        QTest::mouseClick(chips.at(1), Qt::LeftButton);
        QCOMPARE(tools.size(), 1);
        QCOMPARE(mcp.size(), 1);
        QCOMPARE(mcp.at(0).at(0).toString(), QStringLiteral("alice"));
        // The pointer moves 15 px to the left, which counts as a swipe. The release comes back to
        // the starting point, so it lands on the button and would count as a click if the swipe
        // were not remembered.
        QTest::mousePress(chips.at(1), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseMove(chips.at(1), QPoint(5, 10));
        clock.advance(300);
        QTest::mouseRelease(chips.at(1), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(mcp.size(), 1);
        // The swipe began 300 + 100 = 400 ms ago, which is past the 350 ms limit, so this click
        // opens the connections again and the count goes from 1 to 2.
        clock.advance(100);
        QTest::mouseClick(chips.at(1), Qt::LeftButton);
        QCOMPARE(mcp.size(), 2);

        // The cache shows the chips again before any answer, and a failed answer keeps them.
        _stub->set_failure(QStringLiteral("employee.tools"), QStringLiteral("안 돼요"));
        _stub->set_failure(QStringLiteral("employee.mcp.list"), QStringLiteral("안 돼요"));
        w.close();
        w.open(_alice);
        // Compared directly after open, with no wait, so these chips can come from the cache
        // alone. The check after _sync then shows that the two failed answers did not clear them.
        QCOMPARE(w.chips(), both);
        _sync();
        QCOMPARE(w.chips(), both);

        // A broken cache file shows nothing until an answer comes.
        {
            // The block matters: QFile flushes and closes in its destructor, so the cut-off JSON
            // is on disk before open reads it. The array's closing bracket is left out to make the
            // parse fail.
            QFile f(WorkWindow::chip_cache_path(QStringLiteral("alice")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[\"tools\"");
        }
        w.open(_alice);
        QVERIFY(w.chips().isEmpty());
        // Brings in the requests of the last open before the record is cleared. Arriving later,
        // they would be counted as requests made for the executive or for another engine.
        _sync();

        // An executive, and any engine but claude: no chips and no chip requests.
        _stub->clear_received();
        // The employee is still Alice with the claude engine, so the role alone must remove the
        // chips. The reload_mcp call after it checks that an explicit reload sends nothing either.
        w.set_role({{QStringLiteral("role"), QStringLiteral("exec")}}, 3);
        w.reload_mcp();
        QVERIFY(w.chips().isEmpty());
        QVERIFY(!w.findChild<QScrollArea*>(QStringLiteral("_chip_strip"))->isVisible());
        // Takes the executive role away again, so that in the loop below the engine is the one
        // reason left for having no chips.
        w.set_role({}, 3);
        for (const char* engine : {"codex", "agy"}) {
            QJsonObject other = _alice;
            other.insert(QStringLiteral("engine"), QString::fromLatin1(engine));
            w.open(other);
            QVERIFY(w.chips().isEmpty());
        }
        // Without this round trip a forbidden request could still be on its way, and the two
        // checks below would pass too early.
        _sync();
        QVERIFY(!_stub->received_types().contains(QStringLiteral("employee.tools")));
        QVERIFY(!_stub->received_types().contains(QStringLiteral("employee.mcp.list")));
    }

    // Polls while the employee works, a send is pending or the boss spoke last; nothing otherwise.
    void polls_only_while_an_answer_is_expected_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("last_role");
        QTest::addColumn<bool>("history_polls");
        QTest::addColumn<bool>("state_polls");
        QTest::newRow("idle, the employee spoke last") << "idle" << "assistant" << false << false;
        QTest::newRow("waiting for approval") << "needs_approval" << "assistant" << false << false;
        QTest::newRow("idle, the boss spoke last") << "idle" << "user" << true << false;
        QTest::newRow("working") << "working" << "assistant" << true << true;
    }
    void polls_only_while_an_answer_is_expected() {
        QFETCH(QString, state);
        QFETCH(QString, last_role);
        QFETCH(bool, history_polls);
        QFETCH(bool, state_polls);
        // last_role is captured by value. The first message is from the boss in every row, so it
        // is the role of the last message that decides whether an answer is still expected.
        _stub->set_handler(QStringLiteral("history"), [last_role](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("messages"),
                                QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                       {QStringLiteral("text"), QStringLiteral("해 줘")}},
                                           QJsonObject{{QStringLiteral("role"), last_role},
                                                       {QStringLiteral("text"), QStringLiteral("네")}}}}};
        });
        FakeClock clock;
        WorkWindow w;
        w.clock = &clock;
        w.bridge = _bridge;
        QJsonObject rec = _alice;
        rec.insert(QStringLiteral("state"), state);
        w.open(rec);
        // The conversation has to be in before counting starts, because the window learns from it
        // who spoke last.
        QTRY_VERIFY(w.conversation_text().contains(QStringLiteral("네")));
        _sync();
        _stub->clear_received();
        // Thirty steps of one second. At one request every 4 s that is 30 / 4 = 7.5, so 7 or 8
        // histories depending on where the first falls; at one every 10 s it is exactly 3 lists.
        for (int s = 0; s < 30; ++s) {
            clock.advance(1000);
            w.frame();
            _sync(); // each poll's answer comes before the next poll is due
        }
        const QStringList types = _stub->received_types();
        const int polls = int(types.count(QStringLiteral("history")));
        if (history_polls)
            QVERIFY2(polls >= 7 && polls <= 8, qPrintable(QString::number(polls))); // one every 4 s
        else
            QCOMPARE(polls, 0);
        QCOMPARE(types.count(QStringLiteral("list")), state_polls ? 3 : 0); // one every 10 s

        // Hidden, nothing runs; and the time it was hidden does not count.
        w.close();
        // The same thirty seconds again, this time hidden. The frames are still called, so it is
        // the window itself that has to hold back the polls.
        _stub->clear_received();
        for (int s = 0; s < 30; ++s) {
            clock.advance(1000);
            w.frame();
        }
        _sync();
        QVERIFY(!_stub->received_types().contains(QStringLiteral("history")));
        QVERIFY(!_stub->received_types().contains(QStringLiteral("list")));

        // Reopened: the opening asks once, and the poll goes on from there (the window's own frames may
        // already have run its first check while the opening's answer was on its way).
        _stub->clear_received();
        w.open(rec);
        _sync();
        clock.advance(4000);
        w.frame();
        _sync();
        const int after = int(_stub->received_types().count(QStringLiteral("history")));
        if (history_polls)
            QVERIFY2(after >= 2 && after <= 3, qPrintable(QString::number(after)));
        else
            QCOMPARE(after, 1);
    }

    // The sizes form a fixed series in which 13, 15 and 17 follow one another and 22 comes before
    // 25. A saved value outside the series, such as 16 or "big", falls back to 15.
    void text_size_steps_and_ui_cfg_keeps_other_sections_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("after_larger");
        QTest::addColumn<int>("after_smaller");
        QTest::newRow("none") << "" << 15 << 17 << 15;
        QTest::newRow("largest") << "25" << 25 << 25 << 22;
        QTest::newRow("smallest") << "13" << 13 << 15 << 13;
        QTest::newRow("not a size") << "16" << 15 << 17 << 15;
        QTest::newRow("not a number") << "big" << 15 << 17 << 15;
    }
    void text_size_steps_and_ui_cfg_keeps_other_sections() {
        QFETCH(QString, saved);
        QFETCH(int, shown);
        QFETCH(int, after_larger);
        QFETCH(int, after_smaller);
        // Other tests write this file too, so it is removed first. The "office" entry is put there
        // to show that saving the text size leaves other sections alone.
        const QString cfg = AppPaths::user_file(QStringLiteral("ui.cfg"));
        QFile::remove(cfg);
        QVERIFY(ConfigFile::write(cfg, QStringLiteral("office"), QStringLiteral("zoom_steps"), 3));
        if (!saved.isEmpty())
            QVERIFY(ConfigFile::write(cfg, QStringLiteral("work"), QStringLiteral("text_size"), saved));
        {
            // The window lives in its own block so that it is gone before the file is read back
            // and before a second window picks up the saved size.
            WorkWindow w;
            w.resize(500, 600);
            w.open(_alice);
            QCOMPARE(w.text_size(), shown);
            QCOMPARE(w.chat_view()->text_size(), shown);
            // The input font is one pixel larger than the conversation text, for example 16 at the
            // default size of 15.
            QCOMPARE(w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"))->font().pixelSize(), shown + 1);
            QPushButton* larger = button(w, QStringLiteral("가+"));
            QPushButton* smaller = button(w, QStringLiteral("가−"));
            // A button is disabled at its end of the series, and clicks on it do nothing. That is
            // why the row "largest" stays at 25 after the click on larger and reaches 22 with the
            // click on smaller.
            QCOMPARE(larger->isEnabled(), shown != 25);
            QCOMPARE(smaller->isEnabled(), shown != 13);
            QTest::mouseClick(larger, Qt::LeftButton);
            QCOMPARE(w.text_size(), after_larger);
            QTest::mouseClick(smaller, Qt::LeftButton);
            QCOMPARE(w.text_size(), after_smaller);
        }
        QCOMPARE(ConfigFile::read(cfg, QStringLiteral("office"), QStringLiteral("zoom_steps")).toInt(), 3);
        // Never opened: the constructor alone must have read the saved size.
        WorkWindow again;
        QCOMPARE(again.text_size(), after_smaller);
    }

    // The sizes in the markup are meant for a text size of 15 and scale by size / 15, rounded. At
    // 22, 20 becomes 29.3 and so 29, and 16 becomes 23.5 and so 23; at 13, 30 becomes 26. A tag
    // without a number and an escaped bracket are left alone.
    void scaled_markup_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("bb");
        QTest::addColumn<QString>("scaled");
        QTest::newRow("default size unchanged") << 15 << "[font_size=20]a[/font_size] [font_size=x]" << "[font_size=20]a[/font_size] [font_size=x]";
        QTest::newRow("larger, rounded") << 22 << "[font_size=20]a[/font_size][font_size=16]b" << "[font_size=29]a[/font_size][font_size=23]b";
        QTest::newRow("smaller") << 13 << "x [font_size=30]y" << "x [font_size=26]y";
        QTest::newRow("literal bracket stays") << 25 << "[lb]font_size=15]" << "[lb]font_size=15]";
    }
    void scaled_markup() {
        QFETCH(int, size);
        QFETCH(QString, bb);
        QFETCH(QString, scaled);
        QCOMPARE(WorkWindow::_scale_bb(bb, size), scaled);
    }

    // Compact mode keeps the input low and the state line hidden; whole-screen uses the saved height.
    void compact_and_whole_screen_forms() {
        const QString cfg = AppPaths::user_file(QStringLiteral("ui.cfg"));
        QFile::remove(cfg);
        QVERIFY(ConfigFile::write(cfg, QStringLiteral("work"), QStringLiteral("input_h"), 120));
        WorkWindow w;
        QSignalSpy mode(&w, &WorkWindow::mode_changed);
        w.resize(460, 700);
        w.open(_alice);
        auto* input = w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"));
        auto* view = w.chat_view();
        // Heights and positions are valid only after the layout has run and its events are
        // handled, so this comes before geometry is read.
        const auto settle = [&w] {
            w.layout()->activate();
            QCoreApplication::processEvents();
        };
        w.set_expanded(false);
        settle();
        // The saved height of 120 is ignored in compact mode. It comes back below when the window
        // is expanded, so compact mode must not overwrite it.
        QCOMPARE(w.input_base(), 40.0);
        QVERIFY(input->height() >= 40 && input->height() < 80);
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("_state"))->isVisible());
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("_title"))->font().pixelSize(), 15);
        // The column: the conversation above the input, both inside the window.
        QVERIFY(view->geometry().bottom() < input->mapTo(&w, QPoint(0, 0)).y());
        // The input's corner is mapped into window coordinates because the input need not be a
        // direct child of the window.
        QVERIFY(input->mapTo(&w, QPoint(0, input->height())).y() <= w.height());
        QVERIFY(view->height() >= 80);

        w.set_expanded(true);
        settle();
        QCOMPARE(w.input_base(), 120.0);
        QCOMPARE(input->height(), 120);
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("_state"))->isVisible());
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("_title"))->font().pixelSize(), 18);
        // One signal per set_expanded call and none from open, although the spy was there before
        // the window opened. The argument is the new mode.
        QCOMPARE(mode.size(), 2);
        QCOMPARE(mode.at(1).at(0).toBool(), true);

        // The grip: dragging up raises the input and the release saves the height.
        QWidget* grip = nullptr;
        // The grip is recognised by its tooltip, so rewording the tooltip means changing this text
        // too.
        for (QWidget* c : w.findChildren<QWidget*>())
            if (c->toolTip() == QStringLiteral("끌어서 입력칸 높이 조절"))
                grip = c;
        QVERIFY(grip);
        // From y = 8 to y = -42 is 50 px upwards, so the base height grows from 120 to 170.
        QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(50, 8));
        QTest::mouseMove(grip, QPoint(50, -42));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(50, -42));
        QCOMPARE(w.input_base(), 170.0);
        QCOMPARE(ConfigFile::read(cfg, QStringLiteral("work"), QStringLiteral("input_h")).toDouble(), 170.0);

        // A long text grows the input up to 40 % of the window, never past it.
        input->setPlainText(QString(4000, u'가'));
        settle();
        QVERIFY(input->height() > 170);
        QVERIFY(input->height() <= qRound(0.4 * w.height()) + 1);
    }

    // The employee's Markdown becomes markup, the boss's text stays literal; file links reach the shell.
    void messages_become_chat_items() {
        _stub->set_handler(QStringLiteral("history"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("messages"),
                                QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                       {QStringLiteral("text"), QStringLiteral("[b]x[/b] **y**")}},
                                           QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                                       {QStringLiteral("text"), QStringLiteral("**done** in `src/a.cpp`")}}}}};
        });
        WorkWindow w;
        w.bridge = _bridge;
        QSignalSpy files(&w, &WorkWindow::file_requested);
        w.open(_alice);
        QTRY_COMPARE(w.chat_view()->items().size(), 2);
        const QJsonObject boss = w.chat_view()->items().at(0).toObject();
        QCOMPARE(boss.value(QStringLiteral("side")).toString(), QStringLiteral("me"));
        // Each opening bracket of the boss's text is written as "[lb]", so "[b]" becomes "[lb]b]"
        // and is drawn literally. The asterisks stay, because Markdown is converted for the
        // employee's messages only.
        QCOMPARE(boss.value(QStringLiteral("bb")).toString(), QStringLiteral("[lb]b]x[lb]/b] **y**"));
        const QJsonObject reply = w.chat_view()->items().at(1).toObject();
        QCOMPARE(reply.value(QStringLiteral("side")).toString(), QStringLiteral("them"));
        QCOMPARE(reply.value(QStringLiteral("bb")).toString(),
                 LaptopViewer::markdown_to_bbcode(QStringLiteral("**done** in `src/a.cpp`"), true));
        // The comparison above uses the same converter on both sides and would hold even if it
        // returned the text unchanged. This line checks that bold really was converted.
        QVERIFY(reply.value(QStringLiteral("bb")).toString().contains(QStringLiteral("[b]done[/b]")));
        // Emits the view's signal directly instead of clicking a link. The window has to add the
        // employee's name to the path before passing it on.
        emit w.chat_view()->file_open(QStringLiteral("src/a.cpp"));
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0), (QVariantList{QStringLiteral("alice"), QStringLiteral("src/a.cpp")}));
    }

    // A message's pictures, carried or named on a line of its text, become tiles that show the home
    // PC's stored picture; the named line leaves the bubble.
    void pictures_of_a_message_become_tiles() {
        const QString carried = QStringLiteral(".quorvel/images/20250301-142233-a1b2.png");
        const QString named = QStringLiteral(".quorvel/images/20250301-142233-c3d4.png");
        const QString missing = QStringLiteral(".quorvel/images/20250301-142233-zzzz.png"); // not on the home PC
        QByteArray png;
        {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::red);
            QBuffer out(&png);
            out.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&out, "PNG"));
        }
        // The first two paths get a stored picture and the third does not, so that one tile has to
        // end in an error.
        QVERIFY(_stub->set_chat_image(QStringLiteral("alice"), carried, png));
        QVERIFY(_stub->set_chat_image(QStringLiteral("alice"), named, png));
        _stub->set_handler(QStringLiteral("history"), [&](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("messages"),
                                QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                       {QStringLiteral("text"), QString(QStringLiteral("이 느낌으로\n") + named)},
                                                       {QStringLiteral("images"), QJsonArray{carried, 7, missing}}}}}};
        });
        WorkWindow w;
        w.bridge = _bridge;
        w.resize(600, 700);
        w.show();
        w.open(_alice);
        QTRY_COMPARE(w.chat_view()->items().size(), 1);
        const QJsonObject item = w.chat_view()->items().at(0).toObject();
        // The number 7 is not a path and is dropped. The carried pictures come first in their
        // order, and the one named in the text is added at the end, so index 1 is the missing
        // picture in the checks below.
        QCOMPARE(item.value(QStringLiteral("images")).toArray(), (QJsonArray{carried, missing, named}));
        QCOMPARE(item.value(QStringLiteral("plain")).toString(), QStringLiteral("이 느낌으로"));
        // A tile's label reads "…" while its picture is on the way and an error if none comes; it
        // goes once the picture shows.
        const auto tile_texts = [&] {
            QStringList out;
            for (QLabel* l : w.chat_view()->rows().first()->findChildren<QLabel*>())
                out.append(l->isVisible() ? l->text() : QString());
            return out;
        };
        QTRY_VERIFY(tile_texts().at(0).isEmpty() && tile_texts().at(2).isEmpty());
        QTRY_VERIFY(!tile_texts().at(1).isEmpty() && tile_texts().at(1) != QStringLiteral("…"));
        QCOMPARE(_stub->received_types().count(QStringLiteral("chat.image.get")), 3);

        // A tile opens the full-size picture over the whole window; a release closes it, Escape too,
        // and opening another replaces the one before.
        const QList<QLabel*> labels = w.chat_view()->rows().first()->findChildren<QLabel*>();
        QWidget* tile = labels.at(0)->parentWidget();
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        PictureOverlay* overlay = nullptr;
        // Assigns inside the condition so that every retry looks again. The overlay may appear
        // before its picture has arrived, so both are waited for.
        QTRY_VERIFY((overlay = w.findChild<PictureOverlay*>()) && !overlay->picture().isNull());
        QCOMPARE(overlay->geometry(), w.rect());
        QCOMPARE(overlay->picture().size(), QSize(64, 48)); // full size, not the thumbnail's
        // Sent to the tile itself, although the first overlay covers it. From here on the overlay
        // is looked up anew, because the pointer above may refer to one that has been replaced.
        QTest::mouseClick(labels.at(2)->parentWidget(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_COMPARE(w.findChildren<PictureOverlay*>().size(), 1);
        QTest::mouseClick(w.findChild<PictureOverlay*>(), Qt::LeftButton);
        QTRY_VERIFY(!w.findChild<PictureOverlay*>());
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(w.findChild<PictureOverlay*>());
        QTest::keyClick(w.findChild<PictureOverlay*>(), Qt::Key_Escape);
        QTRY_VERIFY(!w.findChild<PictureOverlay*>());

        // A picture the home PC does not have says so.
        QTest::mouseClick(labels.at(1)->parentWidget(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(w.findChild<PictureOverlay*>()->note().startsWith(QStringLiteral("그림을 불러오지 못했어요\n")));
    }

    // Back with the input focused drops the focus only; the next back closes, once.
    void back_drops_the_focus_first() {
        WorkWindow w;
        w.resize(460, 600);
        QSignalSpy closed(&w, &WorkWindow::closed);
        w.open(_alice);
        // A widget gets the keyboard focus only in an active window, so without this wait the
        // focus checks would depend on the window system's timing.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* input = w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"));
        // A QPlainTextEdit receives its mouse events through its viewport, so the click goes
        // there.
        QTest::mouseClick(input->viewport(), Qt::LeftButton);
        QTRY_VERIFY(w.input_has_focus());
        w.back();
        QVERIFY(!w.input_has_focus());
        QVERIFY(w.visible());
        QCOMPARE(closed.size(), 0);
        w.back();
        QVERIFY(!w.visible());
        QCOMPARE(closed.size(), 1);
        // The window is already hidden, so another back must not emit closed a second time.
        w.back();
        QCOMPARE(closed.size(), 1);
    }

    // A control in the conversation's tail that takes the focus is scrolled into view 0.35 s later.
    void focus_in_the_tail_scrolls_to_it() {
        // Forty rows make the conversation much taller than the 500 px window, so that the tail is
        // out of view when the reader is at the top.
        QJsonArray many;
        for (int i = 0; i < 40; ++i)
            many.append(QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                    {QStringLiteral("text"), QStringLiteral("줄 %1").arg(i)}});
        _stub->set_handler(QStringLiteral("history"), [many](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("messages"), many}};
        });
        FakeClock clock;
        WorkWindow w;
        w.clock = &clock;
        w.bridge = _bridge;
        w.resize(460, 500);
        w.open(_alice);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_COMPARE(w.chat_view()->items().size(), 40);
        // Put into the tail's layout so that it sits below the last row. The tail owns it and
        // deletes it with the window.
        auto* field = new QLineEdit(w.chat_view()->tail());
        w.chat_view()->tail()->layout()->addWidget(field);
        QScrollBar* bar = w.chat_view()->get_v_scroll_bar();
        QTRY_VERIFY(bar->maximum() > 200);
        clock.advance(1000);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // The end-keeping after the rows came is over; then the reader goes to the top. A scroll made at
        // the focus itself would use up the one that is due and fail the last check.
        for (int i = 0; i < WorkWindow::STICK_FRAMES; ++i)
            w.frame();
        bar->setValue(0);
        w.frame();
        QCOMPARE(bar->value(), 0);
        // 300 ms after the focus the scroll is not due yet. The 60 ms added below make 360 ms,
        // just past the 0.35 s, and the next frame scrolls.
        clock.advance(300);
        w.frame();
        QCOMPARE(bar->value(), 0);
        clock.advance(60);
        w.frame();
        QVERIFY(bar->value() > 0);
    }

    // After a reconnection the open window asks for everything again; a hidden one asks for nothing.
    void reconnection_reloads_what_shows() {
        WorkWindow w;
        w.bridge = _bridge;
        w.set_role({}, 3);
        w.open(_alice);
        _sync();
        _stub->clear_received();
        // Called directly, with the connection itself left up. The five types below are looked for
        // by name and others may be among them, so adding a request does not break this part.
        w.on_reconnected();
        _sync();
        const QStringList types = _stub->received_types();
        for (const char* type : {"history", "list", "employee.tools", "employee.mcp.list", "instructions.list"})
            QVERIFY2(types.contains(QString::fromLatin1(type)), type);
        w.close();
        _sync(); // what the open window asked on the way is in
        _stub->clear_received();
        w.on_reconnected();
        _sync();
        // The probe belongs to _sync itself. Comparing the complete list shows that the hidden
        // window sent nothing, whatever the type.
        QCOMPARE(_stub->received_types(), QStringList{QStringLiteral("sync.probe")});
    }

    // Peer texts are cut before the title is laid out; the role is trimmed.
    void title_from_the_record() {
        WorkWindow w;
        QJsonObject rec = _alice;
        rec.insert(QStringLiteral("displayName"), QStringLiteral("민지"));
        rec.insert(QStringLiteral("role"), QStringLiteral("  개발자 "));
        w.open(rec);
        QCOMPARE(w.title_text(), QStringLiteral("민지 - 개발자"));
        // A million characters make the test slow or stuck if the name were laid out before being
        // cut. The role is emptied as well, so the title is the cut name alone, without the " - "
        // part.
        rec.insert(QStringLiteral("displayName"), QString(1000000, u'가'));
        rec.insert(QStringLiteral("role"), QString());
        w.update_employee(rec);
        QCOMPARE(w.title_text(), PeerText::cut(QString(1000000, u'가')));
        QVERIFY(w.title_text().size() <= PeerText::LINE + 1);
        // With neither a display name nor a role, the title falls back to the record's name.
        rec.remove(QStringLiteral("displayName"));
        w.update_employee(rec);
        QCOMPARE(w.title_text(), QStringLiteral("alice"));
    }

    void sending_waits_for_the_gate_and_a_failure_returns_the_text() {
        _stub->set_failure(QStringLiteral("send"), QStringLiteral("바빠요"));
        WorkWindow w;
        w.bridge = _bridge;
        // The gate stores the continuation instead of running it, as if a login were still open.
        // The test decides when to let the message go.
        std::function<void()> held;
        w.login_gate = [&held](std::function<void()> then) { held = std::move(then); };
        w.open(_alice);
        // The conversation first: a history arriving after the failure builds the rows again, notes gone.
        QTRY_VERIFY(!w.conversation_text().isEmpty() && !w.conversation_text().contains(QStringLiteral("불러오는 중")));
        // Every history asked so far has come; a later one would draw the rows anew, without the note.
        _sync();
        // Holds back later history answers. One arriving after the failed send would rebuild the
        // rows and remove the note that the last check looks for.
        _stub->set_hold(QStringLiteral("history"));
        auto* input = w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"));
        input->setPlainText(QStringLiteral("빌드해 줘"));
        w._send();
        QVERIFY(held);
        QVERIFY(!_stub->received_types().contains(QStringLiteral("send")));
        held();
        QTRY_VERIFY(_stub->received_types().contains(QStringLiteral("send")));
        // The failed send puts the text back into the input, so the message is not lost, and the
        // reason appears as a note in the conversation.
        QTRY_COMPARE(input->toPlainText(), QStringLiteral("빌드해 줘"));
        QVERIFY(w.conversation_text().contains(QStringLiteral("바빠요")));
    }

    void relay_delivers_only_awaited_answers() {
        AskRelay relay;
        relay.bridge = _bridge;
        // Registers the one answer to wait for: floor, question id and the handoff it belongs to.
        // Floor names match regardless of case, since "FLOOR2" below answers the wait for
        // "Floor2".
        relay.wait_for(QStringLiteral("Floor2"), QStringLiteral("q1"), QStringLiteral("h1"));
        relay._on_floor_event(QStringLiteral("floor3"), {{QStringLiteral("event"), QStringLiteral("ask.remote")},
                                                         {QStringLiteral("id"), QStringLiteral("q1")}});
        relay._on_floor_event(QStringLiteral("FLOOR2"), {{QStringLiteral("event"), QStringLiteral("ask.remote")},
                                                         {QStringLiteral("id"), QStringLiteral("q1")},
                                                         {QStringLiteral("ok"), true},
                                                         {QStringLiteral("text"), QStringLiteral("네")}});
        // The wait was used up by the event before, so this repetition has to be ignored. It
        // carries neither "ok" nor a text, so a relay that still took it could not pass it off as
        // the same answer.
        relay._on_floor_event(QStringLiteral("floor2"), {{QStringLiteral("event"), QStringLiteral("ask.remote")},
                                                         {QStringLiteral("id"), QStringLiteral("q1")}});
        QTRY_COMPARE(_stub->received_types().count(QStringLiteral("handoff.relay.answer")), 1);
        // Leaves time for a wrong request to arrive, since the absence of one cannot be waited
        // for. It also makes the delivered answer the last entry in the record.
        QTest::qWait(30);
        QCOMPARE(_stub->received_types().count(QStringLiteral("handoff.relay.fail")), 0);
        const QJsonObject sent = _stub->received().last();
        QCOMPARE(sent.value(QStringLiteral("handoff")).toString(), QStringLiteral("h1"));
        QCOMPARE(sent.value(QStringLiteral("text")).toString(), QStringLiteral("네"));
    }
};

// Supplies main with an application object, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestWorkWindow)
#include "tst_work_window.moc"
