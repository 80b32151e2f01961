// A whole visit as the boss makes it, with every stand-in of the demo running in the process: the
// account service with the demo company and 언덕 공방, the demo company's first floor and the hill
// company's floor. He signs in through the link, goes to work, knocks at hill-cloud-pepper from the
// exit panel, is let in by the hill company's owner, walks into its floor as a guest, ends the visit
// from the exit panel and is back on his own floor.
#include "account/account_stub.h"
#include "core/bridge_client.h"
#include "core/floors.h"
#include "core/visits.h"
#include "shell_fixture.h"
#include "stubs/ready_link.h"
#include "world/exit_panel.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString BOSS_KEY = ReadyLink::TOKEN; // the demo boss's token, and his bridge key everywhere
const QString HILL_KEY = u"hill-key"_s;    // the hill company's home PC
const QString HOME_NODE = u"quorvel-home-homepc"_s;
const QString HILL_NODE = u"quorvel-home-hillpc"_s;
constexpr int WAIT_MS = 20000;

QStringList names_of(const QJsonArray& employees) {
    QStringList out;
    for (const QJsonValue& e : employees)
        out << e.toObject().value(u"name"_s).toString();
    out.sort();
    return out;
}

} // namespace

class TestVisitE2e : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<AccountStub> _account;
    std::unique_ptr<HomeStub> _home;
    std::unique_ptr<HomeStub> _hill;

    // The node the link was last pointed at, forwarded to its stand-in as the link program does.
    [[nodiscard]] int forwarded_port() const {
        const QString node = ReadyLink::target.toLower();
        if (node == HOME_NODE)
            return _home->port();
        if (node == HILL_NODE)
            return _hill->port();
        return 9; // nobody answers there
    }

private slots:
    void initTestCase() {
        use_memory_store();
        ConnectPanel::link_factory = [] { return std::make_unique<ReadyLink>(); };
        qputenv("OFFICE_SKIP_NAMES", "1");
        QVERIFY(_dir.isValid());
        AppPaths::set_user_dir(_dir.path());

        AccountStub::Options account;
        account.token = BOSS_KEY;
        account.fixtures_dir = QStringLiteral(QUORVEL_FIXTURES_DIR "/account");
        account.host_tokens.insert(HILL_KEY, u"co-hill"_s);
        _account = std::make_unique<AccountStub>(account);
        QVERIFY2(_account->listen(), qPrintable(_account->errorString()));
        qputenv("OFFICE_ACCOUNT_URL", _account->url().toUtf8());

        HomeStub::Options home;
        home.token = BOSS_KEY;
        home.fixtures_dir = QStringLiteral(QUORVEL_FIXTURES_DIR "/home");
        home.account_url = _account->url();
        home.account_token = BOSS_KEY;
        _home = std::make_unique<HomeStub>(home);
        QVERIFY(_home->listen());

        HomeStub::Options hill;
        hill.token = HILL_KEY;
        hill.fixtures_dir = QStringLiteral(QUORVEL_FIXTURES_DIR "/hill");
        hill.roles.insert(BOSS_KEY, QJsonObject{{u"role"_s, u"guest"_s}, {u"name"_s, u"김사장"_s}, {u"account"_s, u"acct-demo-boss"_s}});
        hill.account_url = _account->url();
        hill.account_token = HILL_KEY;
        hill.account_poll_ms = 200;
        _hill = std::make_unique<HomeStub>(hill);
        QVERIFY(_hill->listen());
    }
    void cleanupTestCase() {
        qunsetenv("OFFICE_ACCOUNT_URL");
        qunsetenv("OFFICE_SKIP_NAMES");
    }

    void knocks_is_let_in_visits_and_comes_home() {
        Main m;
        m.resize(1280, 720);
        m.show();
        // The link's local port is one for the whole machine; its forwarding is done here instead.
        QObject::disconnect(m.connect_panel, &ConnectPanel::open_requested, &m, nullptr);
        connect(m.connect_panel, &ConnectPanel::open_requested, &m,
                [this, &m](const QString&, int, const QString& token) { m._open_bridge(u"127.0.0.1"_s, forwarded_port(), token); });

        // Signed in through the link, he goes to work on his first floor.
        m.connect_panel->_switch_mode(u"link"_s, false);
        QPushButton* start = button_with(m.connect_panel, u"로그인하고 시작하기"_s);
        QVERIFY(start);
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(button_with(m.connect_panel, u"출근하기"_s) && m.floors->is_loaded(), WAIT_MS);
        QTest::mouseClick(button_with(m.connect_panel, u"출근하기"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m.office_shown() && m.bridge->is_open(), WAIT_MS);
        QCOMPARE(ReadyLink::target.toLower(), HOME_NODE);
        QJsonArray at_work; // the fired are not in the office
        for (const QJsonValue& v : _home->employees())
            if (!v.toObject().value(u"fired"_s).toBool())
                at_work.append(v);
        const QStringList own_staff = names_of(at_work);
        QTRY_COMPARE_WITH_TIMEOUT(names_of(m.employees()), own_staff, WAIT_MS);
        QVERIFY(!m.is_guest());

        // At the exit he knocks at the hill company by its address.
        m._on_exit_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(m.exit_panel->isVisible(), WAIT_MS);
        QLineEdit* address = m.exit_panel->address_field();
        QVERIFY(address->isVisible());
        address->setFocus();
        QTest::keyClicks(address, u"hill-cloud-pepper"_s);
        QTest::mouseClick(m.exit_panel->knock_button(), Qt::LeftButton);

        // The owner lets him in: he enters the hill floor as a guest and sees its office.
        QTRY_VERIFY_WITH_TIMEOUT(m.is_guest() && m.office_shown() && m.bridge->is_open(), WAIT_MS);
        QCOMPARE(ReadyLink::target.toLower(), HILL_NODE);
        QCOMPARE(m.floors->current.toLower(), HILL_NODE);
        // The figures of its employees, nameless: a guest sees the office and its people, not who they are.
        QTRY_COMPARE_WITH_TIMEOUT(m.employees().size(), _hill->employees().size(), WAIT_MS);
        for (const QJsonValue& e : m.employees()) {
            QVERIFY(e.toObject().value(u"guest"_s).toBool());
            QVERIFY(e.toObject().value(u"name"_s).toString().startsWith(u'#'));
        }

        // He ends the visit from the exit panel and is home again.
        m._on_exit_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(m.exit_panel->isVisible(), WAIT_MS);
        QPushButton* back = button_with(m.exit_panel, u"우리 회사로 돌아가기"_s);
        QVERIFY2(back, qPrintable(m.exit_panel->lines().join(u" | "_s)));
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m.is_guest() && m.office_shown() && m.bridge->is_open(), WAIT_MS);
        QCOMPARE(ReadyLink::target.toLower(), HOME_NODE);
        QTRY_COMPARE_WITH_TIMEOUT(names_of(m.employees()), own_staff, WAIT_MS);
        // The visit is over at the account service too, and the hill floor lets him go.
        QTRY_VERIFY_WITH_TIMEOUT(m.visits->current().isEmpty(), WAIT_MS);
    }
};

QTEST_MAIN(TestVisitE2e)
#include "tst_visit_e2e.moc"
