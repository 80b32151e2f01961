// The view's on-screen controls (joystick, poke, phone), the action menu's panel and ring, and the
// scripted walk of the debug hooks.
#include "world/controls.h"
#include "world/world_view.h"

#include <QFrame>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr double RING_B = ActionButton::RADIUS; // 27
constexpr double PANEL_MARGIN = 6.0;
constexpr int PANEL_MIN_HEADER = 150;
// In world pixels, unlike the panel sizes above: it is added to the laptop's anchor before the
// conversion to view units, so the drop grows with the zoom.
constexpr double LAPTOP_DROP = 34.0;

// A panel of the action menu: a dark rounded box with a thin gold border.
class MenuPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgbF(1.0f, 0.88f, 0.4f, 0.7f), 1.0));
        p.setBrush(QColor::fromRgbF(0.07f, 0.08f, 0.11f, 0.82f));
        // The half-unit inset keeps the 1-wide border whole: a pen is centred on its path, so a
        // box drawn on the widget's very edge would lose the outer half of its line.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Makes one text line of the menu panel. The alpha goes into the style sheet on the 0-255 scale,
// so a colour made with alpha 0.85 is written as 217.
QLabel* panel_label(QWidget* parent, const QString& text, const QColor& colour) {
    auto* label = new QLabel(parent);
    // Plain text is forced because a QLabel otherwise guesses the format, and a name or hint
    // holding something like "<b>" would be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4); background: transparent;")
                             .arg(colour.red())
                             .arg(colour.green())
                             .arg(colour.blue())
                             .arg(colour.alpha()));
    return label;
}

// A record's `color`: "#rrggbb" (or a colour name), [r, g, b(, a)] or {r, g, b, a?} on a 0-1 scale.
std::optional<QColor> menu_colour(const QJsonValue& v) {
    // One channel: anything that is not a finite number takes the fallback, the rest is clamped to
    // 0-1. So [2, "x", 0.5] gives red 1, green 0, blue 0.5.
    const auto unit = [](const QJsonValue& x, double fallback) {
        const double d = x.isDouble() ? x.toDouble() : fallback;
        return float(std::clamp(std::isfinite(d) ? d : fallback, 0.0, 1.0));
    };
    if (v.isString()) {
        const QColor c = QColor::fromString(v.toString());
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    }
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        // Two or five entries make no colour, and the caller then uses its default tint. With
        // three entries a.at(3) is undefined, which unit() turns into alpha 1.
        if (a.size() < 3 || a.size() > 4)
            return std::nullopt;
        return QColor::fromRgbF(unit(a.at(0), 0), unit(a.at(1), 0), unit(a.at(2), 0), unit(a.at(3), 1));
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        return QColor::fromRgbF(unit(o.value(QStringLiteral("r")), 0), unit(o.value(QStringLiteral("g")), 0),
                                unit(o.value(QStringLiteral("b")), 0), unit(o.value(QStringLiteral("a")), 1));
    }
    return std::nullopt;
}

// The colour's text form for the ring keys. It compares spelling, not the resulting colour:
// "#ff0000" and [1,0,0] differ, which costs no more than a rebuild of the buttons. A missing
// colour and null give the same empty key, as both end in the default tint.
QString colour_key(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull())
        return {};
    if (v.isString())
        return v.toString();
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    return v.toVariant().toString();
}

QPointF centre_of(const QWidget* w) {
    // The detour through QRectF matters: QRect::center() works in whole numbers and gives 63 for a
    // side of 128 starting at 0, where the true middle is 64.
    return QRectF(w->geometry()).center();
}

