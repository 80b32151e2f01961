// The shell's HUD: the bars over the world (role badge, queue bar, alert bar), the toast line, and the
// layout pass that places them, the floating panels and the big windows every frame.
#include "core/ui_kit.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/floors.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/presence_sync.h"
#include "core/states.h"
#include "laptop/boss_laptop.h"
#include "setup/names_dialog.h"
#include "setup/settings_panel.h"
#include "shell/main.h"
#include "work/laptop_viewer.h"
#include "work/work_window.h"
#include "world/elevator_panel.h"
#include "world/knock_panel.h"
#include "world/exit_panel.h"
#include "world/world_view.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace {

// The HUD panels' flat background: (0.07, 0.08, 0.11) at the panel's opacity, corners of 8.
QFrame* hud_panel(const QString& name, double opacity, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setStyleSheet(QStringLiteral("#%1 { background: rgba(18, 20, 28, %2); border-radius: 8px; }")
                             .arg(name)
                             .arg(qRound(opacity * 255)));
    panel->hide();
    return panel;
}

QString display_of(const QJsonObject& rec) {
    const QString display = json_text(rec, "displayName");
    return display.isEmpty() ? json_text(rec, "name") : display;
}

int natural_height(QWidget* w, int width) {
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

bool is_text_field(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The panels

void Main::_build_hud() {
    // The toast: one word-wrapped, centred line that ignores the pointer. It and the role badge lie
    // beside the HUD layer rather than in it: the layer catches the pointer over everything in it while
    // an interactive bar shows, and the office under them must stay clickable.
    toast_panel = hud_panel(QStringLiteral("toast_panel"), 0.75, office_screen);
    toast_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* toast_box = new QVBoxLayout(toast_panel);
    toast_box->setContentsMargins(8, 8, 8, 8);
    toast_label = new QLabel(toast_panel);
    toast_label->setObjectName(QStringLiteral("toast_label"));
    toast_label->setTextFormat(Qt::PlainText);
    toast_label->setAlignment(Qt::AlignCenter);
    toast_label->setWordWrap(true);
    toast_label->setStyleSheet(QStringLiteral("color: white;"));
    toast_box->addWidget(toast_label);
    _toast_timer.setSingleShot(true);
    connect(&_toast_timer, &QTimer::timeout, this, [this] {
        toast_panel->hide();
        _update_hud_input();
    });

    // The queue bar: one flat button, left-aligned, cut with an ellipsis when too long.
    queue_bar = hud_panel(QStringLiteral("queue_bar"), 0.85, hud);
    auto* queue_box = new QHBoxLayout(queue_bar);
    queue_box->setContentsMargins(8, 8, 8, 8);
    queue_button = new QPushButton(queue_bar);
    queue_button->setObjectName(QStringLiteral("queue_button"));
    queue_button->setFlat(true);
    queue_button->setFocusPolicy(Qt::NoFocus);
    queue_button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    queue_button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; text-align: left;"
                       " padding: 0; font-size: 13px; color: rgb(255, 217, 102); }"));
    queue_box->addWidget(queue_button);
    connect(queue_button, &QPushButton::clicked, this, &Main::_on_queue_pressed);

    // The role badge; its text and visibility follow the role.
    exec_badge = new QLabel(office_screen);
    exec_badge->setObjectName(QStringLiteral("exec_badge"));
    exec_badge->setTextFormat(Qt::PlainText);
    exec_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    exec_badge->setStyleSheet(
        QStringLiteral("#exec_badge { background: rgba(18, 20, 28, 204); border-radius: 8px;"
                       " padding: 8px; font-size: 13px; color: rgb(191, 224, 255); }"));
    exec_badge->hide();

    // The alert bar: the text, the action and "×" in a row.
    alert_bar = hud_panel(QStringLiteral("alert_bar"), 0.85, hud);
    alert_bar->setStyleSheet(alert_bar->styleSheet() + UiKit::button_rules());
    auto* alert_row = new QHBoxLayout(alert_bar);
    alert_row->setContentsMargins(8, 8, 8, 8);
    alert_row->setSpacing(6);
    alert_text = new QLabel(alert_bar);
    alert_text->setObjectName(QStringLiteral("alert_text"));
    alert_text->setTextFormat(Qt::PlainText);
    alert_text->setWordWrap(true);
    alert_text->setMinimumWidth(120);
    alert_text->setStyleSheet(QStringLiteral("color: rgb(255, 209, 115);"));
    alert_button = new QPushButton(tr("로그인"), alert_bar);
    alert_button->setObjectName(QStringLiteral("alert_button"));
    alert_button->setFocusPolicy(Qt::NoFocus);
    alert_close = new QPushButton(QStringLiteral("×"), alert_bar);
    alert_close->setObjectName(QStringLiteral("alert_close"));
    alert_close->setAccessibleName(tr("닫기"));
    alert_close->setProperty(UiKit::LOOK, QStringLiteral("quiet"));
    alert_close->setFocusPolicy(Qt::NoFocus);
    alert_row->addWidget(alert_text, 1);
    alert_row->addWidget(alert_button);
    alert_row->addWidget(alert_close);
    connect(alert_button, &QPushButton::clicked, this, [this] {
        // Pressing the action counts as dismissing the alert.
        const std::function<void()> action = _alert_action;
        _hide_alert();
        if (action)
            action();
    });
    connect(alert_close, &QPushButton::clicked, this, &Main::_hide_alert);

    connect(world_view, &WorldView::queue_clicked, this, &Main::_open_from_queue);
    // The queue bar weighs the other floors' queues too, as their watchers last heard them.
    other_queues = [this] { return floors ? floors->other_queues() : QJsonArray(); };
    connect(floors, &Floors::queues_changed, this, &Main::_refresh_queue_bar);
}

