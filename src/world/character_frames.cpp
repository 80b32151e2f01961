/*
 * Turns a look string into pixels and animations, and picks that string for an employee. A request
 * for animations runs down a chain, build to sprite_sheet to sheet, and each step keeps its result
 * in its own hash keyed by the look, so later requests stop at the first hit. Custom looks are
 * painted from a base sheet by recolored, presets are loaded as they are. The hashes have no lock,
 * so calls must stay on one thread.
 */
#include "world/character_frames.h"

#include "core/peer_text.h"
#include "core/text_hash.h"

#include <QHash>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QSize>
#include <algorithm>
#include <utility>

// The order matters: look_for indexes this list with a hash, so reordering or growing it changes
// the look of employees who match neither a preset name nor a role keyword.
const QStringList CharacterFrames::LOOKS = {
    QStringLiteral("dev"), QStringLiteral("mkt"), QStringLiteral("design"), QStringLiteral("pm")};
const QString CharacterFrames::BOSS = QStringLiteral("boss");
// Entries must be six lower-case hex digits. make_look pastes them in unchecked, and is_custom
// would reject a code holding anything else, leaving the figure without a sheet.
const QStringList CharacterFrames::HAIR_COLORS = {
    QStringLiteral("2a2230"), QStringLiteral("5a3a24"), QStringLiteral("9a6234"), QStringLiteral("d2a650"),
    QStringLiteral("b0463a"), QStringLiteral("a9abb8"), QStringLiteral("3f62a8"), QStringLiteral("d9779b")};
const QStringList CharacterFrames::TOP_COLORS = {
    QStringLiteral("3f8f5a"), QStringLiteral("e8873a"), QStringLiteral("8c5bc4"), QStringLiteral("3d7fd1"),
    QStringLiteral("cc4444"), QStringLiteral("d9b63a"), QStringLiteral("dfe2e8"), QStringLiteral("3a3d48")};
// build composes the same names from prefixes and does not read this list, so a change to one has
// to be made in the other.
const QStringList CharacterFrames::ANIMATIONS = {
    QStringLiteral("walk_down"), QStringLiteral("walk_left"), QStringLiteral("walk_right"),
    QStringLiteral("walk_up"),   QStringLiteral("idle_down"), QStringLiteral("idle_left"),
    QStringLiteral("idle_right"), QStringLiteral("idle_up"),  QStringLiteral("sit_rest"),
    QStringLiteral("sit_type"),  QStringLiteral("sit_raise"), QStringLiteral("sitb_rest"),
    QStringLiteral("sitb_type"), QStringLiteral("sitb_raise"), QStringLiteral("sits_rest"),
    QStringLiteral("sits_type"), QStringLiteral("sits_raise")};

namespace {

// Two flag characters, two dashes and two colours of six digits: 2 + 2 + 12.
constexpr int CUSTOM_LENGTH = 16;

// Role keywords, tried in this order against the lower-cased role.
const std::pair<const char16_t*, const char*> ROLE_KEYWORDS[] = {
    {u"개발", "dev"},        {u"마케", "mkt"},        {u"디자", "design"},    {u"기획", "pm"},
    {u"pm", "pm"},           {u"develop", "dev"},     {u"engineer", "dev"},   {u"market", "mkt"},
    {u"design", "design"},   {u"plan", "pm"},         {u"product", "pm"},
};

// Each code must pass is_custom, since picker_look hands it out unchecked. The boss preset has no
// row, so preset_picker returns an empty string for it.
const std::pair<const char*, const char*> PRESET_PICKER[] = {
    {"dev", "m1-5a3a24-3f8f5a"},
    {"mkt", "f0-b0463a-e8873a"},
    {"design", "f0-2a2230-8c5bc4"},
    {"pm", "m0-d2a650-3d7fd1"},
};

// Upper-case digits are refused, which leaves one spelling per colour and so one cache entry per
// custom look.
bool is_hex_digit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

// Makes the colour opaque: "5a3a24" gives 0xff5a3a24. A failed parse would silently give black, so
// callers pass only slices that is_custom has checked.
QRgb colour_of(QStringView hex) {
    return 0xff000000u | hex.toUInt(nullptr, 16);
}

// The caches live as long as the app; nothing is evicted.
QHash<QString, QImage>& sheet_cache() {
    static QHash<QString, QImage> cache;
    return cache;
}

QHash<QString, SpriteSheet>& sprite_sheet_cache() {
    static QHash<QString, SpriteSheet> cache;
    return cache;
}

QHash<QString, SpriteFrames>& frames_cache() {
    static QHash<QString, SpriteFrames> cache;
    return cache;
}

// A resource that cannot be loaded comes back as a null image, which callers test for.
QImage load_resource(const QString& name) {
    const QImage img(QStringLiteral(":/assets/characters/%1.png").arg(name));
    return img.isNull() ? img : img.convertToFormat(QImage::Format_ARGB32);
}

// Adding half of MARK before the integer division rounds half up: channel 5 with m 80 is 2.5 and
// gives 3. With m equal to MARK the channel is unchanged; a brighter marker such as 255 on channel
// 200 would give 319 and is cut to 255.
int marked(int channel, int m) {
    return std::min(255, (channel * m + CharacterFrames::MARK / 2) / CharacterFrames::MARK);
}

QRgb shade(QRgb colour, int m, int alpha) {
    return qRgba(marked(qRed(colour), m), marked(qGreen(colour), m), marked(qBlue(colour), m), alpha);
}

} // namespace

