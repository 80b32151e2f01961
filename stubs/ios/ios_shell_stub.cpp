/*
 * Each accepted socket carries one request. Its bytes gather in a buffer of its own until the
 * blank line that ends the headers; then the request is parsed, recorded with a copy of the
 * current state, and either answered at once or parked under its path until release(). Both ways
 * end in _answer(), which checks the token, then a status set for the path, then the routes, and
 * closes the connection.
 */
#include "ios/ios_shell_stub.h"

#include "common/stub_common.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>

using namespace Qt::StringLiterals;

IosShellStub::IosShellStub(Options options, QObject* parent) : QObject(parent), _options(std::move(options)) {
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _on_ready(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The table is keyed by the bare pointer, so the entry must go with the socket; a
            // later socket at the same address would otherwise start with old bytes.
            connect(socket, &QObject::destroyed, this, [this, socket] { _buffers.remove(socket); });
        }
    });
}

// The sockets still open are the server's children and would go with it, after the buffer table they
// drop themselves from; they go first.
IosShellStub::~IosShellStub() {
    qDeleteAll(_server.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
}

bool IosShellStub::listen() {
    QHostAddress address;
    if (!StubCommon::listen_address(_options.host, &address, &_error))
        return false;
    if (!address.isLoopback()) {
        _error = u"the control server listens on loopback only"_s;
        return false;
    }
    if (!_server.listen(address, _options.port)) {
        _error = _server.errorString();
        return false;
    }
    return true;
}

void IosShellStub::push_ui_events(const QStringList& events) {
    _events += events;
}

void IosShellStub::set_status(const QString& path, int status) {
    if (status > 0)
        _status.insert(path, status);
    else
        _status.remove(path);
}

void IosShellStub::hold(const QString& path) {
    _held.insert(path);
}

void IosShellStub::release(const QString& path) {
    _held.remove(path);
    // Taking the list out first means waiting() is already 0 while the answers go out, in the
    // order the requests came.
    const auto list = _waiting.take(path);
    // The pointer is null when the client's socket was deleted during the hold; that request stays
    // recorded but gets no answer.
    for (const auto& [socket, request] : list)
        if (socket)
            _answer(socket, request);
}

int IosShellStub::waiting(const QString& path) const {
    return int(_waiting.value(path).size());
}

QList<IosShellStub::Request> IosShellStub::commands() const {
    QList<Request> out;
    for (const Request& r : _requests)
        if (r.method != u"GET"_s)
            out << r;
    return out;
}

int IosShellStub::count(const QString& path) const {
    int n = 0;
    for (const Request& r : _requests)
        n += r.path == path;
    return n;
}

void IosShellStub::_on_ready(QTcpSocket* socket) {
    QByteArray& buffer = _buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // Headers may arrive in pieces, so what came so far waits for the next readyRead. More than
    // 16384 bytes without a blank line ends the connection.
    if (end < 0) {
        if (buffer.size() > 16384)
            socket->disconnectFromHost();
        return;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    // One request per connection: bytes that come later, such as a body, are not parsed as another
    // request.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    // "POST /open?x=1 HTTP/1.1" gives method POST, path /open and query x=1. Missing parts become
    // empty strings rather than an out-of-range access.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = QString::fromLatin1(first.value(0));
    const QUrl target(QString::fromLatin1(first.value(1)));
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "x-link-token")
            request.token = QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    request.state = _state;
    _requests << request;
    if (_held.contains(request.path)) {
        _waiting[request.path].append({socket, request});
        return;
    }
    _answer(socket, request);
}

void IosShellStub::_answer(QTcpSocket* socket, const Request& request) {
    int status = 200;
    QByteArray body;
    if (!StubCommon::same_secret(request.token, _options.token)) {
        status = 403;
        body = "bad token";
    } else if (_status.contains(request.path)) {
        status = _status.value(request.path);
        body = "status";
    } else if (request.method == u"GET"_s && request.path == u"/state"_s) {
        body = QJsonDocument(request.state).toJson(QJsonDocument::Compact);
    } else if (request.method == u"GET"_s && request.path == u"/uievents"_s) {
        body = QJsonDocument(QJsonArray::fromStringList(_events)).toJson(QJsonDocument::Compact);
        // Events are handed out once. A poll refused for its token or answered with a set status
        // does not get here, so its events stay queued.
        _events.clear();
    } else if (request.method == u"POST"_s) {
        body = "ok";
    } else {
        status = 404;
        body = "not found";
    }
    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Qt closes only after the pending bytes are written, so the answer is not cut off.
    socket->disconnectFromHost();
}
