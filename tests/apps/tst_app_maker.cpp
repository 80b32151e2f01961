// The office apps manager against the stand-in home server, through its visible widgets: what the owner
// and a managing executive see, making an app (the id as sent, the inputs kept across list reloads),
// the detail page's versions, rollback and members, bringing employees one request at a time, a tap
// or a drag on an app row, a guest's name and a failure from the home PC cut before they show, and the
// laptop's tap on a never-published app.
#include "apps/appmaker/app_maker.h"
#include "apps/boss_apps.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/peer_text.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"

#include <QCheckBox>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTranslator>
#include <QInputMethodEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString EXEC_KEY = u"exec-key"_s;
const QString GUEST_KEY = u"guest-key"_s;
// A guest's name and a failure far longer than any screen shows, of characters that each take two code
// units, so that a cut by code units would split one.
const QString HUGE_NAME = u"😀"_s.repeated(3000);
const QString HUGE_ERROR = u"잘못🙂"_s.repeated(2000);
} // namespace

class TestAppMaker : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<BridgeClient> _bridge;
    std::unique_ptr<BossLaptop> _laptop;

    bool start(const QString& key = u"demo-key"_s, const QJsonArray& perms = {}) {
        HomeStub::Options o;
        o.work_ms = 0;
        o.api = 5;
        o.roles.insert(EXEC_KEY, QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"kim"_s}, {u"account"_s, u"kim"_s},
                                             {u"teams"_s, QJsonArray{u"supplies"_s}}, {u"perms"_s, perms}});
        o.roles.insert(GUEST_KEY, QJsonObject{{u"role"_s, u"guest"_s}, {u"name"_s, HUGE_NAME}, {u"account"_s, u"far"_s}});
        _stub = std::make_unique<HomeStub>(o);
        if (!_stub->listen())
            return false;
        _bridge = std::make_unique<BridgeClient>();
        QSignalSpy up(_bridge.get(), &BridgeClient::connected);
        if (_bridge->open(u"127.0.0.1"_s, _stub->port(), key) != BridgeClient::OpenError::Ok || !up.wait(5000))
            return false;
        _laptop = std::make_unique<BossLaptop>();
        BossApps::install(_laptop.get());
        _laptop->bridge = _bridge.get();
        _laptop->resize(1000, 760);
        _laptop->open(_stub->employees());
        _laptop->set_role(key == EXEC_KEY ? QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"kim"_s},
                                                        {u"teams"_s, QJsonArray{u"supplies"_s}}, {u"perms"_s, perms}}
                                          : QJsonObject(),
                          5);
        if (!QTest::qWaitFor([this] { return !_laptop->office_apps.isEmpty(); }, 5000))
            return false;
        _laptop->open_app(u"appmaker"_s);
        return maker() != nullptr;
    }

    AppMaker* maker() const { return qobject_cast<AppMaker*>(_laptop->app_widget(u"appmaker"_s)); }
    template <typename T = QWidget>
    T* find(const QString& name) const {
        QCoreApplication::processEvents(); // a page's new widgets show on the next turn of the loop
        T* w = maker()->findChild<T*>(name);
        return w && w->isVisibleTo(maker()) ? w : nullptr;
    }
    QString notice() const {
        auto* l = maker()->findChild<QLabel*>(u"maker_notice"_s);
        return l->isVisibleTo(maker()) ? l->text() : QString();
    }
    QString title() const { return maker()->findChild<QLabel*>(u"maker_title"_s)->property("full_text").toString(); }
    static void click(QWidget* w) {
        QVERIFY(w);
        // A check box takes the click on its box and text, at its left.
        const QPoint at = qobject_cast<QCheckBox*>(w) ? QPoint(8, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
    // Sends a request as the owner on a connection of its own, and waits for its answer.
    bool as_owner(const QString& type, const QJsonObject& args) {
        BridgeClient owner;
        QSignalSpy up(&owner, &BridgeClient::connected);
        if (owner.open(u"127.0.0.1"_s, _stub->port(), u"demo-key"_s) != BridgeClient::OpenError::Ok || !up.wait(5000))
            return false;
        int ok = -1;
        owner.request(type, args, [&ok](const QJsonObject& r) { ok = r.value(u"ok"_s).toBool() ? 1 : 0; });
        return QTest::qWaitFor([&ok] { return ok >= 0; }, 5000) && ok == 1;
    }
    // The texts of every visible label under `w`.
    static QStringList texts(QWidget* w) {
        QStringList out;
        if (!w)
            return out;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w))
                out.append(l->text());
        return out;
    }
    QStringList page_texts() const { return texts(maker()); }
    QDialog* confirm() const {
        for (QDialog* d : maker()->findChildren<QDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    void accept_confirm() {
        QTRY_VERIFY(confirm());
        confirm()->accept();
    }
    QStringList requests(const QString& type) const {
        QStringList out;
        for (const QJsonObject& f : _stub->received())
            if (f.value(u"type"_s) == type)
                out.append(f.value(u"name"_s).toString());
        return out;
    }
    QJsonObject last(const QString& type) const {
        QJsonObject found;
        for (const QJsonObject& f : _stub->received())
            if (f.value(u"type"_s) == type)
                found = f;
        return found;
    }

private slots:
    void cleanup() {
        _laptop.reset();
        _bridge.reset();
        _stub.reset();
    }

    void asked_total() {
        const QJsonArray apps{QJsonObject{{u"guests"_s, QJsonArray{QJsonObject{{u"status"_s, u"asked"_s}},
                                                                  QJsonObject{{u"status"_s, u"asked"_s}},
                                                                  QJsonObject{{u"status"_s, u"ok"_s}}}}},
                              QJsonObject{{u"manage"_s, false}, {u"guests"_s, QJsonArray{QJsonObject{{u"status"_s, u"asked"_s}}}}},
                              QJsonObject{}};
        QCOMPARE(BossLaptop::asked_total(apps), 3);
    }

    // The owner's list: guest requests, one row per app with its status line, the backup section.
    void owner_list() {
        QVERIFY(start());
        QTRY_VERIFY(find(u"maker_row_vacation"_s));
        QCOMPARE(title(), u"우리 사무실 앱"_s);
        QVERIFY(find(u"maker_new"_s));
        QVERIFY(!find(u"maker_back"_s));
        QVERIFY(page_texts().contains(u"언덕 사장님"_s));
        QVERIFY(page_texts().contains(u"'휴가 신청' 앱을 쓰고 싶어 해요"_s));
        QCOMPARE(texts(find(u"maker_row_vacation"_s)).last(), u"버전 2 사용 중 · 손님 요청이 있어요"_s);
        QCOMPARE(texts(find(u"maker_row_supplies"_s)).last(), u"버전 1 사용 중"_s);
        QVERIFY(texts(find(u"maker_backup"_s)).contains(u"아직 백업하지 않았어요."_s));
        QCOMPARE(_laptop->dock_icon(u"appmaker"_s)->badge(), 1);

        // Allowing the guest answers it and the list redraws without the request.
        click(find<QPushButton>(u"maker_allow"_s));
        QTRY_COMPARE(notice(), u"언덕 사장님이 '휴가 신청' 앱을 쓸 수 있어요"_s);
        QTRY_VERIFY(!find(u"maker_allow"_s));
        QCOMPARE(_laptop->dock_icon(u"appmaker"_s)->badge(), 0);

        // Backing up writes a copy and shows when.
        click(find<QPushButton>(u"maker_backup_now"_s));
        QTRY_COMPARE(notice(), u"백업했어요"_s);
        QTRY_VERIFY(texts(find(u"maker_backup"_s)).filter(QRegularExpression(u"^마지막 백업: 20"_s)).size() == 1);
    }

    // A finger on an app row: a tap opens the app's page; a drag past the slop scrolls the list when it
    // goes up or down, and opens nothing either way.
    void rows_tap_and_drag_data() {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("opens");
        QTest::newRow("still") << QPoint() << true;
        QTest::newRow("within the slop") << QPoint(0, -8) << true;
        QTest::newRow("a drag up") << QPoint(0, -80) << false;
        QTest::newRow("sideways past the slop") << QPoint(40, 0) << false;
    }
    void rows_tap_and_drag() {
        QFETCH(QPoint, move);
        QFETCH(bool, opens);
        QVERIFY(start());
        // Enough apps for the list to scroll.
        for (int i = 0; i < 8; ++i)
            QVERIFY(as_owner(u"app.create"_s, {{u"app"_s, u"extra%1"_s.arg(i)}, {u"name"_s, u"앱 %1"_s.arg(i)},
                                               {u"color"_s, u"#33a06f"_s}}));
        _laptop->refresh_office_apps();
        QTRY_VERIFY(find(u"maker_row_extra7"_s));
        QWidget* row = find(u"maker_row_vacation"_s);
        QVERIFY(row);
        QScrollBar* bar = maker()->findChild<QScrollArea*>()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() >= 100);
        QCOMPARE(bar->value(), 0);
        // The finger's place on the screen; the row moves under it when the list scrolls.
        const QPoint at = row->mapToGlobal(row->rect().center());
        const auto on_row = [row](const QPoint& global) { return row->mapFromGlobal(global); };
        QTest::mousePress(row, Qt::LeftButton, {}, on_row(at));
        if (!move.isNull()) {
            QTest::mouseMove(row, on_row(at + move / 2));
            QTest::mouseMove(row, on_row(at + move));
        }
        QTest::mouseRelease(row, Qt::LeftButton, {}, on_row(at + move));
        QCoreApplication::processEvents();
        QCOMPARE(maker()->_page, opens ? u"detail"_s : u"list"_s);
        if (opens)
            QCOMPARE(maker()->_app_id, u"vacation"_s);
        else
            QCOMPARE(bar->value(), -move.y());
    }

    // A guest's name and a failure from the home PC show cut to what the screen holds, wherever they
    // show: the list's requests, the detail page's guests, and the notice after a failed request.
    void peer_text_is_cut_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("shown");
        const QString failure = PeerText::cut(Failure::of(Failure::answer(HUGE_ERROR), u"실패"_s), PeerText::BLOCK);
        QTest::newRow("a guest in the list") << u"list"_s << PeerText::cut(HUGE_NAME) + u"님"_s;
        QTest::newRow("a guest on the detail page") << u"detail"_s << PeerText::cut(HUGE_NAME) + u"님이 쓰고 싶어 해요"_s;
        QTest::newRow("a failed allow") << u"app.guest"_s << failure;
        QTest::newRow("a failed backup") << u"app.backup"_s << failure;
        QTest::newRow("a failed bring")
            << u"team.assign"_s
            << PeerText::cut(u"데려오지 못했어요: 서연 (%1)"_s.arg(PeerText::cut(Failure::of(Failure::answer(HUGE_ERROR), u"실패"_s),
                                                                                PeerText::BLOCK)),
                             PeerText::BLOCK);
    }
    void peer_text_is_cut() {
        QFETCH(QString, where);
        QFETCH(QString, shown);
        QVERIFY(start());
        // The guest far away asks to use the vacation app.
        BridgeClient guest;
        QSignalSpy up(&guest, &BridgeClient::connected);
        QVERIFY(guest.open(u"127.0.0.1"_s, _stub->port(), GUEST_KEY) == BridgeClient::OpenError::Ok && up.wait(5000));
        int asked = -1;
        guest.request(u"app.request"_s, {{u"app"_s, u"vacation"_s}},
                      [&asked](const QJsonObject& r) { asked = r.value(u"ok"_s).toBool() ? 1 : 0; });
        QTRY_COMPARE(asked, 1);
        _laptop->refresh_office_apps();
        QTRY_COMPARE(maker()->findChildren<QPushButton*>(u"maker_allow"_s).size(), 2);
        if (where == u"list"_s) {
            QVERIFY2(page_texts().contains(shown), qPrintable(page_texts().join(u" | "_s).left(300)));
            return;
        }
        if (where == u"detail"_s) {
            maker()->show_app(u"vacation"_s);
            QVERIFY(texts(find(u"maker_guests"_s)).contains(shown));
            return;
        }
        _stub->set_failure(where, HUGE_ERROR);
        if (where == u"app.guest"_s) {
            click(maker()->findChildren<QPushButton*>(u"maker_allow"_s).last()); // the far guest's
        } else if (where == u"app.backup"_s) {
            click(find<QPushButton>(u"maker_backup_now"_s));
        } else {
            maker()->show_app(u"supplies"_s);
            click(find<QPushButton>(u"maker_bring"_s));
            for (QCheckBox* b : maker()->findChildren<QCheckBox*>())
                if (b->property("employee") == u"carol"_s)
                    click(b);
            click(find<QPushButton>(u"maker_bring_go"_s));
        }
        QTRY_VERIFY(notice() != u"..."_s && !notice().isEmpty());
        QCOMPARE(notice(), shown);
    }

    // An executive managing one app sees its row and its detail page with fewer controls.
    void executive_sees_less() {
        QVERIFY(start(EXEC_KEY));
        QVERIFY(as_owner(u"team.assign"_s, {{u"name"_s, u"erin"_s}, {u"team"_s, u"supplies"_s}}));
        _laptop->refresh_office_apps();
        QTRY_VERIFY(find(u"maker_row_supplies"_s));
        QVERIFY(!find(u"maker_row_vacation"_s));
        QVERIFY(!find(u"maker_new"_s));
        QVERIFY(!find(u"maker_backup"_s));
        QVERIFY(!page_texts().contains(u"손님 요청"_s));
        QTest::mouseClick(find(u"maker_row_supplies"_s), Qt::LeftButton);
        QCOMPARE(maker()->_page, u"detail"_s);
        QTRY_VERIFY(find(u"maker_member_erin"_s));
        QCOMPARE(title(), u"비품 대여"_s);
        QVERIFY(find(u"maker_members"_s));
        QVERIFY(find(u"maker_preview"_s));
        QVERIFY(find(u"maker_publish"_s));
        QVERIFY(!find(u"maker_bring"_s));
        QVERIFY(!find(u"maker_hire"_s));
        QVERIFY(!find(u"maker_guests"_s));
        QVERIFY(!find(u"maker_access"_s));
        QVERIFY(!find(u"maker_delete"_s));
        QVERIFY(page_texts().contains(u"서버 프로그램"_s));
        cleanup();
        QVERIFY(start(EXEC_KEY, {u"hire"_s}));
        maker()->show_app(u"supplies"_s);
        QSignalSpy hire(_laptop.get(), &BossLaptop::hire_for_team);
        click(find<QPushButton>(u"maker_hire"_s));
        QCOMPARE(hire.size(), 1);
        QCOMPARE(hire.first().first().toString(), u"supplies"_s);
    }

    // The new page: checks before sending, the id sent trimmed and in lower case, inputs kept across a
    // list reload, and the detail page of the new app right after.
    void making_an_app() {
        QVERIFY(start());
        click(find<QPushButton>(u"maker_new"_s));
        QCOMPARE(maker()->_page, u"new"_s);
        QCOMPARE(title(), u"새 앱 만들기"_s);
        click(find<QPushButton>(u"maker_create"_s));
        QCOMPARE(notice(), u"앱 이름과 영문 이름을 정하세요."_s);
        auto* name = find<QLineEdit>(u"maker_name"_s);
        auto* id = find<QLineEdit>(u"maker_id"_s);
        // Korean comes through the input method, as it does for the boss.
        QInputMethodEvent typed;
        typed.setCommitString(u" 메모장 "_s);
        QCoreApplication::sendEvent(name, &typed);
        QTest::keyClicks(id, u"my app"_s);
        click(find<QPushButton>(u"maker_create"_s));
        QVERIFY(notice().startsWith(u"영문 이름에는"_s));
        QVERIFY(!_stub->received_types().contains(u"app.create"_s));

        id->clear();
        QTest::keyClicks(id, u"  MyApp "_s);
        click(find<QPushButton>(u"maker_color_8a63d2"_s));
        QVERIFY(!find<QPushButton>(u"maker_color_4a90d9"_s)->isChecked());
        QCheckBox* carol = nullptr;
        QStringList boxes;
        for (QCheckBox* b : maker()->findChildren<QCheckBox*>()) {
            boxes.append(b->property("employee").toString());
            if (b->property("employee") == u"carol"_s)
                carol = b;
        }
        // Neither the fired nor the terminal session's employee is offered; where one works is said.
        QCOMPARE(boxes, (QStringList{u"alice"_s, u"bob"_s, u"carol"_s, u"dave"_s, u"erin"_s}));
        QVERIFY(carol->text().endsWith(u" · web 팀"_s));
        click(carol);
        QVERIFY(carol->isChecked());

        // A list reload leaves the page and its inputs alone.
        _laptop->refresh_office_apps();
        QTRY_COMPARE(_stub->received_types().count(u"app.list"_s), 3);
        QTest::qWait(50);
        QCOMPARE(find<QLineEdit>(u"maker_name"_s), name);
        QCOMPARE(name->text(), u" 메모장 "_s);
        QVERIFY(carol->isChecked());
        QVERIFY(find<QPushButton>(u"maker_color_8a63d2"_s)->isChecked());

        _stub->set_hold(u"app.list"_s);
        click(find<QPushButton>(u"maker_create"_s));
        QTRY_COMPARE(maker()->_page, u"detail"_s);
        const QJsonObject sent = last(u"app.create"_s);
        QCOMPARE(sent.value(u"app"_s).toString(), u"myapp"_s);
        QCOMPARE(sent.value(u"name"_s).toString(), u"메모장"_s);
        QCOMPARE(sent.value(u"color"_s).toString(), u"#8a63d2"_s);
        QCOMPARE(sent.value(u"members"_s).toArray(), QJsonArray{u"carol"_s});
        QCOMPARE(notice(), u"메모장 앱을 만들었어요. 맡은 직원에게 어떤 앱인지 말해 주세요."_s);
        QCOMPARE(title(), u"myapp"_s); // until the list with it arrives
        QVERIFY(!find(u"maker_members"_s));
        _stub->release_held(u"app.list"_s);
        QTRY_COMPARE(title(), u"메모장"_s);
        QVERIFY(texts(find(u"maker_member_carol"_s)).value(0).endsWith(u" · 올릴 고친 것 없음"_s));
        // Never published: "올리기" is offered though nothing is ahead, and there is no "열기".
        QVERIFY(find<QPushButton>(u"maker_publish"_s)->isEnabled());
        QVERIFY(!find(u"maker_open"_s));
    }

    // Past versions, newest first and without the one in use; rolling back asks first.
    void versions_and_rollback() {
        QVERIFY(start());
        bool brought = false;
        _bridge->request(u"team.assign"_s, {{u"name"_s, u"carol"_s}, {u"team"_s, u"vacation"_s}},
                         [&brought](const QJsonObject& r) { brought = r.value(u"ok"_s).toBool(); });
        QTRY_VERIFY(brought);
        _stub->set_app_ahead(u"vacation"_s, u"carol"_s, 2);
        _laptop->refresh_office_apps();
        maker()->show_app(u"vacation"_s);
        QVERIFY(find(u"maker_open"_s));
        QTRY_VERIFY(find(u"maker_member_carol"_s));
        QCOMPARE(texts(find(u"maker_member_carol"_s)).value(0), u"서연 · 올릴 고친 것: 2개"_s);
        // carol has two changes ahead: publish them as version 3.
        click(find<QPushButton>(u"maker_publish"_s));
        accept_confirm();
        QTRY_COMPARE(notice(), u"새 버전(3)을 올렸어요. 홈 화면의 아이콘으로 열 수 있어요."_s);
        QTRY_VERIFY(find(u"maker_rollback_2"_s));
        QStringList lines;
        for (QLabel* l : find(u"maker_past"_s)->findChildren<QLabel*>(u"maker_past_line"_s))
            lines.append(l->text().section(u" · "_s, 0, 0));
        QCOMPARE(lines, (QStringList{u"버전 2"_s, u"버전 1"_s}));
        QVERIFY(!find<QPushButton>(u"maker_publish"_s)->isEnabled()); // nothing more ahead

        click(find<QPushButton>(u"maker_rollback_1"_s));
        QTRY_VERIFY(confirm());
        QVERIFY(texts(confirm()).contains(u"모두가 쓰는 앱을 이전 버전(1)으로 되돌릴까요? 데이터는 그대로예요."_s));
        confirm()->accept();
        QTRY_COMPARE(notice(), u"이전 버전(1)으로 되돌렸어요"_s);
        QTRY_VERIFY(find(u"maker_rollback_3"_s));
        QVERIFY(!find(u"maker_rollback_1"_s));

        // The access switch starts on and sends "owner" when turned off.
        auto* execs = find<QAbstractButton>(u"maker_execs"_s);
        QVERIFY(execs->isChecked());
        click(execs);
        QTRY_COMPARE(notice(), u"사장님만 써요"_s);
        QCOMPARE(last(u"app.update"_s).value(u"access"_s).toString(), u"owner"_s);
    }

    // Bringing sends one team.assign at a time, in check-list order, and joins failures with "; ".
    void bringing_is_sequential() {
        QVERIFY(start());
        bool brought = false;
        _bridge->request(u"team.assign"_s, {{u"name"_s, u"erin"_s}, {u"team"_s, u"supplies"_s}},
                         [&brought](const QJsonObject& r) { brought = r.value(u"ok"_s).toBool(); });
        QTRY_VERIFY(brought);
        _laptop->set_employees(_stub->employees());
        _stub->clear_received();
        maker()->show_app(u"supplies"_s);
        click(find<QPushButton>(u"maker_bring"_s));
        QCOMPARE(maker()->_page, u"bring"_s);
        click(find<QPushButton>(u"maker_bring_go"_s));
        QCOMPARE(notice(), u"데려올 직원을 고르세요."_s);
        QStringList offered;
        for (QCheckBox* b : maker()->findChildren<QCheckBox*>()) {
            offered.append(b->property("employee").toString());
            if (b->property("employee") == u"carol"_s || b->property("employee") == u"dave"_s ||
                b->property("employee") == u"alice"_s)
                click(b);
        }
        QVERIFY(!offered.contains(u"erin"_s));  // already on the app's team
        QVERIFY(!offered.contains(u"frank"_s)); // a terminal session's
        QVERIFY(!offered.contains(u"nora"_s));  // fired
        // A list reload keeps the checks.
        _laptop->refresh_office_apps();
        QTest::qWait(80);
        QCOMPARE(maker()->_page, u"bring"_s);

        _stub->set_hold(u"team.assign"_s);
        click(find<QPushButton>(u"maker_bring_go"_s));
        for (int i = 0; i < 3; ++i) {
            QTRY_COMPARE(requests(u"team.assign"_s).size(), i + 1);
            QTest::qWait(60);
            QCOMPARE(requests(u"team.assign"_s).size(), i + 1); // nothing more before this answer
            QCOMPARE(_stub->release_held(u"team.assign"_s), 1);
            _stub->set_hold(u"team.assign"_s);
        }
        QTRY_COMPARE(maker()->_page, u"detail"_s);
        QCOMPARE(requests(u"team.assign"_s), (QStringList{u"alice"_s, u"carol"_s, u"dave"_s}));
        // alice is working: the only failure is named, the successes are not.
        QVERIFY2(notice().startsWith(u"데려오지 못했어요: "_s), qPrintable(notice()));
        QVERIFY(!notice().contains(u"; "_s));

        // Two failures are joined with "; ".
        _stub->clear_script();
        _stub->set_failure(u"team.assign"_s, u"no room"_s);
        click(find<QPushButton>(u"maker_bring"_s));
        for (QCheckBox* b : maker()->findChildren<QCheckBox*>())
            if (b->property("employee") == u"bob"_s || b->property("employee") == u"alice"_s)
                click(b);
        click(find<QPushButton>(u"maker_bring_go"_s));
        QTRY_COMPARE(maker()->_page, u"detail"_s);
        QCOMPARE(notice().count(u"; "_s), 1);
        QVERIFY(notice().contains(u"(실패: no room)"_s));
    }

    // The owner's tap on a never-published app opens the manager on its detail page.
    void tap_on_unpublished_app() {
        QVERIFY(start());
        bool made = false;
        _bridge->request(u"app.create"_s, {{u"app"_s, u"notes"_s}, {u"name"_s, u"메모"_s}, {u"color"_s, u"#33a06f"_s}},
                         [&made](const QJsonObject& r) { made = r.value(u"ok"_s).toBool(); });
        QTRY_VERIFY(made);
        _laptop->close_app();
        _laptop->refresh_office_apps();
        QTRY_VERIFY(_laptop->dock_icon(u"oa:notes"_s));
        QCoreApplication::processEvents();
        DockIcon* icon = _laptop->dock_icon(u"oa:notes"_s);
        QTRY_VERIFY(icon->isVisible());
        QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
        QCOMPARE(_laptop->open_app_id(), u"appmaker"_s);
        QCOMPARE(maker()->_page, u"detail"_s);
        QCOMPARE(maker()->_app_id, u"notes"_s);
        QTRY_COMPARE(title(), u"메모"_s);

        // Deleting it: the confirmation, then back to the list without its row.
        click(find<QPushButton>(u"maker_remove"_s));
        accept_confirm();
        QTRY_COMPARE(notice(), u"'메모' 앱을 지웠어요"_s);
        QCOMPARE(maker()->_page, u"list"_s);
        QTRY_VERIFY(!_laptop->dock_icon(u"oa:notes"_s));
        QVERIFY(!find(u"maker_row_notes"_s));
    }

    // Pictures of the manager's pages, the dock with office apps and a phone's web view placeholder, in
    // Korean and English, into the folder QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {u"ko"_s, u"en"_s}) {
            QTranslator english;
            if (lang == u"en"_s) {
                QVERIFY(english.load(u":/i18n/quorvel_en.qm"_s));
                QCoreApplication::installTranslator(&english);
            }
            QVERIFY(start());
            QVERIFY(as_owner(u"team.assign"_s, {{u"name"_s, u"carol"_s}, {u"team"_s, u"vacation"_s}}));
            _stub->set_app_ahead(u"vacation"_s, u"carol"_s, 2);
            _laptop->set_employees(_stub->employees());
            _laptop->refresh_office_apps();
            QTest::qWait(200);
            const auto shot = [&](const QString& name) {
                QTest::qWait(100);
                _laptop->grab().save(dir + u"/maker_%1.%2.png"_s.arg(name, lang));
            };
            shot(u"list"_s);
            maker()->show_app(u"vacation"_s);
            shot(u"detail"_s);
            QScrollBar* bar = maker()->findChild<QScrollArea*>()->verticalScrollBar();
            bar->setValue(bar->maximum());
            shot(u"detail_end"_s);
            maker()->show_page(u"new"_s);
            shot(u"new"_s);
            maker()->show_app(u"vacation"_s);
            click(find<QPushButton>(u"maker_bring"_s));
            click(maker()->findChildren<QCheckBox*>().value(1));
            shot(u"bring"_s);
            _laptop->close_app();
            shot(u"dock"_s);
            _laptop->resize(390, 760);
            _laptop->set_phone(true);
            shot(u"phone_home"_s);
            _laptop->open_app(u"officeweb"_s);
            shot(u"phone_web"_s);
            cleanup();
            QCoreApplication::removeTranslator(&english);
        }
    }
};

QTEST_MAIN(TestAppMaker)
#include "tst_app_maker.moc"
