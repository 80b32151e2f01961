// Uploads to the home PC: the reservation over the bridge of the stand-in home server, the chunks by
// HTTP PUT, either to the stand-in itself or to a small peer of the test's own that answers as told.
#include "core/android_plugin.h"
#include "core/bridge_client.h"
#include "home/home_stub.h"
#include "home/home_stub_http.h"
#include "work/upload/uploader.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QFileSystemModel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Upper limit for one wait, not a delay: the waits end as soon as their condition holds, so a
// passing test does not spend it.
constexpr int WAIT_MS = 10000;
// Typed qint64 so that products such as 8 * MIB go into the qint64 test columns unconverted; QTest
// checks the type of each value it is given, which is why the plain sizes in the rows are written
// qint64(10).
constexpr qint64 MIB = 1024 * 1024;

// How the test's peer answers each PUT.
enum class Peer { Done, NeverDone, Error500Json, Error500Plain, Silent, HangUp };

// An HTTP peer that records each PUT (offset and body size) and answers as `mode` says; with Done it
// says done once it holds `size` bytes.
class PutPeer : public QObject {
public:
    // One PUT as it arrived. Only the size of the body is kept, so a test can prove how a file was
    // cut into chunks but not what was in them.
    struct Put {
        qint64 offset;
        qint64 bytes;
        QByteArray type;
        QByteArray lang;
        QString id;
    };

    // `size` is the whole file's length, which the peer needs to know when to say done. listen()
    // without a port takes a free one, so two peers can run in the same test.
    PutPeer(Peer mode, qint64 size) : _mode(mode), _size(size)
    {
        QVERIFY(_server.listen(QHostAddress::LocalHost));
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several sockets, so the queue is emptied
            // until it returns null.
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                // Counted before the mode is looked at, so a Silent or HangUp peer shows that it
                // was reached although it records no PUT.
                ++connections;
                if (_mode == Peer::Silent)
                    continue; // kept open, never read, never answered
                if (_mode == Peer::HangUp) {
                    // Waits for the first bytes of the request before cutting, so the client loses
                    // a connection it is already sending on rather than one that was refused.
                    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->abort(); });
                    continue;
                }
                // The remaining modes speak HTTP through the home stub's own connection class; the
                // peer only turns a parsed request into a reply.
                new StubHttpConnection(socket, Uploader::CHUNK,
                                       [this](const StubHttpRequest& r) { return _answer(r); }, this);
            }
        });
    }

    // Tests write this into the port of a bridge that is already open: the reservation still goes
    // to the stub, and the chunks come here.
    [[nodiscard]] int port() const { return _server.serverPort(); }
    QList<Put> puts;
    // TCP connections, not requests. Zero therefore proves more than an empty `puts`: nobody even
    // tried to connect.
    int connections = 0;
    // When set, every PUT is answered with this redirect status and `location`.
    int redirect = 0;
    QByteArray location;

private:
    // Records the request first and chooses the reply afterwards, so refused and redirected PUTs
    // are in `puts` too.
    StubHttpReply _answer(const StubHttpRequest& request)
    {
        const QUrlQuery query(request.url);
        // toLongLong gives 0 for a missing or unreadable number, so a PUT without an offset is
        // recorded as one at 0.
        const qint64 offset = query.queryItemValue(u"offset"_s).toLongLong();
        puts.append(Put{offset, request.body.size(), request.headers.value("content-type"),
                        request.headers.value("accept-language"), query.queryItemValue(u"id"_s)});
        // A redirect goes before the mode: a peer made with Done stops accepting files once
        // `redirect` is set.
        if (redirect != 0)
            return StubHttpReply{redirect, "text/plain", {}, {}, location};
        switch (_mode) {
        case Peer::Error500Json:
            return StubHttpReply::error(500, u"디스크가 가득 찼습니다"_s);
        case Peer::Error500Plain:
            return StubHttpReply{500, "text/plain", "oops"};
        case Peer::NeverDone:
            // Says false even after the last byte, which makes the uploader ask once more with an
            // empty PUT and then give up.
            return StubHttpReply::json(200, {{u"done"_s, false}});
        default:
            // For a file of 4 MiB + 1 the first PUT gives 0 + 4 MiB, below the size, so false; the
            // second gives 4 MiB + 1, so true. An empty file is done at its first PUT, as 0 + 0 >=
            // 0. Silent and HangUp do not get here, because their sockets have no
            // StubHttpConnection.
            return StubHttpReply::json(200, {{u"done"_s, offset + request.body.size() >= _size}});
        }
    }

    Peer _mode;
    qint64 _size;
    QTcpServer _server;
};

