/*
 * Runs the laptop that hosts the app screens: `_build_frame` makes the menubar, desk, window and
 * dock once, and `_update_layout` places them by hand for the wide, narrow and phone forms.
 * `open_app` builds a screen from its builder on the first opening, keeps it in `_apps`, and shows
 * one screen at a time. `_app` holds the open app's id and is empty on the desktop; the layout,
 * the dock and the refreshes depend on it. Role, floor, employees and the ask relay come in
 * through setters, which pass changes on to screens already built. Unread counts are kept per
 * floor and feed the badge on the messenger's icon.
 */
#include "laptop/boss_laptop.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/home_path.h"
#include "core/json_text.h"
#include "core/states.h"
#include "core/ui_kit.h"
#include "laptop/boss_app.h"
#include "work/ask_relay.h"
#include "laptop/messenger.h"
#include "laptop/dock_icon.h"
#include "laptop/employee_sheet.h"
#include "laptop/laptop_parts.h"
#include "laptop/mcp_view.h"
#include "laptop/tool_store.h"
#include "laptop/usage_page.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The translation context of the app titles. It has to equal the literal in the QT_TRANSLATE_NOOP
// calls of `APPS`, or the lookup misses and the Korean source text shows.
const char* const APP_CONTEXT = "앱 이름";

// Weekday names, Sunday first.
const char* const DAYS[] = {QT_TRANSLATE_NOOP("BossLaptop", "일"), QT_TRANSLATE_NOOP("BossLaptop", "월"),
                            QT_TRANSLATE_NOOP("BossLaptop", "화"), QT_TRANSLATE_NOOP("BossLaptop", "수"),
                            QT_TRANSLATE_NOOP("BossLaptop", "목"), QT_TRANSLATE_NOOP("BossLaptop", "금"),
                            QT_TRANSLATE_NOOP("BossLaptop", "토")};

// QDate counts Monday as 1 and Sunday as 7, so the remainder by 7 puts Sunday at 0 and leaves the
// rest. An invalid date gives 0 too and would read as Sunday, so `_day_label` checks validity
// first.
QString day_name(const QDate& d) { return BossLaptop::tr(DAYS[d.dayOfWeek() % 7]); }

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

const QColor WINDOW_COLOR(30, 32, 44);

// The size goes into the font and not the style sheet, where a font size would win over a later
// `set_px`.
QLabel* plain_label(QWidget* parent, int px, bool bold = false) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(bold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

// Changes a copy of the label's present font, so that boldness survives the new size.
void set_px(QLabel* l, int px) {
    QFont f = l->font();
    f.setPixelSize(px);
    l->setFont(f);
}
} // namespace

// The built-in apps an exec gets to see. The office apps and `appmaker` are decided by earlier
// rules in `_apply_icon_visibility`.
const QStringList BossLaptop::EXEC_APPS{QStringLiteral("messages"), QStringLiteral("sheet"), QStringLiteral("board"),
                                        QStringLiteral("usage")};

// Row order is dock order, and `install_app` accepts only ids found here. A row with an empty
// builder keeps the title, colour, glyph and place for a builder that `install_app` may bring. The
// titles are untranslated and go through APP_CONTEXT where they are shown.
QList<BossLaptop::AppRow> BossLaptop::APPS() {
    // Apps that are not part of this build have no builder and so no icon.
    return {
        {QStringLiteral("messages"), QT_TRANSLATE_NOOP("앱 이름", "메신저"), rgb(0.24, 0.72, 0.42), QStringLiteral("bubble"),
         [](BossLaptop* l) -> QWidget* {
             // Also kept as a typed pointer for the laptop's own calls. It is null until the
             // messenger is first opened, hence the checks before each use.
             l->_messenger = new Messenger(l);
             return l->_messenger;
         }},
        {QStringLiteral("sheet"), QT_TRANSLATE_NOOP("앱 이름", "직원"), rgb(0.2, 0.52, 0.95), QStringLiteral("grid"),
         [](BossLaptop* l) -> QWidget* { return new EmployeeSheet(l); }},
        {QStringLiteral("teams"), QT_TRANSLATE_NOOP("앱 이름", "팀"), rgb(0.95, 0.55, 0.2), QStringLiteral("people"), {}},
        {QStringLiteral("board"), QT_TRANSLATE_NOOP("앱 이름", "업무 현황"), rgb(0.2, 0.68, 0.72), QStringLiteral("kanban"), {}},
        {QStringLiteral("factory"), QT_TRANSLATE_NOOP("앱 이름", "팩토리"), rgb(0.33, 0.6, 0.85), QStringLiteral("factory"),
         [](BossLaptop* l) -> QWidget* { return new ToolStore(l, QStringLiteral("factory")); }},
        {QStringLiteral("market"), QT_TRANSLATE_NOOP("앱 이름", "마켓"), rgb(0.85, 0.35, 0.5), QStringLiteral("store"),
         [](BossLaptop* l) -> QWidget* { return new ToolStore(l, QStringLiteral("market")); }},
        {QStringLiteral("usage"), QT_TRANSLATE_NOOP("앱 이름", "사용량"), rgb(0.55, 0.42, 0.9), QStringLiteral("chart"),
         [](BossLaptop* l) -> QWidget* { return new UsagePage(l); }},
        {QStringLiteral("company"), QT_TRANSLATE_NOOP("앱 이름", "회사"), rgb(0.82, 0.58, 0.24), QStringLiteral("building"), {}},
        {QStringLiteral("execs"), QT_TRANSLATE_NOOP("앱 이름", "임원"), rgb(0.25, 0.6, 0.62), QStringLiteral("exec"), {}},
        {QStringLiteral("appmaker"), QT_TRANSLATE_NOOP("앱 이름", "사무실 앱"), rgb(0.36, 0.4, 0.5), QStringLiteral("apps"), {}},
    };
}

