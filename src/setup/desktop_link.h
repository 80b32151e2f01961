#pragma once

#include "core/clock.h"
#include "setup/link_backend.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QString>

// The link on macOS, Windows and Linux: the program quorvel-link beside the app, run as a child process.
//
//   quorvel-link agent -dir <link folder> -local <port> [-account <url>]
//
// The app writes one command per line to the program's standard input (lang, target, floor,
// refresh-token, reset, stop) and reads what the program reports from <link folder>/agent.json, afresh on
// every query. The program keeps its login in the sign-in folders ts and ts-hs of the link folder and
// holds agent.lock there while it runs; a second copy on the same folder exits with code 3.
//
// Nothing here waits for the program. stop() tells it to stop and closes its input at once; the program
// then has a short grace period to write its last state and let go of the folder before it is killed, while
// the app goes on. A start while an earlier program is still going down is held until that one is gone, so
// the two never meet at the folder's lock.
class DesktopLink : public LinkBackend {
    Q_DECLARE_TR_FUNCTIONS(DesktopLink)

public:
    static constexpr int EXIT_ALREADY_RUNNING = 3;
    static constexpr int STOP_GRACE_MS = 1500;
    // The state file is never read beyond this size; a bigger file counts as empty.
    static constexpr qint64 MAX_STATE_BYTES = 1024 * 1024;
    // The link's log is cut to its last this many characters before it goes into a log line.
    static constexpr int MAX_LOG_CHARS = 4000;

    static constexpr const char* ALREADY_RUNNING_TEXT =
        QT_TRANSLATE_NOOP("DesktopLink", "이 PC에서 quorvel 앱이 이미 켜져 있어요.");
    static constexpr const char* STOPPED_TEXT =
        QT_TRANSLATE_NOOP("DesktopLink", "연결 도우미(quorvel-link)가 멈췄습니다.");

    explicit DesktopLink(QObject* parent = nullptr);
    ~DesktopLink() override;

    void set_clock(const Clock* clock) { _floors.set_clock(clock); }

    // The program's full path, or empty when it is not found: OFFICE_LINK_BIN when it names an existing
    // file, else the first existing one of: beside the app's executable, ../Resources from there (a macOS
    // app bundle), and in debug builds the stand-in built in the same build tree.
    [[nodiscard]] static QString find_binary();
    [[nodiscard]] static bool available() { return !find_binary().isEmpty(); }
    [[nodiscard]] static QString program_name();

    // The link folder (absolute): "link" in the per-user data folder.
    [[nodiscard]] static QString link_dir();
    [[nodiscard]] static QString state_file() { return link_dir() + QStringLiteral("/agent.json"); }

    // The state file's six keys (status, authUrl, lastError, log, accessToken, floors) as texts; every
    // key empty when the file is missing, too big, half written or not a JSON object, and a key that is
    // not a text reads as empty.
    [[nodiscard]] static QJsonObject read_state(const QString& path);

    // What may travel on a command line: node names of 1-63 letters, digits, dots, hyphens and
    // underscores; ports 1-65535; the languages the app has.
    [[nodiscard]] static bool valid_node(const QString& node);
    [[nodiscard]] static bool valid_port(int port);
    [[nodiscard]] static bool valid_lang(const QString& code);
    // A login page the app opens: https anywhere, or http on a loopback host.
    [[nodiscard]] static bool safe_login_url(const QString& address);
    // The link's log with web addresses, bearer and key=value secrets, long token-like runs and the
    // given secrets cut out, and cut to its last MAX_LOG_CHARS characters.
    [[nodiscard]] static QString scrub_log(const QString& text, const QStringList& secrets = {});

    // The program's process id while one was started and is not forgotten, else 0.
    [[nodiscard]] qint64 process_id() const;
    // Whether a started program still runs.
    [[nodiscard]] bool running() const;
    // Whether a program told to stop has not ended yet.
    [[nodiscard]] bool stopping() const { return !_stopping.isEmpty(); }

    [[nodiscard]] Kind kind() const override { return Kind::Desktop; }

    void start(int local_port) override;
    void stop() override;
    [[nodiscard]] QString status() override;
    [[nodiscard]] QString authUrl() override;
    void openLogin(const QString& address) override;
    void bringToFront() override;
    [[nodiscard]] QString accessToken() override;
    void setTarget(const QString& node, int port) override;
    void reset() override;
    [[nodiscard]] QString lastError() override;
    void setLang(const QString& code) override;
    [[nodiscard]] QString log() override;
    void refreshToken() override;
    [[nodiscard]] int openFloor(const QString& node, int port) override;
    [[nodiscard]] bool busy() override;

protected:
    [[nodiscard]] QStringList optional_methods() const override;

private:
    // Writes one command line, only while the program runs; otherwise drops it. The line goes out from the
    // event loop.
    void _send(const QString& line);
    void _launch(int local_port);
    // A program told to stop has ended: it goes, and what waited for it follows.
    void _gone(QProcess* process);
    void _delete_sign_in();
    [[nodiscard]] bool _ended() const;
    [[nodiscard]] QJsonObject _state() const { return read_state(state_file()); }
    // Removes agent.json left by an earlier run, unless another copy of the program holds the folder.
    static void _remove_stale_state(const QString& dir);

    QPointer<QProcess> _process;
    QList<QProcess*> _stopping; // told to stop and not ended yet
    int _held_port = 0;         // a start held until those have ended
    bool _held_reset = false;   // a reset held until those have ended
    QString _lang; // empty: follow the screen language
    FloorPorts _floors;
};
