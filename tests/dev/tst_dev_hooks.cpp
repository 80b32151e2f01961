// The debug hooks' switches.
#include "core/app_paths.h"
#include "dev/dev_hooks.h"
#include "home/home_stub.h"
#include "shell/main.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDevHooks : public QObject {
    Q_OBJECT

private slots:
    void autoconnect_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "127.0.0.1:7780:demo-key" << true << "demo-key";
        QTest::newRow("key with colons") << "homepc:7780:a:b:c" << true << "a:b:c";
        QTest::newRow("empty key") << "homepc:7780:" << true << "";
        QTest::newRow("no key") << "homepc:7780" << false << "";
        QTest::newRow("bad port") << "homepc:x:k" << false << "";
        QTest::newRow("port out of range") << "homepc:70000:k" << false << "";
        QTest::newRow("no host") << ":7780:k" << false << "";
    }
    void autoconnect_text() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, key);
        const auto target = DevHooks::parse_autoconnect(text);
        QCOMPARE(target.has_value(), valid);
        if (valid)
            QCOMPARE(target->key, key);
    }

    void fake_me_record() {
        const QJsonObject me = DevHooks::parse_fake_me(QStringLiteral("exec:hire,terminal:web"));
        QCOMPARE(me.value(QStringLiteral("role")).toString(), QStringLiteral("exec"));
        QCOMPARE(me.value(QStringLiteral("perms")).toArray().size(), 2);
        QCOMPARE(me.value(QStringLiteral("teams")).toArray().at(0).toString(), QStringLiteral("web"));
        QCOMPARE(me.value(QStringLiteral("account")).toString(), QStringLiteral("fake"));
    }

    // OFFICE_AUTOCONNECT fills the direct form and connects; OFFICE_FAKE_ME wins over the server's role.
    void switches_drive_the_shell() {
        QTemporaryDir dir;
        AppPaths::set_user_dir(dir.path());
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        qputenv("OFFICE_AUTOCONNECT", QByteArray("127.0.0.1:") + QByteArray::number(stub.port()) + ":demo-key");
        qputenv("OFFICE_FAKE_ME", "exec:terminal:web");
        Main::install_dev_hooks = [](Main* root) { new DevHooks(root); };
        Main m;
        QTRY_VERIFY_WITH_TIMEOUT(m.office_shown() && m.server_api >= 3, 5000);
        QTRY_VERIFY(m.is_exec());
        QVERIFY(!m.has_perm(QStringLiteral("hire")));
        QVERIFY(m.has_perm(QStringLiteral("terminal")));
        qunsetenv("OFFICE_AUTOCONNECT");
        qunsetenv("OFFICE_FAKE_ME");
        Main::install_dev_hooks = {};
    }
};

QTEST_MAIN(TestDevHooks)
#include "tst_dev_hooks.moc"
