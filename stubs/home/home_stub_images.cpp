// HomeStub: the chat pictures kept in each employee's images folder (.quorvel/images/ of its work
// folder) and `chat.image.get`, which reads them back.
#include "home/home_stub.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Keeps chat pictures in memory as bytes in `_images`, keyed first by employee name and then by
// the picture's relative path. The fixture reader fills it from disk and `set_chat_image` adds to
// it, both refusing an unknown employee, a path of the wrong form or too many bytes. The
// `chat.image.get` handler looks a picture up under the same two keys and answers with base64
// text.
const QString IMAGES_FOLDER = u".quorvel/images/"_s;


} // namespace

QString HomeStub::_read_image_fixtures(const QString& dir)
{
    const QDir root(dir + u"/images"_s);
    if (!root.exists())
        return {};
    // Sorted by name, so when several entries are bad the same one is reported on each start.
    const auto folders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& folder : folders) {
        const QString name = folder.fileName();
        // Folder names are checked against the employees, so those must be loaded before this
        // runs.
        if (_index_of(name) < 0)
            return u"%1: no employee named \"%2\""_s.arg(folder.filePath(), name);
        const auto files = QDir(folder.filePath()).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& file : files) {
            QFile f(file.filePath());
            if (!is_chat_picture_path(IMAGES_FOLDER + file.fileName()) || file.size() > MAX_PICTURE_BYTES)
                return u"%1: a picture is named YYYYMMDD-HHMMSS-xxxx.png (or jpg, jpeg, webp, gif) and holds "
                       "at most %2 bytes"_s.arg(file.filePath()).arg(MAX_PICTURE_BYTES);
            if (!f.open(QIODevice::ReadOnly))
                return u"%1: %2"_s.arg(file.filePath(), f.errorString());
            // The key is the folder prefix plus the file name, the form a request's `path` has;
            // under the bare file name no request would find it.
            _images[name].insert(IMAGES_FOLDER + file.fileName(), f.readAll());
        }
    }
    return {};
}

// On false the store is left as it was; a path already held gets the new bytes.
bool HomeStub::set_chat_image(const QString& name, const QString& rel, const QByteArray& bytes)
{
    if (_index_of(name) < 0 || !is_chat_picture_path(rel)
        || bytes.size() > MAX_PICTURE_BYTES)
        return false;
    _images[name].insert(rel, bytes);
    return true;
}

void HomeStub::_install_image_handlers()
{
    _handlers.insert(u"chat.image.get"_s, [this](const QJsonObject& req, Session& session, QString* error,
                                                 QString* code) {
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return QJsonObject();
        const QJsonValue path = req.value(u"path"_s);
        const QString rel = path.toString();
        if (!path.isString() || !is_chat_picture_path(rel)) {
            *error = _say(u"`path`는 대화 사진의 경로여야 해요 (.quorvel/images/YYYYMMDD-HHMMSS-xxxx.png)"_s,
                          u"`path` must be a chat picture path (.quorvel/images/YYYYMMDD-HHMMSS-xxxx.png)"_s);
            *code = u"bad_request"_s;
            return QJsonObject();
        }
        const QString name = req.value(u"name"_s).toString();
        // A stored picture, else one the demo conversation draws the first time it is asked for.
        QByteArray bytes = _images.value(name).value(rel);
        // Empty bytes count as no picture, whether the key is absent or an empty picture was
        // stored.
        if (bytes.isEmpty())
            bytes = chat_picture(name, rel);
        if (bytes.isEmpty()) {
            *error = _say(u"그런 사진이 없어요"_s, u"no such picture"_s);
            *code = u"not_found"_s;
            return QJsonObject();
        }
        return QJsonObject{{u"base64"_s, QString::fromLatin1(bytes.toBase64())}, {u"ext"_s, QFileInfo(rel).suffix()}};
    });
}
