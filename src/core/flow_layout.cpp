/*
 * A single walk over the items serves both placing and measuring, so the height reported for a
 * width matches the rows setGeometry makes. The layout owns its items and deletes them at the end.
 */
#include "core/flow_layout.h"

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), _spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

QSize FlowLayout::minimumSize() const {
    QSize s;
    for (const QLayoutItem* item : _items)
        s = s.expandedTo(item->minimumSize());
    return s;
}

void FlowLayout::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    _arrange(r, true);
}

int FlowLayout::_arrange(const QRect& r, bool place) const {
    int x = r.x();
    int y = r.y();
    int row_h = 0;
    for (QLayoutItem* item : _items) {
        const QSize s = item->sizeHint();
        // right() is x + width - 1, hence the + 1: with width 100 and spacing 10, items 60 and 30
        // wide share a row.
        if (x > r.x() && x + s.width() > r.right() + 1) {
            x = r.x();
            y += row_h + _spacing;
            row_h = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + _spacing;
        row_h = std::max(row_h, s.height());
    }
    return y + row_h - r.y();
}
