// The step card as the boss sees it: deciding with options and answers through the stand-in home
// server, a failed decision, drafts, the executive's locked card, the two-press close and file links;
// and the ask card in both its hosts' forms and the plan card.
#include "core/clock.h"
#include "core/drafts.h"
#include "work/handoff/record_json.h"
#include "work/handoff/step_card.h"
#include "work/handoff/step_card_logic.h"
#include "work/work_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A pending step with two options (the second hands on to carol) and one question.
const char* const DECIDE = R"({"id": "h1", "kind": "step", "status": "pending", "from": "alice",
    "fromLabel": "앨리스", "to": "bob", "toLabel": "밥", "done": "시안 두 개",
    "artifacts": [{"path": "out/a.png", "ok": true}], "decide": "시안", "options": ["첫째", "둘째"],
    "optionTo": ["", "carol"], "optionToLabels": ["밥", "캐럴"], "questions": ["색은?"]})";

// `record` with two earlier stages to rewind to.
QJsonObject with_rewind(QJsonObject record) {
    // json() returns an object, and a bare array would come out of it empty. The list is therefore
    // wrapped under "t" and taken out again.
    record.insert(u"rewindTargets"_s, json(R"({"t": [{"name": "dan", "label": "댄", "role": "기획"},
                                                     {"name": "eve", "label": "이브", "role": "디자인"}]})")
                                          .value(u"t"_s));
    return record;
}

// The frame's arguments without its id and type.
QJsonObject args_of(QJsonObject frame) {
    // With these two gone, what is left can be compared with a plain literal. Callers pick frames
    // by type before this, since the type is lost here.
    frame.remove(u"id"_s);
    frame.remove(u"type"_s);
    return frame;
}

// A pending ask of alice's for somebody on another floor.
const char* const ASK_AWAY = R"({"id": "a1", "kind": "ask", "status": "pending", "from": "alice",
    "fromLabel": "앨리스", "to": null, "toLabel": "", "toText": "2층 민준", "text": "이탈률 자료 있나요?"})";

// A pending plan of alice's whose second member was not found.
const char* const PLAN = R"({"id": "p1", "kind": "plan", "status": "pending", "from": "alice", "fromLabel": "앨리스",
    "text": "대시보드", "tasks": [{"to": "bob", "toText": "밥", "text": "집계"},
                                {"to": null, "toText": "디자이너", "text": "시안"}], "taskLabels": ["밥"]})";

// Hands every event of the application to `seen` while it lives.
class EventWatch : public QObject {
public:
    // Installed on the application, the filter sees events before the objects they are meant for.
    // The callback must not destroy what it is given, because delivery goes on afterwards.
    explicit EventWatch(std::function<void(QObject*, QEvent*)> seen) : _seen(std::move(seen)) { qApp->installEventFilter(this); }
    // Removed before the members go, so no event can reach a callback that has already been
    // destroyed.
    ~EventWatch() override { qApp->removeEventFilter(this); }
    // Returning false lets the event through. True would swallow it and change the behaviour being
    // watched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        _seen(watched, event);
        return false;
    }

private:
    // May hold references to the test's locals, so those must be declared before the watch and
    // thus outlive it.
    std::function<void(QObject*, QEvent*)> _seen;
};

} // namespace

class TstStepCard : public QObject {
    Q_OBJECT

    WorkFixture _f;
    // Kept here and not in the card, so an upload in progress stays alive when the card is
    // replaced.
    StepCardUploads _uploads;
    // Owns the card on show. Replacing it deletes the old card, and pointers to its buttons and
    // boxes with it.
    std::unique_ptr<QWidget> _card;
    // Moves when a test advances it and is not reset between tests, so tests may rely on
    // differences in time but not on a start value.
    FakeClock _clock;
    // What the host got from the card's last finished request.
    std::optional<std::pair<QJsonObject, QString>> _done;
    // Pairs of employee and path, in the order the links were opened.
    QList<std::pair<QString, QString>> _opened;
    // The host's talk button and ask relay: given only when set.
    int _talks = 0;
    // Read by host() while a card is being built, so both switches must be set before show().
    // Changing them later has no effect on the card already shown.
    bool _talking = false;
    bool _relaying = false;
    // The matches handed to the relay. The relay here answers nothing by itself; its callback is
    // kept in `_relay_done` for the test to call.
    QList<QJsonObject> _relayed;
    StepCard::Done _relay_done;

    // A new Host is made for every card. It lends bare pointers to the bridge and the clock, and
    // its callbacks capture this test object, so the card must go before any of these do.
    StepCard::Host host() {
        StepCard::Host h;
        h.bridge = _f.bridge.get();
        h.done = [this](const QJsonObject& record, const QString& failure) { _done = {record, failure}; };
        h.open_file = [this](const QString& who, const QString& path) { _opened.append({who, path}); };
        h.employee = u"alice"_s;
        h.clock = &_clock;
        h.upload = _uploads.starter();
        h.follow = _uploads.follower();
        // An unset callback is how a host says it does not offer the feature. The messenger tests
        // leave both unset and expect other buttons for it.
        if (_talking)
            h.talk = [this] { ++_talks; };
        if (_relaying)
            h.relay = [this](const QJsonObject& match, StepCard::Done done) {
                _relayed.append(match);
                _relay_done = std::move(done);
            };
        return h;
    }

