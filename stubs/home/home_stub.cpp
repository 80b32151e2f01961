/*
 * Plays a company's home server over WebSocket from JSON fixtures. The constructor loads the
 * records and fills a table of handlers by request type; listen() then opens the port, and a
 * connection with a known key becomes an entry in `_clients`. A request passes through _on_frame,
 * where scripted drops and failures come before the handler and holds and delays after it. Texts
 * live in Korean with their English in `_english`, and are swapped per connection when an answer
 * or broadcast is turned into text. A fixture error found during construction is kept and makes
 * listen() fail.
 */
#include "home/home_stub.h"

#include "common/stub_common.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocketServer>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The lowest app level this stand-in accepts (the level it speaks is Options::api).
constexpr int MIN_APP = 1;
// Larger messages close the connection (code 1009) instead of filling memory.
constexpr qint64 MAX_MESSAGE_BYTES = 16 * 1024 * 1024;

// Every key of the employee record with its value when the fixture leaves it out.
QJsonObject employee_defaults()
{
    return QJsonObject{
        {u"name"_s, QString()},          {u"displayName"_s, QString()},   {u"role"_s, QString()},
        {u"state"_s, u"idle"_s},         {u"detail"_s, QString()},        {u"detailCode"_s, QString()},
        {u"question"_s, QJsonValue::Null}, {u"instructor"_s, QString()},  {u"instructorLabel"_s, QString()},
        {u"waitingFor"_s, QString()},    {u"waitingLabel"_s, QString()},  {u"fired"_s, false},
        {u"engine"_s, u"claude"_s},      {u"dir"_s, QString()},           {u"look"_s, QString()},
        {u"team"_s, QString()},          {u"mcpNeedsLogin"_s, QJsonArray()}, {u"guest"_s, false},
    };
}

QString to_frame(const QJsonObject& obj)
{
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

// Reads `key` of `obj` as a list of records; false when it is present but something else.
bool read_records(const QJsonObject& obj, const QString& key, QJsonArray* out)
{
    const QJsonValue v = obj.value(key);
    // A missing key is a success that leaves *out untouched, so the caller hands in an empty
    // array. A key given as null is not undefined and fails the list check below.
    if (v.isUndefined())
        return true;
    if (!v.isArray())
        return false;
    // One item that is not an object rejects the whole list, and *out is written only after all of
    // them have been looked at.
    for (const QJsonValue& item : v.toArray()) {
        if (!item.isObject())
            return false;
    }
    *out = v.toArray();
    return true;
}

} // namespace

HomeStub::HomeStub(Options options, QObject* parent)
    : QObject(parent), _options(std::move(options))
{
    // Made absolute once: the work folders' demo files are named by their path relative to it, and
    // the work folders are made long after the start.
    if (!_options.fixtures_dir.isEmpty())
        _options.fixtures_dir = QFileInfo(_options.fixtures_dir).absoluteFilePath();
    _seats = QJsonObject{{u"seats"_s, QJsonObject()}, {u"zones"_s, QJsonObject()}};
    // The topic of an instruction that brought only pictures.
    _say(u"보내 주신 그림"_s, u"the pictures you sent"_s);
    // The waiting time given to employees without an entry in `_waiting_since`. Fixing it once
    // keeps `since` the same from one _queue_items() call to the next.
    _queue_since = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    _fixture_error = _load_fixtures();
    _last_queue = _queue_items();
    // Has to follow _load_fixtures(): the "<engine>.models" handlers are made from the model lists
    // in `_company`, which is filled there.
    _install_handlers();
    _install_work_handlers();
    _install_image_handlers();
    _install_hire_handlers();
    _install_guest_handlers();
    _install_dirs_handlers();
    _install_engine_handlers();
    _install_tool_handlers();
    _install_mcp_handlers();
    _install_store_handlers();
    _install_handoff_handlers();
    _install_decision_handlers();
    _install_relay_handlers();
    _install_upload_handlers();
    _install_stream_handlers();
    _install_file_handlers();
    _install_presence_handlers();
    _install_messenger_handlers();
    _install_usage_handlers();
    _install_sheet_handlers();
    _install_board_handlers();
    _install_team_handlers();
    _install_audit_handlers();
    _install_app_handlers();
}

