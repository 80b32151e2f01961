/*
 * Checks which link texts WebLink hands to the system as web addresses, which it turns into file
 * paths, and which it drops. Nothing is really opened: the replaceable `WebLink::opener` records
 * the URLs in a list, and with OFFICE_NO_SHELL_OPEN set the printed line is captured from standard
 * output. The opener and that variable are process-wide state, so they are put back before each
 * test and data row. In the tables an empty expected text means the link must be turned down.
 */
#include "core/web_link.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// What `f` writes on standard output.
QByteArray stdout_of(const std::function<void()>& f) {
    // Text already buffered must go out before the switch, or it would land in the file and be
    // taken for output of `f`.
    std::fflush(stdout);
    QTemporaryFile file;
    // The text returned here equals no expected output, so the caller's comparison fails.
    if (!file.open())
        return "(no temporary file)";
    // The redirection works on the descriptor, so it catches stdio output as well as direct
    // writes; the duplicate keeps the real target for the way back.
    const int saved = dup(STDOUT_FILENO);
    dup2(file.handle(), STDOUT_FILENO);
    f();
    // What `f` printed may still sit in the stdio buffer; flushed after the restore, it would
    // reach the real output and the file would stay empty.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    file.seek(0);
    return file.readAll();
}
} // namespace

class TestWebLink : public QObject {
    Q_OBJECT

    QList<QUrl> _opened;

private slots:
    void init() {
        _opened.clear();
        WebLink::opener = [this](const QUrl& url) { _opened.append(url); };
        // Also cleared up front, as the variable may be inherited from the environment of the test
        // run.
        qunsetenv("OFFICE_NO_SHELL_OPEN");
    }
    void cleanup() { qunsetenv("OFFICE_NO_SHELL_OPEN"); }

    void open_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::newRow("https") << u"https://example.com/a?b=1"_s << u"https://example.com/a?b=1"_s;
        QTest::newRow("http") << u"http://example.com"_s << u"http://example.com"_s;
        QTest::newRow("blanks around trimmed") << u"  https://example.com/x \n"_s << u"https://example.com/x"_s;
        QTest::newRow("encoded blank kept") << u"https://x.com/a%20b%5D"_s << u"https://x.com/a%20b%5D"_s;
        QTest::newRow("file link") << u"file:src/a.md"_s << QString();
        QTest::newRow("mail address") << u"mailto:boss@example.com"_s << QString();
        QTest::newRow("script") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("other scheme") << u"ftp://example.com/f"_s << QString();
        // QUrl would lower-case this scheme, so the row pins that the text as written decides.
        QTest::newRow("scheme in capitals") << u"HTTPS://EXAMPLE.COM"_s << QString();
        QTest::newRow("no host") << u"https://"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void open() {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        // The `opened` column serves twice: empty also means `is_web` must say no.
        QCOMPARE(WebLink::is_web(address), !opened.isEmpty());
        WebLink::open(address);
        if (opened.isEmpty()) {
            QVERIFY(_opened.isEmpty());
        } else {
            QCOMPARE(_opened.size(), 1);
            QCOMPARE(_opened.first().toString(QUrl::FullyEncoded), opened);
        }
    }

    void file_path_keeps_to_the_folder_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path"); // empty: refused
        QTest::newRow("relative") << u"file:src/a.md"_s << u"src/a.md"_s;
        // `%2F` is not a separator here, so `a%2F..%2Fb` is one name and its dots are no parent
        // step.
        QTest::newRow("kept undecoded") << u"file:a%2F..%2Fb"_s << u"a%2F..%2Fb"_s;
        QTest::newRow("dots inside a name") << u"file:v1..2/notes..md"_s << u"v1..2/notes..md"_s;
        QTest::newRow("current folder") << u"file:./a.md"_s << u"./a.md"_s;
        QTest::newRow("absolute") << u"file:/etc/passwd"_s << QString();
        QTest::newRow("host form") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("backslash root") << u"file:\\server\\share"_s << QString();
        QTest::newRow("drive letter") << u"file:C:/Windows/win.ini"_s << QString();
        QTest::newRow("parent first") << u"file:../x"_s << QString();
        QTest::newRow("parent inside") << u"file:src/../../x"_s << QString();
        QTest::newRow("parent last") << u"file:src/.."_s << QString();
        QTest::newRow("parent with backslashes") << u"file:src\\..\\..\\x"_s << QString();
        QTest::newRow("nothing named") << u"file:"_s << QString();
        QTest::newRow("web address") << u"https://example.com"_s << QString();
    }
    void file_path_keeps_to_the_folder() {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QCOMPARE(WebLink::file_path(target), path);
    }

    void no_shell_open_prints_instead() {
        qputenv("OFFICE_NO_SHELL_OPEN", "1");
        QCOMPARE(stdout_of([] { WebLink::open(u" https://example.com/docs "_s); }),
                 QByteArray("[link] open https://example.com/docs\n"));
        QCOMPARE(stdout_of([] { WebLink::open(u"file:src/a.md"_s); }), QByteArray());
        QCOMPARE(stdout_of([] { WebLink::open(u"https://"_s); }), QByteArray()); // no host: not opened either
        QVERIFY(_opened.isEmpty());
    }

    void follow_routes_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("web");
        QTest::newRow("file link, not decoded") << u"file:docs/a%20b%5D.md"_s << u"docs/a%20b%5D.md"_s << QString();
        QTest::newRow("web link") << u"https://x.com/a"_s << QString() << u"https://x.com/a"_s;
        QTest::newRow("other scheme opens nothing") << u"javascript:alert(1)"_s << QString() << QString();
        QTest::newRow("file in capitals is no file link") << u"FILE:a.md"_s << QString() << QString();
    }
    void follow_routes() {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFETCH(QString, web);
        QStringList files;
        QStringList webs;
        WebLink::opener = [&webs](const QUrl& url) { webs << url.toString(QUrl::FullyEncoded); };
        WebLink::follow(target, [&files](const QString& path) { files << path; });
        // A web link needs no file action and opens again here, so `webs` holds the address twice
        // while `files` holds one path.
        WebLink::follow(target, {}); // without a file action a file link does nothing
        QCOMPARE(files, file.isEmpty() ? QStringList() : QStringList{file});
        QCOMPARE(webs, web.isEmpty() ? QStringList() : QStringList({web, web}));
        // The opener refers to the local `webs`, so it must not outlive this function.
        WebLink::opener = {};
    }
};

QTEST_MAIN(TestWebLink)
#include "tst_web_link.moc"
