// Files fetched from the home PC by the stream protocol, saved into Downloads with the whole-file
// fallback, media played, and pictures decoded for showing: against the stand-in home server, and where
// the HTTP side must misbehave, against a small peer of the test's own.
#include "core/android_plugin.h"
#include "core/app_log.h"
#include "core/bridge_client.h"
#include "home/home_stub.h"
#include "work/work_fixture.h"
#include "work/viewer/file_fetch.h"
#include "work/viewer/stdout_capture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The longest single wait. It must stay well above the time-outs the tests give the fetcher, 300
// and 5000 ms, or the test would give up before the code does.
constexpr int WAIT_MS = 10000;

// How the test's HTTP peer answers a GET.
enum class Peer { Error500, CutShort, Silent, Redirect, Serve };

// Speaks just enough HTTP to answer a GET wrongly. It does not look at the path asked for, so
// tests judge by the number of connections and by what ends up on disk.
class BadPeer : public QObject {
public:
    // `location` matters for Redirect only. The server takes a free port on the loopback address,
    // which the tests then write into the bridge.
    explicit BadPeer(Peer mode, QByteArray location = {}) : _mode(mode), _location(std::move(location))
    {
        QVERIFY(_server.listen(QHostAddress::LocalHost));
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A GET has no body, so the blank line after the headers marks the end of the
                    // request; until it is seen nothing is answered.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // Silent has no branch below: its request is read and left without an answer,
                    // and only the fetcher's own time-out can end it.
                    if (_mode == Peer::Error500)
                        socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops");
                    if (_mode == Peer::Redirect)
                        socket->write("HTTP/1.1 302 Found\r\nLocation: " + _location + "\r\nContent-Length: 0\r\n\r\n");
                    // Four bytes no test file holds, so a client that wrongly came here would show
                    // it in the saved content.
                    if (_mode == Peer::Serve)
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nevil");
                    if (_mode == Peer::CutShort) {
                        // Promises 100000 bytes and sends 500, so the client can tell a cut
                        // transfer from a short file only by the declared length.
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(500, 'p'));
                        socket->flush();
                        // An orderly close: what was written still goes out first, so the client
                        // really does receive part of a body.
                        socket->disconnectFromHost();
                    }
                });
            }
        });
    }
    [[nodiscard]] int port() const { return _server.serverPort(); }
    // Counts connections in all modes, so a test can prove that a host was asked once or not at
    // all.
    int connections = 0;

private:
    Peer _mode;
    QByteArray _location;
    QTcpServer _server;
};

// What one save or fetch ended with.
struct Outcome {
    // False until a callback has run; this is what tells "no answer" from an answer with an empty
    // error.
    bool came = false;
    // The saved file's path, or in the test of refused addresses the address to play. A fetch into
    // memory leaves it empty and fills `body` instead.
    QString path;
    QByteArray body;
    QString error;
};

// Encodes a plain picture of the given size in memory. If Qt has no writer for the format, save()
// fails and the result is empty, so the WebP row needs Qt's WebP plugin.
QByteArray picture_bytes(int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// Each test starts the shared fixture (temporary folder, home stub and connected bridge) and a new
// FileFetch whose Downloads folder lies inside that temporary folder. A file is put on the stub's
// disk, saved or fetched over the bridge, and then compared on the local disk. To make the HTTP
// side fail, a test scripts the answer to `files.stream` and points the bridge's port at a
// BadPeer, while the bridge's own connection stays with the stub.
class TstFileFetch : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        _f.start();
        // The root is static, so it has to be set before anything is saved; otherwise files would
        // land in the real Downloads folder of whoever runs the tests.
        FileFetch::set_downloads_root(_f.dir->path() + u"/Downloads"_s);
        _fetch = std::make_unique<FileFetch>();
    }
    void cleanup()
    {
        // Plugin, root, opener and environment variable are shared by the whole process; a value
        // left behind would change the outcome of the tests that follow.
        AndroidPlugin::set_shared(nullptr);
        FileFetch::set_downloads_root(QString());
        // The playing test's opener writes to a local list by reference. An opener that does
        // nothing takes its place, so no later test reaches that list or starts a browser.
        FileFetch::opener = [](const QUrl&) {};
        qunsetenv("OFFICE_NO_SHELL_OPEN");
        // The fetcher was given the fixture's bridge as a bare pointer, so it goes before the
        // fixture is stopped.
        _fetch.reset();
        _f.stop();
    }

    void unique_path_counts_up_beside_taken_names_data();
    void unique_path_counts_up_beside_taken_names();
    void names_become_one_safe_path_component_data();
    void names_become_one_safe_path_component();
    void saves_through_the_stream_never_over_an_earlier_copy();
    void a_saved_file_gets_the_users_usual_permissions_data();
    void a_saved_file_gets_the_users_usual_permissions();
    void a_failed_stream_saves_through_the_fallback_data();
    void a_failed_stream_saves_through_the_fallback();
    void a_save_that_fails_both_ways_says_so_and_leaves_nothing();
    void a_save_with_no_place_to_write_says_where();
    void a_fallback_answer_names_the_file_safely();
    void fetches_only_from_the_home_pcs_own_address_data();
    void fetches_only_from_the_home_pcs_own_address();
    void plays_where_it_can_data();
    void plays_where_it_can();
    void an_in_app_player_releases_its_address_once();
    void decodes_pictures_for_showing_data();
    void decodes_pictures_for_showing();

