/*
 * Talks to the account service and keeps its last answers for the screens. Calls leave through
 * _send by two routes: call_api runs independent requests, while the channel runs the floor list
 * refresh and floor changes one at a time, since each of their answers replaces the whole list in
 * _apply_document. Both routes read the finished reply through _outcome and name its failure with
 * _error_code. Whoever alters the list, the memberships or the visit then calls _sync_watchers
 * before emitting `changed`, so handlers see both in step. A one-second timer drives tick, which
 * renews stale data.
 */
#include "core/floors.h"

#include "core/app_log.h"
#include "core/failure.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {
const QString HOME_PREFIX = QStringLiteral("quorvel-home-");

bool same_node(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// `named` of a company: true when missing, else only a real true.
bool named_flag(const QJsonValue& v) { return v.isUndefined() || (v.isBool() && v.toBool()); }

// The bearer token may only travel encrypted, or stay on this machine.
bool acceptable_account_url(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses literal addresses and resolves no names, so any host name other than
    // `localhost` gives a null address and is refused for http.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

// The timer runs from construction on, but until token_fn is set enabled() is false and tick asks
// for no refresh.
Floors::Floors(QObject* parent) : QObject(parent), _nam(new QNetworkAccessManager(this)) {
    _timer.setInterval(1000);
    connect(&_timer, &QTimer::timeout, this, &Floors::tick);
    _timer.start();
}

Floors::~Floors() = default;

QString Floors::account_url() {
    QString text = qEnvironmentVariable("OFFICE_ACCOUNT_URL").trimmed();
    if (text.isEmpty())
        return QString::fromLatin1(DEFAULT_ACCOUNT_URL);
    // The paths appended in this class begin with "/", so a slash kept here would be doubled.
    if (text.endsWith(u'/'))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    if (acceptable_account_url(url))
        return text;
    static QString warned; // one line per refused value, not one per call
    if (warned != text) {
        warned = text;
        // Only scheme and host are logged, which keeps user info, path and query of the refused
        // value out of the log.
        AppLog::warn(QStringLiteral("account"),
                     QStringLiteral("OFFICE_ACCOUNT_URL 무시: https 주소나 루프백의 http 주소만 씁니다"),
                     {{QStringLiteral("scheme"), url.scheme()}, {QStringLiteral("host"), url.host()}});
    }
    return QString::fromLatin1(DEFAULT_ACCOUNT_URL);
}

QString Floors::_token() const { return token_fn ? token_fn() : QString(); }

bool Floors::enabled() const { return !_token().isEmpty(); }

// An id "a/b" becomes "a%2Fb"; unencoded, its slash would split it into two path segments.
QString Floors::encode_id(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

void Floors::set_timeouts_ms(int call_ms, int channel_ms) {
    // Zero or a negative value restores the default.
    _call_timeout_ms = call_ms > 0 ? call_ms : CALL_TIMEOUT_MS;
    _channel_timeout_ms = channel_ms > 0 ? channel_ms : CHANNEL_TIMEOUT_MS;
}

// The token is passed in, so the value sent is the one the caller found to be non-empty; token_fn
// is not asked again. The caller's finished handler must call deleteLater on the reply.
QNetworkReply* Floors::_send(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                             const QString& token, int timeout_ms) {
    QNetworkRequest req(QUrl(account_url() + path));
    req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A redirect would carry the Authorization header to wherever it points: answer it as a status.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // No body sends no bytes, whereas an empty object would be sent as "{}".
    const QByteArray data = body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray();
    QNetworkReply* reply = _nam->sendCustomRequest(req, method, data);
    // The reply is the timer's context, so deleting it cancels the shot. abort makes the reply
    // finish with a transport error, so a time-out ends in the same handler as a lost connection.
    QTimer::singleShot(timeout_ms, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    return reply;
}

// To be called once per reply, since readAll drains the body.
Floors::Outcome Floors::_outcome(QNetworkReply* reply) {
    Outcome o;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int err = int(reply->error());
    // Errors below 200 are transport errors (refused, time-out, abort, TLS, proxy): no answer arrived.
    // Higher ones only restate an HTTP status that did arrive.
    o.completed = status.isValid() && !(err > 0 && err < 200);
    // A reply cut off in mid-body may hold status 200 together with a transport error. It counts
    // as no answer, so a truncated list is not applied, and `status` stays 0.
    if (!o.completed)
        return o;
    o.status = status.toInt();
    // Text that is not JSON gives a null document, so an empty or HTML body leaves `data` empty
    // and body_is_object false without touching the status.
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    o.body_is_object = doc.isObject();
    if (o.body_is_object)
        o.data = doc.object();
    return o;
}

// {error: "bad_name"} gives "bad_name"; a 502 with an HTML page gives "502". The result goes to
// Failure::account, which shows a code without a row in brackets.
QString Floors::_error_code(const Outcome& o) {
    if (!o.completed)
        return QStringLiteral("network");
    const QJsonValue e = o.data.value(QStringLiteral("error"));
    if (e.isString() && !e.toString().isEmpty())
        return e.toString();
    return QString::number(o.status);
}

void Floors::call_api(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                      ApiCallback cb) {
    const QString token = _token();
    if (token.isEmpty()) {
        // Here cb runs before call_api returns, so a caller must have its own state ready before
        // the call, as refresh_memberships does with its busy flag.
        if (cb)
            cb(false, QJsonObject(), QStringLiteral("not_logged_in"), 0);
        return;
    }
    QNetworkReply* reply = _send(method, path, body, token, _call_timeout_ms);
    // With `this` as context, no callback runs once Floors is destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, cb = std::move(cb)] {
        reply->deleteLater();
        const Outcome o = _outcome(reply);
        if (!cb)
            return;
        if (!o.completed)
            cb(false, o.data, _error_code(o), 0);
        else if (o.status < 200 || o.status > 299)
            cb(false, o.data, _error_code(o), o.status);
        else
            cb(true, o.data, QString(), o.status);
    });
}

// --- the single-flight channel -------------------------------------------------------------------------

void Floors::_channel(ChannelCall call) {
    // Changes still waiting count as busy too: a change asked from a `changed` or `failed` handler while
    // the channel hands over to the next waiting one must go after it, not jump the line.
    if (_channel_reply || !_channel_queue.empty()) {
        // A refresh in flight already brings the newest list; a change must not be lost.
        if (call.change)
            _channel_queue.push_back(std::move(call));
        return;
    }
    _channel_start(std::move(call));
}

// Reads the token when the call goes out, not when it was queued: a change that waited through a
// logout is reported as not_logged_in, while a refresh without a token ends silently. Either way
// _channel_reply stays null, so the channel remains free.
void Floors::_channel_start(ChannelCall call) {
    const QString token = _token();
    if (token.isEmpty()) {
        if (call.change)
            _report(QStringLiteral("not_logged_in"), call.done);
        return;
    }
    QNetworkReply* reply = _send(call.method, call.path, call.body, token, _channel_timeout_ms);
    _channel_reply = reply;
    const bool change = call.change;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, change, done = std::move(call.done)] { _channel_done(reply, change, done); });
}

