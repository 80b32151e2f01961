// The demo company that ./run starts: one stand-in home server per floor, each seeded from its own
// fixtures folder, behind the stand-in account service's floors document. A broken demo shows here.
#include "account/account_stub.h"
#include "common/stub_common.h"
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString FIXTURES = QStringLiteral(QUORVEL_FIXTURES_DIR);
const QString HOME_PREFIX = u"quorvel-home-"_s;
// The fixtures folders of the floors ./run starts, in the order of the account service's floors.
const QStringList FLOOR_FOLDERS = {u"home"_s, u"lab"_s};
// The floors of other companies ./run starts, each with the directory company it belongs to.
const QList<QPair<QString, QString>> OTHER_FOLDERS = {{u"hill"_s, u"co-hill"_s}};

// One floor of the demo as the app meets it: its stand-in and the names it answers to.
struct DemoFloor {
    std::unique_ptr<HomeStub> stub;
    QString host;         // what `info` reports
    QSet<QString> ids;    // the employees' names
    QSet<QString> shown;  // their display names, Korean and English
};

std::unique_ptr<DemoFloor> start_floor(const QString& folder, QString* error)
{
    auto floor = std::make_unique<DemoFloor>();
    HomeStub::Options o;
    o.fixtures_dir = FIXTURES + u'/' + folder;
    o.work_ms = 0;
    floor->stub = std::make_unique<HomeStub>(o);
    if (!floor->stub->listen()) {
        *error = floor->stub->errorString();
        return nullptr;
    }
    Peer peer;
    if (!peer.open_and_wait(*floor->stub)) {
        *error = u"no bridge connection"_s;
        return nullptr;
    }
    floor->host = peer.result(u"info"_s).value(u"host"_s).toString();
    for (const QJsonValue& v : floor->stub->employees()) {
        const QJsonObject e = v.toObject();
        floor->ids.insert(e.value(u"name"_s).toString());
        const QString shown = e.value(u"displayName"_s).toString();
        floor->shown.insert(shown);
        floor->shown.insert(floor->stub->english_of(shown));
    }
    return floor;
}

// The fixture's `remoteAsks`, read as the file holds them.
QJsonArray remote_asks(const QString& folder)
{
    QString error;
    const QJsonObject root = StubCommon::read_fixture(FIXTURES + u'/' + folder, &error);
    return error.isEmpty() ? root.value(u"remoteAsks"_s).toArray() : QJsonArray();
}

} // namespace

class TestDemoFloors : public QObject {
    Q_OBJECT