BossLaptop::BossLaptop(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("boss_laptop"));
    setAttribute(Qt::WA_NoMousePropagation); // presses on the laptop never reach the office below
    // Has to be set before `_build_frame`, whose `_fit_corners` call hands this colour to the
    // corner mask.
    _bezel = QColor(42, 44, 52);
    _build_frame();
    for (const AppRow& row : APPS())
        if (row.build)
            install_app(row.id, row.build);
    // The placeholder under the embedded web view: it has no dock icon.
    _builders.insert(QStringLiteral("officeweb"), [](BossLaptop* l) -> QWidget* {
        auto* page = new QWidget(l);
        page->setObjectName(QStringLiteral("officeweb"));
        auto* box = new QVBoxLayout(page);
        auto* text = new QLabel(tr("불러오는 중…"), page);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(UiKit::css(UiKit::C_DIM)));
        box->addWidget(text);
        return page;
    });
    _web_timer = new QTimer(this);
    _web_timer->setInterval(16);
    connect(_web_timer, &QTimer::timeout, this, &BossLaptop::_track_web);
    // An empty record stands for the boss: it is neither guest nor exec, and `_can` grants it
    // everything. The call follows the installs so that the icons it shows or hides exist.
    set_role({}, 0);
    hide();
}

// Siblings stack in the order they are made, so the wallpaper comes first and the corner mask
// last. The parts used by the phone form alone are made here too and start hidden; `set_phone` and
// `_layout_phone` then only switch them.
void BossLaptop::_build_frame() {
    _screen = new QWidget(this);
    _screen->setObjectName(QStringLiteral("laptop_screen"));
    _wallpaper = new Wallpaper(_screen);

    // Menubar: back slot, logo, app label, clock, spacer, status icons, close.
    _menubar = new QWidget(_screen);
    _menubar->setObjectName(QStringLiteral("laptop_menubar"));
    auto* bar = new QHBoxLayout(_menubar);
    bar->setContentsMargins(10, 0, 6, 0);
    bar->setSpacing(10);
    _back_slot = new QWidget(_menubar);
    _back_slot->setFixedWidth(44);
    auto* slot_box = new QHBoxLayout(_back_slot);
    slot_box->setContentsMargins(0, 0, 0, 0);
    auto* slot_back = UiKit::button(slot_box, QStringLiteral("‹"), [this] { back(); }, 26);
    slot_back->setToolTip(tr("뒤로"));
    _back_slot->hide();
    bar->addWidget(_back_slot);
    _logo = plain_label(_menubar, 14, true);
    bar->addWidget(_logo);
    _app_label = plain_label(_menubar, 14);
    _app_label->setObjectName(QStringLiteral("laptop_app_label"));
    // The label takes the width left over and not that of its text, so a long app title cannot
    // push the clock and the close button out of the bar.
    _app_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(_app_label, 1);
    _clock = plain_label(_menubar, 14);
    _clock->setObjectName(QStringLiteral("laptop_clock"));
    bar->addWidget(_clock);
    // Takes over the stretch when the phone form hides the app label, and so keeps the status
    // icons and the close button at the right edge.
    _spacer = new QWidget(_menubar);
    _spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _spacer->hide();
    bar->addWidget(_spacer, 1);
    _status_icons = new StatusIcons(_menubar);
    _status_icons->hide();
    bar->addWidget(_status_icons);
    _close_button = new QPushButton(tr("덮기 ✕"), _menubar);
    _close_button->setObjectName(QStringLiteral("laptop_close"));
    _close_button->setFlat(true);
    _close_button->setFocusPolicy(Qt::NoFocus);
    _close_button->setToolTip(tr("랩탑 덮기 (Esc)"));
    _close_button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                                "padding: 2px 8px; } QPushButton:hover { background: rgba(255,255,255,40); "
                                                "border-radius: 6px; }"));
    connect(_close_button, &QPushButton::clicked, this, &BossLaptop::close);
    bar->addWidget(_close_button);

    // The desk: greeting (big clock over the hello text), the app window, the phone's home grid.
    _desk = new QWidget(_screen);
    _greeting = new QWidget(_desk);
    _greeting->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* hello_box = new QVBoxLayout(_greeting);
    hello_box->setContentsMargins(0, 0, 0, 0);
    hello_box->setSpacing(4);
    _big_clock = plain_label(_greeting, 52, true);
    _big_clock->setAlignment(Qt::AlignCenter);
    _hello = plain_label(_greeting, 15);
    _hello->setObjectName(QStringLiteral("laptop_hello"));
    _hello->setAlignment(Qt::AlignCenter);
    _hello->setWordWrap(true);
    hello_box->addStretch(1);
    hello_box->addWidget(_big_clock);
    hello_box->addWidget(_hello);
    hello_box->addStretch(1);

    _grid = new IconShelf(_desk);
    _grid->setObjectName(QStringLiteral("laptop_home_grid"));
    _grid->hide();

    _window = new QFrame(_desk);
    _window->setObjectName(QStringLiteral("laptop_window"));
    // `_fit_corners` reaches for this effect without a null check, so it has to be set before that
    // call at the end of this method.
    auto* shadow = new QGraphicsDropShadowEffect(_window);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 120));
    _window->setGraphicsEffect(shadow);
    auto* win_box = new QVBoxLayout(_window);
    win_box->setContentsMargins(0, 0, 0, 0);
    win_box->setSpacing(0);
    _title_bar = new QWidget(_window);
    _title_bar->setObjectName(QStringLiteral("laptop_title_bar"));
    auto* title_row = new QHBoxLayout(_title_bar);
    title_row->setContentsMargins(8, 0, 8, 0);
    title_row->setSpacing(0);
    _lights = new QWidget(_title_bar);
    _lights->setFixedWidth(84);
    auto* lights_row = new QHBoxLayout(_lights);
    lights_row->setContentsMargins(0, 0, 0, 0);
    lights_row->setSpacing(2);
    // Both acting lights call `close_app`: the app's screen is kept in either case, so lowering
    // and closing come to the same. The third is decoration and disabled. The tips are marked here
    // and translated in the loop.
    const struct {
        QColor color;
        bool acts;
        const char* tip;
    } lights[] = {{rgb(1.0, 0.37, 0.34), true, QT_TR_NOOP("창 닫기")},
                  {rgb(1.0, 0.74, 0.18), true, QT_TR_NOOP("내리기")},
                  {rgb(0.16, 0.79, 0.25), false, nullptr}};
    for (const auto& l : lights) {
        auto* light = new TrafficLight(l.color, _lights);
        if (l.acts) {
            light->setToolTip(tr(l.tip));
            connect(light, &QAbstractButton::clicked, this, &BossLaptop::close_app);
        } else {
            light->setEnabled(false);
        }
        lights_row->addWidget(light);
    }
    lights_row->addStretch(1);
    title_row->addWidget(_lights);
    _window_back = UiKit::button(title_row, QStringLiteral("‹"), [this] { back(); }, 28);
    _window_back->setFixedWidth(48);
    _window_back->setToolTip(tr("뒤로"));
    _window_back->hide();
    _title = plain_label(_title_bar, 15, true);
    _title->setObjectName(QStringLiteral("laptop_title"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title_row->addWidget(_title, 1);
    // As wide as the lights on the left, so that the centred title stands in the middle of the
    // whole bar.
    _right_pad = new QWidget(_title_bar);
    _right_pad->setFixedWidth(84);
    title_row->addWidget(_right_pad);
    win_box->addWidget(_title_bar);
    auto* body = new QWidget(_window);
    _window_body = new QVBoxLayout(body);
    _window_body->setContentsMargins(10, 10, 10, 10);
    win_box->addWidget(body, 1);
    _window->hide();
    // The rules sit on the containers of the two back buttons, so `_fit_corners` can replace the
    // window's own sheet without losing them.
    _title_bar->setStyleSheet(UiKit::button_rules());
    _back_slot->setStyleSheet(UiKit::button_rules());

    // The dock: a translucent rounded panel with two centred rows.
    _dock = new QFrame(_screen);
    _dock->setObjectName(QStringLiteral("laptop_dock"));
    _dock->setStyleSheet(QStringLiteral("#laptop_dock { background: rgba(255,255,255,46); border: 1px solid "
                                        "rgba(255,255,255,60); border-radius: 18px; }"));
    auto* dock_box = new QVBoxLayout(_dock);
    dock_box->setContentsMargins(10, 6, 10, 4);
    dock_box->setSpacing(2);
    _row1 = new IconShelf(_dock);
    _row1->setObjectName(QStringLiteral("dock_row1"));
    _row2 = new IconShelf(_dock);
    _row2->setObjectName(QStringLiteral("dock_row2"));
    dock_box->addWidget(_row1, 0, Qt::AlignHCenter);
    dock_box->addWidget(_row2, 0, Qt::AlignHCenter);

    auto* home = new HomeBar(_screen);
    home->setObjectName(QStringLiteral("laptop_home_bar"));
    // Leaves an open app and does nothing on the home screen, unlike `back`, which would then
    // close the laptop.
    home->pressed = [this] {
        if (!_app.isEmpty())
            close_app();
    };
    home->hide();
    _home_bar = home;

    _corners = new CornerMask(_screen); // the last child: drawn over everything
    _fit_corners();

    _clock_timer = new QTimer(this);
    connect(_clock_timer, &QTimer::timeout, this, &BossLaptop::_tick);
    // The clocks show minutes, so one tick a second keeps them close; the direct `_tick` below
    // fills them before the first timeout.
    _clock_timer->start(1000);
    _app_label->setText(tr("바탕화면"));
    _tick();
}

// ---------------------------------------------------------------------------------------------
// Shell operations

void BossLaptop::open(const QJsonArray& emps, const QJsonArray& team_list) {
    employees = emps;
    teams = team_list;
    show();
    // Each opening starts at the desktop. The screens built earlier stay in `_apps` and are reused
    // when their app is opened again.
    close_app();
    QTimer::singleShot(0, this, [this] { _update_layout(); }); // after the shell's sizing in this frame
}

void BossLaptop::close() {
    // Goes up whenever an app or the laptop opens or closes, so a value noted earlier tells
    // whether the screen has changed since.
    ++_screen_run;
    _close_web();
    hide();
    emit closed();
}

// Takes one step outwards per call: first out of the embedded web view, then a step inside the
// app, then from the app to the desktop, and last out of the laptop. On the desktop `_app` is
// empty, the lookup gives null and the app's step is skipped.
void BossLaptop::back() {
    if (_leave_web())
        return;
    if (auto* app = qobject_cast<BossApp*>(_apps.value(_app)); app && app->back())
        return;
    if (!_app.isEmpty()) {
        close_app();
        return;
    }
    close();
}

// May be called on the desktop as well, as `open` does. The app's screen is hidden along with the
// window and not deleted, so it keeps its state for the next opening.
void BossLaptop::close_app() {
    ++_screen_run;
    _close_web();
    _app.clear();
    _window->hide();
    _greeting->show();
    _app_label->setText(tr("바탕화면"));
    for (DockIcon* icon : std::as_const(_dock_icons))
        icon->set_running(false);
    _update_layout();
}

void BossLaptop::set_phone(bool on) {
    if (phone == on)
        return;
    phone = on;
    _radius = on ? 32 : 16;
    _margin = on ? 10 : 8;
    _bezel = on ? QColor(14, 14, 18) : QColor(42, 44, 52);
    _menubar->layout()->setContentsMargins(on ? 18 : 10, 0, on ? 12 : 6, 0);
    _logo->setVisible(!on);
    _app_label->setVisible(!on);
    _spacer->setVisible(on);
    _status_icons->setVisible(on);
    _close_button->setText(on ? QStringLiteral("✕") : tr("덮기 ✕"));
    _close_button->setToolTip(on ? tr("닫기") : tr("랩탑 덮기 (Esc)"));
    _lights->setVisible(!on);
    _window_back->setVisible(on);
    // A frame of at most 300 px drops the pad to leave the title more room. `resizeEvent` applies
    // the same rule to later widths.
    _right_pad->setFixedWidth(on ? 56 : (width() > 300 ? 84 : 0));
    set_px(_title, on ? 17 : 15);
    set_px(_clock, on ? 15 : 14);
    set_px(_big_clock, on ? 64 : 52);
    // Undoes what `_layout_phone` sets for the embedded web view, which hides the title bar and
    // the clock, drops the margins and shows the back slot. The desktop layout does not touch
    // these, so they would stay that way.
    if (!on) {
        _title_bar->show();
        _window_body->setContentsMargins(10, 10, 10, 10);
        _back_slot->hide();
        _clock->show();
    }
    // The three calls read `phone`, `_radius`, `_margin` and `_bezel`, so they come after the new
    // values. The greeting goes before the layout, because the phone form measures its text.
    _fit_corners();
    _update_hello();
    _update_layout();
}

// Null is allowed and means no known floor, with an empty id. The present floor is taken over
// directly, so handing in the floors does not clear the lists as `_floor_changed` would.
void BossLaptop::set_floors(Floors* f) {
    if (floors)
        disconnect(floors, &Floors::current_changed, this, nullptr);
    floors = f;
    _shown_floor = _floor();
    if (floors)
        connect(floors, &Floors::current_changed, this, &BossLaptop::_floor_changed);
}

// The old relay is disconnected first, or it would go on calling in here. The messenger is looked
// up when the signal comes, as it may be built after this call.
void BossLaptop::set_ask_relay(AskRelay* relay) {
    if (ask_relay)
        disconnect(ask_relay, &AskRelay::found_changed, this, nullptr);
    ask_relay = relay;
    if (ask_relay)
        connect(ask_relay, &AskRelay::found_changed, this, [this] {
            if (_messenger)
                _messenger->asks_found();
        });
}

void BossLaptop::_floor_changed() {
    const QString node = _floor();
    // The signal can come without a change of node; going on would close dialogs and empty the
    // lists for nothing.
    if (node == _shown_floor)
        return;
    // What came before the first floor was known (the connection is made before the shell names its
    // floor) belongs to the floor that then comes.
    if (_shown_floor.isEmpty()) {
        _shown_floor = node;
        // `take` also removes the entry under the empty id, so these lines are counted once. They
        // are added to what the floor already holds: two early lines for a name that has one there
        // make three.
        const QHash<QString, int> early = _unread.take(QString());
        QHash<QString, int>& into = _unread[node];
        for (auto it = early.cbegin(); it != early.cend(); ++it)
            into[it.key()] += it.value();
        _update_unread();
        return;
    }
    _shown_floor = node;
    ++_floor_serial;
    // The old floor's employees: the top-level windows about one of them close, and their lists are
    // forgotten, so nothing drawn for them can act on the new floor's employee of the same name.
    if (_tools_dialog) {
        _tools_dialog->hide();
        if (auto* column = _tools_dialog->findChild<QVBoxLayout*>(QStringLiteral("tools_column")))
            ToolStore::clear_column(column);
    }
    _tools_name.clear();
    _tools_column = nullptr;
    if (_mcp)
        _mcp->leave();
    // The lists stay empty until `open` or `set_employees` brings the new ones; in between `_find`
    // knows nobody, so `on_messenger` counts no line. They are emptied before the sheet and the
    // messenger are told, so that neither can read the old floor's employees.
    employees = {};
    teams = {};
    if (auto* sheet = qobject_cast<EmployeeSheet*>(_apps.value(QStringLiteral("sheet"))))
        sheet->floor_changed();
    if (_messenger)
        _messenger->floor_changed();
    // The counts of the old floor stay in `_unread` under its id; the badge now shows the sum for
    // the new one.
    _update_unread();
}

void BossLaptop::set_employees(const QJsonArray& emps, const QJsonArray& team_list) {
    employees = emps;
    teams = team_list;
    // Kept while closed too, so that the messenger knows who is on the floor; the screens follow when
    // the laptop opens.
    if (!visible())
        return;
    if (_messenger)
        _messenger->update_chat_actions();
    // Only the open app's screen follows at once. Others catch up on opening, as `opened`
    // refreshes by default.
    if (_app == QLatin1String("messages"))
        refresh_list();
    else if (auto* app = qobject_cast<BossApp*>(_apps.value(_app));
             app && (_app == QLatin1String("sheet") || _app == QLatin1String("teams") || _app == QLatin1String("board")))
        app->refresh();
}

// ---------------------------------------------------------------------------------------------
// The app host

void BossLaptop::install_app(const QString& id, Builder build) {
    const QList<AppRow> rows = APPS();
    int place = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            place = i;
    // An id without a row in `APPS` and an empty builder are both ignored, so an id with an icon
    // made here also has something to call.
    if (place < 0 || !build)
        return;
    // A second install replaces the builder but not a screen already built, since `open_app` looks
    // in `_apps` first. The icon is made only once.
    _builders.insert(id, std::move(build));
    if (!_dock_icons.contains(id)) {
        const AppRow& row = rows[place];
        auto* icon = new DockIcon(QCoreApplication::translate(APP_CONTEXT, row.title), row.color, row.glyph, _row1);
        icon->setObjectName(QStringLiteral("dock_") + id);
        connect(icon, &DockIcon::pressed, this, [this, id] { open_app(id); });
        _dock_icons.insert(id, icon);
        _order_icons();
    }
    _apply_icon_visibility();
}

// The call goes by name, so the type of the execs screen need not be known here; its `set_tab` has
// to be a slot or invokable method taking a QString. Before that app's first opening there is no
// screen and nothing happens.
void BossLaptop::exec_tab(const QString& t) {
    if (QWidget* app = _apps.value(QStringLiteral("execs")))
        QMetaObject::invokeMethod(app, "set_tab", Q_ARG(QString, t));
}

void BossLaptop::_order_icons() {
    // The built-in apps in the order of APPS, the office apps in list order, the manager last.
    _icon_order.clear();
    for (const AppRow& r : APPS())
        if (_dock_icons.contains(r.id) && r.id != QLatin1String("appmaker"))
            _icon_order.append(r.id);
    // An app listed twice gets one place, and one without an icon gets none. An icon missing from
    // this order is never laid out, because `_visible_icons` walks this list.
    for (const QJsonValue& v : std::as_const(office_apps))
        if (const QString key = QStringLiteral("oa:") + json_text(v.toObject(), "id"); _dock_icons.contains(key) &&
                                                                                    !_icon_order.contains(key))
            _icon_order.append(key);
    if (_dock_icons.contains(QStringLiteral("appmaker")))
        _icon_order.append(QStringLiteral("appmaker"));
}

void BossLaptop::open_app(const QString& id) {
    // Office apps have no screen in `_apps`; the id goes on without its three-character prefix, so
    // `oa:notes` hands over `notes`.
    if (id.startsWith(QLatin1String("oa:"))) {
        _tap_office_app(id.mid(3));
        return;
    }
    const bool web = id == QLatin1String("officeweb");
    DockIcon* icon = _dock_icons.value(id);
    // `isHidden` asks for the icon's own state. `isVisible` would also be false whenever the dock
    // around it is hidden, as on the phone while an app is open, and would refuse apps the user
    // may have.
    if (!web && (!icon || icon->isHidden()))
        return; // no such app here, or not for this user
    if (!web)
        _close_web();
    QWidget* app = _apps.value(id);
    if (!app) {
        // `install_app` stores the builder before it makes the icon, and the constructor adds the
        // one for `officeweb`, so there is a function to call here. Calling an empty one would
        // throw.
        app = _builders.value(id)(this);
        if (!app)
            return;
        _window_body->addWidget(app, 1);
        _apps.insert(id, app);
    }
    // All screens share the one layout of the window's body, so the others have to be hidden for
    // this one to fill it.
    for (QWidget* other : std::as_const(_apps))
        other->setVisible(other == app);
    _app = id;
    ++_screen_run;
    _title->setText(_title_of(id));
    _app_label->setText(_title->text());
    _window->show();
    _greeting->hide();
    for (auto it = _dock_icons.cbegin(); it != _dock_icons.cend(); ++it)
        it.value()->set_running(it.key() == id);
    // Runs after `_app` is set, because the layout depends on which app is open, and before the
    // opener, which then finds the window in place.
    _update_layout();
    // The app's opener.
    if (auto* boss_app = qobject_cast<BossApp*>(app)) {
        boss_app->opened();
    }
}

// An id without a row, such as `officeweb`, keeps the title that is already showing.
QString BossLaptop::_title_of(const QString& id) const {
    for (const AppRow& row : APPS())
        if (row.id == id)
            return QCoreApplication::translate(APP_CONTEXT, row.title);
    return _title->text();
}

// Both checks fail for an empty record and for any other role; the logo, the greeting and the
// icons then take the boss's form.
bool BossLaptop::_is_guest() const { return json_text(_me, "role") == QLatin1String("guest"); }
bool BossLaptop::_is_exec() const { return json_text(_me, "role") == QLatin1String("exec"); }

// An empty record may do everything. Any other record has to list the permission, so one without
// `perms` may do nothing.
bool BossLaptop::_can(const QString& perm) const {
    if (_me.isEmpty())
        return true;
    return _me.value(QStringLiteral("perms")).toArray().contains(perm);
}

void BossLaptop::set_role(const QJsonObject& me, int api) {
    _me = me;
    _api = api;
    // `_me` and `_api` are stored above first, since the logo, the greeting and the icon rules all
    // read them.
    _logo->setText(_is_guest() ? tr("◆ 손님") : _is_exec() ? tr("◆ 임원 OS") : tr("◆ 사장 OS"));
    _update_hello();
    _apply_icon_visibility();
    refresh_office_apps();
    if (auto* sheet = qobject_cast<EmployeeSheet*>(_apps.value(QStringLiteral("sheet"))))
        sheet->role_changed();
    if (_messenger)
        _messenger->update_chat_actions();
    if (parentWidget())
        _update_layout();
}

void BossLaptop::_apply_icon_visibility() {
    // True when at least one office app is marked as managed by this user; for anyone with a role
    // record, the manager's icon depends on it.
    bool some_manage = false;
    for (const QJsonValue& v : std::as_const(office_apps))
        some_manage = some_manage || v.toObject().value(QStringLiteral("manage")).toBool();
    // The first rule that fits decides. Office apps show for everyone, and a guest sees nothing
    // else. The manager's icon comes before the exec rule, so an exec who manages an app gets it
    // although EXEC_APPS does not name it. The boss sees the rest, with `execs` only from
    // EXECS_API on.
    for (auto it = _dock_icons.cbegin(); it != _dock_icons.cend(); ++it) {
        const QString& id = it.key();
        bool show = false;
        if (id.startsWith(QLatin1String("oa:")))
            show = true;
        else if (_is_guest())
            show = false;
        else if (id == QLatin1String("appmaker"))
            show = _api >= OFFICE_APPS_API && (_me.isEmpty() || some_manage);
        else if (_is_exec())
            show = EXEC_APPS.contains(id);
        else
            show = id != QLatin1String("execs") || _api >= EXECS_API;
        it.value()->setVisible(show);
    }
    // An open app whose icon has just gone must not stay on screen. `officeweb` has no icon, so it
    // is closed here as well. `close_app` does the layout itself, which is why only the other
    // branch calls it.
    if (!_app.isEmpty() && (!_dock_icons.contains(_app) || _dock_icons.value(_app)->isHidden()))
        close_app();
    else
        _update_layout();
}

QString BossLaptop::logo() const { return _logo->text(); }

// ---------------------------------------------------------------------------------------------
// Greeting and clock

QString BossLaptop::_role_name() const {
    const QString name = json_text(_me, "name");
    // These names are role words and not a person's name. They fall through to the translated word
    // below, so a guest recorded as 손님 is greeted in the language of the screen.
    static const QStringList placeholders{QStringLiteral("임원"), QStringLiteral("손님"), QStringLiteral("사장")};
    if (!name.isEmpty() && !placeholders.contains(name))
        return name;
    return _is_guest() ? tr("손님") : tr("임원");
}

void BossLaptop::_update_hello() {
    const QDate today = QDate::currentDate();
    QString text;
    // The guest's text comes first and is the same in both forms. Otherwise the phone puts the
    // date in the greeting, since its clock shows only the time, and the desktop points to the
    // dock.
    if (_is_guest()) {
        text = office_apps.isEmpty() ? tr("%1님, 어서 오세요.\n이 층에는 아직 같이 쓸 수 있는 앱이 없어요.").arg(_role_name())
                                     : tr("%1님, 어서 오세요.\n이 층의 앱을 누르면\n사장님께 사용을 요청할 수 있어요.").arg(_role_name());
    } else if (phone) {
        const QString date = tr("%1월 %2일 %3요일").arg(today.month()).arg(today.day()).arg(day_name(today));
        // The two-argument `arg` fills both places in one pass, so a percent marker inside a name
        // is not taken for a place to fill.
        text = _is_exec() ? tr("%1\n%2님, 오늘도 화이팅!").arg(date, _role_name()) : tr("%1\n사장님, 오늘도 화이팅!").arg(date);
    } else {
        text = _is_exec() ? tr("%1님, 오늘도 화이팅!\n아래 Dock에서 앱을 여세요.").arg(_role_name())
                          : tr("사장님, 오늘도 화이팅!\n아래 Dock에서 앱을 여세요.");
    }
    _hello->setText(text);
}

void BossLaptop::_tick() {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    // Two digits each, padded with zeros. At five past nine on a Wednesday this gives 09:05; the
    // phone's bar shows 9:05, the narrow bar 수 09:05, and the wide bar adds month and day.
    const QString hm = QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
    if (phone)
        _clock->setText(QStringLiteral("%1:%2").arg(t.hour()).arg(t.minute(), 2, 10, QLatin1Char('0')));
    else if (_narrow())
        _clock->setText(day_name(now.date()) + QLatin1Char(' ') + hm);
    else
        _clock->setText(tr("%1월 %2일 (%3) %4").arg(now.date().month()).arg(now.date().day()).arg(day_name(now.date()), hm));
    _big_clock->setText(hm);
}

// ---------------------------------------------------------------------------------------------
// Layout

void BossLaptop::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // The phone form has its own fixed pad, set in `set_phone`, which must not be overwritten
    // here.
    if (!phone)
        _right_pad->setFixedWidth(width() > 300 ? 84 : 0);
    _update_layout();
}

