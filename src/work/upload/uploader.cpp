/*
 * Sends local files to the home PC by reserving a target over the bridge and then putting the
 * bytes over HTTP. A Run leads one call through its steps: open the file (Android content is first
 * copied to the cache), reserve, hand the open file to a Sender, then take the next file. The
 * Sender alternates between _next and _answered until the server says done. Both live on event
 * loop callbacks and belong to the Uploader, directly or through a Run, so freeing it stops them.
 * put uses a Sender alone, for a target already reserved.
 */
#include "work/upload/uploader.h"

#include "core/android_plugin.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/lang.h"
#include "core/peer_text.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString CONTENT_SCHEME = u"content://"_s;
// More than any reply of the home PC needs; a larger one is cut off.
constexpr qint64 MAX_REPLY_BYTES = 64 * 1024;

// Clears the path after deleting, so the several cleanup places of a Run may call it again without
// effect.
void remove_file(QString* path)
{
    if (!path->isEmpty())
        QFile::remove(*path);
    path->clear();
}

} // namespace

// Sends one open file's bytes to an upload address, chunk after chunk; `done` gets the error, empty
// once the home PC said it holds the whole file.
class Uploader::Sender : public QObject {
public:
    // The size is fixed here: a file that shrinks later fails with a short read, and bytes added
    // later are not sent. Reading goes on from the file's current position, so it must stand at
    // its beginning.
    Sender(Uploader* owner, QFile* file, QUrl address, Progress progress, std::function<void(const QString&)> done,
           QObject* parent)
        : QObject(parent), _owner(owner), _file(file), _size(file->size()), _address(std::move(address)),
          _progress(std::move(progress)), _done(std::move(done))
    {
    }

    ~Sender() override
    {
        if (_reply) {
            // abort() emits finished at once, which would call _answered on an object being
            // destroyed, so the connections go first.
            _reply->disconnect(this);
            _reply->abort();
            _reply->deleteLater();
        }
    }

    // The first chunk; `done` may come before this returns.
    void start() { _next(); }
    // put needs this because its handler captures the sender, which must therefore exist first.
    void set_done(std::function<void(const QString&)> done) { _done = std::move(done); }

private:
    void _next()
    {
        // A 10 MiB file goes out as 4, 4 and 2 MiB at offsets 0, 4194304 and 8388608. With nothing
        // left, n is 0 and an empty body is sent: the only request of an empty file, or a last
        // chance for the server to say done.
        const qint64 n = std::min(CHUNK, _size - _offset);
        const QByteArray bytes = n > 0 ? _file->read(n) : QByteArray();
        if (bytes.size() != n)
            return _finish(Uploader::tr("고른 파일을 읽지 못했습니다"));
        QUrl url = _address;
        QUrlQuery query(url);
        query.addQueryItem(u"offset"_s, QString::number(_offset));
        url.setQuery(query);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/octet-stream"_s);
        request.setRawHeader("Accept-Language", Lang::current().toLatin1());
        request.setTransferTimeout(_owner->_timeout_ms);
        // Qt would send the body again to whatever host a 307 or 308 names: the file goes to the home PC's
        // own address or nowhere, and a redirect is answered as the failure its status is.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        _reply = _owner->_nam->put(request, bytes);
        if (!_reply)
            return _finish(Uploader::tr("보내기를 시작하지 못했습니다"));
        // abort() leads to finished with an error set, so an oversized reply ends in _answered as
        // a failure.
        connect(_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > MAX_REPLY_BYTES)
                _reply->abort();
        });
        connect(_reply, &QNetworkReply::finished, this, [this, n] { _answered(n); });
    }

    void _answered(qint64 n)
    {
        // _reply is emptied first because _next stores a new one there; deleteLater because this
        // runs inside the reply's own signal.
        QNetworkReply* reply = _reply;
        _reply = nullptr;
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject answer =
            reply->isOpen() ? QJsonDocument::fromJson(reply->read(MAX_REPLY_BYTES)).object() : QJsonObject();
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            const QString error = answer.value(u"error"_s).toString();
            return _finish(error.isEmpty() ? Uploader::tr("연결이 끊겼습니다 (%1)").arg(status)
                                           : PeerText::cut(error, PeerText::BLOCK));
        }
        _offset += n;
        // The progress handler may free this sender, and the steps after it use members, so they
        // need this check.
        const QPointer<Sender> alive(this);
        // For 10 MiB the handler hears 40, 80 and 100; an empty file gives 100 without a division
        // by zero.
        if (_progress)
            _progress(_size == 0 ? 100 : int(_offset * 100 / _size));
        if (!alive)
            return;
        if (answer.value(u"done"_s).toBool())
            return _finish(QString());
        // Comes after the done test, so an empty chunk can still complete the upload. Without this
        // stop, _next would go on sending empty chunks.
        if (n == 0)
            return _finish(Uploader::tr("집 PC가 파일을 다 받았다고 알리지 않았습니다"));
        _next();
    }

    void _finish(const QString& error)
    {
        // Once only; whoever hears it may free this sender.
        if (auto done = std::exchange(_done, nullptr))
            done(error);
    }

    Uploader* _owner;
    QFile* _file;
    const qint64 _size;
    const QUrl _address;
    Progress _progress;
    std::function<void(const QString&)> _done;
    qint64 _offset = 0;
    QPointer<QNetworkReply> _reply;
};

