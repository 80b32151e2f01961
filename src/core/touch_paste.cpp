#include "core/touch_paste.h"

#include "core/clock.h"
#include "core/touch_input.h"
#include "core/ui_kit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTouchEvent>
#include <QWindow>

#include <algorithm>

namespace {

// The finger id the left mouse button takes where it stands in for a finger.
constexpr int MOUSE_FINGER = -2;

constexpr int FONT_PX = 16;
constexpr QSize MIN_SIZE{96, 44};

bool is_field(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

// The widget of the application's top-level windows that window shows.
QWidget* widget_of(const QWindow* window) {
    const auto tops = QApplication::topLevelWidgets();
    const auto it = std::find_if(tops.begin(), tops.end(),
                                 [window](const QWidget* w) { return w->windowHandle() == window; });
    return it == tops.end() ? nullptr : *it;
}

// The widget that a press at global in window lands on (what gets the press, or the mouse event made
// up from it).
QWidget* widget_at(const QWindow* window, QPointF global) {
    QWidget* top = widget_of(window);
    if (!top)
        return nullptr;
    QWidget* child = top->childAt(top->mapFromGlobal(global.toPoint()));
    return child ? child : top;
}

QPushButton* make_button(QWidget* parent) {
    QPushButton* button = UiKit::floating_button(parent, TouchPaste::tr("붙여넣기"), MIN_SIZE);
    button->setObjectName(QStringLiteral("touch_paste_button"));
    return button;
}

} // namespace

// The application's touches (and, without a touch screen, its left mouse button), seen once per event
// as the platform hands them to a window and before any control gets them, passed to every node.
class PasteInput : public QObject {
public:
    // Made with the first node; it ends with the application.
    static PasteInput& get() {
        if (!_instance) {
            _instance = new PasteInput(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(_instance);
        }
        return *_instance;
    }
    // Null once the application has taken it down.
    static PasteInput* existing() { return _instance; }

    void add(TouchPaste* node) { _nodes.append(node); }
    void remove(TouchPaste* node) { _nodes.removeAll(node); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            if (watched->isWindowType())
                _touch(static_cast<QWindow*>(watched), static_cast<QTouchEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (watched->isWindowType())
                _mouse(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    // Every node sees the event (a field that left the screen has already hidden its button).
    template <typename Fn> void _each(Fn fn) {
        const QList<QPointer<TouchPaste>> nodes = _nodes;
        for (const QPointer<TouchPaste>& node : nodes) {
            if (node)
                fn(node.data());
        }
    }

    // Whether some node follows the left mouse button standing in for a finger.
    [[nodiscard]] bool _mouse_tracked() const {
        return std::any_of(_nodes.begin(), _nodes.end(), [](const QPointer<TouchPaste>& node) {
            return node && node->_finger == MOUSE_FINGER;
        });
    }

    void _touch(QWindow* window, QTouchEvent* touch) {
        if (touch->type() == QEvent::TouchCancel) {
            _each([](TouchPaste* node) { node->_drop_finger(); });
            return;
        }
        for (const QEventPoint& pt : touch->points()) {
            const QPointF at = pt.globalPosition();
            switch (pt.state()) {
            case QEventPoint::Pressed: {
                QWidget* under = widget_at(window, at);
                _each([&](TouchPaste* node) { node->_down(pt.id(), at, under); });
                break;
            }
            case QEventPoint::Updated:
                _each([&](TouchPaste* node) { node->_move(pt.id(), at); });
                break;
            case QEventPoint::Released:
                _each([&](TouchPaste* node) { node->_up(pt.id()); });
                break;
            default:
                break;
            }
        }
    }

    void _mouse(QWindow* window, QMouseEvent* e) {
        if (TouchInput::from_touch(e))
            return;
        if (e->type() != QEvent::MouseButtonPress && !_mouse_tracked())
            return;
        const QPointF at = e->globalPosition();
        if (e->type() == QEvent::MouseButtonPress) {
            if (e->button() != Qt::LeftButton || TouchInput::touch_screen())
                return;
            QWidget* under = widget_at(window, at);
            _each([&](TouchPaste* node) { node->_down(MOUSE_FINGER, at, under); });
        } else if (e->type() == QEvent::MouseMove) {
            _each([&](TouchPaste* node) { node->_move(MOUSE_FINGER, at); });
        } else if (e->button() == Qt::LeftButton) {
            _each([&](TouchPaste* node) { node->_up(MOUSE_FINGER); });
        }
    }

    static inline QPointer<PasteInput> _instance;
    QList<QPointer<TouchPaste>> _nodes;
};

namespace {

// Gives each line edit and text box its node as it is polished, which happens once, before it first
// shows, when the widget is whole.
class PasteHook : public QObject {
public:
    explicit PasteHook(QObject* owner) : QObject(owner) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            TouchPaste::attach(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

bool TouchPaste::wanted() {
    return TouchInput::touch_screen() || TouchInput::paste_forced();
}

void TouchPaste::attach(QWidget* field) {
    if (!field || !is_field(field) || of(field))
        return;
    new TouchPaste(field);
}

void TouchPaste::attach_tree(QWidget* root) {
    if (!root)
        return;
    attach(root);
    const auto all = root->findChildren<QWidget*>();
    for (QWidget* w : all)
        attach(w);
}

QObject* TouchPaste::watch(QObject* owner) {
    return new PasteHook(owner);
}

TouchPaste* TouchPaste::of(const QWidget* field) {
    return field ? field->findChild<TouchPaste*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TouchPaste::TouchPaste(QWidget* field) : QObject(field), _field(field) {
    _frame.setInterval(FRAME_MS);
    connect(&_frame, &QTimer::timeout, this, &TouchPaste::frame);
    field->installEventFilter(this);
    PasteInput::get().add(this);
}

TouchPaste::~TouchPaste() {
    if (PasteInput* input = PasteInput::existing())
        input->remove(this);
    delete _button.data();
}

bool TouchPaste::eventFilter(QObject* watched, QEvent* event) {
    // A field that leaves the screen (its dialog closes) takes its button along at once.
    if (watched == _field && event->type() == QEvent::Hide) {
        if (_button)
            _button->hide();
        _drop_finger();
    }
    return false;
}

bool TouchPaste::_editable() const {
    if (!_field || !_field->isEnabled())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(_field))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(_field))
        return !plain->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(_field))
        return !text->isReadOnly();
    return false;
}

bool TouchPaste::_on_screen() const {
    return _field && _field->isVisible();
}

bool TouchPaste::_on_field(QPointF global, const QWidget* under) const {
    const QRect area(_field->mapToGlobal(QPoint(0, 0)), _field->size());
    if (!QRectF(area).contains(global))
        return false;
    // Something laid over the field (a dialog over the screen) takes the touch for itself.
    return under && (under == _field || _field->isAncestorOf(under));
}

bool TouchPaste::_near_button(QPointF global) const {
    if (!_button || !_button->isVisible())
        return false;
    const QRect shown(_button->mapToGlobal(QPoint(0, 0)), _button->size());
    return QRectF(shown.adjusted(-KEEP, -KEEP, KEEP, KEEP)).contains(global);
}

void TouchPaste::_down(int finger, QPointF global, const QWidget* under) {
    if (_near_button(global))
        return; // the button's own touch
    if (_button)
        _button->hide();
    if (_finger != NO_FINGER || !_editable() || !_on_field(global, under))
        return;
    _finger = finger;
    _press_point = global;
    _press_ms = _now();
    _moved = false;
    _frame.start();
}

void TouchPaste::_move(int finger, QPointF global) {
    if (finger != _finger || _moved)
        return;
    const QPointF d = global - _press_point;
    if (d.x() * d.x() + d.y() * d.y() > double(SLOP) * SLOP) {
        // A moved finger never shows the button; it stays tracked until it lifts, so that no other
        // finger starts a long press meanwhile.
        _moved = true;
        _frame.stop();
    }
}

void TouchPaste::_up(int finger) {
    if (finger == _finger)
        _drop_finger();
}

void TouchPaste::_drop_finger() {
    _finger = NO_FINGER;
    _frame.stop();
}

void TouchPaste::frame() {
    if (_finger == NO_FINGER || _moved)
        return;
    if (!_on_screen()) {
        _drop_finger();
        return;
    }
    if (_now() - _press_ms < TouchInput::LONG_PRESS_MS)
        return;
    _drop_finger();
    _show_at(_press_point);
}

void TouchPaste::_show_at(QPointF global) {
    QWidget* window = _field->window();
    if (!_button) {
        _button = make_button(window);
        connect(_button, &QPushButton::clicked, this, &TouchPaste::paste);
    } else if (_button->parentWidget() != window)
        _button->setParent(window);
    _field->setFocus(Qt::OtherFocusReason);

    QFont font = _field->font();
    font.setPixelSize(FONT_PX);
    _button->setFont(font);
    const QSize size = _button->sizeHint().expandedTo(_button->minimumSize());
    _button->resize(size);

    // Centred above the finger; below it where above would leave the window; inside the sides.
    const QPoint p = window->mapFromGlobal(global.toPoint());
    int x = p.x() - size.width() / 2;
    int y = p.y() - size.height() - LIFT;
    if (y < INSET)
        y = p.y() + LIFT;
    x = std::max(INSET, std::min(x, window->width() - size.width() - INSET));
    _button->move(x, y);
    _button->raise();
    _button->show();
}

void TouchPaste::paste() {
    if (_button)
        _button->hide();
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty() || !_editable())
        return;
    _field->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(_field)) {
        QString one = clip;
        one.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Committed as an input method commits typed text: the selection goes, the text lands at the
        // caret under the field's length and validator rules, and the field reports an edit, as after
        // typing.
        QInputMethodEvent commit;
        commit.setCommitString(one.trimmed());
        QCoreApplication::sendEvent(line, &commit);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(_field)) {
        plain->insertPlainText(clip);
    } else if (auto* text = qobject_cast<QTextEdit*>(_field)) {
        text->insertPlainText(clip);
    }
}

qint64 TouchPaste::_now() const {
    return (clock ? clock : &Clock::system())->mono_ms();
}
