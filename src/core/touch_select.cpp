/*
 * Lets a long press select text across several surfaces inside one area, with two drag handles and
 * a copy button laid over the area's window. An application-wide event filter feeds touches to
 * _pressed, _dragged and _released, while a frame timer calls tick for what needs time: the long
 * press, scrolling near the edges and keeping the overlays on the text. Both paths change the
 * selection through _select and clear, which end in _notify. Surfaces are compared and walked in
 * the list that _fetch last took, so _fetch has to run before _strict, _loose and _before.
 */
#include "core/touch_select.h"

#include "core/clock.h"
#include "core/touch_input.h"
#include "core/touch_text.h"

#include <QApplication>
#include <QClipboard>
#include <QLineF>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr int FRAME_MS = 16;
constexpr qreal COPY_LEFT = 10;
constexpr qreal COPY_UP = 46;

// These four characters end a word. Punctuation does not, so a long press on "(abc)," takes all
// six characters.
bool blank(QChar c) {
    return c == u' ' || c == u'\n' || c == u'\t' || c == DocSurface::FRAME_MARK;
}

using Handle = TouchText::Handle;
} // namespace

std::function<void(int)> TouchSelect::haptic;

// The filter sits on the application because touches are read at the window, before a widget gets
// them. The area is the parent, so this object ends with it.
TouchSelect::TouchSelect(QWidget* area, std::function<QList<TouchSurface*>()> texts, QString gap)
    : QObject(area), _area(area), _texts(std::move(texts)), _gap(std::move(gap)) {
    _timer = new QTimer(this);
    _timer->setInterval(FRAME_MS);
    connect(_timer, &QTimer::timeout, this, &TouchSelect::tick);
    qApp->installEventFilter(this);
}

TouchSelect::~TouchSelect() {
    // The overlays belong to the window, which may outlive the area.
    delete _copy.data();
    delete _handles[0].data();
    delete _handles[1].data();
}

// Turns pixels into whole steps of the bar, unit giving the pixels of one step (at least 1). The
// remainder is kept in rest, which copies of the returned function share, so slow movement adds
// up: with a unit of 20, two moves of 15 give steps 0 and 1 and leave half a step. The result is
// false at the bar's ends and also while less than a step has gathered.
std::function<bool(qreal)> TouchSelect::bar_scroller(QScrollBar* bar, std::function<qreal()> unit) {
    auto rest = std::make_shared<qreal>(0);
    return [bar = QPointer<QScrollBar>(bar), unit = std::move(unit), rest](qreal dy) {
        if (!bar)
            return false;
        *rest += dy / (unit ? std::max<qreal>(1, unit()) : 1.0);
        // The cast cuts towards zero, so both directions behave alike: -1.5 gives step -1 and
        // leaves -0.5.
        const int step = int(*rest);
        *rest -= step;
        const int before = bar->value();
        bar->setValue(before + step);
        return bar->value() != before;
    };
}

QPushButton* TouchSelect::copy_button() const {
    _make_overlays();
    return _copy;
}

QWidget* TouchSelect::handle(int i) const {
    _make_overlays();
    return i == 0 || i == 1 ? _handles[i].data() : nullptr;
}

// Besides finding the window, this moves the overlays along when the area has come into another
// one. They stay hidden there until they are placed again.
QWidget* TouchSelect::_host() const {
    QWidget* host = _area ? _area->window() : nullptr;
    if (!host)
        return nullptr;
    // The overlays live in the area's window, above its other children.
    for (QWidget* w : {static_cast<QWidget*>(_handles[0].data()), static_cast<QWidget*>(_handles[1].data()),
                       static_cast<QWidget*>(_copy.data())}) {
        if (w && w->parentWidget() != host) {
            w->setParent(host);
            w->hide();
        }
    }
    return host;
}

