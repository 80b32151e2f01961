// How well a button's text stands out from its fill on a picture of the screen.
#pragma once

#include "core/ui_kit.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>

// The strongest contrast between the fill of the button at box (read 4 pixels inside its left edge, at
// mid-height, where no text lies) and any pixel within it: that of its text. The outer 3 pixels, where a
// style may draw a frame, are left out. Text reads well from 4.5 on.
inline double text_contrast(const QImage& shot, const QRect& box) {
    const QRect inside = box.adjusted(3, 3, -3, -3).intersected(shot.rect());
    if (inside.width() <= 2 || inside.height() <= 0)
        return 1.0;
    const QColor fill = shot.pixelColor(inside.left() + 1, inside.center().y());
    double best = 1.0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, UiKit::contrast(fill, shot.pixelColor(x, y)));
    }
    return best;
}
