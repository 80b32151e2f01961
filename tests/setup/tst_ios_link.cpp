// The iOS link over the stand-in control server: the state poll, the grace after a start, the
// commands and their local effects, a failing poll, and stale polls after a local change.
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/ios_ui.h"
#include "ios_shell_fixture.h"
#include "setup/ios_link.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestIosLink : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    IosShellFixture _ios;
    FakeClock _clock;

    QJsonObject state(const QString& status, const QString& token = {}) {
        return {{QStringLiteral("status"), status},
                {QStringLiteral("authUrl"), status == QLatin1String("login") ? QStringLiteral("https://login.example/x") : QString()},
                {QStringLiteral("accessToken"), token},
                {QStringLiteral("lastError"), status == QLatin1String("error") ? QStringLiteral("망 오류") : QString()},
                {QStringLiteral("log"), QStringLiteral("log line")},
                {QStringLiteral("floors"), QStringLiteral("quorvel-home-labpc:27001\n")}};
    }
    // Waits until the link has taken the answer to a fresh poll: the shell got `more` polls more, and
    // none is in flight (the link sends the next one only once it took the last answer).
    void polled(const IosLink& link, int more = 1) {
        const int n = _ios.shell->count(QStringLiteral("/state"));
        QTRY_VERIFY(_ios.shell->count(QStringLiteral("/state")) >= n + more && !link.polling());
    }
    IosShellStub::Request command(const QString& path) const {
        for (const auto& r : _ios.shell->commands())
            if (r.path == path)
                return r;
        return {};
    }

