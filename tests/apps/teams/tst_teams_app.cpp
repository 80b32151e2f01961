// The teams app in the boss laptop, driven as the boss drives it: against the stand-in home server for
// what crosses the wire (the frames it records), and on records set straight into the laptop for the
// page tables (the reset page's preselection and notices, office-app teams, the flow editor's drag).
#include "apps/boss_apps.h"
#include "apps/teams/drag_card.h"
#include "apps/teams/teams_app.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/haptics.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
QJsonObject emp(const QString& name, const QString& team, const QString& role = u"개발"_s) {
    return QJsonObject{{u"name"_s, name}, {u"displayName"_s, name.toUpper()}, {u"role"_s, role},
                       {u"state"_s, u"idle"_s}, {u"team"_s, team}};
}

QJsonObject stage(const QString& id, const QString& owner, const QStringList& next = {}) {
    return QJsonObject{{u"id"_s, id}, {u"owner"_s, owner}, {u"title"_s, QString(u"일 "_s + id)}, {u"deliverable"_s, QString()},
                       {u"next"_s, QJsonArray::fromStringList(next)}, {u"parallel"_s, false}};
}

QJsonObject team_of(const QString& name, const QStringList& members, const QJsonArray& stages = {},
                    const QJsonObject& more = {}) {
    QJsonObject t = more;
    t.insert(u"name"_s, name);
    t.insert(u"project"_s, QString(u"/home/boss/work/"_s + name));
    t.insert(u"members"_s, QJsonArray::fromStringList(members));
    t.insert(u"pipeline"_s, QJsonObject{{u"stages"_s, stages}});
    return t;
}

// A shown laptop with the teams app open; with `start`, connected to a stand-in whose roster events reach
// the laptop as the shell passes them on.
struct Laptop {
    std::unique_ptr<HomeStub> stub;
    BridgeClient bridge;
    BossLaptop laptop;
    TeamsApp* app = nullptr;

    Laptop() {
        BossApps::install(&laptop);
        laptop.resize(960, 640);
    }
    bool start() {
        HomeStub::Options o;
        o.work_ms = 0;
        stub = std::make_unique<HomeStub>(o);
        if (!stub->listen())
            return false;
        QSignalSpy up(&bridge, &BridgeClient::connected);
        if (bridge.open(u"127.0.0.1"_s, stub->port(), stub->token()) != BridgeClient::OpenError::Ok || !up.wait(5000))
            return false;
        QObject::connect(&bridge, &BridgeClient::event_received, &laptop, [this](const QJsonObject& ev) {
            if (ev.value(u"event"_s) == u"employees"_s)
                laptop.set_employees(ev.value(u"employees"_s).toArray(), ev.value(u"teams"_s).toArray());
        });
        laptop.bridge = &bridge;
        open(stub->employees(), stub->teams());
        return app != nullptr;
    }
    void open(const QJsonArray& emps, const QJsonArray& teams) {
        laptop.open(emps, teams);
        (void)QTest::qWaitForWindowExposed(&laptop);
        QTest::mouseClick(laptop.dock_icon(u"teams"_s), Qt::LeftButton);
        app = laptop.findChild<TeamsApp*>();
        QCoreApplication::processEvents();
    }
    template <class T = QWidget>
    [[nodiscard]] T* part(const QString& name) const {
        QCoreApplication::processEvents(); // a page's widgets show once the event loop runs
        return app->findChild<T*>(name);
    }
    [[nodiscard]] QString notice() const { return app->notice()->isVisible() ? app->notice()->text() : QString(); }
    [[nodiscard]] QWidget* card(const QString& team) const {
        QCoreApplication::processEvents();
        for (QWidget* w : app->findChildren<QWidget*>(u"team_card"_s))
            if (w->isVisible() && w->property("team") == team)
                return w;
        return nullptr;
    }
    void open_team(const QString& team) {
        QWidget* c = card(team);
        QVERIFY(c);
        QTest::mouseClick(c, Qt::LeftButton);
        QCOMPARE(app->_page, u"detail"_s);
    }
    void click(const QString& name) {
        auto* b = part<QPushButton>(name);
        QVERIFY2(b && b->isVisible(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Picks the item `i` of a visible picker with the keyboard, as the boss does.
    void choose(const QString& name, int i) {
        auto* c = part<QComboBox>(name);
        QVERIFY2(c && c->isVisible(), qPrintable(name));
        QTest::keyClick(c, Qt::Key_Home);
        for (int k = 0; k < i; ++k)
            QTest::keyClick(c, Qt::Key_Down);
    }
    [[nodiscard]] QDialog* dialog() const {
        auto* d = app->findChild<QDialog*>();
        return d && d->isVisible() ? d : nullptr;
    }
    // Answers the open confirmation with its button `text`.
    void answer(const QString& text) {
        QDialog* d = dialog();
        QVERIFY(d);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == text) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        QFAIL(qPrintable(u"no button "_s + text));
    }
    [[nodiscard]] QList<QJsonObject> sent(const QString& type) const {
        QList<QJsonObject> out;
        for (const QJsonObject& f : stub->received())
            if (f.value(u"type"_s) == type)
                out.append(f);
        return out;
    }
};
} // namespace

class TestTeamsApp : public QObject {
    Q_OBJECT

private slots:
    // A "~" folder lies on the home PC: the app sends it as typed, the home PC expands it, and the new
    // team's page opens once the roster has it.
    void typed_tilde_folder_goes_unexpanded() {
        Laptop l;
        QVERIFY(l.start());
        l.click(u"teams_new"_s);
        QTest::keyClicks(l.part<QLineEdit>(u"team_name"_s), u"blog"_s);
        QTest::keyClicks(l.part<QLineEdit>(u"team_dir"_s), u"~/projects/blog"_s);
        l.click(u"team_make"_s);
        QTRY_COMPARE(l.notice(), u"blog 팀을 만들었습니다"_s);
        QCOMPARE(l.sent(u"team.create"_s).size(), 1);
        QCOMPARE(l.sent(u"team.create"_s).first().value(u"project"_s).toString(), u"~/projects/blog"_s);
        QTRY_COMPARE(l.app->_page, u"detail"_s);
        QCOMPARE(l.app->_team, u"blog"_s);
        QCOMPARE(l.app->title(), u"blog 팀"_s);
    }

