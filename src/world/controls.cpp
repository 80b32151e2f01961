/*
 * Draws the on-screen controls over the world and turns touch and mouse input into presses.
 * TouchControl does the input work: it lets one finger or the mouse hold the control, and passes
 * the hold on through the virtual press, drag, release and drop. The subclasses add their own
 * reaction and painting, and call the base version so that the pressed state stays right. A hold
 * that is cut off, by a touch cancel or by hiding, ends in drop instead of release.
 */
#include "world/controls.h"

#include "core/touch_text.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QHideEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QPolygonF>
#include <QTouchEvent>
#include <QVariantAnimation>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
QColor rgba(double r, double g, double b, double a = 1.0) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

const QColor BUTTON_RING = rgba(1.0, 0.86, 0.5);

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

QFont sized(QFont f, int pixels) {
    f.setPixelSize(pixels);
    return f;
}

// The phone and laptop pictures' own colours.
const QColor OUTLINE = rgba(0.07, 0.07, 0.09);
const QColor BODY = rgba(0.36, 0.38, 0.45);
const QColor NOTCH = rgba(0.03, 0.03, 0.04);
const QColor WHITE = rgba(1.0, 1.0, 1.0);
const QColor RED = rgba(0.95, 0.42, 0.42);
const QColor GREEN = rgba(0.38, 0.85, 0.5);
const QColor YELLOW = rgba(1.0, 0.82, 0.32);
const QColor BLUE = rgba(0.36, 0.62, 1.0);
const QColor PURPLE = rgba(0.78, 0.5, 0.95);
const QColor ORANGE = rgba(1.0, 0.6, 0.3);

// Paints the phone pixel by pixel: an outline, a body ring one pixel wide, and a screen over
// columns 2..8 and rows 2..14. The gradient therefore runs from 0 at row 2 to 1 at row 14.
QImage phone_picture() {
    QImage img(11, 17, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the corners skipped below rely on this fill to be
    // transparent.
    img.fill(Qt::transparent);
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 11; ++x) {
            const bool edge = x == 0 || x == 10 || y == 0 || y == 16;
            const bool corner = (x == 0 || x == 10) && (y == 0 || y == 16);
            if (corner)
                continue;
            if (edge)
                img.setPixelColor(x, y, OUTLINE);
            else if (x == 1 || x == 9 || y == 1 || y == 15)
                img.setPixelColor(x, y, BODY);
            else
                img.setPixelColor(x, y, PhoneButton::screen_colour((y - 2) / 12.0));
        }
    }
    for (int x = 4; x <= 6; ++x) {
        img.setPixelColor(x, 2, NOTCH);  // the notch in the screen's top row
        img.setPixelColor(x, 14, WHITE); // the home bar in its bottom row
    }
    const QColor upper[] = {RED, GREEN, YELLOW};
    const QColor lower[] = {BLUE, PURPLE, ORANGE};
    for (int i = 0; i < 3; ++i) {
        // Columns 3, 5 and 7 leave a screen-coloured pixel between neighbouring icons.
        img.setPixelColor(3 + 2 * i, 5, upper[i]);
        img.setPixelColor(3 + 2 * i, 7, lower[i]);
    }
    return img;
}

QImage laptop_picture() {
    QImage img(17, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // The lid, 15 x 8 over columns 1..15: outline, bezel, an 11 x 5 screen; the base's top row closes it.
    for (int y = 0; y < 8; ++y) {
        // The screen takes columns 3..13 and rows 2..6, so the gradient here stops at 4 / 5 = 0.8
        // of its range.
        for (int x = 1; x <= 15; ++x) {
            if (y == 0 || x == 1 || x == 15)
                img.setPixelColor(x, y, OUTLINE);
            else if (y == 1 || y == 7 || x == 2 || x == 14)
                img.setPixelColor(x, y, BODY);
            else
                img.setPixelColor(x, y, PhoneButton::screen_colour((y - 2) / 5.0));
        }
    }
    const QColor second[] = {RED, GREEN, YELLOW, BLUE};
    // Icons at columns 4, 6, 8 and 10 of row 3; the two below start a second row under the first
    // ones.
    for (int i = 0; i < 4; ++i)
        img.setPixelColor(4 + 2 * i, 3, second[i]);
    img.setPixelColor(4, 5, PURPLE);
    img.setPixelColor(6, 5, ORANGE);
    // The base, 17 x 4: outline, deck, deck with the touchpad, outline with cut corners.
    for (int x = 0; x < 17; ++x) {
        img.setPixelColor(x, 8, OUTLINE);
        const bool side = x == 0 || x == 16;
        img.setPixelColor(x, 9, side ? OUTLINE : BODY);
        img.setPixelColor(x, 10, side ? OUTLINE : (x >= 7 && x <= 9 ? WHITE : BODY));
        if (!side)
            img.setPixelColor(x, 11, OUTLINE);
    }
    return img;
}
} // namespace

