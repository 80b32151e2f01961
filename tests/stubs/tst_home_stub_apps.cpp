// The stand-in home server's office apps: the app id rule, what each role lists and may do, the pages it
// serves over HTTP for a ticket of `app.open` (versions, rollback, previews, guests), and a backup that
// writes real copies.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// start() ties these keys to roles. A peer opened without a key, as `_owner` is, acts as the
// owner.
const QString EXEC_KEY = u"exec-key"_s;
const QString GUEST_KEY = u"guest-key"_s;
const QString HILL_KEY = u"hill-key"_s; // the guest of the demo floor that asked for "vacation"

// A status of 0 with an empty body means no HTTP answer came, so a comparison with 200 or 403
// fails on it.
struct Got {
    int status = 0;
    QByteArray body;
};

// Fetches one page and blocks until it is there. `path` must begin with a slash and may carry a
// query, since it is joined straight to the port. It goes in with the last arg(), so a percent
// sign in it is never taken for a place marker. A refusal such as 403 also ends in finished(),
// which is why the status is read and not the reply's error.
Got get(HomeStub& stub, const QString& path)
{
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(u"http://127.0.0.1:%1%2"_s.arg(stub.port()).arg(path))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // wait() runs the event loop, which the request needs to make progress; isFinished() covers a
    // reply that was done before the spy was attached.
    if (!reply->isFinished() && !finished.wait(WAIT_MS))
        return {};
    // Both values are copied out here because the reply belongs to `nam` and goes away with it on
    // return.
    Got got{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return got;
}

// Finds an app by id in an `app.list` result. An id that is not listed gives an empty object,
// which is how the removal test sees that "notes" is gone.
QJsonObject app_of(const QJsonObject& list, const QString& id)
{
    for (const QJsonValue& v : list.value(u"apps"_s).toArray())
        if (v.toObject().value(u"id"_s).toString() == id)
            return v.toObject();
    return {};
}

} // namespace

// Each test that needs a server calls start() first and works on a fresh stub. Requests go through
// a Peer: ask() gives the whole reply with `ok`, `code` and `error`, result() the inner result
// object. Pages are fetched with get(). Steps inside a test build on each other, so their order
// matters; between tests cleanup() drops the server and its files.
class TestHomeStubApps : public QObject {
    Q_OBJECT

    QTemporaryDir _data;
    // Declared after `_data` and before `_owner`: members are destroyed in reverse, so the owner's
    // connection goes first, then the server, then the folder.
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<Peer> _owner;

