// Round trips per second of small requests (`info`) against the stand-in home server over loopback:
// through BridgeClient, and through a bare QWebSocket doing the same in the same run.
#include "core/bridge_client.h"
#include "home/home_stub.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>
#include <cstdio>

namespace {
constexpr int ROUNDS = 3000;

// Keeps one request in flight: each answer's callback sends the next, so the rate reflects
// latency, not pipelining. Connecting finishes before the clock starts and is not counted.
double bridge_rate(HomeStub& stub) {
    BridgeClient client;
    QEventLoop loop;
    QObject::connect(&client, &BridgeClient::connected, &loop, &QEventLoop::quit);
    (void)client.open(stub.host(), stub.port(), stub.token());
    loop.exec();

    int left = ROUNDS;
    QElapsedTimer t;
    // A `std::function` because the lambda has to call itself by name; the callbacks capture
    // locals by reference, which stay alive while `loop.exec()` below runs.
    std::function<void()> next = [&] {
        client.request(QStringLiteral("info"), {}, [&](const QJsonObject&) {
            if (--left == 0)
                loop.quit();
            else
                next();
        });
    };
    t.start();
    next();
    loop.exec();
    // The floor of 1 ms avoids dividing by zero; 3000 trips in 1500 ms give 2000 per second.
    return ROUNDS * 1000.0 / std::max<qint64>(1, t.elapsed());
}

double bare_rate(HomeStub& stub) {
    QWebSocket ws;
    QEventLoop loop;
    QObject::connect(&ws, &QWebSocket::connected, &loop, &QEventLoop::quit);
    ws.open(BridgeClient::bridge_url(stub.host(), stub.port(), stub.token(), QStringLiteral("bench0"), QStringLiteral("ko")));
    loop.exec();

    int id = 0;
    QElapsedTimer t;
    auto send = [&] {
        ws.sendTextMessage(QStringLiteral("{\"id\":%1,\"type\":\"info\"}").arg(++id));
    };
    // Messages without `ok` are not counted as answers; sending on them too would put a second
    // request in flight.
    QObject::connect(&ws, &QWebSocket::textMessageReceived, &loop, [&](const QString& text) {
        const QJsonObject a = QJsonDocument::fromJson(text.toUtf8()).object();
        if (!a.contains(QStringLiteral("ok")))
            return;
        // `id` is the number of the last request sent, so with one in flight it equals ROUNDS when
        // the final answer arrives.
        if (id == ROUNDS)
            loop.quit();
        else
            send();
    });
    t.start();
    send();
    loop.exec();
    return ROUNDS * 1000.0 / std::max<qint64>(1, t.elapsed());
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    HomeStub stub(HomeStub::Options{});
    if (!stub.listen()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(stub.errorString()));
        return 1;
    }
    bare_rate(stub); // warm-up
    const double bare = bare_rate(stub);
    const double bridge = bridge_rate(stub);
    std::printf("bare QWebSocket:  %.0f round trips/s\n", bare);
    std::printf("BridgeClient:     %.0f round trips/s\n", bridge);
    // Above 1 means BridgeClient is slower: 10000 bare against 5000 gives 2.00.
    std::printf("ratio bare/bridge: %.2f (within 2.00 is the aim)\n", bare / bridge);
    return 0;
}
