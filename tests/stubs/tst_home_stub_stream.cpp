// The stand-in home server's files going out: stream addresses served by GET on the bridge's own port,
// the whole-file download in Base64 and the delete into the employee's trash, each confined to the
// employee's work folder.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The default values are what a caller of get() sees when no reply arrives in time. A status of 0
// and a length of -1 match no real answer, so the status and size checks fail instead of passing
// by chance.
struct Got {
    int status = 0;
    qint64 length = -1;
    QByteArray body;
};

// Does one GET against the stub's own port and waits for the end of it. `path` is appended
// straight after the port, so it must start with a slash, as the addresses handed out by
// `files.stream` do. The body is read only once the reply has finished, so it is complete.
Got get(HomeStub& stub, const QString& path)
{
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(u"http://127.0.0.1:%1%2"_s.arg(stub.port()).arg(path))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The spy's wait runs the event loop, which the reply needs to make any progress. The
    // isFinished() check comes first because wait() looks for a new signal and would sit out the
    // whole timeout if the reply were already done.
    if (!reply->isFinished() && !finished.wait(WAIT_MS))
        return {};
    Got got{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), reply->readAll()};
    reply->deleteLater();
    return got;
}

// The buffer may start uninitialized because the loop overwrites each byte. bounded(256) yields 0
// to 255, so the content can hold zero bytes and bytes that are not valid text, which a transfer
// that treats files as text would damage.
QByteArray random_bytes(qsizetype n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

void write_file(const QString& path, const QByteArray& bytes)
{
    // QFile::open makes no folders, so the parent has to exist first. That lets tests name files
    // such as `clips/walk through.mp4` in folders nobody has made yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file closes when `file` goes out of scope, so buffered bytes are on disk before the
    // caller sends its next request.
    QCOMPARE(file.write(bytes), bytes.size());
}

// The arguments shared by the file requests, with alice as the employee throughout. `any` is left
// out unless it is wanted, so the default call tests what the server does when the key is absent,
// not when it is false.
QJsonObject file_args(const QString& path, bool any = false)
{
    QJsonObject args{{u"name"_s, u"alice"_s}, {u"path"_s, path}};
    if (any)
        args.insert(u"any"_s, true);
    return args;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case
// gets its own stub and connection. The tests put files straight into alice's work folder, ask for
// them through the peer, and then check the answer, the served bytes or the disk.
class TstHomeStubStream : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        HomeStub::Options options;
        // The expiry is handed over when the stub is constructed, so changing `_expiry_ms`
        // afterwards has no effect on a running stub. A test that needs another value has to
        // rebuild the stub.
        options.stream_expiry_ms = _expiry_ms;
        _stub = std::make_unique<HomeStub>(options);
        QVERIFY(_stub->listen());
        _peer = std::make_unique<Peer>();
        QVERIFY(_peer->open_and_wait(*_stub));
        _work = _stub->work_folder(u"alice"_s);
        // The tests build paths as `_work` plus a slash and a name. With an empty `_work` these
        // would start at the root of the file system, so the test stops here instead.
        QVERIFY(!_work.isEmpty());
    }
    void cleanup()
    {
        // The client goes before the server it is connected to.
        _peer.reset();
        _stub.reset();
        // One test object serves all the test functions, so a shortened expiry would leak into the
        // next test if it were not put back here.
        _expiry_ms = 2 * 60 * 60 * 1000;
    }

    void a_stream_address_serves_the_file_until_closed();
    void an_address_without_any_is_only_for_media();
    void an_expired_address_serves_nothing();
    void refuses_paths_outside_the_work_folder_data();
    void refuses_paths_outside_the_work_folder();
    void a_download_sends_the_whole_file_or_says_it_is_too_big();
    void a_delete_moves_the_file_into_the_trash();

private:
    std::unique_ptr<HomeStub> _stub;
    // Declared after `_stub`, so it is also destroyed before it if the object goes away without
    // cleanup().
    std::unique_ptr<Peer> _peer;
    QString _work;
    // Two hours, 7,200,000 ms, which is far longer than a test runs, so addresses do not expire
    // unless a test lowers this.
    qint64 _expiry_ms = 2 * 60 * 60 * 1000;
};

