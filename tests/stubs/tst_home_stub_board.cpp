// The stand-in's work board: works that its employees really carry out, `board.get`, `work.close` and
// the `board` events.
#include "stub_peer.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {
// The build has to define the macro as a string literal, because QStringLiteral makes the text at
// compile time.
const QString FIXTURES = QStringLiteral(QUORVEL_FIXTURES_DIR);

// The folder picks the demo data: `home` has the teams web and data, `lab` has research. The
// executive belongs to data alone, which is why closing a work of web is forbidden to him.
HomeStub::Options floor_options(const QString& folder = u"home"_s) {
    HomeStub::Options o;
    o.fixtures_dir = FIXTURES + u'/' + folder;
    // With no working time set, the tests end each piece of work themselves through finish_work(),
    // so a column can be checked before and after that call.
    o.work_ms = 0;
    o.roles.insert(u"exec-key"_s, QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"이사"_s}, {u"teams"_s, QJsonArray{u"data"_s}}});
    return o;
}

// A refused request has no `result`, so it comes back as an empty array and looks the same as an
// empty board.
QJsonArray works_of(Peer& peer, const QString& team) {
    return peer.ask(u"board.get"_s, {{u"team"_s, team}}).value(u"result"_s).toObject().value(u"works"_s).toArray();
}

// The stub titles a work with the text of its instruction, so a test finds its work by that text
// and must not use the same text twice. The first match is returned.
QJsonObject work_titled(Peer& peer, const QString& team, const QString& title) {
    for (const QJsonValue& v : works_of(peer, team))
        if (v.toObject().value(u"title"_s).toString() == title)
            return v.toObject();
    // Fields of an empty object read as empty strings, so a work that is not found fails the
    // caller's comparison of its column.
    return {};
}

// Sends an instruction as the peer's role.
void instruct(Peer& peer, const QString& name, const QString& text) {
    // A failing check marks the test as failed but returns from this helper only; the caller
    // carries on with its next line.
    QVERIFY(peer.ask(u"send"_s, {{u"name"_s, name}, {u"text"_s, text}}).value(u"ok"_s).toBool());
}
} // namespace

