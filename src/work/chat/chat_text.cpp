/*
 * Shows one piece of rich text, with an optional bubble behind it, and lets the user select and
 * copy it and follow its links. set_markup() fills the document and set_bubble() sets the shape
 * and padding; both only mark the layout as stale. _lay_out() then runs on demand, and whatever
 * measures, paints or hit-tests calls it first, since the document keeps just one width at a time.
 * Mouse, keyboard and the touch surface all work on the same cursor, which paintEvent() draws as
 * the selection.
 */
#include "work/chat/chat_text.h"

#include "work/chat/rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QTextOption>

#include <cmath>

namespace {
// A rectangle whose corners are rounded by `round`, except its bottom corner on the `right` side (or the
// left one), rounded by `tail`.
QPainterPath bubble_path(const QRectF& r, qreal round, qreal tail, bool right) {
    // Runs clockwise from the top left. Each arc lies in a square twice its radius wide; Qt counts
    // angles anticlockwise from the right, so -90 turns clockwise. With round 12, tail 4 and
    // `right` set, only the bottom right corner gets 4.
    const qreal tl = round, tr = round, br = right ? tail : round, bl = right ? round : tail;
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}
} // namespace

// The surface receives the document through a function that lays it out first, so the positions it
// works with match the width on screen.
ChatText::ChatText(const Look& look, bool touch, QWidget* parent)
    : QWidget(parent), _look(look), _cursor(&_doc),
      _surface(
          this,
          [this]() -> const QTextDocument* {
              _lay_out(width());
              return &_doc;
          },
          [this] { return text_origin(); }) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    set_touch(touch);
    setMouseTracking(true);
    _surface.selection = [this](int from, int to) { select_range(from, to); };

    _doc.setUndoRedoEnabled(false);
    // The padding comes from the contents margins, which _lay_out() adds itself; a document margin
    // would add to it.
    _doc.setDocumentMargin(0);
    QFont normal = _look.normal;
    normal.setPixelSize(_look.size);
    _doc.setDefaultFont(normal);
    QTextOption option = _doc.defaultTextOption();
    // Breaks between words where possible, but inside a long word or address rather than running
    // past the bubble.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _doc.setDefaultTextOption(option);
}

void ChatText::set_markup(const QString& bb) {
    RichText::Style style;
    style.bold_families = {_look.bold.family()};
    // Code is two pixels smaller than the text, 12 for 14, and never below 1, as Qt refuses a
    // pixel size of 0.
    style.code_px = std::max(1, _look.size - 2);
    // Links in a colour that reads on the bubble: light on a dark bubble (light ink), deep on a light one.
    style.link = _look.ink.lightness() > 128 ? QColor(0x9c, 0xc9, 0xff) : QColor(0x17, 0x47, 0xa6);
    // The cursor lets go of the document before it is refilled and starts anew afterwards, so no
    // selection of the old text survives.
    _cursor = QTextCursor();
    RichText::fill(_doc, bb, style);
    _cursor = QTextCursor(&_doc);
    _surface.reset();
    // _lay_out() works with widths of at least 1, so -1 never matches and forces a new layout.
    _laid_width = -1;
    updateGeometry();
    update();
}

void ChatText::set_bubble(const QColor& fill, bool right, int pad_x, int pad_y, int round, int tail) {
    _fill = fill;
    _right = right;
    _round = round;
    _tail = tail;
    // The padding narrows the text, so the line breaks may change and the layout has to be redone.
    setContentsMargins(pad_x, pad_y, pad_x, pad_y);
    _laid_width = -1;
    updateGeometry();
    update();
}

int ChatText::_margins_x() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right();
}

