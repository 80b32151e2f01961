// Selecting and calling employees, the context menu, the work window's opening and closing, the walk to
// the elevator and the exit, and the office's keys and clicks.
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/floors.h"
#include "core/peer_text.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "setup/engine_gate.h"
#include "shell/main.h"
#include "shell/shell_fixture.h"
#include "work/chat/picture_overlay.h"
#include "work/laptop_viewer.h"
#include "work/viewer/cut_label.h"
#include "work/work_window.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/exit_panel.h"
#include "world/frame_clock.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Checks the office part of the shell at two levels. Main::menu_for is fed hand-made MenuInput
// records and its kind, header and actions are compared with a table. The other tests build a
// whole Main through office(), or through connected() against a HomeStub, call its handlers and
// read its state back. Deadlines are moved with a fake clock, and the world with ticks of the
// shared FrameClock or by placing figures by hand. Where the boss stands must be settled before a
// click, because the distance decides whether the click calls the employee over.
QJsonObject emp(const QString& name, const QString& state = QStringLiteral("idle")) {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("state"), state},
            {QStringLiteral("displayName"), name.toUpper()},
            {QStringLiteral("role"), QStringLiteral("개발")}};
}
// Wraps `me` in an answer of the form {ok, result: {api, version, me}}, so that a test can hand it
// straight to _check_versions without a server.
QJsonObject info(int api, const QJsonObject& me) {
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("result"), QJsonObject{{QStringLiteral("api"), api}, {QStringLiteral("version"), QStringLiteral("9.9")},
                                                   {QStringLiteral("me"), me}}}};
}
// The role alone is enough: passed through info() to _check_versions, it makes is_guest() true.
const QJsonObject GUEST{{QStringLiteral("role"), QStringLiteral("guest")}};

// Buttons by id, hint lines as "~label".
QStringList entries(const QJsonArray& actions) {
    QStringList out;
    for (const QJsonValue& v : actions) {
        const QJsonObject a = v.toObject();
        const QString id = a.value(QStringLiteral("id")).toString();
        // A disabled entry counts as a hint even when it has an id. A table row that expects the
        // plain id "screen" therefore fails if the button comes greyed out, and a row that expects
        // a hint names its label, as in "~가까이 가세요".
        const bool hint = id.isEmpty() || a.value(QStringLiteral("disabled")).toBool();
        out << (hint ? QStringLiteral("~") + a.value(QStringLiteral("label")).toString() : id);
    }
    return out;
}
} // namespace

