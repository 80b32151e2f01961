// The laptop's messenger under a home PC that floods it, through the stand-in over a real socket:
// opening a chat whose log holds 400 lines, 1,000 live lines for the open chat, then 100,000
// `messenger` events for names that are not on the floor while the messenger is open. The stand-in pushes the events in slices of 500 every 5 ms.
// Prints, per flood, how long it took until the last event was handled and drawn, and the longest the
// event loop went without turning (measured by a 1 ms heartbeat), which is what the boss feels.
#include "core/bridge_client.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"
#include "laptop/messenger.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int SLICE = 500;
constexpr int SLICE_MS = 5;

bool wait_for(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The longest gap between two turns of a 1 ms heartbeat while `run` floods and `done` is not yet true.
struct Stall {
    qint64 total_ms = 0;
    qint64 worst_ms = 0;
    bool finished = false;
};

Stall measure(const std::function<bool(int slice)>& push, const std::function<bool()>& done) {
    Stall out;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        out.worst_ms = std::max(out.worst_ms, now - last);
        last = now;
    });
    beat.start();
    int slice = 0;
    QTimer feed;
    feed.setInterval(SLICE_MS);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        if (!push(slice++))
            feed.stop();
    });
    feed.start();
    out.finished = wait_for([&] { return !feed.isActive() && done(); }, 600000);
    // The heartbeat's last gap, up to the end.
    out.worst_ms = std::max(out.worst_ms, clock.elapsed() - last);
    out.total_ms = clock.elapsed();
    return out;
}

void report(const char* what, const Stall& s) {
    std::printf("%-48s %s  total %6lld ms  longest event-loop stall %5lld ms\n", what, s.finished ? "done" : "TIMED OUT",
                static_cast<long long>(s.total_ms), static_cast<long long>(s.worst_ms));
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HomeStub::Options options;
    options.work_ms = 0;
    HomeStub stub(options);
    if (!stub.listen())
        return 1;
    BridgeClient bridge;
    if (bridge.open(QStringLiteral("127.0.0.1"), stub.port(), stub.token()) != BridgeClient::OpenError::Ok ||
        !wait_for([&] { return bridge.is_open(); }, 5000))
        return 1;

    BossLaptop laptop;
    laptop.bridge = &bridge;
    laptop.resize(1000, 680);
    QObject::connect(&bridge, &BridgeClient::event_received, &laptop, [&laptop](const QJsonObject& ev) {
        if (ev.value(QStringLiteral("event")).toString() == QLatin1String("messenger"))
            laptop.on_messenger(ev.value(QStringLiteral("name")).toString(), ev.value(QStringLiteral("entry")).toObject());
    });
    laptop.open(stub.employees());
    laptop.show();
    const QString name = stub.employees().at(0).toObject().value(QStringLiteral("name")).toString();
    // 0. Opening a chat whose log is longer than what is drawn.
    for (int i = 0; i < 400; ++i)
        stub.add_messenger_entry(name, {{QStringLiteral("text"), QStringLiteral("logged line %1 with a few words in it").arg(i)},
                                        {QStringLiteral("role"), i % 3 ? QStringLiteral("employee") : QStringLiteral("boss")},
                                        {QStringLiteral("ts"), QStringLiteral("2099-01-01T01:00:00Z")}});
    Messenger* m = nullptr;
    const QString logged = QStringLiteral("logged line 399 with a few words in it");
    bool opened = false;
    const Stall open = measure(
        [&](int) {
            laptop.open_chat(name);
            m = laptop.messenger();
            opened = true;
            return false;
        },
        [&] {
            if (!opened || !m)
                return false;
            const QList<QLabel*> bubbles = m->findChildren<QLabel*>(QStringLiteral("messenger_bubble"));
            return !bubbles.isEmpty() && bubbles.last()->text() == logged;
        });
    report("opening a chat of 400 logged lines (150 drawn)", open);
    if (!m)
        return 1;

    // 1. Live lines for the open chat.
    constexpr int LINES = 1000;
    int pushed = 0;
    const QString last = QStringLiteral("live line %1").arg(LINES - 1);
    const Stall live = measure(
        [&](int) {
            for (int i = 0; i < SLICE && pushed < LINES; ++i, ++pushed)
                stub.push_event({{QStringLiteral("event"), QStringLiteral("messenger")},
                                 {QStringLiteral("name"), name},
                                 {QStringLiteral("entry"), QJsonObject{{QStringLiteral("text"), QStringLiteral("live line %1").arg(pushed)},
                                                                       {QStringLiteral("role"), QStringLiteral("employee")}}}});
            return pushed < LINES;
        },
        [&] {
            const QList<QLabel*> bubbles = m->findChildren<QLabel*>(QStringLiteral("messenger_bubble"));
            return !bubbles.isEmpty() && bubbles.last()->text() == last;
        });
    report("1,000 live lines into the open chat", live);

    // 2. Names that are not on the floor, with the messenger open on its list.
    constexpr int GHOSTS = 100000;
    pushed = 0;
    bool marker_seen = false;
    const QString marker = stub.employees().at(1).toObject().value(QStringLiteral("name")).toString();
    const Stall ghosts = measure(
        [&](int) {
            for (int i = 0; i < SLICE && pushed < GHOSTS; ++i, ++pushed)
                stub.push_event({{QStringLiteral("event"), QStringLiteral("messenger")},
                                 {QStringLiteral("name"), QStringLiteral("ghost-%1").arg(pushed)},
                                 {QStringLiteral("entry"), QJsonObject{{QStringLiteral("text"), QStringLiteral("boo")}}}});
            if (pushed < GHOSTS)
                return true;
            // One line for a real employee last: once it is counted, every ghost before it was handled.
            stub.push_event({{QStringLiteral("event"), QStringLiteral("messenger")},
                             {QStringLiteral("name"), marker},
                             {QStringLiteral("entry"), QJsonObject{{QStringLiteral("text"), QStringLiteral("real")}}}});
            return false;
        },
        [&] {
            marker_seen = marker_seen || laptop.unread(marker) > 0;
            return marker_seen;
        });
    report("100,000 events for names not on the floor", ghosts);
    std::printf("unread total after the flood: %d\n", laptop.unread_total());
    return 0;
}
