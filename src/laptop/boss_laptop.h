#pragma once

#include <QColor>
#include <QDateTime>
#include <QFrame>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QString>
#include <QStringList>

#include <functional>

class AskRelay;
class BridgeClient;
#include "core/floors.h"
class BossApp;
class McpView;
class Messenger;
class DockIcon;
class QDialog;
class IconShelf;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

// The boss's own laptop in the office (a phone on mobile): a small desktop with a menubar, a clock,
// a greeting, one app window and a dock of app icons. It hosts the apps: it builds each one the first
// time it is opened, keeps it, and decides by the user's role which icons show.
class BossLaptop : public QFrame {
    Q_OBJECT

public:
    static constexpr int MENU_H = 30;       // height of the desktop menubar
    static constexpr int TIGHT_H = 560;     // below this screen height the dock hides while an app is open
    static constexpr int PHONE_BAR_H = 34;  // height of the phone status bar
    static constexpr int PHONE_HOME_H = 22; // height of the phone home bar
    static constexpr int PHONE_DOCK_N = 4;  // icons in the phone dock; further icons go to the home grid
    static constexpr int EXECS_API = 3;
    static constexpr int OFFICE_APPS_API = 4;
    // The lowest server API level at which a guest may use the office apps.
    static constexpr int GUEST_APPS_API = 5;

    // Makes an app's screen; the laptop calls it the first time the app is opened.
    using Builder = std::function<QWidget*(BossLaptop*)>;
    // One built-in app, in dock order.
    struct AppRow {
        QString id;
        const char* title; // translated under the context "앱 이름"
        QColor color;
        QString glyph;
        Builder build; // null while the app does not exist in this build: it gets no icon
    };
    [[nodiscard]] static QList<AppRow> APPS();
    static const QStringList EXEC_APPS;

    explicit BossLaptop(QWidget* parent = nullptr);

    // Set by the shell.
    QPointer<BridgeClient> bridge;
    QPointer<Floors> floors; // set only through set_floors
    QJsonArray employees; // every employee of the floor, fired ones included
    QJsonArray teams;
    QJsonArray office_apps; // the last office app list of the home PC
    bool phone = false;     // set only through set_phone
    [[nodiscard]] bool visible() const { return !isHidden(); }

    void open(const QJsonArray& emps, const QJsonArray& team_list = {});
    void close();
    void back();
    void set_phone(bool on);
    // The building whose current floor the laptop follows: when the floor changes, everything bound to
    // the old floor's employees closes (the tools dialog, the connections popup, the sheet's page and
    // dialogs, the open chat) and the unread counts of the new floor show.
    void set_floors(Floors* f);
    // The search for colleagues on other floors that the messenger's ask cards share with the work
    // window's; the messenger draws its ask cards again whenever a search finishes.
    void set_ask_relay(AskRelay* relay);
    QPointer<AskRelay> ask_relay; // set only through set_ask_relay
    // The floor's employee list, handed in on every change (also while the laptop is closed).
    void set_employees(const QJsonArray& emps, const QJsonArray& team_list = {});
    void set_role(const QJsonObject& me, int api);
    void refresh_list();
    // Reloads the office app list (`app.list`) and applies it to the dock; below the API level of office
    // apps, or without an open bridge, the list becomes empty at once. A failed answer changes nothing,
    // and an answer older than the last applied (by its `serial`) is dropped.
    void refresh_office_apps();
    // Opens an office app's page, or with `preview` that member's unpublished work: in the native view
    // over the window on a phone that has one, else in the system browser.
    void open_office_app(const QString& id, const QString& preview = {});
    // The number of guests waiting ("asked") over all the apps of the list: the manager's badge.
    [[nodiscard]] static int asked_total(const QJsonArray& apps);
    // A notice dialog with one button "확인" that frees itself when closed.
    void _notice(const QString& title, const QString& text);
    // Whether the native web view is on screen over the window.
    [[nodiscard]] bool web_view_shown() const { return _web_shown; }
    void on_mcp_login(const QJsonObject& ev);
    void on_board(const QJsonArray& team_list);
    void on_handoff(const QJsonObject& h);
    void on_messenger(const QString& name, const QJsonObject& entry);
    void mark_read(const QString& name);
    // Opens the messenger on that employee's chat.
    void open_chat(const QString& name);
    [[nodiscard]] int unread_total() const;
    // Shows an employee's external connections: in `inline_box` when given (the employee's detail
    // page), else in the connections popup.
    void _open_mcp(const QString& name, QVBoxLayout* inline_box = nullptr);
    // The tools dialog of one employee.
    void _open_tools(const QString& name);
    // Reloads the current employee's tools into the current tools column, with `message` under them.
    void _reload_tools(const QString& message = {});
    // Makes `column` the current tools column for `name` (the detail page) and reloads it. The list owns
    // what is in the column: every reload replaces all of it.
    void _tools_inline(const QString& name, QVBoxLayout* column);

