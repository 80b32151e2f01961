// End to end in link mode: the connect screen signs in through the stand-in link program, lists the
// company's floors from the stand-in account service and enters the stand-in home server through the
// link's forward on the local link port.
#include "account/account_stub.h"
#include "core/app_paths.h"
#include "core/floors.h"
#include "home/home_stub.h"
#include "setup/connect_panel.h"
#include "shell/main.h"
#include "shell/shell_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Takes one pass from the connect button to a populated office. Both servers are objects inside
// the test, while the link program is named through the environment. Servers and environment
// variables come first, so the window finds them when it is built. After that, each step waits for
// the state that the next one needs.
class TestLinkMode : public QObject {
    Q_OBJECT

private slots:
    void signs_in_and_enters_the_floor() {
        QTemporaryDir dir;
        AppPaths::set_user_dir(dir.path());
        use_memory_store();

        HomeStub home(HomeStub::Options{});
        QVERIFY(home.listen());
        AccountStub account(AccountStub::Options{.token = QStringLiteral("demo-key")});
        QVERIFY(account.listen());
        qputenv("OFFICE_ACCOUNT_URL", account.url().toUtf8());
        qputenv("OFFICE_LINK_BIN", QUORVEL_LINK_BIN);
        qputenv("QUORVEL_LINK_AUTO_LOGIN", "1");
        qputenv("QUORVEL_LINK_TOKEN", "demo-key");
        // The home server's port is known only after `listen()`, so the entry is put together
        // here. The name left of the equals sign is what `current_home()` must report at the end.
        qputenv("QUORVEL_LINK_NODES", "quorvel-home-homepc=127.0.0.1:" + QByteArray::number(home.port()));

        AppWindow window;
        window.show();
        Main* m = window.main_screen();
        ConnectPanel* panel = m->connect_panel;
        QVERIFY(panel->link());
        QCOMPARE(panel->page(), QStringLiteral("start"));
        m->_on_connect_pressed(true);
        QTRY_COMPARE_WITH_TIMEOUT(panel->page(), QStringLiteral("home"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m->floors->is_loaded(), 10000);

        QPushButton* go = nullptr;
        // The search runs again on every poll, because the button may appear or become enabled
        // late. Text alone is not enough: a hidden or disabled match would make the click below
        // useless.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (QPushButton* b : panel->findChildren<QPushButton*>()) {
                if (b->text() == QStringLiteral("출근하기") && b->isVisible() && b->isEnabled())
                    go = b;
            }
            return go != nullptr;
        }(), 10000);
        go->click();
        QTRY_VERIFY_WITH_TIMEOUT(m->office_shown(), 10000);
        QCOMPARE(m->connect_panel->current_home(), QStringLiteral("quorvel-home-homepc"));
        QTRY_VERIFY(!m->all_employees().isEmpty());
        QCOMPARE(m->server_api, 3);
    }
};

QTEST_MAIN(TestLinkMode)
#include "tst_link_mode.moc"
