// The work window's state line, permission prompt, question card and suggestion chip, against the
// stand-in home server, with the window's and the connection's time on a FakeClock.
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/drafts.h"
#include "core/floor_data.h"
#include "core/states.h"
#include "core/wrap_button.h"
#include "home/home_stub.h"
#include "work/work_window.h"
#include "work_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Obj = QJsonObject;
using Arr = QJsonArray;

// Feeds employee records to a WorkWindow and checks what it shows and what it sends. A record goes
// in through open() or update_employee(); a click or typed text then travels as a request over the
// fixture's bridge to the stub, where a handler set by script() keeps it in _asked. Time passes
// for the window and the bridge only through tick(), so limits of several seconds are crossed
// without waiting. The rules for the prompt's texts and colours are checked without a window,
// through the static prompt_view().
class TestWorkPrompt : public QObject {
    Q_OBJECT

    WorkFixture _f;
    // Made anew for each test. The windows hold it as a raw pointer, which works because they are
    // locals of a test and are gone before the next init() replaces the clock.
    std::unique_ptr<FakeClock> _clock;
    // Borrowed from the fixture, like _bridge, and fetched again in init() after each start().
    HomeStub* _stub = nullptr;
    BridgeClient* _bridge = nullptr;
    QList<Obj> _asked; // requests the scripted handlers took, in order

