/*
 * Turns a picture the boss picks or pastes into a file ready to upload, and turns pictures stored
 * on the home PC into cached pixmaps. On the way out, prepare() and from_clipboard() end either in
 * _keep(), which leaves the bytes as they are, or in _encode(), which writes a new file; the
 * Android plugin makes its own JPEG instead. On the way back, texture() answers from the cache,
 * joins a request already running or sends a new one, and a single answer serves everyone waiting.
 * The cache and its waiting lists are shared state without a lock.
 */
#include "work/chat/chat_images.h"

#include "core/android_plugin.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/floor_data.h"

#include <QBuffer>
#include <QCache>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

const QStringList ChatImages::EXTS{u"png"_s, u"jpg"_s, u"jpeg"_s, u"webp"_s, u"gif"_s};

namespace {

// Prepared files are named after the time since start-up.
const QElapsedTimer STARTED = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();

// Compiled once, on first use. The pattern is not anchored, so a path is found in the middle of a
// line too.
const QRegularExpression& rel_pattern()
{
    static const QRegularExpression re(uR"(\.quorvel/images/\d{8}-\d{6}-[a-z0-9]{4}\.(?:png|jpe?g|webp|gif))"_s);
    return re;
}

const QString IMAGES_FOLDER = u".quorvel/images/"_s;

// The reader's format name of a sniffed format that Qt decodes here (GIF is never decoded).
QByteArray reader_format(const QString& ext)
{
    // An empty result means "do not decode"; decode() and image_of() both turn it into a null
    // image.
    if (ext == u"png"_s)
        return "png";
    if (ext == u"jpg"_s || ext == u"jpeg"_s)
        return "jpeg";
    if (ext == u"webp"_s)
        return "webp";
    return {};
}

// The picture scaled by `side` over its larger side, each side rounded and at least 1 px.
QSize fitted(const QSize& size, int side)
{
    // With side 2000, 4000x3000 has f = 0.5 and becomes 2000x1500. For 5000x1 the short side would
    // round to 0, which the lower bound lifts to 1, since an image with a zero side is null.
    const int larger = std::max(size.width(), size.height());
    if (larger <= side)
        return size;
    const double f = double(side) / larger;
    return {std::max(1, int(std::lround(size.width() * f))), std::max(1, int(std::lround(size.height() * f)))};
}

QImage scaled_to(const QImage& image, int side, Qt::TransformationMode mode)
{
    // The aspect ratio may be ignored because fitted() has already worked out both sides. A
    // picture that fits comes back as it is, without resampling.
    const QSize to = fitted(image.size(), side);
    return to == image.size() ? image : image.scaled(to, Qt::IgnoreAspectRatio, mode);
}

// A file of a format that Qt decodes, turned upright by its orientation tag. A picture larger than
// `side` on its larger side is decoded at the fitted size (so that a 48-megapixel photo never lands
// whole in memory) and *larger is set.
QImage decode(const QString& path, const QString& ext, int side = 0, bool* larger = nullptr)
{
    const QByteArray format = reader_format(ext);
    if (format.isEmpty())
        return {};
    QImageReader reader(path, format);
    reader.setAutoTransform(true);
    // The size is read before any pixels are decoded and before the orientation tag is applied.
    // That is enough, as fitting depends only on the larger side: a 4000x3000 photo is read at
    // 2000x1500 and then turned to 1500x2000.
    const QSize size = reader.size();
    const bool over = side > 0 && size.isValid() && std::max(size.width(), size.height()) > side;
    if (over)
        reader.setScaledSize(fitted(size, side));
    const QImage image = reader.read();
    // When the size was not known beforehand, the picture was decoded whole, so the result is
    // measured here; *larger is then still right and _encode() does the scaling.
    if (larger)
        *larger = over || (side > 0 && std::max(image.width(), image.height()) > side);
    return image;
}

bool has_transparency(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    // An alpha channel alone proves nothing, as many opaque pictures carry one, so the pixels are
    // checked. ARGB32 lets each line be read as an array of QRgb.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        if (std::any_of(line, line + argb.width(), [](QRgb px) { return qAlpha(px) < 255; }))
            return true;
    }
    return false;
}

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    // Empty bytes stand for failure, and _encode() relies on that to fall back to JPEG or to
    // report an error.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return image.save(&buffer, format, quality) ? bytes : QByteArray();
}