// Every test builds its own stub as a local and declares the peers after it, so the peers are
// destroyed first. Actions go through a peer or finish_work(), and their effect is then read back
// from the board.
class TestHomeStubBoard : public QObject {
    Q_OBJECT

private slots:
    void an_instruction_starts_a_work_and_its_report_moves_it() {
        HomeStub stub(floor_options());
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        // Carol (the design stage) finishes two plain reports; the third asks the boss where to go on.
        for (const QString& text : {u"첫째 일"_s, u"둘째 일"_s}) {
            // Both rounds go from doing straight to done without a card. They are needed to bring
            // Carol to her third report, the one that makes a card.
            instruct(peer, u"carol"_s, text);
            QCOMPARE(work_titled(peer, u"web"_s, text).value(u"column"_s).toString(), u"doing"_s);
            QVERIFY(stub.finish_work(u"carol"_s));
            QCOMPARE(work_titled(peer, u"web"_s, text).value(u"column"_s).toString(), u"done"_s);
        }
        instruct(peer, u"carol"_s, u"셋째 일"_s);
        QJsonObject w = work_titled(peer, u"web"_s, u"셋째 일"_s);
        QCOMPARE(w.value(u"who"_s).toString(), u"carol"_s);
        QCOMPARE(w.value(u"stage"_s).toString(), u"design"_s);
        QCOMPARE(w.value(u"by"_s).toObject().value(u"role"_s).toString(), u"owner"_s);
        QVERIFY(stub.finish_work(u"carol"_s));
        w = work_titled(peer, u"web"_s, u"셋째 일"_s);
        QCOMPARE(w.value(u"column"_s).toString(), u"boss"_s);
        QCOMPARE(w.value(u"bossKind"_s).toString(), u"card"_s);
        // The card's id is what `handoff.approve` takes as its `handoff`.
        const QString card = w.value(u"card"_s).toString();
        QCOMPARE(w.value(u"steps"_s).toArray().size(), 1);
        // Checked first because last() on an empty list is not allowed.
        QVERIFY(!peer.events_named(u"board"_s).isEmpty());
        QCOMPARE(peer.events_named(u"board"_s).last().value(u"teams"_s).toArray(), QJsonArray{u"web"_s});

        // Approved, it waits for Alice, who is still busy; then she takes it at the build stage.
        const QJsonObject approved = peer.ask(u"handoff.approve"_s, {{u"handoff"_s, card}, {u"answers"_s, QJsonArray()},
                                                                    {u"start"_s, false}, {u"back"_s, false}, {u"choice"_s, 0}});
        QVERIFY2(approved.value(u"ok"_s).toBool(), qPrintable(approved.value(u"error"_s).toString()));
        // The work already names its next employee while it is queued, before she has begun on it.
        w = work_titled(peer, u"web"_s, u"셋째 일"_s);
        QCOMPARE(w.value(u"column"_s).toString(), u"queued"_s);
        QCOMPARE(w.value(u"who"_s).toString(), u"alice"_s);
        QVERIFY(stub.finish_work(u"alice"_s)); // what she was doing
        w = work_titled(peer, u"web"_s, u"셋째 일"_s);
        QCOMPARE(w.value(u"column"_s).toString(), u"doing"_s);
        QCOMPARE(w.value(u"who"_s).toString(), u"alice"_s);
        QCOMPARE(w.value(u"stage"_s).toString(), u"build"_s);
        // Her reply hands nothing on: the work is done.
        QVERIFY(stub.finish_work(u"alice"_s));
        w = work_titled(peer, u"web"_s, u"셋째 일"_s);
        QCOMPARE(w.value(u"column"_s).toString(), u"done"_s);
        // The step that held the card is closed together with the work it led to.
        QCOMPARE(w.value(u"steps"_s).toArray().at(0).toObject().value(u"status"_s).toString(), u"done"_s);
    }

    void a_parallel_stage_runs_its_branches_as_lanes() {
        // The `lab` data has a stage that is followed by two at once, which the default folder's
        // flow in the test above does not show.
        HomeStub stub(floor_options(u"lab"_s));
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        QVERIFY(stub.finish_work(u"gina"_s)); // the fixture's work: her first report
        instruct(peer, u"gina"_s, u"실험 하나"_s);
        QVERIFY(stub.finish_work(u"gina"_s));
        // The fixture's work and the first experiment were reports one and two, so this third one
        // brings the card, as it does for Carol.
        instruct(peer, u"gina"_s, u"실험 둘"_s);
        QVERIFY(stub.finish_work(u"gina"_s));
        QJsonObject w = work_titled(peer, u"research"_s, u"실험 둘"_s);
        QCOMPARE(w.value(u"column"_s).toString(), u"boss"_s);
        const QJsonObject approved = peer.ask(u"handoff.approve"_s, {{u"handoff"_s, w.value(u"card"_s)}, {u"answers"_s, QJsonArray()},
                                                                    {u"start"_s, false}, {u"back"_s, false}, {u"choice"_s, 0}});
        QVERIFY(approved.value(u"ok"_s).toBool());
        w = work_titled(peer, u"research"_s, u"실험 둘"_s);
        // One approval starts both branches: each gets a lane with its own employee, stage and
        // column, while the work stays a single entry on the board.
        const QJsonArray lanes = w.value(u"lanes"_s).toArray();
        QCOMPARE(lanes.size(), 2);
        QCOMPARE(lanes.at(0).toObject().value(u"who"_s).toString(), u"henry"_s);
        QCOMPARE(lanes.at(0).toObject().value(u"stage"_s).toString(), u"analysis"_s);
        QCOMPARE(lanes.at(1).toObject().value(u"who"_s).toString(), u"ivy"_s);
        QCOMPARE(lanes.at(1).toObject().value(u"stage"_s).toString(), u"survey"_s);
        QCOMPARE(lanes.at(0).toObject().value(u"column"_s).toString(), u"doing"_s);
        QCOMPARE(w.value(u"column"_s).toString(), u"doing"_s);
    }

