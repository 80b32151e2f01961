// The office screen as the shell assembles it: the drawing order, the settings toggle, summoning, the
// viewer's place after a file link, the login gate per engine, the hire dialog beside the engine gates,
// the floor plan and the names dialog.
#include "core/bridge_client.h"
#include "core/floors.h"
#include "core/lang.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "setup/engine_gate.h"
#include "setup/names_dialog.h"
#include "setup/settings_panel.h"
#include "shell/hire_dialog.h"
#include "shell/main.h"
#include "shell/shell_fixture.h"
#include "work/laptop_viewer.h"
#include "work/work_window.h"
#include "world/elevator_panel.h"
#include "world/exit_panel.h"
#include "world/knock_panel.h"
#include "world/boss.h"
#include "world/controls.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The name is the node in capitals, so node "b" appears as "B" in toasts.
QJsonObject floor_rec(const QString& node, bool online = true) {
    return {{QStringLiteral("node"), node}, {QStringLiteral("name"), node.toUpper()}, {QStringLiteral("online"), online}};
}

// Qt paints child widgets in list order and raise() moves one to the end, so a higher index lies
// further on top. An object that is not a child of this parent gives -1.
int order_of(const QWidget* parent, const QObject* child) { return int(parent->children().indexOf(child)); }
} // namespace

// Builds the whole shell and drives it mainly by emitting the signals its parts would send, then
// checks what the other parts did. Tests that need live data get a connected shell from
// connected_main(); the others build a bare Main and set its fields by hand. The home server
// starts and stops around each test and data row, so scripted failures do not carry over.
// Environment variables belong to the process, so tests that set one unset it again.
class TestOfficeScreen : public QObject {
    Q_OBJECT

    HomeFixture _home;

private slots:
    void initTestCase() { use_test_credentials(); }
    void init() { _home.start(); }
    void cleanup() { _home.stop(); }

