#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Main;

// Automation for debug builds: environment switches named OFFICE_<WORD> that drive the shell as a
// user would (connect at once, directly or through the link, take a fixed role). Never built into a
// release.
class DevHooks : public QObject {
    Q_OBJECT

public:
    // Builds of the shell seen so far; switches meant for the first start act only on build 1.
    static inline int builds = 0;

    explicit DevHooks(Main* root);

    QPointer<Main> m;

    // "host:port:key" (the key may itself hold colons); nullopt when malformed.
    struct Target {
        QString host;
        int port = 0;
        QString key;
    };
    [[nodiscard]] static std::optional<Target> parse_autoconnect(const QString& text);
    // "role:perm,perm:team,team" as a role record with a fixed test name and the account "fake".
    [[nodiscard]] static QJsonObject parse_fake_me(const QString& text);

    // The switches that wait for the shell (the office, the link's sign-in, the floor list) look again
    // this often, this many times, before they give up.
    static constexpr int WAIT_MS = 250;
    static constexpr int TRIES = 120;

private:
    void _act();
    // OFFICE_AUTOLINK: link mode, the link's sign-in, then the floor `node` entered as "출근하기" enters
    // it; nothing is saved in the settings.
    void _autolink(const QString& node);
    void _enter_floor(const QString& node);
    // Runs `act` as soon as `ready` holds, looking every WAIT_MS; `gave_up` runs when it never did.
    void _when(std::function<bool()> ready, std::function<void()> act, std::function<void()> gave_up,
               int tries_left = TRIES);
};
