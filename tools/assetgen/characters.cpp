// Character sheets: 96 x 320, 3 columns by 10 rows of 32 x 32 frames.
//
//   row 0-3  walking down, left, right, up: 0 and 2 steps, 1 standing (right is left mirrored)
//   row 4    seated facing down: 0 resting, 1 and 2 typing
//   row 5    seated facing down, raising a hand: 0, 1
//   row 6    seated from behind: 0 resting, 1 and 2 typing
//   row 7    seated from behind, raising a hand: 0, 1
//   row 8    seated sideways facing left: 0 resting, 1 and 2 typing
//   row 9    seated sideways, raising a hand: 0, 1
//
// A figure is put together from parts drawn as small pixel grids: a body per pose, a head per hair
// style and facing, glasses, and for some styles a piece of hair behind the head. Each part gets its
// own 1 px outline. Letters in the grids name colour roles; the role table of a sheet gives the
// colours. Base sheets draw hair and clothes in marker shades (pure green, pure magenta) so the app
// can recolour them; preset sheets draw the same roles in real colours.
//
// Frame geometry (the world's offsets put these on the floor): standing figures have their feet on
// row 29-30; seated sideways figures sit with their hips near row 22 and reach the desk at x < 8;
// seated figures facing down or up sit behind or in front of a desk lying below or above them.

#include "canvas.h"
#include "palette.h"
#include "sheets.h"

#include <QtGlobal>
#include <cstring>
#include <optional>

using namespace pal;