HomeStub::~HomeStub()
{
    // The sockets are children of this object and would report their end to a half-destroyed stub.
    for (const auto& client : _clients)
        QObject::disconnect(client->session.socket, nullptr, this, nullptr);
    _clients.clear();
    // The port's listener goes before the WebSocket server, so it cannot hand an upgrade request
    // to a server that is already gone.
    _tcp.reset();
    _server.reset();
}

QString HomeStub::fixtures_folder() const
{
    return _options.fixtures_dir.isEmpty() ? QStringLiteral(QUORVEL_FIXTURES_DIR "/home") : _options.fixtures_dir;
}

// Returns an empty text on success, otherwise the reason. `_employees` and `_teams` are filled
// along the way and `_company` only near the end, so a failure in a later reader leaves the stub
// half loaded; listen() refuses to start then.
QString HomeStub::_load_fixtures()
{
    const QString dir = fixtures_folder();
    QString error;
    // The language pairs are taken out before anything else reads `root`, so the code below sees
    // plain Korean strings. After a failed read this works on an empty object, which is harmless,
    // and the error is checked next.
    const QJsonObject root = _take_tables(StubCommon::read_fixture(dir, &error)).toObject();
    if (!error.isEmpty())
        return error;
    const QString fixture = dir + u"/demo.json"_s;

    QJsonArray employees;
    QJsonArray teams;
    if (!read_records(root, u"employees"_s, &employees))
        return u"%1: `employees` must be a list of records"_s.arg(fixture);
    if (!read_records(root, u"teams"_s, &teams))
        return u"%1: `teams` must be a list of records"_s.arg(fixture);

    const QJsonObject defaults = employee_defaults();
    for (const QJsonValue& item : std::as_const(employees)) {
        QJsonObject e = item.toObject();
        // Only absent keys are filled in. A key the fixture sets to null counts as present and
        // keeps its null.
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            if (!e.contains(it.key()))
                e.insert(it.key(), it.value());
        }
        _employees.append(e);
    }
    for (const QJsonValue& item : std::as_const(teams)) {
        QJsonObject t = item.toObject();
        if (!t.value(u"members"_s).isArray())
            t.insert(u"members"_s, QJsonArray());
        // A flow is {stages}; the fixture may give the stages as a bare list.
        const QJsonValue flow = t.value(u"pipeline"_s);
        // A bare list [a, b] becomes {"stages": [a, b]}. Anything else, a missing flow included,
        // goes through stages_of(), which still sees the team's original `pipeline` because the
        // insert happens after the call.
        t.insert(u"pipeline"_s, QJsonObject{{u"stages"_s, flow.isArray() ? flow.toArray() : stages_of(t)}});
        _teams.append(t);
    }
    if (const QString error = _read_work_fixture(root, fixture); !error.isEmpty())
        return error;
    if (const QString error = _read_history_fixture(dir); !error.isEmpty())
        return error;
    if (const QString error = _read_tools_fixture(dir); !error.isEmpty())
        return error;
    if (const QString error = _read_image_fixtures(dir); !error.isEmpty())
        return error;
    if (const QString error = _read_handoff_fixture(dir); !error.isEmpty())
        return error;
    if (const QString error = _read_messenger_fixture(dir); !error.isEmpty())
        return error;
    // The rest of the root stays as the source for version, host, models and update status.
    // Employees and teams are taken out because `_employees` and `_teams` hold the completed
    // records, and a second copy would fall behind them.
    _company = root;
    for (const QString& key : {u"employees"_s, u"teams"_s, u"history"_s, u"questionsAfterReply"_s})
        _company.remove(key);
    // A status given in the options replaces the one from the fixture.
    if (!_options.update_status.isEmpty())
        _company.insert(u"update"_s, _options.update_status);
    return {};
}