void TouchSelect::_make_overlays() const {
    // Made when first needed, so that a label that is never long-pressed costs nothing.
    QWidget* host = _host();
    if (!host)
        return;
    if (!_copy) {
        _copy = TouchText::copy_button(host);
        connect(_copy, &QPushButton::clicked, this, &TouchSelect::_copy_now);
    }
    for (int h = 0; h < 2; ++h) {
        // A handle destroyed together with an earlier window has left a null pointer and is made
        // anew.
        if (!_handles[h])
            _handles[h] = new Handle(h == 0, host);
    }
}

void TouchSelect::_hide_overlays() {
    for (QWidget* w : {static_cast<QWidget*>(_handles[0].data()), static_cast<QWidget*>(_handles[1].data()),
                       static_cast<QWidget*>(_copy.data())}) {
        if (w)
            w->hide();
    }
}

qint64 TouchSelect::_now() const {
    return (clock ? clock : &Clock::system())->mono_ms();
}

QRectF TouchSelect::_area_rect() const {
    QWidget* host = _host();
    if (!host)
        return {};
    // The part of the area that shows: a label taller than the scroll area it lies in shows a slice.
    QRectF r(QPointF(_area->mapTo(host, QPoint(0, 0))), QSizeF(_area->size()));
    // With a viewport 400 high at the window's top and a label 900 high scrolled up by 300, the
    // label spans -300 to 600 and the result 0 to 400. Where nothing overlaps the rectangle is
    // empty and contains no touch.
    for (QWidget* p = _area->parentWidget(); p && p != host; p = p->parentWidget())
        r &= QRectF(QPointF(p->mapTo(host, QPoint(0, 0))), QSizeF(p->size()));
    return r;
}

void TouchSelect::_run() {
    if (!_timer->isActive()) {
        // The timer may have been idle for long. Without a fresh start time the first dt would
        // span that pause and _edge_scroll would jump.
        _last_tick = _now();
        _timer->start();
    }
}

// -- Input ---------------------------------------------------------------------------------------------

bool TouchSelect::eventFilter(QObject* watched, QEvent* event) {
    // The same touch passes this filter again on its way to the widgets; looking at window objects
    // alone counts it once.
    if (!watched->isWindowType() || !_area)
        return false;
    const QEvent::Type type = event->type();
    const bool touch = type == QEvent::TouchBegin || type == QEvent::TouchUpdate ||
                       type == QEvent::TouchEnd || type == QEvent::TouchCancel;
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove;
    if (!touch && !mouse)
        return false;
    QWidget* host = _area->window();
    if (!host || watched != host->windowHandle())
        return false;
    if (!_area->isVisible()) {
        if (active())
            clear();
        return false;
    }
    if (touch)
        return _touch(static_cast<QTouchEvent*>(event));
    const auto* m = static_cast<QMouseEvent*>(event);
    // Events of a real mouse pass untouched; the rest of this method judges those made up from
    // touches.
    if (m->source() == Qt::MouseEventNotSynthesized)
        return false;
    // The mouse the platform makes of touches: the area must not scroll or react while a handle is
    // dragged or the selection extends, nor take a press that grabs a handle.
    if (type == QEvent::MouseMove)
        return _dragging >= 0 || _extending;
    if (active()) {
        const QPointF at = host->mapFromGlobal(m->globalPosition());
        for (const QPointer<Handle>& h : _handles) {
            if (h && h->isVisible() && QLineF(h->knob_global(), at).length() < TouchText::HANDLE_HIT)
                return true;
        }
    }
    return false;
}

bool TouchSelect::_touch(QTouchEvent* event) {
    QWidget* host = _host();
    if (event->type() == QEvent::TouchCancel) {
        _finger = -1;
        _extending = false;
        // A cancelled drag keeps the selection as it last was. Settling puts the handle back on
        // its caret and brings the copy button back.
        if (_dragging >= 0) {
            _dragging = -1;
            _drag_finger = -1;
            _settle();
        }
        return false;
    }
    // One event may carry several fingers and is taken when one of them was handled. The calls
    // below stand left of || so that they run for every point, also after an earlier one was
    // handled.
    bool handled = false;
    for (const QEventPoint& point : event->points()) {
        const QPointF at = host->mapFromGlobal(point.globalPosition());
        switch (point.state()) {
        case QEventPoint::Pressed:
            handled = _pressed(point.id(), at) || handled;
            break;
        case QEventPoint::Released:
            handled = _released(point.id(), at) || handled;
            break;
        case QEventPoint::Updated:
            handled = _dragged(point.id(), at) || handled;
            break;
        default:
            break;
        }
    }
    return handled;
}

