// The stand-in home server's decisions: every handoff request and the status each leaves a record in,
// the work it hands to an employee (queued, delivered, done), the boss's own task with its files, the
// approval tied to the prompt it answers, what an executive may not decide, and the approvals and
// questions the employees stop for.
#include "core/legacy.h"
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// start() files this under "exec-key", the key with which the executive's test opens its peer.
const QJsonObject EXEC_ME{{u"role"_s, u"exec"_s}, {u"name"_s, u"박민수"_s}, {u"account"_s, u"acct-exec-1"_s}};

// Three employees in one flow (a → b → c), one waiting for an approval, one for trust, one with a
// question, and one at work; the cards below are theirs.
const QByteArray DEMO = R"({
  "teams": [{"name": "t", "members": ["a", "b", "c"], "pipeline": [
    {"id": "s1", "owner": "a", "title": "기획", "next": ["s2"]},
    {"id": "s2", "owner": "b", "title": "구현", "next": ["s3"]},
    {"id": "s3", "owner": "c", "title": "검토", "next": []}]}],
  "employees": [
    {"name": "a", "displayName": "가영", "role": "기획자", "state": "idle", "team": "t"},
    {"name": "b", "displayName": "나래", "role": "개발자", "state": "idle", "team": "t"},
    {"name": "c", "displayName": "다온", "role": "검토자", "state": "idle", "team": "t"},
    {"name": "p", "state": "needs_approval", "detail": "명령을 실행하려고 해요\nls -la"},
    {"name": "q", "state": "needs_approval", "detail": "",
     "question": {"questions": [{"question": "어느 쪽?", "options": [{"label": "왼쪽"}, {"label": "오른쪽"}]}]}},
    {"name": "r", "state": "needs_trust", "detail": ""},
    {"name": "w", "state": "working", "detail": "일하는 중"}
  ]})";

// `optionTo` runs parallel to `options`: choice 0 of `step` goes to c, choice 1 is "@back" and
// returns to the sender b. `finished` is the one record that is no longer pending. `report`,
// `lone-ask` and the task in `gap-plan` have a null receiver, which ends the first on approval and
// gets the other two refused.
const QByteArray CARDS = R"({"handoffs": [
  {"id": "step", "kind": "step", "status": "pending", "from": "b", "fromLabel": "나래", "to": "c", "toLabel": "다온",
   "text": "검토해 주세요", "options": ["바로", "나중에"], "optionTo": ["c", "@back"], "questions": ["언제?", "누가?"],
   "rewindTargets": [{"name": "a", "label": "가영", "role": "기획자", "stage": "기획"}]},
  {"id": "boss", "kind": "step", "status": "pending", "from": "a", "fromLabel": "가영", "to": "b", "toLabel": "나래",
   "text": "영상 찍어 주세요", "bossTask": "영상 촬영", "options": [], "questions": []},
  {"id": "report", "kind": "step", "status": "pending", "from": "a", "fromLabel": "가영", "to": null, "text": "보고"},
  {"id": "collab", "kind": "help", "status": "pending", "from": "a", "fromLabel": "가영", "to": "b", "text": "도와줘"},
  {"id": "ask", "kind": "ask", "status": "pending", "from": "a", "fromLabel": "가영", "to": "b", "toLabel": "나래",
   "text": "색은 뭐가 좋아?"},
  {"id": "lone-ask", "kind": "ask", "status": "pending", "from": "a", "fromLabel": "가영", "to": null, "text": "아무나"},
  {"id": "plan", "kind": "plan", "status": "pending", "from": "a", "fromLabel": "가영", "text": "나눠서",
   "tasks": [{"to": "b", "text": "화면 만들기"}, {"to": "c", "text": "검토하기"}]},
  {"id": "gap-plan", "kind": "plan", "status": "pending", "from": "a", "text": "나눠서",
   "tasks": [{"to": null, "toText": "없는 사람", "text": "무언가"}]},
  {"id": "finished", "kind": "step", "status": "done", "from": "a", "to": "b", "text": "끝난 일"}
]})";

// Takes the arguments by value, so a caller's object such as `picked` stays unchanged and can
// serve several rows. A `handoff` key already present would be replaced.
QJsonObject with_id(const QString& id, QJsonObject args = {})
{
    args.insert(u"handoff"_s, id);
    return args;
}

// Returns a copy of the record as it is now, so a test must call this again after each step. An
// unknown id gives an empty object, whose status reads as an empty string.
QJsonObject record_of(const HomeStub& stub, const QString& id)
{
    for (const QJsonValue& v : stub.handoffs()) {
        if (v.toObject().value(u"id"_s).toString() == id)
            return v.toObject();
    }
    return {};
}

// The statuses the record went through in the `handoff` events a peer got, in order.
QStringList statuses_of(const Peer& peer, const QString& id)
{
    QStringList out;
    for (const QJsonObject& ev : peer.events_named(u"handoff"_s)) {
        const QJsonObject h = ev.value(u"handoff"_s).toObject();
        // The events of all records arrive in one stream, so they are filtered by id; their order
        // is the order of arrival.
        if (h.value(u"id"_s).toString() == id)
            out.append(h.value(u"status"_s).toString());
    }
    return out;
}

// The newest entry of the employee's history, read straight from the stub and not through a peer.
// With an empty history the text is an empty string.
QString last_message(const HomeStub& stub, const QString& name)
{
    return stub.history(name).last().toObject().value(u"text"_s).toString();
}

} // namespace

