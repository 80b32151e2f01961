// HomeStub: uploads into the employees' work folders. `files.upload` and `chat.image` reserve the target
// and answer the HTTP path that takes the bytes; PUT <path>&offset=N brings them chunk by chunk into a
// partial file outside the work folders, which moves into place only once it is whole.
#include "home/home_stub.h"
#include "home/home_stub_http.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>
#include <functional>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace {

// Relative to the work folder, with "/" between the parts: `chat.image` splits it there to make
// the folders and puts it before the file name to form the key in `_images`.
const QString IMAGES_DIR = u".quorvel/images"_s;
const QStringList PICTURE_EXTS = {u"png"_s, u"jpg"_s, u"jpeg"_s, u"webp"_s, u"gif"_s};

// A byte count given on the wire: a whole number from 0 up.
bool byte_count(const QJsonValue& v, qint64* out)
{
    // JSON numbers are doubles, so whole values are picked out by comparing with floor(): 12
    // passes, 12.5 doesn't. The upper bound lies below 2^53, where a double still holds every
    // whole number exactly, so the conversion to qint64 loses nothing.
    const double d = v.toDouble(-1);
    if (!v.isDouble() || !std::isfinite(d) || d < 0 || d != std::floor(d) || d > 1e15)
        return false;
    *out = qint64(d);
    return true;
}

// The name is appended to a folder path, so it must not lead to another folder. The backslash is
// refused as it separates folders on Windows, and the null character because it ends a path in
// system calls.
bool file_name_ok(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(u'\\')
           && !name.contains(QChar(0));
}

// Walks (and makes) the folders below `root`; false with *error when one is a symbolic link or a file.
// `say` gives a failure text in Korean and keeps its English for the connections that read English.
bool enter_folders(const QString& root, const QStringList& parts, QString* folder, QString* error,
                   const std::function<QString(const QString&, const QString&)>& say)
{
    // Only the parts below `root` are checked, not `root` itself. With no parts the result is
    // `root`.
    QString at = root;
    for (const QString& part : parts) {
        at += u'/' + part;
        const QFileInfo info(at);
        // Has to come before exists(), which follows links: a link to a missing target would look
        // like a folder still to be made.
        if (info.isSymLink()) {
            *error = say(u"심볼릭 링크에는 올릴 수 없어요"_s, u"a symbolic link is not a folder to upload into"_s);
            return false;
        }
        if (info.exists() && !info.isDir()) {
            *error = say(u"\"%1\"은(는) 폴더가 아니에요"_s.arg(part), u"\"%1\" is not a folder"_s.arg(part));
            return false;
        }
        // One level at a time, so that each part has been looked at before the next is made below
        // it. Folders made before a failure stay.
        if (!info.exists() && !QDir().mkdir(at)) {
            *error = say(u"\"%1\" 폴더를 만들지 못했어요"_s.arg(part), u"cannot make the folder \"%1\""_s.arg(part));
            return false;
        }
    }
    *folder = at;
    return true;
}

// Uses the system's generator because the letters form the upload id, and the id is all that
// _put_chunk asks for to find an upload. bounded() leaves out its upper limit, so the index stays
// within the alphabet.
QString random_letters(int n)
{
    static const QString ALPHABET = u"abcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString out;
    for (int i = 0; i < n; ++i)
        out += ALPHABET.at(QRandomGenerator::system()->bounded(int(ALPHABET.size())));
    return out;
}

} // namespace

// One reserved upload, held by a shared pointer in `_uploads` under its id. `received` stays
// between 0 and `size` and is also the write position in `part`. When the last pointer goes, the
// QTemporaryFile deletes its file unless auto-removal was switched off.
struct HomeStub::Upload {
    QString name;     // the employee
    QString target;   // the absolute path the file takes once whole
    QString rel;      // its path in the work folder
    // The size announced at the reservation. The upload is whole when `received` reaches it, so
    // the client sends no closing request.
    qint64 size = 0;
    qint64 received = 0;
    // Looked at again when the file moves into place, since the target may have appeared after the
    // reservation.
    bool overwrite = false;
    bool picture = false; // a chat picture, kept for `chat.image.get` too
    std::unique_ptr<QTemporaryFile> part;
    QTimer* expiry = nullptr; // a child of the stand-in
};

