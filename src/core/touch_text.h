#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextDocument;
class TouchSelect;

// A piece of read-only text that the touch selection works on: one rich label or one text box. Offsets
// are characters of its plain text (what is shown, without markup); rectangles are in the widget's own
// coordinates.
class TouchSurface {
public:
    virtual ~TouchSurface() = default;
    [[nodiscard]] virtual QWidget* widget() const = 0;
    // The text without markup, made once (the text is never edited, only replaced).
    [[nodiscard]] virtual const QString& plain() = 0;
    // The offset at a point inside the widget (or above, below or beside its text).
    [[nodiscard]] virtual int offset_at(const QPointF& at) = 0;
    // The caret before the character at offset (for an end, after the character before it): its top
    // left corner and its line's height.
    [[nodiscard]] virtual QRectF caret(int offset, bool end) = 0;
    // The rectangles that mark the text from `from` to `to`, one per line.
    [[nodiscard]] virtual QList<QRectF> rects(int from, int to) = 0;
    // The text as it is copied, from `from` to `to`.
    [[nodiscard]] virtual QString text(int from, int to);
    // The widget shows this range as its own selection (from == to: none). Surfaces whose owner draws
    // the marks from rects() do nothing here.
    virtual void show_selection(int from, int to);
};

// The surface of a QTextDocument laid out inside a widget, its top left corner at origin(). Positions
// of the document are the offsets (the plain text holds a line break for every paragraph end, a tab
// between a table's cells). Lines come from the document's layout: a table row is one block line, and
// so is any line taller than BLOCK_RATIO normal lines (a picture); a block line is selected whole.
class DocSurface : public TouchSurface {
public:
    static constexpr double BLOCK_RATIO = 1.7;
    // Stands for the document's frame marks in plain(); copied text leaves it out.
    static constexpr char16_t FRAME_MARK = 0xFDD0;

    DocSurface(QWidget* widget, std::function<const QTextDocument*()> document,
               std::function<QPointF()> origin);

    [[nodiscard]] QWidget* widget() const override { return _widget; }
    [[nodiscard]] const QString& plain() override;
    [[nodiscard]] int offset_at(const QPointF& at) override;
    [[nodiscard]] QRectF caret(int offset, bool end) override;
    [[nodiscard]] QList<QRectF> rects(int from, int to) override;
    [[nodiscard]] QString text(int from, int to) override;
    // The document was replaced.
    void reset();

    // Selection drawn by the widget itself, when given.
    std::function<void(int from, int to)> selection;
    void show_selection(int from, int to) override {
        if (selection)
            selection(from, to);
    }

    struct Line {
        int from = 0, to = 0; // the line's characters, a trailing line break left out
        QRectF box;           // in the document's coordinates; x and width of the laid-out text
        bool block = false;
        int block_number = -1; // of a text line: its block and its line inside that block
        int line = -1;
    };
    [[nodiscard]] const QList<Line>& lines();

private:
    [[nodiscard]] int _line_of(int offset);
    [[nodiscard]] qreal _x(const Line& line, int offset);

    QWidget* _widget;
    std::function<const QTextDocument*()> _document;
    std::function<QPointF()> _origin;
    QString _plain;
    bool _have_plain = false;
    QList<Line> _lines;
    int _lines_revision = -1;
    qreal _lines_width = -1;
};

// Touch selection and copy of read-only text: rich labels (formatted text with links), QLabels and text
// boxes used read-only (QPlainTextEdit). attach() adds one node as the label's child.
//
// On a touch screen a long press of TouchInput::LONG_PRESS_MS selects the word under the finger, moving
// that finger before lifting it extends the selection, two handles below the selection's ends can then
// be dragged, dragging near the top or bottom edge of a text box scrolls it, and a floating "복사" button
// copies the selection. A finger that moves more than SLOP first selects nothing (on a text box it scrolls
// the text). Elsewhere the node only switches the label's own mouse selection and context menu on.
//
// Link taps: a rich label reports them to the node through link(); on a touch screen a link is followed
// only when the touch was a tap and no selection shows. A "file:" target goes, without the prefix, to
// file_open when set (none for a path that leaves its folder, see WebLink::file_path); every other
// target goes to WebLink::open (http and https only).
//
// touch_ui() says whether the device has a touch screen; the node reads it once, when it is attached.
class TouchText : public QObject {
    Q_OBJECT

public:
    static constexpr int SLOP = 10;
    static constexpr int HANDLE_HIT = 28;
    static constexpr int EDGE = 56;
    static constexpr int EDGE_SPEED = 1100;
    static constexpr int HAPTIC_MS = 25;
    static const QColor ACCENT;

    // The knob below a selection's end: it shows where that end is and is dragged to move it. It ignores
    // the pointer; its owner hit-tests it through knob_global().
    class Handle : public QWidget {
    public:
        static constexpr int R = 10;
        explicit Handle(bool is_start, QWidget* parent = nullptr);
        // Places the handle under a caret whose top point (in the parent's coordinates) is top and whose
        // line is line_h high; the knob stays inside the parent's sides.
        void set_caret(const QPointF& top, qreal line_h);
        // The knob's centre in the parent's coordinates.
        [[nodiscard]] QPointF knob_global() const;

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        bool _start = true;
        qreal _line_h = 16;
        qreal _knob_dx = 0;
        qreal _drawn_dx = 0; // the knob offset last drawn
    };

    // A rich label's side of the node: its text (a surface that shows the selection as the label's own,
    // see DocSurface::selection), and switching its own mouse selection and context menu.
    struct Rich {
        TouchSurface* surface = nullptr;
        std::function<void(bool on)> own_selection;
    };

    // Adds a node to a read-only QPlainTextEdit.
    static TouchText* attach(QPlainTextEdit* box);
    // Adds a node to a QLabel (plain or rich text). The node connects none of the label's signals: the
    // owner connects linkActivated, to link() or to its own handler through tap().
    static TouchText* attach(QLabel* label);
    // Adds a node to a rich label.
    static TouchText* attach(QWidget* label, const Rich& rich);
    // The node of a widget, if it has one.
    [[nodiscard]] static TouchText* of(const QWidget* label);

    // A new hidden "복사" button for a touch selection: no keyboard focus, outside any layout, at least
    // 64 × 36. The caller connects its click.
    static QPushButton* copy_button(QWidget* parent);
    // Whether the device has a touch screen.
    [[nodiscard]] static bool touch_ui();
    // Forces touch_ui() (tests); unset: ask the devices.
    static std::optional<bool> touch_override;

    // A rich label's link was pressed: follow it now (no touch screen) or when the touch was a tap.
    void link(const QString& target);
    // Runs act for a link press the owner handles itself: at once without a touch screen, else one turn
    // later unless the touch moved or text is selected.
    void tap(const std::function<void()>& act);
    // For file links: takes the path after "file:".
    std::function<void(const QString&)> file_open;

    [[nodiscard]] TouchSelect* selection() const { return _select; }
    // Text is selected by touch.
    [[nodiscard]] bool selecting() const;

private:
    TouchText(QWidget* label, bool touch);
    void _follow(const QString& target);

    QPointer<QWidget> _label;
    bool _touch = false;
    TouchSelect* _select = nullptr;
    std::unique_ptr<TouchSurface> _own_surface;
};
