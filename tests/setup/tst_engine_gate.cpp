// The engine gates against the stand-in home server: the status check of ensure(), the install and
// sign-in dialog, giving up, and addresses that are no web addresses.
#include "core/bridge_client.h"
#include "core/clock.h"
#include "home/home_stub.h"
#include "setup/engine_gate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Shared at file level because EngineGate::open_url is one static hook for all gates. init()
// empties the list before each test, so a count here covers one test or data row only.
QList<QUrl> g_opened; // every address the gates handed to the browser
} // namespace

class TestEngineGate : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;
    // Gates reach the bridge through a pointer set in gate(), so it has to outlive them; cleanup()
    // sees to that.
    std::unique_ptr<BridgeClient> _bridge;
    std::unique_ptr<QWidget> _host;
    // Time moves only when a test advances it, which lets the end of the trust be checked to the
    // millisecond without waiting.
    FakeClock _clock;
    // Keyed by the part of an event name before the dot. The host window deletes the gates, and
    // QPointer then turns null instead of dangling. A second gate() for the same engine takes over
    // its events.
    QHash<QString, QPointer<EngineGate>> _gates;

    // A stand-in with these options, a bridge to it whose events reach the gates, and a window for them.
    bool start(HomeStub::Options options = {}) {
        options.engine_ms = 0; // installs and sign-ins end when a test says so
        _stub = std::make_unique<HomeStub>(options);
        if (!_stub->listen())
            return false;
        _bridge = std::make_unique<BridgeClient>();
        // The spy is set up before open(), so the signal cannot slip by between opening and
        // waiting.
        QSignalSpy up(_bridge.get(), &BridgeClient::connected);
        // Ok only means that the attempt could begin; whether the connection stands is known after
        // the wait at the end.
        if (_bridge->open(u"127.0.0.1"_s, _stub->port(), u"demo-key"_s) != BridgeClient::OpenError::Ok)
            return false;
        // Hands events on by name: "codex.login" splits into the engine "codex", which finds the
        // gate, and the ending ".login", which picks on_login(). Events for an engine without a
        // gate, and events with other endings, are dropped.
        connect(_bridge.get(), &BridgeClient::event_received, this, [this](const QJsonObject& ev) {
            const QString name = ev.value(u"event"_s).toString();
            const QString engine = name.section(u'.', 0, 0);
            EngineGate* gate = _gates.value(engine);
            if (!gate)
                return;
            if (name.endsWith(u".login"_s))
                gate->on_login(ev);
            else if (name.endsWith(u".install"_s))
                gate->on_install(ev);
        });
        // Runs the event loop until the bridge is connected. After five seconds it gives false,
        // which fails the QVERIFY(start()) of the calling test.
        return up.wait(5000);
    }

    // Needs start() first, or the gate gets a null bridge. The gate is a child of the host, so
    // tests use the plain pointer and never delete it; it is gone after cleanup().
    EngineGate* gate(const QString& engine) {
        auto* g = new EngineGate(engine, _host.get());
        g->bridge = _bridge.get();
        g->set_clock(&_clock);
        _gates.insert(engine, g);
        return g;
    }

    [[nodiscard]] int count(const QString& type) const { return int(_stub->received_types().count(type)); }
    // Finds the newest request of a type by using the index from received_types() in received(),
    // so both lists must keep the same order. If none came, the result is an empty object and
    // every key in it reads as undefined.
    [[nodiscard]] QJsonObject last(const QString& type) const {
        const QStringList types = _stub->received_types();
        const qsizetype at = types.lastIndexOf(type);
        return at < 0 ? QJsonObject() : _stub->received().at(at);
    }
    // Waits until every answer the stand-in owes this bridge has come: one more request, answered last.
    void settle() {
        // Works because the bridge is one ordered connection: events pushed and requests sent
        // before this one are dealt with by the time its answer is here. An answer held back with
        // set_delay() breaks that order unless `info` is delayed even longer.
        bool done = false;
        _bridge->request(u"info"_s, {}, [&done](const QJsonObject&) { done = true; });
        QTRY_VERIFY(done);
    }
    // The result is captured by value, so the handler may outlive the braces it was built from. It
    // gives the same answer to each request and leaves both string outputs untouched.
    static HomeStub::Handler answer(const QJsonObject& result) {
        return [result](const QJsonObject&, HomeStub::Session&, QString*, QString*) { return result; };
    }