    // The extra fields go in last, so a key given there replaces the basic one of the same name.
    static Obj alice(const QString& state, const Obj& extra = {}) {
        Obj r{{QStringLiteral("name"), QStringLiteral("alice")},
              {QStringLiteral("displayName"), QStringLiteral("민지")},
              {QStringLiteral("state"), state},
              {QStringLiteral("engine"), QStringLiteral("claude")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }
    static Obj option(const QString& label, const QString& description = {}) {
        return Obj{{QStringLiteral("label"), label}, {QStringLiteral("description"), description}};
    }
    static Obj question(const QString& text, const Arr& options, bool multi = false) {
        return Obj{{QStringLiteral("question"), text}, {QStringLiteral("options"), options},
                   {QStringLiteral("multiSelect"), multi}};
    }
    // The state is needs_approval, just as for a plain permission prompt. What sets a question
    // apart is the "question" object, and the tests expect the card instead of the approve button
    // when it is there.
    static Obj asking(const Arr& questions) {
        return alice(QStringLiteral("needs_approval"),
                     {{QStringLiteral("detail"), QStringLiteral("질문")},
                      {QStringLiteral("question"), Obj{{QStringLiteral("questions"), questions}}}});
    }

    void _sync() { _f.sync(); }
    // The clock moves first, so that the bridge's step and the window's frame both see the new
    // time. In the other order a limit crossed by this tick would go unnoticed until the next one.
    void tick(WorkWindow& w, qint64 ms) {
        _clock->advance(ms);
        _bridge->step();
        w.frame();
    }
    // The clock and the bridge are handed over before the record, so the window has both from the
    // moment it opens. It serves for a second employee in the same window too.
    void open(WorkWindow& w, const Obj& r) {
        w.clock = _clock.get();
        w.bridge = _bridge;
        w.open(r);
        _sync();
    }
    // The request type answers ok (or fails with `error`), and what it was sent is kept in _asked.
    void script(const QString& type, const QString& error = {}) {
        // The request is kept before the error is set, so a refused request counts in _asked as
        // well. The error is captured by value because the handler runs long after script() has
        // returned.
        _stub->set_handler(type, [this, error](const QJsonObject& req, HomeStub::Session&, QString* err, QString* code) {
            _asked.append(req);
            if (!error.isEmpty()) {
                *err = error;
                *code = QStringLiteral("busy");
            }
            return Obj();
        });
    }
    static QPushButton* named(const WorkWindow& w, const char* name) {
        return w.findChild<QPushButton*>(QLatin1String(name));
    }
    // Gives the note only when it can be seen. A hidden label yields an empty string even if it
    // still holds old text, so comparing with QString() checks that no warning is on screen.
    static QString note(const WorkWindow& w) {
        const auto* l = w.findChild<QLabel*>(QStringLiteral("_prompt_note"));
        return l->isVisible() ? l->text() : QString();
    }
    // The option button whose text ends with "<letter>. <label>" (of the question card now shown).
    static QPushButton* option_button(const WorkWindow& w, const QString& tail) {
        // The text begins with a mark that changes with the pick, as in "○  A. 왼쪽" or "☑  A. 빌드",
        // so only the end is compared and the same search finds the button before and after a
        // press. Letters start again at A for each question, so the label is needed to tell two
        // cards' options apart.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->isVisible() && b->text().endsWith(tail))
                return b;
        return nullptr;
    }
    // Sends each character as a key event carrying its text, since Hangul has no key code of its
    // own to click. Unlike setText(), this makes a QLineEdit emit textEdited, as real typing does.
    static void type(QWidget* field, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The index counts visible fields, not questions: a question with several picks shows no
    // field, so it takes up no place in the list.
    static QList<QLineEdit*> fields(const WorkWindow& w) {
        QList<QLineEdit*> out;
        for (QLineEdit* e : w.findChild<QWidget*>(QStringLiteral("_question_box"))->findChildren<QLineEdit*>())
            if (e->isVisible())
                out.append(e);
        return out;
    }

private slots:
    void init() {
        _asked.clear();
        // The clock has to exist before set_clock(), and the bridge only after start(), which
        // fixes the order of these lines.
        _clock = std::make_unique<FakeClock>();
        _f.start();
        _f.bridge->set_clock(_clock.get());
        _stub = _f.stub.get();
        _bridge = _f.bridge.get();
    }
    void cleanup() { _f.stop(); }

    void the_prompt_follows_the_record_data() {
        QTest::addColumn<bool>("executive");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("state_line");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("colour"); // "exec", "risky" or "plain"
        QTest::addColumn<QString>("buttons"); // "approve", "trust" or none
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("card");

        // The first line goes into the state line and the note, the rest into the details. The
        // rest is trimmed at its two ends only: "  rm -rf build\n  make  " becomes "rm -rf build\n
        // make", with the indent of the second command kept.
        const QString three = QStringLiteral("Bash 실행\n  rm -rf build\n  make  ");
        QTest::newRow("owner, one line") << false << "needs_approval" << false << "파일 쓰기" << ""
                                         << "● %1  ·  파일 쓰기" << "파일 쓰기" << "plain" << "approve" << ""
                                         << false;
        QTest::newRow("owner, three lines") << false << "needs_approval" << false << three << ""
                                            << "● %1  ·  Bash 실행" << "Bash 실행" << "plain" << "approve"
                                            << "rm -rf build\n  make" << false;
        QTest::newRow("owner, an error above the note")
            << false << "needs_approval" << false << three << "승인을 보내지 못했어요: 끊김"
            << "● %1  ·  Bash 실행" << "⚠ 승인을 보내지 못했어요: 끊김\nBash 실행" << "plain" << "approve"
            << "rm -rf build\n  make" << false;
        // An error is passed in here, yet the note is expected to be empty: with the card open,
        // the prompt's note is not where a failure is told. The state line also drops the state's
        // own label for a fixed text.
        QTest::newRow("owner, a question") << false << "needs_approval" << true << "질문" << "실패"
                                           << "● 질문 대기" << "" << "plain" << "" << "" << true;
        QTest::newRow("owner, trust") << false << "needs_trust" << false << "" << ""
                                      << "● %1" << "이 폴더에서 일해도 될까요?" << "plain" << "trust" << ""
                                      << false;
        QTest::newRow("owner, idle") << false << "idle" << false << "" << "" << "● %1" << "" << "plain" << "" << ""
                                     << false;
        // The error given here must not reach the note, as an executive is told only whom the
        // agent is waiting for. The details are still shown, without a button.
        QTest::newRow("executive, three lines") << true << "needs_approval" << false << three << "실패"
                                                << "● %1  ·  Bash 실행" << "⏳ 사장 승인 대기 · Bash 실행"
                                                << "exec" << "" << "rm -rf build\n  make" << false;
        QTest::newRow("executive, no detail") << true << "needs_approval" << false << "" << ""
                                              << "● %1" << "⏳ 사장 승인 대기" << "exec" << "" << "" << false;
        QTest::newRow("executive, a question") << true << "needs_approval" << true << "질문" << ""
                                               << "● 질문 대기" << "⏳ 사장 승인 대기 · 직원이 질문했습니다 (사장님이 답합니다)"
                                               << "exec" << "" << "" << false;
        QTest::newRow("executive, trust") << true << "needs_trust" << false << "" << "" << "● %1"
                                          << "⏳ 사장님이 작업 폴더를 신뢰해 주기를 기다리는 중" << "exec" << ""
                                          << "" << false;
    }
    // Works on the pure result of prompt_view(), so the rows need neither a shown window nor a
    // request. Each row is one record seen by one role, with the last error if there was one.
    void the_prompt_follows_the_record() {
        QFETCH(bool, executive);
        QFETCH(QString, state);
        QFETCH(bool, question);
        QFETCH(QString, detail);
        QFETCH(QString, error);
        Obj extra{{QStringLiteral("detail"), detail}};
        // The list of questions is empty on purpose: having the "question" object is enough for
        // the owner to get the card and for the state line to change.
        if (question)
            extra.insert(QStringLiteral("question"), Obj{{QStringLiteral("questions"), Arr{}}});
        const WorkWindow::PromptView v = WorkWindow::prompt_view(alice(state, extra), executive, error);
        QFETCH(QString, state_line);
        QFETCH(QString, note);
        QFETCH(QString, colour);
        QFETCH(QString, buttons);
        QFETCH(QString, details);
        QFETCH(bool, card);
        // "%1" stands for the state's own label.
        QCOMPARE(v.state_line, state_line.contains(u'%') ? state_line.arg(States::label(state)) : state_line);
        QCOMPARE(v.note, note);
        // The colour means nothing without a note, so it is checked only where there is one.
        // Comparing two truth values works both ways: executive rows must have this blue, and the
        // owner's rows must not.
        if (!note.isEmpty())
            QCOMPARE(v.note_colour == QColor(0x9c, 0xc8, 0xff), colour == QLatin1String("exec"));
        QCOMPARE(v.approve, buttons == QLatin1String("approve"));
        QCOMPARE(v.trust, buttons == QLatin1String("trust"));
        // The row of buttons is there exactly when approve or trust is offered, so no empty row
        // takes up space.
        QCOMPARE(v.row, !buttons.isEmpty());
        QCOMPARE(v.details, details);
        QCOMPARE(v.question, card);
    }

    // The two records differ in detailCode as well as in their detail, and their notes must differ
    // in colour. For the usage limit the detail itself becomes the state line, in place of the
    // label of "working".
    void a_risky_approval_and_the_usage_limit_have_their_colours() {
        const Obj risky = alice(QStringLiteral("needs_approval"), {{QStringLiteral("detail"), QStringLiteral("rm -rf /")},
                                                                    {QStringLiteral("detailCode"), QStringLiteral("risky")}});
        const Obj plain = alice(QStringLiteral("needs_approval"), {{QStringLiteral("detail"), QStringLiteral("ls")},
                                                                    {QStringLiteral("detailCode"), QString()}});
        QVERIFY(WorkWindow::prompt_view(risky, false, {}).note_colour != WorkWindow::prompt_view(plain, false, {}).note_colour);
        const WorkWindow::PromptView limit = WorkWindow::prompt_view(
            alice(QStringLiteral("working"), {{QStringLiteral("detail"), QStringLiteral("사용 한도에 걸렸어요")},
                                              {QStringLiteral("detailCode"), QStringLiteral("usage_limit")}}),
            false, {});
        QCOMPARE(limit.state_line, QStringLiteral("● 사용 한도에 걸렸어요"));
    }

    // The role is set before the record arrives. The same window then gets a question and after it
    // a plain permission request, and neither may leave the executive anything to press.
    void an_executive_is_shown_the_wait_and_nothing_to_press() {
        WorkWindow w;
        w.set_role(Obj{{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("account"), QStringLiteral("kim")}}, 3);
        open(w, asking(Arr{question(QStringLiteral("어느 쪽?"), Arr{option(QStringLiteral("왼쪽"))})}));
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("_question_box"))->isVisible());
        QCOMPARE(note(w), QStringLiteral("⏳ 사장 승인 대기 · 직원이 질문했습니다 (사장님이 답합니다)"));
        w.update_employee(alice(QStringLiteral("needs_approval"), {{QStringLiteral("detail"), QStringLiteral("파일 쓰기\n  a.txt")},
                                                                   {QStringLiteral("waitingLabel"), QStringLiteral("김 사장 승인 대기")}}));
        // A waitingLabel in the record takes the place of the usual "사장 승인 대기", and the first line
        // of the detail follows it. The second line, a.txt, belongs to the details label, which
        // must now be visible.
        QCOMPARE(note(w), QStringLiteral("⏳ 김 사장 승인 대기 · 파일 쓰기"));
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("_prompt_details"))->isVisible());
        for (const char* name : {"_approve_btn", "_deny_btn", "_trust_btn"})
            QVERIFY(!named(w, name)->isVisible());
    }

    void a_double_press_on_approve_sends_one_request() {
        script(QStringLiteral("approve"));
        // The stub keeps the answer back until release_held(), so the state between the press and
        // the answer lasts long enough to be looked at.
        _stub->set_hold(QStringLiteral("approve"));
        WorkWindow w;
        open(w, alice(QStringLiteral("needs_approval"), {{QStringLiteral("detail"), QStringLiteral("Bash 실행\nmake")}}));
        QPushButton* approve = named(w, "_approve_btn");
        QVERIFY(approve->isVisible() && approve->isEnabled());
        QTest::mouseClick(approve, Qt::LeftButton);
        // The second press comes before any answer and must be swallowed by the window.
        QTest::mouseClick(approve, Qt::LeftButton);
        QCOMPARE(approve->text(), QStringLiteral("승인 보내는 중…"));
        QVERIFY(!named(w, "_deny_btn")->isEnabled());
        _sync();
        // The count is the number of answers that were held back: two would mean that the second
        // press had sent a request of its own.
        QCOMPARE(_stub->release_held(QStringLiteral("approve")), 1);
        QTRY_COMPARE(approve->text(), QStringLiteral("✓ 승인함 · 넘기는 중…"));
        QCOMPARE(_asked.size(), 1);
        QCOMPARE(_asked.at(0).value(QStringLiteral("allow")), QJsonValue(true));
        // The note shows only "Bash 실행", but the request carries the detail in full, with both
        // lines.
        QCOMPARE(_asked.at(0).value(QStringLiteral("detail")).toString(), QStringLiteral("Bash 실행\nmake"));
        QVERIFY(!approve->isEnabled());

        // The next prompt is a new one: the buttons are free again.
        w.update_employee(alice(QStringLiteral("needs_approval"), {{QStringLiteral("detail"), QStringLiteral("파일 쓰기")}}));
        QVERIFY(approve->isEnabled());
        QCOMPARE(approve->text(), QStringLiteral("승인"));
    }

    // Three ways for a decision to lead nowhere: it was taken but the record stays as it was, its
    // answer comes late, or it is refused. Deny appears as well because its warning has its own
    // wording; it goes out as the same "approve" request.
    void a_decision_that_changes_nothing_is_offered_again_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("slow"); // the answer comes only after the 10 s
        QTest::addColumn<QString>("said");
        const QString approved = QStringLiteral("⚠ 승인을 보냈는데 민지님 화면이 아직 그대로예요. 한 번 더 눌러 주세요\n파일 쓰기");
        QTest::newRow("approve, 10 s without change") << "" << "_approve_btn" << false << approved;
        QTest::newRow("deny, 10 s without change") << "" << "_deny_btn" << false
                                                   << "⚠ 거절을 보냈는데 민지님 화면이 아직 그대로예요. 한 번 더 눌러 주세요\n파일 쓰기";
        QTest::newRow("approve answered after 10 s") << "" << "_approve_btn" << true << approved;
        QTest::newRow("approve fails") << "막혔어요" << "_approve_btn" << false << "⚠ 승인을 보내지 못했어요: 막혔어요\n파일 쓰기";
        QTest::newRow("approve fails after 10 s") << "막혔어요" << "_approve_btn" << true << "⚠ 승인을 보내지 못했어요: 막혔어요\n파일 쓰기";
    }
    void a_decision_that_changes_nothing_is_offered_again() {
        QFETCH(QString, failure);
        QFETCH(QString, button);
        QFETCH(bool, slow);
        QFETCH(QString, said);
        script(QStringLiteral("approve"), failure);
        if (slow)
            _stub->set_hold(QStringLiteral("approve"));
        WorkWindow w;
        open(w, alice(QStringLiteral("needs_approval"), {{QStringLiteral("detail"), QStringLiteral("파일 쓰기")}}));
        QPushButton* pressed = w.findChild<QPushButton*>(button);
        QTest::mouseClick(pressed, Qt::LeftButton);
        _sync();
        QTRY_COMPARE(_asked.size(), 1);
        if (slow) {
            // The retry limit is passed by 5 s while the request is still open. The button must
            // stay locked, for freeing it now would let a second decision go out before the first
            // is answered.
            tick(w, WorkWindow::APPROVAL_RETRY_MS + 5000);
            QVERIFY(!pressed->isEnabled()); // still waiting for its answer
            QCOMPARE(pressed->text(), QStringLiteral("승인 보내는 중…"));
            QCOMPARE(_stub->release_held(QStringLiteral("approve")), 1);
            QTRY_VERIFY(pressed->text() != QStringLiteral("승인 보내는 중…"));
            // The limit is long past once the answer is in, so a single frame is enough to bring
            // up the warning. The wait above makes sure that this frame comes after the answer.
            tick(w, 16);
        } else if (failure.isEmpty()) {
            // Tests both sides of the limit: first 100 ms short of it, where the button is locked
            // and the note unchanged, then 200 ms more, which is 100 ms past it. The fake clock
            // stands still between the press and the answer, so the result does not depend on how
            // fast the stub replied. A quick refusal skips this, as its warning needs no time to
            // pass.
            tick(w, WorkWindow::APPROVAL_RETRY_MS - 100);
            QVERIFY(!pressed->isEnabled());
            QCOMPARE(note(w), QStringLiteral("파일 쓰기"));
            tick(w, 200);
        }
        QTRY_COMPARE(note(w), said);
        QVERIFY(named(w, "_approve_btn")->isEnabled());
        // Both buttons are free again, whichever was pressed, so the owner may also change the
        // decision.
        QVERIFY(named(w, "_deny_btn")->isEnabled());
        // The agent moving on takes the warning away.
        w.update_employee(alice(QStringLiteral("working")));
        QCOMPARE(note(w), QString());
    }

    // The prompt is not closed by the answer to the request but by the next record: once the state
    // is no longer needs_trust, the whole prompt goes.
    void trusting_sends_the_folder_trust_and_the_next_state_closes_the_prompt() {
        script(QStringLiteral("trust"));
        WorkWindow w;
        open(w, alice(QStringLiteral("needs_trust")));
        QVERIFY(!named(w, "_approve_btn")->isVisible());
        QTest::mouseClick(named(w, "_trust_btn"), Qt::LeftButton);
        _sync();
        QTRY_COMPARE(_asked.size(), 1);
        QCOMPARE(_asked.at(0).value(QStringLiteral("name")).toString(), QStringLiteral("alice"));
        w.update_employee(alice(QStringLiteral("idle")));
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("_prompt"))->isVisible());
    }

    void a_multi_select_answer_keeps_the_order_of_the_presses() {
        script(QStringLiteral("question.answer"));
        WorkWindow w;
        open(w, asking(Arr{question(QStringLiteral("무엇을 할까요?"),
                                    Arr{option(QStringLiteral("빌드")), option(QStringLiteral("시험")),
                                        option(QStringLiteral("배포"))},
                                    true)}));
        QVERIFY(w.expanded); // a question card takes the whole screen
        QVERIFY(fields(w).isEmpty()); // no own words for several picks
        QPushButton* send = named(w, "_answer_btn");
        // With no pick made, the question counts as unanswered and sending is locked.
        QVERIFY(!send->isEnabled());
        QTest::mouseClick(option_button(w, QStringLiteral("C. 배포")), Qt::LeftButton);
        QTest::mouseClick(option_button(w, QStringLiteral("B. 시험")), Qt::LeftButton);
        QTest::mouseClick(option_button(w, QStringLiteral("A. 빌드")), Qt::LeftButton);
        QTest::mouseClick(option_button(w, QStringLiteral("B. 시험")), Qt::LeftButton); // off again
        QCOMPARE(option_button(w, QStringLiteral("B. 시험"))->text(), QStringLiteral("☐  B. 시험"));
        QCOMPARE(option_button(w, QStringLiteral("A. 빌드"))->text(), QStringLiteral("☑  A. 빌드"));
        QTest::mouseClick(send, Qt::LeftButton);
        _sync();
        QTRY_COMPARE(_asked.size(), 1);
        // Choices are option numbers from 0 in the order of the presses. C, B and A give 2, 1, 0;
        // the second press on B takes out the 1, which leaves 2, 0. Sorting them would give 0, 2
        // and fail. The text is sent too, empty when there are no own words.
        const Arr answers = _asked.at(0).value(QStringLiteral("answers")).toArray();
        QCOMPARE(answers, (Arr{Obj{{QStringLiteral("choices"), Arr{2, 0}}, {QStringLiteral("text"), QString()}}}));
    }

    // The hint counts the questions still open, from 2 to 1 to none, and the send button stays
    // locked until the last one has an answer, be it a pick or typed words.
    void two_questions_one_answered_hold_the_send() {
        WorkWindow w;
        open(w, asking(Arr{question(QStringLiteral("언제?"), Arr{option(QStringLiteral("지금"))}),
                           question(QStringLiteral("어디?"), Arr{option(QStringLiteral("집"))})}));
        auto* hint = w.findChild<QLabel*>(QStringLiteral("_answer_hint"));
        QCOMPARE(hint->text(), QStringLiteral("답하지 않은 질문이 2개 있어요"));
        QTest::mouseClick(option_button(w, QStringLiteral("A. 지금")), Qt::LeftButton);
        QCOMPARE(hint->text(), QStringLiteral("답하지 않은 질문이 1개 있어요"));
        QVERIFY(!named(w, "_answer_btn")->isEnabled());
        // Own words in place of a pick answer the second.
        type(fields(w).at(1), QStringLiteral("  사무실 "));
        // isHidden() asks whether the label itself was hidden; isVisible() would also be false if
        // only a parent were out of sight.
        QVERIFY(hint->isHidden());
        QVERIFY(named(w, "_answer_btn")->isEnabled());
    }

    // Two questions of different kinds are used, so that both typed words and a checked option
    // have to survive the failure, the closing of the window and the reopening.
    void a_draft_survives_a_failed_send_and_a_changed_question_starts_empty() {
        script(QStringLiteral("question.answer"), QStringLiteral("잠시 후에"));
        WorkWindow w;
        const Arr asked{question(QStringLiteral("어느 쪽?"), Arr{option(QStringLiteral("왼쪽"), QStringLiteral("좁은 길")),
                                                                 option(QStringLiteral("오른쪽"))}),
                        question(QStringLiteral("무엇을?"), Arr{option(QStringLiteral("빵")), option(QStringLiteral("밥"))}, true)};
        open(w, asking(asked));
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("_question_box"))->isVisible());
        QVERIFY(!named(w, "_approve_btn")->isVisible());
        QTest::mouseClick(option_button(w, QStringLiteral("A. 왼쪽")), Qt::LeftButton);
        type(fields(w).at(0), QStringLiteral("둘 다 아니고 가운데"));
        QCOMPARE(option_button(w, QStringLiteral("A. 왼쪽"))->text(), QStringLiteral("○  A. 왼쪽")); // words replace the pick
        QTest::mouseClick(option_button(w, QStringLiteral("B. 밥")), Qt::LeftButton);
        QTest::mouseClick(named(w, "_answer_btn"), Qt::LeftButton);
        _sync();
        // The pointer is used again after the card is rebuilt and after the question changes, so
        // the note label has to outlive both.
        auto* failed = w.findChild<QLabel*>(QStringLiteral("_answer_note"));
        QTRY_VERIFY(failed->isVisible());
        QCOMPARE(failed->text(), QStringLiteral("답을 전달하지 못했습니다: 잠시 후에"));
        // The card is built again with every pick and word kept, and may be sent again.
        QCOMPARE(fields(w).at(0)->text(), QStringLiteral("둘 다 아니고 가운데"));
        QCOMPARE(option_button(w, QStringLiteral("B. 밥"))->text(), QStringLiteral("☑  B. 밥"));
        QVERIFY(named(w, "_answer_btn")->isEnabled());

        // Reopened on the same question, the draft comes back; a changed question starts empty.
        w.close();
        open(w, asking(asked));
        QCOMPARE(fields(w).at(0)->text(), QStringLiteral("둘 다 아니고 가운데"));
        QCOMPARE(option_button(w, QStringLiteral("B. 밥"))->text(), QStringLiteral("☑  B. 밥"));
        Arr changed = asked;
        // Only the first question changes; asked itself stays as it was, since the array is copied
        // on write. The untouched second question must lose its pick as well, because the draft
        // belongs to the whole set of questions and not to each one.
        changed.replace(0, question(QStringLiteral("어느 쪽으로?"), Arr{option(QStringLiteral("왼쪽")), option(QStringLiteral("오른쪽"))}));
        w.update_employee(asking(changed));
        QCOMPARE(fields(w).at(0)->text(), QString());
        QCOMPARE(option_button(w, QStringLiteral("B. 밥"))->text(), QStringLiteral("☐  B. 밥"));
        QVERIFY(!failed->isVisible());
    }

    // Opening an employee without a question after one with a question leaves no card of the other.
    void another_employee_without_a_question_shows_no_card() {
        WorkWindow w;
        open(w, asking(Arr{question(QStringLiteral("어느 쪽?"), Arr{option(QStringLiteral("왼쪽"))})}));
        auto* box = w.findChild<QWidget*>(QStringLiteral("_question_box"));
        QVERIFY(box->isVisible());
        // Built from alice's record with the names replaced. The same window is used for both, so
        // a card left over from the first employee would show.
        Obj bob = alice(QStringLiteral("idle"));
        bob.insert(QStringLiteral("name"), QStringLiteral("bob"));
        bob.insert(QStringLiteral("displayName"), QStringLiteral("준호"));
        open(w, bob);
        QVERIFY(!box->isVisible());
        QVERIFY(!option_button(w, QStringLiteral("A. 왼쪽")));
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("instruction_input"))->isVisible());
    }
    void answers_that_were_taken_clear_the_draft() {
        script(QStringLiteral("question.answer"));
        WorkWindow w;
        const Obj rec = asking(Arr{question(QStringLiteral("어느 쪽?"), Arr{option(QStringLiteral("왼쪽"))})});
        open(w, rec);
        // The key is made from the name and the same question object the window was given, so the
        // test looks at the very draft the window writes.
        const QString key = Drafts::question_key(QStringLiteral("alice"), rec.value(QStringLiteral("question")).toObject());
        QTest::mouseClick(option_button(w, QStringLiteral("A. 왼쪽")), Qt::LeftButton);
        // Shows that the pick was stored before sending. Without this check the test would pass
        // even if no draft had ever been written.
        QVERIFY(Drafts::get_value(key).isObject());
        QTest::mouseClick(named(w, "_answer_btn"), Qt::LeftButton);
        _sync();
        QTRY_VERIFY(Drafts::get_value(key).isUndefined() || Drafts::get_value(key).isNull());
    }

    // Cancelling closes the question without an answer, so the first press only arms the button.
    // It goes out as an "approve" request with allow set to false, which is why that type is
    // scripted here.
    void the_question_cancel_takes_two_presses() {
        script(QStringLiteral("approve"));
        WorkWindow w;
        open(w, asking(Arr{question(QStringLiteral("어느 쪽?"), Arr{option(QStringLiteral("왼쪽"))})}));
        QPushButton* cancel = named(w, "_q_cancel");
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(cancel->text(), QStringLiteral("정말 취소할까요? 한 번 더 누르면 답 없이 닫혀요"));
        tick(w, WorkWindow::QUESTION_CANCEL_ARM_MS + 10); // too late: disarmed
        QCOMPARE(cancel->text(), QStringLiteral("질문 취소"));
        // Arms the button afresh after the first arming ran out. The next press follows 1 s later,
        // within the time allowed, and is the one that sends.
        QTest::mouseClick(cancel, Qt::LeftButton);
        tick(w, 1000);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!cancel->isEnabled());
        _sync();
        // One request after three presses shows that neither arming press sent anything.
        QTRY_COMPARE(_asked.size(), 1);
        QCOMPARE(_asked.at(0).value(QStringLiteral("allow")), QJsonValue(false));
    }

    void the_suggestion_chip_shows_only_for_a_blank_editable_input() {
        WorkWindow w;
        open(w, alice(QStringLiteral("idle")));
        // Blanks and the line break around the suggestion are dropped, both on the chip and in the
        // text it puts into the input.
        w.set_suggestion(QStringLiteral("  시험을 돌려 줘 \n"));
        QPushButton* chip = nullptr;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("› 시험을 돌려 줘"))
                chip = b;
        QVERIFY(chip && chip->isVisible());
        auto* input = w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"));
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(input->toPlainText(), QStringLiteral("시험을 돌려 줘"));
        // The cursor stands at the end, so that further typing continues the suggestion.
        QCOMPARE(input->textCursor().position(), input->toPlainText().size());
        QVERIFY(!chip->isVisible());
        input->clear();
        // Using the suggestion does not spend it: once the input is blank, the chip is offered
        // again.
        QVERIFY(chip->isVisible());
        w.update_employee(alice(QStringLiteral("offline")));
        QVERIFY(!chip->isVisible());
        w.update_employee(alice(QStringLiteral("needs_approval"),
                                {{QStringLiteral("detail"), QStringLiteral("질문")},
                                 {QStringLiteral("question"), Obj{{QStringLiteral("questions"), Arr{}}}}}));
        QVERIFY(!chip->isVisible());
        w.update_employee(alice(QStringLiteral("working")));
        // Here the suggestion itself is gone, not just its chip. Offline and a question only hid
        // the chip.
        QVERIFY(w.suggestion().isEmpty());
    }

    // A long suggestion, with a path too long for a line, wraps: its chip stays inside the window at the
    // compact width and at a narrow window's, and still hands over the whole text. A short one keeps to
    // one line, unbroken, in a chip as wide as it.
    void a_suggestion_wraps_inside_the_window_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("one_line");
        const QString long_text = QStringLiteral("지금 배치는 그대로 두고 로그인 버튼만 비밀번호 칸 아래로 옮긴 다음 오류 문구를 모두 고치기 "
                                                 "docs/design/a-very-long-folder-name-without-any-break/login-final-2.png");
        QTest::newRow("long, compact, 380 px") << 380 << long_text << false;
        QTest::newRow("long, narrow window, 420 px") << 420 << long_text << false;
        QTest::newRow("short, compact, 380 px") << 380 << QStringLiteral("시험을 돌려 줘") << true;
        // In a button's text an & normally marks a shortcut letter. The chip must still report the
        // text with its single &, and the input must receive it the same way.
        QTest::newRow("short, English, an &") << 380 << QStringLiteral("Run the R&D tests") << true;
    }
    void a_suggestion_wraps_inside_the_window() {
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(bool, one_line);
        WorkWindow w;
        // The width is set and the window shown before the suggestion comes, so the chip has to
        // fit a window that already has its size.
        w.resize(width, 700);
        w.show();
        open(w, alice(QStringLiteral("idle")));
        w.set_suggestion(text);
        QPushButton* chip = nullptr;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("› ") + text)
                chip = b;
        QVERIFY(chip);
        QTRY_VERIFY(chip->isVisible());
        QCOMPARE(w.width(), width);
        // A window cannot be narrower than its layout's minimum. If the chip asked for its whole
        // text on one line, this minimum would exceed the width and push the window wider.
        QVERIFY2(w.minimumSizeHint().width() <= width, qPrintable(QString::number(w.minimumSizeHint().width())));
        const int line = chip->fontMetrics().lineSpacing();
        // The chip's width is read anew at each call, because the layout may settle only while the
        // waiting checks below are running.
        const auto lines = [chip] { return qobject_cast<WrapButton*>(chip)->lines_at(chip->width()).size(); };
        QVERIFY(qobject_cast<WrapButton*>(chip));
        if (one_line) {
            QTRY_COMPARE(lines(), 1);
            // At 380 px the chip must stay under 190, so it is as wide as its text needs and does
            // not stretch across the window.
            QVERIFY(chip->width() < width / 2);
        } else {
            QTRY_VERIFY(lines() > 1);
            QTRY_VERIFY(chip->height() >= int(lines()) * line); // every line in its box
        }
        // Both edges are taken in the window's own coordinates, as the chip's position is relative
        // to its parent. A chip that starts at 12 and is 340 wide ends at 352, inside 380.
        const int right = chip->mapTo(&w, QPoint(chip->width(), 0)).x();
        QVERIFY2(chip->mapTo(&w, QPoint(0, 0)).x() >= 0 && right <= width, qPrintable(QString::number(right)));
        QTest::mouseClick(chip, Qt::LeftButton);
        // The wrapping is only drawn: the input gets the text as it was given, with no line breaks
        // added.
        QCOMPARE(w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"))->toPlainText(), text);
    }
};

QTEST_MAIN(TestWorkPrompt)
#include "tst_work_prompt.moc"