void TstHomeStubStream::a_stream_address_serves_the_file_until_closed()
{
    // Larger than the pieces the stand-in reads, with an odd tail.
    const QByteArray bytes = random_bytes(3 * 256 * 1024 + 17);
    write_file(_work + u"/clips/walk through.mp4"_s, bytes);

    // result() gives the payload of a successful answer, while ask(), used below for refusals,
    // gives the whole answer with `ok`, `code` and `error`. The file name has a space in it, yet
    // the returned path goes into the URL unchanged.
    const QString path = _peer->result(u"files.stream"_s, file_args(u"clips/walk through.mp4"_s))
                             .value(u"path"_s).toString();
    QVERIFY2(path.startsWith(HomeStub::STREAM_PATH), qPrintable(path));
    // Two GETs of one address both get the whole file.
    for (int i = 0; i < 2; ++i) {
        const Got got = get(*_stub, path);
        QCOMPARE(got.status, 200);
        // The length announced in the header must be the full 786449 bytes (3 * 262144 + 17),
        // apart from the body itself being right.
        QCOMPARE(got.length, bytes.size());
        QVERIFY(got.body == bytes);
    }
    // Every address has its own token.
    const QString again = _peer->result(u"files.stream"_s, file_args(u"clips/walk through.mp4"_s))
                              .value(u"path"_s).toString();
    QVERIFY(!again.isEmpty() && again != path);

    // Closing takes the served path, not the file name, so it ends this one address. The second
    // address for the same file must go on working, and the closed one must answer with the same
    // 404 as a token that never existed.
    QVERIFY(_peer->ask(u"files.stream.close"_s, {{u"path"_s, path}}).value(u"ok"_s).toBool());
    QCOMPARE(get(*_stub, path).status, 404);
    QCOMPARE(get(*_stub, again).status, 200);
    QCOMPARE(get(*_stub, HomeStub::STREAM_PATH + u"made-up"_s).status, 404);
}

void TstHomeStubStream::an_address_without_any_is_only_for_media()
{
    write_file(_work + u"/notes.md"_s, "# notes\n");
    const QJsonObject refused = _peer->ask(u"files.stream"_s, file_args(u"notes.md"_s));
    QVERIFY(!refused.value(u"ok"_s).toBool());
    QVERIFY(!refused.value(u"error"_s).toString().isEmpty());

    // The same file is served once `any` is set, so the refusal above was about the kind of file
    // and not about its path or a missing file.
    const QString path = _peer->result(u"files.stream"_s, file_args(u"notes.md"_s, true)).value(u"path"_s).toString();
    QCOMPARE(get(*_stub, path).body, QByteArray("# notes\n"));
}

void TstHomeStubStream::an_expired_address_serves_nothing()
{
    // init() has already built a stub with the long expiry, so it is torn down and built again.
    // The order matters: cleanup() resets `_expiry_ms`, so the short value must be set after it
    // and before init().
    cleanup();
    _expiry_ms = 1;
    init();
    write_file(_work + u"/song.ogg"_s, "ogg");
    const QString path = _peer->result(u"files.stream"_s, file_args(u"song.ogg"_s)).value(u"path"_s).toString();
    QVERIFY(!path.isEmpty());
    // Waits well past the 1 ms expiry, so the GET surely comes too late.
    QTest::qWait(5);
    QCOMPARE(get(*_stub, path).status, 404);
}

void TstHomeStubStream::refuses_paths_outside_the_work_folder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("code");
    const QString bad = u"bad_request"_s;
    QTest::newRow("up") << u"../x.mp4"_s << bad;
    QTest::newRow("absolute") << u"/etc/passwd"_s << bad;
    // Starts inside the folder but ends outside it: `a/..` cancels out and the second `..` climbs
    // one level above, leaving `../b.mp4`. A check of the first path part alone would miss it.
    QTest::newRow("up inside") << u"a/../../b.mp4"_s << bad;
    QTest::newRow("link out") << u"out/secret.mp4"_s << bad;
    // The path itself lies inside the work folder and only the link's target is outside, so the
    // check has to follow links.
    QTest::newRow("link to a file out") << u"secret-link.mp4"_s << bad;
    QTest::newRow("folder") << u"docs"_s << bad;
    QTest::newRow("the work folder") << u""_s << bad;
    // A file that is not there is `not_found`, as every request of the home PC says it.
    QTest::newRow("missing") << u"gone.mp4"_s << u"not_found"_s;
    // The `docs` folder exists by the time of the request, so only the file is missing.
    QTest::newRow("missing in a folder") << u"docs/gone.mp4"_s << u"not_found"_s;
}

