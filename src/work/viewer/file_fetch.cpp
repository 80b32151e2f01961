/*
 * Brings files from the home PC and hands its media to a player. Fetching and saving both go
 * through _stream, which asks the bridge for an address and gives it to a Transfer; the Transfer
 * collects the body in memory or in a temporary file that land renames once it is complete. A save
 * whose stream fails goes on to _download_old, which gets the same file inside a bridge answer.
 * Playing fetches nothing here: play_address gets the address, play picks the player, and the
 * table filled by remember lets on_video_closed release it later.
 */
#include "work/viewer/file_fetch.h"

#include "core/android_plugin.h"
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/ios_ui.h"
#include "core/lang.h"
#include "core/peer_text.h"
#include "work/upload/uploader.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString TAG = u"files"_s;
QString g_downloads_root;

// A failure answer whose error text is cut to what a note line can show.
QJsonObject trimmed(QJsonObject answer)
{
    // The answer is a copy, so the caller's object stays as it was; an error that is missing or
    // not a string passes through unchanged.
    if (const QJsonValue error = answer.value(u"error"_s); error.isString())
        answer.insert(u"error"_s, PeerText::cut(error.toString(), PeerText::BLOCK));
    return answer;
}

QString text_of(const QUrl& address)
{
    // The players are given this spelling and remember uses it as its key, so both must come from
    // here: an address spelled otherwise would not be found when its player closes.
    return address.toString(QUrl::FullyEncoded);
}

// A temporary file beside `target`, open for writing, removed unless it lands.
std::unique_ptr<QTemporaryFile> temp_beside(const QString& target)
{
    // The temporary file shares the target's folder so that landing is a rename within one folder,
    // not a copy between file systems. Qt replaces the XXXXXX with characters that make the name
    // unique.
    auto temp = std::make_unique<QTemporaryFile>(QFileInfo(target).absolutePath() + u"/.quorvel-XXXXXX.part"_s);
    (void)temp->open(); // the caller asks isOpen()
    return temp;
}

// Gives the whole temporary file the first free path unique_path makes of `name` in `folder` (the
// target chosen at the start, unless a file took it meanwhile); a rename never replaces a file. The
// path it landed at, or empty.
QString land(QTemporaryFile* temp, const QString& folder, const QString& name)
{
    // The free name is looked up again now because a long transfer may lie between the first
    // choice and this point. When the rename fails, auto-removal is still on, so the temporary
    // file goes away with its owner.
    const QString at = FileFetch::unique_path(folder, name);
    if (!temp->rename(at))
        return {};
    temp->setAutoRemove(false); // it is the saved file now
    // A temporary file is made for the owner alone; a saved download gets what any new file of the
    // user's gets (read and write as the user's file-creation mask allows).
    QFile::setPermissions(at, FileFetch::usual_permissions());
    return at;
}

} // namespace

// One HTTP GET of a stream address, into memory or into a file beside `to_file`.
class FileFetch::Transfer : public QObject {
public:
    using Done = std::function<void(const QByteArray& body, const QString& landed, const QString& error)>;

    // With `to_file` the body lands there, or beside it under `name` counted up.
    Transfer(FileFetch* owner, QUrl address, QString to_file, QString name, Done done)
        : QObject(owner), _owner(owner), _address(std::move(address)), _to_file(std::move(to_file)),
          _name(std::move(name)), _done(std::move(done))
    {
    }

    ~Transfer() override
    {
        if (_reply) {
            _reply->disconnect(this);
            _reply->abort();
            _reply->deleteLater();
        }
    }