bool write_whole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile puts the file in place only on commit(), so a failed or short write leaves nothing
    // under the final name.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QJsonObject failed(const char* text)
{
    // Takes the untranslated source text, such as CANNOT_READ; the translation happens here, at
    // the moment of the error.
    return QJsonObject{{u"error"_s, ChatImages::tr(text)}};
}

QJsonObject prepared(const QString& path, const QString& ext, const QString& temp)
{
    return QJsonObject{{u"path"_s, path}, {u"ext"_s, ext}, {u"temp"_s, temp}};
}

// --- the picture cache ----------------------------------------------------------------------------

struct Key {
    // The size is part of the key, so a thumbnail and the full picture of the same path are
    // cached, and waited for, separately.
    QString floor;
    QString employee;
    QString rel;
    bool thumb = true;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0)
{
    // Must cover the same fields as operator==, or entries for different sizes or floors would
    // crowd into the same buckets.
    return qHashMulti(seed, k.floor, k.employee, k.rel, k.thumb);
}

// Thumbnails have no limit, full-size pixmaps are charged by their bytes, and `waiting` holds the
// callbacks of each request on its way. A key present in `waiting` means that a request is
// running.
struct Cache {
    QHash<Key, QPixmap> thumbs;
    QCache<Key, QPixmap> full{ChatImages::FULL_CACHE_BYTES};
    QHash<Key, QList<ChatImages::Done>> waiting;
};

Cache* the_cache = nullptr;

// Made on first use; its textures go with the application object, before the platform they were made on.
Cache& cache()
{
    if (!the_cache) {
        the_cache = new Cache;
        qAddPostRoutine([] {
            delete the_cache;
            the_cache = nullptr;
        });
    }
    return *the_cache;
}

qint64 bytes_of(const QPixmap& pixmap)
{
    // Widened to 64 bits before multiplying. A 2000x2000 pixmap at 32 bits costs 16,000,000 bytes,
    // so 16 of them fit the default budget; depths below 8 bits count as one byte per pixel.
    return qint64(pixmap.width()) * pixmap.height() * std::max(1, pixmap.depth() / 8);
}

QImage image_of(const QJsonObject& result)
{
    const QByteArray format = reader_format(result.value(u"ext"_s).toString().toLower());
    if (format.isEmpty())
        return {};
    // Decoding is strict: one bad character gives a null image instead of a picture made from
    // damaged bytes.
    const auto bytes = QByteArray::fromBase64Encoding(result.value(u"base64"_s).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    return QImage::fromData(*bytes, format.constData());
}

} // namespace

// --- paths in texts --------------------------------------------------------------------------------

QStringList ChatImages::rels_in(const QString& text)
{
    QStringList rels;
    for (auto it = rel_pattern().globalMatch(text); it.hasNext();) {
        const QString rel = it.next().captured(0);
        if (!rels.contains(rel))
            rels.append(rel);
    }
    return rels;
}

QString ChatImages::strip(const QString& text)
{
    // Without the folder name no path can match, so the text is returned untouched, outer spaces
    // included. Past this point the result is trimmed even if no line was dropped.
    if (!text.contains(IMAGES_FOLDER))
        return text;
    QStringList kept;
    for (const QString& line : text.split(u'\n')) {
        if (!rel_pattern().match(line).hasMatch())
            kept.append(line);
    }
    return kept.join(u'\n').trimmed();
}

bool ChatImages::is_image_path(const QString& path)
{
    return EXTS.contains(QFileInfo(path).suffix().toLower());
}

// --- preparing ---------------------------------------------------------------------------------------

QString ChatImages::format_of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Twelve bytes are enough for the longest check: WebP has "RIFF", four bytes of length, then
    // "WEBP" at offset 8. A shorter file simply fails the size tests.
    const QByteArray head = file.read(12);
    if (head.size() >= 8 && head.startsWith("\x89PNG"))
        return u"png"_s;
    if (head.size() >= 3 && head.startsWith("\xFF\xD8\xFF"))
        return u"jpg"_s;
    if (head.size() >= 6 && head.startsWith("GIF8"))
        return u"gif"_s;
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return u"webp"_s;
    return {};
}

