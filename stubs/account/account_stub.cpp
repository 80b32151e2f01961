/*
 * Runs a small HTTP account service for one company, held in memory and filled from a JSON
 * fixture. The constructor loads the fixture, listen() binds a loopback port, and from then on the
 * inner server hands requests to _handle, which records them, checks the bearer token and passes
 * accepted ones to _route. Handlers there edit the shared JSON arrays and return an Answer, which
 * _handle writes at once, later or not at all, as the script set for that method and path says.
 * Visits live in two places: _visits holds people knocking here, while _mine is the one visit the
 * boss makes elsewhere. Nothing is written back to the fixture, so a new object starts afresh.
 */
#include "account/account_stub.h"
#include "account/account_stub_shared.h"

#include "common/stub_common.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <utility>

using namespace Qt::StringLiterals;
using account_shared::error_body;
using account_shared::index_of_id;
using account_shared::to_json;

namespace {

// How long a knock waits at the door before it expires.
constexpr qint64 KNOCK_LIFE_S = 15 * 60;
// Matched without regard to case by reserved_name(), for company names and boss names alike.
const QStringList RESERVED_NAMES = {u"quorvel"_s, u"admin"_s, u"administrator"_s, u"root"_s, u"운영자"_s};
// Matched exactly, case included; _report also joins the list into its error text.
const QStringList REPORT_REASONS = {u"name"_s, u"harass"_s, u"other"_s};

QString default_fixtures_dir()
{
    // The macro must expand to a string literal, since it is joined to "/account" at compile time.
    return QStringLiteral(QUORVEL_FIXTURES_DIR "/account");
}

// The upper-case spelling matters: _route compares these strings exactly, and _script_for builds
// its lookup key from them without changing their case.
QByteArray method_name(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return "UNKNOWN";
    }
}

// A status the responder can write; anything else goes out as 500.
QHttpServerResponder::StatusCode status_code(int status)
{
    // valueToKey() returns null for a number the enum does not hold, so a scripted 299, for
    // instance, leaves as 500.
    const QMetaEnum e = QMetaEnum::fromType<QHttpServerResponder::StatusCode>();
    return e.valueToKey(status) ? QHttpServerResponder::StatusCode(status)
                                : QHttpServerResponder::StatusCode::InternalServerError;
}

// A person's or a floor's name: 2 to `max` characters once trimmed, none of < > @ [ ].
bool good_name(const QString& name, int max)
{
    // Built once and reused. Besides the listed marks it refuses control characters up to 0x1f, so
    // a line break or tab inside a name fails too. Lengths are counted in UTF-16 units, and the
    // caller must trim first.
    static const QRegularExpression bad(u"[<>@\\[\\]\\x00-\\x1f]"_s);
    return name.size() >= 2 && name.size() <= max && !name.contains(bad);
}

bool reserved_name(const QString& name)
{
    return RESERVED_NAMES.contains(name, Qt::CaseInsensitive);
}

// Reads `key` of `obj` as a list of records; false when it is present but something else.
bool read_records(const QJsonObject& obj, const QString& key, QJsonArray* out)
{
    // An absent key counts as success and leaves *out as it was. An explicit null is present and
    // not a list, so it fails.
    const QJsonValue v = obj.value(key);
    if (v.isUndefined())
        return true;
    if (!v.isArray())
        return false;
    // All items are checked before *out is assigned, so a failure cannot leave the caller with
    // half a list.
    for (const QJsonValue& item : v.toArray()) {
        if (!item.isObject())
            return false;
    }
    *out = v.toArray();
    return true;
}

// The other statuses set here, "no", "gone" and "expired", are closed. Closed records stay in
// their store but drop out of the lists.
bool is_open_status(const QString& status)
{
    return status == u"knock"_s || status == u"in"_s;
}

QString iso(const QDateTime& t)
{
    // UTC and whole seconds; _expire parses the same format back, so both ends must change
    // together.
    return t.toUTC().toString(Qt::ISODate);
}

} // namespace

// --- the HTTP server -------------------------------------------------------------------------------------

class AccountStub::Server : public QAbstractHttpServer {
public:
    explicit Server(AccountStub* stub) : _stub(stub) {}
    // makeResponder() is protected in the Qt base class. This wrapper lets AccountStub write its
    // answers from outside the subclass.
    static QHttpServerResponder responder(const QHttpServerRequest& request, QTcpSocket* socket)
    {
        return makeResponder(request, socket);
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        _stub->_handle(request, socket);
        // True tells Qt that the request is taken, even when a script drops the answer or holds it
        // back. With false, Qt would go on to missingHandler().
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket).write(error_body(u"not_found"_s), "application/json",
                                             QHttpServerResponder::StatusCode::NotFound);
    }

private:
    // Not owned. The stub owns the server and destroys it first, so the pointer outlives its use.
    AccountStub* _stub;
};

// --- requests --------------------------------------------------------------------------------------------

