// The work window's conversation: chat items from message records, report captions, the history
// cache, confirming pending sends, the history poll on a slow link and the scroll keeping.
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/floor_data.h"
#include "home/home_stub.h"
#include "work/chat/chat_view.h"
#include "work/laptop_viewer.h"
#include "work/work_window.h"
#include "work_fixture.h"

#include <QFile>
#include <QLabel>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

// QTest::addColumn takes only types known to the meta-type system, and the tables below have
// columns of JSON arrays and objects.
Q_DECLARE_METATYPE(QJsonArray)
Q_DECLARE_METATYPE(QJsonObject)

namespace {

// The key `by` is left out when no sender is given. Such a record counts as the owner's own
// instruction, which is what the two sender rows of chat_items rely on.
QJsonObject user(const QString& text, const QJsonObject& by = {}) {
    QJsonObject m{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("text"), text}};
    if (!by.isEmpty())
        m.insert(QStringLiteral("by"), by);
    return m;
}

// Builds on user(), so a pending record has no `by`. An undefined phase leaves the key out, but
// the `{}` that the table passes for "d" makes a null QJsonValue, not an undefined one, so that
// record does carry a phase of null.
QJsonObject pending(const QString& text, const QJsonValue& phase) {
    QJsonObject m = user(text);
    m.insert(QStringLiteral("pending"), true);
    if (!phase.isUndefined())
        m.insert(QStringLiteral("phase"), phase);
    return m;
}

QJsonObject reply(const QString& text) {
    return {{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("text"), text}};
}

// Without an account the key is still there, holding an empty string. The sender rows of
// chat_items use this to tell a match by account from a match by name.
QJsonObject exec(const QString& name, const QString& account = QString()) {
    return {{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), name},
            {QStringLiteral("account"), account}};
}

// A report whose next-step block hands the work on; and one that only asks for a check.
QString report(const QString& said) {
    return said + QStringLiteral("\n[다음 단계]\n끝낸 일: 화면\n넘길 곳: 디자이너\n[/다음 단계]");
}
// This block has a line asking for a check but none that names a receiver, and that difference
// keeps it from being paired with a step record.
QString ask_only(const QString& said) {
    return said + QStringLiteral("\n[다음 단계]\n확인 요청: 디자이너님께 색 확인\n[/다음 단계]");
}

// The base keys come first and `more` is laid over them, so a caller can replace the status or the
// label as well as add keys such as `to` or `choice`.
QJsonObject step(const QString& created, const QString& status, const QJsonObject& more = {}) {
    QJsonObject h{{QStringLiteral("kind"), QStringLiteral("step")},
                  {QStringLiteral("createdAt"), created},
                  {QStringLiteral("status"), status},
                  {QStringLiteral("fromLabel"), QStringLiteral("민지")}};
    for (auto it = more.begin(); it != more.end(); ++it)
        h.insert(it.key(), it.value());
    return h;
}

// One chat item as "side|tag|caption|plain", the caption's colour after it in braces when set.
QString row_of(const QJsonObject& item) {
    QString caption = item.value(QStringLiteral("caption")).toString();
    if (item.contains(QStringLiteral("caption_color")))
        caption += QStringLiteral(" {%1}").arg(item.value(QStringLiteral("caption_color")).toString());
    // A key that is absent reads as an empty string, so "me|||좋아" stands for an item with neither
    // tag nor caption, and the count of bars stays the same for such items.
    return QStringList{item.value(QStringLiteral("side")).toString(), item.value(QStringLiteral("tag")).toString(),
                       caption, item.value(QStringLiteral("plain")).toString()}
        .join(u'|');
}

// Even places are instructions and odd ones replies, each with its own index in the text. A test
// can therefore tell which message it sees: number 70 is even and reads "말 70".
QJsonArray messages_of(int n) {
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(i % 2 ? reply(QStringLiteral("답 %1").arg(i)) : user(QStringLiteral("말 %1").arg(i)));
    return out;
}

} // namespace

class TestWorkHistory : public QObject {
    Q_OBJECT

    WorkFixture _fx;
    // Borrowed from the fixture with get() and taken anew in init(), so neither this pointer nor
    // the next is deleted here.
    HomeStub* _stub = nullptr;
    BridgeClient* _bridge = nullptr;
    QJsonArray _history; // what the stand-in's history answers
    int _history_calls = 0;
    QJsonObject _alice{{QStringLiteral("name"), QStringLiteral("alice")},
                       {QStringLiteral("displayName"), QStringLiteral("민지")},
                       {QStringLiteral("state"), QStringLiteral("idle")},
                       {QStringLiteral("engine"), QStringLiteral("codex")}};

    // Used before checks on request counts or on things that should not have changed. A QTRY_
    // macro is no help there, since it passes at its first look, before a late answer could spoil
    // the result.
    void _sync() { _fx.sync(); }
    // Read when the test object is made, before any test has set the static budget to 0, so
    // cleanup() has the real value to put back.
    const qint64 _budget = WorkWindow::convert_budget_ns;
    // Opens alice on `clock` once the history shows `shown` items, sends `text` (the stand-in takes it
    // without queueing) and waits for its pending bubble.
    void _open_and_send(WorkWindow& w, FakeClock& clock, const QString& text, int shown) {
        _stub->set_handler(QStringLiteral("send"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("queued"), false}};
        });
        // The clock and the bridge are set before open(), which already asks for the history
        // through the bridge.
        w.clock = &clock;
        w.bridge = _bridge;
        w.open(_alice);
        // The history has to show before the send. Otherwise the growth by one item awaited below
        // could come from the answer and not from the pending bubble.
        QTRY_COMPARE(w.chat_view()->items().size(), shown);
        w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"))->setPlainText(text);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("send_button")), Qt::LeftButton);
        QTRY_COMPARE(w.chat_view()->items().size(), shown + 1);
        _sync();
    }
    int _history_requests() const { return int(_stub->received_types().count(QStringLiteral("history"))); }
    QStringList _plains(const WorkWindow& w) const {
        QStringList out;
        for (const QJsonValue& v : w.chat_view()->items())
            out.append(v.toObject().value(QStringLiteral("plain")).toString());
        return out;
    }
    // Takes the record by value, so _alice itself stays idle for the tests that open it again as
    // it is.
    static QJsonObject working(QJsonObject rec) {
        rec.insert(QStringLiteral("state"), QStringLiteral("working"));
        return rec;
    }

