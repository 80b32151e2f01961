#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class BridgeClient;
class QFile;
class QNetworkAccessManager;
class QWidget;

// Files from the boss's device into an employee's work folder on the home PC.
//
// The upload protocol: a bridge request reserves the target (`files.upload`, or `chat.image` for a chat
// picture) and answers {path, rel}; the bytes then go by HTTP PUT to "http://<bridge host>:<port><path>"
// with the query item `offset` (the bytes sent before), in chunks of CHUNK strictly one after the other,
// each given TIMEOUT_MS. The upload is whole only when a reply says {done: true}. Only one chunk is in
// memory at a time.
//
// An Uploader owns its HTTP client; several uploads may run on one at once. Each call ends with exactly
// one call of its `done`, never before the call returns; freeing the Uploader ends its uploads without
// calling `done`. Temporary copies of picked Android content never outlive their upload. Main thread only.
class Uploader : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 CHUNK = 4 * 1024 * 1024;
    static constexpr int TIMEOUT_MS = 120 * 1000;

    // rels: the `rel` of every file uploaded, in order; error: empty when all went.
    using AllDone = std::function<void(const QStringList& rels, const QString& error)>;
    // rel of the picture, or an error.
    using OneDone = std::function<void(const QString& rel, const QString& error)>;
    using Status = std::function<void(const QString& text)>;
    using Progress = std::function<void(int percent)>;

    explicit Uploader(QObject* parent = nullptr);
    ~Uploader() override;

    // The native dialog for opening several files, with `title` and `filters` (a comma-separated list of
    // patterns such as "*.png, *.jpg"; empty: any file). `done` gets the chosen paths, or an empty list
    // when cancelled, after the dialog's own input has been handled. False, without a dialog, where the
    // platform has no native file dialog.
    // With `several` false the dialog takes one file only.
    static bool pick(QWidget* parent, const QString& title, std::function<void(const QStringList& paths)> done,
                     const QString& filters = QString(), bool several = true);

    // Uploads the files one by one into `folder` of the employee's work folder; `status` hears
    // "올리는 중... (n/total) percent%" after every chunk. A name that is taken is tried once more under
    // a name stamped with the time. The first failure ends the run, with the rels before it.
    void upload_all(BridgeClient* bridge, const QString& employee, const QString& folder,
                    const QStringList& paths, Status status, AllDone done);

    // Uploads one prepared picture as a chat picture; `progress` hears the percentage after every chunk.
    // The local file stays (its owner deletes it).
    void upload_chat_image(BridgeClient* bridge, const QString& employee, const QString& local,
                           const QString& ext, Progress progress, OneDone done);

    // Sends the bytes of the open `file` to `path`, the upload address a reservation of the bridge's home
    // PC answered; `progress` hears the percentage after every chunk, `done` the error (empty once the
    // home PC holds the whole file). The file stays the caller's and must stay open until `done`.
    void put(BridgeClient* bridge, QFile* file, const QString& path, Progress progress,
             std::function<void(const QString& error)> done);

    // How long one chunk may take (TIMEOUT_MS unless a test asks for less).
    void set_timeout_ms(int ms) { _timeout_ms = ms; }

    // The address of a server path on the bridge's host and port, or an invalid address when `path` is
    // not a path on that server (it must begin with one "/").
    [[nodiscard]] static QUrl address(const QString& host, int port, const QString& path);
    // `name` with the time stamp of a retried upload: "report-HHMMSS.pdf".
    [[nodiscard]] static QString stamped(const QString& name, const QString& hhmmss);

private:
    class Run;
    class Sender;
    friend class Run;
    friend class Sender;

    QNetworkAccessManager* _nam;
    int _timeout_ms = TIMEOUT_MS;
};
