#include "apps/teams/drag_card.h"

#include "core/clock.h"
#include "core/touch_input.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
const QColor MARK(255, 204, 77); // (1.0, 0.8, 0.3)
}

DragCard::DragCard(int i, QWidget* parent) : QFrame(parent), index(i), touch(TouchInput::touch_screen()) {
    clock = &Clock::system();
    _long = new QTimer(this);
    _long->setInterval(16);
    connect(_long, &QTimer::timeout, this, &DragCard::_frame);
}

void DragCard::set_rest(const QString& style) {
    _rest = style;
    if (!_down)
        _show(_rest);
}

void DragCard::_show(const QString& style) {
    if (style == _shown)
        return;
    _shown = style;
    setStyleSheet(QStringLiteral("DragCard { %1 }").arg(style));
}

// The mark is painted over the resting style rather than set as a style of its own, so that a drag that
// moves it from card to card does not polish the cards' contents again.
void DragCard::mark(int where) {
    if (_mark == where)
        return;
    _mark = where;
    update();
}

void DragCard::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (_mark == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(MARK, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillRect(QRect(0, _mark < 0 ? 0 : height() - 4, width(), 4), MARK);
}

void DragCard::mousePressEvent(QMouseEvent* e) {
    e->ignore();
    if (e->button() != Qt::LeftButton)
        return;
    _down = true;
    _moved = false;
    _drag = false;
    _press_point = e->globalPosition();
    _press_ms = clock->mono_ms();
    _show(press_style);
    if (touch)
        _long->start();
    else
        e->accept(); // with the mouse a drag moves the card, never the list
}

void DragCard::mouseMoveEvent(QMouseEvent* e) {
    e->ignore();
    if (!_down)
        return;
    const int gy = qRound(e->globalPosition().y());
    if (_drag) {
        e->accept();
        emit drag_moved(index, gy);
        return;
    }
    if (QLineF(_press_point, e->globalPosition()).length() <= SLOP)
        return;
    if (touch) {
        // A finger that moves before the long press scrolls the list.
        _down = false;
        _moved = true;
        _long->stop();
        _show(_rest);
        return;
    }
    e->accept();
    _moved = true;
    _start(gy);
}

void DragCard::_frame() {
    if (!_down || _drag || _moved) {
        _long->stop();
        return;
    }
    if (clock->mono_ms() - _press_ms >= qint64(LONG * 1000)) {
        _long->stop();
        _release_scroll();
        _start(qRound(_press_point.y()));
    }
}

// The list's drag scrolling was armed by the touch's press; a release sent to its viewport disarms it
// before it could take the drag's motion.
void DragCard::_release_scroll() {
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area)
            continue;
        QWidget* vp = area->viewport();
        const QPointF local = vp->mapFromGlobal(_press_point);
        QMouseEvent release(QEvent::MouseButtonRelease, local, vp->mapTo(vp->window(), local.toPoint()),
                            _press_point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &release);
        return;
    }
}

void DragCard::_start(int gy) {
    _drag = true;
    _show(_rest);
    emit drag_started(index, gy);
}

void DragCard::mouseReleaseEvent(QMouseEvent* e) {
    e->ignore();
    if (e->button() != Qt::LeftButton || !_down)
        return;
    _down = false;
    _long->stop();
    _show(_rest);
    if (_drag) {
        _drag = false;
        e->accept();
        emit dropped(index, qRound(e->globalPosition().y())); // last: the page redraws and frees the card later
        return;
    }
    // The list's drag scrolling ends a scroll with a release far away from every control: no tap.
    if (!_moved && QLineF(_press_point, e->globalPosition()).length() <= SLOP)
        emit tapped();
}