private slots:
    // Runs once, before the first test. No real browser is started from here on, and returning
    // true tells the gate that the address was opened.
    void initTestCase() {
        EngineGate::open_url = [](const QUrl& url) {
            g_opened.append(url);
            return true;
        };
    }
    void init() {
        g_opened.clear();
        // A value from the developer's shell would keep the gates from opening addresses and fail
        // the tests that count them.
        qunsetenv("OFFICE_CLAUDE_LOGIN");
        _host = std::make_unique<QWidget>();
        _host->resize(1000, 700);
        _host->show();
    }
    // The order matters. With the map empty, a late event finds no gate; the host then deletes the
    // gates while the bridge they point to still exists; the bridge goes before the server it is
    // connected to.
    void cleanup() {
        _gates.clear();
        _host.reset();
        _bridge.reset();
        _stub.reset();
        // A failed check leaves its test function early, past that test's own unset, so the
        // variable is cleared here as well.
        qunsetenv("OFFICE_CLAUDE_LOGIN");
    }

    void names_of_the_engines_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("short_name");
        QTest::addColumn<QString>("program");
        QTest::newRow("claude") << u"claude"_s << u"Claude"_s << u"Claude Code"_s;
        QTest::newRow("agy") << u"agy"_s << u"agy"_s << u"Google Antigravity(agy)"_s;
        QTest::newRow("codex") << u"codex"_s << u"Codex"_s << u"Codex"_s;
        // An engine name outside the three known ones gets the names of the first row, not an
        // empty text.
        QTest::newRow("other") << u"gemini"_s << u"Claude"_s << u"Claude Code"_s;
    }
    void names_of_the_engines() {
        QFETCH(QString, engine);
        QFETCH(QString, short_name);
        QFETCH(QString, program);
        QCOMPARE(EngineGate::short_name(engine), short_name);
        QCOMPARE(EngineGate::program_name(engine), program);
    }

    void ready_work_runs_and_is_trusted_for_two_minutes() {
        QVERIFY(start());
        EngineGate* g = gate(u"claude"_s);
        QSignalSpy opened(g, &EngineGate::opened);
        int ran = 0;
        g->ensure([&ran] { ++ran; });
        QTRY_COMPARE(ran, 1);
        QCOMPARE(last(u"claude.status"_s).value(u"fresh"_s), QJsonValue(QJsonValue::Undefined));
        // The trust is counted from the moment the good answer is handled, and the fake clock has
        // not moved since, so the sum is exact.
        QCOMPARE(g->trusted_until(), _clock.mono_ms() + EngineGate::FRESH_MS);
        // Within the trust: at once, nothing sent.
        _clock.advance(EngineGate::FRESH_MS - 1);
        g->ensure([&ran] { ++ran; });
        // A plain compare on purpose: within the trust the work runs inside ensure() itself,
        // before it returns.
        QCOMPARE(ran, 2);
        QCOMPARE(count(u"claude.status"_s), 1);
        // After it: asked again.
        _clock.advance(1);
        // The clock now stands exactly at trusted_until(), which already counts as expired. It
        // also shows that using the trust does not extend it: had the call one millisecond earlier
        // renewed it, this one would run at once.
        g->ensure([&ran] { ++ran; });
        // Still 2, since the work now has to wait for the server's answer.
        QCOMPARE(ran, 2);
        QTRY_COMPARE(ran, 3);
        QCOMPARE(count(u"claude.status"_s), 2);
        QCOMPARE(opened.size(), 0);
        QVERIFY(!g->showing());
    }

    void work_runs_when_the_server_cannot_tell_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("older server") << u"older"_s;
        QTest::newRow("failure") << u"failure"_s;
        QTest::newRow("not connected") << u"closed"_s;
        QTest::newRow("no bridge") << u"no bridge"_s;
        QTest::newRow("no loggedIn") << u"no key"_s;
        QTest::newRow("loggedIn not a bool") << u"bad key"_s;
        // Here `installed` is the number 0. It must not be taken for false, or the install page
        // would open on an answer that says nothing clear.
        QTest::newRow("installed not a bool") << u"bad installed"_s;
    }
    // The gate holds work back only on a clear "not installed" or "not signed in". When the check
    // brings no usable answer, the work goes ahead without a dialog, and the next ensure() asks
    // once more.
    void work_runs_when_the_server_cannot_tell() {
        QFETCH(QString, how);
        QVERIFY(start());
        EngineGate* g = gate(u"agy"_s);
        if (how == u"older"_s)
            _stub->set_handler(u"agy.status"_s, nullptr);
        else if (how == u"failure"_s)
            _stub->set_failure(u"agy.status"_s, u"꺼져 있어요"_s);
        else if (how == u"closed"_s)
            _bridge->close();
        else if (how == u"no bridge"_s)
            g->bridge = nullptr;
        else if (how == u"no key"_s)
            _stub->set_handler(u"agy.status"_s, answer({{u"installed"_s, true}}));
        else if (how == u"bad key"_s)
            _stub->set_handler(u"agy.status"_s, answer({{u"loggedIn"_s, u"no"_s}}));
        else
            _stub->set_handler(u"agy.status"_s, answer({{u"installed"_s, 0}, {u"loggedIn"_s, u"no"_s}}));
        QSignalSpy opened(g, &EngineGate::opened);
        int ran = 0;
        for (int i = 0; i < 2; ++i) {
            g->ensure([&ran] { ++ran; });
            QTRY_COMPARE(ran, i + 1);
        }
        // Every time asked again: the trust never started.
        QCOMPARE(g->trusted_until(), 0);
        QCOMPARE(opened.size(), 0);
        QVERIFY(!g->showing());
    }

    // Walks the longest path: status check, install page, install request, install event, second
    // status check, login page, login request, login event, work. The request's answer only says
    // that something has begun; it is the later event that moves the gate on.
    void install_then_sign_in_runs_the_work_once() {
        HomeStub::Options o;
        o.engines_missing = {u"codex"_s};
        QVERIFY(start(o));
        EngineGate* g = gate(u"codex"_s);
        QSignalSpy opened(g, &EngineGate::opened);
        QSignalSpy cancelled(g, &EngineGate::cancelled);
        int ran = 0;
        g->ensure([&ran] { ++ran; });
        QTRY_VERIFY(g->showing());
        QVERIFY(g->install_mode());
        // The signal counts pages, not dialogs: one for the install page here, and a second when
        // the same gate turns to the login page.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(g->title_text(), u"Codex 설치가 필요해요"_s);
        QVERIFY(g->description_text().startsWith(u"집 PC에 Codex가 설치되어 있지 않아요."_s));
        QVERIFY(g->description_text().contains(u"터미널에서도 codex 명령을"_s));
        QCOMPARE(g->start_button->text(), u"지금 설치하기"_s);
        QVERIFY(g->start_button->isEnabled());
        QVERIFY(g->code_box->isHidden());

        QTest::mouseClick(g->start_button, Qt::LeftButton);
        QVERIFY(g->busy());
        QVERIFY(!g->start_button->isEnabled());
        QCOMPARE(g->status_text(), u"설치하는 중이에요. 1~2분 걸릴 수 있어요..."_s);
        // Called directly because a click on a disabled button would not reach the gate at all.
        // The single install request counted below proves that the call itself was turned away.
        g->press_start(); // ignored while busy
        QTRY_VERIFY(!g->busy());
        QCOMPARE(count(u"codex.install"_s), 1);
        QVERIFY(_stub->engine_status(u"codex"_s).value(u"installing"_s).toBool());
        QVERIFY(!g->start_button->isEnabled()); // waits for the install event

        // With engine_ms at 0 nothing ends by itself. This call ends the running install, and its
        // event reaches on_install() through the connection made in start().
        QVERIFY(_stub->finish_engine(u"codex"_s));
        QTRY_VERIFY(!g->install_mode() && g->start_button->isEnabled());
        // The gate does not take the event's word for the sign-in state: it asks again, this time
        // with `fresh`, a key the first check leaves out.
        QCOMPARE(last(u"codex.status"_s).value(u"fresh"_s), QJsonValue(true));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(g->title_text(), u"Codex 로그인이 필요해요"_s);
        QCOMPARE(g->start_button->text(), u"Codex 로그인 시작"_s);
        QCOMPARE(g->status_text(), u"Codex를 설치했어요. 이제 로그인해 주세요."_s);
        QCOMPARE(g->status_look(), EngineGate::Look::Success);

        QTest::mouseClick(g->start_button, Qt::LeftButton);
        QCOMPARE(g->status_text(), u"로그인 주소를 만드는 중..."_s);
        QTRY_VERIFY(!g->code_box->isHidden());
        // The device-code flow: the code large, no code field.
        const QString code = _stub->engine_status(u"codex"_s).value(u"code"_s).toString();
        QVERIFY(!code.isEmpty());
        QCOMPARE(g->device_code->text(), code);
        QVERIFY(!g->device_code->isHidden() && !g->copy_button->isHidden());
        QVERIFY(g->code_field->isHidden() && g->paste_button->isHidden() && g->check_button->isHidden());
        QVERIFY(g->start_button->isHidden());
        QVERIFY(!g->reopen_button->isHidden());
        QCOMPARE(g->title_text(), u"브라우저에서 로그인하세요"_s);
        QVERIFY(g->description_text().endsWith(g->sign_in_address()));
        QCOMPARE(g->status_text(), u"브라우저에서 코드를 넣기를 기다리는 중..."_s);
        // The address was opened once and without a press on reopen_button. It is the same one the
        // description shows for opening by hand.
        QCOMPARE(g_opened, QList<QUrl>{QUrl(g->sign_in_address())});
        QVERIFY(g->polling());
        QTest::mouseClick(g->copy_button, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
        QCOMPARE(g->status_text(), u"복사했습니다. 브라우저의 코드 칸에 붙여 넣으세요."_s);
        QCOMPARE(ran, 0);

        // The second call for this engine ends the sign-in, where the first one ended the install.
        QVERIFY(_stub->finish_engine(u"codex"_s));
        QTRY_COMPARE(ran, 1);
        QVERIFY(!g->showing());
        QVERIFY(!g->polling());
        QCOMPARE(g->trusted_until(), _clock.mono_ms() + EngineGate::FRESH_MS);
        // A second report of the same sign-in finds the gate hidden.
        _stub->push_event({{u"event"_s, u"codex.login"_s}, {u"ok"_s, true}});
        // The pushed event travels ahead of the answer to `info`, so the gate has already seen it
        // when the count is checked again.
        settle();
        QCOMPARE(ran, 1);
        QCOMPARE(cancelled.size(), 0);
    }

    void paste_back_sign_in_and_the_poll() {
        HomeStub::Options o;
        o.engines_signed_out = {u"claude"_s, u"agy"_s};
        QVERIFY(start(o));
        EngineGate* g = gate(u"claude"_s);
        int ran = 0;
        g->ensure([&ran] { ++ran; });
        QTRY_VERIFY(g->showing());
        QVERIFY(!g->install_mode());
        QCOMPARE(g->title_text(), u"Claude 로그인이 필요해요"_s);
        g->press_start();
        QTRY_VERIFY(!g->code_box->isHidden());
        QVERIFY(g->device_code->isHidden() && g->copy_button->isHidden());
        QVERIFY(!g->code_field->isHidden() && !g->paste_button->isHidden() && !g->check_button->isHidden());
        QCOMPARE(g->status_text(), u"로그인이 끝나기를 기다리는 중..."_s);

        // An empty field, then the clipboard.
        QTest::mouseClick(g->check_button, Qt::LeftButton);
        QCOMPARE(g->status_text(), u"코드를 붙여 넣어 주세요."_s);
        QCOMPARE(g->status_look(), EngineGate::Look::Error);
        // A clipboard with nothing but blanks counts as empty and gets its own message.
        QGuiApplication::clipboard()->setText(u"  "_s);
        QTest::mouseClick(g->paste_button, Qt::LeftButton);
        QCOMPARE(g->status_text(), u"복사해 둔 글이 없습니다. 브라우저에서 코드를 먼저 복사하세요."_s);
        // Blanks and line breaks around the code are cut off, as copying from a page often picks
        // them up: "  ab12#cd \n" becomes "ab12#cd".
        QGuiApplication::clipboard()->setText(u"  ab12#cd \n"_s);
        QTest::mouseClick(g->paste_button, Qt::LeftButton);
        QCOMPARE(g->code_field->text(), u"ab12#cd"_s);
        QCOMPARE(g->status_text(), u"붙여 넣었습니다. [코드 확인]을 누르세요."_s);
        // Return in the field does the same as check_button.
        QTest::keyClick(g->code_field, Qt::Key_Return);
        QCOMPARE(g->status_text(), u"코드를 확인하는 중..."_s);
        QTRY_COMPARE(g->status_text(),
                     u"로그인이 끝나기를 기다리는 중... (코드가 틀렸다면 잠시 뒤 다시 입력해 주세요)"_s);
        QCOMPARE(last(u"claude.code"_s).value(u"code"_s), QJsonValue(u"ab12#cd"_s));
        QVERIFY(g->showing()); // the code's answer does not close the dialog

        // A poll that sees the sign-in lets the work through; one poll at a time.
        _stub->set_engine(u"claude"_s, true, true);
        g->poll();
        g->poll();
        QTRY_COMPARE(ran, 1);
        // One request from ensure() and one from the two polls: the second poll found the first
        // still unanswered and sent nothing.
        QCOMPARE(count(u"claude.status"_s), 2);
        QCOMPARE(last(u"claude.status"_s).value(u"fresh"_s), QJsonValue(true));
        QVERIFY(!g->showing());

        // The agy paste-back page, and a refused code.
        EngineGate* a = gate(u"agy"_s);
        // Opens the page directly, without a status check and with no work to run afterwards.
        a->open_login_page({});
        a->press_start();
        QTRY_VERIFY(!a->code_box->isHidden());
        QVERIFY(a->description_text().startsWith(u"브라우저에서 Google 계정으로 로그인하세요."_s));
        a->code_field->setText(u"two words"_s);
        QTest::mouseClick(a->check_button, Qt::LeftButton);
        QTRY_COMPARE(a->status_look(), EngineGate::Look::Error);
        QCOMPARE(a->status_text(), u"the code must be one word"_s);
        // The sign-in ends in the stand-in: an empty pending work is never run.
        a->code_field->setText(u"abc"_s);
        QTest::mouseClick(a->check_button, Qt::LeftButton);
        // The refused "two words" is counted too: the gate sends the text as typed and leaves the
        // judgement to the server. Waiting for the second request makes sure it has arrived before
        // the sign-in is ended.
        QTRY_COMPARE(count(u"agy.code"_s), 2);
        QVERIFY(_stub->finish_engine(u"agy"_s));
        QTRY_VERIFY(!a->showing());
    }

    void an_ended_sign_in_offers_the_login_again() {
        HomeStub::Options o;
        o.engines_signed_out = {u"claude"_s};
        QVERIFY(start(o));
        EngineGate* g = gate(u"claude"_s);
        QSignalSpy opened(g, &EngineGate::opened);
        int ran = 0;
        g->ensure([&ran] { ++ran; });
        QTRY_VERIFY(g->showing());
        g->press_start();
        QTRY_VERIFY(!g->sign_in_address().isEmpty());
        QVERIFY(_stub->expire_sign_in(u"claude"_s));
        // The login page is opened anew: once by ensure(), once by the expired sign-in.
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(g->status_text(), u"시간이 지나 로그인이 끝나지 않았습니다. 다시 시작해 주세요."_s);
        QVERIFY(g->sign_in_address().isEmpty());
        QVERIFY(!g->start_button->isHidden() && g->start_button->isEnabled());
        QVERIFY(g->code_box->isHidden());
        // An expired sign-in is not the same as giving up. The work stays pending, and only
        // later_button drops it.
        QVERIFY(g->has_pending());
        // The second try succeeds and runs the same work.
        g->press_start();
        QTRY_VERIFY(!g->code_box->isHidden());
        g->code_field->setText(u"abc"_s);
        QTest::mouseClick(g->check_button, Qt::LeftButton);
        QTRY_COMPARE(count(u"claude.code"_s), 1);
        QVERIFY(_stub->finish_engine(u"claude"_s));
        QTRY_COMPARE(ran, 1);
    }

    void giving_up_drops_the_work_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("sends_cancel");
        QTest::newRow("install page") << u"install"_s << false;
        QTest::newRow("login page") << u"login"_s << false;
        QTest::newRow("login request awaiting") << u"starting"_s << true;
        QTest::newRow("waiting for the sign-in") << u"waiting"_s << true;
    }
    // Giving up tells the server to cancel only when a login was requested. On the install page
    // and on the untouched login page nothing runs there, so no cancel is sent.
    void giving_up_drops_the_work() {
        QFETCH(QString, where);
        QFETCH(bool, sends_cancel);
        HomeStub::Options o;
        if (where == u"install"_s)
            o.engines_missing = {u"agy"_s};
        else
            o.engines_signed_out = {u"agy"_s};
        QVERIFY(start(o));
        EngineGate* g = gate(u"agy"_s);
        QSignalSpy cancelled(g, &EngineGate::cancelled);
        int ran = 0;
        g->ensure([&ran] { ++ran; });
        QTRY_VERIFY(g->showing());
        if (where == u"starting"_s) {
            // The delay holds the answer back so that the click on later_button falls between the
            // login request and its answer.
            _stub->set_delay(u"agy.login"_s, 20);
            _stub->set_delay(u"info"_s, 60); // settle() then waits past the late login answer
            g->press_start();
            QVERIFY(g->busy());
        } else if (where == u"waiting"_s) {
            g->press_start();
            QTRY_VERIFY(!g->sign_in_address().isEmpty());
        }
        // Unlike start_button, this one has to work while a request is under way.
        QTest::mouseClick(g->later_button, Qt::LeftButton);
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(!g->showing());
        QVERIFY(!g->has_pending());
        QVERIFY(!g->polling());
        settle();
        QCOMPARE(count(u"agy.cancel"_s), sends_cancel ? 1 : 0);
        if (where == u"starting"_s)
            QVERIFY(g->code_box->isHidden()); // the late login answer changed nothing
        // The sign-in finishing later does not bring the work back, nor start the trust.
        g->on_login({{u"ok"_s, true}});
        g->on_install({{u"ok"_s, true}});
        // If the hidden gate had wrongly reacted to the install event with a status check, its
        // answer would be in by now and show up in the checks below.
        settle();
        QCOMPARE(ran, 0);
        QCOMPARE(g->trusted_until(), 0);
        QVERIFY(!g->showing());
    }

    void a_second_ensure_replaces_the_pending_work() {
        HomeStub::Options o;
        o.engines_signed_out = {u"codex"_s};
        QVERIFY(start(o));
        EngineGate* g = gate(u"codex"_s);
        int first = 0;
        int second = 0;
        g->ensure([&first] { ++first; });
        QTRY_VERIFY(g->showing());
        g->ensure([&second] { ++second; });
        QTRY_COMPARE(count(u"codex.status"_s), 2);
        // The answer to the second status check has to be handled before the sign-in starts, or it
        // could arrive in the middle of it.
        settle();
        g->press_start();
        QTRY_VERIFY(!g->code_box->isHidden());
        QVERIFY(_stub->finish_engine(u"codex"_s));
        QTRY_COMPARE(second, 1);
        // Only the newest work is kept; works are not queued up, so the first one never runs.
        QCOMPARE(first, 0);
    }

    void install_failures_leave_the_page_usable() {
        HomeStub::Options o;
        o.engines_missing = {u"agy"_s, u"codex"_s};
        o.engines_failing_install = {u"codex"_s};
        QVERIFY(start(o));
        // The request fails.
        EngineGate* a = gate(u"agy"_s);
        _stub->set_failure(u"agy.install"_s, u"디스크가 가득 찼어요"_s);
        a->ensure({});
        QTRY_VERIFY(a->showing());
        a->press_start();
        QTRY_COMPARE(a->status_text(), u"설치를 시작하지 못했어요: 디스크가 가득 찼어요"_s);
        QCOMPARE(a->status_look(), EngineGate::Look::Error);
        QVERIFY(a->start_button->isEnabled());
        // The install ends in failure: the reason and the command to install by hand.
        EngineGate* c = gate(u"codex"_s);
        c->ensure({});
        QTRY_VERIFY(c->showing());
        c->press_start();
        QTRY_VERIFY(_stub->engine_status(u"codex"_s).value(u"installing"_s).toBool());
        QVERIFY(_stub->finish_engine(u"codex"_s));
        QTRY_VERIFY(c->start_button->isEnabled());
        QCOMPARE(c->start_button->text(), u"다시 설치하기"_s);
        QCOMPARE(c->status_text(), u"설치 프로그램이 끝까지 실행되지 않았어요 (네트워크를 확인하세요)\n"
                                   u"집 PC에서 직접 설치하려면 터미널에서: npm install -g codex"_s);
        QVERIFY(c->install_mode());
        // Without a reason; an event without `ok` says nothing.
        c->on_install({{u"ok"_s, u"yes"_s}});
        QVERIFY(c->install_mode());
        c->on_install({{u"ok"_s, false}});
        // Without a reason in the event the gate falls back to a fixed text, and no line with a
        // command follows.
        QCOMPARE(c->status_text(), u"설치하지 못했어요"_s);
    }

    // The install was started elsewhere, so this gate sent no request. It still opens the install
    // page, with the button off, and relies on the install event to go on.
    void an_install_under_way_waits_for_its_event() {
        QVERIFY(start());
        _stub->set_handler(u"claude.status"_s, answer({{u"installed"_s, false}, {u"installing"_s, true}}));
        EngineGate* g = gate(u"claude"_s);
        int ran = 0;
        g->ensure([&ran] { ++ran; });
        QTRY_VERIFY(g->showing());
        QVERIFY(!g->start_button->isEnabled());
        QCOMPARE(g->status_text(), u"설치하는 중이에요..."_s);
        g->press_start();
        // Not busy, as no request is out: the press was turned away because of the install already
        // running.
        QVERIFY(!g->busy());
        QCOMPARE(count(u"claude.install"_s), 0);
        // The install's end: checked with `fresh`, signed in, the work runs and the trust starts.
        _stub->set_handler(u"claude.status"_s, answer({{u"installed"_s, true}, {u"loggedIn"_s, true}}));
        g->on_install({{u"ok"_s, true}, {u"error"_s, QString()}, {u"manual"_s, QString()}});
        QCOMPARE(g->status_text(), u"설치했어요. 로그인되어 있는지 확인하는 중..."_s);
        // The fresh check finds the engine signed in, so the work runs straight from the install
        // page with no login page in between.
        QTRY_COMPARE(ran, 1);
        QCOMPARE(last(u"claude.status"_s).value(u"fresh"_s), QJsonValue(true));
        QCOMPARE(g->trusted_until(), _clock.mono_ms() + EngineGate::FRESH_MS);
        QVERIFY(!g->showing());
    }

    void only_web_addresses_are_opened_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << u"https://signin.example.com/a?b=c"_s << true;
        QTest::newRow("http") << u"http://127.0.0.1:8080/x"_s << true;
        QTest::newRow("upper case") << u"HTTPS://Example.com/"_s << true;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("ftp") << u"ftp://example.com/x"_s << false;
        QTest::newRow("no host") << u"https:///path"_s << false;
        QTest::newRow("relative") << u"signin/here"_s << false;
        QTest::newRow("command") << u"--new-window calc"_s << false;
    }
    // The address comes from the server's answer and would go to the system's opener, where other
    // schemes could reach local files or start other programs. So only http and https with a host
    // pass, whatever their case. Each row is checked twice: in web_address() alone and through a
    // whole login request.
    void only_web_addresses_are_opened() {
        QFETCH(QString, url);
        QFETCH(bool, web);
        QCOMPARE(!EngineGate::web_address(url).isEmpty(), web);
        QVERIFY(start());
        _stub->set_handler(u"claude.login"_s, answer({{u"url"_s, url}, {u"code"_s, QString()}}));
        EngineGate* g = gate(u"claude"_s);
        g->open_login_page({});
        g->press_start();
        QTRY_VERIFY(!g->busy());
        settle();
        if (web) {
            QCOMPARE(g_opened.size(), 1);
            QCOMPARE(g_opened.first().scheme().toLower().left(4), u"http"_s);
            QVERIFY(!g->code_box->isHidden());
            QCOMPARE(count(u"claude.cancel"_s), 0);
        } else {
            QVERIFY(g_opened.isEmpty());
            QVERIFY(g->code_box->isHidden());
            QVERIFY(g->sign_in_address().isEmpty());
            QCOMPARE(g->status_look(), EngineGate::Look::Error);
            QVERIFY(g->start_button->isEnabled());
            QCOMPARE(count(u"claude.cancel"_s), 1); // the server's sign-in is called off
            QVERIFY(!g->polling());
        }
    }

    // With the variable set, the sign-in goes on as usual but the address is only shown, to be
    // opened by hand.
    void with_the_login_variable_no_browser_opens() {
        qputenv("OFFICE_CLAUDE_LOGIN", "1");
        HomeStub::Options o;
        o.engines_signed_out = {u"codex"_s};
        QVERIFY(start(o));
        EngineGate* g = gate(u"codex"_s);
        g->open_login_page({});
        g->press_start();
        QTRY_VERIFY(!g->code_box->isHidden());
        QVERIFY(!g->sign_in_address().isEmpty());
        QVERIFY(g->description_text().contains(g->sign_in_address()));
        QTest::mouseClick(g->reopen_button, Qt::LeftButton);
        QVERIFY(g_opened.isEmpty());
        // The variable is read at each opening, not remembered from the start: the same button on
        // the same page now opens the address.
        qunsetenv("OFFICE_CLAUDE_LOGIN");
        QTest::mouseClick(g->reopen_button, Qt::LeftButton);
        QCOMPARE(g_opened.size(), 1);
    }

    void failed_requests_show_their_texts_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("login_text");
        QTest::addColumn<QString>("code_text");
        QTest::newRow("with a reason")
            << u"브라우저가 없어요"_s << u"브라우저가 없어요"_s << u"브라우저가 없어요"_s;
        // An empty error text makes the gate use its own wording, a different one for the login
        // request and for the code.
        QTest::newRow("without") << QString() << u"로그인을 시작하지 못했습니다"_s
                                 << u"코드를 보내지 못했습니다"_s;
    }
    void failed_requests_show_their_texts() {
        QFETCH(QString, error);
        QFETCH(QString, login_text);
        QFETCH(QString, code_text);
        HomeStub::Options o;
        o.engines_signed_out = {u"claude"_s};
        QVERIFY(start(o));
        EngineGate* g = gate(u"claude"_s);
        g->open_login_page({});
        _stub->set_failure(u"claude.login"_s, error, u"failed"_s);
        g->press_start();
        QTRY_COMPARE(g->status_text(), login_text);
        QVERIFY(g->start_button->isEnabled());
        // Removes the scripted failure, so the second press gets a normal login answer on the same
        // page.
        _stub->clear_script();
        g->press_start();
        QTRY_VERIFY(!g->code_box->isHidden());
        _stub->set_failure(u"claude.code"_s, error, u"failed"_s);
        g->code_field->setText(u"abc"_s);
        QTest::mouseClick(g->check_button, Qt::LeftButton);
        QTRY_COMPARE(g->status_text(), code_text);
        QCOMPARE(g->status_look(), EngineGate::Look::Error);
        // A failed poll does nothing.
        _stub->set_failure(u"claude.status"_s, error);
        // A failed check is treated differently here than in ensure(): there it lets the work run,
        // here it leaves the dialog open and the sign-in waiting.
        g->poll();
        settle();
        QVERIFY(g->showing());
    }

    void events_for_a_hidden_gate_change_nothing() {
        QVERIFY(start());
        EngineGate* g = gate(u"claude"_s);
        g->on_login({{u"ok"_s, true}});
        g->on_login({{u"ok"_s, false}});
        g->on_install({{u"ok"_s, false}, {u"error"_s, u"x"_s}});
        QVERIFY(!g->showing());
        // A successful sign-in reported to a hidden gate does not start the trust either; the next
        // ensure() will still ask the server.
        QCOMPARE(g->trusted_until(), 0);
        // The install page takes no login event, the login page no install event.
        g->open_install_page({});
        g->on_login({{u"ok"_s, true}});
        QVERIFY(g->showing() && g->install_mode());
        g->open_login_page({});
        g->on_install({{u"ok"_s, true}});
        QVERIFY(g->showing() && !g->install_mode());
        // `ok` must be a real bool. The number 1 is not taken for true, which would close the
        // dialog, nor for false, which would show an error.
        g->on_login({{u"ok"_s, 1}}); // neither success nor failure
        QVERIFY(g->showing());
        QCOMPARE(g->status_text(), QString());
    }

    // The card is 24 narrower than the window but at most 380: 1000 gives 380, 364 gives 340 and
    // 320 gives 296. A card of 340 still has the long button text; the 296 one gets the short
    // text.
    void the_card_fits_the_width_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("reopen");
        QTest::newRow("desktop") << 1000 << 380 << u"브라우저 다시 열기"_s;
        QTest::newRow("exactly 340") << 364 << 340 << u"브라우저 다시 열기"_s;
        QTest::newRow("phone") << 320 << 296 << u"다시 열기"_s;
    }
    // Needs neither server, bridge nor clock, as only the page is opened and nothing is pressed.
    // The gate lives on the stack and is destroyed at the end of the test, before cleanup()
    // deletes its parent.
    void the_card_fits_the_width() {
        QFETCH(int, view);
        QFETCH(int, card);
        QFETCH(QString, reopen);
        _host->resize(view, 640);
        EngineGate g(u"codex"_s, _host.get());
        QVERIFY(g.isHidden());
        QSignalSpy opened(&g, &EngineGate::opened);
        g.open_login_page({});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(g.geometry(), _host->rect());
        QCOMPARE(g.card_width(), card);
        // Layouts settle in the event loop, so the real widths are waited for, while card_width()
        // is right at once. The text is 40 narrower than the card, 300 for a card of 340.
        QTRY_COMPARE(g.findChild<QWidget*>(u"engine_gate_card"_s)->width(), card);
        QTRY_COMPARE(g.description->width(), card - 40);
        QCOMPARE(g.reopen_button->text(), reopen);
        QVERIFY(g.description_text().startsWith(u"이 직원은 집 PC의 Codex로 일해요."_s));
    }
};

// Widgets and the clipboard need a full application object, which the guiless main would not
// create.
QTEST_MAIN(TestEngineGate)
#include "tst_engine_gate.moc"
