// HomeStub: the logins of the employees' MCP servers. `employee.mcp.login` makes a sign-in page on the
// stand-in's own HTTP side whose "Allow" sends the browser to http://127.0.0.1:<port>/callback with a
// code and the login's state; `oauth.callback` takes that request's target back (the app caught it on
// that port) and ends the login with the `mcp.login` event.
#include "common/free_port.h"
#include "home/home_stub.h"
#include "home/home_stub_http.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Plays the authorization side of a browser login for an employee's server, from the first request
// to the final event. `_mcp_logins` ties the steps together: it maps a random state to the
// employee, server, port and code of one open login. The login handler adds the entry, the sign-in
// page reads it to build the redirect, and the callback handler checks the incoming target against
// it. `_end_mcp_login` takes the entry out, so a login ends once, whether by callback or by
// timeout. A server's status and the employee's `mcpNeedsLogin` list are kept in step by
// `_set_server_status`.
const QString CALLBACK_PATH = u"/callback"_s;

// Gives two hex digits per byte, so 12 bytes make 24 characters, none of which needs escaping in a
// URL.
QString random_hex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// A missing or different `type` gives false, and such a server can neither start a login nor have
// its status changed here.
bool logs_in(const QJsonObject& server)
{
    const QString type = server.value(u"type"_s).toString();
    return type == u"http"_s || type == u"sse"_s;
}

} // namespace

// One open login. Its state is not a field but the key it is stored under. The map holds it by
// shared pointer so that the timeout can watch it without keeping it alive.
struct HomeStub::McpLogin {
    QString name;
    QString server;
    int port = 0;
    QString code;
};

// Searches by value, since the map is keyed by state. With several open logins for one employee,
// the first in the map's own order is returned; with none, a null string.
QString HomeStub::mcp_login_state(const QString& name) const
{
    for (auto it = _mcp_logins.begin(); it != _mcp_logins.end(); ++it)
        if (it.value()->name == name)
            return it.key();
    return {};
}

bool HomeStub::lose_mcp_login(const QString& name, const QString& server)
{
    if (!_set_server_status(name, server, u"needs_auth"_s))
        return false;
    // Reached only after the status change succeeded, which also proves that the employee's index
    // used here is valid.
    _broadcast(QJsonObject{{u"event"_s, u"mcp.alert"_s},
                           {u"name"_s, name},
                           {u"displayName"_s, shown_name(_employees.at(_index_of(name)).toObject())},
                           {u"server"_s, server}});
    return true;
}

// Drops the employee's logins without an `mcp.login` event. A timeout still pending for one of
// them finds its weak pointer expired and does nothing.
void HomeStub::_forget_mcp_logins(const QString& name)
{
    // `erase` already returns the next entry, so the iterator advances only when nothing was
    // removed.
    for (auto it = _mcp_logins.begin(); it != _mcp_logins.end();)
        it = it.value()->name == name ? _mcp_logins.erase(it) : std::next(it);
}

// Returns false when the employee or a matching server that logs in is not found, and then changes
// nothing. True means the status is set, even if it had that value before.
bool HomeStub::_set_server_status(const QString& name, const QString& server, const QString& status)
{
    const int i = _index_of(name);
    if (i < 0 || !_servers.contains(name))
        return false; // an employee that is gone keeps no servers
    QJsonArray servers = _servers.value(name);
    bool found = false;
    for (qsizetype k = 0; k < servers.size(); ++k) {
        QJsonObject s = servers.at(k).toObject();
        if (s.value(u"name"_s).toString() != server || !logs_in(s))
            continue;
        s.insert(u"status"_s, status);
        // `toObject` gave a copy, so the changed object has to be put back into the array, and the
        // array back into `_servers` below.
        servers.replace(k, s);
        found = true;
    }
    if (!found)
        return false;
    _servers.insert(name, servers);
    // The employee's list of servers that want a login follows: needs_auth joins it, connected leaves it.
    QJsonObject e = _employees.at(i).toObject();
    const QJsonArray before = e.value(u"mcpNeedsLogin"_s).toArray();
    const bool wants = status == u"needs_auth"_s;
    // The list already agrees with the status, so no `employees` event goes out. Setting
    // needs_auth twice, for example, broadcasts at most once.
    if (before.contains(server) == wants)
        return true;
    // Rebuilt without the server and then added to if wanted: ["a"] with "b" set to needs_auth
    // becomes ["a", "b"], and "b" set to connected makes it ["a"] again.
    QJsonArray needs;
    for (const QJsonValue& v : before)
        if (v.toString() != server)
            needs.append(v);
    if (wants)
        needs.append(server);
    e.insert(u"mcpNeedsLogin"_s, needs);
    _employees.replace(i, e);
    _broadcast(QJsonObject{{u"event"_s, u"employees"_s}, {u"employees"_s, _employees}, {u"teams"_s, _teams}});
    return true;
}