void Floors::_channel_done(QNetworkReply* reply, bool change, const DoneCallback& done) {
    reply->deleteLater();
    // Cleared before any handler runs, so that a change asked from `changed` or `done` can start
    // at once when none is waiting.
    _channel_reply = nullptr;
    const Outcome o = _outcome(reply);
    const bool ok_status = o.completed && o.status >= 200 && o.status <= 299;
    if (ok_status && o.body_is_object) {
        // Emits `changed` itself, so `done` runs with the new list already in place.
        _apply_document(o.data);
        if (done)
            done(true, QString());
    } else if (change && !ok_status) {
        _report(_error_code(o), done);
    } else if (done) {
        // Reached by a change whose 2xx answer held no JSON object: only changes carry `done`, and
        // their other failures went to _report above.
        done(false, tr("층 목록을 받지 못했습니다 (%1)").arg(QString::number(o.status)));
    } else {
        // Ends a failed refresh, or a change without `done` whose 2xx answer held no object. The
        // last known list is kept.
        const QJsonValue e = o.data.value(QStringLiteral("error"));
        const QString what = e.isString() && !e.toString().isEmpty() ? e.toString() : QString::number(o.status);
        emit failed(tr("층 목록을 받지 못했습니다 (%1)").arg(what));
    }
    // Waiting changes go out one after another, each on the free channel.
    while (!_channel_reply && !_channel_queue.empty()) {
        // Taken off the queue before it starts, because _channel_start can run handlers that add
        // to the queue. Without a token it leaves _channel_reply null, so the loop goes on and
        // each waiting change gets its own failure report; with one, the loop stops until that
        // reply finishes.
        ChannelCall next = std::move(_channel_queue.front());
        _channel_queue.pop_front();
        _channel_start(std::move(next));
    }
}

// Takes the document as the complete state: a missing `floors` empties the list and a missing
// `company` clears the company fields. Only `max_floors` keeps its old value when it is missing or
// not a whole number.
void Floors::_apply_document(const QJsonObject& doc) {
    const QJsonObject c = doc.value(QStringLiteral("company")).toObject();
    company = c.value(QStringLiteral("name")).toString();
    company_id = c.value(QStringLiteral("id")).toString();
    names_supported = doc.contains(QStringLiteral("boss_name"));
    company_named = named_flag(c.value(QStringLiteral("named")));
    company_address = c.value(QStringLiteral("address")).toString();
    boss_name = doc.value(QStringLiteral("boss_name")).toString();
    const QJsonValue mf = doc.value(QStringLiteral("max_floors"));
    if (mf.isDouble())
        max_floors = mf.toInt(max_floors);
    list = doc.value(QStringLiteral("floors")).toArray();
    _loaded = true;
    // Answers to floor changes count as refreshes too, so a rename puts off the next timed one.
    _last_refresh_ms = _clock->mono_ms();
    _sync_watchers();
    emit changed();
}

