#pragma once

#include "core/touch_text.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <functional>

// The rich-text label of the conversation's bubbles and notes. Its markup is turned into rich text and
// laid out once per change, by a QTextDocument at the label's width; painting draws that layout and
// resizing to the same width costs nothing. Its line geometry (document(), text_origin()) is what a
// selection across labels works on.
//
// Elsewhere than on touch screens the mouse selects text the way the platform's labels do (press and
// drag, a double click for a word, shift-click to extend), the keyboard's copy and select-all keys and
// the context menu act on it, and the selection goes when the focus leaves. A click on a link (press and
// release on the same link without selecting) emits link_activated; the label never opens anything.
// On a touch screen the label selects nothing and lets presses pass on to the scroll area, except a
// press on a link, whose release without movement emits link_activated.
class ChatText : public QWidget {
    Q_OBJECT

public:
    // How the label draws: the default text colour, the tint of selected text, the size of normal and
    // bold text (monospace text two pixels smaller) and the three fonts.
    struct Look {
        QColor ink;
        QColor picked;
        int size = 15;
        QFont normal;
        QFont mono;
        QFont bold;
    };

    explicit ChatText(const Look& look, bool touch = false, QWidget* parent = nullptr);

    // Shows the markup; the rich text is made here, once.
    void set_markup(const QString& bb);
    // Draws the label as a speech bubble: filled, every corner rounded by `round` except the bottom
    // corner on the speaker's side (bottom right when `right`), rounded by `tail`; the text sits `pad_x`
    // and `pad_y` inside.
    void set_bubble(const QColor& fill, bool right, int pad_x, int pad_y, int round, int tail);
    // Rectangles in the label's coordinates tinted in the look's `picked` colour over the bubble's
    // fill (a selection across labels), asked at every paint; none when not set.
    std::function<QList<QRectF>()> picked_rects;

    // The text without markup, as the host gave it (it sizes a bubble); and the speaker's side.
    QString plain;
    QString side;

    [[nodiscard]] const QTextDocument* document() const { return &_doc; }
    // Where the document's top left corner lies in the label, and the width the text wraps at.
    [[nodiscard]] QPointF text_origin() const { return contentsRect().topLeft(); }
    [[nodiscard]] int text_width() const { return contentsRect().width(); }
    [[nodiscard]] const Look& look() const { return _look; }
    [[nodiscard]] bool touch() const { return _touch; }
    // Touch mode: no selection of its own by mouse, presses pass on except on a link.
    void set_touch(bool touch);
    [[nodiscard]] QString selected_text() const;
    void clear_selection();
    // Selects the document's positions from `from` to `to` (equal: nothing).
    void select_range(int from, int to);
    // The label's text as the touch selection sees it (its lines, laid out at the label's width).
    [[nodiscard]] DocSurface* surface() { return &_surface; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void link_activated(const QString& target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Lays the document out for a label this wide unless it already is.
    void _lay_out(int width) const;
    [[nodiscard]] int _margins_x() const;
    [[nodiscard]] int _hit(const QPointF& pos) const;
    [[nodiscard]] QString _anchor_at(const QPointF& pos) const;
    void _copy() const;
    void _select_all();

    Look _look;
    bool _touch = false;
    mutable QTextDocument _doc;
    mutable int _laid_width = -1;
    mutable int _laid_height = 0;
    QTextCursor _cursor;        // the selection
    QString _press_anchor;      // the link under the last press, until the pointer leaves it
    QPointF _press_pos;
    bool _selecting = false;
    QColor _fill; // of the bubble; invalid for a plain label
    bool _right = false;
    int _round = 0;
    int _tail = 0;
    DocSurface _surface;
};
