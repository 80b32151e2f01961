// The work window's card tray against the stand-in home server: which records it keeps and how it
// draws them, deciding step cards and collaboration requests through their buttons, an ask for
// somebody on another floor with the ask relay, and listing again after a reconnect.
#include "core/clock.h"
#include "core/drafts.h"
#include "core/floors.h"
#include "work/ask_relay.h"
#include "work/chat/chat_view.h"
#include "work/handoff/record_json.h"
#include "work/handoff/step_card.h"
#include "work/work_window.h"
#include "work_fixture.h"

#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A plain collaboration request of carol's to alice, waiting for the boss.
const char* const COLLAB = R"({"id": "c1", "kind": "collab", "status": "pending", "from": "carol",
    "fromLabel": "서연", "to": "alice", "toLabel": "민지", "toText": "민지", "text": "로그인 화면 검토"})";

// A pending ask of alice's for somebody the home PC did not find on its floor.
const char* const ASK_AWAY = R"({"id": "a1", "kind": "ask", "status": "pending", "from": "alice",
    "fromLabel": "민지", "to": null, "toLabel": "", "toText": "2층 민준", "text": "이탈률 자료 있나요?"})";

// Works on its own copy, so the caller's record is unchanged. An existing key is replaced and a
// new one added; a null value is stored as null and does not remove the key.
QJsonObject with(QJsonObject record, const QJsonObject& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

} // namespace

// Records reach a window in two ways: in the answer to the handoff.list it sends on opening, or as
// an event through deliver(). The tests then read the tray back through its widgets, by object
// name and visible text, and look at the stub's received frames for what a button sent. Where a
// test needs another reply, answer() or set_handler() replaces the stub's own for that request
// type.
class TestWorkCards : public QObject {
    Q_OBJECT

    WorkFixture _f;
    // Time in a window moves only when a test advances this clock and calls w.frame(), so layout
    // and scrolling that run over frames need both.
    FakeClock _clock;

    // Clock and bridge go in before w.open(), so the requests of the opening already use them.
    void open(WorkWindow& w, const QString& name) {
        w.clock = &_clock;
        w.bridge = _f.bridge.get();
        w.resize(480, 800);
        w.open(_f.stub->employee(name));
        _f.sync();
    }
    // A handoff event, and the turn of the event loop on which the tray draws what came.
    static void deliver(WorkWindow& w, const QJsonObject& h) {
        // on_handoff() takes the record in at once but leaves the drawing to the next turn of the
        // event loop. Without processEvents() the tray would still show its old cards.
        w.on_handoff(h);
        QCoreApplication::processEvents();
    }
    // alice's window on screen at the compact width of a phone (a 380 px panel in a 420 px window).
    void open_compact(WorkWindow& w) {
        w.clock = &_clock;
        w.bridge = _f.bridge.get();
        w.resize(420, 720);
        w.show();
        // A plain warning, since the helper checks nothing itself. The window is on screen before
        // the employee is opened, so cards are laid out at the real width.
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the window did not show");
        w.open(_f.stub->employee(u"alice"_s));
        _f.sync();
    }
    static QWidget* tray(const WorkWindow& w) { return w.findChild<QWidget*>(u"_handoff_box"_s); }
    // The cards the tray shows, in its order.
    static QList<QWidget*> shown_cards(const WorkWindow& w) {
        // Goes through the layout and not findChildren(), because the layout gives the order on
        // screen and leaves out widgets that merely still exist as children of the tray.
        QList<QWidget*> out;
        QLayout* box = tray(w)->layout();
        for (int i = 0; i < box->count(); ++i) {
            // Null for an item that is a spacer or a nested layout. Notes in the tray are dropped
            // by the name test below, as only object names ending in "Card" count.
            QWidget* c = box->itemAt(i)->widget();
            if (c && !c->isHidden() && c->objectName().endsWith(u"Card"_s))
                out.append(c);
        }
        return out;
    }
    // Their object names.
    static QStringList drawn(const WorkWindow& w) {
        QStringList out;
        for (QWidget* c : shown_cards(w))
            out.append(c->objectName());
        return out;
    }
    // `kind` is the object name, such as "stepCard", not the kind field of a record.
    static QList<QWidget*> cards(const WorkWindow& w, const QString& kind) {
        QList<QWidget*> out;
        for (QWidget* c : shown_cards(w))
            if (c->objectName() == kind)
                out.append(c);
        return out;
    }
    // Returns the first visible button whose text begins with `starts`, or null, which tests use
    // to show that a card has no such button. `in` must not be null. Labels carry more text after
    // the beginning, so "✔" is enough to find the main button.
    static QPushButton* button(const QWidget* in, const QString& starts) {
        for (QPushButton* b : in->findChildren<QPushButton*>())
            if (b->isVisible() && b->text().startsWith(starts))
                return b;
        return nullptr;
    }
    // Looks for a part of a visible label's text, so a text left in a hidden label does not count.
    static bool shows(const QWidget* in, const QString& part) {
        for (const QLabel* l : in->findChildren<QLabel*>())
            if (l->isVisible() && l->text().contains(part))
                return true;
        return false;
    }
    static bool compose_shown(const WorkWindow& w) {
        return w.findChild<QPlainTextEdit*>(u"instruction_input"_s)->isVisible();
    }
    // Counts from the start of the stub, which init() restarts, and so includes what the window
    // asked for while opening.
    QList<QJsonObject> sent(const QString& type) const {
        QList<QJsonObject> out;
        for (const QJsonObject& f : _f.stub->received())
            if (f.value(u"type"_s).toString() == type)
                out.append(f);
        return out;
    }
    // The stand-in answers `type` with `record` moved on to `status`, or fails with `error`.
    void answer(const QString& type, const QJsonObject& record, const QString& status, const QString& error = {}) {
        // The captures are copies, because the handler runs later, after the arguments of this
        // call are gone.
        _f.stub->set_handler(type, [record, status, error](const QJsonObject&, HomeStub::Session&, QString* err,
                                                           QString* code) {
            // A failure is reported through the out parameters, with an empty object as the
            // result. `record` and `status` are not used then, so callers pass {} for both.
            if (!error.isEmpty()) {
                *err = error;
                *code = u"busy"_s;
                return QJsonObject();
            }
            // The whole record goes back with just the status changed, for example COLLAB with
            // "queued" in place of "pending".
            return QJsonObject{{u"handoff"_s, with(record, {{u"status"_s, status}})}};
        });
    }

private slots:
    void init() {
        _f.start();
        // Static, so a value left by another test would change how cards are drawn here.
        StepCard::read_only = false;
    }
    void cleanup() {
        Drafts::flush();
        _f.stop();
    }