void BossLaptop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(_bezel.lighter(140), 1));
    p.setBrush(_bezel);
    // The half-pixel inset puts the 1 px edge on pixel centres, so it is drawn whole and not
    // clipped at the widget's border.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
}

void BossLaptop::mousePressEvent(QMouseEvent* e) { e->accept(); }

void BossLaptop::_fit_corners() {
    // The inner radius is the outer one less the margin, which keeps the two curves parallel: 32 -
    // 10 = 22 on the phone and 16 - 8 = 8 otherwise.
    static_cast<CornerMask*>(_corners)->fit(_radius - _margin, _bezel);
    const QString border = phone ? QStringLiteral("border: none; border-radius: 0px;")
                                 : QStringLiteral("border: 1px solid rgba(255,255,255,40); border-radius: 12px;");
    // The title bar's upper corners use the window's own radius, 12 px or 0 on the phone, so that
    // its fill does not stick out of the rounded border.
    _window->setStyleSheet(QStringLiteral("#laptop_window { background: %1; %2 } #laptop_title_bar { background: %3; "
                                          "border-top-left-radius: %4px; border-top-right-radius: %4px; }")
                               .arg(UiKit::css(WINDOW_COLOR), border,
                                    UiKit::css(phone ? WINDOW_COLOR : WINDOW_COLOR.lighter(135)),
                                    QString::number(phone ? 0 : 12)));
    _window->graphicsEffect()->setEnabled(!phone);
    update();
}

