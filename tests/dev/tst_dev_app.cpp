// The debug hooks in the real app binary (offscreen) against the home stand-in.
#include "app_run.h"
#include "home/home_stub.h"

#include <QtTest>

class TestDevApp : public QObject {
    Q_OBJECT

    static QString app() { return QStringLiteral(QUORVEL_APP_BIN); }

private slots:
    // Two screenshots 2 s apart into a folder that did not exist, then the app quits by itself.
    void screenshots_then_quit() {
        AppRun run(app());
        const QString dir = run.home() + QStringLiteral("/shots/new");
        run.set(QStringLiteral("OFFICE_SCREENSHOT_DIR"), dir);
        run.set(QStringLiteral("OFFICE_SCREENSHOT_COUNT"), QStringLiteral("2"));
        run.start();
        QVERIFY2(run.wait_end(20000), qPrintable(run.err()));
        QCOMPARE(run.exit_status(), QProcess::NormalExit);
        QCOMPARE(run.exit_code(), 0);
        QVERIFY(QFile::exists(dir + QStringLiteral("/shot_01.png")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/shot_02.png")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/shot_03.png")));
        QVERIFY(!QImage(dir + QStringLiteral("/shot_02.png")).isNull());
    }

    // The language list goes on across the scene rebuilds, and the screenshot run keeps its numbering.
    void language_switches_across_rebuilds() {
        AppRun run(app());
        const QString dir = run.home() + QStringLiteral("/shots");
        run.set(QStringLiteral("OFFICE_LANG_SWITCH"), QStringLiteral("1:en,3:ko"));
        run.set(QStringLiteral("OFFICE_SCREENSHOT_DIR"), dir);
        run.set(QStringLiteral("OFFICE_SCREENSHOT_COUNT"), QStringLiteral("3"));
        run.start();
        QVERIFY2(run.wait_end(25000), qPrintable(run.err()));
        const QStringList lang = run.lines(QStringLiteral("[lang]"));
        QCOMPARE(lang.size(), 2);
        QCOMPARE(lang.at(0), QStringLiteral("[lang] 1:en → en (지금 ko)"));
        QCOMPARE(lang.at(1), QStringLiteral("[lang] 3:ko → ko (지금 en)"));
        QVERIFY(QFile::exists(dir + QStringLiteral("/shot_03.png")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/shot_04.png")));
    }

    // After the connection: a good expression, one that does not parse, one that fails, an item
    // without its time; each prints its line and the next still runs. The access key is never printed.
    void expressions_after_connecting() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        run.set(QStringLiteral("OFFICE_AUTOCONNECT"), QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()));
        run.set(QStringLiteral("OFFICE_DO"),
                QStringLiteral("0.5:press(\"없는 단추\")|0.2:m.(|no time|0.6:m.nosuch|0.7:m.visible"));
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.lines(QStringLiteral("[do]")).size() >= 5 || !run.running(), 20000);
        const QStringList lines = run.lines(QStringLiteral("[do]"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("[do] press(\"없는 단추\") → false"));
        // Already due when the first has run: at once, and reported as unreadable.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("[do] 식을 읽지 못함: 0.2:m.( (")), qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).startsWith(QStringLiteral("[do] 식을 읽지 못함: no time (")), qPrintable(lines.at(2)));
        QVERIFY2(lines.at(3).startsWith(QStringLiteral("[do] m.nosuch → null (실패: ")), qPrintable(lines.at(3)));
        QCOMPARE(lines.at(4), QStringLiteral("[do] m.visible → true"));
        QVERIFY(run.running());
        QVERIFY(!run.out().contains(QStringLiteral("demo-key")));
        QVERIFY(!run.err().contains(QStringLiteral("demo-key")));
    }
    // A key held for a second in the office walks the boss right: three lines for the key, the last
    // with the boss farther right than the first.
    void keys_walk_the_boss() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        run.set(QStringLiteral("OFFICE_AUTOCONNECT"), QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()));
        run.set(QStringLiteral("OFFICE_KEYS"), QStringLiteral("0.5:d:1"));
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.lines(QStringLiteral("[keys]")).size() >= 3 || !run.running(), 20000);
        const QStringList lines = run.lines(QStringLiteral("[keys]"));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("[keys] d can_move=true focus=")), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), QStringLiteral("[keys] d → 건드리는 중=false"));
        const QRegularExpression at(QStringLiteral("boss=\\((-?\\d+), (-?\\d+)\\)$"));
        const auto m0 = at.match(lines.at(0));
        const auto m2 = at.match(lines.at(2));
        QVERIFY2(m0.hasMatch() && m2.hasMatch(), qPrintable(lines.join(u'\n')));
        QVERIFY2(m2.captured(1).toInt() > m0.captured(1).toInt() + 20, qPrintable(lines.join(u'\n')));
        QCOMPARE(m2.captured(2), m0.captured(2));
    }
};

QTEST_MAIN(TestDevApp)
#include "tst_dev_app.moc"