void ChatText::_lay_out(int width) const {
    width = std::max(width, 1);
    // Repeated calls at the same width cost nothing. At width 200 with 12 px on either side the
    // text gets 176; a text height of 40.2 is rounded up to 41, so the last line is not cut, and
    // the vertical margins are added.
    if (width == _laid_width)
        return;
    const QMargins m = contentsMargins();
    _doc.setTextWidth(std::max(1, width - m.left() - m.right()));
    _laid_width = width;
    _laid_height = int(std::ceil(_doc.size().height())) + m.top() + m.bottom();
}

int ChatText::heightForWidth(int width) const {
    // Layouts ask with the width they offer, also past a fixed width; answer for the width we take.
    width = std::clamp(width, minimumWidth(), maximumWidth());
    // This leaves the document laid out for the width asked about, which may not be the real one;
    // painting and hit tests therefore lay it out again for width().
    _lay_out(width);
    return _laid_height;
}

QSize ChatText::sizeHint() const {
    // Asks for little, 24 px of text plus the padding, unless a larger minimum width is set.
    const int w = std::max(minimumWidth(), 24 + _margins_x());
    return {w, heightForWidth(w)};
}

QSize ChatText::minimumSizeHint() const {
    return {std::max(minimumWidth(), 24 + _margins_x()), 0};
}

QString ChatText::selected_text() const {
    // The document marks paragraph ends with U+2029 and forced breaks with U+2028.
    QString text = _cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text;
}

void ChatText::set_touch(bool touch) {
    _touch = touch;
    // Copy and select-all by key need the focus. In touch mode the text never takes it by a tap.
    setFocusPolicy(_touch ? Qt::NoFocus : Qt::ClickFocus);
    if (_touch)
        unsetCursor();
    else
        setCursor(Qt::IBeamCursor);
    _selecting = false;
}

void ChatText::select_range(int from, int to) {
    // characterCount() includes the closing paragraph mark: "hello" counts 6, and 5 is the last
    // valid position. Positions beyond it are clamped.
    const int last = std::max(0, _doc.characterCount() - 1);
    from = std::clamp(from, 0, last);
    to = std::clamp(to, 0, last);
    // A finger that moves within one character reports the same range again; no repaint is needed
    // then.
    if (_cursor.anchor() == from && _cursor.position() == to)
        return;
    _cursor.setPosition(from);
    _cursor.setPosition(to, QTextCursor::KeepAnchor);
    update();
}

void ChatText::clear_selection() {
    if (!_cursor.hasSelection())
        return;
    _cursor.clearSelection();
    update();
}

void ChatText::paintEvent(QPaintEvent* event) {
    _lay_out(width());
    QPainter p(this);
    p.setClipRect(event->rect());
    if (_fill.isValid()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(bubble_path(QRectF(rect()), _round, _tail, _right), _fill);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    // These rectangles are in widget coordinates, so they are filled before the painter moves to
    // the text origin, and under the text.
    if (picked_rects) {
        for (const QRectF& r : picked_rects())
            p.fillRect(r, _look.picked);
    }
    p.translate(text_origin());
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The painter has moved to the text origin, so the clip is shifted the other way into document
    // coordinates.
    ctx.clip = QRectF(event->rect()).translated(-text_origin());
    ctx.palette = palette();
    ctx.palette.setColor(QPalette::Text, _look.ink);
    if (_cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection sel;
        sel.cursor = _cursor;
        sel.format.setBackground(_look.picked);
        ctx.selections.append(sel);
    }
    _doc.documentLayout()->draw(&p, ctx);
}

int ChatText::_hit(const QPointF& pos) const {
    _lay_out(width());
    // A fuzzy hit gives the nearest position, so a drag beyond the end of a line still selects; -1
    // becomes the start.
    const int at = _doc.documentLayout()->hitTest(pos - text_origin(), Qt::FuzzyHit);
    return at < 0 ? 0 : at;
}

QString ChatText::_anchor_at(const QPointF& pos) const {
    _lay_out(width());
    return _doc.documentLayout()->anchorAt(pos - text_origin());
}

void ChatText::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->setAccepted(!_touch && event->button() == Qt::RightButton);
        return;
    }
    _press_pos = event->position();
    _press_anchor = _anchor_at(_press_pos);
    if (_touch) {
        // Only a link keeps the press; anything else scrolls the conversation.
        event->setAccepted(!_press_anchor.isEmpty());
        return;
    }
    const int at = _hit(_press_pos);
    // With Shift the old anchor stays and the selection grows or shrinks to the click.
    if (event->modifiers() & Qt::ShiftModifier)
        _cursor.setPosition(at, QTextCursor::KeepAnchor);
    else
        _cursor.setPosition(at);
    _selecting = true;
    update();
}

