/*
 * Runs the app's main widget: it builds the connect screen and the office screen over each other,
 * feeds both from one BridgeClient and moves between them. A connection goes from _open_bridge()
 * through _on_connected() to _after_arrival(), and a lost one through _on_disconnected() and the
 * retry timer to _reconnect(). The flags _want_connected, _ever_connected and _reconnecting decide
 * whether a failure is retried or handed to the connect screen, so code that closes or opens the
 * bridge has to keep them in step. The record `me` and server_api hold the caller's role, which
 * _apply_role() passes on to the windows. A language change replaces the whole Main instance,
 * which AppWindow does when rebuild_requested arrives.
 */
#include "shell/main.h"

#include "world/elevator_panel.h"
#include "world/knock_panel.h"
#include "world/exit_panel.h"
#include "core/visits.h"
#include "shell/hire_dialog.h"
#include "setup/names_dialog.h"
#include "setup/settings_panel.h"

#include "core/json_text.h"
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/config_file.h"
#include "core/drafts.h"
#include "core/failure.h"
#include "core/floor_data.h"
#include "core/floors.h"
#include "core/lang.h"
#include "core/legacy.h"
#include "core/markers.h"
#include "core/peer_text.h"
#include "core/presence_sync.h"
#include "core/server_events.h"
#include "core/states.h"
#include "core/touch_paste.h"
#include "apps/boss_apps.h"
#include "laptop/avatar.h"
#include "laptop/boss_laptop.h"
#include "laptop/employee_sheet.h"
#include "setup/connect_panel.h"
#include "setup/engine_gate.h"
#include "world/boss.h"
#include "world/character_frames.h"
#include "world/look_picker.h"
#include "world/controls.h"
#include "world/office_world.h"
#include "world/world_view.h"
#include "work/ask_relay.h"
#include "work/chat/picture_overlay.h"
#include "work/laptop_viewer.h"
#include "work/handoff/step_card.h"
#include "work/work_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Remembers, per home PC, the server version seen last, so that _check_versions() reports an
// update once and not at each connection.
const QString NOTICES = QStringLiteral("notices.cfg");
const QString DOWNLOAD_PAGE = QStringLiteral("https://quorvel.app/download");

// Either file is enough to count a data folder as used. _migrate_user_dir() asks this of both
// folders: the target must not be in use yet, and the older one must be.
bool in_use(const QDir& dir) {
    return dir.exists(QStringLiteral("settings.cfg")) || dir.exists(QStringLiteral("seats.cfg"));
}

bool is_phone() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}

bool is_windows() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