// --- TouchControl ------------------------------------------------------------------------------------------

TouchControl::TouchControl(int side, double hit_radius, QWidget* parent) : QWidget(parent), _hit(hit_radius) {
    setFixedSize(side, side);
    // Without this attribute Qt does not deliver touch events to the widget, and event() below
    // would see no fingers.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Keeps keyboard focus where it is when a control is pressed.
    setFocusPolicy(Qt::NoFocus);
}

bool TouchControl::hits(QPointF p) const {
    // A radius of 0 or less makes the whole rectangle sensitive, as the joystick asks for;
    // otherwise only a circle around the centre counts, its edge included.
    if (_hit <= 0.0)
        return QRectF(rect()).contains(p);
    const QPointF d = p - centre();
    return std::hypot(d.x(), d.y()) <= _hit;
}

bool TouchControl::has_touch_screen() {
    return TouchText::touch_ui();
}

// Tells mouse events that stem from a finger, which event() already handles as touches; taking
// both would press a control twice. The checks go from the event's own source to its device, and
// last to the app's touch mode, in which every mouse event counts as touch.
bool TouchControl::is_touch_mouse(const QMouseEvent* event) {
    if (event->source() != Qt::MouseEventNotSynthesized)
        return true;
    const QPointingDevice* device = event->pointingDevice();
    if (device && device->type() == QInputDevice::DeviceType::TouchScreen)
        return true;
    return has_touch_screen();
}

void TouchControl::press(QPointF, bool) {
    // Only the pressed state changes here; overrides call this first and then add their own
    // effect.
    set_down(true);
}
void TouchControl::drag(QPointF, bool) {}
void TouchControl::release(QPointF, bool) {
    set_down(false);
}
void TouchControl::drop() {
    set_down(false);
}

void TouchControl::set_down(bool down) {
    // Repaints only on a real change, so repeated calls cost nothing.
    if (_down == down)
        return;
    _down = down;
    update();
}

bool TouchControl::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        bool mine = false;
        // One event can carry several fingers, so each point is looked at on its own and the
        // holding finger is recognised by its id.
        for (const QEventPoint& pt : touch->points()) {
            if (pt.state() == QEventPoint::Pressed) {
                // A second finger, or one outside the hit area, is not ours.
                if (_finger < 0 && !_mouse && hits(pt.position())) {
                    // Set before press(), so that anything called from there already sees the
                    // finger as held.
                    _finger = pt.id();
                    mine = true;
                    press(pt.position(), true);
                }
                continue;
            }
            // Points of fingers that do not hold this control are passed over.
            if (_finger < 0 || pt.id() != _finger)
                continue;
            mine = true;
            if (pt.state() == QEventPoint::Released) {
                // Cleared before release(), so that code run from there finds the control free.
                // Only -1 means no finger, as 0 is a possible id.
                _finger = -1;
                release(pt.position(), true);
            } else if (pt.state() == QEventPoint::Updated) {
                // A finger that rests without moving still belongs to the control but causes no
                // drag.
                drag(pt.position(), true);
            }
        }
        // A begin that took no finger goes on to the view below; later points of a sequence are ours.
        event->setAccepted(event->type() == QEvent::TouchBegin ? mine : true);
        return true;
    }
    case QEvent::TouchCancel:
        // The system has taken the touch away, so this is no release: an ActionButton must not
        // fire.
        _end_hold();
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void TouchControl::mousePressEvent(QMouseEvent* event) {
    // Consumed in every case: a press on a control never reaches the world.
    event->accept();
    // Refuses a second hold while a finger or the mouse has one. hits() is not asked here, so a
    // mouse press counts on the whole rectangle, even for controls with a hit radius.
    if (!takes_mouse() || event->button() != Qt::LeftButton || _mouse || _finger >= 0 ||
        is_touch_mouse(event))
        return;
    _mouse = true;
    press(event->position(), false);
}

void TouchControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a quick double click arrives as this.
    mousePressEvent(event);
}

void TouchControl::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Refused presses are accepted too, so their moves arrive here as well; only a real hold may
    // drag.
    if (_mouse)
        drag(event->position(), false);
}

void TouchControl::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Letting go of another button while the left one is held does not end the hold.
    if (!_mouse || event->button() != Qt::LeftButton)
        return;
    _mouse = false;
    release(event->position(), false);
}

void TouchControl::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden control may get no release; without this the joystick would keep its last
    // direction.
    _end_hold();
}

void TouchControl::_end_hold() {
    _finger = -1;
    _mouse = false;
    // Virtual, so a subclass clears its own state as well. It also runs when nothing was held, so
    // overrides must cope with that.
    drop();
}

void TouchControl::draw_disc(QPainter& p, QPointF c, double r, const QColor& colour) {
    // The saved painter state keeps pen, brush and render hint from leaking into whatever the
    // caller paints next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
    p.restore();
}

// Draws the circle as a polygon of straight edges, which drawPolygon closes itself: 48 segments
// put the corners 7.5 degrees apart, 40 put them 9 apart.
void TouchControl::draw_ring(QPainter& p, QPointF c, double r, int segments, double width,
                             const QColor& colour, bool antialiased) {
    QPolygonF ring;
    ring.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * M_PI * i / segments;
        ring.append(c + r * QPointF(std::cos(a), std::sin(a)));
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(ring);
    p.restore();
}

double TouchControl::centred_x(const QFontMetricsF& fm, const QString& text) const {
    // Negative when the text is wider than the control, so that it sticks out equally on both
    // sides.
    return (width() - fm.horizontalAdvance(text)) / 2.0;
}

// --- Joystick ----------------------------------------------------------------------------------------------

Joystick::Joystick(QWidget* parent) : TouchControl(SIDE, 0.0, parent) {
    setObjectName(QStringLiteral("joystick"));
}

void Joystick::press(QPointF p, bool touch) {
    TouchControl::press(p, touch);
    // The knob jumps to the pointer at once, so a press away from the centre already steers.
    _follow(p);
}

void Joystick::drag(QPointF p, bool) {
    // Once held, the pointer may leave the control; _follow limits how far the knob goes.
    _follow(p);
}

void Joystick::release(QPointF p, bool touch) {
    TouchControl::release(p, touch);
    _reset();
}

void Joystick::drop() {
    TouchControl::drop();
    _reset();
}

void Joystick::_follow(QPointF p) {
    // Turns the pointer's place into a knob offset and a direction of length 0 to 1. A pointer at
    // twice RADIUS to the right leaves the knob on the rim and gives (1, 0).
    QPointF knob = p - centre();
    const double len = std::hypot(knob.x(), knob.y());
    // Shortens the offset but keeps its direction. The test also keeps a length of 0 out of the
    // division.
    if (len > RADIUS)
        knob *= RADIUS / len;
    _knob = knob;
    const QPointF v = knob / RADIUS;
    // Inside the dead zone the direction is zero although the knob is still drawn off centre.
    // Beyond it the value is not rescaled, so it starts just above DEAD_ZONE, not at 0.
    _vector = std::hypot(v.x(), v.y()) > DEAD_ZONE ? v : QPointF();
    update();
}

void Joystick::_reset() {
    // Both go back together, so the drawn knob and the reported direction agree.
    _knob = QPointF();
    _vector = QPointF();
    update();
}

void Joystick::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPointF c = centre();
    draw_disc(p, c, RADIUS, rgba(0, 0, 0, 0.28));
    draw_ring(p, c, RADIUS, 48, 2.0, rgba(1, 1, 1, 0.35), true);
    draw_disc(p, c + _knob, KNOB, rgba(1, 1, 1, finger() >= 0 ? 0.55 : 0.35));
}

// --- PokeButton --------------------------------------------------------------------------------------------

PokeButton::PokeButton(QWidget* parent) : TouchControl(SIDE, HIT, parent), _label(tr("건드리기")) {
    setObjectName(QStringLiteral("poke_button"));
}