QByteArray AccountStub::Request::header(const QByteArray& name) const
{
    // The first header of that name wins, and a missing one gives an empty array.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QJsonObject AccountStub::Request::json() const
{
    // Broken JSON, or JSON that is not an object, gives an empty object here. _route parses the
    // body itself because it has to tell those cases apart.
    return QJsonDocument::fromJson(body).object();
}

// --- life ------------------------------------------------------------------------------------------------

AccountStub::AccountStub(Options options, QObject* parent) : QObject(parent), _options(std::move(options))
{
    // A constructor cannot return a failure, so the text is kept and listen() refuses to start
    // while it is not empty.
    _fixture_error = _load_fixtures();
}

AccountStub::~AccountStub()
{
    // The server and its sockets go first, while everything they may report to is still whole.
    _server.reset();
}

QString AccountStub::_load_fixtures()
{
    const QString dir = _options.fixtures_dir.isEmpty() ? default_fixtures_dir() : _options.fixtures_dir;
    QString error;
    const QJsonObject root = StubCommon::read_fixture(dir, &error);
    if (!error.isEmpty())
        return error;
    const QString fixture = dir + u"/demo.json"_s;

    const QJsonValue company = root.value(u"company"_s);
    if (!company.isObject())
        return u"%1: `company` must be a record"_s.arg(fixture);
    _company = company.toObject();
    // A fixture that does not say so with a boolean is taken to have a named company.
    if (!_company.value(u"named"_s).isBool())
        _company.insert(u"named"_s, true);
    // Pairs each fixture key with the member it fills, so one loop loads and checks all six lists.
    // A key the fixture leaves out keeps its member empty.
    for (const auto& [key, what] : {std::pair{u"floors"_s, &_floors}, std::pair{u"memberships"_s, &_memberships},
                                    std::pair{u"directory"_s, &_directory}, std::pair{u"invites"_s, &_invites},
                                    std::pair{u"visits"_s, &_visits}, std::pair{u"members"_s, &_members}}) {
        if (!read_records(root, key, what))
            return u"%1: `%2` must be a list of records"_s.arg(fixture, key);
    }
    _account = root.value(u"account"_s).toString(u"acct-demo"_s);
    // Remembers whether the key was there at all, because floors_document() leaves `boss_name` out
    // when it was not, which is different from sending an empty name.
    _names = root.contains(u"boss_name"_s);
    _boss_name = root.value(u"boss_name"_s).toString();
    _max_floors = root.value(u"max_floors"_s).toInt(10);
    QJsonArray blocked;
    if (!read_records(root, u"blocks"_s, &blocked))
        return u"%1: `blocks` must be a list of records"_s.arg(fixture);
    // Blocks go through _add_block, the same way in as a block made by a request, so both end up
    // in the same form.
    for (const QJsonValue& b : std::as_const(blocked)) {
        const QJsonObject r = b.toObject();
        _add_block(r.value(u"account"_s).toString(), r.value(u"name"_s).toString(), r.value(u"company"_s).toString());
    }

    // This company's own codes of the fixture run a week from the start.
    const QString week = iso(QDateTime::currentDateTimeUtc().addSecs(_options.invite_life_s));
    for (qsizetype i = 0; i < _invites.size(); ++i) {
        QJsonObject invite = _invites.at(i).toObject();
        // An expiry written in the fixture is kept, so a fixture can hold an invite that has
        // already run out. Invites to other companies are left untouched.
        if (invite.value(u"company"_s) == _company.value(u"id"_s) && !invite.value(u"expires_at"_s).isString()) {
            invite.insert(u"expires_at"_s, week);
            // at() hands out a copy, so the changed record has to be put back. The same holds for
            // the other read, insert and replace sequences below.
            _invites.replace(i, invite);
        }
    }

    // Knocks and guests of the fixture belong to this company and wait for a while.
    const QString expires = iso(QDateTime::currentDateTimeUtc().addSecs(KNOCK_LIFE_S));
    for (qsizetype i = 0; i < _visits.size(); ++i) {
        QJsonObject v = _visits.at(i).toObject();
        // The host fields are overwritten whatever the fixture says, while the expiry below is
        // filled in only when it is missing.
        v.insert(u"company_name"_s, _company.value(u"name"_s));
        v.insert(u"owner_name"_s, _boss_name);
        if (!v.value(u"expires_at"_s).isString())
            v.insert(u"expires_at"_s, expires);
        _visits.replace(i, v);
    }
    return {};
}

bool AccountStub::listen()
{
    // A second call after a successful one changes nothing and does not bind again.
    if (_server)
        return true;
    if (!_fixture_error.isEmpty()) {
        _error = _fixture_error;
        return false;
    }
    QHostAddress address;
    if (!StubCommon::listen_address(_options.host, &address, &_error))
        return false;
    // The service hands out and accepts bearer tokens over plain HTTP: it stays on this machine.
    if (!address.isLoopback()) {
        _error = u"not a loopback address: %1"_s.arg(_options.host);
        return false;
    }
    // Kept in a local until the bind succeeds. After a failure _server is still null, so listen()
    // can be called again.
    auto server = std::make_unique<Server>(this);
    // With a configured port of 0 the system picks a free one, and the returned value is the real
    // port. A returned 0 means that the bind failed.
    const quint16 port = server->listen(address, _options.port);
    if (port == 0) {
        _error = u"cannot bind %1:%2"_s.arg(_options.host).arg(_options.port);
        return false;
    }
    _port = port;
    _server = std::move(server);
    _error.clear();
    // The simulated visitor needs both a positive interval and a directory id; without either no
    // timer is made.
    if (_options.knock_every_ms > 0 && !_options.knocker.isEmpty()) {
        _knocker_timer = new QTimer(this);
        _knocker_timer->setInterval(_options.knock_every_ms);
        connect(_knocker_timer, &QTimer::timeout, this, &AccountStub::_knocker_step);
        _knocker_timer->start();
    }
    return true;
}

QString AccountStub::url() const
{
    QUrl u;
    u.setScheme(u"http"_s);
    // The name is swapped for the numeric IPv4 loopback, so the client has no name to resolve.
    // Call this after listen() has returned true, because the port is set there.
    u.setHost(_options.host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 ? u"127.0.0.1"_s : _options.host);
    u.setPort(_port);
    return u.toString();
}

// --- scripting -------------------------------------------------------------------------------------------

AccountStub::Scripted& AccountStub::_script_entry(const QByteArray& method, const QString& path)
{
    // Creates the entry when there is none. set_delay("get", "/floors", 50) lands under "GET
    // /floors"; an empty method gives " /floors", which stands for any method. The path must be
    // spelt as _handle records it: percent-encoded and without the query.
    return _script[QString::fromLatin1(method.toUpper()) + u' ' + path];
}

AccountStub::Scripted AccountStub::_script_for(const QByteArray& method, const QString& path) const
{
    // An exact entry replaces the any-method one as a whole; the two are not merged. With a delay
    // on " /floors" and a failure on "GET /floors", a GET fails without that delay.
    const auto exact = _script.constFind(QString::fromLatin1(method) + u' ' + path);
    if (exact != _script.constEnd())
        return *exact;
    return _script.value(u' ' + path);
}

void AccountStub::set_delay(const QByteArray& method, const QString& path, int ms)
{
    // A delay alone does not set has_answer, so the normal route still runs and its answer just
    // leaves later. A negative delay counts as none.
    _script_entry(method, path).delay_ms = qMax(0, ms);
}

void AccountStub::set_failure(const QByteArray& method, const QString& path, const QString& error, int status)
{
    // Only the answer is set here; a delay or drop set earlier for the same key stays in force.
    Scripted& s = _script_entry(method, path);
    s.has_answer = true;
    s.status = status;
    s.body = error_body(error);
}

void AccountStub::set_raw(const QByteArray& method, const QString& path, int status, const QByteArray& body)
{
    Scripted& s = _script_entry(method, path);
    s.has_answer = true;
    s.status = status;
    // The bytes go out untouched, so they may be malformed JSON, though the content type still
    // says application/json.
    s.body = body;
}

void AccountStub::set_drop(const QByteArray& method, const QString& path, bool drop)
{
    _script_entry(method, path).drop = drop;
}

void AccountStub::clear_script()
{
    _script.clear();
}

QStringList AccountStub::received_calls() const
{
    QStringList out;
    // Calls appear in order of arrival, refused and dropped ones included, and without their
    // query.
    for (const Request& r : _received)
        out.append(QString::fromLatin1(r.method) + u' ' + r.path);
    return out;
}

// --- dispatch --------------------------------------------------------------------------------------------

void AccountStub::_handle(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Request req;
    req.method = method_name(request.method());
    const QUrl url = request.url();
    // Kept encoded so that an escaped slash inside an id is not mistaken for a separator; _handle
    // decodes the segments after splitting.
    req.path = url.path(QUrl::FullyEncoded);
    if (req.path.isEmpty())
        req.path = u"/"_s;
    req.query = url.query(QUrl::FullyEncoded);
    req.headers = request.headers();
    req.body = request.body();
    // Recorded before any check, so a test can also see calls that end in 401 or get no answer.
    _received.append(req);
    emit request_received(req.method, req.path);

    // Looked up after the signal, so a directly connected slot can still change the script for
    // this very request. It is a copy, so later changes do not reach a delayed answer.
    const Scripted script = _script_for(req.method, req.path);
    Answer answer;
    const QByteArray auth = req.header("Authorization");
    // "Bearer " is 7 characters long, so a header must be longer than that to carry a token. The
    // scheme is matched in any case.
    const bool bearer = auth.size() > 7 && auth.left(7).compare("Bearer ", Qt::CaseInsensitive) == 0;
    const QString given = bearer ? QString::fromUtf8(auth.mid(7)).trimmed() : QString();
    // Every key is compared, so the time taken does not tell which one matched.
    QString host_company;
    for (auto it = _options.host_tokens.cbegin(); it != _options.host_tokens.cend(); ++it) {
        if (!given.isEmpty() && !it.key().isEmpty() && StubCommon::same_secret(given, it.key()))
            host_company = it.value();
    }
    QString exec_member;
    for (auto it = _options.exec_tokens.cbegin(); it != _options.exec_tokens.cend(); ++it) {
        if (!given.isEmpty() && !it.key().isEmpty() && StubCommon::same_secret(given, it.key()))
            exec_member = it.value();
    }
    // The owner's token outranks the other two: both branches below ask for !boss, so a key listed
    // twice still acts as the owner's.
    const bool boss = !given.isEmpty() && !_options.token.isEmpty() && StubCommon::same_secret(given, _options.token);
    // An executive reads the floors and his memberships; managing the company is the owner's.
    const bool exec_reads = req.method == "GET" && (req.path == u"/floors"_s || req.path == u"/memberships"_s);
    // The branches run from executive to home PC to owner. A script answers only callers whose
    // token is recognised; all others get 401 first, so a scripted failure cannot show up for a
    // request without a login.
    if (!exec_member.isEmpty() && !boss) {
        if (script.has_answer)
            answer = {script.status, script.body};
        else if (index_of_id(_members, exec_member) < 0)
            answer = {401, error_body(u"not_logged_in"_s)};
        else if (exec_reads)
            answer = _route(req, {req.path.mid(1)});
        else
            answer = {403, error_body(u"owner_only"_s, u"only the company's owner may do this"_s)};
    } else if (!host_company.isEmpty() && !boss) {
        if (script.has_answer)
            answer = {script.status, script.body};
        else if (req.method == "GET" && req.path == u"/visits"_s)
            answer = {200, to_json(_hosted_document(host_company))};
        else
            answer = {403, error_body(u"forbidden"_s, u"a home PC may only read its company's visits"_s)};
    } else if (!boss || _deleted) {
        // _delete_me sets _deleted, after which the owner's token is answered as if he were not
        // logged in.
        answer = {401, error_body(u"not_logged_in"_s)};
    } else if (script.has_answer) {
        answer = {script.status, script.body};
    } else if (req.body.size() > MAX_BODY_BYTES) {
        // A body of exactly MAX_BODY_BYTES still passes. The scripted answer is tried first, so it
        // applies whatever the size.
        answer = {413, error_body(u"too_large"_s, u"the body is larger than %1 bytes"_s.arg(MAX_BODY_BYTES))};
    } else {
        // Splitting comes before decoding: "/visits/a%2Fb" gives {"visits", "a/b"}, while the
        // other order would give three segments. Empty parts are skipped, so doubled or trailing
        // slashes do not change the route.
        QStringList segments;
        for (const QString& s : req.path.split(u'/', Qt::SkipEmptyParts))
            segments.append(QUrl::fromPercentEncoding(s.toUtf8()));
        answer = _route(req, segments);
    }

    // The route has already run by now, so a dropped request still has its effect on the state.
    // That imitates an answer lost on the way.
    if (script.drop)
        return;
    // Only the writing is delayed; the answer was worked out, and the state changed, when the
    // request came in.
    if (script.delay_ms <= 0) {
        Server::responder(request, socket).write(answer.body, "application/json", status_code(answer.status));
        return;
    }
    // The client may give up meanwhile: the socket (and the request it keeps) then goes away.
    auto responder = std::make_shared<QHttpServerResponder>(Server::responder(request, socket));
    // QPointer turns null once the socket is deleted, and the state check in the timer covers one
    // that is closed but not yet deleted. The responder can be moved but not copied, hence the
    // shared pointer the lambda holds.
    const QPointer<QTcpSocket> alive(socket);
    // With `this` as context the timer call is cancelled when the stub is destroyed.
    QTimer::singleShot(script.delay_ms, this, [responder, alive, answer] {
        if (alive && alive->state() == QAbstractSocket::ConnectedState)
            responder->write(answer.body, "application/json", status_code(answer.status));
    });
}

AccountStub::Answer AccountStub::_route(const Request& req, const QStringList& seg)
{
    const QByteArray& m = req.method;
    QJsonObject body;
    // Bodies of GET and HEAD are ignored. A blank body on other methods becomes an empty object,
    // so the handler itself decides which missing field to report.
    if (m != "GET" && m != "HEAD" && !req.body.trimmed().isEmpty()) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(req.body, &err);
        if (err.error != QJsonParseError::NoError)
            return {400, error_body(u"bad_json"_s,
                                    u"the body is not JSON: %1 at offset %2"_s.arg(err.errorString()).arg(err.offset))};
        if (!doc.isObject())
            return {400, error_body(u"bad_json"_s, u"the body must be a JSON object"_s)};
        body = doc.object();
    }

    bool routed = false;
    // The executives' routes get the first go. Their answer counts only when `routed` comes back
    // true; otherwise matching goes on below.
    const Answer execs = _route_execs(req, seg, body, &routed);
    if (routed)
        return execs;

    // A known path with the wrong method gives 405, while a path that matches nothing falls
    // through to the 404 at the end.
    const auto not_allowed = Answer{405, error_body(u"method_not_allowed"_s)};
    const qsizetype n = seg.size();
    const QString head = n > 0 ? seg.at(0) : QString();

    if (head == u"floors"_s && n == 1)
        return m == "GET" ? Answer{200, to_json(floors_document())} : not_allowed;
    if (head == u"floors"_s && n == 2) {
        if (m == "PATCH")
            return _patch_floor(seg.at(1), body);
        if (m == "DELETE")
            return _delete_floor(seg.at(1));
        return not_allowed;
    }
    if (head == u"memberships"_s && n == 1)
        return m == "GET" ? Answer{200, to_json({{u"memberships"_s, _memberships}})} : not_allowed;
    if (head == u"company"_s && n == 1)
        return m == "PATCH" ? _patch_company(body) : not_allowed;
    if (head == u"me"_s && n == 1) {
        if (m == "PATCH")
            return _patch_me(body);
        if (m == "DELETE")
            return _delete_me(body);
        return not_allowed;
    }
    if (head == u"invites"_s && n == 2 && seg.at(1) == u"accept"_s)
        return m == "POST" ? _accept_invite(body) : not_allowed;
    if (head == u"visits"_s && n == 1) {
        if (m == "GET")
            return _get_visits(req.query);
        if (m == "POST")
            return _knock(body);
        return not_allowed;
    }
    if (head == u"visits"_s && n == 2)
        return m == "DELETE" ? _end_visit(seg.at(1)) : not_allowed;
    if (head == u"visits"_s && n == 3) {
        if (m != "POST")
            return not_allowed;
        // An unknown third segment matches none of these and ends as 404 under POST, though other
        // methods have already got 405.
        if (seg.at(2) == u"answer"_s)
            return _answer_knock(seg.at(1), body);
        if (seg.at(2) == u"block"_s)
            return _block(seg.at(1));
        if (seg.at(2) == u"report"_s)
            return _report(seg.at(1), body);
    }
    return {404, error_body(u"not_found"_s)};
}

