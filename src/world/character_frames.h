#pragma once

#include "world/sprite_frames.h"
#include "world/sprite_sheet.h"

#include <QImage>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

class QRandomGenerator;

// The character sheets every person of the app is drawn from, the animations cut from them, the look
// codes that name an appearance, and the rule that picks an employee's look.
//
// A sheet is 3 columns by 10 rows of 32 x 32 frames (96 x 320): rows 0-3 walking down, left, right and
// up (columns 0 and 2 steps, 1 standing); row 4 seated facing down (0 resting, 1 and 2 typing), row 5
// the same raising a hand (0, 1); rows 6 and 7 the same seen from behind; rows 8 and 9 seated sideways
// facing left (drawn mirrored for facing right).
//
// A look is a preset name (`dev`, `mkt`, `design`, `pm` for employees, `boss` for bosses), each with its
// own sheet, or a custom code of exactly 16 characters: "m" or "f", "0" or "1" (glasses), "-", the hair
// colour as six lower-case hex digits, "-", the top colour likewise ("m1-5a3a24-3f8f5a"). A custom look
// is drawn from one of four base sheets, recoloured: hair pixels are marked in pure green shades and
// top pixels in pure magenta shades, the marker value MARK standing for the chosen colour itself.
//
// Sheets and animation sets are made on first use and kept for the app's life, so figures with the same
// look share one sheet. Everything here runs on the main thread.
class CharacterFrames {
public:
    static constexpr int FRAME = 32;
    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 10;
    static constexpr int MARK = 160;

    static const QStringList LOOKS;       // the employee presets, in order: dev, mkt, design, pm
    static const QString BOSS;            // "boss"
    static const QStringList HAIR_COLORS; // the picker's hair swatches (six hex digits each)
    static const QStringList TOP_COLORS;  // the picker's top swatches
    static const QStringList ANIMATIONS;  // the 17 animation names of a look

    // Whether look is a custom look code of the exact form (lower-case hex digits only).
    [[nodiscard]] static bool is_custom(const QString& look);
    // Whether look is one of the five preset names.
    [[nodiscard]] static bool is_preset(const QString& look);
    // "f" or "m", "1" or "0", "-", hair, "-", top.
    [[nodiscard]] static QString make_look(bool female, bool glasses, const QString& hair, const QString& top);
    // Female with chance 1 in 2, glasses 1 in 3, hair and top drawn evenly from the palettes.
    [[nodiscard]] static QString random_look();
    [[nodiscard]] static QString random_look(QRandomGenerator& rng);

    // A preset's own sheet, or for a custom code its recoloured base sheet (made once, then cached).
    // A null image for any other text.
    [[nodiscard]] static QImage sheet(const QString& look);
    // The same sheet as frames for sprites (one shared sheet per look).
    [[nodiscard]] static SpriteSheet sprite_sheet(const QString& look);
    // The 32 x 32 region (col x 32, row x 32) of the look's sheet, and that rectangle itself.
    [[nodiscard]] static QImage frame(const QString& look, int col, int row);
    [[nodiscard]] static QRect frame_rect(int col, int row);
    // The 17 animations of the look (made once, then cached); all loop. "walk_" + facing (8 fps),
    // "idle_" + facing (1 fps), and sit_/sitb_/sits_ with rest (1 fps), type (5 fps) and raise (3 fps).
    [[nodiscard]] static SpriteFrames build(const QString& look);

    // The look an employee is drawn with: custom when it is a custom code; else the preset named by the
    // name less its trailing digits; else the first role keyword found in the lower-cased role (its first
    // PeerText::LINE code units: what a screen shows of it); else
    // LOOKS[h mod 4] with h the stable text hash of the name.
    [[nodiscard]] static QString look_for(const QString& emp_name, const QString& role,
                                          const QString& custom = QString());
    // The same for an employee record (its `name`, `role` and `look`).
    [[nodiscard]] static QString look_for(const QJsonObject& employee);
    // The custom code the look picker starts from: the employee's custom look, else the custom
    // equivalent of its preset, else a random look.
    [[nodiscard]] static QString picker_look(const QString& emp_name, const QString& role,
                                             const QString& custom = QString());
    // The custom equivalent of an employee preset; empty for anything else.
    [[nodiscard]] static QString preset_picker(const QString& preset);

    // Which base sheet a custom code is drawn from ("base_m", "base_m_g", "base_f", "base_f_g"); empty
    // for anything that is not a custom code.
    [[nodiscard]] static QString base_sheet_name(const QString& custom);
    // The recolouring of a base sheet: every fully opaque pixel with red 0, blue 0 and green m > 0 takes
    // hair x m / MARK, one with green 0 and red = blue = m > 0 takes top x m / MARK (each channel
    // rounded to the nearest whole number, half up, at most 255, alpha kept); all others stay.
    [[nodiscard]] static QImage recolored(const QImage& base, QRgb hair, QRgb top);

    // The animation of a seated figure: sitb_ facing up, sits_ facing left or right, sit_ otherwise,
    // then type while "working", raise while "needs_approval", rest otherwise.
    [[nodiscard]] static QString seated_animation(const QString& pose, const QString& state);
    // Whether a figure with this facing or pose is drawn mirrored while seated (only facing right).
    [[nodiscard]] static bool seated_mirrored(const QString& pose);
};
