#include "dev/dev_hooks.h"

#include "core/app_log.h"
#include "core/floors.h"
#include "shell/main.h"
#include "setup/connect_panel.h"
#include "setup/link_backend.h"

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
    if (builds == 1 && !laptop.isEmpty()) {
        _when([this, laptop] { return m->office_shown() && m->staff.is_active(laptop); },
              [this, laptop] { m->_on_laptop_clicked(laptop); }, {});
    }

    // After a rebuild the connect screen resumes by itself; the automatic connect is for the first start.
    if (builds != 1)
        return;
    const QString autolink = qEnvironmentVariable("OFFICE_AUTOLINK").trimmed();
    if (!autolink.isEmpty()) {
        _autolink(autolink);
        return;
    }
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

void DevHooks::_autolink(const QString& node) {
    ConnectPanel* panel = m->connect_panel;
    if (!panel->link()) {
        AppLog::warn(QStringLiteral("dev"), QStringLiteral("OFFICE_AUTOLINK: 연결 도우미가 없어 직접 접속 화면에 머뭅니다"));
        return;
    }
    AppLog::info(QStringLiteral("dev"), QStringLiteral("OFFICE_AUTOLINK: 연결 도우미로 로그인합니다"),
                 {{QStringLiteral("node"), node}});
    panel->_switch_mode(QStringLiteral("link"), false);
    m->_on_connect_pressed(false);
    _when([this] { return m->connect_panel->page() == QLatin1String("home") && m->floors->is_loaded(); },
          [this, node] { _enter_floor(node); },
          [] {
              AppLog::warn(QStringLiteral("dev"),
                           QStringLiteral("OFFICE_AUTOLINK: 로그인하지 못했거나 층 목록이 오지 않았습니다"));
          });
}

void DevHooks::_enter_floor(const QString& node) {
    const QJsonObject floor = m->floors->floor_of(node);
    const char* why = floor.isEmpty()                                  ? "OFFICE_AUTOLINK: 회사에 그런 층이 없습니다"
                      : !floor.value(QStringLiteral("online")).toBool() ? "OFFICE_AUTOLINK: 그 층의 집 PC가 꺼져 있습니다"
                                                                         : nullptr;
    if (why) {
        AppLog::warn(QStringLiteral("dev"), QString::fromUtf8(why), {{QStringLiteral("node"), node}});
        return;
    }
    const QString found = floor.value(QStringLiteral("node")).toString();
    AppLog::info(QStringLiteral("dev"), QStringLiteral("OFFICE_AUTOLINK: 출근합니다"), {{QStringLiteral("node"), found}});
    m->connect_panel->_choose_place(found, floor.value(QStringLiteral("port")).toInt(LinkBackend::DEFAULT_PORT), false);
}

void DevHooks::_when(std::function<bool()> ready, std::function<void()> act, std::function<void()> gave_up,
                     int tries_left) {
    if (!m)
        return;
    if (ready()) {
        act();
        return;
    }
    if (tries_left <= 1) {
        if (gave_up)
            gave_up();
        return;
    }
    QTimer::singleShot(WAIT_MS, this, [this, ready = std::move(ready), act = std::move(act),
                                       gave_up = std::move(gave_up), tries_left]() mutable {
        _when(std::move(ready), std::move(act), std::move(gave_up), tries_left - 1);
    });
}
