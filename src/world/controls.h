#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QFontMetricsF;
class QMouseEvent;
class QPainter;
class QVariantAnimation;

// The on-screen controls of the office view: the joystick, the poke button (a push button while the
// menu's employee can be pushed), the phone button (a laptop on desktops) and the round action buttons
// of the menu ring. Each draws itself and takes its own touches: a press in its hit area holds it with
// that one finger (QEventPoint::id), whose drags and release alone concern it afterwards, so one finger
// on the joystick and another on a button work at once. A press outside the hit area is left to the
// view below. The mouse works only on a desktop: with a touch screen, and for every mouse event made
// up from a touch, mouse events are swallowed. Hiding a control ends its hold.
class TouchControl : public QWidget {
    Q_OBJECT

public:
    TouchControl(int side, double hit_radius, QWidget* parent = nullptr);

    // The finger that holds the control (a touch point id), -1 for none.
    [[nodiscard]] int finger() const { return _finger; }
    // Held by a finger or the mouse: the pressed look.
    [[nodiscard]] bool is_down() const { return _down; }
    // Whether a touch at p (widget coordinates) lies in the hit area: within the hit radius of the
    // centre, or the whole square when the radius is 0.
    [[nodiscard]] bool hits(QPointF p) const;
    [[nodiscard]] QPointF centre() const { return QRectF(rect()).center(); }

    // Whether the platform has a touch screen now.
    [[nodiscard]] static bool has_touch_screen();
    // A mouse event that a touch made, or any mouse event on a device with a touch screen.
    [[nodiscard]] static bool is_touch_mouse(const QMouseEvent* event);

signals:
    // The control fired (poke and phone on press, action buttons on release over themselves).
    void pressed();

protected:
    // A touch or primary-button press in the control (mouse: anywhere in its square).
    virtual void press(QPointF p, bool touch);
    virtual void drag(QPointF p, bool touch);
    // The holding finger or the primary button went up at p.
    virtual void release(QPointF p, bool touch);
    // The hold ended without a release (hidden, cancelled).
    virtual void drop();
    // Whether the mouse may press the control at all (it is still swallowed when not).
    [[nodiscard]] virtual bool takes_mouse() const { return true; }
    void set_down(bool down);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Shared drawing: a disc, and a ring drawn as a closed line of `segments` straight pieces.
    static void draw_disc(QPainter& p, QPointF c, double r, const QColor& colour);
    static void draw_ring(QPainter& p, QPointF c, double r, int segments, double width, const QColor& colour,
                          bool antialiased);
    // A text's horizontal start that centres it across the control.
    [[nodiscard]] double centred_x(const QFontMetricsF& fm, const QString& text) const;

private:
    void _end_hold();

    double _hit = 0.0;
    int _finger = -1;
    bool _mouse = false;
    bool _down = false;
};

// Movement by thumb: the knob follows the finger up to the rim (52 from the centre); `vector` is the
// knob's offset over 52, zero inside the dead zone (length 0.15 or less).
class Joystick : public TouchControl {
    Q_OBJECT

public:
    static constexpr int SIDE = 128;
    static constexpr double RADIUS = 52.0;
    static constexpr double KNOB = 24.0;
    static constexpr double DEAD_ZONE = 0.15;

    explicit Joystick(QWidget* parent = nullptr);

    [[nodiscard]] QPointF vector() const { return _vector; }
    [[nodiscard]] QPointF knob() const { return _knob; }

protected:
    void press(QPointF p, bool touch) override;
    void drag(QPointF p, bool touch) override;
    void release(QPointF p, bool touch) override;
    void drop() override;
    [[nodiscard]] bool takes_mouse() const override { return false; }
    void paintEvent(QPaintEvent* event) override;

private:
    void _follow(QPointF p);
    void _reset();

    QPointF _knob;
    QPointF _vector;
};

// The poke button; the view turns it into the push button ("밀기" with the push strip) while the menu's
// employee can be pushed. Fires on press.
class PokeButton : public TouchControl {
    Q_OBJECT

public:
    static constexpr int SIDE = 88;
    static constexpr double RADIUS = 40.0;
    static constexpr double HIT = 46.0;
    // The strips hold 24 x 16 frames side by side; the button shows the second one.
    static constexpr int FRAME_W = 24;
    static constexpr int FRAME_H = 16;

    explicit PokeButton(QWidget* parent = nullptr);

    [[nodiscard]] QString label() const { return _label; }
    [[nodiscard]] bool is_push() const { return _push; }
    // Shows text with the push strip (push) or the poke strip; an unchanged text changes nothing.
    void set_label(const QString& text, bool push = false);
    // The frame the button shows of the poke or push strip (null when the art is missing).
    [[nodiscard]] static QImage frame(bool push);

protected:
    void press(QPointF p, bool touch) override;
    void release(QPointF p, bool touch) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
    bool _push = false;
};

// Opens the phone, or the laptop on desktops (the `laptop` flag, set by the shell). Fires on press.
class PhoneButton : public TouchControl {
    Q_OBJECT
    Q_PROPERTY(bool laptop READ laptop WRITE set_laptop)

public:
    static constexpr int SIDE = 72;
    static constexpr double RADIUS = 32.0;
    static constexpr double HIT = 38.0;

    explicit PhoneButton(QWidget* parent = nullptr);

    [[nodiscard]] bool laptop() const { return _laptop; }
    void set_laptop(bool laptop);
    [[nodiscard]] QString caption() const;
    // The picture, one image pixel per picture pixel: the phone 11 x 17, the laptop 17 x 12.
    [[nodiscard]] static QImage picture(bool laptop);
    // The screen's shade at t (0 at its top row, 1 at the bottom).
    [[nodiscard]] static QColor screen_colour(double t);

protected:
    void press(QPointF p, bool touch) override;
    void release(QPointF p, bool touch) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool _laptop = false;
};

// One round button of the menu ring; it grows in when made and fires when released over itself.
class ActionButton : public TouchControl {
    Q_OBJECT

public:
    static constexpr int SIDE = 58;
    static constexpr double RADIUS = 27.0;
    static constexpr double HIT = 31.0;
    static constexpr double WRAP_WIDTH = 44.0;
    static inline const QColor DEFAULT_TINT = QColor::fromRgbF(1.0f, 0.86f, 0.5f);

    ActionButton(const QString& label, const QColor& tint, const QString& key, QWidget* parent = nullptr);

    [[nodiscard]] QString label() const { return _label; }
    [[nodiscard]] QColor tint() const { return _tint; }
    // What the ring knows it by: id|label|color.
    [[nodiscard]] QString key() const { return _key; }
    // The label's lines and their font size.
    [[nodiscard]] QStringList lines() const { return _lines; }
    [[nodiscard]] int label_size() const { return _size; }
    // The appearing: scale 0.55 -> 1 and opacity 0 -> 1.
    [[nodiscard]] double appear_scale() const { return _scale; }
    [[nodiscard]] double appear_opacity() const { return _opacity; }

    // Words joined greedily into lines no wider than `max` by `width`.
    [[nodiscard]] static QStringList wrap(const QString& label,
                                          const std::function<double(const QString&)>& width, double max);

protected:
    void press(QPointF p, bool touch) override;
    void release(QPointF p, bool touch) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
    QColor _tint;
    QString _key;
    QStringList _lines;
    int _size = 12;
    double _scale = 0.55;
    double _opacity = 0.0;
};