    // Runs once per Transfer. The file is opened before the request is sent, so a folder that
    // cannot be written costs no download; that failure reaches `done` before start returns.
    void start()
    {
        if (!_to_file.isEmpty()) {
            _file = temp_beside(_to_file);
            if (!_file->isOpen())
                return _cannot_start(_file->errorString());
        }
        QNetworkRequest request(_address);
        request.setRawHeader("Accept-Language", Lang::current().toLatin1());
        // Qt counts this timeout while no bytes move, so a slow transfer that keeps moving may
        // last longer than the value.
        request.setTransferTimeout(_owner->_timeout_ms);
        // A redirect could lead anywhere; the home PC's own address is the only one fetched.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        _reply = _owner->_nam->get(request);
        if (!_reply)
            return _cannot_start(u"no request"_s);
        // A declared length over the limit ends the transfer before its body is read. An answer
        // without a length passes here and is held to the limit by the running count in _take.
        connect(_reply, &QNetworkReply::metaDataChanged, this, [this] {
            bool known = false;
            const qint64 length = _reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && length > _owner->_max_body)
                _give_up(Cut::TooLarge);
        });
        connect(_reply, &QNetworkReply::readyRead, this, &Transfer::_take);
        connect(_reply, &QNetworkReply::finished, this, &Transfer::_finished);
    }

private:
    // Why this object itself ended the transfer. The first reason is kept, so that _finished can
    // tell its own abort from a broken connection and choose the error text.
    enum class Cut { No, TooLarge, WriteFailed };

    void _cannot_start(const QString& why)
    {
        AppLog::warn(TAG, u"받기 시작 실패"_s, {{u"err"_s, why}});
        _finish({}, {}, FileFetch::tr("받기를 시작하지 못했습니다"));
    }

    // The reason must be set before the abort, because abort emits finished at once and _finished
    // reads `_cut` during that call.
    void _give_up(Cut cut)
    {
        if (_cut == Cut::No)
            _cut = cut;
        _reply->abort();
    }

    void _take()
    {
        if (_cut != Cut::No)
            return;
        const QByteArray part = _reply->readAll();
        // The part is counted before it is stored: with a limit of 100 bytes, 90 received and a
        // part of 20, the sum of 110 ends the transfer and the part is written nowhere. Exactly
        // 100 is still accepted.
        _received += part.size();
        if (_received > _owner->_max_body)
            return _give_up(Cut::TooLarge);
        if (_file) {
            // A short write counts as a failure too, since going on would leave a hole in the
            // saved file.
            if (_file->write(part) != part.size())
                return _give_up(Cut::WriteFailed);
        } else {
            _body.append(part);
        }
    }

    void _finished()
    {
        // The last bytes may still be unread when the reply finishes. Reading them can itself hit
        // the limit or a write error, so this has to come before `_cut` is tested below.
        if (_cut == Cut::No && _reply->isOpen())
            _take();
        // The pointer is cleared so the destructor does not abort a reply that has ended. The
        // reply is deleted later because this code runs inside its own signal.
        QNetworkReply* reply = std::exchange(_reply, nullptr);
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A redirect ends here as a failure: it is not followed, so a 302 may carry no network
        // error but lies outside 200 to 299.
        if (_cut != Cut::No || reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            AppLog::warn(TAG, u"받기 실패"_s, {{u"http"_s, status}, {u"result"_s, int(reply->error())}});
            // The limit is shown in whole units of 1024 * 1024 bytes: the default MAX_BODY gives
            // 512.
            if (_cut == Cut::TooLarge)
                return _finish({}, {}, FileFetch::tr("파일이 너무 커서 받지 않았습니다 (최대 %1 MB)")
                                           .arg(_owner->_max_body / (1024 * 1024)));
            if (_cut == Cut::WriteFailed)
                return _finish({}, {}, FileFetch::tr("받은 파일을 쓰지 못했습니다: %1").arg(_file->errorString()));
            return _finish({}, {}, FileFetch::tr("집 PC에서 받아 오지 못했습니다 (연결이 끊겼을 수 있어요)"));
        }
        if (!_file)
            return _finish(std::exchange(_body, {}), {}, {});
        // Flushing first brings out a write error still hidden in the buffer, such as a full disk,
        // before the file takes its final name.
        if (!_file->flush())
            return _finish({}, {}, FileFetch::tr("받은 파일을 쓰지 못했습니다: %1").arg(_file->errorString()));
        // The folder comes from `_to_file` but the name from `_name`, which carries no count. If
        // "a (2).txt" was chosen at the start and has been taken since, counting from "a.txt"
        // gives "a (3).txt" and not "a (2) (2).txt".
        const QString landed = land(_file.get(), QFileInfo(_to_file).absolutePath(), _name);
        if (landed.isEmpty())
            return _finish({}, {}, FileFetch::tr("받은 파일을 쓰지 못했습니다: %1").arg(_file->errorString()));
        _finish({}, landed, {});
    }

    // Every ending passes through here, and the exchange lets `done` run once at most. It is
    // called last, from a local variable, because the callback may free the FileFetch and this
    // object with it; nothing may touch a member after it.
    void _finish(const QByteArray& body, const QString& landed, const QString& error)
    {
        _file.reset(); // a file that did not land goes with it
        deleteLater();
        if (auto done = std::exchange(_done, nullptr))
            done(body, landed, error);
    }

    FileFetch* _owner;
    const QUrl _address;
    const QString _to_file;
    const QString _name;
    Done _done;
    QNetworkReply* _reply = nullptr;
    // Null when the body is kept in memory; _take and _finished choose their way by this.
    std::unique_ptr<QTemporaryFile> _file;
    QByteArray _body;
    // Counted apart from `_body`, which stays empty when the body goes into a file.
    qint64 _received = 0;
    Cut _cut = Cut::No;
};

