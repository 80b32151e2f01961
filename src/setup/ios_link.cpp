/*
 * Mirrors the link state held by the iOS shell and passes commands to it over HTTP on 127.0.0.1. A
 * timer fetches /state and swaps the whole answer into _state, from which the getters reply at
 * once without waiting for the network. Commands go out through _post() and nothing here reads
 * their results; their effect shows up in a later poll. start(), stop() and reset() also write the
 * expected status locally and raise _gen, so that a poll sent before them can't overwrite it.
 */
#include "setup/ios_link.h"

#include "core/ios_ui.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

bool IosLink::available() {
    return IosUI::available();
}

// Polling begins here and not in start(), so status() can report what the shell's link is doing
// before any command was given. The token is read once and used for every request of this object.
IosLink::IosLink(const Clock* clock, QObject* parent)
    : LinkBackend(parent), _clock(clock ? clock : &Clock::system()), _token(IosUI::read_token()), _floors(_clock) {
    _state.insert(QStringLiteral("status"), STATUS_IDLE);
    _http = new QNetworkAccessManager(this);
    _timer.setInterval(POLL_MS);
    connect(&_timer, &QTimer::timeout, this, &IosLink::_poll);
    _timer.start();
}

IosLink::~IosLink() = default;

// "busy" is left out, so has("busy") is false for this link and the base class default stays in
// place.
QStringList IosLink::optional_methods() const {
    return {QStringLiteral("setLang"), QStringLiteral("log"), QStringLiteral("refreshToken"), QStringLiteral("openFloor"),
            QStringLiteral("ensure")};
}

QString IosLink::_text(const char* key) const {
    return _state.value(QLatin1String(key)).toString();
}

QString IosLink::status() {
    const QString s = _text("status");
    return s.isEmpty() ? STATUS_IDLE : s;
}

void IosLink::_post(const QString& path, const QUrlQuery& query) {
    QUrl address(QStringLiteral("http://127.0.0.1") + path);
    address.setQuery(query);
    IosUI::post(_http, address, _token);
}

// Every local status change has to go through here: without the new _gen, the answer to a poll
// already under way would put the old status back.
void IosLink::_set_local(const QString& status) {
    ++_gen;
    _state.insert(QStringLiteral("status"), status);
}

// Clears the login address and error of an earlier attempt, so the screen doesn't show them until
// the next poll. The remembered language is posted ahead of /start.
void IosLink::start(int local_port) {
    _set_local(STATUS_CONNECTING);
    _state.insert(QStringLiteral("authUrl"), QString());
    _state.insert(QStringLiteral("lastError"), QString());
    _grace_until = _clock->mono_ms() + GRACE_MS;
    if (!_lang.isEmpty())
        _post(QStringLiteral("/lang"), QUrlQuery{{QStringLiteral("l"), QString::fromLatin1(QUrl::toPercentEncoding(_lang))}});
    _post(QStringLiteral("/start"), QUrlQuery{{QStringLiteral("port"), QString::number(local_port)}});
}

void IosLink::stop() {
    _set_local(STATUS_IDLE);
    _post(QStringLiteral("/stop"), {});
}

void IosLink::reset() {
    _set_local(STATUS_IDLE);
    _post(QStringLiteral("/reset"), {});
}

void IosLink::openLogin(const QString&) {
    // The shell shows its own login page; the address is not sent.
    _post(QStringLiteral("/openlogin"), {});
}

// The node is percent-encoded before it enters QUrlQuery, which leaves a "+" as it is; encoded
// first, "a+b" travels as "a%2Bb" and can't be read as a space.
void IosLink::setTarget(const QString& node, int port) {
    _post(QStringLiteral("/target"), QUrlQuery{{QStringLiteral("host"), QString::fromLatin1(QUrl::toPercentEncoding(node))},
                                              {QStringLiteral("port"), QString::number(port)}});
}

// The code is kept even when it is empty, and start() sends it again; an empty one is not posted
// at either place.
void IosLink::setLang(const QString& code) {
    _lang = code;
    if (!code.isEmpty())
        _post(QStringLiteral("/lang"), QUrlQuery{{QStringLiteral("l"), QString::fromLatin1(QUrl::toPercentEncoding(code))}});
}

void IosLink::refreshToken() {
    _post(QStringLiteral("/refresh-token"), {});
}

void IosLink::ensure() {
    _post(QStringLiteral("/ensure"), {});
}

// Answers from the floor table of the last poll. For a floor not listed there it returns 0 and
// posts /floor, at the pace FloorPorts sets, so the caller has to ask again until a poll brings
// the port.
int IosLink::openFloor(const QString& node, int port) {
    return _floors.open(node, port, _text("floors"), [this](const QString& lower, int home_port) {
        _post(QStringLiteral("/floor"), QUrlQuery{{QStringLiteral("host"), QString::fromLatin1(QUrl::toPercentEncoding(lower))},
                                                  {QStringLiteral("port"), QString::number(home_port)}});
    });
}

void IosLink::reattached() {
    _poll_pending = false;
    if (_poll_reply)
        _poll_reply->disconnect(this);
    _poll_reply = nullptr;
}

// One request at a time: a silent server holds a poll for up to 4000 ms, and the 500 ms ticks in
// between return here.
void IosLink::_poll() {
    if (_poll_pending)
        return;
    QUrl address(QStringLiteral("http://127.0.0.1/state"));
    address.setPort(IosUI::port());
    QNetworkRequest request(address);
    request.setRawHeader("x-link-token", _token.toUtf8());
    request.setTransferTimeout(POLL_TIMEOUT_MS);
    QNetworkReply* reply = _http->get(request);
    if (!reply)
        return;
    _poll_pending = true;
    _poll_reply = reply;
    const int gen = _gen;
    connect(reply, &QNetworkReply::finished, this, [this, reply, gen] {
        reply->deleteLater();
        // _poll_reply names the one request whose answer counts; a reply given up by reattached()
        // must not clear the flag of its successor.
        if (_poll_reply != reply)
            return;
        _poll_reply = nullptr;
        _poll_pending = false;
        // A failed poll keeps the last known state instead of reporting an error; the next tick
        // tries again.
        if (reply->error() != QNetworkReply::NoError ||
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        // At most 1 MiB is read. A longer body is cut off, no longer parses as an object and is
        // dropped by the check below.
        const QJsonDocument doc = QJsonDocument::fromJson(reply->read(1 << 20));
        // A state asked for before the last local change (start, stop, reset) is stale.
        if (!doc.isObject() || gen != _gen)
            return;
        QJsonObject next;
        const QJsonObject got = doc.object();
        // A key that is absent or not a string becomes empty, so values of the previous poll don't
        // linger.
        for (const char* key : {"status", "authUrl", "lastError", "log", "accessToken", "floors"})
            next.insert(QLatin1String(key), got.value(QLatin1String(key)).toString());
        if (next.value(QStringLiteral("status")).toString().isEmpty())
            next.insert(QStringLiteral("status"), STATUS_IDLE);
        // Shortly after start() the shell may still say "idle", which would look like a failed
        // start. With start() at 10000 ms the grace lasts until 13000: "idle" at 10500 is shown as
        // "connecting". A "login" at 11000 ends the grace, so an "idle" at 11500 is shown as it
        // is.
        if (_grace_until > 0 && _clock->mono_ms() < _grace_until &&
            next.value(QStringLiteral("status")).toString() == STATUS_IDLE)
            next.insert(QStringLiteral("status"), STATUS_CONNECTING);
        else
            _grace_until = 0;
        _state = next;
    });
}
