// OFFICE_LAPTOP: after the first connection the named employee's laptop menu shows.
#include "core/app_paths.h"
#include "dev/dev_hooks.h"
#include "home/home_stub.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "shell/main.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDevLaptop : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

private slots:
    void initTestCase() {
        QVERIFY(_dir.isValid());
        AppPaths::set_user_dir(_dir.path());
        ConnectPanel::store_factory = [] { return std::make_unique<MemoryStore>(); };
        ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); };
    }

    void opens_the_laptop_menu_once_the_office_shows() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        qputenv("OFFICE_AUTOCONNECT", QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()).toUtf8());
        qputenv("OFFICE_LAPTOP", "carol");
        Main m;
        new DevHooks(&m);
        QTRY_VERIFY_WITH_TIMEOUT(m.office_shown(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m._menu_kind, QStringLiteral("laptop"), 10000);
        QCOMPARE(m.selected, QStringLiteral("carol"));
        qunsetenv("OFFICE_AUTOCONNECT");
        qunsetenv("OFFICE_LAPTOP");
    }
};

QTEST_MAIN(TestDevLaptop)
#include "tst_dev_laptop.moc"
