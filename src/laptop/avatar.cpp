#include "laptop/avatar.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

const QColor Avatar::DEFAULT_TINT = QColor::fromRgbF(0.45f, 0.5f, 0.6f);

namespace {
QColor shade(const QColor& c, double f) {
    return QColor::fromRgbF(float(c.redF() * (1 - f)), float(c.greenF() * (1 - f)), float(c.blueF() * (1 - f)), c.alphaF());
}
QColor light(const QColor& c, double f) {
    auto up = [f](float v) { return float(v + (1 - v) * f); };
    return QColor::fromRgbF(up(c.redF()), up(c.greenF()), up(c.blueF()), c.alphaF());
}
} // namespace

Avatar::Avatar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Avatar::setup(const QString& look_code, const QString& new_state, const QColor& new_tint) {
    look = look_code;
    state = new_state;
    tint = new_tint;
    _sheet = faces.sheet ? faces.sheet(look) : QImage();
    update();
}

QColor Avatar::dot_color(const QString& s) {
    if (s == QLatin1String("idle"))
        return QColor::fromRgbF(0.35f, 0.85f, 0.45f);
    if (s == QLatin1String("working"))
        return QColor::fromRgbF(1.f, 0.75f, 0.25f);
    if (s == QLatin1String("needs_approval"))
        return QColor::fromRgbF(1.f, 0.45f, 0.35f);
    if (s == QLatin1String("offline"))
        return QColor::fromRgbF(0.5f, 0.5f, 0.55f);
    return QColor::fromRgbF(0.6f, 0.7f, 0.9f);
}

void Avatar::showEvent(QShowEvent* e) {
    setMinimumSize(diameter, diameter);
    QWidget::showEvent(e);
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setOpacity(opacity);
    p.setPen(Qt::NoPen);
    const double r = diameter / 2.0;
    const QPointF c(r, r);
    p.setBrush(shade(tint, 0.55));
    p.drawEllipse(c, r, r);
    p.setBrush(light(tint, 0.55));
    p.drawEllipse(c, r - 2, r - 2);

    if (!_sheet.isNull()) {
        const double px = (diameter - 4) / double(CROP);
        const double left = c.x() - 10 * px;
        const double top = c.y() - 10 * px;
        const double inner = r - 2;
        for (int row = 0; row < CROP; ++row) {
            const double y0 = top + row * px;
            const double dy = std::abs(y0 + px / 2 - c.y());
            const double half = std::sqrt(std::max(0.0, inner * inner - dy * dy));
            const double x0 = std::max(left, c.x() - half);
            const double x1 = std::min(left + CROP * px, c.x() + half);
            if (x1 <= x0)
                continue;
            const QRectF source(CROP_X + (x0 - left) / px, CROP_Y + row, (x1 - x0) / px, 1);
            p.drawImage(QRectF(x0, y0, x1 - x0, px + 0.5), _sheet, source);
        }
    }

    if (!state.isEmpty()) {
        const QPointF at = c + QPointF(0.7 * r, 0.7 * r);
        p.setBrush(QColor::fromRgbF(0.08f, 0.09f, 0.12f));
        p.drawEllipse(at, 6, 6);
        p.setBrush(dot_color(state));
        p.drawEllipse(at, 4.5, 4.5);
    }
}