    void opening_lists_the_employees_cards_only_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<bool>("compose");
        // The compose column follows from the records: carol's pending step and erin's cards hide
        // the input, while bob's delivered step leaves it.
        QTest::newRow("a pending step hides the input")
            << u"carol"_s << QStringList{u"h-carol-1"_s} << QStringList{u"stepCard"_s} << false;
        QTest::newRow("a delivered step is kept")
            << u"bob"_s << QStringList{u"h-bob-1"_s} << QStringList{u"stepCard"_s} << true;
        QTest::newRow("an ask and a plan") << u"erin"_s << QStringList{u"h-erin-1"_s, u"h-erin-2"_s}
                                           << QStringList{u"askCard"_s, u"planCard"_s} << false;
        QTest::newRow("nobody's cards") << u"alice"_s << QStringList{} << QStringList{} << true;
    }
    void opening_lists_the_employees_cards_only() {
        QFETCH(QString, name);
        QFETCH(QStringList, ids);
        QFETCH(bool, compose);
        WorkWindow w;
        open(w, name);
        // A QJsonObject gives its keys in sorted order, so the expected ids must be sorted too.
        QTRY_COMPARE(w.handoffs().keys(), ids);
        // QTEST reads the "cards" column itself, which is why it has no QFETCH.
        QTEST(drawn(w), "cards");
        QCOMPARE(compose_shown(w), compose);
    }

    // The rows pin down three separate decisions: which card a record gets, whether the input
    // stays, and whether the card counts as waiting. Pending steps, asks and plans hide the input,
    // a pending request does not. A step in status "boss" counts as waiting and still leaves the
    // input. Finished asks and rejected plans get no card.
    void a_record_gets_its_card_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("receiver");
        QTest::addColumn<QString>("card"); // empty: none
        QTest::addColumn<bool>("compose");
        QTest::addColumn<int>("waiting");
        QTest::newRow("pending step") << u"step"_s << u"pending"_s << true << u"stepCard"_s << false << 1;
        QTest::newRow("the boss's own task") << u"step"_s << u"boss"_s << false << u"stepCard"_s << true << 1;
        QTest::newRow("queued step") << u"step"_s << u"queued"_s << true << u"stepCard"_s << true << 0;
        QTest::newRow("pending ask") << u"ask"_s << u"pending"_s << true << u"askCard"_s << false << 1;
        QTest::newRow("pending ask, nobody found") << u"ask"_s << u"pending"_s << false << u"askCard"_s << false << 1;
        QTest::newRow("delivered ask") << u"ask"_s << u"delivered"_s << true << u"askCard"_s << true << 0;
        QTest::newRow("answered ask") << u"ask"_s << u"done"_s << true << QString() << true << 0;
        QTest::newRow("pending plan") << u"plan"_s << u"pending"_s << false << u"planCard"_s << false << 1;
        QTest::newRow("queued plan") << u"plan"_s << u"queued"_s << false << u"planCard"_s << true << 0;
        QTest::newRow("rejected plan") << u"plan"_s << u"rejected"_s << false << QString() << true << 0;
        QTest::newRow("pending request") << u"collab"_s << u"pending"_s << true << u"collabCard"_s << true << 1;
        QTest::newRow("pending request, lost") << u"collab"_s << u"pending"_s << false << u"collabCard"_s << true << 1;
        // A record without a kind is treated as a collaboration request.
        QTest::newRow("no kind") << QString() << u"delivered"_s << true << u"collabCard"_s << true << 0;
    }
    void a_record_gets_its_card() {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(bool, receiver);
        QFETCH(QString, card);
        QFETCH(bool, compose);
        QFETCH(int, waiting);
        WorkWindow w;
        open(w, u"alice"_s);
        // The list request of the opening has gone out before the record comes, so the record
        // counts as a later event.
        QTRY_VERIFY(!sent(u"handoff.list"_s).isEmpty());
        // from is alice, whose window this is; a record from somebody else would be ignored. A
        // false `receiver` makes to null, the form of a record whose addressee was not found.
        deliver(w, QJsonObject{{u"id"_s, u"r1"_s}, {u"kind"_s, kind}, {u"status"_s, status},
                                 {u"from"_s, u"alice"_s}, {u"fromLabel"_s, u"민지"_s},
                                 {u"to"_s, receiver ? QJsonValue(u"bob"_s) : QJsonValue()},
                                 {u"toLabel"_s, u"밥"_s}, {u"toText"_s, u"밥"_s}, {u"text"_s, u"확인"_s}});
        QCOMPARE(drawn(w), card.isEmpty() ? QStringList() : QStringList{card});
        QCOMPARE(compose_shown(w), compose);
        // Compares two booleans, so a row with 0 waiting cards also checks that the note is
        // absent.
        QCOMPARE(shows(tray(w), u"결정을 기다리는 카드 1장"_s), waiting == 1);
    }

    void an_ask_on_a_single_floor_is_drawn_once() {
        Floors floors;
        // The only floor is the current one, although the node is written "Home-A" here and
        // "home-a" below. The names have to match regardless of case, or the relay would take its
        // own floor for another one to search.
        floors.list = QJsonArray{QJsonObject{{u"node"_s, u"Home-A"_s}, {u"name"_s, u"본사"_s}}};
        floors.current = u"home-a"_s;
        // Declared before the window, which keeps a pointer to it, so the relay is destroyed after
        // the window.
        AskRelay relay;
        relay.bridge = _f.bridge.get();
        relay.set_floors(&floors);
        WorkWindow w;
        w.ask_relay = &relay;
        // As the shell does: a finished search draws the cards again.
        connect(&relay, &AskRelay::found_changed, &w, [&w] { w._refresh_handoffs(); });
        QSignalSpy found(&relay, &AskRelay::found_changed);
        open(w, u"alice"_s);
        QTRY_VERIFY(!sent(u"handoff.list"_s).isEmpty());
        deliver(w, json(ASK_AWAY));
        deliver(w, json(R"({"id": "s1", "kind": "step", "status": "pending", "from": "alice", "fromLabel": "민지"})"));
        // The search ends in a signal, and the signal draws the cards again. Exactly one signal
        // shows that the new drawing, and the second record, do not start another search.
        QCOMPARE(found.size(), 1);
        QCOMPARE(drawn(w), (QStringList{u"askCard"_s, u"stepCard"_s}));
        QWidget* ask = cards(w, u"askCard"_s).at(0);
        // With no other floor to ask, the card says so and offers talking and closing, but no
        // button to pass the ask on.
        QVERIFY(shows(ask, u"\"2층 민준\" 을(를) 회사의 어느 층에서도 찾지 못했습니다. 직접 답해 주세요."_s));
        QVERIFY(button(ask, u"💬"_s) && button(ask, u"카드 닫기"_s));
        QVERIFY(!button(ask, u"➜"_s));
        QVERIFY(!compose_shown(w));
        // processEvents() leaves widgets given to deleteLater() alone, so cards that were replaced
        // are deleted here by hand before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Counts the direct children of the tray and not the layout's items, so a card left over
        // from an earlier drawing would be found even if the layout had dropped it.
        QCOMPARE(tray(w)->findChildren<QFrame*>(u"askCard"_s, Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(tray(w)->findChildren<QFrame*>(u"stepCard"_s, Qt::FindDirectChildrenOnly).size(), 1);
    }

    // ask_relay stays unset, so the search is not even tried and the card must come up with the
    // same way out on its own.
    void a_pending_ask_without_a_relay_is_answered_on_the_card() {
        WorkWindow w;
        open(w, u"alice"_s);
        deliver(w, json(ASK_AWAY));
        QWidget* ask = cards(w, u"askCard"_s).value(0);
        QVERIFY(ask);
        QVERIFY(shows(ask, u"찾지 못했습니다"_s));
        QVERIFY(button(ask, u"💬"_s));
        QVERIFY(!button(ask, u"✔ 내가 답하기"_s)); // the work window talks; the messenger answers on the card
    }

    void an_event_adds_replaces_and_drops_records() {
        WorkWindow w;
        open(w, u"alice"_s);
        QTRY_VERIFY(!sent(u"handoff.list"_s).isEmpty());
        const QJsonObject step = json(R"({"id": "s9", "kind": "step", "status": "pending", "from": "alice",
            "fromLabel": "민지", "done": "시안", "createdAt": "2026-12-31T10:00:00.000Z"})");
        // Same content but sent by bob, so it has no place in alice's window and is not even kept.
        deliver(w, with(step, {{u"from"_s, u"bob"_s}, {u"id"_s, u"other"_s}}));
        QVERIFY(w.handoffs().isEmpty());
        deliver(w, step);
        QCOMPARE(cards(w, u"stepCard"_s).size(), 1);
        QVERIFY(!compose_shown(w));
        // The same id replaces the record: still one card, now with the text of a queued step, and
        // the input is back because nothing is pending.
        deliver(w, with(step, {{u"status"_s, u"queued"_s}, {u"to"_s, u"bob"_s}, {u"toLabel"_s, u"밥"_s}}));
        QCOMPARE(cards(w, u"stepCard"_s).size(), 1);
        QVERIFY(shows(tray(w), u"승인함 · 밥님이"_s));
        QVERIFY(compose_shown(w));
        // A finished step leaves the records at once; its card goes with the next drawing.
        deliver(w, with(step, {{u"status"_s, u"done"_s}}));
        QVERIFY(w.handoffs().isEmpty());
        QTRY_VERIFY(cards(w, u"stepCard"_s).isEmpty());
    }

    // A burst of records is drawn on the next turn, once; the tray draws at most TRAY_MAX cards, the
    // waiting ones first, and counts the others in a note.
    void a_burst_of_records_is_drawn_once_and_capped() {
        WorkWindow w;
        open(w, u"alice"_s);
        QTRY_VERIFY(!sent(u"handoff.list"_s).isEmpty());
        // Uses up any drawing still due from the opening, so that the empty tray checked below is
        // really waiting for the burst.
        QCoreApplication::processEvents();
        // Twenty over the cap. Ten of the records are queued, which leaves TRAY_MAX + 10 waiting
        // ones, more than enough to fill the tray on their own.
        const int count = WorkWindow::TRAY_MAX + 20;
        // The first ten are queued and carry early times and low ids. Sorting by time or id alone
        // would put them in front, so the check for a reject button on each card shown would fail.
        // Padding to three digits makes the ids sort like the numbers, c009 before c010.
        for (int i = 0; i < count; ++i)
            w.on_handoff(with(json(COLLAB), {{u"id"_s, u"c%1"_s.arg(i, 3, 10, QChar(u'0'))},
                                             {u"from"_s, u"alice"_s},
                                             {u"status"_s, i < 10 ? u"queued"_s : u"pending"_s},
                                             {u"createdAt"_s, u"2026-12-31T10:%1:00Z"_s.arg(i % 60, 2, 10, QChar(u'0'))}}));
        QCOMPARE(w.handoffs().size(), count);
        QVERIFY(drawn(w).isEmpty()); // not yet: once, on the next turn
        QCoreApplication::processEvents();
        const QList<QWidget*> shown = cards(w, u"collabCard"_s);
        QCOMPARE(shown.size(), WorkWindow::TRAY_MAX);
        for (QWidget* c : shown)
            QVERIFY(button(c, u"반려"_s)); // the waiting ones first
        // Counts all waiting records, not just the drawn ones: count - 10 is TRAY_MAX + 10.
        QVERIFY(shows(tray(w), u"결정을 기다리는 카드 %1장"_s.arg(count - 10)));
        // The remainder is count - TRAY_MAX = 20, made of ten waiting cards that did not fit and
        // the ten queued ones.
        QVERIFY(shows(tray(w), u"카드 20장은 위의 카드를 처리하면 보여요"_s));

        // Records of somebody else change nothing.
        w.on_handoff(with(json(COLLAB), {{u"id"_s, u"x"_s}, {u"from"_s, u"bob"_s}}));
        // COLLAB is addressed to alice, yet bob's request stays out: the sender decides whose tray
        // a record belongs to, not the receiver.
        QCOMPARE(w.handoffs().size(), count);
    }

    // A new record draws one card: the cards of records that did not change stay as they are (a half
    // typed answer with them); a changed record is drawn anew.
    void unchanged_cards_stay_through_a_rebuild() {
        WorkWindow w;
        open(w, u"alice"_s);
        QTRY_VERIFY(!sent(u"handoff.list"_s).isEmpty());
        QCoreApplication::processEvents();
        const QJsonObject first = with(json(COLLAB), {{u"from"_s, u"alice"_s}, {u"id"_s, u"one"_s}});
        deliver(w, first);
        // A QPointer turns null when its widget is deleted, so it tells the very same card from a
        // new one that looks alike.
        const QPointer<QWidget> kept = cards(w, u"collabCard"_s).value(0);
        QVERIFY(kept);
        deliver(w, with(first, {{u"id"_s, u"two"_s}}));
        QCOMPARE(cards(w, u"collabCard"_s).size(), 2);
        // The second record causes a new drawing, and the first card must come through it as the
        // same widget.
        QVERIFY(cards(w, u"collabCard"_s).contains(kept.data()));
        deliver(w, with(first, {{u"text"_s, u"다시 검토"_s}}));
        // The replaced card is deleted through the event loop, so the pending deletion is carried
        // out before `kept` is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!kept);
        QCOMPARE(cards(w, u"collabCard"_s).size(), 2);
        QVERIFY(shows(tray(w), u"다시 검토"_s));
    }

    // The queued record is a day older and arrives first, so neither age nor arrival explains the
    // expected order: the pending one must be in front.
    void waiting_cards_come_first() {
        WorkWindow w;
        open(w, u"alice"_s);
        const QJsonObject a = json(COLLAB);
        deliver(w, with(a, {{u"id"_s, u"q"_s}, {u"from"_s, u"alice"_s}, {u"status"_s, u"queued"_s},
                              {u"createdAt"_s, u"2026-12-30"_s}}));
        deliver(w, with(a, {{u"id"_s, u"p"_s}, {u"from"_s, u"alice"_s}, {u"createdAt"_s, u"2026-12-31"_s}}));
        const QList<QWidget*> shown = cards(w, u"collabCard"_s);
        QCOMPARE(shown.size(), 2);
        // Only a card that awaits a decision has the reject button, which identifies it without
        // looking at the id.
        QVERIFY(button(shown.at(0), u"반려"_s) != nullptr);
        QVERIFY(shows(shown.at(1), u"하던 일을 끝내면 전달됩니다"_s));
    }

    void a_step_card_decided_through_its_buttons() {
        WorkWindow w;
        open(w, u"carol"_s);
        QTRY_COMPARE(cards(w, u"stepCard"_s).size(), 1);
        // An option is picked first, as the boss would, and the main button is looked up
        // afterwards, because the card may have changed with the choice.
        QTest::mouseClick(button(cards(w, u"stepCard"_s).at(0), u"○  A."_s), Qt::LeftButton);
        QPushButton* main = button(cards(w, u"stepCard"_s).at(0), u"✔"_s);
        QVERIFY(main);
        QTest::mouseClick(main, Qt::LeftButton);
        QTRY_COMPARE(sent(u"handoff.approve"_s).size(), 1);
        QCOMPARE(sent(u"handoff.approve"_s).at(0).value(u"handoff"_s).toString(), u"h-carol-1"_s);
        // An id that has vanished would pass this test too, as its status reads as an empty
        // string. The next line therefore checks that the approved card is still shown.
        QTRY_VERIFY(w.handoffs().value(u"h-carol-1"_s).toObject().value(u"status"_s).toString() != u"pending"_s);
        QTRY_VERIFY(shows(tray(w), u"승인함"_s));
        QVERIFY(compose_shown(w));
    }

    void a_failed_step_decision_draws_the_card_again() {
        WorkWindow w;
        open(w, u"carol"_s);
        QTRY_COMPARE(cards(w, u"stepCard"_s).size(), 1);
        // Replaces the stub's reply before the click, so the approval fails with this text.
        answer(u"handoff.approve"_s, {}, {}, u"디스크가 가득 찼어요"_s);
        QTest::mouseClick(button(cards(w, u"stepCard"_s).at(0), u"○  A."_s), Qt::LeftButton);
        QTest::mouseClick(button(cards(w, u"stepCard"_s).at(0), u"✔"_s), Qt::LeftButton);
        QTRY_VERIFY(shows(tray(w), u"처리하지 못했습니다: 디스크가 가득 찼어요"_s));
        QCOMPARE(cards(w, u"stepCard"_s).size(), 1);
        // Looked up again and not kept from before, since the failure draws the card anew. It has
        // to be enabled, or the decision could not be tried a second time.
        QPushButton* again = button(cards(w, u"stepCard"_s).at(0), u"✔"_s);
        QVERIFY(again && again->isEnabled());
    }

    // The pending step hides the input, and the talk button lifts that for one message. The step
    // stays undecided, so the input has to go again once the message is sent.
    void the_talk_button_shows_the_input_until_a_send() {
        WorkWindow w;
        open(w, u"carol"_s);
        QTRY_COMPARE(cards(w, u"stepCard"_s).size(), 1);
        QVERIFY(!compose_shown(w));
        QTest::mouseClick(button(cards(w, u"stepCard"_s).at(0), u"💬"_s), Qt::LeftButton);
        auto* input = w.findChild<QPlainTextEdit*>(u"instruction_input"_s);
        QVERIFY(input->isVisible());
        QVERIFY(input->placeholderText().startsWith(u"카드와 별개로"_s));
        input->setPlainText(u"색은 파랑으로"_s);
        // Ctrl+Return is the sending key of the input.
        QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(sent(u"send"_s).size(), 1);
        QVERIFY(!compose_shown(w));
    }

    void a_suggestion_marks_the_option_it_names_data() {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("marked"); // the option's letter; empty: none
        QTest::newRow("none: the employee's own pick") << QString() << u"A"_s;
        QTest::newRow("option B") << u"Option B, because"_s << u"B"_s;
        // The step below has options A to C. A suggestion that names a missing one marks nothing
        // at all, not even the employee's own pick.
        QTest::newRow("option D of three") << u"I'd go with option D."_s << QString();
    }
    void a_suggestion_marks_the_option_it_names() {
        QFETCH(QString, suggestion);
        QFETCH(QString, marked);
        WorkWindow w;
        open(w, u"alice"_s);
        // suggested is an index from 0, so without a suggestion option A is the one marked.
        deliver(w, json(R"({"id": "s3", "kind": "step", "status": "pending", "from": "alice",
            "fromLabel": "민지", "decide": "방식", "options": ["가", "나", "다"], "suggested": 0})"));
        // Set after the card was drawn; the card is looked up afterwards so that the check sees
        // the state with the suggestion.
        w.set_suggestion(suggestion);
        QWidget* card = cards(w, u"stepCard"_s).value(0);
        QVERIFY(card);
        QStringList recommended;
        // An option's text looks like "○  A. …": the circle is at 0, two spaces at 1 and 2, the
        // letter at 3, which mid(3, 1) takes out. Collecting all marked options also catches two
        // marks at once.
        for (const QPushButton* b : card->findChildren<QPushButton*>())
            if (b->isVisible() && b->text().endsWith(u"직원 추천"_s))
                recommended.append(b->text().mid(3, 1));
        QCOMPARE(recommended, marked.isEmpty() ? QStringList() : QStringList{marked});
    }

    void an_executive_sees_the_request_without_buttons() {
        // Must be set before the cards are drawn, as it decides whether they get buttons.
        StepCard::read_only = true;
        WorkWindow w;
        open(w, u"carol"_s);
        deliver(w, json(COLLAB));
        QWidget* card = cards(w, u"collabCard"_s).value(0);
        // Reset before the first check that could end the test early, so that the flag can't stay
        // on. The drawn card keeps its form.
        StepCard::read_only = false;
        QVERIFY(card);
        QVERIFY(shows(card, u"로그인 화면 검토"_s));
        // Counts hidden buttons as well: the card must not have any, not just not show them.
        QVERIFY(card->findChildren<QPushButton*>().isEmpty());
    }

    // In a compact work window every card, question and prompt wraps its buttons and lines to the
    // conversation's width: nothing in the tail reaches past the view, which never scrolls sideways.
    void nothing_in_a_card_is_wider_than_the_conversation_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("step card with long options") << u"step"_s;
        QTest::newRow("question card with a long option") << u"question"_s;
        QTest::newRow("permission prompt") << u"prompt"_s;
        QTest::newRow("collaboration request") << u"collab"_s;
        QTest::newRow("ask card") << u"ask"_s;
    }
    void nothing_in_a_card_is_wider_than_the_conversation() {
        QFETCH(QString, what);
        // Text with spaces, which can wrap at each gap, but is far longer than a line.
        const QString words = u"아주 긴 선택지 설명이 이어집니다 "_s.repeated(14);
        // 144 characters without a gap. Word wrapping alone can't break it, so a widget that takes
        // its minimum width from its longest word would push the card wider.
        const QString token = u"averyveryverylongwordwithoutanyspace"_s.repeated(4);
        const QString name = u"디자인팀의아주긴이름을가진직원"_s.repeated(2);
        WorkWindow w;
        open_compact(w);
        QJsonObject rec = _f.stub->employee(u"alice"_s);
        if (what == u"step"_s) {
            // Fills the parts of a step card that can grow at the same time: names, question,
            // options, an artifact path and a rewind target.
            deliver(w, QJsonObject{{u"id"_s, u"s1"_s}, {u"kind"_s, u"step"_s}, {u"status"_s, u"pending"_s},
                                     {u"from"_s, u"alice"_s}, {u"fromLabel"_s, name}, {u"to"_s, u"bob"_s},
                                     {u"toLabel"_s, name}, {u"decide"_s, words},
                                     {u"options"_s, QJsonArray{words, token, u"짧은 안"_s}},
                                     {u"artifacts"_s, QJsonArray{QJsonObject{{u"path"_s, QString(u"docs/"_s + token + u".md"_s)},
                                                                             {u"ok"_s, true}}}},
                                     {u"rewindTargets"_s, QJsonArray{QJsonObject{{u"name"_s, u"bob"_s},
                                                                                 {u"label"_s, name},
                                                                                 {u"role"_s, words}}}}});
        } else if (what == u"question"_s) {
            // Used twice below, so the card has to cope with more than one question.
            const QJsonObject q{{u"header"_s, token},
                                {u"question"_s, words},
                                {u"options"_s, QJsonArray{QJsonObject{{u"label"_s, words}, {u"description"_s, token}},
                                                          QJsonObject{{u"label"_s, token}}}}};
            // A question and a permission prompt share this state; the question object in the
            // record is what tells them apart from the text in detail.
            rec.insert(u"state"_s, u"needs_approval"_s);
            rec.insert(u"question"_s, QJsonObject{{u"questions"_s, QJsonArray{q, q}}});
            rec.insert(u"displayName"_s, name);
            w.update_employee(rec);
        } else if (what == u"prompt"_s) {
            rec.insert(u"state"_s, u"needs_approval"_s);
            rec.insert(u"detail"_s, QString(words + u"\n"_s + token));
            rec.insert(u"instructorLabel"_s, token);
            rec.insert(u"displayName"_s, name);
            w.update_employee(rec);
        } else if (what == u"collab"_s) {
            deliver(w, with(json(COLLAB), {{u"fromLabel"_s, name}, {u"toLabel"_s, name}, {u"text"_s, token}}));
        } else {
            // Gives ASK_AWAY a receiver, so the card is drawn as an ask for a found colleague with
            // long names.
            deliver(w, with(json(ASK_AWAY), {{u"to"_s, u"bob"_s}, {u"toLabel"_s, name}, {u"fromLabel"_s, name},
                                               {u"text"_s, token}}));
        }
        // Wrapping settles over a few passes, since a new width changes heights and those change
        // the layout again. Each round handles events, moves the clock on by 16 and lets the
        // window draw a frame.
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            _clock.advance(16);
            w.frame();
        }
        QScrollArea* scroll = w.chat_view()->findChild<QScrollArea*>();
        QWidget* viewport = scroll->viewport();
        QTRY_VERIFY(w.chat_view()->tail()->isVisible());
        int shown = 0;
        QStringList wide;
        for (QWidget* c : w.chat_view()->tail()->findChildren<QWidget*>()) {
            if (!c->isVisible())
                continue;
            ++shown;
            // The right edge of the widget in the viewport's coordinates. mapTo() needs the
            // viewport to be an ancestor, which holds for widgets inside the scrolled content.
            // Ending exactly at the viewport's width is still allowed.
            const int right = c->mapTo(viewport, QPoint(c->width(), 0)).x();
            if (right <= viewport->width())
                continue;
            const auto* b = qobject_cast<QPushButton*>(c);
            const auto* l = qobject_cast<QLabel*>(c);
            // Collects all offenders with class, name and the first 16 characters of their text,
            // so one failed run names each widget that is too wide.
            wide << u"%1 %2 \"%3\" ends at %4"_s.arg(QString::fromLatin1(c->metaObject()->className()), c->objectName(),
                                                   b ? b->text().left(16) : l ? l->text().left(16) : QString())
                        .arg(right);
        }
        QVERIFY2(wide.isEmpty(), qPrintable(u"wider than the view of %1: "_s.arg(viewport->width()) + wide.join(u"; "_s)));
        // Guards against an empty pass: with nothing drawn in the tail the list of wide widgets
        // would be empty too.
        QVERIFY(shown > 3);
        // A maximum of 0 means there is nothing to scroll sideways to, even for content that is
        // wide without a visible child reaching out.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(scroll->widget()->width() <= viewport->width(),
                 qPrintable(u"content %1 in a view of %2"_s.arg(scroll->widget()->width()).arg(viewport->width())));
    }

    // The caption under the latest report points to the waiting card: all of it shows, in its yellow,
    // whatever the window's rule for its plain labels says.
    void the_latest_reports_caption_shows_whole_in_its_colour() {
        // The bracketed block at the end of the report is what marks it as finishing a step; the
        // caption belongs to such a report.
        const QJsonArray history{QJsonObject{{u"role"_s, u"assistant"_s},
                                             {u"text"_s, u"시안 셋을 만들었어요\n[다음 단계]\n끝낸 일: 시안\n[/다음 단계]"_s}}};
        // Installed before the window opens, because the history is asked for while opening.
        _f.stub->set_handler(u"history"_s, [history](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"messages"_s, history}};
        });
        WorkWindow w;
        open_compact(w);
        deliver(w, json(R"({"id": "s1", "kind": "step", "status": "pending", "from": "alice", "fromLabel": "민지"})"));
        ChatSmallLine* caption = nullptr;
        // The history arrives later, so the search is repeated until it finds the caption. The
        // assignment inside the macro keeps the pointer, and its extra parentheses make the result
        // the condition.
        QTRY_VERIFY((caption = [&]() -> ChatSmallLine* {
            for (ChatSmallLine* l : w.chat_view()->findChildren<ChatSmallLine*>())
                if (l->isVisible() && l->text().contains(u"결정 카드에서 고르세요"_s))
                    return l;
            return nullptr;
        }()));
        QCoreApplication::processEvents();
        const QColor yellow(0xff, 0xd9, 0x66);
        // This checks only the colour the label was given. A style sheet could still paint it
        // otherwise, so the pixels are counted as well further down.
        QCOMPARE(caption->palette().color(caption->foregroundRole()), yellow);
        // The height needed for wrapped text depends on the width; a label lower than that would
        // cut off its last line.
        QVERIFY2(caption->height() >= caption->heightForWidth(caption->width()),
                 qPrintable(u"%1 high, its text needs %2"_s.arg(caption->height()).arg(caption->heightForWidth(caption->width()))));
        const QImage drawn = caption->grab().toImage();
        int yellowish = 0;
        int white = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                // A comparison adds 0 or 1. The yellow itself, 255, 217, 102, passes all three
                // bounds, and the room around it takes in the softened edges of letters.
                yellowish += c.red() > 200 && c.green() > 170 && c.blue() < 150;
                // The yellow can't count as white, as its blue of 102 is far below 240.
                white += c.red() > 240 && c.green() > 240 && c.blue() > 240;
            }
        QVERIFY(yellowish > 20);
        QCOMPARE(white, 0);
    }

    void a_new_waiting_card_brings_the_end_into_view() {
        // Forty messages in a window 520 high are more than fit, so there is something to scroll.
        QJsonArray history;
        for (int i = 0; i < 40; ++i)
            history.append(QJsonObject{{u"role"_s, i % 2 ? u"assistant"_s : u"user"_s}, {u"text"_s, u"말 %1"_s.arg(i)}});
        _f.stub->set_handler(u"history"_s, [history](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"messages"_s, history}};
        });
        WorkWindow w;
        open(w, u"alice"_s);
        w.resize(460, 520);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.chat_view()->items().size(), 40);
        // Rows are put in bit by bit. Waiting for the last one keeps the scroll range from growing
        // while the test compares positions.
        QTRY_COMPARE(w.chat_view()->rows_to_come(), 0);
        QScrollBar* bar = w.chat_view()->get_v_scroll_bar();
        // Scrolling to the end takes several frames on the fake clock; twelve rounds of 16 move it
        // on by 192.
        const auto frames = [&] {
            for (int i = 0; i < 12; ++i) {
                QCoreApplication::processEvents();
                _clock.advance(16);
                w.frame();
            }
        };
        // Leaves the end as a reader would, by the wheel, so that the view stops following new
        // content. The check at its end makes sure that it really moved away; a failure there ends
        // the lambda only.
        const auto read_up = [&] {
            QWidget* viewport = w.chat_view()->findChild<QScrollArea*>()->viewport();
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            // 360 is three notches of 120, and a positive value scrolls up.
            QWheelEvent up(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &up);
            frames();
            QVERIFY(bar->maximum() - bar->value() > 100);
        };
        frames();
        const QJsonObject first = with(json(COLLAB), {{u"from"_s, u"alice"_s}, {u"id"_s, u"one"_s}});
        deliver(w, first);
        frames();
        QCOMPARE(bar->value(), bar->maximum());

        read_up();
        const int place = bar->value();
        // The same record, no longer waiting. It changes the tray but asks nothing of the reader,
        // so the place must stay exactly the same.
        deliver(w, with(first, {{u"status"_s, u"delivered"_s}}));
        frames();
        QCOMPARE(bar->value(), place);

        // A new id that is waiting pulls the view down even though the reader had scrolled up.
        deliver(w, with(first, {{u"id"_s, u"two"_s}}));
        frames();
        QCOMPARE(bar->value(), bar->maximum());
    }

    void a_collaboration_request_is_decided_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("line"); // what the tray then shows; empty: the card is gone
        QTest::newRow("approved, queued") << json(COLLAB) << u"승인하고 전달"_s << u"handoff.approve"_s << u"queued"_s
                                          << u"승인함 · 민지님이 하던 일을 끝내면 전달됩니다"_s;
        QTest::newRow("approved, delivered") << json(COLLAB) << u"승인하고 전달"_s << u"handoff.approve"_s
                                             << u"delivered"_s << u"승인함 · 민지님이 진행 중"_s;
        QTest::newRow("rejected") << json(COLLAB) << u"반려"_s << u"handoff.reject"_s << u"rejected"_s << QString();
        // The kind is set to null, not removed, and the card and its buttons must work just as for
        // a request with a kind.
        QTest::newRow("a record without a kind rejected") << with(json(COLLAB), {{u"kind"_s, QJsonValue()}})
                                                          << u"반려"_s << u"handoff.reject"_s << u"rejected"_s
                                                          << QString();
    }
    void a_collaboration_request_is_decided() {
        QFETCH(QJsonObject, record);
        QFETCH(QString, press);
        QFETCH(QString, type);
        QFETCH(QString, status);
        QFETCH(QString, line);
        WorkWindow w;
        open(w, u"carol"_s);
        // carol's own step shows that the list has come in, so the delivered request is not mixed
        // up with the opening.
        QTRY_VERIFY(!w.handoffs().isEmpty());
        answer(type, record, status);
        deliver(w, record);
        QWidget* card = cards(w, u"collabCard"_s).value(0);
        QVERIFY(card);
        // The heading is built from the two labels in the record, sender first.
        QVERIFY(shows(card, u"협업 요청  서연 → 민지"_s));
        QTest::mouseClick(button(card, press), Qt::LeftButton);
        QTRY_COMPARE(sent(type).size(), 1);
        QCOMPARE(sent(type).at(0).value(u"handoff"_s).toString(), u"c1"_s);
        // A rejected request leaves the records, and the status of a missing id reads as an empty
        // string. An empty `line` thus expects an empty status, any other row the status of the
        // reply.
        QTRY_COMPARE(w.handoffs().value(u"c1"_s).toObject().value(u"status"_s).toString(),
                     line.isEmpty() ? QString() : status);
        if (line.isEmpty())
            QTRY_VERIFY(cards(w, u"collabCard"_s).isEmpty());
        else
            QTRY_VERIFY(shows(cards(w, u"collabCard"_s).value(0), line));
    }

    // Approving needs somebody to deliver to. With to as null the card names the text the sender
    // wrote, turns the approve button off and leaves the reject button on.
    void a_lost_request_can_only_be_rejected() {
        WorkWindow w;
        open(w, u"carol"_s);
        deliver(w, with(json(COLLAB), {{u"to"_s, QJsonValue::Null}, {u"toText"_s, u"디자이너"_s}}));
        QWidget* card = cards(w, u"collabCard"_s).value(0);
        QVERIFY(card);
        QVERIFY(shows(card, u"받는 사람(디자이너)을 같은 팀에서 찾지 못했습니다"_s));
        QVERIFY(!button(card, u"승인하고 전달"_s)->isEnabled());
        QVERIFY(button(card, u"반려"_s)->isEnabled());
    }

    void a_failed_collaboration_decision_keeps_the_card() {
        WorkWindow w;
        open(w, u"carol"_s);
        answer(u"handoff.approve"_s, {}, {}, u"잠시 뒤에 다시"_s);
        // The handler is already in place, so the click two steps on meets the failure.
        deliver(w, json(COLLAB));
        QTest::mouseClick(button(cards(w, u"collabCard"_s).value(0), u"승인하고 전달"_s), Qt::LeftButton);
        QTRY_VERIFY(shows(tray(w), u"협업 요청을 처리하지 못했습니다: 잠시 뒤에 다시"_s));
        // Taken anew after the failure. Both buttons must be usable again, as the request is still
        // undecided on the home PC.
        QWidget* card = cards(w, u"collabCard"_s).value(0);
        QVERIFY(card);
        QVERIFY(button(card, u"승인하고 전달"_s)->isEnabled());
        QVERIFY(button(card, u"반려"_s)->isEnabled());
    }

    void a_reconnect_lists_again() {
        WorkWindow w;
        open(w, u"carol"_s);
        QTRY_COMPARE(w.handoffs().keys(), QStringList{u"h-carol-1"_s});
        const QJsonObject later = with(json(COLLAB), {{u"id"_s, u"c2"_s}});
        // Replaced only after the first listing has arrived, so c2 can get into the window by no
        // other way than a second listing.
        _f.stub->set_handler(u"handoff.list"_s, [later](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"handoffs"_s, QJsonArray{later}}};
        });
        w.on_reconnected();
        QTRY_VERIFY(w.handoffs().contains(u"c2"_s));
        QCOMPARE(cards(w, u"collabCard"_s).size(), 1);
    }
};

QTEST_MAIN(TestWorkCards)
#include "tst_work_cards.moc"
