// The root screen: start-up preparation, the connection lifecycle against the stand-in home server,
// the version check, back navigation and the scene rebuild.
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "core/lang.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "shell/main.h"
#include "shell/shell_fixture.h"
#include "setup/connect_panel.h"
#include "work/laptop_viewer.h"
#include "work/handoff/step_card.h"
#include "work/work_window.h"
#include "common/free_port.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Creates the missing parent folders, then leaves a one-byte file at the path, replacing any
// earlier content. A failed open is recorded as a test failure, but the return leaves only this
// helper, not the calling test.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

class TestMain : public QObject {
    Q_OBJECT

    HomeFixture _home;

private slots:
    void initTestCase() { use_test_credentials(); }
    // Qt Test calls `init()` and `cleanup()` around each test function and each data row, so no
    // row inherits connections or received requests from the one before.
    void init() { _home.start(); }
    void cleanup() { _home.stop(); }

    // Parts are compared as numbers, not as text: 1.2 is below 1.10 because 2 < 10. A missing part
    // counts as 0, which makes 1.2 equal to 1.2.0.
    void version_order_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("lower");
        QTest::newRow("1.2 < 1.10") << "1.2" << "1.10" << true;
        QTest::newRow("1.10 !< 1.2") << "1.10" << "1.2" << false;
        QTest::newRow("1.2 == 1.2.0") << "1.2" << "1.2.0" << false;
        QTest::newRow("1.2.0 < 1.2.1") << "1.2.0" << "1.2.1" << true;
        QTest::newRow("unknown") << "?" << "9.9" << false;
        // A version with a single part is not judged, so the answer is false although 2 is less
        // than 3.
        QTest::newRow("one part") << "2" << "3.0" << false;
        // A word after the first part is read as 0, and 0 < 1 makes this one lower. A word in the
        // first part, as in the next row, gives false instead.
        QTest::newRow("word part counts 0") << "1.x" << "1.1" << true;
        QTest::newRow("first part not a number") << "v1.2" << "1.3" << false;
    }
    void version_order() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, lower);
        QCOMPARE(Main::_ver_lt(a, b), lower);
    }

    void ui_factor_and_window_fit() {
        // 480 gives 3.0; in the same proportion 800 would give 5.0, so the 4.0 expected on the
        // next line pins an upper limit.
        QCOMPARE(Main::_ui_factor(1.0, 480, true, false), 3.0);
        QCOMPARE(Main::_ui_factor(1.0, 800, true, false), 4.0);
        QCOMPARE(Main::_ui_factor(2.0, 96, false, true), 1.0);
        // A factor below 1.0 is raised to 1.0, while 1.5 on the next line passes through
        // unchanged.
        QCOMPARE(Main::_ui_factor(0.5, 96, false, false), 1.0);
        QCOMPARE(Main::_ui_factor(1.5, 96, false, false), 1.5);

        const QRect usable(0, 30, 1920, 1050);
        QCOMPARE(Main::_fit_desktop_window(QSize(1280, 720), 1.0, usable), QRect());
        // Factor 2.0 yields a rectangle for 1280 × 720 below but a null one here, so the answer
        // depends on the current window size as well as on the factor.
        QCOMPARE(Main::_fit_desktop_window(QSize(1000, 720), 2.0, usable), QRect());
        // 2560 × 1440 wanted, nine tenths of the usable area at most, centred in it.
        const QRect fit = Main::_fit_desktop_window(QSize(1280, 720), 2.0, usable);
        // 2560 × 1440 does not fit, so nine tenths apply: 1920 × 0.9 = 1728 and 1050 × 0.9 = 945.
        QCOMPARE(fit.size(), QSize(1728, 945));
        // Half the remaining width is (1920 − 1728) / 2 = 96. Half the remaining height is 52.5,
        // cut to 52, and the usable area's own top of 30 is added.
        QCOMPARE(fit.topLeft(), QPoint(96, 30 + 52));
    }

    // The key is trimmed, falls back to `home` when empty, and has each of the ten special
    // characters in the last case replaced by an underscore.
    void notice_keys() {
        QCOMPARE(Main::_notice_key(QStringLiteral("  homepc ")), QStringLiteral("homepc"));
        QCOMPARE(Main::_notice_key(QString()), QStringLiteral("home"));
        QCOMPARE(Main::_notice_key(QStringLiteral("a:b/c\\d?e*f\"g|h%i<j>k")), QStringLiteral("a_b_c_d_e_f_g_h_i_j_k"));
    }

    // The three passes build on each other. The first must copy nothing, or the target would
    // already be in use when the second one runs. Only the target path is passed in; the older
    // folder is its neighbour under the same base.
    void migration() {
        const QString base = _home.dir.path() + QStringLiteral("/m");
        const QString user = base + QStringLiteral("/quorvel");
        const QString older = base + QStringLiteral("/Office");
        // An older folder holding only other files is not copied.
        touch(older + QStringLiteral("/notes.txt"));
        Main::_migrate_user_dir(user);
        QVERIFY(!QFile::exists(user + QStringLiteral("/notes.txt")));

        touch(older + QStringLiteral("/settings.cfg"));
        touch(older + QStringLiteral("/agent.json"));
        touch(older + QStringLiteral("/logs/a.log"));
        touch(older + QStringLiteral("/vulkan/c"));
        touch(older + QStringLiteral("/history/alice.json"));
        // `agent.json` must be left behind in a subfolder too, not just at the top level.
        touch(older + QStringLiteral("/link/agent.json"));
        Main::_migrate_user_dir(user);
        QVERIFY(QFile::exists(user + QStringLiteral("/settings.cfg")));
        QVERIFY(QFile::exists(user + QStringLiteral("/history/alice.json")));
        QVERIFY(!QFile::exists(user + QStringLiteral("/agent.json")));
        QVERIFY(!QFile::exists(user + QStringLiteral("/link/agent.json")));
        QVERIFY(!QFile::exists(user + QStringLiteral("/logs")));
        QVERIFY(!QFile::exists(user + QStringLiteral("/vulkan")));
        QVERIFY(QFile::exists(older + QStringLiteral("/settings.cfg"))); // the older folder stays

        // A data folder in use (seats.cfg alone) is left as it is.
        const QString user2 = base + QStringLiteral("/other");
        // The older folder still holds `settings.cfg` at this point, so its absence from the
        // target shows that `seats.cfg` alone blocked the copy.
        touch(user2 + QStringLiteral("/seats.cfg"));
        Main::_migrate_user_dir(user2);
        QVERIFY(!QFile::exists(user2 + QStringLiteral("/settings.cfg")));
    }

    // A first attempt that fails must not start the retry cycle: the wish to be connected is
    // dropped and the timer stays idle. Retrying is for connections that had once succeeded.
    void first_connection_failure_goes_back_to_the_start_screen() {
        Main m;
        const int dead = StubCommon::free_port();
        QVERIFY(dead > 0);
        m._open_bridge(QStringLiteral("127.0.0.1"), dead, QStringLiteral("k"));
        QTRY_COMPARE_WITH_TIMEOUT(m.connect_panel->status_text(), QStringLiteral("연결 실패\n주소, 포트, 접속 키를 확인하세요."), 5000);
        QVERIFY(!m._want_connected);
        QVERIFY(!m._reconnect_timer.isActive());
        QVERIFY(!m.office_shown());

        // With an empty host the message is checked without waiting, so it must be set before
        // `_open_bridge` returns.
        m._open_bridge(QString(), 7780, QStringLiteral("k"));
        QCOMPARE(m.connect_panel->status_text(), QStringLiteral("집 PC에 접속할 수 없어요\n주소, 포트, 접속 키를 확인하세요."));
    }

    void arrival_sends_the_five_requests_and_shows_the_office() {
        auto m = connected_main(*_home.stub);
        QVERIFY(m->office_shown());
        QVERIFY(m->connect_panel->isHidden());
        QVERIFY(m->_ever_connected);
        const QStringList types = _home.stub->received_types();
        // The order matters here, not just the set of requests. Anything sent after the fifth is
        // ignored.
        QCOMPARE(types.mid(0, 5), (QStringList{QStringLiteral("list"), QStringLiteral("queue.list"),
                                               QStringLiteral("claude.models"), QStringLiteral("info"),
                                               QStringLiteral("update.status")}));
        QTRY_VERIFY(!m->all_employees().isEmpty());
        QCOMPARE(m->server_api, 3);
    }

    // Unlike a failed first attempt, a loss after arrival keeps the office on screen while the
    // timer runs. Success sets the retry count back to 0, so the next loss starts again at 3
    // seconds.
    void lost_connection_retries_with_back_off_and_comes_back() {
        auto m = connected_main(*_home.stub);
        _home.stub->close_clients(QWebSocketProtocol::CloseCodeGoingAway);
        QTRY_VERIFY(m->_reconnect_timer.isActive());
        QCOMPARE(m->_reconnect_timer.interval(), 3000);
        QCOMPARE(m->toast_text(), QStringLiteral("연결 끊김, 3초 뒤 다시 연결합니다..."));
        QVERIFY(m->office_shown());

        // Stands in for the timer firing, which saves the three-second wait.
        m->_reconnect();
        QTRY_VERIFY(m->bridge->is_open());
        QTRY_COMPARE(m->_retry_n, 0);
        QVERIFY(!m->_reconnecting);
        QVERIFY(m->connect_panel->isHidden());
    }

    void back_off_waits_and_toasts() {
        auto m = connected_main(*_home.stub);
        // The real connection is closed first; the loop then reports ten losses by hand without
        // the server taking part.
        m->bridge->close();
        // The n-th wait is 3 × n seconds, capped at 20: the sixth is 18, and the seventh would be
        // 21 but stays at 20.
        const QList<int> waits = {3, 6, 9, 12, 15, 18, 20, 20, 20, 20};
        for (int i = 0; i < waits.size(); ++i) {
            // Hiding the panel clears the previous round's toast, so any text found below belongs
            // to this round. Rounds 1, 4 and 8 are the ones that show it.
            m->toast_panel->hide();
            m->_on_disconnected(QStringLiteral("연결 끊김"));
            QCOMPARE(m->_reconnect_timer.interval(), waits[i] * 1000);
            const int n = i + 1;
            const bool toasts = n == 1 || n % 4 == 0;
            QCOMPARE(!m->toast_text().isEmpty(), toasts);
        }
        // Leaving for the start screen ends the retries.
        m->_back_to_start();
        QVERIFY(!m->_reconnect_timer.isActive());
        QVERIFY(!m->_want_connected);
        QVERIFY(!m->office_shown());
    }

    void heartbeat_drops_a_silent_server() {
        auto m = connected_main(*_home.stub);
        FakeClock clock;
        // The fake clock goes in before the check is sent, so the request's start and its expiry
        // are measured on the same clock.
        m->bridge->set_clock(&clock);
        _home.stub->set_drop(QStringLiteral("info"));
        QSignalSpy lost(m->bridge, &BridgeClient::disconnected);
        m->_check_alive();
        // Moving the clock does nothing by itself; `step()` makes the bridge look at the time and
        // give up on the unanswered request.
        clock.advance(8001);
        m->bridge->step();
        QTRY_COMPARE(lost.size(), 1);
        QCOMPARE(lost.at(0).at(0).toString(), QStringLiteral("집 PC가 응답하지 않아요"));
        QVERIFY(m->_reconnect_timer.isActive());
        // `clock` is declared after `m` and so is destroyed before it. The bridge must let go of
        // the pointer while the clock still exists.
        m->bridge->set_clock(nullptr);
    }

    // While connected the shell asks the home PC for `info` every 20 s, again and again.
    void heartbeat_ticks_every_twenty_seconds() {
        auto m = connected_main(*_home.stub);
        QVERIFY(m->_heartbeat.isActive());
        QVERIFY(!m->_heartbeat.isSingleShot());
        QCOMPARE(m->_heartbeat.interval(), 20 * 1000);
        // Arrival has already sent one `info`, so the test compares counts before and after the
        // tick instead of expecting a fixed number.
        const auto infos = [&] {
            const QList<QJsonObject> got = _home.stub->received();
            return std::count_if(got.cbegin(), got.cend(), [](const QJsonObject& r) {
                return r.value(QStringLiteral("type")).toString() == QLatin1String("info");
            });
        };
        const auto before = infos();
        // `timeout` is a private signal of QTimer that other code cannot emit, hence the call by
        // name.
        QVERIFY(QMetaObject::invokeMethod(&m->_heartbeat, "timeout")); // one tick
        QTRY_COMPARE(infos(), before + 1);
    }

    void version_check_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("alert");
        // Uses the build's own version, so this row stays right when the version number changes.
        QTest::newRow("same as the app") << QStringLiteral(QUORVEL_VERSION) << QString() << false;
        QTest::newRow("older, owner") << "0.0.1" << QString() << true;
        QTest::newRow("older, guest") << "0.0.1" << "guest" << true;
        QTest::newRow("older, executive") << "0.0.1" << "exec" << false;
    }
    void version_check() {
        QFETCH(QString, version);
        QFETCH(QString, role);
        QFETCH(bool, alert);
        Main m;
        QJsonObject result{{QStringLiteral("api"), 3}, {QStringLiteral("version"), version},
                           {QStringLiteral("host"), QStringLiteral("homepc")}};
        // An owner is represented by a reply with no `me` at all, not by an empty role.
        if (!role.isEmpty())
            result.insert(QStringLiteral("me"), QJsonObject{{QStringLiteral("role"), role}});
        m._check_versions({{QStringLiteral("ok"), true}, {QStringLiteral("result"), result}});
        QCOMPARE(m._old_server, alert);
        QCOMPARE(m._alert_key == QLatin1String("oldserver"), alert);
        // The flag is static, so it applies to step cards everywhere and outlives the `Main` that
        // set it.
        QCOMPARE(StepCard::read_only, role == QLatin1String("exec"));
        if (alert) {
            QVERIFY(m.alert_text->text().startsWith(QStringLiteral("집 PC (homepc)의 quorvel가 옛 버전(0.0.1)이에요")));
            // The click does two things: it puts the alert bar away and opens the box holding the
            // update command.
            m.alert_button->click();
            QVERIFY(m.alert_bar->isHidden());
            QVERIFY(m.update_help);
            QVERIFY(static_cast<QMessageBox*>(m.update_help.data())->text().contains(QStringLiteral("\n\n  quorvel update\n\n")));
        }
    }

    // An `info` request that fails is treated as an answer from an old server: level 1, a
    // placeholder version and no user data.
    void failed_info_counts_as_level_one() {
        Main m;
        m._check_versions({{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("x")}});
        QCOMPARE(m.server_api, 1);
        QCOMPARE(m.server_version, QStringLiteral("이전 버전"));
        QVERIFY(m.me.isEmpty());
        QCOMPARE(m.toast_text(), QStringLiteral("집 PC의 quorvel가 옛 버전(이전 버전)이라 일부 기능이 동작하지 않아요. 집 PC에서 업데이트해 주세요"));
        // This reply is fine on the server's side, but its `minApp` of 5 is above the app's own
        // level, so the toast now concerns the app.
        m._check_versions({{QStringLiteral("ok"), true},
                           {QStringLiteral("result"), QJsonObject{{QStringLiteral("api"), 3},
                                                                  {QStringLiteral("version"), QStringLiteral("9.0")},
                                                                  {QStringLiteral("minApp"), 5}}}});
        QCOMPARE(m.toast_text(), QStringLiteral("앱이 옛 버전이에요. 앱을 업데이트해 주세요"));
    }

    // The last version seen is stored per host. This needs a notices file with no entry for the
    // host at the start, otherwise the first call could already show a toast.
    void server_updates_are_noticed_once() {
        Main m;
        const auto info = [](const QString& v) {
            return QJsonObject{{QStringLiteral("ok"), true},
                               {QStringLiteral("result"), QJsonObject{{QStringLiteral("api"), 3},
                                                                      {QStringLiteral("version"), v},
                                                                      {QStringLiteral("host"), QStringLiteral("home:pc")}}}};
        };
        m._check_versions(info(QStringLiteral("9.1")));
        QVERIFY(m.toast_text().isEmpty()); // first sight: stored, no toast
        // The host `home:pc` is stored as `home_pc`, the form `_notice_key` gives it.
        QCOMPARE(ConfigFile::read(AppPaths::user_file(QStringLiteral("notices.cfg")), QStringLiteral("server_version"),
                                  ConfigFile::encode_key(QStringLiteral("home_pc")))
                     .toString(),
                 QStringLiteral("9.1"));
        m._check_versions(info(QStringLiteral("9.1")));
        QVERIFY(m.toast_text().isEmpty());
        m._check_versions(info(QStringLiteral("9.2")));
        QCOMPARE(m.toast_text(), QStringLiteral("집 PC의 quorvel가 9.2(으)로 업데이트됐어요"));
    }

    // `_back` closes one thing per call and returns true if it did. False means that nothing was
    // left to close.
    void back_steps_through_the_open_windows() {
        auto m = connected_main(*_home.stub);
        QVERIFY(!m->_back()); // nothing open
        const QJsonObject alice{{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("state"), QStringLiteral("idle")}};
        m->work_window->open(alice);
        m->laptop_viewer->open_path(QStringLiteral("alice"), QString(), QStringLiteral("docs/a.md"));
        // Stacking order decides what closes first, so the viewer is put on top explicitly.
        m->laptop_viewer->raise();
        QSignalSpy viewer_closed(m->laptop_viewer, &LaptopViewer::closed);
        QVERIFY(m->_back()); // the viewer lies above the work window: it goes first
        QCOMPARE(viewer_closed.size(), 1);
        QVERIFY(m->work_window->visible());
        QVERIFY(m->_back());
        QVERIFY(!m->work_window->visible());
        m->selected = QStringLiteral("alice");
        QVERIFY(m->_back()); // a selected menu closes
        QVERIFY(m->selected.isEmpty());
        QVERIFY(!m->_back());
    }

    // Two changes in a row must lead to a single rebuild request, which arrives later through the
    // event loop. The connection wish and the heartbeat end at once, before the rebuild.
    void language_change_rebuilds_once() {
        Main m;
        QSignalSpy rebuild(&m, &Main::rebuild_requested);
        m._want_connected = true;
        m._on_lang_changed();
        m._on_lang_changed();
        QVERIFY(!m._want_connected);
        QVERIFY(!m._heartbeat.isActive());
        QTRY_COMPARE(rebuild.size(), 1);
        // Gives a second request time to show up; without the wait, the repeated count would prove
        // nothing.
        QTest::qWait(20);
        QCOMPARE(rebuild.size(), 1);
        QVERIFY(!Main::_reopen_settings);
    }

    // The wish to be connected must survive the replacement of `Main`, in both directions: the new
    // screen reconnects by itself after a change in the office, and stays on the connect screen
    // after a change made there.
    void a_language_change_in_the_office_comes_back_connected() {
        AppWindow window;
        Main* first = window.main_screen();
        connect_to(*first, *_home.stub);
        QTRY_VERIFY_WITH_TIMEOUT(first->office_shown(), 5000);
        QPointer<Main> old = first;
        Lang::choose(QStringLiteral("en"));
        // A QPointer turns null when its object is destroyed, so this waits for the old screen to
        // be deleted, not merely replaced.
        QTRY_VERIFY(old.isNull());
        Main* second = window.main_screen();
        QVERIFY(second->_want_connected);
        QTRY_VERIFY_WITH_TIMEOUT(second->office_shown() && second->bridge->is_open(), 5000);
        QVERIFY(!second->_resuming); // used up by the arrival, which skipped its animation
        Lang::choose(QStringLiteral("ko"));
        QTRY_VERIFY(window.main_screen() != second);
        // Back on the connect screen when the change came there.
        Main* third = window.main_screen();
        QTRY_VERIFY_WITH_TIMEOUT(third->office_shown(), 5000);
        third->_back_to_start();
        QPointer<Main> gone = third;
        Lang::choose(QStringLiteral("en"));
        QTRY_VERIFY(gone.isNull());
        QVERIFY(!window.main_screen()->_want_connected);
        QVERIFY(!window.main_screen()->office_shown());
        // The language is shared by all tests in the program, and others compare Korean texts, so
        // it is set back before leaving.
        Lang::choose(QStringLiteral("ko"));
        QTRY_COMPARE(Lang::current(), QStringLiteral("ko"));
    }

    // Covers the replacement alone, with no server connection to carry over.
    void window_replaces_its_main_on_a_language_change() {
        AppWindow window;
        QPointer<Main> first = window.main_screen();
        Lang::choose(QStringLiteral("en"));
        QTRY_VERIFY(first.isNull());
        QVERIFY(window.main_screen());
        QVERIFY(window.main_screen() != first.data());
        Lang::choose(QStringLiteral("ko"));
        QTRY_COMPARE(Lang::current(), QStringLiteral("ko"));
    }
};

// The class with `Q_OBJECT` lives in a .cpp, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestMain)
#include "tst_main.moc"