private:
    [[nodiscard]] QString _downloads() const { return _f.dir->path() + u"/Downloads/quorvel/alice"_s; }

    // Writes straight to the stub's disk, without the bridge. The file is closed on return, so a
    // save that follows sees it whole.
    void _put(const QString& rel, const QByteArray& bytes)
    {
        const QString path = _f.stub->work_folder(u"alice"_s) + u'/' + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Starts a save and waits for its callback. The shared Outcome outlives this call, so a
    // callback after the limit does no harm; the caller then gets an empty Outcome with `came`
    // false.
    Outcome _save(const QString& rel)
    {
        auto outcome = std::make_shared<Outcome>();
        _fetch->save(_f.bridge.get(), u"alice"_s, rel, [outcome](const QString& path, const QString& error) {
            outcome->came = true;
            outcome->path = path;
            outcome->error = error;
        });
        if (!QTest::qWaitFor([&] { return outcome->came; }, WAIT_MS))
            return {};
        return *outcome;
    }

    // Every file in the employee's Downloads folder, hidden ones too.
    [[nodiscard]] QStringList _saved() const
    {
        // Hidden files are listed as well, so a temporary file that was left behind would show.
        return QDir(_downloads()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Gives empty bytes for a missing file as well as for an empty one, so tests check the path or
    // the error too.
    [[nodiscard]] static QByteArray _read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The stand-in answers `files.stream` with this path.
    void _stream_path(const QString& path)
    {
        // The path is captured by value because the handler runs later, when the request comes in.
        _f.stub->set_handler(u"files.stream"_s, [path](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{u"path"_s, path}};
        });
    }

    // Declared before the fetcher, so the fetcher is also destroyed first when the object goes.
    WorkFixture _f;
    std::unique_ptr<FileFetch> _fetch;
};

void TstFileFetch::unique_path_counts_up_beside_taken_names_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << u"report.pdf"_s << u"report.pdf"_s;
    // Counting starts at 2, the original being the first; the number goes before the extension.
    QTest::newRow("second") << QStringList{u"report.pdf"_s} << u"report.pdf"_s << u"report (2).pdf"_s;
    QTest::newRow("third") << QStringList{u"report.pdf"_s, u"report (2).pdf"_s} << u"report.pdf"_s
                           << u"report (3).pdf"_s;
    // Both the plain name and (2) are taken, so the search has to go on until it finds a free one
    // and cannot simply add 2.
    QTest::newRow("no extension") << QStringList{u"Makefile"_s, u"Makefile (2)"_s} << u"Makefile"_s
                                  << u"Makefile (3)"_s;
    // Only the last extension is split off: a.tar.gz becomes a.tar (2).gz. The next row shows that
    // a leading dot does not start an extension.
    QTest::newRow("last extension only") << QStringList{u"a.tar.gz"_s} << u"a.tar.gz"_s << u"a.tar (2).gz"_s;
    QTest::newRow("leading dot") << QStringList{u".env"_s} << u".env"_s << u".env (2)"_s;
    // The slash makes the test create a folder. Any entry of that name counts as taken, not just a
    // file.
    QTest::newRow("a folder of that name") << QStringList{u"notes/"_s} << u"notes"_s << u"notes (2)"_s;
}