// --- company, floors, account ----------------------------------------------------------------------------

QJsonObject AccountStub::_company_record() const
{
    // Copies four fields only, so whatever else the fixture keeps in the company record does not
    // reach the client.
    return QJsonObject{
        {u"name"_s, _company.value(u"name"_s).toString()},
        {u"id"_s, _company.value(u"id"_s).toString()},
        {u"named"_s, _company.value(u"named"_s).toBool(true)},
        {u"address"_s, _company.value(u"address"_s).toString()},
    };
}

QJsonObject AccountStub::floors_document() const
{
    QJsonObject doc{
        {u"company"_s, _company_record()},
        {u"max_floors"_s, _max_floors},
        {u"floors"_s, _floors},
    };
    if (_names)
        doc.insert(u"boss_name"_s, _boss_name);
    return doc;
}

AccountStub::Answer AccountStub::_patch_floor(const QString& id, const QJsonObject& body)
{
    const int idx = index_of_id(_floors, id);
    if (idx < 0)
        return {404, error_body(u"no_such_floor"_s)};
    // An absent field is undefined and means "leave as it is". A null counts as given and is
    // refused below.
    const QJsonValue name = body.value(u"name"_s);
    const QJsonValue order = body.value(u"order"_s);
    if (name.isUndefined() && order.isUndefined())
        return {400, error_body(u"bad_request"_s, u"give `name` or `order`"_s)};
    QString new_name;
    if (!name.isUndefined()) {
        // toString() turns a non-string into an empty string, so the type is checked as well. Both
        // fields are checked before anything changes: a good name with a bad order alters nothing.
        new_name = name.toString().trimmed();
        if (!name.isString() || !good_name(new_name, 20))
            return {400, error_body(u"bad_name"_s)};
    }
    // Places count from 1. Without `order` the floor goes back to where it was.
    int place = idx + 1;
    if (!order.isUndefined()) {
        const double d = order.toDouble(-1);
        // The comparison with the truncated value refuses fractions: 2.5 becomes 2 and differs,
        // while 2.0 passes.
        if (!order.isDouble() || d != double(qint64(d)) || d < 1 || d > double(_floors.size()))
            return {400, error_body(u"bad_order"_s, u"`order` is a place from 1 to %1"_s.arg(_floors.size()))};
        place = int(d);
    }
    QJsonObject floor = _floors.at(idx).toObject();
    if (!name.isUndefined())
        floor.insert(u"name"_s, new_name);
    // Remove first, then insert. Moving A to place 3 in A, B, C leaves B, C and inserts at index
    // 2, giving B, C, A. The highest place equals the size after removal, which insert() takes as
    // an append.
    _floors.removeAt(idx);
    _floors.insert(place - 1, floor);
    return {200, to_json(floors_document())};
}

