/*
 * Turns finger positions into text offsets, and offsets into carets and marked rectangles, for
 * plain text boxes, labels and other widgets laid out by a QTextDocument. A surface gives its text
 * with one character per document position, so the same offsets serve for hit tests, carets, marks
 * and copying. Attaching hangs a node on the widget as a property; in touch mode the node passes a
 * surface, when there is one, to a TouchSelect, and taps then go through that. Text and line boxes
 * are cached, so a changed document has to be noticed by its revision, its width or a reset(). The
 * handle computes its own place and knob from a caret's top and height.
 */
#include "core/touch_text.h"

#include "core/touch_input.h"
#include "core/touch_select.h"
#include "core/ui_kit.h"
#include "core/web_link.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace {
// The dynamic property that leads from a widget to its node; of() reads it, so attaching twice
// finds the first node.
const char* NODE = "touch_text_node";

// The plain text of a read-only text box, made again whenever its document changes (a terminal capture
// is replaced while it shows).
class BoxSurface : public TouchSurface {
public:
    explicit BoxSurface(QPlainTextEdit* box) : _box(box) {}

    [[nodiscard]] QWidget* widget() const override { return _box; }
    // The revision check makes the copy lazy: toPlainText() runs once per change, not on every
    // touch move. The returned reference is to the cached string, whose content changes with the
    // next refresh.
    [[nodiscard]] const QString& plain() override {
        const int revision = _box->document()->revision();
        if (revision != _revision) {
            _plain = _box->toPlainText();
            _revision = revision;
        }
        return _plain;
    }
    [[nodiscard]] int offset_at(const QPointF& at) override {
        // cursorForPosition() expects viewport coordinates, while the surface speaks in those of
        // the whole box, so the point is shifted by the frame first.
        const QPoint in_view = _box->viewport()->mapFrom(_box, at.toPoint());
        return std::clamp(_box->cursorForPosition(in_view).position(), 0, int(plain().size()));
    }
    // With the text "ab\ncd" an end at offset 3 steps back to 2 and sits behind "ab"; a start at 3
    // stays in front of "cd".
    [[nodiscard]] QRectF caret(int offset, bool end) override {
        const QString& text = plain();
        offset = std::clamp(offset, 0, int(text.size()));
        // An end just after a line break stays at the end of its line.
        if (end && offset > 0 && text.at(offset - 1) == u'\n')
            --offset;
        QTextCursor c(_box->document());
        c.setPosition(offset);
        // The way back from offset_at(): cursorRect() answers in viewport coordinates, and adding
        // the viewport's position gives those of the box.
        QRectF r = _box->cursorRect(c).translated(_box->viewport()->pos());
        if (r.height() <= 0)
            r.setHeight(QFontMetricsF(_box->font()).height());
        // A caret has no width; only its left edge, top and height count.
        return {r.left(), r.top(), 0, r.height()};
    }
    // Empty because the box paints its own marks, through the extra selections set in
    // show_selection().
    [[nodiscard]] QList<QRectF> rects(int, int) override { return {}; }
    void show_selection(int from, int to) override {
        QList<QTextEdit::ExtraSelection> marks;
        if (to > from) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(_box->document());
            mark.cursor.setPosition(from);
            mark.cursor.setPosition(to, QTextCursor::KeepAnchor);
            // The colours of the active group are taken by name, so the marks look the same while
            // the box has no focus.
            mark.format.setBackground(_box->palette().color(QPalette::Active, QPalette::Highlight));
            mark.format.setForeground(_box->palette().color(QPalette::Active, QPalette::HighlightedText));
            marks.append(mark);
        }
        // For an empty range the list is empty too, and setting it removes the earlier marks.
        _box->setExtraSelections(marks);
    }

private:
    QPlainTextEdit* _box;
    QString _plain;
    // Document revisions are not negative, so -1 makes the first plain() read the text.
    int _revision = -1;
};

