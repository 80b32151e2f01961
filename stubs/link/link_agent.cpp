#include "link/link_agent.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
constexpr auto DIR_MODE = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto FILE_MODE = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// mkpath also succeeds for a directory that exists, so its mode is set again on every call.
// Parents created on the way do not get this mode.
bool make_private_dir(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, DIR_MODE);
}

// QSaveFile writes to a temporary file and renames it in commit(), so a reader finds the old
// content or the new, never half of it. After a failure the old file is still there.
bool write_private_file(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(FILE_MODE);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The result has two digits per byte: random_hex(8) gives 16 characters. The bytes come from the
// operating system's generator.
QString random_hex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}
} // namespace

// \A and \z tie the pattern to the whole string; $ would also accept a trailing newline. Colons,
// spaces, commas and '=' are excluded, which keeps the node list, the commands and the "node:port"
// lines of the state splittable.
bool LinkAgent::valid_node(const QString& node) {
    static const QRegularExpression re(u"\\A[A-Za-z0-9._-]{1,63}\\z"_s);
    return re.match(node).hasMatch();
}

// "Lab=[::1]:7780" becomes the key "lab" with host ::1 and port 7780. Empty entries are skipped,
// and the later of two equal names wins. On false, the table may already hold the entries before
// the bad one.
bool LinkAgent::parse_nodes(const QString& text, QHash<QString, Endpoint>* out, QString* error) {
    out->clear();
    const QStringList entries = text.split(u',', Qt::SkipEmptyParts);
    for (const QString& raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        const qsizetype eq = entry.indexOf(u'=');
        const QString node = eq < 0 ? QString() : entry.left(eq).trimmed();
        QString where = eq < 0 ? QString() : entry.mid(eq + 1).trimmed();
        if (!valid_node(node) || where.isEmpty()) {
            *error = u"not node=host:port: %1"_s.arg(entry);
            return false;
        }
        Endpoint to;
        const qsizetype colon = where.lastIndexOf(u':');
        // "::1" alone, or "[::1]:7780": a colon inside an IPv6 address is not a port separator.
        const bool bracketed = where.startsWith(u'[');
        // In "[::1]:7780" the last colon follows ']', so a port comes after it. In "[::1]" the
        // last colon is inside the brackets, and "::1" has two colons, so both are a host without
        // a port.
        if (colon > 0 && (bracketed ? where.at(colon - 1) == u']' : where.count(u':') == 1)) {
            bool ok = false;
            to.port = where.mid(colon + 1).toInt(&ok);
            if (!ok || to.port < 1 || to.port > 65535) {
                *error = u"not a port: %1"_s.arg(entry);
                return false;
            }
            where = where.left(colon);
        }
        if (bracketed)
            where = where.mid(1, where.size() - 2);
        if (where.isEmpty()) {
            *error = u"no host: %1"_s.arg(entry);
            return false;
        }
        to.host = where;
        out->insert(node.toLower(), to);
    }
    return true;
}

LinkAgent::LinkAgent(Options options, QObject* parent) : QObject(parent), _options(std::move(options)) {}

LinkAgent::~LinkAgent() = default;

// Any language but "en" gives the Korean text. The choice is made when a message is built, so a
// later lang command does not translate an error already stored.
QString LinkAgent::_t(const char* ko, const char* en) const {
    return QString::fromUtf8(_lang == u"en"_s ? en : ko);
}

QString LinkAgent::_sign_in_dir() const { return _options.dir + u"/ts-hs"_s; }

