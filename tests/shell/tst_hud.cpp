// The HUD: the queue bar's choice, toasts, the alert bar and the layout pass.
#include "core/clock.h"
#include "core/floors.h"
#include "core/peer_text.h"
#include "core/text_contrast.h"
#include "laptop/boss_laptop.h"
#include "laptop/mcp_view.h"
#include "shell_fixture.h"
#include "work/laptop_viewer.h"
#include "work/work_window.h"
#include "world/world_view.h"

#include <QDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The display name is the key in capitals ("alice" gives "ALICE"), so an expected text shows
// whether the shell used the display name or the raw key.
QJsonObject emp(const QString& name, const QString& state = QStringLiteral("idle")) {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("state"), state},
            {QStringLiteral("displayName"), name.toUpper()}};
}

// An employee whose AI has ended. The tests expect the alert key "off:" plus the name for such a
// record, and the bar's wording differs from the `detail` text given here.
QJsonObject offline(const QString& name) {
    QJsonObject e = emp(name, QStringLiteral("offline"));
    e.insert(QStringLiteral("detailCode"), QStringLiteral("ai_exited"));
    e.insert(QStringLiteral("detail"), QStringLiteral("AI 종료"));
    return e;
}

// The employee stays idle and lacks one login. The tests expect the alert key to join name and
// server, so bob and github give "bob:github".
QJsonObject needs_login(const QString& name, const QString& server) {
    QJsonObject e = emp(name);
    e.insert(QStringLiteral("mcpNeedsLogin"), QJsonArray{server});
    return e;
}

QJsonObject item(const QString& name, const QString& kind, const QString& since, bool stale = false) {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("since"), since},
            {QStringLiteral("text"), QString(kind + QStringLiteral(" of ") + name)},
            {QStringLiteral("stale"), stale}};
}

// Candidates written compactly: [{floor, items: [[name, kind, since, stale?], ...]}, ...].
QList<Main::QueueCandidate> candidates(const char* json) {
    QList<Main::QueueCandidate> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array()) {
        const QJsonObject c = v.toObject();
        QJsonArray items;
        // A fourth element may be left out: reading past the end of a QJsonArray gives an
        // undefined value, and toBool() turns that into false, so a three-element item counts as
        // live.
        for (const QJsonValue& i : c.value(QStringLiteral("items")).toArray()) {
            const QJsonArray a = i.toArray();
            items.append(item(a.at(0).toString(), a.at(1).toString(), a.at(2).toString(), a.at(3).toBool()));
        }
        // The candidates keep the order of the JSON, which the tie cases depend on. An empty floor
        // string means the floor the shell is on.
        out.append({c.value(QStringLiteral("floor")).toString(), items});
    }
    return out;
}

// The identity that the server's info answer carries under "me"; with it the shell counts as an
// executive's.
const QJsonObject EXEC{{QStringLiteral("role"), QStringLiteral("exec")},
                       {QStringLiteral("name"), QStringLiteral("김철수")}};

} // namespace

// Each test builds its own shell, so bars, toasts and dismissed alerts do not carry over from one
// to the next. What the tests do share is the data folder and the clock.
class TestHud : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // Shells from fresh() hold a plain pointer to this clock. It has to outlive them, and does,
    // because they are locals of the test methods.
    FakeClock _clock;

    // This window is not shown here, so Qt's isVisible() would be false for its child widgets
    // whatever the shell did. That is why tests built on it ask isHidden(), which tells whether
    // the widget itself was hidden.
    std::unique_ptr<Main> fresh() {
        auto m = std::make_unique<Main>();
        m->clock = &_clock;
        m->resize(1280, 720);
        // Carl's record has neither state nor display name, just the fired mark, so the tests
        // built on this shell also run with such a record in the list.
        m->_set_employees(
            {emp(QStringLiteral("alice")), emp(QStringLiteral("bob")),
             QJsonObject{{QStringLiteral("name"), QStringLiteral("carl")}, {QStringLiteral("fired"), true}}});
        return m;
    }

    // A shell showing the office at a size, so that the world view places its on-screen controls.
    static std::unique_ptr<Main> shown(QSize size) {
        auto m = std::make_unique<Main>();
        m->resize(size);
        m->show();
        // Puts the office in front by hand, as there is no server to connect to. The layout pass
        // comes last because it has to work with the final size and the panels that are now
        // showing. Unlike fresh(), this shell keeps its own clock and starts without employees.
        m->connect_panel->hide();
        m->office_screen->show();
        m->_layout_hud();
        return m;
    }

