// The boss's role and the routing of the home PC's events into the shell's lists, screens and toasts.
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/floors.h"
#include "core/peer_text.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "shell/main.h"
#include "shell/shell_fixture.h"
#include "work/handoff/step_card.h"
#include "work/work_window.h"
#include "world/world_overlays.h"
#include "world/world_view.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The display name is the name in capitals, so an expected text with "ALICE" proves that the shell
// shows `displayName` and not the raw `name`.
QJsonObject emp(const QString& name, const QString& state = QStringLiteral("idle")) {
    return {{QStringLiteral("name"), name}, {QStringLiteral("state"), state}, {QStringLiteral("displayName"), name.toUpper()}};
}
// Shapes a version reply for `_check_versions`. With an empty `me` the key is left out altogether,
// which differs from sending an empty record.
QJsonObject info(int api, const QJsonObject& me = {}) {
    QJsonObject result{{QStringLiteral("api"), api}, {QStringLiteral("version"), QStringLiteral("9.9")}};
    if (!me.isEmpty())
        result.insert(QStringLiteral("me"), me);
    return {{QStringLiteral("ok"), true}, {QStringLiteral("result"), result}};
}
// Carries neither `perms` nor `teams`; tests that need a permission insert it into a copy.
const QJsonObject EXEC{{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("김철수")}};
} // namespace

// Most tests build an unconnected shell with `fresh()`, feed it events through `_on_event` or
// version replies through `_check_versions`, and then read its lists, toasts and badge directly.
// Only the seat test at the end opens a real connection to a stub.
class TestEvents : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // Shared by all tests and never reset, so a test may rely only on how far it advances the
    // clock itself, not on an absolute time.
    FakeClock _clock;

    // A new shell for each test or data row, so lists, role and toasts start clean. The fake clock
    // goes in before the employees, and `alice` is at index 0 and `bob` at index 1, which later
    // checks by position depend on.
    std::unique_ptr<Main> fresh() {
        auto m = std::make_unique<Main>();
        m->clock = &_clock;
        m->_set_employees({emp(QStringLiteral("alice")), emp(QStringLiteral("bob")),
                           QJsonObject{{QStringLiteral("name"), QStringLiteral("carl")}, {QStringLiteral("fired"), true}}});
        return m;
    }

