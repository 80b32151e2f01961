// The employee figure: poses, walking, the crowd check, hops and its status icon.
#include "core/states.h"
#include "world/employee.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Steps the figure in frames of 1/60 s until `done` or `limit` seconds; the seconds it took.
double run(Employee& e, const std::function<bool()>& done, double limit = 10.0) {
    // The condition is checked before each step, so one that already holds costs no frame and
    // returns 0. One that never holds ends the loop at the limit, so callers still check the
    // outcome themselves.
    double t = 0;
    while (!done() && t < limit) {
        e.step(1.0 / 60.0);
        t += 1.0 / 60.0;
    }
    return t;
}
} // namespace

// Time passes only through step(), with the seconds given by hand, so no test here waits on the
// real clock.
class TestEmployee : public QObject {
    Q_OBJECT

private slots:
    // The walking factor is a static shared by every figure. QtTest runs cleanup after each test
    // and each data row, also a failed one, so a changed factor never reaches the next.
    void cleanup() { States::emp_walk = 1.0; }

    void seated_poses_data() {
        QTest::addColumn<QString>("pose");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("anim");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("working, left") << "left" << "working" << "sits_type" << false;
        // Left and right share one animation and differ only in the mirror flag.
        QTest::newRow("working, right") << "right" << "working" << "sits_type" << true;
        QTest::newRow("approval, down") << "down" << "needs_approval" << "sit_raise" << false;
        QTest::newRow("idle, up") << "up" << "idle" << "sitb_rest" << false;
    }
    void seated_poses() {
        QFETCH(QString, pose);
        QFETCH(QString, state);
        QFETCH(QString, anim);
        QFETCH(bool, mirrored);
        Employee e;
        e.setup(QStringLiteral("alice"), QString());
        e.sit(QPointF(100, 100), pose);
        e.apply(state, false);
        QCOMPARE(e.animation(), anim);
        QCOMPARE(e.mirrored(), mirrored);
        QCOMPARE(e.sprite_offset_y(), Employee::sit_offset(pose));
    }

    void approval_icon_blinks_four_times_a_second() {
        Employee e;
        e.sit(QPointF(0, 0), QStringLiteral("left"));
        e.apply(QStringLiteral("needs_approval"), false);
        // A step of 0.25 s covers exactly one blink phase, so four samples alternate, beginning
        // with the phase without an icon.
        QList<int> seen;
        for (int i = 0; i < 4; ++i) {
            e.step(0.25);
            seen << e.bubble();
        }
        QCOMPARE(seen, (QList<int>{Employee::NONE, Employee::EXCL, Employee::NONE, Employee::EXCL}));
        e.apply(QStringLiteral("working"), false);
        QVERIFY(e.bubble() >= Employee::DOTS1 && e.bubble() <= Employee::DOTS3);
    }

    void offline_seated_is_hidden_until_its_hop_ends() {
        Employee e;
        e.sit(QPointF(0, 0), QStringLiteral("down"));
        e.apply(QStringLiteral("offline"), false);
        QVERIFY(!e.visible());
        QVERIFY(e.body_rect().isEmpty());
        e.stand(QPointF(0, 40));
        QVERIFY(e.visible());
        // The rectangle is 20 wide around the position and runs from 16 above it to 8 below: for y
        // = 40 that is 24 to 48.
        QCOMPARE(e.body_rect(), QRectF(-10, 24, 20, 24));
        e.hop_sit(QPointF(0, 0), QStringLiteral("down"));
        // Half of the hop, hence the factor 0.5 in the straight line below. The further 0.2 s
        // brings the total to 0.36 s, past the landing.
        e.step(0.16);
        QVERIFY(e.visible());
        // Mid-hop the sprite rides 12 px above its straight line.
        const double straight = Employee::STAND_OFFSET + (Employee::sit_offset(QStringLiteral("down")) - Employee::STAND_OFFSET) * 0.5;
        QCOMPARE(qRound(e.sprite_offset_y() * 100), qRound((straight - 12) * 100));
        e.step(0.2);
        QVERIFY(!e.is_hopping());
        QVERIFY(e.seated);
        QVERIFY(!e.visible());
    }