void HomeStub::_end_mcp_login(const QString& state, bool ok)
{
    // `take` removes the entry as it reads it, so a second end for the same state gets null and
    // sends no second event.
    const std::shared_ptr<McpLogin> login = _mcp_logins.take(state);
    if (!login)
        return;
    // The status goes first, so clients hear of the changed employee before the login's own event.
    if (ok)
        _set_server_status(login->name, login->server, u"connected"_s);
    _broadcast(QJsonObject{{u"event"_s, u"mcp.login"_s}, {u"name"_s, login->name}, {u"server"_s, login->server}, {u"ok"_s, ok}});
}

StubHttpReply HomeStub::_serve_sign_in(const StubHttpRequest& request)
{
    if (request.method != "GET")
        return StubHttpReply::error(405, u"the sign-in page takes GET"_s);
    const QUrlQuery query(request.url);
    const QString state = query.queryItemValue(u"state"_s, QUrl::FullyDecoded);
    // Looked up but not removed, so the page can be reloaded and its link followed again until the
    // login ends.
    const std::shared_ptr<McpLogin> login = _mcp_logins.value(state);
    if (!login)
        return StubHttpReply::error(404, u"no such sign-in"_s);
    QUrl back(u"http://127.0.0.1:%1%2"_s.arg(login->port).arg(CALLBACK_PATH));
    QUrlQuery back_query;
    // Only the allow path redirects; any other path that reaches this method gets the page with
    // the link.
    if (request.url.path() == MCP_ALLOW_PATH) {
        back_query.addQueryItem(u"code"_s, login->code);
        back_query.addQueryItem(u"state"_s, state);
        back.setQuery(back_query);
        StubHttpReply reply{302, QByteArrayLiteral("text/plain"), {}, {}};
        reply.location = back.toEncoded();
        return reply;
    }
    const QString allow = MCP_ALLOW_PATH + u"?state="_s + QString::fromLatin1(QUrl::toPercentEncoding(state));
    const QString server = login->server.toHtmlEscaped();
    // Both values go in through one `arg` call, which replaces them in a single pass; a server
    // name containing "%2" is therefore not taken for a placeholder.
    const QString page = u"<!doctype html><meta charset=utf-8><title>%1</title>"
                         "<body style='font:18px sans-serif;text-align:center;padding-top:20vh'>"
                         "<p>quorvel 이(가) %1 에 들어가려고 합니다. / quorvel wants to use %1.</p>"
                         "<p><a id=allow href='%2'>허용 / Allow</a></p></body>"_s.arg(server, allow.toHtmlEscaped());
    return StubHttpReply{200, QByteArrayLiteral("text/html; charset=utf-8"), page.toUtf8(), {}};
}

// Gives the employee's index, or -1 with the error filled in. The role is looked at only after
// `_reach` succeeds, so a failure there keeps its own error.
int HomeStub::_reach_owner(const QJsonObject& req, const Session& session, QString* error, QString* code) const
{
    const int i = _reach(req, session, true, error, code);
    if (i >= 0 && _role_of(session) != u"owner"_s) {
        *error = _say(u"직원의 외부 연결 로그인은 사장님만 할 수 있어요"_s, u"only the owner logs an employee's connections in"_s);
        *code = u"forbidden"_s;
        return -1;
    }
    return i;
}

