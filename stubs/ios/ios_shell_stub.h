#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrlQuery>

class QTcpSocket;

// The stand-in of the iOS shell's control server on loopback: it answers GET /state with the link
// state the test sets, GET /uievents with the UI events queued since the last poll, and records every
// request (method, path, query and token header). Requests without the right x-link-token are refused
// with 403. Tests can answer a path with another status, hold its answers back and release them later
// (a held /state answer says what the state was when it was asked).
class IosShellStub : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 0;
        QString token = QStringLiteral("ctl-token");
        QString fixtures_dir;
    };
    struct Request {
        QString method;
        QString path;
        QUrlQuery query;
        QString token;
        QJsonObject state; // GET /state: the state when the request came (a held answer carries it)
    };

    explicit IosShellStub(Options options, QObject* parent = nullptr);
    ~IosShellStub() override;

    [[nodiscard]] bool listen();
    [[nodiscard]] QString errorString() const { return _error; }
    [[nodiscard]] QString host() const { return _options.host; }
    [[nodiscard]] quint16 port() const { return _server.serverPort(); }
    [[nodiscard]] QString token() const { return _options.token; }

    // The object GET /state answers.
    void set_state(const QJsonObject& state) { _state = state; }
    // Events for the next GET /uievents.
    void push_ui_events(const QStringList& events);
    // Answers `path` with this status (0: normally again).
    void set_status(const QString& path, int status);
    void hold(const QString& path);
    void release(const QString& path);
    [[nodiscard]] int waiting(const QString& path) const;

    [[nodiscard]] const QList<Request>& requests() const { return _requests; }
    // The requests other than the polls (GET /state and GET /uievents).
    [[nodiscard]] QList<Request> commands() const;
    [[nodiscard]] int count(const QString& path) const;

private:
    void _on_ready(QTcpSocket* socket);
    void _answer(QTcpSocket* socket, const Request& request);

    Options _options;
    QTcpServer _server;
    QString _error;
    QJsonObject _state;
    QStringList _events;
    QHash<QString, int> _status;
    QSet<QString> _held;
    QHash<QString, QList<QPair<QPointer<QTcpSocket>, Request>>> _waiting;
    QHash<QTcpSocket*, QByteArray> _buffers;
    QList<Request> _requests;
};