int BossLaptop::_dock_label_room(int gap) const {
    // Compares a translated text with its source: when they are equal no translation is in use,
    // and the Korean titles get no extra room.
    if (tr("바탕화면") == QStringLiteral("바탕화면")) // the screen shows Korean
        return 0;
    // A gap of 14 px gives 8 px of room, gaps of 6 or 3 give none, and the phone's widest gap of
    // 30 is held at 16.
    return qBound(0, gap - 6, 16);
}

// Keeps the order of `_icon_order` and asks for the icon's own hidden state, so icons inside a
// hidden dock or grid still count and the layout can place them before they appear.
QList<DockIcon*> BossLaptop::_visible_icons() const {
    QList<DockIcon*> out;
    for (const QString& id : _icon_order)
        if (DockIcon* icon = _dock_icons.value(id); icon && !icon->isHidden())
            out.append(icon);
    return out;
}

void BossLaptop::_place_icons(IconShelf* shelf, const QList<DockIcon*>& icons, int gap) {
    // A shelf has no layout: icons sit side by side, `gap` apart, and the shelf takes their size,
    // widened on both sides by the room the outer titles may spread into.
    const int pad = icons.isEmpty() ? 0 : icons.first()->label_room();
    int x = pad;
    int h = 0;
    for (DockIcon* icon : icons) {
        // `setParent` hides a widget, so the icon has to be shown again. That brings back no icon
        // the role hides, because the lists passed in come from `_visible_icons`.
        if (icon->parentWidget() != shelf) {
            icon->setParent(shelf);
            icon->show();
        }
        icon->move(x, 0);
        x += icon->width() + gap;
        h = qMax(h, icon->height());
    }
    // The loop leaves one gap too many after the last icon. Three icons of 56 px with gap 14 and
    // pad 8 end at x = 218, and 218 - 14 + 8 = 212 is the width. With no icons the sum is negative
    // and becomes 0.
    shelf->setFixedSize(qMax(0, x - gap + pad), h);
    shelf->setVisible(!icons.isEmpty());
    shelf->update();
}

