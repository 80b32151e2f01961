#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/floor_data.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
void touch(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}
} // namespace

class TestFloorData : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    QStringList _log;

    QString user(const QString& name) const { return QDir(_dir->path()).filePath(name); }

private slots:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        AppPaths::set_user_dir(_dir->path());
        FloorData::reset();
        _log.clear();
        AppLog::set_sink([this](const QString& line) { _log << line; });
    }
    void cleanup() { AppLog::set_sink({}); }

    void clean_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("trimmed, lower case") << u"  Home-PC.Local \t"_s << u"home-pc.local"_s;
        QTest::newRow("ipv6") << u"fe80::1"_s << u"fe80__1"_s;
        QTest::newRow("every forbidden character") << u"a:b/c\\d?e*f\"g|h%i<j>k"_s << u"a_b_c_d_e_f_g_h_i_j_k"_s;
        QTest::newRow("dot") << u"."_s << u"_"_s;
        QTest::newRow("dot dot") << u".."_s << u"_"_s;
        QTest::newRow("dot dot with blanks") << u" .. "_s << u"_"_s;
        QTest::newRow("three dots are a name") << u"..."_s << u"..."_s;
        QTest::newRow("path climbing") << u"../../etc"_s << u".._.._etc"_s;
        QTest::newRow("control characters") << u"a\tb\nc\u0001d\u007fe\u0085f"_s << u"a_b_c_d_e_f"_s;
        QTest::newRow("hangul and blanks inside stay") << u"집 PC"_s << u"집 pc"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void clean() {
        QFETCH(QString, key);
        QFETCH(QString, cleaned);
        QCOMPARE(FloorData::clean(key), cleaned);
    }

    void set_key_counts_changes() {
        const int g0 = FloorData::generation();
        QVERIFY(FloorData::set_key(u" Home-PC "_s));
        QCOMPARE(FloorData::key(), u"home-pc"_s);
        QCOMPARE(FloorData::generation(), g0 + 1);
        QVERIFY(!FloorData::set_key(u"HOME-pc"_s));
        QCOMPARE(FloorData::generation(), g0 + 1);
        QVERIFY(FloorData::set_key(u"office"_s));
        QCOMPARE(FloorData::generation(), g0 + 2);
        QCOMPARE(FloorData::dir(), user(u"floors/office"_s));
    }

    void folder_of_a_key_stays_inside_floors() {
        QVERIFY(FloorData::set_key(u".."_s));
        QCOMPARE(FloorData::dir(), user(u"floors/_"_s));
        const QString p = FloorData::path(u"seats.cfg"_s);
        QCOMPARE(p, user(u"floors/_/seats.cfg"_s));
        QVERIFY(QFileInfo(user(u"floors/_"_s)).isDir());
    }

    void path_creates_the_folder() {
        QCOMPARE(FloorData::dir(), user(u"floors/default"_s));
        QVERIFY(!QFileInfo::exists(FloorData::dir()));
        QCOMPARE(FloorData::path(u"boss.cfg"_s), user(u"floors/default/boss.cfg"_s));
        QVERIFY(QFileInfo(FloorData::dir()).isDir());
        touch(FloorData::path(u"boss.cfg"_s)); // writable at once
    }

    // The older single-floor layout kept these at the top of the data folder.
    void migration_moves_into_the_first_key() {
        touch(user(u"seats.cfg"_s), "[seats]\n");
        touch(user(u"drafts.json"_s), "{}");
        touch(user(u"history/kim.json"_s), "[]");
        touch(user(u"boss.cfg"_s)); // not part of the older layout
        QVERIFY(FloorData::set_key(u"Home-PC"_s));
        const QString floor = user(u"floors/home-pc"_s);
        QVERIFY(QFileInfo(floor + u"/seats.cfg"_s).isFile());
        QVERIFY(QFileInfo(floor + u"/drafts.json"_s).isFile());
        QVERIFY(QFileInfo(floor + u"/history/kim.json"_s).isFile());
        QVERIFY(!QFileInfo::exists(user(u"seats.cfg"_s)));
        QVERIFY(!QFileInfo::exists(user(u"drafts.json"_s)));
        QVERIFY(!QFileInfo::exists(user(u"history"_s)));
        QVERIFY(QFileInfo::exists(user(u"boss.cfg"_s)));

        QCOMPARE(_log.size(), 3);
        const QStringList items{u"seats.cfg"_s, u"drafts.json"_s, u"history"_s};
        for (int i = 0; i < 3; ++i) {
            const QString& line = _log.at(i);
            QVERIFY2(line.contains(u" level=INFO tag=floor "_s), qPrintable(line));
            QVERIFY2(line.contains(u" msg="_s + AppLog::quote(u"층 자료 옮김"_s)), qPrintable(line));
            QVERIFY2(line.contains(u" item="_s + items.at(i) + u' '), qPrintable(line));
            QVERIFY2(line.contains(u" to="_s + AppLog::quote(floor)), qPrintable(line));
            QVERIFY2(line.contains(u" result=OK "_s), qPrintable(line));
        }

        // A later start: the floors folder exists, so nothing moves again.
        _log.clear();
        touch(user(u"seats.cfg"_s));
        QVERIFY(FloorData::set_key(u"other"_s));
        (void)FloorData::path(u"seats.cfg"_s);
        QVERIFY(QFileInfo::exists(user(u"seats.cfg"_s)));
        QVERIFY(!QFileInfo::exists(user(u"floors/other/seats.cfg"_s)));
        QVERIFY(_log.isEmpty());
    }

    void migration_before_any_key_goes_to_default() {
        touch(user(u"history/a.json"_s));
        (void)FloorData::path(u"drafts.json"_s);
        QVERIFY(QFileInfo(user(u"floors/default/history/a.json"_s)).isFile());
        QCOMPARE(_log.size(), 1);
        QVERIFY(_log.first().contains(u" item=history "_s));
    }

    void migration_with_nothing_to_move() {
        QVERIFY(FloorData::set_key(u"pc"_s));
        QVERIFY(QFileInfo(user(u"floors/pc"_s)).isDir());
        QVERIFY(_log.isEmpty());
    }

    void init_from_settings_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("link_host");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("key");
        QTest::newRow("link mode") << "link" << "Node-1" << "pc.local" << "node-1";
        QTest::newRow("mode missing counts as link") << QString() << "Node-1" << "pc.local" << "node-1";
        QTest::newRow("direct mode") << "direct" << "Node-1" << "PC.local" << "pc.local";
        QTest::newRow("empty key sets nothing") << "link" << "" << "pc.local" << "";
    }
    void init_from_settings() {
        QFETCH(QString, mode);
        QFETCH(QString, link_host);
        QFETCH(QString, host);
        QFETCH(QString, key);
        QVariantMap bridge{{u"link_host"_s, link_host}, {u"host"_s, host}};
        if (!mode.isNull())
            bridge.insert(u"mode"_s, mode);
        QVERIFY(ConfigFile::write_many(AppPaths::settings_file(), u"bridge"_s, bridge));
        const int g0 = FloorData::generation();
        FloorData::init_from_settings();
        QCOMPARE(FloorData::key(), key);
        QCOMPARE(FloorData::generation(), g0 + (key.isEmpty() ? 0 : 1));
    }

    void init_from_settings_without_file() {
        const int g0 = FloorData::generation();
        FloorData::init_from_settings();
        QCOMPARE(FloorData::key(), QString());
        QCOMPARE(FloorData::generation(), g0);
    }
};

QTEST_GUILESS_MAIN(TestFloorData)
#include "tst_floor_data.moc"
