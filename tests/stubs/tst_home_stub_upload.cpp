// The stand-in home server's uploads: `files.upload` and `chat.image` reserve a target inside the
// employee's work folder, and PUT chunks on the bridge's own port bring the bytes.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reserves uploads over a Peer connection, sends their bytes as HTTP requests to the same stub,
// and checks the status, the JSON reply and the files on disk. An upload has two stages:
// `files.upload` or `chat.image` answers with a `path`, then chunks go to that path with an offset
// until a reply says `done`. The helpers return status and body together, and status 0 with an
// empty body means that no reply came in time. The tests share the stub and peer made in init(),
// except the expiry test, which builds its own pair.
struct Put {
    int status = 0;
    QJsonObject body;
};

// One request straight to the stand-in's HTTP side.
Put http(HomeStub& stub, const QByteArray& method, const QString& path, const QByteArray& bytes = {})
{
    // The manager lives for one request. It owns its reply, so the early return on a timeout
    // leaves nothing behind.
    QNetworkAccessManager nam;
    // The port is filled in first and the path last, so a `%` sequence inside the path is not
    // taken for a place marker.
    QNetworkRequest request(QUrl(u"http://127.0.0.1:%1%2"_s.arg(stub.port()).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/octet-stream"_s);
    // A custom request lets one helper send PUT as well as GET, and a GET with an empty body.
    QNetworkReply* reply = nam.sendCustomRequest(request, method, bytes);
    // The spy counts only signals sent after it was made, hence the isFinished() check before
    // waiting.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(WAIT_MS))
        return {};
    // A refusal such as 409 also ends in finished() with its status and body readable, so the
    // network error is not looked at. A body that is not a JSON object becomes an empty one.
    Put put{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            QJsonDocument::fromJson(reply->readAll()).object()};
    reply->deleteLater();
    return put;
}

Put put(HomeStub& stub, const QString& path, qint64 offset, const QByteArray& bytes)
{
    // The reserved path already has a query, so the offset is joined with `&`: `/upload?id=nope`
    // at 4 becomes `/upload?id=nope&offset=4`.
    return http(stub, "PUT", u"%1&offset=%2"_s.arg(path).arg(offset), bytes);
}

// A file that is missing or cannot be opened reads as empty, so a comparison with real content
// fails for it.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names of the files in the stub's `partial` folder. A folder that does not exist gives an empty
// list too.
QStringList partial_files(HomeStub& stub)
{
    return QDir(stub.data_folder() + u"/partial"_s).entryList(QDir::Files);
}

// Arguments of a `files.upload` for alice; an empty `dir` means the work folder itself. The size
// travels as a double, which is exact for whole numbers up to 2^53.
QJsonObject upload_args(const QString& dir, const QString& filename, qint64 size, bool overwrite = false)
{
    return {{u"name"_s, u"alice"_s}, {u"dir"_s, dir}, {u"filename"_s, filename},
            {u"size"_s, double(size)}, {u"overwrite"_s, overwrite}};
}

} // namespace

// The stub and the connection are made anew for each data row, so a row may leave a reservation or
// a file behind without disturbing the next.
class TstHomeStubUpload : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        _stub = std::make_unique<HomeStub>(HomeStub::Options{});
        QVERIFY(_stub->listen());
        _peer = std::make_unique<Peer>();
        // The stub has to be listening before the peer connects to it.
        QVERIFY(_peer->open_and_wait(*_stub));
    }
    // Undoes init() in reverse: the peer goes while the stub it is connected to still exists.
    void cleanup()
    {
        _peer.reset();
        _stub.reset();
    }

    void a_file_comes_into_place_only_when_whole();
    void a_taken_name_needs_overwrite();
    // QtTest pairs a slot with the one that has the same name plus `_data`; renaming one without
    // the other would leave the test without its rows.
    void refuses_targets_outside_the_work_folder_data();
    void refuses_targets_outside_the_work_folder();
    void checks_every_chunk_data();
    void checks_every_chunk();
    void takes_a_whole_chunk_however_it_arrives_data();
    void takes_a_whole_chunk_however_it_arrives();
    void an_uploaded_chat_picture_can_be_fetched();
    void refuses_a_chat_picture_that_is_not_one_data();
    void refuses_a_chat_picture_that_is_not_one();
    void an_unfinished_upload_is_given_up();

