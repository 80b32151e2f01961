/*
 * Waits on a local port for one sign-in redirect, checks it, passes it to the bridge and reports
 * how the wait ended. start() takes from the sign-in address the path and state that _check()
 * compares later. Each connection then goes from _accept() through _read(), which gathers its
 * head, to _handle(), which answers with an error page or calls _forward(). A socket stays in
 * _readers only while its head is being read; once taken out, neither stop() nor a read time-out
 * aborts it, so its answer can still go out. One single-shot timer serves the wait and all the
 * readers.
 */
#include "laptop/oauth_relay.h"

#include "core/app_log.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString TAG = u"mcp"_s;
const QByteArray HEAD_END = QByteArrayLiteral("\r\n\r\n");

// The first `n` characters of `text`, never ending inside a surrogate pair.
QString first_chars(const QString& text, int n) {
    if (text.size() <= n)
        return text;
    // The cut counts UTF-16 units. With n = 200 and an emoji in units 200 and 201, the first 200
    // units would end in half a character, so 199 are returned.
    QString head = text.left(n);
    if (head.back().isHighSurrogate())
        head.chop(1);
    return head;
}

} // namespace

OAuthRelay::OAuthRelay(QObject* parent) : QObject(parent) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &OAuthRelay::step);
}

OAuthRelay::~OAuthRelay() = default;

bool OAuthRelay::listening() const { return _server && _server->isListening(); }

// An earlier wait is over even when this call returns false, because stop() runs before any of the
// checks.
bool OAuthRelay::start(const QString& emp, int port, const QUrl& sign_in, int minutes) {
    stop();
    if (port < MIN_PORT || port > MAX_PORT)
        return false;
    const QUrlQuery query(sign_in);
    const QUrl redirect(query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), QUrl::StrictMode);
    // Kept percent-encoded because _check() compares it with the raw request target. A redirect
    // address that ends after its port has an empty path and is refused below.
    const QString path = redirect.path(QUrl::FullyEncoded);
    const QString state = query.queryItemValue(u"state"_s, QUrl::FullyDecoded);
    if (!redirect.isValid() || !path.startsWith(u'/') || state.isEmpty()) {
        AppLog::warn(TAG, u"로그인 주소에 돌아올 주소나 state가 없어 기다리지 않음"_s, {{u"emp"_s, emp}});
        return false;
    }
    auto* server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, quint16(port))) {
        delete server;
        return false;
    }
    _server = server;
    connect(server, &QTcpServer::newConnection, this, &OAuthRelay::_accept);
    _emp = emp;
    _port = port;
    _path = path;
    _state = state;
    _forwarded = false;
    // Widened to 64 bits before the multiplication; the default 10 minutes adds 600000 ms.
    _deadline = _clock->mono_ms() + qint64(minutes) * 60000;
    _arm();
    return true;
}

void OAuthRelay::stop() {
    ++_run;
    _timer.stop();
    // The table is emptied before the sockets are aborted: abort() can emit disconnected at once,
    // and that handler calls _drop_reader(), which would otherwise change the table during this
    // loop and re-arm the timer.
    const QHash<QTcpSocket*, Reader> readers = std::exchange(_readers, {});
    for (const Reader& r : readers) {
        if (r.socket) {
            r.socket->abort();
            r.socket->deleteLater();
        }
    }
    if (_server) {
        _server->close();
        _server->deleteLater();
        _server = nullptr;
    }
}