// ---------------------------------------------------------------------------------------------------
// Toasts

QString Main::_dn(const QString& name) const {
    return PeerText::cut(staff.display_name(name));
}

void Main::_toast(const QString& text) {
    // Toasts carry the home PC's names and failure texts: no more than a notice can hold.
    toast_label->setText(PeerText::cut(text, PeerText::BLOCK));
    _toast_text_w = -1;
    toast_panel->show();
    _toast_timer.start(TOAST_MS);
    _layout_hud();
}

void Main::_stack_toast() {
    const QObjectList& order = office_screen->children();
    qsizetype top = -1;
    for (const QWidget* w : {static_cast<QWidget*>(laptop_viewer), static_cast<QWidget*>(work_window),
                             static_cast<QWidget*>(boss_laptop)})
        top = qMax(top, order.indexOf(w));
    if (top < 0 || order.indexOf(toast_panel) == top + 1)
        return;
    for (qsizetype i = top + 1; i < order.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(order.at(i));
        if (w && w != toast_panel) {
            toast_panel->stackUnder(w);
            return;
        }
    }
    toast_panel->raise();
}

QString Main::toast_text() const {
    return toast_panel->isHidden() ? QString() : toast_label->text();
}

void Main::_toast_done(const QString& name) {
    if (name.isEmpty())
        return; // nobody to name: no notice
    const qint64 now = clock->mono_ms();
    const auto it = _done_toast_at.constFind(name);
    if (it != _done_toast_at.constEnd() && now - *it < DONE_TOAST_GAP_MS)
        return;
    _done_toast_at.insert(name, now);
    _toast(tr("%1님이 업무를 끝냈어요").arg(_dn(name)));
}

// ---------------------------------------------------------------------------------------------------
// The queue bar

int Main::_queue_rank(const QJsonObject& item) {
    const QString kind = json_text(item, "kind");
    if (kind == QLatin1String("question") || kind == QLatin1String("approval"))
        return 0;
    if (kind == QLatin1String("boss"))
        return 2;
    return 1;
}

Main::QueueHead Main::_queue_pick(const QList<QueueCandidate>& candidates) {
    QueueHead best;
    int best_rank = 0;
    for (const QueueCandidate& c : candidates) {
        QJsonObject head;
        for (const QJsonValue& v : c.items) {
            const QJsonObject item = v.toObject();
            if (v.isObject() && !item.value(QStringLiteral("stale")).toBool()) {
                head = item;
                break;
            }
        }
        if (head.isEmpty() || json_text(head, "name").isEmpty())
            continue;
        const int rank = _queue_rank(head);
        if (best.item.isEmpty() || rank < best_rank ||
            (rank == best_rank && json_text(head, "since") < json_text(best.item, "since"))) {
            best = {c.floor, head};
            best_rank = rank;
        }
    }
    return best;
}

