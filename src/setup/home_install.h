#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QProcess;

// Makes this computer a home PC: asks the release service for the latest manifest, downloads the home
// server's bundle, checks its SHA-256 and release signature, unpacks it into the home server's data
// folder (refusing names and links that leave the folder), points `current` at it, runs the bundle's
// installer and watches the status file of the home server's link until that link is up.
class HomeInstall : public QObject {
    Q_OBJECT

public:
    static inline const QString RELEASES_URL = QStringLiteral(QUORVEL_RELEASES_URL);
    static constexpr qint64 MAX_BUNDLE = 300LL * 1024 * 1024;
    static constexpr int LOGIN_TIMEOUT_SEC = 1800;
    static constexpr int MANIFEST_TIMEOUT_MS = 30000;
    static constexpr int IDLE_TIMEOUT_MS = 60000; // a stalled bundle download fails
    static constexpr int TICK_MS = 500;
    // What the installer writes to its log when it fetches Claude Code.
    static inline const QString CLAUDE_SCRIPT_URL = QStringLiteral("https://claude.ai/install.sh");

    // The system is macOS (tests may say otherwise).
    [[nodiscard]] static bool supported();
    static inline std::optional<bool> supported_override;
    [[nodiscard]] static QString data_dir();
    [[nodiscard]] static bool installed();
    [[nodiscard]] static QString windows_setup();
    static bool run_windows_setup();
    // The release base with a trailing "/": RELEASES_URL, or QUORVEL_RELEASES_URL in a debug build.
    [[nodiscard]] static QString release_base();
    // "darwin-arm64" for an arm64 build, else "darwin-amd64".
    [[nodiscard]] static QString platform_key();

    explicit HomeInstall(QObject* parent = nullptr);
    ~HomeInstall() override;

    void start();
    void cancel();
    [[nodiscard]] bool busy() const { return _state != QLatin1String("idle") && _state != QLatin1String("done"); }
    [[nodiscard]] QString state() const { return _state; }
    [[nodiscard]] QString login_url() const { return _login_seen; }
    [[nodiscard]] QString log_path() const;

signals:
    void progress(const QString& text);
    void need_login(const QString& address);
    void finished(bool ok, const QString& message);

private:
    void _fail(const QString& text);
    void _on_manifest(QNetworkReply* reply);
    void _on_download(QNetworkReply* reply);
    void _list_bundle();
    void _unpack();
    void _after_unpack(int code);
    void _run_installer();
    void _tick();
    void _finish(bool ok);
    void _stop_children();
    [[nodiscard]] static QJsonObject _read_status();

    QString _state = QStringLiteral("idle");
    int _gen = 0; // an answer of an earlier start or after cancel starts nothing
    QNetworkAccessManager* _http = nullptr;
    QPointer<QNetworkReply> _reply;
    QFile* _bundle_out = nullptr;
    qint64 _received = 0;
    QJsonObject _entry;
    QString _version;
    QString _bundle;
    QString _partial;
    QPointer<QProcess> _child;
    QString _login_seen;
    QTimer _tick_timer;
};
