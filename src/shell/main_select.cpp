// The shell's side of acting on the office: what becomes selected, which employee is called over and
// when it goes back, the context menu computed every frame, what its actions do, when the work window,
// the laptop viewer and the boss laptop open, the walk that ends by opening a floor panel, and the
// office's own keys and clicks.
#include "shell/main.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "laptop/boss_laptop.h"
#include "setup/engine_gate.h"
#include "shell/hire_dialog.h"
#include "work/laptop_viewer.h"
#include "work/work_window.h"
#include "world/boss.h"
#include "world/elevator_panel.h"
#include "world/exit_panel.h"
#include "world/frame_clock.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

#include <cmath>

namespace {

// Turns clicks, keys and frames into one selection state and acts on it. Click handlers set
// `selected`, `_menu_kind`, `_called_by_select` and `_walk_to_open`; the frame step then builds
// the menu from them and finishes pending walks and openings. A chosen action comes back by its id
// to `_on_menu_action`, which moves people, opens windows or sends a request. `_called_by_select`
// names the one employee brought over by selecting, so it can be sent back later.
// `_setup_selection` has to run once the world view, windows and office screen exist.
const QString EMPLOYEE = QStringLiteral("employee");
const QString BOSS_LAPTOP = QStringLiteral("boss_laptop");
const QString LAPTOP = QStringLiteral("laptop");
// `menu_for` gives this kind itself when no desk or employee menu applies.
const QString CHAIR = QStringLiteral("chair");
// This and `EXIT` are used as values of `_walk_to_open`, not as menu kinds.
const QString ELEVATOR = QStringLiteral("elevator");
const QString EXIT = QStringLiteral("exit");

// The id is what `_on_menu_action` compares later. A default `QColor` is invalid and leaves the
// colour key out; (0.6, 1.0, 0.6) is stored as "#99ff99".
QJsonObject action(const QString& id, const QString& label, const QColor& tint = QColor()) {
    QJsonObject a{{QStringLiteral("id"), id}, {QStringLiteral("label"), label}};
    if (tint.isValid())
        a.insert(QStringLiteral("color"), tint.name(QColor::HexRgb));
    return a;
}

// A line under the menu's header instead of a button.
QJsonObject hint(const QString& label) {
    // The empty id matches no branch of `_on_menu_action`, so a hint does nothing even if it is
    // sent as an action.
    return {{QStringLiteral("id"), QString()}, {QStringLiteral("label"), label}, {QStringLiteral("disabled"), true}};
}

// A widget that takes typed text: Space belongs to it, not to the office.
bool is_text_field(const QWidget* w) {
    if (!w)
        return false;
    // A read-only field does not count, so the office keeps its keys while the focus rests on text
    // that can only be read.
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return !rich->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return false;
}

bool is_move_key(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_W:
    case Qt::Key_A:
    case Qt::Key_S:
    case Qt::Key_D:
        return true;
    default:
        return false;
    }
}