// Splits a folder path from the wire into plain names; false if it is absolute, has a drive letter
// or a backslash, or climbs with "..". Empty parts and "." are dropped: "a//./b" gives a and b. An
// empty path gives no parts, which means the work folder itself.
bool HomeStub::folder_parts(const QString& dir, QStringList* parts)
{
    const bool drive = dir.size() >= 2 && dir.at(1) == u':' && dir.at(0).isLetter();
    if (dir.startsWith(u'/') || drive || dir.contains(u'\\') || dir.contains(QChar(0)))
        return false;
    parts->clear();
    for (const QString& part : dir.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".."_s)
            return false;
        if (part != u"."_s)
            parts->append(part);
    }
    return true;
}

// The configured folder, made if need be, or else a temporary one made at the first call and
// reused from then on. QTemporaryDir removes that one when its last owner goes.
QString HomeStub::data_folder() const
{
    if (!_options.data_dir.isEmpty()) {
        QDir().mkpath(_options.data_dir);
        return QFileInfo(_options.data_dir).absoluteFilePath();
    }
    if (!_data_tmp)
        _data_tmp = std::make_shared<QTemporaryDir>();
    return _data_tmp->path();
}

// Empty for a name that is no employee. The folder is made and filled the first time someone asks
// for it; once it exists it isn't filled again, so a demo file deleted later doesn't come back.
QString HomeStub::work_folder(const QString& name) const
{
    if (_index_of(name) < 0)
        return {};
    const QString folder = data_folder() + u"/work/"_s + name;
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder)) {
        _seed_work_folder(folder);
        _put_card_files(name, _handoffs); // what the demo cards link is there
    }
    return folder;
}

// Opens the partial file, files the record under a new id and returns the path for the PUT
// requests. An empty result means *error is set and nothing was reserved. The callers have checked
// `target` before.
QString HomeStub::_open_upload(const QString& name, const QString& target, const QString& rel, qint64 size,
                               bool overwrite, bool picture, QString* error)
{
    // Beside the work folders under the same data folder, because the final rename can't cross
    // from one file system to another.
    const QString partial = data_folder() + u"/partial"_s;
    QDir().mkpath(partial);
    auto upload = std::make_shared<Upload>();
    upload->part = std::make_unique<QTemporaryFile>(partial + u"/upload-XXXXXX"_s);
    if (!upload->part->open()) {
        *error = _say(u"올리는 중인 파일을 만들지 못했어요: %1"_s.arg(upload->part->errorString()),
                      u"cannot make the partial file: %1"_s.arg(upload->part->errorString()));
        return {};
    }
    upload->name = name;
    upload->target = target;
    upload->rel = rel;
    upload->size = size;
    upload->overwrite = overwrite;
    upload->picture = picture;
    QString id;
    do
        id = random_letters(32);
    while (_uploads.contains(id));
    upload->expiry = new QTimer(this);
    upload->expiry->setSingleShot(true);
    // An option of 0 or less becomes 1 ms, so an abandoned upload expires in any case.
    upload->expiry->setInterval(std::max(1, _options.upload_expiry_ms));
    // Captures the id and not the record. If the upload is gone by then, _drop_upload finds
    // nothing and does nothing.
    connect(upload->expiry, &QTimer::timeout, this, [this, id] { _drop_upload(id); });
    upload->expiry->start();
    _uploads.insert(id, upload);
    return UPLOAD_PATH + u"?id="_s + id;
}

// Takes the record out of the map. A caller that holds its own shared pointer, as _put_chunk does,
// can go on reading the record until it lets go; the partial file lasts as long.
void HomeStub::_drop_upload(const QString& id)
{
    // The partial file goes with the record. Deferred, as the expiry timer may be the caller.
    if (const std::shared_ptr<Upload> upload = _uploads.take(id))
        upload->expiry->deleteLater();
}

