#pragma once

#include "core/touch_text.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>

class Clock;
class QEvent;
class QPushButton;
class QScrollBar;
class QTimer;
class QTouchEvent;
class QWidget;
class TouchSurface;

// Selection by touch over the surfaces of one area (one label, or the bubbles of a conversation), in
// the order texts() gives them. It sees the area window's touches before any widget: a long press
// selects the word, the long-pressing finger extends the selection across surfaces, two handles adjust
// either end, a finger near the area's top or bottom edge scrolls while it extends or drags, and the
// copy button puts the selected parts, joined by `gap`, on the clipboard.
//
// The handles and the copy button are children of the area's window, above everything else there. The
// frame step runs on a timer only while a finger is down or a selection shows.
class TouchSelect : public QObject {
    Q_OBJECT

public:
    struct End {
        QPointer<QWidget> widget;
        TouchSurface* surface = nullptr;
        int offset = 0;
        [[nodiscard]] bool set() const { return surface != nullptr; }
        bool operator==(const End& o) const { return surface == o.surface && offset == o.offset; }
    };

    explicit TouchSelect(QWidget* area, std::function<QList<TouchSurface*>()> texts,
                         QString gap = QStringLiteral("\n"));
    ~TouchSelect() override;

    // Scrolls the content by dy pixels (positive: towards later text) and tells whether it moved; given
    // when the area scrolls.
    std::function<bool(qreal dy)> scroll_by;
    // A scroll_by over a scroll bar whose steps are unit() pixels, keeping what is left of a step.
    static std::function<bool(qreal dy)> bar_scroller(QScrollBar* bar, std::function<qreal()> unit = {});
    // How far above the area the copy button may go (a label in a longer page); 0 keeps it inside.
    int copy_above = 0;
    // Whether a finger that moves scrolls the area here (else the platform's drag scrolling does).
    bool drag_scrolls = false;
    // Called after every change of the selection.
    std::function<void()> changed;
    // The time source of long presses and edge scrolling; the system's by default.
    Clock* clock = nullptr;
    // A short vibration of so many milliseconds; nothing by default.
    static std::function<void(int ms)> haptic;

    [[nodiscard]] bool active() const { return _start.set(); }
    // The latest touch moved (or found no word), went down while text was selected, or a selection
    // exists: a link tap opens nothing then.
    [[nodiscard]] bool busy() const { return _moved || _on_selection || active(); }
    // Runs act for a tap (a link's) one turn later, once the selection has seen the same touch, unless it
    // is busy() then.
    void after_tap(std::function<void()> act);
    void clear();
    [[nodiscard]] QString selected_text() const;
    // The rectangles to mark in one surface's widget.
    [[nodiscard]] QList<QRectF> rects_for(const QWidget* widget) const;

    // The copy button and the handles (0 the start, 1 the end), made in the area's window when first
    // needed; null while the area is in none.
    [[nodiscard]] QPushButton* copy_button() const;
    [[nodiscard]] QWidget* handle(int i) const;
    // Whether the surfaces show the selection themselves (show_selection); else the owner draws the
    // marks from rects_for() on every change.
    bool own_marks = true;

    // One frame: the long press, edge scrolling and the handles following the text. The frame timer
    // calls it; tests that drive the clock call it too.
    void tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _touch(QTouchEvent* event);
    bool _pressed(int id, const QPointF& at);
    bool _released(int id, const QPointF& at);
    bool _dragged(int id, const QPointF& at);
    void _long_press();
    void _extend();
    void _drag_start(int h, int id, const QPointF& at);
    void _drag_move();
    void _select(End a, End b);
    void _settle();
    void _place_handles();
    void _place_copy();
    void _copy_now();
    void _edge_scroll(qreal dt);
    void _notify();
    void _fetch() const;
    void _run();
    [[nodiscard]] QWidget* _host() const;
    [[nodiscard]] qint64 _now() const;
    [[nodiscard]] bool _before(const End& a, const End& b) const;
    [[nodiscard]] End _strict(const QPointF& at) const;
    [[nodiscard]] End _loose(const QPointF& at) const;
    [[nodiscard]] QRectF _caret(const End& e, bool is_end) const;
    [[nodiscard]] QRectF _area_rect() const;
    [[nodiscard]] bool _ends_alive() const;
    [[nodiscard]] bool _ends_listed() const;

    QPointer<QWidget> _area;
    std::function<QList<TouchSurface*>()> _texts;
    QString _gap;
    // The surfaces as last fetched: fetched again wherever they are read, never in the frame step.
    mutable QList<TouchSurface*> _labels;
    mutable QList<QPointer<QWidget>> _alive; // the widget of each of _labels
    End _start, _end;
    End _word_a, _word_b;
    // The tracked finger.
    int _finger = -1;
    QPointF _down_at, _latest;
    qint64 _down_ms = 0;
    bool _moved = false;
    bool _on_selection = false; // the tracked touch went down while text was selected
    bool _extending = false;
    // The handle drag.
    int _dragging = -1;
    int _drag_finger = -1;
    QPointF _offset;
    End _fixed;
    QPointF _drag_latest;

    void _hide_overlays();
    void _make_overlays() const;
    mutable QPointer<QPushButton> _copy;
    mutable QPointer<TouchText::Handle> _handles[2];
    QTimer* _timer = nullptr;
    qint64 _last_tick = -1;
};