    // The new card is built before reset() deletes the old one, so both exist for a moment. The
    // wait for exposure matters because the helpers look at visibility and the tests click and
    // type into the window.
    QWidget* show(const QJsonObject& record, const QString& failure = QString()) {
        _card.reset(StepCard::build(Handoff(record), host(), failure));
        _card->resize(420, _card->sizeHint().height());
        _card->show();
        if (!QTest::qWaitForWindowExposed(_card.get()))
            qWarning("the card did not show");
        return _card.get();
    }

    // Matches the start of the caption, so a test can name as much of a long one as it needs. The
    // first visible match wins and null means none, which tests also use to prove that a button is
    // absent.
    QPushButton* button(const QString& starts) const {
        for (QPushButton* b : _card->findChildren<QPushButton*>())
            if (b->isVisible() && b->text().startsWith(starts))
                return b;
        return nullptr;
    }

    // A button inside a hidden box does not count, because isVisible() is false when a parent is
    // hidden.
    QList<QPushButton*> visible_buttons() const {
        QList<QPushButton*> out;
        for (QPushButton* b : _card->findChildren<QPushButton*>())
            if (b->isVisible())
                out.append(b);
        return out;
    }

    // The card's label whose text holds `part`.
    QLabel* label_with(const QString& part) const {
        // Finds hidden labels too and accepts a partial match. Use shows_text() when the boss must
        // really see the exact text.
        for (QLabel* l : _card->findChildren<QLabel*>())
            if (l->text().contains(part))
                return l;
        return nullptr;
    }

    // The whole text must match, not a part of it.
    bool shows_text(const QString& text) const {
        for (const QLabel* l : _card->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == text)
                return true;
        return false;
    }

    // Returns every matching request since the fixture started, so comparing with a list of one
    // also proves that nothing was sent twice.
    QList<QJsonObject> sent(const QString& type) const {
        QList<QJsonObject> out;
        for (const QJsonObject& f : _f.stub->received())
            if (f.value(u"type"_s).toString() == type)
                out.append(args_of(f));
        return out;
    }

    // Presses the card's upload button and picks one file in the picker.
    void upload_a_file() {
        // QVERIFY in a helper returns from the helper and not from the test, so a test goes on
        // after a failure here. The file is closed before it is picked so that its 8 bytes are
        // written out.
        const QString local = _f.dir->filePath(u"clip.txt"_s);
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("take one") == 8);
        file.close();
        QTest::mouseClick(button(u"📎 파일 올리고 끝냈어요"_s), Qt::LeftButton);
        QFileDialog* picker = nullptr;
        // The picker may open later than the click, so it is waited for. It is looked up as a
        // child of the card.
        QTRY_VERIFY((picker = _card->findChild<QFileDialog*>()) != nullptr);
        picker->selectFile(local);
        // accept() is protected in QFileDialog, so it is reached by name through the meta-object.
        QVERIFY(QMetaObject::invokeMethod(picker, "accept"));
    }

    // The stand-in answers `type` with the record moved on to `status`.
    void answer_with(const QString& type, const QJsonObject& record, const QString& status) {
        // The record and status are captured by value because the handler runs when a request
        // arrives, after this call has returned.
        _f.stub->set_handler(type, [record, status](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            QJsonObject moved = record;
            moved.insert(u"status"_s, status);
            return QJsonObject{{u"handoff"_s, moved}};
        });
    }

private slots:
    // Runs before each test and each data row. `read_only` is static and would otherwise carry
    // over to every later card, so it is cleared here as well as in cleanup().
    void init() {
        _f.start();
        _done.reset();
        _opened.clear();
        _talks = 0;
        _talking = _relaying = false;
        _relayed.clear();
        _relay_done = nullptr;
        StepCard::read_only = false;
    }
    // The card goes first because it holds a bare pointer to the fixture's bridge. Drafts are
    // flushed once the card can add no more to them, and before the fixture stops.
    void cleanup() {
        _card.reset();
        Drafts::flush();
        _f.stop();
        StepCard::read_only = false;
    }

    // Both halves of a data-driven test must stay slots, since Qt Test finds them by name. Their
    // bodies follow the class.
    void decides_with_the_pick_and_the_answers_data();
    void decides_with_the_pick_and_the_answers();
    void a_failed_decision_is_shown_on_the_card_drawn_again();
    void a_draft_survives_drawing_the_card_again();
    void rewinding_needs_a_reason();
    void an_executive_sees_no_buttons_data();
    void an_executive_sees_no_buttons();
    void closing_takes_two_presses_within_four_seconds();
    void the_boss_stage_finishes_with_the_memo_data();
    void the_boss_stage_finishes_with_the_memo();
    void an_upload_outlives_the_card_drawn_again();
    void a_failed_upload_can_be_tried_again();
    void a_long_line_is_cut_to_its_lines();
    void a_file_link_hands_over_the_decoded_path_data();
    void a_file_link_hands_over_the_decoded_path();
    void an_ask_found_elsewhere_is_relayed_from_its_button();
    void an_ask_still_searched_for_offers_talk_and_close();
    void the_messenger_answers_an_ask_on_the_card_data();
    void the_messenger_answers_an_ask_on_the_card();
    void a_plan_goes_back_with_the_trimmed_feedback();
};

