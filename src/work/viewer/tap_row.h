#pragma once

#include <QFrame>
#include <QPointF>
#include <QPointer>
#include <QString>

class QAbstractScrollArea;

// A row or card inside a scrolling list that reports a tap: a press and a release of the primary
// button (a touch arrives as one) with the pointer still near the press position and the list not
// scrolled meanwhile. Every pointer event is also handed on to the scroll container around it, so that
// dragging over rows scrolls the list (UiKit::drag_scroll) and a drag never counts as a tap.
//
// The user sets `scroll` and the three styles (style sheet declaration blocks without a selector, as
// UiKit's style boxes), puts its content inside with Qt::WA_TransparentForMouseEvents set on it, and
// connects `tapped`. The row shows the hover style while the pointer is over it and not pressed, the
// press style from a press until the release, a leave or a move beyond the slop, and the resting style
// otherwise.
class TapRow : public QFrame {
    Q_OBJECT

public:
    // The farthest the pointer may travel between press and release, exclusive.
    static constexpr int TAP_SLOP = 12;
    // A press is no tap once the list has scrolled by this much, whatever the pointer did.
    static constexpr int SCROLL_SLOP = 6;

    explicit TapRow(QWidget* parent = nullptr);

    QPointer<QAbstractScrollArea> scroll; // the list it lies in, or none
    QString hover_style;
    QString press_style;

    // Stores the resting style and shows it at once.
    void set_rest(const QString& style);
    [[nodiscard]] const QString& rest_style() const { return _rest; }

signals:
    void tapped();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    [[nodiscard]] int _scroll_offset() const;
    [[nodiscard]] bool _near(const QPointF& global) const;
    void _show(const QString& style);

    QString _rest;
    QString _shown;
    bool _down = false;
    QPointF _press_point; // global
    int _press_offset = 0;
};
