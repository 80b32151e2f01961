// The stand-in home server's work folders as the laptop viewer browses them: `files.dir` and
// `files.read` inside the employee's work folder only, and `capture` of the employee's terminal.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tests put real files and links into an employee's work folder on disk, ask for them through
// the peer and compare the JSON that comes back. init() gives every test, and every data row, a
// new stub and connection, and keeps the path of alice's folder in _work, where the helpers'
// output goes. Request paths are relative to that folder, while the helpers that write use full
// paths. One test starts a second stub of its own, because it needs different options.
QJsonObject args(const QString& path, const QString& name = u"alice"_s)
{
    // An empty path asks for the work folder itself. The default name has to match the employee
    // whose folder init() stores in _work, or files written there would not be found.
    return {{u"name"_s, name}, {u"path"_s, path}};
}

QStringList names_of(const QJsonArray& entries)
{
    QStringList out;
    for (const QJsonValue& v : entries)
        out << v.toObject().value(u"name"_s).toString();
    return out;
}

// QVERIFY and QCOMPARE return only from this helper: a failure marks the test as failed, but the
// caller carries on.
void write(const QString& path, const QByteArray& bytes)
{
    // mkpath() creates missing parents and also succeeds when they exist, so many files can go
    // into one new folder.
    QDir().mkpath(QFileInfo(path).path());
    // The file is flushed and closed when `f` leaves scope, so its content is on disk before the
    // caller sends a request.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TstHomeStubFiles : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        _stub = std::make_unique<HomeStub>(HomeStub::Options{});
        QVERIFY(_stub->listen());
        _peer = std::make_unique<Peer>();
        QVERIFY(_peer->open_and_wait(*_stub));
        _work = _stub->work_folder(u"alice"_s);
    }
    void cleanup()
    {
        // The client goes first, so that it disconnects while its server still exists.
        _peer.reset();
        _stub.reset();
    }

    void a_work_folder_starts_with_a_project()
    {
        const QJsonObject root = _peer->result(u"files.dir"_s, args(QString()));
        QCOMPARE(root.value(u"path"_s).toString(), QString());
        const QStringList names = names_of(root.value(u"entries"_s).toArray());
        // Folders first, then files, each by name.
        QCOMPARE(names.mid(0, 5), (QStringList{u"assets"_s, u"docs"_s, u"logs"_s, u"src"_s, u"tests"_s}));
        QVERIFY(names.contains(u"README.md"_s));
        // This order shows that names are sorted without regard to case: by character code, 'R'
        // (82) would come before 'p' (112).
        QVERIFY(names.indexOf(u"package.json"_s) < names.indexOf(u"README.md"_s));

        const QJsonObject pic = _peer->result(u"files.read"_s, args(u"assets/screen.png"_s));
        QCOMPARE(pic.value(u"kind"_s).toString(), u"image"_s);
        QCOMPARE(pic.value(u"mime"_s).toString(), u"image/png"_s);
        // Decoding the bytes as PNG proves that the base64 holds a whole picture, which kind and
        // mime alone would not.
        QVERIFY(!QImage::fromData(QByteArray::fromBase64(pic.value(u"base64"_s).toString().toLatin1()), "PNG").isNull());
        const QJsonObject sound = _peer->result(u"files.read"_s, args(u"assets/chime.wav"_s));
        QCOMPARE(sound.value(u"kind"_s).toString(), u"other"_s);
        QCOMPARE(sound.value(u"size"_s).toInteger(), qint64(QFileInfo(_work + u"/assets/chime.wav"_s).size()));
    }

    void a_relative_fixture_folder_seeds_the_same_project()
    {
        // Started with its fixtures named from the folder it runs in, which then changes.
        const QString was = QDir::currentPath();
        // The current folder belongs to the whole process, so it must be put back before any other
        // test runs.
        QVERIFY(QDir::setCurrent(QStringLiteral(QUORVEL_FIXTURES_DIR)));
        HomeStub::Options options;
        options.fixtures_dir = u"home"_s;
        HomeStub stub(options);
        // The result is kept rather than verified at once: a failing QVERIFY returns immediately
        // and would leave the process in the fixtures folder.
        const bool listening = stub.listen();
        QVERIFY(QDir::setCurrent(was));
        QVERIFY(listening);
        const QString work = stub.work_folder(u"alice"_s);
        QVERIFY(QFileInfo::exists(work + u"/README.md"_s));
        QVERIFY(QFileInfo::exists(work + u"/docs/api.md"_s));
        // The name of the fixture folder must not turn up as a level inside the seeded project.
        QVERIFY(!QFileInfo::exists(work + u"/home"_s));
    }

    void a_listing_is_normalised_and_cut()
    {
        // One file more than the limit is the smallest listing that must be cut. Numbers are
        // padded to four digits, so 7 becomes f0007.txt.
        for (int i = 0; i < HomeStub::MAX_ENTRIES + 1; ++i)
            write(_work + u"/many/f%1.txt"_s.arg(i, 4, 10, QChar(u'0')), "x");
        // The leading "./" and the trailing slash must both be gone from the path in the answer.
        const QJsonObject many = _peer->result(u"files.dir"_s, args(u"./many/"_s));
        QCOMPARE(many.value(u"path"_s).toString(), u"many"_s);
        QCOMPARE(many.value(u"truncated"_s).toBool(), true);
        const QJsonArray entries = many.value(u"entries"_s).toArray();
        QCOMPARE(entries.size(), HomeStub::MAX_ENTRIES);
        const QJsonObject first = entries.first().toObject();
        QCOMPARE(first.value(u"type"_s).toString(), u"file"_s);
        QCOMPARE(first.value(u"size"_s).toInteger(), 1);
        QVERIFY(first.value(u"mtime"_s).toDouble() > 0);
    }

    void a_text_file_comes_whole_or_its_beginning()
    {
        const QByteArray korean = QStringLiteral("한").toUtf8(); // three bytes
        QByteArray longer;
        // The loop stops at the first multiple of three bytes that is at least 10 over the limit,
        // so the file is certain to be cut.
        while (longer.size() < HomeStub::MAX_TEXT_BYTES + 10)
            longer += korean;
        write(_work + u"/long.txt"_s, longer);
        const QJsonObject r = _peer->result(u"files.read"_s, args(u"long.txt"_s));
        QCOMPARE(r.value(u"kind"_s).toString(), u"text"_s);
        QCOMPARE(r.value(u"truncated"_s).toBool(), true);
        // `size` is that of the file on disk, not of the shortened text, so a viewer can tell how
        // much is left out.
        QCOMPARE(r.value(u"size"_s).toInteger(), longer.size());
        const QString text = r.value(u"text"_s).toString();
        // The text may be shorter than the limit: if the limit falls inside a three-byte
        // character, the cut has to move back by one or two bytes.
        QVERIFY(text.toUtf8().size() <= HomeStub::MAX_TEXT_BYTES);
        // Half a character would decode to a replacement character and break the comparison with a
        // string made only of 한.
        QCOMPARE(text, QString(text.size(), u'한')); // cut between characters, never inside one

        // The length is passed explicitly because a plain C string would end at the zero byte,
        // leaving just "a". That byte is what keeps the file from counting as text.
        write(_work + u"/bin.dat"_s, QByteArray("a\0b", 3));
        const QJsonObject bin = _peer->result(u"files.read"_s, args(u"bin.dat"_s));
        QCOMPARE(bin.value(u"kind"_s).toString(), u"other"_s);
        QVERIFY(!bin.contains(u"text"_s));
    }

    void refuses_paths_outside_the_work_folder_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("link"); // a symbolic link made first in the work folder, to the outside

        // Both requests get the same seven paths, so listing and reading are held to the same
        // boundary.
        for (const QString& type : {u"files.dir"_s, u"files.read"_s}) {
            QTest::addRow("%s parent", qPrintable(type)) << type << u"../x"_s << QString();
            QTest::addRow("%s absolute", qPrintable(type)) << type << u"/etc/passwd"_s << QString();
            // This path starts in a real folder, returns to the work folder and only then climbs
            // out, so checking its first part is not enough.
            QTest::addRow("%s back out", qPrintable(type)) << type << u"docs/../../bob"_s << QString();
            QTest::addRow("%s backslashes", qPrintable(type)) << type << u"..\\bob"_s << QString();
            // The text of this path stays inside the work folder; only following the link shows
            // that it leads out.
            QTest::addRow("%s folder link out", qPrintable(type)) << type << u"out/secret.txt"_s << u"out"_s;
            QTest::addRow("%s link out itself", qPrintable(type)) << type << u"out"_s << u"out"_s;
            QTest::addRow("%s missing", qPrintable(type)) << type << u"nothing/here"_s << QString();
        }
        // These last two rows name things that do exist inside the folder but are of the wrong
        // kind for the request.
        QTest::newRow("files.read of a folder") << u"files.read"_s << u"docs"_s << QString();
        QTest::newRow("files.dir of a file") << u"files.dir"_s << u"README.md"_s << QString();
    }

    void refuses_paths_outside_the_work_folder()
    {
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(QString, link);
        // The folder and its file are deleted when the test returns, so each row links to a target
        // of its own.
        QTemporaryDir outside;
        write(outside.path() + u"/secret.txt"_s, "secret");
        if (!link.isEmpty())
            QVERIFY(QFile::link(outside.path(), _work + u'/' + link));

        const QJsonObject answer = _peer->ask(type, args(path));
        QCOMPARE(answer.value(u"ok"_s).toBool(), false);
        QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
        QVERIFY(!answer.contains(u"result"_s));
        // The whole answer is searched, error text included. In the out/secret.txt row this also
        // means that the message may not repeat the requested path.
        QVERIFY(!QJsonDocument(answer).toJson().contains("secret"));
    }

    void a_link_out_is_not_listed()
    {
        QTemporaryDir outside;
        QVERIFY(QFile::link(outside.path(), _work + u"/out"_s));
        const QJsonObject root = _peer->result(u"files.dir"_s, args(QString()));
        QVERIFY(!names_of(root.value(u"entries"_s).toArray()).contains(u"out"_s));
    }

    void a_capture_shows_the_agent_at_work()
    {
        // The lambda returns the whole answer, so refusals can be checked too, and takes `lines`
        // as a QJsonValue so that a wrong type can be sent.
        const auto capture = [this](const QString& name, const QJsonValue& lines = 300) {
            return _peer->ask(u"capture"_s, {{u"name"_s, name}, {u"lines"_s, lines}});
        };
        const QString first = capture(u"alice"_s).value(u"result"_s).toObject().value(u"text"_s).toString();
        QVERIFY(first.contains(u"⏺"_s) && first.contains(u"⎿"_s));
        QVERIFY(first.contains(QString(100, u'─')));
        QVERIFY(first.contains(_stub->employee(u"alice"_s).value(u"detail"_s).toString()));
        const QString next = capture(u"alice"_s).value(u"result"_s).toObject().value(u"text"_s).toString();
        QVERIFY(next != first); // a working agent's screen moves on

        const QString tail = capture(u"alice"_s, 3).value(u"result"_s).toObject().value(u"text"_s).toString();
        // Three lines are joined by two newlines, so the text has no newline at its end.
        QCOMPARE(tail.count(u'\n'), 2);

        const QJsonObject offline = capture(u"frank"_s);
        QCOMPARE(offline.value(u"ok"_s).toBool(), false);
        QVERIFY(!offline.value(u"error"_s).toString().isEmpty());
        // Zero is refused, not read as "no limit".
        QCOMPARE(capture(u"alice"_s, 0).value(u"ok"_s).toBool(), false);
        // A string is refused even though it begins with a usable number.
        QCOMPARE(capture(u"alice"_s, u"300; rm -rf /"_s).value(u"ok"_s).toBool(), false);
    }

private:
    // Members are destroyed in reverse order, so _peer would go before _stub even without
    // cleanup().
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<Peer> _peer;
    QString _work;
};

// A core application is enough here: QImage decodes without a GUI one.
QTEST_GUILESS_MAIN(TstHomeStubFiles)
#include "tst_home_stub_files.moc"