void Main::_set_queue(const QJsonArray& items) {
    _cur_queue = items;
    world_view->set_queue(items);
    _refresh_queue_bar();
}

void Main::_refresh_queue_bar() {
    QList<QueueCandidate> candidates{{QString(), _cur_queue}};
    if (other_queues) {
        for (const QJsonValue& v : other_queues()) {
            const QJsonObject q = v.toObject();
            const QString floor = json_text(q, "floor").toLower();
            const QJsonValue items = q.value(QStringLiteral("items"));
            if (!floor.isEmpty() && items.isArray())
                candidates.append({floor, items.toArray()});
        }
    }
    const QueueHead head = _queue_pick(candidates);
    _queue_first = json_text(head.item, "name");
    _queue_floor = _queue_first.isEmpty() ? QString() : head.floor;
    if (_queue_first.isEmpty()) {
        _queue_text.clear();
        queue_bar->hide();
    } else {
        // Every part from the home PCs cut to a line: the bar is cut to its width again below.
        QString what = head.floor.isEmpty() ? _dn(_queue_first)
                                            : QStringLiteral("[") + PeerText::cut(floors->name_of(head.floor)) +
                                                  QStringLiteral("] ") + PeerText::cut(_queue_first);
        what += QStringLiteral(" · ") + PeerText::cut(json_text(head.item, "text"));
        const QString text = tr("먼저 할 일  ·  %1  ›").arg(what);
        if (text != _queue_text) {
            _queue_text = text;
            _queue_cut_w = -1;
            queue_button->setToolTip(PeerText::cut(_queue_text, PeerText::BLOCK));
            queue_button->setText(_queue_text);
        }
        queue_bar->show();
    }
    _layout_hud();
}

void Main::_on_queue_pressed() {
    if (_queue_first.isEmpty())
        return;
    if (_queue_floor.isEmpty()) {
        _open_from_queue(_queue_first);
        return;
    }
    const QString node = _queue_floor;
    _pending_open = _queue_first;
    _switch_floor(node);
    // A refused switch (the floor is off) leaves nothing to open later.
    if (floors->current.compare(node, Qt::CaseInsensitive) != 0)
        _pending_open.clear();
}

void Main::_open_from_queue(const QString& who) {
    const QString name = who; // the caller's text may be one of the fields changed below
    if (name.isEmpty() || !staff.is_active(name))
        return;
    selected = name;
    _refresh();
    _open_work(name, true);
}

// ---------------------------------------------------------------------------------------------------
// The alert bar

void Main::_check_mcp_alerts() {
    QSet<QString> live;
    if (_old_server)
        live.insert(QStringLiteral("oldserver"));
    for (const QJsonValue& v : staff.all()) {
        const QJsonObject e = v.toObject();
        if (e.value(QStringLiteral("fired")).toBool())
            continue;
        const QString name = json_text(e, "name");
        if (name.isEmpty())
            continue;
        const QString display = display_of(e);
        if (json_text(e, "state") == QLatin1String("offline") && !States::offline_reason(e).isEmpty()) {
            const QString key = QStringLiteral("off:") + name;
            live.insert(key);
            if (alert_bar->isHidden() && !_alert_seen.contains(key))
                _show_offline_alert(name, display, e);
        }
        if (is_exec())
            continue;
        for (const QJsonValue& server : e.value(QStringLiteral("mcpNeedsLogin")).toArray()) {
            if (!server.isString() || server.toString().isEmpty())
                continue;
            const QString key = name + u':' + server.toString();
            live.insert(key);
            if (alert_bar->isHidden() && !_alert_seen.contains(key))
                _show_mcp_alert(name, display, server.toString());
        }
    }
    _alert_seen.intersect(live);
    if (!alert_bar->isHidden() && !live.contains(_alert_key)) {
        alert_bar->hide();
        _alert_key.clear();
        _alert_emp.clear();
        _alert_action = nullptr;
        _layout_hud();
    }
}

void Main::_show_alert(const QString& key, const QString& text, const QString& button,
                       std::function<void()> action) {
    _alert_key = key;
    _alert_emp.clear();
    _alert_action = std::move(action);
    alert_text->setText(text);
    alert_button->setText(button);
    alert_bar->show();
    _layout_hud();
}

