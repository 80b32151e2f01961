// The office tile sheet: 39 tiles of 32 x 32 in 8 columns, in atlas order. Ground tiles (floors,
// walls, the elevator) are opaque; object tiles (furniture) are drawn on transparency and lie over the
// ground layer. Furniture shows its top and its front face, lit from the top left, with a soft shadow
// on the floor.

#include "canvas.h"
#include "palette.h"
#include "sheets.h"

#include <array>
#include <functional>

using namespace pal;

namespace {

constexpr int T = 32;

// A small stable hash for scatter (wood grain, carpet fibres): the same pixels on every run.
quint32 scatter(int a, int b, int c) {
    quint32 h = 2166136261u;
    for (int v : {a, b, c}) {
        h ^= static_cast<quint32>(v) & 0xffu;
        h *= 16777619u;
        h ^= (static_cast<quint32>(v) >> 8) & 0xffu;
        h *= 16777619u;
    }
    return h;
}

// ---------------------------------------------------------------- floors

// Warm planks, 8 px each, running left to right. A plank row has at most one joint per tile, and
// alternate rows have none, so the boards run long; the second variant puts its joints in the other
// rows. Seams fall on the same rows in both variants, so the two join without a line.
void floor_planks(Canvas& c, const std::array<int, 4>& joints, int seed, bool knot) {
    c.rect(0, 0, T, T, FLOOR);
    for (int p = 0; p < 4; ++p) {
        const int top = p * 8;
        c.hline(0, top + 7, T, FLOOR_LO);
        // Grain: short darker streaks along the plank.
        for (int k = 0; k < 4; ++k) {
            const quint32 h = scatter(seed, p, k);
            const int gx = static_cast<int>(h % 32);
            const int gy = top + 2 + static_cast<int>((h >> 8) % 4);
            const int len = 4 + static_cast<int>((h >> 16) % 7);
            for (int i = 0; i < len; ++i)
                c.px((gx + i) % T, gy, FLOOR_GRAIN);
        }
        // A soft lit edge under each seam, broken so it does not read as a stripe.
        for (int x = 0; x < T; ++x)
            if ((x * 7 + p * 5) % 9 < 5)
                c.px(x, top, FLOOR_HI);
        const int j = joints[static_cast<size_t>(p)];
        if (j >= 0) {
            c.vline(j, top, 7, FLOOR_LO);
            c.vline((j + 1) % T, top, 7, FLOOR_HI);
        }
    }
    if (knot) {
        c.px(21, 19, FLOOR_GRAIN);
        c.px(22, 19, FLOOR_LO);
        c.px(23, 19, FLOOR_GRAIN);
        c.px(22, 18, FLOOR_GRAIN);
        c.px(22, 20, FLOOR_GRAIN);
    }
}

void tile_floor_a(Canvas& c) {
    floor_planks(c, {5, -1, 21, -1}, 1, false);
}

void tile_floor_b(Canvas& c) {
    floor_planks(c, {-1, 12, -1, 27}, 2, true);
}

// Lobby carpet: sage with a small lattice of lighter diamonds; the pattern repeats every 16 px.
void tile_carpet(Canvas& c) {
    c.rect(0, 0, T, T, CARPET);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            if (scatter(x, y, 7) % 11 == 0)
                c.px(x, y, CARPET_LO);
    for (int by = 0; by < T; by += 16) {
        for (int bx = 0; bx < T; bx += 16) {
            const int cx = bx + 8, cy = by + 8;
            c.px(cx, cy - 2, CARPET_HI);
            c.px(cx - 1, cy - 1, CARPET_HI);
            c.px(cx + 1, cy - 1, CARPET_HI);
            c.px(cx - 2, cy, CARPET_HI);
            c.px(cx + 2, cy, CARPET_HI);
            c.px(cx - 1, cy + 1, CARPET_HI);
            c.px(cx + 1, cy + 1, CARPET_HI);
            c.px(cx, cy + 2, CARPET_HI);
            c.px(cx, cy, CARPET_LO);
            c.px(bx, by, CARPET_LO);
        }
    }
}

// The boss room: deep wine carpet with brass diamonds every 16 px.
void tile_floor_dark(Canvas& c) {
    c.rect(0, 0, T, T, WINE);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            if (scatter(x, y, 9) % 9 == 0)
                c.px(x, y, WINE_LO);
    for (int by = 0; by < T; by += 16) {
        for (int bx = 0; bx < T; bx += 16) {
            const int cx = bx + 8, cy = by + 8;
            c.px(cx, cy - 1, BRASS_LO);
            c.px(cx - 1, cy, BRASS_LO);
            c.px(cx + 1, cy, BRASS_LO);
            c.px(cx, cy + 1, BRASS_LO);
            c.px(cx, cy, BRASS);
            // Faint lines of a larger lattice between the diamonds.
            for (int i = 2; i < 7; ++i) {
                c.px(cx + i, cy + i, WINE_HI);
                c.px(cx - i, cy + i, WINE_HI);
            }
        }
    }
}

// ---------------------------------------------------------------- walls

// The top of a wall seen from above: capstones of 16 x 8, lit on their top and left edges.
void tile_wall_top(Canvas& c) {
    c.rect(0, 0, T, T, CAP);
    for (int row = 0; row < 4; ++row) {
        const int top = row * 8;
        const int shift = (row % 2) * 8;
        c.hline(0, top + 7, T, CAP_LO);
        for (int x = 0; x < T; ++x)
            if ((x + row * 3) % 4 != 0)
                c.px(x, top, CAP_HI);
        for (int bx = shift; bx < T; bx += 16)
            c.vline(bx, top, 7, CAP_LO);
    }
}

// The face of a back wall: a wooden crown under the cap, cream striped paper, a wooden wainscot and
// a dark baseboard where it meets the floor.
void wall_face_base(Canvas& c) {
    c.hline(0, 0, T, OUTLINE);
    c.hline(0, 1, T, WOOD_HI);
    c.hline(0, 2, T, WOOD);
    c.hline(0, 3, T, WOOD_LO);
    c.rect(0, 4, T, 16, PAPER);
    for (int x = 0; x < T; x += 8) {
        c.vline(x + 2, 4, 16, PAPER_HI);
        c.vline(x + 3, 4, 16, PAPER_HI);
        c.vline(x + 6, 4, 16, PAPER_LO);
    }
    c.hline(0, 4, T, PAPER_LO); // the crown's shadow
    c.hline(0, 20, T, WOOD_HI);
    c.hline(0, 21, T, WOOD_LO);
    c.rect(0, 22, T, 7, WOOD);
    for (int x = 0; x < T; x += 16) {
        c.vline(x + 15, 22, 7, WOOD_LO);
        c.vline(x, 23, 5, WOOD_HI);
    }
    c.hline(0, 28, T, WOOD_LO);
    c.hline(0, 29, T, WALNUT);
    c.hline(0, 30, T, WALNUT_LO);
    c.hline(0, 31, T, OUTLINE);
}

void tile_wall_face(Canvas& c) {
    wall_face_base(c);
}

// A window with a bit of sky and a cloud; white frame, a cross bar, a sill.
void tile_wall_window(Canvas& c) {
    wall_face_base(c);
    const int x0 = 5, y0 = 5, w = 22, h = 16;
    c.frame(x0 - 1, y0 - 1, w + 2, h + 2, OUTLINE);
    c.rect(x0, y0, w, h, WHITE);
    // Glass.
    const int gx = x0 + 2, gy = y0 + 2, gw = w - 4, gh = h - 4;
    for (int y = 0; y < gh; ++y)
        c.hline(gx, gy + y, gw, y < 4 ? SKY : (y < 9 ? SKY : SKY_HI));
    c.hline(gx, gy, gw, SKY_LO);
    // A cloud.
    c.stamp(gx + 3, gy + 4, {".ww..", "wwwww", ".www."}, {{'w', WHITE}});
    c.stamp(gx + 12, gy + 7, {".w.", "www"}, {{'w', WHITE}});
    // Glints across the glass.
    c.px(gx + gw - 3, gy + 1, SKY_HI);
    c.px(gx + gw - 4, gy + 2, SKY_HI);
    c.px(gx + gw - 5, gy + 3, SKY_HI);
    // Frame shading and the cross bar.
    c.vline(x0 + w / 2 - 1, gy, gh, WHITE);
    c.vline(x0 + w / 2, gy, gh, STEEL);
    c.hline(gx, gy + gh / 2, gw, WHITE);
    c.hline(x0, y0 + h - 1, w, STEEL);
    c.vline(x0 + w - 1, y0, h, STEEL);
    // Sill.
    c.hline(x0 - 2, y0 + h + 1, w + 4, OUTLINE);
    c.hline(x0 - 2, y0 + h, w + 4, WHITE);
    c.px(x0 - 2, y0 + h, OUTLINE);
    c.px(x0 + w + 1, y0 + h, OUTLINE);
    c.hline(x0 - 1, y0 + h + 2, w + 2, WOOD_LO);
}

// A whiteboard with a small chart and notes, and a marker tray.
void tile_wall_board(Canvas& c) {
    wall_face_base(c);
    const int x0 = 3, y0 = 5, w = 26, h = 14;
    c.frame(x0 - 1, y0 - 1, w + 2, h + 2, OUTLINE);
    c.frame(x0, y0, w, h, STEEL);
    c.rect(x0 + 1, y0 + 1, w - 2, h - 2, WHITE);
    c.hline(x0 + 1, y0 + h - 1, w - 2, STEEL_LO);
    // Chart: axes and bars.
    c.vline(x0 + 3, y0 + 3, 8, STEEL_DK);
    c.hline(x0 + 3, y0 + 10, 10, STEEL_DK);
    c.rect(x0 + 5, y0 + 7, 2, 3, BLUE);
    c.rect(x0 + 8, y0 + 5, 2, 5, LEAF);
    c.rect(x0 + 11, y0 + 3, 2, 7, RED);
    // Notes: lines of "writing".
    c.hline(x0 + 15, y0 + 3, 7, BLUE);
    c.hline(x0 + 15, y0 + 5, 5, STEEL_LO);
    c.hline(x0 + 15, y0 + 7, 6, STEEL_LO);
    c.hline(x0 + 15, y0 + 9, 4, RED);
    c.px(x0 + 20, y0 + 9, RED);
    // Tray with two markers.
    c.hline(x0 + 4, y0 + h + 1, w - 8, STEEL_LO);
    c.hline(x0 + 4, y0 + h + 2, w - 8, OUTLINE);
    c.hline(x0 + 7, y0 + h, 3, RED);
    c.hline(x0 + 12, y0 + h, 3, BLUE);
}

// Two doormats side by side at the front door, on the lobby carpet.
void tile_mat(Canvas& c) {
    tile_carpet(c);
    c.box(1, 4, 30, 22, CAP, OUTLINE);
    c.rect(3, 6, 26, 18, CAP_LO);
    for (int y = 7; y < 23; y += 2)
        c.hline(4, y, 24, CAP);
    c.hline(2, 5, 28, CAP_HI);
    c.hline(5, 14, 22, BRASS_LO);
    c.hline(5, 15, 22, BRASS_LO);
}

// ---------------------------------------------------------------- desks and tables

struct Wood {
    QRgb hi, mid, lo;
};
constexpr Wood OAK{WOOD_HI, WOOD, WOOD_LO};
constexpr Wood DARK{WALNUT_HI, WALNUT, WALNUT_LO};

// A wooden block seen from above and in front: a top from (x0, top) to x1 (inclusive) down to face_y,
// then a front face face_h high. The outline is drawn only on the sides named, so halves join.
struct Slab {
    int x0 = 0, x1 = 31, top = 3, face_y = 22, face_h = 5;
    bool left = true, right = true, upper = true;
};

void slab(Canvas& c, const Slab& s, const Wood& w) {
    const int bottom = s.face_y + s.face_h; // first row below the face
    // Shadow on the floor under the front.
    c.blend_rect(s.x0 + (s.left ? 1 : 0), bottom + 1, s.x1 - s.x0 + 1 - (s.left ? 1 : 0), 2, SHADOW);
    c.rect(s.x0, s.top, s.x1 - s.x0 + 1, s.face_y - s.top, w.mid);
    c.rect(s.x0, s.face_y, s.x1 - s.x0 + 1, s.face_h, w.lo);
    c.hline(s.x0, s.top + 1, s.x1 - s.x0 + 1, w.hi);
    c.hline(s.x0, s.face_y, s.x1 - s.x0 + 1, w.hi); // the lit front edge
    if (s.upper)
        c.hline(s.x0, s.top, s.x1 - s.x0 + 1, OUTLINE);
    c.hline(s.x0, bottom, s.x1 - s.x0 + 1, OUTLINE);
    c.hline(s.x0, s.face_y - 1, s.x1 - s.x0 + 1, w.lo);
    if (s.left) {
        c.vline(s.x0, s.top, bottom - s.top + 1, OUTLINE);
        c.vline(s.x0 + 1, s.top + 1, s.face_y - s.top - 2, w.hi);
    }
    if (s.right)
        c.vline(s.x1, s.top, bottom - s.top + 1, OUTLINE);
    // Wood grain on the top.
    for (int k = 0; k < 6; ++k) {
        const quint32 h = scatter(s.x0 * 7 + s.top, s.x1, k);
        const int gx = s.x0 + 2 + static_cast<int>(h % static_cast<quint32>(std::max(1, s.x1 - s.x0 - 6)));
        const int gy = s.top + 3 + static_cast<int>((h >> 8) % static_cast<quint32>(std::max(1, s.face_y - s.top - 5)));
        c.hline(gx, gy, 3, w.lo == WALNUT_LO ? WALNUT_LO : WOOD_HI);
    }
}

// A desk seen from its user's side: the knee space shows as a dark opening.
void tile_desk_s(Canvas& c) {
    slab(c, {2, 29, 4, 19, 9, true, true, true}, OAK);
    c.rect(8, 21, 16, 6, WALNUT_LO);
    c.hline(8, 21, 16, OUTLINE);
    c.rect(4, 21, 3, 5, WOOD);
    c.rect(25, 21, 3, 5, WOOD);
}

// A desk seen from the far side: a panel with two drawers.
void tile_desk_n(Canvas& c) {
    slab(c, {2, 29, 4, 19, 9, true, true, true}, OAK);
    c.frame(5, 21, 10, 5, WOOD_LO);
    c.frame(17, 21, 10, 5, WOOD_LO);
    c.hline(9, 23, 2, BRASS);
    c.hline(21, 23, 2, BRASS);
}

// The halves of a pod desk: the employee at desk_e sits on its left, at desk_w on its right; the two
// meet in the middle under a low cubicle screen.
void pod_screen(Canvas& c, int x) {
    // The screen between the halves, seen from above: a 2 px rail and its short front face.
    c.rect(x, 1, 2, 22, FABRIC);
    c.vline(x, 1, 22, FABRIC_HI);
    c.hline(x, 0, 2, OUTLINE);
    c.rect(x, 23, 2, 4, FABRIC_LO);
    c.hline(x, 27, 2, OUTLINE);
}

void tile_desk_e(Canvas& c) {
    slab(c, {0, 31, 4, 22, 5, true, false, true}, OAK);
    // A mug near the screen.
    c.stamp(23, 6, {".ooo.", "owWwo", "owwwoo", "owwwo.", ".ooo."},
            {{'o', OUTLINE}, {'w', WHITE}, {'W', STEEL}});
    pod_screen(c, 30);
}

void tile_desk_w(Canvas& c) {
    slab(c, {0, 31, 4, 22, 5, false, true, true}, OAK);
    // Papers near the screen.
    c.rect(3, 14, 6, 5, OUTLINE);
    c.rect(4, 15, 4, 3, WHITE);
    c.hline(4, 16, 3, STEEL);
    c.rect(4, 6, 5, 6, OUTLINE);
    c.rect(5, 7, 3, 4, SKY_HI);
    c.px(6, 8, BLUE);
    pod_screen(c, 0);
}

// The meeting table, six pieces in two rows that join without seams.
void table_piece(Canvas& c, int col, int row) {
    const bool l = col == 0, r = col == 2;
    Slab s;
    s.x0 = l ? 2 : 0;
    s.x1 = r ? 29 : 31;
    s.left = l;
    s.right = r;
    if (row == 0) {
        s.top = 8;
        s.face_y = 32; // continues into the lower row
        s.face_h = 0;
        c.rect(s.x0, s.top, s.x1 - s.x0 + 1, T - s.top, WOOD);
        c.hline(s.x0, s.top, s.x1 - s.x0 + 1, OUTLINE);
        c.hline(s.x0, s.top + 1, s.x1 - s.x0 + 1, WOOD_HI);
        if (l) {
            c.vline(s.x0, s.top, T - s.top, OUTLINE);
            c.vline(s.x0 + 1, s.top + 1, T - s.top - 1, WOOD_HI);
        }
        if (r)
            c.vline(s.x1, s.top, T - s.top, OUTLINE);
        if (col == 1) { // a vase of flowers in the middle
            c.stamp(11, 9, {"..o.o.o...", ".oRoGoRo..", ".oogggoo..", "..ogggo...", "..oSSSo...",
                            "..oSsso...", "...ooo...."},
                    {{'o', OUTLINE}, {'R', RED}, {'G', GOLD}, {'g', LEAF}, {'S', SKY_HI}, {'s', SKY}});
        }
        return;
    }
    // Lower row: the rest of the top, the front face and the legs.
    const int face = 16;
    c.blend_rect(s.x0 + (l ? 2 : 0), face + 7, s.x1 - s.x0 + 1 - (l ? 2 : 0) - (r ? 2 : 0), 3, SHADOW);
    c.rect(s.x0, 0, s.x1 - s.x0 + 1, face, WOOD);
    c.rect(s.x0, face, s.x1 - s.x0 + 1, 4, WOOD_LO);
    c.hline(s.x0, face, s.x1 - s.x0 + 1, WOOD_HI);
    c.hline(s.x0, face - 1, s.x1 - s.x0 + 1, WOOD_LO);
    c.hline(s.x0, face + 4, s.x1 - s.x0 + 1, OUTLINE);
    if (l) {
        c.vline(s.x0, 0, face + 5, OUTLINE);
        c.vline(s.x0 + 1, 0, face - 1, WOOD_HI);
        c.rect(s.x0 + 2, face + 5, 2, 5, WOOD_LO);
        c.vline(s.x0 + 1, face + 5, 5, OUTLINE);
        c.vline(s.x0 + 4, face + 5, 5, OUTLINE);
        c.hline(s.x0 + 1, face + 10, 4, OUTLINE);
    }
    if (r) {
        c.vline(s.x1, 0, face + 5, OUTLINE);
        c.rect(s.x1 - 3, face + 5, 2, 5, WOOD_LO);
        c.vline(s.x1 - 4, face + 5, 5, OUTLINE);
        c.vline(s.x1 - 1, face + 5, 5, OUTLINE);
        c.hline(s.x1 - 4, face + 10, 4, OUTLINE);
    }
    if (col == 1) { // papers on the table
        c.rect(9, 3, 9, 7, OUTLINE);
        c.rect(10, 4, 7, 5, WHITE);
        c.hline(11, 5, 5, STEEL);
        c.hline(11, 7, 4, STEEL);
    }
}

void tile_boss_desk(Canvas& c, bool left) {
    Slab s{left ? 1 : 0, left ? 31 : 30, 2, 18, 10, left, !left, true};
    slab(c, s, DARK);
    // Brass trim along the front edge and framed panels on the face.
    c.hline(s.x0 + (left ? 1 : 0), 18, (left ? 31 : 30) - s.x0 - (left ? 1 : 0) + (left ? 1 : 0), BRASS);
    const int px0 = left ? 4 : 2;
    c.frame(px0, 20, 26, 6, WALNUT_HI);
    c.hline(px0 + 1, 25, 24, WALNUT_LO);
    if (left) {
        // A green banker's lamp.
        c.stamp(3, 3, {"..oooooo..", ".oGGGggo..", "oggggggdo.", ".oooBooo..", "....B.....", "..ooBoo...",
                       "..oBBBo..."},
                {{'o', OUTLINE}, {'G', LEAF_HI}, {'g', LEAF}, {'d', LEAF_LO}, {'B', BRASS}});
    } else {
        // Papers, a pen and a nameplate.
        c.rect(13, 4, 10, 8, OUTLINE);
        c.rect(14, 5, 8, 6, WHITE);
        c.hline(15, 6, 6, STEEL);
        c.hline(15, 8, 5, STEEL);
        c.rect(16, 3, 8, 8, OUTLINE);
        c.rect(17, 4, 6, 6, WHITE);
        c.hline(18, 5, 4, STEEL);
        c.hline(18, 7, 3, STEEL);
        c.hline(4, 8, 6, OUTLINE);
        c.hline(4, 7, 5, GOLD);
        c.rect(3, 13, 12, 4, OUTLINE);
        c.rect(4, 14, 10, 2, BRASS);
        c.hline(5, 14, 8, GOLD);
    }
}

// ---------------------------------------------------------------- seating

// Office chair parts. Colours: fabric for the pod chairs, oak for the plain chairs.
struct ChairTone {
    QRgb hi, mid, lo;
};
constexpr ChairTone POD{FABRIC_HI, FABRIC, FABRIC_LO};
constexpr ChairTone PLAIN{WOOD_HI, WOOD, WOOD_LO};
constexpr ChairTone LEATHER{CAP_HI, CAP, CAP_LO};

void chair_base(Canvas& c, int cx, int y) {
    c.blend_ellipse(cx - 8, y + 1, 17, 6, SHADOW);
    c.rect(cx - 1, y - 4, 2, 4, STEEL_LO);
    c.vline(cx - 2, y - 4, 4, OUTLINE);
    c.vline(cx + 1, y - 4, 4, OUTLINE);
    c.hline(cx - 6, y, 13, STEEL_DK);
    c.hline(cx - 7, y, 1, OUTLINE);
    c.hline(cx + 7, y, 1, OUTLINE);
    c.hline(cx - 6, y - 1, 13, OUTLINE);
    c.hline(cx - 6, y + 1, 13, OUTLINE);
    for (int dx : {-6, 0, 6}) {
        c.px(cx + dx, y + 2, OUTLINE);
        c.px(cx + dx - 1, y + 2, OUTLINE);
    }
}

// Facing down: the back stands behind (above) the seat.
void chair_front(Canvas& c, int cx, int back_top, const ChairTone& t) {
    chair_base(c, cx, 27);
    // Back.
    c.box(cx - 7, back_top, 14, 17 - (back_top - 6), t.mid, OUTLINE);
    c.vline(cx - 6, back_top + 1, 14 - (back_top - 6), t.hi);
    c.hline(cx - 5, back_top + 1, 10, t.hi);
    // Seat, seen from above with its front edge.
    c.box(cx - 8, 19, 16, 6, t.mid, OUTLINE);
    c.hline(cx - 7, 20, 14, t.hi);
    c.hline(cx - 7, 23, 14, t.lo);
}

// Facing up: the back is nearest to us and hides most of the seat.
void chair_back(Canvas& c, int cx, const ChairTone& t) {
    chair_base(c, cx, 27);
    c.box(cx - 8, 11, 16, 6, t.mid, OUTLINE); // seat behind
    c.hline(cx - 7, 12, 14, t.hi);
    c.box(cx - 7, 13, 14, 11, t.lo, OUTLINE); // back, seen from behind
    c.vline(cx - 6, 14, 9, t.mid);
    c.hline(cx - 5, 14, 10, t.mid);
    c.rect(cx - 1, 24, 2, 2, STEEL_LO);
}

// Facing right: seat to the right of the back; back_x is the back's left column.
void chair_side_right(Canvas& c, int back_x, const ChairTone& t) {
    const int seat_x = back_x + 2;
    chair_base(c, seat_x + 6, 25);
    c.box(seat_x, 13, 14, 6, t.mid, OUTLINE); // seat
    c.hline(seat_x + 1, 14, 12, t.hi);
    c.hline(seat_x + 1, 17, 12, t.lo);
    c.box(back_x, 2, 5, 16, t.mid, OUTLINE); // back, from the side
    c.vline(back_x + 1, 3, 14, t.hi);
    c.vline(back_x + 3, 3, 14, t.lo);
}

void tile_chair(Canvas& c) {
    chair_front(c, 16, 6, PLAIN);
}
void tile_chair_back(Canvas& c) {
    chair_back(c, 16, PLAIN);
}
void tile_chair_right(Canvas& c) {
    chair_side_right(c, 8, PLAIN);
}
void tile_chair_left(Canvas& c) {
    tile_chair_right(c);
    c.mirror_region(0, 0, T, T);
}
void tile_cub_chair(Canvas& c) {
    chair_front(c, 16, 7, POD);
}
void tile_cub_chair_back(Canvas& c) {
    chair_back(c, 16, POD);
}
// A pod seat's chair stands toward its desk, where its employee sits.
void tile_cub_chair_e(Canvas& c) {
    chair_side_right(c, 13, POD);
}
void tile_cub_chair_w(Canvas& c) {
    tile_cub_chair_e(c);
    c.mirror_region(0, 0, T, T);
}

// The boss's chair: high-backed leather with brass studs.
void tile_boss_chair(Canvas& c) {
    chair_base(c, 16, 28);
    c.box(6, 2, 20, 22, LEATHER.mid, OUTLINE);
    c.rect(7, 3, 18, 2, LEATHER.hi);
    c.vline(7, 3, 19, LEATHER.hi);
    c.vline(24, 4, 18, LEATHER.lo);
    for (int y = 7; y < 21; y += 4)
        for (int x = 10; x < 23; x += 4)
            c.px(x + ((y / 4) % 2) * 2, y, LEATHER.lo);
    c.hline(7, 2, 18, OUTLINE);
    // Arms and seat.
    c.box(3, 14, 5, 11, LEATHER.mid, OUTLINE);
    c.box(24, 14, 5, 11, LEATHER.lo, OUTLINE);
    c.vline(4, 15, 8, LEATHER.hi);
    c.box(6, 20, 20, 6, LEATHER.mid, OUTLINE);
    c.hline(7, 21, 18, LEATHER.hi);
    c.hline(7, 24, 18, LEATHER.lo);
    c.px(5, 16, BRASS);
    c.px(26, 16, BRASS);
}

// A two-seat sofa facing down, in two halves.
void tile_sofa(Canvas& c, bool left) {
    Canvas s(64, 32);
    s.blend_rect(3, 27, 58, 3, SHADOW);
    // Back.
    s.box(2, 5, 60, 11, CLAY, OUTLINE);
    s.hline(3, 6, 58, CLAY_HI);
    s.vline(32, 7, 8, CLAY_LO);
    // Seat cushions.
    s.box(6, 14, 27, 9, CLAY, OUTLINE);
    s.box(31, 14, 27, 9, CLAY, OUTLINE);
    s.hline(7, 15, 25, CLAY_HI);
    s.hline(32, 15, 25, CLAY_HI);
    // Front.
    s.box(4, 21, 56, 6, CLAY_LO, OUTLINE);
    s.hline(5, 22, 54, CLAY);
    // Arms.
    s.box(1, 10, 7, 17, CLAY, OUTLINE);
    s.vline(2, 11, 12, CLAY_HI);
    s.hline(2, 23, 5, CLAY_LO);
    s.box(56, 10, 7, 17, CLAY_LO, OUTLINE);
    s.hline(57, 11, 5, CLAY);
    // Feet.
    s.rect(4, 27, 2, 2, OUTLINE);
    s.rect(58, 27, 2, 2, OUTLINE);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            c.px(x, y, s.at(x + (left ? 0 : 32), y));
}

// ---------------------------------------------------------------- things

void tile_plant(Canvas& c) {
    c.blend_ellipse(8, 26, 16, 5, SHADOW);
    // Leaves.
    c.part(5, 1,
           {"......Hh......",
            "....hHhl.Hh...",
            "...hHhhllHhl..",
            "..hHhhlhHhhll.",
            ".HhhhlhHhhhlll",
            ".hHhlhHhhlhll.",
            "hHhhlhhhhllhl.",
            "hhhlhhHhlllhll",
            ".hlhhHhhhhlll.",
            "hhlhHhhlhhllll",
            "hlhhhhhllhhll.",
            ".lhhhhllhhlll.",
            ".llhhlllhllll.",
            "..lllll.llll..",
            "...ll.....l..."},
           {{'H', LEAF_HI}, {'h', LEAF}, {'l', LEAF_LO}}, OUTLINE);
    // Pot.
    c.part(9, 17,
           {"LLLLLLLLLLLLLL",
            ".ccddddddddcc.",
            ".CCccccccccll.",
            "..Cccccccccl..",
            "..Cccccccccl..",
            "..Cccccccccl..",
            "...cccccccl...",
            "...lllllll...."},
           {{'L', CLAY_HI}, {'c', CLAY}, {'C', CLAY_HI}, {'l', CLAY_LO}, {'d', WALNUT_LO}}, OUTLINE);
}

void tile_cooler(Canvas& c) {
    c.blend_ellipse(8, 26, 16, 5, SHADOW);
    // Bottle.
    c.part(11, 1,
           {"..sss...",
            ".WSSSs..",
            "WSSSSSs.",
            "WSsSSSsS",
            "WSSSSSsS",
            "WSsSSSsS",
            "WSSSSSsS",
            ".SSSSSs."},
           {{'W', SKY_HI}, {'S', SKY}, {'s', SKY_LO}}, OUTLINE);
    // Body: a tap over a drip tray, a cabinet door below.
    c.part(9, 9,
           {"hhhhhhhhhhhh",
            "hwwwwwwwwwws",
            "hwwwwBBwwwws",
            "hwwwwwowwwws",
            "hwwwwwwwwwws",
            "hwwmmmmmmwws",
            "hsssssssssss",
            "hwwwwwwwwwws",
            "hwllllllllws",
            "hwlwwwwwwlws",
            "hwlwwwwwwlws",
            "hwlwwwwwRlws",
            "hwlwwwwwwlws",
            "hwllllllllws",
            "hsssssssssss",
            "dddddddddddd"},
           {{'h', WHITE}, {'w', STEEL_HI}, {'s', STEEL}, {'d', STEEL_LO}, {'l', STEEL}, {'R', STEEL_DK},
            {'B', BLUE}, {'o', OUTLINE}, {'m', STEEL_LO}},
           OUTLINE);
}

void tile_shelf(Canvas& c) {
    c.blend_rect(4, 28, 25, 2, SHADOW);
    // Carcass.
    c.rect(3, 0, 26, 28, WOOD);
    c.frame(3, 0, 26, 28, OUTLINE);
    c.hline(4, 1, 24, WOOD_HI);
    c.vline(4, 1, 26, WOOD_HI);
    c.vline(27, 1, 26, WOOD_LO);
    // Three shelves of books.
    const QRgb books[] = {RED, BLUE, LEAF, GOLD, LEAF, STEEL, CLAY, FABRIC_HI, WINE_HI};
    for (int s = 0; s < 3; ++s) {
        const int top = 3 + s * 8;
        c.rect(5, top, 22, 6, WALNUT_LO);
        int x = 6;
        int k = s * 3;
        while (x < 25) {
            const quint32 h = scatter(s, x, 3);
            const int w = 2 + static_cast<int>(h % 2);
            const int hgt = 4 + static_cast<int>((h >> 4) % 2);
            if (x + w > 26)
                break;
            const QRgb col = books[static_cast<size_t>(k % 9)];
            c.rect(x, top + 6 - hgt, w, hgt, col);
            c.px(x, top + 6 - hgt, OUTLINE == col ? col : WHITE);
            c.vline(x + w - 1, top + 6 - hgt, hgt, OUTLINE);
            x += w;
            ++k;
            if (s == 1 && x > 17 && x < 20) { // a leaning book and a gap
                x += 3;
            }
        }
        c.hline(5, top + 6, 22, WOOD_HI);
        c.hline(5, top + 7, 22, WOOD_LO);
    }
}

void tile_door_open(Canvas& c) {
    // The frame.
    c.rect(0, 0, 3, T, WOOD_LO);
    c.rect(29, 0, 3, T, WOOD_LO);
    c.rect(0, 0, T, 4, WOOD);
    c.hline(0, 0, T, OUTLINE);
    c.hline(3, 4, 26, OUTLINE);
    c.vline(3, 4, 28, OUTLINE);
    c.vline(28, 4, 28, OUTLINE);
    c.vline(0, 0, T, OUTLINE);
    c.vline(31, 0, T, OUTLINE);
    c.hline(1, 1, 30, WOOD_HI);
    // The leaf, swung open against the left post.
    c.rect(4, 5, 5, 26, WOOD);
    c.vline(4, 5, 26, WOOD_HI);
    c.vline(9, 5, 27, OUTLINE);
    c.hline(4, 31, 6, OUTLINE);
    c.px(7, 18, BRASS);
    c.px(7, 19, BRASS_LO);
    // The threshold.
    c.blend_rect(10, 26, 18, 5, SHADOW_SOFT);
}

// ---------------------------------------------------------------- the elevator

// Brushed steel doors in a steel surround; a floor display above them, across both halves.
void tile_elevator(Canvas& c, bool left) {
    wall_face_base(c);
    Canvas e(64, 32);
    // Surround.
    e.rect(3, 3, 58, 29, STEEL_LO);
    e.frame(2, 3, 60, 29, OUTLINE);
    e.hline(3, 4, 56, STEEL);
    e.vline(3, 4, 28, STEEL);
    // Display.
    e.rect(26, 4, 12, 5, OUTLINE);
    e.rect(27, 5, 10, 3, STEEL_DK);
    e.stamp(29, 5, {"..G...", ".GGG..", "GGGGG."}, {{'G', GOLD}});
    e.hline(34, 6, 2, GOLD);
    // Doors.
    e.rect(6, 10, 52, 22, STEEL);
    e.frame(5, 9, 54, 23, OUTLINE);
    for (int x = 7; x < 58; x += 3)
        e.vline(x, 11, 20, STEEL_HI);
    e.vline(31, 10, 22, OUTLINE);
    e.vline(32, 10, 22, STEEL_DK);
    e.vline(30, 10, 22, STEEL_LO);
    e.hline(6, 10, 52, STEEL_HI);
    // A soft reflection.
    for (int i = 0; i < 8; ++i) {
        e.px(10 + i, 25 - i, WHITE);
        e.px(40 + i, 25 - i, WHITE);
    }
    e.hline(3, 31, 58, STEEL_DK);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            const QRgb p = e.at(x + (left ? 0 : 32), y);
            if (qAlpha(p))
                c.px(x, y, p);
        }
}

