#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QAbstractButton;
class QAbstractScrollArea;
class QMouseEvent;
class QWidget;

// Vertical drag scrolling by mouse or touch (touches arrive as the platform's emulated mouse events)
// over one scroll area. It filters the viewport and every widget below it, including widgets added
// later, and sees each event before the widget does. A press arms it when it lands on passive content
// (the press reaches the viewport unaccepted), on a button, a line edit or a text box, or, with
// any_press, on anything inside the area; other controls that take the press keep it. Once the pointer
// has moved more than SLOP vertically (and more vertically than sideways) the drag scrolls: buttons
// under the press are disabled until the end of the event loop turn of the release so that they
// cannot fire, a text field that the press focused loses the focus, the motion is consumed, and the
// release is replaced by one far outside every control so the pressed control ends its press without
// firing. Presses and releases without such a drag reach the controls untouched; wheel events are
// never looked at.
//
// QScroller is not used: its start distance is a physical length, it holds back presses to children
// for a delay and replays them later, and it adds kinetic overshoot, none of which fits here.
class DragScroll : public QObject {
    Q_OBJECT

public:
    static constexpr int SLOP = 14;

    // Owned by scroll; UiKit::drag_scroll is the usual way to attach one.
    explicit DragScroll(QAbstractScrollArea* scroll, bool any_press = false);
    ~DragScroll() override;

    [[nodiscard]] QAbstractScrollArea* scroll() const;
    // Whether the current drag scrolls.
    [[nodiscard]] bool active() const { return _active; }

    // Take drags that start on any control inside the area, not only on buttons and text fields.
    bool any_press = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _watch(QWidget* w);
    void _press(QWidget* w, const QMouseEvent* e);
    bool _move(const QMouseEvent* e);
    bool _release(QWidget* w, const QMouseEvent* e);
    void _activate();
    void _abandon();
    void _enable_held();
    bool _taker_at(QWidget* w) const;
    static void _hide_keyboard();

    QPointer<QAbstractScrollArea> _scroll;
    bool _armed = false;
    bool _active = false;
    QPointF _press_point; // global
    quint64 _press_time = 0;
    bool _pressed_once = false;
    int _press_offset = 0;
    QList<QPointer<QAbstractButton>> _held;
    QPointer<QWidget> _focus_before;
    QPointer<QWidget> _focused_by_press; // took the focus from a mouse press just now
    bool _keyboard_marked = false;
    bool _sending = false;
};