// Runs the event loop until `done` says so (or WAIT_MS pass). Unlike QTest::qWaitFor it never sleeps,
// so the HTTP client's hand-over of each piece of a chunk to its own thread is not slowed down.
bool run_until(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    // With an interval of 0 the timer fires on each pass of the loop, so `done` is asked again
    // whenever pending events have been handled. It must be cheap and free of side effects.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // The loop is the context object, so a shot still pending when this function returns is
    // dropped with the loop instead of reaching a dead one.
    QTimer::singleShot(WAIT_MS, &loop, &QEventLoop::quit);
    poll.start(0);
    loop.exec();
    // The loop ends either way, by success or by the limit; asking once more tells the two apart.
    return done();
}

// What one upload_all ended with. `came` stays false if the callback was late or came too early,
// and the other fields are then empty, so a test that expects an empty error must also look at
// `rels` or `came`.
struct Outcome {
    bool came = false;
    QStringList rels;
    QString error;
    QStringList status;
    QList<int> progress;
};

} // namespace

// Each test gets a fresh temporary folder, a home stub that keeps its data there, a bridge
// connected to that stub and a new uploader. Tests that need a peer with odd answers change only
// `_bridge->port`, and files that reach the stub are checked directly on disk in its work folder.
class TstUploader : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the stub's data lies in the folder, and the bridge needs the port the
    // stub has once it listens. A failed check here makes QTest skip the test itself.
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        HomeStub::Options options;
        options.data_dir = _dir->path() + u"/home"_s;
        _stub = std::make_unique<HomeStub>(options);
        QVERIFY(_stub->listen());
        _bridge = std::make_unique<BridgeClient>();
        // The spy is made before open() so that the signal cannot slip past between opening and
        // waiting.
        QSignalSpy up(_bridge.get(), &BridgeClient::connected);
        QCOMPARE(_bridge->open(u"127.0.0.1"_s, _stub->port(), u"demo-key"_s), BridgeClient::OpenError::Ok);
        // Ok from open() is not taken as a connection; a test that began before `connected` could
        // fail with the not-connected text instead of what it checks.
        QVERIFY(up.wait(WAIT_MS));
        _uploader = std::make_unique<Uploader>();
    }
    void cleanup()
    {
        // The Android tests share a fake that is a local variable of the test, out of scope by
        // now; the next test must not find that pointer.
        AndroidPlugin::set_shared(nullptr);
        // Taken down in the reverse order of init(): the uploader was handed the bridge as a bare
        // pointer and so goes first, and the folder goes last because the stub's data lies in it.
        _uploader.reset();
        _bridge.reset();
        _stub.reset();
        _dir.reset();
    }

    void sends_chunks_one_after_the_other_data();
    void sends_chunks_one_after_the_other();
    void uploads_files_in_order_until_one_fails_data();
    void uploads_files_in_order_until_one_fails();
    void a_taken_name_is_tried_once_under_a_stamped_name();
    void uploads_a_chat_picture();
    void reads_android_content_through_a_cache_copy_data();
    void reads_android_content_through_a_cache_copy();
    void freeing_the_uploader_ends_its_uploads();
    void sends_only_to_the_home_pcs_own_address_data();
    void sends_only_to_the_home_pcs_own_address();
    void a_redirect_is_a_failure_and_never_followed_data();
    void a_redirect_is_a_failure_and_never_followed();
    void picks_several_files_in_the_file_dialog();