// Tests in order: the copy button, a handle, a finger already followed, a press outside the area,
// and last a new finger that may become a long press. Only a grabbed handle takes the touch;
// otherwise the controls still get it.
bool TouchSelect::_pressed(int id, const QPointF& at) {
    // A press on the button must not become _finger: its release would count as a tap and clear
    // the selection before the button could copy it.
    if (_copy && _copy->isVisible() && QRectF(_copy->geometry()).adjusted(-4, -4, 4, 4).contains(at))
        return false;
    if (active() && _dragging < 0) {
        int best = -1;
        // The start value is the reach: a knob at that distance or farther is no candidate, and
        // where both are within reach the nearer one wins.
        qreal nearest = TouchText::HANDLE_HIT;
        for (int h = 0; h < 2; ++h) {
            if (!_handles[h] || !_handles[h]->isVisible())
                continue;
            const qreal d = QLineF(_handles[h]->knob_global(), at).length();
            if (d < nearest) {
                nearest = d;
                best = h;
            }
        }
        if (best >= 0) {
            _drag_start(best, id, at);
            return true;
        }
    }
    if (_finger >= 0 || _dragging >= 0)
        return false;
    if (!_area_rect().contains(at)) {
        if (active())
            clear();
        return false;
    }
    _finger = id;
    _down_at = _latest = at;
    _down_ms = _now();
    _moved = false;
    _on_selection = active();
    if (_copy)
        _copy->hide();
    // A finger held still need not send further events, so the timer has to notice the long press.
    _run();
    return false;
}

bool TouchSelect::_released(int id, const QPointF& at) {
    if (_dragging >= 0 && id == _drag_finger) {
        _drag_latest = at;
        // The last point goes in while _dragging is still set, since _drag_move does nothing
        // without it. _dragging is reset before _settle, because _place_handles leaves a dragged
        // handle where the finger put it.
        _drag_move();
        _dragging = -1;
        _drag_finger = -1;
        _settle();
        return true;
    }
    if (id != _finger)
        return false;
    _finger = -1;
    if (_extending) {
        _extending = false;
        _settle();
    } else if (active()) {
        // A finger that scrolled keeps the selection and gets the copy button back, which _pressed
        // had hidden; a plain tap removes the selection.
        if (_moved)
            _settle();
        else
            clear();
    }
    return false;
}

bool TouchSelect::_dragged(int id, const QPointF& at) {
    if (_dragging >= 0 && id == _drag_finger) {
        _drag_latest = at;
        _drag_move();
        return true;
    }
    if (id != _finger)
        return false;
    // Taken before _latest is overwritten, as it is the distance since the previous event.
    qreal dy = at.y() - _latest.y();
    _latest = at;
    if (_extending) {
        _extend();
        return true;
    }
    if (!_moved && QLineF(at, _down_at).length() > TouchText::SLOP) {
        _moved = true;
        dy = at.y() - _down_at.y(); // the text follows the finger from where it went down
    }
    // The sign turns because a finger moving up (dy below zero) moves the view further down the
    // text.
    if (_moved && drag_scrolls && scroll_by)
        scroll_by(-dy);
    return false;
}

// -- Frames --------------------------------------------------------------------------------------------

