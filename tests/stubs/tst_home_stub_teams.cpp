// The stand-in home server's team requests: what it refuses (names that make bad folder names, projects
// outside its home folder, deleting a team with members, callers without the right), what each change
// leaves in the roster, and a reset that really stops the team's work and counts what it stopped.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Sends team requests as the owner, or as a peer with a narrower key, and checks both the answer
// and the state the stub holds afterwards. Each test function and data row gets a new stub on an
// emptied data folder, so changes made by one case do not reach the next. The tests count on the
// stub's starting roster: teams `web` and `data`, with alice, bob and carol in `web`, dave outside
// it, and nora fired.
class TestHomeStubTeams : public QObject {
    Q_OBJECT

    QTemporaryDir _data;
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<Peer> _owner;

    // Looks up a team in the stub's current state, so a change shows only if the lookup comes
    // after the request. An unknown name gives an empty object, which is why the tests use
    // isEmpty() to say that a team does not exist.
    [[nodiscard]] QJsonObject team(const QString& name) const
    {
        for (const QJsonValue& t : _stub->teams())
            if (t.toObject().value(u"name"_s) == name)
                return t.toObject();
        return {};
    }

private slots:
    void init()
    {
        HomeStub::Options o;
        // reset() counts on this: carol, once started, must still be `working` when the second
        // reset comes to stop her. The test that needs work to take time builds its own stub.
        o.work_ms = 0;
        o.data_dir = _data.path();
        // These keys are what rights() connects with. This one and the next differ only in the
        // `hire` permission, so a different outcome for the same request can come only from that.
        o.roles.insert(u"exec-key"_s, QJsonObject{{u"role"_s, u"exec"_s}, {u"teams"_s, QJsonArray{u"web"_s}},
                                                  {u"perms"_s, QJsonArray{u"hire"_s}}});
        o.roles.insert(u"plain-exec-key"_s, QJsonObject{{u"role"_s, u"exec"_s}, {u"teams"_s, QJsonArray{u"web"_s}},
                                                        {u"perms"_s, QJsonArray()}});
        o.roles.insert(u"guest-key"_s, QJsonObject{{u"role"_s, u"guest"_s}, {u"account"_s, u"g1"_s}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY(_stub->listen());
        _owner = std::make_unique<Peer>();
        QVERIFY(_owner->open_and_wait(*_stub));
    }
    void cleanup()
    {
        // The connection closes before the stub, and the stub is gone before its data folder is
        // removed, so nothing is still using the files.
        _owner.reset();
        _stub.reset();
        // `_data` lives as long as the test object, so without this the next stub would start on
        // the teams and cards left by the previous case.
        QDir(_data.path()).removeRecursively();
    }

    void team_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code"); // empty: made
        QTest::newRow("plain") << u"shop-2"_s << QString();
        // The longest name allowed, paired with the next row, which is one character over, to pin
        // the limit at exactly 64.
        QTest::newRow("64 characters") << QString(64, u'a') << QString();
        QTest::newRow("65 characters") << QString(65, u'a') << u"bad_name"_s;
        QTest::newRow("slash") << u"a/b"_s << u"bad_name"_s;
        QTest::newRow("dot dot") << u".."_s << u"bad_name"_s;
        QTest::newRow("leading dash") << u"-rf"_s << u"bad_name"_s;
        QTest::newRow("leading dot") << u".hidden"_s << u"bad_name"_s;
        QTest::newRow("control character") << u"a\nb"_s << u"bad_name"_s;
        QTest::newRow("upper case") << u"Shop"_s << u"bad_name"_s;
        QTest::newRow("empty") << QString() << u"bad_name"_s;
        // The name is well formed, so it gets past the name check and fails with a code of its
        // own.
        QTest::newRow("taken") << u"web"_s << u"exists"_s;
    }
    // A name is checked before anything is made; a refused one adds no team.
    void team_names()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        const qsizetype before = _stub->teams().size();
        // The project is a valid one, so a refusal can only be about the name.
        const QJsonObject a = _owner->ask(u"team.create"_s, {{u"name"_s, name}, {u"project"_s, u"/home/boss/projects/blog"_s}});
        QCOMPARE(a.value(u"ok"_s).toBool(), code.isEmpty());
        // An answer without `code` reads as an empty string, so this one comparison covers both
        // the accepted and the refused rows.
        QCOMPARE(a.value(u"code"_s).toString(), code);
        // Checked for refused rows too: the count must stay the same, not merely the answer say
        // no.
        QCOMPARE(_stub->teams().size(), before + (code.isEmpty() ? 1 : 0));
    }