AccountStub::Answer AccountStub::_delete_floor(const QString& id)
{
    const int idx = index_of_id(_floors, id);
    if (idx < 0)
        return {404, error_body(u"no_such_floor"_s)};
    _floors.removeAt(idx);
    return {200, to_json(floors_document())};
}

AccountStub::Answer AccountStub::_patch_company(const QJsonObject& body)
{
    const QJsonValue v = body.value(u"name"_s);
    const QString name = v.toString().trimmed();
    if (!v.isString() || !good_name(name, 30))
        return {400, error_body(u"bad_name"_s)};
    if (reserved_name(name))
        return {400, error_body(u"reserved_name"_s)};
    // Only the directory is searched, not the company's own record, so its present name does not
    // clash with itself.
    for (const QJsonValue& c : std::as_const(_directory)) {
        if (c.toObject().value(u"name"_s).toString().compare(name, Qt::CaseInsensitive) == 0)
            return {409, error_body(u"name_taken"_s)};
    }
    _company.insert(u"name"_s, name);
    _company.insert(u"named"_s, true);
    // Taken after the inserts so that the reply carries the new name. The address is left as it
    // was by a rename.
    const QJsonObject c = _company_record();
    return {200, to_json({{u"name"_s, c.value(u"name"_s)}, {u"named"_s, true}, {u"address"_s, c.value(u"address"_s)}})};
}