void TouchSelect::tick() {
    if (!_host())
        return;
    const qint64 now = _now();
    // Seconds since the previous frame, so that the scrolling speed does not depend on how
    // punctually the timer fires.
    const qreal dt = _last_tick < 0 ? 0 : qreal(now - _last_tick) / 1000.0;
    _last_tick = now;
    if (active()) {
        // The widgets can be hidden or freed between frames, so this is checked before a surface
        // is asked for a caret.
        if (!_ends_alive()) {
            clear();
        } else {
            // Scrolling comes first, so that the handles are placed on the text where it now lies.
            _edge_scroll(dt);
            _place_handles();
            if (_dragging < 0 && _copy && _copy->isVisible())
                _place_copy();
        }
    }
    if (_finger >= 0 && !_moved && !_extending && _dragging < 0 &&
        now - _down_ms >= TouchInput::LONG_PRESS_MS)
        _long_press();
    // With a selection the timer keeps running even when no finger is down, as the text may still
    // move and the overlays have to follow it.
    if (_finger < 0 && _dragging < 0 && !active())
        _timer->stop();
}

void TouchSelect::_long_press() {
    _make_overlays();
    if (!_copy)
        return;
    _fetch();
    const End at = _strict(_down_at);
    if (!at.set()) {
        _moved = true; // this touch selects nothing any more
        return;
    }
    const QString& plain = at.surface->plain();
    int a = std::clamp(at.offset, 0, int(plain.size()));
    int b = a;
    // Grows the word both ways from the pressed offset. In "pay the bill" offset 5 gives a = 4 and
    // b = 7, which is "the"; offset 7, just behind the word, gives the same. Between two blanks a
    // and b stay equal and nothing is selected.
    while (a > 0 && !blank(plain.at(a - 1)))
        --a;
    while (b < plain.size() && !blank(plain.at(b)))
        ++b;
    if (a == b) {
        _moved = true;
        return;
    }
    // The word's ends are kept apart from the selection, because _extend measures from them for as
    // long as the finger stays down.
    _word_a = End{at.widget, at.surface, a};
    _word_b = End{at.widget, at.surface, b};
    _extending = true;
    _copy->hide();
    _select(_word_a, _word_b);
    if (haptic)
        haptic(TouchText::HAPTIC_MS);
}

void TouchSelect::_extend() {
    _fetch();
    const End p = _loose(_latest);
    if (!p.set())
        return;
    // The pressed word stays selected whichever way the finger goes. With the word at 4 to 7 in
    // one surface, a finger at 2 selects 2 to 7, at 10 it selects 4 to 10, and at 5 just the word.
    if (_before(p, _word_a))
        _select(p, _word_b);
    else if (_before(_word_b, p))
        _select(_word_a, p);
    else
        _select(_word_a, _word_b);
}

void TouchSelect::_drag_start(int h, int id, const QPointF& at) {
    _make_overlays();
    if (!active() || !_copy)
        return;
    _dragging = h;
    _drag_finger = id;
    // The end that is not dragged stays put, and the new range is built between it and the finger.
    _fixed = h == 0 ? _end : _start;
    const QRectF c = _caret(h == 0 ? _start : _end, h == 1);
    // The finger holds the knob and not the text, so the distance to the caret's middle is kept
    // and added to later positions; otherwise the selection would jump at the grab. A caret from y
    // 100 to 120 grabbed at y 130 gives a vertical offset of -20.
    _offset = QPointF(c.left(), c.top() + c.height() / 2) - at;
    _drag_latest = at;
    _copy->hide();
    _run();
}

void TouchSelect::_drag_move() {
    if (_dragging < 0)
        return;
    _fetch();
    const QPointF target = _drag_latest + _offset;
    const End p = _loose(target);
    if (p.set()) {
        // A handle dragged past the other end turns the range round. Exactly on the fixed end
        // neither branch runs and the former range stays, so a drag does not make the selection
        // empty.
        if (_before(p, _fixed))
            _select(p, _fixed);
        else if (_before(_fixed, p))
            _select(_fixed, p);
    }
    // The dragged handle follows the finger smoothly instead of snapping to characters. A caret 16
    // high set 8 above the target has its middle on it.
    _handles[_dragging]->set_caret(target - QPointF(0, 8), 16);
}