int LinkAgent::begin() {
    if (!QDir::isAbsolutePath(_options.dir)) {
        _error = u"-dir must be an absolute path"_s;
        return EXIT_USAGE;
    }
    if (!make_private_dir(_options.dir)) {
        _error = u"cannot create %1"_s.arg(_options.dir);
        return EXIT_FAILED;
    }
    // The lock comes before any file in the folder is written, so a second copy leaves without
    // touching the first one's identity or agent.json.
    _lock = std::make_unique<QLockFile>(_options.dir + u"/agent.lock"_s);
    // Only a holder that is gone makes the lock stale, never its age: the agent may run for days.
    _lock->setStaleLockTime(0);
    if (!_lock->tryLock(0)) {
        // LockFailedError means someone else holds the lock; other errors, such as missing
        // permission, are a plain failure. The caller can tell the two apart by the exit code.
        const bool held = _lock->error() == QLockFile::LockFailedError;
        _error = held ? u"another copy holds %1"_s.arg(_options.dir) : u"cannot lock %1"_s.arg(_options.dir);
        _lock.reset();
        return held ? EXIT_ALREADY_RUNNING : EXIT_FAILED;
    }
    if (!_ensure_machine()) {
        _error = u"cannot write %1/ts"_s.arg(_options.dir);
        return EXIT_FAILED;
    }
    _note(u"agent started, local port %1"_s.arg(_options.local_port));
    if (!_options.account_url.isEmpty())
        _note(u"account service given"_s);
    _write_state();
    // This runs from the event loop, after begin() has returned EXIT_OK. Later trouble with the
    // login or the port therefore shows as status "error", not as an exit code.
    QTimer::singleShot(0, this, &LinkAgent::_proceed);
    return EXIT_OK;
}

// An existing identity is kept. _proceed() calls this again because _sign_out() deletes ts, so a
// reset ends up with a new random machine value.
bool LinkAgent::_ensure_machine() {
    // The private-network part keeps this machine's identity in ts.
    const QString ts = _options.dir + u"/ts"_s;
    if (QFile::exists(ts + u"/machine.json"_s))
        return true;
    const QJsonObject machine{{u"machine"_s, random_hex(8)}};
    return make_private_dir(ts) &&
           write_private_file(ts + u"/machine.json"_s, QJsonDocument(machine).toJson(QJsonDocument::Compact));
}

// The line goes to stderr at once but reaches agent.json only with the next _write_state(), so
// callers write the state after their notes.
void LinkAgent::_note(const QString& text) {
    const QString line = QDateTime::currentDateTime().toString(u"HH:mm:ss.zzz"_s) + u' ' + text;
    _log.append(line);
    while (_log.size() > LOG_LINES)
        _log.removeFirst();
    std::fprintf(stderr, "quorvel-link: %s\n", text.toUtf8().constData());
}

void LinkAgent::_write_state() {
    QString floors;
    for (const auto& [node, server] : _floors) {
        if (server)
            floors += node + u':' + QString::number(server->serverPort()) + u'\n';
    }
    // The login address, the error and the token are included only in the status they belong to.
    // Leaving that status hides them from the file even while the members still hold a value.
    QJsonObject state{
        {u"status"_s, _status},
        {u"authUrl"_s, _status == u"login"_s ? _auth_url : QString()},
        {u"lastError"_s, _status == u"error"_s ? _last_error : QString()},
        {u"log"_s, _log.join(u'\n')},
        {u"accessToken"_s, _status == u"up"_s ? _options.token : QString()},
        {u"floors"_s, floors},
        {u"target"_s, _target_node.isEmpty() ? QString() : _target_node + u':' + QString::number(_target_port)},
        {u"lang"_s, _lang},
        {u"commands"_s, _commands},
        {u"pid"_s, QCoreApplication::applicationPid()},
    };
    if (!write_private_file(_options.dir + u"/agent.json"_s, QJsonDocument(state).toJson(QJsonDocument::Indented)))
        std::fprintf(stderr, "quorvel-link: cannot write agent.json\n");
}

void LinkAgent::_set_status(const QString& status) {
    _status = status;
    _write_state();
}

// A file that is missing, larger than 64 KiB, not a JSON object or without a "user" string counts
// as no login, and _proceed() then signs in afresh.
bool LinkAgent::_has_login() const {
    QFile file(_sign_in_dir() + u"/login.json"_s);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    return doc.isObject() && doc.object().value(u"user"_s).isString();
}

