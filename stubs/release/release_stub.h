#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

// The stand-in release service: a plain HTTP server on loopback that serves the release files of the
// app and of the home server (the installer's `latest.json` and its bundles), each signed with an
// Ed25519 key made when the stand-in starts. Tests add files and bundles made at test time, and may
// change an answer's status, redirect it, hold it back and release it later, and count the requests of
// each path.
class ReleaseStub : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 0;
        QString token = QStringLiteral("release"); // not asked for: release files are public
        QString fixtures_dir;
        // When not empty: after listening, an app release of this version with files for every
        // platform is made, and the update status record offering it is written to `out_dir`/update.json,
        // the public key (hexadecimal) to `out_dir`/key.hex.
        QString demo_version;
        QString out_dir;
    };

    explicit ReleaseStub(Options options, QObject* parent = nullptr);
    ~ReleaseStub() override;

    [[nodiscard]] bool listen();
    [[nodiscard]] QString errorString() const { return _error; }
    [[nodiscard]] QString host() const { return _options.host; }
    [[nodiscard]] quint16 port() const { return _server.serverPort(); }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] QString base() const;

    // The raw 32-byte public key.
    [[nodiscard]] QByteArray public_key() const;
    // Base64 of the signature over the SHA-256 of `bytes`; `with_other_key` signs with a second key the
    // app does not trust.
    [[nodiscard]] QString sign(const QByteArray& bytes, bool with_other_key = false) const;

    // Serves `bytes` at /files/<name>; the record {url, sha256, size, sig} of it.
    QJsonObject add_file(const QString& name, const QByteArray& bytes);
    // Serves a JSON object at `path` (such as "/latest.json").
    void set_json(const QString& path, const QJsonObject& body);
    // Serves raw bytes at `path`.
    void set_raw(const QString& path, const QByteArray& body, const QByteArray& type = "application/octet-stream");
    // Answers `path` with this status and a short body instead (0: as served again).
    void set_status(const QString& path, int status);
    // Answers `path` with a redirect (302) to `location`.
    void set_redirect(const QString& path, const QString& location);
    // While held, requests of `path` wait; release() answers them in the order they came.
    void hold(const QString& path);
    void release(const QString& path);
    [[nodiscard]] int waiting(const QString& path) const;
    // How many requests of `path` arrived.
    [[nodiscard]] int hits(const QString& path) const { return _hits.value(path); }

    // A gzip-compressed tar archive made by /usr/bin/tar of the given files (relative paths; a path with
    // "/" makes its folders); `modes` gives a file's permission bits (default 0644). `links` adds
    // symbolic links (name -> target). Empty when tar fails.
    [[nodiscard]] static QByteArray make_tar_gz(const QMap<QString, QByteArray>& files,
                                                const QMap<QString, int>& modes = {},
                                                const QMap<QString, QString>& links = {});
    // One entry of a hand-made archive: a file with `bytes`, or a symbolic link when `link` is set.
    struct TarEntry {
        QString name;
        QByteArray bytes;
        QString link;
    };
    // An archive that holds exactly the given entries (also names tar itself would not write, such as
    // "../x" or "/tmp/x"), gzip-compressed.
    [[nodiscard]] static QByteArray make_raw_tar_gz(const QList<TarEntry>& entries);

    // An app release of `version` with files for every platform ("android", "windows", "macos",
    // "linux", "ios"); the update status record offering it. The Linux archive holds a start script
    // Quorvel.x86_64, quorvel-link and a plugins folder.
    QJsonObject make_app_release(const QString& version);

private:
    struct Served {
        QByteArray body;
        QByteArray type;
    };
    void _on_connection();
    void _on_ready(QTcpSocket* socket);
    void _answer(QTcpSocket* socket, const QString& path);

    Options _options;
    QTcpServer _server;
    QString _error;
    struct Keys;
    std::unique_ptr<Keys> _keys;
    QHash<QString, Served> _served;
    QHash<QString, int> _status;
    QHash<QString, QString> _redirects;
    QHash<QString, int> _hits;
    QSet<QString> _held;
    QHash<QString, QList<QPointer<QTcpSocket>>> _waiting;
    QHash<QTcpSocket*, QByteArray> _buffers;
};
