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
class KnockPanel;
class EngineGate;
class WorldView;
class BossLaptop;
class BridgeClient;
class Floors;
class LaptopViewer;
class QLabel;
class QLineEdit;
class QPushButton;
class ConnectPanel;
class HireDialog;
class NamesDialog;
class PresenceSync;
struct PresenceWorld;
class SettingsPanel;
class Visits;
class WorkWindow;
class QNetworkAccessManager;
class QNetworkReply;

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
    Visits* visits = nullptr;
    ConnectPanel* connect_panel = nullptr;
    QWidget* office_screen = nullptr;
    WorkWindow* work_window = nullptr;
    LaptopViewer* laptop_viewer = nullptr;
    BossLaptop* boss_laptop = nullptr;
    AskRelay* ask_relay = nullptr;
    WorldView* world_view = nullptr;
    PresenceSync* presence = nullptr; // same-floor presence and the floor chat
    const Clock* clock = &Clock::system();
    ServerEvents events;
    QPointer<QWidget> update_help; // the open update-help dialog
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
    QObject* _paste_hook = nullptr; // gives text inputs made later their paste button (touch screens)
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
    void _on_event(const QJsonObject& ev);
    void _listen_to_server();
    void _on_list(const QJsonObject& res);
    void _refresh();
    [[nodiscard]] QJsonObject _find(const QString& name) const { return staff.find(name); }
    // The display name as a screen shows it: cut to what can show (PeerText).
    [[nodiscard]] QString _dn(const QString& name) const;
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
    void _show_update_help(const QString& host);
    [[nodiscard]] bool office_shown() const;

    // --- HUD ------------------------------------------------------------------------------------------
    // Over the world lies the HUD layer: a column of bars at the top (role badge, queue bar, alert bar),
    // one toast line, and nothing else. Every frame while the office shows, `_layout_hud` lays out the
    // bars, places the floating panels and the big windows inside the safe area, clear of the on-screen
    // controls, and tells the world view the bands covered at the top and the bottom.
    static constexpr int TOAST_MS = 5000;
    static constexpr qint64 DONE_TOAST_GAP_MS = 15000;
    static constexpr int BAR_MAX_W = 420;

    QWidget* toast_panel = nullptr;      // ignores the pointer; over the HUD layer and the big windows
    QLabel* toast_label = nullptr;
    QWidget* queue_bar = nullptr;        // "먼저 할 일": the most urgent waiting employee of all floors
    QPushButton* queue_button = nullptr; // its one flat button
    QLabel* exec_badge = nullptr;        // the role badge of an executive or a guest; ignores the pointer,
                                         // just over the HUD layer
    QWidget* alert_bar = nullptr;        // one alert at a time, with its action and "×"
    QLabel* alert_text = nullptr;
    QPushButton* alert_button = nullptr;
    QPushButton* alert_close = nullptr;

    QJsonArray _cur_queue;   // this floor's queue items, as last received
    QString _queue_first;    // the employee the queue bar shows; empty when none
    QString _queue_floor;    // the node of its floor; empty for this floor
    QString _queue_text;     // the queue bar's whole text (the button shows it cut to fit)
    int _queue_cut_w = -1;   // the button width its shown text was cut for; -1: to be cut again
    QString _pending_open;   // opens its work window once the entered floor's first list arrives
    QString _alert_emp;      // the employee of the alert shown; empty for none and for "oldserver"
    QString _alert_key;      // "off:<name>", "<name>:<server>" or "oldserver"; empty when none shows
    std::function<void()> _alert_action; // what the alert's action button does
    QSet<QString> _alert_seen;           // keys the user dismissed, forgotten once they clear
    QHash<QString, qint64> _done_toast_at; // employee -> monotonic ms of its last done toast
    QTimer _toast_timer;
    QSize _toast_text_size;  // the toast text's wrapped size, measured once per text and width
    int _toast_text_w = -1;  // the width it was measured for; -1: to be measured again
    int _settings_fit_h = -1; // the height the settings panel was last fitted to

    // Other floors' queues, a list of {floor: node, items: queue items} in watcher order; the HUD sets
    // it to the watchers of Floors, tests may hand in their own.
    std::function<QJsonArray()> other_queues;

    // One floor's queue as a candidate for the queue bar; `floor` is empty for this floor.
    struct QueueCandidate {
        QString floor;
        QJsonArray items;
    };
    // The queue bar's choice: the floor (empty for this one) and the item; an empty item for none.
    struct QueueHead {
        QString floor;
        QJsonObject item;
    };
    // Urgency of a queue item: "question" and "approval" 0, "boss" 2, anything else 1.
    [[nodiscard]] static int _queue_rank(const QJsonObject& item);
    // Each candidate's first live item; the smallest rank, then the smaller `since` text, then the
    // earlier candidate wins.
    [[nodiscard]] static QueueHead _queue_pick(const QList<QueueCandidate>& candidates);

    void _build_hud();
    void _toast(const QString& text);
    // Keeps the toast just over the topmost of the work window, the boss laptop and the laptop viewer.
    void _stack_toast();
    [[nodiscard]] QString toast_text() const;
    void _toast_done(const QString& name);
    void _set_queue(const QJsonArray& items);
    [[nodiscard]] QJsonArray queue() const { return _cur_queue; }
    void _refresh_queue_bar();
    void _on_queue_pressed();
    void _open_from_queue(const QString& name);
    void _check_mcp_alerts();
    void _show_alert(const QString& key, const QString& text, const QString& button, std::function<void()> action);
    void _show_mcp_alert(const QString& emp, const QString& display, const QString& server);
    void _show_offline_alert(const QString& emp, const QString& display, const QJsonObject& rec);
    void _hide_alert();
    void revive(const QString& name);
    // The layout pass (every frame while the office shows, and after any bar, panel or window changes).
    void _layout_hud();
    // The HUD lets the pointer through except while an interactive bar shows, and then only over its
    // visible panels.
    void _update_hud_input();
    // --- end of HUD -----------------------------------------------------------------------------------

    // --- office screen assembly -------------------------------------------------------------------------
    // Inside office_screen, drawn in this order: world_view, hud, exec_badge, laptop_viewer, work_window,
    // boss_laptop, toast_panel, elevator_panel, exit_panel, knock_panel, settings_panel, names_dialog. Only
    // a file link changes it at run time, raising the viewer to the top (the toast follows it); closing
    // the viewer puts it back just under the work window.
    QWidget* hud = nullptr;       // the HUD layer over the world; the pointer goes through it
    class ElevatorPanel* elevator_panel = nullptr;
    class ExitPanel* exit_panel = nullptr;
    KnockPanel* knock_panel = nullptr; // the guest panel (knocks at the door and guests inside)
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
    // Centres a dialog at `size` (clamped the same way) where it lies in the drawing order.
    void _place_popup(QWidget* dialog, QSize size);
    // The popped-up dialogs that show, centred again in a window that changed its size.
    void _place_popups();
    void _place_visit_dialogs();
    // A phone or tablet, or OFFICE_MOBILE=1.
    [[nodiscard]] static bool _is_mobile_app();
    // The gate of an engine: "agy", "codex", else the claude gate.
    [[nodiscard]] EngineGate* _gate_for(const QString& engine) const;
    void _open_hire_dialog(const QString& team = QString());
    void _toggle_settings();
    void _on_viewer_closed();
    void _on_summon(const QString& name);
    // What presence may do to the current office world.
    [[nodiscard]] PresenceWorld _presence_world_hooks();
    // --- end of office screen assembly ------------------------------------------------------------------

    // --- visits, guests and executive joining ------------------------------------------------------------
    // The visit dialog (knocking at another company by its address) and the executive-join dialog (an
    // invite code) are built on first use and kept hidden afterwards.
    QWidget* visit_dialog = nullptr;
    QLineEdit* _visit_name = nullptr;    // the boss name, asked before the first knock
    QLineEdit* _visit_address = nullptr;
    QPushButton* _visit_button = nullptr; // "노크", or "그만두기" while the knock waits
    QLabel* _visit_status = nullptr;
    QString _visit_wait_text; // the waiting text last shown in the visit dialog's status line
    QWidget* join_dialog = nullptr;
    QLineEdit* _join_code = nullptr;
    QPushButton* _join_ok = nullptr;
    QPushButton* _join_go_button = nullptr; // "지금 들어가기"
    QLabel* _join_status = nullptr;
    QString _join_go;      // the node the new executive can enter now; empty for none
    int _join_go_port = 7780;
    // The open app-use request dialog, by app and guest account (one at a time), and the requests that
    // wait their turn behind it, at most APP_REQUESTS_KEPT; a repeated request is not kept twice.
    static constexpr int APP_REQUESTS_KEPT = 4;
    QHash<QString, QPointer<QWidget>> _app_requests;
    QList<QJsonObject> _app_requests_waiting;
    void _show_app_request(const QJsonObject& ev);
    void _drop_app_requests();
    // A visit's floor is being entered from the start screen (its first connection not made yet).
    bool _entering_visit = false;
    int _visit_serial = 0; // a door opening older than the latest one enters nothing

    // Creates Visits on Floors and connects its announcements (start-up step 8).
    void _setup_visits();
    // The guest panel and the exit panel's visit signals (office screen assembly step 10).
    void _wire_visit_panels();
    void _on_visits_changed();
    // Not in the own office: on the start screen, visiting, or on another company's floor.
    [[nodiscard]] bool _away() const;
    void _on_knocked(const QJsonObject& k);
    // The knocks that came while the boss was away and still wait, once he is back (after an arrival).
    void _announce_held_knocks();
    QStringList _held_knocks; // ids of knocks that came while the boss was away, not announced yet
    void _kick_guest(const QJsonObject& v);
    void _on_visit_ready(const QJsonObject& v);
    void _enter_visit(const QJsonObject& v);
    void _on_visit_over(const QString& status);
    // Ends the visit under way when the boss leaves its floor for `node` (empty: for the start screen).
    void _end_visit_leaving(const QString& node);
    void _open_visit_knock();
    void _render_visit_dialog();
    void _visit_knock_pressed();
    void _open_exec_join();
    void _join_submit();
    void _join_paste();
    void _join_enter_now();
    // The floor a new executive can enter now (the first online floor of the membership) and the
    // success text naming the company and its floors.
    struct JoinResult {
        QString node;
        int port = 7780;
        QString text;
    };
    [[nodiscard]] static JoinResult _join_result(const QJsonObject& membership);
    // --- end of visits -----------------------------------------------------------------------------------

    // --- selection, calling and the context menu --------------------------------------------------------
    // Wires the selection handlers and starts the office's per-frame menu step (once, at the end of
    // building the office screen).
    void _setup_selection();
    // One of the engine gates' dialogs shows (the office takes no keys meanwhile).
    [[nodiscard]] bool _gate_showing() const;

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
    // Takes the office's application event filter away (before this instance goes or is replaced).
    void _remove_office_input();
    QObject* _office_input_filter = nullptr;
    // --- end of selection ----------------------------------------------------------------------------

    // --- app self-update -----------------------------------------------------------------------------
    // The home server reports the latest app release; when it is newer than this app and has a file for
    // this platform, a bar in the HUD offers it. Pressing it downloads the file into the update folder,
    // checks its SHA-256 and its release signature, and installs it (Android) or starts a replacer script
    // that swaps the app's files once the app has quit (Windows, macOS, Linux).
    static inline const QString UPDATE_SITE = QStringLiteral(QUORVEL_UPDATE_SITE);
    static constexpr int UPDATE_IDLE_MS = 30000; // a transfer that stalls this long fails
    static constexpr qint64 UPDATE_MAX_BYTES = 500LL * 1024 * 1024; // larger than any app's package
    QWidget* update_bar = nullptr;               // built on first need
    QLabel* _update_label = nullptr;
    QPushButton* _update_btn = nullptr;
    QString _update_version;  // the bar's release version
    QJsonObject _update_file; // the bar's platform file {url, sha256, size, sig}
    QString _update_dismissed; // the version whose bar the user closed, for this run
    QNetworkAccessManager* _update_http = nullptr;
    QPointer<QNetworkReply> _update_reply; // the download under way
    QTimer _update_progress;
    // The platform key the update works with ("android", "windows", "macos", "linux", "ios" or empty);
    // tests change it.
    QString update_platform = _app_platform();
    // The executable whose folder the desktop update replaces; empty: this app's own. Tests point it
    // at a folder of their own.
    QString update_exe;
    // Starts the replacer on its own (default QProcess::startDetached); tests record it.
    std::function<bool(const QString& program, const QStringList& args)> start_detached;
    // Ends the app once the replacer runs (default: quits the application); tests record it.
    std::function<void()> quit_app;

    [[nodiscard]] static QString _app_platform();
    [[nodiscard]] bool _updates_itself() const;
    // Whether a is newer than b in its first three dotted numbers (a missing one counts as 0).
    [[nodiscard]] static bool _ver_newer(const QString& a, const QString& b);
    // The numbers of a version made of digits and dots only (1 to 4 parts); empty for anything else.
    [[nodiscard]] static QList<int> _version_numbers(const QString& version);
    [[nodiscard]] static QString _update_dir();
    void _check_app_update(const QJsonObject& status);
    void _do_app_update();
    void _download_update(const QJsonObject& file, const QString& dest, std::function<void(const QString&)> then);
    void _install_apk(const QString& path);
    void _desktop_update(const QString& key, const QJsonObject& file);
    void _run_replacer(const QString& key, const QString& archive, const QString& target);
    static void _cleanup_update_files();
    // The replacer scripts the app writes into the update folder.
    [[nodiscard]] static QString _replacer_sh();
    [[nodiscard]] static QString _replacer_ps1();
    void _build_update_bar();
    void _set_update_text(const QString& text);
    // --- end of app self-update ----------------------------------------------------------------------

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
    // Files dropped onto the app go to the work window's picture strip, when it takes them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _build_office_screen();
    void _set_theme();
    void _on_app_state(Qt::ApplicationState state);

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
