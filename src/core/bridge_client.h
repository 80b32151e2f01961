#pragma once

#include "core/clock.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>

class QWebSocket;

// One WebSocket connection to the Quorvel server of one home PC, carrying JSON text frames:
// requests with a completion callback, their answers matched by id, and the server's events.
//
// Guarantees:
// - every callback is called exactly once: with its answer, the time-out answer, or the failure of the
//   close, drop or loss of the connection;
// - request ids count up from 1 for the life of the object and are never reused;
// - within one step, a state change is handled before deadlines, and deadlines before received frames;
//   a callback that closes, drops or reopens the connection ends the step.
// The client never reconnects by itself: that is its owner's business.
class BridgeClient : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void(const QJsonObject& answer)>;

    enum class SocketState { Closed, Connecting, Open, Closing };
    enum class OpenError { Ok = 0, BadAddress };

    static constexpr qint64 INBOUND_BUFFER = 8 * 1024 * 1024;
    static constexpr qint64 OUTBOUND_BUFFER = 1024 * 1024;
    static constexpr int MAX_QUEUED_PACKETS = 4096;
    // The `code` of the failures of the requests that waited when a frame over INBOUND_BUFFER came in and
    // the connection closed for it: one of them asked for more than a connection can carry.
    static constexpr const char* TOO_LARGE = "too_large";

    explicit BridgeClient(QObject* parent = nullptr);
    ~BridgeClient() override;

    // The monotonic clock behind deadlines; tests hand in a FakeClock and call step() themselves.
    void set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }

    // Closes any previous connection exactly as close() does, then starts connecting. Ok means
    // connecting has begun; the outcome comes later as connected() or disconnected().
    [[nodiscard]] OpenError open(const QString& host, int port, const QString& token);
    // Ends the connection and answers waiting requests with "연결을 종료했습니다". Emits nothing.
    void close();
    // Only while a socket exists: ends it, answers waiting requests with `reason`, then emits
    // disconnected(reason).
    void drop(const QString& reason);
    [[nodiscard]] bool is_open() const;

    // Sends one request. `cb` receives exactly one dictionary: the answer or a failure answer.
    // A deadline exists only with a callback and timeout_sec above 0.
    void request(const QString& type, const QJsonObject& args = {}, Callback cb = {}, double timeout_sec = 0);

    // "<conn>-<id>", the trace id of a request in log lines.
    [[nodiscard]] QString request_id(qint64 id) const;
    // The trace id of the current connection.
    [[nodiscard]] QString conn() const { return _conn; }
    [[nodiscard]] SocketState state() const { return _last_state; }

    // The bridge address: ws://host:port/?token=…&conn=…&lang=…
    [[nodiscard]] static QUrl bridge_url(const QString& host, int port, const QString& token,
                                         const QString& conn, const QString& lang);

    // One frame step: notices state changes, enforces deadlines and delivers what arrived.
    // Runs by itself whenever the socket reports something; tests may call it directly.
    void step();

    // Host and port of the last open (the work views build the home PC's HTTP addresses from them).
    QString host;
    int port = 0;

signals:
    void connected();
    void disconnected(const QString& reason);
    void event_received(const QJsonObject& ev);

private:
    void _schedule_step();
    void _arm_deadline_timer();
    void _discard_socket();
    // Answers every waiting request with a failure of `reason`, carrying `code` when it is not empty.
    void _fail_pending(const QString& reason, const QString& code = QString());
    void _deliver_frame(const QString& frame);

    QWebSocket* _ws = nullptr;
    SocketState _last_state = SocketState::Closed;
    qint64 _next_id = 0;
    std::map<qint64, Callback> _pending;
    std::map<qint64, QString> _ops;
    QString _conn;
    std::map<qint64, qint64> _deadlines;

    // What the socket reported since the last step, in order.
    QList<SocketState> _seen_states;
    QStringList _inbox;
    // Bumped whenever the socket is discarded or replaced, so a step notices a callback that did so.
    quint64 _generation = 0;
    qint64 _outbound_bytes = 0;
    int _queued_packets = 0;
    const Clock* _clock = &Clock::system();
    QTimer _step_timer;
    QTimer _deadline_timer;
};