void TstFileFetch::unique_path_counts_up_beside_taken_names()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString folder = _f.dir->path() + u"/taken"_s;
    QDir().mkpath(folder);
    for (const QString& t : std::as_const(taken)) {
        if (t.endsWith(u'/')) {
            QDir().mkpath(folder + u'/' + t);
            continue;
        }
        QFile file(folder + u'/' + t);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Only the returned path is compared; the numbers are chosen by looking at the folder, so the
    // entries have to exist before the call.
    QCOMPARE(FileFetch::unique_path(folder, name), folder + u'/' + expected);
}

void TstFileFetch::names_become_one_safe_path_component_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"보고서 v2.md"_s << u"보고서 v2.md"_s;
    // Each reserved character becomes one underscore, so the length stays the same.
    QTest::newRow("reserved characters") << u"a:b/c\\d?e*f\"g|h%i<j>k"_s << u"a_b_c_d_e_f_g_h_i_j_k"_s;
    // With the slashes gone the dots can no longer climb: "../../evil" turns into the single name
    // ".._.._evil", whose inner dots may stay.
    QTest::newRow("climbing") << u"../../evil"_s << u".._.._evil"_s;
    // Dots at the end are replaced one by one, so "." and "..", which mean folders, cannot
    // survive. The same rule turns "name. ." into "name___".
    QTest::newRow("dot dot") << u".."_s << u"__"_s;
    QTest::newRow("dot") << u"."_s << u"_"_s;
    // An empty name would make the path point at the folder itself, hence the underscore.
    QTest::newRow("empty") << u""_s << u"_"_s;
    QTest::newRow("trailing dots and blanks") << u"name. ."_s << u"name___"_s;
    QTest::newRow("control characters") << u"a\nb\tc"_s << u"a_b_c"_s;
}

void TstFileFetch::names_become_one_safe_path_component()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(FileFetch::safe_name(name), expected);
    // The employee's folder is one component below Downloads/quorvel, whatever the name.
    const QString root = _f.dir->path() + u"/Downloads/quorvel"_s;
    QCOMPARE(FileFetch::downloads_dir(name), root + u'/' + expected);
    // cleanPath resolves any ".." that was left, so a name that could climb or add a level would
    // give another parent than the root.
    QCOMPARE(QFileInfo(QDir::cleanPath(FileFetch::downloads_dir(name))).absolutePath(), root);
}