// One call of upload_all or upload_chat_image, from its first file to its result.
class Uploader::Run : public QObject {
public:
    Run(Uploader* owner, BridgeClient* bridge, QString employee) : QObject(owner), _owner(owner), _bridge(bridge),
          _employee(std::move(employee))
    {
    }

    ~Run() override
    {
        // The sender goes first because it points to _file, a member destroyed before QObject
        // frees the children. The file is closed before its copy is removed, as some platforms
        // refuse to delete an open file.
        delete _sender;
        _file.close();
        remove_file(&_copy);
    }

    // upload_all
    QString folder;
    QStringList paths;
    Status status;
    // Being set also marks the run as an upload_all run: start and the sender's handler choose
    // their way by it.
    AllDone all_done;
    // upload_chat_image
    QString ext;
    Progress progress;
    OneDone one_done;

    void start()
    {
        // Waiting for the event loop keeps the result from coming before the public call returns;
        // a run freed meanwhile never starts.
        QTimer::singleShot(0, this, [this] { all_done ? _next_file() : _chat_picture(); });
    }

private:
    // Takes the file at _index, or ends with success when none is left, so an empty list succeeds
    // with no rels.
    void _next_file()
    {
        if (_index == paths.size())
            return _end(QString());
        const QString path = paths.at(_index);
        if (!path.startsWith(CONTENT_SCHEME))
            return _open_and_reserve(path, QFileInfo(path).fileName());
        AndroidPlugin& plugin = AndroidPlugin::shared();
        if (!plugin.present())
            return _end(Uploader::tr("이 파일은 읽을 수 없어요"));
        QString name = plugin.displayName(path);
        if (name.isEmpty())
            name = u"upload-%1"_s.arg(QDateTime::currentSecsSinceEpoch());
        // A frame for the screen before the copy, which may take a while.
        QTimer::singleShot(0, this, [this, path, name] {
            _copy = AndroidPlugin::shared().copyToCache(path);
            if (_copy.isEmpty())
                return _end(Uploader::tr("고른 파일을 읽지 못했습니다"));
            _open_and_reserve(_copy, name);
        });
    }

    void _open_and_reserve(const QString& local, const QString& name)
    {
        // A cache copy of 0 bytes counts as unreadable, while an ordinary local file of 0 bytes is
        // uploaded.
        if (!_open(local) || (!_copy.isEmpty() && _file.size() == 0))
            return _end(Uploader::tr("고른 파일을 읽지 못했습니다"));
        _reserve(name, true);
    }

    [[nodiscard]] bool _open(const QString& local)
    {
        _file.setFileName(local);
        return _file.open(QIODevice::ReadOnly);
    }

