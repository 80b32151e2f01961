// One frame of the one-floor office as the screen runs it: sixteen employees working with their laptop
// lights pulsing, eight of them speaking, the boss on a tap-walk, the frame step and the whole view (world,
// tags, signs, bubbles and controls) painted offscreen at 1920 × 1080 and zoom 3 into a picture of the
// screen's format that stays from frame to frame, as a window's backing store does.
//
// In the same run, interleaved with it, the bare frame of that size: a fill, one unscaled blit of a
// prepared floor-sized picture and one blit of the result to the screen's picture, the least any frame
// costs. Prints both, their ratio (median against median) and the office frame's 99th percentile.
//
// Then the whole app (the shell connected to a stand-in home server with the same sixteen working and
// eight speaking, the boss walking) watching ten other floors, while the open floor's stand-in sends
// 1,000 state events a second. The stand-ins run on a thread of their own, as a home PC would be apart;
// each frame, paced at 60 Hz, handles the events that came in since the last one, steps, and repaints
// the window into its backing store. Prints the frames' 99th percentile against the 16.7 ms of a frame.
//
// bench_office_frame [folder]: with a folder, the last picture of each run is saved there.
#include "core/app_paths.h"
#include "core/floor_data.h"
#include "world/boss.h"
#include "world/frame_clock.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include "core/floors.h"
#include "home/home_stub.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "shell/main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <cstdio>
#include <memory>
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

constexpr int WATCHED = 10;
constexpr int EVENTS_PER_SECOND = 1000;
constexpr int EVENT_FRAMES = 300; // five seconds at 60 Hz