void BossLaptop::_update_layout() {
    if (!_screen)
        return;
    _screen->setGeometry(rect().adjusted(_margin, _margin, -_margin, -_margin));
    const QSize s = _screen->size();
    _wallpaper->setGeometry(0, 0, s.width(), s.height());
    _corners->setGeometry(0, 0, s.width(), s.height());
    if (phone) {
        _layout_phone();
        return;
    }
    _grid->hide();
    _home_bar->hide();
    _menubar->setGeometry(0, 0, s.width(), MENU_H);
    _menubar->setStyleSheet(QStringLiteral("#laptop_menubar { background: rgba(10,12,24,150); }"));
    // 1. Two rows: the first ceil(n / 2) icons, then the rest.
    const QList<DockIcon*> icons = _visible_icons();
    const int n = int(icons.size());
    // At least 1, as the icon size below divides by it and a user may have no icon at all.
    const int m = qMax(1, (n + 1) / 2);
    // 2. Gap and icon size by the room.
    const int room = s.width() - 32;
    // Takes the widest gap at which the longer row still fits. For nine icons m is 5, so 336 px
    // allow gap 14 and 234 px gap 6. With room 300 the gap is 6 and the size 276 / 5 - 8 = 47;
    // with room 200 the gap is 3 and the computed 29 is raised to 30.
    const int gap = room >= 56 * m + 14 * (m - 1) ? 14 : room >= 42 * m + 6 * (m - 1) ? 6 : 3;
    const int size = qBound(30, (room - (m - 1) * gap) / m - 8, 48);
    for (DockIcon* icon : icons) {
        icon->set_icon_size(size);
        icon->set_label_room(_dock_label_room(gap));
    }
    // Icons that the phone form had moved to the home grid come back here, since `_place_icons`
    // takes over any icon with another parent. With an odd count the upper row gets the extra one.
    _place_icons(_row1, icons.mid(0, (n + 1) / 2), gap);
    _place_icons(_row2, icons.mid((n + 1) / 2), gap);
    // 3. The dock, centred, 8 px above the bottom; hidden on a short screen while an app is open.
    _dock->layout()->activate();
    // The shelves have just been given fixed sizes and the layout is activated above, so this hint
    // is the dock's size for the present icons and not for the last ones.
    const QSize dock_size = _dock->minimumSizeHint();
    _dock->setGeometry((s.width() - dock_size.width()) / 2, s.height() - 8 - dock_size.height(), dock_size.width(),
                       dock_size.height());
    const bool dock_shows = _app.isEmpty() || s.height() >= TIGHT_H;
    _dock->setVisible(dock_shows && n > 0);
    // 4. The desk area.
    const int desk_bottom = dock_shows && n > 0 ? _dock->y() - 8 : s.height();
    _desk->setGeometry(0, MENU_H, s.width(), qMax(0, desk_bottom - MENU_H));
    const QSize d = _desk->size();
    // The greeting takes only the upper four fifths of the desk, so its centred clock stands a
    // little above the middle.
    _greeting->setGeometry(0, 0, d.width(), qRound(d.height() * 0.8));
    // 5. The window.
    if (_narrow()) {
        // With the dock shown the desk already ends 8 px above it, so the window may reach the
        // desk's lower edge. Without the dock 6 px are left free, as on the other sides.
        const int bottom = _dock->isVisible() ? d.height() : d.height() - 6;
        _window->setGeometry(6, 6, d.width() - 12, qMax(0, bottom - 6));
    } else {
        // On a desk 1400 px wide, 90 percent would be 1260, so the limit of 1100 holds and the
        // window starts at x = 150.
        const int w = qMin(qRound(d.width() * 0.9), 1100);
        const int h = qRound(d.height() * 0.92);
        _window->setGeometry((d.width() - w) / 2, (d.height() - h) / 2, w, h);
    }
    // The clock's wording depends on the width, so it is rewritten at once and not at the next
    // second.
    _tick();
}