void HomeStub::_install_upload_handlers()
{
    const auto say = [this](const QString& ko, const QString& en) { return _say(ko, en); };
    _handlers.insert(u"files.upload"_s, [this, say](const QJsonObject& req, Session& session, QString* error,
                                               QString* code) {
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return QJsonObject();
        const QString name = req.value(u"name"_s).toString();
        const QJsonValue dir = req.value(u"dir"_s);
        const QString filename = req.value(u"filename"_s).toString();
        const QJsonValue overwrite = req.value(u"overwrite"_s);
        qint64 size = 0;
        QStringList parts;
        *code = u"bad_request"_s;
        if ((!dir.isUndefined() && !dir.isNull() && !dir.isString()) || !HomeStub::folder_parts(dir.toString(), &parts)) {
            *error = _say(u"`dir`는 작업 폴더 안의 폴더여야 해요"_s, u"`dir` must be a folder inside the work folder"_s);
            return QJsonObject();
        }
        if (!req.value(u"filename"_s).isString() || !file_name_ok(filename)) {
            *error = _say(u"`filename`은 폴더 없는 파일 이름이어야 해요"_s, u"`filename` must be a file name without folders"_s);
            return QJsonObject();
        }
        if (!byte_count(req.value(u"size"_s), &size)) {
            *error = _say(u"`size`는 바이트 수(정수)여야 해요"_s, u"`size` must be a whole number of bytes"_s);
            return QJsonObject();
        }
        if (!overwrite.isUndefined() && !overwrite.isBool()) {
            *error = _say(u"`overwrite`는 true나 false여야 해요"_s, u"`overwrite` must be true or false"_s);
            return QJsonObject();
        }
        QString folder;
        // Follows the checks of the request's fields because it may create folders, which a
        // malformed request shouldn't leave behind.
        if (!enter_folders(work_folder(name), parts, &folder, error, say))
            return QJsonObject();
        const QString target = folder + u'/' + filename;
        const QFileInfo info(target);
        // isDir() and exists() follow a link, so a link is asked for by itself; otherwise one that
        // points to a file would pass as a plain file.
        if (info.isSymLink() || info.isDir()) {
            *error = _say(u"\"%1\"은(는) 바꿔 쓸 수 있는 파일이 아니에요"_s.arg(filename), u"\"%1\" is not a file that can be replaced"_s.arg(filename));
            return QJsonObject();
        }
        if (info.exists() && !overwrite.toBool()) {
            *error = u"exists"_s;
            *code = u"exists"_s;
            return QJsonObject();
        }
        // Built from the cleaned parts and not from the text sent: `dir` "a/./b" with "x.txt"
        // gives "a/b/x.txt".
        const QString rel = (parts + QStringList{filename}).join(u'/');
        const QString path = _open_upload(name, target, rel, size, overwrite.toBool(), false, error);
        if (path.isEmpty()) {
            *code = u"internal"_s;
            return QJsonObject();
        }
        // The code was set to `bad_request` ahead of the checks so that each refusal carries it.
        // It has to be emptied here, or a success would go out with an error code.
        code->clear();
        return QJsonObject{{u"path"_s, path}, {u"rel"_s, rel}};
    });

    // Unlike `files.upload`, the client gives only the extension and the size; folder and file
    // name are chosen here and come back in `rel`.
    _handlers.insert(u"chat.image"_s, [this, say](const QJsonObject& req, Session& session, QString* error,
                                             QString* code) {
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return QJsonObject();
        const QString name = req.value(u"name"_s).toString();
        // Lowered before the comparison, so "PNG" is accepted and the file ends in ".png".
        const QString ext = req.value(u"ext"_s).toString().toLower();
        qint64 size = 0;
        *code = u"bad_request"_s;
        if (!PICTURE_EXTS.contains(ext)) {
            *error = _say(u"`ext`는 %1 중 하나여야 해요"_s.arg(PICTURE_EXTS.join(u", "_s)), u"`ext` must be one of %1"_s.arg(PICTURE_EXTS.join(u", "_s)));
            return QJsonObject();
        }
        // An empty picture is refused, whereas `files.upload` takes a size of 0. The upper limit
        // also bounds memory, since a finished picture is kept in `_images` as well as on disk.
        if (!byte_count(req.value(u"size"_s), &size) || size == 0 || size > MAX_PICTURE_BYTES) {
            *error = _say(u"`size`는 1부터 %1바이트까지여야 해요"_s.arg(MAX_PICTURE_BYTES), u"`size` must be from 1 to %1 bytes"_s.arg(MAX_PICTURE_BYTES));
            return QJsonObject();
        }
        QString folder;
        if (!enter_folders(work_folder(name), IMAGES_DIR.split(u'/'), &folder, error, say))
            return QJsonObject();
        const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
        QString file;
        // The stamp only goes down to the second, so random letters tell apart pictures sent
        // within the same one. `_images` is asked too, as a picture deleted from the folder may
        // still be kept there under its path.
        do
            file = u"%1-%2.%3"_s.arg(stamp, random_letters(4), ext);
        while (QFileInfo::exists(folder + u'/' + file) || _images.value(name).contains(IMAGES_DIR + u'/' + file));
        const QString rel = IMAGES_DIR + u'/' + file;
        const QString path = _open_upload(name, folder + u'/' + file, rel, size, false, true, error);
        if (path.isEmpty()) {
            *code = u"internal"_s;
            return QJsonObject();
        }
        code->clear();
        return QJsonObject{{u"path"_s, path}, {u"rel"_s, rel}};
    });
}