bool CharacterFrames::is_custom(const QString& look) {
    // Tested first, because the fixed indexes below need all 16 characters to be there.
    if (look.size() != CUSTOM_LENGTH)
        return false;
    if ((look[0] != u'm' && look[0] != u'f') || (look[1] != u'0' && look[1] != u'1') || look[2] != u'-' ||
        look[9] != u'-')
        return false;
    for (int i : {3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15})
        if (!is_hex_digit(look[i]))
            return false;
    return true;
}

bool CharacterFrames::is_preset(const QString& look) {
    return look == BOSS || LOOKS.contains(look);
}

// Does not check hair or top; the result is a valid custom code only when both are six lower-case
// hex digits.
QString CharacterFrames::make_look(bool female, bool glasses, const QString& hair, const QString& top) {
    return QString(female ? u'f' : u'm') + QChar(glasses ? u'1' : u'0') + u'-' + hair + u'-' + top;
}

QString CharacterFrames::random_look() {
    return random_look(*QRandomGenerator::global());
}

QString CharacterFrames::random_look(QRandomGenerator& rng) {
    // The four draws happen in a fixed order, so a generator with a given seed yields the same
    // look each time. Reordering them would change that look.
    const bool female = rng.bounded(2) == 1;
    const bool glasses = rng.bounded(3) == 0;
    const QString hair = HAIR_COLORS.at(int(rng.bounded(quint32(HAIR_COLORS.size()))));
    const QString top = TOP_COLORS.at(int(rng.bounded(quint32(TOP_COLORS.size()))));
    return make_look(female, glasses, hair, top);
}

QString CharacterFrames::base_sheet_name(const QString& custom) {
    if (!is_custom(custom))
        return {};
    QString name = custom[0] == u'f' ? QStringLiteral("base_f") : QStringLiteral("base_m");
    if (custom[1] == u'1')
        name += QStringLiteral("_g");
    return name;
}

QImage CharacterFrames::recolored(const QImage& base, QRgb hair, QRgb top) {
    QImage out = base.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        // scanLine detaches the image from any shared data, so the caller's base stays untouched.
        // The cast to QRgb relies on the 32-bit format set above.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) != 255)
                continue;
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            // Black matches neither test, as both need a marker above 0, so black outlines
            // survive. Example: (0, 80, 0) with hair 5a3a24 becomes half of (90, 58, 36), which is
            // (45, 29, 18).
            if (r == 0 && b == 0 && g > 0)
                line[x] = shade(hair, g, 255);
            else if (g == 0 && r == b && r > 0)
                line[x] = shade(top, r, 255);
        }
    }
    return out;
}

QImage CharacterFrames::sheet(const QString& look) {
    QHash<QString, QImage>& cache = sheet_cache();
    const auto hit = cache.constFind(look);
    if (hit != cache.cend())
        return *hit;
    QImage img;
    if (is_preset(look)) {
        img = load_resource(look);
    } else if (is_custom(look)) {
        const QImage base = load_resource(base_sheet_name(look));
        // Characters 3 to 8 are the hair colour and 10 to 15 the top colour.
        if (!base.isNull())
            img = recolored(base, colour_of(QStringView(look).mid(3, 6)), colour_of(QStringView(look).mid(10, 6)));
    } else {
        return {}; // not a look: nothing to cache
    }
    // A failed load is stored too, as a null image, so the resource is not tried again for this
    // look.
    cache.insert(look, img);
    return img;
}

SpriteSheet CharacterFrames::sprite_sheet(const QString& look) {
    QHash<QString, SpriteSheet>& cache = sprite_sheet_cache();
    const auto hit = cache.constFind(look);
    if (hit != cache.cend())
        return *hit;
    const SpriteSheet s(sheet(look), QSize(FRAME, FRAME));
    // Other text is not stored; otherwise arbitrary strings could grow a cache that never shrinks.
    if (is_preset(look) || is_custom(look))
        cache.insert(look, s);
    return s;
}

QRect CharacterFrames::frame_rect(int col, int row) {
    return QRect(col * FRAME, row * FRAME, FRAME, FRAME);
}

QImage CharacterFrames::frame(const QString& look, int col, int row) {
    const QImage s = sheet(look);
    // Checked here because QImage::copy would fill an area outside the sheet with blank pixels
    // instead of returning a null image.
    if (s.isNull() || col < 0 || row < 0 || col >= COLUMNS || row >= ROWS)
        return {};
    return s.copy(frame_rect(col, row));
}