void BossLaptop::_layout_phone() {
    const QSize s = _screen->size();
    _menubar->setGeometry(0, 0, s.width(), PHONE_BAR_H);
    _menubar->setStyleSheet(QStringLiteral("#laptop_menubar { background: transparent; }"));
    // 1. Sizes.
    const int room = s.width() - 24;
    // Sized for four columns. A screen 324 px wide has room 300, giving size 45, cell 53 and gap
    // 29, and 4 * 53 + 3 * 29 = 299 just fits. Larger screens stop at size 54 and gap 30.
    const int size = qBound(34, room / 4 - 30, 54);
    const int cell = size + 8;
    const int gap = qBound(6, (room - 4 * cell) / 3, 30);
    // 2. The first icons to the dock, the rest to the home grid.
    const QList<DockIcon*> icons = _visible_icons();
    for (DockIcon* icon : icons) {
        icon->set_icon_size(size);
        icon->set_label_room(_dock_label_room(gap));
    }
    _place_icons(_row1, icons.mid(0, PHONE_DOCK_N), gap);
    // The phone's dock has one row; placing an empty list gives the second shelf no size and hides
    // it.
    _place_icons(_row2, {}, gap);
    const QList<DockIcon*> rest = icons.mid(PHONE_DOCK_N);
    const int pad = _dock_label_room(gap);
    for (int i = 0; i < rest.size(); ++i) {
        DockIcon* icon = rest[i];
        if (icon->parentWidget() != _grid) {
            icon->setParent(_grid);
            icon->show();
        }
        // Column and row come from the remainder and the quotient by 4: the sixth icon, i = 5,
        // stands in the second column of the second row.
        icon->move(pad + (i % 4) * (cell + gap), (i / 4) * (icon->height() + 14));
    }
    // Rounds up to whole rows: five icons need two rows, and so do eight.
    const int grid_rows = int((rest.size() + 3) / 4);
    const int row_h = rest.isEmpty() ? 0 : rest.first()->height();
    // Always four columns wide, even with fewer icons, so the first icon keeps its place when the
    // grid is centred. The 14 px between rows match the step used in the loop above.
    _grid->setFixedSize(4 * cell + 3 * gap + 2 * pad, grid_rows > 0 ? grid_rows * row_h + (grid_rows - 1) * 14 : 0);
    // 3. Home screen, home bar, dock.
    const bool home = _app.isEmpty();
    _home_bar->setGeometry(0, s.height() - PHONE_HOME_H, s.width(), PHONE_HOME_H);
    _home_bar->show();
    static_cast<HomeBar*>(_home_bar)->set_dark(!home, WINDOW_COLOR);
    _dock->layout()->activate();
    const QSize dock_size = _dock->minimumSizeHint();
    _dock->setGeometry((s.width() - dock_size.width()) / 2, s.height() - PHONE_HOME_H - 2 - dock_size.height(),
                       dock_size.width(), dock_size.height());
    // An open app has the whole desk, so the dock shows on the home screen only; the desk's lower
    // edge below follows from that.
    _dock->setVisible(home && !icons.isEmpty());
    // 4. The desk.
    const int desk_bottom = _dock->isVisible() ? _dock->y() - 6 : s.height() - PHONE_HOME_H;
    _desk->setGeometry(0, PHONE_BAR_H, s.width(), qMax(0, desk_bottom - PHONE_BAR_H));
    // 5. Greeting and home grid.
    _hello->setMaximumWidth(qMax(0, s.width() - 32));
    // The wrapped greeting grows in height as the screen gets narrower, so its height is asked for
    // at this width. The grid is placed right under it and would overlap longer texts otherwise.
    QLayout* hello_box = _greeting->layout();
    const int hello_h = hello_box->hasHeightForWidth() ? hello_box->totalHeightForWidth(s.width())
                                                       : hello_box->totalSizeHint().height();
    _greeting->setGeometry(0, 6, s.width(), hello_h);
    _grid->move((s.width() - _grid->width()) / 2, 6 + hello_h + 22);
    _grid->setVisible(home && !rest.isEmpty());
    _grid->update();
    // 6. The embedded web view takes the whole window, with the back button in the status bar.
    const bool web = _app == QLatin1String("officeweb");
    // These are set both ways on each pass, so leaving the web view within the phone form brings
    // the title bar, margins and clock back.
    _title_bar->setVisible(!web);
    _window_body->setContentsMargins(web ? 0 : 10, web ? 0 : 10, web ? 0 : 10, web ? 0 : 10);
    _back_slot->setVisible(web);
    _app_label->setVisible(web);
    _clock->setVisible(!web);
    _spacer->setVisible(!web);
    // 7. The window fills the desk.
    _window->setGeometry(0, 0, _desk->width(), _desk->height());
    _tick();
}