// Requests go through `_peer`, as from the owner's client, while effects are read directly from
// `_stub` in the same process. finish_work() is what moves time forward: it ends an employee's
// current work, which may settle a record, start queued work or stop the employee for the boss.
// The data files are shared by all tests, but the stub and the peer are new for each test and each
// data row.
class TestHomeStubDecisions : public QObject {
    Q_OBJECT

    FixtureDir _dir;
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<Peer> _peer;

    // init() calls this with 0, and a test that wants employees to stop for the boss calls it
    // again with 1 or 2. That second call replaces both stub and peer, so records, histories and
    // events from before it are gone. A peer of the test's own must be opened after it.
    void start(int raise_every = 0)
    {
        HomeStub::Options o = _dir.options();
        o.work_ms = 0; // each piece of work ends with finish_work()
        // At 0 employees go back to idle when their work ends. At 1 each finished instruction
        // makes them stop for the boss first.
        o.raise_every = raise_every;
        // Assigns the whole table instead of inserting into it, so this is the one role the
        // options list.
        o.roles = {{u"exec-key"_s, EXEC_ME}};
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
        _peer = std::make_unique<Peer>();
        QVERIFY(_peer->open_and_wait(*_stub));
    }

    // Sends an instruction and ends its work; then whatever the employee stopped for is decided (the
    // approval allowed, the first option of every question picked) and that work ended too.
    void work_through(const QString& name, const QString& text)
    {
        QCOMPARE(_peer->ask(u"send"_s, {{u"name"_s, name}, {u"text"_s, text}}).value(u"ok"_s), QJsonValue(true));
        QVERIFY(_stub->finish_work(name));
        // A copy taken before the decision, so it still holds the prompt and the questions once
        // the employee has moved on.
        const QJsonObject e = _stub->employee(name);
        if (e.value(u"state"_s).toString() != u"needs_approval"_s)
            return;
        QJsonObject decided;
        // Approvals and questions share the state needs_approval; the `question` object is what
        // tells them apart, and the two are decided by different requests.
        if (e.value(u"question"_s).isObject()) {
            QJsonArray answers;
            // Builds one answer per question, in the same order. For two questions that is two
            // objects, each choosing option 0 with no text of its own.
            for (qsizetype k = 0; k < e.value(u"question"_s).toObject().value(u"questions"_s).toArray().size(); ++k)
                answers.append(QJsonObject{{u"choices"_s, QJsonArray{0}}, {u"text"_s, QString()}});
            decided = _peer->ask(u"question.answer"_s, {{u"name"_s, name}, {u"answers"_s, answers}});
        } else {
            // Hands back the very prompt that was read. Another text would be refused as stale and
            // the employee would go on waiting.
            decided = _peer->ask(u"approve"_s, {{u"name"_s, name}, {u"allow"_s, true}, {u"detail"_s, e.value(u"detail"_s)}});
        }
        QCOMPARE(decided.value(u"ok"_s), QJsonValue(true));
        // The decision puts the employee back to work on the same instruction, so a second finish
        // is needed to end it.
        QVERIFY(_stub->finish_work(name));
    }

private slots:
    void initTestCase()
    {
        // Written once, before the first init(), because start() builds its stub from this
        // folder's options.
        QVERIFY(_dir.write(u"demo.json"_s, DEMO));
        QVERIFY(_dir.write(u"handoffs.json"_s, CARDS));
    }
    void init() { start(); }
    void cleanup()
    {
        // The client goes before the server it is connected to.
        _peer.reset();
        _stub.reset();
    }

    // Each decision answers with the record after it, pushes that record, and hands the work to whoever
    // takes it on: the record is delivered while that employee works and done with its reply.
    void decisions_move_the_record_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QJsonObject>("expect");  // keys of the answered record
        QTest::addColumn<QString>("worker");      // who gets work from it, or nobody
        QTest::addColumn<QString>("told");        // a piece of what the worker is told
        QTest::addColumn<QString>("after");       // the record's status once the work is done; "": unchanged