private:
    // Writes `size` bytes of 'q' below mine/ and returns the path, or an empty string if the file
    // cannot be opened. The name may hold folders, as cache/copy-1 does; they are made first.
    QString _file(const QString& name, qint64 size)
    {
        const QString path = _dir->path() + u"/mine/"_s + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        const QByteArray block(MIB, 'q');
        // `left` drops by a whole block even when the last write was shorter, so it ends at or
        // below zero. For 4 MiB + 1 that is four full blocks and one of a single byte; for 0
        // nothing is written and the file stays empty.
        for (qint64 left = size; left > 0; left -= block.size())
            file.write(block.left(std::min<qint64>(left, block.size())));
        return path;
    }

    // Turns the callback style of upload_all into a plain call: it starts the upload, runs the
    // event loop until the final callback and hands back all that was reported.
    Outcome _upload_all(const QString& folder, const QStringList& paths)
    {
        // Shared with both callbacks by value: if the wait runs out, a callback that comes later
        // still writes into living memory.
        auto outcome = std::make_shared<Outcome>();
        _uploader->upload_all(_bridge.get(), u"alice"_s, folder, paths,
                              [outcome](const QString& text) { outcome->status.append(text); },
                              [outcome](const QStringList& rels, const QString& error) {
                                  outcome->came = true;
                                  outcome->rels = rels;
                                  outcome->error = error;
                              });
        // Never before the call returns.
        if (outcome->came)
            return Outcome{};
        // A wait that ran out gives an empty Outcome, even if some status texts had come by then.
        if (!run_until([&] { return outcome->came; }))
            return Outcome{};
        return *outcome;
    }

    // Where a file uploaded as alice lies on the stub's disk. It only builds the path; whether
    // anything is there is for the caller to check.
    [[nodiscard]] QString _in_work(const QString& rel) const { return _stub->work_folder(u"alice"_s) + u'/' + rel; }

    // Declared in the order of creation, so that plain destruction, which runs backwards, also
    // frees the uploader before the bridge and the folder last.
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<BridgeClient> _bridge;
    std::unique_ptr<Uploader> _uploader;
};

void TstUploader::sends_chunks_one_after_the_other_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<QList<qint64>>("bytes");
    QTest::addColumn<QStringList>("percents"); // of the status texts
    QTest::addColumn<QString>("error");

    const QString cut = u"연결이 끊겼습니다 (%1)"_s;
    // An empty file still takes one PUT without a body, since only the answer to a PUT can say
    // done. Its status is 100%, although there is no size to divide by.
    QTest::newRow("empty file") << qint64(0) << Peer::Done << QList<qint64>{0} << QList<qint64>{0}
                                << QStringList{u"100%"_s} << QString();
    // 4194304 of 4194305 bytes is 99.99998 percent and shows as 99%: the figure is cut down, not
    // rounded, so 100% is not shown while a byte is missing.
    QTest::newRow("one byte over a chunk") << 4 * MIB + 1 << Peer::Done << QList<qint64>{0, 4 * MIB}
                                           << QList<qint64>{4 * MIB, 1} << QStringList{u"99%"_s, u"100%"_s} << QString();
    // After 8 MiB in two chunks the peer has still not said done, so an empty PUT at offset 8 MiB
    // asks again. Each of the three answers gives a status text, the last two both 100%, and then
    // the upload fails.
    QTest::newRow("8 MiB, never done") << 8 * MIB << Peer::NeverDone << QList<qint64>{0, 4 * MIB, 8 * MIB}
                                       << QList<qint64>{4 * MIB, 4 * MIB, 0}
                                       << QStringList{u"50%"_s, u"100%"_s, u"100%"_s}
                                       << u"집 PC가 파일을 다 받았다고 알리지 않았습니다"_s;
    // A reason in the JSON answer is shown as it stands; the next row has none, and there the
    // general text with the HTTP status takes its place.
    QTest::newRow("500 with its reason") << qint64(10) << Peer::Error500Json << QList<qint64>{0} << QList<qint64>{10}
                                         << QStringList() << u"디스크가 가득 찼습니다"_s;
    QTest::newRow("500 without a reason") << qint64(10) << Peer::Error500Plain << QList<qint64>{0}
                                          << QList<qint64>{10} << QStringList() << cut.arg(500);
    // Without any HTTP answer there is no status, so the text carries 0. The offsets are empty
    // because a silent peer does not read the request, not because nothing was sent.
    QTest::newRow("no reply") << qint64(10) << Peer::Silent << QList<qint64>() << QList<qint64>() << QStringList()
                              << cut.arg(0);
    QTest::newRow("connection cut") << qint64(10) << Peer::HangUp << QList<qint64>() << QList<qint64>()
                                    << QStringList() << cut.arg(0);
}