    // The app host.
    void open_app(const QString& id);
    void close_app();
    // Gives the built-in app `id` (a row of APPS) its builder and its dock icon; the icon takes its
    // place in dock order and follows the role rules from now on.
    void install_app(const QString& id, Builder build);
    // Switches the executives app to tab `t` once it has been built (its invokable `set_tab`).
    void exec_tab(const QString& t);
    [[nodiscard]] bool _can(const QString& perm) const;
    [[nodiscard]] bool _is_guest() const;
    [[nodiscard]] bool _is_exec() const;
    QJsonObject _me;
    int _api = 0;

    // The host contract of the app screens.
    [[nodiscard]] QString _dn(const QString& name) const;
    [[nodiscard]] QJsonObject _find(const QString& name) const;
    [[nodiscard]] QJsonObject _find_team(const QString& name) const;
    [[nodiscard]] static QString _short_path(const QString& path);
    // The first 19 characters of an ISO time as UTC, in the local zone of its own date; invalid when
    // they are no time.
    [[nodiscard]] static QDateTime _local_time(const QString& ts);
    [[nodiscard]] static QString _day_label(const QString& ts);
    [[nodiscard]] static QString _time_label(const QString& ts);
    // Usage texts, shared by the usage page and the executives' usage by instructor.
    // The size of usage totals: input + output + cacheWrite + cacheRead (responses and cost are not
    // amounts); a missing or non-numeric key counts as 0.
    [[nodiscard]] static double _usage_sum(const QJsonObject& t);
    // A token amount in the screen language: "2.5M", "12.3K" or, in Korean, "1.2억", "1,235만", "2.3만";
    // below ten thousand the whole number with thousands separators.
    [[nodiscard]] static QString _fmt_tok(double n);
    // A model id as people read it: "claude-opus-4-1" reads "Opus 4.1", "haiku" reads "Haiku".
    [[nodiscard]] static QString _model_name(const QString& id);
    // A round "i" button appended to row that shows and hides the returned help label, placed in
    // container right after row.
    QLabel* _info_button(QHBoxLayout* row, QVBoxLayout* container, const QString& text);

    // What the laptop shows, for the shell and tests.
    [[nodiscard]] QString logo() const;
    [[nodiscard]] bool hire_shown() const { return _can(QStringLiteral("hire")); }
    // The current floor's unread count of an employee.
    [[nodiscard]] int unread(const QString& name) const { return _unread.value(_floor()).value(name); }
    [[nodiscard]] QString open_app_id() const { return _app; }
    // The connections view, made on first use.
    [[nodiscard]] McpView* mcp_view();
    [[nodiscard]] DockIcon* dock_icon(const QString& id) const { return _dock_icons.value(id); }
    [[nodiscard]] QWidget* app_widget(const QString& id) const { return _apps.value(id); }
    [[nodiscard]] Messenger* messenger() const;

signals:
    void closed();
    void summon(const QString& name);
    void file_requested(const QString& name, const QString& path);
    void hire_requested();
    void hire_for_team(const QString& team);
    void exec_join_requested();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void _build_frame();
    void _update_layout();
    void _layout_phone();
    void _tick();
    void _update_hello();
    void _apply_icon_visibility();
    void _fit_corners();
    [[nodiscard]] bool _narrow() const { return width() < 720; }
    [[nodiscard]] int _dock_label_room(int gap) const;
    [[nodiscard]] QList<DockIcon*> _visible_icons() const;
    [[nodiscard]] QString _role_name() const;
    [[nodiscard]] QString _title_of(const QString& id) const;
    void _place_icons(IconShelf* shelf, const QList<DockIcon*>& icons, int gap);
    void _update_unread();
    // The current floor's node ("" before any).
    [[nodiscard]] QString _floor() const;
    void _floor_changed();
    void _order_icons();