private:
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<Peer> _peer;
};

void TstHomeStubUpload::a_file_comes_into_place_only_when_whole()
{
    const QByteArray bytes = "hello, home";
    // The test does not create `docs/new` itself; the upload has to bring the folders into being.
    const QJsonObject result = _peer->result(u"files.upload"_s, upload_args(u"docs/new"_s, u"a.txt"_s, bytes.size()));
    QCOMPARE(result.value(u"rel"_s).toString(), u"docs/new/a.txt"_s);
    const QString path = result.value(u"path"_s).toString();
    QVERIFY(path.startsWith(HomeStub::UPLOAD_PATH + u'?'));
    const QString target = _stub->work_folder(u"alice"_s) + u"/docs/new/a.txt"_s;

    // 11 bytes were announced. This chunk brings 4 at offset 0, so 7 are still missing and the
    // reply must say that it is not done.
    Put reply = put(*_stub, path, 0, bytes.left(4));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body.value(u"done"_s), QJsonValue(false));
    // A reader of the work folder must not meet half a file under its final name.
    QVERIFY(!QFileInfo::exists(target));

    // The next offset is the number of bytes already sent: 4 + 7 = 11 completes the file.
    reply = put(*_stub, path, 4, bytes.mid(4));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body.value(u"done"_s), QJsonValue(true));
    QCOMPARE(read_file(target), bytes);
    // Once the file is in place, its partial copy is gone.
    QVERIFY(partial_files(*_stub).isEmpty());

    // An empty file is one empty PUT at 0.
    const QString empty = _peer->result(u"files.upload"_s, upload_args(QString(), u"empty"_s, 0)).value(u"path"_s).toString();
    QCOMPARE(put(*_stub, empty, 0, {}).body.value(u"done"_s), QJsonValue(true));
    // isFile() is asked because read_file() could not tell an empty file from a missing one.
    QVERIFY(QFileInfo(_stub->work_folder(u"alice"_s) + u"/empty"_s).isFile());
}

// Covers the three moments at which a name can be taken: refused at the reservation, replaced on
// request, and taken only after the reservation was granted.
void TstHomeStubUpload::a_taken_name_needs_overwrite()
{
    const QString target = _stub->work_folder(u"alice"_s) + u"/notes.md"_s;
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    // Closing flushes the text to disk before the stub looks at the file.
    file.close();

    const QJsonObject taken = _peer->ask(u"files.upload"_s, upload_args(u""_s, u"notes.md"_s, 3));
    QCOMPARE(taken.value(u"ok"_s).toBool(), false);
    // This error is compared word for word, while most other refusals here need only some text.
    QCOMPARE(taken.value(u"error"_s).toString(), u"exists"_s);

    const QString path = _peer->result(u"files.upload"_s, upload_args(u""_s, u"notes.md"_s, 3, true)).value(u"path"_s).toString();
    QCOMPARE(put(*_stub, path, 0, "new").body.value(u"done"_s), QJsonValue(true));
    QCOMPARE(read_file(target), QByteArray("new"));

    // A file of the name that came while the upload ran stays, when overwriting was not asked for.
    const QString late = _peer->result(u"files.upload"_s, upload_args(u""_s, u"late.md"_s, 3)).value(u"path"_s).toString();
    QFile other(_stub->work_folder(u"alice"_s) + u"/late.md"_s);
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("his") == 3);
    other.close();
    const Put reply = put(*_stub, late, 0, "new");
    // The name was free when the upload was reserved, so it has to be looked at again when the
    // last byte arrives. Without that second look the other file would be overwritten.
    QCOMPARE(reply.status, 409);
    QCOMPARE(read_file(other.fileName()), QByteArray("his"));
}