    // `first` is true for the file's own name and false for the stamped one, so a file gets at
    // most two reservations: report.pdf, then for instance report-143005.pdf. A second "exists"
    // ends the run as an error.
    void _reserve(const QString& name, bool first)
    {
        const QJsonObject args{{u"name"_s, _employee}, {u"dir"_s, folder}, {u"filename"_s, name},
                               {u"size"_s, double(_file.size())}, {u"overwrite"_s, false}};
        _ask(u"files.upload"_s, args, [this, name, first](const QString& path, const QString& rel,
                                                          const QString& error) {
            if (error == u"exists"_s && first)
                return _reserve(Uploader::stamped(name, QTime::currentTime().toString(u"HHmmss"_s)), false);
            if (!error.isEmpty())
                return _end(error);
            const int number = int(_index) + 1;
            _send(path, rel, [this, number](int percent) {
                if (status)
                    status(Uploader::tr("올리는 중... (%1/%2) %3%").arg(number).arg(paths.size()).arg(percent));
            });
        });
    }

    // Leaves _copy empty, so the cleanup closes the caller's picture but does not delete it.
    void _chat_picture()
    {
        if (!_open(paths.value(0)))
            return _end(Uploader::tr("고른 파일을 읽지 못했습니다"));
        const QJsonObject args{{u"name"_s, _employee}, {u"ext"_s, ext}, {u"size"_s, double(_file.size())}};
        _ask(u"chat.image"_s, args, [this](const QString& path, const QString& rel, const QString& error) {
            if (!error.isEmpty())
                return _end(error);
            _send(path, rel, progress);
        });
    }

    // A reservation: `then` gets the answer's path and rel, or the error.
    void _ask(const QString& type, const QJsonObject& args,
              std::function<void(const QString&, const QString&, const QString&)> then)
    {
        if (!_bridge)
            return then({}, {}, Failure::tr(Failure::NOT_CONNECTED));
        // The answer may come after this run is gone, and `then` holds a plain pointer to it, so
        // the QPointer is checked first.
        _bridge->request(type, args, [alive = QPointer<Run>(this), then](const QJsonObject& answer) {
            if (!alive)
                return;
            if (!answer.value(u"ok"_s).toBool())
                return then({}, {}, Failure::reason(answer, Uploader::tr("올리지 못했습니다")));
            // A missing path becomes an empty string, which address refuses, so _send ends the run
            // with an error.
            const QJsonObject result = answer.value(u"result"_s).toObject();
            then(result.value(u"path"_s).toString(), result.value(u"rel"_s).toString(), QString());
        });
    }

    void _send(const QString& path, const QString& rel, Progress progress_of_file)
    {
        const QUrl address = _bridge ? Uploader::address(_bridge->host, _bridge->port, path) : QUrl();
        if (!address.isValid())
            return _end(Uploader::tr("집 PC가 알려 준 올릴 주소가 올바르지 않습니다"));
        _sender = new Sender(_owner, &_file, address, std::move(progress_of_file), [this, rel](const QString& error) {
            // This runs inside the sender's own _finish, so the sender is freed later. File and
            // copy are released before _next_file, which uses both members again.
            _sender->deleteLater();
            _sender = nullptr;
            _file.close();
            remove_file(&_copy);
            if (!error.isEmpty())
                return _end(error);
            _rels.append(rel);
            ++_index;
            all_done ? _next_file() : _end(QString());
        }, this);
        // _sender must be set before this call: a failed first read runs the handler above before
        // start returns.
        _sender->start();
    }

    // Results leave a run only through here. On failure upload_all still gets the rels finished so
    // far, while a chat picture gets an empty rel.
    void _end(const QString& error)
    {
        _file.close();
        remove_file(&_copy);
        deleteLater();
        if (auto done = std::exchange(all_done, nullptr))
            return done(_rels, error);
        if (auto done = std::exchange(one_done, nullptr))
            done(error.isEmpty() ? _rels.value(0) : QString(), error);
    }

