#pragma once

#include <QRgb>

// The one palette of the office. Every sheet draws from these names; a colour changed here changes it
// everywhere. Light falls from the top left: _HI is the lit tone, _LO the shaded one, _DK the deepest.
namespace pal {

constexpr QRgb rgb(unsigned v) {
    return 0xff000000u | v;
}

// Lines and shadows.
constexpr QRgb OUTLINE = rgb(0x2b1e24);     // every shape's 1 px outline: dark, slightly warm
constexpr QRgb SHADOW = 0x502b1e24u;        // cast shadows on the floor (outline colour, 31 % alpha)
constexpr QRgb SHADOW_SOFT = 0x302b1e24u;   // the faint edge of a shadow

// Office floor: light warm wood planks.
constexpr QRgb FLOOR_HI = rgb(0xeadcc3); // the wallpaper's tone
constexpr QRgb FLOOR = rgb(0xe0ceae);
constexpr QRgb FLOOR_GRAIN = rgb(0xd8c4a3);
constexpr QRgb FLOOR_LO = rgb(0xc6ae8b);

// Lobby carpet: muted sage.
constexpr QRgb CARPET_HI = rgb(0x9fb594);
constexpr QRgb CARPET = rgb(0x89a27f);
constexpr QRgb CARPET_LO = rgb(0x738c6c);

// The boss room's carpet: deep wine with a brass pattern.
constexpr QRgb WINE_HI = rgb(0x9a4650);
constexpr QRgb WINE = rgb(0x823843);
constexpr QRgb WINE_LO = rgb(0x6a2c39);
constexpr QRgb BRASS = rgb(0xe8c15a);    // the same as GOLD
constexpr QRgb BRASS_LO = rgb(0x96663d); // the same as WOOD_LO

// Walls: a plum-grey cap, cream wallpaper.
constexpr QRgb CAP_HI = rgb(0x7f6d77);
constexpr QRgb CAP = rgb(0x6c5a66);
constexpr QRgb CAP_LO = rgb(0x584856);
constexpr QRgb PAPER_HI = rgb(0xf5ecd9);
constexpr QRgb PAPER = rgb(0xeadcc3);
constexpr QRgb PAPER_LO = rgb(0xd5c3a5);

// Furniture wood (desks, shelves, frames) and the boss's walnut.
constexpr QRgb WOOD_HI = rgb(0xdcaa70);
constexpr QRgb WOOD = rgb(0xc08a55);
constexpr QRgb WOOD_LO = rgb(0x96663d);
constexpr QRgb WALNUT_HI = rgb(0x96663d); // the same as WOOD_LO
constexpr QRgb WALNUT = rgb(0x6c4330);
constexpr QRgb WALNUT_LO = rgb(0x4f3025);

// Metal, plastic, screens.
constexpr QRgb STEEL_HI = rgb(0xe3e6ec);
constexpr QRgb STEEL = rgb(0xbac0cb);
constexpr QRgb STEEL_LO = rgb(0x8d93a3);
constexpr QRgb STEEL_DK = rgb(0x5e6475);
constexpr QRgb WHITE = rgb(0xfbf9f3);

// Chair fabric: slate blue.
constexpr QRgb FABRIC_HI = rgb(0x6a7ba0);
constexpr QRgb FABRIC = rgb(0x4d5c80);
constexpr QRgb FABRIC_LO = rgb(0x37425f);

// Leaves and pots.
constexpr QRgb LEAF_HI = rgb(0x93c862);
constexpr QRgb LEAF = rgb(0x5f9c4a);
constexpr QRgb LEAF_LO = rgb(0x3f6e42);
constexpr QRgb CLAY_HI = rgb(0xd98a5e);
constexpr QRgb CLAY = rgb(0xb8633f);
constexpr QRgb CLAY_LO = rgb(0x8c4634);

// Sky in the windows, water in the cooler.
constexpr QRgb SKY_HI = rgb(0xc6e8f7);
constexpr QRgb SKY = rgb(0x8ccbed);
constexpr QRgb SKY_LO = rgb(0x68addb);

// Accents: books, marker ink, buttons.
constexpr QRgb RED = rgb(0xc9503f);
constexpr QRgb BLUE = rgb(0x3f6fb8);
constexpr QRgb GOLD = rgb(0xe8c15a);

// People: skin, eyes, trousers, shoes.
constexpr QRgb SKIN_HI = rgb(0xffe0c4);
constexpr QRgb SKIN = rgb(0xf4c6a0);
constexpr QRgb SKIN_LO = rgb(0xd99d78);
constexpr QRgb BLUSH = rgb(0xf0a08c);
constexpr QRgb EYE = rgb(0x33242c);
constexpr QRgb PANTS = rgb(0x464b63);
constexpr QRgb PANTS_LO = rgb(0x353849);
constexpr QRgb SHOE = rgb(0x3b2a26);
constexpr QRgb SHOE_HI = rgb(0x6a4c40);
constexpr QRgb LENS = rgb(0xd9eef7);
constexpr QRgb GLASSES = rgb(0x5a4a5e);
constexpr QRgb SHIRT = rgb(0xf3f1ea);
constexpr QRgb SHIRT_LO = rgb(0xc9c8cf);
constexpr QRgb TIE = rgb(0xc23b3b);
constexpr QRgb TIE_LO = rgb(0x8f2a30);

// Status icons: each state differs in brightness as well as hue.
constexpr QRgb ICON_PAPER = rgb(0xfbf9f3);   // "working" (brightest)
constexpr QRgb ICON_INK = rgb(0x3b4a78);
constexpr QRgb ICON_ALERT = rgb(0xc62f3a);   // "needs_approval" (dark red)
constexpr QRgb ICON_ALERT_LO = rgb(0x8e1f2c);
constexpr QRgb ICON_ASK = rgb(0xffd24a);     // "needs_trust" (bright amber)
constexpr QRgb ICON_ASK_LO = rgb(0xe0a82a);
constexpr QRgb ICON_SLEEP = rgb(0x7480b2);   // "starting" (mid grey-blue)
constexpr QRgb ICON_SLEEP_LO = rgb(0x5a6494);

// The elevator's floor display: a dark glass with amber light.
constexpr QRgb SCREEN = rgb(0x231a22);
constexpr QRgb SCREEN_HI = rgb(0x342832);
constexpr QRgb LED = rgb(0xffa23c);

// The laptop's light frames are pure white so the world can tint them with the state colour.
constexpr QRgb LIGHT = rgb(0xffffff);
constexpr QRgb LIGHT_MID = rgb(0xd8d8d8);
constexpr QRgb LIGHT_HALO = 0x48ffffffu;
constexpr QRgb LIGHT_HALO_FAINT = 0x24ffffffu;

// Character markers: hair in pure green, clothes in pure magenta. 160 is the chosen colour itself,
// higher values lighter shades, lower values darker ones.
constexpr int MARK = 160;
constexpr int MARK_HI = 200;
constexpr int MARK_LO = 116;
constexpr int MARK_DK = 84;

} // namespace pal