    // Office apps (laptop_office.cpp).
    void _apply_office_apps(const QJsonArray& list);
    void _tap_office_app(const QString& id);
    void _guest_tap(const QJsonObject& app);
    void _open_page(const QString& id, const QUrl& url);
    void _open_embedded(const QString& id, const QString& url);
    [[nodiscard]] QRect _web_rect() const;
    void _track_web();
    void _close_web();
    // The way back out of the web view; false when there is none to take.
    bool _leave_web();
    qint64 _apps_applied = -1;  // the serial of the last applied list; -1 while none carried one
    QString _apps_conn;         // the connection that serial belongs to
    int _apps_asked = 0;        // counts the app.list requests
    int _apps_answered = 0;     // the newest request whose answer was applied
    bool _web_shown = false;
    QRect _web_sent;            // the last rectangle sent to the view
    QString _web_return;        // the app to return to from the web view
    QString _web_return_app;    // with the manager there, the office app whose detail page showed
    int _web_run = 0;           // counts openings of the web view, so a late placing of an old one does nothing
    int _screen_run = 0;        // counts what the laptop showed (an app, the desktop, closed): a page opens
                                // only on the screen it was asked from
    QTimer* _web_timer = nullptr;

    // Apps.
    QString _app;                         // the open app; "" on the desktop
    QHash<QString, QWidget*> _apps;       // built apps by id
    QHash<QString, Builder> _builders;
    QHash<QString, DockIcon*> _dock_icons;
    QStringList _icon_order;

    // The frame.
    int _margin = 8;
    int _radius = 16;
    QColor _bezel;
    QWidget* _screen = nullptr;
    QWidget* _wallpaper = nullptr;
    QWidget* _menubar = nullptr;
    QWidget* _back_slot = nullptr;
    QLabel* _logo = nullptr;
    QLabel* _app_label = nullptr;
    QLabel* _clock = nullptr;
    QWidget* _spacer = nullptr;
    QWidget* _status_icons = nullptr;
    QPushButton* _close_button = nullptr;
    QWidget* _desk = nullptr;
    QWidget* _greeting = nullptr; // the big clock over the hello text
    QLabel* _big_clock = nullptr;
    QLabel* _hello = nullptr;
    IconShelf* _grid = nullptr;
    QFrame* _window = nullptr;
    QWidget* _title_bar = nullptr;
    QWidget* _lights = nullptr;
    QPushButton* _window_back = nullptr;
    QLabel* _title = nullptr;
    QWidget* _right_pad = nullptr;
    QVBoxLayout* _window_body = nullptr;
    QFrame* _dock = nullptr;
    IconShelf* _row1 = nullptr;
    IconShelf* _row2 = nullptr;
    QWidget* _home_bar = nullptr;
    QWidget* _corners = nullptr;
    QTimer* _clock_timer = nullptr;

    QPointer<Messenger> _messenger; // built on the first opening

    // Unread messenger lines per floor, then per employee: names are only unique on their floor.
    QHash<QString, QHash<QString, int>> _unread;
    QString _shown_floor; // the floor that the laptop's employee-bound screens belong to
    int _floor_serial = 0; // bumped when the floor changes, so a late answer for the old floor is dropped
    QString _tools_name;   // the employee whose tools are listed
    McpView* _mcp = nullptr; // the connections view, made on first use
    QPointer<QDialog> _tools_dialog;     // built on first use, then reused
    QPointer<QVBoxLayout> _tools_column; // where the current tools list is drawn
    QWidget* _tool_row(const QJsonObject& tool);
};
