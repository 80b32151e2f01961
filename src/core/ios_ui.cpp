/*
 * Sends commands to a local HTTP server as POSTs and learns what came of them by polling the same
 * server on a timer. The public calls go through _send and post, which don't look at the reply, so
 * outcomes arrive later as signals from _on_events. The token is read once, at construction: the
 * token file must be there before shared() is first called, and a changed one counts only after
 * reset_shared().
 */
#include "core/ios_ui.h"

#include "core/app_paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

namespace {
IosUI* g_shared = nullptr;
}

bool IosUI::available() {
    bool ios = false;
#ifdef Q_OS_IOS
    ios = true;
#endif
    // The override wins in both directions, but the token file is required either way.
    if (ios_override)
        ios = *ios_override;
    return ios && QFile::exists(AppPaths::user_file(TOKEN_FILE));
}

int IosUI::port() {
    return _port;
}

QString IosUI::read_token() {
    QFile f(AppPaths::user_file(TOKEN_FILE));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Trimming drops a trailing line break, which must not end up in the request header.
    return QString::fromUtf8(f.read(4096)).trimmed();
}

IosUI& IosUI::shared() {
    if (!g_shared)
        g_shared = new IosUI(nullptr);
    return *g_shared;
}

// References obtained from shared() dangle after this; the next shared() builds a new object.
void IosUI::reset_shared() {
    delete g_shared;
    g_shared = nullptr;
}

IosUI::IosUI(QObject* parent) : QObject(parent), _token(read_token()) {
    _http = new QNetworkAccessManager(this);
    _timer.setInterval(POLL_MS);
    connect(&_timer, &QTimer::timeout, this, &IosUI::_poll);
    _timer.start();
}

void IosUI::_send(const QString& kind, const QString& url, const QString& title, const QRect& rect) {
    // Encoding keeps an & inside a value from splitting the query ("a&b" becomes "a%26b"). The
    // three values go into one arg() call because chained calls would take such a %26 for a place
    // marker.
    QString query = QStringLiteral("kind=%1&url=%2&title=%3")
                        .arg(QString::fromLatin1(QUrl::toPercentEncoding(kind)), QString::fromLatin1(QUrl::toPercentEncoding(url)),
                             QString::fromLatin1(QUrl::toPercentEncoding(title)));
    // A rect with zero width or height is left out of the command altogether.
    if (rect.width() != 0 && rect.height() != 0)
        query += QStringLiteral("&rect=%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    QUrl address(QStringLiteral("http://127.0.0.1/ui"));
    address.setQuery(query, QUrl::StrictMode);
    post(_http, address, _token);
}

void IosUI::post(QNetworkAccessManager* http, QUrl address, const QString& token) {
    address.setPort(port());
    QNetworkRequest request(address);
    request.setRawHeader("x-link-token", token.toUtf8());
    request.setTransferTimeout(COMMAND_TIMEOUT_MS);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    QNetworkReply* reply = http->post(request, QByteArray());
    if (reply)
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void IosUI::play_video(const QString& url, const QString& title) { _send(QStringLiteral("video"), url, title); }
void IosUI::open_web(const QString& url) { _send(QStringLiteral("web"), url); }
void IosUI::close_web() { _send(QStringLiteral("close")); }
void IosUI::open_embedded(const QString& url, const QRect& rect) { _send(QStringLiteral("embed"), url, {}, rect); }
void IosUI::set_embedded_rect(const QRect& rect) { _send(QStringLiteral("embed_rect"), {}, {}, rect); }
void IosUI::close_embedded() { _send(QStringLiteral("embed_close")); }

void IosUI::pick_images(int max_count) {
    // Paths left from an unfinished pick must not join this one. The count travels in the title
    // field.
    _picked.clear();
    _send(QStringLiteral("pick_image"), {}, QString::number(max_count));
}

void IosUI::_poll() {
    if (_poll_reply)
        return; // one poll at a time
    QUrl address(QStringLiteral("http://127.0.0.1/uievents"));
    address.setPort(port());
    QNetworkRequest request(address);
    request.setRawHeader("x-link-token", _token.toUtf8());
    request.setTransferTimeout(POLL_TIMEOUT_MS);
    QNetworkReply* reply = _http->get(request);
    if (!reply)
        return;
    _poll_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (_poll_reply == reply)
            _poll_reply = nullptr;
        if (reply->error() != QNetworkReply::NoError ||
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        // At most 1 MiB is read; a longer body is cut, fails to parse and loses its whole batch of
        // events.
        _on_events(reply->read(1 << 20));
    });
}

void IosUI::_on_events(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isArray())
        return;
    for (const QJsonValue& v : doc.array()) {
        const QString event = v.toString();
        if (event.startsWith(QLatin1String("video_closed "))) {
            emit video_closed(event.mid(13));
        } else if (event == QLatin1String("web_closed")) {
            emit web_closed();
        } else if (event.startsWith(QLatin1String("picked_image "))) {
            // Paths gather here, across polls if need be, until picked_done; 13 is the prefix
            // length with its space.
            _picked << event.mid(13);
        } else if (event == QLatin1String("picked_done")) {
            // Copied and cleared before the signal, so a handler may start another pick at once.
            const QStringList paths = _picked;
            _picked.clear();
            emit images_picked(paths);
        }
    }
}
