#include "world/world_renderer.h"

#include "world/camera.h"
#include "world/draw_list.h"

#include <QPainter>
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
            if (!tile.isNull())
                p.drawImage(QPoint(x * TILE, y * TILE), tile);
        }
    }
}

void WorldRenderer::render(QPainter& painter, const Camera& camera, const DrawList& list) {
    _stats = Stats{};
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (_backdrop.isValid())
        painter.fillRect(QRect(QPoint(0, 0), camera.viewport()), _backdrop);

    const QRectF view = camera.view_rect();
    const int z = camera.zoom();
    if (!_ground.isNull()) {
        const QRectF seen = view.intersected(QRectF(_ground.rect()));
        if (!seen.isEmpty()) {
            const QRect src(QPoint(int(std::floor(seen.left())), int(std::floor(seen.top()))),
                            QPoint(int(std::ceil(seen.right())) - 1, int(std::ceil(seen.bottom())) - 1));
            painter.drawImage(QRect(camera.snap(src.topLeft()), src.size() * z), _ground, src);
            _stats.ground_source = src;
        }
    }

    for (const DrawList::Item& item : list.sorted(view)) {
        if (item.is_tile()) {
            const QImage tile = _tiles.image(item.tile);
            if (tile.isNull())
                continue;
            painter.drawImage(QRect(camera.snap(QPointF(item.cell * TILE)), tile.size() * z), tile);
            ++_stats.tiles;
        } else {
            item.drawable->draw(painter, camera);
            ++_stats.drawables;
        }
    }
    painter.restore();
}