bool LinkAgent::_save_login() {
    const QJsonObject login{
        {u"user"_s, u"boss@example.invalid"_s},
        {u"account"_s, _options.account_url},
        {u"since"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
    };
    return make_private_dir(_sign_in_dir()) &&
           write_private_file(_sign_in_dir() + u"/login.json"_s, QJsonDocument(login).toJson(QJsonDocument::Compact));
}

void LinkAgent::_proceed() {
    if (!_ensure_machine()) {
        _last_error = _t("연결 도우미 폴더에 쓸 수 없어요", "Cannot write to the link folder");
        _set_status(u"error"_s);
        return;
    }
    if (_has_login()) {
        _note(u"login found"_s);
        _go_up();
        return;
    }
    if (_options.auto_login) {
        if (!_save_login()) {
            _last_error = _t("로그인 정보를 저장하지 못했어요", "Could not save the login");
            _set_status(u"error"_s);
            return;
        }
        _note(u"signed in (automatic)"_s);
        _go_up();
        return;
    }
    _begin_login();
}

void LinkAgent::_begin_login() {
    _login_server = std::make_unique<QHttpServer>();
    // Each login page gets a new random value, so an address from an earlier attempt no longer
    // matches.
    _attempt = random_hex(16);
    _login_server->route(u"/login"_s, [this](const QHttpServerRequest& request) {
        const QString attempt = QUrlQuery(request.url()).queryItemValue(u"attempt"_s);
        if (!complete_login(attempt)) {
            return QHttpServerResponse("text/plain; charset=utf-8",
                                       _t("이 로그인 창은 지난 것이에요. 앱에서 새 로그인 창을 열어 주세요.",
                                          "This login page has expired. Open a new one from the app.")
                                           .toUtf8(),
                                       QHttpServerResponse::StatusCode::NotFound);
        }
        const QString page = u"<!doctype html><meta charset=\"utf-8\"><title>quorvel</title><p>%1</p>"_s.arg(
            _t("로그인했어요. 이제 앱으로 돌아가세요.", "Signed in. You can go back to the app now."));
        return QHttpServerResponse("text/html; charset=utf-8", page.toUtf8());
    });
    // Port 0 lets the system pick a free port; a returned 0 means that listening failed.
    const quint16 port = _login_server->listen(QHostAddress::LocalHost, 0);
    if (port == 0) {
        _login_server.reset();
        _last_error = _t("로그인 창을 열 수 없어요", "Could not open the login page");
        _set_status(u"error"_s);
        return;
    }
    _auth_url = u"http://127.0.0.1:%1/login?attempt=%2"_s.arg(port).arg(_attempt);
    _note(u"waiting for the login page"_s);
    _set_status(u"login"_s);
}

bool LinkAgent::complete_login(const QString& attempt) {
    // The empty check matters: after a use _attempt is empty, and a request without the attempt
    // parameter would otherwise equal it.
    if (_status != u"login"_s || _attempt.isEmpty() || attempt != _attempt)
        return false;
    // Cleared before anything else happens, so the same address works only once.
    _attempt.clear();
    if (!_save_login()) {
        _last_error = _t("로그인 정보를 저장하지 못했어요", "Could not save the login");
        _set_status(u"error"_s);
        return true;
    }
    _note(u"signed in"_s);
    // The page's answer still has to go out: the login server stays until the next attempt or reset.
    QTimer::singleShot(0, this, &LinkAgent::_go_up);
    return true;
}

void LinkAgent::_go_up() {
    // A second call while up would try to bind the port this agent already holds and turn a
    // working link into an error.
    if (_status == u"up"_s)
        return;
    auto* server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, _options.local_port)) {
        _note(u"cannot listen on 127.0.0.1:%1: %2"_s.arg(_options.local_port).arg(server->errorString()));
        delete server;
        _last_error = _t("이 PC의 포트 %1을 열 수 없어요 (다른 프로그램이 쓰는 중)",
                         "Port %1 on this PC is taken by another program")
                          .arg(_options.local_port);
        _set_status(u"error"_s);
        return;
    }
    // The target is looked up for each connection, after _drain() has run, so a target changed
    // there applies to this one. Connections already joined keep their endpoint. _drain() may also
    // sign out, hence the check of _local in the loop.
    connect(server, &QTcpServer::newConnection, this, [this, server] {
        if (_drain)
            _drain();
        while (QTcpSocket* client = server->nextPendingConnection()) {
            if (_local != server) { // signed out or stopped meanwhile
                client->abort();
                client->deleteLater();
                continue;
            }
            Endpoint to;
            if (_target_node.isEmpty() || !_resolve(_target_node, _target_port, &to)) {
                _note(u"connection refused: no reachable target"_s);
                client->abort();
                client->deleteLater();
                continue;
            }
            _forward(client, to);
        }
    });
    _local = server;
    _auth_url.clear();
    _note(u"up on 127.0.0.1:%1"_s.arg(_options.local_port));
    _set_status(u"up"_s);
}