// Runs the steps of a scripted walk one after another, pressing each direction in `held` for its time.
class DemoWalk : public QObject {
public:
    // `held` is borrowed and must outlive the running timer. The view passes its own set and is
    // also the parent. Destroying a walk in mid-step does not take its key out of the set; whoever
    // deletes it has to do that.
    DemoWalk(QList<std::pair<int, double>> steps, QSet<int>* held, QObject* parent)
        : QObject(parent), _steps(std::move(steps)), _held(held) {
        _timer.setSingleShot(true);
        connect(&_timer, &QTimer::timeout, this, [this] {
            // The old key is released before the next step presses its own. The other way round,
            // "left:1,left:1" would insert a key that is already there and then remove it, losing
            // the second step.
            if (_key != 0)
                _held->remove(_key);
            _key = 0;
            _next();
        });
    }
    void start() { _next(); }

private:
    // Presses the next step's key and arms the timer, whose timeout calls back here. After the
    // last step nothing is armed and the finished walk stays idle until it is replaced or the view
    // goes.
    void _next() {
        if (_at >= _steps.size())
            return;
        const auto [key, seconds] = _steps.at(_at++);
        _key = key;
        if (key != 0)
            _held->insert(key);
        // Even a step of 0 seconds goes through the timer, so a long script does not recurse. The
        // longest step from demo_steps, 3600 s, is 3,600,000 ms and fits an int.
        _timer.start(int(std::lround(seconds * 1000.0)));
    }

    QList<std::pair<int, double>> _steps;
    QSet<int>* _held;
    QTimer _timer;
    int _at = 0;
    int _key = 0;
};
} // namespace

// --- Controls
// ------------------------------------------------------------------------------------------------

void WorldView::_make_controls() {
    // Decided once, when the controls are made; _show_controls reads the stored answer from then
    // on.
    _touch_ui =
        TouchControl::has_touch_screen() || qEnvironmentVariable("OFFICE_JOYSTICK") == QLatin1String("1");
    _joystick = new Joystick(this);
    _poke = new PokeButton(this);
    connect(_poke, &PokeButton::pressed, this, &WorldView::poke);
    _phone = new PhoneButton(this);
    connect(_phone, &PhoneButton::pressed, this, &WorldView::phone_pressed);
    // The zoom column lies above the controls; the ring's buttons, made later, above everything.
    if (_zoom_column)
        _zoom_column->raise();
    _show_controls();
}

void WorldView::_place_buttons() {
    // The poke button stands for all three controls here and in the methods below: they are
    // created together, so the joystick and phone pointers need no test of their own.
    if (!_poke)
        return;
    // An inset missing from the object reads as 0.
    const auto side = [this](const char* key) { return _inset.value(QLatin1String(key)).toDouble(); };
    const double w = width();
    const double h = height();
    const double bottom = side("bottom");
    _joystick->move(int(std::lround(12 + side("left"))), int(std::lround(h - JOYSTICK_SIDE - 12 - bottom)));
    // The poke button sits on the joystick's middle line, whether the joystick shows or not.
    const QPointF poke_c(w - 12 - side("right") - POKE_SIDE / 2.0, h - JOYSTICK_SIDE / 2.0 - 12 - bottom);
    _poke->move((poke_c - QPointF(POKE_SIDE / 2.0, POKE_SIDE / 2.0)).toPoint());

    // The phone button on the arc left of and above the poke button, clear of the joystick.
    constexpr double ARC = PokeButton::RADIUS + PhoneButton::RADIUS + 8;  // 80
    constexpr double CLEAR = Joystick::RADIUS + PhoneButton::RADIUS + 10; // 94
    // Angles run clockwise on screen because y grows downward: 180 is left of the poke button, 270
    // straight above it. Without a joystick in the way the phone button sits at the left.
    double angle = 180.0;
    if (!_joystick->isHidden()) {
        const QPointF joy_c = centre_of(_joystick);
        angle = 270.0;
        // Climbs the arc in steps of 5 degrees and takes the first place far enough from the
        // joystick; if none is, 270 remains. In a view 240 wide without insets the two centres are
        // 108 apart: at 235 degrees the phone button is about 90 from the joystick's centre, at
        // 240 about 97, so 240 wins.
        for (int a = 180; a <= 270; a += 5) {
            const double r = qDegreesToRadians(double(a));
            const QPointF d = poke_c + ARC * QPointF(std::cos(r), std::sin(r)) - joy_c;
            if (std::hypot(d.x(), d.y()) >= CLEAR) {
                angle = a;
                break;
            }
        }
    }
    const double r = qDegreesToRadians(angle);
    const QPointF phone_c = poke_c + ARC * QPointF(std::cos(r), std::sin(r));
    _phone->move((phone_c - QPointF(PHONE_SIDE / 2.0, PHONE_SIDE / 2.0)).toPoint());
}