AccountStub::Answer AccountStub::_patch_me(const QJsonObject& body)
{
    const QJsonValue v = body.value(u"boss_name"_s);
    const QString name = v.toString().trimmed();
    if (!v.isString() || !good_name(name, 20))
        return {400, error_body(u"bad_name"_s)};
    if (reserved_name(name))
        return {400, error_body(u"reserved_name"_s)};
    for (const QJsonValue& c : std::as_const(_directory)) {
        if (c.toObject().value(u"owner_name"_s).toString().compare(name, Qt::CaseInsensitive) == 0)
            return {409, error_body(u"name_taken"_s)};
    }
    // Visit records already made keep the owner or guest name they were created with; later ones
    // use the new name.
    _boss_name = name;
    // From now on floors_document() includes `boss_name`, even if the fixture had none.
    _names = true;
    return {200, to_json({{u"boss_name"_s, _boss_name}})};
}

AccountStub::Answer AccountStub::_delete_me(const QJsonObject& body)
{
    // Only the JSON value true will do; the string "true" or the number 1 is refused.
    if (body.value(u"confirm"_s) != QJsonValue(true))
        return {400, error_body(u"confirm_required"_s, u"send {\"confirm\": true}"_s)};
    // The login check for this request is already past, so this answer still goes out; the owner's
    // next request gets 401.
    _deleted = true;
    _floors = {};
    _memberships = {};
    _visits = {};
    _mine = {};
    return {200, to_json({{u"deleted"_s, true}})};
}