        // The answers to the two questions of `step`. The first must come back trimmed to "오늘",
        // and the second shows that a question may be left blank.
        const QJsonArray two{u" 오늘 "_s, u""_s};
        QTest::newRow("option with its own receiver")
            << u"handoff.approve"_s
            << with_id(u"step"_s, {{u"answers"_s, two}, {u"start"_s, false}, {u"back"_s, false}, {u"choice"_s, 0}})
            << QJsonObject{{u"status"_s, u"delivered"_s}, {u"choice"_s, u"바로"_s}, {u"answers"_s, QJsonArray{u"오늘"_s, u""_s}}}
            << u"c"_s << u"언제? → 오늘"_s << u"done"_s;
        // Choice 1 maps to "@back", so the work lands with b, who sent the card, and not with the
        // card's receiver c.
        QTest::newRow("option back to the sender")
            << u"handoff.approve"_s
            << with_id(u"step"_s, {{u"answers"_s, two}, {u"start"_s, false}, {u"back"_s, false}, {u"choice"_s, 1}})
            << QJsonObject{{u"status"_s, u"delivered"_s}, {u"choice"_s, u"나중에"_s}} << u"b"_s << u"나중에"_s
            << u"done"_s;
        // The card's receiver is null, meaning the boss himself, so approval leaves nothing to
        // deliver and the record is done at once.
        QTest::newRow("report to the boss ends it")
            << u"handoff.approve"_s << with_id(u"report"_s, {{u"answers"_s, QJsonArray()}, {u"start"_s, false}})
            << QJsonObject{{u"status"_s, u"done"_s}} << QString() << QString() << QString();
        // The same card as above, but `back` turns the approval into work for its sender a, who is
        // told the card's own text.
        QTest::newRow("send plan back without options")
            << u"handoff.approve"_s
            << with_id(u"report"_s, {{u"answers"_s, QJsonArray()}, {u"start"_s, false}, {u"back"_s, true}})
            << QJsonObject{{u"status"_s, u"delivered"_s}} << u"a"_s << u"보고"_s << u"done"_s;
        QTest::newRow("collaboration request") << u"handoff.approve"_s << with_id(u"collab"_s)
                                               << QJsonObject{{u"status"_s, u"delivered"_s}} << u"b"_s << u"도와줘"_s
                                               << u"done"_s;
        // Without a `note` the question travels on to b. The next row sends the same card with
        // one, and then the boss's text is the answer and b is never involved.
        QTest::newRow("ask forwarded") << u"handoff.approve"_s << with_id(u"ask"_s)
                                       << QJsonObject{{u"status"_s, u"delivered"_s}} << u"b"_s << u"색은 뭐가 좋아?"_s
                                       << u"done"_s;
        // The record is already done when the answer goes out, so what a does with it afterwards
        // must leave the record alone. The empty last column stands for that.
        QTest::newRow("ask answered by the boss")
            << u"handoff.approve"_s << with_id(u"ask"_s, {{u"note"_s, u"  파랑  "_s}})
            << QJsonObject{{u"status"_s, u"done"_s}, {u"bossAnswer"_s, u"파랑"_s}} << u"a"_s << u"파랑"_s << QString();
        // Each task goes to its own receiver, and the record is done as soon as they are given
        // out. This row follows the second task, the one for c.
        QTest::newRow("plan given out") << u"handoff.approve"_s << with_id(u"plan"_s)
                                        << QJsonObject{{u"status"_s, u"done"_s}} << u"c"_s << u"검토하기"_s << QString();
        // A rejected question still makes work for the one who asked: a is told to go on with what
        // is known now.
        QTest::newRow("ask not sent on") << u"handoff.reject"_s << with_id(u"ask"_s)
                                         << QJsonObject{{u"status"_s, u"rejected"_s}} << u"a"_s << u"지금 아는 대로"_s
                                         << QString();
        // The status is rejected, yet a gets work from it, since the trimmed feedback is handed
        // back as the next instruction.
        QTest::newRow("plan sent back") << u"handoff.revise"_s << with_id(u"plan"_s, {{u"feedback"_s, u" 한 안만 "_s}})
                                        << QJsonObject{{u"status"_s, u"rejected"_s}, {u"feedback"_s, u"한 안만"_s}}
                                        << u"a"_s << u"한 안만"_s << QString();
        // `to` and `toLabel` change from c to a, the one entry in the card's `rewindTargets`. The
        // record therefore shows where the work really went.
        QTest::newRow("rewound to an earlier stage")
            << u"handoff.rewind"_s << with_id(u"step"_s, {{u"to"_s, u"a"_s}, {u"note"_s, u" 컨셉부터 "_s}})
            << QJsonObject{{u"status"_s, u"delivered"_s}, {u"rewind"_s, true}, {u"to"_s, u"a"_s}, {u"toLabel"_s, u"가영"_s}}
            << u"a"_s << u"컨셉부터"_s << u"done"_s;
        // Closing shares the status of a rejection and is told apart by `why`. Nobody is given any
        // work.
        QTest::newRow("closed") << u"handoff.close"_s << with_id(u"step"_s)
                                << QJsonObject{{u"status"_s, u"rejected"_s}, {u"why"_s, u"closed"_s}} << QString()
                                << QString() << QString();
    }
    void decisions_move_the_record()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(QJsonObject, expect);
        QFETCH(QString, worker);
        QFETCH(QString, told);
        QFETCH(QString, after);
        const QString id = args.value(u"handoff"_s).toString();

        const QJsonObject answer = _peer->ask(type, args);
        QVERIFY2(answer.value(u"ok"_s).toBool(), qPrintable(answer.value(u"error"_s).toString()));
        const QJsonObject h = answer.value(u"result"_s).toObject().value(u"handoff"_s).toObject();
        // Compares just the keys the row names, so a row states what its decision changes and
        // leaves the other fields open.
        for (auto it = expect.begin(); it != expect.end(); ++it)
            QCOMPARE(h.value(it.key()), it.value());
        QVERIFY(!h.value(u"decidedAt"_s).toString().isEmpty());
        // The answer must be the record as stored, complete, and not a shortened form of it.
        QCOMPARE(record_of(*_stub, id), h);
        // The event may arrive after the answer, so this is tried again until WAIT_MS runs out.
        // The value(0) test guards last(), which must not be called while the list is still empty.
        QTRY_COMPARE_WITH_TIMEOUT(statuses_of(*_peer, id).value(0, QString()).isEmpty() ? QString() : statuses_of(*_peer, id).last(),
                                  h.value(u"status"_s).toString(), WAIT_MS);

        if (worker.isEmpty())
            return;
        // The employees of these rows are idle when the decision falls, so the work starts at
        // once. A busy one would leave the record queued.
        QCOMPARE(_stub->employee(worker).value(u"state"_s).toString(), u"working"_s);
        QVERIFY2(last_message(*_stub, worker).contains(told), qPrintable(last_message(*_stub, worker)));
        QVERIFY(_stub->finish_work(worker));
        // Delivered records become done with the reply. Those already settled are compared as a
        // whole, so that a late change to any field would show.
        if (!after.isEmpty())
            QCOMPARE(record_of(*_stub, id).value(u"status"_s).toString(), after);
        else
            QCOMPARE(record_of(*_stub, id), h);
    }

    // A forwarded ask is answered by its receiver, and that answer goes back to whoever asked.
    void an_answered_ask_goes_back()
    {
        QVERIFY(_peer->ask(u"handoff.approve"_s, with_id(u"ask"_s)).value(u"ok"_s).toBool());
        QVERIFY(_stub->finish_work(u"b"_s));
        const QJsonObject h = record_of(*_stub, u"ask"_s);
        QCOMPARE(h.value(u"status"_s).toString(), u"done"_s);
        // Needed for the last check of this test: contains() is true for an empty string, so an
        // empty result would pass there unnoticed.
        QVERIFY(!h.value(u"result"_s).toString().isEmpty());
        // The returning answer counts as work for a, who was idle until then.
        QCOMPARE(_stub->employee(u"a"_s).value(u"state"_s).toString(), u"working"_s);
        QVERIFY(last_message(*_stub, u"a"_s).contains(h.value(u"result"_s).toString()));
    }

    // Handed work that the boss stops ends its record without an answer, and the next handed work
    // still starts.
    void stopped_handed_work_ends_its_record()
    {
        QVERIFY(_peer->ask(u"handoff.approve"_s, with_id(u"ask"_s)).value(u"ok"_s).toBool());
        // b is still working on the forwarded question, so this second card has to wait behind it.
        QVERIFY(_peer->ask(u"handoff.approve"_s, with_id(u"collab"_s)).value(u"ok"_s).toBool());
        QCOMPARE(record_of(*_stub, u"collab"_s).value(u"status"_s).toString(), u"queued"_s);
        QCOMPARE(_peer->result(u"stop"_s, {{u"name"_s, u"b"_s}}).value(u"stopped"_s), QJsonValue(true));
        const QJsonObject ask = record_of(*_stub, u"ask"_s);
        QCOMPARE(ask.value(u"status"_s).toString(), u"done"_s);
        // A stopped receiver has given no reply, so the record ends as done with no `result` key
        // at all.
        QVERIFY(!ask.contains(u"result"_s));
        // With no answer there is nothing to carry back, so a is not set to work, unlike after a
        // finished ask.
        QCOMPARE(_stub->employee(u"a"_s).value(u"state"_s).toString(), u"idle"_s);
        // Stopping frees b just as finishing does, and the waiting card starts without a further
        // request.
        QCOMPARE(record_of(*_stub, u"collab"_s).value(u"status"_s).toString(), u"delivered"_s);
    }

    // Work handed to a busy employee waits: queued until its current work ends, delivered while it
    // works on it, done with its reply.
    void handed_work_waits_for_a_busy_receiver()
    {
        // An ordinary instruction makes b busy, so the wait does not depend on another card.
        QVERIFY(_peer->ask(u"send"_s, {{u"name"_s, u"b"_s}, {u"text"_s, u"하던 일"_s}}).value(u"ok"_s).toBool());
        const QJsonObject answer = _peer->ask(u"handoff.approve"_s, with_id(u"collab"_s));
        QCOMPARE(answer.value(u"result"_s).toObject().value(u"handoff"_s).toObject().value(u"status"_s).toString(),
                 u"queued"_s);
        // Ends the instruction from above, not the card. The card's work begins within this same
        // call, as the next check shows.
        QVERIFY(_stub->finish_work(u"b"_s));
        QCOMPARE(record_of(*_stub, u"collab"_s).value(u"status"_s).toString(), u"delivered"_s);
        QVERIFY(last_message(*_stub, u"b"_s).contains(u"도와줘"_s));
        QVERIFY(_stub->finish_work(u"b"_s));
        // Compares the full sequence of pushed statuses, so a skipped or repeated one fails.
        // Events can lag behind the calls, hence the retry.
        QTRY_COMPARE_WITH_TIMEOUT(statuses_of(*_peer, u"collab"_s), (QStringList{u"queued"_s, u"delivered"_s, u"done"_s}),
                                  WAIT_MS);
        QCOMPARE(_stub->employee(u"b"_s).value(u"state"_s).toString(), u"idle"_s);
    }

    // The boss takes up his own task (status boss), uploads into the folder the stand-in names in the
    // receiver's work folder, and finishing hands the work on with his files and memo; files may follow.
    void the_boss_stage_and_its_files()
    {
        // The record is still pending here, but the folder belongs to the boss stage, which has
        // not begun. The code not_pending therefore covers this case too.
        QVERIFY(_peer->ask(u"handoff.bossdir"_s, with_id(u"boss"_s)).value(u"code"_s) == QJsonValue(u"not_pending"_s));
        const QJsonObject started =
            _peer->ask(u"handoff.approve"_s, with_id(u"boss"_s, {{u"answers"_s, QJsonArray()}, {u"start"_s, true}}));
        QCOMPARE(started.value(u"result"_s).toObject().value(u"handoff"_s).toObject().value(u"status"_s).toString(), u"boss"_s);
        // Starting his own task hands nothing on yet: b stays idle until the boss finishes.
        QCOMPARE(_stub->employee(u"b"_s).value(u"state"_s).toString(), u"idle"_s);

        const QJsonObject where = _peer->result(u"handoff.bossdir"_s, with_id(u"boss"_s));
        QCOMPARE(where.value(u"name"_s).toString(), u"b"_s);
        const QString dir = where.value(u"dir"_s).toString();
        QStringList parts;
        // The order matters: folder_parts() fills `parts`, and its emptiness is looked at after
        // that call has succeeded.
        QVERIFY(HomeStub::folder_parts(dir, &parts) && !parts.isEmpty());
        // `dir` is relative to the receiver's work folder, and the paths sent as `files` below are
        // relative to the same place.
        const QString folder = _stub->work_folder(u"b"_s) + u'/' + dir;
        QVERIFY(QDir(folder).exists());
        // Written straight to disk in place of an upload, which works because the stub uses
        // folders on this machine. Each file is closed at the end of its round, before a request
        // names it.
        for (const QString& file : {u"clip.mp4"_s, u"more.png"_s}) {
            QFile f(folder + u'/' + file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
        }

        // Files that are not files of that work folder are refused, and the stage stays.
        for (const QString& bad : QStringList{u"../../../etc/passwd"_s, u"/etc/passwd"_s, dir + u"/missing.mp4"_s, dir}) {
            // The four cases are a path that climbs out of the folder, an absolute path, a file
            // that does not exist, and the folder itself instead of a file in it.
            const QJsonObject refused = _peer->ask(
                u"handoff.approve"_s, with_id(u"boss"_s, {{u"files"_s, QJsonArray{bad}}, {u"note"_s, QString()}}));
            QVERIFY2(!refused.value(u"ok"_s).toBool(), qPrintable(bad));
            QVERIFY(refused.value(u"error"_s).toString().contains(u"`files`"_s));
            // The record stays in the boss stage, so the valid request after this loop can still
            // finish it.
            QCOMPARE(record_of(*_stub, u"boss"_s).value(u"status"_s).toString(), u"boss"_s);
        }

        const QString clip = dir + u"/clip.mp4"_s;
        // The same request type as the one that began the stage; with the record in status boss,
        // `files` and `note` finish it.
        const QJsonObject finished = _peer->ask(
            u"handoff.approve"_s, with_id(u"boss"_s, {{u"files"_s, QJsonArray{clip}}, {u"note"_s, u" 게시 링크 "_s}}));
        const QJsonObject h = finished.value(u"result"_s).toObject().value(u"handoff"_s).toObject();
        QCOMPARE(h.value(u"status"_s).toString(), u"delivered"_s);
        QCOMPARE(h.value(u"bossFiles"_s).toArray(), QJsonArray{clip});
        QCOMPARE(h.value(u"bossNote"_s).toString(), u"게시 링크"_s);
        QVERIFY(last_message(*_stub, u"b"_s).contains(u"게시 링크"_s));
        QVERIFY(last_message(*_stub, u"b"_s).contains(clip));

        const QString more = dir + u"/more.png"_s;
        // Sends the new file first and repeats one already listed. The result keeps the earlier
        // file in front, appends the new one and holds no duplicate: [clip] plus [more, clip]
        // gives [clip, more].
        const QJsonObject added = _peer->ask(u"handoff.files"_s, with_id(u"boss"_s, {{u"files"_s, QJsonArray{more, clip}}}));
        QCOMPARE(added.value(u"result"_s).toObject().value(u"handoff"_s).toObject().value(u"bossFiles"_s).toArray(),
                 (QJsonArray{clip, more}));
        // The folder can still be asked for after the work was delivered, which is what lets more
        // files follow.
        QCOMPARE(_peer->result(u"handoff.bossdir"_s, with_id(u"boss"_s)).value(u"name"_s).toString(), u"b"_s);
    }

    // A boss task finished without files and with no memo goes on all the same.
    void the_boss_finishes_without_files()
    {
        QVERIFY(_peer->ask(u"handoff.approve"_s, with_id(u"boss"_s, {{u"answers"_s, QJsonArray()}, {u"start"_s, true}}))
                    .value(u"ok"_s)
                    .toBool());
        const QJsonObject h = _peer->result(u"handoff.approve"_s,
                                            with_id(u"boss"_s, {{u"files"_s, QJsonArray()}, {u"note"_s, u""_s}}))
                                  .value(u"handoff"_s)
                                  .toObject();
        QCOMPARE(h.value(u"status"_s).toString(), u"delivered"_s);
        // toArray() gives an empty array for a missing key as well, so this holds whether the
        // record stores an empty list or none.
        QCOMPARE(h.value(u"bossFiles"_s).toArray(), QJsonArray());
    }

    // Each refused decision says why with a code and leaves every record as it was.
    void refusals_change_nothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("code");
        // A piece of the message, mostly the name of the faulty argument, so that a refusal for
        // another reason with the same code does not pass.
        QTest::addColumn<QString>("error");

        const QString bad = u"bad_request"_s;
        // Valid in everything but the missing `choice`: two answers for the two questions, both
        // blank. What the rows built on it are refused for is thus the choice alone.
        const QJsonObject picked{{u"answers"_s, QJsonArray{u""_s, u""_s}}, {u"start"_s, false}};
        const auto pick = [&](const QJsonValue& choice) {
            QJsonObject args = with_id(u"step"_s, picked);
            args.insert(u"choice"_s, choice);
            return args;
        };
        QTest::newRow("unknown record") << u"handoff.approve"_s << with_id(u"nope"_s) << u"not_found"_s << u"nope"_s;
        // An id of the wrong type is a bad request, while a text that matches no record is
        // not_found.
        QTest::newRow("id not a text") << u"handoff.close"_s << QJsonObject{{u"handoff"_s, 3}} << bad << u"`handoff`"_s;
        // The message names the status the record has now, so the row looks for "done" in it.
        QTest::newRow("approve a finished record") << u"handoff.approve"_s << with_id(u"finished"_s) << u"not_pending"_s
                                                   << u"done"_s;
        QTest::newRow("reject a finished record") << u"handoff.reject"_s << with_id(u"finished"_s) << u"not_pending"_s
                                                  << u"done"_s;
        QTest::newRow("rewind a finished record")
            << u"handoff.rewind"_s << with_id(u"finished"_s, {{u"to"_s, u"a"_s}, {u"note"_s, u"왜"_s}}) << u"not_pending"_s
            << u"done"_s;
        // `step` has two options, so 0 and 1 are valid and 2 is the first index beyond them.
        QTest::newRow("choice past the options") << u"handoff.approve"_s << pick(2) << bad << u"`choice`"_s;
        QTest::newRow("choice below zero") << u"handoff.approve"_s << pick(-1) << bad << u"`choice`"_s;
        QTest::newRow("choice a fraction") << u"handoff.approve"_s << pick(0.5) << bad << u"`choice`"_s;
        // The text "0" is not converted to the number 0.
        QTest::newRow("choice a text") << u"handoff.approve"_s << pick(u"0"_s) << bad << u"`choice`"_s;
        QTest::newRow("no choice with options") << u"handoff.approve"_s << with_id(u"step"_s, picked) << bad << u"`choice`"_s;
        QTest::newRow("choice without options")
            << u"handoff.approve"_s << with_id(u"report"_s, {{u"answers"_s, QJsonArray()}, {u"choice"_s, 0}}) << bad
            << u"no options"_s;
        // Answers are matched to the questions by position, so their number must be equal: here
        // one answer meets two questions.
        QTest::newRow("one answer too few") << u"handoff.approve"_s
                                            << with_id(u"step"_s, {{u"answers"_s, QJsonArray{u"x"_s}}, {u"choice"_s, 0}})
                                            << bad << u"`answers`"_s;
        QTest::newRow("answer not a text") << u"handoff.approve"_s
                                           << with_id(u"step"_s, {{u"answers"_s, QJsonArray{1, 2}}, {u"choice"_s, 0}})
                                           << bad << u"`answers`"_s;
        QTest::newRow("start a text") << u"handoff.approve"_s << with_id(u"report"_s, {{u"start"_s, u"yes"_s}}) << bad
                                      << u"`start`"_s;
        // `report` has no `bossTask`, so there is nothing for the boss to begin.
        QTest::newRow("start without a boss task")
            << u"handoff.approve"_s << with_id(u"report"_s, {{u"answers"_s, QJsonArray()}, {u"start"_s, true}}) << bad
            << u"시작할 일"_s;
        // The card does have a boss task, but it is still pending. Files are taken once the stage
        // was begun with `start`.
        QTest::newRow("files before the boss stage")
            << u"handoff.approve"_s << with_id(u"boss"_s, {{u"files"_s, QJsonArray()}, {u"note"_s, u""_s}}) << bad
            << u"files"_s;
        // A blank note is not treated as a missing one. Leaving it out would forward the question,
        // while sending it blank is refused.
        QTest::newRow("blank own answer") << u"handoff.approve"_s << with_id(u"ask"_s, {{u"note"_s, u" \n "_s}}) << bad
                                          << u"`note`"_s;
        QTest::newRow("ask with nobody to go to") << u"handoff.approve"_s << with_id(u"lone-ask"_s) << u"no_receiver"_s
                                                  << u"물어볼 사람"_s;
        // One task without a receiver refuses the whole plan.
        QTest::newRow("plan with a missing member") << u"handoff.approve"_s << with_id(u"gap-plan"_s)
                                                    << u"no_receiver"_s << u"계획에 든 사람"_s;
        QTest::newRow("blank feedback") << u"handoff.revise"_s << with_id(u"plan"_s, {{u"feedback"_s, u"  "_s}}) << bad
                                        << u"`feedback`"_s;
        QTest::newRow("no feedback") << u"handoff.revise"_s << with_id(u"plan"_s) << bad << u"`feedback`"_s;
        // b is a real employee but is the card's own sender; `rewindTargets` lists a alone.
        QTest::newRow("rewind to somebody not listed")
            << u"handoff.rewind"_s << with_id(u"step"_s, {{u"to"_s, u"b"_s}, {u"note"_s, u"다시"_s}}) << bad << u"`to`"_s;
        QTest::newRow("rewind without a reason")
            << u"handoff.rewind"_s << with_id(u"step"_s, {{u"to"_s, u"a"_s}, {u"note"_s, u" "_s}}) << bad << u"`note`"_s;
        QTest::newRow("boss folder of a pending record") << u"handoff.bossdir"_s << with_id(u"step"_s) << u"not_pending"_s
                                                         << u"파일을 받지 않아요"_s;
        QTest::newRow("more files with a pending record")
            << u"handoff.files"_s << with_id(u"step"_s, {{u"files"_s, QJsonArray()}}) << u"not_pending"_s << u"먼저 카드를 넘겨야"_s;
    }
    void refusals_change_nothing()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(QString, code);
        QFETCH(QString, error);
        // The list before the request, compared as a whole afterwards, so a change to any record
        // is noticed and not just one to the record named.
        const QJsonArray before = _stub->handoffs();
        const QJsonObject answer = _peer->ask(type, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        QVERIFY2(answer.value(u"error"_s).toString().contains(error), qPrintable(answer.value(u"error"_s).toString()));
        QCOMPARE(_stub->handoffs(), before);
        QVERIFY(_peer->events_named(u"handoff"_s).isEmpty());
        // All three start out idle in the demo data, so work handed out in spite of the refusal
        // would show as another state.
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
            QCOMPARE(_stub->employee(name).value(u"state"_s).toString(), u"idle"_s);
    }

    // An executive sees the decisions but makes none: every one is refused as forbidden and changes
    // nothing; neither does stopping work that somebody else gave.
    void an_executive_decides_nothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");

        QTest::newRow("approve") << u"approve"_s << QJsonObject{{u"name"_s, u"p"_s}, {u"allow"_s, true}};
        QTest::newRow("deny") << u"approve"_s << QJsonObject{{u"name"_s, u"p"_s}, {u"allow"_s, false}};
        QTest::newRow("trust") << u"trust"_s << QJsonObject{{u"name"_s, u"r"_s}};
        QTest::newRow("answer") << u"question.answer"_s
                                << QJsonObject{{u"name"_s, u"q"_s},
                                               {u"answers"_s, QJsonArray{QJsonObject{{u"choices"_s, QJsonArray{0}}}}}};
        // The demo data already has w working, on something the executive did not give.
        QTest::newRow("stop another's work") << u"stop"_s << QJsonObject{{u"name"_s, u"w"_s}};
        // The arguments fit the card, with two answers and a valid choice, so it is the role that
        // gets this refused.
        QTest::newRow("handoff approve")
            << u"handoff.approve"_s
            << with_id(u"step"_s, {{u"answers"_s, QJsonArray{u""_s, u""_s}}, {u"start"_s, false}, {u"choice"_s, 0}});
        QTest::newRow("handoff reject") << u"handoff.reject"_s << with_id(u"collab"_s);
        QTest::newRow("handoff revise") << u"handoff.revise"_s << with_id(u"plan"_s, {{u"feedback"_s, u"다시"_s}});
        QTest::newRow("handoff rewind") << u"handoff.rewind"_s << with_id(u"step"_s, {{u"to"_s, u"a"_s}, {u"note"_s, u"왜"_s}});
        QTest::newRow("handoff close") << u"handoff.close"_s << with_id(u"step"_s);
        QTest::newRow("handoff bossdir") << u"handoff.bossdir"_s << with_id(u"finished"_s);
        QTest::newRow("handoff files") << u"handoff.files"_s << with_id(u"finished"_s, {{u"files"_s, QJsonArray()}});
    }
    void an_executive_decides_nothing()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        Peer exec;
        exec.lang = u"en"_s; // the refusal in English, whatever request it is
        QVERIFY(exec.open_and_wait(*_stub, u"exec-key"_s));
        // Both lists are kept in full, because the rows aim at employees as well as at records.
        const QJsonArray employees = _stub->employees();
        const QJsonArray handoffs = _stub->handoffs();
        const QJsonObject answer = exec.ask(type, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s).toString(), u"forbidden"_s);
        QVERIFY(answer.value(u"error"_s).toString().contains(u"owner"_s));
        QCOMPARE(_stub->employees(), employees);
        QCOMPARE(_stub->handoffs(), handoffs);
    }

    // An approval names the prompt it answers: one made for a prompt that has moved on is refused,
    // so a late second press never decides the next prompt; the prompt's English is the same prompt.
    void an_approval_answers_its_own_prompt()
    {
        // Replaces the stub that init() made, so the English peer has to be opened after this
        // line.
        start(1);
        Peer english;
        english.lang = u"en"_s;
        QVERIFY(english.open_and_wait(*_stub));
        QVERIFY(_peer->ask(u"send"_s, {{u"name"_s, u"a"_s}, {u"text"_s, u"첫 일"_s}}).value(u"ok"_s).toBool());
        QVERIFY(_stub->finish_work(u"a"_s));
        // The first prompt's text is kept to play the late press on the third one below.
        const QString first = _stub->employee(u"a"_s).value(u"detail"_s).toString();
        QVERIFY(!first.isEmpty());
        QVERIFY(_peer->ask(u"approve"_s, {{u"name"_s, u"a"_s}, {u"allow"_s, true}, {u"detail"_s, first}}).value(u"ok"_s).toBool());
        QVERIFY(_stub->finish_work(u"a"_s));
        work_through(u"a"_s, u"둘째 일"_s); // a question, answered
        QVERIFY(_peer->ask(u"send"_s, {{u"name"_s, u"a"_s}, {u"text"_s, u"셋째 일"_s}}).value(u"ok"_s).toBool());
        QVERIFY(_stub->finish_work(u"a"_s));
        const QJsonObject waiting = _stub->employee(u"a"_s);
        // The late press can be told apart just because the two prompts differ in their text.
        QVERIFY(waiting.value(u"detail"_s).toString() != first);

        // The earlier prompt, an empty text and an unrelated one are all stale, and the employee
        // must be left exactly as it was. QJsonValue is spelled out because the list needs one
        // type for all its elements.
        for (const QJsonValue& late : {QJsonValue(first), QJsonValue(QString()), QJsonValue(u"다른 것"_s)}) {
            const QJsonObject refused =
                _peer->ask(u"approve"_s, {{u"name"_s, u"a"_s}, {u"allow"_s, true}, {u"detail"_s, late}});
            QCOMPARE(refused.value(u"code"_s).toString(), u"stale"_s);
            QCOMPARE(_stub->employee(u"a"_s), waiting);
        }
        const QJsonObject not_text = _peer->ask(u"approve"_s, {{u"name"_s, u"a"_s}, {u"allow"_s, true}, {u"detail"_s, 1}});
        QCOMPARE(not_text.value(u"code"_s).toString(), u"bad_request"_s);

        // Finds the same prompt as the English peer was sent it. `detailCode` does not depend on
        // the language, so it can pick out the third stop.
        const QJsonObject seen = english.event(u"state"_s, [&](const QJsonObject& ev) {
            return ev.value(u"name"_s) == u"a"_s && ev.value(u"detailCode"_s) == u"risky"_s;
        });
        QVERIFY(!seen.isEmpty());
        QVERIFY(seen.value(u"detail"_s).toString() != waiting.value(u"detail"_s).toString());
        // The stub must accept the prompt in this peer's language, although its own record holds
        // the other text. This also shows that the refused attempts above left the prompt open.
        QVERIFY(english.ask(u"approve"_s, {{u"name"_s, u"a"_s}, {u"allow"_s, false}, {u"detail"_s, seen.value(u"detail"_s)}})
                    .value(u"ok"_s)
                    .toBool());
        // Denying does not end the work: the employee goes on without the permission until
        // finish_work().
        QCOMPARE(_stub->employee(u"a"_s).value(u"state"_s).toString(), u"working"_s);
    }

    // With `raise_every`, employees stop for the boss in a fixed turn: a plain approval, one single-pick
    // question, a risky approval, then two questions of which the second is multi-select.
    void employees_stop_for_the_boss_in_turn()
    {
        start(1);
        struct Stop {
            bool risky;
            QList<bool> questions; // multiSelect of each question; empty: an approval
        };
        // The turn has four steps, and the fifth entry repeats the first to show that it starts
        // over.
        const QList<Stop> turns{{false, {}}, {false, {false}}, {true, {}}, {false, {false, true}}, {false, {}}};
        for (qsizetype k = 0; k < turns.size(); ++k) {
            QVERIFY(_peer->ask(u"send"_s, {{u"name"_s, u"a"_s}, {u"text"_s, u"일 %1"_s.arg(k)}}).value(u"ok"_s).toBool());
            QVERIFY(_stub->finish_work(u"a"_s));
            const QJsonObject e = _stub->employee(u"a"_s);
            QCOMPARE(e.value(u"state"_s).toString(), u"needs_approval"_s);
            // Asked of every stop, questions included, for which it must be false.
            QCOMPARE(Legacy::approval_risky(e), turns.at(k).risky);
            // For an approval there is no `question`, so the loop runs zero times and the list
            // stays empty, which is how `turns` marks an approval.
            QList<bool> multi;
            for (const QJsonValue& q : e.value(u"question"_s).toObject().value(u"questions"_s).toArray()) {
                multi.append(q.toObject().value(u"multiSelect"_s).toBool());
                QVERIFY(q.toObject().value(u"options"_s).toArray().size() >= 2);
            }
            QCOMPARE(multi, turns.at(k).questions);
            // A stop has either a prompt text or questions: the detail is empty exactly when there
            // are questions.
            QCOMPARE(e.value(u"detail"_s).toString().isEmpty(), !multi.isEmpty());
            // Denied, or the question closed unanswered: either way the work ends.
            QVERIFY(_peer->ask(u"approve"_s, {{u"name"_s, u"a"_s}, {u"allow"_s, false}}).value(u"ok"_s).toBool());
            QVERIFY(_stub->finish_work(u"a"_s));
            // Idle again, so the next instruction starts at once and its stop is the next one in
            // the turn.
            QCOMPARE(_stub->employee(u"a"_s).value(u"state"_s).toString(), u"idle"_s);
        }
    }

    // Their step cards then ask a question and may go back to the stage before; deciding one with its
    // answer and option hands it to the next stage.
    void their_step_cards_ask_and_rewind()
    {
        start(2);
        QJsonObject step;
        // Not every instruction yields a card, so up to six are tried and the loop ends as soon as
        // one has come from b.
        for (int k = 0; k < 6 && step.isEmpty(); ++k) {
            work_through(u"b"_s, u"화면 %1"_s.arg(k));
            // Looks through all events received so far. The demo's own card from b does not
            // interfere: nothing decides it here, so no event is pushed for it.
            for (const QJsonObject& ev : _peer->events_named(u"handoff"_s)) {
                if (ev.value(u"handoff"_s).toObject().value(u"from"_s) == u"b"_s)
                    step = ev.value(u"handoff"_s).toObject();
            }
        }
        QVERIFY(!step.isEmpty());
        QCOMPARE(step.value(u"questions"_s).toArray().size(), 1);
        // b owns stage s2, which leads to s3, owned by c.
        QCOMPARE(step.value(u"to"_s).toString(), u"c"_s);
        const QJsonArray targets = step.value(u"rewindTargets"_s).toArray();
        // In the flow s1, s2, s3 one stage lies before b's, so the card offers a single way back:
        // a, with that stage's title.
        QCOMPARE(targets.size(), 1);
        QCOMPARE(targets.at(0).toObject().value(u"name"_s).toString(), u"a"_s);
        QCOMPARE(targets.at(0).toObject().value(u"stage"_s).toString(), u"기획"_s);

        const QJsonObject h = _peer->result(u"handoff.approve"_s,
                                            with_id(step.value(u"id"_s).toString(), {{u"answers"_s, QJsonArray{u"내일"_s}},
                                                                                     {u"start"_s, false},
                                                                                     {u"back"_s, false},
                                                                                     {u"choice"_s, 0}}))
                                  .value(u"handoff"_s)
                                  .toObject();
        QCOMPARE(h.value(u"status"_s).toString(), u"delivered"_s);
        // The boss's answer must reach the next employee in the message itself, not just be stored
        // in the record.
        QVERIFY(last_message(*_stub, u"c"_s).contains(u"내일"_s));
    }
};

QTEST_GUILESS_MAIN(TestHomeStubDecisions)
#include "tst_home_stub_decisions.moc"