void TstFileFetch::saves_through_the_stream_never_over_an_earlier_copy()
{
    // 300 KiB, so the body is large enough to come in several reads rather than in one.
    const QByteArray bytes(300 * 1024, 'r');
    _put(u"docs/report.pdf"_s, bytes);
    for (const QString& expected : {u"report.pdf"_s, u"report (2).pdf"_s, u"report (3).pdf"_s}) {
        const Outcome saved = _save(u"docs/report.pdf"_s);
        QVERIFY(saved.came);
        QCOMPARE(saved.error, QString());
        QCOMPARE(saved.path, _downloads() + u'/' + expected);
        QCOMPARE(_read(saved.path).size(), bytes.size());
        // Compared with == inside QVERIFY, which keeps a failure from printing the content; the
        // size was compared just before for a readable message.
        QVERIFY(_read(saved.path) == bytes);
        // The user's usual permissions, as any new file of his gets them, not the owner-only ones of
        // the temporary file it was written in.
        QCOMPARE(QFileInfo(saved.path).permissions(), FileFetch::usual_permissions());
    }
    // Three saves, three files and nothing else. The numbered copies sort before the plain name
    // because a blank comes before a dot.
    QCOMPARE(_saved(), (QStringList{u"report (2).pdf"_s, u"report (3).pdf"_s, u"report.pdf"_s}));

    // A file that takes the chosen name while the save runs is left as it is.
    auto late = std::make_shared<Outcome>();
    // Returns before the transfer runs. The block below creates the clashing file before the event
    // loop turns again, so the name is taken after the save has begun.
    _fetch->save(_f.bridge.get(), u"alice"_s, u"docs/report.pdf"_s, [late](const QString& path, const QString& error) {
        *late = Outcome{true, path, {}, error};
    });
    {
        QFile taken(_downloads() + u"/report (4).pdf"_s);
        // NewOnly fails if the file exists, which also proves that the running save has not yet
        // put anything at that name.
        QVERIFY(taken.open(QIODevice::NewOnly));
        taken.write("mine");
    }
    QVERIFY(QTest::qWaitFor([&] { return late->came; }, WAIT_MS));
    QCOMPARE(late->error, QString());
    // The free name has to be settled again when the file is put in place; with (4) now taken the
    // copy becomes (5).
    QCOMPARE(late->path, _downloads() + u"/report (5).pdf"_s);
    QVERIFY(_read(late->path) == bytes);
    QCOMPARE(_read(_downloads() + u"/report (4).pdf"_s), QByteArray("mine"));
    for (const QString& name : {u"report (4).pdf"_s, u"report (5).pdf"_s})
        QVERIFY(QFile::remove(_downloads() + u'/' + name));
    // All the saves above came by the stream; a quiet use of the fallback would give the same
    // files and hide a broken stream.
    QVERIFY(!_f.stub->received_types().contains(u"files.download"_s));
    // Into memory, as a large picture comes.
    Outcome fetched;
    _fetch->fetch(_f.bridge.get(), u"alice"_s, u"docs/report.pdf"_s, [&](const QByteArray& body, const QString& error) {
        fetched = Outcome{true, {}, body, error};
    });
    QVERIFY(QTest::qWaitFor([&] { return fetched.came; }, WAIT_MS));
    QCOMPARE(fetched.error, QString());
    QVERIFY(fetched.body == bytes);
    // Saving asks for the file as such, not for playing.
    for (const QJsonObject& frame : _f.stub->received()) {
        if (frame.value(u"type"_s) == u"files.stream"_s)
            QCOMPARE(frame.value(u"any"_s), QJsonValue(true));
    }
}

void TstFileFetch::a_saved_file_gets_the_users_usual_permissions_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    // The mode is 0666 without the bits of the mask: 022 leaves 0644, 002 leaves 0664 and 077
    // leaves 0600.
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("002") << 002 << 0664;
    QTest::newRow("077") << 077 << 0600;
}

void TstFileFetch::a_saved_file_gets_the_users_usual_permissions()
{
    QFETCH(int, mask);
    QFETCH(int, mode);
    const mode_t before = ::umask(mode_t(mask));
    // The umask belongs to the process and a failed check returns early, so a guard puts the old
    // one back on every way out.
    const auto back = qScopeGuard([before] { ::umask(before); });
    _put(u"docs/mode.txt"_s, "mode");
    const Outcome saved = _save(u"docs/mode.txt"_s);
    QVERIFY(saved.came);
    QCOMPARE(saved.error, QString());
    // Asks the system for the raw mode, so the check does not lean on the function that computes
    // the usual permissions.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(saved.path).constData(), &st), 0);
    // st_mode also holds the file type; the mask keeps only the nine permission bits.
    QCOMPARE(int(st.st_mode & 0777), mode);
}

void TstFileFetch::a_failed_stream_saves_through_the_fallback_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no address") << u"no address"_s;
    QTest::newRow("500") << u"500"_s;
    QTest::newRow("cut short") << u"cut short"_s;
    QTest::newRow("silent") << u"silent"_s;
    // The stream itself works here, but the body is over the fetcher's limit.
    QTest::newRow("over the body limit") << u"too large"_s;
    QTest::newRow("address of another host") << u"elsewhere"_s;
    QTest::newRow("redirected to another host") << u"redirect"_s;
}