// ---------------------------------------------------------------------------------------------
// Host contract helpers

QString BossLaptop::_dn(const QString& name) const {
    // A name without a record or without a display name is returned as it is, so the result can
    // always be shown.
    const QString display = json_text(_find(name), "displayName");
    return display.isEmpty() ? name : display;
}

// The first record with the name wins. No match gives an empty object, which is how `on_messenger`
// tells that someone is not on this floor.
QJsonObject BossLaptop::_find(const QString& name) const {
    for (const QJsonValue& v : employees)
        if (json_text(v.toObject(), "name") == name)
            return v.toObject();
    return {};
}

QJsonObject BossLaptop::_find_team(const QString& name) const {
    for (const QJsonValue& v : teams)
        if (json_text(v.toObject(), "name") == name)
            return v.toObject();
    return {};
}

QString BossLaptop::_short_path(const QString& path) { return short_home_path(path); }

QDateTime BossLaptop::_local_time(const QString& ts) {
    // The first 19 characters hold date and time to the second; fractions and a zone suffix are
    // cut off. The digits are then declared to be UTC without being changed, and only
    // `toLocalTime` converts them: 03:00 becomes 12:00 at nine hours ahead. A time written with
    // another offset would be read as UTC too.
    QDateTime t = QDateTime::fromString(ts.left(19), Qt::ISODate);
    t.setTimeSpec(Qt::UTC);
    return t.toLocalTime();
}