void Main::_show_mcp_alert(const QString& emp, const QString& display, const QString& server) {
    const QString shown = PeerText::cut(server);
    const QString product = shown.isEmpty() ? shown : shown.left(1).toUpper() + shown.mid(1);
    _show_alert(emp + u':' + server,
                tr("%1의 %2 로그인이 풀렸습니다. 다시 로그인해야 쓸 수 있어요.").arg(PeerText::cut(display), product),
                tr("로그인"), [this, emp] {
                    boss_laptop->employees = all_employees();
                    boss_laptop->_open_mcp(emp);
                });
    _alert_emp = emp;
    if (_watching(emp))
        work_window->reload_mcp();
}

void Main::_show_offline_alert(const QString& emp, const QString& display, const QJsonObject& rec) {
    const QString why = PeerText::cut(States::offline_reason(rec));
    const QString name = PeerText::cut(display);
    _show_alert(QStringLiteral("off:") + emp,
                why.isEmpty() ? tr("%1 퇴근함 · 다시 출근하면 하던 대화를 이어받아요").arg(name)
                              : tr("%1 퇴근함 (%2) · 다시 출근하면 하던 대화를 이어받아요").arg(name, why),
                tr("다시 출근"), [this, emp] { revive(emp); });
    _alert_emp = emp;
}

void Main::_hide_alert() {
    // The old-server alert has no employee and is never remembered as dismissed.
    if (!_alert_emp.isEmpty() && !_alert_key.isEmpty())
        _alert_seen.insert(_alert_key);
    _alert_key.clear();
    _alert_emp.clear();
    _alert_action = nullptr;
    alert_bar->hide();
    _layout_hud();
}

void Main::revive(const QString& name) {
    _toast(tr("%1 다시 출근하는 중...").arg(_dn(name)));
    QPointer<Main> self(this);
    bridge->request(QStringLiteral("rehire"), {{QStringLiteral("name"), name}},
                    [self](const QJsonObject& res) {
                        if (self && !res.value(QStringLiteral("ok")).toBool())
                            self->_toast(Failure::of(res, tr("다시 출근시키지 못했습니다")));
                    });
}

// ---------------------------------------------------------------------------------------------------
// The layout pass