void Floors::refresh() {
    if (!enabled()) {
        _loaded = false;
        // Emits only when there was something to drop, so repeated calls without a token stay
        // quiet.
        if (!list.isEmpty() || !memberships.isEmpty()) {
            list = QJsonArray();
            memberships = QJsonArray();
            _sync_watchers();
            emit changed();
        }
        return;
    }
    // May be dropped by a busy channel; the memberships are still asked for, as they have a busy
    // flag of their own.
    _channel({QByteArrayLiteral("GET"), QStringLiteral("/floors"), std::nullopt, false});
    refresh_memberships();
}

void Floors::refresh_memberships() {
    if (_memberships_busy || !enabled())
        return;
    // Set before call_api, which may call back at once if the token has just gone; set afterwards,
    // the flag would stay true and block later refreshes.
    _memberships_busy = true;
    call_api("GET", QStringLiteral("/memberships"), std::nullopt,
             [this](bool ok, const QJsonObject& data, const QString&, int code) {
                 _memberships_busy = false;
                 // Only success, 404 and 405 alter the memberships. After a time-out or a 500 the
                 // last known ones stay and nothing is emitted.
                 if (ok)
                     memberships = data.value(QStringLiteral("memberships")).toArray();
                 else if (code == 404 || code == 405) // a service without memberships
                     memberships = QJsonArray();
                 else
                     return;
                 _sync_watchers();
                 emit changed();
             });
}

void Floors::rename_floor(const QString& id, const QString& name) {
    _channel({QByteArrayLiteral("PATCH"), QStringLiteral("/floors/") + encode_id(id),
              QJsonObject{{QStringLiteral("name"), name}}, true});
}

void Floors::move_floor(const QString& id, int order, DoneCallback done) {
    _channel({QByteArrayLiteral("PATCH"), QStringLiteral("/floors/") + encode_id(id),
              QJsonObject{{QStringLiteral("order"), order}}, true, std::move(done)});
}

void Floors::remove_floor(const QString& id) {
    _channel({QByteArrayLiteral("DELETE"), QStringLiteral("/floors/") + encode_id(id), std::nullopt, true});
}

// A failure goes to one place: a caller with `done` handles it alone, and `failed` is not emitted
// as well.
void Floors::_report(const QString& err, const DoneCallback& done) {
    const QString text = Failure::account(err, tr("바꾸지 못했어요"));
    if (done)
        done(false, text);
    else
        emit failed(text);
}

// The answer holds the company's fields at its top level and is no floors document; run through
// the channel, it would empty the list in _apply_document.
void Floors::rename_company(const QString& name, DoneCallback done) {
    call_api("PATCH", QStringLiteral("/company"), QJsonObject{{QStringLiteral("name"), name}},
             [this, name, done = std::move(done)](bool ok, const QJsonObject& data, const QString& err, int) {
                 if (!ok) {
                     _report(err, done);
                     return;
                 }
                 const QJsonValue n = data.value(QStringLiteral("name"));
                 // The service's spelling of the name wins over the one asked for, which only
                 // fills in when the answer has none.
                 company = n.isString() ? n.toString() : name;
                 company_named = named_flag(data.value(QStringLiteral("named")));
                 const QJsonValue a = data.value(QStringLiteral("address"));
                 if (a.isString())
                     company_address = a.toString();
                 emit changed();
                 if (done)
                     done(true, QString());
             });
}

void Floors::set_boss_name(const QString& name, DoneCallback done) {
    call_api("PATCH", QStringLiteral("/me"), QJsonObject{{QStringLiteral("boss_name"), name}},
             [this, name, done = std::move(done)](bool ok, const QJsonObject& data, const QString& err, int) {
                 if (!ok) {
                     _report(err, done);
                     return;
                 }
                 const QJsonValue n = data.value(QStringLiteral("boss_name"));
                 boss_name = n.isString() ? n.toString() : name;
                 emit changed();
                 if (done)
                     done(true, QString());
             });
}

// --- memberships and the visit -------------------------------------------------------------------------