    void walking_speed_follows_the_factor_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("seconds");
        // The base speed is 96 px/s, so 100 px take about 1.04 s; at factor 2.5 it is 240 px/s and
        // about 0.42 s.
        QTest::newRow("1.0") << 1.0 << 100.0 / 96.0;
        QTest::newRow("2.5") << 2.5 << 100.0 / 240.0;
    }
    void walking_speed_follows_the_factor() {
        QFETCH(double, factor);
        QFETCH(double, seconds);
        States::emp_walk = factor;
        Employee e;
        e.stand(QPointF(0, 0));
        QSignalSpy arrived(&e, &Employee::arrived);
        e.walk({QPointF(100, 0)});
        // This frame is stepped by hand so that the walking animation can be read. It is missing
        // from the time run() returns, which the tolerance of 0.05 s absorbs.
        e.step(1.0 / 60.0);
        QCOMPARE(e.animation(), QStringLiteral("walk_right"));
        const double t = run(e, [&] { return arrived.size() > 0; });
        QVERIFY2(std::abs(t - seconds) < 0.05, qPrintable(QString::number(t)));
        QCOMPARE(e.position, QPointF(100, 0));
        QCOMPARE(e.animation(), QStringLiteral("idle_right"));
    }

    void walks_end_at_once_or_near_a_refused_last_point() {
        Employee e;
        e.stand(QPointF(0, 0));
        QSignalSpy arrived(&e, &Employee::arrived);
        e.walk({});
        QCOMPARE(arrived.size(), 1); // from inside the call

        // A blocker that returns true refuses the step. Everything past x = 90 is refused here, so
        // the point at 100 can't be reached, yet stopping within 12 px of it counts as arriving.
        e.blocker = [](const Employee&, QPointF to) { return to.x() > 90; };
        e.walk({QPointF(100, 0)});
        run(e, [&] { return arrived.size() > 1; });
        QCOMPARE(arrived.size(), 2);
        QVERIFY(e.position.x() < 100 && e.position.x() >= 88);
        QVERIFY(!e.is_walking());
    }

    void a_held_figure_takes_one_free_step_after_three_seconds() {
        Employee e;
        e.stand(QPointF(0, 0));
        int asked = 0;
        e.blocker = [&asked](const Employee&, QPointF) {
            ++asked;
            return true;
        };
        e.walk({QPointF(0, 200)});
        while (e.blocked_time < Employee::GIVE_UP)
            e.step(1.0 / 60.0);
        QVERIFY(e.is_blocked());
        QCOMPARE(e.animation(), QStringLiteral("idle_down"));
        QCOMPARE(e.position, QPointF(0, 0));
        const int before = asked;
        e.step(1.0 / 60.0); // held for 3 s: this step goes unchecked
        // An unchanged count shows that the blocker wasn't asked at all, rather than asked and
        // overruled.
        QCOMPARE(asked, before);
        QVERIFY(e.position.y() > 0);
        QVERIFY(!e.is_blocked());
        e.step(1.0 / 60.0);
        // The free step is a single one: the very next frame asks the blocker again.
        QCOMPARE(asked, before + 1);
    }

    void hop_timing_ignores_the_walking_factor() {
        States::emp_walk = 5.0;
        Employee e;
        e.stand(QPointF(0, 32));
        e.hop_sit(QPointF(0, 0), QStringLiteral("up"));
        // If the factor of 5 applied to hops, this one would have landed long before 0.3 s. It
        // must land between 0.3 and 0.33 s.
        e.step(0.3);
        QVERIFY(e.is_hopping());
        e.step(0.03);
        QVERIFY(!e.is_hopping());
        QCOMPARE(e.pose, QStringLiteral("up"));
        QCOMPARE(e.head_position(), QPointF(0, -34));
        QCOMPARE(e.hit_rect(), QRectF(-12, -24, 24, 34));
    }
};

QTEST_MAIN(TestEmployee)
#include "tst_employee.moc"