void ChatText::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        if (!_touch)
            setCursor(_anchor_at(event->position()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
        event->ignore();
        return;
    }
    const bool moved = (event->position() - _press_pos).manhattanLength() >=
                       QGuiApplication::styleHints()->startDragDistance();
    // Once the pointer has moved this far the press is a drag, so letting go over the link no
    // longer opens it.
    if (moved)
        _press_anchor.clear();
    if (_touch || !_selecting) {
        event->setAccepted(!_touch);
        return;
    }
    // A slight tremble during a click selects nothing, but a selection already begun, as by a
    // Shift press, follows at once.
    if (moved || _cursor.hasSelection()) {
        _cursor.setPosition(_hit(event->position()), QTextCursor::KeepAnchor);
        update();
    }
}

void ChatText::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _selecting = false;
    const QString anchor = _press_anchor;
    _press_anchor.clear();
    if (!_touch && _cursor.hasSelection()) {
        QClipboard* clip = QGuiApplication::clipboard();
        // Only platforms with a separate selection clipboard get the text on release; the ordinary
        // clipboard changes only through _copy().
        if (clip->supportsSelection())
            clip->setText(selected_text(), QClipboard::Selection);
        return;
    }
    // The link opens only when press and release fall on the same one.
    if (!anchor.isEmpty() && _anchor_at(event->position()) == anchor)
        emit link_activated(anchor);
}

void ChatText::mouseDoubleClickEvent(QMouseEvent* event) {
    if (_touch && event->button() == Qt::LeftButton) {
        // A second quick tap is a tap too: on a link it keeps the press.
        _press_pos = event->position();
        _press_anchor = _anchor_at(_press_pos);
        event->setAccepted(!_press_anchor.isEmpty());
        return;
    }
    if (_touch || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _press_anchor.clear();
    _cursor.setPosition(_hit(event->position()));
    _cursor.select(QTextCursor::WordUnderCursor);
    // The word stays as selected: moving before the release does not extend it.
    _selecting = false;
    update();
}

void ChatText::keyPressEvent(QKeyEvent* event) {
    // With nothing selected the key goes on to QWidget, which leaves it to the parent.
    if (event == QKeySequence::Copy && _cursor.hasSelection())
        _copy();
    else if (event == QKeySequence::SelectAll)
        _select_all();
    else
        QWidget::keyPressEvent(event);
}

void ChatText::contextMenuEvent(QContextMenuEvent* event) {
    if (_touch) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("복사"), this, &ChatText::_copy);
    copy->setEnabled(_cursor.hasSelection());
    menu.addAction(tr("모두 선택"), this, &ChatText::_select_all);
    menu.exec(event->globalPos());
}

void ChatText::focusOutEvent(QFocusEvent* event) {
    // The context menu takes the focus for a moment; the selection it acts on stays.
    if (event->reason() != Qt::PopupFocusReason)
        clear_selection();
    QWidget::focusOutEvent(event);
}

void ChatText::_copy() const {
    // Without this check an empty selection would wipe what the clipboard holds.
    if (_cursor.hasSelection())
        QGuiApplication::clipboard()->setText(selected_text());
}

void ChatText::_select_all() {
    _cursor.select(QTextCursor::Document);
    update();
}
