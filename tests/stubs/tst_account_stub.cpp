// The stand-in account service, driven over loopback by a plain HTTP client.
#include "account/account_stub.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Upper bound, not a pause: the wait in call() returns as soon as the reply finishes, so raising
// this slows down nothing but calls that get no answer.
constexpr int WAIT_MS = 5000;
// token_check_data() spells out variants of this value by hand (last letter changed, tail cut
// off), so a new token needs those rows changed with it.
const QString TOKEN = u"test-account-token"_s;

// The defaults are what a caller sees when call() gives up: `arrived` false, status 0, no body.
// `json` is also empty when an answer came whose body is not a JSON object, so a lookup in it
// yields an undefined value, whose toString() is empty.
struct Answer {
    bool arrived = false; // an HTTP answer came (any status)
    int status = 0;
    QByteArray body;
    QJsonObject json;
};

} // namespace

// Qt Test runs a `*_data` slot first and then its namesake once per row, with init() and cleanup()
// around each of those runs. A row therefore starts from a freshly loaded stub and cannot see what
// an earlier row renamed, joined or deleted. Steps inside one slot do share the stub and build on
// each other.
class TestAccountStub : public QObject {
    Q_OBJECT

private:
    // Replaced for each test run, while `_nam` below stays the same throughout; call() therefore
    // asks the current stub for its url() each time instead of keeping one.
    std::unique_ptr<AccountStub> _stub;
    QNetworkAccessManager _nam;

    // One call; `auth` null leaves the Authorization header out. Waits for the answer or `wait_ms`.
    Answer call(const QByteArray& method, const QString& path, const QByteArray& body = {},
                const QByteArray& auth = "Bearer " + TOKEN.toUtf8(), int wait_ms = WAIT_MS)
    {
        // The path is appended as text, so it may carry a query, as my_knock() does with
        // "/visits?id=" plus an id.
        QNetworkRequest req(QUrl(_stub->url() + path));
        // Null and empty differ here: a default-constructed QByteArray sends no header at all,
        // whereas an empty but non-null one would still send the header with an empty value.
        if (!auth.isNull())
            req.setRawHeader("Authorization", auth);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // sendCustomRequest takes the verb as bytes, which lets one helper cover GET, POST, PATCH
        // and DELETE, a DELETE with a body included. The reply belongs to the caller, hence the
        // unique_ptr.
        std::unique_ptr<QNetworkReply> reply(_nam.sendCustomRequest(req, method, body));
        Answer a;
        // The stub was created in this same thread, so the wait has to keep the event loop
        // turning; a blocking wait would leave the stub unable to serve the request being waited
        // for.
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, wait_ms)) {
            // Closes the client's side of the connection, which is how scripting() plays a client
            // that went away before its answer was due.
            reply->abort();
            return a;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The attribute is set once an HTTP status line has been received. A reply that finished
        // with a network error and no answer leaves it invalid, so `arrived` stays false and
        // toInt() gives 0, while a 401 or 500 still counts as arrived.
        a.arrived = status.isValid();
        a.status = status.toInt();
        a.body = reply->readAll();
        a.json = QJsonDocument::fromJson(a.body).object();
        return a;
    }