void HomeStub::_install_mcp_handlers()
{
    _handlers.insert(u"employee.mcp.login"_s, [this](const QJsonObject& req, Session& session, QString* error,
                                                     QString* code) {
        const int i = _reach_owner(req, session, error, code);
        if (i < 0)
            return QJsonObject();
        const QString name = _employees.at(i).toObject().value(u"name"_s).toString();
        const QString server = req.value(u"server"_s).toString();
        bool found = false;
        for (const QJsonValue& v : _servers.value(name))
            found = found || (v.toObject().value(u"name"_s).toString() == server && logs_in(v.toObject()));
        if (!found) {
            *error = _say(u"로그인할 연결이 없어요: %1"_s.arg(server), u"no such connection to log in: %1"_s.arg(server));
            *code = u"not_found"_s;
            return QJsonObject();
        }
        // A new login of the same connection replaces the earlier one.
        for (auto it = _mcp_logins.begin(); it != _mcp_logins.end();) {
            // The replaced login's state is gone from the map, so its old sign-in page now answers
            // 404 and its callback is refused.
            if (it.value()->name == name && it.value()->server == server)
                it = _mcp_logins.erase(it);
            else
                ++it;
        }
        // The app listens there for the redirect; the stand-in itself never does.
        const int port = StubCommon::free_port();
        if (port == 0) {
            *error = _say(u"로그인에 쓸 빈 포트가 없어요"_s, u"no free port for the login"_s);
            return QJsonObject();
        }
        auto login = std::make_shared<McpLogin>(McpLogin{name, server, port, random_hex(12)});
        const QString state = random_hex(16);
        _mcp_logins.insert(state, login);
        if (_options.mcp_login_ms > 0) {
            // A weak pointer, so the timer does not keep a finished login alive. With
            // `mcp_login_ms` at 0 or below no timer is set and the login stays open until
            // something else ends it.
            const std::weak_ptr<McpLogin> weak = login;
            QTimer::singleShot(_options.mcp_login_ms, this, [this, state, weak] {
                if (const auto l = weak.lock(); l && _mcp_logins.value(state) == l)
                    _end_mcp_login(state, false);
            });
        }
        QUrl url(u"http://%1:%2%3"_s.arg(_options.host).arg(_port).arg(MCP_SIGN_IN_PATH));
        QUrlQuery query;
        query.addQueryItem(u"client_id"_s, u"quorvel"_s);
        query.addQueryItem(u"response_type"_s, u"code"_s);
        query.addQueryItem(u"redirect_uri"_s,
                           QString::fromLatin1(QUrl::toPercentEncoding(u"http://127.0.0.1:%1%2"_s.arg(port).arg(CALLBACK_PATH))));
        query.addQueryItem(u"state"_s, state);
        url.setQuery(query);
        return QJsonObject{{u"url"_s, QString::fromLatin1(url.toEncoded())}, {u"port"_s, port}};
    });

    _handlers.insert(u"oauth.callback"_s, [this](const QJsonObject& req, Session& session, QString* error,
                                                 QString* code) {
        const int i = _reach_owner(req, session, error, code);
        if (i < 0)
            return QJsonObject();
        const QString name = _employees.at(i).toObject().value(u"name"_s).toString();
        // `path` is a request target such as /callback?code=...&state=..., so it is parsed as a
        // relative URL. Strict mode makes malformed text an invalid URL, which is refused below.
        const QUrl target = QUrl::fromEncoded(req.value(u"path"_s).toString().toUtf8(), QUrl::StrictMode);
        const QUrlQuery query(target);
        const QString state = query.queryItemValue(u"state"_s, QUrl::FullyDecoded);
        const std::shared_ptr<McpLogin> login = _mcp_logins.value(state);
        // A mismatch leaves the login open, so the right callback can still arrive. A missing
        // `port` reads as 0, which matches no login because port 0 was turned down when it began.
        // The refusal is a normal answer carrying a 400 status, not an error of this call.
        if (!target.isValid() || target.path() != CALLBACK_PATH || !login || login->name != name
            || login->port != req.value(u"port"_s).toInt())
            return QJsonObject{{u"status"_s, 400}, {u"body"_s, u"no login of this employee waits for that address"_s}};
        if (query.hasQueryItem(u"error"_s)) {
            const QString why = query.queryItemValue(u"error"_s, QUrl::FullyDecoded);
            // A zero timer fires once control is back in the event loop, after this handler has
            // returned its answer.
            QTimer::singleShot(0, this, [this, state] { _end_mcp_login(state, false); });
            return QJsonObject{{u"status"_s, 400}, {u"body"_s, u"the sign-in was refused: %1"_s.arg(why)}};
        }
        // A wrong code does not end the login either; only a reported `error` or the right code
        // does.
        if (query.queryItemValue(u"code"_s, QUrl::FullyDecoded) != login->code)
            return QJsonObject{{u"status"_s, 400}, {u"body"_s, u"the code does not belong to this login"_s}};
        // The answer first, then the event that ends the login.
        QTimer::singleShot(0, this, [this, state] { _end_mcp_login(state, true); });
        return QJsonObject{{u"status"_s, 200}, {u"body"_s, QString()}};
    });

    if (_options.mcp_alert_ms > 0) {
        QTimer::singleShot(_options.mcp_alert_ms, this, [this] {
            // The first employee with a connected server that logs in loses that login.
            for (const QJsonValue& v : std::as_const(_employees)) {
                const QString name = v.toObject().value(u"name"_s).toString();
                for (const QJsonValue& s : _servers.value(name)) {
                    if (logs_in(s.toObject()) && s.toObject().value(u"status"_s).toString() == u"connected"_s) {
                        lose_mcp_login(name, s.toObject().value(u"name"_s).toString());
                        // The loop must stop here: the call above may replace an entry of
                        // `_employees`, the array being iterated.
                        return;
                    }
                }
            }
        });
    }
}
