#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFileDevice>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class AndroidPlugin;
class IosUI;
class BridgeClient;
class QNetworkAccessManager;

// Files of an employee's work folder brought from the home PC, and its media played, for the laptop
// viewer.
//
// The stream protocol: `files.stream` {name, path, any} answers {path}, an HTTP path on the home PC that
// serves the file for a while (it carries its own access); the app then GETs
// "http://<bridge host>:<port><path>" with the screen language in Accept-Language. A body is at most
// MAX_BODY bytes and a transfer gives up after TIMEOUT_MS; any status from 200 to 299 is a success.
// `files.stream.close` {path} releases the address of a player that is done with it. The older
// `files.download` {name, path} answers {name, base64}, the whole file, and is the fallback of a save.
//
// Every call ends with exactly one call of its `done` (at once when there is no bridge); freeing the
// FileFetch ends its transfers without calling `done`. A file is written next to its target under a
// temporary name and takes the target's name only when whole and only where no file has it, so a failed
// fetch leaves nothing behind and two saves never overwrite each other. Main thread only.
class FileFetch : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 MAX_BODY = 512LL * 1024 * 1024;
    static constexpr int TIMEOUT_MS = 600 * 1000;
    static constexpr double DOWNLOAD_TIMEOUT_SEC = 60;
    // The longest side a picture is shown with, and the longest one drawn with nearest-pixel filtering.
    static constexpr int PICTURE_SIDE = 2048;
    static constexpr int PIXEL_SIDE = 256;

    // The body (empty when it went into a file) or an error text.
    using Done = std::function<void(const QByteArray& body, const QString& error)>;
    // The file's path where it was saved, or the whole note text of the failure.
    using Saved = std::function<void(const QString& saved_path, const QString& error)>;
    // The full play address and the server path it was made from, or the whole note text of the failure.
    using Address = std::function<void(const QUrl& address, const QString& server_path, const QString& error)>;

    explicit FileFetch(QObject* parent = nullptr);
    ~FileFetch() override;

    // How long a transfer may take, and the largest body taken (tests ask for less).
    void set_timeout_ms(int ms) { _timeout_ms = ms; }
    void set_max_body(qint64 bytes) { _max_body = bytes; }

    // The stream protocol for one file with `any` true. With `to_file` the body goes straight into that
    // file as it arrives; if a file of that name turns up meanwhile, into the next free name beside it.
    void fetch(BridgeClient* bridge, const QString& employee, const QString& path, Done done,
               const QString& to_file = QString());

    // Saves the file into downloads_dir(employee): by the stream protocol, and when that fails by
    // `files.download` once. The folder is made as needed.
    void save(BridgeClient* bridge, const QString& employee, const QString& path, Saved done);

    // A play address for a media file (`files.stream` without `any`).
    void play_address(BridgeClient* bridge, const QString& employee, const QString& path, Address done);

    // Plays the address and returns the note to show: with OFFICE_NO_SHELL_OPEN set it is printed as
    // "[play] <address>"; with the Android plugin or the iOS shell present the app's own player plays it
    // (and its close releases the address); otherwise the system's opener gets it.
    QString play(BridgeClient* bridge, const QUrl& address, const QString& server_path, const QString& file_name);

    // The address table of the in-app players: address → the server path it was made from.
    void remember(const QUrl& address, const QString& server_path);
    // A player closed: its address is released with `files.stream.close`, once.
    void on_video_closed(const QString& address);
    [[nodiscard]] const QHash<QString, QString>& video_paths() const { return _video_paths; }

    // Hands an address to the system's player; tests put a recorder here.
    static std::function<void(const QUrl&)> opener;

    // The Downloads target of an employee: the device's Downloads folder (else the per-user data
    // folder), "quorvel", the employee's name made safe as one path component.
    [[nodiscard]] static QString downloads_dir(const QString& employee);
    // Where downloads_dir starts instead of the device's Downloads folder (tests); empty: the device's.
    static void set_downloads_root(const QString& folder);
    // The permissions a new file of the user's gets: read and write for all, less the file-creation mask.
    [[nodiscard]] static QFileDevice::Permissions usual_permissions();
    // `name` as one file name: each of : / \ ? * " | % < > and control characters becomes "_", as do
    // trailing dots and blanks; nothing left gives "_".
    [[nodiscard]] static QString safe_name(const QString& name);
    // A path in `folder` that names no existing file: the name, else "stem (2).ext", "stem (3).ext", …
    [[nodiscard]] static QString unique_path(const QString& folder, const QString& name);
    // `path` with the user's home folder shown as "~".
    [[nodiscard]] static QString home_tilde(const QString& path);
    // The note of a finished save.
    [[nodiscard]] static QString saved_note(const QString& saved_path);

    // A picture sent in Base64 (or as its bytes) of type "image/png", "image/jpeg" or "image/webp",
    // scaled to PICTURE_SIDE at most on its longer side; a null image for any other type or for bytes
    // that do not decode.
    [[nodiscard]] static QImage decode_picture(const QString& mime, const QByteArray& base64);
    [[nodiscard]] static QImage picture_from_bytes(const QString& mime, const QByteArray& bytes);
    // Whether a shown picture is drawn with nearest-pixel filtering (its longer side is at most PIXEL_SIDE).
    [[nodiscard]] static bool nearest(const QImage& image);

private:
    class Transfer;
    friend class Transfer;

    // The stream protocol; `landed` is the file the body went into (with `to_file`; when a file took that
    // path meanwhile, the next free one unique_path makes of `name`).
    void _stream(BridgeClient* bridge, const QString& employee, const QString& path, const QString& to_file,
                 const QString& name, std::function<void(const QByteArray& body, const QString& landed, const QString& error)> done);
    void _download_old(BridgeClient* bridge, const QString& employee, const QString& path, Saved done);
    void _watch_player(AndroidPlugin* plugin);

    QNetworkAccessManager* _nam;
    int _timeout_ms = TIMEOUT_MS;
    qint64 _max_body = MAX_BODY;
    QHash<QString, QString> _video_paths;
    QPointer<BridgeClient> _close_bridge; // the bridge that made the remembered addresses
    QPointer<AndroidPlugin> _watched;     // the plugin whose video_closed is connected
    QPointer<IosUI> _ios_watched;         // the iOS shell service whose video_closed is connected
};