// Removes the login and the machine identity but keeps the target, the language and the command
// list. Accepted clients are children of their listener in Qt, so they are deleted with it.
void LinkAgent::_sign_out() {
    // May run inside a listener's own signal (a command drained before a connection is routed): the
    // listeners go later, not now.
    auto drop = [](QTcpServer* server) {
        if (server) {
            server->close();
            server->deleteLater();
        }
    };
    drop(_local);
    _local = nullptr;
    for (auto& [node, server] : _floors)
        drop(server);
    _floors.clear();
    _login_server.reset();
    _attempt.clear();
    _auth_url.clear();
    QDir(_sign_in_dir()).removeRecursively();
    QDir(_options.dir + u"/ts"_s).removeRecursively();
    _status = u"connecting"_s;
    _note(u"signed out"_s);
    _write_state();
}

bool LinkAgent::_resolve(const QString& node, int asked_port, Endpoint* out) const {
    const auto it = _options.nodes.constFind(node.toLower());
    if (it == _options.nodes.cend())
        return false;
    *out = it.value();
    // A table entry with port 0 takes the port asked for; one with its own port keeps it. With
    // "lab=box:9000", the command "target lab 7780" leads to port 9000.
    if (out->port == 0)
        out->port = asked_port;
    return out->port >= 1 && out->port <= 65535;
}

// Either socket can be deleted first, so the handlers hold guarded pointers and check them before
// each use.
void LinkAgent::_forward(QTcpSocket* client, const Endpoint& to) {
    auto* upstream = new QTcpSocket(this);
    QPointer<QTcpSocket> c(client);
    QPointer<QTcpSocket> u(upstream);
    // Bytes the client sent before the upstream was ready stayed in its read buffer, because the
    // handler below leaves them there; they are passed on here.
    connect(upstream, &QTcpSocket::connected, this, [c, u] {
        if (c && u)
            u->write(c->readAll());
    });
    connect(client, &QTcpSocket::readyRead, this, [c, u] {
        if (c && u && u->state() == QAbstractSocket::ConnectedState)
            u->write(c->readAll());
    });
    connect(upstream, &QTcpSocket::readyRead, this, [c, u] {
        if (c && u)
            c->write(u->readAll());
    });
    connect(client, &QTcpSocket::disconnected, this, [c, u] {
        if (u) {
            // A connected upstream may still have bytes to send, and disconnectFromHost() lets
            // them out. One still connecting has nothing to finish and is dropped.
            if (u->state() == QAbstractSocket::ConnectedState)
                u->disconnectFromHost();
            else
                u->abort();
        }
        if (c)
            c->deleteLater();
    });
    connect(upstream, &QTcpSocket::disconnected, this, [c, u] {
        if (c && c->state() == QAbstractSocket::ConnectedState)
            c->disconnectFromHost();
        if (u)
            u->deleteLater();
    });
    connect(upstream, &QTcpSocket::errorOccurred, this, [this, c, u](QAbstractSocket::SocketError error) {
        // A normal close by the other end is also reported as an error, but disconnected follows
        // and does the cleanup.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        _note(u"cannot reach the target: %1"_s.arg(u ? u->errorString() : QString()));
        if (c)
            c->abort();
        // A connection that was never made emits no disconnected, so the upstream socket has to be
        // released here.
        if (u)
            u->deleteLater();
    });
    upstream->connectToHost(to.host, quint16(to.port));
}

