// The shell around visits: an opened door takes the boss onto the visited company's floor as a guest,
// the end of the visit brings him home, a door that opens while he is on the start screen connects
// there and, when that fails, offers to end the visit; joining as an executive by invite code; a guest's
// repeated request to use an office app asks once.
#include "account/account_stub.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/floors.h"
#include "core/visits.h"
#include "shell_fixture.h"
#include "stubs/ready_link.h"
#include "world/elevator_panel.h"
#include "world/knock_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

const QString KEY = ReadyLink::TOKEN;
const QString RIVER = QStringLiteral("quorvel-home-riverpc");

// My visit at the river company, let in, its floor served on `port`.
QJsonObject river_visit(int port) {
    const QJsonObject floor{{QStringLiteral("node"), RIVER},
                            {QStringLiteral("port"), port},
                            {QStringLiteral("online"), true},
                            {QStringLiteral("name"), QStringLiteral("강변점")}};
    return {{QStringLiteral("id"), QStringLiteral("v-7")},
            {QStringLiteral("status"), QStringLiteral("in")},
            {QStringLiteral("company_name"), QStringLiteral("강변 상회")},
            {QStringLiteral("owner_name"), QStringLiteral("박사장")},
            {QStringLiteral("floor"), floor},
            {QStringLiteral("floors"), QJsonArray{floor}}};
}

// The visit as Visits holds it once the door opened, announced.
void open_the_door(Main& m, const QJsonObject& visit) {
    m.visits->mine = visit;
    m.floors->set_visit(visit);
    emit m.visits->visit_ready(visit);
}

QList<QMessageBox*> app_requests(const Main& m) {
    QList<QMessageBox*> out;
    for (QMessageBox* box : m.findChildren<QMessageBox*>()) {
        if (box->windowTitle() == QStringLiteral("앱 사용 요청") && box->isVisible())
            out << box;
    }
    return out;
}

} // namespace

class TestVisitsShell : public QObject {
    Q_OBJECT

    HomeFixture _home;
    std::unique_ptr<HomeStub> _river; // the visited company's floor: the boss is a guest there
    std::unique_ptr<AccountStub> _account;

