// One frame of the one-floor office as the screen runs it: sixteen employees working with their laptop
// lights pulsing, eight of them speaking, the boss on a tap-walk, the frame step and the whole view (world,
// tags, signs and bubbles) painted offscreen at 1920 × 1080 and zoom 3. Prints the time of a frame and its share of a 60 Hz frame's 16.7 ms.
#include "core/app_paths.h"
#include "core/floor_data.h"
#include "world/boss.h"
#include "world/frame_clock.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineF>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr double FRAME = 1.0 / 60.0;
constexpr double BUDGET_MS = 1000.0 / 60.0;
constexpr int WARM_UP = 30;
constexpr qint64 RUN_MS = 3000;
constexpr int MAX_FRAMES = 2000;
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppPaths::set_user_dir(dir.path());
    FloorData::set_key(QStringLiteral("bench"));

    WorldView view;
    view.resize(1920, 1080);
    view.set_pixel_ratio(1.0);
    QJsonArray staff;
    for (int i = 0; i < 16; ++i)
        staff.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("emp%1").arg(i)},
                                 {QStringLiteral("state"), QStringLiteral("working")}});
    view.set_data(staff, QString(), {});
    view.show(); // the frame step and the laptop lights ride the shared frame clock while it shows
    view.zoom_step(1);
    if (view.zoom() != 3)
        std::fprintf(stderr, "zoom is %d, not 3\n", view.zoom());

    OfficeWorld& world = view.office();
    // Back and forth between the lobby and the far end of the office.
    const QPointF ends[2] = {OfficeWorld::feet(QPoint(3, 7)), OfficeWorld::feet(QPoint(19, 7))};
    int leg = 0;
    const QSize size(1920, 1080);
    double walked = 0.0;
    // Eight speakers; each bubble is said again now and then so that eight stay up.
    int count = 0;
    const auto speak = [&] {
        if (count++ % 120 == 0) {
            for (int i = 0; i < 8; ++i)
                view.show_speech(QStringLiteral("emp%1").arg(i), QStringLiteral("화면 시안을 거의 다 만들었어요\n곧 보여 드릴게요"));
        }
    };
    const auto paint = [&] { (void)view.grab(QRect(QPoint(0, 0), size)); };
    const auto frame = [&] {
        speak();
        if (!world.is_walking_to())
            world.walk_boss_to(ends[leg++ % 2]);
        const QPointF was = world.boss->position;
        FrameClock::shared().tick(FRAME);
        walked += QLineF(was, world.boss->position).length();
        paint();
    };
    for (int i = 0; i < WARM_UP; ++i)
        frame();

    QElapsedTimer t;
    t.start();
    qint64 step_ns = 0;
    int frames = 0;
    while (t.elapsed() < RUN_MS && frames < MAX_FRAMES) {
        if (!world.is_walking_to())
            world.walk_boss_to(ends[leg++ % 2]);
        speak();
        const QPointF was = world.boss->position;
        QElapsedTimer s;
        s.start();
        FrameClock::shared().tick(FRAME);
        step_ns += s.nsecsElapsed();
        walked += QLineF(was, world.boss->position).length();
        paint();
        ++frames;
    }
    const double ms = t.nsecsElapsed() / 1.0e6 / frames;
    const double step_ms = step_ns / 1.0e6 / frames;
    std::printf("office frame, 16 working (8 speaking) + walking boss, 1920x1080 zoom %d: %.2f ms/frame (step %.2f, "
                "paint %.2f), %.0f%% of the %.1f ms budget, %d frames, boss walked %.0f px; "
                "not yet in it: 4 visiting figures (presence is not built yet)\n",
                view.zoom(), ms, step_ms, ms - step_ms, 100.0 * ms / BUDGET_MS, BUDGET_MS, frames, walked);
    return 0;
}
