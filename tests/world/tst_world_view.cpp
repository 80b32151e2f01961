// A whole floor with the demo company's employees, drawn offscreen from the generated art.
#include "core/app_paths.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/office_world.h"
#include "world/laptop.h"
#include "world/world_view.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

class TestWorldView : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    static QJsonObject demo() {
        QFile f(QStringLiteral(QUORVEL_FIXTURES_DIR "/home/demo.json"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

private slots:
    void initTestCase() { AppPaths::set_user_dir(_dir.path()); }

    void the_demo_floor_renders_with_seats_and_laptops() {
        const QJsonObject company = demo();
        const QJsonArray employees = company.value(QStringLiteral("employees")).toArray();
        QVERIFY(!employees.isEmpty());
        WorldView view;
        view.seat_authority(true);
        view.set_data(employees, QString(), company.value(QStringLiteral("teams")).toArray());

        int seated = 0;
        for (const QJsonValue& v : employees) {
            const QString name = v.toObject().value(QStringLiteral("name")).toString();
            if (v.toObject().value(QStringLiteral("fired")).toBool())
                continue;
            QVERIFY2(view.office().seat_of(name) >= 0, qPrintable(name));
            QVERIFY(view.figure(name));
            QVERIFY(view.laptop(name));
            QCOMPARE(view.figure(name)->position, view.office().seat_position(view.office().seat_of(name)));
            ++seated;
        }
        QVERIFY(seated > 0);

        const QImage image = view.render_image(QSize(1280, 720));
        // The floor and its furniture are drawn, not just the backdrop (pixel exactness is the renderer's test).
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 20);
        const QString shot = qEnvironmentVariable("QUORVEL_SHOT");
        if (!shot.isEmpty()) {
            image.save(shot);
            view.render_image(QSize(2700, 1200)).copy(1000, 500, 1000, 450).save(shot + QStringLiteral(".zoom.png"));
        }

        // A figure leaves with its employee; its laptop too.
        const QString first = employees.at(0).toObject().value(QStringLiteral("name")).toString();
        QJsonArray fewer = employees;
        fewer.removeAt(0);
        view.set_data(fewer, QString(), company.value(QStringLiteral("teams")).toArray());
        QVERIFY(!view.figure(first));
        QVERIFY(!view.laptop(first));
    }

    void working_employees_type_and_light_up() {
        WorldView view;
        view.set_data({QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("state"), QStringLiteral("working")}}},
                      QStringLiteral("alice"), {});
        Employee* alice = view.figure(QStringLiteral("alice"));
        QVERIFY(alice);
        QVERIFY(alice->animation().endsWith(QStringLiteral("type")));
        QVERIFY(alice->tint().has_value()); // selected
        QVERIFY(view.laptop(QStringLiteral("alice"))->is_open());
    }
    // A figure just back from a call and hopping into its chair takes a new seat at once.
    void a_seat_change_during_the_hop_home_takes_the_new_chair() {
        const auto rec = [](const char* name) {
            return QJsonObject{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("state"), QStringLiteral("idle")}};
        };
        WorldView view;
        view.set_data({rec("alice"), rec("bob")}, QString(), {});
        OfficeWorld& w = view.office();
        Employee* a = view.figure(QStringLiteral("alice"));
        QVERIFY(a && w.boss);
        const auto run = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 2000 && !done(); ++i) {
                w.step_employees(1.0 / 60);
                for (const QString& n : {QStringLiteral("alice"), QStringLiteral("bob")})
                    view.figure(n)->step(1.0 / 60);
            }
            return done();
        };
        QVERIFY(w.call_employee(QStringLiteral("alice")));
        QVERIFY(run([&] { return w.employee_mode(QStringLiteral("alice")) == OfficeWorld::WAITING; }));
        w.send_back(QStringLiteral("alice"));
        QVERIFY(run([&] { return w.employee_mode(QStringLiteral("alice")) == OfficeWorld::SEATED; }));
        QVERIFY(a->is_hopping());

        int free = -1;
        for (int i = 0; i < w.seat_count() && free < 0; ++i) {
            if (w.employee_at(i).isEmpty())
                free = i;
        }
        QVERIFY(free >= 0);
        view.apply_shared_seats({{QStringLiteral("alice"), free}, {QStringLiteral("bob"), w.seat_of(QStringLiteral("bob"))}}, {});
        QCOMPARE(w.seat_of(QStringLiteral("alice")), free);
        QVERIFY(!a->is_hopping());
        QVERIFY(a->seated);
        QCOMPARE(a->position, w.seat_position(free));
    }
};

QTEST_MAIN(TestWorldView)
#include "tst_world_view.moc"
