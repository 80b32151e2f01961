// The work board: loading against the stand-in (with answers held back), its time texts, swipes, the
// kanban's order, the detail page and its "mark done", and the fixture board.
#include "board_kit.h"

#include "laptop/dock_icon.h"

#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {
const QString BOARD_GET = u"board.get"_s;

// Counts back from `now`, so a negative `secs` gives a time ahead of it. The text is UTC with
// whole seconds; the milliseconds are dropped.
QString iso_ago(const QDateTime& now, qint64 secs) {
    return now.toUTC().addSecs(-secs).toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u'Z';
}

// The smallest work record the tests need. The title is made from the id ("a" becomes "업무 a"),
// which is how tests recognise its card; an empty `since` reads as "just now" on the card.
QJsonObject work(const QString& id, const QString& col, const QString& since, const QString& who = u"alice"_s) {
    return {{u"id"_s, id}, {u"title"_s, QString(u"업무 "_s + id)}, {u"column"_s, col}, {u"who"_s, who}, {u"since"_s, since}};
}

// A stand-in whose `board.get` answers with the snapshot the test sets.
struct ScriptedBoard : BoardHome {
    // Read afresh for each answer, so a test may change it between two loads and the next request
    // gets the new content. It starts with an empty list of works, which is a valid board without
    // cards.
    QJsonObject snapshot{{u"works"_s, QJsonArray()}};
    // The team each handled request named, in order.
    QStringList asked;
    bool start_scripted() {
        // Set before start(), so the first request the board makes is already answered by the
        // script. The lambda keeps `this`, so the object must stay in place while the stub can
        // still call it.
        stub.set_handler(BOARD_GET, [this](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            asked.append(req.value(u"team"_s).toString());
            // The team goes into a copy: the answer names the team that was asked for, while the
            // test's own snapshot stays without one.
            QJsonObject snap = snapshot;
            snap.insert(u"team"_s, req.value(u"team"_s));
            return snap;
        });
        return start();
    }
};
} // namespace

class TestBoardApp : public QObject {
    Q_OBJECT

private slots:
    // The rows sit on both sides of each change of unit. Units are rounded down: 3599 s is 59 full
    // minutes and 86399 s is 23 full hours, while 86400 s is the first full day. A time ahead of
    // the clock reads as "just now" and not as a negative age.
    void time_texts_data() {
        QTest::addColumn<qint64>("secs");
        QTest::addColumn<QString>("ago");
        QTest::addColumn<QString>("since");
        QTest::newRow("59 s") << qint64(59) << u"방금 전"_s << u"방금째"_s;
        QTest::newRow("60 s") << qint64(60) << u"1분 전"_s << u"1분째"_s;
        QTest::newRow("3599 s") << qint64(3599) << u"59분 전"_s << u"59분째"_s;
        QTest::newRow("86399 s") << qint64(86399) << u"23시간 전"_s << u"23시간째"_s;
        QTest::newRow("86400 s") << qint64(86400) << u"1일 전"_s << u"1일째"_s;
        QTest::newRow("future") << qint64(-500) << u"방금 전"_s << u"방금째"_s;
    }
    // The same fake clock makes the timestamp and is read by the board, so the age is exactly
    // `secs` however slowly the test runs.
    void time_texts() {
        QFETCH(qint64, secs);
        QFETCH(QString, ago);
        QFETCH(QString, since);
        FakeClock clock;
        BoardApp board(nullptr);
        board.set_clock(&clock);
        const QString ts = iso_ago(clock.now(), secs);
        QCOMPARE(board._ago(ts), ago);
        QCOMPARE(board._since(ts), since);
        // The server's clock counts: an offset of an hour makes the same time an hour older.
        board._clock_off = 3600;
        // 60 s of age and 3600 s of offset make 3660 s, which rounds down to one hour.
        QCOMPARE(board._ago(iso_ago(clock.now(), 60)), u"1시간 전"_s);
    }

    // Text that is not a full timestamp must not be taken for a very old time: an empty text, a
    // date alone and a time cut short all count as unknown.
    void unreadable_times_read_as_just_now() {
        BoardApp board(nullptr);
        QCOMPARE(board._ago(QString()), u"방금 전"_s);
        QCOMPARE(board._since(u"2026-12-31"_s), u"방금째"_s);
        // One digit short of full seconds, so it is refused as a whole and gives 0 instead of a
        // guessed time.
        QCOMPARE(BoardApp::_unix(u"2026-12-31T10:00:0"_s), qint64(0));
        // The fraction and the zone letter after the seconds do not disturb the reading: one
        // minute past the epoch is 60.
        QCOMPARE(BoardApp::_unix(u"1970-01-01T00:01:00.123Z"_s), qint64(60));
    }

