#include "dev/dev_hooks.h"

#include "core/app_log.h"
#include "shell/main.h"
#include "setup/connect_panel.h"

#include <QJsonArray>
#include <QTimer>

DevHooks::DevHooks(Main* root) : QObject(root), m(root) {
    ++builds;
    // Once the root is on screen, as a user would start.
    QTimer::singleShot(0, this, &DevHooks::_act);
}

std::optional<DevHooks::Target> DevHooks::parse_autoconnect(const QString& text) {
    const QStringList parts = text.split(u':');
    if (parts.size() < 3)
        return std::nullopt;
    bool ok = false;
    const int port = parts.at(1).toInt(&ok);
    if (!ok || port <= 0 || port > 65535 || parts.at(0).trimmed().isEmpty())
        return std::nullopt;
    return Target{parts.at(0).trimmed(), port, parts.mid(2).join(u':')};
}

QJsonObject DevHooks::parse_fake_me(const QString& text) {
    const QStringList parts = text.split(u':');
    const auto list = [](const QString& s) {
        QJsonArray out;
        for (const QString& item : s.split(u',', Qt::SkipEmptyParts))
            out.append(item.trimmed());
        return out;
    };
    return QJsonObject{{QStringLiteral("role"), parts.value(0).trimmed()},
                       {QStringLiteral("perms"), list(parts.value(1))},
                       {QStringLiteral("teams"), list(parts.value(2))},
                       {QStringLiteral("name"), QStringLiteral("테스트")},
                       {QStringLiteral("account"), QStringLiteral("fake")}};
}

void DevHooks::_act() {
    if (!m)
        return;
    const QString fake_me = qEnvironmentVariable("OFFICE_FAKE_ME");
    if (!fake_me.isEmpty())
        m->_fake_me = parse_fake_me(fake_me);
    // The laptop menu of one employee, once, after the first connection of the run.
    const QString laptop = qEnvironmentVariable("OFFICE_LAPTOP").trimmed();
    if (builds == 1 && !laptop.isEmpty())
        _laptop_when_ready(laptop, LAPTOP_TRIES);

    // After a rebuild the connect screen resumes by itself; the automatic connect is for the first start.
    if (builds != 1)
        return;
    const QString autoconnect = qEnvironmentVariable("OFFICE_AUTOCONNECT");
    if (autoconnect.isEmpty())
        return;
    const auto target = parse_autoconnect(autoconnect);
    if (!target) {
        AppLog::warn(QStringLiteral("dev"), QStringLiteral("OFFICE_AUTOCONNECT는 host:port:key 꼴이어야 합니다"));
        return;
    }
    m->connect_panel->fill(target->host, QString::number(target->port), target->key);
    m->_on_connect_pressed(false);
}

void DevHooks::_laptop_when_ready(const QString& name, int tries_left) {
    if (!m || tries_left <= 0)
        return;
    if (m->office_shown() && m->staff.is_active(name)) {
        m->_on_laptop_clicked(name);
        return;
    }
    QTimer::singleShot(LAPTOP_WAIT_MS, this, [this, name, tries_left] { _laptop_when_ready(name, tries_left - 1); });
}