QJsonObject ChatImages::prepare(const QString& source)
{
    AndroidPlugin& plugin = AndroidPlugin::shared();
    const bool android = plugin.present();
    QString file = source;
    QString temp;
    // Only the plugin can read a content address. The copy it makes is ours, and `temp` carries it
    // on so that it can be moved or deleted later.
    if (source.startsWith(u"content://"_s)) {
        if (!android)
            return failed(CANNOT_OPEN);
        temp = plugin.copyToCache(source);
        if (temp.isEmpty())
            return failed(CANNOT_COPY);
        file = temp;
    }

    const QString ext = format_of(file);
    // GIF is settled before anything decodes: decode() has no reader for it, and the plugin would
    // make a JPEG of it.
    if (ext == u"gif"_s)
        return _keep(file, ext, temp);

    // `ext` is not checked here, so formats unknown to format_of() also reach the plugin. Each
    // picture other than a GIF becomes a JPEG on this path, even a small one, and the result is
    // its own temp file.
    if (android) {
        const QString jpeg = plugin.imageToJpeg(file, MAX_SIDE);
        _rm(temp);
        if (jpeg.isEmpty())
            return failed(CANNOT_READ);
        return prepared(jpeg, u"jpg"_s, jpeg);
    }

    bool larger = false;
    const QImage image = decode(file, ext, MAX_SIDE, &larger);
    if (image.isNull() || image.size().isEmpty()) {
        _rm(temp);
        return failed(CANNOT_READ);
    }
    // Both limits must hold. A 1800x1200 file of 1,400,000 bytes is kept, while one of 2,000,000
    // bytes is encoded anew although its sides fit.
    const qint64 bytes = QFileInfo(file).size();
    if (!larger && bytes > 0 && bytes <= KEEP_BYTES)
        return _keep(file, ext, temp);

    QJsonObject out = _encode(image, false);
    _rm(temp);
    return out;
}

QJsonObject ChatImages::from_clipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // An empty error tells the caller to stay silent; only a picture that is announced but cannot
    // be read gets a text.
    if (!data || !data->hasImage())
        return QJsonObject{{u"error"_s, QString()}};
    const QImage image = clipboard->image();
    if (image.isNull() || image.size().isEmpty())
        return failed(CANNOT_PASTE);
    return _encode(image, true);
}

QJsonObject ChatImages::_keep(const QString& file, const QString& ext, const QString& temp)
{
    // With no temp file this is the user's own file, so `temp` stays empty and nobody deletes it
    // after the upload.
    if (temp.isEmpty())
        return prepared(file, ext, QString());
    const QString moved = _out_name(ext);
    if (moved.isEmpty())
        return failed(CANNOT_COPY);
    // The moved file is both path and temp, so it goes once the upload is over. The copy is for
    // when renaming fails, and then the source has to be removed separately.
    if (QFile::rename(temp, moved))
        return prepared(moved, ext, moved);
    if (!QFile::copy(temp, moved))
        return failed(CANNOT_COPY);
    _rm(temp);
    return prepared(moved, ext, moved);
}

QJsonObject ChatImages::_encode(QImage image, bool prefer_png)
{
    // Transparent pictures stay PNG at any size. Opaque ones are JPEG at once, or with
    // `prefer_png` only when the PNG fails or exceeds 3,000,000 bytes.
    image = scaled_to(image, MAX_SIDE, Qt::SmoothTransformation);
    const bool transparent = has_transparency(image);
    QString ext = u"png"_s;
    QByteArray bytes;
    if (transparent || prefer_png)
        bytes = encoded(image, "png");
    // An opaque PNG this large is a photo in disguise: a JPEG of it under the same stem goes instead.
    if (!transparent && (bytes.isEmpty() || bytes.size() > 2 * KEEP_BYTES)) {
        bytes = encoded(image.convertToFormat(QImage::Format_RGB32), "jpeg", JPEG_QUALITY);
        ext = u"jpg"_s;
    }
    // The name is drawn last, when `ext` is final and there are bytes to write.
    const QString path = bytes.isEmpty() ? QString() : _out_name(ext);
    if (path.isEmpty() || !write_whole(path, bytes))
        return failed(CANNOT_WRITE);
    return prepared(path, ext, path);
}

