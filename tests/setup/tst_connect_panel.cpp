// The connect screen with a scripted link and a credential store in memory.
#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/floor_data.h"
#include "core/lang.h"
#include "core/text_contrast.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "setup/link_backend.h"
#include "setup/home_install.h"
#include "core/floors.h"
#include "account/account_stub.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A link whose answers the test sets, recording what it is asked.
class ScriptedLink : public LinkBackend {
public:
    // The tests set the state by hand. start(), stop() and reset() only record themselves and
    // never change it, so a test decides exactly when the link is seen as logging in, up or
    // failed.
    QString st = STATUS_IDLE;
    QString url;
    QString token = QStringLiteral("link-token");
    QString error = QStringLiteral("망 오류");
    QStringList calls;

    Kind kind() const override { return Kind::Desktop; }
    void start(int port) override { calls << QStringLiteral("start:%1").arg(port); }
    void stop() override { calls << QStringLiteral("stop"); }
    QString status() override { return st; }
    // The address is given out only in the login state, just as accessToken() gives the token only
    // when the link is up. Setting url alone shows the panel nothing; st has to match.
    QString authUrl() override { return st == STATUS_LOGIN ? url : QString(); }
    void openLogin(const QString& address) override { calls << QStringLiteral("openLogin:") + address; }
    void bringToFront() override { calls << QStringLiteral("front"); }
    QString accessToken() override { return st == STATUS_UP ? token : QString(); }
    // Recorded as one string, so choosing node n1 on port 7780 leaves "target:n1:7780" in calls.
    void setTarget(const QString& node, int port) override { calls << QStringLiteral("target:%1:%2").arg(node).arg(port); }
    void reset() override { calls << QStringLiteral("reset"); }
    QString lastError() override { return error; }
    void ensure() override { calls << QStringLiteral("ensure"); }

protected:
    QStringList optional_methods() const override { return {QStringLiteral("ensure")}; }
};

// A store that claims to outlive the app, so a legacy key moves into it.
class KeepingStore : public MemoryStore {
public:
    bool persistent() const override { return true; }
};

// Borrowed pointer to the link made last. The panel owns the object, so this is valid only while
// that panel, or the one it was handed on to, still lives.
ScriptedLink* g_link = nullptr;
} // namespace

// Each test sets the static hooks of ConnectPanel, builds a panel, then plays the link's part
// through g_link and the app's part through on_connected() and on_failed(). Calling _poll_step()
// directly makes a poll happen at a known moment instead of waiting for the timer.
class TestConnectPanel : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    // Builds a shown panel, with a ScriptedLink or with none. The factory is static and has to be
    // in place before the constructor runs; it also stays set after this function returns, which
    // is why with_link is captured by value.
    std::unique_ptr<ConnectPanel> panel(bool with_link) {
        ConnectPanel::link_factory = [with_link]() -> std::unique_ptr<LinkBackend> {
            if (!with_link)
                return {};
            auto link = std::make_unique<ScriptedLink>();
            // Taken before the return hands ownership to the panel; afterwards link is empty.
            g_link = link.get();
            return link;
        };
        auto p = std::make_unique<ConnectPanel>();
        p->resize(800, 700);
        // Without this no child would count as visible, and the tests that look for buttons with
        // isVisible() would find none.
        p->show();
        return p;
    }

