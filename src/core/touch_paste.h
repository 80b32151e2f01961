#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class Clock;

// The floating paste button of one text field or text box, for touch screens, where a field has no
// context menu to paste from. Holding a finger still on an editable field for
// TouchInput::LONG_PRESS_MS shows the button above the finger (while the finger is still down);
// pressing it puts the clipboard's text into the field. A single-line field gets the text as one line:
// every CR and LF becomes a blank and blanks are trimmed at both ends. Any later touch outside the
// button and farther than KEEP from its edge hides it, as does the field leaving the screen.
//
// Every node watches the touches of the whole application before the controls get them, and never
// takes one: the field and the button get their touches (and the mouse events made up from them) as
// always. Without a touch screen (the paste buttons asked for by OFFICE_TOUCH_PASTE) the left mouse
// button stands in for the finger, so that the button can be tried on a desktop.
class TouchPaste : public QObject {
    Q_OBJECT

public:
    static constexpr int SLOP = 12; // a touch that moved farther than this from its press shows nothing
    static constexpr int KEEP = 8;  // a touch this close around the shown button neither hides nor pastes
    static constexpr int LIFT = 56; // the button's distance above the finger (below it near the top)
    static constexpr int INSET = 4; // the button's least distance from the window's edges
    static constexpr int FRAME_MS = 16;

    // Whether paste buttons are wanted: on a touch screen, or when OFFICE_TOUCH_PASTE is set.
    [[nodiscard]] static bool wanted();
    // Gives field its paste node when it is a line edit or a text box that has none yet; anything else,
    // and a field that has its node, is left alone.
    static void attach(QWidget* field);
    // Attaches a node to every line edit and text box under root, root included.
    static void attach_tree(QWidget* root);
    // A hook, owned by owner, that gives every line edit and text box of the application its paste node
    // when it is first made ready to show (polished), also those created later. It ends with its owner.
    static QObject* watch(QObject* owner);
    // The node of field, or null.
    [[nodiscard]] static TouchPaste* of(const QWidget* field);

    // The time of the long press; tests put a FakeClock here. Null is the system clock.
    static inline const Clock* clock = nullptr;

    ~TouchPaste() override;

    [[nodiscard]] QWidget* field() const { return _field; }
    // The button, made when it first shows (null until then); it lives in the field's window, outside
    // any layout, above everything else.
    [[nodiscard]] QPushButton* button() const { return _button; }

    // Hides the button and puts the clipboard's text into the field at the caret, replacing a selection,
    // as if it had been typed. An empty clipboard or a field that cannot be edited is left as it is.
    void paste();
    // One frame of the long press (what the frame timer calls): shows the button once the tracked
    // finger has been held still for TouchInput::LONG_PRESS_MS.
    void frame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PasteInput;
    explicit TouchPaste(QWidget* field);

    [[nodiscard]] bool _editable() const;
    [[nodiscard]] bool _on_screen() const;
    [[nodiscard]] bool _on_field(QPointF global, const QWidget* under) const;
    [[nodiscard]] bool _near_button(QPointF global) const;
    void _down(int finger, QPointF global, const QWidget* under);
    void _move(int finger, QPointF global);
    void _up(int finger);
    void _drop_finger();
    void _show_at(QPointF global);
    [[nodiscard]] qint64 _now() const;

    static constexpr int NO_FINGER = -1;

    QPointer<QWidget> _field;
    QPointer<QPushButton> _button;
    QTimer _frame;
    int _finger = NO_FINGER;
    QPointF _press_point; // global
    qint64 _press_ms = 0;
    bool _moved = false;
};