    // The app refuses a bad name itself, with the reason, and sends nothing.
    void bad_name_is_refused_here() {
        Laptop l;
        QVERIFY(l.start());
        l.click(u"teams_new"_s);
        QTest::keyClicks(l.part<QLineEdit>(u"team_name"_s), u"../x"_s);
        QTest::keyClicks(l.part<QLineEdit>(u"team_dir"_s), u"/home/boss/projects/blog"_s);
        l.click(u"team_make"_s);
        QCOMPARE(l.notice(), TeamsApp::name_problem(u"../x"_s));
        QVERIFY(!l.notice().isEmpty());
        QVERIFY(l.sent(u"team.create"_s).isEmpty());
        QVERIFY(TeamsApp::name_problem(u"shop-2"_s).isEmpty());
        QVERIFY(!TeamsApp::name_problem(QString(65, u'a')).isEmpty());
    }

    // A roster update while the new page shows keeps the typed name and the chosen project.
    void roster_update_keeps_the_new_page() {
        Laptop l;
        QVERIFY(l.start());
        l.click(u"teams_new"_s);
        auto* pick = l.part<QComboBox>(u"team_project"_s);
        QTRY_VERIFY(pick->count() > 1);
        QTest::keyClicks(l.part<QLineEdit>(u"team_name"_s), u"recipes"_s);
        l.choose(u"team_project"_s, 2);
        const QString chosen = pick->currentText();
        QVERIFY(l.stub->push_demo_event(u"employees"_s));
        QTest::qWait(50);
        QCOMPARE(l.part<QLineEdit>(u"team_name"_s)->text(), u"recipes"_s);
        QCOMPARE(l.part<QComboBox>(u"team_project"_s)->currentText(), chosen);
        l.click(u"team_make"_s);
        QTRY_COMPARE(l.notice(), u"recipes 팀을 만들었습니다"_s);
        QCOMPARE(l.sent(u"team.create"_s).first().value(u"project"_s).toString(), u"/home/boss/projects/recipes"_s);
    }