    void projects_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("full path") << u"/home/boss/projects/blog"_s << u"/home/boss/projects/blog"_s;
        // What is stored is the full path, not the text that was sent.
        QTest::newRow("~ expanded here") << u"~/projects/recipes"_s << u"/home/boss/projects/recipes"_s;
        QTest::newRow("outside the home folder") << u"/etc"_s << QString();
        // The text begins with the home folder but resolves to `/etc`, so comparing the beginning
        // of the raw path is not enough.
        QTest::newRow("out by ..") << u"/home/boss/../../etc"_s << QString();
        QTest::newRow("~ of someone else") << u"~root/x"_s << QString();
        // Inside the home folder, but the folder has to exist as well.
        QTest::newRow("missing folder") << u"~/projects/nothing"_s << QString();
        QTest::newRow("relative") << u"projects/blog"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void projects()
    {
        QFETCH(QString, project);
        QFETCH(QString, stored);
        const QJsonObject a = _owner->ask(u"team.create"_s, {{u"name"_s, u"new"_s}, {u"project"_s, project}});
        QCOMPARE(a.value(u"ok"_s).toBool(), !stored.isEmpty());
        if (stored.isEmpty()) {
            QCOMPARE(a.value(u"code"_s).toString(), u"bad_project"_s);
            // The name is valid, so a team made before the project was checked would show up here.
            QVERIFY(team(u"new"_s).isEmpty());
            return;
        }
        QCOMPARE(team(u"new"_s).value(u"project"_s).toString(), stored);
        // The new team reaches the clients with the roster.
        QVERIFY(!_owner->event(u"employees"_s, [](const QJsonObject& ev) {
                           // Looks for the new name in the event's own team list, so a roster
                           // event sent for some other reason does not count.
                           for (const QJsonValue& t : ev.value(u"teams"_s).toArray())
                               if (t.toObject().value(u"name"_s) == u"new"_s)
                                   return true;
                           return false;
                       }).isEmpty());
    }

    // Members move between teams and out of every team; a team goes only once it has no members.
    void assign_and_delete()
    {
        // `web` has members from the start, so it cannot be deleted.
        QCOMPARE(_owner->ask(u"team.delete"_s, {{u"name"_s, u"web"_s}}).value(u"code"_s).toString(), u"has_members"_s);
        QVERIFY(_owner->ask(u"team.create"_s, {{u"name"_s, u"side"_s}, {u"project"_s, u"~/projects/blog"_s}}).value(u"ok"_s).toBool());
        // carol is made lead before she moves, so that the checks below can show that leaving the
        // team also clears its lead.
        QVERIFY(_owner->ask(u"team.lead"_s, {{u"team"_s, u"web"_s}, {u"name"_s, u"carol"_s}}).value(u"ok"_s).toBool());
        QVERIFY(_owner->ask(u"team.assign"_s, {{u"name"_s, u"carol"_s}, {u"team"_s, u"side"_s}}).value(u"ok"_s).toBool());
        // Compares the whole list, so carol must be there once and be the only member.
        QCOMPARE(team(u"side"_s).value(u"members"_s).toArray(), QJsonArray{u"carol"_s});
        QVERIFY(!team(u"web"_s).value(u"members"_s).toArray().contains(u"carol"_s));
        QCOMPARE(team(u"web"_s).value(u"lead"_s).toString(), QString()); // a lead who left leads no more
        QCOMPARE(_stub->employee(u"carol"_s).value(u"team"_s).toString(), u"side"_s);
        QCOMPARE(_owner->ask(u"team.delete"_s, {{u"name"_s, u"side"_s}}).value(u"code"_s).toString(), u"has_members"_s);
        // An empty team name takes the employee out of every team. That leaves `side` with no
        // members, and the delete refused just above now succeeds.
        QVERIFY(_owner->ask(u"team.assign"_s, {{u"name"_s, u"carol"_s}, {u"team"_s, QString()}}).value(u"ok"_s).toBool());
        QCOMPARE(_stub->employee(u"carol"_s).value(u"team"_s).toString(), QString());
        QVERIFY(_owner->ask(u"team.delete"_s, {{u"name"_s, u"side"_s}}).value(u"ok"_s).toBool());
        QVERIFY(team(u"side"_s).isEmpty());
        // dave is not in `web`, and a lead has to be a member of the team.
        QCOMPARE(_owner->ask(u"team.lead"_s, {{u"team"_s, u"web"_s}, {u"name"_s, u"dave"_s}}).value(u"code"_s).toString(),
                 u"not_member"_s);
        QCOMPARE(_owner->ask(u"team.assign"_s, {{u"name"_s, u"nora"_s}, {u"team"_s, u"web"_s}}).value(u"code"_s).toString(),
                 u"fired"_s);
    }