void TstUploader::sends_chunks_one_after_the_other()
{
    QFETCH(qint64, size);
    QFETCH(Peer, peer);
    QFETCH(QList<qint64>, offsets);
    QFETCH(QList<qint64>, bytes);
    QFETCH(QStringList, percents);
    QFETCH(QString, error);
    // The reservation is the stand-in's; the chunks go to the test's peer on the same host.
    PutPeer put_peer(peer, size);
    // Changes only where the chunks go; the connection the bridge already holds stays with the
    // stub.
    _bridge->port = put_peer.port();
    // Short only where the time-out is what ends the upload: 4 MiB chunks may take a while on a busy machine.
    _uploader->set_timeout_ms(peer == Peer::Silent ? 300 : 5000);

    const Outcome outcome = _upload_all(u"in"_s, {_file(u"f.bin"_s, size)});
    QCOMPARE(outcome.error, error);
    // A file that failed must not be listed, even if some of its chunks were accepted.
    QCOMPARE(outcome.rels, error.isEmpty() ? QStringList{u"in/f.bin"_s} : QStringList());
    QList<qint64> sent_offsets, sent_bytes;
    for (const PutPeer::Put& put : std::as_const(put_peer.puts)) {
        sent_offsets.append(put.offset);
        sent_bytes.append(put.bytes);
        QCOMPARE(put.type, QByteArray("application/octet-stream"));
        QCOMPARE(put.lang, QByteArray("ko"));
        QVERIFY(!put.id.isEmpty()); // the query of the reserved path stays
    }
    QCOMPARE(sent_offsets, offsets);
    // Offsets and sizes are compared as whole lists, so a repeated, swapped or left out chunk
    // fails the test.
    QCOMPARE(sent_bytes, bytes);
    QStringList expected;
    for (const QString& percent : percents)
        expected.append(u"올리는 중... (1/1) "_s + percent);
    // A status text follows an accepted chunk, not the sending of one, which is why the rows that
    // fail at the first PUT expect none.
    QCOMPARE(outcome.status, expected);
}

void TstUploader::uploads_files_in_order_until_one_fails_data()
{
    QTest::addColumn<QString>("failure"); // of every files.upload; empty: none
    QTest::addColumn<bool>("second_missing");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("rels");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("tried"); // the names reserved, in order

    const QStringList all{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s};
    QTest::newRow("all three") << QString() << false << true << QStringList{u"d/a.txt"_s, u"d/b.txt"_s, u"d/c.txt"_s}
                               << QString() << all;
    // `tried` holds only a.txt: the missing file is noticed before a name is reserved for it, so
    // no reservation is left behind. What was uploaded before the failure is still reported.
    QTest::newRow("the second is gone") << QString() << true << true << QStringList{u"d/a.txt"_s}
                                        << u"고른 파일을 읽지 못했습니다"_s << all.mid(0, 1);
    // The failure is set for the command, not for one file, so a single name in `tried` shows that
    // the list was given up at the first refusal.
    QTest::newRow("reserving fails") << u"디스크가 가득 찼습니다"_s << false << true << QStringList()
                                     << u"디스크가 가득 찼습니다"_s << all.mid(0, 1);
    QTest::newRow("not connected") << QString() << false << false << QStringList() << u"집 PC에 연결되어 있지 않아요"_s
                                   << QStringList();
}

void TstUploader::uploads_files_in_order_until_one_fails()
{
    QFETCH(QString, failure);
    QFETCH(bool, second_missing);
    QFETCH(bool, connected);
    QFETCH(QStringList, rels);
    QFETCH(QString, error);
    QFETCH(QStringList, tried);
    if (!failure.isEmpty())
        _stub->set_failure(u"files.upload"_s, failure);
    if (!connected)
        _bridge->close();
    // c.txt is empty, so the row with all three also takes a file of no bytes through the real
    // stub.
    QStringList paths{_file(u"a.txt"_s, 3), _file(u"b.txt"_s, 5), _file(u"c.txt"_s, 0)};
    // Removed after its path was put in the list, as when a picked file disappears before its turn
    // comes.
    if (second_missing)
        QVERIFY(QFile::remove(paths[1]));

    const Outcome outcome = _upload_all(u"d"_s, paths);
    QCOMPARE(outcome.rels, rels);
    QCOMPARE(outcome.error, error);
    // Disk and report must agree for each name: a file that landed without being reported fails
    // here, and so does one reported without having landed.
    for (const QString& name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s})
        QCOMPARE(QFileInfo::exists(_in_work(u"d/"_s + name)), rels.contains(u"d/"_s + name));
    // Nothing is tried after the first failure.
    QStringList reserved;
    // The stub keeps other kinds of frame as well, so only the reservations are picked out, in the
    // order they arrived.
    for (const QJsonObject& frame : _stub->received()) {
        if (frame.value(u"type"_s) == u"files.upload"_s)
            reserved.append(frame.value(u"filename"_s).toString());
    }
    QCOMPARE(reserved, tried);
}