void TstStepCard::decides_with_the_pick_and_the_answers_data() {
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("pick");   // the option's caption start; empty: none
    QTest::addColumn<QString>("answer"); // typed into the first answer box
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QJsonObject>("args");

    // The caption follows the pick: option B hands on to carol, so the button names 캐럴 and not the
    // record's own receiver 밥. B goes out as choice 1, and "  blue " as "blue".
    QTest::newRow("the second option and an answer")
        << json(DECIDE) << u"○  B."_s << u"  blue "_s << u"✔ 결정·답하고 캐럴님에게 넘기기"_s
        << json(R"({"handoff": "h1", "answers": ["blue"], "start": false, "choice": 1})");
    // With no receiver, options or questions the button has its plain caption and is enabled at
    // once.
    QTest::newRow("a bare record")
        << json(R"({"id": "h2", "kind": "step", "status": "pending", "from": "alice", "fromLabel": "앨리스"})")
        << QString() << QString() << u"확인"_s << json(R"({"handoff": "h2", "answers": [], "start": false})");
    // The caption promises a start, and the request agrees: a boss task with a receiver sends
    // start true. The artifact changes neither.
    QTest::newRow("a boss task with a receiver and a result file")
        << json(R"({"id": "h3", "kind": "step", "status": "pending", "from": "alice", "fromLabel": "앨리스",
                    "to": "bob", "toLabel": "밥", "bossTask": "촬영", "artifacts": [{"path": "c.txt", "ok": true}]})")
        << QString() << QString() << u"✔ 시작하기 · 끝나면 파일 올려 밥님에게"_s
        << json(R"({"handoff": "h3", "answers": [], "start": true})");
    // With send plans, the chosen plan's text becomes the caption. The third also supplies start
    // and back, and goes out as choice 2.
    QTest::newRow("the third of three send plans")
        << json(R"({"id": "h4", "kind": "step", "status": "pending", "from": "alice", "fromLabel": "앨리스",
                    "options": ["가", "나", "다"], "sends": [{"text": "하나"}, {"text": "둘"},
                    {"text": "셋으로", "note": "셋째 길", "start": true, "back": true}]})")
        << u"○  C."_s << QString() << u"셋으로"_s
        << json(R"({"handoff": "h4", "answers": [], "start": true, "back": true, "choice": 2})");
}

void TstStepCard::decides_with_the_pick_and_the_answers() {
    QFETCH(QJsonObject, record);
    QFETCH(QString, pick);
    QFETCH(QString, answer);
    QFETCH(QString, caption);
    QFETCH(QJsonObject, args);

    answer_with(u"handoff.approve"_s, record, u"delivered"_s);
    // The reply is held back until release_held(), which gives the test a fixed moment in which
    // the decision is still on its way.
    _f.stub->set_hold(u"handoff.approve"_s);
    show(record);
    if (!pick.isEmpty()) {
        QPushButton* option = button(pick);
        QVERIFY(option);
        QTest::mouseClick(option, Qt::LeftButton);
        // The pick is shown twice, in the checked state and in the circle at the start of the
        // caption. After it, button() no longer finds the option by its hollow circle.
        QVERIFY(option->isChecked());
        QVERIFY(option->text().startsWith(u"●  "_s));
    }
    if (!answer.isEmpty()) {
        auto* box = _card->findChild<QPlainTextEdit*>();
        QVERIFY(box);
        box->setFocus();
        QTest::keyClicks(box, answer);
    }
    // Looked up after the pick and the answer, because the caption depends on the pick.
    QPushButton* main = button(caption);
    QVERIFY(main);
    QVERIFY(main->isEnabled());
    QTest::mouseClick(main, Qt::LeftButton);
    QTest::mouseClick(main, Qt::LeftButton); // a second press while the first is on its way
    if (!answer.isEmpty()) {
        // The answer boxes stay editable, but typing on enables nothing while the decision is on its way.
        _card->findChild<QPlainTextEdit*>()->insertPlainText(u"!"_s);
        QVERIFY(!main->isEnabled());
        QTest::mouseClick(main, Qt::LeftButton);
    }
    // The list is read after the sync, so exactly one entry shows that the second press, and the
    // one after more typing, sent nothing.
    _f.sync();

    QCOMPARE(sent(u"handoff.approve"_s), QList<QJsonObject>{args});
    for (QPushButton* b : visible_buttons())
        QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    // The host hears nothing before the reply, even though the request has gone out.
    QVERIFY(!_done);

    // One held reply confirms again that one request was made. The host then gets the moved record
    // with an empty failure text.
    QCOMPARE(_f.stub->release_held(u"handoff.approve"_s), 1);
    QTRY_VERIFY(_done.has_value());
    QCOMPARE(_done->second, QString());
    QCOMPARE(_done->first.value(u"id"_s), record.value(u"id"_s));
    QCOMPARE(_done->first.value(u"status"_s).toString(), u"delivered"_s);
}