void TstFileFetch::a_failed_stream_saves_through_the_fallback()
{
    QFETCH(QString, how);
    const QByteArray bytes(5000, 'f');
    _put(u"clip.mp4"_s, bytes);
    std::unique_ptr<BadPeer> peer;
    // This row fails at the first step: the stub refuses to give a stream address at all, so there
    // is no HTTP request.
    if (how == u"no address"_s)
        _f.stub->set_failure(u"files.stream"_s, u"no streams here"_s);
    if (how == u"500"_s || how == u"cut short"_s || how == u"silent"_s) {
        peer = std::make_unique<BadPeer>(how == u"500"_s ? Peer::Error500
                                         : how == u"silent"_s ? Peer::Silent : Peer::CutShort);
        _stream_path(u"/stream/x"_s);
        _f.bridge->port = peer->port(); // the bridge itself stays on the stand-in
        // Short where the time-out is what ends the attempt; in the other rows it must not come
        // before the peer's answer.
        _fetch->set_timeout_ms(how == u"silent"_s ? 300 : 5000);
    }
    std::unique_ptr<BadPeer> elsewhere;
    if (how == u"redirect"_s) {
        elsewhere = std::make_unique<BadPeer>(Peer::Serve);
        // The redirect leads to a peer that does answer 200, so a client that followed it would
        // save those four bytes and not fall back.
        peer = std::make_unique<BadPeer>(Peer::Redirect, "http://127.0.0.1:" + QByteArray::number(elsewhere->port()) + "/x");
        _stream_path(u"/stream/x"_s);
        _f.bridge->port = peer->port();
    }
    // 1000 against a file of 5000 bytes. The save still succeeds, so the limit holds for the
    // stream and not for the fallback's answer.
    if (how == u"too large"_s)
        _fetch->set_max_body(1000);
    if (how == u"elsewhere"_s)
        _stream_path(u"//example.org/clip.mp4"_s);

    QStringList log;
    // The sink is shared by the whole process and writes to a local list, so it is taken off again
    // right after the save, before any check can leave the test.
    AppLog::set_sink([&log](const QString& line) { log.append(line); });
    const Outcome saved = _save(u"clip.mp4"_s);
    AppLog::set_sink({});
    QVERIFY(saved.came);
    QCOMPARE(saved.error, QString());
    QCOMPARE(saved.path, _downloads() + u"/clip.mp4"_s);
    if (how == u"500"_s) {
        // One line for the failed stream and none for the save, which succeeded in the end.
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).contains(u"level=WARN tag=files"_s) && log.at(0).contains(u"http=500 "_s)
                     && log.at(0).contains(u"msg=\"받기 실패\""_s),
                 qPrintable(log.at(0)));
    }
    QVERIFY(_read(saved.path) == bytes);
    // The fallback has to give the same permissions as the stream does; a temporary file's
    // owner-only ones would show here.
    QCOMPARE(QFileInfo(saved.path).permissions(), FileFetch::usual_permissions());
    QCOMPARE(_saved(), QStringList{u"clip.mp4"_s}); // nothing partial beside it
    // The fallback is asked exactly once, whatever went wrong with the stream.
    QCOMPARE(_f.stub->received_types().count(u"files.download"_s), 1);
    // The stream is not tried a second time before falling back. The silent row is left out of
    // this count.
    if (peer && how != u"silent"_s)
        QCOMPARE(peer->connections, 1);
    // Not even a connection may reach the other host, since the request alone would tell it the
    // address asked for.
    if (elsewhere)
        QCOMPARE(elsewhere->connections, 0);
}

void TstFileFetch::a_save_that_fails_both_ways_says_so_and_leaves_nothing()
{
    _put(u"big.bin"_s, QByteArray(2000, 'b'));
    _fetch->set_max_body(1000);
    // With the stream over its limit and the fallback refused, both ways fail; the message carries
    // the fallback's reason, the last one known.
    _f.stub->set_failure(u"files.download"_s, u"too big"_s);
    const Outcome failed = _save(u"big.bin"_s);
    QVERIFY(failed.came);
    QCOMPARE(failed.error, u"저장하지 못했습니다: too big"_s);
    // A stream that was broken off must take its temporary file with it; hidden files are counted
    // here too.
    QCOMPARE(_saved(), QStringList());

    // A peer's long reason is cut to what the note can show.
    _f.stub->set_failure(u"files.download"_s, QString(5000, u'w'));
    const Outcome wordy = _save(u"big.bin"_s);
    QVERIFY(wordy.came);
    // 5000 characters came and fewer than 1000 may be shown, with the beginning kept because that
    // is where a reason starts.
    QVERIFY2(wordy.error.startsWith(u"저장하지 못했습니다: www"_s) && wordy.error.size() < 1000, qPrintable(wordy.error.left(80)));
    QCOMPARE(_saved(), QStringList());

    // A fallback answer that is not Base64 writes nothing either.
    _f.stub->clear_script();
    _f.stub->set_handler(u"files.download"_s, [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
        // The blank and the exclamation mark are outside the Base64 alphabet. A lenient decoder
        // would skip them and save rubbish, so this needs strict decoding.
        return QJsonObject{{u"name"_s, u"big.bin"_s}, {u"base64"_s, u"not base64!"_s}};
    });
    const Outcome garbled = _save(u"big.bin"_s);
    QVERIFY(garbled.came);
    QVERIFY2(garbled.error.startsWith(u"저장하지 못했습니다: "_s), qPrintable(garbled.error));
    QCOMPARE(_saved(), QStringList());
}

