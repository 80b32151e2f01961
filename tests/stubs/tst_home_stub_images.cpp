// The stand-in home server's chat pictures: `chat.image.get` reads only from the employee's images folder.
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

// One well-formed path used for several employees, so that a difference in the answers comes from
// the employee and not from the path.
const QString REL = u".quorvel/images/20250301-142233-a1b2.png"_s;
// The 8-byte PNG signature and 300 filler bytes, 308 in all. This is no decodable image, so the
// tests that use it show that stored bytes come back unchanged.
const QByteArray BYTES = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'p');

// The steps run in this order because open() does not create missing folders. Comparing the number
// of bytes written turns a short write into a failure of the test's setup. The file is closed when
// the function returns.
bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size();
}

} // namespace

// There is no init() here: each test builds its own server, as several need different options or a
// prepared fixtures folder. Qt Test feeds a slot from the one with the same name and `_data` at
// the end.
class TstHomeStubImages : public QObject {
    Q_OBJECT

private slots:
    void answers_a_stored_picture();
    void refuses_paths_outside_the_images_folder_data();
    void refuses_paths_outside_the_images_folder();
    void follows_who_may_reach_the_employee();
    void reads_the_demo_pictures_from_the_fixtures();
    void serves_the_pictures_the_demo_conversations_show();
    void refuses_a_broken_picture_fixture_data();
    void refuses_a_broken_picture_fixture();
};

void TstHomeStubImages::answers_a_stored_picture()
{
    HomeStub stub(HomeStub::Options{});
    QVERIFY(stub.listen());
    QVERIFY(stub.set_chat_image(u"alice"_s, REL, BYTES));
    const QString jpeg = u".quorvel/images/20250301-142233-zz99.jpeg"_s;
    // Three bytes are enough, since only the extension of this picture is checked.
    QVERIFY(stub.set_chat_image(u"alice"_s, jpeg, "\xFF\xD8\xFF"));
    Peer peer;
    QVERIFY(peer.open_and_wait(stub));

    QJsonObject result = peer.result(u"chat.image.get"_s, {{u"name"_s, u"alice"_s}, {u"path"_s, REL}});
    // Base64 is plain ASCII, so toLatin1() loses nothing before decoding.
    QCOMPARE(QByteArray::fromBase64(result.value(u"base64"_s).toString().toLatin1()), BYTES);
    QCOMPARE(result.value(u"ext"_s).toString(), u"png"_s);
    result = peer.result(u"chat.image.get"_s, {{u"name"_s, u"alice"_s}, {u"path"_s, jpeg}});
    // The extension comes back as the path spells it: "jpeg" is not shortened to "jpg".
    QCOMPARE(result.value(u"ext"_s).toString(), u"jpeg"_s);

    // Another employee's folder does not hold alice's picture.
    const QJsonObject other = peer.ask(u"chat.image.get"_s, {{u"name"_s, u"bob"_s}, {u"path"_s, REL}});
    QCOMPARE(other.value(u"ok"_s).toBool(), false);
    // The path is well formed, so the answer is not_found. A malformed path gets bad_request, as
    // the rows of the next test show.
    QCOMPARE(other.value(u"code"_s).toString(), u"not_found"_s);

    // Only pictures of known employees under their chat picture paths are taken.
    QVERIFY(!stub.set_chat_image(u"nobody"_s, REL, BYTES));
    QVERIFY(!stub.set_chat_image(u"alice"_s, u".quorvel/images/../x.png"_s, BYTES));
}