// The first eight rows try the text of the folder or the name; the last two have harmless text and
// lead out through a link.
void TstHomeStubUpload::refuses_targets_outside_the_work_folder_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("link"); // a symbolic link made first in the work folder, to the outside

    QTest::newRow("parent folder") << u"../x"_s << u"a.txt"_s << QString();
    QTest::newRow("absolute folder") << u"/etc/passwd"_s << u"a.txt"_s << QString();
    // `a/..` cancels out and the second `..` leaves the folder, so looking at the first part alone
    // would not catch it.
    QTest::newRow("back out through a folder") << u"a/../../b"_s << u"a.txt"_s << QString();
    QTest::newRow("backslashes") << u"..\\..\\x"_s << u"a.txt"_s << QString();
    QTest::newRow("name with a folder") << QString() << u"../a.txt"_s << QString();
    QTest::newRow("absolute name") << QString() << u"/etc/passwd"_s << QString();
    QTest::newRow("name ..") << u"docs"_s << u".."_s << QString();
    QTest::newRow("empty name") << QString() << QString() << QString();
    // `out` is the link and `deeper` would be made behind it, so the link has to be noticed in the
    // folder part.
    QTest::newRow("folder link out") << u"out/deeper"_s << u"a.txt"_s << u"out"_s;
    // Here the target name itself is the link.
    QTest::newRow("file link out") << QString() << u"a.txt"_s << u"a.txt"_s;
}

void TstHomeStubUpload::refuses_targets_outside_the_work_folder()
{
    QFETCH(QString, dir);
    QFETCH(QString, filename);
    QFETCH(QString, link);
    // A new, empty folder for each row, removed with its content at the end.
    QTemporaryDir outside;
    const QString work = _stub->work_folder(u"alice"_s);
    if (!link.isEmpty())
        QVERIFY(QFile::link(outside.path(), work + u'/' + link));

    // Overwriting is allowed in this request, so a name that is already taken cannot be the cause
    // of the refusal.
    const QJsonObject answer = _peer->ask(u"files.upload"_s, upload_args(dir, filename, 1, true));
    QCOMPARE(answer.value(u"ok"_s).toBool(), false);
    QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
    // Not even a folder may have been created beyond the link.
    QVERIFY(QDir(outside.path()).isEmpty());
    // The place where the `../x` row would have made its folder, next to the work folder.
    QVERIFY(!QFileInfo::exists(QFileInfo(work + u"/../x"_s).absoluteFilePath()));
}

// `then` tells whether the reservation outlives the wrong chunk: 200 when a right chunk still
// completes it, 404 when the upload was dropped.
void TstHomeStubUpload::checks_every_chunk_data()
{
    QTest::addColumn<QString>("path"); // empty: the reserved upload of 4 bytes
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("then"); // what a right first chunk gets afterwards

    QTest::newRow("offset ahead") << QString() << qint64(2) << QByteArray("ab") << 409 << 200;
    // -1 is never sent; it makes checks_every_chunk() leave the offset out of the request.
    QTest::newRow("offset missing") << QString() << qint64(-1) << QByteArray("ab") << 409 << 200;
    // Five bytes for an upload of four. This is the one row after which the reservation is gone.
    QTest::newRow("more than announced") << QString() << qint64(0) << QByteArray("abcde") << 400 << 404;
    QTest::newRow("unknown upload") << u"/upload?id=nope"_s << qint64(0) << QByteArray("ab") << 404 << 200;
    // One byte over the limit for a chunk is answered with 413 and leaves the reservation usable.
    QTest::newRow("chunk over the limit") << QString() << qint64(0) << QByteArray(HomeStub::MAX_CHUNK + 1, 'x')
                                          << 413 << 200;
}