namespace {

constexpr int F = 32;

using Grid = std::vector<const char*>;

enum class Hair { Short, Long, Messy, Ponytail, Bob, SidePart, Slick };
enum class Outfit { Plain, Hoodie, Blouse, Knit, Shirt, Suit };
enum class Facing { Down, Left, Up };

struct Style {
    Hair hair = Hair::Short;
    Outfit outfit = Outfit::Plain;
    bool glasses = false;
    bool markers = false; // a base sheet: hair and top in marker shades
    QRgb hair_colour = 0;
    QRgb top_colour = 0;
    QRgb skin = SKIN, skin_lo = SKIN_LO, skin_hi = SKIN_HI;
    QRgb pants = PANTS, pants_lo = PANTS_LO;
    QRgb hair_sheen = 0; // a preset's own highlight for very dark hair (0: the usual light shade)
};

QRgb shade(QRgb base, int m) {
    auto ch = [m](int v) { return std::min(255, (v * m + MARK / 2) / MARK); };
    return qRgb(ch(qRed(base)), ch(qGreen(base)), ch(qBlue(base)));
}

QRgb hair_tone(const Style& s, int m) {
    return s.markers ? qRgb(0, m, 0) : shade(s.hair_colour, m);
}

QRgb top_tone(const Style& s, int m) {
    return s.markers ? qRgb(m, 0, m) : shade(s.top_colour, m);
}

// The colour of every letter a grid may use, for one sheet.
Canvas::Key key_for(const Style& s) {
    Canvas::Key k = {
        {'o', OUTLINE},
        {'H', s.hair_sheen ? s.hair_sheen : hair_tone(s, MARK_HI)}, {'h', hair_tone(s, MARK)}, {'d', hair_tone(s, MARK_LO)},
        {'D', hair_tone(s, MARK_DK)},
        {'T', top_tone(s, MARK_HI)},  {'t', top_tone(s, MARK)},  {'u', top_tone(s, MARK_LO)},
        {'v', top_tone(s, MARK_DK)},
        {'L', s.skin_hi}, {'s', s.skin}, {'S', s.skin_lo}, {'e', EYE}, {'b', BLUSH},
        {'p', s.pants},   {'P', s.pants_lo}, {'k', SHOE}, {'K', SHOE_HI},
        {'g', GLASSES},   {'G', LENS}, {'r', TIE}, {'R', TIE_LO}, {'y', GOLD},
    };
    // Outfit letters: c the neckline, n the upper middle line, N the lower middle line.
    switch (s.outfit) {
    case Outfit::Plain:
        k['c'] = top_tone(s, MARK_LO);
        k['n'] = top_tone(s, MARK);
        k['N'] = top_tone(s, MARK);
        break;
    case Outfit::Hoodie:
        k['c'] = top_tone(s, MARK_HI);
        k['n'] = top_tone(s, MARK_LO);
        k['N'] = SHIRT;
        break;
    case Outfit::Blouse:
        k['c'] = s.skin;
        k['n'] = s.skin_lo;
        k['N'] = top_tone(s, MARK);
        break;
    case Outfit::Knit:
        k['c'] = top_tone(s, MARK_LO);
        k['n'] = top_tone(s, MARK);
        k['N'] = GOLD;
        break;
    case Outfit::Shirt:
        k['c'] = SHIRT;
        k['n'] = top_tone(s, MARK_LO);
        k['N'] = top_tone(s, MARK_LO);
        break;
    case Outfit::Suit:
        k['c'] = SHIRT;
        k['n'] = TIE;
        k['N'] = TIE_LO;
        break;
    }
    // Markers must never come from anything but hair and top: moustache uses the hair's dark tone.
    return k;
}

// ---------------------------------------------------------------- heads
//
// Front and back heads are 12 wide, side heads 11 wide (face on the left); row 0 is the top of the
// skull. Long styles hang below row 9 over the shoulders.

struct Head {
    Grid rows;
    int dy = 0; // rows above the usual top (spiky hair)
};

Head head(Hair hair, Facing f) {
    switch (hair) {
    case Hair::Short:
        if (f == Facing::Down)
            return {{"..hhhhhhhh..",
                     ".hHHHHhhhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhLshhsshhdd",
                     "hsLssssssSsd",
                     "sssessssesSs",
                     "sssessssesSs",
                     ".sbssssssbS.",
                     "..ssssssSS.."}};
        if (f == Facing::Up)
            return {{"..hhhhhhhh..",
                     ".hHHHHhhhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhhhhhhhhhdd",
                     "hhhhhhhhhddd",
                     "shhhhhhhhdds",
                     "Shhhhhhhddds",
                     ".hdhhhhdddd.",
                     "..sssssSSS.."}};
        return {{"...hhhhhh..",
                 ".hhHHHHhhh.",
                 "hHHhhhhhhhd",
                 "hHhhhhhhhdd",
                 "hhLshhhhhdd",
                 "sLsssShhhdd",
                 "sessssShhdd",
                 "sessssShddd",
                 "sbsssShhdd.",
                 ".sssSShdd.."}};
    case Hair::Messy:
        if (f == Facing::Down)
            return {{"..h.hh..h...",
                     ".hhhhhhhhhh.",
                     "hHHhHHhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhHhhhhhhddd",
                     "hhshhshhshdd",
                     "hsLssssssSsd",
                     "sssessssesSs",
                     "sssessssesSs",
                     ".sbssssssbS.",
                     "..ssssssSS.."},
                    1};
        if (f == Facing::Up)
            return {{"...hh.hh.h..",
                     ".hhhhhhhhhh.",
                     "hHHhHHhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhHhhhhhhddd",
                     "hhhhhhhhhhdd",
                     "hhhhhhhhhddd",
                     "shhhhhhhhdds",
                     "Shhdhhdhddds",
                     ".hd.hdd.dd..",
                     "..sssssSSS.."},
                    1};
        return {{"...h.hh.h..",
                 ".hhhhhhhhh.",
                 "hHHhHHhhhhd",
                 "hHhhhhhhhdd",
                 "hhhhhhhhddd",
                 "hshshhhhhdd",
                 "sLsssShhhdd",
                 "sessssShhdd",
                 "sessssShddd",
                 "sbsssShhdd.",
                 ".sssSShdd.."},
                1};
    case Hair::SidePart:
        if (f == Facing::Down)
            return {{"..hhhhhhhh..",
                     ".hdHHHHHHhd.",
                     "hhdHHhhhhhdd",
                     "hdLsHHhhhhdd",
                     "hdLsssHhhhdd",
                     "hsLssssshSsd",
                     "sssessssesSs",
                     "sssessssesSs",
                     ".sbssssssbS.",
                     "..ssssssSS.."}};
        if (f == Facing::Up)
            return {{"..hhhhhhhh..",
                     ".hHHHHHHhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhhhhhhhhhdd",
                     "hhhhhhhhhddd",
                     "shhhhhhhhdds",
                     "Shhhhhhhddds",
                     ".hhhhhhdddd.",
                     "..sssssSSS.."}};
        return {{"..hhhhhhh..",
                 "hHHHHHhhhh.",
                 "HHhhhhhhhhd",
                 "hhhhhhhhhdd",
                 "shLshhhhhdd",
                 "sLsssShhhdd",
                 "sessssShhdd",
                 "sessssShddd",
                 "sbsssShhdd.",
                 ".sssSShdd.."}};
    case Hair::Slick:
        if (f == Facing::Down)
            return {{"..hhhhhhhh..",
                     ".hHHHHHhhhd.",
                     "hHhHhhHhhhdd",
                     "hHhhhhhhhhdd",
                     "hdLssssssSdd",
                     "hsddssssddSd",
                     "sssessssesSs",
                     "sssessssesSs",
                     ".sbsDDDDsbS.",
                     "..ssssssSS.."}};
        if (f == Facing::Up)
            return {{"..hhhhhhhh..",
                     ".hHHHHHhhhd.",
                     "hHhHhhHhhhdd",
                     "hHhHhhHhhhdd",
                     "hhhHhhhhhhdd",
                     "hhhhhhhhhddd",
                     "shhhhhhhhdds",
                     "Shhhhhhhddds",
                     ".dddddddddd.",
                     "..sssssSSS.."}};
        return {{"...hhhhhh..",
                 ".hHHHHHhhh.",
                 "hHhhHhhhhhd",
                 "hhhhhhhhhdd",
                 "sLLshhhhhdd",
                 "sddssShhhdd",
                 "sessssShhdd",
                 "sessssShddd",
                 "DDDssShhdd.",
                 ".sssSShdd.."}};
    case Hair::Long:
        if (f == Facing::Down)
            return {{"..hhhhhhhh..",
                     ".hHHHhhHhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhdhhhdd",
                     "hhhLshhsshdd",
                     "hhLssssssShd",
                     "hhsessssesdd",
                     "hhsessssesdd",
                     "hhbssssssbhd",
                     "hhhssssSShdd",
                     "hhh......hdd",
                     "hhd......hdd",
                     "hd........dd"}};
        if (f == Facing::Up)
            return {{"..hhhhhhhh..",
                     ".hHHHHhhhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhhhhhhhhhdd",
                     "hhhhhhhhhddd",
                     "hhhhhhhhhddd",
                     "hhhhhhhhhddd",
                     "hhhhhhhhdddd",
                     "hhhhhhhhdddd",
                     "hhhhhhhddddd",
                     "hhdhhhhdhddd",
                     ".hd.hdd.ddd."}};
        return {{"...hhhhhh..",
                 ".hhHHHHhhh.",
                 "hHHhhhhhhhd",
                 "hHhhhhhhhdd",
                 "hhLshhhhhdd",
                 "sLssshhhhdd",
                 "sesssshhhdd",
                 "sesssshhhdd",
                 "sbssshhhhdd",
                 ".sssShhhhdd",
                 ".....hhhddd",
                 ".....hhhdd.",
                 "......hdd.."}};
    case Hair::Ponytail:
        if (f == Facing::Down)
            return {{"..hhhhhhhh..",
                     ".hHHHHhhhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhLshhhshhdd",
                     "hhLsssssssdd",
                     "hssessssesSd",
                     "hssessssesSd",
                     ".sbssssssbS.",
                     "..ssssssSS.."}};
        if (f == Facing::Up)
            return {{"..hhhhhhhh..",
                     ".hHHHHhhhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhhhhrrhhhdd",
                     "hhhhhddhhddd",
                     "shhhhhhhhdds",
                     "Shhhhhhhddds",
                     ".hdhhhhdddd.",
                     "..sssssSSS.."}};
        return {{"...hhhhhh..",
                 ".hhHHHHhhh.",
                 "hHHhhhhhhhd",
                 "hHhhhhhhhdd",
                 "hhLshhhhrdd",
                 "sLsssShhhdd",
                 "sessssShhdd",
                 "sessssShddd",
                 "sbsssShhdd.",
                 ".sssSShdd.."}};
    case Hair::Bob:
        if (f == Facing::Down)
            return {{"..hhhhhhhh..",
                     ".hHHHHhhhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhhhhhhhhhdd",
                     "hhLssssssShd",
                     "hhsessssesdd",
                     "hhsessssesdd",
                     "hhbssssssbdd",
                     "hhdssssSSddd",
                     ".hd......dd."}};
        if (f == Facing::Up)
            return {{"..hhhhhhhh..",
                     ".hHHHHhhhhd.",
                     "hHHhhhhhhhdd",
                     "hHhhhhhhhhdd",
                     "hhhhhhhhhhdd",
                     "hhhhhhhhhddd",
                     "hhhhhhhhhddd",
                     "hhhhhhhhdddd",
                     "hhhhhhhhdddd",
                     "hdddddddddd.",
                     ".ssssssSSS.."}};
        return {{"...hhhhhh..",
                 ".hhHHHHhhh.",
                 "hHHhhhhhhhd",
                 "hHhhhhhhhdd",
                 "hhhhhhhhhdd",
                 "hLssshhhhdd",
                 "sesssshhhdd",
                 "sesssshhhdd",
                 "sbssshhhhdd",
                 ".sssShhhddd",
                 "......hddd."}};
    }
    return {};
}

// Hair that hangs behind the head: the ponytail. Drawn before the head; offsets from the head's
// anchor.
struct Extra {
    Grid rows;
    int dx = 0, dy = 0;
};

std::optional<Extra> hair_behind(Hair hair, Facing f) {
    if (hair != Hair::Ponytail)
        return std::nullopt;
    if (f == Facing::Down)
        return Extra{{"..hd", ".hdd", "hhdd", "hhdd", "hdd.", "hdd.", ".dd.", ".d.."}, 10, 1};
    if (f == Facing::Left)
        return Extra{{".hhd.", "hhhdd", "hhddd", ".hddd", ".hdd.", "..dd.", "..hd.", "...d."}, 8, 3};
    return std::nullopt;
}

// Hair that hangs over the back, drawn after the head (the ponytail seen from behind).
std::optional<Extra> hair_over(Hair hair, Facing f) {
    if (hair != Hair::Ponytail || f != Facing::Up)
        return std::nullopt;
    return Extra{{".hd.", "hhdd", "hhdd", "hhdd", ".hd.", ".hd.", "..d."}, 4, 6};
}

// Glasses: a light frame over the eyes, the lenses catching the light beside the pupils. Rows are
// counted from the head's top.
Grid glasses(Facing f) {
    if (f == Facing::Down)
        return {"............",
                "............",
                "............",
                "............",
                "............",
                ".gggg..gggg.",
                ".gGeggggeGg.",
                ".g.eg..ge.g."};
    return {"......",
            "......",
            "......",
            "......",
            "......",
            "ggg...",
            "g.gggg",
            "g.g..."};
}

// ---------------------------------------------------------------- bodies
//
// Bodies start at the shoulders. Front and back bodies are 12 wide (arms in columns 0-1 and 10-11),
// side bodies 10 wide with the face side on the left.

const Grid FRONT_STAND = {
    ".TTTcnncttu.",
    "TTTTcnncttuu",
    "TTTTtnntttuu",
    "TtoTtNNttouu",
    "ttottNNttouu",
    "ttouuuuuuouu",
    "ssoppppppoSS",
    "SS.ppPppP.SS",
    "...ppPppP...",
    "...ppPppP...",
    "...ppPppP...",
    "...ppPppP...",
    "..KkkkKkkk..",
    "..kkkkkkkk..",
};

// Left foot forward: the body bobs down a row, the left leg lifts, the right arm swings forward.
const Grid FRONT_STEP_L = {
    ".TTTcnncttu.",
    "TTTTcnncttuu",
    "TTTTtnntttuu",
    "TtoTtNNttouu",
    "ssottNNttouu",
    "SSouuuuuuouu",
    "..oppppppoSS",
    "...ppPppPoSS",
    "...ppPppP...",
    "...KkkppP...",
    "...kkkppP...",
    "......KkkK..",
    "......kkkk..",
};

const Grid FRONT_STEP_R = {
    ".TTTcnncttu.",
    "TTTTcnncttuu",
    "TTTTtnntttuu",
    "TtoTtNNttouu",
    "ttottNNttoSS",
    "ttouuuuuuoSS",
    "ssoppppppo..",
    "SSoppPppP...",
    "...ppPppP...",
    "...ppPKkk...",
    "...ppPkkk...",
    "..KkkK......",
    "..kkkk......",
};

const Grid BACK_STAND = {
    ".TTTTttttuu.",
    "TTTTTtttttuu",
    "TTTTttttttuu",
    "TtoTtttttouu",
    "ttottttttouu",
    "ttouuuuuuouu",
    "ssoppppppoSS",
    "SS.ppPppP.SS",
    "...ppPppP...",
    "...ppPppP...",
    "...ppPppP...",
    "...ppPppP...",
    "..kkkkkkkk..",
    "..kkkkkkkk..",
};

const Grid BACK_STEP_L = {
    ".TTTTttttuu.",
    "TTTTTtttttuu",
    "TTTTttttttuu",
    "TtoTtttttouu",
    "ttottttttoSS",
    "ttouuuuuuoSS",
    "ssoppppppo..",
    "SSoppPppP...",
    "...ppPppP...",
    "...kkkppP...",
    "...kkkppP...",
    "......kkkk..",
    "......kkkk..",
};

const Grid BACK_STEP_R = {
    ".TTTTttttuu.",
    "TTTTTtttttuu",
    "TTTTttttttuu",
    "TtoTtttttouu",
    "ssottttttouu",
    "SSouuuuuuouu",
    "..oppppppoSS",
    "...ppPppPoSS",
    "...ppPppP...",
    "...ppPkkk...",
    "...ppPkkk...",
    "..kkkk......",
    "..kkkk......",
};

// Facing left. The torso and legs; the near arm is its own part so that it swings.
const Grid SIDE_STAND = {
    "...cTTttu..",
    "..TTTTtttu.",
    "..TTTttttu.",
    "..TTttttuu.",
    "..Tttttuuu.",
    "..uuuuuuuu.",
    "...pppppP..",
    "...pppppP..",
    "...ppppPP..",
    "...ppppPP..",
    "...ppppPP..",
    "...ppppPP..",
    "..KkkkkkP..",
    "..kkkkkkk..",
};

// One row lower (the bob); the front leg reaches forward, the back leg pushes off.
const Grid SIDE_STEP_A = {
    "...cTTttu..",
    "..TTTTtttu.",
    "..TTTttttu.",
    "..TTttttuu.",
    "..Tttttuuu.",
    "..uuuuuuuu.",
    "..pppppPPP.",
    "..pppPPPPP.",
    ".ppp...PPP.",
    ".pp.....PP.",
    "Kkkk....kkk",
    "kkkk....kk.",
};

const Grid SIDE_STEP_B = {
    "...cTTttu..",
    "..TTTTtttu.",
    "..TTTttttu.",
    "..TTttttuu.",
    "..Tttttuuu.",
    "..uuuuuuuu.",
    "...ppppPP..",
    "...pppPPP..",
    "..ppp.PPP..",
    "..pp...PP..",
    ".Kkkk..kkk.",
    ".kkkk..kk..",
};

const Grid ARM_SIDE_HANG = {"Tt", "Tt", "tu", "tu", "tu", "sS"};
const Grid ARM_SIDE_FORWARD = {".Tt", ".Tt", "Ttu", "tu.", "sS."};
const Grid ARM_SIDE_BACK = {"Tt.", "Tt.", "Ttu", ".tu", ".sS"};

// Seated facing down, behind a desk: hands on the desk, legs under it.
const Grid SIT_FRONT_REST = {
    ".TTTcnncttu.",
    "TTTTcnncttuu",
    "TTTTtnntttuu",
    "TtoTtNNttouu",
    "ttottNNttouu",
    ".LssouuoLss.",
    ".sSSoppoSSS.",
    "...pppppP...",
    "..kk....kk..",
};

const Grid SIT_FRONT_TYPE_1 = {
    ".TTTcnncttu.",
    "TTTTcnncttuu",
    "TTTTtnntttuu",
    "TtoTtNNttouu",
    "LssoLNNttouu",
    "sSSouuuoLss.",
    "....oppoSSS.",
    "...pppppP...",
    "..kk....kk..",
};

const Grid SIT_FRONT_TYPE_2 = {
    ".TTTcnncttu.",
    "TTTTcnncttuu",
    "TTTTtnntttuu",
    "TtoTtNNttouu",
    "ttottNNoLssu",
    ".LssouuoSSS.",
    ".sSSoppo....",
    "...pppppP...",
    "..kk....kk..",
};

// The same with the left arm raised (the arm is its own part); the right hand stays on the desk.
const Grid SIT_FRONT_RAISE = {
    "..TTcnncttu.",
    "..TTcnncttuu",
    "..TTtnntttuu",
    "..oTtNNttouu",
    "..oTtNNttouu",
    "...tuuuoLss.",
    "....oppoSSS.",
    "...pppppP...",
    "..kk....kk..",
};

// Seated from behind at a desk above: the elbows stand out as the hands work the keys.
const Grid SIT_BACK_REST = {
    ".TTTTttttuu.",
    "TTTTTtttttuu",
    "TTTTttttttuu",
    "TtoTtttttouu",
    "ttottttttouu",
    "ttouuuuuuouu",
    "...pppppP...",
};

const Grid SIT_BACK_TYPE_1 = {
    "TTTTTttttuu.",
    "TTTTTtttttuu",
    "TtoTttttttuu",
    "ttoTtttttouu",
    ".tottttttouu",
    "..ouuuuuuouu",
    "...pppppP...",
};

const Grid SIT_BACK_TYPE_2 = {
    ".TTTTttttuuu",
    "TTTTTtttttuu",
    "TTTTtttttouu",
    "TtoTtttttouu",
    "ttottttttou.",
    "ttouuuuuuo..",
    "...pppppP...",
};

const Grid SIT_BACK_RAISE = {
    "..TTTttttuu.",
    "..TTttttttuu",
    "..TTttttttuu",
    "..oTtttttouu",
    "..ottttttouu",
    "..ouuuuuuouu",
    "...pppppP...",
};

// Seated sideways facing left: the desk is on the left, the chair's back on the right. The near
// arm reaches forward to the keys; it is its own part.
const Grid SIT_SIDE_BODY = {
    ".......cTTtu.",
    "......TTTTttu",
    "......TTTtttu",
    "......TTttttu",
    "......Tttttuu",
    "......uuuuuuu",
    "..ppppppppppP",
    "..ppppppppPP.",
    "..ppP........",
    "..ppP........",
    "..ppP........",
    "..ppP........",
    ".KkkP........",
    "kkkkk........",
};

const Grid ARM_SIT_SIDE_REST = {
    "......Tt",
    "......Tt",
    "......tu",
    "..TTTTtu",
    "LsuuuuU.",
    "sS......",
};

const Grid ARM_SIT_SIDE_TYPE_1 = {
    "......Tt",
    "......Tt",
    "LsTTTTtu",
    "sSuuuutu",
    "........",
};

const Grid ARM_SIT_SIDE_TYPE_2 = {
    "......Tt",
    "......Tt",
    "......tu",
    "..TTTTtu",
    ".LsuuuuU",
    ".sS.....",
};

// The far hand, peeking out beyond the near one while typing.
const Grid HAND_FAR = {"sS"};

// Raised arms, drawn as their own parts.
const Grid ARM_UP_FRONT_0 = {
    ".LL.",
    "Lsss",
    "ssss",
    ".sS.",
    ".TT.",
    ".Tt.",
    ".Tt.",
    ".Tt.",
    ".Tt.",
    ".tt.",
    ".tt.",
    ".tu.",
    "TTtu",
    "TTtu",
};

const Grid ARM_UP_FRONT_1 = {
    "LL..",
    "sss.",
    "ssss",
    ".sSs",
    ".TT.",
    ".Tt.",
    ".Tt.",
    ".Tt.",
    ".Tt.",
    ".tt.",
    ".tt.",
    ".tu.",
    "TTtu",
    "TTtu",
};

// Raised in front of the face: up from the shoulder, then straight up.
const Grid ARM_UP_SIDE_0 = {
    ".LL.....",
    "Lsss....",
    "ssss....",
    ".sS.....",
    ".Tt.....",
    ".Tt.....",
    ".Tt.....",
    ".Tt.....",
    ".Ttu....",
    "..ttu...",
    "...ttu..",
    "....ttu.",
    ".....Ttu",
    "......Tt",
    "......Tt",
};

const Grid ARM_UP_SIDE_1 = {
    "LL......",
    "sss.....",
    "ssss....",
    ".sSs....",
    ".Tt.....",
    ".Tt.....",
    ".Tt.....",
    ".Tt.....",
    ".Ttu....",
    "..ttu...",
    "...ttu..",
    "....ttu.",
    ".....Ttu",
    "......Tt",
    "......Tt",
};

// ---------------------------------------------------------------- composing frames

struct Piece {
    const Grid* grid = nullptr;
    QPoint at;
};

struct FigureFrame {
    Facing facing = Facing::Down;
    int head_x = 10, head_y = 5;
    Piece body{nullptr, QPoint(10, 16)};
    std::vector<Piece> under; // parts drawn before the body (far hands)
    std::vector<Piece> over;  // parts drawn after the body, before the head
    Piece arm;                // a raised arm, drawn after the head
    int shadow_w = 16, shadow_y = 27;
    bool shadow = true;
};

void check_grid(const Grid& g, const char* what) {
    if (g.empty())
        return;
    const size_t n = std::strlen(g.front());
    for (const char* r : g)
        if (std::strlen(r) != n)
            qFatal("ragged grid in %s: \"%s\"", what, r);
}

void draw_piece(Canvas& c, const Piece& p, const Canvas::Key& key, const char* what) {
    if (!p.grid)
        return;
    check_grid(*p.grid, what);
    c.part(p.at.x(), p.at.y(), *p.grid, key, OUTLINE);
}

void draw_frame(Canvas& c, const Style& s, const FigureFrame& fr) {
    const Canvas::Key key = key_for(s);
    if (fr.shadow)
        c.blend_ellipse(16 - fr.shadow_w / 2, fr.shadow_y, fr.shadow_w, 5, SHADOW);
    const Head h = head(s.hair, fr.facing);
    check_grid(h.rows, "head");
    if (auto e = hair_behind(s.hair, fr.facing))
        draw_piece(c, {&e->rows, QPoint(fr.head_x + e->dx, fr.head_y + e->dy)}, key, "hair behind");
    for (const Piece& p : fr.under)
        draw_piece(c, p, key, "under");
    draw_piece(c, fr.body, key, "body");
    for (const Piece& p : fr.over)
        draw_piece(c, p, key, "over");
    c.part(fr.head_x, fr.head_y - h.dy, h.rows, key, OUTLINE);
    if (auto e = hair_over(s.hair, fr.facing))
        draw_piece(c, {&e->rows, QPoint(fr.head_x + e->dx, fr.head_y + e->dy)}, key, "hair over");
    if (s.glasses && fr.facing != Facing::Up)
        c.stamp(fr.head_x, fr.head_y, glasses(fr.facing), key);
    draw_piece(c, fr.arm, key, "arm");
}

// The frames of one sheet, by (column, row).
std::optional<FigureFrame> frame_at(int col, int row) {
    FigureFrame f;
    const bool step = col != 1;
    switch (row) {
    case 0: // walking down
        f.facing = Facing::Down;
        f.body = {col == 0 ? &FRONT_STEP_L : col == 2 ? &FRONT_STEP_R : &FRONT_STAND, QPoint(10, step ? 17 : 16)};
        f.head_y = step ? 6 : 5;
        return f;
    case 1: // walking left
        f.facing = Facing::Left;
        f.body = {col == 0 ? &SIDE_STEP_A : col == 2 ? &SIDE_STEP_B : &SIDE_STAND, QPoint(10, step ? 17 : 16)};
        f.head_y = step ? 6 : 5;
        if (col == 1)
            f.over = {{&ARM_SIDE_HANG, QPoint(15, 17)}};
        else if (col == 0)
            f.over = {{&ARM_SIDE_BACK, QPoint(15, 18)}};
        else
            f.over = {{&ARM_SIDE_FORWARD, QPoint(14, 18)}};
        f.shadow_w = 14;
        return f;
    case 3: // walking up
        f.facing = Facing::Up;
        f.body = {col == 0 ? &BACK_STEP_L : col == 2 ? &BACK_STEP_R : &BACK_STAND, QPoint(10, step ? 17 : 16)};
        f.head_y = step ? 6 : 5;
        return f;
    case 4: // seated facing down
        f.facing = Facing::Down;
        f.head_y = 7;
        f.shadow = false;
        f.body = {col == 0 ? &SIT_FRONT_REST : col == 1 ? &SIT_FRONT_TYPE_1 : &SIT_FRONT_TYPE_2, QPoint(10, 18)};
        return f;
    case 5:
        if (col > 1)
            return std::nullopt;
        f.facing = Facing::Down;
        f.head_y = 7;
        f.shadow = false;
        f.body = {&SIT_FRONT_RAISE, QPoint(10, 18)};
        f.arm = {col == 0 ? &ARM_UP_FRONT_0 : &ARM_UP_FRONT_1, QPoint(8, 3)};
        return f;
    case 6: // seated from behind
        f.facing = Facing::Up;
        f.head_y = 6;
        f.shadow = false;
        f.body = {col == 0 ? &SIT_BACK_REST : col == 1 ? &SIT_BACK_TYPE_1 : &SIT_BACK_TYPE_2, QPoint(10, 17)};
        return f;
    case 7:
        if (col > 1)
            return std::nullopt;
        f.facing = Facing::Up;
        f.head_y = 6;
        f.shadow = false;
        f.body = {&SIT_BACK_RAISE, QPoint(10, 17)};
        f.arm = {col == 0 ? &ARM_UP_FRONT_0 : &ARM_UP_FRONT_1, QPoint(8, 2)};
        return f;
    case 8: // seated sideways, facing left
    case 9:
        if (row == 9 && col > 1)
            return std::nullopt;
        f.facing = Facing::Left;
        f.head_y = 4;
        f.shadow = false;
        f.body = {&SIT_SIDE_BODY, QPoint(6, 15)};
        if (row == 8) {
            const Grid* arm = col == 0 ? &ARM_SIT_SIDE_REST : col == 1 ? &ARM_SIT_SIDE_TYPE_1 : &ARM_SIT_SIDE_TYPE_2;
            f.over = {{arm, QPoint(8, 16)}};
            if (col != 0)
                f.under = {{&HAND_FAR, QPoint(col == 1 ? 9 : 8, col == 1 ? 20 : 18)}};
        } else {
            f.arm = {col == 0 ? &ARM_UP_SIDE_0 : &ARM_UP_SIDE_1, QPoint(7, 2)};
        }
        return f;
    default:
        return std::nullopt;
    }
}

std::optional<Style> style_named(const QString& name) {
    Style s;
    if (name.startsWith(QStringLiteral("base_"))) {
        s.markers = true;
        s.outfit = Outfit::Plain;
        const bool female = name.startsWith(QStringLiteral("base_f"));
        if (!female && !name.startsWith(QStringLiteral("base_m")))
            return std::nullopt;
        const QString rest = name.mid(6);
        if (!rest.isEmpty() && rest != QStringLiteral("_g"))
            return std::nullopt;
        s.hair = female ? Hair::Long : Hair::Short;
        s.glasses = rest == QStringLiteral("_g");
        return s;
    }
    if (name == QStringLiteral("dev")) {
        s.hair = Hair::Messy;
        s.outfit = Outfit::Hoodie;
        s.glasses = true;
        s.hair_colour = rgb(0x5a3a24);
        s.top_colour = rgb(0x3f8f5a);
        return s;
    }
    if (name == QStringLiteral("mkt")) {
        s.hair = Hair::Ponytail;
        s.outfit = Outfit::Blouse;
        s.hair_colour = rgb(0xb0463a);
        s.top_colour = rgb(0xe8873a);
        s.pants = rgb(0x50465c);
        s.pants_lo = rgb(0x3b3346);
        return s;
    }
    if (name == QStringLiteral("design")) {
        s.hair = Hair::Bob;
        s.outfit = Outfit::Knit;
        s.hair_colour = rgb(0x2a2230);
        s.hair_sheen = rgb(0x54466a);
        s.top_colour = rgb(0x8c5bc4);
        s.skin = rgb(0xd9a27c);
        s.skin_lo = rgb(0xb98060);
        s.skin_hi = rgb(0xeab894);
        s.pants = rgb(0x3c3a44);
        s.pants_lo = rgb(0x2c2a33);
        return s;
    }
    if (name == QStringLiteral("pm")) {
        s.hair = Hair::SidePart;
        s.outfit = Outfit::Shirt;
        s.hair_colour = rgb(0xd2a650);
        s.top_colour = rgb(0x3d7fd1);
        s.pants = rgb(0x6b5a48);
        s.pants_lo = rgb(0x514334);
        return s;
    }
    if (name == QStringLiteral("boss")) {
        s.hair = Hair::Slick;
        s.outfit = Outfit::Suit;
        s.hair_colour = rgb(0x5d5a66);
        s.top_colour = rgb(0x424b6e);
        s.pants = rgb(0x2b2e3d);
        s.pants_lo = rgb(0x20222e);
        return s;
    }
    return std::nullopt;
}

} // namespace

QImage draw_character_sheet(const QString& name) {
    const std::optional<Style> style = style_named(name);
    if (!style)
        return {};
    Canvas sheet(3 * F, 10 * F);
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int src_row = row == 2 ? 1 : row; // facing right is facing left mirrored
            const std::optional<FigureFrame> fr = frame_at(col, src_row);
            if (!fr)
                continue;
            Canvas frame(F, F);
            draw_frame(frame, *style, *fr);
            sheet.paste(col * F, row * F, frame, row == 2);
        }
    }
    return sheet.image();
}