// The document a QLabel lays its text out in (it keeps one while its text is selectable), where the
// label draws it, and the label's own selection to show the marks.
QTextDocument* label_document(const QLabel* label) {
    // Null when the label holds no document; callers have to check for that.
    return label->findChild<QTextDocument*>();
}

QPointF label_origin(const QLabel* label) {
    // As the label places its text: inside its margin, and inside an indent, half an "x" when it is not
    // set and the label has a frame.
    const int m = label->margin();
    QRectF box = QRectF(label->contentsRect()).adjusted(m, m, -m, -m);
    int indent = label->indent();
    // Qt's rule for an unset (negative) indent. The margin is taken off because the box above has
    // already been shrunk by it.
    if (indent < 0 && label->frameWidth())
        indent = label->fontMetrics().horizontalAdvance(u'x') / 2 - m;
    if (indent > 0) {
        // Resolves leading and trailing alignment for right-to-left labels, so that the tests
        // below deal with real left and right. The indent applies only at the edges the text is
        // aligned to.
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (align & Qt::AlignLeft)
            box.setLeft(box.left() + indent);
        if (align & Qt::AlignRight)
            box.setRight(box.right() - indent);
        if (align & Qt::AlignTop)
            box.setTop(box.top() + indent);
        if (align & Qt::AlignBottom)
            box.setBottom(box.bottom() - indent);
    }
    // The document is placed vertically by hand: in a box 100 high, a document 60 high starts at
    // 20 when centred and at 40 at the bottom. One taller than the box starts at 0, never above
    // it.
    qreal y = 0;
    if (const QTextDocument* doc = label_document(label)) {
        const qreal h = doc->documentLayout()->documentSize().height();
        if (label->alignment() & Qt::AlignVCenter)
            y = std::max<qreal>(0, (box.height() - h) / 2);
        else if (label->alignment() & Qt::AlignBottom)
            y = std::max<qreal>(0, box.height() - h);
    }
    return {box.x(), box.y() + y};
}

class LabelSurface : public DocSurface {
public:
    explicit LabelSurface(QLabel* label)
        : DocSurface(
              label, [label] { return label_document(label); }, [label] { return label_origin(label); }),
          _label(label) {
        // An empty range clears the label's selection only if there is one, which spares the label
        // a needless update.
        selection = [this](int from, int to) {
            if (to > from)
                _label->setSelection(from, to - from);
            else if (_label->hasSelectedText())
                _label->setSelection(0, 0);
        };
    }
    // The base class keeps its text until reset(), so the label's source text is compared on each
    // call and a difference drops the cached text and lines.
    [[nodiscard]] const QString& plain() override {
        // The label made its document again for a new text.
        if (_label->text() != _text) {
            _text = _label->text();
            reset();
        }
        return DocSurface::plain();
    }

private:
    QLabel* _label;
    QString _text;
};
} // namespace

// -- Surfaces ------------------------------------------------------------------------------------------

QString TouchSurface::text(int from, int to) {
    // Clamping from first and then to against it keeps the range valid: with 10 characters, from
    // 12 and to 5 both become 10 and give an empty string.
    const QString& all = plain();
    from = std::clamp(from, 0, int(all.size()));
    to = std::clamp(to, from, int(all.size()));
    return all.mid(from, to - from);
}

// Does nothing by default; a surface that can show marks itself overrides it.
void TouchSurface::show_selection(int, int) {}

DocSurface::DocSurface(QWidget* widget, std::function<const QTextDocument*()> document,
                       std::function<QPointF()> origin)
    : _widget(widget), _document(std::move(document)), _origin(std::move(origin)) {}

// Has to be called when the document is replaced or its text changes, since plain() does not look
// at the revision. The line revision is spoiled as well, because a new document could carry the
// same number as the old one.
void DocSurface::reset() {
    _have_plain = false;
    _plain.clear();
    _lines.clear();
    _lines_revision = -1;
}