void TstUploader::a_taken_name_is_tried_once_under_a_stamped_name()
{
    // Put into the work folder directly, so the clash comes from the stub's own look at its disk
    // and not from a scripted answer.
    QFile taken(_in_work(u"report.txt"_s));
    // Three bytes here against seven in the new file: the sizes alone show later which file is
    // which.
    QVERIFY(taken.open(QIODevice::WriteOnly) && taken.write("old") == 3);
    taken.close();
    const QString mine = _file(u"report.txt"_s, 7);

    Outcome outcome = _upload_all(QString(), {mine});
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.rels.size(), 1);
    // Six digits go between the stem and the extension, as in report-093005.txt. The anchors make
    // the pattern cover the whole path, so an added folder would fail.
    QVERIFY2(QRegularExpression(u"\\Areport-\\d{6}\\.txt\\z"_s).match(outcome.rels.value(0)).hasMatch(),
             qPrintable(outcome.rels.value(0)));
    QCOMPARE(QFileInfo(_in_work(outcome.rels.value(0))).size(), 7);
    QCOMPARE(QFileInfo(taken.fileName()).size(), 3);

    // A second clash is the answer.
    _stub->clear_received();
    // Now each reservation answers "exists", the stamped one too. The second refusal has to reach
    // the caller as it is, without a third try.
    _stub->set_failure(u"files.upload"_s, u"exists"_s);
    outcome = _upload_all(QString(), {mine});
    QCOMPARE(outcome.error, u"exists"_s);
    QCOMPARE(outcome.rels, QStringList());
    QStringList names;
    for (const QJsonObject& frame : _stub->received()) {
        // The record was cleared just before, so no filter by type is needed: any further frame
        // would show up in the count of two.
        names.append(frame.value(u"filename"_s).toString());
        // Both tries must refuse to overwrite; otherwise a clash would replace the user's older
        // file.
        QCOMPARE(frame.value(u"overwrite"_s), QJsonValue(false));
    }
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.value(0), u"report.txt"_s);
    QVERIFY(names.value(1).startsWith(u"report-"_s));

    // The stamp goes before the last dot only. A name without a dot gets it at the end, and so
    // does .env, whose leading dot does not begin an extension.
    QCOMPARE(Uploader::stamped(u"a.tar.gz"_s, u"093005"_s), u"a.tar-093005.gz"_s);
    QCOMPARE(Uploader::stamped(u"Makefile"_s, u"093005"_s), u"Makefile-093005"_s);
    QCOMPARE(Uploader::stamped(u".env"_s, u"093005"_s), u".env-093005"_s);
}

void TstUploader::uploads_a_chat_picture()
{
    const QString local = _file(u"shot.png"_s, 3000);
    QString rel, error;
    QList<int> progress;
    bool came = false;
    // The callbacks write to locals by reference; that holds because the test stays in this
    // function until the final one has come.
    _uploader->upload_chat_image(_bridge.get(), u"alice"_s, local, u"png"_s,
                                 [&](int percent) { progress.append(percent); },
                                 [&](const QString& r, const QString& e) { rel = r, error = e, came = true; });
    QVERIFY(run_until([&] { return came; }));
    QCOMPARE(error, QString());
    QVERIFY2(HomeStub::is_chat_picture_path(rel), qPrintable(rel));
    // 3000 bytes fit into one chunk, so there is a single progress report.
    QCOMPARE(progress, QList<int>{100});
    QVERIFY(QFileInfo::exists(local)); // the caller's to delete
    QCOMPARE(_stub->chat_picture(u"alice"_s, rel).size(), 0); // not a demo picture…
    QCOMPARE(QFileInfo(_in_work(rel)).size(), 3000);           // …but the uploaded one

    // Reset so that the second wait does not end at once on the first answer. `rel` still holds
    // the first path, so the check below proves that the failure hands over an empty one.
    came = false;
    _uploader->upload_chat_image(_bridge.get(), u"alice"_s, local + u".gone"_s, u"png"_s, {},
                                 [&](const QString& r, const QString& e) { rel = r, error = e, came = true; });
    QVERIFY(run_until([&] { return came; }));
    QCOMPARE(rel, QString());
    QCOMPARE(error, u"고른 파일을 읽지 못했습니다"_s);
}

