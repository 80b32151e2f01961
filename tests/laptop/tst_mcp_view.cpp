// An employee's external connections in the boss laptop against the stand-in home server: the list and
// its login chips, the popup, a login from the chip to the `mcp.login` event through the stand-in's
// sign-in page and the loopback relay, and the phone shells' paths through a recording fake.
#include "laptop_kit.h"
#include "core/app_log.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"
#include "laptop/mcp_phone.h"
#include "laptop/mcp_view.h"
#include "laptop/oauth_relay.h"
#include "core/web_link.h"
#include "work/viewer/stdout_capture.h"
#include "common/free_port.h"

#include <QDialog>
#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTranslator>
#include <QVBoxLayout>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Text the box holds while a list is awaited. show_list ends its wait when this text is gone, so
// if the wording here and in the view part, that wait ends at once, before the list has come.
const QString CHECKING = u"연결 상태를 확인하는 중... (몇 초 걸립니다)"_s;
// Status line of a login whose sign-in page is open. It also stays after the home PC has taken the
// redirect, until the mcp.login event arrives.
const QString WAITING = u"허용을 기다리는 중..."_s;
// First line of the steps label, not its whole text: the tests compare the part before the first
// line break.
const QString BROWSER_STEP = u"1. 브라우저에서 로그인하고 허용([계속])을 누르세요. 끝나면 quorvel 로 저절로 돌아옵니다."_s;
const QString WINDOW_STEP =
    u"1. 앱 위에 뜬 로그인 창에서 로그인하고 허용([계속])을 누르세요. 끝나면 quorvel 로 저절로 돌아옵니다."_s;

// The widgets the box holds now, in order.
QList<QWidget*> items(QVBoxLayout* box) {
    QList<QWidget*> out;
    // A null box gives an empty list. Layout items without a widget, such as spacers, are skipped,
    // so the size of the result counts widgets and not layout entries.
    for (int i = 0; box && i < box->count(); ++i)
        if (QWidget* w = box->itemAt(i)->widget())
            out.append(w);
    return out;
}

// Every text in the box, in order: labels and buttons, also inside rows.
QStringList texts(QVBoxLayout* box) {
    QStringList out;
    for (QWidget* w : items(box)) {
        // The widget itself goes first, as findChildren returns descendants without it. Hidden
        // widgets are listed too, so a text found here says nothing about visibility; a server row
        // gives, for example, name, state word and chip text in turn.
        QList<QWidget*> parts{w};
        parts += w->findChildren<QWidget*>();
        for (QWidget* p : parts) {
            if (auto* l = qobject_cast<QLabel*>(p))
                out.append(l->text());
            else if (auto* b = qobject_cast<QPushButton*>(p))
                out.append(b->text());
        }
    }
    return out;
}

// Finds the first widget with this object name and type, top-level widgets and their descendants
// alike. Gives null when there is none, which the tests also use to prove that a chip or button is
// absent.
template <class T>
T* find(QVBoxLayout* box, const QString& name) {
    for (QWidget* w : items(box)) {
        if (w->objectName() == name && qobject_cast<T*>(w))
            return qobject_cast<T*>(w);
        // findChild searches below the widget and never returns the widget itself, hence the
        // separate check above.
        if (T* inner = w->findChild<T*>(name))
            return inner;
    }
    return nullptr;
}

QJsonObject servers_answer(const QJsonArray& servers) { return QJsonObject{{u"servers"_s, servers}}; }

QString sign_in(int port, const QString& scheme = u"https"_s) {
    const QString back = QString::fromLatin1(QUrl::toPercentEncoding(u"http://127.0.0.1:"_s + QString::number(port) + u"/callback"_s));
    return scheme + u"://sign.example/authorize?redirect_uri="_s + back + u"&state=s-1"_s;
}

using StubCommon::free_port;

} // namespace