    // Project lists answered after their page was left, or out of order, fill only the picker showing.
    void late_project_lists() {
        Laptop l;
        QVERIFY(l.start());
        l.stub->set_hold(u"projects.list"_s);
        l.click(u"teams_new"_s);
        QTRY_COMPARE(l.sent(u"projects.list"_s).size(), 1);
        l.app->show_page(u"list"_s);
        l.click(u"teams_new"_s);
        QTRY_COMPARE(l.sent(u"projects.list"_s).size(), 2);
        QCOMPARE(l.stub->release_held(u"projects.list"_s), 2);
        auto* pick = l.part<QComboBox>(u"team_project"_s);
        QTRY_VERIFY(pick->count() > 1);
        QTest::qWait(50);
        QCOMPARE(pick->count(), 1 + int(l.app->_projects.size()));
        QCOMPARE(l.app->_projects.size(), 4);
    }

    // A lead for a team with a saved flow asks first; "no" leaves the picker and sends nothing. Without
    // saved stages the choice goes at once.
    void lead_with_saved_flow_asks() {
        Laptop l;
        QVERIFY(l.start());
        l.open_team(u"web"_s);
        l.choose(u"team_lead"_s, 1);
        QVERIFY(l.dialog());
        QCOMPARE(l.part<QComboBox>(u"team_lead"_s)->currentIndex(), 0);
        l.answer(u"취소"_s);
        QTest::qWait(50);
        QVERIFY(l.sent(u"team.lead"_s).isEmpty());
        l.choose(u"team_lead"_s, 1);
        l.answer(u"팀장 정하기"_s);
        QTRY_COMPARE(l.sent(u"team.lead"_s).size(), 1);
        QCOMPARE(l.sent(u"team.lead"_s).first().value(u"name"_s).toString(), u"alice"_s);
        QTRY_COMPARE(l.stub->teams().at(0).toObject().value(u"lead"_s).toString(), u"alice"_s);

        // A team without saved stages is asked nothing: the demo's data team, its lead taken away first.
        l.app->show_page(u"list"_s);
        l.open_team(u"data"_s);
        l.choose(u"team_lead"_s, 0);
        QTRY_COMPARE(l.sent(u"team.lead"_s).size(), 2);
        QTRY_VERIFY(l.stub->teams().at(1).toObject().value(u"lead"_s).toString().isEmpty());
        QTRY_COMPARE(l.part<QComboBox>(u"team_lead"_s)->currentIndex(), 0);
        l.choose(u"team_lead"_s, 1);
        QVERIFY(!l.dialog());
        QTRY_COMPARE(l.sent(u"team.lead"_s).size(), 3);
    }

    // A failed request says why and runs no follow-up: the page stays.
    void failed_call_runs_no_follow_up() {
        Laptop l;
        QVERIFY(l.start());
        l.stub->set_failure(u"team.delete"_s, u"지금은 안 돼요"_s, u"busy"_s);
        l.open_team(u"data"_s);
        l.click(u"team_delete"_s);
        l.answer(u"삭제"_s);
        QTRY_COMPARE(l.notice(), u"실패: 지금은 안 돼요"_s);
        QCOMPARE(l.app->_page, u"detail"_s);
        // The real refusal of a team with members is literal too, and also keeps the page.
        l.stub->clear_script();
        l.click(u"team_delete"_s);
        l.answer(u"삭제"_s);
        QTRY_VERIFY(l.notice().startsWith(u"실패: "_s));
        QCOMPARE(l.app->_page, u"detail"_s);
    }

