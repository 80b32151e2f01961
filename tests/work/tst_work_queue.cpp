// The work window's instruction queue box against the stand-in home server: who may take an
// instruction back, how the rows read, cancelling through the "취소" button, and the queue events.
#include "core/clock.h"
#include "core/drafts.h"
#include "work/work_window.h"
#include "work_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString EXEC_KEY = u"exec-a1"_s;
const QString OTHER_KEY = u"exec-a2"_s;

QJsonObject exec(const QString& account, const QString& name) {
    return {{u"role"_s, u"exec"_s}, {u"account"_s, account}, {u"name"_s, name}};
}

} // namespace

class TestWorkQueue : public QObject {
    Q_OBJECT

    WorkFixture _f;
    FakeClock _clock;

    // alice keeps working until a test finishes her work, so whatever is sent to her waits in her queue.
    void start(const QString& key = u"demo-key"_s) {
        HomeStub::Options o;
        o.work_ms = 0;
        o.roles.insert(EXEC_KEY, exec(u"a1"_s, u"김현"_s));
        o.roles.insert(OTHER_KEY, exec(u"a2"_s, u"이서"_s));
        _f.start(o, key);
    }
    void open(WorkWindow& w, const QJsonObject& me = {}) {
        w.clock = &_clock;
        w.bridge = _f.bridge.get();
        w.resize(480, 800);
        w.set_role(me, 3);
        w.open(_f.stub->employee(u"alice"_s));
        _f.sync();
    }
    // Queues `text` for alice as the person signed in with `key`.
    void queue_as(const QString& key, const QString& text) {
        const std::unique_ptr<BridgeClient> c = _f.connect_as(key);
        QVERIFY(c);
        bool queued = false;
        c->request(u"send"_s, {{u"name"_s, u"alice"_s}, {u"text"_s, text}}, [&queued](const QJsonObject& res) {
            queued = res.value(u"result"_s).toObject().value(u"queued"_s).toBool();
        });
        QTRY_VERIFY(queued);
    }
    static QWidget* box(const WorkWindow& w) { return w.findChild<QWidget*>(u"_queue_box"_s); }
    static QPushButton* toggle(const WorkWindow& w) { return box(w)->findChild<QPushButton*>(u"queue_toggle"_s); }
    static QList<QWidget*> rows(const WorkWindow& w) { return box(w)->findChildren<QWidget*>(u"queue_row"_s); }
    static QString row_text(const QWidget* row) {
        return row->findChild<QWidget*>(u"queue_text"_s)->accessibleName();
    }
    static QPushButton* cancel(const QWidget* row) {
        for (QPushButton* b : row->findChildren<QPushButton*>())
            if (b->text() == u"취소"_s)
                return b;
        return nullptr;
    }
    // One instruction of the owner's in alice's queue, listed in the window.
    void open_unfolded_with_one(WorkWindow& w) {
        start();
        queue_as(u"demo-key"_s, u"나중 일"_s);
        open(w);
        QTRY_COMPARE(w.queue().size(), 1);
        unfold(w);
    }
    void unfold(const WorkWindow& w) {
        QVERIFY(toggle(w));
        QVERIFY(toggle(w)->text().endsWith(u"보기"_s));
        QTest::mouseClick(toggle(w), Qt::LeftButton);
        QVERIFY(toggle(w)->text().endsWith(u"접기"_s));
    }

private slots:
    void cleanup() {
        Drafts::flush();
        _f.stop();
    }

    void who_may_take_an_instruction_back_data() {
        QTest::addColumn<QJsonObject>("me");
        QTest::addColumn<QJsonObject>("by");
        QTest::addColumn<bool>("may");
        QTest::newRow("the owner, anyone's") << QJsonObject() << exec(u"a2"_s, u"이서"_s) << true;
        QTest::newRow("the owner, his own") << QJsonObject() << QJsonObject() << true;
        QTest::newRow("an executive, his own") << exec(u"a1"_s, u"김현"_s) << exec(u"a1"_s, u"김현"_s) << true;
        QTest::newRow("an executive, another's") << exec(u"a1"_s, u"김현"_s) << exec(u"a2"_s, u"김현"_s) << false;
        QTest::newRow("an executive, the owner's") << exec(u"a1"_s, u"김현"_s) << QJsonObject() << false;
        QTest::newRow("no account on either side: the same name proves nothing")
            << exec(QString(), u"김현"_s) << exec(QString(), u"김현"_s) << false;
        QTest::newRow("the instruction without an account") << exec(u"a1"_s, u"김현"_s) << exec(QString(), u"김현"_s)
                                                           << false;
    }
    void who_may_take_an_instruction_back() {
        QFETCH(QJsonObject, me);
        QFETCH(QJsonObject, by);
        QFETCH(bool, may);
        WorkWindow w;
        w.set_role(me, 3);
        QCOMPARE(w._can_cancel(by), may);
    }

