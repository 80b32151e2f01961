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
class WorldRenderer {
public:
    static constexpr int TILE = 32;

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

private:
    void _draw_ground();

    SpriteSheet _tiles;
    QList<QList<int>> _rows;
    QSize _map_size;
    QImage _ground;
    QColor _backdrop;
    Stats _stats;
};