private slots:
    void initTestCase() {
        // Set before any shell is built, so that what the shells keep in the user folder goes to a
        // temporary one that is removed with the test object.
        AppPaths::set_user_dir(_dir.path());
        use_test_credentials();
    }

    void role_guess_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("teams");
        QTest::newRow("own floor") << "quorvel-home-a" << "" << QStringList();
        // The capitals are deliberate: the membership lists "quorvel-home-x", so this row passes
        // only if nodes are compared without regard to case.
        QTest::newRow("executive floor") << "QUORVEL-HOME-X" << "exec" << QStringList{QStringLiteral("web")};
        // This floor's entry has no `teams` key at all; the role must still be found, with an
        // empty team list.
        QTest::newRow("executive floor of no teams") << "quorvel-home-y" << "exec" << QStringList();
        QTest::newRow("visit floor") << "quorvel-home-v" << "guest" << QStringList();
        QTest::newRow("unknown node") << "nowhere" << "" << QStringList();
    }
    // Each row starts from the same three sources: one own floor, one membership with two floors
    // and one visit. The role follows from which of them holds the node, and a node found in none
    // of them gives no role, just as an own floor does.
    void role_guess() {
        QFETCH(QString, node);
        QFETCH(QString, role);
        QFETCH(QStringList, teams);
        auto m = fresh();
        m->floors->list = {QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-a")}}};
        m->floors->memberships = {QJsonObject{
            {QStringLiteral("id"), QStringLiteral("m1")},
            {QStringLiteral("company_name"), QStringLiteral("옆회사")},
            {QStringLiteral("owner_name"), QStringLiteral("박사장")},
            {QStringLiteral("perms"), QJsonArray{QStringLiteral("terminal")}},
            {QStringLiteral("floors"), QJsonArray{QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-x")},
                                                              {QStringLiteral("teams"), QJsonArray{QStringLiteral("web")}}},
                                                  QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-y")}}}}}};
        m->floors->visit = {{QStringLiteral("id"), QStringLiteral("v1")},
                            {QStringLiteral("company_name"), QStringLiteral("손님회사")},
                            {QStringLiteral("floor"), QJsonObject{{QStringLiteral("node"), QStringLiteral("quorvel-home-v")}}}};
        m->me = EXEC; // a guess for an own floor forgets an executive's record
        m->_guess_role(node);
        QCOMPARE(m->me.value(QStringLiteral("role")).toString(), role);
        // A guessed role must also raise the server level to at least 3, because below that level
        // roles are not honoured. This shell never connected, so the level can only come from the
        // guess.
        if (!role.isEmpty())
            QVERIFY(m->server_api >= 3);
        QStringList got;
        for (const QJsonValue& t : m->me.value(QStringLiteral("teams")).toArray())
            got << t.toString();
        QCOMPARE(got, teams);
        // The flag is static and outlives each row's shell, so a guess must clear it as well as
        // set it: the visit row runs after two executive rows and expects false.
        QCOMPARE(StepCard::read_only, role == QLatin1String("exec"));
        // The badge is updated only after the current floor is set to the guessed node. Its text
        // takes the company and owner names from the membership that holds that floor.
        m->floors->current = node;
        m->_update_exec_badge();
        if (role == QLatin1String("exec"))
            QCOMPARE(m->exec_badge->text(), QStringLiteral("임원 · 옆회사 · 박사장 사장님"));
        // A guest sees the badge too; it stays hidden only when there is no role.
        QCOMPARE(!m->exec_badge->isHidden(), !role.isEmpty());
    }

    void server_word_and_permissions() {
        auto m = fresh();
        // At level 2 the `me` record is ignored although it names an executive, so the shell keeps
        // the owner's full permissions. The same record at level 3 takes effect below.
        m->_check_versions(info(2, EXEC)); // roles need level 3
        QVERIFY(!m->is_exec());
        QVERIFY(m->has_perm(QStringLiteral("hire")));
        m->_check_versions(info(3, EXEC));
        QVERIFY(m->is_exec());
        // An executive has only the permissions listed in the record, and `EXEC` lists none.
        QVERIFY(!m->has_perm(QStringLiteral("terminal")));
        QCOMPARE(m->exec_badge->text(), QStringLiteral("임원 · 김철수"));
        QJsonObject exec_terminal = EXEC;
        exec_terminal.insert(QStringLiteral("perms"), QJsonArray{QStringLiteral("terminal")});
        m->_check_versions(info(3, exec_terminal));
        QVERIFY(m->has_perm(QStringLiteral("terminal")));
        // The new record replaces the old one whole. This one has no `perms`, yet the terminal is
        // allowed: for a guest a missing list does not deny it as it does for an executive.
        m->_check_versions(info(3, {{QStringLiteral("role"), QStringLiteral("guest")}}));
        QVERIFY(m->is_guest());
        QVERIFY(m->has_perm(QStringLiteral("terminal")));
        QVERIFY(!m->_can_work_lang());
        // The badge is a bar over the office: a megabyte of a name shows cut.
        const QString huge(1'000'000, u'김');
        // The expected text is built with the same `PeerText::cut`, so the test holds whatever
        // length the cut allows.
        m->_check_versions(info(3, {{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), huge}}));
        QCOMPARE(m->exec_badge->text(), QStringLiteral("임원 · %1").arg(PeerText::cut(huge)));
    }

    void state_events_patch_every_list() {
        auto m = fresh();
        QJsonObject waiting = emp(QStringLiteral("alice"));
        waiting.insert(QStringLiteral("waitingLabel"), QStringLiteral("옛 라벨"));
        m->_set_employees({waiting, emp(QStringLiteral("bob"))});
        // Counted from here because setting the employees may already have refreshed the world.
        const int before = m->world_view->refreshes();
        m->_on_event({{QStringLiteral("event"), QStringLiteral("state")}, {QStringLiteral("name"), QStringLiteral("alice")},
                      {QStringLiteral("state"), QStringLiteral("needs_trust")}, {QStringLiteral("detail"), QStringLiteral("/w")}});
        QCOMPARE(m->employees().at(0).toObject().value(QStringLiteral("state")).toString(), QStringLiteral("needs_trust"));
        QCOMPARE(m->all_employees().at(0).toObject().value(QStringLiteral("detail")).toString(), QStringLiteral("/w"));
        // The event carries no `waitingLabel`, so the old one must go: a state event replaces the
        // details of the previous state and does not merge with them.
        QVERIFY(!m->all_employees().at(0).toObject().contains(QStringLiteral("waitingLabel")));
        QCOMPARE(m->toast_text(), QStringLiteral("ALICE: 이 폴더에서 일해도 되는지 확인이 필요해요"));
        QCOMPARE(m->world_view->refreshes(), before + 1);
        QCOMPARE(m->world_view->employees().at(0).toObject().value(QStringLiteral("state")).toString(), QStringLiteral("needs_trust"));

        // The open laptop hears the change too.
        m->boss_laptop->open(m->all_employees(), m->teams);
        m->_on_event({{QStringLiteral("event"), QStringLiteral("state")}, {QStringLiteral("name"), QStringLiteral("bob")},
                      {QStringLiteral("state"), QStringLiteral("offline")}});
        // The laptop was opened with its own list of employees, so the event has to be passed on
        // to it as well.
        QCOMPARE(m->boss_laptop->_find(QStringLiteral("bob")).value(QStringLiteral("state")).toString(), QStringLiteral("offline"));
        m->boss_laptop->close();

        // The same state again: the detail changes, no toast.
        m->toast_panel->hide();
        // Hiding the panel first makes `toast_text()` empty, so a toast left from the earlier
        // event cannot be mistaken for a new one.
        m->_on_event({{QStringLiteral("event"), QStringLiteral("state")}, {QStringLiteral("name"), QStringLiteral("alice")},
                      {QStringLiteral("state"), QStringLiteral("needs_trust")}, {QStringLiteral("detail"), QStringLiteral("/x")}});
        QVERIFY(m->toast_text().isEmpty());
        // Unknown or fired employees are ignored.
        m->_on_event({{QStringLiteral("event"), QStringLiteral("state")}, {QStringLiteral("name"), QStringLiteral("carl")},
                      {QStringLiteral("state"), QStringLiteral("working")}});
        QVERIFY(m->toast_text().isEmpty());
        // An event without a listener refreshes the world too.
        m->_on_event({{QStringLiteral("event"), QStringLiteral("nobody.listens")}});
        // Five events were sent since `before`: alice twice, bob, carl and the one nobody listens
        // to. Each refreshes the world exactly once, even when it is ignored, and opening or
        // closing the laptop adds nothing.
        QCOMPARE(m->world_view->refreshes(), before + 5);
    }

    void approval_notices_by_role_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("toast");
        QTest::newRow("owner") << "" << false << "ALICE: 사장님 확인이 필요해요 (김임원)";
        // While a question is pending, the approval state that follows adds no toast of its own.
        QTest::newRow("owner, question pending") << "" << true << "";
        QTest::newRow("executive") << "exec" << false << "ALICE: 사장 승인 대기";
        QTest::newRow("guest") << "guest" << false << "";
    }
    // The same approval event gives three results: the owner is asked to confirm and sees the
    // instructor's label, an executive reads that the owner's approval is awaited, and a guest
    // sees nothing.
    void approval_notices_by_role() {
        QFETCH(QString, role);
        QFETCH(bool, question);
        QFETCH(QString, toast);
        auto m = fresh();
        // An empty role skips the version reply, which leaves the shell as the owner's.
        if (!role.isEmpty())
            m->_check_versions(info(3, {{QStringLiteral("role"), role}}));
        m->toast_panel->hide();
        if (question)
            m->_on_event({{QStringLiteral("event"), QStringLiteral("question")}, {QStringLiteral("name"), QStringLiteral("alice")},
                          {QStringLiteral("question"), QJsonObject{{QStringLiteral("questions"), QJsonArray()}}}});
        // The question raises a toast itself; hiding it here leaves only what the approval event
        // shows.
        m->toast_panel->hide();
        m->_on_event({{QStringLiteral("event"), QStringLiteral("state")}, {QStringLiteral("name"), QStringLiteral("alice")},
                      {QStringLiteral("state"), QStringLiteral("needs_approval")},
                      {QStringLiteral("instructorLabel"), QStringLiteral("김임원")}});
        QCOMPARE(m->toast_text(), toast);
    }

    void questions_and_done_toasts() {
        auto m = fresh();
        m->_on_event({{QStringLiteral("event"), QStringLiteral("question")}, {QStringLiteral("name"), QStringLiteral("bob")},
                      {QStringLiteral("question"), QJsonObject{{QStringLiteral("questions"), QJsonArray()}}}});
        QCOMPARE(m->toast_text(), QStringLiteral("BOB가 질문합니다 (직원 앞에서 [업무]로 답해 주세요)"));
        // The question is also stored in the employee's record, where the approval check and the
        // work window can find it, not just announced.
        QVERIFY(m->employees().at(1).toObject().value(QStringLiteral("question")).isObject());
        m->toast_panel->hide();
        // A null question means it is over: the record's value becomes null and nothing is
        // announced.
        m->_on_event({{QStringLiteral("event"), QStringLiteral("question")}, {QStringLiteral("name"), QStringLiteral("bob")},
                      {QStringLiteral("question"), QJsonValue::Null}});
        QVERIFY(m->employees().at(1).toObject().value(QStringLiteral("question")).isNull());
        QVERIFY(m->toast_text().isEmpty());

        // A reply and a messenger entry within 15 s: one done toast.
        m->_on_event({{QStringLiteral("event"), QStringLiteral("reply")}, {QStringLiteral("name"), QStringLiteral("bob")},
                      {QStringLiteral("text"), QStringLiteral("다 했어요")}});
        QCOMPARE(m->toast_text(), QStringLiteral("BOB님이 업무를 끝냈어요"));
        // Checked for null before the next line reads its lines, since a failed check returns from
        // the test at once.
        QVERIFY(m->world_view->overlays()->bubble(QStringLiteral("bob")));
        QCOMPARE(m->world_view->overlays()->bubble(QStringLiteral("bob"))->lines, QStringList{QStringLiteral("다 했어요")});
        m->toast_panel->hide();
        // 14999 ms after the reply's toast the messenger entry is still within the 15 s, so it
        // stays silent, though it still counts as unread.
        _clock.advance(14999);
        m->_on_event({{QStringLiteral("event"), QStringLiteral("messenger")}, {QStringLiteral("name"), QStringLiteral("bob")},
                      {QStringLiteral("entry"), QJsonObject()}});
        QVERIFY(m->toast_text().isEmpty());
        QCOMPARE(m->boss_laptop->unread(QStringLiteral("bob")), 1);
        // Now exactly 15000 ms have passed since the toast, and the next one is allowed. The limit
        // is therefore exclusive, and the silent entry at 14999 ms did not restart the period.
        _clock.advance(1);
        m->_on_event({{QStringLiteral("event"), QStringLiteral("reply")}, {QStringLiteral("name"), QStringLiteral("bob")}});
        QCOMPARE(m->toast_text(), QStringLiteral("BOB님이 업무를 끝냈어요"));

        // A reply to the open work window reloads it instead.
        m->work_window->open(m->_find(QStringLiteral("alice")));
        m->toast_panel->hide();
        m->_on_event({{QStringLiteral("event"), QStringLiteral("reply")}, {QStringLiteral("name"), QStringLiteral("alice")}});
        QVERIFY(m->toast_text().isEmpty());
    }

    // The work window shows one employee: another one's reply toasts as usual, and another one's
    // suggestion waits for its own window instead of landing in this one.
    void reply_and_suggestion_of_another_employee_leave_the_work_window_alone() {
        auto m = fresh();
        m->work_window->open(m->_find(QStringLiteral("alice")));
        // Without an open window the checks below would pass or fail for the wrong reason, so this
        // is established first.
        QVERIFY(m->work_window->visible());
        const auto event = [&](const QString& name, const QString& ev, const QString& text) {
            m->_on_event({{QStringLiteral("event"), ev}, {QStringLiteral("name"), name}, {QStringLiteral("text"), text}});
        };
        event(QStringLiteral("bob"), QStringLiteral("suggestion"), QStringLiteral("테스트도 돌려 볼까요?"));
        // Bob's suggestion comes first, while the window has none, so any text here could only be
        // his.
        QCOMPARE(m->work_window->suggestion(), QString());
        event(QStringLiteral("alice"), QStringLiteral("suggestion"), QStringLiteral("배포할까요?"));
        QCOMPARE(m->work_window->suggestion(), QStringLiteral("배포할까요?"));

        m->toast_panel->hide();
        event(QStringLiteral("bob"), QStringLiteral("reply"), QStringLiteral("다 했어요"));
        QCOMPARE(m->toast_text(), QStringLiteral("BOB님이 업무를 끝냈어요"));
        // Bob's reply raises his toast but must not clear the suggestion that alice's window is
        // showing.
        QCOMPARE(m->work_window->suggestion(), QStringLiteral("배포할까요?"));
        m->toast_panel->hide();
        event(QStringLiteral("alice"), QStringLiteral("reply"), QStringLiteral("배포했어요"));
        QVERIFY(m->toast_text().isEmpty()); // her open window takes the reply instead
    }

    // The work window shows no toasts of its own: its lines go to the shell's.
    void work_window_lines_toast_in_the_shell() {
        auto m = fresh();
        m->toast_panel->hide();
        // The signal is emitted directly, so this covers only the connection from the window to
        // the shell's toast, not the situations in which the window sends it.
        emit m->work_window->toast_requested(QStringLiteral("ALICE님에게 보내지 못한 글을 입력칸에 다시 넣어 두었어요"));
        QCOMPARE(m->toast_text(), QStringLiteral("ALICE님에게 보내지 못한 글을 입력칸에 다시 넣어 두었어요"));
    }

    // Events that name nobody (no `name`, an empty one, or one that is not text) toast nothing.
    void events_without_a_name_toast_nothing_data() {
        QTest::addColumn<QJsonValue>("name");
        QTest::newRow("empty") << QJsonValue(QString());
        // Undefined marks the row in which the key is left out; the test checks for it before
        // inserting the name.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("number") << QJsonValue(7);
    }
    void events_without_a_name_toast_nothing() {
        QFETCH(QJsonValue, name);
        auto m = fresh();
        for (const char* event : {"reply", "messenger", "state", "question"}) {
            // One object carries the fields of all four kinds of event, so a missing toast can be
            // due only to the name and not to an absent `text`, `state` or `question`.
            QJsonObject ev{{QStringLiteral("event"), QLatin1String(event)},
                           {QStringLiteral("text"), QStringLiteral("다 했어요")},
                           {QStringLiteral("state"), QStringLiteral("needs_trust")},
                           {QStringLiteral("question"), QJsonObject()},
                           {QStringLiteral("entry"), QJsonObject()}};
            if (!name.isUndefined())
                ev.insert(QStringLiteral("name"), name);
            m->_on_event(ev);
            // Checked after each event, with its kind as the failure message, because the same
            // shell takes all four in turn.
            QVERIFY2(m->toast_text().isEmpty(), event);
        }
        // The same events naming someone do toast.
        m->_on_event({{QStringLiteral("event"), QStringLiteral("reply")}, {QStringLiteral("name"), QStringLiteral("bob")}});
        // The counterpart to the silent cases: it shows that this shell can toast at all, and that
        // the nameless events did not use up bob's done toast.
        QCOMPARE(m->toast_text(), QStringLiteral("BOB님이 업무를 끝냈어요"));
    }

    void staged_looks_differ() {
#ifndef QUORVEL_DEBUG_BUILD
        // `QSKIP` returns from the function, so in other builds nothing below it runs.
        QSKIP("staging switches exist only in debug builds");
#endif
        qputenv("OFFICE_FAKE_LOOKS", "1");
        auto m = fresh();
        // The switch is needed only while `fresh()` builds the shell. Clearing it before the first
        // check matters, as a failing check returns early and would leave it set for the tests
        // that follow.
        qunsetenv("OFFICE_FAKE_LOOKS");
        const QString a = m->all_employees().at(0).toObject().value(QStringLiteral("look")).toString();
        const QString b = m->all_employees().at(1).toObject().value(QStringLiteral("look")).toString();
        QVERIFY(a.startsWith(QStringLiteral("m1-")));
        QVERIFY(b.startsWith(QStringLiteral("f0-")));
        QVERIFY(a != b);
    }

    void lists_and_wrong_types() {
        auto m = fresh();
        m->teams = {QJsonObject{{QStringLiteral("name"), QStringLiteral("web")}}};
        m->_on_event({{QStringLiteral("event"), QStringLiteral("employees")},
                      {QStringLiteral("employees"), QJsonArray{emp(QStringLiteral("dana"))}}});
        // A missing key and a wrong type are handled differently: without `teams` the list stays,
        // while `teams: 3` in the next event empties it.
        QCOMPARE(m->teams.size(), 1); // no `teams`: kept
        QCOMPARE(m->employees().size(), 1);
        m->_on_event({{QStringLiteral("event"), QStringLiteral("employees")}, {QStringLiteral("employees"), QStringLiteral("x")},
                      {QStringLiteral("teams"), 3}});
        // A text in place of the employee array counts as an empty list, so the previous employee
        // does not linger.
        QVERIFY(m->employees().isEmpty());
        QVERIFY(m->teams.isEmpty());
        m->_on_event({{QStringLiteral("event"), QStringLiteral("queue")}, {QStringLiteral("items"), QJsonObject()}});
        QVERIFY(m->queue().isEmpty());
        m->_on_event({{QStringLiteral("event"), QStringLiteral("suggestion")}, {QStringLiteral("name"), QStringLiteral("dana")},
                      {QStringLiteral("text"), QStringLiteral("테스트 돌리기")}});
        // The employee list is empty by now, so the suggestion is kept by name alone and needs no
        // matching record.
        QCOMPARE(m->_suggestions.value(QStringLiteral("dana")), QStringLiteral("테스트 돌리기"));
    }

    void offline_and_login_alerts() {
        auto m = fresh();
        QJsonObject off = emp(QStringLiteral("alice"), QStringLiteral("offline"));
        off.insert(QStringLiteral("detailCode"), QStringLiteral("ai_exited"));
        off.insert(QStringLiteral("detail"), QStringLiteral("AI 종료"));
        QJsonObject login = emp(QStringLiteral("bob"));
        login.insert(QStringLiteral("mcpNeedsLogin"), QJsonArray{QStringLiteral("github")});
        m->_set_employees({off, login});
        // Both employees give cause for an alert, but the bar shows one at a time and the offline
        // one comes first.
        QCOMPARE(m->_alert_key, QStringLiteral("off:alice"));
        QVERIFY(m->alert_text->text().startsWith(QStringLiteral("ALICE 퇴근함 (")));
        m->_hide_alert(); // dismissed: the next alert shows, this one stays away while it lasts
        m->_check_mcp_alerts();
        // Alice is still offline, yet the check moves on to bob because her alert was dismissed.
        // The key joins the employee and the service, so each login problem can be dismissed
        // separately.
        QCOMPARE(m->_alert_key, QStringLiteral("bob:github"));
        QCOMPARE(m->alert_text->text(), QStringLiteral("BOB의 Github 로그인이 풀렸습니다. 다시 로그인해야 쓸 수 있어요."));
        // A successful login closes bob's alert, and alice's dismissed one does not return in its
        // place.
        m->_on_event({{QStringLiteral("event"), QStringLiteral("mcp.login")}, {QStringLiteral("name"), QStringLiteral("bob")},
                      {QStringLiteral("ok"), true}});
        QVERIFY(m->alert_bar->isHidden());
    }

    void seats_go_out_only_from_the_owner() {
        // Declared before the shell, so it outlives the shell's connection to it.
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        auto m = fresh();
        const QJsonObject map{{QStringLiteral("seats"), QJsonObject{{QStringLiteral("alice"), 0}}},
                              {QStringLiteral("zones"), QJsonObject()}};
        m->_on_seats_assigned(map); // not connected: nothing
        m->connect_panel->fill(QStringLiteral("127.0.0.1"), QString::number(stub.port()), QStringLiteral("demo-key"));
        m->_on_connect_pressed(false);
        // Waiting for the level as well as the office makes sure the version reply has been
        // handled before `me` is set by hand below.
        QTRY_VERIFY(m->office_shown() && m->server_api == 3);
        m->me = EXEC;
        m->_on_seats_assigned(map);
        // An empty record is the owner's, so this third call is the one that may send the map; the
        // first had no connection and the second was an executive's.
        m->me = {};
        m->_on_seats_assigned(map);
        // The office sends its own seat map when the demo company's employees sit down; only
        // the one sent for this map counts here.
        const auto sent_for_map = [&stub, &map] {
            int n = 0;
            for (const QJsonObject& frame : stub.received())
                if (frame.value(QStringLiteral("type")).toString() == QLatin1String("seats.set") &&
                    frame.value(QStringLiteral("seats")) == map.value(QStringLiteral("seats")))
                    ++n;
            return n;
        };
        QTRY_COMPARE(sent_for_map(), 1);
        m->_apply_shared_seats({{QStringLiteral("seats"), 5}, {QStringLiteral("zones"), QJsonObject()}});
        // Even a malformed reply settles who decides the seats; only its contents are dropped, so
        // the number 5 leaves an empty map.
        QVERIFY(m->world_view->has_seat_authority());
        QVERIFY(m->world_view->seats().isEmpty()); // not a record: {}
    }
};

QTEST_MAIN(TestEvents)
#include "tst_events.moc"
