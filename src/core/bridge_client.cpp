/*
 * Carries requests, answers and events over one WebSocket at a time. Socket handlers only note
 * states and frames and start a zero-delay timer; step() later handles those notes, so callbacks
 * and signals do not run inside the socket's own signals. request() files a request under its id
 * in up to three maps (operation, callback, deadline), and an answer, a time-out or the end of the
 * connection takes it out again. Handlers may call back into the client at any point, so entries
 * are removed before their callback runs and _generation tells step() when its socket has been
 * replaced.
 */
#include "core/bridge_client.h"

#include "core/app_log.h"
#include "core/failure.h"
#include "core/lang.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebSocket>

namespace {
const QString TAG = QStringLiteral("bridge");

// The stages before a connection, such as host lookup, all count as Connecting, so the state
// handler in open() notes them once.
BridgeClient::SocketState map_state(QAbstractSocket::SocketState s) {
    switch (s) {
    case QAbstractSocket::ConnectedState: return BridgeClient::SocketState::Open;
    case QAbstractSocket::ClosingState: return BridgeClient::SocketState::Closing;
    case QAbstractSocket::UnconnectedState: return BridgeClient::SocketState::Closed;
    default: return BridgeClient::SocketState::Connecting;
    }
}

// The request id of an answer; anything that is not a whole number matches no request.
qint64 answer_id(const QJsonValue& v) {
    // toInteger(-1) gives -1 for a fraction such as 3.5. Ids start at 1, so -1 finds no request.
    // The text "7" is accepted as 7.
    if (v.isDouble())
        return v.toInteger(-1);
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}
} // namespace

BridgeClient::BridgeClient(QObject* parent) : QObject(parent) {
    // Several socket reports in one pass of the event loop share a single step.
    _step_timer.setSingleShot(true);
    _step_timer.setInterval(0);
    connect(&_step_timer, &QTimer::timeout, this, &BridgeClient::step);
    _deadline_timer.setSingleShot(true);
    connect(&_deadline_timer, &QTimer::timeout, this, &BridgeClient::step);
}

BridgeClient::~BridgeClient() {
    if (_ws) {
        // Disconnected first, so that nothing the socket emits while being deleted reaches this
        // half-destroyed object.
        _ws->disconnect(this);
        delete _ws;
        _ws = nullptr;
    }
}

QUrl BridgeClient::bridge_url(const QString& host, int port, const QString& token, const QString& conn,
                              const QString& lang) {
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    // Encoded here so that "+", "&", "=" or "#" in a key can never change what the server reads.
    query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
    query.addQueryItem(QStringLiteral("conn"), QString::fromLatin1(QUrl::toPercentEncoding(conn)));
    query.addQueryItem(QStringLiteral("lang"), QString::fromLatin1(QUrl::toPercentEncoding(lang)));
    url.setQuery(query);
    return url;
}

