// The stand-ins around visits: the boss of another company who knocks by himself, the account
// service's answer to a host's home PC, and the home server that sends out guests whose visit is over.
#include "account/account_stub.h"
#include "core/floors.h"
#include "core/visits.h"
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString BOSS_KEY = u"boss-key"_s; // the demo boss's token, and his bridge key everywhere
const QString HILL_KEY = u"hill-key"_s; // the hill company's home PC, at the account service and as owner
const QString HILL_BOSS = u"acct-hill-boss"_s;
const QString DEMO_BOSS = u"acct-demo-boss"_s;

struct Answer {
    int status = 0;
    QJsonObject json;
};

// The hill boss's visits at the demo company's door that are still open.
QJsonArray open_visits_of(const AccountStub& stub, const QString& account)
{
    QJsonArray out;
    const QJsonObject doc = stub.visits_document();
    for (const QString& list : {u"knocks"_s, u"guests"_s}) {
        for (const QJsonValue& v : doc.value(list).toArray()) {
            if (v.toObject().value(u"guest_account"_s).toString() == account)
                out.append(v);
        }
    }
    return out;
}

} // namespace

class TestVisitStandIns : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStub> _account;
    QNetworkAccessManager _nam;

    void start_account(int knock_every_ms)
    {
        AccountStub::Options o;
        o.token = BOSS_KEY;
        o.knock_every_ms = knock_every_ms;
        o.knocker = u"co-hill"_s;
        o.host_tokens.insert(HILL_KEY, u"co-hill"_s);
        _account = std::make_unique<AccountStub>(o);
        QVERIFY2(_account->listen(), qPrintable(_account->errorString()));
    }

    Answer call(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                const QString& key = BOSS_KEY)
    {
        QNetworkRequest req(QUrl(_account->url() + path));
        req.setRawHeader("Authorization", "Bearer " + key.toUtf8());
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(_nam.sendCustomRequest(req, method, QJsonDocument(body).toJson()));
        Answer a;
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, WAIT_MS))
            return a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.json = QJsonDocument::fromJson(reply->readAll()).object();
        return a;
    }

    // The hill company's floor as ./run starts it: the demo boss's key is a guest's there.
    HomeStub::Options hill_options() const
    {
        HomeStub::Options o;
        o.token = HILL_KEY;
        o.fixtures_dir = QStringLiteral(QUORVEL_FIXTURES_DIR "/hill");
        o.work_ms = 0;
        o.roles.insert(BOSS_KEY, QJsonObject{{u"role"_s, u"guest"_s}, {u"name"_s, u"김사장"_s}, {u"account"_s, DEMO_BOSS}});
        o.account_url = _account->url();
        o.account_token = HILL_KEY;
        o.account_poll_ms = 30;
        return o;
    }

    // The demo boss knocks at the hill company; the visit's id.
    QString knock_at_hill()
    {
        const Answer a = call("POST", u"/visits"_s, {{u"address"_s, u"hill-cloud-pepper"_s}});
        return a.json.value(u"visit"_s).toObject().value(u"id"_s).toString();
    }