    void work_close_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("work"); // "new": the work an instruction started; "legacy": the demo's oldest
        // An empty code marks the row in which closing succeeds.
        QTest::addColumn<QString>("code");
        QTest::newRow("the owner") << u"demo-key"_s << u"new"_s << QString();
        QTest::newRow("an unknown work") << u"demo-key"_s << u"w999"_s << u"not_found"_s;
        QTest::newRow("a legacy work") << u"demo-key"_s << u"legacy"_s << u"legacy"_s;
        QTest::newRow("an executive outside the team") << u"exec-key"_s << u"new"_s << u"forbidden"_s;
        QTest::newRow("no id") << u"demo-key"_s << QString() << u"bad_request"_s;
    }
    void work_close() {
        QFETCH(QString, key);
        QFETCH(QString, work);
        QFETCH(QString, code);
        HomeStub stub(floor_options());
        QVERIFY(stub.listen());
        Peer owner;
        QVERIFY(owner.open_and_wait(stub));
        instruct(owner, u"carol"_s, u"닫을 일"_s);
        // By default the column's text is itself the id, so "w999" and the empty id are sent as
        // they stand. "new" and "legacy" are looked up on the board.
        QString id = work;
        if (work == u"new"_s)
            id = work_titled(owner, u"web"_s, u"닫을 일"_s).value(u"id"_s).toString();
        if (work == u"legacy"_s) {
            for (const QJsonValue& v : works_of(owner, u"web"_s))
                if (v.toObject().value(u"legacy"_s).toBool())
                    id = v.toObject().value(u"id"_s).toString();
        }
        // If the new work were not found, the empty id would be answered with bad_request, as in
        // the row without an id. This check stops the test before that.
        QVERIFY(work.isEmpty() || !id.isEmpty());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub, key));
        const QJsonObject res = peer.ask(u"work.close"_s, {{u"work"_s, id}});
        QCOMPARE(res.value(u"ok"_s).toBool(), code.isEmpty());
        QCOMPARE(res.value(u"code"_s).toString(), code);
        if (code.isEmpty()) {
            // Read through the owner's peer, the one that started the work and found its id.
            const QJsonObject w = work_titled(owner, u"web"_s, u"닫을 일"_s);
            QCOMPARE(w.value(u"column"_s).toString(), u"done"_s);
            QVERIFY(!w.value(u"closedWhy"_s).toString().isEmpty());
        }
    }

    void board_get_refuses_what_it_cannot_show() {
        HomeStub::Options o = floor_options();
        o.roles.insert(u"guest-key"_s, QJsonObject{{u"role"_s, u"guest"_s}, {u"name"_s, u"손님"_s}});
        HomeStub stub(o);
        QVERIFY(stub.listen());
        Peer owner;
        QVERIFY(owner.open_and_wait(stub));
        QCOMPARE(owner.ask(u"board.get"_s, {{u"team"_s, u"nope"_s}}).value(u"code"_s).toString(), u"not_found"_s);
        QCOMPARE(owner.ask(u"board.get"_s, {{u"team"_s, 3}}).value(u"code"_s).toString(), u"bad_request"_s);
        const QJsonObject snap = owner.ask(u"board.get"_s, {{u"team"_s, u"data"_s}}).value(u"result"_s).toObject();
        // A date and time down to the second, such as 2030-01-02T03:04:05, has 19 characters. A
        // missing `now` would read as an empty string and fail.
        QVERIFY(snap.value(u"now"_s).toString().size() >= 19);
        QVERIFY(snap.value(u"works"_s).isArray());
        QVERIFY(snap.value(u"others"_s).isArray());
        Peer guest;
        QVERIFY(guest.open_and_wait(stub, u"guest-key"_s));
        QCOMPARE(guest.ask(u"board.get"_s, {{u"team"_s, u"web"_s}}).value(u"code"_s).toString(), u"forbidden"_s);
    }
};

QTEST_MAIN(TestHomeStubBoard)
#include "tst_home_stub_board.moc"
