// The stand-in link program's agent, run in-process.
#include "link/link_agent.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the agent in-process in a fresh temporary folder for each data row and judges it by the
// agent.json found there. Each row first sets a good target, then sends a bad one, and expects the
// file to show the good target still in place and a log that ends with the refusal.
class TstLinkStub : public QObject {
    Q_OBJECT

private slots:
    void target_takes_only_node_names_data()
    {
        QTest::addColumn<QString>("node");
        QTest::newRow("a path") << u"../../etc"_s;
        QTest::newRow("a slash") << u"quorvel-home-a/x"_s;
        QTest::newRow("a host and port") << u"127.0.0.1:22"_s;
        QTest::newRow("a shell word") << u"quorvel-home-a;reboot"_s;
        QTest::newRow("a terminal escape") << u"\x1b[2Jquorvel-home-a"_s;
        QTest::newRow("not ASCII") << u"집-pc"_s;
        // One character past the limit of 63, so this row pins the upper bound.
        QTest::newRow("64 characters") << QString(64, u'a');
    }
    // A node name is a plain name of at most 63 letters, digits, dots, hyphens and underscores; any other
    // target is refused and the one set before stays.
    void target_takes_only_node_names()
    {
        QFETCH(QString, node);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        LinkAgent::Options options;
        options.dir = dir.path();
        options.auto_login = true;
        options.nodes.insert(u"quorvel-home-a"_s, LinkAgent::Endpoint{u"127.0.0.1"_s, 0});
        LinkAgent agent(options);
        QCOMPARE(agent.begin(), LinkAgent::EXIT_OK);
        // Reads the file anew at each call, as the commands change it; a file that cannot be
        // opened gives an empty object, which fails the comparison.
        const auto state = [&] {
            QFile file(dir.filePath(u"agent.json"_s));
            return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        };
        agent.command(u"target quorvel-home-a 7780"_s);
        QCOMPARE(state().value(u"target"_s).toString(), u"quorvel-home-a:7780"_s);

        // The port differs as well, so a refusal that still took over the new port would show.
        agent.command(u"target "_s + node + u" 7790"_s);
        const QJsonObject after = state();
        QCOMPARE(after.value(u"target"_s).toString(), u"quorvel-home-a:7780"_s);
        QVERIFY2(after.value(u"log"_s).toString().endsWith(u"unknown command ignored"_s),
                 qPrintable(after.value(u"log"_s).toString()));
    }
};

QTEST_GUILESS_MAIN(TstLinkStub)
#include "tst_link_stub.moc"
