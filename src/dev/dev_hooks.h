#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class Main;

// Automation for debug builds: environment switches named OFFICE_<WORD> that drive the shell as a
// user would (connect at once, take a fixed role). Never built into a release.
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

    // OFFICE_LAPTOP waits this long between looks for the office and the employee, this many times.
    static constexpr int LAPTOP_WAIT_MS = 250;
    static constexpr int LAPTOP_TRIES = 120;

private:
    void _act();
    // Shows the laptop menu of `name` once the office shows with that employee in it.
    void _laptop_when_ready(const QString& name, int tries_left);
};
