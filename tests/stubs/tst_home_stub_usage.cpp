// The stand-in home server's `usage.report`: the Claude employees' amounts over the last 1, 7 or 30
// days, summed by day and by model from records dated back from today; what it refuses; and the
// fixture it reads.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDate>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Asks for `usage.report` over 1, 7 and 30 days and checks that the parts of an answer agree:
// totals against days, totals against models, a longer period against a shorter one. Amounts are
// compared with each other and not with set figures, because the records are dated back from the
// day of the run. The other tests vary the period, the caller, the language and the usage file;
// those on the file take their fixtures from a FixtureDir.
const QString EXEC_KEY = u"exec-key"_s;
const QString GUEST_KEY = u"guest-key"_s;
// The fields of one totals record. A kind added here is at once summed, compared and required in
// each employee's total.
const QStringList KINDS = {u"input"_s, u"output"_s, u"cacheWrite"_s, u"cacheRead"_s, u"responses"_s, u"cost"_s};

// Keeps the order of the report, so comparing the names checks the order too.
QStringList names_of(const QJsonArray& employees)
{
    QStringList out;
    for (const QJsonValue& v : employees)
        out.append(v.toObject().value(u"name"_s).toString());
    return out;
}

// The sums of every totals record of a map, kind by kind.
QJsonObject summed(const QJsonObject& map)
{
    // A kind that is not yet in the hash starts at 0, and a missing or non-numeric field adds 0.
    QHash<QString, double> sums;
    for (const QJsonValue& v : map)
        for (const QString& kind : KINDS)
            sums[kind] += v.toObject().value(kind).toDouble();
    // Every kind is written out, so an empty map gives a record of zeros and not an empty object.
    QJsonObject out;
    for (const QString& kind : KINDS)
        out.insert(kind, sums.value(kind));
    return out;
}

// Compares with a tolerance because adding doubles in another order may change the last digits:
// 0.1 + 0.2 is not exactly 0.3. A difference of one token or one response still fails. Absent
// kinds count as 0 on both sides.
bool same_totals(const QJsonObject& a, const QJsonObject& b)
{
    for (const QString& kind : KINDS) {
        if (std::abs(a.value(kind).toDouble() - b.value(kind).toDouble()) > 0.01)
            return false;
    }
    return true;
}

} // namespace

// Each data row gets a stub of its own from init(), with an executive of team `data` and a guest
// registered for the test on roles.
class TestHomeStubUsage : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;

