#include "work/viewer/tap_row.h"

#include <QAbstractScrollArea>
#include <QEnterEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdlib>

TapRow::TapRow(QWidget* parent) : QFrame(parent) {}

void TapRow::set_rest(const QString& style) {
    _rest = style;
    _show(_rest);
}

void TapRow::_show(const QString& style) {
    if (style == _shown)
        return; // setting a style sheet polishes the whole row again
    _shown = style;
    setStyleSheet(QStringLiteral("TapRow { %1 }").arg(style));
}

int TapRow::_scroll_offset() const {
    return scroll ? scroll->verticalScrollBar()->value() : 0;
}

bool TapRow::_near(const QPointF& global) const {
    return QLineF(_press_point, global).length() < TAP_SLOP;
}

void TapRow::enterEvent(QEnterEvent* e) {
    if (!_down)
        _show(hover_style);
    QFrame::enterEvent(e);
}

void TapRow::leaveEvent(QEvent* e) {
    _down = false;
    _show(_rest);
    QFrame::leaveEvent(e);
}

// Touches reach the row as the emulated primary button. Each handler leaves the event unaccepted, so Qt
// hands it on to the parents up to the scroll container's viewport, whose drag scrolling needs it; the
// move and the release still come here, to the widget pressed.
void TapRow::mousePressEvent(QMouseEvent* e) {
    e->ignore();
    if (e->button() != Qt::LeftButton)
        return;
    _down = true;
    _press_point = e->globalPosition();
    _press_offset = _scroll_offset();
    _show(press_style);
}

void TapRow::mouseMoveEvent(QMouseEvent* e) {
    e->ignore();
    if (_down && !_near(e->globalPosition())) {
        _down = false;
        _show(_rest);
    }
}

void TapRow::mouseReleaseEvent(QMouseEvent* e) {
    e->ignore();
    if (e->button() != Qt::LeftButton || !_down)
        return;
    _down = false;
    _show(_rest);
    const bool tap = _near(e->globalPosition()) && std::abs(_scroll_offset() - _press_offset) < SCROLL_SLOP;
    if (tap)
        emit tapped(); // last: a receiver may rebuild the list and free this row later
}
