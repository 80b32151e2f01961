#pragma once

#include "core/clock.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The link: a component outside the app that signs the user in to the account service in a browser,
// joins the company's private network and forwards 127.0.0.1:LOCAL_PORT to one chosen home PC. It also
// hands out the account access token and opens one more local port per watched floor.
//
// The connect screen drives every implementation through this one interface. The first ten operations
// are required; the others are optional and are called only after has(name) says the link offers them.
// All calls come from the main thread and answer at once from what the link already knows.
class LinkBackend : public QObject {
    Q_OBJECT

public:
    enum class Kind { Android, Desktop, Ios, Fake };

    // Link status values.
    static inline const QString STATUS_IDLE = QStringLiteral("idle");
    static inline const QString STATUS_CONNECTING = QStringLiteral("connecting");
    static inline const QString STATUS_LOGIN = QStringLiteral("login");
    static inline const QString STATUS_UP = QStringLiteral("up");
    static inline const QString STATUS_ERROR = QStringLiteral("error");

    // The local link port when OFFICE_LOCAL_PORT gives none.
    static constexpr int BASE_LOCAL_PORT = 17780;
    // The port on 127.0.0.1 at which the link forwards to the target home PC: OFFICE_LOCAL_PORT when it
    // holds a port number (1-65535), else 17780. Read once, when the app starts.
    static const int LOCAL_PORT;
    // The home server's port on its home PC wherever a floor record gives none.
    static constexpr int DEFAULT_PORT = 7780;
    // Node names of home PCs begin with this; screens cut it off for display.
    static inline const QString HOME_PREFIX = QStringLiteral("quorvel-home-");

    // The operations the Android shell's plugin has, in its own order. On Android this list, not the
    // plugin object, answers has().
    static const QStringList ANDROID_LINK_METHODS;
    // The ten operations every implementation has.
    static const QStringList REQUIRED_METHODS;

    explicit LinkBackend(QObject* parent = nullptr) : QObject(parent) {}
    ~LinkBackend() override = default;

    [[nodiscard]] virtual Kind kind() const = 0;

    // Required operations.
    virtual void start(int local_port) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual QString status() = 0;
    [[nodiscard]] virtual QString authUrl() = 0;
    virtual void openLogin(const QString& address) = 0;
    virtual void bringToFront() = 0;
    [[nodiscard]] virtual QString accessToken() = 0;
    virtual void setTarget(const QString& node, int port) = 0;
    virtual void reset() = 0;
    [[nodiscard]] virtual QString lastError() = 0;

    // Optional operations; ask has() first. The defaults do nothing and answer empty, 0 or false.
    virtual void setLang(const QString& code) { Q_UNUSED(code); }
    [[nodiscard]] virtual QString log() { return {}; }
    virtual void refreshToken() {}
    [[nodiscard]] virtual int openFloor(const QString& node, int port) {
        Q_UNUSED(node);
        Q_UNUSED(port);
        return 0;
    }
    [[nodiscard]] virtual bool busy() { return false; }
    virtual void ensure() {}

    // Whether the link offers the operation `name`: ANDROID_LINK_METHODS for the Android plugin,
    // otherwise the required ten plus optional_methods().
    [[nodiscard]] bool has(const QString& name) const;

    // The node without HOME_PREFIX (any case), for display.
    [[nodiscard]] static QString display_name(const QString& node);

    // The port OFFICE_LOCAL_PORT's value asks for, or BASE_LOCAL_PORT when it is unset or not a port.
    [[nodiscard]] static int local_port_from(const QByteArray& env_value);

    // Which implementation the connect screen takes; the first that applies wins.
    enum class Choice { Carried, Android, Fake, Desktop, Ios, None };
    struct ChoiceInputs {
        bool carried = false;
        bool android_plugin = false;
        bool debug_build = false;
        QString fake_scenario; // OFFICE_FAKE_LINK
        bool desktop_program = false;
        bool desktop_os = false;
        bool ios_link = false;
    };
    [[nodiscard]] static Choice pick(const ChoiceInputs& in);

    // The link for a new connect screen: `carried` (the link a screen left for a rebuild) when given,
    // else a new one as pick() decides for this build and machine; nullptr when there is none (direct
    // mode only). A carried link is handed back as it is, never started anew.
    [[nodiscard]] static std::unique_ptr<LinkBackend> choose(std::unique_ptr<LinkBackend> carried = {});

protected:
    // Names of the optional operations this object has (setLang, log, refreshToken, openFloor, busy,
    // ensure). Android links are never asked.
    [[nodiscard]] virtual QStringList optional_methods() const { return {}; }
};

// The floor port table and the pacing of floor asks, shared by the links that keep such a table.
//
// Table: one line per opened floor, "<node in lower case>:<local port>"; a line is split at its last
// colon, empty lines are skipped, and a line without a usable port is ignored.
class FloorPorts {
public:
    static constexpr qint64 ASK_INTERVAL_MS = 1500;

    explicit FloorPorts(const Clock* clock = nullptr) { set_clock(clock); }
    void set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }

    // The local port of `node` (any case) in `table`, or 0 when the table has no line for it.
    [[nodiscard]] static int lookup(const QString& table, const QString& node);
    // Every line of the table, node (lower case) to port.
    [[nodiscard]] static QHash<QString, int> parse(const QString& table);

    // The port from the table; otherwise 0, after calling ask(node in lower case, port) when the last ask
    // for this node lies more than ASK_INTERVAL_MS back or there was none.
    int open(const QString& node, int port, const QString& table,
             const std::function<void(const QString& node, int port)>& ask);

    // Forgets when each node was last asked for.
    void clear() { _asked.clear(); }

private:
    const Clock* _clock = nullptr;
    QHash<QString, qint64> _asked;
};