    // Brings up a stub at the given API level and connects the owner. The options must be complete
    // before the stub is constructed, and the stub must listen before a peer can connect.
    void start(int api)
    {
        HomeStub::Options o;
        o.work_ms = 0;
        o.api = api;
        o.data_dir = _data.path();
        // kim is on the "supplies" team, and so is expected to manage that app but not "vacation".
        o.roles.insert(EXEC_KEY, QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"kim"_s}, {u"account"_s, u"kim"_s},
                                             {u"teams"_s, QJsonArray{u"supplies"_s}}});
        // `name` and `account` differ on purpose of the checks: a request's event shows "lee" as
        // the guest and "lee-boss" as the account, and `app.guest` picks its guest by account.
        o.roles.insert(GUEST_KEY, QJsonObject{{u"role"_s, u"guest"_s}, {u"name"_s, u"lee"_s}, {u"account"_s, u"lee-boss"_s}});
        o.roles.insert(HILL_KEY, QJsonObject{{u"role"_s, u"guest"_s}, {u"name"_s, u"hill"_s}, {u"account"_s, u"hill-boss"_s}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY(_stub->listen());
        _owner = std::make_unique<Peer>();
        QVERIFY(_owner->open_and_wait(*_stub));
    }

    // Connects one more client under a key from start(), which must have run before. QVERIFY can't
    // be used here, as it returns without a value, so a failed connection gives nullptr and the
    // caller checks it.
    std::unique_ptr<Peer> peer(const QString& key)
    {
        auto p = std::make_unique<Peer>();
        if (!p->open_and_wait(*_stub, key))
            return nullptr;
        return p;
    }

private slots:
    // Qt Test calls this by name after every test function and data row, also after those that
    // never started a stub; resetting an empty pointer does nothing. The client goes before the
    // server it is connected to, and the folder last, so no backup is left for the next test.
    void cleanup()
    {
        _owner.reset();
        _stub.reset();
        QDir(_data.path()).removeRecursively();
    }

    // Qt Test runs app_id_rule() once for each row. The 31 and 32 character rows pin the length
    // limit from both sides.
    void app_id_rule_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << u"vacation"_s << true;
        QTest::newRow("digits and dash") << u"team-2"_s << true;
        QTest::newRow("31 characters") << QString(31, u'a') << true;
        QTest::newRow("32 characters") << QString(32, u'a') << false;
        QTest::newRow("leading dash") << u"-x"_s << false;
        QTest::newRow("capital") << u"MyApp"_s << false;
        QTest::newRow("blank") << u"my app"_s << false;
        QTest::newRow("dot") << u"a.b"_s << false;
        QTest::newRow("slash") << u"a/b"_s << false;
        QTest::newRow("empty") << QString() << false;
        // A regular expression that ends in `$` would let this through, because `$` also matches
        // just before a final newline.
        QTest::newRow("trailing newline") << u"abc\n"_s << false;
        // These are letters to Unicode, so a check by QChar::isLetter() would accept them.
        QTest::newRow("hangul") << u"휴가"_s << false;
    }
    void app_id_rule()
    {
        QFETCH(QString, id);
        QFETCH(bool, ok);
        // The rule is a static function, so this test needs no start().
        QCOMPARE(HomeStub::is_app_id(id), ok);
    }

    // Below API level 4 there are no office apps; a guest needs level 5.
    void api_levels()
    {
        start(3);
        QCOMPARE(_owner->ask(u"app.list"_s).value(u"code"_s).toString(), u"unsupported"_s);
        // Called by hand because this test starts two servers: the first owner must be gone before
        // its stub is replaced.
        cleanup();
        start(4);
        QVERIFY(_owner->ask(u"app.list"_s).value(u"ok"_s).toBool());
        auto guest = peer(GUEST_KEY);
        // At level 4 the guest still connects; only the app request is refused.
        QVERIFY(guest);
        QCOMPARE(guest->ask(u"app.list"_s).value(u"code"_s).toString(), u"unsupported"_s);
    }

    // The demo floor's two apps as each role lists them.
    void what_each_role_lists()
    {
        start(5);
        const QJsonObject owner = _owner->result(u"app.list"_s);
        QCOMPARE(owner.value(u"apps"_s).toArray().size(), 2);
        QVERIFY(owner.contains(u"serial"_s));
        const QJsonObject vacation = app_of(owner, u"vacation"_s);
        // The demo data begins with two versions of "vacation", the second in use. The rollback
        // and backup tests build on that.
        QCOMPARE(vacation.value(u"version"_s).toInt(), 2);
        QVERIFY(vacation.value(u"manage"_s).toBool());
        QCOMPARE(vacation.value(u"versions"_s).toArray().size(), 2);
        QCOMPARE(vacation.value(u"guests"_s).toArray().first().toObject().value(u"status"_s).toString(), u"asked"_s);
        QVERIFY(app_of(owner, u"supplies"_s).contains(u"server"_s));

        auto exec = peer(EXEC_KEY);
        QVERIFY(exec);
        const QJsonObject el = exec->result(u"app.list"_s);
        // toBool() reads a missing `manage` and a false one alike. For the guest below, the field
        // itself must be absent.
        QVERIFY(!app_of(el, u"vacation"_s).value(u"manage"_s).toBool());
        QVERIFY(!app_of(el, u"vacation"_s).contains(u"members"_s));
        QVERIFY(app_of(el, u"supplies"_s).value(u"manage"_s).toBool());
        QVERIFY(!app_of(el, u"supplies"_s).contains(u"guests"_s)); // guests are the owner's

        auto hill = peer(HILL_KEY);
        auto lee = peer(GUEST_KEY);
        QVERIFY(hill && lee);
        // A guest sees only their own standing: hill has asked, while lee has not and gets no
        // `guest` field.
        QCOMPARE(app_of(hill->result(u"app.list"_s), u"vacation"_s).value(u"guest"_s).toString(), u"asked"_s);
        const QJsonObject seen = app_of(lee->result(u"app.list"_s), u"vacation"_s);
        QVERIFY(!seen.contains(u"guest"_s));
        QVERIFY(!seen.contains(u"manage"_s));
        QVERIFY(!seen.contains(u"versions"_s));
    }

    // A page is served only for a ticket of `app.open`, and shows the version in use.
    void pages_follow_the_version_in_use()
    {
        start(5);
        QVERIFY(get(*_stub, u"/apps/vacation/"_s).status == 403);
        QVERIFY(get(*_stub, u"/apps/vacation/?ticket=made-up"_s).status == 403);
        // The path holds both the app id and the ticket. Swapping the id in it, as done below,
        // therefore tries a vacation ticket on "supplies".
        const QString path = _owner->result(u"app.open"_s, {{u"app"_s, u"vacation"_s}}).value(u"path"_s).toString();
        QVERIFY(path.startsWith(u"/apps/vacation/"_s));
        Got got = get(*_stub, path);
        QCOMPARE(got.status, 200);
        QVERIFY(got.body.contains("version 2"));
        // A ticket of one app opens no other.
        QCOMPARE(get(*_stub, QString(path).replace(u"vacation"_s, u"supplies"_s)).status, 403);

        QVERIFY(_owner->ask(u"app.rollback"_s, {{u"app"_s, u"vacation"_s}, {u"version"_s, 1}}).value(u"ok"_s).toBool());
        // The path from before the rollback is fetched again: the version is chosen when the page
        // is served, not when the ticket is given out.
        got = get(*_stub, path);
        QCOMPARE(got.status, 200);
        QVERIFY(got.body.contains("version 1"));
        // A version that does not exist gets the same code as an unknown app.
        QCOMPARE(_owner->ask(u"app.rollback"_s, {{u"app"_s, u"vacation"_s}, {u"version"_s, 7}}).value(u"code"_s).toString(),
                 u"not_found"_s);
        QCOMPARE(_owner->ask(u"app.open"_s, {{u"app"_s, u"nothere"_s}}).value(u"code"_s).toString(), u"not_found"_s);
    }

    // Refusals by role: an executive without access, a guest without permission, a guest's preview.
    void who_may_open()
    {
        start(5);
        auto exec = peer(EXEC_KEY);
        auto lee = peer(GUEST_KEY);
        auto hill = peer(HILL_KEY);
        QVERIFY(exec && lee && hill);
        // kim can open the app at first, so the refusal two steps later comes from the change of
        // `access`.
        QVERIFY(exec->ask(u"app.open"_s, {{u"app"_s, u"vacation"_s}}).value(u"ok"_s).toBool());
        QVERIFY(_owner->ask(u"app.update"_s, {{u"app"_s, u"vacation"_s}, {u"access"_s, u"owner"_s}}).value(u"ok"_s).toBool());
        QCOMPARE(exec->ask(u"app.open"_s, {{u"app"_s, u"vacation"_s}}).value(u"code"_s).toString(), u"forbidden"_s);
        // Managing "supplies" does not include changing who has access to it.
        QCOMPARE(exec->ask(u"app.update"_s, {{u"app"_s, u"supplies"_s}, {u"access"_s, u"owner"_s}}).value(u"code"_s).toString(),
                 u"forbidden"_s);
        const QJsonObject refused = lee->ask(u"app.open"_s, {{u"app"_s, u"vacation"_s}});
        QCOMPARE(refused.value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(refused.value(u"error"_s).toString(), u"사장님이 아직 \"vacation\" 앱 사용을 허락하지 않았어요"_s);
        // A second connection with lee's key, differing only in language, shows that the error
        // text follows the client and not the account.
        auto english = std::make_unique<Peer>();
        english->lang = u"en"_s;
        QVERIFY(english->open_and_wait(*_stub, GUEST_KEY));
        QCOMPARE(english->ask(u"app.open"_s, {{u"app"_s, u"vacation"_s}}).value(u"error"_s).toString(),
                 u"the owner has not let you use \"vacation\""_s);
        // Having asked is not yet permission.
        QCOMPARE(hill->ask(u"app.open"_s, {{u"app"_s, u"vacation"_s}}).value(u"code"_s).toString(), u"forbidden"_s);

        // The owner lets the guest in: its page opens; taking it back ends the ticket too.
        QVERIFY(_owner->ask(u"app.guest"_s, {{u"app"_s, u"vacation"_s}, {u"account"_s, u"hill-boss"_s}, {u"allow"_s, true}})
                    .value(u"ok"_s).toBool());
        QCOMPARE(app_of(hill->result(u"app.list"_s), u"vacation"_s).value(u"guest"_s).toString(), u"ok"_s);
        // hill may open the app by now, so this refusal is about the preview alone.
        QCOMPARE(hill->ask(u"app.open"_s, {{u"app"_s, u"vacation"_s}, {u"preview"_s, u"carol"_s}}).value(u"code"_s).toString(),
                 u"forbidden"_s);
        const QString path = hill->result(u"app.open"_s, {{u"app"_s, u"vacation"_s}}).value(u"path"_s).toString();
        QCOMPARE(get(*_stub, path).status, 200);
        QVERIFY(_owner->ask(u"app.guest"_s, {{u"app"_s, u"vacation"_s}, {u"account"_s, u"hill-boss"_s}, {u"allow"_s, false}})
                    .value(u"ok"_s).toBool());
        // The same path gave 200 a moment ago. Permission is checked on each page request, so an
        // already issued ticket stops working.
        QCOMPARE(get(*_stub, path).status, 403);
    }

    // A guest's request reaches the owner as an event, once; asking again changes nothing.
    void a_guest_asks()
    {
        start(5);
        auto lee = peer(GUEST_KEY);
        auto exec = peer(EXEC_KEY);
        QVERIFY(lee && exec);
        QCOMPARE(lee->result(u"app.request"_s, {{u"app"_s, u"supplies"_s}}).value(u"status"_s).toString(), u"asked"_s);
        // The event comes separately from the reply to lee, so it has to be waited for.
        QTRY_COMPARE(_owner->events_named(u"app.request"_s).size(), 1);
        const QJsonObject ev = _owner->events_named(u"app.request"_s).first();
        QCOMPARE(ev.value(u"app"_s).toString(), u"supplies"_s);
        QCOMPARE(ev.value(u"account"_s).toString(), u"lee-boss"_s);
        QCOMPARE(ev.value(u"guest"_s).toString(), u"lee"_s);
        // Waiting for `apps` first makes sure that events have reached kim before the next line
        // checks that the request was not among them.
        QTRY_VERIFY(!exec->events_named(u"apps"_s).isEmpty());
        QVERIFY(exec->events_named(u"app.request"_s).isEmpty());
        QCOMPARE(lee->result(u"app.request"_s, {{u"app"_s, u"supplies"_s}}).value(u"status"_s).toString(), u"asked"_s);
        // Only a guest has something to ask for; the owner is refused even though the app exists.
        QCOMPARE(_owner->ask(u"app.request"_s, {{u"app"_s, u"supplies"_s}}).value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(lee->ask(u"app.request"_s, {{u"app"_s, u"nothere"_s}}).value(u"code"_s).toString(), u"not_found"_s);
    }

    // A new app: checked id, brought members (the working one skipped), a version published from the
    // member's work folder, a preview of unpublished work, a backup written to the data folder, removal.
    void make_publish_back_up_remove()
    {
        start(5);
        // The member list is the same for all three calls. The first two are refused, for the
        // capital letter and for the id in use, so only the third brings anyone in.
        const auto create = [this](const QString& id) {
            return _owner->ask(u"app.create"_s, {{u"app"_s, id}, {u"name"_s, u"메모"_s}, {u"color"_s, u"#8a63d2"_s},
                                                 {u"members"_s, QJsonArray{u"carol"_s, u"alice"_s}}});
        };
        QCOMPARE(create(u"Notes"_s).value(u"code"_s).toString(), u"bad_request"_s);
        QCOMPARE(create(u"vacation"_s).value(u"code"_s).toString(), u"exists"_s);
        const QJsonObject made = create(u"notes"_s);
        QVERIFY(made.value(u"ok"_s).toBool());
        QCOMPARE(made.value(u"result"_s).toObject().value(u"skipped"_s).toArray(), QJsonArray{u"alice"_s});
        QCOMPARE(_stub->employee(u"carol"_s).value(u"team"_s).toString(), u"notes"_s);
        QVERIFY(app_of(_owner->result(u"app.list"_s), u"vacation"_s).value(u"members"_s).toArray().isEmpty());
        QJsonObject notes = app_of(_owner->result(u"app.list"_s), u"notes"_s);
        // Version 0 stands for an app with nothing published, which is why opening it below gives
        // `not_published`.
        QCOMPARE(notes.value(u"version"_s).toInt(), 0);
        // Two members were asked for and alice was skipped, which leaves carol.
        QCOMPARE(notes.value(u"members"_s).toArray().size(), 1);
        QCOMPARE(_owner->ask(u"app.open"_s, {{u"app"_s, u"notes"_s}}).value(u"code"_s).toString(), u"not_published"_s);

        // An instruction carol finishes is one more change to publish, and her page tells of it.
        QVERIFY(_owner->ask(u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"달력 화면"_s}}).value(u"ok"_s).toBool());
        // finish_work() needs an instruction under way, so the test waits until carol's state
        // shows it.
        QTRY_COMPARE(_stub->employee(u"carol"_s).value(u"state"_s).toString(), u"working"_s);
        QVERIFY(_stub->finish_work(u"carol"_s));
        notes = app_of(_owner->result(u"app.list"_s), u"notes"_s);
        QCOMPARE(notes.value(u"members"_s).toArray().first().toObject().value(u"ahead"_s).toInt(), 1);
        QString preview_path =
            _owner->result(u"app.open"_s, {{u"app"_s, u"notes"_s}, {u"preview"_s, u"carol"_s}}).value(u"path"_s).toString();
        // The body is compared as raw bytes, so the literal and the page must both be UTF-8.
        QVERIFY(get(*_stub, preview_path).body.contains("달력 화면"));

        // What carol wrote in her work folder is her preview, then version 1.
        QFile page(_stub->work_folder(u"carol"_s) + u"/index.html"_s);
        // WriteOnly truncates, so the file holds just the text written here.
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>carol's notes</body></html>");
        // Closing flushes QFile's buffer; the server could otherwise read an empty or partial
        // page.
        page.close();
        const QString preview =
            _owner->result(u"app.open"_s, {{u"app"_s, u"notes"_s}, {u"preview"_s, u"carol"_s}}).value(u"path"_s).toString();
        QVERIFY(get(*_stub, preview).body.contains("carol's notes"));
        QCOMPARE(_owner->result(u"app.publish"_s, {{u"app"_s, u"notes"_s}, {u"employee"_s, u"carol"_s}}).value(u"version"_s).toInt(), 1);
        // Publishing took up carol's changes, so a second call has nothing left and makes no
        // version 2.
        QCOMPARE(_owner->ask(u"app.publish"_s, {{u"app"_s, u"notes"_s}, {u"employee"_s, u"carol"_s}}).value(u"code"_s).toString(),
                 u"nothing_ahead"_s);
        const QString path = _owner->result(u"app.open"_s, {{u"app"_s, u"notes"_s}}).value(u"path"_s).toString();
        QVERIFY(get(*_stub, path).body.contains("carol's notes"));

        QVERIFY(_owner->ask(u"app.backup"_s).value(u"ok"_s).toBool());
        const QJsonObject backup = app_of(_owner->result(u"app.list"_s), u"notes"_s).value(u"backup"_s).toObject();
        const QString root = backup.value(u"root"_s).toString();
        QVERIFY(root.startsWith(_stub->data_folder()));
        // Copies are laid out as root, app id, then `v` and the version number: version 1 of
        // "notes" is notes/v1.html.
        QFile copy(root + u"/notes/v1.html"_s);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll().contains("carol's notes"));
        // The backup request named no app, so it covers the other apps as well.
        QVERIFY(QFile::exists(root + u"/vacation/v2.html"_s));

        // Removal waits until nobody is on the app's team.
        QCOMPARE(_owner->ask(u"app.remove"_s, {{u"app"_s, u"notes"_s}}).value(u"code"_s).toString(), u"has_members"_s);
        // Moving carol to another team empties this one, which is what lets the same request
        // succeed next.
        QVERIFY(_owner->ask(u"team.assign"_s, {{u"name"_s, u"carol"_s}, {u"team"_s, u"web"_s}}).value(u"ok"_s).toBool());
        QVERIFY(_owner->ask(u"app.remove"_s, {{u"app"_s, u"notes"_s}}).value(u"ok"_s).toBool());
        QVERIFY(app_of(_owner->result(u"app.list"_s), u"notes"_s).isEmpty());
        // The ticket was valid for the published page; after removal it gets 403, like a made-up
        // one.
        QCOMPARE(get(*_stub, path).status, 403);
    }

    // Every change counts in the list's serial and tells the clients.
    void changes_are_announced()
    {
        start(5);
        // Read before the change, as the serial has meaning only in comparison; toInteger() keeps
        // all 64 bits.
        const qint64 before = _owner->result(u"app.list"_s).value(u"serial"_s).toInteger();
        QVERIFY(_owner->ask(u"app.update"_s, {{u"app"_s, u"vacation"_s}, {u"access"_s, u"owner"_s}}).value(u"ok"_s).toBool());
        QTRY_VERIFY(!_owner->events_named(u"apps"_s).isEmpty());
        QVERIFY(_owner->result(u"app.list"_s).value(u"serial"_s).toInteger() > before);
        // "all" is not an accepted value for `access`, so the request is refused as malformed, not
        // as forbidden.
        QCOMPARE(_owner->ask(u"app.update"_s, {{u"app"_s, u"vacation"_s}, {u"access"_s, u"all"_s}}).value(u"code"_s).toString(),
                 u"bad_request"_s);
    }
};

// Sets up a QCoreApplication, which gives sockets and signal waits their event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestHomeStubApps)
#include "tst_home_stub_apps.moc"
