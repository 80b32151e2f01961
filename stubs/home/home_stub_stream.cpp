// HomeStub: files out of the employees' work folders. `files.stream` makes a temporary HTTP address
// for one file (GET <path> on the bridge's own port serves it), `files.stream.close` forgets one,
// `files.download` sends a small file whole in Base64, and `files.delete` moves a file into the
// employee's trash, where it stays TRASH_DAYS days.
#include "home/home_stub.h"
#include "home/home_stub_http.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Each request that names a file goes through _work_file(), which turns an employee's name and a
// relative path into a checked absolute path, or an empty one with `error` and `code` set.
// Streaming is split in two: `files.stream` records the file and a deadline in `_streams` under a
// random token, and _get_stream() later finds it by the token in the URL. A deleted file gets a
// trash folder of its own, named by its UTC deletion time, and that name alone later decides when
// the folder expires.
const QString TRASH_STAMP = u"yyyyMMdd-HHmmss"_s;

// The 24 bytes are filled as 6 words of 32 bits, so the size must stay a multiple of 4 or the last
// bytes would be left uninitialized. They encode to 32 characters of the URL-safe alphabet, which
// can stand in a path unescaped.
QString random_token()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Drops the trash folders whose deletion time lies more than TRASH_DAYS days back.
void empty_old_trash(const QString& trash)
{
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addDays(-HomeStub::TRASH_DAYS);
    for (const QString& entry : QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only the first 15 characters, the length of the stamp, are parsed; the dash and random
        // characters that `files.delete` appends are ignored.
        QDateTime when = QDateTime::fromString(entry.left(TRASH_STAMP.size()), TRASH_STAMP);
        // The text carries no time zone and is parsed as local time, though it was written in UTC.
        // This keeps the clock reading and relabels it; without it the age would be off by the
        // machine's UTC offset.
        when.setTimeSpec(Qt::UTC);
        // A folder whose name does not start with a stamp gives an invalid time and is left alone.
        if (when.isValid() && when < oldest)
            QDir(trash + u'/' + entry).removeRecursively();
    }
}

} // namespace

// An unknown employee yields an empty path, so no trash path is ever built from a name that is not
// in the records.
QString HomeStub::trash_folder(const QString& name) const
{
    if (_index_of(name) < 0)
        return {};
    return data_folder() + u"/trash/"_s + name;
}

// On success returns the absolute path, sets `rel` to the path below the work folder and clears
// `code`. Callers need only test the result for being empty. `code` starts as `bad_request`, so a
// failing branch sets it only when it differs.
QString HomeStub::_work_file(const QString& name, const QJsonValue& path, QString* rel, QString* error,
                             QString* code) const
{
    *code = u"bad_request"_s;
    QStringList parts;
    // No parts at all would mean the work folder itself, which is not a file.
    if (!path.isString() || !folder_parts(path.toString(), &parts) || parts.isEmpty()) {
        *error = _say(u"`path`는 작업 폴더 안의 파일이어야 해요"_s, u"`path` must be a file inside the work folder"_s);
        return {};
    }
    const QString root = work_folder(name);
    QString at = root;
    for (const QString& part : std::as_const(parts)) {
        at += u'/' + part;
        // Each step of the path is tested, not just the last: for "a/b.txt" first a, then a/b.txt.
        // A link in the middle would otherwise lead out of the folder unnoticed.
        if (QFileInfo(at).isSymLink()) {
            *error = _say(u"\"%1\"은(는) 심볼릭 링크예요"_s.arg(part), u"\"%1\" is a symbolic link"_s.arg(part));
            return {};
        }
    }
    const QFileInfo info(at);
    if (!info.isFile()) {
        if (!info.exists())
            *code = u"not_found"_s; // as every request answers a missing file
        const QString shown = parts.join(u'/');
        *error = info.exists() ? _say(u"\"%1\"은(는) 파일이 아니에요"_s.arg(shown), u"\"%1\" is not a file"_s.arg(shown))
                               : _say(u"그런 파일이 없어요: \"%1\""_s.arg(shown), u"no file \"%1\""_s.arg(shown));
        return {};
    }
    // Whatever the walk saw, the file itself must lie below the work folder.
    const QString real_root = QFileInfo(root).canonicalFilePath();
    // Both sides are canonical, since the work folder may itself be reached through a link. The
    // added slash keeps /data/work from matching /data/work2/x. An empty root must be refused
    // first, because the prefix would then be just "/" and match any absolute path.
    if (real_root.isEmpty() || !info.canonicalFilePath().startsWith(real_root + u'/')) {
        *error = _say(u"`path`는 작업 폴더 안의 파일이어야 해요"_s, u"`path` must be a file inside the work folder"_s);
        return {};
    }
    *rel = parts.join(u'/');
    code->clear();
    return at;
}