void TstHomeStubUpload::checks_every_chunk()
{
    QFETCH(QString, path);
    QFETCH(qint64, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(int, then);
    // Reserved in each row, so that the row with an unknown id also has a live upload that must
    // stay untouched.
    const QString reserved = _peer->result(u"files.upload"_s, upload_args(QString(), u"c.bin"_s, 4)).value(u"path"_s).toString();
    if (path.isEmpty())
        path = reserved;
    // An offset of 2 gives `&offset=2`; a negative one sends the reserved path as it is.
    const QString target = offset < 0 ? path : u"%1&offset=%2"_s.arg(path).arg(offset);

    const Put reply = http(*_stub, "PUT", target, bytes);
    QCOMPARE(reply.status, status);
    QVERIFY(!reply.body.value(u"error"_s).toString().isEmpty());
    // "abcd" is exactly the announced size. A 200 therefore also shows that the refused bytes were
    // not stored, for otherwise offset 0 would no longer be the right one.
    QCOMPARE(put(*_stub, reserved, 0, "abcd").status, then);
    QCOMPARE(QFileInfo::exists(_stub->work_folder(u"alice"_s) + u"/c.bin"_s), then == 200);
    // Only PUT takes bytes.
    QCOMPARE(http(*_stub, "GET", reserved).status, 405);
}

void TstHomeStubUpload::takes_a_whole_chunk_however_it_arrives_data()
{
    QTest::addColumn<bool>("expect"); // the head first, the body after "100 Continue"
    QTest::newRow("in one write") << false;
    QTest::newRow("after 100 Continue") << true;
}

// Writes the request by hand on a socket, because the test has to decide when the head and the
// body leave.
void TstHomeStubUpload::takes_a_whole_chunk_however_it_arrives()
{
    QFETCH(bool, expect);
    // Exactly the largest chunk allowed, the counterpart of the row that is one byte over.
    const QByteArray bytes(HomeStub::MAX_CHUNK, 'z');
    const QString path = _peer->result(u"files.upload"_s, upload_args(QString(), u"big.bin"_s, bytes.size())).value(u"path"_s).toString();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, _stub->port());
    QVERIFY(socket.waitForConnected(WAIT_MS));
    // Content-Length announces the full body in both rows; only the Expect line differs. The blank
    // line at the end closes the head.
    const QByteArray head = "PUT " + path.toLatin1() + "&offset=0 HTTP/1.1\r\nHost: x\r\nContent-Length: "
                            + QByteArray::number(bytes.size()) + (expect ? "\r\nExpect: 100-continue" : "") + "\r\n\r\n";
    QByteArray got;
    // Polls with the event loop running and collects what has arrived. `got` is kept between
    // calls, so text that came along with an earlier answer is still found.
    const auto wait_for = [&](const QByteArray& text) {
        return QTest::qWaitFor([&] { return (got += socket.readAll()).contains(text); }, WAIT_MS);
    };
    if (expect) {
        socket.write(head);
        // The body is held back until the stub has asked for it.
        QVERIFY(wait_for("100 Continue"));
        socket.write(bytes);
    } else {
        socket.write(head + bytes);
    }
    // The text is searched in the raw reply, so it depends on JSON written without spaces.
    QVERIFY(wait_for("\"done\":true"));
    QCOMPARE(QFileInfo(_stub->work_folder(u"alice"_s) + u"/big.bin"_s).size(), bytes.size());
}