QString BossLaptop::_time_label(const QString& ts) {
    if (ts.isEmpty())
        return {};
    const QDateTime t = _local_time(ts);
    if (!t.isValid())
        return {};
    const int h = t.time().hour();
    // Twelve-hour clock, with 0 and 12 both shown as 12: five past midnight reads 오전 12:05, and
    // 13:05 reads 오후 1:05.
    const QString clock = QStringLiteral("%1:%2").arg(h % 12 == 0 ? 12 : h % 12).arg(t.time().minute(), 2, 10, QLatin1Char('0'));
    return h < 12 ? tr("오전 %1").arg(clock) : tr("오후 %1").arg(clock);
}

QString BossLaptop::_day_label(const QString& ts) {
    // The day is taken after the change to local time, so 20:00 UTC already belongs to the next
    // day at nine hours ahead.
    const QDateTime t = _local_time(ts);
    if (!t.isValid())
        return {};
    const QDate d = t.date();
    return tr("%1년 %2월 %3일 (%4)").arg(d.year()).arg(d.month()).arg(d.day()).arg(day_name(d));
}

QLabel* BossLaptop::_info_button(QHBoxLayout* row, QVBoxLayout* container, const QString& text) {
    auto* help = new QLabel(text);
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(true);
    help->setStyleSheet(QStringLiteral("font-size: 12px; color: rgb(170,205,255); background: rgba(120,170,255,30); "
                                       "border-radius: 8px; padding: 6px 8px;"));
    // Hidden explicitly before it joins the layout, so the text does not appear with the other
    // widgets until the button asks for it.
    help->hide();
    // The text goes right under the row that holds its button. If the row is not a direct item of
    // `container`, it goes to the end.
    int at = container->count();
    for (int i = 0; i < container->count(); ++i)
        if (container->itemAt(i)->layout() == row)
            at = i + 1;
    container->insertWidget(at, help);
    auto* button = new QPushButton(QStringLiteral("i"));
    button->setFixedSize(26, 26);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tr("설명"));
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(60,120,220); color: white; border-radius: 13px; "
                                         "font-weight: bold; border: none; } QPushButton:pressed { background: rgb(90,150,250); }"));
    // `isHidden` reads the label's own state, so the toggle does not depend on whether its parents
    // are visible. With the label as context, the connection ends when the label is deleted.
    connect(button, &QPushButton::clicked, help, [help] { help->setVisible(help->isHidden()); });
    row->addWidget(button);
    return help;
}

// ---------------------------------------------------------------------------------------------
// Unread messenger lines: the dock's badge and the messenger's list.

QString BossLaptop::_floor() const { return floors ? floors->current : QString(); }

// Sums the present floor only. `value` works on a copy and adds no entry for a floor without
// unread lines.
int BossLaptop::unread_total() const {
    int total = 0;
    for (const int n : _unread.value(_floor()))
        total += n;
    return total;
}

// Updates the badge and the list at once and whichever app is open, while `_update_unread` uses
// the messenger's delayed refresh and only while that app is open.
void BossLaptop::refresh_list() {
    if (DockIcon* icon = _dock_icons.value(QStringLiteral("messages")))
        icon->set_badge(unread_total());
    if (_messenger)
        _messenger->refresh_list();
}

void BossLaptop::on_board(const QJsonArray& team_list) {
    // The event names the teams whose works changed; the team records stay as they are.
    if (_app != QLatin1String("board"))
        return;
    if (auto* app = qobject_cast<BossApp*>(_apps.value(_app)))
        app->on_board(team_list);
}

void BossLaptop::on_handoff(const QJsonObject& h) {
    // Cards show only inside the messenger's open chat.
    if (_messenger)
        _messenger->on_handoff(h);
}

void BossLaptop::on_messenger(const QString& name, const QJsonObject& entry) {
    // Lines about names that are not on this floor have no chat here and count nowhere.
    if (_find(name).isEmpty())
        return;
    // A line for the chat being watched goes straight into it and is not counted as unread.
    if (_messenger && _messenger->watching(name)) {
        _messenger->add_live(entry);
        return;
    }
    // Missing entries for the floor or the name are created at zero and then raised to one.
    _unread[_floor()][name] += 1;
    _update_unread();
}

void BossLaptop::mark_read(const QString& name) {
    const auto it = _unread.find(_floor());
    // Looks the floor up without creating an entry, and redraws only when there was a count to
    // remove, so repeated calls cost nothing on screen.
    if (it != _unread.end() && it->remove(name) > 0)
        _update_unread();
}

void BossLaptop::_update_unread() {
    if (DockIcon* icon = _dock_icons.value(QStringLiteral("messages")))
        icon->set_badge(unread_total());
    if (_messenger && _app == QLatin1String("messages"))
        _messenger->refresh_list_soon();
}

void BossLaptop::open_chat(const QString& name) {
    open_app(QStringLiteral("messages"));
    // `open_app` may refuse, for example when the role hides the messenger's icon, and the
    // messenger exists only after its first opening. Both are checked before the chat is asked
    // for.
    if (_messenger && _app == QLatin1String("messages"))
        _messenger->open_chat(name);
}

Messenger* BossLaptop::messenger() const { return _messenger; }
