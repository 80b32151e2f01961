// The stand-in home server, driven over loopback by plain WebSocket clients.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QTest>
#include <QWebSocket>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// "state:working", "reply", … for each event, to compare sequences.
QStringList names_of(const QList<QJsonObject>& events)
{
    // Joins the state onto the event name because a bare "state" would hide what the sequences are
    // about: work that starts and ends would read as "state", "state". With it, the same two
    // events read "state:working", "state:idle". Other events keep their plain name, and an event
    // without a name gives an empty entry, so it still counts in the comparison.
    QStringList out;
    for (const QJsonObject& ev : events) {
        const QString name = ev.value(u"event"_s).toString();
        out.append(name == u"state"_s ? u"state:"_s + ev.value(u"state"_s).toString() : name);
    }
    return out;
}

// The newest event of that name wins, which matters for events that carry a whole list, such as
// "queue" and "instructions", where the last one replaces those before it. Without a match the
// result is an empty record. A match always has its "event" key, so isEmpty() on the result tells
// the two cases apart.
QJsonObject last_of(const QList<QJsonObject>& events, const QString& name)
{
    // The index is signed on purpose: an empty list starts at -1 and the loop body never runs. An
    // unsigned index would wrap around to a huge value.
    for (qsizetype i = events.size() - 1; i >= 0; --i) {
        if (events.at(i).value(u"event"_s) == name)
            return events.at(i);
    }
    return {};
}

// Several tests hang on these two lists. With the team "data" this account may instruct erin and
// rehire frank but not instruct alice, and "hire" in the permissions is what makes rehire succeed.
// Changing either list turns expected refusals into successes or the other way round. The info
// request must also return this record whole, key for key.
const QJsonObject EXEC_ME{{u"role"_s, u"exec"_s},
                          {u"name"_s, u"박민수"_s},
                          {u"account"_s, u"acct-exec-1"_s},
                          {u"teams"_s, QJsonArray{u"data"_s}},
                          {u"perms"_s, QJsonArray{u"hire"_s}}};
// Has no teams and no permissions. The tests expect this account to be refused seats.set,
// worklang.set and rehire, and not to receive the seats event.
const QJsonObject GUEST_ME{{u"role"_s, u"guest"_s}, {u"name"_s, u"김하늘"_s}, {u"account"_s, u"acct-guest-1"_s}};

// Options for tests that decide themselves when work ends and need more than one role. The map
// goes from the key a client connects with to the record it gets back as "me". A peer opened
// without naming a key is the owner, so such tests act as the owner unless they say otherwise.
HomeStub::Options manual_options()
{
    HomeStub::Options options;
    options.work_ms = 0; // the test ends each piece of work with finish_work()
    options.roles = {{u"exec-key"_s, EXEC_ME}, {u"guest-key"_s, GUEST_ME}};
    return options;
}

// The messages of a conversation from `first` on (those after the ones the fixture seeded).
QJsonArray from(const QJsonArray& messages, qsizetype first)
{
    // Lets the tests count only what they caused, whatever the fixture holds. With 5 messages and
    // first = 3 the result is messages 3 and 4; with first equal to the size it is empty. The
    // index must not be negative.
    QJsonArray out;
    for (qsizetype i = first; i < messages.size(); ++i)
        out.append(messages.at(i));
    return out;
}

// The caller owns the stub. The tests declare it before their peers, and since locals are
// destroyed in reverse order, the peers go away while the server still exists. A stub that cannot
// listen is returned all the same, with a warning: QVERIFY leaves a function with a bare return
// and so cannot be used in one that returns a value. The failure then shows at the caller's first
// connection.
std::unique_ptr<HomeStub> started_stub(HomeStub::Options options = {})
{
    auto stub = std::make_unique<HomeStub>(options);
    if (!stub->listen())
        qWarning("stand-in did not listen: %s", qPrintable(stub->errorString()));
    return stub;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is no test: it fills the table of the slot without that ending, which then runs once for each
// row. Tests build their own stub, so they don't depend on each other; the exception is the
// malformed requests, whose rows share the members below.
class TstHomeStub : public QObject {
    Q_OBJECT

private slots:
    void refuses_a_bad_token_data();
    void refuses_a_bad_token();
    void takes_a_percent_encoded_token();
    void answers_from_the_demo_company();
    void speaks_the_language_of_each_connection();
    void answers_every_request_with_its_id_data();
    void answers_every_request_with_its_id();
    void ignores_frames_that_are_not_requests();
    void follows_the_script();
    void pushes_to_every_client_and_closes_them();
    void shares_presence_between_clients();
    void fails_to_listen_on_a_broken_fixture_data();
    void fails_to_listen_on_a_broken_fixture();
    void works_on_an_instruction_and_replies();
    void queues_instructions_while_busy();
    void asks_and_waits_for_the_boss();
    void follows_the_role_of_each_key();
    void has_no_roles_below_level_3();
    void rehires_the_offline();
    void keeps_the_last_messages();
    void pushes_every_demo_event_data();
    void pushes_every_demo_event();
    void refuses_malformed_requests_data();
    void refuses_malformed_requests();
    void takes_chat_pictures_only_from_the_images_folder_data();
    void takes_chat_pictures_only_from_the_images_folder();
    void cleanupTestCase();

private:
    // One stand-in for every malformed request: none of them may change it.
    std::unique_ptr<HomeStub> _shared;
    // Connected once, by the first malformed row, and kept for the rows after it. Events it
    // receives pile up here, which is how a late push caused by an earlier row would still be
    // noticed.
    std::unique_ptr<Peer> _shared_peer;
    // The employees as they were before the first malformed request. It is not refreshed between
    // rows, so a change made by one row also fails the rows that follow.
    QJsonArray _shared_before;
    // Goes up by two for each row, 1 and 2 for the first, 3 and 4 for the second. The shared peer
    // lives on between rows, so using an id again could find the answer to an older request.
    int _next_id = 0;
};

void TstHomeStub::refuses_a_bad_token_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("wrong") << u"demo-kez"_s;
    QTest::newRow("longer") << u"demo-key2"_s;
    QTest::newRow("empty") << u""_s;
    QTest::newRow("missing") << QString();
}

void TstHomeStub::refuses_a_bad_token()
{
    QFETCH(QString, token);
    auto stub = started_stub();
    Peer peer;
    // Attached before the connection is opened, so the signal cannot come before someone listens
    // for it. The server accepts the socket and then closes it, which is why the test waits for a
    // disconnect and not for a failed connection.
    QSignalSpy gone(&peer.ws, &QWebSocket::disconnected);
    peer.open(stub->port(), token);
    QVERIFY(gone.wait(WAIT_MS));
    QCOMPARE(peer.ws.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    QCOMPARE(peer.ws.closeReason(), u"bad token"_s);
    QCOMPARE(stub->client_count(), 0);
    // A refused connection does not count as a client, yet its address is kept. The list therefore
    // holds connection attempts, not accepted clients.
    QCOMPARE(stub->connection_urls().size(), 1);
}

void TstHomeStub::takes_a_percent_encoded_token()
{
    HomeStub::Options options;
    // Each special character breaks the query in its own way if it isn't encoded. "&" would end
    // the token after "k" and start an item named "y", "#" would cut the rest off as a fragment,
    // "+" is read as a space by some decoders, and "%" starts an escape. The accented letter needs
    // more than one byte in UTF-8.
    options.token = u"k&y=1 +%é/#"_s;
    auto stub = started_stub(options);
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub, options.token));
    peer.request(1, u"info"_s);
    QCOMPARE(peer.answer(1).value(u"ok"_s), QJsonValue(true));
    // value(0) gives an empty address when nothing was recorded, so the comparisons below fail in
    // the normal way where at(0) would stop the program. The connection id and the language travel
    // in the query beside the token, so this also shows that the odd token did not spill over into
    // its neighbours.
    const QUrlQuery query(stub->connection_urls().value(0));
    QCOMPARE(query.queryItemValue(u"conn"_s), u"3fa9c0"_s);
    QCOMPARE(query.queryItemValue(u"lang"_s), u"ko"_s);
}