QString ChatImages::_out_name(const QString& ext)
{
    const QString dir = AppPaths::user_dir() + u'/' + QLatin1StringView(OUT_DIR);
    if (!QDir().mkpath(dir))
        return {};
    // Two pictures prepared in the same microsecond would be told apart by the number; should that
    // meet too, another number is drawn rather than one file replacing the other.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // At 12.345678 s after start-up a name looks like 12345678-4821.png. The clock begins
        // again with each run, so files left from an earlier run can meet the same time, hence the
        // check that the name is free.
        const QString path = u"%1/%2-%3.%4"_s.arg(dir)
                                 .arg(STARTED.nsecsElapsed() / 1000)
                                 .arg(QRandomGenerator::global()->bounded(10000))
                                 .arg(ext);
        if (!QFileInfo::exists(path))
            return path;
    }
    return {};
}

void ChatImages::_rm(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

// --- thumbnails and decoding -------------------------------------------------------------------------

QPixmap ChatImages::thumb_of(QImage& image)
{
    // The caller's image is replaced by the small one, so anything needed at full size must be
    // taken from it first.
    image = scaled_to(image, THUMB, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
}

QImage ChatImages::image_from_file(const QString& path)
{
    return decode(path, format_of(path));
}

// --- fetching stored pictures ----------------------------------------------------------------------

void ChatImages::texture(BridgeClient* bridge, const QString& employee, const QString& rel, Done done, bool thumb)
{
    // The floor is taken now and captured with the key, so an answer that arrives after a switch
    // of floors is still filed under the floor it was asked for.
    const Key key{FloorData::key(), employee, rel, thumb};
    Cache& c = cache();
    if (thumb) {
        if (const auto it = c.thumbs.constFind(key); it != c.thumbs.cend())
            return done(it.value(), QString());
    } else if (const QPixmap* full = c.full.object(key)) {
        return done(*full, QString());
    }
    if (const auto it = c.waiting.find(key); it != c.waiting.end()) {
        it->append(std::move(done));
        return;
    }
    // Registered before the request goes out, because without a bridge the answer runs inside this
    // call and looks for its callbacks here.
    c.waiting.insert(key, {std::move(done)});

    auto answer = [key](const QJsonObject& res) {
        QPixmap texture;
        QString error;
        if (res.value(u"ok"_s).toBool()) {
            // One download serves both sizes: a tile's answer also fills the full-size cache (so opening
            // the picture asks nothing more), and a full-size answer makes the tile's thumbnail.
            QImage image = image_of(res.value(u"result"_s).toObject());
            // An answer that is ok but holds no decodable picture leaves both values empty: the
            // callbacks get a null pixmap and no error text.
            if (!image.isNull()) {
                Cache& c = cache();
                Key full_key = key;
                full_key.thumb = false;
                Key thumb_key = key;
                thumb_key.thumb = true;
                if (const QPixmap* kept = c.full.object(full_key)) {
                    if (!key.thumb)
                        texture = *kept;
                } else {
                    const QPixmap full = QPixmap::fromImage(image);
                    // QCache owns the new pixmap and may delete it at once, so the caller is given
                    // the local `full` and not the cached object.
                    c.full.insert(full_key, new QPixmap(full), bytes_of(full)); // refused when over the budget
                    if (!key.thumb)
                        texture = full;
                }
                // Has to come after the full-size pixmap is made, as thumb_of() shrinks `image` in
                // place.
                if (!c.thumbs.contains(thumb_key))
                    c.thumbs.insert(thumb_key, thumb_of(image));
                if (key.thumb)
                    texture = c.thumbs.value(thumb_key);
            }
        } else {
            error = Failure::reason(res);
        }
        // The list is taken out before the callbacks run, so one that asks for the same picture
        // again starts afresh instead of changing the list being walked.
        const QList<Done> waiting = cache().waiting.take(key);
        for (const Done& d : waiting)
            d(texture, error);
    };
    if (!bridge)
        return answer(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
    bridge->request(u"chat.image.get"_s, QJsonObject{{u"name"_s, employee}, {u"path"_s, rel}}, answer);
}

void ChatImages::clear_cache()
{
    // `waiting` is left alone: requests on their way still answer, and their pictures enter the
    // emptied cache.
    cache().thumbs.clear();
    cache().full.clear();
}

void ChatImages::set_full_cache_limit(qint64 bytes)
{
    cache().full.setMaxCost(bytes);
}

qint64 ChatImages::full_cache_bytes()
{
    return cache().full.totalCost();
}