void TstStepCard::a_failed_decision_is_shown_on_the_card_drawn_again() {
    const QJsonObject record = json(DECIDE);
    _f.stub->set_failure(u"handoff.approve"_s, u"이미 처리된 카드예요"_s);
    show(record);
    // The question is left blank here. A blank answer does not hold the button back; a missing
    // pick would, since the record has options.
    QTest::mouseClick(button(u"○  A."_s), Qt::LeftButton);
    QTest::mouseClick(button(u"✔ 결정·답하고 밥님에게"_s), Qt::LeftButton);
    QTRY_VERIFY(_done.has_value());
    // On failure the host gets the record it already had, unchanged, with the server's text as the
    // second part.
    QCOMPARE(_done->first, record);
    QCOMPARE(_done->second, u"이미 처리된 카드예요"_s);

    // The host draws the card again from the record it had, with the failure on it.
    show(_done->first, _done->second);
    QVERIFY(shows_text(u"이미 처리된 카드예요"_s));
    QPushButton* main = button(u"✔ 결정·답하고 밥님에게"_s);
    QVERIFY(main);
    QVERIFY(main->isEnabled()); // the pick came back from the draft
    QVERIFY(button(u"●  A."_s));
}

void TstStepCard::a_draft_survives_drawing_the_card_again() {
    const QJsonObject record = with_rewind(json(DECIDE));
    show(record);
    QTest::mouseClick(button(u"○  B."_s), Qt::LeftButton);
    auto* answer = _card->findChild<QPlainTextEdit*>();
    answer->setFocus();
    QTest::keyClicks(answer, u"red"_s);
    QTest::mouseClick(button(u"↩ 앞 단계로"_s), Qt::LeftButton);
    // The order of the boxes is relied on from here: the answer comes first and the rewind reason
    // second. A new text box on the card would shift these indexes.
    const QList<QPlainTextEdit*> boxes = _card->findChildren<QPlainTextEdit*>();
    QCOMPARE(boxes.size(), 2);
    QComboBox* target = _card->findChild<QComboBox*>();
    QVERIFY(target && target->isVisible());
    target->setCurrentIndex(1);
    boxes[1]->setFocus();
    QTest::keyClicks(boxes[1], u"again"_s);

    // Built again with the box open: no part of it shows as a window of its own on the way.
    QList<QWidget*> windows;
    // A widget shown before it has a parent is a window for that moment, and this catches it. The
    // watch lives to the end of the test, so it also sees the next card being shown, but the list
    // is checked before that.
    EventWatch watch([&windows](QObject* o, QEvent* e) {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            windows.append(static_cast<QWidget*>(o));
    });
    // Built without being shown, so the card itself adds no Show event and the list must stay
    // empty.
    std::unique_ptr<QWidget> built(StepCard::build(Handoff(record), host(), QString()));
    QCOMPARE(windows, QList<QWidget*>());
    built.reset();

    show(record);
    QVERIFY(button(u"●  B."_s));
    QCOMPARE(_card->findChildren<QPlainTextEdit*>().at(0)->toPlainText(), u"red"_s);
    QPlainTextEdit* note = _card->findChildren<QPlainTextEdit*>().at(1);
    QVERIFY(note->isVisible()); // a kept reason opens the rewind box
    QCOMPARE(note->toPlainText(), u"again"_s);
    QCOMPARE(_card->findChild<QComboBox*>()->currentIndex(), 1);
    // The caption names the second target, so the restored index also reached the button and not
    // just the combo box.
    QVERIFY(button(u"↩ 이브님에게 되돌리기"_s));

    // Once the record has moved on, its draft is gone.
    QJsonObject moved = record;
    // Drawing the moved record is what drops the draft. The key is then made from the old record,
    // so this looks where the pick and texts were stored.
    moved.insert(u"status"_s, u"delivered"_s);
    show(moved);
    QCOMPARE(Drafts::get_value(StepCardLogic::draft_key(Handoff(record))), QJsonValue());
}

