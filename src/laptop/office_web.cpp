#include "laptop/office_web.h"

#include "core/android_plugin.h"
#include "core/app_paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Not available anywhere: pages open in the system browser.
class NoEmbeddedView : public EmbeddedView {
public:
    [[nodiscard]] bool available() const override { return false; }
    void open(const QString&, const QRect&) override {}
    void set_rect(const QRect&) override {}
    void close() override {}
};

EmbeddedView* g_shared = nullptr;

QString ios_token()
{
    QFile f(AppPaths::user_dir() + u"/link/ctl-token"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(4096)).trimmed();
}

} // namespace

EmbeddedView& EmbeddedView::shared()
{
    if (g_shared)
        return *g_shared;
    static AndroidEmbeddedView android;
    static IosEmbeddedView ios;
    static NoEmbeddedView none;
    if (android.available())
        return android;
    if (ios.available())
        return ios;
    return none;
}

void EmbeddedView::set_shared(EmbeddedView* view) { g_shared = view; }

QRect EmbeddedView::above_keyboard(const QRect& rect, int window_h, int keyboard_h)
{
    if (keyboard_h <= 0)
        return rect;
    const int keyboard_top = window_h - keyboard_h;
    QRect r = rect;
    r.setHeight(qMax(1, qMin(rect.height(), keyboard_top - rect.y())));
    return r;
}

bool AndroidEmbeddedView::available() const { return AndroidPlugin::shared().present(); }

void AndroidEmbeddedView::open(const QString& url, const QRect& r)
{
    AndroidPlugin::shared().openEmbedded(url, r.x(), r.y(), r.width(), r.height());
}

void AndroidEmbeddedView::set_rect(const QRect& r) { AndroidPlugin::shared().setEmbeddedRect(r.x(), r.y(), r.width(), r.height()); }

void AndroidEmbeddedView::close() { AndroidPlugin::shared().closeEmbedded(); }

bool IosEmbeddedView::available() const
{
#ifdef Q_OS_IOS
    return QFile::exists(AppPaths::user_dir() + u"/link/ctl-token"_s);
#else
    return false;
#endif
}

QUrl IosEmbeddedView::command_url(const QString& kind, const QString& url, const QRect& rect)
{
    QUrl u;
    u.setScheme(u"http"_s);
    u.setHost(u"127.0.0.1"_s);
    u.setPort(PORT);
    u.setPath(u"/ui"_s);
    QString query = u"kind=%1&url=%2&title="_s.arg(kind, QString::fromLatin1(QUrl::toPercentEncoding(url)));
    if (rect.width() != 0 && rect.height() != 0)
        query += u"&rect=%1,%2,%3,%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    u.setQuery(query, QUrl::StrictMode);
    return u;
}

void IosEmbeddedView::_send(const QString& kind, const QString& url, const QRect& rect)
{
    static QNetworkAccessManager* nam = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request(command_url(kind, url, rect));
    request.setRawHeader("x-link-token", ios_token().toUtf8());
    request.setTransferTimeout(8000);
    QNetworkReply* reply = nam->post(request, QByteArray());
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void IosEmbeddedView::open(const QString& url, const QRect& rect) { _send(u"embed"_s, url, rect); }
void IosEmbeddedView::set_rect(const QRect& rect) { _send(u"embed_rect"_s, {}, rect); }
void IosEmbeddedView::close() { _send(u"embed_close"_s, {}, {}); }

QStringList FakeEmbeddedView::ops() const
{
    QStringList out;
    for (const Call& c : calls)
        out.append(c.op);
    return out;
}

QUrl office_page_url(const QString& host, int port, const QString& path, QString* error)
{
    const auto refuse = [error] {
        *error = QCoreApplication::translate("BossLaptop", "집 PC가 보낸 앱 주소가 올바르지 않아요");
        return QUrl();
    };
    // Exactly one leading "/" (a second one, or a backslash that browsers read as one, would name a host).
    if (!path.startsWith(u'/') || path.startsWith(u"//"_s) || path.contains(u'\\'))
        return refuse();
    const QUrl relative(path, QUrl::StrictMode);
    if (!relative.isValid() || !relative.scheme().isEmpty() || !relative.authority().isEmpty())
        return refuse();
    QUrl base;
    base.setScheme(u"http"_s);
    base.setHost(host);
    base.setPort(port);
    base.setPath(u"/"_s);
    if (!base.isValid() || base.host().isEmpty())
        return refuse();
    const QUrl url = base.resolved(relative);
    if (!url.isValid() || url.host() != base.host() || url.port() != port || url.scheme() != u"http"_s)
        return refuse();
    return url;
}
