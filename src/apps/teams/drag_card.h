#pragma once

#include <QFrame>
#include <QPointF>
#include <QString>

class Clock;
class QTimer;

// A stage card of the flow editor that can be tapped or dragged into another place, by mouse or touch
// alike (a touch arrives as the emulated primary button). With the mouse a drag starts once the pointer
// has moved more than SLOP; on a touch screen the finger is held still for LONG first, and moving
// earlier gives the motion to the list's own drag scrolling. Outside a drag the pointer events are left
// unaccepted, so they also reach the scroll container around the card.
class DragCard : public QFrame {
    Q_OBJECT

public:
    static constexpr double SLOP = 12.0; // px
    static constexpr double LONG = 0.4;  // s

    DragCard(int index, QWidget* parent = nullptr);

    int index = 0;
    QString press_style;
    // Touch mode: the device had a touch screen when the card was made.
    bool touch = false;
    // The time source of the long press.
    Clock* clock = nullptr;

    // Stores the resting style and shows it.
    void set_rest(const QString& style);
    // The drop mark: 0 none, -1 a border with a line on the top edge, 1 with one on the bottom edge.
    void mark(int where);
    [[nodiscard]] int marked() const { return _mark; }
    [[nodiscard]] bool dragging() const { return _drag; }

signals:
    void tapped();
    void drag_started(int index, int gy);
    void drag_moved(int index, int gy);
    void dropped(int index, int gy);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void _show(const QString& style);
    void _start(int gy);
    void _frame();
    void _release_scroll();

    QString _rest;
    QString _shown;
    bool _down = false;
    bool _moved = false;
    bool _drag = false;
    int _mark = 0;
    QPointF _press_point; // global
    qint64 _press_ms = 0;
    QTimer* _long = nullptr;
};