// Starts with a string of line breaks, copies the blocks' characters over it and then sets the
// table separators. Two paragraphs "ab" and "c" count 5 characters with their end marks; the last
// mark is left out, which gives the four characters "ab\nc".
const QString& DocSurface::plain() {
    if (_have_plain)
        return _plain;
    // Without a document the result is empty but not remembered, so a later call tries again.
    const QTextDocument* doc = _document();
    if (!doc) {
        _plain.clear();
        return _plain;
    }
    _have_plain = true;
    // One character per document position, so that offsets are positions.
    _plain = QString(std::max(0, doc->characterCount() - 1), u'\n');
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        const int at = b.position();
        for (int i = 0; i < text.size() && at + i < _plain.size(); ++i) {
            const QChar c = text.at(i);
            _plain[at + i] = c == QChar::LineSeparator ? QChar(u'\n') : c;
        }
        // The position of the block's closing mark, as length() counts it. Both kinds of mark
        // tested here are stored as FRAME_MARK, so that lines() and text() have a single character
        // to look for.
        const int end = at + b.length() - 1;
        const QChar mark = doc->characterAt(end);
        if (end < _plain.size() && (mark == FRAME_MARK || mark.unicode() == 0xFDD1))
            _plain[end] = QChar(FRAME_MARK);
    }
    // Between the cells of a table row a tab, so that a copied row stays one line.
    const std::function<void(const QTextFrame*)> tables = [&](const QTextFrame* frame) {
        // Goes down into child frames too, so that nested tables get their separators.
        for (const QTextFrame* child : frame->childFrames()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                // The mark after a cell: a tab before the next cell of its row, a line break after a row.
                for (int r = 0; r < table->rows(); ++r) {
                    for (int c = 0; c < table->columns(); ++c) {
                        // A merged cell is returned for each grid place it covers, but its
                        // separator is written once, at its first row and last column. For a cell
                        // over columns 0 and 1, c = 0 is skipped and c = 1 writes.
                        const QTextTableCell cell = table->cellAt(r, c);
                        if (cell.row() != r || cell.column() + cell.columnSpan() - 1 != c)
                            continue;
                        const int sep = cell.lastPosition();
                        const bool row_end = c + 1 == table->columns();
                        // The mark after the table's last cell is left as it is, since no cell or
                        // row follows.
                        if (sep >= 0 && sep < _plain.size() && !(row_end && r + 1 == table->rows()))
                            _plain[sep] = row_end ? u'\n' : u'\t';
                    }
                }
            }
            tables(child);
        }
    };
    tables(doc->rootFrame());
    return _plain;
}

// The frame marks stay in plain() to keep offsets equal to document positions and are dropped only
// from the text handed out. The result can therefore be shorter than to - from.
QString DocSurface::text(int from, int to) {
    QString out = TouchSurface::text(from, to);
    out.remove(QChar(FRAME_MARK));
    return out;
}

