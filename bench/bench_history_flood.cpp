// A home PC that floods the work window's conversation, offscreen, against the stand-in home server over
// loopback: a history of 120 messages with one reply of 7 MB; a history of 120 replies each longer than
// what a message shows; the same history polled again while the employee works; and a history answer
// larger than a connection can carry, which closes the connection, after which the bench reconnects the
// way the app does (the window told through `on_reconnected`) and counts whether the history is asked
// for again. Every figure is the longest time the event loop spent on one event (what the user feels as
// a stall), measured around each event the application delivers, with the class of its receiver and the
// event's type; the goal is 200 ms in a Release build. `bench_history_flood N` runs case N alone (1: the
// 7 MB reply, 2: replies past the cut and the polls after, 3: the answer too large).
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "home/home_stub.h"
#include "work/chat/chat_view.h"
#include "work/work_window.h"
#include "stall_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr double GOAL_MS = 200.0;

// About `chars` characters of a realistic reply: headings, lists, code spans and blocks, a table, links.
QString long_reply(qsizetype chars, int seed) {
    const QString block = QStringLiteral(
                              "## Step %1: the login form\n\n"
                              "I rewrote the form check in `src/login.js` and [the page](src/login.html). What changed:\n\n"
                              "- the password field takes `minlength` now\n"
                              "- **error texts** are in Korean: 비밀번호가 너무 짧아요\n"
                              "- [x] tests pass\n- [ ] the phone layout\n\n"
                              "```js\nfunction check(form) {\n  const pw = form.querySelector('input[name=pw]');\n"
                              "  return pw.value.length >= 8;\n}\n```\n\n"
                              "| file | lines | note |\n|---|---|---|\n| login.js | 42 | check |\n| login.css | 7 | colours |\n\n"
                              "See https://example.com/docs/%1 for the details.\n\n")
                              .arg(seed);
    QString out;
    out.reserve(chars + block.size());
    while (out.size() < chars)
        out += block;
    return out;
}

QJsonObject msg(const QString& role, const QString& text) {
    return {{QStringLiteral("role"), role}, {QStringLiteral("text"), text}};
}

void report(const char* what, const TimedApp& app, const QString& more = QString()) {
    const double ms = app.longest;
    std::printf("%-58s longest stall %8.1f ms  %s  [%s]%s%s\n", what, ms,
                ms <= GOAL_MS ? "(within 200 ms)" : "(OVER 200 ms)", qPrintable(app.what),
                more.isEmpty() ? "" : "  ", qPrintable(more));
    std::fflush(stdout);
}

bool connect_to(BridgeClient& client, const HomeStub& stub) {
    QEventLoop loop;
    QObject::connect(&client, &BridgeClient::connected, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    (void)client.open(stub.host(), stub.port(), stub.token());
    loop.exec();
    return client.is_open();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApp app(argc, argv);
    QTemporaryDir home;
    AppPaths::set_user_dir(home.path()); // the conversation cache goes here, not into the user's folder

    HomeStub::Options options;
    options.data_dir = home.filePath(QStringLiteral("stand-in"));
    HomeStub stub(options);
    if (!stub.listen()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(stub.errorString()));
        return 1;
    }
    QJsonArray answer;
    stub.set_handler(QStringLiteral("history"), [&answer](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
        return QJsonObject{{QStringLiteral("messages"), answer}};
    });
    BridgeClient client;
    if (!connect_to(client, stub)) {
        std::fprintf(stderr, "no connection to the stand-in\n");
        return 1;
    }
    QJsonObject alice = stub.employee(QStringLiteral("alice"));
    alice.insert(QStringLiteral("state"), QStringLiteral("idle"));

    const auto open_on = [&](WorkWindow& w, const QJsonArray& messages, const char* what) {
        answer = messages;
        app.longest = 0;
        QElapsedTimer t;
        t.start();
        w.open(alice);
        // Until the rows are built (the view builds the older ones on the following turns).
        while (t.elapsed() < 20000 && w.chat_view()->items().size() < messages.size())
            spin(20);
        spin(1500);
        report(what, app, QStringLiteral("%1 rows in %2 ms").arg(w.chat_view()->items().size()).arg(t.elapsed()));
    };

    // One case alone when its number is given (1: the 7 MB reply, 2: replies past the cut, 3: too large).
    const int only = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (only == 0 || only == 1) {
        QJsonArray messages;
        for (int i = 0; i < 119; ++i)
            messages.append(i % 2 ? msg(QStringLiteral("assistant"), long_reply(600, i))
                                  : msg(QStringLiteral("user"), QStringLiteral("다음 단계 %1 진행해 줘").arg(i)));
        messages.insert(100, msg(QStringLiteral("assistant"), long_reply(7 * 1000 * 1000, 7)));
        WorkWindow w;
        w.bridge = &client;
        w.resize(420, 800);
        w.show();
        spin(50);
        open_on(w, messages, "history of 120 with one 7 MB reply");
        w.close();
    }
    if (only == 0 || only == 2) {
        QJsonArray messages;
        for (int i = 0; i < 120; ++i)
            messages.append(msg(QStringLiteral("assistant"), long_reply(WorkWindow::MESSAGE_MAX_CHARS + 5000, i)));
        WorkWindow w;
        w.bridge = &client;
        w.resize(420, 800);
        w.show();
        spin(50);
        open_on(w, messages, "history of 120 replies past the cut");

        // The same answer polled again while the employee works, and then one new reply at its end.
        alice.insert(QStringLiteral("state"), QStringLiteral("working"));
        app.longest = 0;
        w.update_employee(alice);
        spin(4500);
        report("the same history polled again", app);
        messages.removeFirst();
        messages.append(msg(QStringLiteral("assistant"), long_reply(WorkWindow::MESSAGE_MAX_CHARS + 5000, 999)));
        answer = messages;
        app.longest = 0;
        spin(4500);
        report("one new long reply at the end", app);
        alice.insert(QStringLiteral("state"), QStringLiteral("idle"));
        w.update_employee(alice);
        w.close();
    }
    if (only == 0 || only == 3) {
        // More than a connection takes in one message: it closes; the bench reconnects as the app does.
        QJsonArray messages;
        for (int i = 0; i < 120; ++i)
            messages.append(msg(QStringLiteral("assistant"), long_reply(80 * 1000, i)));
        spin(1000); // what the last window asked is answered first
        WorkWindow w;
        w.bridge = &client;
        w.resize(420, 800);
        w.show();
        spin(50);
        int reconnects = 0;
        QObject::connect(&client, &BridgeClient::disconnected, &w, [&] {
            QTimer::singleShot(100, &w, [&] {
                if (reconnects++ < 5)
                    (void)client.open(stub.host(), stub.port(), stub.token());
            });
        });
        QObject::connect(&client, &BridgeClient::connected, &w, [&w] { w.on_reconnected(); });
        answer = messages;
        stub.clear_received();
        app.longest = 0;
        w.open(alice);
        spin(3000);
        const auto asked = int(stub.received_types().count(QStringLiteral("history")));
        report("history answer over the connection's limit", app,
               QStringLiteral("history asked %1 time(s), %2 reconnect(s)").arg(asked).arg(reconnects));
    }
    return 0;
}