private slots:
    // Qt Test runs this before each test function and before each data row. The hooks are static
    // and outlive a panel, so they are set afresh here.
    void init() {
        // A new random folder for each run, so settings saved by one test are not read by the
        // next.
        AppPaths::set_user_dir(_dir.path() + QStringLiteral("/u") + QString::number(QRandomGenerator::global()->generate()));
        ConnectPanel::store_factory = [] { return std::make_unique<KeepingStore>(); };
        // One second of the panel's waiting lasts 10 ms here, so a 2 s retry wait ends after 20
        // ms. The waits in the tests below are sized to this.
        ConnectPanel::second_ms = 10;
        // Emptied so that no test starts with what an earlier panel handed on.
        ConnectPanel::carry.reset();
        g_link = nullptr;
    }

    void without_a_link_only_direct_mode() {
        auto p = panel(false);
        QCOMPARE(p->mode(), QStringLiteral("direct"));
        QCOMPARE(p->page(), QStringLiteral("direct"));
        QVERIFY(p->account_token().isEmpty());
        QCOMPARE(p->open_floor(QStringLiteral("n"), 7780), 0);
        const auto to_link = p->findChildren<QPushButton*>();
        bool back_to_link_shown = false;
        // findChildren() returns hidden buttons too, so the text alone proves nothing; the button
        // must also be visible to count.
        for (QPushButton* b : to_link)
            back_to_link_shown |= b->text() == QStringLiteral("간편 연결로 돌아가기") && b->isVisible();
        QVERIFY(!back_to_link_shown);
    }

    void direct_connect_checks_and_saves() {
        auto p = panel(false);
        QSignalSpy open(p.get(), &ConnectPanel::open_requested);
        // The key is left empty, so the press is refused before anything is emitted or written: no
        // signal and no settings file.
        p->fill(QStringLiteral(" 10.0.0.5 "), QStringLiteral("7781"), QString());
        p->press_connect();
        QCOMPARE(p->status_text(), QStringLiteral("주소, 포트, 접속 키를 모두 입력하세요."));
        QCOMPARE(open.size(), 0);
        QVERIFY(!QFile::exists(AppPaths::settings_file()));

        p->fill(QStringLiteral(" 10.0.0.5 "), QStringLiteral("7781"), QStringLiteral(" key "));
        p->press_connect();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("10.0.0.5"));
        QCOMPARE(open.at(0).at(1).toInt(), 7781);
        QCOMPARE(open.at(0).at(2).toString(), QStringLiteral("key"));
        // In direct mode the floor data is kept under the trimmed address.
        QCOMPARE(FloorData::key(), QStringLiteral("10.0.0.5"));
        QVERIFY(p->busy());
        p->press_connect(); // ignored while busy
        QCOMPARE(open.size(), 1);

        // A failure is what ends the busy state. The panel adds its own hint as a second line
        // under the text it is given.
        p->on_failed(QStringLiteral("연결 실패"), false);
        QCOMPARE(p->status_text(), QStringLiteral("연결 실패\n주소, 포트, 접속 키를 확인하세요."));
        QVERIFY(!p->busy());
        const QVariantMap saved = ConfigFile::section(AppPaths::settings_file(), QStringLiteral("bridge"));
        QCOMPARE(saved.value(QStringLiteral("host")).toString(), QStringLiteral("10.0.0.5"));
        QCOMPARE(saved.value(QStringLiteral("mode")).toString(), QStringLiteral("direct"));
        // Address and mode go into the file, but the key must not, even after a complete form was
        // sent.
        QVERIFY(!saved.contains(QStringLiteral("token")));
    }

    // The address page in English, at the sizes of a laptop, a small screen and a phone held upright:
    // every text and control of the card shows whole inside the window, and after a refused opening so
    // does the failure.
    void the_address_page_shows_whole_data() {
        // The column name and type have to match the QFETCH in the test, which runs once for each
        // row.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("upright phone") << QSize(400, 860);
    }
    void the_address_page_shows_whole() {
        QFETCH(QSize, size);
        Lang::choose(QStringLiteral("en"));
        // QVERIFY and QCOMPARE leave the function at once when they fail, so the language is put
        // back by a guard; later tests compare Korean texts. Declared before the panel, it runs
        // after the panel is gone.
        const auto korean_again = qScopeGuard([] { Lang::choose(QStringLiteral("ko")); });
        auto p = panel(true);
        p->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        // Finds a visible button by its Korean source text, passed through the panel's own
        // translation, so the same call works while the screen is in English. Gives null when no
        // such button shows.
        const auto button = [&p](const char* korean) -> QPushButton* {
            for (QPushButton* b : p->findChildren<QPushButton*>()) {
                if (b->isVisible() && b->text() == ConnectPanel::tr(korean))
                    return b;
            }
            return nullptr;
        };
        QPushButton* to_direct = button("주소로 직접 접속 (개발용)");
        QVERIFY(to_direct);
        QTest::mouseClick(to_direct, Qt::LeftButton);
        QCOMPARE(p->page(), QStringLiteral("direct"));

        const auto* scroll = p->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // What shows on screen: the scroll area's viewport, inside the window.
        const auto all_shown = [&] {
            // Both rectangles are in window coordinates. The intersection matters where the
            // viewport reaches past the window: in a window 400 wide, nothing beyond x = 399
            // counts as shown.
            const QRect view = QRect(scroll->viewport()->mapTo(p.get(), QPoint()), scroll->viewport()->size())
                                   .intersected(p->rect());
            // Collects the texts of the cut widgets rather than a yes or no, so a failed
            // comparison names them. A cut input that is empty still adds an empty entry, and the
            // list is no longer equal to an empty one.
            QStringList cut;
            for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
                auto* label = qobject_cast<QLabel*>(w);
                // Skips what has nothing to show: hidden widgets, labels without text, and plain
                // containers that are neither label, button nor input.
                if (!w->isVisible() || (label && label->text().isEmpty()) ||
                    !(label || qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w)))
                    continue;
                // The whole rectangle must lie inside the view, so a widget that is only half
                // scrolled out counts as cut. Buttons and inputs both have a "text" property,
                // which saves a cast for each.
                if (!view.contains(QRect(w->mapTo(p.get(), QPoint()), w->size())))
                    cut << (label ? label->text() : w->property("text").toString());
            }
            return cut;
        };
        // Tried repeatedly, because the layout settles only as events are handled after the resize
        // and the page change.
        QTRY_COMPARE(all_shown(), QStringList());
        QVERIFY(button("간편 연결로 돌아가기"));
        const QImage shot = p->grab().toImage();
        for (const char* korean : {"출근하기", "간편 연결로 돌아가기"}) {
            QPushButton* b = button(korean);
            // The picture is of the whole panel, so the button's rectangle is mapped to the panel
            // first.
            const double contrast = text_contrast(shot, QRect(b->mapTo(p.get(), QPoint()), b->size()));
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(b->text()).arg(contrast)));
        }

        QSignalSpy open(p.get(), &ConnectPanel::open_requested);
        // The inputs come in the order address, port, key, so index 2 is the key. A new input
        // placed before them would shift these indexes, here and in the settings test.
        auto* key = p->findChildren<QLineEdit*>().at(2);
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::keyClicks(key, QStringLiteral("demo-key"));
        // Only the key was typed. That one opening follows also shows that address and port come
        // filled in.
        QTest::mouseClick(button("출근하기"), Qt::LeftButton);
        QCOMPARE(open.size(), 1);
        p->on_failed(QStringLiteral("Connection failed"), false);
        const QString failure = ConnectPanel::tr("%1\n주소, 포트, 접속 키를 확인하세요.").arg(QStringLiteral("Connection failed"));
        QCOMPARE(p->status_text(), failure);
        // The failure text adds lines to the card, so the fit is checked again with it in place.
        QTRY_COMPARE(all_shown(), QStringList());
    }

    void settings_round_trip_moves_the_legacy_key() {
        const QString path = AppPaths::settings_file();
        QVERIFY(ConfigFile::write_many(path, QStringLiteral("bridge"),
                                       {{QStringLiteral("host"), QString()},
                                        {QStringLiteral("port"), QStringLiteral("0")},
                                        {QStringLiteral("token"), QStringLiteral("old-key")},
                                        {QStringLiteral("net"), QStringLiteral("weird")}}));
        QVERIFY(ConfigFile::write(path, QStringLiteral("lang"), QStringLiteral("screen"), QStringLiteral("ko")));
        auto p = panel(false);
        auto* port = p->findChildren<QLineEdit*>().at(1);
        QCOMPARE(port->text(), QStringLiteral("7780"));
        QCOMPARE(p->findChildren<QLineEdit*>().at(0)->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(p->findChildren<QLineEdit*>().at(2)->text(), QStringLiteral("old-key"));
        QCOMPARE(p->net(), QString());
        // Moved into the store and out of the file; other sections stay.
        QTRY_VERIFY(!ConfigFile::section(path, QStringLiteral("bridge")).contains(QStringLiteral("token")));
        QCOMPARE(ConfigFile::read(path, QStringLiteral("lang"), QStringLiteral("screen")).toString(), QStringLiteral("ko"));
    }

    // Walks one panel from start to login to home and back to login, changing only the link's
    // state and address between the polls.
    void link_mode_pages() {
        auto p = panel(true);
        QCOMPARE(p->page(), QStringLiteral("start"));
        QCOMPARE(p->title_text(), QStringLiteral("첫 출근 준비"));
        p->press_connect();
        QCOMPARE(p->page(), QStringLiteral("login"));
        QVERIFY(g_link->calls.contains(QStringLiteral("start:%1").arg(LinkBackend::LOCAL_PORT)));
        QVERIFY(p->polling());

        // A login page opens by itself once per new address.
        g_link->st = LinkBackend::STATUS_LOGIN;
        g_link->url = QStringLiteral("https://login.example/1");
        p->_poll_step();
        p->_poll_step();
        QCOMPARE(g_link->calls.count(QStringLiteral("openLogin:https://login.example/1")), 1);
        QCOMPARE(p->title_text(), QStringLiteral("quorvel 로그인"));
        // Same address again: the button asks the link for a new one.
        g_link->calls.clear();
        p->_open_login();
        // The order counts: the link is stopped first and then started again on the same local
        // port. calls was cleared just before, so these are the first two things the button does.
        QCOMPARE(g_link->calls.mid(0, 2), (QStringList{QStringLiteral("stop"), QStringLiteral("start:%1").arg(LinkBackend::LOCAL_PORT)}));
        g_link->url = QStringLiteral("https://login.example/2");
        p->_poll_step();
        QVERIFY(g_link->calls.contains(QStringLiteral("openLogin:https://login.example/2")));

        // Signed in: back to the front, the mark saved, the home page.
        g_link->st = LinkBackend::STATUS_UP;
        p->_poll_step();
        QVERIFY(g_link->calls.contains(QStringLiteral("front")));
        // The mark is checked in the panel and then in the file, since it has to be written as
        // well as held in memory.
        QCOMPARE(p->net(), QStringLiteral("hs"));
        QCOMPARE(p->page(), QStringLiteral("home"));
        QCOMPARE(ConfigFile::read(AppPaths::settings_file(), QStringLiteral("bridge"), QStringLiteral("net")).toString(),
                 QStringLiteral("hs"));

        // The link drops its login while the home page shows: the poll goes back to login.
        g_link->st = LinkBackend::STATUS_ERROR;
        p->_poll_step();
        QCOMPARE(p->page(), QStringLiteral("login"));
        QCOMPARE(p->title_text(), QStringLiteral("길이 막혔어요"));
    }

    void a_first_link_opening_is_tried_four_times() {
        auto p = panel(true);
        // The link is up already, so choosing a place opens at once instead of going through
        // login.
        g_link->st = LinkBackend::STATUS_UP;
        QSignalSpy open(p.get(), &ConnectPanel::open_requested);
        QSignalSpy go(p.get(), &ConnectPanel::go_requested);
        p->_choose_place(QStringLiteral("quorvel-home-homepc"), 7790, true);
        QCOMPARE(go.size(), 1);
        QCOMPARE(p->page(), QStringLiteral("enter"));
        QVERIFY(g_link->calls.contains(QStringLiteral("target:quorvel-home-homepc:7790")));
        QCOMPARE(open.size(), 1);
        // The opening goes to the link's local end, never to the node itself. The node name and
        // port 7790 reach only the link, through setTarget(), and the link's access token serves
        // as the key.
        QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(open.at(0).at(1).toInt(), LinkBackend::LOCAL_PORT);
        QCOMPARE(open.at(0).at(2).toString(), QStringLiteral("link-token"));
        // The first opening is already counted, so n runs from 2 to 4: each failure first shows
        // "(n/4)" and then, after its wait, brings opening number n. That makes three retries,
        // matching the three ensure calls checked below.
        for (int n = 2; n <= 4; ++n) {
            p->on_failed(QStringLiteral("연결 실패"), false);
            QCOMPARE(p->description_text(), QStringLiteral("집 PC에 다시 연결하는 중 (%1/4)").arg(n));
            QTRY_COMPARE(open.size(), n);
        }
        QCOMPARE(g_link->calls.count(QStringLiteral("ensure")), 3);
        // The fourth failure ends the series. The text names the PC as "homepc", the node name
        // without its "quorvel-home-" start.
        p->on_failed(QStringLiteral("연결 실패"), false);
        QCOMPARE(p->title_text(), QStringLiteral("문이 열리지 않아요"));
        QVERIFY(p->description_text().startsWith(QStringLiteral("집 PC(homepc)에 접속하지 못했어요.\n(연결 실패)")));
        QVERIFY(!p->busy());
        // 80 ms stand for eight seconds here, time enough for a fifth opening to show itself if a
        // retry were still waiting.
        QTest::qWait(80);
        QCOMPARE(open.size(), 4);
        // "다시 시도" starts a new series.
        p->_advance();
        // Checked without waiting: the new opening comes directly from the call, and the count of
        // tries is back at 0.
        QCOMPARE(open.size(), 5);
        QCOMPARE(p->open_tries(), 0);
    }

    void the_back_link_cancels_a_pending_retry() {
        auto p = panel(true);
        g_link->st = LinkBackend::STATUS_UP;
        QSignalSpy open(p.get(), &ConnectPanel::open_requested);
        p->_choose_place(QStringLiteral("n1"), 7780, true);
        p->on_failed(QStringLiteral("x"), false);
        p->_back_link();
        // Well past the 20 ms of the first retry wait, so the count stays at 1 only if going back
        // cancelled it.
        QTest::qWait(60);
        QCOMPARE(open.size(), 1);
    }

    void a_stale_retry_opens_nothing_data() {
        // Two ways back, a click on the page's own link and a call to back_to_start(); both must
        // drop the waiting retry.
        QTest::addColumn<bool>("back_link");
        QTest::newRow("the back link") << true;
        QTest::newRow("back to the start screen") << false;
    }
    // A failed opening waits to retry; the boss goes back and picks the place again before the wait
    // ends. The old wait then opens nothing: one opening for the new choice, not two.
    void a_stale_retry_opens_nothing() {
        QFETCH(bool, back_link);
        auto p = panel(true);
        g_link->st = LinkBackend::STATUS_UP;
        QSignalSpy open(p.get(), &ConnectPanel::open_requested);
        p->_choose_place(QStringLiteral("n1"), 7780, true);
        p->on_failed(QStringLiteral("연결 실패"), false); // the retry waits 2 s (20 ms here)
        if (back_link) {
            QPushButton* back = nullptr;
            for (QPushButton* b : p->findChildren<QPushButton*>()) {
                if (b->isVisible() && b->text() == QStringLiteral("< 처음으로"))
                    back = b;
            }
            QVERIFY(back);
            QTest::mouseClick(back, Qt::LeftButton);
        } else {
            p->back_to_start();
        }
        QVERIFY(p->page() != QStringLiteral("enter"));
        QVERIFY(!p->busy());
        // The same node and port as before, so the old wait cannot be told apart by its target; it
        // has to be void because the earlier choice was left.
        p->_choose_place(QStringLiteral("n1"), 7780, true);
        QCOMPARE(p->page(), QStringLiteral("enter"));
        QCOMPARE(open.size(), 2);
        // 4 * 10 + 40 = 80 ms, four times the old wait of 20 ms.
        QTest::qWait(4 * ConnectPanel::second_ms + 40);
        QCOMPARE(open.size(), 2);
        // The new choice keeps its own retries.
        p->on_failed(QStringLiteral("연결 실패"), false);
        QTRY_COMPARE(open.size(), 3);
    }

    void reconnect_chain_aims_the_link_again() {
        auto p = panel(true);
        g_link->st = LinkBackend::STATUS_UP;
        p->_choose_place(QStringLiteral("n1"), 7780, true);
        p->on_connected();
        // Made after the first opening, so it counts only what reconnect() brings.
        QSignalSpy open(p.get(), &ConnectPanel::open_requested);
        // The link has gone down since. reconnect() must start it first and hold the opening back
        // until it is up, hence the count of 0 below.
        g_link->st = LinkBackend::STATUS_IDLE;
        g_link->calls.clear();
        p->reconnect();
        QVERIFY(g_link->calls.contains(QStringLiteral("start:%1").arg(LinkBackend::LOCAL_PORT)));
        QCOMPARE(open.size(), 0);
        g_link->st = LinkBackend::STATUS_UP;
        QTRY_COMPARE(open.size(), 1);
        // calls was cleared before reconnect(), so this is a new aiming at the remembered place,
        // not the one from the first choice.
        QVERIFY(g_link->calls.contains(QStringLiteral("target:n1:7780")));
    }

    void rebuild_carries_the_link_and_the_form_data() {
        QTest::addColumn<bool>("with_link");
        QTest::newRow("direct") << false;
        QTest::newRow("link") << true;
    }
    void rebuild_carries_the_link_and_the_form() {
        QFETCH(bool, with_link);
        auto first = panel(with_link);
        // Kept apart from g_link to check later that the second panel holds the very same object.
        ScriptedLink* link = g_link;
        if (with_link) {
            link->st = LinkBackend::STATUS_UP;
            first->_choose_place(QStringLiteral("n1"), 7780, true);
        } else {
            first->fill(QStringLiteral("10.1.1.1"), QStringLiteral("7780"), QStringLiteral("k"));
            first->press_connect();
        }
        // Has to come before the panel is destroyed: it tells the panel to leave the link running
        // and hand it on, along with the form and the wish to open again.
        first->keep_for_rebuild(true);
        first.reset();
        if (with_link)
            QVERIFY(!link->calls.contains(QStringLiteral("stop"))); // kept, not stopped

        // Gives no link, so a second panel that asked for one would end up with null and fail the
        // comparison in the "link" row.
        ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); }; // must not be used
        ConnectPanel second;
        second.show();
        QCOMPARE(second.link(), with_link ? static_cast<LinkBackend*>(link) : nullptr);
        // Connected before resume(), which emits the opening during the call; a later spy would
        // miss it.
        QSignalSpy open(&second, &ConnectPanel::open_requested);
        QVERIFY(second.resume());
        QCOMPARE(open.size(), 1);
        QVERIFY(!second.resume()); // the wish is used up
    }

    void logout_forgets_the_login() {
        auto p = panel(true);
        g_link->st = LinkBackend::STATUS_UP;
        p->_choose_place(QStringLiteral("n1"), 7780, true);
        p->on_connected();
        p->logout();
        QVERIFY(g_link->calls.contains(QStringLiteral("reset")));
        QCOMPARE(p->page(), QStringLiteral("start"));
        QCOMPARE(p->status_text(), QStringLiteral("로그아웃했어요. 다음에는 처음부터 다시 로그인합니다."));
        QVERIFY(p->chosen_node().isEmpty());
        // Logging out again from the start page works too, and a text passed in replaces the usual
        // line.
        p->logout(QStringLiteral("계정을 지웠어요."));
        QCOMPARE(p->status_text(), QStringLiteral("계정을 지웠어요."));
    }

    // The home page offers making this computer a home PC only where that works: on macOS while the
    // home server is not installed; elsewhere (this machine) no such button shows.
    void home_page_offers_setup_only_where_it_works() {
        AccountStub::Options options;
        // The same token that ScriptedLink and token_fn give, so the account stub and the panel's
        // side agree.
        options.token = QStringLiteral("link-token");
        AccountStub account(options);
        QVERIFY(account.listen());
        qputenv("OFFICE_ACCOUNT_URL", account.url().toUtf8());
        // This folder does not exist yet, so the home server counts as not installed until the
        // file is made further down.
        qputenv("QUORVEL_PLIST_DIR", _dir.filePath(QStringLiteral("agents")).toUtf8());
        Floors floors;
        floors.token_fn = [] { return QStringLiteral("link-token"); };
        auto p = panel(true);
        // The panel only borrows the list. Floors is declared before the panel and so is destroyed
        // after it.
        p->floors = &floors;
        g_link->st = LinkBackend::STATUS_UP;
        p->press_connect();
        p->_poll_step();
        QCOMPARE(p->page(), QStringLiteral("home"));
        floors.refresh();
        QTRY_VERIFY(floors.is_loaded());
        const auto shown = [&p](const QString& text) {
            for (QPushButton* b : p->findChildren<QPushButton*>())
                if (b->text() == text && b->isVisible())
                    return b;
            // The cast gives both returns the type QPushButton*; a bare nullptr would keep the
            // lambda's return type from being deduced.
            return static_cast<QPushButton*>(nullptr);
        };
        p->floors_changed();
        // Waiting for a button that must be there makes sure the page is built, so the two checks
        // for missing buttons are not passed by an empty page.
        QTRY_VERIFY(shown(QStringLiteral("출근하기")));
        QVERIFY(!shown(QStringLiteral("이 Mac도 집 PC로 쓰기")));
        QVERIFY(!shown(QStringLiteral("이 Mac을 집 PC로 쓰기")));

        // Stands in for running on macOS, so the offer can be tested on any machine.
        HomeInstall::supported_override = true;
        p->floors_changed();
        QTRY_VERIFY(shown(QStringLiteral("이 Mac도 집 PC로 쓰기")));
        QPushButton* also = shown(QStringLiteral("이 Mac도 집 PC로 쓰기"));
        QTest::mouseClick(also, Qt::LeftButton);
        QCOMPARE(p->page(), QStringLiteral("pc"));
        QTRY_VERIFY(shown(QStringLiteral("돌아가기")));
        QTest::mouseClick(shown(QStringLiteral("돌아가기")), Qt::LeftButton);
        QCOMPARE(p->page(), QStringLiteral("home"));
        // Installed already: no offer.
        QVERIFY(QDir().mkpath(_dir.filePath(QStringLiteral("agents"))));
        // An empty file is enough, since it is the file being there that marks the server as
        // installed.
        QFile plist(_dir.filePath(QStringLiteral("agents/dev.quorvel.server.plist")));
        QVERIFY(plist.open(QIODevice::WriteOnly));
        plist.close();
        p->floors_changed();
        QTRY_VERIFY(shown(QStringLiteral("출근하기")));
        QVERIFY(!shown(QStringLiteral("이 Mac도 집 PC로 쓰기")));
        // The override and the two variables hold for the whole process, so they are taken back
        // for whatever runs next.
        HomeInstall::supported_override.reset();
        qunsetenv("QUORVEL_PLIST_DIR");
        qunsetenv("OFFICE_ACCOUNT_URL");
    }
};

QTEST_MAIN(TestConnectPanel)
#include "tst_connect_panel.moc"