void TouchSelect::_edge_scroll(qreal dt) {
    if (!scroll_by || dt <= 0)
        return;
    if (!(_dragging >= 0 || (_extending && _finger >= 0)))
        return;
    // For a handle the point aimed at counts, not the finger itself, which matches the position
    // that _drag_move selects by.
    const qreal y = _dragging >= 0 ? _drag_latest.y() + _offset.y() : _latest.y();
    const QRectF a = _area_rect();
    qreal k = 0;
    // The speed factor rises with the depth in the edge zone: at least 0.2 at its inner rim, 0.5
    // halfway in, and 1 at the area's edge and beyond.
    if (y > a.bottom() - TouchText::EDGE)
        k = std::clamp((y - (a.bottom() - TouchText::EDGE)) / TouchText::EDGE, 0.2, 1.0);
    else if (y < a.top() + TouchText::EDGE)
        k = -std::clamp((a.top() + TouchText::EDGE - y) / TouchText::EDGE, 0.2, 1.0);
    else
        return;
    if (!scroll_by(k * TouchText::EDGE_SPEED * dt))
        return;
    // The text moved under the finger.
    if (_dragging >= 0)
        _drag_move();
    else
        _extend();
}

// Runs act in a later turn of the event loop, unless the selection is busy by then. If this object
// is gone first, act is dropped.
void TouchSelect::after_tap(std::function<void()> act) {
    // The selection learns of the same touch; give it that turn first.
    QTimer::singleShot(0, this, [this, act = std::move(act)] {
        if (!busy())
            act();
    });
}

// -- The selection -------------------------------------------------------------------------------------

void TouchSelect::_select(End a, End b) {
    // The caller passes a before b, since _notify and selected_text walk from _start to _end.
    // Finger moves that stay at the same offset end here, without telling the surfaces or calling
    // changed again.
    if (a == _start && b == _end)
        return;
    _start = a;
    _end = b;
    _notify();
}

void TouchSelect::clear() {
    _start = End{};
    _end = End{};
    _word_a = End{};
    _word_b = End{};
    _fixed = End{};
    _dragging = -1;
    _drag_finger = -1;
    _extending = false;
    // A finger still down has had its long press: held on, it selects nothing more.
    if (_finger >= 0)
        _moved = true;
    _hide_overlays();
    // Comes after the ends are emptied, so that with own_marks each living surface is handed the
    // range 0 to 0 and loses its marks.
    _notify();
}

void TouchSelect::_notify() {
    _fetch();
    for (qsizetype k = 0; k < _labels.size(); ++k) {
        TouchSurface* s = _labels.at(k);
        if (!own_marks || !_alive.at(k))
            continue;
        int from = 0, to = 0;
        // Both ends have to be in the list, or indexOf would give -1 and the range below would
        // mean nothing. From offset 5 in the first surface to 3 in the third, the marks are 5 to
        // the end, the whole second surface, and 0 to 3.
        if (active() && _ends_alive() && _ends_listed()) {
            const qsizetype i = _labels.indexOf(s), first = _labels.indexOf(_start.surface),
                            last = _labels.indexOf(_end.surface);
            if (i >= first && i <= last) {
                from = s == _start.surface ? _start.offset : 0;
                to = s == _end.surface ? _end.offset : int(s->plain().size());
            }
        }
        s->show_selection(from, to);
    }
    if (changed)
        changed();
}

void TouchSelect::_fetch() const {
    // The order of this list is the reading order of the text: _before and the walks over the
    // selection go by it.
    _labels = _texts ? _texts() : QList<TouchSurface*>{};
    // Each surface belongs to its widget: a widget freed since the fetch leaves a null here, and its
    // surface is never touched again.
    _alive.clear();
    // Filled in step with _labels, so the same index gives a surface and its widget.
    for (TouchSurface* s : std::as_const(_labels))
        _alive.append(s->widget());
}

bool TouchSelect::_ends_alive() const {
    // The widgets alone, so that the frame step asks the owner for nothing.
    return _start.widget && _start.widget->isVisible() && _end.widget && _end.widget->isVisible();
}

