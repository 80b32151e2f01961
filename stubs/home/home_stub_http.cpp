// HomeStub: one listening port for the bridge and the file paths. A connection whose head asks for a
// WebSocket upgrade goes to the WebSocket server; any other is served as HTTP.
#include "home/home_stub.h"
#include "home/home_stub_http.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocketServer>

using namespace Qt::StringLiterals;

namespace {

// The empty line that ends a request head. Peeks ask for MAX_HEAD plus these four bytes, so a head
// of exactly MAX_HEAD bytes is still seen with its end.
const QByteArray HEAD_END = QByteArrayLiteral("\r\n\r\n");
// A file reply is read in pieces of this size, and the next piece waits while this much is unsent.
constexpr qint64 FILE_PIECE = 256 * 1024;

// Codes not listed get a general phrase: 503 reads "Internal Server Error" and 403 reads "Error".
QByteArray reason_of(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return status >= 500 ? "Internal Server Error" : "Error";
    }
}

} // namespace

StubHttpReply StubHttpReply::json(int status, const QJsonObject& obj)
{
    return StubHttpReply{status, QByteArrayLiteral("application/json"), QJsonDocument(obj).toJson(QJsonDocument::Compact)};
}

StubHttpReply StubHttpReply::error(int status, const QString& message)
{
    return json(status, QJsonObject{{u"error"_s, message}});
}

// Takes over the socket and serves requests on it one after another, calling the handler once for
// each complete request whose body is within `max_body`. The object deletes itself when the socket
// disconnects, and the socket goes with it as its child.
StubHttpConnection::StubHttpConnection(QTcpSocket* socket, qint64 max_body, Handler handler, QObject* parent)
    : QObject(parent), _socket(socket), _max_body(max_body), _handler(std::move(handler))
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &StubHttpConnection::_read);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // What arrived before this connection took the socket over.
    QMetaObject::invokeMethod(this, &StubHttpConnection::_read, Qt::QueuedConnection);
    // Each time the socket has passed bytes on there is room for more of the file; outside a file
    // reply the signal is ignored.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (_sending)
            _send_file();
    });
}

StubHttpConnection::~StubHttpConnection() = default;

// Gives 1 when the whole head has arrived, 0 when more must come and -1 when it has outgrown
// MAX_HEAD. It only peeks, so the bytes stay for whoever takes the socket next.
int StubHttpConnection::head_state(QTcpSocket* socket)
{
    const QByteArray seen = socket->peek(MAX_HEAD + HEAD_END.size());
    if (seen.contains(HEAD_END))
        return 1;
    return seen.size() > MAX_HEAD ? -1 : 0;
}

// Expects a complete head, so call it after head_state has given 1. The head is lower-cased first,
// so "Upgrade: WebSocket" matches in any spelling.
bool StubHttpConnection::wants_upgrade(QTcpSocket* socket)
{
    const QByteArray seen = socket->peek(MAX_HEAD + HEAD_END.size());
    const QByteArray head = seen.left(seen.indexOf(HEAD_END)).toLower();
    for (const QByteArray& line : head.split('\n')) {
        if (line.startsWith("upgrade:") && line.contains("websocket"))
            return true;
    }
    return false;
}