void TstUploader::reads_android_content_through_a_cache_copy_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("copy"); // bytes of the cache copy; -1: the copy fails
    QTest::addColumn<QString>("rel");  // a pattern
    QTest::addColumn<QString>("error");

    QTest::newRow("named") << true << u"photo.jpg"_s << qint64(12) << u"\\Aphoto\\.jpg\\z"_s << QString();
    // Without a display name one is made up, upload- and digits, with no extension.
    QTest::newRow("nameless") << true << QString() << qint64(12) << u"\\Aupload-\\d+\\z"_s << QString();
    QTest::newRow("copy fails") << true << u"photo.jpg"_s << qint64(-1) << QString() << u"고른 파일을 읽지 못했습니다"_s;
    // An empty copy counts as a failed read, unlike an ordinary empty file, which uploads
    // normally.
    QTest::newRow("empty copy") << true << u"photo.jpg"_s << qint64(0) << QString() << u"고른 파일을 읽지 못했습니다"_s;
    // Without the plugin the content address cannot be read at all, and the user gets a different
    // text from that of a failed copy.
    QTest::newRow("no plugin") << false << u"photo.jpg"_s << qint64(12) << QString() << u"이 파일은 읽을 수 없어요"_s;
}

void TstUploader::reads_android_content_through_a_cache_copy()
{
    QFETCH(bool, present);
    QFETCH(QString, name);
    QFETCH(qint64, copy);
    QFETCH(QString, rel);
    QFETCH(QString, error);
    FakeAndroidPlugin plugin;
    plugin.set_present(present);
    plugin.set_answer(u"displayName"_s, name);
    // A negative size stands for a failed copy, which the plugin reports as an empty path.
    const QString copy_path = copy < 0 ? QString() : _file(u"cache/copy-1"_s, copy);
    plugin.set_answer(u"copyToCache"_s, copy_path);
    AndroidPlugin::set_shared(&plugin);

    const Outcome outcome = _upload_all(QString(), {u"content://media/external/images/42"_s});
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.rels.size(), rel.isEmpty() ? 0 : 1);
    if (!rel.isEmpty()) {
        QVERIFY2(QRegularExpression(rel).match(outcome.rels.value(0)).hasMatch(), qPrintable(outcome.rels.value(0)));
        QCOMPARE(QFileInfo(_in_work(outcome.rels.value(0))).size(), copy);
    }
    // The cache copy must be gone after the upload, and after a failed one such as the empty copy.
    // In the row without a plugin the copy was not asked for, so the file may stay.
    if (!copy_path.isEmpty())
        QVERIFY(!QFileInfo::exists(copy_path) || !present);
}

void TstUploader::freeing_the_uploader_ends_its_uploads()
{
    FakeAndroidPlugin plugin;
    const QString copy = _file(u"cache/copy-2"_s, 10);
    plugin.set_answer(u"displayName"_s, u"clip.mp4"_s);
    plugin.set_answer(u"copyToCache"_s, copy);
    AndroidPlugin::set_shared(&plugin);
    // Silent keeps the PUT open for as long as the test needs, so the uploader is freed in the
    // middle of an upload.
    PutPeer put_peer(Peer::Silent, 10);
    _bridge->port = put_peer.port();
    bool came = false;
    _uploader->upload_all(_bridge.get(), u"alice"_s, QString(), {u"content://media/9"_s}, {},
                          [&](const QStringList&, const QString&) { came = true; });
    // A connection at the peer proves that the name is reserved and the sending has begun; freeing
    // the uploader earlier would test a different stage.
    QVERIFY(QTest::qWaitFor([&] { return put_peer.connections > 0; }, WAIT_MS));
    QVERIFY(QFileInfo::exists(copy));

    _uploader.reset();
    // Checked with no event loop in between, so the copy has to be removed by the destructor
    // itself and not by work it leaves for later.
    QVERIFY(!QFileInfo::exists(copy));
    QTest::qWait(50); // what was under way has had its turn
    QVERIFY(!came);
}

