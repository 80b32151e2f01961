#pragma once

#include "core/employee_store.h"
#include "core/server_events.h"

#include "core/clock.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QJsonObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class AskRelay;
class EngineGate;
class WorldView;
class BossLaptop;
class BridgeClient;
class Floors;
class LaptopViewer;
class QLabel;
class QPushButton;
class ConnectPanel;
class HireDialog;
class NamesDialog;
class SettingsPanel;
class WorkWindow;

// The root screen object: it builds every screen and service of the app once, keeps the one bridge
// connection to the current home PC alive, and is replaced by a fresh instance when the screen language
// changes (the scene rebuild). The fields and handlers with a leading underscore belong to the shell's
// own wiring; the debug hooks and the tests reach them too.
class Main : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize BASE_SIZE{1280, 720};
    static constexpr double FACTOR_MIN = 1.0;
    static constexpr double FACTOR_MAX = 4.0;
    static constexpr int HEARTBEAT_MS = 20000;
    static constexpr double HEARTBEAT_TIMEOUT = 8.0;
    static constexpr int RETRY_STEP_MS = 3000;
    static constexpr int RETRY_MAX_MS = 20000;
    static constexpr int TOAST_MS = 5000;
    static constexpr int APP_API = 2;
    static constexpr int MIN_SERVER_API = 2;
    static constexpr int DEFAULT_FONT_SIZE = 16;
    static inline const QStringList THEME_FONTS = {
        QStringLiteral("Apple SD Gothic Neo"), QStringLiteral("Malgun Gothic"), QStringLiteral("Noto Sans CJK KR"),
        QStringLiteral("Noto Sans KR"),        QStringLiteral("Droid Sans Fallback"), QStringLiteral("sans-serif")};

    // Installs the debug hooks on a freshly built instance (set by the debug executable only).
    static inline std::function<void(Main*)> install_dev_hooks;
    // The settings panel was open in the office when the language changed; survives the rebuild.
    static inline bool _reopen_settings = false;
    // How many instances have been built in this process (the debug hooks tell builds apart by it).
    static inline int builds = 0;

    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // --- services and screens ------------------------------------------------------------------------
    BridgeClient* bridge = nullptr;
    Floors* floors = nullptr;
    ConnectPanel* connect_panel = nullptr;
    QWidget* office_screen = nullptr;
    WorkWindow* work_window = nullptr;
    LaptopViewer* laptop_viewer = nullptr;
    BossLaptop* boss_laptop = nullptr;
    AskRelay* ask_relay = nullptr;
    WorldView* world_view = nullptr;
    QString _alert_emp;
    QSet<QString> _alert_seen;
    QHash<QString, qint64> _done_toast_at;
    const Clock* clock = &Clock::system();
    ServerEvents events;
    QLabel* toast = nullptr;
    QWidget* alert_bar = nullptr;
    QLabel* alert_text = nullptr;
    QPushButton* alert_button = nullptr;
    QString alert_key;
    QPointer<QWidget> update_help; // the open update-help dialog

    QTimer _toast_timer;
    QTimer _heartbeat;
    QTimer _reconnect_timer;

    // --- connection ----------------------------------------------------------------------------------
    bool _want_connected = false;
    bool _ever_connected = false;
    bool _reconnecting = false;
    int _retry_n = 0;
    int _floor_gen = -1;
    QString _switching;
    bool _resuming = false;
    bool _rebuilding = false;
    bool _work_lang_known = false;
    bool _old_server = false;
    bool _names_asked = false;
    int server_api = 0;
    QJsonObject me;
    std::optional<QJsonObject> _fake_me; // a fixed role from the debug hooks
    EmployeeStore staff; // the one owner of the employee records
    [[nodiscard]] QJsonArray all_employees() const { return staff.all(); }
    [[nodiscard]] QJsonArray employees() const { return staff.active(); }
    QJsonArray teams;
    QString selected;
    QHash<QString, QString> _suggestions; // employee name -> suggested next instruction
    QString server_version;
    QString server_host;
    QJsonObject update_status;

    void _open_bridge(const QString& host, int port, const QString& token);
    void _on_connected();
    void _after_arrival(bool fresh);
    void _on_disconnected(const QString& reason);
    void _reconnect();
    void _check_alive();
    void _check_versions(const QJsonObject& res);
    [[nodiscard]] static bool _ver_lt(const QString& a, const QString& b);
    void _switch_floor(const QString& node);
    bool _apply_floor_layout();
    void _on_floors_layout();
    void _maybe_ask_names();
    void _on_connect_pressed(bool save = true);
    void _on_go_requested();
    void _back_to_start();
    void _logout(const QString& note = QString());
    void _delete_account();
    // --- server events and employee lists ---------------------------------------------------------------
    static constexpr qint64 DONE_TOAST_GAP_MS = 15000;
    void _on_event(const QJsonObject& ev);
    void _listen_to_server();
    void _on_list(const QJsonObject& res);
    void _set_queue(const QJsonArray& items);
    void _refresh();
    [[nodiscard]] QJsonObject _find(const QString& name) const { return staff.find(name); }
    [[nodiscard]] QString _dn(const QString& name) const { return staff.display_name(name); }
    bool _ok(const QJsonObject& res);
    [[nodiscard]] bool _watching(const QString& name) const;
    void _set_employees(const QJsonArray& list);
    void _apply_shared_seats(const QJsonObject& m);
    void _on_seats_assigned(const QJsonObject& m);
    void _set_work_lang(const QString& lang);
    [[nodiscard]] QString _state_notice(const QJsonObject& rec) const;
    [[nodiscard]] QJsonArray _fake_flow(const QJsonArray& teams) const;
    void _on_state_event(const QJsonObject& ev);
    void _on_reply_event(const QJsonObject& ev);
    void _on_question_event(const QJsonObject& ev);
    void _on_messenger_event(const QJsonObject& ev);
    void _on_app_request_event(const QJsonObject& ev);
    void _toast_done(const QString& name);
    void _check_mcp_alerts();
    void _show_mcp_alert(const QString& emp, const QString& display, const QString& server);
    void _show_offline_alert(const QString& emp, const QString& display, const QJsonObject& rec);
    void revive(const QString& name);
    void _update_exec_badge();

    // --- role ------------------------------------------------------------------------------------------
    [[nodiscard]] bool is_exec() const;
    [[nodiscard]] bool is_guest() const;
    [[nodiscard]] bool has_perm(const QString& perm) const;
    [[nodiscard]] bool _can_work_lang() const;
    void _guess_role(const QString& node);
    void _apply_role();

    // --- screens ---------------------------------------------------------------------------------------
    bool _back();
    void _on_lang_changed();
    void _open_settings();
    void _toast(const QString& text);
    void _show_alert(const QString& key, const QString& text, const QString& button, std::function<void()> pressed);
    void _hide_alert();
    void _show_update_help(const QString& host);
    [[nodiscard]] QString toast_text() const;
    [[nodiscard]] bool office_shown() const;
    [[nodiscard]] QJsonArray queue() const { return _queue; }

    // --- office screen assembly -------------------------------------------------------------------------
    // Inside office_screen, drawn in this order: world_view, hud, laptop_viewer, work_window, boss_laptop,
    // elevator_panel, exit_panel, settings_panel, names_dialog. Only a file link changes it at run time,
    // raising the viewer to the top; closing the viewer puts it back just under the work window.
    QWidget* hud = nullptr;       // the HUD layer over the world; the pointer goes through it
    QLabel* exec_badge = nullptr; // the role badge of an executive or a guest
    class ElevatorPanel* elevator_panel = nullptr;
    class ExitPanel* exit_panel = nullptr;
    SettingsPanel* settings_panel = nullptr;
    NamesDialog* names_dialog = nullptr;
    // The engine gates and the hire dialog, children of the shell itself (above the whole app).
    EngineGate* claude_login = nullptr;
    EngineGate* agy_login = nullptr;
    EngineGate* codex_login = nullptr;
    HireDialog* hire_dialog = nullptr;

    void _build_dialogs();
    // Pops a dialog up centred at `size`, clamped to 92 % of the window.
    void _popup(QWidget* dialog, QSize size);
    // A phone or tablet, or OFFICE_MOBILE=1.
    [[nodiscard]] static bool _is_mobile_app();
    // The gate of an engine: "agy", "codex", else the claude gate.
    [[nodiscard]] EngineGate* _gate_for(const QString& engine) const;
    void _open_hire_dialog(const QString& team = QString());
    void _toggle_settings();
    void _on_viewer_closed();
    void _on_summon(const QString& name);
    // The HUD lets the pointer through except where an interactive bar shows.
    void _update_hud_input();
    // --- end of office screen assembly ------------------------------------------------------------------

    // --- selection, calling and the context menu --------------------------------------------------------
    // Wires the selection handlers and starts the office's per-frame menu step (once, at the end of
    // building the office screen).
    void _setup_selection();

    // The reach (world pixels) within which the boss uses a desk, a laptop, the elevator or the exit,
    // and within which an employee's work actions are offered and a pending work window opens.
    static constexpr double NEAR = 64.0;
    // Within this the work window opens without calling the employee over.
    static constexpr double WORK_REACH = 1.5 * NEAR;
    // How long a pending work opening waits for its employee.
    static constexpr qint64 WORK_PENDING_MS = 15000;
    // The lowest server API level at which a guest may use the laptop (or phone).
    static constexpr int GUEST_APPS_API = 5;
    // A walking input longer than this closes the compact work window.
    static constexpr double WALK_AWAY = 0.3;

    QString _menu_kind;        // "", "employee", "boss_laptop" or "laptop"
    QString _called_by_select; // the employee selecting called over (it follows the boss)
    QString _walk_to_open;     // "", "elevator" or "exit": the panel to open when the boss arrives
    QString _work_pending;     // the employee whose work window opens once it is near
    qint64 _work_pending_until = 0; // monotonic ms (clock)

    // What the context menu is computed from; `_update_menu` fills it from the world.
    struct MenuInput {
        QString menu_kind;
        bool exec = false;
        bool guest = false;
        bool perm_hire = true;
        bool perm_terminal = true;
        QString name;         // the selected employee; empty for none
        QString display;      // its display name
        QJsonObject rec;      // its record; empty when none or fired
        int mode = 0;         // OfficeWorld::EmployeeMode
        double distance = 1e9;        // employee to boss
        double laptop_distance = 1e9; // boss to the employee's laptop
        double desk_distance = 1e9;   // boss to the boss desk
        bool mobile = false;
        bool boss_seated = false;
        bool boss_busy = false;
        bool chair_near = false;
        bool work_visible = false;
    };
    // The menu to show; an empty kind clears it. Actions: {id, label, color?, disabled?}.
    struct Menu {
        QString kind;
        QString emp_name;
        QString header;
        QJsonArray actions;
    };
    [[nodiscard]] static Menu menu_for(const MenuInput& in);
    [[nodiscard]] MenuInput _menu_input() const;

    void _on_employee_clicked(const QString& name);
    void _auto_call(const QString& name);
    void _release_called(const QString& keep = QString());
    void _on_boss_desk_clicked();
    void _on_laptop_clicked(const QString& name);
    void _on_elevator_clicked();
    void _on_exit_clicked();
    void _on_menu_action(const QString& id);
    void _on_phone_pressed();
    void _open_work(const QString& name, bool force = false);
    void _on_work_closed();
    void _open_boss_laptop();
    void _open_laptop(const QString& name);
    void _open_file_link(const QString& name, const QString& path);
    [[nodiscard]] bool _can_move_with_keys() const;
    void _update_menu();
    void _check_walk_to_open();
    // One frame of the office while it shows: the menu, the walk to a panel, walking away from work.
    void _select_frame(double dt);
    // The office's keys and clicks (an application event filter); true when the event was used up.
    bool _office_input(QObject* watched, QEvent* event);
    // --- end of selection ----------------------------------------------------------------------------

    // --- device preparation ----------------------------------------------------------------------------
    [[nodiscard]] static double _ui_factor(double screen_scale, double dpi, bool phone, bool windows);
    // The window's new geometry, or an empty rectangle when it keeps its own.
    [[nodiscard]] static QRect _fit_desktop_window(QSize window, double factor, QRect usable);
    static void _migrate_user_dir(const QString& user_dir);
    static void _copy_tree(const QString& from, const QString& to);
    [[nodiscard]] static QString _theme_font_family(const QStringList& available);
    // notices.cfg's key for a host: trimmed, characters a file name may not hold become "_".
    [[nodiscard]] static QString _notice_key(const QString& host);

signals:
    // The screen language changed: the owner discards this instance and builds a fresh one.
    void rebuild_requested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _build_office_screen();
    void _update_layout();
    void _set_theme();
    void _on_app_state(Qt::ApplicationState state);

    QJsonArray _queue;
    Qt::ApplicationState _app_state = Qt::ApplicationActive;
};

// The top-level window: holds the current Main and replaces it on a scene rebuild.
class AppWindow : public QWidget {
    Q_OBJECT

public:
    explicit AppWindow(QWidget* parent = nullptr);
    [[nodiscard]] Main* main_screen() const { return _main; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void _build();

    QPointer<Main> _main;
};