bool TouchSelect::_ends_listed() const {
    // Compares the pointers without following them, so it can be asked about a surface that no
    // longer exists.
    return _labels.contains(_start.surface) && _labels.contains(_end.surface);
}

// Equal positions are not before one another, which _extend and _drag_move rely on for their
// remaining case. A surface that is not in the list has index -1 and sorts ahead of the listed
// ones.
bool TouchSelect::_before(const End& a, const End& b) const {
    if (a.surface == b.surface)
        return a.offset < b.offset;
    return _labels.indexOf(a.surface) < _labels.indexOf(b.surface);
}

// The position right under the point, or an unset one where no visible surface lies. A long press
// starts from this, so a press in a gap selects nothing.
TouchSelect::End TouchSelect::_strict(const QPointF& at) const {
    QWidget* host = _host();
    for (qsizetype k = 0; k < _labels.size(); ++k) {
        TouchSurface* s = _labels.at(k);
        QWidget* w = _alive.at(k);
        if (!w || !w->isVisible())
            continue;
        const QRectF r(QPointF(w->mapTo(host, QPoint(0, 0))), QSizeF(w->size()));
        if (r.contains(at))
            return End{w, s, s->offset_at(at - r.topLeft())};
    }
    return {};
}

// The position nearest to the point, for a finger that already selects: it gives one as long as
// some surface is visible, even if the point lies beside or between them.
TouchSelect::End TouchSelect::_loose(const QPointF& at) const {
    QWidget* host = _host();
    const QRectF area = _area_rect();
    // A finger outside the area selects up to the text in sight, not text scrolled away: with the
    // area from 100 to 500, y 620 becomes 499. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp does not allow, when the area is almost flat.
    const QPointF p(at.x(), std::clamp(at.y(), area.top() + 1, std::max(area.top() + 1, area.bottom() - 1)));
    TouchSurface* best = nullptr;
    QWidget* best_w = nullptr;
    QRectF best_r;
    qreal nearest = 0;
    for (qsizetype k = 0; k < _labels.size(); ++k) {
        TouchSurface* s = _labels.at(k);
        QWidget* w = _alive.at(k);
        if (!w || !w->isVisible())
            continue;
        const QRectF r(QPointF(w->mapTo(host, QPoint(0, 0))), QSizeF(w->size()));
        // Only the height decides, and on a tie the surface listed first wins. Between surfaces at
        // 100 to 200 and 220 to 300, y 205 is 5 from the first and 15 from the second, so the
        // result is the end of the first.
        const qreal d = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
        if (!best || d < nearest) {
            best = s;
            best_w = w;
            best_r = r;
            nearest = d;
        }
    }
    if (!best)
        return {};
    if (p.y() < best_r.top())
        return End{best_w, best, 0};
    if (p.y() >= best_r.bottom())
        return End{best_w, best, int(best->plain().size())};
    return End{best_w, best, best->offset_at(p - best_r.topLeft())};
}

// In the coordinates of the window, like the touches and the overlays. It is empty once the widget
// is gone, and the surface is then not asked.
QRectF TouchSelect::_caret(const End& e, bool is_end) const {
    if (!e.set() || !e.widget)
        return {};
    const QRectF local = e.surface->caret(e.offset, is_end);
    return local.translated(QPointF(e.widget->mapTo(_host(), QPoint(0, 0))));
}