// Lists the laid-out lines in document coordinates, without the widget's origin, which callers add
// or subtract. Positions come from the layout, so a new text width makes the list anew even if the
// text is the same.
const QList<DocSurface::Line>& DocSurface::lines() {
    const QTextDocument* doc = _document();
    if (!doc) {
        _lines.clear();
        _lines_revision = -1;
        return _lines;
    }
    if (doc->revision() == _lines_revision && doc->textWidth() == _lines_width)
        return _lines;
    _lines_revision = doc->revision();
    _lines_width = doc->textWidth();
    _lines.clear();
    const QString& text = plain();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const qreal normal_h = QFontMetricsF(doc->defaultFont()).height();
    const QTextTable* done = nullptr;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (const QTextTable* table = QTextCursor(b).currentTable()) {
            // The walk meets the table again with each block inside its cells; its rows were added
            // at the first one.
            if (table == done)
                continue;
            done = table;
            // A table: one block line per row, over all of its cells.
            for (int r = 0; r < table->rows(); ++r) {
                Line row;
                row.block = true;
                row.from = table->cellAt(r, 0).firstPosition();
                row.to = table->cellAt(r, table->columns() - 1).lastPosition();
                QRectF box;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // A cell may hold several paragraphs, and the tallest cell decides the row's
                    // height, so the boxes of all blocks are united.
                    for (QTextBlock in = doc->findBlock(cell.firstPosition());
                         in.isValid() && in.position() <= cell.lastPosition(); in = in.next())
                        box = box.united(layout->blockBoundingRect(in));
                }
                row.box = box;
                _lines.append(row);
            }
            continue;
        }
        // The empty paragraphs that the document keeps around a table show nothing.
        const int at = b.position();
        if (b.length() == 1 &&
            ((at > 0 && text.at(at - 1) == FRAME_MARK) || (at < text.size() && text.at(at) == FRAME_MARK)))
            continue;
        const QRectF br = layout->blockBoundingRect(b);
        const QTextLayout* tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            Line line;
            line.from = b.position() + l.textStart();
            // The line's end must not pass the plain text, which is one character shorter than the
            // document.
            line.to = std::min<int>(line.from + l.textLength(), int(text.size()));
            // A forced line break counts as part of its line; leaving it out puts the line's end
            // before the break.
            if (line.to > line.from && text.at(line.to - 1) == u'\n')
                --line.to;
            // The width is that of the text, not of the paragraph, so marks end where the words
            // do.
            line.box = QRectF(br.left() + l.x(), br.top() + l.y(), l.naturalTextWidth(), l.height());
            // A line much taller than the default font's is handled as one piece: hit tests snap
            // to its ends and marks cover it whole.
            line.block = l.height() > normal_h * BLOCK_RATIO;
            line.block_number = b.blockNumber();
            line.line = i;
            _lines.append(line);
        }
    }
    // Lines are found by their tops; keep them in order however the frames lie.
    std::stable_sort(_lines.begin(), _lines.end(),
                     [](const Line& a, const Line& b) { return a.box.top() < b.box.top(); });
    return _lines;
}

// With lines starting at 0, 10 and 20, offset 15 finds the one at 20 as the first beyond it and
// steps back to index 1. It gives 0 for an empty list as well, so callers check for that before
// they index.
int DocSurface::_line_of(int offset) {
    const QList<Line>& all = lines();
    // The last line that starts at or before the offset.
    auto it =
        std::upper_bound(all.begin(), all.end(), offset, [](int o, const Line& l) { return o < l.from; });
    return it == all.begin() ? 0 : int(it - all.begin()) - 1;
}

// Table rows have no text line to measure, so they fall through to the left edge, as do offsets at
// or before the line's start.
qreal DocSurface::_x(const Line& line, int offset) {
    if (line.block_number < 0 || offset <= line.from)
        return line.box.left();
    const QTextBlock b = _document()->findBlockByNumber(line.block_number);
    const QTextLine l = b.layout()->lineAt(line.line);
    // The box already includes the line's own x, and so does cursorToX(); taking it off once gives
    // the block's left edge and avoids counting it twice.
    const qreal layout_x = line.box.left() - l.x();
    return layout_x + l.cursorToX(std::min(offset, line.to) - b.position());
}

int DocSurface::offset_at(const QPointF& at) {
    const QList<Line>& all = lines();
    if (all.isEmpty())
        return 0;
    const QPointF p = at - _origin();
    // Picks the last line whose top is at or above the finger. A point above the text takes the
    // first line, and one in a gap or below the text takes the line before it.
    auto it = std::upper_bound(all.begin(), all.end(), p.y(),
                               [](qreal y, const Line& l) { return y < l.box.top(); });
    const Line& line = it == all.begin() ? all.first() : *(it - 1);
    // The upper half of a block selects from before it, the lower half to after it.
    if (line.block)
        return p.y() < line.box.center().y() ? line.from : line.to;
    const QTextBlock b = _document()->findBlockByNumber(line.block_number);
    const QTextLine l = b.layout()->lineAt(line.line);
    const qreal layout_x = line.box.left() - l.x();
    const int at_pos = b.position() + l.xToCursor(p.x() - layout_x, QTextLine::CursorBetweenCharacters);
    // Keeps a finger far to the side on this line, and before the line break that was left out of
    // it.
    return std::clamp(at_pos, line.from, line.to);
}