void OAuthRelay::step() {
    const qint64 now = _clock->mono_ms();
    if (listening() && now >= _deadline) {
        // The wait is torn down before the signal, so a slot may call start() right away without
        // its new listener being closed here. A forward still under way then finds a changed _run
        // and emits no second finished.
        stop();
        emit finished(false, tr("시간이 지나 기다리기를 멈췄습니다"));
        return;
    }
    // Gathered first, since removing entries while iterating over the hash would invalidate the
    // iterator.
    QList<QTcpSocket*> late;
    for (const Reader& r : std::as_const(_readers)) {
        if (r.until <= now)
            late.append(r.socket);
    }
    for (QTcpSocket* socket : std::as_const(late)) {
        _readers.remove(socket);
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
    _arm();
}

void OAuthRelay::_arm() {
    // The largest value stands for no deadline at all; with neither a listener nor a reader the
    // timer stays off.
    qint64 due = listening() ? _deadline : std::numeric_limits<qint64>::max();
    for (const Reader& r : std::as_const(_readers))
        due = std::min(due, r.until);
    if (due == std::numeric_limits<qint64>::max()) {
        _timer.stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, due - _clock->mono_ms());
    // QTimer takes an int of milliseconds. A longer wait is cut to that limit; step() then finds
    // nothing due and arms the timer again for the rest.
    _timer.start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
}

void OAuthRelay::_accept() {
    // _server is tested on every round because _read() can end in stop() within this loop: without
    // a bridge, _forward() fails at once and clears it.
    while (_server && _server->hasPendingConnections()) {
        QTcpSocket* socket = _server->nextPendingConnection();
        socket->setParent(this); // an answer in flight outlives the listener
        // No more than a head is ever read; once it is taken, a client that keeps sending while its
        // answer is on the way fills this much and no more.
        socket->setReadBufferSize(HEAD_CAP);
        _readers.insert(socket, Reader{socket, {}, _clock->mono_ms() + READ_TIMEOUT_MS});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _drop_reader(socket);
            socket->deleteLater();
        });
        // Bytes that came in before readyRead was connected might raise no further signal, so they
        // are read here.
        if (socket->bytesAvailable() > 0)
            _read(socket);
    }
    _arm();
}

void OAuthRelay::_drop_reader(QTcpSocket* socket) {
    if (_readers.remove(socket))
        _arm();
}

void OAuthRelay::_read(QTcpSocket* socket) {
    auto it = _readers.find(socket);
    if (it == _readers.end())
        return; // already answered (or being answered); later bytes are not read
    // Reads only up to the cap: with 16000 bytes held, at most 384 more are taken.
    it->bytes.append(socket->read(HEAD_CAP - it->bytes.size()));
    const bool ended = it->bytes.contains(HEAD_END);
    if (!ended && it->bytes.size() < HEAD_CAP)
        return;
    const QByteArray head = it->bytes.left(ended ? it->bytes.indexOf(HEAD_END) : it->bytes.size());
    // Taken out before it is handled, so that the stop() after a forward does not abort the socket
    // about to be answered. This also invalidates the iterator, hence the copy of the head above.
    _readers.erase(it);
    _arm();
    _handle(socket, head, ended);
}

int OAuthRelay::_check(const QList<QByteArray>& lines, QString* target) const {
    const QList<QByteArray> parts = lines.value(0).trimmed().split(' ');
    QList<QByteArray> words;
    for (const QByteArray& p : parts)
        if (!p.isEmpty())
            words.append(p);
    // The version may be missing, so both "GET /cb?x" and "GET /cb?x HTTP/1.1" pass this test.
    if (words.size() < 2 || words.size() > 3 || words.at(0) != "GET" || !words.at(1).startsWith('/'))
        return 400;
    *target = QString::fromUtf8(words.at(1));
    if (*target == u"/favicon.ico"_s)
        return 404;

    // The browser that the sign-in page sent back names this relay's loopback address; anything else
    // is a page of some other site reaching in.
    int hosts = 0;
    bool host_ok = false;
    const QString ours = u":%1"_s.arg(_port);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "host")
            continue;
        ++hosts;
        const QString value = QString::fromUtf8(line.mid(colon + 1).trimmed()).toLower();
        host_ok = value == u"127.0.0.1"_s + ours || value == u"localhost"_s + ours;
    }
    // Exactly one Host line is required, so the value tested in the loop is the only one; a
    // missing or repeated Host gets 400.
    if (hosts != 1 || !host_ok)
        return 400;

    const qsizetype q = target->indexOf(u'?');
    // Without a question mark q is -1 and left() returns the whole target, so a wrong path gets
    // 404 and the right path with no query gets 400.
    if (target->left(q) != _path)
        return 404;
    if (q < 0)
        return 400;
    const QUrlQuery query(target->mid(q + 1));
    const QStringList states = query.allQueryItemValues(u"state"_s, QUrl::FullyDecoded);
    const bool answered = !query.queryItemValue(u"code"_s).isEmpty() || !query.queryItemValue(u"error"_s).isEmpty();
    // Comparing whole lists also refuses a repeated parameter: state=a&state=a yields two entries
    // and never equals the single expected one.
    if (states != QStringList{_state} || !answered)
        return 400;
    return 0;
}