// Walks the value recursively and replaces each language pair by its Korean text: {"ko": "안녕",
// "en": "Hello"} becomes "안녕", and _say() remembers "Hello" for it. An object with a third key, or
// with a `ko` or `en` that is not a string, is an ordinary object and is walked key by key.
QJsonValue HomeStub::_take_tables(const QJsonValue& v)
{
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue& item : v.toArray())
            out.append(_take_tables(item));
        return out;
    }
    if (!v.isObject())
        return v;
    const QJsonObject obj = v.toObject();
    if (obj.size() == 2 && obj.value(u"ko"_s).isString() && obj.value(u"en"_s).isString())
        return _say(obj.value(u"ko"_s).toString(), obj.value(u"en"_s).toString());
    QJsonObject out;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        out.insert(it.key(), _take_tables(it.value()));
    return out;
}

QString HomeStub::shown_name(const QJsonObject& e)
{
    const QString shown = e.value(u"displayName"_s).toString();
    return shown.isEmpty() ? e.value(u"name"_s).toString() : shown;
}

// Records the English for a Korean text and returns the Korean, so it can wrap a text right where
// it is used. Nothing is recorded when either side is empty or both are equal. A Korean text has
// one English at a time: a later pair with the same Korean replaces the earlier one.
QString HomeStub::_say(const QString& ko, const QString& en) const
{
    if (!ko.isEmpty() && !en.isEmpty() && en != ko)
        _english.insert(ko, en);
    return ko;
}

// A text without a recorded English comes back unchanged; handing that result to _say() records
// nothing, since both sides are equal.
QString HomeStub::english_of(const QString& korean) const
{
    return _english.value(korean, korean);
}

// Swaps whole string values at any depth that equal a recorded Korean text. Object keys stay, and
// so does a text that merely contains a recorded one, so a composed or shortened text needs its
// own _say(). "en", "EN" and "en-US" all count as English; every other language gets the frame as
// it is.
QJsonObject HomeStub::in_lang(const QJsonObject& frame, const QString& lang) const
{
    if (!lang.startsWith(u"en"_s, Qt::CaseInsensitive) || _english.isEmpty())
        return frame;
    const std::function<QJsonValue(const QJsonValue&)> swap = [&](const QJsonValue& v) -> QJsonValue {
        if (v.isString()) {
            const auto it = _english.constFind(v.toString());
            return it == _english.cend() ? v : QJsonValue(it.value());
        }
        if (v.isArray()) {
            QJsonArray out;
            for (const QJsonValue& item : v.toArray())
                out.append(swap(item));
            return out;
        }
        if (v.isObject()) {
            QJsonObject out;
            const QJsonObject obj = v.toObject();
            for (auto it = obj.begin(); it != obj.end(); ++it)
                out.insert(it.key(), swap(it.value()));
            return out;
        }
        return v;
    };
    return swap(frame).toObject();
}

bool HomeStub::listen()
{
    // A second call on a running stub changes nothing. The failure paths below therefore have to
    // empty `_server` again, or the next call would report success without an open port.
    if (_server)
        return true;
    if (!_fixture_error.isEmpty()) {
        _error = _fixture_error;
        return false;
    }
    QHostAddress address;
    if (!StubCommon::listen_address(_options.host, &address, &_error))
        return false;

    // The WebSocket server does not listen itself: the port's listener hands it the upgrade requests.
    auto server = std::make_unique<QWebSocketServer>(u"quorvel-home-stub"_s, QWebSocketServer::NonSecureMode);
    connect(server.get(), &QWebSocketServer::newConnection, this, [this] {
        // One signal may find several connections waiting, so the queue is drained. `_server` is
        // tested on each round because _on_new_socket() emits signals, and their receivers run
        // inside this loop.
        while (_server && _server->hasPendingConnections()) {
            QWebSocket* socket = _server->nextPendingConnection();
            if (!socket)
                break;
            // Qt makes the socket a child of the WebSocket server; the stub takes it over so that
            // its life does not hang on the server's.
            socket->setParent(this);
            // Every message in one frame: Qt's receiving side checks UTF-8 frame by frame, and a long
            // Korean text split inside a character would close the connection.
            socket->setOutgoingFrameSize(QWebSocket::maxOutgoingFrameSize());
            _on_new_socket(socket);
        }
    });
    // Stored before the port opens, because the port's listener passes upgrade requests on to it.
    _server = std::move(server);
    if (!_listen_port(address)) {
        _server.reset();
        return false;
    }
    // When this last step fails, the port and the server are both taken down, so a failed listen()
    // leaves nothing half open.
    if (!_start_guest_watch(&_error)) {
        _tcp.reset();
        _server.reset();
        return false;
    }
    _error.clear();
    return true;
}