    void reset_preselection_data() {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QJsonArray>("stages");
        QTest::addColumn<QStringList>("offered"); // item data, "" for nobody
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("note");
        QTest::newRow("only boss stages: all members, the first chosen")
            << QStringList{u"a"_s, u"b"_s} << QJsonArray{stage(u"s1"_s, u"boss"_s)} << QStringList{u"a"_s, u"b"_s, QString()}
            << u"a"_s << true;
        QTest::newRow("no members: nobody")
            << QStringList{} << QJsonArray{} << QStringList{QString()} << QString() << true;
        QTest::newRow("flow owners in flow order")
            << QStringList{u"a"_s, u"b"_s, u"c"_s}
            << QJsonArray{stage(u"s1"_s, u"boss"_s), stage(u"s2"_s, u"c"_s), stage(u"s3"_s, u"a"_s), stage(u"s4"_s, u"c"_s)}
            << QStringList{u"c"_s, u"a"_s, QString()} << u"c"_s << false;
    }
    void reset_preselection() {
        QFETCH(QStringList, members);
        QFETCH(QJsonArray, stages);
        QFETCH(QStringList, offered);
        QFETCH(QString, chosen);
        QFETCH(bool, note);
        QJsonArray emps;
        for (const QString& m : members)
            emps.append(emp(m, u"t"_s));
        Laptop l;
        l.open(emps, QJsonArray{team_of(u"t"_s, members, stages)});
        l.app->_team = u"t"_s;
        l.app->show_page(u"reset"_s);
        auto* pick = l.part<QComboBox>(u"reset_start"_s);
        QStringList items;
        for (int i = 0; i < pick->count(); ++i)
            items.append(pick->itemData(i).toString());
        QCOMPARE(items, offered);
        QCOMPARE(pick->currentData().toString(), chosen);
        QCOMPARE(l.part<QLabel>(u"reset_note"_s)->isVisible(), note);
        QCOMPARE(l.part<QPlainTextEdit>(u"reset_text"_s)->isVisible(), !chosen.isEmpty());
        QCOMPARE(l.part<QPushButton>(u"reset_go"_s)->text(),
                 chosen.isEmpty() ? u"모두 멈추고 대기시키기"_s : u"모두 멈추고 다시 시작"_s);
        if (!chosen.isEmpty()) {
            // The text matters for a member, and a roster update keeps the choice and the text.
            l.click(u"reset_go"_s);
            QVERIFY(l.notice().startsWith(u"첫 지시를 적어 주세요."_s));
            QVERIFY(!l.dialog());
            l.choose(u"reset_start"_s, 1);
            QTest::keyClicks(l.part<QPlainTextEdit>(u"reset_text"_s), u"again"_s);
            l.laptop.set_employees(emps, QJsonArray{team_of(u"t"_s, members, stages)});
            QCOMPARE(l.part<QComboBox>(u"reset_start"_s)->currentIndex(), 1);
            QCOMPARE(l.part<QPlainTextEdit>(u"reset_text"_s)->toPlainText(), u"again"_s);
        }
    }