void TstStepCard::rewinding_needs_a_reason() {
    const QJsonObject record = with_rewind(json(DECIDE));
    answer_with(u"handoff.rewind"_s, record, u"delivered"_s);
    show(record);
    QTest::mouseClick(button(u"↩ 앞 단계로"_s), Qt::LeftButton);
    // The target is chosen first because the button's caption carries its name, and the lookup
    // below goes by that caption.
    _card->findChild<QComboBox*>()->setCurrentIndex(1);
    QPushButton* send = button(u"↩ 이브님에게 되돌리기"_s);
    QVERIFY(send);
    QVERIFY(!send->isEnabled());
    QPlainTextEdit* reason = _card->findChildren<QPlainTextEdit*>().at(1);
    QVERIFY(reason->hasFocus());
    // Blanks alone are no reason. With the text typed next, the box holds "  weak hook " and "weak
    // hook" is sent.
    QTest::keyClicks(reason, u"  "_s);
    QVERIFY(!send->isEnabled());
    QTest::keyClicks(reason, u"weak hook "_s);
    QVERIFY(send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    QTRY_VERIFY(_done.has_value());
    // The label 이브 is on the button, but the request carries the name "eve".
    QCOMPARE(sent(u"handoff.rewind"_s),
             QList<QJsonObject>{json(R"({"handoff": "h1", "to": "eve", "note": "weak hook"})")});
}

void TstStepCard::an_executive_sees_no_buttons_data() {
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("noted"); // the card had something to press

    QTest::newRow("pending with options") << json(DECIDE) << true;
    QTest::newRow("the boss stage")
        << json(R"({"id": "h5", "kind": "step", "status": "boss", "from": "alice", "fromLabel": "앨리스",
                    "bossTask": "촬영"})")
        << true;
    // Nothing could be pressed on this card anyway, so no note about who decides is expected. The
    // handled ask below is the same.
    QTest::newRow("handled without a receiver")
        << json(R"({"id": "h6", "kind": "step", "status": "done", "from": "alice", "fromLabel": "앨리스"})")
        << false;
    QTest::newRow("a pending ask") << json(ASK_AWAY) << true;
    QTest::newRow("a pending plan") << json(PLAN) << true;
    QTest::newRow("a handled ask")
        << json(R"({"id": "a2", "kind": "ask", "status": "done", "from": "alice", "to": "bob", "result": "네"})")
        << false;
}

void TstStepCard::an_executive_sees_no_buttons() {
    QFETCH(QJsonObject, record);
    QFETCH(bool, noted);
    // Set before show(), since the card is built there. cleanup() puts it back.
    StepCard::read_only = true;
    show(record);
    QVERIFY(visible_buttons().isEmpty());
    // Text boxes may exist in the card as long as they are hidden, so visibility is checked and
    // not their number.
    for (const QPlainTextEdit* box : _card->findChildren<QPlainTextEdit*>())
        QVERIFY(!box->isVisible());
    // Checked both ways: the note must be there when buttons were withheld and absent when there
    // were none.
    QCOMPARE(shows_text(u"결정은 사장님이 해요"_s), noted);
}

void TstStepCard::closing_takes_two_presses_within_four_seconds() {
    const QJsonObject record = json(DECIDE);
    answer_with(u"handoff.close"_s, record, u"rejected"_s);
    show(record);
    QPushButton* close = button(u"카드 닫기"_s);
    QVERIFY(close);
    // The first press sends nothing. It arms the button and turns the caption into a question.
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(close->text().startsWith(u"정말 닫을까요?"_s));
    // The limit itself is already too late: at exactly CLOSE_ARM_MS the press counts as a first
    // press again.
    _clock.advance(StepCardLogic::CLOSE_ARM_MS); // too late: this press arms it again
    QTest::mouseClick(close, Qt::LeftButton);
    _f.sync();
    QVERIFY(sent(u"handoff.close"_s).isEmpty());
    // One millisecond inside the limit, counted from the second press and not from the first. This
    // press closes the card.
    _clock.advance(StepCardLogic::CLOSE_ARM_MS - 1);
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(_done.has_value());
    QCOMPARE(sent(u"handoff.close"_s), QList<QJsonObject>{json(R"({"handoff": "h1"})")});
    QCOMPARE(_done->first.value(u"status"_s).toString(), u"rejected"_s);
}

namespace {

// `choice` here is the text of the option that was chosen, shown as it is, while an approve
// request carries the index of an option.
const char* const BOSS = R"({"id": "h5", "kind": "step", "status": "boss", "from": "alice", "fromLabel": "앨리스",
    "to": "bob", "toLabel": "밥", "bossTask": "촬영", "choice": "둘째"})";

} // namespace

void TstStepCard::the_boss_stage_finishes_with_the_memo_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("note");

    // The outer blanks are cut before the memo is sent. In the next row the box stays empty and
    // `note` still goes out, as an empty text.
    QTest::newRow("a memo") << u" https://example.com/post "_s << u"https://example.com/post"_s;
    QTest::newRow("none") << QString() << QString();
}

void TstStepCard::the_boss_stage_finishes_with_the_memo() {
    QFETCH(QString, memo);
    QFETCH(QString, note);
    const QJsonObject record = json(BOSS);
    answer_with(u"handoff.approve"_s, record, u"delivered"_s);
    show(record);
    QVERIFY(shows_text(u"결정: 둘째"_s));
    auto* box = _card->findChild<QPlainTextEdit*>();
    QVERIFY(box && box->isVisible());
    box->setFocus();
    QTest::keyClicks(box, memo);
    QTest::mouseClick(button(u"✔ 끝냈어요 · 밥님에게 넘기기"_s), Qt::LeftButton);
    QTRY_VERIFY(_done.has_value());
    // `files` is sent as an empty list when the boss finishes without uploading, not left out.
    QCOMPARE(sent(u"handoff.approve"_s),
             QList<QJsonObject>{(QJsonObject{{u"handoff"_s, u"h5"_s}, {u"files"_s, QJsonArray()}, {u"note"_s, note}})});
    QCOMPARE(_done->first.value(u"status"_s).toString(), u"delivered"_s);
}