void TstHomeStubImages::refuses_paths_outside_the_images_folder_data()
{
    QTest::addColumn<QJsonValue>("path");
    // Every row has to be refused for its form alone, before anything is looked up.
    QTest::newRow("up and out") << QJsonValue(u".quorvel/images/../../.ssh/id_rsa"_s);
    // Starts with a complete, valid picture path, so a check that matched only the beginning would
    // let it through.
    QTest::newRow("up inside the name") << QJsonValue(u".quorvel/images/20250301-142233-a1b2.png/../../x.png"_s);
    QTest::newRow("absolute") << QJsonValue(u"/etc/passwd"_s);
    QTest::newRow("absolute picture") << QJsonValue(u"/.quorvel/images/20250301-142233-a1b2.png"_s);
    QTest::newRow("leading ./") << QJsonValue(u"./.quorvel/images/20250301-142233-a1b2.png"_s);
    QTest::newRow("backslashes") << QJsonValue(u".quorvel\\images\\20250301-142233-a1b2.png"_s);
    // Differs from the stored picture only in case, which must not be folded to find it.
    QTest::newRow("upper case") << QJsonValue(u".quorvel/images/20250301-142233-A1B2.png"_s);
    QTest::newRow("upper case ext") << QJsonValue(u".quorvel/images/20250301-142233-a1b2.PNG"_s);
    QTest::newRow("other extension") << QJsonValue(u".quorvel/images/20250301-142233-a1b2.svg"_s);
    // In many regular expressions $ also matches before a final line break, so a pattern ending
    // that way would accept this path.
    QTest::newRow("trailing line break") << QJsonValue(u".quorvel/images/20250301-142233-a1b2.png\n"_s);
    QTest::newRow("sub-folder") << QJsonValue(u".quorvel/images/x/20250301-142233-a1b2.png"_s);
    QTest::newRow("empty") << QJsonValue(u""_s);
    QTest::newRow("number") << QJsonValue(7);
    // Stands for a request without the `path` key; the test leaves it out when the value is
    // undefined.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
}

void TstHomeStubImages::refuses_paths_outside_the_images_folder()
{
    QFETCH(QJsonValue, path);
    HomeStub stub(HomeStub::Options{});
    QVERIFY(stub.listen());
    // The picture is really stored, so a path that was wrongly cleaned up and accepted would
    // return it and fail the test.
    QVERIFY(stub.set_chat_image(u"alice"_s, REL, BYTES));
    Peer peer;
    QVERIFY(peer.open_and_wait(stub));
    QJsonObject args{{u"name"_s, u"alice"_s}};
    if (!path.isUndefined())
        args.insert(u"path"_s, path);
    const QJsonObject answer = peer.ask(u"chat.image.get"_s, args);
    QCOMPARE(answer.value(u"ok"_s).toBool(), false);
    QCOMPARE(answer.value(u"code"_s).toString(), u"bad_request"_s);
    QVERIFY(!answer.contains(u"result"_s));
}

void TstHomeStubImages::follows_who_may_reach_the_employee()
{
    HomeStub::Options options;
    // The assignment replaces the whole table of roles, so this executive is the only entry set
    // here. He has a team but no `perms`, and that is enough to read pictures.
    options.roles = {{u"exec-key"_s, QJsonObject{{u"role"_s, u"exec"_s}, {u"teams"_s, QJsonArray{u"data"_s}}}}};
    HomeStub stub(options);
    QVERIFY(stub.listen());
    QVERIFY(stub.set_chat_image(u"alice"_s, REL, BYTES)); // team web
    QVERIFY(stub.set_chat_image(u"dave"_s, REL, BYTES));  // team data
    Peer exec;
    QVERIFY(exec.open_and_wait(stub, u"exec-key"_s));
    // The same path is stored for both employees, so only the team decides: alice's is out of his
    // reach, dave's is not.
    QCOMPARE(exec.ask(u"chat.image.get"_s, {{u"name"_s, u"alice"_s}, {u"path"_s, REL}}).value(u"code"_s).toString(),
             u"forbidden"_s);
    QVERIFY(exec.ask(u"chat.image.get"_s, {{u"name"_s, u"dave"_s}, {u"path"_s, REL}}).value(u"ok"_s).toBool());
    // An unknown employee is reported as not_found, not as forbidden, even to a limited key.
    QCOMPARE(exec.ask(u"chat.image.get"_s, {{u"name"_s, u"nobody"_s}, {u"path"_s, REL}}).value(u"code"_s).toString(),
             u"not_found"_s);
}