AccountStub::Answer AccountStub::_accept_invite(const QJsonObject& body)
{
    const QString code = body.value(u"code"_s).toString().trimmed();
    int idx = -1;
    // The loop does not start for an empty code, which would otherwise match an invite that has no
    // code. The first match wins, in any letter case.
    for (qsizetype i = 0; i < _invites.size() && !code.isEmpty(); ++i) {
        if (_invites.at(i).toObject().value(u"code"_s).toString().compare(code, Qt::CaseInsensitive) == 0) {
            idx = int(i);
            break;
        }
    }
    if (idx < 0)
        return {404, error_body(u"no_such_invite"_s)};
    QJsonObject invite = _invites.at(idx).toObject();
    const QString company_id = invite.value(u"company"_s).toString();
    // Nothing is written until all the checks below have passed, so a refused invite stays unused
    // and can be tried again.
    if (company_id == _company.value(u"id"_s).toString())
        return {409, error_body(u"own_company"_s)};
    if (invite.value(u"used"_s).toBool())
        return {409, error_body(u"invite_used"_s)};
    if (account_shared::past(invite, QDateTime::currentDateTimeUtc()))
        return {410, error_body(u"invite_expired"_s)};
    const int c_idx = index_of_id(_directory, company_id);
    // An invite to a company the directory does not hold is answered like an unknown code.
    if (c_idx < 0)
        return {404, error_body(u"no_such_invite"_s)};
    const QJsonObject company = _directory.at(c_idx).toObject();
    // The id is built from the company's, so there can be one membership per company: "c-2" gives
    // "m-c-2". _hosted_document finds it again by the same rule.
    const QString membership_id = u"m-"_s + company_id;
    if (index_of_id(_memberships, membership_id) >= 0)
        return {409, error_body(u"already_member"_s)};
    if (company.value(u"full"_s).toBool())
        return {409, error_body(u"company_full"_s)};

    // Maps a floor's `node` to the teams granted there. Floors n1, n2 and n3 with a map holding n1
    // and n3 give a membership with those two floors, in the company's order, and the invite's
    // teams replace the floor's own.
    const QJsonObject floor_teams = invite.value(u"floor_teams"_s).toObject();
    QJsonArray floors;
    for (const QJsonValue& f : company.value(u"floors"_s).toArray()) {
        QJsonObject floor = f.toObject();
        const QString node = floor.value(u"node"_s).toString();
        if (!floor_teams.contains(node))
            continue;
        floor.insert(u"teams"_s, floor_teams.value(node).toArray());
        floors.append(floor);
    }
    const QJsonObject membership{
        {u"id"_s, membership_id},
        {u"company_name"_s, company.value(u"name"_s).toString()},
        {u"owner_name"_s, company.value(u"owner_name"_s).toString()},
        {u"perms"_s, invite.value(u"perms"_s).toArray()},
        {u"floor_teams"_s, floor_teams},
        {u"floors"_s, floors},
    };
    _memberships.append(membership);
    invite.insert(u"used"_s, true);
    _invites.replace(idx, invite);
    return {200, to_json({{u"membership"_s, membership}})};
}

// --- visits ----------------------------------------------------------------------------------------------

int AccountStub::_visit_index(const QString& id) const
{
    return index_of_id(_visits, id);
}

void AccountStub::_expire(const QDateTime& now)
{
    // A missing or unreadable time does not parse, so such a knock does not expire.
    const auto past = [&now](const QJsonObject& v) {
        const QDateTime at = QDateTime::fromString(v.value(u"expires_at"_s).toString(), Qt::ISODate);
        return at.isValid() && at < now;
    };
    // No timer drives this; _get_visits and _knocker_step call it before they look at statuses.
    // Only waiting knocks run out: a guest who is already in stays in whatever his `expires_at`
    // says.
    for (qsizetype i = 0; i < _visits.size(); ++i) {
        QJsonObject v = _visits.at(i).toObject();
        if (v.value(u"status"_s).toString() == u"knock"_s && past(v)) {
            v.insert(u"status"_s, u"expired"_s);
            _visits.replace(i, v);
        }
    }
    if (_mine.value(u"status"_s).toString() == u"knock"_s && past(_mine))
        _mine.insert(u"status"_s, u"expired"_s);
}

QJsonObject AccountStub::visits_document() const
{
    QJsonArray knocks;
    QJsonArray guests;
    for (const QJsonValue& v : _visits) {
        const QString status = v.toObject().value(u"status"_s).toString();
        if (status == u"knock"_s)
            knocks.append(v);
        else if (status == u"in"_s)
            guests.append(v);
    }
    // `visit` is sent as an explicit null when the boss has no open visit, so the key is present
    // either way.
    const bool open = is_open_status(_mine.value(u"status"_s).toString());
    return QJsonObject{
        {u"visit"_s, open ? QJsonValue(_mine) : QJsonValue(QJsonValue::Null)},
        {u"knocks"_s, knocks},
        {u"guests"_s, guests},
    };
}

QJsonObject AccountStub::_hosted_document(const QString& company_id) const
{
    QJsonArray knocks;
    QJsonArray guests;
    // The same visit seen from the other end: what is _mine here is a knock or a guest for the
    // company visited. _visits is left out because those people come to this company.
    if (_mine.value(u"company_id"_s).toString() == company_id) {
        const QString status = _mine.value(u"status"_s).toString();
        if (status == u"knock"_s)
            knocks.append(_mine);
        else if (status == u"in"_s)
            guests.append(_mine);
    }
    // The boss is that company's executive once he joined it by an invite.
    QJsonArray members;
    const int m_idx = index_of_id(_memberships, u"m-"_s + company_id);
    if (m_idx >= 0) {
        const QJsonObject m = _memberships.at(m_idx).toObject();
        // Joins the teams of all floors without repeats: {n1: [a, b], n2: [b, c]} gives [a, b, c].
        QJsonArray teams;
        const QJsonObject floor_teams = m.value(u"floor_teams"_s).toObject();
        for (auto it = floor_teams.begin(); it != floor_teams.end(); ++it) {
            for (const QJsonValue& t : it.value().toArray()) {
                if (!teams.contains(t))
                    teams.append(t);
            }
        }
        members.append(QJsonObject{{u"account"_s, _account},
                                   {u"name"_s, _boss_name},
                                   {u"teams"_s, teams},
                                   {u"perms"_s, m.value(u"perms"_s).toArray()}});
    }
    return QJsonObject{
        {u"visit"_s, QJsonValue(QJsonValue::Null)},
        {u"knocks"_s, knocks},
        {u"guests"_s, guests},
        {u"members"_s, members},
    };
}

