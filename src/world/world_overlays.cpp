/*
 * Lays name tags, team signs, speech bubbles, alert buttons, queue badges and an edge hint over
 * the world view. set_queue() and show_speech() prepare data; step() turns it into positions once
 * per frame, and paintEvent() draws signs, tags and bubbles from the stored rectangles and
 * pictures. The buttons are separate widgets in the view, since the layer itself lets the mouse
 * through. Within a frame tags come before badges and bubbles, which are placed against them, and
 * signs are lifted last, above the finished tags.
 */
#include "world/world_overlays.h"

#include "world/office_world.h"
#include "world/speech_text.h"

#include "core/clock.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/team_colors.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
const QString ME = QStringLiteral("@me");
const QString UP = QStringLiteral("\u25B2");
const QString DOWN = QStringLiteral("\u25BC");
const QString LEFT = QStringLiteral("\u25C0");
const QString RIGHT = QStringLiteral("\u25B6");
// World units between the feet and the head of the boss and of visitors. It is applied before
// to_local, so that it is converted together with the point.
constexpr double BOSS_HEAD_RISE = 30.0;

QString text_of(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// The guest flag alone is not enough: a guest record whose name does not start with '#' still has
// its name shown.
bool anonymous(const QJsonObject& e) {
    return e.value(QStringLiteral("guest")).toBool() && text_of(e, "name").startsWith(u'#');
}

// The empty result for other states is what tells _place_alert that no button is needed.
QString alert_mark(const QString& state) {
    if (state == QLatin1String("needs_approval"))
        return QStringLiteral("!");
    if (state == QLatin1String("needs_trust"))
        return QStringLiteral("?");
    return {};
}

QColor lighten(const QColor& c, double amount) {
    // Moves a channel the given share of the way to white: 0.2 with an amount of 0.45 becomes 0.2
    // + 0.8 × 0.45 = 0.56.
    const auto mix = [amount](float v) { return float(v + (1.0 - v) * amount); };
    return QColor::fromRgbF(mix(c.redF()), mix(c.greenF()), mix(c.blueF()), c.alphaF());
}

// Peer text on a button: a '&' is shown as itself, never taken for a shortcut mark.
QString button_text(const QString& text) {
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

QString rgba(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The end offset of every user-visible character of a text (a Korean syllable or a line break is one).
QList<int> character_ends(const QString& text) {
    // Offsets count UTF-16 units, so an 'a', an emoji of two units and a 'b' give 1, 3 and 4.
    // Cutting at these offsets never splits a surrogate pair or parts a combining mark from its
    // base. An empty text gives an empty list.
    QList<int> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends.append(int(finder.position()));
    return ends;
}

// A queue badge: its image scaled to the button's size, pixel for pixel.
class BadgeButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    QString kind;
    QString tip_text; // the queue text its tooltip was made from
    QImage image;
    double opacity = 1.0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setOpacity(opacity);
        p.drawImage(QRectF(rect()), image);
    }
};

QImage grid_image(const char* const* rows, int height, const QColor& fill, const QColor& light) {
    // The first row sets the width, so the other rows must be at least as long. A character other
    // than the three below leaves its pixel transparent.
    const int width = int(std::strlen(rows[0]));
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QColor outline = QColor::fromRgbF(0.12f, 0.09f, 0.05f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            switch (rows[y][x]) {
            case '#':
                image.setPixelColor(x, y, outline);
                break;
            case 'o':
                image.setPixelColor(x, y, fill);
                break;
            case 'h':
                image.setPixelColor(x, y, light);
                break;
            default:
                break;
            }
        }
    }
    return image;
}
} // namespace

WorldOverlays::WorldOverlays(QWidget* view) : QWidget(view), _view(view) {
    setObjectName(QStringLiteral("world_overlays"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    _tag_font = font();
    _tag_font.setPixelSize(12);
    _sign_font = font();
    _sign_font.setPixelSize(13);
    _bubble_font = font();
    _bubble_font.setPixelSize(12);
    setGeometry(view->rect());
    lower();
}

WorldOverlays::~WorldOverlays() {
    // The buttons live in the view, beside the layer.
    for (const QPointer<QPushButton>& b : std::as_const(_alerts))
        delete b.data();
    // The pointers are null for buttons the view has already deleted, so none is deleted twice.
    for (const QPointer<QAbstractButton>& b : std::as_const(_badges))
        delete b.data();
    delete _hint.data();
}

void WorldOverlays::set_clock(const Clock* clock) {
    // The clock is not owned and must stay alive while it is set; null goes back to the system
    // clock. Bubbles already showing keep start times from the old clock, and _place_bubble counts
    // a negative age as 0.
    _clock = clock;
}

double WorldOverlays::_now() const {
    return double((_clock ? _clock : &Clock::system())->mono_ms()) / 1000.0;
}

void WorldOverlays::_stack(QWidget* w) {
    // The order matters: the button goes to the bottom first, then the layer goes below it. The
    // button ends up above the painted tags and bubbles but under the view's other controls.
    w->lower();
    lower();
}

QRectF WorldOverlays::_band(const Frame& f) const {
    const double h = _view->height();
    // A view 600 high with 40 reserved at the top and 100 at the bottom gives y 40 to 500. When
    // the reserves overlap, the band has no height instead of a negative one.
    return QRectF(QPointF(0.0, f.reserved_top), QPointF(_view->width(), std::max(f.reserved_top, h - f.reserved_bottom)));
}

// --- Queue ------------------------------------------------------------------------------------------

void WorldOverlays::set_queue(const QJsonArray& items) {
    // The list is read twice so that a fresh entry wins over a stale one of the same name,
    // wherever they stand. Fresh names are numbered 1, 2, 3 in list order and a repeated name
    // keeps its first number; stale names get 0. For A (stale), B, A, C the result is B 1, A 2, C
    // 3.
    _queue.clear();
    int next = 1;
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        const QString name = text_of(item, "name");
        if (name.isEmpty() || _queue.contains(name) || item.value(QStringLiteral("stale")).toBool())
            continue;
        _queue.insert(name, {next++, PeerText::cut(text_of(item, "text"), PeerText::BLOCK)});
    }
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        const QString name = text_of(item, "name");
        if (!name.isEmpty() && !_queue.contains(name))
            _queue.insert(name, {0, PeerText::cut(text_of(item, "staleWhy"), PeerText::BLOCK)});
    }
}

