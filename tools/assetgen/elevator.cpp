// The elevator panel: a brushed steel plate with a floor display, ten round floor buttons in two
// columns and a close bar, drawn at one pixel per plate pixel (the panel scales them by a whole factor).
//
// The plate carries the sockets; the buttons, the close bar and the display's glyphs are separate
// sheets laid over it. The three button rows differ in brightness as well as hue: out of reach is dull
// dark steel, online is bright steel with dark ink, lit has a glowing amber ring.

#include "canvas.h"
#include "palette.h"
#include "sheets.h"

#include <algorithm>
#include <array>

using namespace pal;

namespace {

constexpr int PLATE_W = 64;
constexpr int PLATE_H = 184;
constexpr int BTN = 20;

// Floor button n's place on the plate: odd floors left, floors 1-2 at the bottom.
QPoint button_pos(int n) {
    return {10 + 24 * ((n - 1) % 2), 40 + 24 * (4 - (n - 1) / 2)};
}

// Small engraved digits for the buttons, 3 x 5.
const std::array<std::vector<const char*>, 10> SMALL_DIGITS = {{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
    {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

// The display's glyphs, 5 x 7, in the order "0123456789F^v".
const std::array<std::vector<const char*>, 13> GLYPHS = {{
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."},
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},
    {"..#..", ".###.", "#####", "..#..", "..#..", "..#..", "..#.."},
    {"..#..", "..#..", "..#..", "..#..", "#####", ".###.", "..#.."},
}};

// A round screw head with a slot.
void screw(Canvas& c, int x, int y) {
    c.part(x, y, {".h.", "hsd", ".d."}, {{'h', STEEL_HI}, {'s', STEEL_LO}, {'d', STEEL_DK}}, STEEL_DK);
    c.px(x + 1, y + 1, STEEL_DK);
}

// A recess cut into the plate: shaded on its top and left edge (the light comes from the top left),
// lit on the bottom and right one.
void recess(Canvas& c, int x, int y, int w, int h) {
    c.hline(x, y, w, STEEL_LO);
    c.vline(x, y, h, STEEL_LO);
    c.hline(x + 1, y + h - 1, w - 1, STEEL_HI);
    c.vline(x + w - 1, y + 1, h - 1, STEEL_HI);
}

// A round button face filling a 20 x 20 cell at (ox, oy), with a digit centred on it.
struct ButtonTone {
    QRgb ring_hi, ring, ring_lo; // the rim, lit top left and shaded bottom right
    QRgb face_hi, face, face_lo; // the cap inside the rim
    QRgb ink;                    // the engraved number
    QRgb halo;                   // a glow around the rim (0 for none)
};

void button_face(Canvas& c, int ox, int oy, int n, const ButtonTone& t) {
    // Pixel centres against circles in half-pixel units: the rim reaches radius 9, the cap 7.
    auto d2 = [](int i, int j) {
        const int dx = 2 * i + 1 - BTN;
        const int dy = 2 * j + 1 - BTN;
        return dx * dx + dy * dy;
    };
    auto inside = [&](int i, int j, int r) { return i >= 0 && j >= 0 && i < BTN && j < BTN && d2(i, j) <= r * r; };
    for (int j = 0; j < BTN; ++j) {
        for (int i = 0; i < BTN; ++i) {
            const int x = ox + i, y = oy + j;
            const int slope = (2 * i + 1 - BTN) + (2 * j + 1 - BTN); // < 0 toward the top left
            if (!inside(i, j, 18)) {
                if (t.halo && inside(i, j, 20))
                    c.px(x, y, t.halo);
                continue;
            }
            if (!inside(i - 1, j, 18) || !inside(i + 1, j, 18) || !inside(i, j - 1, 18) || !inside(i, j + 1, 18)) {
                c.px(x, y, OUTLINE);
            } else if (!inside(i, j, 14)) {
                c.px(x, y, slope < -6 ? t.ring_hi : slope > 6 ? t.ring_lo : t.ring);
            } else if (!inside(i, j, 12)) {
                // The cap's edge: shaded where the rim throws its shadow (top left), lit at the bottom right.
                c.px(x, y, slope < -4 ? t.face_lo : slope > 4 ? t.face_hi : t.face);
            } else {
                c.px(x, y, t.face);
            }
        }
    }
    // A glint on the rim.
    c.px(ox + 5, oy + 4, WHITE);
    c.px(ox + 4, oy + 5, t.ring_hi);
    // The number, centred: one digit is 3 wide, "10" is 3 + 1 + 3.
    const Canvas::Key ink = {{'#', t.ink}};
    if (n < 10) {
        c.stamp(ox + 9, oy + 8, SMALL_DIGITS[static_cast<size_t>(n)], ink);
    } else {
        c.stamp(ox + 7, oy + 8, SMALL_DIGITS[1], ink);
        c.stamp(ox + 11, oy + 8, SMALL_DIGITS[0], ink);
    }
}

} // namespace

QImage draw_elevator_plate() {
    Canvas c(PLATE_W, PLATE_H);
    // The plate: brushed steel with a bevel, its corners cut.
    c.box(0, 0, PLATE_W, PLATE_H, STEEL, OUTLINE);
    c.px(1, 1, OUTLINE);
    c.px(PLATE_W - 2, 1, OUTLINE);
    c.px(1, PLATE_H - 2, OUTLINE);
    c.px(PLATE_W - 2, PLATE_H - 2, OUTLINE);
    for (int y = 3; y < PLATE_H - 3; y += 3)
        for (int x = 2 + (y * 7) % 5; x < PLATE_W - 3; x += 9)
            c.hline(x, y, std::min(5, PLATE_W - 3 - x), rgb(0xc4c9d3)); // brush strokes, a shade above STEEL
    c.hline(2, 1, PLATE_W - 4, STEEL_HI);
    c.vline(1, 2, PLATE_H - 4, STEEL_HI);
    c.hline(2, PLATE_H - 2, PLATE_W - 4, STEEL_LO);
    c.vline(PLATE_W - 2, 2, PLATE_H - 4, STEEL_LO);
    c.px(PLATE_W - 2, PLATE_H - 3, STEEL_DK);
    c.px(PLATE_W - 3, PLATE_H - 2, STEEL_DK);

    screw(c, 3, 3);
    screw(c, PLATE_W - 6, 3);
    screw(c, 3, PLATE_H - 6);
    screw(c, PLATE_W - 6, PLATE_H - 6);

    // The display: dark glass in a recess, at (10, 8), 44 x 20.
    recess(c, 8, 6, 48, 24);
    c.rect(9, 7, 46, 22, OUTLINE);
    c.rect(10, 8, 44, 20, SCREEN);
    c.hline(10, 8, 44, SCREEN_HI);
    for (int y = 10; y < 28; y += 2)
        c.hline(10, y, 44, rgb(0x281e27)); // faint scan lines

    // An up and a down arrow engraved between the display and the buttons.
    c.stamp(27, 32, {"..#..", ".###.", "#####"}, {{'#', STEEL_DK}});
    c.stamp(33, 32, {"#####", ".###.", "..#.."}, {{'#', STEEL_DK}});
    c.stamp(27, 35, {"#####"}, {{'#', STEEL_HI}});
    c.stamp(33, 35, {"..#.."}, {{'#', STEEL_HI}});

    // A socket under every button, a ring of shadow the round face sits in.
    for (int n = 1; n <= 10; ++n) {
        const QPoint p = button_pos(n);
        c.blend_ellipse(p.x() - 1, p.y() - 1, BTN + 2, BTN + 2, STEEL_LO);
        c.blend_ellipse(p.x(), p.y(), BTN + 1, BTN + 1, STEEL_DK);
    }
    // The close bar's slot at (10, 162), 44 x 14.
    recess(c, 9, 161, 46, 16);
    c.rect(10, 162, 44, 14, STEEL_DK);
    // A rule between the buttons and the close bar.
    c.hline(8, 158, 48, STEEL_LO);
    c.hline(8, 159, 48, STEEL_HI);
    return c.image();
}

QImage draw_elevator_buttons() {
    Canvas c(10 * BTN, 3 * BTN);
    const ButtonTone off = {STEEL, STEEL_LO, STEEL_DK, STEEL_LO, STEEL_DK, rgb(0x4e5363), rgb(0x3b3f4d), 0};
    const ButtonTone online = {WHITE, STEEL_HI, STEEL_LO, WHITE, STEEL_HI, STEEL, ICON_INK, 0};
    const ButtonTone lit = {rgb(0xfff0b0), ICON_ASK, ICON_ASK_LO, rgb(0xfff8de), rgb(0xffeaa8), rgb(0xf2cf74),
                            BRASS_LO, 0x80ffd24au};
    for (int n = 1; n <= 10; ++n) {
        const int x = (n - 1) * BTN;
        button_face(c, x, 0, n, off);
        button_face(c, x, BTN, n, online);
        button_face(c, x, 2 * BTN, n, lit);
    }
    return c.image();
}

QImage draw_elevator_close() {
    Canvas c(88, 14);
    const Canvas::Key x_mark = {{'#', RED}, {'d', rgb(0x8f3429)}};
    const std::vector<const char*> cross = {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
    const std::vector<const char*> under = {"d...d", ".d.d.", "..d..", ".d.d.", "d...d"};
    // Normal: a raised steel bar, lit along its top.
    c.box(0, 0, 44, 14, STEEL, OUTLINE);
    c.hline(1, 1, 42, STEEL_HI);
    c.hline(1, 11, 42, STEEL_LO);
    c.hline(1, 12, 42, STEEL_DK);
    c.stamp(20, 5, under, x_mark);
    c.stamp(20, 4, cross, x_mark);
    for (int y = 4; y <= 8; y += 2) {
        c.hline(6, y, 8, STEEL_LO);
        c.hline(30, y, 8, STEEL_LO);
    }
    // Pressed: pushed in, one pixel lower, in shadow.
    c.box(44, 0, 44, 14, STEEL_LO, OUTLINE);
    c.hline(45, 1, 42, STEEL_DK);
    c.hline(45, 12, 42, STEEL);
    c.stamp(64, 5, cross, x_mark);
    for (int y = 5; y <= 9; y += 2) {
        c.hline(50, y, 8, STEEL_DK);
        c.hline(74, y, 8, STEEL_DK);
    }
    return c.image();
}

QImage draw_elevator_digits() {
    Canvas c(6 * static_cast<int>(GLYPHS.size()), 7);
    for (size_t k = 0; k < GLYPHS.size(); ++k)
        c.stamp(6 * static_cast<int>(k), 0, GLYPHS[k], {{'#', LED}});
    return c.image();
}