void WorldView::_show_controls() {
    if (!_poke)
        return;
    // Visibility is set before placing, since the phone button's angle depends on whether the
    // joystick is hidden. The menu comes last because its ring is centred on the poke button and
    // avoids the other two.
    _joystick->setVisible(_input_enabled && _touch_ui);
    _poke->setVisible(_input_enabled);
    _phone->setVisible(_input_enabled && _phone_allowed);
    _place_buttons();
    _place_menu();
}

QPointF WorldView::_joystick_vector() const {
    // isHidden() tells whether the control itself was hidden, while isVisible() would also be
    // false as long as the view is not on screen. The layout code relies on the same difference.
    return _joystick && !_joystick->isHidden() ? _joystick->vector() : QPointF();
}

void WorldView::set_phone_allowed(bool allowed) {
    _phone_allowed = allowed;
    // Goes through the full placement because a phone button that appears or disappears changes
    // which ring slots are free.
    _show_controls();
}

QRect WorldView::poke_rect() const {
    return _poke && !_poke->isHidden() ? _poke->geometry() : QRect();
}
QRect WorldView::phone_rect() const {
    return _phone && !_phone->isHidden() ? _phone->geometry() : QRect();
}
QRect WorldView::joystick_rect() const {
    return _joystick && !_joystick->isHidden() ? _joystick->geometry() : QRect();
}

void WorldView::set_ring_clear(const QRect& clear) {
    if (clear == _ring_clear)
        return;
    _ring_clear = clear;
    _place_ring();
}

// --- The menu
// ------------------------------------------------------------------------------------------------

