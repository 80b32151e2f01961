/*
 * Composes the frame in two stages: the tiles are first painted into one unscaled picture of the
 * whole map, and render then blits a zoomed copy of it and puts the draw list on top. Either
 * setter redraws the map picture and drops the zoomed copy, so tiles and rows may arrive in either
 * order. The zoomed copy is made inside render, when _scale_ground finds that the present one has
 * another zoom or leaves part of the view out.
 */
#include "world/world_renderer.h"

#include "world/camera.h"
#include "world/draw_list.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

void WorldRenderer::set_tiles(const SpriteSheet& tiles) {
    _tiles = tiles;
    _draw_ground();
}

void WorldRenderer::set_ground(const QList<QList<int>>& rows) {
    _rows = rows;
    _draw_ground();
}

void WorldRenderer::_draw_ground() {
    int width = 0;
    for (const auto& row : std::as_const(_rows))
        width = std::max(width, int(row.size()));
    _map_size = QSize(width, int(_rows.size()));
    // An empty rectangle and zoom 0 match no request from render, so the next frame has to scale
    // the new ground instead of blitting the old one.
    _scaled = QImage();
    _scaled_rect = QRect();
    _scaled_zoom = 0;
    _ground_opaque = false;
    if (_map_size.isEmpty()) {
        _ground = QImage();
        return;
    }
    _ground = QImage(_map_size * TILE, QImage::Format_ARGB32_Premultiplied);
    _ground.fill(Qt::transparent);
    QPainter p(&_ground);
    for (int y = 0; y < _rows.size(); ++y) {
        const auto& row = _rows.at(y);
        for (int x = 0; x < row.size(); ++x) {
            const QImage tile = _tiles.image(row.at(x));
            // A cell without a picture stays transparent, which also makes the opacity check below
            // fail, so the backdrop is painted beneath the ground.
            if (!tile.isNull())
                p.drawImage(QPoint(x * TILE, y * TILE), tile);
        }
    }
    p.end();
    _ground_opaque = true;
    for (int y = 0; y < _ground.height() && _ground_opaque; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(_ground.constScanLine(y));
        _ground_opaque = std::all_of(line, line + _ground.width(), [](QRgb p) { return qAlpha(p) == 255; });
    }
}

void WorldRenderer::_scale_ground(int zoom, const QRect& need) {
    if (zoom == _scaled_zoom && _scaled_rect.contains(need))
        return;
    QRect cover = _ground.rect();
    // Counted in 64 bits, since the product can outgrow an int. A map of 40 × 30 cells has
    // 1,228,800 pixels: at zoom 3 that makes 11,059,200 and is held whole, at zoom 4 it makes
    // 19,660,800 and is cut to a part.
    if (qint64(cover.width()) * cover.height() * zoom * zoom > MAX_SCALED_PIXELS) {
        // The cells in view and half a view more on every side.
        const QPoint margin(need.width() / 2 + TILE, need.height() / 2 + TILE);
        // Dividing a QPoint rounds to the nearest cell, not down, and the extra TILE in the margin
        // absorbs that. For a need from x 500 to 699 the margin is 132, so 368 / 32 = 11.5 becomes
        // cell 12 and the part runs from 384 to 863.
        const QPoint from = (need.topLeft() - margin) / TILE * TILE;
        const QPoint to = (need.bottomRight() + margin) / TILE * TILE + QPoint(TILE - 1, TILE - 1);
        cover = QRect(from, to).intersected(_ground.rect());
    }
    // Opaque ground goes out without an alpha channel, so that it is copied rather than blended.
    _scaled = SpriteSheet::scaled(_ground.copy(cover), zoom)
                  .convertToFormat(_ground_opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    _scaled_rect = cover;
    _scaled_zoom = zoom;
    ++_scaled_made;
}

void WorldRenderer::render(QPainter& painter, const Camera& camera, const DrawList& list) {
    _stats = Stats{};
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QRect device(QPoint(0, 0), camera.viewport());
    const QRectF view = camera.view_rect();
    const int z = camera.zoom();
    QRect ground_target; // the viewport pixels the ground covers
    QRect ground_source; // the same pixels in the scaled picture
    if (!_ground.isNull()) {
        const QRectF seen = view.intersected(QRectF(_ground.rect()));
        if (!seen.isEmpty()) {
            // Rounded outwards so that pixels cut by the view's edge are drawn too: 10.5 to 20.0
            // gives columns 10 to 19.
            const QRect src(QPoint(int(std::floor(seen.left())), int(std::floor(seen.top()))),
                            QPoint(int(std::ceil(seen.right())) - 1, int(std::ceil(seen.bottom())) - 1));
            _stats.ground_source = src;
            _scale_ground(z, src);
            const QRect target(camera.snap(src.topLeft()), src.size() * z);
            ground_target = target.intersected(device);
            // With zoom 3, src at 100, the scaled part at 32 and target at −2, the device's column
            // 0 reads column (100 − 32) × 3 + 2 = 206.
            ground_source = ground_target.translated((src.topLeft() - _scaled_rect.topLeft()) * z - target.topLeft());
        }
    }
    if (_backdrop.isValid()) {
        if (_ground_opaque && !ground_target.isEmpty()) {
            for (const QRect& r : QRegion(device).subtracted(ground_target))
                painter.fillRect(r, _backdrop);
        } else {
            painter.fillRect(device, _backdrop);
        }
    }
    if (!ground_target.isEmpty())
        painter.drawImage(ground_target.topLeft(), _scaled, ground_source);

    for (const DrawList::Item& item : list.sorted(view)) {
        if (item.is_tile()) {
            const QImage tile = _tiles.image(item.tile, false, SpriteSheet::NO_TINT, z);
            if (tile.isNull())
                continue;
            painter.drawImage(camera.snap(QPointF(item.cell * TILE)), tile);
            ++_stats.tiles;
        } else {
            item.drawable->draw(painter, camera);
            ++_stats.drawables;
        }
    }
    painter.restore();
}