private slots:
    void cleanup() { _account.reset(); }

    // The hill boss knocks now and then, never twice at once, not while inside, and no more once blocked.
    void the_other_boss_knocks_by_himself()
    {
        start_account(20);
        QVERIFY(QTest::qWaitFor([&] { return open_visits_of(*_account, HILL_BOSS).size() == 1; }, WAIT_MS));
        const QJsonObject knock = open_visits_of(*_account, HILL_BOSS).first().toObject();
        QCOMPARE(knock.value(u"status"_s).toString(), u"knock"_s);
        QCOMPARE(knock.value(u"guest_name"_s).toString(), u"이사장"_s);
        QCOMPARE(knock.value(u"guest_company"_s).toString(), u"언덕 공방"_s);
        QTest::qWait(150);
        QCOMPARE(open_visits_of(*_account, HILL_BOSS).size(), 1);

        const QString id = knock.value(u"id"_s).toString();
        QCOMPARE(call("POST", u"/visits/"_s + id + u"/answer"_s, {{u"accept"_s, true}}).status, 200);
        QTest::qWait(150);
        QCOMPARE(open_visits_of(*_account, HILL_BOSS).size(), 1); // inside, and knocking no more

        QCOMPARE(call("DELETE", u"/visits/"_s + id).status, 200);
        QVERIFY(QTest::qWaitFor([&] { return open_visits_of(*_account, HILL_BOSS).size() == 1; }, WAIT_MS));
        const QString again = open_visits_of(*_account, HILL_BOSS).first().toObject().value(u"id"_s).toString();
        QVERIFY(again != id);
        QCOMPARE(call("POST", u"/visits/"_s + again + u"/block"_s).status, 200);
        QTest::qWait(150);
        QCOMPARE(open_visits_of(*_account, HILL_BOSS).size(), 0);
        QCOMPARE(_account->blocks().last(), HILL_BOSS);
    }

    // Without the option nobody knocks by himself.
    void nobody_knocks_without_the_option()
    {
        start_account(0);
        QTest::qWait(100);
        QCOMPARE(open_visits_of(*_account, HILL_BOSS).size(), 0);
    }

    // The hill company's home PC reads its company's side of the demo boss's visit, and nothing else.
    void a_host_home_pc_reads_its_visits()
    {
        start_account(0);
        Answer a = call("GET", u"/visits"_s, {}, HILL_KEY);
        QCOMPARE(a.status, 200);
        QVERIFY(a.json.value(u"guests"_s).toArray().isEmpty());
        const QString id = knock_at_hill();
        QVERIFY(!id.isEmpty());
        a = call("GET", u"/visits"_s, {}, HILL_KEY);
        QCOMPARE(a.json.value(u"knocks"_s).toArray().first().toObject().value(u"guest_account"_s).toString(), DEMO_BOSS);
        QVERIFY(_account->set_my_visit_status(u"in"_s));
        a = call("GET", u"/visits"_s, {}, HILL_KEY);
        QVERIFY(a.json.value(u"knocks"_s).toArray().isEmpty());
        QCOMPARE(a.json.value(u"guests"_s).toArray().first().toObject().value(u"id"_s).toString(), id);
        QVERIFY(a.json.value(u"visit"_s).isNull());
        // The demo company's own door stays closed to it.
        QCOMPARE(call("GET", u"/floors"_s, {}, HILL_KEY).status, 403);
        QCOMPARE(call("DELETE", u"/visits/"_s + id, {}, HILL_KEY).status, 403);
        QCOMPARE(call("GET", u"/visits"_s, {}, u"hill-key-2"_s).status, 401);
    }

    // The hill floor closes the demo boss's guest connection once his visit is over at the account
    // service, whoever ended it; its owner stays, and a failing service drops nobody.
    void the_host_floor_sends_out_ended_guests_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("left") << u"left"_s;
        QTest::newRow("sent out") << u"sent out"_s;
    }
    void the_host_floor_sends_out_ended_guests()
    {
        QFETCH(QString, how);
        start_account(0);
        HomeStub hill(hill_options());
        QVERIFY2(hill.listen(), qPrintable(hill.errorString()));

        const QString id = knock_at_hill();
        QVERIFY(_account->set_my_visit_status(u"in"_s));
        Peer owner;
        QVERIFY(owner.open_and_wait(hill, HILL_KEY));
        Peer guest;
        QVERIFY(guest.open_and_wait(hill, BOSS_KEY));
        QTest::qWait(150);
        QCOMPARE(hill.client_count(), 2);

        // While the service fails, nobody is sent out.
        _account->set_failure("GET", u"/visits"_s, u"network"_s, 500);
        QVERIFY(_account->set_my_visit_status(u"gone"_s));
        QTest::qWait(150);
        QCOMPARE(hill.client_count(), 2);
        _account->clear_script();
        QVERIFY(_account->set_my_visit_status(u"in"_s));

        if (how == u"left"_s)
            QCOMPARE(call("DELETE", u"/visits/"_s + id).status, 200);
        else
            QVERIFY(_account->set_my_visit_status(u"gone"_s));
        QVERIFY(QTest::qWaitFor([&] { return guest.ws.state() == QAbstractSocket::UnconnectedState; }, WAIT_MS));
        QCOMPARE(owner.ws.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(hill.client_count(), 1);
    }

    // The owner sends a guest out through the home PC: every connection of that guest's account closes
    // and the others stay; a guest or an executive may not, a request without an account is refused, and
    // the refusal comes in the connection's language.
    void the_owner_sends_a_guest_out()
    {
        HomeStub::Options o;
        o.roles.insert(u"guest-key"_s, {{u"role"_s, u"guest"_s}, {u"name"_s, u"#guest"_s}, {u"account"_s, u"acct-g"_s}});
        o.roles.insert(u"exec-key"_s, {{u"role"_s, u"exec"_s}, {u"name"_s, u"임원"_s}, {u"account"_s, u"acct-e"_s}});
        HomeStub home(o);
        QVERIFY2(home.listen(), qPrintable(home.errorString()));
        Peer owner;
        QVERIFY(owner.open_and_wait(home));
        Peer guest;
        QVERIFY(guest.open_and_wait(home, u"guest-key"_s));
        Peer second; // the same guest on a second device
        QVERIFY(second.open_and_wait(home, u"guest-key"_s));
        Peer exec;
        exec.lang = u"en"_s;
        QVERIFY(exec.open_and_wait(home, u"exec-key"_s));
        const QJsonObject kick{{u"account"_s, u"acct-g"_s}};

        const QJsonObject by_guest = guest.ask(u"guest.kick"_s, kick);
        QCOMPARE(by_guest.value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(by_guest.value(u"error"_s).toString(), u"손님은 사장님만 내보낼 수 있어요"_s);
        const QJsonObject by_exec = exec.ask(u"guest.kick"_s, kick);
        QCOMPARE(by_exec.value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(by_exec.value(u"error"_s).toString(), u"Only the owner sends a guest out"_s);
        for (const QJsonObject& bad : {QJsonObject(), QJsonObject{{u"account"_s, 7}}, QJsonObject{{u"account"_s, u""_s}}})
            QCOMPARE(owner.ask(u"guest.kick"_s, bad).value(u"code"_s).toString(), u"bad_request"_s);
        QCOMPARE(home.client_count(), 4);

        const QJsonObject done = owner.ask(u"guest.kick"_s, kick);
        QVERIFY(done.value(u"ok"_s).toBool());
        QCOMPARE(done.value(u"result"_s).toObject().value(u"kicked"_s).toInt(), 2);
        QVERIFY(QTest::qWaitFor([&] { return guest.ws.state() == QAbstractSocket::UnconnectedState &&
                                             second.ws.state() == QAbstractSocket::UnconnectedState; },
                                WAIT_MS));
        QCOMPARE(exec.ws.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(owner.ws.state(), QAbstractSocket::ConnectedState);
        // Nobody of that account is left: nothing to close, and no failure.
        const QJsonObject again = owner.ask(u"guest.kick"_s, kick);
        QVERIFY(again.value(u"ok"_s).toBool());
        QCOMPARE(again.value(u"result"_s).toObject().value(u"kicked"_s).toInt(), 0);
    }

    // Once the boss joined the hill company by an invite, his key connects there as its executive, with
    // the invite's teams, and no poll sends him out for want of a visit.
    void an_executive_is_no_guest()
    {
        start_account(0);
        HomeStub hill(hill_options());
        QVERIFY2(hill.listen(), qPrintable(hill.errorString()));
        QCOMPARE(call("POST", u"/invites/accept"_s, {{u"code"_s, u"HILL-2345"_s}}).status, 200);
        const Answer told = call("GET", u"/visits"_s, {}, HILL_KEY);
        QCOMPARE(told.json.value(u"members"_s).toArray().first().toObject().value(u"account"_s).toString(), DEMO_BOSS);
        QTest::qWait(150); // a few polls of the home PC

        Peer exec;
        QVERIFY(exec.open_and_wait(hill, BOSS_KEY));
        const QJsonObject me = exec.result(u"info"_s).value(u"me"_s).toObject();
        QCOMPARE(me.value(u"role"_s).toString(), u"exec"_s);
        QCOMPARE(me.value(u"teams"_s).toArray(), QJsonArray{u"data"_s});
        QTest::qWait(150);
        QCOMPARE(exec.ws.state(), QAbstractSocket::ConnectedState);
    }

    // The whole visit as the app makes it: the client knocks, the hill owner lets the boss in, his key
    // enters the hill floor as a guest and sees its employees; leaving ends the visit and the floor
    // closes his connection by itself.
    void a_visit_through_the_client()
    {
        start_account(0);
        HomeStub hill(hill_options());
        QVERIFY2(hill.listen(), qPrintable(hill.errorString()));
        qputenv("OFFICE_ACCOUNT_URL", _account->url().toUtf8());
        Floors floors;
        floors.token_fn = [] { return BOSS_KEY; };
        Visits visits(&floors);
        QSignalSpy ready(&visits, &Visits::visit_ready);
        bool knocked = false;
        visits.knock(u"hill-cloud-pepper"_s, [&](bool ok, const QString&) { knocked = ok; });
        QVERIFY(QTest::qWaitFor([&] { return knocked; }, WAIT_MS));
        QVERIFY(QTest::qWaitFor([&] { visits.poll(); return ready.count() == 1; }, WAIT_MS));
        const QJsonObject floor = ready.first().first().toJsonObject().value(u"floor"_s).toObject();
        Peer guest;
        QVERIFY(guest.open_and_wait(hill, BOSS_KEY));
        const QJsonObject info = guest.result(u"info"_s);
        QCOMPARE(floor.value(u"node"_s).toString(), u"quorvel-home-"_s + info.value(u"host"_s).toString());
        QCOMPARE(info.value(u"me"_s).toObject().value(u"role"_s).toString(), u"guest"_s);
        QCOMPARE(guest.result(u"list"_s).value(u"employees"_s).toArray().size(), hill.employees().size());
        QTest::qWait(100);
        QCOMPARE(guest.ws.state(), QAbstractSocket::ConnectedState);

        bool ended = false;
        visits.end(visits.current().value(u"id"_s).toString(), [&](bool ok, const QString&) { ended = ok; });
        QVERIFY(QTest::qWaitFor([&] { return ended; }, WAIT_MS));
        QVERIFY(visits.mine.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return guest.ws.state() == QAbstractSocket::UnconnectedState; }, WAIT_MS));
    }

    // The home server asks only an http account service on this computer, and only with a key.
    void the_account_service_must_be_local_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::newRow("remote") << u"http://192.0.2.1:8080"_s << HILL_KEY;
        QTest::newRow("https elsewhere") << u"https://example.com/account"_s << HILL_KEY;
        QTest::newRow("no key") << u"http://127.0.0.1:8080"_s << QString();
    }
    void the_account_service_must_be_local()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        HomeStub::Options o;
        o.account_url = url;
        o.account_token = key;
        HomeStub home(o);
        QVERIFY(!home.listen());
        QVERIFY(!home.errorString().isEmpty());
    }
};

QTEST_MAIN(TestVisitStandIns)
#include "tst_visit_stand_ins.moc"
