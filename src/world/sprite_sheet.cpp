/*
 * Cuts frames out of one atlas on request and caches the finished images in data shared by every
 * copy of the sheet, so even a const call can fill the cache. A request is checked against the
 * frame count, looked up, then copied, mirrored, tinted and converted for painting. A zoomed
 * request first fetches its own plain-size frame through the same method and enlarges that.
 */
#include "world/sprite_sheet.h"

#include <algorithm>
#include <cmath>

namespace {
// Whole 1/1024ths make tints exact cache keys: 0.5 becomes 512, 1.0 becomes 1024 and a negative
// factor 0.
int quantise(float factor) {
    return int(std::lround(std::max(0.0f, factor) * 1024.0f));
}
} // namespace

SpriteSheet::SpriteSheet(const QImage& atlas, QSize frame_size) {
    _d = std::make_shared<Data>();
    _d->frame_size = frame_size;
    if (atlas.isNull() || frame_size.width() <= 0 || frame_size.height() <= 0)
        return;
    _d->atlas = atlas.convertToFormat(QImage::Format_ARGB32);
    _d->columns = atlas.width() / frame_size.width();
    // Partial frames at the right and bottom are left out: a 100 × 64 atlas with 32 × 32 frames
    // has 3 columns and 2 rows, so 6 frames.
    _d->count = _d->columns * (atlas.height() / frame_size.height());
}

SpriteSheet SpriteSheet::load(const QString& path, QSize frame_size) {
    const QImage image(path);
    if (image.isNull())
        return {};
    return SpriteSheet(image, frame_size);
}

int SpriteSheet::index_of(int column, int row) const {
    // Without the column check, a column past the end would name a frame of the next row; a row
    // too far down is left for image() to refuse.
    if (!_d || column < 0 || row < 0 || column >= _d->columns)
        return -1;
    return row * _d->columns + column;
}

QImage SpriteSheet::image_at(int column, int row, bool mirrored, QVector3D tint) const {
    return image(index_of(column, row), mirrored, tint);
}

QImage SpriteSheet::image(int index, bool mirrored, QVector3D tint, int zoom) const {
    if (!_d || index < 0 || index >= _d->count)
        return {};
    zoom = std::max(1, zoom);
    const Key key{index, mirrored, quantise(tint.x()), quantise(tint.y()), quantise(tint.z()), zoom};
    const auto hit = _d->cache.constFind(key);
    if (hit != _d->cache.cend())
        return *hit;
    if (zoom > 1) {
        if (zoom != _d->zoom) {
            // Plain-size frames stay, as scaled ones are made from them.
            _d->cache.removeIf([](const auto& it) { return it.key().zoom > 1; });
            _d->zoom = zoom;
        }
        const QImage img = scaled(image(index, mirrored, tint), zoom);
        _d->cache.insert(key, img);
        return img;
    }
    const QSize s = _d->frame_size;
    QImage img = _d->atlas.copy((index % _d->columns) * s.width(), (index / _d->columns) * s.height(),
                                s.width(), s.height());
    if (mirrored)
        img = img.mirrored(true, false);
    if (key.r != 1024 || key.g != 1024 || key.b != 1024)
        img = tinted(img, tint);
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    _d->cache.insert(key, img);
    return img;
}

QImage SpriteSheet::scaled(const QImage& image, int zoom) {
    if (zoom <= 1 || image.isNull())
        return image;
    return image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage SpriteSheet::tinted(const QImage& image, QVector3D tint) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const float f[3] = {std::max(0.0f, tint.x()), std::max(0.0f, tint.y()), std::max(0.0f, tint.z())};
    const auto scale = [](int c, float k) { return std::min(255, int(std::lround(float(c) * k))); };
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(scale(qRed(p), f[0]), scale(qGreen(p), f[1]), scale(qBlue(p), f[2]), qAlpha(p));
        }
    }
    return out;
}
