// The executives app against the stand-in account service and home servers: the team picker, making
// and cancelling invites, changing executives, the activity log's pages and the usage by instructor.
#include "apps/execs/exec_app.h"
#include "apps/office_kit.h"
#include "laptop/usage_page.h"

#include <QDialog>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTranslator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QJsonObject entry(int i, const QString& kind = u"send"_s) {
    return {{u"ts"_s, QDateTime::currentDateTimeUtc().addSecs(-i * 60).toString(Qt::ISODate)},
            {u"role"_s, i % 2 ? u"exec"_s : u"owner"_s}, {u"name"_s, u"윤임원"_s}, {u"kind"_s, kind},
            {u"queued"_s, false}, {u"employee"_s, u"alice"_s}, {u"text"_s, u"일 %1"_s.arg(i)}};
}

QJsonObject usage(double tokens) {
    return {{u"input"_s, tokens}, {u"output"_s, 0}, {u"cacheWrite"_s, 0}, {u"cacheRead"_s, 0}, {u"responses"_s, 1}, {u"cost"_s, 0.5}};
}

} // namespace

class TestExecApp : public QObject {
    Q_OBJECT

    QTemporaryDir _user_dir;
    std::unique_ptr<Office> _o;
    ExecApp* _app = nullptr;

    void start() {
        _o = std::make_unique<Office>();
        QString why;
        QVERIFY2(_o->start(&why), qPrintable(why));
        _app = _o->open_app<ExecApp>(u"execs"_s);
        QVERIFY(_app);
    }
    void tab(const QString& t) {
        QPushButton* b = _app->findChild<QPushButton*>(u"exec_tab_"_s + t);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(_app->tab(), t);
    }
    QLabel* notice() const {
        for (QLabel* l : _app->findChildren<QLabel*>())
            if (l->parentWidget() == _app && l->isVisible() && !l->text().isEmpty())
                return l;
        return nullptr;
    }
    QString notice_text() const { return notice() ? notice()->text() : QString(); }
    // The visible button of that name, waiting a little for it when `wait`.
    QPushButton* one(const QString& name, bool wait = true) const {
        const QList<QPushButton*> found = buttons_called(_app, name, wait ? 1 : 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(const QString& name) {
        QPushButton* b = nullptr;
        QVERIFY2((b = one(name)) != nullptr, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The toggle of that team of that floor, waiting a little for it when `wait`.
    QPushButton* team_toggle(const QString& floor, const QString& team, bool wait = true) const {
        QPushButton* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QPushButton* b : _app->findChildren<QPushButton*>())
                    if (b->isVisible() && b->property("floor").toString() == floor && b->property("team").toString() == team)
                        return (found = b) != nullptr;
                return false;
            },
            wait ? 5000 : 0);
        return found;
    }
    QLineEdit* field(const QString& floor) const {
        QLineEdit* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QLineEdit* f : _app->findChildren<QLineEdit*>(u"picker_field"_s))
                    if (f->isVisible() && f->property("floor").toString() == floor)
                        return (found = f) != nullptr;
                return false;
            },
            5000);
        return found;
    }
    QList<QJsonObject> account_bodies(const QByteArray& method, const QString& path) const {
        QList<QJsonObject> out;
        for (const AccountStub::Request& r : _o->account->received())
            if (r.method == method && r.path == path)
                out.append(r.json());
        return out;
    }