void TstStepCard::an_upload_outlives_the_card_drawn_again() {
    const QJsonObject record = json(BOSS);
    answer_with(u"handoff.approve"_s, record, u"delivered"_s);
    _f.stub->set_handler(u"handoff.bossdir"_s, [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
        return QJsonObject{{u"name"_s, u"bob"_s}, {u"dir"_s, QString()}};
    });
    // Holding this reply stops the upload halfway, so the card can be replaced while it runs.
    _f.stub->set_hold(u"handoff.bossdir"_s);
    show(record);
    upload_a_file();
    QTRY_VERIFY(shows_text(StepCardLogic::upload_preparing()));
    QVERIFY(!button(u"✔ 끝냈어요"_s)->isEnabled());

    // Waits until the request has really arrived, so the redraw below happens during the upload
    // and not before it.
    QTRY_VERIFY(_f.stub->received_types().contains(u"handoff.bossdir"_s));
    // The host draws its cards again while the upload is on its way: the new card follows it.
    show(record);
    // Checked without waiting: the new card must show the state of the upload as soon as it is
    // built, with both finishing buttons locked.
    QVERIFY(shows_text(StepCardLogic::upload_preparing()));
    QVERIFY(!button(u"✔ 끝냈어요"_s)->isEnabled());
    QVERIFY(!button(u"📎 파일 올리고"_s)->isEnabled());
    // Uploads are looked up by record id, which is how a card built later finds the one that
    // belongs to it.
    QVERIFY(_uploads.running(u"h5"_s));
    QCOMPARE(_f.stub->release_held(u"handoff.bossdir"_s), 1);
    QTRY_VERIFY(_done.has_value());
    QCOMPARE(_done->second, QString());
    // One approve with the one file, although two cards were drawn for this upload. `_done` is
    // filled through the card that replaced the first.
    QCOMPARE(sent(u"handoff.approve"_s),
             QList<QJsonObject>{(QJsonObject{{u"handoff"_s, u"h5"_s}, {u"files"_s, QJsonArray{u"clip.txt"_s}},
                                             {u"note"_s, QString()}})});
    QVERIFY(!_uploads.running(u"h5"_s));
}

void TstStepCard::a_failed_upload_can_be_tried_again() {
    // Fails at the first step, asking for the folder. The server's text is shown after the card's
    // own opening words.
    _f.stub->set_failure(u"handoff.bossdir"_s, u"폴더가 없어요"_s);
    show(json(BOSS));
    upload_a_file();
    QTRY_VERIFY(shows_text(u"올리지 못했습니다: 폴더가 없어요"_s));
    // Both ways on are open again: another upload, or finishing without a file.
    QVERIFY(button(u"📎 파일 올리고"_s)->isEnabled());
    QVERIFY(button(u"✔ 끝냈어요"_s)->isEnabled());
    QVERIFY(!_uploads.running(u"h5"_s));
    QVERIFY(!_done); // the card stays as it is
}

void TstStepCard::a_long_line_is_cut_to_its_lines() {
    QJsonObject record = json(R"({"id": "h9", "kind": "step", "status": "pending", "from": "alice"})");
    // 80 words make 399 characters, far more than two lines hold at the card's width of 420.
    const QString done = u"word "_s.repeated(80).trimmed();
    record.insert(u"done"_s, done);
    show(record);
    QLabel* line = label_with(u"끝낸 것: word"_s);
    QVERIFY(line);
    QVERIFY(line->text().endsWith(u"…"_s));
    // The tooltip keeps the full line, so the cut loses nothing for the reader.
    QCOMPARE(line->toolTip(), u"끝낸 것: "_s + done);
    // Below three line spacings means two lines at most, with some room for the font's own
    // rounding.
    QVERIFY(line->heightForWidth(line->width()) < 3 * line->fontMetrics().lineSpacing()); // two lines

    // Wider, it keeps two lines of more words.
    const QString narrow = line->text();
    // From 420 to 620 wide. The text must be cut again from the full line, not from the shortened
    // one, or it could not grow. The new cut may come after the resize, so it is waited for.
    _card->resize(_card->width() + 200, _card->height());
    QTRY_VERIFY(line->text().size() > narrow.size());
    QVERIFY(line->heightForWidth(line->width()) < 3 * line->fontMetrics().lineSpacing()); // two lines
}