void TstUploader::sends_only_to_the_home_pcs_own_address_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("address"); // empty: refused

    QTest::newRow("path and query") << u"127.0.0.1"_s << u"/upload?id=ab12"_s << u"http://127.0.0.1:8000/upload?id=ab12"_s;
    // A bare IPv6 address needs brackets in a URL; without them its colons would run into the
    // port.
    QTest::newRow("IPv6 host") << u"::1"_s << u"/upload?id=ab12"_s << u"http://[::1]:8000/upload?id=ab12"_s;
    QTest::newRow("host name") << u"home.local"_s << u"/u"_s << u"http://home.local:8000/u"_s;
    // A path with two leading slashes names a host of its own when a URL is resolved, so checking
    // only for a leading slash would let the file go elsewhere.
    QTest::newRow("another host") << u"127.0.0.1"_s << u"//evil.example/upload"_s << QString();
    QTest::newRow("a whole address") << u"127.0.0.1"_s << u"http://evil.example/upload"_s << QString();
    QTest::newRow("no leading slash") << u"127.0.0.1"_s << u"evil.example/upload"_s << QString();
    QTest::newRow("empty") << u"127.0.0.1"_s << QString() << QString();
    QTest::newRow("no host") << QString() << u"/upload"_s << QString();
}

void TstUploader::sends_only_to_the_home_pcs_own_address()
{
    QFETCH(QString, host);
    QFETCH(QString, path);
    QFETCH(QString, address);
    const QUrl url = Uploader::address(host, 8000, path);
    // A refused address is an invalid QUrl, which is turned into an empty string to match the
    // column.
    QCOMPARE(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), address);
    // Rows with a good address end here. So does the row without a host: its path is fine, and the
    // real bridge does have a host, so the upload below would not be refused.
    if (!address.isEmpty() || host.isEmpty())
        return;

    // A peer's answer with such a path sends nothing anywhere.
    _stub->set_handler(u"files.upload"_s, [path](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
        return QJsonObject{{u"path"_s, path}, {u"rel"_s, u"x.txt"_s}};
    });
    // Would accept the file if anything were sent, so an empty `puts` shows that the upload
    // stopped before the HTTP part.
    PutPeer put_peer(Peer::Done, 3);
    _bridge->port = put_peer.port();
    const Outcome outcome = _upload_all(QString(), {_file(u"x.txt"_s, 3)});
    QCOMPARE(outcome.error, u"집 PC가 알려 준 올릴 주소가 올바르지 않습니다"_s);
    QVERIFY(put_peer.puts.isEmpty());
}

void TstUploader::a_redirect_is_a_failure_and_never_followed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("how"); // all: upload_all; picture: upload_chat_image; put: put
    // Both statuses tell a client to repeat the same method with the same body, so following one
    // would send the whole file to the new address.
    for (const int status : {307, 308}) {
        for (const QString& how : {u"all"_s, u"picture"_s, u"put"_s})
            QTest::addRow("%d, %s", status, qPrintable(how)) << status << how;
    }
}

