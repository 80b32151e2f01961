// The boss laptop's role handling and office-app gating.
#include "laptop_kit.h"
#include "core/web_link.h"
#include "laptop/boss_laptop.h"
#include "laptop/mcp_view.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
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
        laptop.set_employees({QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")}}});
        laptop.on_messenger(QStringLiteral("alice"), {});
        laptop.on_messenger(QStringLiteral("alice"), {});
        QCOMPARE(laptop.unread(QStringLiteral("alice")), 2);
        // A line about a name that is not on the floor counts nowhere.
        laptop.on_messenger(QStringLiteral("nobody"), {});
        QCOMPARE(laptop.unread(QStringLiteral("nobody")), 0);
        QCOMPARE(laptop.unread_total(), 2);
        laptop.mark_read(QStringLiteral("alice"));
        QCOMPARE(laptop.unread(QStringLiteral("alice")), 0);

        // The end of a login only shows for the employee whose login is under way.
        AppListHome home;
        QVERIFY(home.start({}));
        QList<QUrl> opened;
        WebLink::opener = [&](const QUrl& url) { opened.append(url); };
        laptop.bridge = &home.bridge;
        laptop.employees = home.stub.employees();
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("ok"), true}});
        McpView* view = laptop.mcp_view();
        QVERIFY(!view->status_line()); // no login under way
        view->open(QStringLiteral("alice"));
        QPushButton* chip = nullptr;
        QTRY_VERIFY((chip = view->popup()->findChild<QPushButton*>(QStringLiteral("mcp_login"))));
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("ok"), true}});
        QVERIFY(!view->status_line()); // her list alone gets no note
        QTest::mouseClick(chip, Qt::LeftButton);
        const QString waiting = QStringLiteral("허용을 기다리는 중...");
        const auto note = [view] { return view->status_line() ? view->status_line()->text() : QString(); };
        QTRY_COMPARE(note(), waiting);
        QCOMPARE(opened.size(), 1);
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("bob")},
                             {QStringLiteral("ok"), true},
                             {QStringLiteral("server"), QStringLiteral("notion")}});
        QCOMPARE(note(), waiting);
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("alice")},
                             {QStringLiteral("ok"), true},
                             {QStringLiteral("server"), QStringLiteral("notion")}});
        QCOMPARE(note(), QStringLiteral("notion 로그인을 마쳤습니다. 이제 직원이 쓸 수 있습니다."));
        WebLink::opener = {};
    }
};

QTEST_MAIN(TestBossLaptop)
#include "tst_boss_laptop.moc"
