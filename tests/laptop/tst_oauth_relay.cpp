// The loopback relay of a connection's sign-in, with real sockets on 127.0.0.1 against the stand-in
// home server: which requests it forwards, what each one is answered, its time limits.
#include "laptop_kit.h"
#include "laptop/oauth_relay.h"
#include "common/free_port.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The sign-in address carries this value, and the requests below spell it out as st-42, so the two
// must be changed together or the redirects count as having a wrong state.
const QString STATE = u"st-42"_s;

using StubCommon::free_port;

QUrl sign_in(int port) {
    const QString back = QString::fromLatin1(QUrl::toPercentEncoding(u"http://127.0.0.1:"_s + QString::number(port) + u"/callback"_s));
    return QUrl(u"https://sign.example/authorize?client_id=q&redirect_uri="_s + back + u"&state="_s + STATE);
}

// A relay that waits for alice's redirect on a free port.
struct Waiting {
    int port = free_port();
    OAuthRelay relay;
    // Declared after the relay because it connects to it on construction; members are destroyed in
    // reverse order, so the spy goes first.
    QSignalSpy finished{&relay, &OAuthRelay::finished};
    // The bridge is borrowed from the test's home, which cleanup() destroys only after the test's
    // local Waiting is gone.
    explicit Waiting(BridgeClient* bridge) { relay.bridge = bridge; }
    [[nodiscard]] bool start() { return relay.start(u"alice"_s, port, sign_in(port)); }
};

// A raw client: sends `bytes` and reads until the relay closes the connection.
struct Raw {
    QTcpSocket socket;
    QByteArray got;
    bool open(int port) {
        // Connected before the socket opens so that no early bytes are missed. The lambda holds
        // this object's address, so a Raw has to stay where it was created.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        // This blocks without running the event loop. It still succeeds with the relay in the same
        // thread, because the system completes the handshake for a listening port before the
        // server accepts.
        return socket.waitForConnected(5000);
    }
    void send(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    bool closed_by_peer() {
        // qWaitFor keeps the event loop running, which lets readyRead fill `got` in the meantime.
        // After five seconds without a close it returns false.
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }
    // With no line end in `got`, indexOf gives -1 and left(-1) is empty, so a connection closed
    // without an answer fails the comparison instead of matching by chance.
    [[nodiscard]] QByteArray status_line() const { return got.left(got.indexOf("\r\n")); }
    [[nodiscard]] QByteArray body() const { return got.mid(got.indexOf("\r\n\r\n") + 4); }
};

// The Host header includes the port, as a browser sends it for a port other than the default. Port
// and host are free parameters so that a row can make them disagree with the relay.
QByteArray get(const QByteArray& target, int port, const QByteArray& host = "127.0.0.1") {
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + ':' + QByteArray::number(port)
           + "\r\nUser-Agent: test\r\nAccept: */*\r\n\r\n";
}

// The stand-in answers oauth.callback as told; every path it was sent is kept.
struct CallbackHome : AppListHome {
    QStringList paths;
    int status = 200;
    QString body;
    bool start_home() {
        if (!start({}))
            return false;
        // The handler reads `status` and `body` when a request comes in, so a test may set them
        // after start_home(). It also records the path at that moment, even if the stub is holding
        // the answer back.
        stub.set_handler(u"oauth.callback"_s, [this](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            paths.append(req.value(u"path"_s).toString());
            return QJsonObject{{u"status"_s, status}, {u"body"_s, body}};
        });
        return true;
    }
};

} // namespace

// Qt Test runs a slot once for each row that its _data twin adds, with init() and cleanup() around
// every row.
class TestOAuthRelay : public QObject {
    Q_OBJECT

    std::unique_ptr<CallbackHome> home;

private slots:
    void init() {
        // A new home for each row means empty `paths`, the default handler and no failure or hold
        // left over from the row before.
        home = std::make_unique<CallbackHome>();
        QVERIFY(home->start_home());
    }
    void cleanup() { home.reset(); }