void TstHomeStubStream::refuses_paths_outside_the_work_folder()
{
    QFETCH(QString, path);
    QTemporaryDir outside;
    write_file(outside.path() + u"/secret.mp4"_s, "secret");
    // QFile::link does not replace an existing name, so each row depends on starting without the
    // links of the row before.
    QVERIFY(QFile::link(outside.path(), _work + u"/out"_s));
    QVERIFY(QFile::link(outside.path() + u"/secret.mp4"_s, _work + u"/secret-link.mp4"_s));
    QVERIFY(QDir().mkpath(_work + u"/docs"_s));

    QFETCH(QString, code);
    for (const QString& type : {u"files.stream"_s, u"files.download"_s, u"files.delete"_s, u"files.read"_s}) {
        // `any` is set so that `files.stream` cannot refuse because of the file type, which leaves
        // the path as the reason.
        const QJsonObject answer = _peer->ask(type, file_args(path, true));
        QVERIFY2(!answer.value(u"ok"_s).toBool(), qPrintable(type));
        QVERIFY2(!answer.value(u"error"_s).toString().isEmpty(), qPrintable(type));
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        // The failure text comes in the connection's language.
        if (code == u"not_found"_s)
            QVERIFY2(answer.value(u"error"_s).toString().contains(u"없어요"_s), qPrintable(type));
    }
    if (code == u"not_found"_s) {
        Peer english;
        english.lang = u"en"_s;
        QVERIFY(english.open_and_wait(*_stub));
        // Both wordings are accepted, since the requests need not phrase a missing file alike.
        // What counts is that the text follows the language of this connection.
        for (const QString& type : {u"files.download"_s, u"files.read"_s}) {
            const QString said = english.ask(type, file_args(path, true)).value(u"error"_s).toString();
            QVERIFY2(said.startsWith(u"no such file"_s) || said.startsWith(u"no file"_s), qPrintable(said));
        }
    }
    // The delete request ran on both links as well, so the file they lead to must still be there,
    // and so must the folder that was named as a file.
    QVERIFY(QFileInfo::exists(outside.path() + u"/secret.mp4"_s));
    QVERIFY(QFileInfo(_work + u"/docs"_s).isDir());
}

void TstHomeStubStream::a_download_sends_the_whole_file_or_says_it_is_too_big()
{
    const QByteArray bytes = random_bytes(1000);
    write_file(_work + u"/docs/plan.pdf"_s, bytes);
    const QJsonObject result = _peer->result(u"files.download"_s, file_args(u"docs/plan.pdf"_s));
    QCOMPARE(result.value(u"name"_s).toString(), u"plan.pdf"_s);
    // Decoding and comparing all 1000 bytes catches a cut or altered file, which a check of the
    // name would not.
    QVERIFY(QByteArray::fromBase64(result.value(u"base64"_s).toString().toLatin1()) == bytes);

    QFile big(_work + u"/big.bin"_s);
    // resize() sets the size without the test having to write the content. One byte over the limit
    // is the smallest size that must be refused. The open works without mkpath because writing
    // `docs/plan.pdf` has already made the work folder.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(HomeStub::MAX_DOWNLOAD_BYTES + 1));
    big.close();
    const QJsonObject refused = _peer->ask(u"files.download"_s, file_args(u"big.bin"_s));
    QVERIFY(!refused.value(u"ok"_s).toBool());
    // The text has to give the size as the reason, so a refusal on other grounds does not pass.
    QVERIFY2(refused.value(u"error"_s).toString().contains(u"너무 커서"_s), qPrintable(refused.value(u"error"_s).toString()));
}

void TstHomeStubStream::a_delete_moves_the_file_into_the_trash()
{
    write_file(_work + u"/docs/old.txt"_s, "old");
    const QString trash = _stub->trash_folder(u"alice"_s);
    // A file deleted long ago goes when the next one comes; one of yesterday stays.
    const QString yesterday = QDateTime::currentDateTimeUtc().addDays(-1).toString(u"yyyyMMdd-HHmmss"_s);
    // Both files are written just now, so their modification times are equally fresh. Only the
    // time in the folder name tells the old one from the recent one.
    write_file(trash + u"/20000101-000000-abcd/ancient.txt"_s, "x");
    write_file(trash + u'/' + yesterday + u"-efgh/recent.txt"_s, "y");

    const QJsonObject answer = _peer->ask(u"files.delete"_s, file_args(u"docs/old.txt"_s));
    QVERIFY(answer.value(u"ok"_s).toBool());
    QVERIFY(!QFileInfo::exists(_work + u"/docs/old.txt"_s));

    const QStringList kept = QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Yesterday's folder and the one just made; the folder from 2000 must be gone.
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept.contains(yesterday + u"-efgh"_s));
    const QString slot = kept.at(0) == yesterday + u"-efgh"_s ? kept.at(1) : kept.at(0);
    // The first 15 characters are the time: 8 for the date, a dash and 6 for the time of day. What
    // follows is a suffix that the parse leaves out.
    QDateTime when = QDateTime::fromString(slot.left(15), u"yyyyMMdd-HHmmss"_s);
    // fromString reads the text as local time, while the folder name is in UTC. This relabels the
    // same digits as UTC without shifting them. Without it, a machine at UTC+9 would see a
    // difference of 32400 seconds and fail the check below.
    when.setTimeSpec(Qt::UTC);
    QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    // The file lies directly in its trash folder under its own name; the `docs` part of its path
    // is not repeated there.
    QFile moved(trash + u'/' + slot + u"/old.txt"_s);
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), QByteArray("old"));
}

QTEST_GUILESS_MAIN(TstHomeStubStream)
#include "tst_home_stub_stream.moc"