    void rights_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<bool>("ok");
        // Shared by the first two rows, so that only the key changes between them.
        const QJsonObject lead{{u"team"_s, u"web"_s}, {u"name"_s, u"alice"_s}};
        QTest::newRow("executive with hire, own team") << u"exec-key"_s << u"team.lead"_s << lead << true;
        QTest::newRow("executive without hire") << u"plain-exec-key"_s << u"team.lead"_s << lead << false;
        // The key has `hire`, but its teams list names only `web`, so the right does not reach
        // `data`.
        QTest::newRow("executive, other team") << u"exec-key"_s << u"team.lead"_s
                                               << QJsonObject{{u"team"_s, u"data"_s}, {u"name"_s, u"dave"_s}} << false;
        // `hire` covers work within the executive's own teams; making a new team is still refused.
        QTest::newRow("executive makes a team") << u"exec-key"_s << u"team.create"_s
                                                << QJsonObject{{u"name"_s, u"x"_s}, {u"project"_s, u"~/projects/blog"_s}} << false;
        QTest::newRow("guest") << u"guest-key"_s << u"team.pipeline"_s
                               << QJsonObject{{u"team"_s, u"web"_s}, {u"stages"_s, QJsonArray()}} << false;
    }
    void rights()
    {
        QFETCH(QString, key);
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(bool, ok);
        Peer other;
        // A second connection with the row's key, next to the owner's, which stays open.
        QVERIFY(other.open_and_wait(*_stub, key));
        const QJsonObject a = other.ask(type, args);
        QCOMPARE(a.value(u"ok"_s).toBool(), ok);
        if (!ok)
            QCOMPARE(a.value(u"code"_s).toString(), u"forbidden"_s);
    }

    // The flow is kept as {stages}; `parallel` holds only with two or more next; bad stages are refused whole.
    void pipeline()
    {
        // The first stage breaks two rules on purpose: its title has spaces around it, and it asks
        // for `parallel` with a single next stage. Both are put right on saving rather than
        // refused, so it is kept with the title trimmed and `parallel` false. The second stage is
        // owned by `boss`, which is accepted too.
        const QJsonArray stages{
            QJsonObject{{u"id"_s, u"s1"_s}, {u"owner"_s, u"alice"_s}, {u"title"_s, u" 기획 "_s}, {u"deliverable"_s, u""_s},
                        {u"next"_s, QJsonArray{u"s2"_s}}, {u"parallel"_s, true}},
            QJsonObject{{u"id"_s, u"s2"_s}, {u"owner"_s, u"boss"_s}, {u"title"_s, u"게시"_s}, {u"deliverable"_s, u""_s},
                        {u"next"_s, QJsonArray()}, {u"parallel"_s, false}}};
        QVERIFY(_owner->ask(u"team.pipeline"_s, {{u"team"_s, u"data"_s}, {u"stages"_s, stages}}).value(u"ok"_s).toBool());
        const QJsonArray kept = HomeStub::stages_of(team(u"data"_s));
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).toObject().value(u"title"_s).toString(), u"기획"_s);
        QCOMPARE(kept.at(0).toObject().value(u"parallel"_s).toBool(), false);

        QJsonArray twice = stages;
        // Repeats the stage `s1`, so two stages share one id.
        twice.append(stages.at(0));
        QVERIFY(!_owner->ask(u"team.pipeline"_s, {{u"team"_s, u"data"_s}, {u"stages"_s, twice}}).value(u"ok"_s).toBool());
        // A title of spaces alone is empty once trimmed, so there is nothing to keep and the
        // request is refused.
        QJsonArray untitled{QJsonObject{{u"id"_s, u"s9"_s}, {u"owner"_s, u"dave"_s}, {u"title"_s, u"  "_s}}};
        QVERIFY(!_owner->ask(u"team.pipeline"_s, {{u"team"_s, u"data"_s}, {u"stages"_s, untitled}}).value(u"ok"_s).toBool());
        // `stages` is a string here, not an array.
        QVERIFY(!_owner->ask(u"team.pipeline"_s, {{u"team"_s, u"data"_s}, {u"stages"_s, u"s1"_s}}).value(u"ok"_s).toBool());
        // After three refusals the flow must equal the one saved first, so a refused request may
        // not store even its valid stages.
        QCOMPARE(HomeStub::stages_of(team(u"data"_s)), kept);
    }

    // A reset closes the team's open cards as cancelled, stops whoever works and starts the first owner.
    void reset()
    {
        const QJsonObject r = _owner->result(u"team.reset"_s, {{u"team"_s, u"web"_s}, {u"start"_s, u"carol"_s},
                                                               {u"text"_s, u"처음부터 다시 해 주세요"_s}});
        QCOMPARE(r.value(u"cancelled"_s).toInt(), 2);
        // Only those who were working are listed, so carol, who was idle, is not, though the same
        // request then starts her. The extra parentheses keep the comma inside the braces from
        // splitting the macro's arguments.
        QCOMPARE(r.value(u"stopped"_s).toArray(), (QJsonArray{u"alice"_s, u"bob"_s}));
        QCOMPARE(_stub->employee(u"alice"_s).value(u"state"_s).toString(), u"idle"_s);
        QCOMPARE(_stub->employee(u"bob"_s).value(u"state"_s).toString(), u"idle"_s);
        QCOMPARE(_stub->employee(u"carol"_s).value(u"state"_s).toString(), u"working"_s);
        int reset_cards = 0;
        for (const QJsonValue& h : _stub->handoffs()) {
            const QJsonObject rec = h.toObject();
            // Cards closed by a reset carry `reset` as their reason and are stored as `rejected`;
            // that is how a cancelled card looks in the records. Counting them checks the number
            // in the answer against what was really changed.
            if (rec.value(u"why"_s) == u"reset"_s) {
                QCOMPARE(rec.value(u"status"_s).toString(), u"rejected"_s);
                ++reset_cards;
            }
        }
        QCOMPARE(reset_cards, 2);
        // Again: nothing is left open and nobody works but carol, who is now stopped too.
        const QJsonObject again = _owner->result(u"team.reset"_s, {{u"team"_s, u"web"_s}, {u"start"_s, QString()},
                                                                   {u"text"_s, QString()}});
        QCOMPARE(again.value(u"cancelled"_s).toInt(), 0);
        // carol was started by the first reset. The empty `start` means nobody is started this
        // time.
        QCOMPARE(again.value(u"stopped"_s).toArray(), QJsonArray{u"carol"_s});
        // A start without an instruction, or outside the team, is refused.
        QVERIFY(!_owner->ask(u"team.reset"_s, {{u"team"_s, u"web"_s}, {u"start"_s, u"alice"_s}, {u"text"_s, u" "_s}})
                     .value(u"ok"_s).toBool());
        // The text is valid here, so dave's not being in `web` is what refuses it.
        QCOMPARE(_owner->ask(u"team.reset"_s, {{u"team"_s, u"web"_s}, {u"start"_s, u"dave"_s}, {u"text"_s, u"x"_s}})
                     .value(u"code"_s).toString(),
                 u"not_member"_s);
    }

    // Work that runs on the clock is stopped for good: it neither finishes later nor answers, and an
    // instruction waiting behind it is dropped.
    void reset_stops_running_work()
    {
        QTemporaryDir data;
        HomeStub::Options o;
        // Long enough for the reset to arrive while the first job is still running.
        o.work_ms = 150;
        o.data_dir = data.path();
        HomeStub stub(o);
        QVERIFY(stub.listen());
        Peer boss;
        QVERIFY(boss.open_and_wait(stub));
        QVERIFY(boss.ask(u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"첫 일"_s}}).value(u"ok"_s).toBool());
        // carol is busy with the first job, so this one has to wait its turn.
        QVERIFY(boss.ask(u"send"_s, {{u"name"_s, u"carol"_s}, {u"text"_s, u"둘째 일"_s}}).value(u"ok"_s).toBool());
        QCOMPARE(stub.employee(u"carol"_s).value(u"state"_s).toString(), u"working"_s);
        // Counted after both instructions were taken, so anything added later can only come from
        // work going on.
        const qsizetype before = stub.history(u"carol"_s).size();
        const QJsonObject r = boss.result(u"team.reset"_s, {{u"team"_s, u"web"_s}, {u"start"_s, QString()}, {u"text"_s, QString()}});
        QVERIFY(r.value(u"stopped"_s).toArray().contains(u"carol"_s));
        QCOMPARE(stub.employee(u"carol"_s).value(u"state"_s).toString(), u"idle"_s);
        // Two jobs of 150 ms would end by about 300 ms, so after 400 ms both the stopped job and
        // the waiting one would have shown themselves.
        QTest::qWait(400);
        QCOMPARE(stub.employee(u"carol"_s).value(u"state"_s).toString(), u"idle"_s);
        // An unchanged count means that no answer came from the stopped job and that the waiting
        // one left no trace either. The idle state alone would not show this, since carol would
        // also be idle after finishing both.
        QCOMPARE(stub.history(u"carol"_s).size(), before);
    }
};

QTEST_GUILESS_MAIN(TestHomeStubTeams)
#include "tst_home_stub_teams.moc"