// --- Speech -----------------------------------------------------------------------------------------

QStringList WorldOverlays::speech_lines(const QString& text) {
    return SpeechText::sentences(text);
}

// Starts or replaces the bubble of one speaker; the key is an employee's name, '@' with a
// visitor's id, or "@me". When there is nothing to show it returns false and leaves a running
// bubble as it is. The bubble gets its place in the next step().
bool WorldOverlays::show_speech(const QString& key, const QString& text, bool raw) {
    if (key.isEmpty())
        return false;
    QStringList lines;
    if (raw) {
        // A chat line is one line of the bubble: as much of it as a bubble can type out, cut at a word.
        const QString t = SpeechText::cut_line(text.left(PeerText::LINE * PeerText::CLUSTER_UNITS).trimmed(),
                                               PeerText::LINE);
        if (!t.isEmpty())
            lines.append(t);
    } else {
        lines = speech_lines(text);
    }
    if (lines.isEmpty())
        return false;
    Bubble& b = _bubbles[key];
    b.lines = lines;
    _show_line(b, 0, _now());
    update();
    return true;
}

void WorldOverlays::clear_speech() {
    _bubbles.clear();
    update();
}

void WorldOverlays::_show_line(Bubble& b, int i, double now) {
    b.index = i;
    // The whole line is wrapped and measured before typing starts, so the bubble keeps one size
    // while its text appears and no half-typed word jumps to the next row.
    b.wrapped = wrap(b.lines.value(i), _bubble_font, WRAP_WIDTH);
    b.ends = character_ends(b.wrapped);
    const QFontMetricsF fm(_bubble_font);
    double widest = 0.0;
    const QStringList rows = b.wrapped.split(u'\n');
    for (const QString& row : rows)
        widest = std::max(widest, fm.horizontalAdvance(row));
    const double label_w = std::ceil(widest) + 2.0;
    const double label_h = std::ceil(fm.height()) * double(rows.size());
    // Leaves 8 pixels at each side and 4 above and below, which _draw_bubble counts on for the
    // text's origin. A widest row of 70.3 gives a label of 73 and a bubble 89 wide.
    b.size = QSizeF(label_w + 16.0, label_h + 8.0);
    b.shown = 0;
    b.opacity = 1.0;
    b.start = now;
    // No character count is −1, so the next _draw_bubble cannot take the old line's picture for
    // this one.
    b.picture_shown = -1;
}

void WorldOverlays::_draw_bubble(Bubble& b, double ratio) const {
    // The picture is made again only when the number of typed characters or the pixel ratio
    // changes. A fade needs no new picture, since paintEvent applies the opacity.
    if (b.shown == b.picture_shown && ratio == b.picture_ratio)
        return;
    b.picture_shown = b.shown;
    b.picture_ratio = ratio;
    const QSizeF size = b.size;
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgbF(0.13f, 0.1f, 0.16f), 2.0));
    p.setBrush(QColor::fromRgbF(0.98f, 0.98f, 0.95f, 0.95f));
    // Inset by half the 2-pixel pen, so that the border is not cut off at the picture's edge.
    p.drawRoundedRect(QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1), 6, 6);
    if (b.shown > 0) {
        p.setFont(_bubble_font);
        const QFontMetricsF fm(_bubble_font);
        const double line_h = std::ceil(fm.height());
        p.setPen(QColor::fromRgbF(0.15f, 0.12f, 0.2f));
        // The count is in user-visible characters and the list turns it into a text offset.
        // _place_bubble keeps the count within the list's size, which this lookup needs.
        const QString typed = b.wrapped.left(b.ends.at(b.shown - 1));
        double y = 4 + fm.ascent();
        for (const QString& row : typed.split(u'\n')) {
            p.drawText(QPointF(8, y), row);
            y += line_h;
        }
    }
    p.end();
    b.picture = QPixmap::fromImage(std::move(image));
}

