#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class QNetworkAccessManager;


// The app's one client of the UI services of the iOS shell's control server on 127.0.0.1: commands
// (a page or video inside the app, an embedded web view, the photo picker) and a poll of the shell's UI
// events every 0.7 s, with at most one poll in flight.
class IosUI : public QObject {
    Q_OBJECT

public:
    static constexpr int PORT = 17782;
    static constexpr int POLL_MS = 700;
    static constexpr int POLL_TIMEOUT_MS = 4000;
    static constexpr int COMMAND_TIMEOUT_MS = 8000;
    // In the per-user data folder: the control token the shell writes.
    static inline const QString TOKEN_FILE = QStringLiteral("link/ctl-token");

    // The platform is iOS (tests may say otherwise) and the token file exists.
    [[nodiscard]] static bool available();
    static inline std::optional<bool> ios_override;
    // The control server's port: PORT, or the one a test set.
    [[nodiscard]] static int port();
    static void set_port(int port) { _port = port; }
    // The control token from TOKEN_FILE, trimmed; empty when it cannot be read.
    [[nodiscard]] static QString read_token();

    // Posts one command to the control server: `address` (http://127.0.0.1 with the command's path and
    // query) on port(), with the control token and COMMAND_TIMEOUT_MS; its answer is not read.
    static void post(QNetworkAccessManager* http, QUrl address, const QString& token);

    // The one object, made on first use; its token is read then and its poll starts.
    [[nodiscard]] static IosUI& shared();
    // Tests: drops the shared object (the next shared() makes a new one).
    static void reset_shared();

    void play_video(const QString& url, const QString& title);
    void open_web(const QString& url);
    void close_web();
    void open_embedded(const QString& url, const QRect& rect);
    void set_embedded_rect(const QRect& rect);
    void close_embedded();
    void pick_images(int max_count);

    [[nodiscard]] bool polling() const { return _poll_reply != nullptr; }

signals:
    void video_closed(const QString& url);
    void web_closed();
    void images_picked(const QStringList& paths);

private:
    explicit IosUI(QObject* parent = nullptr);
    void _send(const QString& kind, const QString& url = {}, const QString& title = {}, const QRect& rect = {});
    void _poll();
    void _on_events(const QByteArray& body);

    static inline int _port = PORT;
    QString _token;
    QNetworkAccessManager* _http = nullptr;
    QPointer<QNetworkReply> _poll_reply;
    QTimer _timer;
    QStringList _picked;
};
