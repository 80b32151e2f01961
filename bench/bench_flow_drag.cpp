// Dragging a stage card through a 30-stage flow in the teams app, offscreen in a 960 × 640 laptop: each
// pointer move, from the event to the changed parts of the window painted (the floating copy moved, the drop mark
// changed, styles polished), first sweeping the pointer over the visible cards and then holding it at the
// bottom edge while the list scrolls by itself through all thirty cards. Prints the median, p99 and worst
// move against the frame budget of 16.7 ms, in the laptop and with the app alone in a window.
#include "apps/boss_apps.h"
#include "apps/teams/drag_card.h"
#include "apps/teams/teams_app.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int STAGES = 30;
constexpr double BUDGET_MS = 16.7;

QJsonArray roster(QJsonArray* teams) {
    QJsonArray emps;
    QJsonArray members;
    QJsonArray stages;
    for (int i = 0; i < STAGES; ++i) {
        const QString name = QStringLiteral("e%1").arg(i);
        emps.append(QJsonObject{{QStringLiteral("name"), name},
                                {QStringLiteral("displayName"), QStringLiteral("직원 %1").arg(i)},
                                {QStringLiteral("role"), QStringLiteral("편집")},
                                {QStringLiteral("state"), QStringLiteral("idle")},
                                {QStringLiteral("team"), QStringLiteral("big")}});
        members.append(name);
        stages.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("s%1").arg(i)},
                                  {QStringLiteral("owner"), i % 7 == 6 ? QStringLiteral("boss") : name},
                                  {QStringLiteral("title"), QStringLiteral("단계 %1 · 컨셉과 촬영 가이드").arg(i)},
                                  {QStringLiteral("deliverable"), QStringLiteral("out/stage-%1.md").arg(i)},
                                  {QStringLiteral("next"), QJsonArray{QStringLiteral("s%1").arg((i + 1) % STAGES)}},
                                  {QStringLiteral("parallel"), false}});
    }
    teams->append(QJsonObject{{QStringLiteral("name"), QStringLiteral("big")},
                              {QStringLiteral("project"), QStringLiteral("/home/boss/work/big")},
                              {QStringLiteral("members"), members},
                              {QStringLiteral("pipeline"), QJsonObject{{QStringLiteral("stages"), stages}}}});
    return emps;
}

double ms_of(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Drags the first card of the app's flow page, which is shown: sweeps, then auto-scroll to the end.
void drag(const char* where, TeamsApp* teams_app, const QJsonObject& team) {
    teams_app->_team = QStringLiteral("big");
    teams_app->_load_stages(team);
    teams_app->show_page(QStringLiteral("flow"));
    QTest::qWait(50);

    DragCard* card = teams_app->_cards.at(0);
    QWidget* vp = teams_app->scroll_area()->viewport();
    const QPoint start = card->rect().center();
    QTest::mousePress(card, Qt::LeftButton, {}, start);
    QTest::mouseMove(card, start + QPoint(0, 14));
    const int top = card->mapFrom(vp, QPoint(0, 0)).y();
    const int bottom = card->mapFrom(vp, QPoint(0, vp->height() - 1)).y();

    std::vector<double> moves;
    QElapsedTimer t;
    const auto step = [&](const QPoint& at) {
        t.start();
        QTest::mouseMove(card, at);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(); // the window's update request: the changed parts painted
        moves.push_back(ms_of(t));
    };
    // Sweeps over the visible cards, down and up, 4 px a move.
    for (int round = 0; round < 3; ++round) {
        for (int y = top + 50; y < bottom - 50; y += 4)
            step(QPoint(start.x(), y));
        for (int y = bottom - 50; y > top + 50; y -= 4)
            step(QPoint(start.x(), y));
    }
    // At the bottom edge the list scrolls by itself, a frame at a time, to the end of the flow. The
    // app's own frame timer is stopped, so that every frame is one of these, timed, each 16 ms after
    // the last (and so scrolling as far as a real frame does).
    if (auto* frame_timer = teams_app->findChild<QTimer*>(QStringLiteral("drag_timer")))
        frame_timer->stop();
    QScrollBar* bar = teams_app->scroll_area()->verticalScrollBar();
    int frames = 0;
    while (bar->value() < bar->maximum() && frames < 2000) {
        QTest::qWait(16);
        t.start();
        const QPoint edge = card->mapFrom(vp, QPoint(0, vp->height() - 10));
        QTest::mouseMove(card, QPoint(start.x(), edge.y()));
        teams_app->_drag_frame();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        moves.push_back(ms_of(t));
        ++frames;
    }
    QTest::mouseRelease(card, Qt::LeftButton, {}, card->mapFrom(vp, QPoint(start.x(), vp->height() - 10)));

    const auto report = [where](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const auto at = [&](double q) { return v.at(std::min(v.size() - 1, size_t(q * double(v.size())))); };
        std::printf("flow drag, %d stages, %s, %s, %zu moves: median %.2f ms, p99 %.2f ms, worst %.2f ms; budget %.1f ms: %s\n",
                    STAGES, where, what, v.size(), at(0.5), at(0.99), v.back(), BUDGET_MS,
                    at(0.99) <= BUDGET_MS ? "within" : "OVER");
    };
    const auto sweep_end = moves.end() - frames;
    report("pointer sweeps", std::vector<double>(moves.begin(), sweep_end));
    report("auto-scroll to the end", std::vector<double>(sweep_end, moves.end()));
    report("all", moves);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BossLaptop laptop;
    BossApps::install(&laptop);
    laptop.resize(960, 640);
    QJsonArray teams;
    const QJsonArray emps = roster(&teams);
    laptop.open(emps, teams);
    (void)QTest::qWaitForWindowExposed(&laptop);
    QTest::mouseClick(laptop.dock_icon(QStringLiteral("teams")), Qt::LeftButton);
    drag("in the laptop", laptop.findChild<TeamsApp*>(), teams.at(0).toObject());
    laptop.hide();

    // The same app alone in a window of the app window's size, without the laptop around it (whose
    // window has a drop shadow that redraws the whole window on every change inside it).
    TeamsApp alone(&laptop);
    alone.resize(940, 560);
    alone.show();
    (void)QTest::qWaitForWindowExposed(&alone);
    drag("alone", &alone, teams.at(0).toObject());
    return 0;
}
