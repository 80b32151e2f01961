#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>

class Camera;
class DrawList;
class QPainter;

// Something the world draws in order of y: a figure, a laptop, a marker. It leaves its draw list by
// itself when destroyed.
class Drawable {
public:
    Drawable() = default;
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;
    virtual ~Drawable();

    virtual void draw(QPainter& painter, const Camera& camera) const = 0;
    // World y it is sorted by: a figure's position (its feet point standing, its sitting point seated).
    [[nodiscard]] virtual double sort_y() const = 0;
    // World rectangle it may paint, to skip it when it lies outside the view.
    [[nodiscard]] virtual QRectF bounds() const = 0;
    [[nodiscard]] virtual bool is_visible() const { return true; }
    // Higher layers are drawn after lower ones whatever their y (markers above the figures).
    [[nodiscard]] virtual int layer() const { return 0; }

private:
    friend class DrawList;
    DrawList* _list = nullptr;
    quint64 _order = 0;
};

// The world's drawing order: the object tiles of the map and the drawables, sorted by layer, then by y,
// then by when they were added (earlier first, so it never flickers). An object tile sorts by its
// cell's middle, so a figure standing above a desk is drawn behind it, one below it in front, and one
// sitting on a chair in front of the chair.
class DrawList {
public:
    static constexpr int TILE = 32;

    struct Item {
        const Drawable* drawable = nullptr; // null for an object tile
        QPoint cell;
        int tile = -1;
        int layer = 0;
        double sort_y = 0.0;
        quint64 order = 0;
        [[nodiscard]] bool is_tile() const { return drawable == nullptr; }
    };

    DrawList() = default;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;
    ~DrawList();

    [[nodiscard]] static double tile_sort_y(QPoint cell) { return TILE * cell.y() + TILE / 2.0; }
    [[nodiscard]] static QRectF cell_rect(QPoint cell) {
        return {double(TILE * cell.x()), double(TILE * cell.y()), double(TILE), double(TILE)};
    }

    // An object tile (a number of the tile sheet) at a map cell, in layer 0.
    void add_tile(QPoint cell, int tile);
    void clear_tiles();
    // Adding a drawable twice keeps its first place; a drawable in another list moves here.
    void add(Drawable* drawable);
    void remove(Drawable* drawable);
    void clear();

    [[nodiscard]] int tiles() const { return int(_tiles.size()); }
    [[nodiscard]] int drawables() const { return int(_drawables.size()); }
    [[nodiscard]] bool contains(const Drawable* drawable) const {
        return drawable && drawable->_list == this;
    }

    // Everything in drawing order; with a view rectangle only the visible things that reach into it.
    [[nodiscard]] QList<Item> sorted(const QRectF& view = QRectF()) const;

private:
    QList<Item> _tiles;
    QList<Drawable*> _drawables;
    quint64 _next = 1;
};
