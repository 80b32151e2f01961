// The stand-in home server's messenger: the demo logs made from messenger.json on every floor,
// `messenger.log` and its limit, `messenger.say` with the employee's answer and the `messenger` events,
// the refusals of bad requests, and the handoff records that ride on entries.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString FIXTURES = QStringLiteral(QUORVEL_FIXTURES_DIR);

HomeStub::Options floor_options(const QString& folder)
{
    HomeStub::Options o;
    o.fixtures_dir = FIXTURES + u'/' + folder;
    o.work_ms = 0;
    return o;
}

QStringList roles_of(const QJsonArray& entries)
{
    QStringList out;
    for (const QJsonValue& v : entries)
        out.append(v.toObject().value(u"role"_s).toString());
    return out;
}

} // namespace

class TestHomeStubMessenger : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;

private slots:
    void init()
    {
        _stub = std::make_unique<HomeStub>(floor_options(u"home"_s));
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
    }
    void cleanup() { _stub.reset(); }

    // Every employee of every demo floor has a few hundred entries over several UTC days, oldest first,
    // some close to midnight, with the boss's calls among them; the same on every start. The floor's
    // handoff records ride on entries as the records are now, among the last 150 the app draws.
    void generated_logs_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("home") << u"home"_s;
        QTest::newRow("lab") << u"lab"_s;
        QTest::newRow("hill") << u"hill"_s;
    }
    void generated_logs()
    {
        QFETCH(QString, folder);
        HomeStub stub(floor_options(folder));
        HomeStub again(floor_options(folder));
        QVERIFY2(stub.listen(), qPrintable(stub.errorString()));
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));

        QSet<QString> carried;
        for (const QJsonValue& ev : stub.employees()) {
            const QString name = ev.toObject().value(u"name"_s).toString();
            const QJsonArray log = stub.messenger_log(name);
            QVERIFY2(log.size() >= 200 && log.size() <= HomeStub::MAX_LOG_KEEP, qPrintable(name));
            QCOMPARE(again.messenger_log(name), log);
            QCOMPARE(peer.result(u"messenger.log"_s, {{u"name"_s, name}}).value(u"entries"_s).toArray(), log);

            QSet<QDate> days;
            bool near_midnight = false;
            QString last;
            for (const QJsonValue& v : log) {
                const QJsonObject entry = v.toObject();
                QVERIFY(!entry.value(u"text"_s).toString().isEmpty());
                const QString ts = entry.value(u"ts"_s).toString();
                QVERIFY2(ts > last, qPrintable(ts));
                last = ts;
                const QDateTime at = QDateTime::fromString(ts, Qt::ISODateWithMs);
                QVERIFY(at.isValid());
                QCOMPARE(at.timeSpec(), Qt::UTC);
                QVERIFY(at <= QDateTime::currentDateTimeUtc());
                days.insert(at.date());
                near_midnight = near_midnight || at.time() >= QTime(23, 30);
                if (entry.value(u"handoff"_s).isObject())
                    carried.insert(entry.value(u"handoff"_s)[u"id"_s].toString());
            }
            QVERIFY(days.size() >= 3);
            QVERIFY(near_midnight);
            const QStringList roles = roles_of(log);
            QVERIFY(roles.contains(u"boss"_s));
            QVERIFY(roles.count(u"employee"_s) > roles.count(u"boss"_s));
        }
        // Every record of the floor is on a line of its sender, whole and current.
        QSet<QString> records;
        for (const QJsonValue& hv : stub.handoffs()) {
            const QJsonObject h = hv.toObject();
            records.insert(h.value(u"id"_s).toString());
            const QJsonArray log = stub.messenger_log(h.value(u"from"_s).toString());
            bool found = false;
            for (qsizetype k = std::max<qsizetype>(0, log.size() - 150); k < log.size(); ++k)
                found = found || log.at(k)[u"handoff"_s].toObject() == h;
            QVERIFY2(found, qPrintable(h.value(u"id"_s).toString()));
        }
        QVERIFY(!records.isEmpty());
        QCOMPARE(carried, records);
    }

    // `limit` answers the last entries, oldest first; anything but a whole number in range is refused.
    void log_limit_data()
    {
        QTest::addColumn<QJsonValue>("limit");
        QTest::addColumn<int>("answered"); // -1: refused
        QTest::newRow("ten") << QJsonValue(10) << 10;
        QTest::newRow("one") << QJsonValue(1) << 1;
        QTest::newRow("most") << QJsonValue(HomeStub::MAX_LOG_KEEP) << -2; // the whole log
        QTest::newRow("zero") << QJsonValue(0) << -1;
        QTest::newRow("over") << QJsonValue(HomeStub::MAX_LOG_KEEP + 1) << -1;
        QTest::newRow("fraction") << QJsonValue(2.5) << -1;
        QTest::newRow("text") << QJsonValue(u"10"_s) << -1;
    }
    void log_limit()
    {
        QFETCH(QJsonValue, limit);
        QFETCH(int, answered);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const QJsonArray log = _stub->messenger_log(u"carol"_s);
        const QJsonObject a = peer.ask(u"messenger.log"_s, {{u"name"_s, u"carol"_s}, {u"limit"_s, limit}});
        if (answered == -1) {
            QCOMPARE(a.value(u"ok"_s).toBool(), false);
            QCOMPARE(a.value(u"code"_s).toString(), u"bad_request"_s);
            QVERIFY(a.value(u"error"_s).toString().contains(u"limit"_s));
            return;
        }
        const QJsonArray entries = a[u"result"_s][u"entries"_s].toArray();
        const qsizetype n = answered == -2 ? log.size() : answered;
        QCOMPARE(entries.size(), n);
        QCOMPARE(entries.last(), log.last());
        QCOMPARE(entries.first(), log.at(log.size() - n));
    }

    // A call logs the boss's line and the employee's answer, answers both, and pushes each to every
    // other session, an English one reading them in English. One who went home does not answer; a working
    // one answers later, as an event only.
    void say_calls_the_employee_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("answered");
        QTest::addColumn<QString>("later"); // the reply that comes after the answer, in Korean
        QTest::newRow("idle") << u"carol"_s << QStringList{u"boss"_s, u"employee"_s} << QString();
        QTest::newRow("offline") << u"frank"_s << QStringList{u"boss"_s} << QString();
        QTest::newRow("working") << u"alice"_s << QStringList{u"boss"_s} << u"하던 일만 마치고 바로 갈게요."_s;
    }
    void say_calls_the_employee()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, answered);
        QFETCH(QString, later);
        Peer korean;
        Peer english;
        english.lang = u"en"_s;
        QVERIFY(korean.open_and_wait(*_stub));
        QVERIFY(english.open_and_wait(*_stub));
        const qsizetype before = _stub->messenger_log(name).size();
        const QString shown = _stub->employee(name).value(u"displayName"_s).toString();

        const QJsonArray entries = korean.result(u"messenger.say"_s, {{u"name"_s, name}, {u"kind"_s, u"call"_s}})
                                       .value(u"entries"_s)
                                       .toArray();
        QCOMPARE(roles_of(entries), answered);
        QCOMPARE(entries.at(0)[u"text"_s].toString(), u"%1님, 제 자리로 와보세요."_s.arg(shown));
        QCOMPARE(entries.at(0)[u"kind"_s].toString(), u"call"_s);
        const QDateTime at = QDateTime::fromString(entries.at(0)[u"ts"_s].toString(), Qt::ISODateWithMs);
        QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTimeUtc())) < 60);

        // The caller draws its answer's lines itself: it hears only the reply that comes later.
        const int pushed = int(answered.size()) + (later.isEmpty() ? 0 : 1);
        QVERIFY(QTest::qWaitFor([&] { return english.events_named(u"messenger"_s).size() == pushed; }, WAIT_MS));
        QVERIFY(QTest::qWaitFor([&] { return korean.events_named(u"messenger"_s).size() == pushed - answered.size(); }, WAIT_MS));
        const QJsonArray log = _stub->messenger_log(name);
        QCOMPARE(log.size(), before + pushed);
        for (int k = 0; k < entries.size(); ++k)
            QCOMPARE(entries.at(k).toObject(), log.at(before + k).toObject());
        const QList<QJsonObject> ko = korean.events_named(u"messenger"_s);
        const QList<QJsonObject> en = english.events_named(u"messenger"_s);
        for (int k = 0; k < pushed; ++k)
            QCOMPARE(en.at(k)[u"name"_s].toString(), name);
        if (!later.isEmpty()) {
            QCOMPARE(ko.last()[u"entry"_s].toObject(), log.last().toObject());
            QCOMPARE(ko.last()[u"name"_s].toString(), name);
        }
        QCOMPARE(en.at(0)[u"entry"_s][u"text"_s].toString(),
                 u"%1, please come to my desk."_s.arg(_stub->english_of(shown)));
        if (!later.isEmpty()) {
            QCOMPARE(ko.last()[u"entry"_s][u"text"_s].toString(), later);
            QCOMPARE(en.last()[u"entry"_s][u"text"_s].toString(), u"I'll come right after I finish this."_s);
        }
    }

    // Bad requests get a clear refusal and log nothing; a line of the boss's own is taken trimmed.
    void refusals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("code");
        const QJsonObject b{{u"name"_s, u"b"_s}};
        const auto with = [](QJsonObject o, const QString& key, const QJsonValue& v) {
            o.insert(key, v);
            return o;
        };
        for (const QString& type : {u"messenger.log"_s, u"messenger.say"_s}) {
            const QByteArray t = type.toUtf8();
            QTest::newRow(QByteArray(t + " without a name").constData()) << type << QJsonObject() << u"bad_request"_s;
            QTest::newRow(QByteArray(t + " with a number as name").constData()) << type << QJsonObject{{u"name"_s, 5}} << u"bad_request"_s;
            QTest::newRow(QByteArray(t + " of nobody").constData()) << type << QJsonObject{{u"name"_s, u"zed"_s}} << u"not_found"_s;
        }
        QTest::newRow("say to the fired") << u"messenger.say"_s << QJsonObject{{u"name"_s, u"c"_s}} << u"fired"_s;
        QTest::newRow("say of another kind") << u"messenger.say"_s << with(b, u"kind"_s, u"sms"_s) << u"bad_request"_s;
        QTest::newRow("say a number") << u"messenger.say"_s << with(b, u"text"_s, 7) << u"bad_request"_s;
        QTest::newRow("say blanks") << u"messenger.say"_s << with(b, u"text"_s, u"  \n"_s) << u"bad_request"_s;
        QTest::newRow("say too much") << u"messenger.say"_s
                                      << with(b, u"text"_s, QString(HomeStub::MAX_SAY_TEXT + 1, u'가'))
                                      << u"too_long"_s;
    }
    void refusals()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(QString, code);
        FixtureDir fixtures;
        QVERIFY(fixtures.write(u"demo.json"_s, R"({"employees": [{"name": "b"}, {"name": "c", "fired": true}]})"));
        HomeStub stub(fixtures.options());
        QVERIFY2(stub.listen(), qPrintable(stub.errorString()));
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));

        const QJsonObject a = peer.ask(type, args);
        QCOMPARE(a.value(u"ok"_s).toBool(), false);
        QCOMPARE(a.value(u"code"_s).toString(), code);
        QVERIFY(!a.value(u"error"_s).toString().isEmpty());
        QVERIFY(stub.messenger_log(u"b"_s).isEmpty());
        QVERIFY(stub.messenger_log(u"c"_s).isEmpty());
        QVERIFY(peer.events_named(u"messenger"_s).isEmpty());

        // Without messenger.json a log is empty; the boss's own line is logged as said, trimmed, and
        // the longest allowed is taken; a fired employee's log is still read.
        QCOMPARE(peer.result(u"messenger.log"_s, {{u"name"_s, u"c"_s}}), (QJsonObject{{u"entries"_s, QJsonArray()}}));
        const QString longest(HomeStub::MAX_SAY_TEXT, u'가');
        const QJsonArray said = peer.result(u"messenger.say"_s, {{u"name"_s, u"b"_s}, {u"text"_s, u" [b]잠깐 <b>와</b> \n"_s}})
                                    .value(u"entries"_s)
                                    .toArray();
        QCOMPARE(said.at(0)[u"text"_s].toString(), u"[b]잠깐 <b>와</b>"_s);
        QCOMPARE(peer.result(u"messenger.say"_s, {{u"name"_s, u"b"_s}, {u"text"_s, longest}})[u"entries"_s][0][u"text"_s].toString(),
                 longest);
    }

    // An entry about a handoff record carries it as the record is now: a decision shows in the log, a
    // new card comes as a `messenger` event of its sender with the record under the line.
    void handoff_inside_an_entry()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const auto carried = [this](const QString& id) {
            for (const QJsonValue& v : _stub->messenger_log(u"carol"_s)) {
                if (v[u"handoff"_s][u"id"_s].toString() == id)
                    return v[u"handoff"_s].toObject();
            }
            return QJsonObject();
        };
        QCOMPARE(carried(u"h-carol-1"_s)[u"status"_s].toString(), u"pending"_s);
        QVERIFY(peer.ask(u"handoff.reject"_s, {{u"handoff"_s, u"h-carol-1"_s}}).value(u"ok"_s).toBool());
        QCOMPARE(carried(u"h-carol-1"_s)[u"status"_s].toString(), u"rejected"_s);

        const QJsonObject ask = _stub->make_remote_ask();
        QVERIFY(!ask.isEmpty());
        const QJsonObject ev = peer.event(u"messenger"_s, [&](const QJsonObject& f) {
            return f[u"entry"_s][u"handoff"_s][u"id"_s] == ask.value(u"id"_s);
        });
        QCOMPARE(ev[u"name"_s], ask.value(u"from"_s));
        QCOMPARE(ev[u"entry"_s][u"handoff"_s].toObject(), ask);
        QCOMPARE(ev[u"entry"_s][u"role"_s].toString(), u"employee"_s);
        QCOMPARE(_stub->messenger_log(ask.value(u"from"_s).toString()).last().toObject(), ev[u"entry"_s].toObject());
    }

    // Tests put an entry of any time into a log; it is pushed and logged exactly as given, and one for
    // nobody or without a text is not taken.
    void entries_added_by_tests()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const QJsonObject late{{u"role"_s, u"employee"_s}, {u"text"_s, u"자정 직전 보고"_s}, {u"ts"_s, u"2026-03-14T23:30:00Z"_s}};
        QVERIFY(_stub->add_messenger_entry(u"erin"_s, late));
        QCOMPARE(_stub->messenger_log(u"erin"_s).last().toObject(), late);
        const QJsonObject ev = peer.event(u"messenger"_s);
        QCOMPARE(ev[u"name"_s].toString(), u"erin"_s);
        QCOMPARE(ev[u"entry"_s].toObject(), late);
        QVERIFY(!_stub->add_messenger_entry(u"zed"_s, late));
        QVERIFY(!_stub->add_messenger_entry(u"erin"_s, QJsonObject{{u"role"_s, u"boss"_s}}));
        QCOMPARE(_stub->messenger_log(u"erin"_s).last().toObject(), late);
    }
};

QTEST_MAIN(TestHomeStubMessenger)
#include "tst_home_stub_messenger.moc"