void TstFileFetch::a_save_with_no_place_to_write_says_where()
{
    _put(u"a.txt"_s, "a");
    // Downloads lies below a file: no folder can be made there.
    const QString blocked = _f.dir->path() + u"/blocked"_s;
    // An ordinary file stands where the Downloads folder should be, so making folders below it
    // fails even for a user with all rights.
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    FileFetch::set_downloads_root(blocked);
    QStringList log;
    AppLog::set_sink([&log](const QString& line) { log.append(line); });
    const Outcome failed = _save(u"a.txt"_s);
    AppLog::set_sink({});
    QVERIFY(failed.came);
    // The text names the full path that was wanted, so the user can see which place is not
    // writable.
    QCOMPARE(failed.error, u"저장하지 못했습니다 (그 자리에 파일을 만들 수 없어요): %1/quorvel/alice/a.txt"_s.arg(blocked));
    // Two lines because both ways need the same folder: the stream cannot begin to write, and then
    // the fallback's content cannot be stored.
    QCOMPARE(log.size(), 2);
    QVERIFY2(log.at(0).contains(u"msg=\"받기 시작 실패\""_s), qPrintable(log.at(0)));
    QVERIFY2(log.at(1).contains(u"msg=\"저장 실패\""_s), qPrintable(log.at(1)));
}

void TstFileFetch::a_fallback_answer_names_the_file_safely()
{
    _f.stub->set_failure(u"files.stream"_s, u"no streams here"_s);
    _f.stub->set_handler(u"files.download"_s, [](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
        // The name comes from the answer and not from the path asked for, so it needs the same
        // cleaning as any other name.
        return QJsonObject{{u"name"_s, u"../../evil"_s}, {u"base64"_s, QString::fromLatin1(QByteArray("x").toBase64())}};
    });
    const Outcome saved = _save(u"a.txt"_s);
    QVERIFY(saved.came);
    QCOMPARE(saved.error, QString());
    // One component inside the employee's folder: the slashes have become underscores, and the
    // file was not written two levels higher.
    QCOMPARE(saved.path, _downloads() + u"/.._.._evil"_s);
    QCOMPARE(_read(saved.path), QByteArray("x"));
}

void TstFileFetch::fetches_only_from_the_home_pcs_own_address_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("another host") << u"//example.org/x"_s;
    // Refused although the host is the right one: a path is expected, and a whole address could
    // name any port.
    QTest::newRow("full address") << u"http://127.0.0.1:1/x"_s;
    QTest::newRow("other scheme") << u"file:///etc/passwd"_s;
    QTest::newRow("relative") << u"stream/x"_s;
    QTest::newRow("empty") << u""_s;
}

void TstFileFetch::fetches_only_from_the_home_pcs_own_address()
{
    QFETCH(QString, path);
    _stream_path(path);
    Outcome outcome;
    // a.txt is not on the stub's disk; the scripted answer comes before any look at the file, so
    // only the address decides the outcome.
    _fetch->fetch(_f.bridge.get(), u"alice"_s, u"a.txt"_s, [&](const QByteArray& body, const QString& error) {
        outcome = Outcome{true, {}, body, error};
    });
    QVERIFY(QTest::qWaitFor([&] { return outcome.came; }, WAIT_MS));
    QCOMPARE(outcome.error, u"집 PC가 알려 준 받을 주소가 올바르지 않습니다"_s);
    QVERIFY(outcome.body.isEmpty());

    Outcome play;
    // Playing checks the address by the same rule. It reports the same reason behind its own
    // prefix and hands over an empty address.
    _fetch->play_address(_f.bridge.get(), u"alice"_s, u"a.mp4"_s,
                         [&](const QUrl& address, const QString&, const QString& error) {
                             play = Outcome{true, address.toString(), {}, error};
                         });
    QVERIFY(QTest::qWaitFor([&] { return play.came; }, WAIT_MS));
    QCOMPARE(play.path, QString());
    QCOMPARE(play.error, u"재생하지 못했습니다: 집 PC가 알려 준 받을 주소가 올바르지 않습니다"_s);
}