class TestMcpView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppListHome> home;
    // Holds a plain pointer to the bridge inside home, so it has to be destroyed before home.
    std::unique_ptr<BossLaptop> laptop;
    // Shared with the code under test as a plain pointer through McpPhone::set_shared; it records
    // the calls it gets.
    std::unique_ptr<FakePhone> phone;
    // Addresses handed to WebLink::opener, which init replaces so that no real browser starts.
    QList<QUrl> opened;

    McpView* view() const { return laptop->mcp_view(); }
    // The layout the view draws in at the moment: the popup's, or a page section's after a login
    // was started there. It can change between two calls, so it is asked for again each time.
    QVBoxLayout* box() const { return view()->box(); }
    // Empty when there is no status line, so a test can compare the text without checking for null
    // first.
    QString status() const { return view()->status_line() ? view()->status_line()->text() : QString(); }

    // Opens the popup for `name` and waits for its list.
    bool show_list(const QString& name = u"alice"_s) {
        // Without a section the list goes to the popup. The checking text is in the box as soon as
        // this call returns, so the wait below cannot end early on rows from an earlier list; it
        // gives false after five seconds.
        laptop->_open_mcp(name);
        return QTest::qWaitFor([&] { return !texts(box()).contains(CHECKING); }, 5000);
    }

    // The stand-in answers employee.mcp.login with this address and port.
    void login_answer(const QString& url, int port) {
        // The address and port are captured by value because the handler runs later, when the
        // caller's arguments may be gone.
        home->stub.set_handler(u"employee.mcp.login"_s, [url, port](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"url"_s, url}, {u"port"_s, port}};
        });
    }

    // An Android phone whose login answers with a sign-in address on a free port, and a home PC that answers
    // every handed-on redirect with `home_status`, recording its path in `paths`; returns the port.
    int android_login(QStringList* paths, int home_status) {
        // The platform has to be set before the chip is pressed, since it decides whether the
        // login window or a browser opens.
        phone->set_android(true);
        const int port = free_port();
        // The same port goes into the redirect address and into the answer's port field, as the
        // phone is handed both.
        login_answer(sign_in(port), port);
        home->stub.set_handler(u"oauth.callback"_s, [paths, home_status](const QJsonObject& req, HomeStub::Session&, QString*, QString*) {
            // Written through the caller's pointer, so the list must outlive any request that can
            // still come in. An empty list afterwards proves that nothing was handed on.
            paths->append(req.value(u"path"_s).toString());
            return QJsonObject{{u"status"_s, home_status}, {u"body"_s, u"그런 로그인은 없어요"_s}};
        });
        return port;
    }

    // Presses the "로그인" chip of alice's first server and waits until the login has its steps or failed.
    bool press_login() {
        if (!show_list())
            return false;
        QPushButton* chip = find<QPushButton>(box(), u"mcp_login"_s);
        if (!chip)
            return false;
        QTest::mouseClick(chip, Qt::LeftButton);
        // A failed start also ends this wait with true, as its status text is neither empty nor
        // the address-making one. True therefore means that the start has been decided, not that
        // it worked; tests check the status themselves.
        return QTest::qWaitFor([&] { return !status().isEmpty() && status() != u"로그인 주소를 만드는 중..."_s; }, 5000);
    }