void LinkAgent::_open_floor(const QString& node, int port) {
    const QString key = node.toLower();
    if (_status != u"up"_s) {
        _note(u"floor %1 not opened: not up"_s.arg(key));
        return;
    }
    // Repeating the command for an open floor keeps its listener, and with it the local port
    // already published.
    if (const auto it = _floors.find(key); it != _floors.end() && it->second)
        return;
    Endpoint to;
    if (!_resolve(key, port, &to)) {
        _note(u"floor %1 not opened: unknown node"_s.arg(key));
        return;
    }
    auto* server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        _note(u"floor %1 not opened: %2"_s.arg(key, server->errorString()));
        delete server;
        return;
    }
    // The endpoint is copied in when the floor opens, so a floor stays with its node whatever the
    // target command sets later.
    connect(server, &QTcpServer::newConnection, this, [this, server, to] {
        while (QTcpSocket* client = server->nextPendingConnection())
            _forward(client, to);
    });
    _floors[key] = server;
    _note(u"floor %1 on 127.0.0.1:%2"_s.arg(key).arg(server->serverPort()));
    _write_state();
}

void LinkAgent::command(const QString& raw) {
    const QString line = raw.trimmed();
    if (line.isEmpty())
        return;
    // Only this copy for the state file is cut to 200 characters and cleared of unprintable ones;
    // the parsing below uses the whole line. Unknown commands are kept in the list too.
    QString kept = line.left(200);
    for (QChar& ch : kept) {
        if (!ch.isPrint())
            ch = u'?';
    }
    _commands.append(kept);
    while (_commands.size() > COMMANDS_KEPT)
        _commands.removeFirst();

    const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
    const QString verb = parts.value(0);
    // 0 stands for "not a port", so "target lab 70000" fails its branch and ends up as an unknown
    // command.
    auto port_of = [](const QString& text) {
        bool ok = false;
        const int port = text.toInt(&ok);
        return ok && port >= 1 && port <= 65535 ? port : 0;
    };

    if (verb == u"lang"_s && parts.size() == 2 && (parts[1] == u"ko"_s || parts[1] == u"en"_s)) {
        _lang = parts[1];
        _write_state();
    } else if (verb == u"target"_s && parts.size() == 3 && valid_node(parts[1]) && port_of(parts[2]) > 0) {
        _target_node = parts[1];
        _target_port = port_of(parts[2]);
        _note(u"target %1:%2"_s.arg(_target_node).arg(_target_port));
        _write_state();
    } else if (verb == u"floor"_s && parts.size() == 3 && valid_node(parts[1]) && port_of(parts[2]) > 0) {
        _open_floor(parts[1], port_of(parts[2]));
        // _open_floor() only makes a note when it refuses, so this write brings the reason into
        // agent.json.
        _write_state();
    } else if (verb == u"refresh-token"_s && parts.size() == 1) {
        _note(_status == u"up"_s ? u"token refreshed"_s : u"token not refreshed: not up"_s);
        _write_state();
    } else if (verb == u"reset"_s && parts.size() == 1) {
        _sign_out();
        // Queued, so a reset that arrives while a listener is still handling its signal unwinds
        // first. With the login gone, _proceed() then opens a new login page unless auto_login is
        // set.
        QTimer::singleShot(0, this, &LinkAgent::_proceed);
    } else if (verb == u"stop"_s && parts.size() == 1) {
        _note(u"stopping"_s);
        _status = u"idle"_s;
        // The file says "idle" before finished is emitted, so it is right even if the receiver
        // ends the program at once.
        _write_state();
        emit finished(EXIT_OK);
    } else {
        _note(u"unknown command ignored"_s);
        _write_state();
    }
}
