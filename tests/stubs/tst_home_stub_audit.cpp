// The stand-in home server's `audit.list` (a log of what the boss and the executives did, in pages),
// `usage.byInstructor` (the usage records split by who gave the work) and `teams.list`, and who may ask.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDateTime>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// These keys mean something only through the roles that init() files under them. A peer opened
// without a key comes in as the owner, which the `stop` entry's role confirms further down.
const QString EXEC_KEY = u"exec-key"_s;
const QString GUEST_KEY = u"guest-key"_s;
const QStringList AMOUNTS = {u"input"_s, u"output"_s, u"cacheWrite"_s, u"cacheRead"_s, u"responses"_s, u"cost"_s};

} // namespace

// init() gives each test its own stub, so the log and the roles start afresh. The logging test
// depends on that: it reads entries by position, and entries left by another test would shift
// them.
class TestHomeStubAudit : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;

private slots:
    void init()
    {
        HomeStub::Options o;
        o.work_ms = 0;
        // His one team is what lets him instruct alice and keeps him from dave. The empty `perms`
        // is what makes `capture` and `fire` come back forbidden.
        o.roles.insert(EXEC_KEY, QJsonObject{{u"role"_s, u"exec"_s}, {u"name"_s, u"윤임원"_s}, {u"account"_s, u"mem-yoon"_s},
                                             {u"teams"_s, QJsonArray{u"web"_s}}, {u"perms"_s, QJsonArray()}});
        o.roles.insert(GUEST_KEY, QJsonObject{{u"role"_s, u"guest"_s}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
    }
    // The peers are locals of the test functions, so they are gone before the stub they were
    // connected to is destroyed.
    void cleanup() { _stub.reset(); }

    // The demo log holds a few hundred entries over several days, newest first, read 50 at a time.
    void pages_of_the_demo_log()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const QJsonObject first = peer.result(u"audit.list"_s, {{u"offset"_s, 0}, {u"limit"_s, 50}});
        const int total = first.value(u"total"_s).toInt();
        QVERIFY2(total >= 200, qPrintable(QString::number(total)));
        QCOMPARE(first.value(u"entries"_s).toArray().size(), 50);
        // `next` is the offset to ask for after this page: offset 0 plus 50 entries gives 50.
        QCOMPARE(first.value(u"next"_s).toInt(), 50);
        QStringList days;
        // Timestamps are compared as text. "9999" sorts after a timestamp of any earlier year, so
        // the first entry passes, and equal times are allowed after that.
        QString last_ts = u"9999"_s;
        bool some_exec = false;
        for (const QJsonValue& v : first.value(u"entries"_s).toArray()) {
            const QJsonObject e = v.toObject();
            QVERIFY(e.value(u"ts"_s).toString() <= last_ts);
            last_ts = e.value(u"ts"_s).toString();
            some_exec = some_exec || (e.value(u"role"_s).toString() == u"exec"_s && !e.value(u"name"_s).toString().isEmpty());
        }
        QVERIFY(some_exec);
        // Starting ten before the end leaves fewer entries than the limit: with a total of 200,
        // offset 190 yields 10 of the 50 asked for.
        const QJsonObject tail = peer.result(u"audit.list"_s, {{u"offset"_s, total - 10}, {u"limit"_s, 50}});
        QCOMPARE(tail.value(u"entries"_s).toArray().size(), 10);
        // The last page must carry an explicit null. A missing key reads as undefined, for which
        // isNull() is false.
        QVERIFY(tail.value(u"next"_s).isNull());
        const QDateTime oldest = QDateTime::fromString(tail.value(u"entries"_s).toArray().last().toObject().value(u"ts"_s).toString(), Qt::ISODate);
        QVERIFY(oldest < QDateTime::currentDateTimeUtc().addDays(-4));
        // Values out of range are refused, not clamped to the nearest allowed one.
        QCOMPARE(peer.ask(u"audit.list"_s, {{u"offset"_s, -1}}).value(u"code"_s).toString(), u"bad_request"_s);
        QCOMPARE(peer.ask(u"audit.list"_s, {{u"limit"_s, 100000}}).value(u"code"_s).toString(), u"bad_request"_s);
    }

    // What an executive does lands on top of the log with his name; the log is not his to read.
    void executive_actions_are_logged()
    {
        Peer exec;
        QVERIFY(exec.open_and_wait(*_stub, EXEC_KEY));
        QVERIFY(exec.ask(u"send"_s, {{u"name"_s, u"alice"_s}, {u"text"_s, u"표 정리해 줘"_s}}).value(u"ok"_s).toBool());
        // Outside his teams he is refused, and nothing is logged.
        QCOMPARE(exec.ask(u"send"_s, {{u"name"_s, u"dave"_s}, {u"text"_s, u"x"_s}}).value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(exec.ask(u"audit.list"_s, {{u"offset"_s, 0}}).value(u"code"_s).toString(), u"forbidden"_s);
        // Without the permission for it he may not watch a screen, nor hire.
        QCOMPARE(exec.ask(u"capture"_s, {{u"name"_s, u"alice"_s}}).value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(exec.ask(u"fire"_s, {{u"name"_s, u"alice"_s}}).value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(exec.ask(u"usage.byInstructor"_s, {{u"days"_s, 7}}).value(u"code"_s).toString(), u"forbidden"_s);

        Peer owner;
        QVERIFY(owner.open_and_wait(*_stub));
        QVERIFY(owner.ask(u"stop"_s, {{u"name"_s, u"alice"_s}}).value(u"ok"_s).toBool());
        // The newest entry is first, so the owner's stop is at 0 and the executive's send at 1.
        // The refused requests came between the two, so one that had been logged would push the
        // send away from 1.
        const QJsonArray entries = owner.result(u"audit.list"_s, {{u"offset"_s, 0}, {u"limit"_s, 2}}).value(u"entries"_s).toArray();
        const QJsonObject stop = entries.at(0).toObject();
        QCOMPARE(stop.value(u"kind"_s).toString(), u"stop"_s);
        QCOMPARE(stop.value(u"role"_s).toString(), u"owner"_s);
        const QJsonObject send = entries.at(1).toObject();
        QCOMPARE(send.value(u"kind"_s).toString(), u"send"_s);
        QCOMPARE(send.value(u"role"_s).toString(), u"exec"_s);
        // `name` is who acted, taken from the role's options, while `employee` is whom the action
        // was aimed at.
        QCOMPARE(send.value(u"name"_s).toString(), u"윤임원"_s);
        QCOMPARE(send.value(u"employee"_s).toString(), u"alice"_s);
        QCOMPARE(send.value(u"text"_s).toString(), u"표 정리해 줘"_s);
    }

    // Split by instructor, the report sums to the usage report's totals of the same period.
    void usage_by_instructor_matches_the_usage_report()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        // Both requests get the same number of days, otherwise the two sums would cover different
        // records.
        for (const int days : {7, 30}) {
            QHash<QString, double> report;
            for (const QJsonValue& v : peer.result(u"usage.report"_s, {{u"days"_s, days}}).value(u"employees"_s).toArray())
                for (const QString& k : AMOUNTS)
                    report[k] += v.toObject().value(u"total"_s).toObject().value(k).toDouble();
            const QJsonObject split = peer.result(u"usage.byInstructor"_s, {{u"days"_s, days}});
            QHash<QString, double> sums;
            QStringList who;
            for (const QJsonValue& v : split.value(u"instructors"_s).toArray()) {
                const QJsonObject i = v.toObject();
                // The owner's entry carries no name and so becomes exactly "owner:". The list's
                // contains() compares whole strings, so an owner entry with a name would not
                // match.
                who.append(i.value(u"role"_s).toString() + u':' + i.value(u"name"_s).toString());
                for (const QString& k : AMOUNTS)
                    sums[k] += i.value(u"total"_s).toObject().value(k).toDouble();
            }
            QVERIFY2(who.contains(u"owner:"_s) && who.contains(u"exec:윤임원"_s), qPrintable(who.join(u", "_s)));
            // The same records are added up in another grouping, so the doubles need not agree to
            // the last bit. The tolerance is absolute: a token count that is off by one still
            // fails.
            for (const QString& k : AMOUNTS)
                QVERIFY2(std::abs(sums.value(k) - report.value(k)) < 0.05, qPrintable(k));
            QVERIFY(split.value(u"unknownModels"_s).isArray());
        }
    }

    void teams_by_role()
    {
        Peer owner;
        QVERIFY(owner.open_and_wait(*_stub));
        // Array comparison covers the order and the full content of each object, so a further key
        // in a team would fail here. The parentheses around the expected array keep the macro from
        // splitting it at its commas.
        QCOMPARE(owner.result(u"teams.list"_s).value(u"teams"_s).toArray(),
                 (QJsonArray{QJsonObject{{u"name"_s, u"web"_s}}, QJsonObject{{u"name"_s, u"data"_s}}}));
        Peer exec;
        QVERIFY(exec.open_and_wait(*_stub, EXEC_KEY));
        QCOMPARE(exec.result(u"teams.list"_s).value(u"teams"_s).toArray(), (QJsonArray{QJsonObject{{u"name"_s, u"web"_s}}}));
        Peer guest;
        QVERIFY(guest.open_and_wait(*_stub, GUEST_KEY));
        QCOMPARE(guest.ask(u"teams.list"_s).value(u"code"_s).toString(), u"forbidden"_s);
        QCOMPARE(guest.ask(u"audit.list"_s).value(u"code"_s).toString(), u"forbidden"_s);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below belongs to it,
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHomeStubAudit)
#include "tst_home_stub_audit.moc"