SpriteFrames CharacterFrames::build(const QString& look) {
    QHash<QString, SpriteFrames>& cache = frames_cache();
    const auto hit = cache.constFind(look);
    if (hit != cache.cend())
        return *hit;
    SpriteFrames frames(sprite_sheet(look));
    // Frames are numbered row by row: column 1 of row 4 is 4 x 3 + 1 = 13.
    auto at = [](int col, int row) { return row * COLUMNS + col; };
    // In the order of the sheet's rows 0 to 3, since the loop index serves as the row.
    const char* facings[] = {"down", "left", "right", "up"};
    for (int r = 0; r < 4; ++r) {
        const QString facing = QLatin1String(facings[r]);
        // Step, stand, other step, stand: facing left (row 1) plays 3, 4, 5, 4.
        frames.add(QStringLiteral("walk_") + facing, {at(0, r), at(1, r), at(2, r), at(1, r)}, 8);
    }
    for (int r = 0; r < 4; ++r)
        frames.add(QStringLiteral("idle_") + QLatin1String(facings[r]), {at(1, r)}, 1);
    // The three seated sets: front (rows 4, 5), from behind (6, 7), sideways (8, 9).
    const std::pair<const char*, int> seated[] = {{"sit_", 4}, {"sitb_", 6}, {"sits_", 8}};
    for (const auto& [prefix, row] : seated) {
        const QString p = QLatin1String(prefix);
        frames.add(p + QStringLiteral("rest"), {at(0, row)}, 1);
        frames.add(p + QStringLiteral("type"), {at(1, row), at(2, row)}, 5);
        // The raised hand sits one row below its set's other poses: sits_raise uses row 9, frames
        // 27 and 28.
        frames.add(p + QStringLiteral("raise"), {at(0, row + 1), at(1, row + 1)}, 3);
    }
    if (is_preset(look) || is_custom(look))
        cache.insert(look, frames);
    return frames;
}

QString CharacterFrames::look_for(const QString& emp_name, const QString& role, const QString& custom) {
    if (is_custom(custom))
        return custom;
    // "dev12" is reduced to "dev" and takes that preset. A name of digits only becomes empty and
    // matches nothing, and "boss" is not in LOOKS, so no employee gets the boss sheet by name.
    QString stem = emp_name;
    while (!stem.isEmpty() && stem.back() >= u'0' && stem.back() <= u'9')
        stem.chop(1);
    if (LOOKS.contains(stem))
        return stem;
    // Only as much of the role as a screen shows of it: a home PC's megabyte costs no more than a line.
    const QString lower = QStringView(role).left(PeerText::LINE).toString().toLower();
    // The table's order decides, not the position in the text: "Product Designer" gives design,
    // because that keyword is tried before "product".
    for (const auto& [keyword, look] : ROLE_KEYWORDS)
        if (lower.contains(QString::fromUtf16(keyword)))
            return QLatin1String(look);
    // Hashes the full name, digits included, so a given name keeps its look from run to run.
    return LOOKS.at(int(TextHash::fnv1a(emp_name) % quint32(LOOKS.size())));
}

QString CharacterFrames::look_for(const QJsonObject& employee) {
    // A missing or non-string field reads as an empty string, which simply fails its rule and lets
    // the next one decide.
    return look_for(employee.value(QStringLiteral("name")).toString(),
                    employee.value(QStringLiteral("role")).toString(),
                    employee.value(QStringLiteral("look")).toString());
}

QString CharacterFrames::preset_picker(const QString& preset) {
    for (const auto& [name, code] : PRESET_PICKER)
        if (preset == QLatin1String(name))
            return QLatin1String(code);
    return {};
}

QString CharacterFrames::picker_look(const QString& emp_name, const QString& role, const QString& custom) {
    const QString look = look_for(emp_name, role, custom);
    if (is_custom(look))
        return look;
    const QString equivalent = preset_picker(look);
    // look_for returns a custom code or an entry of LOOKS; the random look is for a preset without
    // a row in PRESET_PICKER.
    return equivalent.isEmpty() ? random_look() : equivalent;
}

QString CharacterFrames::seated_animation(const QString& pose, const QString& state) {
    // Any pose other than up, left or right uses the front set. Example: "right" while "working"
    // gives "sits_type", which seated_mirrored then has flipped.
    QString set = QStringLiteral("sit_");
    if (pose == QLatin1String("up"))
        set = QStringLiteral("sitb_");
    else if (pose == QLatin1String("left") || pose == QLatin1String("right"))
        set = QStringLiteral("sits_");
    if (state == QLatin1String("working"))
        return set + QStringLiteral("type");
    if (state == QLatin1String("needs_approval"))
        return set + QStringLiteral("raise");
    return set + QStringLiteral("rest");
}

bool CharacterFrames::seated_mirrored(const QString& pose) {
    // Walking and idling to the right have their own row in the sheet, so only seated figures need
    // the flip.
    return pose == QLatin1String("right");
}