// An offset where a line wraps belongs to two places. If a line starts at 10, a start at 10 stands
// at its left edge, while an end at 10 looks up character 9 and stands at the right of the line
// above.
QRectF DocSurface::caret(int offset, bool end) {
    const QString& text = plain();
    const QList<Line>& all = lines();
    // Nothing is laid out to measure, so a caret of a fixed height stands in; it also keeps the
    // clamp below from getting an upper bound of -1.
    if (text.isEmpty() || all.isEmpty())
        return {0, 0, 0, 16};
    offset = std::clamp(offset, 0, int(text.size()));
    const int on = std::clamp(end && offset > 0 ? offset - 1 : offset, 0, int(text.size()) - 1);
    const Line& line = all.at(_line_of(on));
    qreal x = 0;
    if (line.block)
        x = end ? line.box.right() : line.box.left();
    else
        x = _x(line, offset);
    const QPointF o = _origin();
    return {o.x() + x, o.y() + line.box.top(), 0, line.box.height()};
}

// Gives one rectangle per line touched, in widget coordinates. The range is half open, so the last
// line is found from to - 1: a selection that ends exactly at a line's start does not mark that
// line.
QList<QRectF> DocSurface::rects(int from, int to) {
    const QList<Line>& all = lines();
    const int size = int(plain().size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, 0, size);
    if (to <= from || all.isEmpty())
        return {};
    const QPointF o = _origin();
    QList<QRectF> out;
    const int first = _line_of(std::min(from, size - 1));
    const int last = _line_of(to - 1);
    for (int i = first; i <= last && i < all.size(); ++i) {
        const Line& line = all.at(i);
        if (line.block) {
            // A block is marked whole even if the range covers only part of it, with 4 pixels
            // around so that the mark shows past its content.
            out.append(line.box.translated(o).adjusted(-4, -4, 4, 4));
            continue;
        }
        const qreal left = from > line.from ? _x(line, from) : line.box.left();
        const qreal right = to < line.to ? _x(line, to) : line.box.right();
        // The least width of 6 keeps a selected empty line visible, where left and right are
        // equal.
        out.append(QRectF(o.x() + left, o.y() + line.box.top(), std::max<qreal>(6, right - left),
                          line.box.height()));
    }
    return out;
}

// -- Handle --------------------------------------------------------------------------------------------

const QColor TouchText::ACCENT = QColor::fromRgbF(0.3f, 0.55f, 1.0f);

namespace {
// The handle reaches from its caret's top down to below the knob, so that it draws the caret bar too.
constexpr int HANDLE_W = 4 * TouchText::Handle::R;
constexpr int KNOB_BELOW = 14; // from the caret line's bottom to the knob's centre
} // namespace

TouchText::Handle::Handle(bool is_start, QWidget* parent) : QWidget(parent), _start(is_start) {
    // Mouse events pass through to what lies below; the drag of a handle is not handled in this
    // widget.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(HANDLE_W, int(_line_h) + HANDLE_W);
    hide();
}

