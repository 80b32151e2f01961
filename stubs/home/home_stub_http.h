// The stand-in home server's HTTP side: the requests on the bridge port that are not WebSocket upgrades
// (the file paths of uploads and streams), read by a small HTTP/1.1 handler of our own.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QFile;
class QTcpSocket;

struct StubHttpRequest {
    QByteArray method;
    QUrl url;                               // path and query as sent
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

struct StubHttpReply {
    int status = 200;
    QByteArray type = QByteArrayLiteral("application/json");
    QByteArray body;
    // When set, the body is this file's bytes instead, read and sent piece by piece as the client takes
    // them (the connection reads no further request meanwhile).
    QString file;
    // When set, a redirect's target, sent as the Location header.
    QByteArray location;

    // A JSON object with this status.
    [[nodiscard]] static StubHttpReply json(int status, const QJsonObject& obj);
    // {error: message} with a status of 400 or above.
    [[nodiscard]] static StubHttpReply error(int status, const QString& message);
};

// One HTTP connection: reads requests one after the other (the connection stays open between them
// unless the client asks to close it), hands each whole request to the handler and writes its reply.
// A head larger than MAX_HEAD, a chunked body or a request that cannot be read gets its 4xx reply and
// the connection closes; a body larger than the limit is read, dropped and answered with 413. It owns the socket and deletes itself
// when the socket goes.
class StubHttpConnection : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<StubHttpReply(const StubHttpRequest&)>;
    static constexpr qint64 MAX_HEAD = 16 * 1024;

    StubHttpConnection(QTcpSocket* socket, qint64 max_body, Handler handler, QObject* parent);
    ~StubHttpConnection() override;

    // Whether the bytes waiting on `socket` hold a whole request head; -1 when they never will (too long).
    [[nodiscard]] static int head_state(QTcpSocket* socket);
    // Whether that head asks for a WebSocket upgrade.
    [[nodiscard]] static bool wants_upgrade(QTcpSocket* socket);

private:
    void _read();
    void _reply(const StubHttpReply& reply, bool close);
    [[nodiscard]] bool _read_head();
    // Writes the next pieces of the file being sent while the socket's buffer is low; at its end the
    // connection closes or reads on.
    void _send_file();

    QTcpSocket* _socket;
    qint64 _max_body;
    Handler _handler;
    StubHttpRequest _request;
    qint64 _body_left = -1; // body bytes still to come; -1 while the head is read
    bool _close_after = false;
    bool _too_large = false; // the body is dropped and answered with 413
    bool _closing = false;
    std::unique_ptr<QFile> _sending; // the file of the reply being sent
    bool _close_after_file = false;
};
