// HomeStub: guests leave when their visit ends at the account service. With Options::account_url the
// stand-in asks the service, as this company's home PC, which guests are inside and who its executives
// are; it closes the connections of every guest no longer inside, whoever ended the visit and however,
// and a key whose record is a guest's connects as an executive once the service names its account so.
#include "home/home_stub.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace {
constexpr int CALL_TIMEOUT_MS = 5000;
constexpr int MAX_ACCOUNT = 200; // an account id is short
} // namespace

struct HomeStub::GuestWatch {
    QUrl url; // <account_url>/visits
    QTimer timer;
    QNetworkAccessManager nam;
    QPointer<QNetworkReply> reply; // a poll in flight
    QHash<QString, QJsonObject> members; // account -> the executive's role record, as last told
};

QJsonObject HomeStub::_member_me(const QJsonObject& me) const
{
    if (!_guest_watch || me.value(u"role"_s).toString() != u"guest"_s)
        return me;
    return _guest_watch->members.value(me.value(u"account"_s).toString(), me);
}

bool HomeStub::_start_guest_watch(QString* error)
{
    if (_options.account_url.isEmpty())
        return true;
    const QUrl base(_options.account_url);
    const QString host = base.host();
    const bool loopback = host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
    if (!base.isValid() || base.scheme() != u"http"_s || !loopback) {
        *error = u"the account service must be an http address on loopback: %1"_s.arg(base.toDisplayString());
        return false;
    }
    if (_options.account_token.isEmpty()) {
        *error = u"the account service needs this home PC's key"_s;
        return false;
    }
    _guest_watch = std::make_shared<GuestWatch>();
    QString path = base.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    _guest_watch->url = base;
    _guest_watch->url.setPath(path + u"/visits"_s);
    _guest_watch->timer.setInterval(qMax(50, _options.account_poll_ms));
    connect(&_guest_watch->timer, &QTimer::timeout, this, &HomeStub::_poll_guests);
    _guest_watch->timer.start();
    return true;
}

void HomeStub::_poll_guests()
{
    GuestWatch& w = *_guest_watch;
    if (w.reply)
        return;
    QNetworkRequest req(w.url);
    req.setRawHeader("Authorization", "Bearer " + _options.account_token.toUtf8());
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(CALL_TIMEOUT_MS);
    QNetworkReply* reply = w.nam.get(req);
    w.reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject doc = QJsonDocument::fromJson(reply->readAll()).object();
        // Only a whole answer tells who is inside: a failed or odd one drops nobody.
        const QJsonValue guests = doc.value(u"guests"_s);
        if (reply->error() != QNetworkReply::NoError || status != 200 || !guests.isArray())
            return;
        QHash<QString, QJsonObject> members;
        for (const QJsonValue& m : doc.value(u"members"_s).toArray()) {
            const QJsonObject member = m.toObject();
            const QString account = member.value(u"account"_s).toString();
            if (account.isEmpty())
                continue;
            QJsonObject me = member;
            me.insert(u"role"_s, u"exec"_s);
            members.insert(account, me);
        }
        _guest_watch->members = members;
        QSet<QString> inside;
        for (const QJsonValue& g : guests.toArray()) {
            const QJsonObject visit = g.toObject();
            if (visit.value(u"status"_s).toString() == u"in"_s)
                inside.insert(visit.value(u"guest_account"_s).toString());
        }
        _drop_guests(inside);
    });
}

void HomeStub::_drop_guests(const QSet<QString>& inside)
{
    // Closing reports the end at once, which changes the list: collect first.
    QList<QPointer<QWebSocket>> gone;
    for (const auto& client : _clients) {
        const QJsonObject& me = client->session.me;
        if (me.value(u"role"_s).toString() != u"guest"_s)
            continue;
        const QString account = me.value(u"account"_s).toString();
        if (account.isEmpty() || !inside.contains(account))
            gone.append(client->session.socket);
    }
    for (const QPointer<QWebSocket>& socket : gone) {
        if (socket)
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, u"the visit is over"_s);
    }
}

void HomeStub::_install_guest_handlers()
{
    // The owner sends a guest out at once: every connection of that guest's account closes (his visit
    // ends at the account service, which the app asks for itself).
    _handlers.insert(u"guest.kick"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        if (_role_of(session) != u"owner"_s) {
            *error = _say(u"손님은 사장님만 내보낼 수 있어요"_s, u"Only the owner sends a guest out"_s);
            *code = u"forbidden"_s;
            return QJsonObject();
        }
        const QJsonValue account = req.value(u"account"_s);
        if (!account.isString() || account.toString().isEmpty() || account.toString().size() > MAX_ACCOUNT) {
            *error = _say(u"`account`는 손님의 계정이어야 해요"_s, u"`account` must be the guest's account"_s);
            *code = u"bad_request"_s;
            return QJsonObject();
        }
        // Closing reports the end at once, which changes the list: collect first.
        QList<QPointer<QWebSocket>> gone;
        for (const auto& client : _clients) {
            if (_role_of(client->session) == u"guest"_s &&
                client->session.me.value(u"account"_s).toString() == account.toString())
                gone.append(client->session.socket);
        }
        for (const QPointer<QWebSocket>& socket : gone) {
            if (socket)
                socket->close(QWebSocketProtocol::CloseCodePolicyViolated, u"sent out by the owner"_s);
        }
        return QJsonObject{{u"kicked"_s, int(gone.size())}};
    });
}