    // The visits document the account service answers from now on, with my visit (or null) in it.
    void serve_visits(const QJsonValue& mine) {
        const QJsonObject doc{{QStringLiteral("visit"), mine}, {QStringLiteral("knocks"), QJsonArray()},
                              {QStringLiteral("guests"), QJsonArray()}};
        _account->set_raw("GET", QStringLiteral("/visits"), 200, QJsonDocument(doc).toJson());
    }

private slots:
    void initTestCase() {
        use_test_credentials();
        qputenv("OFFICE_SKIP_NAMES", "1");
        qputenv("OFFICE_AUTOCONNECT", "1");
        ConnectPanel::second_ms = 1;
    }
    void init() {
        _home.start();
        HomeStub::Options guest;
        guest.roles.insert(KEY, QJsonObject{{QStringLiteral("role"), QStringLiteral("guest")},
                                            {QStringLiteral("name"), QStringLiteral("#guest")},
                                            {QStringLiteral("account"), QStringLiteral("acct-me")}});
        _river = std::make_unique<HomeStub>(guest);
        QVERIFY(_river->listen());
        _account = std::make_unique<AccountStub>(AccountStub::Options{});
        QVERIFY(_account->listen());
        // Nobody answers here unless a test points the shell at the stand-in.
        qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9");
    }
    void cleanup() {
        ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); };
        qunsetenv("OFFICE_FAKE_ACCOUNT_TOKEN");
        qunsetenv("OFFICE_ACCOUNT_URL");
        _account.reset();
        _river.reset();
        _home.stop();
    }

    // In the office: the opened door toasts, enters the company's floor as a guest after a moment; the
    // end of the visit ("gone") takes him to his first online floor, no longer a guest.
    void door_opens_in_the_office_and_the_end_brings_him_home() {
        // The account service knows two own floors, the first one off, and the visit under way.
        QJsonObject doc = _account->floors_document();
        doc.insert(QStringLiteral("floors"),
                   QJsonArray{QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-off")}, {QStringLiteral("online"), false}},
                              QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-main")},
                                          {QStringLiteral("port"), int(_home.stub->port())},
                                          {QStringLiteral("online"), true}}});
        _account->set_raw("GET", QStringLiteral("/floors"), 200, QJsonDocument(doc).toJson());
        const QJsonObject visit = river_visit(_river->port());
        serve_visits(QJsonValue(visit));
        qputenv("OFFICE_ACCOUNT_URL", _account->url().toUtf8());
        qputenv("OFFICE_FAKE_ACCOUNT_TOKEN", "demo-account-token");
        auto m = connected_main(*_home.stub);
        QVERIFY(m->office_shown());
        QTRY_COMPARE(m->floors->list.size(), 2);
        open_the_door(*m, visit);
        QVERIFY(m->toast_text().startsWith(QStringLiteral("박사장 사장님이 문을 열어 줬어요. 강변 상회 1층으로 들어갑니다")));
        QVERIFY(_river->connection_urls().isEmpty()); // not before the door has opened
        QTRY_COMPARE_WITH_TIMEOUT(_river->connection_urls().size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m->bridge->is_open() && m->office_shown() && m->is_guest(), 5000);

        serve_visits(QJsonValue::Null);
        m->visits->mine = {};
        m->floors->set_visit({});
        emit m->visits->visit_over(QStringLiteral("gone"));
        QTRY_COMPARE_WITH_TIMEOUT(_home.stub->connection_urls().size(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m->bridge->is_open() && !m->is_guest(), 5000);
        QCOMPARE(_river->connection_urls().size(), 1);
    }

    // A refused or unanswered knock only says so; the boss stays where he is.
    void a_knock_that_ends_only_says_so_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << QStringLiteral("no") << QStringLiteral("들어가지 못했어요. 그 회사 사장님이 노크를 거절했어요.");
        QTest::newRow("expired") << QStringLiteral("expired") << QStringLiteral("그 회사 사장님이 답하지 않았어요. 나중에 다시 노크해 보세요.");
        QTest::newRow("gone, not inside") << QStringLiteral("gone") << QStringLiteral("방문이 끝났어요.");
    }
    void a_knock_that_ends_only_says_so() {
        QFETCH(QString, status);
        QFETCH(QString, toast);
        auto m = connected_main(*_home.stub);
        emit m->visits->visit_over(status);
        QCOMPARE(m->toast_text(), toast);
        QVERIFY(m->office_shown());
        QVERIFY(m->bridge->is_open());
    }

    // On the start screen the opened door points the link at the visited floor without saving it, as a
    // guest, and the arrival will name the company. When that floor cannot be reached, the connect screen
    // says so after its few tries and offers to end the visit instead of trying on out of sight.
    void door_opens_on_the_start_screen() {
        ConnectPanel::link_factory = [] { return std::make_unique<ReadyLink>(); };
        Main m;
        m.resize(1280, 720);
        m.show();
        // The link's local port is one for the whole machine: the openings are only watched.
        QObject::disconnect(m.connect_panel, &ConnectPanel::open_requested, &m, nullptr);
        QSignalSpy opened(m.connect_panel, &ConnectPanel::open_requested);
        m.connect_panel->_switch_mode(QStringLiteral("link"), false);
        QPushButton* start = button_with(m.connect_panel, QStringLiteral("로그인하고 시작하기"));
        QVERIFY(start);
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_COMPARE(m.connect_panel->page(), QStringLiteral("home"));

        open_the_door(m, river_visit(7791));
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 5000);
        QCOMPARE(ReadyLink::target, RIVER);
        QCOMPARE(ReadyLink::target_port, 7791);
        QCOMPARE(m.floors->current, RIVER);
        QVERIFY(m.is_guest());
        QCOMPARE(m._switching, QStringLiteral("강변 상회"));
        QVERIFY(!m.office_shown());

        // Every try fails; the connect screen's own retries run out.
        for (int tries = 1; tries <= ConnectPanel::MAX_OPEN_TRIES; ++tries) {
            m._on_disconnected(QStringLiteral("연결 실패"));
            QTRY_COMPARE(opened.size(), tries + 1);
        }
        m._on_disconnected(QStringLiteral("연결 실패"));
        QVERIFY(!m._reconnect_timer.isActive());
        QVERIFY(m.connect_panel->description_text().startsWith(QStringLiteral("강변 상회 층에 들어가지 못했어요.")));
        QPushButton* end = button_with(m.connect_panel, QStringLiteral("방문 끝내기"));
        QVERIFY(end);
        QTest::mouseClick(end, Qt::LeftButton);
        QCOMPARE(m.connect_panel->page(), QStringLiteral("home"));
        QCOMPARE(opened.size(), ConnectPanel::MAX_OPEN_TRIES + 1);
    }

    // A knock at my door is toasted; sending a guest out goes to the company's first floor, over the
    // bridge when that is the floor the boss is on; a record without an account sends nothing.
    void a_knock_toasts_and_a_guest_is_sent_out_from_the_first_floor() {
        auto m = connected_main(*_home.stub);
        m->floors->list = QJsonArray{QJsonObject{{QStringLiteral("node"), QStringLiteral("Quorvel-Home-Main")},
                                                 {QStringLiteral("online"), true}}};
        m->floors->set_current(QStringLiteral("quorvel-home-main"));
        emit m->visits->knocked({{QStringLiteral("id"), QStringLiteral("k-1")},
                                 {QStringLiteral("guest_name"), QStringLiteral("<b>박</b>")},
                                 {QStringLiteral("guest_company"), QStringLiteral("강변 상회")}});
        QCOMPARE(m->toast_text(), QStringLiteral("똑똑! <b>박</b> 사장님 (강변 상회)이 노크했어요"));

        _home.stub->clear_received();
        m->_kick_guest({{QStringLiteral("id"), QStringLiteral("k-0")}});
        m->_kick_guest({{QStringLiteral("id"), QStringLiteral("k-1")}, {QStringLiteral("guest_account"), QStringLiteral("acct-9")}});
        QTRY_VERIFY(_home.stub->received_types().contains(QStringLiteral("guest.kick")));
        QList<QJsonObject> kicks;
        for (const QJsonObject& frame : _home.stub->received()) {
            if (frame.value(QStringLiteral("type")).toString() == QLatin1String("guest.kick"))
                kicks << frame;
        }
        QCOMPARE(kicks.size(), 1);
        QCOMPARE(kicks.first().value(QStringLiteral("account")).toString(),
                 QStringLiteral("acct-9"));
        QVERIFY(!m->toast_text().startsWith(QStringLiteral("손님을 내보내지 못했어요"))); // the stand-in took it

        // A home PC that refuses says so, as a toast, with the guest panel shown or not: the panel closes
        // once the visit has ended at the account service, which may well be before this answer.
        _home.stub->set_failure(QStringLiteral("guest.kick"), QStringLiteral("no such guest"), QStringLiteral("not_found"));
        QVERIFY(!m->knock_panel->isHidden()); // opened by the knock
        m->knock_panel->hide();
        m->_kick_guest({{QStringLiteral("id"), QStringLiteral("k-1")}, {QStringLiteral("guest_account"), QStringLiteral("acct-9")}});
        QTRY_COMPARE(m->toast_text(), QStringLiteral("손님을 내보내지 못했어요: no such guest"));
        _home.stub->set_failure(QStringLiteral("guest.kick"), QStringLiteral("still busy"), QStringLiteral("busy"));
        m->knock_panel->open();
        m->_kick_guest({{QStringLiteral("id"), QStringLiteral("k-1")}, {QStringLiteral("guest_account"), QStringLiteral("acct-9")}});
        QTRY_COMPARE(m->toast_text(), QStringLiteral("손님을 내보내지 못했어요: still busy"));
        m->knock_panel->hide();

        // On another floor without a watcher there: nothing goes over this floor's bridge.
        m->floors->set_current(QStringLiteral("quorvel-home-other"));
        _home.stub->clear_received();
        m->_kick_guest({{QStringLiteral("id"), QStringLiteral("k-1")}, {QStringLiteral("guest_account"), QStringLiteral("acct-9")}});
        m->bridge->request(QStringLiteral("info"));
        QTRY_VERIFY(_home.stub->received_types().contains(QStringLiteral("info")));
        QVERIFY(!_home.stub->received_types().contains(QStringLiteral("guest.kick")));
    }

    // A knock that comes while the boss is away (on the start screen, visiting) is announced once he is
    // back in his own office, once, and only while it still waits; at home it is announced at once.
    void a_knock_while_away_is_announced_once_back_data() {
        QTest::addColumn<QString>("away");
        QTest::newRow("start screen") << QStringLiteral("start");
        QTest::newRow("visiting") << QStringLiteral("visiting");
        QTest::newRow("gone meanwhile") << QStringLiteral("gone");
    }
    void a_knock_while_away_is_announced_once_back() {
        QFETCH(QString, away);
        const QJsonObject knock{{QStringLiteral("id"), QStringLiteral("k-5")},
                                {QStringLiteral("guest_name"), QStringLiteral("정사장")},
                                {QStringLiteral("guest_company"), QStringLiteral("바다 물산")}};
        const QString knocked = QStringLiteral("똑똑! 정사장 사장님 (바다 물산)이 노크했어요");
        auto m = std::make_unique<Main>();
        m->resize(1280, 720);
        m->show();
        if (away == QLatin1String("visiting")) {
            connect_to(*m, *_home.stub);
            QTRY_VERIFY(m->office_shown());
            const QJsonObject visit = river_visit(_river->port());
            m->floors->set_visit(visit);
            m->floors->set_current(RIVER);
        }
        QVERIFY(m->_away());
        m->visits->knocks = QJsonArray{knock};
        emit m->visits->knocked(knock);
        QVERIFY(m->toast_text() != knocked);
        QVERIFY(m->knock_panel->isHidden());
        if (away == QLatin1String("gone"))
            m->visits->knocks = {}; // answered on another device, or expired

        // Back at home: the arrival announces it.
        if (away == QLatin1String("visiting")) {
            m->floors->set_visit({});
            m->bridge->drop(QStringLiteral("연결 끊김"));
            QTRY_VERIFY_WITH_TIMEOUT(m->bridge->is_open(), 10000);
        } else {
            connect_to(*m, *_home.stub);
        }
        QTRY_VERIFY(m->office_shown() && m->bridge->is_open() && !m->_away());
        if (away == QLatin1String("gone")) {
            QVERIFY(m->toast_text() != knocked);
            QVERIFY(m->knock_panel->isHidden());
            return;
        }
        QCOMPARE(m->toast_text(), knocked);
        QVERIFY(m->knock_panel->isVisible());
        QCOMPARE(m->knock_panel->lines().value(0), knocked);

        // Once: a later arrival says nothing of it.
        m->knock_panel->hide();
        m->_toast(QStringLiteral("다른 소식"));
        m->bridge->drop(QStringLiteral("연결 끊김"));
        QTRY_VERIFY_WITH_TIMEOUT(m->bridge->is_open() && m->office_shown(), 10000);
        QVERIFY(m->toast_text() != knocked);
        QVERIFY(m->knock_panel->isHidden());
    }

    // A poll sent while the knock waited but answered only after the boss stopped the knock is stale:
    // the dialog stays at "노크", without the waiting text.
    void the_visit_dialog_drops_a_stale_answer() {
        qputenv("OFFICE_ACCOUNT_URL", _account->url().toUtf8());
        qputenv("OFFICE_FAKE_ACCOUNT_TOKEN", "demo-account-token");
        FakeClock still(1); // no poll of its own: the test sends them
        Main m;
        m.resize(1280, 720);
        m.show();
        m.visits->set_clock(&still);
        m._open_visit_knock();
        QTRY_VERIFY(m.floors->is_loaded());
        if (m._visit_name->isVisible())
            m._visit_name->setText(QStringLiteral("김사장"));
        m._visit_address->setText(QStringLiteral("river-stone-maple"));
        QTest::mouseClick(m._visit_button, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m._visit_button->text(), QStringLiteral("그만두기"), 5000);

        const auto polls = [this] { return _account->received_calls().count(QStringLiteral("GET /visits")); };
        _account->set_delay("GET", QStringLiteral("/visits"), 1500);
        const int before = polls();
        m.visits->poll(); // sent while the knock waits, answered late
        QTRY_COMPARE(polls(), before + 1);
        QTest::mouseClick(m._visit_button, Qt::LeftButton); // stop: answered at once
        QTRY_COMPARE_WITH_TIMEOUT(m._visit_button->text(), QStringLiteral("노크"), 5000);
        // The late poll comes back (a new one can go out only then) and changes nothing.
        QTRY_VERIFY_WITH_TIMEOUT((m.visits->poll(), polls() == before + 2), 5000);
        QCOMPARE(m._visit_button->text(), QStringLiteral("노크"));
        QVERIFY(m.visits->mine.isEmpty());
        QVERIFY(!m._visit_status->text().startsWith(QStringLiteral("똑똑!")));
        QVERIFY(!m._visit_address->isReadOnly());
    }

    // A poll renders the visit dialog every 2 s while a knock waits: it keeps its place under a dialog
    // opened over it; opening it again raises it.
    void the_visit_dialog_stays_under_a_dialog_opened_over_it() {
        Main m;
        m.resize(1280, 720);
        m.show();
        m._open_visit_knock();
        m._open_exec_join();
        const auto above = [&m] { return m.children().indexOf(m.join_dialog) > m.children().indexOf(m.visit_dialog); };
        QVERIFY(above());
        m.visits->mine = {{QStringLiteral("id"), QStringLiteral("v-3")},
                          {QStringLiteral("status"), QStringLiteral("knock")},
                          {QStringLiteral("company_name"), QStringLiteral("강변 상회")},
                          {QStringLiteral("owner_name"), QStringLiteral("박사장")}};
        for (int poll = 0; poll < 3; ++poll)
            emit m.visits->changed();
        QVERIFY(m.visit_dialog->isVisible());
        QVERIFY(m._visit_status->text().startsWith(QStringLiteral("똑똑! 강변 상회")));
        QVERIFY(above());
        m._open_visit_knock();
        QVERIFY(!above());
    }

    // A floor chosen in the elevator after the office was left goes nowhere; one chosen while the
    // connection is lost goes ahead and connects to the new floor, where the boss arrives.
    void a_ride_while_the_connection_is_lost_goes_ahead_data() {
        QTest::addColumn<bool>("leave");
        QTest::newRow("connection lost") << false;
        QTest::newRow("office left") << true;
    }
    void a_ride_while_the_connection_is_lost_goes_ahead() {
        QFETCH(bool, leave);
        auto m = connected_main(*_home.stub);
        m->floors->list = QJsonArray{QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-up")},
                                                 {QStringLiteral("port"), int(_river->port())},
                                                 {QStringLiteral("online"), true}}};
        if (leave)
            m->_back_to_start();
        else
            m->bridge->drop(QStringLiteral("연결 끊김"));
        QVERIFY(!m->bridge->is_open());
        emit m->elevator_panel->chosen(QStringLiteral("quorvel-home-up"));
        if (leave) {
            QVERIFY(m->_switching.isEmpty());
            QVERIFY(m->floors->current.isEmpty());
            QVERIFY(!m->_reconnect_timer.isActive());
            QVERIFY(_river->connection_urls().isEmpty());
            return;
        }
        QCOMPARE(m->floors->current, QStringLiteral("quorvel-home-up"));
        QVERIFY(!m->_reconnect_timer.isActive()); // the old floor is not tried again
        QTRY_COMPARE_WITH_TIMEOUT(_river->connection_urls().size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m->bridge->is_open() && m->office_shown() && m->_switching.isEmpty(), 5000);
        QVERIFY(m->toast_text().endsWith(QStringLiteral("층에 도착했습니다")));
    }

    // The visit dialog: a blank address is asked for, a boss without a name on a service that knows
    // names is asked for one, and a waiting knock turns the button into "그만두기" with the waiting text,
    // which clears once the knock is over.
    void the_visit_dialog_follows_the_knock() {
        Main m;
        m.resize(1280, 720);
        m.show();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QPushButton* visit = nullptr;
        for (QPushButton* b : m.connect_panel->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("다른 회사 방문 (노크)"))
                visit = b;
        }
        QVERIFY(visit);
        emit visit->clicked();
        QVERIFY(m.visit_dialog && m.visit_dialog->isVisible());
        QVERIFY(m.visits->active);
        QTRY_VERIFY(m._visit_address->hasFocus());
        QTest::keyClick(m._visit_address, Qt::Key_Return);
        QCOMPARE(m._visit_status->text(), QStringLiteral("방문할 회사의 주소를 적어 주세요."));

        m.floors->names_supported = true;
        m._render_visit_dialog();
        QVERIFY(m._visit_name->isVisible());
        m._visit_address->insert(QStringLiteral("river-stone-maple"));
        QTest::mouseClick(m._visit_button, Qt::LeftButton);
        QCOMPARE(m._visit_status->text(), QStringLiteral("그 회사에서 보일 내 사장 이름을 적어 주세요."));

        m.visits->mine = {{QStringLiteral("id"), QStringLiteral("v-3")},
                          {QStringLiteral("status"), QStringLiteral("knock")},
                          {QStringLiteral("company_name"), QStringLiteral("강변 상회")},
                          {QStringLiteral("owner_name"), QStringLiteral("박사장")}};
        emit m.visits->changed();
        QCOMPARE(m._visit_button->text(), QStringLiteral("그만두기"));
        QVERIFY(m._visit_address->isReadOnly());
        QVERIFY(!m._visit_name->isVisible());
        QCOMPARE(m._visit_status->text(),
                 QStringLiteral("똑똑! 강변 상회 · 박사장 사장님 회사에 노크했어요. 문을 열어 주기를 기다리는 중…"));

        m.visits->mine = {};
        emit m.visits->changed();
        QCOMPARE(m._visit_button->text(), QStringLiteral("노크"));
        QVERIFY(!m._visit_address->isReadOnly());
        QVERIFY(m._visit_status->text().isEmpty());
    }

    // The executive-join dialog from the connect screen: a good code adds the membership and offers its
    // online floor; a bad one shows its reason and lets the boss try again.
    void joins_as_an_executive_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("joined");
        QTest::newRow("good code") << QStringLiteral("  hill-2345 ")
                                   << QStringLiteral("언덕 공방 · 이사장 사장님 회사의 임원이 되었습니다.\n맡은 층: 공방 (data 팀)\n")
                                   << true;
        QTest::newRow("used") << QStringLiteral("USED-1111")
                              << QStringLiteral("이미 쓰인 초대 코드입니다. 사장님께 새 코드를 받아 주세요.") << false;
        QTest::newRow("own company") << QStringLiteral("OWN-9999")
                                     << QStringLiteral("내 회사의 초대 코드입니다. 임원이 될 다른 사람의 quorvel 계정으로 넣어야 합니다.")
                                     << false;
        QTest::newRow("unknown") << QStringLiteral("NOPE-0000")
                                 << QStringLiteral("그런 초대 코드가 없습니다. 코드를 다시 확인해 주세요.") << false;
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("초대 코드를 넣어 주세요.") << false;
    }
    void joins_as_an_executive() {
        QFETCH(QString, code);
        QFETCH(QString, status);
        QFETCH(bool, joined);
        qputenv("OFFICE_ACCOUNT_URL", _account->url().toUtf8());
        qputenv("OFFICE_FAKE_ACCOUNT_TOKEN", "demo-account-token");
        Main m;
        m.resize(1280, 720);
        m.show();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        emit m.connect_panel->exec_join_requested();
        QVERIFY(m.join_dialog && m.join_dialog->isVisible());
        QLineEdit* field = m._join_code;
        QTRY_VERIFY(field->hasFocus());
        field->insert(code);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m._join_status->text().startsWith(status), 5000);
        const bool member = !m.floors->member_of(QStringLiteral("quorvel-home-hillpc")).isEmpty();
        QCOMPARE(member, joined);
        QCOMPARE(m._join_ok->isVisible(), !joined);
        QCOMPARE(m._join_go_button->isVisible(), joined);
        QCOMPARE(field->isReadOnly(), joined);
        if (!joined)
            QVERIFY(m._join_ok->isEnabled());
    }

    // "지금 들어가기" on the start screen makes the new company's online floor the connect screen's choice
    // and goes there through the link.
    void enters_the_joined_company_from_the_start_screen() {
        ConnectPanel::link_factory = [] { return std::make_unique<ReadyLink>(); };
        AccountStub account(AccountStub::Options{.token = KEY});
        QVERIFY(account.listen());
        qputenv("OFFICE_ACCOUNT_URL", account.url().toUtf8());
        Main m;
        m.resize(1280, 720);
        m.show();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QObject::disconnect(m.connect_panel, &ConnectPanel::open_requested, &m, nullptr);
        QSignalSpy opened(m.connect_panel, &ConnectPanel::open_requested);
        m.connect_panel->_switch_mode(QStringLiteral("link"), false);
        QTest::mouseClick(button_with(m.connect_panel, QStringLiteral("로그인하고 시작하기")), Qt::LeftButton);
        QTRY_VERIFY(m.floors->is_loaded());
        QPushButton* join = button_with(m.connect_panel, QStringLiteral("초대 코드로 임원 참여"));
        QVERIFY(join);
        QTest::mouseClick(join, Qt::LeftButton);
        QTRY_VERIFY(m._join_code->hasFocus());
        m._join_code->insert(QStringLiteral("HILL-2345"));
        QTest::mouseClick(m._join_ok, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m._join_go_button->isVisible(), 5000);
        QTest::mouseClick(m._join_go_button, Qt::LeftButton);
        QVERIFY(!m.join_dialog->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 5000);
        QCOMPARE(ReadyLink::target, QStringLiteral("quorvel-home-hillpc"));
        QCOMPARE(m.connect_panel->chosen_node(), QStringLiteral("quorvel-home-hillpc"));
    }

    // Pasting takes the clipboard's text after its last "/", cut to the code field's 40 characters.
    void pastes_an_invite_code_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("code");
        QTest::newRow("plain") << QStringLiteral("  HILL-2345 \n") << QStringLiteral("HILL-2345");
        QTest::newRow("link") << QStringLiteral("https://quorvel.app/join/HILL-2345") << QStringLiteral("HILL-2345");
        QTest::newRow("long") << QString(50, u'A') << QString(40, u'A');
        QTest::newRow("empty after the slash") << QStringLiteral("https://quorvel.app/") << QString();
    }
    void pastes_an_invite_code() {
        QFETCH(QString, clipboard);
        QFETCH(QString, code);
        Main m;
        m.resize(1280, 720);
        m.show();
        m._open_exec_join();
        QGuiApplication::clipboard()->setText(clipboard);
        QPushButton* paste = button_with(m.join_dialog, QStringLiteral("클립보드에서 붙여넣기"));
        QVERIFY(paste);
        QTest::mouseClick(paste, Qt::LeftButton);
        QCOMPARE(m._join_code->text(), code);
    }

    // The text of a joining: the first online floor is the one to enter; no floors say so.
    void join_result_data() {
        QTest::addColumn<QJsonArray>("floors");
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("second_line");
        const auto f = [](const char* node, bool online, QJsonArray teams, int port = 0) {
            QJsonObject o{{QStringLiteral("node"), QLatin1String(node)}, {QStringLiteral("online"), online},
                          {QStringLiteral("name"), QString::fromLatin1(node).toUpper()}, {QStringLiteral("teams"), teams}};
            if (port)
                o.insert(QStringLiteral("port"), port);
            return o;
        };
        QTest::newRow("none") << QJsonArray{} << QString() << 7780 << QStringLiteral("아직 맡은 층이 없습니다.");
        QTest::newRow("all offline") << QJsonArray{f("a", false, {QStringLiteral("x")})} << QString() << 7780
                                     << QStringLiteral("맡은 층: A (x 팀)");
        QTest::newRow("second online")
            << QJsonArray{f("a", false, {}), f("b", true, {QStringLiteral("x"), QStringLiteral("y")}, 7799)}
            << QStringLiteral("b") << 7799 << QStringLiteral("맡은 층: A (), B (x 팀, y 팀)");
    }
    void join_result() {
        QFETCH(QJsonArray, floors);
        QFETCH(QString, node);
        QFETCH(int, port);
        QFETCH(QString, second_line);
        const QJsonObject m{{QStringLiteral("company_name"), QStringLiteral("<b>언덕</b>")},
                            {QStringLiteral("owner_name"), QStringLiteral("이사장")},
                            {QStringLiteral("floors"), floors}};
        const Main::JoinResult r = Main::_join_result(m);
        QCOMPARE(r.node, node);
        QCOMPARE(r.port, port);
        const QStringList lines = r.text.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("<b>언덕</b> · 이사장 사장님 회사의 임원이 되었습니다."));
        QCOMPARE(lines.value(1), second_line);
    }

    // One request dialog at a time: the same guest asking again for the same app gets no second one,
    // other requests wait their turn (each once), and the next asks when the one showing is answered.
    void app_requests_ask_one_at_a_time() {
        auto m = connected_main(*_home.stub);
        const auto ask = [this](const char* app, const char* account) {
            _home.stub->push_event({{QStringLiteral("event"), QStringLiteral("app.request")},
                                    {QStringLiteral("app"), QLatin1String(app)},
                                    {QStringLiteral("appName"), QStringLiteral("메모장")},
                                    {QStringLiteral("guest"), QStringLiteral("박사장")},
                                    {QStringLiteral("account"), QLatin1String(account)}});
        };
        ask("memo", "acct-1");
        QTRY_COMPARE(app_requests(*m).size(), 1);
        ask("memo", "acct-1");
        ask("memo", "acct-2");
        ask("memo", "acct-2");
        ask("todo", "acct-1");
        QTRY_COMPARE(m->_app_requests_waiting.size(), 2);
        QCOMPARE(app_requests(*m).size(), 1);

        // Put off ("나중에"): the next waiting one asks, then the last.
        QWidget* first = m->_app_requests.value(QStringLiteral("memo\nacct-1"));
        QVERIFY(first);
        QTest::mouseClick(button_with(first, QStringLiteral("나중에")), Qt::LeftButton);
        QTRY_VERIFY(m->_app_requests.value(QStringLiteral("memo\nacct-2")));
        QCOMPARE(app_requests(*m).size(), 1);
        QTest::mouseClick(button_with(m->_app_requests.value(QStringLiteral("memo\nacct-2")), QStringLiteral("거절")),
                          Qt::LeftButton);
        QTRY_VERIFY(m->_app_requests.value(QStringLiteral("todo\nacct-1")));
        QCOMPARE(app_requests(*m).size(), 1);
        QVERIFY(m->_app_requests_waiting.isEmpty());

        // At most a few wait; the rest may ask again later.
        for (int i = 0; i < Main::APP_REQUESTS_KEPT + 3; ++i)
            ask("memo", QByteArray("many-" + QByteArray::number(i)).constData());
        QTRY_COMPARE(m->_app_requests_waiting.size(), int(Main::APP_REQUESTS_KEPT));
        QTest::qWait(50);
        QCOMPARE(m->_app_requests_waiting.size(), int(Main::APP_REQUESTS_KEPT));
    }

    // A guest's request belongs to its floor: after a floor switch neither the one showing nor those
    // waiting are asked there, where the answer would go to the other floor's home PC.
    void app_requests_stay_on_their_floor() {
        auto m = connected_main(*_home.stub);
        m->floors->list = QJsonArray{QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-main")},
                                                 {QStringLiteral("online"), true}},
                                     QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-lab")},
                                                 {QStringLiteral("online"), true}}};
        m->floors->set_current(QStringLiteral("quorvel-home-main"));
        for (const char* account : {"acct-1", "acct-2"})
            _home.stub->push_event({{QStringLiteral("event"), QStringLiteral("app.request")},
                                    {QStringLiteral("app"), QStringLiteral("memo")},
                                    {QStringLiteral("guest"), QStringLiteral("박사장")},
                                    {QStringLiteral("account"), QLatin1String(account)}});
        QTRY_COMPARE(m->_app_requests_waiting.size(), 1);
        QCOMPARE(app_requests(*m).size(), 1);
        m->_switch_floor(QStringLiteral("quorvel-home-lab"));
        QTest::qWait(50);
        QVERIFY(app_requests(*m).isEmpty());
        QVERIFY(m->_app_requests_waiting.isEmpty());
    }
};

QTEST_MAIN(TestVisitsShell)
#include "tst_visits_shell.moc"