private slots:
    void init()
    {
        HomeStub::Options o;
        o.work_ms = 0;
        o.roles.insert(EXEC_KEY, QJsonObject{{u"role"_s, u"exec"_s}, {u"teams"_s, QJsonArray{u"data"_s}}});
        o.roles.insert(GUEST_KEY, QJsonObject{{u"role"_s, u"guest"_s}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
    }
    void cleanup() { _stub.reset(); }

    // Only the Claude employees are counted (the fixture also lists a Codex one), in the floor's order;
    // each period's days end today, and the totals are the sums of the days and of the models.
    void sums_each_period_by_day_and_model()
    {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const QDate today = QDate::currentDate();
        // Carries alice's amount from one period to the next. Starting at 0 makes the one-day
        // report show that she used something.
        double before = 0;
        // These are the three periods that are accepted; the order matters, since each is expected
        // to hold more than the one before.
        for (const int days : {1, 7, 30}) {
            const QJsonObject report = peer.result(u"usage.report"_s, {{u"days"_s, days}});
            QVERIFY(!report.value(u"priceNote"_s).toString().isEmpty());
            const QJsonArray employees = report.value(u"employees"_s).toArray();
            // The same three names are expected for each period, so nobody drops out for having
            // used little.
            QCOMPARE(names_of(employees), (QStringList{u"alice"_s, u"dave"_s, u"nora"_s}));
            for (const QJsonValue& v : employees) {
                const QJsonObject e = v.toObject();
                // Names the employee and the period in the failure messages, as one test function
                // covers all combinations.
                const QString who = e.value(u"name"_s).toString() + u" over %1 days"_s.arg(days);
                QVERIFY2(!e.value(u"displayName"_s).toString().isEmpty(), qPrintable(who));
                const QJsonObject total = e.value(u"total"_s).toObject();
                QStringList kinds = total.keys();
                kinds.sort();
                // KINDS is not in alphabetical order, so both lists are sorted before they are
                // compared.
                QStringList wanted = KINDS;
                wanted.sort();
                QCOMPARE(kinds, wanted);
                const QJsonObject by_day = e.value(u"byDay"_s).toObject();
                if (e.value(u"name"_s).toString() == u"nora"_s) {
                    // A fired employee with no records is listed, with nothing used.
                    QVERIFY2(by_day.isEmpty(), qPrintable(who));
                    QCOMPARE(total.value(u"cost"_s).toDouble(), 0.0);
                    // The remaining checks need a record for today and a cost above zero.
                    continue;
                }
                QVERIFY2(by_day.contains(today.toString(u"yyyy-MM-dd"_s)), qPrintable(who)); // today always has some
                for (const QString& key : by_day.keys()) {
                    const QDate day = QDate::fromString(key, u"yyyy-MM-dd"_s);
                    // Today counts as one of the days. With 7 days and today the 30th, the day
                    // must be later than the 23rd, which leaves the 24th to the 30th. With 1 day
                    // only today remains.
                    QVERIFY2(day.isValid() && day <= today && day > today.addDays(-days), qPrintable(who + u": "_s + key));
                }
                // Days and models split the same records in two ways, so each split has to add up
                // to the total. A record counted in one of them only would show here.
                QVERIFY2(same_totals(total, summed(by_day)), qPrintable(who));
                QVERIFY2(same_totals(total, summed(e.value(u"byModel"_s).toObject())), qPrintable(who));
                QVERIFY(total.value(u"cost"_s).toDouble() > 0);
            }
            // The first employee is alice, as the names above have shown. keys() is sorted, and
            // both models must appear even in the one-day report.
            const QStringList alice_models = employees.at(0).toObject().value(u"byModel"_s).toObject().keys();
            QCOMPARE(alice_models, (QStringList{u"claude-haiku-4-5"_s, u"claude-opus-4-1"_s}));
            // A longer period holds more.
            const double alice = employees.at(0).toObject().value(u"total"_s).toObject().value(u"cacheRead"_s).toDouble();
            QVERIFY(alice > before);
            before = alice;
        }
    }

    // The period must be a JSON number and one of the three accepted. 2 lies within the range and
    // is refused all the same, 7.5 is not rounded, and `true` does not pass for 1.
    void refuses_a_bad_period_data()
    {
        QTest::addColumn<QJsonValue>("days");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("text") << QJsonValue(u"7"_s);
        QTest::newRow("zero") << QJsonValue(0);
        QTest::newRow("two") << QJsonValue(2);
        QTest::newRow("fraction") << QJsonValue(7.5);
        QTest::newRow("thirty-one") << QJsonValue(31);
        QTest::newRow("negative") << QJsonValue(-7);
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void refuses_a_bad_period()
    {
        QFETCH(QJsonValue, days);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        QJsonObject args;
        // An undefined value means that `days` is left out. The null row does send a null, so the
        // two are different requests.
        if (!days.isUndefined())
            args.insert(u"days"_s, days);
        const QJsonObject answer = peer.ask(u"usage.report"_s, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s).toString(), u"bad_request"_s);
        // The message has to name the argument at fault.
        QVERIFY(answer.value(u"error"_s).toString().contains(u"`days`"_s));
    }

    // An executive of one team sees that team's employees; a guest sees nothing; English reads English.
    void follows_the_role_and_the_language()
    {
        Peer exec;
        QVERIFY(exec.open_and_wait(*_stub, EXEC_KEY));
        // For an executive the list is cut down to the team; the request itself is not refused.
        QCOMPARE(names_of(exec.result(u"usage.report"_s, {{u"days"_s, 7}}).value(u"employees"_s).toArray()),
                 QStringList{u"dave"_s});
        Peer guest;
        QVERIFY(guest.open_and_wait(*_stub, GUEST_KEY));
        // For a guest the whole request is refused, where an empty list might look like no use at
        // all.
        QCOMPARE(guest.ask(u"usage.report"_s, {{u"days"_s, 7}}).value(u"code"_s).toString(), u"forbidden"_s);
        Peer english;
        // Set before the connection opens, since the report is asked for without naming a
        // language.
        english.lang = u"en"_s;
        QVERIFY(english.open_and_wait(*_stub));
        const QJsonObject report = english.result(u"usage.report"_s, {{u"days"_s, 1}});
        QVERIFY(report.value(u"priceNote"_s).toString().startsWith(u"Reference costs"_s));
        // alice comes first in the report, so this is her display name in English.
        QCOMPARE(report.value(u"employees"_s).toArray().at(0).toObject().value(u"displayName"_s).toString(), u"Minji"_s);
    }

    // Each row pairs a damaged file with the text that its error must contain, so a row also shows
    // that the right rule was the one that objected.
    void reads_only_a_sound_fixture_data()
    {
        QTest::addColumn<QByteArray>("usage");
        QTest::addColumn<QString>("error");
        // A correct price list for one model, `m`, shared by the rows whose fault lies elsewhere.
        const QByteArray prices = R"("prices": {"m": {"input": 1, "output": 2, "cacheWrite": 1, "cacheRead": 0.1}})";
        QTest::newRow("no days") << QByteArray("{" + prices + R"(, "daily": {}})") << u"`days`"_s;
        QTest::newRow("too many days") << QByteArray(R"({"days": 500, )" + prices + R"(, "daily": {}})") << u"`days`"_s;
        QTest::newRow("unknown employee")
            << QByteArray(R"({"days": 3, )" + prices + R"(, "daily": {"zed": {}}})") << u"\"zed\""_s;
        // `x` is used by employee `a` but has no entry in the price list, so no cost could be
        // worked out for it.
        QTest::newRow("model without a price")
            << QByteArray(R"({"days": 3, )" + prices
                          + R"(, "daily": {"a": {"x": {"input": 1, "output": 1, "cacheWrite": 1, "cacheRead": 1, "responses": 1}}}})")
            << u"\"x\""_s;
        // The expected text is the way to the bad value: section, employee, model, kind.
        QTest::newRow("negative amount")
            << QByteArray(R"({"days": 3, )" + prices
                          + R"(, "daily": {"a": {"m": {"input": -1, "output": 1, "cacheWrite": 1, "cacheRead": 1, "responses": 1}}}})")
            << u"daily.a.m.input"_s;
        // Of the four prices a model needs, only `input` is given, and the error points to the
        // model.
        QTest::newRow("price missing a kind")
            << QByteArray(R"({"days": 3, "prices": {"m": {"input": 1}}, "daily": {}})") << u"prices.m"_s;
        QTest::newRow("not an object") << QByteArray("[]") << u"usage.json"_s;
    }
    void reads_only_a_sound_fixture()
    {
        QFETCH(QByteArray, usage);
        QFETCH(QString, error);
        FixtureDir fixtures;
        QVERIFY(fixtures.write(u"usage.json"_s, usage));
        const QString got = fixtures.listen_error();
        // Both texts are needed: the file, and the place in it.
        QVERIFY2(got.contains(error) && got.contains(u"usage.json"_s), qPrintable(got));
    }

    // Without usage.json every Claude employee is listed with nothing used.
    void without_a_fixture_nothing_is_used()
    {
        // No usage.json is written into this folder. It is declared before the stub, so it is
        // removed only after the stub is gone.
        FixtureDir fixtures;
        HomeStub stub(fixtures.options());
        QVERIFY(stub.listen());
        Peer peer;
        QVERIFY(peer.open_and_wait(stub));
        const QJsonArray employees = peer.result(u"usage.report"_s, {{u"days"_s, 30}}).value(u"employees"_s).toArray();
        // `a` is the only employee listed from these fixtures.
        QCOMPARE(names_of(employees), QStringList{u"a"_s});
        QCOMPARE(employees.at(0).toObject().value(u"total"_s).toObject().value(u"cacheRead"_s).toDouble(), 0.0);
        // There are no days with zeros in them: the map itself is empty.
        QVERIFY(employees.at(0).toObject().value(u"byDay"_s).toObject().isEmpty());
    }
};

// Supplies the application object whose event loop the connections need.
QTEST_MAIN(TestHomeStubUsage)
#include "tst_home_stub_usage.moc"