void PokeButton::set_label(const QString& text, bool push) {
    if (text == _label)
        return;
    _label = text;
    _push = push;
    update();
}

QImage PokeButton::frame(bool push) {
    // Loaded on the first call and kept; the copy cuts out the second frame of the strip. If the
    // picture cannot be loaded the result is null, and paintEvent then leaves it out.
    static const QImage poke =
        QImage(QStringLiteral(":/assets/ui/poke.png")).copy(FRAME_W, 0, FRAME_W, FRAME_H);
    static const QImage push_frame =
        QImage(QStringLiteral(":/assets/ui/push.png")).copy(FRAME_W, 0, FRAME_W, FRAME_H);
    return push ? push_frame : poke;
}

void PokeButton::press(QPointF p, bool touch) {
    TouchControl::press(p, touch);
    // Fires as soon as the button goes down, unlike ActionButton, which waits for the release.
    emit pressed();
}

void PokeButton::release(QPointF p, bool touch) {
    TouchControl::release(p, touch);
}

void PokeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPointF c = centre();
    const bool down = is_down();
    draw_disc(p, c, RADIUS, rgba(0, 0, 0, down ? 0.42 : 0.28));
    draw_ring(p, c, RADIUS, 48, 2.0, with_alpha(BUTTON_RING, down ? 0.75 : 0.45), false);
    const QImage img = frame(_push);
    if (!img.isNull()) {
        const QSizeF size(FRAME_W * 3, FRAME_H * 3);
        // The picture's centre sits 4 above the disc's centre and moves 4 to the right while
        // pressed.
        const QPointF at = c + QPointF(down ? 4 : 0, -4) - QPointF(size.width() / 2, size.height() / 2);
        // Smoothing off keeps the threefold enlargement in hard-edged pixels.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRectF(at, size), img);
    }
    const QFont f = sized(font(), 13);
    p.setFont(f);
    p.setPen(rgba(1, 1, 1, 0.85));
    // The y value is the text's baseline, not its top.
    p.drawText(QPointF(centred_x(QFontMetricsF(f), _label), c.y() + 0.62 * RADIUS), _label);
}

// --- PhoneButton -------------------------------------------------------------------------------------------

PhoneButton::PhoneButton(QWidget* parent) : TouchControl(SIDE, HIT, parent) {
    setObjectName(QStringLiteral("phone_button"));
    setToolTip(caption());
}

void PhoneButton::set_laptop(bool laptop) {
    _laptop = laptop;
    // The tooltip holds a copy of the caption, so it must be set again whenever the device
    // changes.
    setToolTip(caption());
    update();
}

QString PhoneButton::caption() const {
    return _laptop ? tr("랩탑") : tr("스마트폰");
}

QColor PhoneButton::screen_colour(double t) {
    // Blends linearly between two colours: 0 gives (0.22, 0.27, 0.6), 1 gives (0.93, 0.56, 0.5),
    // and 0.5 gives (0.575, 0.415, 0.55). Clamping keeps the channels within those ends.
    t = std::clamp(t, 0.0, 1.0);
    return rgba(0.22 + (0.93 - 0.22) * t, 0.27 + (0.56 - 0.27) * t, 0.6 + (0.5 - 0.6) * t);
}

QImage PhoneButton::picture(bool laptop) {
    // Both pictures are painted on the first call, whichever is asked for, and reused afterwards.
    static const QImage phone = phone_picture();
    static const QImage lap = laptop_picture();
    return laptop ? lap : phone;
}

void PhoneButton::press(QPointF p, bool touch) {
    TouchControl::press(p, touch);
    emit pressed();
}

void PhoneButton::release(QPointF p, bool touch) {
    TouchControl::release(p, touch);
}

void PhoneButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPointF c = centre();
    const bool down = is_down();
    draw_disc(p, c, RADIUS, rgba(0, 0, 0, down ? 0.42 : 0.28));
    draw_ring(p, c, RADIUS, 40, 2.0, with_alpha(BUTTON_RING, down ? 0.75 : 0.45), false);
    // Two by two view units a picture pixel, its corner on whole units.
    const QImage img = picture(_laptop);
    // Pressing lowers the picture by 2 units, exactly one of its own pixels.
    const QPointF mid = c + QPointF(0, down ? -5 : -7);
    // The picture is drawn at twice its size, so subtracting its full width and height is what
    // centres it: the 11 x 17 phone covers 22 x 34 and starts 11 left of and 17 above mid.
    const QPoint corner(int(std::floor(mid.x() - img.width())), int(std::floor(mid.y() - img.height())));
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(corner, img.size() * 2), img);
    const QFont f = sized(font(), 11);
    p.setFont(f);
    p.setPen(rgba(1, 1, 1, 0.85));
    const QString text = caption();
    p.drawText(QPointF(centred_x(QFontMetricsF(f), text), c.y() + 0.7 * RADIUS), text);
}