// Fills rows greedily, word by word; a run of blanks becomes one. With room for 10 equal
// characters, a 25-character word gives two rows of 10, and its last 5 stay in an open row that
// the next word may join.
QString WorldOverlays::wrap(const QString& text, const QFont& font, double width) {
    const QFontMetricsF fm(font);
    QStringList rows;
    QString row;
    const auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= width; };
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = row.isEmpty() ? word : row + u' ' + word;
        if (fits(joined)) {
            row = joined;
            continue;
        }
        if (!row.isEmpty())
            rows.append(row);
        row = word;
        // A word wider than a row is cut into the longest pieces that fit, at least one character each.
        QList<int> ends = character_ends(row);
        // A single character is accepted however wide it is, so the loop ends even for a width of
        // 0.
        while (ends.size() > 1 && !fits(row)) {
            int take = 1;
            while (take < ends.size() && fits(row.left(ends.at(take))))
                ++take;
            const int cut = ends.at(take - 1);
            rows.append(row.left(cut));
            row = row.mid(cut);
            ends = character_ends(row);
        }
    }
    if (!row.isEmpty())
        rows.append(row);
    return rows.join(u'\n');
}

// --- Images and arrows ------------------------------------------------------------------------------

QImage WorldOverlays::badge_image(const QString& kind) {
    static const char* const MARK[] = {
        ".######.", "#hooooo#", "#oo##oo#", ".##.#oo#", "...#oo#.", "..#oo#..",
        "..#oo#..", "..####..", "........", "..####..", "..#oo#..", "..####..",
    };
    static const char* const DOTS[] = {"###.###.###", "#o#.#o#.#o#", "###.###.###"};
    static const QImage first = grid_image(MARK, 12, QColor::fromRgbF(1.0f, 0.8f, 0.22f), QColor::fromRgbF(1.0f, 0.96f, 0.7f));
    static const QImage wait = grid_image(MARK, 12, QColor::fromRgbF(0.45f, 0.62f, 1.0f), QColor::fromRgbF(0.8f, 0.88f, 1.0f));
    // DOTS holds no 'h', so the light colour is not used here and may be an invalid one.
    static const QImage stale = grid_image(DOTS, 3, QColor::fromRgbF(0.62f, 0.65f, 0.72f), QColor());
    if (kind == QLatin1String("first"))
        return first;
    if (kind == QLatin1String("wait"))
        return wait;
    if (kind == QLatin1String("stale"))
        return stale;
    return {};
}

QString WorldOverlays::edge_arrow(const QRectF& band, QPointF p) {
    const QPointF d = p - band.center();
    // Compares |dx| / width with |dy| / height by cross-multiplying, which avoids dividing by a
    // size that may be 0. In a 400 × 200 band, a point 150 right of and 100 below the centre gives
    // 30000 against 40000, so the arrow points down. A tie goes to up or down.
    if (std::abs(d.x()) * band.height() > std::abs(d.y()) * band.width())
        return d.x() > 0 ? RIGHT : LEFT;
    return d.y() > 0 ? DOWN : UP;
}

