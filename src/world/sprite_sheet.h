#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVector3D>
#include <memory>

// Frames of equal size cut from one atlas image, numbered row by row (frame i sits at column
// i mod columns, row i div columns). Asking for a frame mirrored or tinted gives a copy made once and
// kept: the same frame, mirroring and tint always give the same shared image. Copies of a sheet share
// the atlas and the cache.
//
// A tint multiplies red, green and blue by its three factors; factors above 1 brighten (a channel stops
// at 255), (1, 1, 1) is no tint. White frames tinted with a colour take that colour.
//
// A frame asked for at a zoom above 1 comes scaled up, every pixel a zoom × zoom square, so that the world
// blits it as it is. Scaled frames are kept for one zoom at a time: asking for another zoom drops them.
class SpriteSheet {
public:
    SpriteSheet() = default;
    SpriteSheet(const QImage& atlas, QSize frame_size);
    // The sheet of an image file or resource; a null sheet when it cannot be read.
    static SpriteSheet load(const QString& path, QSize frame_size);

    [[nodiscard]] bool is_null() const { return !_d || _d->count == 0; }
    [[nodiscard]] QSize frame_size() const { return _d ? _d->frame_size : QSize(); }
    [[nodiscard]] int columns() const { return _d ? _d->columns : 0; }
    [[nodiscard]] int count() const { return _d ? _d->count : 0; }
    [[nodiscard]] QImage atlas() const { return _d ? _d->atlas : QImage(); }

    // Frame `index`, at `zoom` (1 and below: the frame's own size); a null image for an index outside the
    // sheet.
    [[nodiscard]] QImage image(int index, bool mirrored = false, QVector3D tint = NO_TINT, int zoom = 1) const;
    [[nodiscard]] QImage image_at(int column, int row, bool mirrored = false, QVector3D tint = NO_TINT) const;
    [[nodiscard]] int index_of(int column, int row) const;
    // How many images the cache holds (plain frames included).
    [[nodiscard]] int cached() const { return _d ? int(_d->cache.size()) : 0; }

    // A copy of `image` with red, green and blue multiplied by the tint's factors.
    [[nodiscard]] static QImage tinted(const QImage& image, QVector3D tint);
    // `image` with every pixel a zoom × zoom square (`image` itself at zoom 1 and below).
    [[nodiscard]] static QImage scaled(const QImage& image, int zoom);

    static constexpr QVector3D NO_TINT{1.0f, 1.0f, 1.0f};

private:
    struct Key {
        int index = 0;
        bool mirrored = false;
        int r = 0, g = 0, b = 0; // tint factors in 1/1024ths
        int zoom = 1;
        bool operator==(const Key& o) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.index, k.mirrored, k.r, k.g, k.b, k.zoom);
        }
    };
    struct Data {
        QImage atlas;
        QSize frame_size;
        int columns = 0;
        int count = 0;
        QHash<Key, QImage> cache;
        int zoom = 1; // the zoom of the scaled frames in the cache
    };
    std::shared_ptr<Data> _d;
};