    std::vector<std::unique_ptr<DemoFloor>> _floors; // in the order of FLOOR_FOLDERS
    std::vector<std::unique_ptr<DemoFloor>> _others; // in the order of OTHER_FOLDERS
    QJsonArray _account_floors;
    QJsonArray _directory;

private slots:
    void initTestCase()
    {
        for (const QString& folder : FLOOR_FOLDERS) {
            QString error;
            auto floor = start_floor(folder, &error);
            QVERIFY2(floor, qPrintable(folder + u": "_s + error));
            _floors.push_back(std::move(floor));
        }
        for (const auto& [folder, company] : OTHER_FOLDERS) {
            QString error;
            auto floor = start_floor(folder, &error);
            QVERIFY2(floor, qPrintable(folder + u": "_s + error));
            _others.push_back(std::move(floor));
        }
        AccountStub account(AccountStub::Options{.fixtures_dir = FIXTURES + u"/account"_s});
        QVERIFY2(account.listen(), qPrintable(account.errorString()));
        _account_floors = account.floors_document().value(u"floors"_s).toArray();
        QString error;
        _directory = StubCommon::read_fixture(FIXTURES + u"/account"_s, &error).value(u"directory"_s).toArray();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase()
    {
        _floors.clear();
        _others.clear();
    }

    // Every other company's floor is the first, online floor of its company in the directory, so the
    // link can map it and a visit there finds it.
    void each_other_company_floor_is_in_the_directory()
    {
        for (size_t i = 0; i < _others.size(); ++i) {
            const QString company = OTHER_FOLDERS.at(qsizetype(i)).second;
            QJsonObject entry;
            for (const QJsonValue& c : std::as_const(_directory)) {
                if (c.toObject().value(u"id"_s).toString() == company)
                    entry = c.toObject();
            }
            const QJsonObject first = entry.value(u"floors"_s).toArray().first().toObject();
            QCOMPARE(first.value(u"node"_s).toString(), HOME_PREFIX + _others[i]->host);
            QVERIFY(first.value(u"online"_s).toBool());
            QVERIFY(!entry.value(u"owner_account"_s).toString().isEmpty());
            QVERIFY(_others[i]->stub->employees().size() >= 2);
        }
    }

    // Every floor's home PC is an online floor of the company, at its own place in the floor list, so
    // the link can map it and the elevator reaches it.
    void each_floor_is_an_online_floor_of_the_company()
    {
        QCOMPARE(_account_floors.size(), qsizetype(FLOOR_FOLDERS.size()));
        for (size_t i = 0; i < _floors.size(); ++i) {
            const QJsonObject f = _account_floors.at(qsizetype(i)).toObject();
            QCOMPARE(f.value(u"node"_s).toString(), HOME_PREFIX + _floors[i]->host);
            QVERIFY2(f.value(u"online"_s).toBool(), qPrintable(f.value(u"node"_s).toString()));
            QVERIFY(_floors[i]->stub->employees().size() >= 3);
            QVERIFY(!_floors[i]->stub->work_lang().isEmpty());
        }
    }

    // No name of one floor is a name of another, also in the other company: an ask to a colleague finds
    // one employee, on one floor, and a visitor meets people he has not met at home.
    void the_floors_share_no_employee_name()
    {
        QHash<QString, QString> owner; // lower-cased name -> the floor's host
        std::vector<const DemoFloor*> all;
        for (const auto& floor : _floors)
            all.push_back(floor.get());
        for (const auto& floor : _others)
            all.push_back(floor.get());
        for (const DemoFloor* floor : all) {
            for (const QString& name : floor->ids + floor->shown) {
                QVERIFY2(!name.isEmpty(), qPrintable(floor->host));
                const QString other = owner.value(name.toLower(), floor->host);
                QVERIFY2(other == floor->host, qPrintable(name + u" on "_s + other + u" and "_s + floor->host));
                owner.insert(name.toLower(), floor->host);
            }
        }
    }

    // Every ask to another floor comes from an employee of its own floor and names, by display name or
    // id after an optional "<n>층" prefix, an employee of another floor; the prefix names that floor.
    void each_remote_ask_names_a_colleague_on_another_floor_data()
    {
        QTest::addColumn<int>("from_floor");
        QTest::addColumn<QJsonObject>("ask");
        for (qsizetype i = 0; i < FLOOR_FOLDERS.size(); ++i) {
            const QJsonArray asks = remote_asks(FLOOR_FOLDERS.at(i));
            for (qsizetype n = 0; n < asks.size(); ++n)
                QTest::addRow("%s %lld", qPrintable(FLOOR_FOLDERS.at(i)), qlonglong(n)) << int(i) << asks.at(n).toObject();
        }
    }
    void each_remote_ask_names_a_colleague_on_another_floor()
    {
        QFETCH(int, from_floor);
        QFETCH(QJsonObject, ask);
        QVERIFY(_floors[size_t(from_floor)]->ids.contains(ask.value(u"from"_s).toString()));
        const QJsonValue text = ask.value(u"text"_s);
        QVERIFY(text.isString() ? !text.toString().trimmed().isEmpty()
                                : !text[u"ko"_s].toString().trimmed().isEmpty() && !text[u"en"_s].toString().trimmed().isEmpty());

        // The colleague as written in each language the stand-in speaks, with an optional floor prefix.
        const QJsonValue to = ask.value(u"toText"_s);
        const QList<QPair<QString, QString>> forms =
            to.isString() ? QList<QPair<QString, QString>>{{u"ko"_s, to.toString()}}
                          : QList<QPair<QString, QString>>{{u"ko"_s, to[u"ko"_s].toString()}, {u"en"_s, to[u"en"_s].toString()}};
        for (const auto& [lang, written] : forms) {
            const QRegularExpression prefixed(lang == u"ko"_s ? u"\\A(?:(\\d+)층\\s+)?(\\S+)\\z"_s
                                                              : u"\\A(?:(\\d+)F\\s+)?(\\S+)\\z"_s);
            const QRegularExpressionMatch m = prefixed.match(written.trimmed());
            QVERIFY2(m.hasMatch(), qPrintable(written));
            const QString who = m.captured(2);
            int found = -1;
            for (size_t i = 0; i < _floors.size(); ++i) {
                if (_floors[i]->ids.contains(who) || _floors[i]->shown.contains(who))
                    found = int(i);
            }
            QVERIFY2(found >= 0, qPrintable(who));
            QVERIFY2(found != from_floor, qPrintable(who));
            if (!m.captured(1).isEmpty())
                QCOMPARE(m.captured(1).toInt(), found + 1);
        }
    }

    // Both floors ask across: the relay has work on either side in the demo.
    void every_floor_asks_across()
    {
        for (const QString& folder : FLOOR_FOLDERS)
            QVERIFY2(!remote_asks(folder).isEmpty(), qPrintable(folder));
    }
};

QTEST_MAIN(TestDemoFloors)
#include "tst_demo_floors.moc"