// Takes the caret's top in the parent's coordinates. The widget is centred on the caret, and only
// the knob moves sideways within it: R * 0.75 to the left for a start, to the right for an end,
// and further when an edge is near.
void TouchText::Handle::set_caret(const QPointF& top, qreal line_h) {
    _line_h = std::max<qreal>(1, line_h);
    qreal margin = 0;
#ifdef Q_OS_ANDROID
    if (const QScreen* s = screen()) {
        const qreal window_w = std::max(1, window()->width());
        // The margin is 32 density-independent pixels (1/160 inch), scaled by the parent's width
        // against the window's. At 160 dpi, with a parent as wide as its window, that is 32.
        margin = 32.0 * s->logicalDotsPerInch() / 160.0 *
                 (parentWidget() ? parentWidget()->width() : window_w) / window_w;
    }
#endif
    const qreal w = parentWidget() ? parentWidget()->width() : 1e9;
    _knob_dx = (_start ? -0.75 : 0.75) * R;
    // Pushes the knob in from the edge: with the caret at x = 0 and no margin the offset becomes
    // R, so the knob's left side touches 0. The caret bar itself stays on the text.
    if (top.x() + _knob_dx - R < margin)
        _knob_dx = margin + R - top.x();
    else if (top.x() + _knob_dx + R > w - margin)
        _knob_dx = w - margin - R - top.x();
    // Placed every frame while a selection shows: only a real change moves or repaints it.
    const QRect place(int(std::lround(top.x())) - HANDLE_W / 2, int(std::lround(top.y())), HANDLE_W,
                      int(std::ceil(_line_h)) + HANDLE_W);
    // The knob's offset is compared as well, since it can change by less than a pixel while the
    // rounded geometry stays the same.
    if (place == geometry() && _knob_dx == _drawn_dx)
        return;
    _drawn_dx = _knob_dx;
    setGeometry(place);
    update();
}

// The knob's centre in the coordinates of the parent widget, since pos() is relative to that. It
// has to agree with the centre that paintEvent() draws.
QPointF TouchText::Handle::knob_global() const {
    return QPointF(pos()) + QPointF(HANDLE_W / 2 + _knob_dx, _line_h + KNOB_BELOW);
}

void TouchText::Handle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(HANDLE_W / 2.0, _line_h);
    const QPointF knob(HANDLE_W / 2.0 + _knob_dx, _line_h + KNOB_BELOW);
    p.setPen(QPen(ACCENT, 2));
    p.drawLine(tip, QPointF(tip.x(), 2));
    p.setPen(Qt::NoPen);
    p.setBrush(ACCENT);
    QPainterPath wedge;
    wedge.moveTo(tip);
    wedge.lineTo(knob - QPointF(0, R));
    // The wedge's third corner lies on the knob's side that faces the caret bar, so bar and knob
    // look joined whichever way the knob is shifted.
    wedge.lineTo(knob + QPointF(tip.x() > knob.x() ? 8 : -8, 0));
    wedge.closeSubpath();
    p.drawPath(wedge);
    p.drawEllipse(knob, R, R);
}

// -- The node ------------------------------------------------------------------------------------------

std::optional<bool> TouchText::touch_override;

// A value in touch_override wins over the detected screen. It is read when a node is attached, so
// a later change does not affect existing nodes.
bool TouchText::touch_ui() {
    if (touch_override)
        return *touch_override;
    return TouchInput::touch_screen();
}

QPushButton* TouchText::copy_button(QWidget* parent) {
    QPushButton* button = UiKit::floating_button(parent, tr("복사"), QSize(64, 36));
    button->setObjectName(QStringLiteral("touch_copy"));
    QFont font = button->font();
    font.setPixelSize(14);
    button->setFont(font);
    return button;
}

TouchText::TouchText(QWidget* label, bool touch) : QObject(label), _label(label), _touch(touch) {
    // Stored as a plain QObject pointer, the type that of() reads back. The node is a child of the
    // label and is destroyed with it.
    label->setProperty(NODE, QVariant::fromValue(static_cast<QObject*>(this)));
}

// Gives null for a null widget and for one without a node, because the cast of an empty property's
// pointer is null.
TouchText* TouchText::of(const QWidget* label) {
    return label ? qobject_cast<TouchText*>(label->property(NODE).value<QObject*>()) : nullptr;
}