void Main::_layout_hud() {
    if (!office_screen || !hud || !names_dialog)
        return; // still being built
    const int W = width();
    const int H = height();
    office_screen->setGeometry(rect());
    world_view->setGeometry(office_screen->rect());
    hud->setGeometry(office_screen->rect());
    const QJsonObject inset = world_view->safe_inset();
    const int in_l = qRound(inset.value(QStringLiteral("left")).toDouble());
    const int in_t = qRound(inset.value(QStringLiteral("top")).toDouble());
    const int in_r = qRound(inset.value(QStringLiteral("right")).toDouble());
    const int in_b = qRound(inset.value(QStringLiteral("bottom")).toDouble());

    // 1. Margins.
    const int l = in_l + 6;
    const int r = W - in_r - 6;
    const int w = qMax(0, r - l);
    int y = in_t + 6;
    const int bar_w = qMin(w, BAR_MAX_W);

    // 2. The top bars; the boss laptop in phone mode makes them fully transparent in their places.
    const bool bars_invisible = boss_laptop->visible() && boss_laptop->phone;
    for (QWidget* bar : {static_cast<QWidget*>(exec_badge), queue_bar, alert_bar, update_bar}) {
        if (!bar)
            continue; // the update bar is built on first need
        const bool transparent = bar->graphicsEffect() != nullptr;
        if (transparent != bars_invisible) {
            if (bars_invisible) {
                auto* effect = new QGraphicsOpacityEffect(bar);
                effect->setOpacity(0.0);
                bar->setGraphicsEffect(effect);
            } else {
                bar->setGraphicsEffect(nullptr);
            }
        }
        if (bar->isHidden())
            continue;
        if (bar == exec_badge) {
            bar->setGeometry(QRect(QPoint(l, y), bar->sizeHint()));
        } else {
            bar->setGeometry(l, y, bar_w, natural_height(bar, bar_w));
        }
        y += bar->height() + 6;
    }
    // Cut to the button's width once per text and width, not on every frame.
    if (!queue_bar->isHidden() && queue_button->width() != _queue_cut_w) {
        _queue_cut_w = queue_button->width();
        const QFontMetrics fm(queue_button->font());
        queue_button->setText(fm.elidedText(_queue_text, Qt::ElideRight, _queue_cut_w));
    }

    // 4. The names dialog.
    if (!names_dialog->isHidden()) {
        const int nw = qMin(w, BAR_MAX_W);
        names_dialog->setFixedWidth(nw);
        const int nh = natural_height(names_dialog, nw);
        names_dialog->setGeometry(l + (w - nw) / 2, qMax(y, int((H - nh) * 0.35)), nw, nh);
    }

    // 5. The exit panel: room for the rows of every place it may offer.
    if (!exit_panel->isHidden()) {
        const int ew = qMin(w, BAR_MAX_W);
        const int rows = 2 * int(floors->memberships.size()) + int(floors->member_floors().size()) + 1;
        const int eh = int(qMin(0.75 * H, qMin(0.6 * H, 120.0 + 48.0 * rows) + 130));
        exit_panel->setGeometry(l + (w - ew) / 2, qMax(y, (H - eh) / 2), ew, eh);
    }

    // 6. The guest panel: its natural height, centred across, under the bars.
    if (knock_panel && !knock_panel->isHidden()) {
        const int kw = qMin(w, BAR_MAX_W);
        knock_panel->setGeometry(l + (w - kw) / 2, y, kw, natural_height(knock_panel, kw));
    }

    // 7. The settings panel, top right under the bars, fitted to the height left.
    if (!settings_panel->isHidden()) {
        const int sw = qMin(w, 320);
        const int max_h = H - in_b - y - 12;
        if (max_h != _settings_fit_h) {
            _settings_fit_h = max_h;
            settings_panel->fit(max_h);
        }
        const int sh = qMin(settings_panel->sizeHint().height(), qMax(0, max_h));
        settings_panel->setGeometry(qMax(l, r - sw - 48), y, sw, sh);
    }

    // 8. The toast, centred under the bars, over the big windows.
    if (!toast_panel->isHidden()) {
        _stack_toast();
        const int tw = qMax(1, qMin(w, BAR_MAX_W) - 16);
        if (tw != _toast_text_w) {
            _toast_text_w = tw;
            _toast_text_size = QFontMetrics(toast_label->font())
                                   .boundingRect(QRect(0, 0, tw, 100000), Qt::AlignCenter | Qt::TextWordWrap,
                                                 toast_label->text())
                                   .size()
                                   .boundedTo(QSize(tw, 100000));
        }
        const QSize size(_toast_text_size.width() + 16, _toast_text_size.height() + 16);
        toast_panel->setGeometry(l + (w - size.width()) / 2, y, size.width(), size.height());
    }

    // 9. The bottom row of on-screen controls.
    const QRect joystick = world_view->joystick_rect();
    const QRect poke = world_view->poke_rect();
    const QRect phone = world_view->phone_rect();
    const int floor_line = H - in_b - 6;
    int row_top = floor_line - 44;
    if (!joystick.isEmpty()) {
        const int middle = joystick.center().y();
        row_top = qMin(joystick.top(), middle - 22);
    }
    if (!poke.isEmpty())
        row_top = qMin(row_top, poke.top());

    // The presence chat: the button at the right above the poke button, the open box above the button.
    // The world's action ring keeps clear of the button.
    QRect chat_button;
    if (presence && !presence->chat_btn->isHidden()) {
        const QSize bs = presence->chat_btn->sizeHint();
        const int bottom = poke.isEmpty() ? H - in_b - 70 - 8 : poke.top() - 8;
        const QRect button(r - bs.width(), bottom - bs.height(), bs.width(), bs.height());
        presence->chat_btn->setGeometry(button);
        chat_button = button;
        if (!presence->chat_box->isHidden()) {
            const int cw = qMin(w, BAR_MAX_W);
            const int ch = natural_height(presence->chat_box, cw);
            presence->chat_box->setGeometry(r - cw, button.top() - 6 - ch, cw, ch);
        }
    }
    world_view->set_ring_clear(chat_button);

    // 10. The full area; the laptop viewer always takes it.
    const QRect full(l, in_t + 6, w, qMax(0, H - in_t - in_b - 12));
    laptop_viewer->setGeometry(full);
    elevator_panel->setGeometry(rect());

    // 11. The boss laptop.
    const bool touch = world_view->is_touch_ui();
    const bool portrait = W < H;
    QRect laptop;
    if (boss_laptop->phone) {
        const int pw = qMin(full.width(), qMax(360, qRound(0.56 * full.height())));
        laptop = QRect(full.x() + (full.width() - pw) / 2, full.y(), pw, full.height());
    } else if (touch && portrait) {
        laptop = QRect(full.x(), full.y(), full.width(), qRound(full.height() / 2.0));
    } else if (touch) {
        laptop = QRect(full.x(), full.y(), qRound(full.width() / 2.0), full.height());
    } else {
        const double fw = full.width();
        laptop = QRect(full.x(), full.y(), qRound(qBound(qMin(760.0, 0.9 * fw), 0.62 * fw, 1000.0)),
                       full.height());
    }
    boss_laptop->setGeometry(laptop);

    // 12. The work window.
    QRect work;
    if (work_window->expanded) {
        work = full;
    } else if (portrait) {
        const int t = qMax(full.y(), int(0.4 * H));
        work = QRect(l, t, w, qMax(160, row_top - 6 - t));
    } else if (joystick.isEmpty()) {
        work = QRect(l, full.y(), qRound(qBound(double(qMin(380, w)), 0.42 * w, 620.0)), full.height());
    } else {
        const int left = joystick.x() + joystick.width() + 6;
        int right = poke.isEmpty() ? r : poke.x() - 6;
        if (!phone.isEmpty())
            right = qMin(right, phone.x() - 6);
        work = QRect(left, full.y(), qMax(240, right - left), full.height());
    }

    // 13. An on-screen keyboard over a text field of the work window pushes the window up.
    const QInputMethod* im = QGuiApplication::inputMethod();
    const QWidget* focus = QApplication::focusWidget();
    if (im && work_window->visible() && focus && work_window->isAncestorOf(focus) && is_text_field(focus)) {
        const double kb = im->keyboardRectangle().height(); // window coordinates, in interface units
        const double ratio =
            window() && window()->windowHandle() ? window()->windowHandle()->devicePixelRatio() : 1.0;
        if (im->isVisible() && kb * ratio > 150) {
            const int bottom = qRound(H - kb) - 6;
            const int top =
                qMax(full.y(), qMin(work.y(), bottom - qMax(260, qMin(work.height(), bottom - full.y()))));
            work = QRect(work.x(), top, work.width(), qMax(200, bottom - top));
        }
    }
    work_window->setGeometry(work);

    // 14. The bands that the world view keeps the boss out of.
    double reserved_top = y - 6;
    double reserved_bottom = portrait ? H - row_top : 0;
    if (work_window->visible() && !work_window->expanded && portrait)
        reserved_bottom = H - work.y() + 6;
    if (boss_laptop->visible() && laptop.height() < full.height())
        reserved_top = laptop.y() + laptop.height() + 6;
    world_view->set_reserved(std::round(reserved_top), std::round(reserved_bottom));

    _update_hud_input();
}

void Main::_update_hud_input() {
    if (!hud)
        return;
    // Qt skips a mouse-transparent widget together with everything in it, so while an interactive bar
    // shows the layer catches input, masked to its visible panels (a mask clips painting as well, so
    // every visible panel is inside it); otherwise the pointer goes through the whole layer. Bars made
    // fully transparent (under the phone) neither show nor catch anything. The toast and the role badge,
    // which never take the pointer, lie outside the layer.
    const auto showing = [](const QWidget* w) { return !w->isHidden() && !w->graphicsEffect(); };
    const bool interactive = showing(queue_bar) || showing(alert_bar) || (update_bar && showing(update_bar)) ||
                             (presence && (showing(presence->chat_btn) || showing(presence->chat_box)));
    QRegion catching;
    if (interactive) {
        for (QObject* o : hud->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && showing(w))
                catching += w->geometry();
        }
    }
    hud->setAttribute(Qt::WA_TransparentForMouseEvents, catching.isEmpty());
    if (catching.isEmpty())
        hud->clearMask();
    else
        hud->setMask(catching);
}