// The call panel: a steel plate with the up and down buttons, the up one lit.
void tile_elevator_call(Canvas& c) {
    wall_face_base(c);
    c.part(12, 8,
           {"hhhhhhhh",
            "hssssssd",
            "hssGGssd",
            "hsGGGGsd",
            "hssssssd",
            "hsllllsd",
            "hssllssd",
            "hssssssd",
            "dddddddd"},
           {{'h', STEEL_HI}, {'s', STEEL}, {'d', STEEL_LO}, {'l', STEEL_DK}, {'G', GOLD}}, OUTLINE);
}

} // namespace

QImage draw_office_tiles() {
    const std::vector<std::function<void(Canvas&)>> tiles = {
        // row 0
        tile_floor_a, tile_floor_b, tile_carpet, tile_wall_top, tile_wall_face, tile_wall_window,
        tile_wall_board, tile_mat,
        // row 1
        tile_desk_n, tile_desk_s, tile_chair, tile_plant, tile_cooler, tile_shelf,
        [](Canvas& c) { table_piece(c, 0, 0); }, [](Canvas& c) { table_piece(c, 1, 0); },
        // row 2
        [](Canvas& c) { table_piece(c, 2, 0); }, [](Canvas& c) { table_piece(c, 0, 1); },
        [](Canvas& c) { table_piece(c, 1, 1); }, [](Canvas& c) { table_piece(c, 2, 1); },
        [](Canvas& c) { tile_boss_desk(c, true); }, [](Canvas& c) { tile_boss_desk(c, false); },
        [](Canvas& c) { tile_sofa(c, true); }, [](Canvas& c) { tile_sofa(c, false); },
        // row 3
        tile_chair_back, tile_chair_right, tile_chair_left, tile_cub_chair, tile_cub_chair_back,
        tile_door_open, tile_floor_dark, tile_boss_chair,
        // row 4
        tile_desk_e, tile_desk_w, tile_cub_chair_e, tile_cub_chair_w,
        [](Canvas& c) { tile_elevator(c, true); }, [](Canvas& c) { tile_elevator(c, false); },
        tile_elevator_call,
    };
    Canvas atlas(8 * T, 5 * T);
    for (size_t i = 0; i < tiles.size(); ++i) {
        Canvas t(T, T);
        tiles[i](t);
        atlas.paste(static_cast<int>(i % 8) * T, static_cast<int>(i / 8) * T, t);
    }
    return atlas.image();
}