// Returns the size of the bare text, while the picture is larger by the padding on every side: an
// outline of 5 gives ceil(2.5) + 1 = 4. Callers therefore have to draw the picture that much up
// and left of the text's place.
QSizeF WorldOverlays::_render_text(QPixmap& out, const QString& text, const QFont& font, const QColor& colour,
                                   double outline, const QColor& outline_colour, double ratio) {
    const QFontMetricsF fm(font);
    const QSizeF size(fm.horizontalAdvance(text), fm.height());
    const double pad = std::ceil(outline / 2.0) + 1.0;
    const QSizeF full = size + QSizeF(2 * pad, 2 * pad);
    QImage image(QSize(int(std::ceil(full.width() * ratio)), int(std::ceil(full.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    if (!text.isEmpty()) {
        // The outline is the text drawn again at every offset within half the outline's width (glyphs
        // come from the font cache; stroking the glyphs' outlines costs far more), opaque, and then
        // faded as a whole to the outline's alpha; the text itself goes on top.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        const QPointF origin(pad, pad + fm.ascent());
        const double r = outline / 2.0;
        // One device pixel, so that the copies lie close enough on a dense screen: at ratio 2 the
        // offsets go in halves.
        const double step = 1.0 / std::max(1.0, ratio);
        // Drawn with the outline's own alpha, the overlapping copies would add up to an uneven
        // edge.
        QColor solid = outline_colour;
        solid.setAlphaF(1.0f);
        p.setPen(solid);
        // The small tolerance keeps the last offset when repeated adding overshoots the radius by
        // a rounding error.
        for (double dy = -r; dy <= r + 1e-9; dy += step) {
            for (double dx = -r; dx <= r + 1e-9; dx += step) {
                if (dx * dx + dy * dy <= r * r + 1e-9)
                    p.drawText(origin + QPointF(dx, dy), text);
            }
        }
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(QRectF(QPointF(0, 0), full), QColor(0, 0, 0, outline_colour.alpha()));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(colour);
        p.drawText(origin, text);
    }
    out = QPixmap::fromImage(std::move(image));
    return size;
}

// --- The frame --------------------------------------------------------------------------------------

void WorldOverlays::step(const Frame& f, double dt) {
    // Without a world or a mapping to the view nothing is touched, and the last frame's places
    // stay.
    if (!f.world || !f.to_local)
        return;
    if (std::isfinite(dt) && dt > 0.0)
        _bob_clock += dt;
    if (geometry() != _view->rect())
        setGeometry(_view->rect());
    lower(); // over the floor, under every control (and the menu panel)
    // These lists hold the places taken so far in this frame; alerts and bubbles placed later move
    // out of their way.
    _alert_rects.clear();
    _bubble_rects.clear();

    _take_employees(f.employees);
    const QHash<QString, QPointF> heads = f.world->employee_heads();
    _remove_gone(heads, f);
    _place_signs(f);
    const double now = _now();

    for (const Member& m : std::as_const(_members)) {
        const auto head_it = heads.constFind(m.name);
        if (head_it == heads.cend())
            continue;
        const QString& name = m.name;
        const QPointF head = f.to_local(*head_it);
        const bool offline = m.state == QLatin1String("offline");
        const QColor colour =
            name == f.selected ? QColor::fromRgbF(1.0f, 0.88f, 0.4f) : lighten(States::color(m.state), 0.45);
        // A tag below the figure starts at the feet and leaves the space over the head free, so
        // the bubble is then placed from the head instead of from the tag's top.
        const bool below = f.world->tag_below(name);
        const QPointF feet = f.to_local(f.world->employee_feet(name));
        _place_tag(name, m.tag_text, colour, offline ? 0.6 : 1.0, head,
                   below ? std::optional<double>(feet.y()) : std::nullopt, f);
        _place_alert(m.short_name, name, m.state, head, f);
        _place_badge(m, head, f);
        if (_bubbles.contains(name)) {
            const Tag& t = _tags[name];
            _place_bubble(name, {true, t.rect, below ? head.y() : t.rect.top(), feet}, f, now);
        }
    }

    QStringList ids = f.visitors.keys();
    // Bubbles placed earlier push later ones, so a fixed order keeps them from trading places
    // between frames.
    std::sort(ids.begin(), ids.end());
    for (const QString& id : std::as_const(ids)) {
        const Visitor& visitor = f.visitors[id];
        const QString key = u'@' + id;
        const QPointF head = f.to_local(visitor.head);
        _place_tag(key, PeerText::cut(visitor.label), QColor::fromRgbF(0.65f, 0.88f, 1.0f), 1.0, head, std::nullopt, f);
        if (_bubbles.contains(key)) {
            const Tag& t = _tags[key];
            _place_bubble(key, {true, t.rect, t.rect.top(), f.to_local(visitor.head + QPointF(0, BOSS_HEAD_RISE))}, f, now);
        }
    }

    if (_bubbles.contains(ME) && f.boss) {
        // An empty tag whose top-left corner is 2 above his head.
        const QPointF corner = f.to_local(*f.boss - QPointF(0, BOSS_HEAD_RISE)) - QPointF(0, 2);
        // The zero width centres the bubble on the head. The empty text makes paintEvent and
        // _lift_signs skip this tag.
        Tag& t = _tags[ME];
        t.text.clear();
        t.colour = Qt::white;
        t.opacity = 1.0;
        t.size = QSizeF();
        t.rect = QRectF(corner, QSizeF());
        t.visible = true;
        _place_bubble(ME, {true, t.rect, corner.y(), f.to_local(*f.boss)}, f, now);
    }
    _lift_signs(f);
    update();
}

void WorldOverlays::_take_employees(const QJsonArray& employees) {
    if (employees == _employees_read) // the same list again: nothing to compare but its address
        return;
    _employees_read = employees;
    QList<Member> members;
    members.reserve(employees.size());
    // A guest looking at another company's floor sees no names.
    const bool was_anonymous = _anonymous;
    // The first record decides for the whole list; an empty list counts as not anonymous.
    _anonymous = !employees.isEmpty() && anonymous(employees.at(0).toObject());
    for (qsizetype i = 0; i < employees.size(); ++i) {
        const QJsonObject e = employees.at(i).toObject();
        // Most lists differ from the last one in one record or none: the rest are the same records.
        if (was_anonymous == _anonymous && i < _members.size() && _members.at(i).record == e) {
            // Records are matched by position, so one inserted in the middle causes the later ones
            // to be made afresh. When the floor turns anonymous or back, none is reused, because
            // the tag text depends on it.
            members.append(_members.at(i));
            continue;
        }
        Member m;
        m.record = e;
        m.name = text_of(e, "name");
        if (m.name.isEmpty())
            continue;
        m.state = text_of(e, "state");
        m.short_name = PeerText::cut(m.name);
        const QString display = text_of(e, "displayName");
        m.label = display.isEmpty() ? m.short_name : PeerText::cut(display);
        // On an anonymous floor the tag text stays empty: the tag still gets a rectangle for the
        // badge and the bubble to stand on, but is not drawn.
        if (!_anonymous)
            m.tag_text = m.state == QLatin1String("offline") ? tr("%1 · 퇴근").arg(m.label) : m.label;
        members.append(m);
    }
    _members = std::move(members);
}

void WorldOverlays::_lift_signs(const Frame& f) {
    const QRectF band = _band(f);
    for (Sign& s : _signs) {
        if (!s.visible)
            continue;
        // Moving clear of one tag can bring the sign onto another, so the search repeats, at most
        // once more than there are tags. The lift does not build up over frames, because
        // _place_signs sets the rectangle anew each time.
        for (int i = 0; i <= int(_tags.size()); ++i) {
            // A tag's outline reaches past its text's rectangle.
            const auto over = std::find_if(_tags.cbegin(), _tags.cend(), [&s](const Tag& t) {
                return t.visible && !t.text.isEmpty() && s.rect.intersects(t.rect.adjusted(-TAG_PAD, -TAG_PAD, TAG_PAD, TAG_PAD));
            });
            if (over == _tags.cend())
                break;
            s.rect.moveBottom(over->rect.top() - TAG_PAD - SIGN_GAP);
        }
        // Lifted, it still shows only below the band's top.
        s.visible = s.rect.top() > band.top();
    }
}

void WorldOverlays::_remove_gone(const QHash<QString, QPointF>& heads, const Frame& f) {
    // Tells the kind of speaker by the key: the boss's entries stay, '@' keys last as long as the
    // visitor is listed, and other keys as long as the employee has a head in the world.
    const auto gone = [&](const QString& key) {
        if (key == ME)
            return false;
        if (key.startsWith(u'@'))
            return !f.visitors.contains(key.mid(1));
        return !heads.contains(key);
    };
    for (auto it = _tags.begin(); it != _tags.end();)
        it = gone(it.key()) ? _tags.erase(it) : std::next(it);
    for (auto it = _alerts.begin(); it != _alerts.end();) {
        // An entry whose button was deleted elsewhere goes too; _place_alert makes a new one when
        // it is needed.
        if (!it.value() || !heads.contains(it.key())) {
            delete it.value().data();
            it = _alerts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _bubbles.begin(); it != _bubbles.end();)
        it = gone(it.key()) ? _bubbles.erase(it) : std::next(it);
    for (auto it = _badges.begin(); it != _badges.end();) {
        if (!it.value() || !heads.contains(it.key()) || !_queue.contains(it.key())) {
            // Later: the press that raised queue_clicked may still be on the stack.
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = _badges.erase(it);
        } else {
            ++it;
        }
    }
    // Hidden at the start of every frame; _place_badge brings it back when the first in the queue
    // is out of sight.
    if (_hint)
        _hint->hide();
}

void WorldOverlays::_place_signs(const Frame& f) {
    // A guest looking at another company's floor sees no team names.
    if (_anonymous) {
        _signs.clear();
        return;
    }
    const QMap<QString, QPointF> anchors = f.world->zone_signs();
    for (auto it = _signs.begin(); it != _signs.end();)
        it = anchors.contains(it.key()) ? std::next(it) : _signs.erase(it);
    const QRectF band = _band(f);
    const double ratio = devicePixelRatioF();
    // The texts are made again only when the team records change.
    const bool teams_changed = f.teams != _teams_read;
    _teams_read = f.teams;
    for (auto it = anchors.cbegin(); it != anchors.cend(); ++it) {
        auto s = _signs.find(it.key());
        const bool made = s == _signs.end();
        if (made) {
            s = _signs.insert(it.key(), {});
            s->colour = TeamColors::color(it.key());
        }
        const QString text = made || teams_changed ? TeamColors::label(it.key(), f.teams) : s->text;
        if (text != s->text || ratio != s->picture_ratio) {
            s->text = text;
            s->picture_ratio = ratio;
            QColor edge(Qt::black);
            edge.setAlphaF(0.9f);
            s->size = _render_text(s->picture, text, _sign_font, s->colour, 5.0, edge, ratio);
        }
        // The panel stands on its anchor, centred. A text of 60 × 16 gives a panel of 72 × 18, so
        // with the anchor at (200, 100) it covers x 164 to 236 and y 82 to 100. It shows when its
        // full height fits under the band's top and the anchor lies above the band's bottom.
        const QSizeF size(s->size.width() + 12.0, s->size.height() + 2.0);
        const QPointF a = f.to_local(it.value());
        s->rect = QRectF(QPointF(a.x() - size.width() / 2.0, a.y() - size.height()), size);
        s->visible = a.y() - band.top() > size.height() && a.y() < band.bottom();
    }
}

void WorldOverlays::_place_tag(const QString& key, const QString& text, const QColor& colour, double opacity,
                               QPointF head, std::optional<double> top, const Frame& f) {
    Tag& t = _tags[key];
    const double ratio = devicePixelRatioF();
    // A tag that merely moves or changes its opacity reuses its picture; text, colour and pixel
    // ratio are what the picture is made from.
    if (t.picture_ratio != ratio || t.text != text || t.colour != colour) {
        t.text = text;
        t.colour = colour;
        t.picture_ratio = ratio;
        QColor edge(Qt::black);
        edge.setAlphaF(0.85f);
        t.size = _render_text(t.picture, text, _tag_font, colour, TAG_OUTLINE, edge, ratio);
    }
    t.opacity = opacity;
    const double y = top ? *top : head.y() - 2.0 - t.size.height();
    t.rect = QRectF(QPointF(head.x() - t.size.width() / 2.0, y), t.size);
    // Judged by the head, not by the tag's rectangle, with 20 pixels of slack at the sides.
    // _place_badge also uses this flag to choose between the badge and the hint.
    t.visible = head.y() > f.reserved_top && head.y() < _view->height() && head.x() > -20.0 &&
                head.x() < _view->width() + 20.0;
}

void WorldOverlays::_place_alert(const QString& shown, const QString& name, const QString& state, QPointF head,
                                 const Frame& f) {
    const QString mark = alert_mark(state);
    const QRectF band = _band(f);
    // The button stands in for a figure that is out of sight, so a head inside the band needs
    // none; the 8-pixel margin counts a head at the very edge as out of sight.
    const bool needed = !mark.isEmpty() && !band.adjusted(8, 8, -8, -8).contains(head) && f.input_enabled;
    const auto found = _alerts.find(name);
    if (!needed) {
        // Hidden, not deleted, so the same button serves when the alert comes back.
        if (found != _alerts.end() && *found)
            (*found)->hide();
        return;
    }
    QPointer<QPushButton>& slot = found != _alerts.end() ? *found : _alerts[name];
    if (!slot) {
        auto* b = new QPushButton(_view);
        b->setObjectName(QStringLiteral("world_alert"));
        b->setFocusPolicy(Qt::NoFocus);
        QFont font = b->font();
        font.setPixelSize(13);
        b->setFont(font);
        // The name is copied into the handler, since the reference passed in need not outlive this
        // call.
        connect(b, &QPushButton::clicked, this, [this, name] { emit alert_pressed(name); });
        _stack(b);
        slot = b;
    }
    QPushButton* b = slot;
    const QString arrow = edge_arrow(band, head);
    const QString text = arrow + u' ' + mark + u' ' + button_text(shown);
    // This runs every frame, so the style sheet and the size are set again only on a change.
    if (b->text() != text || b->property("state").toString() != state) {
        const QColor tint = state == QLatin1String("needs_approval") ? QColor::fromRgbF(1.0f, 0.55f, 0.55f)
                                                                      : QColor::fromRgbF(1.0f, 0.8f, 0.45f);
        b->setProperty("state", state);
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: rgba(20,16,26,215); border: 1px solid %1;"
                                        " border-radius: 6px; padding: 3px 8px; }"
                                        " QPushButton:pressed { background: rgba(40,30,46,235); }")
                             .arg(rgba(tint)));
        b->setText(text);
        b->adjustSize();
    }
    const QSizeF size = b->size();
    // The range the button's top-left corner may take, not the area it covers. A band smaller than
    // the button gives a size of 0, which keeps the limits of the clamps below in order.
    const QRectF inner(band.left() + 6, band.top() + 6, std::max(0.0, band.width() - 12 - size.width()),
                       std::max(0.0, band.height() - 12 - size.height()));
    const QPointF c = band.center();
    const QPointF d = head - c;
    // The share of the way from the band's centre to the head that the button can go before a side
    // stops it; the smaller limit of the two axes wins. For a band 0 to 400 wide and a button of
    // 100, the corner starts at 150 and may reach 294, so a head at 600 gives 144 / 400 = 0.36.
    double t = 1.0;
    if (d.x() != 0.0)
        t = std::min(t, std::abs((d.x() > 0 ? inner.right() : inner.left()) - (c.x() - size.width() / 2)) / std::abs(d.x()));
    if (d.y() != 0.0)
        t = std::min(t, std::abs((d.y() > 0 ? inner.bottom() : inner.top()) - (c.y() - size.height() / 2)) / std::abs(d.y()));
    QPointF p = c - QPointF(size.width() / 2, size.height() / 2) + t * d;
    p.setX(std::clamp(p.x(), inner.left(), inner.right()));
    p.setY(std::clamp(p.y(), inner.top(), inner.bottom()));
    const bool vertical = arrow == UP || arrow == DOWN;
    // Slides along the edge the button sits on: sideways for an up or down arrow, else vertically,
    // and backwards when a step would leave the range. The number of tries is limited, so in a
    // crowd an overlap can remain.
    for (int i = 0; i < ALERT_MOVES; ++i) {
        const QRectF r(p, size);
        const bool overlaps = std::any_of(_alert_rects.cbegin(), _alert_rects.cend(),
                                          [&r](const QRectF& o) { return r.intersects(o.adjusted(-2, -2, 2, 2)); });
        if (!overlaps)
            break;
        if (vertical) {
            const double step = size.width() + 6;
            p.rx() += p.x() + step <= inner.right() ? step : -step;
        } else {
            const double step = size.height() + 6;
            p.ry() += p.y() + step <= inner.bottom() ? step : -step;
        }
    }
    b->move(int(std::lround(p.x())), int(std::lround(p.y())));
    b->show();
    _alert_rects.append(QRectF(p, size));
}

void WorldOverlays::_place_badge(const Member& m, QPointF head, const Frame& f) {
    const QString& name = m.name;
    const auto entry = _queue.constFind(name);
    if (entry == _queue.cend())
        return;
    const int n = entry->n;
    // The numbers come from set_queue: 1 is next in line, larger ones wait and 0 is stale.
    const QString kind = n == 1 ? QStringLiteral("first") : n > 1 ? QStringLiteral("wait") : QStringLiteral("stale");
    QPointer<QAbstractButton>& slot = _badges[name];
    if (!slot) {
        auto* b = new BadgeButton(_view);
        b->setObjectName(QStringLiteral("queue_badge"));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QAbstractButton::clicked, this, [this, name] { emit queue_pressed(name); });
        _stack(b);
        slot = b;
    }
    // The cast relies on the slot holding the BadgeButton created above.
    auto* b = static_cast<BadgeButton*>(slot.data());
    if (b->kind != kind) {
        b->kind = kind;
        b->image = badge_image(kind);
        b->opacity = n > 0 ? 1.0 : 0.8;
        b->update();
    }
    if (b->tip_text != entry->text) {
        // Tooltips take markup: the home PC's text is shown as it stands.
        b->tip_text = entry->text;
        b->setToolTip(Qt::mightBeRichText(b->tip_text) ? Qt::convertFromPlainText(b->tip_text) : b->tip_text);
    }
    // View pixels for one image pixel, kept whole so that the pixels stay square and even: zoom 4
    // at ratio 2 gives 2, and the 8 × 12 mark becomes 16 × 24. The lower limits cover a ratio of 0
    // and a badge that would have no size.
    const int px = std::max(1, int(std::lround(f.zoom / std::max(1e-6, f.ratio))));
    const QSize size = b->image.size() * px;
    if (b->size() != size)
        b->resize(size);
    // The first in line swings by 2 image pixels up and down, a waiting one by 1.2, and a stale
    // badge keeps still.
    const double bob = std::sin(2.2 * _bob_clock) * px * (n == 1 ? 2.0 : n > 1 ? 1.2 : 0.0);
    const Tag& tag = _tags[name];
    double x = 0.0;
    double top = 0.0;
    if (f.world->tag_below(name)) {
        // With the tag at the feet the badge goes beside the head: on the left for the "right"
        // pose, else on the right.
        const double side = f.world->employee_pose(name) == QLatin1String("right") ? -1.0 : 1.0;
        x = head.x() + side * 9 * px - size.width() / 2.0;
        top = head.y() + 3 * px + bob;
    } else {
        x = head.x() - size.width() / 2.0;
        top = tag.rect.top() - size.height() - 2 * px + bob;
    }
    b->move(int(std::lround(x)), int(std::lround(top)));
    b->setVisible(tag.visible && f.input_enabled && name != f.selected);
    // set_queue gives the number 1 to one name at most, so a single hint button is enough.
    if (n == 1 && !tag.visible && f.input_enabled)
        _place_hint(m, head, f);
}

void WorldOverlays::_place_hint(const Member& m, QPointF head, const Frame& f) {
    if (!_hint) {
        auto* b = new QPushButton(_view);
        b->setObjectName(QStringLiteral("queue_hint"));
        b->setFocusPolicy(Qt::NoFocus);
        QFont font = b->font();
        font.setPixelSize(13);
        b->setFont(font);
        b->setStyleSheet(QStringLiteral("QPushButton, QPushButton:hover, QPushButton:pressed, QPushButton:disabled {"
                                        " color: rgb(38,26,5); background: rgb(255,204,64);"
                                        " border: 2px solid rgba(0,0,0,140); border-radius: 13px; padding: 3px 7px; }"));
        // The target is read at the press instead of being captured, as the one button passes from
        // member to member.
        connect(b, &QPushButton::clicked, this, [this] {
            if (!_hint_target.isEmpty())
                emit queue_pressed(_hint_target);
        });
        _stack(b);
        _hint = b;
    }
    _hint_target = m.name;
    const QRectF area = _band(f).adjusted(8, 8, -8, -8);
    const QString arrow = edge_arrow(area, head);
    const QString label = button_text(m.label);
    // The arrow stands on the side it points to: before the name for left and up, after it for
    // right and down.
    const QString text = arrow == LEFT || arrow == UP ? QString(arrow + QStringLiteral(" ? ") + label)
                                                      : QString(QStringLiteral("? ") + label + u' ' + arrow);
    if (_hint->text() != text) {
        _hint->setText(text);
        _hint->adjustSize();
    }
    const QSizeF size = _hint->size();
    // The inner maximum keeps the clamp's limits in order when the button is larger than the area;
    // it then sticks to the left or top edge.
    const double x = std::clamp(head.x() - size.width() / 2, area.left(), std::max(area.left(), area.right() - size.width()));
    const double y = std::clamp(head.y() - size.height() / 2, area.top(), std::max(area.top(), area.bottom() - size.height()));
    _hint->move(int(std::lround(x)), int(std::lround(y)));
    _hint->show();
}

// Runs the bubble's timeline, then finds its place. The age comes from the clock, not from the
// frame's length, so after a slow frame the typing catches up, though one call moves on by one
// line at most.
void WorldOverlays::_place_bubble(const QString& key, const Placed& at, const Frame& f, double now) {
    const auto it = _bubbles.find(key);
    if (it == _bubbles.end())
        return;
    Bubble& b = *it;
    double elapsed = std::max(0.0, now - b.start);
    double typed = double(b.ends.size()) / TYPE_SPEED;
    const bool last = b.index >= b.lines.size() - 1;
    if (!last && elapsed >= typed + LINE_PAUSE) {
        _show_line(b, b.index + 1, now);
        elapsed = 0.0;
        typed = double(b.ends.size()) / TYPE_SPEED;
    }
    // At 25 characters a second, a line that is 0.5 seconds old shows floor(12.5) = 12 of them.
    b.shown = std::min(int(b.ends.size()), int(std::floor(TYPE_SPEED * elapsed)));
    if (b.index >= b.lines.size() - 1) {
        // The last line stays LAST_HOLD seconds after its last character, then the bubble is
        // removed; its opacity falls once less than FADE seconds remain.
        const double remaining = typed + LAST_HOLD - elapsed;
        if (remaining <= 0.0) {
            // Erasing ends the life of the bubble that b refers to, so the method has to return at
            // once.
            _bubbles.erase(it);
            return;
        }
        b.opacity = std::min(1.0, remaining / FADE);
    } else {
        b.opacity = 1.0;
    }
    const double view_w = _view->width();
    const double cx = at.tag.center().x();
    const double w = b.size.width();
    const double h = b.size.height();
    const bool across = cx >= 0.0 && cx <= view_w;
    const double x = std::clamp(cx - w / 2, 4.0, std::max(4.0, view_w - w - 4));
    double y = at.ref_top - h - 2;
    if (y < f.reserved_top + 4)
        y = at.feet.y() + 4; // below the figure
    // The bubble of the figure whose menu is open gives way to the menu: above it when there is
    // room under the reserved top, else below it.
    if (f.menu_key == key && !f.menu_rect.isEmpty() && f.menu_rect.intersects(QRectF(x, y, w, h))) {
        const double above = f.menu_rect.top() - h - 4;
        y = above > f.reserved_top ? above : f.menu_rect.bottom() + 4;
    }
    for (int i = 0; i < BUBBLE_MOVES; ++i) {
        const QRectF r(x, y, w, h);
        const auto hit = std::find_if(_bubble_rects.cbegin(), _bubble_rects.cend(),
                                      [&r](const QRectF& o) { return r.intersects(o); });
        if (hit == _bubble_rects.cend())
            break;
        // Goes above the bubble it meets: one 30 high that hits another starting at y 100 moves to
        // 100 − 30 − 4 = 66. The earlier bubble stays, and the next pass checks the new place.
        y = hit->top() - h - 4;
    }
    b.rect = QRectF(x, y, w, h);
    // A bubble whose speaker is off to the side pushes no other one.
    if (across)
        _bubble_rects.append(b.rect);
    // Checked after the moves, since a push upwards can take the bubble out of the band. A hidden
    // bubble keeps typing, and its picture is brought up to date when it shows again.
    b.visible = across && y <= _view->height() - f.reserved_bottom && y >= f.reserved_top;
    if (b.visible)
        _draw_bubble(b, devicePixelRatioF());
}

// --- Queries and painting ---------------------------------------------------------------------------

const WorldOverlays::Tag* WorldOverlays::tag(const QString& key) const {
    // The result points into the hash, so it must not be kept past the next step(), which may add
    // or erase tags.
    const auto it = _tags.constFind(key);
    return it == _tags.cend() ? nullptr : &*it;
}

const WorldOverlays::Sign* WorldOverlays::sign(const QString& team) const {
    const auto it = _signs.constFind(team);
    return it == _signs.cend() ? nullptr : &*it;
}

const WorldOverlays::Bubble* WorldOverlays::bubble(const QString& key) const {
    const auto it = _bubbles.constFind(key);
    return it == _bubbles.cend() ? nullptr : &*it;
}

// Null when there is no button for the name. An alert that is no longer needed may still be
// returned, but hidden.
QAbstractButton* WorldOverlays::alert(const QString& name) const {
    return _alerts.value(name).data();
}

QAbstractButton* WorldOverlays::badge(const QString& name) const {
    return _badges.value(name).data();
}

QAbstractButton* WorldOverlays::edge_hint() const {
    return _hint.data();
}

void WorldOverlays::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Signs lie behind everything else.
    for (const Sign& s : std::as_const(_signs)) {
        if (!s.visible || s.text.isEmpty())
            continue;
        QPainterPath panel;
        panel.addRoundedRect(s.rect, 4, 4);
        p.fillPath(panel, QColor::fromRgbF(0.05f, 0.06f, 0.09f, 0.55f));
        p.save();
        // The clip makes the 2-pixel stripe follow the panel's rounded bottom corners.
        p.setClipPath(panel);
        QColor edge = s.colour;
        edge.setAlphaF(0.8f);
        p.fillRect(QRectF(s.rect.left(), s.rect.bottom() - 2, s.rect.width(), 2), edge);
        p.restore();
        // Repeats the padding _render_text adds for the outline of 5 that _place_signs asks for,
        // so the two have to change together. It comes to 4, and the bare text then starts 6
        // pixels inside the panel.
        const double pad = std::ceil(5.0 / 2.0) + 1.0;
        p.drawPixmap(s.rect.topLeft() + QPointF(6 - pad, -pad), s.picture);
    }
    for (const Tag& t : std::as_const(_tags)) {
        if (!t.visible || t.text.isEmpty())
            continue;
        p.setOpacity(t.opacity);
        // TAG_PAD has to equal the padding _render_text adds for TAG_OUTLINE, or the text would be
        // drawn beside its rectangle.
        p.drawPixmap(t.rect.topLeft() - QPointF(TAG_PAD, TAG_PAD), t.picture);
    }
    for (const Bubble& b : std::as_const(_bubbles)) {
        if (!b.visible || b.picture.isNull())
            continue;
        p.setOpacity(b.opacity);
        p.drawPixmap(b.rect.topLeft(), b.picture);
    }
    p.setOpacity(1.0);
}