// Follows a picture all the way round: reserve, send, fetch through the connection, and compare
// with the file on disk.
void TstHomeStubUpload::an_uploaded_chat_picture_can_be_fetched()
{
    // The length is given for the first part, so 8 + 5000 = 5008 bytes are announced and sent as
    // one chunk.
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, 'p');
    const QJsonObject result = _peer->result(u"chat.image"_s, {{u"name"_s, u"alice"_s}, {u"ext"_s, u"PNG"_s},
                                                               {u"size"_s, double(bytes.size())}});
    const QString rel = result.value(u"rel"_s).toString();
    QVERIFY2(HomeStub::is_chat_picture_path(rel), qPrintable(rel));
    // The extension was given as "PNG", so it is put in lower case for the file name.
    QVERIFY(rel.endsWith(u".png"_s));
    QCOMPARE(put(*_stub, result.value(u"path"_s).toString(), 0, bytes).body.value(u"done"_s), QJsonValue(true));

    // `chat.image.get` takes the path relative to the work folder (`rel`), not the upload `path`
    // that took the bytes.
    const QJsonObject got = _peer->result(u"chat.image.get"_s, {{u"name"_s, u"alice"_s}, {u"path"_s, rel}});
    QCOMPARE(QByteArray::fromBase64(got.value(u"base64"_s).toString().toLatin1()), bytes);
    QCOMPARE(read_file(_stub->work_folder(u"alice"_s) + u'/' + rel), bytes);
}

// No row sends a byte: the refusal has to come from the arguments of the reservation alone.
void TstHomeStubUpload::refuses_a_chat_picture_that_is_not_one_data()
{
    QTest::addColumn<QJsonObject>("args");
    QTest::newRow("not a picture") << QJsonObject{{u"name"_s, u"alice"_s}, {u"ext"_s, u"exe"_s}, {u"size"_s, 10}};
    QTest::newRow("a path for an extension") << QJsonObject{{u"name"_s, u"alice"_s}, {u"ext"_s, u"../png"_s}, {u"size"_s, 10}};
    // An empty picture is refused, although `files.upload` accepts an empty file.
    QTest::newRow("empty") << QJsonObject{{u"name"_s, u"alice"_s}, {u"ext"_s, u"png"_s}, {u"size"_s, 0}};
    QTest::newRow("too large") << QJsonObject{{u"name"_s, u"alice"_s}, {u"ext"_s, u"png"_s},
                                              {u"size"_s, double(HomeStub::MAX_PICTURE_BYTES + 1)}};
    // The text "10" is not converted to a number.
    QTest::newRow("size not a number") << QJsonObject{{u"name"_s, u"alice"_s}, {u"ext"_s, u"png"_s}, {u"size"_s, u"10"_s}};
    QTest::newRow("unknown employee") << QJsonObject{{u"name"_s, u"zed"_s}, {u"ext"_s, u"png"_s}, {u"size"_s, 10}};
}

void TstHomeStubUpload::refuses_a_chat_picture_that_is_not_one()
{
    QFETCH(QJsonObject, args);
    const QJsonObject answer = _peer->ask(u"chat.image"_s, args);
    QCOMPARE(answer.value(u"ok"_s).toBool(), false);
    QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
    // A refused request must not have started a partial file.
    QVERIFY(partial_files(*_stub).isEmpty());
}

void TstHomeStubUpload::an_unfinished_upload_is_given_up()
{
    HomeStub::Options options;
    // One second, so that the upload expires while the test waits.
    options.upload_expiry_ms = 1000;
    HomeStub stub(options);
    QVERIFY(stub.listen());
    Peer peer;
    QVERIFY(peer.open_and_wait(stub));
    const QString path = peer.result(u"files.upload"_s, upload_args(QString(), u"half.bin"_s, 8)).value(u"path"_s).toString();
    // Four of eight bytes keep the upload open with something stored for it.
    QCOMPARE(put(stub, path, 0, "abcd").status, 200);

    // A chunk at a wrong offset is refused while the upload waits, and finds nothing once it is given up.
    QTRY_COMPARE_WITH_TIMEOUT(put(stub, path, 99, "x").status, 404, WAIT_MS);
    // Giving up removes the stored bytes as well as the id, and the half file never reaches its
    // final name.
    QVERIFY(partial_files(stub).isEmpty());
    QVERIFY(!QFileInfo::exists(stub.work_folder(u"alice"_s) + u"/half.bin"_s));
}

// Socket and network requests need an event loop but no GUI, and the moc include serves the class
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TstHomeStubUpload)
#include "tst_home_stub_upload.moc"