// The demo company with sixteen employees: its own six and copies of them under new names.
QString write_fixtures(const QString& dir) {
    QFile in(QStringLiteral(QUORVEL_FIXTURES_DIR "/home/demo.json"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    const QJsonArray own = root.value(QStringLiteral("employees")).toArray();
    if (own.isEmpty())
        return {};
    QJsonArray staff = own;
    for (int i = 0; staff.size() < 16; ++i) {
        QJsonObject e = own.at(i % own.size()).toObject();
        const QString n = QString::number(i / own.size() + 2);
        e.insert(QStringLiteral("name"), QString(e.value(QStringLiteral("name")).toString() + n));
        e.insert(QStringLiteral("displayName"), QString(e.value(QStringLiteral("displayName")).toString() + n));
        e.insert(QStringLiteral("state"), QStringLiteral("working"));
        staff.append(e);
    }
    root.insert(QStringLiteral("employees"), staff);
    QDir().mkpath(dir);
    QFile out(dir + QStringLiteral("/demo.json"));
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0)
        return {};
    return dir;
}

// The stand-in home servers on a thread of their own: the open floor's and the watched floors'. They
// are made, run and destroyed on that thread.
struct Peers {
    QThread thread;
    QObject* home = new QObject; // the thread's context for calls
    std::unique_ptr<HomeStub> open_floor;
    std::vector<std::unique_ptr<HomeStub>> others;
    QList<quint16> ports; // of the watched floors
    QTimer* sender = nullptr;

    Peers() {
        home->moveToThread(&thread);
        thread.start();
    }
    ~Peers() {
        on_thread([this] {
            delete sender;
            open_floor.reset();
            others.clear();
        });
        thread.quit();
        thread.wait();
        delete home;
    }
    template <class F> void on_thread(F&& f) { QMetaObject::invokeMethod(home, std::forward<F>(f), Qt::BlockingQueuedConnection); }

    bool listen(const QString& fixtures) {
        on_thread([&] {
            HomeStub::Options options;
            options.fixtures_dir = fixtures;
            options.work_ms = 0;
            open_floor = std::make_unique<HomeStub>(options);
            if (!open_floor->listen()) {
                open_floor.reset();
                return;
            }
            for (int i = 0; i < WATCHED; ++i) {
                HomeStub::Options o;
                o.token = QStringLiteral("watch-token");
                o.work_ms = 0;
                others.push_back(std::make_unique<HomeStub>(o));
                if (others.back()->listen())
                    ports.append(others.back()->port());
            }
        });
        return open_floor && ports.size() == WATCHED;
    }
};

// The office with its events: returns false when it could not be set up.
bool event_run(const QString& user_dir, const QString& shots) {
    const QString fixtures = write_fixtures(user_dir + QStringLiteral("/fixtures"));
    if (fixtures.isEmpty()) {
        std::fprintf(stderr, "event run: no fixtures\n");
        return false;
    }
    ConnectPanel::store_factory = [] { return std::make_unique<MemoryStore>(); };
    ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); };
    qputenv("OFFICE_SKIP_NAMES", "1");
    qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9"); // nobody there

    Peers peers;
    if (!peers.listen(fixtures)) {
        std::fprintf(stderr, "event run: the stand-ins did not listen\n");
        return false;
    }
    const QList<quint16> ports = peers.ports;
    QStringList names;
    std::atomic<qint64> sent = 0;

    auto m = std::make_unique<Main>();
    m->resize(1920, 1080);
    m->show();
    m->connect_panel->fill(QStringLiteral("127.0.0.1"), QString::number(peers.open_floor->port()), peers.open_floor->token());
    m->_on_connect_pressed(false);
    QElapsedTimer wait;
    wait.start();
    while (!(m->office_shown() && m->server_api > 0 && m->world_view->employees().size() >= 16) && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!m->office_shown()) {
        std::fprintf(stderr, "event run: the office did not show\n");
        return false;
    }
    Floors* floors = m->floors;
    floors->token_fn = [] { return QStringLiteral("watch-token"); };
    QJsonArray list;
    for (int i = 0; i < WATCHED; ++i)
        list.append(QJsonObject{{QStringLiteral("node"), QStringLiteral("bench-floor-%1").arg(i)},
                                {QStringLiteral("online"), true}});
    floors->open_floor_fn = [ports](const QString& node, int) {
        const int i = node.section(u'-', -1).toInt();
        return i >= 0 && i < ports.size() ? int(ports.at(i)) : 0;
    };
    floors->list = list;
    floors->tick();
    const auto all_open = [&] {
        const QStringList watched = floors->watched();
        if (watched.size() != WATCHED)
            return false;
        for (const QString& node : watched) {
            const BridgeClient* b = floors->watcher_client(node);
            if (!b || !b->is_open())
                return false;
        }
        return true;
    };
    wait.restart();
    while (!all_open() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!all_open()) {
        std::fprintf(stderr, "event run: %lld of %d floors watched\n", qlonglong(floors->watched().size()), WATCHED);
        return false;
    }
    WorldView* view = m->world_view;
    for (const QJsonValue& e : view->employees())
        names.append(e.toObject().value(QStringLiteral("name")).toString());
    while (view->zoom() < 3 && view->zoom() < WorldView::MAX_ZOOM) {
        const int was = view->zoom();
        view->zoom_step(1);
        if (view->zoom() == was)
            break;
    }
    while (view->zoom() > 3) {
        const int was = view->zoom();
        view->zoom_step(-1);
        if (view->zoom() == was)
            break;
    }

    // 1,000 state events a second, evenly: each tick of the sender's timer makes up what is due.
    peers.on_thread([&] {
        peers.sender = new QTimer(peers.home);
        peers.sender->setTimerType(Qt::PreciseTimer);
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(peers.sender, &QTimer::timeout, peers.home, [&, clock] {
            const qint64 due = clock->elapsed() * EVENTS_PER_SECOND / 1000;
            for (qint64 n = sent; n < due; n = ++sent) {
                const QString name = names.at(int(n % names.size()));
                peers.open_floor->push_event({{QStringLiteral("event"), QStringLiteral("state")},
                                              {QStringLiteral("name"), name},
                                              {QStringLiteral("state"), (n / names.size()) % 2 == 0 ? QStringLiteral("idle")
                                                                                                    : QStringLiteral("working")},
                                              {QStringLiteral("detail"), QStringLiteral("단계 %1").arg(n)}});
            }
        });
        peers.sender->start(2);
    });

    OfficeWorld& world = view->office();
    const QPointF ends[2] = {OfficeWorld::feet(QPoint(3, 7)), OfficeWorld::feet(QPoint(19, 7))};
    int leg = 0;
    std::vector<double> frame_ms, events_ms, step_ms, paint_ms;
    QElapsedTimer run;
    run.start();
    const qint64 start_sent = sent;
    const int start_refreshes = view->refreshes();
    QElapsedTimer t;
    for (int i = 0; i < EVENT_FRAMES + WARM_UP; ++i) {
        // Paced at 60 Hz: what arrives meanwhile waits for the frame.
        const qint64 due = qint64(double(i) * 1.0e9 / 60.0);
        while (run.nsecsElapsed() < due)
            QThread::usleep(200);
        t.start();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double events_done = t.nsecsElapsed() / 1.0e6;
        if (i % 120 == 0) {
            for (int k = 0; k < 8 && k < names.size(); ++k)
                view->show_speech(names.at(k), QStringLiteral("화면 시안을 거의 다 만들었어요\n곧 보여 드릴게요"));
        }
        if (world.boss && !world.is_walking_to())
            world.walk_boss_to(ends[leg++ % 2]);
        FrameClock::shared().tick(FRAME);
        const double stepped = t.nsecsElapsed() / 1.0e6;
        // The window's own repaint into its backing store, as the event loop does it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        if (i >= WARM_UP) {
            frame_ms.push_back(t.nsecsElapsed() / 1.0e6);
            events_ms.push_back(events_done);
            step_ms.push_back(stepped - events_done);
            paint_ms.push_back(frame_ms.back() - stepped);
        }
    }
    const double seconds = run.nsecsElapsed() / 1.0e9;
    peers.on_thread([&] { peers.sender->stop(); });
    const qint64 events = sent - start_sent;
    std::printf("office with events, 1920x1080 zoom %d, %d floors watched, %.0f state events/s to the open floor "
                "(%d refreshes of the view): frame median %.2f ms (events %.2f, step %.2f, paint %.2f), p99 %.2f ms, worst %.2f ms "
                "(goal: p99 within %.1f ms)\n",
                view->zoom(), int(floors->watched().size()), double(events) / seconds, view->refreshes() - start_refreshes,
                percentile(frame_ms, 0.5), percentile(events_ms, 0.5), percentile(step_ms, 0.5), percentile(paint_ms, 0.5),
                percentile(frame_ms, 0.99), percentile(frame_ms, 1.0), BUDGET_MS);
    if (!shots.isEmpty())
        m->grab().save(shots + QStringLiteral("/office_with_events.png"));
    return true;
}

// The view alone against the bare frame; the view is gone when it returns.
void frame_run(const QString& shots) {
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
    if (!shots.isEmpty())
        screen.save(shots + QStringLiteral("/office_frame.png"));
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir dir;
    AppPaths::set_user_dir(dir.path());
    FloorData::set_key(QStringLiteral("bench"));

    frame_run(shots);
    std::fflush(stdout);
    return event_run(dir.path(), shots) ? 0 : 1;
}