void HomeStub::_on_new_socket(QWebSocket* socket)
{
    const QUrl url = socket->requestUrl();
    // Noted before the key is checked, so the addresses of refused connections are in the list
    // too.
    _urls.append(url);
    const QUrlQuery query(url);
    // Percent escapes are decoded before the comparison: token=a%2Bb is compared as "a+b".
    const QString token = query.queryItemValue(u"token"_s, QUrl::FullyDecoded);
    // A missing or empty token never opens the bridge, even against an empty configured key. Every
    // key is compared, so the time taken does not tell which one matched.
    bool known = false;
    QJsonObject me;
    if (!token.isEmpty()) {
        if (!_options.token.isEmpty() && StubCommon::same_secret(token, _options.token)) {
            known = true;
            // The main key may have an entry of its own in `roles`; without one, `me` stays an
            // empty object.
            me = _options.roles.value(_options.token);
        }
        for (auto it = _options.roles.cbegin(); it != _options.roles.cend(); ++it) {
            if (!it.key().isEmpty() && StubCommon::same_secret(token, it.key())) {
                known = true;
                me = it.value();
            }
        }
    }
    // The WebSocket handshake is already done here, so a refusal reaches the app as close code
    // 1008 and not as an HTTP error. The socket never enters `_clients` and _on_gone() is not
    // connected to it, so it has to delete itself.
    if (!known) {
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, u"bad token"_s);
        return;
    }

    auto client = std::make_shared<Client>();
    client->session.socket = socket;
    client->session.conn = query.queryItemValue(u"conn"_s, QUrl::FullyDecoded);
    client->session.lang = query.queryItemValue(u"lang"_s, QUrl::FullyDecoded);
    client->session.me = _member_me(me);
    // Entered before the message signal is connected, since _on_frame() ignores a socket that has
    // no client.
    _clients.push_back(client);

    socket->setMaxAllowedIncomingMessageSize(MAX_MESSAGE_BYTES);
    // The frame limit equals the message limit, so a large message sent as a single frame is not
    // refused earlier than one sent in pieces.
    socket->setMaxAllowedIncomingFrameSize(MAX_MESSAGE_BYTES);
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& text) { _on_frame(socket, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { _on_gone(socket); });
    emit client_connected();
}

void HomeStub::_on_gone(QWebSocket* socket)
{
    const auto it = std::find_if(_clients.begin(), _clients.end(),
                                 [socket](const auto& c) { return c->session.socket == socket; });
    if (it == _clients.end())
        return;
    const std::shared_ptr<Client> client = *it;
    // Taken off the list before presence is cleared, so nothing sent to `_clients` from there goes
    // to the closed socket; the local pointer keeps the session alive until the end. The socket is
    // deleted later because this runs inside its own signal.
    _clients.erase(it);
    _leave_presence(*client);
    socket->deleteLater();
    emit client_disconnected();
}

std::shared_ptr<HomeStub::Client> HomeStub::_client_of(const QWebSocket* socket) const
{
    for (const auto& c : _clients) {
        if (c->session.socket == socket)
            return c;
    }
    return nullptr;
}

