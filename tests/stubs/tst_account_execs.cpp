// The stand-in account service's invites, executives and block list: what a code carries and when it
// stops working, and that only the owner manages the company.
#include "account/account_stub.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives an in-process AccountStub over real HTTP and checks both the answers and, in places, the
// stub's own state. Before each test function, and each data row, init() starts a new stub, so a
// code used up or a member dismissed in one case is untouched in the next. Requests go through
// call(), which waits for the reply and returns its status and JSON as an Answer. Called without a
// token, it speaks as the owner; the refusal rows pass the executive's token instead.
constexpr int WAIT_MS = 5000;
const QString TOKEN = u"owner-token"_s;
const QString EXEC_TOKEN = u"exec-token"_s;

// What came back from one request. A status of 0 means that no HTTP status arrived, for instance
// after a timeout, and json is empty when the body was not a JSON object, so a comparison against
// a real status or error name fails instead of passing by accident.
struct Answer {
    int status = 0;
    QJsonObject json;
};

QByteArray body_of(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

} // namespace

// Qt Test runs each private slot as a test, except init() and cleanup(), which wrap every run, and
// the slots ending in _data, which supply rows to the slot of the same name without that ending.
class TestAccountExecs : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStub> _stub;
    // One manager serves all the tests while the stub behind it is replaced, which is why call()
    // asks the stub for its URL on every request.
    QNetworkAccessManager _nam;

    // Sends one request and blocks until it finishes, for at most WAIT_MS. The wait keeps the
    // event loop running, which the network reply needs to make progress.
    Answer call(const QByteArray& method, const QString& path, const QJsonObject& body = {}, const QString& token = TOKEN)
    {
        QNetworkRequest req(QUrl(_stub->url() + path));
        req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // An empty object goes out as zero bytes, not as "{}". The caller owns the reply that the
        // manager returns, so the unique_ptr deletes it on the early return too.
        std::unique_ptr<QNetworkReply> reply(_nam.sendCustomRequest(req, method, body.isEmpty() ? QByteArray() : body_of(body)));
        Answer a;
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, WAIT_MS))
            return a;
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.json = QJsonDocument::fromJson(reply->readAll()).object();
        return a;
    }

    // An answer without an "invites" array gives an empty list, so a check that a code is absent
    // means something only once the request is known to have succeeded.
    QStringList codes(const QJsonObject& invites_answer) const
    {
        QStringList out;
        for (const QJsonValue& v : invites_answer.value(u"invites"_s).toArray())
            out.append(v.toObject().value(u"code"_s).toString());
        return out;
    }

