// One frame of the one-floor office as the screen runs it: sixteen employees working with their laptop
// lights pulsing, eight of them speaking, the boss on a tap-walk, the frame step and the whole view (world,
// tags, signs, bubbles and controls) painted offscreen at 1920 × 1080 and zoom 3 into a picture of the
// screen's format that stays from frame to frame, as a window's backing store does.
//
// In the same run, interleaved with it, the bare frame of that size: a fill, one unscaled blit of a
// prepared floor-sized picture and one blit of the result to the screen's picture, the least any frame
// costs. Prints both, their ratio (median against median) and the office frame's 99th percentile.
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
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <numeric>
#include <cstdio>
#include <vector>

namespace {
constexpr double FRAME = 1.0 / 60.0;
constexpr double BUDGET_MS = 1000.0 / 60.0;
constexpr int WARM_UP = 30;
constexpr qint64 RUN_MS = 4000;
constexpr int BLOCK = 10; // frames of one kind in a row before the other kind's turn

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppPaths::set_user_dir(dir.path());
    FloorData::set_key(QStringLiteral("bench"));

    const QSize size(1920, 1080);
    WorldView view;
    view.resize(size);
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

    // The screen's picture, kept from frame to frame.
    QPixmap screen(size);
    screen.fill(Qt::black);
    const QImage::Format format = screen.toImage().format();

    OfficeWorld& world = view.office();
    // Back and forth between the lobby and the far end of the office.
    const QPointF ends[2] = {OfficeWorld::feet(QPoint(3, 7)), OfficeWorld::feet(QPoint(19, 7))};
    int leg = 0;
    double walked = 0.0;
    // Eight speakers; each bubble is said again now and then so that eight stay up.
    int count = 0;
    const auto speak = [&] {
        if (count++ % 120 == 0) {
            for (int i = 0; i < 8; ++i)
                view.show_speech(QStringLiteral("emp%1").arg(i), QStringLiteral("화면 시안을 거의 다 만들었어요\n곧 보여 드릴게요"));
        }
    };
    qint64 step_ns = 0;
    const auto office_frame = [&] {
        speak();
        if (!world.is_walking_to())
            world.walk_boss_to(ends[leg++ % 2]);
        const QPointF was = world.boss->position;
        QElapsedTimer s;
        s.start();
        FrameClock::shared().tick(FRAME);
        step_ns += s.nsecsElapsed();
        walked += QLineF(was, world.boss->position).length();
        view.render(&screen);
    };

    // The bare frame's floor: the office's own picture at this size, prepared once.
    const QImage floor = view.render_image(size).convertToFormat(format);
    QImage bare(size, format);
    const auto bare_frame = [&] {
        bare.fill(QColor(0x1e, 0x1a, 0x22));
        {
            QPainter p(&bare);
            p.drawImage(QPoint(0, 0), floor);
        }
        QPainter p(&screen);
        p.drawImage(QPoint(0, 0), bare);
    };

    for (int i = 0; i < WARM_UP; ++i) {
        office_frame();
        bare_frame();
    }
    step_ns = 0;
    std::vector<double> office_ms, bare_ms;
    QElapsedTimer run;
    run.start();
    QElapsedTimer t;
    while (run.elapsed() < RUN_MS) {
        for (int i = 0; i < BLOCK; ++i) {
            t.start();
            bare_frame();
            bare_ms.push_back(t.nsecsElapsed() / 1.0e6);
        }
        for (int i = 0; i < BLOCK; ++i) {
            t.start();
            office_frame();
            office_ms.push_back(t.nsecsElapsed() / 1.0e6);
        }
    }
    const double office = percentile(office_ms, 0.5);
    const double base = percentile(bare_ms, 0.5);
    const double step_ms = step_ns / 1.0e6 / double(office_ms.size());
    std::printf("bare frame, 1920x1080 (fill, floor blit, screen blit): %.2f ms (median of %zu)\n", base, bare_ms.size());
    std::printf("office frame, 16 working (8 speaking) + walking boss, 1920x1080 zoom %d: %.2f ms (median; "
                "mean %.2f, step %.2f; p99 %.2f), %.0f%% of the %.1f ms budget, %zu frames, boss walked %.0f px\n",
                view.zoom(), office,
                std::accumulate(office_ms.begin(), office_ms.end(), 0.0) / double(office_ms.size()), step_ms,
                percentile(office_ms, 0.99), 100.0 * office / BUDGET_MS, BUDGET_MS, office_ms.size(), walked);
    std::printf("ratio office / bare: %.2f (goal: at most 2.5)\n", office / base);
    return 0;
}