private slots:
    void initTestCase() {
        // Runs before any test builds a shell, so whatever a shell reads or writes under the user
        // folder stays in the temporary one.
        AppPaths::set_user_dir(_dir.path());
        use_test_credentials();
        qputenv("OFFICE_SKIP_NAMES", "1");
    }

    // --- the queue bar -------------------------------------------------------------------------------

    void queue_rank_data() {
        // The column names and types must match the QFETCH lines of queue_rank(), or the test
        // aborts. A smaller rank goes first: an unknown or empty kind (1) comes after questions
        // and approvals (0) but ahead of the boss stage (2).
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rank");
        QTest::newRow("question") << "question" << 0;
        QTest::newRow("approval") << "approval" << 0;
        QTest::newRow("boss stage") << "boss" << 2;
        QTest::newRow("other") << "review" << 1;
        QTest::newRow("none") << "" << 1;
    }
    void queue_rank() {
        QFETCH(QString, kind);
        QFETCH(int, rank);
        QCOMPARE(Main::_queue_rank({{QStringLiteral("kind"), kind}}), rank);
    }

    void queue_choice_data() {
        // A bare string literal streamed into a row is stored as a QString. The JSON is therefore
        // wrapped in QByteArray to match its column, while floor and name can stay literals.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("name");
        // Both kinds have rank 0, so `since` decides: "2026-01-01" is before "2026-01-02", and
        // floor b wins although this floor is listed first.
        QTest::newRow("smaller since wins")
            << QByteArray(R"([{"floor":"","items":[["a","question","2026-01-02"]]},
                               {"floor":"b","items":[["b","question","2026-01-01"]]}])")
            << "b"
            << "b";
        // Question and approval share rank 0 and both have since "1", so nothing but the floor is
        // left to decide.
        QTest::newRow("equal since: this floor wins")
            << QByteArray(
                   R"([{"floor":"","items":[["a","question","1"]]},{"floor":"b","items":[["b","approval","1"]]}])")
            << ""
            << "a";
        // This floor has no items and takes no part. Floors b and c tie in rank and `since`, and b
        // is listed first.
        QTest::newRow("full tie: other floors keep their order")
            << QByteArray(R"([{"floor":"","items":[]},{"floor":"b","items":[["b","question","1"]]},
                               {"floor":"c","items":[["c","question","1"]]}])")
            << "b"
            << "b";
        // Rank is compared before `since`: the boss stage has the smaller since ("0" against "9")
        // but rank 2 against 0.
        QTest::newRow("a boss stage loses to an old question")
            << QByteArray(
                   R"([{"floor":"","items":[["a","boss","0"]]},{"floor":"b","items":[["b","approval","9"]]}])")
            << "b"
            << "b";
        // On this floor x is stale, so a is the head, with rank 2; c stands behind it and is not
        // considered. The review on floor b has rank 1 and wins. If each item counted, c with rank
        // 0 would win instead.
        QTest::newRow("only the first live item counts")
            << QByteArray(
                   R"([{"floor":"","items":[["x","question","0",true],["a","boss","0"],["c","question","0"]]},
                               {"floor":"b","items":[["b","review","5"]]}])")
            << "b"
            << "b";
        // Floor b has the smaller since ("2" against "3"), but its one item is stale, so the floor
        // drops out.
        QTest::newRow("stale heads are skipped")
            << QByteArray(R"([{"floor":"","items":[["x","question","0",true],["a","approval","3"]]},
                               {"floor":"b","items":[["b","question","2",true]]}])")
            << ""
            << "a";
        // With no live item the result has an empty floor, which is also how this floor is
        // written. The empty name is what tells "nothing to do" from an item of this floor.
        QTest::newRow("all stale: none")
            << QByteArray(
                   R"([{"floor":"","items":[["a","question","0",true]]},{"floor":"b","items":[["b","boss","0",true]]}])")
            << ""
            << "";
        QTest::newRow("no items anywhere") << QByteArray(R"([{"floor":"","items":[]}])") << ""
                                           << "";
    }
    void queue_choice() {
        QFETCH(QByteArray, json);
        QFETCH(QString, floor);
        QFETCH(QString, name);
        const Main::QueueHead head = Main::_queue_pick(candidates(json.constData()));
        QCOMPARE(head.item.value(QStringLiteral("name")).toString(), name);
        QCOMPARE(head.floor, floor);
    }

    void queue_bar_shows_this_floor_and_opens_its_work() {
        auto m = fresh();
        QVERIFY(m->queue_bar->isHidden());
        // The bar's text takes the name from the employee list (BOB) and the rest from the item.
        // An empty `_queue_floor` means that a click opens work here without switching floors.
        m->_set_queue({item(QStringLiteral("bob"), QStringLiteral("question"), QStringLiteral("1"))});
        QVERIFY(!m->queue_bar->isHidden());
        QCOMPARE(m->_queue_first, QStringLiteral("bob"));
        QVERIFY(m->_queue_floor.isEmpty());
        QCOMPARE(m->_queue_text, QStringLiteral("먼저 할 일  ·  BOB · question of bob  ›"));
        QVERIFY(m->queue_button->isFlat());
        QCOMPARE(m->queue_button->focusPolicy(), Qt::NoFocus);
        m->queue_button->click();
        QVERIFY(m->work_window->visible());
        QCOMPARE(m->work_window->emp_name, QStringLiteral("bob"));
        QCOMPARE(m->selected, QStringLiteral("bob"));
        // All stale: the bar hides.
        m->_set_queue({item(QStringLiteral("bob"), QStringLiteral("question"), QStringLiteral("1"), true)});
        QVERIFY(m->queue_bar->isHidden());
        // click() works on a hidden button too, as just a disabled one ignores it. The click below
        // therefore reaches the handler with an empty `_queue_first`.
        QVERIFY(m->_queue_first.isEmpty());
        m->queue_button->click(); // nothing to open
    }

    void queue_bar_takes_other_floors_from_the_hook() {
        auto m = fresh();
        // The node is the key that a queue's floor field refers to; the name is what the bar shows
        // in brackets. The floor is offline so that the click further down is refused.
        m->floors->list = {QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-b")},
                                       {QStringLiteral("name"), QStringLiteral("B")},
                                       {QStringLiteral("online"), false}}};
        m->other_queues = [] {
            return QJsonArray{QJsonObject{
                {QStringLiteral("floor"), QStringLiteral("quorvel-home-b")},
                {QStringLiteral("items"),
                 QJsonArray{item(QStringLiteral("dana"), QStringLiteral("question"), QStringLiteral("0"))}}}};
        };
        // Bob's boss stage has rank 2 and dana's question rank 0, so the other floor wins although
        // both have since "0".
        m->_set_queue({item(QStringLiteral("bob"), QStringLiteral("boss"), QStringLiteral("0"))});
        QCOMPARE(m->_queue_first, QStringLiteral("dana"));
        QCOMPARE(m->_queue_floor, QStringLiteral("quorvel-home-b"));
        // Dana is not among this floor's employees, so there is no display name to put in and her
        // key appears as it is, where bob would appear as BOB.
        QCOMPARE(m->_queue_text, QStringLiteral("먼저 할 일  ·  [B] dana · question of dana  ›"));
        // That floor's PC is off: the switch is refused and nothing waits to open.
        m->queue_button->click();
        QCOMPARE(m->toast_text(), QStringLiteral("B 층의 집 PC 가 꺼져 있어 들어갈 수 없습니다"));
        QVERIFY(m->_pending_open.isEmpty());
        // The other floor's change reaches the bar.
        m->other_queues = nullptr;
        // With the hook gone there are no other floors' items left. The signal alone must make the
        // bar choose again from the queue it was given earlier, since _set_queue() is not called a
        // second time.
        emit m->floors->queues_changed();
        QCOMPARE(m->_queue_first, QStringLiteral("bob"));
    }

    void first_list_of_the_entered_floor_opens_the_pending_work() {
        auto m = fresh();
        // Set by hand, as if a floor switch had just been made for dana's work. The list that
        // arrives next is what opens it.
        m->_pending_open = QStringLiteral("dana");
        m->_on_list({{QStringLiteral("ok"), true},
                     {QStringLiteral("result"),
                      QJsonObject{{QStringLiteral("employees"), QJsonArray{emp(QStringLiteral("dana"))}}}}});
        QVERIFY(m->_pending_open.isEmpty());
        QVERIFY(m->work_window->visible());
        QCOMPARE(m->work_window->emp_name, QStringLiteral("dana"));
        // Only once, and not for an employee missing from the list.
        m->work_window->close();
        // Zed is not in the list, so nothing opens, yet the pending name is dropped all the same;
        // otherwise a later list with a zed in it would open a window nobody is waiting for. The
        // window was closed first so that its staying closed proves something.
        m->_pending_open = QStringLiteral("zed");
        m->_on_list({{QStringLiteral("ok"), true},
                     {QStringLiteral("result"),
                      QJsonObject{{QStringLiteral("employees"), QJsonArray{emp(QStringLiteral("dana"))}}}}});
        QVERIFY(m->_pending_open.isEmpty());
        QVERIFY(!m->work_window->visible());
    }

    void queue_badge_click_opens_work() {
        auto m = fresh();
        // The signal is emitted directly, so this checks the path from the world view's signal to
        // the work window and not where the badge is hit.
        emit m->world_view->queue_clicked(QStringLiteral("alice"));
        QCOMPARE(m->work_window->emp_name, QStringLiteral("alice"));
        QVERIFY(m->work_window->visible());
    }

    // --- toasts --------------------------------------------------------------------------------------

    void a_newer_toast_replaces_the_shown_one() {
        auto m = fresh();
        m->_toast(QStringLiteral("하나"));
        QCOMPARE(m->toast_text(), QStringLiteral("하나"));
        QVERIFY(m->_toast_timer.isSingleShot());
        QCOMPARE(m->_toast_timer.interval(), Main::TOAST_MS);
        m->_toast(QStringLiteral("둘"));
        QCOMPARE(m->toast_text(), QStringLiteral("둘"));
        QVERIFY(m->_toast_timer.remainingTime() > Main::TOAST_MS - 1000); // its own full time
        QVERIFY(m->toast_panel->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Makes the timer run out on the next pass of the event loop, so that its normal timeout
        // hides the panel without a wait of TOAST_MS. It also overwrites the interval, so the
        // interval check has to come earlier.
        m->_toast_timer.start(0);
        QTRY_VERIFY(m->toast_panel->isHidden());
        QVERIFY(m->toast_text().isEmpty());
    }

    // While an interactive bar (the alert bar) shows, a click on the toast or on the role badge reaches
    // the office under them, as it does without the bar; the toast shows over the open boss laptop.
    void the_toast_and_the_badge_let_the_pointer_through() {
        auto m = shown(QSize(1280, 720));
        // The clicks below go to the native window, so it must really be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        m->exec_badge->setText(QStringLiteral("임원 · 김철수"));
        m->exec_badge->show();
        m->_show_alert(QStringLiteral("k"), QStringLiteral("알림"), QStringLiteral("방법"), [] {});
        m->_toast(QStringLiteral("토스트"));
        m->_layout_hud();
        // This is the case worth testing: if the whole HUD let the pointer through, clicks on the
        // toast and the badge would reach the office whatever those two did.
        QVERIFY(!m->hud->testAttribute(Qt::WA_TransparentForMouseEvents)); // the bar takes clicks

        // Who a press reaches, as the window hands it on.
        QList<QObject*> reached;
        struct Presses : QObject {
            QList<QObject*>* out;
            explicit Presses(QList<QObject*>* o, QObject* parent) : QObject(parent), out(o) {}
            bool eventFilter(QObject* watched, QEvent* event) override {
                // Installed on the application, the filter also sees the press arriving at the
                // QWindow, before a widget gets it. Keeping widgets alone makes the first entry
                // the widget that was hit, and makes the cast below valid.
                if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
                    out->append(watched);
                // The event is watched, not swallowed, so it goes on to its receiver as usual.
                return false;
            }
        };
        auto* presses = new Presses(&reached, m.get());
        qApp->installEventFilter(presses);
        for (QWidget* w : {static_cast<QWidget*>(m->toast_panel), static_cast<QWidget*>(m->exec_badge)}) {
            QVERIFY(w->isVisible());
            const QPoint at = w->mapTo(m.get(), w->rect().center());
            reached.clear();
            // A click on the window handle goes through Qt's own search for the widget under the
            // point, masks and transparency included. A click sent to the widget itself would go
            // straight to it and skip that search.
            QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {}, at);
            QVERIFY2(!reached.isEmpty(), qPrintable(w->objectName()));
            // A press that a widget ignores goes on to its parent, so the list may hold several
            // widgets. The first one is where the pointer landed.
            auto* first = static_cast<QWidget*>(reached.first());
            QVERIFY2(first == m->world_view || m->world_view->isAncestorOf(first), qPrintable(w->objectName()));
        }
        qApp->removeEventFilter(presses);
        // The alert bar itself still takes its clicks.
        QCOMPARE(m->childAt(m->alert_close->mapTo(m.get(), m->alert_close->rect().center())), m->alert_close);

        m->_open_boss_laptop();
        m->_toast(QStringLiteral("하나 더"));
        // Among sibling widgets a later child is drawn above an earlier one, so the index in this
        // list is the stacking order. The geometry check at the end shows that the two overlap, so
        // that the order matters.
        const QObjectList& order = m->office_screen->children();
        QVERIFY(order.indexOf(m->toast_panel) > order.indexOf(m->boss_laptop));
        QVERIFY(order.indexOf(m->toast_panel) > order.indexOf(m->work_window));
        QVERIFY(m->boss_laptop->geometry().intersects(m->toast_panel->geometry()));
    }

    void done_toasts_are_limited_per_employee() {
        auto m = fresh();
        m->_toast_done(QStringLiteral("alice"));
        QCOMPARE(m->toast_text(), QStringLiteral("ALICE님이 업무를 끝냈어요"));
        // Hiding the panel empties toast_text(), so a text seen afterwards can come from nothing
        // but a new toast.
        m->toast_panel->hide();
        // One millisecond short of the gap alice is still held back, while bob, who has a gap of
        // his own, gets through. The later advance(1) makes it exactly DONE_TOAST_GAP_MS since her
        // toast, and that is enough.
        _clock.advance(Main::DONE_TOAST_GAP_MS - 1);
        m->_toast_done(QStringLiteral("alice"));
        QVERIFY(m->toast_text().isEmpty());
        m->_toast_done(QStringLiteral("bob"));
        QCOMPARE(m->toast_text(), QStringLiteral("BOB님이 업무를 끝냈어요"));
        m->toast_panel->hide();
        _clock.advance(1);
        m->_toast_done(QStringLiteral("alice"));
        QCOMPARE(m->toast_text(), QStringLiteral("ALICE님이 업무를 끝냈어요"));
    }

    // A home PC's texts of a megabyte in the bars and the toast: each part cut to a line before the bar
    // measures it, the queue bar cut to its width once, not on every layout pass.
    void megabyte_texts_in_the_bars_and_the_toast() {
        auto m = shown(QSize(1280, 720));
        const QString huge(1'000'000, u'가');
        QJsonObject alice = emp(QStringLiteral("alice"));
        alice.insert(QStringLiteral("displayName"), huge);
        QJsonObject bob = needs_login(QStringLiteral("bob"), huge);
        bob.insert(QStringLiteral("displayName"), huge);
        m->_set_employees({alice, bob});

        m->_toast_done(QStringLiteral("alice"));
        // The name is cut to LINE characters plus the mark for more, and the fixed ending follows
        // whole. Cutting the finished sentence instead would lose the ending.
        QCOMPARE(m->toast_text(), QString(huge.left(PeerText::LINE) + QChar(PeerText::MORE) + QStringLiteral("님이 업무를 끝냈어요")));
        m->_toast(huge);
        QCOMPARE(m->toast_text().size(), PeerText::BLOCK + 1);
        m->_layout_hud();
        QVERIFY(m->toast_panel->width() <= Main::BAR_MAX_W);

        QVERIFY(!m->alert_bar->isHidden());
        // Name and server are a megabyte each and are cut separately, hence twice LINE; the 100
        // leaves room for the cut marks and the fixed wording.
        QVERIFY(m->alert_text->text().size() < 2 * PeerText::LINE + 100);

        QJsonObject first = item(QStringLiteral("alice"), QStringLiteral("question"), QStringLiteral("1"));
        first.insert(QStringLiteral("text"), huge);
        m->_set_queue({first});
        QVERIFY(!m->queue_bar->isHidden());
        // Again two cut parts, here the name and the item's text, with 40 characters of room for
        // the prefix and separators.
        QVERIFY(m->_queue_text.size() < 2 * PeerText::LINE + 40);
        QVERIFY(m->_queue_text.startsWith(QStringLiteral("먼저 할 일  ·  ") + huge.left(PeerText::LINE) + QChar(PeerText::MORE)));
        QVERIFY(m->queue_button->toolTip().size() <= PeerText::BLOCK + 1);
        m->_layout_hud();
        const QString shown_text = m->queue_button->text();
        // Two cuts follow each other: `_queue_text` is limited by length, then the button's text
        // is shortened with an ellipsis to the pixels it has, measured in the button's own font.
        QVERIFY(shown_text.endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(m->queue_button->font()).horizontalAdvance(shown_text) <= m->queue_button->width());
        for (int i = 0; i < 3; ++i)
            m->_layout_hud();
        // `_queue_cut_w` holds the width that the text was cut for. While it equals the button's
        // width, further layout passes have no reason to cut again.
        QCOMPARE(m->_queue_cut_w, m->queue_button->width());
        QCOMPARE(m->queue_button->text(), shown_text);
    }

    // --- the alert bar -------------------------------------------------------------------------------

    // The alert bar's action and its "×" read on their fills over the dark bar.
    void alert_buttons_read_on_their_fills() {
        auto m = fresh();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        m->connect_panel->hide(); // as once connected: the office in front
        m->office_screen->show();
        m->_set_employees({offline(QStringLiteral("alice"))});
        m->_check_mcp_alerts();
        m->_layout_hud();
        QVERIFY(m->alert_bar->isVisible());
        // The buttons get their final places when the layout's events are handled. Without this
        // the rectangles taken below could miss them in the picture.
        QCoreApplication::processEvents(); // the bar's row lays out its buttons
        const QImage shot = m->grab().toImage();
        for (QPushButton* b : {m->alert_button, m->alert_close}) {
            const double contrast = text_contrast(shot, QRect(b->mapTo(m.get(), QPoint()), b->size()));
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(b->text()).arg(contrast)));
        }
    }

    void alerts_show_in_order_and_come_back_after_clearing() {
        auto m = fresh();
        QCOMPARE(m->alert_button->text(), QStringLiteral("로그인"));
        QCOMPARE(m->alert_close->text(), QStringLiteral("×"));
        m->_set_employees(
            {offline(QStringLiteral("alice")), needs_login(QStringLiteral("bob"), QStringLiteral("github"))});
        // Both alice and bob have a cause for an alert, and the bar shows one at a time; alice's
        // comes first and bob's waits for a later check.
        QCOMPARE(m->_alert_key, QStringLiteral("off:alice"));
        QCOMPARE(m->alert_text->text(),
                 QStringLiteral("ALICE 퇴근함 (AI가 종료됨) · 다시 출근하면 하던 대화를 이어받아요"));
        QCOMPARE(m->alert_button->text(), QStringLiteral("다시 출근"));
        // A check while one shows replaces nothing.
        m->_check_mcp_alerts();
        QCOMPARE(m->_alert_key, QStringLiteral("off:alice"));
        // Closing stores the key in `_alert_seen`. The next check therefore passes over alice, who
        // is still offline, and reaches bob.
        m->alert_close->click();
        QVERIFY(m->alert_bar->isHidden());
        QVERIFY(m->_alert_seen.contains(QStringLiteral("off:alice")));
        m->_check_mcp_alerts();
        QCOMPARE(m->_alert_key, QStringLiteral("bob:github"));
        QCOMPARE(m->_alert_emp, QStringLiteral("bob"));
        QCOMPARE(m->alert_button->text(), QStringLiteral("로그인"));
        // Alice comes back: her dismissal is forgotten; offline again, she shows once bob's alert is gone.
        m->_set_employees(
            {emp(QStringLiteral("alice")), needs_login(QStringLiteral("bob"), QStringLiteral("github"))});
        // A dismissal lasts as long as its cause. Once a list shows alice at work the key is
        // removed, so her next absence can raise the alert again.
        QVERIFY(!m->_alert_seen.contains(QStringLiteral("off:alice")));
        m->_set_employees(
            {offline(QStringLiteral("alice")), needs_login(QStringLiteral("bob"), QStringLiteral("github"))});
        QCOMPARE(m->_alert_key, QStringLiteral("bob:github"));
        // Both causes hold at this point and nothing shows, so the check starts afresh and finds
        // alice's alert first, as it did at the beginning.
        m->_hide_alert();
        m->_check_mcp_alerts();
        QCOMPARE(m->_alert_key, QStringLiteral("off:alice"));
        // The alert's cause clears: the bar hides by itself.
        m->_set_employees({emp(QStringLiteral("alice"))});
        QVERIFY(m->alert_bar->isHidden());
        QVERIFY(m->_alert_emp.isEmpty());
        QVERIFY(m->_alert_seen.isEmpty());
    }

    void the_action_dismisses_first_then_runs() {
        auto m = fresh();
        bool ran = false;
        bool hidden_when_run = false;
        m->_show_alert(QStringLiteral("alice:x"), QStringLiteral("알림"), QStringLiteral("방법"), [&] {
            ran = true;
            // Records the state of the bar at the moment the action runs. Dismissing after the
            // action would also take away any alert that the action itself put up.
            hidden_when_run = m->alert_bar->isHidden();
        });
        m->_alert_emp = QStringLiteral("alice");
        m->alert_button->click();
        QVERIFY(ran);
        QVERIFY(hidden_when_run);
        QVERIFY(m->_alert_seen.contains(QStringLiteral("alice:x")));
        // The old-server alert is never remembered as dismissed.
        m->_show_alert(QStringLiteral("oldserver"), QStringLiteral("옛 버전"), QStringLiteral("방법"), [] {});
        // Closing hides this alert like the others but leaves no key behind, so a later check may
        // show it again.
        m->alert_close->click();
        QVERIFY(!m->_alert_seen.contains(QStringLiteral("oldserver")));
    }

    void an_executive_gets_no_login_alerts_from_the_list() {
        auto m = fresh();
        // The identity arrives with the server's info answer, so this must come before the
        // employee list: the list's login alerts depend on is_exec().
        m->_check_versions(
            {{QStringLiteral("ok"), true},
             {QStringLiteral("result"), QJsonObject{{QStringLiteral("api"), 3},
                                                    {QStringLiteral("version"), QStringLiteral("99.0")},
                                                    {QStringLiteral("me"), EXEC}}}});
        QVERIFY(m->is_exec());
        m->_set_employees({needs_login(QStringLiteral("bob"), QStringLiteral("github"))});
        QVERIFY(m->alert_bar->isHidden());
        // An offline employee still shows for an executive.
        m->_set_employees(
            {offline(QStringLiteral("alice")), needs_login(QStringLiteral("bob"), QStringLiteral("github"))});
        QCOMPARE(m->_alert_key, QStringLiteral("off:alice"));
        m->_hide_alert();
        // A login alert pushed as an event is shown to an executive too; just those derived from
        // the list are held back.
        m->_on_event({{QStringLiteral("event"), QStringLiteral("mcp.alert")},
                      {QStringLiteral("name"), QStringLiteral("bob")},
                      {QStringLiteral("displayName"), QStringLiteral("밥")},
                      {QStringLiteral("server"), QStringLiteral("notion")}});
        QCOMPARE(m->_alert_key, QStringLiteral("bob:notion"));
        // The name comes from the event (밥), not from the list (BOB), and the server's name gets a
        // capital first letter.
        QCOMPARE(m->alert_text->text(),
                 QStringLiteral("밥의 Notion 로그인이 풀렸습니다. 다시 로그인해야 쓸 수 있어요."));
    }

    // The login alert's action opens the laptop's connections popup for that employee, laptop closed.
    void the_login_alert_opens_the_connections() {
        auto m = fresh();
        m->_set_employees({needs_login(QStringLiteral("bob"), QStringLiteral("github"))});
        QCOMPARE(m->_alert_key, QStringLiteral("bob:github"));
        QVERIFY(!m->boss_laptop->visible());
        m->alert_button->click();
        QVERIFY(m->alert_bar->isHidden());
        const McpView* view = m->boss_laptop->mcp_view();
        // The popup pointer is tested first, as it may be null while no popup is open. The popup
        // has to appear although the laptop itself stays closed.
        QVERIFY(view->popup() && view->popup()->isVisible());
        QCOMPARE(view->popup()->windowTitle(), QStringLiteral("BOB의 외부 연결"));
        QCOMPARE(view->target(), QStringLiteral("bob"));
        view->popup()->close();
    }

    // --- layout --------------------------------------------------------------------------------------

    void top_bars_stack_and_reserve_the_top() {
        auto m = fresh();
        m->exec_badge->setText(QStringLiteral("임원"));
        m->exec_badge->show();
        m->_set_queue({item(QStringLiteral("bob"), QStringLiteral("question"), QStringLiteral("1"))});
        m->_show_alert(QStringLiteral("k"), QStringLiteral("알림이 길게 이어집니다"), QStringLiteral("방법"),
                       [] {});
        m->_layout_hud();
        QCOMPARE(m->exec_badge->pos(), QPoint(6, 6));
        // QRect::bottom() is the last row inside the rectangle, so +1 gives the edge and +6 the
        // gap. A badge at y 6 with a height of 30 has bottom 35 and puts the next bar at y 42.
        QCOMPARE(m->queue_bar->geometry().topLeft(), QPoint(6, m->exec_badge->geometry().bottom() + 1 + 6));
        QCOMPARE(m->alert_bar->geometry().topLeft(), QPoint(6, m->queue_bar->geometry().bottom() + 1 + 6));
        QCOMPARE(m->queue_bar->width(), Main::BAR_MAX_W);
        QCOMPARE(m->alert_bar->width(), Main::BAR_MAX_W);
        // The reserved height ends at the edge of the lowest bar, without the gap of 6 that the
        // toast leaves.
        QCOMPARE(m->world_view->reserved_top(), double(m->alert_bar->geometry().bottom() + 1));
        // The toast lies under the bars, centred.
        m->_toast(QStringLiteral("토스트"));
        QCOMPARE(m->toast_panel->y(), m->alert_bar->geometry().bottom() + 1 + 6);
        QVERIFY(qAbs(m->toast_panel->geometry().center().x() - 640) <= 1);
        // The HUD catches the pointer over its panels only.
        QVERIFY(!m->hud->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The HUD's mask holds the panels' areas. A point outside it, such as (900, 600), does not
        // belong to the HUD, and the pointer reaches what lies below.
        QVERIFY(m->hud->mask().contains(m->queue_bar->geometry().center()));
        QVERIFY(!m->hud->mask().contains(QPoint(900, 600)));
        // A hidden bar leaves no gap.
        m->_hide_alert();
        m->exec_badge->hide();
        m->_layout_hud();
        QCOMPARE(m->queue_bar->pos(), QPoint(6, 6));
        QCOMPARE(m->world_view->reserved_top(), double(m->queue_bar->geometry().bottom() + 1));
        // The phone mode of the boss laptop makes the bars invisible in their places.
        m->boss_laptop->phone = true;
        m->boss_laptop->show();
        m->_layout_hud();
        // The bar is made invisible by an effect and not by hide(), so it keeps its place and
        // needs no new layout when the laptop closes and the effect is removed.
        QVERIFY(m->queue_bar->graphicsEffect() != nullptr);
        QCOMPARE(m->queue_bar->pos(), QPoint(6, 6));
        QVERIFY(m->hud->testAttribute(Qt::WA_TransparentForMouseEvents)); // an invisible bar catches nothing
        m->boss_laptop->hide();
        m->_layout_hud();
        QVERIFY(m->queue_bar->graphicsEffect() == nullptr);
    }

    void desktop_windows_take_their_places() {
        auto m = shown({1280, 720});
        // The whole window less a margin of 6 on each side: 1280 - 12 = 1268 and 720 - 12 = 708.
        const QRect full(6, 6, 1268, 708);
        QCOMPARE(m->laptop_viewer->geometry(), full);
        m->_open_work(QStringLiteral("nobody"), true); // unknown: nothing opens
        m->_set_employees({emp(QStringLiteral("alice"))});
        m->_open_work(QStringLiteral("alice"), true);
        m->_layout_hud();
        QVERIFY(m->work_window->visible());
        // 0.42 × 1268 = 532.56, which rounds to 533; an expected width that was cut off to 532
        // would fail.
        QCOMPARE(m->work_window->geometry(), QRect(6, 6, qRound(0.42 * 1268), 708)); // compact, at the left
        m->work_window->set_expanded(true);
        QCOMPARE(m->work_window->geometry(), full);
        QCOMPARE(m->world_view->reserved_bottom(), 0.0); // landscape
        // The boss laptop without touch controls: 0.62 of the width between its limits, at the left.
        m->boss_laptop->phone = false;
        m->boss_laptop->show();
        m->_layout_hud();
        // 0.62 × 1268 = 786.16, rounded to 786, which lies within the limits and so is used as it
        // is.
        QCOMPARE(m->boss_laptop->geometry(), QRect(6, 6, 786, 708));
    }

    void portrait_touch_keeps_the_boss_above_the_work_window() {
        // Set while the shell is built, so that it comes up with touch controls, and removed right
        // after, so that the shells of other tests do not get them.
        qputenv("OFFICE_JOYSTICK", "1");
        auto m = shown({400, 800});
        qunsetenv("OFFICE_JOYSTICK");
        QVERIFY(m->world_view->is_touch_ui());
        const QRect joystick = m->world_view->joystick_rect();
        QVERIFY(!joystick.isEmpty());
        int row_top = qMin(joystick.top(), joystick.center().y() - 22);
        if (!m->world_view->poke_rect().isEmpty())
            row_top = qMin(row_top, m->world_view->poke_rect().top());
        QCOMPARE(m->world_view->reserved_bottom(), double(800 - row_top));
        m->_set_employees({emp(QStringLiteral("alice"))});
        m->_open_work(QStringLiteral("alice"), true);
        m->_layout_hud();
        const QRect work = m->work_window->geometry();
        QCOMPARE(work.top(), 320);
        QCOMPARE(work.left(), 6);
        QCOMPARE(work.width(), 388);
        // The window ends 6 above the control row but is never lower than 160. With the row at 640
        // the height is 640 - 6 - 320 = 314; with the row at 460 it would be 134, so 160 is used.
        QCOMPARE(work.height(), qMax(160, row_top - 6 - 320));
        // The open window now sets the limit instead of the control row: 800 - 320 + 6 = 486 is
        // reserved at the bottom, so the boss stays above the window.
        QCOMPARE(m->world_view->reserved_bottom(), double(800 - work.top() + 6));
        // The boss laptop in portrait with touch controls: the top half; the world keeps below it.
        m->boss_laptop->phone = false;
        m->boss_laptop->show();
        m->_layout_hud();
        // The top half of 800 is 400, less the margin of 6: a height of 394. The width is 400 - 12
        // = 388. The world then starts one more margin below, at 406.
        QCOMPARE(m->boss_laptop->geometry(), QRect(6, 6, 388, 394));
        QCOMPARE(m->world_view->reserved_top(), double(6 + 394 + 6));
    }
};

// Provides main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared. The moc file is included below because a class with Q_OBJECT is defined
// in this source file.
QTEST_MAIN(TestHud)
#include "tst_hud.moc"
