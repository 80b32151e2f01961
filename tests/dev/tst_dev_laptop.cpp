// The laptop stagings after the first connection: the laptop menu of an employee, and the boss laptop
// with an app, a chat, the sheet's detail page, the office apps manager's new-app page, the work
// board's column and flow pick, and a page of the teams app.
#include "dev_stage.h"
#include "apps/appmaker/app_maker.h"
#include "apps/board/board_app.h"
#include "apps/teams/teams_app.h"
#include "laptop/boss_laptop.h"
#include "laptop/employee_sheet.h"
#include "laptop/messenger.h"
#include "shell/main.h"
#include "work/laptop_viewer.h"
#include "work/work_window.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

class TestDevLaptop : public QObject {
    Q_OBJECT

    DevStage _stage;

    void set(const char* name, const QByteArray& value) { _stage.set(name, value); }
    std::unique_ptr<Main> start() { return _stage.start(); }
    template <typename App> static App* app(Main* m, const char* id) {
        return qobject_cast<App*>(m->boss_laptop->app_widget(QString::fromLatin1(id)));
    }

private slots:
    void initTestCase() { QVERIFY(_stage.set_up_case([](const QString&) {})); }
    void init() { QVERIFY(_stage.set_up()); }
    void cleanup() { _stage.tear_down(); }