// True means a valid head was taken off the socket and _body_left holds the size of the body to
// come. False means either that the head is still incomplete, with nothing consumed, or that an
// error reply was sent and the connection is closing.
bool StubHttpConnection::_read_head()
{
    const QByteArray seen = _socket->peek(MAX_HEAD + HEAD_END.size());
    const qsizetype end = seen.indexOf(HEAD_END);
    if (end < 0) {
        if (seen.size() > MAX_HEAD)
            _reply(StubHttpReply::error(431, u"request head too large"_s), true);
        return false;
    }
    // Takes the head with its end mark and leaves what follows in the socket, which is the body or
    // the next request.
    const QByteArray head = _socket->read(end + HEAD_END.size()).left(end);
    QList<QByteArray> lines = head.split('\n');
    // Exactly three parts separated by single spaces are accepted; a doubled space yields an empty
    // fourth part and is refused.
    const QList<QByteArray> first = lines.takeFirst().trimmed().split(' ');
    if (first.size() != 3 || !first.at(2).startsWith("HTTP/1.")) {
        _reply(StubHttpReply::error(400, u"not an HTTP/1.1 request"_s), true);
        return false;
    }
    _request = StubHttpRequest{first.at(0), QUrl::fromEncoded(first.at(1), QUrl::StrictMode), {}, {}};
    for (const QByteArray& line : std::as_const(lines)) {
        // Below 0 there is no colon, and at 0 the header has no name; both are refused. Only the
        // first colon splits, so "Host: pc:80" keeps "pc:80" as its value.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            _reply(StubHttpReply::error(400, u"malformed header line"_s), true);
            return false;
        }
        // Names are stored in lower case, which is what the lookups below rely on. Trimming also
        // removes the "\r" left over from splitting at "\n".
        _request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    if (!_request.url.isValid() || !_request.url.path().startsWith(u'/')) {
        _reply(StubHttpReply::error(400, u"bad request target"_s), true);
        return false;
    }
    _close_after = first.at(2) == "HTTP/1.0"
                   || _request.headers.value("connection").toLower().contains("close");
    // Bodies are measured by content-length alone. With a transfer encoding the end of the body
    // could not be found, nor the start of the next request, so the connection is closed as well.
    if (_request.headers.contains("transfer-encoding")) {
        _reply(StubHttpReply::error(411, u"send the body with a content-length"_s), true);
        return false;
    }
    bool ok = true;
    // A request without the header counts as having no body and is complete as soon as its head
    // is.
    const QByteArray length = _request.headers.value("content-length", "0");
    _body_left = length.toLongLong(&ok);
    if (!ok || _body_left < 0) {
        _reply(StubHttpReply::error(400, u"bad content-length"_s), true);
        return false;
    }
    // A body that is too large is read and dropped, so the client is still listening for the reply.
    _too_large = _body_left > _max_body;
    if (!_too_large)
        _request.body.reserve(_body_left);
    // A client that waits before sending its body (curl does for large ones).
    if (_body_left > 0 && _request.headers.value("expect").toLower() == "100-continue")
        _socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    return true;
}

// _body_left carries the state between calls: below 0 a head is awaited, otherwise it is the
// number of body bytes still due. The loop goes on to answer requests sent back to back. It pauses
// during a file reply, so that the next reply cannot land in the middle of the file, and
// _send_file starts it again.
void StubHttpConnection::_read()
{
    while (!_closing && !_sending) {
        if (_body_left < 0 && !_read_head())
            return;
        // Everything that is there: no further readyRead comes for bytes already buffered.
        while (_body_left > 0 && _socket->bytesAvailable() > 0) {
            // Reading at most _body_left keeps the bytes of a following request in the socket, and
            // the 1 MiB limit keeps each piece small.
            const QByteArray part = _socket->read(std::min<qint64>(_body_left, 1024 * 1024));
            if (!_too_large)
                _request.body.append(part);
            _body_left -= part.size();
        }
        if (_body_left > 0)
            return;
        // The request state is put back to its start before the reply, so the next turn of the
        // loop begins with a new head.
        _body_left = -1;
        const StubHttpRequest request = std::exchange(_request, StubHttpRequest{});
        if (std::exchange(_too_large, false))
            _reply(StubHttpReply::error(413, u"a body holds at most %1 bytes"_s.arg(_max_body)), _close_after);
        else
            _reply(_handler(request), _close_after);
    }
}