void TstHomeStub::answers_from_the_demo_company()
{
    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    // The five requests go out before the first answer is read. The answers are then looked up by
    // id, so the test does not rest on their order.
    peer.request(1, u"info"_s);
    peer.request(2, u"list"_s);
    peer.request(3, u"queue.list"_s);
    peer.request(4, u"claude.models"_s);
    peer.request(5, u"update.status"_s);

    const QJsonObject info = peer.answer(1).value(u"result"_s).toObject();
    QCOMPARE(info.value(u"api"_s).toInt(), 3);
    QCOMPARE(info.value(u"minApp"_s).toInt(), 1);
    QCOMPARE(info.value(u"version"_s).toString(), u"1.4.0"_s);
    QCOMPARE(info.value(u"host"_s).toString(), u"homepc"_s);
    QCOMPARE(info.value(u"workLang"_s).toString(), u"ko"_s);
    // Both checks are needed. toObject() on a missing value also gives an empty record, so
    // isEmpty() alone would pass if "me" were absent. For the owner the key must be there and its
    // record empty.
    QVERIFY(info.value(u"me"_s).isObject());
    QVERIFY(info.value(u"me"_s).toObject().isEmpty());

    const QJsonObject list = peer.answer(2).value(u"result"_s).toObject();
    const QJsonArray employees = list.value(u"employees"_s).toArray();
    // The plain comparison works because this peer speaks Korean, the language in which the
    // company keeps its texts. For an English connection the names and details in the list would
    // differ from stub->employees().
    QCOMPARE(employees, stub->employees());
    QVERIFY(employees.size() >= 5);
    QSet<QString> engines;
    QSet<QString> states;
    const QStringList keys{u"name"_s,       u"displayName"_s,     u"role"_s,       u"state"_s,
                           u"detail"_s,     u"detailCode"_s,      u"question"_s,   u"instructor"_s,
                           u"instructorLabel"_s, u"waitingFor"_s, u"waitingLabel"_s, u"fired"_s,
                           u"engine"_s,     u"dir"_s,             u"look"_s,       u"team"_s,
                           u"mcpNeedsLogin"_s, u"guest"_s};
    for (const QJsonValue& v : employees) {
        const QJsonObject e = v.toObject();
        // Only the presence of the key is checked. A field may well be null, such as the question
        // of someone who has none, but it must not be left out.
        for (const QString& key : keys)
            QVERIFY2(e.contains(key), qPrintable(e.value(u"name"_s).toString() + u" lacks "_s + key));
        engines.insert(e.value(u"engine"_s).toString());
        states.insert(e.value(u"state"_s).toString());
    }
    // The engines must match exactly, so a new engine in the fixture needs a change here. Of the
    // states only "offline" is asked for, because the tests that rehire frank, or send him
    // something, need someone who is away.
    QCOMPARE(engines, (QSet<QString>{u"claude"_s, u"agy"_s, u"codex"_s}));
    QVERIFY(states.contains(u"offline"_s));
    const QJsonArray teams = list.value(u"teams"_s).toArray();
    QCOMPARE(teams.size(), 2);
    for (const QJsonValue& t : teams) {
        QVERIFY(t.toObject().value(u"members"_s).isArray());
        QVERIFY(t.toObject().value(u"pipeline"_s).toObject().value(u"stages"_s).isArray());
    }
    // The map starts out empty. follows_the_role_of_each_key relies on this when it compares the
    // seats after two refused changes with the same empty map.
    QCOMPARE(list.value(u"seats"_s).toObject(),
             (QJsonObject{{u"seats"_s, QJsonObject()}, {u"zones"_s, QJsonObject()}}));

    // One queue item per employee that waits for the boss: bob's approval, dave's question.
    const QJsonArray items = peer.answer(3).value(u"result"_s).toObject().value(u"items"_s).toArray();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).toObject().value(u"name"_s).toString(), u"bob"_s);
    QCOMPARE(items.at(0).toObject().value(u"kind"_s).toString(), u"approval"_s);
    QCOMPARE(items.at(1).toObject().value(u"name"_s).toString(), u"dave"_s);
    QCOMPARE(items.at(1).toObject().value(u"kind"_s).toString(), u"question"_s);
    QVERIFY(!items.at(1).toObject().value(u"text"_s).toString().isEmpty());
    // Compared as a JSON value and not through toBool(), which turns a missing field into false. A
    // forgotten "stale" would slip through toBool(), but it differs from QJsonValue(false). The
    // comparisons of "ok" with false in this file work the same way.
    QCOMPARE(items.at(1).toObject().value(u"stale"_s), QJsonValue(false));

    const QJsonArray models = peer.answer(4).value(u"result"_s).toObject().value(u"models"_s).toArray();
    QVERIFY(!models.isEmpty());
    QCOMPARE(models.at(0).toObject().value(u"id"_s).toString(), u"default"_s);

    const QJsonObject update = peer.answer(5).value(u"result"_s).toObject();
    QCOMPARE(update.value(u"latest"_s).toString(), u"0.1.0"_s);
    QCOMPARE(update.value(u"app"_s).toObject().value(u"version"_s).toString(), u"0.1.0"_s);

    // The list is exact and in the order of sending, so it also shows that connecting adds no
    // request of its own to the record.
    QCOMPARE(stub->received_types(),
             (QStringList{u"info"_s, u"list"_s, u"queue.list"_s, u"claude.models"_s, u"update.status"_s}));
}

// Two connections, one in Korean and one in English: each reads the company's names, roles, state
// lines, conversations, queue and the employees' replies in its own language; what the boss typed
// stays as typed, and the company itself keeps its Korean texts.
void TstHomeStub::speaks_the_language_of_each_connection()
{
    HomeStub::Options options;
    // Keeps carol at work until finish_work() is called, so both peers get the reply at a point
    // the test has chosen.
    options.work_ms = 0;
    auto stub = started_stub(options);
    Peer korean;
    Peer english;
    // Must be set before the connection is opened, because the language is part of the address the
    // client connects to.
    english.lang = u"en"_s;
    QVERIFY(korean.open_and_wait(*stub));
    QVERIFY(english.open_and_wait(*stub));

    // Asks for the list anew on the given connection, so each call sees that connection's
    // language. Without an alice it returns an empty record and the comparisons below fail. Both
    // returns must have the same type for the lambda to compile, which is why the last one spells
    // out QJsonObject().
    const auto alice = [](Peer& p) {
        for (const QJsonValue& v : p.result(u"list"_s).value(u"employees"_s).toArray()) {
            if (v.toObject().value(u"name"_s) == u"alice"_s)
                return v.toObject();
        }
        return QJsonObject();
    };
    const QJsonObject ko = alice(korean);
    const QJsonObject en = alice(english);
    QCOMPARE(ko.value(u"displayName"_s).toString(), u"민지"_s);
    QCOMPARE(en.value(u"displayName"_s).toString(), u"Minji"_s);
    QCOMPARE(en.value(u"role"_s).toString(), u"Front-end developer"_s);
    QCOMPARE(en.value(u"detail"_s).toString(), u"Building the login screen"_s);
    QCOMPARE(en.value(u"instructorLabel"_s).toString(), u"Boss"_s);
    QCOMPARE(stub->employee(u"alice"_s).value(u"displayName"_s).toString(), u"민지"_s);

    // The conversation is translated on reading: this request only names alice, and the language
    // comes from the connection.
    const QJsonArray history = english.result(u"history"_s, {{u"name"_s, u"alice"_s}}).value(u"messages"_s).toArray();
    QVERIFY(history.last().toObject().value(u"text"_s).toString().startsWith(u"Got it."_s));
    const QJsonArray queue = english.result(u"queue.list"_s).value(u"items"_s).toArray();
    // The first item is bob's approval and the second is dave's question, the order that
    // answers_from_the_demo_company checks. Both texts were written by employees, so they are
    // translated, unlike the words of the boss.
    QCOMPARE(queue.at(0).toObject().value(u"text"_s).toString(), u"I'd like to install a package"_s);
    QCOMPARE(queue.at(1).toObject().value(u"text"_s).toString(), u"Which period should the sales report cover?"_s);

    // The boss's words reach both as typed; the reply around them comes in each one's language.
    QCOMPARE(korean.ask(u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"로고 시안"_s}}).value(u"ok"_s), QJsonValue(true));
    // Returns true because a piece of work was running. ask() has already waited for the answer to
    // the send, so the work has certainly begun by now.
    QVERIFY(stub->finish_work(u"carol"_s));
    const QJsonObject ko_reply = korean.event(u"reply"_s);
    const QJsonObject en_reply = english.event(u"reply"_s);
    const QString ko_text = ko_reply.value(u"text"_s).toString();
    const QString en_text = en_reply.value(u"text"_s).toString();
    // section() with 0, 0 takes the first line only, since the reply goes on with a heading and
    // more text. The instruction stands inside both sentences unchanged, in Korean brackets in one
    // and in English quotation marks in the other.
    QCOMPARE(ko_text.section(u'\n', 0, 0), u"「로고 시안」 끝냈어요. 바뀐 내용을 확인해 주세요."_s);
    QCOMPARE(en_text.section(u'\n', 0, 0), u"“로고 시안” is done. Please have a look at the changes."_s);
    QVERIFY(ko_text.contains(u"### 바뀐 곳"_s));
    QVERIFY(en_text.contains(u"### What changed"_s));
    QCOMPARE(english.event(u"state"_s).value(u"detail"_s).toString(), u"Working on “로고 시안”"_s);

    // A demo event speaks as well.
    QVERIFY(stub->push_demo_event(u"question"_s));
    QCOMPARE(english.event(u"question"_s).value(u"question"_s).toObject().value(u"questions"_s).toArray().at(0)
                 .toObject().value(u"header"_s).toString(),
             u"Period"_s);
    QCOMPARE(korean.event(u"question"_s).value(u"question"_s).toObject().value(u"questions"_s).toArray().at(0)
                 .toObject().value(u"header"_s).toString(),
             u"기간"_s);

    // So does a refusal: each connection reads why in its own language.
    for (Peer* p : {&korean, &english}) {
        // The code is the same on both connections and only the text differs. A client that wants
        // to react to a refusal must look at the code.
        const QJsonObject nobody = p->ask(u"send"_s, {{u"name"_s, u"zed"_s}, {u"text"_s, u"안녕"_s}});
        QCOMPARE(nobody.value(u"code"_s).toString(), u"not_found"_s);
        QCOMPARE(nobody.value(u"error"_s).toString(),
                 p == &korean ? u"\"zed\"(이)라는 직원이 없어요"_s : u"no employee named \"zed\""_s);
        // carol has been idle since her work was finished above, so there is nothing to approve.
        // The refusal changes nothing, which lets the second round of the loop see the same
        // situation.
        const QJsonObject idle = p->ask(u"approve"_s, {{u"name"_s, u"carol"_s}, {u"allow"_s, true}});
        QCOMPARE(idle.value(u"error"_s).toString(), p == &korean ? u"\"carol\"은(는) 승인을 기다리고 있지 않아요"_s
                                                                 : u"\"carol\" is not waiting for an approval"_s);
    }
}

void TstHomeStub::answers_every_request_with_its_id_data()
{
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("ok");
    QTest::newRow("number, unknown type") << QJsonValue(7) << u"nope.nope"_s << false;
    QTest::newRow("text id") << QJsonValue(u"abc"_s) << u"info"_s << true;
    QTest::newRow("null id") << QJsonValue(QJsonValue::Null) << u"info"_s << true;
    QTest::newRow("record id, unknown type")
        << QJsonValue(QJsonObject{{u"a"_s, QJsonArray{1, 2}}}) << u"x"_s << false;
}