std::function<void(const QUrl&)> FileFetch::opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };

FileFetch::FileFetch(QObject* parent) : QObject(parent), _nam(new QNetworkAccessManager(this)) {}

FileFetch::~FileFetch() = default;

void FileFetch::fetch(BridgeClient* bridge, const QString& employee, const QString& path, Done done,
                      const QString& to_file)
{
    // Without `to_file` the name is empty as well, but it goes unused because the Transfer then
    // opens no file.
    _stream(bridge, employee, path, to_file, QFileInfo(to_file).fileName(),
            [done = std::move(done)](const QByteArray& body, const QString&, const QString& error) {
                done(body, error);
            });
}

void FileFetch::_stream(BridgeClient* bridge, const QString& employee, const QString& path, const QString& to_file,
                        const QString& name, std::function<void(const QByteArray&, const QString&, const QString&)> done)
{
    // Here `done` runs before the call returns, so a caller must have its own state ready before
    // it asks.
    if (!bridge)
        return done({}, {}, Failure::tr(Failure::NOT_CONNECTED));
    const QJsonObject args{{u"name"_s, employee}, {u"path"_s, path}, {u"any"_s, true}};
    // Host and port are copied now, so the answer is matched with the PC that was asked and the
    // bridge is not touched again. The guarded pointer covers a FileFetch freed while the answer
    // was on its way; `done` is then not called.
    bridge->request(u"files.stream"_s, args, [alive = QPointer<FileFetch>(this), host = bridge->host,
                                              port = bridge->port, to_file, name, done](const QJsonObject& answer) {
        if (!alive)
            return;
        if (!answer.value(u"ok"_s).toBool())
            return done({}, {}, Failure::reason(trimmed(answer), tr("주소를 받지 못했습니다")));
        const QString server_path = answer.value(u"result"_s).toObject().value(u"path"_s).toString();
        const QUrl address = Uploader::address(host, port, server_path);
        // The path comes from the other side, so what is built from it is checked before a request
        // is made. The log line gives a fixed reason and leaves the path out.
        if (!address.isValid()) {
            AppLog::warn(TAG, u"받기 시작 실패"_s, {{u"err"_s, u"not a path of the home PC"_s}});
            return done({}, {}, tr("집 PC가 알려 준 받을 주소가 올바르지 않습니다"));
        }
        (new Transfer(alive, address, to_file, name, done))->start();
    });
}