void TstFileFetch::plays_where_it_can_data()
{
    QTest::addColumn<bool>("no_shell_open");
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<QString>("note");
    const QString browser = u"브라우저에서 재생합니다. 다 보면 quorvel 로 돌아오세요.\n(주소는 2시간 동안만 쓸 수 있습니다)"_s;
    QTest::newRow("desktop") << false << false << browser;
    QTest::newRow("printed") << true << false << browser;
    // The environment variable goes before the plugin: the address is printed even where the app
    // could play it itself.
    QTest::newRow("printed before the app's player") << true << true << browser;
    QTest::newRow("the app's player") << false << true << u"앱 안에서 재생합니다 (파일을 저장하지 않습니다)"_s;
}

void TstFileFetch::plays_where_it_can()
{
    QFETCH(bool, no_shell_open);
    QFETCH(bool, plugin);
    QFETCH(QString, note);
    // The blank in the name has to survive as an escape in the address, which is compared fully
    // encoded below.
    _put(u"clips/a b.mp4"_s, "mp4");
    FakeAndroidPlugin fake;
    fake.set_present(plugin);
    AndroidPlugin::set_shared(&fake);
    if (no_shell_open)
        qputenv("OFFICE_NO_SHELL_OPEN", "1");
    QList<QUrl> opened;
    // Takes the place of the real opener, so the test records the address instead of starting a
    // browser.
    FileFetch::opener = [&](const QUrl& url) { opened.append(url); };

    QUrl address;
    QString server_path;
    bool came = false;
    _fetch->play_address(_f.bridge.get(), u"alice"_s, u"clips/a b.mp4"_s,
                         [&](const QUrl& a, const QString& p, const QString& error) {
                             QCOMPARE(error, QString());
                             address = a;
                             server_path = p;
                             came = true;
                         });
    QVERIFY(QTest::qWaitFor([&] { return came; }, WAIT_MS));
    QCOMPARE(address.host(), u"127.0.0.1"_s);
    // The address is built on the bridge's own host and port; the server supplies only the path.
    QCOMPARE(address.port(), int(_f.stub->port()));
    QVERIFY(server_path.startsWith(HomeStub::STREAM_PATH));
    // Asked for playing: no `any`.
    QVERIFY(!_f.stub->received().constLast().contains(u"any"_s));

    QString shown;
    // play() returns its note at once, and what it prints comes through the C library's stdout, so
    // the descriptor is swapped just for this call.
    const QString out = stdout_of([&] { shown = _fetch->play(_f.bridge.get(), address, server_path, u"a b.mp4"_s); });
    QCOMPARE(shown, note);
    const QString text = address.toString(QUrl::FullyEncoded);
    QCOMPARE(out, no_shell_open ? u"[play] "_s + text + u'\n' : QString());
    // Exactly one of the three ways is taken in each row: the printed line, the opener or the
    // plugin. This check and its neighbours prove that the other two stay unused.
    QCOMPARE(opened, (!no_shell_open && !plugin) ? QList<QUrl>{address} : QList<QUrl>{});
    const bool in_app = plugin && !no_shell_open;
    QCOMPARE(fake.ops(), in_app ? QStringList{u"playVideo"_s} : QStringList{});
    // The player gets the encoded address as text, and the plain name as its title. The same text
    // comes back when the video is closed.
    if (in_app)
        QCOMPARE(fake.calls().at(0).args, (QVariantList{text, u"a b.mp4"_s}));
}