private slots:
    void init()
    {
        AccountStub::Options o;
        o.token = TOKEN;
        // Ties the executive's token to the member id mem-yoon, which the "change member" row
        // relies on.
        o.exec_tokens.insert(EXEC_TOKEN, u"mem-yoon"_s);
        _stub = std::make_unique<AccountStub>(o);
        // Must come before any call(), as requests need the listening stub's address. If it fails,
        // Qt Test skips the test function for this run.
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
    }
    void cleanup() { _stub.reset(); }

    // A new code carries the floor teams and permissions, lists among the open ones until withdrawn,
    // and a withdrawn code cannot be withdrawn again.
    void invite_life()
    {
        const QJsonObject floor_teams{{u"fl-home"_s, QJsonArray{u"web"_s}}};
        const Answer made = call("POST", u"/invites"_s, {{u"floor_teams"_s, floor_teams}, {u"perms"_s, QJsonArray()}});
        QCOMPARE(made.status, 200);
        const QString code = made.json.value(u"code"_s).toString();
        QVERIFY(!code.isEmpty());
        QCOMPARE(made.json.value(u"floor_teams"_s).toObject(), floor_teams);
        QCOMPARE(made.json.value(u"perms"_s).toArray(), QJsonArray());
        QVERIFY(QDateTime::fromString(made.json.value(u"expires_at"_s).toString(), Qt::ISODate) > QDateTime::currentDateTimeUtc());
        QVERIFY(!made.json.contains(u"company"_s));

        const Answer open = call("GET", u"/invites"_s);
        QCOMPARE(open.status, 200);
        QVERIFY(codes(open.json).contains(code));
        // OWN-9999 is in the new stub from the start, so the list mixes existing invites with the
        // one just made.
        QVERIFY(codes(open.json).contains(u"OWN-9999"_s));
        QVERIFY(!codes(open.json).contains(u"HILL-2345"_s)); // another company's code

        const QString id = made.json.value(u"id"_s).toString();
        // Withdrawal goes by the invite's id, not its code, and answers with the invites that
        // remain, so no second GET is needed.
        const Answer left = call("DELETE", u"/invites/"_s + id);
        QCOMPARE(left.status, 200);
        QVERIFY(!codes(left.json).contains(code));
        QCOMPARE(call("DELETE", u"/invites/"_s + id).json.value(u"error"_s).toString(), u"no_such_invite"_s);
    }

    void invite_refusals_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("error");
        const QJsonArray none;
        QTest::newRow("no teams") << QJsonObject{{u"floor_teams"_s, QJsonObject()}, {u"perms"_s, none}} << u"bad_floor_teams"_s;
        // Upper case here and lower case "hq" in members() both give reserved_team, so the
        // reserved name is matched whatever its case.
        QTest::newRow("hq") << QJsonObject{{u"floor_teams"_s, QJsonObject{{u"fl-home"_s, QJsonArray{u"HQ"_s}}}}, {u"perms"_s, none}}
                            << u"reserved_team"_s;
        QTest::newRow("bad team") << QJsonObject{{u"floor_teams"_s, QJsonObject{{u"fl-home"_s, QJsonArray{u"a b"_s}}}}, {u"perms"_s, none}}
                                  << u"bad_team"_s;
        // Same team as the invite that succeeds in invite_life(); only the floor differs, so the
        // error can come only from the floor.
        QTest::newRow("other floor") << QJsonObject{{u"floor_teams"_s, QJsonObject{{u"fl-river"_s, QJsonArray{u"web"_s}}}}, {u"perms"_s, none}}
                                     << u"no_such_floor"_s;
        QTest::newRow("bad perm") << QJsonObject{{u"floor_teams"_s, QJsonObject{{u"fl-home"_s, QJsonArray{u"web"_s}}}},
                                                 {u"perms"_s, QJsonArray{u"approve"_s}}}
                                  << u"bad_perm"_s;
    }
    void invite_refusals()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, error);
        const Answer a = call("POST", u"/invites"_s, body);
        QCOMPARE(a.status, 400);
        QCOMPARE(a.json.value(u"error"_s).toString(), error);
    }

    // Joining by a code grants what it carries, once; a code past its time opens nothing.
    void code_single_use_and_expiry()
    {
        const Answer joined = call("POST", u"/invites/accept"_s, {{u"code"_s, u"HILL-2345"_s}});
        QCOMPARE(joined.status, 200);
        const QJsonObject m = joined.json.value(u"membership"_s).toObject();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments; the one-element array below needs none.
        QCOMPARE(m.value(u"perms"_s).toArray(), (QJsonArray{u"hire"_s, u"terminal"_s}));
        QCOMPARE(m.value(u"floor_teams"_s).toObject().value(u"quorvel-home-hillpc"_s).toArray(), QJsonArray{u"data"_s});
        QCOMPARE(call("POST", u"/invites/accept"_s, {{u"code"_s, u"HILL-2345"_s}}).json.value(u"error"_s).toString(),
                 u"invite_used"_s);
        QCOMPARE(call("POST", u"/invites/accept"_s, {{u"code"_s, u"USED-1111"_s}}).json.value(u"error"_s).toString(),
                 u"invite_used"_s);
        QCOMPARE(call("POST", u"/invites/accept"_s, {{u"code"_s, u"OLD-0000"_s}}).json.value(u"error"_s).toString(),
                 u"invite_expired"_s);
    }
    void code_past_its_time()
    {
        // Moving the expiry one second into the past makes the code stale at once, without
        // waiting. The answer is then 410, unlike the 400 for a malformed invite.
        QVERIFY(_stub->set_invite_expiry(u"HILL-2345"_s, QDateTime::currentDateTimeUtc().addSecs(-1)));
        const Answer a = call("POST", u"/invites/accept"_s, {{u"code"_s, u"HILL-2345"_s}});
        QCOMPARE(a.status, 410);
        QCOMPARE(a.json.value(u"error"_s).toString(), u"invite_expired"_s);
        // An expired invite also drops out of the owner's list, though nobody withdrew it.
        QVERIFY(_stub->set_invite_expiry(u"OWN-9999"_s, QDateTime::currentDateTimeUtc().addSecs(-1)));
        QVERIFY(!codes(call("GET", u"/invites"_s).json).contains(u"OWN-9999"_s));
    }

    // Permissions keep the service's order; teams are checked like an invite's; dismissal removes.
    void members()
    {
        const Answer list = call("GET", u"/members"_s);
        QCOMPARE(list.json.value(u"members"_s).toArray().size(), 2);
        Answer a = call("PATCH", u"/members/mem-seo"_s, {{u"perms"_s, QJsonArray{u"terminal"_s, u"hire"_s}}});
        QCOMPARE(a.status, 200);
        // A change answers with the whole member list, where mem-seo is second. Sent as terminal,
        // hire, the permissions come back as hire, terminal.
        QCOMPARE(a.json.value(u"members"_s).toArray().at(1).toObject().value(u"perms"_s).toArray(),
                 (QJsonArray{u"hire"_s, u"terminal"_s}));
        a = call("PATCH", u"/members/mem-seo"_s, {{u"floor_teams"_s, QJsonObject{{u"fl-home"_s, QJsonArray{u"hq"_s}}}}});
        QCOMPARE(a.json.value(u"error"_s).toString(), u"reserved_team"_s);
        a = call("DELETE", u"/members/mem-seo"_s);
        QCOMPARE(a.json.value(u"members"_s).toArray().size(), 1);
        QCOMPARE(call("DELETE", u"/members/mem-seo"_s).json.value(u"error"_s).toString(), u"no_such_member"_s);
    }

    void exec_is_refused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        const QJsonObject invite{{u"floor_teams"_s, QJsonObject{{u"fl-home"_s, QJsonArray{u"web"_s}}}}, {u"perms"_s, QJsonArray()}};
        QTest::newRow("make invite") << QByteArray("POST") << u"/invites"_s << invite;
        QTest::newRow("list invites") << QByteArray("GET") << u"/invites"_s << QJsonObject();
        QTest::newRow("cancel invite") << QByteArray("DELETE") << u"/invites/inv-own-1"_s << QJsonObject();
        QTest::newRow("members") << QByteArray("GET") << u"/members"_s << QJsonObject();
        // mem-yoon is the executive's own member id, so this row covers someone trying to widen
        // his own permissions.
        QTest::newRow("change member") << QByteArray("PATCH") << u"/members/mem-yoon"_s
                                       << QJsonObject{{u"perms"_s, QJsonArray{u"hire"_s, u"terminal"_s}}};
        QTest::newRow("dismiss") << QByteArray("DELETE") << u"/members/mem-seo"_s << QJsonObject();
        QTest::newRow("rename floor") << QByteArray("PATCH") << u"/floors/fl-home"_s << QJsonObject{{u"name"_s, u"내 층"_s}};
        QTest::newRow("move floor") << QByteArray("PATCH") << u"/floors/fl-lab"_s << QJsonObject{{u"order"_s, 1}};
        QTest::newRow("remove floor") << QByteArray("DELETE") << u"/floors/fl-lab"_s << QJsonObject();
        QTest::newRow("unblock") << QByteArray("DELETE") << u"/blocks/acct-spam-1"_s << QJsonObject();
    }
    void exec_is_refused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        // Read straight from the stub, since the executive's own GET of members or invites is
        // refused. Comparing them afterwards shows that a 403 left these three unchanged.
        const QJsonObject floors_before = _stub->floors_document();
        const QJsonArray members_before = _stub->members();
        const QJsonArray invites_before = _stub->own_invites();
        const Answer a = call(method, path, body, EXEC_TOKEN);
        QCOMPARE(a.status, 403);
        QCOMPARE(a.json.value(u"error"_s).toString(), u"owner_only"_s);
        QCOMPARE(_stub->floors_document(), floors_before);
        QCOMPARE(_stub->members(), members_before);
        QCOMPARE(_stub->own_invites(), invites_before);
        // He still reads the floors.
        QCOMPARE(call("GET", u"/floors"_s, {}, EXEC_TOKEN).status, 200);
    }

    // The block list names whom a block at the door shut out; unblocking takes one off.
    void blocks()
    {
        Answer a = call("GET", u"/blocks"_s);
        QCOMPARE(a.json.value(u"blocks"_s).toArray().size(), 2);
        QCOMPARE(a.json.value(u"blocks"_s).toArray().at(0).toObject(),
                 (QJsonObject{{u"account"_s, u"acct-spam-1"_s}, {u"name"_s, u"장난꾼"_s}, {u"company"_s, u"수상한 상사"_s}}));
        // The member x only makes the body non-empty, so that call() sends JSON. The new entry
        // lands at index 2, after the two already there; unblocking one then brings three back to
        // two.
        QCOMPARE(call("POST", u"/visits/v-knock-1/block"_s, QJsonObject{{u"x"_s, 1}}).status, 200);
        a = call("GET", u"/blocks"_s);
        QCOMPARE(a.json.value(u"blocks"_s).toArray().at(2).toObject().value(u"name"_s).toString(), u"정사장"_s);
        a = call("DELETE", u"/blocks/acct-spam-1"_s);
        QCOMPARE(a.json.value(u"blocks"_s).toArray().size(), 2);
        QVERIFY(!_stub->blocks().contains(u"acct-spam-1"_s));
        QCOMPARE(call("DELETE", u"/blocks/acct-spam-1"_s).status, 404);
    }
};

// Runs the tests under a QCoreApplication, which provides the event loop that networking needs
// without requiring a display.
QTEST_GUILESS_MAIN(TestAccountExecs)
#include "tst_account_execs.moc"