void TstStepCard::a_file_link_hands_over_the_decoded_path_data() {
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("path"); // handed over; empty: the link opens nothing

    // The flag leaves `from` out altogether, which is the case where the host's own employee is
    // used in its place.
    const auto with = [](const QString& path, bool sender) {
        QJsonObject r{{u"id"_s, u"h7"_s}, {u"kind"_s, u"step"_s}, {u"status"_s, u"done"_s}, {u"fromLabel"_s, u"밥"_s},
                      {u"artifacts"_s, QJsonArray{QJsonObject{{u"path"_s, path}, {u"ok"_s, true}}}}};
        if (sender)
            r.insert(u"from"_s, u"bob"_s);
        return r;
    };
    // A blank, brackets and a percent sign that starts no valid escape. Such a name comes back
    // unchanged only if it is encoded into the link and decoded exactly once.
    const QString odd = u"out/[v2] 100%]x.png"_s;
    QTest::newRow("the sender's file") << with(odd, true) << u"bob"_s << odd;
    QTest::newRow("a record without a sender") << with(odd, false) << u"alice"_s << odd;
    // Out of the folder it is relative to, as every other file link is checked.
    QTest::newRow("up out of the folder") << with(u"../../.ssh/id_rsa"_s, true) << u"bob"_s << QString();
    // Starting inside the folder does not help: out/../../x.txt goes down one level and up two,
    // ending one above. The check has to follow the whole path.
    QTest::newRow("up in the middle") << with(u"out/../../x.txt"_s, true) << u"bob"_s << QString();
    QTest::newRow("absolute") << with(u"/etc/passwd"_s, true) << u"bob"_s << QString();
    QTest::newRow("drive letter") << with(u"C:\\Users\\x.txt"_s, true) << u"bob"_s << QString();
    // Backslashes count as separators too, so this is the same way out as the row with slashes.
    QTest::newRow("backslashes up") << with(u"out\\..\\..\\x.txt"_s, true) << u"bob"_s << QString();
}

void TstStepCard::a_file_link_hands_over_the_decoded_path() {
    QFETCH(QJsonObject, record);
    QFETCH(QString, employee);
    QFETCH(QString, path);
    show(record);
    // The link is found by its markup, so the label holds rich text, and the path in it must be
    // escaped to be shown as written.
    QLabel* files = label_with(u"<a "_s);
    QVERIFY(files);
    const QString written = record.value(u"artifacts"_s).toArray().at(0).toObject().value(u"path"_s).toString();
    // Shown with places to break a long path, which are not part of it.
    QVERIFY(files->text().remove(QChar(0x200B)).contains(written.toHtmlEscaped()));
    // Tapped along its first line until the link answers.
    const int y = files->contentsRect().top() + files->fontMetrics().height() / 2;
    // Stepping 3 pixels at a time needs no knowledge of where the link lies. For a refused path
    // the whole width is clicked and nothing may open.
    for (int x = 0; x < files->width() && _opened.isEmpty(); x += 3)
        QTest::mouseClick(files, Qt::LeftButton, {}, QPoint(x, y));
    if (path.isEmpty())
        QCOMPARE(_opened, (QList<std::pair<QString, QString>>{}));
    else
        QCOMPARE(_opened, (QList<std::pair<QString, QString>>{{employee, path}}));
}

// Widgets need a full application. The bodies below are members already declared in the class, so
// their place after this line makes no difference to the run.
QTEST_MAIN(TstStepCard)
#include "tst_step_card.moc"

void TstStepCard::an_ask_found_elsewhere_is_relayed_from_its_button() {
    _talking = _relaying = true;
    QJsonObject record = json(ASK_AWAY);
    // Two colleagues with similar names on different floors, so the captions must name the floor
    // as well to tell them apart.
    const QJsonArray matches{QJsonObject{{u"node"_s, u"b"_s}, {u"floor"_s, u"2층 본사"_s}, {u"name"_s, u"mj"_s},
                                         {u"label"_s, u"민준"_s}},
                             QJsonObject{{u"node"_s, u"c"_s}, {u"floor"_s, u"3층 연구소"_s}, {u"name"_s, u"minjun"_s},
                                         {u"label"_s, u"김민준"_s}}};
    record.insert(u"remote_matches"_s, matches);
    show(record);
    QVERIFY(button(u"➜ 2층 본사 민준님에게 물어보기 · 답은 앨리스님에게 돌아가요"_s));
    QPushButton* second = button(u"➜ 3층 연구소 김민준님에게 물어보기"_s);
    QVERIFY(second);
    QVERIFY(!label_with(u"찾지 못했습니다"_s));
    // No button for answering it oneself: once colleagues are found, the ask can be relayed,
    // talked over or closed.
    QCOMPARE(visible_buttons().size(), 4); // two colleagues, talk and close

    QTest::mouseClick(second, Qt::LeftButton);
    // The relay gets the whole match object and not just its name, so the host can tell which node
    // and floor it belongs to.
    QCOMPARE(_relayed, QList<QJsonObject>{matches.at(1).toObject()});
    // A relay under way locks the card as a decision does, talk and close included.
    for (const QPushButton* b : visible_buttons())
        QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    QVERIFY(sent(u"handoff.approve"_s).isEmpty());

    // The relay answers the host, not the card.
    QVERIFY(_relay_done);
    // The test plays the relay and reports a failure. The card's callback passes it on to the
    // host's `done`, with the text unchanged.
    _relay_done(record, u"보내지 못했어요"_s);
    QVERIFY(_done.has_value());
    QCOMPARE(_done->second, u"보내지 못했어요"_s);
}