void Floors::add_membership(const QJsonObject& m) {
    if (m.isEmpty())
        return;
    const QJsonValue id = m.value(QStringLiteral("id"));
    bool replaced = false;
    for (qsizetype i = 0; i < memberships.size(); ++i) {
        // Compares JSON values with their type: the text "7" and the number 7 are different ids.
        if (memberships.at(i).toObject().value(QStringLiteral("id")) == id) {
            memberships.replace(i, m);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        memberships.append(m);
    _sync_watchers();
    emit changed();
}

void Floors::set_visit(const QJsonObject& v) {
    const auto floors_text = [](const QJsonObject& o) {
        return QJsonDocument(o.value(QStringLiteral("floors")).toArray()).toJson(QJsonDocument::Compact);
    };
    // Must be worked out before `visit` is overwritten. `floors` is compared as compact JSON text,
    // `floor` only by whether it is an object.
    const bool same = v.value(QStringLiteral("id")) == visit.value(QStringLiteral("id")) &&
                      v.value(QStringLiteral("floor")).isObject() == visit.value(QStringLiteral("floor")).isObject() &&
                      floors_text(v) == floors_text(visit);
    // Stored even when nothing relevant differs, so that changes in other fields, such as
    // `owner_name`, are kept without a signal.
    visit = v;
    if (same)
        return;
    _sync_watchers();
    emit changed();
}

QJsonArray Floors::member_floors() const {
    QJsonArray out;
    // Without a `floor` object the visit adds nothing, even if it has `floors`.
    const QJsonValue vf = visit.value(QStringLiteral("floor"));
    if (vf.isObject()) {
        QJsonArray floors = visit.value(QStringLiteral("floors")).toArray();
        // A visit that names only its one floor is treated as a list of that floor.
        if (floors.isEmpty())
            floors = QJsonArray{vf};
        // Shaped like a membership, so readers of `member` handle both kinds alike; `visit` true
        // tells them apart, and the empty `perms` grants nothing.
        const QJsonObject pseudo{
            {QStringLiteral("visit"), true},
            {QStringLiteral("id"), visit.value(QStringLiteral("id"))},
            {QStringLiteral("company_name"), visit.value(QStringLiteral("company_name"))},
            {QStringLiteral("owner_name"), visit.value(QStringLiteral("owner_name"))},
            {QStringLiteral("floors"), floors},
            {QStringLiteral("perms"), QJsonArray()},
        };
        for (const QJsonValue& f : floors) {
            QJsonObject copy = f.toObject();
            copy.insert(QStringLiteral("member"), pseudo);
            out.append(copy);
        }
    }
    for (const QJsonValue& mv : memberships) {
        const QJsonObject m = mv.toObject();
        for (const QJsonValue& f : m.value(QStringLiteral("floors")).toArray()) {
            QJsonObject copy = f.toObject();
            copy.insert(QStringLiteral("member"), m);
            out.append(copy);
        }
    }
    return out;
}

QJsonObject Floors::floor_of(const QString& node) const {
    // The order decides when a node occurs twice: own floors, then the visit's, then the
    // memberships'.
    for (const QJsonArray& floors : {list, member_floors()}) {
        for (const QJsonValue& f : floors) {
            const QJsonObject o = f.toObject();
            if (same_node(o.value(QStringLiteral("node")).toString(), node))
                return o;
        }
    }
    return QJsonObject();
}

QJsonObject Floors::member_of(const QString& node) const {
    // An own floor wins over a membership with the same node. Between a visit and a membership the
    // visit's record is found first, as member_floors puts it in front.
    if (number_of(node) > 0)
        return QJsonObject();
    for (const QJsonValue& f : member_floors()) {
        const QJsonObject o = f.toObject();
        if (same_node(o.value(QStringLiteral("node")).toString(), node))
            return o.value(QStringLiteral("member")).toObject();
    }
    return QJsonObject();
}

QString Floors::name_of(const QString& node) const {
    const QJsonObject f = floor_of(node);
    if (!f.isEmpty())
        return f.value(QStringLiteral("name")).toString();
    // "quorvel-home-attic" gives "attic"; a node without the prefix is returned whole.
    return node.startsWith(HOME_PREFIX, Qt::CaseInsensitive) ? node.mid(HOME_PREFIX.size()) : node;
}

// The first own floor gives 1, which leaves 0 free to mean "not an own floor", as member_of relies
// on.
int Floors::number_of(const QString& node) const {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (same_node(list.at(i).toObject().value(QStringLiteral("node")).toString(), node))
            return int(i) + 1;
    }
    return 0;
}

// --- the timer -----------------------------------------------------------------------------------------

void Floors::tick() {
    // The comparison is strict: at 30000 ms nothing happens, at 30001 ms a refresh goes out.
    if (enabled() && !paused && _clock->mono_ms() - _last_refresh_ms > REFRESH_EVERY_MS) {
        // Set before the answer arrives, so a failing service is asked again after a full interval
        // and not at every one-second step.
        _last_refresh_ms = _clock->mono_ms();
        refresh();
    }
    _tick_watchers();
}
