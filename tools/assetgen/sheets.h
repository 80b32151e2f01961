#pragma once

#include <QImage>
#include <QString>

// One function per sheet; each returns the finished picture.
QImage draw_office_tiles();   // tiles/office.png, 256 x 160: the 39 tiles in atlas order
QImage draw_laptop();         // tiles/laptop.png, 224 x 32: seven 32 x 32 frames
QImage draw_bubbles();        // ui/bubbles.png, 96 x 16: dots1, dots2, dots3, excl, quest, zz
QImage draw_poke();           // ui/poke.png, 96 x 16: four 24 x 16 frames, pointing right
QImage draw_push();           // ui/push.png, 96 x 16: four 24 x 16 frames, pointing right

// The elevator panel's plate and its parts, drawn at one pixel per plate pixel.
QImage draw_elevator_plate();   // ui/elevator_plate.png, 64 x 184: the plate with the sockets of its parts
QImage draw_elevator_buttons(); // ui/elevator_buttons.png, 200 x 60: 20 x 20 faces, column n - 1 for floor n;
                                // rows: out of reach, online, lit
QImage draw_elevator_close();   // ui/elevator_close.png, 88 x 14: the close bar, normal then pressed
QImage draw_elevator_digits();  // ui/elevator_digits.png, 78 x 7: "0123456789F^v", 5 x 7 at a pitch of 6

// Character sheets, 96 x 320 of 32 x 32 frames. name is a preset ("dev", "mkt", "design", "pm",
// "boss") or a base sheet ("base_m", "base_m_g", "base_f", "base_f_g"). Empty for an unknown name.
QImage draw_character_sheet(const QString& name);