void WorldView::set_menu(const QString& kind, const QString& emp_name, const QString& header,
                         const QJsonArray& actions) {
    // Everything the menu shows, as one string, so that repeated calls with equal data are
    // recognised. JSON objects keep their keys sorted, so the order in which a record was filled
    // makes no difference.
    const QString signature =
        QStringList{kind, emp_name, header,
                    QString::fromUtf8(QJsonDocument(actions).toJson(QJsonDocument::Compact))}
            .join(u'|');
    _menu_kind = kind;
    _menu_name = emp_name;
    bool dismiss = false;
    for (const QJsonValue& v : actions)
        dismiss = dismiss || v.toObject().value(QStringLiteral("id")).toString() == QLatin1String("dismiss");
    // An employee becomes the push target when one of the actions has the id "dismiss", even a
    // disabled one. This and the label come before the early return below, because whether the
    // world allows the push can change while the menu stays the same.
    _push_target = kind == QLatin1String("employee") && dismiss ? emp_name : QString();
    _refresh_poke_label();
    if (signature == _menu_signature && _panel) {
        _place_menu();
        return;
    }
    _menu_signature = signature;

    QStringList hints;
    QList<QJsonObject> live;
    for (const QJsonValue& v : actions) {
        if (!v.isObject())
            continue; // not a record
        const QJsonObject a = v.toObject();
        // For example {label: "Busy", disabled: true} becomes a hint line in the panel, and {id:
        // "talk", label: "Talk"} a button of the ring.
        if (a.value(QStringLiteral("disabled")).toBool() ||
            a.value(QStringLiteral("id")).toString().isEmpty())
            hints.append(a.value(QStringLiteral("label")).toString());
        else
            live.append(a);
    }

    if (_panel) {
        _panel->hide();
        _panel->deleteLater();
    }
    auto* panel = new MenuPanel(this);
    panel->setObjectName(QStringLiteral("menu_panel"));
    // Clicks on the panel and its labels fall through to the floor beneath.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(int(PANEL_MARGIN), int(PANEL_MARGIN), int(PANEL_MARGIN), int(PANEL_MARGIN));
    column->setSpacing(2);
    QLabel* head = panel_label(panel, header, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.85f));
    head->setObjectName(QStringLiteral("menu_header"));
    head->setWordWrap(true);
    head->setMinimumWidth(PANEL_MIN_HEADER);
    head->setVisible(!header.isEmpty());
    column->addWidget(head);
    int inner = PANEL_MIN_HEADER;
    for (const QString& hint : std::as_const(hints)) {
        QLabel* line = panel_label(panel, hint, QColor::fromRgbF(1.0f, 0.86f, 0.5f, 0.85f));
        line->setObjectName(QStringLiteral("menu_hint"));
        column->addWidget(line);
        inner = std::max(inner, line->sizeHint().width());
    }
    // Its natural size: as wide as the widest hint (the header wraps within it, at least 150 wide).
    const int panel_w = inner + int(2 * PANEL_MARGIN);
    column->activate();
    const int panel_h =
        panel->hasHeightForWidth() ? panel->heightForWidth(panel_w) : panel->sizeHint().height();
    panel->resize(panel_w, panel_h);
    panel->lower(); // beneath the controls, over the floor
    // A menu with buttons alone shows no empty box. The hidden panel is still kept in _panel,
    // since the early return above needs it to recognise an unchanged menu.
    panel->setVisible(!header.isEmpty() || !hints.isEmpty());
    _panel = panel;

    QStringList keys;
    for (const QJsonObject& a : std::as_const(live))
        keys.append(QStringList{a.value(QStringLiteral("id")).toString(),
                                a.value(QStringLiteral("label")).toString(),
                                colour_key(a.value(QStringLiteral("color")))}
                        .join(u'|'));
    // The buttons are rebuilt only when an id, label, colour or the order changes. A new header or
    // hint replaces the panel alone, so a button being held down at that moment survives.
    if (keys != _ring_keys) {
        for (const QPointer<ActionButton>& b : std::as_const(_ring)) {
            if (b) {
                // Later: the release that fired it may still be on the stack.
                b->hide();
                b->deleteLater();
            }
        }
        _ring.clear();
        for (int i = 0; i < live.size(); ++i) {
            const QJsonObject& a = live.at(i);
            const QString id = a.value(QStringLiteral("id")).toString();
            auto* b = new ActionButton(
                a.value(QStringLiteral("label")).toString(),
                menu_colour(a.value(QStringLiteral("color"))).value_or(ActionButton::DEFAULT_TINT),
                keys.at(i), this);
            connect(b, &ActionButton::pressed, this, [this, id] { emit menu_action(id); });
            b->raise();
            _ring.append(b);
        }
        _ring_keys = keys;
    }
    _place_menu();
}

void WorldView::clear_menu() {
    if (_panel) {
        _panel->hide();
        _panel->deleteLater();
    }
    // deleteLater() leaves the object alive until the event loop runs, so the pointer must be
    // cleared by hand; otherwise menu_panel() and _place_menu would still find the old panel.
    _panel = nullptr;
    for (const QPointer<ActionButton>& b : std::as_const(_ring)) {
        if (b) {
            b->hide();
            b->deleteLater();
        }
    }
    _ring.clear();
    // Must be emptied along with the ring: with the old keys left, a next menu with the same
    // actions would look unchanged and get no buttons.
    _ring_keys.clear();
    _menu_kind.clear();
    _menu_name.clear();
    _menu_signature.clear();
}

void WorldView::_refresh_poke_label() {
    if (!_poke)
        return;
    const bool push = !_push_target.isEmpty() && _office && _office->can_push(_push_target);
    _poke->set_label(push ? tr("밀기") : tr("건드리기"), push);
}