// --- ActionButton ------------------------------------------------------------------------------------------

ActionButton::ActionButton(const QString& label, const QColor& tint, const QString& key, QWidget* parent)
    : TouchControl(SIDE, HIT, parent), _label(label), _tint(tint.isValid() ? tint : DEFAULT_TINT), _key(key) {
    setObjectName(QStringLiteral("action_button"));
    setToolTip(label);
    // Lines are broken by their width at 12 pixels, before the final size is known; only a single
    // line of at most three characters is then enlarged to 14.
    const QFontMetricsF fm(sized(font(), 12));
    _lines = wrap(
        label, [&fm](const QString& s) { return fm.horizontalAdvance(s); }, WRAP_WIDTH);
    _size = _lines.size() == 1 && label.size() <= 3 ? 14 : 12;

    // Grows in around its centre with a little overshoot while it fades in.
    auto* grow = new QVariantAnimation(this);
    grow->setStartValue(0.55);
    grow->setEndValue(1.0);
    grow->setDuration(160);
    // This curve runs past the end value before settling, so _scale is briefly above 1.
    grow->setEasingCurve(QEasingCurve::OutBack);
    connect(grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _scale = v.toDouble();
        update();
    });
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(100);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _opacity = v.toDouble();
        update();
    });
    // Each animation deletes itself when done; being children of the button, they also go with it
    // if it is destroyed earlier.
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QStringList ActionButton::wrap(const QString& label, const std::function<double(const QString&)>& width,
                               double max) {
    // Fills lines greedily and breaks only at spaces. At 10 per character and a maximum of 60, "go
    // to bed now" becomes "go to", "bed", "now", as "bed now" would need 70. A word wider than the
    // maximum stays whole on its own line, and an empty label gives no lines.
    const QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    QStringList lines;
    for (const QString& word : words) {
        if (!lines.isEmpty()) {
            const QString joined = lines.last() + u' ' + word;
            if (width(joined) <= max) {
                lines.last() = joined;
                continue;
            }
        }
        lines.append(word);
    }
    return lines;
}

void ActionButton::press(QPointF p, bool touch) {
    TouchControl::press(p, touch);
}

void ActionButton::release(QPointF p, bool touch) {
    TouchControl::release(p, touch);
    // Sliding off before letting go cancels the action. Each kind of input is judged by the area
    // that accepted its press: the hit circle for touch, the whole rectangle for the mouse.
    const bool inside = touch ? hits(p) : QRectF(rect()).contains(p);
    if (inside)
        emit pressed(); // last: a receiver may take the ring down
}

void ActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPointF c = centre();
    const bool down = is_down();
    // Moves the origin to the centre, scales and moves it back, so the button grows around its
    // middle and not from its top left corner.
    p.translate(c);
    p.scale(_scale, _scale);
    p.translate(-c);
    p.setOpacity(_opacity);
    draw_disc(p, c, RADIUS, rgba(0.05, 0.06, 0.09, down ? 0.78 : 0.62));
    draw_ring(p, c, RADIUS, 48, 2.0, with_alpha(_tint, down ? 0.95 : 0.70), true);
    const QFont f = sized(font(), _size);
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(rgba(1, 1, 1, 0.95));
    const double line = _size + 2;
    // Centres the block of lines on the disc and then steps down to the first baseline. Two lines
    // at size 12 have a spacing of 14, so the baselines lie at -14 + 10.2 = -3.8 and at 10.2 from
    // the centre.
    const double first = c.y() - line * _lines.size() / 2.0 + 0.85 * _size;
    for (int i = 0; i < _lines.size(); ++i)
        p.drawText(QPointF(centred_x(fm, _lines.at(i)), first + i * line), _lines.at(i));
}