void TstHomeStub::answers_every_request_with_its_id()
{
    QFETCH(QJsonValue, id);
    QFETCH(QString, type);
    QFETCH(bool, ok);
    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    peer.request(id, type);
    const QJsonObject answer = peer.answer(id);
    QCOMPARE(answer.value(u"ok"_s), QJsonValue(ok));
    // The refusal names the type it did not know, for example "unknown type: nope.nope". This text
    // is English although the peer's language is Korean, unlike the refusals that speak about an
    // employee.
    if (!ok) {
        QCOMPARE(answer.value(u"error"_s).toString(), u"unknown type: "_s + type);
        QCOMPARE(answer.value(u"code"_s).toString(), u"unsupported"_s);
    }
}

void TstHomeStub::ignores_frames_that_are_not_requests()
{
    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    // Each frame fails in its own way: valid JSON that is no record, broken JSON, an empty text, a
    // record without a type, and a type that is not a text. The last two are nested 20000 and 5000
    // levels deep, which could exhaust the stack of a parser that follows every level.
    const QStringList frames{u"[1,2]"_s, u"42"_s, u"{broken"_s, u"\"text\""_s, u""_s,
                                 u"{\"id\":3}"_s, u"{\"id\":4,\"type\":5}"_s,
                                 QString(20000, u'[') + QString(20000, u']'),
                             QString(u"{\"a\":"_s.repeated(5000) + u"1"_s + QString(5000, u'}'))};
    // Messages on one WebSocket connection arrive in the order they were sent. Once the request
    // after this loop is answered, these frames have been dealt with, so the count of received
    // texts below is final and not just early.
    for (const QString& frame : frames)
        peer.ws.sendTextMessage(frame);
    // A large but sane request still gets its answer.
    peer.request(9, u"info"_s, {{u"pad"_s, QString(2 * 1024 * 1024, u'x')}});
    QCOMPARE(peer.answer(9).value(u"ok"_s), QJsonValue(true));
    // The single text is the answer to request 9. Any error sent back for one of the bad frames
    // would raise this number.
    QCOMPARE(peer.raw.size(), 1);
    // Objects are recorded even when they are not requests.
    QCOMPARE(stub->received().size(), 3);
    // The three recorded records are {"id":3}, {"id":4,"type":5} and the info request. The array,
    // the number and the text are not records, and the record nested 5000 deep is not among them
    // either.
    QCOMPARE(stub->received().at(0), (QJsonObject{{u"id"_s, 3}}));
    // Narrower than received(): a record counts here only if its type is a text, so ids 3 and 4
    // are left out.
    QCOMPARE(stub->received_types(), QStringList{u"info"_s});
}

void TstHomeStub::follows_the_script()
{
    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));

    // The script is set by request type: from here each "list" fails with this text and code, each
    // "queue.list" goes unanswered and each "info" is answered 150 ms late. "claude.models" is
    // left alone to show that other types are not affected.
    stub->set_failure(u"list"_s, u"망가졌어요"_s, u"broken"_s);
    stub->set_drop(u"queue.list"_s);
    stub->set_delay(u"info"_s, 150);
    peer.request(1, u"list"_s);
    peer.request(2, u"queue.list"_s);
    peer.request(3, u"info"_s);
    peer.request(4, u"claude.models"_s);

    const QJsonObject failed = peer.answer(1);
    QCOMPARE(failed.value(u"ok"_s), QJsonValue(false));
    QCOMPARE(failed.value(u"error"_s).toString(), u"망가졌어요"_s);
    QCOMPARE(failed.value(u"code"_s).toString(), u"broken"_s);
    // The delayed answer comes after the one sent behind it; the dropped one never comes.
    QVERIFY(!peer.answer(3).isEmpty());
    QVERIFY(!peer.find_answer(4).isEmpty());
    // frames keeps the order of arrival. Request 4 was sent after request 3 but did not wait for
    // it, so the delay must not hold up the rest of the connection.
    QCOMPARE(peer.frames.last().value(u"id"_s), QJsonValue(3));
    // This proves more than a slow answer: request 4, sent later, has been answered, and the 150
    // ms of request 3 have passed too.
    QVERIFY(peer.find_answer(2).isEmpty());
    // Requests are recorded before the script decides about them, so the failed one and the
    // dropped one appear here as well. Only the first two are compared.
    QCOMPARE(stub->received_types().mid(0, 2), (QStringList{u"list"_s, u"queue.list"_s}));

    // Lifts the failure and the drop, as the answers to requests 5 and 6 below show.
    stub->clear_script();
    // A handler can add a type that has no answer of its own, as "echo" does here. What it returns
    // becomes the "result" of the answer, and the session tells it which connection is asking.
    stub->set_handler(u"echo"_s, [](const QJsonObject& req, HomeStub::Session& session, QString*, QString*) {
        return QJsonObject{{u"text"_s, req.value(u"text"_s)}, {u"conn"_s, session.conn}};
    });
    // A handler can also take the place of a built-in type. It refuses by filling in the error and
    // the code: the answer then has ok false and carries that code.
    stub->set_handler(u"info"_s, [](const QJsonObject&, HomeStub::Session&, QString* error, QString* code) {
        *error = u"no"_s;
        *code = u"denied"_s;
        return QJsonObject();
    });
    peer.request(5, u"list"_s);
    peer.request(6, u"queue.list"_s);
    peer.request(7, u"echo"_s, {{u"text"_s, u"안녕"_s}});
    peer.request(8, u"info"_s);
    QCOMPARE(peer.answer(5).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(peer.answer(6).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(peer.answer(7).value(u"result"_s).toObject(),
             (QJsonObject{{u"text"_s, u"안녕"_s}, {u"conn"_s, u"3fa9c0"_s}}));
    const QJsonObject denied = peer.answer(8);
    QCOMPARE(denied.value(u"ok"_s), QJsonValue(false));
    QCOMPARE(denied.value(u"code"_s).toString(), u"denied"_s);
}

void TstHomeStub::pushes_to_every_client_and_closes_them()
{
    auto stub = started_stub();
    Peer a;
    Peer b;
    QVERIFY(a.open_and_wait(*stub));
    QVERIFY(b.open_and_wait(*stub));
    QCOMPARE(stub->client_count(), 2);

    // push_event() takes the record as it is. alice may be announced as idle here without any
    // change to the company behind it having been asked for.
    stub->push_event({{u"event"_s, u"state"_s}, {u"name"_s, u"alice"_s}, {u"state"_s, u"idle"_s}});
    stub->send_raw(u"not json"_s);
    // The plain text is no event, so event() cannot wait for it. The test waits on the number of
    // raw texts, which is 2 for each peer: the state event and the text sent after it.
    for (Peer* p : {&a, &b}) {
        QCOMPARE(p->event(u"state"_s).value(u"name"_s).toString(), u"alice"_s);
        QTRY_COMPARE_WITH_TIMEOUT(p->raw.size(), 2, WAIT_MS);
        QCOMPARE(p->raw.last(), u"not json"_s);
    }
    // A Korean text longer than a default frame arrives whole: a frame that ended inside a character
    // would make the client close the connection.
    const QString korean(300'000, u'가');
    // Each of the 300,000 characters takes three bytes in UTF-8, 900,000 bytes in all. A cut at a
    // byte count that does not line up with those groups of three would split a character, and a
    // text frame has to be valid UTF-8 once it is put together.
    stub->push_event({{u"event"_s, u"reply"_s}, {u"name"_s, u"alice"_s}, {u"text"_s, korean}});
    QCOMPARE(a.event(u"reply"_s).value(u"text"_s).toString(), korean);
    QVERIFY(a.ws.isValid());

    // Both spies are attached before the closing starts. This one listens on the server's side and
    // counts both clients, while the next one listens on the client's side and needs only the
    // first.
    QSignalSpy left(stub.get(), &HomeStub::client_disconnected);
    QSignalSpy a_gone(&a.ws, &QWebSocket::disconnected);
    stub->close_clients(QWebSocketProtocol::CloseCodeGoingAway, u"bye"_s);
    QVERIFY(a_gone.wait(WAIT_MS));
    QCOMPARE(a.ws.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    QCOMPARE(a.ws.closeReason(), u"bye"_s);
    // The two ends do not notice the closing at the same moment. The first client may already be
    // done while the server still waits for the second, so the count is awaited and not read at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(left.size(), 2, WAIT_MS);
    QCOMPARE(stub->client_count(), 0);
}

void TstHomeStub::shares_presence_between_clients()
{
    auto stub = started_stub();
    Peer a;
    Peer b;
    Peer c;
    QVERIFY(a.open_and_wait(*stub));
    QVERIFY(b.open_and_wait(*stub));
    QVERIFY(c.open_and_wait(*stub));

    a.request(1, u"presence.join"_s, {{u"name"_s, u"사장"_s}});
    const QJsonObject joined_a = a.answer(1).value(u"result"_s).toObject();
    const QString id_a = joined_a.value(u"me"_s).toString();
    QVERIFY(!id_a.isEmpty());
    // "people" lists the others who are already there and not the one who joins: the first to join
    // gets 0 entries, the second gets 1.
    QCOMPARE(joined_a.value(u"people"_s).toArray().size(), 0);
    // Joins without a name, which is allowed. The id handed out is what tells people apart, not
    // the label.
    b.request(1, u"presence.join"_s);
    const QJsonObject joined_b = b.answer(1).value(u"result"_s).toObject();
    const QString id_b = joined_b.value(u"me"_s).toString();
    QVERIFY(id_b != id_a);
    const QJsonArray people = joined_b.value(u"people"_s).toArray();
    QCOMPARE(people.size(), 1);
    QCOMPARE(people.at(0).toObject().value(u"label"_s).toString(), u"사장"_s);
    // Those who joined earlier hear of a newcomer through the same "presence" event that later
    // carries moves.
    QCOMPARE(a.event(u"presence"_s).value(u"id"_s).toString(), id_b);

    // A move reaches the others as the mover's whole person record; a bad field keeps its value.
    a.request(2, u"presence.move"_s,
              {{u"x"_s, 10.5}, {u"y"_s, 20.0}, {u"dir"_s, u"left"_s}, {u"moving"_s, true},
               {u"seated"_s, u"yes"_s}, {u"pose"_s, u"up"_s}});
    QVERIFY(!a.answer(2).isEmpty());
    // The peer may hold other presence events, so the position picks out the one this move caused.
    // Comparing the numbers exactly works here because 10.5 has an exact binary form.
    const QJsonObject moved = b.event(u"presence"_s, [](const QJsonObject& ev) { return ev.contains(u"x"_s) && ev.value(u"x"_s).toDouble() == 10.5; });
    QCOMPARE(moved.value(u"id"_s).toString(), id_a);
    QCOMPARE(moved.value(u"dir"_s).toString(), u"left"_s);
    QCOMPARE(moved.value(u"moving"_s), QJsonValue(true));
    // The move sent the text "yes" where true or false belongs. The value from before the move
    // stays, and the good fields of the same request are still taken.
    QCOMPARE(moved.value(u"seated"_s), QJsonValue(false));
    // The mover did not send a role. It is in the event because the whole record goes out and not
    // just the changed fields.
    QCOMPARE(moved.value(u"role"_s).toString(), u"owner"_s);

    // Moving without having joined fails with "join" in the error, which makes the app rejoin.
    c.request(1, u"presence.move"_s, {{u"x"_s, 1.0}, {u"y"_s, 1.0}});
    const QJsonObject refused = c.answer(1);
    QCOMPARE(refused.value(u"ok"_s), QJsonValue(false));
    QVERIFY(refused.value(u"error"_s).toString().contains(u"join"_s));

    a.request(3, u"presence.leave"_s);
    QCOMPARE(b.event(u"presence.leave"_s).value(u"id"_s).toString(), id_a);
    // A joined client that goes away leaves too (the others hear it while they are joined).
    a.request(4, u"presence.join"_s);
    QVERIFY(!a.answer(4).isEmpty());
    b.ws.close();
    QCOMPARE(a.event(u"presence.leave"_s).value(u"id"_s).toString(), id_b);
}

void TstHomeStub::fails_to_listen_on_a_broken_fixture_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no demo.json at all
    QTest::newRow("missing") << QByteArray();
    // From here on each row has a file, and it fails one step further in: first it does not parse,
    // then it is not a record, then a part inside has the wrong shape.
    QTest::newRow("broken json") << QByteArray("{\"employees\": [");
    QTest::newRow("not an object") << QByteArray("[]");
    QTest::newRow("employees not a list") << QByteArray("{\"employees\": {}}");
    QTest::newRow("team not a record") << QByteArray("{\"teams\": [1]}");
    QTest::newRow("history not a record") << QByteArray("{\"history\": []}");
    QTest::newRow("history of nobody") << QByteArray("{\"history\": {\"zed\": []}}");
    // The employee "a" is there so that the conversation belongs to someone. Without it the row
    // would fail for the same reason as the one above and never reach the message that lacks its
    // text.
    QTest::newRow("message without text")
        << QByteArray("{\"employees\": [{\"name\": \"a\"}], \"history\": {\"a\": [{\"role\": \"user\"}]}}");
    // Here too the employee exists and the question has its text, so the missing options are what
    // is left to refuse.
    QTest::newRow("question without options")
        << QByteArray("{\"employees\": [{\"name\": \"a\"}], "
                      "\"questionsAfterReply\": {\"a\": {\"questions\": [{\"question\": \"?\"}]}}}");
}

void TstHomeStub::fails_to_listen_on_a_broken_fixture()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With empty content nothing is written, and the folder stays without the file.
    if (!content.isEmpty()) {
        // The file lives only inside this block. Leaving it destroys the QFile, which closes it
        // and writes out what was buffered. This has to happen before the stub reads the folder.
        QFile file(dir.filePath(u"demo.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    HomeStub::Options options;
    options.fixtures_dir = dir.path();
    // Built directly and not through started_stub(), because here listen() is expected to fail and
    // must not print a warning.
    HomeStub stub(options);
    QVERIFY(!stub.listen());
    // The error names the file, so that whoever broke the fixture can see where to look.
    QVERIFY(stub.errorString().contains(u"demo.json"_s));
}

void TstHomeStub::works_on_an_instruction_and_replies()
{
    HomeStub::Options options;
    // The work ends by itself after 20 ms; this test never calls finish_work().
    options.work_ms = 20;
    auto stub = started_stub(options);
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));

    // Counted before the first request, so that the messages from the fixture can be skipped
    // further down.
    const qsizetype seeded = stub->history(u"carol"_s).size();
    // The blanks in front and the line break at the end are there to be removed. The conversation
    // below must hold the text without them.
    const QJsonObject sent = peer.ask(1, u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"  로고 시안을 세 개 만들어 줘\n"_s}});
    QCOMPARE(sent.value(u"ok"_s), QJsonValue(true));
    // The whole record is compared: an instruction that starts at once has neither a position nor
    // an item.
    QCOMPARE(sent.value(u"result"_s).toObject(), (QJsonObject{{u"queued"_s, false}}));
    // The suggestion is the last of the four events, so once it is here the list below is complete
    // and can be compared without further waiting.
    QVERIFY(!peer.event(u"suggestion"_s).isEmpty());

    const QList<QJsonObject> events = peer.events(u"carol"_s);
    QCOMPARE(names_of(events), (QStringList{u"state:working"_s, u"reply"_s, u"state:idle"_s, u"suggestion"_s}));
    const QJsonObject working = events.at(0);
    QVERIFY(working.value(u"detail"_s).toString().contains(u"로고 시안"_s));
    // The label is the readable form in the language of the connection, while "instructor" beside
    // it holds the record with the role. The two travel together.
    QCOMPARE(working.value(u"instructorLabel"_s).toString(), u"사장님"_s);
    QCOMPARE(working.value(u"instructor"_s).toObject().value(u"role"_s).toString(), u"owner"_s);
    QVERIFY(events.at(1).value(u"text"_s).toString().contains(u"로고 시안을 세 개 만들어 줘"_s));
    // Idle again: the instructor keys are left out, so the app drops them from its record.
    QVERIFY(!events.at(2).contains(u"instructor"_s));
    QCOMPARE(events.at(2).value(u"detail"_s).toString(), QString());
    QCOMPARE(stub->employee(u"carol"_s).value(u"state"_s).toString(), u"idle"_s);

    const QJsonArray messages = from(
        peer.ask(2, u"history"_s, {{u"name"_s, u"carol"_s}}).value(u"result"_s).toObject().value(u"messages"_s).toArray(),
        seeded);
    // One message from the boss and one from carol. Neither the state changes nor the suggestion
    // are written to the conversation.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).toObject().value(u"role"_s).toString(), u"user"_s);
    QCOMPARE(messages.at(0).toObject().value(u"text"_s).toString(), u"로고 시안을 세 개 만들어 줘"_s);
    QCOMPARE(messages.at(0).toObject().value(u"by"_s).toObject().value(u"role"_s).toString(), u"owner"_s);
    QCOMPARE(messages.at(1).toObject().value(u"role"_s).toString(), u"assistant"_s);
    // The reply that was pushed and the one that was kept must be the same text, or a client that
    // reloads the conversation would show something else than before.
    QCOMPARE(messages.at(1).toObject().value(u"text"_s), events.at(1).value(u"text"_s));
}

