// A Release build of the app carries no debug hooks: none of their code, no expression runner and no
// QtTest, and the switches that stage screens, connect or take screenshots have no effect there.
#include "app_run.h"
#include "home/home_stub.h"

#include <QtTest>

class TestNoDevHooks : public QObject {
    Q_OBJECT

    static QString app() { return QStringLiteral(QUORVEL_RELEASE_APP); }

    static QString tool(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void the_binary_has_no_hook_code() {
        const QString needed = tool(QStringLiteral("readelf"), {QStringLiteral("-d"), app()});
        if (needed.isEmpty())
            QSKIP("readelf is not at hand");
        QVERIFY(needed.contains(QStringLiteral("libQt6Widgets")));
        QVERIFY(!needed.contains(QStringLiteral("libQt6Test")));
        const QString symbols = tool(QStringLiteral("nm"), {QStringLiteral("-C"), app()});
        if (!symbols.isEmpty()) {
            QVERIFY(!symbols.contains(QStringLiteral("DevHooks")));
            QVERIFY(!symbols.contains(QStringLiteral("DevExpr")));
        }
    }

    void the_switches_do_nothing() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        run.set(QStringLiteral("OFFICE_AUTOCONNECT"), QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()));
        run.set(QStringLiteral("OFFICE_DO"), QStringLiteral("0:press(\"x\")|0.1:m.visible"));
        run.set(QStringLiteral("OFFICE_KEYS"), QStringLiteral("0.2:d:1"));
        run.set(QStringLiteral("OFFICE_PANEL"), QStringLiteral("exit,toast:hi"));
        run.set(QStringLiteral("OFFICE_SCREENSHOT_DIR"), run.home() + QStringLiteral("/shots"));
        run.start();
        // A debug build would have connected, printed its lines and quit after its screenshot by now.
        QTest::qWait(5000);
        QVERIFY(run.running());
        QVERIFY(stub.connection_urls().isEmpty());
        QVERIFY(run.lines(QStringLiteral("[do]")).isEmpty());
        QVERIFY(run.lines(QStringLiteral("[keys]")).isEmpty());
        QVERIFY(!QFile::exists(run.home() + QStringLiteral("/shots")));
    }
};

QTEST_MAIN(TestNoDevHooks)
#include "tst_no_dev_hooks.moc"