void FileFetch::save(BridgeClient* bridge, const QString& employee, const QString& path, Saved done)
{
    const QString folder = downloads_dir(employee);
    QDir().mkpath(folder);
    const QString name = safe_name(QFileInfo(path).fileName());
    // Two names are passed on: the free path as it stands now, and the plain name from which land
    // counts again if that path gets taken.
    _stream(bridge, employee, path, unique_path(folder, name), name,
            [this, alive = QPointer<FileFetch>(this), bridge = QPointer<BridgeClient>(bridge), employee, path,
             done](const QByteArray&, const QString& landed, const QString& error) {
                // Any stream failure leads to the older request, a missing bridge included. The
                // stream's own error text is dropped, and the user sees the one _download_old
                // reports.
                if (error.isEmpty())
                    return done(landed, {});
                if (alive)
                    _download_old(bridge, employee, path, done);
            });
}

void FileFetch::_download_old(BridgeClient* bridge, const QString& employee, const QString& path, Saved done)
{
    const QString what = tr("저장하지 못했습니다");
    if (!bridge)
        return done({}, Failure::of(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)), what));
    const QJsonObject args{{u"name"_s, employee}, {u"path"_s, path}};
    bridge->request(u"files.download"_s, args, [alive = QPointer<FileFetch>(this), employee, path, what,
                                                 done](const QJsonObject& answer) {
        if (!alive)
            return;
        if (!answer.value(u"ok"_s).toBool())
            return done({}, Failure::of(trimmed(answer), what));
        const QJsonObject result = answer.value(u"result"_s).toObject();
        const QJsonValue base64 = result.value(u"base64"_s);
        // Strict decoding refuses data with a foreign character, where the default would skip it
        // and save a damaged file.
        const auto decoded = QByteArray::fromBase64Encoding(base64.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        // The type is tested as well because a missing value turns into an empty string, which
        // decodes without error and would be saved as an empty file.
        if (!base64.isString() || !decoded)
            return done({}, Failure::of(Failure::answer(tr("집 PC가 보낸 파일을 읽을 수 없어요")), what));
        const QString given = result.value(u"name"_s).toString();
        // A name given by the home PC is cleaned like one of our own, so "a/b.txt" becomes
        // "a_b.txt" and stays inside the folder.
        const QString name = safe_name(given.isEmpty() ? QFileInfo(path).fileName() : given);
        const QString folder = downloads_dir(employee);
        QDir().mkpath(folder);
        const QString target = unique_path(folder, name);
        const std::unique_ptr<QTemporaryFile> temp = temp_beside(target);
        // The tests run in this order: nothing is written to a file that did not open, and only a
        // complete, flushed file gets to land.
        const bool written = temp->isOpen() && temp->write(decoded.decoded) == decoded.decoded.size() && temp->flush();
        const QString landed = written ? land(temp.get(), folder, name) : QString();
        if (landed.isEmpty()) {
            AppLog::warn(TAG, u"저장 실패"_s, {{u"err"_s, temp->errorString()}});
            return done({}, tr("저장하지 못했습니다 (그 자리에 파일을 만들 수 없어요): %1").arg(target));
        }
        done(landed, {});
    }, DOWNLOAD_TIMEOUT_SEC);
}

void FileFetch::play_address(BridgeClient* bridge, const QString& employee, const QString& path, Address done)
{
    const QString what = tr("재생하지 못했습니다");
    if (!bridge)
        return done({}, {}, Failure::of(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)), what));
    const QJsonObject args{{u"name"_s, employee}, {u"path"_s, path}};
    bridge->request(u"files.stream"_s, args, [alive = QPointer<FileFetch>(this), host = bridge->host,
                                              port = bridge->port, what, done](const QJsonObject& answer) {
        if (!alive)
            return;
        if (!answer.value(u"ok"_s).toBool())
            return done({}, {}, Failure::of(trimmed(answer), what));
        const QString server_path = answer.value(u"result"_s).toObject().value(u"path"_s).toString();
        const QUrl address = Uploader::address(host, port, server_path);
        if (!address.isValid())
            return done({}, {}, Failure::of(Failure::answer(tr("집 PC가 알려 준 받을 주소가 올바르지 않습니다")), what));
        // The server path goes along with the address because files.stream.close needs it; play
        // stores the pair.
        done(address, server_path, {});
    });
}