// Hands every event of the application to the shell's office handler first, while the office exists.
class OfficeInput : public QObject {
public:
    // The filter sits on the whole application and is a child of the shell, so events can still
    // come in while the shell is torn down. Once the screen is gone, the null pointer keeps them
    // away from the handler.
    OfficeInput(Main* m, QWidget* screen) : QObject(m), _m(m) {
        connect(screen, &QObject::destroyed, this, [this] { _m = nullptr; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // True swallows the event: neither later filters nor the target widget get it.
        return (_m && _m->_office_input(watched, event)) || QObject::eventFilter(watched, event);
    }

private:
    Main* _m;
};

// Runs the office's frame step on the app's frame clock while the office screen shows.
class OfficeFrames : public QObject {
public:
    OfficeFrames(Main* m, QWidget* screen) : QObject(m), _m(m) {
        screen->installEventFilter(this);
        connect(screen, &QObject::destroyed, this, [this] {
            _m = nullptr;
            _stop();
        });
        // A screen that is already shown sends no further show event, so the first start has to
        // happen here.
        if (!screen->isHidden())
            _start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // These two events follow the screen's own hidden flag, as `isHidden()` does; hiding a
        // parent or minimising the window does not stop the frames.
        if (event->type() == QEvent::ShowToParent)
            _start();
        else if (event->type() == QEvent::HideToParent)
            _stop();
        return QObject::eventFilter(watched, event);
    }

private:
    void _start() {
        // Zero means no subscription. Without this test a second show event would subscribe again
        // and the frame step would run twice per frame.
        if (_tick == 0 && _m)
            _tick = FrameClock::shared().subscribe(this, [this](double dt) {
                if (_m)
                    _m->_select_frame(dt);
            });
    }
    void _stop() {
        if (_tick != 0)
            FrameClock::shared().unsubscribe(_tick);
        _tick = 0;
    }

    Main* _m;
    int _tick = 0;
};

} // namespace

void Main::_setup_selection() {
    connect(world_view, &WorldView::employee_clicked, this, &Main::_on_employee_clicked);
    connect(world_view, &WorldView::boss_desk_clicked, this, &Main::_on_boss_desk_clicked);
    connect(world_view, &WorldView::elevator_clicked, this, &Main::_on_elevator_clicked);
    connect(world_view, &WorldView::exit_clicked, this, &Main::_on_exit_clicked);
    connect(world_view, &WorldView::phone_pressed, this, &Main::_on_phone_pressed);
    connect(world_view, &WorldView::menu_action, this, &Main::_on_menu_action);
    connect(work_window, &WorkWindow::closed, this, &Main::_on_work_closed);
    connect(work_window, &WorkWindow::file_requested, this, &Main::_open_file_link);
    connect(boss_laptop, &BossLaptop::file_requested, this, &Main::_open_file_link);
    // The world view asks the same question as `_office_input`, so walking and the swallowing of
    // keys stop under the same conditions.
    world_view->can_move = [this] { return _can_move_with_keys(); };
    new OfficeFrames(this, office_screen);
    _office_input_filter = new OfficeInput(this, office_screen);
    // Qt runs the application filter installed last before the earlier ones, so the moment of this
    // call matters: the movement keys rely on the world view's filter running ahead of this one.
    qApp->installEventFilter(_office_input_filter);
}

// The cleared pointer makes a second call do nothing.
void Main::_remove_office_input() {
    if (!_office_input_filter)
        return;
    // Safe from inside the filter's own call; the filter object itself goes with this instance.
    qApp->removeEventFilter(_office_input_filter);
    _office_input_filter = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Selecting and calling

void Main::_on_employee_clicked(const QString& who) {
    // Copied because the caller may pass a reference to `selected`, which changes below.
    const QString name = who;
    _release_called(name);
    // An empty name is a valid call: it deselects, drops the menu and lets the called employee go,
    // as `_on_phone_pressed` uses it.
    _menu_kind = name.isEmpty() ? QString() : EMPLOYEE;
    selected = name;
    _refresh();
    // `_refresh` may have changed the selection, so the employee is called over only if it is
    // still the selected one.
    if (!name.isEmpty() && selected == name)
        _auto_call(name);
}

// Brings the selected employee to the boss and marks it as called by selection. One already coming
// or waiting is only marked; one going back, or farther than `NEAR`, is called first. If the call
// is refused nothing is marked, so nothing is sent back later.
void Main::_auto_call(const QString& name) {
    OfficeWorld& w = world_view->office();
    const int mode = w.employee_mode(name);
    bool called = mode == OfficeWorld::TO_BOSS || mode == OfficeWorld::WAITING;
    if (!called && (mode == OfficeWorld::RETURNING || w.distance_to_boss(name) > NEAR))
        called = w.call_employee(name);
    // A seated employee next to the boss stays where it sits.
    if (!called)
        return;
    _called_by_select = name;
    w.set_follow(name, true);
}

// Lets go of the employee called by selection unless it is `keep`. An empty `keep` spares nobody,
// since the field is known to be filled by then.
void Main::_release_called(const QString& keep) {
    if (_called_by_select.isEmpty() || _called_by_select == keep)
        return;
    const QString was = _called_by_select;
    _called_by_select.clear();
    OfficeWorld& w = world_view->office();
    w.set_follow(was, false);
    // While the work window shows this employee it stays; `_on_work_closed`, or `_open_work` for
    // another employee, sends it back.
    if (!(work_window->visible() && work_window->emp_name == was))
        w.send_back(was);
}

void Main::_on_boss_desk_clicked() {
    if (is_guest()) {
        _toast(tr("이 회사 사장님의 책상이에요"));
        return;
    }
    _release_called();
    // `selected` may stay as it is: `menu_for` looks at this kind before it looks at the employee.
    _menu_kind = BOSS_LAPTOP;
}

void Main::_on_laptop_clicked(const QString& who) {
    const QString name = who;
    if (is_guest()) {
        _toast(tr("다른 회사의 노트북은 볼 수 없어요"));
        return;
    }
    // If this employee was called over it is kept, but unlike a click on the employee, this one
    // calls nobody.
    _release_called(name);
    _menu_kind = LAPTOP;
    selected = name;
    _refresh();
}

// ---------------------------------------------------------------------------------------------------
// Elevator and exit

void Main::_on_elevator_clicked() {
    // Opens the panel at once within `NEAR`; otherwise notes the goal and starts the walk, which
    // `_check_walk_to_open` finishes on a later frame.
    _release_called();
    _menu_kind.clear();
    OfficeWorld& w = world_view->office();
    if (w.elevator_distance() <= NEAR) {
        // Forgets an earlier goal, or a walk begun towards the exit could open that panel as well.
        _walk_to_open.clear();
        elevator_panel->open();
        return;
    }
    _walk_to_open = ELEVATOR;
    w.walk_boss_to(w.elevator_front());
}

void Main::_on_exit_clicked() {
    _release_called();
    _menu_kind.clear();
    OfficeWorld& w = world_view->office();
    // The only way out is on floor 1, so on floor 2 or higher the click ends in a notice and
    // starts no walk.
    if (w.floor_number > 1) {
        _toast(tr("출입문은 1층에 있어요. 엘리베이터로 1층에 내려가세요"));
        return;
    }
    if (w.exit_distance() <= NEAR) {
        _walk_to_open.clear();
        exit_panel->open();
        return;
    }
    _walk_to_open = EXIT;
    w.walk_boss_to(w.exit_front());
}

void Main::_check_walk_to_open() {
    if (_walk_to_open.isEmpty())
        return;
    OfficeWorld& w = world_view->office();
    const bool elevator = _walk_to_open == ELEVATOR;
    // Distance is tested before the end of the walk, so a walk that stops within reach in this
    // same frame still opens its panel.
    if ((elevator ? w.elevator_distance() : w.exit_distance()) <= NEAR) {
        _walk_to_open.clear();
        // The boss is stopped first, or he would go on walking behind the open panel.
        w.cancel_walk();
        if (elevator)
            elevator_panel->open();
        else
            exit_panel->open();
        return;
    }
    // He arrived elsewhere, was blocked, or the keys took over: the walk is over without a panel.
    if (!w.is_walking_to())
        _walk_to_open.clear();
}

// ---------------------------------------------------------------------------------------------------
// The context menu

Main::Menu Main::menu_for(const MenuInput& in) {
    // Works only from its input and touches no widget or world. An empty kind in the result means
    // no menu, and `_update_menu` then clears the one shown. The cases are tried in order: desk,
    // chair, laptop, guest's view, own employee.
    Menu m;
    if (in.menu_kind == BOSS_LAPTOP) {
        m.kind = BOSS_LAPTOP;
        m.header = tr("사장 책상");
        if (in.mobile)
            m.actions.append(hint(tr("랩탑은 PC에서")));
        else if (in.desk_distance > NEAR)
            m.actions.append(hint(tr("가까이 가세요")));
        else
            m.actions.append(action(QStringLiteral("boss_laptop"), tr("랩탑 열기")));
        return m;
    }
    // `_menu_input` leaves name and record empty when the selected employee is no longer active,
    // so such a selection ends up here too.
    if (in.menu_kind.isEmpty() || in.name.isEmpty() || in.rec.isEmpty()) {
        if (in.boss_seated) {
            m.kind = CHAIR;
            // A seated boss can stand up at any time, while sitting down needs a free boss, a
            // chair in reach and no work window.
            m.actions.append(action(QStringLiteral("stand"), tr("일어나기")));
        } else if (!in.boss_busy && in.chair_near && !in.work_visible) {
            m.kind = CHAIR;
            m.actions.append(action(QStringLiteral("sit"), tr("앉기")));
        }
        return m;
    }
    const QString s = json_text(in.rec, "state");
    const bool offline = s == QLatin1String("offline");
    const bool coming = in.mode == OfficeWorld::TO_BOSS;
    const bool waiting = in.mode == OfficeWorld::WAITING;
    const bool returning = in.mode == OfficeWorld::RETURNING;
    m.emp_name = in.name;

    if (in.menu_kind == LAPTOP) {
        m.kind = LAPTOP;
        if (offline) {
            m.header = tr("%1의 랩탑 (퇴근)").arg(in.display);
            return m;
        }
        m.header = tr("%1의 랩탑").arg(in.display);
        // Permission comes before distance, so nobody is told to come closer to a screen they may
        // not view.
        if (!in.perm_terminal)
            m.actions.append(hint(tr("화면 보기 (사장님 허락 필요)")));
        else if (in.laptop_distance <= NEAR)
            m.actions.append(action(QStringLiteral("screen"), tr("화면 보기")));
        else
            m.actions.append(hint(tr("가까이 가세요")));
        return m;
    }

    m.kind = EMPLOYEE;
    const QString sep = QStringLiteral(" · ");
    // A guest sees just the name, state and movement, and can only send back an employee that is
    // coming or waiting.
    if (in.guest) {
        m.header = in.display + sep + States::label(s);
        if (coming)
            m.header += sep + tr("오는 중");
        else if (returning)
            m.header += sep + tr("자리로 가는 중");
        if (!offline && (coming || waiting))
            m.actions.append(action(QStringLiteral("dismiss"), tr("자리로")));
        return m;
    }

    const bool needs_approval = s == QLatin1String("needs_approval");
    // A question is answered in the work window, so it rules out approve and deny. State
    // "needs_approval" with a `question` object gives `asking` true and `approvable` false;
    // without the object, `approvable` is true for anyone but an exec.
    const bool asking = needs_approval && in.rec.value(QStringLiteral("question")).isObject();
    const bool approvable = needs_approval && !asking && !in.exec;
    const bool trustable = s == QLatin1String("needs_trust") && !in.exec;
    // An employee still walking is not near, however small the distance, so its buttons do not
    // appear in passing.
    const bool near = (in.mode == OfficeWorld::SEATED || waiting) && in.distance <= NEAR;
    // The menu is worked out every frame: the home PC's texts in it are cut before they are joined.
    m.header = in.display + QStringLiteral(" (") + PeerText::cut(json_text(in.rec, "role")) + QStringLiteral(") · ") +
               States::label(s);
    const auto line = [&m](const QString& text) { m.header += u'\n' + PeerText::cut(text, PeerText::BLOCK); };
    const QString detail = json_text(in.rec, "detail");
    if ((needs_approval || offline) && !detail.isEmpty() && detail != QLatin1String("released")) {
        if (asking && !in.exec)
            line(tr("질문에 답해 주세요 (업무에서)"));
        else if (const QString text = States::detail_text(in.rec); !text.isEmpty())
            line(text);
    } else if (s == QLatin1String("working") && json_text(in.rec, "detailCode") == QLatin1String("usage_limit") &&
               !detail.isEmpty()) {
        line(detail);
    }
    if (needs_approval && !in.exec) {
        if (const QString by = json_text(in.rec, "instructorLabel"); !by.isEmpty())
            line(by);
    }
    if (needs_approval && in.exec) {
        // An exec cannot approve, so the menu names whom the employee waits for, with the boss as
        // the fallback.
        const QString label = json_text(in.rec, "waitingLabel");
        line(label.isEmpty() ? tr("사장 승인 대기") : label);
    }

    // The first match decides: offline beats any movement, and movement beats nearness. An
    // employee on its way therefore offers only to be sent back.
    if (offline) {
        if (in.perm_hire)
            m.actions.append(action(QStringLiteral("rehire"), tr("재고용")));
    } else if (coming) {
        m.header += sep + tr("오는 중");
        m.actions.append(action(QStringLiteral("dismiss"), tr("자리로")));
    } else if (returning) {
        m.header += sep + tr("자리로 가는 중");
    } else if (near) {
        m.actions.append(action(QStringLiteral("work"), tr("업무")));
        if (in.perm_terminal)
            m.actions.append(action(QStringLiteral("screen"), tr("랩탑 화면보기")));
        if (approvable) {
            // The context is named here because `tr` would look the word up under `Main`.
            m.actions.append(action(QStringLiteral("approve"), QCoreApplication::translate("단추", "승인"),
                                    QColor::fromRgbF(0.6f, 1.0f, 0.6f)));
            m.actions.append(action(QStringLiteral("deny"), tr("거절"), QColor::fromRgbF(1.0f, 0.6f, 0.6f)));
        } else if (trustable) {
            m.actions.append(action(QStringLiteral("trust"), tr("폴더 신뢰"), QColor::fromRgbF(1.0f, 0.8f, 0.5f)));
        }
        // One seated at its own desk has nowhere to be sent, so only a waiting employee gets this
        // button.
        if (waiting)
            m.actions.append(action(QStringLiteral("dismiss"), tr("자리로")));
    } else if (approvable || trustable) {
        line(tr("가까이 가서 처리하세요"));
    }
    return m;
}

// Takes a fresh snapshot for each menu, so distances, modes and permissions are those of the
// current frame.
Main::MenuInput Main::_menu_input() const {
    MenuInput in;
    in.menu_kind = _menu_kind;
    in.exec = is_exec();
    in.guest = is_guest();
    in.perm_hire = has_perm(QStringLiteral("hire"));
    in.perm_terminal = has_perm(QStringLiteral("terminal"));
    in.mobile = _is_mobile_app();
    in.work_visible = work_window->visible();
    OfficeWorld& w = world_view->office();
    in.desk_distance = w.boss_desk_distance();
    // Without a boss, the seated and busy fields keep their default values.
    if (const Boss* boss = w.boss) {
        in.boss_seated = boss->seated;
        in.boss_busy = boss->busy;
    }
    // A negative result means that no chair is in reach; 0 is a valid chair.
    in.chair_near = w.boss_chair_near() >= 0;
    if (!selected.isEmpty() && staff.is_active(selected)) {
        in.name = selected;
        in.display = _dn(selected);
        in.rec = staff.find(selected);
        in.mode = w.employee_mode(selected);
        in.distance = w.distance_to_boss(selected);
        in.laptop_distance = w.laptop_distance(selected);
    }
    return in;
}

void Main::_update_menu() {
    // A pending work opening comes first.
    if (!_work_pending.isEmpty()) {
        // The wait set up by `_open_work` ends when another employee is selected, the time runs
        // out or a work window is already open. The normal menu then follows in the same frame.
        if (selected != _work_pending || clock->mono_ms() > _work_pending_until || work_window->visible()) {
            _work_pending.clear();
        } else if (world_view->office().distance_to_boss(_work_pending) <= NEAR) {
            const QString name = _work_pending;
            // Forced, because the employee has arrived and must not be called a second time.
            _open_work(name, true);
            return;
        }
    }
    const Menu m = menu_for(_menu_input());
    if (m.kind.isEmpty()) {
        if (!world_view->menu_kind().isEmpty())
            world_view->clear_menu();
        return;
    }
    world_view->set_menu(m.kind, m.emp_name, m.header, m.actions);
}

// Desk and chair actions need no employee and come first; the rest act on whoever is selected at
// this moment and do nothing without a selection.
void Main::_on_menu_action(const QString& id) {
    OfficeWorld& w = world_view->office();
    if (id == QLatin1String("boss_laptop")) {
        _open_boss_laptop();
        return;
    }
    if (id == QLatin1String("sit")) {
        w.boss_sit();
        return;
    }
    if (id == QLatin1String("stand")) {
        w.boss_stand();
        return;
    }
    const QString name = selected;
    if (name.isEmpty())
        return;
    // The reply may arrive after the shell is gone, so the callback checks this guarded pointer.
    QPointer<Main> self(this);
    const auto ask = [this, self](const QString& type, const QJsonObject& args) {
        bridge->request(type, args, [self](const QJsonObject& res) {
            if (self)
                self->_ok(res); // a failure shows as a toast; the state events do the rest
        });
    };
    const QJsonObject named{{QStringLiteral("name"), name}};
    if (id == QLatin1String("dismiss")) {
        // The mark goes before the employee does, or a later `_release_called` would send it back
        // again.
        if (_called_by_select == name) {
            _called_by_select.clear();
            w.set_follow(name, false);
        }
        w.send_back(name);
    } else if (id == QLatin1String("work")) {
        _open_work(name);
    } else if (id == QLatin1String("screen")) {
        _open_laptop(name);
    } else if (id == QLatin1String("approve") || id == QLatin1String("deny")) {
        // Both buttons make the same request: "approve" sends `allow` as true, "deny" as false.
        ask(QStringLiteral("approve"), {{QStringLiteral("name"), name}, {QStringLiteral("allow"), id == QLatin1String("approve")}});
    } else if (id == QLatin1String("trust")) {
        ask(QStringLiteral("trust"), named);
    } else if (id == QLatin1String("rehire")) {
        ask(QStringLiteral("rehire"), named);
    }
}

// ---------------------------------------------------------------------------------------------------
// The work window, the laptops

void Main::_open_work(const QString& who, bool force) {
    const QString name = who; // the caller's text may be one of the fields changed below
    if (name.isEmpty() || !staff.is_active(name))
        return;
    OfficeWorld& w = world_view->office();
    // Beyond `WORK_REACH` the employee is called over and the opening is put off. `force` skips
    // this, for the queue and for an employee that has just arrived.
    if (!force && w.distance_to_boss(name) > WORK_REACH) {
        const int mode = w.employee_mode(name);
        const bool offline = json_text(staff.find(name), "state") == QLatin1String("offline");
        const bool coming = mode == OfficeWorld::TO_BOSS || mode == OfficeWorld::WAITING;
        // One already coming is not called again. An offline employee cannot come, and it gets the
        // same notice as a refused call.
        if (offline || (!coming && !w.call_employee(name))) {
            _toast(tr("%1님에게 가까이 가면 업무를 줄 수 있어요").arg(_dn(name)));
            return;
        }
        _release_called(name);
        _called_by_select = name;
        w.set_follow(name, true);
        // `_update_menu` opens the window once this employee is within `NEAR`, but only while it
        // stays selected and before the time below.
        _work_pending = name;
        _work_pending_until = clock->mono_ms() + WORK_PENDING_MS;
        _toast(tr("%1님을 부르고 있어요. 오면 업무 창을 열어요").arg(_dn(name)));
        return;
    }
    // The window moves on to another employee: the one it showed is let go first.
    if (work_window->visible() && !work_window->emp_name.isEmpty() && work_window->emp_name != name) {
        const QString before = work_window->emp_name;
        // Takes the window from A to B: clicking B had cleared A's mark but left A standing,
        // because the window still showed it. A is sent back here.
        w.set_hold(before, false);
        if (_called_by_select != before)
            w.send_back(before);
    }
    _work_pending.clear();
    _menu_kind.clear();
    selected = name;
    _refresh();
    // Keeps the employee in place while the window shows it. Every hold needs its release, in
    // `_on_work_closed` or in the change of employee above.
    w.set_hold(name, true);
    work_window->open(staff.find(name));
    boss_laptop->mark_read(name);
    work_window->set_suggestion(_suggestions.value(name));
    // Each opening starts compact, the form that leaves the movement keys working and closes when
    // the boss walks away.
    work_window->set_expanded(false);
}

void Main::_on_work_closed() {
    // Comes before the test for a name, so the world gets its input back even if the window showed
    // nobody.
    world_view->set_input_enabled(true);
    const QString name = work_window->emp_name;
    if (name.isEmpty())
        return;
    OfficeWorld& w = world_view->office();
    w.set_hold(name, false);
    if (_called_by_select == name) {
        // Cleared so that the next selection does not send back an employee already on its way.
        _called_by_select.clear();
        w.set_follow(name, false);
    }
    w.send_back(name);
}

void Main::_open_boss_laptop() {
    _menu_kind.clear();
    world_view->set_input_enabled(false);
    // The phone form is set before the layout pass below, which picks the laptop's size from it;
    // laying out now avoids a frame in the old place.
    boss_laptop->set_phone(_is_mobile_app());
    boss_laptop->open(all_employees(), teams);
    _layout_hud();
}

void Main::_on_phone_pressed() {
    if (is_guest() && server_api < GUEST_APPS_API) {
        _toast(_is_mobile_app()
                   ? tr("손님으로 와 있는 동안은 스마트폰을 쓸 수 없어요. 우리 회사로 돌아가서 써 주세요")
                   : tr("손님으로 와 있는 동안은 랩탑을 쓸 수 없어요. 우리 회사로 돌아가서 써 주세요"));
        return;
    }
    if (boss_laptop->visible())
        return;
    // Deselecting also sends back a called employee, who would otherwise wait beside the boss
    // behind the open laptop. With nothing selected, the refresh is spared.
    if (!selected.isEmpty() || !_menu_kind.isEmpty() || !_called_by_select.isEmpty())
        _on_employee_clicked(QString());
    _open_boss_laptop();
}

void Main::_open_laptop(const QString& name) {
    if (name.isEmpty())
        return;
    _menu_kind.clear();
    world_view->set_input_enabled(false);
    laptop_viewer->open(name, _dn(name));
    // A plain opening keeps the drawing order: the viewer lies under the work window.
    const QObjectList& order = office_screen->children();
    // `_open_file_link` raises the viewer and it keeps that place, so a plain opening afterwards
    // has to put it back. A later child is drawn on top.
    if (order.indexOf(laptop_viewer) > order.indexOf(work_window))
        laptop_viewer->stackUnder(work_window);
}

void Main::_open_file_link(const QString& name, const QString& path) {
    if (name.isEmpty())
        return;
    _menu_kind.clear();
    world_view->set_input_enabled(false);
    // open_path opens the viewer on the employee first, then goes to the file's folder and file.
    laptop_viewer->open_path(name, _dn(name), path);
    // The link was pressed in the work window or the boss laptop, and the viewer must not open
    // behind it.
    laptop_viewer->raise();
}

// ---------------------------------------------------------------------------------------------------
// Every frame, keys and clicks

bool Main::_can_move_with_keys() const {
    if (!office_shown())
        return false;
    if (laptop_viewer->visible() || boss_laptop->visible())
        return false;
    // A compact work window leaves walking possible; only the expanded one stops it.
    if (work_window->visible() && work_window->expanded)
        return false;
    if (hire_dialog && !hire_dialog->isHidden())
        return false;
    if (_gate_showing())
        return false;
    return !is_text_field(QApplication::focusWidget());
}

bool Main::_gate_showing() const {
    for (const EngineGate* gate : {claude_login, agy_login, codex_login}) {
        // A gate may be null, which counts as not showing.
        if (gate && gate->showing())
            return true;
    }
    return false;
}

void Main::_select_frame(double) {
    if (!office_shown())
        return;
    // Laying out on every frame picks up changes of size, bars and windows without a signal for
    // each.
    _layout_hud();
    _update_menu();
    _check_walk_to_open();
    // Walking away closes the compact work window.
    const Boss* boss = world_view->office().boss;
    // The length is used, so a diagonal counts like a straight step: (0.6, 0.8) gives 1.0. The
    // expanded window stays open.
    if (boss && work_window->visible() && !work_window->expanded &&
        std::hypot(boss->input_dir.x(), boss->input_dir.y()) > WALK_AWAY)
        work_window->close();
}

bool Main::_office_input(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Double clicks and the wheel count as presses too, or they would act on the office behind the
    // boss laptop.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
    // Every event of the application passes here, so the cheap test on the type comes first.
    if (!press && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    if (!office_shown())
        return false;
    // Only what happens in this window; a dialog window opened from the office keeps its own input.
    auto* w = qobject_cast<QWidget*>(watched);
    // Qt delivers input to the native window object before the widget; the cast drops that first
    // pass, so one press is not handled twice.
    if (!w || w->window() != window())
        return false;

    if (press) {
        // A press outside the boss laptop closes it, but not while the laptop viewer is open as
        // well.
        if (!boss_laptop->visible() || laptop_viewer->visible())
            return false;
        if (w != office_screen && !office_screen->isAncestorOf(w))
            return false;
        const QPointF global = type == QEvent::Wheel ? static_cast<QWheelEvent*>(event)->globalPosition()
                                                     : static_cast<QMouseEvent*>(event)->globalPosition();
        // The pressed widget can be any child of the office, so the point goes through global
        // coordinates into the laptop's own.
        if (boss_laptop->rect().contains(boss_laptop->mapFromGlobal(global.toPoint())))
            return false;
        boss_laptop->close();
        // Swallowed, so the press that closes the laptop does not also click what lies under it.
        return true;
    }

    auto* k = static_cast<QKeyEvent*>(event);
    // An engine gate is modal: nothing behind it takes a step back while it shows.
    if (type == QEvent::KeyPress && k->key() == Qt::Key_Escape)
        return !_gate_showing() && _back();
    if (!_can_move_with_keys())
        return false;
    const int key = k->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The release is let through and does nothing here; the press alone pokes, and once
        // however long the key is held.
        if (type != QEvent::KeyPress)
            return false;
        if (!k->isAutoRepeat())
            world_view->poke();
        return true; // a held key does not reach the focused button either
    }
    // The world view reads the movement keys' state by itself (its filter runs before this one).
    return is_move_key(key);
}
