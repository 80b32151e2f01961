/*
 * Draws a checkable button as a sliding switch with its text beside it; the toggling itself comes
 * from QAbstractButton.
 */
#include "laptop/tool_switch.h"

#include <QPainter>

namespace {
const QColor ON_TRACK = QColor::fromRgbF(0.2f, 0.42f, 0.85f);
const QColor OFF_TRACK = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.18f);
const QColor KNOB = QColor(250, 250, 252);
} // namespace

ToolSwitch::ToolSwitch(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
}

QSize ToolSwitch::sizeHint() const {
    // Room for the whole text. The smallest size below leaves only 40 pixels for it, 88 in all,
    // and shown_text() then cuts it.
    return {TRACK_W + GAP + fontMetrics().horizontalAdvance(text()) + 2, HEIGHT};
}

QSize ToolSwitch::minimumSizeHint() const { return {TRACK_W + GAP + 40, HEIGHT}; }

QString ToolSwitch::shown_text() const {
    // Never below 0, for a switch narrower than its track and gap.
    return fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, width() - TRACK_W - GAP));
}

void ToolSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    const QRectF track(1, (height() - TRACK_H) / 2.0, TRACK_W - 2, TRACK_H);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? ON_TRACK : OFF_TRACK);
    p.drawRoundedRect(track, TRACK_H / 2.0, TRACK_H / 2.0);
    const qreal knob = TRACK_H - 6;
    // The track spans x 1 to 37 and the knob is 16 wide, so it starts at 18 when on and at 4 when
    // off, 3 pixels from the end.
    const qreal x = isChecked() ? track.right() - 3 - knob : track.left() + 3;
    p.setBrush(isDown() ? KNOB.darker(112) : KNOB);
    p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
    p.setPen(Qt::white);
    p.drawText(QRect(TRACK_W + GAP, 0, width() - TRACK_W - GAP, height()), Qt::AlignVCenter | Qt::AlignLeft,
               shown_text());
}