// Tests that need a shell build their own Main, so selection, menu and windows start fresh each
// time. The user folder, the environment, the fake clock and the shared FrameClock outlive a
// single test.
class TestSelect : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // Never set back between tests, so a test may rely on time it adds with advance() but not on
    // the clock's absolute value.
    FakeClock _clock;

    // A shell with the office showing on floor 1 of 1 and four employees at their desks.
    std::unique_ptr<Main> office() {
        // Nothing is connected here: the employees are put in by hand and the office screen is
        // shown directly. The top window itself stays hidden, so a test that needs real clicks or
        // window focus calls show() and waits for the window first.
        auto m = std::make_unique<Main>();
        m->clock = &_clock;
        m->resize(1280, 720);
        m->world_view->set_floor(1, 1);
        // frank is the one offline employee, for the cases where somebody can be selected but not
        // called.
        m->_set_employees({emp(QStringLiteral("alice")), emp(QStringLiteral("bob")), emp(QStringLiteral("carol")),
                           emp(QStringLiteral("frank"), QStringLiteral("offline"))});
        m->_refresh();
        m->office_screen->show();
        return m;
    }
    // The app connected to the stand-in (the office shows once its list came).
    std::unique_ptr<Main> connected(const HomeStub& stub) {
        auto m = std::make_unique<Main>();
        m->clock = &_clock;
        // Takes the same way in as a user, through the connect form. The answer comes later over
        // the event loop, so the caller must wait for office_shown() before it uses the employees.
        m->connect_panel->fill(QStringLiteral("127.0.0.1"), QString::number(stub.port()), QStringLiteral("demo-key"));
        m->_on_connect_pressed(false);
        return m;
    }
    // The employee seated farthest from the boss, for calls from afar.
    static QString farthest(Main& m) {
        // Stays empty if nobody is farther than 0. frank is left out because an offline employee
        // cannot be called.
        QString best;
        double d = 0;
        for (const QString& name : {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")}) {
            const double here = m.world_view->office().distance_to_boss(name);
            // Without the finite check an infinite distance would beat every real one, and the
            // test would pick an employee who cannot be measured.
            if (std::isfinite(here) && here > d) {
                d = here;
                best = name;
            }
        }
        return best;
    }
    static void stand_by(Main& m, const QString& name, double gap) {
        Boss* boss = m.world_view->office().boss;
        // Screen y grows downward, so a positive gap puts the boss below the figure, looking up at
        // it. With a gap of 40 he is within reach and a click selects without calling.
        boss->place_at(m.world_view->figure(name)->position + QPointF(0, gap), QStringLiteral("up"));
    }

private slots:
    void initTestCase() {
        QVERIFY(_dir.isValid());
        // Has to come before the first Main is made, so that what the shell stores goes into the
        // temporary folder and not into the user's own.
        AppPaths::set_user_dir(_dir.path());
        use_test_credentials();
        // A value inherited from the environment must not decide whether the shell takes itself
        // for the phone app.
        qunsetenv("OFFICE_MOBILE");
    }

    // --- the menu as a rule table -----------------------------------------------------------------------

    void employee_menu_data() {
        // `who` packs the role and, after a colon, the permissions: "exec:terminal,hire" is an
        // executive with both, plain "exec" one with neither. Each row's distance serves for the
        // employee and for the laptop.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("actions");
        // The enum values are copied into ints because a data row's `<<` checks the type of the
        // value against its column, and "mode" is an int column. For the same reason the distances
        // are written 30.0 and not 30.
        const int SEATED = OfficeWorld::SEATED;
        const int COMING = OfficeWorld::TO_BOSS;
        const int WAITING = OfficeWorld::WAITING;
        const int RETURNING = OfficeWorld::RETURNING;
        const QString idle = QStringLiteral("앨리스 (개발) · 대기");
        // The record's detail has two lines, "rm -rf /tmp/x" and a question under it. Only the
        // first may reach the header.
        const QString asks = QStringLiteral("앨리스 (개발) · 승인 필요!\nrm -rf /tmp/x");
        const QString e = QStringLiteral("employee");
        const QString l = QStringLiteral("laptop");
        // This row and the next differ only in distance, 30 against 500: for the offline, nearness
        // plays no part.
        QTest::newRow("offline, near: only rehire") << "owner" << e << "offline" << false << SEATED << 30.0
                                                    << "앨리스 (개발) · 퇴근" << QStringList{u"rehire"_s};
        QTest::newRow("offline, far: only rehire") << "owner" << e << "offline" << false << SEATED << 500.0
                                                   << "앨리스 (개발) · 퇴근" << QStringList{u"rehire"_s};
        QTest::newRow("offline, executive without hire") << "exec" << e << "offline" << false << SEATED << 30.0
                                                         << "앨리스 (개발) · 퇴근" << QStringList();
        QTest::newRow("offline, executive with hire") << "exec:hire" << e << "offline" << false << SEATED << 30.0
                                                      << "앨리스 (개발) · 퇴근" << QStringList{u"rehire"_s};
        // 64.0 is the last distance that counts as near. The "seated far" row at 64.5 gets the
        // same header and no buttons.
        QTest::newRow("seated near") << "owner" << e << "idle" << false << SEATED << 64.0 << idle
                                     << QStringList{u"work"_s, u"screen"_s};
        // A called employee who has arrived adds dismiss to what a seated one offers. From 90
        // away, two groups below, even dismiss is gone.
        QTest::newRow("waiting near") << "owner" << e << "idle" << false << WAITING << 40.0 << idle
                                      << QStringList{u"work"_s, u"screen"_s, u"dismiss"_s};
        QTest::newRow("executive near, no terminal") << "exec" << e << "idle" << false << SEATED << 40.0 << idle
                                                     << QStringList{u"work"_s};
        QTest::newRow("executive near, terminal") << "exec:terminal" << e << "idle" << false << SEATED << 40.0 << idle
                                                  << QStringList{u"work"_s, u"screen"_s};
        QTest::newRow("seated far") << "owner" << e << "idle" << false << SEATED << 64.5 << idle << QStringList();
        QTest::newRow("waiting far") << "owner" << e << "idle" << false << WAITING << 90.0 << idle << QStringList();
        // On the way, dismiss is the only choice, even at 30: work and screen wait until it has
        // arrived.
        QTest::newRow("coming") << "owner" << e << "idle" << false << COMING << 30.0 << idle + u" · 오는 중"_s
                                << QStringList{u"dismiss"_s};
        QTest::newRow("returning") << "owner" << e << "idle" << false << RETURNING << 30.0 << idle + u" · 자리로 가는 중"_s
                                   << QStringList();
        // The header's order is fixed: status, first line of the detail, who gave the work, and
        // last, when far, the hint to come closer.
        QTest::newRow("approval near") << "owner" << e << "needs_approval" << false << SEATED << 30.0
                                       << asks + u"\n김임원"_s << QStringList{u"work"_s, u"screen"_s, u"approve"_s, u"deny"_s};
        QTest::newRow("approval far") << "owner" << e << "needs_approval" << false << SEATED << 200.0
                                      << asks + u"\n김임원\n가까이 가서 처리하세요"_s << QStringList();
        // A question takes approve and deny away, since it is answered in the work window. Its own
        // line replaces the command in the header.
        QTest::newRow("question near") << "owner" << e << "needs_approval" << true << SEATED << 30.0
                                       << "앨리스 (개발) · 승인 필요!\n질문에 답해 주세요 (업무에서)\n김임원"
                                       << QStringList{u"work"_s, u"screen"_s};
        // Unlike a far approval, this gets no hint to come closer.
        QTest::newRow("question far: nothing to do there") << "owner" << e << "needs_approval" << true << SEATED << 200.0
                                                           << "앨리스 (개발) · 승인 필요!\n질문에 답해 주세요 (업무에서)\n김임원"
                                                           << QStringList();
        // Even with both permissions an executive gets no approve or deny. The last header line
        // says that the boss's approval is awaited, in place of the instructor.
        QTest::newRow("executive, approval") << "exec:terminal,hire" << e << "needs_approval" << false << SEATED << 30.0
                                             << asks + u"\n사장 승인 대기"_s << QStringList{u"work"_s, u"screen"_s};
        // An executive sees the command text here and not the line that asks for an answer.
        QTest::newRow("executive, question") << "exec" << e << "needs_approval" << true << SEATED << 30.0
                                             << asks + u"\n사장 승인 대기"_s << QStringList{u"work"_s};
        QTest::newRow("executive, approval far: no hint") << "exec" << e << "needs_approval" << false << SEATED << 200.0
                                                          << asks + u"\n사장 승인 대기"_s << QStringList();
        QTest::newRow("trust near") << "owner" << e << "needs_trust" << false << WAITING << 30.0
                                    << "앨리스 (개발) · 폴더 신뢰 필요" << QStringList{u"work"_s, u"screen"_s, u"trust"_s, u"dismiss"_s};
        QTest::newRow("trust far") << "owner" << e << "needs_trust" << false << SEATED << 100.0
                                   << "앨리스 (개발) · 폴더 신뢰 필요\n가까이 가서 처리하세요" << QStringList();
        QTest::newRow("executive, trust") << "exec:terminal" << e << "needs_trust" << false << SEATED << 30.0
                                          << "앨리스 (개발) · 폴더 신뢰 필요" << QStringList{u"work"_s, u"screen"_s};
        // The detail of a working employee is shown here because the record also carries the code
        // "usage_limit".
        QTest::newRow("usage limit") << "owner" << e << "working" << false << SEATED << 30.0
                                     << "앨리스 (개발) · 작업 중\n한도 초과" << QStringList{u"work"_s, u"screen"_s};
        // A guest's header leaves out the role, and dismiss is the only action a guest ever gets
        // in this table.
        QTest::newRow("guest, waiting") << "guest" << e << "idle" << false << WAITING << 30.0 << "앨리스 · 대기"
                                        << QStringList{u"dismiss"_s};
        QTest::newRow("guest, coming") << "guest" << e << "idle" << false << COMING << 300.0 << "앨리스 · 대기 · 오는 중"
                                       << QStringList{u"dismiss"_s};
        QTest::newRow("guest, returning") << "guest" << e << "idle" << false << RETURNING << 30.0
                                          << "앨리스 · 대기 · 자리로 가는 중" << QStringList();
        // Neither the command nor the instructor may show to a guest, although the record holds
        // both.
        QTest::newRow("guest, seated near") << "guest" << e << "needs_approval" << false << SEATED << 30.0
                                            << "앨리스 · 승인 필요!" << QStringList();
        QTest::newRow("laptop near") << "owner" << l << "idle" << false << SEATED << 30.0 << "앨리스의 랩탑"
                                     << QStringList{u"screen"_s};
        // Too far from a laptop leaves a disabled line that says why, where a far employee has an
        // empty list.
        QTest::newRow("laptop far") << "owner" << l << "idle" << false << SEATED << 90.0 << "앨리스의 랩탑"
                                    << QStringList{u"~가까이 가세요"_s};
        QTest::newRow("laptop, executive without terminal") << "exec" << l << "idle" << false << SEATED << 30.0
                                                             << "앨리스의 랩탑" << QStringList{u"~화면 보기 (사장님 허락 필요)"_s};
        QTest::newRow("laptop of the offline") << "owner" << l << "offline" << false << SEATED << 30.0
                                               << "앨리스의 랩탑 (퇴근)" << QStringList();
    }
    // Turns one row into a MenuInput and compares the result. No Main object is needed, because
    // menu_for works from its input alone.
    void employee_menu() {
        QFETCH(QString, who);
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(bool, question);
        QFETCH(int, mode);
        QFETCH(double, distance);
        QFETCH(QString, header);
        QFETCH(QStringList, actions);
        Main::MenuInput in;
        in.menu_kind = kind;
        in.exec = who.startsWith(QLatin1String("exec"));
        in.guest = who == QLatin1String("guest");
        const QString perms = who.section(u':', 1);
        // Only an executive is bound by permissions. "exec:hire" leaves "hire" after the colon, so
        // hiring is allowed and the terminal is not. A guest gets both flags as true, which shows
        // that the guest flag alone holds those buttons back.
        in.perm_hire = !in.exec || perms.contains(QLatin1String("hire"));
        in.perm_terminal = !in.exec || perms.contains(QLatin1String("terminal"));
        in.name = QStringLiteral("alice");
        in.display = QStringLiteral("앨리스");
        in.rec = emp(QStringLiteral("alice"), state);
        if (state == QLatin1String("needs_approval")) {
            in.rec.insert(QStringLiteral("detail"), QStringLiteral("rm -rf /tmp/x\n지울까요?"));
            in.rec.insert(QStringLiteral("instructorLabel"), QStringLiteral("김임원"));
        }
        if (state == QLatin1String("working")) {
            in.rec.insert(QStringLiteral("detail"), QStringLiteral("한도 초과"));
            in.rec.insert(QStringLiteral("detailCode"), QStringLiteral("usage_limit"));
        }
        // An empty list of questions will do: that the record has a question object is what
        // switches the menu.
        if (question)
            in.rec.insert(QStringLiteral("question"), QJsonObject{{QStringLiteral("questions"), QJsonArray()}});
        in.mode = mode;
        in.distance = distance;
        in.laptop_distance = distance;
        const Main::Menu m = Main::menu_for(in);
        QCOMPARE(m.kind, kind);
        QCOMPARE(m.emp_name, QStringLiteral("alice"));
        QCOMPARE(m.header, header);
        QCOMPARE(entries(m.actions), actions);
        // Never work or dismiss for the offline; never approve, deny or trust for an executive.
        if (state == QLatin1String("offline"))
            QVERIFY(!entries(m.actions).contains(QStringLiteral("work")) && !entries(m.actions).contains(QStringLiteral("dismiss")));
        if (in.exec) {
            // A second guard beside the table: a new executive row with one of these ids in its
            // expected list still fails here.
            for (const char* id : {"approve", "deny", "trust"})
                QVERIFY(!entries(m.actions).contains(QLatin1String(id)));
        }
    }

    // The menu is worked out every frame: a home PC's megabyte in a record reaches its header cut, start first.
    void menu_header_cuts_the_home_pcs_texts_data() {
        // Each row names the field that gets the huge text, together with the state and role under
        // which the header shows that field.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("exec");
        QTest::newRow("role") << "idle" << "role" << false;
        QTest::newRow("approval detail") << "needs_approval" << "detail" << false;
        QTest::newRow("instructor") << "needs_approval" << "instructorLabel" << false;
        QTest::newRow("waiting label, to an executive") << "needs_approval" << "waitingLabel" << true;
        QTest::newRow("usage limit") << "working" << "detail" << false;
        QTest::newRow("offline reason") << "offline" << "detail" << false;
    }
    void menu_header_cuts_the_home_pcs_texts() {
        QFETCH(QString, state);
        QFETCH(QString, key);
        QFETCH(bool, exec);
        const QString huge(1'000'000, u'가');
        Main::MenuInput in;
        in.menu_kind = QStringLiteral("employee");
        in.exec = exec;
        in.name = QStringLiteral("alice");
        in.display = QStringLiteral("앨리스");
        in.rec = emp(QStringLiteral("alice"), state);
        in.rec.insert(QStringLiteral("detail"), QStringLiteral("x"));
        in.rec.insert(QStringLiteral("detailCode"), QStringLiteral("usage_limit"));
        // Comes last on purpose: insert replaces an existing value, so in the rows whose key is
        // "detail" the huge text takes the place of the "x" above.
        in.rec.insert(key, huge);
        in.distance = 10;
        const QString header = Main::menu_for(in).header;
        // The bound is on the whole header, because the name, the status and other lines stand
        // around the cut text.
        QVERIFY2(header.size() < 2 * PeerText::BLOCK, qPrintable(QString::number(header.size())));
        // The text is one line without a break, so exactly its first LINE characters must remain,
        // followed at once by the MORE mark.
        QVERIFY(header.contains(huge.left(PeerText::LINE) + PeerText::MORE));
    }

    void approval_buttons_are_tinted() {
        Main::MenuInput in;
        in.menu_kind = QStringLiteral("employee");
        in.name = QStringLiteral("bob");
        in.display = QStringLiteral("BOB");
        in.rec = emp(QStringLiteral("bob"), QStringLiteral("needs_approval"));
        in.distance = 10;
        const QJsonArray actions = Main::menu_for(in).actions;
        // The order is work, screen, approve, deny, which is why the tinted buttons are looked up
        // at 2 and 3 below.
        QCOMPARE(actions.size(), 4);
        const QJsonObject approve = actions.at(2).toObject();
        // Compared with the translated text, so the check holds in whatever language the shell
        // runs.
        QCOMPARE(approve.value(QStringLiteral("label")).toString(), QCoreApplication::translate("단추", "승인"));
        QCOMPARE(approve.value(QStringLiteral("color")).toString(), QStringLiteral("#99ff99"));
        QCOMPARE(actions.at(3).toObject().value(QStringLiteral("color")).toString(), QStringLiteral("#ff9999"));
        QVERIFY(!actions.at(0).toObject().contains(QStringLiteral("color")));
        in.rec = emp(QStringLiteral("bob"), QStringLiteral("needs_trust"));
        // With trust there is one button to tint, in the place approve had.
        QCOMPARE(Main::menu_for(in).actions.at(2).toObject().value(QStringLiteral("color")).toString(), QStringLiteral("#ffcc80"));
    }

    void desk_and_chair_menus_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<double>("desk");
        QTest::addColumn<bool>("seated");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("chair");
        QTest::addColumn<bool>("work");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("actions");
        // On the phone even a distance of 10 gives only the hint.
        QTest::newRow("desk on the phone") << "boss_laptop" << true << 10.0 << false << false << false << false
                                           << "boss_laptop" << "사장 책상" << QStringList{u"~랩탑은 PC에서"_s};
        QTest::newRow("desk far") << "boss_laptop" << false << 65.0 << false << false << false << false << "boss_laptop"
                                  << "사장 책상" << QStringList{u"~가까이 가세요"_s};
        // The boss is seated in this row and still gets the desk's menu: a desk that was picked
        // goes before the chair.
        QTest::newRow("desk near") << "boss_laptop" << false << 64.0 << true << false << false << false << "boss_laptop"
                                   << "사장 책상" << QStringList{u"boss_laptop"_s};
        // Standing up is offered although the work window is open, so a seated boss can get out of
        // his chair. Sitting down is not, as a row below shows.
        QTest::newRow("seated: stand") << "" << false << 500.0 << true << false << false << true << "chair" << ""
                                       << QStringList{u"stand"_s};
        QTest::newRow("chair near: sit") << "" << false << 500.0 << false << false << true << false << "chair" << ""
                                         << QStringList{u"sit"_s};
        QTest::newRow("busy: nothing") << "" << false << 500.0 << false << true << true << false << "" << ""
                                       << QStringList();
        QTest::newRow("work window open: nothing") << "" << false << 500.0 << false << false << true << true << "" << ""
                                                   << QStringList();
        QTest::newRow("no chair: nothing") << "" << false << 500.0 << false << false << false << false << "" << ""
                                           << QStringList();
        // The kind is still "employee" but no record goes with it, so the menu falls back to the
        // chair as if nothing were selected.
        QTest::newRow("selection gone: chair menu") << "employee" << false << 500.0 << false << false << true << false
                                                    << "chair" << "" << QStringList{u"sit"_s};
    }
    void desk_and_chair_menus() {
        QFETCH(QString, kind);
        QFETCH(bool, mobile);
        QFETCH(double, desk);
        QFETCH(bool, seated);
        QFETCH(bool, busy);
        QFETCH(bool, chair);
        QFETCH(bool, work);
        QFETCH(QString, menu);
        QFETCH(QString, header);
        QFETCH(QStringList, actions);
        Main::MenuInput in;
        in.menu_kind = kind;
        in.mobile = mobile;
        in.desk_distance = desk;
        in.boss_seated = seated;
        in.boss_busy = busy;
        in.chair_near = chair;
        in.work_visible = work;
        in.name = QStringLiteral("alice"); // selected, but without a record (fired or gone)
        const Main::Menu m = Main::menu_for(in);
        QCOMPARE(m.kind, menu);
        QCOMPARE(m.header, header);
        QVERIFY(m.emp_name.isEmpty());
        QCOMPARE(entries(m.actions), actions);
    }

    // --- selecting and calling --------------------------------------------------------------------------

    void escape_closes_the_world_menu() {
        // _back() returns true when it closed something and false when nothing was left, so one
        // call must take exactly one step.
        auto m = office();
        OfficeWorld& w = m->world_view->office();
        // The boss desk's menu has no selection, and still closes.
        m->_on_boss_desk_clicked();
        QCOMPARE(m->_menu_kind, QStringLiteral("boss_laptop"));
        QVERIFY(m->_back());
        QVERIFY(m->_menu_kind.isEmpty());
        QVERIFY(!m->_back());
        // An employee called from afar: the selection goes from the world view too, and it walks back.
        const QString far = farthest(*m);
        m->_on_employee_clicked(far);
        QCOMPARE(m->_called_by_select, far);
        QVERIFY(m->_back());
        QVERIFY(m->selected.isEmpty());
        // The selection is kept twice, in the shell and in the world view. Clearing only one would
        // leave a figure marked without a menu.
        QVERIFY(m->world_view->selected().isEmpty());
        QVERIFY(m->_called_by_select.isEmpty());
        // Either mode means that it was let go. The test does not depend on how far it had walked.
        QVERIFY(w.employee_mode(far) == OfficeWorld::RETURNING || w.employee_mode(far) == OfficeWorld::SEATED);
    }


    void selecting_calls_from_afar_only() {
        auto m = office();
        OfficeWorld& w = m->world_view->office();
        QVERIFY(w.boss);
        const QString far = farthest(*m);
        QVERIFY(!far.isEmpty());
        QVERIFY(w.distance_to_boss(far) > Main::NEAR);

        // Next to a seated employee: selected, left in its chair.
        const QString near = far == QLatin1String("alice") ? QStringLiteral("bob") : QStringLiteral("alice");
        // Kept before stand_by moves the boss. Back at this spot he is again as far from `far` as
        // was checked above.
        const QPointF spawn = w.boss->position;
        stand_by(*m, near, 40);
        m->_on_employee_clicked(near);
        QCOMPARE(m->selected, near);
        QCOMPARE(m->_menu_kind, QStringLiteral("employee"));
        QCOMPARE(m->world_view->selected(), near);
        QVERIFY(m->_called_by_select.isEmpty());
        // Calling somebody the boss already stands beside would make them get up for nothing.
        QCOMPARE(w.employee_mode(near), int(OfficeWorld::SEATED));

        // From afar: called over, and it stays called when tapped again.
        w.boss->place_at(spawn, QStringLiteral("down"));
        m->_on_employee_clicked(far);
        QCOMPARE(m->_called_by_select, far);
        QCOMPARE(w.employee_mode(far), int(OfficeWorld::TO_BOSS));
        // A second tap on the same employee must neither send it back nor start the call anew.
        m->_on_employee_clicked(far);
        QCOMPARE(m->_called_by_select, far);
        QCOMPARE(w.employee_mode(far), int(OfficeWorld::TO_BOSS));

        // The empty floor lets it go back.
        m->_on_employee_clicked(QString());
        QVERIFY(m->selected.isEmpty());
        QVERIFY(m->_menu_kind.isEmpty());
        QVERIFY(m->_called_by_select.isEmpty());
        QVERIFY(w.employee_mode(far) == OfficeWorld::RETURNING || w.employee_mode(far) == OfficeWorld::SEATED);

        // The offline cannot be called; a name that is not in the list is not selected.
        m->_on_employee_clicked(QStringLiteral("frank"));
        QCOMPARE(m->selected, QStringLiteral("frank"));
        QVERIFY(m->_called_by_select.isEmpty());
        // frank is still selected at this point, so the empty selection after it shows that an
        // unknown name clears the old one.
        m->_on_employee_clicked(QStringLiteral("nobody"));
        QVERIFY(m->selected.isEmpty());
    }

    void the_menu_reaches_the_world_view() {
        auto m = office();
        stand_by(*m, QStringLiteral("alice"), 30);
        m->_on_employee_clicked(QStringLiteral("alice"));
        // A click only records what was picked. The menu is worked out and handed over here, by
        // hand, because no frame is ticked in this test.
        m->_update_menu();
        QCOMPARE(m->world_view->menu_kind(), QStringLiteral("employee"));
        QCOMPARE(m->world_view->menu_name(), QStringLiteral("alice"));
        m->_on_boss_desk_clicked();
        // The desk's menu covers the employee's without dropping it, while a click on bob's laptop
        // below moves the selection to bob.
        QCOMPARE(m->selected, QStringLiteral("alice")); // the selection stays
        m->_update_menu();
        QCOMPARE(m->world_view->menu_kind(), QStringLiteral("boss_laptop"));
        m->_on_laptop_clicked(QStringLiteral("bob"));
        QCOMPARE(m->selected, QStringLiteral("bob"));
        m->_update_menu();
        QCOMPARE(m->world_view->menu_kind(), QStringLiteral("laptop"));
        QCOMPARE(m->world_view->menu_name(), QStringLiteral("bob"));
    }

    void the_menu_follows_the_frames_while_the_office_shows() {
        auto m = office();
        m->_on_boss_desk_clicked();
        FrameClock::shared().tick(0.016);
        QCOMPARE(m->world_view->menu_kind(), QStringLiteral("boss_laptop"));
        // With the office hidden the frames go on but the menu is left alone. bob's laptop is
        // picked meanwhile, and the world view must keep the old kind until the first frame after
        // the screen is back.
        m->office_screen->hide();
        m->_on_laptop_clicked(QStringLiteral("bob"));
        FrameClock::shared().tick(0.016);
        QCOMPARE(m->world_view->menu_kind(), QStringLiteral("boss_laptop"));
        m->office_screen->show();
        FrameClock::shared().tick(0.016);
        QCOMPARE(m->world_view->menu_kind(), QStringLiteral("laptop"));
    }

    void guests_are_told_off() {
        auto m = office();
        // Makes the shell a guest's, on a server that reports api 3. The phone button is refused
        // below for that number.
        m->_check_versions(info(3, GUEST));
        QVERIFY(m->is_guest());
        m->_on_boss_desk_clicked();
        QCOMPARE(m->toast_text(), QStringLiteral("이 회사 사장님의 책상이에요"));
        // A refusal leaves nothing behind: no menu kind here, and no selection after the click on
        // the laptop.
        QVERIFY(m->_menu_kind.isEmpty());
        m->_on_laptop_clicked(QStringLiteral("alice"));
        QCOMPARE(m->toast_text(), QStringLiteral("다른 회사의 노트북은 볼 수 없어요"));
        QVERIFY(m->selected.isEmpty());
        m->_on_phone_pressed();
        QCOMPARE(m->toast_text(), QStringLiteral("손님으로 와 있는 동안은 랩탑을 쓸 수 없어요. 우리 회사로 돌아가서 써 주세요"));
        QVERIFY(!m->boss_laptop->visible());
        // The only change before the second press. From this api on, a guest may open the laptop
        // too.
        m->server_api = Main::GUEST_APPS_API;
        m->_on_phone_pressed();
        QVERIFY(m->boss_laptop->visible());
        QVERIFY(!m->world_view->input_enabled());
    }

    void the_phone_button_drops_the_selection() {
        auto m = office();
        m->_on_employee_clicked(farthest(*m));
        // Makes sure that somebody really was called. Without it the empty check further down
        // would pass even if the button let nobody go.
        QVERIFY(!m->_called_by_select.isEmpty());
        m->_on_phone_pressed();
        QVERIFY(m->selected.isEmpty());
        QVERIFY(m->_called_by_select.isEmpty());
        QVERIFY(m->boss_laptop->visible());
        QVERIFY(!m->world_view->input_enabled());
    }

    // --- the work window ----------------------------------------------------------------------------

    void work_opens_near_compact_and_held() {
        auto m = office();
        OfficeWorld& w = m->world_view->office();
        m->_suggestions.insert(QStringLiteral("alice"), QStringLiteral("테스트 돌리기"));
        stand_by(*m, QStringLiteral("alice"), 50);
        m->_on_employee_clicked(QStringLiteral("alice"));
        // Set beforehand so that the compact size below must come from opening the window, not
        // from its starting state.
        m->work_window->set_expanded(true);
        m->_on_menu_action(QStringLiteral("work"));
        QVERIFY(m->work_window->visible());
        QCOMPARE(m->work_window->emp_name, QStringLiteral("alice"));
        QVERIFY(!m->work_window->expanded);
        QCOMPARE(m->work_window->suggestion(), QStringLiteral("테스트 돌리기"));
        // The menu goes when the window opens, but alice stays selected, because the window is
        // about her.
        QVERIFY(m->_menu_kind.isEmpty());
        QCOMPARE(m->selected, QStringLiteral("alice"));
        // The chair menu is not offered over the open work window; the employee's is gone.
        m->_update_menu();
        QVERIFY(m->world_view->menu_kind() != QLatin1String("employee"));

        // Closing sends it back (a seated one stays seated) and gives the world its input.
        m->world_view->set_input_enabled(false);
        // The input was switched off just before, so finding it on again proves that closing the
        // window did it. alice was never called, and closing must not make her leave her chair.
        m->work_window->close();
        QVERIFY(m->world_view->input_enabled());
        QCOMPARE(w.employee_mode(QStringLiteral("alice")), int(OfficeWorld::SEATED));
    }

    void pending_work_opening_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("opens");
        QTest::newRow("it arrives") << "arrive" << true;
        // The limit is inclusive: at 15000 ms the arrival still opens the window, at 15001 ms it
        // comes too late.
        QTest::newRow("it arrives at 15 s") << "wait 15000" << true;
        QTest::newRow("15 s pass") << "wait 15001" << false;
        QTest::newRow("another employee is selected") << "select" << false;
    }
    void pending_work_opening() {
        QFETCH(QString, then);
        QFETCH(bool, opens);
        auto m = office();
        OfficeWorld& w = m->world_view->office();
        const QString far = farthest(*m);
        // Makes sure the start is out of reach. Otherwise _open_work would open the window at once
        // and nothing would be pending.
        QVERIFY(w.distance_to_boss(far) > Main::WORK_REACH);
        m->_on_employee_clicked(far);
        // Asked from afar, this opens nothing. It notes the name in _work_pending and leaves the
        // opening to a later _update_menu, which compares distance and time.
        m->_open_work(far);
        QVERIFY(!m->work_window->visible());
        QCOMPARE(m->_work_pending, far);
        QCOMPARE(m->_called_by_select, far);
        QCOMPARE(m->toast_text(), QStringLiteral("%1님을 부르고 있어요. 오면 업무 창을 열어요").arg(far.toUpper()));
        m->_update_menu(); // still far
        QVERIFY(!m->work_window->visible());

        if (then.startsWith(QLatin1String("wait")))
            _clock.advance(then.section(u' ', 1).toLongLong());
        if (then == QLatin1String("select")) {
            m->_on_employee_clicked(far == QLatin1String("alice") ? QStringLiteral("bob") : QStringLiteral("alice"));
            m->_update_menu();
        }
        // It comes within 64 of the boss.
        m->world_view->figure(far)->position = w.boss->position + QPointF(40, 0);
        m->_update_menu();
        QCOMPARE(m->work_window->visible(), opens);
        // Holds in every row: opened, too late or replaced by another selection, the wish must be
        // gone, or the window could spring open at some later meeting.
        QVERIFY(m->_work_pending.isEmpty());
        if (opens) {
            QCOMPARE(m->work_window->emp_name, far);
            QVERIFY(!m->work_window->expanded);
        }
    }

    void work_from_afar_needs_a_callable_employee() {
        auto m = office();
        OfficeWorld& w = m->world_view->office();
        QVERIFY(m->world_view->figure(QStringLiteral("frank")));
        // 300 below frank is far enough for the refusal. He is offline and cannot come, so the
        // shell asks the boss to walk over and nothing is left pending.
        w.boss->place_at(m->world_view->figure(QStringLiteral("frank"))->position + QPointF(0, 300), QStringLiteral("up"));
        m->_on_employee_clicked(QStringLiteral("frank"));
        m->_open_work(QStringLiteral("frank"));
        QCOMPARE(m->toast_text(), QStringLiteral("FRANK님에게 가까이 가면 업무를 줄 수 있어요"));
        QVERIFY(m->_work_pending.isEmpty());
        QVERIFY(m->_called_by_select.isEmpty());
        // A fired or unknown employee opens nothing; forced opening ignores the distance.
        m->_open_work(QStringLiteral("nobody"), true);
        QVERIFY(!m->work_window->visible());
        m->_open_work(QStringLiteral("frank"), true);
        QVERIFY(m->work_window->visible());
    }

    void walking_away_closes_the_compact_window_data() {
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<double>("input");
        QTest::addColumn<bool>("closes");
        QTest::newRow("compact, walking") << false << 0.8 << true;
        // A light push, such as a stick barely moved, must not cost the boss his open window. 0.3
        // is below the limit and 0.8 above it.
        QTest::newRow("compact, a slight push") << false << 0.3 << false;
        QTest::newRow("expanded, walking") << true << 1.0 << false;
    }
    void walking_away_closes_the_compact_window() {
        QFETCH(bool, expanded);
        QFETCH(double, input);
        QFETCH(bool, closes);
        auto m = office();
        m->_open_work(QStringLiteral("alice"), true);
        // Comes after _open_work, which opens the window compact and would undo an earlier
        // setting.
        m->work_window->set_expanded(expanded);
        // Set directly in place of a key or stick, then read by the one _select_frame call that
        // follows.
        m->world_view->office().boss->input_dir = QPointF(input, 0);
        m->_select_frame(0.016);
        QCOMPARE(m->work_window->visible(), !closes);
    }

    // --- laptops and file links ----------------------------------------------------------------------

    void file_links_raise_the_viewer() {
        auto m = office();
        m->_open_work(QStringLiteral("alice"), true);
        const auto above = [&m] {
            const QObjectList& order = m->office_screen->children();
            // Qt paints sibling widgets in the order of the child list, so a later index lies on
            // top, and raise() moves a widget to the end.
            return order.indexOf(m->laptop_viewer) > order.indexOf(m->work_window);
        };
        m->_on_menu_action(QStringLiteral("screen")); // the selected alice's laptop, under the work window
        QVERIFY(m->laptop_viewer->visible());
        QCOMPARE(m->laptop_viewer->emp_name, QStringLiteral("alice"));
        QVERIFY(!above());
        QVERIFY(!m->world_view->input_enabled());
        // Closed first, so that the visible viewer below is a new opening by the link.
        m->laptop_viewer->close();
        // Sent the way the work window reports a click on a file link. The viewer now has to come
        // to the front, since otherwise it would open behind the very window that was clicked.
        emit m->work_window->file_requested(QStringLiteral("bob"), QStringLiteral("out/plan.md"));
        QVERIFY(m->laptop_viewer->visible());
        QVERIFY(m->laptop_viewer->from_link());
        // The display name is used, which emp() makes from the name in capitals.
        QCOMPARE(m->laptop_viewer->title(), QStringLiteral("BOB의 랩탑"));
        QVERIFY(above());
    }

    void a_file_link_opens_the_laptop_at_that_file() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        auto m = connected(stub);
        QTRY_VERIFY(m->office_shown());
        FakeClock clock;
        LaptopViewer* viewer = m->laptop_viewer;
        // The viewer gets a clock of its own, so that its delay passes only when the test says so.
        viewer->clock = &clock;

        emit m->work_window->file_requested(QStringLiteral("alice"), QStringLiteral("./docs/plan.md"));
        QVERIFY(viewer->visible() && viewer->from_link());
        QTRY_COMPARE(viewer->cwd(), QStringLiteral("docs"));
        clock.advance(LaptopViewer::OPEN_FILE_DELAY_MS);
        // The file is opened in frame() once the delay is over. Advancing the clock alone does
        // nothing.
        viewer->frame();
        QCOMPARE(viewer->current(), QStringLiteral("./docs/plan.md"));
        // The content comes from the server, hence the wait. full() is compared because the label
        // may show a shortened text.
        QTRY_VERIFY(viewer->_preview_title->full().startsWith(QStringLiteral("./docs/plan.md  (")));

        // Escape steps back, and back from a link is out.
        QTest::keyClick(m.get(), Qt::Key_Escape);
        QVERIFY(!viewer->visible());
        QVERIFY(m->world_view->input_enabled());
    }

    // --- elevator and exit ----------------------------------------------------------------------------

    void the_exit_on_an_upper_floor_only_toasts() {
        auto m = office();
        m->world_view->office().floor_number = 2;
        // Somebody has to be on the way first, so that the last check has something to let go.
        m->_on_employee_clicked(farthest(*m));
        m->_on_exit_clicked();
        QCOMPARE(m->toast_text(), QStringLiteral("출입문은 1층에 있어요. 엘리베이터로 1층에 내려가세요"));
        // isHidden() tells whether the panel itself was hidden. isVisible() would be false in any
        // case, because office() never shows the top window.
        QVERIFY(m->exit_panel->isHidden());
        QVERIFY(m->_walk_to_open.isEmpty());
        QVERIFY(!m->world_view->office().is_walking_to());
        QVERIFY(m->_called_by_select.isEmpty()); // the called employee was let go first
    }

    void the_exit_opens_on_arrival_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("arrives") << false;
        QTest::newRow("a movement key cancels") << true;
    }
    void the_exit_opens_on_arrival() {
        QFETCH(bool, cancelled);
        auto m = office();
        OfficeWorld& w = m->world_view->office();
        QVERIFY(!w.exit_rect().isEmpty());
        const QPointF front = w.exit_front();
        // Starts at the elevator, where the exit is normally out of reach. On a layout where it is
        // not, the panel would open at once and there would be no walk to test, so the test is
        // skipped.
        w.boss->place_at(w.elevator_front(), QStringLiteral("down"));
        if (w.exit_distance() <= Main::NEAR)
            QSKIP("the floor's exit lies next to its elevator");
        m->_on_exit_clicked();
        QCOMPARE(m->_walk_to_open, QStringLiteral("exit"));
        QVERIFY(w.is_walking_to());
        // Called while the boss is still away, it must neither open the panel nor forget the
        // target.
        m->_check_walk_to_open();
        QVERIFY(m->exit_panel->isHidden());
        if (cancelled) {
            // Stands for the movement key, which ends the walk. The next check must then drop the
            // target too, or the panel would open when the boss happened to pass the exit later.
            w.cancel_walk();
            m->_check_walk_to_open();
            QVERIFY(m->_walk_to_open.isEmpty());
        }
        // The boss is put at the goal instead of being walked there frame by frame. In the
        // cancelled row this is a chance arrival and must open nothing.
        w.boss->place_at(front, QStringLiteral("down"));
        m->_check_walk_to_open();
        QCOMPARE(m->exit_panel->isHidden(), cancelled);
        QVERIFY(m->_walk_to_open.isEmpty());
        QVERIFY(!w.is_walking_to());
        // Within reach the panel opens at once.
        m->exit_panel->hide();
        // In both rows the boss now stands in front of the exit, so the click needs no walk, even
        // after a cancelled one.
        m->_on_exit_clicked();
        QVERIFY(!m->exit_panel->isHidden());
        QVERIFY(m->_walk_to_open.isEmpty());
    }

    // A click on the door mat from across the lobby walks the boss there, and the exit panel opens when he
    // arrives, as when he pokes the door; a movement key on the way calls off both.
    void a_click_on_the_far_exit_mat_opens_the_panel_on_arrival_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("arrives") << false;
        QTest::newRow("a movement key on the way") << true;
    }
    void a_click_on_the_far_exit_mat_opens_the_panel_on_arrival() {
        QFETCH(bool, cancelled);
        auto m = office();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        OfficeWorld& w = m->world_view->office();
        w.boss->place_at(w.elevator_front(), QStringLiteral("down"));
        // Nearer than this the click would count as a tap on the exit itself and not as a walk to
        // it.
        QVERIFY(w.exit_distance() > OfficeWorld::EXIT_TAP_RANGE);
        const QPointF mat(w.exit_rect().center().x(), w.exit_rect().top() + 16);
        // The mat is given in world units and the mouse needs the widget's own pixels, so the
        // point goes through world_to_local first.
        QTest::mouseClick(m->world_view, Qt::LeftButton, {}, m->world_view->world_to_local(mat).toPoint());
        QVERIFY(w.is_walking_to());
        QVERIFY(m->exit_panel->isHidden());
        const auto frames = [&](int n) {
            // Stops as soon as the panel shows, so the count passed in is an upper limit.
            for (int i = 0; i < n && m->exit_panel->isHidden(); ++i)
                FrameClock::shared().tick(1.0 / 60);
        };
        // Gets the boss under way before the key is pressed, so that the key interrupts a walk and
        // not a standing start.
        frames(10);
        if (cancelled) {
            QTest::keyPress(m.get(), Qt::Key_Up);
            // The key has to be down while frames run, because a press and release between two
            // frames could go unnoticed.
            frames(3);
            QTest::keyRelease(m.get(), Qt::Key_Up);
            QVERIFY(!w.is_walking_to());
        }
        // At most 1800 frames, which is 30 seconds in the world but hardly any real time. The
        // cancelled row runs them all, to show that the panel does not open late.
        frames(60 * 30);
        QCOMPARE(m->exit_panel->isHidden(), cancelled);
        // Also checks where the boss ended up: at the door when he arrived, still away from it
        // when the walk was called off.
        QCOMPARE(w.exit_distance() <= Main::NEAR, !cancelled);
        QVERIFY(!w.is_walking_to());
    }

    // Walking up to the back wall with the arrow key, beside the elevator or in front of it, the boss
    // stops on the floor as far from the wall as the elevator's front, not over the wall's face.
    void the_boss_stops_before_the_back_wall_data() {
        QTest::addColumn<double>("dx");
        QTest::newRow("the wall left of the elevator") << -48.0;
        QTest::newRow("the elevator") << 0.0;
        QTest::newRow("the call button right of it") << 48.0;
    }
    void the_boss_stops_before_the_back_wall() {
        QFETCH(double, dx);
        auto m = office();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        OfficeWorld& w = m->world_view->office();
        const QPointF front = w.elevator_front();
        // Starts 48 below the line where he must stop. With dx -48 he goes from (-48, 48) to (-48,
        // 0), counted from the elevator's front.
        w.boss->place_at(front + QPointF(dx, 48), QStringLiteral("up"));
        QTest::keyPress(m.get(), Qt::Key_Up);
        // One and a half seconds of walking, more than 48 units need, so the boss is held by the
        // wall and not by the end of the loop.
        for (int i = 0; i < 90; ++i)
            FrameClock::shared().tick(1.0 / 60);
        QTest::keyRelease(m.get(), Qt::Key_Up);
        QCOMPARE(w.boss->position, front + QPointF(dx, 0));
    }

    // --- keys and clicks -------------------------------------------------------------------------------

    void keys_of_the_office() {
        auto m = office();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        m->activateWindow();
        // Qt gives keyboard focus only within the active window, so the focus checks below need
        // this first.
        QVERIFY(QTest::qWaitForWindowActive(m.get()));

        // A focused text field takes Space as a blank.
        auto* field = new QLineEdit(m->office_screen);
        field->setGeometry(10, 10, 200, 30);
        field->show();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(!m->_can_move_with_keys());
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_A);
        // The blank in front of the "a" is the point: had the office taken Space as a poke, the
        // field would hold just "a".
        QCOMPARE(field->text(), QStringLiteral(" a"));
        field->clearFocus();
        m->setFocus();
        QVERIFY(m->_can_move_with_keys());

        // Space pokes and is used up; a held Space too, without poking again.
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        // Called directly because the return value is what counts: true means that the key is used
        // up and goes no further.
        QVERIFY(m->_office_input(m.get(), &space));
        // The last argument marks the event as an auto-repeat, as a held key sends it.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, QString(), true);
        QVERIFY(m->_office_input(m.get(), &repeat));
        // The movement keys are used up, and still move the boss.
        QTest::keyPress(m.get(), Qt::Key_Left);
        QVERIFY(m->world_view->key_direction().x() < 0);
        QTest::keyRelease(m.get(), Qt::Key_Left);
        QVERIFY(m->world_view->key_direction().isNull());

        // Escape with nothing open is left to others; with the work window open it closes it, once.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // False lets the key travel on, so that Escape still works for whatever else may want it.
        QVERIFY(!m->_office_input(m.get(), &escape));
        m->_open_work(QStringLiteral("alice"), true);
        // The compact window leaves the boss free to walk, which is also how it gets closed by
        // walking away.
        QVERIFY(m->_can_move_with_keys()); // compact
        QTest::keyClick(m.get(), Qt::Key_Escape);
        QVERIFY(!m->work_window->visible());
        QVERIFY(m->selected == QLatin1String("alice")); // one step back: the selection stays

        // An engine gate's dialog holds the office: no walking, and Escape leaves the window behind it alone.
        m->_open_work(QStringLiteral("alice"), true);
        // Puts up the gate's dialog. The callback is empty, as only the showing matters here.
        m->claude_login->open_login_page([] {});
        QVERIFY(m->_gate_showing());
        QVERIFY(!m->_can_move_with_keys());
        QVERIFY(!m->_office_input(m.get(), &escape));
        QTest::keyClick(m.get(), Qt::Key_Escape);
        // Had the shell handled this Escape, the work window would have closed behind the dialog.
        QVERIFY(m->work_window->visible());
        m->claude_login->cancel();
        QVERIFY(!m->_gate_showing());
        m->work_window->close();

        // Nothing moves the boss while the expanded work window or the laptop shows.
        m->_open_work(QStringLiteral("alice"), true);
        m->work_window->set_expanded(true);
        QVERIFY(!m->_can_move_with_keys());
        // Space is not taken while the expanded window shows, so it stays free for typing there.
        QVERIFY(!m->_office_input(m.get(), &space));
        m->work_window->close();
        m->_open_boss_laptop();
        QVERIFY(!m->_can_move_with_keys());
        m->office_screen->hide();
        QVERIFY(!m->_can_move_with_keys());
    }

    // Back and Escape close the topmost first: a full-size picture over the work window (focused or
    // not), then the boss laptop drawn over the work window, then the work window itself.
    void back_closes_the_topmost_first_data() {
        // Both keys run through the same steps. Back is the one a phone sends, and it is kept as
        // an int for the data column.
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Back") << int(Qt::Key_Back);
    }
    void back_closes_the_topmost_first() {
        QFETCH(int, key);
        auto m = office();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        m->_open_work(QStringLiteral("alice"), true);
        QVERIFY(m->work_window->visible());
        m->work_window->_open_image(QStringLiteral(".quorvel/images/20260101-120000-abcd.png"));
        // Held in a QPointer because closing may delete the overlay. The pointer then turns null,
        // and the wait below accepts either gone or hidden.
        QPointer<PictureOverlay> picture = m->findChild<PictureOverlay*>();
        QVERIFY(picture && picture->isVisible());
        QTest::keyClick(picture.data(), Qt::Key(key));
        QTRY_VERIFY(!picture || !picture->isVisible());
        QVERIFY(m->work_window->visible());

        m->_open_boss_laptop();
        QVERIFY(m->boss_laptop->visible() && m->work_window->visible());
        // A file link raises the viewer over both: it goes first (opened on a file, one step closes it).
        emit m->work_window->file_requested(QStringLiteral("alice"), QStringLiteral("docs/plan.md"));
        QVERIFY(m->laptop_viewer->visible());
        // Sent to the root screen and not to the viewer, so the shell itself must find out what
        // lies on top. The same holds for the two presses after it.
        QTest::keyClick(m.get(), Qt::Key(key));
        QTRY_VERIFY(!m->laptop_viewer->visible());
        // Each step checks that the windows underneath are still open, since one press that closed
        // two would otherwise go unseen.
        QVERIFY(m->boss_laptop->visible() && m->work_window->visible());
        QTest::keyClick(m.get(), Qt::Key(key));
        QTRY_VERIFY(!m->boss_laptop->visible());
        QVERIFY(m->work_window->visible());
        QTest::keyClick(m.get(), Qt::Key(key));
        QTRY_VERIFY(!m->work_window->visible());
    }

    void a_press_beside_the_laptop_closes_it() {
        auto m = office();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        m->_open_boss_laptop();
        QVERIFY(m->boss_laptop->visible());
        // Inside the laptop: it stays.
        QTest::mouseClick(m->boss_laptop, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(m->boss_laptop->visible());
        // A dialog window of its own keeps its presses.
        QWidget dialog;
        dialog.resize(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog has no parent and is a window of its own. A press there is not on the office,
        // even though it is outside the laptop.
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(m->boss_laptop->visible());
        // On the office beside it: it closes, and the world has its input back.
        QTest::mouseClick(m->world_view, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!m->boss_laptop->visible());
        QVERIFY(m->world_view->input_enabled());
    }

    // --- requests --------------------------------------------------------------------------------------

    void menu_requests_reach_the_home_pc() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        auto m = connected(stub);
        // Waits for the staff data as well as for the screen, because the requests below are about
        // employees the shell must know by then.
        QTRY_VERIFY(m->office_shown() && m->staff.is_active(QStringLiteral("frank")));

        // Without a selection nothing is sent.
        m->selected.clear();
        // Checked only later: had this one been sent, the count of rehire requests would be 2 and
        // not 1.
        m->_on_menu_action(QStringLiteral("rehire"));
        // rehire brings the offline frank back; the state event updates the record.
        m->selected = QStringLiteral("frank");
        m->_on_menu_action(QStringLiteral("rehire"));
        QTRY_COMPARE(m->_find(QStringLiteral("frank")).value(QStringLiteral("state")).toString(), QStringLiteral("idle"));
        QCOMPARE(stub.received_types().count(QStringLiteral("rehire")), 1);

        // A refused request says why.
        stub.set_failure(QStringLiteral("approve"), QStringLiteral("지금은 안 돼요"));
        m->selected = QStringLiteral("bob");
        m->_on_menu_action(QStringLiteral("deny"));
        QTRY_COMPARE(m->toast_text(), QStringLiteral("오류: 지금은 안 돼요"));
        QJsonObject sent;
        // Goes through all that was received and keeps the last approve request, as connecting and
        // rehiring have sent others before it.
        for (const QJsonObject& f : stub.received()) {
            if (f.value(QStringLiteral("type")) == QLatin1String("approve"))
                sent = f;
        }
        QCOMPARE(sent.value(QStringLiteral("type")).toString(), QStringLiteral("approve"));
        QCOMPARE(sent.value(QStringLiteral("name")).toString(), QStringLiteral("bob"));
        // Compared as a JSON value, so a missing field fails too. toBool() would read it as false
        // and pass.
        QCOMPARE(sent.value(QStringLiteral("allow")), QJsonValue(false));
    }
};

QTEST_MAIN(TestSelect)
#include "tst_select.moc"
