// The boss laptop's role handling and office-app gating.
#include "laptop_kit.h"
#include "laptop/boss_laptop.h"

#include <QSignalSpy>
#include <QtTest>

class TestBossLaptop : public QObject {
    Q_OBJECT

private slots:
    void role_sets_logo_and_hire_button_data() {
        QTest::addColumn<QJsonObject>("role");
        QTest::addColumn<int>("api");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("hire");
        const QJsonObject exec{{QStringLiteral("role"), QStringLiteral("exec")}};
        QJsonObject hiring = exec;
        hiring.insert(QStringLiteral("perms"), QJsonArray{QStringLiteral("hire")});
        QTest::newRow("owner") << QJsonObject() << 3 << "◆ 사장 OS" << true;
        QTest::newRow("executive") << exec << 3 << "◆ 임원 OS" << false;
        QTest::newRow("executive who hires") << hiring << 3 << "◆ 임원 OS" << true;
        QTest::newRow("guest") << QJsonObject{{QStringLiteral("role"), QStringLiteral("guest")}} << 3 << "◆ 손님" << false;
    }
    void role_sets_logo_and_hire_button() {
        QFETCH(QJsonObject, role);
        QFETCH(int, api);
        QFETCH(QString, logo);
        QFETCH(bool, hire);
        BossLaptop laptop;
        laptop.set_role(role, api);
        QCOMPARE(laptop.logo(), logo);
        QCOMPARE(laptop.hire_shown(), hire);
    }

    void office_apps_need_their_level() {
        AppListHome home;
        QVERIFY(home.start({QJsonObject{{QStringLiteral("id"), QStringLiteral("web")}}}));
        BossLaptop laptop;
        laptop.bridge = &home.bridge;
        laptop.set_role({}, 3);
        QTest::qWait(50);
        QVERIFY(laptop.office_apps.isEmpty());
        QVERIFY(!home.stub.received_types().contains(QStringLiteral("app.list")));
        laptop.set_role({{QStringLiteral("role"), QStringLiteral("guest")}}, 4);
        QTest::qWait(50);
        QVERIFY(laptop.office_apps.isEmpty());
        laptop.set_role({}, 4);
        QTRY_COMPARE(laptop.office_apps.size(), 1);
    }

    void unread_and_login_notes() {
        BossLaptop laptop;
        laptop.on_messenger(QStringLiteral("alice"), {});
        laptop.on_messenger(QStringLiteral("alice"), {});
        QCOMPARE(laptop.unread(QStringLiteral("alice")), 2);
        laptop.mark_read(QStringLiteral("alice"));
        QCOMPARE(laptop.unread(QStringLiteral("alice")), 0);

        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("ok"), true}});
        QVERIFY(laptop.login_note().isEmpty()); // no login under way
        // Only a login under way for her gets a note (tst_mcp_view); her list alone does not.
        laptop._open_mcp(QStringLiteral("alice"));
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("alice")},
                             {QStringLiteral("ok"), true},
                             {QStringLiteral("server"), QStringLiteral("github")}});
        QVERIFY(laptop.login_note().isEmpty());
    }
};

QTEST_MAIN(TestBossLaptop)
#include "tst_boss_laptop.moc"