void OAuthRelay::_handle(QTcpSocket* socket, const QByteArray& head, bool ended) {
    QString target;
    const int status = ended ? _check(head.split('\n'), &target) : 400;
    if (status == 404)
        return _reply(socket, 404, QString());
    if (status != 0 || _forwarded)
        return _reply(socket, 400, tr("잘못된 요청입니다."));
    _forward(socket, target);
}

void OAuthRelay::_forward(QTcpSocket* socket, const QString& target) {
    _forwarded = true;
    // The target carries the authorization code: the log names only whose login it is.
    AppLog::info(TAG, u"로그인 전달"_s, {{u"emp"_s, _emp}, {u"port"_s, _port}});
    const QPointer<OAuthRelay> self(this);
    const QPointer<QTcpSocket> guard(socket);
    // Remembered so the answer, which may come after stop() or a new start(), can tell whether its
    // own wait is still the current one.
    const quint64 run = _run;
    auto done = [self, guard, run](const QJsonObject& res) {
        const QJsonObject result = res.value(u"result"_s).toObject();
        // Two layers must succeed: the bridge call itself and the status inside its result. A call
        // that is ok but carries status 500 shows the result's body as the reason; a failed call
        // shows the bridge's own.
        const bool ok = res.value(u"ok"_s).toBool() && result.value(u"status"_s).toDouble() < 400;
        if (guard) {
            const QString reason = res.value(u"ok"_s).toBool() ? json_text(result, "body") : Failure::reason(res);
            if (ok)
                _reply(guard, 200, tr("로그인했습니다. quorvel 로 돌아가세요."));
            else
                _reply(guard, 502, tr("로그인을 전달하지 못했습니다: %1").arg(first_chars(reason, REASON_CHARS)));
        }
        if (!self || self->_run != run)
            return; // a later wait, or none, is not this one's to end
        self->stop();
        emit self->finished(ok, ok ? QString() : tr("전달하지 못했습니다"));
    };
    if (!bridge) {
        done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    bridge->request(u"oauth.callback"_s, {{u"name"_s, _emp}, {u"port"_s, _port}, {u"path"_s, target}}, done);
}

QByteArray OAuthRelay::reply_bytes(int status, const QString& message) {
    // Encoded to UTF-8 before the head is built, because Content-Length counts bytes and a Korean
    // syllable takes three.
    const QByteArray body =
        (u"<!doctype html><meta charset=utf-8><meta name=viewport content='width=device-width'>"
         "<body style='font:18px sans-serif;background:#1d2233;color:#f4efe2;display:grid;place-items:center;"
         "height:90vh;text-align:center'>"
         "<div><b style='color:#ffd24a;font-size:28px'>quorvel</b><p>%1</p></div>"_s)
            .arg(message.toHtmlEscaped())
            .toUtf8();
    // The reason phrase is always OK; browsers go by the code.
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(status)
                            + " OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    return head + body;
}

void OAuthRelay::_reply(QTcpSocket* socket, int status, const QString& message) {
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(reply_bytes(status, message));
    // Closes only after the written bytes have gone out, whereas abort() would discard them.
    socket->disconnectFromHost();
}