// Sends a file when the reply names one, otherwise the body. A file that opens goes out with
// status 200 whatever `status` says; the length is promised up front and the content follows in
// pieces.
void StubHttpConnection::_reply(const StubHttpReply& reply, bool close)
{
    if (!reply.file.isEmpty()) {
        auto file = std::make_unique<QFile>(reply.file);
        if (!file->open(QIODevice::ReadOnly))
            return _reply(StubHttpReply::error(404, u"the file cannot be read"_s), close);
        QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: " + reply.type + "\r\nContent-Length: "
                         + QByteArray::number(file->size()) + "\r\n";
        if (close)
            out += "Connection: close\r\n";
        _socket->write(out + "\r\n");
        _sending = std::move(file);
        // The file may be finished in a later call, from bytesWritten, so the wish to close is
        // kept until then.
        _close_after_file = close;
        _send_file();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason_of(reply.status) + "\r\n";
    out += "Content-Type: " + reply.type + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (!reply.location.isEmpty())
        out += "Location: " + reply.location + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    _socket->write(out + reply.body);
    if (close) {
        // Stops _read from answering anything more that arrives. The disconnect itself still lets
        // the socket write out what is buffered.
        _closing = true;
        _socket->disconnectFromHost();
    }
}

// Runs from _reply and then from bytesWritten until the file is through. A piece is added only
// while less than FILE_PIECE is unsent, so less than 512 KiB waits in memory however large the
// file is. An empty file is at its end at once and goes straight to the finish.
void StubHttpConnection::_send_file()
{
    while (_socket->bytesToWrite() < FILE_PIECE && !_sending->atEnd()) {
        const QByteArray piece = _sending->read(FILE_PIECE);
        if (piece.isEmpty()) {
            // The file went short under us: the promised length cannot be kept, so the client must see a cut.
            _sending.reset();
            _closing = true;
            _socket->abort();
            return;
        }
        _socket->write(piece);
    }
    // Enough is waiting in the socket; the next bytesWritten continues from here.
    if (!_sending->atEnd())
        return;
    // Clearing this ends the file reply: bytesWritten is ignored again and _read may take
    // requests.
    _sending.reset();
    if (_close_after_file) {
        _closing = true;
        _socket->disconnectFromHost();
        return;
    }
    // The next request may already be waiting.
    QMetaObject::invokeMethod(this, &StubHttpConnection::_read, Qt::QueuedConnection);
}

// Opens the port and hands new connections to _route. On failure the reason is left in _error and
// neither _tcp nor _port is changed.
bool HomeStub::_listen_port(const QHostAddress& address)
{
    auto tcp = std::make_unique<QTcpServer>();
    if (!tcp->listen(address, _options.port)) {
        _error = tcp->errorString();
        return false;
    }
    connect(tcp.get(), &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several connections, so the queue is emptied.
        while (_tcp && _tcp->hasPendingConnections()) {
            QTcpSocket* socket = _tcp->nextPendingConnection();
            if (!socket)
                break;
            // A pending socket belongs to the QTcpServer and would be deleted with it; from here
            // the stub owns it until _route passes it on.
            socket->setParent(this);
            _route(socket);
        }
    });
    // Read back from the server, because with a requested port of 0 the system picks the number.
    _port = tcp->serverPort();
    _tcp = std::move(tcp);
    return true;
}

void HomeStub::_route(QTcpSocket* socket)
{
    // Waits for the whole head without taking it, so the WebSocket server reads it from the start.
    auto decide = [this, socket] {
        // An oversized head (-1) is decided too: it goes to the HTTP side, which answers it with
        // 431.
        const int state = StubHttpConnection::head_state(socket);
        if (state == 0)
            return;
        // Both temporary handlers are removed before the socket changes hands. Otherwise `decide`
        // would run again on later data, and the stub would delete a socket that now has another
        // owner.
        QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        QObject::disconnect(socket, &QTcpSocket::disconnected, this, nullptr);
        if (state > 0 && StubHttpConnection::wants_upgrade(socket)) {
            _server->handleConnection(socket);
            return;
        }
        new StubHttpConnection(socket, MAX_CHUNK,
                               [this](const StubHttpRequest& request) { return _serve_http(request); }, this);
    };
    connect(socket, &QTcpSocket::readyRead, this, decide);
    connect(socket, &QTcpSocket::disconnected, this, [socket] { socket->deleteLater(); });
    // Data that came before the connect above raises no new signal, so it is looked at right away.
    if (socket->bytesAvailable() > 0)
        decide();
}

// Chooses by path, where the query plays no part. Uploads and sign-in pages need the exact path,
// streams and apps only its beginning. The method is checked here for uploads and streams; the
// other two handlers receive the request with whatever method it has.
StubHttpReply HomeStub::_serve_http(const StubHttpRequest& request)
{
    if (request.url.path() == UPLOAD_PATH) {
        if (request.method != "PUT")
            return StubHttpReply::error(405, u"an upload takes PUT"_s);
        return _put_chunk(request);
    }
    if (request.url.path().startsWith(STREAM_PATH)) {
        if (request.method != "GET")
            return StubHttpReply::error(405, u"a stream takes GET"_s);
        return _get_stream(request);
    }
    if (request.url.path() == MCP_SIGN_IN_PATH || request.url.path() == MCP_ALLOW_PATH)
        return _serve_sign_in(request);
    if (request.url.path().startsWith(u"/apps/"_s))
        return _serve_app(request);
    return StubHttpReply::error(404, u"no such path"_s);
}
