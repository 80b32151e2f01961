// The office screen of the whole shell with a home PC that sends huge texts: 5,000 employees, three of
// them with a display name of a million characters, a team name, a role and an offline reason (in the
// alert bar) of a million characters, and a queue whose first item's text is a million characters, the
// employee with the longest name selected (his menu over the floor) and speaking a reply of a million
// characters. Each frame is the frame step (world, overlays, HUD layout, menu) and the whole window
// painted offscreen at 1920 × 1080.
// Prints how long the employee list took to arrive and show, the first frame with everything on it,
// the frames after it (mean, p99, worst) against a 60 Hz frame's 16.7 ms, the peak RSS, and then how
// long a state event takes to route with that many employees.
// `--plain` runs the same office with short texts, for comparison.
#include "core/app_paths.h"
#include "home/home_stub.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "shell/main.h"
#include "world/frame_clock.h"
#include "world/world_overlays.h"
#include "world/world_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {
constexpr double FRAME = 1.0 / 60.0;
constexpr double BUDGET_MS = 1000.0 / 60.0;
constexpr int STAFF = 5000;
constexpr int TEAMS = 50;
constexpr int BIG = 1'000'000;
constexpr int FRAMES = 300;

bool wait_for(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

QString huge(bool plain, const QString& start, QChar fill) {
    return plain ? start : start + QString(BIG, fill);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OFFICE_SKIP_NAMES", "1");
    QApplication app(argc, argv);
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    QTemporaryDir dir;
    AppPaths::set_user_dir(dir.path());
    ConnectPanel::store_factory = [] { return std::make_unique<MemoryStore>(); };
    ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); };

    // The big texts: ASCII keeps the UTF-8 frames (at most 8 MiB) wide enough for all of them; one
    // name is Korean, three bytes a character, and so shorter.
    const QString selected = QStringLiteral("e0");
    QJsonArray staff;
    for (int i = 0; i < STAFF; ++i) {
        QString display = QStringLiteral("직원 %1").arg(i);
        if (i == 0)
            display = huge(plain, display, u'x');
        else if (i == 1)
            display = huge(plain, display, u'y');
        else if (i == 2)
            display = plain ? display : display + QString(BIG / 4, u'가');
        const QString team = i == 3 ? huge(plain, QStringLiteral("t"), u't') : QStringLiteral("t%1").arg(i % TEAMS);
        QJsonObject e{{QStringLiteral("name"), QStringLiteral("e%1").arg(i)},
                      {QStringLiteral("displayName"), display},
                      {QStringLiteral("role"), i == 0 ? huge(plain, QStringLiteral("role"), u'r') : QStringLiteral("dev")},
                      {QStringLiteral("team"), team},
                      {QStringLiteral("state"), i % 7 == 0 ? QStringLiteral("needs_approval") : QStringLiteral("working")}};
        if (i == 4) { // gone offline for a reason of a megabyte: the alert bar shows it
            e.insert(QStringLiteral("state"), QStringLiteral("offline"));
            e.insert(QStringLiteral("detail"), huge(plain, QStringLiteral("why"), u'w'));
        }
        staff.append(e);
    }
    QJsonArray teams;
    for (int i = 0; i < TEAMS; ++i)
        teams.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("t%1").arg(i)}});
    QJsonArray queue;
    for (int i = 0; i < STAFF; ++i)
        queue.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("e%1").arg(i)},
                                 {QStringLiteral("kind"), QStringLiteral("question")},
                                 {QStringLiteral("text"), i == 0 ? huge(plain, QStringLiteral("q"), u'q') : QStringLiteral("질문 %1").arg(i)}});

    HomeStub stub(HomeStub::Options{});
    if (!stub.listen()) {
        std::fprintf(stderr, "the stand-in does not listen: %s\n", qPrintable(stub.errorString()));
        return 1;
    }
    stub.set_handler(QStringLiteral("list"), [&](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
        return QJsonObject{{QStringLiteral("employees"), staff}, {QStringLiteral("teams"), teams}};
    });
    stub.set_handler(QStringLiteral("queue.list"), [&](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
        return QJsonObject{{QStringLiteral("items"), queue}};
    });

    // The window shows only once everything has arrived, so that the first frame timed is the first
    // with the data: the one that makes the pictures.
    Main m;
    m.resize(1920, 1080);
    QElapsedTimer loaded;
    loaded.start();
    m.connect_panel->fill(stub.host(), QString::number(stub.port()), stub.token());
    m._on_connect_pressed(false);
    if (!wait_for([&] { return m.office_shown() && m.employees().size() == STAFF && !m._queue_first.isEmpty() && !m.alert_bar->isHidden(); },
                  120000)) {
        std::fprintf(stderr, "the office did not show the %d employees\n", STAFF);
        return 1;
    }
    const qint64 load_ms = loaded.elapsed();
    m._on_employee_clicked(selected);
    stub.push_event({{QStringLiteral("event"), QStringLiteral("reply")},
                     {QStringLiteral("name"), selected},
                     {QStringLiteral("text"), huge(plain, QStringLiteral("다 했어요. "), u'z')}});
    if (!wait_for([&] { return m.world_view->overlays()->bubble(selected) != nullptr; }, 30000)) {
        std::fprintf(stderr, "the reply did not show\n");
        return 1;
    }

    m.show();
    const auto frame = [&] {
        QElapsedTimer t;
        t.start();
        FrameClock::shared().tick(FRAME);
        (void)m.grab();
        return t.nsecsElapsed() / 1.0e6;
    };
    const double first_ms = frame();
    QList<double> after;
    after.reserve(FRAMES);
    for (int i = 0; i < FRAMES; ++i)
        after.append(frame());
    // State events, each of which the shell routes through the whole list of 5,000.
    constexpr int EVENTS = 100;
    QElapsedTimer routed;
    routed.start();
    for (int i = 1; i <= EVENTS; ++i)
        stub.push_event({{QStringLiteral("event"), QStringLiteral("state")},
                         {QStringLiteral("name"), QStringLiteral("e%1").arg(i * 37)},
                         {QStringLiteral("state"), i == EVENTS ? QStringLiteral("idle") : QStringLiteral("needs_trust")}});
    const QString last = QStringLiteral("e%1").arg(EVENTS * 37);
    if (!wait_for([&] { return m._find(last).value(QStringLiteral("state")).toString() == QLatin1String("idle"); }, 120000)) {
        std::fprintf(stderr, "the state events did not arrive\n");
        return 1;
    }
    const double event_ms = double(routed.elapsed()) / EVENTS;

    std::sort(after.begin(), after.end());
    double sum = 0.0;
    for (double ms : std::as_const(after))
        sum += ms;
    const double p99 = after.at(std::min<qsizetype>(after.size() - 1, qsizetype(after.size() * 0.99)));
    std::printf("office with %d employees, %s texts, 1920x1080: list shown in %lld ms; first frame %.2f ms; "
                "%d frames after it: mean %.2f ms, p99 %.2f ms, worst %.2f ms (budget %.1f ms); peak RSS %.0f MB; "
                "%d state events routed, %.1f ms each (frames included)\n",
                STAFF, plain ? "short" : "megabyte", load_ms, first_ms, FRAMES, sum / after.size(), p99,
                after.last(), BUDGET_MS, peak_rss_mb(), EVENTS, event_ms);
    return 0;
}