void AccountStub::_knocker_step()
{
    const int c_idx = index_of_id(_directory, _options.knocker);
    if (c_idx < 0)
        return;
    const QJsonObject company = _directory.at(c_idx).toObject();
    const QString account = company.value(u"owner_account"_s).toString();
    if (account.isEmpty() || _blocks.contains(account))
        return;
    // Must come before the search: a knock past its time would still read "knock" and hold back
    // the next one.
    _expire(QDateTime::currentDateTimeUtc());
    for (const QJsonValue& v : std::as_const(_visits)) {
        const QJsonObject visit = v.toObject();
        // One open visit per account at a time, so the timer does not pile up knocks from the same
        // visitor.
        if (visit.value(u"guest_account"_s).toString() == account && is_open_status(visit.value(u"status"_s).toString()))
            return;
    }
    add_knock(company.value(u"owner_name"_s).toString(), company.value(u"name"_s).toString(), account);
}

QString AccountStub::add_knock(const QString& guest_name, const QString& guest_company, const QString& guest_account)
{
    // _knock draws from the same counter, so ids made here and there do not collide. That matters
    // because _end_visit and _report look an id up in both _mine and _visits.
    const QString id = u"v-%1"_s.arg(_next_id++);
    _visits.append(QJsonObject{
        {u"id"_s, id},
        {u"status"_s, u"knock"_s},
        {u"guest_name"_s, guest_name},
        {u"guest_company"_s, guest_company},
        {u"guest_account"_s, guest_account},
        {u"company_name"_s, _company.value(u"name"_s).toString()},
        {u"owner_name"_s, _boss_name},
        {u"expires_at"_s, iso(QDateTime::currentDateTimeUtc().addSecs(KNOCK_LIFE_S))},
    });
    return id;
}

bool AccountStub::set_my_visit_status(const QString& status)
{
    // Returns false when the boss has not knocked anywhere. The status text itself is not checked.
    if (_mine.isEmpty())
        return false;
    _mine.insert(u"status"_s, status);
    const QJsonArray floors = _mine.value(u"floors"_s).toArray();
    // Entering puts the visitor on the host's first floor, and any other status takes the floor
    // away. A host without floors gives no floor.
    if (status == u"in"_s && !floors.isEmpty())
        _mine.insert(u"floor"_s, floors.first());
    else if (status != u"in"_s)
        _mine.remove(u"floor"_s);
    return true;
}

AccountStub::Answer AccountStub::_get_visits(const QString& query)
{
    _expire(QDateTime::currentDateTimeUtc());
    // A company of the directory with auto_answer opens (or refuses) at the second poll of a knock.
    if (_mine.value(u"status"_s).toString() == u"knock"_s) {
        // Any GET of the visits counts, with or without an id. The first after a knock makes it 1
        // and leaves it waiting; the second makes it 2 and applies the directory's answer. _expire
        // runs earlier, so a knock that has run out is not answered any more.
        ++_mine_polls;
        const int c_idx = index_of_id(_directory, _mine.value(u"company_id"_s).toString());
        const QString answer =
            c_idx >= 0 ? _directory.at(c_idx).toObject().value(u"auto_answer"_s).toString() : QString();
        if (_mine_polls >= 2 && (answer == u"in"_s || answer == u"no"_s))
            set_my_visit_status(answer);
    }
    QJsonObject doc = visits_document();
    // The poll of a waiting knock names it, and learns how it ended.
    const QString asked = QUrlQuery(query).queryItemValue(u"id"_s, QUrl::FullyDecoded);
    // visits_document() shows null once the visit is closed. Asking by id puts the record back in,
    // so the client can read "no", "gone" or "expired". The check for an empty id matters because
    // an empty _mine would match it.
    if (!asked.isEmpty() && asked == _mine.value(u"id"_s).toString())
        doc.insert(u"visit"_s, _mine);
    return {200, to_json(doc)};
}

