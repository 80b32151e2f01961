#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

class BridgeClient;

// A chat picture's way to the home PC and back.
//
// The chat picture path is where the home PC keeps a picture the boss sent, relative to the employee's
// work folder: ".quorvel/images/YYYYMMDD-HHMMSS-xxxx.<ext>", all lower case. It travels in `send`, in
// message records, and sometimes inside a message's text, one to a line.
//
// A prepared picture is either {path, ext, temp} — the local file to upload, its format ("png", "jpg",
// "webp" or "gif") and the file to delete once it is uploaded or given up (empty when `path` is the
// user's own file, which is never deleted) — or {error}: a text to show, where an empty text means there
// was nothing to take and nothing to say. Preparing never leaves a half-written file behind.
//
// Stored pictures are fetched with `chat.image.get` into a cache for the app's run, per floor, employee,
// path and size: thumbnails stay; full-size pictures are kept up to a memory budget, the least recently
// used going first. One download fills both sizes. Main thread only.
class ChatImages {
    Q_DECLARE_TR_FUNCTIONS(ChatImages)

public:
    static constexpr int MAX_SIDE = 2000;             // largest side of a picture that is sent
    static constexpr qint64 KEEP_BYTES = 1500000;     // largest file sent as the user's own file
    static constexpr int THUMB = 240;                 // largest side of a thumbnail
    static constexpr int JPEG_QUALITY = 85;
    static constexpr qint64 FULL_CACHE_BYTES = 256LL * 1024 * 1024;
    static constexpr const char* OUT_DIR = "chat_images_out"; // in the per-user data folder
    static constexpr const char* FILTERS = "*.png, *.jpg, *.jpeg, *.webp, *.gif";
    static constexpr const char* FILTERS_ANDROID = "*.png, *.jpg, *.jpeg, *.webp, *.gif, *.heic, *.heif";
    static const QStringList EXTS; // extensions of a dropped file that count as a picture (any case)

    static constexpr const char* CANNOT_OPEN = QT_TRANSLATE_NOOP("ChatImages", "이 파일은 읽을 수 없어요");
    static constexpr const char* CANNOT_COPY = QT_TRANSLATE_NOOP("ChatImages", "고른 파일을 읽지 못했습니다");
    static constexpr const char* CANNOT_READ =
        QT_TRANSLATE_NOOP("ChatImages", "이 이미지는 읽을 수 없어요 (png, jpg, webp, gif 만)");
    static constexpr const char* CANNOT_WRITE = QT_TRANSLATE_NOOP("ChatImages", "이미지를 준비하지 못했어요");
    static constexpr const char* CANNOT_PASTE = QT_TRANSLATE_NOOP("ChatImages", "붙여 넣은 그림을 읽지 못했어요");

    // A texture, or a null pixmap for none, and an error text (empty when there is none).
    using Done = std::function<void(const QPixmap& texture, const QString& error)>;

    // The chat picture paths in `text`, in order of first appearance, each once.
    [[nodiscard]] static QStringList rels_in(const QString& text);
    // `text` less every line holding a chat picture path, trimmed; a text that cannot hold one comes
    // back exactly as it was.
    [[nodiscard]] static QString strip(const QString& text);
    // The file's extension, in any case, is one of EXTS.
    [[nodiscard]] static bool is_image_path(const QString& path);

    // The file's format by its first bytes, whatever its name says: "png", "jpg", "gif", "webp", or an
    // empty text for anything else and for a file that cannot be opened.
    [[nodiscard]] static QString format_of(const QString& path);

    // A prepared picture for a file path or a content address. A GIF goes as it is; another picture is
    // sent unchanged when it has at most MAX_SIDE px on its larger side and at most KEEP_BYTES, else it
    // is written anew into OUT_DIR, scaled down to MAX_SIDE. Inside the Android shell its plugin copies
    // content addresses and makes the JPEG.
    [[nodiscard]] static QJsonObject prepare(const QString& source);
    // A prepared picture for the clipboard's picture, written as PNG unless that gets too large.
    [[nodiscard]] static QJsonObject from_clipboard();

    // Scales `image` down, in place, to at most THUMB px on its larger side and makes its texture.
    [[nodiscard]] static QPixmap thumb_of(QImage& image);
    // The decoded picture of a PNG, JPEG or WebP file (by its content), or a null image.
    [[nodiscard]] static QImage image_from_file(const QString& path);

    // Fetches the employee's stored picture at `rel` (its thumbnail, or full size with `thumb` false)
    // and calls `done` exactly once. A cached one answers at once; callers asking for a picture that is
    // on its way wait for the same answer, so one request serves them all, in the order they asked.
    // A failure is not cached: the next call asks again.
    static void texture(BridgeClient* bridge, const QString& employee, const QString& rel, Done done,
                        bool thumb = true);

    // Deletes a local file; an empty path is nothing to delete.
    static void _rm(const QString& path);

    // Forgets every cached texture (callers still waiting get their answer).
    static void clear_cache();
    // The memory budget of full-size textures, in bytes; lowering it drops the least recently used.
    static void set_full_cache_limit(qint64 bytes);
    [[nodiscard]] static qint64 full_cache_bytes();

private:
    [[nodiscard]] static QJsonObject _encode(QImage image, bool prefer_png);
    [[nodiscard]] static QJsonObject _keep(const QString& file, const QString& ext, const QString& temp);
    [[nodiscard]] static QString _out_name(const QString& ext);
};