BridgeClient::OpenError BridgeClient::open(const QString& host_, int port_, const QString& token) {
    // A callback answered by the close may open the client again; that connection goes too, so that
    // only the socket made below is left.
    do
        close();
    while (_ws);
    host = host_;
    port = port_;
    const QString conn = AppLog::new_trace_id();
    const QUrl url = bridge_url(host_, port_, token, conn, Lang::current());
    // By now the old connection is closed and host and port are overwritten, even for a bad
    // address; only _conn keeps its former value then.
    if (host_.trimmed().isEmpty() || port_ <= 0 || port_ > 65535 || !url.isValid() || url.host().isEmpty())
        return OpenError::BadAddress;

    _conn = conn;
    _ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // A message above the limit makes the socket close with CloseCodeTooMuchData, which step()
    // passes to the waiting requests as TOO_LARGE.
    _ws->setMaxAllowedIncomingMessageSize(quint64(INBOUND_BUFFER));
    _ws->setMaxAllowedIncomingFrameSize(quint64(INBOUND_BUFFER));
    _ws->setReadBufferSize(INBOUND_BUFFER);
    ++_generation;
    _seen_states.clear();
    _inbox.clear();
    _outbound_bytes = 0;
    _queued_packets = 0;

    connect(_ws, &QWebSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        const SocketState st = map_state(s);
        if (_seen_states.isEmpty() || _seen_states.last() != st)
            _seen_states.append(st);
        _schedule_step();
    });
    connect(_ws, &QWebSocket::textMessageReceived, this, [this](const QString& frame) {
        _inbox.append(frame);
        _schedule_step();
    });
    connect(_ws, &QWebSocket::bytesWritten, this, [this](qint64 n) {
        // request() counts only the JSON bytes, while WebSocket framing adds its own, so the
        // difference is held at 0 or above.
        _outbound_bytes = std::max<qint64>(0, _outbound_bytes - n);
        if (_outbound_bytes == 0)
            _queued_packets = 0;
    });

    // Set before the socket starts, so its own Connecting report is skipped as no change, and a
    // failure before Open reads as a failed connection, not a lost one.
    _last_state = SocketState::Connecting;
    _ws->open(url);
    return OpenError::Ok;
}

void BridgeClient::close() {
    if (_ws)
        _discard_socket();
    _last_state = SocketState::Closed;
    _fail_pending(tr("연결을 종료했습니다"));
}

void BridgeClient::drop(const QString& reason) {
    if (!_ws)
        return;
    _discard_socket();
    _last_state = SocketState::Closed;
    _fail_pending(reason);
    emit disconnected(reason);
}

bool BridgeClient::is_open() const {
    // Both states must agree. _last_state turns Open only in step(), just before connected() is
    // emitted; the live state refuses requests when the socket has gone but step() has not yet
    // handled it.
    return _ws && _last_state == SocketState::Open && _ws->state() == QAbstractSocket::ConnectedState;
}

