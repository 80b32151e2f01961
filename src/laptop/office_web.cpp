/*
 * Picks the native web view that can lay a page over the app's window and builds the web address
 * of an office app's page. EmbeddedView::shared() hands out one view at a time, and the Android
 * and iOS views pass their calls straight on to their platform's service. office_page_url uses no
 * view: it turns a path from the home PC into a full address or refuses it with an error text.
 */
#include "laptop/office_web.h"

#include "core/android_plugin.h"
#include "core/ios_ui.h"

#include <QCoreApplication>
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

} // namespace

EmbeddedView& EmbeddedView::shared()
{
    // A view put in place by set_shared wins before the platform is asked at all.
    if (g_shared)
        return *g_shared;
    // Built on the first call that gets here and kept until the program ends, so a returned
    // reference stays valid. Availability is asked anew on each call.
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
    // With a window 800 high and a keyboard of 300, the keyboard's top is at 500: a rectangle at y
    // 100 and 600 high becomes 400 high. One at y 520 would get -20 and is raised to 1.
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

bool IosEmbeddedView::available() const { return IosUI::available(); }
void IosEmbeddedView::open(const QString& url, const QRect& rect) { IosUI::shared().open_embedded(url, rect); }
void IosEmbeddedView::set_rect(const QRect& rect) { IosUI::shared().set_embedded_rect(rect); }
void IosEmbeddedView::close() { IosUI::shared().close_embedded(); }

QStringList FakeEmbeddedView::ops() const
{
    QStringList out;
    for (const Call& c : calls)
        out.append(c.op);
    return out;
}

// `error` must point to a string. It is written only on a refusal, so judge the outcome by the
// returned address and not by an old text in *error.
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
    // Checked again on the finished address: whatever the path held, the result must still point
    // to the given host and port over http.
    if (!url.isValid() || url.host() != base.host() || url.port() != port || url.scheme() != u"http"_s)
        return refuse();
    return url;
}