    void reset_notices_data() {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QJsonArray>("stopped");
        QTest::addColumn<QString>("notice");
        QTest::newRow("stopped, a member")
            << true << QJsonArray{u"alice"_s, u"bob"_s}
            << u"처음부터 다시 시작했습니다. 카드 3개를 취소했고, 2명을 멈췄습니다. 서연님이 첫 단계를 시작합니다."_s;
        QTest::newRow("stopped, nobody") << false << QJsonArray{u"alice"_s}
                                         << u"처음부터 다시 시작했습니다. 카드 3개를 취소했고, 1명을 멈췄습니다. 모두 대기합니다."_s;
        QTest::newRow("none stopped, a member")
            << true << QJsonArray{} << u"처음부터 다시 시작했습니다. 카드 3개를 취소했고. 서연님이 첫 단계를 시작합니다."_s;
        QTest::newRow("none stopped, nobody") << false << QJsonArray{}
                                              << u"처음부터 다시 시작했습니다. 카드 3개를 취소했고. 모두 대기합니다."_s;
    }
    void reset_notices() {
        QFETCH(bool, member);
        QFETCH(QJsonArray, stopped);
        Laptop l;
        QVERIFY(l.start());
        l.stub->set_handler(u"team.reset"_s, [stopped](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"cancelled"_s, 3}, {u"stopped"_s, stopped}};
        });
        l.open_team(u"web"_s);
        l.click(u"team_reset"_s);
        QCOMPARE(l.app->_page, u"reset"_s);
        auto* pick = l.part<QComboBox>(u"reset_start"_s);
        QCOMPARE(pick->currentData().toString(), u"carol"_s); // the first stage's owner
        if (member)
            QTest::keyClicks(l.part<QPlainTextEdit>(u"reset_text"_s), u"start over"_s);
        else
            l.choose(u"reset_start"_s, pick->count() - 1);
        l.click(u"reset_go"_s);
        l.answer(u"다시 시작"_s);
        QFETCH(QString, notice);
        QTRY_COMPARE(l.notice(), notice);
        QCOMPARE(l.app->_page, u"detail"_s);
        const QJsonObject sent = l.sent(u"team.reset"_s).first();
        QCOMPARE(sent.value(u"start"_s).toString(), member ? u"carol"_s : QString());
    }

    // An office app's team cannot be deleted here, and bringing someone in asks first.
    void office_app_team() {
        Laptop l;
        l.open(QJsonArray{emp(u"a"_s, u"app1"_s), emp(u"b"_s, QString())},
               QJsonArray{team_of(u"app1"_s, {u"a"_s}, {}, {{u"app"_s, QJsonObject{{u"name"_s, u"가계부"_s}}}})});
        l.open_team(u"app1"_s);
        QVERIFY(!l.part<QPushButton>(u"team_delete"_s));
        auto* pick = l.part<QComboBox>(u"team_add_pick"_s);
        QCOMPARE(pick->count(), 2); // "직원 고르기..." and b
        l.click(u"team_add"_s);
        QVERIFY(!l.dialog()); // nobody chosen: nothing happens
        l.choose(u"team_add_pick"_s, 1);
        l.click(u"team_add"_s);
        QVERIFY(l.dialog());
        QVERIFY(l.notice().isEmpty());
    }

    // A lead named but not among the members counts as none.
    void lead_outside_the_members() {
        Laptop l;
        l.open(QJsonArray{emp(u"a"_s, u"t"_s)},
               QJsonArray{team_of(u"t"_s, {u"a"_s}, {stage(u"s1"_s, u"a"_s)}, {{u"lead"_s, u"zed"_s}})});
        l.open_team(u"t"_s);
        QCOMPARE(l.part<QComboBox>(u"team_lead"_s)->currentIndex(), 0);
        QVERIFY(l.part<QPushButton>(u"team_flow_edit"_s)->isVisible());
    }

    // One real mouse drag (press, a move past the slop, release) reorders the open chain and relinks it;
    // a drop on its own place changes nothing.
    void drag_reorders() {
        RecordingHaptics haptics;
        Haptics::install(&haptics);
        Laptop l;
        l.open(QJsonArray{emp(u"a"_s, u"t"_s), emp(u"b"_s, u"t"_s), emp(u"c"_s, u"t"_s)},
               QJsonArray{team_of(u"t"_s, {u"a"_s, u"b"_s, u"c"_s},
                                  {stage(u"s1"_s, u"a"_s, {u"s2"_s}), stage(u"s2"_s, u"b"_s, {u"s3"_s}), stage(u"s3"_s, u"c"_s)})});
        l.open_team(u"t"_s);
        l.click(u"team_flow_edit"_s);
        QCOMPARE(l.app->_page, u"flow"_s);
        QCOMPARE(l.app->_cards.size(), 3);
        QVERIFY(!l.part<QPushButton>(u"flow_save"_s)->isEnabled());

        // Card 2 moved a little stays where it is.
        DragCard* second = l.app->_cards.at(1);
        const QPoint mid = second->rect().center();
        QTest::mousePress(second, Qt::LeftButton, {}, mid);
        QTest::mouseMove(second, mid + QPoint(0, 14));
        QVERIFY(second->dragging());
        for (DragCard* c : l.app->_cards)
            QCOMPARE(c->marked(), 0);
        QTest::mouseRelease(second, Qt::LeftButton, {}, mid + QPoint(0, 14));
        QCOMPARE(l.app->_stages.at(1).toObject().value(u"id"_s).toString(), u"s2"_s);
        QVERIFY(!l.app->_dirty);
        QCOMPARE(haptics.calls, QList<int>{25});

        // The last card dragged above the first.
        DragCard* last = l.app->_cards.at(2);
        DragCard* first = l.app->_cards.at(0);
        const QPoint start = last->rect().center();
        const QPoint above = last->mapFrom(l.app->window(), first->mapTo(l.app->window(), QPoint(20, 2)));
        QTest::mousePress(last, Qt::LeftButton, {}, start);
        QTest::mouseMove(last, start - QPoint(0, 13));
        QTest::mouseMove(last, above);
        QCOMPARE(first->marked(), -1);
        QVERIFY(l.laptop.findChild<QFrame*>(u"flow_ghost"_s));
        QTest::mouseRelease(last, Qt::LeftButton, {}, above);
        QStringList order;
        for (const QJsonValue& v : l.app->_stages)
            order.append(v.toObject().value(u"id"_s).toString() + u'>'
                         + v.toObject().value(u"next"_s).toArray().at(0).toString());
        QCOMPARE(order, (QStringList{u"s3>s1"_s, u"s1>s2"_s, u"s2>"_s}));
        QVERIFY(l.app->_dirty);
        QTRY_VERIFY(!l.laptop.findChild<QFrame*>(u"flow_ghost"_s));
        QCOMPARE(l.part<QPushButton>(u"flow_save"_s)->text(), u"저장 ●"_s);
        Haptics::install(nullptr);
    }

    // Under a finger a card is dragged only after a long press; moving earlier gives the motion to the
    // list and neither taps nor drags. Reopening the app drops unsaved edits without asking.
    void touch_long_press_and_reopening() {
        Laptop l;
        l.open(QJsonArray{emp(u"a"_s, u"t"_s), emp(u"b"_s, u"t"_s)},
               QJsonArray{team_of(u"t"_s, {u"a"_s, u"b"_s}, {stage(u"s1"_s, u"a"_s, {u"s2"_s}), stage(u"s2"_s, u"b"_s)})});
        l.open_team(u"t"_s);
        l.click(u"team_flow_edit"_s);
        FakeClock clock;
        DragCard* card = l.app->_cards.at(0);
        card->touch = true;
        card->clock = &clock;
        const QPoint mid = card->rect().center();
        QSignalSpy taps(card, &DragCard::tapped);
        QTest::mousePress(card, Qt::LeftButton, {}, mid);
        QTest::mouseMove(card, mid + QPoint(0, 20));
        QTest::mouseRelease(card, Qt::LeftButton, {}, mid + QPoint(0, 20));
        QVERIFY(!card->dragging());
        QCOMPARE(taps.count(), 0);
        QCOMPARE(l.app->_page, u"flow"_s);

        QTest::mousePress(card, Qt::LeftButton, {}, mid);
        clock.advance(399);
        QTest::qWait(40);
        QVERIFY(!card->dragging());
        clock.advance(1);
        QTRY_VERIFY(card->dragging());
        QTest::mouseMove(card, mid + QPoint(0, card->height() * 2));
        QTest::mouseRelease(card, Qt::LeftButton, {}, mid + QPoint(0, card->height() * 2));
        QCOMPARE(l.app->_stages.at(0).toObject().value(u"id"_s).toString(), u"s2"_s);
        QVERIFY(l.app->_dirty);

        QTest::mouseClick(l.laptop.dock_icon(u"teams"_s), Qt::LeftButton);
        QVERIFY(!l.dialog());
        QCOMPARE(l.app->_page, u"list"_s);
        QVERIFY(!l.app->_dirty);
    }

    // On a narrow screen every page stays inside the view, however long the names, paths and titles.
    void narrow_pages_stay_in_view() {
        const QString long_name = QString(40, u'가');
        const QString path = u"/home/boss/"_s + QString(150, u'p');
        QJsonObject e = emp(u"a"_s, u"t"_s, QString(50, u'역'));
        e.insert(u"displayName"_s, long_name);
        QJsonObject s1 = stage(u"s1"_s, u"a"_s, {u"s2"_s, u"s1"_s});
        s1.insert(u"title"_s, QString(120, u'x'));
        QJsonObject t = team_of(u"t"_s, {u"a"_s}, {s1, stage(u"s2"_s, u"boss"_s)});
        t.insert(u"project"_s, path);
        Laptop l;
        l.laptop.resize(380, 640);
        l.open(QJsonArray{e}, QJsonArray{t});
        l.app->_team = u"t"_s;
        l.app->_load_stages(t);
        const auto fits = [&l](const char* page) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
            QVERIFY2(l.app->body()->width() <= l.app->scroll_area()->viewport()->width(), page);
        };
        for (const char* page : {"list", "new", "detail", "reset", "flow", "stage"}) {
            l.app->_stage_i = 0;
            l.app->show_page(QLatin1String(page));
            fits(page);
        }
    }

    // The editor's pages: deleting a stage unlinks it, leaving with edits asks, and the save sends every
    // stage and comes back to the detail page.
    void edit_and_save() {
        Laptop l;
        QVERIFY(l.start());
        l.open_team(u"data"_s);
        // The demo's data team works under a lead; without one it works by its flow.
        l.choose(u"team_lead"_s, 0);
        QTRY_VERIFY(l.stub->teams().at(1).toObject().value(u"lead"_s).toString().isEmpty());
        QTRY_VERIFY(l.part<QPushButton>(u"team_flow_edit"_s) && l.part<QPushButton>(u"team_flow_edit"_s)->isVisible());
        l.click(u"team_flow_edit"_s);
        l.click(u"flow_fill"_s); // dave, erin, frank: a ring
        QCOMPARE(l.app->_stages.size(), 3);
        QCOMPARE(FlowEdit::chain_of(l.app->_stages), FlowEdit::Chain::Ring);
        // Stage 1 forks to 2 and 3, all at once.
        QTest::mouseClick(l.app->_cards.at(0), Qt::LeftButton);
        QCOMPARE(l.app->_page, u"stage"_s);
        QCoreApplication::processEvents();
        for (QPushButton* t : l.app->findChildren<QPushButton*>(u"stage_next"_s))
            if (t->isVisible() && !t->isChecked()) {
                QTest::mouseClick(t, Qt::LeftButton);
                break;
            }
        l.click(u"stage_parallel"_s);
        QVERIFY(l.app->_stages.at(0).toObject().value(u"parallel"_s).toBool());
        l.click(u"stage_done"_s);
        // Stage 3 goes; stage 1 no longer names it.
        QTest::mouseClick(l.app->_cards.at(2), Qt::LeftButton);
        l.click(u"stage_delete"_s);
        QCOMPARE(l.app->_stages.size(), 2);
        QCOMPARE(l.app->_stages.at(0).toObject().value(u"next"_s).toArray().size(), 1);
        // Back with unsaved edits asks; staying keeps them.
        QVERIFY(l.app->back());
        l.answer(u"취소"_s);
        QCOMPARE(l.app->_page, u"flow"_s);
        l.click(u"flow_save"_s);
        QTRY_COMPARE(l.app->_page, u"detail"_s);
        const QJsonArray sent = l.sent(u"team.pipeline"_s).first().value(u"stages"_s).toArray();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject().value(u"parallel"_s).toBool(), false); // one next left
        QVERIFY(!l.app->_dirty);
        QCOMPARE(HomeStub::stages_of(l.stub->teams().at(1).toObject()).size(), 2);

        // The work board's flow view draws the team by the flow just saved.
        QTest::mouseClick(l.laptop.dock_icon(u"board"_s), Qt::LeftButton);
        auto* board = l.laptop.findChild<QWidget*>(u"board_app"_s);
        QVERIFY(board);
        // Presses the shown button of that name (and text); false while there is none.
        const auto press = [board](const QString& name, const QString& text = {}) {
            QCoreApplication::processEvents();
            for (QPushButton* b : board->findChildren<QPushButton*>(name))
                if (b->isVisible() && (text.isEmpty() || b->text() == text)) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
            return false;
        };
        QTRY_VERIFY(press(u"board_team"_s, u"data"_s));
        QTRY_VERIFY(press(u"board_tab_flow"_s));
        const auto boxes = [board] {
            QCoreApplication::processEvents();
            int n = 0;
            for (QWidget* w : board->findChildren<QWidget*>(u"stage_box"_s))
                n += w->isVisible() ? 1 : 0;
            return n;
        };
        QTRY_COMPARE(boxes(), 2);
    }
};

QTEST_MAIN(TestTeamsApp)
#include "tst_teams_app.moc"