    // One raw request on a fresh relay: its status line and whether it reached the home PC.
    void one_request_data() {
        QTest::addColumn<QByteArray>("request"); // "PORT" stands for the relay's port
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("forwarded");
        const QByteArray right = "/callback?code=c0de%2F1&state=st-42";
        auto at = [](const QByteArray& target, const QByteArray& host = "127.0.0.1") {
            // Rows are built before any relay has a port. get() is given port 0, and the resulting
            // ":0" at the end of the Host line becomes ":PORT" for one_request() to fill in.
            return get(target, 0, host).replace(":0\r\n", ":PORT\r\n");
        };
        QTest::newRow("the redirect") << at(right) << QByteArray("HTTP/1.1 200 OK") << QString::fromLatin1(right);
        // The host name is matched without regard to case, and localhost counts as well as
        // 127.0.0.1.
        QTest::newRow("by localhost") << at(right, "LocalHost") << QByteArray("HTTP/1.1 200 OK") << QString::fromLatin1(right);
        // A redirect with an error in place of a code is also a valid outcome of the sign-in, so
        // it is forwarded and the browser gets 200.
        QTest::newRow("a refusal") << at("/callback?state=st-42&error=access_denied") << QByteArray("HTTP/1.1 200 OK")
                                   << u"/callback?state=st-42&error=access_denied"_s;
        // The reason phrase stays OK whatever the code, so the expected lines read "400 OK" and
        // "404 OK".
        QTest::newRow("POST") << at(right).replace("GET ", "POST ") << QByteArray("HTTP/1.1 400 OK") << QString();
        QTest::newRow("favicon") << at("/favicon.ico") << QByteArray("HTTP/1.1 404 OK") << QString();
        // The path has to match in full; beginning with /callback is not enough.
        QTest::newRow("other path") << at("/callbackx?code=c&state=st-42") << QByteArray("HTTP/1.1 404 OK") << QString();
        QTest::newRow("root") << at("/") << QByteArray("HTTP/1.1 404 OK") << QString();
        QTest::newRow("wrong state") << at("/callback?code=c&state=st-43") << QByteArray("HTTP/1.1 400 OK") << QString();
        // A repeated state is refused even though the first one is right, so the outcome does not
        // depend on which of the two gets read.
        QTest::newRow("two states") << at("/callback?code=c&state=st-42&state=x") << QByteArray("HTTP/1.1 400 OK") << QString();
        QTest::newRow("no state") << at("/callback?code=c") << QByteArray("HTTP/1.1 400 OK") << QString();
        QTest::newRow("no code") << at("/callback?state=st-42") << QByteArray("HTTP/1.1 400 OK") << QString();
        QTest::newRow("no query") << at("/callback") << QByteArray("HTTP/1.1 400 OK") << QString();
        QTest::newRow("other host") << at(right, "evil.example") << QByteArray("HTTP/1.1 400 OK") << QString();
        // Port 1 is written literally and holds no PORT mark, so it survives the substitution and
        // differs from the port the relay listens on.
        QTest::newRow("other port")
            << get(right, 1, "127.0.0.1") << QByteArray("HTTP/1.1 400 OK") << QString();
        QTest::newRow("no host") << QByteArray("GET " + right + " HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 400 OK") << QString();
        QTest::newRow("two hosts") << QByteArray("GET " + right + " HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\nHost: evil:PORT\r\n\r\n")
                                   << QByteArray("HTTP/1.1 400 OK") << QString();
        // The last one is ours: a relay that judged by the last Host alone would let the other site in.
        QTest::newRow("two hosts, ours last")
            << QByteArray("GET " + right + " HTTP/1.1\r\nHost: evil:PORT\r\nHost: 127.0.0.1:PORT\r\n\r\n")
            << QByteArray("HTTP/1.1 400 OK") << QString();
        QTest::newRow("absolute target") << at("http://127.0.0.1/callback?code=c&state=st-42") << QByteArray("HTTP/1.1 400 OK")
                                         << QString();
        QTest::newRow("one word") << QByteArray("GET\r\n\r\n") << QByteArray("HTTP/1.1 400 OK") << QString();
        // The filler brings the request to exactly HEAD_CAP bytes without a blank line ever ending
        // the head. The relay has to answer at that point, as no further bytes will come.
        QTest::newRow("no blank line in 16384 bytes")
            << QByteArray("GET " + right + " HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\nX: ").leftJustified(OAuthRelay::HEAD_CAP, 'a')
            << QByteArray("HTTP/1.1 400 OK") << QString();
    }
    void one_request() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        QFETCH(QString, forwarded);
        Waiting w(&home->bridge);
        QVERIFY(w.start());
        Raw raw;
        QVERIFY(raw.open(w.port));
        request.replace("PORT", QByteArray::number(w.port));
        // A five-digit port is one byte longer than the word PORT, which would make the long head
        // 16385 bytes; the cut brings it back to 16384. The other requests are far shorter and
        // stay whole.
        request.truncate(OAuthRelay::HEAD_CAP); // the long head stays exactly at the cap
        raw.send(request);
        QVERIFY(raw.closed_by_peer());
        QCOMPARE(raw.status_line(), status);
        // Comparing the whole list also shows that an accepted redirect was forwarded once, with
        // its query unchanged: %2F is not decoded on the way.
        QCOMPARE(home->paths, forwarded.isEmpty() ? QStringList() : QStringList{forwarded});
        if (forwarded.isEmpty()) {
            QVERIFY(w.relay.listening()); // it keeps waiting for the real redirect
            QCOMPARE(w.finished.size(), 0);
        } else {
            QVERIFY(!w.relay.listening());
            QCOMPARE(w.finished.size(), 1);
            QCOMPARE(w.finished.at(0).at(0).toBool(), true);
            // last() needs a non-empty list, which the check of `paths` above has already
            // established for this branch.
            const QJsonObject sent = home->stub.received().last();
            QCOMPARE(sent.value(u"type"_s).toString(), u"oauth.callback"_s);
            QCOMPARE(sent.value(u"name"_s).toString(), u"alice"_s);
            QCOMPARE(sent.value(u"port"_s).toInt(), w.port);
        }
    }

    // What the browser reads after the home PC's answer, and what the laptop hears.
    void answer_page_data() {
        QTest::addColumn<int>("home_status");
        QTest::addColumn<QString>("home_body");
        QTest::addColumn<QString>("failure"); // the request itself fails with this
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Markup characters come first and 300 plain ones after, so this text tests both the
        // escaping and the cut to REASON_CHARS. The cut counts characters of the raw text, before
        // escaping, so it cannot split an entity such as &amp;.
        const QString long_body = u"<b>거절 & \"막힘\"</b>"_s + QString(300, u'x');
        QTest::newRow("taken") << 200 << QString() << QString() << 200 << u"로그인했습니다. quorvel 로 돌아가세요."_s;
        // -1 stands for a home answer with no status field at all, which the relay takes as
        // success.
        QTest::newRow("no status") << -1 << QString() << QString() << 200 << u"로그인했습니다. quorvel 로 돌아가세요."_s;
        QTest::newRow("refused") << 450 << long_body << QString() << 502
                                 << u"로그인을 전달하지 못했습니다: "_s + long_body.left(OAuthRelay::REASON_CHARS);
        // The home PC's own code is not passed on: 400 and 450 both reach the browser as 502, with
        // the body as the reason.
        QTest::newRow("400") << 400 << u"state mismatch"_s << QString() << 502 << u"로그인을 전달하지 못했습니다: state mismatch"_s;
        // Here the request itself fails, so the 200 set on the home is never delivered and the
        // failure text becomes the reason.
        QTest::newRow("request failed") << 200 << QString() << u"직원이 없어요"_s << 502
                                        << u"로그인을 전달하지 못했습니다: 직원이 없어요"_s;
    }
    void answer_page() {
        QFETCH(int, home_status);
        QFETCH(QString, home_body);
        QFETCH(QString, failure);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (home_status < 0) {
            // This replaces the handler from start_home(), which would otherwise send -1 as a real
            // status.
            home->stub.set_handler(u"oauth.callback"_s,
                                   [](const QJsonObject&, HomeStub::Session&, QString*, QString*) { return QJsonObject(); });
        }
        home->status = home_status;
        home->body = home_body;
        if (!failure.isEmpty())
            home->stub.set_failure(u"oauth.callback"_s, failure);
        Waiting w(&home->bridge);
        QVERIFY(w.start());
        Raw raw;
        QVERIFY(raw.open(w.port));
        raw.send(get("/callback?code=1&state=st-42", w.port));
        QVERIFY(raw.closed_by_peer());
        QCOMPARE(raw.got, OAuthRelay::reply_bytes(status, message));
        // The comparison above takes its expected bytes from reply_bytes() itself, so it would
        // hold even if that function did not escape. This line checks the escaping independently.
        QVERIFY(raw.body().contains(QByteArray("<p>" + message.toHtmlEscaped().toUtf8() + "</p>")));
        // The page's own heading opens with "<b style=", so a bare "<b>" could only have come from
        // the message.
        QCOMPARE(raw.body().contains("<b>"), false); // the home PC's text never becomes markup
        QCOMPARE(w.finished.size(), 1);
        QCOMPARE(w.finished.at(0).at(0).toBool(), status == 200);
        // The laptop hears a fixed sentence; the home PC's reason appears only on the browser's
        // page.
        QCOMPARE(w.finished.at(0).at(1).toString(), status == 200 ? QString() : u"전달하지 못했습니다"_s);
        QVERIFY(!w.relay.listening());
    }

    void the_page_is_exactly_this() {
        const QByteArray page = OAuthRelay::reply_bytes(404, u"a < b"_s);
        const QByteArray body =
            "<!doctype html><meta charset=utf-8><meta name=viewport content='width=device-width'>"
            "<body style='font:18px sans-serif;background:#1d2233;color:#f4efe2;display:grid;place-items:center;"
            "height:90vh;text-align:center'><div><b style='color:#ffd24a;font-size:28px'>quorvel</b><p>a &lt; b</p></div>";
        // Content-Length counts the body after escaping, where "<" has grown from one byte to the
        // four of "&lt;".
        QCOMPARE(page, "HTTP/1.1 404 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }

    // While the first redirect is with the home PC, a second one is refused and never forwarded.
    void forwards_once() {
        home->stub.set_hold(u"oauth.callback"_s);
        Waiting w(&home->bridge);
        QVERIFY(w.start());
        Raw first;
        QVERIFY(first.open(w.port));
        first.send(get("/callback?code=1&state=st-42", w.port));
        // The second redirect must not be sent until the first has reached the home; otherwise
        // nothing would be pending when it is judged.
        QTRY_COMPARE(home->paths.size(), 1);
        Raw second;
        QVERIFY(second.open(w.port));
        second.send(get("/callback?code=2&state=st-42", w.port));
        QVERIFY(second.closed_by_peer());
        QCOMPARE(second.status_line(), QByteArray("HTTP/1.1 400 OK"));
        // The returned count of 1 confirms that just one request was waiting at the home.
        QCOMPARE(home->stub.release_held(u"oauth.callback"_s), 1);
        QVERIFY(first.closed_by_peer());
        QCOMPARE(first.status_line(), QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(home->paths, QStringList{u"/callback?code=1&state=st-42"_s});
        QCOMPARE(w.finished.size(), 1);
    }

    // A client that keeps sending after its head, while the answer is with the home PC, is not read into
    // memory beyond the head's cap; the connection still ends once the answer is in.
    void bytes_after_the_head_are_not_kept() {
        home->stub.set_hold(u"oauth.callback"_s);
        Waiting w(&home->bridge);
        QVERIFY(w.start());
        Raw client;
        QVERIFY(client.open(w.port));
        client.send(get("/callback?code=1&state=st-42", w.port));
        QTRY_COMPARE(home->paths.size(), 1);
        // 64 chunks of 64 KiB are 4194304 bytes, 256 times the cap of 16384, so a relay that kept
        // reading would go far past the limit.
        const QByteArray chunk(64 * 1024, 'x');
        for (int i = 0; i < 64; ++i) // 4 MiB
            client.socket.write(chunk);
        // write() only queues the data. This wait runs the event loop, which moves as much of it
        // as the relay's side will take.
        QTest::qWait(300);
        // The connections the relay has accepted are found as its child sockets; with one client
        // there must be exactly one.
        const QList<QTcpSocket*> held = w.relay.findChildren<QTcpSocket*>();
        QCOMPARE(held.size(), 1);
        QVERIFY2(held.first()->bytesAvailable() <= OAuthRelay::HEAD_CAP, qPrintable(QString::number(held.first()->bytesAvailable())));
        QCOMPARE(home->stub.release_held(u"oauth.callback"_s), 1);
        // Only the close is checked here, not the answer: closing a TCP socket that still has
        // unread input can reset the connection and lose what was sent.
        QVERIFY(client.closed_by_peer());
        QCOMPARE(w.finished.size(), 1);
    }

    // A browser's idle extra connection does not hold up the redirect that arrives on another.
    void serves_connections_side_by_side() {
        Waiting w(&home->bridge);
        QVERIFY(w.start());
        Raw idle;
        QVERIFY(idle.open(w.port));
        // One connection stops in the middle of its head and the next sends nothing. Both are open
        // before the redirect, so a relay that served one client at a time would be stuck on them.
        idle.send("GET /callback?code=1&sta");
        Raw silent;
        QVERIFY(silent.open(w.port));
        Raw redirect;
        QVERIFY(redirect.open(w.port));
        redirect.send(get("/callback?code=1&state=st-42", w.port));
        QVERIFY(redirect.closed_by_peer());
        QCOMPARE(redirect.status_line(), QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(home->paths.size(), 1);
        // The wait is over: the connections still being read are closed without an answer.
        QVERIFY(idle.closed_by_peer());
        QVERIFY(silent.closed_by_peer());
        QVERIFY(idle.got.isEmpty());
    }

    void refuses_to_start_data() {
        QTest::addColumn<int>("port"); // 0: a free port that something else listens on
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("starts");
        // -1 asks for a free port that nothing else holds, and an empty address means the regular
        // one from sign_in().
        QTest::newRow("free") << -1 << QString() << true;
        QTest::newRow("taken") << 0 << QString() << false;
        QTest::newRow("privileged") << 80 << QString() << false;
        // This is above the highest port, 65535. Narrowed to 16 bits it would turn into 4464, an
        // ordinary port, so the range has to be checked before any such conversion.
        QTest::newRow("too large") << 70000 << QString() << false;
        QTest::newRow("no redirect") << -1 << u"https://sign.example/a?state=x"_s << false;
        QTest::newRow("no state") << -1 << u"https://sign.example/a?redirect_uri=http://127.0.0.1:9/callback"_s << false;
    }
    void refuses_to_start() {
        QFETCH(int, port);
        QFETCH(QString, address);
        QFETCH(bool, starts);
        // Declared outside the branch so that it goes on holding the port while the relay tries to
        // start.
        QTcpServer other;
        if (port == 0) {
            QVERIFY(other.listen(QHostAddress::LocalHost, 0));
            port = other.serverPort();
        } else if (port < 0) {
            port = free_port();
        }
        OAuthRelay relay;
        QCOMPARE(relay.start(u"alice"_s, port, address.isEmpty() ? sign_in(port) : QUrl(address)), starts);
        QCOMPARE(relay.listening(), starts);
    }

    // The wait's deadline and each connection's read time-out run on the relay's clock.
    void time_limits() {
        // Declared before the relay, which keeps a pointer to it, so that it is destroyed after
        // the relay.
        FakeClock clock;
        const int port = free_port();
        OAuthRelay relay;
        relay.set_clock(&clock);
        relay.bridge = &home->bridge;
        QSignalSpy finished(&relay, &OAuthRelay::finished);
        // The last argument is the length of the wait in minutes: 10 here, matched by the 10 *
        // 60000 milliseconds below.
        QVERIFY(relay.start(u"alice"_s, port, sign_in(port), 10));

        Raw slow;
        QVERIFY(slow.open(port));
        slow.send("GET /callback");
        // Real time passes here but the fake clock stands still, so the connection's read time
        // still starts at zero.
        QTest::qWait(20); // the relay takes the connection
        // The limits are checked in step(), called by hand. One millisecond short of the time-out
        // the connection stays; at exactly the time-out it is closed without an answer, while the
        // wait for the redirect goes on.
        clock.advance(OAuthRelay::READ_TIMEOUT_MS - 1);
        relay.step();
        QCOMPARE(slow.socket.state(), QAbstractSocket::ConnectedState);
        clock.advance(1);
        relay.step();
        QVERIFY(slow.closed_by_peer());
        QVERIFY(slow.got.isEmpty());
        QVERIFY(relay.listening());

        // READ_TIMEOUT_MS has already passed, so this brings the total to 599999 ms, one short of
        // the ten minutes. The single millisecond added afterwards reaches 600000 and ends the
        // wait.
        clock.advance(10 * 60000 - OAuthRelay::READ_TIMEOUT_MS - 1);
        relay.step();
        QVERIFY(relay.listening());
        QCOMPARE(finished.size(), 0);
        clock.advance(1);
        relay.step();
        QVERIFY(!relay.listening());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0), (QVariantList{false, u"시간이 지나 기다리기를 멈췄습니다"_s}));
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, quint16(port));
        // The port must be released as well: a new connection attempt finds nobody listening.
        QVERIFY(!late.waitForConnected(2000));
    }
};

// The test class is declared in a source file, so the moc output included below is what supplies
// the code Q_OBJECT needs to link.
QTEST_MAIN(TestOAuthRelay)
#include "tst_oauth_relay.moc"