void TstFileFetch::an_in_app_player_releases_its_address_once()
{
    FakeAndroidPlugin fake;
    AndroidPlugin::set_shared(&fake);
    const QUrl first(u"http://127.0.0.1:%1/stream/one?name=a.mp4"_s.arg(_f.stub->port()));
    // A second address is left open, so the test can see that closing one does not release the
    // other.
    const QUrl second(u"http://127.0.0.1:%1/stream/two?name=b.mp4"_s.arg(_f.stub->port()));
    (void)_fetch->play(_f.bridge.get(), first, u"/stream/one?name=a.mp4"_s, u"a.mp4"_s);
    (void)_fetch->play(_f.bridge.get(), second, u"/stream/two?name=b.mp4"_s, u"b.mp4"_s);
    _f.stub->clear_received();

    // The player names the address it has closed; that is looked up to find the server path to
    // release.
    emit fake.video_closed(first.toString(QUrl::FullyEncoded));
    // A repeated signal must not send a second release, so the entry has to be removed at the
    // first one. An address that was not played, as on the next line, sends nothing.
    emit fake.video_closed(first.toString(QUrl::FullyEncoded));
    emit fake.video_closed(u"http://127.0.0.1:1/never-played"_s);
    // Whatever else might come would come before the answer to a request sent now.
    _f.sync();

    // The probe comes last, so exactly one release was sent before it, and none came from the
    // repeated or the unknown address.
    QCOMPARE(_f.stub->received_types(), (QStringList{u"files.stream.close"_s, u"sync.probe"_s}));
    QCOMPARE(_f.stub->received().at(0).value(u"path"_s).toString(), u"/stream/one?name=a.mp4"_s);
    // Only the second video is still held, under its encoded address as the key.
    QCOMPARE(_fetch->video_paths().keys(), QStringList{second.toString(QUrl::FullyEncoded)});
}

void TstFileFetch::decodes_pictures_for_showing_data()
{
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QByteArray>("base64");
    QTest::addColumn<QSize>("shown"); // empty: unsupported
    QTest::addColumn<bool>("nearest");
    // The longer side is limited to 2048 and the other follows: 4096 x 1024 is halved to 2048 x
    // 512.
    QTest::newRow("wide png scaled") << u"image/png"_s << picture_bytes(4096, 1024, "PNG").toBase64()
                                     << QSize(2048, 512) << false;
    // 1000 * 2048 / 3000 is 682.67 and becomes 682, so the shorter side is cut down and not
    // rounded.
    QTest::newRow("tall jpeg scaled") << u"image/jpeg"_s << picture_bytes(1000, 3000, "JPEG").toBase64()
                                      << QSize(682, 2048) << false;
    // A small picture keeps its size, and it is to be drawn without smoothing so that its pixels
    // stay sharp.
    QTest::newRow("small png in pixels") << u"image/png"_s << picture_bytes(200, 100, "PNG").toBase64()
                                         << QSize(200, 100) << true;
    // One side over the limit is enough for smoothing: the height here is only 10.
    QTest::newRow("257 smooth") << u"image/png"_s << picture_bytes(257, 10, "PNG").toBase64() << QSize(257, 10)
                                << false;
    QTest::newRow("webp") << u"image/webp"_s << picture_bytes(64, 64, "WEBP").toBase64() << QSize(64, 64) << true;
    QTest::newRow("gif") << u"image/gif"_s << picture_bytes(64, 64, "GIF").toBase64() << QSize() << false;
    // The content must be what the type says; good PNG data under the JPEG type is refused rather
    // than detected.
    QTest::newRow("png named jpeg") << u"image/jpeg"_s << picture_bytes(64, 64, "PNG").toBase64() << QSize()
                                    << false;
    // This row fails at decoding the Base64, the next one, whose Base64 is fine, only at reading
    // the picture. Both have to end in a null image.
    QTest::newRow("not base64") << u"image/png"_s << QByteArray("%%%") << QSize() << false;
    QTest::newRow("not a picture") << u"image/png"_s << QByteArray("hello").toBase64() << QSize() << false;
}

void TstFileFetch::decodes_pictures_for_showing()
{
    QFETCH(QString, mime);
    QFETCH(QByteArray, base64);
    QFETCH(QSize, shown);
    QFETCH(bool, nearest);
    const QImage image = FileFetch::decode_picture(mime, base64);
    // A default QSize is -1 x -1 and so not valid; that is how a row says that no picture is
    // expected. Its `nearest` value is not used.
    if (!shown.isValid()) {
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), shown);
    QCOMPARE(FileFetch::nearest(image), nearest);
}

QTEST_MAIN(TstFileFetch)
#include "tst_file_fetch.moc"