// Takes one chunk and, with the last, moves the file into place. A wrong offset leaves the upload
// as it is; too many bytes or a failed write, flush or move gives it up, and the client has to
// reserve again.
StubHttpReply HomeStub::_put_chunk(const StubHttpRequest& request)
{
    const QUrlQuery query(request.url);
    const QString id = query.queryItemValue(u"id"_s);
    // An own shared pointer, which keeps the record readable after _drop_upload has taken it out
    // of the map.
    const std::shared_ptr<Upload> upload = _uploads.value(id);
    if (!upload)
        return StubHttpReply::error(404, u"no such upload (finished, given up or never reserved)"_s);
    bool ok = false;
    const qint64 offset = query.queryItemValue(u"offset"_s).toLongLong(&ok);
    // Chunks must follow each other without gap or overlap. With 4096 bytes received only offset
    // 4096 is taken; sending the chunk at 0 again gets 409 with the number to go on from. A
    // missing or unreadable offset ends here too.
    if (!ok || offset != upload->received)
        return StubHttpReply::error(409, u"the offset must be %1, the bytes received so far"_s.arg(upload->received));
    // Compares with what is left: of 10 bytes with 8 received, a chunk of 3 is more than the
    // remaining 2 and ends the upload.
    if (request.body.size() > upload->size - upload->received) {
        _drop_upload(id);
        return StubHttpReply::error(400, u"more bytes than the %1 announced; the upload is given up"_s.arg(upload->size));
    }
    if (upload->part->write(request.body) != request.body.size()) {
        _drop_upload(id);
        return StubHttpReply::error(500, u"cannot write the partial file; the upload is given up"_s);
    }
    upload->received += request.body.size();
    // Starts the time over, so the expiry counts from the last accepted chunk and a long upload
    // lasts as long as chunks keep coming.
    upload->expiry->start();
    // An announced size of 0 is whole after one PUT with an empty body at offset 0, because 0 < 0
    // is false.
    if (upload->received < upload->size)
        return StubHttpReply::json(200, QJsonObject{{u"done"_s, false}});

    // Whole: into place, unless a file of that name came meanwhile and may not be replaced.
    QByteArray bytes;
    // write() may leave bytes in the buffer; they must be in the file before it is moved, and an
    // error that shows only now still counts.
    if (!upload->part->flush()) {
        _drop_upload(id);
        return StubHttpReply::error(500, u"cannot write the partial file; the upload is given up"_s);
    }
    if (upload->picture) {
        // The position stands at the end after writing, so without going back readAll() would give
        // nothing.
        upload->part->seek(0);
        bytes = upload->part->readAll();
    }
    // Looks at the target anew, since the file system may have changed while the chunks came in.
    // `overwrite` covers a plain file only, not a link or a folder.
    const QFileInfo target(upload->target);
    if (target.isSymLink() || target.isDir() || (target.exists() && !upload->overwrite)) {
        _drop_upload(id);
        return StubHttpReply::error(409, u"exists"_s);
    }
    // Closed before the move, as Windows may refuse to rename a file that is still open.
    upload->part->close();
    std::error_code failed;
    // Unlike QFile::rename, this replaces an existing file, which `overwrite` needs. The UTF-16
    // form keeps names outside ASCII intact on any platform, and the error_code variant reports
    // failure without throwing.
    std::filesystem::rename(std::filesystem::path(upload->part->fileName().toStdU16String()),
                            std::filesystem::path(upload->target.toStdU16String()), failed);
    if (failed) {
        _drop_upload(id);
        return StubHttpReply::error(500, u"cannot move the file into place: %1"_s.arg(QString::fromStdString(failed.message())));
    }
    // The file now belongs to the work folder, so the temporary file object must no longer remove
    // anything when the record is destroyed.
    upload->part->setAutoRemove(false);
    if (upload->picture)
        _images[upload->name].insert(upload->rel, bytes);
    // Stops the expiry as well and makes the id unknown: a further PUT with it gets 404. `rel` is
    // still read below through the local pointer.
    _drop_upload(id);
    return StubHttpReply::json(200, QJsonObject{{u"done"_s, true}, {u"rel"_s, upload->rel}});
}
