/*
 * Raster drawing on a transparent ARGB image, built up from single-pixel operations. Shapes,
 * stamps and pastes all end in px, which replaces a pixel, or blend, which mixes by alpha; both
 * drop coordinates outside the image, so the larger operations need no clipping of their own.
 * Because later drawing lands on top of earlier drawing, callers choose the layering by the order
 * of their calls.
 */
#include "canvas.h"

#include <cstring>

Canvas::Canvas(int width, int height) : _img(width, height, QImage::Format_ARGB32) {
    // A new QImage holds uninitialised memory; blend and paste rely on untouched pixels having
    // alpha 0.
    _img.fill(0u);
}

QRgb Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0u;
    return _img.pixel(x, y);
}

void Canvas::px(int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    _img.setPixel(x, y, c);
}

void Canvas::blend(int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    const int a = qAlpha(c);
    if (a == 255) {
        _img.setPixel(x, y, c);
        return;
    }
    if (a == 0)
        return;
    const QRgb d = _img.pixel(x, y);
    const int da = qAlpha(d);
    // Porter-Duff "over" on straight alpha, in integers.
    const int oa = a + da * (255 - a) / 255;
    if (oa == 0)
        return;
    // Adding oa / 2 rounds to nearest. With a = 128 over an opaque pixel, oa is 255, and s = 200
    // on t = 100 gives (25600 + 12700 + 127) / 255 = 150.
    auto ch = [&](int s, int t) { return (s * a + t * da * (255 - a) / 255 + oa / 2) / oa; };
    _img.setPixel(x, y, qRgba(ch(qRed(c), qRed(d)), ch(qGreen(c), qGreen(d)), ch(qBlue(c), qBlue(d)), oa));
}

void Canvas::rect(int x, int y, int w, int h, QRgb c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            px(i, j, c);
}

void Canvas::blend_rect(int x, int y, int w, int h, QRgb c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            blend(i, j, c);
}

void Canvas::frame(int x, int y, int w, int h, QRgb c) {
    hline(x, y, w, c);
    hline(x, y + h - 1, w, c);
    vline(x, y, h, c);
    vline(x + w - 1, y, h, c);
}

void Canvas::box(int x, int y, int w, int h, QRgb fill, QRgb line) {
    // The fill and the four lines all stop short of the corners, so those four pixels keep what
    // was beneath.
    rect(x + 1, y + 1, w - 2, h - 2, fill);
    hline(x + 1, y, w - 2, line);
    hline(x + 1, y + h - 1, w - 2, line);
    vline(x, y + 1, h - 2, line);
    vline(x + w - 1, y + 1, h - 2, line);
}

void Canvas::blend_ellipse(int x, int y, int w, int h, QRgb c) {
    // Integer test of ((2i+1-w)/w)^2 + ((2j+1-h)/h)^2 <= 1 at each pixel centre.
    const long long ww = static_cast<long long>(w) * w;
    const long long hh = static_cast<long long>(h) * h;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const long long dx = 2 * i + 1 - w;
            const long long dy = 2 * j + 1 - h;
            // For a 4 x 4 ellipse the corner gives 144 + 144 = 288 > 256 and is skipped; its
            // neighbour gives 16 + 144 = 160 and is drawn.
            if (dx * dx * hh + dy * dy * ww <= ww * hh)
                blend(x + i, y + j, c);
        }
    }
}

void Canvas::stamp(int x, int y, const std::vector<const char*>& rows, const Key& key) {
    for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
        const char* row = rows[static_cast<size_t>(j)];
        const int n = static_cast<int>(std::strlen(row));
        for (int i = 0; i < n; ++i) {
            const char ch = row[i];
            if (ch == '.' || ch == ' ')
                continue;
            const auto it = key.constFind(ch);
            if (it != key.constEnd())
                blend(x + i, y + j, it.value());
        }
    }
}

void Canvas::part(int x, int y, const std::vector<const char*>& rows, const Key& key, QRgb outline) {
    const int h = static_cast<int>(rows.size());
    int w = 0;
    for (const char* r : rows)
        w = std::max(w, static_cast<int>(std::strlen(r)));
    auto filled = [&](int i, int j) {
        if (j < 0 || j >= h || i < 0)
            return false;
        const char* row = rows[static_cast<size_t>(j)];
        // Past the end of a shorter row counts as empty, which also keeps the index within the
        // string.
        if (i >= static_cast<int>(std::strlen(row)))
            return false;
        return row[i] != '.' && row[i] != ' ';
    };
    // Runs one cell beyond the grid on each side, so the outline can fall outside it.
    for (int j = -1; j <= h; ++j) {
        for (int i = -1; i <= w; ++i) {
            if (filled(i, j))
                continue;
            if (filled(i - 1, j) || filled(i + 1, j) || filled(i, j - 1) || filled(i, j + 1))
                px(x + i, y + j, outline);
        }
    }
    stamp(x, y, rows, key);
}

void Canvas::paste(int x, int y, const Canvas& from, bool mirrored) {
    for (int j = 0; j < from.height(); ++j) {
        for (int i = 0; i < from.width(); ++i) {
            const QRgb c = from.at(mirrored ? from.width() - 1 - i : i, j);
            // Skipping clear pixels keeps the background; translucent ones replace it unblended.
            if (qAlpha(c) != 0)
                px(x + i, y + j, c);
        }
    }
}

void Canvas::mirror_region(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j) {
        // Stops halfway, since going on would swap the pairs back; with w = 5 the middle column
        // stays put.
        for (int i = 0; i < w / 2; ++i) {
            const QRgb a = at(x + i, j);
            const QRgb b = at(x + w - 1 - i, j);
            px(x + i, j, b);
            px(x + w - 1 - i, j, a);
        }
    }
}
