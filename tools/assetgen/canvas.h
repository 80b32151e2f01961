#pragma once

#include <QHash>
#include <QImage>
#include <QRgb>
#include <initializer_list>
#include <vector>

// A small pixel canvas over a QImage (non-premultiplied ARGB). Everything is drawn pixel by pixel with
// integer coordinates, so the result is the same on every machine. Drawing outside the canvas is
// clipped.
class Canvas {
public:
    Canvas(int width, int height);

    [[nodiscard]] int width() const { return _img.width(); }
    [[nodiscard]] int height() const { return _img.height(); }
    [[nodiscard]] const QImage& image() const { return _img; }
    [[nodiscard]] QRgb at(int x, int y) const;

    // Set a pixel (replacing what is there), or lay a colour over it by its alpha.
    void px(int x, int y, QRgb c);
    void blend(int x, int y, QRgb c);
    void rect(int x, int y, int w, int h, QRgb c);
    void blend_rect(int x, int y, int w, int h, QRgb c);
    void hline(int x, int y, int w, QRgb c) { rect(x, y, w, 1, c); }
    void vline(int x, int y, int h, QRgb c) { rect(x, y, 1, h, c); }
    // A 1 px frame around the rectangle's inside edge.
    void frame(int x, int y, int w, int h, QRgb c);
    // A filled rectangle with its corners cut (a rounded look at pixel size) and a 1 px outline.
    void box(int x, int y, int w, int h, QRgb fill, QRgb line);
    // A filled ellipse inside the rectangle, laid over by alpha.
    void blend_ellipse(int x, int y, int w, int h, QRgb c);

    // A stamp: rows of characters, each character looked up in key; '.' and ' ' are left alone.
    using Key = QHash<char, QRgb>;
    void stamp(int x, int y, const std::vector<const char*>& rows, const Key& key);
    // A part: like a stamp, and with outline drawn first on every empty cell next to a filled one
    // (4-neighbourhood), so each part gets its own 1 px outline.
    void part(int x, int y, const std::vector<const char*>& rows, const Key& key, QRgb outline);

    // Copy another canvas in at (x, y): plain copy of every non-transparent pixel, mirrored when asked.
    void paste(int x, int y, const Canvas& from, bool mirrored = false);
    // Mirror the rectangle left to right in place.
    void mirror_region(int x, int y, int w, int h);

private:
    QImage _img;
};
