#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QHttpServer;
class QTcpServer;
class QTcpSocket;

// The stand-in link program's agent: it signs in (at a login page it serves itself on loopback, or at
// once with auto_login), keeps the login in <dir>/ts-hs, and while "up" forwards every TCP connection on
// 127.0.0.1:<local> to the current target and one more local port per opened floor. Node names resolve
// through a fixed map (node -> host:port), so tests and ./run can point them at stand-in home servers.
//
// Commands, one per line: "lang <ko|en>", "target <node> <port>", "floor <node> <port>",
// "refresh-token", "reset", "stop". What it knows goes to <dir>/agent.json, written whole each time
// (folder 0700, file 0600): status, authUrl, lastError, log, accessToken, floors, and for tests target,
// lang and the last commands received.
class LinkAgent : public QObject {
    Q_OBJECT

public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;
    static constexpr int EXIT_USAGE = 2;
    static constexpr int EXIT_ALREADY_RUNNING = 3;
    static constexpr int LOG_LINES = 40;
    static constexpr int COMMANDS_KEPT = 50;

    struct Endpoint {
        QString host;
        int port = 0; // 0: the port the app asked for
    };

    struct Options {
        QString dir;         // absolute
        quint16 local_port = 0;
        QString account_url; // informational only
        bool auto_login = false;
        QString token = QStringLiteral("demo-key");
        QHash<QString, Endpoint> nodes; // lower-case node name -> where it is
    };

    // "node=host:port,node2=host" (port optional); false with *error on a malformed entry.
    [[nodiscard]] static bool parse_nodes(const QString& text, QHash<QString, Endpoint>* out, QString* error);
    [[nodiscard]] static bool valid_node(const QString& node);

    explicit LinkAgent(Options options, QObject* parent = nullptr);
    ~LinkAgent() override;

    // Takes the folder and starts. EXIT_OK when running; EXIT_ALREADY_RUNNING when another copy holds the
    // folder (its state file is left alone); EXIT_FAILED otherwise, with error() saying why.
    int begin();
    [[nodiscard]] QString error() const { return _error; }

    // One command line.
    void command(const QString& line);
    // Called before each accepted connection is routed, so that a "target" line written just before the
    // connection was made is seen first.
    void set_input_drain(std::function<void()> drain) { _drain = std::move(drain); }

    [[nodiscard]] QString status() const { return _status; }
    [[nodiscard]] QString auth_url() const { return _auth_url; }
    // Completes a pending login as a visit of the login page would.
    bool complete_login(const QString& attempt);

signals:
    // The agent is done (stop, end of input); the program exits with `code`.
    void finished(int code);

private:
    QString _t(const char* ko, const char* en) const;
    void _note(const QString& text);
    void _write_state();
    void _set_status(const QString& status);
    void _proceed();
    void _begin_login();
    void _go_up();
    void _sign_out();
    void _forward(QTcpSocket* client, const Endpoint& to);
    [[nodiscard]] bool _resolve(const QString& node, int asked_port, Endpoint* out) const;
    [[nodiscard]] QString _sign_in_dir() const;
    [[nodiscard]] bool _has_login() const;
    bool _save_login();
    bool _ensure_machine();
    void _open_floor(const QString& node, int port);

    Options _options;
    std::unique_ptr<QLockFile> _lock;
    QString _error;
    QString _status = QStringLiteral("connecting");
    QString _last_error;
    QString _auth_url;
    QString _attempt;
    QString _lang = QStringLiteral("ko");
    QString _target_node;
    int _target_port = 0;
    QStringList _log;
    QJsonArray _commands;
    std::function<void()> _drain;
    QPointer<QTcpServer> _local;
    std::unique_ptr<QHttpServer> _login_server;
    std::map<QString, QPointer<QTcpServer>> _floors; // lower-case node -> listener
};