private slots:
    void init()
    {
        AccountStub::Options options;
        options.token = TOKEN;
        _stub = std::make_unique<AccountStub>(options);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
    }

    void cleanup() { _stub.reset(); }

    // The wrong tokens are near misses on purpose: one has the right length and differs in its
    // last letter, the other is a true beginning of the token. A check that compared just the
    // length or a shared prefix would let one of them through. The lower-case row holds because
    // HTTP scheme names ignore case.
    void token_check_data()
    {
        QTest::addColumn<QByteArray>("auth");
        QTest::addColumn<int>("status");
        QTest::newRow("no header") << QByteArray() << 401;
        QTest::newRow("empty bearer") << QByteArray("Bearer ") << 401;
        QTest::newRow("wrong token") << QByteArray("Bearer test-account-tokeX") << 401;
        QTest::newRow("token prefix") << QByteArray("Bearer test-account") << 401;
        QTest::newRow("not bearer") << QByteArray("Basic ") + TOKEN.toUtf8() << 401;
        QTest::newRow("right token") << QByteArray("Bearer ") + TOKEN.toUtf8() << 200;
        QTest::newRow("scheme in lower case") << QByteArray("bearer ") + TOKEN.toUtf8() << 200;
    }

    void token_check()
    {
        QFETCH(QByteArray, auth);
        QFETCH(int, status);
        const Answer a = call("GET", u"/floors"_s, {}, auth);
        QVERIFY(a.arrived);
        QCOMPARE(a.status, status);
        if (status == 401) {
            QCOMPARE(a.json.value(u"error"_s).toString(), u"not_logged_in"_s);
            QVERIFY(!a.json.contains(u"floors"_s));
        } else {
            // Exactly what the app reads of the document.
            const QJsonObject company = a.json.value(u"company"_s).toObject();
            // keys() returns the names sorted, so the expected list must be alphabetical. The
            // comparison is exact: an added key fails it just as a missing one does.
            QCOMPARE(company.keys(), (QStringList{u"address"_s, u"id"_s, u"name"_s, u"named"_s}));
            QVERIFY(a.json.contains(u"boss_name"_s));
            QCOMPARE(a.json.value(u"max_floors"_s).toInt(), 10);
            const QJsonObject first = a.json.value(u"floors"_s).toArray().first().toObject();
            QCOMPARE(first.value(u"node"_s).toString(), u"quorvel-home-homepc"_s);
            QCOMPARE(first.value(u"port"_s).toInt(), 7780);
        }
        // Refused calls are recorded as well, header and all.
        QCOMPARE(_stub->received().size(), 1);
        // Trimmed because whitespace around a header value is not part of it: "Bearer " is
        // expected back as "Bearer". For the row without a header both sides are empty, which
        // QByteArray treats as equal to null.
        QCOMPARE(_stub->received().first().header("authorization"), auth.trimmed());
    }

    void non_loopback_host_is_refused()
    {
        AccountStub::Options options;
        options.host = u"0.0.0.0"_s;
        AccountStub open_stub(options);
        QVERIFY(!open_stub.listen());
        QVERIFY(open_stub.errorString().contains(u"loopback"_s));
    }

    void patch_floor_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("names"); // the floors' names afterwards, in order

        const QStringList before{u"본사"_s, u"연구소"_s};
        // The blanks around the new name are sent deliberately; the expected list holds it
        // trimmed.
        QTest::newRow("rename") << u"/floors/fl-lab"_s << QByteArray(R"({"name":" 실험실 "})") << 200 << QString()
                                << QStringList{u"본사"_s, u"실험실"_s};
        // Positions count from 1: with two floors, order 2 puts the first floor last, turning 본사,
        // 연구소 into 연구소, 본사. The same count makes order 3, further down, one past the end.
        QTest::newRow("move") << u"/floors/fl-home"_s << QByteArray(R"({"order":2})") << 200 << QString()
                              << QStringList{u"연구소"_s, u"본사"_s};
        QTest::newRow("name too short") << u"/floors/fl-lab"_s << QByteArray(R"({"name":"x"})") << 400
                                        << u"bad_name"_s << before;
        QTest::newRow("name with @") << u"/floors/fl-lab"_s << QByteArray(R"({"name":"a@b"})") << 400
                                     << u"bad_name"_s << before;
        QTest::newRow("order out of range") << u"/floors/fl-lab"_s << QByteArray(R"({"order":3})") << 400
                                            << u"bad_order"_s << before;
        QTest::newRow("order not whole") << u"/floors/fl-lab"_s << QByteArray(R"({"order":1.5})") << 400
                                         << u"bad_order"_s << before;
        // The name itself is acceptable, so the 404 can come from nothing but the floor id.
        QTest::newRow("unknown floor") << u"/floors/fl-none"_s << QByteArray(R"({"name":"어디"})") << 404
                                       << u"no_such_floor"_s << before;
        // An empty object is well-formed JSON, so the answer is bad_request and not the bad_json
        // that malformed_body() expects.
        QTest::newRow("nothing to change") << u"/floors/fl-lab"_s << QByteArray("{}") << 400 << u"bad_request"_s
                                           << before;
    }

    void patch_floor()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QStringList, names);
        const Answer a = call("PATCH", path, body);
        QCOMPARE(a.status, status);
        // A successful answer has no `error` key; the lookup then gives an empty string, which
        // compares equal to the null QString in the success rows.
        QCOMPARE(a.json.value(u"error"_s).toString(), error);
        QStringList now;
        // Reads the names from the stub and not from the answer, so a refused change that was
        // applied all the same would show up in the comparison.
        for (const QJsonValue& f : _stub->floors_document().value(u"floors"_s).toArray())
            now.append(f.toObject().value(u"name"_s).toString());
        QCOMPARE(now, names);
        if (status == 200) // the answer is the whole floors document
            QCOMPARE(a.json, _stub->floors_document());
    }

    // bad_json covers more than syntax errors: the array in the second row is valid JSON but not
    // an object, and is refused the same way.
    void malformed_body_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cut off") << QByteArray("PATCH") << u"/company"_s << QByteArray(R"({"name":)");
        QTest::newRow("not an object") << QByteArray("PATCH") << u"/me"_s << QByteArray(R"(["boss_name"])");
        QTest::newRow("not JSON") << QByteArray("POST") << u"/visits"_s << QByteArray("address=a-b-c");
        // The length is given explicitly because the data begins with a zero byte; without it the
        // constructor would stop there and the row would send an empty body.
        QTest::newRow("binary") << QByteArray("POST") << u"/invites/accept"_s << QByteArray("\x00\xff\xfe{", 4);
    }

    void malformed_body()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // Taken before the call, so that the comparison afterwards shows the refused body left the
        // floors document as it was.
        const QJsonObject before = _stub->floors_document();
        const Answer a = call(method, path, body);
        QCOMPARE(a.status, 400);
        QCOMPARE(a.json.value(u"error"_s).toString(), u"bad_json"_s);
        QVERIFY(!a.json.value(u"message"_s).toString().isEmpty());
        QCOMPARE(_stub->floors_document(), before);
        // Still serving.
        QCOMPARE(call("GET", u"/floors"_s).status, 200);
    }

    // These bodies, where there is one, parse as JSON objects, so what is tested is the stage
    // after parsing. The status separates the causes: 400 for a value that is unacceptable in
    // itself, 409 for a sound one that clashes with existing data, 404 for an unknown path and 405
    // for a known path with the wrong method.
    void wrong_types_are_refused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("company name a number") << QByteArray("PATCH") << u"/company"_s
                                               << QByteArray(R"({"name":42})") << 400 << u"bad_name"_s;
        // Builds a name of 31 letters between the quotes, which must already be over the limit.
        QTest::newRow("company name too long") << QByteArray("PATCH") << u"/company"_s
                                               << QByteArray(R"({"name":")") + QByteArray(31, 'a') + "\"}" << 400
                                               << u"bad_name"_s;
        QTest::newRow("reserved boss name") << QByteArray("PATCH") << u"/me"_s
                                            << QByteArray(R"({"boss_name":"Admin"})") << 400 << u"reserved_name"_s;
        QTest::newRow("boss name taken") << QByteArray("PATCH") << u"/me"_s
                                         << QByteArray(R"({"boss_name":"박사장"})") << 409 << u"name_taken"_s;
        QTest::newRow("answer without accept") << QByteArray("POST") << u"/visits/v-knock-1/answer"_s
                                               << QByteArray("{}") << 400 << u"bad_request"_s;
        // A string is not enough as confirmation; deleting_the_account_ends_the_token() sends the
        // boolean true and succeeds.
        QTest::newRow("delete me unconfirmed") << QByteArray("DELETE") << u"/me"_s
                                               << QByteArray(R"({"confirm":"yes"})") << 400
                                               << u"confirm_required"_s;
        QTest::newRow("unknown path") << QByteArray("GET") << u"/nowhere"_s << QByteArray() << 404
                                      << u"not_found"_s;
        QTest::newRow("wrong method") << QByteArray("POST") << u"/floors"_s << QByteArray("{}") << 405
                                      << u"method_not_allowed"_s;
    }

    void wrong_types_are_refused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        const Answer a = call(method, path, body);
        QCOMPARE(a.status, status);
        QCOMPARE(a.json.value(u"error"_s).toString(), error);
    }

    void scripting()
    {
        // A scripted failure for one method leaves the others alone, and is answered without doing the call.
        _stub->set_failure("PATCH", u"/floors/fl-lab"_s, u"too_many_requests"_s, 429);
        // This has to stay the first request of the test: the record checks at the end expect it,
        // with this body, at the front of the list, although it was answered by the script.
        Answer a = call("PATCH", u"/floors/fl-lab"_s, R"({"name":"실험실"})");
        QCOMPARE(a.status, 429);
        QCOMPARE(a.json, (QJsonObject{{u"error"_s, u"too_many_requests"_s}}));
        // Index 1 is the floor just addressed. It still has its old name, so the scripted 429
        // replaced the rename instead of following it.
        QCOMPARE(_stub->floors_document().value(u"floors"_s).toArray().at(1).toObject().value(u"name"_s),
                 QJsonValue(u"연구소"_s));
        QCOMPARE(call("DELETE", u"/floors/fl-lab"_s).status, 200);

        // A raw answer for every method of a path.
        _stub->set_raw({}, u"/memberships"_s, 500, QByteArray());
        a = call("GET", u"/memberships"_s);
        QCOMPARE(a.status, 500);
        QVERIFY(a.body.isEmpty());

        // A delay holds the answer back.
        _stub->set_delay("GET", u"/floors"_s, 300);
        // The check below asks for 250 ms against a delay of 300, since Qt's coarse timers may
        // fire slightly early; demanding the full 300 could fail now and then.
        QElapsedTimer t;
        t.start();
        a = call("GET", u"/floors"_s);
        QCOMPARE(a.status, 200);
        QVERIFY(t.elapsed() >= 250);

        // A drop never answers; the stand-in lives on when the client gives up.
        _stub->set_drop("GET", u"/visits"_s);
        // The wait is cut to 300 ms because no answer will come; with the default the test would
        // sit here for all of WAIT_MS.
        a = call("GET", u"/visits"_s, {}, "Bearer " + TOKEN.toUtf8(), 300);
        QVERIFY(!a.arrived);

        // A delayed answer to a client that went away is not written anywhere.
        _stub->set_delay("GET", u"/memberships"_s, 200);
        // Replaces the raw 500 set earlier for this path and works together with the delay. The
        // empty list also differs from the fixture's single membership, which lets the check after
        // clear_script() tell the two apart.
        _stub->set_raw({}, u"/memberships"_s, 200, R"({"memberships":[]})");
        a = call("GET", u"/memberships"_s, {}, "Bearer " + TOKEN.toUtf8(), 50);
        QVERIFY(!a.arrived);
        // The client left after 50 ms and the answer is due at 200, so about 150 ms remain.
        // Waiting 300 with the event loop running makes sure that moment passes while the stub is
        // alive.
        QTest::qWait(300);

        // Needed before the next calls: the drop on /visits and the delay and raw answer on
        // /memberships would otherwise still apply.
        _stub->clear_script();
        QCOMPARE(call("GET", u"/visits"_s).status, 200);
        QCOMPARE(call("GET", u"/memberships"_s).json.value(u"memberships"_s).toArray().size(), 1);

        // Everything was recorded in order, with its body.
        const QStringList calls = _stub->received_calls();
        QCOMPARE(calls.first(), u"PATCH /floors/fl-lab"_s);
        QCOMPARE(calls.last(), u"GET /memberships"_s);
        QCOMPARE(_stub->received().first().json(), (QJsonObject{{u"name"_s, u"실험실"_s}}));
        QCOMPARE(_stub->received().first().header("content-type"), QByteArray("application/json"));
    }

    // One visit goes through its whole life, so the order of the calls matters: accepting moves it
    // from `knocks` to `guests`, a second answer then finds the knock gone, and blocking removes
    // the guest, after which deleting the visit finds nothing.
    void visits_at_the_door()
    {
        // The fixture's knock is let in, then sent away.
        Answer a = call("GET", u"/visits"_s);
        QCOMPARE(a.json.value(u"knocks"_s).toArray().size(), 1);
        // isNull() holds for an explicit JSON null but not for a missing key, so the document must
        // contain `visit` even when there is none.
        QVERIFY(a.json.value(u"visit"_s).isNull());
        a = call("POST", u"/visits/v-knock-1/answer"_s, R"({"accept":true})");
        QCOMPARE(a.status, 200);
        QCOMPARE(a.json.value(u"knocks"_s).toArray().size(), 0);
        QCOMPARE(a.json.value(u"guests"_s).toArray().first().toObject().value(u"guest_account"_s),
                 QJsonValue(u"acct-sea-boss"_s));
        QCOMPARE(call("POST", u"/visits/v-knock-1/answer"_s, R"({"accept":false})").json.value(u"error"_s),
                 QJsonValue(u"knock_gone"_s));
        // Report reasons come from a fixed set: "spam" is refused, "harass" is taken.
        QCOMPARE(call("POST", u"/visits/v-knock-1/report"_s, R"({"reason":"spam"})").json.value(u"error"_s),
                 QJsonValue(u"bad_reason"_s));
        QCOMPARE(call("POST", u"/visits/v-knock-1/report"_s, R"({"reason":"harass"})").status, 200);
        QCOMPARE(call("POST", u"/visits/v-knock-1/block"_s, "{}").status, 200);
        QCOMPARE(_stub->blocks().last(), u"acct-sea-boss"_s);
        QCOMPARE(_stub->visits_document().value(u"guests"_s).toArray().size(), 0);
        QCOMPARE(call("DELETE", u"/visits/v-knock-1"_s).json.value(u"error"_s), QJsonValue(u"no_such_visit"_s));
    }

    // The rows go from form to meaning: an empty or two-word address is malformed (400), a
    // three-word one nobody has is 404, and an existing company that cannot be visited is 409. The
    // last row has blanks around the address, which must not matter.
    void my_knock_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QString() << 400 << u"bad_address"_s;
        QTest::newRow("two words") << u"river-stone"_s << 400 << u"bad_address"_s;
        QTest::newRow("own company") << u"Apple-Banana-Orange"_s << 409 << u"own_company"_s;
        QTest::newRow("unknown") << u"sun-moon-star"_s << 404 << u"no_such_address"_s;
        QTest::newRow("closed") << u"night-owl-lantern"_s << 409 << u"host_closed"_s;
        QTest::newRow("knocks") << u" river-stone-maple "_s << 200 << QString();
    }

    void my_knock()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        QFETCH(QString, error);
        Answer a = call("POST", u"/visits"_s, QJsonDocument(QJsonObject{{u"address"_s, address}}).toJson());
        QCOMPARE(a.status, status);
        QCOMPARE(a.json.value(u"error"_s).toString(), error);
        // Refused knocks end here; what follows needs the id of a visit that exists.
        if (status != 200)
            return;
        const QJsonObject mine = a.json.value(u"visit"_s).toObject();
        QCOMPARE(mine.value(u"status"_s).toString(), u"knock"_s);
        QCOMPARE(mine.value(u"company_name"_s).toString(), u"강변 상회"_s);
        QVERIFY(!mine.contains(u"floor"_s));
        // That company opens at the second poll; the floor then comes with the visit.
        const QString id = mine.value(u"id"_s).toString();
        // Polling with the id is what moves the visit on: the first poll still reports "knock",
        // the second "in". An extra poll added before this line would shift both expectations.
        QCOMPARE(call("GET", u"/visits?id="_s + id).json.value(u"visit"_s).toObject().value(u"status"_s),
                 QJsonValue(u"knock"_s));
        const QJsonObject inside = call("GET", u"/visits?id="_s + id).json.value(u"visit"_s).toObject();
        QCOMPARE(inside.value(u"status"_s).toString(), u"in"_s);
        QCOMPARE(inside.value(u"floor"_s).toObject().value(u"node"_s).toString(), u"quorvel-home-riverpc"_s);
        // Leaving ends it; a poll without the id then shows no visit.
        QCOMPARE(call("DELETE", u"/visits/"_s + id).status, 200);
        QVERIFY(call("GET", u"/visits"_s).json.value(u"visit"_s).isNull());
    }

    void invites_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown") << u"NOPE-0000"_s << 404 << u"no_such_invite"_s;
        QTest::newRow("empty") << QString() << 404 << u"no_such_invite"_s;
        QTest::newRow("used") << u"USED-1111"_s << 409 << u"invite_used"_s;
        QTest::newRow("expired") << u"OLD-0000"_s << 410 << u"invite_expired"_s;
        QTest::newRow("own company") << u"OWN-9999"_s << 409 << u"own_company"_s;
        // Sent with a leading blank and in lower case, and expected to be accepted nonetheless.
        QTest::newRow("joins") << u" hill-2345"_s << 200 << QString();
    }

    void invites()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Kept as a lambda because the joining row sends the identical request twice: the first
        // uses the code up, the second must get invite_used.
        const auto accept = [&] {
            return call("POST", u"/invites/accept"_s, QJsonDocument(QJsonObject{{u"code"_s, code}}).toJson());
        };
        const Answer a = accept();
        QCOMPARE(a.status, status);
        QCOMPARE(a.json.value(u"error"_s).toString(), error);
        if (status != 200)
            return;
        const QJsonObject m = a.json.value(u"membership"_s).toObject();
        QCOMPARE(m.value(u"company_name"_s).toString(), u"언덕 공방"_s);
        QCOMPARE(m.value(u"floors"_s).toArray().first().toObject().value(u"teams"_s).toArray(),
                 (QJsonArray{u"data"_s}));
        // One membership comes from the fixture, as scripting() also sees, and one from the invite
        // just accepted.
        QCOMPARE(_stub->memberships().size(), 2);
        QCOMPARE(accept().json.value(u"error"_s).toString(), u"invite_used"_s);
    }

    // call() sends the same token both times, so the 401 on the second request is due to the
    // deletion and not to a different header.
    void deleting_the_account_ends_the_token()
    {
        QCOMPARE(call("DELETE", u"/me"_s, R"({"confirm":true})").json, (QJsonObject{{u"deleted"_s, true}}));
        const Answer a = call("GET", u"/floors"_s);
        QCOMPARE(a.status, 401);
        QCOMPARE(a.json.value(u"error"_s).toString(), u"not_logged_in"_s);
    }

    void broken_fixture_fails_listen()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile f(dir.filePath(u"demo.json"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Valid JSON with the wrong shape: `floors` is an object where a list belongs. Parsing
        // alone would not catch it, and the error must name the offending key.
        f.write(R"({"company": {"id": "x"}, "floors": {"not": "a list"}})");
        // Flushes the buffered text to disk; the stub opens the file separately and might
        // otherwise find it empty.
        f.close();
        AccountStub::Options options;
        options.fixtures_dir = dir.path();
        AccountStub broken(options);
        QVERIFY(!broken.listen());
        QVERIFY(broken.errorString().contains(u"floors"_s));
    }
};

// Runs the tests under a QCoreApplication: the networking needs an event loop but no display.
QTEST_GUILESS_MAIN(TestAccountStub)
#include "tst_account_stub.moc"
