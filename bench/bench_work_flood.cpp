// A home PC that floods the work views, offscreen, against the stand-in home server over loopback: a
// folder of 2,000 and of 4,000 entries in the viewer's folder list, 300 cards in the work window's tray
// from one `handoff.list` answer, and 50 `handoff` events into the open window, one per turn of the
// event loop and then all in one turn. Every figure is the longest time the event loop spent on one
// event (what the user feels as a stall), measured around each event the application delivers, with
// the class of its receiver and the event's type; the goal is 200 ms in a Release build.
#include "core/bridge_client.h"
#include "core/clock.h"
#include "home/home_stub.h"
#include "work/viewer/markdown.h"
#include "work/viewer/retro_files.h"
#include "work/work_window.h"
#include "stall_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double GOAL_MS = 200.0;

QJsonArray entries(int n) {
    QJsonArray out;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0)
            out.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("folder%1").arg(i)},
                                   {QStringLiteral("type"), QStringLiteral("dir")}});
        else
            out.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("file%1.md").arg(i)},
                                   {QStringLiteral("type"), QStringLiteral("file")},
                                   {QStringLiteral("size"), 1000 + i},
                                   {QStringLiteral("mtime"), 1.7e12}});
    }
    return out;
}

QJsonObject card(int i) {
    return {{QStringLiteral("id"), QStringLiteral("h%1").arg(i)},
            {QStringLiteral("kind"), i % 3 ? QStringLiteral("step") : QStringLiteral("collab")},
            {QStringLiteral("status"), i % 4 ? QStringLiteral("pending") : QStringLiteral("queued")},
            {QStringLiteral("from"), QStringLiteral("alice")},
            {QStringLiteral("fromLabel"), QStringLiteral("민지")},
            {QStringLiteral("to"), QStringLiteral("bob")},
            {QStringLiteral("toLabel"), QStringLiteral("준호")},
            {QStringLiteral("done"), QStringLiteral("시안 %1번을 만들었어요").arg(i)},
            {QStringLiteral("options"), QJsonArray{QStringLiteral("이대로 진행"), QStringLiteral("한 번 더 고치기")}},
            {QStringLiteral("createdAt"), QStringLiteral("2026-12-31T10:00:%1Z").arg(i % 60, 2, 10, QChar(u'0'))}};
}

void report(const char* what, const TimedApp& app) {
    const double ms = app.longest;
    std::printf("%-52s longest stall %8.1f ms  %s  [%s]\n", what, ms, ms <= GOAL_MS ? "(within 200 ms)" : "(OVER 200 ms)",
                qPrintable(app.what));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApp app(argc, argv);

    for (const int n : {2000, 4000}) {
        RetroFiles list;
        list.setup(Markdown::mono_font());
        list.resize(420, 700);
        list.show();
        spin(50);
        app.longest = 0;
        QTimer::singleShot(0, &list, [&list, n] { list.show_entries(QString(), entries(n), false, 1.7e9); });
        spin(300);
        report(n == 2000 ? "folder list, 2,000 entries" : "folder list, 4,000 entries", app);
    }

    QTemporaryDir dir;
    HomeStub::Options options;
    options.data_dir = dir.filePath(QStringLiteral("home"));
    HomeStub stub(options);
    if (!stub.listen()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(stub.errorString()));
        return 1;
    }
    QJsonArray many;
    for (int i = 0; i < 300; ++i)
        many.append(card(i));
    stub.set_handler(QStringLiteral("handoff.list"), [many](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
        return QJsonObject{{QStringLiteral("handoffs"), many}};
    });
    BridgeClient client;
    {
        QEventLoop loop;
        QObject::connect(&client, &BridgeClient::connected, &loop, &QEventLoop::quit);
        (void)client.open(stub.host(), stub.port(), stub.token());
        loop.exec();
    }

    WorkWindow w;
    w.bridge = &client;
    w.resize(420, 800);
    w.show();
    spin(50);
    app.longest = 0;
    w.open(stub.employee(QStringLiteral("alice")));
    spin(1500);
    report("work window opened on 300 cards", app);

    app.longest = 0;
    for (int i = 0; i < 50; ++i) {
        QJsonObject h = card(1000 + i);
        QTimer::singleShot(0, &w, [&w, h] { w.on_handoff(h); });
        spin(5);
    }
    spin(300);
    report("50 handoff events, one a turn, into the open window", app);

    app.longest = 0;
    QTimer::singleShot(0, &w, [&w] {
        for (int i = 0; i < 50; ++i)
            w.on_handoff(card(2000 + i));
    });
    spin(300);
    report("50 handoff events in one turn", app);
    return 0;
}
