// The stand-in home server's `hire`: the fields it checks, the new employee's record and the events
// that let the office show it walking in.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds the smallest set of fields these tests send when a hire should succeed: no team, engine,
// role card or terminal window. Tests add to it or spoil one field of it, so a default changed
// here reaches nearly every case. The name "dev" is also what the later lookups search for.
QJsonObject good_hire()
{
    return QJsonObject{{u"name"_s, u"dev"_s},
                       {u"displayName"_s, u"홍길동"_s},
                       {u"role"_s, u"개발자"_s},
                       {u"persona"_s, u"꼼꼼한 개발자"_s},
                       {u"look"_s, u"m1-5a3a24-3f8f5a"_s}};
}

// Returns the first record with that name, or an empty object when there is none. A missing record
// therefore shows up in the caller as a failed comparison on one of its fields. It works on
// employees and teams alike, since both carry a `name`.
QJsonObject find(const QJsonArray& records, const QString& name)
{
    for (const QJsonValue& v : records) {
        if (v.toObject().value(u"name"_s) == name)
            return v.toObject();
    }
    return {};
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so each case
// gets its own server. That matters here because a successful hire changes the company: a second
// "dev" in the same stub would meet a taken name.
class TestHomeStubHire : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;

private slots:
    void init()
    {
        HomeStub::Options o;
        // The token maps to a role record: this executive may hire, and only his team "data" is
        // within reach. The role rows further down depend on exactly these grants.
        o.roles.insert(u"exec-key"_s, QJsonObject{{u"role"_s, u"exec"_s},
                                                  {u"perms"_s, QJsonArray{u"hire"_s}},
                                                  {u"teams"_s, QJsonArray{u"data"_s}}});
        // The `teams` key is absent here, not empty, so an executive with the permission but no
        // team list is covered too.
        o.roles.insert(u"exec-noteam"_s, QJsonObject{{u"role"_s, u"exec"_s}, {u"perms"_s, QJsonArray{u"hire"_s}}});
        o.roles.insert(u"exec-noperm"_s, QJsonObject{{u"role"_s, u"exec"_s}, {u"perms"_s, QJsonArray()}});
        o.roles.insert(u"guest-key"_s, QJsonObject{{u"role"_s, u"guest"_s}});
        _stub = std::make_unique<HomeStub>(o);
        // When this check fails in init(), Qt Test does not run the test function itself, so no
        // test goes on to dereference a stub that is not listening.
        QVERIFY(_stub->listen());
    }
    // Runs after the test function has returned, so the Peer objects local to it are gone before
    // the server they were connected to is destroyed.
    void cleanup() { _stub.reset(); }

    void hire_adds_a_starting_employee_that_turns_idle()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        // The optional fields go on top of the accepted minimum, so this one request exercises a
        // hire with team, engine, model and role card together.
        QJsonObject args = good_hire();
        args.insert(u"team"_s, u"web"_s);
        args.insert(u"engine"_s, u"codex"_s);
        args.insert(u"model"_s, u"opus"_s);
        args.insert(u"roleCard"_s, QJsonObject{{u"owns"_s, u"기능"_s}, {u"deliverable"_s, u"코드"_s}});
        const QJsonObject answer = peer.ask(u"hire"_s, args);
        QVERIFY2(answer.value(u"ok"_s).toBool(), qPrintable(answer.value(u"error"_s).toString()));
        QCOMPARE(answer.value(u"result"_s).toObject().value(u"name"_s).toString(), u"dev"_s);

        // The new list reaches the app before the answer, with the employee starting and in its team.
        const QList<QJsonObject> lists = peer.events_named(u"employees"_s);
        // Exactly one list may have arrived by the time of the answer. The check also guards the
        // first() calls below, as a failed QCOMPARE leaves the function before an empty list is
        // read.
        QCOMPARE(lists.size(), 1);
        const QJsonObject rec = find(lists.first().value(u"employees"_s).toArray(), u"dev"_s);
        QCOMPARE(rec.value(u"state"_s).toString(), u"starting"_s);
        QCOMPARE(rec.value(u"displayName"_s).toString(), u"홍길동"_s);
        QCOMPARE(rec.value(u"engine"_s).toString(), u"codex"_s);
        QCOMPARE(rec.value(u"team"_s).toString(), u"web"_s);
        QCOMPARE(rec.value(u"look"_s).toString(), u"m1-5a3a24-3f8f5a"_s);
        // The folder is built from team and name: team "web" and name "dev" give teams/web/dev
        // under the work folder. Without a team the teams/web part drops out, as
        // a_hire_without_team_works_in_its_own_folder() checks.
        QCOMPARE(rec.value(u"dir"_s).toString(), u"/home/boss/work/teams/web/dev"_s);
        QCOMPARE(rec.value(u"fired"_s).toBool(), false);
        // isNull() is true only for an explicit JSON null. A record that left `question` out would
        // give an undefined value and fail here, so the key has to be present.
        QVERIFY(rec.value(u"question"_s).isNull());
        QVERIFY(find(lists.first().value(u"teams"_s).toArray(), u"web"_s).value(u"members"_s).toArray().contains(u"dev"_s));
        // Frames are compared by value and by their position in `frames`, so the order of arrival
        // is checked without any timing. If the answer were sent first, list_at would be the
        // larger index.
        const int list_at = int(peer.frames.indexOf(lists.first()));
        const int answer_at = int(peer.frames.indexOf(answer));
        QVERIFY(list_at < answer_at);

        // A moment later it is idle, told by a state event.
        QVERIFY(QTest::qWaitFor([&] { return !peer.events_named(u"state"_s).isEmpty(); }, WAIT_MS));
        // The wait above succeeds only once a state event is in the list, so first() has an
        // element to return.
        const QJsonObject state = peer.events_named(u"state"_s).first();
        QCOMPARE(state.value(u"name"_s).toString(), u"dev"_s);
        QCOMPARE(state.value(u"state"_s).toString(), u"idle"_s);
        // Asks the server's own record as well, so an event sent without the stored state changing
        // would be noticed.
        QCOMPARE(_stub->employee(u"dev"_s).value(u"state"_s).toString(), u"idle"_s);
        // It answers instructions like the others.
        QVERIFY(peer.ask(u"history"_s, {{u"name"_s, u"dev"_s}}).value(u"ok"_s).toBool());
    }

    // A visiting guest sees the office's figures and nothing of who they are or what they do: his list
    // and the new list after a hire are anonymous, and the company's other news does not reach him.
    void a_guest_sees_only_nameless_figures()
    {
        Peer owner;
        Peer guest;
        QVERIFY(owner.open_and_wait(*_stub));
        QVERIFY(guest.open_and_wait(*_stub, u"guest-key"_s));
        const QJsonObject seen = guest.result(u"list"_s);
        const QJsonArray figures = seen.value(u"employees"_s).toArray();
        // Counts the employees who are not fired in the server's full list, to compare with the
        // number of figures the guest was given.
        qsizetype current = 0;
        for (const QJsonValue& v : _stub->employees())
            current += v.toObject().value(u"fired"_s).toBool() ? 0 : 1;
        QCOMPARE(figures.size(), current); // the fired are not in the office
        for (qsizetype i = 0; i < figures.size(); ++i) {
            const QJsonObject f = figures.at(i).toObject();
            // Names are numbered from 1 in list order: the figure at index 0 must be "#1", the one
            // at index 4 "#5".
            QCOMPARE(f.value(u"name"_s).toString(), u"#%1"_s.arg(i + 1));
            QVERIFY(f.value(u"guest"_s).toBool());
            // The same index is used in the guest's list and in the server's full list. This pairs
            // the right people as long as fired employees stand after all current ones; one placed
            // earlier in the demo data would shift the comparison.
            QCOMPARE(f.value(u"state"_s), _stub->employees().at(i).toObject().value(u"state"_s));
            // Looks for the key, not its value, so even a null or empty `team` counts as telling
            // the guest too much.
            for (const QString& hidden : {u"displayName"_s, u"role"_s, u"detail"_s, u"team"_s, u"dir"_s, u"question"_s})
                QVERIFY2(!f.contains(hidden), qPrintable(hidden));
        }
        QVERIFY(seen.value(u"teams"_s).toArray().isEmpty());
        // The contrast to the guest's view: the owner finds the first employee under the real
        // name.
        QVERIFY(!find(owner.result(u"list"_s).value(u"employees"_s).toArray(), _stub->employees().first().toObject().value(u"name"_s).toString()).isEmpty());

        QVERIFY(owner.ask(u"hire"_s, good_hire()).value(u"ok"_s).toBool());
        // The owner's state event proves that the news the guest must not get has really been
        // sent. Without this wait the check on what the guest heard could pass simply by running
        // too early.
        QVERIFY(QTest::qWaitFor([&] { return !owner.events_named(u"state"_s).isEmpty(); }, WAIT_MS));
        QVERIFY(QTest::qWaitFor([&] { return !guest.events_named(u"employees"_s).isEmpty(); }, WAIT_MS));
        QVERIFY(guest.ask(u"list"_s).value(u"ok"_s).toBool()); // whatever was sent to him has arrived by now
        const QList<QJsonObject> heard = guest.events();
        // Counts events of every kind, so a state event that reached the guest would make it two.
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.first().value(u"event"_s).toString(), u"employees"_s);
        const QJsonArray after = heard.first().value(u"employees"_s).toArray();
        // The new employee appears to the guest as one more figure, so his view keeps up with the
        // office although no name is given.
        QCOMPARE(after.size(), figures.size() + 1);
        // Searches the raw text of the guest's frames, which catches the name under any key and at
        // any depth.
        QVERIFY(!guest.raw.join(QString()).contains(u"홍길동"_s));
        // The quotes are part of the search, so only a whole JSON string "dev" matches and a
        // longer word containing those letters does not.
        QVERIFY(!guest.raw.join(QString()).contains(u"\"dev\""_s));
    }

    void a_hire_without_team_works_in_its_own_folder()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        QVERIFY(peer.ask(u"hire"_s, good_hire()).value(u"ok"_s).toBool());
        const QJsonObject rec = _stub->employee(u"dev"_s);
        QCOMPARE(rec.value(u"dir"_s).toString(), u"/home/boss/work/dev"_s);
        QCOMPARE(rec.value(u"engine"_s).toString(), u"claude"_s);
        // toString() gives an empty string for a missing or null value too, so this accepts each
        // way of saying "no team".
        QCOMPARE(rec.value(u"team"_s).toString(), QString());
    }

    // Each row replaces or removes one field of good_hire(), so the refusal can be put down to
    // that field. Malformed values expect bad_request, while well-formed values that name
    // something unknown expect not_found.
    void bad_hires_are_refused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key is left out
        QTest::addColumn<QString>("code");

        QTest::newRow("no name") << u"name"_s << QJsonValue(QJsonValue::Undefined) << u"bad_request"_s;
        QTest::newRow("name not a text") << u"name"_s << QJsonValue(7) << u"bad_request"_s;
        QTest::newRow("upper-case name") << u"name"_s << QJsonValue(u"Dev"_s) << u"bad_request"_s;
        QTest::newRow("name starts with -") << u"name"_s << QJsonValue(u"-dev"_s) << u"bad_request"_s;
        // Pins the upper limit on length: the letters are all allowed, so 32 of them are refused
        // only for being too many.
        QTest::newRow("name of 32") << u"name"_s << QJsonValue(QString(32, u'a')) << u"bad_request"_s;
        QTest::newRow("path in name") << u"name"_s << QJsonValue(u"../x"_s) << u"bad_request"_s;
        // Well formed but already used by a demo employee, hence `exists` and not bad_request.
        QTest::newRow("taken name") << u"name"_s << QJsonValue(u"alice"_s) << u"exists"_s;
        QTest::newRow("no display name") << u"displayName"_s << QJsonValue(QJsonValue::Undefined) << u"bad_request"_s;
        QTest::newRow("blank display name") << u"displayName"_s << QJsonValue(u"   "_s) << u"bad_request"_s;
        // The limit is meant in characters: 41 Hangul syllables are 41 units in a QString but 123
        // bytes in UTF-8.
        QTest::newRow("huge display name") << u"displayName"_s << QJsonValue(QString(41, u'가')) << u"bad_request"_s;
        QTest::newRow("role not a text") << u"role"_s << QJsonValue(QJsonArray()) << u"bad_request"_s;
        QTest::newRow("huge persona") << u"persona"_s << QJsonValue(QString(4001, u'x')) << u"bad_request"_s;
        QTest::newRow("preset look") << u"look"_s << QJsonValue(u"dev"_s) << u"bad_request"_s;
        QTest::newRow("upper-case look") << u"look"_s << QJsonValue(u"m1-5A3A24-3f8f5a"_s) << u"bad_request"_s;
        QTest::newRow("unknown engine") << u"engine"_s << QJsonValue(u"gpt"_s) << u"bad_request"_s;
        QTest::newRow("unknown team") << u"team"_s << QJsonValue(u"ghost"_s) << u"not_found"_s;
        QTest::newRow("role card not a record") << u"roleCard"_s << QJsonValue(u"x"_s) << u"bad_request"_s;
        // The role card is a record this time, but the value inside it is a number, so the check
        // has to look at the fields and not just at the outer type.
        QTest::newRow("role card of numbers") << u"roleCard"_s << QJsonValue(QJsonObject{{u"owns"_s, 1}})
                                              << u"bad_request"_s;
        QTest::newRow("unknown terminal window") << u"tmux"_s << QJsonValue(u"ghost"_s) << u"not_found"_s;
    }

    void bad_hires_are_refused()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, code);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const int before = int(_stub->employees().size());
        QJsonObject args = good_hire();
        // An undefined value stands for "leave the key out", which is a different request from
        // sending null or an empty text.
        if (value.isUndefined())
            args.remove(key);
        else
            args.insert(key, value);
        const QJsonObject answer = peer.ask(u"hire"_s, args);
        QCOMPARE(answer.value(u"ok"_s).toBool(), false);
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
        // A refused hire must leave no trace: the number of employees stays the same and no new
        // list is sent. No extra wait is needed for the list, because on a successful hire it
        // arrives before the answer.
        QCOMPARE(int(_stub->employees().size()), before);
        QVERIFY(peer.events_named(u"employees"_s).isEmpty());
    }

    // An executive needs both the `hire` permission and a team of his own named in the request;
    // leaving the team out is refused as well. The owner may hire without naming a team.
    void roles_decide_who_may_hire_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("team");
        QTest::addColumn<bool>("ok");

        QTest::newRow("owner") << u"demo-key"_s << QString() << true;
        QTest::newRow("executive into his team") << u"exec-key"_s << u"data"_s << true;
        QTest::newRow("executive into another team") << u"exec-key"_s << u"web"_s << false;
        QTest::newRow("executive without a team") << u"exec-key"_s << QString() << false;
        QTest::newRow("executive with no teams, into a team") << u"exec-noteam"_s << u"web"_s << false;
        QTest::newRow("executive with no teams, none") << u"exec-noteam"_s << QString() << false;
        QTest::newRow("executive without permission") << u"exec-noperm"_s << QString() << false;
        QTest::newRow("guest") << u"guest-key"_s << QString() << false;
    }

    void roles_decide_who_may_hire()
    {
        QFETCH(QString, token);
        QFETCH(QString, team);
        QFETCH(bool, ok);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub, token));
        QJsonObject args = good_hire();
        // An empty team in the row means the request carries no `team` key, not an empty one.
        if (!team.isEmpty())
            args.insert(u"team"_s, team);
        const QJsonObject answer = peer.ask(u"hire"_s, args);
        QCOMPARE(answer.value(u"ok"_s).toBool(), ok);
        if (!ok)
            QCOMPARE(answer.value(u"code"_s).toString(), u"forbidden"_s);
        // "dev" must be absent exactly when the row expects a refusal: with ok false, isEmpty()
        // has to be true. This catches a hire that is refused in the answer but carried out all
        // the same.
        QCOMPARE(_stub->employee(u"dev"_s).isEmpty(), !ok);
    }
};

// Supplies main() with an application object, whose event loop the waits rely on. The .moc include
// after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestHomeStubHire)
#include "tst_home_stub_hire.moc"