QString FileFetch::play(BridgeClient* bridge, const QUrl& address, const QString& server_path,
                        const QString& file_name)
{
    const QString browser_note =
        tr("브라우저에서 재생합니다. 다 보면 quorvel 로 돌아오세요.\n(주소는 2시간 동안만 쓸 수 있습니다)");
    // This comes before any player is looked for, so with the variable set nothing opens and no
    // address is remembered.
    if (!qEnvironmentVariableIsEmpty("OFFICE_NO_SHELL_OPEN")) {
        std::printf("[play] %s\n", text_of(address).toUtf8().constData());
        std::fflush(stdout);
        return browser_note;
    }
    AndroidPlugin& plugin = AndroidPlugin::shared();
    if (plugin.present()) {
        // The signal is connected and the address stored before the player starts, so a close that
        // comes quickly still finds its entry. The iOS branch keeps the same order.
        _watch_player(&plugin);
        _close_bridge = bridge;
        remember(address, server_path);
        plugin.playVideo(text_of(address), file_name);
        return tr("앱 안에서 재생합니다 (파일을 저장하지 않습니다)");
    }
    if (IosUI::available()) {
        IosUI& shell = IosUI::shared();
        // The shell is connected only the first time, as each further connect would deliver every
        // close once more.
        if (_ios_watched != &shell) {
            _ios_watched = &shell;
            connect(&shell, &IosUI::video_closed, this, &FileFetch::on_video_closed);
        }
        _close_bridge = bridge;
        remember(address, server_path);
        shell.play_video(text_of(address), file_name);
        return tr("앱 안에서 재생합니다 (파일을 저장하지 않습니다)");
    }
    // An address opened elsewhere is never closed by the app: it simply expires.
    if (opener)
        opener(address);
    return browser_note;
}

void FileFetch::_watch_player(AndroidPlugin* plugin)
{
    // Replaying with the same plugin adds no second connection. If the plugin was destroyed,
    // `_watched` has become null by itself, and the new one is connected with nothing to
    // disconnect.
    if (_watched == plugin)
        return;
    if (_watched)
        disconnect(_watched, &AndroidPlugin::video_closed, this, &FileFetch::on_video_closed);
    _watched = plugin;
    connect(plugin, &AndroidPlugin::video_closed, this, &FileFetch::on_video_closed);
}

void FileFetch::remember(const QUrl& address, const QString& server_path)
{
    _video_paths.insert(text_of(address), server_path);
}

void FileFetch::on_video_closed(const QString& address)
{
    // Taking the entry out makes the release happen once: a second close, or one for an unknown
    // address, yields an empty path and sends nothing. The entry goes even when the bridge no
    // longer exists.
    const QString server_path = _video_paths.take(address);
    if (!server_path.isEmpty() && _close_bridge)
        _close_bridge->request(u"files.stream.close"_s, {{u"path"_s, server_path}});
}

void FileFetch::set_downloads_root(const QString& folder)
{
    g_downloads_root = folder;
}

QString FileFetch::downloads_dir(const QString& employee)
{
    QString root = g_downloads_root;
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (root.isEmpty())
        root = AppPaths::user_dir();
    // Cleaning the root drops a trailing slash: "/data/dl/" with the employee "a/b" gives
    // "/data/dl/quorvel/a_b". The folder is not created here; the saving methods do that.
    return QDir::cleanPath(root) + u"/quorvel/"_s + safe_name(employee);
}