// Qt draws widgets in interface units already (its high-DPI scaling is the interface scale); only the
// window's first size is fitted: twice as large on a screen of factor 2, never past nine tenths of it.
void fit_window(QWidget* window) {
    if (is_phone())
        return;
    QScreen* screen = window->screen();
    if (!screen)
        return;
    // The calculation runs in device pixels: widget and screen sizes are multiplied by the pixel
    // ratio here and the result is divided by it again at the end. With ratio and factor 2 a
    // window of BASE_SIZE measures twice that in device pixels, is recognised as the launch size,
    // and the fitted rectangle shrinks back to interface units.
    const double factor = Main::_ui_factor(screen->devicePixelRatio(), screen->logicalDotsPerInch(), false, is_windows());
    const double dpr = screen->devicePixelRatio();
    const QRect usable = screen->availableGeometry();
    const QRect physical(qRound(usable.x() * dpr), qRound(usable.y() * dpr), qRound(usable.width() * dpr),
                         qRound(usable.height() * dpr));
    const QSize size_px(qRound(window->width() * dpr), qRound(window->height() * dpr));
    // The launch size counts in device pixels, as the packaging gives it.
    const QRect fit = Main::_fit_desktop_window(size_px == Main::BASE_SIZE * factor ? Main::BASE_SIZE : size_px, factor, physical);
    // An empty rectangle is the answer for "leave the window alone": the factor is 1 or less, or
    // the window no longer has its launch size.
    if (fit.isEmpty())
        return;
    window->setGeometry(qRound(fit.x() / dpr), qRound(fit.y() / dpr), qRound(fit.width() / dpr), qRound(fit.height() / dpr));
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Start-up

Main::Main(QWidget* parent) : QWidget(parent) {
    ++builds;
    setObjectName(QStringLiteral("main"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);

    // 1. Language, walking speeds.
    Lang::setup();
    States::load_walk();
    // 2. Paste buttons for every text input that is made from now on.
    if (TouchPaste::wanted())
        _paste_hook = TouchPaste::watch(this);
    // 3. An older data folder of this app, on desktops.
    if (!is_phone())
        _migrate_user_dir(AppPaths::user_dir());
    // Left-over files of an earlier update (the log stays for reading), once a run: the screen is built
    // anew when the language changes, and a checked download kept for the next press stays.
    static bool cleaned = false;
    if (!std::exchange(cleaned, true))
        _cleanup_update_files();
    // 4. The per-floor folder of the saved connection.
    FloorData::init_from_settings();
    // 5. Theme.
    _set_theme();

    // 6. The bridge.
    bridge = new BridgeClient(this);
    connect(bridge, &BridgeClient::connected, this, &Main::_on_connected);
    connect(bridge, &BridgeClient::disconnected, this, &Main::_on_disconnected);
    connect(bridge, &BridgeClient::event_received, this, &Main::_on_event);

    // 7. Timers.
    _heartbeat.setInterval(HEARTBEAT_MS);
    // The timer runs from the start, connected or not; _check_alive() returns at once while there
    // is no open connection.
    connect(&_heartbeat, &QTimer::timeout, this, &Main::_check_alive);
    _heartbeat.start();
    // One shot arms one attempt. The next one is armed when that attempt fails and
    // _on_disconnected() runs again, with a longer wait.
    _reconnect_timer.setSingleShot(true);
    connect(&_reconnect_timer, &QTimer::timeout, this, &Main::_reconnect);

    // 8. The account service.
    floors = new Floors(this);
    // Both hooks look up connect_panel when they are called, because the panel is created only in
    // step 9. Until then the token is empty and the opened port is 0.
    floors->token_fn = [this] {
#ifdef QUORVEL_DEBUG_BUILD
        const QString fake = qEnvironmentVariable("OFFICE_FAKE_ACCOUNT_TOKEN");
        if (!fake.isEmpty())
            return fake;
#endif
        return connect_panel ? connect_panel->account_token() : QString();
    };
    floors->open_floor_fn = [this](const QString& node, int port) {
        return connect_panel ? connect_panel->open_floor(node, port) : 0;
    };
    connect(floors, &Floors::changed, this, &Main::_on_floors_layout);
    connect(floors, &Floors::changed, this, &Main::_update_exec_badge);
    _setup_visits();

    // 9. The connect screen.
    auto* stack = new QStackedLayout(this);
    // StackAll lays both screens over the full area and leaves their visibility to show() and
    // hide(). The current index of the layout therefore says nothing about which screen is in use;
    // office_shown() does.
    stack->setStackingMode(QStackedLayout::StackAll);
    connect_panel = new ConnectPanel(this);
    connect(connect_panel, &ConnectPanel::open_requested, this, &Main::_open_bridge);
    stack->addWidget(connect_panel);
    connect_panel->floors = floors;
    connect(connect_panel, &ConnectPanel::go_requested, this, &Main::_on_go_requested);
    connect(connect_panel, &ConnectPanel::exec_join_requested, this, &Main::_open_exec_join);
    connect_panel->visits = visits;
    connect(visits, &Visits::changed, connect_panel, &ConnectPanel::floors_changed);
    connect(floors, &Floors::changed, connect_panel, &ConnectPanel::floors_changed);
    floors->refresh();
    connect(connect_panel, &ConnectPanel::visit_requested, this, &Main::_open_visit_knock);

    // 10. The office screen, hidden until the first arrival, then the engine gates and the hire dialog.
    _build_office_screen();
    stack->addWidget(office_screen);
    office_screen->hide();
    _build_dialogs();
    connect_panel->show();
    _layout_hud();
    // 11. And for those made before the hook, whether shown yet or not.
    if (_paste_hook)
        TouchPaste::attach_tree(this);

    // 12. Server events (they reach the engine gates).
    _listen_to_server();
    events.on(QStringLiteral("worklang"), [this](const QJsonObject&) { settings_panel->refresh(); });

    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Main::_on_app_state);

    // 13. Debug hooks, once everything they drive exists.
#ifdef QUORVEL_DEBUG_BUILD
    if (install_dev_hooks)
        install_dev_hooks(this);
#endif
    // 14.
    Lang::on_changed(this, [this] { _on_lang_changed(); });
    // 15. After a rebuild in the office the connect screen takes up the connection again by itself.
    if (connect_panel->resume()) {
        // These flags describe a first connection that is already under way: a failure goes to the
        // connect screen instead of the retry loop, and _resuming makes _on_connected() skip the
        // arrival animation once.
        _want_connected = true;
        _ever_connected = false;
        _resuming = true;
    }
}

Main::~Main() {
    // The application's events stop reaching this instance before any of it is taken down.
    _remove_office_input();
    // Pending requests are answered while the bridge closes; nothing of this instance may react.
    disconnect(bridge, nullptr, this, nullptr);
}

void Main::_set_theme() {
    const QString family = _theme_font_family(QFontDatabase::families());
    QFont font(family);
    font.setPixelSize(DEFAULT_FONT_SIZE);
    setFont(font);
}

// The order of THEME_FONTS is the order of preference, and the case of a family name does not
// matter. When none is installed, the generic family leaves the choice to the font system.
QString Main::_theme_font_family(const QStringList& available) {
    for (const QString& name : THEME_FONTS) {
        if (available.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return QStringLiteral("sans-serif");
}

// The order of creation matters here: sibling widgets are drawn in the order of their parent's
// child list, so a later window lies over an earlier one. _back() and _on_viewer_closed() read
// that same list to find out which window is on top.
void Main::_build_office_screen() {
    // 1. The office screen.
    office_screen = new QWidget(this);
    office_screen->setObjectName(QStringLiteral("office_screen"));
    office_screen->setGeometry(rect());
    office_screen->hide();

    // 2. The world.
    world_view = new WorldView(office_screen);
    connect(world_view, &WorldView::seats_assigned, this, &Main::_on_seats_assigned);
    connect(world_view, &WorldView::settings_pressed, this, &Main::_toggle_settings);
    world_view->set_phone_allowed(true);
    world_view->setGeometry(office_screen->rect());
    // A laptop on desktops, a phone on mobile.
    if (PhoneButton* phone = world_view->phone_button())
        phone->set_laptop(!_is_mobile_app());

    // 3. The HUD layer and its bars, all hidden.
    hud = new QWidget(office_screen);
    hud->setObjectName(QStringLiteral("hud"));
    hud->setAttribute(Qt::WA_TransparentForMouseEvents);
    hud->setGeometry(office_screen->rect());

    _build_hud();

    // 4. The laptop viewer.
    laptop_viewer = new LaptopViewer(office_screen);
    laptop_viewer->bridge = bridge;
    connect(laptop_viewer, &LaptopViewer::closed, this, &Main::_on_viewer_closed);

    // 5. The work window.
    work_window = new WorkWindow(office_screen);
    work_window->bridge = bridge;

    // 6. The ask relay.
    ask_relay = new AskRelay(this);
    ask_relay->bridge = bridge;
    ask_relay->set_floors(floors);
    work_window->ask_relay = ask_relay;
    // A hidden work window is left alone, so the relay's news costs nothing while nobody looks at
    // the handoffs.
    connect(ask_relay, &AskRelay::found_changed, this, [this] {
        if (work_window->visible())
            work_window->_refresh_handoffs();
    });

    // 7. The sign-in check before sending goes to the gate of the shown employee's engine; the gates
    // are made later, so it looks them up when it runs.
    work_window->login_gate = [this](std::function<void()> then) {
        EngineGate* gate = _gate_for(json_text(work_window->employee, "engine"));
        if (gate)
            gate->ensure(std::move(then));
        else if (then)
            then();
    };

    // 8. The work window's signals.
    connect(work_window, &WorkWindow::revive_requested, this, &Main::revive);
    connect(work_window, &WorkWindow::toast_requested, this, [this](const QString& text) { _toast(text); });
    // An expanded work window covers the office, so the world stops taking input meanwhile. Other
    // places that give the input back, such as _on_viewer_closed(), have to look at this state
    // first.
    connect(work_window, &WorkWindow::mode_changed, this, [this](bool expanded) {
        world_view->set_input_enabled(!expanded);
        _layout_hud();
    });

    // 9. The boss laptop.
    Avatar::faces = {[](const QString& look) { return CharacterFrames::sheet(look); },
                     [](const QString& name, const QString& role, const QString& look) {
                         return CharacterFrames::look_for(name, role, look);
                     }};
    // As with the faces above, these functions are stored outside this instance and capture
    // nothing of it. They stay valid when a language change deletes this Main and the next one
    // assigns them again; a captured `this` would dangle.
    EmployeeSheet::looks = {[](QWidget* parent) -> QWidget* { return new LookPicker(parent); },
                            [](QWidget* picker) {
                                auto* p = qobject_cast<LookPicker*>(picker);
                                return p ? p->look() : QString();
                            },
                            [](QWidget* picker, const QString& code) {
                                if (auto* p = qobject_cast<LookPicker*>(picker))
                                    p->set_look(code);
                            },
                            [](const QString& name, const QString& role, const QString& look) {
                                return CharacterFrames::picker_look(name, role, look);
                            }};
    boss_laptop = new BossLaptop(office_screen);
    boss_laptop->bridge = bridge;
    boss_laptop->set_floors(floors);
    boss_laptop->set_ask_relay(ask_relay);
    BossApps::install(boss_laptop);
    // The laptop's employee list is renewed before the page opens, since the request comes from
    // the work window and the laptop may hold an older list.
    connect(work_window, &WorkWindow::mcp_requested, this, [this](const QString& name) {
        boss_laptop->employees = all_employees();
        boss_laptop->_open_mcp(name);
    });
    connect(work_window, &WorkWindow::tools_requested, boss_laptop, &BossLaptop::_open_tools);
    connect(boss_laptop, &BossLaptop::closed, this, [this] {
        world_view->set_input_enabled(true);
        _layout_hud();
    });
    connect(boss_laptop, &BossLaptop::hire_requested, this, [this] { _open_hire_dialog(); });
    connect(boss_laptop, &BossLaptop::hire_for_team, this, [this](const QString& team) { _open_hire_dialog(team); });
    connect(boss_laptop, &BossLaptop::summon, this, &Main::_on_summon);
    connect(boss_laptop, &BossLaptop::exec_join_requested, this, &Main::_open_exec_join);

    // 10. The floor panels.
    elevator_panel = new ElevatorPanel(floors, office_screen);
    elevator_panel->hide();
    exit_panel = new ExitPanel(floors, office_screen);
    exit_panel->hide();
    // A choice made after the office was left goes nowhere; one made while the connection is lost goes
    // ahead, since the switch opens the new floor's own connection.
    connect(elevator_panel, &ElevatorPanel::chosen, this, [this](const QString& node) {
        if (office_shown())
            _switch_floor(node);
    });
    connect(exit_panel, &ExitPanel::chosen, this, [this](const QString& node) {
        if (office_shown())
            _switch_floor(node);
    });
    connect(exit_panel, &ExitPanel::leave_requested, this, &Main::_back_to_start);
    _wire_visit_panels(); // the exit panel's visit box and the guest panel

    // 11. The settings panel.
    settings_panel = new SettingsPanel(office_screen);
    settings_panel->hide();
    connect(settings_panel, &SettingsPanel::logout_requested, this, [this] { _logout(); });
    connect(settings_panel, &SettingsPanel::delete_requested, this, &Main::_delete_account);
    connect(settings_panel, &SettingsPanel::work_lang_requested, this, &Main::_set_work_lang);

    // 13. The names dialog.
    names_dialog = new NamesDialog(floors, office_screen);
    names_dialog->hide();
    // Each change of the floors is a chance to ask; _maybe_ask_names() itself sees to it that the
    // dialog opens at most once and only in the office.
    connect(floors, &Floors::changed, this, &Main::_maybe_ask_names);

    // 14. Presence, joining with the boss's name; its chat button and box lie on the HUD layer.
    presence = new PresenceSync(this);
    // The name is read at each call, so a name that the account service delivers later is used
    // without setting up presence again.
    presence->my_name = [this] { return floors->boss_name; };
    presence->setup(bridge, _presence_world_hooks(), hud);
    connect(presence, &PresenceSync::layout_changed, this, &Main::_layout_hud);

    _stack_toast();
    _setup_selection();
}

void Main::_build_dialogs() {
    claude_login = new EngineGate(QStringLiteral("claude"), this);
    agy_login = new EngineGate(QStringLiteral("agy"), this);
    codex_login = new EngineGate(QStringLiteral("codex"), this);
    hire_dialog = new HireDialog(this);
    hire_dialog->popup = [this](QWidget* dialog, QSize size) { _popup(dialog, size); };
    // All gates report to the same hire dialog, so it steps aside for whichever engine needs a
    // sign-in. The gates are children of Main, not of the office screen, and come after it in the
    // constructor; the work window's login_gate therefore looks them up only when it runs.
    for (EngineGate* gate : {claude_login, agy_login, codex_login}) {
        gate->bridge = bridge;
        connect(gate, &EngineGate::opened, hire_dialog, &HireDialog::_on_gate_opened);
        connect(gate, &EngineGate::cancelled, hire_dialog, &HireDialog::_on_gate_cancelled);
    }
}

// Everything that is not "agy" or "codex" ends at the claude gate, an empty or unknown engine name
// included. A new engine needs its own branch here, or its employees are checked against the wrong
// sign-in.
EngineGate* Main::_gate_for(const QString& engine) const {
    if (engine == QLatin1String("agy"))
        return agy_login;
    if (engine == QLatin1String("codex"))
        return codex_login;
    return claude_login;
}

// Setting OFFICE_MOBILE to 1 gives a desktop the mobile look where this function is asked. Code
// that calls is_phone() directly, such as the folder migration and the pausing in _on_app_state(),
// does not follow the variable.
bool Main::_is_mobile_app() { return is_phone() || qEnvironmentVariable("OFFICE_MOBILE") == QLatin1String("1"); }

void Main::_popup(QWidget* dialog, QSize size) {
    if (!dialog)
        return;
    _place_popup(dialog, size);
    dialog->show();
    dialog->raise();
}

// Centres the dialog in its parent and keeps it within 92 percent of each side. A dialog of 460 x
// 600 in an area of 400 x 700 becomes 368 x 600 at (16, 50): the width is cut to 400 * 0.92, the
// height fits as it is.
void Main::_place_popup(QWidget* dialog, QSize size) {
    const QWidget* area = dialog->parentWidget() ? dialog->parentWidget() : this;
    const QRect r = area->rect();
    const int w = qMin(size.width(), int(r.width() * 0.92));
    const int h = qMin(size.height(), int(r.height() * 0.92));
    dialog->setGeometry(r.x() + (r.width() - w) / 2, r.y() + (r.height() - h) / 2, w, h);
}

// Only a dialog that is showing has to follow a resize; a hidden one gets its place from _popup()
// when it opens.
void Main::_place_popups() {
    if (hire_dialog && hire_dialog->isVisible())
        _place_popup(hire_dialog, HireDialog::SIZE);
    _place_visit_dialogs();
}

void Main::_toggle_settings() {
    if (!settings_panel->isHidden()) {
        settings_panel->hide();
        _layout_hud();
        return;
    }
    _open_settings();
}

void Main::_on_viewer_closed() {
    // The child list is the drawing order. A viewer that was raised over the work window goes back
    // beneath it, so that the work window is the upper one again for drawing and for _back().
    const QObjectList& order = office_screen->children();
    if (order.indexOf(laptop_viewer) > order.indexOf(work_window))
        laptop_viewer->stackUnder(work_window);
    // The office takes input again unless an expanded work window is still covering it after the
    // viewer has gone.
    world_view->set_input_enabled(!(work_window->visible() && work_window->expanded));
}

// The laptop closes first, so the office and the toast are in view when the employee comes.
// call_employee() answers false when nobody can come, and the toast then says so.
void Main::_on_summon(const QString& name) {
    boss_laptop->close();
    const QString shown = _dn(name);
    if (world_view->office().call_employee(name))
        _toast(tr("%1님을 불렀습니다").arg(shown));
    else
        _toast(tr("%1님은 지금 올 수 없습니다 (퇴근)").arg(shown));
}

void Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _layout_hud();
    _place_popups();
}

// ---------------------------------------------------------------------------------------------------
// Device preparation

double Main::_ui_factor(double screen_scale, double dpi, bool phone, bool windows) {
    // The base densities are 160 dpi on phones and 96 dpi on Windows; elsewhere the screen's own
    // scale counts. Before the limits are applied, a phone with 320 dpi gives 2.0 and Windows at
    // 144 dpi gives 1.5.
    double f = screen_scale;
    if (phone)
        f = dpi / 160.0;
    else if (windows)
        f = dpi / 96.0;
    return qBound(FACTOR_MIN, f, FACTOR_MAX);
}

// Fits only a window that still has its launch size, on a screen with a factor above 1; otherwise
// the empty rectangle tells the caller to change nothing. Each side is capped on its own at nine
// tenths of the usable area, so on 1920 x 1080 the result is at most 1728 x 972, centred.
QRect Main::_fit_desktop_window(QSize window, double factor, QRect usable) {
    if (window != BASE_SIZE || factor <= 1.0)
        return {};
    const int w = qMin(qRound(BASE_SIZE.width() * factor), qRound(usable.width() * 0.9));
    const int h = qMin(qRound(BASE_SIZE.height() * factor), qRound(usable.height() * 0.9));
    const int x = usable.x() + (usable.width() - w) / 2;
    const int y = usable.y() + (usable.height() - h) / 2;
    return {x, y, w, h};
}

// Copies the sibling folder "Office" into a data folder that is not yet in use. Since the first
// check stops once the target holds settings or seats, a later start does not bring old files
// back. The originals stay where they are.
void Main::_migrate_user_dir(const QString& user_dir) {
    const QDir user(user_dir);
    if (in_use(user))
        return;
    QDir parent = user;
    if (!parent.cdUp())
        return;
    const QString older = parent.filePath(QStringLiteral("Office"));
    // Both names can lead to one folder, through a link or on a file system that ignores case, and
    // copying it into itself would be pointless. The canonical path of a missing folder is empty,
    // so two missing folders also count as equal and end the migration here.
    if (QFileInfo(older).canonicalFilePath() == QFileInfo(user_dir).canonicalFilePath())
        return;
    if (!in_use(QDir(older)))
        return;
    _copy_tree(older, user_dir);
}

// Copies a folder with all its levels and keeps every file that already exists in the target, so a
// copy that was interrupted can be run again without losing newer data. An unreadable source is
// skipped quietly.
void Main::_copy_tree(const QString& from, const QString& to) {
    QDir source(from);
    if (!source.exists() || !source.isReadable())
        return;
    QDir().mkpath(to);
    // Hidden entries are asked for explicitly, as they are left out by default. Without
    // NoDotAndDotDot the recursion would enter the folder itself and its parent.
    const QFileInfoList items = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& item : items) {
        if (item.isSymLink())
            continue; // a link could lead anywhere outside the folder
        const QString target = QDir(to).filePath(item.fileName());
        // Both exceptions hold at each depth, because the function calls itself: folders named
        // logs, shader_cache or vulkan are left out together with their contents, and a file named
        // agent.json is not carried over.
        if (item.isDir()) {
            static const QStringList skipped = {QStringLiteral("logs"), QStringLiteral("shader_cache"),
                                                QStringLiteral("vulkan")};
            if (!skipped.contains(item.fileName()))
                _copy_tree(item.filePath(), target);
        } else if (item.fileName() != QLatin1String("agent.json") && !QFileInfo::exists(target)) {
            QFile::copy(item.filePath(), target); // a single failure is skipped
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Scene rebuild, back navigation, platform notifications

void Main::_on_lang_changed() {
    if (_rebuilding)
        return;
    _rebuilding = true;
    // This instance no longer takes the office's keys and clicks; the next one installs its own.
    _remove_office_input();
    // Read before _want_connected is cleared below; afterwards it would be false in each case, and
    // neither the connection nor the settings panel would come back after the rebuild.
    const bool in_office = office_shown() && _want_connected;
    if (office_shown())
        world_view->office().save_boss_spot();
    // The settings panel opens again after the rebuild when it was open in the office.
    _reopen_settings = in_office && settings_panel && !settings_panel->isHidden();
    // The flags and timers go down before the bridge closes. _on_disconnected() looks at
    // _want_connected, and a connection still wanted would arm a retry in an instance that is
    // about to be replaced.
    _want_connected = false;
    _reconnecting = false;
    _reconnect_timer.stop();
    _heartbeat.stop();
    presence->stop(true);
    bridge->close();
    States::forget_models();
    Drafts::flush();
    // Leaves behind what the next instance's connect panel needs for resume(); the argument says
    // whether there was an office connection to take up again.
    connect_panel->keep_for_rebuild(in_office);
    // At the end of this frame the owner builds a fresh instance.
    QTimer::singleShot(0, this, [this] { emit rebuild_requested(); });
}

void Main::_open_settings() {
    // The first argument says whether somebody is signed in, read from the account token; the
    // second whether the work language may be changed here.
    settings_panel->open(!connect_panel->account_token().isEmpty(), _can_work_lang());
    _layout_hud();
}

// Closes one layer per call, from the top down: a picture, then the uppermost big window, then the
// world menu. False means that there was nothing to close, and the caller lets the key go on to
// the default handling.
bool Main::_back() {
    // A conversation's picture at full size lies over the whole app: it goes first.
    for (PictureOverlay* picture : window()->findChildren<PictureOverlay*>()) {
        if (picture->isVisible()) {
            picture->close();
            return true;
        }
    }
    // Then the topmost of the big windows, as they are drawn.
    QWidget* top = nullptr;
    const QObjectList& order = office_screen->children();
    for (QWidget* w : {static_cast<QWidget*>(laptop_viewer), static_cast<QWidget*>(work_window),
                       static_cast<QWidget*>(boss_laptop)}) {
        // isHidden() asks for the widget's own state, and a higher position in the child list
        // means further up on the screen. The comparison thus finds the window the user sees on
        // top, whatever order they were opened in.
        if (!w->isHidden() && (!top || order.indexOf(w) > order.indexOf(top)))
            top = w;
    }
    if (top == work_window) {
        work_window->back();
        return true;
    }
    if (top == boss_laptop) {
        boss_laptop->back();
        return true;
    }
    if (top == laptop_viewer) {
        laptop_viewer->back();
        return true;
    }
    // An open world menu closes as by a tap on the empty floor.
    if (!selected.isEmpty() || !_menu_kind.isEmpty()) {
        _on_employee_clicked(QString());
        return true;
    }
    return false;
}

void Main::dragEnterEvent(QDragEnterEvent* event) {
    // takes_drop() only asks whether the work window would take these files; the files are handed
    // over in dropEvent(). Without the accepted action here Qt would send neither the moves nor
    // the drop.
    if (work_window && event->mimeData()->hasUrls() && work_window->takes_drop(event->mimeData()->urls()))
        event->acceptProposedAction();
}

void Main::dragMoveEvent(QDragMoveEvent* event) {
    if (work_window && event->mimeData()->hasUrls() && work_window->takes_drop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Main::dropEvent(QDropEvent* event) {
    if (work_window && event->mimeData()->hasUrls() && work_window->drop_files(event->mimeData()->urls()))
        event->acceptProposedAction();
}

void Main::keyPressEvent(QKeyEvent* event) {
    // The Escape key and the back key of a phone share this way. While an engine gate is showing,
    // the key is not used to close anything behind it.
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) && office_shown() && !_gate_showing()) {
        if (_back()) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Main::_on_app_state(Qt::ApplicationState state) {
    const Qt::ApplicationState before = _app_state;
    _app_state = state;
    // The system may end an app in the background without another notice, so the boss's place and
    // the drafts are written now. The floors, visits and presence are paused on phones only; a
    // hidden desktop window stays connected.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        world_view->office().save_boss_spot();
        Drafts::flush();
        if (is_phone()) {
            floors->set_paused(true);
            visits->set_active(false);
            presence->stop(true);
        }
        return;
    }
    // Goes on only for a direct change from suspended or hidden to active. A window that merely
    // lost the focus and got it back has nothing to catch up on.
    if (state != Qt::ApplicationActive || (before != Qt::ApplicationSuspended && before != Qt::ApplicationHidden))
        return;
    if (is_phone()) {
        floors->set_paused(false);
        if (office_shown())
            visits->set_active(true);
    }
    // A connection lost during the pause is tried again at once instead of after the rest of the
    // waiting time. One that is still open needs no reconnect, but the employee list and the work
    // window are brought up to date.
    if (_want_connected && _ever_connected && !bridge->is_open()) {
        _reconnect_timer.stop();
        _reconnect();
    } else if (bridge->is_open()) {
        // Replies arrive later and may find this instance already replaced by a rebuild. The
        // guarded pointer becomes null when Main is deleted, so each reply checks it first; the
        // other requests here follow the same pattern.
        QPointer<Main> self(this);
        bridge->request(QStringLiteral("list"), {}, [self](const QJsonObject& res) {
            if (self)
                self->_on_list(res);
        });
        work_window->on_reconnected();
        if (is_phone() && office_shown())
            presence->start();
    }
}

// ---------------------------------------------------------------------------------------------------
// Connection

void Main::_open_bridge(const QString& host, int port, const QString& token) {
    _want_connected = true;
    // A different generation number means that the floor data was changed since the last opening:
    // the work language is reset until the server reports it, and the seats are read again. A
    // reconnect with the same number leaves both as they are.
    if (FloorData::generation() != _floor_gen) {
        _floor_gen = FloorData::generation();
        Markers::set_work_lang({});
        if (world_view->office().is_built())
            world_view->office().reload_seats();
    }
    // A new attempt starts without history, so its failure is shown on the connect screen. During
    // a reconnect the flag has to survive, since _on_disconnected() uses it to keep retrying.
    if (!_reconnecting)
        _ever_connected = false;
    // An error from open() itself is passed on by hand: during a reconnect as one more disconnect,
    // which arms the next retry, otherwise as a failure on the connect screen.
    if (bridge->open(host, port, token) != BridgeClient::OpenError::Ok) {
        if (_reconnecting)
            _on_disconnected(tr("집 PC에 다시 접속하지 못했어요"));
        else
            connect_panel->on_failed(tr("집 PC에 접속할 수 없어요"), false);
    }
}

void Main::_on_connected() {
    // Worked out before the flags are reset below. It is false for a reconnect, for a floor
    // switch, which also sets _reconnecting, and for the entry into a visit; only a fresh arrival
    // puts the boss back at his saved place.
    const bool fresh = !_reconnecting && !_entering_visit;
    _entering_visit = false;
    _ever_connected = true;
    _reconnecting = false;
    _retry_n = 0;
    _reconnect_timer.stop();
    // The role is first taken from the membership list, so the windows already have the right
    // limits before the `info` reply arrives. _check_versions() then replaces the guess with the
    // server's own record.
    _guess_role(connect_panel->current_home());
    connect_panel->on_connected();

    QPointer<Main> self(this);
    bridge->request(QStringLiteral("list"), {}, [self](const QJsonObject& res) {
        if (self)
            self->_on_list(res);
    });
    bridge->request(QStringLiteral("queue.list"), {}, [self](const QJsonObject& res) {
        if (self && res.value(QStringLiteral("ok")).toBool())
            self->_set_queue(res.value(QStringLiteral("result")).toObject().value(QStringLiteral("items")).toArray());
    });
    // A failed or empty reply leaves the models known so far in place. The laptop list is
    // refreshed only after the new ones are stored.
    bridge->request(QStringLiteral("claude.models"), {}, [self](const QJsonObject& res) {
        if (!self || !res.value(QStringLiteral("ok")).toBool())
            return;
        const QJsonArray models = res.value(QStringLiteral("result")).toObject().value(QStringLiteral("models")).toArray();
        if (models.isEmpty())
            return;
        States::set_remote_models(QStringLiteral("claude"), models);
        self->boss_laptop->refresh_list();
    });
    bridge->request(QStringLiteral("info"), {}, [self](const QJsonObject& res) {
        if (self)
            self->_check_versions(res);
    });
    bridge->request(QStringLiteral("update.status"), {}, [self](const QJsonObject& res) {
        if (!self || !res.value(QStringLiteral("ok")).toBool())
            return;
        self->update_status = res.value(QStringLiteral("result")).toObject();
        // The app's own release is taken only from the boss's own floors, never from a visited
        // company's floor or one where he is an executive.
        if (!self->is_exec() && !self->is_guest())
            self->_check_app_update(self->update_status);
    });
#ifdef QUORVEL_DEBUG_BUILD
    {
        QFile fake(AppPaths::user_file(QStringLiteral("fake_update.json")));
        if (fake.open(QIODevice::ReadOnly)) {
            const QJsonDocument doc = QJsonDocument::fromJson(fake.read(1 << 20));
            if (doc.isObject())
                _check_app_update(doc.object());
        }
    }
#endif
    bool animate = !_resuming;
#ifdef QUORVEL_DEBUG_BUILD
    // The debug hooks' automatic connection skips the arrival.
    animate = animate && qEnvironmentVariableIsEmpty("OFFICE_AUTOCONNECT");
#endif
    _resuming = false;
    if (!animate) {
        _after_arrival(fresh);
        return;
    }
    QPointer<Main> guard(this);
    connect_panel->play_arrival([guard, fresh] {
        if (guard)
            guard->_after_arrival(fresh);
    });
}

void Main::_after_arrival(bool fresh) {
    connect_panel->hide();
    // A text field of the connect screen may still hold the focus. Taking it away and giving it to
    // Main lets keyPressEvent() receive the office's keys.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    office_screen->show();
    setFocus();
    work_window->on_reconnected();
    floors->set_current(connect_panel->current_home());
    _apply_floor_layout();
    if (fresh && world_view->office().is_built())
        world_view->office().restore_boss_spot();
    floors->refresh();
    _apply_role();
    presence->start();
    visits->set_active(true);
    // _switching stays set until the layout above has been applied: as long as it holds a name,
    // _apply_floor_layout() sends no second list request and _on_floors_layout() does nothing.
    if (!_switching.isEmpty()) {
        _toast(tr("%1 층에 도착했습니다").arg(_switching));
        _switching.clear();
    }
    if (_reopen_settings)
        _open_settings();
    _reopen_settings = false;
    _announce_held_knocks();
}

// Three outcomes: a connection that never came about is reported on the connect screen, one that
// is no longer wanted ends quietly, and any other loss is retried.
void Main::_on_disconnected(const QString& reason) {
    presence->stop();
    if (!_ever_connected && !_reconnecting) {
        _want_connected = false;
        connect_panel->on_failed(reason, false);
        return;
    }
    if (!_want_connected)
        return;
    ++_retry_n;
    // The wait grows by one step per failure up to the maximum, and _on_connected() sets the count
    // back to 0. To keep the toasts few, they appear at failures 1, 4, 8, 12 and so on.
    const int wait_ms = qMin(RETRY_STEP_MS * _retry_n, RETRY_MAX_MS);
    if (_retry_n == 1 || _retry_n % 4 == 0)
        _toast(tr("연결 끊김, %1초 뒤 다시 연결합니다...").arg(wait_ms / 1000));
    _reconnect_timer.start(wait_ms);
}

void Main::_reconnect() {
    // The timer may fire after the user left or after the connection came back by other means;
    // then the flag is cleared, so that later failures are not taken for failed retries.
    if (!_want_connected || bridge->is_open()) {
        _reconnecting = false;
        return;
    }
    _reconnecting = true;
    connect_panel->reconnect();
}

void Main::_check_alive() {
    if (!_ever_connected || !bridge->is_open())
        return;
    QPointer<Main> self(this);
    bridge->request(
        QStringLiteral("info"), {},
        [self](const QJsonObject& res) {
            if (!self)
                return;
            // Only a timeout counts as a dead connection. A reply with an error still proves that
            // the home PC answers, so it is ignored; drop() is given the reason to show.
            if (res.value(QStringLiteral("timeout")).toBool()) {
                self->bridge->drop(tr("집 PC가 응답하지 않아요"));
                return;
            }
            if (res.value(QStringLiteral("ok")).toBool() && res.value(QStringLiteral("result")).isObject()) {
                const QJsonObject result = res.value(QStringLiteral("result")).toObject();
                Markers::set_work_lang(result);
                self->_work_lang_known = result.value(QStringLiteral("workLang")).isString();
                self->settings_panel->allow_work_lang(self->_can_work_lang());
                self->settings_panel->refresh();
            }
        },
        HEARTBEAT_TIMEOUT);
}

// Turns a host name into a key for the notices file: "pc:8080" becomes "pc_8080", and an empty or
// blank name becomes "home".
QString Main::_notice_key(const QString& host) {
    QString key = host.trimmed();
    if (key.isEmpty())
        key = QStringLiteral("home");
    static const QString bad = QStringLiteral(":/\\?*\"|%<>");
    for (QChar& c : key) {
        if (bad.contains(c))
            c = u'_';
    }
    return key;
}

void Main::_check_versions(const QJsonObject& res) {
    // These values stand for a server whose `info` reply failed. The same low numbers are used for
    // fields that are missing from a good reply, while a missing version then reads "?".
    int api = 1;
    QString version = tr("이전 버전");
    int min_app = 1;
    const bool ok = res.value(QStringLiteral("ok")).toBool();
    const QJsonObject result = res.value(QStringLiteral("result")).toObject();
    server_host = json_text(result, "host");
    if (ok) {
        api = result.contains(QStringLiteral("api")) ? result.value(QStringLiteral("api")).toInt(1) : 1;
        version = result.contains(QStringLiteral("version")) ? result.value(QStringLiteral("version")).toString(QStringLiteral("?"))
                                                             : QStringLiteral("?");
        min_app = result.contains(QStringLiteral("minApp")) ? result.value(QStringLiteral("minApp")).toInt(1) : 1;
        const QString path = AppPaths::user_file(NOTICES);
        const QString key = ConfigFile::encode_key(_notice_key(server_host));
        // On the first contact nothing is stored, so the version is saved without a toast. With
        // "1.2.0" stored and "1.3.0" reported, the toast appears and the new value is written; the
        // next connection finds them equal and does neither.
        const QString stored = ConfigFile::read(path, QStringLiteral("server_version"), key).toString();
        if (!stored.isEmpty() && stored != version)
            _toast(tr("집 PC의 quorvel가 %1(으)로 업데이트됐어요").arg(version));
        if (stored != version)
            ConfigFile::write(path, QStringLiteral("server_version"), key, version);
    }
    server_version = version;
    server_api = api;
    // The role record counts from api 3 on. For an older server it is empty, which makes the
    // caller neither executive nor guest.
    me = (api >= 3 && result.value(QStringLiteral("me")).isObject()) ? result.value(QStringLiteral("me")).toObject()
                                                                     : QJsonObject();
    Markers::set_work_lang(result);
    // A server that sends no workLang text does not know the setting, and _can_work_lang() keeps
    // it closed in the settings panel.
    _work_lang_known = result.value(QStringLiteral("workLang")).isString();
#ifdef QUORVEL_DEBUG_BUILD
    if (_fake_me) {
        me = *_fake_me;
        server_api = qMax(server_api, 3);
    }
#endif
    _apply_role();
    settings_panel->allow_work_lang(_can_work_lang());
    settings_panel->refresh();

    const QString app_version = QStringLiteral(QUORVEL_VERSION);
    // _apply_role() has run by now, so is_exec() reflects this reply. An executive gets no alert
    // with update steps, because the home PC is not his; the toast further down asks him to tell
    // the boss.
    const bool too_old = !is_exec() && ((ok && _ver_lt(version, app_version)) ||
                                        res.value(QStringLiteral("old_server")).toBool());
    if (too_old) {
        _old_server = true;
        const QString host = server_host;
        const QString text = host.isEmpty()
                                 ? tr("집 PC의 quorvel가 옛 버전(%1)이에요 · 앱은 %2. 업데이트해야 새 기능이 동작해요")
                                       .arg(version, app_version)
                                 : tr("집 PC (%1)의 quorvel가 옛 버전(%2)이에요 · 앱은 %3. 업데이트해야 새 기능이 동작해요")
                                       .arg(host, version, app_version);
        _show_alert(QStringLiteral("oldserver"), text, tr("방법"), [this, host] { _show_update_help(host); });
    } else {
        // Only the alert about the old server is taken down; one with another key stays.
        _old_server = false;
        if (_alert_key == QLatin1String("oldserver"))
            _hide_alert();
    }

    // The server's age is checked first, so at most one of the two toasts appears. The second is
    // for the opposite case, where the server asks for a newer app than this one.
    if (server_api < MIN_SERVER_API) {
        _toast(is_exec() ? tr("집 PC의 quorvel가 옛 버전(%1)이라 일부 기능이 동작하지 않아요. 사장님께 업데이트를 부탁해 주세요")
                               .arg(version)
                         : tr("집 PC의 quorvel가 옛 버전(%1)이라 일부 기능이 동작하지 않아요. 집 PC에서 업데이트해 주세요")
                               .arg(version));
    } else if (min_app > APP_API) {
        _toast(tr("앱이 옛 버전이에요. 앱을 업데이트해 주세요"));
    }
}

// Compares part by part as numbers: "1.9" is lower than "1.10", and "1.2" equals "1.2.0" because a
// missing part counts as 0. Text without a dot, such as "?", or with a first part that is not a
// number makes the answer false, so an unreadable version raises no alert by this test.
bool Main::_ver_lt(const QString& a, const QString& b) {
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    if (pa.size() < 2 || pb.size() < 2)
        return false;
    bool ok_a = false;
    bool ok_b = false;
    pa.first().toInt(&ok_a);
    pb.first().toInt(&ok_b);
    if (!ok_a || !ok_b)
        return false;
    const qsizetype n = qMax(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        bool ok = false;
        int x = i < pa.size() ? pa.at(i).toInt(&ok) : 0;
        // A part that is not a plain number counts as 0, so "1.3-beta" is read as 1.0.
        if (!ok)
            x = 0;
        int y = i < pb.size() ? pb.at(i).toInt(&ok) : 0;
        if (!ok)
            y = 0;
        if (x != y)
            return x < y;
    }
    return false;
}

void Main::_show_update_help(const QString& host) {
    const QString first = host.isEmpty() ? tr("집 PC에서 명령 창(터미널)을 열고 아래를 입력하세요.")
                                         : tr("집 PC (%1)에서 명령 창(터미널)을 열고 아래를 입력하세요.").arg(host);
    const QString text = first + QStringLiteral("\n\n  quorvel update\n\n") +
                         tr("끝나면 집 PC의 quorvel가 다시 켜지고, 이 앱이 저절로 다시 연결돼요.") + QStringLiteral("\n\n") +
                         tr("그래도 안 되면 ") + DOWNLOAD_PAGE +
                         tr(" 에서 다시 설치하세요. 직원과 대화 기록은 그대로 남아요.");
    auto* box = new QMessageBox(QMessageBox::Information, tr("집 PC 업데이트 방법"), text, QMessageBox::Ok, this);
    // The host name in the text comes from the server's reply; as plain text it is shown as
    // written instead of being interpreted as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setMinimumWidth(320);
    box->setWindowModality(Qt::WindowModal);
    update_help = box;
    box->show();
}

void Main::_switch_floor(const QString& node) {
    const QJsonObject floor = floors->floor_of(node);
    if (floor.isEmpty() || node.compare(floors->current, Qt::CaseInsensitive) == 0)
        return;
    const QString name = json_text(floor, "name").isEmpty() ? node : json_text(floor, "name");
    if (!floor.value(QStringLiteral("online")).toBool()) {
        _toast(tr("%1 층의 집 PC 가 꺼져 있어 들어갈 수 없습니다").arg(name));
        return;
    }
    // From here on the old floor is left: all that belongs to it is closed before the bridge is,
    // and nothing below asks back. The checks for an unknown, current or switched-off floor
    // therefore have to stay above this point.
    _end_visit_leaving(node);
    _drop_app_requests();
    work_window->close();
    boss_laptop->close();
    elevator_panel->hide();
    exit_panel->hide();
    if (knock_panel)
        knock_panel->hide();
    world_view->office().leave_floor();
    _switching = name;
    _toast(tr("%1층 %2 으로 이동 중…").arg(floors->number_of(node)).arg(_switching));
    presence->stop(true);
    bridge->close();
    // Stopped after the close, so that a retry armed by the closing connection does not fire in
    // the middle of the switch.
    _reconnect_timer.stop();
    // The switch passes for a reconnect: a failure on the new floor is retried instead of leading
    // to the connect screen, and _on_connected() does not treat the arrival as a fresh one.
    _reconnecting = true;
    _ever_connected = true;
    // The old floor's people, teams, selection and queue are emptied at once; otherwise they would
    // stand on the new floor until its own list arrives.
    staff.clear();
    teams = {};
    selected.clear();
    world_view->clear_speech();
    _set_queue({});
    _refresh();
    floors->set_current(node);
    _apply_floor_layout();
    world_view->office().arrive_by_elevator();
    _guess_role(node);
    const bool visit_floor = floor.value(QStringLiteral("member")).toObject().value(QStringLiteral("visit")).toBool();
    // The last argument is false for a floor that is only visited. A floor record without a port
    // falls back to the default one.
    connect_panel->switch_floor(node, floor.value(QStringLiteral("port")).toInt(Floors::DEFAULT_FLOOR_PORT), !visit_floor);
}

bool Main::_apply_floor_layout() {
    if (!world_view || !elevator_panel)
        return false;
    // The boss as he stands in the world that may be replaced.
    const OfficeWorld& before = world_view->office();
    // Copied as values, because `before` refers to a world that set_floor() may replace.
    // carry_boss() then sets the boss down in the new one at the same place and facing the same
    // way.
    QPointF spot;
    QString facing = QStringLiteral("down");
    if (before.boss) {
        spot = before.boss->stand_spot();
        facing = before.boss->facing;
    }
    const bool live = before.spot_live();
    const int total = qMax(1, int(elevator_panel->building().size()));
    // False means that the layout already fits; the world, and the people in it, stay untouched,
    // so calling this at each change of the floors is cheap.
    if (!world_view->set_floor(elevator_panel->here_number(), total))
        return false;
    world_view->office().carry_boss(spot, facing, live);
    // A replaced world has no employees yet, so the list is asked for again. During a switch this
    // is left out, since _on_connected() asks for it anyway.
    if (_switching.isEmpty() && bridge->is_open()) {
        QPointer<Main> self(this);
        bridge->request(QStringLiteral("list"), {}, [self](const QJsonObject& res) {
            if (self)
                self->_on_list(res);
        });
        // The new world gets the other people again from a fresh join.
        if (presence->active()) {
            presence->stop();
            presence->start();
        }
    }
    return true;
}

void Main::_on_floors_layout() {
    if (office_shown() && _switching.isEmpty() && bridge->is_open())
        _apply_floor_layout();
}

void Main::_maybe_ask_names() {
    // At most once per instance (a scene rebuild starts a new one).
    if (_names_asked || !qEnvironmentVariableIsEmpty("OFFICE_SKIP_NAMES") || !office_shown() || !names_dialog ||
        !names_dialog->needed())
        return;
    // Set before open(), so that a further change of the floors while the dialog is showing does
    // not open it again.
    _names_asked = true;
    names_dialog->open();
    _layout_hud();
}

void Main::_on_connect_pressed(bool save) {
    // The flags have to be in place before the panel starts to connect, since a failure may be
    // judged by them right away.
    _on_go_requested();
    connect_panel->press_connect(save);
}

void Main::_on_go_requested() {
    _want_connected = true;
    _ever_connected = false;
    // A choice on the home page replaces an unfinished entry into a visit.
    _entering_visit = false;
    _switching.clear();
}

void Main::_back_to_start() {
    // The boss's place is saved first, while the current floor is still set and the world
    // unchanged; further down the current floor is emptied.
    world_view->office().save_boss_spot();
    _end_visit_leaving(QString());
    // No longer wanting the connection before closing it keeps _on_disconnected() from starting
    // the retries again.
    _want_connected = false;
    _reconnecting = false;
    _reconnect_timer.stop();
    presence->stop(true);
    bridge->close();
    staff.clear();
    teams = {};
    selected.clear();
    world_view->clear_speech();
    floors->set_current(QString());
    // With an empty record the caller is neither executive nor guest, and _apply_role() lifts the
    // limits of the floor just left from the windows and hides the badge.
    me = {};
    _apply_role();
    _drop_app_requests();
    work_window->close();
    boss_laptop->close();
    laptop_viewer->hide();
    elevator_panel->hide();
    exit_panel->hide();
    if (knock_panel)
        knock_panel->hide();
    settings_panel->hide();
    office_screen->hide();
    connect_panel->show();
    connect_panel->back_to_start();
}

void Main::_logout(const QString& note) {
    _back_to_start();
    connect_panel->logout(note);
}

void Main::_delete_account() {
    QPointer<Main> self(this);
    floors->call_api("DELETE", QStringLiteral("/me"), QJsonObject{{QStringLiteral("confirm"), true}},
                     [self](bool ok, const QJsonObject&, const QString& err, int) {
                         if (!self)
                             return;
                         // A refusal leaves the settings panel open with the reason, and the user
                         // stays signed in. The sign-out follows only once the account service has
                         // confirmed the deletion.
                         if (!ok) {
                             self->settings_panel->delete_failed(Failure::account(err, tr("계정을 지우지 못했어요")));
                             return;
                         }
                         self->settings_panel->hide();
                         self->_logout(tr("계정을 지웠어요. 그동안 quorvel 를 써 주셔서 고마워요."));
                     });
}

// ---------------------------------------------------------------------------------------------------
// Role

bool Main::is_exec() const { return server_api >= 3 && json_text(me, "role") == QLatin1String("exec"); }
bool Main::is_guest() const { return server_api >= 3 && json_text(me, "role") == QLatin1String("guest"); }

// The list of permissions restricts executives only; for any other role the answer is true, a
// guest included, so guests have to be told apart with is_guest().
bool Main::has_perm(const QString& perm) const {
    if (!is_exec())
        return true;
    return me.value(QStringLiteral("perms")).toArray().contains(perm);
}

bool Main::_can_work_lang() const { return _work_lang_known && !is_exec() && !is_guest(); }

// Works out the role from the account's memberships: a visit makes a guest, any other membership
// an executive, and without one the caller is taken for the owner.
void Main::_guess_role(const QString& node) {
    const QJsonObject membership = node.isEmpty() ? QJsonObject() : floors->member_of(node);
    if (membership.value(QStringLiteral("visit")).toBool()) {
        me = QJsonObject{{QStringLiteral("role"), QStringLiteral("guest")},
                         {QStringLiteral("name"), QString()},
                         {QStringLiteral("account"), QString()},
                         {QStringLiteral("teams"), QJsonArray()},
                         {QStringLiteral("perms"), QJsonArray()}};
        // is_exec() and is_guest() answer false below api 3, so the guess has no effect unless the
        // number is raised along with it. The real number comes with the `info` reply.
        server_api = qMax(server_api, 3);
    } else if (!membership.isEmpty()) {
        QJsonArray teams_here;
        // A membership can cover several floors, each with its own teams; only the entry of this
        // node counts, compared without regard to case. Without a match the list stays empty.
        for (const QJsonValue& v : membership.value(QStringLiteral("floors")).toArray()) {
            const QJsonObject f = v.toObject();
            if (json_text(f, "node").compare(node, Qt::CaseInsensitive) == 0)
                teams_here = f.value(QStringLiteral("teams")).toArray();
        }
        me = QJsonObject{{QStringLiteral("role"), QStringLiteral("exec")},
                         {QStringLiteral("name"), QString()},
                         {QStringLiteral("account"), QString()},
                         {QStringLiteral("teams"), teams_here},
                         {QStringLiteral("perms"), membership.value(QStringLiteral("perms")).toArray()}};
        server_api = qMax(server_api, 3);
    } else {
        // Only a role left over from another floor is dropped; an owner's record that the server
        // already sent is kept.
        const QString role = json_text(me, "role");
        if (role == QLatin1String("exec") || role == QLatin1String("guest"))
            me = {};
    }
    _apply_role();
}

// Has to run after each change of `me` or server_api, since the windows keep what they are given
// here. The work window receives the record of an executive only, the boss laptop that of a guest
// as well.
void Main::_apply_role() {
    StepCard::read_only = is_exec();
    work_window->set_role(is_exec() ? me : QJsonObject(), server_api);
    boss_laptop->set_role((is_exec() || is_guest()) ? me : QJsonObject(), server_api);
    if (is_exec() && _alert_key == QLatin1String("oldserver")) {
        _old_server = false;
        _hide_alert();
    }
    _update_exec_badge();
}

void Main::_update_exec_badge() {
    if (!exec_badge)
        return;
    if (!is_exec() && !is_guest()) {
        exec_badge->hide();
        return;
    }
    const QJsonObject m = floors->member_of(floors->current);
    // The names come from the account service: cut to what a bar can show.
    const QString company = PeerText::cut(json_text(m, "company_name"));
    const QString owner = PeerText::cut(json_text(m, "owner_name"));
    QString text;
    // A guest's text is built from the membership alone. For an executive the membership's names
    // come first, then his own name from the server's record, and at last the bare title.
    if (is_guest())
        text = tr("손님 · %1 · %2 사장님").arg(company, owner);
    else if (!m.isEmpty())
        text = tr("임원 · %1 · %2 사장님").arg(company, owner);
    else if (const QString name = Legacy::real_name(me); !name.isEmpty())
        text = tr("임원 · %1").arg(PeerText::cut(name));
    else
        text = tr("임원");
    exec_badge->setText(text);
    exec_badge->show();
    _layout_hud();
}

// isHidden() looks at the office screen's own flag, so the answer stays true while the whole app
// window is minimised or not yet shown; isVisible() would turn false then.
bool Main::office_shown() const { return office_screen && !office_screen->isHidden(); }

// ---------------------------------------------------------------------------------------------------

AppWindow::AppWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Quorvel"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The launch size has to be set before fit_window(), which enlarges only a window that still
    // has it.
    resize(Main::BASE_SIZE);
    fit_window(this);
    _build();
}

// Serves the first start and each rebuild. The old instance is the one that asked for the rebuild,
// so it is hidden at once but deleted later, when control is back in the event loop; for a moment
// both exist.
void AppWindow::_build() {
    if (_main) {
        layout()->removeWidget(_main);
        _main->hide();
        _main->deleteLater();
    }
    _main = new Main(this);
    layout()->addWidget(_main);
    // Queued, so that _build() runs only after the emitting code of the old Main has returned.
    connect(_main, &Main::rebuild_requested, this, &AppWindow::_build, Qt::QueuedConnection);
    _main->show();
    _main->setFocus();
}

void AppWindow::closeEvent(QCloseEvent* event) {
    // The last chance to save: the boss's place and the drafts are written while the world still
    // exists, before the base class handles the closing.
    if (_main)
        _main->world_view->office().save_boss_spot();
    Drafts::flush();
    QWidget::closeEvent(event);
}
