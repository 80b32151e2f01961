// The laptop's office apps against the stand-in home server: the dock icons from the list (level rules,
// colours, order, badge, stale icons, failed and late lists), opening a page in the browser or in the
// phone's native view (a recording fake) with its placing, tracking and way back, refused addresses,
// and a guest's request.
#include "core/android_plugin.h"
#include "core/bridge_client.h"
#include "core/peer_text.h"
#include "core/web_link.h"
#include "home/home_stub.h"
#include "laptop/boss_app.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"
#include "laptop/office_web.h"
#include "ios_shell_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString GUEST_KEY = u"guest-key"_s;

// A manager probe: remembers the detail pages it was asked to show.
class ProbeManager : public BossApp, public OfficeAppsManager {
public:
    explicit ProbeManager(BossLaptop* host) : BossApp(host) { _add_message(); }
    [[nodiscard]] QString notice() const { return _msg->isHidden() ? QString() : _msg->text(); }
    QString detail;
    QStringList shown;
    void show_app(const QString& id) override {
        detail = id;
        shown.append(id);
    }
    [[nodiscard]] QString detail_app() const override { return detail; }
    void opened() override { detail.clear(); }
};

QJsonObject app(const QString& id, const QJsonObject& more = {}) {
    QJsonObject a{{u"id"_s, id}, {u"name"_s, id.toUpper()}, {u"version"_s, 1}};
    for (auto it = more.begin(); it != more.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

QJsonArray asked(int n) {
    QJsonArray g;
    for (int i = 0; i < n; ++i)
        g.append(QJsonObject{{u"account"_s, u"g%1"_s.arg(i)}, {u"name"_s, u"g"_s}, {u"status"_s, u"asked"_s}});
    g.append(QJsonObject{{u"account"_s, u"in"_s}, {u"name"_s, u"in"_s}, {u"status"_s, u"ok"_s}});
    return g;
}

// What a piece of code prints on standard output.
QString printed(const std::function<void()>& run) {
    std::fflush(stdout);
    QTemporaryFile file;
    if (!file.open())
        return {};
    const int saved = dup(fileno(stdout));
    dup2(file.handle(), fileno(stdout));
    run();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    ::close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

int http_status(const QString& address) {
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(address)));
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !done.wait(5000))
        return 0;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

} // namespace

class TestOfficeApps : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<BridgeClient> _bridge;
    std::unique_ptr<BossLaptop> _laptop;
    FakeEmbeddedView _view;
    QList<QUrl> _opened;

    // A stand-in at `api`, the laptop connected to it with `key`'s role, shown in the form asked.
    bool start(int api = 5, const QString& key = u"demo-key"_s, bool phone = false) {
        HomeStub::Options o;
        o.work_ms = 0;
        o.api = api;
        o.roles.insert(GUEST_KEY, QJsonObject{{u"role"_s, u"guest"_s}, {u"name"_s, u"lee"_s}, {u"account"_s, u"lee-boss"_s}});
        _stub = std::make_unique<HomeStub>(o);
        if (!_stub->listen())
            return false;
        _bridge = std::make_unique<BridgeClient>();
        QSignalSpy up(_bridge.get(), &BridgeClient::connected);
        if (_bridge->open(u"127.0.0.1"_s, _stub->port(), key) != BridgeClient::OpenError::Ok || !up.wait(5000))
            return false;
        _laptop = std::make_unique<BossLaptop>();
        _laptop->install_app(u"appmaker"_s, [](BossLaptop* l) { return new ProbeManager(l); });
        _laptop->bridge = _bridge.get();
        _laptop->resize(phone ? QSize(390, 760) : QSize(1000, 700));
        _laptop->set_phone(phone);
        _laptop->open({});
        _laptop->set_role(key == GUEST_KEY ? QJsonObject{{u"role"_s, u"guest"_s}, {u"name"_s, u"lee"_s}} : QJsonObject(), api);
        QCoreApplication::processEvents();
        return true;
    }

    void serve(const QJsonArray& apps) {
        _stub->set_handler(u"app.list"_s, [apps](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"apps"_s, apps}};
        });
    }

    [[nodiscard]] QStringList office_icons() const {
        QStringList out;
        for (const QString& id : {u"vacation"_s, u"supplies"_s, u"a"_s, u"b"_s, u"c"_s})
            if (DockIcon* icon = _laptop->dock_icon(u"oa:"_s + id); icon && !icon->isHidden())
                out.append(id);
        return out;
    }

    void tap(const QString& id) {
        DockIcon* icon = _laptop->dock_icon(id);
        QVERIFY(icon && icon->isVisible());
        QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    }

    QDialog* dialog(const char* name) const { return _laptop->findChild<QDialog*>(QLatin1String(name)); }
    static QString text_of(QDialog* d) { return d->findChild<QLabel*>(u"dialog_text"_s)->text(); }