private slots:
    void initTestCase() {
        AppPaths::set_user_dir(_user_dir.path());
        Lang::choose(u"ko"_s);
    }
    void cleanup() {
        _app = nullptr;
        _o.reset();
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    void texts() {
        QCOMPARE(ExecApp::_when(QString()), u"?"_s);
        QCOMPARE(ExecApp::_perms_text({}), u"지시만"_s);
        QCOMPARE(ExecApp::_perms_text({u"terminal"_s, u"hire"_s}), u"채용·해고, 직원 화면 보기"_s);
        const QDateTime local = QDateTime::fromString(u"2026-03-05T00:07:00Z"_s, Qt::ISODate).toLocalTime();
        const int h = local.time().hour();
        QCOMPARE(ExecApp::_when(u"2026-03-05T00:07:00.123Z"_s),
                 u"%1월 %2일 %3 %4:07"_s.arg(local.date().month()).arg(local.date().day())
                     .arg(h < 12 ? u"오전"_s : u"오후"_s).arg(h % 12 == 0 ? 12 : h % 12));
    }

    // The date and 12-hour time of an invite, in Korean and in English, across noon and midnight.
    void when_by_hour_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("ko");
        QTest::addColumn<QString>("en");
        QTest::newRow("0 h") << 0 << u"3월 5일 오전 12:07"_s << u"3/5 12:07 AM"_s;
        QTest::newRow("11 h") << 11 << u"3월 5일 오전 11:07"_s << u"3/5 11:07 AM"_s;
        QTest::newRow("12 h") << 12 << u"3월 5일 오후 12:07"_s << u"3/5 12:07 PM"_s;
        QTest::newRow("13 h") << 13 << u"3월 5일 오후 1:07"_s << u"3/5 1:07 PM"_s;
        QTest::newRow("23 h") << 23 << u"3월 5일 오후 11:07"_s << u"3/5 11:07 PM"_s;
    }
    void when_by_hour() {
        QFETCH(int, hour);
        QFETCH(QString, ko);
        QFETCH(QString, en);
        const QString iso =
            QDateTime(QDate(2026, 3, 5), QTime(hour, 7)).toUTC().toString(Qt::ISODate).replace(u"Z"_s, u".123Z"_s);
        QCOMPARE(ExecApp::_when(iso), ko);
        QTranslator english;
        QVERIFY(english.load(u":/i18n/quorvel_en.qm"_s));
        QCoreApplication::installTranslator(&english);
        const QString shown = ExecApp::_when(iso);
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(shown, en);
    }

    // Floors and teams read in the company's floor order, an unknown floor by its id's start.
    void floor_teams_text() {
        start();
        const QJsonObject ft{{u"fl-lab"_s, QJsonArray{u"research"_s, u"infra"_s}},
                             {u"aaa-unknown-floor"_s, QJsonArray{u"x"_s}},
                             {u"fl-home"_s, QJsonArray{u"web"_s}}};
        QCOMPARE(_app->_floor_teams_text(ft),
                 u"1층 본사: web 팀 · 2층 연구소: research 팀, infra 팀 · 알 수 없는 층 (aaa-unkn): x 팀"_s);
        QCOMPARE(_app->_floor_teams_text(QJsonArray{u"web"_s}), QString());
    }

    // A typed "hq" is refused with the account text; another typed name joins as a toggle, on.
    void typed_team_names() {
        start();
        QLineEdit* f = field(u"fl-home"_s);
        QVERIFY(f);
        QTest::keyClicks(f, u"hq"_s);
        QTest::keyClick(f, Qt::Key_Return);
        QCOMPARE(notice_text(), u"기본 팀(hq)은 사장님 전용이라 맡길 수 없습니다."_s);
        QVERIFY(!team_toggle(u"fl-home"_s, u"hq"_s, false));
        f->clear();
        QTest::keyClicks(f, u"  design "_s);
        QTest::keyClick(f, Qt::Key_Return);
        QPushButton* t = team_toggle(u"fl-home"_s, u"design"_s);
        QVERIFY(t);
        QVERIFY(t->isChecked());
        QVERIFY(t->text().startsWith(u"✓ "_s));
        // A peer's "&" is shown as itself.
        f = field(u"fl-home"_s);
        QTest::keyClicks(f, u"r&d"_s);
        QTest::keyClick(f, Qt::Key_Return);
        QPushButton* rd = team_toggle(u"fl-home"_s, u"r&d"_s);
        QVERIFY(rd);
        QCOMPARE(rd->text(), u"✓ r&&d 팀"_s);
        // The current floor offers its own teams at once.
        QVERIFY(team_toggle(u"fl-home"_s, u"web"_s));
        QVERIFY(!team_toggle(u"fl-home"_s, u"web"_s)->isChecked());
    }

    // With teams and no permission the invite sends an empty list and reads "지시만"; cancelling the
    // code shown last removes its section.
    void invite_and_cancel() {
        start();
        click(u"invite_create"_s);
        QCOMPARE(notice_text(), u"맡길 팀을 하나 이상 골라 주세요"_s);
        QVERIFY(account_bodies("POST", u"/invites"_s).isEmpty());
        QTest::mouseClick(team_toggle(u"fl-home"_s, u"web"_s), Qt::LeftButton);
        click(u"invite_create"_s);
        QTRY_VERIFY(_app->findChild<QLabel*>(u"invite_code"_s));
        const QList<QJsonObject> sent = account_bodies("POST", u"/invites"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(u"perms"_s), QJsonValue(QJsonArray()));
        QCOMPARE(sent.first().value(u"floor_teams"_s).toObject(), (QJsonObject{{u"fl-home"_s, QJsonArray{u"web"_s}}}));
        QTRY_VERIFY(shows_text_part(_app, u"맡길 곳: 1층 본사: web 팀 · 권한: 지시만"_s));
        // The new code also lists among the open ones, and the picks were emptied.
        const QString code = _app->findChild<QLabel*>(u"invite_code"_s)->text();
        QTRY_VERIFY(shows_text_part(_app, code + u" · "_s));
        QVERIFY(!team_toggle(u"fl-home"_s, u"web"_s)->isChecked());

        // The open rows are in the service's order: the new code is the last.
        QPushButton* cancel = buttons_called(_app, u"invite_cancel"_s, 3).last();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"초대를 취소했습니다 (그 코드는 이제 쓸 수 없습니다)"_s);
        QVERIFY(!_app->findChild<QWidget*>(u"invite_code_section"_s));
        QVERIFY(!shows_text_part(_app, code + u" · "_s));
    }

    // A refused invite shows the call's text with the service's reason.
    void refused_invite() {
        start();
        _o->account->set_failure("POST", u"/invites"_s, u"too_many_invites"_s, 409);
        QTest::mouseClick(team_toggle(u"fl-home"_s, u"data"_s), Qt::LeftButton);
        click(u"invite_create"_s);
        QTRY_COMPARE(notice_text(),
                     u"초대 코드를 만들지 못했습니다: 아직 쓰지 않은 초대가 너무 많습니다. 안 쓸 초대를 취소해 주세요."_s);
    }

    // Two quick turns of one executive's toggles: the second change carries both permissions.
    void two_quick_permission_toggles() {
        start();
        tab(u"members"_s);
        QTRY_COMPARE(_app->findChildren<QWidget*>(u"member_section"_s).size(), 2);
        _o->account->set_delay("PATCH", u"/members/mem-seo"_s, 300);
        QWidget* seo = nullptr;
        for (QWidget* s : _app->findChildren<QWidget*>(u"member_section"_s))
            if (s->property("member").toString() == u"mem-seo"_s)
                seo = s;
        QVERIFY(seo);
        QTest::mouseClick(seo->findChild<QPushButton*>(u"member_perm_hire"_s), Qt::LeftButton);
        QTest::mouseClick(seo->findChild<QPushButton*>(u"member_perm_terminal"_s), Qt::LeftButton);
        QTRY_COMPARE(account_bodies("PATCH", u"/members/mem-seo"_s).size(), 2);
        QCOMPARE(account_bodies("PATCH", u"/members/mem-seo"_s).at(1).value(u"perms"_s).toArray(),
                 (QJsonArray{u"hire"_s, u"terminal"_s}));
        QTRY_COMPARE(notice_text(), u"권한을 바꿨습니다. 임원의 앱에는 몇 분 안에 반영됩니다."_s);
        QTRY_VERIFY(_o->account->members().at(1).toObject().value(u"perms"_s).toArray().size() == 2);
    }

    // A list load answered late, after a change answered with the newer list, does not bring the older
    // list back: neither an executive's permissions nor a cancelled invite.
    void late_lists_after_changes() {
        start();
        tab(u"members"_s);
        QTRY_COMPARE(_app->findChildren<QWidget*>(u"member_section"_s).size(), 2);
        const auto seo_hire = [this]() -> QPushButton* {
            for (QWidget* s : _app->findChildren<QWidget*>(u"member_section"_s))
                if (s->isVisible() && s->property("member").toString() == u"mem-seo"_s)
                    return s->findChild<QPushButton*>(u"member_perm_hire"_s);
            return nullptr;
        };
        _o->account->set_delay("GET", u"/members"_s, 500);
        tab(u"invite"_s);
        tab(u"members"_s);
        QTRY_COMPARE(_o->account->received_calls().count(u"GET /members"_s), 2);
        QVERIFY(seo_hire() && !seo_hire()->isChecked());
        QTest::mouseClick(seo_hire(), Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"권한을 바꿨습니다. 임원의 앱에는 몇 분 안에 반영됩니다."_s);
        QTest::qWait(700); // past the held list
        QVERIFY(seo_hire() && seo_hire()->isChecked());

        _o->account->set_delay("GET", u"/invites"_s, 500);
        tab(u"invite"_s);
        QTRY_COMPARE(_o->account->received_calls().count(u"GET /invites"_s), 3);
        QTest::mouseClick(buttons_called(_app, u"invite_cancel"_s, 2).first(), Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"초대를 취소했습니다 (그 코드는 이제 쓸 수 없습니다)"_s);
        QTRY_COMPARE(buttons_called(_app, u"invite_cancel"_s).size(), 1);
        QTest::qWait(700);
        QCOMPARE(buttons_called(_app, u"invite_cancel"_s).size(), 1);
    }

    // Saving a team edit with every team taken off asks for dismissal instead; back ends the edit.
    void team_edit() {
        start();
        tab(u"members"_s);
        QCOMPARE(buttons_called(_app, u"member_edit"_s, 2).size(), 2);
        QTest::mouseClick(buttons_called(_app, u"member_edit"_s).first(), Qt::LeftButton);
        QCOMPARE(_app->editing(), u"mem-yoon"_s);
        QPushButton* web = team_toggle(u"fl-home"_s, u"web"_s);
        QVERIFY(web && web->isChecked());
        QTest::mouseClick(web, Qt::LeftButton);
        click(u"member_save"_s);
        QCOMPARE(notice_text(), u"맡길 팀을 하나 이상 골라 주세요 (모두 빼려면 [해임])"_s);
        QCOMPARE(_app->editing(), u"mem-yoon"_s);
        QTest::mouseClick(team_toggle(u"fl-home"_s, u"data"_s), Qt::LeftButton);
        click(u"member_save"_s);
        QVERIFY(_app->editing().isEmpty());
        QTRY_COMPARE(_o->account->members().at(0).toObject().value(u"floor_teams"_s).toObject(),
                     (QJsonObject{{u"fl-home"_s, QJsonArray{u"data"_s}}}));
        QTRY_VERIFY(shows_text(_app, u"맡은 팀: 1층 본사: data 팀"_s));

        QTest::mouseClick(buttons_called(_app, u"member_edit"_s).first(), Qt::LeftButton);
        _o->laptop->back();
        QVERIFY(_app->editing().isEmpty());
        QCOMPARE(_o->laptop->open_app_id(), u"execs"_s);
        QCOMPARE(_app->tab(), u"members"_s);

        // An edit left under another tab is not drawn over it: back ends it and closes the app.
        QTest::mouseClick(buttons_called(_app, u"member_edit"_s, 1).first(), Qt::LeftButton);
        tab(u"invite"_s);
        _o->laptop->back();
        QVERIFY(_app->editing().isEmpty());
        QCOMPARE(_app->tab(), u"invite"_s);
        QVERIFY(_o->laptop->open_app_id().isEmpty());
    }

    // Page one, then "더 보기" appends at `next`; the last page has no button; a second press before the
    // first answer is answered once.
    void audit_pages() {
        start();
        QList<int> offsets;
        _o->home->set_handler(u"audit.list"_s, [&offsets](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            const int offset = req.value(u"offset"_s).toInt();
            offsets.append(offset);
            QJsonArray entries;
            for (int i = offset; i < std::min(offset + 50, 60); ++i)
                entries.append(entry(i, i == 3 ? u"teleport"_s : u"send"_s));
            return QJsonObject{{u"entries"_s, entries},
                               {u"next"_s, offset + 50 < 60 ? QJsonValue(offset + 50) : QJsonValue(QJsonValue::Null)},
                               {u"total"_s, 60}};
        });
        tab(u"audit"_s);
        QTRY_COMPARE(_app->findChildren<QFrame*>(u"audit_card"_s).size(), 50);
        QTRY_VERIFY(shows_text_part(_app, u"모두 60개"_s));
        const QString alice = _o->laptop->_dn(u"alice"_s);
        QVERIFY(shows_text_part(_app, u" · 임원 윤임원 · teleport · "_s + alice)); // a kind without a label shows as it comes
        QVERIFY(shows_text_part(_app, u" · 사장 · 업무 지시 · "_s + alice));
        _o->home->set_hold(u"audit.list"_s);
        QPushButton* more = one(u"audit_more"_s);
        QVERIFY(more);
        QTest::mouseClick(more, Qt::LeftButton);
        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_COMPARE(offsets, (QList<int>{0, 50, 50}));
        QCOMPARE(_o->home->release_held(u"audit.list"_s), 2);
        QTRY_COMPARE(_app->findChildren<QFrame*>(u"audit_card"_s).size(), 60);
        QTest::qWait(50);
        QCOMPARE(_app->findChildren<QFrame*>(u"audit_card"_s).size(), 60);
        QVERIFY(!one(u"audit_more"_s, false));
    }

    // A log answer that comes after the tab changed draws nothing.
    void late_audit_answer() {
        start();
        _o->home->set_hold(u"audit.list"_s);
        tab(u"audit"_s);
        const auto asked = [this] {
            for (const QJsonObject& r : _o->home->received())
                if (r.value(u"type"_s).toString() == u"audit.list"_s)
                    return true;
            return false;
        };
        QTRY_VERIFY(asked());
        tab(u"usage"_s);
        QCOMPARE(_o->home->release_held(u"audit.list"_s), 1);
        QTRY_VERIFY(one(u"usage_days_30"_s));
        QTest::qWait(50);
        QVERIFY(_app->findChildren<QFrame*>(u"audit_card"_s).isEmpty());
    }

    // The demo log of the stand-in shows its first page.
    void audit_from_the_stand_in() {
        start();
        tab(u"audit"_s);
        QTRY_COMPARE(_app->findChildren<QFrame*>(u"audit_card"_s).size(), ExecApp::AUDIT_PAGE);
        QVERIFY(one(u"audit_more"_s));
        QVERIFY(!_app->findChildren<QLabel*>(u"audit_day"_s).isEmpty());
    }

    // Instructors without usage are left out; the largest sum fills the track.
    void usage_sorted_without_zero_sums() {
        start();
        QList<int> days;
        _o->home->set_handler(u"usage.byInstructor"_s, [&days](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            days.append(req.value(u"days"_s).toInt());
            const QJsonArray list{
                QJsonObject{{u"role"_s, u"owner"_s}, {u"name"_s, u""_s}, {u"total"_s, usage(100)},
                            {u"byEmployee"_s, QJsonObject{{u"alice"_s, usage(100)}}}, {u"byModel"_s, QJsonObject()}},
                QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"서임원"_s}, {u"total"_s, usage(0)},
                            {u"byEmployee"_s, QJsonObject()}, {u"byModel"_s, QJsonObject()}},
                QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"윤임원"_s}, {u"total"_s, usage(400)},
                            {u"byEmployee"_s, QJsonObject()}, {u"byModel"_s, QJsonObject{{u"claude-opus-4-1"_s, usage(400)}}}},
            };
            return QJsonObject{{u"instructors"_s, list}, {u"priceNote"_s, u"값 안내"_s}, {u"unknownModels"_s, QJsonArray{u"x-1"_s}}};
        });
        tab(u"usage"_s);
        QTRY_COMPARE(_app->findChildren<QFrame*>(u"instructor_card"_s).size(), 2);
        QStringList names;
        for (QLabel* l : _app->findChildren<QLabel*>(u"instructor_name"_s))
            names.append(l->text());
        QCOMPARE(names, (QStringList{u"임원 윤임원"_s, u"사장"_s}));
        const QList<UsageBar*> bars = _app->findChildren<UsageBar*>(u"instructor_bar"_s);
        QCOMPARE(bars.first()->ratio(), 1.0);
        QCOMPARE(bars.last()->ratio(), 0.25);
        QTRY_VERIFY(shows_text(_app, u"값을 모르는 모델: x-1 (금액에서 빠짐)"_s));
        QVERIFY(shows_text(_app, u"Opus 4.1 · 응답 1번 · 사용량 400 · 참고 약 $0.50"_s));
        click(u"usage_days_30"_s);
        QTRY_COMPARE(days, (QList<int>{7, 30}));
    }

    // Of two usage loads whose answers come late, only the newer one draws; an invite list that comes
    // after the tab changed draws nothing.
    void late_usage_and_invite_answers() {
        start();
        _o->home->set_handler(u"usage.byInstructor"_s, [](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            const int days = req.value(u"days"_s).toInt();
            return QJsonObject{{u"instructors"_s, QJsonArray{QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"%1일 임원"_s.arg(days)},
                                                                         {u"total"_s, usage(days)}}}}};
        });
        _o->home->set_hold(u"usage.byInstructor"_s);
        tab(u"usage"_s);
        click(u"usage_days_30"_s);
        int asked = 0;
        QTRY_VERIFY((asked = int(std::count_if(_o->home->received().cbegin(), _o->home->received().cend(), [](const QJsonObject& r) {
                        return r.value(u"type"_s).toString() == u"usage.byInstructor"_s;
                    }))) == 2);
        QCOMPARE(_o->home->release_held(u"usage.byInstructor"_s), 2);
        QTRY_COMPARE(_app->findChildren<QFrame*>(u"instructor_card"_s).size(), 1);
        QTest::qWait(50);
        QStringList names;
        for (QLabel* l : _app->findChildren<QLabel*>(u"instructor_name"_s))
            names.append(l->text());
        QCOMPARE(names, QStringList{u"임원 30일 임원"_s});

        _o->account->set_delay("GET", u"/invites"_s, 300);
        tab(u"invite"_s);
        tab(u"audit"_s);
        QTRY_COMPARE(_o->account->received_calls().count(u"GET /invites"_s), 2);
        QTest::qWait(500); // past the held answer
        QVERIFY(!_app->findChild<QPushButton*>(u"invite_create"_s));
        QCOMPARE(_app->tab(), u"audit"_s);
    }

    // Another floor's team names come from its home PC; a failed list shows the note and is asked
    // again the next time the tab is drawn.
    void other_floor_teams() {
        start();
        QVERIFY(_o->open_lab_watcher());
        _o->lab->set_failure(u"teams.list"_s, u"broken"_s);
        tab(u"members"_s);
        tab(u"invite"_s);
        QTRY_VERIFY(shows_text(_app, u"이 층의 팀 목록을 받지 못했습니다. 팀 이름을 직접 써 주세요."_s));
        QVERIFY(!team_toggle(u"fl-lab"_s, u"research"_s, false));
        _o->lab->clear_script();
        tab(u"invite"_s);
        QTRY_VERIFY(team_toggle(u"fl-lab"_s, u"research"_s));
        QVERIFY(team_toggle(u"fl-lab"_s, u"infra"_s));
        QVERIFY(!shows_text(_app, u"이 층의 팀 목록을 받지 못했습니다. 팀 이름을 직접 써 주세요."_s));
    }

    // A floor's team list that answers after the tab changed draws nothing over the new tab; its names
    // are kept and offered at once, without asking again, when the invite tab comes back.
    void late_team_list() {
        start();
        QVERIFY(_o->open_lab_watcher());
        _o->lab->set_hold(u"teams.list"_s);
        const auto asked = [this] {
            return int(std::count_if(_o->lab->received().cbegin(), _o->lab->received().cend(), [](const QJsonObject& r) {
                return r.value(u"type"_s).toString() == u"teams.list"_s;
            }));
        };
        tab(u"members"_s);
        tab(u"invite"_s);
        QTRY_COMPARE(asked(), 1);
        tab(u"audit"_s);
        QTRY_COMPARE(_app->findChildren<QFrame*>(u"audit_card"_s).size(), ExecApp::AUDIT_PAGE);
        QCOMPARE(_o->lab->release_held(u"teams.list"_s), 1);
        QTest::qWait(200);
        QCOMPARE(_app->tab(), u"audit"_s);
        QVERIFY(!_app->findChild<QPushButton*>(u"invite_create"_s));
        QCOMPARE(_app->findChildren<QFrame*>(u"audit_card"_s).size(), ExecApp::AUDIT_PAGE);
        tab(u"invite"_s);
        QVERIFY(team_toggle(u"fl-lab"_s, u"research"_s));
        QCOMPARE(asked(), 1);
    }

    // A floor's team list that comes while the boss types a team name draws the names and keeps what he
    // typed, in every floor's field; a name added by the field's button leaves the field empty.
    void a_late_team_list_keeps_a_typed_name() {
        start();
        QVERIFY(_o->open_lab_watcher());
        _o->lab->set_hold(u"teams.list"_s);
        tab(u"invite"_s);
        QTRY_VERIFY(_o->lab->received_types().contains(u"teams.list"_s));
        QLineEdit* lab = field(u"fl-lab"_s);
        QVERIFY(lab);
        lab->setFocus();
        QTest::keyClicks(lab, u"new-te"_s);
        QCOMPARE(_o->lab->release_held(u"teams.list"_s), 1);
        QVERIFY(team_toggle(u"fl-lab"_s, u"research"_s));
        QCOMPARE(field(u"fl-lab"_s)->text(), u"new-te"_s);
        QTest::keyClicks(field(u"fl-lab"_s), u"am"_s);
        QTest::keyClick(field(u"fl-lab"_s), Qt::Key_Return);
        QVERIFY(team_toggle(u"fl-lab"_s, u"new-team"_s));
        QVERIFY(field(u"fl-lab"_s)->text().isEmpty());
    }

    // Without a connection to a floor it offers no names yet and the note says so; once the floor is
    // reachable, the next drawing of the tab asks it.
    void unreachable_floor() {
        _o = std::make_unique<Office>();
        _o->lab_reachable = false;
        QString why;
        QVERIFY2(_o->start(&why), qPrintable(why));
        _app = _o->open_app<ExecApp>(u"execs"_s);
        QTRY_VERIFY(shows_text(_app, u"이 층의 팀 목록을 받지 못했습니다. 팀 이름을 직접 써 주세요."_s));
        QVERIFY(shows_text(_app, u"2층 연구소"_s));
        QVERIFY(shows_text(_app, u"1층 본사  (지금 여기)"_s));
        _o->lab_reachable = true;
        QVERIFY(_o->open_lab_watcher());
        tab(u"invite"_s);
        QVERIFY(team_toggle(u"fl-lab"_s, u"research"_s));
        QVERIFY(!shows_text(_app, u"이 층의 팀 목록을 받지 못했습니다. 팀 이름을 직접 써 주세요."_s));
    }

    // The host's exec_tab switches the built app; an unknown tab is ignored. An executive's laptop has
    // neither the executives app nor the company app.
    void host_tab_and_executive_view() {
        start();
        _o->laptop->exec_tab(u"usage"_s);
        QCOMPARE(_app->tab(), u"usage"_s);
        QVERIFY(_app->findChild<QPushButton*>(u"exec_tab_usage"_s)->isChecked());
        _o->laptop->exec_tab(u"settings"_s);
        QCOMPARE(_app->tab(), u"usage"_s);
        _o->laptop->set_role({{u"role"_s, u"exec"_s}, {u"name"_s, u"윤임원"_s}, {u"perms"_s, QJsonArray()}}, 3);
        QVERIFY(_o->laptop->dock_icon(u"execs"_s)->isHidden());
        QVERIFY(_o->laptop->dock_icon(u"company"_s)->isHidden());
        QVERIFY(_o->laptop->open_app_id().isEmpty());
    }

    // Dismissal asks first, then takes the executive off the list.
    void dismiss() {
        start();
        tab(u"members"_s);
        QTest::mouseClick(buttons_called(_app, u"member_dismiss"_s, 2).last(), Qt::LeftButton);
        auto* dialog = _app->findChild<QDialog*>();
        QTRY_VERIFY(dialog && dialog->isVisible());
        QVERIFY(shows_text_part(dialog, u"서임원 임원을 해임할까요?"_s));
        QTest::mouseClick(buttons_named(dialog, u"해임"_s).first(), Qt::LeftButton);
        QTRY_COMPARE(notice_text(), u"서임원 임원을 해임했습니다"_s);
        QCOMPARE(_o->account->members().size(), 1);
        QTRY_COMPARE(_app->findChildren<QWidget*>(u"member_section"_s).size(), 1);
    }

    // Without an account token both account tabs show the sign-in text and ask nothing.
    void without_account() {
        start();
        QTRY_VERIFY(_o->account->received_calls().contains(u"GET /invites"_s));
        _o->floors.token_fn = [] { return QString(); };
        _o->account->clear_received();
        tab(u"members"_s);
        QTRY_VERIFY(shows_text_part(_app, u"임원 초대는 quorvel 계정(구글·애플)으로 로그인한 집 PC 에서만"_s));
        tab(u"invite"_s);
        QTRY_VERIFY(shows_text_part(_app, u"임원 초대는 quorvel 계정(구글·애플)으로 로그인한 집 PC 에서만"_s));
        QTest::qWait(50);
        QVERIFY(_o->account->received_calls().filter(u"/invites"_s).isEmpty());
    }
};

QTEST_MAIN(TestExecApp)
#include "tst_exec_app.moc"
