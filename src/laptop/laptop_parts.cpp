#include "laptop/laptop_parts.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

Wallpaper::Wallpaper(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Wallpaper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0.0, QColor(24, 36, 92));
    g.setColorAt(0.55, QColor(96, 58, 140));
    g.setColorAt(1.0, QColor(246, 178, 140));
    p.fillRect(rect(), g);
}

CornerMask::CornerMask(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void CornerMask::fit(int radius, const QColor& color) {
    _radius = radius;
    _color = color;
    update();
}

void CornerMask::paintEvent(QPaintEvent*) {
    if (_radius <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_color);
    const double r = _radius;
    // Each corner: from the corner point along the edge, then the quarter circle (13 points) back.
    const struct {
        QPointF corner;
        QPointF centre;
        double start;
    } corners[] = {
        {QPointF(0, 0), QPointF(r, r), M_PI},
        {QPointF(width(), 0), QPointF(width() - r, r), 1.5 * M_PI},
        {QPointF(width(), height()), QPointF(width() - r, height() - r), 0},
        {QPointF(0, height()), QPointF(r, height() - r), 0.5 * M_PI},
    };
    for (const auto& c : corners) {
        QPainterPath path;
        path.moveTo(c.corner);
        for (int i = 0; i < 13; ++i) {
            const double a = c.start + (M_PI / 2) * i / 12.0;
            path.lineTo(c.centre + QPointF(r * qCos(a), r * qSin(a)));
        }
        path.closeSubpath();
        p.drawPath(path);
    }
}

HomeBar::HomeBar(QWidget* parent) : QWidget(parent) { setToolTip(QCoreApplication::translate("BossLaptop", "홈 화면")); }

void HomeBar::set_dark(bool on, const QColor& color) {
    _dark = on;
    _color = color;
    update();
}

void HomeBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_dark)
        p.fillRect(rect(), _color);
    const double w = qMin(130.0, width() * 0.36);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF((width() - w) / 2, height() - 10 - 5, w, 5), 2.5, 2.5);
}

void HomeBar::mousePressEvent(QMouseEvent* e) { e->accept(); }

void HomeBar::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton && pressed)
        pressed();
}

StatusIcons::StatusIcons(QWidget* parent) : QWidget(parent) {
    setFixedSize(46, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StatusIcons::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i) {
        const double h = 4 + i * 2.5;
        p.drawRect(QRectF(1 + i * 4, 15 - h, 3, h));
    }
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(21, 5, 20, 10), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(23, 7, 13, 6));
    p.drawRect(QRectF(41.5, 8, 2, 4));
}

TrafficLight::TrafficLight(const QColor& color, QWidget* parent) : QAbstractButton(parent), _color(color) {
    setFixedSize(22, 32);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TrafficLight::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(isEnabled() ? _color : _color.darker(154)); // 35 % darker
    p.drawEllipse(QPointF(width() / 2.0, height() / 2.0), 7, 7);
}
