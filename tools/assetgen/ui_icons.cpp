// Icons drawn over the world: the six 16 x 16 status icons, and the poke and push strips of four
// 24 x 16 frames each (pointing right; the world turns and mirrors them).
//
// The status icons differ in shape and in brightness, not only in hue: "working" is a white bubble with
// dark dots (brightest), "needs_trust" amber with a dark question mark, "starting" slate with white z's,
// "needs_approval" dark red with a white exclamation mark (darkest).

#include "canvas.h"
#include "palette.h"
#include "sheets.h"

using namespace pal;

namespace {

struct BubbleTone {
    QRgb hi, mid, lo;
};

// A speech bubble, 14 x 11 with its outline, its tail pointing down to the left (toward the head).
void bubble(Canvas& c, int ox, const BubbleTone& t) {
    c.part(ox + 2, 1,
           {".HHHHHHHHHH.",
            "HBBBBBBBBBBB",
            "HBBBBBBBBBBB",
            "BBBBBBBBBBBB",
            "BBBBBBBBBBBB",
            "BBBBBBBBBBBB",
            "BBBBBBBBBBBB",
            "BBBBBBBBBBBb",
            "bbbbbbbbbbbb",
            ".bbbbbbbbbb.",
            ".bb.........",
            "b..........."},
           {{'H', t.hi}, {'B', t.mid}, {'b', t.lo}}, OUTLINE);
}

void dots(Canvas& c, int ox, int lit) {
    bubble(c, ox, {WHITE, ICON_PAPER, STEEL_HI});
    for (int i = 0; i < 3; ++i) {
        const QRgb col = i < lit ? ICON_INK : STEEL;
        c.rect(ox + 4 + i * 4, 5, 2, 2, col);
    }
}

void excl(Canvas& c, int ox) {
    bubble(c, ox, {rgb(0xe05a5a), ICON_ALERT, ICON_ALERT_LO});
    c.rect(ox + 7, 2, 2, 5, WHITE);
    c.rect(ox + 7, 8, 2, 2, WHITE);
}

void quest(Canvas& c, int ox) {
    bubble(c, ox, {rgb(0xffe48c), ICON_ASK, ICON_ASK_LO});
    c.stamp(ox + 5, 2,
            {".###.",
             "##.##",
             "...##",
             "..##.",
             "..##.",
             ".....",
             "..##."},
            {{'#', OUTLINE}});
}

void zz(Canvas& c, int ox) {
    bubble(c, ox, {rgb(0x8e99c6), ICON_SLEEP, ICON_SLEEP_LO});
    c.stamp(ox + 4, 5, {"###", "..#", ".#.", "#..", "###"}, {{'#', WHITE}});
    c.stamp(ox + 8, 2, {"####", "...#", "..#.", ".#..", "####"}, {{'#', WHITE}});
}

// ---------------------------------------------------------------- poke and push

const Canvas::Key HAND_KEY = {
    {'s', SKIN}, {'S', SKIN_LO}, {'L', SKIN_HI}, {'u', rgb(0x303650)}, {'U', rgb(0x424b6e)},
    {'w', SHIRT}, {'W', SHIRT_LO},
};

// A pointing hand, index finger to the right; x is the sleeve's left edge.
void pointing_hand(Canvas& c, int x, int y) {
    c.part(x, y,
           {"UUw......",
            "UuwLLs...",
            "UuwsLsssssssss",
            "UuwssssssssssS",
            "UuwsssSSS.....",
            "UuwssSs.......",
            "UuwSsSs.......",
            "UUw.SS........"},
           HAND_KEY, OUTLINE);
}

// Two open palms pushing to the right, one a little behind the other: forearm from the left, the
// hand bent up at the wrist.
void pushing_hands(Canvas& c, int x, int y) {
    const std::vector<const char*> hand = {
        "......LL..",
        ".....Lsss.",
        ".....Lsss.",
        ".....ssssS",
        "UUUwLssss.",
        "uuuwsssSS.",
    };
    c.part(x, y + 8, hand, HAND_KEY, OUTLINE);
    c.part(x + 3, y + 1, hand, HAND_KEY, OUTLINE);
}

void speed_lines(Canvas& c, int fx, int x, int y, QRgb col) {
    c.hline(fx + x, y, 3, col);
    c.hline(fx + x + 1, y + 4, 2, col);
}

void burst(Canvas& c, int fx, int x, int y, QRgb col) {
    c.px(fx + x, y - 4, col);
    c.px(fx + x + 1, y - 5, col);
    c.hline(fx + x + 1, y, 2, col);
    c.px(fx + x, y + 4, col);
    c.px(fx + x + 1, y + 5, col);
}

} // namespace

QImage draw_bubbles() {
    Canvas c(96, 16);
    dots(c, 0, 1);
    dots(c, 16, 2);
    dots(c, 32, 3);
    excl(c, 48);
    quest(c, 64);
    zz(c, 80);
    return c.image();
}

QImage draw_poke() {
    Canvas c(96, 16);
    // 0: wound up; 1: thrusting; 2: the hit; 3: drawing back.
    pointing_hand(c, 0 + 1, 4);
    pointing_hand(c, 24 + 4, 4);
    speed_lines(c, 24, 0, 6, STEEL_HI);
    pointing_hand(c, 48 + 7, 4);
    burst(c, 48, 21, 7, GOLD);
    pointing_hand(c, 72 + 5, 4);
    burst(c, 72, 21, 7, rgb(0xf2dca0));
    return c.image();
}

QImage draw_push() {
    Canvas c(96, 16);
    pushing_hands(c, 0 + 1, 0);
    pushing_hands(c, 24 + 5, 0);
    speed_lines(c, 24, 0, 6, STEEL_HI);
    pushing_hands(c, 48 + 9, 0);
    burst(c, 48, 22, 8, GOLD);
    pushing_hands(c, 72 + 6, 0);
    burst(c, 72, 22, 8, rgb(0xf2dca0));
    return c.image();
}