private slots:
    void init() {
        // The fixture starts first, because the stub and the bridge are taken from it right after.
        _fx.start();
        _stub = _fx.stub.get();
        _bridge = _fx.bridge.get();
        // Qt Test uses one object for all test functions and data rows, so messages and counts of
        // the row before would otherwise leak into this one.
        _history = {};
        _history_calls = 0;
        // The handler reads _history when it runs, not when it is set, so a test changes the next
        // answer just by assigning to _history.
        _stub->set_handler(QStringLiteral("history"), [this](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            ++_history_calls;
            return QJsonObject{{QStringLiteral("messages"), _history}};
        });
    }
    void cleanup() {
        // The budget is a static of WorkWindow. Left at 0 by one test, it would slow the
        // conversion in the windows of the tests that follow.
        WorkWindow::convert_budget_ns = _budget;
        _fx.stop();
    }

    // Each row gives the arguments of WorkWindow::history_items and the expected items in the form
    // row_of() writes. An empty `me` stands for the owner looking at the conversation.
    void chat_items_data() {
        QTest::addColumn<QJsonArray>("messages");
        QTest::addColumn<QJsonArray>("steps");
        QTest::addColumn<bool>("step_pending");
        QTest::addColumn<QJsonObject>("me");
        QTest::addColumn<QStringList>("rows");

        const QJsonObject to_designer{{QStringLiteral("to"), QStringLiteral("dana")},
                                      {QStringLiteral("toLabel"), QStringLiteral("디자이너")}};
        // The choice is the second entry of its options, so the caption is to read "B. 새로".
        QJsonObject picked = to_designer;
        picked.insert(QStringLiteral("choice"), QStringLiteral("새로"));
        picked.insert(QStringLiteral("options"), QJsonArray{QStringLiteral("그대로"), QStringLiteral("새로")});
        // Records are matched from the newest backwards: 셋 takes record 2, 둘 takes record 1, and
        // 하나 finds none left and gets the caption for a decision already dealt with. Record 2 is
        // queued, so its outcome ends in "(전달 대기)".
        QTest::newRow("three reports, two step records: the newest two get their outcomes")
            << QJsonArray{reply(report(QStringLiteral("하나"))), user(QStringLiteral("좋아")),
                          reply(report(QStringLiteral("둘"))), reply(report(QStringLiteral("셋")))}
            << QJsonArray{step(QStringLiteral("1"), QStringLiteral("done"), to_designer),
                          step(QStringLiteral("2"), QStringLiteral("queued"), picked)}
            << false << QJsonObject()
            << QStringList{QStringLiteral("them||사장님께 결정을 요청했던 답 (이미 처리했어요)|하나"),
                           QStringLiteral("me|||좋아"), QStringLiteral("them||지난 보고 · 디자이너님에게 넘김|둘"),
                           QStringLiteral("them||지난 보고 · 결정함: B. 새로 → 디자이너님에게 넘김 (전달 대기)|셋")};
        // The pointer goes on the latest report, 둘, although a plain reply follows it. Its own
        // record is still pending and has no outcome; record 1 is done and has no receiver, so 하나
        // reads "확인함".
        QTest::newRow("the latest report while a card waits points to it")
            << QJsonArray{reply(report(QStringLiteral("하나"))), reply(report(QStringLiteral("둘"))),
                          reply(QStringLiteral("그 사이 메모"))}
            << QJsonArray{step(QStringLiteral("1"), QStringLiteral("done")),
                          step(QStringLiteral("2"), QStringLiteral("pending"))}
            << true << QJsonObject()
            << QStringList{QStringLiteral("them||지난 보고 · 확인함|하나"),
                           QStringLiteral("them||↓ 민지님이 사장님 결정을 요청했어요 · 아래 결정 카드에서 고르세요 {#ffd966}|둘"),
                           QStringLiteral("them|||그 사이 메모")};
        // Neither "pending" nor the unknown status "somewhere" has an outcome to tell, and with
        // step_pending false no card is pointed to. Both reports therefore fall back to the same
        // caption as a report without a record.
        QTest::newRow("an ask-only report takes no step record; a report without an outcome")
            << QJsonArray{reply(report(QStringLiteral("하나"))), reply(ask_only(QStringLiteral("확인만")))}
            << QJsonArray{step(QStringLiteral("1"), QStringLiteral("pending")),
                          step(QStringLiteral("2"), QStringLiteral("somewhere"))}
            << false << QJsonObject()
            << QStringList{QStringLiteral("them||사장님께 결정을 요청했던 답 (이미 처리했어요)|하나"),
                           QStringLiteral("them||사장님께 결정을 요청했던 답 (이미 처리했어요)|확인만")};
        // A null phase ("d") and an unknown one ("lost") are both shown as still being sent, so a
        // phase added later reads as the mildest state until it gets words of its own.
        QTest::newRow("pending instructions by phase")
            << QJsonArray{pending(QStringLiteral("a"), QStringLiteral("sending")),
                          pending(QStringLiteral("b"), QStringLiteral("sent")),
                          pending(QStringLiteral("c"), QStringLiteral("unconfirmed")), pending(QStringLiteral("d"), {}),
                          pending(QStringLiteral("e"), QStringLiteral("lost"))}
            << QJsonArray() << false << QJsonObject()
            << QStringList{QStringLiteral("me||보내는 중…|a"), QStringLiteral("me||전달됨|b"),
                           QStringLiteral("me||전송 확인 안 됨…|c"), QStringLiteral("me||보내는 중…|d"),
                           QStringLiteral("me||보내는 중…|e")};
        // An instruction with no `by` is the viewer's own here. The executive whose name is just
        // "임원" is tagged with that word once, not "임원 임원".
        QTest::newRow("the owner sees executives' instructions as theirs")
            << QJsonArray{user(QStringLiteral("a")), user(QStringLiteral("b"), exec(QStringLiteral("민수"), QStringLiteral("acc1"))),
                          user(QStringLiteral("c"), exec(QStringLiteral("임원"))),
                          pending(QStringLiteral("d"), QStringLiteral("sent"))}
            << QJsonArray() << false << QJsonObject()
            << QStringList{QStringLiteral("me|||a"), QStringLiteral("other|임원 민수||b"), QStringLiteral("other|임원||c"),
                           QStringLiteral("me||전달됨|d")};
        // The account decides before the name does: "b" has another name but the same acc1 and is
        // its own, while "c" has the same name under acc2 and is another's. Only "d", which has no
        // account, is matched by name. "a" has no `by` and so comes from the boss.
        QTest::newRow("an executive sees the owner's as the boss's and its own as its own")
            << QJsonArray{user(QStringLiteral("a")), user(QStringLiteral("b"), exec(QStringLiteral("다른 이름"), QStringLiteral("acc1"))),
                          user(QStringLiteral("c"), exec(QStringLiteral("민수"), QStringLiteral("acc2"))),
                          user(QStringLiteral("d"), exec(QStringLiteral("민수"))),
                          user(QStringLiteral("e"), exec(QStringLiteral("지호")))}
            << QJsonArray() << false << exec(QStringLiteral("민수"), QStringLiteral("acc1"))
            << QStringList{QStringLiteral("other|사장||a"), QStringLiteral("me|||b"), QStringLiteral("other|임원 민수||c"),
                           QStringLiteral("me|||d"), QStringLiteral("other|임원 지호||e")};
        // Three entries give two rows, as the number 7 is passed over. A "님" already in the tag is
        // not doubled, so "디자이너 님" becomes "디자이너님에게". The English tags work like the Korean ones,
        // and the next-step block without an end tag is still cut and still makes the reply a
        // report.
        QTest::newRow("ask tags become words, next-step blocks go, not records are skipped")
            << QJsonArray{reply(QStringLiteral("[물어볼 것 → 디자이너 님]색이 맞나요?[/물어볼 것]")), QJsonValue(7),
                          reply(QStringLiteral("[ask: Dana]ok?[/ask]\n[Next Step]\ndone: x"))}
            << QJsonArray() << false << QJsonObject()
            << QStringList{QStringLiteral("them|||**디자이너님에게 물어볼 것** · 아래 카드에서 보낼 수 있어요색이 맞나요?"),
                           QStringLiteral("them||사장님께 결정을 요청했던 답 (이미 처리했어요)|**Dana님에게 물어볼 것** · 아래 카드에서 보낼 수 있어요ok?")};
    }
    // Calls the static conversion directly, with no window or server traffic. The name 민지 is what
    // the caption pointing to the decision card is filled with.
    void chat_items() {
        QFETCH(QJsonArray, messages);
        QFETCH(QJsonArray, steps);
        QFETCH(bool, step_pending);
        QFETCH(QJsonObject, me);
        QFETCH(QStringList, rows);
        QStringList got;
        for (const QJsonValue& v : WorkWindow::history_items(messages, QStringLiteral("민지"), step_pending, steps, me))
            got.append(row_of(v.toObject()));
        QCOMPARE(got, rows);
    }

    // Instructions are never read as markup and lose their picture lines to tiles; replies are Markdown
    // with file links, converted once per text.
    void markup_and_pictures() {
        // A line that is only this path is taken out of the text and listed under `images`; the
        // line break before it goes too, as the check on `plain` shows.
        const QString pic = QStringLiteral(".quorvel/images/20250301-142233-a1b2.png");
        const QJsonArray items = WorkWindow::history_items(
            QJsonArray{user(QStringLiteral("[b]굵게[/b]\n") + pic), reply(QStringLiteral("**끝** `src/a.cpp`"))},
            QStringLiteral("민지"));
        const QJsonObject boss = items.at(0).toObject();
        // Each "[" of an instruction is written as "[lb]", so "[b]" comes out as "[lb]b]" and is
        // shown as typed instead of turning the text bold.
        QCOMPARE(boss.value(QStringLiteral("bb")).toString(), QStringLiteral("[lb]b]굵게[lb]/b]"));
        QCOMPARE(boss.value(QStringLiteral("plain")).toString(), QStringLiteral("[b]굵게[/b]"));
        QCOMPARE(boss.value(QStringLiteral("images")).toArray(), QJsonArray{pic});
        QCOMPARE(items.at(1).toObject().value(QStringLiteral("bb")).toString(),
                 LaptopViewer::markdown_to_bbcode(QStringLiteral("**끝** `src/a.cpp`"), true));

        // The kept markup is what is used the next time, and holds only the texts of the last call.
        QHash<QString, QString> markup{{QStringLiteral("**끝** `src/a.cpp`"), QStringLiteral("kept")},
                                       {QStringLiteral("gone"), QStringLiteral("x")}};
        // The hash is read and written: known texts take their markup from it, and afterwards it
        // is cut down to the texts of this call.
        const QJsonArray again = WorkWindow::history_items(
            QJsonArray{reply(QStringLiteral("**끝** `src/a.cpp`"))}, QStringLiteral("민지"), false, {}, {}, &markup);
        // "kept" is nothing the converter would make from this text, so finding it shows that the
        // text was not converted again.
        QCOMPARE(again.at(0).toObject().value(QStringLiteral("bb")).toString(), QStringLiteral("kept"));
        // "gone" was in none of the messages and has been dropped. This keeps the hash from
        // growing with each reply that ever passed through a conversation.
        QCOMPARE(markup.keys(), QStringList{QStringLiteral("**끝** `src/a.cpp`")});
    }

    // A history whose Markdown takes longer than a turn's share is made into markup over several turns
    // and then shows whole: every reply with its own markup, a report with its caption, a reply polled
    // again unchanged, and one that changed in the next answer made anew.
    void a_history_converted_over_several_turns_shows_whole() {
        // Set before open(), so the answer that open() asks for is converted under it.
        WorkWindow::convert_budget_ns = 0; // one reply a turn
        QJsonArray history{user(QStringLiteral("시작해"))};
        for (int i = 1; i <= 5; ++i)
            history.append(reply(QStringLiteral("**%1번** 답 `src/a%1.cpp`").arg(i)));
        // The places the checks below use: 0 is the instruction, 1 to 5 are the plain replies and
        // 6 is the report.
        history.append(reply(report(QStringLiteral("화면을 만들었어요"))));
        _history = history;
        FakeClock clock;
        WorkWindow w;
        w.clock = &clock;
        w.bridge = _bridge;
        w.open(_alice);
        // The count is awaited, not checked at once, because the conversion goes on only while the
        // event loop turns.
        QTRY_COMPARE(w.chat_view()->items().size(), history.size());
        // Reads the items anew at each call, so that QTRY_COMPARE can keep asking until the markup
        // has changed.
        const auto bb_at = [&w](int i) { return w.chat_view()->items().at(i).toObject().value(QStringLiteral("bb")).toString(); };
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(bb_at(i), LaptopViewer::markdown_to_bbcode(QStringLiteral("**%1번** 답 `src/a%1.cpp`").arg(i), true));
        // The next-step block is taken off before the conversion, so the markup equals that of the
        // sentence alone.
        QCOMPARE(bb_at(6), LaptopViewer::markdown_to_bbcode(QStringLiteral("화면을 만들었어요"), true));
        QVERIFY(!w.chat_view()->items().at(6).toObject().value(QStringLiteral("caption")).toString().isEmpty());

        // One reply in the middle changes while the length stays the same, so the new answer
        // cannot be noticed by counting messages.
        history.replace(3, reply(QStringLiteral("**고친** 답")));
        _history = history;
        // Reconnecting makes the window ask for the history again, without waiting for a poll.
        w.on_reconnected();
        QTRY_COMPARE(bb_at(3), LaptopViewer::markdown_to_bbcode(QStringLiteral("**고친** 답"), true));
        // A reply after the changed one still has its own markup, so replacing one text has not
        // shifted the others.
        QCOMPARE(bb_at(5), LaptopViewer::markdown_to_bbcode(QStringLiteral("**5번** 답 `src/a5.cpp`"), true));
        QCOMPARE(w.chat_view()->items().size(), history.size());
    }

    // A long conversation kept from the last answer is made into markup over several turns too, while
    // the window is opened again: it does not all show within the opening, and shows whole before any
    // new answer has come.
    void a_kept_conversation_is_converted_over_several_turns() {
        QJsonArray history{user(QStringLiteral("시작해"))};
        for (int i = 1; i <= 5; ++i)
            history.append(reply(QStringLiteral("**%1번** 답 `src/a%1.cpp`").arg(i)));
        _history = history;
        FakeClock clock;
        {
            WorkWindow first; // leaves the conversation kept on disk
            first.clock = &clock;
            first.bridge = _bridge;
            first.open(_alice);
            // Waits for the whole history, still under the normal budget, because the conversation
            // is kept only once a good answer has come.
            QTRY_COMPARE(first.chat_view()->items().size(), history.size());
        }
        // From here on the answer to a history request is held back, so whatever the second window
        // shows can only come from the file on disk.
        _stub->set_hold(QStringLiteral("history"));
        WorkWindow::convert_budget_ns = 0; // one reply a turn
        WorkWindow w; // with no markup made yet
        w.clock = &clock;
        w.bridge = _bridge;
        w.open(_alice);
        // Checked straight after open(), before the event loop has turned. All six items at this
        // point would mean that the whole conversion ran inside open() and blocked it.
        QVERIFY(w.chat_view()->items().size() < history.size());
        // The loop turns while this waits, and the rest is converted with the answer still held.
        QTRY_COMPARE(w.chat_view()->items().size(), history.size());
        QCOMPARE(w.chat_view()->items().at(5).toObject().value(QStringLiteral("bb")).toString(),
                 LaptopViewer::markdown_to_bbcode(QStringLiteral("**5번** 답 `src/a5.cpp`"), true));
        // At least one request was being held, which proves that the window did ask and that the
        // items above appeared before any answer.
        QVERIFY(_stub->release_held(QStringLiteral("history")) >= 1);
    }

    // Each row is a step record and the words that WorkWindow::_step_outcome makes of it. The rows
    // go status by status, and within a status from the most special record to the plainest, which
    // shows which key wins when several are set.
    void step_outcome_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("outcome");
        const QJsonObject to{{QStringLiteral("to"), QStringLiteral("dana")}, {QStringLiteral("toLabel"), QStringLiteral("디자이너")}};
        // Takes the first object by value, so `to` and `choice` can be combined in many rows
        // without being changed.
        const auto with = [](QJsonObject h, const QJsonObject& more) {
            for (auto it = more.begin(); it != more.end(); ++it)
                h.insert(it.key(), it.value());
            return h;
        };
        const QJsonObject choice{{QStringLiteral("choice"), QStringLiteral("새로")},
                                 {QStringLiteral("options"), QJsonArray{QStringLiteral("그대로"), QStringLiteral("새로")}}};
        // With no options to look the choice up in there is no letter, so it reads "둘 다" and not
        // "A. 둘 다".
        const QJsonObject free_choice{{QStringLiteral("choice"), QStringLiteral("둘 다")}};
        const QJsonObject rewind{{QStringLiteral("rewind"), true}};
        // Each record has a sender label, 민지. The outcomes that go back to the sender name it when
        // the record has no receiver.
        const auto rec = [](const char* status, const QJsonObject& more = {}) {
            QJsonObject h{{QStringLiteral("status"), QString::fromLatin1(status)}, {QStringLiteral("fromLabel"), QStringLiteral("민지")}};
            for (auto it = more.begin(); it != more.end(); ++it)
                h.insert(it.key(), it.value());
            return h;
        };
        // `rewind` turns the same receiver from one the work was handed on to into one it was sent
        // back to.
        QTest::newRow("done, sent back") << rec("done", with(to, rewind)) << "↩ 디자이너님에게 되돌림";
        QTest::newRow("done, handed on with a choice") << rec("done", with(to, choice)) << "결정함: B. 새로 → 디자이너님에게 넘김";
        QTest::newRow("done, handed on") << rec("done", to) << "디자이너님에게 넘김";
        // The key `to` decides whether there is a receiver. A label alone does not count, so 누구
        // appears nowhere in the outcome.
        QTest::newRow("done, a receiver of null counts as none")
            << rec("done", {{QStringLiteral("to"), QJsonValue::Null}, {QStringLiteral("toLabel"), QStringLiteral("누구")}}) << "확인함";
        // A note from the boss marks a task of their own as finished. The choice is told first,
        // and the news goes to the sender, as the record has no receiver.
        QTest::newRow("done, boss task with a choice")
            << rec("done", with(free_choice, {{QStringLiteral("bossNote"), QStringLiteral("찍었어요")}}))
            << "결정함: 둘 다 · 사장님 할 일 끝냄 → 민지님에게 알림";
        QTest::newRow("done, boss files") << rec("done", {{QStringLiteral("bossFiles"), QJsonArray{QStringLiteral("a.mp4")}}})
                                          << "사장님 할 일 끝냄 → 민지님에게 알림";
        QTest::newRow("done, a choice back to the sender") << rec("done", choice) << "결정함: B. 새로 → 민지님에게 전달";
        // An empty list of files counts as no files; compare the row with a.mp4, where one file is
        // enough for the finished-task wording.
        QTest::newRow("done, nothing else") << rec("done", {{QStringLiteral("bossFiles"), QJsonArray()}}) << "확인함";
        // The queued and delivered rows reuse the wording of the done ones and add the stage in
        // brackets: waiting to be delivered, in progress, or, for work that was sent back, being
        // done again.
        QTest::newRow("queued, sent back") << rec("queued", with(to, rewind)) << "↩ 디자이너님에게 되돌림 (전달 대기)";
        QTest::newRow("delivered, sent back") << rec("delivered", with(to, rewind)) << "↩ 디자이너님에게 되돌림 (다시 하는 중)";
        QTest::newRow("queued with a choice") << rec("queued", with(to, choice)) << "결정함: B. 새로 → 디자이너님에게 넘김 (전달 대기)";
        QTest::newRow("delivered with a choice") << rec("delivered", with(to, choice)) << "결정함: B. 새로 → 디자이너님에게 넘김 (진행 중)";
        QTest::newRow("queued") << rec("queued", to) << "디자이너님에게 넘김 (전달 대기)";
        QTest::newRow("delivered") << rec("delivered", to) << "디자이너님에게 넘김 (진행 중)";
        QTest::newRow("boss with a choice") << rec("boss", free_choice) << "결정함: 둘 다 · 사장님 할 일 중";
        QTest::newRow("boss") << rec("boss") << "사장님 할 일 중";
        QTest::newRow("rejected, closed") << rec("rejected", {{QStringLiteral("why"), QStringLiteral("closed")}}) << "카드를 닫음";
        QTest::newRow("rejected, replaced") << rec("rejected", {{QStringLiteral("why"), QStringLiteral("replaced")}}) << "다음 보고로 대체됨";
        // This record has no `why` and is known by its feedback text alone. That test has to come
        // before the general feedback case, or the caption would call it a request for changes.
        QTest::newRow("rejected, reset (older server)")
            << rec("rejected", {{QStringLiteral("feedback"), QStringLiteral("팀 흐름 초기화")}}) << "흐름 초기화로 취소됨";
        QTest::newRow("rejected, redo") << rec("rejected", {{QStringLiteral("why"), QStringLiteral("redo")}})
                                        << "취소됨 (앞 단계부터 다시 진행)";
        QTest::newRow("rejected with feedback") << rec("rejected", {{QStringLiteral("feedback"), QStringLiteral("색을 바꿔")}})
                                                << "수정 요청함: 색을 바꿔";
        // A null feedback is treated as absent, so no empty "수정 요청함: " appears.
        QTest::newRow("rejected") << rec("rejected", {{QStringLiteral("feedback"), QJsonValue::Null}}) << "반려함";
        // Nothing has been decided yet, so even a receiver and a choice give an empty outcome.
        // history_items then picks the caption itself, as the chat_items rows with a pending
        // record show.
        QTest::newRow("pending") << rec("pending", with(to, choice)) << "";
    }
    void step_outcome() {
        QFETCH(QJsonObject, record);
        QFETCH(QString, outcome);
        QCOMPARE(WorkWindow::_step_outcome(record), outcome);
    }

    // The last 60 messages of a good answer are kept per employee, under a file-safe name, and shown at
    // once the next time before the answer comes.
    void cache_shows_the_last_answer_first() {
        _history = messages_of(130);
        QJsonObject odd = _alice;
        // The slash and the colon cannot stand in a file name on every platform. Each is replaced
        // by an underscore, which gives the a_b_c.json opened below.
        odd.insert(QStringLiteral("name"), QStringLiteral("a/b:c"));
        WorkWindow w;
        w.bridge = _bridge;
        w.open(odd);
        QTRY_COMPARE(w.chat_view()->items().size(), 130);
        QFile f(FloorData::path(QStringLiteral("history")) + QStringLiteral("/a_b_c.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonArray last;
        // Of 130 messages the last 60 are kept, so the first one in the file is number 130 - 60 =
        // 70.
        for (qsizetype i = 70; i < 130; ++i)
            last.append(_history.at(i));
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).array(), last);

        // One message more than before, so the three states have different sizes: 60 from the
        // file, 130 from the old answer and 131 from the new one.
        _history = messages_of(131);
        w.close();
        w.open(odd);
        // No event loop turn lies between open() and this check, so these items were read from the
        // file inside open().
        QCOMPARE(w.chat_view()->items().size(), 60); // before any answer
        QCOMPARE(_plains(w).first(), QStringLiteral("말 70"));
        QTRY_COMPARE(w.chat_view()->items().size(), 131);
    }

    // A cache file that is not a JSON array shows nothing and holds nothing up; the next good answer
    // replaces it. A cache that cannot be written is left alone.
    void broken_cache_is_ignored_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("folder");
        QTest::newRow("empty") << QByteArray() << false;
        // Valid JSON, but with an object on the outside, so a check for parse errors alone would
        // let it through.
        QTest::newRow("an object") << QByteArray("{\"messages\": []}") << false;
        QTest::newRow("cut short") << QByteArray("[{\"role\": \"user\", \"te") << false;
        QTest::newRow("not JSON") << QByteArray("\xff\xfe garbage") << false;
        // A folder at that path can be neither read nor written as a file, which makes both
        // loading and saving fail in one row.
        QTest::newRow("a folder in its place") << QByteArray() << true;
    }
    void broken_cache_is_ignored() {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        const QString path = WorkWindow::history_cache_path(QStringLiteral("alice"));
        // No history has been saved yet in this test, so the folder for the cache files may not
        // exist.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (folder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        _history = QJsonArray{user(QStringLiteral("해 줘")), reply(QStringLiteral("네"))};
        WorkWindow w;
        w.bridge = _bridge;
        w.open(_alice);
        // Right after open() the loading text shows, so the bad file has given neither rows nor an
        // error message.
        QCOMPARE(w.conversation_text(), QStringLiteral("대화 기록을 불러오는 중..."));
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QTRY_COMPARE(_plains(w), (QStringList{QStringLiteral("해 줘"), QStringLiteral("네")}));
        if (folder) {
            // Saving must not clear away what stands in its place: the folder is still there after
            // a good answer.
            QVERIFY(QFileInfo(path).isDir());
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QJsonDocument::fromJson(f.readAll()).array(), _history);
        }
    }

    // A failed reload keeps what shows, and so does an answer without its list of messages; only a
    // failed first load says why, in the failure colour.
    void failed_reload_keeps_the_messages_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("why");
        QTest::newRow("a failure") << true << "꺼져 있어요";
        // The request itself succeeds here, so there is no reason from the server to show and the
        // window uses its general wording.
        QTest::newRow("no list of messages") << false << "알 수 없는 오류";
    }
    void failed_reload_keeps_the_messages() {
        QFETCH(bool, fails);
        QFETCH(QString, why);
        _history = QJsonArray{user(QStringLiteral("해 줘"))};
        WorkWindow w;
        w.bridge = _bridge;
        w.open(_alice);
        QTRY_COMPARE(_plains(w), QStringList{QStringLiteral("해 줘")});
        const QString cache = WorkWindow::history_cache_path(QStringLiteral("alice"));
        // The good answer has to be on disk before the failure is set up, as the checks below look
        // for this file being left as it was.
        QVERIFY(QFile::exists(cache));
        if (fails)
            _stub->set_failure(QStringLiteral("history"), why);
        else
            _stub->set_handler(QStringLiteral("history"), [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
                // `messages` is there but holds a string, so a test for the key alone would take
                // this for an empty conversation and wipe the rows.
                return QJsonObject{{QStringLiteral("messages"), QStringLiteral("none")}};
            });
        w._load_history();
        _sync();
        QCOMPARE(_plains(w), QStringList{QStringLiteral("해 줘")});
        QFile f(cache);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file still has its one message: an answer that could not be used was not saved over
        // a good one.
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).array().size(), 1);
        // Closed before the file is removed, since Windows does not remove a file that is still
        // open.
        f.close();

        // With the file gone, opening again has nothing to show, which makes the coming failure
        // that of a first load.
        QVERIFY(QFile::remove(cache));
        w.open(_alice);
        QTRY_VERIFY(w.chat_view()->message().contains(QStringLiteral("#ff8a8a")));
        QCOMPARE(w.conversation_text(), QStringLiteral("기록을 불러올 수 없습니다: %1").arg(why));
    }

    // An instruction sent again is confirmed by its new copy in the history, not by the one before.
    void a_repeated_instruction_waits_for_its_new_copy() {
        _history = QJsonArray{user(QStringLiteral("계속해")), reply(QStringLiteral("했어요"))};
        FakeClock clock;
        WorkWindow w;
        // The spaces around the text are there on purpose. The history holds it without them, and
        // the match has to work all the same.
        _open_and_send(w, clock, QStringLiteral("  계속해 "), 2);
        const auto last_caption = [&w] {
            return w.chat_view()->items().last().toObject().value(QStringLiteral("caption")).toString();
        };
        // A caption on the last item means that the bubble is still pending; an instruction
        // confirmed by the history has none.
        QVERIFY(!last_caption().isEmpty());

        clock.advance(4000);
        w.frame(); // a send is pending: the history is asked for
        _sync();
        // Two messages and the bubble. If any equal text were enough, the first "계속해" would have
        // confirmed the send and left only two items.
        QCOMPARE(w.chat_view()->items().size(), 3); // the old copy confirms nothing
        QVERIFY(!last_caption().isEmpty());

        // The new copy has a picture line in front, as the history may hold one. It is left out of
        // the comparison and out of the text shown.
        _history.append(user(QStringLiteral(".quorvel/images/20250301-142233-a1b2.png\n계속해")));
        clock.advance(4000);
        w.frame();
        _sync();
        // Three items and not four: the copy from the history takes the place of the bubble
        // instead of being added beside it.
        QCOMPARE(_plains(w), (QStringList{QStringLiteral("계속해"), QStringLiteral("했어요"), QStringLiteral("계속해")}));
        QVERIFY(last_caption().isEmpty());
    }

    // A reply or an instruction of megabytes is cut before it is read or laid out, with a note; the
    // messages around it show whole. (Together just under the bridge's frame limit.)
    void a_huge_message_is_cut_with_a_note() {
        // Each 가 takes three bytes in UTF-8, so these 2,097,152 characters are 6 MiB on the wire,
        // and huge_order adds another half. Making either text longer brings the answer closer to
        // the limit at which the connection is lost.
        const QString huge_reply = QStringLiteral("# 보고\n") + QString(2 * 1024 * 1024, u'가');
        const QString huge_order = QString(512 * 1024, u'x');
        _history = QJsonArray{user(QStringLiteral("정리해 줘")), reply(huge_reply), user(huge_order), reply(QStringLiteral("끝"))};
        WorkWindow w;
        w.bridge = _bridge;
        // The window has a size and is shown, so the rows are really laid out, which is where
        // uncut text would cost the most.
        w.resize(800, 600);
        w.show();
        w.open(_alice);
        QTRY_COMPARE(w.chat_view()->items().size(), 4);
        const QJsonArray items = w.chat_view()->items();
        // The length is counted in QString characters, not bytes. For the reply it is the 5 of the
        // heading line and 2,097,152, so the note says 2097157.
        const auto note = [](qsizetype whole) {
            return QStringLiteral("… 너무 길어 앞 %1자만 보여 줍니다 (전체 %2자)").arg(WorkWindow::MESSAGE_MAX_CHARS).arg(whole);
        };
        for (const int i : {1, 2}) {
            const QString plain = items.at(i).toObject().value(QStringLiteral("plain")).toString();
            const qsizetype whole = i == 1 ? huge_reply.size() : huge_order.size();
            QVERIFY2(plain.endsWith(u'\n' + note(whole)), qPrintable(plain.right(80)));
            // The 200 characters on top leave room for the note, whose length depends on the
            // number in it.
            QVERIFY(plain.size() < WorkWindow::MESSAGE_MAX_CHARS + 200);
            // Markup may be longer than the text it comes from, so it gets twice the limit. The
            // bound still shows that the cut came before the conversion.
            QVERIFY(items.at(i).toObject().value(QStringLiteral("bb")).toString().size() < 2 * WorkWindow::MESSAGE_MAX_CHARS);
        }
        QCOMPARE(_plains(w).at(0), QStringLiteral("정리해 줘"));
        QCOMPARE(_plains(w).at(3), QStringLiteral("끝"));
        QVERIFY(w.conversation_text().contains(note(huge_reply.size())));
    }

    // A history answer over the bridge's frame limit costs the connection; after it the window asks no
    // more, neither on reconnecting nor by its poll, and says why. Opening it again tries once more.
    void a_history_over_the_frame_limit_is_asked_for_no_more_data() {
        QTest::addColumn<bool>("cached"); // messages of the cache show already
        QTest::newRow("nothing shown yet") << false;
        QTest::newRow("the cache shows") << true;
    }
    void a_history_over_the_frame_limit_is_asked_for_no_more() {
        QFETCH(bool, cached);
        const QString why = QStringLiteral("대화 기록이 연결 한 번에 받을 수 있는 크기보다 커서 받지 못했어요. 창을 다시 열면 한 번 더 받아 봅니다.");
        FakeClock clock;
        WorkWindow w;
        w.clock = &clock;
        w.bridge = _bridge;
        if (cached) {
            // A small history is loaded first and the window closed, which leaves a cache file for
            // the opening that fails.
            _history = QJsonArray{reply(QStringLiteral("지난 답"))};
            w.open(_alice);
            QTRY_COMPARE(_plains(w), QStringList{QStringLiteral("지난 답")});
            w.close();
        }
        // Three bytes for each of 3,145,728 characters, 9,437,184 in all, which no longer fits in
        // one frame.
        _history = QJsonArray{reply(QString(3 * 1024 * 1024, u'가'))}; // 9 MB of UTF-8
        // The spy is made before the request goes out, so a quick disconnection cannot be missed.
        QSignalSpy down(_bridge, &BridgeClient::disconnected);
        // The employee is working, a state in which the window polls the history by itself; an
        // idle one would make the check on the polls below prove little.
        w.open(working(_alice));
        QVERIFY(down.wait(5000));
        const auto activity = [&w] { return w.findChild<QLabel*>(QStringLiteral("_activity"))->text(); };
        if (cached) {
            // With messages on show the reason goes to the activity line and the messages stay;
            // with nothing to show it takes the place of the conversation.
            QTRY_COMPARE(activity(), why);
            QCOMPARE(_plains(w), QStringList{QStringLiteral("지난 답")});
        } else {
            QTRY_COMPARE(w.conversation_text(), QStringLiteral("기록을 불러올 수 없습니다: %1").arg(why));
        }

        // Connected again: the reconnection and the polls of the working employee ask nothing more.
        QSignalSpy up(_bridge, &BridgeClient::connected);
        QCOMPARE(_bridge->open(QStringLiteral("127.0.0.1"), _stub->port(), QStringLiteral("demo-key")),
                 BridgeClient::OpenError::Ok);
        QVERIFY(up.wait(5000));
        // Counted before on_reconnected(), so a request made by it or by one of the polls would
        // show up in the comparison.
        const int asked = _history_requests();
        w.on_reconnected();
        for (int i = 0; i < 5; ++i) {
            clock.advance(4000);
            w.frame();
        }
        _sync();
        QCOMPARE(_history_requests(), asked);
        QVERIFY(_bridge->is_open());

        // Opened again, it asks once more, and a history that fits shows.
        _history = QJsonArray{reply(QStringLiteral("짧은 답"))};
        // Only a fresh open() lifts the stop on asking, and it is enough that the history has
        // become smaller by then.
        w.open(_alice);
        QTRY_COMPARE(_plains(w), QStringList{QStringLiteral("짧은 답")});
        // The old reason has to leave the activity line once a history has been received.
        QVERIFY(!activity().contains(why));
    }

    // A full window whose front holds an earlier copy of the instruction: the answer that brings the new
    // copy drops the old one, and that still confirms the send; an answer that only drops it does not.
    void a_repeated_instruction_confirms_as_its_old_copy_leaves_data() {
        QTest::addColumn<bool>("old_first"); // the earlier copy is the first message of the window
        QTest::addColumn<bool>("new_copy");  // the answer after the send brings the new copy
        QTest::addColumn<bool>("confirmed");
        // In the first row the answer holds one copy before and after, so counting copies would
        // not show the new one. In the second the count falls from one to none, and in the third
        // it rises from one to two.
        QTest::newRow("the old copy leaves as the new one comes") << true << true << true;
        QTest::newRow("only the old copy leaves") << true << false << false;
        QTest::newRow("a reply leaves as the new copy comes") << false << true << true;
    }
    void a_repeated_instruction_confirms_as_its_old_copy_leaves() {
        QFETCH(bool, old_first);
        QFETCH(bool, new_copy);
        QFETCH(bool, confirmed);
        const QString again = QStringLiteral("계속해");
        QJsonArray full;
        if (!old_first)
            full.append(reply(QStringLiteral("먼저")));
        full.append(user(again));
        // Fills the window up to 120 messages. Each filler has its number in it, so no two are
        // equal and a shifted answer can be lined up with the one before.
        while (full.size() < 120)
            full.append(reply(QStringLiteral("답 %1").arg(full.size())));
        _history = full;
        FakeClock clock;
        WorkWindow w;
        // Waits for the 120 messages and then sends, so the bubble is item 121.
        _open_and_send(w, clock, again, 120);

        // The next answer is again the last 120 messages: the front one left.
        QJsonArray next = full;
        // The front message leaves and one is added, so the length stays 120 and only the content
        // tells that anything happened.
        next.removeFirst();
        next.append(new_copy ? user(again) : reply(QStringLiteral("새 답")));
        _history = next;
        clock.advance(4000);
        w.frame();
        _sync();
        const QJsonObject last = w.chat_view()->items().last().toObject();
        // Confirmed, the bubble has given way to the copy in the history and 120 remain. Otherwise
        // it still stands after them, with its caption and its text.
        QCOMPARE(w.chat_view()->items().size(), confirmed ? 120 : 121);
        QCOMPARE(last.value(QStringLiteral("caption")).toString().isEmpty(), confirmed);
        if (!confirmed)
            QCOMPARE(last.value(QStringLiteral("plain")).toString(), again);
    }

    // A history slower than the poll is not asked for again before it answers, so its answer shows;
    // something that happened still asks at once, and an answer that never comes holds the poll back for
    // a while only.
    void a_slow_history_still_shows() {
        // This delay runs in real time while the polls follow the fake clock, so many polls fall
        // due before the first answer is back.
        _stub->set_delay(QStringLiteral("history"), 300);
        _history = QJsonArray{reply(QStringLiteral("첫 답"))};
        FakeClock clock;
        WorkWindow w;
        w.clock = &clock;
        w.bridge = _bridge;
        w.open(working(_alice));
        // Twelve steps of 4 seconds are 48 seconds on the fake clock. For the single request
        // expected below, HISTORY_WAIT_MAX has to be longer than that.
        for (int i = 0; i < 12; ++i) { // polls due while the answer is on its way
            clock.advance(4000);
            w.frame();
        }
        _sync();
        QTRY_VERIFY(w.conversation_text().contains(QStringLiteral("첫 답")));
        // The one request is that of open(). Had a poll asked again, the answer to the first could
        // have been passed over as out of date, and a slow link would never show anything.
        QCOMPARE(_history_requests(), 1);

        clock.advance(4000);
        w.frame();
        w.on_instructions(QStringLiteral("alice"), {});
        _sync();
        QCOMPARE(_history_requests(), 3); // the poll, and the news at once though the poll is on its way

        // From here requests are received but not answered, which lets the test reach the limit of
        // the waiting.
        _stub->set_drop(QStringLiteral("history"));
        // The earlier requests must be dealt with before the next one is sent, or a late answer
        // would end the waiting that is measured below.
        QTRY_COMPARE(_history_calls, 3);
        _history_calls = 0;
        w.on_instructions(QStringLiteral("alice"), {}); // never answered
        _sync();
        // The limit is in seconds and the loop stops one step short of it. Were it 60, fourteen
        // steps would reach 56 and ask nothing, and the step after the loop would reach 60 and
        // ask.
        for (int s = 4; s < WorkWindow::HISTORY_WAIT_MAX; s += 4) {
            clock.advance(4000);
            w.frame();
        }
        _sync();
        QCOMPARE(_history_requests(), 4);
        clock.advance(4000);
        w.frame();
        _sync();
        QCOMPARE(_history_requests(), 5);
    }

    // Reading further up while the employee works keeps the place through new rows; the to-bottom button
    // goes back to the end, which is followed again.
    void reading_up_keeps_the_place() {
        _history = messages_of(40);
        FakeClock clock;
        WorkWindow w;
        w.clock = &clock;
        w.bridge = _bridge;
        // Small enough that forty messages do not fit, so there is something to scroll.
        w.resize(460, 520);
        w.open(working(_alice));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.chat_view()->items().size(), 40);
        QScrollBar* bar = w.chat_view()->get_v_scroll_bar();
        QWidget* button = w.findChild<QPushButton*>(QStringLiteral("_bottom_btn"));
        // One round handles waiting events, moves the clock by 16 ms and runs a frame. Twelve
        // rounds are 192 ms, enough for the scrolling to settle and far from the 4000 ms the tests
        // use to make a poll due.
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                QCoreApplication::processEvents();
                clock.advance(16);
                w.frame();
            }
        };
        // Rows are built bit by bit. Until none are left to come the range of the bar still grows,
        // and its maximum says nothing about the end of the conversation.
        QTRY_COMPARE(w.chat_view()->rows_to_come(), 0);
        frames(12);
        // Makes sure that there is room for the wheel turn below; in a shorter conversation it
        // would end at the top.
        QVERIFY(bar->maximum() > 400);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(!button->isVisible());

        // The reader turns the wheel up.
        QWidget* viewport = w.chat_view()->findChild<QScrollArea*>()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // Qt counts 120 for one notch of a common wheel, so 360 is three notches, and a positive
        // value scrolls towards older messages.
        QWheelEvent up(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &up);
        // sendEvent() delivers the event before it returns, so the bar already stands where the
        // reader stopped.
        const int place = bar->value();
        // Far enough from the end to count as reading further up; a view close to the end could be
        // taken for one that follows it.
        QVERIFY(bar->maximum() - place > 100);
        frames(2);
        QVERIFY(button->isVisible());

        // A new reply, and an early one changed: the rows are built again from there, newest first.
        _history.replace(1, reply(QStringLiteral("답 1, 고쳐 씀")));
        _history.append(reply(QStringLiteral("새 답")));
        clock.advance(4000);
        w.frame();
        QTRY_COMPARE(w.chat_view()->items().size(), 41);
        QTRY_COMPARE(w.chat_view()->rows_to_come(), 0);
        frames(12);
        // Neither the rebuilding of the rows nor the new reply at the end may move the reader.
        QCOMPARE(bar->value(), place);
        QVERIFY(button->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);
        frames(12);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(!button->isVisible());
        // Several paragraphs make this row taller than the others, so following the end takes more
        // than the height of one line.
        _history.append(reply(QStringLiteral("또 새 답\n\n여러 줄\n\n더")));
        clock.advance(4000);
        w.frame();
        QTRY_COMPARE(w.chat_view()->items().size(), 42);
        frames(12);
        QCOMPARE(bar->value(), bar->maximum());

        // Narrower, the rows grow taller; the end stays in view.
        w.resize(360, 520);
        // Narrower text wraps into more lines and the range grows without any new message. The
        // view must follow the end here too, and not only when rows are added.
        frames(12);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // The latest reply that asks points to the question card while the card shows, and only then: an
    // executive, who is shown the wait and no card, reads the question itself.
    void question_pointer_data() {
        QTest::addColumn<bool>("executive");
        QTest::newRow("the owner") << false;
        QTest::newRow("an executive") << true;
    }
    void question_pointer() {
        QFETCH(bool, executive);
        // Two replies have a question mark sign. Only the later one may change, and the
        // instruction after it must not keep it from being found.
        _history = QJsonArray{reply(QStringLiteral("전에 ❓ 물음")), user(QStringLiteral("네")),
                              reply(QStringLiteral("정리했어요.\n❓ 어느 쪽으로 할까요?")), user(QStringLiteral("음"))};
        WorkWindow w;
        w.bridge = _bridge;
        w.open(_alice);
        QTRY_COMPARE(w.chat_view()->items().size(), 4);
        const QString whole = QStringLiteral("정리했어요.\n❓ 어느 쪽으로 할까요?");
        QCOMPARE(_plains(w).at(2), whole);
        // A copy of the record with a question in it; _alice stays without one and is used at the
        // end to take the question away again.
        QJsonObject asked = _alice;
        asked.insert(QStringLiteral("state"), QStringLiteral("needs_approval"));
        asked.insert(QStringLiteral("detail"), QStringLiteral("질문"));
        asked.insert(QStringLiteral("question"), QJsonObject{{QStringLiteral("text"), QStringLiteral("어느 쪽?")}});
        w.update_employee(asked);
        // The line with the question is replaced by the pointer and the sentence before it stays.
        // The older question at the front is left as it was.
        QCOMPARE(_plains(w), (QStringList{QStringLiteral("전에 ❓ 물음"), QStringLiteral("네"),
                                          QStringLiteral("정리했어요.\n\n↓ 민지님이 질문했어요 · 아래 카드에서 답해 주세요"),
                                          QStringLiteral("음")}));
        // The window is never shown in this test, so isVisible() would be false in any case.
        // isVisibleTo() tells whether the box would show if the window did.
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("_question_box"))->isVisibleTo(&w));
        if (executive) {
            // The role changes while the question is open, so the rows already built have to be
            // made again with the full text, not only those of a later answer.
            w.set_role(exec(QStringLiteral("김임원"), QStringLiteral("acc-1")), 3);
            QVERIFY(!w.findChild<QWidget*>(QStringLiteral("_question_box"))->isVisibleTo(&w));
            QCOMPARE(_plains(w).at(2), whole);
            QVERIFY(!w.conversation_text().contains(QStringLiteral("아래 카드에서 답해 주세요")));
            return;
        }
        // The question is gone from the record, the card closes, and the reply must read in full
        // again, since a pointer would now lead nowhere.
        w.update_employee(_alice);
        QCOMPARE(_plains(w).at(2), whole);
    }
};

// QTEST_MAIN supplies a main() with a QApplication, which the widgets need. The .moc file is
// included because the class with Q_OBJECT is defined in a .cpp and not in a header.
QTEST_MAIN(TestWorkHistory)
#include "tst_work_history.moc"
