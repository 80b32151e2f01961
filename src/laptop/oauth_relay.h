#pragma once

#include "core/clock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class BridgeClient;
class QTcpServer;
class QTcpSocket;

// The loopback end of an outside service's sign-in: after the boss allowed access, the service sends
// the browser on to http://127.0.0.1:<port>/<path>?code=…&state=…; the relay listens there (on the
// loopback address only), checks that request against the sign-in address it was started with and
// hands its target, as received, to the home PC (`oauth.callback`), which finishes the login.
//
// It serves several connections at once, each with a read time-out, and answers each with a small page.
// Only a GET of the sign-in address's redirect path carrying the same `state` and a `code` or `error`,
// with a Host of 127.0.0.1 or localhost at the relay's port, is forwarded, and only the first one; every
// other request gets 400 (malformed, another method, a wrong state or Host) or 404 (another path) while
// the relay keeps waiting. The forwarded target carries the authorization code: it is never logged.
class OAuthRelay : public QObject {
    Q_OBJECT

public:
    // A request head that has not ended within this many bytes is refused.
    static constexpr int HEAD_CAP = 16384;
    // A connection that has not sent its whole head within this time is closed.
    static constexpr int READ_TIMEOUT_MS = 5000;
    // Ports the relay may listen on.
    static constexpr int MIN_PORT = 1024;
    static constexpr int MAX_PORT = 65535;
    // The longest part of the home PC's refusal that the browser page shows.
    static constexpr int REASON_CHARS = 200;

    explicit OAuthRelay(QObject* parent = nullptr);
    ~OAuthRelay() override;

    // Set by the laptop.
    QPointer<BridgeClient> bridge;

    // The monotonic clock of the deadlines; tests hand in a FakeClock and call step() themselves.
    void set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }

    // Stops any earlier wait (without `finished`) and listens on 127.0.0.1:port for the redirect of the
    // sign-in address `sign_in`, for `minutes`. False, with no listener kept, when the port lies outside
    // MIN_PORT..MAX_PORT, is taken, or the sign-in address names no redirect path and state to check.
    [[nodiscard]] bool start(const QString& emp, int port, const QUrl& sign_in, int minutes = 10);
    // Closes the listener and the connections still being read; an answer already on its way to the home
    // PC still reaches its browser. Emits nothing.
    void stop();
    [[nodiscard]] bool listening() const;
    [[nodiscard]] int port() const { return _port; }
    [[nodiscard]] QString employee() const { return _emp; }

    // Ends the wait once its deadline has passed and closes connections past their read time-out; runs
    // by itself on a timer.
    void step();

    // The whole HTTP answer: the head for `status` and the page with `message` (escaped) in it.
    [[nodiscard]] static QByteArray reply_bytes(int status, const QString& message);

signals:
    // The wait ended: ok after the home PC took the forwarded request, else with the reason.
    void finished(bool ok, const QString& message);

private:
    struct Reader {
        QPointer<QTcpSocket> socket;
        QByteArray bytes;
        qint64 until = 0; // the read deadline (monotonic ms)
    };

    void _accept();
    void _read(QTcpSocket* socket);
    void _handle(QTcpSocket* socket, const QByteArray& head, bool ended);
    void _forward(QTcpSocket* socket, const QString& target);
    void _drop_reader(QTcpSocket* socket);
    void _arm();
    static void _reply(QTcpSocket* socket, int status, const QString& message);
    // Which answer a request line and its header lines get: 0 to forward, else the status.
    [[nodiscard]] int _check(const QList<QByteArray>& lines, QString* target) const;

    const Clock* _clock = &Clock::system();
    QTcpServer* _server = nullptr;
    QHash<QTcpSocket*, Reader> _readers;
    QTimer _timer;
    QString _emp;
    int _port = 0;
    QString _path;  // the redirect path, encoded as it comes in the request target
    QString _state; // the `state` the callback must carry
    qint64 _deadline = 0;
    bool _forwarded = false;
    // Bumped by every start and stop, so an answer of an earlier wait ends nothing.
    quint64 _run = 0;
};