void TstUploader::a_redirect_is_a_failure_and_never_followed()
{
    QFETCH(int, status);
    QFETCH(QString, how);
    // The home PC (or anyone on the plain-http path) names a third host; the file must not reach it.
    PutPeer elsewhere(Peer::Done, 5);
    PutPeer home(Peer::Done, 5);
    home.redirect = status;
    // The target is a working peer that would say done, so a redirect that was followed would look
    // like a successful upload.
    home.location = "http://127.0.0.1:" + QByteArray::number(elsewhere.port()) + "/upload?offset=0";
    _bridge->port = home.port();
    const QString local = _file(u"secret.png"_s, 5);

    // A text no callback gives, so an error that was not delivered cannot pass for an empty one.
    QString error = u"never came"_s;
    bool came = false;
    if (how == u"all"_s) {
        const Outcome outcome = _upload_all(u"in"_s, {local});
        came = outcome.came;
        error = outcome.error;
        QCOMPARE(outcome.rels, QStringList());
    } else if (how == u"picture"_s) {
        _uploader->upload_chat_image(_bridge.get(), u"alice"_s, local, u"png"_s, {},
                                     [&](const QString& rel, const QString& e) {
                                         QCOMPARE(rel, QString());
                                         error = e, came = true;
                                     });
        QVERIFY(run_until([&] { return came; }));
    } else {
        // put() works on the caller's open file, which has to live until the callback; the wait
        // below keeps it in scope.
        QFile file(local);
        QVERIFY(file.open(QIODevice::ReadOnly));
        _uploader->put(_bridge.get(), &file, u"/upload?id=ab12"_s, {}, [&](const QString& e) { error = e, came = true; });
        QVERIFY(run_until([&] { return came; }));
    }
    QVERIFY(came);
    QCOMPARE(error, u"연결이 끊겼습니다 (%1)"_s.arg(status));
    // Exactly one PUT: the redirect is not followed, and it is not tried again at the old address
    // either.
    QCOMPARE(home.puts.size(), 1);
    QCOMPARE(elsewhere.connections, 0);
    QVERIFY(elsewhere.puts.isEmpty());
}

void TstUploader::picks_several_files_in_the_file_dialog()
{
    const QString a = _file(u"a.png"_s, 1);
    const QString b = _file(u"b.png"_s, 1);
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // One entry for each callback, so the test sees how often it came and can tell a cancelled
    // dialog, an empty list, from no answer.
    QList<QStringList> picked;
    const auto pick = [&] {
        QVERIFY(Uploader::pick(&window, u"올릴 파일"_s, [&](const QStringList& paths) { picked.append(paths); },
                               u"*.png, *.jpg"_s));
    };
    // Looked up anew at each use, since each pick() opens a dialog of its own as a child of the
    // window.
    const auto dialog = [&] { return window.findChild<QFileDialog*>(); };

    pick();
    QVERIFY(QTest::qWaitFor([&] { return dialog() && dialog()->isVisible(); }, WAIT_MS));
    QFileDialog* shown = dialog();
    QCOMPARE(shown->windowTitle(), u"올릴 파일"_s);
    QCOMPARE(shown->fileMode(), QFileDialog::ExistingFiles);
    // The caller separates patterns with commas, but a Qt name filter wants blanks; left as it
    // was, "*.png," would match no picture.
    QCOMPARE(shown->nameFilters(), QStringList{u"*.png *.jpg"_s});
    shown->setDirectory(QFileInfo(a).path());
    // Both files chosen in the list with the control key, then Open.
    auto* list = shown->findChild<QListView*>(u"listView"_s);
    // Reaches into Qt's own dialog by the name of its inner list view. A native dialog has no such
    // child, and the check below would then fail.
    auto* files = qobject_cast<QFileSystemModel*>(list ? list->model() : nullptr);
    QVERIFY(files);
    // The file system model fills in the background, so a valid index is not enough: the row must
    // also have been laid out, or the click would land nowhere.
    QVERIFY(QTest::qWaitFor([&] { return files->index(b).isValid() && !list->visualRect(files->index(b)).isEmpty(); }, WAIT_MS));
    for (const QString& path : {a, b})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualRect(files->index(path)).center());
    QTest::mouseClick(shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open), Qt::LeftButton);
    // The callback must not run inside the click on Open; it comes on a later turn of the event
    // loop.
    QVERIFY(picked.isEmpty()); // after the dialog's own input
    QVERIFY(QTest::qWaitFor([&] { return !picked.isEmpty(); }, WAIT_MS));
    QStringList chosen = picked.value(0);
    // The order of the chosen files is not part of the promise, so both lists are compared sorted.
    chosen.sort();
    QCOMPARE(chosen, (QStringList{a, b}));

    pick();
    QVERIFY(QTest::qWaitFor([&] { return dialog() && dialog()->isVisible(); }, WAIT_MS));
    QTest::keyClick(dialog(), Qt::Key_Escape);
    // Cancelling has to call back too, or a caller that waits for the choice would wait for ever.
    QVERIFY(QTest::qWaitFor([&] { return picked.size() == 2; }, WAIT_MS));
    QCOMPARE(picked.value(1), QStringList());
}

// Widgets are shown here, so the macro's QApplication is needed; a main without a GUI application
// would not do.
QTEST_MAIN(TstUploader)
#include "tst_uploader.moc"
