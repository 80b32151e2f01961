/*
 * Draws a rounded button with a stack of word-wrapped, coloured text lines and sizes it to fit
 * them. New text enters through set_lines, and _lay_out wraps it for one text width and keeps the
 * result. Measuring and painting derive that width the same way, as the widget width less two PADs
 * and EDGE, so the height asked for matches what is drawn. The cache holds a single width, so
 * asking for another one replaces it.
 */
#include "apps/board/work_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLine>

WorkCard::WorkCard(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WorkCard::~WorkCard() = default;

void WorkCard::set_lines(const QList<Line>& lines, const QColor& edge) {
    if (lines == _lines && edge == _edge)
        return;
    const bool same_text = lines == _lines;
    _lines = lines;
    _edge = edge;
    if (!same_text) {
        const int before = _laid_h;
        // Callers pass widths of at least 1, so -1 matches none of them and forces a new layout.
        _laid_w = -1;
        QStringList all = texts();
        setAccessibleName(all.join(QLatin1Char('\n')));
        // The parent layout has to measure again only if the text height changed; otherwise the
        // repaint is enough.
        if (_lay_out(qMax(1, width() - 2 * PAD - EDGE)) != before)
            updateGeometry();
    }
    update();
}

QStringList WorkCard::texts() const {
    QStringList out;
    out.reserve(_lines.size());
    for (const Line& l : _lines)
        out.append(l.text);
    return out;
}

int WorkCard::_lay_out(int w) const {
    if (w == _laid_w)
        return _laid_h;
    _laid_w = w;
    _laid.clear();
    _laid.reserve(_lines.size());
    int total = 0;
    for (const Line& l : _lines) {
        Laid laid;
        QFont f = font();
        f.setPixelSize(l.size);
        const QFontMetricsF fm(f);
        QString text = l.text;
        laid.layout = std::make_unique<QTextLayout>(text, f);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        laid.layout->setTextOption(option);
        laid.layout->beginLayout();
        qreal y = 0;
        int n = 0;
        while (true) {
            QTextLine line = laid.layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(w);
            line.setPosition(QPointF(0, y));
            y += fm.lineSpacing();
            ++n;
            // Text left over at the limit gets elided. With max_lines 2, 50 characters and a
            // second line covering 20 to 38, cut is 20: the first 20 characters stay and the other
            // 30 are squeezed into one line's width.
            if (l.max_lines > 0 && n >= l.max_lines && line.textStart() + line.textLength() < text.size()) {
                // The last line that shows ends in an ellipsis.
                laid.layout->endLayout();
                int cut = laid.layout->lineAt(n - 1).textStart();
                const QString last = fm.elidedText(text.mid(cut), Qt::ElideRight, w);
                text = text.left(cut) + last;
                laid.layout = std::make_unique<QTextLayout>(text, f);
                laid.layout->setTextOption(option);
                laid.layout->beginLayout();
                y = 0;
                for (int k = 0; k < n; ++k) {
                    QTextLine again = laid.layout->createLine();
                    if (!again.isValid())
                        break;
                    again.setLineWidth(w);
                    again.setPosition(QPointF(0, y));
                    y += fm.lineSpacing();
                }
                break;
            }
        }
        laid.layout->endLayout();
        laid.height = int(std::ceil(y));
        total += laid.height + 3;
        _laid.push_back(std::move(laid));
    }
    // The gap of 3 stands between lines only: heights 15 and 30 give 18 + 33 - 3 = 48.
    if (!_laid.empty())
        total -= 3;
    _laid_h = total;
    return total;
}

// A width of 200 leaves 180 for text. A text height of 66 then gives 66 + 16 = 82, while 40 gives
// 56 and is raised to MIN_H.
int WorkCard::heightForWidth(int w) const { return qMax(MIN_H, _lay_out(qMax(1, w - 2 * PAD - EDGE)) + 2 * PAD); }

QSize WorkCard::sizeHint() const { return {200, heightForWidth(qMax(200, width()))}; }

QSize WorkCard::minimumSizeHint() const { return {60, MIN_H}; }

void WorkCard::enterEvent(QEnterEvent* e) {
    _hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void WorkCard::leaveEvent(QEvent* e) {
    _hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void WorkCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath box;
    box.addRoundedRect(r, 10, 10);
    const bool lit = _hover || isDown();
    p.fillPath(box, QColor(255, 255, 255, lit ? 26 : 15));
    // A hovered or pressed card has no stripe. The clip keeps the stripe inside the rounded
    // corners and is lifted before the text is drawn.
    if (!lit) {
        p.save();
        p.setClipPath(box);
        p.fillRect(QRectF(0, 0, EDGE, height()), _edge.isValid() ? _edge : QColor(Qt::white));
        p.restore();
    }
    const int w = qMax(1, width() - 2 * PAD - EDGE);
    // A height query may have left the cache at another width, so the layout is brought back to
    // the real one here.
    _lay_out(w);
    qreal y = PAD;
    for (size_t i = 0; i < _laid.size() && i < size_t(_lines.size()); ++i) {
        p.setPen(_lines[int(i)].color);
        _laid[i].layout->draw(&p, QPointF(PAD + EDGE, y));
        y += _laid[i].height + 3;
    }
}