void TstHomeStubImages::reads_the_demo_pictures_from_the_fixtures()
{
    QTemporaryDir dir;
    // The folder replaces the standard fixtures, so it needs its own demo.json to have any
    // employees, carol among them. The path is joined from two adjacent literals at compile time.
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_FIXTURES_DIR "/home/demo.json"), dir.filePath(u"demo.json"_s)));
    // The folder under images/ names the employee and the file name becomes the last part of the
    // chat path. images/carol/20250301-142233-a1b2.png is thus asked for as REL of carol.
    QVERIFY(write_file(dir.filePath(u"images/carol/20250301-142233-a1b2.png"_s), BYTES));
    HomeStub::Options options;
    options.fixtures_dir = dir.path();
    HomeStub stub(options);
    QVERIFY2(stub.listen(), qPrintable(stub.errorString()));
    Peer peer;
    QVERIFY(peer.open_and_wait(stub));
    const QJsonObject result = peer.result(u"chat.image.get"_s, {{u"name"_s, u"carol"_s}, {u"path"_s, REL}});
    QCOMPARE(QByteArray::fromBase64(result.value(u"base64"_s).toString().toLatin1()), BYTES);
}

// The pictures the demo conversations show are drawn on the first ask and come back as real images,
// each only from its own employee.
void TstHomeStubImages::serves_the_pictures_the_demo_conversations_show()
{
    HomeStub stub(HomeStub::Options{});
    QVERIFY(stub.listen());
    Peer peer;
    QVERIFY(peer.open_and_wait(stub));
    const QString shown = u".quorvel/images/20261230-091542-m7q2.png"_s;
    const QJsonObject result = peer.result(u"chat.image.get"_s, {{u"name"_s, u"alice"_s}, {u"path"_s, shown}});
    const QImage image = QImage::fromData(QByteArray::fromBase64(result.value(u"base64"_s).toString().toLatin1()));
    // Decoding the answer and comparing the size shows that a whole picture came through, not only
    // some bytes with the right extension.
    QCOMPARE(image.size(), QSize(960, 640));
    QCOMPARE(result.value(u"ext"_s).toString(), u"png"_s);
    QCOMPARE(peer.ask(u"chat.image.get"_s, {{u"name"_s, u"bob"_s}, {u"path"_s, shown}}).value(u"code"_s).toString(),
             u"not_found"_s);
}

// The first row has a good file name in the folder of an unknown employee; the other two have a
// known employee and a name that is not a chat picture name.
void TstHomeStubImages::refuses_a_broken_picture_fixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("no such employee") << u"images/nobody/20250301-142233-a1b2.png"_s;
    QTest::newRow("not a picture name") << u"images/carol/notes.txt"_s;
    QTest::newRow("upper case name") << u"images/carol/20250301-142233-A1B2.png"_s;
}

void TstHomeStubImages::refuses_a_broken_picture_fixture()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_FIXTURES_DIR "/home/demo.json"), dir.filePath(u"demo.json"_s)));
    QVERIFY(write_file(dir.filePath(file), BYTES));
    HomeStub::Options options;
    options.fixtures_dir = dir.path();
    HomeStub stub(options);
    // A stray file stops the server from starting and is not silently skipped, so a misspelt
    // fixture is noticed at once.
    QVERIFY(!stub.listen());
    // The message must contain the temporary folder's path, which tells the reader which set of
    // fixtures is at fault.
    QVERIFY2(stub.errorString().contains(dir.path()), qPrintable(stub.errorString()));
}

QTEST_GUILESS_MAIN(TstHomeStubImages)
#include "tst_home_stub_images.moc"