    // The rows read "place. who · text", the picture lines counted instead of shown; the full text is
    // the tooltip.
    void the_unfolded_list_reads_each_instruction_on_one_line() {
        start();
        const QString pictures = u"보고서 정리\n해 줘\n.quorvel/images/20260101-101010-ab12.png\n"
                                 ".quorvel/images/20260101-101011-cd34.png\n.quorvel/images/20260101-101010-ab12.png"_s;
        queue_as(u"demo-key"_s, pictures);
        queue_as(OTHER_KEY, u"테스트 돌려 줘"_s);
        WorkWindow w;
        open(w);
        QTRY_COMPARE(w.queue().size(), 2);
        QVERIFY(box(w)->isVisible());
        QCOMPARE(toggle(w)->text(), u"줄 선 지시 2개 보기"_s);
        QVERIFY(rows(w).isEmpty());
        QVERIFY(!box(w)->findChild<QLabel*>(u"queue_head"_s)); // no note and folded: no head line
        unfold(w);
        QCOMPARE(box(w)->findChild<QLabel*>(u"queue_head"_s)->text(), u"민지님이 지금 일을 끝내면 차례로 보냅니다"_s);
        const QList<QWidget*> r = rows(w);
        QCOMPARE(r.size(), 2);
        QCOMPARE(row_text(r.at(0)), u"1. 사장 · 보고서 정리 해 줘 · 그림 2장"_s);
        QCOMPARE(r.at(0)->findChild<QWidget*>(u"queue_text"_s)->toolTip(), pictures);
        QCOMPARE(row_text(r.at(1)), u"2. 임원 이서 · 테스트 돌려 줘"_s);
        QVERIFY(cancel(r.at(0)) && cancel(r.at(1))); // the owner may take back any of them
    }

    void an_executive_takes_back_only_his_own() {
        start(EXEC_KEY);
        queue_as(EXEC_KEY, u"내 지시"_s);
        queue_as(OTHER_KEY, u"남의 지시"_s);
        queue_as(u"demo-key"_s, u"사장 지시"_s);
        WorkWindow w;
        open(w, exec(u"a1"_s, u"김현"_s));
        QTRY_COMPARE(w.queue().size(), 3);
        unfold(w);
        const QList<QWidget*> r = rows(w);
        QCOMPARE(r.size(), 3);
        QVERIFY(cancel(r.at(0)));
        QVERIFY(!cancel(r.at(1)));
        QVERIFY(!cancel(r.at(2)));
        QVERIFY(row_text(r.at(2)).startsWith(u"3. 사장 · "_s));
    }

    // The button waits for the answer; taking out the last one folds the list and, without a note,
    // hides the box.
    void cancelling_the_last_one_folds_and_hides_the_box() {
        WorkWindow w;
        open_unfolded_with_one(w);
        if (QTest::currentTestFailed())
            return;
        _f.stub->set_hold(u"instructions.cancel"_s);
        QPushButton* b = cancel(rows(w).at(0));
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!b->isEnabled());
        _f.sync();
        QVERIFY(!b->isEnabled());
        QCOMPARE(_f.stub->release_held(u"instructions.cancel"_s), 1);
        QTRY_VERIFY(box(w)->isHidden());
        QVERIFY(w.queue().isEmpty());
        QVERIFY(_f.stub->instructions(u"alice"_s).isEmpty());
        // Queued again later, the list starts folded.
        w.on_instructions(u"alice"_s, _f.stub->instructions(u"alice"_s) + QJsonArray{QJsonObject{{u"id"_s, u"x"_s}, {u"text"_s, u"또"_s}}});
        QVERIFY(box(w)->isVisible());
        QCOMPARE(toggle(w)->text(), u"줄 선 지시 1개 보기"_s);
    }

    // The home PC's failure text is shown as written, markup included.
    void a_failed_cancel_keeps_the_item_and_says_why_data() {
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << u"잠시 후 다시 해 주세요"_s;
        QTest::newRow("bold markup") << u"[b]굵게[/b] 안 됨"_s;
        QTest::newRow("a link") << u"[url=https://example.com/x]여기[/url]를 보세요"_s;
        QTest::newRow("a colour left open") << u"[color=#ff0000]빨강 [lb]"_s;
    }
    void a_failed_cancel_keeps_the_item_and_says_why() {
        QFETCH(QString, error);
        WorkWindow w;
        open_unfolded_with_one(w);
        if (QTest::currentTestFailed())
            return;
        _f.stub->set_failure(u"instructions.cancel"_s, error, u"busy"_s);
        // Every history asked so far has come; a later one would draw the rows anew, without the note.
        _f.sync();
        _f.stub->set_hold(u"history"_s);
        QPushButton* b = cancel(rows(w).at(0));
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY2(w.conversation_text().contains(u"줄에서 빼지 못했습니다: "_s + error), qPrintable(w.conversation_text()));
        QVERIFY(b->isEnabled());
        QCOMPARE(w.queue().size(), 1);
        QCOMPARE(rows(w).size(), 1);
    }

    // The event replaces the queue of the employee shown, asks for the history again, and an empty
    // queue ends the note; another employee's event changes nothing.
    void the_instructions_event_replaces_the_queue() {
        start();
        queue_as(u"demo-key"_s, u"하나"_s);
        WorkWindow w;
        open(w);
        QTRY_COMPARE(w.queue().size(), 1);
        const QJsonArray two{QJsonObject{{u"id"_s, u"q8"_s}, {u"text"_s, u"둘"_s}},
                             QJsonObject{{u"id"_s, u"q9"_s}, {u"text"_s, u"셋"_s}}};
        w.on_instructions(u"bob"_s, {});
        QCOMPARE(w.queue().size(), 1);
        _f.stub->clear_received();
        w.on_instructions(u"alice"_s, two);
        QCOMPARE(w.queue(), two);
        QCOMPARE(toggle(w)->text(), u"줄 선 지시 2개 보기"_s);
        _f.sync();
        QVERIFY(_f.stub->received_types().contains(u"history"_s));
        w.on_instructions(u"alice"_s, {});
        QVERIFY(box(w)->isHidden());
    }
};

QTEST_MAIN(TestWorkQueue)
#include "tst_work_queue.moc"
