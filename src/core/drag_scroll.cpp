/*
 * Runs a small state machine on the mouse events that eventFilter intercepts. _press records the
 * starting point and may arm, _move turns an armed press into a drag through _activate, and
 * _release or _abandon ends it. _armed means that a drag may still start, _active that it is
 * scrolling, and events are swallowed only while it is active. Buttons disabled by a drag wait in
 * _held until _enable_held empties it.
 */
#include "core/drag_scroll.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QInputMethod>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <utility>

namespace {

bool is_text_field(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

bool holds(const QWidget* w, const QPointF& global) {
    return QRectF(w->mapToGlobal(QPointF(0, 0)), QSizeF(w->size())).contains(global);
}

// Far outside every control: a release here ends a press without firing anything.
const QPointF FAR_AWAY(-9999, -9999);
constexpr int KEYBOARD_AGAIN_MS = 250;

} // namespace

DragScroll::DragScroll(QAbstractScrollArea* scroll, bool any_press_)
    : QObject(scroll), any_press(any_press_), _scroll(scroll) {
    if (scroll && scroll->viewport())
        _watch(scroll->viewport());
}

DragScroll::~DragScroll() {
    // A queued _enable_held is dropped when this object goes, so buttons still held must be
    // enabled here.
    _enable_held();
}

QAbstractScrollArea* DragScroll::scroll() const {
    return _scroll;
}

// A widget may come through here more than once; Qt then only moves the filter to the front, so it
// still sees each event once.
void DragScroll::_watch(QWidget* w) {
    w->installEventFilter(this);
    const auto below = w->findChildren<QWidget*>();
    for (QWidget* c : below)
        c->installEventFilter(this);
}

bool DragScroll::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The child may still be under construction, so isWidgetType is asked instead of casting
        // to a concrete class. Children it gains later are reported through the filter installed
        // on it now.
        if (child->isWidgetType())
            _watch(static_cast<QWidget*>(child));
        return false;
    }
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            _focused_by_press = qobject_cast<QWidget*>(watched);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    // The replacement release that _release sends passes through this filter as well and has to go
    // on to the widget.
    if (_sending || !_scroll)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* vp = _scroll->viewport();
    if (!w || !vp || (w != vp && !vp->isAncestorOf(w))) // taken out of the area since
        return false;
    if (!_scroll->isVisible()) {
        _abandon();
        return false;
    }
    const auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton)
            _press(w, me);
        return false;
    case QEvent::MouseMove:
        return _armed && _move(me);
    default:
        return me->button() == Qt::LeftButton && _armed && _release(w, me);
    }
}

// Qt hands a press the receiver ignores on to its parents, so one press can be seen here several
// times on its way up to the viewport; the later sightings may only arm.
void DragScroll::_press(QWidget* w, const QMouseEvent* e) {
    QWidget* vp = _scroll->viewport();
    const bool inside = vp->rect().contains(vp->mapFromGlobal(e->globalPosition()).toPoint());
    const bool takes = inside && (any_press || w == vp || _taker_at(w));
    // The same time and global position mark a repeated sighting of one press, which must not
    // reset the recorded start.
    const bool again = _pressed_once && e->timestamp() == _press_time && e->globalPosition() == _press_point;
    if (again) {
        // With any_press off, a label's sighting does not arm, but the viewport's does once the
        // press gets there; the "or" also keeps an earlier yes.
        _armed = _armed || takes;
        return;
    }
    _pressed_once = true;
    _press_time = e->timestamp();
    _press_point = e->globalPosition();
    _press_offset = _scroll->verticalScrollBar()->value();
    _active = false;
    _armed = takes;
    // Qt moves the focus to the pressed widget before its filters see the press.
    QWidget* focus = QApplication::focusWidget();
    // Null here means that this press gave the focus, so _activate may take it away again. A field
    // that had the focus before is remembered and keeps it.
    _focus_before = (focus && focus == _focused_by_press) ? nullptr : focus;
}

bool DragScroll::_taker_at(QWidget* w) const {
    const QWidget* vp = _scroll->viewport();
    // The press may land on an inner part, such as the viewport of a text box, so the parents are
    // searched too.
    for (QWidget* p = w; p && p != vp; p = p->parentWidget()) {
        if ((qobject_cast<QAbstractButton*>(p) || is_text_field(p)) && p->isVisible())
            return true;
    }
    return false;
}

bool DragScroll::_move(const QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) { // the release went elsewhere
        _abandon();
        return false;
    }
    const QPointF d = e->globalPosition() - _press_point;
    if (!_active) {
        // With SLOP at 14, a move of 14 down is too short, and 15 down with 15 sideways does not
        // count as vertical; 15 down with 14 sideways starts the drag.
        if (std::abs(d.y()) <= SLOP || std::abs(d.y()) <= std::abs(d.x()))
            return false;
        _activate();
    }
    // The distance is taken from the press, not from the last move, so rounding does not add up.
    // Pressed at offset 200 and moved 30 up, the bar goes to 230, within its range.
    _scroll->verticalScrollBar()->setValue(_press_offset - qRound(d.y()));
    return true;
}

void DragScroll::_activate() {
    _active = true;
    const auto buttons = _scroll->viewport()->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        // Buttons that were disabled already are passed over, or _enable_held would switch them on
        // later.
        if (b->isVisible() && b->isEnabled() && holds(b, _press_point)) {
            b->setEnabled(false);
            _held.append(b);
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != _focus_before && is_text_field(focus) && holds(focus, _press_point)) {
        focus->clearFocus();
        _hide_keyboard();
        // Makes _release hide the keyboard again.
        _keyboard_marked = true;
    }
}

bool DragScroll::_release(QWidget* w, const QMouseEvent* e) {
    _armed = false;
    _focused_by_press = nullptr;
    if (!_active)
        return false;
    _active = false;
    QMouseEvent away(QEvent::MouseButtonRelease, FAR_AWAY, w->mapTo(w->window(), FAR_AWAY),
                     w->mapToGlobal(FAR_AWAY), Qt::LeftButton, e->buttons(), e->modifiers(),
                     e->pointingDevice());
    away.setTimestamp(e->timestamp());
    {
        QScopedValueRollback<bool> guard(_sending, true);
        QCoreApplication::sendEvent(w, &away);
    }
    QTimer::singleShot(0, this, &DragScroll::_enable_held);
    if (_keyboard_marked) {
        _keyboard_marked = false;
        _hide_keyboard();
        // The second hide catches a keyboard that comes back up shortly after the release.
        QTimer::singleShot(KEYBOARD_AGAIN_MS, this, &DragScroll::_hide_keyboard);
    }
    return true;
}

// A drag that cannot end normally (the area hid, the release went elsewhere) must not leave
// buttons disabled.
void DragScroll::_abandon() {
    _armed = false;
    _active = false;
    _keyboard_marked = false;
    _enable_held();
}

void DragScroll::_enable_held() {
    // The list is emptied first, so a handler that setEnabled triggers, or a second call from the
    // queued timer, finds nothing left to do. A button deleted meanwhile reads as null.
    const auto held = std::exchange(_held, {});
    for (const QPointer<QAbstractButton>& b : held) {
        if (b)
            b->setEnabled(true);
    }
}

void DragScroll::_hide_keyboard() {
    QGuiApplication::inputMethod()->hide();
}