TouchText* TouchText::attach(QPlainTextEdit* box) {
    if (TouchText* node = of(box))
        return node;
    auto* node = new TouchText(box, touch_ui());
    if (!node->_touch) {
        box->setTextInteractionFlags(box->textInteractionFlags() | Qt::TextSelectableByMouse);
        box->setContextMenuPolicy(Qt::DefaultContextMenu);
        return node;
    }
    // The finger selects through the node; the box's own mouse selection would fight it.
    box->setTextInteractionFlags(Qt::NoTextInteraction);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    // The node owns the surface, while the selection's callback holds only the bare pointer, so
    // the surface must not be replaced while _select can still ask for it.
    node->_own_surface = std::make_unique<BoxSurface>(box);
    TouchSurface* surface = node->_own_surface.get();
    node->_select = new TouchSelect(box, [surface] { return QList<TouchSurface*>{surface}; });
    node->_select->drag_scrolls = true;
    node->_select->copy_above = 44;
    QScrollBar* bar = box->verticalScrollBar();
    // The vertical bar of a plain text edit counts lines, not pixels, so one step is worth a
    // line's height. The minimum of 1 keeps the unit above zero.
    node->_select->scroll_by = TouchSelect::bar_scroller(
        bar, [box] { return std::max<qreal>(1, QFontMetricsF(box->font()).lineSpacing()); });
    return node;
}

TouchText* TouchText::attach(QLabel* label) {
    if (TouchText* node = of(label))
        return node;
    const bool touch = touch_ui();
    // Of the label's earlier flags only link access by mouse is carried over into touch mode, so
    // links still answer a tap.
    const Qt::TextInteractionFlags links = label->textInteractionFlags() & Qt::LinksAccessibleByMouse;
    if (!touch) {
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
        label->setContextMenuPolicy(Qt::DefaultContextMenu);
        return new TouchText(label, false);
    }
    // Selectable by keys only, so that the label keeps its document and shows the selection while the
    // finger, not the mouse the platform makes of it, selects. It never takes the focus.
    label->setTextInteractionFlags(links | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::NoFocus);
    label->setContextMenuPolicy(Qt::NoContextMenu);
    auto* node = new TouchText(label, true);
    // A label without a document has nothing to measure. Its node stays without a selection, and
    // tap() then acts at once.
    if (!label_document(label))
        return node;
    node->_own_surface = std::make_unique<LabelSurface>(label);
    TouchSurface* surface = node->_own_surface.get();
    node->_select = new TouchSelect(label, [surface] { return QList<TouchSurface*>{surface}; });
    node->_select->copy_above = 44;
    return node;
}

// For widgets that lay out their own text. The surface belongs to the caller and has to outlive
// the selection made here.
TouchText* TouchText::attach(QWidget* label, const Rich& rich) {
    if (TouchText* node = of(label))
        return node;
    auto* node = new TouchText(label, touch_ui());
    // The widget's own selection is switched on without touch and off with it, so that the two
    // never compete.
    if (rich.own_selection)
        rich.own_selection(!node->_touch);
    if (!node->_touch || !rich.surface)
        return node;
    TouchSurface* surface = rich.surface;
    node->_select = new TouchSelect(label, [surface] { return QList<TouchSurface*>{surface}; });
    node->_select->copy_above = 44;
    return node;
}

bool TouchText::selecting() const {
    return _select && _select->active();
}

void TouchText::link(const QString& target) {
    tap([this, target] { _follow(target); });
}

// With a selection the act is put off, because the same touch may turn out to be a long press or a
// drag; after_tap() drops it then. Otherwise it runs before this returns.
void TouchText::tap(const std::function<void()>& act) {
    if (!_touch || !_select) {
        act();
        return;
    }
    _select->after_tap(act);
}

void TouchText::_follow(const QString& target) { WebLink::follow(target, file_open); }