void WorldView::poke() {
    // The world is asked at the moment of the press; the label on the button plays no part in the
    // choice.
    if (!_input_enabled || !_office)
        return;
    // A push the world refuses (nobody behind him is free, out of reach) falls back to a poke.
    if (!_push_target.isEmpty() && _office->push_employee(_push_target))
        return;
    _office->poke();
}

void WorldView::_place_menu() {
    // Comes before the early return, because the ring hangs on the poke button and needs neither a
    // panel nor a world.
    _place_ring();
    if (!_panel || !_office)
        return;
    const double top = _reserved_top + 4;
    const double w = _panel->width();
    const double h = _panel->height();
    QPointF anchor;
    double gap = 6;
    if (_menu_kind == QLatin1String("employee")) {
        anchor = _office->employee_head(_menu_name);
        gap = 20;
    } else if (_menu_kind == QLatin1String("laptop")) {
        anchor = _office->laptop_anchor(_menu_name);
    } else if (_menu_kind == QLatin1String("boss_laptop")) {
        anchor = _office->boss_desk_anchor();
    } else if (_menu_kind == QLatin1String("chair")) {
        anchor = _office->boss_chair_anchor();
    } else {
        return; // a kind without a place of its own stays where it is
    }
    const QPointF p = world_to_local(anchor);
    // Centred on the anchor and kept 4 from the sides. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires; a panel wider than the view starts
    // at 4.
    const double x = std::clamp(p.x() - w / 2, 4.0, std::max(4.0, width() - w - 4));
    // Above the anchor by default: an employee's head at y 200 and a panel 40 high give 200 - 20 -
    // 40 = 140. With the head at 50 the result is -10, above the free band, and the branch below
    // moves the panel under the feet.
    double y = p.y() - gap - h;
    if (_menu_kind == QLatin1String("laptop")) {
        y = world_to_local(anchor + QPointF(0, LAPTOP_DROP)).y() + 6;
    } else if (y < top) {
        // Too high up: under the employee's feet, or under the desk or chair.
        y = _menu_kind == QLatin1String("employee")
                ? world_to_local(_office->employee_feet(_menu_name)).y() + 6
                : p.y() + 6;
    }
    // Applied after the choice of side, so a panel moved downward also stays between the shell's
    // bars. If the band is too low for it, the top edge wins.
    y = std::clamp(y, top, std::max(top, height() - _reserved_bottom - h - 4));
    _panel->move(int(std::lround(x)), int(std::lround(y)));
}