void TstStepCard::an_ask_still_searched_for_offers_talk_and_close() {
    _talking = _relaying = true;
    QJsonObject record = json(ASK_AWAY);
    // A default QJsonValue is null and not undefined, so the key stays in the record. An undefined
    // value would remove it, and the card would no longer be searching.
    record.insert(u"remote_matches"_s, QJsonValue());
    show(record);
    QVERIFY(shows_text(u"회사의 다른 층에서 \"2층 민준\" 을(를) 찾는 중…"_s));
    QList<QString> captions;
    for (const QPushButton* b : visible_buttons())
        captions.append(b->text());
    // The order matters as well: the first button is pressed below as the talk button.
    QCOMPARE(captions, (QList<QString>{u"💬 직접 말하기 · 카드와 별개로 앨리스님에게만 (질문·추가 지시)"_s, u"카드 닫기"_s}));
    // No answer box while the search runs, unlike the card on which nobody was found.
    QVERIFY(_card->findChildren<QPlainTextEdit*>().isEmpty());
    QTest::mouseClick(visible_buttons().at(0), Qt::LeftButton);
    QCOMPARE(_talks, 1);
}

void TstStepCard::the_messenger_answers_an_ask_on_the_card_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonObject>("args");
    // The text typed below ends in a blank and a newline, and neither is sent.
    QTest::newRow("answered") << u"✔ 내가 답하기 · 앨리스님에게 바로 전달"_s << u"handoff.approve"_s
                              << json(R"({"handoff": "a1", "note": "있어요, 공유 폴더에"})");
    // The same answer is typed in this row too, but a reject carries just the record's id.
    QTest::newRow("let go on") << u"보내지 않기 (지금 아는 대로 진행)"_s << u"handoff.reject"_s
                               << json(R"({"handoff": "a1"})");
}

void TstStepCard::the_messenger_answers_an_ask_on_the_card() {
    QFETCH(QString, press);
    QFETCH(QString, type);
    QFETCH(QJsonObject, args);
    const QJsonObject record = json(ASK_AWAY); // the messenger gives no matches and no talk
    answer_with(type, record, u"done"_s);
    show(record);
    // Without the `remote_matches` key the card reads the ask as found nowhere and turns to the
    // boss for an answer.
    QVERIFY(shows_text(u"\"2층 민준\" 을(를) 회사의 어느 층에서도 찾지 못했습니다. 직접 답해 주세요."_s));
    QVERIFY(!button(u"카드 닫기"_s));
    QVERIFY(!button(u"💬"_s));
    QPushButton* answer = button(u"✔ 내가 답하기"_s);
    QVERIFY(answer && !answer->isEnabled());
    auto* box = _card->findChild<QPlainTextEdit*>();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->placeholderText(), u"내가 직접 답하기 (예: 정보형으로 가되 첫 3초는 공감으로)"_s);
    box->setFocus();
    // Blanks and a line break do not make an answer, so the button stays off until real text is
    // added.
    box->insertPlainText(u"  \n "_s);
    QVERIFY(!answer->isEnabled());
    box->insertPlainText(u"있어요, 공유 폴더에 \n"_s);
    QVERIFY(answer->isEnabled());

    QTest::mouseClick(button(press), Qt::LeftButton);
    QTRY_VERIFY(_done.has_value());
    QCOMPARE(sent(type), QList<QJsonObject>{args});
    QCOMPARE(_done->first.value(u"status"_s).toString(), u"done"_s);
    // After the reply the old card stays locked. The host is expected to draw a new one from the
    // record it was given.
    for (const QPushButton* b : visible_buttons())
        QVERIFY(!b->isEnabled());
}

void TstStepCard::a_plan_goes_back_with_the_trimmed_feedback() {
    const QJsonObject record = json(PLAN);
    answer_with(u"handoff.revise"_s, record, u"rejected"_s);
    show(record);
    // The caption counts both members, found or not, but one missing member is enough to block the
    // approval. The plan can then just be sent back.
    QPushButton* approve = button(u"✔ 승인하고 2명에게 동시에 지시"_s);
    QVERIFY(approve && !approve->isEnabled());
    QVERIFY(shows_text(u"팀에서 찾지 못한 사람이 있어요. 수정 요청으로 다시 나누게 해 주세요."_s));
    QVERIFY(shows_text(u"✗ 디자이너: 시안"_s));
    QPushButton* revise = button(u"↩ 수정 요청 · 앨리스님이 다시 나눠요"_s);
    QVERIFY(revise && !revise->isEnabled());
    auto* box = _card->findChild<QPlainTextEdit*>();
    box->setFocus();
    // Feedback enables the revision while the approval stays tied to the members. The outer blanks
    // are cut before sending.
    box->insertPlainText(u"  디자이너 대신 밥에게  "_s);
    QVERIFY(revise->isEnabled());
    // Locked in the same call as the press, before any reply, so a second press cannot send the
    // feedback twice.
    QTest::mouseClick(revise, Qt::LeftButton);
    QVERIFY(!revise->isEnabled());
    box->insertPlainText(u"!"_s); // typing on while the request runs enables nothing
    QVERIFY(!revise->isEnabled());
    QTRY_VERIFY(_done.has_value());
    // The exclamation mark typed after the press is not in the request, since its text was taken
    // at the press.
    QCOMPARE(sent(u"handoff.revise"_s),
             QList<QJsonObject>{json(R"({"handoff": "p1", "feedback": "디자이너 대신 밥에게"})")});
}
