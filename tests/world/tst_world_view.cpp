// A whole floor with the demo company's employees, drawn offscreen from the generated art.
#include "core/app_paths.h"
#include "demo_company.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/office_world.h"
#include "world/laptop.h"
#include "world/world_view.h"

#include <QFile>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Feeds employee lists to a WorldView and checks that the OfficeWorld's seats, the view's figures
// and laptops, and the painted pixels agree. No window is shown: render_image does the drawing,
// and the test that needs movement steps the frames by hand. set_data comes first in each test,
// since seats, figures and laptops are looked up by the names it brings. Every test makes its own
// view, and they share just the user folder, which initTestCase sets before the first view exists.
class TestWorldView : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    static QJsonObject demo() { return demo_company(); }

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
            // Fired employees are skipped, so nothing is asked about a seat for them; the count
            // after the loop keeps a list of only fired people from passing unchecked.
            if (v.toObject().value(QStringLiteral("fired")).toBool())
                continue;
            QVERIFY2(view.office().seat_of(name) >= 0, qPrintable(name));
            QVERIFY(view.figure(name));
            QVERIFY(view.laptop(name));
            // No frame has been stepped yet, so an exact match means set_data puts the figure
            // straight into its chair.
            QCOMPARE(view.figure(name)->position, view.office().seat_position(view.office().seat_of(name)));
            ++seated;
        }
        QVERIFY(seated > 0);

        const QImage image = view.render_image(QSize(1280, 720));
        // The floor and its furniture are drawn, not just the backdrop (pixel exactness is the renderer's test).
        QSet<QRgb> colours;
        // Every 7th pixel both ways is enough: 183 columns by 103 rows, about 18,800 samples
        // instead of 921,600.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 20);
        // Pictures are saved just when the variable holds a file path: the whole frame, and a 1000
        // x 450 cut-out of a larger rendering beside it.
        const QString shot = qEnvironmentVariable("QUORVEL_SHOT");
        if (!shot.isEmpty()) {
            image.save(shot);
            view.render_image(QSize(2700, 1200)).copy(1000, 500, 1000, 450).save(shot + QStringLiteral(".zoom.png"));
        }

        // A figure leaves with its employee; the laptop stays on the desk, closed.
        const QString first = employees.at(0).toObject().value(QStringLiteral("name")).toString();
        // Read before the update, because the laptop left on the desk can afterwards be reached
        // only by seat number.
        const int first_seat = view.office().seat_of(first);
        QJsonArray fewer = employees;
        fewer.removeAt(0);
        view.set_data(fewer, QString(), company.value(QStringLiteral("teams")).toArray());
        QVERIFY(!view.figure(first));
        QVERIFY(!view.laptop(first));
        QVERIFY(view.laptop_at(first_seat));
        QVERIFY(!view.laptop_at(first_seat)->is_open());
    }

    // Every seat has its laptop, drawn on the desk whether or not an employee sits there: closed on a
    // free seat and for an offline or unknown state, open with the light for a known working state.
    void every_seat_has_a_laptop_closed_while_free() {
        const auto rec = [](const char* name, const char* state) {
            return QJsonObject{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("state"), QLatin1String(state)}};
        };
        WorldView view;
        view.seat_authority(true);
        // Three people take at most 3 of the 16 seats, so the loop below meets free seats as well
        // as all three kinds of state.
        view.set_data({rec("alice", "working"), rec("bob", "offline"), rec("carol", "dancing")}, QString(), {});
        OfficeWorld& w = view.office();
        QCOMPARE(w.seat_count(), 16);
        int open = 0;
        for (int i = 0; i < w.seat_count(); ++i) {
            const Laptop* lap = view.laptop_at(i);
            QVERIFY(lap);
            QCOMPARE(lap->position(), Laptop::desk_position(w.seats().at(i).desk));
            QCOMPARE(lap->facing(), w.seats().at(i).facing);
            const QString who = w.employee_at(i);
            // employee_at gives an empty name for a free seat, so this one comparison expects a
            // closed laptop there and for bob and carol too.
            QCOMPARE(lap->is_open(), who == QLatin1String("alice"));
            if (!lap->is_open()) {
                QCOMPARE(lap->body_frame(), int(Laptop::CLOSED));
                QVERIFY(!lap->light_visible());
            }
            open += lap->is_open();
        }
        // Without this count the loop would also pass if alice had no seat and every laptop were
        // closed.
        QCOMPARE(open, 1);
        // Compares pointers: the lookup by name and the one by seat must give the same object.
        QCOMPARE(view.laptop(QStringLiteral("alice")), view.laptop_at(w.seat_of(QStringLiteral("alice"))));

        // The closed laptop of a free seat is on the picture: each of its opaque pixels shows there.
        int free = -1;
        for (int i = 0; i < w.seat_count() && free < 0; ++i) {
            if (w.employee_at(i).isEmpty())
                free = i;
        }
        QVERIFY(free >= 0);
        const QSize size(1280, 720);
        const QImage frame = view.render_image(size).copy();
        // Starts fully transparent, so whatever is opaque afterwards was painted by the laptop
        // alone.
        QImage alone(size, QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels of its image are read.
            QPainter p(&alone);
            // Drawn with the view's own camera after render_image has run, because the pixel
            // comparison needs both pictures to place the laptop alike.
            view.laptop_at(free)->draw(p, view.camera());
        }
        int checked = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb px = alone.pixel(x, y);
                // Partly transparent pixels blend with the desk behind them in the full frame, so
                // only those with alpha 255 can be compared exactly.
                if (qAlpha(px) != 255)
                    continue;
                QCOMPARE(frame.pixel(x, y), px);
                ++checked;
            }
        }
        // Guards against a laptop that lies outside the picture, which would leave nothing to
        // compare.
        QVERIFY(checked > 50);
    }

    void working_employees_type_and_light_up() {
        WorldView view;
        // The second argument names the selected employee, which is where the tint checked below
        // comes from.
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
        // Steps the world before the figures until `done` holds, for at most 2000 frames or about
        // 33 simulated seconds. The final call to `done` counts the last frame too and makes a
        // timeout return false.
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
        // The mode is already SEATED while the hop still plays; the seat change has to fall into
        // this short span, so no frame may run in between.
        QVERIFY(a->is_hopping());

        int free = -1;
        for (int i = 0; i < w.seat_count() && free < 0; ++i) {
            if (w.employee_at(i).isEmpty())
                free = i;
        }
        QVERIFY(free >= 0);
        // bob is listed with the seat he already has, so alice is the only one who moves.
        view.apply_shared_seats({{QStringLiteral("alice"), free}, {QStringLiteral("bob"), w.seat_of(QStringLiteral("bob"))}}, {});
        QCOMPARE(w.seat_of(QStringLiteral("alice")), free);
        // Nothing is stepped after the seat change: the hop must be over and the position exact at
        // once.
        QVERIFY(!a->is_hopping());
        QVERIFY(a->seated);
        QCOMPARE(a->position, w.seat_position(free));
    }
};

QTEST_MAIN(TestWorldView)
#include "tst_world_view.moc"