void WorldView::_place_ring() {
    if (_ring.isEmpty() || !_poke)
        return;
    struct Slot {
        double radius;
        double angle;
    };
    constexpr double B = RING_B;
    constexpr double R1 = PokeButton::RADIUS + B + 12; // 79
    constexpr double R2 = R1 + 2 * B + 8;              // 141
    constexpr double R3 = R2 + 2 * B + 8;              // 203
    // Slots in order of preference, as distance and angle from the poke button's centre; {R1, 270}
    // is 79 straight above it. The angles stay between left and up because the button sits in the
    // bottom right corner.
    static constexpr Slot SLOTS[] = {{R1, 270}, {R1, 225}, {R1, 180}, {R2, 270}, {R2, 245},
                                     {R2, 220}, {R2, 195}, {R2, 170}, {R3, 265}, {R3, 245},
                                     {R3, 225}, {R3, 205}, {R3, 185}};
    constexpr int COUNT = int(std::size(SLOTS));

    const QPointF c = centre_of(_poke);
    const bool shown = !_poke->isHidden();
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    const std::optional<QRectF> joy =
        _joystick->isHidden() ? std::nullopt
                              : std::optional<QRectF>(QRectF(_joystick->geometry()).adjusted(-4, -4, 4, 4));
    const std::optional<QRectF> phone =
        _phone->isHidden() ? std::nullopt
                           : std::optional<QRectF>(QRectF(_phone->geometry()).adjusted(-2, -2, 2, 2));
    const std::optional<QRectF> clear =
        _ring_clear.isEmpty() ? std::nullopt : std::optional<QRectF>(QRectF(_ring_clear).adjusted(-2, -2, 2, 2));
    QList<QPointF> placed;
    // Shared by all buttons and only moving forward. A slot refused once need not be tried again:
    // the obstacles are the same for the next button, and the list of placed ones only grows.
    int next = 0;
    for (const QPointer<ActionButton>& b : std::as_const(_ring)) {
        if (!b)
            continue;
        b->setVisible(shown);
        std::optional<QPointF> at;
        while (!at && next < COUNT) {
            const Slot& s = SLOTS[next++];
            const double r = qDegreesToRadians(s.angle);
            const QPointF p = c + s.radius * QPointF(std::cos(r), std::sin(r));
            const QRectF square(p - QPointF(B, B), QSizeF(2 * B, 2 * B));
            // With a 72-wide phone button at the left, the inner slots at 225 and 180 touch it, so
            // the second button goes to the next ring, 141 straight above.
            if (!area.contains(square) || (joy && square.intersects(*joy)) ||
                (phone && square.intersects(*phone)) || (clear && square.intersects(*clear)))
                continue;
            const bool crowded = std::any_of(placed.begin(), placed.end(), [&p](QPointF q) {
                // Centres must be 58 apart. The closest pair in the table, neighbours on the inner
                // ring, is about 60 apart and passes; changed radii or angles have to keep to
                // this.
                return std::hypot(p.x() - q.x(), p.y() - q.y()) < 2 * B + 4;
            });
            if (!crowded)
                at = p;
        }
        // Out of slots: stacked upward over the one before (over the poke button for the first).
        const QPointF point = at ? *at : (placed.isEmpty() ? c : placed.last()) - QPointF(0, 2 * B + 6);
        placed.append(point);
        b->move((point - QPointF(ActionButton::SIDE / 2.0, ActionButton::SIDE / 2.0)).toPoint());
    }
}

QWidget* WorldView::menu_panel() const {
    return _panel;
}

QList<ActionButton*> WorldView::ring() const {
    QList<ActionButton*> out;
    // In the order of the menu's actions.
    for (const QPointer<ActionButton>& b : _ring)
        if (b)
            out.append(b);
    return out;
}

// --- Scripted walk
// -------------------------------------------------------------------------------------------

QList<std::pair<int, double>> WorldView::demo_steps(const QString& script) {
    QList<std::pair<int, double>> steps;
    for (const QString& step : script.split(u',')) {
        if (step.trimmed().isEmpty())
            continue;
        const QStringList parts = step.split(u':');
        if (parts.size() != 2)
            continue;
        const QString word = parts.at(0).trimmed();
        int key = 0;
        if (word == QLatin1String("left"))
            key = Qt::Key_Left;
        else if (word == QLatin1String("right"))
            key = Qt::Key_Right;
        else if (word == QLatin1String("up"))
            key = Qt::Key_Up;
        else if (word == QLatin1String("down"))
            key = Qt::Key_Down;
        else if (word != QLatin1String("wait"))
            continue; // names no movement
        bool ok = false;
        double seconds = parts.at(1).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0)
            seconds = 0;
        // "up:-1" is kept as a step of 0 seconds, and "up:99999" is cut to 3600.
        steps.append({key, std::min(seconds, DEMO_MAX_SECONDS)});
    }
    return steps;
}

void WorldView::demo_walk(const QString& script) {
    delete _demo; // a new walk replaces the one still going
    _demo = nullptr;
    // The deleted walk may have left its key in the set, and the boss would go on walking. This
    // has to happen before start(), which presses the first key at once.
    _demo_held.clear();
    auto* walk = new DemoWalk(demo_steps(script), &_demo_held, this);
    _demo = walk;
    walk->start();
}
