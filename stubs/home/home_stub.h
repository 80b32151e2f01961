#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>
#include <functional>
#include <memory>
#include <vector>

class QWebSocket;
class QWebSocketServer;

// The stand-in home server: the bridge protocol on one port (WebSocket at
// ws://host:port/?token=…&conn=…&lang=…), answering from a demo company
// kept in memory and seeded from stubs/fixtures/home/. Tests script it: delay, fail or drop any request
// type, record every frame, push any event, close the connections on demand.
class HomeStub : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 0; // 0 picks a free port
        QString token = QStringLiteral("demo-key");
        QString fixtures_dir; // empty: the built-in stubs/fixtures folder
    };

    // One connected client.
    struct Session {
        QWebSocket* socket = nullptr;
        QString conn;
        QString lang;
        QJsonObject me; // the role record this session reports in `info`
    };

    // A request handler: returns the answer's `result` (ok true), or sets *error / *code for a failure.
    using Handler = std::function<QJsonObject(const QJsonObject& req, Session& session, QString* error,
                                              QString* code)>;

    explicit HomeStub(Options options, QObject* parent = nullptr);
    ~HomeStub() override;

    // Starts listening; false (with errorString()) when the address cannot be bound.
    [[nodiscard]] bool listen();
    [[nodiscard]] QString errorString() const { return _error; }
    [[nodiscard]] QString host() const { return _options.host; }
    [[nodiscard]] quint16 port() const { return _port; }
    [[nodiscard]] QString token() const { return _options.token; }

    // --- scripting for tests -----------------------------------------------------------------------
    // Answer requests of `type` only after `ms` milliseconds.
    void set_delay(const QString& type, int ms);
    // Answer requests of `type` with ok false, this error and this code.
    void set_failure(const QString& type, const QString& error, const QString& code = QString());
    // Never answer requests of `type`.
    void set_drop(const QString& type, bool drop = true);
    // Replace (or add) the handler of a request type.
    void set_handler(const QString& type, Handler handler);
    // Forget every delay, failure and drop.
    void clear_script();

    // Every frame received from any client, in order (frames that are JSON objects).
    [[nodiscard]] QList<QJsonObject> received() const { return _received; }
    // Every request type received, in order.
    [[nodiscard]] QStringList received_types() const;
    void clear_received() { _received.clear(); }
    // The URLs the clients connected with (also the refused ones).
    [[nodiscard]] QList<QUrl> connection_urls() const { return _urls; }

    // Send an event (or any object) to every connected client.
    void push_event(const QJsonObject& ev);
    // Send a raw text frame to every connected client (for malformed-frame tests).
    void send_raw(const QString& frame);
    // Close every client connection.
    void close_clients(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
                       const QString& reason = QString());
    [[nodiscard]] int client_count() const;

    // The demo company, as kept in memory.
    [[nodiscard]] QJsonArray employees() const { return _employees; }
    [[nodiscard]] QJsonArray teams() const { return _teams; }

signals:
    void frame_received(const QJsonObject& frame);
    void client_connected();
    void client_disconnected();

private:
    // One authenticated connection and its place in the floor's presence.
    struct Client {
        Session session;
        bool joined = false;
        QJsonObject person; // the presence person record, valid while joined
    };
    struct ScriptedFailure {
        QString error;
        QString code;
    };

    [[nodiscard]] QString _load_fixtures();
    void _install_handlers();
    void _on_new_socket(QWebSocket* socket);
    void _on_frame(QWebSocket* socket, const QString& text);
    void _on_gone(QWebSocket* socket);
    [[nodiscard]] std::shared_ptr<Client> _client_of(const QWebSocket* socket) const;
    // Sends `frame` to every client except `except` (none: to all).
    void _broadcast(const QJsonObject& frame, const QWebSocket* except = nullptr);
    void _leave_presence(Client& client);
    [[nodiscard]] QJsonArray _queue_items() const;

    std::unique_ptr<QWebSocketServer> _server;
    std::vector<std::shared_ptr<Client>> _clients; // in the order they connected
    QHash<QString, Handler> _handlers;
    QHash<QString, int> _delays;
    QHash<QString, ScriptedFailure> _failures;
    QSet<QString> _drops;
    QString _fixture_error; // non-empty when the fixture could not be read; listen() then fails
    QJsonObject _company;   // host, version, workLang, models, update of the demo.json
    QString _queue_since;   // when the demo company's waits began (ISO time, UTC)
    int _next_presence = 0;

    Options _options;
    quint16 _port = 0;
    QString _error;
    QList<QJsonObject> _received;
    QList<QUrl> _urls;
    QJsonArray _employees;
    QJsonArray _teams;
};