void HomeStub::_on_frame(QWebSocket* socket, const QString& text)
{
    // Held for the whole request, so a handler that closes connections cannot pull the session away.
    const std::shared_ptr<Client> client = _client_of(socket);
    if (!client)
        return;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    // Text that is not a JSON object gets no answer and is not recorded.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject req = doc.object();
    // Recorded before the type is looked at, so frames without a type and requests that are
    // dropped or made to fail are in the list too.
    _received.append(req);
    emit frame_received(req);

    const QJsonValue type_value = req.value(u"type"_s);
    if (!type_value.isString())
        return;
    const QString type = type_value.toString();
    // A dropped request ends here and its handler never runs. A held one differs: its handler has
    // run and only the answer waits.
    if (_drops.contains(type))
        return;

    QJsonObject answer;
    answer.insert(u"id"_s, req.value(u"id"_s)); // echoed as received, whatever its type
    QString error;
    QString code;
    QJsonObject result;
    // A scripted failure wins over the handler, which is not called, so the request changes
    // nothing in the company.
    if (const auto failure = _failures.constFind(type); failure != _failures.constEnd()) {
        error = failure->error;
        code = failure->code;
        answer.insert(u"ok"_s, false);
    } else if (const auto handler = _handlers.constFind(type); handler != _handlers.constEnd()) {
        result = (*handler)(req, client->session, &error, &code);
        // Either text marks a failure: a handler that sets only `code` has failed as well, and its
        // result is not sent.
        answer.insert(u"ok"_s, error.isEmpty() && code.isEmpty());
    } else {
        error = u"unknown type: %1"_s.arg(type);
        code = u"unsupported"_s;
        answer.insert(u"ok"_s, false);
    }
    if (answer.value(u"ok"_s).toBool()) {
        // Only successful requests are noted, and at once, even when the answer is held or delayed
        // below.
        _audit_note(type, req, client->session, result);
        answer.insert(u"result"_s, result);
    } else {
        answer.insert(u"error"_s, error);
        answer.insert(u"code"_s, code);
    }

    const QString frame = to_frame(in_lang(answer, client->session.lang));
    // A hold wins over a delay, and release_held() later sends without waiting. The kept text is
    // the finished answer, so changes made to the company meanwhile do not show in it.
    if (_holds.contains(type)) {
        _held.append({QPointer<QWebSocket>(socket), type, frame});
        return;
    }
    const int delay = _delays.value(type, 0);
    if (delay > 0) {
        // The socket is the timer's context: an answer due to a connection that went away is dropped.
        QTimer::singleShot(delay, socket, [socket, frame] { socket->sendTextMessage(frame); });
    } else {
        socket->sendTextMessage(frame);
    }
}

// With `to`, that filter alone picks the receivers, and they all get the full frame. Without it,
// guests are left out, except that an `employees` event reaches them rebuilt from
// _guest_employees().
void HomeStub::_broadcast(const QJsonObject& frame, const QWebSocket* except,
                          const std::function<bool(const Client&)>& to)
{
    // The company's own news names its employees and their work: a guest hears only of the figures.
    const bool to_guests = !to && frame.value(u"event"_s).toString() == u"employees"_s;
    QJsonObject guest_frame;
    if (to_guests)
        guest_frame = QJsonObject{{u"event"_s, u"employees"_s}, {u"employees"_s, _guest_employees()}, {u"teams"_s, QJsonArray()}};
    QHash<QString, QString> texts; // by language and whether a guest reads it, each made once
    for (const auto& c : _clients) {
        if (c->session.socket == except || (to && !to(*c)))
            continue;
        const bool guest = !to && _role_of(c->session) == u"guest"_s;
        if (guest && !to_guests)
            continue;
        // For an `employees` event sent without `to`, three members and one guest who all use "ko"
        // need two texts, under "ko" and "ko/guest".
        const QString key = c->session.lang + (guest ? u"/guest"_s : QString());
        auto it = texts.find(key);
        if (it == texts.end())
            it = texts.insert(key, to_frame(in_lang(guest ? guest_frame : frame, c->session.lang)));
        c->session.socket->sendTextMessage(it.value());
    }
}

// Guests see employees as numbers, not names. The number is the place among those not fired: of A,
// B (fired) and C, A is "#1" and C is "#2". It is no lasting id, since it shifts when someone
// earlier in the list is fired.
QJsonArray HomeStub::_guest_employees() const
{
    QJsonArray out;
    for (const QJsonValue& v : _employees) {
        const QJsonObject e = v.toObject();
        if (e.value(u"fired"_s).toBool())
            continue;
        out.append(QJsonObject{{u"name"_s, u"#%1"_s.arg(out.size() + 1)},
                               {u"state"_s, e.value(u"state"_s)},
                               {u"look"_s, e.value(u"look"_s)},
                               {u"fired"_s, false},
                               {u"guest"_s, true}});
    }
    return out;
}

