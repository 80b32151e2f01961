// The desk laptop: seven 32 x 32 frames centred on the desk cell. 0 open, back view; 1 closed;
// 2 light, back view; 3 open, front view; 4 light, front view; 5 open, side view; 6 light, side view.
// The side view is drawn for an employee on the left facing right (the world mirrors it for the
// other side). Light frames hold only white and grey, so the world can tint them with the state's
// colour; their soft halo is white at low alpha.

#include "canvas.h"
#include "palette.h"
#include "sheets.h"

using namespace pal;

namespace {

constexpr int F = 32;

const Canvas::Key KEY = {
    {'o', OUTLINE}, {'h', STEEL_HI}, {'s', STEEL},  {'l', STEEL_LO}, {'d', STEEL_DK},
    {'k', STEEL_LO}, {'W', LIGHT},   {'m', LIGHT_MID}, {'x', LIGHT_HALO}, {'y', LIGHT_HALO_FAINT},
};

// Open, seen from behind: the back of the lid with its logo.
void back_open(Canvas& c) {
    c.blend_rect(8, 19, 17, 2, SHADOW);
    c.part(9, 7,
           {"hhhhhhhhhhhhhh",
            "hsssssssssssss",
            "hsssssssssssss",
            "hssssssssssssl",
            "hssssshhsssssl",
            "hsssshsslssssl",
            "hssssslllssssl",
            "hsssssssssssss",
            "hssssssssssssl",
            "llllllllllllll",
            "dddddddddddddd"},
           KEY, OUTLINE);
}

void back_light(Canvas& c) {
    // The glowing logo, and the screen's light spilling over the lid's top edge.
    c.stamp(9, 4, {"yyyyyyyyyyyyyy", "xxxxxxxxxxxxxx", "mWWWWWWWWWWWWm"}, KEY);
    c.stamp(13, 9, {".yyyyy.", "yxWWWxy", "yxWWWxy", "yxWWWxy", ".yyyyy."}, KEY);
    c.stamp(7, 7, {"y", "y", "y"}, KEY);
    c.stamp(24, 7, {"y", "y", "y"}, KEY);
}

// Closed, seen from above: a flat slab with a logo.
void closed(Canvas& c) {
    c.blend_rect(10, 16, 14, 2, SHADOW);
    c.part(10, 7,
           {"hhhhhhhhhhhh",
            "hsssssssssss",
            "hssssshsssss",
            "hsssshslssss",
            "hssssslsssss",
            "hsssssssssss",
            "llllllllllll",
            "dddddddddddd"},
           KEY, OUTLINE);
}

// Open, seen from the front: the screen above, the keyboard below.
void front_open(Canvas& c) {
    c.blend_rect(8, 23, 17, 2, SHADOW);
    c.part(9, 5,
           {"llllllllllllll",
            "lddddddddddddl",
            "lddddddddddddl",
            "lddddddddddddl",
            "lddddddddddddl",
            "lddddddddddddl",
            "lddddddddddddl",
            "lddddddddddddl",
            "llllllllllllll",
            "hhhhhhhhhhhhhh"},
           KEY, OUTLINE);
    c.part(8, 15,
           {"hhhhhhhhhhhhhhhh",
            "hsssssssssssssss",
            "hsksksksksksksss",
            "hssksksksksksksl",
            "hssssshhhhssssss",
            "hssssshhhhsssssl",
            "llllllllllllllll"},
           KEY, OUTLINE);
    c.px(23, 13, STEEL_LO); // a glint on the bezel
}

void front_light(Canvas& c) {
    c.stamp(8, 4, {"yyyyyyyyyyyyyyyy"}, KEY);
    c.stamp(10, 6,
            {"WWWWWWWWWWWW",
             "WmmmmmmWWWWW",
             "WWWWWWWWWWWW",
             "WmmmmWWmmmWW",
             "WWWWWWWWWWWW",
             "WmmmmmmmmWWW",
             "WWWWWWWWWWWW"},
            KEY);
    c.stamp(9, 16, {"xxxxxxxxxxxxxx", "yyyyyyyyyyyyyy"}, KEY);
}

// Open, from the side: the keyboard toward its user on the left, the lid standing at the right end,
// tilted back so its screen shows a little.
void side_open(Canvas& c) {
    c.blend_rect(2, 19, 18, 2, SHADOW);
    c.part(2, 12,
           {"hhhhhhhhhhhhhhh",
            "hsksksksksksss.",
            "hskskskskskss..",
            "hsssshhhssss...",
            "hsssshhhsss....",
            "llllllllllll...",
            "dddddddddddd..."},
           KEY, OUTLINE);
    c.part(14, 4,
           {"...lll",
            "...ldl",
            "..lddl",
            "..lddl",
            "..lddl",
            ".lddl.",
            ".lddl.",
            ".lddl.",
            "lddl..",
            "lddl..",
            "lddl..",
            "ldl...",
            "ldl...",
            "lll...",
            "ll...."},
           KEY, OUTLINE);
}

void side_light(Canvas& c) {
    c.stamp(15, 5,
            {"...yy",
             "...Wy",
             "..WWy",
             "..WWx",
             "..WWx",
             ".WWx.",
             ".WWx.",
             ".WWx.",
             "WWx..",
             "WWx..",
             "WWx..",
             "Wx...",
             "Wx..."},
            KEY);
    // Light cast on the keyboard and the desk in front of the screen.
    c.stamp(3, 11, {"..yyyyyyyyyy", "yxxxxxxxxxxy", "yxxxxxxxxxy.", "yxxxxxxxxy..", ".yyyyyyyy..."}, KEY);
}

} // namespace

QImage draw_laptop() {
    Canvas sheet(7 * F, F);
    void (*frames[7])(Canvas&) = {back_open, closed, back_light, front_open, front_light, side_open, side_light};
    for (int i = 0; i < 7; ++i) {
        Canvas f(F, F);
        frames[i](f);
        sheet.paste(i * F, 0, f);
    }
    return sheet.image();
}