void HomeStub::_install_stream_handlers()
{
    _handlers.insert(u"files.stream"_s, [this](const QJsonObject& req, Session& session, QString* error,
                                               QString* code) {
        if (_reach(req, session, false, error, code) < 0)
            return QJsonObject();
        QString rel;
        const QString file = _work_file(req.value(u"name"_s).toString(), req.value(u"path"_s), &rel, error, code);
        if (file.isEmpty())
            return QJsonObject();
        // `any` set to true lifts the limit to media files. The suffix is lower-cased first, so
        // "clip.MP4" is looked up as "mp4".
        if (!req.value(u"any"_s).toBool() && !MEDIA_EXTS.contains(QFileInfo(file).suffix().toLower())) {
            *code = u"bad_request"_s;
            *error = _say(u"재생용으로는 미디어 파일만 보내요 (%1)"_s.arg(MEDIA_EXTS.join(u", "_s)),
                          u"only media files are streamed for playing (%1)"_s.arg(MEDIA_EXTS.join(u", "_s)));
            return QJsonObject();
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Expired entries are cleared whenever a new stream is made, so addresses that were never
        // closed do not pile up. erase() returns the next position, which keeps the loop valid.
        for (auto it = _streams.begin(); it != _streams.end();)
            it = it->until <= now ? _streams.erase(it) : std::next(it);
        QString token;
        do
            token = random_token();
        while (_streams.contains(token));
        // The deadline is fixed here and fetching the file does not extend it. An expiry option of
        // zero or less still gives 1 ms.
        _streams.insert(token, Stream{file, now + std::max<qint64>(1, _options.stream_expiry_ms)});
        QUrlQuery query;
        // The name is only carried along for the client; _get_stream() looks at the path alone.
        query.addQueryItem(u"name"_s, QFileInfo(file).fileName());
        return QJsonObject{{u"path"_s, QString(STREAM_PATH + token + u'?' + query.toString(QUrl::FullyEncoded))}};
    });

    _handlers.insert(u"files.stream.close"_s, [this](const QJsonObject& req, Session&, QString*, QString*) {
        const QUrl url(req.value(u"path"_s).toString());
        // path() leaves out the query, so the address can be passed back exactly as `files.stream`
        // gave it. Closing an unknown or already closed stream changes nothing and is no error.
        const QString path = url.path();
        if (path.startsWith(STREAM_PATH))
            _streams.remove(path.mid(STREAM_PATH.size()));
        return QJsonObject();
    });

    _handlers.insert(u"files.download"_s, [this](const QJsonObject& req, Session& session, QString* error,
                                                 QString* code) {
        if (_reach(req, session, false, error, code) < 0)
            return QJsonObject();
        QString rel;
        const QString path = _work_file(req.value(u"name"_s).toString(), req.value(u"path"_s), &rel, error, code);
        if (path.isEmpty())
            return QJsonObject();
        QFile file(path);
        // Refuses by size before opening, so a huge file is never read into memory.
        if (file.size() > MAX_DOWNLOAD_BYTES) {
            *code = u"too_large"_s;
            *error = _say(u"파일이 너무 커서 한 번에 보낼 수 없어요 (최대 %1바이트)"_s.arg(MAX_DOWNLOAD_BYTES),
                          u"the file is too big to send whole (at most %1 bytes)"_s.arg(MAX_DOWNLOAD_BYTES));
            return QJsonObject();
        }
        if (!file.open(QIODevice::ReadOnly)) {
            *code = u"internal"_s;
            *error = _say(u"파일을 읽지 못했어요: %1"_s.arg(file.errorString()), u"cannot read the file: %1"_s.arg(file.errorString()));
            return QJsonObject();
        }
        // Asks for one byte beyond the limit to catch a file that grew after the size check: with
        // a limit of 10, a result of 11 bytes shows it is too big, where reading just 10 would
        // silently cut it off.
        const QByteArray bytes = file.read(MAX_DOWNLOAD_BYTES + 1);
        if (bytes.size() > MAX_DOWNLOAD_BYTES) {
            *code = u"too_large"_s;
            *error = _say(u"파일이 너무 커서 한 번에 보낼 수 없어요 (최대 %1바이트)"_s.arg(MAX_DOWNLOAD_BYTES),
                          u"the file is too big to send whole (at most %1 bytes)"_s.arg(MAX_DOWNLOAD_BYTES));
            return QJsonObject();
        }
        code->clear();
        return QJsonObject{{u"name"_s, QFileInfo(path).fileName()},
                           {u"base64"_s, QString::fromLatin1(bytes.toBase64())}};
    });

    _handlers.insert(u"files.delete"_s, [this](const QJsonObject& req, Session& session, QString* error,
                                               QString* code) {
        if (_reach(req, session, false, error, code) < 0)
            return QJsonObject();
        const QString name = req.value(u"name"_s).toString();
        QString rel;
        const QString path = _work_file(name, req.value(u"path"_s), &rel, error, code);
        if (path.isEmpty())
            return QJsonObject(); // folders too: only files are deleted
        const QString trash = trash_folder(name);
        // Old trash is cleared only here, and only for this employee, so an expired folder stays
        // until the next deletion from the same work folder.
        empty_old_trash(trash);
        const QString stamp = QDateTime::currentDateTimeUtc().toString(TRASH_STAMP);
        QString slot;
        // The random characters separate deletions within the same second. With a folder for each,
        // two files of the same name never meet and both keep their names.
        do
            slot = trash + u'/' + stamp + u'-' + random_token().left(4);
        while (QFileInfo::exists(slot));
        const QString kept = slot + u'/' + QFileInfo(path).fileName();
        // mkpath() also creates the trash folder itself on the first deletion. If either step
        // fails, the new slot is removed again so that no empty folder is left behind.
        if (!QDir().mkpath(slot) || !QFile::rename(path, kept)) {
            QDir(slot).removeRecursively();
            *code = u"internal"_s;
            *error = _say(u"\"%1\"을(를) 휴지통으로 옮기지 못했어요"_s.arg(rel), u"cannot move \"%1\" into the trash"_s.arg(rel));
            return QJsonObject();
        }
        code->clear();
        return QJsonObject{{u"path"_s, rel}};
    });
}

StubHttpReply HomeStub::_get_stream(const StubHttpRequest& request)
{
    // A path shorter than the prefix gives an empty token, which is answered as unknown.
    const QString token = request.url.path().mid(STREAM_PATH.size());
    const auto it = _streams.constFind(token);
    // The end test must come first, since `it` may be read only when the token was found. Expiry
    // is checked here as well, because the clearing in `files.stream` runs only when another
    // stream is made.
    if (it == _streams.constEnd() || it->until <= QDateTime::currentMSecsSinceEpoch()) {
        _streams.remove(token);
        return StubHttpReply::error(404, u"no such stream (closed, expired or never made)"_s);
    }
    StubHttpReply reply;
    reply.type = QByteArrayLiteral("application/octet-stream");
    // Only the path is handed over; the contents are not read here. Each file gets the same
    // generic type, whatever its suffix.
    reply.file = it->file;
    return reply;
}