QJsonArray HomeStub::_queue_items() const
{
    QJsonArray items;
    for (const QJsonValue& v : _employees) {
        const QJsonObject e = v.toObject();
        if (e.value(u"fired"_s).toBool())
            continue;
        // A `question` of null turns into an empty object and counts as none. An open question
        // goes before a pending approval, so an employee appears at most once.
        const QJsonObject question = e.value(u"question"_s).toObject();
        QString kind;
        QString text;
        if (!question.isEmpty()) {
            kind = u"question"_s;
            // Only the first question is shown. With an empty list, at(0) gives an undefined value
            // and the text ends up empty.
            const QJsonObject first = question.value(u"questions"_s).toArray().at(0).toObject();
            text = first.value(u"question"_s).toString();
        } else if (e.value(u"state"_s).toString() == u"needs_approval") {
            kind = u"approval"_s;
            const QString detail = e.value(u"detail"_s).toString();
            // The first line needs a pair of its own, as in_lang() matches whole texts only. A
            // detail "가\n나" known in English as "A\nB" gives the text "가" and records "A" for it.
            text = _say(detail.section(u'\n', 0, 0), english_of(detail).section(u'\n', 0, 0));
        } else {
            continue;
        }
        items.append(QJsonObject{{u"name"_s, e.value(u"name"_s)},
                                 {u"kind"_s, kind},
                                 {u"text"_s, text},
                                 {u"since"_s, _waiting_since.value(e.value(u"name"_s).toString(), _queue_since)},
                                 {u"stale"_s, false},
                                 {u"staleWhy"_s, QString()}});
    }
    return items;
}

void HomeStub::_install_handlers()
{
    _handlers.insert(u"info"_s, [this](const QJsonObject&, Session& session, QString*, QString*) {
        QJsonObject info{{u"api"_s, _options.api},
                         {u"version"_s, _company.value(u"version"_s).toString()},
                         {u"minApp"_s, MIN_APP},
                         {u"host"_s, _company.value(u"host"_s).toString()},
                         {u"workLang"_s, work_lang()}};
        // A stub set to api 2 answers without `me`, one set to 3 or more with it.
        if (_options.api >= 3)
            info.insert(u"me"_s, session.me);
        return info;
    });
    _handlers.insert(u"list"_s, [this](const QJsonObject&, Session& session, QString*, QString*) {
        // The same numbered figures as in the guests' `employees` event, with no teams and with
        // seats empty but in their usual shape.
        if (_role_of(session) == u"guest"_s)
            return QJsonObject{{u"employees"_s, _guest_employees()}, {u"teams"_s, QJsonArray()},
                               {u"seats"_s, QJsonObject{{u"seats"_s, QJsonObject()}, {u"zones"_s, QJsonObject()}}}};
        return QJsonObject{{u"employees"_s, _employees}, {u"teams"_s, _teams}, {u"seats"_s, _seats}};
    });
    _handlers.insert(u"queue.list"_s, [this](const QJsonObject&, Session&, QString*, QString*) {
        return QJsonObject{{u"items"_s, _queue_items()}};
    });
    // "<engine>.models" for every engine the fixture gives a model list.
    const QJsonObject models = _company.value(u"models"_s).toObject();
    for (auto it = models.begin(); it != models.end(); ++it) {
        const QJsonArray list = it.value().toArray();
        // A fixture key "claude" makes the type "claude.models". The list is copied into the
        // handler, so a later change to `_company` does not reach it.
        _handlers.insert(it.key() + u".models"_s, [list](const QJsonObject&, Session&, QString*, QString*) {
            return QJsonObject{{u"models"_s, list}};
        });
    }
    // Reads `_company` on each request, so the answer follows set_update_status().
    _handlers.insert(u"update.status"_s, [this](const QJsonObject&, Session&, QString*, QString*) {
        return _company.value(u"update"_s).toObject();
    });
}