private slots:
    void init() {
        home = std::make_unique<AppListHome>();
        QVERIFY(home->start({}));
        phone = std::make_unique<FakePhone>();
        // Set before the laptop is built, so the code under test meets the fake phone from its
        // first use on.
        McpPhone::set_shared(phone.get());
        opened.clear();
        WebLink::opener = [this](const QUrl& url) { opened.append(url); };
        laptop = std::make_unique<BossLaptop>();
        laptop->bridge = &home->bridge;
        laptop->employees = home->stub.employees();
        // The shell hands every mcp.login event to the laptop.
        connect(&home->bridge, &BridgeClient::event_received, laptop.get(), [this](const QJsonObject& ev) {
            // The connection has the laptop as its context object, so it ends by itself when that
            // laptop is destroyed. A laptop built later in a test gets no events through it.
            if (ev.value(u"event"_s).toString() == u"mcp.login"_s)
                laptop->on_mcp_login(ev);
        });
    }

    // Two lists asked one after the other ("상태 다시 보기"), answered newest first: the older answer
    // draws nothing over the newer one.
    void a_stale_list_answer_is_dropped() {
        // Numbers the answers, so the server name on screen tells which request drew it: server-2
        // is the older held answer and server-3 the newer.
        int asked = 0;
        home->stub.set_handler(u"employee.mcp.list"_s, [&asked](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            const QString name = u"server-%1"_s.arg(++asked);
            return servers_answer({QJsonObject{{u"name"_s, name}, {u"status"_s, u"connected"_s}, {u"type"_s, u"http"_s}}});
        });
        QVERIFY(show_list());
        QVERIFY(texts(box()).contains(u"server-1"_s));
        // The handler still runs when a held request arrives, which is why the counter goes up
        // below; what is kept back is the answer.
        home->stub.set_hold(u"employee.mcp.list"_s);
        QPushButton* recheck = find<QPushButton>(box(), u"mcp_recheck"_s);
        QVERIFY(recheck);
        QTest::mouseClick(recheck, Qt::LeftButton); // the list of the first answer again
        // Waiting for the second request before sending the third fixes their order, so that the
        // newest held answer is surely server-3.
        QTRY_COMPARE(asked, 2);
        laptop->_open_mcp(u"alice"_s); // and once more
        QTRY_COMPARE(asked, 3);
        QVERIFY(home->stub.release_newest_held(u"employee.mcp.list"_s));
        QTRY_VERIFY(texts(box()).contains(u"server-3"_s));
        // One answer is left, the one with server-2. It reaches the laptop after the newer list
        // has been drawn.
        QCOMPARE(home->stub.release_held(u"employee.mcp.list"_s), 1);
        bool back = false;
        // A further round trip after the release gives the stale answer time to arrive. Without it
        // the checks below could pass simply because nothing had come yet.
        home->bridge.request(u"info"_s, {}, [&back](const QJsonObject&) { back = true; });
        QTRY_VERIFY(back);
        QVERIFY(texts(box()).contains(u"server-3"_s));
        QVERIFY(!texts(box()).contains(u"server-2"_s));
        QVERIFY(!texts(box()).contains(CHECKING));
        // Counted over the whole laptop, so a second row drawn anywhere would be noticed as well.
        QCOMPARE(int(laptop->findChildren<QWidget*>(u"mcp_row"_s).size()), 1);
    }
    void cleanup() {
        // The order matters: the opener captures this test object, the laptop goes while the phone
        // and the home it points to still exist, and the shared pointer is cleared before the
        // phone is freed.
        WebLink::opener = {};
        laptop.reset();
        McpPhone::set_shared(nullptr);
        phone.reset();
        home.reset();
    }

    // Which server gets a "로그인" chip, and its state word and colour.
    void login_chip_rules_data() {
        QTest::addColumn<QJsonObject>("server");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("chip");
        const QColor green = QColor::fromRgbF(0.55f, 0.9f, 0.65f);
        const QColor amber = QColor::fromRgbF(1, 0.8f, 0.45f);
        const QColor red = QColor::fromRgbF(1, 0.55f, 0.5f);
        const QColor grey = QColor::fromRgbF(0.7f, 0.7f, 0.75f);
        // A null argument leaves the key out of the record altogether, which is a different case
        // from an unknown value.
        auto s = [](const char* status, const char* type) {
            QJsonObject o{{u"name"_s, u"svc"_s}};
            if (status)
                o.insert(u"status"_s, QString::fromLatin1(status));
            if (type)
                o.insert(u"type"_s, QString::fromLatin1(type));
            return o;
        };
        // The rows together give the rule: a chip needs the type http or sse, spelled in small
        // letters, and a status other than connected. The word and the colour follow the status
        // alone, so a stdio server reads as needing a login but gets no chip.
        QTest::newRow("http needs a login") << s("needs_auth", "http") << u"로그인 필요"_s << amber << true;
        QTest::newRow("http connected") << s("connected", "http") << u"연결됨"_s << green << false;
        QTest::newRow("sse failed") << s("failed", "sse") << u"연결 실패"_s << red << true;
        QTest::newRow("sse of unknown state") << s("starting", "sse") << u"알 수 없음"_s << grey << true;
        QTest::newRow("http without a state") << s(nullptr, "http") << u"알 수 없음"_s << grey << true;
        QTest::newRow("stdio needs a login") << s("needs_auth", "stdio") << u"로그인 필요"_s << amber << false;
        QTest::newRow("no type") << s("needs_auth", nullptr) << u"로그인 필요"_s << amber << false;
        QTest::newRow("HTTP in capitals") << s("needs_auth", "HTTP") << u"로그인 필요"_s << amber << false;
    }
    void login_chip_rules() {
        QFETCH(QJsonObject, server);
        QFETCH(QString, word);
        QFETCH(QColor, color);
        QFETCH(bool, chip);
        home->stub.set_handler(u"employee.mcp.list"_s, [server](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            // The bare string is an entry that is not an object. It must be skipped without a row,
            // which the count of two widgets below confirms.
            return servers_answer({server, u"not a record"_s});
        });
        QVERIFY(show_list());
        QCOMPARE(items(box()).size(), 2); // the row and "상태 다시 보기"
        auto* state = find<QLabel>(box(), u"mcp_state"_s);
        QCOMPARE(find<QLabel>(box(), u"mcp_name"_s)->text(), u"svc"_s);
        QCOMPARE(state->text(), word);
        // The colour is looked for as the text UiKit::css makes of it, so the rest of the style
        // sheet may change freely.
        QVERIFY2(state->styleSheet().contains(UiKit::css(color)), qPrintable(state->styleSheet()));
        QCOMPARE(find<QPushButton>(box(), u"mcp_login"_s) != nullptr, chip);
        QCOMPARE(find<QPushButton>(box(), u"mcp_recheck"_s)->text(), u"상태 다시 보기"_s);
    }

    void list_outcomes_data() {
        QTest::addColumn<QString>("failure"); // the list request fails with this; "-" for no bridge
        QTest::addColumn<QString>("line");
        QTest::newRow("no servers") << QString()
                                    << u"이 직원에게 붙은 외부 연결이 없어요.\n업무 창에서 \"노션을 연결해줘\"처럼 지시하면 생겨요."_s;
        QTest::newRow("failed") << u"고장 났어요"_s << u"목록을 받지 못했습니다: 고장 났어요"_s;
        QTest::newRow("not connected") << u"-"_s << u"목록을 받지 못했습니다: 집 PC에 연결되어 있지 않아요"_s;
    }
    void list_outcomes() {
        QFETCH(QString, failure);
        QFETCH(QString, line);
        // With no bridge no request can be sent, so the view has to draw the failure by itself.
        if (failure == u"-"_s)
            laptop->bridge = nullptr;
        else if (!failure.isEmpty())
            home->stub.set_failure(u"employee.mcp.list"_s, failure);
        QVERIFY(show_list(u"bob"_s)); // the demo's bob has no connections
        // The recheck button stands below the line in all three cases, so the user can ask again
        // after a failure too.
        QCOMPARE(texts(box()), (QStringList{line, u"상태 다시 보기"_s}));
    }

    void the_popup() {
        // Holding the list answer keeps the popup in its checking state, and lets the answer come
        // after the popup has been closed.
        home->stub.set_hold(u"employee.mcp.list"_s);
        laptop->_open_mcp(u"alice"_s);
        QDialog* popup = view()->popup();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->windowTitle(), u"민지의 외부 연결"_s);
        QVERIFY(popup->width() <= 400 && popup->height() <= 420);
        // A maximum equal to the current size means that the popup cannot be made larger.
        QCOMPARE(popup->maximumSize(), popup->size());
        QCOMPARE(texts(box()), QStringList{CHECKING});
        // Closing it: the list that comes late is for nobody.
        QTest::mouseClick(popup->findChild<QPushButton*>(u"mcp_close"_s), Qt::LeftButton);
        QVERIFY(!popup->isVisible());
        QVERIFY(view()->target().isEmpty());
        QTRY_VERIFY(home->stub.received_types().contains(u"employee.mcp.list"_s));
        QCOMPARE(home->stub.release_held(u"employee.mcp.list"_s), 1);
        // A check that nothing changes needs time in which it could have changed: the late answer
        // gets 50 ms to arrive.
        QTest::qWait(50);
        QCOMPARE(texts(box()), QStringList{CHECKING});
        // Opened again it is the same popup.
        home->stub.clear_script();
        QVERIFY(show_list());
        // The popup is hidden on closing and reused, not built anew, so its pointer stays the
        // same.
        QCOMPARE(view()->popup(), popup);
        QCOMPARE(texts(box()).first(), u"notion"_s);
    }

    // "상태 다시 보기" in a detail page's section shows the fresh list in the popup; the section keeps its rows.
    void recheck_from_a_page_opens_the_popup() {
        QWidget page;
        auto* section = new QVBoxLayout(&page);
        // Given a layout, the view draws the list there and creates no popup, as checked a few
        // lines below.
        laptop->_open_mcp(u"alice"_s, section);
        QTRY_VERIFY(!texts(section).contains(CHECKING));
        const QStringList rows = texts(section);
        QCOMPARE(rows.mid(0, 3), (QStringList{u"notion"_s, u"로그인 필요"_s, u"로그인"_s}));
        QVERIFY(!view()->popup());
        page.show();
        QTest::mouseClick(find<QPushButton>(section, u"mcp_recheck"_s), Qt::LeftButton);
        QVERIFY(view()->popup() && view()->popup()->isVisible());
        // Retried because the popup shows the checking text first and the rows when the new answer
        // comes.
        QTRY_COMPARE(texts(box()), rows);
        QCOMPARE(texts(section), rows);
    }

    // A section's "로그인" chip still starts its login after the popup was opened from it, closed or not;
    // closing the popup afterwards leaves the section's login running.
    void a_page_row_after_the_popup_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("popup closed") << true;
        QTest::newRow("popup still open") << false;
    }
    void a_page_row_after_the_popup() {
        QFETCH(bool, closed);
        QWidget page;
        auto* section = new QVBoxLayout(&page);
        page.show();
        laptop->_open_mcp(u"alice"_s, section);
        QTRY_VERIFY(find<QPushButton>(section, u"mcp_login"_s));
        // This moves the view's current box from the section to the popup, while the section's old
        // rows and chips stay usable.
        QTest::mouseClick(find<QPushButton>(section, u"mcp_recheck"_s), Qt::LeftButton);
        QTRY_VERIFY(find<QPushButton>(box(), u"mcp_login"_s));
        QPushButton* close = view()->popup()->findChild<QPushButton*>(u"mcp_close"_s);
        if (closed)
            QTest::mouseClick(close, Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(section, u"mcp_login"_s), Qt::LeftButton);
        // The box has to be back at the section as soon as the chip is pressed, before the login's
        // answer, or the steps would be drawn in the popup.
        QCOMPARE(box(), section);
        QTRY_COMPARE(status(), WAITING);
        QCOMPARE(find<QLabel>(section, u"mcp_login_title"_s)->text(), u"notion 로그인"_s);
        QCOMPARE(opened.size(), 1);
        // The popup no longer owns the running login, so closing it must neither stop the relay
        // nor clear the target. When the login was started in the popup itself, closing does end
        // it.
        if (!closed)
            QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(view()->relay()->listening());
        QCOMPARE(view()->target(), u"alice"_s);
    }

    // Once the login has ended nothing is left to open again: the list can be shown again instead.
    void the_end_of_a_login_offers_the_list_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("done") << true;
        QTest::newRow("failed") << false;
    }
    void the_end_of_a_login_offers_the_list() {
        QFETCH(bool, ok);
        QVERIFY(press_login());
        auto* again = find<QPushButton>(box(), u"mcp_reopen"_s);
        // Retried because widgets added to a layout become visible on a later turn of the event
        // loop.
        QTRY_VERIFY(again->isVisible());
        QVERIFY(!find<QPushButton>(box(), u"mcp_recheck"_s));
        // The handler is called directly, without a real login, so both outcomes can be tried on
        // the same steps.
        laptop->on_mcp_login({{u"name"_s, u"alice"_s}, {u"server"_s, u"notion"_s}, {u"ok"_s, ok}});
        laptop->on_mcp_login({{u"name"_s, u"alice"_s}, {u"server"_s, u"notion"_s}, {u"ok"_s, ok}}); // told twice
        QTest::qWait(0); // the widgets a layout takes show on the next turn of the event loop
        QVERIFY(!again->isVisible());
        // The repeated event must not add a second button, hence exactly one.
        QCOMPARE(texts(box()).filter(u"상태 다시 보기"_s).size(), 1);
        QCOMPARE(texts(box()).last(), u"상태 다시 보기"_s);
        QTest::mouseClick(find<QPushButton>(box(), u"mcp_recheck"_s), Qt::LeftButton);
        QTRY_VERIFY(find<QLabel>(box(), u"mcp_name"_s));
        QCOMPARE(texts(box()).first(), u"notion"_s);
    }

    // The whole login: the chip, the stand-in's sign-in page followed to its redirect, the relay, the event.
    void a_login_from_chip_to_event() {
        // Collects log lines from before the chip is pressed until the login is done, to be
        // searched for the login's secrets at the end.
        QStringList logged;
        AppLog::set_sink([&](const QString& l) { logged.append(l); });
        QVERIFY(press_login());
        QCOMPARE(status(), WAITING);
        QCOMPARE(find<QLabel>(box(), u"mcp_login_title"_s)->text(), u"notion 로그인"_s);
        QVERIFY(find<QLabel>(box(), u"mcp_steps"_s)->text().startsWith(BROWSER_STEP + u'\n'));
        QVERIFY(view()->relay()->listening());
        QCOMPARE(opened.size(), 1);
        const QUrl page = opened.first();
        QCOMPARE(page.port(), int(home->stub.port()));

        QNetworkAccessManager net;
        std::unique_ptr<QNetworkReply> shown(net.get(QNetworkRequest(page)));
        QTRY_VERIFY(shown->isFinished());
        const QString html = QString::fromUtf8(shown->readAll());
        QVERIFY(html.contains(u"허용"_s));
        const QRegularExpressionMatch allow = QRegularExpression(u"href='([^']+)'"_s).match(html);
        QVERIFY(allow.hasMatch());
        // The link is resolved against the page's address, so it works whether the page writes it
        // relative or in full.
        QNetworkRequest follow(page.resolved(QUrl(allow.captured(1))));
        // Redirects are followed automatically unless they lead from https to http. Here both ends
        // are plain http, so the reply ends at the relay's address and its URL carries the code
        // and state.
        follow.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        std::unique_ptr<QNetworkReply> back(net.get(follow));
        QTRY_VERIFY_WITH_TIMEOUT(back->isFinished(), 10000);
        QCOMPARE(back->url().host(), u"127.0.0.1"_s);
        QCOMPARE(back->url().port(), view()->relay()->port());
        QCOMPARE(back->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(QString::fromUtf8(back->readAll()).contains(u"로그인했습니다. quorvel 로 돌아가세요."_s));

        // The event comes over the bridge, separately from the page the browser gets, so the
        // status line may change a little later.
        QTRY_COMPARE(status(), u"notion 로그인을 마쳤습니다. 이제 직원이 쓸 수 있습니다."_s);
        QVERIFY(view()->status_line()->styleSheet().contains(UiKit::css(QColor::fromRgbF(0.6f, 1, 0.7f))));
        QVERIFY(!view()->relay()->listening());
        QCOMPARE(home->stub.mcp_servers(u"alice"_s).first().toObject().value(u"status"_s).toString(), u"connected"_s);
        QVERIFY(home->stub.employee(u"alice"_s).value(u"mcpNeedsLogin"_s).toArray().isEmpty());
        // Neither the login's state nor its code went into the log.
        AppLog::set_sink({});
        // The final address is the redirect that the relay caught, so these are the very values
        // the login used.
        const QUrlQuery caught(back->url());
        // Without any log lines the loop below would prove nothing.
        QVERIFY(!logged.isEmpty());
        for (const QString& line : std::as_const(logged)) {
            QVERIFY2(!line.contains(caught.queryItemValue(u"code"_s)) && !line.contains(caught.queryItemValue(u"state"_s)),
                     qPrintable(line));
        }
    }

    // With OFFICE_NO_SHELL_OPEN set the sign-in address goes to standard output instead of the browser.
    void the_debug_switch_prints_the_address() {
        qputenv("OFFICE_NO_SHELL_OPEN", "1");
        bool pressed = false;
        const QString out = stdout_of([&] { pressed = press_login(); });
        // Unset before the first check, because a failing QVERIFY returns from the test and would
        // leave the switch on for those that follow.
        qunsetenv("OFFICE_NO_SHELL_OPEN");
        QVERIFY(pressed);
        QVERIFY(opened.isEmpty());
        const QString state = home->stub.mcp_login_state(u"alice"_s);
        QVERIFY(!state.isEmpty());
        const QStringList printed = out.split(u'\n').filter(u"[mcp] url "_s);
        // Exactly one line, so the address is neither printed twice nor lost among other output.
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed.first().startsWith(u"[mcp] url http://127.0.0.1:%1/oauth/authorize?"_s.arg(home->stub.port())));
        QVERIFY(printed.first().contains(u"state="_s + state));
    }

    // The end of another employee's login takes the relay down but leaves alice's status line
    // alone. Her own event is still drawn afterwards, although the relay has already stopped.
    void an_event_for_another_employee_only_stops_the_relay() {
        QVERIFY(press_login());
        QVERIFY(view()->relay()->listening());
        laptop->on_mcp_login({{u"name"_s, u"dave"_s}, {u"server"_s, u"google-sheets"_s}, {u"ok"_s, true}});
        QVERIFY(!view()->relay()->listening());
        QCOMPARE(status(), WAITING);
        laptop->on_mcp_login({{u"name"_s, u"alice"_s}, {u"server"_s, u"notion"_s}, {u"ok"_s, false}});
        QCOMPARE(status(), u"로그인이 끝나지 않았습니다 (시간 초과 또는 실패). 다시 시도해 주세요."_s);
        QVERIFY(view()->status_line()->styleSheet().contains(UiKit::css(QColor::fromRgbF(1, 0.6f, 0.55f))));
    }

    // What the status line says once the relay is done: a taken login waits for its event.
    void the_relay_outcome_data() {
        QTest::addColumn<int>("home_status"); // of oauth.callback; 0: no redirect before the deadline
        QTest::addColumn<QString>("line");
        QTest::newRow("taken") << 200 << WAITING;
        QTest::newRow("refused") << 450 << u"전달하지 못했습니다"_s;
        QTest::newRow("too late") << 0 << u"시간이 지나 기다리기를 멈췄습니다"_s;
    }
    void the_relay_outcome() {
        QFETCH(int, home_status);
        QFETCH(QString, line);
        const int port = free_port();
        login_answer(sign_in(port), port);
        home->stub.set_handler(u"oauth.callback"_s, [home_status](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"status"_s, home_status}, {u"body"_s, u"no"_s}};
        });
        FakeClock clock;
        laptop->_open_mcp(u"alice"_s);
        // The fake clock has to be in place before the login starts the relay, so that the
        // deadline is measured on it from the beginning.
        view()->relay()->set_clock(&clock);
        QVERIFY(press_login());
        QVERIFY(view()->relay()->listening());
        if (home_status == 0) {
            // Moves the clock by 600000 at once, enough to pass the deadline, and the step after
            // it makes the relay notice without real waiting.
            clock.advance(10 * 60000);
            view()->relay()->step();
        } else {
            QTcpSocket browser;
            browser.connectToHost(QHostAddress::LocalHost, quint16(port));
            QVERIFY(browser.waitForConnected(5000));
            // A hand-written redirect such as a browser would send, with the state s-1 from
            // sign_in. The socket stays open in this block until the relay has finished.
            browser.write("GET /callback?code=1&state=s-1 HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
            QTRY_VERIFY(!view()->relay()->listening());
        }
        QCOMPARE(status(), line);
    }

    // Where the sign-in page opens, and what the steps and the status line say.
    void where_the_sign_in_opens_data() {
        QTest::addColumn<QString>("platform"); // "desktop", "android", "ios"
        QTest::addColumn<QString>("scheme");   // of the sign-in address; "fail" for a refused start
        QTest::addColumn<bool>("taken");       // the login's port is taken on this computer
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("opens"); // "browser", "window", "sheet" or ""
        QTest::newRow("desktop") << u"desktop"_s << u"https"_s << false << BROWSER_STEP << WAITING << u"browser"_s;
        QTest::newRow("plain http") << u"desktop"_s << u"http"_s << false << BROWSER_STEP << WAITING << u"browser"_s;
        // Something else already listens on the login's port, so the relay cannot. The browser
        // still opens, and the status line says that it gets there directly.
        QTest::newRow("this PC is the home PC") << u"desktop"_s << u"https"_s << true << BROWSER_STEP
                                                << u"허용을 기다리는 중... (이 PC의 브라우저가 바로 닿습니다)"_s << u"browser"_s;
        // The port is taken here as well, yet the line is the usual one: the Android window
        // catches the redirect itself and needs no relay.
        QTest::newRow("android") << u"android"_s << u"https"_s << true << WINDOW_STEP << WAITING << u"window"_s;
        QTest::newRow("ios") << u"ios"_s << u"https"_s << false << WINDOW_STEP << WAITING << u"sheet"_s;
        // Only http and https addresses may be opened. For any other scheme the login stops with a
        // message, before the browser or the phone is called.
        QTest::newRow("a script address") << u"desktop"_s << u"javascript"_s << false << QString()
                                          << u"로그인을 시작하지 못했습니다: 로그인 주소가 웹 주소가 아닙니다"_s << QString();
        QTest::newRow("a file address") << u"android"_s << u"file"_s << false << QString()
                                        << u"로그인을 시작하지 못했습니다: 로그인 주소가 웹 주소가 아닙니다"_s << QString();
        QTest::newRow("refused") << u"desktop"_s << u"fail"_s << false << QString()
                                 << u"로그인을 시작하지 못했습니다: 이미 로그인 중이에요"_s << QString();
    }
    void where_the_sign_in_opens() {
        QFETCH(QString, platform);
        QFETCH(QString, scheme);
        QFETCH(bool, taken);
        QFETCH(QString, step);
        QFETCH(QString, line);
        QFETCH(QString, opens);
        phone->set_android(platform == u"android"_s);
        phone->set_ios(platform == u"ios"_s);
        // Declared for the whole test so that the port stays taken until the end, also while the
        // page is opened again.
        QTcpServer other;
        if (taken)
            QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        const int port = taken ? other.serverPort() : free_port();
        const QString url = sign_in(port, scheme);
        login_answer(url, port);
        if (scheme == u"fail"_s)
            home->stub.set_failure(u"employee.mcp.login"_s, u"이미 로그인 중이에요"_s);
        // True for the refused rows as well, since press_login accepts a failure text as a decided
        // start.
        QVERIFY(press_login());
        QCOMPARE(status(), line);
        auto* steps = find<QLabel>(box(), u"mcp_steps"_s);
        // Without a steps label the result is an empty string, which is what the rows with a
        // failed start expect.
        QCOMPARE(steps ? steps->text().section(u'\n', 0, 0) : QString(), step);
        // The relay listens where the redirect comes from a browser or the iOS sheet. It does not
        // for the Android window, for a taken port or after a failed start.
        QCOMPARE(view()->relay()->listening(), (opens == u"browser"_s && !taken) || opens == u"sheet"_s);

        const QList<FakePhone::Call> none;
        // The window is given the port along with the address, while the iOS sheet gets the
        // address alone.
        const QList<FakePhone::Call> window{{u"open_oauth"_s, {url, port}}};
        const QList<FakePhone::Call> sheet{{u"open_web"_s, {url}}};
        QCOMPARE(phone->calls(), opens == u"window"_s ? window : opens == u"sheet"_s ? sheet : none);
        QCOMPARE(opened, opens == u"browser"_s ? QList<QUrl>{QUrl(url)} : QList<QUrl>());
        if (opens.isEmpty())
            return;
        // "로그인 창 다시 열기" opens it the same way again.
        phone->clear();
        // Both records are emptied first, so the comparisons below see the second opening alone.
        opened.clear();
        auto* again = find<QPushButton>(box(), u"mcp_reopen"_s);
        QCOMPARE(again->text(), u"로그인 창 다시 열기"_s);
        QVERIFY(again->minimumHeight() >= 40);
        QTest::mouseClick(again, Qt::LeftButton);
        QCOMPARE(phone->calls(), opens == u"window"_s ? window : opens == u"sheet"_s ? sheet : none);
        QCOMPARE(opened, opens == u"browser"_s ? QList<QUrl>{QUrl(url)} : QList<QUrl>());
    }

    // What the Android login window brings back.
    void the_login_window_answers_data() {
        QTest::addColumn<QString>("caught");
        QTest::addColumn<int>("home_status"); // of oauth.callback
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("sent");
        // A reason in Korean is shown to the user as it is; the next row's English one is replaced
        // by a general line.
        QTest::newRow("a Korean reason") << u"ERROR:로그인 창을 만들 수 없어요"_s << 200
                                         << u"로그인 창을 열지 못했습니다: 로그인 창을 만들 수 없어요"_s << false;
        QTest::newRow("another reason") << u"ERROR:WebView crashed"_s << 200
                                        << u"로그인 창을 열지 못했습니다. 다시 시도해 주세요."_s << false;
        QTest::newRow("the redirect") << u"/callback?code=1&state=s-1"_s << 200 << u"로그인을 직원에게 넘기는 중..."_s << true;
        QTest::newRow("refused") << u"/callback?code=1&state=s-1"_s << 450 << u"로그인을 넘기지 못했습니다: 그런 로그인은 없어요"_s
                                 << true;
        // An empty catch is neither an error nor a redirect, so the login goes on waiting and
        // nothing is sent.
        QTest::newRow("nothing caught") << QString() << 200 << WAITING << false;
    }
    void the_login_window_answers() {
        QFETCH(QString, caught);
        QFETCH(int, home_status);
        QFETCH(QString, line);
        QFETCH(bool, sent);
        QStringList paths;
        android_login(&paths, home_status);
        QStringList logged;
        AppLog::set_sink([&](const QString& l) { logged.append(l); });
        QVERIFY(press_login());
        // Takes the place of the login window reporting back: either a redirect path or a text
        // starting with ERROR:.
        emit phone->oauth_callback(caught);
        QTRY_COMPARE(status(), line);
        QTest::qWait(50);
        // Compared again after a pause, because in the waiting case the first comparison is true
        // from the start and a wrong change could come later.
        QCOMPARE(status(), line);
        QCOMPARE(paths, sent ? QStringList{caught} : QStringList());
        AppLog::set_sink({});
        // The warning must name the employee. It is expected for both ERROR rows and for no other,
        // not even when the home PC refuses the login.
        const bool warned = std::any_of(logged.begin(), logged.end(), [](const QString& l) {
            return l.contains(u"level=WARN"_s) && l.contains(u"로그인 창 실패"_s) && l.contains(u"emp=alice"_s);
        });
        QCOMPARE(warned, caught.startsWith(u"ERROR:"_s));
        // With the popup closed no login is under way: a late catch goes nowhere, and a late failure
        // neither writes into the hidden popup nor is logged.
        QTest::mouseClick(view()->popup()->findChild<QPushButton*>(u"mcp_close"_s), Qt::LeftButton);
        // Closing the popup closes the phone's login window too, also when that window has already
        // reported something.
        QCOMPARE(phone->calls().last().op, u"stop_oauth"_s);
        QVERIFY(!view()->status_line());
        logged.clear();
        AppLog::set_sink([&](const QString& l) { logged.append(l); });
        emit phone->oauth_callback(u"/callback?code=2&state=s-1"_s);
        emit phone->oauth_callback(u"ERROR:로그인 창이 닫혔어요"_s);
        QTest::qWait(50);
        AppLog::set_sink({});
        QCOMPARE(paths.size(), sent ? 1 : 0);
        // Read from the label inside the popup, because status() is empty once the view has no
        // status line.
        QCOMPARE(view()->popup()->findChild<QLabel*>(u"mcp_status"_s)->text(), line);
        QCOMPARE(logged.filter(u"로그인 창 실패"_s), QStringList());
    }

    // A new login closes the login window of the one before it: what that window still catches is not
    // handed on as the new login's.
    void a_new_login_closes_the_earlier_window() {
        QStringList paths;
        const int port = android_login(&paths, 400);
        QVERIFY(press_login());
        QCOMPARE(phone->calls(), (QList<FakePhone::Call>{{u"open_oauth"_s, {sign_in(port), port}}}));
        phone->clear();
        // The list again, and its chip: the second login waits for its address.
        home->stub.set_hold(u"employee.mcp.login"_s);
        QVERIFY(show_list());
        QTest::mouseClick(find<QPushButton>(box(), u"mcp_login"_s), Qt::LeftButton);
        // The old window is closed at the press, before the new address has come. Otherwise its
        // redirect could arrive in between and be taken for the new login's.
        QCOMPARE(phone->calls(), (QList<FakePhone::Call>{{u"stop_oauth"_s, {}}}));
        QCOMPARE(status(), u"로그인 주소를 만드는 중..."_s);
        // A late catch from the first window, carrying a valid looking path. It must not reach the
        // home PC or change the status line.
        emit phone->oauth_callback(u"/callback?code=1&state=s-1"_s);
        QTest::qWait(50);
        QVERIFY(paths.isEmpty());
        QCOMPARE(status(), u"로그인 주소를 만드는 중..."_s);
        // The first request came from press_login and the second is the held one. Waiting for both
        // makes sure that there is an answer to release.
        QTRY_COMPARE(home->stub.received_types().count(u"employee.mcp.login"_s), 2);
        QCOMPARE(home->stub.release_held(u"employee.mcp.login"_s), 1);
        QTRY_COMPARE(status(), WAITING);
        QCOMPARE(phone->calls().last().op, u"open_oauth"_s);
    }

    // Pictures of the popup with rows, of the login steps and of the finished line, in Korean and English,
    // into the folder QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        // Skipped in ordinary runs; a folder that does not exist yet is created.
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {u"en"_s, u"ko"_s}) {
            QTranslator english;
            if (lang == u"en"_s) {
                QVERIFY(english.load(u":/i18n/quorvel_en.qm"_s));
                // Installed before the laptop is built, so its widgets take their texts in the
                // chosen language from the start.
                QCoreApplication::installTranslator(&english);
            }
            // Replaces the laptop from init and with it the event connection, which is why the end
            // of the login is told directly further down.
            laptop = std::make_unique<BossLaptop>();
            laptop->bridge = &home->bridge;
            laptop->employees = home->stub.employees();
            QVERIFY(show_list());
            QTest::qWait(50);
            view()->popup()->grab().save(dir + u"/mcp_list.%1.png"_s.arg(lang));
            QTest::mouseClick(find<QPushButton>(box(), u"mcp_login"_s), Qt::LeftButton);
            QTRY_VERIFY(find<QLabel>(box(), u"mcp_steps"_s));
            QTest::qWait(50);
            view()->popup()->grab().save(dir + u"/mcp_login.%1.png"_s.arg(lang));
            laptop->on_mcp_login({{u"name"_s, u"alice"_s}, {u"server"_s, u"notion"_s}, {u"ok"_s, true}});
            QTest::qWait(50);
            view()->popup()->grab().save(dir + u"/mcp_done.%1.png"_s.arg(lang));
            // The laptop goes before the translator is removed, so no widget is left to react to
            // the change of language. In the Korean round nothing was installed and the removal
            // does nothing.
            laptop.reset();
            QCoreApplication::removeTranslator(&english);
        }
    }
};

// Supplies main with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestMcpView)
#include "tst_mcp_view.moc"