QFileDevice::Permissions FileFetch::usual_permissions()
{
    QFileDevice::Permissions out = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                   QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                   QFileDevice::ReadOther | QFileDevice::WriteOther;
#ifdef Q_OS_UNIX
    // The mask can only be read by setting it, so it is put to 0 and restored at once; nothing
    // that creates files may come between the two calls. A mask of 022 removes the write bits of
    // group and others, leaving 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (mask & S_IWGRP)
        out &= ~QFileDevice::WriteGroup;
    if (mask & S_IRGRP)
        out &= ~QFileDevice::ReadGroup;
    if (mask & S_IWOTH)
        out &= ~QFileDevice::WriteOther;
    if (mask & S_IROTH)
        out &= ~QFileDevice::ReadOther;
    if (mask & S_IWUSR)
        out &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (mask & S_IRUSR)
        out &= ~(QFileDevice::ReadOwner | QFileDevice::ReadUser);
#endif
    return out;
}

QString FileFetch::safe_name(const QString& name)
{
    static const QString UNSAFE = u":/\\?*\"|%<>"_s;
    QString out = name;
    // Characters are replaced one for one, so the length stays the same: ".." ends as "__" and
    // "a:b. " as "a_b__".
    for (QChar& c : out) {
        if (UNSAFE.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    }
    // "", "." and ".." name no file of their own, and a name ending in a dot or a blank is not kept
    // as given everywhere.
    for (qsizetype i = out.size() - 1; i >= 0 && (out.at(i) == u'.' || out.at(i) == u' '); --i)
        out[i] = u'_';
    return out.isEmpty() ? u"_"_s : out;
}

QString FileFetch::unique_path(const QString& folder, const QString& name)
{
    const QString base = folder + u'/';
    // A leading dot starts a name, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    // The count goes before the last extension only: "a.tar.gz" becomes "a.tar (2).gz". In ".env"
    // the dot is at 0, so the whole name is the stem and the result is ".env (2)".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // The existence test follows links and says no for one whose target is gone, so links are
    // asked about separately; their name is taken all the same.
    auto taken = [](const QString& p) { return QFileInfo::exists(p) || QFileInfo(p).isSymLink(); };
    QString path = base + name;
    for (int n = 2; taken(path); ++n)
        path = base + stem + u" ("_s + QString::number(n) + u')' + ext;
    return path;
}

QString FileFetch::home_tilde(const QString& path)
{
    const QString home = qEnvironmentVariable("HOME");
    // With an empty home, the prefix tested below would be "/" alone, and every absolute path
    // would be shown as if it lay under "~".
    if (home.isEmpty() || home == u"/"_s)
        return path;
    if (path == home)
        return u"~"_s;
    // The slash belongs to the comparison: with the home "/home/u", "/home/u/a" becomes "~/a"
    // while "/home/u2/a" stays as it is.
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

QString FileFetch::saved_note(const QString& saved_path)
{
    return tr("저장했습니다: %1").arg(home_tilde(saved_path));
}

QImage FileFetch::decode_picture(const QString& mime, const QByteArray& base64)
{
    const auto bytes = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    return bytes ? picture_from_bytes(mime, *bytes) : QImage();
}

QImage FileFetch::picture_from_bytes(const QString& mime, const QByteArray& bytes)
{
    static const QHash<QString, QByteArray> FORMATS = {
        {u"image/png"_s, "png"}, {u"image/jpeg"_s, "jpeg"}, {u"image/webp"_s, "webp"}};
    // The type must match a key exactly; any other spelling finds no format and gives a null image
    // before a byte is decoded.
    const QByteArray format = FORMATS.value(mime);
    if (format.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false); // bytes of another type are not this picture
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const qint64 side = std::max(image.width(), image.height());
    if (side <= PICTURE_SIDE)
        return image;
    // Both sides shrink by the same ratio: 4096 x 1024 becomes 2048 x 512. The lower bound of 1
    // keeps a very thin picture visible, as 10000 x 2 would otherwise get a height of 0.
    const int w = int(std::max<qint64>(1, image.width() * PICTURE_SIDE / side));
    const int h = int(std::max<qint64>(1, image.height() * PICTURE_SIDE / side));
    return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool FileFetch::nearest(const QImage& image)
{
    return std::max(image.width(), image.height()) <= PIXEL_SIDE;
}