    void office_screen_draws_in_its_order() {
        Main m;
        QList<QObject*> widgets;
        // children() also lists objects that are not widgets; those have no place in the drawing
        // order and are left out.
        for (QObject* o : m.office_screen->children()) {
            if (o->isWidgetType())
                widgets << o;
        }
        // Listed from the bottom up: the world is drawn first and the names dialog last, above
        // everything else on this screen. Adding a widget to the screen means giving it its place
        // here.
        const QList<QObject*> expected = {m.world_view,     m.hud,         m.exec_badge,     m.laptop_viewer,
                                          m.work_window,    m.boss_laptop, m.toast_panel,    m.elevator_panel,
                                          m.exit_panel,     m.knock_panel, m.settings_panel, m.names_dialog};
        QCOMPARE(widgets, expected);
        // The HUD holds the alert bar and lets the pointer through; the toast and the role badge, which
        // never take it, lie beside it.
        QCOMPARE(m.alert_bar->parentWidget(), m.hud);
        QVERIFY(m.toast_panel->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(m.exec_badge->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(m.hud->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The gates and the hire dialog belong to the shell itself; the panels start hidden.
        QCOMPARE(m.claude_login->parent(), &m);
        QCOMPARE(m.agy_login->engine(), QStringLiteral("agy"));
        QCOMPARE(m.codex_login->engine(), QStringLiteral("codex"));
        QCOMPARE(m.hire_dialog->parentWidget(), &m);
        for (QWidget* w : {static_cast<QWidget*>(m.elevator_panel), static_cast<QWidget*>(m.exit_panel),
                           static_cast<QWidget*>(m.settings_panel), static_cast<QWidget*>(m.names_dialog),
                           static_cast<QWidget*>(m.hire_dialog)})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        QVERIFY(m.world_view->phone_allowed());
    }

    void hud_catches_the_pointer_only_while_the_alert_bar_shows() {
        Main m;
        m.resize(1280, 720);
        // Raising an alert must take the pass-through attribute off the HUD, or its bar could not
        // be clicked.
        m._show_alert(QStringLiteral("k"), QStringLiteral("알림"), QStringLiteral("방법"), [] {});
        QVERIFY(!m.hud->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The mask limits the HUD to the bar. The window's centre, 640, 360, stays outside it, so
        // clicks there still reach the world below.
        QVERIFY(m.hud->mask().contains(m.alert_bar->geometry().center()));
        QVERIFY(!m.hud->mask().contains(QPoint(640, 360)));
        m._toast(QStringLiteral("토스트"));
        QVERIFY(!m.hud->mask().contains(m.toast_panel->geometry().center())); // the toast is no part of it
        m._hide_alert();
        QVERIFY(m.hud->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // Files dropped anywhere on the app reach the open work window's picture strip.
    void a_picture_dropped_on_the_app_goes_to_the_work_window() {
        auto m = connected_main(*_home.stub);
        m->work_window->open(m->_find(QStringLiteral("alice")));
        const QString path = _home.dir.filePath(QStringLiteral("shot.png"));
        QImage shot(16, 16, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        QVERIFY(shot.save(path));
        QMimeData mime;
        // Two files are dropped but one is a picture, so the strip must end with one attachment.
        // The text file is never written; its path alone is enough here.
        mime.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(_home.dir.filePath(QStringLiteral("notes.txt")))});
        const QPointF at(20, 20);
        // The events are built by hand and sent straight to the shell, so no real drag is needed.
        // The entering event has to be accepted first, as in a real drop.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m.get(), &drop);
        QCOMPARE(m->work_window->attachments().size(), 1);
        // Without the work window nothing is taken.
        m->work_window->close();
        QDragEnterEvent again(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Start from refused, so that an accepted event at the end could only be the shell's
        // doing.
        again.ignore();
        QApplication::sendEvent(m.get(), &again);
        QVERIFY(!again.isAccepted());
    }

    void the_gear_toggles_the_settings_panel() {
        Main m;
        m.resize(1280, 720);
        emit m.world_view->settings_pressed();
        QVERIFY(!m.settings_panel->isHidden());
        // The panel shows its sections by what the shell knows when it opens; a bare Main has
        // neither a reported work language nor a token, so both are absent.
        QVERIFY(!m.settings_panel->work_lang_shown()); // the server reported no work language
        QVERIFY(!m.settings_panel->account_shown());   // no account token
        emit m.world_view->settings_pressed();
        QVERIFY(m.settings_panel->isHidden());
        // Opened again with fresh arguments.
        m._work_lang_known = true;
        emit m.world_view->settings_pressed();
        QVERIFY(!m.settings_panel->isHidden());
        QVERIFY(m.settings_panel->work_lang_shown());
        QTest::qWait(20); // the panel refits after a frame
        // Under the bars at the right, clear of the gear beside it.
        QCOMPARE(m.settings_panel->geometry().right() + 1, m.width() - 6 - 48);
        QVERIFY(m.settings_panel->width() <= 320);
        QVERIFY(m.settings_panel->geometry().bottom() < m.height());
    }

    void settings_signals_reach_the_shell() {
        auto m = connected_main(*_home.stub);
        QVERIFY(m->office_shown());
        emit m->world_view->settings_pressed();
        emit m->settings_panel->logout_requested();
        QVERIFY(!m->office_shown()); // logged out to the connect screen
        QVERIFY(m->settings_panel->isHidden());
    }

    void summon_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("mode");
        // The toast uses the employee's display name when the shell knows the employee, and the
        // bare name otherwise, as the next row shows. Neither of the two leaves the seat; an
        // unknown name also reads as SEATED.
        QTest::newRow("offline") << "frank" << "지훈님은 지금 올 수 없습니다 (퇴근)" << int(OfficeWorld::SEATED);
        QTest::newRow("unknown") << "nobody" << "nobody님은 지금 올 수 없습니다 (퇴근)" << int(OfficeWorld::SEATED);
        QTest::newRow("idle") << "carol" << "서연님을 불렀습니다" << int(OfficeWorld::TO_BOSS);
    }
    void summon() {
        QFETCH(QString, name);
        QFETCH(QString, toast);
        QFETCH(int, mode);
        auto m = connected_main(*_home.stub);
        // Wait until the floor has its figures, since the mode checked at the end comes from the
        // world and not from the employee list.
        QTRY_VERIFY(m->world_view->figure(QStringLiteral("frank")));
        m->boss_laptop->open(m->all_employees(), m->teams);
        QSignalSpy closed(m->boss_laptop, &BossLaptop::closed);
        // One signal has three effects, whoever is called: the laptop closes once, a toast tells
        // the result, and someone who can come starts walking.
        emit m->boss_laptop->summon(name);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!m->boss_laptop->visible());
        QCOMPARE(m->toast_text(), toast);
        QCOMPARE(m->world_view->office().employee_mode(name), mode);
    }

    void a_closed_viewer_goes_back_under_the_work_window() {
        auto m = connected_main(*_home.stub);
        m->work_window->open({{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("state"), QStringLiteral("idle")}});
        // A file link raises the viewer above the work window.
        emit m->work_window->file_requested(QStringLiteral("alice"), QStringLiteral("docs/a.md"));
        // Both ways leave the viewer open and raised above the work window, which is the state the
        // rest of the test starts from.
        if (m->laptop_viewer->isHidden()) {
            // Without the link handler, do what it does.
            m->laptop_viewer->open_path(QStringLiteral("alice"), QString(), QStringLiteral("docs/a.md"));
            m->laptop_viewer->raise();
        }
        QVERIFY(order_of(m->office_screen, m->laptop_viewer) > order_of(m->office_screen, m->work_window));
        m->laptop_viewer->close();
        QVERIFY(order_of(m->office_screen, m->laptop_viewer) < order_of(m->office_screen, m->work_window));
        // The viewer must return to the place directly below the work window, not just somewhere
        // lower, or the screen's drawing order would drift with each link opened.
        QCOMPARE(order_of(m->office_screen, m->laptop_viewer) + 1, order_of(m->office_screen, m->work_window));
        QVERIFY(m->world_view->input_enabled());
        // With the work window expanded the world stays without input after the viewer closes.
        m->work_window->set_expanded(true);
        // Closing the viewer alone would give the world its input back; the expanded work window
        // must hold that off.
        m->laptop_viewer->open(QStringLiteral("alice"));
        m->laptop_viewer->close();
        QVERIFY(!m->world_view->input_enabled());
    }

    void mode_changes_and_the_laptop_set_the_world_input() {
        Main m;
        // True means the work window is expanded, so the world must stop taking input; false gives
        // it back.
        emit m.work_window->mode_changed(true);
        QVERIFY(!m.world_view->input_enabled());
        emit m.work_window->mode_changed(false);
        QVERIFY(m.world_view->input_enabled());
        // Input is switched off by hand first, so that closing the laptop has something to
        // restore.
        m.world_view->set_input_enabled(false);
        m.boss_laptop->close();
        QVERIFY(m.world_view->input_enabled());
    }

    void the_login_gate_follows_the_engine_data() {
        QTest::addColumn<QJsonValue>("engine");
        QTest::addColumn<QString>("gate");
        QTest::newRow("no engine") << QJsonValue(QJsonValue::Undefined) << "claude";
        QTest::newRow("claude") << QJsonValue(QStringLiteral("claude")) << "claude";
        QTest::newRow("agy") << QJsonValue(QStringLiteral("agy")) << "agy";
        QTest::newRow("codex") << QJsonValue(QStringLiteral("codex")) << "codex";
        // An engine without a gate of its own falls back to claude, and so do a missing value and
        // one that is not text.
        QTest::newRow("other") << QJsonValue(QStringLiteral("gemini")) << "claude";
        QTest::newRow("not text") << QJsonValue(3) << "claude";
    }
    void the_login_gate_follows_the_engine() {
        QFETCH(QJsonValue, engine);
        QFETCH(QString, gate);
        Main m;
        QJsonObject rec{{QStringLiteral("name"), QStringLiteral("alice")}};
        // For the first row the key is left out altogether, as in a record that names no engine.
        if (!engine.isUndefined())
            rec.insert(QStringLiteral("engine"), engine);
        m.work_window->employee = rec;
        int ran = 0;
        QVERIFY(m.work_window->login_gate);
        // The work window passes its action to the gate, which picks the login by the engine of
        // the employee set above. The action must run exactly once, whichever gate was asked.
        m.work_window->login_gate([&ran] { ++ran; });
        QCOMPARE(ran, 1);
        // Exactly one of the three gates may be asked. For "agy" the counts are 0, 1 and 0.
        QCOMPARE(m.claude_login->ensure_count(), gate == QLatin1String("claude") ? 1 : 0);
        QCOMPARE(m.agy_login->ensure_count(), gate == QLatin1String("agy") ? 1 : 0);
        QCOMPARE(m.codex_login->ensure_count(), gate == QLatin1String("codex") ? 1 : 0);
    }

    void a_popped_up_dialog_is_centred_again_when_the_window_shrinks_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("hire") << QStringLiteral("hire");
        QTest::newRow("join") << QStringLiteral("join");
    }
    void a_popped_up_dialog_is_centred_again_when_the_window_shrinks() {
        QFETCH(QString, dialog);
        Main m;
        m.resize(1280, 720);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        // Each dialog is brought up by the signal that opens it in use, one from the boss's laptop
        // and one from the connect screen.
        if (dialog == QLatin1String("hire"))
            emit m.boss_laptop->hire_for_team(QStringLiteral("dev"));
        else
            emit m.connect_panel->exec_join_requested();
        QWidget* shown = dialog == QLatin1String("hire") ? static_cast<QWidget*>(m.hire_dialog) : m.join_dialog;
        QVERIFY(shown && shown->isVisible());
        // The window gets smaller, then narrow and tall, then larger than at the start, so the
        // dialog must both shrink to fit and find the centre again.
        for (const QSize window : {QSize(800, 600), QSize(380, 700), QSize(1600, 900)}) {
            m.resize(window);
            // The window system may apply a new size late, so the dialog is measured after the
            // size has arrived.
            QTRY_COMPARE(m.size(), window);
            const QRect g = shown->geometry();
            QVERIFY2(m.rect().contains(g), qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));
            // Whole pixels cannot always be halved evenly, so the centres may differ by one.
            QVERIFY(qAbs(g.center().x() - m.rect().center().x()) <= 1);
        }
    }

    void the_hire_dialog_steps_aside_for_an_engine_gate() {
        Main m;
        m.resize(400, 300);
        emit m.boss_laptop->hire_for_team(QStringLiteral("dev"));
        QVERIFY(!m.hire_dialog->isHidden());
        QCOMPARE(m.hire_dialog->team(), QStringLiteral("dev"));
        // 460 × 600 clamped to 92 % of the window, centred.
        QCOMPARE(m.hire_dialog->geometry(), QRect((400 - 368) / 2, (300 - 276) / 2, 368, 276));
        emit m.agy_login->opened();
        QVERIFY(m.hire_dialog->isHidden());
        // The dialog remembers that a gate hid it. This mark is what lets a cancelled login bring
        // it back, with its team still set.
        QVERIFY(m.hire_dialog->hidden_for_login());
        emit m.agy_login->cancelled();
        QVERIFY(!m.hire_dialog->isHidden());
        QCOMPARE(m.hire_dialog->team(), QStringLiteral("dev"));
        // A cancelled gate while the dialog was not hidden for it brings nothing up.
        m.hire_dialog->hide();
        emit m.codex_login->cancelled();
        QVERIFY(m.hire_dialog->isHidden());
        // The dialog is already hidden here, so an opening gate must not mark it; otherwise
        // cancelling would bring up a dialog nobody had open.
        emit m.claude_login->opened();
        QVERIFY(!m.hire_dialog->hidden_for_login());
        // Hiring without a team must clear the "dev" left from before.
        emit m.boss_laptop->hire_requested();
        QCOMPARE(m.hire_dialog->team(), QString());
    }

    void popup_keeps_a_small_dialog_at_its_size() {
        Main m;
        m.resize(1280, 720);
        QWidget dialog(&m);
        m._popup(&dialog, QSize(420, 520));
        // 92 % of the window is about 1177 × 662, so 420 × 520 fits unchanged. Its corner lies at
        // 430, 100.
        QCOMPARE(dialog.geometry(), QRect((1280 - 420) / 2, (720 - 520) / 2, 420, 520));
        QVERIFY(!dialog.isHidden());
    }

    void the_floor_plan_follows_the_building() {
        Main m;
        m.floors->list = QJsonArray{floor_rec(QStringLiteral("a")), floor_rec(QStringLiteral("b")), floor_rec(QStringLiteral("c"))};
        m.floors->current = QStringLiteral("b");
        // Floors count from 1 in list order, so "b" among a, b and c is number 2.
        QCOMPARE(m.elevator_panel->here_number(), 2);
        m._apply_floor_layout();
        QCOMPARE(m.world_view->office().floor_number, 2);
        QCOMPARE(m.world_view->office().floor_total, 3);
        // The return value tells whether the plan changed, so a repeated call with the same floors
        // returns false.
        QVERIFY(!m._apply_floor_layout()); // the same plan again
        // An executive's building is the other company's floor list.
        m.floors->memberships = QJsonArray{QJsonObject{
            {QStringLiteral("id"), QStringLiteral("m1")},
            {QStringLiteral("floors"), QJsonArray{floor_rec(QStringLiteral("x")), floor_rec(QStringLiteral("y"))}}}};
        // "y" is not in the home list but in the membership's, so number and total come from
        // there: 2 of 2, although the home building still has three floors.
        m.floors->current = QStringLiteral("y");
        m._apply_floor_layout();
        QCOMPARE(m.world_view->office().floor_number, 2);
        QCOMPARE(m.world_view->office().floor_total, 2);
        // No floors at all: floor 0 of a building of one.
        m.floors->list = {};
        m.floors->memberships = {};
        m._apply_floor_layout();
        QCOMPARE(m.world_view->office().floor_number, 0);
        QCOMPARE(m.world_view->office().floor_total, 1);
    }

    void a_floor_switch_lands_by_the_elevator_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("number");
        // The two rows differ in whether the world's plan has to change on the way, since the boss
        // must land at the elevator in both cases.
        QTest::newRow("the plan changes") << QStringLiteral("d") << QStringLiteral("b") << 2; // top floor to a middle one
        QTest::newRow("the same plan") << QStringLiteral("b") << QStringLiteral("c") << 3;
    }

    void a_floor_switch_lands_by_the_elevator() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, number);
        Main m;
        m.resize(1280, 720);
        m.floors->list = QJsonArray{floor_rec(QStringLiteral("a")), floor_rec(QStringLiteral("b")),
                                    floor_rec(QStringLiteral("c")), floor_rec(QStringLiteral("d"))};
        m.floors->current = from;
        m._apply_floor_layout();
        m.office_screen->show();
        // The world is fetched again after the switch instead of relying on this reference.
        OfficeWorld& before = m.world_view->office();
        QVERIFY(before.boss);
        // The boss stands at the walkable cell farthest from the elevator.
        QPointF far;
        // Tries each cell of the map and keeps the walkable one with the greatest distance to the
        // elevator. The search starts from the point 0, 0, which is replaced by the first walkable
        // cell that is farther away.
        for (int y = 0; y < before.map_size().height(); ++y) {
            for (int x = 0; x < before.map_size().width(); ++x) {
                const QPointF p = OfficeWorld::feet(QPoint(x, y));
                if (before.is_walkable(QPoint(x, y)) &&
                    QLineF(p, before.elevator_front()).length() > QLineF(far, before.elevator_front()).length())
                    far = p;
            }
        }
        before.boss->place_at(far, QStringLiteral("up"));
        // Makes sure the starting point is really out of reach; otherwise the check after the
        // switch would pass without the boss having moved.
        QVERIFY(before.elevator_distance() > Main::NEAR);
        m._switch_floor(to);
        // The plan is refitted at once, and the boss stands at the new floor's elevator.
        const OfficeWorld& after = m.world_view->office();
        QCOMPARE(after.floor_number, number);
        QCOMPARE(after.floor_total, 4);
        QVERIFY(after.boss);
        // Being within NEAR is not enough by itself: spot_live() below must also hold right after
        // landing.
        QVERIFY(after.elevator_distance() <= Main::NEAR);
        QVERIFY(after.spot_live());
    }

    void an_arrival_keeps_the_hire_dialog_above_the_office() {
        Main m;
        m.resize(1280, 720);
        m._open_hire_dialog();
        QVERIFY(!m.hire_dialog->isHidden());
        // Arriving shows the office screen, which is a sibling of the hire dialog. Were it raised
        // without care, it would cover the open dialog.
        m._after_arrival(false);
        QVERIFY(m.office_shown());
        QVERIFY(order_of(&m, m.hire_dialog) > order_of(&m, m.office_screen));
    }

    void the_names_dialog_waits_for_the_office() {
        Main m;
        m.floors->token_fn = [] { return QStringLiteral("tok"); };
        m.floors->names_supported = true;
        m.floors->boss_name.clear();
        QVERIFY(m.names_dialog->needed());
        emit m.floors->changed(); // the connect screen shows
        // The names are needed already, but the office is not up. The dialog must stay away and
        // _names_asked must stay false, or the one question of the run would be used up on the
        // connect screen.
        QVERIFY(m.names_dialog->isHidden());
        QVERIFY(!m._names_asked);
        m.office_screen->show();
        emit m.floors->changed();
        QVERIFY(!m.names_dialog->isHidden());
        QVERIFY(m._names_asked);
        m.names_dialog->later_button->click();
        QVERIFY(m.names_dialog->isHidden());
        // The names are still missing after "later", so it is _names_asked alone that keeps the
        // dialog from coming back.
        emit m.floors->changed(); // once per run
        QVERIFY(m.names_dialog->isHidden());
    }

    void the_names_dialog_is_skipped_data() {
        QTest::addColumn<QString>("skip");
        QTest::addColumn<bool>("names_supported");
        QTest::addColumn<bool>("opens");
        QTest::newRow("asked") << QString() << true << true;
        QTest::newRow("skip set") << "1" << true << false;
        // It is the presence of a value that counts, not its meaning: even "no" skips the dialog.
        QTest::newRow("skip set to anything") << "no" << true << false;
        QTest::newRow("names unknown") << QString() << false << false;
    }
    void the_names_dialog_is_skipped() {
        QFETCH(QString, skip);
        QFETCH(bool, names_supported);
        QFETCH(bool, opens);
        // Each row sets or clears the variable itself, before Main is built, so a value from the
        // caller's environment has no effect.
        if (skip.isEmpty())
            qunsetenv("OFFICE_SKIP_NAMES");
        else
            qputenv("OFFICE_SKIP_NAMES", skip.toUtf8());
        Main m;
        m.floors->token_fn = [] { return QStringLiteral("tok"); };
        m.floors->names_supported = names_supported;
        m.office_screen->show();
        emit m.floors->changed();
        QCOMPARE(!m.names_dialog->isHidden(), opens);
        qunsetenv("OFFICE_SKIP_NAMES");
    }

    void mobile_flag() {
        qputenv("OFFICE_MOBILE", "1");
        QVERIFY(Main::_is_mobile_app());
        // Exactly "1" turns the flag on; another word such as "yes" does not, unlike the skip
        // variable above.
        qputenv("OFFICE_MOBILE", "yes");
        QVERIFY(!Main::_is_mobile_app());
        qunsetenv("OFFICE_MOBILE");
        QVERIFY(!Main::_is_mobile_app());
    }

    void work_language_round_trip_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("applied") << false;
        QTest::newRow("refused") << true;
    }
    void work_language_round_trip() {
        QFETCH(bool, fails);
        auto m = connected_main(*_home.stub);
        // The language arrives from the server after the connection, and the panel leaves the
        // section out until it is known.
        QTRY_VERIFY(m->_work_lang_known);
        if (fails)
            _home.stub->set_failure(QStringLiteral("worklang.set"), QStringLiteral("안 돼요"));
        emit m->world_view->settings_pressed();
        QVERIFY(m->settings_panel->work_lang_shown()); // the owner, and the server reported its language
        QCOMPARE(m->settings_panel->marked_work_lang(), QStringLiteral("ko"));
        // The second button is English, so a change that goes through moves the mark from "ko" to
        // "en".
        m->settings_panel->work_langs[1]->click();
        if (fails) {
            // The toast is awaited first because the mark may read "ko" before the answer too;
            // checked earlier, it would prove nothing.
            QTRY_VERIFY(m->toast_text().startsWith(QStringLiteral("업무 언어를 바꾸지 못했어요")));
            QCOMPARE(m->settings_panel->marked_work_lang(), QStringLiteral("ko"));
        } else {
            QTRY_COMPARE(m->settings_panel->marked_work_lang(), QStringLiteral("en"));
        }
    }

    void a_failed_deletion_shows_in_the_panel() {
        Main m;
        m._open_settings();
        m._delete_account(); // no account token: the service is not even asked
        // The refusal is shown inside the panel, which therefore has to stay open.
        QCOMPARE(m.settings_panel->delete_status(), QStringLiteral("quorvel 계정(구글·애플)으로 로그인해야 쓸 수 있습니다."));
        QVERIFY(!m.settings_panel->isHidden());
    }

    void the_phone_button_shows_a_laptop_on_desktops() {
        Main m;
        QVERIFY(m.world_view->phone_button());
        QVERIFY(m.world_view->phone_button()->laptop());
        // Set before the second Main is built, so the button can take it into account from the
        // start.
        qputenv("OFFICE_MOBILE", "1");
        Main phone;
        QVERIFY(!phone.world_view->phone_button()->laptop());
        qunsetenv("OFFICE_MOBILE");
    }

    void settings_open_again_after_a_language_change() {
        AppWindow window;
        Main* first = window.main_screen();
        connect_to(*first, *_home.stub);
        QTRY_VERIFY_WITH_TIMEOUT(first->office_shown(), 5000);
        emit first->world_view->settings_pressed();
        // QPointer turns null when the object is deleted, which shows that the language change
        // really replaced the screen.
        QPointer<Main> old = first;
        Lang::choose(QStringLiteral("en"));
        QTRY_VERIFY(old.isNull());
        Main* second = window.main_screen();
        // The new screen has to reach the office and connect again before its panel can be judged.
        QTRY_VERIFY_WITH_TIMEOUT(second->office_shown() && second->bridge->is_open(), 5000);
        QVERIFY(!second->settings_panel->isHidden());
        // The flag is static so that it outlives the old Main. It must be used up by the new one,
        // or later screens would open their settings unasked.
        QVERIFY(!Main::_reopen_settings);
        // Go back to Korean, which the texts in other tests expect, and wait until the screen has
        // been replaced once more.
        Lang::choose(QStringLiteral("ko"));
        QTRY_VERIFY(window.main_screen() != second);
    }

    void floor_panels_reach_the_floor_switch() {
        auto m = connected_main(*_home.stub);
        QSignalSpy closed(m->bridge, &BridgeClient::disconnected);
        // Floor "b" is marked offline, so choosing it must end in a refusal instead of a switch.
        m->floors->list = QJsonArray{floor_rec(QStringLiteral("a")), floor_rec(QStringLiteral("b"), false)};
        // An offline floor is refused by the switch with its toast; the connection stays.
        emit m->exit_panel->chosen(QStringLiteral("b"));
        QCOMPARE(m->toast_text(), QStringLiteral("B 층의 집 PC 가 꺼져 있어 들어갈 수 없습니다"));
        QVERIFY(m->bridge->is_open());
        // Leaving through the exit panel goes back to the connect screen, with no floor chosen.
        emit m->exit_panel->leave_requested();
        QVERIFY(!m->office_shown());
    }
};

QTEST_MAIN(TestOfficeScreen)
#include "tst_office_screen.moc"