void HomeStub::set_delay(const QString& type, int ms)
{
    if (ms > 0)
        _delays.insert(type, ms);
    else
        _delays.remove(type);
}

// Stays in force for later requests of this type until clear_script(). _on_frame() sets `ok` to
// false itself, so even two empty texts make a failure.
void HomeStub::set_failure(const QString& type, const QString& error, const QString& code)
{
    _failures.insert(type, ScriptedFailure{error, code});
}

void HomeStub::set_drop(const QString& type, bool drop)
{
    if (drop)
        _drops.insert(type);
    else
        _drops.remove(type);
}

// Switching a hold off also sends the answers that piled up, oldest first unless release_held()
// defaults to another order.
void HomeStub::set_hold(const QString& type, bool hold)
{
    if (hold)
        _holds.insert(type);
    else
        release_held(type);
}

int HomeStub::release_held(const QString& type, Order order)
{
    _holds.remove(type);
    QList<Held> sent;
    // `i` stays put after takeAt(), because the next entry slides into its place. From [x, y, x],
    // releasing x takes index 0, steps over y, then takes index 1, and leaves [y].
    for (qsizetype i = 0; i < _held.size();) {
        if (_held.at(i).type == type)
            sent.append(_held.takeAt(i));
        else
            ++i;
    }
    if (order == Order::NewestFirst)
        std::reverse(sent.begin(), sent.end());
    int n = 0;
    for (const Held& h : sent) {
        // The pointer turns null once the socket is deleted; such answers are discarded and not
        // counted.
        if (h.socket) {
            h.socket->sendTextMessage(h.frame);
            ++n;
        }
    }
    return n;
}

// Sends one answer and leaves the hold and the older answers in place. True means that an entry
// was taken out, even if its connection no longer exists.
bool HomeStub::release_newest_held(const QString& type)
{
    for (qsizetype i = _held.size() - 1; i >= 0; --i) {
        if (_held.at(i).type != type)
            continue;
        const Held h = _held.takeAt(i);
        if (h.socket)
            h.socket->sendTextMessage(h.frame);
        return true;
    }
    return false;
}

// Replaces a built-in handler of the same type. An empty function removes the type, and requests
// for it are then answered with the code "unsupported".
void HomeStub::set_handler(const QString& type, Handler handler)
{
    if (handler)
        _handlers.insert(type, std::move(handler));
    else
        _handlers.remove(type);
}

void HomeStub::clear_script()
{
    _delays.clear();
    _failures.clear();
    _drops.clear();
    _holds.clear();
    // Answers still held are thrown away unsent. Handlers put in by set_handler() are not part of
    // this reset and stay.
    _held.clear();
}

QStringList HomeStub::received_types() const
{
    QStringList types;
    for (const QJsonObject& frame : _received) {
        const QJsonValue type = frame.value(u"type"_s);
        if (type.isString())
            types.append(type.toString());
    }
    return types;
}

// Goes to all clients as it is, guests included, with neither the language swap nor the guest
// version that _broadcast() applies.
void HomeStub::push_event(const QJsonObject& ev)
{
    send_raw(to_frame(ev));
}

void HomeStub::set_update_status(const QJsonObject& status)
{
    _company.insert(u"update"_s, status);
    // `event` is added to a copy, so the stored status that update.status returns does not carry
    // it.
    QJsonObject ev = status;
    ev.insert(u"event"_s, u"update"_s);
    push_event(ev);
}

// The text is not parsed, so it need not be valid JSON.
void HomeStub::send_raw(const QString& frame)
{
    for (const auto& c : _clients)
        c->session.socket->sendTextMessage(frame);
}

void HomeStub::close_clients(QWebSocketProtocol::CloseCode code, const QString& reason)
{
    const auto clients = _clients; // closing may report disconnects while we walk
    for (const auto& c : clients)
        c->session.socket->close(code, reason);
}

// Counts connections that passed the key check. One that is closing still counts until its socket
// reports the disconnect.
int HomeStub::client_count() const
{
    return int(_clients.size());
}
