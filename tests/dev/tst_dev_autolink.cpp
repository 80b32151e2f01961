// OFFICE_AUTOLINK: on the first start the connect screen goes to link mode, signs in through the link,
// waits for the company's floors and enters the named one as "출근하기" would, saving nothing. The link
// here is a stand-in object that is up at once; the opening of the bridge itself is only watched.
#include "account/account_stub.h"
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/floors.h"
#include "dev/dev_hooks.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "shell/main.h"
#include "stubs/ready_link.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString TOKEN = ReadyLink::TOKEN;

} // namespace

class TestDevAutolink : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<AccountStub> _account;
    QStringList _log;

private slots:
    void initTestCase() {
        ConnectPanel::store_factory = [] { return std::make_unique<MemoryStore>(); };
        ConnectPanel::link_factory = [] { return std::make_unique<ReadyLink>(); };
        _account = std::make_unique<AccountStub>(AccountStub::Options{.token = TOKEN});
        QVERIFY(_account->listen());
        qputenv("OFFICE_ACCOUNT_URL", _account->url().toUtf8());
        AppLog::set_sink([this](const QString& line) { _log.append(line); });
    }
    void cleanupTestCase() {
        AppLog::set_sink({});
        qunsetenv("OFFICE_ACCOUNT_URL");
    }
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        AppPaths::set_user_dir(_dir->path());
        DevHooks::builds = 0; // each case is a first start
        ReadyLink::target.clear();
        ReadyLink::target_port = 0;
        _log.clear();
    }
    void cleanup() {
        qunsetenv("OFFICE_AUTOLINK");
        _account->clear_script();
    }

    // The named floor, written in any case, is entered through the link on its own port; the choices
    // of this run are not saved.
    void enters_the_named_floor_through_the_link() {
        qputenv("OFFICE_AUTOLINK", "Quorvel-Home-LabPC");
        Main m;
        // The bridge is not opened: the link's local port is one for the whole machine.
        QObject::disconnect(m.connect_panel, &ConnectPanel::open_requested, &m, nullptr);
        QSignalSpy opened(m.connect_panel, &ConnectPanel::open_requested);
        new DevHooks(&m);
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 10000);
        QCOMPARE(opened.first().at(0).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(opened.first().at(1).toInt(), LinkBackend::LOCAL_PORT);
        QCOMPARE(opened.first().at(2).toString(), TOKEN);
        QCOMPARE(ReadyLink::target, QStringLiteral("quorvel-home-labpc"));
        QCOMPARE(ReadyLink::target_port, 7780);
        QCOMPARE(m.connect_panel->mode(), QStringLiteral("link"));
        QCOMPARE(m.connect_panel->page(), QStringLiteral("enter"));
        QVERIFY(!QFile::exists(AppPaths::settings_file()));
    }

    // A floor the company does not have, or whose home PC is off, leaves the boss on the floor list
    // with a log line saying why.
    void stays_on_the_floor_list_for_a_floor_it_cannot_enter_data() {
        QTest::addColumn<bool>("lab_off");
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<QString>("why");
        QTest::newRow("unknown") << false << QByteArray("quorvel-home-nopc") << QStringLiteral("회사에 그런 층이 없습니다");
        QTest::newRow("offline") << true << QByteArray("quorvel-home-labpc") << QStringLiteral("꺼져 있습니다");
    }
    void stays_on_the_floor_list_for_a_floor_it_cannot_enter() {
        QFETCH(bool, lab_off);
        QFETCH(QByteArray, node);
        QFETCH(QString, why);
        if (lab_off) {
            QJsonObject doc = _account->floors_document();
            QJsonArray floors = doc.value(QStringLiteral("floors")).toArray();
            for (qsizetype i = 0; i < floors.size(); ++i) {
                QJsonObject f = floors.at(i).toObject();
                if (f.value(QStringLiteral("node")).toString() == QString::fromLatin1(node))
                    f.insert(QStringLiteral("online"), false);
                floors.replace(i, f);
            }
            doc.insert(QStringLiteral("floors"), floors);
            _account->set_raw("GET", QStringLiteral("/floors"), 200, QJsonDocument(doc).toJson());
        }
        qputenv("OFFICE_AUTOLINK", node);
        Main m;
        QObject::disconnect(m.connect_panel, &ConnectPanel::open_requested, &m, nullptr);
        QSignalSpy opened(m.connect_panel, &ConnectPanel::open_requested);
        new DevHooks(&m);
        QTRY_VERIFY_WITH_TIMEOUT(_log.filter(why).size() == 1, 10000);
        QVERIFY(m.floors->is_loaded());
        QCOMPARE(m.connect_panel->page(), QStringLiteral("home"));
        QCOMPARE(opened.size(), 0);
        QVERIFY(ReadyLink::target.isEmpty());
    }
};

QTEST_MAIN(TestDevAutolink)
#include "tst_dev_autolink.moc"