    // The offset is the server's time minus the local time. It is learnt from a snapshot's `now`;
    // a snapshot whose `now` is empty or cut short must leave the last known offset standing, not
    // reset it to 0.
    void a_snapshot_without_a_clock_keeps_the_offset() {
        ScriptedBoard home;
        QVERIFY(home.start_scripted());
        FakeClock clock;
        BoardApp* board = home.open_board();
        board->set_clock(&clock);
        home.snapshot.insert(u"now"_s, iso_ago(clock.now(), -7200)); // the server is two hours ahead
        board->refresh();
        QTRY_VERIFY(!board->_loading && !board->_board.isEmpty());
        // One second of slack, because the timestamp carries whole seconds only.
        QVERIFY(qAbs(board->_clock_off - 7200) <= 1);
        for (const QString& now : {QString(), u"2026-12-31T10"_s}) {
            home.snapshot.insert(u"now"_s, now);
            const int before = home.requests(BOARD_GET);
            board->refresh();
            // Seeing the new request first ties the wait below to this reload; the offset is then
            // checked after its answer was handled.
            QTRY_COMPARE(home.requests(BOARD_GET), before + 1);
            QTRY_VERIFY(!board->_loading);
            QVERIFY(qAbs(board->_clock_off - 7200) <= 1);
        }
    }