AccountStub::Answer AccountStub::_knock(const QJsonObject& body)
{
    // Three words of the letters a to z joined by hyphens. The input is lowered first, so
    // "Red-Oak-Hill" passes, while digits or a fourth word do not.
    static const QRegularExpression shape(u"^[a-z]+-[a-z]+-[a-z]+$"_s);
    const QString address = body.value(u"address"_s).toString().trimmed().toLower();
    if (address.isEmpty() || !shape.match(address).hasMatch())
        return {400, error_body(u"bad_address"_s)};
    if (address == _company.value(u"address"_s).toString().toLower())
        return {409, error_body(u"own_company"_s)};
    int c_idx = -1;
    for (qsizetype i = 0; i < _directory.size(); ++i) {
        // There is no break, so the last record wins if two share an address.
        if (_directory.at(i).toObject().value(u"address"_s).toString().toLower() == address)
            c_idx = int(i);
    }
    if (c_idx < 0)
        return {404, error_body(u"no_such_address"_s)};
    const QJsonObject company = _directory.at(c_idx).toObject();
    // A record without `open` counts as open, and one without `busy` as not busy.
    if (!company.value(u"open"_s).toBool(true))
        return {409, error_body(u"host_closed"_s)};
    if (company.value(u"busy"_s).toBool())
        return {429, error_body(u"host_busy"_s)};

    // Replaces the earlier visit whatever its status, so the old id is no longer found in _mine.
    // The host's floors are copied in for set_my_visit_status() to pick from.
    _mine = QJsonObject{
        {u"id"_s, u"v-%1"_s.arg(_next_id++)},
        {u"status"_s, u"knock"_s},
        {u"company_id"_s, company.value(u"id"_s).toString()},
        {u"company_name"_s, company.value(u"name"_s).toString()},
        {u"owner_name"_s, company.value(u"owner_name"_s).toString()},
        {u"floors"_s, company.value(u"floors"_s).toArray()},
        {u"guest_name"_s, _boss_name},
        {u"guest_company"_s, _company.value(u"name"_s).toString()},
        {u"guest_account"_s, _account},
        {u"expires_at"_s, iso(QDateTime::currentDateTimeUtc().addSecs(KNOCK_LIFE_S))},
    };
    // Starts the count again, so a new knock also waits for its second poll.
    _mine_polls = 0;
    return {200, to_json(visits_document())};
}

AccountStub::Answer AccountStub::_answer_knock(const QString& id, const QJsonObject& body)
{
    const QJsonValue accept = body.value(u"accept"_s);
    if (!accept.isBool())
        return {400, error_body(u"bad_request"_s, u"`accept` must be true or false"_s)};
    const int idx = _visit_index(id);
    if (idx < 0)
        return {404, error_body(u"no_such_visit"_s)};
    QJsonObject v = _visits.at(idx).toObject();
    // The visit exists but was answered, ended or expired before, hence 409 and not 404.
    if (v.value(u"status"_s).toString() != u"knock"_s)
        return {409, error_body(u"knock_gone"_s)};
    if (accept.toBool()) {
        int inside = 0;
        for (const QJsonValue& g : std::as_const(_visits))
            inside += g.toObject().value(u"status"_s).toString() == u"in"_s ? 1 : 0;
        // The knock itself is not yet "in", so the count covers the others and at most MAX_GUESTS
        // are let in this way. A refusal here leaves the knock waiting, and it can be accepted
        // once somebody leaves.
        if (inside >= MAX_GUESTS)
            return {409, error_body(u"too_many_guests"_s)};
        v.insert(u"status"_s, u"in"_s);
        // Guests start on the company's first floor; with no floors the field is left out.
        if (!_floors.isEmpty())
            v.insert(u"floor"_s, _floors.first());
    } else {
        v.insert(u"status"_s, u"no"_s);
    }
    _visits.replace(idx, v);
    return {200, to_json(visits_document())};
}

AccountStub::Answer AccountStub::_end_visit(const QString& id)
{
    // One route serves both directions: the boss leaving his own visit, or sending off somebody
    // who is here. His own is tried first, and a closed one falls through to the search in
    // _visits.
    if (!id.isEmpty() && id == _mine.value(u"id"_s).toString() && is_open_status(_mine.value(u"status"_s).toString())) {
        set_my_visit_status(u"gone"_s);
        return {200, to_json(visits_document())};
    }
    const int idx = _visit_index(id);
    // Ending the same visit twice gives 404 the second time. The record itself stays as "gone", so
    // _report can still find it.
    if (idx < 0 || !is_open_status(_visits.at(idx).toObject().value(u"status"_s).toString()))
        return {404, error_body(u"no_such_visit"_s)};
    QJsonObject v = _visits.at(idx).toObject();
    v.insert(u"status"_s, u"gone"_s);
    _visits.replace(idx, v);
    return {200, to_json(visits_document())};
}

AccountStub::Answer AccountStub::_block(const QString& id)
{
    const int idx = _visit_index(id);
    if (idx < 0 || !is_open_status(_visits.at(idx).toObject().value(u"status"_s).toString()))
        return {404, error_body(u"no_such_visit"_s)};
    QJsonObject v = _visits.at(idx).toObject();
    // A waiting knock is refused with "no", and a guest already inside becomes "gone". The old
    // status is read before insert() overwrites it.
    v.insert(u"status"_s, v.value(u"status"_s).toString() == u"knock"_s ? u"no"_s : u"gone"_s);
    _visits.replace(idx, v);
    // _knocker_step checks _blocks for the account, so a blocked visitor does not knock again from
    // the timer.
    _add_block(v.value(u"guest_account"_s).toString(), v.value(u"guest_name"_s).toString(),
               v.value(u"guest_company"_s).toString());
    return {200, to_json(visits_document())};
}

AccountStub::Answer AccountStub::_report(const QString& id, const QJsonObject& body)
{
    const QString reason = body.value(u"reason"_s).toString();
    if (!REPORT_REASONS.contains(reason))
        return {400, error_body(u"bad_reason"_s, u"`reason` is one of %1"_s.arg(REPORT_REASONS.join(u", "_s)))};
    QString account;
    const int idx = _visit_index(id);
    // Unlike _end_visit and _block, this does not ask for an open visit, so a guest can be
    // reported after he has left.
    if (idx >= 0)
        account = _visits.at(idx).toObject().value(u"guest_account"_s).toString();
    else if (!id.isEmpty() && id == _mine.value(u"id"_s).toString())
        account = _mine.value(u"company_id"_s).toString();
    else
        return {404, error_body(u"no_such_visit"_s)};
    _reports.append(QJsonObject{{u"id"_s, id}, {u"reason"_s, reason}, {u"account"_s, account}});
    return {200, to_json({{u"reported"_s, true}})};
}