QString TouchSelect::selected_text() const {
    if (!active() || !_ends_alive())
        return {};
    _fetch();
    // Past this test both indexes below are valid and not -1.
    if (!_ends_listed())
        return {};
    const qsizetype first = _labels.indexOf(_start.surface), last = _labels.indexOf(_end.surface);
    QStringList parts;
    for (qsizetype i = first; i <= last; ++i) {
        TouchSurface* s = _labels.at(i);
        if (!_alive.at(i))
            continue;
        const int from = i == first ? _start.offset : 0;
        const int to = i == last ? _end.offset : int(s->plain().size());
        const QString part = s->text(from, to);
        // Empty parts are left out, so that _gap does not appear twice in a row.
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(_gap);
}

// Walks the range as selected_text does, but stops at the first surface that belongs to widget. A
// widget outside the range gets an empty list.
QList<QRectF> TouchSelect::rects_for(const QWidget* widget) const {
    if (!active() || !_ends_alive())
        return {};
    _fetch();
    if (!_ends_listed())
        return {};
    const qsizetype first = _labels.indexOf(_start.surface), last = _labels.indexOf(_end.surface);
    for (qsizetype i = first; i <= last; ++i) {
        TouchSurface* s = _labels.at(i);
        if (!_alive.at(i) || _alive.at(i) != widget)
            continue;
        const int from = i == first ? _start.offset : 0;
        const int to = i == last ? _end.offset : int(s->plain().size());
        return s->rects(from, to);
    }
    return {};
}

// Brings the overlays back when a finger has let go, and keeps the timer going so that they stay
// with the text.
void TouchSelect::_settle() {
    if (!active())
        return;
    _place_handles();
    _place_copy();
    _run();
}

void TouchSelect::_place_handles() {
    _make_overlays();
    if (!_copy)
        return;
    const QRectF area = _area_rect();
    for (int h = 0; h < 2; ++h) {
        Handle* handle = _handles[h];
        if (!active()) {
            handle->hide();
            continue;
        }
        if (h == _dragging)
            continue; // it follows the finger
        // During a drag the other handle stands at _fixed, which may have changed sides: once the
        // start handle is dragged past the end, _fixed is _start and handle 1 stands there.
        const End& e = _dragging >= 0 ? _fixed : (h == 0 ? _start : _end);
        const QRectF c = _caret(e, _dragging >= 0 ? _fixed == _end : h == 1);
        if (c.bottom() > area.top() - 1 && c.top() < area.bottom() + 1) {
            handle->set_caret(c.topLeft(), c.height());
            handle->show();
            handle->raise();
        } else {
            handle->hide();
        }
    }
    // Raising the handles has put them above the button, so it is raised again.
    if (_copy->isVisible())
        _copy->raise();
}

void TouchSelect::_place_copy() {
    _make_overlays();
    QWidget* host = _host();
    if (!host || !_copy)
        return;
    if (!active()) {
        _copy->hide();
        return;
    }
    const QRectF area = _area_rect();
    const QRectF cs = _caret(_start, false), ce = _caret(_end, true);
    const auto in_sight = [&](const QRectF& c) { return c.bottom() > area.top() && c.top() < area.bottom(); };
    QPointF at;
    // The start of the selection is preferred, then its end. If both are out of sight but the
    // selection covers the whole height of the area, the button goes to the area's top middle;
    // otherwise there is no selected text in sight and it hides.
    if (in_sight(cs))
        at = cs.topLeft() - QPointF(COPY_LEFT, COPY_UP);
    else if (in_sight(ce))
        at = ce.topLeft() - QPointF(COPY_LEFT, COPY_UP);
    else if (cs.top() < area.top() && ce.bottom() > area.bottom())
        at = QPointF(area.center().x() - 32, area.top() + 8);
    else {
        _copy->hide();
        return;
    }
    // The size has to be settled first, as both limits below are worked out from it.
    _copy->adjustSize();
    const qreal x = std::clamp<qreal>(at.x(), 4, std::max<qreal>(4, host->width() - _copy->width() - 4));
    // copy_above is how far the button may rise over the area's top. With the top at 100 and a
    // caret at 120 the wanted y is 74: a copy_above of 0 moves it down to 104, while 40 allows 64
    // and leaves it at 74.
    const qreal y_min = std::max<qreal>(4, area.top() + 4 - copy_above);
    const qreal y =
        std::clamp<qreal>(at.y(), y_min, std::max(y_min, qreal(host->height() - _copy->height() - 4)));
    _copy->move(int(std::lround(x)), int(std::lround(y)));
    _copy->show();
    _copy->raise();
}

void TouchSelect::_copy_now() {
    // Read before clear, which drops the ends. An empty text leaves the clipboard as it was.
    const QString text = selected_text();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    clear();
}
