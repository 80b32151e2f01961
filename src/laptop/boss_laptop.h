#pragma once

#include <QFrame>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>

class BridgeClient;
#include "core/floors.h"
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The boss's own laptop (a phone on mobile) with its apps: the messenger with every employee, the
// employee sheet, and the office apps of the home PC in the dock.
class BossLaptop : public QFrame {
    Q_OBJECT

public:
    // The lowest server API level at which a guest may use the office apps (they need level 4).
    static constexpr int GUEST_APPS_API = 5;
    static constexpr int OFFICE_APPS_API = 4;

    explicit BossLaptop(QWidget* parent = nullptr);

    // Set by the shell.
    QPointer<BridgeClient> bridge;
    QPointer<Floors> floors;
    QJsonArray employees; // the records shown; the shell sets them before opening a connection dialog
    bool phone = false;
    [[nodiscard]] bool visible() const { return !isHidden(); }

    void open(const QJsonArray& emps, const QJsonArray& teams);
    void close();
    void back();
    void set_phone(bool on);
    void set_employees(const QJsonArray& emps, const QJsonArray& teams);
    void set_role(const QJsonObject& role, int api);
    void refresh_list();
    void refresh_office_apps();
    void on_mcp_login(const QJsonObject& ev);
    void on_board(const QJsonArray& teams);
    void on_handoff(const QJsonObject& h);
    void on_messenger(const QString& name, const QJsonObject& entry);
    void mark_read(const QString& name);
    void _open_mcp(const QString& name);
    void _open_tools(const QString& name);

    // What the laptop shows, for the shell and tests.
    [[nodiscard]] QString logo() const;
    [[nodiscard]] bool hire_shown() const;
    [[nodiscard]] QJsonArray office_apps() const { return _apps; }
    [[nodiscard]] int unread(const QString& name) const { return _unread.value(name); }
    [[nodiscard]] QString open_app() const { return _app; }
    [[nodiscard]] QString login_note() const { return _login_note; }

signals:
    void closed();
    void summon(const QString& name);
    void file_requested(const QString& name, const QString& path);
    void hire_requested();
    void hire_for_team(const QString& team);
    void exec_join_requested();

private:
    void _open_app(const QString& app);
    void _render_dock();
    [[nodiscard]] bool _is_guest() const;
    [[nodiscard]] bool _is_exec() const;

    QLabel* _logo = nullptr;
    QLabel* _greeting = nullptr;
    QStackedWidget* _pages = nullptr;
    QWidget* _desktop = nullptr;
    QWidget* _dock = nullptr;
    QListWidget* _messenger = nullptr;
    QListWidget* _sheet = nullptr;
    QPushButton* _hire = nullptr;
    QPushButton* _join = nullptr;

    QJsonArray _teams;
    QJsonObject _role;
    int _api = 0;
    QJsonArray _apps;
    QHash<QString, int> _unread;
    QString _app;          // the open app: "", "messenger" or "sheet"
    QString _chat_with;    // the messenger's open conversation
    QString _login_panel;  // the employee whose tool-login panel is open
    QString _login_note;
    int _apps_serial = 0;
};