private slots:
    void initTestCase() {
        EmbeddedView::set_shared(&_view);
        WebLink::opener = [this](const QUrl& u) { _opened.append(u); };
    }
    void cleanupTestCase() { EmbeddedView::set_shared(nullptr); }
    void init() {
        _view.calls.clear();
        _view.is_available = true;
        _view.clamps = false;
        _opened.clear();
    }
    void cleanup() {
        _laptop.reset();
        _bridge.reset();
        _stub.reset();
    }

    // Below the levels of office apps no list is asked and no icon shows.
    void levels() {
        QVERIFY(start(3));
        QTest::qWait(50);
        QVERIFY(!_stub->received_types().contains(u"app.list"_s));
        QVERIFY(office_icons().isEmpty());
        cleanup();
        QVERIFY(start(4, GUEST_KEY));
        QTest::qWait(50);
        QVERIFY(!_stub->received_types().contains(u"app.list"_s));
        QVERIFY(office_icons().isEmpty());
        cleanup();
        QVERIFY(start(5, GUEST_KEY));
        QTRY_COMPARE(office_icons(), (QStringList{u"vacation"_s, u"supplies"_s}));
        QVERIFY(_laptop->dock_icon(u"messages"_s)->isHidden()); // a guest sees only the office apps
    }

    // Icons take the name's first letter and the colour (a default one without); the dock order puts them
    // between the built-in apps and the manager, whose badge counts the waiting guests of every app.
    void icons_order_and_badge() {
        QVERIFY(start());
        serve({app(u"a"_s, {{u"color"_s, u"#d0574f"_s}, {u"guests"_s, asked(2)}}),
               app(u"b"_s, {{u"name"_s, u"비품"_s}, {u"color"_s, u"red"_s}, {u"guests"_s, asked(1)}})});
        _laptop->refresh_office_apps();
        QTRY_COMPARE(office_icons(), (QStringList{u"a"_s, u"b"_s}));
        DockIcon* a = _laptop->dock_icon(u"oa:a"_s);
        DockIcon* b = _laptop->dock_icon(u"oa:b"_s);
        QCOMPARE(a->title, u"A"_s);
        QCOMPARE(a->color, QColor(u"#d0574f"_s));
        QCOMPARE(b->title, u"비품"_s);
        QCOMPARE(b->color, QColor(u"#4a90d9"_s));
        QCOMPARE(_laptop->dock_icon(u"appmaker"_s)->badge(), 3);
        QCOMPARE(BossLaptop::asked_total(_laptop->office_apps), 3);
        // Order on screen: usage (the last built-in shown here) before the office apps, the manager last.
        const auto x_of = [](DockIcon* i) { return i->mapTo(i->window(), QPoint()).x() + 1000 * i->mapTo(i->window(), QPoint()).y(); };
        QVERIFY(x_of(_laptop->dock_icon(u"usage"_s)) < x_of(a));
        QVERIFY(x_of(a) < x_of(b));
        QVERIFY(x_of(b) < x_of(_laptop->dock_icon(u"appmaker"_s)));

        // A list without "a" frees its icon; a failed list keeps what shows.
        serve({app(u"b"_s)});
        _laptop->refresh_office_apps();
        QTRY_VERIFY(!_laptop->dock_icon(u"oa:a"_s));
        QCOMPARE(_laptop->dock_icon(u"appmaker"_s)->badge(), 0);
        _stub->set_failure(u"app.list"_s, u"busy"_s);
        _laptop->refresh_office_apps();
        QTRY_VERIFY(_stub->received_types().count(u"app.list"_s) >= 3);
        QTest::qWait(50);
        QCOMPARE(office_icons(), QStringList{u"b"_s});
        QCOMPARE(_laptop->office_apps.size(), 1);
    }

    // Two lists answered out of order: the newer one stays.
    void late_list_is_dropped() {
        QVERIFY(start());
        QTRY_COMPARE(office_icons().size(), 2);
        _stub->set_hold(u"app.list"_s);
        _laptop->refresh_office_apps(); // answered with the two demo apps
        QTRY_COMPARE(_stub->received_types().count(u"app.list"_s), 2);
        // A third app, made by the owner on another connection.
        BridgeClient other;
        QSignalSpy up(&other, &BridgeClient::connected);
        QCOMPARE(other.open(u"127.0.0.1"_s, _stub->port(), u"demo-key"_s), BridgeClient::OpenError::Ok);
        QVERIFY(up.wait(5000));
        bool made = false;
        other.request(u"app.create"_s, {{u"app"_s, u"c"_s}, {u"name"_s, u"씨"_s}, {u"color"_s, u"#4a90d9"_s}},
                      [&made](const QJsonObject& r) { made = r.value(u"ok"_s).toBool(); });
        QTRY_VERIFY(made);
        _laptop->refresh_office_apps(); // answered with three
        QTRY_COMPARE(_stub->received_types().count(u"app.list"_s), 3);
        QTest::qWait(30);
        QCOMPARE(_stub->release_held(u"app.list"_s, HomeStub::Order::NewestFirst), 2);
        QTRY_COMPARE(office_icons().size(), 3);
        QTest::qWait(100);
        QCOMPARE(office_icons().size(), 3);
        QCOMPARE(_laptop->office_apps.size(), 3);
    }

    // A list asked for before the role lost the apps (too low a level for a guest, say) stays unshown.
    void a_list_asked_before_the_apps_went_stays_unshown() {
        QVERIFY(start());
        QTRY_COMPARE(office_icons().size(), 2);
        _stub->set_hold(u"app.list"_s);
        _laptop->refresh_office_apps();
        QTRY_COMPARE(_stub->received_types().count(u"app.list"_s), 2);
        _laptop->set_role({{u"role"_s, u"guest"_s}, {u"name"_s, u"lee"_s}}, 3);
        QVERIFY(office_icons().isEmpty());
        QCOMPARE(_stub->release_held(u"app.list"_s), 1);
        QTest::qWait(100);
        QVERIFY(office_icons().isEmpty());
        QVERIFY(_laptop->office_apps.isEmpty());
    }

    // A page that comes after the boss went on opens nowhere: not after the laptop closed, not over the
    // app he opened meanwhile; the answer that comes first is for the screen he is on.
    void a_late_page_opens_nowhere_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("laptop closed") << u"close"_s;
        QTest::newRow("messenger opened") << u"messages"_s;
    }
    void a_late_page_opens_nowhere() {
        QFETCH(QString, meanwhile);
        QVERIFY(start(5, u"demo-key"_s, true));
        QTRY_COMPARE(office_icons().size(), 2);
        _stub->set_hold(u"app.open"_s);
        tap(u"oa:vacation"_s);
        QTRY_COMPARE(_stub->received_types().count(u"app.open"_s), 1);
        if (meanwhile == u"close"_s)
            _laptop->close();
        else
            tap(meanwhile);
        QCOMPARE(_stub->release_held(u"app.open"_s), 1);
        QTest::qWait(200);
        QVERIFY(_opened.isEmpty());
        QVERIFY(_view.calls.isEmpty());
        QCOMPARE(_laptop->open_app_id(), meanwhile == u"close"_s ? QString() : meanwhile);
    }

    // On the desktop a published app opens in the browser; with OFFICE_NO_SHELL_OPEN its address is
    // printed, and the page answers there.
    void desktop_opens_in_the_browser() {
        QVERIFY(start());
        QTRY_COMPARE(office_icons().size(), 2);
        tap(u"oa:vacation"_s);
        QTRY_COMPARE(_opened.size(), 1);
        QCOMPARE(_opened.first().toString().left(22), u"http://127.0.0.1:%1/"_s.arg(_stub->port()).left(22));
        QVERIFY(_view.calls.isEmpty());
        QVERIFY(_laptop->open_app_id().isEmpty());

        qputenv("OFFICE_NO_SHELL_OPEN", "1");
        const QString out = printed([this] {
            _laptop->open_office_app(u"vacation"_s);
            QTest::qWait(300);
        });
        qunsetenv("OFFICE_NO_SHELL_OPEN");
        const QString prefix = u"[link] open http://127.0.0.1:%1/apps/vacation/"_s.arg(_stub->port());
        QVERIFY2(out.startsWith(prefix), qPrintable(out));
        QCOMPARE(http_status(out.mid(12).trimmed()), 200);
    }

    // Addresses that would leave the bridge's host are refused with a clear text; nothing opens.
    void refused_paths_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("no slash") << u"@evil/x"_s;
        QTest::newRow("two slashes") << u"//evil/x"_s;
        QTest::newRow("full address") << u"http://evil/x"_s;
        QTest::newRow("backslash") << u"/\\evil/x"_s;
        QTest::newRow("empty") << QString();
    }
    void refused_paths() {
        QFETCH(QString, path);
        QVERIFY(start(5, u"demo-key"_s, true));
        QTRY_COMPARE(office_icons().size(), 2);
        _stub->set_handler(u"app.open"_s, [path](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"path"_s, path}};
        });
        tap(u"oa:vacation"_s);
        QTRY_VERIFY(dialog("office_notice"));
        QCOMPARE(text_of(dialog("office_notice")), u"앱을 열지 못했어요: 집 PC가 보낸 앱 주소가 올바르지 않아요"_s);
        QTest::qWait(60);
        QVERIFY(_opened.isEmpty());
        QVERIFY(_view.calls.isEmpty());
        QVERIFY(_laptop->open_app_id().isEmpty());
    }

    void page_url_rule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("page with ticket") << u"/apps/x/?ticket=ab"_s << u"http://10.0.0.2:7780/apps/x/?ticket=ab"_s;
        QTest::newRow("root") << u"/"_s << u"http://10.0.0.2:7780/"_s;
        QTest::newRow("dots stay on the host") << u"/../../x"_s << u"http://10.0.0.2:7780/x"_s;
        QTest::newRow("mail-like") << u"/@evil.com"_s << u"http://10.0.0.2:7780/@evil.com"_s;
        QTest::newRow("relative") << u"apps/x"_s << QString();
        QTest::newRow("scheme-relative") << u"//evil.com/"_s << QString();
        QTest::newRow("other scheme") << u"javascript:alert(1)"_s << QString();
    }
    void page_url_rule() {
        QFETCH(QString, path);
        QFETCH(QString, url);
        QString error;
        const QUrl got = office_page_url(u"10.0.0.2"_s, 7780, path, &error);
        QCOMPARE(got.toString(), url);
        QCOMPARE(error.isEmpty(), !url.isEmpty());
    }

    // On a phone the page is placed over the placeholder after two frames, tracked while it shows, and
    // closed with `back`, which returns where the boss came from.
    void phone_view_states() {
        QVERIFY(start(5, u"demo-key"_s, true));
        QTRY_COMPARE(office_icons().size(), 2);
        tap(u"oa:vacation"_s);
        QTRY_COMPARE(_laptop->open_app_id(), u"officeweb"_s);
        QWidget* page = _laptop->app_widget(u"officeweb"_s);
        QVERIFY(page->isVisible());
        QCOMPARE(page->findChild<QLabel*>()->text(), u"불러오는 중…"_s);
        QCOMPARE(_laptop->findChild<QLabel*>(u"laptop_app_label"_s)->text(), u"휴가 신청"_s);
        QTRY_COMPARE(_view.ops(), QStringList{u"open"_s});
        QVERIFY(_view.calls.first().url.startsWith(u"http://127.0.0.1:%1/apps/vacation/?ticket="_s.arg(_stub->port())));
        const QRect placed = _view.calls.first().rect;
        QCOMPARE(placed.topLeft(), page->mapTo(page->window(), QPoint()));
        QCOMPARE(placed.size(), page->size());
        QVERIFY(_laptop->web_view_shown());

        // Moves are sent once each; an unchanged frame sends nothing.
        _laptop->resize(390, 700);
        QTRY_COMPARE(_view.ops(), (QStringList{u"open"_s, u"rect"_s}));
        QTest::qWait(80);
        QCOMPARE(_view.calls.size(), 2);
        QCOMPARE(_view.calls.last().rect.size(), page->size());

        _laptop->back();
        QCOMPARE(_view.ops().last(), u"close"_s);
        QVERIFY(!_laptop->web_view_shown());
        QVERIFY(_laptop->open_app_id().isEmpty()); // opened from the home screen: back to it
        QTest::qWait(60);
        QCOMPARE(_view.ops().count(u"close"_s), 1);
    }

    // Leaving before the two frames have passed opens no native view; so does closing the laptop.
    void leaving_early_opens_nothing() {
        QVERIFY(start(5, u"demo-key"_s, true));
        QTRY_COMPARE(office_icons().size(), 2);
        tap(u"oa:vacation"_s);
        QTRY_COMPARE(_view.ops(), QStringList{u"open"_s});
        _laptop->close();
        QCOMPARE(_view.ops(), (QStringList{u"open"_s, u"close"_s}));
        _view.calls.clear();

        // The boss steps back as soon as the placeholder shows, before its frames have passed.
        _laptop->open({});
        QWidget* page = _laptop->app_widget(u"officeweb"_s);
        struct Leave : QObject {
            BossLaptop* laptop;
            int shows = 0;
            explicit Leave(BossLaptop* l) : laptop(l) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Show && ++shows)
                    QMetaObject::invokeMethod(laptop, [l = laptop] { l->back(); }, Qt::QueuedConnection);
                return false;
            }
        } leave(_laptop.get());
        page->installEventFilter(&leave);
        QCoreApplication::processEvents();
        tap(u"oa:vacation"_s);
        QTRY_COMPARE(leave.shows, 1);
        QTRY_COMPARE(_laptop->open_app_id(), QString());
        QVERIFY(_stub->received_types().count(u"app.open"_s) == 2);
        QTest::qWait(100);
        QVERIFY(_view.calls.isEmpty());
        page->removeEventFilter(&leave);
    }

    // Opened from the manager's detail page, back returns to that page.
    void back_returns_to_the_managers_detail() {
        QVERIFY(start(5, u"demo-key"_s, true));
        QTRY_COMPARE(office_icons().size(), 2);
        _laptop->open_app(u"appmaker"_s);
        auto* maker = dynamic_cast<ProbeManager*>(_laptop->app_widget(u"appmaker"_s));
        QVERIFY(maker);
        maker->detail = u"supplies"_s;
        _laptop->open_office_app(u"supplies"_s);
        QTRY_COMPARE(_view.ops(), QStringList{u"open"_s});
        _laptop->back();
        QCOMPARE(_laptop->open_app_id(), u"appmaker"_s);
        QCOMPARE(maker->shown, QStringList{u"supplies"_s});
        QCOMPARE(_view.ops(), (QStringList{u"open"_s, u"close"_s}));
    }

    // A failed opening shows in the manager's notice line while it is open, else in a notice dialog.
    void failed_open() {
        QVERIFY(start());
        QTRY_COMPARE(office_icons().size(), 2);
        _stub->set_failure(u"app.open"_s, u"no version"_s);
        _laptop->open_app(u"appmaker"_s);
        _laptop->open_office_app(u"vacation"_s);
        auto* maker = dynamic_cast<ProbeManager*>(_laptop->app_widget(u"appmaker"_s));
        QTRY_COMPARE(maker->notice(), u"앱을 열지 못했어요: no version"_s);
        QVERIFY(!dialog("office_notice"));
        _laptop->close_app();
        _laptop->open_office_app(u"vacation"_s);
        QTRY_VERIFY(dialog("office_notice"));
        QCOMPARE(text_of(dialog("office_notice")), u"앱을 열지 못했어요: no version"_s);
        QVERIFY(_opened.isEmpty());
    }

    // A long name and description from the home PC are cut, and the question stays within a phone.
    void a_long_app_name_keeps_the_question_on_a_phone() {
        QVERIFY(start(5, GUEST_KEY, true));
        const QString name = QString(20, u'가') + u" "_s + QString(3000, u'나');
        serve({app(u"a"_s, {{u"name"_s, name}, {u"description"_s, QString(5000, u'설')}})});
        _laptop->refresh_office_apps();
        QTRY_COMPARE(office_icons().size(), 1);
        tap(u"oa:a"_s);
        QTRY_VERIFY(dialog("office_ask"));
        QDialog* ask = dialog("office_ask");
        QCOMPARE(ask->findChild<QLabel*>(u"dialog_title"_s)->text().remove(QChar(0x200B)), PeerText::cut(name, 60));
        QVERIFY(text_of(ask).remove(QChar(0x200B)).startsWith(PeerText::cut(QString(5000, u'설'), PeerText::BLOCK) + u"\n\n"_s));
        QTRY_VERIFY(ask->isVisible());
        QVERIFY2(ask->width() <= _laptop->width(), qPrintable(QString::number(ask->width())));
        QVERIFY2(ask->height() <= _laptop->height(), qPrintable(QString::number(ask->height())));
        for (const QLabel* text : ask->findChildren<QLabel*>()) // every line of the wrapped texts shows
            QVERIFY(text->height() >= text->heightForWidth(text->width()));
        ask->reject();
    }

    // A guest asks the owner before using an app; a request granted at once opens the page.
    void guest_asks() {
        QVERIFY(start(5, GUEST_KEY));
        QTRY_COMPARE(office_icons().size(), 2);
        tap(u"oa:vacation"_s);
        QTRY_VERIFY(dialog("office_ask"));
        QDialog* ask = dialog("office_ask");
        QVERIFY(text_of(ask).endsWith(u"이 앱을 쓰려면 사장님의 허락이 필요해요. 사장님께 사용을 요청할까요?"_s));
        QVERIFY(text_of(ask).startsWith(u"쉬는 날을"_s)); // the description first
        QTest::mouseClick(ask->findChild<QPushButton*>(u"dialog_ok"_s), Qt::LeftButton);
        QTRY_VERIFY(dialog("office_notice"));
        QCOMPARE(text_of(dialog("office_notice")), u"사장님께 요청했어요. 허락하면 이 아이콘으로 열 수 있어요."_s);
        QTest::mouseClick(dialog("office_notice")->findChild<QPushButton*>(u"dialog_ok"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog("office_notice"));
        QTRY_COMPARE(json_guest(u"vacation"_s), u"asked"_s);
        tap(u"oa:vacation"_s);
        QTRY_VERIFY(dialog("office_notice"));
        QCOMPARE(text_of(dialog("office_notice")), u"사장님께 사용을 요청했어요. 사장님이 허락하면 바로 열 수 있어요."_s);
        QVERIFY(_opened.isEmpty());
        QTest::mouseClick(dialog("office_notice")->findChild<QPushButton*>(u"dialog_ok"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog("office_notice"));

        // Granted at once: the page opens.
        _stub->set_handler(u"app.request"_s, [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"status"_s, u"ok"_s}};
        });
        _stub->set_handler(u"app.open"_s, [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"path"_s, u"/apps/supplies/"_s}};
        });
        tap(u"oa:supplies"_s);
        QTRY_VERIFY(dialog("office_ask"));
        QTest::mouseClick(dialog("office_ask")->findChild<QPushButton*>(u"dialog_ok"_s), Qt::LeftButton);
        QTRY_COMPARE(_opened.size(), 1);
        QCOMPARE(_opened.first().path(), u"/apps/supplies/"_s);

        // A failed request says so, titled with the app's name.
        _stub->set_failure(u"app.request"_s, u"closed"_s);
        tap(u"oa:supplies"_s);
        QTRY_VERIFY(dialog("office_ask"));
        QTest::mouseClick(dialog("office_ask")->findChild<QPushButton*>(u"dialog_ok"_s), Qt::LeftButton);
        QTRY_VERIFY(dialog("office_notice"));
        QCOMPARE(text_of(dialog("office_notice")), u"요청하지 못했어요: closed"_s);
        QCOMPARE(dialog("office_notice")->windowTitle(), u"비품 대여"_s);
    }

    // The greeting invites a guest to tap apps only when there are some.
    void guest_greeting() {
        QVERIFY(start(5, GUEST_KEY));
        auto* hello = _laptop->findChild<QLabel*>(u"laptop_hello"_s);
        QTRY_VERIFY(hello->text().contains(u"사장님께 사용을 요청할 수 있어요"_s));
        serve({});
        _laptop->refresh_office_apps();
        QTRY_VERIFY(hello->text().contains(u"아직 같이 쓸 수 있는 앱이 없어요"_s));
    }

    // The platform forms: the Android plugin's calls in whole pixels, and the iOS shell's commands.
    void platform_forms() {
        FakeAndroidPlugin plugin;
        AndroidPlugin::set_shared(&plugin);
        EmbeddedView::set_shared(nullptr);
        EmbeddedView& view = EmbeddedView::shared();
        QVERIFY(view.available());
        QVERIFY(view.clamps_to_keyboard());
        view.open(u"http://127.0.0.1:1/apps/x/"_s, QRect(0, 34, 390, 700));
        view.set_rect(QRect(0, 34, 390, 400));
        view.close();
        QCOMPARE(plugin.ops(), (QStringList{u"openEmbedded"_s, u"setEmbeddedRect"_s, u"closeEmbedded"_s}));
        QCOMPARE(plugin.calls().first().args, (QVariantList{u"http://127.0.0.1:1/apps/x/"_s, 0, 34, 390, 700}));
        plugin.set_present(false);
        QVERIFY(!EmbeddedView::shared().available()); // a desktop has no native view
        AndroidPlugin::set_shared(nullptr);
        EmbeddedView::set_shared(&_view);

        // On iOS the view is the shell's, through its UI services: each call one command, the rectangle
        // only where it has a size.
        IosShellFixture ios;
        ios.start();
        IosEmbeddedView native;
        QVERIFY(native.available());
        native.open(u"http://10.0.0.2:7780/apps/x/?ticket=a&b"_s, QRect(0, 34, 390, 700));
        native.set_rect(QRect(0, 34, 390, 400));
        native.close();
        QTRY_COMPARE(ios.commands().size(), 3);
        const auto sent = ios.commands();
        QCOMPARE(sent.at(0).query.queryItemValue(u"kind"_s), u"embed"_s);
        QCOMPARE(sent.at(0).query.queryItemValue(u"url"_s, QUrl::FullyDecoded), u"http://10.0.0.2:7780/apps/x/?ticket=a&b"_s);
        QCOMPARE(sent.at(0).query.queryItemValue(u"rect"_s), u"0,34,390,700"_s);
        QCOMPARE(sent.at(0).token, u"ctl-secret"_s);
        QCOMPARE(sent.at(1).query.queryItemValue(u"kind"_s), u"embed_rect"_s);
        QCOMPARE(sent.at(1).query.queryItemValue(u"rect"_s), u"0,34,390,400"_s);
        QCOMPARE(sent.at(2).query.queryItemValue(u"kind"_s), u"embed_close"_s);
        QVERIFY(!sent.at(2).query.hasQueryItem(u"rect"_s));
        ios.stop();
    }

    void keyboard_clamp_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("keyboard");
        QTest::addColumn<int>("height");
        QTest::newRow("no keyboard") << QRect(0, 40, 390, 700) << 0 << 700;
        QTest::newRow("ends at the keyboard") << QRect(0, 40, 390, 700) << 300 << 760 - 300 - 40;
        QTest::newRow("keyboard below the page") << QRect(0, 40, 390, 200) << 300 << 200;
        QTest::newRow("never below 1") << QRect(0, 600, 390, 100) << 300 << 1;
    }
    void keyboard_clamp() {
        QFETCH(QRect, rect);
        QFETCH(int, keyboard);
        QFETCH(int, height);
        const QRect r = EmbeddedView::above_keyboard(rect, 760, keyboard);
        QCOMPARE(r.height(), height);
        QCOMPARE(r.topLeft(), rect.topLeft());
    }

private:
    QString json_guest(const QString& id) const {
        for (const QJsonValue& v : _laptop->office_apps)
            if (v.toObject().value(u"id"_s).toString() == id)
                return v.toObject().value(u"guest"_s).toString();
        return {};
    }
};

QTEST_MAIN(TestOfficeApps)
#include "tst_office_apps.moc"
