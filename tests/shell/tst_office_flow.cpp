// The office end to end against the stand-in home server, driven by mouse clicks as a user would: select
// an employee on the floor, watch it come over, approve its request from the action ring, send it back.
#include "shell/shell_fixture.h"

#include "world/boss.h"
#include "world/controls.h"
#include "world/employee.h"
#include "world/office_world.h"
#include "world/world_view.h"

using namespace Qt::StringLiterals;

class TestOfficeFlow : public QObject {
    Q_OBJECT

    HomeFixture _home;

    static ActionButton* button(WorldView& view, const QString& label) {
        for (ActionButton* b : view.ring()) {
            if (b && b->label() == label && b->isVisible())
                return b;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { use_test_credentials(); }
    void init() { _home.start(); }
    void cleanup() { _home.stop(); }

    void select_call_approve_and_send_back_by_clicks() {
        auto m = connected_main(*_home.stub);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        WorldView& view = *m->world_view;
        OfficeWorld& world = view.office();
        QVERIFY(QTest::qWaitFor([&] { return view.figure(u"bob"_s) != nullptr; }, 5000));
        const Employee* bob = view.figure(u"bob"_s);
        QCOMPARE(bob->state, u"needs_approval"_s);
        QVERIFY(world.distance_to_boss(u"bob"_s) > Main::NEAR);

        // A click on him selects him and calls him over.
        const QPoint at = view.world_to_local(bob->hit_rect().center()).toPoint();
        QTest::mouseClick(&view, Qt::LeftButton, {}, at);
        QCOMPARE(m->selected, u"bob"_s);
        QVERIFY(QTest::qWaitFor([&] { return world.employee_mode(u"bob"_s) == OfficeWorld::WAITING; }, 20000));
        QVERIFY(world.distance_to_boss(u"bob"_s) <= Main::NEAR);

        // The ring offers the approval; a click on it reaches the stand-in, which sets him to work.
        QVERIFY(QTest::qWaitFor([&] { return button(view, u"승인"_s) != nullptr; }, 3000));
        ActionButton* approve = button(view, u"승인"_s);
        QTest::mouseClick(approve, Qt::LeftButton, {}, approve->rect().center());
        QVERIFY(QTest::qWaitFor([&] { return _home.stub->employee(u"bob"_s).value(u"state"_s).toString() != u"needs_approval"_s; }, 3000));
        QVERIFY(QTest::qWaitFor([&] { return bob->state != u"needs_approval"_s; }, 3000));

        // "자리로" sends him back to his chair.
        QVERIFY(QTest::qWaitFor([&] { return button(view, u"자리로"_s) != nullptr; }, 3000));
        ActionButton* back = button(view, u"자리로"_s);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QCOMPARE(world.employee_mode(u"bob"_s), int(OfficeWorld::RETURNING));
        QVERIFY(QTest::qWaitFor([&] { return world.employee_mode(u"bob"_s) == OfficeWorld::SEATED && !bob->is_hopping(); }, 20000));
        QCOMPARE(bob->position, world.seat_position(world.seat_of(u"bob"_s)));
    }
};

QTEST_MAIN(TestOfficeFlow)
#include "tst_office_flow.moc"