void TstHomeStub::queues_instructions_while_busy()
{
    auto stub = started_stub(manual_options());
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    const qsizetype seeded = stub->history(u"carol"_s).size();

    QCOMPARE(peer.ask(1, u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"첫째 일"_s}})
                 .value(u"result"_s).toObject().value(u"queued"_s), QJsonValue(false));
    QCOMPARE(stub->employee(u"carol"_s).value(u"state"_s).toString(), u"working"_s);
    // carol is busy with the first instruction, so this one and the next wait. The position starts
    // at 1 and does not count the work that is running: the second instruction gets 1 and the
    // third gets 2.
    const QJsonObject second = peer.ask(2, u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"둘째 일"_s}});
    const QJsonObject third = peer.ask(3, u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"셋째 일"_s}});
    QCOMPARE(second.value(u"result"_s).toObject().value(u"queued"_s), QJsonValue(true));
    QCOMPARE(second.value(u"result"_s).toObject().value(u"position"_s).toInt(), 1);
    QCOMPARE(third.value(u"result"_s).toObject().value(u"position"_s).toInt(), 2);
    // The item returned to the sender is the same record that the event and the list show below.
    // Its id is what a client needs to cancel it.
    const QJsonObject item2 = second.value(u"result"_s).toObject().value(u"item"_s).toObject();
    const QJsonObject item3 = third.value(u"result"_s).toObject().value(u"item"_s).toObject();
    QCOMPARE(item2.value(u"text"_s).toString(), u"둘째 일"_s);
    QVERIFY(!item2.value(u"id"_s).toString().isEmpty());
    QVERIFY(item2.value(u"id"_s) != item3.value(u"id"_s));
    // Every change of the queue pushes the full list. The first event held only the second
    // instruction, so the newest one has to be looked at.
    QCOMPARE(last_of(peer.events(u"carol"_s), u"instructions"_s).value(u"items"_s).toArray(), (QJsonArray{item2, item3}));
    QCOMPARE(peer.ask(4, u"instructions.list"_s, {{u"name"_s, u"carol"_s}}).value(u"result"_s).toObject()
                 .value(u"items"_s).toArray(), (QJsonArray{item2, item3}));

    // The item id is enough, without the name of the employee. The same request once more gives
    // "not_found", because the item has already gone.
    QCOMPARE(peer.ask(5, u"instructions.cancel"_s, {{u"item"_s, item3.value(u"id"_s)}}).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(peer.ask(6, u"instructions.cancel"_s, {{u"item"_s, item3.value(u"id"_s)}}).value(u"code"_s).toString(),
             u"not_found"_s);
    QCOMPARE(stub->instructions(u"carol"_s), QJsonArray{item2});

    // The first work ends: its reply, idle, the queue hands over its next instruction, working again.
    peer.frames.clear();
    // Ending the work starts the next one in the same go, without a further request. The third
    // instruction was cancelled, so only the second is handed over.
    QVERIFY(stub->finish_work(u"carol"_s));
    // Waits for the number first and compares the names afterwards, so that a wrong order is
    // reported as two lists that can be read.
    QTRY_COMPARE_WITH_TIMEOUT(peer.events(u"carol"_s).size(), 4, WAIT_MS);
    QCOMPARE(names_of(peer.events(u"carol"_s)),
             (QStringList{u"reply"_s, u"state:idle"_s, u"instructions"_s, u"state:working"_s}));
    // The list is already empty when carol starts again: an instruction leaves the queue as it
    // begins, not when it is done.
    QCOMPARE(peer.events(u"carol"_s).at(2).value(u"items"_s).toArray(), QJsonArray());
    QVERIFY(peer.events(u"carol"_s).at(3).value(u"detail"_s).toString().contains(u"둘째 일"_s));
    QVERIFY(stub->finish_work(u"carol"_s));
    QVERIFY(!stub->finish_work(u"carol"_s)); // idle: nothing runs
    // Four characters are enough to tell the messages apart. "첫째 일" is kept whole, while the reply
    // that quotes it shrinks to the opening bracket, "첫째" and the space.
    QStringList texts;
    for (const QJsonValue& m : from(stub->history(u"carol"_s), seeded))
        texts.append(m.toObject().value(u"role"_s).toString() + u':' + m.toObject().value(u"text"_s).toString().left(4));
    QCOMPARE(texts, (QStringList{u"user:첫째 일"_s, u"assistant:「첫째 "_s, u"user:둘째 일"_s, u"assistant:「둘째 "_s}));

    // Work the fixture left running ends on its own clock once something waits behind it.
    HomeStub::Options timed;
    // alice is already working when the stub starts, so her first instruction has to wait at
    // position 1 and the work from the fixture must end before it can begin.
    timed.work_ms = 20;
    auto timed_stub = started_stub(timed);
    Peer other;
    QVERIFY(other.open_and_wait(*timed_stub));
    QCOMPARE(other.ask(1, u"send"_s, {{u"name"_s, u"alice"_s}, {u"text"_s, u"비밀번호 찾기도 만들어 줘"_s}})
                 .value(u"result"_s).toObject().value(u"position"_s).toInt(), 1);
    // The suggestion comes only when nothing is left to do, so it ends the whole run of eight
    // events: one for the waiting instruction, four around the change of work, and three for the
    // end of the second piece.
    QVERIFY(!other.event(u"suggestion"_s).isEmpty());
    QCOMPARE(names_of(other.events(u"alice"_s)),
             (QStringList{u"instructions"_s, u"reply"_s, u"state:idle"_s, u"instructions"_s, u"state:working"_s,
                          u"reply"_s, u"state:idle"_s, u"suggestion"_s}));
    // The first reply belongs to the work the fixture began, the login screen, and not to the
    // instruction sent here.
    QVERIFY(other.events(u"alice"_s).at(1).value(u"text"_s).toString().contains(u"로그인 화면"_s));
}

