#pragma once

#include "world/sprite_sheet.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

class Camera;
class DrawList;
class QPainter;

// Draws the world into any painter, apart from the widgets: the backdrop, the ground layer (drawn once
// into one image whenever the map changes) and then the draw list's object tiles and drawables, only
// what reaches into the camera's view, every world pixel as a crisp zoom × zoom square.
//
// Nothing is scaled while a frame is drawn: the ground is blitted from a picture already scaled to the
// zoom (made again when the zoom or the ground changes, or, where the whole map at that zoom would be too
// big, when the view leaves the part it holds), tiles and sprites from frames their sheets scaled once
// for the zoom. The backdrop is filled only where an opaque ground does not cover the view.
class WorldRenderer {
public:
    static constexpr int TILE = 32;

    // The most pixels the ground's scaled picture may hold (64 MiB); beyond it the picture holds only
    // the cells around the view.
    static constexpr qint64 MAX_SCALED_PIXELS = 16 * 1024 * 1024;

    struct Stats {
        QRect ground_source; // world pixels of the ground image drawn
        int tiles = 0;       // object tiles drawn
        int drawables = 0;   // drawables drawn
    };

    // The tile sheet that the ground and the object tiles are numbers of (32 × 32 tiles).
    void set_tiles(const SpriteSheet& tiles);
    [[nodiscard]] const SpriteSheet& tiles() const { return _tiles; }
    // The ground layer, row by row, a tile number per cell (−1 for none); draws its image at once.
    void set_ground(const QList<QList<int>>& rows);
    [[nodiscard]] QImage ground_image() const { return _ground; }
    [[nodiscard]] QSize map_size() const { return _map_size; }
    // Colour under and around the map; no colour leaves the target as it is.
    void set_backdrop(const QColor& colour) { _backdrop = colour; }

    // Draws the camera's view into the painter's device, whose pixels are viewport pixels.
    void render(QPainter& painter, const Camera& camera, const DrawList& list);
    [[nodiscard]] const Stats& last_stats() const { return _stats; }
    // The ground as last blitted: scaled to the zoom, covering the world pixels of `scaled_ground_rect`.
    [[nodiscard]] QImage scaled_ground() const { return _scaled; }
    [[nodiscard]] QRect scaled_ground_rect() const { return _scaled_rect; }
    // How many times the scaled picture was made.
    [[nodiscard]] int scaled_ground_made() const { return _scaled_made; }

private:
    void _draw_ground();
    // Makes the scaled picture again unless it is at `zoom` and covers `need` (world pixels).
    void _scale_ground(int zoom, const QRect& need);

    SpriteSheet _tiles;
    QList<QList<int>> _rows;
    QSize _map_size;
    QImage _ground;
    bool _ground_opaque = false; // every pixel of the ground is opaque
    QImage _scaled;
    QRect _scaled_rect;
    int _scaled_zoom = 0;
    int _scaled_made = 0;
    QColor _backdrop;
    Stats _stats;
};
