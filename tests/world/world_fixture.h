// Set-up shared by the world's tests: a user folder of their own, fresh floor data, an office world and
// employee figures made by hand, handed to the world the way the view hands it its own.
#pragma once

#include "core/app_paths.h"
#include "core/floor_data.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/office_world.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

struct WorldFixture {
    static constexpr double FRAME = 1.0 / 60.0;

    // The world's callbacks hold on to this fixture: it stays where it was made.
    WorldFixture() = default;
    WorldFixture(const WorldFixture&) = delete;
    WorldFixture& operator=(const WorldFixture&) = delete;

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<OfficeWorld> world;
    std::vector<std::unique_ptr<Employee>> staff;

    // For a test's init(): a new user folder and no floor data, kept under `floor_key` unless it is
    // empty. A failed check here fails the test function before it runs.
    void init(const QString& floor_key = QStringLiteral("test-pc")) {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        AppPaths::set_user_dir(dir->path());
        FloorData::reset();
        if (!floor_key.isEmpty())
            FloorData::set_key(floor_key);
    }
    // For a test's cleanup(): the figures go first, then the world.
    void cleanup() {
        staff.clear();
        world.reset();
    }

    // A new built world of floor `number` of `total`, in place of any earlier one.
    OfficeWorld& build(int number = 0, int total = 1) {
        world.reset();
        world = std::make_unique<OfficeWorld>();
        world->floor_number = number;
        world->floor_total = total;
        world->build();
        return *world;
    }
    // Hands the world the figures as a list and, unless `by_name` is false, one by one by name.
    void give_figures(bool by_name = true) {
        world->figure_source = [this] {
            QList<const Employee*> out;
            for (const auto& e : staff)
                out.append(e.get());
            return out;
        };
        if (by_name)
            world->figure_of = [this](const QString& name) { return find(name); };
    }

    // The floor of the figure tests: a built world of one floor that knows the figures, its boss standing
    // at `boss_cell` facing down, and `names` on the employee list, idle.
    OfficeWorld& staffed(QPoint boss_cell, const QStringList& names) {
        build();
        give_figures();
        world->make_boss();
        world->boss->place_at(OfficeWorld::feet(boss_cell), QStringLiteral("down"));
        QJsonArray list;
        for (const QString& n : names)
            list.append(QJsonObject{{QStringLiteral("name"), n}, {QStringLiteral("state"), QStringLiteral("idle")}});
        world->set_employees(list);
        return *world;
    }

    Employee* find(const QString& name) const {
        for (const auto& e : staff) {
            if (e->emp_name == name)
                return e.get();
        }
        return nullptr;
    }
    // A figure for `name`, put in its place by `place` and then in `state`.
    Employee& add(const QString& name, const std::function<void(Employee&)>& place,
                  const QString& state = QStringLiteral("idle")) {
        auto e = std::make_unique<Employee>();
        e->setup(name, QStringLiteral("dev"));
        place(*e);
        e->apply(state, false);
        staff.push_back(std::move(e));
        return *staff.back();
    }
    // A figure seated at its seat, as its owner makes it after the employee update.
    Employee& seated(const QString& name, const QString& state = QStringLiteral("idle")) {
        return add(
            name,
            [this, &name](Employee& e) {
                const int seat = world->seat_of(name);
                e.sit(world->seat_position(seat), world->seats().at(seat).facing);
            },
            state);
    }
    Employee& standing(const QString& name, QPointF at, const QString& state = QStringLiteral("idle")) {
        return add(name, [at](Employee& e) { e.stand(at); }, state);
    }

    // Frames as the view runs them: the world first, then every figure (the boss stands still). The
    // seconds it ran.
    double run(double limit, const std::function<bool()>& done = {}) {
        double t = 0;
        while ((!done || !done()) && t + 1e-9 < limit) {
            world->step_employees(FRAME);
            for (const auto& e : staff)
                e->step(FRAME);
            t += FRAME;
        }
        return t;
    }
};