private slots:
    void init() {
        QVERIFY(_dir.isValid());
        AppPaths::set_user_dir(_dir.filePath(QStringLiteral("user")));
        _ios.start("link-secret", QStringLiteral("link-secret"));
    }
    void cleanup() { _ios.stop(); }

    void chosen_when_the_shell_wrote_its_token() {
        QVERIFY(IosLink::available());
        LinkBackend::ChoiceInputs in;
        in.desktop_os = true;
        in.ios_link = IosLink::available();
        QCOMPARE(LinkBackend::pick(in), LinkBackend::Choice::Ios);
        auto link = std::make_unique<IosLink>(&_clock);
        QCOMPARE(link->kind(), LinkBackend::Kind::Ios);
        for (const char* op : {"setLang", "log", "refreshToken", "openFloor", "ensure"})
            QVERIFY(link->has(QString::fromLatin1(op)));
        QVERIFY(!link->has(QStringLiteral("busy")));
    }

    void the_poll_reports_the_state() {
        IosLink link(&_clock);
        QCOMPARE(link.status(), QStringLiteral("idle"));
        _ios.shell->set_state(state(QStringLiteral("up"), QStringLiteral("acc-1")));
        polled(link);
        QCOMPARE(link.status(), QStringLiteral("up"));
        QCOMPARE(link.accessToken(), QStringLiteral("acc-1"));
        QCOMPARE(link.log(), QStringLiteral("log line"));
        QCOMPARE(_ios.shell->requests().first().token, QStringLiteral("link-secret"));
        // A 500 and a body that is no object keep the last state.
        _ios.shell->set_status(QStringLiteral("/state"), 500);
        polled(link);
        QCOMPARE(link.status(), QStringLiteral("up"));
        QCOMPARE(link.accessToken(), QStringLiteral("acc-1"));
        _ios.shell->set_status(QStringLiteral("/state"), 0);
        // An answer without keys reads as idle and empty.
        _ios.shell->set_state(QJsonObject{{QStringLiteral("other"), 1}});
        polled(link);
        QCOMPARE(link.status(), QStringLiteral("idle"));
        QCOMPARE(link.accessToken(), QString());
    }

    void grace_after_start() {
        IosLink link(&_clock);
        link.setLang(QStringLiteral("en"));
        _ios.shell->set_state(state(QStringLiteral("idle")));
        link.start(27780);
        QCOMPARE(link.status(), QStringLiteral("connecting"));
        QTRY_VERIFY(!command(QStringLiteral("/start")).path.isEmpty());
        QCOMPARE(command(QStringLiteral("/start")).query.queryItemValue(QStringLiteral("port")), QStringLiteral("27780"));
        QCOMPARE(_ios.shell->count(QStringLiteral("/lang")), 2); // setLang, then start
        QCOMPARE(command(QStringLiteral("/lang")).query.queryItemValue(QStringLiteral("l")), QStringLiteral("en"));
        polled(link, 2);
        QCOMPARE(link.status(), QStringLiteral("connecting")); // idle within the grace
        _clock.advance(IosLink::GRACE_MS + 1);
        polled(link);
        QCOMPARE(link.status(), QStringLiteral("idle"));

        // The first report other than idle ends the grace at once.
        link.start(27780);
        _ios.shell->set_state(state(QStringLiteral("login")));
        polled(link, 2);
        QCOMPARE(link.status(), QStringLiteral("login"));
        QCOMPARE(link.authUrl(), QStringLiteral("https://login.example/x"));
        _ios.shell->set_state(state(QStringLiteral("idle")));
        polled(link);
        QCOMPARE(link.status(), QStringLiteral("idle"));
    }

    void commands_and_their_local_effects() {
        IosLink link(&_clock);
        _ios.shell->set_state(state(QStringLiteral("up"), QStringLiteral("acc")));
        polled(link, 2);
        link.openLogin(QStringLiteral("https://login.example/secret-address"));
        link.setTarget(QStringLiteral("quorvel-home-HomePC"), 7780);
        link.refreshToken();
        link.ensure();
        link.stop();
        QCOMPARE(link.status(), QStringLiteral("idle")); // at once
        link.reset();
        QCOMPARE(link.status(), QStringLiteral("idle"));
        QTRY_COMPARE(_ios.shell->commands().size(), 6);
        QCOMPARE(command(QStringLiteral("/openlogin")).query.isEmpty(), true);
        QCOMPARE(command(QStringLiteral("/target")).query.queryItemValue(QStringLiteral("host")), QStringLiteral("quorvel-home-HomePC"));
        QCOMPARE(command(QStringLiteral("/target")).query.queryItemValue(QStringLiteral("port")), QStringLiteral("7780"));
        for (const char* path : {"/refresh-token", "/ensure", "/stop", "/reset"})
            QCOMPARE(_ios.shell->count(QString::fromLatin1(path)), 1);
        for (const auto& r : _ios.shell->commands()) {
            QCOMPARE(r.method, QStringLiteral("POST"));
            QCOMPARE(r.token, QStringLiteral("link-secret"));
        }
    }

    void floors_from_the_table() {
        IosLink link(&_clock);
        _ios.shell->set_state(state(QStringLiteral("up")));
        polled(link, 2);
        QCOMPARE(link.openFloor(QStringLiteral("Quorvel-Home-LabPC"), 7780), 27001);
        QCOMPARE(link.openFloor(QStringLiteral("quorvel-home-new"), 7781), 0);
        QCOMPARE(link.openFloor(QStringLiteral("QUORVEL-HOME-NEW"), 7781), 0);
        QTRY_COMPARE(_ios.shell->count(QStringLiteral("/floor")), 1);
        QCOMPARE(command(QStringLiteral("/floor")).query.queryItemValue(QStringLiteral("host")), QStringLiteral("quorvel-home-new"));
        QCOMPARE(command(QStringLiteral("/floor")).query.queryItemValue(QStringLiteral("port")), QStringLiteral("7781"));
        _clock.advance(1501);
        QCOMPARE(link.openFloor(QStringLiteral("quorvel-home-new"), 7781), 0);
        QTRY_COMPARE(_ios.shell->count(QStringLiteral("/floor")), 2);
    }

    // One poll at a time; an answer to a poll sent before stop (or start) is dropped.
    void stale_poll_after_stop_is_dropped() {
        IosLink link(&_clock);
        _ios.shell->set_state(state(QStringLiteral("up"), QStringLiteral("acc")));
        polled(link, 2);
        QCOMPARE(link.status(), QStringLiteral("up"));
        _ios.shell->hold(QStringLiteral("/state"));
        QTRY_COMPARE(_ios.shell->waiting(QStringLiteral("/state")), 1);
        QTest::qWait(2 * IosLink::POLL_MS);
        QCOMPARE(_ios.shell->waiting(QStringLiteral("/state")), 1); // never more than one in flight
        link.stop();
        QCOMPARE(link.status(), QStringLiteral("idle"));
        _ios.shell->set_state(state(QStringLiteral("error")));
        // The held answer says "up", asked before the stop. The next poll is held in turn: its coming
        // shows that the link took the stale answer.
        _ios.shell->release(QStringLiteral("/state"));
        _ios.shell->hold(QStringLiteral("/state"));
        QTRY_COMPARE(_ios.shell->waiting(QStringLiteral("/state")), 1);
        QCOMPARE(link.status(), QStringLiteral("idle"));
        // That poll, sent after the stop, counts.
        _ios.shell->release(QStringLiteral("/state"));
        QTRY_COMPARE(link.status(), QStringLiteral("error"));
    }

    void a_reattached_link_polls_again() {
        IosLink link(&_clock);
        _ios.shell->hold(QStringLiteral("/state"));
        QTRY_VERIFY(link.polling());
        link.reattached();
        QVERIFY(!link.polling());
        QTRY_COMPARE(_ios.shell->waiting(QStringLiteral("/state")), 2);
        _ios.shell->set_state(state(QStringLiteral("up")));
        _ios.shell->release(QStringLiteral("/state"));
        QTRY_COMPARE(link.status(), QStringLiteral("up"));
    }
};

QTEST_MAIN(TestIosLink)
#include "tst_ios_link.moc"