void BridgeClient::request(const QString& type, const QJsonObject& args, Callback cb, double timeout_sec) {
    if (!is_open()) {
        if (cb)
            cb(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    // The number is taken only once the request is accepted: if the first one is refused as too
    // large, the next still gets id 1.
    const qint64 id = _next_id + 1;
    QJsonObject msg = args;
    // Written after the copy of args, so an "id" or "type" among the arguments is overwritten.
    msg[QStringLiteral("id")] = id;
    msg[QStringLiteral("type")] = type;
    const QByteArray bytes = QJsonDocument(msg).toJson(QJsonDocument::Compact);
    // With 1,000,000 bytes still unsent, at most 48,576 more fit into the 1,048,576 allowed. The
    // packet count falls back to 0 only when all bytes are out, so it counts sends since the
    // buffer was last empty.
    if (bytes.size() > OUTBOUND_BUFFER - _outbound_bytes || _queued_packets >= MAX_QUEUED_PACKETS) {
        // Would not fit the outbound buffer: answered now rather than left waiting for the close.
        if (cb)
            cb(Failure::answer(tr("요청이 너무 커서 보내지 못했어요")));
        return;
    }
    _next_id = id;
    // Kept even without a callback, so that a failed answer can still be logged with its operation
    // name.
    _ops[id] = type;
    if (cb) {
        _pending[id] = std::move(cb);
        if (timeout_sec > 0) {
            _deadlines[id] = _clock->mono_ms() + qint64(timeout_sec * 1000.0);
            _arm_deadline_timer();
        }
    }
    _outbound_bytes += bytes.size();
    ++_queued_packets;
    _ws->sendTextMessage(QString::fromUtf8(bytes));
}

QString BridgeClient::request_id(qint64 id) const { return _conn + u'-' + QString::number(id); }

void BridgeClient::_schedule_step() {
    if (!_step_timer.isActive())
        _step_timer.start();
}

void BridgeClient::_arm_deadline_timer() {
    if (_deadlines.empty()) {
        _deadline_timer.stop();
        return;
    }
    qint64 first = std::numeric_limits<qint64>::max();
    for (const auto& [id, at] : _deadlines)
        first = std::min(first, at);
    // An overdue deadline fires at once and a distant one wakes the timer after an hour at most.
    // For one 90 minutes away, the first step finds nothing due and arms the timer again for the
    // remaining 30.
    _deadline_timer.start(int(std::clamp<qint64>(first - _clock->mono_ms(), 0, 60 * 60 * 1000)));
}

void BridgeClient::_discard_socket() {
    ++_generation;
    QWebSocket* ws = _ws;
    // Cleared before the socket is closed, so the client already counts as having no connection,
    // and a handler that runs later can open a new one.
    _ws = nullptr;
    _seen_states.clear();
    _inbox.clear();
    _outbound_bytes = 0;
    _queued_packets = 0;
    _deadline_timer.stop();
    // Cuts the handlers off first; otherwise the state change caused by closing would be noted as
    // if it belonged to the next connection.
    ws->disconnect(this);
    // A socket still connecting has no close handshake to send: it is cut off.
    if (ws->state() == QAbstractSocket::ConnectedState)
        ws->close();
    else
        ws->abort();
    ws->deleteLater();
}

void BridgeClient::_fail_pending(const QString& reason, const QString& code) {
    if (!_pending.empty()) {
        AppLog::warn(TAG, QStringLiteral("기다리던 요청을 실패로 돌림"),
                     {{QStringLiteral("conn"), _conn},
                      {QStringLiteral("count"), qint64(_pending.size())},
                      {QStringLiteral("err"), reason}});
    }
    std::map<qint64, Callback> waiting;
    // Callbacks run from a private copy after all maps are emptied. A request that one of them
    // sends on a new connection lands in the fresh maps and is not failed by this loop.
    waiting.swap(_pending);
    _ops.clear();
    _deadlines.clear();
    _deadline_timer.stop();
    // In the order of their ids; a callback may reopen the client and send anew meanwhile.
    const QJsonObject extra = code.isEmpty() ? QJsonObject() : QJsonObject{{QStringLiteral("code"), code}};
    for (auto& [id, cb] : waiting)
        cb(Failure::answer(reason, extra));
}

void BridgeClient::step() {
    if (!_ws)
        return;
    // Compared after handlers run: a different value means the socket this step began with is
    // gone, and the step must not touch the new one's state.
    const quint64 gen = _generation;

    // 1-2. State changes, in the order the socket reported them.
    while (!_seen_states.isEmpty()) {
        // One step can see a whole short life: with Open and Closed both queued, connected() is
        // emitted first and disconnected() after it.
        const SocketState st = _seen_states.takeFirst();
        if (st == _last_state)
            continue;
        const SocketState prev = _last_state;
        _last_state = st;
        if (st == SocketState::Open) {
            emit connected();
            if (gen != _generation)
                return;
        } else if (st == SocketState::Closed) {
            const QString reason = prev == SocketState::Connecting ? tr("연결 실패") : tr("연결 끊김");
            // Read while the socket is still there; _discard_socket() sets _ws to null.
            const int code = int(_ws->closeCode());
            if (code > 0) {
                AppLog::warn(TAG, QStringLiteral("연결 닫힘"),
                             {{QStringLiteral("conn"), _conn},
                              {QStringLiteral("code"), code},
                              {QStringLiteral("reason"), _ws->closeReason()}});
            }
            _discard_socket();
            _fail_pending(reason, code == QWebSocketProtocol::CloseCodeTooMuchData ? QString::fromLatin1(TOO_LARGE)
                                                                                   : QString());
            emit disconnected(reason);
            return;
        }
    }

    // 3. Nothing else happens while connecting or closing.
    if (_last_state != SocketState::Open)
        return;

    // 4. Deadlines, in the order they were set.
    if (!_deadlines.empty()) {
        const qint64 now = _clock->mono_ms();
        // The ids are copied because a callback may send or end requests and so change the map
        // during the loop. Each id is looked up again, and one that has vanished is skipped.
        std::vector<qint64> ids;
        ids.reserve(_deadlines.size());
        for (const auto& [id, at] : _deadlines)
            ids.push_back(id);
        for (qint64 id : ids) {
            const auto it = _deadlines.find(id);
            if (it == _deadlines.end() || now < it->second)
                continue;
            _deadlines.erase(it);
            AppLog::warn(TAG, QStringLiteral("요청 실패"),
                         {{QStringLiteral("req"), request_id(id)},
                          {QStringLiteral("op"), _ops.count(id) ? _ops[id] : QString()},
                          {QStringLiteral("code"), QStringLiteral("timeout")},
                          {QStringLiteral("err"), QStringLiteral("응답 없음")}});
            _ops.erase(id);
            const auto cb_it = _pending.find(id);
            if (cb_it != _pending.end()) {
                Callback cb = std::move(cb_it->second);
                _pending.erase(cb_it);
                cb(Failure::answer(Failure::tr(Failure::NO_ANSWER), {{QStringLiteral("timeout"), true}}));
                if (gen != _generation)
                    return;
            }
        }
        // Arms the timer for the deadlines that remain, including those that callbacks have just
        // added.
        _arm_deadline_timer();
    }

    // 5. Received frames, all of them.
    while (_ws && gen == _generation && !_inbox.isEmpty())
        _deliver_frame(_inbox.takeFirst());
}

// Sorts one frame into event or answer. Text that is not a JSON object is dropped, and an object
// lacking "id" or "ok" goes out as an event.
void BridgeClient::_deliver_frame(const QString& frame) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(frame.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return;
    QJsonObject msg = doc.object();
    // A frame that names an event is one even when it carries an `id` and `ok` of its own (the settled
    // answer of another floor's question does); anything else with both is an answer.
    if (msg.value(QStringLiteral("event")).isString() ||
        !(msg.contains(QStringLiteral("id")) && msg.contains(QStringLiteral("ok")))) {
        emit event_received(msg);
        return;
    }
    const qint64 id = answer_id(msg.value(QStringLiteral("id")));
    // Only a request of this connection that is still unanswered takes an answer. Anything else (an id
    // never sent, a second answer, an answer after the time-out) is dropped without a word: a peer
    // must not be able to write log lines at will.
    const auto op = _ops.find(id);
    if (op == _ops.end())
        return;
    // Removed along with the request, so an answered one cannot time out as well.
    _deadlines.erase(id);
    // Only a JSON true counts as success; a missing type match, such as the number 1, reads as
    // false.
    const bool ok = msg.value(QStringLiteral("ok")).toBool();
    if (!ok) {
        // Only texts are logged. Other types become empty, and format_line() leaves empty fields
        // out.
        const QJsonValue code = msg.value(QStringLiteral("code"));
        const QJsonValue error = msg.value(QStringLiteral("error"));
        AppLog::warn(TAG, QStringLiteral("요청 실패"),
                     {{QStringLiteral("req"), request_id(id)},
                      {QStringLiteral("op"), op->second},
                      {QStringLiteral("code"), code.isString() ? code.toString() : QString()},
                      {QStringLiteral("err"), error.isString() ? error.toString() : QString()}});
    }
    _ops.erase(op);
    const auto it = _pending.find(id);
    if (it == _pending.end())
        return;
    // Moved out and erased before the call, so a callback that closes the client is not called a
    // second time by _fail_pending().
    Callback cb = std::move(it->second);
    _pending.erase(it);
    // The log line above has the server's own error text; the callback gets the replacement text
    // and the old_server mark.
    if (!ok && Failure::from_old_server(msg)) {
        msg[QStringLiteral("error")] = Failure::tr(Failure::OLD_SERVER);
        msg[QStringLiteral("old_server")] = true;
    }
    cb(msg);
}
