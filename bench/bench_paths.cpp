// Path searches on the one-floor map: an employee's walk from a desk to the lobby, and the choice of a
// spot next to the boss with fifteen employees already standing around him (a call).
#include "core/app_paths.h"
#include "core/floor_data.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/office_world.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr qint64 RUN_MS = 1500;

// Runs `fn` for about RUN_MS; microseconds per call.
template <typename Fn> double per_call_us(Fn fn, int* calls) {
    QElapsedTimer t;
    t.start();
    int n = 0;
    while (t.elapsed() < RUN_MS) {
        for (int i = 0; i < 50; ++i)
            fn();
        n += 50;
    }
    *calls = n;
    return t.nsecsElapsed() / 1.0e3 / n;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    AppPaths::set_user_dir(dir.path());
    FloorData::set_key(QStringLiteral("bench"));

    OfficeWorld world;
    world.build();
    std::vector<std::unique_ptr<Employee>> staff;
    world.figure_source = [&] {
        QList<const Employee*> out;
        for (const auto& e : staff)
            out.append(e.get());
        return out;
    };
    world.figure_of = [&](const QString& name) -> Employee* {
        for (const auto& e : staff) {
            if (e->emp_name == name)
                return e.get();
        }
        return nullptr;
    };
    QJsonArray list;
    for (int i = 0; i < 16; ++i)
        list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("emp%1").arg(i)},
                                {QStringLiteral("state"), QStringLiteral("idle")}});
    world.set_employees(list);
    const QPoint boss_cell(4, 6);
    world.make_boss();
    world.boss->place_at(OfficeWorld::feet(boss_cell), QStringLiteral("down"));

    // The search from the farthest desk to the lobby.
    const QPoint desk = world.seats().at(world.seat_count() - 1).cell;
    int calls = 0;
    qsizetype points = 0;
    const double path_us =
        per_call_us([&] { points = world.employee_path(desk, QPoint(2, 7)).size(); }, &calls);
    std::printf(
        "employee path search, desk %d,%d to the lobby (%lld points): %.1f us/search over %d searches\n",
        desk.x(), desk.y(), qlonglong(points), path_us, calls);

    // Fifteen stand around him, on all eight cells next to him and seven of the ring beyond.
    QList<QPoint> around;
    for (int r = 1; r <= 2; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) == r &&
                    world.is_walkable(boss_cell + QPoint(dx, dy)))
                    around.append(boss_cell + QPoint(dx, dy));
    for (int i = 0; i < 15 && i < around.size(); ++i) {
        auto e = std::make_unique<Employee>();
        e->setup(QStringLiteral("emp%1").arg(i), QStringLiteral("dev"));
        e->stand(OfficeWorld::feet(around.at(i)));
        e->apply(QStringLiteral("idle"), false);
        staff.push_back(std::move(e));
    }
    const QString caller = QStringLiteral("emp15");
    {
        auto e = std::make_unique<Employee>();
        e->setup(caller, QStringLiteral("dev"));
        const int seat = world.seat_of(caller);
        e->sit(world.seat_position(seat), world.seats().at(seat).facing);
        e->apply(QStringLiteral("idle"), false);
        staff.push_back(std::move(e));
    }
    int called = 0;
    const double call_us = per_call_us(
        [&] {
            called += world.call_employee(caller) ? 1 : 0;
            world.reset_movement(); // back in the chair for the next call
        },
        &calls);
    std::printf("spot choice with %d standing around the boss: %.1f us/call_employee over %d calls (%d found "
                "a spot)\n",
                int(staff.size()) - 1, call_us, calls, called);
    return 0;
}