void TstHomeStub::asks_and_waits_for_the_boss()
{
    auto stub = started_stub(manual_options());
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));

    // erin asks her question after the reply, and waits for the boss in the queue.
    peer.ask(1, u"send"_s, {{u"name"_s, u"erin"_s}, {u"text"_s, u"새 앱 기획서를 써 줘"_s}});
    QVERIFY(stub->finish_work(u"erin"_s));
    // The "queue" event names no employee, so it is not in the list for erin and is looked for
    // among all events. Waiting for it makes sure that her own events, checked next, are in.
    QTRY_VERIFY_WITH_TIMEOUT(!last_of(peer.events(), u"queue"_s).isEmpty(), WAIT_MS);
    QCOMPARE(names_of(peer.events(u"erin"_s)), (QStringList{u"state:working"_s, u"reply"_s, u"question"_s, u"state:needs_approval"_s}));
    const QJsonObject question = peer.events(u"erin"_s).at(2).value(u"question"_s).toObject();
    QCOMPARE(question.value(u"questions"_s).toArray().size(), 1);
    // The question is not only pushed but also kept with the employee, so a client that connects
    // later finds it in the list.
    QCOMPARE(stub->employee(u"erin"_s).value(u"question"_s).toObject(), question);
    QVERIFY(peer.events(u"erin"_s).at(1).value(u"text"_s).toString().contains(u"❓"_s));
    QStringList waiting;
    for (const QJsonValue& item : last_of(peer.events(), u"queue"_s).value(u"items"_s).toArray())
        waiting.append(item.toObject().value(u"name"_s).toString() + u':' + item.toObject().value(u"kind"_s).toString());
    // The two from the fixture keep their places and erin, who began to wait last, comes at the
    // end.
    QCOMPARE(waiting, (QStringList{u"bob:approval"_s, u"dave:question"_s, u"erin:question"_s}));

    // Drops what has been received so far, so that the next comparison sees only what the answer
    // causes.
    peer.frames.clear();
    // One entry for each question. The choice is the position among the options, counted from 0,
    // and the empty text means that nothing was added to it.
    const QJsonObject answered = peer.ask(
        2, u"question.answer"_s,
        {{u"name"_s, u"erin"_s}, {u"answers"_s, QJsonArray{QJsonObject{{u"choices"_s, QJsonArray{0}}, {u"text"_s, u""_s}}}}});
    QCOMPARE(answered.value(u"ok"_s), QJsonValue(true));
    // Read without waiting: the test relies on both events arriving no later than the answer to
    // the request.
    QCOMPARE(names_of(peer.events(u"erin"_s)), (QStringList{u"question"_s, u"state:working"_s}));
    // A null question tells the clients to take the question away. It is pushed before the new
    // state.
    QCOMPARE(peer.events(u"erin"_s).at(0).value(u"question"_s), QJsonValue(QJsonValue::Null));
    // The conversation keeps the answer as words that can be read, not as the number 0 that was
    // sent.
    QCOMPARE(stub->history(u"erin"_s).last().toObject().value(u"text"_s).toString(), u"대상: 사내 개발팀"_s);
    QVERIFY(stub->finish_work(u"erin"_s));
    QCOMPARE(stub->employee(u"erin"_s).value(u"state"_s).toString(), u"idle"_s);
    // She asks once: the next instruction ends with a plain reply.
    peer.ask(3, u"send"_s, {{u"name"_s, u"erin"_s}, {u"text"_s, u"요약본도 써 줘"_s}});
    QVERIFY(stub->finish_work(u"erin"_s));
    QCOMPARE(stub->employee(u"erin"_s).value(u"state"_s).toString(), u"idle"_s);

    // bob's approval: allowed, he works on and goes idle; his wait leaves the queue.
    peer.frames.clear();
    QCOMPARE(peer.ask(4, u"approve"_s, {{u"name"_s, u"bob"_s}, {u"allow"_s, true}}).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(names_of(peer.events(u"bob"_s)), QStringList{u"state:working"_s});
    QTRY_VERIFY_WITH_TIMEOUT(!last_of(peer.events(), u"queue"_s).isEmpty(), WAIT_MS);
    // Only dave is left: erin has been answered and bob has just been allowed.
    QCOMPARE(last_of(peer.events(), u"queue"_s).value(u"items"_s).toArray().size(), 1);
    QVERIFY(stub->finish_work(u"bob"_s));
    QCOMPARE(stub->employee(u"bob"_s).value(u"state"_s).toString(), u"idle"_s);

    // dave's question cancelled (approve with allow false): he goes on without an answer; stop ends it.
    QCOMPARE(peer.ask(5, u"approve"_s, {{u"name"_s, u"dave"_s}, {u"allow"_s, false}}).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(stub->employee(u"dave"_s).value(u"question"_s), QJsonValue(QJsonValue::Null));
    QCOMPARE(stub->employee(u"dave"_s).value(u"state"_s).toString(), u"working"_s);
    // The state after this is idle, and the answer says whether there was anything to stop. Asking
    // again is no error: it succeeds with "stopped" false.
    QCOMPARE(peer.ask(6, u"stop"_s, {{u"name"_s, u"dave"_s}}).value(u"result"_s).toObject(),
             (QJsonObject{{u"stopped"_s, true}}));
    QCOMPARE(stub->employee(u"dave"_s).value(u"state"_s).toString(), u"idle"_s);
    QCOMPARE(peer.ask(7, u"stop"_s, {{u"name"_s, u"dave"_s}}).value(u"result"_s).toObject(),
             (QJsonObject{{u"stopped"_s, false}}));
    // All three who were waiting have been dealt with: erin by an answer, bob by an approval, dave
    // by a cancelled question.
    QVERIFY(peer.ask(8, u"queue.list"_s).value(u"result"_s).toObject().value(u"items"_s).toArray().isEmpty());
}

void TstHomeStub::follows_the_role_of_each_key()
{
    auto stub = started_stub(manual_options());
    Peer owner;
    Peer exec;
    Peer guest;
    QVERIFY(owner.open_and_wait(*stub));
    // The key is the only thing that sets the three connections apart. The role belongs to the
    // connection, not to any single request.
    QVERIFY(exec.open_and_wait(*stub, u"exec-key"_s));
    QVERIFY(guest.open_and_wait(*stub, u"guest-key"_s));
    QCOMPARE(exec.ask(1, u"info"_s).value(u"result"_s).toObject().value(u"me"_s).toObject(), EXEC_ME);
    QCOMPARE(guest.ask(1, u"info"_s).value(u"result"_s).toObject().value(u"me"_s).toObject(), GUEST_ME);
    QCOMPARE(owner.ask(1, u"info"_s).value(u"result"_s).toObject().value(u"me"_s).toObject(), QJsonObject());

    const QJsonObject map{{u"seats"_s, QJsonObject{{u"alice"_s, 0}, {u"bob"_s, 3}}}, {u"zones"_s, QJsonObject{{u"web"_s, 1}}}};
    for (Peer* p : {&exec, &guest}) {
        // The same ids are used on several connections. That is no clash, because an answer goes
        // only to the connection that asked.
        const QJsonObject refused = p->ask(2, u"seats.set"_s, map);
        QCOMPARE(refused.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(refused.value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(p->ask(3, u"worklang.set"_s, {{u"lang"_s, u"en"_s}}).value(u"code"_s).toString(), u"forbidden"_s);
    }
    // Looks at the stub itself, since a refusal in the answer would not show that the map stayed
    // as it was.
    QCOMPARE(stub->seats(), (QJsonObject{{u"seats"_s, QJsonObject()}, {u"zones"_s, QJsonObject()}}));

    QCOMPARE(owner.ask(2, u"seats.set"_s, map).value(u"ok"_s), QJsonValue(true));
    // The event is the map plus its "event" key. With that key removed, the rest must equal what
    // the owner sent.
    QJsonObject seats_ev = exec.event(u"seats"_s);
    seats_ev.remove(u"event"_s);
    QCOMPARE(seats_ev, map);
    QCOMPARE(exec.ask(4, u"list"_s).value(u"result"_s).toObject().value(u"seats"_s).toObject(), map);
    QCOMPARE(owner.ask(3, u"worklang.set"_s, {{u"lang"_s, u"en"_s}}).value(u"result"_s).toObject(),
             (QJsonObject{{u"workLang"_s, u"en"_s}}));
    QCOMPARE(exec.event(u"worklang"_s).value(u"workLang"_s).toString(), u"en"_s);
    // Does double duty. It shows that the guest sees the new work language, and because this
    // answer was sent after the seats were pushed, a seats event meant for the guest would have
    // arrived by now. The check that follows is therefore not just too early.
    QCOMPARE(guest.ask(5, u"info"_s).value(u"result"_s).toObject().value(u"workLang"_s).toString(), u"en"_s);
    // The seats name the employees and the teams: a guest is not told them.
    QVERIFY(guest.events_named(u"seats"_s).isEmpty());
    QVERIFY(last_of(owner.events(), u"seats"_s).isEmpty()); // the sender is not told its own seats

    // The executive works with his teams only, and decides no approvals.
    QCOMPARE(exec.ask(6, u"send"_s, {{u"name"_s, u"alice"_s}, {u"text"_s, u"도와줘"_s}}).value(u"code"_s).toString(),
             u"forbidden"_s);
    // The answer itself is in good form, with choice 0 as in the test where the owner answers.
    // What is left to refuse is the one who sends it.
    QCOMPARE(exec.ask(7, u"question.answer"_s,
                      {{u"name"_s, u"dave"_s},
                       {u"answers"_s, QJsonArray{QJsonObject{{u"choices"_s, QJsonArray{0}}, {u"text"_s, u""_s}}}}})
                 .value(u"code"_s).toString(),
             u"forbidden"_s);
    QCOMPARE(exec.ask(8, u"send"_s, {{u"name"_s, u"erin"_s}, {u"text"_s, u"시장 조사해 줘"_s}}).value(u"ok"_s), QJsonValue(true));
    const QJsonObject working = owner.event(u"state"_s, [](const QJsonObject& ev) { return ev.value(u"name"_s) == u"erin"_s; });
    // Made up of the role and the name, as there may be several executives. The owner is shown
    // without a name.
    QCOMPARE(working.value(u"instructorLabel"_s).toString(), u"임원 박민수"_s);
    QCOMPARE(working.value(u"instructor"_s).toObject().value(u"account"_s).toString(), u"acct-exec-1"_s);
    // erin is busy with the instruction of the executive, so the one from the owner waits and gets
    // an item. That gives the next step something of the owner's that the executive can try to
    // cancel.
    const QJsonObject queued = owner.ask(4, u"send"_s, {{u"name"_s, u"erin"_s}, {u"text"_s, u"사장 지시"_s}});
    const QString owners_item = queued.value(u"result"_s).toObject().value(u"item"_s).toObject().value(u"id"_s).toString();
    QCOMPARE(exec.ask(9, u"instructions.cancel"_s, {{u"item"_s, owners_item}}).value(u"code"_s).toString(), u"forbidden"_s);
    QCOMPARE(stub->instructions(u"erin"_s).size(), 1);
    // His own work he may stop; the owner's he may not.
    QCOMPARE(exec.ask(10, u"stop"_s, {{u"name"_s, u"erin"_s}}).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(stub->employee(u"erin"_s).value(u"state"_s).toString(), u"working"_s); // the owner's queued one started
    // The same person sends the same request as just before, and now it is refused. What counts is
    // who gave the instruction that is running: request 10 ended his own, erin then took the
    // owner's from the queue, and request 11 meets that one.
    QCOMPARE(exec.ask(11, u"stop"_s, {{u"name"_s, u"erin"_s}}).value(u"code"_s).toString(), u"forbidden"_s);
}

void TstHomeStub::rehires_the_offline()
{
    HomeStub::Options options = manual_options();
    // A copy, so the shared record stays as it is for the other tests. Role and team are the same
    // and only the permission is another one, so a refusal can come from nothing but the missing
    // "hire".
    QJsonObject no_hire = EXEC_ME;
    no_hire.insert(u"perms"_s, QJsonArray{u"terminal"_s});
    // Has to be in the options before the stub is built from them.
    options.roles.insert(u"plain-exec-key"_s, no_hire);
    auto stub = started_stub(options);
    Peer owner;
    Peer exec;
    Peer plain;
    Peer guest;
    QVERIFY(owner.open_and_wait(*stub));
    QVERIFY(exec.open_and_wait(*stub, u"exec-key"_s));
    QVERIFY(plain.open_and_wait(*stub, u"plain-exec-key"_s));
    QVERIFY(guest.open_and_wait(*stub, u"guest-key"_s));
    const QJsonObject frank{{u"name"_s, u"frank"_s}};
    // Without the hire permission, and for a guest, nothing changes.
    QCOMPARE(plain.ask(1, u"rehire"_s, frank).value(u"code"_s).toString(), u"forbidden"_s);
    QCOMPARE(guest.ask(1, u"rehire"_s, frank).value(u"code"_s).toString(), u"forbidden"_s);
    // Both refusals must leave frank offline. The next step depends on it, because only someone
    // who is offline can be rehired.
    QCOMPARE(stub->employee(u"frank"_s).value(u"state"_s).toString(), u"offline"_s);
    // An executive with it (frank is in his team) brings him back: idle, pushed to everyone.
    QCOMPARE(exec.ask(2, u"rehire"_s, frank).value(u"ok"_s), QJsonValue(true));
    QCOMPARE(stub->employee(u"frank"_s).value(u"state"_s).toString(), u"idle"_s);
    // Looks for the event of frank by name, as the owner also receives the states of others.
    const QJsonObject ev = owner.event(u"state"_s, [](const QJsonObject& e) { return e.value(u"name"_s) == u"frank"_s; });
    QCOMPARE(ev.value(u"state"_s).toString(), u"idle"_s);
    // Once back he is no longer offline.
    QCOMPARE(owner.ask(3, u"rehire"_s, frank).value(u"code"_s).toString(), u"not_offline"_s);
}

void TstHomeStub::has_no_roles_below_level_3()
{
    HomeStub::Options options = manual_options();
    // Lowers the level the stub announces. The key of the executive still opens a connection, but
    // no role comes with it.
    options.api = 2;
    auto stub = started_stub(options);
    Peer exec;
    QVERIFY(exec.open_and_wait(*stub, u"exec-key"_s));
    const QJsonObject info = exec.ask(1, u"info"_s).value(u"result"_s).toObject();
    QCOMPARE(info.value(u"api"_s).toInt(), 2);
    // "me" has to be absent and not just empty. An empty record is what the owner gets at level 3,
    // so the two mean different things to a client.
    QVERIFY(!info.contains(u"me"_s));
    // The request that the same key is refused in follows_the_role_of_each_key succeeds here,
    // because without roles every connection may do it.
    QCOMPARE(exec.ask(2, u"seats.set"_s, {{u"seats"_s, QJsonObject()}, {u"zones"_s, QJsonObject()}}).value(u"ok"_s),
             QJsonValue(true));
}

void TstHomeStub::keeps_the_last_messages()
{
    auto stub = started_stub(manual_options());
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    // Each call needs an id that was not used before on this connection. The numbers 1 to 5 are
    // kept for it, and the loop below uses 10 to 12 and 20 to 22.
    const auto messages = [&](int id, const QJsonObject& args) {
        return peer.ask(id, u"history"_s, args).value(u"result"_s).toObject().value(u"messages"_s).toArray();
    };
    // Seeded from the fixture.
    QVERIFY(stub->history(u"alice"_s).size() >= 2);
    QCOMPARE(messages(1, {{u"name"_s, u"alice"_s}}), stub->history(u"alice"_s));
    // The limit counts from the end: 1 gives the newest message, not the first.
    QCOMPARE(messages(2, {{u"name"_s, u"alice"_s}, {u"limit"_s, 1}}), QJsonArray{stub->history(u"alice"_s).last()});
    const qsizetype seeded = stub->history(u"erin"_s).size();
    QCOMPARE(messages(3, {{u"name"_s, u"erin"_s}}), stub->history(u"erin"_s));
    for (int i = 0; i < 3; ++i) {
        peer.ask(10 + i, u"send"_s, {{u"name"_s, u"erin"_s}, {u"text"_s, u"일 %1"_s.arg(i)}});
        QVERIFY(stub->finish_work(u"erin"_s));
        // Her question after the first reply is closed unanswered; she then ends that work too.
        if (stub->employee(u"erin"_s).value(u"question"_s).isObject()) {
            peer.ask(20 + i, u"approve"_s, {{u"name"_s, u"erin"_s}, {u"allow"_s, false}});
            QVERIFY(stub->finish_work(u"erin"_s));
        }
    }
    const QJsonArray all = stub->history(u"erin"_s);
    // Three instructions and their replies make 6. Closing the question of erin and ending the
    // work that follows adds one more, and this happens only in the first round because she asks
    // once.
    QCOMPARE(all.size(), seeded + 7);
    const QJsonArray last3 = messages(4, {{u"name"_s, u"erin"_s}, {u"limit"_s, 3}});
    // The three are the reply of round 1, the instruction "일 2" and its reply. They come oldest
    // first, as in the full conversation, which puts the instruction at index 1.
    QCOMPARE(last3, from(all, all.size() - 3));
    QCOMPARE(last3.at(1).toObject().value(u"text"_s).toString(), u"일 2"_s);
    // A limit above the number of messages is no error and gives all of them.
    QCOMPARE(messages(5, {{u"name"_s, u"erin"_s}, {u"limit"_s, 1000}}), all);
}

void TstHomeStub::pushes_every_demo_event_data()
{
    QTest::addColumn<QString>("name");
    // The fields an event must have at least; further ones do not fail the row. "apps" has none,
    // since its name is the whole message.
    QTest::addColumn<QStringList>("keys");
    const QStringList ok{u"ok"_s};
    const QStringList install{u"ok"_s, u"error"_s, u"manual"_s};
    QTest::newRow("claude.login") << u"claude.login"_s << ok;
    QTest::newRow("agy.login") << u"agy.login"_s << ok;
    QTest::newRow("codex.login") << u"codex.login"_s << ok;
    QTest::newRow("agy.install") << u"agy.install"_s << install;
    QTest::newRow("codex.install") << u"codex.install"_s << install;
    QTest::newRow("mcp.alert") << u"mcp.alert"_s << QStringList{u"name"_s, u"displayName"_s, u"server"_s};
    QTest::newRow("mcp.login") << u"mcp.login"_s << QStringList{u"name"_s, u"server"_s, u"ok"_s};
    QTest::newRow("ask.remote") << u"ask.remote"_s << QStringList{u"id"_s, u"ok"_s, u"text"_s, u"error"_s};
    QTest::newRow("update") << u"update"_s << QStringList{u"app"_s, u"state"_s, u"latest"_s};
    QTest::newRow("employees") << u"employees"_s << QStringList{u"employees"_s, u"teams"_s};
    QTest::newRow("seats") << u"seats"_s << QStringList{u"seats"_s, u"zones"_s};
    QTest::newRow("worklang") << u"worklang"_s << QStringList{u"workLang"_s};
    QTest::newRow("state") << u"state"_s << QStringList{u"name"_s, u"state"_s, u"detail"_s};
    QTest::newRow("reply") << u"reply"_s << QStringList{u"name"_s, u"text"_s};
    QTest::newRow("question") << u"question"_s << QStringList{u"name"_s, u"question"_s};
    QTest::newRow("suggestion") << u"suggestion"_s << QStringList{u"name"_s, u"text"_s};
    QTest::newRow("board") << u"board"_s << QStringList{u"teams"_s};
    QTest::newRow("queue") << u"queue"_s << QStringList{u"items"_s};
    QTest::newRow("instructions") << u"instructions"_s << QStringList{u"name"_s, u"items"_s};
    QTest::newRow("handoff") << u"handoff"_s << QStringList{u"handoff"_s};
    QTest::newRow("messenger") << u"messenger"_s << QStringList{u"name"_s, u"entry"_s};
    QTest::newRow("apps") << u"apps"_s << QStringList{};
    QTest::newRow("app.request") << u"app.request"_s << QStringList{u"app"_s, u"appName"_s, u"guest"_s, u"account"_s};
}

void TstHomeStub::pushes_every_demo_event()
{
    QFETCH(QString, name);
    QFETCH(QStringList, keys);
    // The rows are exactly the names the app listens to, each once.
    QCOMPARE(HomeStub::event_names().size(), 23);
    // The rows have 23 different names. If each one is found in a list of 23, that list can hold
    // nothing else and no name twice. A new event therefore needs a row above and a higher number
    // here.
    QVERIFY(HomeStub::event_names().contains(name));

    auto stub = started_stub();
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    // A demo event only shows what such a message looks like. The company behind it must stay the
    // same, even for "state" or "employees", and this copy is compared at the end.
    const QJsonArray before = stub->employees();
    QVERIFY(stub->push_demo_event(name));
    const QJsonObject ev = peer.event(name);
    QCOMPARE(ev.value(u"event"_s).toString(), name);
    for (const QString& key : keys)
        QVERIFY2(ev.contains(key), qPrintable(key));
    // Events about an employee name one of the demo company; a record field is a record.
    if (ev.contains(u"name"_s))
        QVERIFY(!stub->employee(ev.value(u"name"_s).toString()).isEmpty());
    // An empty record would pass the check for the key, so the content is checked too. Events
    // without one of these fields skip it.
    for (const QString& key : {u"question"_s, u"handoff"_s, u"entry"_s}) {
        if (ev.contains(key))
            QVERIFY2(ev.value(key).isObject() && !ev.value(key).toObject().isEmpty(), qPrintable(key));
    }
    if (name == u"update"_s)
        QVERIFY(ev.value(u"app"_s).toObject().contains(u"version"_s));
    for (const QString& key : {u"items"_s, u"employees"_s, u"teams"_s}) {
        if (ev.contains(key))
            QVERIFY2(ev.value(key).isArray() && !ev.value(key).toArray().isEmpty(), qPrintable(key));
    }
    QCOMPARE(stub->employees(), before);
    // An unknown name is turned down with false and has no demo record. Nothing is made up for it.
    QVERIFY(!stub->push_demo_event(u"nope"_s));
    QVERIFY(stub->demo_event(u"nope"_s).isEmpty());
}

void TstHomeStub::refuses_malformed_requests_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonObject>("args");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error"); // a part of the error text
    const QJsonObject carol{{u"name"_s, u"carol"_s}};
    // Takes the record by value and returns the changed copy. The base records can so be used for
    // many rows without one row leaking into the next.
    const auto with = [](QJsonObject o, const QString& key, const QJsonValue& v) {
        o.insert(key, v);
        return o;
    };
    const QString bad = u"bad_request"_s;
    QTest::newRow("history without name") << u"history"_s << QJsonObject() << bad << u"missing `name`"_s;
    QTest::newRow("history name a number") << u"history"_s << QJsonObject{{u"name"_s, 5}} << bad << u"`name` must be a text"_s;
    QTest::newRow("history of nobody") << u"history"_s << QJsonObject{{u"name"_s, u"zed"_s}} << u"not_found"_s
                                       << u"\"zed\"(이)라는 직원이 없어요"_s;
    // The four limits mark out what is allowed: a whole number of at least 1. JSON has a single
    // number type, so 1.5 and 1e300 arrive as numbers like any other and have to be refused by
    // their value. The last one is far beyond what an integer can hold.
    QTest::newRow("limit 0") << u"history"_s << with(carol, u"limit"_s, 0) << bad << u"`limit`"_s;
    QTest::newRow("limit 1.5") << u"history"_s << with(carol, u"limit"_s, 1.5) << bad << u"`limit`"_s;
    QTest::newRow("limit text") << u"history"_s << with(carol, u"limit"_s, u"3"_s) << bad << u"`limit`"_s;
    QTest::newRow("limit huge") << u"history"_s << with(carol, u"limit"_s, 1e300) << bad << u"`limit`"_s;
    QTest::newRow("send without text") << u"send"_s << carol << bad << u"missing `text`"_s;
    // The text is judged after the blanks are removed, so a text of blanks and line breaks counts
    // as empty.
    QTest::newRow("send blank text") << u"send"_s << with(carol, u"text"_s, u" \n "_s) << bad << u"must not be empty"_s;
    QTest::newRow("send text a list") << u"send"_s << with(carol, u"text"_s, QJsonArray{u"a"_s}) << bad << u"`text`"_s;
    QTest::newRow("send huge text") << u"send"_s << with(carol, u"text"_s, QString(100001, u'가')) << bad << u"too long"_s;
    // Name and text are good here, so the rows built on it can only fail because of their
    // pictures.
    const QJsonObject texted = with(carol, u"text"_s, u"봐 줘"_s);
    QTest::newRow("images not a list") << u"send"_s << with(texted, u"images"_s, u".quorvel/images/x.png"_s) << bad
                                       << u"`images`"_s;
    QTest::newRow("image outside the folder")
        << u"send"_s << with(texted, u"images"_s, QJsonArray{u"../../etc/passwd"_s}) << bad << u"`images`"_s;
    // Begins with a path that would be accepted and goes on after it. A check that looks only at
    // the start of the path would let this through.
    QTest::newRow("image path with more after it")
        << u"send"_s << with(texted, u"images"_s, QJsonArray{u".quorvel/images/20250101-120000-ab12.png/../x"_s}) << bad
        << u"`images`"_s;
    // The names run from a000 to a016, with the number filled up to three digits. Each path has
    // the form of a chat picture, so only their count can be the reason for the refusal.
    QJsonArray too_many;
    for (int i = 0; i < 17; ++i)
        too_many.append(u".quorvel/images/20250101-120000-a%1.png"_s.arg(i, 3, 10, QChar(u'0')));
    QTest::newRow("seventeen images") << u"send"_s << with(texted, u"images"_s, too_many) << bad << u"`images`"_s;
    QTest::newRow("send to the offline") << u"send"_s << QJsonObject{{u"name"_s, u"frank"_s}, {u"text"_s, u"일어나"_s}}
                                         << u"offline"_s << u"퇴근했어요"_s;
    QTest::newRow("stop name null") << u"stop"_s << QJsonObject{{u"name"_s, QJsonValue::Null}} << bad << u"`name`"_s;
    QTest::newRow("approve allow text") << u"approve"_s << QJsonObject{{u"name"_s, u"bob"_s}, {u"allow"_s, u"yes"_s}}
                                        << bad << u"`allow`"_s;
    QTest::newRow("approve the idle") << u"approve"_s << with(carol, u"allow"_s, true) << u"not_waiting"_s
                                      << u"승인을 기다리고 있지 않아요"_s;
    // dave is waiting, so the code is not "not_waiting". A question cannot be answered with a yes,
    // and the error points to the request that can do it. With allow false the same request is
    // accepted and closes the question.
    QTest::newRow("allow a question") << u"approve"_s << QJsonObject{{u"name"_s, u"dave"_s}, {u"allow"_s, true}} << bad
                                      << u"question.answer"_s;
    const QJsonObject dave{{u"name"_s, u"dave"_s}};
    QTest::newRow("answers missing") << u"question.answer"_s << dave << bad << u"`answers`"_s;
    // dave has one question, so the list must hold one answer. An empty list is a list, but too
    // short.
    QTest::newRow("answers too few") << u"question.answer"_s << with(dave, u"answers"_s, QJsonArray()) << bad << u"`answers`"_s;
    // Wraps one value as the only answer, so the length is right and the content is what gets
    // judged.
    const auto answer = [&](const QJsonValue& a) { return with(dave, u"answers"_s, QJsonArray{a}); };
    // The error counts answers from 1, while the choices inside an answer count from 0.
    QTest::newRow("answer not a record") << u"question.answer"_s << answer(3) << bad << u"answer 1"_s;
    QTest::newRow("choice out of range") << u"question.answer"_s << answer(QJsonObject{{u"choices"_s, QJsonArray{5}}})
                                         << bad << u"answer 1"_s;
    // A digit in a text is not turned into a number.
    QTest::newRow("choice a text") << u"question.answer"_s << answer(QJsonObject{{u"choices"_s, QJsonArray{u"0"_s}}})
                                   << bad << u"answer 1"_s;
    QTest::newRow("two picks of a single pick")
        << u"question.answer"_s << answer(QJsonObject{{u"choices"_s, QJsonArray{0, 1}}}) << bad << u"answer 1"_s;
    // An answer needs a choice or some text of its own. The blanks do not count as text, so
    // nothing is left.
    QTest::newRow("picks nothing") << u"question.answer"_s
                                   << answer(QJsonObject{{u"choices"_s, QJsonArray()}, {u"text"_s, u"  "_s}}) << bad
                                   << u"picks nothing"_s;
    // The answer has a form that could be accepted, but carol has no question open.
    QTest::newRow("no question to answer") << u"question.answer"_s
                                           << with(carol, u"answers"_s, QJsonArray{QJsonObject{{u"text"_s, u"네"_s}}})
                                           << u"not_waiting"_s << u"질문이 없어요"_s;
    QTest::newRow("cancel without item") << u"instructions.cancel"_s << QJsonObject() << bad << u"missing `item`"_s;
    QTest::newRow("cancel unknown item") << u"instructions.cancel"_s << QJsonObject{{u"item"_s, u"q999"_s}}
                                         << u"not_found"_s << u"q999"_s;
    QTest::newRow("instructions of a list") << u"instructions.list"_s << QJsonObject{{u"name"_s, QJsonArray()}} << bad
                                            << u"`name`"_s;
    QTest::newRow("seats missing") << u"seats.set"_s << QJsonObject{{u"zones"_s, QJsonObject()}} << bad << u"`seats`"_s;
    // One bad entry is enough to refuse the whole map. The zones are in order here, and in the
    // next row it is the other way round.
    QTest::newRow("seat negative") << u"seats.set"_s
                                   << QJsonObject{{u"seats"_s, QJsonObject{{u"alice"_s, -1}}}, {u"zones"_s, QJsonObject()}}
                                   << bad << u"`seats`"_s;
    QTest::newRow("zone a text") << u"seats.set"_s
                                 << QJsonObject{{u"seats"_s, QJsonObject()}, {u"zones"_s, QJsonObject{{u"web"_s, u"a"_s}}}}
                                 << bad << u"`zones`"_s;
    QTest::newRow("seats a list") << u"seats.set"_s << QJsonObject{{u"seats"_s, QJsonArray()}, {u"zones"_s, QJsonObject()}}
                                  << bad << u"`seats`"_s;
    QTest::newRow("work language fr") << u"worklang.set"_s << QJsonObject{{u"lang"_s, u"fr"_s}} << bad << u"`lang`"_s;
    QTest::newRow("work language missing") << u"worklang.set"_s << QJsonObject() << bad << u"`lang`"_s;
    QTest::newRow("trust the idle") << u"trust"_s << carol << u"not_waiting"_s << u"폴더 신뢰를 기다리고 있지 않아요"_s;
    QTest::newRow("rehire the idle") << u"rehire"_s << carol << u"not_offline"_s << u"퇴근하지 않았어요"_s;
    QTest::newRow("rehire nobody") << u"rehire"_s << QJsonObject{{u"name"_s, u"zed"_s}} << u"not_found"_s << u"\"zed\""_s;
    QTest::newRow("rehire name a number") << u"rehire"_s << QJsonObject{{u"name"_s, 7}} << bad << u"`name`"_s;
}

void TstHomeStub::refuses_malformed_requests()
{
    QFETCH(QString, type);
    QFETCH(QJsonObject, args);
    QFETCH(QString, code);
    QFETCH(QString, error);
    // Built by whichever row runs first and not by a separate step, so a single row can also be
    // run alone. The check has to be on the pointer, since the members outlive each row.
    if (!_shared) {
        _shared = started_stub(manual_options());
        _shared_peer = std::make_unique<Peer>();
        QVERIFY(_shared_peer->open_and_wait(*_shared));
        _shared_before = _shared->employees();
    }
    Peer& peer = *_shared_peer;
    const QJsonObject refused = peer.ask(++_next_id, type, args);
    QCOMPARE(refused.value(u"ok"_s), QJsonValue(false));
    QCOMPARE(refused.value(u"code"_s).toString(), code);
    QVERIFY2(refused.value(u"error"_s).toString().contains(error), qPrintable(refused.value(u"error"_s).toString()));
    // Nothing changed and nothing was pushed; the stand-in still answers.
    QCOMPARE(_shared->employees(), _shared_before);
    // The id counts on from the refused request. Answers and events come over one connection in
    // order, so an event caused by the refused request would have arrived before this answer, and
    // the empty list below can be relied on.
    QCOMPARE(peer.ask(++_next_id, u"info"_s).value(u"ok"_s), QJsonValue(true));
    QVERIFY(peer.events().isEmpty());
}

void TstHomeStub::takes_chat_pictures_only_from_the_images_folder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("taken");
    // The form a picture name must have: a date, a time and a short suffix. The refused rows with
    // this name differ from the accepted path only in what stands around it.
    const QString name = u"20250101-120000-ab12.png"_s;
    QTest::newRow("a chat picture") << u".quorvel/images/"_s + name << true;
    QTest::newRow("a jpeg") << u".quorvel/images/20250101-120000-ab12.jpeg"_s << true;
    QTest::newRow("the folder reached from above") << u"../.quorvel/images/"_s + name << false;
    // The path contains the right folder but does not start with it. Finding the folder somewhere
    // in the path is not enough.
    QTest::newRow("another folder's images") << u"/home/boss/.quorvel/images/"_s + name << false;
    QTest::newRow("a sub folder") << u".quorvel/images/x/"_s + name << false;
    QTest::newRow("out of the folder") << u".quorvel/images/../../"_s + name << false;
    QTest::newRow("a name of its own") << u".quorvel/images/secret.png"_s << false;
    QTest::newRow("not a picture") << u".quorvel/images/20250101-120000-ab12.sh"_s << false;
    // In a regular expression "$" also matches just before a line break at the end, so a pattern
    // that closes with it would take this path.
    QTest::newRow("a line break after it") << u".quorvel/images/"_s + name + u"\n"_s << false;
}

// A chat picture is named by its place in the employee's images folder, and by nothing else.
void TstHomeStub::takes_chat_pictures_only_from_the_images_folder()
{
    QFETCH(QString, path);
    QFETCH(bool, taken);
    auto stub = started_stub(manual_options());
    Peer peer;
    QVERIFY(peer.open_and_wait(*stub));
    const QJsonObject answer =
        peer.ask(u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"이거 봐 줘"_s}, {u"images"_s, QJsonArray{path}}});
    QCOMPARE(answer.value(u"ok"_s).toBool(), taken);
    // Asked for in both cases, because the answer to the send alone does not show what was added
    // to the conversation.
    const QJsonArray messages =
        peer.ask(u"history"_s, {{u"name"_s, u"carol"_s}}).value(u"result"_s).toObject().value(u"messages"_s).toArray();
    if (!taken) {
        QCOMPARE(answer.value(u"code"_s).toString(), u"bad_request"_s);
        QCOMPARE(messages, stub->history(u"carol"_s)); // nothing added
        // The comparison above would also hold if the message had been added, as both sides would
        // then contain it. This check on the text is what rules that out.
        QVERIFY(!messages.last().toObject().value(u"text"_s).toString().contains(u"이거 봐 줘"_s));
        return;
    }
    // The path is kept as it was sent, so a client can find the picture by the same name.
    QCOMPARE(messages.last().toObject().value(u"images"_s).toArray(), QJsonArray{path});
}

void TstHomeStub::cleanupTestCase()
{
    // The peer goes first, as it is connected to the stub. Resetting an empty pointer does
    // nothing, so this also works when no malformed row has run.
    _shared_peer.reset();
    _shared.reset();
}

// Provides main() with a QCoreApplication, which gives the sockets and timers their event loop
// without needing a display. The include below belongs to it: a class with Q_OBJECT that is
// declared in a source file needs its generated code in that same file.
QTEST_GUILESS_MAIN(TstHomeStub)
#include "tst_home_stub.moc"
