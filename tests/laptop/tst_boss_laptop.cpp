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

// Tests BossLaptop on its own, without Main: the role and API level go in through set_role(), the
// employees and the bridge are set directly. Where answers from a home PC matter, AppListHome
// supplies a connected bridge and its stub can hold back or count requests. Each test builds its
// own laptop, so only the static WebLink::opener has to be put back.
class TestBossLaptop : public QObject {
    Q_OBJECT

private slots:
    void role_sets_logo_and_hire_button_data() {
        QTest::addColumn<QJsonObject>("role");
        QTest::addColumn<int>("api");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("hire");
        const QJsonObject exec{{QStringLiteral("role"), QStringLiteral("exec")}};
        // A copy of the executive's role, so the two rows differ in the "hire" permission alone
        // and the button can depend on nothing else.
        QJsonObject hiring = exec;
        hiring.insert(QStringLiteral("perms"), QJsonArray{QStringLiteral("hire")});
        // An empty role object stands for the owner.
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

    // Two conditions guard the list, the API level and the role: the owner at level 3 gets
    // nothing, a guest at level 4 gets nothing, and the owner at level 4 gets the one app.
    void office_apps_need_their_level() {
        AppListHome home;
        QVERIFY(home.start({QJsonObject{{QStringLiteral("id"), QStringLiteral("web")}}}));
        BossLaptop laptop;
        // Set before set_role(), which itself asks for the list; no refresh is called in this
        // test.
        laptop.bridge = &home.bridge;
        laptop.set_role({}, 3);
        // Nothing signals that a request was not sent, so a short wait gives a wrong one time to
        // reach the stub.
        QTest::qWait(50);
        QVERIFY(laptop.office_apps.isEmpty());
        // Shows that the list was never asked for, not merely that its answer was dropped.
        QVERIFY(!home.stub.received_types().contains(QStringLiteral("app.list")));
        laptop.set_role({{QStringLiteral("role"), QStringLiteral("guest")}}, 4);
        QTest::qWait(50);
        QVERIFY(laptop.office_apps.isEmpty());
        laptop.set_role({}, 4);
        QTRY_COMPARE(laptop.office_apps.size(), 1);
    }

    // Two office app lists asked one after the other, answered newest first: the older answer does not
    // replace the newer list.
    void a_stale_office_app_list_is_dropped() {
        AppListHome home;
        QVERIFY(home.start({}));
        int asked = 0;
        // Replaces the fixed answer from start(). The nth request gets n apps, so the size of the
        // list tells which answer the laptop shows: 1 for the older, 2 for the newer.
        home.stub.set_handler(QStringLiteral("app.list"), [&asked](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            QJsonArray apps;
            const int n = ++asked;
            for (int i = 0; i < n; ++i)
                apps.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("app-%1").arg(i)}});
            return QJsonObject{{QStringLiteral("apps"), apps}};
        });
        // Held requests still run the handler, so asked reaches 2 while both answers wait in the
        // stub.
        home.stub.set_hold(QStringLiteral("app.list"));
        BossLaptop laptop;
        laptop.bridge = &home.bridge;
        // Sends the first request; the refresh below sends the second.
        laptop.set_role({}, BossLaptop::OFFICE_APPS_API);
        laptop.refresh_office_apps();
        QTRY_COMPARE(asked, 2);
        QVERIFY(home.stub.release_newest_held(QStringLiteral("app.list")));
        QTRY_COMPARE(laptop.office_apps.size(), 2);
        // The 1 confirms that just the older answer was still waiting.
        QCOMPARE(home.stub.release_held(QStringLiteral("app.list")), 1);
        bool back = false;
        // Answers come over one connection in order, so once this one is back the older list has
        // reached the laptop too. Without it the last check could run too early and pass for
        // nothing.
        home.bridge.request(QStringLiteral("info"), {}, [&back](const QJsonObject&) { back = true; });
        QTRY_VERIFY(back);
        QCOMPARE(laptop.office_apps.size(), 2);
    }

    void unread_and_login_notes() {
        BossLaptop laptop;
        // Has to come first, since lines count only for names on the floor.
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
        // Collects the addresses in a list instead of opening a browser.
        WebLink::opener = [&](const QUrl& url) { opened.append(url); };
        laptop.bridge = &home.bridge;
        laptop.employees = home.stub.employees();
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("ok"), true}});
        McpView* view = laptop.mcp_view();
        QVERIFY(!view->status_line()); // no login under way
        view->open(QStringLiteral("alice"));
        QPushButton* chip = nullptr;
        // Assigns on purpose inside the condition: the button is looked up again on each round
        // until the popup has it.
        QTRY_VERIFY((chip = view->popup()->findChild<QPushButton*>(QStringLiteral("mcp_login"))));
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("ok"), true}});
        QVERIFY(!view->status_line()); // her list alone gets no note
        // Starts alice's login, which opens one address and shows the waiting note.
        QTest::mouseClick(chip, Qt::LeftButton);
        const QString waiting = QStringLiteral("허용을 기다리는 중...");
        // Asks for the label on each call, since there is none until a login starts; no label
        // reads as an empty text.
        const auto note = [view] { return view->status_line() ? view->status_line()->text() : QString(); };
        QTRY_COMPARE(note(), waiting);
        QCOMPARE(opened.size(), 1);
        // The end of bob's login leaves alice's waiting note as it is, even though it succeeded.
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("bob")},
                             {QStringLiteral("ok"), true},
                             {QStringLiteral("server"), QStringLiteral("notion")}});
        QCOMPARE(note(), waiting);
        laptop.on_mcp_login({{QStringLiteral("name"), QStringLiteral("alice")},
                             {QStringLiteral("ok"), true},
                             {QStringLiteral("server"), QStringLiteral("notion")}});
        QCOMPARE(note(), QStringLiteral("notion 로그인을 마쳤습니다. 이제 직원이 쓸 수 있습니다."));
        // The opener is static and refers to the local list, so it is cleared before the list goes
        // away.
        WebLink::opener = {};
    }
};

QTEST_MAIN(TestBossLaptop)
#include "tst_boss_laptop.moc"
