/*
 * Keeps object tiles by value and drawables by pointer, without owning the drawables, and merges
 * both into one freshly sorted list on request. A single counter numbers tiles and drawables alike
 * as they are added, so equal layer and y fall back to the order of adding. Each drawable points
 * back to its list, and either side may be destroyed first, because both destructors undo that
 * link.
 */
#include "world/draw_list.h"

#include <algorithm>

Drawable::~Drawable() {
    if (_list)
        _list->remove(this);
}

DrawList::~DrawList() {
    clear();
}

void DrawList::add_tile(QPoint cell, int tile) {
    if (tile < 0)
        return;
    _tiles.append(Item{nullptr, cell, tile, 0, tile_sort_y(cell), _next++});
}

void DrawList::clear_tiles() {
    _tiles.clear();
}

void DrawList::add(Drawable* drawable) {
    if (!drawable || drawable->_list == this)
        return;
    if (drawable->_list)
        drawable->_list->remove(drawable);
    drawable->_list = this;
    drawable->_order = _next++;
    _drawables.append(drawable);
}

void DrawList::remove(Drawable* drawable) {
    if (!drawable || drawable->_list != this)
        return;
    _drawables.removeOne(drawable);
    drawable->_list = nullptr;
}

void DrawList::clear() {
    for (Drawable* d : std::as_const(_drawables))
        d->_list = nullptr;
    _drawables.clear();
    _tiles.clear();
}

QList<DrawList::Item> DrawList::sorted(const QRectF& view) const {
    // A null rectangle (width and height both 0) turns culling off; hidden drawables are still
    // left out.
    const bool cull = !view.isNull();
    QList<Item> items;
    items.reserve(_tiles.size() + _drawables.size());
    for (const Item& t : _tiles) {
        if (!cull || cell_rect(t.cell).intersects(view))
            items.append(t);
    }
    for (const Drawable* d : _drawables) {
        if (!d->is_visible() || (cull && !d->bounds().intersects(view)))
            continue;
        items.append(Item{d, QPoint(), -1, d->layer(), d->sort_y(), d->_order});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.sort_y != b.sort_y)
            return a.sort_y < b.sort_y;
        return a.order < b.order;
    });
    return items;
}