    // A swipe counts when |dx| is over 70 and also over 2|dy|, both strictly: -100 with 49 moves
    // because 100 > 98, and -100 with 50 does not because 100 equals 100. A negative dx goes to
    // the next column, a positive one to the column before. At either end, or with no column
    // chosen, the answer is the column that was passed in.
    void swipes_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QString>("to");
        QTest::newRow("left goes to the next column") << u"doing"_s << -71.0 << 0.0 << u"boss"_s;
        QTest::newRow("right goes to the one before") << u"doing"_s << 71.0 << 0.0 << u"queued"_s;
        QTest::newRow("|dx| of exactly 70") << u"doing"_s << -70.0 << 0.0 << u"doing"_s;
        QTest::newRow("|dx| equal to 2|dy|") << u"doing"_s << -100.0 << 50.0 << u"doing"_s;
        QTest::newRow("|dx| just over 2|dy|") << u"doing"_s << -100.0 << 49.0 << u"boss"_s;
        QTest::newRow("right on the first column") << u"queued"_s << 200.0 << 0.0 << u"queued"_s;
        QTest::newRow("left on the last column") << u"done"_s << -200.0 << 0.0 << u"done"_s;
        QTest::newRow("no column chosen yet") << QString() << -200.0 << 0.0 << QString();
    }
    void swipes() {
        QFETCH(QString, from);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(QString, to);
        QCOMPARE(BoardApp::_swipe_to(from, dx, dy), to);
    }

    // One work waits in the boss column, so the board opens there, and one is in "doing", the
    // column a swipe to the right leads to. Each column then shows a single card, which tells the
    // columns apart.
    void a_swipe_moves_the_column_and_voids_the_tap_after_it() {
        ScriptedBoard home;
        FakeClock clock;
        const QString now = iso_ago(clock.now(), 0);
        home.snapshot.insert(u"works"_s, QJsonArray{work(u"a"_s, u"doing"_s, now), work(u"b"_s, u"boss"_s, now)});
        QVERIFY(home.start_scripted());
        BoardApp* board = home.open_board();
        board->set_clock(&clock);
        QTRY_COMPARE(board->_col, u"boss"_s);
        QTRY_COMPARE(cards_of(board).size(), 1);
        WorkCard* card = cards_of(board).first();
        // A drag to the right across the card: one column back.
        const QPoint at(card->width() / 2, card->height() / 2);
        // The press and the release go to the card, not to the board, so this also checks that the
        // board notices drags that begin on a child widget.
        QTest::mousePress(card, Qt::LeftButton, {}, at);
        // 120 across and 10 down passes both limits: 120 > 70 and 120 > 20.
        QTest::mouseRelease(card, Qt::LeftButton, {}, at + QPoint(120, 10));
        QCOMPARE(board->_col, u"doing"_s);
        // The release ended on the card as well, yet it must not count as a tap that opens the
        // work.
        QVERIFY(board->_detail.isEmpty());
        QTRY_VERIFY(cards_of(board).size() == 1 && cards_of(board).first()->texts().value(0) == u"업무 a"_s);
        // The column change brought other cards, so the earlier pointer must not be used again.
        card = cards_of(board).first();
        // A tap within 0.35 s opens nothing; one after it opens the work.
        clock.advance(300);
        // Only 300 ms of fake time have passed since the swipe, which is inside the 350 ms.
        QTest::mouseClick(card, Qt::LeftButton, {}, at);
        QVERIFY(board->_detail.isEmpty());
        // Now 400 ms after the swipe, past the limit. The refused tap did not start the waiting
        // time anew.
        clock.advance(100);
        QTest::mouseClick(card, Qt::LeftButton, {}, at);
        QCOMPARE(board->_detail, u"a"_s);
    }

    // The tick moves the time texts in place: the same cards, newer texts, and no request.
    void the_tick_moves_the_times_without_rebuilding() {
        ScriptedBoard home;
        FakeClock clock;
        home.snapshot.insert(u"works"_s, QJsonArray{work(u"a"_s, u"doing"_s, iso_ago(clock.now(), 30))});
        QVERIFY(home.start_scripted());
        BoardApp* board = home.open_board();
        board->set_clock(&clock);
        QTRY_COMPARE(cards_of(board).size(), 1);
        WorkCard* card = cards_of(board).first();
        QCOMPARE(card->texts().value(1), u"민지 · 방금째"_s);
        const int asked = home.requests(BOARD_GET);
        // 30 s and 150 s make 180 s, so the text must change to three minutes.
        clock.advance(150 * 1000);
        // Called directly, since moving the fake clock does not make a real timer fire.
        board->_tick();
        // The same pointer shows that the card was updated in place; a rebuild would have made a
        // new one.
        QCOMPARE(cards_of(board).first(), card);
        QCOMPARE(card->texts().value(1), u"민지 · 3분째"_s);
        QCOMPARE(home.requests(BOARD_GET), asked);
    }

    // The tick runs and the swipe is watched only while the board shows: closing it or opening another
    // app stops both, and opening it again brings both back.
    void only_a_shown_board_ticks_and_watches_swipes() {
        ScriptedBoard home;
        FakeClock clock;
        const QString now = iso_ago(clock.now(), 0);
        home.snapshot.insert(u"works"_s, QJsonArray{work(u"a"_s, u"doing"_s, now), work(u"b"_s, u"boss"_s, now)});
        QVERIFY(home.start_scripted());
        BoardApp* board = home.open_board();
        board->set_clock(&clock);
        QTimer* tick = nullptr;
        // The timer is recognised by its interval. Looking at direct children only keeps timers
        // that belong to widgets deeper in the board out of the search.
        for (QTimer* t : board->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (t->interval() == BoardApp::TICK_MS)
                tick = t;
        QVERIFY(tick);
        QVERIFY(tick->isActive());
        home.laptop.close_app();
        QVERIFY(!board->isVisible());
        QVERIFY(!tick->isActive());
        // Closing the app hides the widget but keeps it, so opening it again gives the same
        // object, and the `tick` pointer found above stays valid.
        QCOMPARE(home.open_board(), board);
        QVERIFY(tick->isActive());
        home.laptop.open_app(u"teams"_s);
        QVERIFY(!tick->isActive());
        QCOMPARE(home.open_board(), board);
        QVERIFY(tick->isActive());

        // Opened again, a swipe across a card still moves the column.
        QTRY_COMPARE(board->_col, u"boss"_s);
        QTRY_COMPARE(cards_of(board).size(), 1);
        WorkCard* card = cards_of(board).first();
        const QPoint at(card->width() / 2, card->height() / 2);
        QTest::mousePress(card, Qt::LeftButton, {}, at);
        QTest::mouseRelease(card, Qt::LeftButton, {}, at + QPoint(120, 10));
        QCOMPARE(board->_col, u"doing"_s);
    }

    // Finished works come newest first, the others oldest first, so d2 (11:00) stands before d1
    // (09:00) but x2 (08:00) before x1 (10:00). The work in the unknown column "later" turns up in
    // none of the three lists, not even in "queued".
    void kanban_order_per_column() {
        const QJsonArray works{work(u"d1"_s, u"done"_s, u"2026-12-31T09:00:00Z"_s),
                               work(u"x1"_s, u"doing"_s, u"2026-12-31T10:00:00Z"_s),
                               work(u"d2"_s, u"done"_s, u"2026-12-31T11:00:00Z"_s),
                               work(u"x2"_s, u"doing"_s, u"2026-12-31T08:00:00Z"_s),
                               work(u"u1"_s, u"later"_s, u"2026-12-31T08:00:00Z"_s)};
        const auto ids = [](const QJsonArray& list) {
            QStringList out;
            for (const QJsonValue& v : list)
                out.append(v.toObject().value(u"id"_s).toString());
            return out;
        };
        QCOMPARE(ids(BoardApp::_column_works(works, u"done"_s)), (QStringList{u"d2"_s, u"d1"_s}));
        QCOMPARE(ids(BoardApp::_column_works(works, u"doing"_s)), (QStringList{u"x2"_s, u"x1"_s}));
        QCOMPARE(ids(BoardApp::_column_works(works, u"queued"_s)), QStringList());
    }

    void cards_read_as_the_work_stands() {
        ScriptedBoard home;
        QJsonObject boss = work(u"b"_s, u"boss"_s, QString());
        // With a kind but no note, the last line keeps its label and ends after the colon.
        boss.insert(u"bossKind"_s, u"card"_s);
        QJsonObject lanes = work(u"l"_s, u"boss"_s, QString(), u"bob"_s);
        lanes.insert(u"note"_s, u"둘이 동시에"_s);
        lanes.insert(u"bossKind"_s, u"approval"_s);
        // With lanes, the line for the person gives way to a count and one line for each lane. A
        // known stage is shown by its name ("build" as "구현"); "nowhere" is not known, so bob's
        // line leaves the stage out. The lanes carry no time, which reads as "just now".
        lanes.insert(u"lanes"_s, QJsonArray{QJsonObject{{u"who"_s, u"alice"_s}, {u"column"_s, u"doing"_s}, {u"stage"_s, u"build"_s}},
                                            QJsonObject{{u"who"_s, u"bob"_s}, {u"column"_s, u"queued"_s}, {u"stage"_s, u"nowhere"_s}}});
        home.snapshot.insert(u"works"_s, QJsonArray{boss, lanes});
        QVERIFY(home.start_scripted());
        BoardApp* board = home.open_board();
        QTRY_COMPARE(cards_of(board).size(), 2);
        const QList<WorkCard*> cards = cards_of(board);
        // Both works have an empty `since`, so neither is older and they keep the order of the
        // snapshot.
        QCOMPARE(cards.at(0)->texts(), (QStringList{u"업무 b"_s, u"민지 · 방금째"_s, u"결정 카드: "_s}));
        QCOMPARE(cards.at(1)->texts(), (QStringList{u"업무 l"_s, u"⇉ 동시에 2갈래"_s, u"● 민지 · 구현 · 진행 방금째"_s,
                                                    u"● 준호 · 대기 방금째"_s, u"승인 대기: 둘이 동시에"_s}));
    }

    // An empty role stands for the boss, who has no role record.
    void the_icon_shows_for_the_boss_and_executives_only_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the boss") << QString() << true;
        QTest::newRow("an executive") << u"exec"_s << true;
        QTest::newRow("a guest") << u"guest"_s << false;
    }
    void the_icon_shows_for_the_boss_and_executives_only() {
        QFETCH(QString, role);
        QFETCH(bool, shown);
        BossLaptop laptop;
        BossApps::install(&laptop);
        laptop.set_role(role.isEmpty() ? QJsonObject() : QJsonObject{{u"role"_s, role}}, 5);
        // The icon exists for a guest too and is only hidden. isHidden() is asked because
        // isVisible() would also depend on whether the laptop's window is shown.
        QVERIFY(laptop.dock_icon(u"board"_s));
        QCOMPARE(!laptop.dock_icon(u"board"_s)->isHidden(), shown);
    }

    void without_teams_only_the_note_shows() {
        ScriptedBoard home;
        QVERIFY(home.start_scripted());
        home.laptop.teams = QJsonArray();
        BoardApp* board = home.open_board();
        QCOMPARE(shown_texts(board->body()),
                 QStringList{u"아직 팀이 없어요. '팀' 앱에서 팀을 만들면 팀의 업무를 여기서 볼 수 있어요."_s});
        QVERIFY(!button_named(board, u"칸반"_s));
        // Either is fine for the column button: not made at all, or made and hidden.
        QVERIFY(!board->findChild<QPushButton*>(u"board_col_doing"_s) ||
                board->findChild<QPushButton*>(u"board_col_doing"_s)->isHidden());
        // Without a team there is nothing to ask for, so opening the board sends no request.
        QCOMPARE(home.requests(BOARD_GET), 0);
    }

    // Three reloads asked for while one load runs make exactly one more request.
    void reloads_during_a_load_collapse_into_one() {
        BoardHome home;
        QVERIFY(home.start());
        // Holding the answer keeps the first load running while the reloads below are asked for.
        home.stub.set_hold(BOARD_GET);
        BoardApp* board = home.open_board();
        QTRY_COMPARE(home.requests(BOARD_GET), 1);
        board->refresh();
        board->refresh();
        board->refresh();
        // Exactly one held request shows that the three refresh() calls sent nothing while the
        // load was running.
        QCOMPARE(home.stub.release_held(BOARD_GET), 1); // holding ends here
        QTRY_COMPARE(home.requests(BOARD_GET), 2);
        QTRY_VERIFY(!board->_loading);
        // QTRY_COMPARE stops at the first match, so this pause gives a wrong third request time to
        // arrive before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(home.requests(BOARD_GET), 2);
    }

    // An answer for a team that is no longer chosen is never drawn; the chosen team is asked for.
    void a_team_switch_mid_load_drops_the_first_answer() {
        ScriptedBoard home;
        home.snapshot.insert(u"works"_s, QJsonArray{work(u"a"_s, u"doing"_s, QString())});
        QVERIFY(home.start_scripted());
        home.stub.set_hold(BOARD_GET);
        BoardApp* board = home.open_board();
        QTRY_COMPARE(home.requests(BOARD_GET), 1);
        QCOMPARE(board->_team, u"web"_s);
        QPushButton* data = button_named(board, u"data"_s);
        QVERIFY(data);
        // The choice changes at once, but no request goes out while the first is unanswered, which
        // is why release_held() below finds just one.
        QTest::mouseClick(data, Qt::LeftButton);
        QCOMPARE(board->_team, u"data"_s);
        QCOMPARE(home.stub.release_held(BOARD_GET), 1);
        // The held answer (for "web") arrives; it is dropped and "data" is asked for.
        QTRY_COMPARE(home.asked, (QStringList{u"web"_s, u"data"_s}));
        QTRY_VERIFY(!board->_loading && !board->_board.isEmpty());
        // The handler writes the requested team into its answer, so this tells whose snapshot was
        // kept.
        QCOMPARE(board->_board.value(u"team"_s).toString(), u"data"_s);
    }

    // An event lists the teams that changed. "web" is chosen, so a list with only "data" causes no
    // request, a list with "web" causes one, and an empty list counts for the chosen team as well.
    void board_events_reload_only_for_the_chosen_team() {
        BoardHome home;
        QVERIFY(home.start());
        BoardApp* board = home.open_board();
        QTRY_VERIFY(!board->_loading && !board->_board.isEmpty());
        const int before = home.requests(BOARD_GET);
        home.laptop.on_board(QJsonArray{u"data"_s});
        // That nothing happens cannot be waited for, so the test gives a request 50 ms to show up.
        QTest::qWait(50);
        QCOMPARE(home.requests(BOARD_GET), before);
        home.laptop.on_board(QJsonArray());
        QTRY_COMPARE(home.requests(BOARD_GET), before + 1);
        home.laptop.on_board(QJsonArray{u"web"_s});
        QTRY_COMPARE(home.requests(BOARD_GET), before + 2);
        // The event leaves the team records alone, and while another app is open it changes nothing.
        QCOMPARE(home.laptop.teams, home.stub.teams());
        home.laptop.open_app(u"sheet"_s);
        // Lets the reload of the event before finish, so that a further request could only come
        // from the event below.
        QTRY_VERIFY(!board->_loading);
        home.laptop.on_board(QJsonArray());
        QTest::qWait(50);
        QCOMPARE(home.requests(BOARD_GET), before + 2);
    }

    // A work that waits for the boss decides the opening column. Otherwise it is "doing", even
    // when that column is empty, as it is with a single queued work.
    void the_opening_column_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("opens");
        QTest::newRow("a work waits for the boss") << u"boss"_s << u"boss"_s;
        QTest::newRow("none waits for him") << u"queued"_s << u"doing"_s;
    }
    void the_opening_column() {
        QFETCH(QString, column);
        QFETCH(QString, opens);
        ScriptedBoard home;
        home.snapshot.insert(u"works"_s, QJsonArray{work(u"a"_s, column, QString())});
        QVERIFY(home.start_scripted());
        BoardApp* board = home.open_board();
        QTRY_COMPARE(board->_col, opens);
        QVERIFY(board->findChild<QPushButton*>(u"board_col_"_s + opens));
    }

    void a_failed_load_shows_its_reason_and_no_body() {
        BoardHome home;
        QVERIFY(home.start());
        home.stub.set_failure(BOARD_GET, u"꺼져 있어요"_s);
        BoardApp* board = home.open_board();
        QTRY_VERIFY(!board->_loading);
        // The reason is shown outside the body: the body has no text, while the search over the
        // whole board finds the notice.
        QTRY_COMPARE(shown_texts(board->body()), QStringList());
        QVERIFY(shown_texts(board).contains(u"현황을 받지 못했어요: 꺼져 있어요"_s));
    }

    // --- the detail page ----------------------------------------------------------------------------

    void marking_a_work_done_keeps_the_detail_open() {
        BoardHome home;
        QVERIFY(home.start());
        // Sent before the board opens, so its first snapshot holds the work. make_options() sets
        // `work_ms` to 0, so the work stays in progress until the test ends it.
        QVERIFY(home.send(u"carol"_s, u"로그인 화면 손보기"_s));
        BoardApp* board = home.open_board();
        QVERIFY(open_work(board, u"doing"_s, u"로그인 화면 손보기"_s));
        QStringList texts = shown_texts(board->body());
        QCOMPARE(texts.value(0), u"진행 중"_s);
        QCOMPARE(texts.value(1), u"로그인 화면 손보기"_s);
        // Only the beginning is compared, because the line goes on with a time text that depends
        // on the real clock.
        QVERIFY(texts.value(2).startsWith(u"지시: 사장님 · 처음 맡은 사람 서연 · "_s));
        QCOMPARE(texts.value(3), u"지금: 서연 · 화면 설계"_s);
        QPushButton* done = button_named(board, u"끝난 걸로 표시"_s);
        QVERIFY(done);
        QVERIFY(button_named(board, u"대화 보기"_s));
        QTest::mouseClick(done, Qt::LeftButton);
        // The click needs an answer and a reload before the first line changes, hence the wait.
        // The detail must survive that reload and then offer no second "mark done".
        QTRY_COMPARE(shown_texts(board->body()).value(0), u"끝남(오늘)"_s);
        QVERIFY(!board->_detail.isEmpty());
        QVERIFY(!button_named(board, u"끝난 걸로 표시"_s));
        // The laptop's back step closes the detail, then the app.
        home.laptop.back();
        QVERIFY(board->_detail.isEmpty());
        // The step back was used up by the detail, so the app itself is still open.
        QCOMPARE(home.laptop.open_app_id(), u"board"_s);
    }

    void an_executive_never_sees_mark_done() {
        HomeStub::Options o = BoardHome::make_options();
        const QJsonObject exec{{u"role"_s, u"exec"_s}, {u"name"_s, u"이사"_s}, {u"teams"_s, QJsonArray{u"web"_s}}};
        o.roles.insert(u"exec-key"_s, exec);
        BoardHome home(o);
        QVERIFY(home.start());
        // The role is given to the laptop before the board opens. The connection was opened with
        // the default token of start(), so send() below still acts as the owner.
        home.laptop.set_role(exec, 3);
        QVERIFY(home.send(u"carol"_s, u"배너 만들기"_s));
        BoardApp* board = home.open_board();
        QVERIFY(open_work(board, u"doing"_s, u"배너 만들기"_s));
        // Checked first, so that the missing "mark done" button cannot simply mean that the page
        // drew no buttons.
        QVERIFY(button_named(board, u"대화 보기"_s));
        QVERIFY(!button_named(board, u"끝난 걸로 표시"_s));
    }

    void a_failed_close_stays_in_the_notice_line() {
        BoardHome home;
        QVERIFY(home.start());
        QVERIFY(home.send(u"carol"_s, u"배너 만들기"_s));
        home.stub.set_failure(u"work.close"_s, u"잠겨 있어요"_s);
        BoardApp* board = home.open_board();
        QVERIFY(open_work(board, u"doing"_s, u"배너 만들기"_s));
        const int before = home.requests(BOARD_GET);
        QTest::mouseClick(button_named(board, u"끝난 걸로 표시"_s), Qt::LeftButton);
        // A refused close makes the board load again as well. The notice has to outlive that
        // reload, so its text is checked only once the load is over.
        QTRY_COMPARE(home.requests(BOARD_GET), before + 1);
        QTRY_VERIFY(!board->_loading);
        QVERIFY(shown_texts(board).contains(u"처리하지 못했어요: 잠겨 있어요"_s));
        QCOMPARE(shown_texts(board->body()).value(0), u"진행 중"_s);
    }

    void a_work_gone_from_the_snapshot_shows_only_the_note() {
        ScriptedBoard home;
        QVERIFY(home.start_scripted());
        BoardApp* board = home.open_board();
        QTRY_VERIFY(!board->_board.isEmpty());
        // No card exists to tap, so the detail is set by hand and drawn from the snapshot already
        // loaded.
        board->_detail = u"gone"_s;
        board->_render();
        QCOMPARE(shown_texts(board->body()), QStringList{u"이 업무는 이제 목록에 없어요 (어제 이전에 끝났어요)."_s});
        QVERIFY(button_named(board, u"← 목록"_s));
    }

    // `by` tells who gave the instruction: the owner, an executive with a name, or null when the
    // work began with an employee's report.
    void detail_lines_data() {
        QTest::addColumn<QJsonValue>("by");
        QTest::addColumn<QString>("line");
        QTest::newRow("the boss") << QJsonValue(QJsonObject{{u"role"_s, u"owner"_s}}) << u"지시: 사장님 · 처음 맡은 사람 준호 · 방금 전 시작"_s;
        QTest::newRow("an executive") << QJsonValue(QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"이사"_s}})
                                      << u"지시: 임원 이사 · 처음 맡은 사람 준호 · 방금 전 시작"_s;
        QTest::newRow("a report") << QJsonValue(QJsonValue::Null) << u"지시: 직원 보고로 시작 · 처음 맡은 사람 준호 · 방금 전 시작"_s;
    }
    void detail_lines() {
        QFETCH(QJsonValue, by);
        QFETCH(QString, line);
        ScriptedBoard home;
        QJsonObject w = work(u"a"_s, u"boss"_s, QString());
        w.insert(u"by"_s, by);
        w.insert(u"first"_s, u"bob"_s);
        // A legacy work offers no "mark done", even to the boss.
        w.insert(u"legacy"_s, true);
        // The first lane has a stage and shows its name; the second has none, so its line goes
        // from the person straight to the state. A lane's note follows after a dash.
        w.insert(u"lanes"_s, QJsonArray{QJsonObject{{u"who"_s, u"carol"_s}, {u"column"_s, u"doing"_s}, {u"stage"_s, u"design"_s}, {u"note"_s, u"그리는 중"_s}},
                                        QJsonObject{{u"who"_s, u"bob"_s}, {u"column"_s, u"queued"_s}, {u"note"_s, u"기다림"_s}}});
        home.snapshot.insert(u"works"_s, QJsonArray{w});
        QVERIFY(home.start_scripted());
        BoardApp* board = home.open_board();
        QTRY_COMPARE(cards_of(board).size(), 1);
        board->_detail = u"a"_s;
        board->_render();
        const QStringList texts = shown_texts(board->body());
        // Only the first six lines are compared, so what stands between them and the closing line
        // checked below is left open.
        QCOMPARE(texts.mid(0, 6), (QStringList{u"사장님 차례"_s, u"업무 a"_s, line, u"지금: 동시에 2갈래"_s,
                                               u"● 서연 · 화면 설계 · 진행 중 — 그리는 중"_s, u"● 준호 · 줄 서 있음 — 기다림"_s}));
        QVERIFY(button_named(board, u"결정 카드 보기"_s));
        QVERIFY(!button_named(board, u"끝난 걸로 표시"_s)); // a legacy work
        QCOMPARE(texts.last(), u"아직 카드가 없어요."_s);
    }

    // --- the fixture board --------------------------------------------------------------------------

    void fake_board_of_two_stages() {
        const QJsonArray stages{QJsonObject{{u"id"_s, u"s1"_s}, {u"owner"_s, u"alice"_s}, {u"title"_s, u"기획"_s}, {u"next"_s, QJsonArray{u"s2"_s}}},
                                QJsonObject{{u"id"_s, u"s2"_s}, {u"owner"_s, u"boss"_s}, {u"title"_s, u"검토"_s}}};
        // The time is passed in, so the `now` of the result can be compared with it exactly, in
        // whole seconds.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QJsonObject b = BoardApp::_fake_board(stages, QJsonArray{u"alice"_s, u"bob"_s}, u"web"_s, now);
        const QJsonArray works = b.value(u"works"_s).toArray();
        QCOMPARE(works.size(), 3);
        QCOMPARE(works.at(0).toObject().value(u"id"_s).toString(), u"fake1"_s);
        QCOMPARE(works.at(1).toObject().value(u"who"_s).toString(), u"alice"_s); // a boss stage goes to the first member
        QCOMPARE(works.at(1).toObject().value(u"column"_s).toString(), u"boss"_s);
        QCOMPARE(works.at(1).toObject().value(u"card"_s).toString(), u"c1"_s);
        QCOMPARE(works.at(2).toObject().value(u"stage"_s).toString(), u"s1"_s);
        // The second work stands at s2, and its steps cover both stages.
        QCOMPARE(works.at(1).toObject().value(u"steps"_s).toArray().size(), 2);
        QCOMPARE(b.value(u"others"_s).toArray().at(0).toObject().value(u"name"_s).toString(), u"bob"_s);
        QCOMPARE(BoardApp::_unix(b.value(u"now"_s).toString()), now.toSecsSinceEpoch());
    }

    // Without stages or members there are still three works; each has an empty stage and a single
    // step, so code that reads the first step finds one.
    void fake_board_without_stages_or_members() {
        const QJsonObject b = BoardApp::_fake_board({}, {}, u"x"_s, QDateTime::currentDateTimeUtc());
        const QJsonArray works = b.value(u"works"_s).toArray();
        QCOMPARE(works.size(), 3);
        for (const QJsonValue& v : works) {
            QCOMPARE(v.toObject().value(u"stage"_s).toString(), QString());
            QCOMPARE(v.toObject().value(u"steps"_s).toArray().size(), 1);
        }
        // 4 % 3 is 1: the second work, which waits for the boss here just as it does with two
        // stages.
        QCOMPARE(works.at(4 % 3).toObject().value(u"column"_s).toString(), u"boss"_s);
    }

    // The fork names x, y and "gone", but no stage has the id "gone", so it is skipped and two
    // lanes remain. The first work takes its stage from the first lane (x) and is in the boss
    // column, as the second lane is.
    void fake_board_lanes_from_the_first_fork() {
        const QJsonArray stages{
            QJsonObject{{u"id"_s, u"f"_s}, {u"owner"_s, u"a"_s}, {u"next"_s, QJsonArray{u"x"_s, u"y"_s, u"gone"_s}}, {u"parallel"_s, true}},
            QJsonObject{{u"id"_s, u"x"_s}, {u"owner"_s, u"b"_s}}, QJsonObject{{u"id"_s, u"y"_s}, {u"owner"_s, u"c"_s}}};
        const QJsonObject first = BoardApp::_fake_board(stages, QJsonArray{u"a"_s}, u"t"_s, QDateTime::currentDateTimeUtc())
                                      .value(u"works"_s).toArray().at(0).toObject();
        const QJsonArray lanes = first.value(u"lanes"_s).toArray();
        QCOMPARE(lanes.size(), 2);
        QCOMPARE(lanes.at(1).toObject().value(u"who"_s).toString(), u"c"_s);
        QCOMPARE(lanes.at(1).toObject().value(u"column"_s).toString(), u"boss"_s);
        QCOMPARE(first.value(u"column"_s).toString(), u"boss"_s);
        QCOMPARE(first.value(u"stage"_s).toString(), u"x"_s);
    }
};

// Makes main() with the application object that widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBoardApp)
#include "tst_board_app.moc"