    Uploader* _owner;
    QPointer<BridgeClient> _bridge;
    const QString _employee;
    QFile _file;
    QString _copy; // the cache copy of Android content, deleted when its file ends
    qsizetype _index = 0;
    QStringList _rels;
    Sender* _sender = nullptr;
};

Uploader::Uploader(QObject* parent) : QObject(parent), _nam(new QNetworkAccessManager(this)) {}

Uploader::~Uploader()
{
    // The runs first: their senders hold replies of the HTTP client.
    const QObjectList children = this->children();
    // Walks a copy of the list, since each delete changes the real one. Senders found here come
    // from put; a run frees its own.
    for (QObject* child : children) {
        if (dynamic_cast<Run*>(child) || dynamic_cast<Sender*>(child))
            delete child;
    }
}

bool Uploader::pick(QWidget* parent, const QString& title, std::function<void(const QStringList&)> done,
                    const QString& filters, bool several)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // "*.png, *.jpg" becomes "*.png *.jpg", the space-separated form Qt reads as patterns.
    if (!filters.isEmpty())
        dialog->setNameFilter(filters.split(u',', Qt::SkipEmptyParts).replaceInStrings(u" "_s, QString()).join(u' '));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        const QStringList paths = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        // The dialog deletes itself on closing, so the timer hangs on qApp and the paths are read
        // beforehand.
        QTimer::singleShot(0, qApp, [done, paths] { done(paths); });
    });
    dialog->open();
    return true;
}

void Uploader::upload_all(BridgeClient* bridge, const QString& employee, const QString& folder,
                          const QStringList& paths, Status status, AllDone done)
{
    auto* run = new Run(this, bridge, employee);
    run->folder = folder;
    run->paths = paths;
    run->status = std::move(status);
    run->all_done = std::move(done);
    run->start();
}

void Uploader::upload_chat_image(BridgeClient* bridge, const QString& employee, const QString& local,
                                 const QString& ext, Progress progress, OneDone done)
{
    auto* run = new Run(this, bridge, employee);
    run->paths = {local};
    run->ext = ext;
    run->progress = std::move(progress);
    run->one_done = std::move(done);
    run->start();
}

void Uploader::put(BridgeClient* bridge, QFile* file, const QString& path, Progress progress,
                   std::function<void(const QString&)> done)
{
    const QUrl url = bridge ? address(bridge->host, bridge->port, path) : QUrl();
    if (!url.isValid()) {
        // This failure also waits for the event loop, so `done` is not called before put returns.
        QTimer::singleShot(0, this, [done] { done(tr("집 PC가 알려 준 올릴 주소가 올바르지 않습니다")); });
        return;
    }
    auto* sender = new Sender(this, file, url, std::move(progress), {}, this);
    sender->set_done([sender, done](const QString& error) {
        sender->deleteLater();
        done(error);
    });
    QTimer::singleShot(0, sender, &Sender::start);
}

// Scheme, host and port are set here from the caller's values; only path and query come from the
// server's answer, and a fragment is dropped.
QUrl Uploader::address(const QString& host, int port, const QString& path)
{
    // Only a path and query of the home PC's own server: nothing a peer sends may name another host.
    if (host.isEmpty() || port <= 0 || port > 65535 || !path.startsWith(u'/') || path.startsWith(u"//"_s))
        return {};
    const QUrl ref(path, QUrl::StrictMode);
    if (!ref.isValid() || !ref.isRelative() || !ref.authority().isEmpty())
        return {};
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    // The encoded form is carried over, so an escape such as %2F does not turn into a real slash.
    url.setPath(ref.path(QUrl::FullyEncoded), QUrl::StrictMode);
    if (ref.hasQuery())
        url.setQuery(ref.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QString Uploader::stamped(const QString& name, const QString& hhmmss)
{
    // The last extension stays at the end; a leading dot starts a name, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    // "archive.tar.gz" becomes "archive.tar-143005.gz"; ".env" (dot at 0) and "notes" (dot at -1)
    // get the stamp at the end.
    if (dot <= 0)
        return name + u'-' + hhmmss;
    return name.left(dot) + u'-' + hhmmss + name.mid(dot);
}