    void opens_the_laptop_menu_once_the_office_shows() {
        set("OFFICE_LAPTOP", "carol");
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(m->office_shown(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m->_menu_kind, QStringLiteral("laptop"), 10000);
        QCOMPARE(m->selected, QStringLiteral("carol"));
    }

    // "1" opens the laptop on its desktop.
    void boss_laptop_on_its_desktop() {
        set("OFFICE_BOSS_LAPTOP", "1");
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(m->boss_laptop->visible(), 10000);
        QCOMPARE(m->boss_laptop->open_app_id(), QString());
    }

    // An app with an employee opens that employee's chat in the messenger.
    void messages_with_a_chat() {
        set("OFFICE_BOSS_LAPTOP", "messages:bob");
        auto m = start();
        QTRY_COMPARE_WITH_TIMEOUT(m->boss_laptop->open_app_id(), QStringLiteral("messages"), 10000);
        QTRY_VERIFY(m->boss_laptop->messenger());
        QTRY_COMPARE(m->boss_laptop->messenger()->open_name(), QStringLiteral("bob"));
    }

    // The sheet's detail page of an employee.
    void sheet_detail_page() {
        set("OFFICE_BOSS_LAPTOP", "sheetinfo:alice");
        auto m = start();
        QTRY_COMPARE_WITH_TIMEOUT(m->boss_laptop->open_app_id(), QStringLiteral("sheet"), 10000);
        auto* s = app<EmployeeSheet>(m.get(), "sheet");
        QVERIFY(s);
        QCOMPARE(s->selected, QStringLiteral("alice"));
        QVERIFY(s->info);
    }

    // The office apps manager shows its new-app page a little after it opened, not at once.
    void app_maker_new_page() {
        HomeStub::Options opts;
        opts.api = BossLaptop::OFFICE_APPS_API; // a home PC with office apps
        QVERIFY(_stage.set_up(opts));
        set("OFFICE_BOSS_LAPTOP", "appmaker:new");
        auto m = start();
        QTRY_COMPARE_WITH_TIMEOUT(m->boss_laptop->open_app_id(), QStringLiteral("appmaker"), 10000);
        auto* maker = app<AppMaker>(m.get(), "appmaker");
        QVERIFY(maker);
        QCOMPARE(maker->_page, QStringLiteral("list"));
        QTRY_COMPARE_WITH_TIMEOUT(maker->_page, QStringLiteral("new"), 3000);
    }

    // The board on a kanban column at once, and the flow view with the fixture's first work picked.
    void board_column_and_flow_pick() {
        set("OFFICE_BOARD", "0:doing");
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(app<BoardApp>(m.get(), "board") && app<BoardApp>(m.get(), "board")->_col ==
                                                                         QLatin1String("doing"),
                                 10000);
        auto* board = app<BoardApp>(m.get(), "board");
        QCOMPARE(board->_tab, QStringLiteral("kanban"));
        QCOMPARE(m->boss_laptop->open_app_id(), QStringLiteral("board"));
        cleanup();
        init();
        set("OFFICE_BOARD", "0:flow:x");
        auto m2 = start();
        QTRY_VERIFY_WITH_TIMEOUT(app<BoardApp>(m2.get(), "board") && app<BoardApp>(m2.get(), "board")->_tab ==
                                                                          QLatin1String("flow"),
                                 10000);
        board = app<BoardApp>(m2.get(), "board");
        QCOMPARE(board->_pick, QStringLiteral("fake1"));
        QCOMPARE(board->_detail, QString());
    }

    // The teams app on a team's detail page, scrolled to the last part.
    void teams_detail_page() {
        set("OFFICE_TEAMS_PAGE", "web:detail:0:40");
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(app<TeamsApp>(m.get(), "teams") &&
                                     app<TeamsApp>(m.get(), "teams")->_page == QLatin1String("detail"),
                                 10000);
        auto* teams = app<TeamsApp>(m.get(), "teams");
        QCOMPARE(teams->_team, QStringLiteral("web"));
        QScrollBar* bar = teams->scroll_area()->verticalScrollBar();
        QTRY_COMPARE(bar->value(), qMin(40, bar->maximum()));
    }

    // The work window opened at once and expanded, at an offered text size; a size it does not offer
    // falls back to the default.
    void work_window_text_size_data() {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<int>("shown");
        QTest::newRow("offered") << QByteArray("22") << 22;
        QTest::newRow("not offered") << QByteArray("18") << 15;
    }
    void work_window_text_size() {
        QFETCH(QByteArray, size);
        QFETCH(int, shown);
        set("OFFICE_WORK", "alice:big");
        set("OFFICE_WORK_TEXT", size);
        auto m = start();
        QTRY_VERIFY_WITH_TIMEOUT(m->work_window->visible() && m->work_window->expanded, 10000);
        QCOMPARE(m->work_window->emp_name, QStringLiteral("alice"));
        QCOMPARE(m->work_window->text_size(), shown);
    }

    // The viewer: "@cd:" lists that folder; "@delete:" takes a file of the root away, and the listing
    // no longer has it once the home PC answered.
    void viewer_folder_and_delete() {
        set("OFFICE_VIEWER", "alice:@cd:assets");
        auto m = start();
        QTRY_COMPARE_WITH_TIMEOUT(m->laptop_viewer->cwd(), QStringLiteral("assets"), 10000);
        QTRY_VERIFY(!m->laptop_viewer->entries().isEmpty());
        m.reset();
        DevHooks::builds = 0;
        qunsetenv("OFFICE_VIEWER");
        set("OFFICE_VIEWER", "alice");
        auto m2 = start();
        QTRY_VERIFY_WITH_TIMEOUT(m2->laptop_viewer->visible() && !m2->laptop_viewer->entries().isEmpty(), 10000);
        QString file;
        for (const QJsonValue& e : m2->laptop_viewer->entries()) {
            if (e.toObject().value(QStringLiteral("type")).toString() == QLatin1String("file")) {
                file = e.toObject().value(QStringLiteral("name")).toString();
                break;
            }
        }
        QVERIFY(!file.isEmpty());
        m2.reset();
        DevHooks::builds = 0;
        set("OFFICE_VIEWER", QStringLiteral("alice:@delete:%1").arg(file).toUtf8());
        auto m3 = start();
        const auto listed = [&m3, &file] {
            for (const QJsonValue& e : m3->laptop_viewer->entries()) {
                if (e.toObject().value(QStringLiteral("name")).toString() == file)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(m3->laptop_viewer->visible() && listed(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!listed(), 10000);
        QVERIFY(!m3->laptop_viewer->entries().isEmpty());
    }
};

QTEST_MAIN(TestDevLaptop)
#include "tst_dev_laptop.moc"
